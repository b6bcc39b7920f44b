/*
 * Runs the count functions one after another on the same folder and manifest and hands back their
 * results as one array.
 */
#include "support/AllCounts.h"

#include "backup/DataCounts.h"

AllCounts fncAllCounts(const QString& strProfileFolderPath, qint32 intOSMajor,
                       const ClsMbdb& objManifest)
{
    // The results fill the array by position, so the order of these calls is the order callers
    // index by: contacts, for instance, are element 9. Only the first six calls depend on
    // intOSMajor.
    return {
        fncDataSMSReceivedTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataSMSSentTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataMMSReceivedTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataMMSSentTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataIMessageReceivedTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataIMessageSentTotal(strProfileFolderPath, objManifest, intOSMajor),
        fncDataBookmarksSafariTotal(strProfileFolderPath, objManifest),
        fncDataCalendarTotal(strProfileFolderPath, objManifest),
        fncDataCallHistoryTotal(strProfileFolderPath, objManifest),
        fncDataContactsTotal(strProfileFolderPath, objManifest),
        fncDataNotesTotal(strProfileFolderPath, objManifest),
        fncDataRecordingsTotal(strProfileFolderPath, objManifest),
    };
}
