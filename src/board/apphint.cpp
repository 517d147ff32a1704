// SPDX-License-Identifier: GPL-3.0-or-later
#include "apphint.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QVariant>
#include <QWidget>

namespace tavo {

TAppHint::TAppHint(QObject* parent) : QObject(parent) {
    // "Idle" is the moment the event loop is about to wait for more events.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &TAppHint::updateFromMouse);
}

TAppHint::~TAppHint() = default;

void TAppHint::setText(const QString& text) {
    if (text == fText)
        return;
    fText = text;
    emit hintChanged(fText);
}

QString TAppHint::longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString TAppHint::hintOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString hint = w->property("Hint").toString();
        if (!hint.isEmpty())
            return longHint(hint);
    }
    return QString();
}

void TAppHint::updateFromMouse() {
    // A handler of hintChanged may run a nested event loop.
    if (fUpdating || fHeld || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    fUpdating = true;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (under && fWindow && under->window() != fWindow)
        under = nullptr;
    setText(hintOf(under));
    fUpdating = false;
}

} // namespace tavo
