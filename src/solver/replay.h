// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays a solver's line through the engine's own operations, the same calls
// the window's mouse handlers make, so that every move is checked once more
// by the game itself.
#include "solver.h"

#include <QString>

#include <vector>

namespace tavo {
class GameEngine;
}

namespace tavo::solver {

// Lays `position` out on `engine` as a fresh game on its level.
void layOut(GameEngine& engine, const Position& position);

// Drags every card of `line` onto its pile. True when each move is carried
// out as written and the game is won at the end; otherwise false, with the
// reason in `error`.
bool playLine(GameEngine& engine, const std::vector<Move>& line, QString* error = nullptr);

// Lays out `position` on an engine of its own and plays `line` on it.
bool replayWins(const Position& position, const std::vector<Move>& line, QString* error = nullptr);

// Deals the game of `seed` as the game does, switches to `level` and plays `line` on it.
bool replaySeedWins(quint64 seed, int level, const std::vector<Move>& line,
                    QString* error = nullptr);

} // namespace tavo::solver
