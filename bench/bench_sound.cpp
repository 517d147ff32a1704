// SPDX-License-Identifier: GPL-3.0-or-later
// Tones on a real sound device (a private PulseAudio server with a null sink) and what the
// sound player leaves behind when it is idle.
//
//   bench_media                          everything (the two idle runs take 30 s each)
//   TAVO_IDLE_SECONDS=5 bench_media      shorter idle runs
//   bench_media --benchmark_filter=Tone  only the tones

#include "benchenv.h"
#include "media/audiooutput.h"
#include "media/sound.h"
#include "pulseserver.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

tavo::test::TPulseServer* server = nullptr;

// Restarts the server when the null sink is to be kept busy (or not) otherwise than now.
bool serve(benchmark::State& state, bool keepSinkBusy) {
    static int current = -1;
    if (current != int(keepSinkBusy)) {
        server->stop();
        QString reason;
        if (!server->start(&reason, keepSinkBusy)) {
            state.SkipWithError(qPrintable(reason));
            return false;
        }
        current = int(keepSinkBusy);
    }
    return true;
}

void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int idleSeconds() {
    const int s = qEnvironmentVariableIntValue("TAVO_IDLE_SECONDS");
    return s > 0 ? s : 30;
}

// Idle processor time of this process per second; before any sound (registered first, so it
// runs first) and after one (when the
// connection to the server stays), and whether a stream is still open 2 s after the sound.
void BM_Idle(benchmark::State& state) {
    const bool afterSound = state.range(0) != 0;
    if (!serve(state, true))
        return;
    for (auto _ : state) {
        if (afterSound) {
            tavo::PlayTone(1600, 10, 20);
            tavo::PlayResourceSound(QStringLiteral("menue"), true);
            idle(2000 + 500);
            state.counters["open_after_2s"] =
                double(tavo::TAudioOutput::instance()->isStreamOpen());
            state.counters["server_streams_after_2s"] =
                server->streamsOf(QCoreApplication::applicationPid());
        }
        const double before = cpuSeconds();
        idle(idleSeconds() * 1000);
        state.counters["cpu_ms_per_s"] = (cpuSeconds() - before) * 1000 / idleSeconds();
    }
}
BENCHMARK(BM_Idle)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One synchronous 10 ms tone per repetition; the median of the repetitions is the figure.
// Argument 1: the null sink is kept rendering in small blocks by another low-latency stream,
// as a sound card does; 0: the null sink alone, which renders in blocks of up to two seconds.
void BM_SyncTone10ms(benchmark::State& state) {
    if (!serve(state, state.range(0) != 0))
        return;
    for (auto _ : state)
        tavo::PlayTone(1600, 10, 20);
}
BENCHMARK(BM_SyncTone10ms)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A deal's worth of ticks: 52 tones with a 1 ms wait after each.
void BM_DealTicks(benchmark::State& state) {
    if (!serve(state, true))
        return;
    for (auto _ : state) {
        for (int card = 0; card < 52; ++card) {
            tavo::PlayTone(1600, 10, 20);
            idle(1);
        }
    }
}
BENCHMARK(BM_DealTicks)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::defaultToOffscreen();
    tavo::test::TPulseServer pulse; // before the application: it points libpulse at itself
    server = &pulse;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
