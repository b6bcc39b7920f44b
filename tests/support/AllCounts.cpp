#include "support/AllCounts.h"

#include "backup/DataCounts.h"

AllCounts fncAllCounts(const QString& strProfileFolderPath, qint32 intOSMajor)
{
    return {
        fncDataSMSReceivedTotal(strProfileFolderPath, intOSMajor),
        fncDataSMSSentTotal(strProfileFolderPath, intOSMajor),
        fncDataMMSReceivedTotal(strProfileFolderPath, intOSMajor),
        fncDataMMSSentTotal(strProfileFolderPath, intOSMajor),
        fncDataIMessageReceivedTotal(strProfileFolderPath, intOSMajor),
        fncDataIMessageSentTotal(strProfileFolderPath, intOSMajor),
        fncDataBookmarksSafariTotal(strProfileFolderPath),
        fncDataCalendarTotal(strProfileFolderPath),
        fncDataCallHistoryTotal(strProfileFolderPath),
        fncDataContactsTotal(strProfileFolderPath),
        fncDataNotesTotal(strProfileFolderPath),
        fncDataRecordingsTotal(strProfileFolderPath),
    };
}
