// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

#include <optional>

using namespace tavo;

namespace {
// Cards by the lower pile the deal laid them on (transferred cards keep that pile in `Tag`).
std::array<QList<int>, kPileCount + 1> dealtPiles(const GameEngine& g,
                                                  const QList<int>& only = {}) {
    // Indexed by pile number, so entry 0 stays empty.
    std::array<QList<int>, kPileCount + 1> piles;
    // Card numbers run from 1 to cards::kCount; a card whose Tag lies outside 1..kPileCount is
    // skipped, and an empty only keeps every other card.
    for (int n = 1; n <= cards::kCount; ++n) {
        const int s = g.card(n).Tag;
        if ((only.isEmpty() || only.contains(n)) && s >= 1 && s <= kPileCount)
            piles[std::size_t(s)].append(n);
    }
    return piles;
}

// A deck that draws fairly until the test makes every draw give one number.
class BreakableRandom : public RandomSource {
public:
    // No clock seeding, so the fair draws always come from the seed-1 generator and repeat from
    // run to run.
    void seedFromClock() override {}
    // A set fixed value is returned for every draw whatever the bound, even one outside
    // 0..bound-1, which is how the rows with 53, -1 and 60 arise.
    int bounded(int bound) override { return fixed ? *fixed : gen_.bounded(bound); }
    std::optional<int> fixed;

private:
    Xoshiro256 gen_{1};
};

// A positive total right after a deal means the deal itself sent cards up.
int cardsOnTargets(const GameEngine& g) {
    int total = 0;
    for (int t = 1; t <= kTargetCount; ++t)
        total += g.targetCount(t);
    return total;
}
} // namespace

class TestDeal : public QObject {
    Q_OBJECT
private slots:
    void dealShape_data();
    void dealShape();
    void goldenDeal_data();
    void goldenDeal();
    void reshuffleOfFortyCards();
    void reshuffleKeepsMovesPointsAndUndo();
    void reshufflesLeftByLevel_data();
    void reshufflesLeftByLevel();
    void lastReshuffleSwitchesToStop();
    void firstGameScoresNoTransfers();
    void laterGameScoresDealTransfers();
    void resetClearsTheGame();
    void brokenRandomSourceIsRefused_data();
    void brokenRandomSourceIsRefused();
};

void TestDeal::dealShape_data() {
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {1ULL, 2ULL, 99ULL, 123456789ULL})
        QTest::addRow("seed %llu", seed) << seed;
}

void TestDeal::dealShape() {
    QFETCH(quint64, seed);
    // With deal = false the fixture does not deal, so firstGame below makes the first deal.
    Game game({.seed = seed, .deal = false});
    QVERIFY(game.g.firstGame());
    const auto piles = dealtPiles(game.g);
    // Each card keeps the lower pile it was dealt to, transferred or not: 17 piles of three plus
    // one card on pile 18 account for 52.
    for (int s = 1; s <= 17; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 3);
    QCOMPARE(piles[18].size(), 1);
    QVERIFY2(game.g.checkInvariants().isEmpty(), qPrintable(game.g.checkInvariants().join(u'\n')));
    QCOMPARE(game.g.moves(), 0);
    QCOMPARE(game.g.undoCount(), 0);
    QVERIFY(game.g.playing());
    QVERIFY(game.g.startupDone());
    QVERIFY(game.g.clockRunning());
    // The first deal shows no busy cursor and makes no pauses.
    QVERIFY(!game.rec.cursors.contains(ScreenCursor::Busy));
    QCOMPARE(game.rec.delays, 0);
    // Card names of the deal never reach the bird: forwarding is paused and restored.
    QVERIFY(!game.rec.forwarding.isEmpty());
    QCOMPARE(game.rec.forwarding.last(), true);
}

// One seed gives one deal everywhere; these pin it, after the Aces and what
// follows them have gone up.
void TestDeal::goldenDeal_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("board");
    // clang-format off
    QTest::addRow("seed 3")
        << quint64(3)
        << QStringLiteral(
            "[  --] [  --] [  A♠] [  2♣] \n"
            " 1: 8♠ 3♠ B♠     |  2: 4♦ 2♥        |  3: 2♦ B♥ 5♣     |  4: 5♦ 10♠ 3♥    |  5: 8♣ K♠ 4♥     |  6: 8♥ 8♦ D♥     \n"
            " 7: A♥ 5♠ 7♦     |  8: 9♠ B♦ 6♦     |  9: D♣ D♦ B♣     | 10: A♦ 5♥        | 11: K♣ 3♦        | 12: 6♥ 2♠ 10♦    \n"
            "13: 7♥ D♠ 9♦     | 14: 6♣ K♥ 4♠     | 15: 4♣ 3♣ 9♣     | 16: 10♣ 10♥ 9♥   | 17: 6♠ K♦ 7♠     | 18: 7♣           \n"
            "Punkte:      0 | Züge:         0 | Du darfst noch 3 mal mischen\n");
    QTest::addRow("seed 77")
        << quint64(77)
        << QStringLiteral(
            "[  A♦] [  --] [  --] [  3♣] \n"
            " 1: 5♠ D♠ 10♣    |  2: B♠ B♥ 4♠     |  3: 9♠ K♥ 9♦     |  4: A♥ 7♥        |  5: 8♦ D♦        |  6: 10♥ 7♦ 9♥    \n"
            " 7: 2♥ 6♥ 4♦     |  8: B♦ 3♠ 2♠     |  9: 9♣ D♥ 5♣     | 10: K♦ 2♦ 3♦     | 11: 4♣ 8♠ 5♦     | 12: A♠ D♣ 4♥     \n"
            "13: B♣ 7♠        | 14: 6♠ 10♦       | 15: 7♣ K♠ 10♠    | 16: 5♥ 3♥ 6♦     | 17: 8♣ K♣ 8♥     | 18: 6♣           \n"
            "Punkte:      0 | Züge:         0 | Du darfst noch 3 mal mischen\n");
    // clang-format on
}

void TestDeal::goldenDeal() {
    QFETCH(quint64, seed);
    Game game({.seed = seed});
    // Compares the whole text board: the four target tops, the 18 lower piles, then points, moves
    // and reshuffles left.
    QTEST(game.g.boardText(), "board");
}

void TestDeal::reshuffleOfFortyCards() {
    Game game({.seed = 5});
    Layout l;
    // Each target holds Ass to Drei, so the 40 cards of ranks 4 to 13 remain below.
    l.targets = {0, 3, 3, 3, 3};
    QList<int> lower;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 4; rank <= 13; ++rank)
            lower << suit * 13 + rank;
    for (int i = 0; i < lower.size(); ++i)
        l.piles[1 + i / 3].push_back(lower[i]);
    lay(game.g, l, false);
    // The reshuffle redeals the lower cards; dealtPiles below is limited to those 40 so the target
    // cards are not counted.
    QVERIFY(game.g.bild_goClick());
    const auto piles = dealtPiles(game.g, lower);
    // The redeal keeps the shape, 13 × 3 + 1 = 40, and leaves piles 15 to 18 empty.
    for (int s = 1; s <= 13; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 3);
    QCOMPARE(piles[14].size(), 1);
    for (int s = 15; s <= 18; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 0);
    // Pinned for seed 5: the draw, then what went up after it.
    // clang-format off
    QCOMPARE(game.g.boardText(),
             QStringLiteral(
                "[  3♦] [  3♥] [  5♠] [  3♣] \n"
                " 1: 5♥ 10♦ K♦    |  2: D♥ 4♦ B♦     |  3: B♠ 8♠ 7♦     |  4: D♠ 6♥ D♦     |  5: K♣ 4♥ B♣     |  6: 7♠ 6♣ 10♠    \n"
                " 7: 4♣ B♥        |  8: 7♥ 9♣ D♣     |  9: 9♦ 5♣ K♠     | 10: 6♠ 10♣ 8♥    | 11: 6♦ 8♦ 8♣     | 12: 9♥ 10♥ K♥    \n"
                "13: 5♦ 9♠ 7♣     | 14:              | 15:              | 16:              | 17:              | 18:              \n"
                "Punkte:      60 | Züge:         0 | Du darfst noch 2 mal mischen\n"));
    // clang-format on
    QVERIFY(game.g.checkInvariants().isEmpty());
    // Every redealt card counts as moved: it earns the lower transfer rate later.
    for (int n : lower)
        QVERIFY(game.g.card(n).FMoved);
    QCOMPARE(game.g.reshufflesUsed(), 1);
    // The bird hint is switched off for the reshuffle and back on after it.
    QCOMPARE(game.rec.birdShowHint, (QList<bool>{false, true}));
    QCOMPARE(game.g.screenCursor(), ScreenCursor::Normal);
    QVERIFY(game.g.cardHandlersAttached());
}

void TestDeal::reshuffleKeepsMovesPointsAndUndo() {
    Game game({.seed = 11});
    // step() makes one player move, so there are moves and undo entries to keep.
    QVERIFY(game.player.step());
    const int moves = game.g.moves();
    const int undo = game.g.undoCount();
    const int points = game.g.points();
    QVERIFY(moves >= 1);
    game.g.bild_goClick();
    QCOMPARE(game.g.moves(), moves);
    QCOMPARE(game.g.undoCount(), undo);
    // Transfers after the reshuffle may add points, never take any.
    QVERIFY(game.g.points() >= points);
}

void TestDeal::reshufflesLeftByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addRow("level 1") << 1 << "Du darfst noch\r\n3 mal mischen";
    QTest::addRow("level 2") << 2 << "Du darfst noch\r\n2 mal mischen";
    QTest::addRow("level 3") << 3 << "Du darfst noch\r\n1 mal mischen";
}

void TestDeal::reshufflesLeftByLevel() {
    QFETCH(int, level);
    // Find a seed whose deal leaves a move, so the label shows the count.
    for (quint64 seed = 1; seed < 50; ++seed) {
        Game game({.seed = seed, .deal = false});
        // The level is set before firstGame, so the deal counts the reshuffles of that level: 3, 2
        // or 1 for levels 1 to 3.
        game.g.btn_stufeClick(level);
        game.g.firstGame();
        // A non-zero Tag means the label asks for a reshuffle or reports a loss instead of showing
        // the count.
        if (game.g.label(LabelId::Mischen).Tag != 0)
            continue;
        QTEST(game.g.label(LabelId::Mischen).caption, "caption");
        QVERIFY(game.g.control(ControlId::BildGo).visible);
        QVERIFY(!game.g.control(ControlId::BildStop).visible);
        return;
    }
    QFAIL("no deal with a move found");
}

void TestDeal::lastReshuffleSwitchesToStop() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Game game({.seed = seed});
        // Three reshuffles succeed here, all that this game's level allows.
        for (int i = 0; i < 3; ++i)
            QVERIFY(game.g.bild_goClick());
        // Seeds are skipped when the game has ended, asks for a reshuffle, or suggests nothing or
        // a King to an empty field.
        if (game.g.lost() || game.g.label(LabelId::Mischen).Tag != 0 || game.g.tipp()[0] == 0 ||
            game.g.tipp()[1] == 0)
            continue; // want a game that goes on with an ordinary suggestion
        QVERIFY(!game.g.control(ControlId::BildGo).visible);
        QVERIFY(game.g.control(ControlId::BildStop).visible);
        QCOMPARE(game.g.control(ControlId::BildStop).Hint,
                 QStringLiteral("Du kannst nicht mehr mischen!"));
        QCOMPARE(game.g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst jetzt\r\nnicht mehr mischen"));
        QVERIFY(!game.g.bild_goClick()); // the picture is gone: no fourth reshuffle
        QCOMPARE(game.g.reshufflesUsed(), 3);

        // One player move gives undo something to take back; seeds where the count is not exactly
        // 1 or the game ended are skipped.
        game.player.step();
        if (game.g.moves() != 1 || game.g.won() || game.g.lost())
            continue;
        QVERIFY(game.g.btn_unddoClick());
        QCOMPARE(game.g.moves(), 0);
        QCOMPARE(game.g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst jetzt\r\nnicht mehr mischen"));
        QCOMPARE(game.g.reshufflesUsed(), 3); // undo gives no reshuffle back
        return;
    }
    QFAIL("no suitable seed");
}

void TestDeal::firstGameScoresNoTransfers() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Game game({.seed = seed});
        // Only a first deal that sent cards up tests anything: those transfers must score 0.
        if (cardsOnTargets(game.g) == 0)
            continue;
        QCOMPARE(game.g.points(), 0);
        // Not animated either: no card slides up to a target pile.
        for (const QPoint& to : game.rec.moveTargets)
            QVERIFY(to.y() >= board::kLowerAreaTop);
        return;
    }
    QFAIL("no first deal with a transfer");
}

void TestDeal::laterGameScoresDealTransfers() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Game game({.seed = seed});
        // On level 2 a new game after the first one scores the deal's own transfers.
        game.g.btn_stufeClick(2);
        QVERIFY(game.g.newGame());
        const int transferred = cardsOnTargets(game.g);
        if (transferred == 0)
            continue;
        QCOMPARE(game.g.points(), transferred * 3 * 25); // level 2, never moved: 75 each
        QCOMPARE(game.g.moves(), 0);
        // E.g. two transfers give 150 points and the caption "Punkte:      150".
        QCOMPARE(game.g.label(LabelId::Punkte).caption,
                 QStringLiteral("Punkte:      ") + QString::number(transferred * 75));
        return;
    }
    QFAIL("no later deal with a transfer");
}

void TestDeal::resetClearsTheGame() {
    Game game({.seed = 8});
    // Three moves and a reshuffle leave moves, undo entries and a used reshuffle for newGame to
    // clear.
    for (int i = 0; i < 3; ++i)
        game.player.step();
    game.g.bild_goClick();
    QVERIFY(game.g.newGame());
    QCOMPARE(game.g.moves(), 0);
    QCOMPARE(game.g.undoCount(), 0);
    QCOMPARE(game.g.reshufflesUsed(), 0);
    QVERIFY(!game.g.control(ControlId::BtnUnddo).visible);
    // Either the reshuffle picture is back or the fresh deal leaves no move and the label says so.
    QVERIFY(game.g.control(ControlId::BildGo).visible || game.g.label(LabelId::Mischen).Tag != 0);
    QCOMPARE(game.g.label(LabelId::Bonus).caption, QStringLiteral("Zeitbonus:  0"));
    QCOMPARE(game.g.label(LabelId::Zug).caption, QStringLiteral("Züge:         0"));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestDeal::brokenRandomSourceIsRefused_data() {
    QTest::addColumn<bool>("reshuffle");
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("message");
    const QString neverDone = QStringLiteral("Die Karten lassen sich nicht mischen.");
    // Always 0 or always 17 never completes the deck and gives the general message; 53, -1 and 60
    // are refused as invalid draws and named in the message.
    QTest::addRow("deal, always 0") << false << 0 << neverDone;
    QTest::addRow("deal, always the same card") << false << 17 << neverDone;
    QTest::addRow("deal, 53") << false << 53 << "Zufallszahl \"53\" ist ungültig.";
    QTest::addRow("deal, -1") << false << -1 << "Zufallszahl \"-1\" ist ungültig.";
    QTest::addRow("reshuffle, always the same card") << true << 17 << neverDone;
    QTest::addRow("reshuffle, 60") << true << 60 << "Zufallszahl \"60\" ist ungültig.";
}

// A random source that cannot complete the deck is refused before a card
// moves; mended, the same command deals.
void TestDeal::brokenRandomSourceIsRefused() {
    QFETCH(bool, reshuffle);
    QFETCH(int, draw);
    // The engine takes ownership through the unique_ptr; moving it leaves the object where it is,
    // so the reference still reaches it and fixed can be set later.
    auto source = std::make_unique<BreakableRandom>();
    BreakableRandom& deck = *source;
    Game game({.random = std::move(source)});
    // Board text and card places are saved so the refused command can be shown to change nothing.
    const QString board = game.g.boardText();
    const BoardImage places = boardImage(game.g);
    // The same lambda runs the broken attempt and, after mending, the good one.
    auto command = [&] { return reshuffle ? game.g.bild_goClick() : game.g.newGame(); };

    deck.fixed = draw;
    // The command must throw EPlayingCard; returning normally fails the test.
    try {
        command();
        QFAIL("the broken source was not refused");
    } catch (const EPlayingCard& e) {
        QTEST(e.message(), "message");
    }
    QCOMPARE(game.g.boardText(), board);
    QVERIFY(boardImage(game.g) == places);
    QCOMPARE(game.g.reshufflesUsed(), 0);
    QVERIFY(!game.g.busy());
    QVERIFY(game.g.cardHandlersAttached());
    QVERIFY(game.g.checkInvariants().isEmpty());

    // Back to fair draws: the same command now succeeds, and only the reshuffle counts as used.
    deck.fixed.reset();
    QVERIFY(command());
    QCOMPARE(game.g.reshufflesUsed(), reshuffle ? 1 : 0);
    QVERIFY(game.g.checkInvariants().isEmpty());
}

QTEST_APPLESS_MAIN(TestDeal)
#include "tst_deal.moc"
