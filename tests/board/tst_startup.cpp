// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/startup.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using tavo::StartupRefusal;
using tavo::TInstanceLock;
using Outcome = TInstanceLock::Outcome;

namespace {

// What stands at the lock's place when the game starts.
enum class Found {
    EmptyFile,
    RandomBytes,
    OldRandomBytes,
    EmptyFolder,
    FolderWithContent,
    LiveHolder,
    DeadHolder,
    NoFolderForIt,
};

// The fixed seed 9 gives the same 300 bytes on every run, so a failing case can be repeated;
// bounded(256) lets any byte value from 0 to 255 appear, with no lock format implied.
QByteArray randomBytes() {
    QRandomGenerator generator(9);
    QByteArray bytes(300, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Returns false when the file cannot be opened or the write comes up short; callers wrap it in
// QVERIFY so a failed setup stops the case. Empty contents still create the file, because write
// returns 0, which equals size 0.
bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The lock as the named process of this machine would have written it.
QByteArray lockOf(qint64 pid) {
    // Three newline-ended lines: process id, application name, host name; pid 4711 gives "4711\n"
    // followed by the name and host lines. lockOfADeadProcessIsTakenOver builds the same text by
    // hand, and whatStandsAtTheLocksPlace checks that a taken lock starts with this process's id.
    return QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

// Registers Found with Qt's meta-type system so addColumn<Found> and QFETCH can carry it through
// the data table.
Q_DECLARE_METATYPE(Found)

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void refusal_data();
    void refusal();
    void oneInstanceAtATime();
    void lockOfADeadProcessIsTakenOver();
    void whatStandsAtTheLocksPlace_data();
    void whatStandsAtTheLocksPlace();
};

// An empty message means the start is allowed. Bitness wins over screen size: 32-bit rows get the
// bits message even at 1920 x 1080 or 640 x 480. 800 x 600 is the exact lower bound, 799 wide or
// 576 high is refused, and the invalid default QSize counts as too small.
void TestStartup::refusal_data() {
    QTest::addColumn<bool>("system64");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("message");
    const QString screenMessage =
        QStringLiteral("Sie benötigen eine Bildschirmauflösung \r\nvon mindestens 800 x 600 "
                       "Bildpunkten!\r\nBitte ändern Sie diese in den Einstellungen der "
                       "Systemsteuerung!");
    const QString bitsMessage =
        QStringLiteral("Diese Anwendung erfordert mindestens eine Windowsversion 64 Bit!");
    QTest::addRow("800 x 600") << true << QSize(800, 600) << QString();
    QTest::addRow("1920 x 1080") << true << QSize(1920, 1080) << QString();
    QTest::addRow("1024 x 576: too low") << true << QSize(1024, 576) << screenMessage;
    QTest::addRow("799 x 600: too narrow") << true << QSize(799, 600) << screenMessage;
    QTest::addRow("no screen") << true << QSize() << screenMessage;
    QTest::addRow("32-bit, large screen") << false << QSize(1920, 1080) << bitsMessage;
    QTest::addRow("32-bit, small screen") << false << QSize(640, 480) << bitsMessage;
}

void TestStartup::refusal() {
    QFETCH(bool, system64);
    QFETCH(QSize, screen);
    // QTEST compares the result with the "message" column of the current row.
    QTEST(StartupRefusal(system64, screen), "message");
    // Only a refusal is given the fixed heading; rows that are allowed to start skip this check.
    if (!StartupRefusal(system64, screen).isEmpty())
        QVERIFY(tavo::StartupRefusalText(StartupRefusal(system64, screen))
                    .startsWith(QStringLiteral("Programm wird nicht ausgeführt.\r\n\r\n")));
}

void TestStartup::oneInstanceAtATime() {
    QTemporaryDir dir;
    // A fresh temporary directory keeps the lock apart from other runs and from any running game.
    const QString path = dir.filePath(QStringLiteral("TFrmTavo64.lock"));
    {
        TInstanceLock first(path);
        QVERIFY(first.acquired());
        // A second lock on the same path is refused while the first object exists, even within the
        // same process.
        TInstanceLock second(path);
        QVERIFY(!second.acquired());
        // However long the first runs: an old lock of a live process holds.
        QFile lockFile(path);
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // The lock is backdated two days; the next check requires that the holder being alive, not
        // the file's age, decides.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        TInstanceLock third(path);
        QVERIFY(!third.acquired());
    }
    // The first has ended: the next start runs.
    TInstanceLock next(path);
    // Leaving the scope destroyed third, second and then first; only first held the lock, and its
    // release lets this start acquire.
    QVERIFY(next.acquired());
}

void TestStartup::lockOfADeadProcessIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TFrmTavo64.lock"));
    // What a crashed instance leaves behind: its lock file with its process id.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The pid is just below the 32-bit signed maximum of 2147483647; the rest matches lockOf.
    file.write("2147483000\n" + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    file.close();
    TInstanceLock lock(path);
    QVERIFY(lock.acquired());
}

// Three outcomes: Acquired takes over whatever lies there, OtherInstance refuses, and Unlocked
// runs without a lock and logs a warning.
void TestStartup::whatStandsAtTheLocksPlace_data() {
    QTest::addColumn<Found>("found");
    QTest::addColumn<Outcome>("outcome");
    // Taken over: what a crash between creating and writing the lock, or a full disk, leaves.
    QTest::addRow("empty file") << Found::EmptyFile << Outcome::Acquired;
    QTest::addRow("random bytes") << Found::RandomBytes << Outcome::Acquired;
    QTest::addRow("random bytes, days old") << Found::OldRandomBytes << Outcome::Acquired;
    QTest::addRow("empty folder") << Found::EmptyFolder << Outcome::Acquired;
    QTest::addRow("dead holder") << Found::DeadHolder << Outcome::Acquired;
    // The one case that ends a start without a word.
    QTest::addRow("live holder") << Found::LiveHolder << Outcome::OtherInstance;
    // Runs anyway, with a warning: nothing of the player's is deleted to make room.
    QTest::addRow("folder with content") << Found::FolderWithContent << Outcome::Unlocked;
    QTest::addRow("runtime folder is a file") << Found::NoFolderForIt << Outcome::Unlocked;
}

void TestStartup::whatStandsAtTheLocksPlace() {
    QFETCH(Found, found);
    QFETCH(Outcome, outcome);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("TFrmTavo64.lock"));
    // Declared outside the switch so the LiveHolder lock lives until the check at the end of the
    // case.
    std::unique_ptr<TInstanceLock> holder;
    switch (found) {
    case Found::EmptyFile:
        QVERIFY(writeFile(path, QByteArray()));
        break;
    case Found::RandomBytes:
        QVERIFY(writeFile(path, randomBytes()));
        break;
    // The braces scope the local QFile, which closes at break, before the lock under test opens
    // the path.
    case Found::OldRandomBytes: {
        QVERIFY(writeFile(path, randomBytes()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Three days old, to show that age alone never turns unreadable contents into a refusal.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                 QFileDevice::FileModificationTime));
        break;
    }
    case Found::EmptyFolder:
        QVERIFY(QDir().mkdir(path));
        break;
    case Found::FolderWithContent:
        QVERIFY(QDir().mkdir(path));
        // A marker that must survive; it is checked after the lock attempt.
        QVERIFY(writeFile(path + QStringLiteral("/kept.txt"), "the player's"));
        break;
    case Found::LiveHolder:
        holder = std::make_unique<TInstanceLock>(path);
        QVERIFY(holder->acquired());
        break;
    case Found::DeadHolder:
        QVERIFY(writeFile(path, lockOf(2147483000)));
        break;
    case Found::NoFolderForIt:
        // A regular file named "runtime" takes the place where the lock's parent directory would
        // have to be, so nothing can be created at the path set next.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("runtime")), "a file"));
        path = dir.filePath(QStringLiteral("runtime/TFrmTavo64.lock"));
        break;
    }
    const QRegularExpression warning(QStringLiteral("the game runs without it"));
    // ignoreMessage makes QTest fail the case if the expected warning never arrives; failOnWarning
    // fails any other outcome that prints it.
    if (outcome == Outcome::Unlocked)
        QTest::ignoreMessage(QtWarningMsg, warning);
    else
        QTest::failOnWarning(warning);

    const TInstanceLock lock(path);
    QCOMPARE(lock.outcome(), outcome);
    // For Unlocked, both acquired and anotherInstanceRuns must be false.
    QCOMPARE(lock.acquired(), outcome == Outcome::Acquired);
    QCOMPARE(lock.anotherInstanceRuns(), outcome == Outcome::OtherInstance);
    if (outcome == Outcome::Acquired) {
        // Held now, and in the form the next start reads as a live holder.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readLine().startsWith(QByteArray::number(QCoreApplication::applicationPid())));
        // The temporary lock is built and destroyed inside this statement while `lock` still holds
        // the path, so it must be refused.
        QVERIFY(!TInstanceLock(path).acquired());
    }
    if (found == Found::FolderWithContent)
        QVERIFY(QFile::exists(path + QStringLiteral("/kept.txt")));
    // A refused attempt must not take the lock from the live holder.
    if (found == Found::LiveHolder)
        QVERIFY(holder->acquired());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
