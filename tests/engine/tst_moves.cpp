// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

using namespace tavo;

namespace {
// Kreuz König on pile 1 over kingPileSize - 1 cards, a Karo Dame that can go onto
// the Karo König, everything else on the target piles.
Layout kingLayout(int kingPileSize) {
    Layout l;
    // Counts of the target piles after a leading 0: 10 + 13 + 13 + 10 = 46 cards up there, plus
    // the six cards laid below, gives all 52.
    l.targets = {0, 10, 13, 13, 10};
    // Any size other than 1 gives the three-card pile. For size 1 the Bube and Dame move to pile
    // 2, so that the deal still holds every card.
    if (kingPileSize == 1) {
        l.piles[1] = {kreuz(13)};
        l.piles[2] = {kreuz(11), kreuz(12)};
    } else {
        l.piles[1] = {kreuz(11), kreuz(12), kreuz(13)};
    }
    // The Karo König lies on top of pile 10, and the Dame is alone on pile 11, so the Dame can go
    // onto its King.
    l.piles[10] = {karo(11), karo(13)};
    l.piles[11] = {karo(12)};
    return l;
}
} // namespace

class TestMoves : public QObject {
    Q_OBJECT
private slots:
    void kingRules_data();
    void kingRules();
    void dropTolerance_data();
    void dropTolerance();
    void lowerNumberedEmptyPileTakesTheKing();
    void queenOntoKing_data();
    void queenOntoKing();
    void transferPoints_data();
    void transferPoints();
    void refusedDropsCostFivePoints();
    void autoPlace_data();
    void autoPlace();
    void fullTargetPileTakesNoOtherSuit();
};

// Each row names a level, the pile under the dragged King and the expected result: only level 1
// lays a King that has cards beneath it; a lone King is never taken; levels 2 and 3 refuse the
// drop and cost 5 points.
void TestMoves::kingRules_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("kingPileSize");
    QTest::addColumn<bool>("laid");
    QTest::addColumn<int>("pointsDelta");
    QTest::addRow("level 1, King over cards") << 1 << 3 << true << 0;
    QTest::addRow("level 1, lone King cannot be taken") << 1 << 1 << false << 0;
    QTest::addRow("level 2, King over cards") << 2 << 3 << false << -5;
    QTest::addRow("level 2, lone King") << 2 << 1 << false << -5;
    QTest::addRow("level 3, King over cards") << 3 << 3 << false << -5;
}

void TestMoves::kingRules() {
    QFETCH(int, level);
    QFETCH(int, kingPileSize);
    QFETCH(bool, laid);
    QFETCH(int, pointsDelta);
    Game game({.level = level});
    lay(game.g, kingLayout(kingPileSize));
    QVERIFY(game.g.playing());
    const int points = game.g.points();
    // Pile 5 is empty in both layouts.
    game.player.dragToPile(kreuz(13), 5);
    QCOMPARE(game.g.pileCount(5), laid ? 1 : 0);
    // For example, size 3 with the King laid leaves 2 cards on pile 1; a refusal leaves all 3.
    QCOMPARE(game.g.pileCount(1), laid ? kingPileSize - 1 : kingPileSize);
    QCOMPARE(game.g.points() - points, pointsDelta);
    // Only an accepted drop counts as a move; refused drops change the points but not the move
    // count.
    QCOMPARE(game.g.moves(), laid ? 1 : 0);
    QVERIFY2(game.g.checkInvariants().isEmpty(), qPrintable(game.g.checkInvariants().join(u'\n')));
}

// The accepted region runs from dx 0 to 86 and from dy -55 to 110 around the slot's corner; each
// pair of rows checks one side, with the last accepted and the first refused value.
void TestMoves::dropTolerance_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("laid");
    // Relative to the top-left corner of slot 8 (145, 260), whose top card is the successor.
    QTest::addRow("on the spot") << 7 << 8 << true;
    QTest::addRow("55 above") << 0 << -55 << true;
    QTest::addRow("56 above") << 0 << -56 << false;
    QTest::addRow("right edge") << 86 << 0 << true;
    QTest::addRow("one past the right edge") << 87 << 0 << false;
    QTest::addRow("one left of the slot") << -1 << 0 << false;
    QTest::addRow("bottom edge") << 0 << 110 << true;
    QTest::addRow("below the slot") << 0 << 111 << false;
}

void TestMoves::dropTolerance() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, laid);
    Game game;
    Layout l;
    // Target 2 holds 7 cards, and the other six Herz cards are on piles 1 and 8, so Herz 10 tops
    // pile 8 and Herz 9 tops pile 1.
    l.targets = {0, 13, 7, 13, 13};
    l.piles[1] = {herz(8), herz(12), herz(9)};
    l.piles[8] = {herz(11), herz(13), herz(10)};
    lay(game.g, l);
    const QRect slot = board::slotRect(8);
    game.player.dragTo(herz(9), slot.topLeft() + QPoint(dx, dy));
    QCOMPARE(game.g.pileCount(8), laid ? 4 : 3);
    // Points start at 0, so one laid card shows +10 and one refusal shows -5.
    QCOMPARE(game.g.points(), laid ? 10 : -5);
    if (!laid)
        QCOMPARE(QPoint(game.g.card(herz(9)).left, game.g.card(herz(9)).top), pileSpot(1));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestMoves::lowerNumberedEmptyPileTakesTheKing() {
    Game game;
    Layout l = kingLayout(3);
    l.piles[4] = {karo(12)}; // piles 3 and 9 stay empty; 4 holds the Dame instead of 11
    // Without this the Dame would be on both piles 4 and 11.
    l.piles.erase(11);
    lay(game.g, l);
    // Between the rows the tolerances of slot 3 and slot 9 overlap.
    const QRect slot3 = board::slotRect(3);
    // 7 right of and 80 below slot 3's corner lies inside the tolerance of both slot 3 and slot 9,
    // as the two checks below confirm.
    const QPoint corner(slot3.left() + 7, slot3.top() + 80);
    QVERIFY(GameEngine::CardOverSlot(corner.x(), corner.y(), 3));
    QVERIFY(GameEngine::CardOverSlot(corner.x(), corner.y(), 9));
    game.player.dragTo(kreuz(13), corner);
    QCOMPARE(game.g.pileCount(3), 1);
    QCOMPARE(game.g.pileCount(9), 0);
    // Tag holds the number of the pile a card lies on.
    QCOMPARE(game.g.card(kreuz(13)).Tag, 3);
}

// Only a King of the same suit takes the Dame; an empty pile and the Kreuz König on pile 1 refuse
// it.
void TestMoves::queenOntoKing_data() {
    QTest::addColumn<int>("pile");
    QTest::addColumn<bool>("laid");
    QTest::addRow("onto its King") << 10 << true;
    QTest::addRow("onto an empty pile") << 7 << false;
    QTest::addRow("onto the Kreuz König") << 1 << false;
}

void TestMoves::queenOntoKing() {
    QFETCH(int, pile);
    QFETCH(bool, laid);
    Game game({.level = 2});
    lay(game.g, kingLayout(3));
    game.player.dragToPile(karo(12), pile);
    // 11 is the Dame's own pile, so a refusal leaves the card where it was dealt.
    QCOMPARE(game.g.card(karo(12)).Tag, laid ? 10 : 11);
    QCOMPARE(game.g.moves(), laid ? 1 : 0);
    // Each accepted move adds one undo entry, and the undo control appears only once there is one.
    QCOMPARE(game.g.undoCount(), game.g.moves());
    QCOMPARE(game.g.control(ControlId::BtnUnddo).visible, laid);
    QVERIFY(game.g.checkInvariants().isEmpty());
    if (laid) {
        QVERIFY(game.g.card(karo(12)).FMoved);
        QVERIFY(game.rec.hints.contains(QStringLiteral("Karo Dame")));
        QCOMPARE(game.g.label(LabelId::Zug).caption, QStringLiteral("Züge:         1"));
    }
}

// Moving the Zwei and the Dame earns 10 each. Each card going up earns 50, 75 or 100 on levels 1
// to 3, and a card that was moved earns 30, 45 or 60. Level 2 with the Zwei moved gives 10 + 10 +
// 75 + 45 + 75.
void TestMoves::transferPoints_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("zweiMovedFirst");
    QTest::addColumn<int>("points");
    // Moves earn 10 each; Ass and Drei were never moved, the Zwei only in the first case.
    QTest::addRow("level 1, Zwei moved") << 1 << true << 10 + 10 + 50 + 30 + 50;
    QTest::addRow("level 1, Zwei dealt") << 1 << false << 10 + 50 + 50 + 50;
    QTest::addRow("level 2, Zwei moved") << 2 << true << 10 + 10 + 75 + 45 + 75;
    QTest::addRow("level 2, Zwei dealt") << 2 << false << 10 + 75 + 75 + 75;
    QTest::addRow("level 3, Zwei moved") << 3 << true << 10 + 10 + 100 + 60 + 100;
    QTest::addRow("level 3, Zwei dealt") << 3 << false << 10 + 100 + 100 + 100;
}

void TestMoves::transferPoints() {
    QFETCH(int, level);
    QFETCH(bool, zweiMovedFirst);
    QFETCH(int, points);
    Game game({.level = level});
    lay(game.g, karoAssUnderKreuzDame());
    QCOMPARE(game.g.points(), 0);
    if (zweiMovedFirst) {
        game.player.dragToPile(karo(2), 3);
        QCOMPARE(game.g.card(karo(2)).Tag, 3);
    }
    game.player.dragToPile(kreuz(12), 2); // frees the Karo Ass
    // Ass, Zwei and Drei reach target 1, one after another.
    QCOMPARE(game.g.targetCount(1), 3);
    QCOMPARE(game.g.points(), points);
    QCOMPARE(game.g.label(LabelId::Punkte).caption,
             QStringLiteral("Punkte:      ") + QString::number(points));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestMoves::refusedDropsCostFivePoints() {
    Game game;
    lay(game.g, kingLayout(3));
    // Three refusals at -5 each, starting from 0, give -15.
    for (int i = 0; i < 3; ++i)
        game.player.dragToPile(karo(12), 7); // empty pile: no Dame may go there
    QCOMPARE(game.g.points(), -15);
    QCOMPARE(game.g.label(LabelId::Punkte).caption, QStringLiteral("Punkte:      -15"));
    // Picked up and released on the spot: neither points nor penalty.
    ShiftState held;
    held.left = true;
    // Pressing with the left button held starts a drag; releasing it without moving ends the drag
    // with no drop, so neither the move count nor the points change.
    game.g.CardMouseDown(karo(12), MouseButton::Left, held);
    QVERIFY(game.g.dragging());
    game.g.CardMouseUp(karo(12), MouseButton::Left, {});
    QVERIFY(!game.g.dragging());
    QCOMPARE(game.g.points(), -15);
    QCOMPARE(game.g.moves(), 0);
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestMoves::autoPlace_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("expectedPile");
    // Level 1 sends a King to the first empty pile, which is pile 2 in this layout; level 2 leaves
    // it alone, and a card that is not on top never moves.
    QTest::addRow("Dame onto its King") << 1 << karo(12) << 10;
    QTest::addRow("King onto the first empty pile") << 1 << kreuz(13) << 2;
    QTest::addRow("King on level 2 stays") << 2 << kreuz(13) << 1;
    QTest::addRow("card under the top stays") << 1 << kreuz(12) << 1;
}

void TestMoves::autoPlace() {
    QFETCH(int, level);
    QFETCH(int, card);
    QFETCH(int, expectedPile);
    Game game({.level = level});
    lay(game.g, kingLayout(3));
    game.rec.moves.clear();
    game.player.autoPlace(card);
    QCOMPARE(game.g.card(card).Tag, expectedPile);
    // The first operand repeats the check above, so only the Dame's row expects 10 points; a King
    // laid on an empty pile earns nothing.
    QCOMPARE(game.g.points(), expectedPile == game.g.card(card).Tag && card == karo(12) ? 10 : 0);
    QVERIFY(game.g.checkInvariants().isEmpty());
}

// A complete target pile must not take the next suit's Ace (King + 1).
void TestMoves::fullTargetPileTakesNoOtherSuit() {
    Game game;
    Layout l;
    // Targets 1, 3 and 4 are full and target 2 is empty, so every Herz card is on piles 1 to 3.
    l.targets = {0, 13, 0, 13, 13};
    l.piles[1] = {herz(1), herz(12)};
    l.piles[2] = {herz(13)};
    l.piles[3] = {herz(11), herz(10), herz(9), herz(8), herz(7),
                  herz(6),  herz(5),  herz(4), herz(3), herz(2)};
    lay(game.g, l);
    QCOMPARE(game.g.targetCount(2), 0);
    // Laying the Dame onto the König uncovers the Herz Ass on pile 1. It must go to the empty Herz
    // target rather than onto full target 1, and then the rest of the Herz cards follow.
    game.player.dragToPile(herz(12), 2);
    // The Herz Ass went to the Herz pile, and everything followed: the game is won.
    QCOMPARE(game.g.targetCount(1), 13);
    QCOMPARE(game.g.targetCount(2), 13);
    QVERIFY(game.g.won());
}

QTEST_APPLESS_MAIN(TestMoves)
#include "tst_moves.moc"
