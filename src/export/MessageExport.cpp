#include "export/MessageExport.h"

#include <ctime>

#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "platform/DateTime.h"
#include "platform/SqlDatabase.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC: where the dates of the new
// messages schema count from.
constexpr qint64 kNewSchemaEpoch = 978307200;

// The moments of every plausible message, 1970-01-01 up to 2100-01-01 (UTC), whose local parts the
// C library gives directly; the others take the general way through DateTime.
constexpr qint64 kFirstFastSecond = 0;
constexpr qint64 kLastFastSecond = 4102444800;

// The date-time text of any moment, through DateTime.
QString SlowDateTimeText(double dblSeconds)
{
    DateTime objMoment;
    objMoment.SetTotalSeconds(dblSeconds);
    return objMoment.SQLDateTime();
}

}  // namespace

bool fncIsNewMessagesSchema(qint32 intOSMajor)
{
    return intOSMajor >= 6;
}

QString fncMessageDateTimeText(qint64 intDate, qint32 intOSMajor)
{
    const qint64 intEpoch = fncIsNewMessagesSchema(intOSMajor) ? kNewSchemaEpoch : 0;
    // Added as doubles: exact for every date a calendar can show, and no overflow for any stored
    // value (DateTime holds a moment beyond the calendar's range at its end).
    const double dblSeconds = static_cast<double>(intEpoch) + static_cast<double>(intDate);
    // This text is made once per message, so the common case asks the C library for the local
    // parts directly, as DateTime itself does underneath, and writes the digits by hand.
    if (dblSeconds < static_cast<double>(kFirstFastSecond) ||
        dblSeconds >= static_cast<double>(kLastFastSecond)) {
        return SlowDateTimeText(dblSeconds);
    }
    const auto intSeconds = static_cast<std::time_t>(dblSeconds);
    std::tm objLocal = {};
    tzset();
    if (localtime_r(&intSeconds, &objLocal) == nullptr) {
        return SlowDateTimeText(dblSeconds);
    }
    char16_t chrText[] = u"0000-00-00 00:00:00";
    const auto PutDigits = [&chrText](qsizetype intLast, int intValue, int intDigits) {
        for (int i = 0; i < intDigits; ++i, intValue /= 10) {
            chrText[intLast - i] = static_cast<char16_t>(u'0' + intValue % 10);
        }
    };
    PutDigits(3, objLocal.tm_year + 1900, 4);
    PutDigits(6, objLocal.tm_mon + 1, 2);
    PutDigits(9, objLocal.tm_mday, 2);
    PutDigits(12, objLocal.tm_hour, 2);
    PutDigits(15, objLocal.tm_min, 2);
    PutDigits(18, objLocal.tm_sec, 2);
    return QString(reinterpret_cast<const QChar*>(chrText), 19);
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
        const int intDateColumn = objCursor.ColumnIndex(QStringLiteral("date"));
        QString strPartyColumn = objPlan.strPartyColumn;
        if (strPartyColumn.isEmpty()) {
            strPartyColumn = fncIsNewMessagesSchema(objPlan.intOSMajor) ? QStringLiteral("id")
                                                                        : QStringLiteral("address");
        }
        const int intPartyColumn = objCursor.ColumnIndex(strPartyColumn);
        const int intTextColumn = objCursor.ColumnIndex(QStringLiteral("text"));
        MessageRowWriter fncWriteMessage =
            objPlan.fncBeginRows
                ? objPlan.fncBeginRows(rows.objCursor, rows.objDatabase, rows.objDataFolder)
                : objPlan.fncWriteRow;
        *fncWriteRow = [&objPlan, &rows, intDateColumn, intPartyColumn, intTextColumn,
                        fncWriteMessage = std::move(fncWriteMessage)](TextWriter& objWriter) {
            const RecordCursor& objRowCursor = rows.objCursor;
            const MessageRow objRow{
                fncMessageDateTimeText(objRowCursor.FieldAt(intDateColumn).IntegerValue(),
                                       objPlan.intOSMajor),
                objRowCursor.FieldAt(intPartyColumn).StringValue(),
                objRowCursor.FieldAt(intTextColumn).StringValue()};
            fncWriteMessage(MessageRowContext{objRow, objRowCursor, rows.objDatabase, objWriter,
                                              rows.objDataFolder, rows.strDataFolderName,
                                              rows.objHost});
        };
        return Status::OK();
    };
    fncRunSingleFileExport(objHost, objFrame);
}

}  // namespace Export
