// SPDX-License-Identifier: GPL-3.0-or-later
// The shared card pictures and what a card puts on the screen, checked on
// rendered pixels. CTest runs this program at device pixel ratio 1 and 2.
#include "board/playingcards.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using tavo::CardPicture;
using tavo::TPlayingCards;
using tavo::TShowOption;

// Registers the enum so it can be used as a data column.
Q_DECLARE_METATYPE(tavo::TShowOption)

namespace {

// Any pixel of this colour in a shot is the board showing through the card.
const QRgb kBoard = qRgb(255, 0, 255); // no card uses it

// A plain image of one colour, by default the 71 × 96 card size.
QImage solid(QColor colour, QSize size = {71, 96}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The corners of a card of logical size w × h where its background shows.
bool isCorner(int x, int y, int w, int h) {
    // Three background pixels in each corner. Negative coordinates count from the right or bottom
    // edge, so for a width of 72, −2 is column 70 and −1 is column 71.
    static const QList<QPoint> corners = {{0, 0},  {1, 0},   {-2, 0}, {-1, 0}, {0, 1},   {-1, 1},
                                          {0, -2}, {-1, -2}, {0, -1}, {1, -1}, {-2, -1}, {-1, -1}};
    for (const QPoint& c : corners) {
        // A corner point matches when both its coordinates, resolved against w and h, equal x and
        // y.
        if ((c.x() < 0 ? w + c.x() : c.x()) == x && (c.y() < 0 ? h + c.y() : c.y()) == y)
            return true;
    }
    return false;
}

} // namespace

class TestCardPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsHoldTheArtwork();
    void solidPictureShowsTheOutline_data();
    void solidPictureShowsTheOutline();
    void selectedLookIsInverted_data();
    void selectedLookIsInverted();
    void emptySlotDrawsNothing_data();
    void emptySlotDrawsNothing();
    void svgRendersAtDevicePixels();
    void maskedSizeFollowsTheRatio_data();
    void maskedSizeFollowsTheRatio();
    void addAppends();
    void loadFromFile_data();
    void loadFromFile();

private:
    // The card's area of the board as rendered, in device pixels.
    QImage shot(const TPlayingCards& card) const;
    // 1 or 2 in the CTest runs.
    qreal dpr() const { return board->devicePixelRatioF(); }

    std::unique_ptr<QWidget> board;
    // The index of the red back added in initTestCase, −1 until then. The back list is shared, so
    // the picture stays for all tests.
    int redBack = -1;
};

// Runs once, before any test, while the back list still holds only what it had at program start.
void TestCardPictures::initTestCase() {
    // Only the shared lists as the program starts are checked before this.
    QCOMPARE(TPlayingCards::BackCount(), 11);
    // The red back is appended and takes index 11, the old count.
    redBack = TPlayingCards::AddBack(solid(Qt::red));
    QCOMPARE(redBack, 11);
}

void TestCardPictures::init() {
    board = std::make_unique<QWidget>();
    board->setAutoFillBackground(true);
    QPalette palette = board->palette();
    palette.setColor(QPalette::Window, QColor(kBoard));
    board->setPalette(palette);
    board->resize(200, 150);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void TestCardPictures::cleanup() {
    board.reset();
}

// Grabs the whole board and cuts out the card's logical rectangle scaled to device pixels. At
// ratio 2, a 72 × 96 card at (30, 20) becomes the 144 × 192 area at (60, 40).
QImage TestCardPictures::shot(const TPlayingCards& card) const {
    const QImage all = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal r = dpr();
    const QRect area(std::lround(card.x() * r), std::lround(card.y() * r),
                     std::lround(card.width() * r), std::lround(card.height() * r));
    QImage part = all.copy(area);
    part.setDevicePixelRatio(1); // compared pixel by pixel
    return part;
}

// Faces 0 to 53 all hold art. Of the five tool pictures only the first does, and of backs 0 to 10
// only the first two. The red back added at index 11 is not looked at.
void TestCardPictures::listsHoldTheArtwork() {
    QCOMPARE(TPlayingCards::FaceCount(), 54);
    QCOMPARE(TPlayingCards::ToolCount(), 5);
    for (int i = 0; i < 54; ++i)
        QVERIFY2(!TPlayingCards::Face(i).isNull(), qPrintable(QString::number(i)));
    QVERIFY(!TPlayingCards::Tool(0).isNull());
    for (int i = 1; i < 5; ++i)
        QVERIFY(TPlayingCards::Tool(i).isNull());
    QVERIFY(!TPlayingCards::Back(0).isNull());
    QVERIFY(!TPlayingCards::Back(1).isNull());
    for (int i = 2; i < 11; ++i)
        QVERIFY(TPlayingCards::Back(i).isNull());
    // The picture itself, not a copy.
    QCOMPARE(&TPlayingCards::GetCardBild(7), &TPlayingCards::Face(7));
}

void TestCardPictures::solidPictureShowsTheOutline_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QRgb>("inside");

    // Selected, the red back turns cyan, its colour with the red, green and blue bits inverted.
    QTest::addRow("71x96") << QSize(71, 96) << false << qRgb(255, 0, 0);
    QTest::addRow("71x96 selected") << QSize(71, 96) << true << qRgb(0, 255, 255);
    QTest::addRow("72x96 as on the board") << QSize(72, 96) << false << qRgb(255, 0, 0);
    QTest::addRow("72x96 selected") << QSize(72, 96) << true << qRgb(0, 255, 255);
}

void TestCardPictures::solidPictureShowsTheOutline() {
    QFETCH(QSize, size);
    QFETCH(bool, selected);
    QFETCH(QRgb, inside);

    TPlayingCards card(board.get());
    card.setLeft(30);
    card.setTop(20);
    card.resize(size);
    // Shows the red back, so every pixel outside the corners should be that one colour.
    card.setBackIndex(redBack);
    card.setSite(TShowOption::soBack);
    card.setSelected(selected);

    const QImage image = shot(card);
    // Whole-number ratios, so each logical pixel is exactly r × r device pixels.
    const int r = int(dpr());
    QCOMPARE(image.size(), size * r);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Dividing by r turns a device pixel into its logical pixel. Corners show the board,
            // and everything else shows the expected colour.
            const QRgb want = isCorner(x / r, y / r, size.width(), size.height()) ? kBoard : inside;
            // Stops at the first wrong pixel and reports both colours in hex.
            if (image.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 8, 16)
                                     .arg(want, 8, 16)));
        }
    }
}

void TestCardPictures::selectedLookIsInverted_data() {
    QTest::addColumn<TShowOption>("side");
    QTest::addColumn<int>("index");

    QTest::addRow("Kreuz Ass") << TShowOption::soFace << 1;
    QTest::addRow("Herz König") << TShowOption::soFace << 39;
    QTest::addRow("red joker") << TShowOption::soFace << 53;
    QTest::addRow("back B0") << TShowOption::soBack << 0;
    QTest::addRow("back B1") << TShowOption::soBack << 1;
    QTest::addRow("blank tool card") << TShowOption::soTool << 0;
}

// The same card is taken twice, plain and selected, and the two shots are compared pixel by pixel.
void TestCardPictures::selectedLookIsInverted() {
    QFETCH(TShowOption, side);
    QFETCH(int, index);

    TPlayingCards card(board.get());
    card.setLeft(30);
    card.setTop(20);
    card.resize(72, 96);
    // Only the side being shown uses the row's index; the other side keeps picture 1.
    card.setFaceIndex(side == TShowOption::soFace ? index : 1);
    card.setBackIndex(side == TShowOption::soBack ? index : 1);
    card.setSite(side);
    const QImage normal = shot(card);
    card.setSelected(true);
    const QImage selected = shot(card);

    const int r = int(dpr());
    bool drawn = false;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            const int lx = x / r;
            const int ly = y / r;
            // The corners show the board whether selected or not.
            if (isCorner(lx, ly, 72, 96)) {
                QCOMPARE(normal.pixel(x, y), kBoard);
                QCOMPARE(selected.pixel(x, y), kBoard);
            } else if (lx >= 3 && ly >= 3 && lx < 72 - 3 && ly < 96 - 3) {
                // Inside the artwork's own rounded edge every pixel is opaque.
                drawn = drawn || normal.pixel(x, y) != kBoard;
                // The mask keeps only red, green and blue. For example, ff0000 plain must be
                // 00ffff selected.
                QCOMPARE(selected.pixel(x, y) & 0xffffff, ~normal.pixel(x, y) & 0xffffff);
            }
        }
    }
    // At least one pixel inside was not the board colour, so the comparison covered real artwork.
    QVERIFY(drawn);
}

void TestCardPictures::emptySlotDrawsNothing_data() {
    QTest::addColumn<TShowOption>("side");
    QTest::addColumn<int>("index");

    // Back slots 2 to 10 and tool slots 1 to 4 hold no picture, as listsHoldTheArtwork checks.
    QTest::addRow("back 2") << TShowOption::soBack << 2;
    QTest::addRow("back 10") << TShowOption::soBack << 10;
    QTest::addRow("tool 1") << TShowOption::soTool << 1;
    QTest::addRow("tool 4") << TShowOption::soTool << 4;
}

void TestCardPictures::emptySlotDrawsNothing() {
    QFETCH(TShowOption, side);
    QFETCH(int, index);

    TPlayingCards card(board.get());
    card.setLeft(30);
    card.setTop(20);
    if (side == TShowOption::soBack)
        card.setBackIndex(index);
    else
        card.setToolIndex(index);
    card.setSite(side);
    for (bool selected : {false, true}) {
        card.setSelected(selected);
        // A plain board-coloured image of the shot's size: an empty slot must match it exactly,
        // selected or not.
        QImage expected(shot(card).size(), QImage::Format_RGB32);
        expected.fill(kBoard);
        QCOMPARE(shot(card), expected);
    }
}

// Drawn from the vector art at the screen's own pixel size, not scaled up
// from 71 × 96.
void TestCardPictures::svgRendersAtDevicePixels() {
    // The card keeps its default size, so the shot is whatever size the card itself has.
    TPlayingCards card(board.get());
    card.setLeft(30);
    card.setTop(20);
    card.setFaceIndex(25); // Karo Dame: fine lines
    const QImage image = shot(card);

    // The same SVG drawn straight onto an image of the shot's device-pixel size. A card drawn from
    // the vector art at that size matches it inside the rounded edge.
    QSvgRenderer svg(QStringLiteral(":/cards/F25.svg"));
    QVERIFY(svg.isValid());
    QImage direct(image.size(), QImage::Format_ARGB32_Premultiplied);
    direct.fill(kBoard);
    QPainter painter(&direct);
    svg.render(&painter);
    painter.end();

    // Three logical pixels of edge are left out, 6 device pixels at ratio 2.
    const int inset = 3 * int(dpr());
    const QRect inner = image.rect().adjusted(inset, inset, -inset, -inset);
    QCOMPARE(image.copy(inner), direct.convertToFormat(QImage::Format_RGB32).copy(inner));
}

void TestCardPictures::maskedSizeFollowsTheRatio_data() {
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");

    // The device size is the logical size times the ratio, rounded. 72 × 1.25 gives 90, and 71 ×
    // 1.5 = 106.5 gives 107.
    QTest::addRow("72x96 at 1") << QSize(72, 96) << 1.0 << QSize(72, 96);
    QTest::addRow("72x96 at 1.25") << QSize(72, 96) << 1.25 << QSize(90, 120);
    QTest::addRow("71x96 at 1.5") << QSize(71, 96) << 1.5 << QSize(107, 144);
    QTest::addRow("72x96 at 2") << QSize(72, 96) << 2.0 << QSize(144, 192);
    QTest::addRow("72x96 at 3") << QSize(72, 96) << 3.0 << QSize(216, 288);
}

void TestCardPictures::maskedSizeFollowsTheRatio() {
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);

    const CardPicture& picture = TPlayingCards::Back(redBack);
    // Asks for the red back at the row's logical size and ratio, unselected.
    const QImage image = picture.masked(logical, ratio, false);
    QCOMPARE(image.size(), pixels);
    QCOMPARE(image.devicePixelRatio(), ratio);
    // Opposite corner pixels are fully transparent, and the centre is the red back.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(pixels.width() - 1, pixels.height() - 1)), 0);
    QCOMPARE(image.pixel(pixels.width() / 2, pixels.height() / 2), qRgb(255, 0, 0));
    // The third pixel of the top row belongs to the card again.
    const int third = int(std::ceil(2 * ratio));
    QCOMPARE(image.pixel(third, 0), qRgb(255, 0, 0));
}

void TestCardPictures::addAppends() {
    // Each add returns the list's old count as the new index.
    const int tools = TPlayingCards::ToolCount();
    QCOMPARE(TPlayingCards::AddTool(solid(Qt::green)), tools);
    // An empty image is accepted and still takes an index.
    QCOMPARE(TPlayingCards::AddTool(QImage()), tools + 1);
    QCOMPARE(TPlayingCards::ToolCount(), tools + 2);

    TPlayingCards card(board.get());
    card.setToolIndex(tools);
    card.setSite(TShowOption::soTool);
    // Halfway across and 10 pixels down, the green tool picture shows.
    QCOMPARE(shot(card).pixel(shot(card).width() / 2, 10), qRgb(0, 255, 0));
    card.setToolIndex(tools + 1); // an empty picture is accepted and draws nothing
    QCOMPARE(shot(card).pixel(shot(card).width() / 2, 10), kBoard);
}

void TestCardPictures::loadFromFile_data() {
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    // For a row with colour 0, loading must return −1 and the list must stay the same length.
    QTest::addColumn<QRgb>("colour"); // 0: the load must fail

    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='71' height='96'>"
                           "<rect width='71' height='96' fill='#0000ff'/></svg>";
    // The PNG is encoded into memory through a buffer, so each row can write its bytes to a real
    // file.
    QImage png = solid(QColor(0, 128, 0));
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");

    for (bool back : {false, true}) {
        const char* list = back ? "back" : "tool";
        // An empty file name means no file is written, so the path points at a missing.png that
        // does not exist.
        QTest::addRow("%s: missing file", list) << back << QString() << QByteArray() << QRgb(0);
        QTest::addRow("%s: folder", list)
            << back << QStringLiteral("folder") << QByteArray() << QRgb(0);
        QTest::addRow("%s: not a picture", list)
            << back << QStringLiteral("broken.png") << QByteArrayLiteral("no picture") << QRgb(0);
        QTest::addRow("%s: broken svg", list)
            << back << QStringLiteral("broken.svg") << QByteArrayLiteral("<svg") << QRgb(0);
        QTest::addRow("%s: png", list)
            << back << QStringLiteral("green.png") << pngBytes << qRgb(0, 128, 0);
        QTest::addRow("%s: svg", list)
            << back << QStringLiteral("blue.svg") << svg << qRgb(0, 0, 255);
    }
}

void TestCardPictures::loadFromFile() {
    QFETCH(bool, back);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QRgb, colour);

    // The directory and everything written to it are removed when it goes out of scope.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("missing.png"));
    if (file == QLatin1String("folder")) {
        // The folder row loads the directory itself.
        path = dir.path();
    } else if (!file.isEmpty()) {
        path = dir.filePath(file);
        // The file closes when this block ends, so its bytes are written before it is loaded.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // Counts around the load show whether a picture was appended.
    const int before = back ? TPlayingCards::BackCount() : TPlayingCards::ToolCount();
    const int index = back ? TPlayingCards::LoadBack(path) : TPlayingCards::LoadTool(path);
    const int after = back ? TPlayingCards::BackCount() : TPlayingCards::ToolCount();
    if (colour == 0) {
        QCOMPARE(index, -1);
        QCOMPARE(after, before);
        return;
    }
    // A successful load appends the picture at the old end of the list.
    QCOMPARE(index, before);
    QCOMPARE(after, before + 1);

    TPlayingCards card(board.get());
    if (back)
        card.setBackIndex(index);
    else
        card.setToolIndex(index);
    card.setSite(back ? TShowOption::soBack : TShowOption::soTool);
    const QImage image = shot(card);
    // The centre shows the file's colour, and the top-left corner pixel shows the board.
    QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), colour);
    QCOMPARE(image.pixel(0, 0), kBoard);
}

QTEST_MAIN(TestCardPictures)
#include "tst_cardpictures.moc"
