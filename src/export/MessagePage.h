#pragma once

#include <QByteArray>
#include <QString>

// The texts of the message tables that the SMS, MMS and iMessage exports write: an HTML page of
// four columns ("Date Time", "From", "To", "Message") with one row per message, and for SMS also a
// CSV file of the same four fields. Each piece comes as the UTF-8 bytes to write (with
// TextWriter::WriteBytes); every line ends with CR LF. The byte-order mark that starts every file
// is written apart from these pieces (TextWriter::ByteOrderMark()).
//
// Texts taken from the backup (the other party, the message text) are made safe for their place:
// in a page "&", "<" and ">" become character references, so a message shows as the text it is and
// never acts as markup; in a CSV field a double quote is doubled. Line breaks inside them stay.

namespace Export {

// Which way a message went. A received message has the other party in the From column and "Me" in
// the To column, a sent message the other way round.
enum class MessageDirection { Received, Sent };

// The first line of a message page, CR LF included: the head with the page's script policy
// (kPagePolicyElement) and the title, the table with the given attributes
// (inserted as they stand, for example "border=0") and its head row of four left-aligned cells.
QByteArray fncMessagePageHeader(const QString& strTitle, const QString& strTableAttributes);

// The beginning of one table row, up to and including the message text, with the message cell
// left open so that an export can add the message's parts or attachments to it. The From and To
// cells each end with two "&nbsp;", also when the other party is empty.
QByteArray fncMessageRowStart(MessageDirection enuDirection, const QString& strDateTime,
                              const QString& strParty, const QString& strText);

// "</td></tr>" and CR LF: closes the message cell and the row.
QByteArray fncMessageRowEnd();

// "</table></body></html>" and CR LF.
QByteArray fncMessagePageEnd();

// The SMS page: its header line ("SMS Received" or "SMS Sent", a table without border) and one
// whole row (row start and row end together).
QByteArray fncSmsPageHeader(MessageDirection enuDirection);
QByteArray fncSmsPageRow(MessageDirection enuDirection, const QString& strDateTime,
                         const QString& strParty, const QString& strText);

// The SMS CSV file: the header line "Date Time","From","To","Message" (the same for both
// directions) and one row line of the direction. Every field is enclosed in double quotes, the
// fields are joined by "," and the line ends with CR LF, as RFC 4180 describes; a line break inside
// a field stays inside its quotes.
QByteArray fncSmsCsvHeader();
QByteArray fncSmsCsvRow(MessageDirection enuDirection, const QString& strDateTime,
                        const QString& strParty, const QString& strText);

}  // namespace Export
