// SPDX-License-Identifier: GPL-3.0-or-later
#include "multimediatimer.h"

#include <QMetaMethod>

#include <algorithm>
#include <chrono>
#include <climits>

namespace tavo {

TCKMultimediaTimer::TCKMultimediaTimer(QObject* owner) : QObject(owner), fClock(&TickCount) {
    fTicker.setSingleShot(true);
    fTicker.setTimerType(Qt::PreciseTimer);
    connect(&fTicker, &QTimer::timeout, this, &TCKMultimediaTimer::handleTick);
    setEnabled(true);
}

TCKMultimediaTimer::~TCKMultimediaTimer() {
    fEnabled = false;
    StopTicking();
}

quint32 TCKMultimediaTimer::TickCount() {
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TCKMultimediaTimer::setClock(Clock clock) {
    fClock = clock ? std::move(clock) : Clock(&TickCount);
    if (fEnabled)
        StartTicking();
}

void TCKMultimediaTimer::setEnabled(bool v) {
    const bool wasRunning = fEnabled;
    fEnabled = v;
    if (!v) {
        StopTicking();
        // A tick that was already on its way when the timer stopped is still
        // handled; it fires if the interval has passed by then.
        if (wasRunning)
            QMetaObject::invokeMethod(this, &TCKMultimediaTimer::handleTick, Qt::QueuedConnection);
    } else {
        StartTicking();
    }
}

void TCKMultimediaTimer::setPaused(bool paused) {
    if (paused == fPaused)
        return;
    fPaused = paused;
    if (paused)
        StopTicking();
    else if (fEnabled)
        StartTicking();
}

void TCKMultimediaTimer::setInterval(quint32 ms) {
    fInterval = ms;
    // Same start point, new length: re-arm for what is left of it.
    if (fEnabled)
        arm();
}

void TCKMultimediaTimer::StartTicking() {
    fTicker.stop();
    aCounter = 0;
    aZeit = fClock();
    arm();
}

void TCKMultimediaTimer::StopTicking() {
    fTicker.stop();
}

bool TCKMultimediaTimer::hasHandler() const {
    static const QMetaMethod onTimer = QMetaMethod::fromSignal(&TCKMultimediaTimer::OnTimer);
    return isSignalConnected(onTimer);
}

void TCKMultimediaTimer::arm() {
    // While the handler runs nothing is armed: it is re-armed when it returns,
    // so a handler that waits in a nested loop is never entered twice.
    if (!fEnabled || fPaused || fInHandler || !hasHandler()) {
        fTicker.stop();
        return;
    }
    const quint32 elapsed = fClock() - aZeit; // modulo 2^32, like the counter
    const quint32 remaining = elapsed >= fInterval ? 0 : fInterval - elapsed;
    // At least 1 ms: the finest tick the timer ever had; 0 would spin the loop.
    const quint32 wait = std::max<quint32>(1, std::min<quint32>(remaining, INT_MAX));
    fTicker.start(int(wait));
}

void TCKMultimediaTimer::connectNotify(const QMetaMethod& signal) {
    // Without a handler the timer does not tick; the first handler starts it
    // at the place the interval has reached.
    if (signal == QMetaMethod::fromSignal(&TCKMultimediaTimer::OnTimer) && fEnabled)
        arm();
}

void TCKMultimediaTimer::handleTick() {
    if (!hasHandler() || fInHandler || fPaused)
        return;
    ++aCounter;
    const quint32 elapsed = fClock() - aZeit;
    // A coarse tick may come up to 5 % early: that is how the system bundles wakeups.
    // It counts as on time; waiting out the rest would cost a wakeup of its own.
    const quint32 early = timerType() == Qt::CoarseTimer ? fInterval / 20 : 0;
    if (elapsed + early < fInterval) {
        arm();
        return;
    }
    fInHandler = true;
    emit OnTimer(this);
    fInHandler = false;
    aZeit = fClock();
    aCounter = 0;
    arm();
}

} // namespace tavo
