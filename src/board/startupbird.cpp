// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/startupbird.h"

#include "engine/timing.h"
#include "media/pemuvogel.h"
#include "media/soundplayer.h"
#include "services/services.h"

#include <memory>

namespace tavo {

void GreetWhileBuilding(const std::function<void()>& build) {
    // Owned here, not by a window: it must outlive none of them.
    const auto bird = std::make_unique<TFRM_PemuVogel>();
    // This bird greets aloud whatever the voice switch says, whenever a device is there.
    bird->bird()->setGreetingPlayer([] {
        TSoundPlayer player;
        if (player.hasSoundDevice())
            player.playSound(QStringLiteral("vogelhallo"), true);
    });
    bird->show();
    bird->SayHint(QStringLiteral("Hallo"));
    Delay(timing::kStartupHalloMs);
    bird->SayHint(GetSystemInfoText() + QStringLiteral("Bitte warten!"));
    Delay(timing::kStartupInfoMs);
    build();
    // A last flutter without a balloon.
    bird->SayHint(QString());
    Delay(timing::kStartupFarewellMs);
}

} // namespace tavo
