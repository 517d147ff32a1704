// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the solver's positions come from: the game's own deal for a seed, a
// running engine, or a text file a person can write and edit.
#include "solver.h"

#include <QString>

#include <optional>

namespace tavo {
class GameEngine;
}

namespace tavo::solver {

// The board of `engine` as it stands, with the engine's level.
Position positionOf(const GameEngine& engine);

// The position the game deals for `seed` (after the transfers of the deal),
// to be played on `level`.
Position dealtPosition(quint64 seed, int level);

// Text form, one line per lower pile:
//   # a comment
//   1: Kreuz Dame, Karo 10, HeK
//   2: pi2 kaB
// A card is its German name ("Herz König") or a short code: the suit kr, ka,
// he, pi followed by the rank A, 2..10, B, D, K (case does not matter); cards
// are separated by commas or blanks. Piles not listed are empty. The cards not
// on the lower piles lie on the target piles, so they must be the lowest ranks
// of their suits. An optional line "Stufe: N" gives the level (default 1).
std::optional<Position> parsePosition(const QString& text, QString* error = nullptr);
QString formatPosition(const Position& position);

// "Kreuz Dame" and "krD".
QString cardName(int n);
QString cardCode(int n);

} // namespace tavo::solver
