// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

namespace tavo {

// A pair of eyes whose pupils follow the mouse pointer anywhere on the screen: two ellipses
// side by side, each with a round pupil that sits under the pointer while it is inside the
// eye's range and otherwise on the edge of that range, towards the pointer.
//
// A timer samples the pointer ten times a second and redraws only when it has moved; after
// two still seconds it samples once a second until the pointer moves again, which any
// pointer event of the program's own windows also reports at once. Pupils
// are drawn by those ticks alone: any other repaint leaves the eyes white until the next tick.
// The widget paints no background, so its parent shows around the eyes.
class TCustomAugen : public QWidget {
    Q_OBJECT

public:
    // Where the pointer is on the screen; QCursor::pos() unless replaced.
    using CursorSource = std::function<QPoint()>;
    static constexpr int kTickMs = 100;
    // The slower sampling while the pointer rests, and the still ticks before it starts.
    // Once a second: a coarse timer of whole seconds shares its wakeup with the play clock.
    static constexpr int kRestTickMs = 1000;
    static constexpr int kStillTicksBeforeRest = 20;

    // 100 x 100, white eyes, black pupils, ticking.
    explicit TCustomAugen(QWidget* parent = nullptr);

    // Whether the eyes follow the pointer. The tick also pauses while the eyes are hidden.
    bool Active() const { return fActive; }
    void setActive(bool value);
    QColor EyeColor() const { return FEyeColor; }
    void setEyeColor(const QColor& value);
    QColor PupilColor() const { return FPupilColor; }
    void setPupilColor(const QColor& value);

    // Moves and resizes the eyes; a height greater than the width is cut to the width.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Forgets the pupils drawn and the pointer last seen, recomputes the pupil size, and
    // schedules a repaint (white eyes until the next tick).
    void Invalidate();

    // The right edge of the left eye and the left edge of the right eye, in client pixels.
    virtual int GetLeftEyeRight() const;
    virtual int GetRightEyeLeft() const;
    // The centre's x of the left (0) or right (1) eye in client pixels.
    virtual int GetEyeCenterX(int eye) const;
    // Screen position of the pupil centre of the left (0) or right (1) eye for the pointer at
    // CurMouse.
    virtual QPoint GetPupilPos(int eye) const;

    // Pupil radius, and the margin between the pupil centre's range and the eye's edge.
    int PupilWidth() const { return FPupilWidth; }
    int PupilDist() const { return FPupilDist; }
    // Semi-axes of the range the pupil centre keeps inside (both eyes use the left eye's).
    double RangeA() const;
    double RangeB() const;

    // Pointer at the last tick, pointer at the last redraw ((-1, -1): redraw at the next
    // tick), and the screen positions of the pupils last drawn (x = -1: none).
    QPoint CurMouse() const { return FCurMouse; }
    QPoint OldMouse() const { return FOldMouse; }
    QPoint Pupil1() const { return FPupil1; }
    QPoint Pupil2() const { return FPupil2; }
    // Whether the periodic tick is running right now, and whether it runs slowly because
    // the pointer has not moved for a while.
    bool isTicking() const { return FTimer.isActive(); }
    bool isResting() const { return fStillTicks >= kStillTicksBeforeRest; }

    // Replaces the pointer query, so that tests and benchmarks can place the pointer.
    void setCursorSource(CursorSource source);

public slots:
    // One sample of the pointer: redraws the pupils when it moved since the last redraw.
    virtual void TimerTick();

protected:
    // Paints the two pupils at screen points `first` and `second`, in the pupil colour when
    // `pupil` is true, else in the eye colour.
    virtual void DrawPupils(QPainter& painter, const QPoint& first, const QPoint& second,
                            bool pupil);
    // Works out where the pupils go now and keeps them as Pupil1 and Pupil2.
    virtual void UpdatePupils();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyTicking();
    // Back to the full sampling rate after a rest.
    void Wake();

    QTimer FTimer;
    CursorSource fCursor;
    QColor FEyeColor = Qt::white;
    QColor FPupilColor = Qt::black;
    QPoint FCurMouse{-1, -1};
    QPoint FOldMouse{-1, -1};
    QPoint FPupil1{-1, -1};
    QPoint FPupil2{-1, -1};
    int FPupilWidth = 1;
    int FPupilDist = 1;
    bool fActive = true;
    bool fTickPaint = false;
    int fStillTicks = 0;
};

// The eyes with their settings as properties.
class TAugen : public TCustomAugen {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(QColor EyeColor READ EyeColor WRITE setEyeColor)
    Q_PROPERTY(QColor PupilColor READ PupilColor WRITE setPupilColor)

public:
    using TCustomAugen::TCustomAugen;
};

} // namespace tavo
