// SPDX-License-Identifier: GPL-3.0-or-later
// tavo64-solve: decides whether a deal can be won without a reshuffle.
//   tavo64-solve --seed 42 [--level 2] [--line]
//   tavo64-solve deal.txt [--line]
//   tavo64-solve --seeds 1..10000 [--level 1] [--replay] [--compare]
#include "solver/positions.h"
#include "solver/replay.h"
#include "solver/solver.h"
#include "solver/stats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <chrono>
#include <ctime>
#include <optional>

using namespace tavo;

namespace {

// Made on first use and shared by every caller, so all standard output goes through one stream.
QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}
// The same for standard error, kept apart from out() so diagnostics stay separate from the summary
// lines.
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

struct Timed {
    solver::Result result;
    double ms = 0;    // by the clock on the wall
    double cpuMs = 0; // processor time: what other programs on the machine cost it matters less
};

// Reads both clocks around the one solve call. Wall time also counts time spent waiting on other
// processes, while std::clock counts only this process's processor time, which is why decideRange
// ranks the slowest seed by cpuMs.
Timed timedSolve(const solver::Position& p, const solver::Options& options) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    Timed t{solver::solve(p, options), 0, 0};
    // Clock ticks become milliseconds: for example 25000 ticks at a CLOCKS_PER_SEC of 1000000 give
    // 25 ms.
    t.cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    t.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return t;
}

// Undecided leaves the switch and reaches the final return, as does any verdict value the switch
// does not list.
QString verdictText(const solver::Result& r) {
    switch (r.verdict) {
    case solver::Verdict::Winnable:
        return QStringLiteral("gewinnbar ohne Mischen (%1 Züge)").arg(r.line.size());
    case solver::Verdict::NotWinnable:
        return QStringLiteral("nicht gewinnbar ohne Mischen (höchstens %1 Karten auf den "
                              "Zielstapeln)")
            .arg(r.mostCardsUp);
    case solver::Verdict::Undecided:
        break;
    }
    return QStringLiteral("unentschieden (Grenze erreicht)");
}

// Moves are numbered from 1, right-aligned in a field three wide, so the first line begins "  1.".
void printLine(const std::vector<solver::Move>& line) {
    int k = 0;
    for (const solver::Move& m : line)
        out() << QStringLiteral("%1. %2 von Stapel %3 auf Stapel %4\n")
                     .arg(++k, 3)
                     .arg(solver::cardName(m.card))
                     .arg(m.from)
                     .arg(m.to);
}

// Returns 0 when the deal is decided either way, 3 when the game rejects a winning line, and 4
// when the search stopped undecided. Only winning lines are replayed.
int decideOne(const solver::Position& p, const solver::Options& options, bool showLine,
              std::optional<quint64> seed) {
    const Timed t = timedSolve(p, options);
    out() << QStringLiteral("Stufe %1: %2; %3 Stellungen, %4 ms\n")
                 .arg(p.level)
                 .arg(verdictText(t.result))
                 .arg(t.result.nodes)
                 .arg(t.ms, 0, 'f', 3);
    if (t.result.verdict == solver::Verdict::Winnable) {
        if (showLine)
            printLine(t.result.line);
        QString why;
        // With a seed the line is replayed on the deal the game itself makes from that seed and
        // level; without one it is replayed from the position as given.
        const bool ok = seed ? solver::replaySeedWins(*seed, p.level, t.result.line, &why)
                             : solver::replayWins(p, t.result.line, &why);
        if (!ok) {
            err() << "Das Spiel weist den Lösungsweg zurück: " << why << "\n";
            return 3;
        }
    }
    return t.result.verdict == solver::Verdict::Undecided ? 4 : 0;
}

struct RangeChecks {
    bool replay = false;  // every winning line played through the game
    bool compare = false; // every deal decided once more without the dead-end bound
};

// Decides seeds first..last on `level` and prints the summary; false when a
// winning line failed its replay or the two searches of a comparison differ.
bool decideRange(quint64 first, quint64 last, int level, const solver::Options& options,
                 RangeChecks checks) {
    std::vector<double> times;
    std::vector<double> cpuTimes;
    // One entry per seed: for 1..10000 that is 10000 times in each vector.
    times.reserve(std::size_t(last - first + 1));
    cpuTimes.reserve(std::size_t(last - first + 1));
    int winnable = 0;
    int undecided = 0;
    int replayFailures = 0;
    int differences = 0;
    std::int64_t maxNodes = 0;
    std::int64_t maxMemo = 0;
    quint64 slowest = first;
    // Starting below any measurable time lets the first seed always become the slowest, even at 0
    // ms.
    double slowestMs = -1;
    for (quint64 seed = first; seed <= last; ++seed) {
        const solver::Position deal = solver::dealtPosition(seed, level);
        const Timed t = timedSolve(deal, options);
        // The comparison is strict, so among equal processor times the earliest seed is kept.
        if (t.cpuMs > slowestMs) {
            slowestMs = t.cpuMs;
            slowest = seed;
        }
        times.push_back(t.ms);
        cpuTimes.push_back(t.cpuMs);
        maxNodes = std::max(maxNodes, t.result.nodes);
        maxMemo = std::max(maxMemo, t.result.memoEntries);
        // The second solve is neither timed nor counted in the statistics. A difference is either
        // another verdict or another highest count of cards on the target piles.
        if (checks.compare) {
            solver::Options without = options;
            without.deadEnds = false;
            const solver::Result r = solver::solve(deal, without);
            if (r.verdict != t.result.verdict || r.mostCardsUp != t.result.mostCardsUp) {
                ++differences;
                err() << "Spiel " << seed << ": ohne Sackgassen-Schranke anders entschieden\n";
            }
        }
        // An undecided deal is counted here and then skipped by the next test, because it is not
        // winnable.
        if (t.result.verdict == solver::Verdict::Undecided) {
            ++undecided;
            err() << "Spiel " << seed << ": unentschieden\n";
        }
        if (t.result.verdict != solver::Verdict::Winnable)
            continue;
        ++winnable;
        QString why;
        // Only winning lines are replayed, and only with --replay; `why` receives the game's
        // reason for a rejection.
        if (checks.replay && !solver::replaySeedWins(seed, level, t.result.line, &why)) {
            ++replayFailures;
            err() << "Spiel " << seed << ": Lösungsweg zurückgewiesen: " << why << "\n";
        }
    }
    const int n = int(times.size());
    // n is the number of seeds decided, so the interval is taken over every deal in the range.
    const solver::Interval ci = solver::wilson95(winnable, n);
    out() << QStringLiteral("Stufe %1, Spiele %2..%3: %4 von %5 gewinnbar ohne Mischen = %6 % "
                            "(95-%-Intervall %7 % .. %8 %)\n")
                 .arg(level)
                 .arg(first)
                 .arg(last)
                 .arg(winnable)
                 .arg(n)
                 .arg(100.0 * winnable / std::max(n, 1), 0, 'f', 2)
                 .arg(100.0 * ci.low, 0, 'f', 2)
                 .arg(100.0 * ci.high, 0, 'f', 2);
    // quantile takes its vector by value and sorts that copy, so `times` stays in seed order. With
    // 10000 values, 0.99 picks rank 9900 and 1.0 picks the largest.
    out() << QStringLiteral("  Zeit je Spiel: Median %1 ms, 99 % %2 ms, höchstens %3 ms; "
                            "höchstens %4 Stellungen, %5 im Gedächtnis\n")
                 .arg(solver::quantile(times, 0.5), 0, 'f', 3)
                 .arg(solver::quantile(times, 0.99), 0, 'f', 3)
                 .arg(solver::quantile(times, 1.0), 0, 'f', 3)
                 .arg(maxNodes)
                 .arg(maxMemo);
    out() << QStringLiteral("  Rechenzeit je Spiel: Median %1 ms, 99 % %2 ms, höchstens %3 ms "
                            "(Spiel %4)\n")
                 .arg(solver::quantile(cpuTimes, 0.5), 0, 'f', 3)
                 .arg(solver::quantile(cpuTimes, 0.99), 0, 'f', 3)
                 .arg(solver::quantile(cpuTimes, 1.0), 0, 'f', 3)
                 .arg(slowest);
    // The last summary line is built in pieces, depending on which checks ran, and ends with the
    // single newline below.
    out() << QStringLiteral("  unentschieden: %1").arg(undecided);
    if (checks.compare)
        out()
            << QStringLiteral("; ohne Sackgassen-Schranke anders entschieden: %1").arg(differences);
    if (checks.replay)
        out() << QStringLiteral("; Lösungswege im Spiel nachgespielt: %1 gewonnen, %2 "
                                "zurückgewiesen")
                     .arg(winnable - replayFailures)
                     .arg(replayFailures);
    out() << "\n";
    out().flush();
    // Undecided deals do not make the run fail; only rejected lines and comparison differences do.
    return replayFailures == 0 && differences == 0;
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before parser.process, which handles --help and unknown
    // options and ends the program itself.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo64-solve"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Entscheidet, ob ein Spiel ohne Mischen gewonnen werden kann."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("datei"),
                                 QStringLiteral("Stellung als Text, ein Stapel je Zeile"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"),
                                     QStringLiteral("das Spiel, das der Startwert N gibt"),
                                     QStringLiteral("N"));
    const QCommandLineOption seedsOpt(QStringLiteral("seeds"),
                                      QStringLiteral("alle Spiele der Startwerte A bis B"),
                                      QStringLiteral("A..B"));
    const QCommandLineOption levelOpt(QStringLiteral("level"), QStringLiteral("Stufe 1, 2 oder 3"),
                                      QStringLiteral("L"));
    const QCommandLineOption lineOpt(QStringLiteral("line"),
                                     QStringLiteral("den Lösungsweg ausgeben"));
    const QCommandLineOption replayOpt(
        QStringLiteral("replay"),
        QStringLiteral("mit --seeds: jeden Lösungsweg im Spiel selbst nachspielen"));
    const QCommandLineOption nodesOpt(QStringLiteral("max-nodes"),
                                      QStringLiteral("höchstens so viele Stellungen je Spiel"),
                                      QStringLiteral("N"));
    const QCommandLineOption compareOpt(
        QStringLiteral("compare"),
        QStringLiteral("mit --seeds: jedes Spiel auch ohne Sackgassen-Schranke entscheiden und "
                       "vergleichen"));
    parser.addOptions({seedOpt, seedsOpt, levelOpt, lineOpt, replayOpt, nodesOpt, compareOpt});
    parser.process(app);

    // Every usage error prints its reason and ends the program with exit code 2.
    const auto usage = [](const QString& why) {
        err() << why << "\n";
        return 2;
    };
    solver::Options options;
    if (parser.isSet(nodesOpt)) {
        bool ok = false;
        // Text that is not a number leaves ok false, and values below 1 are rejected, so the node
        // limit is always at least 1.
        options.maxNodes = parser.value(nodesOpt).toLongLong(&ok);
        if (!ok || options.maxNodes < 1)
            return usage(QStringLiteral("--max-nodes: eine Zahl ab 1 erwartet"));
    }
    // When --level is unset, --seeds runs levels 1 and 2, --seed uses level 1, and a file keeps
    // the level it was parsed with.
    std::optional<int> level;
    if (parser.isSet(levelOpt)) {
        bool ok = false;
        level = parser.value(levelOpt).toInt(&ok);
        if (!ok || *level < 1 || *level > 3)
            return usage(QStringLiteral("--level: 1, 2 oder 3 erwartet"));
    }
    // Exactly one source of deals is allowed. Several file names count as one source, and only the
    // first of them is read.
    const int sources = int(parser.isSet(seedOpt)) + int(parser.isSet(seedsOpt)) +
                        int(!parser.positionalArguments().isEmpty());
    if (sources != 1)
        return usage(QStringLiteral("Genau eines angeben: --seed N, --seeds A..B oder eine Datei"));

    if (parser.isSet(seedsOpt)) {
        // Only digits are accepted on each side of "..", so signs and spaces fail the match. An
        // unmatched value captures empty strings, and the test below rejects it.
        static const QRegularExpression range(QStringLiteral("^(\\d+)\\.\\.(\\d+)$"));
        const auto m = range.match(parser.value(seedsOpt));
        const quint64 first = m.captured(1).toULongLong();
        const quint64 last = m.captured(2).toULongLong();
        if (!m.hasMatch() || first > last)
            return usage(QStringLiteral("--seeds: A..B mit A <= B erwartet"));
        // The memory bound is shown in units of 1 MiB (1 << 20 bytes), rounded to whole numbers.
        out() << QStringLiteral("Höchstens %1 Stellungen je Spiel, Gedächtnis höchstens %2 MB\n")
                     .arg(options.maxNodes)
                     .arg(double(solver::memoBytesBound(options.maxNodes)) / (1 << 20), 0, 'f', 0);
        bool ok = true;
        // Levels 2 and 3 differ only in their reshuffles: one run decides both.
        for (const int l : level ? std::vector<int>{*level} : std::vector<int>{1, 2})
            ok = decideRange(first, last, l, options,
                             {parser.isSet(replayOpt), parser.isSet(compareOpt)}) &&
                 ok;
        // A failed replay or comparison in any level gives exit code 3, the same code decideOne
        // uses for a rejected line.
        return ok ? 0 : 3;
    }

    if (parser.isSet(seedOpt)) {
        bool ok = false;
        const quint64 seed = parser.value(seedOpt).toULongLong(&ok);
        if (!ok)
            return usage(QStringLiteral("--seed: eine Zahl erwartet"));
        // The deal is made from the seed at the chosen level, or at level 1 when none was given.
        const solver::Position p = solver::dealtPosition(seed, level.value_or(1));
        // With --line the starting position is printed before the verdict and the winning line.
        if (parser.isSet(lineOpt))
            out() << solver::formatPosition(p);
        return decideOne(p, options, parser.isSet(lineOpt), seed);
    }

    QFile file(parser.positionalArguments().constFirst());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return usage(QStringLiteral("%1 lässt sich nicht lesen").arg(file.fileName()));
    QString why;
    std::optional<solver::Position> p =
        solver::parsePosition(QString::fromUtf8(file.readAll()), &why);
    if (!p)
        return usage(file.fileName() + QStringLiteral(": ") + why);
    // An explicit --level replaces the level parsed from the file.
    if (level)
        p->level = *level;
    // No seed is passed, so a winning line is replayed from this position itself rather than from
    // a dealt one.
    return decideOne(*p, options, parser.isSet(lineOpt), std::nullopt);
}
