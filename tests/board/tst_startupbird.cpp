// SPDX-License-Identifier: GPL-3.0-or-later
// The bird that greets on the desktop while the main window is built.
#include "board/startupbird.h"

#include "media/balloon.h"
#include "media/pemuvogel.h"
#include "services/services.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <stdexcept>

using namespace tavo;

namespace {

// The greeting test expects exactly one such widget while building and none afterwards.
QList<TFRM_PemuVogel*> startupBirds() {
    QList<TFRM_PemuVogel*> birds;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* bird = qobject_cast<TFRM_PemuVogel*>(w))
            birds << bird;
    return birds;
}

// Only a visible balloon counts; a hidden one left among the top-level widgets returns nullptr.
TBalloon* shownBalloon() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBalloon*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

} // namespace

class TestStartupBird : public QObject {
    Q_OBJECT

private slots:
    // Moves the pointer far off-screen before each case so no widget lies under it.
    void init() { QCursor::setPos(-3000, -3000); }
    void greetsWhileTheWindowIsBuilt();
    void leavesWhenBuildingFails();
};

void TestStartupBird::greetsWhileTheWindowIsBuilt() {
    // Every text the balloons show, in order.
    QStringList said;
    QTimer probe;
    // Records a text only when it differs from the last one, so a balloon seen on many 5 ms ticks
    // is listed once.
    connect(&probe, &QTimer::timeout, this, [&said] {
        if (const TBalloon* b = shownBalloon();
            b && (said.isEmpty() || said.last() != b->shownText()))
            said << b->shownText();
    });
    probe.start(5);

    bool birdShownWhileBuilding = false;
    QRect birdPlace;
    int balloonsBefore = 0;
    GreetWhileBuilding([&] {
        const QList<TFRM_PemuVogel*> birds = startupBirds();
        birdShownWhileBuilding = birds.size() == 1 && birds.first()->isVisible();
        if (birdShownWhileBuilding)
            birdPlace = birds.first()->geometry();
        // The number of texts seen by the time the build callback runs.
        balloonsBefore = int(said.size());
    });
    probe.stop();

    QVERIFY(birdShownWhileBuilding);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(birdPlace.size(), QSize(TPemuVogel::kWidth, TPemuVogel::kHeight));
    // A tolerance of one pixel allows for rounding when the centres are halved.
    QVERIFY(qAbs(birdPlace.center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(birdPlace.center().y() - screen.center().y()) <= 1);
    QString waiting = GetSystemInfoText() + QStringLiteral("Bitte warten!");
    // The balloon text uses \n where the system info text uses \r\n.
    waiting.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(said, (QStringList{QStringLiteral("Hallo"), waiting}));
    // Both were said before the window was built; the last flutter says nothing.
    QCOMPARE(balloonsBefore, 2);
    // Gone, with its balloon.
    QVERIFY(startupBirds().isEmpty());
    QVERIFY(!shownBalloon());
}

void TestStartupBird::leavesWhenBuildingFails() {
    // The exception must leave GreetWhileBuilding with its type intact, and the bird and balloon
    // must still be gone.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             GreetWhileBuilding([] { throw std::runtime_error("no window"); }));
    QVERIFY(startupBirds().isEmpty());
    QVERIFY(!shownBalloon());
}

QTEST_MAIN(TestStartupBird)
#include "tst_startupbird.moc"
