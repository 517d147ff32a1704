// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-made positions with known answers, the text form, and seeded deals whose
// winning lines the engine plays out.
#include "engine/autoplayer.h"
#include "engine/engine.h"
#include "solver/positions.h"
#include "solver/replay.h"
#include "solver/solver.h"

#include <QTest>

#include <map>

using namespace tavo;
using solver::Position;
using solver::Verdict;

Q_DECLARE_METATYPE(tavo::solver::Verdict)

namespace {
constexpr int kreuz(int rank) {
    return rank;
}
constexpr int karo(int rank) {
    return 13 + rank;
}

// Cards of the suits not listed lie on their target piles.
Position position(int level, std::map<int, std::vector<int>> piles, int karoUp, int kreuzUp = 13) {
    Position p;
    p.level = level;
    p.targets = {0, karoUp, 13, 13, kreuzUp};
    for (auto& [s, list] : piles)
        p.piles[std::size_t(s)] = list;
    return p;
}

// Karo 5 lies on pile 1, Karo 4 under Karo 6 on pile 2. Laying Karo 5 on Karo 6
// first buries Karo 4 for good; Karo 6 must go onto Karo 7 first.
Position greedyTrap() {
    return position(2,
                    {{1, {karo(5)}},
                     {2, {karo(4), karo(6)}},
                     {3, {karo(7)}},
                     {4, {karo(13), karo(12), karo(11), karo(10), karo(9), karo(8)}}},
                    3);
}
} // namespace

class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void knownPositions_data() {
        QTest::addColumn<Position>("pos");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<int>("lineLength"); // winnable: moves in the line, -1 for any
        QTest::addColumn<int>("mostUp");     // not winnable: most cards that reach the targets
        QTest::addColumn<int>("searched");   // positions searched with every pruning on, -1 for any

        QTest::addRow("won at once")
            << position(2, {{1, {karo(13), karo(12)}}}, 11) << Verdict::Winnable << 0 << 52 << -1;
        const auto oneMove = [](int level) {
            return position(level, {{1, {karo(11), karo(12)}}, {2, {karo(13)}}}, 10);
        };
        QTest::addRow("one move from a win, level 1")
            << oneMove(1) << Verdict::Winnable << 1 << 52 << -1;
        QTest::addRow("one move from a win, level 3")
            << oneMove(3) << Verdict::Winnable << 1 << 52 << -1;
        // Karo König covers Karo 11; Karo Dame may only go onto her King.
        const auto kingOnEmpty = [](int level) {
            return position(level, {{1, {karo(11), karo(13)}}, {2, {karo(12)}}}, 10);
        };
        QTest::addRow("King onto an empty pile, level 1")
            << kingOnEmpty(1) << Verdict::Winnable << 1 << 52 << -1;
        QTest::addRow("King may not move, level 2")
            << kingOnEmpty(2) << Verdict::NotWinnable << 0 << 49 << 1;
        QTest::addRow("King may not move, level 3")
            << kingOnEmpty(3) << Verdict::NotWinnable << 0 << 49 << 1;
        // Every pile is taken: Karo König must wait for a move to empty one
        // (Karo Bube onto Karo Dame, or any Kreuz onto its successor).
        const auto noEmptyPile = [] {
            std::map<int, std::vector<int>> piles{{1, {karo(7), kreuz(1), karo(13)}},
                                                  {2, {karo(11)}},
                                                  {3, {karo(12)}},
                                                  {16, {karo(8)}},
                                                  {17, {karo(9)}},
                                                  {18, {karo(10)}}};
            for (int rank = 2; rank <= 13; ++rank)
                piles[rank + 2] = {kreuz(rank)};
            return position(1, piles, 6, 0);
        };
        QTest::addRow("King onto a pile a move empties, level 1")
            << noEmptyPile() << Verdict::Winnable << -1 << 52 << -1;
        // Empty piles abound, but the lone Kreuz König stays; Karo Dame covers
        // her King, who covers Karo 11.
        QTest::addRow("lone King stays, level 1")
            << position(1, {{1, {kreuz(13)}}, {2, {kreuz(12), karo(11), karo(13), karo(12)}}}, 10,
                        11)
            << Verdict::NotWinnable << 0 << 47 << 1;
        // One move, and it leads nowhere: Karo 6 can never be taken, since Karo 7
        // lies under Karo 9, which Karo 8 holds down. A lost position the bound
        // sees at once.
        QTest::addRow("lost without a cycle")
            << position(2,
                        {{1, {karo(5)}},
                         {2, {karo(4), karo(6)}},
                         {3, {karo(7), karo(9), karo(8)}},
                         {4, {karo(13), karo(12), karo(11), karo(10)}}},
                        3)
            << Verdict::NotWinnable << 0 << 42 << 1;
        QTest::addRow("greedy loses, the solver wins")
            << greedyTrap() << Verdict::Winnable << -1 << 52 << -1;
    }

    // Every pruning switched on and off gives the same answer; every winning
    // line wins on the engine.
    void knownPositions() {
        QFETCH(Position, pos);
        QFETCH(Verdict, verdict);
        QFETCH(int, lineLength);
        QFETCH(int, mostUp);
        QFETCH(int, searched);
        for (const bool memo : {true, false})
            for (const bool safe : {true, false})
                for (const bool deadEnds : {true, false}) {
                    solver::Options o;
                    o.memo = memo;
                    o.safeMoves = safe;
                    o.deadEnds = deadEnds;
                    const solver::Result r = solver::solve(pos, o);
                    QCOMPARE(r.verdict, verdict);
                    QCOMPARE(r.mostCardsUp, mostUp);
                    if (memo && safe && deadEnds && searched >= 0)
                        QCOMPARE(r.nodes, searched);
                    if (verdict == Verdict::Winnable) {
                        if (lineLength >= 0)
                            QCOMPARE(int(r.line.size()), lineLength);
                        QString why;
                        QVERIFY2(solver::replayWins(pos, r.line, &why), qPrintable(why));
                    } else {
                        QVERIFY(r.line.empty());
                    }
                }
    }

    // The game's own suggestion lays Karo 5 on Karo 6 first and loses.
    void greedyPlayerLosesTheTrap() {
        NullPresentation screen;
        GameEngine engine(screen, std::make_unique<SeededRandom>(1));
        solver::layOut(engine, greedyTrap());
        // No reshuffle left: the game ends when no move is left.
        engine.bild_goClick();
        engine.bild_goClick();
        AutoPlayer player(engine);
        for (int i = 0; i < 100 && player.step(); ++i) {
        }
        QVERIFY(!engine.won());
    }

    void refusesWhatIsNoPosition_data() {
        QTest::addColumn<Position>("pos");
        Position missing = position(1, {{1, {karo(13)}}}, 11);
        QTest::addRow("a card missing") << missing;
        Position twice = position(1, {{1, {karo(13), karo(12), karo(12)}}}, 11);
        QTest::addRow("a card twice") << twice;
        Position level = position(4, {{1, {karo(13), karo(12)}}}, 11);
        QTest::addRow("no such level") << level;
        Position bad = position(1, {{1, {karo(13), karo(12), 53}}}, 11);
        QTest::addRow("no such card") << bad;
    }
    void refusesWhatIsNoPosition() {
        QFETCH(Position, pos);
        QVERIFY(!solver::isValid(pos));
        const solver::Result r = solver::solve(pos);
        QCOMPARE(r.verdict, Verdict::NotWinnable);
        QCOMPARE(r.nodes, 0);
    }

    // A solver stopped by its limit or from outside never calls a deal lost.
    void stoppedIsUndecided() {
        // Seed 9's deal needs more than a handful of positions on level 2.
        const Position deal = solver::dealtPosition(9, 2);
        solver::Options few;
        few.maxNodes = 3;
        QCOMPARE(solver::solve(deal, few).verdict, Verdict::Undecided);

        std::atomic_bool stop = true;
        solver::Options cancelled;
        cancelled.cancel = &stop;
        cancelled.memo = false; // without memory the search runs long enough to be stopped
        cancelled.safeMoves = false;
        cancelled.deadEnds = false;
        int undecided = 0;
        for (quint64 seed = 1; seed <= 20; ++seed) {
            const solver::Result r = solver::solve(solver::dealtPosition(seed, 1), cancelled);
            QVERIFY(r.verdict != Verdict::NotWinnable || r.nodes < 1024);
            undecided += r.verdict == Verdict::Undecided;
        }
        QVERIFY(undecided > 0);
    }

    // The engine plays every winning line of a sample of the game's deals to a
    // won game; a line the game would not allow is caught.
    void seededDealsReplay() {
        int won[4] = {};
        for (quint64 seed = 1; seed <= 150; ++seed) {
            solver::Verdict byLevel[4] = {};
            for (int level = 1; level <= 3; level += 1) {
                const Position deal = solver::dealtPosition(seed, level);
                const solver::Result r = solver::solve(deal);
                QVERIFY2(r.verdict != Verdict::Undecided, qPrintable(QString::number(seed)));
                byLevel[level] = r.verdict;
                if (r.verdict != Verdict::Winnable)
                    continue;
                ++won[level];
                QString why;
                QVERIFY2(solver::replaySeedWins(seed, level, r.line, &why),
                         qPrintable(
                             QStringLiteral("seed %1 level %2: %3").arg(seed).arg(level).arg(why)));
                if (!r.line.empty()) {
                    // Before its last move a winning line has not won yet.
                    std::vector<solver::Move> bad(r.line.begin(), r.line.end() - 1);
                    QVERIFY(!solver::replaySeedWins(seed, level, bad));
                    bad = r.line;
                    bad.front().to = bad.front().from;
                    QVERIFY(!solver::replaySeedWins(seed, level, bad, &why));
                    QVERIFY2(why.contains(QStringLiteral("refused")), qPrintable(why));
                }
            }
            // Levels 2 and 3 share their rules; level 1 only adds moves.
            QCOMPARE(byLevel[2], byLevel[3]);
            if (byLevel[2] == Verdict::Winnable)
                QCOMPARE(byLevel[1], Verdict::Winnable);
        }
        QVERIFY(won[1] > 0);
        QVERIFY(won[2] > 0);
    }

    void textFormRoundTrip() {
        for (quint64 seed : {1, 2, 3}) {
            const Position deal = solver::dealtPosition(seed, 2);
            QString why;
            const auto back = solver::parsePosition(solver::formatPosition(deal), &why);
            QVERIFY2(back.has_value(), qPrintable(why));
            QCOMPARE(back->piles, deal.piles);
            QCOMPARE(back->targets, deal.targets);
            QCOMPARE(back->level, 2);
        }
    }

    void textForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        const QString rest = QStringLiteral("2: kaB kaD, Karo König\n");
        QTest::addRow("names and codes")
            << QStringLiteral("# Karo up to the 9\nStufe: 3\n1: Karo Zehn\n") + rest << true
            << QString();
        QTest::addRow("unknown card")
            << QStringLiteral("1: Karo 11\n") + rest << false << QStringLiteral("unbekannte Karte");
        QTest::addRow("mixed") << QStringLiteral("Stufe: 3\n1: ka10  # last\n") + rest << true
                               << QString();
        QTest::addRow("card twice") << QStringLiteral("1: kaB\n") + rest << false
                                    << QStringLiteral("Karo Bube liegt doppelt");
        QTest::addRow("gap on a target pile")
            << QStringLiteral("2: kaB kaD kaK ka9\n") << false << QStringLiteral("Karo Zehn fehlt");
        QTest::addRow("no such pile")
            << QStringLiteral("19: ka10\n") + rest << false << QStringLiteral("Stapel 19");
        QTest::addRow("no such level")
            << QStringLiteral("Stufe: 4\n") + rest << false << QStringLiteral("Stufe 1, 2 oder 3");
    }
    void textForm() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QString why;
        const auto p = solver::parsePosition(text, &why);
        QCOMPARE(p.has_value(), ok);
        if (!ok) {
            QVERIFY2(why.contains(error), qPrintable(why));
            return;
        }
        QCOMPARE(p->level, 3);
        QCOMPARE(p->targets, (std::array<int, 5>{0, 9, 13, 13, 13}));
        QCOMPARE(p->piles[1], std::vector<int>{karo(10)});
        QCOMPARE(p->piles[2], (std::vector<int>{karo(11), karo(12), karo(13)}));
    }
};

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
