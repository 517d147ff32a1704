// SPDX-License-Identifier: GPL-3.0-or-later
// Tones and clips on a real sound device: a private PulseAudio server with a null sink, heard
// through a recording of its monitor.

#include "media/audiooutput.h"
#include "media/sound.h"
#include "media/soundplayer.h"
#include "media/wavefile.h"
#include "pulseserver.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <ctime>
#include <numbers>

using namespace tavo;
using tavo::test::LoudSpan;
using tavo::test::TPulseServer;

namespace {

// The sample rate of recordings from the server. Every LoudSpan, Slice and StrongestFrequency call
// on a recording uses it.
constexpr int kRate = TPulseServer::kRecordRate;

// Looks a clip up by name. On a file that cannot be opened or wave data that cannot be read, it
// returns an empty TWaveSound, so callers check frameCount() or the measured lengths.
TWaveSound clip(const QString& name) {
    QFile file(FindClip(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadWave(file.readAll()).value_or(TWaveSound());
}

// How long a clip is audible by itself, measured as the recording is.
double loudLengthS(const TWaveSound& sound) {
    // The sample bytes are read as 16-bit values, two bytes each; an odd trailing byte is dropped.
    QList<qint16> samples(sound.samples.size() / 2);
    std::memcpy(samples.data(), sound.samples.constData(), size_t(samples.size()) * 2);
    return LoudSpan(samples, sound.format.sampleRate).lengthS();
}

// A sine of `hz` in any PCM layout, as a WAVE file would carry it.
TWaveSound sine(const TPcmFormat& format, double hz, double seconds) {
    TWaveSound sound;
    sound.format = format;
    const int frames = int(seconds * format.sampleRate);
    const int width = format.bitsPerSample / 8;
    sound.samples.resize(qsizetype(frames) * format.channels * width);
    char* out = sound.samples.data();
    for (int i = 0; i < frames; ++i) {
        const double v = 0.3 * std::sin(2 * std::numbers::pi * hz * i / format.sampleRate);
        for (int c = 0; c < format.channels; ++c, out += width) {
            // A 4-byte float sample is written as float. Any other float width is written as
            // double.
            if (format.floatingPoint && width == 4)
                qToLittleEndian(float(v), out);
            else if (format.floatingPoint)
                qToLittleEndian(v, out);
            else if (width == 1)
                *out = char(quint8(128 + int(v * 127)));
            else {
                // The sample is scaled to 32 bits. For 16-bit, b = 0 takes the shift 8·(4−2+0) =
                // 16 and b = 1 takes 24, so only the top two bytes are kept.
                const qint32 s = qint32(v * 2147483647.0);
                // The top `width` bytes of the 32-bit value, little-endian.
                for (int b = 0; b < width; ++b)
                    out[b] = char((s >> (8 * (4 - width + b))) & 0xFF);
            }
        }
    }
    return sound;
}

// Process time of all threads: a busy wait shows up here, a sleeping one does not.
double cpuSeconds() {
    // std::clock gives processor time used by the process, not wall time.
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

// The declaration lets TPcmFormat be used as a data column with addColumn and QFETCH.
Q_DECLARE_METATYPE(tavo::TPcmFormat)

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toneIsHeard_data();
    void toneIsHeard();
    void clipIsHeardForItsLength_data();
    void clipIsHeardForItsLength();
    void asyncClipReturnsAtOnceAndPlaysOn();
    void laterSoundCutsOffEarlierClip_data();
    void laterSoundCutsOffEarlierClip();
    void anyPcmLayoutPlaysAtItsOwnRate_data();
    void anyPcmLayoutPlaysAtItsOwnRate();

    void frequencyLimit_data();
    void frequencyLimit();
    void pendingEventsRunOnceAtTheEnd_data();
    void pendingEventsRunOnceAtTheEnd();
    void waitSleepsAndDispatchesEvents();
    void soundStartedInsideTheWaitEndsIt();
    void missingClipRingsTheBell_data();
    void missingClipRingsTheBell();
    void noStreamStaysOpenWhenIdle_data();
    void noStreamStaysOpenWhenIdle();
    void soundSwitchSilencesTonesOnly();

private:
    // A private PulseAudio server, started once in initTestCase. All recordings come from its
    // monitor.
    TPulseServer server_;
    int bells_ = 0;
    QStringList messages_;
    std::unique_ptr<TScopedMessageHandler> messageHandler_;
};

// If the server cannot start, every test is skipped. The bell and message handlers stay installed
// for the whole run, and init clears what they have collected before each test.
void TestSound::initTestCase() {
    QString reason;
    if (!server_.start(&reason))
        QSKIP(qPrintable(QStringLiteral("no PulseAudio server: ") + reason));
    QVERIFY(HasSoundDevice());
    SetBellHandler([this] { ++bells_; });
    messageHandler_ =
        std::make_unique<TScopedMessageHandler>([this](TMessageKind, const QString& text) {
            messages_ << text;
            return false;
        });
}

void TestSound::init() {
    bells_ = 0;
    messages_.clear();
}

// Stopping output keeps an async clip from one test from sounding into the next test's recording.
void TestSound::cleanup() {
    TAudioOutput::instance()->stop();
}

void TestSound::toneIsHeard_data() {
    QTest::addColumn<int>("duration");
    QTest::addRow("10 ms, as the game plays it") << 10;
    QTest::addRow("300 ms") << 300;
}

// PlayTone must block for at least the tone's length. The extra 300 ms of recording catches the
// tail. The heard length must lie within 15 ms, and only the 300 ms row checks the pitch, within
// 3%, that is 1552 to 1648 Hz.
void TestSound::toneIsHeard() {
    QFETCH(int, duration);
    QString reason;
    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    QElapsedTimer clock;
    clock.start();
    PlayTone(1600, duration, 20);
    const qint64 returnedMs = clock.elapsed();
    QTest::qWait(300);
    const QList<qint16> recording = server_.stopRecording();

    QVERIFY2(returnedMs >= duration, qPrintable(QString::number(returnedMs)));
    const test::TLoudSpan span = LoudSpan(recording, kRate);
    QVERIFY2(span.found, "the tone is not in the recording");
    QVERIFY2(std::abs(span.lengthS() * 1000 - duration) < 15,
             qPrintable(QString::number(span.lengthS())));
    // Volume 20 of 127 on 8 bits: about a sixth of full scale.
    const auto peak = *std::max_element(recording.begin(), recording.end());
    QVERIFY2(peak > 3000 && peak < 7000, qPrintable(QString::number(peak)));
    if (duration >= 100) {
        const double hz = test::StrongestFrequency(
            test::Slice(recording, kRate, span.startS, span.endS), kRate, 500, 4000);
        QVERIFY2(std::abs(hz - 1600) < 1600 * 0.03, qPrintable(QString::number(hz)));
    }
    QVERIFY(messages_.isEmpty());
}

void TestSound::clipIsHeardForItsLength_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("menue") << "menue";
    QTest::addRow("caro_10") << "caro_10";
    QTest::addRow("vogelhallo") << "vogelhallo";
}

// A synchronous clip must return after its length but within kSoundWaitAllowanceMs plus 50 ms. The
// heard length is compared, within 30 ms, with the clip's own loud span rather than its full
// length, since silent ends are not heard.
void TestSound::clipIsHeardForItsLength() {
    QFETCH(QString, name);
    const TWaveSound sound = clip(name);
    QVERIFY(sound.frameCount() > 0);

    QString reason;
    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    QElapsedTimer clock;
    clock.start();
    PlayResourceSound(name, false);
    const qint64 returnedMs = clock.elapsed();
    QTest::qWait(300);
    const QList<qint16> recording = server_.stopRecording();

    const qint64 lengthMs = sound.durationUs() / 1000;
    QVERIFY2(returnedMs >= lengthMs && returnedMs < lengthMs + kSoundWaitAllowanceMs + 50,
             qPrintable(
                 QStringLiteral("returned after %1 ms, clip %2 ms").arg(returnedMs).arg(lengthMs)));
    const test::TLoudSpan span = LoudSpan(recording, kRate);
    QVERIFY(span.found);
    QVERIFY2(std::abs(span.lengthS() - loudLengthS(sound)) < 0.03,
             qPrintable(
                 QStringLiteral("heard %1 s of %2 s").arg(span.lengthS()).arg(loudLengthS(sound))));
    QCOMPARE(bells_, 0);
}

// An async clip must return in under 50 ms with the stream open. The recording then runs for the
// clip's length plus 300 ms.
void TestSound::asyncClipReturnsAtOnceAndPlaysOn() {
    const TWaveSound sound = clip(QStringLiteral("menue"));
    QString reason;
    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    QElapsedTimer clock;
    clock.start();
    PlayResourceSound(QStringLiteral("menue"), true);
    QVERIFY2(clock.elapsed() < 50, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(TAudioOutput::instance()->isStreamOpen());
    QTest::qWait(int(sound.durationUs() / 1000) + 300);
    const QList<qint16> recording = server_.stopRecording();

    const test::TLoudSpan span = LoudSpan(recording, kRate);
    QVERIFY2(std::abs(span.lengthS() - loudLengthS(sound)) < 0.03,
             qPrintable(QString::number(span.lengthS())));
}

void TestSound::laterSoundCutsOffEarlierClip_data() {
    QTest::addColumn<bool>("tone");
    QTest::addRow("a clip") << false;
    QTest::addRow("a tone") << true;
}

// Applause lasts over 3 s and the later sound cuts it after 400 ms. For the tone, expected = 0.4 +
// 0.01 = 0.41 s, accepted between 0.26 and 0.66 s.
void TestSound::laterSoundCutsOffEarlierClip() {
    QFETCH(bool, tone);
    const double applauseS = loudLengthS(clip(QStringLiteral("Applaus")));
    const double laterS = tone ? 0.01 : loudLengthS(clip(QStringLiteral("kreuz_a")));
    QVERIFY(applauseS > 3);
    constexpr int kHeardMs = 400;

    QString reason;
    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    PlayResourceSound(QStringLiteral("Applaus"), true);
    QTest::qWait(kHeardMs);
    if (tone)
        PlayTone(1600, 10, 20);
    else
        PlayResourceSound(QStringLiteral("kreuz_a"), true);
    QTest::qWait(1500);
    const QList<qint16> recording = server_.stopRecording();

    // Applause until the cut, then the later sound alone; without the cut, four seconds.
    const test::TLoudSpan span = LoudSpan(recording, kRate);
    const double expected = kHeardMs / 1000.0 + laterS;
    QVERIFY2(
        span.lengthS() > expected - 0.15 && span.lengthS() < expected + 0.25,
        qPrintable(
            QStringLiteral("heard %1 s, expected about %2 s").arg(span.lengthS()).arg(expected)));
}

void TestSound::anyPcmLayoutPlaysAtItsOwnRate_data() {
    QTest::addColumn<TPcmFormat>("format");
    QTest::addRow("8-bit mono 8000 Hz") << TPcmFormat{8000, 1, 8, false};
    QTest::addRow("16-bit stereo 44100 Hz") << TPcmFormat{44100, 2, 16, false};
    QTest::addRow("24-bit mono 22050 Hz") << TPcmFormat{22050, 1, 24, false};
    QTest::addRow("32-bit stereo 48000 Hz") << TPcmFormat{48000, 2, 32, false};
    QTest::addRow("32-bit float mono 32000 Hz") << TPcmFormat{32000, 1, 32, true};
    QTest::addRow("64-bit float mono 16000 Hz") << TPcmFormat{16000, 1, 64, true};
}

// play must return only after the 0.4 s sine has played. The heard length must be within 20 ms of
// 0.4 s and the pitch within 30 Hz of 1000.
void TestSound::anyPcmLayoutPlaysAtItsOwnRate() {
    QFETCH(TPcmFormat, format);
    // A sine played at a wrong rate or read at a wrong width would come out at another pitch,
    // another length or as noise.
    const TWaveSound sound = sine(format, 1000, 0.4);

    QString reason;
    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(TAudioOutput::instance()->play(sound, true));
    QVERIFY(clock.elapsed() >= 400);
    QTest::qWait(300);
    const QList<qint16> recording = server_.stopRecording();

    const test::TLoudSpan span = LoudSpan(recording, kRate);
    QVERIFY2(std::abs(span.lengthS() - 0.4) < 0.02, qPrintable(QString::number(span.lengthS())));
    const double hz = test::StrongestFrequency(
        test::Slice(recording, kRate, span.startS, span.endS), kRate, 300, 4000);
    QVERIFY2(std::abs(hz - 1000) < 30, qPrintable(QString::number(hz)));
}

void TestSound::frequencyLimit_data() {
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("message");
    QTest::addRow("6615 Hz plays") << 6615 << QString();
    QTest::addRow("6616 Hz is refused")
        << 6616 << "Sample rate of 11025 is too Low to play a tone of 6616Hz";
}

// The clip starts first. An accepted tone cuts it, giving two starts and one close. A refused tone
// gives only the message, and the clip keeps its single start with its stream open.
void TestSound::frequencyLimit() {
    QFETCH(int, frequency);
    QFETCH(QString, message);
    QSignalSpy started(TAudioOutput::instance(), &TAudioOutput::started);
    QSignalSpy closed(TAudioOutput::instance(), &TAudioOutput::streamClosed);

    PlayResourceSound(QStringLiteral("menue"), true);
    PlayTone(frequency, 10, 5);

    if (message.isEmpty()) {
        // The clip was cut off and the tone played.
        QCOMPARE(messages_, QStringList());
        QCOMPARE(started.size(), 2);
        QCOMPARE(closed.size(), 1);
    } else {
        // Refused before anything else: the clip plays on.
        QCOMPARE(messages_, QStringList{message});
        QCOMPARE(started.size(), 1);
        QCOMPARE(closed.size(), 0);
        QVERIFY(TAudioOutput::instance()->isStreamOpen());
    }
}

void TestSound::pendingEventsRunOnceAtTheEnd_data() {
    QTest::addColumn<int>("duration");
    QTest::addRow("duration 0, nothing to play") << 0;
    QTest::addRow("10 ms") << 10;
}

// The queued lambda is posted before PlayTone, and PlayTone must run it before returning, even
// with duration 0. A zero duration stops the clip but opens no new stream.
void TestSound::pendingEventsRunOnceAtTheEnd() {
    QFETCH(int, duration);
    QSignalSpy started(TAudioOutput::instance(), &TAudioOutput::started);
    PlayResourceSound(QStringLiteral("menue"), true);
    bool ran = false;
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);

    PlayTone(1600, duration, 20);

    QVERIFY(ran);
    QVERIFY(messages_.isEmpty());
    // Either way the running clip was stopped; only a real tone starts a new stream.
    QCOMPARE(started.size(), duration > 0 ? 2 : 1);
    QCOMPARE(TAudioOutput::instance()->isStreamOpen(), duration > 0);
}

// During the synchronous applause the 100 ms timer must keep firing, losing at most two ticks.
// Processor time must stay under a quarter of the wall time.
void TestSound::waitSleepsAndDispatchesEvents() {
    const qint64 lengthMs = clip(QStringLiteral("Applaus")).durationUs() / 1000;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(100);

    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    PlayResourceSound(QStringLiteral("Applaus"), false);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = clock.elapsed() / 1000.0;

    QVERIFY(clock.elapsed() >= lengthMs);
    QVERIFY2(ticks >= int(lengthMs / 100) - 2, qPrintable(QString::number(ticks)));
    QVERIFY2(cpu < 0.25 * wall,
             qPrintable(QStringLiteral("%1 s of processor in %2 s").arg(cpu).arg(wall)));
}

void TestSound::soundStartedInsideTheWaitEndsIt() {
    // A handler that runs during the applause plays a card name: the applause is cut off and
    // its wait ends with it, instead of waiting on a stream that is gone.
    QTimer::singleShot(200, this, [] { PlayResourceSound(QStringLiteral("pik_k"), true); });
    QElapsedTimer clock;
    clock.start();
    PlayResourceSound(QStringLiteral("Applaus"), false);
    // Applause lasts over 3 s, so returning in under a second shows that the wait ended with the
    // cut. The stream left open is the card name's.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(TAudioOutput::instance()->isStreamOpen());
}

void TestSound::missingClipRingsTheBell_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("async");
    QTest::addRow("unknown, async") << "nichtda" << true;
    QTest::addRow("unknown, synchronous") << "nichtda" << false;
    QTest::addRow("empty") << "" << true;
    QTest::addRow("file name") << "APPLAUS.wav" << false;
}

// Each row must ring the bell exactly once and start no stream. The rows include an empty name and
// a name written as a file name in another letter case.
void TestSound::missingClipRingsTheBell() {
    QFETCH(QString, name);
    QFETCH(bool, async);
    QSignalSpy started(TAudioOutput::instance(), &TAudioOutput::started);
    PlayResourceSound(name, async);
    QCOMPARE(bells_, 1);
    QCOMPARE(started.size(), 0);
}

void TestSound::noStreamStaysOpenWhenIdle_data() {
    QTest::addColumn<bool>("tone");
    QTest::addRow("after a tone") << true;
    QTest::addRow("after a clip") << false;
}

// After any sound, our stream must close within 2 s, and the server must then drop every stream of
// this process within a further 0.5 s.
void TestSound::noStreamStaysOpenWhenIdle() {
    QFETCH(bool, tone);
    const qint64 pid = QCoreApplication::applicationPid();
    if (tone)
        PlayTone(1600, 10, 20);
    else
        PlayResourceSound(QStringLiteral("mischen"), false);
    // At least ours; one cut off just before may not have been removed by the server yet.
    QVERIFY(server_.streamsOf(pid) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(!TAudioOutput::instance()->isStreamOpen(), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(server_.streamsOf(pid), 0, 500);
}

// A disabled player still plays clips; the started count goes to 1 and then 2. A tone played while
// disabled neither starts a stream nor stops the clip. Once enabled, a tone makes the third start.
void TestSound::soundSwitchSilencesTonesOnly() {
    TSoundPlayer player;
    QVERIFY(player.isEnabled());
    QVERIFY(player.hasSoundDevice());
    QSignalSpy started(TAudioOutput::instance(), &TAudioOutput::started);

    player.setEnabled(false);
    player.playSound(QStringLiteral("herz_b"), false);
    QCOMPARE(started.size(), 1);
    player.playSound(QStringLiteral("herz_b"), true);
    player.playTone(1600, 10, 20);
    // The clip still plays: a silenced tone does not stop it either.
    QCOMPARE(started.size(), 2);
    QVERIFY(TAudioOutput::instance()->isStreamOpen());

    player.setEnabled(true);
    player.playTone(1600, 10, 20);
    QCOMPARE(started.size(), 3);
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
