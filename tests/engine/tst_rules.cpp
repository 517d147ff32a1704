// SPDX-License-Identifier: GPL-3.0-or-later
// The rules core on its own: plain numbers in, answers out.
#include "fixture.h"

#include "engine/rules.h"

#include <QTest>

using namespace tavo;

// Each slot pairs with a _data slot whose rows QTest runs one by one, feeding plain card numbers,
// pile heights and levels into the rules and cards functions and comparing each answer with the
// named column.
class TestRules : public QObject {
    Q_OBJECT
private slots:
    void levels_data();
    void levels();
    void mayTake_data();
    void mayTake();
    void mayLayOnPile_data();
    void mayLayOnPile();
    void goingUp_data();
    void goingUp();
};

// The rows expect transfer points to grow by 25 per level when dealt up (50, 75, 100, 125) and by
// 15 when moved up (30, 45, 60, 75), and level 4 to give no King moves and no reshuffles while the
// points keep the same steps.
void TestRules::levels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("kingsMove");
    QTest::addColumn<int>("reshuffles");
    QTest::addColumn<int>("dealtUp");
    QTest::addColumn<int>("movedUp");
    QTest::addRow("level 1") << 1 << true << 3 << 50 << 30;
    QTest::addRow("level 2") << 2 << false << 2 << 75 << 45;
    QTest::addRow("level 3") << 3 << false << 1 << 100 << 60;
    QTest::addRow("no such level") << 4 << false << 0 << 125 << 75;
}

// QTEST compares each result with the column of the current row named in its second argument;
// transferPoints takes false for the dealt value and true for the moved one.
void TestRules::levels() {
    QFETCH(int, level);
    QTEST(rules::kingsMayMove(level), "kingsMove");
    QTEST(rules::reshufflesAllowed(level), "reshuffles");
    QTEST(rules::transferPoints(level, false), "dealtUp");
    QTEST(rules::transferPoints(level, true), "movedUp");
}

// A height of 1 means the card lies alone on its pile, kNoCard with height 0 stands for an empty
// pile, and the numbers 0 and 53 are expected to be refused as cards.
void TestRules::mayTake_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("taken");
    QTest::addRow("top card") << herz(7) << herz(7) << 3 << 1 << true;
    QTest::addRow("card under the top") << herz(7) << herz(9) << 3 << 1 << false;
    // Height 2 puts cards under the King, so level 1 lets it be taken; the next row, with height
    // 1, is refused.
    QTest::addRow("King over cards, level 1") << pik(13) << pik(13) << 2 << 1 << true;
    QTest::addRow("lone King, level 1") << pik(13) << pik(13) << 1 << 1 << false;
    // On level 2 a lone King may be picked up; no pile takes it (below).
    QTest::addRow("lone King, level 2") << pik(13) << pik(13) << 1 << 2 << true;
    // The lone-card refusal holds only for a King: a Dame alone may be taken.
    QTest::addRow("lone Dame, level 1") << pik(12) << pik(12) << 1 << 1 << true;
    QTest::addRow("empty pile") << herz(7) << kNoCard << 0 << 1 << false;
    QTest::addRow("no such card") << 53 << 53 << 1 << 1 << false;
    QTest::addRow("card 0") << 0 << 0 << 1 << 1 << false;
}

void TestRules::mayTake() {
    QFETCH(int, card);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, level);
    QTEST(rules::mayTake(card, top, height, level), "taken");
    // Rebuilds isLoneKing from its parts for every row, so it is true only for a King alone on
    // level 1, never on levels 2 or 3.
    QCOMPARE(rules::isLoneKing(card, height, level),
             cards::isKing(card) && height == 1 && level == 1);
}

// A card lies only on the card one rank above it in its suit; sourceHeight is the height of the
// pile the card leaves, which decides whether a King with cards under it may go onto an empty
// pile, accepted only on level 1.
void TestRules::mayLayOnPile_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("laid");
    QTest::addRow("Dame onto her King") << karo(12) << 2 << karo(13) << 3 << 2 << true;
    QTest::addRow("Ass onto the Zwei") << karo(1) << 2 << karo(2) << 1 << 3 << true;
    QTest::addRow("onto another suit") << karo(12) << 2 << herz(13) << 3 << 1 << false;
    QTest::addRow("two ranks up") << karo(11) << 2 << karo(13) << 3 << 1 << false;
    QTest::addRow("onto a lower card") << karo(12) << 2 << karo(11) << 3 << 1 << false;
    // 13 + 1 is the next suit's Ace: a King lies on no card.
    QTest::addRow("Kreuz König onto Karo Ass") << kreuz(13) << 2 << karo(1) << 1 << 1 << false;
    QTest::addRow("Dame onto an empty pile") << karo(12) << 2 << kNoCard << 0 << 1 << false;
    QTest::addRow("King over cards, empty pile, level 1")
        << kreuz(13) << 2 << kNoCard << 0 << 1 << true;
    QTest::addRow("lone King, empty pile, level 1") << kreuz(13) << 1 << kNoCard << 0 << 1 << false;
    QTest::addRow("King over cards, empty pile, level 2")
        << kreuz(13) << 3 << kNoCard << 0 << 2 << false;
    QTest::addRow("King over cards, empty pile, level 3")
        << kreuz(13) << 3 << kNoCard << 0 << 3 << false;
    QTest::addRow("no such card onto card 54") << 53 << 2 << 54 << 1 << 1 << false;
}

void TestRules::mayLayOnPile() {
    QFETCH(int, card);
    QFETCH(int, sourceHeight);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, level);
    QTEST(rules::mayLayOnPile(card, sourceHeight, top, height, level), "laid");
}

// A card goes up only when targetHeight equals its rank minus one: Kreuz Zwei (2) on height 1
// goes, Pik Zehn (10) on height 7 does not, nor does Herz Fünf (5) on height 6; card 53 belongs to
// target pile 0.
void TestRules::goingUp_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<bool>("goesUp");
    // Empty target piles take the Aces 14, 27, 40 and 1 on piles 1..4.
    QTest::addRow("Karo Ass, empty") << karo(1) << 1 << 0 << true;
    QTest::addRow("Herz Ass, empty") << herz(1) << 2 << 0 << true;
    QTest::addRow("Pik Ass, empty") << pik(1) << 3 << 0 << true;
    QTest::addRow("Kreuz Ass, empty") << kreuz(1) << 4 << 0 << true;
    QTest::addRow("Kreuz Zwei, empty") << kreuz(2) << 4 << 0 << false;
    QTest::addRow("Kreuz Zwei on the Ass") << kreuz(2) << 4 << 1 << true;
    QTest::addRow("Pik König on the Dame") << pik(13) << 3 << 12 << true;
    QTest::addRow("Pik Zehn, two missing") << pik(10) << 3 << 7 << false;
    QTest::addRow("Herz Fünf, already up") << herz(5) << 2 << 6 << false;
    QTest::addRow("no such card") << 53 << 0 << 0 << false;
}

void TestRules::goingUp() {
    QFETCH(int, card);
    QFETCH(int, target);
    QFETCH(int, targetHeight);
    QCOMPARE(cards::targetPileOf(card), target);
    QTEST(rules::goesUp(card, targetHeight), "goesUp");
    // A complete pile takes nothing more, not even the next suit's Ace.
    QCOMPARE(rules::nextOnTarget(target, cards::kRanks), kNoCard);
    // Skipped for target 0, which the row for card 53 gives and which is no pile; for piles 1..4
    // the card next on the pile at any height must belong to that same pile.
    if (target > 0)
        QCOMPARE(cards::targetPileOf(rules::nextOnTarget(target, targetHeight)), target);
}

// Runs the slots without an application object, which these plain function calls do not need.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
