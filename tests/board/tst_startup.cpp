#include "board/startup.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using tavo::StartupRefusal;
using tavo::TInstanceLock;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void refusal_data();
    void refusal();
    void oneInstanceAtATime();
    void lockOfADeadProcessIsTakenOver();
};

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
    QTEST(StartupRefusal(system64, screen), "message");
    if (!StartupRefusal(system64, screen).isEmpty())
        QVERIFY(tavo::StartupRefusalText(StartupRefusal(system64, screen))
                    .startsWith(QStringLiteral("Programm wird nicht ausgeführt.\r\n\r\n")));
}

void TestStartup::oneInstanceAtATime() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TFrmTavo64.lock"));
    {
        TInstanceLock first(path);
        QVERIFY(first.acquired());
        TInstanceLock second(path);
        QVERIFY(!second.acquired());
        // However long the first runs: an old lock of a live process holds.
        QFile lockFile(path);
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                     QFileDevice::FileModificationTime));
        lockFile.close();
        TInstanceLock third(path);
        QVERIFY(!third.acquired());
    }
    // The first has ended: the next start runs.
    TInstanceLock next(path);
    QVERIFY(next.acquired());
}

void TestStartup::lockOfADeadProcessIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TFrmTavo64.lock"));
    // What a crashed instance leaves behind: its lock file with its process id.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2147483000\n" + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    file.close();
    TInstanceLock lock(path);
    QVERIFY(lock.acquired());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
