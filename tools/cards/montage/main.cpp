// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every card picture the way the board shows it (72 x 96 logical, corners cut as by
// the card mask) and lays them out on the board colour, plus two fans as piles show them.
// Usage: card_montage <card dir> <out.png> <device pixel ratio> [names...]
// With names, only those cards are drawn, in one row (for a close look).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

constexpr int cardW = 72;
constexpr int cardH = 96;
constexpr int gap = 6;

// Cuts the corners as the card mask does: rows 0 and 95 lose two pixels at each end,
// rows 1 and 94 one pixel (logical pixels, scaled with the ratio).
void cutCorners(QImage& img, int dpr) {
    auto clear = [&](int row, int count) {
        for (int y = row * dpr; y < (row + 1) * dpr; ++y)
            for (int x = 0; x < count * dpr; ++x) {
                img.setPixel(x, y, 0);
                img.setPixel(img.width() - 1 - x, y, 0);
            }
    };
    clear(0, 2);
    clear(1, 1);
    clear(cardH - 1, 2);
    clear(cardH - 2, 1);
}

int invalidCards = 0;

QImage renderCard(const QString& file, int dpr) {
    QImage img(cardW * dpr, cardH * dpr, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(file);
    if (!svg.isValid()) {
        std::fprintf(stderr, "invalid: %s\n", qPrintable(file));
        ++invalidCards;
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(0, 0, img.width(), img.height()));
    p.end();
    cutCorners(img, dpr);
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: card_montage <card dir> <out.png> <dpr> [names...]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const int dpr = QString::fromLocal8Bit(argv[3]).toInt();

    auto card = [&](const QString& name) {
        return renderCard(dir + QStringLiteral("/") + name + QStringLiteral(".svg"), dpr);
    };
    if (argc > 4) {
        const int count = argc - 4;
        QImage row((gap + count * (cardW + gap)) * dpr, (2 * gap + cardH) * dpr,
                   QImage::Format_ARGB32_Premultiplied);
        row.setDevicePixelRatio(dpr);
        row.fill(QColor(95, 174, 205));
        QPainter p(&row);
        for (int i = 0; i < count; ++i)
            p.drawImage(QPointF(gap + i * (cardW + gap), gap),
                        card(QString::fromLocal8Bit(argv[4 + i])));
        p.end();
        return row.save(out) && invalidCards == 0 ? 0 : 1;
    }

    QStringList rows[5];
    for (int n = 1; n <= 52; ++n)
        rows[(n - 1) / 13].append(QStringLiteral("F%1").arg(n));
    rows[4] = {QStringLiteral("F0"), QStringLiteral("F53"), QStringLiteral("T0"),
               QStringLiteral("B0"), QStringLiteral("B1")};

    const int cols = 13;
    const int fanRows = 2;
    const int fanH = cardH + 4 * 20;
    const int width = gap + cols * (cardW + gap);
    const int height = gap + 5 * (cardH + gap) + fanRows * 0 + fanH + gap;
    QImage sheet(width * dpr, height * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(95, 174, 205)); // the board panel's colour
    QPainter p(&sheet);

    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            p.drawImage(QPointF(gap + c * (cardW + gap), gap + r * (cardH + gap)),
                        card(rows[r][c]));

    // Fans as the piles show them: the top row opens downward, the lower rows upward.
    const int fanTop = gap + 5 * (cardH + gap);
    const QStringList down = {QStringLiteral("F13"), QStringLiteral("F25"), QStringLiteral("F37"),
                              QStringLiteral("F49"), QStringLiteral("F10")};
    const QStringList up = {QStringLiteral("F1"), QStringLiteral("F24"), QStringLiteral("F36"),
                            QStringLiteral("F48"), QStringLiteral("F22")};
    for (int i = 0; i < down.size(); ++i)
        p.drawImage(QPointF(gap, fanTop + i * 20), card(down[i]));
    for (int i = 0; i < up.size(); ++i)
        p.drawImage(QPointF(gap + 2 * (cardW + gap), fanTop + 4 * 20 - i * 20), card(up[i]));
    // A few cards side by side at full size for a closer look at the courts.
    const QStringList courts = {QStringLiteral("F11"), QStringLiteral("F25"),
                                QStringLiteral("F38"), QStringLiteral("F52"),
                                QStringLiteral("F9"),  QStringLiteral("F23")};
    for (int i = 0; i < courts.size(); ++i)
        p.drawImage(QPointF(gap + (4 + i) * (cardW + gap), fanTop + 40), card(courts[i]));
    p.end();
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return invalidCards == 0 ? 0 : 1;
}
