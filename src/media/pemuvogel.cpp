// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/pemuvogel.h"

#include "media/logging.h"
#include "services/picturecache.h"

#include <QApplication>
#include <QBitmap>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <cstdlib>

namespace tavo {

namespace {

// Frame n's picture, from the shared cache; painting and the window's mask both use it.
Picture framePicture(int n) {
    return PictureCache::shared().resource(QStringLiteral(":/art/bird_%1.svg").arg(n));
}

// A web address the bird may open: http or https only, never a local file or program.
QUrl webAddress(const QString& text) {
    // fromUserInput turns a bare host such as example.org into an http address, and a local path
    // into a file address, which the scheme test then refuses.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QUrl();
    return url;
}

} // namespace

TPemuVogel::TPemuVogel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PemuVogel"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Vogel"));

    // Single-shot: nextFrame restarts it with the next frame's own time, and a stopped timer
    // leaves the picture on its frame.
    fFrameTimer.setSingleShot(true);
    fFrameTimer.setTimerType(Qt::CoarseTimer);
    connect(&fFrameTimer, &QTimer::timeout, this, &TPemuVogel::nextFrame);

    fg_augen = new TAugen(this);
    fg_augen->setObjectName(QStringLiteral("fg_augen"));
    fg_augen->SetBounds(17, 2, 25, 16);
    fg_augen->setPupilColor(QColor(41, 113, 171));
    fg_augen->setEyeColor(Qt::white);
    // Clicks and the pointer's entering belong to the bird.
    fg_augen->setAttribute(Qt::WA_TransparentForMouseEvents);
    fg_augen->raise();

    f_PemuHint = new TBalloonControl(this);
    f_PemuHint->f_balloonTextColor = f_HintTextColor;
    f_PemuHint->f_balloonBackColor = f_HintBackColor;
    f_PemuHint->f_balloonBorderColor = f_HintBorderColor;
}

TPemuVogel::~TPemuVogel() {
    hideBalloon();
}

// True once the top-level window's native window exists; until then hints, greetings and clicks do
// nothing.
bool TPemuVogel::hasWindow() const {
    return window()->testAttribute(Qt::WA_WState_Created);
}

// Dispatches pending events once, then runs nested event loops, each quitting at a timer set to
// the time still left, until |n| ms have passed or the application is closing down; e.g. -100
// waits 100 ms.
void TPemuVogel::WaitMs(int n) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int ms = std::abs(n);
    if (ms == 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // Sleeps between events instead of polling the clock.
    while (clock.elapsed() < ms && !QCoreApplication::closingDown()) {
        QEventLoop loop;
        QTimer::singleShot(int(ms - clock.elapsed()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TPemuVogel::SayHint(const QString& aText, bool aAnders) {
    if (!f_ShowHint || !hasWindow())
        return;
    // Waits below let other handlers run; one of them may free the bird.
    const QPointer<TPemuVogel> self(this);
    // The greeting clip plays only with sound on and a text containing hallo in any case, such as
    // kGreetingText.
    if (fGreeting && f_sound && aText.toLower().contains(QLatin1String("hallo")))
        fGreeting();
    if (!self)
        return;

    // The anchor is the bird's top-right corner in screen coordinates; the balloon is placed 10 px
    // left of and below it.
    QPoint anchor = mapToGlobal(aAnders ? QPoint(1, 1) : QPoint(0, 0));
    anchor.rx() += kWidth;
    if (!aText.trimmed().isEmpty()) {
        f_PemuHint->setPixelCoordinateX(anchor.x() - 10);
        f_PemuHint->setPixelCoordinateY(anchor.y() + 10);
        f_PemuHint->setTextFromString(aText);
        f_PemuHint->setAnimationType(baSlideLeftToRight);
        f_PemuHint->setAnimationSpeed(kBalloonAnimationMs);
        f_PemuHint->setDuration(kBalloonMs);
        f_PemuHint->setPosition(blnArrowTopRight);
        // In a maximised window a balloon above the bird would leave the screen.
        if (window() != this && window()->isMaximized()) {
            // The balloon switches to the bottom arrow position and its anchor drops by the bird's
            // height, 80 px.
            f_PemuHint->setPosition(blnArrowBottomRight);
            f_PemuHint->setPixelCoordinateY(anchor.y() + kHeight);
        }
        f_PemuHint->ShowPixelBalloon();
        if (!self)
            return;
    }

    // The flutter: the picture starts over twice, 100 ms apart.
    ++fFlutters;
    // Depth counts SayHint calls still waiting: a hint that arrives during a wait raises it to 2,
    // and only the outermost call, on returning to 0, stops the animation.
    ++fFlutterDepth;
    WaitMs(0);
    // Each restart shows frame 0 for 50 ms, then the timer steps on; the self check ends the loop
    // if the bird was freed during a wait.
    for (int i = 0; i < 2 && self; ++i) {
        restartAnimation();
        WaitMs(kFlutterMs);
    }
    if (self)
        WaitMs(0);
    if (!self)
        return;
    if (--fFlutterDepth == 0) {
        // At rest on the first frame: no timer runs between flutters.
        fFrameTimer.stop();
        if (fFrame != 0) {
            fFrame = 0;
            update();
        }
    }
}

void TPemuVogel::Update() {
    QWidget::update();
    if (hasWindow())
        SayHint(QString(), false);
}

void TPemuVogel::restartAnimation() {
    fFrame = 0;
    fFrameTimer.start(kFrameMs[0]);
    update();
}

void TPemuVogel::nextFrame() {
    // Wraps 3 to 0; frame 0 then shows 50 ms, the others 100.
    fFrame = (fFrame + 1) % kFrameCount;
    fFrameTimer.start(kFrameMs[std::size_t(fFrame)]);
    update();
}

void TPemuVogel::BirdClick() {
    if (!hasWindow())
        return;
    // Emitted before the address is checked, so listeners hear every click.
    emit clicked();
    if (fAddress.trimmed().isEmpty())
        return;
    const QUrl url = webAddress(fAddress);
    if (url.isEmpty()) {
        qCWarning(lcMedia) << "the bird's address is not a web address; not opened:" << fAddress;
        return;
    }
    QDesktopServices::openUrl(url);
}

void TPemuVogel::BirdMouseEnter() {
    if (hasWindow())
        SayHint(QString::fromUtf8(kGreetingText), false);
}

void TPemuVogel::hideBalloon() {
    // Closes only a balloon that is showing, and does nothing without a balloon control or
    // balloon.
    if (TBalloon* balloon = f_PemuHint ? f_PemuHint->Balloon() : nullptr)
        if (balloon->isVisible())
            balloon->BalloonClose();
}

void TPemuVogel::paintEvent(QPaintEvent*) {
    // The pixmap is made at the widget's size and the screen's pixel ratio; a picture that cannot
    // be had leaves the bird unpainted.
    const QPixmap pm =
        PictureCache::shared().pixmap(framePicture(fFrame), size(), devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), pm);
}

void TPemuVogel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit OnMouseEnter();
    BirdMouseEnter();
}

void TPemuVogel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit OnMouseLeave();
}

void TPemuVogel::mousePressEvent(QMouseEvent* event) {
    // A click needs a left press and a left release inside the bird; releasing outside drops it.
    fPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TPemuVogel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = fPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    fPressed = false;
    event->accept();
    if (click)
        BirdClick();
}

void TPemuVogel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    hideBalloon();
}

void TPemuVogel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    hideBalloon();
}

// ---- TFRM_PemuVogel -----------------------------------------------------------------------

TFRM_PemuVogel::TFRM_PemuVogel(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("FRM_PemuVogel"));
    setWindowTitle(QStringLiteral("Tavo64 Vogel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(TPemuVogel::kWidth, TPemuVogel::kHeight);
    f_pemuvogel = new TPemuVogel(this);
    f_pemuvogel->move(1, 1);
    // Centred on the primary screen; with none the window keeps its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFRM_PemuVogel::SayHint(const QString& aText, bool aAnders) {
    f_pemuvogel->SayHint(aText, aAnders);
}

void TFRM_PemuVogel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a compositor the transparent surround would show black: cut the window to
    // the bird's shape (every frame's and the eyes').
    QRegion shape;
    // The mask joins every frame's opaque pixels at scale 1, so no frame of the flutter is cut
    // off.
    for (int n = 0; n < TPemuVogel::kFrameCount; ++n) {
        const QImage img = PictureCache::shared().image(framePicture(n), f_pemuvogel->size(), 1.0);
        if (!img.isNull())
            shape += QRegion(QBitmap::fromImage(img.createAlphaMask()));
    }
    shape += f_pemuvogel->eyes()->geometry().translated(-f_pemuvogel->pos());
    // An empty shape sets no mask, leaving the whole window shown.
    if (!shape.isEmpty())
        setMask(shape.translated(f_pemuvogel->pos()));
}

} // namespace tavo
