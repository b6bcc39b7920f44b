/*
 * Builds the HTML and CSV pieces of the message tables as UTF-8 bytes and keeps no state between
 * calls. A page is its header, then rows, then the page end; a row is either finished in one call
 * or started with its message cell open, to be closed by the row end after more content. Both
 * forms of page row go through one routine, which keeps their cells alike. Party and message text
 * pass through an escaping step that is skipped when they hold nothing to escape; in a page,
 * dates, titles and table attributes are written as given.
 */
#include "export/MessagePage.h"

#include <QStringEncoder>

#include "backup/TextEscaping.h"
#include "export/PagePolicy.h"

namespace Export {

namespace {

// Rows are built straight as UTF-8, once per message, without a UTF-16 copy of the whole row.

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kRowOpen = QByteArrayLiteral("<tr><td align=left valign=top>");
const QByteArray kCellBreak = QByteArrayLiteral("</td><td align=left valign=top>");
const QByteArray kMeCell = QByteArrayLiteral("Me&nbsp;&nbsp;");
const QByteArray kSpaces = QByteArrayLiteral("&nbsp;&nbsp;");
const QByteArray kRowClose = QByteArrayLiteral("</td></tr>\r\n");
const QByteArray kCsvMe = QByteArrayLiteral("\"Me\"");

// Appends the text as UTF-8.
void AppendUtf8(QByteArray& bytOut, QStringView strText)
{
    // Grows the array by the encoder's upper bound, encodes into the new tail and cuts off the
    // unused rest, so the bytes already in bytOut stay. An "é" leaves two bytes, whatever room was
    // made for it.
    QStringEncoder objEncoder(QStringEncoder::Utf8);
    const qsizetype intStart = bytOut.size();
    bytOut.resize(intStart + objEncoder.requiredSpace(strText.size()));
    char* pEnd = objEncoder.appendToBuffer(bytOut.data() + intStart, strText);
    bytOut.truncate(pEnd - bytOut.constData());
}

bool NeedsHtmlEscape(QStringView strText)
{
    for (const QChar ch : strText) {
        const char16_t c = ch.unicode();
        // The three characters are 0x26, 0x3C and 0x3E, so the first comparison alone dismisses a
        // letter.
        if (c <= u'>' && (c == u'&' || c == u'<' || c == u'>')) {
            return true;
        }
    }
    return false;
}

// Text of the backup as the content of a page's cell. Most texts need no reference, and are then
// taken as they are.
void AppendHtml(QByteArray& bytOut, const QString& strText)
{
    AppendUtf8(bytOut, NeedsHtmlEscape(strText) ? fncHtmlEscape(strText) : strText);
}

// A CSV field: the text with its quotes doubled, enclosed in double quotes.
void AppendCsvField(QByteArray& bytOut, const QString& strText)
{
    // The enclosing quotes are added after the doubling and so are not doubled themselves: say
    // "hi" becomes "say ""hi""".
    bytOut += '"';
    AppendUtf8(bytOut, strText.contains(u'"') ? fncCsvEscape(strText) : strText);
    bytOut += '"';
}

// The row start of a message page, appended.
void AppendRowStart(QByteArray& bytOut, MessageDirection enuDirection, const QString& strDateTime,
                    const QString& strParty, const QString& strText)
{
    bytOut += kRowOpen;
    // The date-time text goes in unescaped and so must hold no markup characters.
    AppendUtf8(bytOut, strDateTime);
    bytOut += kCellBreak;
    if (enuDirection == MessageDirection::Received) {
        AppendHtml(bytOut, strParty);
        bytOut += kSpaces;
        bytOut += kCellBreak;
        bytOut += kMeCell;
    } else {
        bytOut += kMeCell;
        bytOut += kCellBreak;
        AppendHtml(bytOut, strParty);
        bytOut += kSpaces;
    }
    bytOut += kCellBreak;
    AppendHtml(bytOut, strText);
}

// Room for a row's fixed pieces and its texts (UTF-8 takes at most three bytes per UTF-16 unit).
qsizetype RowSpace(const QString& strDateTime, const QString& strParty, const QString& strText)
{
    // The fixed pieces of a whole page row take 161 bytes, which leaves 31 of the 192 for
    // character references. A text with more of them still fits, since the array grows; the
    // estimate saves reallocations and sets no limit. Texts of 19, 12 and 40 units reserve 192 + 3
    // * 71 = 405 bytes.
    return 192 + 3 * (strDateTime.size() + strParty.size() + strText.size());
}

}  // namespace

QByteArray fncMessagePageHeader(const QString& strTitle, const QString& strTableAttributes)
{
    QByteArray bytHeader = QByteArrayLiteral("<html><head>");
    bytHeader += kPagePolicyElement;
    bytHeader += QByteArrayLiteral("<title>");
    // The title is not escaped either, so a caller must pass text that can stand in the markup as
    // it is.
    AppendUtf8(bytHeader, strTitle);
    bytHeader += QByteArrayLiteral("</title></head><body><table ");
    AppendUtf8(bytHeader, strTableAttributes);
    bytHeader += QByteArrayLiteral(
        "><tr><th align=left>Date Time</th><th align=left>From</th>"
        "<th align=left>To</th><th align=left>Message</th></tr>");
    bytHeader += kLineEnd;
    return bytHeader;
}

QByteArray fncMessageRowStart(MessageDirection enuDirection, const QString& strDateTime,
                              const QString& strParty, const QString& strText)
{
    QByteArray bytRow;
    bytRow.reserve(RowSpace(strDateTime, strParty, strText));
    AppendRowStart(bytRow, enuDirection, strDateTime, strParty, strText);
    return bytRow;
}

QByteArray fncMessageRowEnd()
{
    return kRowClose;
}

QByteArray fncMessagePageEnd()
{
    return QByteArrayLiteral("</table></body></html>") + kLineEnd;
}

QByteArray fncSmsPageHeader(MessageDirection enuDirection)
{
    return fncMessagePageHeader(enuDirection == MessageDirection::Received
                                    ? QStringLiteral("SMS Received")
                                    : QStringLiteral("SMS Sent"),
                                QStringLiteral("border=0"));
}

QByteArray fncSmsPageRow(MessageDirection enuDirection, const QString& strDateTime,
                         const QString& strParty, const QString& strText)
{
    QByteArray bytRow;
    bytRow.reserve(RowSpace(strDateTime, strParty, strText));
    AppendRowStart(bytRow, enuDirection, strDateTime, strParty, strText);
    // The row is closed in the same buffer, for which RowSpace has already counted the closing
    // bytes.
    bytRow += kRowClose;
    return bytRow;
}

QByteArray fncSmsCsvHeader()
{
    return QByteArrayLiteral("\"Date Time\",\"From\",\"To\",\"Message\"") + kLineEnd;
}

QByteArray fncSmsCsvRow(MessageDirection enuDirection, const QString& strDateTime,
                        const QString& strParty, const QString& strText)
{
    QByteArray bytRow;
    bytRow.reserve(RowSpace(strDateTime, strParty, strText));
    AppendCsvField(bytRow, strDateTime);
    bytRow += ',';
    // The direction swaps the two middle fields: a received "Hi" from Ann gives date, "Ann", "Me",
    // "Hi", a sent one gives date, "Me", "Ann", "Hi".
    if (enuDirection == MessageDirection::Received) {
        AppendCsvField(bytRow, strParty);
        bytRow += ',';
        bytRow += kCsvMe;
    } else {
        bytRow += kCsvMe;
        bytRow += ',';
        AppendCsvField(bytRow, strParty);
    }
    bytRow += ',';
    AppendCsvField(bytRow, strText);
    bytRow += kLineEnd;
    return bytRow;
}

}  // namespace Export
