// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's sound player: one stream at a time on the default audio output.

#include "media/wavefile.h"

#include <QObject>

#include <memory>
#include <vector>

class QTimer;

namespace tavo {

class TSoundDevice;

// A synchronous sound returns at the latest this long after its own length, even when the
// device has not reported it as played.
inline constexpr int kSoundWaitAllowanceMs = 250;
// A stream stays open this long after the device reported its end, so nothing is cut short.
inline constexpr int kSoundCloseGraceMs = 100;
// A stream whose end the device never reports is closed this long after its own length.
inline constexpr int kSoundCloseAllowanceMs = 1500;

class TAudioOutput : public QObject {
    Q_OBJECT

public:
    // The one player of the process (a new sound cuts off the one playing, whoever started it).
    // Made on first use and owned by the application object; null without one.
    static TAudioOutput* instance();
    ~TAudioOutput() override;

    // True when a sound server answers and has at least one output. Asked anew on every call,
    // so a server started after the program is found.
    bool hasDevice();

    // Cuts off whatever plays and closes its stream. A sound the device has already played
    // through is left to drain its last milliseconds.
    void stop();

    // Cuts off what plays, then plays `sound` on the default output. With `wait` the call
    // returns once the device has played it (at most kSoundWaitAllowanceMs past its length),
    // dispatching events meanwhile; otherwise at once, and the sound plays on. Without an output
    // nothing happens and nothing is shown. True when the sound went to a device.
    bool play(const TWaveSound& sound, bool wait);

    // A stream is open: a sound plays, drains or is about to be closed after it ended.
    bool isStreamOpen() const;

signals:
    // A sound of that length went to the device.
    void started(qint64 durationUs);
    // Its stream was closed: played to the end or cut off.
    void streamClosed();

private:
    explicit TAudioOutput(QObject* parent);

    struct Playback;

    void waitUntilHeard(quint64 id);
    void watch();
    bool mayClose(Playback& playback) const;
    void close(std::unique_ptr<Playback> playback);

    std::unique_ptr<TSoundDevice> device_;
    std::unique_ptr<Playback> current_;
    // Played through by the device's clock, still draining its last milliseconds.
    std::vector<std::unique_ptr<Playback>> draining_;
    QTimer* watchTimer_ = nullptr;
    quint64 lastId_ = 0;
};

} // namespace tavo
