// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/controls.h"
#include "board/headerbar.h"

#include <QPushButton>
#include <QtTest>

using namespace tavo;

// The header in a stand-in window, with every signal written to a log.
class TestHeaderBar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportsItsControls_data();
    void reportsItsControls();
    void switchesLineUpWithTheScoreFrame();

private:
    // A missing control aborts the whole run through qFatal instead of failing one case, so
    // callers never get a null widget.
    QWidget* child(const QString& name) const {
        auto* w = fWindow->findChild<QWidget*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    std::unique_ptr<QWidget> fWindow;
    THeaderBar* fHeader = nullptr;
    // Holds the names of the emitted signals in emission order. QTEST compares the whole list, so
    // both extra signals and their order count.
    QStringList fLog;
};

void TestHeaderBar::init() {
    initBoardResources();
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(834, 620);
    fHeader = new THeaderBar(fWindow.get());
    // The score frame spans x 625 to 825 and the menu button is to end at x 213.
    // switchesLineUpWithTheScoreFrame checks the places that follow from these numbers.
    fHeader->layOut(QRect(625, 6, 200, 57), 213);
    fLog.clear();
    // Each entry pairs a parameterless header signal with the word logged for it. The loop below
    // connects them all, so any unexpected signal shows up in the log.
    const std::pair<void (THeaderBar::*)(), const char*> signals_[] = {
        {&THeaderBar::helpClicked, "help"},
        {&THeaderBar::menuClicked, "menu"},
        {&THeaderBar::soundClicked, "sound"},
        {&THeaderBar::voiceClicked, "voice"},
        {&THeaderBar::hintClicked, "hint"},
        {&THeaderBar::insectsClicked, "insects"},
        {&THeaderBar::internetClicked, "internet"},
        {&THeaderBar::switchReleased, "released"},
        {&THeaderBar::menuButtonMouseMove, "menu button move"},
        {&THeaderBar::panelMouseMove, "panel move"},
    };
    for (const auto& [signal, line] : signals_)
        connect(fHeader, signal, this, [this, line] { fLog << QLatin1String(line); });
    fWindow->show();
    // A window that never gets exposed fails the case here, before any mouse event is sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestHeaderBar::cleanup() {
    fWindow.reset();
}

void TestHeaderBar::reportsItsControls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("log");
    // A switch hands the focus back as its button goes up, before its click runs.
    QTest::addRow("sound switch") << "btn_sound"
                                  << "click" << QStringList{"released", "sound"};
    QTest::addRow("voice switch") << "btn_voice"
                                  << "click" << QStringList{"released", "voice"};
    QTest::addRow("bird switch") << "btn_hint"
                                 << "click" << QStringList{"released", "hint"};
    QTest::addRow("insect switch") << "btn_insekt"
                                   << "click" << QStringList{"released", "insects"};
    QTest::addRow("internet button") << "btn_internet"
                                     << "click" << QStringList{"released", "internet"};
    // A right click on a switch only releases it: the released signal comes, but the sound click
    // does not.
    QTest::addRow("right button on a switch") << "btn_sound"
                                              << "right click" << QStringList{"released"};
    QTest::addRow("help button") << "btn_help"
                                 << "click" << QStringList{"help"};
    QTest::addRow("menu button") << "btn_menue"
                                 << "click" << QStringList{"menu"};
    QTest::addRow("move over the menu button") << "btn_menue"
                                               << "move" << QStringList{"menu button move"};
    // Moves sent to p_top go to (400, 85) unless the title's centre is asked for. Only the first
    // of the two is reported.
    QTest::addRow("move over the free header") << "p_top"
                                               << "move" << QStringList{"panel move"};
    QTest::addRow("a move the title passed on") << "p_top"
                                                << "move over title" << QStringList{};
}

void TestHeaderBar::reportsItsControls() {
    QFETCH(QString, control);
    QFETCH(QString, action);
    QWidget* w = child(control);
    if (action == QLatin1String("click")) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (action == QLatin1String("right click")) {
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(5, 5));
    } else {
        const QPoint at = action == QLatin1String("move over title")
                              ? child(QStringLiteral("lb_kopf"))->geometry().center()
                              : QPoint(400, 85);
        // Only p_top gets the computed point. Every other control is moved over at (5, 5) in its
        // own coordinates.
        const QPoint where = control == QLatin1String("p_top") ? at : QPoint(5, 5);
        QMouseEvent move(QEvent::MouseMove, where, w->mapToGlobal(where), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTEST(fLog, "log");
}

// From the frame's right edge at 825, the help button sits at 800, and each next switch is 33
// further left (its 25 plus a gap of 8), giving 767, 734, 701 and 668. The internet button takes
// the frame's left edge at 625, and the menu button, at 113 with width 100, ends at 213.
void TestHeaderBar::switchesLineUpWithTheScoreFrame() {
    // Right to left from the frame's right edge, a third of a button apart; the
    // internet button at its left edge; the menu button ends where asked.
    const std::pair<const char*, QRect> places[] = {
        {"btn_help", QRect(800, 16, 25, 25)},   {"btn_sound", QRect(767, 16, 25, 25)},
        {"btn_voice", QRect(734, 16, 25, 25)},  {"btn_hint", QRect(701, 16, 25, 25)},
        {"btn_insekt", QRect(668, 16, 25, 25)}, {"btn_internet", QRect(625, 16, 25, 25)},
        {"btn_menue", QRect(113, 75, 100, 25)},
    };
    for (const auto& [name, place] : places)
        QCOMPARE(child(QLatin1String(name))->geometry(), place);
}

QTEST_MAIN(TestHeaderBar)
#include "tst_headerbar.moc"
