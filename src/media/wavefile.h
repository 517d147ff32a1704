// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the header of a RIFF/WAVE file: the sample format and the samples themselves.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavo {

// Layout of uncompressed samples, as the file's format block gives it.
struct TPcmFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16, 24, 32 (signed) or 32, 64 (floating point)
    bool floatingPoint = false;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    bool operator==(const TPcmFormat&) const = default;
};

struct TWaveSound {
    TPcmFormat format;
    QByteArray samples; // whole frames only, little-endian as in the file

    qint64 frameCount() const;
    qint64 durationUs() const;
};

// Reads a WAVE file of PCM (format tag 1), IEEE float (tag 3) or the extensible format block
// with either of them, at any rate and channel count. The chunks may come in any order; a data
// chunk cut short by the end of the file gives the frames that are there. Returns nothing, and
// the reason in `error`, for a file that is not such a WAVE (compressed formats included).
std::optional<TWaveSound> ReadWave(const QByteArray& file, QString* error = nullptr);

} // namespace tavo
