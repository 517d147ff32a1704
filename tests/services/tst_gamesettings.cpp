// SPDX-License-Identifier: GPL-3.0-or-later
// The game's stored values: what a stored text reads as, what each setter stores, and a file
// that is not the game's. Settings live in a temporary folder, never in the user's own.

#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavo;

// Qt Test runs init before every slot, so each test gets a new temporary folder and starts with
// nothing stored.
class TestGameSettings : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readingRules_data();
    void readingRules();
    void settersStoreWhatTheNextStartReads();
    void anotherProgramNameHasItsOwnValues();
    void largeFileGivesDefaultsAndStaysUntouched();

private:
    // Builds <temporary folder>/pemu/<program>.ini, where Qt puts the user-scope INI file of
    // organisation "pemu" once init has redirected that scope with QSettings::setPath.
    QString iniFile(const QString& program) const {
        return dir_->filePath(QStringLiteral("pemu/") + program + QStringLiteral(".ini"));
    }
    // The file of the running program, named by its upper-cased name;
    // anotherProgramNameHasItsOwnValues expects OTHER.ini for a key ending in "Other" in the same
    // way.
    QString ownFile() const { return iniFile(AsciiUpper(GetAppName())); }
    // The stored text of a value, read past the store.
    QString stored(const QString& name) const {
        // A separate QSettings on the file shows the text as it was written, past any reading
        // rules; a name that is not stored gives an empty string.
        return QSettings(ownFile(), QSettings::IniFormat).value(name).toString();
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestGameSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Must run before any GameSettings or WriteRegString call, otherwise the values would land in
    // the user's real settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
}

// Each row gives the stored pairs and what each getter must return; names not listed stay
// unstored, so their columns hold the first-start defaults.
void TestGameSettings::readingRules_data() {
    QTest::addColumn<QStringList>("stored"); // name=value pairs
    QTest::addColumn<bool>("hints");
    QTest::addColumn<int>("hintsMarker");
    QTest::addColumn<bool>("insects");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<int>("skin");
    QTest::addRow("first start") << QStringList() << true << 1 << true << true << true << -1;
    // The same text "2" reads as hints off while the marker keeps the number 2, so the two getters
    // read one stored value differently.
    QTest::addRow("hints = 2 hides the bird")
        << QStringList{"hints=2"} << false << 2 << true << true << true << -1;
    // The switches do not share one rule: insects is off for "7", yet sound is on for "5" and
    // voice is on for "abc".
    QTest::addRow("insects = 7 is off")
        << QStringList{"insects=7"} << true << 1 << false << true << true << -1;
    QTest::addRow("sound = 5 is on")
        << QStringList{"sound=5"} << true << 1 << true << true << true << -1;
    QTest::addRow("voice = abc is on")
        << QStringList{"voice=abc"} << true << 1 << true << true << true << -1;
    QTest::addRow("all off") << QStringList{"hints=0", "insects=0", "sound=0", "voice=0"} << false
                             << 0 << false << false << false << -1;
    // A leading or trailing space stops a value from being read as a number, so hints and sound
    // fall back to their defaults, not to off.
    QTest::addRow("a space is not a number")
        << QStringList{"hints= 0", "sound=0 "} << true << 1 << true << true << true << -1;
    QTest::addRow("skin 11") << QStringList{"Skin=11"} << true << 1 << true << true << true << 11;
    QTest::addRow("skin out of range is kept for the skin list")
        << QStringList{"Skin=-3"} << true << 1 << true << true << true << -3;
    QTest::addRow("skin not a number")
        << QStringList{"Skin=2a"} << true << 1 << true << true << true << -1;
    // "Sound" and "skin" are not the names that are read, so every value stays at its default.
    QTest::addRow("names are case-sensitive")
        << QStringList{"Sound=0", "skin=4"} << true << 1 << true << true << true << -1;
}

void TestGameSettings::readingRules() {
    QFETCH(QStringList, stored);
    for (const QString& pair : stored) {
        // Splits at the first '=' only, so a value may itself contain '='.
        const qsizetype at = pair.indexOf(u'=');
        QVERIFY(WriteRegString(AppRegKey(), pair.left(at), pair.mid(at + 1)));
    }
    const GameSettings settings;
    QTEST(settings.hints(), "hints");
    QTEST(settings.hintsMarker(), "hintsMarker");
    QTEST(settings.insects(), "insects");
    QTEST(settings.sound(), "sound");
    QTEST(settings.voice(), "voice");
    QTEST(settings.skin(), "skin");
    // No row stores these three texts, so each must read as empty.
    QCOMPARE(settings.leaderboard(), QString());
    QCOMPARE(settings.updateBase(), QString());
    QCOMPARE(settings.updateKey(), QString());
}

void TestGameSettings::settersStoreWhatTheNextStartReads() {
    GameSettings settings;
    // Written after construction, so the getters below must see text stored after the object was
    // made.
    QVERIFY(WriteRegString(AppRegKey(), QStringLiteral("sound"), QStringLiteral("5")));
    QVERIFY(WriteRegString(AppRegKey(), QStringLiteral("hints"), QStringLiteral("2")));
    // The window writes the sound switch back at start: "5" becomes "1".
    QVERIFY(settings.setSound(settings.sound()));
    QCOMPARE(stored(QStringLiteral("sound")), QStringLiteral("1"));
    // One click on the hidden bird shows it and stores "1".
    QVERIFY(settings.setHints(!settings.hints()));
    QCOMPARE(stored(QStringLiteral("hints")), QStringLiteral("1"));

    // Non-ASCII letters, commas, '=' and spaces check that INI storage gives the text back
    // unchanged.
    const QString board = QStringLiteral("Jürgen;1234;00:02:17;3#Anna, Berta=1;900;00:10:00;1#");
    QVERIFY(settings.setInsects(false));
    QVERIFY(settings.setVoice(false));
    QVERIFY(settings.setSkin(11));
    QVERIFY(settings.setLeaderboard(board));
    QVERIFY(settings.setUpdateBase(QStringLiteral("https://example.org")));
    QVERIFY(settings.setUpdateKey(QStringLiteral("MCowBQYDK2VwAyEA")));
    QCOMPARE(stored(QStringLiteral("insects")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("voice")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("Skin")), QStringLiteral("11"));
    QCOMPARE(stored(QStringLiteral("Leaderboard")), board);
    QCOMPARE(stored(QStringLiteral("UpdateBase")), QStringLiteral("https://example.org"));
    QCOMPARE(stored(QStringLiteral("UpdateKey")), QStringLiteral("MCowBQYDK2VwAyEA"));

    // A new object stands for the next start and must read back what the setters stored.
    const GameSettings next;
    QVERIFY(!next.insects());
    QVERIFY(!next.voice());
    QVERIFY(next.sound());
    QVERIFY(next.hints());
    QCOMPARE(next.skin(), 11);
    QCOMPARE(next.leaderboard(), board);
}

void TestGameSettings::anotherProgramNameHasItsOwnValues() {
    GameSettings own;
    // The check at the end expects this key to get its own file, OTHER.ini, beside the program's
    // own.
    GameSettings other(QStringLiteral("Software\\pemu\\Other"));
    QVERIFY(own.setSound(false));
    QVERIFY(other.sound());
    QVERIFY(other.setSkin(2));
    QCOMPARE(own.skin(), -1);
    QVERIFY(QFile::exists(iniFile(QStringLiteral("OTHER"))));
}

void TestGameSettings::largeFileGivesDefaultsAndStaysUntouched() {
    // Every switch stored as off, then filler up to 50 MB: not a file the game wrote.
    QByteArray text("[General]\nhints=0\ninsects=0\nsound=0\nvoice=0\nSkin=3\n");
    // Each filler line is "k<i>=" and 100 'x' characters; the loop stops only once the text is
    // larger than fifty times kMaxSettingsFileBytes.
    const QByteArray filler = "=" + QByteArray(100, 'x') + '\n';
    for (int i = 0; text.size() <= 50 * kMaxSettingsFileBytes; ++i)
        text += "k" + QByteArray::number(i) + filler;
    QVERIFY(QDir().mkpath(QFileInfo(ownFile()).absolutePath()));
    QFile file(ownFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();
    // Kept to show below that the file was never written.
    const QDateTime modified = QFileInfo(ownFile()).lastModified();
    // A warning containing "left unread" must appear; QTest fails the slot if an ignored message
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("left unread")));

    GameSettings settings;
    // The file's zeros and Skin=3 are not read, so every getter gives its first-start default.
    QVERIFY(settings.hints());
    QVERIFY(settings.insects());
    QVERIFY(settings.sound());
    QVERIFY(settings.voice());
    QCOMPARE(settings.skin(), -1);
    // Setters report failure rather than write to a file that was not read.
    QVERIFY(!settings.setSound(true));
    QVERIFY(!settings.setSkin(4));
    QCOMPARE(QFileInfo(ownFile()).size(), text.size());
    QCOMPARE(QFileInfo(ownFile()).lastModified(), modified);
}

QTEST_GUILESS_MAIN(TestGameSettings)
#include "tst_gamesettings.moc"
