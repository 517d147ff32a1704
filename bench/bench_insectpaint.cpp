// SPDX-License-Identifier: GPL-3.0-or-later
// What one step of the insect costs the painter: the insect moves, turns and changes its
// picture, and the board is repainted under its old and new place, in every skin. The
// window is shown on the offscreen platform unless QT_QPA_PLATFORM says otherwise, so the
// figure is the painting alone, without the display's share. Settings go to a temporary
// home folder.
//
//   bench_insectpaint [--benchmark_filter=…]

#include "benchenv.h"
#include "board/boardview.h"
#include "board/mainwindow.h"
#include "board/skinmanager.h"

#include "engine/random.h"
#include "media/rotateimage.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

tavo::TFrmTavo64* dealtWindow() {
    static tavo::TFrmTavo64* window = [] {
        auto* w = new tavo::TFrmTavo64(std::make_unique<tavo::SeededRandom>(1));
        w->show();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (w->Tag() == 1)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        return w;
    }();
    return window;
}

// Arg: the skin's index in the list of skins.
void BM_InsectStep(benchmark::State& state) {
    tavo::TFrmTavo64* window = dealtWindow();
    const QStringList skins = tavo::TSkinManager::SkinNames();
    const QString skin = skins.value(int(state.range(0)));
    for (qsizetype i = 0; i < skins.size() && window->skinName() != skin; ++i)
        window->NextSkin();
    if (window->skinName() != skin) {
        state.SkipWithError("skin not reached");
        return;
    }
    tavo::TBoardView* board = window->board();
    auto random = std::make_shared<QRandomGenerator>(7);
    board->setInsectRandom([random](int bound) { return int(random->bounded(bound)); });
    QCoreApplication::processEvents();
    for (auto _ : state) {
        board->insectTick(true, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.SetLabel(skin.toStdString());
}
BENCHMARK(BM_InsectStep)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::PrivateHome home;
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete dealtWindow();
    return 0;
}
