// SPDX-License-Identifier: GPL-3.0-or-later
// The FluidSynth player on a real sound device (a private PulseAudio null
// sink, recorded at its monitor), the soundfont lookup, and what the player
// says when the soundfont, the sound server or the piece is missing.
#include "media/backgroundmusic.h"
#include "media/musicplayer.h"

#include "pulsefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using tavo::test::MonitorRecorder;
using tavo::test::PulseServer;

namespace {

// Bytes per millisecond of the monitor's recording.
constexpr int kBytesPerMs = PulseServer::kRate * PulseServer::kChannels * 2 / 1000;

} // namespace

class TestMusicPlayer : public QObject {
    Q_OBJECT

private slots:
    // Checks the embedded piece begins with the MIDI header tag before any test uses it; the
    // server starts once for the whole run, and a failure only warns so the tests without a device
    // still run.
    void initTestCase();
    void cleanupTestCase();
    void soundFontLookup_data();
    void soundFontLookup();
    void noSoundFont();
    void noSoundServer();
    void everyPiecePlays_data();
    void everyPiecePlays();
    void brokenPieces_data();
    void brokenPieces();
    void stoppingFadesOut();
    void releaseFreesAndTheNextOpenLoadsAgain();

private:
    void requirePulse();
    // Started in initTestCase and stopped in cleanupTestCase; each device test records from it
    // through its own MonitorRecorder.
    PulseServer fPulse;
    bool fPulseUp = false;
};

void TestMusicPlayer::initTestCase() {
    QVERIFY(TBackgroundMusic::pieceData(1).startsWith("MThd"));
    fPulseUp = fPulse.start();
    if (!fPulseUp)
        qWarning("No PulseAudio null sink, the device tests are skipped: %s",
                 qPrintable(fPulse.error()));
}

void TestMusicPlayer::cleanupTestCase() {
    fPulse.stop();
}

// Marks the test skipped, quoting the fixture's error, when the server did not come up.
void TestMusicPlayer::requirePulse() {
    if (!fPulseUp)
        QSKIP(qPrintable(QStringLiteral("PulseAudio could not start: ") + fPulse.error()));
}

// Candidates are tried in the fixed order given; the expected result is the first one that
// resolves to a regular file, with links followed, dangling links passed over and folders ignored.
void TestMusicPlayer::soundFontLookup_data() {
    QTest::addColumn<QStringList>(
        "present"); // made in the folder: "name" a file, "name>target" a link
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("found"); // the file it resolves to, or empty

    const QStringList order{QStringLiteral("default-GM.sf2"), QStringLiteral("TimGM6mb.sf2"),
                            QStringLiteral("FluidR3_GM.sf2")};
    QTest::addRow("the default link first")
        << QStringList{QStringLiteral("default-GM.sf2>FluidR3_GM.sf2"),
                       QStringLiteral("TimGM6mb.sf2"), QStringLiteral("FluidR3_GM.sf2")}
        << order << QStringLiteral("FluidR3_GM.sf2");
    QTest::addRow("a dangling default link is passed over")
        << QStringList{QStringLiteral("default-GM.sf2>gone.sf2"), QStringLiteral("TimGM6mb.sf2")}
        << order << QStringLiteral("TimGM6mb.sf2");
    QTest::addRow("then the packages' files in order")
        << QStringList{QStringLiteral("FluidR3_GM.sf2"), QStringLiteral("TimGM6mb.sf2")} << order
        << QStringLiteral("TimGM6mb.sf2");
    QTest::addRow("a folder of that name is no soundfont")
        << QStringList{QStringLiteral("default-GM.sf2/"), QStringLiteral("FluidR3_GM.sf2")} << order
        << QStringLiteral("FluidR3_GM.sf2");
    QTest::addRow("an empty folder has none") << QStringList{} << order << QString();
}

void TestMusicPlayer::soundFontLookup() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, candidates);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& entry : present) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir.path()).mkdir(entry.chopped(1)));
        } else if (const qsizetype arrow = entry.indexOf(QLatin1Char('>')); arrow > 0) {
            QVERIFY(
                QFile::link(dir.filePath(entry.mid(arrow + 1)), dir.filePath(entry.left(arrow))));
        } else {
            QFile file(dir.filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Four bytes are enough here; the rows expect such a file to be found.
            file.write("RIFF");
        }
    }
    QStringList paths;
    for (const QString& name : candidates)
        paths << dir.filePath(name);
    const QString result = TMusicPlayer::findSoundFont(paths);
    // The canonical path resolves links, so the first row expects the FluidR3_GM.sf2 target rather
    // than the link, and an empty expectation means a null string.
    QCOMPARE(result,
             found.isEmpty() ? QString() : QFileInfo(dir.filePath(found)).canonicalFilePath());
}

void TestMusicPlayer::noSoundFont() {
    QTemporaryDir empty;
    TMusicPlayer player({empty.filePath(QStringLiteral("default-GM.sf2"))});
    // Looped twice: a failed open leaves nothing loaded, the second open gives the same message,
    // and close() reports false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QCOMPARE(
            player.open(TBackgroundMusic::pieceData(1)),
            QStringLiteral("Kein General-MIDI-Soundfont gefunden (Paket timgm6mb-soundfont)."));
        QCOMPARE(player.mode(), MusicDevice::Mode::Unknown);
        QVERIFY(!player.isLoaded());
        QVERIFY(!player.close());
    }
}

void TestMusicPlayer::noSoundServer() {
    // Without any soundfont the open would fail at the soundfont step with a different message.
    if (TMusicPlayer::findSoundFont(TMusicPlayer::defaultSoundFonts()).isEmpty())
        QSKIP("no General MIDI soundfont installed");
    const QByteArray before = qgetenv("PULSE_SERVER");
    // An address given explicitly: nothing is autospawned in its place.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavo-test/native");
    TMusicPlayer player;
    const QString first = player.open(TBackgroundMusic::pieceData(1));
    const QString second = player.open(TBackgroundMusic::pieceData(1));
    // Restored before the checks, so a failing check cannot return early and leave the variable
    // changed for later tests.
    qputenv("PULSE_SERVER", before);
    QVERIFY2(first.startsWith(QStringLiteral("Keine Audioausgabe")), qPrintable(first));
    QCOMPARE(second, first);
    QVERIFY(!player.isLoaded());
    QCOMPARE(player.mode(), MusicDevice::Mode::Unknown);
}

void TestMusicPlayer::everyPiecePlays_data() {
    QTest::addColumn<int>("n");
    // One row per built-in piece, numbered from 1 to kPieceCount.
    for (int n = 1; n <= TBackgroundMusic::kPieceCount; ++n)
        QTest::addRow("DATA_%d", n) << n;
}

// Each piece reaches the device and is still reported as playing after 2 s.
void TestMusicPlayer::everyPiecePlays() {
    requirePulse();
    QFETCH(int, n);
    TMusicPlayer player;
    // Recording starts before the open so the monitor captures everything the player sends.
    MonitorRecorder recorder(fPulse);
    QVERIFY(recorder.start());
    QCOMPARE(player.open(TBackgroundMusic::pieceData(n)), QString());
    QCOMPARE(player.play(), QString());
    // 2200 ms gives the recording a margin over the 2 s it must reach below.
    QTest::qWait(2200);
    QCOMPARE(player.mode(), MusicDevice::Mode::Playing);
    // The recording ends while the piece is still playing, before close().
    const QByteArray sound = recorder.finish();
    QVERIFY(player.close());
    QCOMPARE(player.mode(), MusicDevice::Mode::Unknown);
    qInfo("recorded %.2f s, peak %d", MonitorRecorder::seconds(sound),
          MonitorRecorder::peak(sound));
    QVERIFY2(MonitorRecorder::seconds(sound) >= 2.0, "less than 2 s recorded");
    QVERIFY2(!MonitorRecorder::silent(sound), "the recording is silent");
    // Still sounding towards the end, not one note at the start.
    QVERIFY2(!MonitorRecorder::silent(sound.right(sound.size() / 2)), "silent towards the end");
}

void TestMusicPlayer::brokenPieces_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("openError");
    // A 16-byte WAVE header with embedded zeros is refused at open, as is an empty array.
    QTest::addRow("not a MIDI file") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16)
                                     << QStringLiteral("Der Musiktitel ist keine MIDI-Datei.");
    QTest::addRow("empty") << QByteArray()
                           << QStringLiteral("Der Musiktitel ist keine MIDI-Datei.");
    // 30 bytes keep the 14-byte header chunk and a cut-off first track; open accepts it, and
    // playing must end on its own.
    QTest::addRow("cut off after its header")
        << TBackgroundMusic::pieceData(1).left(30) << QString();
    QByteArray noTracks = TBackgroundMusic::pieceData(1).left(14);
    // Bytes 10 and 11 of a MIDI header hold the track count, big-endian, so byte 11 is its low
    // byte.
    noTracks[11] = 5; // five tracks announced, none there
    QTest::addRow("tracks announced but missing") << noTracks << QString();
}

// A piece FluidSynth cannot play is refused at open or ends at once, silently.
void TestMusicPlayer::brokenPieces() {
    requirePulse();
    QFETCH(QByteArray, bytes);
    QFETCH(QString, openError);
    TMusicPlayer player;
    MonitorRecorder recorder(fPulse);
    QVERIFY(recorder.start());
    const QString opened = player.open(bytes);
    QCOMPARE(opened, openError);
    if (openError.isEmpty()) {
        QCOMPARE(player.play(), QString());
        // Polls until the player reports Stopped, failing after 2000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), MusicDevice::Mode::Stopped, 2000);
        qInfo("FluidSynth says: %s", qPrintable(player.lastError()));
        QVERIFY(player.close());
    } else {
        QCOMPARE(player.mode(), MusicDevice::Mode::Unknown);
    }
    // The pause lets late output reach the monitor before the recording is checked for silence.
    QTest::qWait(300);
    QVERIFY(MonitorRecorder::silent(recorder.finish()));
}

// Stopping a sounding piece ends in a short fade, not a cut at full volume.
void TestMusicPlayer::stoppingFadesOut() {
    requirePulse();
    TMusicPlayer player;
    MonitorRecorder recorder(fPulse);
    QVERIFY(recorder.start());
    QCOMPARE(player.open(TBackgroundMusic::pieceData(2)), QString());
    QCOMPARE(player.play(), QString());
    QTest::qWait(2500);
    QVERIFY(player.close());
    QTest::qWait(500);
    const QByteArray sound = recorder.finish();
    // The end of the sound: the last block of 10 ms that is not silent.
    const int block = 10 * kBytesPerMs;
    // Rounded down to whole 10 ms blocks, then walked back over silent blocks, so end marks the
    // close of the last block with sound.
    qsizetype end = sound.size() - sound.size() % block;
    while (end >= block && MonitorRecorder::silent(sound.mid(end - block, block)))
        end -= block;
    // More than 500 ms of sound must precede the end, so the 300 ms window read below lies inside
    // the recording.
    QVERIFY2(end > 500 * kBytesPerMs, "no sound before the stop");
    const int last = MonitorRecorder::peak(sound.mid(end - block, block));
    // A 200 ms window ending 100 ms before the last sound, taken as the level before the fade.
    const int before = MonitorRecorder::peak(sound.mid(end - 300 * kBytesPerMs, 200 * kBytesPerMs));
    qInfo("peak of the 200 ms before the fade %d, of its last 10 ms %d", before, last);
    // The last block must stay under a third of that peak: with a peak of 9000 it must be below
    // 3000.
    QVERIFY2(last * 3 < before, qPrintable(QStringLiteral("%1 / %2").arg(last).arg(before)));
}

// release() unloads the player; afterwards close() reports false, since nothing is loaded, and a
// new open loads it again.
void TestMusicPlayer::releaseFreesAndTheNextOpenLoadsAgain() {
    requirePulse();
    TMusicPlayer player;
    QVERIFY(!player.isLoaded());
    QCOMPARE(player.open(TBackgroundMusic::pieceData(3)), QString());
    QVERIFY(player.isLoaded());
    // After loading, the player reports which soundfont it used.
    QVERIFY(!player.soundFont().isEmpty());
    QCOMPARE(player.play(), QString());
    QTest::qWait(300);
    player.release();
    QVERIFY(!player.isLoaded());
    QCOMPARE(player.mode(), MusicDevice::Mode::Unknown);
    QVERIFY(!player.close());
    QCOMPARE(player.open(TBackgroundMusic::pieceData(4)), QString());
    QCOMPARE(player.play(), QString());
    // Polls for Playing within the default QTRY timeout of 5 s.
    QTRY_COMPARE(player.mode(), MusicDevice::Mode::Playing);
}

QTEST_GUILESS_MAIN(TestMusicPlayer)
#include "tst_musicplayer.moc"
