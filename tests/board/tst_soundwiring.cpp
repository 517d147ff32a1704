// SPDX-License-Identifier: GPL-3.0-or-later
// The game window heard on a real sound device: a private PulseAudio server with a null sink,
// recorded through its monitor while the game deals, moves and is hovered over.

#include "board/mainwindow.h"
#include "board/playingcards.h"
#include "windowfixture.h"

#include "engine/autoplayer.h"
#include "media/sound.h"
#include "pulseserver.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QSettings>
#include <QtTest>

using namespace tavo;
using tavo::test::LoudSpan;
using tavo::test::TPulseServer;

namespace {

constexpr int kRate = TPulseServer::kRecordRate;

constexpr int kreuz(int rank) {
    return rank;
}
constexpr int karo(int rank) {
    return 13 + rank;
}

} // namespace

class TestSoundWiring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstDealIsSilentLaterDealsTick();
    void switchesGateWhatIsHeard_data();
    void switchesGateWhatIsHeard();

private:
    void open();
    QList<qint16> record(const std::function<void()>& action);

    TPulseServer server_;
    std::unique_ptr<TFrmTavo64> window_;
};

void TestSoundWiring::initTestCase() {
    QString reason;
    if (!server_.start(&reason))
        QSKIP(qPrintable(QStringLiteral("no PulseAudio server: ") + reason));
    QVERIFY(HasSoundDevice());
}

void TestSoundWiring::init() {
    QCursor::setPos(-3000, -3000);
    test::clearStoredSettings();
}

void TestSoundWiring::cleanup() {
    window_.reset();
}

void TestSoundWiring::open() {
    window_ = test::openWindow();
}

// The recording of the null sink while `action` runs, with time for the sound to come out.
QList<qint16> TestSoundWiring::record(const std::function<void()>& action) {
    QString reason;
    if (!server_.startRecording(&reason))
        qFatal("cannot record: %s", qPrintable(reason));
    QTest::qWait(100);
    action();
    QTest::qWait(1500);
    return server_.stopRecording();
}

void TestSoundWiring::firstDealIsSilentLaterDealsTick() {
    const QList<qint16> first = record([this] { open(); });
    QVERIFY2(!LoudSpan(first, kRate).found, "the first deal was heard");

    const QList<qint16> later = record([this] { window_->btn_newClick(); });
    const test::TLoudSpan span = LoudSpan(later, kRate);
    QVERIFY2(span.found, "a later deal was not heard");
    // 52 ticks of 10 ms, one after the other.
    QVERIFY2(span.lengthS() > 0.52, qPrintable(QString::number(span.lengthS())));
    const double hz = test::StrongestFrequency(test::Slice(later, kRate, span.startS, span.endS),
                                               kRate, 500, 4000);
    QVERIFY2(std::abs(hz - 1600) < 1600 * 0.05, qPrintable(QString::number(hz)));
}

// A card move ticks only with the sound switch on; hovering a card speaks its name only with
// the voice switch on, whatever the sound switch says.
void TestSoundWiring::switchesGateWhatIsHeard_data() {
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("heard");
    QTest::addRow("sound off: a card move is silent") << "0"
                                                      << "1" << false << false;
    QTest::addRow("sound on: a card move ticks") << "1"
                                                 << "0" << false << true;
    QTest::addRow("voice off, sound on: hovering a card is silent") << "1"
                                                                    << "0" << true << false;
    QTest::addRow("voice on, sound off: hovering a card speaks") << "0"
                                                                 << "1" << true << true;
}

void TestSoundWiring::switchesGateWhatIsHeard() {
    QFETCH(QString, sound);
    QFETCH(QString, voice);
    QFETCH(bool, hover);
    QFETCH(bool, heard);
    WriteRegString(AppRegKey(), QStringLiteral("sound"), sound);
    WriteRegString(AppRegKey(), QStringLiteral("voice"), voice);
    open();
    // The Karo Dame alone on pile 10 may go onto the Karo König on pile 9.
    GameEngine::PileLists piles;
    piles[2] = {kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
    piles[9] = {karo(11), karo(13)};
    piles[10] = {karo(12)};
    window_->engine().setPosition(piles, {0, 10, 13, 13, 9});

    const QList<qint16> recording = record([this, hover] {
        if (hover) {
            QTest::mouseMove(window_->card(karo(12)), QPoint(36, 48));
        } else {
            AutoPlayer(window_->engine()).dragToPile(karo(12), 9);
            QCOMPARE(window_->engine().topCard(9), karo(12));
        }
    });
    QCOMPARE(LoudSpan(recording, kRate).found, heard);
}

QTEST_MAIN(TestSoundWiring)
#include "tst_soundwiring.moc"
