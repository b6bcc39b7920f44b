#include "export/sms/MessagePage.h"

#include "backup/TextEscaping.h"

namespace Export {

namespace {

const QLatin1String kLineEnd("\r\n");
const QLatin1String kCellBreak("</td><td align=left valign=top>");
const QLatin1String kMe("Me");
const QLatin1String kSpaces("&nbsp;&nbsp;");

// A CSV field: the text with its quotes doubled, enclosed in double quotes.
QString CsvField(const QString& strText)
{
    if (!strText.contains(u'"')) {
        return u'"' + strText + u'"';
    }
    return u'"' + fncCsvEscape(strText) + u'"';
}

// Text of the backup as the content of a page's cell. Most texts need no reference, and are then
// taken as they are.
QString HtmlText(const QString& strText)
{
    for (const QChar ch : strText) {
        if (ch == u'&' || ch == u'<' || ch == u'>') {
            return fncHtmlEscape(strText);
        }
    }
    return strText;
}

}  // namespace

QString fncMessagePageHeader(const QString& strTitle, const QString& strTableAttributes)
{
    return QLatin1String("<html><head><title>") + strTitle +
           QLatin1String("</title></head><body><table ") + strTableAttributes +
           QLatin1String(
               "><tr><th align=left>Date Time</th><th align=left>From</th>"
               "<th align=left>To</th><th align=left>Message</th></tr>") +
           kLineEnd;
}

QString fncMessageRowStart(MessageDirection enuDirection, const QString& strDateTime,
                           const QString& strParty, const QString& strText)
{
    const QString strOther = HtmlText(strParty);
    const QString strMe = kMe;
    const bool blnReceived = enuDirection == MessageDirection::Received;
    return QLatin1String("<tr><td align=left valign=top>") + strDateTime + kCellBreak +
           (blnReceived ? strOther : strMe) + kSpaces + kCellBreak +
           (blnReceived ? strMe : strOther) + kSpaces + kCellBreak + HtmlText(strText);
}

QString fncMessageRowEnd()
{
    return QLatin1String("</td></tr>") + kLineEnd;
}

QString fncMessagePageEnd()
{
    return QLatin1String("</table></body></html>") + kLineEnd;
}

QString fncSmsPageHeader(MessageDirection enuDirection)
{
    return fncMessagePageHeader(enuDirection == MessageDirection::Received
                                    ? QStringLiteral("SMS Received")
                                    : QStringLiteral("SMS Sent"),
                                QStringLiteral("border=0"));
}

QString fncSmsPageRow(MessageDirection enuDirection, const QString& strDateTime,
                      const QString& strParty, const QString& strText)
{
    QString strRow = fncMessageRowStart(enuDirection, strDateTime, strParty, strText);
    strRow += QLatin1String("</td></tr>") + kLineEnd;
    return strRow;
}

QString fncSmsCsvHeader()
{
    return QLatin1String("\"Date Time\",\"From\",\"To\",\"Message\"") + kLineEnd;
}

QString fncSmsCsvRow(MessageDirection enuDirection, const QString& strDateTime,
                     const QString& strParty, const QString& strText)
{
    const QString strOther = CsvField(strParty);
    const QString strMe = CsvField(kMe);
    const bool blnReceived = enuDirection == MessageDirection::Received;
    return CsvField(strDateTime) + u',' + (blnReceived ? strOther : strMe) + u',' +
           (blnReceived ? strMe : strOther) + u',' + CsvField(strText) + kLineEnd;
}

}  // namespace Export
