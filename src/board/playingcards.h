// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/playingcard.h"
#include "services/picturecache.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace tavo {

// One picture of the shared card lists: an SVG (drawn at the real pixel size),
// a raster picture, or empty. An empty picture draws nothing.
class CardPicture {
public:
    CardPicture() = default;
    // One of the program's card pictures, read when it is first drawn; empty when
    // the resource is missing or is no valid picture.
    static CardPicture fromResource(const QString& path);
    // Reads the file now (SVG by its suffix, else raster); empty when the file is
    // missing or cannot be read.
    static CardPicture fromFile(const QString& fileName);
    static CardPicture fromImage(const QImage& image);

    bool isNull() const;
    // The picture stretched over `pixelSize` device pixels; null when empty.
    QImage render(QSize pixelSize) const;
    // What a card of `logical` size shows at device pixel ratio `dpr`: the
    // picture rendered at logical × dpr pixels, the outline's corners cleared
    // (so the parent shows through) and, when selected, its colours inverted.
    // Kept in the program's picture cache per size, ratio and look.
    QImage masked(QSize logical, qreal dpr, bool selected) const;

private:
    explicit CardPicture(Picture picture) : fPicture(std::move(picture)) {}

    Picture fPicture;
};

// Draws one card as its record describes it. The record belongs to the game
// (or, when none is given, to the control itself); the control keeps no game
// state of its own. After changing the record from outside, call sync().
class TPlayingCards : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    static constexpr int kWidth = 71;
    static constexpr int kHeight = 96;
    // Pixels a slide covers between two repaints.
    static constexpr int kSlideStepX = 36;
    static constexpr int kSlideStepY = 16;

    explicit TPlayingCards(QWidget* parent = nullptr, PlayingCard* card = nullptr);
    ~TPlayingCards() override;

    PlayingCard& card() { return *fCard; }
    const PlayingCard& card() const { return *fCard; }
    // Applies the record's place, visibility and enabled state, refreshes the
    // accessible name and description, and repaints.
    void sync();

    // Identity; raise EPlayingCard when out of range and keep the old value.
    int FaceIndex() const { return fCard->FaceIndex(); }
    void setFaceIndex(int v);
    int Value() const { return fCard->Value(); }
    void setValue(int v);
    int Suit() const { return fCard->Suit(); }
    void setSuit(int v);
    TSpielArt Spielart() const { return fCard->Spielart(); }
    void setSpielart(TSpielArt kind) { fCard->setSpielart(kind); }
    int Wert() const { return fCard->Wert(); }
    QString CardName() const { return fCard->CardName(); }
    // Speaks the card's name from its clip ("KREUZ_A", "CARO_10"); asynchronously unless
    // `sync`. A card without a valid suit and rank says nothing.
    void GetWave(bool sync) const;

    int ToolIndex() const { return fCard->ToolIndex; }
    void setToolIndex(int i);
    int BackIndex() const { return fCard->BackIndex; }
    void setBackIndex(int i);
    TShowOption Site() const { return fCard->Site; }
    void setSite(TShowOption side);
    bool Selected() const { return fCard->Selected; }
    void setSelected(bool flag);
    bool Animation() const { return fCard->Animation; }
    void setAnimation(bool flag) { fCard->Animation = flag; }
    QString Hint() const { return fCard->Hint; }
    void setHint(const QString& text) { fCard->Hint = text; }

    int Left() const { return fCard->left; }
    void setLeft(int x);
    int Top() const { return fCard->top; }
    void setTop(int y);
    // Keeps the record's visibility in step with show() and hide().
    void setVisible(bool visible) override;

    bool MouseInControl() const { return FMouseInControl; }

    // Paints the card at once.
    void Refresh();
    // Shows/enables the card, brings it to the front and places it. With
    // Animation it slides there, across first and then up or down, repainting
    // synchronously every kSlideStepX / kSlideStepY pixels; no events are
    // dispatched meanwhile, and it returns when the card has arrived.
    void Move(int valueToTop, int valueToLeft, bool valEnabled, bool valVisible);

    // The shared picture lists, loaded once per process: 54 faces, 5 tool and
    // 11 back slots; a slot without artwork holds an empty picture.
    static int AddTool(const QImage& bitmap);
    // -1 when the file is missing or cannot be read (raster formats and SVG).
    static int LoadTool(const QString& fileName);
    static int AddBack(const QImage& bitmap);
    static int LoadBack(const QString& fileName);
    // The face picture itself (no copy), index 0..53.
    static const CardPicture& GetCardBild(int index);
    static int FaceCount();
    static int ToolCount();
    static int BackCount();
    static const CardPicture& Face(int index);
    static const CardPicture& Tool(int index);
    static const CardPicture& Back(int index);

signals:
    // Only while the card is enabled; see enterEvent().
    void OnMouseEnter(tavo::TPlayingCards* sender);
    void OnMouseLeave(tavo::TPlayingCards* sender);
    // After every synchronous repaint of Move, with the card's place then.
    void frameShown(int left, int top);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const CardPicture& currentPicture() const;
    void identityChanged();
    void updateAccessibility();
    void applyPlace();
    void showFrame();

    std::unique_ptr<PlayingCard> fOwnCard;
    PlayingCard* fCard;
    bool FMouseInControl = false;
};

} // namespace tavo
