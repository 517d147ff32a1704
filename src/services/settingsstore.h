// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings store: one text value per name under a key "Software\pemu\<PROGRAM>", kept in
// the user's registry on Windows and in an INI file under the user's config folder elsewhere.
// The file of a key is read once per run (again only when it changes on disk) and stays open;
// every write is flushed at once. The game's own values are reached through GameSettings.

#include <QString>

namespace tavo {

// A settings file larger than this is not the game's: it is left unread and untouched, its
// values read as missing and writes to it fail.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// Text of value Name under Key; empty when the key or value is missing or the value is not text,
// and for a file that is not the game's (too large, or not readable as settings). Creates nothing.
QString ReadRegString(const QString& Key, const QString& Name);
// Stores Value as text value Name under the upper-cased Key, creating the key, and flushes it
// at once. False when it could not be stored; a file that is not the game's stays untouched.
bool WriteRegString(const QString& Key, const QString& Name, const QString& Value);

// "Software\pemu\" followed by the program name in upper case (ASCII letters only).
QString AppRegKey();
// Upper-cases the ASCII letters a to z and nothing else.
QString AsciiUpper(const QString& text);

// The whole decimal number in text (optional sign), or Default.
int RegStringToInt(const QString& text, int Default);

} // namespace tavo
