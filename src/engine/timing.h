// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every pause and timer interval of the game, in one place (milliseconds).
namespace tavo::timing {

// Form timers.
inline constexpr int kClockTickMs = 1000; // t_kopf: play clock and time bonus
inline constexpr int kBlinkTickMs = 1000; // t_blinker: the reshuffle label blinks
inline constexpr int kInsectTickMs = 250; // t_ani: insects crawl
inline constexpr int kMusicPollMs = 1000; // t_midi: watch the background music

// Deal and reshuffle.
inline constexpr int kDealCardMs = 1; // after each dealt card, once start-up is finished

// Fanning a lower pile or a target pile.
inline constexpr int kFanStepMs = 30;
inline constexpr int kFanHoldMs = 500;
inline constexpr int kTargetFanHoldMs = 250;
inline constexpr int kTargetFanBackMs = 50;
inline constexpr int kFanOffsetPx = 20;

// The board flash that asks for a reshuffle.
inline constexpr int kFlashCount = 3;
inline constexpr int kFlashOnMs = 80;
inline constexpr int kFlashOffMs = 20;

// The suggestion: two cards rise and sink by one pixel per step.
inline constexpr int kSuggestionSteps = 10;
inline constexpr int kSuggestionStepMs = 2;

// The heart of a won game.
inline constexpr int kWinLayerMs = 1;
inline constexpr int kWinHintMs = 2;
inline constexpr int kWinWithoutApplauseMs = 8;

// The start-up bird: after "Hallo", after the system information, after the main window.
inline constexpr int kStartupHalloMs = 100;
inline constexpr int kStartupInfoMs = 1000;
inline constexpr int kStartupFarewellMs = 1000;

} // namespace tavo::timing
