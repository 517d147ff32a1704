// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the reader of the stored leaderboard text.
//
// Every input is decoded into two stored texts built from the format's own material (digits,
// ";", "#", blanks, line breaks, control characters, signs, letters, huge numbers, long
// names): the first is read into a list as at start-up, the second is read on top of it. The
// result must hold at most three sorted entries, write back to a text that reads again into
// the same list and the same text, and take a new entry at the place it ranks. A violation
// aborts with the input.
//
// Two drivers:
//   built with clang and -DTAVO_FUZZ=ON: a libFuzzer target (run with -runs=1000000);
//   otherwise: a seeded random generator, "fuzz_leaderboard [count] [seed]" (count 1000000
//   unless given; CTest runs a short count).

#include "services/leaderboard.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace tavo;

namespace {

constexpr std::uint8_t kSplit = 0xFF;      // ends the first text
constexpr std::size_t kMaxChars = 1 << 18; // bounded per text; megabytes are a test of their own

// Single characters: format characters weigh most, then blanks and control characters.
const char16_t kAlphabet[] = {u'0',
                              u'1',
                              u'2',
                              u'5',
                              u'7',
                              u'9',
                              u';',
                              u';',
                              u';',
                              u'#',
                              u'#',
                              u'#',
                              u' ',
                              u'\t',
                              u'\r',
                              u'\n',
                              u'\0',
                              u'\x01',
                              u'\x1F',
                              u'\x20',
                              u'\x7F',
                              u'-',
                              u'+',
                              u'.',
                              u'A',
                              u'n',
                              u'z',
                              u'\u00C4',
                              u'\u00DF',
                              u'\u00A0',
                              u'\u2028',
                              u'\uFEFF',
                              char16_t(0xD800),
                              char16_t(0xDC00),
                              u'$',
                              u'x'};
constexpr std::size_t kAlphabetSize = sizeof(kAlphabet) / sizeof(kAlphabet[0]);

// Whole pieces, for bytes from 0xF0 on.
QString piece(std::uint8_t byte) {
    switch (byte) {
    case 0xF0:
        return QStringLiteral("99999999999999999999");
    case 0xF1:
        return QStringLiteral("2147483647");
    case 0xF2:
        return QStringLiteral("-2147483648");
    case 0xF3:
        return QStringLiteral("2147483648");
    case 0xF4:
        return QString(300, u'N');
    case 0xF5:
        return QStringLiteral("0;;");
    case 0xF6:
        return QStringLiteral("\r\n#");
    case 0xF7:
        return QStringLiteral("1250;Anna;11.12.2025");
    case 0xF8:
        return QStringLiteral("Max Muster X");
    case 0xF9:
        return QStringLiteral("05.01.2026");
    case 0xFA:
        return QStringLiteral("   \r\n\t ");
    default:
        return QStringLiteral("0;;#");
    }
}

// Large pieces, for a doubled byte from 0xFB on; at most one per text, so that most inputs stay
// quick to check.
QString largePiece(std::uint8_t byte) {
    switch (byte) {
    case 0xFB:
        return QString(10000, u'#');
    case 0xFC:
        return QString(64 * 1024, u'\x01');
    default:
        return QString(64 * 1024, u'n');
    }
}

QString decode(const std::uint8_t* data, std::size_t size, std::size_t& at) {
    QString text;
    bool large = false;
    for (; at < size && data[at] != kSplit; ++at) {
        if (std::size_t(text.size()) > kMaxChars)
            continue;
        const std::uint8_t b = data[at];
        if (b >= 0xFB && !large && at + 1 < size && data[at + 1] == b) {
            text += largePiece(b);
            large = true;
            ++at;
        } else if (b >= 0xF0) {
            text += piece(b);
        } else {
            text += QChar(kAlphabet[b % kAlphabetSize]);
        }
    }
    if (at < size)
        ++at; // past the split
    return text;
}

QString hexOf(const std::uint8_t* data, std::size_t size) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).toHex());
}

[[noreturn]] void fail(const char* what, const std::uint8_t* data, std::size_t size) {
    std::fprintf(stderr, "leaderboard fuzz: %s\ninput: %s\n", what, qPrintable(hexOf(data, size)));
    std::abort();
}

void check(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const QString before = decode(data, size, at);
    const QString stored = decode(data, size, at);

    const TBestList previous = ReadLeaderboard(before, TBestList());
    const TBestList list = ReadLeaderboard(stored, previous);

    if (list.my_bestP[0] < list.my_bestP[1] || list.my_bestP[1] < list.my_bestP[2])
        fail("entries not sorted", data, size);
    for (const QString& name : list.my_bestN) {
        if (name.contains(u'#') || name.contains(u';'))
            fail("a name holds a separator", data, size);
    }
    for (const auto* fields : {&list.my_bestN, &list.my_bestD}) {
        for (const QString& field : *fields) {
            for (const QChar c : field) {
                if (c.unicode() <= 32)
                    fail("a field holds a blank or control character", data, size);
            }
        }
    }

    // Written back and read again, as after a restart: the same list and the same text.
    const QString written = LeaderboardText(list);
    const TBestList reread = ReadLeaderboard(written, TBestList());
    if (!(reread == list))
        fail("the list written back reads differently", data, size);
    if (LeaderboardText(reread) != written)
        fail("the text written back is not stable", data, size);
    if (!(ReadLeaderboard(written, list) == list))
        fail("the list written back reads differently over itself", data, size);

    // Three columns of five lines each: two headings and three entries.
    const TLeaderboardLabels labels = LeaderboardLabels(list);
    for (const QString* column : {&labels.lb_bester, &labels.lb_datum, &labels.lb_bp}) {
        if (column->split(QStringLiteral("\r\n")).size() != 5)
            fail("a column does not have five lines", data, size);
    }

    // A new entry lands where it ranks and reads back there.
    const qint64 near =
        size > 0 ? qint64(list.my_bestP[data[0] % 3]) + int(data[size - 1]) - 64 : 1;
    const int score = int(std::clamp<qint64>(near, INT_MIN, INT_MAX));
    const int rank = LeaderboardRank(list, score);
    if (rank < 0 || rank > kLeaderboardSize)
        fail("rank out of range", data, size);
    if (rank > 0) {
        const QString withEntry = LeaderboardTextWithEntry(list, score, QStringLiteral("Neu Name"),
                                                           rank, QStringLiteral("11.12.2025"));
        const TBestList after = ReadLeaderboard(withEntry, list);
        const auto slot = std::size_t(rank - 1);
        if (after.my_bestP[slot] != score || after.my_bestN[slot] != QLatin1String("NeuName") ||
            after.my_bestD[slot] != QLatin1String("11.12.2025"))
            fail("the new entry is not where it ranks", data, size);
    }
}

} // namespace

#ifdef TAVO_LIBFUZZER

namespace {
std::size_t checked = 0;
void report() {
    std::printf("leaderboard fuzz: %zu inputs checked, all stable\n", checked);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (checked++ == 0)
        std::atexit(report);
    check(data, size);
    return 0;
}

#else

int main(int argc, char** argv) {
    const unsigned long long count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000ULL;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213ULL;
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> input;
    for (unsigned long long n = 0; n < count; ++n) {
        // Mostly short texts, some long ones; pieces (huge numbers, long names) are rare,
        // large pieces (64 K characters, 10,000 "#") rarer, the split between the two texts is
        // common.
        const std::size_t length = random() % 16 == 0 ? random() % 2000 : random() % 120;
        input.resize(length);
        for (std::uint8_t& b : input) {
            const unsigned roll = unsigned(random() % 1000);
            if (roll < 2)
                b = std::uint8_t(0xF0 + random() % 15);
            else if (roll < 20)
                b = kSplit;
            else
                b = std::uint8_t(random() % 0xF0);
        }
        if (length >= 2 && random() % 500 == 0) {
            const std::size_t at = random() % (length - 1);
            input[at] = input[at + 1] = std::uint8_t(0xFB + random() % 4);
        }
        check(input.data(), input.size());
    }
    std::printf("leaderboard fuzz: %llu inputs checked (seed %llu), all stable\n", count, seed);
    return 0;
}

#endif
