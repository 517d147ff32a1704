// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecache.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <atomic>

namespace tavo {

// What a picture is drawn from, read on first use and shared by every copy.
struct PictureSource {
    // Ids start at 1 and are never reused within a run.
    explicit PictureSource(QString file = QString()) : path(std::move(file)) {
        // Renders are keyed by this id, not by the address: a new picture may be
        // given the address of one that has gone, and must not find its renders.
        static std::atomic<quint64> last{0};
        id = ++last;
    }

    void read() {
        if (wasRead)
            return;
        // The flag is set before anything is checked, so a missing file or a failed decode is
        // tried only once and then stays null.
        wasRead = true;
        if (!QFileInfo(path).isFile())
            return;
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The suffix is compared in lower case, so "SVG" also goes to the SVG renderer. An SVG
        // that fails to parse leaves both svg and raster empty.
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
            auto renderer = std::make_unique<QSvgRenderer>(path);
            if (renderer->isValid())
                svg = std::move(renderer);
        } else {
            raster = QImage(path);
        }
    }

    quint64 id = 0;
    QString path; // empty for a picture given in memory
    bool wasRead = false;
    std::unique_ptr<QSvgRenderer> svg;
    QImage raster;
};

// ---- Picture ------------------------------------------------------------------------------

Picture Picture::fromFile(const QString& path) {
    Picture picture;
    picture.fSource = std::make_shared<PictureSource>(path);
    return picture;
}

Picture Picture::fromImage(const QImage& image) {
    Picture picture;
    picture.fSource = std::make_shared<PictureSource>();
    picture.fSource->raster = image;
    // The source is marked as read so that read() never tries the empty path.
    picture.fSource->wasRead = true;
    return picture;
}

bool Picture::isNull() const {
    if (!fSource)
        return true;
    // A picture made from a file is loaded on its first isNull() call, and render() and image()
    // both call isNull() first.
    fSource->read();
    return !fSource->svg && fSource->raster.isNull();
}

QString Picture::path() const {
    return fSource ? fSource->path : QString();
}

QImage Picture::render(QSize pixels) const {
    if (isNull() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) // more pixels than memory
        return {};
    // The transparent fill keeps any area the picture leaves uncovered clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both branches stretch the picture to the whole target, so the aspect ratio follows `pixels`
    // and the picture's own size does not.
    const QRectF target(QPointF(0, 0), QSizeF(pixels));
    if (fSource->svg)
        fSource->svg->render(&painter, target);
    else
        painter.drawImage(target, fSource->raster);
    return image;
}

// ---- PictureCache -------------------------------------------------------------------------

namespace {

struct RenderKey {
    quint64 source;
    int width;
    int height;
    qreal dpr;
    // The finish function is part of the key, so the same picture at the same size is kept once
    // for each finish.
    PictureCache::Finish finish;

    friend bool operator==(const RenderKey&, const RenderKey&) = default;
};

size_t qHash(const RenderKey& key, size_t seed = 0) {
    // The finish is hashed as the address of the function.
    return qHashMulti(seed, key.source, key.width, key.height, key.dpr,
                      reinterpret_cast<quintptr>(key.finish));
}

} // namespace

struct PictureCache::Store {
    explicit Store(qsizetype budget) : kept(budget) {}

    // Least recently used first out; the cost of a render is its bytes.
    QCache<RenderKey, QImage> kept;
    // Pictures looked up by path are kept for the cache's lifetime, with no limit, unlike the
    // renders.
    QHash<QString, Picture> resources;
};

PictureCache::PictureCache(qsizetype budgetBytes) : d(std::make_unique<Store>(budgetBytes)) {}

PictureCache::~PictureCache() = default;

PictureCache& PictureCache::shared() {
    static PictureCache cache;
    return cache;
}

// Returning the same Picture for a path keeps its source id the same, so later image() calls find
// the renders already made for that path.
Picture PictureCache::resource(const QString& path) {
    if (const auto found = d->resources.constFind(path); found != d->resources.constEnd())
        return *found;
    Picture picture = Picture::fromFile(path);
    d->resources.insert(path, picture);
    return picture;
}

int PictureCache::devicePixels(int logical, qreal dpr) {
    // The tiny subtraction stops rounding error from adding a pixel. A product such as 12.0000001
    // stays 12, while a true 12.5 still becomes 13. The result is never below 1.
    return std::max(1, qCeil(logical * dpr - 1e-6));
}

QImage PictureCache::image(const Picture& picture, QSize logical, qreal dpr, Finish finish) {
    // The negated comparison also rejects a NaN device pixel ratio.
    if (picture.isNull() || logical.isEmpty() || !(dpr > 0))
        return {};
    // The key uses the logical size and the device pixel ratio as given, so sizes that round to
    // the same device pixels are still cached separately.
    const RenderKey key{picture.fSource->id, logical.width(), logical.height(), dpr, finish};
    if (const QImage* kept = d->kept.object(key))
        return *kept;

    QImage image = picture.render(
        QSize(devicePixels(logical.width(), dpr), devicePixels(logical.height(), dpr)));
    if (image.isNull())
        return {};
    // The finish works on the image in device pixels and gets the logical size and the device
    // pixel ratio. It runs before the ratio is set on the image and before the image is cached, so
    // a cache hit skips it.
    if (finish)
        finish(image, logical, dpr);
    image.setDevicePixelRatio(dpr);
    // fRenders counts actual renders only, not cache hits.
    ++fRenders;
    // A render larger than the whole budget is handed out but not kept.
    d->kept.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

QPixmap PictureCache::pixmap(const Picture& picture, QSize logical, qreal dpr) {
    // Pixmaps are rendered without a finish, so they share cache entries only with image() calls
    // that also pass none.
    return QPixmap::fromImage(image(picture, logical, dpr));
}

qsizetype PictureCache::keptBytes() const {
    return d->kept.totalCost();
}

qsizetype PictureCache::budget() const {
    return d->kept.maxCost();
}

} // namespace tavo
