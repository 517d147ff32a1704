// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay.h"

#include "positions.h"

#include "engine/autoplayer.h"
#include "engine/engine.h"

namespace tavo::solver {

// The level is chosen before the cards are laid, so setPosition acts on an engine already on that
// level.
void layOut(GameEngine& engine, const Position& position) {
    engine.btn_stufeClick(position.level);
    GameEngine::PileLists piles;
    for (int s = 1; s <= kPileCount; ++s)
        piles[std::size_t(s)] = position.piles[std::size_t(s)];
    engine.setPosition(piles, position.targets);
}

bool playLine(GameEngine& engine, const std::vector<Move>& line, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Moves go through the same drag the mouse handlers use, so the engine applies its own rules
    // to each one.
    AutoPlayer player(engine);
    int step = 0;
    for (const Move& m : line) {
        ++step;
        const QString at = QStringLiteral("move %1 (%2 from %3 to %4): ")
                               .arg(step)
                               .arg(cardName(m.card))
                               .arg(m.from)
                               .arg(m.to);
        // Card and piles are checked before any engine call uses them as indices.
        if (!cards::isValid(m.card) || m.from < 1 || m.from > kPileCount || m.to < 1 ||
            m.to > kPileCount)
            return fail(at + QStringLiteral("no such card or pile"));
        if (engine.won() || engine.lost())
            return fail(at + QStringLiteral("the game has already ended"));
        if (engine.topCard(m.from) != m.card)
            return fail(at + QStringLiteral("the card is not on top of its pile"));
        // A refused drag leaves the move counter unchanged, and an accepted one adds exactly one.
        const int movesBefore = engine.moves();
        player.dragToPile(m.card, m.to);
        if (engine.moves() != movesBefore + 1)
            return fail(at + QStringLiteral("the game refused the move"));
        // Unless it has gone up at once, the card lies on the pile the line names.
        const PlayingCard& c = engine.card(m.card);
        // A card that went up at once is no longer on a lower pile, and after the winning move it
        // may be on a target pile, so only a card still lying below must be on `to`.
        if (!engine.won() && c.Position == TPosition::posUnten && c.Stapel != m.to)
            return fail(at + QStringLiteral("the card went to pile %1").arg(c.Stapel));
    }
    if (!engine.won())
        return fail(QStringLiteral("the line ends without a won game"));
    return true;
}

bool replayWins(const Position& position, const std::vector<Move>& line, QString* error) {
    NullPresentation screen;
    GameEngine engine(screen, std::make_unique<SeededRandom>(1));
    layOut(engine, position);
    return playLine(engine, line, error);
}

bool replaySeedWins(quint64 seed, int level, const std::vector<Move>& line, QString* error) {
    NullPresentation screen;
    GameEngine engine(screen, std::make_unique<SeededRandom>(seed));
    // Deals first and switches level afterwards, the same order dealtPosition uses, so a line
    // found for dealtPosition(seed, level) is checked against that deal.
    engine.firstGame();
    engine.btn_stufeClick(level);
    return playLine(engine, line, error);
}

} // namespace tavo::solver
