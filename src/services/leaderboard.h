// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The leaderboard ("Bestenliste"): the three best results with name and date, kept as one text
// value in the settings store. The text format, its reading and its rebuilding are pure
// functions, so they can be tested and fuzzed without a window or a settings file.
//
// Stored format: three entries, each followed by "#", best first; an entry is
// "points;name;date", an empty slot "0;;". The entry inserted last carries "\r\n" after its
// date. Example: "1250;Anna;11.12.2025\r\n#0;;#0;;#".

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace tavo {

inline constexpr int kLeaderboardSize = 3;

// The in-memory leaderboard, index 0 the best entry: points (0 in an empty slot), names and
// dates as stored.
struct TBestList {
    std::array<int, kLeaderboardSize> my_bestP{};
    std::array<QString, kLeaderboardSize> my_bestN;
    std::array<QString, kLeaderboardSize> my_bestD;

    bool operator==(const TBestList&) const = default;
};

// The texts of the three leaderboard columns; lines are separated by "\r\n".
struct TLeaderboardLabels {
    QString lb_bester; // "Bestenliste:", "Name:", the three names
    QString lb_datum;  // "", "Datum:", the three short dates
    QString lb_bp;     // "", "Punkte:", the three scores (empty for 0 or less)

    bool operator==(const TLeaderboardLabels&) const = default;
};

// ---- The stored text ----------------------------------------------------------------------

// True when the stored text holds a list at all (anything but blanks and control characters);
// the delete button is shown exactly then.
bool HasStoredLeaderboard(const QString& stored);

// Reads a stored text into the list. Every character of code 32 or less is dropped; a field
// that the text does not provide keeps its value from `previous`; the result is sorted by
// points, best first, equal points keeping their order. Never fails: whatever the text holds,
// at most three entries come out.
TBestList ReadLeaderboard(const QString& stored, const TBestList& previous);

// The list as stored text: "points;name;date#" for each entry.
QString LeaderboardText(const TBestList& list);

// The stored text with a new entry of `score` for `name` (trimmed) at `position` (1 to 3), the
// entries below moving down and the third dropping out. Null when there is nothing to insert:
// a blank name or a position outside 1 to 3. `date` is the date text as it is to be stored.
QString LeaderboardTextWithEntry(const TBestList& list, int score, const QString& name,
                                 int position, const QString& date);

// Where `score` enters the list: 1 to 3, or 0 when it beats no entry (equal points rank below).
int LeaderboardRank(const TBestList& list, int score);

// The date as stored: dd.MM.yyyy, whatever the system's locale ("11.12.2025").
QString LeaderboardDate(const QDate& date);
// Characters 1 to 6 and 9 to 10 of a stored date ("11.12.2025" gives "11.12.25").
QString LeaderboardShortDate(const QString& date);
// The points as shown: decimal above 0, otherwise empty.
QString PointsText(int points);
TLeaderboardLabels LeaderboardLabels(const TBestList& list);

// ---- Where the text is kept ----------------------------------------------------------------

// The stored leaderboard text (empty when there is none).
QString ReadLeaderboardValue();
// Stores the leaderboard text; false when it could not be stored.
bool WriteLeaderboardValue(const QString& value);

// ---- The leaderboard of the main window ---------------------------------------------------

// Holds the list shown in the score box and runs the commands on it: showing the stored list,
// offering a place after a won game, inserting and deleting. The stored text is written only
// when an entry is inserted or the list is deleted.
class TLeaderboard : public QObject {
    Q_OBJECT

public:
    // Asks the player for a name: (aParameter, aParameter2) as TEingabeForm::GetEingabewert
    // takes them; returns the name, or empty when the player cancelled.
    using TNameQuery = std::function<QString(const QString&, const QString&)>;

    // A widget parent is the window the name dialog is centred on.
    explicit TLeaderboard(QObject* parent = nullptr);

    // Reads the stored text, updates the list, the column texts and the delete button.
    bool ShowLeaderboard();
    // Stores the list with a new entry at `position` (1 to 3); the list in memory is left as it
    // is until ShowLeaderboard runs. False when nothing was stored.
    bool InsertLeaderboardEntry(const QString& name, int position, int score);
    // Stores the empty text.
    void ClearLeaderboard();
    // The delete button: clears, shows the empty list and hides the button.
    void btn_delhighscoreClick();
    // After a won game: when `score` enters the list, asks for the name, inserts it and shows
    // the new list. True when an entry was inserted.
    bool OfferLeaderboardEntry(int score);

    const TBestList& list() const { return fList; }
    const TLeaderboardLabels& labels() const { return fLabels; }
    bool deleteButtonVisible() const { return fDeleteVisible; }

    // Replaces the name dialog (tests, scripted runs); an empty query brings the dialog back.
    void setNameQuery(TNameQuery query) { fNameQuery = std::move(query); }
    // Replaces the calendar (tests).
    void setToday(std::function<QDate()> today) { fToday = std::move(today); }

signals:
    // The list, the column texts or the delete button's visibility may have changed.
    void changed();

private:
    QString askName(const QString& aParameter, const QString& aParameter2) const;

    TBestList fList;
    TLeaderboardLabels fLabels;
    bool fDeleteVisible = false;
    TNameQuery fNameQuery;
    std::function<QDate()> fToday;
};

} // namespace tavo
