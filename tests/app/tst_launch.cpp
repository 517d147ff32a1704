// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a process, before its window: without a screen it says so in German
// and English and ends with exit code 1, word for word as the start script ./run does;
// without a login session it uses the runtime folder Qt would fall back to, made
// private, and Qt has nothing to warn about.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kNoDisplay =
    "Tavo64 braucht eine grafische Sitzung (X11 oder Wayland), hier ist keine Anzeige "
    "erreichbar.\n"
    "Tavo64 needs a graphical session (X11 or Wayland); no display can be reached here.\n";

const QString kLockName = QStringLiteral("TFrmTavo64.lock");

// This test's own environment without a screen, a runtime or a temporary folder, and
// with a home of its own, so no setting of the developer is read or written.
QProcessEnvironment bareEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "TMPDIR"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return env;
}

// "NAME=value" entries into an environment.
void apply(QProcessEnvironment& env, const QStringList& settings) {
    for (const QString& setting : settings) {
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
}

struct Ended {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray stdErr;
};

Ended runToEnd(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Ended ended;
    ended.finished = process.waitForFinished(60000);
    if (!ended.finished) {
        process.kill();
        process.waitForFinished();
    }
    ended.status = process.exitStatus();
    ended.exitCode = process.exitCode();
    ended.stdErr = process.readAllStandardError();
    return ended;
}

QFile::Permissions privateFolder() {
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
           QFile::WriteUser | QFile::ExeUser;
}

} // namespace

class TestLaunch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutScreen_data();
    void withoutScreen();
    void runtimeFolder_data();
    void runtimeFolder();

private:
    QString fRuntimeName; // Qt's fallback runtime folder's name: "runtime-<user>"
};

void TestLaunch::initTestCase() {
    QVERIFY2(QFileInfo(QStringLiteral(TAVO_PROGRAM)).isExecutable(), TAVO_PROGRAM);
    // Ask Qt itself where it falls back to, with a temporary folder of our own.
    QTemporaryDir probe;
    QVERIFY(probe.isValid());
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(probe.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("XDG_RUNTIME_DIR")));
    const QString qtChoice = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const auto restore = [](const char* name, const QByteArray& value) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    };
    restore("TMPDIR", tmp);
    restore("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(QFileInfo(qtChoice).path(), probe.path());
    fRuntimeName = QFileInfo(qtChoice).fileName();
    QVERIFY(fRuntimeName.startsWith(QStringLiteral("runtime-")));
}

void TestLaunch::withoutScreen_data() {
    QTest::addColumn<QStringList>("settings");
    // The start script can only see whether a display is named, not whether it answers.
    QTest::addColumn<bool>("scriptToo");
    QTest::addRow("nothing named") << QStringList() << true;
    QTest::addRow("all named empty")
        << QStringList{QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY="),
                       QStringLiteral("QT_QPA_PLATFORM=")}
        << true;
    QTest::addRow("X11 display gone") << QStringList{QStringLiteral("DISPLAY=:59998")} << false;
    QTest::addRow("platform missing")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=no-such-platform")} << false;
}

void TestLaunch::withoutScreen() {
    QFETCH(QStringList, settings);
    QFETCH(bool, scriptToo);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = bareEnvironment(home);
    apply(env, settings);

    const Ended program = runToEnd(QStringLiteral(TAVO_PROGRAM), {}, env);
    QVERIFY2(program.finished, program.stdErr.constData());
    QCOMPARE(program.status, QProcess::NormalExit);
    QCOMPARE(program.exitCode, 1);
    // Qt's warnings may come first and name the cause; the last word is ours.
    QVERIFY2(program.stdErr.endsWith(kNoDisplay), program.stdErr.constData());
    QVERIFY2(!program.stdErr.contains("Reinstalling"), program.stdErr.constData());

    if (!scriptToo)
        return;
    // No command to find: the script must decide before it installs or builds anything.
    QTemporaryDir noCommands;
    env.insert(QStringLiteral("PATH"), noCommands.path());
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    QVERIFY(!bash.isEmpty());
    const Ended script =
        runToEnd(bash, {QStringLiteral(TAVO_SOURCE_DIR) + QStringLiteral("/run")}, env);
    QVERIFY2(script.finished, script.stdErr.constData());
    QCOMPARE(script.exitCode, 1);
    QCOMPARE(script.stdErr, kNoDisplay);
}

void TestLaunch::runtimeFolder_data() {
    // What lies at <temp>/runtime-<user> before the start: "", "open folder", "link".
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("sessionFolder"); // XDG_RUNTIME_DIR names a folder of the session
    QTest::addColumn<QString>("lockFolder"); // where the instance lock ends up, in <temp>
    QTest::addColumn<bool>("quiet");         // no word from Qt about the runtime folder
    const QString fallback = QStringLiteral("FALLBACK");
    QTest::addRow("missing: made, private") << QString() << false << fallback << true;
    QTest::addRow("readable by all: made private")
        << QStringLiteral("open folder") << false << fallback << true;
    QTest::addRow("set by the session: kept")
        << QString() << true << QStringLiteral("session") << true;
    // Someone else's link in the shared temporary folder: never followed; Qt refuses it
    // and says so, and the lock goes to the temporary folder itself.
    QTest::addRow("a symbolic link: not followed")
        << QStringLiteral("link") << false << QString() << false;
}

void TestLaunch::runtimeFolder() {
    QFETCH(QString, before);
    QFETCH(bool, sessionFolder);
    QFETCH(QString, lockFolder);
    QFETCH(bool, quiet);
    QTemporaryDir home;
    QTemporaryDir tmp;
    QVERIFY(home.isValid() && tmp.isValid());
    const QString fallback = tmp.filePath(fRuntimeName);
    const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    const QFile::Permissions elsewherePermissions = QFileInfo(elsewhere).permissions();
    if (before == QStringLiteral("open folder")) {
        QVERIFY(QDir().mkdir(fallback));
        QVERIFY(QFile::setPermissions(fallback, privateFolder() | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther |
                                                    QFile::ExeOther));
    } else if (before == QStringLiteral("link")) {
        QVERIFY(QFile::link(elsewhere, fallback));
    }

    QProcessEnvironment env = bareEnvironment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    if (sessionFolder) {
        const QString session = tmp.filePath(QStringLiteral("session"));
        QVERIFY(QDir().mkdir(session));
        QVERIFY(QFile::setPermissions(session, privateFolder()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session);
    }
    const QString lock =
        (lockFolder == QStringLiteral("FALLBACK") ? fallback : tmp.filePath(lockFolder)) +
        QLatin1Char('/') + kLockName;

    // The instance lock is taken once Qt has settled on the runtime folder.
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAVO_PROGRAM), QStringList());
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock) || process.state() != QProcess::Running,
                             60000);
    const bool ran = process.state() == QProcess::Running;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    const QByteArray stdErr = process.readAllStandardError();
    QVERIFY2(ran, stdErr.constData());

    if (quiet)
        QVERIFY2(!stdErr.contains("XDG_RUNTIME_DIR") && !stdErr.contains("QStandardPaths"),
                 stdErr.constData());
    const QFileInfo fallbackInfo(fallback);
    if (lockFolder == QStringLiteral("FALLBACK")) {
        QVERIFY(fallbackInfo.isDir() && !fallbackInfo.isSymLink());
        QCOMPARE(fallbackInfo.permissions(), privateFolder());
    }
    if (sessionFolder)
        QVERIFY2(!fallbackInfo.exists(), "a runtime folder was made although the session has one");
    // Nothing reached through the link: no lock there, its permissions as they were.
    QVERIFY(!QFileInfo::exists(elsewhere + QLatin1Char('/') + kLockName));
    QCOMPARE(QFileInfo(elsewhere).permissions(), elsewherePermissions);
}

QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
