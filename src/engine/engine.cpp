// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine.h"

#include <QElapsedTimer>

namespace tavo {

namespace board {
// Slots 1..18 lie in rows of six, 120 px apart both ways, starting at (25, 140). Column is (s-1)%6
// and row is (s-1)/6, so slot 7 starts a new row at (25, 260) and slot 18 ends the last row at
// (625, 380).
QRect slotRect(int s) {
    return {25 + 120 * ((s - 1) % 6), 140 + 120 * ((s - 1) / 6), kSlotWidth, kSlotHeight};
}
// The four target pictures share one row at y = 15, 120 px apart: t = 1 is at x = 145 and t = 4 at
// x = 505.
QRect targetRect(int t) {
    return {145 + 120 * (t - 1), 15, kSlotWidth, kSlotHeight};
}
} // namespace board

GameEngine::GameEngine(Presentation& presentation, std::unique_ptr<RandomSource> random)
    : presentation_(presentation), random_(std::move(random)) {
    // The timer sits behind a shared_ptr so every copy of the std::function reads the same timer.
    // It starts on the first call, and that first call returns 0.
    clock_ = [timer = std::make_shared<QElapsedTimer>()]() {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed();
    };
    // Calling the clock here starts the timer, so play time counts from construction and not from
    // the first tick. Replacing the clock with setClock drops this timer.
    clock_(); // start the monotonic clock now

    // The tables are 1-based, so index 0 of card_ is never set up. Each card takes its own number
    // as face index and starts hidden, with its name as hint.
    for (int n = 1; n <= cards::kCount; ++n) {
        PlayingCard& c = cardRef(n);
        c.setFaceIndex(n);
        c.visible = false;
        c.Animation = false;
        c.Hint = c.CardName();
    }
    // Every lower-pile position starts empty. image_in is value-initialised to 0, so each pile
    // count already matches. Row 0 of image_oben is not a target pile but is cleared as well.
    for (auto& pile : image_unten)
        pile.fill(kNoCard);
    image_oben[0].fill(kNoCard);
    clearTargetPiles();

    // BildStop and BtnUnddo start hidden. BildGo keeps its default visibility and only gets its
    // hint.
    controlRef(ControlId::BildGo).Hint = QStringLiteral("Mischen");
    controlRef(ControlId::BildStop) = {false, QStringLiteral("Mischen nicht mehr möglich."),
                                       CardCursor::HandPoint, 0};
    controlRef(ControlId::BtnUnddo) = {false, QStringLiteral("Einen Zug zurück (undo)"),
                                       CardCursor::HandPoint, 0};
    // The spaces after each label name line up the numbers across the header captions.
    labelRef(LabelId::Punkte).caption = QStringLiteral("Punkte:      0");
    labelRef(LabelId::GesamtPunkte).caption = QStringLiteral("Punkte ges.: 0");
    labelRef(LabelId::Zug).caption = QStringLiteral("Züge:         0");
    labelRef(LabelId::Time).caption = QStringLiteral("Spielzeit:    00:00:00");
    labelRef(LabelId::Bonus).caption = QStringLiteral("Zeitbonus:  0");
}

// ---- Read access

void GameEngine::checkCard(int n) {
    if (!cards::isValid(n))
        throw EPlayingCard(QStringLiteral("Karte \"%1\" ist ungültig.").arg(n));
}

void GameEngine::checkPile(int s) {
    if (s < 1 || s > kPileCount)
        throw EPlayingCard(QStringLiteral("Stapel \"%1\" ist ungültig.").arg(s));
}

void GameEngine::checkTarget(int t) {
    if (t < 1 || t > kTargetCount)
        throw EPlayingCard(QStringLiteral("Zielstapel \"%1\" ist ungültig.").arg(t));
}

const PlayingCard& GameEngine::card(int n) const {
    checkCard(n);
    // n indexes the table directly because card_ keeps slot 0 unused.
    return card_[std::size_t(n)];
}

const SlotState& GameEngine::slot(int s) const {
    checkPile(s);
    return slot_[std::size_t(s)];
}

const TargetState& GameEngine::target(int t) const {
    checkTarget(t);
    return target_[std::size_t(t)];
}

int GameEngine::pileCount(int s) const {
    checkPile(s);
    return image_in[std::size_t(s)];
}

// p may run up to 52 whatever the pile's count. Positions above the top hold kNoCard, which
// checkInvariants demands, so reading past the top gives kNoCard and not stale data.
int GameEngine::pileCard(int s, int p) const {
    checkPile(s);
    if (p < 1 || p > cards::kCount)
        throw EPlayingCard(
            QStringLiteral("Position \"%1\" auf Stapel \"%2\" ist ungültig.").arg(p).arg(s));
    return image_unten[std::size_t(s)][std::size_t(p)];
}

int GameEngine::targetCount(int t) const {
    checkTarget(t);
    return image_out[std::size_t(t)];
}

int GameEngine::targetCard(int t, int p) const {
    checkTarget(t);
    // p = 0 is allowed and returns the fixed marker that clearTargetPiles writes.
    if (p < 0 || p > cards::kRanks)
        throw EPlayingCard(
            QStringLiteral("Position \"%1\" auf Zielstapel \"%2\" ist ungültig.").arg(p).arg(t));
    return image_oben[std::size_t(t)][std::size_t(p)];
}

int GameEngine::topCard(int s) const {
    checkPile(s);
    return pileTop(s);
}

// The check is skipped for the engine's own loops, which already stay inside 1..kPileCount. An
// empty pile (count 0) gives kNoCard.
int GameEngine::pileTop(int s) const {
    const int k = image_in[std::size_t(s)];
    return k > 0 ? image_unten[std::size_t(s)][std::size_t(k)] : kNoCard;
}

int GameEngine::neededOnTarget(int t) const {
    checkTarget(t);
    // The count excludes the marker, so a count of 0 asks rules::nextOnTarget for the first card
    // of the pile.
    return rules::nextOnTarget(t, image_out[std::size_t(t)]);
}

// Empty target piles. Position 0 holds a fixed marker, the card just below each
// suit's Ace (13, 26, 39, 0), so position 0 + 1 is the Ace the pile needs first.
void GameEngine::clearTargetPiles() {
    for (int t = 1; t <= kTargetCount; ++t) {
        image_oben[std::size_t(t)].fill(kNoCard);
        image_oben[std::size_t(t)][0] = cards::suitOfTarget(t) * cards::kRanks;
        // The count starts at 0 because the marker at position 0 is not a card on the pile.
        image_out[std::size_t(t)] = 0;
    }
}

QRect GameEngine::Get_BackImage(int n) {
    // targetPileOf returns 0 for a card with no target pile, and that is refused. Otherwise the
    // card maps to the picture of its own pile, which fanTarget uses to lay the card out.
    const int t = cards::targetPileOf(n);
    if (t == 0)
        throw EPlayingCard(QStringLiteral("Fehler \"Get_BackImage\" beim Verschieben nach "
                                          "oben.\r\nKarte \"") +
                           QString::number(n) + QStringLiteral("\" ist unngültig."));
    return board::targetRect(t);
}

// ---- Level

bool GameEngine::btn_stufeClick(int level) {
    // A false return tells the caller the request was refused. The level changes only while no
    // operation runs and only to 1, 2 or 3.
    if (busyDepth_ > 0 || level < 1 || level > 3)
        return false;
    my_stufe = level;
    presentation_.levelChanged(level);
    return true;
}

// ---- Score, moves and time

void GameEngine::AddPoints(int a, bool add) {
    // The old score is saved before it changes. a = 0 resets the score whatever add says. The
    // total label adds the time bonus only after the first move: 120 points and a bonus of 800
    // show 120 at move 0 and 920 from move 1 on.
    lb_punkteTag = my_punkte;
    if (a == 0)
        my_punkte = 0;
    else
        my_punkte += add ? a : -a;
    setLabel(LabelId::Punkte, QStringLiteral("Punkte:      ") + QString::number(my_punkte));
    const int bonusPart = my_zug > 0 ? my_bonus : 0;
    setLabel(LabelId::GesamtPunkte,
             QStringLiteral("Punkte ges.: ") + QString::number(my_punkte + bonusPart));
}

void GameEngine::SetMoves(int a, bool add) {
    // add = false sets an absolute count, so SetMoves(0, false) resets the counter.
    my_zug = add ? my_zug + a : a;
    setLabel(LabelId::Zug, QStringLiteral("Züge:         ") + QString::number(my_zug));
}

int GameEngine::bonusForSeconds(qint64 s) {
    struct Step {
        qint64 upTo;
        int bonus;
    };
    static constexpr Step kSteps[] = {{60, 1000}, {90, 800},  {120, 700}, {150, 600}, {180, 500},
                                      {210, 400}, {240, 300}, {300, 200}, {360, 100}, {420, 50},
                                      {450, 40},  {480, 30},  {510, 20},  {540, 10}};
    // A time of zero or less earns nothing.
    if (s <= 0)
        return 0;
    // The steps rise, so the first limit that s does not exceed gives the bonus. For example, 95 s
    // passes 60 and 90 and stops at 120, giving 700. Anything past 540 s falls through to 0.
    for (const Step& step : kSteps)
        if (s <= step.upTo)
            return step.bonus;
    return 0;
}

void GameEngine::UpdateTime() {
    // A monotonic clock: a game across midnight keeps counting.
    const qint64 elapsedMs = std::max<qint64>(0, nowMs() - my_playTime - my_pauseTime);
    const qint64 s = elapsedMs / 1000;
    // Hours are not wrapped at 24; the field width is only a minimum. 3725 s shows as 01:02:05.
    my_strTime = QStringLiteral("%1:%2:%3")
                     .arg(s / 3600, 2, 10, QLatin1Char('0'))
                     .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'));
    setLabel(LabelId::Time, QStringLiteral("Spielzeit:    ") + my_strTime);
    // The bonus is recalculated every tick. Its label is only updated while a game runs and at
    // least one move was made.
    my_bonus = bonusForSeconds(s);
    if (my_spiel && my_zug > 0)
        setLabel(LabelId::Bonus, QStringLiteral("Zeitbonus: ") + QString::number(my_bonus));
}

void GameEngine::t_kopfTimer() {
    // lb_timeTag is the only gate, so the tick does nothing while the play clock is stopped.
    if (lb_timeTag == 1)
        UpdateTime();
}

void GameEngine::t_blinkerTimer() {
    // Each tick flips the reshuffle label's current visibility, so two ticks give one blink.
    if (blinking_)
        setLabelVisible(LabelId::Mischen, !label(LabelId::Mischen).visible);
}

// ---- Effects

void GameEngine::Move(int n, int toTop, int toLeft, bool enabled, bool visible) {
    PlayingCard& c = cardRef(n);
    // The old place is captured before the fields are overwritten, so the presentation can animate
    // from there to the new place. Note that top comes before left in the parameters.
    const QPoint from(c.left, c.top);
    c.visible = visible;
    c.enabled = enabled;
    c.left = toLeft;
    c.top = toTop;
    presentation_.cardMoved(n, from);
}

// The place changes with no notification. Callers follow up with changeCard once they are ready
// for a redraw.
void GameEngine::setCardPlace(int n, int left, int top) {
    PlayingCard& c = cardRef(n);
    c.left = left;
    c.top = top;
}

void GameEngine::setCursor(ScreenCursor c) {
    // Each setter below stores the state first and then notifies the presentation, so a
    // presentation that reads back through label(), control() or the readers sees the new value.
    cursor_ = c;
    presentation_.screenCursorChanged(c);
}

void GameEngine::setApplicationHint(const QString& text) {
    applicationHint_ = text;
    presentation_.applicationHintChanged(text);
}

void GameEngine::setLabel(LabelId id, const QString& caption) {
    labelRef(id).caption = caption;
    presentation_.labelChanged(id);
}

void GameEngine::setLabelVisible(LabelId id, bool visible) {
    labelRef(id).visible = visible;
    presentation_.labelChanged(id);
}

void GameEngine::setLabelColor(LabelId id, LabelColor color) {
    labelRef(id).color = color;
    presentation_.labelChanged(id);
}

void GameEngine::setControlVisible(ControlId id, bool visible) {
    controlRef(id).visible = visible;
    presentation_.controlChanged(id);
}

void GameEngine::setControlHint(ControlId id, const QString& hint) {
    controlRef(id).Hint = hint;
    presentation_.controlChanged(id);
}

void GameEngine::setBlinking(bool on) {
    blinking_ = on;
    presentation_.blinkerChanged(on);
}

void GameEngine::setSlotPicture(int s, SlotPicture picture) {
    slot_[std::size_t(s)].picture = picture;
    presentation_.slotChanged(s);
}

void GameEngine::tone(int frequency, int durationMs, int volume) {
    // The sound switch gates every tone the engine plays.
    if (my_sound)
        presentation_.playTone(frequency, durationMs, volume);
}

// ---- Checks and text

QStringList GameEngine::checkInvariants() const {
    // All failures are collected, not only the first. seen counts how often each card occurs
    // across both kinds of pile.
    QStringList broken;
    auto fail = [&broken](const QString& what) { broken << what; };
    std::array<int, cards::kCount + 1> seen{};
    int total = 0;
    for (int s = 1; s <= kPileCount; ++s) {
        const int k = image_in[std::size_t(s)];
        // A count out of range skips that pile and adds nothing to total, so the card-count check
        // below also reports it.
        if (k < 0 || k > cards::kCount) {
            fail(QStringLiteral("pile %1 has count %2").arg(s).arg(k));
            continue;
        }
        total += k;
        for (int p = 1; p <= cards::kCount; ++p) {
            const int n = image_unten[std::size_t(s)][std::size_t(p)];
            if (p > k) {
                if (n != kNoCard)
                    fail(QStringLiteral("pile %1 position %2 above the top holds %3")
                             .arg(s)
                             .arg(p)
                             .arg(n));
                continue;
            }
            if (!cards::isValid(n)) {
                fail(QStringLiteral("pile %1 position %2 holds no card").arg(s).arg(p));
                continue;
            }
            ++seen[std::size_t(n)];
            const PlayingCard& c = card(n);
            // A card on a lower pile must point back to the same pile and position, lie face down
            // on the lower area, and have its Tag equal to the pile.
            if (c.Stapel != s || c.StapelPosi != p || c.Position != TPosition::posUnten ||
                c.Tag != s)
                fail(QStringLiteral("card %1 on pile %2/%3 has record %4/%5 tag %6")
                         .arg(n)
                         .arg(s)
                         .arg(p)
                         .arg(c.Stapel)
                         .arg(c.StapelPosi)
                         .arg(c.Tag));
            const QRect r = board::slotRect(s);
            // After a win the layout moves cards off their slots, so their places are only checked
            // before that.
            if (!won_ &&
                (c.left != r.left() + board::kCardInsetX || c.top != r.top() + board::kCardInsetY))
                fail(QStringLiteral("card %1 of pile %2 lies at %3,%4")
                         .arg(n)
                         .arg(s)
                         .arg(c.left)
                         .arg(c.top));
            if (!c.visible)
                fail(QStringLiteral("card %1 on pile %2 is hidden").arg(n).arg(s));
        }
    }
    for (int t = 1; t <= kTargetCount; ++t) {
        const int k = image_out[std::size_t(t)];
        // A target pile holds at most one suit, Ace to King, so 13 cards.
        if (k < 0 || k > 13) {
            fail(QStringLiteral("target %1 has count %2").arg(t).arg(k));
            continue;
        }
        total += k;
        for (int p = 1; p <= 13; ++p) {
            const int n = image_oben[std::size_t(t)][std::size_t(p)];
            if (p > k) {
                if (n != kNoCard)
                    fail(QStringLiteral("target %1 position %2 above the top holds %3")
                             .arg(t)
                             .arg(p)
                             .arg(n));
                continue;
            }
            // The card at position p must belong to this target and have rank p, which keeps each
            // target in order from the Ace.
            if (!cards::isValid(n) || cards::targetPileOf(n) != t || cards::rankOf(n) != p) {
                fail(QStringLiteral("target %1 position %2 holds %3").arg(t).arg(p).arg(n));
                continue;
            }
            ++seen[std::size_t(n)];
            const PlayingCard& c = card(n);
            if (c.Stapel != t || c.StapelPosi != p || c.Position != TPosition::posOben)
                fail(QStringLiteral("card %1 on target %2 has record %3/%4")
                         .arg(n)
                         .arg(t)
                         .arg(c.Stapel)
                         .arg(c.StapelPosi));
            const QRect r = board::targetRect(t);
            if (!won_ &&
                (c.left != r.left() + board::kCardInsetX || c.top != r.top() + board::kCardInsetY))
                fail(QStringLiteral("card %1 of target %2 lies at %3,%4")
                         .arg(n)
                         .arg(t)
                         .arg(c.left)
                         .arg(c.top));
        }
    }
    // Every card must lie on exactly one pile. The total and the per-card counts catch both
    // missing and doubled cards.
    if (total != cards::kCount)
        fail(QStringLiteral("the piles hold %1 cards").arg(total));
    for (int n = 1; n <= cards::kCount; ++n)
        if (seen[std::size_t(n)] != 1)
            fail(QStringLiteral("card %1 lies in %2 places").arg(n).arg(seen[std::size_t(n)]));
    // One undo entry per move is required, except after a win or loss.
    if (int(TempZug.size()) != my_zug && !won_ && !IstVerloren)
        fail(QStringLiteral("%1 undo entries for %2 moves").arg(TempZug.size()).arg(my_zug));
    if (my_move)
        fail(QStringLiteral("a drag is still open"));
    // A busy cursor or detached handlers are only allowed while an operation is running.
    if (busyDepth_ == 0 && cursor_ == ScreenCursor::Busy)
        fail(QStringLiteral("the busy cursor stays after the operation"));
    if (busyDepth_ == 0 && (!handlersAttached_ || !dragAttached_))
        fail(QStringLiteral("card handlers stay detached"));
    return broken;
}

QString GameEngine::boardText() const {
    auto cardText = [](int n) -> QString {
        // Suit indexes 0..3 and ranks 1..13 map to these symbols. B, D and K are the face-card
        // letters.
        static const char* suits[] = {"♣", "♦", "♥", "♠"};
        static const char* ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                      "8", "9", "10", "B", "D", "K"};
        return QString::fromLatin1(ranks[cards::rankOf(n) - 1]) +
               QString::fromUtf8(suits[cards::suitOf(n)]);
    };
    QString text;
    for (int t = 1; t <= kTargetCount; ++t) {
        const int k = image_out[std::size_t(t)];
        // Each target shows its top card, or "--" when empty, padded to a width of 4.
        text += QStringLiteral("[%1] ").arg(
            k > 0 ? cardText(image_oben[std::size_t(t)][std::size_t(k)]) : QStringLiteral("--"), 4);
    }
    text += QLatin1Char('\n');
    for (int s = 1; s <= kPileCount; ++s) {
        QString pile;
        for (int p = 1; p <= image_in[std::size_t(s)]; ++p)
            pile += cardText(image_unten[std::size_t(s)][std::size_t(p)]) + QLatin1Char(' ');
        // A negative field width left-aligns each pile in 13 columns. The piles wrap after every
        // sixth one, matching the rows of the board.
        text += QStringLiteral("%1: %2").arg(s, 2).arg(pile, -13);
        text += (s % 6 == 0) ? QStringLiteral("\n") : QStringLiteral("| ");
    }
    // The reshuffle caption is copied so its line breaks can be replaced by spaces without
    // touching the label.
    text += QStringLiteral("%1 | %2 | %3\n")
                .arg(label(LabelId::Punkte).caption, label(LabelId::Zug).caption,
                     QString(label(LabelId::Mischen).caption)
                         .replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    return text;
}

} // namespace tavo
