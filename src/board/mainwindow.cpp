#include "mainwindow.h"

#include "apphint.h"
#include "controls.h"
#include "headerbar.h"
#include "menupanel.h"
#include "multimediatimer.h"
#include "playingcards.h"
#include "scorebox.h"
#include "skinmanager.h"

#include "engine/timing.h"
#include "services/animatedcursor.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include <exception>

namespace tavo {

namespace {

// Dynamic properties that route events to the shared handlers.
constexpr char kCardNumber[] = "tavoCard";
constexpr char kGenericHover[] = "tavoGenericHover";
constexpr char kMenuMove[] = "tavoMenuMove";
constexpr char kFocusReturn[] = "tavoFocusReturn";

Qt::CursorShape cursorShape(CardCursor cursor) {
    return cursor == CardCursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

MouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

ShiftState shiftOf(const QMouseEvent* event, bool doubleClick = false) {
    ShiftState s;
    const Qt::KeyboardModifiers m = event->modifiers();
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    s.alt = m.testFlag(Qt::AltModifier);
    const Qt::MouseButtons b = event->buttons();
    s.left = b.testFlag(Qt::LeftButton);
    s.right = b.testFlag(Qt::RightButton);
    s.middle = b.testFlag(Qt::MiddleButton);
    s.doubleClick = doubleClick;
    return s;
}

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
        ShowInfo(QString::fromUtf8(e.what()), this);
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
    // The platform's own cursor again.
    for (TCursorAnimator* cursor : fCursors) {
        if (cursor)
            cursor->setOverride(false);
    }
    // The controls go while the game they report to still exists.
    fAppHint->disconnect(this);
    delete fMenu;
    delete p_karten;
    delete fHeader;
    fCards.fill(nullptr);
    fSlots.fill(nullptr);
}

template <typename T> void TFrmTavo64::bindGeneric(T* widget) {
    widget->setProperty(kGenericHover, true);
    widget->installEventFilter(this);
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

    // ---- Board.
    p_karten = new TSkinPanel(this, QStringLiteral("p_karten"), QRect(0, 100, kClientWidth, 520));
    p_karten->setFocusPolicy(Qt::StrongFocus);
    p_karten->setProperty(kMenuMove, true);
    p_karten->setMouseTracking(true);
    p_karten->installEventFilter(this);

    for (int t = 1; t <= kTargetCount; ++t) {
        auto* back = new TPicture(p_karten, QStringLiteral("back_%1").arg(t), board::targetRect(t));
        back->setPicture(artPicture(QStringLiteral("back_%1").arg(t)));
        back->installEventFilter(this);
        connect(back, &TPicture::clicked, this,
                [this, t] { guarded([this, t] { fEngine->back_oben_Click(t); }); });
        back_[std::size_t(t)] = back;
    }
    back_[1]->setProperty(kMenuMove, true);
    back_[1]->setMouseTracking(true);
    // While a target pile has no count hint, it is named for its suit.
    const QString targetNames[kTargetCount + 1] = {
        QString(), QStringLiteral("Ablage Karo"), QStringLiteral("Ablage Herz"),
        QStringLiteral("Ablage Pik"), QStringLiteral("Ablage Kreuz")};
    for (int t = 1; t <= kTargetCount; ++t) {
        TPicture* back = back_[std::size_t(t)];
        back->setProperty(kAccessibleFallback, targetNames[t]);
        back->setAccessibleDescription(targetNames[t]);
        back->setHint(QString());
    }

    bild_go = new TPicture(p_karten, QStringLiteral("bild_go"), QRect(32, 20, 78, 76));
    bild_go->setPicture(artPicture(QStringLiteral("bild_go")));
    bild_go->setCursor(Qt::PointingHandCursor);
    connect(bild_go, &TPicture::clicked, this, [this] { bild_goClick(); });
    bindGeneric(bild_go);
    bild_stop = new TPicture(p_karten, QStringLiteral("bild_stop"), QRect(31, 20, 79, 76));
    bild_stop->setPicture(artPicture(QStringLiteral("bild_stop")));
    bild_stop->setCursor(Qt::PointingHandCursor);
    bild_stop->hide();
    bindGeneric(bild_stop);

    fSlotUnten = artPicture(QStringLiteral("b_unten"));
    fSlotNova = artPicture(QStringLiteral("b_nova"));
    fSlotNova1 = artPicture(QStringLiteral("b_nova_1"));

    lb_mischen = new TBoardLabel(p_karten, QStringLiteral("lb_mischen"), QPoint(24, 102),
                                 QStringLiteral("bitte warten..."));
    lb_mischen->setCentredIn(QRect(24, 102, 71, 13));
    lb_mischen->setProperty(kMenuMove, true);
    lb_mischen->setMouseTracking(true);
    lb_mischen->installEventFilter(this);

    fScoreBox = new TScoreBox(p_karten);
    connect(fScoreBox, &TScoreBox::deleteLeaderboardClicked, this,
            &TFrmTavo64::btn_delhighscoreClick);
    connect(fScoreBox, &TScoreBox::buttonReleased, this, &TFrmTavo64::returnFocusToBoard);
    connect(fScoreBox, &TScoreBox::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fScoreBox, &TScoreBox::controlLeft, this, &TFrmTavo64::generic_MouseLeave);

    btn_unddo = new TPicture(p_karten, QStringLiteral("btn_unddo"), QRect(792, 148, 16, 16));
    btn_unddo->setCursor(Qt::PointingHandCursor);
    btn_unddo->hide();
    connect(btn_unddo, &TPicture::clicked, this, [this] { btn_unddoClick(); });
    bindGeneric(btn_unddo);

    i_ani = new TPicture(p_karten, QStringLiteral("i_ani"), QRect(748, 204, 60, 60));
    i_ani->setCursor(Qt::PointingHandCursor);
    i_ani->setHint(QStringLiteral("Fang mich! Dafür gibt es 5 Punkte."));
    connect(i_ani, &TPicture::clicked, this, [this] { i_aniClick(); });

    lb_midi =
        new TBoardLabel(p_karten, QStringLiteral("lb_midi"), QPoint(26, 504),
                        QStringLiteral("Hintergrundmusik ist aus. Leertase (Space) für ein!"));
    lb_midi->setCentredIn(QRect(26, 504, 772, 13));
    lb_midi->setCursor(Qt::PointingHandCursor);
    connect(lb_midi, &TBoardLabel::clicked, this, [this] { lb_midiClick(); });
    bindGeneric(lb_midi);
    btn_prev =
        new TBoardLabel(p_karten, QStringLiteral("btn_prev"), QPoint(2, 504), QStringLiteral("<<"));
    btn_next = new TBoardLabel(p_karten, QStringLiteral("btn_next"), QPoint(808, 504),
                               QStringLiteral(">>"));
    for (TBoardLabel* b : {btn_prev, btn_next}) {
        b->setCursor(Qt::PointingHandCursor);
        bindGeneric(b);
    }
    connect(btn_prev, &TBoardLabel::clicked, this, [this] { btn_prevClick(); });
    connect(btn_next, &TBoardLabel::clicked, this, [this] { btn_nextClick(); });

    // ---- Menu.
    fMenu = new TMenuPanel(p_karten);
    connect(fMenu, &TMenuPanel::newGameClicked, this, &TFrmTavo64::btn_newClick);
    connect(fMenu, &TMenuPanel::levelClicked, this, &TFrmTavo64::btn_stufeClick);
    connect(fMenu, &TMenuPanel::updateClicked, this, &TFrmTavo64::btn_updateClick);
    connect(fMenu, &TMenuPanel::exitClicked, this, &TFrmTavo64::btn_exitClick);
    connect(fMenu, &TMenuPanel::controlEntered, this, &TFrmTavo64::generic_MouseEnter);
    connect(fMenu, &TMenuPanel::controlLeft, this, &TFrmTavo64::generic_MouseLeave);

    // The engine's labels: the reshuffle label on the board, the others in the score box.
    for (int i = 0; i < kLabelCount; ++i) {
        const auto id = LabelId(i);
        fLabels[std::size_t(i)] = id == LabelId::Mischen ? lb_mischen : fScoreBox->label(id);
    }

    // ---- Timers.
    t_blinker = new TCKMultimediaTimer(this);
    t_blinker->setObjectName(QStringLiteral("t_blinker"));
    t_blinker->setInterval(timing::kBlinkTickMs);
    connect(t_blinker, &TCKMultimediaTimer::OnTimer, this,
            [this] { guarded([this] { fEngine->t_blinkerTimer(); }); });
    t_ani = new TCKMultimediaTimer(this);
    t_ani->setObjectName(QStringLiteral("t_ani"));
    t_ani->setInterval(timing::kInsectTickMs);
    t_midi = new TCKMultimediaTimer(this);
    t_midi->setObjectName(QStringLiteral("t_midi"));
    t_midi->setInterval(timing::kMusicPollMs);
    t_kopf = new TCKMultimediaTimer(this);
    t_kopf->setObjectName(QStringLiteral("t_kopf"));
    t_kopf->setInterval(timing::kClockTickMs);
    connect(t_kopf, &TCKMultimediaTimer::OnTimer, this,
            [this] { guarded([this] { fEngine->t_kopfTimer(); }); });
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
    setScreenCursor(ScreenCursor::Normal);
    // 4. Title.
    fHeader->setTitle(GetProgramInfoText());
    setWindowTitle(GetAppName() + QStringLiteral(" (Vers. ") + GetAppVersion() +
                   QStringLiteral(") - freie Patience"));
    // 5. Menu hidden at the board's top left, the blinker stopped, the reshuffle label shown.
    fMenu->hide();
    fMenu->move(0, 0);
    t_blinker->setEnabled(false);
    lb_mischen->show();
    fHeader->setMarker(THeaderBar::Switch::Insects, 1);
    // 6. The insects' pictures.
    const char* const insects[4] = {"fliege_1", "fliege_2", "kaefer_1", "kaefer_2"};
    for (std::size_t i = 0; i < fInsectPictures.size(); ++i)
        fInsectPictures[i] = LoadPngPicture(QStringLiteral(":/art/") + QLatin1String(insects[i]));
    i_ani->setPicture(artPicture(QStringLiteral("fliege_1")));
    // 8.-10. Slots and cards.
    createSlots();
    createCards();
    // 12. Score box, 13. leaderboard, 14. header.
    layoutScoreBox();
    layoutHeader();
    // 15. The switches as stored.
    readSwitchSettings();
    // 16. (The leaderboard's delete button went to its corner with the score box.)
    // 17. Music off.
    my_midi_nr = 0;
    my_musik = false;
    my_midi = GetTempDir() + QStringLiteral("~TAVO.TMP");
    btn_prev->hide();
    btn_next->hide();
}

void TFrmTavo64::createSlots() {
    int x = 25;
    int y = 140;
    for (int s = 1; s <= kPileCount; ++s) {
        auto* slot = new TPicture(p_karten, QStringLiteral("i_%1").arg(s),
                                  QRect(x, y, board::kSlotWidth, board::kSlotHeight));
        slot->setPicture(fSlotUnten);
        slot->setAccessibleDescription(QStringLiteral("Stapel %1").arg(s));
        slot->show();
        connect(slot, &TPicture::clicked, this,
                [this, s] { guarded([this, s] { fEngine->SlotClick(s); }); });
        bindGeneric(slot);
        fSlots[std::size_t(s)] = slot;
        slotChanged(s);
        x += 120;
        if (s % 6 == 0) {
            x = 25;
            y += 120;
        }
    }
}

void TFrmTavo64::createCards() {
    for (int n = 1; n <= cards::kCount; ++n) {
        auto* c = new TPlayingCards(p_karten);
        c->card() = fEngine->card(n);
        c->card().visible = false;
        c->card().Animation = false;
        c->resize(board::kCardWidth, board::kCardHeight);
        c->setProperty(kCardNumber, n);
        c->installEventFilter(this);
        connect(c, &TPlayingCards::OnMouseEnter, this,
                [this, n] { guarded([this, n] { fEngine->CardMouseEnter(n); }); });
        connect(c, &TPlayingCards::OnMouseLeave, this,
                [this] { guarded([this] { fEngine->CardMouseLeave(); }); });
        fCards[std::size_t(n)] = c;
        c->sync();
    }
}

void TFrmTavo64::layoutScoreBox() {
    fScoreBox->layOut(fSlots[6]->x());
    // The engine's captions of the score labels.
    for (LabelId id :
         {LabelId::Punkte, LabelId::GesamtPunkte, LabelId::Zug, LabelId::Time, LabelId::Bonus})
        labelChanged(id);
}

void TFrmTavo64::layoutHeader() {
    const QRect scoreFrame = fScoreBox->scoreFrame();
    btn_unddo->move(scoreFrame.x() + scoreFrame.width() - btn_unddo->width() -
                        btn_unddo->width() / 3,
                    fSlots[1]->y());
    btn_unddo->setPicture(fHeader->image(THeaderBar::Undo));
    controlChanged(ControlId::BtnUnddo);
    fHeader->layOut(scoreFrame, fMenu->x() + fMenu->width());
    controlChanged(ControlId::BildGo);
    controlChanged(ControlId::BildStop);
}

void TFrmTavo64::readSwitchSettings() {
    using Switch = THeaderBar::Switch;
    const TSwitchSettings s = ReadSwitchSettings(AppRegKey());
    fHeader->setMarker(Switch::Hint, s.hints);
    fHeader->bird()->setVisible(s.hints == 1);
    fEngine->setHintSwitch(s.hints == 1);
    fHeader->placeTitle();
    fHeader->setMarker(Switch::Insects, s.insects);
    fHeader->setMarker(Switch::Sound, s.sound);
    SetSoundState(s.sound);
    fHeader->setMarker(Switch::Voice, s.voice);
    SetVoiceState(s.voice);
}

// Sound effects on or off: switch, the music line and the stored value.
void TFrmTavo64::SetSoundState(int on) {
    fHeader->setSoundSwitch(on != 0);
    fEngine->setSound(on != 0);
    WriteRegString(AppRegKey(), QLatin1String(regname::Sound),
                   QString::number(fHeader->marker(THeaderBar::Switch::Sound)));
    lb_midi->setVisible(on != 0);
    btn_prev->setVisible(my_musik);
    btn_next->setVisible(my_musik);
}

// Spoken card names on or off. Restored silently at start.
void TFrmTavo64::SetVoiceState(int on) {
    fHeader->setVoiceSwitch(on != 0);
    fEngine->setVoiceSwitch(on != 0);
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
    p_karten->setFocus(Qt::OtherFocusReason);
    // The quiet check for a newer version comes here once the update exists.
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
        ShowInfo(QString::fromUtf8(e.what()), this);
    }
}

bool TFrmTavo64::cardEvent(int n, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        guarded([&] { fEngine->CardMouseDown(n, buttonOf(me->button()), shiftOf(me, dbl)); });
        return true;
    }
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint client = fCards[std::size_t(n)]->mapTo(this, me->position().toPoint());
        guarded([&] { fEngine->CardMouseMove(n, shiftOf(me), client); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        guarded([&] { fEngine->CardMouseUp(n, buttonOf(me->button()), shiftOf(me)); });
        return true;
    }
    default:
        return false;
    }
}

bool TFrmTavo64::eventFilter(QObject* watched, QEvent* event) {
    const QVariant cardNumber = watched->property(kCardNumber);
    if (cardNumber.isValid())
        return cardEvent(cardNumber.toInt(), event);

    switch (event->type()) {
    case QEvent::Enter:
        for (int t = 1; t <= kTargetCount; ++t) {
            if (watched == back_[std::size_t(t)])
                guarded([this, t] { fEngine->back_MouseEnter(t); });
        }
        if (watched->property(kGenericHover).toBool())
            generic_MouseEnter(watched);
        break;
    case QEvent::Leave:
        if (watched->property(kGenericHover).toBool() ||
            std::find(back_.begin() + 1, back_.end(), watched) != back_.end())
            generic_MouseLeave();
        break;
    case QEvent::MouseMove:
        if (watched->property(kMenuMove).toBool()) {
            auto* w = static_cast<QWidget*>(watched);
            const auto* me = static_cast<QMouseEvent*>(event);
            // A move that a child passed on belongs to that child, not to this panel.
            if (!w->childAt(me->position().toPoint()))
                GenericMouseMove(false);
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == p_karten) {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (!p_karten->childAt(me->position().toPoint())) {
                const MouseButton b = buttonOf(me->button());
                guarded([this, b] { fEngine->p_karten_MouseDown(b); });
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched->property(kFocusReturn).toBool())
            returnFocusToBoard();
        break;
    default:
        break;
    }
    return false;
}

// A switch or button of the header or the score box never keeps the keyboard focus.
void TFrmTavo64::returnFocusToBoard() {
    if (p_karten->isEnabled() && p_karten->isVisible())
        p_karten->setFocus(Qt::MouseFocusReason);
}

void TFrmTavo64::generic_MouseEnter(QObject* sender) {
    setScreenCursor(ScreenCursor::Hover);
    if (fHeader->marker(THeaderBar::Switch::Voice) == 1) {
        if (sender == bild_go)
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
    // The bird's balloon shows it here once the bird exists.
}

// ---- Presentation -------------------------------------------------------------------------

void TFrmTavo64::cardChanged(int n) {
    TPlayingCards* c = fCards[std::size_t(n)];
    if (!c)
        return;
    c->card() = fEngine->card(n);
    c->sync();
}

void TFrmTavo64::cardMoved(int n, QPoint from) {
    TPlayingCards* c = fCards[std::size_t(n)];
    if (!c)
        return;
    const PlayingCard& record = fEngine->card(n);
    // The widget slides from where it lies now (which is `from`).
    c->card().left = from.x();
    c->card().top = from.y();
    c->card().Animation = record.Animation;
    c->Move(record.top, record.left, record.enabled, record.visible);
    c->card() = record;
    c->sync();
    fMenu->keepInFront();
}

void TFrmTavo64::cardRaised(int n) {
    if (TPlayingCards* c = fCards[std::size_t(n)])
        c->raise();
    fMenu->keepInFront();
}

void TFrmTavo64::slotChanged(int s) {
    TPicture* slot = fSlots[std::size_t(s)];
    if (!slot)
        return;
    const SlotState& state = fEngine->slot(s);
    switch (state.picture) {
    case SlotPicture::Unten:
        slot->setPicture(fSlotUnten);
        break;
    case SlotPicture::Nova:
        slot->setPicture(fSlotNova);
        break;
    case SlotPicture::Nova1:
        slot->setPicture(fSlotNova1);
        break;
    }
    slot->setVisible(state.visible);
    slot->setHint(state.Hint);
    slot->setCursor(cursorShape(state.cursor));
}

void TFrmTavo64::targetChanged(int t) {
    back_[std::size_t(t)]->setHint(fEngine->target(t).Hint);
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
    TPicture* control = nullptr;
    switch (id) {
    case ControlId::BildGo:
        control = bild_go;
        break;
    case ControlId::BildStop:
        control = bild_stop;
        break;
    case ControlId::BtnUnddo:
        control = btn_unddo;
        break;
    }
    const ControlState& state = fEngine->control(id);
    control->setVisible(state.visible);
    control->setHint(state.Hint);
    control->setCursor(cursorShape(state.cursor));
}

void TFrmTavo64::levelChanged(int level) {
    fMenu->setLevel(level);
}

void TFrmTavo64::boardRepaint() {
    p_karten->repaint();
}

void TFrmTavo64::boardFlash(bool on) {
    TSkinManager::setFlash(p_karten, on);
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
}

void TFrmTavo64::screenCursorChanged(ScreenCursor cursor) {
    setScreenCursor(cursor);
}

// Tones and clips arrive with the sound effects; until then the game is silent.
void TFrmTavo64::playTone(int, int, int) {}
void TFrmTavo64::playSound(const QString&, bool) {}
bool TFrmTavo64::hasSoundDevice() {
    return false;
}

void TFrmTavo64::delay(int ms) {
    Delay(ms);
}

bool TFrmTavo64::askYesNo(const QString& question) {
    return AskYesNo(question, this);
}

void TFrmTavo64::offerLeaderboardEntry(int) {}

QString TFrmTavo64::skinName() const {
    return fSkin->SkinName();
}

} // namespace tavo
