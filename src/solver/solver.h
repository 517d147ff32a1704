// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides whether a position can be played out to the end without a
// reshuffle. The solver keeps its own compact copy of the board and asks the
// engine's rules core (engine/rules.h) for every move and transfer; it never
// touches a GameEngine. Its winning lines are meant to be replayed through the
// engine (replay.h), which checks every move once more.
#include "engine/rules.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace tavo::solver {

// A position to decide: the lower piles 1..18 bottom to top, the heights of
// the target piles 1..4 (Karo, Herz, Pik, Kreuz) and the level.
struct Position {
    std::array<std::vector<int>, kPileCount + 1> piles; // index 0 unused
    std::array<int, kTargetCount + 1> targets{};        // index 0 unused
    int level = 1;
};

// Whether every card lies in exactly one place and the level exists; the
// solver refuses anything else.
bool isValid(const Position& p);

// One move of the player: card `card` from lower pile `from` onto lower pile `to`.
struct Move {
    int card = 0;
    int from = 0;
    int to = 0;
    bool operator==(const Move&) const = default;
};

enum class Verdict { Winnable, NotWinnable, Undecided };

struct Options {
    // Gives up with Undecided after this many positions searched.
    std::int64_t maxNodes = 1'000'000;
    // Polled while searching; true stops the search with Undecided.
    const std::atomic_bool* cancel = nullptr;
    // Remembers positions already found lost (keyed by the cards moved and the
    // target heights, which fix a position exactly).
    bool memo = true;
    // Plays a move at once, without trying the others, when it cannot spoil
    // anything: laying a card on a card that can never move again.
    bool safeMoves = true;
    // Gives up on a position from which no line can win or put more cards on
    // the target piles than a position already reached (deadends.h).
    bool deadEnds = true;
};

struct Result {
    Verdict verdict = Verdict::Undecided;
    std::vector<Move> line; // a winning line when Winnable
    int mostCardsUp = 0;    // most cards on the target piles in any position reached
    std::int64_t nodes = 0; // positions searched
    std::int64_t memoEntries = 0;
};

// Upper bound of the memory the memo may take, in bytes, for `maxNodes`.
std::int64_t memoBytesBound(std::int64_t maxNodes);

// Decides `position` exactly, or says Undecided when a limit or the cancel
// flag stops it first. An invalid position is NotWinnable with no nodes searched.
Result solve(const Position& position, const Options& options = {});

} // namespace tavo::solver
