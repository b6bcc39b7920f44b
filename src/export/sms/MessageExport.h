#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "export/ExportHost.h"

class FileItem;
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

// The progress bar's value after the row with index intRowIndex (from 0) of intRowCount rows was
// written: intRowIndex / intRowCount * 100 with the fraction dropped, so the first row gives 0 and
// 100 is never reached. 0 when intRowCount is not above 0.
int fncMessageProgress(qint64 intRowIndex, qint64 intRowCount);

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
    // The export's data folder beside the output, or nullptr when the export has none.
    const FileItem* objDataFolder;
    // The data folder's name as the page links to it (empty when there is none).
    const QString& strDataFolderName;
    ExportHost& objHost;
};

// Writes one message row to ctx.objWriter. Write errors need no handling here: the writer keeps
// the first one and the procedure reports it.
using MessageRowWriter = std::function<void(const MessageRowContext& ctx)>;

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

    // A folder of this name beside the output is created when missing, whatever the answer to the
    // overwrite question; empty for none.
    QString strDataFolderName;

    // The OS major version that chose strQuery; it also picks the party column and the epoch.
    qint32 intOSMajor = 0;

    // The one SELECT run on the messages database. It must give the columns "date", "text" and
    // "address" (old schema) or "id" (new schema).
    QString strQuery;

    // The UTF-8 bytes written after the byte-order mark, and after the last row (bytEnd may be
    // empty).
    QByteArray bytBeginning;
    QByteArray bytEnd;

    MessageRowWriter fncWriteRow;

    // The banner's text once the output is written.
    QString strBannerText;
};

// The checks before an export asks anything: false, with nothing shown, when no profile is
// selected; false after the stop box "Encrypted backup profile cannot be recovered at this
// version yet!" when the profile is encrypted (blnBackupEncrypted). True when the export may go on.
bool fncMessageExportMayStart(ExportHost& objHost);

// Runs the rest of a message export, from the progress bar at 0 to the banner:
//  - a count not above 0 gives the information box strNoneFoundText;
//  - the folder chooser; cancelled, the export ends;
//  - an output that exists is replaced only when the user answers Yes to
//    "<full path> exists, do you want to overwrite it?";
//  - the messages database of the selected profile is opened read-only and strQuery run on it; a
//    database that is missing or cannot be opened or queried gives a stop box and nothing is
//    written; a query without rows gives the information box strNoneFoundText;
//  - the output gets the byte-order mark, bytBeginning, one row per message in the cursor's order
//    (the progress bar moving after each row), then bytEnd. It appears, replacing an earlier file
//    whole, only when every byte was written; otherwise a stop box says why and the earlier file
//    stays as it was;
//  - the progress bar is hidden on every way out, and the banner with strBannerText and
//    "Goto File", pointing at the output, shows exactly when the output was written.
void fncRunMessageExport(ExportHost& objHost, const MessageExportPlan& objPlan);

}  // namespace Export
