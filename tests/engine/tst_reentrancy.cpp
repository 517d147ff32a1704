// SPDX-License-Identifier: GPL-3.0-or-later
// Operations wait with events flowing; whatever the player does meanwhile must
// not change the board half-way through.
#include "fixture.h"

#include <QTest>

#include <stdexcept>

using namespace tavo;

class TestReentrancy : public QObject {
    Q_OBJECT
private slots:
    void commandsDuringAnOperationAreRefused_data();
    void commandsDuringAnOperationAreRefused();
    void keysAfterTheOperationWorkAgain();
    void errorInsideAWait_data();
    void errorInsideAWait();
};

void TestReentrancy::commandsDuringAnOperationAreRefused_data() {
    QTest::addColumn<QString>("operation");
    for (const char* op : {"deal", "reshuffle", "fan", "target fan", "suggestion", "drop"})
        QTest::addRow("%s", op) << QString::fromLatin1(op);
}

void TestReentrancy::commandsDuringAnOperationAreRefused() {
    QFETCH(QString, operation);
    for (quint64 seed = 1; seed < 300; ++seed) {
        Game game({.seed = seed, .deal = false});
        game.g.setSound(true); // tones may dispatch events too
        game.g.firstGame();
        // Preconditions for the operation under test.
        if (operation == QLatin1String("target fan")) {
            int t = 1;
            while (t <= kTargetCount && game.g.targetCount(t) < 2)
                ++t;
            if (t > kTargetCount)
                continue;
        }
        const auto [from, onto] = game.g.tipp();
        if (operation == QLatin1String("drop") && (!cards::isValid(from) || !cards::isValid(onto)))
            continue;
        if (operation == QLatin1String("fan") && game.g.pileCount(1) < 2)
            continue;
        if (operation == QLatin1String("suggestion") && game.g.tippHint().isEmpty())
            continue;

        int attempts = 0;
        QStringList accepted;
        game.rec.onWait = [&](int) {
            ++attempts;
            const BoardImage before = boardImage(game.g);
            const int moves = game.g.moves();
            const int points = game.g.points();
            if (game.g.newGame())
                accepted << QStringLiteral("new game");
            if (game.g.btn_unddoClick())
                accepted << QStringLiteral("undo");
            if (game.g.bild_goClick())
                accepted << QStringLiteral("reshuffle");
            if (game.g.btn_stufeClick(3))
                accepted << QStringLiteral("level");
            const int top = game.g.topCard(2) > 0 ? game.g.topCard(2) : game.g.topCard(3);
            if (top > 0) {
                game.player.dragTo(top, pileSpot(5));
                game.player.autoPlace(top);
            }
            game.g.SlotClick(4);
            game.g.back_oben_Click(1);
            game.g.p_karten_MouseDown(MouseButton::Right);
            if (!(boardImage(game.g) == before) || game.g.moves() != moves ||
                game.g.points() != points)
                accepted << QStringLiteral("a board change");
        };
        if (operation == QLatin1String("deal")) {
            QVERIFY(game.g.newGame());
        } else if (operation == QLatin1String("reshuffle")) {
            if (!game.g.control(ControlId::BildGo).visible)
                continue;
            QVERIFY(game.g.bild_goClick());
        } else if (operation == QLatin1String("fan")) {
            game.g.SlotClick(1);
        } else if (operation == QLatin1String("target fan")) {
            for (int t = 1; t <= kTargetCount; ++t)
                if (game.g.targetCount(t) >= 2) {
                    game.g.back_oben_Click(t);
                    break;
                }
        } else if (operation == QLatin1String("suggestion")) {
            game.g.p_karten_MouseDown(MouseButton::Right);
        } else if (operation == QLatin1String("drop")) {
            game.player.dragToPile(from, game.g.card(onto).Tag);
            QCOMPARE(game.g.moves(), 1);
        }
        game.rec.onWait = nullptr;
        QVERIFY2(attempts > 0, "the operation never waited");
        QVERIFY2(accepted.isEmpty(), qPrintable(accepted.join(QStringLiteral(", "))));
        QVERIFY2(game.g.checkInvariants().isEmpty(),
                 qPrintable(game.g.checkInvariants().join(u'\n')));
        QVERIFY(!game.g.busy());
        QCOMPARE(game.g.level(), 1);
        return;
    }
    QFAIL("no suitable seed");
}

// Refusal lasts only as long as the operation: afterwards commands work.
void TestReentrancy::keysAfterTheOperationWorkAgain() {
    Game game({.seed = 3});
    bool refused = false;
    game.rec.onWait = [&](int) { refused = refused || !game.g.btn_stufeClick(2); };
    QVERIFY(game.g.newGame());
    game.rec.onWait = nullptr;
    QVERIFY(refused);
    QCOMPARE(game.g.level(), 1);
    QVERIFY(game.g.btn_stufeClick(2));
    QVERIFY(game.g.newGame());
}

void TestReentrancy::errorInsideAWait_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("raiseAt");      // the wait that raises, counted from 1
    QTest::addColumn<bool>("propagates");  // the error reaches the caller
    QTest::addColumn<bool>("boardIntact"); // the board is consistent right after
    QTest::addRow("fan of a lower pile") << "fan" << 3 << true << true;
    QTest::addRow("fan held open") << "fan" << 9 << true << true;
    QTest::addRow("fan of a target pile") << "target fan" << 2 << true << true;
    // Showing the suggestion is decoration: its errors are ignored.
    QTest::addRow("suggestion") << "suggestion" << 3 << false << true;
    // Placements. With the sound on, a drop waits for the tone of the pick-up (1),
    // then for the tone of the card laid down (2), then in the board flash (3..)
    // when no move is left.
    QTest::addRow("tone of the card laid down") << "drop, no move left" << 2 << true << true;
    QTest::addRow("board flash after the drop") << "drop, no move left" << 3 << true << true;
    QTest::addRow("deal of a new game") << "deal" << 10 << true << false;
    // The card on its way up to a target pile, with the busy cursor on.
    QTest::addRow("card going up") << "going up" << 1 << true << true;
}

// An error raised where the game waits (or slides a card up) must not leave the
// board busy: the cursor, the card handlers and the board's moves come back, and
// the game plays on.
void TestReentrancy::errorInsideAWait() {
    QFETCH(QString, operation);
    QFETCH(int, raiseAt);
    QFETCH(bool, propagates);
    QFETCH(bool, boardIntact);
    Game game({.level = operation == QLatin1String("drop, no move left") ? 2 : 1});
    game.g.setSound(true);
    lay(game.g, operation == QLatin1String("drop, no move left") ? lastMoveBeforeAReshuffle()
                                                                 : karoAssUnderKreuzDame());
    int waits = 0;
    auto raise = [&] {
        if (++waits == raiseAt)
            throw std::runtime_error("raised inside a wait");
    };
    if (operation == QLatin1String("going up"))
        game.rec.onCardMoved = [&](int n) {
            if (game.g.card(n).top < board::kLowerAreaTop)
                raise();
        };
    else
        game.rec.onWait = [&](int) { raise(); };

    bool raised = false;
    try {
        if (operation == QLatin1String("fan")) {
            game.g.SlotClick(5); // eight Karo cards
        } else if (operation == QLatin1String("target fan")) {
            game.g.back_oben_Click(2); // the thirteen Herz cards
        } else if (operation == QLatin1String("suggestion")) {
            game.g.p_karten_MouseDown(MouseButton::Right); // lifts the Kreuz König
        } else if (operation == QLatin1String("deal")) {
            game.g.newGame();
        } else if (operation == QLatin1String("drop, no move left")) {
            game.player.dragToPile(kreuz(12), 1);
        } else if (operation == QLatin1String("going up")) {
            game.player.dragToPile(kreuz(12), 2); // frees the Karo Ass
        }
    } catch (const std::runtime_error&) {
        raised = true;
    }
    game.rec.onWait = nullptr;
    game.rec.onCardMoved = nullptr;
    QVERIFY2(waits >= raiseAt, "the operation did not wait that often");
    QCOMPARE(raised, propagates);

    QVERIFY(!game.g.busy());
    QCOMPARE(game.g.screenCursor(), ScreenCursor::Normal);
    QVERIFY(game.g.cardHandlersAttached());
    QVERIFY(game.g.cardDragAttached());
    QVERIFY(!game.g.dragging());
    QVERIFY(!game.rec.flashOn);
    if (boardIntact)
        QVERIFY2(game.g.checkInvariants().isEmpty(),
                 qPrintable(game.g.checkInvariants().join(u'\n')));

    // Plays on: a new game, and a move in it.
    QVERIFY(game.g.newGame());
    QVERIFY(game.g.checkInvariants().isEmpty());
    const auto [from, onto] = game.g.tipp();
    if (cards::isValid(from) && cards::isValid(onto)) {
        game.player.dragToPile(from, game.g.card(onto).Tag);
        QCOMPARE(game.g.moves(), 1);
    }
    QVERIFY(game.g.checkInvariants().isEmpty());
}

QTEST_APPLESS_MAIN(TestReentrancy)
#include "tst_reentrancy.moc"
