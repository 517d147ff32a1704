// SPDX-License-Identifier: GPL-3.0-or-later
#include "playingcards.h"

#include "media/sound.h"

#include <QEnterEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// must be called from the global one. Needed because the artwork lives in a
// static library that nothing else would pull in.
static void initCardArt() {
    Q_INIT_RESOURCE(cards);
}

namespace tavo {

namespace {

// Shared by all cards for the life of the process. Deques keep references to
// existing pictures valid while tool and back pictures are appended. Only the
// names are taken here: each picture is read when a card first shows it.
struct PictureLists {
    std::deque<CardPicture> faces;
    std::deque<CardPicture> tools;
    std::deque<CardPicture> backs;

    PictureLists() {
        initCardArt();
        const auto load = [](std::deque<CardPicture>& list, QChar letter, int count) {
            for (int i = 0; i < count; ++i)
                list.push_back(CardPicture::fromResource(QStringLiteral(":/cards/") + letter +
                                                         QString::number(i) +
                                                         QStringLiteral(".svg")));
        };
        load(faces, QLatin1Char('F'), cards::kFaceCount);
        load(tools, QLatin1Char('T'), 5);
        load(backs, QLatin1Char('B'), 11);
    }
};

PictureLists& lists() {
    static PictureLists instance;
    return instance;
}

const CardPicture& at(const std::deque<CardPicture>& list, int index, const char* message) {
    if (index < 0 || std::size_t(index) >= list.size())
        throw EPlayingCard(QString::fromLatin1(message));
    return list[std::size_t(index)];
}

int append(std::deque<CardPicture>& list, CardPicture picture) {
    list.push_back(std::move(picture));
    return int(list.size()) - 1;
}

// The card's outline: in the first and last row the two outermost pixels at
// each end are transparent, in the second and second-to-last row the
// outermost one. Given in logical pixels of the card's size.
bool isOutlineCorner(int x, int y, int w, int h) {
    if (y == 0 || y == h - 1)
        return x <= 1 || x >= w - 2;
    if (y == 1 || y == h - 2)
        return x == 0 || x == w - 1;
    return false;
}

// Clears every device pixel whose centre lies in a corner pixel of the outline.
void clearCorners(QImage& image, QSize logical, qreal dpr) {
    const int pw = image.width();
    const int ph = image.height();
    const int box = std::min({PictureCache::devicePixels(3, dpr), pw, ph});
    const auto toLogical = [dpr](int p, int limit) {
        return std::clamp(int(std::floor((p + 0.5) / dpr)), 0, limit - 1);
    };
    for (int py : {0, ph - box}) {
        for (int dy = 0; dy < box; ++dy) {
            const int y = py + dy;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const int ly = toLogical(y, logical.height());
            for (int px : {0, pw - box}) {
                for (int dx = 0; dx < box; ++dx) {
                    const int x = px + dx;
                    if (isOutlineCorner(toLogical(x, logical.width()), ly, logical.width(),
                                        logical.height()))
                        line[x] = 0;
                }
            }
        }
    }
}

// The two looks of a card in the picture cache.
void cardLook(QImage& image, QSize logical, qreal dpr) {
    clearCorners(image, logical, dpr);
}

void selectedCardLook(QImage& image, QSize logical, qreal dpr) {
    image.invertPixels(QImage::InvertRgb);
    clearCorners(image, logical, dpr);
}

} // namespace

// --- CardPicture --------------------------------------------------------------

CardPicture CardPicture::fromResource(const QString& path) {
    return CardPicture(PictureCache::shared().resource(path));
}

CardPicture CardPicture::fromFile(const QString& fileName) {
    CardPicture picture(Picture::fromFile(fileName));
    picture.isNull(); // read now, while the caller holds the file
    return picture;
}

CardPicture CardPicture::fromImage(const QImage& image) {
    return CardPicture(Picture::fromImage(image));
}

bool CardPicture::isNull() const {
    return fPicture.isNull();
}

QImage CardPicture::render(QSize pixelSize) const {
    return fPicture.render(pixelSize);
}

QImage CardPicture::masked(QSize logical, qreal dpr, bool selected) const {
    return PictureCache::shared().image(fPicture, logical, dpr,
                                        selected ? selectedCardLook : cardLook);
}

// --- TPlayingCards ------------------------------------------------------------

TPlayingCards::TPlayingCards(QWidget* parent, PlayingCard* card)
    : QWidget(parent), fOwnCard(card ? nullptr : std::make_unique<PlayingCard>()),
      fCard(card ? card : fOwnCard.get()) {
    lists(); // the first card names the shared pictures
    setFocusPolicy(Qt::NoFocus);
    resize(kWidth, kHeight);
    sync();
}

TPlayingCards::~TPlayingCards() = default;

void TPlayingCards::sync() {
    applyPlace();
    setEnabled(fCard->enabled);
    // A card without parent would become a window of its own when shown.
    if (parentWidget() || !fCard->visible)
        setVisible(fCard->visible);
    updateAccessibility();
    update();
}

void TPlayingCards::GetWave(bool sync) const {
    const QString name = fCard->soundName();
    if (!name.isEmpty())
        PlayResourceSound(name, !sync);
}

void TPlayingCards::setFaceIndex(int v) {
    fCard->setFaceIndex(v);
    identityChanged();
}

void TPlayingCards::setValue(int v) {
    fCard->setValue(v);
    identityChanged();
}

void TPlayingCards::setSuit(int v) {
    fCard->setSuit(v);
    identityChanged();
}

void TPlayingCards::identityChanged() {
    updateAccessibility();
    if (fCard->Site == TShowOption::soFace)
        update();
}

void TPlayingCards::setToolIndex(int i) {
    if (i == fCard->ToolIndex)
        return;
    if (i < 0 || i >= ToolCount())
        throw EPlayingCard(QStringLiteral("Tool - Index außerhalb des gültigen Bereiches."));
    fCard->ToolIndex = i;
    if (fCard->Site == TShowOption::soTool)
        update();
}

void TPlayingCards::setBackIndex(int i) {
    if (i == fCard->BackIndex)
        return;
    if (i < 0 || i >= BackCount())
        throw EPlayingCard(QStringLiteral("Back - Index außerhalb des gültigen Bereiches."));
    fCard->BackIndex = i;
    if (fCard->Site == TShowOption::soBack)
        update();
}

void TPlayingCards::setSite(TShowOption side) {
    if (side == fCard->Site)
        return;
    fCard->Site = side;
    updateAccessibility();
    update();
}

void TPlayingCards::setSelected(bool flag) {
    if (flag == fCard->Selected)
        return;
    fCard->Selected = flag;
    update();
}

void TPlayingCards::setLeft(int x) {
    fCard->left = x;
    applyPlace();
}

void TPlayingCards::setTop(int y) {
    fCard->top = y;
    applyPlace();
}

void TPlayingCards::applyPlace() {
    QWidget::move(fCard->left, fCard->top);
}

void TPlayingCards::setVisible(bool visible) {
    fCard->visible = visible;
    QWidget::setVisible(visible);
}

void TPlayingCards::changeEvent(QEvent* event) {
    // The card's own flag, not one inherited from a disabled parent.
    if (event->type() == QEvent::EnabledChange)
        fCard->enabled = !testAttribute(Qt::WA_Disabled);
    QWidget::changeEvent(event);
}

void TPlayingCards::updateAccessibility() {
    setAccessibleName(fCard->CardName());
    switch (fCard->Site) {
    case TShowOption::soFace:
        setAccessibleDescription(QStringLiteral("Vorderseite"));
        break;
    case TShowOption::soTool:
        setAccessibleDescription(QStringLiteral("Werkzeugseite"));
        break;
    case TShowOption::soBack:
        setAccessibleDescription(QStringLiteral("Rückseite"));
        break;
    }
}

void TPlayingCards::Refresh() {
    repaint();
}

void TPlayingCards::showFrame() {
    // repaint() paints the whole window's dirty area at once, including the
    // strip of the parent the card has just left.
    repaint();
    emit frameShown(fCard->left, fCard->top);
}

void TPlayingCards::Move(int valueToTop, int valueToLeft, bool valEnabled, bool valVisible) {
    setVisible(valVisible);
    setEnabled(valEnabled);
    raise();
    if (fCard->Animation) {
        const int stepX = fCard->left > valueToLeft ? -1 : 1;
        while (fCard->left != valueToLeft) {
            for (int i = 0; i < kSlideStepX && fCard->left != valueToLeft; ++i)
                fCard->left += stepX;
            applyPlace();
            showFrame();
        }
        const int stepY = fCard->top > valueToTop ? -1 : 1;
        while (fCard->top != valueToTop) {
            for (int i = 0; i < kSlideStepY && fCard->top != valueToTop; ++i)
                fCard->top += stepY;
            applyPlace();
            showFrame();
        }
    }
    fCard->top = valueToTop;
    fCard->left = valueToLeft;
    applyPlace();
    showFrame();
}

const CardPicture& TPlayingCards::currentPicture() const {
    const auto pick = [](const std::deque<CardPicture>& list, int index) -> const CardPicture& {
        // An index outside its list counts as 0.
        if (index < 0 || std::size_t(index) >= list.size())
            index = 0;
        return list[std::size_t(index)];
    };
    auto& all = lists();
    switch (fCard->Site) {
    case TShowOption::soTool:
        return pick(all.tools, fCard->ToolIndex);
    case TShowOption::soBack:
        return pick(all.backs, fCard->BackIndex);
    case TShowOption::soFace:
        break;
    }
    return pick(all.faces, fCard->FaceIndex());
}

void TPlayingCards::paintEvent(QPaintEvent*) {
    const QImage image = currentPicture().masked(size(), devicePixelRatioF(), fCard->Selected);
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image);
}

void TPlayingCards::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (!FMouseInControl && fCard->enabled) {
        emit OnMouseEnter(this);
        FMouseInControl = true;
        update();
    }
}

void TPlayingCards::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // A disabled card fires nothing and keeps its mark.
    if (FMouseInControl && fCard->enabled) {
        emit OnMouseLeave(this);
        FMouseInControl = false;
        update();
    }
}

// --- shared picture lists -----------------------------------------------------

int TPlayingCards::AddTool(const QImage& bitmap) {
    return append(lists().tools, CardPicture::fromImage(bitmap));
}

int TPlayingCards::LoadTool(const QString& fileName) {
    CardPicture picture = CardPicture::fromFile(fileName);
    return picture.isNull() ? -1 : append(lists().tools, std::move(picture));
}

int TPlayingCards::AddBack(const QImage& bitmap) {
    return append(lists().backs, CardPicture::fromImage(bitmap));
}

int TPlayingCards::LoadBack(const QString& fileName) {
    CardPicture picture = CardPicture::fromFile(fileName);
    return picture.isNull() ? -1 : append(lists().backs, std::move(picture));
}

const CardPicture& TPlayingCards::GetCardBild(int index) {
    if (index < 0 || index >= cards::kFaceCount)
        throw EPlayingCard(QStringLiteral("Bild - Index ist außerhalb des gültigen Bereiches."));
    return Face(index);
}

int TPlayingCards::FaceCount() {
    return int(lists().faces.size());
}
int TPlayingCards::ToolCount() {
    return int(lists().tools.size());
}
int TPlayingCards::BackCount() {
    return int(lists().backs.size());
}

const CardPicture& TPlayingCards::Face(int index) {
    return at(lists().faces, index, "Face index out of range");
}

const CardPicture& TPlayingCards::Tool(int index) {
    return at(lists().tools, index, "Tool index out of range");
}

const CardPicture& TPlayingCards::Back(int index) {
    return at(lists().backs, index, "Back index out of range");
}

} // namespace tavo
