// SPDX-License-Identifier: GPL-3.0-or-later
// New game, deal and reshuffle.
#include "engine.h"
#include "timing.h"

#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

namespace tavo {

namespace {
// A fair source lays all 52 cards in about 240 draws; that a card is still
// missing after this many has a chance below 1e-800, so reaching it means the
// source is broken.
constexpr int kMaxDraws = 100'000;

QString mischenCaption(int left) {
    return left >= 1 ? QStringLiteral("Du darfst noch\r\n") + QString::number(left) +
                           QStringLiteral(" mal mischen")
                     : QStringLiteral("Du darfst jetzt\r\nnicht mehr mischen");
}
} // namespace

bool GameEngine::firstGame() {
    if (busyDepth_ > 0 || startupDone_)
        return false;
    Busy busy(*this);
    CardSet all;
    all.fill(true);
    const std::vector<int> order = drawOrder(all);
    ResetBoard();
    DealCards(order);
    my_spiel = true;
    startupDone_ = true;
    return true;
}

bool GameEngine::newGame() {
    if (busyDepth_ > 0)
        return false;
    Busy busy(*this);
    cancelDrag();
    runNewGame();
    return true;
}

// The new-game command itself; also run by the question after a lost game,
// which belongs to the operation already running.
void GameEngine::runNewGame() {
    CardSet all;
    all.fill(true);
    // Drawn before the board is cleared: a random source that fails leaves the game as it was.
    const std::vector<int> order = drawOrder(all);
    ResetBoard();
    DealCards(order);
    my_spiel = true;
    lb_timeTag = 1;
}

void GameEngine::ResetBoard() {
    HintPause pause(*this);
    setLabel(LabelId::Mischen, QStringLiteral("Bitte warten...\r\nEs wird neu gemischt."));
    for (int s = 1; s <= kPileCount; ++s) {
        image_in[std::size_t(s)] = 0;
        image_unten[std::size_t(s)].fill(kNoCard);
    }
    won_ = false;

    my_zug = 0;
    my_bonus = 0;
    setLabel(LabelId::Bonus, QStringLiteral("Zeitbonus:  0"));
    lb_punkteTag = 0;
    AddPoints(0, false);
    SetMoves(0, false);

    TempZug.clear();
    setControlVisible(ControlId::BtnUnddo, false);

    setControlVisible(ControlId::BildStop, false);
    setControlVisible(ControlId::BildGo, true);
    controlRef(ControlId::BildGo).Tag = 0;
    my_tipp = {0, 0, 0};

    for (int n = 1; n <= cards::kCount; ++n) {
        cardRef(n).visible = false;
        changeCard(n);
    }
    for (int s = 1; s <= kPileCount; ++s) {
        slot_[std::size_t(s)].visible = true;
        SetSlotHint(s, 0);
    }
    clearTargetPiles();
    presentation_.boardRepaint();
}

// The order in which a deal or a reshuffle lays the cards of `toLay`. Numbers
// 0..52 are drawn; 0, cards not to be laid and cards already drawn are thrown
// away, so every order is equally likely and the piles fill in the order drawn.
// A source that gives numbers outside 0..52, or never completes the set, is
// refused before a card is touched.
std::vector<int> GameEngine::drawOrder(const CardSet& toLay) {
    random_->seedFromClock();
    const auto count = std::count(toLay.begin() + 1, toLay.end(), true);
    CardSet drawn{};
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (int draws = 0; std::ssize(order) < count; ++draws) {
        if (draws == kMaxDraws)
            throw EPlayingCard(QStringLiteral("Die Karten lassen sich nicht mischen."));
        const int r = random_->bounded(cards::kCount + 1);
        if (r < 0 || r > cards::kCount)
            throw EPlayingCard(QStringLiteral("Zufallszahl \"%1\" ist ungültig.").arg(r));
        if (r == 0 || !toLay[std::size_t(r)] || drawn[std::size_t(r)])
            continue;
        drawn[std::size_t(r)] = true;
        order.push_back(r);
    }
    return order;
}

void GameEngine::DealCards(const std::vector<int>& order) {
    HintPause pause(*this);
    tipp_hint.clear();
    // A new deal ends a lost game and a pending request to reshuffle: the label
    // must not go on blinking in maroon over the fresh board.
    IstVerloren = false;
    endReshuffleRequest();
    for (int n = 1; n <= cards::kCount; ++n) {
        PlayingCard& c = cardRef(n);
        c.visible = false;
        c.Tag = 0;
        c.Stapel = 0;
        c.cursor = CardCursor::HandPoint;
    }
    for (int n = 1; n <= cards::kCount; ++n) {
        PlayingCard& c = cardRef(n);
        c.Site = TShowOption::soBack;
        c.top = 10;
        c.left = 34 + 4 * (n - 1);
        c.Tag = -1;
        c.Stapel = -1;
        c.Hint = c.CardName();
        changeCard(n);
    }

    // Three cards per pile from pile 1 on, the first drawn at the bottom.
    for (const int r : order) {
        int m = 1;
        while (m < kPileCount && image_in[std::size_t(m)] >= 3)
            ++m;
        const int position = ++image_in[std::size_t(m)];
        PlayingCard& c = cardRef(r);
        c.enabled = true;
        c.visible = true;
        PlaceCard(r, m, position, false, false);
        cardRef(r).FMoved = false;
        if (startupDone_)
            delay(timing::kDealCardMs);
        presentation_.boardRepaint();
    }

    CheckMoves();
    for (int s = 1; s <= kPileCount; ++s)
        RestackPile(s);

    setLabel(LabelId::Mischen, mischenCaption(rules::reshufflesAllowed(my_stufe)));
    my_zug = 0;
    my_playTime = nowMs();
    lb_timeTag = 1;
    my_pauseTime = 0;
    SaveSnapshot(my_punkte);
    my_init = false;
    my_spiel = true;
}

// The reshuffle label back to normal: no blinking, its usual colour, shown, and
// no request to reshuffle pending.
void GameEngine::endReshuffleRequest() {
    labelRef(LabelId::Mischen).Tag = 0;
    setBlinking(false);
    setLabelColor(LabelId::Mischen, LabelColor::Normal);
    setLabelVisible(LabelId::Mischen, true);
}

void GameEngine::setPosition(const PileLists& piles,
                             const std::array<int, kTargetCount + 1>& targets, bool settle,
                             int reshufflesUsed) {
    std::array<int, cards::kCount + 1> uses{};
    for (int t = 1; t <= kTargetCount; ++t) {
        if (targets[std::size_t(t)] < 0 || targets[std::size_t(t)] > 13)
            throw std::invalid_argument("target pile height out of range");
        for (int p = 1; p <= targets[std::size_t(t)]; ++p)
            ++uses[std::size_t(rules::nextOnTarget(t, p - 1))]; // its p-th card
    }
    for (int s = 1; s <= kPileCount; ++s)
        for (int n : piles[std::size_t(s)]) {
            if (!cards::isValid(n))
                throw std::invalid_argument("no such card");
            ++uses[std::size_t(n)];
        }
    for (int n = 1; n <= cards::kCount; ++n)
        if (uses[std::size_t(n)] != 1)
            throw std::invalid_argument("every card must lie in exactly one place");

    ResetBoard();
    for (int t = 1; t <= kTargetCount; ++t) {
        for (int p = 1; p <= targets[std::size_t(t)]; ++p) {
            const int n = rules::nextOnTarget(t, p - 1);
            PlayingCard& c = cardRef(n);
            c.Tag = t;
            c.Position = TPosition::posOben;
            c.Stapel = t;
            c.StapelPosi = p;
            c.Site = TShowOption::soFace;
            c.FMoved = false;
            c.enabled = true;
            c.cursor = CardCursor::Normal;
            image_oben[std::size_t(t)][std::size_t(p)] = n;
        }
        image_out[std::size_t(t)] = targets[std::size_t(t)];
    }
    for (int s = 1; s <= kPileCount; ++s) {
        int p = 0;
        for (int n : piles[std::size_t(s)]) {
            PlayingCard& c = cardRef(n);
            c.Tag = s;
            c.Position = TPosition::posUnten;
            c.Stapel = s;
            c.StapelPosi = ++p;
            c.Site = TShowOption::soFace;
            c.FMoved = false;
            c.enabled = true;
            c.cursor = CardCursor::HandPoint;
            c.Hint = c.CardName();
            image_unten[std::size_t(s)][std::size_t(p)] = n;
        }
        image_in[std::size_t(s)] = p;
    }
    my_init = false;
    startupDone_ = true;
    IstVerloren = false;
    tipp_hint.clear();
    endReshuffleRequest();
    for (int s = 1; s <= kPileCount; ++s)
        RestackPile(s);
    for (int s = 1; s <= kPileCount; ++s)
        SetSlotHint(s, image_in[std::size_t(s)]);
    controlRef(ControlId::BildGo).Tag = reshufflesUsed;
    GetMischenCount();
    my_playTime = nowMs();
    my_pauseTime = 0;
    lb_timeTag = 1;
    my_spiel = true;
    if (settle)
        CheckMoves();
}

int GameEngine::GetMischenCount() {
    const int left = rules::reshufflesAllowed(my_stufe) - control(ControlId::BildGo).Tag;
    if (left <= 0) {
        setControlVisible(ControlId::BildGo, false);
        setControlVisible(ControlId::BildStop, true);
        setControlHint(ControlId::BildStop, QStringLiteral("Du kannst nicht mehr mischen!"));
    }
    setLabel(LabelId::Mischen, mischenCaption(left));
    return left;
}

bool GameEngine::bild_goClick(bool senderIsBildGo) {
    if (busyDepth_ > 0)
        return false;
    if (senderIsBildGo && !control(ControlId::BildGo).visible)
        return false;
    Busy busy(*this);
    cancelDrag();

    // Drawn before anything changes: a random source that fails refuses the
    // reshuffle and leaves the board, the count and the label as they were.
    std::vector<int> order;
    if (senderIsBildGo) {
        CardSet onLowerPiles{};
        for (int s = 1; s <= kPileCount; ++s)
            for (int p = 1; p <= image_in[std::size_t(s)]; ++p)
                onLowerPiles[std::size_t(image_unten[std::size_t(s)][std::size_t(p)])] = true;
        order = drawOrder(onLowerPiles);
    }

    // The bird keeps still for the whole reshuffle, errors included.
    presentation_.birdShowHintChanged(false);
    const auto birdBack = qScopeGuard([this] { presentation_.birdShowHintChanged(true); });

    setBlinking(false);
    setLabelColor(LabelId::Mischen, LabelColor::Normal);
    setLabelVisible(LabelId::Mischen, true);
    setLabel(LabelId::Mischen, QStringLiteral("Bitte warten ..."));
    if (!senderIsBildGo)
        return true;

    my_spiel = true;
    labelRef(LabelId::Mischen).Tag = 0;
    ++controlRef(ControlId::BildGo).Tag;

    // Cards ignore the mouse and the cursor shows busy until the end, errors included.
    setCursor(ScreenCursor::Busy);
    handlersAttached_ = false;
    const auto handlersBack = qScopeGuard([this] {
        handlersAttached_ = true;
        setCursor(ScreenCursor::Normal);
    });
    reshuffle(order);
    return true;
}

void GameEngine::reshuffle(const std::vector<int>& order) {
    GetMischenCount();

    for (int s = 1; s <= kPileCount; ++s) {
        for (int p = 1; p <= image_in[std::size_t(s)]; ++p) {
            const int n = image_unten[std::size_t(s)][std::size_t(p)];
            PlayingCard& c = cardRef(n);
            c.visible = false;
            c.Animation = false;
            c.left = 35;
            c.top = 25;
            c.Tag = 0;
            c.Stapel = 0;
            changeCard(n);
            raiseCard(n);
        }
    }
    presentation_.boardRepaint();
    UpdateTime();

    for (int s = 1; s <= kPileCount; ++s) {
        image_in[std::size_t(s)] = 0;
        SetSlotHint(s, 0);
        image_unten[std::size_t(s)].fill(kNoCard);
    }
    presentation_.boardRepaint();
    UpdateTime();

    // The gathered cards, laid again as drawn; those on the target piles stay.
    for (const int r : order) {
        int m = 1;
        while (m < kPileCount && image_in[std::size_t(m)] >= 3)
            ++m;
        const int position = ++image_in[std::size_t(m)];
        PlaceCard(r, m, position, false, false);
    }
    CheckMoves();
}

} // namespace tavo
