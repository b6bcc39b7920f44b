/*
 * Turns the rows of the table "call" into CSV lines. fncSaveCallHistory fills a plan and gives it
 * to fncRunSingleFileExport; the plan's fncBeginRows finds the columns once and hands back a
 * writer that turns the row on which the cursor stands into a line. The functions that build the
 * text keep no state and know nothing of the database.
 */
#include "export/records/CallHistoryExport.h"

#include "backup/BackupDatabase.h"
#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "export/SingleFileExport.h"
#include "platform/DateTime.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// The "flags" of a call the device received, and of one it made.
constexpr qint64 kIncomingCall = 4;
constexpr qint64 kOutgoingCall = 5;

}  // namespace

QString fncCallDurationText(qint64 intSeconds)
{
    // Division and remainder round toward zero in C++, so without this -61 would come out as "0h
    // -1m -1s".
    if (intSeconds < 0) {
        intSeconds = 0;
    }
    // The remainder is taken before the division by 60: 3725 gives 1 hour, then 125 left over and
    // so 2 minutes, then 5 seconds.
    return QString::number(intSeconds / 3600) + QStringLiteral("h ") +
           QString::number(intSeconds % 3600 / 60) + QStringLiteral("m ") +
           QString::number(intSeconds % 60) + u's';
}

QByteArray fncCallHistoryCsvHeader()
{
    return QByteArrayLiteral("\"From\",\"To\",\"Start Date Time\",\"Duration\"\r\n");
}

QByteArray fncCallHistoryCsvRow(bool blnIncoming, const QString& strAddress, qint64 intDate,
                                qint64 intDuration)
{
    // The address is the one field taken as text from the database, so it alone is escaped; a
    // comma in it needs nothing more, since the field stands between quotes.
    const QString strParty = fncCsvEscape(strAddress);
    const QString strMe = QStringLiteral("Me");
    const QString strLine = u'"' + (blnIncoming ? strParty : strMe) + QStringLiteral("\",\"") +
                            (blnIncoming ? strMe : strParty) + QStringLiteral("\",\"") +
                            DateTime::SQLDateTimeAt(static_cast<double>(intDate)) +
                            QStringLiteral("\",\"") + fncCallDurationText(intDuration) +
                            QStringLiteral("\"\r\n");
    return strLine.toUtf8();
}

void fncSaveCallHistory(ExportHost& objHost)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    SingleFileExportPlan objPlan;
    objPlan.enuCount = CountKind::CallHistory;
    objPlan.strNoneFoundText = QStringLiteral("No call history found in this Backup Profile!");
    objPlan.strNamePrefix = QStringLiteral("CallHistory_");
    objPlan.strExtension = QStringLiteral("csv");
    objPlan.enuQuestionNaming = OutputNaming::FileName;
    objPlan.strDatabase = BackupDatabases::kCallHistory;
    objPlan.strUnreadableText =
        QStringLiteral("The call history database of this Backup Profile cannot be read.");
    // With "select *" the table decides the order of the columns, which is why their positions are
    // looked up by name below.
    objPlan.strQuery = QStringLiteral("select * from call");
    objPlan.bytBeginning = fncCallHistoryCsvHeader();
    objPlan.fncBeginRows = [](const ExportRows& rows, ExportRowWriter* fncWriteRow) {
        // The row writer captures this cursor by reference, so the cursor must live as long as the
        // writer is used. The column positions are copied into it, because these locals end when
        // fncBeginRows returns.
        const RecordCursor& objCursor = rows.objCursor;
        const int intAddress = objCursor.ColumnIndex(QStringLiteral("address"));
        const int intDate = objCursor.ColumnIndex(QStringLiteral("date"));
        const int intDuration = objCursor.ColumnIndex(QStringLiteral("duration"));
        const int intFlags = objCursor.ColumnIndex(QStringLiteral("flags"));
        // Checked before a writer is handed back, so that no row is read with a negative position.
        if (intAddress < 0 || intDate < 0 || intDuration < 0 || intFlags < 0) {
            return Status::Damaged(QStringLiteral(
                "The table \"call\" lacks one of the columns address, date, duration, flags."));
        }
        *fncWriteRow = [&objCursor, intAddress, intDate, intDuration,
                        intFlags](TextWriter& objWriter) {
            const qint64 intCallFlags = objCursor.FieldAt(intFlags).IntegerValue();
            // The query returns calls of every flag, and the choice falls here. Past this point a
            // call that is not incoming is surely outgoing, which the single comparison below
            // relies on.
            if (intCallFlags != kIncomingCall && intCallFlags != kOutgoingCall) {
                return;
            }
            objWriter.WriteBytes(fncCallHistoryCsvRow(
                intCallFlags == kIncomingCall, objCursor.FieldAt(intAddress).StringValue(),
                objCursor.FieldAt(intDate).IntegerValue(),
                objCursor.FieldAt(intDuration).IntegerValue()));
        };
        return Status::OK();
    };
    objPlan.strBannerText = QStringLiteral("Call History extraction is completed successfully.");
    fncRunSingleFileExport(objHost, objPlan);
}

}  // namespace Export
