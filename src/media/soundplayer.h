// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sounds of the game window: tones behind the sound switch, clips, the device check.

#include <QString>

namespace tavo {

class TSoundPlayer {
public:
    // The sound switch: off silences the tones. Clips are not gated here; the voice switch and
    // the applause decide about them before they are asked for.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // A tone while the switch is on; volume is limited to 0..255.
    void playTone(int frequencyHz, int durationMs, int volume);
    // A recorded clip by its resource name (any letter case).
    void playSound(const QString& name, bool synchronous);
    bool hasSoundDevice() const;

private:
    bool enabled_ = true;
};

} // namespace tavo
