// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wavefile.h"

#include <QtEndian>

#include <algorithm>
#include <climits>

namespace tavo {

namespace {

// Format tags as the format block stores them: 1 is integer PCM and 3 is IEEE floating point,
// while the extensible tag defers to its subformat.
constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagExtensible = 0xFFFE;
// The plain format block needs 16 bytes; the extensible layout needs 40 to reach its subformat.
constexpr int kPlainFormatSize = 16;
constexpr int kExtensibleFormatSize = 40;
constexpr int kSubFormatOffset = 24; // the GUID's first two bytes carry the plain format tag

// Stores the reason only when the caller asked for one, and returns an empty result so callers can
// return this directly.
std::optional<TWaveSound> fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

// Integer samples may be 8, 16, 24 or 32 bits wide, floating-point ones only 32 or 64.
bool supportedSize(bool floatingPoint, int bits) {
    return floatingPoint ? (bits == 32 || bits == 64)
                         : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

} // namespace

qint64 TWaveSound::frameCount() const {
    // Leftover bytes do not count: 2 channels of 16 bits make 4-byte frames, so 10 bytes give 2
    // frames. A zero frame size gives 0 instead of dividing by zero.
    const int frame = format.bytesPerFrame();
    return frame > 0 ? samples.size() / frame : 0;
}

qint64 TWaveSound::durationUs() const {
    // Rounded down to whole microseconds: 22050 frames at 44100 Hz give 500000.
    return format.sampleRate > 0 ? frameCount() * 1000000 / format.sampleRate : 0;
}

std::optional<TWaveSound> ReadWave(const QByteArray& file, QString* error) {
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(file.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(file.constData() + at);
    };

    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return fail(error, QStringLiteral("not a RIFF/WAVE file"));
    // A RIFF size that claims more than the file holds is not trusted beyond the file's end.
    const qsizetype end = std::min<qint64>(file.size(), qint64(u32(4)) + 8);

    std::optional<TPcmFormat> format;
    QString formatProblem;
    std::optional<QByteArray> data;
    // Each chunk is an 8-byte header (id, little-endian size) followed by its body. The loop stops
    // when fewer than 8 bytes remain before end. End lies 8 bytes past the RIFF size because that
    // size leaves out the RIFF id and its own size field.
    for (qsizetype at = 12; end - at >= 8;) {
        const QByteArray id = file.mid(at, 4);
        const qint64 size = u32(at + 4);
        const qsizetype body = at + 8;
        // A chunk claiming more than is left is cut at end, which is how a data chunk cut short
        // still yields the frames it holds.
        const qsizetype available = std::min<qint64>(size, end - body);
        // Only the first format block is read. Once it has produced a problem, later format blocks
        // are skipped too, and that problem is what gets reported.
        if (id == "fmt " && !format && formatProblem.isEmpty()) {
            if (available < kPlainFormatSize) {
                formatProblem = QStringLiteral("format block too short");
            } else {
                quint16 tag = u16(body);
                if (tag == kTagExtensible) {
                    // For the extensible layout the real tag is the first two bytes of the
                    // subformat. A block too short to hold it gets tag 0 and is refused below,
                    // with the message naming the outer tag.
                    tag = available >= kExtensibleFormatSize ? u16(body + kSubFormatOffset) : 0;
                }
                TPcmFormat f;
                f.channels = u16(body + 2);
                // Clamped before the cast so a huge rate cannot wrap to a negative int.
                f.sampleRate = int(std::min<quint32>(u32(body + 4), INT_MAX));
                f.bitsPerSample = u16(body + 14);
                f.floatingPoint = tag == kTagFloat;
                if (tag != kTagPcm && tag != kTagFloat)
                    formatProblem = QStringLiteral("format tag %1 is not PCM").arg(u16(body));
                else if (f.channels < 1 || f.sampleRate < 1 ||
                         !supportedSize(f.floatingPoint, f.bitsPerSample))
                    formatProblem = QStringLiteral("%1 channels, %2 Hz, %3 bits cannot be played")
                                        .arg(f.channels)
                                        .arg(f.sampleRate)
                                        .arg(f.bitsPerSample);
                else
                    format = f;
            }
        } else if (id == "data" && !data) {
            // Only the first data chunk is kept.
            data = file.mid(body, available);
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }

    // A format problem is reported ahead of a missing format block or data chunk.
    if (!formatProblem.isEmpty())
        return fail(error, formatProblem);
    if (!format)
        return fail(error, QStringLiteral("no format block"));
    if (!data)
        return fail(error, QStringLiteral("no data chunk"));

    TWaveSound sound;
    sound.format = *format;
    sound.samples = *data;
    // Drops a trailing partial frame: 2 channels of 24 bits make 6-byte frames, so 100 bytes are
    // cut to 96.
    sound.samples.truncate(sound.frameCount() * sound.format.bytesPerFrame());
    return sound;
}

} // namespace tavo
