// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding one deal without a reshuffle: the game's deals for seeds 1..500,
// taken in turn, on each rule set. The deals are made before the clock runs.
#include "solver/positions.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const std::vector<tavo::solver::Position>& deals(int level) {
    static std::vector<tavo::solver::Position> byLevel[4];
    auto& list = byLevel[level];
    if (list.empty())
        for (quint64 seed = 1; seed <= 500; ++seed)
            list.push_back(tavo::solver::dealtPosition(seed, level));
    return list;
}

void decideDeal(benchmark::State& state, bool memo, bool safeMoves, bool deadEnds = true) {
    const auto& list = deals(int(state.range(0)));
    tavo::solver::Options options;
    options.memo = memo;
    options.safeMoves = safeMoves;
    options.deadEnds = deadEnds;
    std::size_t i = 0;
    std::int64_t nodes = 0;
    for (auto _ : state) {
        const auto r = tavo::solver::solve(list[i++ % list.size()], options);
        nodes += r.nodes;
        benchmark::DoNotOptimize(r.verdict);
    }
    state.counters["nodes/deal"] = benchmark::Counter(double(nodes) / double(state.iterations()));
}

void BM_SolveDeal(benchmark::State& state) {
    decideDeal(state, true, true);
}
void BM_SolveDealWithoutSafeMoves(benchmark::State& state) {
    decideDeal(state, true, false);
}
void BM_SolveDealWithoutDeadEnds(benchmark::State& state) {
    decideDeal(state, true, true, false);
}

} // namespace

// Level 1, and level 2 for the rules of levels 2 and 3.
BENCHMARK(BM_SolveDeal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveDealWithoutSafeMoves)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveDealWithoutDeadEnds)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
