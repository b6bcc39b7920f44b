#include "export/calendar/CalendarZones.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <utility>

#include "backup/TextEscaping.h"
#include "export/calendar/CalendarTimes.h"
#include "platform/UtcParts.h"

namespace Export {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// The years within which a zone's span ends, and the years it covers at least.
constexpr qint64 kFirstEndYear = 2038;
constexpr qint64 kLastEndYear = 2200;
constexpr qint64 kLeastYears = 28;

// Changes up to this long after the span's end are kept, so that a moment just before the end
// still sees a change that follows it.
constexpr qint64 kLookAhead = 7 * kSecondsPerDay;

// The weekdays as an RRULE names them, from Monday (2001-01-01 was a Monday).
const char* const kWeekdays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// 1 January of the year, as seconds from 2001-01-01 UTC.
qint64 JanuaryFirst(qint64 intYear)
{
    static const qint64 intEpochDay = QDate(2001, 1, 1).toJulianDay();
    return (QDate(static_cast<int>(intYear), 1, 1).toJulianDay() - intEpochDay) * kSecondsPerDay;
}

int DaysInMonth(qint64 intYear, int intMonth)
{
    return QDate(static_cast<int>(intYear), intMonth, 1).daysInMonth();
}

// An offset from UTC as iCalendar writes it: sign, hours and minutes, and seconds when there are.
QString OffsetText(int intOffset)
{
    const int intAbsolute = intOffset < 0 ? -intOffset : intOffset;
    QString strText = intOffset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    strText += QStringLiteral("%1%2")
                   .arg(intAbsolute / 3600, 2, 10, QLatin1Char('0'))
                   .arg(intAbsolute / 60 % 60, 2, 10, QLatin1Char('0'));
    if (intAbsolute % 60 != 0) {
        strText += QStringLiteral("%1").arg(intAbsolute % 60, 2, 10, QLatin1Char('0'));
    }
    return strText;
}

qint64 Seconds2001(const QDateTime& objMoment)
{
    return objMoment.toSecsSinceEpoch() - kCalendarEpoch;
}

QDateTime Moment(qint64 intSeconds)
{
    return QDateTime::fromSecsSinceEpoch(intSeconds + kCalendarEpoch, Qt::UTC);
}

}  // namespace

namespace {

// True when strName has the form of a zone name: parts of letters, digits, "_", "-" and "+"
// joined by single "/", neither first nor last ("Europe/Berlin", "Etc/GMT+5"), so that it names
// a file inside the data's folder.
bool ZoneNameForm(QStringView strName)
{
    qsizetype intPart = 0;
    for (const QChar ch : strName) {
        const char16_t c = ch.unicode();
        if (c == u'/') {
            if (intPart == 0) {
                return false;
            }
            intPart = 0;
            continue;
        }
        const bool blnAllowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'+';
        if (!blnAllowed) {
            return false;
        }
        ++intPart;
    }
    return intPart > 0;
}

// True when bytKeyword is one of the abbreviations that zic takes for bytWord, which is in lower
// case: "Z", "Zo", "Zon" or "Zone" for "zone", letter case ignored.
bool ZicKeyword(const QByteArray& bytKeyword, QByteArrayView bytWord)
{
    return !bytKeyword.isEmpty() && bytWord.startsWith(bytKeyword.toLower());
}

// The names of the zones and links of zic input text; an empty set when it names none.
QSet<QString> ZicNames(const QByteArray& bytText)
{
    QSet<QString> clsNames;
    for (const QByteArray& bytLine : bytText.split('\n')) {
        const QList<QByteArray> clsFields = bytLine.simplified().split(' ');
        QByteArray bytName;
        if (clsFields.size() >= 2 && ZicKeyword(clsFields.at(0), "zone")) {
            bytName = clsFields.at(1);
        } else if (clsFields.size() >= 3 && ZicKeyword(clsFields.at(0), "link")) {
            bytName = clsFields.at(2);
        }
        const QString strName = QString::fromUtf8(bytName);
        if (ZoneNameForm(strName)) {
            clsNames.insert(strName);
        }
    }
    return clsNames;
}

}  // namespace

ZoneNameList ZoneNameList::FromFolders(const QStringList& clsFolders)
{
    ZoneNameList objList;
    for (const QString& strFolder : clsFolders) {
        QFile objFile(strFolder + QStringLiteral("tzdata.zi"));
        if (!objFile.open(QIODevice::ReadOnly) || objFile.size() > kLongestList) {
            continue;
        }
        QSet<QString> clsNames = ZicNames(objFile.read(kLongestList));
        if (!clsNames.isEmpty()) {
            objList.clsNames = std::move(clsNames);
            break;
        }
    }
    return objList;
}

const ZoneNameList& ZoneNameList::System()
{
    static const ZoneNameList objSystem =
        FromFolders({QStringLiteral("/usr/share/zoneinfo/"), QStringLiteral("/usr/lib/zoneinfo/")});
    return objSystem;
}

bool ZoneNameList::Knows(const QString& strName) const
{
    if (clsNames.has_value()) {
        return clsNames->contains(strName);
    }
    if (!ZoneNameForm(strName)) {
        return false;
    }
    const QByteArray bytName = strName.toLatin1();
    return QTimeZone::isTimeZoneIdAvailable(bytName) ||
           !QTimeZone::ianaIdToWindowsId(bytName).isEmpty();
}

bool fncKnownZoneName(const QString& strName)
{
    return ZoneNameList::System().Knows(strName);
}

std::optional<CalendarZone> CalendarZone::Load(const QString& strName, qint64 intFirst,
                                               qint64 intLast)
{
    if (!fncKnownZoneName(strName)) {
        return std::nullopt;
    }
    const QTimeZone objZone(strName.toLatin1());
    if (!objZone.isValid()) {
        return std::nullopt;
    }
    CalendarZone zone;
    zone.strName = strName;
    zone.strStartPrefix = QStringLiteral("DTSTART;TZID=") + strName + u':';
    zone.strEndPrefix = QStringLiteral("DTEND;TZID=") + strName + u':';
    const qint64 intLastYear =
        fncUtcPartsSince2001(std::clamp(intLast, kFirstCalendarSecond, kLastCalendarSecond))
            .intYear;
    zone.intEndYear = std::clamp(intLastYear + 1, kFirstEndYear, kLastEndYear);
    zone.intSpanEnd = JanuaryFirst(zone.intEndYear);
    zone.intSpanStart = std::min(std::max(intFirst, kFirstZonedSecond),
                                 JanuaryFirst(zone.intEndYear - kLeastYears));

    const QDateTime objFrom = Moment(zone.intSpanStart);
    const QTimeZone::OffsetData objBefore = objZone.previousTransition(objFrom);
    int intOffset = 0;
    if (objBefore.atUtc.isValid()) {
        zone.clsChanges.append(Change{
            Seconds2001(objBefore.atUtc), objZone.offsetFromUtc(objBefore.atUtc.addSecs(-1)),
            objBefore.offsetFromUtc, objBefore.daylightTimeOffset > 0, objBefore.abbreviation});
        intOffset = objBefore.offsetFromUtc;
    } else {
        // A zone without changes (such as "UTC") tells its offset, not its data.
        intOffset = objZone.offsetFromUtc(objFrom);
        zone.clsChanges.append(Change{kBeforeAnyChange, intOffset, intOffset,
                                      objZone.daylightTimeOffset(objFrom) > 0,
                                      objZone.abbreviation(objFrom)});
    }
    for (const QTimeZone::OffsetData& objChange :
         objZone.transitions(objFrom, Moment(zone.intSpanEnd + kLookAhead))) {
        zone.clsChanges.append(Change{Seconds2001(objChange.atUtc), intOffset,
                                      objChange.offsetFromUtc, objChange.daylightTimeOffset > 0,
                                      objChange.abbreviation});
        intOffset = objChange.offsetFromUtc;
    }
    // Data that gives no offset somewhere (Qt's smallest int) is no zone to write.
    const auto Unknown = [](const Change& objChange) {
        return objChange.intOffsetBefore == std::numeric_limits<int>::min() ||
               objChange.intOffsetAfter == std::numeric_limits<int>::min();
    };
    if (std::any_of(zone.clsChanges.cbegin(), zone.clsChanges.cend(), Unknown)) {
        return std::nullopt;
    }
    return zone;
}

qsizetype CalendarZone::ChangeAt(qint64 intSeconds) const
{
    const auto it = std::upper_bound(
        clsChanges.cbegin(), clsChanges.cend(), intSeconds,
        [](qint64 intMoment, const Change& objChange) { return intMoment < objChange.intAt; });
    return std::max<qsizetype>(it - clsChanges.cbegin() - 1, 0);
}

std::optional<qint64> CalendarZone::WallTime(qint64 intSeconds) const
{
    if (intSeconds < intSpanStart || intSeconds >= intSpanEnd) {
        return std::nullopt;
    }
    return intSeconds + clsChanges.at(ChangeAt(intSeconds)).intOffsetAfter;
}

bool CalendarZone::WallTimeTwice(qint64 intSeconds) const
{
    if (intSeconds < intSpanStart || intSeconds >= intSpanEnd) {
        return false;
    }
    // After a change that put the clocks back by d, the wall times of its first d seconds came
    // before it already; before such a change, those of its last d seconds come again after it.
    const qsizetype intIndex = ChangeAt(intSeconds);
    const Change& objLast = clsChanges.at(intIndex);
    if (objLast.intAt != kBeforeAnyChange && objLast.intOffsetBefore > objLast.intOffsetAfter &&
        intSeconds < objLast.intAt + (objLast.intOffsetBefore - objLast.intOffsetAfter)) {
        return true;
    }
    if (intIndex + 1 < clsChanges.size()) {
        const Change& objNext = clsChanges.at(intIndex + 1);
        if (objNext.intOffsetBefore > objNext.intOffsetAfter &&
            intSeconds >= objNext.intAt - (objNext.intOffsetBefore - objNext.intOffsetAfter)) {
            return true;
        }
    }
    return false;
}

namespace {

// Changes of one zone that come back every year: same kind, offsets and name, same month,
// weekday and wall time, in years one after the other. The day of the month is that weekday's
// first on or after some day D (from intLowDay to intHighDay: "the second Sunday" is D = 8) or
// its last in the month (blnLastWeekday), for every change of the rule.
struct YearlyRule
{
    qsizetype intFirst = 0;  // index of the first change, and of the last
    qsizetype intLast = 0;
    qint64 intLastYear = 0;
    int intMonth = 0;
    int intWeekday = 0;
    qint64 intTimeOfDay = 0;
    int intLowDay = 0;
    int intHighDay = 0;
    bool blnLastWeekday = false;
};

}  // namespace

QString CalendarZone::VTimezone() const
{
    // Group the changes into yearly rules, in the order of their first change.
    QList<YearlyRule> clsRules;
    QList<qsizetype> clsOpen;  // rules that a change of the next year may still extend
    for (qsizetype i = 0; i < clsChanges.size(); ++i) {
        const Change& objChange = clsChanges.at(i);
        if (objChange.intAt == kBeforeAnyChange) {
            clsRules.append(YearlyRule{i, i});
            continue;
        }
        const qint64 intWall = objChange.intAt + objChange.intOffsetBefore;
        const UtcParts parts = fncUtcPartsSince2001(intWall);
        const qint64 intDay = fncCalendarDay(intWall);
        const int intWeekday = static_cast<int>((intDay % 7 + 7) % 7);
        const qint64 intTimeOfDay = intWall - intDay * kSecondsPerDay;
        const bool blnLastWeekday = parts.intDay > DaysInMonth(parts.intYear, parts.intMonth) - 7;

        const auto itOpen = std::find_if(clsOpen.begin(), clsOpen.end(), [&](qsizetype intRule) {
            const YearlyRule& rule = clsRules.at(intRule);
            const Change& objFirst = clsChanges.at(rule.intFirst);
            return objFirst.blnDaylight == objChange.blnDaylight &&
                   objFirst.intOffsetBefore == objChange.intOffsetBefore &&
                   objFirst.intOffsetAfter == objChange.intOffsetAfter &&
                   objFirst.strAbbreviation == objChange.strAbbreviation &&
                   rule.intMonth == parts.intMonth && rule.intWeekday == intWeekday &&
                   rule.intTimeOfDay == intTimeOfDay;
        });
        if (itOpen != clsOpen.end()) {
            YearlyRule& rule = clsRules[*itOpen];
            const int intLow = std::max(rule.intLowDay, parts.intDay - 6);
            const int intHigh = std::min(rule.intHighDay, parts.intDay);
            const bool blnLast = rule.blnLastWeekday && blnLastWeekday;
            if (rule.intLastYear + 1 == parts.intYear && (intLow <= intHigh || blnLast)) {
                rule.intLast = i;
                rule.intLastYear = parts.intYear;
                rule.intLowDay = intLow;
                rule.intHighDay = intHigh;
                rule.blnLastWeekday = blnLast;
                continue;
            }
            clsOpen.erase(itOpen);
        }
        clsOpen.append(clsRules.size());
        clsRules.append(YearlyRule{i, i, parts.intYear, parts.intMonth, intWeekday, intTimeOfDay,
                                   std::max(1, parts.intDay - 6), parts.intDay, blnLastWeekday});
    }

    QString strOut;
    const auto Line = [&strOut](QStringView strName, const QString& strValue) {
        fncAppendFoldedLine(strOut, strName, strValue);
    };
    Line(u"BEGIN:VTIMEZONE", QString());
    Line(u"TZID:", fncICalendarEscape(strName));
    for (const YearlyRule& rule : clsRules) {
        const Change& objFirst = clsChanges.at(rule.intFirst);
        const QString strKind =
            objFirst.blnDaylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
        Line(u"BEGIN:", strKind);
        Line(u"TZOFFSETFROM:", OffsetText(objFirst.intOffsetBefore));
        Line(u"TZOFFSETTO:", OffsetText(objFirst.intOffsetAfter));
        if (!objFirst.strAbbreviation.isEmpty()) {
            Line(u"TZNAME:", fncICalendarEscape(objFirst.strAbbreviation));
        }
        // The offset before the first recorded change holds from any time on.
        Line(u"DTSTART:", objFirst.intAt == kBeforeAnyChange
                              ? QStringLiteral("16010101T000000")
                              : fncICalendarDateTime(objFirst.intAt + objFirst.intOffsetBefore));
        if (rule.intLast != rule.intFirst) {
            QString strRule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYDAY=").arg(rule.intMonth);
            const QLatin1String strWeekday(kWeekdays[rule.intWeekday]);
            const int intNth = rule.intLowDay <= rule.intHighDay
                                   ? (rule.intHighDay - 1) / 7 * 7 + 1  // 1, 8, 15, 22, 29
                                   : 0;
            if (rule.blnLastWeekday) {
                strRule += QLatin1String("-1") + strWeekday;
            } else if (intNth >= rule.intLowDay && intNth <= 22) {
                strRule += QString::number((intNth - 1) / 7 + 1) + strWeekday;
            } else {
                strRule += strWeekday + QLatin1String(";BYMONTHDAY=");
                for (int intDay = rule.intLowDay; intDay < rule.intLowDay + 7; ++intDay) {
                    strRule += QString::number(intDay) +
                               (intDay + 1 < rule.intLowDay + 7 ? QStringLiteral(",") : QString());
                }
            }
            // A rule that still holds when the span ends goes on as the zone's rule does.
            if (rule.intLastYear < intEndYear - 1) {
                strRule += QLatin1String(";UNTIL=") +
                           fncICalendarDateTime(clsChanges.at(rule.intLast).intAt) + u'Z';
            }
            Line(u"RRULE:", strRule);
        }
        Line(u"END:", strKind);
    }
    Line(u"END:VTIMEZONE", QString());
    return strOut;
}

void CalendarZones::Add(CalendarZone objZone, bool blnNamed)
{
    objZone.blnNamed = blnNamed;
    const QString strName = objZone.Name();
    if (!clsZones.contains(strName)) {
        clsZones.emplace(strName, std::move(objZone));
    }
}

const CalendarZone* CalendarZones::Find(const QString& strName) const
{
    const auto it = clsZones.constFind(strName);
    return it != clsZones.cend() ? &*it : nullptr;
}

QString CalendarZones::VTimezones() const
{
    QStringList clsNames = clsZones.keys();
    clsNames.sort();
    QString strOut;
    for (const QString& strName : clsNames) {
        const CalendarZone& objZone = *clsZones.constFind(strName);
        if (objZone.Named()) {
            strOut += objZone.VTimezone();
        }
    }
    return strOut;
}

}  // namespace Export
