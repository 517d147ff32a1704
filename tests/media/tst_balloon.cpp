// SPDX-License-Identifier: GPL-3.0-or-later
// Speech balloons on real windows: where the window sits and what its shape is for every
// placement, how the pointer's tip meets the anchor, the border, the appearing animations, the
// exit timer, one balloon at a time, a click, the focus, and texts too large for the screen.
#include "media/balloon.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace tavo;

namespace {

// Three distinct colours, so the pixel checks can tell border, body and text apart from one
// another.
const QColor kBack(58, 110, 165);
const QColor kText(Qt::white);
const QColor kBorder(255, 200, 0);

// A balloon control with distinct colours, shown at once unless a row asks otherwise.
struct Fixture {
    TBalloonControl control;

    Fixture() {
        control.f_balloonBackColor = kBack;
        control.f_balloonTextColor = kText;
        control.f_balloonBorderColor = kBorder;
        // With no animation the balloon is complete as soon as ShowPixelBalloon returns.
        control.setAnimationType(baNone);
        control.setTextFromString(QStringLiteral("Hallo"));
    }
    // Sets the anchor in screen pixels and the arrow placement, shows the balloon and returns the
    // one the control now holds.
    TBalloon* showAt(int x, int y, TBalloonPosition p) {
        control.setPixelCoordinateX(x);
        control.setPixelCoordinateY(y);
        control.setPosition(p);
        control.ShowPixelBalloon();
        return control.Balloon();
    }
};

// The first QLabel child found; the tests take it to be the balloon's text.
QLabel* labelOf(TBalloon* balloon) {
    return balloon->findChild<QLabel*>();
}

// Deferred deletes run only when control goes back to an event loop.
void flushDeletes() {
    // DeferredDelete events are delivered only when asked for explicitly. After this call,
    // QPointers to balloons closed with a delayed delete become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts visible balloon windows straight from the application, independent of any control's own
// bookkeeping.
int openBalloons() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TBalloon*>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

class TestBalloon : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void defaults();
    void text_data();
    void text();
    void placement_data();
    void placement();
    void controlPlacement_data();
    void controlPlacement();
    void bodyAndBorder();
    void animationFrame_data();
    void animationFrame();
    void animations_data();
    void animations();
    void exitTimer_data();
    void exitTimer();
    void secondBalloonClosesFirst();
    void clickCloses();
    void neverTakesFocus();
    void oversizedText_data();
    void oversizedText();
};

// Closes and deletes every balloon, so that none carries over into the next test function.
void TestBalloon::cleanup() {
    TBalloonControl::CloseBalloons();
    flushDeletes();
}

void TestBalloon::defaults() {
    TBalloonControl c;
    QVERIFY(c.Text().isEmpty());
    QCOMPARE(c.Duration(), 0);
    QCOMPARE(c.Horizontal(), blnLeft);
    QCOMPARE(c.Vertical(), blnTop);
    QCOMPARE(c.Position(), blnArrowTopLeft);
    QCOMPARE(c.Control(), nullptr);
    QCOMPARE(c.PixelCoordinateX(), 0);
    QCOMPARE(c.PixelCoordinateY(), 0);
    QCOMPARE(c.AnimationType(), baBlend);
    QCOMPARE(c.AnimationSpeed(), 300u);
    QCOMPARE(c.f_balloonTextColor, QColor(Qt::black));
    QCOMPARE(c.f_balloonBackColor, QColor(Qt::black));
    QCOMPARE(c.f_balloonBorderColor, QColor(Qt::black));
    // The enumerations keep their order: callers store and compare them as numbers.
    QCOMPARE(int(blnArrowBottomRight), 3);
    QCOMPARE(int(baWipeBottomToTop), 10);
    // The flag values for two animations are pinned, because AnimationFrame takes these flags
    // rather than the enumeration.
    QCOMPARE(TBalloon::TranslateAnimation(baSlideLeftToRight), 0x40001u);
    QCOMPARE(TBalloon::TranslateAnimation(baWipeBottomToTop), 8u);
}

// lines is what Text() holds after splitting on CR LF, bare CR or bare LF. A final break adds no
// empty line. shown is those lines joined with LF and trimmed as a whole. In the last row, "  ", "
// Karo 7 " and "" become "Karo 7".
void TestBalloon::text_data() {
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shown");
    QTest::addRow("one line") << "Hallo" << QStringList{"Hallo"} << "Hallo";
    QTest::addRow("CR LF") << "Hallo,\r\nklick mich" << QStringList{"Hallo,", "klick mich"}
                           << "Hallo,\nklick mich";
    QTest::addRow("bare CR and LF") << "a\rb\nc" << QStringList{"a", "b", "c"} << "a\nb\nc";
    QTest::addRow("final break ends the last line") << "Hallo\r\n"
                                                    << QStringList{"Hallo"} << "Hallo";
    QTest::addRow("blank edges trimmed") << "  \r\n Karo 7 \r\n\r\n"
                                         << QStringList{"  ", " Karo 7 ", ""} << "Karo 7";
    // A hint is plain text: markup shows as written, it is never interpreted.
    QTest::addRow("markup stays text")
        << "<b>fett</b> & <img src=x>" << QStringList{"<b>fett</b> & <img src=x>"}
        << "<b>fett</b> & <img src=x>";
}

void TestBalloon::text() {
    QFETCH(QString, assigned);
    QFETCH(QStringList, lines);
    QFETCH(QString, shown);
    Fixture f;
    f.control.setTextFromString(assigned);
    QCOMPARE(f.control.Text(), lines);
    TBalloon* b = f.showAt(300, 300, blnArrowTopRight);
    QCOMPARE(b->shownText(), shown);
    // The label is kept in plain text format, so markup in a hint is shown literally.
    QCOMPARE(labelOf(b)->textFormat(), Qt::PlainText);
}

// One anchor with all four placements, so the mirrored geometry of each is checked against the
// same point.
void TestBalloon::placement_data() {
    QTest::addColumn<TBalloonPosition>("position");
    QTest::addColumn<QPoint>("anchor");
    QTest::addRow("500,300 top right") << blnArrowTopRight << QPoint(500, 300);
    QTest::addRow("500,300 bottom right") << blnArrowBottomRight << QPoint(500, 300);
    QTest::addRow("500,300 top left") << blnArrowTopLeft << QPoint(500, 300);
    QTest::addRow("500,300 bottom left") << blnArrowBottomLeft << QPoint(500, 300);
}

void TestBalloon::placement() {
    QFETCH(TBalloonPosition, position);
    QFETCH(QPoint, anchor);
    Fixture f;
    TBalloon* b = f.showAt(anchor.x(), anchor.y(), position);
    QVERIFY(b->isVisible());
    QCOMPARE(b->objectName(), QStringLiteral("PemuHint"));

    const QLabel* label = labelOf(b);
    const int lw = label->width(), lh = label->height();
    QVERIFY(lw > 0 && lh > 0);
    const bool below = position == blnArrowBottomLeft || position == blnArrowBottomRight;
    const bool right = position == blnArrowTopRight || position == blnArrowBottomRight;
    // The window is the label plus 10 pixels on each side, and 38 pixels of height for margins and
    // pointer. For example, a 60 × 20 label gives an 80 × 58 window. For top right at (500, 300)
    // that sits at (480, 242); for top left at (440, 242).
    const QSize size(lw + 20, lh + 38);
    const int left = right ? anchor.x() - 20 : anchor.x() - size.width() + 20;
    const int top = below ? anchor.y() - 2 : anchor.y() - size.height();
    QCOMPARE(b->geometry(), QRect(QPoint(left, top), size));
    // The label sits 10 in from the left. Its top is 8 pixels down when the pointer is at the
    // bottom, and 28 when the pointer's band is on top.
    QCOMPARE(label->pos(), QPoint(10, below ? 28 : 8));

    // The shape on the screen: the pointer's tip reaches the anchor, its straight edge is
    // the anchor's column (right-hand balloons) or the column left of it; the body has
    // rounded corners; nothing lies outside the window.
    const QRegion shape = b->mask().translated(b->pos());
    // The mask must equal the static BalloonRegion, so the other tests can compute shapes without
    // showing a window.
    QCOMPARE(b->mask(), TBalloon::BalloonRegion(size, position));
    const int edge = right ? anchor.x() : anchor.x() - 1;
    const int outside = right ? edge - 1 : edge + 1;
    // A point just beside the tip: 2 below the anchor for balloons below it, 3 above for balloons
    // above it.
    const int nearTip = below ? anchor.y() + 2 : anchor.y() - 3;
    QVERIFY(shape.contains(QPoint(edge, nearTip)));
    QVERIFY(!shape.contains(QPoint(outside, nearTip)));
    const QRect bounds = shape.boundingRect();
    // The tip may end at most 1 pixel below the anchor, or 2 pixels above it.
    QVERIFY2(below ? bounds.top() - anchor.y() <= 1 : anchor.y() - bounds.bottom() <= 2,
             "the pointer stops short of the anchor");
    QVERIFY(b->geometry().contains(bounds));
    // The body without the pointer's band: 22 pixels on top for bottom placements, 18 at the
    // bottom for top placements.
    const QRect body = below ? QRect(b->x(), b->y() + 22, size.width(), size.height() - 22)
                             : QRect(b->x(), b->y(), size.width(), size.height() - 18);
    // The body's corner pixels lie outside the shape and pixels 3 in from the top-left corner lie
    // inside it, so the corners must be rounded.
    QVERIFY(!shape.contains(body.topLeft()));
    QVERIFY(!shape.contains(body.bottomRight()));
    QVERIFY(shape.contains(body.topLeft() + QPoint(3, 3)));
    QVERIFY(shape.contains(body.center()));
    // Beside the pointer, outside the body, the window is see-through.
    const QPoint besidePointer = below ? QPoint(body.center().x(), b->y() + 5)
                                       : QPoint(body.center().x(), b->y() + size.height() - 5);
    // Skipped when the test point is within 25 pixels of the pointer's edge, since a narrow
    // balloon's pointer may cover it.
    if (std::abs(besidePointer.x() - edge) > 25)
        QVERIFY(!shape.contains(besidePointer));
}

// The rows give the anchor each horizontal and vertical choice takes on the control's rectangle,
// and the arrow placement then expected. For example, middle/center on a 101 × 31 control at (100,
// 50) gives (150, 66) with the arrow at bottom right.
void TestBalloon::controlPlacement_data() {
    QTest::addColumn<QRect>("controlRect");
    QTest::addColumn<TBalloonHoriz>("horiz");
    QTest::addColumn<TBalloonVert>("vert");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<TBalloonPosition>("position");
    // 101 wide: 50.5 rounds to 50; 31 high: 15.5 rounds to 16.
    QTest::addRow("101 wide, middle/center") << QRect(100, 50, 101, 31) << blnMiddle << blnCenter
                                             << QPoint(150, 66) << blnArrowBottomRight;
    QTest::addRow("103 wide, middle/top")
        << QRect(100, 50, 103, 30) << blnMiddle << blnTop << QPoint(152, 50) << blnArrowTopLeft;
    QTest::addRow("left/top") << QRect(100, 50, 80, 30) << blnLeft << blnTop << QPoint(100, 50)
                              << blnArrowTopLeft;
    QTest::addRow("left/center") << QRect(100, 50, 80, 30) << blnLeft << blnCenter
                                 << QPoint(100, 65) << blnArrowBottomLeft;
    QTest::addRow("left/bottom") << QRect(100, 50, 80, 30) << blnLeft << blnBottom
                                 << QPoint(100, 80) << blnArrowBottomLeft;
    QTest::addRow("middle/bottom") << QRect(100, 50, 80, 30) << blnMiddle << blnBottom
                                   << QPoint(140, 80) << blnArrowBottomRight;
    QTest::addRow("right/top") << QRect(100, 50, 80, 30) << blnRight << blnTop << QPoint(180, 50)
                               << blnArrowTopRight;
    QTest::addRow("right/center") << QRect(100, 50, 80, 30) << blnRight << blnCenter
                                  << QPoint(180, 65) << blnArrowTopRight;
    QTest::addRow("right/bottom") << QRect(100, 50, 80, 30) << blnRight << blnBottom
                                  << QPoint(180, 80) << blnArrowBottomRight;
}

void TestBalloon::controlPlacement() {
    QFETCH(QRect, controlRect);
    QFETCH(TBalloonHoriz, horiz);
    QFETCH(TBalloonVert, vert);
    QFETCH(QPoint, anchor);
    QFETCH(TBalloonPosition, position);

    QWidget host;
    host.setWindowFlags(Qt::FramelessWindowHint);
    host.setGeometry(0, 0, 400, 300);
    QWidget target(&host);
    target.setGeometry(controlRect);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(target.mapToGlobal(QPoint(0, 0)), controlRect.topLeft());

    // Geometry and mask are copied first, because showing this second balloon closes the one under
    // test.
    Fixture f;
    f.control.setControl(&target);
    f.control.setHorizontal(horiz);
    f.control.setVertical(vert);
    f.control.ShowControlBalloon();
    TBalloon* b = f.control.Balloon();
    QVERIFY(b);
    QVERIFY(b->isVisible());
    // A control-anchored balloon has no object name, unlike pixel-anchored ones, which are named
    // "PemuHint".
    QVERIFY(b->objectName().isEmpty());

    const QRect geometry = b->geometry();
    const QRegion mask = b->mask();

    // The same balloon as one shown by pixel at the expected anchor and position (which
    // closes the first one).
    Fixture byPixel;
    TBalloon* expected = byPixel.showAt(anchor.x(), anchor.y(), position);
    QCOMPARE(geometry, expected->geometry());
    QCOMPARE(mask, expected->mask());
}

// Grabs the widget's own rendering and samples single pixels of a top-right balloon. Its pointer
// hangs below a body h - 18 tall, with its straight edge at x = 20, which is the anchor's column.
void TestBalloon::bodyAndBorder() {
    Fixture f;
    f.control.setTextFromString(QStringLiteral("Hier kannst du mich abschalten!"));
    TBalloon* b = f.showAt(400, 300, blnArrowTopRight);
    const QImage img = b->grab().toImage();
    const int w = b->width(), h = b->height();
    auto at = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    // One pixel of border along every edge of the shape, the body colour inside it.
    QCOMPARE(at(w / 2, 0), kBorder);
    QCOMPARE(at(w / 2, 1), kBack);
    QCOMPARE(at(0, 10), kBorder);
    QCOMPARE(at(1, 10), kBack);
    QCOMPARE(at(w - 1, 10), kBorder);
    QCOMPARE(at(w - 2, 10), kBack);
    QCOMPARE(at(w / 2, h - 19), kBorder);
    QCOMPARE(at(w / 2, h - 20), kBack);
    // The pointer is framed on its straight and its slanted side, and open towards the body.
    QCOMPARE(at(20, h - 10), kBorder);
    QCOMPARE(at(21, h - 10), kBack);
    // Where the pointer meets the body the bottom border is absent, so the pixel there is body
    // colour.
    QCOMPARE(at(30, h - 19), kBack);
    // Some text in the text colour.
    bool textSeen = false;
    // The search stays inside the label's margins, so only pixels of the text itself can match.
    for (int y = 8; y < h - 28 && !textSeen; ++y)
        for (int x = 10; x < w - 10 && !textSeen; ++x)
            textSeen = at(x, y) == kText;
    QVERIFY(textSeen);
}

// Each animation half-way through on a 100 × 60 balloon. Slides show half the balloon moved so
// that it enters from its side. Wipes show the same half without moving it. Center shows a centred
// half-size rectangle. Blend shows everything at opacity 0.5.
void TestBalloon::animationFrame_data() {
    QTest::addColumn<TBalloonAnimation>("animation");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<qreal>("opacity");
    // A 100 x 60 balloon half-way through its animation.
    QTest::addRow("blend") << baBlend << QRect(0, 0, 100, 60) << QPoint() << 0.5;
    QTest::addRow("center") << baCenter << QRect(25, 15, 50, 30) << QPoint() << 1.0;
    QTest::addRow("slide left to right")
        << baSlideLeftToRight << QRect(0, 0, 50, 60) << QPoint(-50, 0) << 1.0;
    QTest::addRow("slide right to left")
        << baSlideRightToLeft << QRect(50, 0, 50, 60) << QPoint(50, 0) << 1.0;
    QTest::addRow("slide top to bottom")
        << baSlideTopToBottom << QRect(0, 0, 100, 30) << QPoint(0, -30) << 1.0;
    QTest::addRow("slide bottom to top")
        << baSlideBottomToTop << QRect(0, 30, 100, 30) << QPoint(0, 30) << 1.0;
    QTest::addRow("wipe left to right")
        << baWipeLeftToRight << QRect(0, 0, 50, 60) << QPoint() << 1.0;
    QTest::addRow("wipe right to left")
        << baWipeRightToLeft << QRect(50, 0, 50, 60) << QPoint() << 1.0;
    QTest::addRow("wipe top to bottom")
        << baWipeTopToBottom << QRect(0, 0, 100, 30) << QPoint() << 1.0;
    QTest::addRow("wipe bottom to top")
        << baWipeBottomToTop << QRect(0, 30, 100, 30) << QPoint() << 1.0;
}

void TestBalloon::animationFrame() {
    QFETCH(TBalloonAnimation, animation);
    QFETCH(QRect, shown);
    QFETCH(QPoint, offset);
    QFETCH(qreal, opacity);
    const QSize size(100, 60);
    const QRegion full(0, 0, 100, 60);
    // AnimationFrame is a static function of flags, region, size and progress, so its frames are
    // checked here without any timing.
    const uint flags = TBalloon::TranslateAnimation(animation);
    const TBalloon::Frame half = TBalloon::AnimationFrame(flags, full, size, 0.5);
    QCOMPARE(half.region, QRegion(shown));
    QCOMPARE(half.offset, offset);
    QCOMPARE(half.opacity, opacity);
    // The end of every animation is the whole balloon in place.
    const TBalloon::Frame end = TBalloon::AnimationFrame(flags, full, size, 1.0);
    QCOMPARE(end.region, full);
    QCOMPARE(end.offset, QPoint());
    QCOMPARE(end.opacity, 1.0);
    // A shaped balloon keeps its shape while it moves: a slide carries the shape along.
    const QRegion shape = TBalloon::BalloonRegion(size, blnArrowTopRight);
    const TBalloon::Frame shaped = TBalloon::AnimationFrame(flags, shape, size, 0.5);
    // The region at mid-animation is the shape moved by the frame's offset and clipped to the
    // visible rectangle. For wipes the offset is zero, so the shape is only clipped.
    QCOMPARE(shaped.region, shape.translated(offset) & shown);
}

void TestBalloon::animations_data() {
    QTest::addColumn<TBalloonAnimation>("animation");
    QTest::addColumn<uint>("speed");
    QTest::addColumn<bool>("atOnce");
    // No animation, or a speed of 0, shows the balloon complete at once.
    QTest::addRow("none") << baNone << 60u << true;
    QTest::addRow("slide, speed 0") << baSlideLeftToRight << 0u << true;
    for (int a = baBlend; a <= baWipeBottomToTop; ++a)
        QTest::addRow("animation %d over 60 ms", a) << TBalloonAnimation(a) << 60u << false;
}

void TestBalloon::animations() {
    QFETCH(TBalloonAnimation, animation);
    QFETCH(uint, speed);
    QFETCH(bool, atOnce);
    Fixture f;
    f.control.setAnimationType(animation);
    f.control.setAnimationSpeed(speed);
    // A long duration, so the exit timer cannot close the balloon while the test is still waiting
    // for the animation.
    f.control.setDuration(5000);
    TBalloon* b = f.showAt(400, 300, blnArrowTopRight);
    const QRegion shape = TBalloon::BalloonRegion(b->size(), blnArrowTopRight);
    if (atOnce) {
        QVERIFY(b->isVisible());
        QVERIFY(!b->isAnimating());
    } else {
        // Not complete yet: the exit timer waits for the animation to end.
        QVERIFY(b->isAnimating());
        QVERIFY(!b->exitTimer().isActive());
        // Mid-animation, at least one of these holds: the balloon is hidden, its mask is not yet
        // the full shape, or it is not yet fully opaque.
        QVERIFY(!b->isVisible() || b->mask() != shape || b->windowOpacity() < 1.0);
        // The 2-second limit is far above the 60 ms the animation is given.
        QTRY_VERIFY_WITH_TIMEOUT(!b->isAnimating(), 2000);
    }
    QVERIFY(b->isVisible());
    QCOMPARE(b->mask(), shape);
    QCOMPARE(b->windowOpacity(), 1.0);
    QVERIFY(labelOf(b)->isVisible());
    QVERIFY(b->exitTimer().isActive());
    QCOMPARE(b->exitTimer().interval(), 5000);
}

void TestBalloon::exitTimer_data() {
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("closesItself");
    // A positive duration starts the exit timer, which closes and deletes the balloon. Zero and
    // negative durations never start it.
    QTest::addRow("30 ms") << 30 << true;
    QTest::addRow("0: stays") << 0 << false;
    QTest::addRow("negative: stays") << -5 << false;
}

void TestBalloon::exitTimer() {
    QFETCH(int, duration);
    QFETCH(bool, closesItself);
    Fixture f;
    f.control.setDuration(duration);
    QPointer<TBalloon> b = f.showAt(400, 300, blnArrowTopRight);
    QCOMPARE(b->exitTimer().isActive(), closesItself);
    if (closesItself) {
        // QTRY_VERIFY processes events while it waits, so the timer can fire and the delayed
        // delete can run.
        QTRY_VERIFY(b.isNull());
    } else {
        QTest::qWait(100);
        QVERIFY(b);
        QVERIFY(b->isVisible());
    }
}

void TestBalloon::secondBalloonClosesFirst() {
    Fixture first, second;
    QPointer<TBalloon> a = first.showAt(300, 300, blnArrowTopRight);
    QVERIFY(a->isVisible());
    second.control.setTextFromString(QStringLiteral("Zweiter"));
    QPointer<TBalloon> b = second.showAt(350, 350, blnArrowBottomRight);
    // Closed before the second one was laid out and shown.
    QVERIFY(a.isNull() || !a->isVisible());
    QVERIFY(b->isVisible());
    QCOMPARE(openBalloons(), 1);
    flushDeletes();
    QVERIFY(a.isNull());
    QCOMPARE(first.control.Balloon(), nullptr);

    // Balloons made directly are all counted and closed.
    auto* c = new TBalloon;
    c->ShowBalloon(100, 100, QStringLiteral("c"), 0, blnArrowTopLeft, baNone, 0);
    QCOMPARE(TBalloonControl::CloseBalloons(), 2);
    QCOMPARE(openBalloons(), 0);
    QCOMPARE(TBalloonControl::CloseBalloons(), 0);
}

void TestBalloon::clickCloses() {
    Fixture f;
    QPointer<TBalloon> b = f.showAt(400, 300, blnArrowBottomLeft);
    QVERIFY(QTest::qWaitForWindowExposed(b.data()));
    // Also on the text itself.
    QTest::mouseClick(b.data(), Qt::LeftButton, {}, labelOf(b)->geometry().center());
    // The balloon is hidden at once; its deletion follows through the event loop.
    QVERIFY(b.isNull() || !b->isVisible());
    QTRY_VERIFY(b.isNull());
}

void TestBalloon::neverTakesFocus() {
    QWidget main;
    main.setGeometry(100, 100, 300, 200);
    auto* edit = new QLineEdit(&main);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);

    Fixture f;
    f.control.setAnimationType(baSlideLeftToRight);
    f.control.setAnimationSpeed(30);
    TBalloon* b = f.showAt(150, 150, blnArrowTopRight);
    // Waits until the slide animation has ended, plus 50 ms more, so that any activation during or
    // after showing would already have happened.
    QTRY_VERIFY(!b->isAnimating());
    QTest::qWait(50);
    QVERIFY(b->isVisible());
    QVERIFY(!b->isActiveWindow());
    QCOMPARE(QApplication::activeWindow(), &main);
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(b->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(b->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QCOMPARE(b->windowType(), Qt::ToolTip); // no frame, no task-bar entry, above other windows
}

void TestBalloon::oversizedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    // Rows too long or too tall for any screen, each of which must be cut. The last row fits and
    // must appear unchanged.
    QTest::addRow("10,000-character line") << QString(10000, QLatin1Char('W')) << true;
    QTest::addRow("500 line breaks") << QStringLiteral("Zeile\r\n").repeated(500) + u"Ende" << true;
    QTest::addRow("500 long lines")
        << QString(QString(300, QLatin1Char('x')) + u"\r\n").repeated(500) << true;
    QTest::addRow("a million characters, no break") << QString(1000000, QLatin1Char('m')) << true;
    QTest::addRow("fits") << QStringLiteral("Herz 10 auf Stapel 4") << false;
}

void TestBalloon::oversizedText() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    Fixture f;
    f.control.setTextFromString(text);
    f.control.setAnimationType(baSlideTopToBottom);
    f.control.setAnimationSpeed(20);
    TBalloon* b = f.showAt(400, 300, blnArrowTopRight);
    QTRY_VERIFY(!b->isAnimating());
    // The available geometry of the primary screen is the bound the finished balloon must fit
    // within.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(b->width() <= screen.width() && b->height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(b->width()).arg(b->height())));
    const QString shown = b->shownText();
    if (!cut) {
        QCOMPARE(shown, text);
        return;
    }
    // Whatever was cut ends in an ellipsis: on a long line, or as the last line.
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QVERIFY(!lines.isEmpty());
    QVERIFY(shown.size() < text.size());
    // At least one line must end in U+2026, the ellipsis, whether a long line was shortened or
    // lines were dropped at the end.
    const bool lineCut = std::any_of(lines.cbegin(), lines.cend(),
                                     [](const QString& l) { return l.endsWith(QChar(0x2026)); });
    QVERIFY(lineCut);
    // Each shown line must fit the screen width less 20 pixels, the label's two 10-pixel side
    // margins.
    for (const QString& line : lines)
        QVERIFY(QFontMetrics(labelOf(b)->font()).horizontalAdvance(line) <= screen.width() - 20);
}

QTEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
