// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/leaderboard.h"

#include "services/eingabeform.h"
#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QWidget>

#include <utility>

namespace tavo {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The working texts of the three entries: the stored text cut at "#", every character of code
// 32 or less dropped. Only as many characters are walked as the trimmed text has, so leading
// blanks cut off as many characters at the end. A fourth and later "#" only clear what was
// collected; a non-blank rest after the last "#" replaces the third entry. Entries that get no
// text stay empty, so they keep their previous values when parsed.
std::array<QString, kLeaderboardSize> splitEntries(const QString& stored) {
    std::array<QString, kLeaderboardSize> working;
    const qsizetype walk = TrimStr(stored).size();
    QString collected;
    int next = 0;
    for (qsizetype i = 0; i < walk; ++i) {
        const QChar c = stored.at(i);
        if (c == u'#') {
            if (next < kLeaderboardSize)
                working[std::size_t(next++)] = collected;
            collected.clear();
        } else if (c.unicode() > 32) {
            collected.append(c);
        }
    }
    if (!TrimStr(collected).isEmpty())
        working[kLeaderboardSize - 1] = collected;
    return working;
}

// Points, name and date from one working text, field by field while text is left; a field
// without text keeps the value it has.
void parseEntry(const QString& working, int& points, QString& name, QString& date) {
    QString rest = TrimStr(working);
    if (rest.isEmpty())
        return;
    const qsizetype first = rest.indexOf(u';');
    // Without a ";" there are no points, and the whole text is the name.
    points = first >= 0 ? RegStringToInt(rest.left(first), 0) : 0;
    if (first >= 0)
        rest.remove(0, first + 1);
    if (rest.isEmpty())
        return;
    const qsizetype second = rest.indexOf(u';');
    if (second < 0) {
        name = rest;
        return;
    }
    name = rest.left(second);
    rest.remove(0, second + 1);
    if (rest.isEmpty())
        return;
    date = rest;
}

void swapEntries(TBestList& list, std::size_t a, std::size_t b) {
    std::swap(list.my_bestP[a], list.my_bestP[b]);
    std::swap(list.my_bestN[a], list.my_bestN[b]);
    std::swap(list.my_bestD[a], list.my_bestD[b]);
}

QString entryText(const TBestList& list, std::size_t k) {
    return QString::number(list.my_bestP[k]) + u';' + list.my_bestN[k] + u';' + list.my_bestD[k];
}

QString joinEntries(const std::array<QString, kLeaderboardSize>& working) {
    QString text;
    for (const QString& entry : working)
        text += entry + u'#';
    return text;
}

QString joinLines(const std::array<QString, kLeaderboardSize>& lines) {
    return lines[0] + kLineBreak + lines[1] + kLineBreak + lines[2];
}

} // namespace

bool HasStoredLeaderboard(const QString& stored) {
    return !TrimStr(stored).isEmpty();
}

TBestList ReadLeaderboard(const QString& stored, const TBestList& previous) {
    if (!HasStoredLeaderboard(stored))
        return TBestList();

    TBestList list = previous;
    const std::array<QString, kLeaderboardSize> working = splitEntries(stored);
    for (std::size_t k = 0; k < working.size(); ++k)
        parseEntry(working[k], list.my_bestP[k], list.my_bestN[k], list.my_bestD[k]);

    // Three compare-and-swap steps sort three entries; equal points never change places.
    for (const auto& [a, b] : {std::pair{0u, 1u}, std::pair{0u, 2u}, std::pair{1u, 2u}}) {
        if (list.my_bestP[b] > list.my_bestP[a])
            swapEntries(list, a, b);
    }
    return list;
}

QString LeaderboardText(const TBestList& list) {
    std::array<QString, kLeaderboardSize> working;
    for (std::size_t k = 0; k < working.size(); ++k)
        working[k] = entryText(list, k);
    return joinEntries(working);
}

QString LeaderboardTextWithEntry(const TBestList& list, int score, const QString& name,
                                 int position, const QString& date) {
    // "#" and ";" are the separators of the stored text: a name carrying them would split its
    // entry and push the others out of the list.
    QString cleanName = TrimStr(name);
    cleanName.remove(u'#');
    cleanName.remove(u';');
    cleanName = TrimStr(cleanName);
    if (cleanName.isEmpty() || position < 1 || position > kLeaderboardSize)
        return QString();

    const QString entry = QString::number(score) + u';' + cleanName + u';' + date + kLineBreak;
    std::array<QString, kLeaderboardSize> working;
    for (std::size_t k = 0; k < working.size(); ++k)
        working[k] = entryText(list, k);
    switch (position) {
    case 1:
        working[2] = working[1];
        working[1] = working[0];
        working[0] = entry;
        break;
    case 2:
        working[2] = working[1];
        working[1] = entry;
        break;
    default:
        working[2] = entry;
        break;
    }
    return joinEntries(working);
}

int LeaderboardRank(const TBestList& list, int score) {
    for (std::size_t k = 0; k < list.my_bestP.size(); ++k) {
        if (score > list.my_bestP[k])
            return int(k) + 1;
    }
    return 0;
}

QString LeaderboardDate(const QDate& date) {
    return date.toString(u"dd.MM.yyyy");
}

QString LeaderboardShortDate(const QString& date) {
    return CopyStr(date, 1, 6) + CopyStr(date, 9, 2);
}

QString PointsText(int points) {
    return points > 0 ? QString::number(points) : QString();
}

TLeaderboardLabels LeaderboardLabels(const TBestList& list) {
    std::array<QString, kLeaderboardSize> dates;
    std::array<QString, kLeaderboardSize> points;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        dates[k] = LeaderboardShortDate(list.my_bestD[k]);
        points[k] = PointsText(list.my_bestP[k]);
    }
    TLeaderboardLabels labels;
    labels.lb_bester = QStringLiteral("Bestenliste:\r\nName:\r\n") + joinLines(list.my_bestN);
    labels.lb_datum = QStringLiteral("\r\nDatum:\r\n") + joinLines(dates);
    labels.lb_bp = QStringLiteral("\r\nPunkte:\r\n") + joinLines(points);
    return labels;
}

// ---- Where the text is kept ----------------------------------------------------------------

QString ReadLeaderboardValue() {
    return GameSettings().leaderboard();
}

bool WriteLeaderboardValue(const QString& value) {
    return GameSettings().setLeaderboard(value);
}

// ---- TLeaderboard -------------------------------------------------------------------------

TLeaderboard::TLeaderboard(QObject* parent)
    : QObject(parent), fLabels(LeaderboardLabels(fList)), fToday(&QDate::currentDate) {}

bool TLeaderboard::ShowLeaderboard() {
    const QString stored = ReadLeaderboardValue();
    fDeleteVisible = HasStoredLeaderboard(stored);
    fList = ReadLeaderboard(stored, fList);
    fLabels = LeaderboardLabels(fList);
    emit changed();
    return true;
}

bool TLeaderboard::InsertLeaderboardEntry(const QString& name, int position, int score) {
    const QString text =
        LeaderboardTextWithEntry(fList, score, name, position, LeaderboardDate(fToday()));
    return !text.isNull() && WriteLeaderboardValue(text);
}

void TLeaderboard::ClearLeaderboard() {
    WriteLeaderboardValue(QString());
}

void TLeaderboard::btn_delhighscoreClick() {
    ClearLeaderboard();
    ShowLeaderboard();
    fDeleteVisible = false;
    emit changed();
}

bool TLeaderboard::OfferLeaderboardEntry(int score) {
    const int rank = LeaderboardRank(fList, score);
    if (rank == 0)
        return false;
    const QString name =
        TrimStr(askName(QStringLiteral("PUNKTE"), QString::number(score) + u" Punkten"));
    if (name.isEmpty())
        return false;
    const bool inserted = InsertLeaderboardEntry(name, rank, score);
    ShowLeaderboard();
    return inserted;
}

QString TLeaderboard::askName(const QString& aParameter, const QString& aParameter2) const {
    if (fNameQuery)
        return fNameQuery(aParameter, aParameter2);
    return TEingabeForm::GetEingabewert(aParameter, aParameter2, qobject_cast<QWidget*>(parent()));
}

} // namespace tavo
