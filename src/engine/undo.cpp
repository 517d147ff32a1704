// Undo: every laid move records the board as it was before.
#include "engine.h"

namespace tavo {

void GameEngine::SaveSnapshot(int pointsBefore) {
    if (my_zug <= 0)
        return;
    for (int n = 1; n <= cards::kCount; ++n) {
        const PlayingCard& c = card(n);
        TempCard[std::size_t(n)] = {c.left,   c.top,      c.Value(),    c.FaceIndex(),
                                    c.Stapel, c.Position, c.StapelPosi, my_zug};
    }
    PushUndo(my_zug, TempCard, pointsBefore);
    setControlVisible(ControlId::BtnUnddo, true);
}

void GameEngine::PushUndo(int zug, const TTempCard& snapshot, int pointsBefore) {
    TempZug.emplace_back(snapshot, zug, pointsBefore);
}

TTempCard GameEngine::GetUndoEntry(int k) {
    if (k < 0 || k >= int(TempZug.size()))
        throw EPlayingCard(QStringLiteral("Kein Wert für Zug: '%1'").arg(k));
    const TZugObject& entry = TempZug[std::size_t(k)];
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
        setBlinking(false);
        // The blink may have left the label hidden; it must show the count again.
        setLabelVisible(LabelId::Mischen, true);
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
