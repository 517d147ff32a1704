// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Animated mouse cursors: frames from the program's resources, cycled by a timer.

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QTimer;
class QWidget;

namespace tavo {

inline constexpr int kCursorFrameMs = 100;

struct TAnimatedCursor {
    QList<QCursor> frames;
    int intervalMs = kCursorFrameMs;

    bool isNull() const { return frames.isEmpty(); }
};

// Loads the frames of an animated cursor. ResName names a resource prefix: ":/cursors/busy"
// takes ":/cursors/busy_0.svg", ":/cursors/busy_1.svg", ... in the order of their numbers (any
// image format Qt reads; a single ":/cursors/busy.svg" is a one-frame cursor); a resource folder
// takes every picture in it. A name without ":" is looked up below ":/cursors/". HotSpot is in
// logical pixels, (-1, -1) for the centre. Raises EServiceError when no frame can be read.
TAnimatedCursor LoadAnimatedCursor(const QString& ResName, QPoint HotSpot = QPoint(-1, -1),
                                   int IntervalMs = kCursorFrameMs);

// Shows an animated cursor on widgets, or as the application's override cursor, and steps
// through its frames.
class TCursorAnimator : public QObject {
    Q_OBJECT
public:
    explicit TCursorAnimator(const TAnimatedCursor& cursor, QObject* parent = nullptr);
    ~TCursorAnimator() override;

    const TAnimatedCursor& cursor() const { return cursor_; }
    int frameIndex() const { return frame_; }
    QCursor currentFrame() const;

    // Widgets that show this cursor while the mouse rests on them.
    void addWidget(QWidget* widget);
    void removeWidget(QWidget* widget);
    // Shows the cursor over the whole application (a busy cursor) until switched off.
    void setOverride(bool on);
    bool isOverride() const { return override_; }

    // While paused the current frame stays shown and no timer runs; resuming goes on from it.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Whether the frames are being stepped through right now.
    bool isTicking() const;

    // Moves to the next frame at once (the timer does this on its own).
    void advance();

private:
    void apply();
    void updateTimer();

    TAnimatedCursor cursor_;
    QList<QPointer<QWidget>> widgets_;
    QTimer* timer_ = nullptr;
    int frame_ = 0;
    bool override_ = false;
    bool paused_ = false;
};

} // namespace tavo
