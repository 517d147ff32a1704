// SPDX-License-Identifier: GPL-3.0-or-later
// Move rules and card placement.
#include "engine.h"

#include <QScopeGuard>

namespace tavo {

namespace {
bool isLowerPile(int s) {
    return s >= 1 && s <= kPileCount;
}
} // namespace

// The two refusals of a pick-up: a lone King on level 1 stays, and only the
// top card of a lower pile may be taken.
bool GameEngine::mayTake(int n) const {
    if (!cards::isValid(n))
        return false;
    const int s = card(n).Tag;
    if (!isLowerPile(s)) // dealt-out, gathered or won cards lie on no lower pile
        return false;
    return rules::mayTake(n, pileTop(s), image_in[std::size_t(s)], my_stufe);
}

bool GameEngine::PickUpCard(int n) {
    if (!mayTake(n))
        return false;
    const PlayingCard& c = card(n);
    my_top = c.top;
    my_left = c.left;
    raiseCard(n);
    my_move = true;
    my_card = n;
    return true;
}

bool GameEngine::CardOverSlot(int x, int y, int s) {
    const QRect r = board::slotRect(s);
    // The card's top-left corner counts; up to half a slot above still belongs to it.
    return r.top() - r.height() / 2 <= y && y <= r.top() + r.height() && r.left() <= x &&
           x <= r.left() + r.width();
}

int GameEngine::FindDropPile(int n) {
    const PlayingCard& c = card(n);
    const int v = c.Value();
    const int s = c.Tag;
    const int x = c.left;
    const int y = c.top;
    if (v < 1 || v > 13 || y < board::kLowerAreaTop)
        return 0;
    const int sourceHeight = isLowerPile(s) ? image_in[std::size_t(s)] : 0;
    const bool king = cards::isKing(n);
    if (king && rules::kingsMayMove(my_stufe) &&
        !rules::mayGoOntoEmptyPile(n, sourceHeight, my_stufe))
        return -1;
    int result = 0;
    for (int i = 1; i <= kPileCount && result == 0; ++i)
        if (CardOverSlot(x, y, i) &&
            rules::mayLayOnPile(n, sourceHeight, pileTop(i), image_in[std::size_t(i)], my_stufe))
            result = i;
    // A King earns nothing for its move.
    if (result >= 1 && !king && !my_init)
        AddPoints(10, true);
    return result;
}

void GameEngine::dropCard() {
    my_move = false;
    const int n = my_card;
    const int pointsBefore = my_punkte;
    const int target = FindDropPile(n);
    if (target < 1) {
        PlayingCard& c = cardRef(n);
        if (c.left != my_left || c.top != my_top)
            AddPoints(5, false);
        c.Animation = false;
        Move(n, my_top, my_left, true, true);
        return;
    }
    const int before = image_in[std::size_t(target)];
    const int src = card(n).Tag;
    SetMoves(1, true);
    // Every counted move gets its undo entry, also when the board was switched
    // off (a King placed after a level change): undo relies on one per move.
    SaveSnapshot(pointsBefore);
    popPile(src);
    PlaceCard(n, target, before + 1, false, card(n).Animation);
    if (CheckMoves()) {
        if (target < kPileCount && image_in[std::size_t(target)] > 5 && target != 6 && target != 12)
            RestackPile(target + 1);
        else
            RestackPile(target);
    }
    my_move = false;
}

void GameEngine::popPile(int s) {
    const int k = image_in[std::size_t(s)];
    image_in[std::size_t(s)] = k - 1;
    image_unten[std::size_t(s)][std::size_t(k)] = kNoCard;
    presentation_.slotChanged(s);
}

void GameEngine::AutoPlaceCard(int n) {
    if (cursor_ == ScreenCursor::Busy || !mayTake(n))
        return;
    const int sourceHeight = image_in[std::size_t(card(n).Tag)];
    for (int i = 1; i <= kPileCount; ++i) {
        const int height = image_in[std::size_t(i)];
        if (!rules::mayLayOnPile(n, sourceHeight, pileTop(i), height, my_stufe))
            continue;
        // Onto an empty pile the card goes to the slot's corner, else onto the top card.
        QPoint spot = board::slotRect(i).topLeft();
        if (height > 0) {
            const PlayingCard& top = card(pileTop(i));
            spot = QPoint(top.left, top.top);
        }
        PickUpCard(n);
        PlayingCard& c = cardRef(n);
        c.left = spot.x();
        c.top = spot.y();
        c.Animation = true;
        changeCard(n);
        dropCard();
        return;
    }
}

// Callers take the card off the pile it came from first. The tables and the
// card's record change before the move is shown, and the pile is laid out again
// on every way out: an error while the card travels (a wait, a tone) leaves a
// whole board behind.
void GameEngine::PlaceCard(int n, int pile, int position, bool onTarget, bool animate) {
    const auto layOut = qScopeGuard([this, pile] { RestackPile(pile); });
    PlayingCard& c = cardRef(n);
    if (onTarget) {
        const int t = pile;
        c.Position = TPosition::posOben;
        c.Stapel = t;
        c.StapelPosi = position;
        c.Animation = animate;
        image_out[std::size_t(t)] = position;
        image_oben[std::size_t(t)][std::size_t(position)] = n;
        MoveCardUp(n, t);
        cardRef(n).cursor = CardCursor::Normal;
        changeCard(n);
        raiseCard(n);
        if (startupDone_)
            tone(900, 10, 20);
    } else {
        const int s = pile;
        c.Position = TPosition::posUnten;
        c.Stapel = s;
        c.StapelPosi = position;
        c.Tag = s;
        c.Animation = animate;
        image_unten[std::size_t(s)][std::size_t(position)] = n;
        image_in[std::size_t(s)] = position;
        setApplicationHint(c.CardName());
        const QRect r = board::slotRect(s);
        Move(n, r.top() + board::kCardInsetY, r.left() + board::kCardInsetX, true, true);
        PlayingCard& placed = cardRef(n);
        placed.Site = TShowOption::soFace;
        placed.ShowHint = false;
        if (!my_init)
            placed.FMoved = true;
        changeCard(n);
        if (startupDone_)
            tone(1600, 10, 20);
        slot_[std::size_t(s)].ShowHint = false;
        presentation_.slotChanged(s);
    }
}

void GameEngine::MoveCardUp(int n, int t) {
    // Refused before the cursor changes.
    if (cards::targetPileOf(n) != t)
        throw EPlayingCard(QStringLiteral("Fehler beim Verschieben nach oben.\r\nBild \"") +
                           QString::number(t) + QStringLiteral("\" ist unngültig."));
    // The normal cursor and the board's moves come back on every way out: an
    // error on the way up must not leave the board busy for good.
    const auto done = qScopeGuard([this] {
        if (startupDone_)
            setCursor(ScreenCursor::Normal);
        my_spiel = true;
    });
    if (my_spiel && startupDone_) {
        setCursor(ScreenCursor::Busy);
        if (hintForwarding_ && btn_hintTag == 1)
            setApplicationHint(
                card(n).CardName() +
                QStringLiteral(" aufgedeckt.\r\nKarte wird nach\r\noben verschoben."));
    }
    if (!my_init) {
        const QRect r = Get_BackImage(n);
        Move(n, r.top() + 7, r.left() + 7, true, true);
    }
}

bool GameEngine::AutoMoveUp() {
    for (int t = 1; t <= kTargetCount; ++t) {
        const int needed = neededOnTarget(t);
        if (needed == kNoCard)
            continue;
        for (int s = 1; s <= kPileCount; ++s) {
            if (image_in[std::size_t(s)] == 0 || pileTop(s) != needed)
                continue;
            const int c = needed;
            // Off its lower pile and its points counted before it is shown going up.
            popPile(card(c).Tag);
            if (!my_init)
                AddPoints(rules::transferPoints(my_stufe, card(c).FMoved), true);
            PlaceCard(c, t, image_out[std::size_t(t)] + 1, true, true);
            return true;
        }
    }
    return false;
}

void GameEngine::RestackPile(int s) {
    my_spiel = false;
    if (isLowerPile(s)) {
        const QRect r = board::slotRect(s);
        for (int p = 1; p <= image_in[std::size_t(s)]; ++p) {
            const int c = image_unten[std::size_t(s)][std::size_t(p)];
            if (c <= 0)
                continue;
            PlayingCard& pc = cardRef(c);
            pc.left = r.left() + board::kCardInsetX;
            pc.top = r.top() + board::kCardInsetY;
            pc.visible = true;
            pc.Stapel = s;
            pc.StapelPosi = p;
            pc.Position = TPosition::posUnten;
            changeCard(c);
            raiseCard(c);
        }
    }
    layTargetPiles();
    presentation_.boardRepaint();
    my_spiel = true;
}

// Every card of the target piles on its pile's spot, in order, the top card in front.
void GameEngine::layTargetPiles() {
    for (int t = 1; t <= kTargetCount; ++t) {
        for (int p = 1; p <= image_out[std::size_t(t)]; ++p) {
            const int c = image_oben[std::size_t(t)][std::size_t(p)];
            const QRect r = Get_BackImage(c);
            PlayingCard& pc = cardRef(c);
            pc.left = r.left() + board::kCardInsetX;
            pc.top = r.top() + board::kCardInsetY;
            pc.Position = TPosition::posOben;
            pc.Stapel = t;
            pc.StapelPosi = p;
            pc.visible = true;
            changeCard(c);
            raiseCard(c);
        }
    }
}

// A command that re-lays the board ends a drag that is still open: the card
// goes back to where it was picked up, without a penalty.
void GameEngine::cancelDrag() {
    if (!my_move)
        return;
    my_move = false;
    if (cards::isValid(my_card)) {
        PlayingCard& c = cardRef(my_card);
        c.Animation = false;
        Move(my_card, my_top, my_left, c.enabled, c.visible);
    }
}

} // namespace tavo
