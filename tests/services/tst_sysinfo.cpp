// SPDX-License-Identifier: GPL-3.0-or-later
// The system line of the header: the operating system's name with its short version, and that
// the longest names of common systems fit the header beside the bird.

#include "services/services.h"

#include <QFont>
#include <QFontMetrics>
#include <QTest>

class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    void windowsName_data();
    void windowsName();
};

// Each row gives the name, the version and the expected line. The version is appended as " (Vers.
// X)" even when the name already holds it, as in the row for version 22. The versions "unknown"
// and empty both leave the name alone. An empty name with "unknown" gives the fixed fallback text
// instead.
void TestSysInfo::windowsName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::addRow("Debian") << "Debian GNU/Linux 12 (bookworm)"
                            << "12"
                            << "Debian GNU/Linux 12 (bookworm) (Vers. 12)";
    QTest::addRow("Ubuntu") << "Ubuntu 24.04.1 LTS"
                            << "24.04"
                            << "Ubuntu 24.04.1 LTS (Vers. 24.04)";
    QTest::addRow("Fedora Workstation") << "Fedora Linux 40 (Workstation Edition)"
                                        << "40"
                                        << "Fedora Linux 40 (Workstation Edition) (Vers. 40)";
    QTest::addRow("Red Hat") << "Red Hat Enterprise Linux 9.4 (Plow)"
                             << "9.4"
                             << "Red Hat Enterprise Linux 9.4 (Plow) (Vers. 9.4)";
    QTest::addRow("openSUSE Tumbleweed") << "openSUSE Tumbleweed"
                                         << "20240911"
                                         << "openSUSE Tumbleweed (Vers. 20240911)";
    QTest::addRow("elementary OS") << "elementary OS 7.1 Horus"
                                   << "7.1"
                                   << "elementary OS 7.1 Horus (Vers. 7.1)";
    QTest::addRow("Linux Mint") << "Linux Mint 22"
                                << "22"
                                << "Linux Mint 22 (Vers. 22)";
    QTest::addRow("Windows") << "Windows 10 Version 22H2"
                             << "10"
                             << "Windows 10 Version 22H2 (Vers. 10)";
    QTest::addRow("macOS") << "macOS Sonoma (14.5)"
                           << "14.5"
                           << "macOS Sonoma (14.5) (Vers. 14.5)";
    QTest::addRow("rolling release without a version") << "Arch Linux"
                                                       << "unknown"
                                                       << "Arch Linux";
    QTest::addRow("no version at all") << "Arch Linux"
                                       << ""
                                       << "Arch Linux";
    QTest::addRow("no name") << ""
                             << "unknown"
                             << "unbekannte OS Version";
}

void TestSysInfo::windowsName() {
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, expected);
    // The rows include names that are not from Windows, so the formatting does not depend on the
    // system the name came from.
    const QString line = tavo::FormatWindowsName(name, version);
    QCOMPARE(line, expected);
    // The header shows the line in bold 16-pixel type from x 113, beside the bird, to 8 pixels
    // before the internet button at x 618.
    QFont font;
    // The families are tried in order, so the width is measured with the first one the test
    // machine has.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(16);
    font.setBold(true);
    // The suffix is measured together with the line, so the limit also leaves room for it.
    const int width = QFontMetrics(font).horizontalAdvance(line + QStringLiteral(" 64-Bit"));
    // 618 − 8 − 113 = 497 pixels is the widest line allowed. When a row is too long, the message
    // prints its measured width.
    QVERIFY2(width <= 618 - 8 - 113, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
