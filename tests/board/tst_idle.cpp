// SPDX-License-Identifier: GPL-3.0-or-later
// What the game does while nobody plays: the animated cursor rests while nobody can see it,
// the hint under the mouse asks the display nothing while the pointer stands still, the
// insects' timer rests while they are switched off, and ticks that change nothing paint
// nothing.

#include "board/apphint.h"
#include "board/boardview.h"
#include "board/headerbar.h"
#include "board/mainwindow.h"
#include "board/multimediatimer.h"
#include "board/windowvisibility.h"
#include "windowfixture.h"

#include "media/augen.h"
#include "media/pemuvogel.h"
#include "media/rotateimage.h"
#include "services/animatedcursor.h"
#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QEnterEvent>
#include <QSettings>
#include <QtTest>

#include <optional>

#include <functional>

using namespace tavo;

namespace {

void pointerEnters(QWidget* window) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(window, &enter);
}

void pointerLeaves(QWidget* window) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
}

// Counts the paint events of every widget, by name.
struct PaintCounter : QObject {
    QStringList painted;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted << o->objectName();
        return false;
    }
};

} // namespace

class TestIdle : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cursorRestsWhileAway_data();
    void cursorRestsWhileAway();
    void hintAsksTheDisplayOnlyAfterAMove();
    void insectTimerRestsWhileSwitchedOff();
    void stillPointerAndClockPaintNothing();

private:
    TFrmTavo64& open();
    std::unique_ptr<TFrmTavo64> window;
    std::optional<test::ShownMessages> messages;
};

void TestIdle::init() {
    test::startWindowCase();
    messages.emplace();
}

void TestIdle::cleanup() {
    window.reset();
    const QStringList shown = messages->texts;
    messages.reset();
    QCOMPARE(shown, QStringList());
}

TFrmTavo64& TestIdle::open() {
    window = test::openWindow(1);
    return *window;
}

// ---- The animated cursor ------------------------------------------------------------------

using WindowStep = std::function<void(QWidget*)>;
Q_DECLARE_METATYPE(WindowStep)

void TestIdle::cursorRestsWhileAway_data() {
    QTest::addColumn<WindowStep>("away");
    QTest::addColumn<WindowStep>("back");
    // Back on the screen, the cursor still waits until the pointer comes.
    QTest::addColumn<bool>("waitsForPointer");
    const WindowStep enter = pointerEnters;
    const WindowStep leave = pointerLeaves;
    const WindowStep hide = [](QWidget* w) { w->hide(); };
    const WindowStep show = [](QWidget* w) { w->show(); };
    const WindowStep minimise = [](QWidget* w) { w->showMinimized(); };
    const WindowStep restore = [](QWidget* w) { w->showNormal(); };
    QTest::addRow("pointer leaves, enters") << leave << enter << false;
    QTest::addRow("hidden, shown") << hide << show << false;
    QTest::addRow("minimised, restored") << minimise << restore << false;
    QTest::addRow("pointer leaves and the window hides, shown") << WindowStep([](QWidget* w) {
        pointerLeaves(w);
        w->hide();
    }) << show << true;
}

void TestIdle::cursorRestsWhileAway() {
    QFETCH(WindowStep, away);
    QFETCH(WindowStep, back);
    QFETCH(bool, waitsForPointer);
    QWidget shell;
    shell.resize(200, 100);
    auto* visibility = new TWindowVisibility(&shell);
    TCursorAnimator cursor(LoadAnimatedCursor(QStringLiteral(":/cursors/normal"), QPoint(3, 2)));
    QVERIFY(cursor.cursor().frames.size() > 1);
    cursor.setOverride(true);
    visibility->pauseWhileAway(&cursor);
    // Not shown yet, and the pointer is not on it.
    QVERIFY(cursor.isPaused() && !cursor.isTicking());

    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QVERIFY(cursor.isPaused());
    pointerEnters(&shell);
    QVERIFY(!cursor.isPaused() && cursor.isTicking());

    away(&shell);
    QTRY_VERIFY(cursor.isPaused());
    QVERIFY(!cursor.isTicking());
    // Paused, the cursor stays shown with its frame.
    const int frame = cursor.frameIndex();
    QVERIFY(cursor.isOverride());
    QTest::qWait(3 * cursor.cursor().intervalMs);
    QCOMPARE(cursor.frameIndex(), frame);

    back(&shell);
    if (waitsForPointer) {
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(cursor.isPaused());
        pointerEnters(&shell);
    }
    QTRY_VERIFY(!cursor.isPaused());
    QVERIFY(cursor.isTicking());
    QTRY_VERIFY(cursor.frameIndex() != frame);
    cursor.setOverride(false);
}

// ---- The hint under the mouse -------------------------------------------------------------

void TestIdle::hintAsksTheDisplayOnlyAfterAMove() {
    QWidget shell;
    shell.setObjectName(QStringLiteral("shell"));
    shell.setProperty("Hint", QStringLiteral("Tafel"));
    shell.resize(200, 100);
    QWidget card(&shell);
    card.setGeometry(10, 10, 50, 50);
    card.setProperty("Hint", QStringLiteral("Karte"));
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));

    TAppHint hint;
    hint.setWindow(&shell);
    QPoint pointer = shell.mapToGlobal(QPoint(20, 20));
    int pointerAsked = 0;
    int windowAsked = 0;
    hint.setCursorSource([&] {
        ++pointerAsked;
        return pointer;
    });
    hint.setWindowFinder([&](QPoint at) -> QWidget* {
        ++windowAsked;
        return shell.geometry().contains(at) ? &shell : nullptr;
    });
    const auto moved = [&](QPoint local) {
        pointer = shell.mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), shell.mapToGlobal(QPointF(local)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shell, &move);
    };

    hint.updateFromMouse();
    QCOMPARE(hint.text(), QStringLiteral("Karte"));
    QCOMPARE(pointerAsked, 1);
    QCOMPARE(windowAsked, 1);

    // Idle over and over with nothing happening: nothing asked.
    for (int i = 0; i < 5; ++i)
        hint.updateFromMouse();
    QCOMPARE(pointerAsked, 1);
    QCOMPARE(windowAsked, 1);

    // A control that goes away under the still pointer counts at once, without asking.
    card.hide();
    hint.updateFromMouse();
    QCOMPARE(hint.text(), QStringLiteral("Tafel"));
    card.show();
    hint.updateFromMouse();
    QCOMPARE(hint.text(), QStringLiteral("Karte"));
    QCOMPARE(windowAsked, 1);

    // A move event: the pointer is asked; where it is now, the window too.
    moved(QPoint(150, 50));
    hint.updateFromMouse();
    QCOMPARE(hint.text(), QStringLiteral("Tafel"));
    QCOMPARE(pointerAsked, 2);
    QCOMPARE(windowAsked, 2);

    // A move event that ends where the pointer was: the window is not asked again.
    moved(QPoint(150, 50));
    hint.updateFromMouse();
    QCOMPARE(pointerAsked, 3);
    QCOMPARE(windowAsked, 2);

    // Out of the window: no hint; a window shown under the still pointer is looked for.
    pointerLeaves(&shell);
    pointer = shell.mapToGlobal(QPoint(-50, -50));
    hint.updateFromMouse();
    QCOMPARE(hint.text(), QString());
    QCOMPARE(windowAsked, 3);
    QWidget popup;
    popup.setGeometry(QRect(pointer, QSize(20, 20)));
    popup.show();
    hint.updateFromMouse();
    QCOMPARE(windowAsked, 4);
    QCOMPARE(hint.text(), QString());
}

// ---- The insects' timer -------------------------------------------------------------------

void TestIdle::insectTimerRestsWhileSwitchedOff() {
    WriteRegString(AppRegKey(), QLatin1String(settingname::Insects), QStringLiteral("0"));
    WriteRegString(AppRegKey(), QLatin1String(settingname::Sound), QStringLiteral("0"));
    open();
    auto* timer = window->findChild<TCKMultimediaTimer*>(QStringLiteral("t_ani"));
    TRotateImage* insect = window->board()->insect();
    QVERIFY(!timer->Enabled());

    window->btn_insektClick();
    QVERIFY(timer->Enabled());
    window->t_aniTimer();
    QVERIFY(insect->isVisible());

    // Switched off with an insect out: one more tick takes it away, then the timer rests.
    window->btn_insektClick();
    QVERIFY(timer->Enabled());
    window->t_aniTimer();
    QVERIFY(!insect->isVisible());
    QVERIFY(!timer->Enabled());

    // A caught insect with the switch on: the next tick starts another one.
    window->btn_insektClick();
    window->t_aniTimer();
    window->i_aniClick();
    QVERIFY(timer->Enabled());
    window->t_aniTimer();
    QVERIFY(insect->isVisible());
}

// ---- Paints -------------------------------------------------------------------------------

// The bird's eyes sample the pointer ten times a second and the clock ticks every second;
// with the pointer still and the play time standing, neither paints anything.
void TestIdle::stillPointerAndClockPaintNothing() {
    WriteRegString(AppRegKey(), QLatin1String(settingname::Insects), QStringLiteral("0"));
    open();
    TAugen* eyes = window->header()->bird()->eyes();
    QVERIFY(eyes->isVisible());
    eyes->setCursorSource([eyes] { return eyes->mapToGlobal(QPoint(-40, 30)); });
    window->engine().setClock([] { return qint64(1000); });
    auto* clock = window->findChild<TCKMultimediaTimer*>(QStringLiteral("t_kopf"));
    quint32 now = 0;
    clock->setClock([&now] { return now; });
    const auto tick = [&] {
        now += 1000;
        clock->handleTick();
        eyes->TimerTick();
    };
    // The pupils drawn once, the time shown once at the standing clock.
    tick();
    QTest::qWait(50);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 3; ++i) {
        tick();
        QTest::qWait(20);
    }
    qApp->removeEventFilter(&counter);
    clock->setClock({});
    QCOMPARE(counter.painted, QStringList());
    // The counter sees paints: the pointer moving draws the pupils again.
    qApp->installEventFilter(&counter);
    eyes->setCursorSource([eyes] { return eyes->mapToGlobal(QPoint(60, 30)); });
    eyes->TimerTick();
    qApp->removeEventFilter(&counter);
    QVERIFY(!counter.painted.isEmpty());
}

QTEST_MAIN(TestIdle)
#include "tst_idle.moc"
