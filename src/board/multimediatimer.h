// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace tavo {

// Periodic timer of the main window. Its handler runs on the user-interface
// thread, also inside nested event loops (a waiting command, a message box).
//
// The period is measured from the END of one handler call: a slow handler or
// a busy thread stretches it, and missed periods are never made up. One
// single-shot QTimer is re-armed after every handler call, so enabling a
// running timer again cannot add a second tick source.
class TCKMultimediaTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 Interval READ Interval WRITE setInterval)

public:
    // Milliseconds of a 32-bit counter that wraps; the tick works modulo 2^32.
    using Clock = std::function<quint32()>;

    // Starts at once with an interval of 1000 ms, like the components it replaces.
    explicit TCKMultimediaTimer(QObject* owner = nullptr);
    ~TCKMultimediaTimer() override;

    bool Enabled() const { return fEnabled; }
    // True (re)starts the interval from now; False stops the ticks. A tick
    // that was already due when stopping is still delivered once.
    void setEnabled(bool v);

    // While paused nothing ticks and Enabled keeps its value; resuming an
    // enabled timer starts its interval from then, as enabling it does.
    bool Paused() const { return fPaused; }
    void setPaused(bool paused);

    // Precise by default; a coarse timer lets the system bundle its wakeups
    // with others (within 5 % of the interval), and fires up to 5 % early.
    Qt::TimerType timerType() const { return fTicker.timerType(); }
    void setTimerType(Qt::TimerType type) { fTicker.setTimerType(type); }

    quint32 Interval() const { return fInterval; }
    // Takes effect at the next tick; the running interval is not restarted.
    void setInterval(quint32 ms);

    // Ticks handled since the start or the last firing (without a handler: none).
    int Counter() const { return aCounter; }

    // The system's millisecond counter (monotonic, truncated to 32 bits).
    static quint32 TickCount();
    // Replaces the millisecond counter, so that tests can run the tick
    // algorithm on a clock they control. Restarts a running timer.
    void setClock(Clock clock);

public slots:
    // One tick: fires OnTimer once the interval has passed since the start or
    // the end of the last handler call. Driven by the internal QTimer.
    void handleTick();

signals:
    // The handler. Only a connected handler makes the timer count and fire.
    void OnTimer(tavo::TCKMultimediaTimer* sender);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void StartTicking();
    void StopTicking();
    bool hasHandler() const;
    void arm();

    quint32 aZeit = 0;
    int aCounter = 0;
    quint32 fInterval = 1000;
    bool fEnabled = false;
    bool fPaused = false;
    bool fInHandler = false;
    QTimer fTicker;
    Clock fClock;
};

} // namespace tavo
