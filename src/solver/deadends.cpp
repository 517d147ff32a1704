// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadends.h"

namespace tavo::solver {

namespace {

using std::size_t;

class Relaxed {
public:
    Relaxed(const Board& b, int level) : b_(b), up_(b.up) {
        for (int s = 1; s <= kPileCount; ++s) {
            const auto& p = b.pile[size_t(s)];
            for (int k = 0; k < b.height[size_t(s)]; ++k) {
                pileOf_[p[size_t(k)]] = static_cast<std::uint8_t>(s);
                depthOf_[p[size_t(k)]] = static_cast<std::uint8_t>(k);
            }
        }
        fixed_ = b.moved;
        for (int s = 1; s <= kPileCount; ++s) {
            const auto& p = b.pile[size_t(s)];
            for (int k = 0; k < b.height[size_t(s)]; ++k) {
                const int n = p[size_t(k)];
                // A King on the bottom of its pile is alone once it can be taken.
                const bool stays = cards::isKing(n)
                                       ? !rules::kingsMayMove(level) || k == 0
                                       : pileOf_[size_t(n + 1)] == s && depthOf_[size_t(n + 1)] < k;
                if (stays)
                    fixed_ |= bitOf(n);
            }
        }
    }

    // Raises the relaxed target piles while any card can go up; their total.
    int playOut() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int t = 1; t <= kTargetCount; ++t)
                while (up_[size_t(t)] < cards::kRanks &&
                       uncovered(rules::nextOnTarget(t, up_[size_t(t)]))) {
                    ++up_[size_t(t)];
                    changed = true;
                }
        }
        return up_[1] + up_[2] + up_[3] + up_[4];
    }

private:
    bool isUp(int n) const { return cards::rankOf(n) <= up_[size_t(cards::targetPileOf(n))]; }
    bool isFixed(int n) const { return (fixed_ & bitOf(n)) != 0; }

    // Whether every card on n can be gone: up, or taken elsewhere.
    bool uncovered(int n) const {
        const int s = pileOf_[size_t(n)];
        const auto& p = b_.pile[size_t(s)];
        for (int k = depthOf_[size_t(n)] + 1; k < b_.height[size_t(s)]; ++k) {
            const int z = p[size_t(k)];
            if (isUp(z))
                continue;
            if (isFixed(z) || (!cards::isKing(z) && !freeOfFixed(z + 1)))
                return false;
        }
        return true;
    }

    // Whether no card that can only leave by going up, and is not up, lies on n.
    bool freeOfFixed(int n) const {
        const int s = pileOf_[size_t(n)];
        const auto& p = b_.pile[size_t(s)];
        for (int k = depthOf_[size_t(n)] + 1; k < b_.height[size_t(s)]; ++k) {
            const int z = p[size_t(k)];
            if (isFixed(z) && !isUp(z))
                return false;
        }
        return true;
    }

    const Board& b_;
    std::array<std::uint8_t, kTargetCount + 1> up_;
    std::array<std::uint8_t, cards::kCount + 2> pileOf_{};
    std::array<std::uint8_t, cards::kCount + 2> depthOf_{};
    std::uint64_t fixed_ = 0;
};

} // namespace

int mostCardsUpAtBest(const Board& b, int level) {
    return Relaxed(b, level).playOut();
}

} // namespace tavo::solver
