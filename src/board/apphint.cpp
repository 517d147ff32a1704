// SPDX-License-Identifier: GPL-3.0-or-later
#include "apphint.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QVariant>
#include <QWidget>

namespace tavo {

TAppHint::TAppHint(QObject* parent) : QObject(parent) {
    setCursorSource({});
    setWindowFinder({});
    // "Idle" is the moment the event loop is about to wait for more events.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &TAppHint::updateFromMouse);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        qApp->installEventFilter(this);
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
    QWidget* under = widgetUnderPointer();
    if (under && fWindow && under->window() != fWindow)
        under = nullptr;
    setText(hintOf(under));
    fUpdating = false;
}

void TAppHint::setCursorSource(CursorSource source) {
    fCursor = source ? std::move(source) : CursorSource([] { return QCursor::pos(); });
    fPointerMoved = true;
}

void TAppHint::setWindowFinder(WindowFinder finder) {
    fFindWindow = finder ? std::move(finder)
                         : WindowFinder([](QPoint pos) { return QApplication::topLevelAt(pos); });
    fWindowsChanged = true;
}

bool TAppHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // What the window system reports when the pointer moves over, into or out of one of
    // the program's windows; outside them it reports nothing, and nothing of ours is there.
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        fPointerMoved = true;
        break;
    // A window that comes, goes or moves may now be the one under a still pointer.
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            fWindowsChanged = true;
        break;
    default:
        break;
    }
    return false;
}

// What QApplication::widgetAt(QCursor::pos()) finds, without its round trips to the
// display while nothing has happened: this runs every time the event loop goes idle, ten
// times a second and more even when nobody plays. The pointer is asked for only after an
// event said it moved, the window under it only after the pointer or a window moved; the
// widget inside that window is found anew every time, as controls come and go under a
// pointer that stands still.
QWidget* TAppHint::widgetUnderPointer() {
    if (fPointerMoved || !fPointerPos) {
        fPointerMoved = false;
        const QPoint pos = fCursor();
        if (pos != fPointerPos) {
            fPointerPos = pos;
            fWindowsChanged = true;
        }
    }
    if (fWindowsChanged || (fTopLevelFound && !fTopLevel)) {
        fWindowsChanged = false;
        fTopLevel = fFindWindow(*fPointerPos);
        fTopLevelFound = !fTopLevel.isNull();
    }
    QWidget* window = fTopLevel;
    if (!window || !window->isVisible() || (fWindow && window != fWindow))
        return nullptr;
    // A window that lets the mouse through: the one below it is wanted, which only the
    // full search finds.
    if (window->testAttribute(Qt::WA_TransparentForMouseEvents))
        return QApplication::widgetAt(*fPointerPos);
    QWidget* child = window->childAt(window->mapFromGlobal(*fPointerPos));
    return child ? child : window;
}

} // namespace tavo
