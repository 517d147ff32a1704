// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the stand-in main window in each of the twelve skins, through the
// skin manager the game uses, into docs/skins-montage.png (three columns, each
// tile at its real size, 834 x 620). With a second argument it also writes one
// picture per skin, and one of the standard dialogs, into that folder.
#include "board/skinmanager.h"
#include "skin_mock.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

QString g_failure;

// Returns a null pixmap and records the path when the SVG cannot be read; otherwise it draws the
// whole SVG, stretched to fill a transparent pixmap of the requested size.
QPixmap render(const QString& resource, QSize size) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        g_failure = resource;
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// Names starting with F are card files, "PemuVogel" is drawn from bird_0, and any other name is
// taken as a file of that name under :/art.
QPixmap picture(const QString& name, QSize size) {
    if (name.startsWith(QLatin1Char('F')))
        return render(QStringLiteral(":/cards/%1.svg").arg(name), size);
    if (name == QLatin1String("PemuVogel"))
        return render(QStringLiteral(":/art/bird_0.svg"), size);
    return render(QStringLiteral(":/art/%1.svg").arg(name), size);
}

// The standard controls a side dialog uses, for a look at each skin.
QImage dialogShot() {
    // This is built anew on every call, so each single shot shows whatever style is applied at
    // that moment; processEvents lets layout and polishing finish before the grab.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Du kannst dich mit 1250 Punkten\n"
                                                "in die Bestenliste eintragen!")));
    auto* edit = new QLineEdit(QStringLiteral("Anna"));
    layout->addWidget(edit);
    auto* bar = new QProgressBar;
    bar->setValue(45);
    layout->addWidget(bar);
    auto* ok = new QPushButton(QStringLiteral("ok"));
    ok->setDefault(true);
    layout->addWidget(ok);
    layout->addWidget(new QPushButton(QStringLiteral("Abbruch")));
    dialog.resize(300, 200);
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: skin_montage <repo root> [folder for single shots]\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString singles = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Registers the art and cards resources so the ":/" paths used by picture resolve before
    // skinmock::build asks for them.
    Q_INIT_RESOURCE(art);
    Q_INIT_RESOURCE(cards);

    tavo::TSkinManager manager;
    skinmock::Window mock = skinmock::build(picture);
    if (!g_failure.isEmpty()) {
        std::fprintf(stderr, "cannot render %s\n", qPrintable(g_failure));
        return 1;
    }
    mock.window->show();

    const QStringList names = tavo::TSkinManager::SkinNames();
    const int columns = 3;
    const int title = 26;
    const QSize tile(834, 620);
    const int gap = 12;
    // The row count is rounded up to whole rows; with 12 names this gives 4 rows, so the sheet is
    // (834+12)*3+12 = 2550 by (620+26+12)*4+12 = 2644 pixels.
    QImage sheet((tile.width() + gap) * columns + gap,
                 (tile.height() + title + gap) * ((names.size() + columns - 1) / columns) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(246, 246, 242));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);

    bool failed = false;
    for (int i = 0; i < names.size(); ++i) {
        // A skin that fails is skipped and its tile stays blank, but i still advances, so later
        // skins keep their slots.
        if (!manager.setSkinName(names[i])) {
            std::fprintf(stderr, "cannot apply %s\n", qPrintable(names[i]));
            failed = true;
            continue;
        }
        // The menu button is always skin-coloured; the other menu buttons and the board labels are
        // coloured only under the design-time skin.
        const bool deep = names[i] == tavo::TSkinManager::DesignTimeSkin();
        tavo::TSkinManager::setSkinColored(mock.menuButton, true);
        for (QPushButton* b : std::as_const(mock.menuButtons))
            tavo::TSkinManager::setSkinColored(b, deep);
        for (QLabel* l : std::as_const(mock.boardLabels))
            tavo::TSkinManager::setSkinColored(l, deep);
        QApplication::processEvents();
        const QImage shot = mock.window->grab().toImage();
        // For example, i = 4 is column 1, row 1: x = 12+846 = 858 and y = 12+658 = 670.
        const int x = gap + (i % columns) * (tile.width() + gap);
        const int y = gap + (i / columns) * (tile.height() + title + gap);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, tile.width(), title), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1  %2").arg(i).arg(names[i]));
        painter.drawImage(x, y + title, shot);
        if (!singles.isEmpty()) {
            // Files are named by the zero-padded index, so skin 3 gives 03.png and 03-dialog.png;
            // failed saves here do not change the exit code.
            shot.save(QStringLiteral("%1/%2.png").arg(singles).arg(i, 2, 10, QLatin1Char('0')));
            dialogShot().save(
                QStringLiteral("%1/%2-dialog.png").arg(singles).arg(i, 2, 10, QLatin1Char('0')));
        }
    }
    painter.end();
    const QString out = root.filePath(QStringLiteral("docs/skins-montage.png"));
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    // Returns 1 when any skin could not be applied, even though the montage was written.
    return failed ? 1 : 0;
}
