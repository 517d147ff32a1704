// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules.h"

#include <QString>

#include <stdexcept>

namespace tavo {

// Where a card lies: on a target pile, on a lower pile, or not yet placed.
enum class TPosition { posOben, posUnten, posNone };
// Which side of a card is shown.
enum class TShowOption { soFace, soTool, soBack };
// Card game kind that decides a card's scoring value `Wert`.
enum class TSpielArt { saRommee, saSkat, saMauMau, saDoppelkopf, saSolitaer };
// Mouse cursor a card or slot asks for while the pointer rests on it.
enum class CardCursor { HandPoint, Normal };

// The engine's error: a card property set out of range, or input the engine
// refuses (no such card, pile or position). Carries a German message.
class EPlayingCard : public std::runtime_error {
public:
    explicit EPlayingCard(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

namespace cards {
// "Kreuz Dame"; a part whose suit or rank is out of range reads "F".
QString cardName(int suit, int rank);
// "caro_d"; empty when the rank is out of range.
QString soundName(int suit, int rank);
} // namespace cards

// One card as the game sees it: identity (face, rank, suit) with the checked
// setters of the card control, plus the place and flags the engine keeps per
// card. The board widget draws exactly this record.
class PlayingCard {
public:
    PlayingCard() = default;
    explicit PlayingCard(int faceIndex) { setFaceIndex(faceIndex); }

    int FaceIndex() const { return FFaceIndex; }
    void setFaceIndex(int v);
    int Value() const { return FValue; }
    void setValue(int v);
    int Suit() const { return FSuit; }
    void setSuit(int v);
    TSpielArt Spielart() const { return FSpielArt; }
    void setSpielart(TSpielArt kind);
    int Wert() const { return FWert; }
    QString CardName() const;
    QString soundName() const { return cards::soundName(FSuit, FValue); }

    // Place and flags. Meaning as in the board tables: `Tag` is the lower pile
    // the card was last laid on, `Stapel`/`StapelPosi` its pile and position.
    int left = 0;
    int top = 0;
    bool visible = true;
    bool enabled = true;
    int Tag = 0;
    int Stapel = 0;
    int StapelPosi = 0;
    TPosition Position = TPosition::posNone;
    bool FMoved = false;
    bool Animation = true;
    TShowOption Site = TShowOption::soFace;
    int ToolIndex = 0;
    int BackIndex = 1;
    bool Selected = false;
    QString Hint;
    bool ShowHint = true;
    CardCursor cursor = CardCursor::HandPoint;

private:
    void updateWert();

    int FFaceIndex = 1;
    int FValue = 1;
    int FSuit = 0;
    int FWert = 0;
    TSpielArt FSpielArt = TSpielArt::saSolitaer;
    mutable QString FCardName;
};

} // namespace tavo
