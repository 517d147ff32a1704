// SPDX-License-Identifier: GPL-3.0-or-later
// Board input: what the window's mouse handlers ask of the game.
#include "engine.h"
#include "timing.h"

#include <QScopeGuard>

namespace tavo {

// The order of checks matters. A right double-click auto-places the card before the plain
// right-click return can swallow it. A drag only starts with the left button, while a game runs,
// slot 1 is shown, and the hint does not say that no moves are left.
void GameEngine::CardMouseDown(int n, MouseButton button, ShiftState shift) {
    // A disabled card gets no mouse input (a lost or won game).
    if (!handlersAttached_ || busy() || !cards::isValid(n) || !card(n).enabled)
        return;
    if (shift.right && shift.doubleClick) {
        Busy op(*this);
        AutoPlaceCard(n);
        return;
    }
    if (shift.right)
        return;
    if (button != MouseButton::Left)
        return;
    if (tipp_hint.toLower().contains(QStringLiteral("kein zug mehr")) || !slot(1).visible ||
        !my_spiel)
        return;
    // my_move is cleared before pickup, so a leftover drag flag cannot carry into this press.
    my_move = false;
    Busy op(*this); // the tone may let other events through
    tone(1200, 5, 5);
    if (dragAttached_)
        PickUpCard(n);
}

void GameEngine::CardMouseMove(int n, ShiftState shift, QPoint cursorInClient) {
    if (!handlersAttached_ || !dragAttached_ || busy() || !cards::isValid(n))
        return;
    // Only the card picked up follows the mouse, and only while the left button stays down and a
    // drag is open.
    if (my_spiel && shift.left && card(n).FaceIndex() > 0 && my_move && n == my_card) {
        ClearSlotHighlight();
        my_move = true;
        // The card is placed 38 px left of the cursor and 144 px (96 + 48) above it.
        DragCardTo(n, cursorInClient.x() - 38,
                   cursorInClient.y() - (board::kCardHeight + board::kCardHeight / 2));
    }
}

// The early return skips a repaint when the position has not changed. Clamping keeps the card
// inside the lower area: top stays in 140..387 and left in 1..717, so x = -5 gives 1 and y = 500
// gives 387.
void GameEngine::DragCardTo(int n, int x, int y) {
    PlayingCard& c = cardRef(n);
    if (c.left == x && c.top == y)
        return;
    c.left = x;
    c.top = y;
    if (c.top < board::kLowerAreaTop)
        c.top = board::kLowerAreaTop;
    if (c.top > board::kDragMaxTop)
        c.top = board::kDragMaxTop;
    if (c.left <= 0)
        c.left = 1;
    if (c.left > board::kDragMaxLeft)
        c.left = board::kDragMaxLeft;
    changeCard(n);
    presentation_.boardRepaint();
}

void GameEngine::CardMouseUp(int /*n*/, MouseButton button, ShiftState shift) {
    // Right-button releases are ignored, so the release after the right double-click that
    // auto-placed a card does not trigger a drop. The card number is not used; dropCard works on
    // the dragged card.
    if (!handlersAttached_ || button == MouseButton::Right || (shift.right && shift.doubleClick) ||
        busy())
        return;
    ClearSlotHighlight();
    if (my_move) {
        Busy op(*this);
        dropCard();
    }
    my_move = false;
}

void GameEngine::CardMouseEnter(int n) {
    if (!handlersAttached_ || !cards::isValid(n))
        return;
    // Target cards lie at top 23 (15 + 8), so only cards on the lower area, which starts at 148,
    // light up their slot.
    if (card(n).top > 50)
        HighlightSlot(n);
    if (btn_voiceTag == 1 && my_spiel)
        presentation_.playSound(card(n).soundName(), false);
}

void GameEngine::CardMouseLeave() {
    if (handlersAttached_)
        ClearSlotHighlight();
}

void GameEngine::HighlightSlot(int n) {
    // Only one slot is highlighted at a time; it must be cleared before another can light up.
    if (fNova != 0 || !my_spiel)
        return;
    const PlayingCard& c = card(n);
    const int s = c.Tag;
    if (s < 1 || s > kPileCount)
        return;
    const bool loneKing = c.Stapel >= 1 && c.Stapel <= kPileCount &&
                          rules::isLoneKing(n, image_in[std::size_t(c.Stapel)], my_stufe);
    // The Nova1 picture marks a card that rules::isLoneKing accepts for its pile's count and the
    // current level.
    setSlotPicture(s, loneKing ? SlotPicture::Nova1 : SlotPicture::Nova);
    fNova = s;
}

void GameEngine::ClearSlotHighlight() {
    if (fNova <= 0 || !my_spiel)
        return;
    setSlotPicture(fNova, SlotPicture::Unten);
    fNova = 0;
}

void GameEngine::SlotClick(int s) {
    if (s < 1 || s > kPileCount)
        return;
    // A click is refused while no game runs and only BildStop is shown, or while any operation is
    // running.
    if ((!my_spiel && control(ControlId::BildStop).visible &&
         !control(ControlId::BildGo).visible) ||
        busy())
        return;
    Busy op(*this);
    cancelDrag();
    // During the fan, drag is detached and my_spiel is false, so the card handlers ignore the
    // cards that are moving.
    dragAttached_ = false;
    my_spiel = false;
    // Cards can be dragged and moved again on every way out, errors included.
    const auto resume = qScopeGuard([this] {
        my_spiel = true;
        dragAttached_ = true;
    });
    // A pile of fewer than two cards has nothing to fan.
    if (image_in[std::size_t(s)] >= 2)
        fanPile(s);
}

void GameEngine::fanPile(int s) {
    setCursor(ScreenCursor::Busy);
    // The cards close up on their spot and the cursor turns normal on every way out.
    const auto closeUp = qScopeGuard([this, s] {
        RestackPile(s);
        setCursor(ScreenCursor::Normal);
    });
    const QRect r = board::slotRect(s);
    // The top row opens downward, the two lower rows upward.
    const int step = s <= 6 ? timing::kFanOffsetPx : -timing::kFanOffsetPx;
    int offset = 0;
    for (int p = 1; p <= image_in[std::size_t(s)]; ++p) {
        const int c = image_unten[std::size_t(s)][std::size_t(p)];
        setCardPlace(c, r.left() + board::kCardInsetX, r.top() + board::kCardInsetY + offset);
        changeCard(c);
        // Each card is raised so it draws above the ones before it. The delays let events and the
        // drawing run between steps.
        raiseCard(c);
        offset += step;
        delay(timing::kFanStepMs);
    }
    delay(timing::kFanHoldMs);
    for (int p = 1; p <= image_in[std::size_t(s)]; ++p) {
        const int c = image_unten[std::size_t(s)][std::size_t(p)];
        setCardPlace(c, r.left() + board::kCardInsetX, r.top() + board::kCardInsetY);
        changeCard(c);
        delay(timing::kFanStepMs);
    }
}

void GameEngine::back_oben_Click(int t) {
    if (!control(ControlId::BildStop).visible && !control(ControlId::BildGo).visible)
        return;
    if (t < 1 || t > kTargetCount || image_out[std::size_t(t)] <= 1 || busyDepth_ > 0)
        return;
    Busy op(*this);
    cancelDrag();
    fanTarget(t);
}

void GameEngine::fanTarget(int t) {
    setCursor(ScreenCursor::Busy);
    const auto normalCursor = qScopeGuard([this] { setCursor(ScreenCursor::Normal); });
    // Cut short by an error, the fanned cards go straight back onto their piles.
    auto backOnTheirPiles = qScopeGuard([this] { layTargetPiles(); });
    const int count = image_out[std::size_t(t)];
    for (int i = 0; i < count; ++i) {
        const int c = image_oben[std::size_t(t)][std::size_t(i + 1)];
        const QRect r = Get_BackImage(c);
        PlayingCard& pc = cardRef(c);
        pc.left = r.left() + board::kCardInsetX;
        // Card i is offset kFanOffsetPx·i downward from its target picture. Get_BackImage gives
        // the same picture as targetRect(t) for the cards on t.
        pc.top = r.top() + board::kCardInsetY + timing::kFanOffsetPx * i;
        pc.visible = true;
        changeCard(c);
        raiseCard(c);
        delay(timing::kFanStepMs);
    }
    delay(timing::kTargetFanHoldMs);
    const QRect pic = board::targetRect(t);
    for (int i = 1; i <= count; ++i) {
        const int c = image_oben[std::size_t(t)][std::size_t(i)];
        setCardPlace(c, pic.left() + board::kCardInsetX, pic.top() + board::kCardInsetY);
        changeCard(c);
        delay(timing::kTargetFanBackMs);
    }
    // The closing loop has already put every card back, so the re-layout is only needed when an
    // error cuts the fan short.
    backOnTheirPiles.dismiss();
}

void GameEngine::back_MouseEnter(int t) {
    if (t < 1 || t > kTargetCount)
        return;
    const int count = image_out[std::size_t(t)];
    QString& hint = target_[std::size_t(t)].Hint;
    // The hover cursor appears only from two cards up, the same limit back_oben_Click needs to
    // fan. The presentation is notified in every case, including when the hint is cleared.
    if (count >= 2) {
        setCursor(ScreenCursor::Hover);
        hint = QStringLiteral("Es liegen %1 Karten\r\nauf diesem Stapel").arg(count);
    } else if (count == 1) {
        hint = QStringLiteral("Es liegt eine Karte\r\nauf diesem Stapel");
    } else {
        hint.clear();
    }
    presentation_.targetChanged(t);
}

} // namespace tavo
