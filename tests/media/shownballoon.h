// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/balloon.h"

#include <QApplication>

namespace tavo::test {

// The speech balloon on the screen now, or nullptr (there is never more than one).
inline TBalloon* shownBalloon() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

} // namespace tavo::test
