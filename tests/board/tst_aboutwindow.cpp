// SPDX-License-Identifier: GPL-3.0-or-later
// The about and help window and its scrolling text: the help text, the window's size for short,
// long and wide texts, the scroll arithmetic, links, closing, the glow, the transparent colour
// and moving it by its bottom panel.

#include "board/aboutwindow.h"
#include "board/scrollingtext.h"

#include "services/glassbutton.h"
#include "services/gradientpanel.h"
#include "services/services.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tavo;

namespace {

// Builds `count` lines made of `stem` and the line's index. For example, numberedLines(3) gives
// Zeile0, Zeile1 and Zeile2. A count of zero or less gives an empty list.
QStringList numberedLines(int count, const QString& stem = QStringLiteral("Zeile")) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << stem + QString::number(i);
    return lines;
}

QString textOf(const QStringList& lines) {
    // Each line ends with CR LF, the last one included. Three lines give
    // "Zeile0\r\nZeile1\r\nZeile2\r\n", the same line ending the help text is checked to have.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A font whose lines are `height` pixels high, when one of the installed faces has one.
QFont fontWithLineHeight(int height) {
    // Tries each family at pixel sizes 4 to 40 in that order and returns the first font whose
    // metrics give exactly the wanted line height.
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Serif"}) {
        for (int px = 4; px <= 40; ++px) {
            QFont font(QString::fromLatin1(family));
            font.setPixelSize(px);
            if (QFontMetrics(font).height() == height)
                return font;
        }
    }
    // When no face matches, a default font comes back. The caller compares its height before using
    // it, so that data row is simply not added.
    return QFont();
}

// Scrolls until the text starts again from the bottom; the number of steps that took.
int stepsUntilRestart(TScrollingText& text) {
    // The text counts as restarted when the offset is back at the widget's height, the value it
    // starts from once activated. The cap of 100000 steps ends a text that never restarts, and the
    // -1 it then returns fails the caller's comparison.
    const int bottom = text.height();
    for (int steps = 1; steps <= 100000; ++steps) {
        text.ScrollStep();
        if (text.Offset() == bottom)
            return steps;
    }
    return -1;
}

// A mouse move without buttons, as the mouse passing over `widget` at `at`.
void moveOver(QWidget* widget, QPoint at) {
    // No button pressed and none held makes this a hover, not a drag. Sent straight to the widget,
    // it reaches the widget wherever the real pointer is.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Queues `answer` on a zero timer, then calls Start. The timer runs inside the event loop Start
// keeps while the window is up, finds the window as the active modal widget and hands it to
// `answer`, which must close it. If no modal TForm_Ueber is found, `answer` is not called, `seen`
// stays false and the check after Start fails.
void openAndAnswer(const QString& text, const std::function<void(TForm_Ueber*)>& answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TForm_Ueber*>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = true;
        answer(form);
    });
    TForm_Ueber::Start(text);
    QVERIFY2(seen, "the window did not come up");
}

} // namespace

// Keeps the links it is asked to open.
class LinkRecorder : public TScrollingText {
public:
    // The addresses OpenLink was given, in click order.
    QStringList opened;

protected:
    // Records the address instead of opening it and reports success, so a test can see which lines
    // the text treats as links.
    bool OpenLink(const QString& address) override {
        opened << address;
        return true;
    }
};

class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    void helpTextFollowsSystemInformation();
    void emptyTextOpensNothing();
    void windowParts();
    void windowSize_data();
    void windowSize();
    void scrollsUntilTextLeftTopThenRestarts_data();
    void scrollsUntilTextLeftTopThenRestarts();
    void drawsOnlyVisibleLines();
    void titleIsBold();
    void linksFromSecondLineOn();
    void closes_data();
    void closes();
    void buttonGlowsUnderMouse();
    void transparentColorIsSeeThrough();
    void movedByBottomPanel_data();
    void movedByBottomPanel();
};

// The help text is the system information followed by 32 lines. Cutting off the information and
// splitting on CR LF leaves one empty element after the closing break, which is removed before
// counting.
void TestAboutWindow::helpTextFollowsSystemInformation() {
    const QString text = HelpText();
    const QString info = GetSystemInfoText();
    QVERIFY(text.startsWith(info));
    QVERIFY(text.endsWith(QStringLiteral("besteht nicht.\r\n")));
    QStringList lines = text.mid(info.size()).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the closing break
    QCOMPARE(lines.size(), 32);
    QCOMPARE(lines.first(), QStringLiteral("#Spielbeschreibung:"));
    // Lines 11, 21, 25 and 30 of the text (counted with the information as line 1) are empty.
    for (int i : {9, 19, 23, 28})
        QVERIFY2(lines.at(i).isEmpty(), qPrintable(QString::number(i)));
    // The indented lines keep their 13 leading blanks; they only widen the window.
    for (int i : {13, 14, 16, 18}) {
        // Thirteen leading blanks followed by a non-blank character means exactly 13 leading
        // blanks.
        QVERIFY(lines.at(i).startsWith(QString(13, u' ')));
        QVERIFY(!lines.at(i).at(13).isSpace());
    }
    // The two indented lines at 16 and 18 are the same text.
    QCOMPARE(lines.at(16), lines.at(18));
    QCOMPARE(lines.at(24), QStringLiteral("Hast du mehr wie einen Zug getätigt kannst du mit der "
                                          "\"Undo Taste\" den aktuellen Zug rückgängig machen."));
}

void TestAboutWindow::emptyTextOpensNothing() {
    // Text made only of blanks, line breaks and tabs counts as empty, so Prepare gives no window.
    QVERIFY(!TForm_Ueber::Prepare(QStringLiteral(" \r\n\t ")));
    bool opened = false;
    // If a modal widget did come up, it is recorded and closed, so the test fails instead of
    // hanging in Start.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    TForm_Ueber::Start(QString());
    // Lets the queued timer run after Start has returned, so a window Start might have opened is
    // still caught.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
}

void TestAboutWindow::windowParts() {
    TForm_Ueber form;
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.windowTitle(), QStringLiteral("Informationen zum Programm"));
    // The opacity is stored as 0 to 1 and is scaled back to the 0 to 255 range for the comparison.
    QCOMPARE(qRound(form.windowOpacity() * 255), 220);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0x33, 0x5E, 0xA8));
    QCOMPARE(form.ScrollingText->Color(), QColor(0x9A, 0x7B, 0x1F));
    QCOMPARE(form.ScrollingText->TextColor(), QColor(0x00, 0x00, 0x80));
    QCOMPARE(form.ScrollingText->Interval(), 35);
    QVERIFY(!form.ScrollingText->Active());
    QCOMPARE(form.PanBottom->StartColor(), QColor(0x33, 0x5E, 0xA8));
    QCOMPARE(form.PanBottom->EndColor(), QColor(0xD1, 0xE1, 0xFA));
    QCOMPARE(form.PanBottom->Steps(), 1000);
    QCOMPARE(form.PanBottom->cursor().shape(), Qt::SizeAllCursor);
    QCOMPARE(form.btn_ende->text(), QStringLiteral("&Schließen"));
    QCOMPARE(form.btn_ende->size(), QSize(99, 25));
    QCOMPARE(form.btn_ende->CornerRadius(), 10);
    QCOMPARE(form.btn_ende->BackColor(), QColor(0x3A, 0x6E, 0xA5));
    QCOMPARE(form.btn_ende->GlowColor(), QColor(0x35, 0x6B, 0x8E));
    QCOMPARE(form.btn_ende->ShineColor(), QColor(Qt::white));
    QCOMPARE(form.btn_ende->OuterBorderColor(), QColor(0xD1, 0xE1, 0xFA));
    // With no focus, the button never takes keyboard focus away from the window, whose Esc and
    // Alt+S are tested in closes.
    QCOMPARE(form.btn_ende->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.Schliessen1->text(), QStringLiteral("ESC - Schließen"));

    // Two pixels of border around the text and the bottom panel.
    form.resize(480, 308);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The width is 480 less 2 × 2 = 476. The text's height is 308 less both borders and the
    // 40-pixel panel, 264, and the panel starts at 2 + 264 = 266.
    QCOMPARE(form.ScrollingText->geometry(), QRect(2, 2, 476, 264));
    QCOMPARE(form.PanBottom->geometry(), QRect(2, 266, 476, 40));
}

void TestAboutWindow::windowSize_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("withMainWindow");
    // Names the size rule a row checks. The test picks its comparisons by this word.
    QTest::addColumn<QString>("expect");

    QTest::addRow("short text: as high as its lines plus 50")
        << numberedLines(3) << true << "short";
    QTest::addRow("long text: the main window's height less 80")
        << numberedLines(200) << true << "long";
    QTest::addRow("long text without main window: the designed height")
        << numberedLines(200) << false << "design";
    QTest::addRow("wider than the screen: 20 pixels narrower than the screen")
        << QStringList{QString(2000, u'W'), QStringLiteral("kurz")} << true << "wide";
}

void TestAboutWindow::windowSize() {
    QFETCH(QStringList, lines);
    QFETCH(bool, withMainWindow);
    QFETCH(QString, expect);
    // The main window is never shown; only its 834 × 620 size enters the window's height.
    QWidget main;
    main.resize(834, 620);
    // Without a main window, nullptr is passed and the long text keeps the designed height.
    const auto form = TForm_Ueber::Prepare(textOf(lines), withMainWindow ? &main : nullptr);
    QVERIFY(form);
    const int lineHeight = form->ScrollingText->GetTextHeight();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The closing CR LF from textOf adds no empty last line.
    QCOMPARE(form->ScrollingText->Lines(), lines);

    if (expect == QLatin1String("wide")) {
        // A line of 2000 W is wider than the screen, so the width is capped at the screen's width
        // less 20.
        QCOMPARE(form->width(), screenWidth - 20);
    } else {
        // Otherwise the window is the widest line plus 20. For example, a 300-pixel line gives a
        // width of 320.
        QCOMPARE(form->width(), form->ScrollingText->GetMaxTextWidth() + 20);
        QVERIFY(form->width() < screenWidth);
    }
    // For example, three lines of 13 pixels give 3 × 13 + 50 = 89. The long text gives 620 − 80 =
    // 540.
    if (expect == QLatin1String("short"))
        QCOMPARE(form->height(), 3 * lineHeight + 50);
    else if (expect == QLatin1String("long"))
        QCOMPARE(form->height(), 620 - 80);
    else if (expect == QLatin1String("design"))
        QCOMPARE(form->height(), 308);
    // The 99-pixel button is centred. For example, a width of 480 puts it at x = (480 − 99) / 2 =
    // 190.
    QCOMPARE(form->btn_ende->x(), (form->width() - 99) / 2);
}

void TestAboutWindow::scrollsUntilTextLeftTopThenRestarts_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("steps"); // -1: height + lines x line height of the font

    const QFont thirteen = fontWithLineHeight(13);
    // Added only when a face with 13-pixel lines exists. The text starts 230 pixels down and moves
    // one pixel a step until all 60 × 13 = 780 pixels of lines have left the top: 230 + 780 = 1010
    // steps.
    if (QFontMetrics(thirteen).height() == 13)
        QTest::addRow("60 lines of 13 pixels in 230 pixels") << thirteen << 60 << 230 << 1010;
    // The interface font's line height depends on the system, so these rows ask the widget for it
    // (steps −1).
    QFont ui = QApplication::font();
    ui.setPointSize(8);
    QTest::addRow("interface font, 60 lines") << ui << 60 << 230 << -1;
    QTest::addRow("interface font, one line") << ui << 1 << 100 << -1;
}

void TestAboutWindow::scrollsUntilTextLeftTopThenRestarts() {
    QFETCH(QFont, font);
    QFETCH(int, lines);
    QFETCH(int, height);
    QFETCH(int, steps);
    TScrollingText text;
    text.setTextFont(font);
    text.setLines(numberedLines(lines));
    text.resize(300, height);
    text.setActive(true);
    QCOMPARE(text.Offset(), height); // starts just below the bottom edge
    if (steps < 0)
        steps = height + lines * text.LineHeight();
    QCOMPARE(stepsUntilRestart(text), steps);
    QCOMPARE(stepsUntilRestart(text), steps); // and again, endlessly
    // 1 pixel every 35 ms in the window.
    TForm_Ueber form;
    // The window sets the step interval; the widget alone was stepped by hand above.
    QCOMPARE(form.ScrollingText->Interval(), 35);
}

// 500 lines are far taller than the 230-pixel widget, so most lines are outside it on every step
// of one full pass.
void TestAboutWindow::drawsOnlyVisibleLines() {
    TScrollingText text;
    text.setLines(numberedLines(500));
    text.resize(300, 230);
    text.setActive(true);
    // Steps in one full pass, from the text just below the bottom until its last line has left the
    // top.
    const int total = 230 + 500 * text.LineHeight();
    for (int step = 0; step < total; ++step) {
        text.ScrollStep();
        // At most the lines that fit, one more for the line cut at the top and one cut at the
        // bottom; the first of them is not wholly above the top edge.
        QVERIFY(text.EndLine() - text.StartLine() <= text.NumLines() + 1);
        // When StartLine is past EndLine, no line is drawn and the position check is skipped.
        if (text.StartLine() <= text.EndLine())
            QVERIFY(text.StartLine() * text.LineHeight() + text.Offset() > -text.LineHeight());
    }
}

void TestAboutWindow::titleIsBold() {
    // The same word as a title and as plain text: the title is drawn without its "#" and
    // heavier.
    const auto inkOf = [](const QString& line) {
        // A widget 40 pixels high starts at offset 40, so 40 steps bring the single line to offset
        // 0.
        TScrollingText text;
        text.setLines({line});
        text.resize(200, 40);
        text.setActive(true);
        for (int i = 0; i < 40; ++i)
            text.ScrollStep(); // the line now at the top
        // Ink is every pixel of the drawn buffer that differs from the background colour.
        const QImage image = text.Buffer().toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += QColor(image.pixel(x, y)) != text.Color();
        return ink;
    };
    const int plain = inkOf(QStringLiteral("Spielbeschreibung:"));
    const int title = inkOf(QStringLiteral("#Spielbeschreibung:"));
    QVERIFY(plain > 0);
    QVERIFY2(title > plain, qPrintable(QStringLiteral("%1 vs %2").arg(title).arg(plain)));
}

void TestAboutWindow::linksFromSecondLineOn() {
    LinkRecorder text;
    text.setLines({QStringLiteral("http://erste.example/"),
                   QStringLiteral("http://zweite.example/"), QStringLiteral("Text")});
    text.resize(300, 100);
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    text.setActive(true);
    // At offset 0, line i covers the rows from i × lh to (i + 1) × lh, so the points below use the
    // middle of a line.
    while (text.Offset() != 0)
        text.ScrollStep(); // line 0 at the top edge
    const int lh = text.LineHeight();

    moveOver(&text, QPoint(150, lh / 2));
    QCOMPARE(text.ActiveLine(), 0);
    QCOMPARE(text.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(150, lh / 2));
    QVERIFY(text.opened.isEmpty());

    moveOver(&text, QPoint(150, lh + lh / 2));
    QCOMPARE(text.ActiveLine(), 1);
    QCOMPARE(text.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(150, lh + lh / 2));
    QCOMPARE(text.opened, QStringList{QStringLiteral("http://zweite.example/")});

    moveOver(&text, QPoint(150, 2 * lh + lh / 2));
    QCOMPARE(text.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(150, 2 * lh + lh / 2));
    QCOMPARE(text.opened.size(), 1);
}

void TestAboutWindow::closes_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("Esc") << "Esc";
    QTest::addRow("Esc while the mouse is on the text") << "Esc on text";
    QTest::addRow("Schließen clicked") << "button";
    QTest::addRow("Alt+S") << "mnemonic";
    QTest::addRow("pop-up menu ESC - Schließen") << "menu";
}

void TestAboutWindow::closes() {
    QFETCH(QString, how);
    bool scrolling = false;
    // Start returns only once the window is closed, so reaching the checks below means each way of
    // closing worked.
    openAndAnswer(HelpText(), [&](TForm_Ueber* form) {
        // The window must be active for the key clicks to reach it.
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Read while the window is open: showing the window starts the scrolling.
        scrolling = form->ScrollingText->Active();
        if (how == QLatin1String("Esc"))
            QTest::keyClick(form, Qt::Key_Escape);
        else if (how == QLatin1String("Esc on text"))
            QTest::keyClick(form->ScrollingText, Qt::Key_Escape);
        else if (how == QLatin1String("button"))
            QTest::mouseClick(form->btn_ende, Qt::LeftButton);
        else if (how == QLatin1String("mnemonic"))
            QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
        else
            form->Schliessen1->trigger();
    });
    // Checked here because the lambda's result is only visible after Start returns.
    QVERIFY(scrolling);
    // No modal widget is left, so the window is really closed, not just hidden behind another.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestAboutWindow::buttonGlowsUnderMouse() {
    // The shine colour is the glow: green while the mouse is over the button, and back to white
    // when it moves onto the panel or the window's border.
    const auto form = TForm_Ueber::Prepare(HelpText());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Does the same as the file's moveOver helper, which this local lambda hides within the
    // method.
    const auto moveOver = [](QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    moveOver(form->btn_ende, QPoint(10, 10));
    QCOMPARE(form->btn_ende->ShineColor(), QColor(0x00, 0xFF, 0x00));
    moveOver(form->PanBottom, QPoint(3, 3));
    QCOMPARE(form->btn_ende->ShineColor(), QColor(Qt::white));
    // The glow is turned on again first, so the next check shows that leaving through the window's
    // border also ends it.
    moveOver(form->btn_ende, QPoint(50, 12));
    moveOver(form.get(), QPoint(1, 1));
    QCOMPARE(form->btn_ende->ShineColor(), QColor(Qt::white));
}

void TestAboutWindow::transparentColorIsSeeThrough() {
    const auto form = TForm_Ueber::Prepare(HelpText());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->mask().isEmpty()); // none of its colours is the key

    // Painting the panel in the key colour and rebuilding the mask cuts the panel out of the
    // window. The button drawn on the panel, the text and the two-pixel border stay in the mask.
    form->PanBottom->setColors(TForm_Ueber::kTransparentColor, TForm_Ueber::kTransparentColor);
    form->applyTransparentColor();
    const QRect panel = form->PanBottom->geometry();
    QVERIFY(!form->mask().contains(panel.topLeft() + QPoint(3, 3)));
    // Near the middle of the 99 × 25 button.
    QVERIFY(form->mask().contains(form->btn_ende->mapTo(form.get(), QPoint(49, 12))));
    QVERIFY(form->mask().contains(form->ScrollingText->geometry().center()));
    QVERIFY(form->mask().contains(QPoint(0, 0))); // the border
}

void TestAboutWindow::movedByBottomPanel_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("moves");
    QTest::addRow("left button") << Qt::LeftButton << true;
    QTest::addRow("right button") << Qt::RightButton << false;
}

void TestAboutWindow::movedByBottomPanel() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, moves);
    const auto form = TForm_Ueber::Prepare(HelpText());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Moving the window to a fixed place first gives the drag a known starting position.
    form->move(40, 40);
    const QPoint start = form->pos();
    // The press at (5, 5) and the move to (35, 15) are 30 pixels right and 10 down, so a left drag
    // moves the window by (30, 10). A right drag leaves it in place.
    QTest::mousePress(form->PanBottom, button, {}, QPoint(5, 5));
    QTest::mouseMove(form->PanBottom, QPoint(35, 15));
    QTest::mouseRelease(form->PanBottom, button, {}, QPoint(5, 5));
    QCOMPARE(form->pos(), moves ? start + QPoint(30, 10) : start);
    // No override cursor is left behind after the release.
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
