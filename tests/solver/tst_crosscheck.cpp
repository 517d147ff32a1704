// SPDX-License-Identifier: GPL-3.0-or-later
// The solver against a plain exhaustive search on thousands of small random
// positions, with each of its prunings switched on and off, and against itself
// without its dead-end bound on larger ones. Set TAVO_CROSSCHECK_POSITIONS for
// a longer run than the default (and QTEST_FUNCTION_TIMEOUT, in ms, to match).
#include "exhaustive.h"
#include "solver/replay.h"
#include "solver/solver.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>

using namespace tavo;

namespace {

// `fewest`..`most` cards left on 2..18 lower piles: the highest ranks of each
// suit, in random order; the rest on the target piles.
solver::Position randomPosition(std::mt19937& gen, int fewest = 12, int most = 20) {
    solver::Position p;
    p.level = std::uniform_int_distribution(1, 3)(gen);
    const int left = std::uniform_int_distribution(fewest, most)(gen);
    std::array<int, kTargetCount + 1> onPiles{};
    for (int k = 0; k < left;) {
        const int t = std::uniform_int_distribution(1, 4)(gen);
        if (onPiles[std::size_t(t)] < cards::kRanks) {
            ++onPiles[std::size_t(t)];
            ++k;
        }
    }
    std::vector<int> deck;
    for (int t = 1; t <= kTargetCount; ++t) {
        p.targets[std::size_t(t)] = cards::kRanks - onPiles[std::size_t(t)];
        for (int h = p.targets[std::size_t(t)]; h < cards::kRanks; ++h)
            deck.push_back(rules::nextOnTarget(t, h));
    }
    std::shuffle(deck.begin(), deck.end(), gen);
    std::array<int, kPileCount> order;
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), gen);
    // Few piles leave many empty ones; many piles leave too few for the Kings.
    const int piles = std::uniform_int_distribution(2, 18)(gen);
    for (const int n : deck)
        p.piles[std::size_t(order[std::size_t(std::uniform_int_distribution(0, piles - 1)(gen))])]
            .push_back(n);
    return p;
}

int positionsToCheck(int byDefault) {
    const int n = qEnvironmentVariableIntValue("TAVO_CROSSCHECK_POSITIONS");
    return n > 0 ? n : byDefault;
}

} // namespace

class TestCrossCheck : public QObject {
    Q_OBJECT

private slots:
    // Each position is decided by the plain search once and by the solver with
    // every combination of its prunings.
    void sameAnswerAsThePlainSearch() {
        std::mt19937 gen(20240615);
        int winnable = 0;
        int lost = 0;
        const int count = positionsToCheck(2000);
        for (int i = 0; i < count; ++i) {
            const solver::Position p = randomPosition(gen);
            const exhaustive::Outcome plain = exhaustive::decide(p);
            plain.winnable ? ++winnable : ++lost;
            for (int prunings = 0; prunings < 8; ++prunings) {
                solver::Options options;
                options.memo = (prunings & 1) != 0;
                options.safeMoves = (prunings & 2) != 0;
                options.deadEnds = (prunings & 4) != 0;
                const solver::Result r = solver::solve(p, options);
                const QString what =
                    QStringLiteral("position %1, level %2, memo %3, safe %4, dead ends %5")
                        .arg(i)
                        .arg(p.level)
                        .arg(options.memo)
                        .arg(options.safeMoves)
                        .arg(options.deadEnds);
                QVERIFY2(r.verdict != solver::Verdict::Undecided, qPrintable(what));
                QVERIFY2((r.verdict == solver::Verdict::Winnable) == plain.winnable,
                         qPrintable(what));
                QVERIFY2(r.mostCardsUp == plain.mostUp, qPrintable(what));
                QString why;
                QVERIFY2(!plain.winnable || solver::replayWins(p, r.line, &why),
                         qPrintable(what + u": " + why));
            }
        }
        // The sample must hold both answers in fair numbers to prove anything.
        QVERIFY(winnable > count / 10);
        QVERIFY(lost > count / 10);
    }

    // Positions too large for the plain search: the dead-end bound may only
    // save time, never change the verdict or the most cards up.
    void deadEndsChangeNoAnswer() {
        std::mt19937 gen(20250301);
        int winnable = 0;
        int lost = 0;
        int savedSearching = 0;
        const int count = positionsToCheck(1000);
        for (int i = 0; i < count; ++i) {
            const solver::Position p = randomPosition(gen, 20, 40);
            solver::Options without;
            without.deadEnds = false;
            const solver::Result plain = solver::solve(p, without);
            const solver::Result pruned = solver::solve(p);
            const QString what = QStringLiteral("position %1, level %2").arg(i).arg(p.level);
            QVERIFY2(plain.verdict != solver::Verdict::Undecided, qPrintable(what));
            QVERIFY2(pruned.verdict == plain.verdict, qPrintable(what));
            QVERIFY2(pruned.mostCardsUp == plain.mostCardsUp, qPrintable(what));
            QString why;
            QVERIFY2(pruned.verdict != solver::Verdict::Winnable ||
                         solver::replayWins(p, pruned.line, &why),
                     qPrintable(what + u": " + why));
            plain.verdict == solver::Verdict::Winnable ? ++winnable : ++lost;
            savedSearching += pruned.nodes < plain.nodes;
        }
        QVERIFY(winnable > count / 10);
        QVERIFY(lost > count / 10);
        // And the bound does prune: otherwise this proves nothing.
        QVERIFY(savedSearching > count / 10);
    }
};

QTEST_GUILESS_MAIN(TestCrossCheck)
#include "tst_crosscheck.moc"
