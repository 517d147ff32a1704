// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver.h"

#include "board.h"
#include "deadends.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace tavo::solver {

namespace {

// Every card that fits goes up, until none does. The transfers only ever add
// cards to the target piles, so the order in which they happen does not
// change where they end.
void settle(Board& b) {
    for (bool changed = true; changed;) {
        changed = false;
        for (int s = 1; s <= kPileCount; ++s) {
            while (b.height[std::size_t(s)] > 0) {
                const int n = b.top(s);
                const int t = cards::targetPileOf(n);
                if (!rules::goesUp(n, b.up[std::size_t(t)]))
                    break;
                --b.height[std::size_t(s)];
                ++b.up[std::size_t(t)];
                ++b.cardsUp;
                b.moved &= ~bitOf(n);
                changed = true;
            }
        }
    }
}

void apply(Board& b, const Move& m) {
    --b.height[std::size_t(m.from)];
    b.push(m.to, m.card);
    b.moved |= bitOf(m.card);
}

struct Key {
    std::uint64_t moved = 0;
    std::uint16_t up = kEmptyUp;
    static constexpr std::uint16_t kEmptyUp = 0xFFFF; // no four heights 0..13 give it
    bool operator==(const Key&) const = default;
};

Key keyOf(const Board& b) {
    Key k;
    k.moved = b.moved;
    k.up = std::uint16_t(b.up[1] | b.up[2] << 4 | b.up[3] << 8 | b.up[4] << 12);
    return k;
}

// Positions found lost: open addressing over a table that doubles up to a
// fixed largest size, so the memory it may take is known in advance.
class Memo {
public:
    explicit Memo(std::int64_t maxEntries)
        : maxSlots_(std::bit_ceil(std::uint64_t(std::max<std::int64_t>(maxEntries, 1)) * 2)) {}

    static std::int64_t bytesBound(std::int64_t maxEntries) {
        const auto slots = std::bit_ceil(std::uint64_t(std::max<std::int64_t>(maxEntries, 1)) * 2);
        // While the table doubles, the old half still lives.
        return std::int64_t(slots + slots / 2) * std::int64_t(sizeof(Key));
    }

    bool contains(const Key& k) const {
        if (slots_.empty())
            return false;
        for (std::size_t i = indexOf(k);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == k)
                return true;
            if (slots_[i].up == Key::kEmptyUp)
                return false;
        }
    }

    // False when the table is full.
    bool insert(const Key& k) {
        if ((count_ + 1) * 2 > slots_.size()) {
            if (slots_.size() >= maxSlots_)
                return false;
            grow();
        }
        std::size_t i = indexOf(k);
        while (slots_[i].up != Key::kEmptyUp) {
            if (slots_[i] == k)
                return true;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = k;
        ++count_;
        return true;
    }

    std::int64_t size() const { return std::int64_t(count_); }

private:
    std::size_t indexOf(const Key& k) const {
        std::uint64_t z = k.moved ^ (std::uint64_t(k.up) << 52) ^ 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return std::size_t(z ^ (z >> 31)) & (slots_.size() - 1);
    }

    void grow() {
        std::vector<Key> old = std::move(slots_);
        slots_.assign(old.empty() ? 4096 : old.size() * 2, Key{});
        count_ = 0;
        for (const Key& k : old)
            if (k.up != Key::kEmptyUp)
                insert(k);
    }

    std::vector<Key> slots_;
    std::size_t count_ = 0;
    std::size_t maxSlots_;
};

class Search {
public:
    Search(int level, const Options& options)
        : level_(level), options_(options), memo_(options.maxNodes) {}

    // True when `b` (settled) can be played out; the line is then collected
    // in `line_`, last move first.
    bool won(const Board& b) {
        ++nodes_;
        mostUp_ = std::max(mostUp_, b.cardsUp);
        if (b.cardsUp == cards::kCount)
            return true;
        if (nodes_ > options_.maxNodes ||
            (options_.cancel && (nodes_ & 1023) == 0 && options_.cancel->load())) {
            stopped_ = true;
            return false;
        }
        const Key key = keyOf(b);
        if (options_.memo && memo_.contains(key))
            return false;
        if (options_.deadEnds) {
            // Nothing from here can win or put up more cards than seen already.
            const int best = mostCardsUpAtBest(b, level_);
            if (best <= mostUp_)
                return false;
        }

        std::array<Move, kPileCount> moves;
        const int count = movesOf(b, moves);
        orderByPromise(b, moves, count);
        for (int i = 0; i < count; ++i) {
            Board next = b;
            apply(next, moves[std::size_t(i)]);
            settle(next);
            if (won(next)) {
                line_.push_back(moves[std::size_t(i)]);
                return true;
            }
            if (stopped_)
                return false;
        }
        if (options_.memo && !memo_.insert(key))
            stopped_ = true;
        return false;
    }

    std::vector<Move> line_;
    std::int64_t nodes_ = 0;
    int mostUp_ = 0;
    bool stopped_ = false;
    std::int64_t memoSize() const { return memo_.size(); }

private:
    // The moves of `b`, each top card at most once: onto its successor, or a
    // King onto the first empty pile (all empty piles are alike). When a safe
    // move exists it is the only one returned.
    int movesOf(const Board& b, std::array<Move, kPileCount>& moves) const {
        std::array<std::uint8_t, cards::kCount + 2> pileOfTop{};
        int firstEmpty = 0;
        for (int s = kPileCount; s >= 1; --s) {
            if (b.height[std::size_t(s)] == 0)
                firstEmpty = s;
            else
                pileOfTop[std::size_t(b.top(s))] = std::uint8_t(s);
        }
        const bool kingsSafe = options_.safeMoves && firstEmpty != 0 && enoughEmptyPiles(b);
        int count = 0;
        for (int s = 1; s <= kPileCount; ++s) {
            const int h = b.height[std::size_t(s)];
            const int n = b.top(s);
            if (!rules::mayTake(n, n, h, level_))
                continue;
            if (firstEmpty != 0 && rules::mayLayOnPile(n, h, kNoCard, 0, level_)) {
                if (kingsSafe) {
                    moves[0] = {n, s, firstEmpty};
                    return 1;
                }
                moves[std::size_t(count++)] = {n, s, firstEmpty};
            }
            const int to = cards::isKing(n) ? 0 : pileOfTop[std::size_t(n + 1)];
            if (to == 0 || to == s ||
                !rules::mayLayOnPile(n, h, n + 1, b.height[std::size_t(to)], level_))
                continue;
            const Move m{n, s, to};
            if (options_.safeMoves && neverMovesAgain(b, to)) {
                moves[0] = m;
                return 1;
            }
            moves[std::size_t(count++)] = m;
        }
        return count;
    }

    // Tries first the moves that uncover a card nearest to going up (or empty a
    // pile): a winning line, when there is one, is then found sooner. The
    // order changes no answer, only the time to it.
    static void orderByPromise(const Board& b, std::array<Move, kPileCount>& moves, int count) {
        std::array<int, kPileCount> gap{};
        for (int i = 0; i < count; ++i) {
            const Move& m = moves[std::size_t(i)];
            const int h = b.height[std::size_t(m.from)];
            if (h < 2)
                continue;
            const int d = b.pile[std::size_t(m.from)][std::size_t(h - 2)];
            gap[std::size_t(i)] = cards::rankOf(d) - b.up[std::size_t(cards::targetPileOf(d))];
        }
        for (int i = 1; i < count; ++i)
            for (int j = i; j > 0 && gap[std::size_t(j)] < gap[std::size_t(j - 1)]; --j) {
                std::swap(gap[std::size_t(j)], gap[std::size_t(j - 1)]);
                std::swap(moves[std::size_t(j)], moves[std::size_t(j - 1)]);
            }
    }

    // Whether every King that may still leave its pile for an empty one can
    // have an empty pile of its own. Then a King that goes there at once takes
    // a pile no other King will miss: empty piles are only ever used up by
    // Kings, and the height beneath a King never changes while it lies there.
    bool enoughEmptyPiles(const Board& b) const {
        int empty = 0;
        int kings = 0;
        for (int s = 1; s <= kPileCount; ++s) {
            const auto& p = b.pile[std::size_t(s)];
            const int h = b.height[std::size_t(s)];
            empty += h == 0;
            for (int k = 0; k < h; ++k)
                kings += cards::isKing(p[std::size_t(k)]) &&
                         rules::mayGoOntoEmptyPile(p[std::size_t(k)], k + 1, level_);
        }
        return empty >= kings;
    }

    // Whether the top card of pile s can never be taken again. Then laying its
    // predecessor on it costs nothing: it uncovers the card beneath the
    // predecessor, and every line from before the move still works after it.
    bool neverMovesAgain(const Board& b, int s) const {
        const int n = b.top(s);
        const int h = b.height[std::size_t(s)];
        if (cards::isKing(n)) // the height beneath a King never changes while it lies there
            return !rules::mayGoOntoEmptyPile(n, h, level_);
        // Its successor lies beneath it: it cannot become a top card while this one is there.
        const auto& p = b.pile[std::size_t(s)];
        return std::find(p.begin(), p.begin() + (h - 1), std::uint8_t(n + 1)) !=
               p.begin() + (h - 1);
    }

    int level_;
    const Options& options_;
    Memo memo_;
};

} // namespace

bool isValid(const Position& p) {
    if (p.level < 1 || p.level > 3)
        return false;
    std::array<int, cards::kCount + 1> uses{};
    for (int t = 1; t <= kTargetCount; ++t) {
        const int h = p.targets[std::size_t(t)];
        if (h < 0 || h > cards::kRanks)
            return false;
        for (int k = 0; k < h; ++k)
            ++uses[std::size_t(rules::nextOnTarget(t, k))];
    }
    for (int s = 1; s <= kPileCount; ++s)
        for (const int n : p.piles[std::size_t(s)]) {
            if (!cards::isValid(n))
                return false;
            ++uses[std::size_t(n)];
        }
    return std::all_of(uses.begin() + 1, uses.end(), [](int u) { return u == 1; });
}

std::int64_t memoBytesBound(std::int64_t maxNodes) {
    return Memo::bytesBound(maxNodes);
}

Result solve(const Position& position, const Options& options) {
    Result r;
    if (!isValid(position)) {
        r.verdict = Verdict::NotWinnable;
        return r;
    }
    Board b;
    for (int t = 1; t <= kTargetCount; ++t) {
        b.up[std::size_t(t)] = std::uint8_t(position.targets[std::size_t(t)]);
        b.cardsUp += position.targets[std::size_t(t)];
    }
    for (int s = 1; s <= kPileCount; ++s)
        for (const int n : position.piles[std::size_t(s)])
            b.push(s, n);
    settle(b);

    Search search(position.level, options);
    const bool won = search.won(b);
    r.nodes = search.nodes_;
    r.mostCardsUp = search.mostUp_;
    r.memoEntries = search.memoSize();
    if (won) {
        r.verdict = Verdict::Winnable;
        r.line.assign(search.line_.rbegin(), search.line_.rend());
    } else {
        r.verdict = search.stopped_ ? Verdict::Undecided : Verdict::NotWinnable;
    }
    return r;
}

} // namespace tavo::solver
