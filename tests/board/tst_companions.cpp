// SPDX-License-Identifier: GPL-3.0-or-later
// The bird and the insect on the real main window.
#include "../media/shownballoon.h"
#include "board/apphint.h"
#include "board/boardview.h"
#include "board/headerbar.h"
#include "board/mainwindow.h"
#include "windowfixture.h"

#include "media/balloon.h"
#include "media/insect.h"
#include "media/pemuvogel.h"
#include "media/rotateimage.h"
#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>

#include <optional>

using namespace tavo;
using tavo::test::shownBalloon;

namespace {

// The hint under the mouse is taken when the event loop goes idle (about to sleep), which
// QTest::qWait never lets it do: wait in the program's own sleeping Delay instead.
template <typename Condition> bool idleUntil(Condition done, int timeoutMs) {
    // The clock starts at the call and done is tested before every sleep, so a condition that is
    // already true returns at once with no Delay. With timeoutMs 1000 the loop gives up after
    // about a hundred 10 ms rounds.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Delay(10);
    }
    return true;
}

} // namespace

// Every slot opens its own main window through open(). init and cleanup build and tear down the
// recorder and the balloons around it, so nothing shown carries over from one case to the next.
class TestCompanions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hoveringShowsTheHintBesideTheBird();
    void birdSwitchedOffSaysNothing();
    void storedHintsOffKeepsTheBirdAway();
    void blankHintOnlyFlutters();
    void noBalloonDuringAReshuffle();
    void catchingAddsFivePoints();
    void insectsSwitch_data();
    void insectsSwitch();

private:
    TFrmTavo64& open();
    TPemuVogel* bird() const { return window->header()->bird(); }

    // Owned here and destroyed first in cleanup. bird() reaches through it, so bird() may only be
    // called after open().
    std::unique_ptr<TFrmTavo64> window;
    std::optional<test::ShownMessages> messages;
};

void TestCompanions::init() {
    test::startWindowCase();
    messages.emplace();
}

void TestCompanions::cleanup() {
    window.reset();
    messages.reset();
    // Balloons still open once the window is gone are closed, and the one-millisecond wait lets
    // the event loop handle what that posts before the next case starts.
    TBalloonControl::CloseBalloons();
    QTest::qWait(1);
}

TFrmTavo64& TestCompanions::open() {
    window = test::openWindow(1);
    return *window;
}

void TestCompanions::hoveringShowsTheHintBesideTheBird() {
    open();
    QWidget* sound = window->findChild<QWidget*>(QStringLiteral("btn_sound"));
    QVERIFY(sound);
    const QString hint = TAppHint::hintOf(sound);
    QVERIFY(!hint.isEmpty());
    QTest::mouseMove(sound, QPoint(12, 12));
    QVERIFY(idleUntil([] { return shownBalloon() != nullptr; }, 1000));
    const TBalloon* balloon = shownBalloon();
    QCOMPARE(window->appHint().text(), hint);
    // The balloon shows the hint with CRLF line ends turned into LF, so a hint "A\r\nB" is
    // expected as "A\nB". appHint keeps the text unchanged.
    QCOMPARE(balloon->shownText(),
             QString(hint).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Above and to the right of the bird, its pointer's tip 10 left of the bird's right edge.
    const QPoint tip = bird()->mapToGlobal(QPoint(TPemuVogel::kWidth - 10, 10));
    // The tip lies 10 pixels left of the bird's right edge and 10 down. The balloon starts at or
    // left of it, reaches past the bird's right edge and ends above it.
    QVERIFY(balloon->geometry().left() <= tip.x());
    QVERIFY(balloon->geometry().right() > bird()->mapToGlobal(QPoint(TPemuVogel::kWidth, 0)).x());
    QVERIFY(balloon->geometry().bottom() <= tip.y());
    // Sliding in from the left in 60 ms, staying 1.5 s; then gone, and not shown again
    // while the pointer rests on the button.
    const TBalloonControl* said = bird()->balloonControl();
    QCOMPARE(said->AnimationType(), baSlideLeftToRight);
    QCOMPARE(said->AnimationSpeed(), 60u);
    QCOMPARE(said->Duration(), 1500);
    // Three seconds cover the 1.5 s stay plus the slide. The extra 300 ms then prove the hint is
    // not raised again while the pointer stays still.
    QVERIFY(idleUntil([] { return shownBalloon() == nullptr; }, 3000));
    Delay(300);
    QVERIFY(!shownBalloon());
}

void TestCompanions::birdSwitchedOffSaysNothing() {
    open();
    // No wait is needed here: the balloon is already up when applicationHintChanged returns.
    window->applicationHintChanged(QStringLiteral("Etwas"));
    QVERIFY(shownBalloon());
    window->btn_hintClick();
    QVERIFY(!bird()->isVisible());
    QVERIFY(!shownBalloon());
    QCOMPARE(window->appHint().text(), QString());
    QVERIFY(!window->hintHandlerAttached());
    QCOMPARE(window->header()->title()->x(), 24);
    QCOMPARE(ReadRegString(AppRegKey(), QLatin1String(settingname::Hints)), QStringLiteral("0"));
    window->applicationHintChanged(QStringLiteral("Noch etwas"));
    QVERIFY(!shownBalloon());
    // And on again.
    window->btn_hintClick();
    QVERIFY(bird()->isVisible());
    QVERIFY(window->hintHandlerAttached());
    QCOMPARE(window->header()->title()->x(), 113);
    window->applicationHintChanged(QStringLiteral("Wieder da"));
    QVERIFY(shownBalloon());
}

void TestCompanions::storedHintsOffKeepsTheBirdAway() {
    // Written before open() so the window starts with the bird already off. A new game must not
    // attach the hint handler again.
    WriteRegString(AppRegKey(), QLatin1String(settingname::Hints), QStringLiteral("0"));
    open();
    QVERIFY(!bird()->isVisible());
    QVERIFY(!window->hintHandlerAttached());
    window->engine().newGame();
    QVERIFY(!window->hintHandlerAttached());
    window->applicationHintChanged(QStringLiteral("Niemand hört zu"));
    QVERIFY(!shownBalloon());
}

void TestCompanions::blankHintOnlyFlutters() {
    open();
    const int before = bird()->flutterCount();
    // This text is only whitespace and a line break, so the bird flutters once but shows no
    // balloon.
    bird()->SayHint(QStringLiteral("   \r\n  "));
    QCOMPARE(bird()->flutterCount(), before + 1);
    QVERIFY(!shownBalloon());
    // DisplayHint does not pass such a text on at all.
    window->applicationHintChanged(QStringLiteral(" \r\n "));
    QCOMPARE(bird()->flutterCount(), before + 1);
}

void TestCompanions::noBalloonDuringAReshuffle() {
    open();
    bool balloonSeen = false;
    QTimer probe;
    // The probe only gets to run if bild_goClick lets the event loop spin while it works. Any
    // balloon seen at such a moment fails the case.
    connect(&probe, &QTimer::timeout, this, [&] { balloonSeen |= shownBalloon() != nullptr; });
    probe.start(5);
    QVERIFY(window->engine().bild_goClick());
    probe.stop();
    QVERIFY(!balloonSeen);
    QVERIFY(bird()->ShowHint());
}

void TestCompanions::catchingAddsFivePoints() {
    WriteRegString(AppRegKey(), QLatin1String(settingname::Sound), QStringLiteral("0"));
    open();
    TRotateImage* insect = window->board()->insect();
    QTRY_VERIFY(insect->isVisible());
    const int points = window->engine().points();
    QTest::mouseClick(insect, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(window->engine().points(), points + 5);
    QVERIFY(!insect->isVisible());
    // Catching clears Tag and hides the insect, and a new one must show up within a second.
    QCOMPARE(insect->Tag, 0);
    QTRY_VERIFY_WITH_TIMEOUT(insect->isVisible(), 1000);
}

void TestCompanions::insectsSwitch_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("crawlsAtStart");
    QTest::addColumn<QString>("afterClick");
    // The columns are the stored switch, whether an insect shows after the first tick, and what a
    // click stores. "2" behaves like "0".
    QTest::addRow("on") << "1" << true << "0";
    QTest::addRow("off") << "0" << false << "1";
    QTest::addRow("2 reads as off") << "2" << false << "1";
}

void TestCompanions::insectsSwitch() {
    QFETCH(QString, stored);
    QFETCH(bool, crawlsAtStart);
    WriteRegString(AppRegKey(), QLatin1String(settingname::Insects), stored);
    open();
    TRotateImage* insect = window->board()->insect();
    // The timer's handler is called directly, so the insect's state does not depend on when the
    // real timer fires.
    window->t_aniTimer();
    QCOMPARE(insect->isVisible(), crawlsAtStart);
    window->btn_insektClick();
    QTEST(ReadRegString(AppRegKey(), QLatin1String(settingname::Insects)), "afterClick");
    // The next tick hides the insect or lets one start.
    window->t_aniTimer();
    QCOMPARE(insect->isVisible(), !crawlsAtStart);
}

QTEST_MAIN(TestCompanions)
#include "tst_companions.moc"
