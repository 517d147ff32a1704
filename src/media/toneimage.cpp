// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/toneimage.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo {

namespace {

constexpr int kFormatBlockSize = 18;
constexpr int kBitsPerSample = 8;
constexpr int kBlockAlign = kToneChannels * kBitsPerSample / 8;

void putU32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}

void putU16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}

} // namespace

qint64 ToneSampleCount(int durationMs) {
    // 64-bit so that long durations cannot overflow; C++ division truncates towards zero.
    return std::max<qint64>(0, qint64(durationMs) * kToneSampleRate / 1000);
}

QByteArray BuildToneImage(int frequencyHz, int durationMs, quint8 volume) {
    const qint64 n = ToneSampleCount(durationMs);
    QByteArray image(kToneHeaderSize + n, Qt::Uninitialized);
    char* p = image.data();

    std::copy_n("RIFF", 4, p);
    putU32(p + 4, quint32(n + kToneHeaderSize - 8));
    std::copy_n("WAVE", 4, p + 8);
    std::copy_n("fmt ", 4, p + 12);
    putU32(p + 16, kFormatBlockSize);
    putU16(p + 20, 1); // PCM
    putU16(p + 22, kToneChannels);
    putU32(p + 24, kToneSampleRate);
    putU32(p + 28, kToneSampleRate * kBlockAlign);
    putU16(p + 32, kBlockAlign);
    putU16(p + 34, kBitsPerSample);
    putU16(p + 36, 0); // no extra format bytes
    std::copy_n("data", 4, p + 38);
    putU32(p + 42, quint32(n));

    const double omega = double(frequencyHz) * 2.0 * std::numbers::pi;
    for (qint64 k = 0; k < n; ++k) {
        const double s = std::trunc(double(volume) * std::sin(double(k) * omega / kToneSampleRate));
        // Only the low eight bits are kept: volumes above 127 wrap around, as they always did.
        p[kToneHeaderSize + k] = char(quint8(int(s) + 127));
    }
    return image;
}

} // namespace tavo
