// SPDX-License-Identifier: GPL-3.0-or-later
// The tone image byte for byte: header fields, sample count and the sample formula.

#include "media/toneimage.h"

#include <QTest>
#include <QtEndian>

using namespace tavo;

namespace {

// Reads four little-endian bytes at offset at. The caller keeps at + 4 within the image.
quint32 u32(const QByteArray& image, int at) {
    return qFromLittleEndian<quint32>(image.constData() + at);
}

quint16 u16(const QByteArray& image, int at) {
    return qFromLittleEndian<quint16>(image.constData() + at);
}

// Each byte is returned as an unsigned value from 0 to 255.
QList<int> bytes(const QByteArray& image, int from, int count) {
    QList<int> out;
    for (int i = from; i < from + count; ++i)
        out << int(quint8(image.at(i)));
    return out;
}

} // namespace

class TestToneImage : public QObject {
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void samples_data();
    void samples();
};

// The image is a 46-byte header plus one byte per sample at 11025 Hz. The sample count is duration
// × 11025 / 1000, truncated: 5 ms gives 55.125, so 55 bytes, 101 in all, and a RIFF size of 101 −
// 8 = 93.
void TestToneImage::header_data() {
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("riffSize");
    QTest::addColumn<quint32>("dataSize");

    QTest::addRow("10 ms") << 10 << 156 << 148u << 110u;
    QTest::addRow("5 ms, count truncated") << 5 << 101 << 93u << 55u;
    QTest::addRow("1 ms, 11.025 samples") << 1 << 57 << 49u << 11u;
    QTest::addRow("0 ms, header only") << 0 << 46 << 38u << 0u;
    QTest::addRow("negative, header only") << -10 << 46 << 38u << 0u;
    QTest::addRow("1 s") << 1000 << 46 + 11025 << 11025u + 38 << 11025u;
}

void TestToneImage::header() {
    QFETCH(int, duration);
    QFETCH(int, size);
    QFETCH(quint32, riffSize);
    QFETCH(quint32, dataSize);

    const QByteArray image = BuildToneImage(1600, duration, 20);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(image, 4), riffSize);
    QCOMPARE(image.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(image.mid(12, 4), QByteArray("fmt "));
    // The fmt chunk is 18 bytes, including the 2-byte extra-size field at 36. The data chunk
    // therefore starts at 38 and its samples at 46.
    QCOMPARE(u32(image, 16), 18u);
    QCOMPARE(u16(image, 20), 1);      // PCM
    QCOMPARE(u16(image, 22), 1);      // mono
    QCOMPARE(u32(image, 24), 11025u); // rate
    QCOMPARE(u32(image, 28), 11025u); // bytes per second
    QCOMPARE(u16(image, 32), 1);      // block align
    QCOMPARE(u16(image, 34), 8);      // bits
    QCOMPARE(u16(image, 36), 0);      // extra format bytes
    QCOMPARE(image.mid(38, 4), QByteArray("data"));
    QCOMPARE(u32(image, 42), dataSize);
}

void TestToneImage::samples_data() {
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QList<int>>("first");

    // 15.8 → 15, -9.7 → -9: truncated towards zero, not rounded or floored.
    QTest::addRow("1600 Hz, volume 20")
        << 1600 << 20 << QList<int>{127, 142, 146, 134, 118, 108, 113, 128};
    // The first sample is 127 in every row: with volume 0 each sample stays at that midpoint.
    QTest::addRow("volume 0 is silence") << 1600 << 0 << QList<int>{127, 127, 127, 127};
    // 158 + 127 and 193 + 127 pass 255: only the low eight bits are kept.
    QTest::addRow("volume 200 wraps") << 1600 << 200 << QList<int>{127, 29, 64, 205};
    QTest::addRow("6615 Hz") << 6615 << 5 << QList<int>{127, 125, 131, 123};
}

void TestToneImage::samples() {
    QFETCH(int, frequency);
    QFETCH(int, volume);
    QFETCH(QList<int>, first);

    // Every row runs for 10 ms, which gives 110 samples, more than the longest list checks.
    const QByteArray image = BuildToneImage(frequency, 10, quint8(volume));
    // Only the first few bytes after the header are compared, as many as the row lists.
    QCOMPARE(bytes(image, kToneHeaderSize, int(first.size())), first);
}

QTEST_APPLESS_MAIN(TestToneImage)
#include "tst_toneimage.moc"
