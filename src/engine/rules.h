// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the game as pure functions over card numbers, pile heights and
// the level. The engine asks them before every move and transfer; a solver can
// build on exactly the same answers. Nothing here knows a board object or Qt.

namespace tavo {

inline constexpr int kPileCount = 18;  // lower piles, three rows of six
inline constexpr int kTargetCount = 4; // target piles: Karo, Herz, Pik, Kreuz
inline constexpr int kNoCard = -1;

// Identity of the 52 cards, by card number n = 1..52.
namespace cards {
inline constexpr int kCount = 52;
inline constexpr int kFaceCount = 54; // faces 1..52 plus the black (0) and red (53) joker
inline constexpr int kRanks = 13;

constexpr int suitOf(int n) {
    return (n - 1) / kRanks;
} // 0 Kreuz, 1 Karo, 2 Herz, 3 Pik
constexpr int rankOf(int n) {
    return (n - 1) % kRanks + 1;
} // 1 Ass .. 13 König
constexpr bool isValid(int n) {
    return n >= 1 && n <= kCount;
}
constexpr bool isKing(int n) {
    return isValid(n) && rankOf(n) == kRanks;
}
// `higher` is the card that `lower` may be laid on: same suit, one rank up.
constexpr bool isSuccessor(int lower, int higher) {
    return isValid(lower) && rankOf(lower) < kRanks && higher == lower + 1;
}
// Target pile (1..4) that collects the suit of card n: Karo 1, Herz 2, Pik 3, Kreuz 4; 0 if none.
constexpr int targetPileOf(int n) {
    if (!isValid(n))
        return 0;
    constexpr int bySuit[4] = {4, 1, 2, 3};
    return bySuit[suitOf(n)];
}
// Suit collected on target pile t (1..4); -1 if there is no such pile.
constexpr int suitOfTarget(int t) {
    constexpr int byTarget[kTargetCount + 1] = {-1, 1, 2, 3, 0};
    return t >= 1 && t <= kTargetCount ? byTarget[t] : -1;
}
} // namespace cards

namespace rules {

// ---- What the level decides.

// Only on level 1 may a King leave its pile for an empty one.
constexpr bool kingsMayMove(int level) {
    return level == 1;
}
// Reshuffles a game allows: 3, 2, 1 on levels 1, 2, 3; none on any other level.
constexpr int reshufflesAllowed(int level) {
    return level >= 1 && level <= 3 ? 4 - level : 0;
}
// Points for a card going up to its target pile: level + 1 times 25, or times 15
// when the player or a reshuffle laid it.
constexpr int transferPoints(int level, bool moved) {
    return (level + 1) * (moved ? 15 : 25);
}

// ---- Taking a card.

// A King alone on its pile on level 1 stays where it lies: it is never taken.
constexpr bool isLoneKing(int n, int pileHeight, int level) {
    return kingsMayMove(level) && pileHeight == 1 && cards::isKing(n);
}
// Card n, lying on a lower pile of `pileHeight` cards whose top card is `top`,
// may be taken: only the top card, and never a lone King on level 1.
constexpr bool mayTake(int n, int top, int pileHeight, int level) {
    return cards::isValid(n) && pileHeight > 0 && top == n && !isLoneKing(n, pileHeight, level);
}

// ---- Laying it on another lower pile.

// Card n may lie on card `onto`: same suit, one rank higher. A King lies on no card.
constexpr bool mayLieOn(int n, int onto) {
    return cards::isSuccessor(n, onto);
}
// Card n, taken from a pile of `sourceHeight` cards, may go onto an empty pile:
// a King with cards beneath it, on level 1 only.
constexpr bool mayGoOntoEmptyPile(int n, int sourceHeight, int level) {
    return kingsMayMove(level) && cards::isKing(n) && sourceHeight > 1;
}
// Card n, taken from a pile of `sourceHeight` cards, may be laid on a lower pile
// of `height` cards whose top card is `top`.
constexpr bool mayLayOnPile(int n, int sourceHeight, int top, int height, int level) {
    return height == 0 ? mayGoOntoEmptyPile(n, sourceHeight, level) : mayLieOn(n, top);
}

// ---- Going up to the target piles.

// The card target pile t takes next while it holds `height` cards: its suit's
// Ace on an empty pile, then one rank up; kNoCard once the King lies there.
constexpr int nextOnTarget(int t, int height) {
    const int suit = cards::suitOfTarget(t);
    if (suit < 0 || height < 0 || height >= cards::kRanks)
        return kNoCard;
    return suit * cards::kRanks + height + 1;
}
// Card n goes up now: it is the next card on its own target pile, which holds
// `targetHeight` cards.
constexpr bool goesUp(int n, int targetHeight) {
    return cards::isValid(n) && nextOnTarget(cards::targetPileOf(n), targetHeight) == n;
}

} // namespace rules
} // namespace tavo
