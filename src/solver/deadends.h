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
// It plays the target piles forward on a relaxed board, where each card
// leaves its place at most once, after every card lying on it has left: by
// going up once the card beneath it in its suit is up, or by being taken onto
// its successor once every card on the successor has left, or, a King on
// level 1, onto a pile that is empty or whose cards can all leave. A card that
// can never be taken again (one a move laid, one lying on its own successor, a
// King that may not leave) leaves only by going up. Every line of the real
// game is a line of the relaxed one, so the bound is never too low.
int mostCardsUpAtBest(const Board& b, int level);

} // namespace tavo::solver
