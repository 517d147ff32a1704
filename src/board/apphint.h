// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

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
    void updateFromMouse();
    // While held, the idle update leaves the text alone: the bird's waits while it speaks
    // dispatch events, and must not replace the text it is saying.
    void setHeld(bool held) { fHeld = held; }
    bool held() const { return fHeld; }

signals:
    void hintChanged(const QString& text);

private:
    QString fText;
    QPointer<QWidget> fWindow;
    bool fUpdating = false;
    bool fHeld = false;
};

} // namespace tavo
