// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplayer.h"

namespace tavo {

QPoint AutoPlayer::cursorFor(QPoint topLeft) {
    // The pointer sits 38 pixels right of the card's left edge and one and a half card heights
    // below its top. For topLeft (100, 50) that gives x 138.
    return {topLeft.x() + 38, topLeft.y() + board::kCardHeight + board::kCardHeight / 2};
}

void AutoPlayer::dragTo(int n, QPoint topLeft) {
    ShiftState held;
    held.left = true;
    e_.CardMouseDown(n, MouseButton::Left, held);
    // Two steps, as a real drag passes over the board on its way.
    const PlayingCard& c = e_.card(n);
    const QPoint start(c.left, c.top);
    // The first step goes to the midpoint between the card's current corner and its target corner.
    // A card moving from (34, 10) to (200, 110) passes (117, 60).
    e_.CardMouseMove(n, held, cursorFor((start + topLeft) / 2));
    e_.CardMouseMove(n, held, cursorFor(topLeft));
    e_.CardMouseUp(n, MouseButton::Left, ShiftState{});
}

void AutoPlayer::dragToPile(int n, int s) {
    const QRect r = board::slotRect(s);
    dragTo(n, {r.left() + board::kCardInsetX, r.top() + board::kCardInsetY});
}

void AutoPlayer::autoPlace(int n) {
    ShiftState shift;
    shift.right = true;
    shift.doubleClick = true;
    e_.CardMouseDown(n, MouseButton::Right, shift);
    e_.CardMouseUp(n, MouseButton::Right, shift);
}

bool AutoPlayer::step() {
    if (e_.won() || e_.lost())
        return false;
    const auto [from, onto] = e_.tipp();
    if (cards::isValid(from) && e_.playing() &&
        !e_.tippHint().toLower().contains(QStringLiteral("kein zug mehr"))) {
        // A target of 0 is a suggestion for an empty pile. The card goes to the first empty lower
        // pile, and with no empty pile the strategy stops.
        if (onto == 0) {
            for (int s = 1; s <= kPileCount; ++s) {
                if (e_.pileCount(s) == 0) {
                    dragToPile(from, s);
                    return true;
                }
            }
            return false;
        }
        // The target card's Tag holds the number of the lower pile it lies on.
        dragToPile(from, e_.card(onto).Tag);
        return true;
    }
    if (e_.label(LabelId::Mischen).Tag == 1 && e_.control(ControlId::BildGo).visible) {
        e_.bild_goClick();
        return true;
    }
    return false;
}

} // namespace tavo
