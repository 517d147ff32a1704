// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

using namespace tavo;

namespace {
// Moves the suggested card, once; false when the suggestion is not an ordinary move.
bool moveSuggestion(GameEngine& g) {
    // tipp gives the suggested pair, the card to move and the card to put it on; an invalid end or
    // a stopped game means there is no move to make.
    const auto [from, onto] = g.tipp();
    if (!cards::isValid(from) || !cards::isValid(onto) || !g.playing())
        return false;
    const int before = g.moves();
    // The Tag of the card to land on gives the pile number that dragToPile expects.
    AutoPlayer(g).dragToPile(from, g.card(onto).Tag);
    // Counts only when exactly one move was added and the game still runs, so the caller can go on
    // moving and undoing.
    return g.moves() == before + 1 && !g.won() && !g.lost();
}
} // namespace

// Undo is driven through the engine's button handlers; moves come from the suggestion or from
// fixed layouts, and results are compared with board images taken beforehand.
class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void undoesBackToTheDeal_data();
    void undoesBackToTheDeal();
    void undoTakesBackTransfers();
    void undoOfKingMoveRestoresPoints();
    void undoAfterReshuffle();
    void newGameStartsANewUndoList();
    void undoOutOfAReshuffleRequest();
    void brokenSnapshotIsRefused_data();
    void brokenSnapshotIsRefused();
};

void TestUndo::undoesBackToTheDeal_data() {
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {4ULL, 5ULL, 7ULL, 12ULL})
        QTest::addRow("seed %llu", seed) << seed;
}

// Three suggested moves make three undo entries; undoing each keeps the invariants, and after the
// third the board, points and move count match the deal and the undo button is hidden.
void TestUndo::undoesBackToTheDeal() {
    QFETCH(quint64, seed);
    Game game({.seed = seed});
    const BoardImage deal = boardImage(game.g);
    const int dealPoints = game.g.points();
    int k = 0;
    // k stops short of 3 when a seed runs out of ordinary moves, which the QVERIFY2 below then
    // reports.
    while (k < 3 && moveSuggestion(game.g))
        ++k;
    QVERIFY2(k == 3, "the seed should allow three moves");
    QCOMPARE(game.g.undoCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(game.g.control(ControlId::BtnUnddo).visible);
        QVERIFY(game.g.btn_unddoClick());
        QVERIFY(game.g.checkInvariants().isEmpty());
    }
    QVERIFY(boardImage(game.g) == deal);
    QCOMPARE(game.g.points(), dealPoints);
    QCOMPARE(game.g.moves(), 0);
    QVERIFY(!game.g.control(ControlId::BtnUnddo).visible);
    QVERIFY(game.g.btn_unddoClick()); // a fourth press does nothing
    QVERIFY(boardImage(game.g) == deal);
    QCOMPARE(game.g.moves(), 0);
}

// A move that freed an Ace (and what followed it): undo puts it all back.
void TestUndo::undoTakesBackTransfers() {
    // The fixture layout has the Karo Ass under the Kreuz Dame on pile 1; moving the Dame onto
    // pile 2 frees the Ass, and the Zwei and Drei follow it up, for 10 + 3 × 50 = 160 points.
    Game game;
    lay(game.g, karoAssUnderKreuzDame());
    const BoardImage before = boardImage(game.g);
    game.player.dragToPile(kreuz(12), 2);
    // Karo Ass, Zwei and Drei went up; 10 for the move and 50 for each of them.
    // clang-format off
    QCOMPARE(game.g.boardText(),
             QStringLiteral(
                "[  3♦] [  K♥] [  K♠] [ 10♣] \n"
                " 1:              |  2: B♣ K♣ D♣     |  3: K♦           |  4: D♦           |  5: 4♦ 5♦ 6♦ 7♦ 8♦ 9♦ 10♦ B♦ |  6:              \n"
                " 7:              |  8:              |  9:              | 10:              | 11:              | 12:              \n"
                "13:              | 14:              | 15:              | 16:              | 17:              | 18:              \n"
                "Punkte:      160 | Züge:         1 | Du darfst noch 3 mal mischen\n"));
    // clang-format on
    QVERIFY(game.g.btn_unddoClick());
    // One undo takes back the move together with every transfer it caused: target pile 1 is empty
    // again and the Ass lies at position 1 of pile 1.
    QVERIFY(boardImage(game.g) == before);
    QCOMPARE(game.g.targetCount(1), 0);
    QCOMPARE(game.g.pileCard(1, 1), karo(1));
    QCOMPARE(game.g.points(), 0);
    QCOMPARE(game.g.label(LabelId::Punkte).caption, QStringLiteral("Punkte:      0"));
    QCOMPARE(game.g.label(LabelId::Zug).caption, QStringLiteral("Züge:         0"));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

// The King move earns nothing; undo must restore the points held just before
// it, not those before the last change of the points.
void TestUndo::undoOfKingMoveRestoresPoints() {
    // Pile 11 holds the Karo Dame alone and pile 10 ends in the Karo König; the Kreuz König on
    // pile 1 has two cards under it when it goes alone to the empty pile 5.
    Game game;
    Layout l;
    l.targets = {0, 10, 13, 13, 10};
    l.piles[1] = {kreuz(11), kreuz(12), kreuz(13)};
    l.piles[10] = {karo(11), karo(13)};
    l.piles[11] = {karo(12)};
    lay(game.g, l);
    game.player.dragToPile(karo(12), 10);
    QCOMPARE(game.g.points(), 10);
    game.player.dragToPile(kreuz(13), 5);
    QCOMPARE(game.g.pileCount(5), 1);
    QCOMPARE(game.g.points(), 10);
    QVERIFY(game.g.btn_unddoClick());
    // The first undo keeps the 10 earned by the Dame move; only the second undo, of that Dame
    // move, returns to 0.
    QCOMPARE(game.g.points(), 10);
    QCOMPARE(game.g.pileCount(5), 0);
    QCOMPARE(game.g.pileCount(1), 3);
    QVERIFY(game.g.btn_unddoClick());
    QCOMPARE(game.g.points(), 0);
}

// Searches seeds 1..199 for a deal with two ordinary moves after which bild_goClick leaves the
// game running; one undo then returns board, points and move count to before the second move,
// while the reshuffle stays spent: 1 used and the label offering 2 more.
void TestUndo::undoAfterReshuffle() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Game game({.seed = seed});
        if (!moveSuggestion(game.g))
            continue;
        const BoardImage beforeSecond = boardImage(game.g);
        const int pointsBeforeSecond = game.g.points();
        if (!moveSuggestion(game.g))
            continue;
        game.g.bild_goClick();
        if (game.g.won() || game.g.lost() || !game.g.playing())
            continue;
        QVERIFY(game.g.btn_unddoClick());
        if (game.g.label(LabelId::Mischen).Tag != 0)
            continue; // the restored board happens to have no move: try another seed
        QVERIFY(boardImage(game.g) == beforeSecond);
        QCOMPARE(game.g.points(), pointsBeforeSecond);
        QCOMPARE(game.g.moves(), 1);
        QCOMPARE(game.g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst noch\r\n2 mal mischen"));
        QCOMPARE(game.g.reshufflesUsed(), 1);
        QVERIFY(game.g.checkInvariants().isEmpty());
        return;
    }
    QFAIL("no suitable seed");
}

// newGame must empty the undo list: the button hides, the count is 0, and an undo after a move on
// the new deal goes back to that deal, not into the old game.
void TestUndo::newGameStartsANewUndoList() {
    for (quint64 seed = 1; seed < 100; ++seed) {
        Game game({.seed = seed});
        if (!moveSuggestion(game.g))
            continue;
        QVERIFY(game.g.control(ControlId::BtnUnddo).visible);
        QVERIFY(game.g.newGame());
        QVERIFY(!game.g.control(ControlId::BtnUnddo).visible);
        QCOMPARE(game.g.undoCount(), 0);
        const BoardImage deal = boardImage(game.g);
        if (!moveSuggestion(game.g))
            continue;
        QVERIFY(game.g.btn_unddoClick());
        QVERIFY(boardImage(game.g) == deal);
        return;
    }
    QFAIL("no suitable seed");
}

// The last move left no move and the game asks to reshuffle; undo brings back
// a board with a move: the label must lose its maroon and its request, as after
// a new deal.
void TestUndo::undoOutOfAReshuffleRequest() {
    // After the drag leaves no move, Tag 1 and maroon mark the reshuffle request and the label
    // blinks; one blinker tick hides it, so the undo must also show it again.
    Game game({.level = 2});
    lay(game.g, lastMoveBeforeAReshuffle());
    game.player.dragToPile(kreuz(12), 1);
    QCOMPARE(game.g.moves(), 1);
    QCOMPARE(game.g.label(LabelId::Mischen).Tag, 1);
    QCOMPARE(game.g.label(LabelId::Mischen).color, LabelColor::Maroon);
    QVERIFY(game.g.blinking());
    game.g.t_blinkerTimer(); // the label blinks out of sight
    QVERIFY(!game.g.label(LabelId::Mischen).visible);

    QVERIFY(game.g.btn_unddoClick());

    QCOMPARE(game.g.moves(), 0);
    // The first card of the suggestion is the Kreuz Dame again, so the restored board has a move.
    QCOMPARE(game.g.tipp()[0], kreuz(12));
    const LabelState& label = game.g.label(LabelId::Mischen);
    QCOMPARE(label.Tag, 0);
    QCOMPARE(label.color, LabelColor::Normal);
    QVERIFY(label.visible);
    QVERIFY(!game.g.blinking());
    // Besides the engine's blinking(), the fixture's rec.blinker must be off too.
    QVERIFY(!game.rec.blinker);
    QCOMPARE(label.caption, QStringLiteral("Du darfst noch\r\n2 mal mischen"));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

// Each row names one damage done to the snapshot in the test body; only "none" leaves it valid.
void TestUndo::brokenSnapshotIsRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("valid");
    QTest::addRow("as taken") << "none" << true;
    // Position 0 of a target pile is its fixed marker.
    QTest::addRow("target record at position 0") << "target position 0" << false;
    // 14 is one past the 13 ranks a target pile holds.
    QTest::addRow("target record beyond the King") << "target position 14" << false;
    QTest::addRow("on another suit's target pile") << "other target" << false;
    QTest::addRow("target pile with a gap") << "target gap" << false;
    QTest::addRow("lower pile 0") << "pile 0" << false;
    // The lower piles are numbered 1..18, so 0 and 19 must be refused.
    QTest::addRow("lower pile 19") << "pile 19" << false;
    QTest::addRow("position 0 of a lower pile") << "pile position 0" << false;
    QTest::addRow("position 53 of a lower pile") << "pile position 53" << false;
    QTest::addRow("lower pile with a gap") << "pile gap" << false;
    QTest::addRow("two cards in one place") << "same place" << false;
    QTest::addRow("another card's face") << "other face" << false;
    QTest::addRow("a card in no place") << "no place" << false;
}

// Takes a snapshot of a valid layout, damages one record per row, indexed by card number, and asks
// the static isValidSnapshot, which judges the snapshot by itself.
void TestUndo::brokenSnapshotIsRefused() {
    QFETCH(QString, fault);
    Game game;
    lay(game.g, karoAssUnderKreuzDame()); // Herz and Pik up, Kreuz up to the Zehn
    TTempCard snapshot = game.g.snapshot();
    TCardRecord& pikAss = snapshot[std::size_t(pik(1))];
    TCardRecord& kreuzZehn = snapshot[std::size_t(kreuz(10))];
    TCardRecord& karoAss = snapshot[std::size_t(karo(1))]; // bottom of pile 1, two cards
    // No branch matches "none", which leaves the snapshot as taken.
    if (fault == QLatin1String("target position 0"))
        pikAss.stapelposi = 0;
    else if (fault == QLatin1String("target position 14"))
        pikAss.stapelposi = 14;
    else if (fault == QLatin1String("other target"))
        pikAss.stapel = 1;
    else if (fault == QLatin1String("target gap")) {
        // The Kreuz Neun back on top of pile 1, the Zehn still up on its target pile.
        TCardRecord& kreuzNeun = snapshot[std::size_t(kreuz(9))];
        // At position 3, just above the two cards of the Karo Ass's pile, the Neun lies down while
        // the Zehn stays up, so the Kreuz target pile holds the Zehn without the Neun.
        kreuzNeun.position = TPosition::posUnten;
        kreuzNeun.stapel = karoAss.stapel;
        kreuzNeun.stapelposi = 3;
    } else if (fault == QLatin1String("pile 0"))
        karoAss.stapel = 0;
    else if (fault == QLatin1String("pile 19"))
        karoAss.stapel = 19;
    else if (fault == QLatin1String("pile position 0"))
        karoAss.stapelposi = 0;
    else if (fault == QLatin1String("pile position 53"))
        karoAss.stapelposi = 53;
    else if (fault == QLatin1String("pile gap"))
        karoAss.stapelposi = 3;
    else if (fault == QLatin1String("same place"))
        kreuzZehn = {karoAss.left,     karoAss.top,        10, kreuz(10), karoAss.stapel,
                     karoAss.position, karoAss.stapelposi, 0};
    else if (fault == QLatin1String("other face"))
        karoAss.index = karo(2);
    else if (fault == QLatin1String("no place"))
        karoAss.position = TPosition::posNone;
    QTEST(GameEngine::isValidSnapshot(snapshot), "valid");
}

QTEST_APPLESS_MAIN(TestUndo)
#include "tst_undo.moc"
