// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the bird's picture with its eyes in a stand-in header, moves the pointer below and to
// the right of it, lets the bird's balloon slide in above it as the game does, and writes a
// screenshot of the screen around them. Needs a real X server (the window shape is the
// server's); run under Xvfb.
#include "media/augen.h"
#include "media/balloon.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace tavo;

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
        return 2;
    }

    QWidget header;
    header.setWindowFlags(Qt::FramelessWindowHint);
    header.setGeometry(60, 200, 420, 110);
    header.setStyleSheet(QStringLiteral("background: #5b3a1e;"));

    QPixmap bird(57, 80);
    bird.fill(Qt::transparent);
    {
        QPainter p(&bird);
        QSvgRenderer(QStringLiteral(":/art/bird_0.svg")).render(&p);
    }
    auto* picture = new QLabel(&header);
    picture->setStyleSheet(QStringLiteral("background: transparent;"));
    picture->setPixmap(bird);
    picture->setGeometry(24, 14, 57, 80);
    auto* eyes = new TAugen(picture);
    eyes->SetBounds(17, 2, 25, 16);
    eyes->setPupilColor(QColor(41, 113, 171));
    header.show();
    for (int i = 0; i < 100 && !header.windowHandle()->isExposed(); ++i)
        wait(20);

    QCursor::setPos(header.mapToGlobal(QPoint(360, 100)));
    wait(300); // a few eye ticks

    // The bird's balloon: pointer tip 10 pixels left of the bird's right edge, 10 below its top.
    TBalloonControl balloon;
    balloon.f_balloonTextColor = Qt::white;
    balloon.f_balloonBackColor = QColor(58, 110, 165);
    balloon.f_balloonBorderColor = Qt::white;
    const QPoint anchor = picture->mapToGlobal(QPoint(57 - 10, 10));
    balloon.setPixelCoordinateX(anchor.x());
    balloon.setPixelCoordinateY(anchor.y());
    balloon.setTextFromString(
        QStringLiteral("Hallo,\r\nklick mich,\r\num auf meine\r\nInternetseite zu kommen!"));
    balloon.setAnimationType(baSlideLeftToRight);
    balloon.setAnimationSpeed(60);
    balloon.setDuration(0);
    balloon.setPosition(blnArrowTopRight);
    balloon.ShowPixelBalloon();
    wait(400);

    const QRect area(header.x() - 20, header.y() - 150, header.width() + 40, 280);
    const QPixmap shot =
        header.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    return 0;
}
