// SPDX-License-Identifier: GPL-3.0-or-later
// Without any sound server the game stays silent and never waits; a server started later is
// found and heard by the next tone or clip. Its own program: the process must not have seen a
// sound server before.

#include "media/audiooutput.h"
#include "media/sound.h"
#include "pulseserver.h"
#include "services/services.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tavo;
using tavo::test::LoudSpan;
using tavo::test::TPulseServer;

class TestSoundLate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void silentWithoutServer_data();
    void silentWithoutServer();
    void serverStartedLaterIsHeard();
    void serverGoneIsSilentAgain();

private:
    TPulseServer server_; // not started before the second test
    int bells_ = 0;
    QStringList messages_;
    std::unique_ptr<TScopedMessageHandler> messageHandler_;
};

void TestSoundLate::initTestCase() {
    SetBellHandler([this] { ++bells_; });
    messageHandler_ =
        std::make_unique<TScopedMessageHandler>([this](TMessageKind, const QString& text) {
            messages_ << text;
            return false;
        });
}

void TestSoundLate::silentWithoutServer_data() {
    QTest::addColumn<QString>("clip"); // empty: a tone
    QTest::addColumn<bool>("async");
    QTest::addRow("tone") << QString() << false;
    QTest::addRow("applause, synchronous") << "Applaus" << false;
    QTest::addRow("card name, async") << "herz_10" << true;
}

void TestSoundLate::silentWithoutServer() {
    QFETCH(QString, clip);
    QFETCH(bool, async);
    QVERIFY(!HasSoundDevice());

    QElapsedTimer clock;
    clock.start();
    if (clip.isEmpty())
        PlayTone(1600, 10, 20);
    else
        PlayResourceSound(clip, async);
    // The applause would take four seconds; without a device nothing waits.
    QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!TAudioOutput::instance()->isStreamOpen());
    QCOMPARE(messages_, QStringList());
    QCOMPARE(bells_, 0);
}

void TestSoundLate::serverStartedLaterIsHeard() {
    QString reason;
    if (!server_.start(&reason))
        QSKIP(qPrintable(QStringLiteral("no PulseAudio server: ") + reason));
    QVERIFY(HasSoundDevice());

    QVERIFY2(server_.startRecording(&reason), qPrintable(reason));
    PlayTone(1600, 300, 20);
    PlayResourceSound(QStringLiteral("mischen"), false);
    QTest::qWait(300);
    const QList<qint16> recording = server_.stopRecording();

    const test::TLoudSpan span = LoudSpan(recording, TPulseServer::kRecordRate);
    QVERIFY2(span.found, "nothing was heard");
    // The tone, then the word right after it (0.38 s from its first to its last loud sample).
    const double toneHz = test::StrongestFrequency(
        test::Slice(recording, TPulseServer::kRecordRate, span.startS + 0.05, span.startS + 0.25),
        TPulseServer::kRecordRate, 500, 4000);
    QVERIFY2(std::abs(toneHz - 1600) < 1600 * 0.03, qPrintable(QString::number(toneHz)));
    QVERIFY2(span.lengthS() > 0.3 + 0.35 && span.lengthS() < 0.3 + 0.45,
             qPrintable(QString::number(span.lengthS())));
}

void TestSoundLate::serverGoneIsSilentAgain() {
    if (!server_.isRunning())
        QSKIP("the server of the previous test did not start");
    server_.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!HasSoundDevice(), 2000);

    QElapsedTimer clock;
    clock.start();
    PlayTone(1600, 10, 20);
    PlayResourceSound(QStringLiteral("Applaus"), false);
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(messages_, QStringList());
}

QTEST_MAIN(TestSoundLate)
#include "tst_soundlate.moc"
