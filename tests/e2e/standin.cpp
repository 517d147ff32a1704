// A tiny stand-in with the outside shape of the game window, used to prove the
// end-to-end harness (X server, buses, accessibility reading, real mouse and key
// events) while the real program is not built. Not part of the product.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

namespace {

// Card n (1..52) is named by suit (n-1)/13 and rank (n-1)%13; n = 14 gives suit 1 and rank 0,
// "Karo Ass".
const std::array<QString, 4> suits{"Kreuz", "Karo", "Herz", "Pik"};
const std::array<QString, 13> ranks{"Ass",  "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben",
                                    "Acht", "Neun", "Zehn", "Bube", "Dame", "König"};

// Slots are numbered from 1, six per row, 120 px apart: s = 1 gives (25, 140), s = 7 gives (25,
// 260), s = 18 gives (625, 380).
QPoint slotPos(int s) {
    return {25 + 120 * ((s - 1) % 6), 140 + 120 * ((s - 1) / 6)};
}

class Board;

class Card : public QWidget {
public:
    Card(int n, Board* board);
    int n;
    int pile = 0;

protected:
    // Paints the accessible name, so the drawn text and what accessibility reading reports are the
    // same.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, accessibleName());
    }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Board* board_;
    QPoint home_;
    bool dragging_ = false;
};

class Board : public QWidget {
public:
    // The board takes the 834 x 520 below the top 100 px of the 620-high window; piles_ has 19
    // entries so pile numbers 1..18 index directly.
    explicit Board(QWidget* parent) : QWidget(parent) {
        setGeometry(0, 100, 834, 520);
        setAutoFillBackground(true);
        moves_ = new QLabel(this);
        moves_->move(630, 32);
        points_ = new QLabel(this);
        points_->move(630, 8);
        for (int n = 1; n <= 52; ++n)
            cards_.push_back(new Card(n, this));
        piles_.resize(19);
        // The private two-argument overload that sets counters and labels, not QWidget::show.
        show(0, 0);
    }

    void deal() {
        for (int i = 0; i < 52; ++i) {
            Card* c = cards_[i];
            // Round-robin over piles 1..18: 52 = 2 x 18 + 16, so piles 1..16 get three cards and
            // piles 17 and 18 get two.
            c->pile = i % 18 + 1;
            piles_[c->pile].push_back(c);
            c->move(slotPos(c->pile) + QPoint(7, 8));
            c->show();
            // Raising each card in deal order puts the last card of a pile on top, matching the
            // back of its piles_ vector.
            c->raise();
        }
    }

    bool isTop(Card* c) const { return piles_[c->pile].back() == c; }

    // Lays c on the pile whose slot lies under its top-left corner and whose top card
    // is its successor; false when there is none.
    bool drop(Card* c) {
        const QPoint at = c->pos();
        for (int s = 1; s <= 18; ++s) {
            const QPoint sl = slotPos(s);
            // The card's top-left corner must lie within x from sl.x to sl.x + 86 and y from sl.y
            // - 55 to sl.y + 110; for slot 2 at (145, 140), a corner at (150, 100) qualifies.
            if (s == c->pile || piles_[s].empty() || piles_[s].back()->n != c->n + 1 ||
                at.x() < sl.x() || at.x() > sl.x() + 86 || at.y() < sl.y() - 55 ||
                at.y() > sl.y() + 110)
                continue;
            // Press accepts only top cards, so popping the back removes exactly c.
            piles_[c->pile].pop_back();
            c->pile = s;
            piles_[s].push_back(c);
            c->move(sl + QPoint(7, 8));
            c->raise();
            // Each successful drop adds one move and 10 points.
            show(moveCount_ + 1, pointCount_ + 10);
            return true;
        }
        return false;
    }

private:
    void show(int moves, int points) {
        moveCount_ = moves;
        pointCount_ = points;
        moves_->setText(QStringLiteral("Züge:         %1").arg(moves));
        points_->setText(QStringLiteral("Punkte:      %1").arg(points));
        moves_->adjustSize();
        points_->adjustSize();
    }

    QLabel* moves_;
    QLabel* points_;
    std::vector<Card*> cards_;
    std::vector<std::vector<Card*>> piles_;
    int moveCount_ = 0;
    int pointCount_ = 0;
};

Card::Card(int n, Board* board) : QWidget(board), n(n), board_(board) {
    resize(72, 96);
    setAccessibleName(suits[(n - 1) / 13] + QLatin1Char(' ') + ranks[(n - 1) % 13]);
    setAccessibleDescription(QStringLiteral("Vorderseite"));
    hide();
}

void Card::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !board_->isTop(this))
        return;
    home_ = pos();
    dragging_ = true;
    raise();
}

void Card::mouseMoveEvent(QMouseEvent* e) {
    // Keeps the card's top-left corner 38, 44 px up and left of the pointer; drop tests that
    // corner.
    if (dragging_)
        move(board_->mapFromGlobal(e->globalPosition().toPoint()) - QPoint(38, 44));
}

void Card::mouseReleaseEvent(QMouseEvent*) {
    // A failed or missed drop returns the card to where the press found it.
    if (dragging_ && !board_->drop(this))
        move(home_);
    dragging_ = false;
}

class Window : public QWidget {
public:
    Window() {
        setWindowTitle(QStringLiteral("Tavo64"));
        setFixedSize(834, 620);
        board_ = new Board(this);
        // The skin is read from the same settings key that F2 writes, defaulting to 1.
        applySkin(QSettings(QStringLiteral("pemu"), QStringLiteral("TAVO64"))
                      .value(QStringLiteral("Skin"), 1)
                      .toInt());
    }

protected:
    void showEvent(QShowEvent*) override {
        if (!dealt_) {
            dealt_ = true;
            // Deals once, 500 ms after the first show; dealt_ keeps later show events from dealing
            // again.
            QTimer::singleShot(500, board_, [this] { board_->deal(); });
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_F2)
            return;
        // F2 cycles skins 0..11, giving hues 0 to 330 in steps of 30; the string saved reads back
        // through toInt.
        skin_ = (skin_ + 1) % 12;
        applySkin(skin_);
        QSettings(QStringLiteral("pemu"), QStringLiteral("TAVO64"))
            .setValue(QStringLiteral("Skin"), QString::number(skin_));
    }

private:
    void applySkin(int i) {
        skin_ = i;
        QPalette pal = board_->palette();
        pal.setColor(QPalette::Window, QColor::fromHsv(i * 30, 120, 200));
        board_->setPalette(pal);
    }

    Board* board_;
    bool dealt_ = false;
    int skin_ = 1;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLockFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                   QStringLiteral("/e2e_standin.lock"));
    // While another process holds the lock, a second start exits at once with status 0.
    if (!lock.tryLock())
        return 0;
    Window w;
    // 417 and 310 are half of 834 x 620, so the window is centred on its screen.
    w.move(w.screen()->geometry().center() - QPoint(417, 310));
    w.show();
    return app.exec();
}
