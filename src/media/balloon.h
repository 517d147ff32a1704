// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace tavo {

// Where a control balloon's pointer touches the control.
enum TBalloonHoriz { blnLeft, blnMiddle, blnRight };
enum TBalloonVert { blnTop, blnCenter, blnBottom };
// Where the balloon lies relative to the point its pointer touches: above or below, left or
// right of it. "Top" balloons carry the pointer at their bottom edge and vice versa.
enum TBalloonPosition {
    blnArrowTopLeft = 0,
    blnArrowTopRight = 1,
    blnArrowBottomLeft = 2,
    blnArrowBottomRight = 3
};
// How a balloon comes into view.
enum TBalloonAnimation {
    baNone,
    baBlend,
    baCenter,
    baSlideLeftToRight,
    baSlideRightToLeft,
    baSlideTopToBottom,
    baSlideBottomToTop,
    baWipeLeftToRight,
    baWipeRightToLeft,
    baWipeTopToBottom,
    baWipeBottomToTop
};

class TBalloon;

// Holds what a balloon shows and where, and shows it. Only one balloon is on the screen at a
// time: every show closes the balloons still there.
class TBalloonControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Text READ Text WRITE setText)
    Q_PROPERTY(int Duration READ Duration WRITE setDuration)
    Q_PROPERTY(tavo::TBalloonHoriz Horizontal READ Horizontal WRITE setHorizontal)
    Q_PROPERTY(tavo::TBalloonVert Vertical READ Vertical WRITE setVertical)
    Q_PROPERTY(tavo::TBalloonPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(QWidget* Control READ Control WRITE setControl)
    Q_PROPERTY(int PixelCoordinateX READ PixelCoordinateX WRITE setPixelCoordinateX)
    Q_PROPERTY(int PixelCoordinateY READ PixelCoordinateY WRITE setPixelCoordinateY)
    Q_PROPERTY(tavo::TBalloonAnimation AnimationType READ AnimationType WRITE setAnimationType)
    Q_PROPERTY(uint AnimationSpeed READ AnimationSpeed WRITE setAnimationSpeed)

public:
    explicit TBalloonControl(QObject* owner = nullptr);
    // Frees the balloon created last, if it is still there.
    ~TBalloonControl() override;

    QStringList Text() const { return FText; }
    void setText(const QStringList& lines) { FText = lines; }
    // The lines of `text`, split at every line break ("\r\n", "\r" or "\n").
    void setTextFromString(const QString& text);

    // Milliseconds the balloon stays; 0 or less: until clicked or replaced.
    int Duration() const { return FDuration; }
    void setDuration(int ms) { FDuration = ms; }
    TBalloonHoriz Horizontal() const { return FHorizontal; }
    void setHorizontal(TBalloonHoriz h) { FHorizontal = h; }
    TBalloonVert Vertical() const { return FVertical; }
    void setVertical(TBalloonVert v) { FVertical = v; }
    TBalloonPosition Position() const { return FPosition; }
    void setPosition(TBalloonPosition p) { FPosition = p; }
    QWidget* Control() const { return FControl; }
    void setControl(QWidget* control) { FControl = control; }
    int PixelCoordinateX() const { return FPixelCoordinateX; }
    void setPixelCoordinateX(int x) { FPixelCoordinateX = x; }
    int PixelCoordinateY() const { return FPixelCoordinateY; }
    void setPixelCoordinateY(int y) { FPixelCoordinateY = y; }
    TBalloonAnimation AnimationType() const { return FAnimationType; }
    void setAnimationType(TBalloonAnimation a) { FAnimationType = a; }
    // Milliseconds of the appearing animation; 0: the balloon appears at once.
    uint AnimationSpeed() const { return FAnimationSpeed; }
    void setAnimationSpeed(uint ms) { FAnimationSpeed = ms; }

    // Shows a balloon whose pointer touches (PixelCoordinateX, PixelCoordinateY) on the screen.
    void ShowPixelBalloon();
    // Shows a balloon whose pointer touches Control's rectangle at Horizontal/Vertical. Does
    // nothing without a control.
    void ShowControlBalloon();
    // Closes every balloon window of the program; returns how many it closed.
    static int CloseBalloons();

    // The balloon shown last; null once it has gone.
    TBalloon* Balloon() const { return FBalloon; }

    // Colours of the next balloons, set directly by the owner; black by default.
    QColor f_balloonTextColor = Qt::black;
    QColor f_balloonBackColor = Qt::black;
    QColor f_balloonBorderColor = Qt::black;

private:
    TBalloon* NewBalloon(QWidget* owner);
    QString JoinedText() const;

    QStringList FText;
    int FDuration = 0;
    TBalloonHoriz FHorizontal = blnLeft;
    TBalloonVert FVertical = blnTop;
    TBalloonPosition FPosition = blnArrowTopLeft;
    QPointer<QWidget> FControl;
    int FPixelCoordinateX = 0;
    int FPixelCoordinateY = 0;
    TBalloonAnimation FAnimationType = baBlend;
    uint FAnimationSpeed = 300;
    QPointer<TBalloon> FBalloon;
};

// The balloon window: a rounded body with a triangular pointer whose tip touches a screen
// point, framed one pixel wide in the border colour. It floats above all windows, never takes
// the focus, has no task-bar entry, and goes away when clicked, when its time is up or when
// another balloon is shown.
class TBalloon : public QWidget {
    Q_OBJECT

public:
    // Pointer height, pointer width and the pointer's distance from the side; the corner
    // ellipse of the body.
    static constexpr int kPointerHeight = 20;
    static constexpr int kPointerWidth = 20;
    static constexpr int kPointerInset = 20;
    static constexpr int kCornerEllipse = 7;
    // The label's left edge and the margin around it.
    static constexpr int kTextMargin = 10;

    // An owner makes the balloon go with it; it stays a window of its own either way.
    explicit TBalloon(QWidget* owner = nullptr);

    // Lays the balloon out for `text` and shows it with the pointer's tip at screen point
    // (X, Y). A text too large for the screen is cut: long lines end in "…", and when there
    // are too many lines the last one shown is "…".
    void ShowBalloon(int X, int Y, const QString& text, int duration, TBalloonPosition position,
                     TBalloonAnimation animation, uint speed);
    // Shows the balloon with its pointer on a point of `control`'s rectangle on the screen.
    void ShowControlBalloon(QWidget* control, TBalloonHoriz horiz, TBalloonVert vert,
                            const QString& text, int duration, TBalloonAnimation animation,
                            uint speed);

    // The window-animation flags of the classic desktop API that describe `value`.
    static uint TranslateAnimation(TBalloonAnimation value);
    // The position a control balloon takes for an anchor at (horiz, vert) on the control.
    static TBalloonPosition ControlPosition(TBalloonHoriz horiz, TBalloonVert vert);
    // The anchor on `rect` (right and bottom exclusive) for (horiz, vert); halves round to even.
    static QPoint ControlAnchor(const QRect& rect, TBalloonHoriz horiz, TBalloonVert vert);
    // The window's shape for a balloon of `size`: the rounded body and the pointer triangle.
    static QRegion BalloonRegion(const QSize& size, TBalloonPosition position);
    // What of the balloon shows `progress` (0..1) into an animation with `flags`, and where
    // the balloon's picture is drawn meanwhile (offset from the window's origin).
    struct Frame {
        QRegion region;
        QPoint offset;
        qreal opacity = 1.0;
    };
    static Frame AnimationFrame(uint flags, const QRegion& shape, const QSize& size,
                                qreal progress);

    // The text as laid out, after any cutting to the screen.
    QString shownText() const;
    // True while the appearing animation runs.
    bool isAnimating() const;
    // The exit timer: started with the duration once the balloon is fully shown.
    const QTimer& exitTimer() const { return tmrExit; }

public slots:
    // Releases the window: it hides now and is freed once the current event has been handled.
    void BalloonClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TBalloonControl;

    void StayTopmost();
    void PaintBalloonBorder(QPainter& painter, const QRegion& region);
    // Sets and sizes the label; a text too large for `available` is cut to fit it.
    void SetLabelText(const QString& text, const QRect& available, int labelTop, int extraHeight);
    void ApplyFrame(qreal progress);
    void FinishShow();

    QLabel* lblText;
    QTimer tmrExit;
    QColor fBorderColor = Qt::black;
    QRegion fShape;
    int fDuration = 0;
    uint fFlags = 0;
    QPixmap fPicture; // the finished balloon, drawn while it animates
    QPoint fPictureOffset;
    QPointer<QVariantAnimation> fAnimation;
    bool fClosing = false;
    bool fPressed = false;
};

} // namespace tavo

Q_DECLARE_METATYPE(tavo::TBalloonHoriz)
Q_DECLARE_METATYPE(tavo::TBalloonVert)
Q_DECLARE_METATYPE(tavo::TBalloonPosition)
Q_DECLARE_METATYPE(tavo::TBalloonAnimation)
