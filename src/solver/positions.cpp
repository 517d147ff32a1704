// SPDX-License-Identifier: GPL-3.0-or-later
#include "positions.h"

#include "engine/engine.h"
#include "engine/playingcard.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavo::solver {

namespace {
// Indexed by cards::suitOf(n) and by rank minus one (Ace at 0, King at 12), so cardCode pairs each
// card with one suit word and one rank word, e.g. "he" and "K" give "heK".
const char* const kSuitCodes[4] = {"kr", "ka", "he", "pi"};
const char* const kRankCodes[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                    "8", "9", "10", "B", "D", "K"};

// Card number of a German name or a short code; 0 when it is neither.
int cardOf(const QString& word) {
    // Tries all cards in turn against both the German name and the short code, ignoring case, and
    // returns the first that matches; 0 tells the caller the word is no card at all.
    for (int n = 1; n <= cards::kCount; ++n)
        if (word.compare(cardName(n), Qt::CaseInsensitive) == 0 ||
            word.compare(cardCode(n), Qt::CaseInsensitive) == 0)
            return n;
    return 0;
}
} // namespace

QString cardName(int n) {
    return cards::cardName(cards::suitOf(n), cards::rankOf(n));
}

QString cardCode(int n) {
    return QString::fromLatin1(kSuitCodes[cards::suitOf(n)]) +
           QString::fromLatin1(kRankCodes[cards::rankOf(n) - 1]);
}

// Copies each lower pile bottom to top (engine positions count from 1) and only the heights of the
// target piles, since the cards on them follow from the target and the height.
Position positionOf(const GameEngine& engine) {
    Position p;
    p.level = engine.level();
    for (int s = 1; s <= kPileCount; ++s)
        for (int k = 1; k <= engine.pileCount(s); ++k)
            p.piles[std::size_t(s)].push_back(engine.pileCard(s, k));
    for (int t = 1; t <= kTargetCount; ++t)
        p.targets[std::size_t(t)] = engine.targetCount(t);
    return p;
}

// The engine here exists only for the deal; the level is set on the result afterwards, so the
// `level` argument takes no part in the deal.
Position dealtPosition(quint64 seed, int level) {
    NullPresentation screen;
    GameEngine engine(screen, std::make_unique<SeededRandom>(seed));
    engine.firstGame();
    Position p = positionOf(engine);
    p.level = level;
    return p;
}

std::optional<Position> parsePosition(const QString& text, QString* error) {
    // Errors name the line counted from 1, as an editor shows it; without an `error` pointer the
    // caller only learns that parsing failed.
    const auto fail = [error](int line, const QString& why) -> std::optional<Position> {
        if (error)
            *error = QStringLiteral("Zeile %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    Position p;
    // `seen` catches a card named twice anywhere in the text, `listed` a pile given two lines.
    std::array<bool, cards::kCount + 1> seen{};
    std::array<bool, kPileCount + 1> listed{};
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression pileLine(QStringLiteral("^(\\d+)\\s*:(.*)$"));
    static const QRegularExpression levelLine(QStringLiteral("^stufe\\s*:\\s*(\\d+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (int i = 0; i < lines.size(); ++i) {
        // Everything from the first '#' on is dropped, so a comment may also follow the cards on a
        // line.
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        // Checked before the pile form, which would reject this line; a later "Stufe" line
        // overrides an earlier one.
        if (const auto m = levelLine.match(line); m.hasMatch()) {
            p.level = m.captured(1).toInt();
            if (p.level < 1 || p.level > 3)
                return fail(i + 1, QStringLiteral("Stufe 1, 2 oder 3 erwartet"));
            continue;
        }
        const auto m = pileLine.match(line);
        if (!m.hasMatch())
            return fail(i + 1, QStringLiteral("\"Stapel: Karten\" erwartet"));
        const int s = m.captured(1).toInt();
        if (s < 1 || s > kPileCount || listed[std::size_t(s)])
            return fail(i + 1, QStringLiteral("Stapel %1 gibt es nicht oder doppelt").arg(s));
        listed[std::size_t(s)] = true;
        // Names have a blank inside ("Herz König"): pair a suit word with the word after it.
        const QStringList words = m.captured(2).split(separators, Qt::SkipEmptyParts);
        for (int w = 0; w < words.size(); ++w) {
            // A name first: "Pik" alone would read as the code of Pik König.
            int n = w + 1 < words.size() ? cardOf(words[w] + QLatin1Char(' ') + words[w + 1]) : 0;
            if (n != 0)
                ++w;
            else
                n = cardOf(words[w]);
            if (n == 0)
                return fail(i + 1, QStringLiteral("unbekannte Karte \"%1\"").arg(words[w]));
            if (seen[std::size_t(n)])
                return fail(i + 1, QStringLiteral("%1 liegt doppelt").arg(cardName(n)));
            seen[std::size_t(n)] = true;
            p.piles[std::size_t(s)].push_back(n);
        }
    }
    // The missing cards lie on their target piles, from the Ace up without a gap.
    for (int t = 1; t <= kTargetCount; ++t) {
        // Counts the cards missing from the piles from the Ace up: with Karo A, 2 and 3 missing
        // and Karo 4 listed, the height is 3, and a missing Karo 9 above it fails below.
        int h = 0;
        while (h < cards::kRanks && !seen[std::size_t(rules::nextOnTarget(t, h))])
            ++h;
        for (int k = h; k < cards::kRanks; ++k)
            if (!seen[std::size_t(rules::nextOnTarget(t, k))])
                return fail(int(lines.size()),
                            QStringLiteral("%1 fehlt, liegt aber nicht auf dem Zielstapel")
                                .arg(cardName(rules::nextOnTarget(t, k))));
        p.targets[std::size_t(t)] = h;
    }
    return p;
}

// Lists all piles, empty ones as "5: ", which parsePosition reads back as empty; the target
// heights are left out because parsing derives them from the cards that are missing.
QString formatPosition(const Position& position) {
    QString text = QStringLiteral("Stufe: %1\n").arg(position.level);
    for (int s = 1; s <= kPileCount; ++s) {
        QStringList names;
        for (const int n : position.piles[std::size_t(s)])
            names << cardName(n);
        text += QStringLiteral("%1: %2\n").arg(s).arg(names.join(QStringLiteral(", ")));
    }
    return text;
}

} // namespace tavo::solver
