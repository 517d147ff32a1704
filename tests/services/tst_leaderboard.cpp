// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard: reading the stored text, the column texts, ranking, the text with a new
// entry, and the commands on the stored value (offer, insert, delete, bad stored values).
// Settings live in a temporary folder.

#include "services/gamesettings.h"
#include "services/leaderboard.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavo;

// Lets TBestList be a column type in the data-driven tests below.
Q_DECLARE_METATYPE(tavo::TBestList)

namespace {

// Slot 0 is the top place; the three arrays are parallel, one entry per index.
TBestList listOf(std::array<int, 3> points, std::array<QString, 3> names,
                 std::array<QString, 3> dates) {
    TBestList list;
    list.my_bestP = points;
    list.my_bestN = std::move(names);
    list.my_bestD = std::move(dates);
    return list;
}

const TBestList kEmpty;
const TBestList kThree = listOf({1500, 1000, 700}, {"Anna", "Bernd", "Clara"},
                                {"11.12.2025", "02.12.2025", "28.11.2025"});

// One string for a whole list, "[points|name|date]" per slot, so a failed QCOMPARE prints every
// slot; the two-argument arg fills %2 and %3 in one pass, so a name containing "%3" is not
// replaced again.
QString describe(const TBestList& l) {
    QString s;
    for (std::size_t k = 0; k < 3; ++k)
        s += QStringLiteral("[%1|%2|%3]").arg(l.my_bestP[k]).arg(l.my_bestN[k], l.my_bestD[k]);
    return s;
}

} // namespace

class TestLeaderboard : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readStoredText_data();
    void readStoredText();
    void columnTexts_data();
    void columnTexts();
    void rank_data();
    void rank();
    void textWithEntry_data();
    void textWithEntry();
    void dateIgnoresLocale();

    void offerAsksInsertsAndShows();
    void offerStoresSpacesShowsThemDropped();
    void offerThatRanksNowhereAsksNothing();
    void offerCancelledOrBlankStoresNothing_data();
    void offerCancelledOrBlankStoresNothing();
    void deleteClearsAndHidesButton();
    void badStoredValues_data();
    void badStoredValues();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestLeaderboard::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Redirects user-scope INI files to the temporary folder before any test reaches the store.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
}

// ---- Reading ------------------------------------------------------------------------------

void TestLeaderboard::readStoredText_data() {
    // A row gives the stored text, the list held before reading, the list expected after, and
    // whether the delete button should show.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<TBestList>("previous");
    QTest::addColumn<TBestList>("expected");
    QTest::addColumn<bool>("deleteVisible");

    // Only the third slot is filled, to show which slots a shorter text leaves as they were.
    const TBestList third = listOf({0, 0, 7}, {"", "", "Kurt"}, {"", "", "01.02.2025"});

    QTest::addRow("nothing stored") << QString() << kThree << kEmpty << false;
    // Blank text empties the list even though a full list was held before.
    QTest::addRow("only blanks and line breaks: empty, previous dropped")
        << QStringLiteral(" \t\r\n ") << kThree << kEmpty << false;
    // Stored form: "points;name;date" per entry, each ended by '#'; the newest entry carries
    // "\r\n" after its date, which reading drops.
    QTest::addRow("one entry inserted into an empty list")
        << QStringLiteral("1250;Anna;11.12.2025\r\n#0;;#0;;#") << kEmpty
        << listOf({1250, 0, 0}, {"Anna", "", ""}, {"11.12.2025", "", ""}) << true;
    QTest::addRow("three entries")
        << QStringLiteral("1500;Anna;11.12.2025#1000;Bernd;02.12.2025#700;Clara;28.11.2025#")
        << kEmpty << kThree << true;
    QTest::addRow("hand-edited 5;A;x#9;B;y#: B above A, third slot empty")
        << QStringLiteral("5;A;x#9;B;y#") << kEmpty
        << listOf({9, 5, 0}, {"B", "A", ""}, {"y", "x", ""}) << true;
    // The text fills two slots; the third keeps Kurt's 7 from the held list, and sorting puts it
    // between 9 and 5.
    QTest::addRow("hand-edited 5;A;x#9;B;y#: third slot kept from memory, sorted in")
        << QStringLiteral("5;A;x#9;B;y#") << third
        << listOf({9, 7, 5}, {"B", "Kurt", "A"}, {"y", "01.02.2025", "x"}) << true;
    QTest::addRow("inner spaces, tabs and control characters vanish")
        << QStringLiteral("1000;Max Mu\tst\x01"
                          "er;01.01.2026\r\n#0;;#0;;#")
        << kEmpty << listOf({1000, 0, 0}, {"MaxMuster", "", ""}, {"01.01.2026", "", ""}) << true;
    // The third entry has no date, so that slot keeps the date it held; sorting then moves 7 to
    // the top.
    QTest::addRow("missing date keeps the one held before")
        << QStringLiteral("0;;#0;;#7;Kurt#") << third
        << listOf({7, 0, 0}, {"Kurt", "", ""}, {"01.02.2025", "", ""}) << true;
    QTest::addRow("no ';': no points, the whole text is the name")
        << QStringLiteral("Kurt#5#") << kEmpty << listOf({0, 0, 0}, {"Kurt", "5", ""}, {"", "", ""})
        << true;
    // "0x1F" is not read as hex and the twenty digits do not fit an int; both become 0, while
    // names and dates are still taken.
    QTest::addRow("points that are no number, or too big, count as 0")
        << QStringLiteral("abc;A;a#99999999999999999999;B;b#0x1F;C;c#") << kEmpty
        << listOf({0, 0, 0}, {"A", "B", "C"}, {"a", "b", "c"}) << true;
    // Sorting puts the empty slot's 0 between +8 and -5.
    QTest::addRow("signed points") << QStringLiteral("-5;A;a#+8;B;b#") << kEmpty
                                   << listOf({8, 0, -5}, {"B", "", "A"}, {"b", "", "a"}) << true;
    QTest::addRow("the date takes the whole rest")
        << QStringLiteral("3;A;b;c#") << kEmpty << listOf({3, 0, 0}, {"A", "", ""}, {"b;c", "", ""})
        << true;
    // After three entries the fourth is collected, and its '#' then discards it, so D never
    // reaches a slot.
    QTest::addRow("a fourth '#' only clears what was collected")
        << QStringLiteral("1;A;a#2;B;b#3;C;c#4;D;d#") << kEmpty
        << listOf({3, 2, 1}, {"C", "B", "A"}, {"c", "b", "a"}) << true;
    // Without a final '#', "4;D;d" overwrites slot 2, giving 1, 2, 4 before sorting and 4, 2, 1
    // after.
    QTest::addRow("a rest after the last '#' replaces the third entry")
        << QStringLiteral("1;A;a#2;B;b#3;C;c#4;D;d") << kEmpty
        << listOf({4, 2, 1}, {"D", "B", "A"}, {"d", "b", "a"}) << true;
    // The text has 8 characters and two leading blanks, so only 6 are walked: "  5;A;" gives
    // points and name, "x#" is never seen, the date stays empty and the unended rest fills the
    // first slot.
    QTest::addRow("leading blanks shorten the walk by as many characters at the end")
        << QStringLiteral("  5;A;x#") << kEmpty << listOf({5, 0, 0}, {"A", "", ""}, {"", "", ""})
        << true;
    // Sorting is stable: equal points keep the order they were stored in.
    QTest::addRow("equal points keep their order")
        << QStringLiteral("5;A;a#5;B;b#5;C;c#") << kEmpty
        << listOf({5, 5, 5}, {"A", "B", "C"}, {"a", "b", "c"}) << true;
}

void TestLeaderboard::readStoredText() {
    QFETCH(QString, stored);
    QFETCH(TBestList, previous);
    QFETCH(TBestList, expected);
    QFETCH(bool, deleteVisible);
    const TBestList list = ReadLeaderboard(stored, previous);
    QCOMPARE(describe(list), describe(expected));
    // Button visibility is judged from the stored text alone, without the held list.
    QCOMPARE(HasStoredLeaderboard(stored), deleteVisible);
}

// Each column has two heading lines and three entry lines joined by "\r\n"; dates and points start
// with an empty line so their rows line up with the two-line name heading.
void TestLeaderboard::columnTexts_data() {
    QTest::addColumn<TBestList>("list");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("dates");
    QTest::addColumn<QString>("points");

    QTest::addRow("empty list: headings and empty lines")
        << kEmpty << QStringLiteral("Bestenliste:\r\nName:\r\n\r\n\r\n")
        << QStringLiteral("\r\nDatum:\r\n\r\n\r\n") << QStringLiteral("\r\nPunkte:\r\n\r\n\r\n");
    QTest::addRow("full list, short dates")
        << listOf({2310, 1980, 1420}, {"Anna", "Bernd", "Clara"},
                  {"05.01.2026", "11.12.2025", "28.11.2025"})
        << QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\nBernd\r\nClara")
        << QStringLiteral("\r\nDatum:\r\n05.01.26\r\n11.12.25\r\n28.11.25")
        << QStringLiteral("\r\nPunkte:\r\n2310\r\n1980\r\n1420");
    // Dates lose the two characters after the sixth: "2025-12-11" drops "2-" to give "2025-111",
    // as "05.01.2026" gives "05.01.26"; "5.1.26" and "x" are too short to lose anything.
    QTest::addRow("odd dates are cut in the same places; 0 and less show nothing")
        << listOf({5, 0, -3}, {"A", "B", "C"}, {"5.1.26", "2025-12-11", "x"})
        << QStringLiteral("Bestenliste:\r\nName:\r\nA\r\nB\r\nC")
        << QStringLiteral("\r\nDatum:\r\n5.1.26\r\n2025-111\r\nx")
        << QStringLiteral("\r\nPunkte:\r\n5\r\n\r\n");
}

void TestLeaderboard::columnTexts() {
    QFETCH(TBestList, list);
    QFETCH(QString, names);
    QFETCH(QString, dates);
    QFETCH(QString, points);
    const TLeaderboardLabels labels = LeaderboardLabels(list);
    QCOMPARE(labels.lb_bester, names);
    QCOMPARE(labels.lb_datum, dates);
    QCOMPARE(labels.lb_bp, points);
}

// Position is 1 to 3, or 0 for no place; a score must beat an entry to go above it, so an equal
// score goes below and 0 gets no place even in an empty list.
void TestLeaderboard::rank_data() {
    QTest::addColumn<TBestList>("list");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("position");
    QTest::addRow("empty list, 1000") << kEmpty << 1000 << 1;
    QTest::addRow("empty list, 0") << kEmpty << 0 << 0;
    QTest::addRow("1500/1000/700 and 1000: below the equal entry") << kThree << 1000 << 3;
    QTest::addRow("1500/1000/700 and 700: no place") << kThree << 700 << 0;
    QTest::addRow("1500/1000/700 and 1001") << kThree << 1001 << 2;
    QTest::addRow("1500/1000/700 and 1501") << kThree << 1501 << 1;
}

void TestLeaderboard::rank() {
    QFETCH(TBestList, list);
    QFETCH(int, score);
    QFETCH(int, position);
    QCOMPARE(LeaderboardRank(list, score), position);
}

// Each row adds one entry at the given position, dated 11.12.2025, and expects the whole new
// stored text.
void TestLeaderboard::textWithEntry_data() {
    QTest::addColumn<TBestList>("list");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected"); // null: nothing to store

    QTest::addRow("1000 into an empty list")
        << kEmpty << 1000 << "Anna" << 1 << QStringLiteral("1000;Anna;11.12.2025\r\n#0;;#0;;#");
    // Only the new entry gets "\r\n" after its date; Clara's 700 is pushed out of the third slot.
    QTest::addRow("first place: the others move down, the third drops out")
        << kThree << 1600 << "Dora" << 1
        << QStringLiteral("1600;Dora;11.12.2025\r\n#1500;Anna;11.12.2025#"
                          "1000;Bernd;02.12.2025#");
    QTest::addRow("second place") << kThree << 1200 << "Dora" << 2
                                  << QStringLiteral("1500;Anna;11.12.2025#1200;Dora;11.12.2025\r\n#"
                                                    "1000;Bernd;02.12.2025#");
    QTest::addRow("1000 below the equal entry: 700 drops out")
        << kThree << 1000 << "Dora" << 3
        << QStringLiteral("1500;Anna;11.12.2025#1000;Bernd;02.12.2025#"
                          "1000;Dora;11.12.2025\r\n#");
    // Outer blanks are trimmed when writing while inner ones are kept; reading drops those later.
    QTest::addRow("name trimmed, inner spaces kept")
        << kEmpty << 1000 << "  Max Muster X \t" << 1
        << QStringLiteral("1000;Max Muster X;11.12.2025\r\n#0;;#0;;#");
    // '#' and ';' are removed from the name so it cannot split the stored text.
    QTest::addRow("separators in the name are left out")
        << kEmpty << 1000 << "A#n;na" << 1 << QStringLiteral("1000;Anna;11.12.2025\r\n#0;;#0;;#");
    // A name that is empty after trimming or after removing separators, or a position outside 1 to
    // 3, gives a null text: nothing to store.
    QTest::addRow("blank name") << kEmpty << 1000 << " \t " << 1 << QString();
    QTest::addRow("name of separators only") << kEmpty << 1000 << "#;#" << 1 << QString();
    QTest::addRow("position 0") << kEmpty << 1000 << "Anna" << 0 << QString();
    QTest::addRow("position 4") << kEmpty << 1000 << "Anna" << 4 << QString();
}

void TestLeaderboard::textWithEntry() {
    QFETCH(TBestList, list);
    QFETCH(int, score);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(QString, expected);
    const QString text =
        LeaderboardTextWithEntry(list, score, name, position, QStringLiteral("11.12.2025"));
    // QCOMPARE treats a null and an empty QString as equal, so nullness is checked on its own.
    QCOMPARE(text.isNull(), expected.isNull());
    QCOMPARE(text, expected);
}

void TestLeaderboard::dateIgnoresLocale() {
    // A default-constructed QLocale is the current default; it is restored after the loop so later
    // tests see the locale they started with.
    const QLocale before;
    for (const char* name : {"en_US", "de_DE", "ja_JP", "ar_EG"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        // Day, month and four-digit year with leading zeros, the same in each of these locales.
        QCOMPARE(LeaderboardDate(QDate(2026, 1, 5)), QStringLiteral("05.01.2026"));
    }
    QLocale::setDefault(before);
    // The short form keeps a two-digit year: "11.12.2025" becomes "11.12.25".
    QCOMPARE(LeaderboardShortDate(LeaderboardDate(QDate(2025, 12, 11))),
             QStringLiteral("11.12.25"));
}

// ---- The commands on the stored value ------------------------------------------------------

void TestLeaderboard::offerAsksInsertsAndShows() {
    TLeaderboard board;
    // A fixed date so the stored text can be compared exactly.
    board.setToday([] { return QDate(2025, 12, 11); });
    QStringList asked;
    // Stands in for the name dialog: records the two texts it is given and answers "Anna".
    board.setNameQuery([&asked](const QString& p, const QString& p2) {
        asked << p << p2;
        return QStringLiteral("Anna");
    });
    board.ShowLeaderboard();
    QVERIFY(!board.deleteButtonVisible());

    // Checks for at least one signal, not an exact number of emissions.
    QSignalSpy changed(&board, &TLeaderboard::changed);
    QVERIFY(board.OfferLeaderboardEntry(1000)); // e.g. 800 points and a bonus of 200
    QCOMPARE(asked, (QStringList{QStringLiteral("PUNKTE"), QStringLiteral("1000 Punkten")}));
    QCOMPARE(ReadLeaderboardValue(), QStringLiteral("1000;Anna;11.12.2025\r\n#0;;#0;;#"));
    QCOMPARE(board.list(), listOf({1000, 0, 0}, {"Anna", "", ""}, {"11.12.2025", "", ""}));
    // Labels and the button follow the new value right after the offer, without another
    // ShowLeaderboard.
    QCOMPARE(board.labels().lb_bester, QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\n\r\n"));
    QCOMPARE(board.labels().lb_datum, QStringLiteral("\r\nDatum:\r\n11.12.25\r\n\r\n"));
    QCOMPARE(board.labels().lb_bp, QStringLiteral("\r\nPunkte:\r\n1000\r\n\r\n"));
    QVERIFY(board.deleteButtonVisible());
    QVERIFY(changed.count() >= 1);

    // Equal points rank below: the second 1000 goes to the second place.
    asked.clear();
    QVERIFY(board.OfferLeaderboardEntry(1000));
    // The second 1000 lands below the first; the older entry loses its "\r\n" because the text is
    // rebuilt from the held list.
    QCOMPARE(ReadLeaderboardValue(),
             QStringLiteral("1000;Anna;11.12.2025#1000;Anna;11.12.2025\r\n#0;;#"));
}

void TestLeaderboard::offerStoresSpacesShowsThemDropped() {
    TLeaderboard board;
    board.setToday([] { return QDate(2026, 1, 5); });
    QString name = QStringLiteral("Max Muster X");
    // Confirms the two inner spaces are in the name, so the lines below see them stored and then
    // dropped.
    QCOMPARE(name.size(), 12);
    board.setNameQuery([&name](const QString&, const QString&) { return name; });
    board.ShowLeaderboard();
    QVERIFY(board.OfferLeaderboardEntry(1000));
    QCOMPARE(ReadLeaderboardValue(), QStringLiteral("1000;Max Muster X;05.01.2026\r\n#0;;#0;;#"));
    // The stored text keeps the spaces, but the held list is read back from it with them removed.
    QCOMPARE(board.list().my_bestN[0], QStringLiteral("MaxMusterX"));
    QCOMPARE(board.labels().lb_datum, QStringLiteral("\r\nDatum:\r\n05.01.26\r\n\r\n"));

    // Written again from memory, without the spaces and without the earlier line break.
    name = QStringLiteral("Neu");
    QVERIFY(board.OfferLeaderboardEntry(2000));
    QCOMPARE(ReadLeaderboardValue(),
             QStringLiteral("2000;Neu;05.01.2026\r\n#1000;MaxMusterX;05.01.2026#0;;#"));
}

void TestLeaderboard::offerThatRanksNowhereAsksNothing() {
    const QString stored =
        QStringLiteral("1500;Anna;11.12.2025#1000;Bernd;02.12.2025#700;Clara;28.11.2025#");
    QVERIFY(WriteLeaderboardValue(stored));
    TLeaderboard board;
    int asked = 0;
    board.setNameQuery([&asked](const QString&, const QString&) {
        ++asked;
        return QStringLiteral("Dora");
    });
    board.ShowLeaderboard();
    // 700 only ties the last entry, and 0 and -20 are lower, so none gets a place.
    for (int score : {700, 0, -20})
        QVERIFY(!board.OfferLeaderboardEntry(score));
    // With no place the name is never asked for and the stored text is left as it was.
    QCOMPARE(asked, 0);
    QCOMPARE(ReadLeaderboardValue(), stored);

    // 1000 equals the second entry: third place, 700 drops out.
    QVERIFY(board.OfferLeaderboardEntry(1000));
    QCOMPARE(asked, 1);
    // The tie at 1000 ranks below Bernd, and Clara's 700 drops out.
    QCOMPARE(board.list().my_bestN, (std::array<QString, 3>{"Anna", "Bernd", "Dora"}));
    QCOMPARE(board.list().my_bestP, (std::array<int, 3>{1500, 1000, 1000}));
}

void TestLeaderboard::offerCancelledOrBlankStoresNothing_data() {
    QTest::addColumn<QString>("answer");
    // A null answer stands for a cancelled dialog.
    QTest::addRow("cancelled") << QString();
    QTest::addRow("only blanks") << QStringLiteral("   ");
}

void TestLeaderboard::offerCancelledOrBlankStoresNothing() {
    QFETCH(QString, answer);
    TLeaderboard board;
    board.setNameQuery([answer](const QString&, const QString&) { return answer; });
    board.ShowLeaderboard();
    QVERIFY(!board.OfferLeaderboardEntry(1000));
    // Reads the INI file directly, so the name must be absent from the file, not merely empty.
    QVERIFY(!QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pemu"),
                       AsciiUpper(GetAppName()))
                 .contains(QLatin1String(settingname::Leaderboard)));
    // A refused offer leaves the held list empty too.
    QCOMPARE(board.list(), kEmpty);
}

void TestLeaderboard::deleteClearsAndHidesButton() {
    QVERIFY(WriteLeaderboardValue(
        QStringLiteral("1500;Anna;11.12.2025#1000;Bernd;02.12.2025#700;Clara;28.11.2025#")));
    TLeaderboard board;
    board.ShowLeaderboard();
    QVERIFY(board.deleteButtonVisible());
    QCOMPARE(board.list(), kThree);

    QSignalSpy changed(&board, &TLeaderboard::changed);
    board.btn_delhighscoreClick();
    QCOMPARE(ReadLeaderboardValue(), QString());
    QVERIFY(!board.deleteButtonVisible());
    QCOMPARE(board.list(), kEmpty);
    QCOMPARE(board.labels(), LeaderboardLabels(kEmpty));
    QCOMPARE(board.labels().lb_bester, QStringLiteral("Bestenliste:\r\nName:\r\n\r\n\r\n"));
    QVERIFY(changed.count() >= 1);

    // Still empty after a restart.
    TLeaderboard again;
    again.ShowLeaderboard();
    QVERIFY(!again.deleteButtonVisible());
    QCOMPARE(again.list(), kEmpty);
}

void TestLeaderboard::badStoredValues_data() {
    QTest::addColumn<QString>("stored");

    // Copies of one entry up to 1 << 20 UTF-16 units, that is 1,048,576.
    QString megabyte;
    megabyte.reserve(1 << 20);
    while (megabyte.size() < (1 << 20))
        megabyte += QStringLiteral("123;Name Name;01.01.2026\r\n#");
    QTest::addRow("1 MB of entries") << megabyte;
    QTest::addRow("1 MB name") << QStringLiteral("5;") + QString(1 << 20, u'N') + u';';
    QString binary(4096, Qt::Uninitialized);
    // A fixed seed gives the same 4096 code units on every run; bounded(0x10000) yields any UTF-16
    // value, control characters and lone surrogates included.
    QRandomGenerator random(13);
    for (QChar& c : binary)
        c = QChar(char16_t(random.bounded(0x10000)));
    QTest::addRow("binary") << binary;
    // Only separators, first alone and then with an unended entry after them.
    QTest::addRow("10,000 '#'") << QString(10000, u'#');
    QTest::addRow("10,000 '#' and a rest") << QString(10000, u'#') + QStringLiteral("9;Z;z");
}

void TestLeaderboard::badStoredValues() {
    QFETCH(QString, stored);
    QVERIFY(WriteLeaderboardValue(stored));
    // The store must give back each of these texts unchanged.
    QCOMPARE(ReadLeaderboardValue(), stored);

    TLeaderboard board;
    board.ShowLeaderboard();
    // Shown twice, so the second reading starts from the list the first one left in memory.
    board.ShowLeaderboard();
    // Three columns of two headings and three entries, sorted, whatever was stored.
    for (const QString* column :
         {&board.labels().lb_bester, &board.labels().lb_datum, &board.labels().lb_bp})
        QCOMPARE(column->count(QStringLiteral("\r\n")), 4);
    const auto& points = board.list().my_bestP;
    // Whatever was stored, the held points come out highest first.
    QVERIFY(points[0] >= points[1] && points[1] >= points[2]);
    // Showing never writes.
    QCOMPARE(ReadLeaderboardValue(), stored);
}

QTEST_GUILESS_MAIN(TestLeaderboard)
#include "tst_leaderboard.moc"
