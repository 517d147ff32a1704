// SPDX-License-Identifier: GPL-3.0-or-later
// The background music in the main window: the music line, Space, the piece
// buttons, the sound switch and the poll; with a fake player, then with the
// real one on a private PulseAudio null sink whose monitor is recorded.
#include "board/mainwindow.h"
#include "board/multimediatimer.h"
#include "windowfixture.h"

#include "media/backgroundmusic.h"
#include "media/musicplayer.h"

#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include "../media/fakemusicdevice.h"
#include "../media/pulsefixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QtTest>

using namespace tavo;
using tavo::test::FakeDevice;
using tavo::test::MonitorRecorder;
using tavo::test::PulseServer;

namespace {

// Builds the text the music line shows while piece n loads; tests compare against it right after a
// Space or a piece button, before any poll has started the piece.
QString waiting(int n) {
    return QStringLiteral("Bitte warten! Musiktitel: %1 wird geladen.").arg(n);
}

// Bytes of recorded monitor audio per millisecond: samples per second times channels times two
// bytes per sample, divided by 1000; with a rate of 48000 and two channels this would be 192. The
// recording scans below step in multiples of it.
constexpr int kBytesPerMs = PulseServer::kRate * PulseServer::kChannels * 2 / 1000;

} // namespace

class TestMusicWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void space_data();
    void space();
    void firstPiecePlaysWithinAPoll();
    void pieceButtons();
    void soundSwitchStopsTheMusicFirst();
    void playerErrorsShowOnTheLine_data();
    void playerErrorsShowOnTheLine();
    void musicReachesTheDevice();
    void closingTheWindowStopsTheMusic();

private:
    TFrmTavo64& open(bool sound = true);
    // Puts a fake player in place of the real one.
    FakeDevice& fake();
    template <typename T = QWidget> T* child(const char* name) const {
        T* w = window->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString line() const { return child<QLabel>("lb_midi")->text(); }
    bool buttonsShown() const {
        return child("btn_prev")->isVisible() && child("btn_next")->isVisible();
    }
    void key(Qt::Key k);
    bool pulse();

    std::unique_ptr<TFrmTavo64> window;
    std::unique_ptr<PulseServer> fPulse;
    // Set by the first call to pulse(), so the server is started at most once per run and a failed
    // start is not retried by later tests; fPulseUp keeps the outcome.
    bool fPulseTried = false;
    bool fPulseUp = false;
};

void TestMusicWindow::init() {
    // Each test starts from empty stored settings, so the sound switch written by open() or by
    // soundSwitchStopsTheMusicFirst does not carry into the next test.
    test::clearStoredSettings();
}

void TestMusicWindow::cleanup() {
    // The window and the music device it owns are destroyed after each test, before the next one
    // opens a window.
    window.reset();
}

TFrmTavo64& TestMusicWindow::open(bool sound) {
    // The sound setting is stored before the window is created, so the window opens with the music
    // line shown or hidden to match.
    GameSettings().setSound(sound);
    window = test::openWindow(1);
    return *window;
}

FakeDevice& TestMusicWindow::fake() {
    // The window's music takes ownership of the device. The returned reference stays valid because
    // moving the unique_ptr does not move the object, and it lives as long as the window. Call
    // this only after open().
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& f = *device;
    window->music().setDevice(std::move(device));
    return f;
}

void TestMusicWindow::key(Qt::Key k) {
    // Sends the key, then drains the event loop, so that the command has been handled when this
    // returns and the next key() is not dropped.
    QTest::keyClick(window.get(), k);
    // Keys that arrive while the last command settles are dropped.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
    Delay(20);
}

bool TestMusicWindow::pulse() {
    // The PulseServer object is kept even when start fails, so that its error() can go into the
    // skip messages of later tests.
    if (!fPulseTried) {
        fPulseTried = true;
        fPulse = std::make_unique<PulseServer>();
        fPulseUp = fPulse->start();
        if (!fPulseUp)
            qWarning("No PulseAudio null sink: %s", qPrintable(fPulse->error()));
    }
    return fPulseUp;
}

void TestMusicWindow::space_data() {
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("polling"); // t_midi runs exactly while music is on
    const QString off = TBackgroundMusic::offText();
    // One press with sound on starts the music and shows piece 1 loading. A second press turns it
    // off again and the line returns to offText(). With sound off, Space is ignored.
    QTest::addRow("sound on: Space switches music on") << true << 1 << true << waiting(1) << true;
    QTest::addRow("sound on: a second Space switches it off") << true << 2 << false << off << false;
    QTest::addRow("sound off: Space does nothing") << false << 1 << false << off << false;
}

void TestMusicWindow::space() {
    QFETCH(bool, sound);
    QFETCH(int, presses);
    QFETCH(bool, musicOn);
    open(sound);
    // The fake device is installed before any key, so the real player never opens.
    fake();
    // The music line is visible exactly when sound is on, both before and after the presses.
    QCOMPARE(child("lb_midi")->isVisible(), sound);
    for (int i = 0; i < presses; ++i)
        key(Qt::Key_Space);
    QCOMPARE(window->music().musicOn(), musicOn);
    QTEST(line(), "text");
    QCOMPARE(buttonsShown(), musicOn);
    QCOMPARE(child("lb_midi")->isVisible(), sound);
    QTEST(child<TCKMultimediaTimer>("t_midi")->Enabled(), "polling");
}

void TestMusicWindow::firstPiecePlaysWithinAPoll() {
    open();
    FakeDevice& device = fake();
    // Clicking the music line switches the music on like Space. The loading text and the piece
    // buttons appear at once; the playing text follows once a t_midi poll has started the piece,
    // within 2.5 s.
    QTest::mouseClick(child("lb_midi"), Qt::LeftButton);
    QCOMPARE(line(), waiting(1));
    QVERIFY(buttonsShown());
    QTRY_COMPARE_WITH_TIMEOUT(line(), QStringLiteral("Spiele Musiktitel: 1"), 2500);
    QCOMPARE(device.mode(), MusicDevice::Mode::Playing);
    // The device received the data of piece 1, the first piece played after switching on.
    QCOMPARE(device.piece, TBackgroundMusic::pieceData(1));
}

void TestMusicWindow::pieceButtons() {
    open();
    fake();
    key(Qt::Key_Space);
    // Trace from piece 1: next gives 2, prev gives 1, prev again wraps to 9, and next from 9 wraps
    // to 1. Each click shows the loading text for the new piece at once.
    for (const auto& [button, piece] : {std::pair{"btn_next", 2}, std::pair{"btn_prev", 1},
                                        std::pair{"btn_prev", 9}, std::pair{"btn_next", 1}}) {
        QTest::mouseClick(child(button), Qt::LeftButton);
        QCOMPARE(window->music().piece(), piece);
        QCOMPARE(line(), waiting(piece));
    }
}

void TestMusicWindow::soundSwitchStopsTheMusicFirst() {
    open();
    FakeDevice& device = fake();
    key(Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(line(), QStringLiteral("Spiele Musiktitel: 1"), 2500);
    QWidget* sound = child("btn_sound");
    // Turning sound off while a piece plays ends the music first. The device is closed and
    // released exactly once, the line shows offText() and is hidden, the piece buttons go, and the
    // setting is stored off.
    QTest::mouseClick(sound, Qt::LeftButton);
    QVERIFY(!window->music().musicOn());
    QVERIFY(!device.isOpen);
    QCOMPARE(device.releases, 1);
    QCOMPARE(line(), TBackgroundMusic::offText());
    QVERIFY(!child("lb_midi")->isVisible());
    QVERIFY(!buttonsShown());
    QVERIFY(!GameSettings().sound());
    // Space now does nothing; sound on again offers the music, off.
    key(Qt::Key_Space);
    QVERIFY(!window->music().musicOn());
    QTest::mouseClick(sound, Qt::LeftButton);
    QVERIFY(GameSettings().sound());
    QVERIFY(child("lb_midi")->isVisible());
    QVERIFY(!buttonsShown());
    QVERIFY(!window->music().musicOn());
}

void TestMusicWindow::playerErrorsShowOnTheLine_data() {
    QTest::addColumn<bool>("soundFont");
    QTest::addColumn<QString>("text");
    QTest::addRow("no soundfont") << false
                                  << QStringLiteral("Kein General-MIDI-Soundfont gefunden "
                                                    "(Paket timgm6mb-soundfont).");
    QTest::addRow("no sound server") << true << QStringLiteral("Keine Audioausgabe");
}

// The real player without a soundfont or without a sound server: the line says
// so, polls keep trying, and the window goes on answering.
void TestMusicWindow::playerErrorsShowOnTheLine() {
    QFETCH(bool, soundFont);
    QFETCH(QString, text);
    // The no-server row needs an installed soundfont, so that the player gets past the soundfont
    // and fails on the output. Without one, that row is skipped.
    if (soundFont && TMusicPlayer::findSoundFont(TMusicPlayer::defaultSoundFonts()).isEmpty())
        QSKIP("no General MIDI soundfont installed");
    const QByteArray server = qgetenv("PULSE_SERVER");
    // Points PulseAudio clients at a socket path that does not exist, so no sound server can be
    // reached; the previous value is written back at the end.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavo-test/native");
    QTemporaryDir empty;
    open();
    // With a soundfont, the player searches its default list. Without, it gets a list holding only
    // a file inside an empty temporary directory, which cannot be found.
    window->music().setDevice(soundFont ? std::make_unique<TMusicPlayer>()
                                        : std::make_unique<TMusicPlayer>(QStringList{
                                              empty.filePath(QStringLiteral("default-GM.sf2"))}));
    key(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(line().startsWith(text), 2500);
    // A second poll tries again and says the same.
    Delay(1200);
    QVERIFY2(line().startsWith(text), qPrintable(line()));
    // The music stays switched on despite the error. F2 still changes the skin, which shows the
    // window keeps answering keys; the last Space switches the music off.
    QVERIFY(window->music().musicOn());
    const QString skin = window->skinName();
    key(Qt::Key_F2);
    QVERIFY(window->skinName() != skin);
    key(Qt::Key_Space);
    QCOMPARE(line(), TBackgroundMusic::offText());
    qputenv("PULSE_SERVER", server);
}

// Space on: within 3 s the null sink hears music. Space off: 2 s later it is silent.
void TestMusicWindow::musicReachesTheDevice() {
    if (!pulse())
        QSKIP(qPrintable(QStringLiteral("PulseAudio could not start: ") + fPulse->error()));
    open();
    // The recorder captures the null sink's monitor. Whatever it took in during the 300 ms before
    // Space is discarded, so the next take holds only what followed the key.
    MonitorRecorder recorder(*fPulse);
    QVERIFY(recorder.start());
    Delay(300);
    recorder.take(); // what came before Space
    QElapsedTimer clock;
    clock.start();
    key(Qt::Key_Space);
    Delay(3000);
    const QByteArray on = recorder.take();
    QVERIFY2(!MonitorRecorder::silent(on), "silence after Space");
    QCOMPARE(line(), QStringLiteral("Spiele Musiktitel: 1"));
    // After the first poll the device is the real TMusicPlayer, and it holds loaded data.
    auto* player = dynamic_cast<TMusicPlayer*>(&window->music().device());
    QVERIFY(player && player->isLoaded());
    // The time from Space to the first sound, from the recording.
    qsizetype first = 0;
    // Scans the recording in 2 ms windows up to the first one that is not silent. For example, if
    // the first 450 windows are silent, first equals 900 ms worth of bytes and the log reports
    // about 900 ms.
    while (first + 2 * kBytesPerMs <= on.size() &&
           MonitorRecorder::silent(on.mid(first, 2 * kBytesPerMs)))
        first += 2 * kBytesPerMs;
    qInfo("Space to first sound: about %lld ms (recorded %lld ms in %lld ms)",
          qlonglong(first / kBytesPerMs), qlonglong(on.size() / kBytesPerMs),
          qlonglong(clock.elapsed()));

    key(Qt::Key_Space);
    QCOMPARE(line(), TBackgroundMusic::offText());
    // Switching off unloads the player at once, before any further poll.
    QVERIFY(!player->isLoaded());
    Delay(300);
    recorder.take(); // the last samples still on their way
    Delay(1700);
    const QByteArray off = recorder.finish();
    // finish() ends the recording and returns what came in since the last take, about 1.7 s.
    // Requiring more than 1.5 s keeps a recorder that stopped early from passing as silence.
    QVERIFY2(MonitorRecorder::seconds(off) > 1.5, qPrintable(QString::number(off.size())));
    QVERIFY2(MonitorRecorder::silent(off), qPrintable(QString::number(MonitorRecorder::peak(off))));
}

// Closing the window while a piece plays: no hang, and the device goes quiet.
void TestMusicWindow::closingTheWindowStopsTheMusic() {
    if (!pulse())
        QSKIP(qPrintable(QStringLiteral("PulseAudio could not start: ") + fPulse->error()));
    open();
    MonitorRecorder recorder(*fPulse);
    QVERIFY(recorder.start());
    key(Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(line(), QStringLiteral("Spiele Musiktitel: 1"), 2500);
    Delay(1000);
    // Music is audible before closing, so the silence checked afterwards shows that closing
    // stopped it.
    QVERIFY(!MonitorRecorder::silent(recorder.take()));
    QElapsedTimer closing;
    closing.start();
    // close() and then reset() destroy the window and its music device. The elapsed time is logged
    // to show that closing does not hang.
    window->close();
    window.reset();
    qInfo("closing the window with music took %lld ms", qlonglong(closing.elapsed()));
    QTest::qWait(300);
    // Samples recorded before the close that are still arriving are dropped; the second that
    // follows must be silent.
    recorder.take();
    QTest::qWait(1000);
    QVERIFY(MonitorRecorder::silent(recorder.finish()));
}

QTEST_MAIN(TestMusicWindow)
#include "tst_musicwindow.moc"
