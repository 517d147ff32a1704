// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: round trips, defaults, missing and foreign values, failed writes.
// Settings live in a temporary folder, never in the user's own.

#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void keyIgnoresCase();
    void readCreatesNothing();
    void writeLandsInProgramFile();
    void writeIsFlushedAtOnce();
    void missingAndForeignValues_data();
    void missingAndForeignValues();
    void textToNumber_data();
    void textToNumber();
    void otherProgramNameIsIndependent();
    void failedWriteReportsFalse();
    void writeWorksAgainOnceTheFailureIsGone();
    void foreignFileIsLeftAlone_data();
    void foreignFileIsLeftAlone();
    void changesOnDiskAreSeen();

private:
    // The file that QSettings uses for key_ once init() has pointed the user scope at the
    // temporary folder: folder "pemu", file named after the upper-cased program name.
    QString iniFile() const { return dir_->filePath(QStringLiteral("pemu/") + app_ + ".ini"); }
    // Writes a value of any type the way a hand edit would leave it.
    void storeRaw(const QString& name, const QVariant& value) {
        // QSettings stores values that are not text in its own typed form, which the store must
        // then cope with when reading; this object writes to disk when it is destroyed at the end
        // of the scope.
        QSettings raw(iniFile(), QSettings::IniFormat);
        raw.setValue(name, value);
    }
    // Replaces the file behind Qt's back, as another program would.
    void writeFile(const QByteArray& contents) {
        QVERIFY(QDir().mkpath(QFileInfo(iniFile()).absolutePath()));
        QFile file(iniFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
    }
    // Gives an empty array when the file is missing or cannot be opened.
    QByteArray fileContents() const {
        QFile file(iniFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Rebuilt by init() before every test function and every data row, so each starts in an empty
    // folder and the previous folder goes away with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString key_;
    QString app_;
};

void TestSettingsStore::initTestCase() {
    app_ = AsciiUpper(GetAppName());
    key_ = AppRegKey();
    QCOMPARE(key_, QStringLiteral("Software\\pemu\\") + app_);
}

void TestSettingsStore::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Sends every user-scope INI settings file into the fresh folder, so no test reads or writes
    // the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
}

void TestSettingsStore::roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addRow("switch") << "sound"
                            << "0";
    QTest::addRow("skin index") << "Skin"
                                << "11";
    QTest::addRow("empty text") << "voice"
                                << "";
    // Semicolons, CR LF, commas and an equals sign must all come back unchanged through the INI
    // format.
    QTest::addRow("leaderboard with separators")
        << "Leaderboard"
        << "Jürgen;1234;00:02:17;3\r\nAnna, Berta=1;900;00:10:00;1";
    // QSettings reads a comma-separated INI value as a string list and one starting "@Variant(" as
    // a typed value; both must still come back as the exact text written.
    QTest::addRow("looks like a list") << "Leaderboard"
                                       << "a, b, c";
    QTest::addRow("looks like a typed value") << "Leaderboard"
                                              << "@Variant(1)";
    QTest::addRow("surrounding spaces and quotes") << "hints"
                                                   << "  \"1\" ";
    QTest::addRow("backslashes") << "insects"
                                 << "C:\\Temp\\";
}

void TestSettingsStore::roundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QVERIFY(WriteRegString(key_, name, value));
    QCOMPARE(ReadRegString(key_, name), value);
    // Writing again replaces the value.
    QVERIFY(WriteRegString(key_, name, value + "x"));
    QCOMPARE(ReadRegString(key_, name), value + "x");
}

void TestSettingsStore::keyIgnoresCase() {
    // Writing upper-cases the key, reading uses it as given: both must meet.
    QVERIFY(WriteRegString(QStringLiteral("software\\Pemu\\") + app_.toLower(),
                           QStringLiteral("voice"), QStringLiteral("0")));
    QCOMPARE(ReadRegString(key_, QStringLiteral("voice")), QStringLiteral("0"));
    QCOMPARE(ReadRegString(QStringLiteral("SOFTWARE\\PEMU\\") + app_, QStringLiteral("voice")),
             QStringLiteral("0"));
    QVERIFY(QFile::exists(iniFile()));
    // Both spellings end up in one file: the temporary folder holds only the one "pemu" folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pemu")});
}

void TestSettingsStore::readCreatesNothing() {
    QCOMPARE(ReadRegString(key_, QStringLiteral("hints")), QString());
    // A missing value makes the settings object fall back to 1 here.
    QCOMPARE(GameSettings(key_).hintsMarker(), 1);
    // Neither read creates a folder or file.
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestSettingsStore::writeLandsInProgramFile() {
    QVERIFY(WriteRegString(key_, QStringLiteral("Skin"), QStringLiteral("3")));
    QSettings file(iniFile(), QSettings::IniFormat);
    // A separate QSettings on the same file sees the value at the top level, without any group
    // prefix.
    QCOMPARE(file.value(QStringLiteral("Skin")).toString(), QStringLiteral("3"));
}

void TestSettingsStore::writeIsFlushedAtOnce() {
    QVERIFY(WriteRegString(key_, QStringLiteral("hints"), QStringLiteral("0")));
    // Nothing is saved at exit, so the file must hold the value as soon as the call returns.
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("hints=0"));
}

void TestSettingsStore::missingAndForeignValues_data() {
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("number");
    QTest::addRow("sound = 5") << QVariant(QStringLiteral("5")) << "5" << 5;
    QTest::addRow("voice = abc") << QVariant(QStringLiteral("abc")) << "abc" << 1;
    QTest::addRow("missing value") << QVariant() << "" << 1;
    QTest::addRow("empty text") << QVariant(QString()) << "" << 1;
    QTest::addRow("raw bytes are not text") << QVariant(QByteArray("\x01\x02", 2)) << "" << 1;
    QTest::addRow("a point is not text") << QVariant(QPoint(1, 2)) << "" << 1;
    QTest::addRow("a list is not text")
        << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}) << "" << 1;
}

void TestSettingsStore::missingAndForeignValues() {
    QFETCH(QVariant, stored);
    QFETCH(QString, read);
    QFETCH(int, number);
    // Another value keeps the key itself present.
    QVERIFY(WriteRegString(key_, QStringLiteral("Leaderboard"), QString()));
    // Only planted when the row has something to store; the "missing value" row leaves the name
    // absent.
    if (stored.isValid())
        storeRaw(QStringLiteral("value"), stored);
    // Anything not stored as plain text reads as an empty string, and RegStringToInt then falls
    // back to the default 1, as it does for text like "abc".
    QCOMPARE(ReadRegString(key_, QStringLiteral("value")), read);
    QCOMPARE(RegStringToInt(ReadRegString(key_, QStringLiteral("value")), 1), number);
}

void TestSettingsStore::textToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // Only plain decimal text with an optional sign that fits an int is converted; every other
    // text gives the default.
    QTest::addRow("plain") << "11" << 11;
    QTest::addRow("negative") << "-1" << -1;
    QTest::addRow("plus sign") << "+3" << 3;
    QTest::addRow("empty") << "" << 42;
    QTest::addRow("letters") << "abc" << 42;
    QTest::addRow("trailing letters") << "5x" << 42;
    // Even a single leading space makes the text unusable as a number.
    QTest::addRow("surrounding space") << " 5" << 42;
    QTest::addRow("fraction") << "1.0" << 42;
    QTest::addRow("hexadecimal") << "0x1F" << 42;
    // Eleven digits exceed the int range and give the default, not a clipped or wrapped number.
    QTest::addRow("beyond an int") << "99999999999" << 42;
}

void TestSettingsStore::textToNumber() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(RegStringToInt(text, 42), expected);
}

void TestSettingsStore::otherProgramNameIsIndependent() {
    const QString other = QStringLiteral("Software\\pemu\\OTHER");
    QVERIFY(WriteRegString(key_, QStringLiteral("hints"), QStringLiteral("0")));
    QCOMPARE(ReadRegString(other, QStringLiteral("hints")), QString());
    QVERIFY(WriteRegString(other, QStringLiteral("hints"), QStringLiteral("1")));
    QCOMPARE(ReadRegString(key_, QStringLiteral("hints")), QStringLiteral("0"));
    // Each program name gets a file of its own next to the first.
    QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("pemu/OTHER.ini"))));
}

void TestSettingsStore::failedWriteReportsFalse() {
    // A config folder below a plain file cannot be created, not even by root.
    const QString blocker = dir_->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker + "/config");
    QVERIFY(!WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("1")));
    // The failed write leaves nothing behind that a read could find.
    QCOMPARE(ReadRegString(key_, QStringLiteral("sound")), QString());
    // No usable key at all.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
    // A key with nothing after Software, an empty value name and an empty key are all refused:
    // writes return false and the read gives an empty string.
    QVERIFY(!WriteRegString(QStringLiteral("Software"), QStringLiteral("sound"), "1"));
    QVERIFY(!WriteRegString(key_, QString(), QStringLiteral("1")));
    QCOMPARE(ReadRegString(QString(), QStringLiteral("sound")), QString());
}

void TestSettingsStore::writeWorksAgainOnceTheFailureIsGone() {
    // The config folder is blocked by a plain file, then freed: the failure must not stick.
    const QString folder = QFileInfo(iniFile()).absolutePath();
    // A plain file takes the name the "pemu" folder needs, so the folder cannot be created.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("0")));
    QVERIFY(QFile::remove(folder));
    QVERIFY(WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("1")));
    // The value reached the file on disk, not only a cache.
    QVERIFY(fileContents().contains("sound=1"));
    QCOMPARE(ReadRegString(key_, QStringLiteral("sound")), QStringLiteral("1"));
}

namespace {
// A settings file of exactly `size` bytes: the game's values, then filler values.
QByteArray iniOfSize(qsizetype size) {
    QByteArray text("[General]\nsound=0\nSkin=3\n");
    // Each filler line has 8 bytes, its number's digits, 60 x's and a newline; lines are added
    // until the text holds at least size bytes.
    for (int i = 0; text.size() < size; ++i)
        text += "filler" + QByteArray::number(i) + '=' + QByteArray(60, 'x') + '\n';
    // Cut one byte short and end with a newline, so the result is exactly size bytes and its last
    // line, possibly shortened, is still complete; size must be at least 1.
    text.truncate(size - 1);
    text += '\n';
    return text;
}

QByteArray randomBytes(qsizetype size) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(64);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}
} // namespace

void TestSettingsStore::foreignFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("warning"); // logged when the file is left alone
    // The limit itself is still accepted; one byte more is refused.
    QTest::addRow("exactly 1 MB") << iniOfSize(kMaxSettingsFileBytes) << true << QString();
    QTest::addRow("1 MB and a byte")
        << iniOfSize(kMaxSettingsFileBytes + 1) << false << "more than any of the game's";
    QTest::addRow("random bytes") << randomBytes(4096) << false << "not readable as settings";
    // One unclosed section header makes the text unreadable as settings even though the other
    // lines look normal.
    QTest::addRow("a section left open") << QByteArray("[General]\nsound=0\n[broken\nvoice=0\n")
                                         << false << "not readable as settings";
}

void TestSettingsStore::foreignFileIsLeftAlone() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, usable);
    QFETCH(QString, warning);
    writeFile(contents);
    // Taken before any call, so a write that touched only the file's time would still be caught.
    const QDateTime modified = QFileInfo(iniFile()).lastModified();
    if (!usable) {
        // Reported once, not for every value.
        const QRegularExpression logged(QRegularExpression::escape(warning));
        // ignoreMessage swallows the first matching warning and fails the test if none arrives;
        // failOnWarning then fails on any further one, so the warning must come exactly once.
        QTest::ignoreMessage(QtWarningMsg, logged);
        QTest::failOnWarning(logged);
    }

    // A refused file reads as holding no values at all, not as whatever part of it parses.
    QCOMPARE(ReadRegString(key_, QStringLiteral("sound")), usable ? "0" : QString());
    QCOMPARE(WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("1")), usable);
    QCOMPARE(ReadRegString(key_, QStringLiteral("sound")), usable ? "1" : QString());
    if (!usable) {
        // Not a byte written, not even the time touched.
        QCOMPARE(fileContents(), contents);
        QCOMPARE(QFileInfo(iniFile()).lastModified(), modified);
        // A later write to another value is refused as well.
        QVERIFY(!WriteRegString(key_, QStringLiteral("Skin"), QStringLiteral("4")));
    }
}

void TestSettingsStore::changesOnDiskAreSeen() {
    QVERIFY(WriteRegString(key_, QStringLiteral("voice"), QStringLiteral("1")));
    // Another program rewrites the file while the game runs: its values count from then on,
    // and the game's next write keeps them.
    writeFile("[General]\nvoice=0\nhints=0\n");
    // The store reads the file again after the outside change, so the new voice=0 replaces the 1
    // written before.
    QCOMPARE(ReadRegString(key_, QStringLiteral("voice")), QStringLiteral("0"));
    QVERIFY(WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("1")));
    QCOMPARE(ReadRegString(key_, QStringLiteral("hints")), QStringLiteral("0"));
    // The game's write merged its own value into the rewritten file and kept the hints=0 that the
    // other program added.
    QVERIFY(fileContents().contains("hints=0"));
    // It grows beyond any file of the game's: from then on it is left alone.
    const QByteArray huge = iniOfSize(kMaxSettingsFileBytes + 100);
    writeFile(huge);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("more than any")));
    // Once the file exceeds the limit, the write is refused with the size warning and the file
    // stays byte for byte as it was written.
    QVERIFY(!WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("0")));
    QCOMPARE(fileContents(), huge);
    // Then it turns into bytes that are no settings at all: still left alone.
    const QByteArray garbage = randomBytes(2000);
    writeFile(garbage);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not readable")));
    QVERIFY(!WriteRegString(key_, QStringLiteral("sound"), QStringLiteral("0")));
    // Random bytes are refused with the other warning and left exactly as they were.
    QCOMPARE(fileContents(), garbage);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
