// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the game's small pictures with QtSvg, the renderer the game uses, into two
// montage sheets under docs/: the companions (bird, fly, beetle) and the board art (slotFiles,
// target piles, reshuffle, header icons, cursors), each at 1x and 2x on the board colours.
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// What the picture needs drawn over it, as the program would.
enum class Overlay { None, BirdEyes, Card, Rotate45 };

// One cell on a sheet: an SVG path relative to g_resources, the factor its default size is
// multiplied by, and what renderItem draws over or does to it.
struct Item {
    QString file; // relative to the resources folder
    int scale = 1;
    Overlay overlay = Overlay::None;
};

// A titled band of cells, each filled with background behind it by writeSheet; an empty title
// still takes its full title height, so the band continues the one above.
struct Row {
    QString title;
    QColor background;
    std::vector<Item> items;
};

const QColor kBoard(95, 174, 205); // default panel colour of header and board
const QColor kDarkSkin(38, 50, 56);
const QColor kLightSkin(236, 229, 210);

// Set in main before any sheet is built; renderItem puts it in front of every Item::file, while
// the --one and --strip modes take their paths as given.
QString g_resources;
// Set by any SVG that fails to load and by any sheet that fails to save, and turned into exit code
// 1 at the end of main; the two single-purpose modes only report their own save.
bool g_failed = false;

// Renders at the SVG's default size times scale, so 2x is a fresh vector rendering and not an
// enlarged bitmap; on an invalid file it returns a null image, which still gets a cell on the
// sheet.
QImage renderSvg(const QString& path, int scale) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "invalid SVG: %s\n", qPrintable(path));
        g_failed = true;
        return {};
    }
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to transparent before the SVG is drawn
    // over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The eyes as the bird control draws them: 25 x 16 at (17, 2), white ellipses with a grey
// rim and blue pupils, here looking down to the right.
void drawBirdEyes(QPainter& p, int scale) {
    // save and restore keep the scale and offset from leaking into later drawing on the caller's
    // painter.
    p.save();
    // Scaling before translating keeps the offsets in 1x units: at 2x the eyes start at (34, 4).
    p.scale(scale, scale);
    p.translate(17, 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(0, 0, 11, 16));
    p.drawEllipse(QRect(13, 0, 12, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(41, 113, 171));
    p.drawEllipse(QPointF(8, 11), 2, 2);
    p.drawEllipse(QPointF(21, 11), 2, 2);
    p.restore();
}

// A plain stand-in card where the game lays one on a slot: 72 x 96 at (7, 8).
void drawCard(QPainter& p, int scale) {
    p.save();
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(34, 34, 34), 1));
    p.setBrush(Qt::white);
    // The half-pixel offset puts the 1-pixel pen on pixel centres, so a 71 × 95 rectangle at (7.5,
    // 8.5) covers exactly the 72 × 96 pixels from (7, 8) with a crisp edge.
    p.drawRoundedRect(QRectF(7.5, 8.5, 71, 95), 5, 5);
    p.restore();
}

// Overlays are applied only to a picture that loaded; a null image is passed straight through.
QImage renderItem(const Item& item) {
    QImage image = renderSvg(g_resources + u'/' + item.file, item.scale);
    if (image.isNull())
        return image;
    // The result is always 60 × 60 times the scale, whatever the picture's own size, so any corner
    // that reaches past it after turning is clipped.
    if (item.overlay == Overlay::Rotate45) {
        // The rotating insect control: 60 x 60, picture centred, turned by 45 degrees.
        QImage turned(QSize(60, 60) * item.scale, QImage::Format_ARGB32_Premultiplied);
        turned.fill(Qt::transparent);
        QPainter p(&turned);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the centre before rotating turns the picture about its middle;
        // drawing it at minus half its size then centres it, at (30, 30) for 1x.
        p.translate(turned.width() / 2.0, turned.height() / 2.0);
        p.rotate(-45);
        p.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
        return turned;
    }
    QPainter p(&image);
    if (item.overlay == Overlay::BirdEyes)
        drawBirdEyes(p, item.scale);
    // The card goes into a copy of the slot picture and is drawn last, so it covers the slot art;
    // the copy keeps the picture's size, so any part of the card outside it is cut off.
    if (item.overlay == Overlay::Card) {
        QImage withCard(image.size(), image.format());
        withCard.fill(Qt::transparent);
        QPainter q(&withCard);
        q.drawImage(0, 0, image);
        drawCard(q, item.scale);
        return withCard;
    }
    return image;
}

QFont labelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// A cell is as wide as the widest of the picture, 60 pixels and the label plus 4; a 25-pixel icon
// with an 80-pixel label gets 84. Both passes of writeSheet use this, so measured and drawn
// layouts agree.
int cellWidth(const QImage& image, const QString& label) {
    return std::max({image.width(), 60, QFontMetrics(labelFont()).horizontalAdvance(label) + 4});
}

// Renders and measures every row first, then paints: height is margin + title + gap for the
// heading, plus title + tallest picture + label + gap for each row, plus a closing margin; one row
// whose tallest picture is 64 gives 12+18+10+18+64+14+10+12 = 158.
void writeSheet(const QString& out, const QString& heading, const std::vector<Row>& rows) {
    constexpr int margin = 12, gap = 10, titleHeight = 18, labelHeight = 14;
    struct Placed {
        QImage image;
        QString label;
    };
    std::vector<std::vector<Placed>> rendered;
    int width = 0, height = margin + titleHeight + gap;
    for (const Row& row : rows) {
        std::vector<Placed> line;
        int rowWidth = margin, rowHeight = 0;
        for (const Item& item : row.items) {
            QImage image = renderItem(item);
            QString label = QFileInfo(item.file).completeBaseName();
            if (item.scale != 1)
                label += QStringLiteral(" 2x");
            // Every cell adds a gap after it, so the last one leaves gap plus margin at the right
            // edge.
            rowWidth += cellWidth(image, label) + gap;
            rowHeight = std::max(rowHeight, image.height());
            line.push_back({image, label});
        }
        width = std::max(width, rowWidth + margin);
        height += titleHeight + rowHeight + labelHeight + gap;
        rendered.push_back(std::move(line));
    }
    height += margin;

    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(250, 250, 247));
    QPainter p(&sheet);
    const QFont font = labelFont();
    p.setFont(font);
    p.setPen(Qt::black);
    int y = margin;
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(13);
    p.setFont(bold);
    p.drawText(QRect(margin, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, heading);
    y += titleHeight + gap;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        p.setFont(bold);
        p.drawText(QRect(margin, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   rows[r].title);
        y += titleHeight;
        int rowHeight = 0;
        for (const Placed& placed : rendered[r])
            rowHeight = std::max(rowHeight, placed.image.height());
        int x = margin;
        p.setFont(font);
        for (const Placed& placed : rendered[r]) {
            const int cell = cellWidth(placed.image, placed.label);
            // The fill reaches 3 pixels past the cell on each side; with a gap of 10, neighbouring
            // fills stay 4 pixels apart.
            p.fillRect(QRect(x - 3, y - 3, cell + 6, rowHeight + 6), rows[r].background);
            // Pictures are centred across their cell and aligned at the top, so shorter ones leave
            // background showing below them.
            p.drawImage(x + (cell - placed.image.width()) / 2, y, placed.image);
            p.drawText(QRect(x - 4, y + rowHeight + 3, cell + 8, labelHeight),
                       Qt::AlignHCenter | Qt::AlignTop, placed.label);
            x += cell + gap;
        }
        y += rowHeight + labelHeight + gap;
    }
    p.end();
    if (!sheet.save(out))
        g_failed = true;
    // The size is printed even when the save failed; the failure shows only in the exit code.
    std::printf("%s: %d x %d\n", qPrintable(out), sheet.width(), sheet.height());
}

std::vector<Item> items(const QStringList& files, int scale, Overlay overlay = Overlay::None) {
    std::vector<Item> list;
    for (const QString& f : files)
        list.push_back({f, scale, overlay});
    return list;
}

// Fills %1 with 0 to count − 1: ("art/bird_%1.svg", 4) gives bird_0 to bird_3.
QStringList numbered(const QString& pattern, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << pattern.arg(i);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Every mode needs at least one argument, so this check comes before the --one and --strip
    // checks.
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_montage <repository root>\n");
        return 2;
    }
    // art_montage --one <file.svg> <scale> <out.png> [zoom]: one picture for a close look,
    // optionally blown up pixel by pixel.
    if ((argc == 5 || argc == 6) && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--one")) {
        QImage image =
            renderSvg(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
        QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(kBoard);
        // The temporary painter ends with this statement, so the picture is on the board colour
        // before scaling.
        QPainter(&shown).drawImage(0, 0, image);
        const int zoom = argc == 6 ? QString::fromLocal8Bit(argv[5]).toInt() : 1;
        // FastTransformation copies pixels without smoothing, so each pixel becomes a zoom × zoom
        // block.
        shown = shown.scaled(shown.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return shown.save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
    }
    // art_montage --strip <out.png> <zoom> <file.svg>...: pictures at 1x side by side,
    // blown up pixel by pixel, to judge how they look on a normal screen.
    if (argc >= 5 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--strip")) {
        const int zoom = QString::fromLocal8Bit(argv[3]).toInt();
        std::vector<QImage> images;
        int width = 0, height = 0;
        // Each picture is followed by a 4-pixel white bar, and the width counts the bar after the
        // last one too.
        for (int i = 4; i < argc; ++i) {
            images.push_back(renderSvg(QString::fromLocal8Bit(argv[i]), 1));
            width += images.back().width() + 4;
            height = std::max(height, images.back().height());
        }
        QImage strip(width, height, QImage::Format_ARGB32_Premultiplied);
        strip.fill(kBoard);
        QPainter p(&strip);
        int x = 0;
        for (const QImage& image : images) {
            p.drawImage(x, 0, image);
            p.fillRect(x + image.width(), 0, 4, height, Qt::white);
            x += image.width() + 4;
        }
        p.end();
        strip = strip.scaled(strip.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return strip.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    g_resources = root + QStringLiteral("/resources");

    const QStringList bird = numbered(QStringLiteral("art/bird_%1.svg"), 4);
    const QStringList insects = {
        QStringLiteral("art/fliege_1.svg"), QStringLiteral("art/fliege_2.svg"),
        QStringLiteral("art/kaefer_1.svg"), QStringLiteral("art/kaefer_2.svg")};
    // Rows with empty item lists are filled below by index (0, 2, 4, 5), so inserting or
    // reordering rows here also means changing those indexes.
    std::vector<Row> companions = {
        {QStringLiteral("Bird, 1x: as stored, and with the eyes the program draws"), kBoard, {}},
        {QStringLiteral("Bird, 2x, with eyes"), kBoard, items(bird, 2, Overlay::BirdEyes)},
        {QStringLiteral("Bird on a dark and a light skin, 1x and 2x"), kDarkSkin, {}},
        {QStringLiteral(""), kLightSkin, items(bird, 2, Overlay::BirdEyes)},
        {QStringLiteral("Fly and beetle, 1x and 2x"), kBoard, {}},
        {QStringLiteral("Insects turned 45 degrees in their 60 x 60 control, 1x and 2x"),
         kBoard,
         {}},
    };
    for (const Item& i : items(bird, 1))
        companions[0].items.push_back(i);
    for (const Item& i : items(bird, 1, Overlay::BirdEyes))
        companions[0].items.push_back(i);
    for (const Item& i : items(bird, 1, Overlay::BirdEyes))
        companions[2].items.push_back(i);
    // Only bird_0 and bird_2 appear at 2x on the dark skin.
    companions[2].items.push_back({bird[0], 2, Overlay::BirdEyes});
    companions[2].items.push_back({bird[2], 2, Overlay::BirdEyes});
    for (const Item& i : items(insects, 1))
        companions[4].items.push_back(i);
    for (const Item& i : items(insects, 2))
        companions[4].items.push_back(i);
    // At 1x the first frame of each insect is turned, and at 2x the second.
    for (const Item& i : items({insects[0], insects[2]}, 1, Overlay::Rotate45))
        companions[5].items.push_back(i);
    for (const Item& i : items({insects[1], insects[3]}, 2, Overlay::Rotate45))
        companions[5].items.push_back(i);
    writeSheet(root + QStringLiteral("/docs/companions-montage.png"),
               QStringLiteral("Tavo64 companions (QtSvg)"), companions);

    const QStringList slotFiles = {QStringLiteral("art/b_unten.svg"),
                                   QStringLiteral("art/b_nova.svg"),
                                   QStringLiteral("art/b_nova_1.svg")};
    // back_0 to back_4 are numbered and the first dropped, leaving four files for the four target
    // piles named in the row title.
    const QStringList targets = numbered(QStringLiteral("art/back_%1.svg"), 5).mid(1);
    const QStringList reshuffle = {QStringLiteral("art/bild_go.svg"),
                                   QStringLiteral("art/bild_stop.svg")};
    const QStringList header = {QStringLiteral("art/btn_sound.svg"),
                                QStringLiteral("art/sound_off.svg"),
                                QStringLiteral("art/Pemu_Vogel_Kreis_MAC_64x64.svg"),
                                QStringLiteral("art/fliege_1_25x25.svg"),
                                QStringLiteral("art/btn_internet_64x64.svg"),
                                QStringLiteral("art/btn_internet_Go_64x64.svg"),
                                QStringLiteral("art/btn_undo.svg"),
                                QStringLiteral("art/btn_voice.svg"),
                                QStringLiteral("art/btn_voice_off.svg"),
                                QStringLiteral("art/btn_noInternet.svg")};
    QStringList cursors;
    for (const QString& name :
         {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("busy")}) {
        // A missing folder gives an empty list, which leaves the cursor rows empty.
        const QStringList frames =
            QDir(g_resources + QStringLiteral("/cursors"))
                .entryList({name + QStringLiteral("_*.svg")}, QDir::Files, QDir::Name);
        for (const QString& f : frames)
            cursors << QStringLiteral("cursors/") + f;
    }

    std::vector<Row> board = {
        {QStringLiteral("Slots: normal, highlighted, lone King; empty and with a card"),
         kBoard,
         {}},
        {QStringLiteral("Target piles (Karo, Herz, Pik, Kreuz) and reshuffle / stop"), kBoard,
         items(targets + reshuffle, 1)},
        {QStringLiteral("The same on a dark skin"), kDarkSkin,
         items(slotFiles + targets + reshuffle, 1)},
        {QStringLiteral("2x"), kBoard,
         items(QStringList{slotFiles[1]} + targets.mid(1, 1) + reshuffle, 2)},
        {QStringLiteral("Header image list, 1x"), kBoard, items(header, 1)},
        {QStringLiteral("Header image list, 2x"), kBoard, items(header, 2)},
        {QStringLiteral("Header image list on a light skin, 1x"), kLightSkin, items(header, 1)},
        {QStringLiteral("Cursors, 1x"), kBoard, items(cursors, 1)},
        {QStringLiteral("Cursors, 2x"), kLightSkin, items(cursors, 2)},
    };
    // The slots are added twice, plain and with a card, to match the row's title.
    for (const Item& i : items(slotFiles, 1))
        board[0].items.push_back(i);
    for (const Item& i : items(slotFiles, 1, Overlay::Card))
        board[0].items.push_back(i);
    writeSheet(root + QStringLiteral("/docs/board-art-montage.png"),
               QStringLiteral("Tavo64 board pictures (QtSvg)"), board);
    // Only sheet mode gets here; it fails if any picture or sheet failed.
    return g_failed ? 1 : 0;
}
