#include "media/audiooutput.h"

#include "media/logging.h"
#ifdef TAVO_HAVE_LIBPULSE
#include "media/pulseprobe.h"
#endif

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>

Q_LOGGING_CATEGORY(lcMedia, "tavo.media")

namespace tavo {

namespace {

constexpr int kWatchIntervalMs = 10;
constexpr int kLongestPollMs = 20;

// Qt's connection to the sound server belongs to the process and is made once: when it fails
// (no server yet) it is never tried again. So it is made only once a server has answered.
bool qtAudioStarted = false;

QPointer<TAudioOutput>& sharedOutput() {
    static QPointer<TAudioOutput> output;
    return output;
}

// Closed while the application object still stands: a stream closed later would find
// Qt's sound back end half torn down.
void closeSharedOutput() {
    delete sharedOutput().data();
}

// Samples in a form Qt plays: 8-bit unsigned, 16- and 32-bit signed, 32-bit float. 24-bit
// samples are widened to 32 bits, 64-bit floats narrowed to 32.
QByteArray playable(const TWaveSound& sound, QAudioFormat* format) {
    const TPcmFormat& f = sound.format;
    format->setSampleRate(f.sampleRate);
    format->setChannelCount(f.channels);
    const char* in = sound.samples.constData();
    const qsizetype count = f.bitsPerSample > 0 ? sound.samples.size() / (f.bitsPerSample / 8) : 0;
    if (f.floatingPoint) {
        format->setSampleFormat(QAudioFormat::Float);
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
        QByteArray out(count * 4, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i) {
            char* o = out.data() + i * 4;
            o[0] = 0;
            std::copy_n(in + i * 3, 3, o + 1);
        }
        return out;
    }
    default:
        format->setSampleFormat(QAudioFormat::Int32);
        return sound.samples;
    }
}

} // namespace

// One sound on its way to the device. The buffer is declared first so that it outlives the
// sink, which still reads from it while it closes.
struct TAudioOutput::Playback {
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
    qint64 durationUs = 0;
    quint64 id = 0;
    QElapsedTimer clock;
    bool ended = false; // the device reported the end; the stream closes after a grace
    QElapsedTimer endedClock;
};

TAudioOutput* TAudioOutput::instance() {
    QPointer<TAudioOutput>& output = sharedOutput();
    QCoreApplication* app = QCoreApplication::instance();
    if (!output && app && !QCoreApplication::closingDown()) {
        output = new TAudioOutput(app);
        static const bool cleanupRegistered = [] {
            qAddPostRoutine(closeSharedOutput);
            return true;
        }();
        Q_UNUSED(cleanupRegistered);
    }
    return output;
}

TAudioOutput::TAudioOutput(QObject* parent) : QObject(parent), watchTimer_(new QTimer(this)) {
    watchTimer_->setInterval(kWatchIntervalMs);
    connect(watchTimer_, &QTimer::timeout, this, &TAudioOutput::watch);
}

TAudioOutput::~TAudioOutput() {
    stop();
}

bool TAudioOutput::backendReady() {
    if (qtAudioStarted)
        return true;
#ifdef TAVO_HAVE_LIBPULSE
    if (PulseOutputCount(std::chrono::milliseconds(kSoundDeviceCheckMs)) < 0)
        return false;
#endif
    QMediaDevices::audioOutputs(); // Qt connects to the server here
    qtAudioStarted = true;
    return true;
}

bool TAudioOutput::hasDevice() {
#ifdef TAVO_HAVE_LIBPULSE
    return PulseOutputCount(std::chrono::milliseconds(kSoundDeviceCheckMs)) > 0;
#else
    return !QMediaDevices::audioOutputs().isEmpty();
#endif
}

bool TAudioOutput::isStreamOpen() const {
    return current_ != nullptr;
}

void TAudioOutput::stop() {
    watchTimer_->stop();
    // Taken out first: closing a sink may dispatch events, and a handler that plays a sound
    // then finds the player idle.
    std::unique_ptr<Playback> old = std::move(current_);
    if (!old)
        return;
    old->sink->stop();
    old.reset();
    emit streamClosed();
}

bool TAudioOutput::play(const TWaveSound& sound, bool wait) {
    stop();
    if (sound.frameCount() == 0 || QCoreApplication::closingDown() || !backendReady())
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCDebug(lcMedia) << "no audio output";
        return false;
    }

    QAudioFormat format;
    auto playback = std::make_unique<Playback>();
    playback->buffer.setData(playable(sound, &format));
    playback->buffer.open(QIODevice::ReadOnly);
    playback->sink = std::make_unique<QAudioSink>(device, format);
    playback->sink->start(&playback->buffer);
    if (playback->sink->error() != QAudio::NoError ||
        playback->sink->state() == QAudio::StoppedState) {
        qCDebug(lcMedia) << "the audio output did not start:" << playback->sink->error();
        playback->sink->stop();
        return false;
    }
    playback->durationUs = sound.durationUs();
    playback->id = ++lastId_;
    playback->clock.start();
    const quint64 id = playback->id;
    current_ = std::move(playback);
    watchTimer_->start();
    emit started(sound.durationUs());

    if (wait)
        waitUntilHeard(id);
    return true;
}

bool TAudioOutput::heard(const Playback& playback) const {
    // A sink that stopped by itself (the server went away) will play nothing more. Position
    // and length are both rounded down to whole microseconds, hence the one millisecond.
    return playback.sink->state() == QAudio::StoppedState ||
           playback.sink->processedUSecs() + 1000 >= playback.durationUs;
}

void TAudioOutput::waitUntilHeard(quint64 id) {
    QCoreApplication* app = QCoreApplication::instance();
    QEventLoop loop;
    QTimer poll;
    poll.setSingleShot(true);
    poll.setTimerType(Qt::PreciseTimer);
    const auto check = [&] {
        const Playback* p = current_.get();
        if (!p || p->id != id || heard(*p) ||
            p->clock.elapsed() >= p->durationUs / 1000 + kSoundWaitAllowanceMs) {
            loop.quit();
            return;
        }
        // Sleep until about when the end is due, then look again closely.
        const qint64 leftMs = (p->durationUs - p->sink->processedUSecs()) / 1000;
        poll.start(int(std::clamp<qint64>(leftMs, 1, kLongestPollMs)));
    };
    connect(&poll, &QTimer::timeout, &loop, check);
    connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    check();
    if (poll.isActive())
        loop.exec();
}

void TAudioOutput::watch() {
    Playback* p = current_.get();
    if (!p) {
        watchTimer_->stop();
        return;
    }
    if (!p->ended && heard(*p)) {
        p->ended = true;
        p->endedClock.start();
    }
    const bool graceOver = p->ended && p->endedClock.elapsed() >= kSoundCloseGraceMs;
    const bool overdue = p->clock.elapsed() >= p->durationUs / 1000 + kSoundCloseAllowanceMs;
    if (graceOver || overdue)
        stop();
}

} // namespace tavo
