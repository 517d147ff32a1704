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
    QWidget* under = widgetAt(fCursor());
    if (under && fWindow && under->window() != fWindow)
        under = nullptr;
    setText(hintOf(under));
    fUpdating = false;
}

void TAppHint::setCursorSource(CursorSource source) {
    fCursor = source ? std::move(source) : CursorSource([] { return QCursor::pos(); });
    fPointerPos.reset();
}

void TAppHint::setWindowFinder(WindowFinder finder) {
    fFindWindow = finder ? std::move(finder)
                         : WindowFinder([](QPoint pos) { return QApplication::topLevelAt(pos); });
    fPointerPos.reset();
}

// What QApplication::widgetAt() finds, without its round trips to the display while the
// pointer stands still: this runs every time the event loop goes idle, ten times a second
// and more even when nobody plays.
QWidget* TAppHint::widgetAt(QPoint pos) {
    if (pos != fPointerPos || (fTopLevelFound && !fTopLevel)) {
        fPointerPos = pos;
        fTopLevel = fFindWindow(pos);
        fTopLevelFound = !fTopLevel.isNull();
    }
    QWidget* window = fTopLevel;
    if (!window || !window->isVisible())
        return nullptr;
    // A window that lets the mouse through: the one below it is wanted, which only the
    // full search finds.
    if (window->testAttribute(Qt::WA_TransparentForMouseEvents))
        return QApplication::widgetAt(pos);
    QWidget* child = window->childAt(window->mapFromGlobal(pos));
    return child ? child : window;
}

} // namespace tavo
