// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and animated cursors from the program's resources.

#include "services/animatedcursor.h"
#include "services/logging.h"
#include "services/services.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tavo {

namespace {

// Falls back to a ratio of 1.0 when the running application is not a GUI application or none
// exists yet.
qreal screenRatio() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

// Reads one picture; vector formats are rendered at the screen's pixel size so they stay crisp.
QImage readPicture(const QString& path) {
    QImageReader reader(path);
    const qreal ratio = screenRatio();
    const QByteArray format = reader.format();
    // Only vector formats are scaled here; raster pictures are read at their own size whatever the
    // screen.
    const bool vector = format == "svg" || format == "svgz";
    if (vector && ratio != 1.0) {
        const QSize size = reader.size();
        // A vector picture without a known size is read at the reader's default size instead of
        // being scaled.
        if (size.isValid())
            reader.setScaledSize((QSizeF(size) * ratio).toSize());
    }
    QImage image = reader.read();
    if (image.isNull())
        throw EServiceError(QStringLiteral("Die Grafik \"%1\" kann nicht gelesen werden: %2")
                                .arg(path, reader.errorString()));
    // Setting the ratio makes the larger vector render draw at its logical size, e.g. a 32×32 SVG
    // at ratio 2 is read as 64×64 but laid out as 32×32.
    if (vector)
        image.setDevicePixelRatio(ratio);
    return image;
}

QString resolvePicture(const QString& name) {
    // The exact name wins; only a name without any suffix gets ".png" and then ".svg" tried, so
    // ":/art/fliege_1" becomes ":/art/fliege_1.png" when that file exists.
    if (QFileInfo(name).isFile())
        return name;
    if (QFileInfo(name).suffix().isEmpty()) {
        for (const char* suffix : {".png", ".svg"}) {
            const QString candidate = name + QLatin1String(suffix);
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    throw EServiceError(QStringLiteral("Die Ressource \"%1\" wurde nicht gefunden.").arg(name));
}

bool isPictureFile(const QFileInfo& info) {
    // The list of readable formats is fetched once, on the first call; the suffix is lower-cased
    // to match its entries.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return info.isFile() && formats.contains(info.suffix().toLower().toLatin1());
}

// The number at the end of a frame's name ("busy_12.svg" is 12), -1 without one.
qint64 frameNumber(const QString& file) {
    static const QRegularExpression trailing(QStringLiteral("([0-9]+)$"));
    const QRegularExpressionMatch m = trailing.match(QFileInfo(file).completeBaseName());
    // At most 15 digits are kept so the number always fits a qint64; "busy" has no number and
    // gives -1, so it sorts before every numbered frame.
    return m.hasMatch() ? m.captured(1).left(15).toLongLong() : -1;
}

// Frame files of a cursor, in the order of the numbers in their names.
QStringList cursorFrameFiles(const QString& resName) {
    QString path = resName;
    // A name that is neither a resource path nor absolute is looked up under ":/cursors/".
    if (!path.startsWith(u':') && !path.startsWith(u'/'))
        path = QStringLiteral(":/cursors/") + path;

    QStringList files;
    const QFileInfo asGiven(path);
    if (asGiven.isDir()) {
        const QDir dir(path);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            if (isPictureFile(info))
                files << info.absoluteFilePath();
        }
    } else {
        // Otherwise the frames are the files named after the base, bare or with "_<number>", and
        // one suffix: for "busy", "busy.png" and "busy_3.svg" match, "busy_x.png" and
        // "busy.tar.gz" do not.
        const QDir dir = asGiven.dir();
        const QString base = asGiven.fileName();
        const QRegularExpression frame(QLatin1Char('^') + QRegularExpression::escape(base) +
                                       QStringLiteral("(_[0-9]+)?\\.[^.]+$"));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            if (frame.match(info.fileName()).hasMatch() && isPictureFile(info))
                files << info.absoluteFilePath();
        }
    }
    // Numbers are compared as numbers, so "busy_2" comes before "busy_10"; files with the same
    // number fall back to path order.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const qint64 na = frameNumber(a);
        const qint64 nb = frameNumber(b);
        return na != nb ? na < nb : a < b;
    });
    return files;
}

} // namespace

QPixmap LoadPngPicture(const QString& ResName) {
    // Both a missing resource and an unreadable picture end up in the handler below.
    try {
        return QPixmap::fromImage(readPicture(resolvePicture(ResName)));
    } catch (const EServiceError& e) {
        qCWarning(lcServices) << e.what();
        ShowMessage(QStringLiteral("EServiceError Ein Fehler ist aufgetreten, notieren Sie bitte "
                                   "diesen Fehler: ") +
                    e.message());
        return QPixmap();
    }
}

TAnimatedCursor LoadAnimatedCursor(const QString& ResName, QPoint HotSpot, int IntervalMs) {
    TAnimatedCursor cursor;
    // The interval is kept at 1 ms or more, so 0 or a negative value cannot make the timer fire
    // continuously.
    cursor.intervalMs = std::max(IntervalMs, 1);
    for (const QString& file : cursorFrameFiles(ResName)) {
        // A frame that cannot be read raises EServiceError out of this function; unlike
        // LoadPngPicture, no message box is shown.
        const QPixmap frame = QPixmap::fromImage(readPicture(file));
        cursor.frames << QCursor(frame, HotSpot.x(), HotSpot.y());
    }
    if (cursor.isNull())
        throw EServiceError(
            QStringLiteral("Der Mauszeiger \"%1\" kann nicht geladen werden.").arg(ResName));
    return cursor;
}

// ---- TCursorAnimator ----------------------------------------------------------------------

TCursorAnimator::TCursorAnimator(const TAnimatedCursor& cursor, QObject* parent)
    : QObject(parent), cursor_(cursor), timer_(new QTimer(this)) {
    timer_->setInterval(cursor_.intervalMs);
    connect(timer_, &QTimer::timeout, this, &TCursorAnimator::advance);
}

TCursorAnimator::~TCursorAnimator() {
    // A cursor still pushed as the application override is restored here, so the override stack
    // stays balanced after the animator is gone.
    setOverride(false);
}

QCursor TCursorAnimator::currentFrame() const {
    return cursor_.isNull() ? QCursor() : cursor_.frames.at(frame_);
}

void TCursorAnimator::addWidget(QWidget* widget) {
    // Null and already-listed widgets are ignored, so a widget never appears twice.
    if (!widget || widgets_.contains(widget))
        return;
    widgets_.append(widget);
    // The widget shows the current frame at once, without waiting for the next tick.
    widget->setCursor(currentFrame());
    updateTimer();
}

void TCursorAnimator::removeWidget(QWidget* widget) {
    // Only a widget that was really in the list has its cursor unset.
    if (widgets_.removeAll(widget) > 0 && widget)
        widget->unsetCursor();
    updateTimer();
}

void TCursorAnimator::setOverride(bool on) {
    // Repeated calls with the same value do nothing, so each override that is set is restored
    // exactly once.
    if (on == override_)
        return;
    override_ = on;
    if (on)
        QGuiApplication::setOverrideCursor(currentFrame());
    else
        QGuiApplication::restoreOverrideCursor();
    updateTimer();
}

void TCursorAnimator::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    updateTimer();
}

bool TCursorAnimator::isTicking() const {
    return timer_->isActive();
}

void TCursorAnimator::advance() {
    if (cursor_.frames.size() < 2)
        return;
    // The index wraps around: with three frames, frame 2 is followed by frame 0.
    frame_ = (frame_ + 1) % static_cast<int>(cursor_.frames.size());
    apply();
}

void TCursorAnimator::apply() {
    // Widgets destroyed since they were added are now null pointers, so they are dropped before
    // any of them is used.
    widgets_.removeAll(nullptr);
    for (const QPointer<QWidget>& widget : std::as_const(widgets_))
        widget->setCursor(currentFrame());
    if (override_)
        QGuiApplication::changeOverrideCursor(currentFrame());
    updateTimer();
}

void TCursorAnimator::updateTimer() {
    widgets_.removeAll(nullptr);
    // The timer runs only while not paused, with at least two frames, and while an override or
    // some widget shows the cursor.
    const bool needed = !paused_ && cursor_.frames.size() > 1 && (override_ || !widgets_.isEmpty());
    // A timer that is already running is not restarted, which would otherwise reset its phase on
    // every call.
    if (needed && !timer_->isActive())
        timer_->start();
    else if (!needed)
        timer_->stop();
}

} // namespace tavo
