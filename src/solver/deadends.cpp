// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadends.h"

#include <bit>

namespace tavo::solver {

namespace {

using std::size_t;

// The cards on the lower piles as bit sets: what lies on each card, and each
// pile.
struct Layout {
    std::array<std::uint64_t, cards::kCount + 2> above{};
    std::array<std::uint64_t, kPileCount + 1> pile{};
    std::uint64_t fixed = 0; // cards that can never be taken again
    std::uint64_t kings = 0; // Kings that may leave for an empty pile
    int emptyPiles = 0;

    Layout(const Board& b, int level) {
        for (int s = 1; s <= kPileCount; ++s) {
            const auto& p = b.pile[size_t(s)];
            const int h = b.height[size_t(s)];
            std::uint64_t onTop = 0;
            for (int k = h - 1; k >= 0; --k) {
                const int n = p[size_t(k)];
                above[size_t(n)] = onTop;
                onTop |= bitOf(n);
                if (cards::isKing(n)) {
                    // A King on the bottom of its pile is alone once it can be taken.
                    if (rules::kingsMayMove(level) && k > 0)
                        kings |= bitOf(n);
                    else
                        fixed |= bitOf(n);
                }
            }
            pile[size_t(s)] = onTop;
            emptyPiles += h == 0;
        }
        // A card lying on its own successor cannot be taken before it goes up;
        // every card a move laid lies on its successor.
        for (int n = 1; n <= cards::kCount; ++n)
            if (!cards::isKing(n) && (above[size_t(n + 1)] & bitOf(n)) != 0)
                fixed |= bitOf(n);
    }
};

} // namespace

int mostCardsUpAtBest(const Board& b, int level) {
    const Layout l(b, level);
    std::uint64_t onPiles = 0;
    for (int s = 1; s <= kPileCount; ++s)
        onPiles |= l.pile[size_t(s)];
    const std::uint64_t mobile = onPiles & ~l.fixed;

    // Cards that may go up, and cards that may be taken elsewhere, at some
    // time: a card leaves its place in one of these two ways, and only after
    // every card on it has left.
    std::uint64_t up = ~onPiles & ((std::uint64_t{1} << cards::kCount) - 1);
    std::uint64_t taken = 0;
    auto upTo = b.up;
    const auto gone = [&](std::uint64_t set) { return (set & ~(up | taken)) == 0; };
    for (bool changed = true; changed;) {
        changed = false;
        for (int t = 1; t <= kTargetCount; ++t)
            while (upTo[size_t(t)] < cards::kRanks) {
                const int n = rules::nextOnTarget(t, upTo[size_t(t)]);
                if (!gone(l.above[size_t(n)]))
                    break;
                up |= bitOf(n);
                ++upTo[size_t(t)];
                changed = true;
            }
        // A card is taken onto its successor, which must then lie open; a King
        // onto an empty pile.
        for (std::uint64_t rest = mobile & ~(up | taken); rest != 0; rest &= rest - 1) {
            const int n = std::countr_zero(rest) + 1;
            if (!gone(l.above[size_t(n)]))
                continue;
            bool can = false;
            if ((l.kings & bitOf(n)) != 0) {
                can = l.emptyPiles > 0;
                for (int s = 1; s <= kPileCount && !can; ++s)
                    can = (l.pile[size_t(s)] & bitOf(n)) == 0 && gone(l.pile[size_t(s)]);
            } else {
                can = gone(l.above[size_t(n + 1)]);
            }
            if (can) {
                taken |= bitOf(n);
                changed = true;
            }
        }
    }
    return upTo[1] + upTo[2] + upTo[3] + upTo[4];
}

} // namespace tavo::solver
