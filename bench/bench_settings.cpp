// SPDX-License-Identifier: GPL-3.0-or-later
// What a large settings file costs the window: the time from building it to the first deal,
// and a skin change (F2, which stores the skin), with a file of the usual few lines and with
// one of 50 MB. Runs offscreen with its settings in a private temporary folder.
#include "benchenv.h"
#include "board/mainwindow.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kHugeBytes = 50LL * 1024 * 1024;

QTemporaryDir& configDir() {
    static QTemporaryDir dir;
    return dir;
}

QString settingsFile() {
    return configDir().filePath(QStringLiteral("pemu/") + tavo::AsciiUpper(tavo::GetAppName()) +
                                QStringLiteral(".ini"));
}

// The game's own values, then (for the large file) filler values up to 50 MB.
QByteArray fileContents(bool huge) {
    QByteArray text("[General]\nSkin=3\nhints=1\ninsects=1\nsound=1\nvoice=1\n");
    if (huge) {
        const QByteArray filler(80, 'x');
        for (int i = 0; text.size() < kHugeBytes; ++i)
            text += "k" + QByteArray::number(i) + '=' + filler + '\n';
    }
    return text;
}

void writeSettingsFile(bool huge) {
    static const QByteArray small = fileContents(false);
    static const QByteArray large = fileContents(true);
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile file(settingsFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(huge ? large : small) < 0)
        qFatal("cannot write the settings file");
}

std::unique_ptr<tavo::TFrmTavo64> openWindow() {
    auto window = std::make_unique<tavo::TFrmTavo64>(std::make_unique<tavo::SeededRandom>(1));
    window->show();
    if (!QTest::qWaitFor([&] { return window->Tag() == 1; }, 600'000))
        qFatal("first game not dealt");
    return window;
}

void BM_FirstDeal(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeSettingsFile(huge);
        state.ResumeTiming();
        auto window = openWindow();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetLabel(huge ? "50 MB settings file" : "small settings file");
}
BENCHMARK(BM_FirstDeal)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SkinChange(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    writeSettingsFile(huge);
    auto window = openWindow();
    for (auto _ : state)
        QTest::keyClick(window.get(), Qt::Key_F2);
    state.SetLabel(huge ? "50 MB settings file" : "small settings file");
}
BENCHMARK(BM_SkinChange)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    bench::defaultToOffscreen();
    QApplication app(argc, argv);
    if (!configDir().isValid())
        qFatal("no temporary folder");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
