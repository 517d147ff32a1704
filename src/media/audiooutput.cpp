// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audiooutput.h"

#include "media/logging.h"
#include "media/sounddevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace tavo {

namespace {

constexpr int kWatchIntervalMs = 10;
constexpr int kLongestPollMs = 20;

QPointer<TAudioOutput>& sharedOutput() {
    static QPointer<TAudioOutput> output;
    return output;
}

// Closed while the application object still stands: a stream closed later might find the
// sound back end half torn down.
void closeSharedOutput() {
    delete sharedOutput().data();
}

} // namespace

struct TAudioOutput::Playback {
    std::unique_ptr<TSoundStream> stream;
    qint64 durationUs = 0;
    quint64 id = 0;
    QElapsedTimer clock;
    bool heard = false; // played through by the device's clock (its estimate may move back)
    bool ended = false; // the device drained it all; the stream closes after a grace
    QElapsedTimer endedClock;
};

TAudioOutput* TAudioOutput::instance() {
    QPointer<TAudioOutput>& output = sharedOutput();
    QCoreApplication* app = QCoreApplication::instance();
    if (!output && app && !QCoreApplication::closingDown()) {
        output = new TAudioOutput(app);
        static const bool cleanupRegistered = [] {
            qAddPostRoutine(closeSharedOutput);
            return true;
        }();
        Q_UNUSED(cleanupRegistered);
    }
    return output;
}

TAudioOutput::TAudioOutput(QObject* parent)
    : QObject(parent), device_(CreateSoundDevice()), watchTimer_(new QTimer(this)) {
    watchTimer_->setInterval(kWatchIntervalMs);
    connect(watchTimer_, &QTimer::timeout, this, &TAudioOutput::watch);
}

TAudioOutput::~TAudioOutput() {
    stop();
    draining_.clear();
}

bool TAudioOutput::hasDevice() {
    return device_->hasOutput();
}

bool TAudioOutput::isStreamOpen() const {
    return current_ != nullptr || !draining_.empty();
}

void TAudioOutput::stop() {
    // Taken out first: closing a stream may dispatch events, and a handler that plays a sound
    // then finds the player idle.
    std::unique_ptr<Playback> old = std::move(current_);
    if (!old)
        return;
    // Cutting a tone the device reports as played would still lose what sits in the device's
    // buffer: the ticks of a deal come one right after the other.
    if ((old->heard || old->stream->played()) && !old->stream->finished()) {
        draining_.push_back(std::move(old));
        return;
    }
    close(std::move(old));
}

void TAudioOutput::close(std::unique_ptr<Playback> playback) {
    playback.reset();
    if (!isStreamOpen())
        watchTimer_->stop();
    emit streamClosed();
}

bool TAudioOutput::mayClose(Playback& p) const {
    if (!p.ended && p.stream->finished()) {
        p.ended = true;
        p.endedClock.start();
    }
    const bool graceOver = p.ended && p.endedClock.elapsed() >= kSoundCloseGraceMs;
    const bool overdue = p.clock.elapsed() >= p.durationUs / 1000 + kSoundCloseAllowanceMs;
    return graceOver || overdue;
}

bool TAudioOutput::play(const TWaveSound& sound, bool wait) {
    stop();
    if (sound.frameCount() == 0 || QCoreApplication::closingDown())
        return false;
    std::unique_ptr<TSoundStream> stream = device_->open(sound);
    if (!stream)
        return false;
    auto playback = std::make_unique<Playback>();
    playback->stream = std::move(stream);
    playback->durationUs = sound.durationUs();
    playback->id = ++lastId_;
    playback->clock.start();
    const quint64 id = playback->id;
    current_ = std::move(playback);
    watchTimer_->start();
    emit started(sound.durationUs());

    if (wait)
        waitUntilHeard(id);
    return true;
}

void TAudioOutput::waitUntilHeard(quint64 id) {
    QCoreApplication* app = QCoreApplication::instance();
    QEventLoop loop;
    QTimer poll;
    poll.setSingleShot(true);
    poll.setTimerType(Qt::PreciseTimer);
    const auto check = [&] {
        Playback* p = current_.get();
        if (p && p->id == id && p->stream->played())
            p->heard = true;
        if (!p || p->id != id || p->heard ||
            p->clock.elapsed() >= p->durationUs / 1000 + kSoundWaitAllowanceMs) {
            loop.quit();
            return;
        }
        // Sleep until about when the end is due, then look again closely.
        const qint64 leftMs = p->durationUs / 1000 - p->clock.elapsed();
        poll.start(int(std::clamp<qint64>(leftMs, 1, kLongestPollMs)));
    };
    connect(&poll, &QTimer::timeout, &loop, check);
    connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    check();
    if (poll.isActive())
        loop.exec();
}

void TAudioOutput::watch() {
    // Collected first and closed afterwards: a handler of streamClosed may play a sound.
    std::vector<std::unique_ptr<Playback>> done;
    for (auto it = draining_.begin(); it != draining_.end();) {
        if (mayClose(**it)) {
            done.push_back(std::move(*it));
            it = draining_.erase(it);
        } else {
            ++it;
        }
    }
    if (current_ && mayClose(*current_))
        done.push_back(std::move(current_));
    for (std::unique_ptr<Playback>& playback : done)
        close(std::move(playback));
    if (!isStreamOpen())
        watchTimer_->stop();
}

} // namespace tavo
