#include "export/calendar/CalendarFiles.h"

#include <algorithm>

#include "backup/TextEscaping.h"
#include "export/calendar/CalendarTimes.h"
#include "export/calendar/CalendarZones.h"

namespace Export {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The event's times as its lines show them.
struct EventTimes
{
    QString strStart;  // the whole DTSTART line, and the DTEND line
    QString strEnd;
    QString strUntil;  // the rule's UNTIL value, when it has one
};

// The times of the event in the form its kind asks for (fncICalendarEvent).

EventTimes TimesOf(const CalendarEvent& objEvent, const CalendarZones& objZones)
{
    const bool blnNamesZone = fncCalendarNamesZone(objEvent.strStartZone);
    const CalendarZone* objZone = blnNamesZone ? objZones.Find(objEvent.strStartZone) : nullptr;
    // The wall clock of a moment: in the event's zone where that is known, else the UTC parts.
    const auto Wall = [objZone](qint64 intSeconds) {
        if (objZone != nullptr) {
            if (const std::optional<qint64> intWall = objZone->WallTime(intSeconds)) {
                return *intWall;
            }
        }
        return intSeconds;
    };
    const std::optional<qint64>& intUntil = objEvent.objRule.intUntil;

    EventTimes times;
    if (objEvent.blnAllDay) {
        const qint64 intStartDay = std::clamp(fncCalendarDay(Wall(objEvent.intStart)),
                                              kFirstCalendarDay, kLastCalendarDay - 1);
        const qint64 intEndDay = objEvent.intEnd > objEvent.intStart
                                     ? fncCalendarDay(Wall(objEvent.intEnd - 1)) + 1
                                     : intStartDay + 1;
        times.strStart = QLatin1String("DTSTART;VALUE=DATE:") + fncICalendarDate(intStartDay);
        times.strEnd = QLatin1String("DTEND;VALUE=DATE:") +
                       fncICalendarDate(std::clamp(intEndDay, intStartDay + 1, kLastCalendarDay));
        if (intUntil.has_value()) {
            times.strUntil = fncICalendarDate(fncCalendarDay(Wall(*intUntil)));
        }
        return times;
    }
    if (!blnNamesZone) {
        times.strStart = QLatin1String("DTSTART:") + fncICalendarDateTime(objEvent.intStart);
        times.strEnd = QLatin1String("DTEND:") + fncICalendarDateTime(objEvent.intEnd);
        if (intUntil.has_value()) {
            times.strUntil = fncICalendarDateTime(*intUntil);
        }
        return times;
    }
    const std::optional<qint64> intStartWall =
        objZone != nullptr ? objZone->WallTime(objEvent.intStart) : std::nullopt;
    const std::optional<qint64> intEndWall =
        objZone != nullptr ? objZone->WallTime(objEvent.intEnd) : std::nullopt;
    if (intStartWall.has_value() && intEndWall.has_value() &&
        objZones.Named(objEvent.strStartZone) && !objZone->WallTimeTwice(objEvent.intStart) &&
        !objZone->WallTimeTwice(objEvent.intEnd)) {
        const QString strTzid = QLatin1String(";TZID=") + objZone->Name() + u':';
        times.strStart = QLatin1String("DTSTART") + strTzid + fncICalendarDateTime(*intStartWall);
        times.strEnd = QLatin1String("DTEND") + strTzid + fncICalendarDateTime(*intEndWall);
    } else {
        times.strStart = QLatin1String("DTSTART:") + fncICalendarDateTime(objEvent.intStart) + u'Z';
        times.strEnd = QLatin1String("DTEND:") + fncICalendarDateTime(objEvent.intEnd) + u'Z';
    }
    if (intUntil.has_value()) {
        times.strUntil = fncICalendarDateTime(*intUntil) + u'Z';
    }
    return times;
}

// The value of the RRULE line, or empty when the event has no rule to write.
QString RuleText(const CalendarEvent& objEvent, const EventTimes& times)
{
    const RecurrenceRule& objRule = objEvent.objRule;
    const QString strFrequency = fncICalendarFrequency(objRule);
    if (objEvent.intHasRecurrences <= 0 || strFrequency.isEmpty()) {
        return QString();
    }
    QString strRule = QLatin1String("FREQ=") + strFrequency;
    if (objRule.intInterval > 1) {
        strRule += QLatin1String(";INTERVAL=") + QString::number(objRule.intInterval);
    }
    if (objRule.intCount > 0) {
        strRule += QLatin1String(";COUNT=") + QString::number(objRule.intCount);
    } else if (!times.strUntil.isEmpty()) {
        strRule += QLatin1String(";UNTIL=") + times.strUntil;
    }
    return strRule;
}

// Every line break of the text (CR LF, CR or LF) as the two characters backslash and "n".
QString DescriptionOnOneLine(const QString& strText)
{
    if (!strText.contains(u'\r') && !strText.contains(u'\n')) {
        return strText;
    }
    QString strOut = strText;
    strOut.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    strOut.replace(u'\r', QStringLiteral("\\n"));
    strOut.replace(u'\n', QStringLiteral("\\n"));
    return strOut;
}

// One CSV field, a comma before it unless it is the first.
void AppendCsvField(QString& strOut, const QString& strText, bool blnFirst = false)
{
    if (!blnFirst) {
        strOut += u',';
    }
    strOut += u'"';
    strOut += strText.contains(u'"') ? fncCsvEscape(strText) : strText;
    strOut += u'"';
}

}  // namespace

QString fncICalendarHead()
{
    return QStringLiteral(
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Vornelle//Calvenor//EN\r\n"
        "CALSCALE:GREGORIAN\r\n"
        "METHOD:PUBLISH\r\n");
}

QString fncICalendarEvent(const CalendarEvent& objEvent, const CalendarZones& objZones,
                          qint64 intExportMoment)
{
    const EventTimes times = TimesOf(objEvent, objZones);
    QString strOut;
    strOut.reserve(256 + objEvent.strSummary.size() + objEvent.strUid.size() +
                   objEvent.strDescription.size() + objEvent.strLocation.size());
    const auto TextLine = [&strOut](QStringView strName, const QString& strValue) {
        fncAppendFoldedLine(strOut, strName, fncICalendarEscape(strValue));
    };
    strOut += QLatin1String("BEGIN:VEVENT\r\n");
    TextLine(u"SUMMARY:", objEvent.strSummary);
    TextLine(u"UID:", objEvent.strUid);
    fncAppendFoldedLine(
        strOut, u"DTSTAMP:",
        QString(fncICalendarDateTime(objEvent.intLastModified.value_or(intExportMoment)) + u'Z'));
    TextLine(u"DESCRIPTION:", objEvent.strDescription);
    if (const QString strRule = RuleText(objEvent, times); !strRule.isEmpty()) {
        fncAppendFoldedLine(strOut, u"RRULE:", strRule);
    }
    fncAppendFoldedLine(strOut, times.strStart);
    fncAppendFoldedLine(strOut, times.strEnd);
    TextLine(u"LOCATION:", objEvent.strLocation);
    strOut += QLatin1String("END:VEVENT\r\n");
    return strOut;
}

QString fncICalendarTail()
{
    return QStringLiteral("END:VCALENDAR\r\n");
}

QString fncCalendarCsvHeader()
{
    return QStringLiteral(
        "\"Summary\",\"Description\",\"Start Date\",\"End Date\",\"Time Zone\",\"Location\","
        "\"All Day\",\"Frequency\"\r\n");
}

QString fncCalendarCsvLine(const CalendarEvent& objEvent, const CalendarCsvTimes& objTimes)
{
    const bool blnZoned = fncCalendarNamesZone(objEvent.strStartZone);
    QString strOut;
    strOut.reserve(96 + objEvent.strSummary.size() + objEvent.strDescription.size() +
                   objEvent.strStartZone.size() + objEvent.strLocation.size());
    AppendCsvField(strOut, objEvent.strSummary, true);
    AppendCsvField(strOut, DescriptionOnOneLine(objEvent.strDescription));
    AppendCsvField(strOut, objTimes.StartText(objEvent.intStart, blnZoned));
    AppendCsvField(strOut, objTimes.EndText(objEvent.intEnd, blnZoned));
    AppendCsvField(strOut, blnZoned ? objEvent.strStartZone : QString());
    AppendCsvField(strOut, objEvent.strLocation);
    AppendCsvField(strOut, objEvent.blnAllDay ? QStringLiteral("true") : QStringLiteral("false"));
    AppendCsvField(strOut, objEvent.intHasRecurrences == 0 ? QStringLiteral("One Time")
                                                           : fncCsvFrequency(objEvent.objRule));
    strOut += kLineEnd;
    return strOut;
}

}  // namespace Export
