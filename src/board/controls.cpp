// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QEvent>
#include <QPushButton>
#include <QVariant>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// must be called from the global one; the pictures live in this static library.
static bool registerBoardResources() {
    Q_INIT_RESOURCE(art);
    Q_INIT_RESOURCE(cursors);
    return true;
}

namespace tavo {

void initBoardResources() {
    // A function-local static is initialised only on the first call, so both resources are
    // registered once however often initBoardResources runs.
    static const bool registered = registerBoardResources();
    Q_UNUSED(registered);
}

QFont pixelFont(int pixels, bool bold) {
    QFont font;
    // The families are tried in this order: Tahoma first, then the condensed face where Tahoma is
    // missing.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

TArtPicture artPicture(const QString& name) {
    // For example, the name "btn_undo" gives the resource path ":/art/btn_undo.svg".
    return TArtPicture(QStringLiteral(":/art/") + name + QStringLiteral(".svg"));
}

QPushButton* textButton(QWidget* parent, const QString& name, const QRect& geometry,
                        const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // With no focus, a click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The hint is kept as a dynamic property named "Hint", not as a tooltip.
    button->setProperty("Hint", hint);
    return button;
}

void THoverWatch::watch(QWidget* control) {
    // eventFilter casts the watched object to QWidget, so only widgets may be passed here.
    control->installEventFilter(this);
}

bool THoverWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit entered(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::Leave)
        emit left(static_cast<QWidget*>(watched));
    // The filter only observes: returning false lets the control still handle its own Enter and
    // Leave.
    return false;
}

} // namespace tavo
