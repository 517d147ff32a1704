// SPDX-License-Identifier: GPL-3.0-or-later
// Program and machine information, version and language.

#include "services/logging.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSysInfo>
#include <QtEndian>

#include <array>

// Gathers facts about the running program and the machine and turns them into German text for the
// player: name, four-part version, bitness, operating system and processor. GetExeType reads a
// file's header bytes (ELF class, or a DOS stub pointing to a PE or NE header), and
// GetProgramInfoText applies it to the running executable. GetSystemInfoText adds the processor
// line. The TServices part gives a version only for the program's own file, and keeps the last
// chosen two-letter language in one static that Language() reads back.
Q_LOGGING_CATEGORY(lcServices, "tavo.services")

namespace tavo {

namespace {

// Works without an application object by using the resolved target of /proc/self/exe. Where that
// link does not exist the result is empty, and GetAppName is then empty as well.
QString runningExecutable() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Executable kinds, as reported by GetExeType.
enum ExeType {
    kUnreadable = 0,
    kNotExecutable = 1,
    k32Bit = 2,
    kDos = 3,
    k16BitWindows = 4,
    kPif = 5,
    kOs2 = 7,
    k64Bit = 8,
};

// A DOS stub's "new executable" header names the real format behind it.
int typeOfMzFile(QFile& file) {
    // The DOS header is 0x40 bytes long, and a shorter file counts as plain DOS. The little-endian
    // word at 0x3C gives the new header's offset. An offset that points back into the DOS header,
    // or that cannot be sought to, also gives kDos.
    const QByteArray dos = file.read(0x40);
    if (dos.size() < 0x40)
        return kDos;
    const quint32 offset = qFromLittleEndian<quint32>(dos.constData() + 0x3C);
    if (offset < 0x40 || !file.seek(offset))
        return kDos;
    // Reading past the end gives a short or empty header. That matches neither signature, so the
    // result is kDos.
    const QByteArray header = file.read(0x40);
    if (header.startsWith(QByteArray("PE\0\0", 4))) {
        // COFF header (20 bytes) then the optional header, whose magic tells PE32 from PE32+.
        if (header.size() < 26)
            return kNotExecutable;
        const quint16 magic = qFromLittleEndian<quint16>(header.constData() + 24);
        if (magic == 0x20B)
            return k64Bit;
        if (magic == 0x10B)
            return k32Bit;
        return kNotExecutable;
    }
    if (header.startsWith("NE")) {
        // Target operating system byte: 1 is OS/2, everything else counts as Windows.
        if (header.size() > 0x36 && header.at(0x36) == 1)
            return kOs2;
        return k16BitWindows;
    }
    return kDos;
}

} // namespace

EServiceError::EServiceError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString GetAppName() {
    return QFileInfo(runningExecutable()).completeBaseName();
}

QString GetAppVersion() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TAVO_VERSION_MAJOR)
        .arg(TAVO_VERSION_MINOR)
        .arg(TAVO_VERSION_PATCH)
        .arg(TAVO_VERSION_TWEAK);
}

QString GetTempDir() {
    // Example: /tmp becomes /tmp/ on Linux. On Windows the slashes are turned into backslashes
    // before the separator is added.
    QString dir = QDir::toNativeSeparators(QDir::tempPath());
    if (!dir.isEmpty() && !dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

// Always appends a backslash, whatever the platform separator is: "C:\Spiele" gives "C:\Spiele\".
// An empty path stays empty.
QString AddTrailingBackslash(const QString& Path) {
    if (Path.isEmpty() || Path.endsWith(u'\\'))
        return Path;
    return Path + u'\\';
}

bool IsWindows64() {
    // The kernel's architecture, not this build's: a 32-bit build on a 64-bit system says so.
    const QString arch = QSysInfo::currentCpuArchitecture();
    return arch.contains(QLatin1String("64")) || arch == QLatin1String("s390x") ||
           arch == QLatin1String("sparcv9");
}

// Checks run in a fixed order: unreadable names, then the .pif extension without looking at the
// content, then the ELF class byte (1 is 32-bit, 2 is 64-bit), then the MZ stub. peek leaves the
// position at 0, so typeOfMzFile reads from the start.
int GetExeType(const QString& FileName) {
    QFile file(FileName);
    if (FileName.isEmpty() || QFileInfo(FileName).isDir() || !file.open(QIODevice::ReadOnly))
        return kUnreadable;
    if (FileName.endsWith(QLatin1String(".pif"), Qt::CaseInsensitive))
        return kPif;
    static const QByteArray elf("\x7F"
                                "ELF",
                                4);
    const QByteArray magic = file.peek(5);
    if (magic.size() >= 5 && magic.startsWith(elf)) {
        switch (magic.at(4)) {
        case 1:
            return k32Bit;
        case 2:
            return k64Bit;
        default:
            return kNotExecutable;
        }
    }
    if (magic.startsWith("MZ"))
        return typeOfMzFile(file);
    return kNotExecutable;
}

// Example: ("Windows 10", "10") gives "Windows 10 (Vers. 10)". An empty or "unknown" version drops
// the parenthesis.
QString FormatWindowsName(const QString& productName, const QString& productVersion) {
    if (productName.isEmpty())
        return QStringLiteral("unbekannte OS Version");
    if (productVersion.isEmpty() || productVersion == QLatin1String("unknown"))
        return productName;
    return productName + QStringLiteral(" (Vers. ") + productVersion + u')';
}

QString GetWindowsName() {
    // The system's short version, as Windows names "6.3", never the kernel's build string.
    return FormatWindowsName(QSysInfo::prettyProductName(), QSysInfo::productVersion());
}

// The search restarts at the same index after each removal, so any run of spaces shrinks to one:
// "A   B" becomes "A B". Tabs are kept.
QString FoldDoubleSpaces(QString text) {
    for (qsizetype at = text.indexOf(QLatin1String("  ")); at >= 0;
         at = text.indexOf(QLatin1String("  "), at))
        text.remove(at, 1);
    return text;
}

QString ProcessorNameFromCpuInfo(const QByteArray& cpuinfo) {
    // x86 names the model in "model name"; other architectures use one of the later keys.
    static const std::array<QLatin1String, 4> keys = {
        QLatin1String("model name"), QLatin1String("Processor"), QLatin1String("cpu model"),
        QLatin1String("cpu")};
    const QStringList lines = QString::fromUtf8(cpuinfo).split(u'\n');
    QString name;
    // Keys are tried in priority order across all lines, so a "model name" anywhere beats an
    // earlier "Processor". For each key the first matching line counts. If its value is blank, the
    // next key is tried. Keys are compared case-sensitively after trimming, so "cpu MHz" never
    // matches "cpu".
    for (const QLatin1String key : keys) {
        for (const QString& line : lines) {
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            name = line.mid(colon + 1);
            if (name.startsWith(u' '))
                name.remove(0, 1);
            break;
        }
        if (!name.trimmed().isEmpty())
            break;
    }
    if (name.trimmed().isEmpty())
        return QStringLiteral("undefiniert");
    return FoldDoubleSpaces(name);
}

QString GetProcessorName() {
#ifdef Q_OS_WIN
    const QSettings cpu(
        QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"),
        QSettings::NativeFormat);
    const QString name = cpu.value(QStringLiteral("ProcessorNameString")).toString();
    if (name.trimmed().isEmpty())
        return QStringLiteral("undefiniert");
    return FoldDoubleSpaces(name);
#else
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly))
        return QStringLiteral("undefiniert");
    return ProcessorNameFromCpuInfo(cpuinfo.readAll());
#endif
}

QString GetProgramInfoText() {
    // Any result but k64Bit counts as 32-Bit, including an unreadable executable.
    const QString bits = GetExeType(runningExecutable()) == k64Bit
                             ? QStringLiteral(" 64-Bit Anwendung")
                             : QStringLiteral(" 32-Bit Anwendung");
    return GetAppName() + QStringLiteral(" (Vers. ") + GetAppVersion() + u')' + bits +
           QStringLiteral("\r\n") + GetWindowsName() +
           (IsWindows64() ? QStringLiteral(" 64-Bit") : QStringLiteral(" 32-Bit"));
}

QString GetSystemInfoText() {
    return GetProgramInfoText() + QStringLiteral("\r\n") + GetProcessorName() +
           QStringLiteral("\r\n\r\n");
}

// ---- TServices: version and language ------------------------------------------------------

namespace {
QString& lastLanguage() {
    static QString language;
    return language;
}
} // namespace

QString TServices::GetFileVersionString(const QString& AFileName) {
    // The version is compiled into the program; other files carry none that we can read.
    const QString self = QFileInfo(runningExecutable()).canonicalFilePath();
    const QString file = QFileInfo(AFileName).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so a missing file throws too. Relative names
    // and symlinks that lead to the program itself pass.
    if (file.isEmpty() || file != self)
        throw EServiceError(
            QStringLiteral("Die Datei \"%1\" enthält keine Versionsinformation.").arg(AFileName));
    return QStringLiteral("%1.%2.0.0").arg(TAVO_VERSION_MAJOR).arg(TAVO_VERSION_MINOR);
}

QString TServices::GetAppVersionStr() {
    return GetFileVersionString(runningExecutable());
}

QString TServices::GetLanguage(const QString& aLanguage) {
    QString language = aLanguage;
    if (language.isEmpty())
        language = QLocale::system().nativeLanguageName();
    if (language.isEmpty())
        language = QStringLiteral("de");
    // Keeps the first two letters in lower case: "Deutsch" gives "de" and "EN-us" gives "en".
    lastLanguage() = language.left(2).toLower();
    return lastLanguage();
}

QString TServices::Language() {
    return lastLanguage();
}

} // namespace tavo
