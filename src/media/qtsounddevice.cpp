// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/qtsounddevice.h"

#include "media/logging.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>

#include <algorithm>

namespace tavo {

namespace {

// Samples in a form Qt plays: 8-bit unsigned, 16- and 32-bit signed, 32-bit float. 24-bit
// samples are widened to 32 bits, 64-bit floats narrowed to 32.
QByteArray playable(const TWaveSound& sound, QAudioFormat* format) {
    const TPcmFormat& f = sound.format;
    format->setSampleRate(f.sampleRate);
    format->setChannelCount(f.channels);
    const char* in = sound.samples.constData();
    // Number of samples over all channels: the byte count divided by the bytes per sample, so 300
    // bytes of 24-bit samples give 100.
    const qsizetype count = sound.samples.size() / (f.bitsPerSample / 8);
    if (f.floatingPoint) {
        format->setSampleFormat(QAudioFormat::Float);
        // 32-bit floats go through as they are; for any other float width the loop reads 8-byte
        // little-endian doubles and writes 4-byte floats, so 800 bytes become 400.
        if (f.bitsPerSample == 32)
            return sound.samples;
        QByteArray out(count * 4, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            qToLittleEndian(float(qFromLittleEndian<double>(in + i * 8)), out.data() + i * 4);
        return out;
    }
    switch (f.bitsPerSample) {
    case 8:
        format->setSampleFormat(QAudioFormat::UInt8);
        return sound.samples;
    case 16:
        format->setSampleFormat(QAudioFormat::Int16);
        return sound.samples;
    case 24: {
        format->setSampleFormat(QAudioFormat::Int32);
        // Each 3-byte sample goes into the top three bytes of a 4-byte word with a zero low byte,
        // so its sign is kept and its value is scaled by 256: bytes 01 02 03 become 00 01 02 03,
        // and 300 bytes become 400.
        QByteArray out(count * 4, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i) {
            char* o = out.data() + i * 4;
            o[0] = 0;
            std::copy_n(in + i * 3, 3, o + 1);
        }
        return out;
    }
    default:
        // Any other integer width is passed on unchanged as Int32.
        format->setSampleFormat(QAudioFormat::Int32);
        return sound.samples;
    }
}

// The buffer is declared first so that it outlives the sink, which reads from it while it
// closes.
class TQtSoundStream final : public TSoundStream {
public:
    TQtSoundStream(const QAudioDevice& device, const TWaveSound& sound)
        : durationUs_(sound.durationUs()) {
        QAudioFormat format;
        // The buffer is filled and opened before the sink starts, because start() begins pulling
        // from it at once; playable() also fills in the format that the sink is made with.
        buffer_.setData(playable(sound, &format));
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(&buffer_);
    }
    // The sink is stopped explicitly, then destroyed before the buffer, because sink_ is declared
    // after buffer_.
    ~TQtSoundStream() override { sink_->stop(); }

    bool started() const {
        // A sink that reported an error, or stayed stopped after start(), counts as not started,
        // and open() then discards the stream.
        return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }

    // The played position is rounded down to whole microseconds, as the length is.
    bool played() const override { return finished(); }
    bool finished() const override {
        // The 1000 µs margin absorbs rounding: with a length of 100000 µs, a processed position of
        // 99000 µs already counts as finished.
        return sink_->state() == QAudio::StoppedState ||
               sink_->processedUSecs() + 1000 >= durationUs_;
    }

private:
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
    qint64 durationUs_ = 0;
};

} // namespace

bool TQtSoundDevice::hasOutput() {
    // The list of outputs is fetched anew on every call, so outputs that are plugged in or removed
    // later are seen.
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<TSoundStream> TQtSoundDevice::open(const TWaveSound& sound) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // A null device means the system has no output to play on.
    if (device.isNull())
        return nullptr;
    auto stream = std::make_unique<TQtSoundStream>(device, sound);
    // A stream that did not start is destroyed here, which stops its sink, and the caller gets
    // null.
    if (!stream->started()) {
        qCDebug(lcMedia) << "the audio output did not start";
        return nullptr;
    }
    return stream;
}

} // namespace tavo
