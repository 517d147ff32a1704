// SPDX-License-Identifier: GPL-3.0-or-later
// Text routines, executable types, processor names and the program's information texts.

#include "services/services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace std::chrono_literals;

class TestServices : public QObject {
    Q_OBJECT

private slots:
    void copyStr_data();
    void copyStr();
    void repeatStr_data();
    void repeatStr();
    void secondsOfDay_data();
    void secondsOfDay();
    void secondsOfDayOfClockTime();
    void addTrailingBackslash_data();
    void addTrailingBackslash();
    void tempDirEndsWithSeparator();

    void exeType_data();
    void exeType();
    void exeTypeOfThisProgram();

    void processorName_data();
    void processorName();

    void programInfo();
    void fileVersion();
    void language_data();
    void language();

private:
    // One temporary folder for the whole test object: every exeType row writes its own file name
    // into it and fileVersion adds another, so rows must not share names.
    QTemporaryDir dir_;
};

void TestServices::copyStr_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // CopyStr counts from 1: in "Punkte" index 2 is 'u', so three characters from there give
    // "unk".
    QTest::addRow("middle") << "Punkte" << 2 << 3 << "unk";
    // The count is clipped at the end: from index 4, the 'k', only "kte" is left.
    QTest::addRow("count past the end") << "Punkte" << 4 << 99 << "kte";
    QTest::addRow("first character") << "Punkte" << 1 << 1 << "P";
    QTest::addRow("index past the end") << "Punkte" << 7 << 1 << "";
    QTest::addRow("count zero") << "Punkte" << 2 << 0 << "";
    // A count of zero or below gives an empty string rather than an error, as does an index past
    // the last character.
    QTest::addRow("count negative") << "Punkte" << 2 << -3 << "";
    // An index of 0 is treated as 1, so two characters give "Pu".
    QTest::addRow("index below one counts from the start") << "Punkte" << 0 << 2 << "Pu";
    // QString holds the ö as one character, so index 2 with count 2 gives "ön".
    QTest::addRow("umlaut is one character") << "König" << 2 << 2 << "ön";
}

void TestServices::copyStr() {
    QFETCH(QString, s);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(tavo::CopyStr(s, index, count), expected);
}

void TestServices::repeatStr_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::addRow("space zero times") << " " << 0 << "";
    // A negative count gives an empty string, the same as zero.
    QTest::addRow("negative count") << "ab" << -2 << "";
    QTest::addRow("six spaces") << " " << 6 << "      ";
    QTest::addRow("longer text") << "ab" << 3 << "ababab";
}

void TestServices::repeatStr() {
    QFETCH(QString, s);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(tavo::RepeatStr(s, count), expected);
}

void TestServices::secondsOfDay_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("expected");
    // Milliseconds fall to whole seconds by truncation: 3,723,900 ms is 3723.9 s, which gives
    // 3723.
    QTest::addRow("1 h 2 min 3.9 s") << qint64(3'723'900) << 3723;
    // 25 hours are 90,000 s; what is left after a whole day of 86,400 s is 3600.
    QTest::addRow("25 hours drop the day") << qint64(25 * 3'600'000) << 3600;
    QTest::addRow("zero") << qint64(0) << 0;
    QTest::addRow("just below a day") << qint64(86'399'999) << 86399;
    QTest::addRow("exactly a day") << qint64(86'400'000) << 0;
    // A negative span gives the seconds of its size: -61,000 ms gives 61.
    QTest::addRow("negative span counts by its size") << qint64(-61'000) << 61;
}

void TestServices::secondsOfDay() {
    QFETCH(qint64, ms);
    QFETCH(int, expected);
    QCOMPARE(tavo::SecondsOfDay(std::chrono::milliseconds(ms)), expected);
}

void TestServices::secondsOfDayOfClockTime() {
    // The milliseconds are dropped: 13:14:15.999 gives 13*3600 + 14*60 + 15 = 47,655.
    const QDateTime t(QDate(2024, 3, 5), QTime(13, 14, 15, 999));
    QCOMPARE(tavo::SecondsOfDay(t), 13 * 3600 + 14 * 60 + 15);
}

void TestServices::addTrailingBackslash_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addRow("empty stays empty") << ""
                                       << "";
    QTest::addRow("appended") << "C:\\Temp"
                              << "C:\\Temp\\";
    QTest::addRow("already there") << "C:\\Temp\\"
                                   << "C:\\Temp\\";
    // Only a backslash counts as already present, so a path ending in a slash still gets one
    // appended.
    QTest::addRow("slash is not a backslash") << "/tmp/"
                                              << "/tmp/\\";
}

void TestServices::addTrailingBackslash() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(tavo::AddTrailingBackslash(path), expected);
}

void TestServices::tempDirEndsWithSeparator() {
    const QString dir = tavo::GetTempDir();
    QVERIFY(dir.endsWith(QDir::separator()));
    // Exactly one separator at the end, never a doubled one.
    QVERIFY(!dir.endsWith(QString(QDir::separator()) + QDir::separator()));
    QVERIFY(QFileInfo(dir).isDir());
    // A file name appended to it names a file inside the folder.
    QCOMPARE(QFileInfo(dir + QStringLiteral("~TAVO.TMP")).absolutePath(),
             QFileInfo(QDir::tempPath()).absoluteFilePath());
}

namespace {
// Builds a 64-byte ELF head: the four magic bytes, then the class byte at offset 4, where the ELF
// format puts 1 for 32-bit and 2 for 64-bit, then zeros.
QByteArray elfHeader(char elfClass) {
    QByteArray h("\x7F"
                 "ELF",
                 4);
    h += elfClass;
    h += QByteArray(59, '\0');
    return h;
}

// A DOS stub whose e_lfanew points at a "new executable" header.
QByteArray mzWith(const QByteArray& newHeader) {
    // A 0x80-byte buffer: "MZ" at the start, the little-endian offset 0x40 stored at 0x3C, and the
    // new header copied over the zeros from 0x40 on, which fits both headers below (56 and 64
    // bytes).
    QByteArray h(0x80, '\0');
    h[0] = 'M';
    h[1] = 'Z';
    qToLittleEndian<quint32>(0x40, h.data() + 0x3C);
    h.replace(0x40, newHeader.size(), newHeader);
    return h;
}

// "PE\0\0", a zeroed 20-byte COFF header, then the two magic bytes that open the optional header;
// in the PE format 0x10B marks PE32 and 0x20B PE32+.
QByteArray peHeader(quint16 magic) {
    QByteArray pe("PE\0\0", 4);
    pe += QByteArray(20, '\0'); // COFF header
    QByteArray opt(2, '\0');
    qToLittleEndian<quint16>(magic, opt.data());
    return pe + opt + QByteArray(30, '\0');
}

// "NE" with the target system byte at offset 0x36; the rows pass 2 for 16-bit Windows and 1 for
// OS/2.
QByteArray neHeader(char targetOs) {
    QByteArray ne(0x40, '\0');
    ne[0] = 'N';
    ne[1] = 'E';
    ne[0x36] = targetOs;
    return ne;
}
} // namespace

void TestServices::exeType_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    // The codes as these rows use them: 8 for a 64-bit and 2 for a 32-bit program, 1 for a file
    // that is read but not recognised.
    QTest::addRow("ELF 64-bit") << elfHeader(2) << "prog64" << 8;
    QTest::addRow("ELF 32-bit") << elfHeader(1) << "prog32" << 2;
    QTest::addRow("ELF of unknown class") << elfHeader(9) << "progx" << 1;
    QTest::addRow("text file") << QByteArray("Hallo\r\nWelt\r\n") << "readme.txt" << 1;
    QTest::addRow("empty file") << QByteArray() << "empty" << 1;
    QTest::addRow("truncated ELF magic") << QByteArray("\x7F"
                                                       "EL")
                                         << "short" << 1;
    QTest::addRow("PE32+") << mzWith(peHeader(0x20B)) << "app64.exe" << 8;
    QTest::addRow("PE32") << mzWith(peHeader(0x10B)) << "app32.exe" << 2;
    QTest::addRow("PE with unknown optional header") << mzWith(peHeader(0x107)) << "rom.exe" << 1;
    QTest::addRow("16-bit Windows") << mzWith(neHeader(2)) << "win16.exe" << 4;
    QTest::addRow("16-bit OS/2") << mzWith(neHeader(1)) << "os2.exe" << 7;
    // 32 bytes are too short to hold the offset at 0x3C, so only the DOS stub is recognised.
    QTest::addRow("DOS stub only") << QByteArray("MZ") + QByteArray(30, '\0') << "dos.com" << 3;
    // The offset points 64 KiB into a 0x80-byte file, so the new header cannot be read and the
    // file counts as DOS only.
    QTest::addRow("DOS with new header beyond the end") << [] {
        QByteArray h = mzWith(peHeader(0x20B));
        qToLittleEndian<quint32>(0x10000, h.data() + 0x3C);
        return h;
    }() << "cut.exe" << 3;
    // 545 zero bytes with no MZ or ELF head, under a .pif name.
    QTest::addRow("PIF file") << QByteArray(545, '\0') << "prog.pif" << 5;
}

void TestServices::exeType() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(int, expected);
    QVERIFY(dir_.isValid());
    QFile file(dir_.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(tavo::GetExeType(file.fileName()), expected);
}

void TestServices::exeTypeOfThisProgram() {
    // The running test program itself must be recognised with its own pointer width: 8 for 64-bit,
    // 2 for 32-bit.
    const int ownType = sizeof(void*) == 8 ? 8 : 2;
    QCOMPARE(tavo::GetExeType(QCoreApplication::applicationFilePath()), ownType);
    // A missing file, a folder and an empty path all give 0, not the 1 of an unrecognised file.
    QCOMPARE(tavo::GetExeType(dir_.filePath(QStringLiteral("does-not-exist"))), 0);
    QCOMPARE(tavo::GetExeType(dir_.path()), 0);
    QCOMPARE(tavo::GetExeType(QString()), 0);
}

void TestServices::processorName_data() {
    QTest::addColumn<QByteArray>("cpuinfo");
    QTest::addColumn<QString>("expected");
    // Runs of two or three spaces inside the name fold to a single space.
    QTest::addRow("runs of two and three spaces")
        << QByteArray("processor\t: 0\nmodel name\t: Intel(R)  Core(TM)   i5-8250U CPU @ 1.60GHz\n")
        << "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
    QTest::addRow("long run of spaces")
        << QByteArray("model name\t: AMD      Ryzen 7\n") << "AMD Ryzen 7";
    // Of the spaces around "Xeon", one is left on each side: runs are folded, the ends are not
    // trimmed.
    QTest::addRow("not trimmed, only folded") << QByteArray("model name\t:   Xeon  \n") << " Xeon ";
    // Only the first processor's block counts.
    QTest::addRow("first processor wins")
        << QByteArray("model name\t: First CPU\n\nmodel name\t: Second CPU\n") << "First CPU";
    QTest::addRow("older ARM names the processor")
        << QByteArray("Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n")
        << "ARMv7 Processor rev 4 (v7l)";
    // A "model name" line wins even when another line comes before it.
    QTest::addRow("model name preferred over others")
        << QByteArray("cpu\t: other\nmodel name\t: Preferred\n") << "Preferred";
    // A name of spaces only, no name line at all and empty input all give the literal
    // "undefiniert".
    QTest::addRow("blank name") << QByteArray("model name\t:    \n") << "undefiniert";
    QTest::addRow("no name at all")
        << QByteArray("processor\t: 0\nBogoMIPS\t: 38.40\n") << "undefiniert";
    QTest::addRow("nothing to read") << QByteArray() << "undefiniert";
}

void TestServices::processorName() {
    QFETCH(QByteArray, cpuinfo);
    QFETCH(QString, expected);
    QCOMPARE(tavo::ProcessorNameFromCpuInfo(cpuinfo), expected);
}

void TestServices::programInfo() {
    const QString name = tavo::GetAppName();
    // The program name is the executable's file name without its last suffix.
    QCOMPARE(name, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());

    const QString version = tavo::GetAppVersion();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch(),
        qPrintable(version));
    // Four dot-separated numbers, and not the all-zero version.
    QVERIFY(version != QLatin1String("0.0.0.0"));

    const QString bits = sizeof(void*) == 8 ? QStringLiteral("64") : QStringLiteral("32");
    const QString os = tavo::IsWindows64() ? QStringLiteral("64") : QStringLiteral("32");
    const QString program = tavo::GetProgramInfoText();
    // The first line names the program, its version and its own pointer width; after CR LF follow
    // the system's name and the width that IsWindows64 reports.
    QCOMPARE(program, name + " (Vers. " + version + ") " + bits + "-Bit Anwendung\r\n" +
                          tavo::GetWindowsName() + " " + os + "-Bit");

    const QString system = tavo::GetSystemInfoText();
    // The system text is the program text with the processor name as a third line and an empty
    // line at the end.
    QCOMPARE(system, program + "\r\n" + tavo::GetProcessorName() + "\r\n\r\n");
    // The processor name of this machine must hold no double space and must not be empty.
    QVERIFY(!tavo::GetProcessorName().contains(QLatin1String("  ")));
    QVERIFY(!tavo::GetProcessorName().isEmpty());
    QVERIFY(tavo::GetWindowsName().contains(QLatin1String(" (Vers. ")));
}

void TestServices::fileVersion() {
    // Only the first two numbers of the version survive.
    const QStringList parts = tavo::GetAppVersion().split(u'.');
    QCOMPARE(tavo::TServices::GetAppVersionStr(), parts[0] + "." + parts[1] + ".0.0");
    QVERIFY(dir_.isValid());
    const QString other = dir_.filePath(QStringLiteral("other.txt"));
    QFile file(other);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty text file has no version to read, and this raises EServiceError rather than
    // returning an empty string.
    QVERIFY_THROWS_EXCEPTION(tavo::EServiceError, tavo::TServices::GetFileVersionString(other));
}

void TestServices::language_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // The given name is cut to its first two letters and lower-cased: "Deutsch (Deutschland)"
    // gives "de", "EN" gives "en", and a single letter stays as it is.
    QTest::addRow("language name") << "Deutsch (Deutschland)"
                                   << "de";
    QTest::addRow("upper case") << "EN"
                                << "en";
    QTest::addRow("one letter") << "x"
                                << "x";
}

void TestServices::language() {
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(tavo::TServices::GetLanguage(given), expected);
    // GetLanguage also keeps its result: Language() then returns the same code.
    QCOMPARE(tavo::TServices::Language(), expected);
    // Without a given name the system's language decides; always two lower-case letters.
    const QString system = tavo::TServices::GetLanguage();
    QCOMPARE(system, system.toLower());
    QVERIFY(!system.isEmpty() && system.size() <= 2);
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
