#include "export/calendar/CalendarFiles.h"

#include "backup/TextEscaping.h"
#include "export/calendar/CalendarTimes.h"

namespace Export {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// One iCalendar line of a TEXT value: the name and colon, the escaped value, CR LF.
void AppendTextLine(QString& strOut, QLatin1String strName, const QString& strValue)
{
    strOut += strName;
    strOut += fncICalendarEscape(strValue);
    strOut += kLineEnd;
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

QString fncICalendarEvent(const CalendarEvent& objEvent)
{
    const bool blnZoned = fncCalendarNamesZone(objEvent.strStartZone);
    QString strOut;
    strOut.reserve(160 + objEvent.strSummary.size() + objEvent.strUid.size() +
                   objEvent.strDescription.size() + objEvent.strLocation.size());
    strOut += QLatin1String("BEGIN:VEVENT\r\n");
    AppendTextLine(strOut, QLatin1String("SUMMARY:"), objEvent.strSummary);
    AppendTextLine(strOut, QLatin1String("UID:"), objEvent.strUid);
    AppendTextLine(strOut, QLatin1String("DESCRIPTION:"), objEvent.strDescription);
    if (objEvent.intHasRecurrences > 0) {
        strOut += QLatin1String("RRULE:FREQ=");
        strOut += fncICalendarFrequency(objEvent.enuRepetition);
        strOut += kLineEnd;
    }
    strOut += QLatin1String("DTSTART:");
    strOut += fncICalendarDateTime(objEvent.intStart, blnZoned);
    strOut += kLineEnd;
    strOut += QLatin1String("DTEND:");
    strOut += fncICalendarDateTime(objEvent.intEnd, blnZoned);
    strOut += kLineEnd;
    AppendTextLine(strOut, QLatin1String("LOCATION:"), objEvent.strLocation);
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
    AppendCsvField(strOut, objEvent.intHasRecurrences == 0
                               ? QStringLiteral("One Time")
                               : fncCsvFrequency(objEvent.enuRepetition));
    strOut += kLineEnd;
    return strOut;
}

}  // namespace Export
