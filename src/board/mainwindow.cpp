// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "apphint.h"
#include "boardview.h"
#include "controls.h"
#include "errorreport.h"
#include "headerbar.h"
#include "menupanel.h"
#include "multimediatimer.h"
#include "scorebox.h"
#include "skinmanager.h"
#include "windowvisibility.h"

#include "engine/timing.h"
#include "media/backgroundmusic.h"
#include "media/musicplayer.h"
#include "media/pemuvogel.h"
#include "media/rotateimage.h"
#include "services/animatedcursor.h"
#include "services/leaderboard.h"
#include "services/services.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <exception>

namespace tavo {

namespace {

bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Sees every key of the main window before any of its controls does.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(TFrmTavo64* window) : QObject(window), fWindow(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != fWindow)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Claimed here, so no shortcut (the menu's "&" letters) fires;
            // the key press then arrives below.
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            fWindow->FormKeyDown(key->key(), key->modifiers());
            // Keys typed while that command ran are dropped. A modifier on its
            // own runs nothing, and the key it belongs to must not be lost.
            if (!isModifier(key->key()))
                FlushKeyboardInput();
        }
        return true; // every key ends here
    }

private:
    TFrmTavo64* fWindow;
};

} // namespace

// ---- Creation -----------------------------------------------------------------------------

TFrmTavo64::TFrmTavo64(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    initBoardResources();
    fEngine = random ? std::make_unique<GameEngine>(*this, std::move(random))
                     : std::make_unique<GameEngine>(*this);
    setObjectName(QStringLiteral("FrmTavo64"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(pixelFont(11));
    setAccessibleName(QStringLiteral("Tavo64"));
    setWindowIcon(QIcon(QStringLiteral(":/art/Pemu_Vogel_Kreis_MAC_64x64.svg")));

    fAppHint = new TAppHint(this);
    fAppHint->setWindow(this);
    connect(fAppHint, &TAppHint::hintChanged, this, &TFrmTavo64::DisplayHint);
    fSkin = new TSkinManager(this);

    buildControls();
    try {
        FormCreate();
    } catch (const std::exception& e) {
        // The window opens with what was set up so far.
        ShowErrorReport(QString::fromUtf8(e.what()), this);
    }

    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    qApp->installEventFilter(new KeyPreview(this));
}

TFrmTavo64::~TFrmTavo64() {
    // Tear-down: timers first, so that no tick reaches a half-destroyed window.
    for (TCKMultimediaTimer* timer : {t_ani, t_blinker, t_midi, t_kopf}) {
        if (timer)
            timer->setEnabled(false);
    }
    // The music stops (faded out) and frees its synthesiser before the window goes.
    fMusic->shutdown();
    // The platform's own cursor again.
    for (TCursorAnimator* cursor : fCursors) {
        if (cursor)
            cursor->setOverride(false);
    }
    // The controls go while the game they report to still exists.
    fAppHint->disconnect(this);
    delete fMenu;
    delete fBoard;
    delete fHeader;
}

// The controls as the window is designed; FormCreate then arranges and fills them.
void TFrmTavo64::buildControls() {
    // ---- Header.
    fHeader = new THeaderBar(this);
    using Switch = THeaderBar::Switch;
    connect(fHeader, &THeaderBar::helpClicked, this, &TFrmTavo64::btn_helpClick);
    connect(fHeader, &THeaderBar::menuClicked, this, &TFrmTavo64::btn_menueClick);
    connect(fHeader, &THeaderBar::soundClicked, this,
            [this] { btn_soundClick(fHeader->switchButton(Switch::Sound)); });
    connect(fHeader, &THeaderBar::voiceClicked, this,
            [this] { btn_soundClick(fHeader->switchButton(Switch::Voice)); });
    connect(fHeader, &THeaderBar::hintClicked, this, &TFrmTavo64::btn_hintClick);
    connect(fHeader, &THeaderBar::insectsClicked, this, &TFrmTavo64::btn_insektClick);
    connect(fHeader, &THeaderBar::internetClicked, this, &TFrmTavo64::btn_updateClick);
    connect(fHeader, &THeaderBar::switchReleased, this, &TFrmTavo64::returnFocusToBoard);
    connect(fHeader, &THeaderBar::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fHeader, &THeaderBar::controlLeft, this, &TFrmTavo64::generic_MouseLeave);
    connect(fHeader, &THeaderBar::menuButtonMouseMove, this, [this] { GenericMouseMove(true); });
    connect(fHeader, &THeaderBar::panelMouseMove, this, [this] { GenericMouseMove(false); });

    // ---- Board, with the score box on it.
    fBoard = new TBoardView(this);
    connect(fBoard, &TBoardView::cardPressed, this, [this](int n, MouseButton b, ShiftState s) {
        guarded([&] { fEngine->CardMouseDown(n, b, s); });
    });
    connect(fBoard, &TBoardView::cardMouseMove, this, [this](int n, ShiftState s, QPoint at) {
        guarded([&] { fEngine->CardMouseMove(n, s, at); });
    });
    connect(fBoard, &TBoardView::cardReleased, this, [this](int n, MouseButton b, ShiftState s) {
        guarded([&] { fEngine->CardMouseUp(n, b, s); });
    });
    connect(fBoard, &TBoardView::cardEntered, this,
            [this](int n) { guarded([&] { fEngine->CardMouseEnter(n); }); });
    connect(fBoard, &TBoardView::cardLeft, this,
            [this] { guarded([this] { fEngine->CardMouseLeave(); }); });
    connect(fBoard, &TBoardView::slotClicked, this,
            [this](int s) { guarded([&] { fEngine->SlotClick(s); }); });
    connect(fBoard, &TBoardView::targetClicked, this,
            [this](int t) { guarded([&] { fEngine->back_oben_Click(t); }); });
    connect(fBoard, &TBoardView::targetEntered, this,
            [this](int t) { guarded([&] { fEngine->back_MouseEnter(t); }); });
    connect(fBoard, &TBoardView::targetLeft, this, &TFrmTavo64::generic_MouseLeave);
    connect(fBoard, &TBoardView::boardPressed, this,
            [this](MouseButton b) { guarded([&] { fEngine->p_karten_MouseDown(b); }); });
    connect(fBoard, &TBoardView::reshuffleClicked, this, &TFrmTavo64::bild_goClick);
    connect(fBoard, &TBoardView::undoClicked, this, &TFrmTavo64::btn_unddoClick);
    connect(fBoard, &TBoardView::insectClicked, this, &TFrmTavo64::i_aniClick);
    connect(fBoard, &TBoardView::musicClicked, this, &TFrmTavo64::lb_midiClick);
    connect(fBoard, &TBoardView::previousPieceClicked, this, &TFrmTavo64::btn_prevClick);
    connect(fBoard, &TBoardView::nextPieceClicked, this, &TFrmTavo64::btn_nextClick);
    connect(fBoard, &TBoardView::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fBoard, &TBoardView::controlLeft, this, &TFrmTavo64::generic_MouseLeave);
    connect(fBoard, &TBoardView::panelMouseMove, this, [this] { GenericMouseMove(false); });

    fScoreBox = fBoard->scoreBox();
    connect(fScoreBox, &TScoreBox::deleteLeaderboardClicked, this,
            &TFrmTavo64::btn_delhighscoreClick);
    connect(fScoreBox, &TScoreBox::buttonReleased, this, &TFrmTavo64::returnFocusToBoard);
    connect(fScoreBox, &TScoreBox::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fScoreBox, &TScoreBox::controlLeft, this, &TFrmTavo64::generic_MouseLeave);

    // ---- Menu.
    fMenu = new TMenuPanel(fBoard);
    connect(fMenu, &TMenuPanel::newGameClicked, this, &TFrmTavo64::btn_newClick);
    connect(fMenu, &TMenuPanel::levelClicked, this, &TFrmTavo64::btn_stufeClick);
    connect(fMenu, &TMenuPanel::updateClicked, this, &TFrmTavo64::btn_updateClick);
    connect(fMenu, &TMenuPanel::exitClicked, this, &TFrmTavo64::btn_exitClick);
    connect(fMenu, &TMenuPanel::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fMenu, &TMenuPanel::controlLeft, this, &TFrmTavo64::generic_MouseLeave);

    // The engine's labels: the reshuffle label on the board, the others in the score box.
    for (int i = 0; i < kLabelCount; ++i) {
        const auto id = LabelId(i);
        fLabels[std::size_t(i)] =
            id == LabelId::Mischen ? fBoard->reshuffleLabel() : fScoreBox->label(id);
    }

    // ---- Background music, shown on the board's music line.
    fMusic = new TBackgroundMusic(std::make_unique<TMusicPlayer>(), this);
    connect(fMusic, &TBackgroundMusic::textChanged, fBoard, &TBoardView::setMusicText);
    connect(fMusic, &TBackgroundMusic::pieceButtonsVisibleChanged, fBoard,
            &TBoardView::setPieceButtonsVisible);
    connect(fMusic, &TBackgroundMusic::pollingChanged, this,
            [this](bool on) { t_midi->setEnabled(on); });

    // ---- Timers. All of them let the system bundle their wakeups: a coarse timer lands
    // on whole, half or quarter seconds, so the clock, the insect and the eyes share one
    // wakeup and one repaint. The play time is read from the clock, not counted in ticks.
    // Those that animate the board pause while the window cannot be seen.
    const auto timer = [this](const char* name, quint32 interval, Qt::TimerType type) {
        auto* t = new TCKMultimediaTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(interval);
        t->setTimerType(type);
        return t;
    };
    t_blinker = timer("t_blinker", timing::kBlinkTickMs, Qt::CoarseTimer);
    connect(t_blinker, &TCKMultimediaTimer::OnTimer, this,
            [this] { guarded([this] { fEngine->t_blinkerTimer(); }); });
    t_ani = timer("t_ani", timing::kInsectTickMs, Qt::CoarseTimer);
    connect(t_ani, &TCKMultimediaTimer::OnTimer, this, &TFrmTavo64::t_aniTimer);
    t_midi = timer("t_midi", timing::kMusicPollMs, Qt::CoarseTimer);
    connect(t_midi, &TCKMultimediaTimer::OnTimer, this,
            [this] { guarded([this] { fMusic->CheckMusic(); }); });
    t_kopf = timer("t_kopf", timing::kClockTickMs, Qt::CoarseTimer);
    connect(t_kopf, &TCKMultimediaTimer::OnTimer, this, [this] {
        guarded([this] { fEngine->t_kopfTimer(); });
        ShowInternetState();
    });
    fVisibility = new TWindowVisibility(this);
    fVisibility->pauseWhileHidden(t_ani);
    fVisibility->pauseWhileHidden(t_blinker);
}

void TFrmTavo64::FormCreate() {
    // 1. The folder of the update on the maker's site.
    UpdateCategory = QStringLiteral("spiele");
    // 2. Skin.
    ApplySkin();
    // 3. The three cursors; the normal one is the screen cursor from now on.
    fCursors[1] = new TCursorAnimator(
        LoadAnimatedCursor(QStringLiteral(":/cursors/busy"), QPoint(16, 16), 100), this);
    fCursors[2] = new TCursorAnimator(
        LoadAnimatedCursor(QStringLiteral(":/cursors/normal"), QPoint(3, 2), 400), this);
    fCursors[3] = new TCursorAnimator(
        LoadAnimatedCursor(QStringLiteral(":/cursors/hover"), QPoint(11, 5), 150), this);
    // Nobody sees a cursor animate over a window the pointer is not on.
    for (TCursorAnimator* cursor : fCursors) {
        if (cursor)
            fVisibility->pauseWhileAway(cursor);
    }
    setScreenCursor(ScreenCursor::Normal);
    // 4. Title.
    fHeader->setTitle(GetProgramInfoText());
    setWindowTitle(GetAppName() + QStringLiteral(" (Vers. ") + GetAppVersion() +
                   QStringLiteral(") - freie Patience"));
    // 5. Menu hidden at the board's top left, the blinker stopped, the reshuffle label shown.
    fMenu->hide();
    fMenu->move(0, 0);
    t_blinker->setEnabled(false);
    fBoard->reshuffleLabel()->show();
    fHeader->setMarker(THeaderBar::Switch::Insects, 1);
    // The bird: its greeting clip and where a click on it leads.
    fHeader->bird()->setGreetingPlayer([this] { playGreeting(); });
    fHeader->bird()->setAddress(fSettings.birdAddress());
    // 6. The insects' pictures.
    fBoard->loadInsectPictures();
    // 8.-10. Slots and cards.
    fBoard->createSlots();
    for (int s = 1; s <= kPileCount; ++s)
        slotChanged(s);
    fBoard->createCards(*fEngine);
    // 12. Score box, 13. leaderboard, 14. header.
    layoutScoreBox();
    fLeaderboard = new TLeaderboard(this);
    connect(fLeaderboard, &TLeaderboard::changed, this, &TFrmTavo64::showLeaderboard);
    fLeaderboard->ShowLeaderboard();
    showLeaderboard();
    layoutHeader();
    // 15. The switches as stored.
    readSwitchSettings();
    // 17. Music off; the first piece after a start is piece 1. Its poll rests
    // until music is switched on: with nothing open it would have nothing to do.
    t_midi->setEnabled(false);
    fBoard->setPieceButtonsVisible(false);
}

void TFrmTavo64::layoutScoreBox() {
    fScoreBox->layOut(fBoard->slotPicture(6)->x());
    // The engine's captions of the score labels.
    for (LabelId id :
         {LabelId::Punkte, LabelId::GesamtPunkte, LabelId::Zug, LabelId::Time, LabelId::Bonus})
        labelChanged(id);
}

void TFrmTavo64::layoutHeader() {
    const QRect scoreFrame = fScoreBox->scoreFrame();
    fBoard->placeUndo(scoreFrame, fHeader->image(THeaderBar::Undo));
    controlChanged(ControlId::BtnUnddo);
    fHeader->layOut(scoreFrame, fMenu->x() + fMenu->width());
    controlChanged(ControlId::BildGo);
    controlChanged(ControlId::BildStop);
}

void TFrmTavo64::readSwitchSettings() {
    using Switch = THeaderBar::Switch;
    fHeader->setMarker(Switch::Hint, fSettings.hintsMarker());
    fHeader->bird()->setVisible(fSettings.hints());
    // DisplayHint is attached by the end of the first deal, and only while the bird is on.
    fHintHandlerAttached = false;
    fEngine->setHintSwitch(fSettings.hints());
    fHeader->placeTitle();
    fHeader->setMarker(Switch::Insects, fSettings.insects() ? 1 : 0);
    updateInsectTimer();
    const int sound = fSettings.sound() ? 1 : 0;
    fHeader->setMarker(Switch::Sound, sound);
    SetSoundState(sound);
    const int voice = fSettings.voice() ? 1 : 0;
    fHeader->setMarker(Switch::Voice, voice);
    SetVoiceState(voice);
}

// The insects' timer runs while their switch is on, and switched off only until its next
// tick has taken away the insect that is out: with the switch off every tick would do nothing.
void TFrmTavo64::updateInsectTimer() {
    const bool needed =
        fHeader->marker(THeaderBar::Switch::Insects) == 1 || fBoard->insect()->Tag == 1;
    if (needed != t_ani->Enabled())
        t_ani->setEnabled(needed);
}

// Sound effects on or off: switch, the music line and the stored value.
void TFrmTavo64::SetSoundState(int on) {
    fHeader->setSoundSwitch(on != 0);
    fEngine->setSound(on != 0);
    fSound.setEnabled(on != 0);
    fSettings.setSound(fHeader->marker(THeaderBar::Switch::Sound) != 0);
    fBoard->setMusicLineVisible(on != 0);
    fBoard->setPieceButtonsVisible(fMusic->musicOn());
}

// Spoken card names on or off. Restored silently at start; once the first game is dealt,
// switching it on greets.
void TFrmTavo64::SetVoiceState(int on) {
    fHeader->setVoiceSwitch(on != 0);
    fEngine->setVoiceSwitch(on != 0);
    fHeader->bird()->setSound(on != 0);
    if (on != 0 && fTag == 1)
        sayHint(QStringLiteral("Hallo"));
}

// ---- Showing and closing ------------------------------------------------------------------

void TFrmTavo64::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window keeps its size: a request to maximise it is turned down.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            },
            Qt::QueuedConnection);
}

void TFrmTavo64::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every other resize is refused too: back to the one size the board has.
    if (size() != QSize(kClientWidth, kClientHeight))
        QMetaObject::invokeMethod(
            this, [this] { resize(kClientWidth, kClientHeight); }, Qt::QueuedConnection);
}

void TFrmTavo64::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kFirstShowMessage)));
}

bool TFrmTavo64::event(QEvent* event) {
    if (event->type() == QEvent::Type(kFirstShowMessage)) {
        WMFirstShow();
        return true;
    }
    return QWidget::event(event);
}

void TFrmTavo64::WMFirstShow() {
    if (fTag != 0)
        return;
    // Keys reach the board, not a button.
    fBoard->setFocus(Qt::OtherFocusReason);
    // Runs in the background: the deal does not wait for the site.
    CheckForNewVersion();
    guarded([this] {
        if (fEngine->firstGame())
            fTag = 1;
    });
}

// ---- Event routing ------------------------------------------------------------------------

void TFrmTavo64::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowErrorReport(QString::fromUtf8(e.what()), this);
    }
}

// A switch or button of the header or the score box never keeps the keyboard focus.
void TFrmTavo64::returnFocusToBoard() {
    if (fBoard->isEnabled() && fBoard->isVisible())
        fBoard->setFocus(Qt::MouseFocusReason);
}

void TFrmTavo64::generic_MouseEnter(QObject* sender) {
    setScreenCursor(ScreenCursor::Hover);
    if (fHeader->marker(THeaderBar::Switch::Voice) == 1) {
        if (sender == fBoard->reshufflePicture())
            playSound(QStringLiteral("mischen"), false);
        else if (sender == fHeader->menuButton())
            playSound(QStringLiteral("menue"), false);
    }
}

void TFrmTavo64::generic_MouseLeave() {
    setScreenCursor(ScreenCursor::Normal);
    guarded([this] { fEngine->SlotMouseLeave(); });
}

void TFrmTavo64::GenericMouseMove(bool menuButton) {
    if (menuButton) {
        if (!fMenu->isVisible())
            btn_menueClick();
    } else if (fMenu->isVisible()) {
        btn_menueClick();
    }
}

void TFrmTavo64::setScreenCursor(ScreenCursor cursor) {
    if (cursor == fScreenCursor && fCursorShown)
        return;
    TCursorAnimator* next = fCursors[std::size_t(cursor)];
    if (!next)
        return;
    if (fCursorShown) {
        if (TCursorAnimator* old = fCursors[std::size_t(fScreenCursor)])
            old->setOverride(false);
    }
    next->setOverride(true);
    fScreenCursor = cursor;
    fCursorShown = true;
}

// ---- Hints --------------------------------------------------------------------------------

void TFrmTavo64::DisplayHint(const QString& text) {
    // The current hint text, readable from outside until the bird shows it.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setAccessibleDescription(shown);
    if (!fHintHandlerAttached || text.trimmed().isEmpty() || !fHeader->bird()->isVisible())
        return;
    sayHint(text);
}

// The bird speaks; the hint of the widget under the mouse waits until it has finished.
void TFrmTavo64::sayHint(const QString& text) {
    // Nested hints replace the balloon; the outermost releases the hold.
    const bool wasHeld = fAppHint->held();
    fAppHint->setHeld(true);
    const QPointer<TAppHint> hint(fAppHint);
    fHeader->bird()->SayHint(text, false);
    if (hint)
        hint->setHeld(wasHeld);
}

void TFrmTavo64::playGreeting() {
    // The bird greets while the voice is on (its Sound follows that switch) and a device exists.
    if (hasSoundDevice())
        playSound(QStringLiteral("vogelhallo"), true);
}

// ---- Presentation -------------------------------------------------------------------------

void TFrmTavo64::cardChanged(int n) {
    fBoard->showCard(n, fEngine->card(n));
}

void TFrmTavo64::cardMoved(int n, QPoint from) {
    fBoard->slideCard(n, from, fEngine->card(n));
    fMenu->keepInFront();
}

void TFrmTavo64::cardRaised(int n) {
    fBoard->raiseCard(n);
    fMenu->keepInFront();
}

void TFrmTavo64::slotChanged(int s) {
    fBoard->showSlot(s, fEngine->slot(s));
}

void TFrmTavo64::targetChanged(int t) {
    fBoard->setTargetHint(t, fEngine->target(t).Hint);
}

void TFrmTavo64::labelChanged(LabelId id) {
    TBoardLabel* label = fLabels[std::size_t(id)];
    const LabelState& state = fEngine->label(id);
    label->setCaption(state.caption);
    label->setVisible(state.visible);
    if (id == LabelId::Mischen)
        TSkinManager::setAlarm(label, state.color == LabelColor::Maroon);
}

void TFrmTavo64::controlChanged(ControlId id) {
    fBoard->showControl(id, fEngine->control(id));
}

void TFrmTavo64::levelChanged(int level) {
    fMenu->setLevel(level);
}

void TFrmTavo64::boardRepaint() {
    fBoard->repaint();
}

void TFrmTavo64::boardFlash(bool on) {
    fBoard->setFlash(on);
}

void TFrmTavo64::blinkerChanged(bool enabled) {
    t_blinker->setEnabled(enabled);
}

void TFrmTavo64::applicationHintChanged(const QString& text) {
    fAppHint->setText(text);
}

void TFrmTavo64::hintForwardingChanged(bool attached) {
    fHintHandlerAttached = attached;
}

void TFrmTavo64::birdShowHintChanged(bool on) {
    fBirdShowHint = on;
    fHeader->bird()->setShowHint(on);
}

void TFrmTavo64::screenCursorChanged(ScreenCursor cursor) {
    setScreenCursor(cursor);
}

void TFrmTavo64::playTone(int frequencyHz, int durationMs, int volume) {
    fSound.playTone(frequencyHz, durationMs, volume);
}

void TFrmTavo64::playSound(const QString& name, bool synchronous) {
    fSound.playSound(name, synchronous);
}

bool TFrmTavo64::hasSoundDevice() {
    return fSound.hasSoundDevice();
}

void TFrmTavo64::delay(int ms) {
    Delay(ms);
}

bool TFrmTavo64::askYesNo(const QString& question) {
    return AskYesNo(question, this);
}

void TFrmTavo64::offerLeaderboardEntry(int score) {
    fLeaderboard->OfferLeaderboardEntry(score);
}

void TFrmTavo64::showLeaderboard() {
    const TLeaderboardLabels& labels = fLeaderboard->labels();
    fScoreBox->showLeaderboard(labels.lb_bester, labels.lb_datum, labels.lb_bp,
                               fLeaderboard->deleteButtonVisible());
}

TPlayingCards* TFrmTavo64::card(int n) const {
    return fBoard->card(n);
}

TPicture* TFrmTavo64::slotPicture(int s) const {
    return fBoard->slotPicture(s);
}

QString TFrmTavo64::skinName() const {
    return fSkin->SkinName();
}

} // namespace tavo
