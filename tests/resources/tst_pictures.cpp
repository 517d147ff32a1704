// SPDX-License-Identifier: GPL-3.0-or-later
// Every SVG picture of the game, checked the way the program uses it: QtSvg must load it
// without complaint and draw something at its size and at twice its size; the pictures that
// other code places by pixel must have their sizes; the bird's eye area must stay plain; the
// insects must survive being turned; and the resource lists must name every file.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kResources = QStringLiteral(TAVO_SOURCE_DIR "/resources");

// QtSvg reports what it cannot draw as warnings; collect them while a picture loads and renders.
QStringList g_svgWarnings;
QtMessageHandler g_previousHandler = nullptr;

void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_svgWarnings << msg;
    if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

QImage render(QSvgRenderer& renderer, int scale) {
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage render(const QString& file, int scale = 1) {
    QSvgRenderer renderer(file);
    return renderer.isValid() ? render(renderer, scale) : QImage();
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

QStringList svgFilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QStringList qrcEntries(const QString& qrcFile, QString* prefix) {
    QFile file(qrcFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("qresource"))
            *prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file"))
            entries << xml.readElementText();
    }
    return xml.hasError() ? QStringList() : entries;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void everySvgRenders_data();
    void everySvgRenders();
    void sizesOthersRelyOn_data();
    void sizesOthersRelyOn();
    void birdEyeAreaIsPlain();
    void insectsTurnWithoutClipping_data();
    void insectsTurnWithoutClipping();
    void framesDiffer_data();
    void framesDiffer();
    void resourceListsNameEveryPicture_data();
    void resourceListsNameEveryPicture();
};

void TestPictures::everySvgRenders_data() {
    QTest::addColumn<QString>("file");
    const QStringList files = svgFilesUnder(kResources);
    QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no SVG under ") + kResources));
    for (const QString& file : files)
        QTest::addRow("%s", qPrintable(QDir(kResources).relativeFilePath(file))) << file;
}

void TestPictures::everySvgRenders() {
    QFETCH(QString, file);
    // QtSvg 6.4 drops these without a word, so a picture using them renders, but wrongly.
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    static const QRegularExpression unsupported(
        QStringLiteral("<(filter|mask|clipPath|pattern|style)\\b|\\b(filter|mask|clip-path)\\s*="));
    const QRegularExpressionMatch match = unsupported.match(QString::fromUtf8(source.readAll()));
    QVERIFY2(!match.hasMatch(), qPrintable(QStringLiteral("uses ") + match.captured()));

    g_svgWarnings.clear();
    g_previousHandler = qInstallMessageHandler(collectSvgWarnings);
    QImage images[2];
    QSize size;
    {
        QSvgRenderer renderer(file);
        const bool valid = renderer.isValid();
        size = renderer.defaultSize();
        if (valid && !size.isEmpty()) {
            images[0] = render(renderer, 1);
            images[1] = render(renderer, 2);
        }
        qInstallMessageHandler(g_previousHandler);
        QVERIFY2(valid, "QtSvg cannot load it");
    }
    QVERIFY2(g_svgWarnings.isEmpty(), qPrintable(g_svgWarnings.join(u'\n')));
    QVERIFY2(!size.isEmpty(), "no width and height");
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(images[i].size(), size * (i + 1));
        QVERIFY2(opaquePixels(images[i]) > 0,
                 qPrintable(QStringLiteral("blank at %1x").arg(i + 1)));
    }
}

void TestPictures::sizesOthersRelyOn_data() {
    QTest::addColumn<QString>("pattern"); // regular expression over file names in the folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::addRow("bird frames") << "^bird_[0-3]\\.svg$"
                                 << "art" << QSize(57, 80) << 4;
    QTest::addRow("fly and beetle frames") << "^(fliege|kaefer)_[12]\\.svg$"
                                           << "art" << QSize(50, 50) << 4;
    QTest::addRow("slots") << "^b_(unten|nova|nova_1)\\.svg$"
                           << "art" << QSize(86, 110) << 3;
    QTest::addRow("target piles") << "^back_[1-4]\\.svg$"
                                  << "art" << QSize(86, 110) << 4;
    QTest::addRow("reshuffle") << "^bild_go\\.svg$"
                               << "art" << QSize(78, 76) << 1;
    QTest::addRow("reshuffle used up") << "^bild_stop\\.svg$"
                                       << "art" << QSize(79, 76) << 1;
    QTest::addRow("header image list")
        << "^(btn_sound|sound_off|Pemu_Vogel_Kreis_MAC_64x64|fliege_1_25x25|btn_internet_64x64|"
           "btn_internet_Go_64x64|btn_voice|btn_voice_off|btn_noInternet)\\.svg$"
        << "art" << QSize(25, 25) << 9;
    QTest::addRow("undo") << "^btn_undo\\.svg$"
                          << "art" << QSize(16, 16) << 1;
    QTest::addRow("busy cursor") << "^busy_\\d+\\.svg$"
                                 << "cursors" << QSize(32, 32) << -1;
    QTest::addRow("normal cursor") << "^normal_\\d+\\.svg$"
                                   << "cursors" << QSize(32, 32) << -1;
    QTest::addRow("hover cursor") << "^hover_\\d+\\.svg$"
                                  << "cursors" << QSize(32, 32) << -1;
}

void TestPictures::sizesOthersRelyOn() {
    QFETCH(QString, pattern);
    QFETCH(QString, folder);
    QFETCH(QSize, size);
    QFETCH(int, count);
    const QRegularExpression re(pattern);
    const QDir dir(kResources + u'/' + folder);
    QStringList found;
    const QStringList names = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (re.match(name).hasMatch())
            found << name;
    if (count >= 0) {
        QCOMPARE(found.size(), count);
    } else {
        // Animated cursors: frames _0.._n-1 without a gap, at least two of them, since the
        // loader takes every frame that exists and stops at the first missing number.
        QVERIFY2(found.size() >= 2, "an animated cursor needs at least two frames");
        const QString stem = found.first().section(u'_', 0, 0);
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(dir.exists(stem + u'_' + QString::number(i) + QStringLiteral(".svg")),
                     qPrintable(QStringLiteral("frame %1 missing").arg(i)));
    }
    for (const QString& name : std::as_const(found)) {
        QSvgRenderer renderer(dir.filePath(name));
        QVERIFY2(renderer.defaultSize() == size,
                 qPrintable(name + QStringLiteral(" is %1 x %2")
                                       .arg(renderer.defaultSize().width())
                                       .arg(renderer.defaultSize().height())));
    }
}

// The program draws the eyes (25 x 16 at 17, 2) over the bird, so that area must hold one
// plain colour in every frame, at every scale it may be drawn at.
void TestPictures::birdEyeAreaIsPlain() {
    const QRect eyes(17, 2, 25, 16);
    for (int frame = 0; frame < 4; ++frame) {
        for (int scale : {1, 2}) {
            const QImage image =
                render(kResources + QStringLiteral("/art/bird_%1.svg").arg(frame), scale);
            QVERIFY(!image.isNull());
            const QRect area(eyes.topLeft() * scale, eyes.size() * scale);
            // The rectangle's top corners lie outside the round head; the part 3 px inside its
            // edges lies on the head and shows between and around the eye whites.
            const QRect inner = area.adjusted(3 * scale, 3 * scale, -3 * scale, -3 * scale);
            const QRgb first = image.pixel(inner.topLeft());
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    QVERIFY2(image.pixel(x, y) == first,
                             qPrintable(QStringLiteral("frame %1 at %2x: pixel %3,%4 differs")
                                            .arg(frame)
                                            .arg(scale)
                                            .arg(x)
                                            .arg(y)));
            QVERIFY2(qAlpha(first) == 255, "the eye area must be covered by the head");
        }
    }
}

void TestPictures::insectsTurnWithoutClipping_data() {
    QTest::addColumn<QString>("file");
    for (const char* name : {"fliege_1", "fliege_2", "kaefer_1", "kaefer_2"})
        QTest::addRow("%s", name) << kResources +
                                         QStringLiteral("/art/%1.svg").arg(QLatin1String(name));
}

// The insect control turns the 50 x 50 picture in steps of 45 degrees; whatever lies outside
// the inscribed circle would be cut off at the corners, and the corners must be see-through.
void TestPictures::insectsTurnWithoutClipping() {
    QFETCH(QString, file);
    const QImage image = render(file, 2);
    QVERIFY(!image.isNull());
    const double centre = image.width() / 2.0, radius = image.width() / 2.0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            if (dx * dx + dy * dy > radius * radius && qAlpha(image.pixel(x, y)) > 0)
                ++outside;
        }
    QCOMPARE(outside, 0);
    QVERIFY(qAlpha(image.pixel(0, 0)) == 0 &&
            qAlpha(image.pixel(image.width() - 1, image.height() - 1)) == 0);
}

void TestPictures::framesDiffer_data() {
    QTest::addColumn<QStringList>("frames");
    auto numbered = [](const QString& pattern, int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << kResources + pattern.arg(i);
        return list;
    };
    QTest::addRow("bird") << numbered(QStringLiteral("/art/bird_%1.svg"), 0, 3);
    QTest::addRow("fly") << numbered(QStringLiteral("/art/fliege_%1.svg"), 1, 2);
    QTest::addRow("beetle") << numbered(QStringLiteral("/art/kaefer_%1.svg"), 1, 2);
    for (const char* cursor : {"busy", "normal", "hover"}) {
        const QStringList names =
            QDir(kResources + QStringLiteral("/cursors"))
                .entryList({QLatin1String(cursor) + QStringLiteral("_*.svg")});
        QTest::addRow("%s cursor", cursor) << numbered(
            QStringLiteral("/cursors/") + QLatin1String(cursor) + QStringLiteral("_%1.svg"), 0,
            int(names.size()) - 1);
    }
}

// An animation whose frames look alike does not move: consecutive frames must differ.
void TestPictures::framesDiffer() {
    QFETCH(QStringList, frames);
    QVERIFY(frames.size() >= 2);
    for (int i = 1; i < frames.size(); ++i) {
        const QImage a = render(frames[i - 1]), b = render(frames[i]);
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY2(a != b, qPrintable(QFileInfo(frames[i]).fileName() +
                                    QStringLiteral(" repeats the frame before")));
    }
}

void TestPictures::resourceListsNameEveryPicture_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::addRow("art") << "art"
                         << "/art";
    QTest::addRow("cursors") << "cursors"
                             << "/cursors";
}

// A picture missing from its .qrc is missing from the program, and a listed file that does
// not exist breaks the build: the list and the folder must match.
void TestPictures::resourceListsNameEveryPicture() {
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    const QDir dir(kResources + u'/' + folder);
    QString qrcPrefix;
    const QStringList listed =
        qrcEntries(dir.filePath(folder + QStringLiteral(".qrc")), &qrcPrefix);
    QVERIFY2(!listed.isEmpty(), "resource list missing, empty or not well-formed");
    QCOMPARE(qrcPrefix, prefix);
    const QStringList present = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    QStringList sortedListed = listed;
    sortedListed.sort();
    QCOMPARE(sortedListed, present);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
