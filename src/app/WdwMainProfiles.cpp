// The folder scan and the profile parse of the main window: the profile list, the device
// information and the counts, with the progress bar moving while they run. Neither runs an event
// loop: the only screen updates while they work are the redraws of the bar.
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <new>

#include "app/WdwMain.h"
#include "backup/BackupGlobals.h"
#include "backup/BackupProfiles.h"
#include "backup/DataCounts.h"
#include "backup/DeviceModels.h"
#include "backup/MediaRecords.h"
#include "backup/ProfileInfo.h"

namespace {

// Runs one reader of the backup. The readers catch the allocations that fail inside them (a file
// too large for memory); should one still escape, the reader gives fallback and the window keeps
// running, as Qt lets no exception through its event loop.
template <typename T, typename Read>
T Guarded(Read fncRead, T fallback)
{
    try {
        return fncRead();
    } catch (const std::bad_alloc&) {
        return fallback;
    }
}

}  // namespace

void WdwMain::fncProgressStart(quint8 intMode)
{
    pgbProgress()->setValue(0);
    pgbProgress()->setVisible(true);
    pbtBackupFolder()->setEnabled(false);
    for (TextField* objField : {txfDevice(), txfSerialNo(), txfIMEI(), txfICCID(), txfGUID(),
                                txfUUID(), txfDeviceName(), txfItunesVersion(), txfOSVersion(),
                                txfPhoneNo(), txfBackupDateTime(), txfBackupStatus()}) {
        objField->clear();
    }
    for (Label* objCount : {lblBookmarksSafari(), lblCalendar(), lblCallHistory(), lblContacts(),
                            lblNotes(), lblRecordings(), lblSMSReceived(), lblSMSSent(),
                            lblMMSReceived(), lblMMSSent(), lblPhotos(), lblVideos()}) {
        objCount->clear();
    }
    if (intMode == 0) {
        txfBackupProfileTotal()->clear();
    }
}

void WdwMain::fncProgressEnd()
{
    pgbProgress()->setVisible(false);
    pbtBackupFolder()->setEnabled(true);
}

void WdwMain::StepProgress(int intValue)
{
    pgbProgress()->setValue(intValue);
    pgbProgress()->repaint();
}

void WdwMain::SetFieldText(TextField* objField, const QString& strText)
{
    objField->setText(strText);
    objField->setCursorPosition(0);
}

void WdwMain::fncParseBackupFolder(const QString& strPath)
{
    const std::optional<FileItem> fdiFolder = FileItem::FromPath(strPath);
    fncProgressStart(0);
    clsBackupProfile.clear();

    const QList<FileItem> clsEntries =
        fdiFolder.has_value() ? fdiFolder->Children() : QList<FileItem>();
    const qsizetype intTotal = clsEntries.size();
    for (qsizetype i = 1; i <= intTotal; ++i) {
        std::optional<ClsBackupProfile> objProfile =
            Guarded([&]() { return fncReadBackupProfile(clsEntries.at(i - 1)); },
                    std::optional<ClsBackupProfile>());
        if (objProfile.has_value()) {
            clsBackupProfile.append(std::move(*objProfile));
        }
        StepProgress(
            static_cast<int>(static_cast<double>(i) / static_cast<double>(intTotal) * 100.0));
    }

    {
        // The rows are the scan's own doing: the change handler does not see them, and profile 0
        // is parsed once, below.
        const QSignalBlocker objBlock(cbbBackupProfile());
        cbbBackupProfile()->clear();
        for (const ClsBackupProfile& objProfile : clsBackupProfile) {
            cbbBackupProfile()->addItem(objProfile.strName());
        }
        if (!clsBackupProfile.isEmpty()) {
            cbbBackupProfile()->setCurrentIndex(0);
        }
    }
    if (!clsBackupProfile.isEmpty()) {
        SetFieldText(txfBackupProfileTotal(), QString::number(clsBackupProfile.size()));
        fncParseBackupProfile(0);
    } else {
        SetFieldText(txfBackupProfileTotal(), QStringLiteral("0"));
    }
    fncProgressEnd();
}

void WdwMain::fncParseBackupProfile(quint32 intIndex)
{
    if (intIndex >= static_cast<quint32>(clsBackupProfile.size())) {
        return;
    }
    const QString strPath = clsBackupProfile.at(intIndex).strPath();

    fncProgressStart(1);
    StepProgress(10);

    const ProfileInfo info =
        Guarded([&strPath]() { return fncReadProfileInfo(strPath); }, ProfileInfo());
    blnBackupEncrypted = info.blnEncrypted;
    lblItunesVersionIssue()->setVisible(fncItunesVersionTooOld(info.strItunesVersion));
    const std::pair<TextField*, const QString*> clsFields[] = {
        {txfDevice(), &info.strDevice},
        {txfSerialNo(), &info.strSerialNo},
        {txfIMEI(), &info.strIMEI},
        {txfICCID(), &info.strICCID},
        {txfGUID(), &info.strGUID},
        {txfUUID(), &info.strUUID},
        {txfDeviceName(), &info.strDeviceName},
        {txfItunesVersion(), &info.strItunesVersion},
        {txfOSVersion(), &info.strOSVersion},
        {txfPhoneNo(), &info.strPhoneNo},
        {txfBackupDateTime(), &info.strBackupDateTime},
        {txfBackupStatus(), &info.strBackupStatus},
    };
    for (const auto& [objField, strValue] : clsFields) {
        SetFieldText(objField, fncShownText(*strValue));
    }
    intOSVersionMajor = fncVersionMajorStrToInt(fncShownText(info.strOSVersion));
    StepProgress(pgbProgress()->value() + 8);
    StepProgress(pgbProgress()->value() + 8);

    // The manifest is read before the counts, which read each database with the write-ahead log
    // that the manifest holds of it. The records of the manifest before are dropped before the new
    // manifest is read, so that two manifests are never held at once.
    clsMbdb = ClsMbdb();
    const std::optional<FileItem> fdiManifest =
        FileItem::FromPath(strPath + QStringLiteral("Manifest.mbdb"));
    bool blnManifestRead = false;
    if (fdiManifest.has_value()) {
        std::optional<ClsMbdb> objRead =
            Guarded([&fdiManifest]() { return std::optional<ClsMbdb>(ClsMbdb(&*fdiManifest)); },
                    std::optional<ClsMbdb>());
        if (objRead.has_value()) {
            clsMbdb = std::move(*objRead);
            // A manifest that could not be read at all shows no media counts; a damaged one
            // counts the records read before the damage, which are the ones the exports go
            // through.
            blnManifestRead =
                clsMbdb.status().ok() || clsMbdb.status().code() == Status::Code::Damaged;
        }
    }

    // The counts of the device databases, each followed by its step of the bar (none after the
    // last). The message counts read intOSVersionMajor, set above. A count that was abandoned
    // shows "-".
    struct Count
    {
        std::function<std::optional<quint32>(const QString&, const ClsMbdb&)> fncCount;
        Label* objLabel;
        int intStep;
    };

    const Count clsCounts[] = {
        {fncDataBookmarksSafariTotal, lblBookmarksSafari(), 8},
        {fncDataCalendarTotal, lblCalendar(), 8},
        {fncDataCallHistoryTotal, lblCallHistory(), 8},
        {fncDataContactsTotal, lblContacts(), 8},
        {fncDataNotesTotal, lblNotes(), 8},
        {fncDataRecordingsTotal, lblRecordings(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataSMSReceivedTotal(strFolder, objManifest);
         },
         lblSMSReceived(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataSMSSentTotal(strFolder, objManifest);
         },
         lblSMSSent(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataMMSReceivedTotal(strFolder, objManifest);
         },
         lblMMSReceived(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataMMSSentTotal(strFolder, objManifest);
         },
         lblMMSSent(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataIMessageReceivedTotal(strFolder, objManifest);
         },
         lblIMessageReceived(), 3},
        {[](const QString& strFolder, const ClsMbdb& objManifest) {
             return fncDataIMessageSentTotal(strFolder, objManifest);
         },
         lblIMessageSent(), 0},
    };
    for (const Count& count : clsCounts) {
        const std::optional<quint32> intCount =
            Guarded([&]() { return count.fncCount(strPath, clsMbdb); }, std::optional<quint32>());
        count.objLabel->setText(fncShownText(intCount ? QString::number(*intCount) : QString()));
        if (count.intStep > 0) {
            StepProgress(pgbProgress()->value() + count.intStep);
        }
    }

    StepProgress(pgbProgress()->value() + 8);

    lblPhotos()->setText(blnManifestRead
                             ? QString::number(fncCountMediaRecords(clsMbdb, MediaKind::Photo))
                             : QStringLiteral("-"));
    StepProgress(pgbProgress()->value() + 8);
    StepProgress(99);
    lblVideos()->setText(blnManifestRead
                             ? QString::number(fncCountMediaRecords(clsMbdb, MediaKind::Video))
                             : QStringLiteral("-"));

    if (blnBackupEncrypted) {
        for (Label* objCount :
             {lblBookmarksSafari(), lblCalendar(), lblCallHistory(), lblContacts(), lblNotes(),
              lblRecordings(), lblSMSReceived(), lblSMSSent(), lblMMSReceived(), lblMMSSent()}) {
            objCount->setText(QStringLiteral("-"));
        }
    }
    fncProgressEnd();
}
