// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

namespace tavo {

struct PictureSource;

// A picture drawn at any size: an SVG (rendered at the real pixel size) or a raster
// picture, from a file or given in memory. A file is read when the picture is first
// used, not when it is named; copies share what was read. A picture whose file is
// missing or cannot be read is null and draws nothing.
class Picture {
public:
    Picture() = default;
    // The file's suffix decides: .svg and .svgz are vector art, anything else raster.
    static Picture fromFile(const QString& path);
    static Picture fromImage(const QImage& image);

    // Reads the file on the first call.
    bool isNull() const;
    QString path() const;
    // The picture stretched over `pixels` device pixels on transparent ground;
    // null for a null picture or an empty size. Not kept: see PictureCache.
    QImage render(QSize pixels) const;

private:
    friend class PictureCache;
    std::shared_ptr<PictureSource> fSource;
};

// Keeps what pictures look like on the screen: each picture rendered once per size,
// device pixel ratio and look, then handed out again until the memory budget needs the
// room for newer renders (the least recently used go first, e.g. those of a screen the
// window has left). GUI thread only.
class PictureCache {
public:
    // Turns a fresh render of `logical` pixels at ratio `dpr` into the look that is kept
    // (a card's cut corners, say). Part of the key: one function, one look.
    using Finish = void (*)(QImage& image, QSize logical, qreal dpr);

    // Every card in both looks and all of the window's art at twice the pixel density
    // take about 15 MB; the rest leaves room for the renders of a screen left behind.
    static constexpr qsizetype kDefaultBudget = 32 * 1024 * 1024;

    explicit PictureCache(qsizetype budgetBytes = kDefaultBudget);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The program's own cache, shared by every widget that shows a picture.
    static PictureCache& shared();

    // A picture of the program's resources by path: the same path gives the same
    // picture, so it is read once (resources do not change while the program runs).
    Picture resource(const QString& path);

    // `picture` stretched to `logical` pixels at ratio `dpr` (ceil(logical × dpr) device
    // pixels, the ratio set), finished by `finish` when given. Null for a null picture,
    // an empty size or a ratio ≤ 0.
    QImage image(const Picture& picture, QSize logical, qreal dpr, Finish finish = nullptr);
    QPixmap pixmap(const Picture& picture, QSize logical, qreal dpr);

    // Device pixels of a side of `logical` pixels at ratio `dpr`: at least 1, and a
    // product that misses a whole number by rounding noise is not rounded up.
    static int devicePixels(int logical, qreal dpr);

    // Renders made so far, and the bytes kept now (never above the budget).
    int renderCount() const { return fRenders; }
    qsizetype keptBytes() const;
    qsizetype budget() const;

private:
    struct Store;
    std::unique_ptr<Store> d;
    int fRenders = 0;
};

} // namespace tavo
