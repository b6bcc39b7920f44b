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
    enum class Form {
        Zoned,     // wall times of objZone, with its TZID
        Utc,       // moments in UTC
        Floating,  // wall times without a zone
        Date       // days of an all-day event
    };

    Form enuForm = Form::Floating;
    const CalendarZone* objZone = nullptr;
    // Seconds (wall times or moments) or, for dates, days from 2001-01-01.
    qint64 intStart = 0;
    qint64 intEnd = 0;
    std::optional<qint64> intUntil;  // the rule's end, in the same form

    ICalendarTime Time(qint64 intValue) const
    {
        return enuForm == Form::Date ? ICalendarTime::Date(intValue)
                                     : ICalendarTime::DateTime(intValue, enuForm == Form::Utc);
    }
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
    times.intStart = objEvent.intStart;
    times.intEnd = objEvent.intEnd;
    times.intUntil = intUntil;
    if (objEvent.blnAllDay) {
        times.enuForm = EventTimes::Form::Date;
        times.intStart = std::clamp(fncCalendarDay(Wall(objEvent.intStart)), kFirstCalendarDay,
                                    kLastCalendarDay - 1);
        const qint64 intEndDay = objEvent.intEnd > objEvent.intStart
                                     ? fncCalendarDay(Wall(objEvent.intEnd - 1)) + 1
                                     : times.intStart + 1;
        times.intEnd = std::clamp(intEndDay, times.intStart + 1, kLastCalendarDay);
        if (intUntil.has_value()) {
            times.intUntil = fncCalendarDay(Wall(*intUntil));
        }
        return times;
    }
    if (!blnNamesZone) {
        times.enuForm = EventTimes::Form::Floating;
        return times;
    }
    times.enuForm = EventTimes::Form::Utc;
    if (objZone == nullptr || !objZone->Named() || objZone->WallTimeTwice(objEvent.intStart) ||
        objZone->WallTimeTwice(objEvent.intEnd)) {
        return times;
    }
    const std::optional<qint64> intStartWall = objZone->WallTime(objEvent.intStart);
    const std::optional<qint64> intEndWall = objZone->WallTime(objEvent.intEnd);
    if (intStartWall.has_value() && intEndWall.has_value()) {
        times.enuForm = EventTimes::Form::Zoned;
        times.objZone = objZone;
        times.intStart = *intStartWall;
        times.intEnd = *intEndWall;
    }
    return times;
}

// The value of the RRULE line, or empty when the event has no rule to write. The end of a rule of
// zoned times is a moment in UTC.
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
    } else if (times.intUntil.has_value()) {
        strRule += QLatin1String(";UNTIL=");
        strRule += times.enuForm == EventTimes::Form::Zoned
                       ? ICalendarTime::DateTime(*times.intUntil, true).View()
                       : times.Time(*times.intUntil).View();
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
        ICalendarTime::DateTime(objEvent.intLastModified.value_or(intExportMoment), true).View());
    TextLine(u"DESCRIPTION:", objEvent.strDescription);
    if (const QString strRule = RuleText(objEvent, times); !strRule.isEmpty()) {
        fncAppendFoldedLine(strOut, u"RRULE:", strRule);
    }
    // An end must come after its start: an end at the start or before it (stored so, or missing
    // and so taken as the start) has no iCalendar form, and importers refuse such an event,
    // stretch it to an hour or drop all its repetitions. A timed event is then written without
    // an end, which makes it end at its start. The times compared are those the lines show.
    const auto Shown = [](qint64 intSeconds) {
        return std::clamp(intSeconds, kFirstCalendarSecond, kLastCalendarSecond);
    };
    const bool blnEnd =
        times.enuForm == EventTimes::Form::Date || Shown(times.intEnd) > Shown(times.intStart);
    switch (times.enuForm) {
        case EventTimes::Form::Zoned:
            fncAppendFoldedLine(strOut, times.objZone->StartPrefix(),
                                times.Time(times.intStart).View());
            if (blnEnd) {
                fncAppendFoldedLine(strOut, times.objZone->EndPrefix(),
                                    times.Time(times.intEnd).View());
            }
            break;
        case EventTimes::Form::Date:
            fncAppendFoldedLine(strOut, u"DTSTART;VALUE=DATE:", times.Time(times.intStart).View());
            fncAppendFoldedLine(strOut, u"DTEND;VALUE=DATE:", times.Time(times.intEnd).View());
            break;
        case EventTimes::Form::Utc:
        case EventTimes::Form::Floating:
            fncAppendFoldedLine(strOut, u"DTSTART:", times.Time(times.intStart).View());
            if (blnEnd) {
                fncAppendFoldedLine(strOut, u"DTEND:", times.Time(times.intEnd).View());
            }
            break;
    }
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
