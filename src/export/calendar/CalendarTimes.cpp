#include "export/calendar/CalendarTimes.h"

#include <QTime>
#include <algorithm>
#include <ctime>

#include "backup/SharedHelpers.h"
#include "platform/DateTime.h"
#include "platform/UtcParts.h"

namespace Export {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Event times whose local parts the C library gives directly: about a billion years either way,
// far inside what time_t holds once the epoch is added. Others take the way through DateTime.
constexpr qint64 kLocalLimit = qint64{1} << 55;

// Writes intValue as intDigits decimal digits ending at pText[intLast] (intValue from 0 on, with
// no more digits than asked for).
void PutDigits(char16_t* pText, qsizetype intLast, qint64 intValue, int intDigits)
{
    for (int i = 0; i < intDigits; ++i, intValue /= 10) {
        pText[intLast - i] = static_cast<char16_t>(u'0' + intValue % 10);
    }
}

bool FourDigitYear(qint64 intYear)
{
    return intYear >= 0 && intYear <= 9999;
}

// "YYYY-MM-DD" of the parts; a year outside 0 to 9999 as its decimal text padded to four digits.
QString DateText(qint64 intYear, int intMonth, int intDay)
{
    if (!FourDigitYear(intYear)) {
        return fncStringFromInteger(intYear, 4) + u'-' + fncStringFromInteger(intMonth, 2) + u'-' +
               fncStringFromInteger(intDay, 2);
    }
    char16_t chrText[] = u"0000-00-00";
    PutDigits(chrText, 3, intYear, 4);
    PutDigits(chrText, 6, intMonth, 2);
    PutDigits(chrText, 9, intDay, 2);
    return QString(reinterpret_cast<const QChar*>(chrText), 10);
}

// The local parts of the event time, when the C library can give them.
bool LocalParts(qint64 intSeconds, std::tm* pLocal)
{
    if (intSeconds < -kLocalLimit || intSeconds > kLocalLimit) {
        return false;
    }
    const auto intUnix = static_cast<std::time_t>(kCalendarEpoch + intSeconds);
    return localtime_r(&intUnix, pLocal) != nullptr;
}

// The event time as a DateTime (held at the end of its range when beyond it).
DateTime Moment(qint64 intSeconds)
{
    DateTime objMoment;
    objMoment.SetTotalSeconds(static_cast<double>(kCalendarEpoch) +
                              static_cast<double>(intSeconds));
    return objMoment;
}

}  // namespace

bool fncCalendarNamesZone(const QString& strStartZone)
{
    return !strStartZone.isEmpty() &&
           strStartZone.compare(QLatin1String("_float"), Qt::CaseInsensitive) != 0;
}

qint64 fncCalendarDay(qint64 intSeconds)
{
    return intSeconds / kSecondsPerDay - (intSeconds % kSecondsPerDay < 0 ? 1 : 0);
}

ICalendarTime ICalendarTime::DateTime(qint64 intSeconds, bool blnUtc)
{
    const UtcParts parts =
        fncUtcPartsSince2001(std::clamp(intSeconds, kFirstCalendarSecond, kLastCalendarSecond));
    ICalendarTime time;
    char16_t* pText = time.chrText;
    PutDigits(pText, 3, parts.intYear, 4);
    PutDigits(pText, 5, parts.intMonth, 2);
    PutDigits(pText, 7, parts.intDay, 2);
    pText[8] = u'T';
    PutDigits(pText, 10, parts.intHour, 2);
    PutDigits(pText, 12, parts.intMinute, 2);
    PutDigits(pText, 14, parts.intSecond, 2);
    pText[15] = u'Z';
    time.intLength = blnUtc ? 16 : 15;
    return time;
}

ICalendarTime ICalendarTime::Date(qint64 intDay)
{
    const UtcParts parts = fncUtcPartsSince2001(
        std::clamp(intDay, kFirstCalendarDay, kLastCalendarDay) * kSecondsPerDay);
    ICalendarTime time;
    PutDigits(time.chrText, 3, parts.intYear, 4);
    PutDigits(time.chrText, 5, parts.intMonth, 2);
    PutDigits(time.chrText, 7, parts.intDay, 2);
    time.intLength = 8;
    return time;
}

QString fncICalendarDateTime(qint64 intSeconds)
{
    return ICalendarTime::DateTime(intSeconds).View().toString();
}

QString fncICalendarDate(qint64 intDay)
{
    return ICalendarTime::Date(intDay).View().toString();
}

CalendarCsvTimes::CalendarCsvTimes()
    : objLocale(QLocale::system()), strShortTimeFormat(objLocale.timeFormat(QLocale::ShortFormat))
{
    // The C library reads TZ again, as DateTime does underneath.
    tzset();
    // "t" is the zone's name in Qt's formats; quoted text may hold a "t" that is no field, and is
    // then formatted the slower, whole-moment way too, with the same result.
    blnFormatNamesZone = strShortTimeFormat.contains(u't');
    blnTwentyFourHourSeconds = strShortTimeFormat == QLatin1String("HH:mm:ss");
}

QString CalendarCsvTimes::ShortTime(int intHour, int intMinute, int intSecond) const
{
    if (blnTwentyFourHourSeconds) {
        char16_t chrText[] = u"00:00:00";
        PutDigits(chrText, 1, intHour, 2);
        PutDigits(chrText, 4, intMinute, 2);
        PutDigits(chrText, 7, intSecond, 2);
        return QString(reinterpret_cast<const QChar*>(chrText), 8);
    }
    return objLocale.toString(QTime(intHour, intMinute, intSecond), strShortTimeFormat);
}

QString CalendarCsvTimes::StartText(qint64 intSeconds, bool blnZoned) const
{
    if (!blnZoned) {
        const UtcParts parts = fncUtcPartsSince2001(intSeconds);
        return DateText(parts.intYear, parts.intMonth, parts.intDay) + u' ' +
               ShortTime(parts.intHour, parts.intMinute, parts.intSecond);
    }
    std::tm objLocal = {};
    if (blnFormatNamesZone || !LocalParts(intSeconds, &objLocal)) {
        const DateTime objMoment = Moment(intSeconds);
        return objMoment.SQLDate() + u' ' + objMoment.ShortTime();
    }
    return DateText(qint64{objLocal.tm_year} + 1900, objLocal.tm_mon + 1, objLocal.tm_mday) + u' ' +
           ShortTime(objLocal.tm_hour, objLocal.tm_min, objLocal.tm_sec);
}

QString CalendarCsvTimes::EndText(qint64 intSeconds, bool blnZoned) const
{
    if (!blnZoned) {
        const UtcParts parts = fncUtcPartsSince2001(intSeconds);
        return DateText(parts.intYear, parts.intMonth, parts.intDay);
    }
    std::tm objLocal = {};
    if (!LocalParts(intSeconds, &objLocal)) {
        return Moment(intSeconds).SQLDate();
    }
    return DateText(qint64{objLocal.tm_year} + 1900, objLocal.tm_mon + 1, objLocal.tm_mday);
}

}  // namespace Export
