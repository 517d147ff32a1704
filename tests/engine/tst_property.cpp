// Thousands of seeded games played by a random player: after every operation
// the board must be consistent, and undo must lead back to the deal.
#include "fixture.h"

#include <QTest>

using namespace tavo;

namespace {
constexpr int kGames = 2000;
constexpr int kMaxOperations = 150;

int randomTopCard(GameEngine& g, Xoshiro256& rnd) {
    QList<int> tops;
    for (int s = 1; s <= kPileCount; ++s)
        if (g.pileCount(s) > 0)
            tops << g.topCard(s);
    return tops.isEmpty() ? 0 : tops[rnd.bounded(int(tops.size()))];
}
} // namespace

class TestProperty : public QObject {
    Q_OBJECT
private slots:
    void randomPlayKeepsTheBoardConsistent();
    void undoLeadsBackToTheDeal();
};

void TestProperty::randomPlayKeepsTheBoardConsistent() {
    qint64 checked = 0;
    int won = 0, lost = 0;
    for (int round = 0; round < kGames; ++round) {
        Game game({.seed = quint64(round) * 7919 + 1, .deal = false});
        GameEngine& g = game.g;
        AutoPlayer& player = game.player;
        Xoshiro256 rnd{quint64(round)};
        g.setSound(round % 2 == 0);
        game.rec.answerYes = round % 3 == 0;
        g.firstGame();
        QString last = QStringLiteral("deal");
        auto check = [&] {
            ++checked;
            const QStringList broken = g.checkInvariants();
            if (!broken.isEmpty())
                QFAIL(qPrintable(QStringLiteral("game %1 after %2: %3")
                                     .arg(round)
                                     .arg(last, broken.join(QStringLiteral("; ")))));
            if (!g.won() && !g.lost()) {
                QCOMPARE(g.moves(), g.undoCount());
                if (g.control(ControlId::BtnUnddo).visible != (g.moves() > 0))
                    QFAIL(qPrintable(QStringLiteral("game %1 after %2: undo control shown wrongly")
                                         .arg(round)
                                         .arg(last)));
            }
        };
        check();
        for (int op = 0; op < kMaxOperations && !QTest::currentTestFailed(); ++op) {
            if (g.won())
                break;
            game.now += rnd.bounded(20'000);
            switch (rnd.bounded(16)) {
            case 0:
            case 1:
            case 2:
            case 3:
                last = QStringLiteral("suggested move");
                player.step();
                break;
            case 4:
            case 5: {
                last = QStringLiteral("drop at random");
                if (const int n = randomTopCard(g, rnd))
                    player.dragTo(n, QPoint(rnd.bounded(900) - 50, rnd.bounded(560) - 30));
                break;
            }
            case 6:
                last = QStringLiteral("automatic placement");
                player.autoPlace(1 + rnd.bounded(52));
                break;
            case 7:
            case 8:
                last = QStringLiteral("undo");
                g.btn_unddoClick();
                break;
            case 9:
                last = QStringLiteral("reshuffle");
                g.bild_goClick();
                break;
            case 10:
                last = QStringLiteral("level change");
                g.btn_stufeClick(1 + rnd.bounded(3));
                break;
            case 11:
                last = QStringLiteral("fan of a pile");
                g.SlotClick(1 + rnd.bounded(18));
                break;
            case 12:
                last = QStringLiteral("fan of a target pile");
                g.back_oben_Click(1 + rnd.bounded(4));
                break;
            case 13:
                last = QStringLiteral("suggestion shown");
                g.p_karten_MouseDown(MouseButton::Right);
                break;
            case 14:
                last = QStringLiteral("clock");
                g.t_kopfTimer();
                g.t_blinkerTimer();
                break;
            case 15:
                last = QStringLiteral("new game");
                if (rnd.bounded(4) == 0)
                    g.newGame();
                break;
            }
            check();
        }
        won += g.won();
        lost += g.lost();
    }
    qInfo("checked the board after %lld operations in %d games (%d won, %d lost)", checked, kGames,
          won, lost);
}

void TestProperty::undoLeadsBackToTheDeal() {
    int games = 0;
    qint64 undone = 0;
    for (int round = 0; round < 1000; ++round) {
        Xoshiro256 rnd{quint64(round) + 5};
        Game game({.level = 1 + rnd.bounded(3), .seed = quint64(round) + 100'000});
        GameEngine& g = game.g;
        AutoPlayer& player = game.player;
        const BoardImage deal = boardImage(g);
        // Moves only: a reshuffle is not taken back by undo.
        for (int op = 0; op < 60 && !g.won() && !g.lost(); ++op) {
            if (rnd.bounded(3) == 0) {
                if (const int n = randomTopCard(g, rnd))
                    player.dragTo(n, QPoint(rnd.bounded(800), 140 + rnd.bounded(300)));
            } else if (g.label(LabelId::Mischen).Tag == 0) {
                player.step();
            }
        }
        if (g.won() || g.lost())
            continue;
        const int k = g.moves();
        for (int i = 0; i < k; ++i)
            QVERIFY(g.btn_unddoClick());
        undone += k;
        ++games;
        QCOMPARE(g.moves(), 0);
        QVERIFY2(boardImage(g) == deal, qPrintable(QStringLiteral("game %1").arg(round)));
    }
    qInfo("undid %lld moves back to the deal in %d games", undone, games);
    QVERIFY(games > 100);
}

QTEST_APPLESS_MAIN(TestProperty)
#include "tst_property.moc"
