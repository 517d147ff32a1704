// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the main window as the skins see it: the same object names,
// parents, places and German texts, with pictures supplied by the caller.
// Shared by the skin test and the montage tool (tools/skins/).

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace skinmock {

// Where the reshuffle label is centred.
inline const QRect kMischen(24, 102, 71, 13);

// A picture of the given name ("F12" a card face, "b_unten" a slot, ...) at a
// logical size; a null pixmap leaves the place empty.
using PictureSource = std::function<QPixmap(const QString& name, QSize size)>;

// Paints itself like the card control: no skin background of its own.
class Card : public QWidget {
public:
    Card(QWidget* parent, const QPixmap& face) : QWidget(parent), fFace(face) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), fFace);
    }

private:
    QPixmap fFace;
};

struct Window {
    std::unique_ptr<QWidget> window;
    QFrame* top = nullptr;
    QFrame* board = nullptr;
    QFrame* menu = nullptr;
    QLabel* kopf = nullptr;
    QPushButton* menuButton = nullptr;   // btn_menue
    QPushButton* help = nullptr;         // btn_help
    QPushButton* deleteScores = nullptr; // btn_delhighscore
    QList<QPushButton*> menuButtons;     // btn_new .. btn_exit
    QList<QLabel*> boardLabels;          // score, leaderboard, reshuffle and music labels
    QList<QPushButton*> imageButtons;    // btn_sound .. btn_internet
    QList<QLabel*> slotPictures;         // i_1 .. i_18
};

inline QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y,
                     bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Sizes a label to its text and centres it on `box`, as the window does with
// the reshuffle label.
inline void centreIn(QLabel* l, const QRect& box) {
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->adjustSize();
    const int w = std::max(l->width(), box.width());
    const int h = std::max(l->height(), box.height());
    l->setGeometry(box.center().x() - w / 2 + 1, box.top(), w, h);
}

inline QLabel* picture(QWidget* parent, const QString& name, const PictureSource& source, QRect r) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    const QPixmap pixmap =
        source(name.startsWith(QLatin1String("i_")) ? QStringLiteral("b_unten") : name, r.size());
    if (!pixmap.isNull())
        l->setPixmap(pixmap);
    return l;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect r,
                           bool bold = false, int points = 0) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(bold);
    if (points > 0)
        f.setPointSize(points);
    b->setFont(f);
    return b;
}

// Builds the window with the menu open, a few cards on the board and the
// leaderboard filled. The caller shows it.
inline Window build(const PictureSource& source) {
    Window w;
    w.window = std::make_unique<QWidget>();
    QWidget* win = w.window.get();
    win->setObjectName(QStringLiteral("FrmTavo64"));
    win->setFixedSize(834, 620);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    win->setFont(font);

    w.top = new QFrame(win);
    w.top->setObjectName(QStringLiteral("p_top"));
    w.top->setGeometry(0, 0, 834, 100);
    w.board = new QFrame(win);
    w.board->setObjectName(QStringLiteral("p_karten"));
    w.board->setGeometry(0, 100, 834, 520);

    // Header
    auto* bird = picture(w.top, QStringLiteral("PemuVogel"), source, QRect(24, 14, 57, 80));
    Q_UNUSED(bird);
    // The header text as long as the window lets it run: up to 8 pixels short
    // of the first switch, elided there.
    w.kopf = label(w.top, "lb_kopf", QString(), 113, 15, true);
    {
        QFont f = w.kopf->font();
        f.setPixelSize(16);
        w.kopf->setFont(f);
        const QFontMetrics metrics(f);
        QStringList lines = {QStringLiteral("Tavo64 (Vers. 0.1.0.0) 64-Bit Anwendung"),
                             QStringLiteral("Debian GNU/Linux 12 (bookworm) "
                                            "(Vers. 6.18.44-fc-v1607-amd64) 64-Bit")};
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, 625 - 8 - 113);
        w.kopf->setText(lines.join(QLatin1Char('\n')));
        w.kopf->adjustSize();
    }
    const struct {
        const char* name;
        const char* picture;
        int x;
    } icons[] = {{"btn_internet", "btn_internet_64x64", 625},
                 {"btn_insekt", "fliege_1_25x25", 668},
                 {"btn_hint", "Pemu_Vogel_Kreis_MAC_64x64", 701},
                 {"btn_voice", "btn_voice", 734},
                 {"btn_sound", "btn_sound", 767}};
    for (const auto& icon : icons) {
        QPushButton* b = button(w.top, icon.name, QString(), QRect(icon.x, 16, 25, 25));
        const QPixmap pixmap = source(QLatin1String(icon.picture), QSize(25, 25));
        if (!pixmap.isNull()) {
            b->setIcon(pixmap);
            b->setIconSize(QSize(25, 25));
        }
        w.imageButtons << b;
    }
    w.help = button(w.top, "btn_help", QStringLiteral("?"), QRect(800, 16, 25, 25), true, 14);
    w.menuButton =
        button(w.top, "btn_menue", QStringLiteral("Menü"), QRect(113, 75, 100, 25), true);

    // Board: target piles, reshuffle, slots
    for (int t = 1; t <= 4; ++t)
        picture(w.board, QStringLiteral("back_%1").arg(t), source,
                QRect(25 + 120 * t, 15, 86, 110));
    picture(w.board, QStringLiteral("bild_go"), source, QRect(32, 20, 78, 76));
    for (int s = 1; s <= 18; ++s)
        w.slotPictures << picture(
            w.board, QStringLiteral("i_%1").arg(s), source,
            QRect(25 + 120 * ((s - 1) % 6), 140 + 120 * ((s - 1) / 6), 86, 110));

    // Cards: the top card of some piles, an Ace on a target pile, one fanned pile.
    const struct {
        int face;
        int x;
        int y;
    } cards[] = {{27, 152, 23},  {40, 392, 23},  {5, 32, 148},   {19, 152, 148},
                 {44, 392, 148}, {12, 512, 148}, {31, 32, 268},  {50, 272, 268},
                 {8, 392, 268},  {23, 632, 268}, {36, 152, 388}, {2, 272, 388},
                 {47, 512, 388}, {16, 632, 388}, {29, 632, 368}, {42, 632, 348}};
    for (const auto& c : cards) {
        const QPixmap face = source(QStringLiteral("F%1").arg(c.face), QSize(72, 96));
        auto* card = new Card(w.board, face);
        card->setGeometry(c.x, c.y, 72, 96);
    }

    // Score box and leaderboard
    auto* kopfBox = new QFrame(w.board);
    kopfBox->setObjectName(QStringLiteral("b_kopf"));
    kopfBox->setFrameShape(QFrame::Panel);
    kopfBox->setFrameShadow(QFrame::Raised);
    kopfBox->setGeometry(625, 6, 200, 57);
    auto* punkteBox = new QFrame(w.board);
    punkteBox->setObjectName(QStringLiteral("b_punkte"));
    punkteBox->setFrameShape(QFrame::Panel);
    punkteBox->setFrameShadow(QFrame::Raised);
    punkteBox->setGeometry(625, 62, 200, 72);
    w.boardLabels << label(w.board, "lb_punkte", QStringLiteral("Punkte:      120"), 630, 8)
                  << label(w.board, "lb_gesamtpunkte", QStringLiteral("Punkte ges.: 760"), 720, 8,
                           true)
                  << label(w.board, "lb_time", QStringLiteral("Spielzeit:    00:04:17"), 630, 20)
                  << label(w.board, "lb_zug", QStringLiteral("Züge:         12"), 630, 32)
                  << label(w.board, "lb_bonus", QStringLiteral("Zeitbonus: 640"), 628, 44)
                  << label(w.board, "lb_bester",
                           QStringLiteral("Bestenliste:\nName:\nAnna\nBernd\nClara"), 630, 62)
                  << label(w.board, "lb_datum",
                           QStringLiteral("\nDatum:\n11.12.25\n02.12.25\n28.11.25"), 700, 62)
                  << label(w.board, "lb_bp", QStringLiteral("\nPunkte:\n2310\n1980\n1420"), 754, 62)
                  << label(w.board, "lb_mischen", QStringLiteral("bitte warten..."), 24, 102);
    centreIn(w.boardLabels.last(), kMischen);
    w.deleteScores =
        button(w.board, "btn_delhighscore", QStringLiteral("X"), QRect(802, 64, 21, 18), true, 10);
    auto* midi =
        label(w.board, "lb_midi",
              QStringLiteral("Hintergrundmusik ist aus. Leertase (Space) für ein!"), 26, 504);
    midi->setGeometry(26, 504, 772, 13);
    midi->setAlignment(Qt::AlignCenter);
    w.boardLabels << midi << label(w.board, "btn_prev", QStringLiteral("<<"), 2, 504)
                  << label(w.board, "btn_next", QStringLiteral(">>"), 808, 504);

    // The open menu, over everything on the board
    w.menu = new QFrame(w.board);
    w.menu->setObjectName(QStringLiteral("p_menue"));
    w.menu->setGeometry(0, 0, 213, 241);
    const struct {
        const char* name;
        const char* text;
        int x;
        int y;
    } entries[] = {{"btn_new", "&Neues Spiel", 1, 1},
                   {"btn_stufe1", "Schwierigkeitsstufe &1", 1, 42},
                   {"btn_stufe2", "Schwierigkeitsstufe &2", 1, 83},
                   {"btn_stufe3", "Schwierigkeitsstufe &3", 1, 124},
                   {"btn_update", "Download akt. Version", 0, 165},
                   {"btn_exit", "Beenden", 1, 205}};
    for (const auto& e : entries) {
        QPushButton* b =
            button(w.menu, e.name, QString::fromUtf8(e.text), QRect(e.x, e.y, 211, 35), true);
        w.menuButtons << b;
    }
    for (int i = 1; i <= 3; ++i)
        w.menuButtons[i]->setCheckable(true);
    w.menuButtons[1]->setChecked(true);
    w.menu->raise();
    return w;
}

} // namespace skinmock
