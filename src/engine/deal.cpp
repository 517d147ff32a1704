// New game, deal and reshuffle.
#include "engine.h"
#include "timing.h"

#include <stdexcept>

namespace tavo {

namespace {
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
    ResetBoard();
    DealCards();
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
    ResetBoard();
    DealCards();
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

int GameEngine::drawCardNumber() {
    // 0 is drawn too and thrown away, so every card number 1..52 stays equally likely.
    int r = 0;
    while (r == 0)
        r = random_->bounded(cards::kCount + 1);
    return r;
}

void GameEngine::DealCards() {
    HintPause pause(*this);
    tipp_hint.clear();
    // A new deal ends a lost game and a pending request to reshuffle: the label
    // must not go on blinking in maroon over the fresh board.
    IstVerloren = false;
    labelRef(LabelId::Mischen).Tag = 0;
    setBlinking(false);
    setLabelColor(LabelId::Mischen, LabelColor::Normal);
    setLabelVisible(LabelId::Mischen, true);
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

    random_->seedFromClock();
    int placed = 1;
    while (placed < cards::kCount + 1) {
        const int r = drawCardNumber();
        int m = 1;
        while (m < kPileCount && image_in[std::size_t(m)] >= 3)
            ++m;
        if (card(r).Tag < 1 && image_in[std::size_t(m)] < 3) {
            const int position = ++image_in[std::size_t(m)];
            PlayingCard& c = cardRef(r);
            c.enabled = true;
            c.visible = true;
            PlaceCard(r, m, position, false, false);
            cardRef(r).FMoved = false;
            if (startupDone_)
                delay(timing::kDealCardMs);
            ++placed;
        }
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
    setBlinking(false);
    setLabelVisible(LabelId::Mischen, true);
    setLabelColor(LabelId::Mischen, LabelColor::Normal);
    labelRef(LabelId::Mischen).Tag = 0;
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

    struct BirdQuiet { // the bird keeps still for the whole reshuffle, errors included
        GameEngine& e;
        explicit BirdQuiet(GameEngine& engine) : e(engine) {
            e.presentation_.birdShowHintChanged(false);
        }
        ~BirdQuiet() { e.presentation_.birdShowHintChanged(true); }
    } quiet(*this);

    setBlinking(false);
    setLabelColor(LabelId::Mischen, LabelColor::Normal);
    setLabelVisible(LabelId::Mischen, true);
    setLabel(LabelId::Mischen, QStringLiteral("Bitte warten ..."));
    if (!senderIsBildGo)
        return true;

    my_spiel = true;
    labelRef(LabelId::Mischen).Tag = 0;
    ++controlRef(ControlId::BildGo).Tag;

    struct Handlers { // cards ignore the mouse and the cursor shows busy until the end
        GameEngine& e;
        explicit Handlers(GameEngine& engine) : e(engine) {
            e.setCursor(ScreenCursor::Busy);
            e.handlersAttached_ = false;
        }
        ~Handlers() {
            e.handlersAttached_ = true;
            e.setCursor(ScreenCursor::Normal);
        }
    } handlers(*this);
    reshuffle();
    return true;
}

void GameEngine::reshuffle() {
    GetMischenCount();

    int gathered = 0;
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
            ++gathered;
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

    random_->seedFromClock();
    int placed = 1;
    while (placed <= gathered) {
        const int r = drawCardNumber();
        int m = 1;
        while (m < kPileCount && image_in[std::size_t(m)] >= 3)
            ++m;
        if (card(r).Tag == 0 && image_in[std::size_t(m)] < 3) {
            const int position = ++image_in[std::size_t(m)];
            PlaceCard(r, m, position, false, false);
            ++placed;
        }
    }
    CheckMoves();
}

} // namespace tavo
