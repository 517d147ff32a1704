// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sound through Qt Multimedia's QAudioSink: for systems without PulseAudio.

#include "media/sounddevice.h"

namespace tavo {

class TQtSoundDevice final : public TSoundDevice {
public:
    bool hasOutput() override;
    std::unique_ptr<TSoundStream> open(const TWaveSound& sound) override;
};

} // namespace tavo
