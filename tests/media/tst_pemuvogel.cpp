// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/pemuvogel.h"
#include "shownballoon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QtTest>

using namespace tavo;
using tavo::test::shownBalloon;

namespace {

// Takes what would be opened on the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every URL passed to open is appended in call order. The test compares the count of entries
    // with the expected number of openings.
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler names this slot as "open" and calls it by that name, so the
    // name and its single const QUrl& parameter must stay as they are.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Each test slot runs between init and cleanup. Every case therefore starts with a fresh, exposed
// host window that has a bird child at (24,14), greetings at zero and no balloon left from an
// earlier case.
class TestPemuVogel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parts();
    void sayHint_data();
    void sayHint();
    void balloonBesideTheBird();
    void balloonGoesAfterItsTime();
    void nothingBeforeItHasAWindowOrWhileSilenced();
    void pictureRestsBetweenFlutters();
    void hidingTheBirdHidesItsBalloon();
    void freedDuringItsFlutter();
    void clickOpensOnlyAWebAddress_data();
    void clickOpensOnlyAWebAddress();
    void startupWindow();

private:
    // The host owns the window. The bird is its child, so resetting host destroys the bird as
    // well, and bird is never deleted on its own.
    std::unique_ptr<QWidget> host;
    // This pointer does not own the bird. It is left dangling after host.reset() until the next
    // init assigns a new bird.
    TPemuVogel* bird = nullptr;
    // Counts each call of the greeting player that init installs. The sayHint rows compare it with
    // their "greeting" column.
    int greetings = 0;
};

// The host is shown and must be exposed before any test runs. A bird whose window was never shown
// does nothing when asked to speak.
void TestPemuVogel::init() {
    host = std::make_unique<QWidget>();
    host->resize(300, 200);
    host->move(200, 300);
    bird = new TPemuVogel(host.get());
    bird->move(24, 14);
    greetings = 0;
    // The lambda replaces greeting playback with a counter, so tests can see whether a greeting
    // happened without any sound device.
    bird->setGreetingPlayer([this] { ++greetings; });
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
}

// The host and bird are destroyed first, and then any balloons still open are closed. The
// one-millisecond wait lets pending events be processed before the next init.
void TestPemuVogel::cleanup() {
    host.reset();
    TBalloonControl::CloseBalloons();
    QTest::qWait(1);
}

// setGeometry asks for 100×100 at (5,6). The bird keeps the position but fixes its size at 57×80.
// The eyes widget lets mouse events through, so clicks reach the bird.
void TestPemuVogel::parts() {
    bird->setGeometry(5, 6, 100, 100);
    QCOMPARE(bird->geometry(), QRect(5, 6, 57, 80));
    QCOMPARE(bird->eyes()->geometry(), QRect(17, 2, 25, 16));
    QCOMPARE(bird->eyes()->PupilColor(), QColor(41, 113, 171));
    QVERIFY(bird->eyes()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(bird->balloonControl()->f_balloonBackColor, QColor(58, 110, 165));
    QCOMPARE(bird->balloonControl()->f_balloonTextColor, QColor(Qt::white));
    QCOMPARE(bird->balloonControl()->f_balloonBorderColor, QColor(Qt::white));
    QVERIFY(!bird->autoFillBackground());
}

// The rows expect a greeting only when sound is on and the text contains "hallo" in any letter
// case. Text that trims to nothing still flutters but shows no balloon.
void TestPemuVogel::sayHint_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("balloon");
    QTest::addColumn<int>("greeting");
    QTest::addRow("a hint") << "Sound ist an." << true << true << 0;
    QTest::addRow("hallo greets") << "Na HALLO du" << true << true << 1;
    QTest::addRow("hallo without sound") << "Hallo" << false << true << 0;
    QTest::addRow("blanks and breaks: flutter only") << "  \r\n \t\r\n " << true << false << 0;
    QTest::addRow("empty") << "" << true << false << 0;
}

// Every row expects exactly one flutter, whatever the text. A shown balloon carries the trimmed
// text, so "  Hier " would be shown as "Hier".
void TestPemuVogel::sayHint() {
    QFETCH(QString, text);
    QFETCH(bool, sound);
    QFETCH(bool, balloon);
    bird->setSound(sound);
    bird->SayHint(text);
    QCOMPARE(bird->flutterCount(), 1);
    // QTEST reads the "greeting" column itself, which is why there is no QFETCH for it.
    QTEST(greetings, "greeting");
    TBalloon* shown = shownBalloon();
    QCOMPARE(shown != nullptr, balloon);
    if (shown)
        QCOMPARE(shown->shownText(), text.trimmed());
}

void TestPemuVogel::balloonBesideTheBird() {
    bird->SayHint(QStringLiteral("Hier"));
    TBalloon* shown = shownBalloon();
    QVERIFY(shown);
    QCOMPARE(bird->balloonControl()->Position(), blnArrowTopRight);
    QCOMPARE(bird->balloonControl()->AnimationType(), baSlideLeftToRight);
    QCOMPARE(bird->balloonControl()->AnimationSpeed(), 60u);
    QCOMPARE(bird->balloonControl()->Duration(), 1500);
    // The pointer's tip: 10 left of the bird's right edge, 10 below its top.
    const QPoint tip = bird->mapToGlobal(QPoint(57 - 10, 10));
    QCOMPARE(QPoint(bird->balloonControl()->PixelCoordinateX(),
                    bird->balloonControl()->PixelCoordinateY()),
             tip);
    // The balloon must lie wholly above the pointer tip and start at or left of it.
    QVERIFY(shown->geometry().bottom() <= tip.y());
    QVERIFY(shown->geometry().left() <= tip.x());
    // One pixel further right and down when asked.
    bird->SayHint(QStringLiteral("Hier"), true);
    // With the second argument true, the tip moves one pixel right.
    QCOMPARE(bird->balloonControl()->PixelCoordinateX(), tip.x() + 1);
}

// The balloon's duration is 1500 ms. The test polls up to 4000 ms for it to vanish and then
// requires at least 1500 ms to have passed, so it must neither stay nor close early.
void TestPemuVogel::balloonGoesAfterItsTime() {
    QElapsedTimer clock;
    clock.start();
    bird->SayHint(QStringLiteral("Eine Weile"));
    QVERIFY(shownBalloon());
    QTRY_VERIFY_WITH_TIMEOUT(!shownBalloon(), 4000);
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
}

// Even "Hallo" gets no flutter and no greeting from a bird whose parent was never shown. After
// setShowHint(false), a shown bird also stays still, silent and without a balloon.
void TestPemuVogel::nothingBeforeItHasAWindowOrWhileSilenced() {
    QWidget unshown;
    auto* early = new TPemuVogel(&unshown);
    int greeted = 0;
    early->setGreetingPlayer([&] { ++greeted; });
    early->SayHint(QStringLiteral("Hallo"));
    QCOMPARE(early->flutterCount(), 0);
    QCOMPARE(greeted, 0);

    bird->setShowHint(false);
    bird->SayHint(QStringLiteral("Hallo"));
    QCOMPARE(bird->flutterCount(), 0);
    QCOMPARE(greetings, 0);
    QVERIFY(!shownBalloon());
}

// The 20 ms probe must see the bird animating while Update runs. This only works if Update
// processes events before it returns. Afterwards the picture must be back at frame 0 and idle.
void TestPemuVogel::pictureRestsBetweenFlutters() {
    QVERIFY(!bird->isAnimating());
    bool animatedDuring = false;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] { animatedDuring |= bird->isAnimating(); });
    probe.start(20);
    bird->Update();
    QVERIFY(animatedDuring);
    QVERIFY(!bird->isAnimating());
    QCOMPARE(bird->frame(), 0);
}

void TestPemuVogel::hidingTheBirdHidesItsBalloon() {
    bird->SayHint(QStringLiteral("Gleich weg"));
    QVERIFY(shownBalloon());
    bird->hide();
    QVERIFY(!shownBalloon());
}

// The host, and with it the bird, is destroyed 50 ms into the flutter from inside the event loop
// that SayHint runs. The test checks that SayHint returns at all after the timer has fired.
void TestPemuVogel::freedDuringItsFlutter() {
    QTimer::singleShot(50, this, [this] { host.reset(); });
    bird->SayHint(QStringLiteral("Tschüss"));
    QVERIFY(!host);
}

void TestPemuVogel::clickOpensOnlyAWebAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("opened");
    QTest::addRow("empty: nothing") << "" << 0;
    QTest::addRow("https") << "https://example.org/" << 1;
    QTest::addRow("a local file is not opened") << "file:///usr/bin/xterm" << 0;
}

// Both schemes are routed to the catcher and unregistered before the catcher goes out of scope.
// The click at (30,50) lies inside the 57×80 bird. clicked must fire once in every row, while only
// the https address gets opened.
void TestPemuVogel::clickOpensOnlyAWebAddress() {
    QFETCH(QString, address);
    // Opening goes to a handler here, never to the desktop.
    UrlCatcher catcher;
    bird->setAddress(address);
    QSignalSpy clicks(bird, &TPemuVogel::clicked);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTest::mouseClick(bird, Qt::LeftButton, {}, QPoint(30, 50));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(clicks.count(), 1);
    QTEST(int(catcher.urls.size()), "opened");
}

void TestPemuVogel::startupWindow() {
    TFRM_PemuVogel frm;
    QVERIFY(frm.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(frm.size(), QSize(57, 80));
    QCOMPARE(frm.bird()->pos(), QPoint(1, 1));
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(qAbs(frm.geometry().center().x() - screen.center().x()) <= 1);
    frm.SayHint(QStringLiteral("Hallo"));
    QVERIFY(shownBalloon());
    QCOMPARE(frm.bird()->flutterCount(), 1);
}

QTEST_MAIN(TestPemuVogel)
#include "tst_pemuvogel.moc"
