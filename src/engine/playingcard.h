#pragma once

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

// Raised when a card property is set out of range; carries a German message.
class EPlayingCard : public std::runtime_error {
public:
    explicit EPlayingCard(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Identity rules of the 52 cards, by card number n = 1..52.
namespace cards {
inline constexpr int kCount = 52;
inline constexpr int kFaceCount = 54; // faces 1..52 plus the black (0) and red (53) joker

constexpr int suitOf(int n) {
    return (n - 1) / 13;
} // 0 Kreuz, 1 Karo, 2 Herz, 3 Pik
constexpr int rankOf(int n) {
    return (n - 1) % 13 + 1;
} // 1 Ass .. 13 König
constexpr bool isValid(int n) {
    return n >= 1 && n <= kCount;
}
constexpr bool isKing(int n) {
    return isValid(n) && rankOf(n) == 13;
}
// `higher` is the card that `lower` may be laid on: same suit, one rank up.
constexpr bool isSuccessor(int lower, int higher) {
    return isValid(lower) && rankOf(lower) < 13 && higher == lower + 1;
}
// Target pile (1..4) that collects the suit of card n: Karo 1, Herz 2, Pik 3, Kreuz 4; 0 if none.
constexpr int targetPileOf(int n) {
    if (!isValid(n))
        return 0;
    constexpr int bySuit[4] = {4, 1, 2, 3};
    return bySuit[suitOf(n)];
}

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
