// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/pulsesounddevice.h"

#include "media/logging.h"
#include "media/pulseprobe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace tavo {

namespace {

// Longest wait for the sound server to answer whether it has an output.
constexpr auto kDeviceCheckTimeout = std::chrono::milliseconds(500);
// Latency asked of the server: short enough for the ticks of a deal to keep pace.
constexpr pa_usec_t kTargetLatencyUs = 30000;

// Locks libpulse's main loop for one scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// The server's form of the samples; 64-bit floats are narrowed to 32 bits, which it takes.
bool sampleSpec(const TWaveSound& sound, pa_sample_spec* spec, QByteArray* samples) {
    const TPcmFormat& f = sound.format;
    *samples = sound.samples;
    if (f.floatingPoint && f.bitsPerSample == 64) {
        const qsizetype count = sound.samples.size() / 8;
        samples->resize(count * 4);
        for (qsizetype i = 0; i < count; ++i)
            qToLittleEndian(float(qFromLittleEndian<double>(sound.samples.constData() + i * 8)),
                            samples->data() + i * 4);
        spec->format = PA_SAMPLE_FLOAT32LE;
    } else if (f.floatingPoint) {
        spec->format = PA_SAMPLE_FLOAT32LE;
    } else {
        switch (f.bitsPerSample) {
        case 8:
            spec->format = PA_SAMPLE_U8;
            break;
        case 16:
            spec->format = PA_SAMPLE_S16LE;
            break;
        case 24:
            spec->format = PA_SAMPLE_S24LE;
            break;
        default:
            spec->format = PA_SAMPLE_S32LE;
            break;
        }
    }
    spec->rate = quint32(f.sampleRate);
    spec->channels = quint8(std::min(f.channels, 255));
    return f.channels <= int(PA_CHANNELS_MAX) && pa_sample_spec_valid(spec);
}

} // namespace

// One sound: connected as soon as the server connection is ready, fed as the server asks,
// drained at the end. Callbacks run on libpulse's thread with the lock held.
class TPulseStream final : public TSoundStream {
public:
    TPulseStream(TPulseSoundDevice& device, const pa_sample_spec& spec, QByteArray samples)
        : device_(device), spec_(spec), samples_(std::move(samples)),
          durationUs_(pa_bytes_to_usec(quint64(samples_.size()), &spec_)) {
        pa_channel_map_init_extend(&map_, spec_.channels, PA_CHANNEL_MAP_WAVEEX);
    }

    ~TPulseStream() override {
        LoopLock lock(device_.loop_);
        if (device_.waiting_ == this)
            device_.waiting_ = nullptr;
        // Cancelled here: the server's answer may still come after this object is gone.
        if (drain_) {
            if (pa_operation_get_state(drain_) == PA_OPERATION_RUNNING)
                pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
        }
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            close(stream_);
        }
    }

    bool finished() const override { return finished_.load(); }

    bool played() const override {
        if (finished())
            return true;
        LoopLock lock(device_.loop_);
        pa_usec_t position = 0;
        return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY &&
               pa_stream_get_time(stream_, &position) == 0 && position >= durationUs_;
    }

    // Lock held, connection ready.
    void connect(pa_context* context) {
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        stream_ =
            pa_stream_new(context, name.isEmpty() ? "Tavo64" : name.constData(), &spec_, &map_);
        if (!stream_) {
            end();
            return;
        }
        pa_stream_set_state_callback(stream_, &TPulseStream::onState, this);
        pa_stream_set_write_callback(stream_, &TPulseStream::onWrite, this);
        pa_buffer_attr attr;
        attr.maxlength = quint32(-1);
        attr.tlength = quint32(pa_usec_to_bytes(kTargetLatencyUs, &spec_));
        attr.prebuf = quint32(-1);
        attr.minreq = quint32(-1);
        attr.fragsize = quint32(-1);
        // The timing lets played() follow the position between the server's reports.
        const auto flags = pa_stream_flags_t(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
            end();
    }

    void end() { finished_ = true; }

private:
    // A stream can only be disconnected once the server has made it; one that is still being
    // made is disconnected when it is ready, and let go when it is gone.
    static void close(pa_stream* stream) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_CREATING) {
            pa_stream_set_state_callback(stream, &TPulseStream::closeWhenReady, nullptr);
            return;
        }
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (state == PA_STREAM_READY)
            pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }

    static void closeWhenReady(pa_stream* stream, void*) {
        if (pa_stream_get_state(stream) != PA_STREAM_CREATING)
            close(stream);
    }

    static void onState(pa_stream* stream, void* self) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            static_cast<TPulseStream*>(self)->end();
    }

    // The first write queues up to half of what the server holds, not only what it asks for:
    // a whole clip goes at once and plays without gaps however busy this thread is later.
    static void onWrite(pa_stream* stream, size_t wanted, void* self) {
        auto* s = static_cast<TPulseStream*>(self);
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
        const qsizetype frame = qsizetype(pa_frame_size(&s->spec_));
        const qsizetype first =
            s->written_ == 0 && attr ? qsizetype(attr->maxlength / 2) / frame * frame : 0;
        const qsizetype room = std::max(qsizetype(wanted), first);
        const qsizetype count = std::min<qsizetype>(room, s->samples_.size() - s->written_);
        if (count > 0) {
            if (pa_stream_write(stream, s->samples_.constData() + s->written_, size_t(count),
                                nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                s->end();
                return;
            }
            s->written_ += count;
        }
        if (s->written_ == s->samples_.size() && !s->drain_) {
            // Draining also starts a stream shorter than the server's pre-buffer.
            s->drain_ = pa_stream_drain(stream, &TPulseStream::onDrained, self);
            if (!s->drain_)
                s->end();
        }
    }

    // Drained (played out) or not: nothing more will come of this stream.
    static void onDrained(pa_stream*, int, void* self) { static_cast<TPulseStream*>(self)->end(); }

    TPulseSoundDevice& device_;
    pa_sample_spec spec_;
    pa_channel_map map_;
    QByteArray samples_;
    pa_usec_t durationUs_ = 0;
    pa_stream* stream_ = nullptr;
    qsizetype written_ = 0;
    pa_operation* drain_ = nullptr;
    std::atomic<bool> finished_{false};
};

TPulseSoundDevice::TPulseSoundDevice() : loop_(pa_threaded_mainloop_new()) {
    if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

TPulseSoundDevice::~TPulseSoundDevice() {
    if (!loop_)
        return;
    {
        LoopLock lock(loop_);
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool TPulseSoundDevice::hasOutput() {
    return PulseOutputCount(kDeviceCheckTimeout) > 0;
}

// Lock held. Keeps a connection that is ready or on its way; replaces one that failed.
bool TPulseSoundDevice::connectContext() {
    if (context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        return true;
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_),
                              name.isEmpty() ? "Tavo64" : name.constData());
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, &TPulseSoundDevice::onContextState, this);
    // Never starts a server: one that is not running means no sound.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_unref(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

void TPulseSoundDevice::onContextState(pa_context* context, void* self) {
    auto* device = static_cast<TPulseSoundDevice*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (!device->waiting_)
        return;
    if (state == PA_CONTEXT_READY) {
        std::exchange(device->waiting_, nullptr)->connect(context);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        std::exchange(device->waiting_, nullptr)->end();
    }
}

std::unique_ptr<TSoundStream> TPulseSoundDevice::open(const TWaveSound& sound) {
    pa_sample_spec spec;
    QByteArray samples;
    if (!loop_ || !sampleSpec(sound, &spec, &samples)) {
        qCInfo(lcMedia) << "cannot play" << sound.format.channels << "channels at"
                        << sound.format.sampleRate << "Hz";
        return nullptr;
    }
    LoopLock lock(loop_);
    if (!connectContext())
        return nullptr;
    auto stream = std::make_unique<TPulseStream>(*this, spec, std::move(samples));
    if (pa_context_get_state(context_) == PA_CONTEXT_READY)
        stream->connect(context_);
    else
        waiting_ = stream.get();
    return stream;
}

} // namespace tavo
