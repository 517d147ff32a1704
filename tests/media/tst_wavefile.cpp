// SPDX-License-Identifier: GPL-3.0-or-later
// Reading WAVE headers of any PCM layout, and the clips compiled into the program.

#include "media/sound.h"
#include "media/wavefile.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace tavo;

// Registers TPcmFormat with the meta-type system so QTest can hold it in a data column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(tavo::TPcmFormat)

namespace {

// Writes a 16-bit value as two little-endian bytes, the byte order of every RIFF field; u32 below
// does the same in four bytes.
QByteArray u16(quint16 v) {
    QByteArray b(2, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray u32(quint32 v) {
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

// Builds one chunk from a four-character id, a 32-bit size and the body, plus a zero pad byte when
// the body length is odd. A non-negative claimedSize replaces the real size, so a header can
// promise more bytes than follow. The pad still follows the real body length: a 301-byte body
// claimed as 1000 gets size field 1000 and 302 bytes after it.
QByteArray chunk(const char* id, const QByteArray& body, qint64 claimedSize = -1) {
    QByteArray c =
        QByteArray(id) + u32(quint32(claimedSize < 0 ? body.size() : claimedSize)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// Block align is channels * bits / 8 and byte rate is rate * align. For example, 2 channels of 16
// bits give 4 and 44100 * 4 = 176400, while 12-bit mono truncates to 1.
QByteArray formatBlock(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 align = quint16(channels * bits / 8);
    return u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
}

// The extensible block: the plain one, 22 more bytes, the sub-format GUID led by its tag.
QByteArray extensibleBlock(quint16 subTag, quint16 channels, quint32 rate, quint16 bits) {
    // The outer tag is always 0xFFFE, so the extensible rows differ only in subTag. The 22 counts
    // the valid bits, the zero channel mask and the 16-byte sub-format whose first two bytes are
    // subTag.
    return formatBlock(0xFFFE, channels, rate, bits) + u16(22) + u16(bits) + u32(0) + u16(subTag) +
           QByteArray::fromHex("000000001000800000aa00389b71");
}

// The RIFF size counts the "WAVE" form type plus all chunks, hence the + 4; the 8-byte RIFF header
// itself is not counted.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + u32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

// Fills each byte with i * 7 truncated to a char, a pattern that repeats only every 256 bytes. A
// reader that returns bytes from a wrong offset fails the comparison.
QByteArray ramp(int bytes) {
    QByteArray b(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        b[i] = char(i * 7);
    return b;
}

} // namespace

class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    void readsPcmLayouts_data();
    void readsPcmLayouts();
    void refusesWhatIsNotPcm_data();
    void refusesWhatIsNotPcm();
    void clipsAreFoundInAnyCase_data();
    void clipsAreFoundInAnyCase();
    void namesOutsideTheClipsFindNothing_data();
    void namesOutsideTheClipsFindNothing();
};

void TestWaveFile::readsPcmLayouts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TPcmFormat>("format");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<qint64>("durationUs");

    // Every row shares these 480 bytes, and the expected duration is frames * 1000000 / rate with
    // frames = 480 / block align. For example, 480 / 4 = 120 frames for 16-bit stereo, 480 / 3 =
    // 160 for 24-bit mono and 480 / 12 = 40 for six 16-bit channels.
    const QByteArray data = ramp(480);
    QTest::addRow("8-bit mono 11025 Hz")
        << riff(chunk("fmt ", formatBlock(1, 1, 11025, 8)) + chunk("data", data))
        << TPcmFormat{11025, 1, 8, false} << data << qint64(480) * 1000000 / 11025;
    QTest::addRow("16-bit stereo 44100 Hz")
        << riff(chunk("fmt ", formatBlock(1, 2, 44100, 16)) + chunk("data", data))
        << TPcmFormat{44100, 2, 16, false} << data << qint64(120) * 1000000 / 44100;
    QTest::addRow("24-bit mono 22050 Hz")
        << riff(chunk("fmt ", formatBlock(1, 1, 22050, 24)) + chunk("data", data))
        << TPcmFormat{22050, 1, 24, false} << data << qint64(160) * 1000000 / 22050;
    QTest::addRow("32-bit float 48000 Hz")
        << riff(chunk("fmt ", formatBlock(3, 1, 48000, 32)) + chunk("data", data))
        << TPcmFormat{48000, 1, 32, true} << data << qint64(120) * 1000000 / 48000;
    QTest::addRow("extensible, 16-bit six channels")
        << riff(chunk("fmt ", extensibleBlock(1, 6, 48000, 16)) + chunk("data", data))
        << TPcmFormat{48000, 6, 16, false} << data << qint64(40) * 1000000 / 48000;
    QTest::addRow("extensible, 64-bit float")
        << riff(chunk("fmt ", extensibleBlock(3, 1, 8000, 64)) + chunk("data", data))
        << TPcmFormat{8000, 1, 64, true} << data << qint64(60) * 1000000 / 8000;
    // An odd-sized chunk is padded: the reader must step over the pad byte to find the next one.
    QTest::addRow("odd LIST chunk, data before the format")
        << riff(chunk("LIST", "INFOabc") + chunk("data", data) +
                chunk("fmt ", formatBlock(1, 1, 11025, 16)))
        << TPcmFormat{11025, 1, 16, false} << data << qint64(240) * 1000000 / 11025;
    // The data chunk claims 1000 bytes, but the file is cut at 44 + 301 bytes (12 RIFF header, 24
    // fmt chunk, 8 data header, 301 body). With 2-byte frames the odd byte goes, leaving 300
    // bytes, 150 frames and 150 * 1000000 / 11025 = 13605 µs.
    QTest::addRow("data cut short by the end of the file")
        << riff(chunk("fmt ", formatBlock(1, 1, 11025, 16)) + chunk("data", data.left(301), 1000))
               .left(44 + 301)
        << TPcmFormat{11025, 1, 16, false} << data.left(300) << qint64(150) * 1000000 / 11025;
    // Seven bytes of 16-bit stereo hold one whole 4-byte frame and three leftover bytes, so 4
    // bytes and 1000000 / 11025 = 90 µs are expected.
    QTest::addRow("a part frame at the end is dropped")
        << riff(chunk("fmt ", formatBlock(1, 2, 11025, 16)) + chunk("data", data.left(7)))
        << TPcmFormat{11025, 2, 16, false} << data.left(4) << qint64(1) * 1000000 / 11025;
}

void TestWaveFile::readsPcmLayouts() {
    QFETCH(QByteArray, file);
    QFETCH(TPcmFormat, format);
    QFETCH(QByteArray, samples);
    QFETCH(qint64, durationUs);

    QString error;
    // On failure the optional is empty and error carries the message that QVERIFY2 prints.
    const std::optional<TWaveSound> sound = ReadWave(file, &error);
    QVERIFY2(sound, qPrintable(error));
    QVERIFY(sound->format == format);
    QCOMPARE(sound->samples, samples);
    QCOMPARE(sound->durationUs(), durationUs);
}

void TestWaveFile::refusesWhatIsNotPcm_data() {
    QTest::addColumn<QByteArray>("file");

    const QByteArray data = ramp(100);
    // Each row must make ReadWave fail with a non-empty message. The rows cover an empty file, a
    // replaced container id, non-PCM tags in plain and extensible form, an odd sample width, zero
    // channels, zero rate, a format block cut to 12 of its 16 bytes, and a missing chunk of either
    // kind.
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("not RIFF") << QByteArray("RIFX") + riff(chunk("data", data)).mid(4);
    QTest::addRow("Microsoft ADPCM")
        << riff(chunk("fmt ", formatBlock(2, 1, 11025, 4)) + chunk("data", data));
    QTest::addRow("extensible ADPCM")
        << riff(chunk("fmt ", extensibleBlock(2, 1, 11025, 16)) + chunk("data", data));
    // With 12 bits the block align truncates to 1 * 12 / 8 = 1, so the block claims one byte per
    // frame for 12-bit samples.
    QTest::addRow("12-bit") << riff(chunk("fmt ", formatBlock(1, 1, 11025, 12)) +
                                    chunk("data", data));
    QTest::addRow("no channels") << riff(chunk("fmt ", formatBlock(1, 0, 11025, 16)) +
                                         chunk("data", data));
    QTest::addRow("rate 0") << riff(chunk("fmt ", formatBlock(1, 1, 0, 16)) + chunk("data", data));
    QTest::addRow("format block too short")
        << riff(chunk("fmt ", formatBlock(1, 1, 11025, 16).left(12)) + chunk("data", data));
    QTest::addRow("no format block") << riff(chunk("data", data));
    QTest::addRow("no data chunk") << riff(chunk("fmt ", formatBlock(1, 1, 11025, 16)));
}

void TestWaveFile::refusesWhatIsNotPcm() {
    QFETCH(QByteArray, file);
    QString error;
    QVERIFY(!ReadWave(file, &error));
    QVERIFY(!error.isEmpty());
}

void TestWaveFile::clipsAreFoundInAnyCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("resource");

    // As the program asks for them, and in other cases.
    QTest::addRow("Applaus") << "Applaus"
                             << ":/clips/APPLAUS";
    QTest::addRow("mischen") << "mischen"
                             << ":/clips/MISCHEN";
    QTest::addRow("menue") << "menue"
                           << ":/clips/MENUE";
    QTest::addRow("vogelhallo") << "vogelhallo"
                                << ":/clips/VOGELHALLO";
    QTest::addRow("caro_10") << "caro_10"
                             << ":/clips/CARO_10";
    QTest::addRow("Kreuz_A") << "Kreuz_A"
                             << ":/clips/KREUZ_A";
    QTest::addRow("PIK_K") << "PIK_K"
                           << ":/clips/PIK_K";
    QTest::addRow("herz_d") << "herz_d"
                            << ":/clips/HERZ_D";
}

void TestWaveFile::clipsAreFoundInAnyCase() {
    QFETCH(QString, name);
    QFETCH(QString, resource);

    // FindClip must turn a name in any letter case into the upper-case path under ":/clips/". That
    // resource must then decode as a clip longer than 200000 µs, the same 0.2 s floor tst_clips
    // puts on spoken clips.
    QCOMPARE(FindClip(name), resource);
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<TWaveSound> clip = ReadWave(file.readAll(), &error);
    QVERIFY2(clip, qPrintable(error));
    QVERIFY(clip->durationUs() > 200000);
}

void TestWaveFile::namesOutsideTheClipsFindNothing_data() {
    QTest::addColumn<QString>("name");
    // Only a whole clip name matches: an extension, another folder, the resource path itself or a
    // prefix of a name must all yield an empty string.
    QTest::addRow("unknown") << "nichtda";
    QTest::addRow("empty") << "";
    QTest::addRow("file name") << "APPLAUS.wav";
    QTest::addRow("another folder") << "../cards/F1.svg";
    QTest::addRow("resource path") << ":/clips/APPLAUS";
    QTest::addRow("part of a name") << "CARO";
}

void TestWaveFile::namesOutsideTheClipsFindNothing() {
    QFETCH(QString, name);
    QCOMPARE(FindClip(name), QString());
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestWaveFile)
#include "tst_wavefile.moc"
