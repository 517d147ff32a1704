// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window in tests: an empty settings store and a window on a seeded deal.
#pragma once

#include "board/mainwindow.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QCursor>
#include <QSettings>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace tavo::test {

// Empties the game's settings file, so each case starts as on a new machine.
inline void clearStoredSettings() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pemu"),
                       AsciiUpper(GetAppName()));
    settings.clear();
    settings.sync();
}

// Each window case starts with the mouse outside the window and an empty settings store.
inline void startWindowCase() {
    QCursor::setPos(-3000, -3000);
    clearStoredSettings();
}

// What the program would show in message boxes while this lives, each answered with "Nein";
// nothing appears on the screen.
class ShownMessages {
public:
    ShownMessages()
        : handler_([this](TMessageKind, const QString& text) {
              texts << text;
              return false;
          }) {}

    QStringList texts;

private:
    TScopedMessageHandler handler_;
};

// Shows the main window on the deal of `seed` and waits until the first game lies on the
// board. A window that never shows or deals ends the test run: nothing after it could pass.
inline std::unique_ptr<TFrmTavo64> openWindow(quint64 seed = 1) {
    auto window = std::make_unique<TFrmTavo64>(std::make_unique<SeededRandom>(seed));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window not exposed");
    TFrmTavo64* w = window.get();
    if (!QTest::qWaitFor([w] { return w->Tag() == 1; }, 10000))
        qFatal("first game not dealt");
    return window;
}

} // namespace tavo::test
