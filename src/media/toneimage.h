// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sine tone as a RIFF/WAVE image in memory, the way PlayTone hands it to the sound player.

#include <QByteArray>

namespace tavo {

// Sample rate and channel count of every synthesised tone.
inline constexpr int kToneSampleRate = 11025;
inline constexpr int kToneChannels = 1;
// Tones above this frequency are refused: 0.6 of the sample rate (6615.0 Hz).
inline constexpr double kToneFrequencyLimit = kToneSampleRate * 0.6;
// "RIFF" header, an 18-byte format block and the "data" chunk header.
inline constexpr int kToneHeaderSize = 46;

// Number of samples of a tone: durationMs × 11025 ÷ 1000, truncated (10 ms give 110);
// a negative duration gives none.
qint64 ToneSampleCount(int durationMs);

// The complete image: the 46-byte header (PCM, mono, 11025 Hz, 8-bit unsigned) followed by
// sample k = low eight bits of trunc(volume × sin(k × (frequency × 2π) ÷ 11025)) + 127.
QByteArray BuildToneImage(int frequencyHz, int durationMs, quint8 volume);

} // namespace tavo
