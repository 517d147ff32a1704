// SPDX-License-Identifier: GPL-3.0-or-later
// Small text and number routines.

#include "services/services.h"

#include <QDateTime>

#include <cstdlib>

namespace tavo {

QString CopyStr(const QString& S, int Index, int Count) {
    if (Index < 1)
        Index = 1;
    if (Count <= 0 || Index > S.size())
        return QString();
    return S.mid(Index - 1, Count);
}

QString RepeatStr(const QString& S, int Count) {
    if (Count <= 0)
        return QString();
    return S.repeated(Count);
}

QString TrimStr(const QString& S) {
    qsizetype first = 0;
    qsizetype last = S.size();
    while (first < last && S.at(first).unicode() <= 32)
        ++first;
    while (last > first && S.at(last - 1).unicode() <= 32)
        --last;
    return S.mid(first, last - first);
}

int SecondsOfDay(std::chrono::milliseconds T) {
    using namespace std::chrono;
    // A negative span counts by its size, as a time of day cannot be negative.
    const auto span = T < milliseconds::zero() ? -T : T;
    return static_cast<int>(duration_cast<seconds>(span % hours(24)).count());
}

int SecondsOfDay(const QDateTime& T) {
    const QTime time = T.time();
    if (!time.isValid())
        return 0;
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

} // namespace tavo
