// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutwindow.h"

#include "scrollingtext.h"

#include "services/glassbutton.h"
#include "services/gradientpanel.h"
#include "services/services.h"
#include "services/windowmover.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace tavo {

namespace {

// kBackground is both the window's palette colour and the first colour of the bottom panel's
// gradient. kLightBlue is the gradient's second colour, and also serves as the tooltip background
// and the button's outer border.
const QColor kBackground(0x33, 0x5E, 0xA8);     // 11034163
const QColor kLightBlue(0xD1, 0xE1, 0xFA);      // 16441809
const QColor kTextBackground(0x9A, 0x7B, 0x1F); // 2063258
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kButtonBack(0x3A, 0x6E, 0xA5); // 10841658
const QColor kButtonGlow(0x35, 0x6B, 0x8E); // 9333301
// The button's shine while the mouse is over it. FormMouseMove checks for this exact colour to
// know when to put white back.
const QColor kLime(0x00, 0xFF, 0x00);
// kScrollInterval is applied in FormCreate, which runs after the constructor has set 30, so the
// text scrolls at 35.
constexpr int kBottomSteps = 1000;
constexpr int kScrollInterval = 35;

// HelpText appends "\r\n" to each entry, so every entry becomes one line of the scrolling text and
// an empty entry becomes a blank line.
const char* const kDescription[] = {
    "#Spielbeschreibung:",
    "Das Ziel von Tavo64 besteht darin, aus sämtlichen Karten, die in den unteren 18 Stapeln "
    "verteilt sind,",
    "auf die vier obigen Zielstapel in aufsteigender Reihenfolge von Ass bis König zu verteilen.",
    "Dazu mußt Du die Karten des unteren Stapels nach Farbe und absteigender Reihenfolge "
    "sortieren,",
    "in dem Du die oberste Karte eines Kartenstapels mit der Maus erfasst und auf die "
    "dazugehörige Karte",
    "schiebst. Passt eine Karte auf einem Stapel von oben, ordnet sich diese automatisch ein.",
    "Beispiel: Nehme die Kreuz Dame und setze sie auf Kreuz König. Willst Du sehen welche Karten",
    "sich unterhalb der oberen Karte befinden, so klicke einfach auf den Rahmen der Karte.",
    "Dies funktioniert auch durch Doppelklick der rechten Maustaste.",
    "",
    "Dir stehen 3 Schwierigkeitsstufen zur Verfügung.",
    "Beim Start von Tavo64 ist die Schwierigkeitsstufe 1 eingestellt.",
    "Stufe 1: Du darfst die Karten dreimal neu mischen.",
    "             Wenn ein König auf einem Stapel oben liegt,",
    "             darfst Du ihn auf ein leeres Feld ziehen.",
    "Stufe 2: Du darfst die Karten zweimal neu mischen.",
    "             Ein oben aufliegender König darf nicht verschoben werden.",
    "Stufe 3: Du darfst die Karten einmal neu mischen.",
    "             Ein oben aufliegender König darf nicht verschoben werden.",
    "",
    "Dir steht mit Hilfe des Vogels ein Tipp für den",
    "nächsten Zug zur Seite. Klicke dafür auf die freie Fläche neben einer Karte die rechte "
    "Maustaste.",
    "Dies muss aber nicht der optimalste Zug sein.",
    "",
    "Hast du mehr wie einen Zug getätigt kannst du mit der \"Undo Taste\" den aktuellen Zug "
    "rückgängig machen.",
    "Mit der Taste \"F2\" kannst du ein Layout auswählen.",
    "Auch schwirren Insekten rum. Wenn du eines fängst erhältst du 5 Punkte.",
    "Eine Bestenliste der drei Besten ist integriert und kann auch gelöscht werden.",
    "",
    "Das Programm wurde ausgiebig getestet. Der Einsatz erfolgt jedoch auf eigenes Risiko.",
    "Eine Haftung des Herstellers für jedwede Mängel oder Folgen in Bezug auf den Einsatz der "
    "Software",
    "besteht nicht.",
};

// Lines as a text list takes them: a break is "\r\n", "\n" or "\r"; a break at the very end
// starts no further line.
QStringList splitLines(const QString& text) {
    // "\r\n" comes first in the alternation, so a two-character break splits once instead of
    // leaving an empty line between "\r" and "\n". "a\r\nb\n" splits into ["a","b",""], and the
    // trailing empty entry is dropped.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // Only one trailing empty entry is removed: "a\n\n" gives ["a",""], keeping the blank line the
    // text really has.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Falls back to the primary screen when the widget is null or not yet on a screen. The result can
// still be null, which is why Prepare checks it.
QScreen* screenOf(QWidget* widget) {
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

// applyTransparentColor masks out every pixel of exactly this colour, wherever the face is
// rendered outside the scrolling text.
const QColor TForm_Ueber::kTransparentColor(0x8A, 0xBE, 0xD2); // 13811338

// The window is parented to the main window and frameless. FormCreate must come last, because it
// reads fMainWindow and the layout and overrides the sizes and interval set here.
TForm_Ueber::TForm_Ueber(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), fMainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form_Ueber"));
    // This is only the starting size: FormCreate may change it relative to the main window, and
    // Prepare sets the final one.
    resize(kDesignWidth, kDesignHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);

    // With stretch factor 1, the scrolling text takes all the height that the fixed 40-pixel
    // bottom panel leaves free.
    ScrollingText = new TScrollingText(this);
    ScrollingText->setObjectName(QStringLiteral("ScrollingText"));
    ScrollingText->setColor(kTextBackground);
    ScrollingText->setTextColor(kNavy);
    ScrollingText->setInterval(30);
    layout->addWidget(ScrollingText, 1);

    PanBottom = new TGradientPanel(this, kBackground, kLightBlue, kBottomSteps);
    PanBottom->setObjectName(QStringLiteral("PanBottom"));
    PanBottom->setFixedHeight(kBottomHeight);
    PanBottom->setCursor(Qt::SizeAllCursor);
    QFont panelFont = PanBottom->font();
    panelFont.setBold(true);
    PanBottom->setFont(panelFont);
    QPalette panelPalette = PanBottom->palette();
    panelPalette.setColor(QPalette::WindowText, Qt::white);
    PanBottom->setPalette(panelPalette);
    layout->addWidget(PanBottom);

    // The geometry is inside the bottom panel. Prepare later recentres the button horizontally and
    // keeps this y.
    btn_ende = new TGlassButton(PanBottom, QStringLiteral("&Schließen"), QRect(191, 7, 99, 25));
    btn_ende->setObjectName(QStringLiteral("btn_ende"));
    btn_ende->setCornerRadius(10);
    btn_ende->setBackColor(kButtonBack);
    btn_ende->setForeColor(Qt::white);
    btn_ende->setGlowColor(kButtonGlow);
    btn_ende->setShineColor(Qt::white);
    btn_ende->setOuterBorderColor(kLightBlue);
    btn_ende->setInnerBorderColor(kButtonBack);
    QFont buttonFont;
    buttonFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    buttonFont.setPointSize(10);
    buttonFont.setBold(true);
    btn_ende->setFont(buttonFont);
    btn_ende->setCursor(Qt::PointingHandCursor);
    btn_ende->setFocusPolicy(Qt::NoFocus);
    connect(btn_ende, &QAbstractButton::clicked, this, &TForm_Ueber::btn_endeClick);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The menu entry and the button share btn_endeClick. Only the scrolling text opens the menu,
    // at its local click point mapped to the screen.
    Schliessen1 = PopupMenu->addAction(QStringLiteral("ESC - Schließen"));
    Schliessen1->setObjectName(QStringLiteral("Schliessen1"));
    connect(Schliessen1, &QAction::triggered, this, &TForm_Ueber::btn_endeClick);
    ScrollingText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ScrollingText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(ScrollingText->mapToGlobal(at)); });

    // Keys reach the window before any of its parts; the glow follows the mouse over the
    // window, the bottom panel and the button.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ScrollingText),
                       static_cast<QWidget*>(PanBottom), static_cast<QWidget*>(btn_ende)})
        w->installEventFilter(this);
    // Mouse tracking makes MouseMove arrive without a held button, which the glow needs. The
    // scrolling text is left out, and eventFilter ignores its moves anyway.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(PanBottom),
                       static_cast<QWidget*>(btn_ende)})
        w->setMouseTracking(true);

    // The bottom panel is the handle the window is dragged by, which is why it shows the SizeAll
    // cursor.
    fMover = new TWindowMover(this, Qt::LeftButton, Qt::LeftButton);
    fMover->addHandle(PanBottom);

    FormCreate();
}

TForm_Ueber::~TForm_Ueber() = default;

void TForm_Ueber::FormCreate() {
    // The margin keeps a kBorderWidth strip of the window background around the scrolling text and
    // panel.
    layout()->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);

    // The window becomes 80 pixels smaller than the main window's frame in each dimension, but
    // only when that frame is at least 350 high or 500 wide respectively. For example, a 900×700
    // frame gives 820×620, while a 400×300 frame keeps the design size.
    if (fMainWindow) {
        const QSize main = fMainWindow->frameGeometry().size();
        if (main.height() >= 350)
            resize(width(), main.height() - 80);
        if (main.width() >= 500)
            resize(main.width() - 80, height());
    }

    // QToolTip's palette is application-wide, so this recolours every tooltip in the program, not
    // only this window's.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, kLightBlue);
    QToolTip::setPalette(hints);

    setWindowTitle(QStringLiteral("Informationen zum Programm"));
    // An alpha of 220 gives an opacity of about 0.86 for the whole window.
    setWindowOpacity(kAlpha / 255.0);

    ScrollingText->setColor(kTextBackground);
    ScrollingText->setTextColor(kNavy);
    ScrollingText->setInterval(kScrollInterval);
}

// An all-blank text creates no window at all. The width is the widest line plus 20. The height is
// the smaller of the current height and lines × line height + 50, so 10 lines of height 16 give
// 210 when the form is 540 high. A screen narrower than the text limits the width to the screen
// width minus 20.
std::unique_ptr<TForm_Ueber> TForm_Ueber::Prepare(const QString& text, QWidget* mainWindow) {
    if (TrimStr(text).isEmpty())
        return nullptr;
    auto form = std::make_unique<TForm_Ueber>(mainWindow);
    form->ScrollingText->setLines(splitLines(text));

    int w = form->ScrollingText->GetMaxTextWidth() + 20;
    int h = form->height();
    const int needed =
        int(form->ScrollingText->Lines().size()) * form->ScrollingText->GetTextHeight() + 50;
    if (needed < h)
        h = needed;
    if (QScreen* screen = screenOf(mainWindow); screen && screen->geometry().width() < w)
        w = screen->geometry().width() - 20;
    form->resize(w, h);
    // Centres the button in the new width, keeping its y. A 600-wide window puts the 99-wide
    // button at x 250.
    form->btn_ende->move((w - form->btn_ende->width()) / 2, form->btn_ende->y());
    return form;
}

// exec blocks until the window is closed. The unique_ptr then deletes the window as Start returns.
void TForm_Ueber::Start(const QString& text, QWidget* mainWindow) {
    const std::unique_ptr<TForm_Ueber> form = Prepare(text, mainWindow);
    if (form)
        form->exec();
}

// Centring and FormActivate happen only on the first show, guarded by fActivated. The mask is
// rebuilt on every show, because the size may have changed.
void TForm_Ueber::showEvent(QShowEvent* event) {
    if (!fActivated)
        CentreWindow(this, fMainWindow);
    QDialog::showEvent(event);
    if (!fActivated) {
        fActivated = true;
        FormActivate();
    }
    applyTransparentColor();
}

// Before the first show there is nothing to mask yet; showEvent builds the mask then.
void TForm_Ueber::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible())
        applyTransparentColor();
}

// Scrolling starts only if the joined lines contain something other than whitespace.
void TForm_Ueber::FormActivate() {
    if (!TrimStr(ScrollingText->Lines().join(QStringLiteral("\r\n"))).isEmpty())
        ScrollingText->setActive(true);
}

void TForm_Ueber::btn_endeClick() {
    reject();
}

// Any sender other than the button resets the shine to white only when it is currently lime, so a
// shine colour set elsewhere is left alone.
void TForm_Ueber::FormMouseMove(QObject* sender) {
    if (sender == btn_ende)
        btn_ende->setShineColor(kLime);
    else if (btn_ende->ShineColor() == kLime)
        btn_ende->setShineColor(Qt::white);
}

void TForm_Ueber::applyTransparentColor() {
    // Brings child geometries up to date after a resize. Otherwise the excluded ScrollingText
    // rectangle and the rendered panel could be stale.
    layout()->activate();
    // Everything but the scrolling text, which is drawn in colours that never meet the key.
    QImage face(size(), QImage::Format_RGB32);
    // Starting from black means pixels the render leaves untouched never match the key.
    face.fill(Qt::black);
    {
        QPainter painter(&face);
        render(&painter, QPoint(), QRegion(rect()) - QRegion(ScrollingText->geometry()),
               QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    const QRgb key = kTransparentColor.rgb();
    QRegion seeThrough;
    // Each maximal horizontal run of key pixels in a row becomes a one-pixel-high rectangle. Key
    // pixels at x 3 to 6 on row y add QRect(3, y, 4, 1). Format_RGB32 pixels and QColor::rgb()
    // both carry full alpha, so the comparison is exact.
    for (int y = 0; y < face.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(face.constScanLine(y));
        int x = 0;
        while (x < face.width()) {
            if (row[x] != key) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < face.width() && row[x] == key)
                ++x;
            seeThrough += QRect(from, y, x - from, 1);
        }
    }
    // With no key pixels the mask is cleared, so the whole rectangle shows. Otherwise the window
    // keeps its rectangle minus the runs.
    if (seeThrough.isEmpty())
        clearMask();
    else
        setMask(QRegion(rect()) - seeThrough);
}

// The filter is installed on the window, the scrolling text, the panel and the button. Escape on
// any of them closes the window and is consumed; mouse moves are only observed.
bool TForm_Ueber::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched != ScrollingText) {
            // A move over the button that the button leaves to its panel is still the button's.
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // The global position is tested against the button's own rectangle, so a move the
            // panel receives over the button still counts as the button's.
            FormMouseMove(btn_ende->rect().contains(btn_ende->mapFromGlobal(at)) ? btn_ende
                                                                                 : watched);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- The help command ---------------------------------------------------------------------

QString HelpText() {
    // The system information comes first, then every description line, each followed by "\r\n".
    QString text = GetSystemInfoText();
    for (const char* line : kDescription)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

void ShowHelpWindow(QWidget* mainWindow) {
    TForm_Ueber::Start(HelpText(), mainWindow);
}

} // namespace tavo
