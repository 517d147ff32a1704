// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve built-in skins: their names and order, that every sheet loads and
// applies cleanly, that they look different, and that every text on a
// stand-in main window and on the standard dialogs stays legible in each.
#include "board/skinmanager.h"
#include "skin_mock.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

using tavo::TSkinManager;

namespace {

// Warnings and worse received during the run. sheetAppliesCleanly clears the list before applying
// a skin and requires it to be empty afterwards.
QStringList g_messages;
// The handler installed before ours. Every message is passed on to it, and cleanupTestCase()
// reinstalls it.
QtMessageHandler g_previousHandler = nullptr;

// Records warning, critical and fatal messages but not debug or info ones, then passes every
// message on to the previous handler.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The offscreen platform's note about size hints is no fault of a skin.
    if (type != QtDebugMsg && type != QtInfoMsg &&
        !text.contains(QLatin1String("propagateSizeHints")))
        g_messages << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(QRgb c) {
    // Converts one sRGB channel value from 0–255 to linear light: 255 gives 1.0 and 0 gives 0.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The linear channels are weighted, green most, so white gives 1.0 and black 0.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance plus 0.05 over the darker plus 0.05, so argument order does not
    // matter. The ratio runs from 1 for equal colours to 21 for black on white (1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Plain stand-ins for the artwork, drawn like it: white cards with a dark
// frame, dark translucent slot wells, pale translucent target piles.
QPixmap standIn(const QString& name, QSize size) {
    // The transparent fill lets the skin's drawing show through the translucent wells and piles.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset for wells and piles: 3.5 on the left and right, 4.5 at the top, 2.5 at the bottom.
    const QRectF r = QRectF(pixmap.rect()).adjusted(3.5, 4.5, -3.5, -2.5);
    // Names starting with F are drawn as cards, b_unten as a well, names starting with back_ as
    // piles, and any other name as a yellow disc.
    if (name.startsWith(QLatin1Char('F'))) {
        p.setPen(QPen(QColor(34, 34, 34), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    } else if (name == QLatin1String("b_unten")) {
        p.setPen(QPen(QColor(255, 255, 255, 204), 1.5));
        p.setBrush(QColor(11, 34, 51, 41));
        p.drawRoundedRect(r, 7, 7);
    } else if (name.startsWith(QLatin1String("back_"))) {
        p.setPen(QPen(QColor(255, 255, 255, 204), 1.5));
        p.setBrush(QColor(255, 255, 255, 158));
        p.drawRoundedRect(r, 7, 7);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(QRectF(pixmap.rect()).adjusted(2, 2, -2, -2));
    }
    return pixmap;
}

// The main window's colouring rule: the menu button always in the skin
// colour, the menu buttons and board labels only under "Deep (internal)".
void colourLikeTheMainWindow(const skinmock::Window& w, const QString& skin) {
    // Deep is the design-time skin; only under it do menu buttons and board labels take the skin
    // colour.
    const bool deep = skin == TSkinManager::DesignTimeSkin();
    TSkinManager::setSkinColored(w.menuButton, true);
    for (QPushButton* b : w.menuButtons)
        TSkinManager::setSkinColored(b, deep);
    for (QLabel* l : w.boardLabels)
        TSkinManager::setSkinColored(l, deep);
}

QImage grabIn(QWidget* window, QWidget* widget) {
    // Cuts the widget's rectangle out of a grab of the whole window, so parent backgrounds and the
    // window's sheet appear in the picture. RGB32 makes images comparable pixel by pixel and with
    // ==.
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
}

double meanDifference(const QImage& a, const QImage& b) {
    // Mean absolute difference per colour channel, from 0 for identical images to 255 for black
    // against white. Both images must have the same size, because b is indexed with a's
    // dimensions.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x])) +
                   std::abs(qBlue(la[x]) - qBlue(lb[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// One text to check: the widget and how to take its text away and back.
struct TextSample {
    QString what;
    QWidget* widget;
    std::function<void(bool)> showText;
    // Limits which changed pixels count as glyph; textIsLegible sets it for the score labels.
    QRect within = {}; // in the widget's coordinates; the whole widget when empty
};

TextSample sampleOf(const QString& what, QLabel* l) {
    const QString text = l->text();
    // The text at sampling time is captured, so showText(true) restores exactly that text after it
    // was cleared.
    return {what, l, [l, text](bool on) { l->setText(on ? text : QString()); }};
}

TextSample sampleOf(const QString& what, QPushButton* b) {
    const QString text = b->text();
    return {what, b, [b, text](bool on) { b->setText(on ? text : QString()); }};
}

// Contrast of a text against what lies right under its glyphs: the pixels
// the text changes, compared with the same pixels without the text. The ink
// is read from the fullest glyph pixel, so state colours (pressed, chosen)
// count as drawn. Returns an empty string when legible, else what is wrong.
QString checkText(QWidget* window, const TextSample& s) {
    // Polishing first makes sure the skin's style is applied before either grab.
    s.widget->ensurePolished();
    const QImage with = grabIn(window, s.widget);
    // Grabs with the text and without it, then restores it; the two images differ only where the
    // text paints.
    s.showText(false);
    const QImage without = grabIn(window, s.widget);
    s.showText(true);

    struct Change {
        QRgb ink;
        QRgb background;
    };
    QList<Change> glyph;
    int bestChange = 0;
    QRgb ink = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            // The largest channel change at this pixel. Changes below 40 are treated as
            // background, which keeps faint antialiasing edges out of the glyph.
            const int change =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
            // The pixel centre in logical coordinates, because within is given in widget
            // coordinates and the grab is in device pixels. At ratio 2, pixel (9, 4) maps to
            // (4.75, 2.25).
            const QPointF logical = QPointF(x + 0.5, y + 0.5) / with.devicePixelRatio();
            if (change < 40 || (!s.within.isEmpty() && !QRectF(s.within).contains(logical)))
                continue;
            glyph.append({a, b});
            // The ink is the pixel that changed most, so pressed or chosen text colours are taken
            // as the text colour rather than a blend.
            if (change > bestChange) {
                bestChange = change;
                ink = a;
            }
        }
    }
    // Fewer than 8 changed pixels means the text did not show against its background.
    if (glyph.size() < 8)
        return s.what + QStringLiteral(": text not painted");
    QList<double> ratios;
    for (const Change& c : glyph)
        ratios << contrast(ink, c.background);
    std::sort(ratios.begin(), ratios.end());
    // With 200 glyph pixels the sorted list is read at index 10. 3.0 is the WCAG contrast level
    // for large text.
    const double low = ratios[ratios.size() / 20]; // all but the 5 % worst pixels
    if (low < 3.0)
        return s.what + QStringLiteral(": contrast %1 (text %2)")
                            .arg(low, 0, 'f', 2)
                            .arg(QColor(ink).name());
    return {};
}

QString skinColourText() {
    // The skin colour as a #rrggbb name, matching the palette colours that propertyHooks compares
    // by name.
    return TSkinManager::SkinColor().name();
}

} // namespace

class TestSkins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesInOrder();
    void nextSkinIndex_data();
    void nextSkinIndex();
    void unknownNameChangesNothing();
    void switchingSignalsOnce();
    void sheetAppliesCleanly_data();
    void sheetAppliesCleanly();
    void skinsLookDifferent();
    void textIsLegible_data();
    void textIsLegible();
    void propertyHooks_data();
    void propertyHooks();
    void windowFontsSurviveSwitching();

private:
    void applySkin(const QString& name);
    void addSkinRows();

    // One manager for the whole run; applySkin() switches the application's sheet and palette
    // through it.
    std::unique_ptr<TSkinManager> manager;
    // A window built once by skinmock::build from standIn() pictures and kept shown for all tests.
    skinmock::Window mock;
};

void TestSkins::initTestCase() {
    // Installed before anything is created, so warnings from building the manager and the window
    // are recorded too.
    g_previousHandler = qInstallMessageHandler(recordMessage);
    manager = std::make_unique<TSkinManager>();
    mock = skinmock::build(standIn);
    mock.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(mock.window.get()));
}

void TestSkins::cleanupTestCase() {
    // The window is destroyed while our handler is still installed; only then is the previous
    // handler reinstalled.
    mock.window.reset();
    qInstallMessageHandler(g_previousHandler);
}

void TestSkins::applySkin(const QString& name) {
    // A rejected name fails the test. Then the window is coloured as the main window would be, and
    // pending events run so the restyle reaches the widgets.
    QVERIFY2(manager->setSkinName(name), qPrintable(name));
    colourLikeTheMainWindow(mock, name);
    QCoreApplication::processEvents();
}

void TestSkins::addSkinRows() {
    QTest::addColumn<QString>("skin");
    // One data row per skin, named after the skin, in SkinNames() order.
    for (const QString& name : TSkinManager::SkinNames())
        QTest::addRow("%s", qPrintable(name)) << name;
}

void TestSkins::namesInOrder() {
    const QStringList expected = {
        QStringLiteral("UnderWater (internal)"),  QStringLiteral("Deep (internal)"),
        QStringLiteral("Emerald (internal)"),     QStringLiteral("FlamingHeart (internal)"),
        QStringLiteral("Golden (internal)"),      QStringLiteral("HeroesStyle (internal)"),
        QStringLiteral("KaraKum (internal)"),     QStringLiteral("MacOS2 (internal)"),
        QStringLiteral("Moonlight (internal)"),   QStringLiteral("Retro (internal)"),
        QStringLiteral("wallofbrigs (internal)"), QStringLiteral("Wood (internal)"),
    };
    // The list is fixed and ordered. Deep is the design-time skin and the skin a new manager
    // starts on, and the skin colour is one fixed value.
    QCOMPARE(TSkinManager::SkinNames(), expected);
    QCOMPARE(TSkinManager::DesignTimeSkin(), QStringLiteral("Deep (internal)"));
    QCOMPARE(TSkinManager::SkinColor(), QColor(149, 202, 255));
    QCOMPARE(TSkinManager().SkinName(), QStringLiteral("Deep (internal)"));
}

void TestSkins::nextSkinIndex_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    // The index steps one on and wraps after the last. A current of -1 or one past the end starts
    // again at 0, a single skin stays at 0, and an empty list gives -1.
    QTest::addRow("Deep to Emerald") << 1 << 12 << 2;
    QTest::addRow("first to second") << 0 << 12 << 1;
    QTest::addRow("next to last") << 10 << 12 << 11;
    QTest::addRow("Wood wraps to UnderWater") << 11 << 12 << 0;
    QTest::addRow("name not in the list") << -1 << 12 << 0;
    QTest::addRow("index past the end") << 12 << 12 << 0;
    QTest::addRow("single skin") << 0 << 1 << 0;
    QTest::addRow("empty list") << -1 << 0 << -1;
}

void TestSkins::nextSkinIndex() {
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(TSkinManager::nextSkinIndex(current, count), next);
}

void TestSkins::unknownNameChangesNothing() {
    // Starts from a known skin, then records sheet, palette and board pixels to compare after the
    // rejected names.
    applySkin(QStringLiteral("Wood (internal)"));
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    const QImage before = grabIn(mock.window.get(), mock.board);
    QSignalSpy spy(manager.get(), &TSkinManager::skinChanged);
    // Names must match exactly: an empty name, a missing suffix, different case, a trailing space
    // and an unknown skin are all rejected.
    const QStringList unknown = {
        QString(), QStringLiteral("Wood"), QStringLiteral("wood (internal)"),
        QStringLiteral("Wood (internal) "), QStringLiteral("Nebel (internal)")};
    for (const QString& name : unknown) {
        QVERIFY2(!manager->setSkinName(name), qPrintable(name));
        QCOMPARE(manager->SkinName(), QStringLiteral("Wood (internal)"));
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(QApplication::palette(), palette);
    QCOMPARE(grabIn(mock.window.get(), mock.board), before);
    // The static lookups return empty results for an unknown name.
    QVERIFY(TSkinManager::styleSheet(QStringLiteral("Nebel (internal)")).isEmpty());
    QVERIFY(TSkinManager::resourcePath(QStringLiteral("Nebel (internal)")).isEmpty());
}

void TestSkins::switchingSignalsOnce() {
    applySkin(QStringLiteral("Retro (internal)"));
    QSignalSpy spy(manager.get(), &TSkinManager::skinChanged);
    QVERIFY(manager->setSkinName(QStringLiteral("Golden (internal)")));
    // Setting the current name again succeeds but emits nothing, so there is one emission in all,
    // carrying the new name.
    QVERIFY(manager->setSkinName(QStringLiteral("Golden (internal)"))); // already there
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Golden (internal)"));
    QCOMPARE(manager->SkinName(), QStringLiteral("Golden (internal)"));
    QCOMPARE(qApp->styleSheet(), TSkinManager::styleSheet(QStringLiteral("Golden (internal)")));

    // Restyled behind its back, the manager applies its skin again when asked.
    TSkinManager(this).setSkinName(QStringLiteral("Moonlight (internal)"));
    // A temporary second manager has just restyled the application. Setting its own current name
    // again makes the first manager re-apply sheet and palette, still without a signal, because
    // its name did not change.
    QVERIFY(manager->setSkinName(QStringLiteral("Golden (internal)")));
    QCOMPARE(qApp->styleSheet(), TSkinManager::styleSheet(QStringLiteral("Golden (internal)")));
    QCOMPARE(QApplication::palette(), TSkinManager::palette(QStringLiteral("Golden (internal)")));
    QCOMPARE(spy.count(), 1);
}

void TestSkins::sheetAppliesCleanly_data() {
    addSkinRows();
}

void TestSkins::sheetAppliesCleanly() {
    QFETCH(QString, skin);
    const QString sheet = TSkinManager::styleSheet(skin);
    QVERIFY(!sheet.isEmpty());

    // Every picture the sheet names is there and is drawn by QtSvg without
    // features it would drop silently.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    // Matches SVG elements or attributes that QtSvg does not render, searched for in each file's
    // text.
    static const QRegularExpression unsupported(QStringLiteral(
        "<(filter|mask|clipPath|pattern|style|use)\\b|\\b(filter|mask|clip-path)\\s*="));
    // Each url(...) in the sheet gives one picture path, which must load as an image.
    for (const QRegularExpressionMatch& m : url.globalMatch(sheet)) {
        const QString file = m.captured(1).trimmed();
        const QImage picture(file);
        QVERIFY2(!picture.isNull(), qPrintable(file));
        // Screens of twice the density get the @2x drawing of it.
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString twice = file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
        QCOMPARE(QImage(twice).size(), picture.size() * 2);
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY2(!unsupported.match(QString::fromUtf8(source.readAll())).hasMatch(),
                 qPrintable(file));
    }

    // The palette block names every role the standard dialogs draw with, in
    // pairs that read well.
    const QPalette palette = TSkinManager::palette(skin);
    // Each text role must reach 4.5 against its background role, the WCAG level for normal text.
    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button},
                 {QPalette::HighlightedText, QPalette::Highlight},
                 {QPalette::ToolTipText, QPalette::ToolTipBase}};
    for (const auto& pair : pairs) {
        const double ratio =
            contrast(palette.color(pair.text).rgb(), palette.color(pair.background).rgb());
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("palette roles %1/%2: %3")
                                              .arg(pair.text)
                                              .arg(pair.background)
                                              .arg(ratio)));
    }
    // The sheet carries a SkinPalette { … } block; its body is searched for each palette key.
    static const QRegularExpression block(QStringLiteral("SkinPalette\\s*\\{([^}]*)\\}"));
    const QString entries = block.match(sheet).captured(1);
    // A key counts only at the start, or after ; or white space, and when followed by a colon. So
    // "window" is not satisfied by "window-text:".
    for (const char* key :
         {"window", "window-text", "base", "text", "button", "button-text", "highlight",
          "highlighted-text", "tooltip-base", "tooltip-text", "alarm"})
        QVERIFY2(entries.contains(QRegularExpression(
                     QStringLiteral("(^|[;\\s])%1\\s*:").arg(QLatin1String(key)))),
                 key);

    // Applying it warns about nothing, on the main window nor on a dialog.
    g_messages.clear();
    applySkin(skin);
    // The application sheet is the skin's sheet verbatim, and the application palette takes the
    // skin's window colour.
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(QApplication::palette().color(QPalette::Window), palette.color(QPalette::Window));
    // Grabbing forces painting, so style warnings raised while drawing the window and a message
    // box reach g_messages before the check.
    mock.window->grab();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tavo64"),
                    QStringLiteral("Ungültiger Parameter!"), QMessageBox::Ok);
    box.show();
    box.grab();
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

void TestSkins::skinsLookDifferent() {
    const QStringList names = TSkinManager::SkinNames();
    QList<QImage> boards;
    QList<QImage> windows;
    for (const QString& name : names) {
        // Grabs the board panel and the whole window once per skin, in list order.
        applySkin(name);
        boards << grabIn(mock.window.get(), mock.board);
        windows << mock.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QStringList tooClose;
    // Each pair is compared once, 66 pairs for twelve skins. On meanDifference's 0–255 scale, a
    // board below 6 or a window below 12 is listed as too close.
    for (int i = 0; i < names.size(); ++i) {
        for (int j = i + 1; j < names.size(); ++j) {
            // Switching repaints the board panel itself ...
            const double board = meanDifference(boards[i], boards[j]);
            // ... and the whole window differs clearly from every other skin.
            const double window = meanDifference(windows[i], windows[j]);
            if (board < 6.0 || window < 12.0)
                tooClose << QStringLiteral("%1 / %2: board %3, window %4")
                                .arg(names[i], names[j])
                                .arg(board, 0, 'f', 1)
                                .arg(window, 0, 'f', 1);
        }
    }
    QVERIFY2(tooClose.isEmpty(), qPrintable(tooClose.join(QLatin1Char('\n'))));
}

void TestSkins::textIsLegible_data() {
    addSkinRows();
}

void TestSkins::textIsLegible() {
    QFETCH(QString, skin);
    applySkin(skin);
    QWidget* window = mock.window.get();
    QStringList problems;
    // Collects every problem instead of stopping at the first, so one run reports all illegible
    // texts of a skin.
    const auto check = [&](QWidget* root, const TextSample& s) {
        const QString problem = checkText(root, s);
        if (!problem.isEmpty())
            problems << problem;
    };

    // The open menu covers the reshuffle label; read the labels with it closed.
    mock.menu->hide();
    check(window, sampleOf(QStringLiteral("lb_kopf"), mock.kopf));
    // Score labels are judged on their box: how far a long text runs past it
    // depends on the font, which is the window's business, not the skin's.
    const auto scoreBox = [this](const QString& label) {
        static const QStringList scores = {
            QStringLiteral("lb_punkte"), QStringLiteral("lb_gesamtpunkte"),
            QStringLiteral("lb_zug"), QStringLiteral("lb_time"), QStringLiteral("lb_bonus")};
        static const QStringList leaders = {QStringLiteral("lb_bester"), QStringLiteral("lb_datum"),
                                            QStringLiteral("lb_bp")};
        // Score labels are checked inside b_kopf and best-score labels inside b_punkte, each box
        // shrunk by 2 pixels on every side. Other labels get an empty rectangle and are checked
        // whole.
        const QString name = scores.contains(label)    ? QStringLiteral("b_kopf")
                             : leaders.contains(label) ? QStringLiteral("b_punkte")
                                                       : QString();
        auto* frame = name.isEmpty() ? nullptr : mock.board->findChild<QFrame*>(name);
        return frame ? frame->geometry().adjusted(2, 2, -2, -2) : QRect();
    };
    for (QLabel* l : mock.boardLabels) {
        TextSample sample = sampleOf(l->objectName(), l);
        // Frame geometry is in the parent's coordinates; shifting it by minus the label's position
        // gives the label's own coordinates, which within expects.
        const QRect frame = scoreBox(l->objectName());
        if (!frame.isEmpty())
            sample.within = frame.translated(-l->pos());
        check(window, sample);
    }
    check(window, sampleOf(QStringLiteral("btn_help"), mock.help));
    check(window, sampleOf(QStringLiteral("btn_delhighscore"), mock.deleteScores));
    mock.menu->show();

    // Buttons at rest, under the mouse, pressed and (the levels) chosen.
    QList<QPushButton*> buttons = mock.menuButtons;
    // The menu button goes first in the list, so it is checked with the menu buttons.
    buttons.prepend(mock.menuButton);
    for (QPushButton* b : buttons) {
        check(window, sampleOf(b->objectName(), b));
        // Sets the under-mouse state directly instead of moving the mouse, so hover rules apply
        // without real input. Both states are undone before the next button.
        b->setAttribute(Qt::WA_UnderMouse, true);
        check(window, sampleOf(b->objectName() + QStringLiteral(" under the mouse"), b));
        b->setDown(true);
        check(window, sampleOf(b->objectName() + QStringLiteral(" pressed"), b));
        b->setDown(false);
        b->setAttribute(Qt::WA_UnderMouse, false);
    }
    // The third menu button is checked as chosen, then unchecked again so later tests see it in
    // its normal state.
    QPushButton* level2 = mock.menuButtons[2];
    level2->setChecked(true);
    check(window, sampleOf(QStringLiteral("btn_stufe2 chosen"), level2));
    level2->setChecked(false);

    // The reshuffle request, in the skin's warning colour.
    mock.menu->hide();
    // The QCOMPARE guards that the ninth board label is lb_mischen.
    QLabel* mischen = mock.boardLabels[8];
    QCOMPARE(mischen->objectName(), QStringLiteral("lb_mischen"));
    const QString waiting = mischen->text();
    // The two-line request is re-centred in its place and checked in the alarm colour. Then the
    // previous text and its position are restored.
    mischen->setText(QStringLiteral("Kein Zug mehr möglich.\nBitte neu mischen!"));
    skinmock::centreIn(mischen, skinmock::kMischen);
    TSkinManager::setAlarm(mischen, true);
    check(window, sampleOf(QStringLiteral("lb_mischen alarm"), mischen));
    TSkinManager::setAlarm(mischen, false);
    mischen->setText(waiting);
    skinmock::centreIn(mischen, skinmock::kMischen);
    mock.menu->show();

    // The standard dialogs.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tavo64"),
                    QStringLiteral("Das Spiel ist verloren.\nNeues Spiel starten?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Labels with no text are skipped, since there is nothing to measure.
    for (QLabel* l : box.findChildren<QLabel*>()) {
        if (!l->text().isEmpty())
            check(&box, sampleOf(QStringLiteral("message box text"), l));
    }
    check(&box, sampleOf(QStringLiteral("message box button"),
                         qobject_cast<QPushButton*>(box.button(QMessageBox::Yes))));

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(QStringLiteral("Du kannst dich mit 1250 Punkten\n"
                                              "in die Bestenliste eintragen!"));
    auto* edit = new QLineEdit(QStringLiteral("Anna Bernd"));
    auto* bar = new QProgressBar;
    bar->setValue(45);
    auto* ok = new QPushButton(QStringLiteral("ok"));
    ok->setDefault(true);
    // cancel is disabled and is not checked; ok is the default button, so its default look is what
    // gets measured.
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"));
    cancel->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(heading), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(bar), static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    layout->addWidget(cancel);
    dialog.resize(320, 220);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A cursor blinking between the two grabs would change pixels and be counted as glyph.
    ok->setFocus(); // no blinking cursor in the edit box
    check(&dialog, sampleOf(QStringLiteral("dialog text"), heading));
    check(&dialog, sampleOf(QStringLiteral("dialog button"), ok));
    // No sampleOf overload covers a line edit or a progress bar, so their samples toggle the text
    // by hand: the same text back in the edit, and the bar's text shown or hidden.
    check(&dialog, TextSample{QStringLiteral("line edit"), edit, [edit](bool on) {
                                  edit->setText(on ? QStringLiteral("Anna Bernd") : QString());
                              }});
    check(&dialog, TextSample{QStringLiteral("progress bar"), bar,
                              [bar](bool on) { bar->setTextVisible(on); }});

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestSkins::propertyHooks_data() {
    addSkinRows();
}

void TestSkins::propertyHooks() {
    QFETCH(QString, skin);
    applySkin(skin);
    // Only under Deep should the menu buttons and board labels carry the skin colour.
    const bool deep = skin == TSkinManager::DesignTimeSkin();
    const auto textColour = [](QWidget* w, QPalette::ColorRole role) {
        // Polishing applies the sheet's rules to this widget before its palette is read.
        w->ensurePolished();
        return w->palette().color(role).name();
    };

    // The menu button is always in the skin colour; the menu buttons and
    // board labels exactly under Deep.
    QCOMPARE(textColour(mock.menuButton, QPalette::ButtonText), skinColourText());
    for (QPushButton* b : mock.menuButtons)
        QVERIFY2((textColour(b, QPalette::ButtonText) == skinColourText()) == deep,
                 qPrintable(b->objectName()));
    for (QLabel* l : mock.boardLabels) {
        // Outside Deep the board labels' colour is not checked here.
        if (deep)
            QCOMPARE(textColour(l, l->foregroundRole()), skinColourText());
    }
    // Marking and unmarking takes effect at once in every skin.
    QLabel* punkte = mock.boardLabels[0];
    // The first board label is marked and unmarked directly; each change must show on the next
    // read, without applying the skin again.
    TSkinManager::setSkinColored(punkte, true);
    QCOMPARE(textColour(punkte, punkte->foregroundRole()), skinColourText());
    TSkinManager::setSkinColored(punkte, false);
    if (!deep)
        QVERIFY(textColour(punkte, punkte->foregroundRole()) != skinColourText());
    // Restores the marking that colourLikeTheMainWindow gave the label, so later tests see the
    // main window's colouring.
    TSkinManager::setSkinColored(punkte, deep);

    // The board flashes in its fixed colour and returns to the skin's look;
    // the gap between two slots shows the board itself.
    const QImage before = grabIn(mock.window.get(), mock.board);
    // (128, 255) is in logical board coordinates, scaled to device pixels because the grabbed
    // images are in device pixels.
    const QPoint gap = QPoint(128, 255) * before.devicePixelRatio();
    TSkinManager::setFlash(mock.board, true);
    QCOMPARE(QColor(grabIn(mock.window.get(), mock.board).pixel(gap)), TSkinManager::FlashColor());
    TSkinManager::setFlash(mock.board, false);
    // After the flash, the board must match its earlier grab pixel for pixel. The gap must not
    // already be the flash colour, or the flash check would prove nothing.
    QCOMPARE(grabIn(mock.window.get(), mock.board), before);
    QVERIFY(QColor(before.pixel(gap)) != TSkinManager::FlashColor());
}

void TestSkins::windowFontsSurviveSwitching() {
    // Controls that were polished before the window set their fonts, as a
    // self-sizing label is: a new application sheet must not drop the fonts.
    QWidget window;
    // Object names as in the main window, so that name selectors in the sheets match these
    // widgets.
    window.setObjectName(QStringLiteral("FrmTavo64"));
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    window.setFont(windowFont);
    auto* top = new QFrame(&window);
    top->setObjectName(QStringLiteral("p_top"));
    auto* board = new QFrame(&window);
    board->setObjectName(QStringLiteral("p_karten"));
    auto* menu = new QFrame(board);
    menu->setObjectName(QStringLiteral("p_menue"));
    const struct {
        QWidget* parent;
        const char* name;
        int pixels;
        bool bold;
    } controls[] = {{top, "lb_kopf", 16, true},      {top, "btn_help", 19, true},
                    {top, "btn_menue", 11, true},    {board, "lb_gesamtpunkte", 11, true},
                    {board, "lb_punkte", 11, false}, {board, "btn_delhighscore", 13, true},
                    {menu, "btn_stufe2", 11, true}};
    QList<QWidget*> widgets;
    for (const auto& c : controls) {
        // Names starting with lb_ become labels, the rest push buttons, all with the same text.
        QWidget* w = QByteArray(c.name).startsWith("lb_")
                         ? static_cast<QWidget*>(new QLabel(QStringLiteral("Text"), c.parent))
                         : new QPushButton(QStringLiteral("Text"), c.parent);
        w->setObjectName(QLatin1String(c.name));
        w->ensurePolished();
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(c.pixels);
        font.setBold(c.bold);
        w->setFont(font);
        widgets << w;
    }
    window.show();
    // Each skin is applied in turn to the same widgets; after each one, every font must keep the
    // pixel size and weight set above.
    for (const QString& name : TSkinManager::SkinNames()) {
        applySkin(name);
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            const QFont font = widgets[int(i)]->font();
            QVERIFY2(font.pixelSize() == controls[i].pixels && font.bold() == controls[i].bold,
                     qPrintable(name + QLatin1Char(' ') + QLatin1String(controls[i].name)));
        }
    }
}

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
