// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The platform side of the sound player: a device that opens one stream per sound.

#include "media/wavefile.h"

#include <memory>

namespace tavo {

// One sound on its way to the device; closing it (destroying it) cuts the sound off.
class TSoundStream {
public:
    virtual ~TSoundStream() = default;
    // By the device's clock the whole sound has been played: a synchronous play may return.
    virtual bool played() const = 0;
    // The device has drained the whole sound, or the stream failed and will play nothing more:
    // closing it now cuts nothing off.
    virtual bool finished() const = 0;
};

class TSoundDevice {
public:
    virtual ~TSoundDevice() = default;
    // True when the system reports at least one audio output now.
    virtual bool hasOutput() = 0;
    // Starts playing `sound` without waiting for the device; null when it cannot be started.
    // Never blocks on the sound server.
    virtual std::unique_ptr<TSoundStream> open(const TWaveSound& sound) = 0;
};

// PulseAudio (or PipeWire's PulseAudio service) where the program was built with libpulse,
// otherwise Qt Multimedia's default audio output.
std::unique_ptr<TSoundDevice> CreateSoundDevice();

} // namespace tavo
