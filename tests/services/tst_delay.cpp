// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting with events flowing, and dropping typed-ahead keys.

#include "services/services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

class KeyCounter : public QWidget {
public:
    int presses = 0;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        keys << event->key();
    }
};

} // namespace

class TestDelay : public QObject {
    Q_OBJECT

private slots:
    void zeroOrLessDispatchesNothing_data();
    void zeroOrLessDispatchesNothing();
    void dispatchesTimersWhileWaiting();
    void nestedDelaysUnwindInOrder();

    void flushRemovesPostedKeys();
    void flushDropsKeysWaitingNowButNotLaterOnes();
    void flushLeavesOtherEventsAlone();

    // Must stay last: afterwards every nested event loop of this process returns at once.
    void returnsAtOnceWhenQuitting();
};

void TestDelay::zeroOrLessDispatchesNothing_data() {
    QTest::addColumn<int>("milliseconds");
    QTest::addRow("0") << 0;
    QTest::addRow("-5") << -5;
}

void TestDelay::zeroOrLessDispatchesNothing() {
    QFETCH(int, milliseconds);
    bool posted = false;
    bool timed = false;
    QMetaObject::invokeMethod(
        qApp, [&] { posted = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, [&] { timed = true; });
    tavo::Delay(milliseconds);
    QVERIFY(!posted);
    QVERIFY(!timed);
    // Left waiting for the event loop, not dropped.
    QTRY_VERIFY(posted && timed);
}

void TestDelay::dispatchesTimersWhileWaiting() {
    // A shorter timer started before the wait fires inside it; a longer one does not.
    bool shortFired = false;
    bool longFired = false;
    QTimer::singleShot(5, Qt::PreciseTimer, [&] { shortFired = true; });
    QTimer longTimer;
    longTimer.setSingleShot(true);
    connect(&longTimer, &QTimer::timeout, [&] { longFired = true; });
    longTimer.start(60'000);
    tavo::Delay(40);
    QVERIFY(shortFired);
    QVERIFY(!longFired);
}

void TestDelay::nestedDelaysUnwindInOrder() {
    // A handler that waits itself while an outer wait is running (a timer tick during an
    // animation) finishes before the outer wait returns.
    QStringList order;
    QTimer::singleShot(1, Qt::PreciseTimer, [&] {
        order << QStringLiteral("inner start");
        tavo::Delay(5);
        order << QStringLiteral("inner end");
    });
    tavo::Delay(30);
    order << QStringLiteral("outer end");
    QCOMPARE(order, (QStringList{"inner start", "inner end", "outer end"}));
}

void TestDelay::flushRemovesPostedKeys() {
    KeyCounter widget;
    QCoreApplication::postEvent(&widget,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    QCoreApplication::postEvent(&widget,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier));
    tavo::FlushKeyboardInput();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(widget.presses, 0);
}

void TestDelay::flushDropsKeysWaitingNowButNotLaterOnes() {
    KeyCounter widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    tavo::FlushKeyboardInput();
    // Delivered before the event loop came round: typed while the command ran.
    QTest::keyClick(&widget, Qt::Key_N);
    QCOMPARE(widget.presses, 0);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QTest::keyClick(&widget, Qt::Key_M);
    QCOMPARE(widget.keys, QList<int>{Qt::Key_M});

    // A second flush while the first is still draining keeps dropping until its own end.
    tavo::FlushKeyboardInput();
    QCoreApplication::processEvents();
    tavo::FlushKeyboardInput();
    QTest::keyClick(&widget, Qt::Key_A);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QTest::keyClick(&widget, Qt::Key_B);
    QCOMPARE(widget.keys, (QList<int>{Qt::Key_M, Qt::Key_B}));
}

void TestDelay::flushLeavesOtherEventsAlone() {
    KeyCounter widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedRan = true; }, Qt::QueuedConnection);
    tavo::FlushKeyboardInput();
    QTest::mouseClick(&widget, Qt::LeftButton); // no crash, no swallowing of the click path
    QCoreApplication::processEvents();
    QVERIFY(queuedRan);
}

void TestDelay::returnsAtOnceWhenQuitting() {
    bool ranInside = false;
    // The quit request arrives while a long wait runs: the wait ends with it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    tavo::Delay(600'000);
    // Once quitting, a further wait returns at once and dispatches nothing.
    QMetaObject::invokeMethod(
        qApp, [&] { ranInside = true; }, Qt::QueuedConnection);
    tavo::Delay(600'000);
    tavo::Delay(0);
    QVERIFY(!ranInside);
}

QTEST_MAIN(TestDelay)
#include "tst_delay.moc"
