// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A plain search to check the solver against: every move to every pile (each
// empty pile on its own), no memory of positions seen, no pruning. Each card
// moves at most once, so it ends; it is only fit for small positions.
#include "solver/solver.h"

#include <algorithm>
#include <vector>

namespace exhaustive {

struct Outcome {
    bool winnable = false;
    int mostUp = 0;
};

struct Board {
    std::vector<std::vector<int>> piles; // 1..18
    std::array<int, tavo::kTargetCount + 1> up{};
    int level = 1;

    int cardsUp() const { return up[1] + up[2] + up[3] + up[4]; }

    void settle() {
        bool again = true;
        while (again) {
            again = false;
            for (auto& p : piles)
                if (!p.empty()) {
                    const int t = tavo::cards::targetPileOf(p.back());
                    if (tavo::rules::goesUp(p.back(), up[std::size_t(t)])) {
                        ++up[std::size_t(t)];
                        p.pop_back();
                        again = true;
                    }
                }
        }
    }
};

inline void search(const Board& b, Outcome& out) {
    out.mostUp = std::max(out.mostUp, b.cardsUp());
    if (b.cardsUp() == tavo::cards::kCount) {
        out.winnable = true;
        return;
    }
    for (std::size_t s = 1; s < b.piles.size() && !out.winnable; ++s) {
        const auto& from = b.piles[s];
        if (from.empty())
            continue;
        const int n = from.back();
        const int h = int(from.size());
        if (!tavo::rules::mayTake(n, n, h, b.level))
            continue;
        for (std::size_t i = 1; i < b.piles.size() && !out.winnable; ++i) {
            if (i == s)
                continue;
            const auto& to = b.piles[i];
            const int top = to.empty() ? tavo::kNoCard : to.back();
            if (!tavo::rules::mayLayOnPile(n, h, top, int(to.size()), b.level))
                continue;
            Board next = b;
            next.piles[s].pop_back();
            next.piles[i].push_back(n);
            next.settle();
            search(next, out);
        }
    }
}

inline Outcome decide(const tavo::solver::Position& p) {
    Board b;
    b.level = p.level;
    b.piles.assign(p.piles.begin(), p.piles.end());
    b.up = p.targets;
    b.settle();
    Outcome out;
    search(b, out);
    return out;
}

} // namespace exhaustive
