#include "backup/BackupDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <algorithm>

#include "backup/DeviceModels.h"

namespace {

// The number at the start of the characters intFrom to intFrom + intLength - 1 (from 1).
qint32 Part(const QString& strText, qsizetype intFrom, qsizetype intLength)
{
    return fncIntegerFromString(strText.mid(intFrom - 1, intLength));
}

}  // namespace

DateTime fncBackupDateFromText(const QString& strText)
{
    const qint32 intYear = Part(strText, 1, 4);
    const qint32 intMonth = std::max(Part(strText, 6, 2), 1);
    const qint32 intDay = std::max(Part(strText, 9, 2), 1);
    const qint64 intSeconds = qint64{Part(strText, 12, 2)} * 3600 +
                              qint64{Part(strText, 15, 2)} * 60 + Part(strText, 18, 2);

    // Months beyond December carry into the years, days beyond the month's end into the months,
    // and the time of day is counted from midnight UTC.
    const qint32 intMonthIndex = intMonth - 1;
    const QDate date =
        QDate(intYear + intMonthIndex / 12, intMonthIndex % 12 + 1, 1).addDays(intDay - 1);
    const QDateTime dteMoment = QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(intSeconds);
    if (!dteMoment.isValid()) {
        return DateTime::FromQDateTime(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
    }
    return DateTime::FromQDateTime(dteMoment);
}
