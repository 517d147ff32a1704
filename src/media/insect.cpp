// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/insect.h"

#include <utility>

namespace tavo {

TInsectWalk::TInsectWalk(QSize boardSize, Random random, int boardLeft)
    : fBoard(boardSize), fRandom(std::move(random)), fBoardLeft(boardLeft) {}

QString TInsectWalk::kindText() const {
    return fKind == Kind::Beetle ? QStringLiteral("kaefer") : QStringLiteral("fliege");
}

// Marker 1: the next running tick steps from here instead of starting a fresh insect.
void TInsectWalk::place(QPoint pos, double angle, Kind kind) {
    fPos = pos;
    fAngle = angle;
    fKind = kind;
    fMarker = 1;
}

// Stopping the game or switching the insects off clears the marker, so the first running tick
// after that starts a new insect rather than walking on.
void TInsectWalk::tick(bool running, bool on) {
    if (!running || !on) {
        fMarker = 0;
        return;
    }
    // Drawn on every tick, used or not, so the sequence does not depend on the state.
    const int r = fRandom(101);
    if (fMarker == 0) {
        start();
        return;
    }
    if (fMarker < 1)
        return;
    step(r);
}

void TInsectWalk::start() {
    const int W = fBoard.width();
    const int H = fBoard.height();
    // One draw in four (a 3 out of 0..3) gives a beetle.
    fKind = fRandom(4) == 3 ? Kind::Beetle : Kind::Fly;
    // x comes from 0..W-61; below 10 it falls back to the middle, e.g. W=400, x=5 gives
    // boardLeft+200.
    int x = fRandom(W - 60);
    if (x < 10 || x > W - 60)
        x = fBoardLeft + W / 2;
    const int side = fRandom(2);
    fAngle = 0;
    fPicture = 0;
    fLegMarker = 1;
    if (side == 1) {
        fPos = QPoint(x, H - kSize);
        fAngle = 0;
    } else {
        fPos = QPoint(x, 3);
        fAngle = 180;
    }
    fMarker = 1;
}

void TInsectWalk::step(int r) {
    const int W = fBoard.width();
    const int H = fBoard.height();
    // Turns: right (−45) from any heading, left (+45) only from 0 and 45.
    if ((r == 20 || r == 40 || r == 60 || r == 80 || r == 100) && fAngle > -71)
        fAngle -= 45;
    // r is 0..100, so each turn has 5 chances in 101 per step.
    if ((r == 10 || r == 30 || r == 50 || r == 70 || r == 90) && fAngle < 71)
        fAngle += 45;
    // Turning right from 0 gives -45, which the switch knows only as 315.
    if (fAngle == -45)
        fAngle = 315;

    int dx = 0;
    int dy = 0;
    // Headings run counter-clockwise in steps of 45, so 90 moves left and 270 right; any other
    // value leaves the insect standing this step.
    switch (int(fAngle)) {
    case 0:
    case 360:
        dy = -kStep;
        break;
    case 45:
        dx = -kStep;
        dy = -kStep;
        break;
    case 90:
        dx = -kStep;
        break;
    case 135:
        dx = -kStep;
        dy = kStep;
        break;
    case 180:
        dy = kStep;
        break;
    case 225:
        dx = kStep;
        dy = kStep;
        break;
    case 270:
        dx = kStep;
        break;
    case 315:
        dx = kStep;
        dy = -kStep;
        break;
    default:
        break;
    }
    fPos += QPoint(dx, dy);

    // The legs: the two pictures take turns.
    if (fLegMarker == 1) {
        fPicture = 1;
        fLegMarker = 0;
    } else {
        fPicture = 0;
        fLegMarker = 1;
    }

    // The edges, in this order, each on what the one before left.
    if (fPos.y() > H - kSize) {
        fAngle = 0;
        fPos.setY(H - kSize);
    }
    if (fPos.y() < 3) {
        fAngle = 180;
        fPos.setY(0);
    }
    // The left wall is at x=19 and the right at W-kSize, e.g. 340 on a 400 wide board; hitting one
    // turns the insect to head back inward.
    if (fPos.x() < 19) {
        fPos.setX(19);
        fAngle = 270;
    }
    if (fPos.x() > W - kSize) {
        fPos.setX(W - kSize);
        fAngle = 90;
    }
}

} // namespace tavo
