// SPDX-License-Identifier: GPL-3.0-or-later
#include "playingcard.h"

#include <array>

namespace tavo {

// Converts the message to a UTF-8 standard string so that `message()` can turn `what()` back into
// the same text.
EPlayingCard::EPlayingCard(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace cards {
namespace {
// Indexed by suit number 0..3; the order matches `suitOf`, so suit 1 reads from index 1.
const std::array<const char*, 4> kSuitNames = {"Kreuz", "Karo", "Herz", "Pik"};
const std::array<const char*, 4> kSuitSounds = {"kreuz", "caro", "herz", "pik"};
// Indexed by rank minus one, so rank 1 reads index 0 and rank 13 reads index 12.
const std::array<const char*, 13> kRankNames = {"Ass",   "Zwei",   "Drei", "Vier", "Fünf",
                                                "Sechs", "Sieben", "Acht", "Neun", "Zehn",
                                                "Bube",  "Dame",   "König"};
const std::array<const char*, 13> kRankSounds = {"_a", "_2", "_3",  "_4", "_5", "_6", "_7",
                                                 "_8", "_9", "_10", "_b", "_d", "_k"};
bool suitInRange(int suit) {
    return suit >= 0 && suit <= 3;
}
bool rankInRange(int rank) {
    return rank >= 1 && rank <= 13;
}
} // namespace

// Each part falls back on its own, so a joker (value 0) of suit 2 gives the suit's name followed
// by "F".
QString cardName(int suit, int rank) {
    const QString suitPart =
        suitInRange(suit) ? QString::fromUtf8(kSuitNames[std::size_t(suit)]) : QStringLiteral("F");
    const QString rankPart = rankInRange(rank)
                                 ? QString::fromUtf8(kRankNames[std::size_t(rank - 1)])
                                 : QStringLiteral("F");
    return suitPart + QLatin1Char(' ') + rankPart;
}

QString soundName(int suit, int rank) {
    // Both parts must be in range, so jokers, whose value is 0, get an empty name and no clip.
    if (!suitInRange(suit) || !rankInRange(rank))
        return {};
    return QString::fromLatin1(kSuitSounds[std::size_t(suit)]) +
           QString::fromLatin1(kRankSounds[std::size_t(rank - 1)]);
}
} // namespace cards

void PlayingCard::setFaceIndex(int v) {
    if (v < 0 || v >= cards::kFaceCount)
        throw EPlayingCard(QStringLiteral("Face - Index außerhalb des gültigen Bereiches."));
    FFaceIndex = v;
    // Faces 0 and 53 are the jokers: value 0, and the suit is only narrowed, not taken from the
    // face.
    if (v == 0) { // black joker
        FValue = 0;
        if (FSuit == 0 || FSuit == 3)
            FSuit = 0;
    } else if (v == cards::kFaceCount - 1) { // red joker
        FValue = 0;
        if (FSuit == 1 || FSuit == 2)
            FSuit = 1;
    } else {
        // Faces 1..52 split like card numbers: face 14 gives suit 1, rank 1.
        FValue = cards::rankOf(v);
        FSuit = cards::suitOf(v);
    }
    // Wert depends on the value, so it is recomputed after every change of face.
    updateWert();
}

void PlayingCard::setValue(int v) {
    if (v < 0 || v > 13)
        throw EPlayingCard(QStringLiteral("Value (Wert) außerhalb des gültigen Bereiches."));
    FValue = v;
    if (v == 0)
        FFaceIndex = (FSuit == 1 || FSuit == 2) ? cards::kFaceCount - 1 : 0;
    else
        FFaceIndex = FSuit * 13 + v;
    updateWert();
}

void PlayingCard::setSuit(int v) {
    if (v < 0 || v > 3)
        throw EPlayingCard(QStringLiteral("Suit außerhalb des gültigen Bereices."));
    // Wert depends only on value and game kind, so a new suit only moves the face index.
    FSuit = v;
    if (FValue == 0)
        FFaceIndex = (FSuit == 1 || FSuit == 2) ? cards::kFaceCount - 1 : 0;
    else
        FFaceIndex = FSuit * 13 + FValue;
}

void PlayingCard::setSpielart(TSpielArt kind) {
    FSpielArt = kind;
    updateWert();
}

QString PlayingCard::CardName() const {
    // The name is rebuilt and cached on every call, so it always follows the current suit and
    // value.
    FCardName = cards::cardName(FSuit, FValue);
    return FCardName;
}

void PlayingCard::updateWert() {
    switch (FSpielArt) {
    // Skat counts only Ace 11, Ten 10, Jack 2, Queen 3 and King 4; the other ranks count 0.
    case TSpielArt::saSkat:
        switch (FValue) {
        case 1:
            FWert = 11;
            break;
        case 10:
            FWert = 10;
            break;
        case 11:
            FWert = 2;
            break;
        case 12:
            FWert = 3;
            break;
        case 13:
            FWert = 4;
            break;
        default:
            FWert = 0;
            break;
        }
        break;
    case TSpielArt::saRommee:
        // Rommee counts the Ace 11, ranks 2..9 at their rank, Ten to King 10 each, and a joker
        // (value 0) 0.
        if (FValue == 1)
            FWert = 11;
        else if (FValue >= 2 && FValue <= 9)
            FWert = FValue;
        else if (FValue >= 10)
            FWert = 10;
        else
            FWert = 0;
        break;
    // Every other game kind gives no card a scoring value.
    default:
        FWert = 0;
        break;
    }
}

} // namespace tavo
