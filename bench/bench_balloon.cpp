// SPDX-License-Identifier: GPL-3.0-or-later
// What the bird's balloon and eyes cost: the time until a balloon is on the screen with the
// bird's 60 ms slide, the CPU of one whole balloon, and the eye tick with the pointer still.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset); under an X server the
// eye tick includes the real pointer query.
#include "benchenv.h"
#include "media/augen.h"
#include "media/balloon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

using namespace tavo;

namespace {

TBalloonControl& birdBalloon() {
    static TBalloonControl control;
    control.setTextFromString(QStringLiteral("Hier kannst du den Ton\r\nan- und abschalten."));
    control.setPixelCoordinateX(400);
    control.setPixelCoordinateY(300);
    control.setPosition(blnArrowTopRight);
    control.setAnimationType(baSlideLeftToRight);
    control.setAnimationSpeed(60);
    control.setDuration(1500);
    control.f_balloonBackColor = QColor(58, 110, 165);
    control.f_balloonTextColor = Qt::white;
    control.f_balloonBorderColor = Qt::white;
    return control;
}

void waitUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// From the call until the first frame is on the screen (manual time), and until the slide
// has ended (counter).
void BM_BalloonVisible_Slide60ms(benchmark::State& state) {
    TBalloonControl& control = birdBalloon();
    double complete = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        control.ShowPixelBalloon();
        TBalloon* b = control.Balloon();
        waitUntil([b] { return b->isVisible(); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        waitUntil([b] { return !b->isAnimating(); });
        complete += double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        TBalloonControl::CloseBalloons();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["complete_ms"] = complete / double(state.iterations());
}
BENCHMARK(BM_BalloonVisible_Slide60ms)->UseManualTime()->Unit(benchmark::kMillisecond);

// The call alone without animation: close the old balloon, lay out, shape and show.
void BM_ShowBalloon_AtOnce(benchmark::State& state) {
    TBalloonControl& control = birdBalloon();
    control.setAnimationType(baNone);
    for (auto _ : state) {
        control.ShowPixelBalloon();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TBalloonControl::CloseBalloons();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ShowBalloon_AtOnce)->Unit(benchmark::kMicrosecond);

// One balloon from the call until it has closed itself after 1.5 s: the process's CPU time.
void BM_BalloonLifetime_CPU(benchmark::State& state) {
    TBalloonControl& control = birdBalloon();
    for (auto _ : state) {
        control.ShowPixelBalloon();
        QPointer<TBalloon> b = control.Balloon();
        waitUntil([&b] { return b.isNull(); });
    }
}
BENCHMARK(BM_BalloonLifetime_CPU)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

struct Eyes {
    QWidget host;
    TAugen* eyes = new TAugen(&host);
    Eyes() {
        host.setGeometry(100, 100, 57, 80);
        eyes->SetBounds(17, 2, 25, 16);
        eyes->setActive(false); // ticked by hand
        host.show();
        QCoreApplication::processEvents();
    }
};

class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// The tick with the pointer still: one pointer query, no paint.
void BM_EyeTick_PointerStill(benchmark::State& state) {
    Eyes e;
    PaintCount count;
    e.eyes->installEventFilter(&count);
    e.eyes->TimerTick(); // draws once for the pointer where it is
    count.paints = 0;
    for (auto _ : state)
        e.eyes->TimerTick();
    state.counters["paints"] = count.paints;
}
BENCHMARK(BM_EyeTick_PointerStill)->Unit(benchmark::kMicrosecond);

// For comparison: a tick that finds the pointer moved and repaints the eyes.
void BM_EyeTick_PointerMoving(benchmark::State& state) {
    Eyes e;
    PaintCount count;
    e.eyes->installEventFilter(&count);
    int x = 0;
    e.eyes->setCursorSource([&x] { return QPoint(x++ % 800, 300); });
    for (auto _ : state)
        e.eyes->TimerTick();
    state.counters["paints"] = benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EyeTick_PointerMoving)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
