// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a benchmark sets up before its application object exists.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace bench {

// Windows on the offscreen platform, unless QT_QPA_PLATFORM names another (an X server
// shows the display's share as well).
inline void defaultToOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A home and settings folder of the benchmark's own, removed at the end: the player's
// stored settings neither change the figures nor are changed by them.
class PrivateHome {
public:
    PrivateHome() {
        qputenv("HOME", fDir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (fDir.path() + QStringLiteral("/config")).toLocal8Bit());
    }

private:
    QTemporaryDir fDir;
};

} // namespace bench
