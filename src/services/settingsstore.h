#pragma once

// The settings store: one text value per name under a key "Software\pemu\<PROGRAM>", kept in
// the user's registry on Windows and in an INI file under the user's config folder elsewhere.

#include <QString>

namespace tavo {

// Text of value Name under Key; empty when the key or value is missing or the value is not text.
// Creates nothing.
QString ReadRegString(const QString& Key, const QString& Name);
// Stores Value as text value Name under the upper-cased Key, creating the key, and flushes it
// at once. False when it could not be stored.
bool WriteRegString(const QString& Key, const QString& Name, const QString& Value);

// "Software\pemu\" followed by the program name in upper case (ASCII letters only).
QString AppRegKey();
// Upper-cases the ASCII letters a to z and nothing else.
QString AsciiUpper(const QString& text);

// The value names of the program's settings.
namespace regname {
inline constexpr char Hints[] = "hints";
inline constexpr char Insects[] = "insects";
inline constexpr char Sound[] = "sound";
inline constexpr char Voice[] = "voice";
inline constexpr char Skin[] = "Skin";
inline constexpr char Leaderboard[] = "Leaderboard";
} // namespace regname

// Values that apply while a setting is missing, empty or not a whole number.
namespace regdefault {
inline constexpr int Hints = 1;
inline constexpr int Insects = 1;
inline constexpr int Sound = 1;
inline constexpr int Voice = 1;
inline constexpr int Skin = -1; // the skin the window was built with stays
} // namespace regdefault

// The whole decimal number in text (optional sign), or Default.
int RegStringToInt(const QString& text, int Default);
// RegStringToInt of ReadRegString.
int ReadRegInt(const QString& Key, const QString& Name, int Default);

// The four switches of the header bar as stored.
struct TSwitchSettings {
    int hints = regdefault::Hints;
    int insects = regdefault::Insects;
    int sound = regdefault::Sound;
    int voice = regdefault::Voice;

    bool birdShown() const { return hints == 1; }
    bool insectsOn() const { return insects == 1; }
    bool soundOn() const { return sound != 0; }
    bool voiceOn() const { return voice != 0; }
};
// Reads the switches in the order the main window reads them at start-up: hints, insects,
// hints again, sound, voice.
TSwitchSettings ReadSwitchSettings(const QString& Key);

} // namespace tavo
