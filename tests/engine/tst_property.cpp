// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of seeded games played by a random player: after every operation
// the board must be consistent, and undo must lead back to the deal.
#include "fixture.h"

#include <QTest>

#include <limits>

using namespace tavo;

namespace {
// Each game ends after this many operations, on a win, or at its first violation.
constexpr int kGames = 2000;
constexpr int kMaxOperations = 150;

// Gathers the top card of every non-empty pile and picks one, or returns 0 when all piles are
// empty; callers skip the move on 0.
int randomTopCard(GameEngine& g, Xoshiro256& rnd) {
    QList<int> tops;
    for (int s = 1; s <= kPileCount; ++s)
        if (g.pileCount(s) > 0)
            tops << g.topCard(s);
    return tops.isEmpty() ? 0 : tops[rnd.bounded(int(tops.size()))];
}

// Numbers just outside and far outside each range, and where the ranges of the
// other kinds end (a pile number is no card number's limit, and so on).
constexpr int kNoCards[] = {std::numeric_limits<int>::min(), -1, 0, 53, 54,
                            std::numeric_limits<int>::max()};
// 19 is one past the highest pile number used below (1 + bounded(18)), and 52 and 53 are the ends
// of the card range.
constexpr int kNoPiles[] = {std::numeric_limits<int>::min(), -1, 0, 19, 52, 53};
// 5 is one past the four target piles; 13 and 18 are where the other ranges end.
constexpr int kNoTargets[] = {-1, 0, 5, 13, 18, std::numeric_limits<int>::max()};
constexpr int kNoPilePositions[] = {-1, 0, 53, 1000};
constexpr int kNoTargetPositions[] = {std::numeric_limits<int>::min(), -1, 14, 52};
constexpr int kNoLevels[] = {-1, 0, 4, 100};

// N comes from the array's type, so each table is indexed within its own size.
template <std::size_t N> int pick(const int (&numbers)[N], Xoshiro256& rnd) {
    return numbers[rnd.bounded(int(N))];
}

// Calls one public entry of the engine with a number that names nothing. The
// read access and the drop rule refuse it with the engine's error; the
// handlers of the window's events ignore it. Either way the board stays as it
// is. Returns what went wrong, or an empty text.
QString feedOutOfRange(GameEngine& g, Xoshiro256& rnd) {
    // Snapshot taken before the call; any difference afterwards is reported as a change to the
    // game.
    const BoardImage before = boardImage(g);
    const int points = g.points();
    const int moves = g.moves();
    const int level = g.level();
    QString call;
    bool refused = false;
    // Only EPlayingCard counts as a refusal. Any other exception is not caught here and leaves
    // this function.
    auto expectRefusal = [&](const QString& what, auto&& read) {
        call = what;
        try {
            read();
        } catch (const EPlayingCard&) {
            refused = true;
        }
    };
    ShiftState held;
    held.left = true;
    ShiftState doubleRight;
    doubleRight.right = true;
    doubleRight.doubleClick = true;
    // Entries 0 to 9 are read accesses and the drop rule; 10 to 16 fall through to the handler
    // branch, where 16 is the level button.
    const int entry = rnd.bounded(17);
    switch (entry) {
    case 0: {
        const int n = pick(kNoCards, rnd);
        expectRefusal(QStringLiteral("card(%1)").arg(n), [&] { return g.card(n).top; });
        break;
    }
    case 1: {
        const int n = pick(kNoCards, rnd);
        expectRefusal(QStringLiteral("FindDropPile(%1)").arg(n), [&] { return g.FindDropPile(n); });
        break;
    }
    case 2: {
        const int s = pick(kNoPiles, rnd);
        expectRefusal(QStringLiteral("slot(%1)").arg(s), [&] { return g.slot(s).visible; });
        break;
    }
    case 3: {
        const int s = pick(kNoPiles, rnd);
        expectRefusal(QStringLiteral("pileCount(%1)").arg(s), [&] { return g.pileCount(s); });
        break;
    }
    case 4: {
        const int s = pick(kNoPiles, rnd);
        expectRefusal(QStringLiteral("topCard(%1)").arg(s), [&] { return g.topCard(s); });
        break;
    }
    case 5: {
        // Only one argument is out of range at a time: either a bad pile with position 1, or a
        // real pile with a bad position.
        const bool badPile = rnd.bounded(2) == 0;
        const int s = badPile ? pick(kNoPiles, rnd) : 1 + rnd.bounded(kPileCount);
        const int p = badPile ? 1 : pick(kNoPilePositions, rnd);
        expectRefusal(QStringLiteral("pileCard(%1, %2)").arg(s).arg(p),
                      [&] { return g.pileCard(s, p); });
        break;
    }
    case 6: {
        const int t = pick(kNoTargets, rnd);
        expectRefusal(QStringLiteral("target(%1)").arg(t), [&] { return g.target(t).Hint; });
        break;
    }
    case 7: {
        const int t = pick(kNoTargets, rnd);
        expectRefusal(QStringLiteral("targetCount(%1)").arg(t), [&] { return g.targetCount(t); });
        break;
    }
    case 8: {
        const int t = pick(kNoTargets, rnd);
        expectRefusal(QStringLiteral("neededOnTarget(%1)").arg(t),
                      [&] { return g.neededOnTarget(t); });
        break;
    }
    case 9: {
        const bool badTarget = rnd.bounded(2) == 0;
        const int t = badTarget ? pick(kNoTargets, rnd) : 1 + rnd.bounded(kTargetCount);
        // With a bad target the position is 0, which is not listed among the bad target positions.
        const int p = badTarget ? 0 : pick(kNoTargetPositions, rnd);
        expectRefusal(QStringLiteral("targetCard(%1, %2)").arg(t).arg(p),
                      [&] { return g.targetCard(t, p); });
        break;
    }
    default: {
        // Event handlers: nothing happens, nothing is raised.
        const int n = pick(kNoCards, rnd);
        const int s = pick(kNoPiles, rnd);
        const int t = pick(kNoTargets, rnd);
        const int l = pick(kNoLevels, rnd);
        call = QStringLiteral("handler %1 with %2/%3/%4/%5").arg(entry).arg(n).arg(s).arg(t).arg(l);
        try {
            switch (entry) {
            case 10:
                g.CardMouseDown(n, MouseButton::Left, held);
                break;
            case 11:
                g.CardMouseDown(n, MouseButton::Right, doubleRight);
                break;
            case 12:
                g.CardMouseMove(n, held, QPoint(300, 300));
                break;
            case 13:
                g.CardMouseEnter(n);
                break;
            case 14:
                g.SlotClick(s);
                break;
            case 15:
                g.back_oben_Click(t);
                g.back_MouseEnter(t);
                break;
            default:
                // An out-of-range level that is accepted is reported at once, before the board is
                // compared.
                if (g.btn_stufeClick(l))
                    return QStringLiteral("level %1 accepted").arg(l);
                break;
            }
        } catch (const std::exception& e) {
            return call + QStringLiteral(" raised ") + QString::fromUtf8(e.what());
        }
        refused = true; // ignoring is the handlers' refusal
        break;
    }
    }
    // Reached without a refusal only when the read returned normally.
    if (!refused)
        return call + QStringLiteral(" was not refused");
    if (!(boardImage(g) == before) || g.points() != points || g.moves() != moves ||
        g.level() != level)
        return call + QStringLiteral(" changed the game");
    return {};
}
} // namespace

class TestProperty : public QObject {
    Q_OBJECT
private slots:
    void randomPlayKeepsTheBoardConsistent();
    void undoLeadsBackToTheDeal();
};

// After every operation of the random player one call with a number out of
// range follows; violations are counted over all games and must stay 0.
void TestProperty::randomPlayKeepsTheBoardConsistent() {
    qint64 operations = 0;
    qint64 outOfRange = 0;
    int violations = 0;
    int won = 0, lost = 0;
    for (int round = 0; round < kGames; ++round) {
        // Each round gets its own seed (round 0 uses 1, round 1 uses 7920). The deal waits until
        // sound and the recorder's answer are set, and is then made by firstGame.
        Game game({.seed = quint64(round) * 7919 + 1, .deal = false});
        GameEngine& g = game.g;
        AutoPlayer& player = game.player;
        Xoshiro256 rnd{std::uint64_t(round)};
        // The out-of-range numbers come from their own generator, so they draw nothing from the
        // player's sequence in rnd.
        Xoshiro256 edges{std::uint64_t(round) + 1'000'003};
        // Sound is on in even rounds, and answerYes is set in every third round (0, 3, 6, …).
        g.setSound(round % 2 == 0);
        game.rec.answerYes = round % 3 == 0;
        g.firstGame();
        QString last = QStringLiteral("deal");
        // What is broken after the last operation; empty when all holds.
        auto broken = [&]() -> QString {
            const QStringList failures = g.checkInvariants();
            if (!failures.isEmpty())
                return failures.join(QStringLiteral("; "));
            if (!g.won() && !g.lost()) {
                if (g.moves() != g.undoCount())
                    return QStringLiteral("%1 moves, %2 undo entries")
                        .arg(g.moves())
                        .arg(g.undoCount());
                if (g.control(ControlId::BtnUnddo).visible != (g.moves() > 0))
                    return QStringLiteral("undo control shown wrongly");
            }
            return {};
        };
        // Counts a violation and gives up this game, whose board can no longer be trusted.
        auto violated = [&](const QString& what) {
            if (what.isEmpty())
                return false;
            if (++violations <= 10)
                qWarning("game %d after %s: %s", round, qPrintable(last), qPrintable(what));
            return true;
        };
        // The deal itself counts as one operation and is checked like the rest.
        ++operations;
        if (violated(broken()))
            continue;
        for (int op = 0; op < kMaxOperations; ++op) {
            if (g.won())
                break;
            // Advances the fixture's clock by a random amount below 20000 before each operation.
            game.now += rnd.bounded(20'000);
            // Sixteen equal choices: suggested moves take 4, random drops and undo take 2 each,
            // and every other operation takes 1.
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
                // Any card from 1 to 52 is tried, including ones that are not on top of a pile.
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
                // Only one draw in four starts a new game, so this happens in about 1 of 64
                // operations.
                if (rnd.bounded(4) == 0)
                    g.newGame();
                break;
            }
            ++operations;
            if (violated(broken()))
                break;
            // Set before the call so that a warning names it.
            last = QStringLiteral("a number out of range");
            ++operations;
            ++outOfRange;
            // broken() runs only after the out-of-range call itself has passed.
            if (violated(feedOutOfRange(g, edges)) || violated(broken()))
                break;
        }
        // The bools add 0 or 1 to the counts.
        won += g.won();
        lost += g.lost();
    }
    qInfo("%lld operations (%lld of them with numbers out of range) in %d games "
          "(%d won, %d lost): %d violations",
          operations, outOfRange, kGames, won, lost, violations);
    QCOMPARE(violations, 0);
}

void TestProperty::undoLeadsBackToTheDeal() {
    int games = 0;
    qint64 undone = 0;
    for (int round = 0; round < 1000; ++round) {
        Xoshiro256 rnd{quint64(round) + 5};
        // Levels 1 to 3 are drawn at random, and the seeds do not overlap those of the other test.
        Game game({.level = 1 + rnd.bounded(3), .seed = quint64(round) + 100'000});
        GameEngine& g = game.g;
        AutoPlayer& player = game.player;
        // Snapshot of the deal, compared after all moves are undone.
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
        // Won or lost games are left out; only unfinished games are undone.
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
    // At least 101 of the 1000 games must have stayed unfinished and been undone.
    QVERIFY(games > 100);
}

QTEST_APPLESS_MAIN(TestProperty)
#include "tst_property.moc"
