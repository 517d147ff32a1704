// SPDX-License-Identifier: GPL-3.0-or-later
// The recorded clips as the players rely on them: every name the program asks for
// is in clips.qrc, and every file is plain 16-bit mono 11025 Hz PCM WAVE of a
// sensible length, neither clipped nor silent, with the speech trimmed and evenly loud.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The one sample rate every clip must have; it also sizes the analysis frames below.
constexpr int kRate = 11025;

// TAVO_SOURCE_DIR must expand to a string literal, since it is pasted onto the path at compile
// time; these tests read the source tree rather than the compiled resources.
QString clipDir() {
    return QStringLiteral(TAVO_SOURCE_DIR "/resources/clips");
}

// Builds the 52 card names as SUIT_RANK from four suits and thirteen ranks, then adds the three
// spoken clips that are not cards, 55 in all.
QStringList spokenClipNames() {
    QStringList names;
    const char* suits[] = {"KREUZ", "CARO", "HERZ", "PIK"};
    const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "B", "D", "K"};
    for (const char* suit : suits)
        for (const char* rank : ranks)
            names << QLatin1String(suit) + QLatin1Char('_') + QLatin1String(rank);
    names << QStringLiteral("MISCHEN") << QStringLiteral("MENUE") << QStringLiteral("VOGELHALLO");
    return names;
}

// Adds the one clip that is not speech, giving the 56 names that resourceList checks.
QStringList allClipNames() {
    return spokenClipNames() << QStringLiteral("APPLAUS");
}

// What a RIFF/WAVE file says about itself; `error` is empty when it is well formed.
struct Wave {
    // Empty when parseWave accepted the file; otherwise the fields hold only what was read before
    // the failure.
    QString error;
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QByteArray data;
};

// Checks the RIFF/WAVE header and requires the RIFF size to equal the file size minus 8 exactly,
// so extra bytes fail as well as missing ones. It then walks chunks from offset 12, skipping
// unknown ones; a repeated fmt or data chunk overwrites the earlier one. It fails on a truncated
// chunk header, a chunk past the end, a fmt body under 16 bytes, data before fmt, or a missing
// chunk.
Wave parseWave(const QByteArray& file) {
    Wave w;
    // These readers do no bounds check; each call site first makes sure the bytes exist.
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(file.constData() + at);
    };
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(file.constData() + at);
    };
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        w.error = QStringLiteral("not a RIFF/WAVE file");
        return w;
    }
    if (u32(4) != quint64(file.size()) - 8) {
        w.error =
            QStringLiteral("RIFF size %1 for a file of %2 bytes").arg(u32(4)).arg(file.size());
        return w;
    }
    bool haveFormat = false;
    bool haveData = false;
    for (qsizetype at = 12; at < file.size();) {
        if (file.size() - at < 8) {
            w.error = QStringLiteral("truncated chunk header at %1").arg(at);
            return w;
        }
        const QByteArray id = file.mid(at, 4);
        const quint64 size = u32(at + 4);
        const qsizetype body = at + 8;
        // The earlier 8-byte check keeps file.size() - body non-negative, so the unsigned
        // comparison does not wrap.
        if (size > quint64(file.size() - body)) {
            w.error = QStringLiteral("chunk '%1' runs past the end").arg(QLatin1String(id));
            return w;
        }
        if (id == "fmt ") {
            if (size < 16) {
                w.error = QStringLiteral("format chunk of %1 bytes").arg(size);
                return w;
            }
            w.formatTag = u16(body);
            w.channels = u16(body + 2);
            w.sampleRate = u32(body + 4);
            w.byteRate = u32(body + 8);
            w.blockAlign = u16(body + 12);
            w.bitsPerSample = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                w.error = QStringLiteral("data before the format chunk");
                return w;
            }
            w.data = file.mid(body, qsizetype(size));
            haveData = true;
        }
        // For example, a 3-byte LIST body at offset 36 puts the next chunk at 36 + 8 + 3 + 1 = 48.
        at = body + qsizetype(size) + qsizetype(size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData)
        w.error = QStringLiteral("format or data chunk missing");
    return w;
}

// Decodes byte pairs as signed little-endian 16-bit samples; the division drops an odd trailing
// byte.
std::vector<qint16> samples(const QByteArray& data) {
    std::vector<qint16> s(size_t(data.size() / 2));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = qFromLittleEndian<qint16>(data.constData() + 2 * i);
    return s;
}

// Gives dB relative to full scale 32768: 32768 gives 0, 3277 about -20 and 583 about -35. The 1e-9
// floor keeps log10 finite for silence, at about -270.
double dbfs(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

// Loudness of speech: the mean power of the 20 ms frames within 30 dB of the
// loudest one, so the pause between suit and rank does not count.
double activeLoudnessDb(const std::vector<qint16>& s) {
    // 11025 / 50 and 11025 / 100 truncate to 220 and 110 samples, so successive frames overlap by
    // half.
    const size_t n = kRate / 50;
    const size_t hop = kRate / 100;
    std::vector<double> powers;
    for (size_t i = 0; i + n <= s.size(); i += hop) {
        double sum = 0;
        for (size_t k = i; k < i + n; ++k)
            sum += double(s[k]) * s[k];
        powers.push_back(sum / n);
    }
    // With fewer than 220 samples there is no frame at all, reported as -200 dB.
    if (powers.empty())
        return -200.0;
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    int count = 0;
    for (double p : powers) {
        // A factor of 1e-3 in power is the 30 dB window. The loudest frame always passes, so count
        // is at least 1 and the mean below never divides by zero.
        if (p >= loudest * 1e-3) {
            sum += p;
            ++count;
        }
    }
    // Mean power over full-scale power 32768 squared, in dB; the 1e-18 floor covers an all-zero
    // clip.
    return 10.0 * std::log10(std::max(sum / count, 1e-18) / (32768.0 * 32768.0));
}

// Writes the id, the little-endian body size and the body, plus a zero pad byte when the body is
// odd; the size field never counts the pad.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c(id, 4);
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    c.append(size, 4).append(body);
    if (body.size() & 1)
        c.append('\0');
    return c;
}

// Builds a whole fmt chunk, header included, with PCM tag 1. Align is channels * bits / 8 and byte
// rate is rate * align: for 16-bit mono that is 2 and 22050.
QByteArray formatChunk(quint16 channels, quint32 rate, quint16 bits) {
    QByteArray f(16, '\0');
    const quint16 align = quint16(channels * bits / 8);
    qToLittleEndian<quint16>(1, f.data());
    qToLittleEndian<quint16>(channels, f.data() + 2);
    qToLittleEndian<quint32>(rate, f.data() + 4);
    qToLittleEndian<quint32>(rate * align, f.data() + 8);
    qToLittleEndian<quint16>(align, f.data() + 12);
    qToLittleEndian<quint16>(bits, f.data() + 14);
    return chunk("fmt ", f);
}

// The size field counts "WAVE" plus the chunks, so a file built here passes parseWave's size check
// unless a row alters it.
QByteArray riff(const QByteArray& chunks) {
    QByteArray r("RIFF");
    char size[4];
    qToLittleEndian<quint32>(quint32(chunks.size() + 4), size);
    return r.append(size, 4).append("WAVE").append(chunks);
}

} // namespace

class TestClips : public QObject {
    Q_OBJECT

private slots:
    void parser_data();
    void parser();
    void resourceList();
    void clip_data();
    void clip();
    void speechIsEvenlyLoud();
};

// The checks below are only as good as this parser, so it is shown the faults it must catch.
void TestClips::parser_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("dataBytes");

    // fmt is 24 bytes and data 208, so the canonical file is 12 + 24 + 208 = 244 bytes with a RIFF
    // size of 236.
    const QByteArray fmt = formatChunk(1, kRate, 16);
    const QByteArray data = chunk("data", QByteArray(200, '\x10'));
    QTest::addRow("canonical") << riff(fmt + data) << true << 200;
    QTest::addRow("odd-sized chunk before data is padded")
        << riff(fmt + chunk("LIST", "abc") + data) << true << 200;
    QTest::addRow("extended format block")
        << riff(chunk("fmt ", fmt.mid(8) + QByteArray(2, '\0')) + data) << true << 200;
    QByteArray wrongSize = riff(fmt + data);
    // Adds 2 to the low byte of the little-endian RIFF size, 236 becoming 238, with no carry into
    // the next byte.
    wrongSize[4] = char(wrongSize[4] + 2);
    QTest::addRow("RIFF size disagrees with the file") << wrongSize << false << 0;
    // Cutting 10 bytes from the data chunk leaves its size field at 200 with only 190 bytes
    // following. riff() sizes the header from what remains, so only the chunk bound can catch it.
    QTest::addRow("data chunk runs past the end") << riff(fmt + data.chopped(10)) << false << 0;
    QTest::addRow("no format chunk") << riff(data) << false << 0;
    QTest::addRow("not WAVE") << QByteArray(riff(fmt + data)).replace("WAVE", "AVI ") << false << 0;
    QTest::addRow("empty file") << QByteArray() << false << 0;
}

void TestClips::parser() {
    QFETCH(QByteArray, file);
    QFETCH(bool, wellFormed);
    QFETCH(int, dataBytes);
    const Wave w = parseWave(file);
    QCOMPARE(w.error.isEmpty(), wellFormed);
    if (wellFormed) {
        QCOMPARE(w.data.size(), dataBytes);
        QCOMPARE(w.channels, quint16(1));
        QCOMPARE(w.sampleRate, quint32(kRate));
    }
}

// The program plays clips by these bare names from ":/clips/"; a missing alias
// would make a card silent, a stray file would ship unused.
void TestClips::resourceList() {
    QFile qrc(clipDir() + QStringLiteral("/clips.qrc"));
    QVERIFY2(qrc.open(QIODevice::ReadOnly), qPrintable(qrc.fileName()));
    // Each file element must be its alias plus ".wav", exist in the source folder and appear once.
    // readElementText consumes the element, so the loop resumes after it.
    QXmlStreamReader xml(&qrc);
    QStringList prefixes;
    QSet<QString> aliases;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefixes << xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString path = xml.readElementText();
            QCOMPARE(path, alias + QStringLiteral(".wav"));
            QVERIFY2(QFile::exists(clipDir() + QLatin1Char('/') + path), qPrintable(path));
            QVERIFY2(!aliases.contains(alias), qPrintable(alias));
            aliases.insert(alias);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Exactly one qresource element is accepted, and its prefix must be "/clips".
    QCOMPARE(prefixes, QStringList{QStringLiteral("/clips")});

    const QStringList expected = allClipNames();
    const QSet<QString> expectedSet(expected.begin(), expected.end());
    // Guards the name lists themselves: a duplicate in spokenClipNames would shrink this set below
    // 56.
    QCOMPARE(expectedSet.size(), 56);
    QCOMPARE(aliases, expectedSet);

    QSet<QString> onDisk;
    // Both extension cases are listed and chopped(4) drops either one. The rest compares
    // case-sensitively with the expected set, so a differently cased or extra file fails.
    const QStringList files =
        QDir(clipDir()).entryList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files);
    for (const QString& f : files)
        onDisk.insert(f.chopped(4));
    QCOMPARE(onDisk, expectedSet);
}

void TestClips::clip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    QTest::addColumn<bool>("speech");
    const QStringList spoken = spokenClipNames();
    // Spoken clips must last 0.2 to 1.5 s and pass the trim check; the applause must last 3 to 6 s
    // and skips it.
    for (const QString& name : spoken)
        QTest::addRow("%s", qPrintable(name)) << name << 0.2 << 1.5 << true;
    QTest::addRow("APPLAUS") << QStringLiteral("APPLAUS") << 3.0 << 6.0 << false;
}

void TestClips::clip() {
    QFETCH(QString, name);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    QFETCH(bool, speech);

    QFile f(clipDir() + QLatin1Char('/') + name + QStringLiteral(".wav"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const Wave w = parseWave(f.readAll());
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));

    QCOMPARE(w.formatTag, quint16(1)); // PCM, not ADPCM or float
    QCOMPARE(w.channels, quint16(1));
    QCOMPARE(w.sampleRate, quint32(kRate));
    QCOMPARE(w.bitsPerSample, quint16(16));
    QCOMPARE(w.blockAlign, quint16(2));
    // 16-bit mono means 2 bytes per frame and 2 * 11025 = 22050 bytes a second.
    QCOMPARE(w.byteRate, quint32(2 * kRate));
    QCOMPARE(w.data.size() % 2, 0);

    const std::vector<qint16> s = samples(w.data);
    // For example, 5513 samples last 5513 / 11025, about 0.5 s.
    const double seconds = double(s.size()) / kRate;
    QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds,
             qPrintable(QStringLiteral("%1 s").arg(seconds)));

    int peak = 0;
    int clipped = 0;
    double power = 0;
    for (qint16 v : s) {
        // abs is taken on int, so -32768 becomes 32768 without overflow; both it and 32767 count
        // as clipped.
        const int a = std::abs(int(v));
        peak = std::max(peak, a);
        clipped += a >= 32767;
        power += double(v) * v;
    }
    QCOMPARE(clipped, 0);
    // -20 dBFS is an amplitude of about 3277.
    QVERIFY2(dbfs(peak) > -20.0, qPrintable(QStringLiteral("peak %1 dBFS").arg(dbfs(peak))));
    const double rmsDb = dbfs(std::sqrt(power / double(s.size())));
    QVERIFY2(rmsDb > -35.0, qPrintable(QStringLiteral("RMS %1 dBFS").arg(rmsDb)));

    if (speech) {
        // Trimmed: the voice starts and ends close to the clip's edges, so a
        // card name follows the pointer without a gap. Measured on 10 ms frames:
        // a final "s" keeps little energy below 5.5 kHz and is quiet at this rate.
        const size_t n = kRate / 100;
        std::vector<bool> voiced;
        // Frames of 110 samples do not overlap, and samples after the last whole frame are not
        // examined. A frame counts as voiced when its RMS is above -60 dBFS, an amplitude of about
        // 33.
        for (size_t i = 0; i + n <= s.size(); i += n) {
            double sum = 0;
            for (size_t k = i; k < i + n; ++k)
                sum += double(s[k]) * s[k];
            voiced.push_back(dbfs(std::sqrt(sum / n)) > -60.0);
        }
        const auto first = std::find(voiced.begin(), voiced.end(), true);
        const auto last = std::find(voiced.rbegin(), voiced.rend(), true);
        // Silence is counted in whole frames: ten silent frames are 1100 / 11025, about 0.0998 s,
        // and pass, while eleven are about 0.1097 s and fail. With no voiced frame, each measure
        // spans every frame.
        const double lead = double(first - voiced.begin()) * n / kRate;
        const double tail = double(last - voiced.rbegin()) * n / kRate;
        QVERIFY2(lead < 0.1, qPrintable(QStringLiteral("%1 s of silence before").arg(lead)));
        QVERIFY2(tail < 0.1, qPrintable(QStringLiteral("%1 s of silence after").arg(tail)));
    }
}

// Card names follow the pointer one after another: one that is much louder or
// quieter than its neighbours stands out.
void TestClips::speechIsEvenlyLoud() {
    // The start values sit at the ends of activeLoudnessDb's range, so the first clip between them
    // replaces both.
    double quietest = 0;
    double loudest = -200;
    QString quietName;
    QString loudName;
    const QStringList spoken = spokenClipNames();
    for (const QString& name : spoken) {
        QFile f(clipDir() + QLatin1Char('/') + name + QStringLiteral(".wav"));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const Wave w = parseWave(f.readAll());
        QVERIFY2(w.error.isEmpty(), qPrintable(name + QStringLiteral(": ") + w.error));
        const double db = activeLoudnessDb(samples(w.data));
        if (db < quietest) {
            quietest = db;
            quietName = name;
        }
        if (db > loudest) {
            loudest = db;
            loudName = name;
        }
    }
    // Only the spread counts, and the applause is left out. For example, clips at -18 and -21 dB
    // pass, while -18 and -21.5 fail.
    QVERIFY2(loudest - quietest <= 3.0, qPrintable(QStringLiteral("%1 at %2 dB, %3 at %4 dB")
                                                       .arg(quietName)
                                                       .arg(quietest)
                                                       .arg(loudName)
                                                       .arg(loudest)));
}

// Creates a QCoreApplication-based main without a GUI.
QTEST_GUILESS_MAIN(TestClips)
#include "tst_clips.moc"
