// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

using namespace tavo;

namespace {
// Karo Dame over the Karo Bube (needed next), Karo König alone: one move wins.
Layout oneMoveToWin() {
    Layout l;
    // Entry 0 stays 0 and the four targets hold 10, 13, 13 and 13 cards; with the three Karo cards
    // laid below, that makes all 52.
    l.targets = {0, 10, 13, 13, 13};
    // The last card of a pile vector is its top, so the Dame lies over the Bube here and is the
    // card that moves.
    l.piles[1] = {karo(11), karo(12)};
    l.piles[2] = {karo(13)};
    return l;
}
} // namespace

class TestCheckMoves : public QObject {
    Q_OBJECT
private slots:
    void suggestionTakesTheLowestSourcePile_data();
    void suggestionTakesTheLowestSourcePile();
    void kingSuggestion_data();
    void kingSuggestion();
    void rightClickLiftsTheSuggestedCards();
    void noMoveLeft_data();
    void noMoveLeft();
    void lostGameAnsweredYesDealsAgain();
    void winInsideCheckMoves_data();
    void winInsideCheckMoves();
    void slotHints_data();
    void slotHints();
};

void TestCheckMoves::suggestionTakesTheLowestSourcePile_data() {
    QTest::addColumn<int>("herzSource");
    QTest::addColumn<int>("pikSource");
    QTest::addColumn<int>("suggested");
    QTest::addColumn<QString>("hint");
    // Each row swaps which suit sits on pile 3 and which on pile 9; in both rows the expected card
    // is the Fünf from pile 3, the lower source pile.
    QTest::addRow("Herz on pile 3, Pik on pile 9")
        << 3 << 9 << herz(5) << "Tipp!\r\nHerz Fünf\r\nauf Herz Sechs";
    QTest::addRow("Pik on pile 3, Herz on pile 9")
        << 9 << 3 << pik(5) << "Tipp!\r\nPik Fünf\r\nauf Pik Sechs";
}

void TestCheckMoves::suggestionTakesTheLowestSourcePile() {
    QFETCH(int, herzSource);
    QFETCH(int, pikSource);
    QFETCH(int, suggested);
    Game game({.level = 2}); // no King rule on level 2
    Layout l;
    // Two targets stop at 3, so both Vier are needed next but lie under their Fünf; 32 target
    // cards, 6 on the source piles and 14 on pile 15 make 52.
    l.targets = {0, 13, 3, 3, 13};
    l.piles[herzSource] = {herz(4), herz(5)};
    l.piles[herzSource + 1] = {herz(6)};
    l.piles[pikSource] = {pik(4), pik(5)};
    l.piles[pikSource + 1] = {pik(6)};
    // A reference, so the pushes below fill the layout's own pile 15; it takes ranks 7 to 13 of
    // both suits so every card is placed.
    auto& rest = l.piles[15];
    for (int r = 7; r <= 13; ++r)
        rest.push_back(herz(r));
    for (int r = 7; r <= 13; ++r)
        rest.push_back(pik(r));
    lay(game.g, l);
    // tipp() gives the card to move and the card it goes onto; card numbers run by rank within a
    // suit, so suggested + 1 is the Sechs of the same suit, e.g. herz(5) + 1 = herz(6).
    QCOMPARE(game.g.tipp()[0], suggested);
    QCOMPARE(game.g.tipp()[1], suggested + 1);
    QTEST(game.g.tippHint(), "hint");
    QVERIFY(game.g.playing());
}

void TestCheckMoves::kingSuggestion_data() {
    QTest::addColumn<int>("kingPileSize");
    QTest::addColumn<bool>("kingSuggested");
    // With three cards the King covers Bube and Dame, so moving it to an empty field frees them; a
    // lone King gains nothing by moving.
    QTest::addRow("King over two cards") << 3 << true;
    QTest::addRow("lone King") << 1 << false;
}

void TestCheckMoves::kingSuggestion() {
    QFETCH(int, kingPileSize);
    QFETCH(bool, kingSuggested);
    Game game;
    Layout l;
    // One target stops at 10, and the Kreuz Bube, Dame and König are the only cards off the
    // targets: 49 + 3 = 52.
    l.targets = {0, 13, 13, 13, 10};
    if (kingPileSize == 3) {
        l.piles[1] = {kreuz(11), kreuz(12), kreuz(13)};
    } else {
        l.piles[1] = {kreuz(13)};
        l.piles[7] = {kreuz(11), kreuz(12)};
    }
    lay(game.g, l);
    if (kingSuggested) {
        QCOMPARE(game.g.tipp()[0], kreuz(13));
        // A second value of 0 means the King goes to an empty field rather than onto a card.
        QCOMPARE(game.g.tipp()[1], 0);
        QCOMPARE(game.g.tippHint(),
                 QStringLiteral("Tipp!\r\nKreuz König\r\nauf leeres Feld setzen!"));
        QCOMPARE(game.g.slot(5).Hint, QStringLiteral("Du kannst hierher\r\neinen König setzen!"));
    } else {
        // With the lone King the suggestion falls back to the Dame from pile 7 onto that King.
        QCOMPARE(game.g.tipp()[0], kreuz(12));
        QCOMPARE(game.g.tipp()[1], kreuz(13));
        QCOMPARE(game.g.slot(5).Hint, QStringLiteral("Du kannst hierher einen König setzen,\r\n"
                                                     "wenn unter dem König noch Karten liegen."));
    }
}

void TestCheckMoves::rightClickLiftsTheSuggestedCards() {
    // Level 1 gives the King suggestion and level 2 the Dame-onto-King one, laid out as in
    // kingSuggestion.
    for (bool king : {true, false}) {
        Game game({.level = king ? 1 : 2});
        Layout l;
        l.targets = {0, 13, 13, 13, 10};
        if (king) {
            l.piles[1] = {kreuz(11), kreuz(12), kreuz(13)};
        } else {
            l.piles[1] = {kreuz(13)};
            l.piles[7] = {kreuz(11), kreuz(12)};
        }
        lay(game.g, l);
        const auto [a, b] = game.g.tipp();
        QCOMPARE(a, king ? kreuz(13) : kreuz(12));
        QMap<int, int> highest;
        // Each wait during the lift animation samples both Kreuz cards; the smallest top seen is
        // the highest point each card reached on screen.
        game.rec.onWait = [&](int) {
            for (int n : {kreuz(12), kreuz(13)}) {
                const int top = game.g.card(n).top;
                highest[n] = highest.contains(n) ? std::min(highest[n], top) : top;
            }
        };
        const int topA = game.g.card(a).top;
        // In the King case the Dame is not part of the suggestion and is watched to show it stays
        // put; otherwise b is the King the Dame goes onto.
        const int topOther = game.g.card(king ? kreuz(12) : b).top;
        game.g.p_karten_MouseDown(MouseButton::Right);
        // The suggested card rose by 10 at some wait and is back at its start once the click is
        // handled.
        QCOMPARE(highest[a], topA - 10);
        QCOMPARE(game.g.card(a).top, topA);
        // The King alone rises for a King suggestion; otherwise both cards do.
        QCOMPARE(highest[king ? kreuz(12) : b], king ? topOther : topOther - 10);
        QVERIFY(game.g.checkInvariants().isEmpty());
        // The hook captures this pass's locals by reference, so it is cleared before they go out
        // of scope.
        game.rec.onWait = nullptr;
    }
}

void TestCheckMoves::noMoveLeft_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("reshufflesUsed");
    QTest::addColumn<bool>("lost");
    // Level 2 allows two reshuffles and level 3 one, so the game is lost once the used count
    // reaches that allowance; with reshuffles left it asks for one instead.
    QTest::addRow("level 2, reshuffles left") << 2 << 0 << false;
    QTest::addRow("level 2, none left") << 2 << 2 << true;
    QTest::addRow("level 3, none left") << 3 << 1 << true;
}

// A King on top of every non-empty pile and nothing else to move.
void TestCheckMoves::noMoveLeft() {
    QFETCH(int, level);
    QFETCH(int, reshufflesUsed);
    QFETCH(bool, lost);
    Game game({.level = level});
    lay(game.g, kingsOnTop(reshufflesUsed));
    QVERIFY(!game.g.playing());
    // A first value of 0 means there is no suggestion at all.
    QCOMPARE(game.g.tipp()[0], 0);
    if (lost) {
        QVERIFY(game.g.lost());
        QCOMPARE(game.rec.questions,
                 QStringList{QStringLiteral("Leider hast Du verloren.\r\nNeues Spiel beginnen?")});
        QCOMPARE(game.g.label(LabelId::Mischen).caption,
                 QStringLiteral("Kein Zug möglich.\r\nLeider hast Du verloren."));
        // Tag 2 marks the lost state on the Mischen label, where the reshuffle request below uses
        // 1 and a deal with a move uses 0.
        QCOMPARE(game.g.label(LabelId::Mischen).Tag, 2);
        QVERIFY(!game.g.clockRunning());
        QVERIFY(!game.g.control(ControlId::BtnUnddo).visible);
        QVERIFY(!game.g.card(kreuz(13)).enabled);
        QCOMPARE(game.g.card(kreuz(13)).Hint, QStringLiteral("Leider hast Du verloren."));
        QCOMPARE(game.rec.flashes, 0);
    } else {
        QVERIFY(!game.g.lost());
        QVERIFY(game.rec.questions.isEmpty());
        QCOMPARE(game.rec.flashes, 3);
        QVERIFY(game.g.blinking());
        QCOMPARE(game.g.label(LabelId::Mischen).caption,
                 QStringLiteral("Kein Zug mehr möglich.\r\nBitte neu mischen!"));
        QCOMPARE(game.g.label(LabelId::Mischen).color, LabelColor::Maroon);
        QCOMPARE(game.g.label(LabelId::Mischen).Tag, 1);
        QCOMPARE(game.g.applicationHint(), game.g.label(LabelId::Mischen).caption);
        // Cards cannot be picked up while the game asks for a reshuffle.
        ShiftState held;
        held.left = true;
        // The left button is marked as held, the same state that starts a drag in dragIsClamped.
        game.g.CardMouseDown(kreuz(13), MouseButton::Left, held);
        QVERIFY(!game.g.dragging());
        // The reshuffle stops the blinking and brings the label back to normal.
        QVERIFY(game.g.bild_goClick());
        // After the reshuffle either the blinking has stopped, or the new layout again leaves no
        // move and the label is back to asking (Tag 1).
        QVERIFY(!game.g.blinking() || game.g.label(LabelId::Mischen).Tag == 1);
    }
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestCheckMoves::lostGameAnsweredYesDealsAgain() {
    Game game({.level = 3});
    // A yes to the loss question deals a fresh game at once: level 3 with one reshuffle used is
    // lost, and the new deal resets that count to 0.
    game.rec.answerYes = true;
    lay(game.g, kingsOnTop(1));
    QCOMPARE(game.rec.questions.size(), 1);
    QVERIFY(!game.g.lost());
    QVERIFY(game.g.clockRunning());
    QCOMPARE(game.g.reshufflesUsed(), 0);
    QCOMPARE(game.g.points() >= 0, true);
    QVERIFY2(game.g.checkInvariants().isEmpty(), qPrintable(game.g.checkInvariants().join(u'\n')));
}

void TestCheckMoves::winInsideCheckMoves_data() {
    QTest::addColumn<int>("refusedDrops");
    QTest::addColumn<bool>("soundDevice");
    QTest::addColumn<int>("offer");
    // 10 for the move, 50 + 30 + 50 for Bube, the moved Dame and König; 700 bonus after 95 s.
    QTest::addRow("with points and sound") << 0 << true << 140 + 700;
    // This row differs from the first by two refused drops and no sound device and expects 10
    // fewer points; the last row's 28 refused drops leave zero points, and -1 stands for no
    // leaderboard offer at all.
    QTest::addRow("with points, no sound device") << 2 << false << 130 + 700;
    QTest::addRow("zero points: no leaderboard") << 28 << true << -1;
}

void TestCheckMoves::winInsideCheckMoves() {
    QFETCH(int, refusedDrops);
    QFETCH(bool, soundDevice);
    QFETCH(int, offer);
    Game game;
    game.g.setSound(true);
    game.rec.soundDevice = soundDevice;
    lay(game.g, oneMoveToWin());
    for (int i = 0; i < refusedDrops; ++i)
        game.player.dragToPile(karo(12), 9);
    // The fake clock moves on 95 s and one timer tick turns that into the 700 bonus before the
    // winning move.
    game.now += 95'000;
    game.g.t_kopfTimer();
    QCOMPARE(game.g.bonus(), 700);
    // Cleared so that only sounds from the winning move are checked.
    game.rec.sounds.clear();
    // The Dame onto the King on pile 2 frees the Bube; the rest go up inside the move check and
    // the game ends won.
    game.player.dragToPile(karo(12), 2);
    QVERIFY(game.g.won());
    QVERIFY(!game.g.playing());
    QVERIFY(!game.g.clockRunning());
    QCOMPARE(game.g.applicationHint(),
             QStringLiteral("Herzlichen Glückwunsch!\r\nDu hast gewonnwen."));
    QCOMPARE(game.rec.offers, offer < 0 ? QList<int>{} : QList<int>{offer});
    QCOMPARE(game.rec.sounds.contains(QStringLiteral("Applaus sync")), soundDevice);
    QCOMPARE(game.g.screenCursor(), ScreenCursor::Normal);
    // The heart: red faces, black backs beside them, all disabled.
    QCOMPARE(QPoint(game.g.card(karo(1)).left, game.g.card(karo(1)).top), QPoint(306, 189));
    QCOMPARE(QPoint(game.g.card(herz(13)).left, game.g.card(herz(13)).top), QPoint(387, 341));
    QCOMPARE(QPoint(game.g.card(kreuz(1)).left, game.g.card(kreuz(1)).top), QPoint(296, 199));
    QCOMPARE(QPoint(game.g.card(pik(1)).left, game.g.card(pik(1)).top), QPoint(387, 199));
    QCOMPARE(game.g.card(kreuz(5)).Site, TShowOption::soBack);
    QCOMPARE(game.g.card(herz(5)).Site, TShowOption::soFace);
    QVERIFY(!game.g.card(herz(5)).enabled);
    QVERIFY(!game.g.slot(1).visible);
    QVERIFY(!game.g.control(ControlId::BildGo).visible);
    QVERIFY(!game.g.control(ControlId::BildStop).visible);
    QVERIFY(game.g.checkInvariants().isEmpty());
}

void TestCheckMoves::slotHints_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("hint");
    QTest::addRow("one card") << 1 << "Eine Karte ist abgelegt.";
    QTest::addRow("three cards")
        << 3 << "3 Karten.\r\nKlicke auf den Rahmen,\r\num die Karten zu sehen!";
}

void TestCheckMoves::slotHints() {
    QFETCH(int, count);
    Game game({.level = 2});
    Layout l;
    // One target stops at 9 and the four Kreuz cards from the Zehn up are the only ones off the
    // targets: 48 + 4 = 52.
    l.targets = {0, 13, 13, 13, 9};
    l.piles[4] = {kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
    // Keeps the lowest count cards of pile 4, e.g. count 1 leaves the Kreuz Zehn alone, count 3
    // leaves Zehn, Dame and König.
    l.piles[4].resize(std::size_t(count));
    if (count < 4) {
        std::vector<int> rest{kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
        // The cards cut from pile 4 go to pile 6, so the deck stays complete.
        l.piles[6] = std::vector<int>(rest.begin() + count, rest.end());
        // For count 1 this turns {Dame, König, Bube} into {Bube, König, Dame}; for count 3 the
        // single Bube stays as it is.
        std::swap(l.piles[6][0], l.piles[6].back());
    }
    lay(game.g, l, false);
    QTEST(game.g.slot(4).Hint, "hint");
    // The hand cursor appears only from two cards up, the count from which a click fans a pile.
    QCOMPARE(game.g.slot(4).cursor, count < 2 ? CardCursor::Normal : CardCursor::HandPoint);
    QCOMPARE(game.g.slot(5).Hint, QStringLiteral("Es sind keine Karten abgelegt."));
}

QTEST_APPLESS_MAIN(TestCheckMoves)
#include "tst_checkmoves.moc"
