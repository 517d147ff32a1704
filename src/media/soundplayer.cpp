// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/soundplayer.h"

#include "media/sound.h"

#include <algorithm>

namespace tavo {

void TSoundPlayer::playTone(int frequencyHz, int durationMs, int volume) {
    if (enabled_)
        PlayTone(frequencyHz, durationMs, quint8(std::clamp(volume, 0, 255)));
}

void TSoundPlayer::playSound(const QString& name, bool synchronous) {
    // The flag is inverted: a synchronous play is a call without async.
    PlayResourceSound(name, !synchronous);
}

bool TSoundPlayer::hasSoundDevice() const {
    return HasSoundDevice();
}

} // namespace tavo
