// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's stored values: their names, defaults, types and reading rules, on top of the
// settings store (ReadRegString / WriteRegString). A value is read when asked for and written
// at once when set; nothing is saved at exit.

#include <QString>

namespace tavo {

// The names of the stored values. Only GameSettings and the readers that predate it use them.
namespace settingname {
inline constexpr char Skin[] = "Skin";
inline constexpr char Sound[] = "sound";
inline constexpr char Voice[] = "voice";
inline constexpr char Hints[] = "hints";
inline constexpr char Insects[] = "insects";
inline constexpr char Leaderboard[] = "Leaderboard";
inline constexpr char UpdateBase[] = "UpdateBase";
inline constexpr char UpdateKey[] = "UpdateKey";
inline constexpr char BirdAddress[] = "BirdAddress";
} // namespace settingname

// The numbers that apply while a value is missing, empty or not a whole decimal number.
namespace settingdefault {
inline constexpr int Hints = 1;
inline constexpr int Insects = 1;
inline constexpr int Sound = 1;
inline constexpr int Voice = 1;
inline constexpr int Skin = -1; // the skin the window was built with stays
} // namespace settingdefault

// Setters store "0"/"1", a decimal number or the text as given, and return false when the value
// could not be stored (the change then lasts for this run only).
class GameSettings {
public:
    // The running program's own values (AppRegKey).
    GameSettings();
    // The values under another key.
    explicit GameSettings(const QString& key);

    const QString& key() const { return key_; }

    // Index into the list of skins, or -1 while none is stored. The skin list checks the range.
    int skin() const;
    bool setSkin(int index);

    // Sound effects and music: stored "0" is off, any other whole number on.
    bool sound() const;
    bool setSound(bool on);
    // Spoken card names: stored "0" is off, any other whole number on.
    bool voice() const;
    bool setVoice(bool on);
    // The bird in the header: only a stored "1" shows it.
    bool hints() const;
    // The stored number itself (default 1): the marker of the bird's switch at start, which
    // keeps the title beside the bird's place for any number but 0, even while the bird hides.
    int hintsMarker() const;
    bool setHints(bool shown);
    // The insects: only a stored "1" lets them crawl.
    bool insects() const;
    bool setInsects(bool on);

    // The web address a click on the bird opens; empty (the default): the click does nothing.
    QString birdAddress() const;
    bool setBirdAddress(const QString& address);

    // The leaderboard in its own text format; empty: no entries.
    QString leaderboard() const;
    bool setLeaderboard(const QString& text);

    // The update site's base address and public key as set by an administrator (or a test);
    // empty: the build's own apply.
    QString updateBase() const;
    bool setUpdateBase(const QString& base);
    QString updateKey() const;
    bool setUpdateKey(const QString& key);

private:
    QString text(const char* name) const;
    int number(const char* name, int fallback) const;
    bool store(const char* name, const QString& value) const;

    QString key_;
};

} // namespace tavo
