// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/multimediatimer.h"

#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QtTest>

using tavo::TCKMultimediaTimer;

namespace {

// A timer on a clock the test sets by hand, with a handler that records the
// clock at each call and can take time itself (it moves the clock on).
struct Rig {
    quint32 now = 0;
    quint32 handlerTakes = 0;
    QList<quint32> fired;
    TCKMultimediaTimer timer;

    explicit Rig(quint32 interval) {
        timer.setEnabled(false);
        QCoreApplication::processEvents(); // the tick queued by that stop
        timer.setInterval(interval);
        timer.setClock([this] { return now; });
        QObject::connect(&timer, &TCKMultimediaTimer::OnTimer, &timer, [this] {
            fired.append(now);
            now += handlerTakes;
        });
    }
};

} // namespace

class TestMultimediaTimer : public QObject {
    Q_OBJECT

private slots:
    void tickAlgorithm_data();
    void tickAlgorithm();
    void firesByItselfOneIntervalAfterEnabling();
    void enablingAgainRestartsAndNeverAddsTicks();
    void ticksInsideNestedLoops();
    void handlerWaitingInNestedLoopIsNotReentered();
    void withoutHandlerNothingIsCounted();
};

// Each step of `script` runs at a clock value:
//   E@t enable, D@t disable, I<ms>@t set the interval,
//   S@t pause, R@t resume, P@t process the queued events, C@t make it a coarse timer,
//   t a tick of the timer;
// a step ending in "!" must call the handler once, any other step not at all.
void TestMultimediaTimer::tickAlgorithm_data() {
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<quint32>("handlerTakes");
    QTest::addColumn<QString>("script");

    QTest::addRow("first call one interval after enabling")
        << 1000u << 0u << QStringLiteral("E@0 1 999 1000! 1001 1999 2000!");
    QTest::addRow("enabling a running timer restarts its interval")
        << 1000u << 0u << QStringLiteral("E@0 E@600 1000 1599 1600!");
    QTest::addRow("disable and enable restart the interval")
        << 1000u << 0u << QStringLiteral("E@0 D@500 P@500 E@700 1000 1699 1700!");
    QTest::addRow("missed periods are not made up")
        << 1000u << 0u << QStringLiteral("E@0 5000! 5001 5999 6000!");
    QTest::addRow("a slow handler stretches the period")
        << 1000u << 1500u << QStringLiteral("E@0 1000! 2500 3499 3500!");
    QTest::addRow("the counter wraps")
        << 1000u << 0u << QStringLiteral("E@4294967000 4294967295 0 703 704!");
    QTest::addRow("a new interval applies at the next tick, from the same start")
        << 1000u << 0u << QStringLiteral("E@0 I500@200 499 500! 999 1000!");
    QTest::addRow("a longer interval postpones a due call")
        << 500u << 0u << QStringLiteral("E@0 I800@100 500 799 800!");
    QTest::addRow("the tick queued at the stop fires when due")
        << 1000u << 0u << QStringLiteral("E@0 D@1000 P@1000! P@5000");
    QTest::addRow("the tick queued at the stop fires if due once handled")
        << 1000u << 0u << QStringLiteral("E@0 D@400 P@1200! P@5000");
    QTest::addRow("the tick queued at the stop does nothing when not due")
        << 1000u << 0u << QStringLiteral("E@0 D@400 P@500 P@5000");
    QTest::addRow("a paused timer calls nothing; resuming restarts the interval")
        << 1000u << 0u << QStringLiteral("E@0 S@500 1000 5000 R@5000 5999 6000!");
    QTest::addRow("enabled while paused, it starts when resumed")
        << 1000u << 0u << QStringLiteral("S@0 E@100 1100 P@1100 R@3000 3999 4000!");
    QTest::addRow("stopped while paused, the tick queued at the stop does nothing")
        << 1000u << 0u << QStringLiteral("E@0 S@100 D@1500 P@1500 R@1600 P@5000");
    QTest::addRow("a coarse timer takes a tick up to 5 %% early")
        << 1000u << 0u << QStringLiteral("C@0 E@0 949 950! 1899 1900!");
    QTest::addRow("a precise timer never fires early")
        << 1000u << 0u << QStringLiteral("E@0 950 999 1000!");
}

void TestMultimediaTimer::tickAlgorithm() {
    QFETCH(quint32, interval);
    QFETCH(quint32, handlerTakes);
    QFETCH(QString, script);

    Rig rig(interval);
    rig.handlerTakes = handlerTakes;
    const QStringList steps = script.split(QLatin1Char(' '));
    for (QString step : steps) {
        const bool mustFire = step.endsWith(QLatin1Char('!'));
        if (mustFire)
            step.chop(1);
        const qsizetype at = step.indexOf(QLatin1Char('@'));
        rig.now = step.mid(at + 1).toUInt();
        const qsizetype before = rig.fired.size();
        const QChar op = at < 0 ? QLatin1Char('T') : step.at(0);
        if (op == QLatin1Char('E'))
            rig.timer.setEnabled(true);
        else if (op == QLatin1Char('D'))
            rig.timer.setEnabled(false);
        else if (op == QLatin1Char('I'))
            rig.timer.setInterval(step.mid(1, at - 1).toUInt());
        else if (op == QLatin1Char('S'))
            rig.timer.setPaused(true);
        else if (op == QLatin1Char('R'))
            rig.timer.setPaused(false);
        else if (op == QLatin1Char('P'))
            QCoreApplication::processEvents();
        else if (op == QLatin1Char('C'))
            rig.timer.setTimerType(Qt::CoarseTimer);
        else
            rig.timer.handleTick();
        QVERIFY2(rig.fired.size() - before == (mustFire ? 1 : 0), qPrintable(step));
    }
}

// Nothing but the timer's own scheduling delivers the ticks here: the clock
// stands still until the test moves it, so a call before the interval has
// passed would show up while the loop runs.
void TestMultimediaTimer::firesByItselfOneIntervalAfterEnabling() {
    Rig rig(20);
    rig.now = 1000;
    rig.timer.setEnabled(true);
    QTest::qWait(60);
    QVERIFY(rig.fired.isEmpty());
    rig.now = 1019;
    QTest::qWait(60);
    QVERIFY(rig.fired.isEmpty());
    rig.now = 1020;
    QTRY_COMPARE(rig.fired, QList<quint32>{1020});
    QTest::qWait(60);
    QCOMPARE(rig.fired.size(), 1);
    rig.now = 1040;
    QTRY_COMPARE(rig.fired, (QList<quint32>{1020, 1040}));
}

void TestMultimediaTimer::enablingAgainRestartsAndNeverAddsTicks() {
    Rig rig(20);
    rig.timer.setEnabled(true);
    rig.now = 10;
    rig.timer.setEnabled(true);
    rig.now = 15;
    rig.timer.setEnabled(true);
    rig.now = 34;
    QTest::qWait(60);
    QVERIFY(rig.fired.isEmpty());
    rig.now = 35;
    QTRY_COMPARE(rig.fired.size(), 1);
    QTest::qWait(60);
    QCOMPARE(rig.fired.size(), 1);
    rig.now = 55;
    QTRY_COMPARE(rig.fired, (QList<quint32>{35, 55}));
}

// The clock keeps counting and the insects keep crawling while a command
// waits or a message box is open.
void TestMultimediaTimer::ticksInsideNestedLoops() {
    Rig rig(20);
    rig.timer.setEnabled(true);
    QDialog dialog;
    int levelAtCall = 0;
    QWidget* modalAtCall = nullptr;
    connect(&rig.timer, &TCKMultimediaTimer::OnTimer, &dialog, [&] {
        levelAtCall = QThread::currentThread()->loopLevel();
        modalAtCall = QApplication::activeModalWidget();
        dialog.accept();
    });

    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        rig.now = 20;
        dialog.exec(); // returns once the handler has closed it
        outer.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    connect(&guard, &QTimer::timeout, &outer, &QEventLoop::quit);
    guard.start(10000);
    outer.exec();

    QCOMPARE(rig.fired, QList<quint32>{20});
    QCOMPARE(levelAtCall, 2);
    QCOMPARE(modalAtCall, &dialog);
}

void TestMultimediaTimer::handlerWaitingInNestedLoopIsNotReentered() {
    Rig rig(20);
    int depth = 0;
    int deepest = 0;
    connect(&rig.timer, &TCKMultimediaTimer::OnTimer, &rig.timer, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == 1) {
            // Like a handler that waits with events flowing, past its interval.
            rig.now += 100;
            QTest::qWait(80);
        }
        --depth;
    });
    rig.timer.setEnabled(true);
    rig.now = 20;
    QTRY_COMPARE(rig.fired.size(), 1);
    QCOMPARE(deepest, 1);
    // The next call is one interval after the handler returned at 120.
    rig.now = 139;
    QTest::qWait(60);
    QCOMPARE(rig.fired.size(), 1);
    rig.now = 140;
    QTRY_COMPARE(rig.fired, (QList<quint32>{20, 140}));
    QCOMPARE(deepest, 1);
}

void TestMultimediaTimer::withoutHandlerNothingIsCounted() {
    quint32 now = 0;
    TCKMultimediaTimer timer;
    timer.setInterval(20);
    timer.setClock([&] { return now; });
    now = 5;
    timer.handleTick();
    QCOMPARE(timer.Counter(), 0);
    now = 50;
    timer.handleTick();
    QCOMPARE(timer.Counter(), 0);

    // A handler connected later is called as soon as the interval, counted
    // from the start, has passed.
    QList<quint32> fired;
    connect(&timer, &TCKMultimediaTimer::OnTimer, &timer, [&] { fired.append(now); });
    QTRY_COMPARE(fired, QList<quint32>{50});
}

QTEST_MAIN(TestMultimediaTimer)
#include "tst_multimediatimer.moc"
