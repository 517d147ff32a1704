// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine.h"

#include <QPoint>

namespace tavo {

// Plays the game through the same calls the window's mouse handlers make:
// used by the headless demo, the benchmarks and the tests.
class AutoPlayer {
public:
    explicit AutoPlayer(GameEngine& engine) : e_(engine) {}

    // Press the left button on card n, drag it so that its top-left corner
    // lands on `topLeft` of the board panel, and release it there.
    void dragTo(int n, QPoint topLeft);
    // Drag card n over lower pile s, where the pile's cards lie.
    void dragToPile(int n, int s);
    // A right double click on card n.
    void autoPlace(int n);
    // One step of a simple strategy: follow the suggestion, lay a King on an
    // empty pile, reshuffle when asked. False when nothing is left to do.
    bool step();

    // The mouse position (client coordinates) that holds a dragged card at `topLeft`.
    static QPoint cursorFor(QPoint topLeft);

private:
    GameEngine& e_;
};

} // namespace tavo
