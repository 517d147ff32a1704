// SPDX-License-Identifier: GPL-3.0-or-later
// The picture cache: a file is read when the picture is first used and only then,
// each picture is rendered once per size, pixel ratio and look, and when the memory
// budget is full the least recently used renders make room.
#include "services/picturecache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using tavo::Picture;
using tavo::PictureCache;

namespace {

// Pure colours, so one pixel tells the pictures apart.
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
// A 10 × 10 render at ratio 1 takes this many bytes.
constexpr qsizetype kSmallRender = 10 * 10 * 4;

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A 10 × 10 SVG filled with one colour; the colour text is inserted as given.
QByteArray svgOf(const char* colour) {
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                      "<rect width='10' height='10' fill='") +
           colour + "'/></svg>";
}

// Format_RGB32 has no alpha, so pixel() returns exactly the colour filled in.
QImage solid(QRgb colour) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The middle pixel, away from the top-left pixel the looks mark.
QRgb centre(const QImage& image) {
    return image.pixel(image.width() / 2, image.height() / 2);
}

// Two looks that mark the top-left pixel, to tell them apart.
void greenCorner(QImage& image, QSize, qreal) {
    image.setPixel(0, 0, kGreen);
}
void redCorner(QImage& image, QSize, qreal) {
    image.setPixel(0, 0, kRed);
}

// One call to PictureCache::image; a look of nullptr asks for the plain render.
struct Request {
    int picture; // 0 or 1
    QSize logical;
    qreal dpr;
    PictureCache::Finish look;
};

} // namespace

// Lets a list of requests be a data column.
Q_DECLARE_METATYPE(QList<Request>)

class TestPictureCache : public QObject {
    Q_OBJECT

private slots:
    void fileIsReadOnceOnFirstUse();
    void samePathIsOnePicture();
    void nothingToDraw_data();
    void nothingToDraw();
    void rendersOncePerSizeRatioAndLook_data();
    void rendersOncePerSizeRatioAndLook();
    void leastRecentlyUsedMakesRoom();
    void renderLargerThanTheBudgetIsNotKept();
    void newPictureNeverShowsAnOldRender();
};

// Naming a picture reads nothing: the file may come later. Once read, it is not
// read again, also not for a new size.
void TestPictureCache::fileIsReadOnceOnFirstUse() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("late.svg"));
    PictureCache cache;
    // The file does not exist yet when the picture is named.
    const Picture picture = cache.resource(path);

    QVERIFY(writeFile(path, svgOf("#0000ff")));
    QCOMPARE(centre(cache.image(picture, {10, 10}, 1)), kBlue);

    QVERIFY(writeFile(path, svgOf("#ff0000")));
    // The file now holds red, but the new size is rendered from what was read the first time.
    QCOMPARE(centre(cache.image(picture, {20, 20}, 1)), kBlue);
    // Naming the same path again gives the picture already read, not a fresh read.
    QCOMPARE(centre(cache.image(cache.resource(path), {30, 30}, 1)), kBlue);
}

void TestPictureCache::samePathIsOnePicture() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blue.svg"));
    QVERIFY(writeFile(path, svgOf("#0000ff")));
    PictureCache cache;

    const QImage first = cache.image(cache.resource(path), {10, 10}, 1);
    const QImage second = cache.image(cache.resource(path), {10, 10}, 1);
    // Two resource() calls on one path share one render.
    QCOMPARE(cache.renderCount(), 1);
    QCOMPARE(second, first);
}

// Each row must give a null image and pixmap with nothing rendered or kept: unreadable sources, a
// zero width, or a ratio of 0 or below.
void TestPictureCache::nothingToDraw_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("dpr");

    QTest::addRow("missing file") << QStringLiteral("missing.svg") << QByteArray() << QSize(10, 10)
                                  << 1.0;
    QTest::addRow("folder") << QStringLiteral("folder.svg") << QByteArray() << QSize(10, 10) << 1.0;
    QTest::addRow("broken svg") << QStringLiteral("broken.svg") << QByteArrayLiteral("<svg")
                                << QSize(10, 10) << 1.0;
    QTest::addRow("no picture") << QStringLiteral("text.png") << QByteArrayLiteral("no picture")
                                << QSize(10, 10) << 1.0;
    // No file name: a null image given in memory.
    QTest::addRow("empty image") << QString() << QByteArray() << QSize(10, 10) << 1.0;
    QTest::addRow("empty size") << QStringLiteral("blue.svg") << svgOf("#0000ff") << QSize(0, 10)
                                << 1.0;
    QTest::addRow("ratio 0") << QStringLiteral("blue.svg") << svgOf("#0000ff") << QSize(10, 10)
                             << 0.0;
    QTest::addRow("negative ratio")
        << QStringLiteral("blue.svg") << svgOf("#0000ff") << QSize(10, 10) << -1.0;
}

void TestPictureCache::nothingToDraw() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QSize, logical);
    QFETCH(qreal, dpr);

    QTemporaryDir dir;
    // The "empty image" row keeps this null in-memory picture; the other rows replace it with one
    // from a file.
    Picture picture = Picture::fromImage(QImage());
    if (!file.isEmpty()) {
        const QString path = dir.filePath(file);
        // The "folder" row makes a directory where the file would be.
        if (file.startsWith(QLatin1String("folder")))
            QVERIFY(QDir(dir.path()).mkdir(file));
        else if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        picture = Picture::fromFile(path);
    }

    PictureCache cache;
    QVERIFY(cache.image(picture, logical, dpr).isNull());
    QVERIFY(cache.pixmap(picture, logical, dpr).isNull());
    QCOMPARE(cache.renderCount(), 0);
    QCOMPARE(cache.keptBytes(), 0);
}

void TestPictureCache::rendersOncePerSizeRatioAndLook_data() {
    QTest::addColumn<QList<Request>>("requests");
    QTest::addColumn<int>("renders");

    // A 72 × 96 size; each row changes one thing at a time against this request.
    const QSize card(72, 96);
    QTest::addRow("the same twice")
        << QList<Request>{{0, card, 1, nullptr}, {0, card, 1, nullptr}} << 1;
    QTest::addRow("two sizes") << QList<Request>{{0, card, 1, nullptr}, {0, {71, 96}, 1, nullptr}}
                               << 2;
    // Going back to the first size reuses its render, so the count stays at 2.
    QTest::addRow("back to the first size")
        << QList<Request>{{0, card, 1, nullptr}, {0, {71, 96}, 1, nullptr}, {0, card, 1, nullptr}}
        << 2;
    QTest::addRow("two ratios") << QList<Request>{{0, card, 1, nullptr},
                                                  {0, card, 1.25, nullptr},
                                                  {0, card, 1, nullptr},
                                                  {0, card, 1.25, nullptr}}
                                << 2;
    QTest::addRow("plain and a look")
        << QList<Request>{{0, card, 1, nullptr}, {0, card, 1, greenCorner}} << 2;
    // At ratio 2 too, each look has its own render, and the first look's render is reused.
    QTest::addRow("two looks") << QList<Request>{{0, card, 2, greenCorner},
                                                 {0, card, 2, redCorner},
                                                 {0, card, 2, greenCorner}}
                               << 2;
    QTest::addRow("two pictures") << QList<Request>{{0, card, 1, nullptr},
                                                    {1, card, 1, nullptr},
                                                    {0, card, 1, nullptr}}
                                  << 2;
}

void TestPictureCache::rendersOncePerSizeRatioAndLook() {
    QFETCH(QList<Request>, requests);
    QFETCH(int, renders);

    PictureCache cache;
    // Two in-memory pictures; Request::picture indexes this array.
    const Picture pictures[] = {Picture::fromImage(solid(kBlue)), Picture::fromImage(solid(kRed))};
    for (const Request& r : requests) {
        const QImage image = cache.image(pictures[r.picture], r.logical, r.dpr, r.look);
        // The expected pixel size comes from the cache's own devicePixels, so the test does not
        // fix how a ratio such as 1.25 is rounded.
        QCOMPARE(image.size(), QSize(PictureCache::devicePixels(r.logical.width(), r.dpr),
                                     PictureCache::devicePixels(r.logical.height(), r.dpr)));
        QCOMPARE(image.devicePixelRatio(), r.dpr);
        QCOMPARE(centre(image), r.picture == 0 ? kBlue : kRed);
        // A plain render's corner must equal its centre, so a look applied to one render never
        // shows in another render of the same picture.
        const QRgb corner = image.pixel(0, 0);
        if (r.look == greenCorner)
            QCOMPARE(corner, kGreen);
        else if (r.look == redCorner)
            QCOMPARE(corner, kRed);
        else
            QCOMPARE(corner, centre(image));
    }
    QCOMPARE(cache.renderCount(), renders);
}

void TestPictureCache::leastRecentlyUsedMakesRoom() {
    // An 800-byte budget, room for two 10 × 10 renders at ratio 1.
    PictureCache cache(2 * kSmallRender);
    const Picture a = Picture::fromImage(solid(kBlue));
    const Picture b = Picture::fromImage(solid(kRed));
    const Picture c = Picture::fromImage(solid(kGreen));

    cache.image(a, {10, 10}, 1);
    cache.image(b, {10, 10}, 1);
    cache.image(a, {10, 10}, 1); // b is now the one least recently used
    QCOMPARE(cache.renderCount(), 2);
    // c needs room, so b, the least recently used, is dropped while a stays.
    cache.image(c, {10, 10}, 1);
    QCOMPARE(cache.renderCount(), 3);
    QCOMPARE(cache.keptBytes(), 2 * kSmallRender);

    // a and c are both still kept, so nothing is rendered again.
    cache.image(a, {10, 10}, 1);
    cache.image(c, {10, 10}, 1);
    QCOMPARE(cache.renderCount(), 3);
    // b was dropped and is rendered again, which must push out one of the others to stay within
    // the budget.
    QCOMPARE(centre(cache.image(b, {10, 10}, 1)), kRed);
    QCOMPARE(cache.renderCount(), 4);
    QVERIFY(cache.keptBytes() <= cache.budget());
}

void TestPictureCache::renderLargerThanTheBudgetIsNotKept() {
    PictureCache cache(2 * kSmallRender);
    const Picture picture = Picture::fromImage(solid(kBlue));
    cache.image(picture, {10, 10}, 1);

    // Ratio 3 gives 30 × 30 pixels, 3600 bytes, more than the 800-byte budget: it is returned but
    // not kept, and the small render is not dropped for it.
    const QImage large = cache.image(picture, {10, 10}, 3);
    QCOMPARE(large.size(), QSize(30, 30));
    QCOMPARE(centre(large), kBlue);
    QCOMPARE(cache.keptBytes(), kSmallRender);
    cache.image(picture, {10, 10}, 1); // still kept
    // Two renders in all, the small one and the large one; the repeat of the small one comes from
    // the cache.
    QCOMPARE(cache.renderCount(), 2);
}

// A picture made after another has gone may live at the same address; it must
// show itself, not the render of the one before.
void TestPictureCache::newPictureNeverShowsAnOldRender() {
    PictureCache cache;
    for (const QRgb colour : {kBlue, kRed, kGreen}) {
        // Each picture is destroyed at the end of its pass, so the next one may get the same
        // address.
        const Picture picture = Picture::fromImage(solid(colour));
        QCOMPARE(centre(cache.image(picture, {10, 10}, 1)), colour);
    }
}

QTEST_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
