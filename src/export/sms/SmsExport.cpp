#include "export/sms/SmsExport.h"

#include "backup/BackupGlobals.h"
#include "backup/FormatMenus.h"
#include "export/ExportHost.h"
#include "export/MessageExport.h"
#include "export/MessagePage.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// The queries, word for word, but for the new schema's join with the handles: a message without a
// handle row (sent to a group) is kept, with an empty party. The old-schema ones compare the text
// with "" (two double quotes), which SQLite reads as the empty text: messages with an empty or
// absent text are left out.
QString SmsQuery(MessageDirection enuDirection, qint32 intOSMajor)
{
    const bool blnReceived = enuDirection == MessageDirection::Received;
    if (!fncIsNewMessagesSchema(intOSMajor)) {
        return blnReceived
                   ? QStringLiteral("select * from message where text != \"\" and flags = 2")
                   : QStringLiteral("select * from message where text != \"\" and flags = 3");
    }
    return blnReceived ? QStringLiteral(
                             "select message.date, message.text, handle.id from message left join "
                             "handle on "
                             "message.handle_id = handle.ROWID where message.service = 'SMS' and "
                             "is_from_me = 0 and (subject is null and message.ROWID not in (select "
                             "message_id from message_attachment_join))")
                       : QStringLiteral(
                             "select message.date, message.text, handle.id from message left join "
                             "handle on "
                             "message.handle_id = handle.ROWID where message.service = 'SMS' and "
                             "is_from_me = 1 and (subject is null and message.ROWID not in (select "
                             "message_id from message_attachment_join))");
}

void SaveSMS(ExportHost& objHost, MessageDirection enuDirection)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    const QString strFormat = fncMenuSMS();
    const bool blnHtml = strFormat.compare(QStringLiteral("HTML"), Qt::CaseInsensitive) == 0;
    const bool blnCsv = strFormat.compare(QStringLiteral("CSV"), Qt::CaseInsensitive) == 0;
    if (!blnHtml && !blnCsv) {
        return;
    }
    const bool blnReceived = enuDirection == MessageDirection::Received;

    MessageExportPlan objPlan;
    objPlan.enuCount = blnReceived ? CountKind::SMSReceived : CountKind::SMSSent;
    objPlan.strNoneFoundText = blnReceived
                                   ? QStringLiteral("No SMS received found in this Backup Profile!")
                                   : QStringLiteral("No SMS sent found in this Backup Profile!");
    objPlan.strNamePrefix =
        blnReceived ? QStringLiteral("SMS_Received_") : QStringLiteral("SMS_Sent_");
    objPlan.strExtension = blnHtml ? QStringLiteral("html") : QStringLiteral("csv");
    objPlan.intOSMajor = intOSVersionMajor;
    objPlan.strQuery = SmsQuery(enuDirection, objPlan.intOSMajor);
    if (blnHtml) {
        objPlan.bytBeginning = fncSmsPageHeader(enuDirection);
        objPlan.bytEnd = fncMessagePageEnd();
        objPlan.fncWriteRow = [enuDirection](const MessageRowContext& ctx) {
            ctx.objWriter.WriteBytes(fncSmsPageRow(enuDirection, ctx.objRow.strDateTime,
                                                   ctx.objRow.strParty, ctx.objRow.strText));
        };
    } else {
        objPlan.bytBeginning = fncSmsCsvHeader();
        objPlan.fncWriteRow = [enuDirection](const MessageRowContext& ctx) {
            ctx.objWriter.WriteBytes(fncSmsCsvRow(enuDirection, ctx.objRow.strDateTime,
                                                  ctx.objRow.strParty, ctx.objRow.strText));
        };
    }
    objPlan.strBannerText =
        blnReceived ? QStringLiteral("SMS Received extraction is completed successfully.")
                    : QStringLiteral("SMS Sent extraction is completed successfully.");
    fncRunMessageExport(objHost, objPlan);
}

}  // namespace

void fncSaveSMSReceived(ExportHost& objHost)
{
    SaveSMS(objHost, MessageDirection::Received);
}

void fncSaveSMSSent(ExportHost& objHost)
{
    SaveSMS(objHost, MessageDirection::Sent);
}

}  // namespace Export
