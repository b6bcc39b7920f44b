#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "export/ExportHost.h"
#include "export/SingleFileExport.h"

class FileItem;
class OutputFolder;
class RecordCursor;
class SqlDatabase;
class TextWriter;

// The procedure that every message export (SMS, MMS, iMessage; received or sent) runs: the checks,
// the destination folder, the overwrite question, the messages database and its query, one output
// file written row by row with the progress bar, and the completion banner. Each export describes
// what is its own in a MessageExportPlan and writes its rows through a MessageRowWriter.
//
// Everything runs on the calling (main) thread and ends before the call returns. Questions go
// through the dialog seam (Dialogs()); the window is reached through the ExportHost.

namespace Export {

// True from OS major version 6 on, where the messages database has the new schema (messages joined
// with their handles, dates counted from 2001); below 6 it has the old one (dates from 1970).
bool fncIsNewMessagesSchema(qint32 intOSMajor);

// The date-time text of a message, "YYYY-MM-DD HH:MM:SS": the local wall-clock time (TZ) of the
// moment the database stores. intDate counts seconds from 1970-01-01 00:00:00 UTC in the old
// schema and from 2001-01-01 00:00:00 UTC in the new one, in 64 bits. The zone's offset at that
// moment applies (daylight-saving time included), whatever the offset is today.
QString fncMessageDateTimeText(qint64 intDate, qint32 intOSMajor);

// The three texts of one message row that every message export shows: the date-time text, the
// other party (the sender of a received message, the recipient of a sent one: the "address"
// column in the old schema, the handle's "id" in the new one) and the message's "text", the two
// last as stored (NULL reads as empty text).
struct MessageRow
{
    QString strDateTime;
    QString strParty;
    QString strText;
};

// What a row writer is given for the message row on which the message cursor stands. Everything
// is borrowed for the duration of the call only.
struct MessageRowContext
{
    const MessageRow& objRow;
    // The message cursor on its row: a writer reads more columns from it (for example "ROWID")
    // but never moves it.
    const RecordCursor& objCursor;
    // The connected messages database, on which a writer may run queries of its own.
    SqlDatabase& objDatabase;
    // The open output, just after the previous row.
    TextWriter& objWriter;
    // The export's data folder beside the output, open, or nullptr when the export has none.
    const OutputFolder* objDataFolder;
    // The data folder's name as the page links to it (empty when there is none).
    const QString& strDataFolderName;
    ExportHost& objHost;
    // Where the writer reports the lookups of the message that failed.
    LookupFailures& objLookupFailures;
};

// Writes one message row to ctx.objWriter. Write errors need no handling here: the writer keeps
// the first one and the procedure reports it.
using MessageRowWriter = std::function<void(const MessageRowContext& ctx)>;

// Called once, after the query gave its first row and before anything is written, with what the
// rows are written with (the message cursor on its first row, the connected messages database,
// the data folder, the host and the record of failed lookups): prepares what every row needs
// (columns looked up, lookups compiled once, indexes) and gives the row writer. The borrowed
// values stay valid until the last row is written.
using MessageRowsBegin = std::function<MessageRowWriter(const ExportRows& rows)>;

// What one message export has of its own.
struct MessageExportPlan
{
    // The count label read before anything is asked; a count not above 0 ends the export with
    // strNoneFoundText in an information box.
    CountKind enuCount = CountKind::SMSReceived;
    QString strNoneFoundText;

    // The output is named strNamePrefix + the device name + "." + strExtension (for example
    // "SMS_Received_" and "csv"), made one file name directly inside the chosen folder.
    QString strNamePrefix;
    QString strExtension;

    // A folder of this name beside the output, made when missing once the query gave rows (as the
    // single-file frame says); empty for none.
    QString strDataFolderName;

    // The OS major version that chose strQuery; it also picks the party column and the epoch.
    qint32 intOSMajor = 0;

    // The one SELECT run on the messages database. It must give the columns "date", "text" and
    // the party column.
    QString strQuery;

    // The column of the other party; empty for the schema's own: "address" in the old schema,
    // "id" (the handle) in the new one.
    QString strPartyColumn;

    // The UTF-8 bytes written after the byte-order mark, and after the last row (bytEnd may be
    // empty).
    QByteArray bytBeginning;
    QByteArray bytEnd;

    // The row writer, or, when fncBeginRows is set, what gives it once the query has rows.
    MessageRowWriter fncWriteRow;
    MessageRowsBegin fncBeginRows;

    // Called once the page is in place (may be empty): Ok, or why something the rows refer to was
    // not written; a failure gives, instead of the banner, a stop box that says the page was
    // written, but (its message).
    std::function<Status()> fncAfterRows;

    // The banner's text once the output is written.
    QString strBannerText;
};

// Runs the rest of a message export, from the progress bar at 0 to the banner, in the frame of
// every single-file export (fncRunSingleFileExport) on the messages database: the output gets the
// byte-order mark, bytBeginning, one row per message in the cursor's order, then bytEnd. A
// database that cannot be read gives the stop box "The messages database of this Backup Profile
// cannot be read." with the reason.
void fncRunMessageExport(ExportHost& objHost, const MessageExportPlan& objPlan);

}  // namespace Export
