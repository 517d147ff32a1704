// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

using namespace tavo;

namespace {
// Four Kreuz cards on pile s (the Bube on top is kept from its target pile by the
// Zehn below), and a Karo Dame that may go onto its King, so the game goes on.
Layout fourOnPile(int s) {
    // Targets hold 10, 13, 13 and 9 cards; with four Kreuz cards on pile s and three Karo cards on
    // piles 9 and 10 that makes 52.
    Layout l;
    l.targets = {0, 10, 13, 13, 9};
    l.piles[s] = {kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
    // The Karo König lies over the Bube on pile 9, and the Dame alone on pile 10 can go onto it.
    l.piles[9] = {karo(11), karo(13)};
    l.piles[10] = {karo(12)};
    return l;
}
} // namespace

class TestInput : public QObject {
    Q_OBJECT
private slots:
    void dragIsClamped_data();
    void dragIsClamped();
    void fanOfALowerPile_data();
    void fanOfALowerPile();
    void slotWithOneCardDoesNothing();
    void targetPileFanAndHint();
    void slotHighlight_data();
    void slotHighlight();
    void voiceNamesTheCard();
    void noPickUpWhileAReshuffleIsAsked();
};

void TestInput::dragIsClamped_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("card");
    // Each row places the cursor and pins where the card lands; far cursors leave it at the
    // clamped edge: x from 1 to 717, y from 140 to 387.
    QTest::addRow("free") << QPoint(300, 400) << QPoint(262, 256);
    QTest::addRow("far left") << QPoint(-100, 400) << QPoint(1, 256);
    QTest::addRow("upward") << QPoint(300, 0) << QPoint(262, 140);
    QTest::addRow("far right") << QPoint(2000, 400) << QPoint(717, 256);
    QTest::addRow("far down") << QPoint(300, 2000) << QPoint(262, 387);
}

void TestInput::dragIsClamped() {
    QFETCH(QPoint, cursor);
    Game game;
    lay(game.g, fourOnPile(2));
    ShiftState held;
    held.left = true;
    game.g.CardMouseDown(kreuz(11), MouseButton::Left, held);
    QVERIFY(game.g.dragging());
    game.g.CardMouseMove(kreuz(11), held, cursor);
    QTEST(QPoint(game.g.card(kreuz(11)).left, game.g.card(kreuz(11)).top), "card");
    // The drop ends the drag, so the invariants are checked with the card settled.
    game.g.CardMouseUp(kreuz(11), MouseButton::Left, {});
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestInput::fanOfALowerPile_data() {
    QTest::addColumn<int>("pile");
    QTest::addColumn<QList<int>>("offsets");
    // Offsets from the slot's top: pile 2 fans down in steps of 20 from 8, pile 14 fans up in
    // steps of -20 from 8.
    QTest::addRow("pile 2 opens downward") << 2 << QList<int>{8, 28, 48, 68};
    QTest::addRow("pile 14 opens upward") << 14 << QList<int>{8, -12, -32, -52};
}

void TestInput::fanOfALowerPile() {
    QFETCH(int, pile);
    QFETCH(QList<int>, offsets);
    Game game;
    lay(game.g, fourOnPile(pile));
    const int slotTop = board::slotRect(pile).top();
    QList<int> fanned;
    bool spielDuringFan = true;
    // Each wait checks that the board is off; the 500 ms wait is the hold, when the four card tops
    // are read relative to the slot.
    game.rec.onWait = [&](int ms) {
        spielDuringFan = spielDuringFan && game.g.playing();
        if (ms == 500) // the hold: the fan is fully open
            for (int p = 1; p <= 4; ++p)
                fanned << game.g.card(game.g.pileCard(pile, p)).top - slotTop;
    };
    game.g.SlotClick(pile);
    QCOMPARE(fanned, offsets);
    // The board was switched off during the fan and is on again afterwards.
    QVERIFY(!spielDuringFan);
    QVERIFY(game.g.playing());
    QVERIFY(game.g.cardDragAttached());
    QVERIFY(game.rec.cursors.contains(ScreenCursor::Busy));
    QCOMPARE(game.g.screenCursor(), ScreenCursor::Normal);
    QVERIFY(game.g.checkInvariants().isEmpty()); // all back on the spot
}

void TestInput::slotWithOneCardDoesNothing() {
    Game game;
    Layout l = fourOnPile(2);
    l.piles[2] = {kreuz(12), kreuz(13), kreuz(11)};
    // The Kreuz Zehn alone on pile 5; a click there starts no fan, seen as no new delay.
    l.piles[5] = {kreuz(10)};
    lay(game.g, l);
    const int delays = game.rec.delays;
    game.g.SlotClick(5);
    QCOMPARE(game.rec.delays, delays);
    QVERIFY(game.g.playing());
}

void TestInput::targetPileFanAndHint() {
    Game game;
    Layout l;
    // The first target holds only the Ass and the third stops at 3: 26 target cards plus 26 on
    // piles 2 to 5 make 52.
    l.targets = {0, 1, 13, 3, 9};
    l.piles[2] = {kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
    l.piles[3] = {karo(2), karo(4), karo(3)};
    for (int r = 5; r <= 13; ++r)
        l.piles[4].push_back(karo(r));
    for (int r = 4; r <= 13; ++r)
        l.piles[5].push_back(pik(r));
    std::swap(l.piles[5][0], l.piles[5][1]); // keep the Pik Vier under the Fünf
    lay(game.g, l, false);
    game.g.back_MouseEnter(1);
    QCOMPARE(game.g.target(1).Hint, QStringLiteral("Es liegt eine Karte\r\nauf diesem Stapel"));
    game.g.back_MouseEnter(3);
    QCOMPARE(game.g.target(3).Hint, QStringLiteral("Es liegen 3 Karten\r\nauf diesem Stapel"));
    QCOMPARE(game.g.screenCursor(), ScreenCursor::Hover);

    const int delays = game.rec.delays;
    game.g.back_oben_Click(1); // one card: no fan
    QCOMPARE(game.rec.delays, delays);
    QList<int> tops;
    // At the 250 ms wait the three target cards are fanned; their tops step by 20 from 23.
    game.rec.onWait = [&](int ms) {
        if (ms == 250)
            for (int p = 1; p <= 3; ++p)
                tops << game.g.card(game.g.targetCard(3, p)).top;
    };
    game.g.back_oben_Click(3);
    QCOMPARE(tops, (QList<int>{23, 43, 63}));
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestInput::slotHighlight_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("picture");
    // A lone King on level 1 gets Nova1; on level 2, or for the Dame, the slot shows Nova.
    QTest::addRow("lone King on level 1") << 1 << kreuz(13) << int(SlotPicture::Nova1);
    QTest::addRow("lone King on level 2") << 2 << kreuz(13) << int(SlotPicture::Nova);
    QTest::addRow("other card") << 1 << kreuz(12) << int(SlotPicture::Nova);
}

void TestInput::slotHighlight() {
    QFETCH(int, level);
    QFETCH(int, card);
    QFETCH(int, picture);
    Game game({.level = level});
    Layout l;
    l.targets = {0, 13, 13, 13, 10};
    l.piles[1] = {kreuz(13)};
    l.piles[7] = {kreuz(11), kreuz(12)};
    lay(game.g, l);
    game.g.CardMouseEnter(card);
    // Tag gives the lower pile the card lies on, which is the slot that gets highlighted.
    const int s = game.g.card(card).Tag;
    QCOMPARE(int(game.g.slot(s).picture), picture);
    QCOMPARE(game.g.highlightedSlot(), s);
    game.g.CardMouseLeave();
    // Leaving restores the plain Unten picture and clears the highlight.
    QCOMPARE(game.g.slot(s).picture, SlotPicture::Unten);
    QCOMPARE(game.g.highlightedSlot(), 0);
}

void TestInput::voiceNamesTheCard() {
    Game game;
    lay(game.g, fourOnPile(2));
    game.g.CardMouseEnter(kreuz(11));
    // With the voice switch off, entering a card plays nothing; switched on, the card's own sound
    // plays.
    QVERIFY(game.rec.sounds.isEmpty());
    game.g.setVoiceSwitch(true);
    game.g.CardMouseEnter(kreuz(11));
    QCOMPARE(game.rec.sounds, QStringList{QStringLiteral("kreuz_b")});
}

void TestInput::noPickUpWhileAReshuffleIsAsked() {
    Game game({.level = 2});
    lay(game.g, kingsOnTop());
    QCOMPARE(game.g.label(LabelId::Mischen).caption,
             QStringLiteral("Kein Zug mehr möglich.\r\nBitte neu mischen!"));
    // Even after a fan, which switches the board back on, no card is taken.
    game.g.SlotClick(1);
    QVERIFY(game.g.playing());
    ShiftState held;
    held.left = true;
    // The held left button starts a drag in dragIsClamped; here it must not.
    game.g.CardMouseDown(kreuz(13), MouseButton::Left, held);
    QVERIFY(!game.g.dragging());
}

QTEST_APPLESS_MAIN(TestInput)
#include "tst_input.moc"
