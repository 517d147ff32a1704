// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/gamesettings.h"

#include "services/settingsstore.h"

namespace tavo {

namespace {
// Setters store "1" or "0" through this, so a value written by this class reads back as 1 or 0.
// The readers below still differ on other numbers: sound and voice treat any non-zero number as
// on, while hints and insects need exactly 1.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Without a key, the settings are read and written under AppRegKey(), which is the running
// program's own key.
GameSettings::GameSettings() : key_(AppRegKey()) {}

GameSettings::GameSettings(const QString& key) : key_(key) {}

QString GameSettings::text(const char* name) const {
    return ReadRegString(key_, QLatin1String(name));
}

// RegStringToInt decides when `fallback` replaces the stored text. Each call passes the matching
// settingdefault value, so sound, voice, hints and insects fall back to on, and skin falls back to
// -1.
int GameSettings::number(const char* name, int fallback) const {
    return RegStringToInt(text(name), fallback);
}

// Returns whatever WriteRegString reports, with no retry. It is const because the object holds
// only the key, and every write goes straight to the store.
bool GameSettings::store(const char* name, const QString& value) const {
    return WriteRegString(key_, QLatin1String(name), value);
}

int GameSettings::skin() const {
    return number(settingname::Skin, settingdefault::Skin);
}

bool GameSettings::setSkin(int index) {
    return store(settingname::Skin, QString::number(index));
}

// Any non-zero number counts as on. For example, a stored "2" gives true here, while the same text
// under insects gives false.
bool GameSettings::sound() const {
    return number(settingname::Sound, settingdefault::Sound) != 0;
}

bool GameSettings::setSound(bool on) {
    return store(settingname::Sound, flag(on));
}

bool GameSettings::voice() const {
    return number(settingname::Voice, settingdefault::Voice) != 0;
}

bool GameSettings::setVoice(bool on) {
    return store(settingname::Voice, flag(on));
}

// Only exactly 1 shows the bird. With a stored "5", hints() is false but hintsMarker() still
// returns 5.
bool GameSettings::hints() const {
    return hintsMarker() == 1;
}

int GameSettings::hintsMarker() const {
    return number(settingname::Hints, settingdefault::Hints);
}

bool GameSettings::setHints(bool shown) {
    return store(settingname::Hints, flag(shown));
}

bool GameSettings::insects() const {
    return number(settingname::Insects, settingdefault::Insects) == 1;
}

bool GameSettings::setInsects(bool on) {
    return store(settingname::Insects, flag(on));
}

// Text values are passed through as read, with no default applied. An absent value comes back as
// whatever ReadRegString returns for it.
QString GameSettings::leaderboard() const {
    return text(settingname::Leaderboard);
}

bool GameSettings::setLeaderboard(const QString& text) {
    return store(settingname::Leaderboard, text);
}

QString GameSettings::birdAddress() const {
    return text(settingname::BirdAddress);
}

bool GameSettings::setBirdAddress(const QString& address) {
    return store(settingname::BirdAddress, address);
}

QString GameSettings::updateBase() const {
    return text(settingname::UpdateBase);
}

bool GameSettings::setUpdateBase(const QString& base) {
    return store(settingname::UpdateBase, base);
}

QString GameSettings::updateKey() const {
    return text(settingname::UpdateKey);
}

bool GameSettings::setUpdateKey(const QString& key) {
    return store(settingname::UpdateKey, key);
}

} // namespace tavo
