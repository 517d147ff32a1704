// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound services: synthesised tones, recorded clips from the resources, the device check.
// User-interface thread only.

#include <QString>

#include <functional>

namespace tavo {

// Plays a sine tone (volume 0..255 around the centre of 8-bit samples) and returns when it has
// been played, waiting in a sleeping nested event loop; pending events are processed once before
// it returns, so other handlers may run inside the call. Cuts off whatever sound plays.
// Frequencies above 6615 Hz show a message box instead and play nothing.
void PlayTone(int frequency, int duration, quint8 volume);

// Plays the clip with that resource name (any letter case: "Applaus", "caro_d"). With `async`
// the call returns at once and the clip plays on; otherwise it returns when the clip has ended.
// A clip cuts off the sound that plays. A clip that is not among the resources, or cannot be
// read, rings the bell instead. Never raises; without an audio output nothing is heard.
void PlayResourceSound(const QString& name, bool async);

// True when the system has an audio output now (looked up anew on every call).
bool HasSoundDevice();

// The resource path of the clip of that name, matched without regard to case; empty when
// there is none.
QString FindClip(const QString& name);

// Replaces the bell that stands in for a missing clip (tests); an empty handler brings
// QApplication::beep back. Returns the handler that was in place.
using TBellHandler = std::function<void()>;
TBellHandler SetBellHandler(TBellHandler handler);

} // namespace tavo
