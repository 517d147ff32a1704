// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the background music on a private PulseAudio null sink, for each
// soundfont given on the command line (default: the one the game would pick):
//   - time from starting a piece to its first sound at the sink's monitor,
//   - CPU of this whole process while the piece plays (median of 1 s samples),
//   - resident memory before loading, while playing and after releasing.
// Usage: music_figures [seconds] [soundfont.sf2 ...]
#include "media/backgroundmusic.h"
#include "media/musicplayer.h"

#include "pulseserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavo;
using tavo::test::IsSilent;
using tavo::test::TPulseServer;

namespace {

double rssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void figures(const QString& soundFont, int seconds, TPulseServer& pulse) {
    std::printf("== %s\n", qPrintable(soundFont));
    const double rssBefore = rssMb();
    TMusicPlayer player(QStringList{soundFont});
    QString why;
    if (!pulse.startRecording(&why)) {
        std::printf("recorder did not start: %s\n", qPrintable(why));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const QString error = player.open(TBackgroundMusic::pieceData(1));
    const qint64 loadMs = clock.elapsed();
    if (!error.isEmpty() || !player.play().isEmpty()) {
        std::printf("cannot play: %s\n", qPrintable(error));
        return;
    }
    // First sound: poll the monitor in small steps.
    qint64 firstSoundMs = -1;
    while (clock.elapsed() < 5000 && firstSoundMs < 0) {
        QTest::qWait(5);
        if (!IsSilent(pulse.takeRecording()))
            firstSoundMs = clock.elapsed();
    }
    std::printf("open (synthesiser + soundfont) %lld ms, open to first sound %lld ms\n",
                qlonglong(loadMs), qlonglong(firstSoundMs));
    const double rssPlaying = rssMb();
    std::vector<double> load;
    for (int s = 0; s < seconds; ++s) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(1000);
        pulse.takeRecording();
        load.push_back(100.0 * (cpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9));
    }
    std::sort(load.begin(), load.end());
    std::printf("CPU while playing over %d s: median %.2f %%, max %.2f %% of one core (%s)\n",
                seconds, load[load.size() / 2], load.back(),
                player.mode() == MusicDevice::Mode::Playing ? "still playing" : "ended");
    player.release();
    pulse.stopRecording();
    const double rssAfter = rssMb();
    std::printf("RSS MB: before %.1f, playing %.1f (+%.1f), after release %.1f (+%.1f)\n",
                rssBefore, rssPlaying, rssPlaying - rssBefore, rssAfter, rssAfter - rssBefore);
    // Music switched on and off again a few times: what stays must not grow.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        player.open(TBackgroundMusic::pieceData(1 + cycle));
        player.play();
        QTest::qWait(1000);
        const double on = rssMb();
        player.release();
        std::printf("cycle %d: RSS on %.1f, off %.1f MB\n", cycle, on, rssMb());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int seconds = 30;
    if (!args.isEmpty() && args.first().toInt() > 0)
        seconds = args.takeFirst().toInt();
    if (args.isEmpty())
        args << TMusicPlayer::findSoundFont(TMusicPlayer::defaultSoundFonts());
    TPulseServer pulse;
    QString why;
    if (!pulse.start(&why)) {
        std::printf("no PulseAudio null sink: %s\n", qPrintable(why));
        return 1;
    }
    for (const QString& font : args)
        figures(font, seconds, pulse);
    return 0;
}
