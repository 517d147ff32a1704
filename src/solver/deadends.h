// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many cards can reach the target piles at best from a position, found
// without searching: a bound the search uses to give up on lines that cannot
// win (or cannot beat the most cards up seen so far).
#include "board.h"

namespace tavo::solver {

// An upper bound of the cards on the target piles in any position reachable
// from `b` (settled) on `level`. Below 52 means `b` cannot be won.
//
// It plays the target piles forward on a relaxed board, where a card goes up
// once the card beneath it in its suit is up and every card lying on it can
// be gone by then. A card that can never be taken again (one a move laid, a
// King that may not leave, a card lying on its own successor) is gone only by
// going up. Any other card is assumed gone when it could go up, or when it is
// a King on level 1, or when nothing that can never be taken again still lies
// on its successor (so the successor may be uncovered to take it). Every line
// of the real game is a line of the relaxed one, so the bound is never too low.
int mostCardsUpAtBest(const Board& b, int level);

} // namespace tavo::solver
