// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and animated cursors from resources, rendered at a device pixel ratio of 2.

#include "services/animatedcursor.h"
#include "services/services.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tavo;

namespace {
// Reduces a cursor to the colour at the middle of its pixmap, with the alpha byte masked off, so
// an opaque red pixel 0xFFFF0000 compares as 0xFF0000; the tests below tell frames apart by this
// one colour.
QRgb centre(const QCursor& cursor) {
    const QImage image = cursor.pixmap().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}
} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pngKeepsPixelsAndTransparency();
    void svgRendersAtScreenPixels();
    void pictureFailures_data();
    void pictureFailures();

    void cursorFramesInNumberOrder();
    void cursorSources_data();
    void cursorSources();
    void cursorWithoutFramesRaises();
    void animatorCyclesWidgetsAndOverride();
};

void TestResources::initTestCase() {
    // main puts QT_SCALE_FACTOR=2 into the environment before the application exists; if that did
    // not take effect, every device-pixel size checked below would be off by the factor.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestResources::pngKeepsPixelsAndTransparency() {
    QList<QString> messages;
    // The handler records every text the loader reports, so a good load can be checked as one that
    // reported nothing at all.
    TScopedMessageHandler handler([&](TMessageKind, const QString& text) {
        messages << text;
        return false;
    });
    const QPixmap picture = LoadPngPicture(QStringLiteral(":/test/dot"));
    QVERIFY(messages.isEmpty());
    QCOMPARE(picture.size(), QSize(3, 2));
    const QImage image = picture.toImage();
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
    // The middle pixel of the top row must keep full transparency, not be flattened onto a
    // background colour.
    QCOMPARE(image.pixelColor(1, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(2, 1), QColor(0, 0, 255));
}

// A 10 by 10 vector picture is drawn for a ratio of 2, so it holds 20 by 20 device pixels while it
// still lays out at its own size.
void TestResources::svgRendersAtScreenPixels() {
    const QPixmap picture = LoadPngPicture(QStringLiteral(":/test/square.svg"));
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), QSize(20, 20)); // device pixels
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(10, 10));
}

void TestResources::pictureFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("missing") << ":/test/fehlt";
    QTest::addRow("not a picture") << ":/test/broken.png";
    // The cursor folder exists as a resource but is no picture, so it must fail just like the
    // missing and the broken file.
    QTest::addRow("folder") << ":/test/cursors";
}

void TestResources::pictureFailures() {
    QFETCH(QString, name);
    QList<QPair<TMessageKind, QString>> messages;
    TScopedMessageHandler handler([&](TMessageKind kind, const QString& text) {
        messages << qMakePair(kind, text);
        return false;
    });
    QVERIFY(LoadPngPicture(name).isNull());
    // Each failure is reported exactly once, as a plain message whose text starts with the fixed
    // prefix and names the resource that failed.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].first, TMessageKind::Message);
    QVERIFY2(messages[0].second.startsWith(
                 "EServiceError Ein Fehler ist aufgetreten, notieren Sie bitte diesen Fehler: "),
             qPrintable(messages[0].second));
    QVERIFY(messages[0].second.contains(name));
}

void TestResources::cursorFramesInNumberOrder() {
    const TAnimatedCursor cursor =
        LoadAnimatedCursor(QStringLiteral(":/test/cursors/spin"), QPoint(1, 2), 80);
    // spin_0, spin_1, spin_2, spin_10; not spinner_0 and not spin.txt.
    QCOMPARE(cursor.frames.size(), 4);
    // Frames are ordered by their number, not their text, so spin_10 comes last rather than
    // between spin_1 and spin_2; each frame's own centre colour proves the order.
    QCOMPARE(centre(cursor.frames[0]), 0xFF0000u);
    QCOMPARE(centre(cursor.frames[1]), 0x00FF00u);
    QCOMPARE(centre(cursor.frames[2]), 0x0000FFu);
    QCOMPARE(centre(cursor.frames[3]), 0x000000u);
    QCOMPARE(cursor.intervalMs, 80);
    // Hot spot and interval are passed through from the call unchanged.
    QCOMPARE(cursor.frames[0].hotSpot(), QPoint(1, 2));
    // Vector frames are rendered at the screen's pixels.
    QCOMPARE(cursor.frames[0].pixmap().devicePixelRatio(), 2.0);
    // 16 by 16 device pixels at a ratio of 2, which is 8 by 8 in layout units.
    QCOMPARE(cursor.frames[0].pixmap().size(), QSize(16, 16));
}

void TestResources::cursorSources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QRgb>>("colours");
    QTest::addRow("single picture") << ":/test/cursors/still" << QList<QRgb>{0xFFFF00u};
    QTest::addRow("folder of frames")
        << ":/test/cursors/folder" << QList<QRgb>{0xFF0000u, 0x00FF00u};
}

void TestResources::cursorSources() {
    QFETCH(QString, name);
    QFETCH(QList<QRgb>, colours);
    // Called without hot spot or interval, so these rows check only which frames are found and in
    // what order: a single picture gives one frame, a folder gives its pictures in turn.
    const TAnimatedCursor cursor = LoadAnimatedCursor(name);
    QList<QRgb> seen;
    for (const QCursor& frame : cursor.frames)
        seen << centre(frame);
    QCOMPARE(seen, colours);
}

void TestResources::cursorWithoutFramesRaises() {
    // A path with no frames behind it raises instead of returning a cursor without frames.
    QVERIFY_THROWS_EXCEPTION(EServiceError, LoadAnimatedCursor(QStringLiteral(":/test/none")));
    // A bare name is looked up among the program's cursors, where the test has none.
    QVERIFY_THROWS_EXCEPTION(EServiceError, LoadAnimatedCursor(QStringLiteral("spin")));
}

void TestResources::animatorCyclesWidgetsAndOverride() {
    const TAnimatedCursor cursor = LoadAnimatedCursor(QStringLiteral(":/test/cursors/spin"));
    auto widget = std::make_unique<QWidget>();
    {
        TCursorAnimator animator(cursor);
        animator.addWidget(widget.get());
        // Adding a widget gives it the current frame at once, before any advance.
        QCOMPARE(centre(widget->cursor()), 0xFF0000u);
        animator.advance();
        QCOMPARE(animator.frameIndex(), 1);
        QCOMPARE(centre(widget->cursor()), 0x00FF00u);

        // Switching the override on puts the current frame, still frame 1, on the whole
        // application as well.
        animator.setOverride(true);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(centre(*QGuiApplication::overrideCursor()), 0x00FF00u);
        animator.advance();
        animator.advance();
        // Two advances from frame 1 reach frame 3, the black spin_10, on the override cursor too.
        QCOMPARE(centre(*QGuiApplication::overrideCursor()), 0x000000u);
        animator.advance(); // wraps around
        // With four frames, the advance after frame 3 goes back to frame 0, and the widget
        // follows.
        QCOMPARE(centre(widget->cursor()), 0xFF0000u);

        // A widget that goes away is simply forgotten.
        widget.reset();
        // The destroyed widget is skipped and the animation goes on: the index moves from 0 to 1
        // as before.
        animator.advance();
        QCOMPARE(animator.frameIndex(), 1);
        // The timer moves on by itself.
        QTRY_VERIFY(animator.frameIndex() != 1);
    }
    // The animator restored the override cursor when it went away.
    QVERIFY(!QGuiApplication::overrideCursor());
}

int main(int argc, char** argv) {
    // The scale factor must be in the environment before QApplication is built, which is why this
    // test has its own main instead of a test macro.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestResources test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resources.moc"
