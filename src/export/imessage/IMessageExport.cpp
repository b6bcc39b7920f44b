#include "export/imessage/IMessageExport.h"

#include "backup/BackupGlobals.h"
#include "export/ExportHost.h"
#include "export/MessageExport.h"
#include "export/MessagePage.h"
#include "export/MessageParts.h"

namespace Export {

namespace {

constexpr MessagePageKind kReceived{MessageDirection::Received,
                                    CountKind::IMessageReceived,
                                    u"No iMessage received found in this Backup Profile!",
                                    u"IMESSAGE_Received_",
                                    u"iMessage_Received_Data",
                                    u"iMessage Received",
                                    u"iMessage Received extraction is completed successfully."};
constexpr MessagePageKind kSent{MessageDirection::Sent,
                                CountKind::IMessageSent,
                                u"No iMessage sent found in this Backup Profile!",
                                u"IMESSAGE_Sent_",
                                u"iMessage_Sent_Data",
                                u"iMessage Sent",
                                u"iMessage Sent extraction is completed successfully."};

// The queries, word for word, but for the join with the handles: a message without a handle row
// (sent to a group) is kept, with an empty party.
QString IMessageQuery(MessageDirection enuDirection)
{
    return enuDirection == MessageDirection::Received
               ? QStringLiteral(
                     "select message.ROWID, message.date, message.text, handle.id from message "
                     "left join handle on message.handle_id = handle.ROWID where message.service "
                     "= 'iMessage' and is_from_me = 0")
               : QStringLiteral(
                     "select message.ROWID, message.date, message.text, handle.id from message "
                     "left join handle on message.handle_id = handle.ROWID where message.service "
                     "= 'iMessage' and is_from_me = 1");
}

// The query is the new schema's on every device; the OS version still picks the dates' epoch.
void SaveIMessage(ExportHost& objHost, const MessagePageKind& kind)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    fncRunMessagePageExport(objHost, kind, intOSVersionMajor, IMessageQuery(kind.enuDirection),
                            QStringLiteral("id"), MessagePartSource::Attachments);
}

}  // namespace

void fncSaveIMessageReceived(ExportHost& objHost)
{
    SaveIMessage(objHost, kReceived);
}

void fncSaveIMessageSent(ExportHost& objHost)
{
    SaveIMessage(objHost, kSent);
}

}  // namespace Export
