/*
 * Both MMS exports take one path: each public function hands its constant description to SaveMMS,
 * which picks the query by direction and message schema, and the source of the carried files by
 * the schema alone. fncRunMessagePageExport then does the work with these choices. The schema
 * follows from the global intOSVersionMajor.
 */
#include "export/mms/MmsExport.h"

#include "backup/BackupGlobals.h"
#include "export/ExportHost.h"
#include "export/MessageExport.h"
#include "export/MessagePage.h"
#include "export/MessageParts.h"

namespace Export {

namespace {

// The values are matched to the members of MessagePageKind by position. Several neighbours are
// strings, so two of them swapped would still compile and put, say, the folder name where the
// title belongs.
constexpr MessagePageKind kReceived{MessageDirection::Received,
                                    CountKind::MMSReceived,
                                    u"No MMS received found in this Backup Profile!",
                                    u"MMS_Received_",
                                    u"MMS_Received_Data",
                                    u"MMS Received",
                                    u"MMS Received extraction is completed successfully."};
constexpr MessagePageKind kSent{MessageDirection::Sent,
                                CountKind::MMSSent,
                                u"No MMS sent found in this Backup Profile!",
                                u"MMS_Sent_",
                                u"MMS_Sent_Data",
                                u"MMS Sent",
                                u"MMS Sent extraction is completed successfully."};

// The queries, word for word, but for the new schema's join with the handles: a message without a
// handle row (sent to a group) is kept, with an empty party.
QString MmsQuery(MessageDirection enuDirection, qint32 intOSMajor)
{
    const bool blnReceived = enuDirection == MessageDirection::Received;
    if (!fncIsNewMessagesSchema(intOSMajor)) {
        // A text that is empty but not NULL does not match, so such a message is left out.
        return blnReceived
                   ? QStringLiteral("select * from message where text is null and flags = 2")
                   : QStringLiteral("select * from message where text is null and flags = 3");
    }
    // The attachments are tested in a subquery instead of a join, so a message with three
    // attachments gives one row and not three. An empty subject is not NULL and therefore counts
    // as a subject.
    return blnReceived
               ? QStringLiteral(
                     "select message.ROWID, message.date, message.text, handle.id from message "
                     "left join handle on message.handle_id = handle.ROWID where message.service "
                     "= 'SMS' and is_from_me = 0 and (subject not null or message.ROWID in "
                     "(select message_id from message_attachment_join))")
               : QStringLiteral(
                     "select message.ROWID, message.date, message.text, handle.id from message "
                     "left join handle on message.handle_id = handle.ROWID where message.service "
                     "= 'SMS' and is_from_me = 1 and (subject not null or message.ROWID in "
                     "(select message_id from message_attachment_join))");
}

void SaveMMS(ExportHost& objHost, const MessagePageKind& kind)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    // Read once, so that the query and the part source are chosen from the same number: 5 pairs
    // the flags query with Pieces, 6 the handle join with Attachments.
    const qint32 intOSMajor = intOSVersionMajor;
    fncRunMessagePageExport(objHost, kind, intOSMajor, MmsQuery(kind.enuDirection, intOSMajor),
                            QString(),
                            fncIsNewMessagesSchema(intOSMajor) ? MessagePartSource::Attachments
                                                               : MessagePartSource::Pieces);
}

}  // namespace

void fncSaveMMSReceived(ExportHost& objHost)
{
    SaveMMS(objHost, kReceived);
}

void fncSaveMMSSent(ExportHost& objHost)
{
    SaveMMS(objHost, kSent);
}

}  // namespace Export
