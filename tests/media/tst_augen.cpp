// SPDX-License-Identifier: GPL-3.0-or-later
// The eyes that follow the mouse: where each pupil goes for a pointer anywhere on the screen,
// the pupil size for small and large eyes, the height never above the width, and the tick: it
// redraws only when the pointer moved, draws the pupils itself, and rests while hidden.
#include "media/augen.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

using tavo::TAugen;

namespace {

const QColor kPupil(41, 113, 171);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The bird's eyes: 25 x 16 at 17, 2 in a 57 x 80 window, with a pointer the test places.
struct Fixture {
    QWidget host;
    TAugen* eyes;
    QPoint pointer{0, 0};
    int queries = 0;

    Fixture() {
        host.setWindowFlags(Qt::FramelessWindowHint);
        host.setGeometry(200, 150, 57, 80);
        eyes = new TAugen(&host);
        eyes->SetBounds(17, 2, 25, 16);
        eyes->setPupilColor(kPupil);
        eyes->setCursorSource([this] {
            ++queries;
            return pointer;
        });
    }
    bool show() {
        host.show();
        return QTest::qWaitForWindowExposed(&host);
    }
    // The eyes' client point `p` on the screen.
    QPoint screen(QPoint p) const { return eyes->mapToGlobal(p); }
    // Pixels of the eyes as they are on the screen now.
    QImage onScreen() const {
        const QImage window = host.screen()->grabWindow(host.winId()).toImage();
        return window.copy(eyes->geometry());
    }
    int pupilPixels() const {
        const QImage img = onScreen();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)) == kPupil;
        return n;
    }
};

} // namespace

class TestAugen : public QObject {
    Q_OBJECT

private slots:
    void getPupilPos_data();
    void getPupilPos();
    void pupilSize_data();
    void pupilSize();
    void heightNeverAboveWidth_data();
    void heightNeverAboveWidth();
    void tickRedrawsOnlyWhenThePointerMoved();
    void repaintLeavesTheEyesWhite();
    void tickRestsWhileHiddenOrInactive();
    void stillPointerRestsTheSampling_data();
    void stillPointerRestsTheSampling();
};

void TestAugen::getPupilPos_data() {
    QTest::addColumn<int>("eye");
    QTest::addColumn<QPoint>("pointer"); // from the eye's centre
    QTest::addColumn<QPoint>("pupil");   // in the eyes' client pixels
    // Centres (6, 8) and (19, 8); the pupil's centre keeps within a = 3.5, b = 6 of them.
    QTest::addRow("level, far right") << 0 << QPoint(300, 0) << QPoint(9, 8);
    QTest::addRow("level, far left") << 0 << QPoint(-300, 0) << QPoint(2, 8);
    QTest::addRow("level, inside the range") << 0 << QPoint(2, 0) << QPoint(8, 8);
    QTest::addRow("straight above, far") << 0 << QPoint(0, -300) << QPoint(6, 2);
    QTest::addRow("straight below, inside") << 1 << QPoint(0, 5) << QPoint(19, 13);
    QTest::addRow("on the centre") << 1 << QPoint(0, 0) << QPoint(19, 8);
    QTest::addRow("inside the range") << 0 << QPoint(2, 3) << QPoint(8, 11);
    QTest::addRow("inside, right eye") << 1 << QPoint(-3, -1) << QPoint(16, 7);
    // 45 degrees on the range ellipse: r = 3.5 * 6 / sqrt((6 cos 45)^2 + (3.5 sin 45)^2)
    // = 4.275, so both offsets are 3.023.
    QTest::addRow("far diagonal") << 0 << QPoint(500, 500) << QPoint(9, 11);
    QTest::addRow("far diagonal, up left") << 1 << QPoint(-500, -500) << QPoint(15, 4);
    // Just outside the range sideways: on the edge, towards the pointer.
    QTest::addRow("just outside, diagonal") << 0 << QPoint(4, 1) << QPoint(9, 8);
}

void TestAugen::getPupilPos() {
    QFETCH(int, eye);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, pupil);
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.eyes->PupilWidth(), 2);
    QCOMPARE(f.eyes->PupilDist(), 2);
    QCOMPARE(f.eyes->RangeA(), 3.5);
    QCOMPARE(f.eyes->RangeB(), 6.0);
    f.pointer = f.screen(QPoint(f.eyes->GetEyeCenterX(eye), 8)) + pointer;
    f.eyes->TimerTick();
    QCOMPARE(f.eyes->CurMouse(), f.pointer);
    QCOMPARE(f.eyes->GetPupilPos(eye), f.screen(pupil));
    QCOMPARE(eye == 0 ? f.eyes->Pupil1() : f.eyes->Pupil2(), f.screen(pupil));
}

void TestAugen::pupilSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pupilWidth");
    QTest::addColumn<int>("pupilDist");
    QTest::addRow("bird's eyes 25 x 16") << QSize(25, 16) << 2 << 2;
    QTest::addRow("100 x 100") << QSize(100, 100) << 10 << 11;
    QTest::addRow("40 x 40") << QSize(40, 40) << 4 << 4;
    QTest::addRow("11 x 11") << QSize(11, 11) << 1 << 1;
    QTest::addRow("10 x 10") << QSize(10, 10) << 1 << 1;
    QTest::addRow("30 x 10") << QSize(30, 10) << 1 << 1;
    QTest::addRow("4 x 3") << QSize(4, 3) << 1 << 1;
}

void TestAugen::pupilSize() {
    QFETCH(QSize, size);
    QFETCH(int, pupilWidth);
    QFETCH(int, pupilDist);
    Fixture f;
    f.eyes->SetBounds(0, 0, size.width(), size.height());
    QCOMPARE(f.eyes->size(), size);
    QCOMPARE(f.eyes->PupilWidth(), pupilWidth);
    QCOMPARE(f.eyes->PupilDist(), pupilDist);
    // However small, the pupil lands somewhere near the eye: never at a wild position.
    QVERIFY(f.show());
    for (const QPoint d : {QPoint(300, 1), QPoint(-2, 300), QPoint(1, 1), QPoint(0, 0)}) {
        f.pointer = f.screen(QPoint(size.width() / 4, size.height() / 2)) + d;
        f.eyes->TimerTick();
        const QPoint p = f.eyes->mapFromGlobal(f.eyes->Pupil1());
        QVERIFY2(std::abs(p.x()) <= size.width() && std::abs(p.y()) <= size.height(),
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
    }
}

void TestAugen::heightNeverAboveWidth_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::addColumn<bool>("shownFirst");
    QTest::addRow("40 x 60") << QSize(40, 60) << QSize(40, 40) << false;
    QTest::addRow("40 x 60, shown") << QSize(40, 60) << QSize(40, 40) << true;
    QTest::addRow("60 x 40") << QSize(60, 40) << QSize(60, 40) << false;
    QTest::addRow("25 x 16") << QSize(25, 16) << QSize(25, 16) << true;
}

void TestAugen::heightNeverAboveWidth() {
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    QFETCH(bool, shownFirst);
    Fixture f;
    if (shownFirst)
        QVERIFY(f.show());
    f.eyes->SetBounds(3, 4, asked.width(), asked.height());
    QCOMPARE(f.eyes->geometry(), QRect(QPoint(3, 4), given));
    // A plain resize of the shown widget keeps the rule too.
    QVERIFY(f.show());
    f.eyes->resize(asked);
    QCOMPARE(f.eyes->size(), given);
    QCOMPARE(f.eyes->PupilWidth(), (given.width() + given.height()) / 20);
}

void TestAugen::tickRedrawsOnlyWhenThePointerMoved() {
    Fixture f;
    QVERIFY(f.show());
    f.eyes->setActive(false); // the test ticks by hand
    QTest::qWait(20);
    PaintCounter counter;
    f.eyes->installEventFilter(&counter);

    f.pointer = f.screen(QPoint(300, 8));
    f.eyes->TimerTick();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(f.eyes->OldMouse(), f.pointer);
    QVERIFY(f.pupilPixels() > 0);

    // A still pointer costs one query per tick and nothing else.
    const int queries = f.queries;
    for (int i = 0; i < 10; ++i)
        f.eyes->TimerTick();
    QCOMPARE(f.queries, queries + 10);
    QCOMPARE(counter.paints, 1);

    f.pointer += QPoint(0, 1);
    f.eyes->TimerTick();
    QCOMPARE(counter.paints, 2);
}

void TestAugen::repaintLeavesTheEyesWhite() {
    Fixture f;
    QVERIFY(f.show());
    f.eyes->setActive(false);
    f.pointer = f.screen(QPoint(-100, -100));
    f.eyes->TimerTick();
    const int drawn = f.pupilPixels();
    QVERIFY(drawn > 0);

    // A repaint from elsewhere (here the parent's): white eyes, and the next tick draws the
    // pupils again although the pointer has not moved.
    f.host.repaint();
    QCOMPARE(f.eyes->OldMouse(), QPoint(-1, -1));
    QCOMPARE(f.pupilPixels(), 0);
    QVERIFY(f.onScreen().pixelColor(6, 8) == Qt::white);
    f.eyes->TimerTick();
    QCOMPARE(f.pupilPixels(), drawn);

    // Switched off, the pupils stay until the next repaint, then the eyes stay white.
    f.eyes->setActive(false);
    f.eyes->setActive(true);
    f.eyes->setActive(false);
    QTest::qWait(20);
    QCOMPARE(f.pupilPixels(), 0);
    QCOMPARE(f.eyes->Pupil1(), QPoint(-1, -1));
}

void TestAugen::tickRestsWhileHiddenOrInactive() {
    Fixture f;
    QVERIFY(f.eyes->Active());
    QVERIFY(!f.eyes->isTicking()); // not shown yet
    QVERIFY(f.show());
    QVERIFY(f.eyes->isTicking());
    // It really samples the pointer, about every 100 ms.
    QTRY_VERIFY(f.queries >= 2);

    f.host.hide();
    QVERIFY(!f.eyes->isTicking());
    const int queries = f.queries;
    QTest::qWait(250);
    QCOMPARE(f.queries, queries);

    f.host.show();
    QVERIFY(f.eyes->isTicking());
    f.eyes->hide();
    QVERIFY(!f.eyes->isTicking());
    f.eyes->show();
    QVERIFY(f.eyes->isTicking());

    f.eyes->setActive(false);
    QVERIFY(!f.eyes->Active());
    QVERIFY(!f.eyes->isTicking());
    f.host.hide();
    f.host.show();
    QVERIFY(!f.eyes->isTicking());
    f.eyes->setActive(true);
    QVERIFY(f.eyes->isTicking());
}

// Two still seconds slow the sampling; a moved pointer, or a pointer event of one of the
// program's windows, brings back ten samples a second.
void TestAugen::stillPointerRestsTheSampling_data() {
    QTest::addColumn<QString>("wake");
    QTest::addRow("the pointer moved") << QStringLiteral("move");
    QTest::addRow("a mouse move over a window") << QStringLiteral("mouse event");
    QTest::addRow("the pointer entered a window") << QStringLiteral("enter event");
}

void TestAugen::stillPointerRestsTheSampling() {
    QFETCH(QString, wake);
    Fixture f;
    QVERIFY(f.show());
    f.pointer = f.screen(QPoint(300, 8));
    for (int i = 1; i < TAugen::kStillTicksBeforeRest + 1; ++i)
        f.eyes->TimerTick();
    QVERIFY(!f.eyes->isResting());
    f.eyes->TimerTick();
    QVERIFY(f.eyes->isResting());
    QVERIFY(f.eyes->isTicking());

    if (wake == u"move") {
        f.pointer += QPoint(5, 0);
        f.eyes->TimerTick();
    } else if (wake == u"mouse event") {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), f.host.mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.host, &move);
    } else {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), f.host.mapToGlobal(QPointF(3, 3)));
        QCoreApplication::sendEvent(&f.host, &enter);
    }
    QVERIFY(!f.eyes->isResting());
    QVERIFY(f.eyes->isTicking());
    // Still again: rests again after the same number of ticks.
    for (int i = 0; i < TAugen::kStillTicksBeforeRest; ++i)
        f.eyes->TimerTick();
    QVERIFY(f.eyes->isResting());
}

QTEST_MAIN(TestAugen)
#include "tst_augen.moc"
