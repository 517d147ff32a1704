// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/balloon.h"

#include "media/logging.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavo {

namespace {

// The window-animation flags: how the classic desktop API describes an appearing window.
constexpr uint kAwHorPositive = 0x1;
constexpr uint kAwHorNegative = 0x2;
constexpr uint kAwVerPositive = 0x4;
constexpr uint kAwVerNegative = 0x8;
constexpr uint kAwCenter = 0x10;
constexpr uint kAwSlide = 0x40000;
constexpr uint kAwBlend = 0x80000;

const QChar kEllipsis(0x2026);

const QRegularExpression& lineBreak() {
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return re;
}

// The balloon positions whose pointer sits on the top edge, so the body lies below the touched
// point.
bool pointerAtTop(TBalloonPosition p) {
    return p == blnArrowBottomLeft || p == blnArrowBottomRight;
}

// Half of `twice`, rounded to the nearest integer with halves going to the even neighbour.
int halfRoundedToEven(int twice) {
    // floor rather than integer division, so that negative values also round downwards before the
    // even check; for example 5 gives 2, 7 gives 4, and -3 gives -2.
    const int lower = int(std::floor(twice / 2.0));
    if (twice % 2 == 0)
        return lower;
    return lower % 2 == 0 ? lower : lower + 1;
}

// A rectangle with elliptic corners, as pixel rows: a pixel belongs to it when its centre does.
QRegion roundedRect(const QRect& r, int ellipse) {
    // Each row's inset comes from the corner ellipse at that row's centre. With ellipse 7 (radius
    // 3.5), the first rows get insets 2, 1 and then 0, and the bottom rows mirror them.
    const double radius = ellipse / 2.0;
    QRegion region;
    for (int y = 0; y < r.height(); ++y) {
        const double centre = y + 0.5;
        double dy = 0;
        if (centre < radius)
            dy = radius - centre;
        else if (centre > r.height() - radius)
            dy = centre - (r.height() - radius);
        int inset = 0;
        if (dy > 0) {
            const double q = dy / radius;
            const double edge = radius - radius * std::sqrt(std::max(0.0, 1.0 - q * q));
            inset = std::max(0, int(std::ceil(edge - 0.5)));
        }
        // A row narrower than both insets adds nothing, so a very small rectangle may have rows
        // missing.
        if (r.width() > 2 * inset)
            region += QRect(r.left() + inset, r.top() + y, r.width() - 2 * inset, 1);
    }
    return region;
}

// A line no wider than `maxWidth` pixels; a cut line ends in "…". Overlong lines are cut by
// characters first, so that measuring stays cheap whatever the text's length.
QString fitLine(const QFontMetrics& fm, QString line, int maxWidth) {
    // The character cut keeps maxWidth code units. It steps back one if that would split a
    // surrogate pair. For example, with maxWidth 300, a 10000-character line becomes 300
    // characters plus "…" before any measuring. The pixel-exact fit is then left to elidedText.
    if (line.size() > maxWidth) {
        int keep = maxWidth;
        if (keep > 0 && line.at(keep - 1).isHighSurrogate())
            --keep;
        line.truncate(keep);
        line += kEllipsis;
    }
    if (fm.horizontalAdvance(line) > maxWidth)
        line = fm.elidedText(line, Qt::ElideRight, maxWidth);
    return line;
}

} // namespace

// ---- TBalloonControl ------------------------------------------------------------------------

TBalloonControl::TBalloonControl(QObject* owner) : QObject(owner) {}

TBalloonControl::~TBalloonControl() {
    // FBalloon is a QPointer: it is null once that balloon has deleted itself, and then this
    // delete does nothing.
    delete FBalloon.data();
}

void TBalloonControl::setTextFromString(const QString& text) {
    // "\r\n" is tried first in the pattern, so it counts as one break, not two. For example,
    // "a\r\nb\r\n" splits into "a", "b" and "", and the empty last entry is then dropped. An empty
    // text ends as an empty list.
    QStringList lines = text.split(lineBreak());
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    FText = lines;
}

QString TBalloonControl::JoinedText() const {
    // trimmed() also drops leading and trailing blank lines and spaces, so a text of only white
    // space shows an empty balloon.
    return FText.join(QStringLiteral("\r\n")).trimmed();
}

TBalloon* TBalloonControl::NewBalloon(QWidget* owner) {
    auto* balloon = new TBalloon(owner);
    QPalette palette = balloon->palette();
    // The colours are copied at creation; changing the f_ colours later affects only balloons made
    // afterwards.
    palette.setColor(QPalette::Window, f_balloonBackColor);
    balloon->setPalette(palette);
    QPalette text = balloon->lblText->palette();
    text.setColor(QPalette::WindowText, f_balloonTextColor);
    balloon->lblText->setPalette(text);
    balloon->fBorderColor = f_balloonBorderColor;
    // Only the newest balloon is tracked; older ones are reached through CloseBalloons, which
    // scans the top-level windows.
    FBalloon = balloon;
    return balloon;
}

void TBalloonControl::ShowPixelBalloon() {
    // Closing the old balloons lets other handlers run, which may free this component.
    const QPointer<TBalloonControl> self(this);
    CloseBalloons();
    if (!self)
        return;
    // A pixel balloon has no owner and lives on its own until it closes.
    TBalloon* balloon = NewBalloon(nullptr);
    balloon->setObjectName(QStringLiteral("PemuHint"));
    balloon->ShowBalloon(FPixelCoordinateX, FPixelCoordinateY, JoinedText(), FDuration, FPosition,
                         FAnimationType, FAnimationSpeed);
}

void TBalloonControl::ShowControlBalloon() {
    const QPointer<TBalloonControl> self(this);
    CloseBalloons();
    if (!self)
        return;
    if (!FControl) {
        qCWarning(lcMedia) << "control balloon without a control: nothing shown";
        return;
    }
    // The owner is this component's parent when that is a widget, and null otherwise.
    TBalloon* balloon = NewBalloon(qobject_cast<QWidget*>(parent()));
    balloon->ShowControlBalloon(FControl, FHorizontal, FVertical, JoinedText(), FDuration,
                                FAnimationType, FAnimationSpeed);
}

int TBalloonControl::CloseBalloons() {
    int count = 0;
    // The window list is fetched again each round, because processEvents can open or free windows.
    for (;;) {
        TBalloon* open = nullptr;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            auto* balloon = qobject_cast<TBalloon*>(w);
            // A closed balloon can stay in the list until its deferred deletion runs; fClosing
            // keeps it from being closed and counted again, which would otherwise loop forever.
            if (balloon && !balloon->fClosing) {
                open = balloon;
                break;
            }
        }
        if (!open)
            return count;
        open->BalloonClose();
        ++count;
        QCoreApplication::processEvents();
    }
}

// ---- TBalloon -------------------------------------------------------------------------------

TBalloon::TBalloon(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
    // Together with the window flags, this keeps showing a balloon from taking the focus away from
    // the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing frees the balloon, which is why holders keep it in QPointers.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Replaced by NewBalloon with the component's back colour; autoFillBackground paints it under
    // the border.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    setPalette(palette);
    // Tahoma at 8 points on a 96-dpi screen; DejaVu Sans where Tahoma is missing.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    // 8 points at 96 dpi is about 10.7 pixels, rounded to 11.
    font.setPixelSize(11);
    setFont(font);

    lblText = new QLabel(this);
    lblText->setTextFormat(Qt::PlainText);
    lblText->setFocusPolicy(Qt::NoFocus);
    // Clicks on the text pass through to the balloon's own mouse handlers, so a click anywhere
    // closes it.
    lblText->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblText->move(kTextMargin, 0);

    tmrExit.setSingleShot(true);
    // Single-shot: the timeout closes the balloon once, after fDuration milliseconds.
    connect(&tmrExit, &QTimer::timeout, this, &TBalloon::BalloonClose);
}

uint TBalloon::TranslateAnimation(TBalloonAnimation value) {
    switch (value) {
    case baNone:
        return 0;
    case baBlend:
        return kAwBlend;
    case baCenter:
        return kAwCenter;
    case baSlideLeftToRight:
        // A slide is its direction flag plus kAwSlide; a wipe is the direction flag alone.
        return kAwSlide | kAwHorPositive;
    case baSlideRightToLeft:
        return kAwSlide | kAwHorNegative;
    case baSlideTopToBottom:
        return kAwSlide | kAwVerPositive;
    case baSlideBottomToTop:
        return kAwSlide | kAwVerNegative;
    case baWipeLeftToRight:
        return kAwHorPositive;
    case baWipeRightToLeft:
        return kAwHorNegative;
    case baWipeTopToBottom:
        return kAwVerPositive;
    case baWipeBottomToTop:
        return kAwVerNegative;
    }
    // Reached only for values outside the enum; they animate like baNone.
    return 0;
}

// Left anchors keep the balloon left of the point and right anchors right of it. A top anchor puts
// it above the point. A vertically centred anchor puts it below on the left but above on the
// right. Middle uses top-left at the top and bottom-right otherwise.
TBalloonPosition TBalloon::ControlPosition(TBalloonHoriz horiz, TBalloonVert vert) {
    switch (horiz) {
    case blnLeft:
        return vert == blnTop ? blnArrowTopLeft : blnArrowBottomLeft;
    case blnMiddle:
        return vert == blnTop ? blnArrowTopLeft : blnArrowBottomRight;
    case blnRight:
        return vert == blnBottom ? blnArrowBottomRight : blnArrowTopRight;
    }
    return blnArrowTopLeft;
}

// rect.left() + width() is one past the last pixel, so blnRight and blnBottom touch just outside
// the control. For example, left 10 and width 5 give a middle x of 12, and width 7 gives 14.
QPoint TBalloon::ControlAnchor(const QRect& rect, TBalloonHoriz horiz, TBalloonVert vert) {
    const int l = rect.left(), t = rect.top();
    const int r = l + rect.width(), b = t + rect.height();
    int x = l;
    if (horiz == blnMiddle)
        x = l + halfRoundedToEven(r - l);
    else if (horiz == blnRight)
        x = r;
    int y = t;
    if (vert == blnCenter)
        y = t + halfRoundedToEven(b - t);
    else if (vert == blnBottom)
        y = b;
    return {x, y};
}

QRegion TBalloon::BalloonRegion(const QSize& size, TBalloonPosition position) {
    const int w = size.width(), h = size.height();
    QRect body;
    QPolygon pointer;
    switch (position) {
    case blnArrowTopLeft:
        // The body leaves the bottom 18 rows free. The triangle reaches row h, and its tip is 20
        // pixels from the right edge. ShowBalloon places the window so that this tip lands on the
        // target point.
        body = QRect(QPoint(0, 0), QPoint(w - 1, h - 18 - 1));
        pointer << QPoint(w - 40, h - 20) << QPoint(w - 20, h) << QPoint(w - 20, h - 20);
        break;
    case blnArrowTopRight:
        body = QRect(QPoint(0, 0), QPoint(w - 1, h - 18 - 1));
        pointer << QPoint(20, h - 20) << QPoint(20, h) << QPoint(40, h - 20);
        break;
    case blnArrowBottomLeft:
        // Pointer-on-top variants start the body at row 22. The triangle's tip is at row 2, which
        // ShowBalloon's top = Y - 2 aligns with the target.
        body = QRect(QPoint(0, 22), QPoint(w - 1, h - 1));
        pointer << QPoint(w - 20, 2) << QPoint(w - 20, 22) << QPoint(w - 40, 22);
        break;
    case blnArrowBottomRight:
        body = QRect(QPoint(0, 22), QPoint(w - 1, h - 1));
        pointer << QPoint(20, 2) << QPoint(20, 22) << QPoint(40, 22);
        break;
    }
    // WindingFill keeps the whole triangle filled whatever the order of its corners.
    return roundedRect(body, kCornerEllipse).united(QRegion(pointer, Qt::WindingFill));
}

TBalloon::Frame TBalloon::AnimationFrame(uint flags, const QRegion& shape, const QSize& size,
                                         qreal progress) {
    const qreal t = std::clamp(progress, 0.0, 1.0);
    const int w = size.width(), h = size.height();
    Frame frame;
    if (flags & kAwBlend) {
        frame.region = shape;
        // A blend shows the full shape at once and fades it in through the window opacity.
        frame.opacity = t;
        return frame;
    }
    const int shownW = int(std::lround(w * t));
    const int shownH = int(std::lround(h * t));
    if (flags & kAwCenter) {
        // The centre effect reveals a rectangle that grows from the middle.
        frame.region = shape & QRect((w - shownW) / 2, (h - shownH) / 2, shownW, shownH);
        return frame;
    }
    // A wipe uncovers the finished balloon in place; a slide pushes it in from the edge it
    // starts at, so its far side shows first.
    const bool slide = flags & kAwSlide;
    QRect reveal(0, 0, w, h);
    // For example, with w 100 and progress 0.3, shownW is 30 and only columns 0..29 show. A slide
    // also shifts the shape 70 pixels left, so its right-hand 30 columns appear there; a wipe
    // shows the left 30 columns in place.
    if (flags & kAwHorPositive) {
        reveal.setWidth(shownW);
        if (slide)
            frame.offset.rx() = shownW - w;
    } else if (flags & kAwHorNegative) {
        reveal.setLeft(w - shownW);
        if (slide)
            frame.offset.rx() = w - shownW;
    }
    if (flags & kAwVerPositive) {
        reveal.setHeight(shownH);
        if (slide)
            frame.offset.ry() = shownH - h;
    } else if (flags & kAwVerNegative) {
        reveal.setTop(h - shownH);
        if (slide)
            frame.offset.ry() = h - shownH;
    }
    // The shape moves with the picture, so the mask follows the sliding balloon while the reveal
    // rectangle clips it.
    frame.region = shape.translated(frame.offset) & reveal;
    return frame;
}

void TBalloon::SetLabelText(const QString& text, const QRect& available, int labelTop,
                            int extraHeight) {
    QStringList lines = text.split(lineBreak());
    // No screen is known: the text is shown whole, with no cutting.
    if (!available.isValid()) {
        lblText->setText(lines.join(QLatin1Char('\n')));
        lblText->adjustSize();
        return;
    }
    const QFontMetrics fm(lblText->font());
    // Both limits have floors: at least one pixel wide and at least one line high, so even a tiny
    // screen shows something.
    const int maxWidth = std::max(1, available.width() - 2 * kTextMargin);
    const int maxHeight =
        std::max(fm.height(), available.height() - labelTop - kTextMargin - extraHeight);
    bool cut = false;
    // For example, a maxHeight of 100 with a line spacing of 13 allows 7 lines; with 10 lines, the
    // first 6 are kept and the seventh becomes "…".
    const int maxLines = std::max(1, maxHeight / std::max(1, fm.lineSpacing()));
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.last() = kEllipsis;
        cut = true;
    }
    for (QString& line : lines) {
        const QString fitted = fitLine(fm, line, maxWidth);
        cut = cut || fitted != line;
        line = fitted;
    }
    // The label's own measure decides; drop lines until it fits.
    QString shown = lines.join(QLatin1Char('\n'));
    lblText->setText(shown);
    lblText->adjustSize();
    // The line estimate uses the font's spacing, while the label may need more; at least one line
    // always stays.
    while (lblText->height() > maxHeight && lines.size() > 1) {
        lines.removeLast();
        lines.last() = kEllipsis;
        cut = true;
        shown = lines.join(QLatin1Char('\n'));
        lblText->setText(shown);
        lblText->adjustSize();
    }
    // Narrowed after the fact so a label wider than the fit still keeps the balloon within the
    // screen width.
    if (lblText->width() > maxWidth)
        lblText->resize(maxWidth, lblText->height());
    if (cut)
        qCInfo(lcMedia) << "balloon text cut to the screen:" << text.size() << "characters,"
                        << lines.size() << "lines shown";
}

void TBalloon::ShowBalloon(int X, int Y, const QString& text, int duration,
                           TBalloonPosition position, TBalloonAnimation animation, uint speed) {
    // A show while an earlier animation runs stops that animation; its frames must not reach the
    // new layout.
    delete fAnimation.data();
    fPicture = QPixmap();
    tmrExit.stop();
    fDuration = duration;

    const bool atTop = pointerAtTop(position);
    // With the pointer on top, the label starts below the 22-row pointer strip; otherwise the
    // pointer's height is added beneath the text.
    const int labelTop = atTop ? 28 : 8;
    const int extraHeight = atTop ? 0 : kPointerHeight;
    // Without a screen at all, `available` stays invalid and SetLabelText does no cutting.
    QScreen* screen = QGuiApplication::screenAt(QPoint(X, Y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();

    lblText->move(kTextMargin, labelTop);
    SetLabelText(text, available, labelTop, extraHeight);

    const int w = kTextMargin + lblText->width() + kTextMargin;
    const int h = labelTop + lblText->height() + kTextMargin + extraHeight;
    const bool atLeft = position == blnArrowTopLeft || position == blnArrowBottomLeft;
    // Places the pointer's tip, kPointerInset from the body's near side, on X. Left positions
    // therefore put the body left of the point.
    const int left = atLeft ? X - w + kPointerInset : X - kPointerInset;
    const int top = atTop ? Y - 2 : Y - h;
    // Hidden so that an animated show starts from nothing: ApplyFrame shows the window only once a
    // frame has something visible.
    hide();
    setGeometry(left, top, w, h);
    fShape = BalloonRegion(QSize(w, h), position);
    setMask(fShape);

    // A speed of 0 or baNone shows the balloon at once, with the timer started straight away.
    fFlags = (animation != baNone && speed > 0) ? TranslateAnimation(animation) : 0;
    if (fFlags == 0) {
        FinishShow();
        return;
    }
    // The finished balloon, label and border included, is what slides or unrolls.
    fPicture = grab();
    lblText->hide();
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // The speed is unsigned, so it is clamped before it becomes QVariantAnimation's int duration.
    anim->setDuration(int(std::min<uint>(speed, INT_MAX)));
    connect(anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { ApplyFrame(value.toReal()); });
    connect(anim, &QAbstractAnimation::finished, this, &TBalloon::FinishShow);
    fAnimation = anim;
    // Frame 0 makes a blend show fully transparent right away, while the other effects stay hidden
    // because their region is empty.
    ApplyFrame(0.0);
    // The animation frees itself when done, which clears fAnimation and makes isAnimating false.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void TBalloon::ShowControlBalloon(QWidget* control, TBalloonHoriz horiz, TBalloonVert vert,
                                  const QString& text, int duration, TBalloonAnimation animation,
                                  uint speed) {
    if (!control)
        return;
    // A top-level control is measured with its frame; a child control is measured by mapping its
    // origin to the screen.
    const QRect rect = control->isWindow()
                           ? control->frameGeometry()
                           : QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QPoint anchor = ControlAnchor(rect, horiz, vert);
    ShowBalloon(anchor.x(), anchor.y(), text, duration, ControlPosition(horiz, vert), animation,
                speed);
}

void TBalloon::ApplyFrame(qreal progress) {
    // Frames that arrive after the close must not show the window again.
    if (fClosing)
        return;
    const Frame frame = AnimationFrame(fFlags, fShape, size(), progress);
    // An empty mask would mean no mask at all: stay hidden until something shows.
    if (frame.region.isEmpty())
        return;
    fPictureOffset = frame.offset;
    setWindowOpacity(frame.opacity);
    setMask(frame.region);
    if (!isVisible())
        show();
    update();
}

void TBalloon::FinishShow() {
    if (fClosing)
        return;
    fPicture = QPixmap();
    fPictureOffset = QPoint();
    setWindowOpacity(1.0);
    setMask(fShape);
    lblText->show();
    if (!isVisible())
        show();
    // repaint rather than update, so the plain balloon replaces the last animation picture at
    // once.
    repaint();
    // The duration counts from the fully shown balloon, not from the start of the animation.
    if (fDuration > 0)
        tmrExit.start(fDuration);
}

bool TBalloon::isAnimating() const {
    return !fAnimation.isNull();
}

QString TBalloon::shownText() const {
    return lblText->text();
}

void TBalloon::BalloonClose() {
    fClosing = true;
    close();
}

void TBalloon::StayTopmost() {
    if (isVisible())
        raise();
}

void TBalloon::PaintBalloonBorder(QPainter& painter, const QRegion& region) {
    // The region's edge pixels: those with a 4-neighbour outside it.
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0) &
                          region.translated(0, 1) & region.translated(0, -1);
    const QRegion border = region - inner;
    for (const QRect& r : border)
        painter.fillRect(r, fBorderColor);
}

void TBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!fPicture.isNull()) {
        // The whole picture is drawn at the frame offset; the mask set by ApplyFrame decides what
        // of it shows.
        painter.drawPixmap(fPictureOffset, fPicture);
        return;
    }
    // With no mask, the window's whole rectangle is framed.
    PaintBalloonBorder(painter, mask().isEmpty() ? QRegion(rect()) : mask());
}

void TBalloon::mousePressEvent(QMouseEvent* event) {
    fPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TBalloon::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both the press and the release with the left button, and the release inside
    // the balloon; pressing and dragging off does not close it.
    const bool click = fPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    fPressed = false;
    event->accept();
    if (click)
        BalloonClose();
}

void TBalloon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Raised each time it appears, so the balloon stays above windows shown in the meantime.
    StayTopmost();
}

void TBalloon::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        StayTopmost();
    } else if (event->type() == QEvent::WindowStateChange &&
               (windowState() & Qt::WindowMinimized)) {
        // A balloon is never minimised; it comes straight back.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
}

void TBalloon::closeEvent(QCloseEvent* event) {
    // Set here too, so a close that does not come through BalloonClose also stops frames and
    // rescans.
    fClosing = true;
    tmrExit.stop();
    // Deleting the animation now stops any frame or FinishShow from running on a closing window.
    delete fAnimation.data();
    event->accept();
}

} // namespace tavo
