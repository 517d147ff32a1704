// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

namespace tavo {

// The walk of the insect over the board, one step per tick: where it is, where it heads,
// which of its two pictures shows. Knows nothing of widgets; the board shows the state.
class TInsectWalk {
public:
    // A uniform whole number in 0 .. bound-1.
    using Random = std::function<int(int bound)>;

    enum class Kind { Fly, Beetle };
    static constexpr int kSize = 60;
    static constexpr int kStep = 3;

    // A walk over a board of `boardSize`; `boardLeft` is the board's own left edge.
    TInsectWalk(QSize boardSize, Random random, int boardLeft = 0);

    // One tick. `running`: a game is running; `on`: the insects' switch is on.
    void tick(bool running, bool on);
    // The insect was caught: none is out until the next tick starts a new one.
    void catchIt() { fMarker = 0; }

    // 1 while an insect is out.
    int marker() const { return fMarker; }
    bool out() const { return fMarker == 1; }
    Kind kind() const { return fKind; }
    QString kindText() const;
    // Degrees, counter-clockwise from heading up.
    double angle() const { return fAngle; }
    QPoint pos() const { return fPos; }
    // 0: the first picture shows, 1: the second.
    int picture() const { return fPicture; }
    // Which picture comes next (the timer's marker): 1 the second, 0 the first.
    int legMarker() const { return fLegMarker; }

    // For tests: put an insect somewhere with a heading.
    void place(QPoint pos, double angle, Kind kind = Kind::Fly);

private:
    void start();
    void step(int r);

    QSize fBoard;
    Random fRandom;
    int fBoardLeft;
    int fMarker = 0;
    Kind fKind = Kind::Fly;
    double fAngle = 0;
    QPoint fPos;
    int fPicture = 0;
    int fLegMarker = 0;
};

} // namespace tavo
