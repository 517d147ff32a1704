// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The solver's own compact copy of the board, shared by the search and its
// bounds; not part of the library's interface. Pile numbers are the engine's,
// so a line found here can be played on the engine as it stands.
#include "engine/rules.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavo::solver {

inline std::uint64_t bitOf(int n) {
    return std::uint64_t{1} << (n - 1);
}

struct Board {
    std::array<std::array<std::uint8_t, cards::kCount>, kPileCount + 1> pile{};
    std::array<std::uint8_t, kPileCount + 1> height{};
    std::array<std::uint8_t, kTargetCount + 1> up{};
    // Cards on the lower piles that a move has laid (bit n - 1). Every card
    // moves at most once: a card can only go onto its successor and then lies
    // on it; a King on level 1 leaves for an empty pile and is then alone. So
    // this set and the target heights fix the whole position.
    std::uint64_t moved = 0;
    int cardsUp = 0;

    int top(int s) const {
        const int h = height[static_cast<std::size_t>(s)];
        return h > 0 ? pile[static_cast<std::size_t>(s)][static_cast<std::size_t>(h - 1)] : kNoCard;
    }
    void push(int s, int n) {
        auto& h = height[static_cast<std::size_t>(s)];
        pile[static_cast<std::size_t>(s)][h] = static_cast<std::uint8_t>(n);
        ++h;
    }
    // Whether card n (not on a target pile) is on the target piles already.
    bool isUp(int n) const {
        return cards::rankOf(n) <= up[static_cast<std::size_t>(cards::targetPileOf(n))];
    }
};

} // namespace tavo::solver
