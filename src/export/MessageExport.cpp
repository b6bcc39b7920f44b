/*
 * Turns the description of one message export into a single-file export plan and runs it. The
 * plan's texts, query and page bytes are copied across unchanged; what is added is the messages
 * database and a callback that finds the columns once and then, per cursor row, puts together the
 * date-time, party and text for the export's own row writer. The OS major version decides both the
 * epoch of the dates and the default party column, so it has to fit the query. The lambdas borrow
 * the plan and the rows, which works because the run ends before the call returns.
 */
#include "export/MessageExport.h"

#include "backup/BackupDatabase.h"
#include "backup/BackupGlobals.h"
#include "database/SqlDatabase.h"
#include "platform/DateTime.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC: where the dates of the new
// messages schema count from.
constexpr qint64 kNewSchemaEpoch = 978307200;

}  // namespace

bool fncIsNewMessagesSchema(qint32 intOSMajor)
{
    return intOSMajor >= 6;
}

QString fncMessageDateTimeText(qint64 intDate, qint32 intOSMajor)
{
    // The same stored number means different moments: 0 becomes 978307200, the start of 2001, from
    // version 6 on, and stays 0, the start of 1970, below it.
    const qint64 intEpoch = fncIsNewMessagesSchema(intOSMajor) ? kNewSchemaEpoch : 0;
    // Added as doubles: exact for every date a calendar can show, and no overflow for any stored
    // value (DateTime holds a moment beyond the calendar's range at its end).
    const double dblSeconds = static_cast<double>(intEpoch) + static_cast<double>(intDate);
    return DateTime::SQLDateTimeAt(dblSeconds);
}

void fncRunMessageExport(ExportHost& objHost, const MessageExportPlan& objPlan)
{
    SingleFileExportPlan objFrame;
    objFrame.enuCount = objPlan.enuCount;
    objFrame.strNoneFoundText = objPlan.strNoneFoundText;
    objFrame.strNamePrefix = objPlan.strNamePrefix;
    objFrame.strExtension = objPlan.strExtension;
    objFrame.strDataFolderName = objPlan.strDataFolderName;
    objFrame.strDatabase = BackupDatabases::kMessages;
    objFrame.strUnreadableText =
        QStringLiteral("The messages database of this Backup Profile cannot be read.");
    objFrame.strQuery = objPlan.strQuery;
    objFrame.bytBeginning = objPlan.bytBeginning;
    objFrame.bytEnd = objPlan.bytEnd;
    objFrame.strBannerText = objPlan.strBannerText;
    objFrame.fncAfterRows = objPlan.fncAfterRows;
    objFrame.fncBeginRows = [&objPlan](const ExportRows& rows, ExportRowWriter* fncWriteRow) {
        const RecordCursor& objCursor = rows.objCursor;
        // The columns are looked up once, before the first row is written, so that a row costs
        // reads by index and no search by name.
        const int intDateColumn = objCursor.ColumnIndex(QStringLiteral("date"));
        QString strPartyColumn = objPlan.strPartyColumn;
        if (strPartyColumn.isEmpty()) {
            strPartyColumn = fncIsNewMessagesSchema(objPlan.intOSMajor) ? QStringLiteral("id")
                                                                        : QStringLiteral("address");
        }
        const int intPartyColumn = objCursor.ColumnIndex(strPartyColumn);
        const int intTextColumn = objCursor.ColumnIndex(QStringLiteral("text"));
        // fncBeginRows wins when both are set. One of the two must be set, because calling an
        // empty std::function throws.
        MessageRowWriter fncWriteMessage =
            objPlan.fncBeginRows ? objPlan.fncBeginRows(rows) : objPlan.fncWriteRow;
        *fncWriteRow = [&objPlan, &rows, intDateColumn, intPartyColumn, intTextColumn,
                        fncWriteMessage = std::move(fncWriteMessage)](TextWriter& objWriter) {
            const RecordCursor& objRowCursor = rows.objCursor;
            // Lives for one call; the context below refers to it, so a writer that wants to keep a
            // text has to copy it.
            const MessageRow objRow{
                fncMessageDateTimeText(objRowCursor.FieldAt(intDateColumn).IntegerValue(),
                                       objPlan.intOSMajor),
                objRowCursor.FieldAt(intPartyColumn).StringValue(),
                objRowCursor.FieldAt(intTextColumn).StringValue()};
            fncWriteMessage(MessageRowContext{objRow, objRowCursor, rows.objDatabase, objWriter,
                                              rows.objDataFolder, rows.strDataFolderName,
                                              rows.objHost, rows.objLookupFailures});
        };
        return Status::OK();
    };
    fncRunSingleFileExport(objHost, objFrame);
}

}  // namespace Export
