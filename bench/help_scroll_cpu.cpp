// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process CPU time while the help text scrolls in the about window.
//
//   xvfb-run -s "-screen 0 1024x768x24" build/bench/help_scroll_cpu [seconds]
//
// Shows the window with the real help text (not modal) at the size it takes over the game's
// 834 x 620 window (hidden here), lets it settle for a second, then measures the process's user
// and system time over `seconds` (30 unless given) and prints it as a share of one core, with
// the number of frames the text painted meanwhile. "--alone" sizes it as without a main window.

#include "board/aboutwindow.h"
#include "board/scrollingtext.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class PaintCounter : public QObject {
public:
    long frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++frames;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int seconds = 30;
    bool alone = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--alone")
            alone = true;
        else
            seconds = std::max(1, std::atoi(argv[i]));
    }

    QWidget mainWindow;
    mainWindow.resize(834, 620);
    const auto form = tavo::TForm_Ueber::Prepare(tavo::HelpText(), alone ? nullptr : &mainWindow);
    PaintCounter counter;
    form->ScrollingText->installEventFilter(&counter);
    form->show();

    double cpuStart = 0;
    long framesStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {
        cpuStart = cpuSeconds();
        framesStart = counter.frames;
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    app.exec();

    const double cpu = cpuSeconds() - cpuStart;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("help text scrolling: %.3f s CPU in %.1f s = %.2f %% of one core; %ld frames "
                "(%.1f per second); window %d x %d, text %d x %d\n",
                cpu, elapsed, 100.0 * cpu / elapsed, counter.frames - framesStart,
                (counter.frames - framesStart) / elapsed, form->width(), form->height(),
                form->ScrollingText->width(), form->ScrollingText->height());
    return 0;
}
