// SPDX-License-Identifier: GPL-3.0-or-later
// Undo: every laid move records the board as it was before.
#include "engine.h"

namespace tavo {

TTempCard GameEngine::snapshot() const {
    TTempCard records{};
    for (int n = 1; n <= cards::kCount; ++n) {
        const PlayingCard& c = card_[std::size_t(n)];
        records[std::size_t(n)] = {c.left,   c.top,      c.Value(),    c.FaceIndex(),
                                   c.Stapel, c.Position, c.StapelPosi, my_zug};
    }
    return records;
}

bool GameEngine::isValidSnapshot(const TTempCard& records) {
    std::array<std::array<bool, cards::kCount + 1>, kPileCount + 1> lower{};
    std::array<int, kPileCount + 1> lowerHeight{};
    std::array<int, kTargetCount + 1> targetHeight{};
    for (int n = 1; n <= cards::kCount; ++n) {
        const TCardRecord& r = records[std::size_t(n)];
        if (r.index != n || r.value != cards::rankOf(n))
            return false;
        if (r.position == TPosition::posOben) {
            // Position 0 is the target pile's fixed marker; p holds the suit's rank p.
            if (r.stapel != cards::targetPileOf(n) || r.stapelposi != cards::rankOf(n))
                return false;
            ++targetHeight[std::size_t(r.stapel)];
        } else if (r.position == TPosition::posUnten) {
            if (r.stapel < 1 || r.stapel > kPileCount || r.stapelposi < 1 ||
                r.stapelposi > cards::kCount)
                return false;
            bool& taken = lower[std::size_t(r.stapel)][std::size_t(r.stapelposi)];
            if (taken)
                return false;
            taken = true;
            ++lowerHeight[std::size_t(r.stapel)];
        } else {
            return false;
        }
    }
    // Each target pile holds its Ace up to some rank; each lower pile positions 1..k.
    for (int n = 1; n <= cards::kCount; ++n) {
        const TCardRecord& r = records[std::size_t(n)];
        if (r.position == TPosition::posOben && r.stapelposi > targetHeight[std::size_t(r.stapel)])
            return false;
        if (r.position == TPosition::posUnten && r.stapelposi > lowerHeight[std::size_t(r.stapel)])
            return false;
    }
    return true;
}

void GameEngine::SaveSnapshot(int pointsBefore) {
    if (my_zug <= 0)
        return;
    TempCard = snapshot();
    PushUndo(my_zug, TempCard, pointsBefore);
    setControlVisible(ControlId::BtnUnddo, true);
}

void GameEngine::PushUndo(int zug, const TTempCard& snapshot, int pointsBefore) {
    TempZug.emplace_back(snapshot, zug, pointsBefore);
}

const TZugObject& GameEngine::undoEntry(int k) const {
    if (k < 0 || k >= int(TempZug.size()))
        throw EPlayingCard(QStringLiteral("Kein Wert für Zug: '%1'").arg(k));
    return TempZug[std::size_t(k)];
}

TTempCard GameEngine::GetUndoEntry(int k) {
    const TZugObject& entry = undoEntry(k);
    my_punkte = 0;
    AddPoints(entry.fPunkte, true);
    return entry.fZug;
}

bool GameEngine::btn_unddoClick() {
    if (busyDepth_ > 0)
        return false;
    if (!my_spiel)
        return true; // nothing to take back while the board waits for a reshuffle
    Busy busy(*this);
    cancelDrag();
    UndoMove();
    return true;
}

void GameEngine::UndoMove() {
    if (my_zug > 0) {
        // A missing or broken entry is refused before anything changes: a record
        // outside its pile would overwrite a target pile's marker or another card.
        if (!isValidSnapshot(undoEntry(my_zug - 1).fZug))
            throw EPlayingCard(QStringLiteral("Ungültiger Wert für Zug: '%1'").arg(my_zug - 1));
        // Out of a request to reshuffle: the label stops blinking in maroon (and shows
        // the count again, the blink may have hidden it); the check below asks again
        // if the restored board has no move either.
        endReshuffleRequest();
        setLabel(LabelId::Mischen, QStringLiteral("Bitte warten..."));

        const TTempCard restored = GetUndoEntry(my_zug - 1);
        image_out.fill(0);
        image_in.fill(0);
        for (auto& pile : image_unten)
            pile.fill(kNoCard);
        for (int t = 1; t <= kTargetCount; ++t)
            std::fill(image_oben[std::size_t(t)].begin() + 1, image_oben[std::size_t(t)].end(),
                      kNoCard);
        TempCard = restored;
        TempZug.pop_back();

        for (int n = cards::kCount; n >= 1; --n) {
            const TCardRecord& r = TempCard[std::size_t(n)];
            PlayingCard& c = cardRef(n);
            c.left = r.left;
            c.top = r.top;
            c.setValue(r.value);
            c.setFaceIndex(r.index);
            c.Stapel = r.stapel;
            c.Position = r.position;
            c.StapelPosi = r.stapelposi;
            c.Tag = r.stapel;
            if (r.position == TPosition::posOben && r.stapel >= 1 && r.stapel <= kTargetCount) {
                ++image_out[std::size_t(r.stapel)];
                image_oben[std::size_t(r.stapel)][std::size_t(r.stapelposi)] = n;
                const QRect pic = board::targetRect(r.stapel);
                c.left = pic.left() + board::kCardInsetX;
                c.top = pic.top() + board::kCardInsetY;
            }
            if (r.position == TPosition::posUnten && r.stapel >= 1 && r.stapel <= kPileCount) {
                ++image_in[std::size_t(r.stapel)];
                image_unten[std::size_t(r.stapel)][std::size_t(r.stapelposi)] = n;
                const QRect pic = board::slotRect(r.stapel);
                c.left = pic.left() + board::kCardInsetX;
                c.top = pic.top() + board::kCardInsetY;
            }
            c.visible = true;
            changeCard(n);
        }
        SetMoves(my_zug - 1, false);
        for (int s = 1; s <= kPileCount; ++s) {
            for (int p = 1; p <= image_in[std::size_t(s)]; ++p)
                raiseCard(image_unten[std::size_t(s)][std::size_t(p)]);
            SetSlotHint(s, image_in[std::size_t(s)]);
        }
        GetMischenCount();
        CheckMoves();
    }
    setControlVisible(ControlId::BtnUnddo, my_zug > 0);
}

} // namespace tavo
