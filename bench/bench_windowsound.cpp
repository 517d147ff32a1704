// SPDX-License-Identifier: GPL-3.0-or-later
// The deal of a new game in the real window, with the sound switch off and on, heard on a
// private PulseAudio server with a null sink. Settings go to a temporary home folder.
//
//   bench_windowsound

#include "benchenv.h"
#include "board/mainwindow.h"
#include "pulseserver.h"
#include "services/settingsstore.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Arg 0: sound off, 1: sound on.
void BM_NewGameDeal(benchmark::State& state) {
    const bool sound = state.range(0) != 0;
    tavo::WriteRegString(tavo::AppRegKey(), QStringLiteral("sound"),
                         sound ? QStringLiteral("1") : QStringLiteral("0"));
    tavo::TFrmTavo64 window(std::make_unique<tavo::SeededRandom>(1));
    window.show();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window.Tag() == 1)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    for (auto _ : state)
        window.btn_newClick();
}
BENCHMARK(BM_NewGameDeal)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::PrivateHome home;
    bench::defaultToOffscreen();
    tavo::test::TPulseServer pulse; // before the application: it points libpulse at itself
    QApplication app(argc, argv);
    QString reason;
    if (!pulse.start(&reason)) {
        fprintf(stderr, "no PulseAudio server: %s\n", qPrintable(reason));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
