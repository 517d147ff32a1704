// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the engine deals and plays, without any screen.
#include "engine/autoplayer.h"
#include "engine/engine.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration times one newGame on the same engine, seeded with 1; firstGame runs once before
// the loop, so only the repeated deals are timed.
void BM_DealWithCheckMoves(benchmark::State& state) {
    tavo::NullPresentation screen;
    tavo::GameEngine game(screen, std::make_unique<tavo::SeededRandom>(1));
    game.firstGame();
    for (auto _ : state) {
        game.newGame(); // reset, deal 52 cards, transfers, hints, suggestion
        // Handing tipp()'s result to DoNotOptimize keeps the compiler from dropping the call, so
        // the hint work stays in the figure.
        benchmark::DoNotOptimize(game.tipp());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DealWithCheckMoves);

void BM_WholeGameByThePlayer(benchmark::State& state) {
    tavo::NullPresentation screen;
    tavo::GameEngine game(screen, std::make_unique<tavo::SeededRandom>(2));
    game.firstGame();
    tavo::AutoPlayer player(game);
    std::int64_t steps = 0;
    for (auto _ : state) {
        game.newGame();
        // The cap of 1000 steps ends a game in which step() keeps returning true; a capped game
        // adds exactly 1000 to steps.
        for (int i = 0; i < 1000 && player.step(); ++i)
            ++steps;
    }
    state.SetItemsProcessed(state.iterations());
    // Steps per game, e.g. three games of 120, 80 and 100 steps give 300 / 3 = 100.
    state.counters["steps/game"] = benchmark::Counter(double(steps) / double(state.iterations()));
}
BENCHMARK(BM_WholeGameByThePlayer);

// The loop deals nothing new, so every check runs on the position that firstGame left.
void BM_CheckInvariants(benchmark::State& state) {
    tavo::NullPresentation screen;
    tavo::GameEngine game(screen, std::make_unique<tavo::SeededRandom>(3));
    game.firstGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.checkInvariants());
}
BENCHMARK(BM_CheckInvariants);

} // namespace

BENCHMARK_MAIN();
