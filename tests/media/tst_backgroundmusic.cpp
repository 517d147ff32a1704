// SPDX-License-Identifier: GPL-3.0-or-later
// The background music's operations and texts, on a fake player driven by the test.
#include "media/backgroundmusic.h"

#include "fakemusicdevice.h"

#include <QSignalSpy>
#include <QtTest>

#include <set>

using namespace tavo;
using tavo::test::FakeDevice;

namespace {

// Expected texts of the music line for piece n, in the wording the rows compare against. waiting
// follows a switch-on or a piece button. loading and playing come from the poll that opens the
// piece. stopped follows a piece that ends or is left for another.
QString waiting(int n) {
    return QStringLiteral("Bitte warten! Musiktitel: %1 wird geladen.").arg(n);
}
QString loading(int n) {
    return QStringLiteral("Lade Musiktitel: %1").arg(n);
}
QString playing(int n) {
    return QStringLiteral("Spiele Musiktitel: %1").arg(n);
}
QString stopped(int n) {
    return QStringLiteral("Musiktitel: %1 gestoppt").arg(n);
}

} // namespace

// Runs scripted steps on a FakeDevice that the test controls, and checks each text emitted in
// order. Two further slots step through every piece, with the real random generator and with the
// buttons.
class TestBackgroundMusic : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void randomPlayNeverRepeatsAndNeverPicksNine_data();
    void randomPlayNeverRepeatsAndNeverPicksNine();
    void nextAndPreviousStepThroughAllPieces();
};

// A script of the player's actions and the poll, and the texts the music line shows.
//   on / off    the music switch        tick   one poll of t_midi
//   next / prev the piece buttons       end    the playing piece comes to its end
void TestBackgroundMusic::operations_data() {
    // Steps separated by single spaces; each word is one action of the player or the poll, as
    // listed above.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("draws"); // the random generator's answers (0..7)
    // Copied into fake.openError; the only row that sets it expects that text shown again at each
    // poll and the piece never to sound.
    QTest::addColumn<QString>("openError");
    // Copied into fake.silent; the rows that set it expect pieces to stop unheard, and the poll to
    // give up after the second such piece in a row.
    QTest::addColumn<bool>("silent");
    // Every textChanged argument in order of emission; an empty list means no text was emitted at
    // all.
    QTest::addColumn<QStringList>("texts");
    // The piece number at the end of the script; 0 when music was never switched on.
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("sounding");

    // Taken from the class itself, so the rows hold whatever text the switched-off state shows.
    const QString off = TBackgroundMusic::offText();
    QTest::addRow("first switch-on plays piece 1 at the next poll")
        << "on tick" << QList<int>{} << QString() << false
        << QStringList{waiting(1), loading(1), playing(1)} << 1 << true;
    QTest::addRow("polls while a piece plays change nothing")
        << "on tick tick tick" << QList<int>{} << QString() << false
        << QStringList{waiting(1), loading(1), playing(1)} << 1 << true;
    // 3 would be piece 4 again, so it is drawn anew.
    QTest::addRow("end of piece 4 goes on with another piece at random")
        << "on next next next tick end tick tick" << QList<int>{3, 3, 6} << QString() << false
        << QStringList{waiting(1), waiting(2), waiting(3), waiting(4), loading(4),
                       playing(4), stopped(4), waiting(7), loading(7), playing(7)}
        << 7 << true;
    // Stepping back from piece 1 wraps round to piece 9, the last one.
    QTest::addRow("previous on 1 loads 9")
        << "on prev tick" << QList<int>{} << QString() << false
        << QStringList{waiting(1), waiting(9), loading(9), playing(9)} << 9 << true;
    QTest::addRow("next on 9 loads 1")
        << "on prev tick next tick" << QList<int>{} << QString() << false
        << QStringList{waiting(1), waiting(9), loading(9), playing(9),
                       stopped(9), waiting(1), loading(1), playing(1)}
        << 1 << true;
    // The piece is stopped at once by the button. Nothing sounds at the end, because no poll came
    // after the button to load piece 2.
    QTest::addRow("a button while a piece plays stops it first")
        << "on tick next" << QList<int>{} << QString() << false
        << QStringList{waiting(1), loading(1), playing(1), stopped(1), waiting(2)} << 2 << false;
    QTest::addRow("switching off while playing stops the piece")
        << "on tick off" << QList<int>{} << QString() << false
        << QStringList{waiting(1), loading(1), playing(1), stopped(1), off} << 1 << false;
    // A draw of 4 gives piece 5: each answer of the generator is one below the piece number. In
    // the row above, draws 3, 3, 6 give pieces 4, 4 and 7. Both 4s are rejected because piece 4 is
    // the one just played, which is why all three draws are used up.
    QTest::addRow("switching on again goes on at random")
        << "on tick off on tick" << QList<int>{4} << QString() << false
        << QStringList{waiting(1), loading(1), playing(1), stopped(1),
                       off,        waiting(5), loading(5), playing(5)}
        << 5 << true;
    // Polls while the music is off emit no text and leave the piece at 0.
    QTest::addRow("polls before music was switched on do nothing")
        << "tick tick" << QList<int>{} << QString() << false << QStringList{} << 0 << false;
    QTest::addRow("an error on open is shown and tried again each poll")
        << "on tick tick" << QList<int>{} << QStringLiteral("Keine Audioausgabe: kaputt") << false
        << QStringList{waiting(1), QStringLiteral("Keine Audioausgabe: kaputt"),
                       QStringLiteral("Keine Audioausgabe: kaputt")}
        << 1 << false;
    // Ticks two and four each end a silent piece; the draw of 2 picks piece 3 between them. Ticks
    // five and six add no further text once the poll has given up.
    QTest::addRow("two pieces in a row that end unheard: the poll gives up")
        << "on tick tick tick tick tick tick" << QList<int>{2} << QString() << true
        << QStringList{waiting(1),
                       loading(1),
                       playing(1),
                       stopped(1),
                       waiting(3),
                       loading(3),
                       playing(3),
                       QStringLiteral("Musiktitel: 3 lässt sich nicht abspielen: Kaputt")}
        << 3 << false;
    // Next moves on from 3 to 4 and the following poll loads it again. The fake is still silent,
    // so sounding stays false.
    QTest::addRow("after giving up a button tries again")
        << "on tick tick tick tick next tick" << QList<int>{2} << QString() << true
        << QStringList{waiting(1),
                       loading(1),
                       playing(1),
                       stopped(1),
                       waiting(3),
                       loading(3),
                       playing(3),
                       QStringLiteral("Musiktitel: 3 lässt sich nicht abspielen: Kaputt"),
                       waiting(4),
                       loading(4),
                       playing(4)}
        << 4 << false;
}

// Replays one script row step by step, then compares the collected texts, the final piece, the
// fake's mode, the use of the draws and the data handed to the player.
void TestBackgroundMusic::operations() {
    QFETCH(QString, script);
    QFETCH(QList<int>, draws);
    QFETCH(QString, openError);
    QFETCH(bool, silent);

    // A reference is kept before ownership moves into music, so the test can still steer and
    // inspect the fake while music owns it.
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& fake = *device;
    fake.openError = openError;
    fake.silent = silent;
    // Stands in for the random generator. It ends the run with qFatal if asked for any bound other
    // than kRandomPieces, or for more answers than the row supplies. Each call consumes the front
    // draw.
    TBackgroundMusic music(std::move(device), nullptr, [&draws](int bound) {
        if (bound != TBackgroundMusic::kRandomPieces)
            qFatal("random play draws among the first 8 pieces");
        if (draws.isEmpty())
            qFatal("more random draws than the script expects");
        return draws.takeFirst();
    });
    // textChanged records every text. The other two spies are read only through takeLast, right
    // after each switch.
    QSignalSpy texts(&music, &TBackgroundMusic::textChanged);
    QSignalSpy buttons(&music, &TBackgroundMusic::pieceButtonsVisibleChanged);
    QSignalSpy polling(&music, &TBackgroundMusic::pollingChanged);

    // A word that matches no branch does nothing, and both on and off go through the same click.
    // The word only names which state the asserts then expect.
    for (const QString& step : script.split(QLatin1Char(' '))) {
        if (step == QLatin1String("on") || step == QLatin1String("off"))
            music.lb_midiClick();
        else if (step == QLatin1String("tick"))
            music.CheckMusic();
        else if (step == QLatin1String("next"))
            music.btn_nextClick();
        else if (step == QLatin1String("prev"))
            music.btn_prevClick();
        else if (step == QLatin1String("end"))
            fake.ended = true;
        // Buttons and poll follow the switch.
        if (step == QLatin1String("on") || step == QLatin1String("off")) {
            const bool on = step == QLatin1String("on");
            QCOMPARE(music.musicOn(), on);
            // takeLast is the newest emission, so each switch must have reported its own new state
            // to the buttons and to the poll.
            QCOMPARE(buttons.takeLast().at(0).toBool(), on);
            QCOMPARE(polling.takeLast().at(0).toBool(), on);
            // The synthesiser goes with the music.
            if (!on)
                QCOMPARE(fake.releases, 1);
        }
    }
    QStringList shown;
    for (const QList<QVariant>& args : std::as_const(texts))
        shown << args.at(0).toString();
    QTEST(shown, "texts");
    // With no text emitted there is nothing to match the current text against, so the check is
    // skipped.
    if (!shown.isEmpty())
        QCOMPARE(music.text(), shown.last());
    QTEST(music.piece(), "piece");
    QTEST(fake.mode() == MusicDevice::Mode::Playing, "sounding");
    // Every scripted draw must have been consumed, so a row with too many draws fails here.
    QVERIFY(draws.isEmpty());
    // What the player got is the piece's own file, straight from the program.
    if (fake.isOpen)
        QCOMPARE(fake.piece, TBackgroundMusic::pieceData(music.piece()));
    // Once the poll has given up, two more polls must not open the device again.
    if (music.text().contains(QStringLiteral("lässt sich nicht abspielen"))) {
        // Given up: later polls try nothing more.
        const int opens = fake.opens;
        music.CheckMusic();
        music.CheckMusic();
        QCOMPARE(fake.opens, opens);
    }
}

// One row per piece, from 1 to kPieceCount, so a random pick is checked from every starting piece.
void TestBackgroundMusic::randomPlayNeverRepeatsAndNeverPicksNine_data() {
    QTest::addColumn<int>("current");
    for (int n = 1; n <= TBackgroundMusic::kPieceCount; ++n)
        QTest::addRow("after piece %d", n) << n;
}

// With the real generator: from every piece, many draws, never the same, never 9.
void TestBackgroundMusic::randomPlayNeverRepeatsAndNeverPicksNine() {
    QFETCH(int, current);
    // Built without a draw function, so the generator of the class itself is used.
    TBackgroundMusic music(std::make_unique<FakeDevice>());
    music.SetMusic(true); // piece 1
    // Each next moves one piece on from 1 until piece current is reached.
    for (int i = 1; i < current; ++i)
        music.btn_nextClick();
    QCOMPARE(music.piece(), current);
    std::set<int> seen;
    // Each pick becomes the current piece, so every one of the 400 draws must avoid the piece
    // picked just before it. The picks must also stay within 1..8, never reaching piece 9.
    for (int i = 0; i < 400; ++i) {
        const int before = music.piece();
        const int n = music.PickRandomTrack();
        QVERIFY2(n >= 1 && n <= 8 && n != before, qPrintable(QString::number(n)));
        QCOMPARE(music.piece(), n);
        seen.insert(n);
    }
    QCOMPARE(int(seen.size()), 8); // every one of 1..8 does come
}

// Every piece is in the program and reaches the player whole.
void TestBackgroundMusic::nextAndPreviousStepThroughAllPieces() {
    // Two full rounds of next, so the wrap from piece 9 back to 1 is exercised as well. Each poll
    // must show piece n playing and hand the fake that piece's exact bytes, which begin with the
    // standard MIDI file header.
    auto device = std::make_unique<FakeDevice>();
    FakeDevice& fake = *device;
    TBackgroundMusic music(std::move(device));
    music.SetMusic(true);
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= TBackgroundMusic::kPieceCount; ++n) {
            music.CheckMusic();
            QCOMPARE(music.text(), playing(n));
            QVERIFY(fake.piece.startsWith("MThd"));
            QCOMPARE(fake.piece, TBackgroundMusic::pieceData(n));
            music.btn_nextClick();
        }
    }
    // 2 × kPieceCount nexts starting from piece 1 end on piece 1 again.
    QCOMPARE(music.piece(), 1);
    for (int n : {9, 8, 7}) {
        music.btn_prevClick();
        QCOMPARE(music.piece(), n);
    }
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBackgroundMusic)
#include "tst_backgroundmusic.moc"
