// SPDX-License-Identifier: GPL-3.0-or-later
#include "deadends.h"

namespace tavo::solver {

namespace {

using std::size_t;

// The relaxed board. A card leaves only after every card on it has left, so
// the cards still in place form a bottom part of each pile: its height is all
// the board needs to know of it.
class Relaxed {
public:
    Relaxed(const Board& b, int level) : b_(b), height_(b.height), upTo_(b.up), count_(b.cardsUp) {
        for (int s = 1; s <= kPileCount; ++s) {
            const auto& p = b.pile[size_t(s)];
            const int h = b.height[size_t(s)];
            emptyPiles_ += h == 0;
            std::uint64_t beneath = 0;
            for (int k = 0; k < h; ++k) {
                const int n = p[size_t(k)];
                pileOf_[size_t(n)] = static_cast<std::uint8_t>(s);
                depth_[size_t(n)] = static_cast<std::uint8_t>(k);
                // A King on the bottom of its pile is alone once it can be
                // taken. A card lying on its own successor cannot be taken
                // before it goes up; every card a move laid lies on its successor.
                const bool stays = isKing(n) ? !rules::kingsMayMove(level) || k == 0
                                             : (beneath & bitOf(n + 1)) != 0;
                if (stays)
                    fixed_ |= bitOf(n);
                beneath |= bitOf(n);
            }
        }
    }

    int playOut() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int t = 1; t <= kTargetCount; ++t)
                while (upTo_[size_t(t)] < cards::kRanks) {
                    const int n = rules::nextOnTarget(t, upTo_[size_t(t)]);
                    if (!isOpen(n))
                        break;
                    if (isTop(n))
                        leave(pileOf_[size_t(n)]);
                    ++upTo_[size_t(t)];
                    ++count_;
                    changed = true;
                }
            // A card is taken onto its successor, which must then lie open; a
            // King onto an empty pile.
            for (int s = 1; s <= kPileCount; ++s)
                while (height_[size_t(s)] > 0) {
                    const int n = b_.pile[size_t(s)][size_t(height_[size_t(s)] - 1)];
                    const bool taken =
                        (fixed_ & bitOf(n)) == 0 && (isKing(n) ? emptyPiles_ > 0 : isOpen(n + 1));
                    if (!taken)
                        break;
                    leave(s);
                    changed = true;
                }
        }
        return count_;
    }

private:
    // Asked for every card on every call: a bit test instead of a division.
    static bool isKing(int n) {
        constexpr std::uint64_t kKings = std::uint64_t{1} << 12 | std::uint64_t{1} << 25 |
                                         std::uint64_t{1} << 38 | std::uint64_t{1} << 51;
        static_assert(cards::isKing(13) && cards::isKing(26) && cards::isKing(39) &&
                      cards::isKing(52));
        return (kKings & bitOf(n)) != 0;
    }

    // Whether nothing lies on card n (on a lower pile) any more, or n has left.
    bool isOpen(int n) const {
        return height_[size_t(pileOf_[size_t(n)])] <= depth_[size_t(n)] + 1;
    }
    bool isTop(int n) const { return height_[size_t(pileOf_[size_t(n)])] == depth_[size_t(n)] + 1; }
    void leave(int s) {
        if (--height_[size_t(s)] == 0)
            ++emptyPiles_;
    }

    const Board& b_;
    std::array<std::uint8_t, kPileCount + 1> height_;
    std::array<std::uint8_t, kTargetCount + 1> upTo_;
    int count_;
    int emptyPiles_ = 0;
    std::array<std::uint8_t, cards::kCount + 2> pileOf_{};
    std::array<std::uint8_t, cards::kCount + 2> depth_{};
    std::uint64_t fixed_ = 0;
};

} // namespace

int mostCardsUpAtBest(const Board& b, int level) {
    return Relaxed(b, level).playOut();
}

} // namespace tavo::solver
