// SPDX-License-Identifier: GPL-3.0-or-later
// Move search, suggestion and the end of a game.
#include "engine.h"
#include "timing.h"

#include <QScopeGuard>

namespace tavo {

namespace {
const QString kNoMoveReshuffle = QStringLiteral("Kein Zug mehr möglich.\r\nBitte neu mischen!");
const QString kLostHint = QStringLiteral("Kein Zug mehr möglich.\r\nLeider hast Du verloren.");
const QString kLost = QStringLiteral("Leider hast Du verloren.");
const QString kWonHint = QStringLiteral("Herzlichen Glückwunsch!\r\nDu hast gewonnwen.");

// Where the red cards of a won game lie: a heart, Karo on the left, Herz on the right.
struct Spot {
    int left;
    int top;
};
// Cards 14 to 26 take these spots in index order, and cards 27 to 39 take the mirrored spots in
// kHerzHeart.
constexpr Spot kKaroHeart[13] = {{306, 189}, {290, 176}, {267, 161}, {248, 146}, {220, 166},
                                 {216, 186}, {222, 211}, {236, 230}, {252, 254}, {266, 274},
                                 {282, 293}, {296, 314}, {316, 341}};
constexpr Spot kHerzHeart[13] = {{377, 189}, {392, 176}, {413, 161}, {434, 146}, {456, 166},
                                 {468, 186}, {482, 211}, {485, 230}, {474, 254}, {454, 274},
                                 {424, 293}, {394, 314}, {387, 341}};
} // namespace

// A count outside 0..999 leaves the previous hint text in place, though the cursor and the repaint
// still follow.
void GameEngine::SetSlotHint(int s, int count) {
    SlotState& slot = slot_[std::size_t(s)];
    if (count == 0)
        slot.Hint = QStringLiteral("Es sind keine Karten abgelegt.");
    else if (count == 1)
        slot.Hint = QStringLiteral("Eine Karte ist abgelegt.");
    else if (count >= 2 && count <= 999)
        slot.Hint = QString::number(count) +
                    QStringLiteral(" Karten.\r\nKlicke auf den Rahmen,\r\num die Karten zu sehen!");
    // From two cards on, the hand cursor marks the slot's frame as clickable.
    slot.cursor = count < 2 ? CardCursor::Normal : CardCursor::HandPoint;
    presentation_.slotChanged(s);
}

bool GameEngine::AllPilesEmpty() const {
    for (int s = 1; s <= kPileCount; ++s)
        if (image_in[std::size_t(s)] != 0)
            return false;
    return true;
}

// Transfers every card that fits to its target pile, refreshes the slot hints
// and, where the level lets a King move, suggests one for an empty pile; true
// when it did.
bool GameEngine::settleAndOfferKing() {
    bool found = false;
    // Repeats until AutoMoveUp reports no transfer, so a card uncovered by one transfer is tried
    // on the next pass.
    while (AutoMoveUp()) {
    }
    for (int s = 1; s <= kPileCount; ++s)
        SetSlotHint(s, image_in[std::size_t(s)]);

    if (rules::kingsMayMove(my_stufe)) {
        int kings = 0;
        for (int s = 1; s <= kPileCount; ++s) {
            const int k = image_in[std::size_t(s)];
            if (k == 0) {
                slot_[std::size_t(s)].Hint =
                    QStringLiteral("Du kannst hierher einen König setzen,\r\nwenn unter dem "
                                   "König noch Karten liegen.");
                slot_[std::size_t(s)].ShowHint = false;
                presentation_.slotChanged(s);
            }
            // my_tipp[1] keeps the top card of the last pile that qualifies. Only whether kings is
            // above zero matters afterwards.
            if (rules::mayGoOntoEmptyPile(pileTop(s), k, my_stufe)) {
                ++kings;
                my_tipp[1] = pileTop(s);
            }
        }
        // Every empty pile gets the offer, but found is set only when at least one pile is empty.
        // With candidate Kings and no empty pile, nothing is suggested.
        if (kings > 0) {
            for (int s = 1; s <= kPileCount; ++s) {
                if (image_in[std::size_t(s)] != 0)
                    continue;
                slot_[std::size_t(s)].Hint =
                    QStringLiteral("Du kannst hierher\r\neinen König setzen!");
                slot_[std::size_t(s)].ShowHint = false;
                presentation_.slotChanged(s);
                found = true;
                // A target of 0 marks the suggestion as one for an empty pile.
                my_tipp[2] = 0;
                tipp_hint = QStringLiteral("Tipp!\r\n") + card(my_tipp[1]).CardName() +
                            QStringLiteral("\r\nauf leeres Feld setzen!");
            }
        }
    }
    return found;
}

// Returns false when the game has ended, won or lost. Returns true while it goes on, including
// when only a reshuffle can continue it.
bool GameEngine::CheckMoves() {
    int other = -1;
    presentation_.labelChanged(LabelId::Mischen);
    bool found = false;
    {
        // Once start-up is finished the busy cursor shows while cards go up, and
        // turns normal again on every way out.
        const bool showBusy = startupDone_;
        // During the first deal startupDone_ is still false, so the cursor is left alone.
        if (showBusy)
            setCursor(ScreenCursor::Busy);
        // The guard restores the cursor even when settling throws.
        const auto normalCursor = qScopeGuard([this, showBusy] {
            if (showBusy)
                setCursor(ScreenCursor::Normal);
        });
        found = settleAndOfferKing();
    }
    if (AllPilesEmpty()) {
        GameWon();
        return false;
    }
    if (!found) {
        controlRef(ControlId::BildGo).cursor = CardCursor::HandPoint;
        presentation_.controlChanged(ControlId::BildGo);
        // Tries each ordered pair of different non-empty piles and stops at the first pair whose
        // tops may lie one on the other. The outer condition ends the scan once the inner loop
        // breaks.
        for (int s = 1; s <= kPileCount && !found; ++s) {
            if (image_in[std::size_t(s)] == 0)
                continue;
            for (int i = 1; i <= kPileCount; ++i) {
                if (i == s || image_in[std::size_t(i)] == 0)
                    continue;
                if (rules::mayLieOn(pileTop(s), pileTop(i))) {
                    found = true;
                    other = pileTop(i);
                    break;
                }
            }
        }
        IstVerloren = false;
        if (found) {
            // The hint names card other − 1 on card other. These two entries are what
            // showSuggestion lifts.
            my_tipp = {0, other - 1, other};
            tipp_hint = QStringLiteral("Tipp!\r\n") + card(other - 1).CardName() +
                        QStringLiteral("\r\nauf ") + card(other).CardName();
        } else {
            my_spiel = false;
            // With the reshuffle button hidden no reshuffle is left, so the game is lost.
            // Otherwise the board flashes and the label asks for a reshuffle.
            if (!control(ControlId::BildGo).visible) {
                setApplicationHint(label(LabelId::Mischen).caption);
                tipp_hint = kLostHint;
                my_tipp = {0, 0, 0};
                labelRef(LabelId::Mischen).Tag = 0;
                GameLost();
                return false;
            }
            flashBoard();
            setBlinking(true);
            setLabelColor(LabelId::Mischen, LabelColor::Maroon);
            setLabel(LabelId::Mischen, kNoMoveReshuffle);
            setApplicationHint(kNoMoveReshuffle);
            tipp_hint = kNoMoveReshuffle;
            // Tag 1 marks a pending reshuffle request, which AutoPlayer::step acts on. GameLost
            // uses 2, and a new deal resets it to 0.
            labelRef(LabelId::Mischen).Tag = 1;
            my_tipp = {0, 0, 0};
        }
    }
    if (AllPilesEmpty()) {
        GameWon();
        return false;
    }
    return true;
}

void GameEngine::flashBoard() {
    // The board takes its normal colour again on every way out.
    const auto normalColour = qScopeGuard([this] { presentation_.boardFlash(false); });
    // Each of the kFlashCount cycles turns the flash on and then off, with a delay after each. The
    // guard resets the flash if a delay throws.
    for (int i = 0; i < timing::kFlashCount; ++i) {
        presentation_.boardFlash(true);
        delay(timing::kFlashOnMs);
        presentation_.boardFlash(false);
        delay(timing::kFlashOffMs);
    }
}

void GameEngine::GameLost() {
    setApplicationHint(label(LabelId::Mischen).caption);
    setLabel(LabelId::Mischen, QStringLiteral("Kein Zug möglich.\r\nLeider hast Du verloren."));
    tipp_hint = kLostHint;
    my_tipp = {0, 0, 0};
    IstVerloren = true;
    setControlVisible(ControlId::BtnUnddo, false);
    my_spiel = false;
    lb_timeTag = 0;
    labelRef(LabelId::Mischen).Tag = 2;
    tipp_hint = kLost;
    for (int s = 1; s <= kPileCount; ++s) {
        slot_[std::size_t(s)].Hint = kLost;
        presentation_.slotChanged(s);
    }
    for (int n = 1; n <= cards::kCount; ++n) {
        cardRef(n).Hint = kLost;
        // The cards are disabled so the lost position cannot be played on.
        cardRef(n).enabled = false;
        changeCard(n);
    }
    // runNewGame is called directly because newGame refuses while busyDepth_ is above zero.
    if (presentation_.askYesNo(QStringLiteral("Leider hast Du verloren.\r\nNeues Spiel beginnen?")))
        runNewGame();
}

void GameEngine::GameWon() {
    setControlVisible(ControlId::BtnUnddo, false);
    {
        setCursor(ScreenCursor::Busy);
        const auto normalCursor = qScopeGuard([this] { setCursor(ScreenCursor::Normal); });
        controlRef(ControlId::BildGo).cursor = CardCursor::Normal;
        tipp_hint.clear();
        my_tipp = {0, 0, 0};
        setApplicationHint(QStringLiteral("Hurra, gewonnen"));
        my_spiel = false;
        lb_timeTag = 0;
        won_ = true;
        setControlVisible(ControlId::BildGo, false);
        setControlVisible(ControlId::BildStop, false);
        setLabel(LabelId::Mischen, QString());

        // All cards are first gathered at one spot and their pile marks cleared.
        for (int n = 1; n <= cards::kCount; ++n) {
            PlayingCard& c = cardRef(n);
            c.Animation = false;
            Move(n, 15, 34, false, false);
            c.Tag = 0;
            c.BackIndex = 1;
            c.Hint = kWonHint;
            changeCard(n);
        }
        presentation_.boardRepaint();
        for (int s = 1; s <= kPileCount; ++s) {
            slot_[std::size_t(s)].visible = false;
            presentation_.slotChanged(s);
        }
        for (int n = 1; n <= cards::kCount; ++n) {
            PlayingCard& c = cardRef(n);
            const int suit = cards::suitOf(n);
            c.visible = true;
            // Suits 0 and 3 are shown by their back, the other two by their face.
            c.Site = (suit == 0 || suit == 3) ? TShowOption::soBack : TShowOption::soFace;
            c.left = 34;
            c.top = 15;
            c.Tag = 0;
            c.enabled = false;
            changeCard(n);
            raiseCard(n);
        }
        // For example, card 14 goes to (306, 189) and card 27 to (377, 189).
        for (int i = 0; i < 13; ++i) {
            setCardPlace(14 + i, kKaroHeart[i].left, kKaroHeart[i].top);
            setCardPlace(27 + i, kHerzHeart[i].left, kHerzHeart[i].top);
        }
        // Cards 1 to 13 lie 10 pixels left of and below cards 14 to 26, so card 1 lies at (296,
        // 199). Cards 40 to 52 lie 10 right of and below cards 27 to 39. This relies on the heart
        // loop having placed those cards first.
        for (int n = 1; n <= 13; ++n)
            setCardPlace(n, card(n + 13).left - 10, card(n + 13).top + 10);
        for (int n = 40; n <= 52; ++n)
            setCardPlace(n, card(n - 13).left + 10, card(n - 13).top + 10);
        for (int n = 1; n <= cards::kCount; ++n)
            changeCard(n);
        // Raising cards 14 to 26 and then 27 to 39, with a pause between, puts those layers above
        // the offset cards.
        for (int n = 14; n <= 26; ++n)
            raiseCard(n);
        delay(timing::kWinLayerMs);
        for (int n = 27; n <= 39; ++n)
            raiseCard(n);
        delay(timing::kWinLayerMs);
        setApplicationHint(kWonHint);
        presentation_.boardRepaint();
        delay(timing::kWinHintMs);
        // With no sound device or with sound switched off, a fixed delay takes the applause's
        // place.
        if (presentation_.hasSoundDevice() && my_sound)
            presentation_.playSound(QStringLiteral("Applaus"), true);
        else
            delay(timing::kWinWithoutApplauseMs);
    }
    // A score is offered only when it is positive. The time bonus counts only when my_zug is above
    // zero.
    if (my_punkte > 0)
        presentation_.offerLeaderboardEntry(my_punkte + (my_zug > 0 ? my_bonus : 0));
}

void GameEngine::p_karten_MouseDown(MouseButton button) {
    // Ignored during another operation, while slot 1 is hidden after a win, or when there is no
    // suggestion text.
    if (button != MouseButton::Right || busyDepth_ > 0 || !slot(1).visible ||
        tipp_hint.trimmed().isEmpty())
        return;
    Busy busy(*this);
    try {
        showSuggestion();
    } catch (const std::exception&) {
        // Showing the suggestion is decoration: an error there is ignored.
    }
}

void GameEngine::showSuggestion() {
    // The lifted cards sink back to where they lay on every way out.
    const std::array<int, 2> lifted = {my_tipp[1], my_tipp[2]};
    // The starting top of each suggested card is taken before any lift, and the guard restores it.
    // An entry that is not a valid card keeps 0 and is skipped.
    std::array<int, 2> tops{};
    for (std::size_t i = 0; i < lifted.size(); ++i)
        if (cards::isValid(lifted[i]))
            tops[i] = card(lifted[i]).top;
    const auto sinkBack = qScopeGuard([this, lifted, tops] {
        for (std::size_t i = 0; i < lifted.size(); ++i) {
            if (cards::isValid(lifted[i]) && card(lifted[i]).top != tops[i]) {
                cardRef(lifted[i]).top = tops[i];
                changeCard(lifted[i]);
            }
        }
    });
    tone(1200, 10, 5);
    // Moves card n by one pixel per step, kSuggestionSteps times, repainting and pausing after
    // each step.
    auto lift = [this](int n, int step) {
        if (!cards::isValid(n))
            return;
        for (int i = 0; i < timing::kSuggestionSteps; ++i) {
            cardRef(n).top += step;
            changeCard(n);
            delay(timing::kSuggestionStepMs);
        }
    };
    // Both cards rise in turn, then sink in turn, and end where they started. The guard matters
    // only when the animation is interrupted.
    lift(my_tipp[1], -1);
    lift(my_tipp[2], -1);
    lift(my_tipp[1], +1);
    lift(my_tipp[2], +1);
}

} // namespace tavo
