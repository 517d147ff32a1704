// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavo {

// The application's current hint text. The game sets it to say something; in
// between, whenever the event loop runs dry, it takes the hint of the widget
// under the mouse. Hints live in each widget's "Hint" property; a widget
// without one shows the hint of its nearest ancestor that has one. Of a hint
// with a "|" only the part after the first "|" counts. Nothing here shows a
// tooltip: the text is handed on by `hintChanged`.
class TAppHint : public QObject {
    Q_OBJECT

public:
    explicit TAppHint(QObject* parent = nullptr);
    ~TAppHint() override;

    QString text() const { return fText; }
    // Emits hintChanged only when the text differs from the current one.
    void setText(const QString& text);

    // Only widgets inside this window feed the idle update; without one, every widget does.
    void setWindow(QWidget* window) { fWindow = window; }

    // The hint `widget` shows: its own or its nearest ancestor's, the part after the first "|".
    static QString hintOf(const QWidget* widget);
    // The part of a hint after its first "|" (all of it when there is none).
    static QString longHint(const QString& hint);

    // What the idle update does: the hint of the widget under the mouse becomes the text.
    // The display is asked where the pointer is only after an event said it moved, and which
    // window is under it only after it or a window moved; the widget inside that window is
    // found anew every time, so a control that appears or moves under a still pointer counts.
    void updateFromMouse();

    // Where the pointer is on the screen (QCursor::pos()), and the top-level widget at a
    // screen point (QApplication::topLevelAt()); tests replace them to count the queries.
    using CursorSource = std::function<QPoint()>;
    using WindowFinder = std::function<QWidget*(QPoint)>;
    void setCursorSource(CursorSource source);
    void setWindowFinder(WindowFinder finder);
    // While held, the idle update leaves the text alone: the bird's waits while it speaks
    // dispatch events, and must not replace the text it is saying.
    void setHeld(bool held) { fHeld = held; }
    bool held() const { return fHeld; }

signals:
    void hintChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widgetUnderPointer();

    QString fText;
    QPointer<QWidget> fWindow;
    CursorSource fCursor;
    WindowFinder fFindWindow;
    // The pointer as last asked for, and the top-level widget found there.
    std::optional<QPoint> fPointerPos;
    QPointer<QWidget> fTopLevel;
    bool fTopLevelFound = false;
    // What has to be asked again at the next update.
    bool fPointerMoved = true;
    bool fWindowsChanged = true;
    bool fUpdating = false;
    bool fHeld = false;
};

} // namespace tavo
