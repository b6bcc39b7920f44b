#include "export/media/MediaExport.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <optional>

#include "backup/BackupGlobals.h"
#include "backup/ClsBackupProfile.h"
#include "backup/DataCounts.h"
#include "backup/DeviceModels.h"
#include "backup/MediaRecords.h"
#include "backup/SharedHelpers.h"
#include "backup/TextEscaping.h"
#include "export/ExportHost.h"
#include "manifest/ClsMbdb.h"
#include "platform/Dialogs.h"
#include "platform/FileCopy.h"
#include "platform/FileItem.h"
#include "platform/SqlDatabase.h"

namespace {

const QString kEncryptedText =
    QStringLiteral("Encrypted backup profile cannot be recovered at this version yet!");
const QString kGotoFolder = QStringLiteral("Goto Folder");
const QString kExistsText = QStringLiteral(" exists, do you want to overwrite it?");

// One kind of the camera-media family: which records it takes and what it says.
struct MediaExportKind
{
    bool (*fncTakes)(const ClsData& record) = nullptr;
    CountKind intCount = CountKind::Photos;
    QStringView strNothingFound;  // empty: nothing is shown
    QStringView strBanner;
    QStringView strKind;  // the kind as the failure box names it
};

bool EndsWithAny(QStringView strText, std::initializer_list<QStringView> clsEndings)
{
    for (const QStringView strEnding : clsEndings) {
        if (strText.endsWith(strEnding, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool IsPhoto(const ClsData& record)
{
    return fncIsMediaRecord(record, MediaKind::Photo);
}

bool IsVideo(const ClsData& record)
{
    return fncIsMediaRecord(record, MediaKind::Video);
}

bool IsCameraRollVideo(const ClsData& record)
{
    return record.strDomain().compare(u"CameraRollDomain", Qt::CaseInsensitive) == 0 &&
           EndsWithAny(record.strPath(), {u".mov", u".mp4", u".mpg", u".m4v"});
}

constexpr MediaExportKind kPhotos{IsPhoto, CountKind::Photos,
                                  u"No photo found in this Backup Profile!",
                                  u"Photos extraction is completed successfully.", u"Photos"};
constexpr MediaExportKind kVideos{IsVideo, CountKind::Videos,
                                  u"No video found in this Backup Profile!",
                                  u"Videos extraction is completed successfully.", u"Videos"};
constexpr MediaExportKind kCameraRollVideos{IsCameraRollVideo,
                                            CountKind::Videos,
                                            {},
                                            u"Videos extraction completed successfully.",
                                            u"Videos"};

// A name from the backup that can name a file in the chosen folder once made safe: an empty name
// would name the folder itself, "." and ".." the folder or its parent.
bool IsUsableName(const QString& strName)
{
    return !strName.isEmpty() && strName != QStringLiteral(".") && strName != QStringLiteral("..");
}

// intIndex of intTotal as a value of the progress bar, the fraction dropped; 100 when intTotal is
// not above 0.
int Percent(qint64 intIndex, qint64 intTotal)
{
    if (intTotal <= 0) {
        return 100;
    }
    return static_cast<int>(static_cast<double>(intIndex) / static_cast<double>(intTotal) * 100.0);
}

bool AskYes(const QString& strQuestion)
{
    return Dialogs().MessageBox(strQuestion, MessageCodes::kYesNoQuestion, QString()) ==
           MessageCodes::kAnswerYes;
}

void ShowStop(const QString& strText)
{
    Dialogs().MessageBox(strText, MessageCodes::kIconStop, QString());
}

// The questions before an existing file of the chosen folder is replaced, with the answers for all
// later files of the same export.
class OverwriteDialogue
{
  public:
    // True when the file strName, which blnExists says is in the folder already, is to be copied.
    bool Decide(const QString& strName, bool blnExists)
    {
        if (!blnExists || blnOverwriteAll) {
            return true;
        }
        if (blnSkipAll) {
            return false;
        }
        if (AskYes(strName + kExistsText)) {
            blnOverwriteAll =
                AskYes(QStringLiteral("Do you want to overwrite all existing files?"));
            return true;
        }
        blnSkipAll = AskYes(QStringLiteral("Do you want to skip overwriting all existing files?"));
        return false;
    }

  private:
    bool blnOverwriteAll = false;
    bool blnSkipAll = false;
};

// The copies of one export: how many were made and how many failed, with the first failure.
class CopyTally
{
  public:
    // Copies source onto destination; true when the copy was made.
    bool Copy(const FileItem& source, const FileItem& destination)
    {
        const Status status = fncCopyFileReplacing(source, destination);
        if (status.ok()) {
            ++intCopied;
            return true;
        }
        if (intFailed == 0) {
            strFirstFailure = status.message();
        }
        ++intFailed;
        return false;
    }

    bool Failed() const { return intFailed > 0; }

    // The text of the stop box that ends an export in which copies failed.
    QString FailureText(QStringView strKind, const FileItem& folder) const
    {
        const QString& strFolder = folder.NativePath();
        if (intCopied == 0) {
            return QStringLiteral("%1 extraction failed: no file could be copied into %2.\n%3")
                .arg(strKind, strFolder, strFirstFailure);
        }
        return QStringLiteral(
                   "%1 extraction is incomplete: %2 of %3 files could not be copied "
                   "into %4.\n%5")
            .arg(strKind)
            .arg(intFailed)
            .arg(intFailed + intCopied)
            .arg(strFolder, strFirstFailure);
    }

  private:
    int intCopied = 0;
    int intFailed = 0;
    QString strFirstFailure;
};

// The steps every media export takes before it copies: nothing without a profile, the refusal of
// an encrypted one, the progress bar, the count and the folder. Gives the chosen folder, or
// nothing when the export is over (the bar is hidden again).
std::optional<FileItem> Begin(ExportHost& host, CountKind intCount, QStringView strNothingFound)
{
    if (host.SelectedProfile() == nullptr) {
        return std::nullopt;
    }
    if (blnBackupEncrypted) {
        ShowStop(kEncryptedText);
        return std::nullopt;
    }
    host.SetProgress(0);
    if (fncIntegerFromString(host.CountText(intCount)) <= 0) {
        if (!strNothingFound.isEmpty()) {
            Dialogs().MessageBox(strNothingFound.toString(), MessageCodes::kIconNote, QString());
        }
        host.HideProgress();
        return std::nullopt;
    }
    std::optional<FileItem> objFolder = Dialogs().FolderPicker();
    if (!objFolder) {
        host.HideProgress();
    }
    return objFolder;
}

// The stored file of a manifest record in the profile folder.
std::optional<FileItem> StoredFile(const ClsBackupProfile& profile, const ClsData& record)
{
    return FileItem::FromPath(profile.strPath() + record.StoredFileName());
}

void SaveMedia(ExportHost& host, const MediaExportKind& kind)
{
    const std::optional<FileItem> objFolder = Begin(host, kind.intCount, kind.strNothingFound);
    if (!objFolder) {
        return;
    }
    // Copies (cheap: shared data), so that nothing the host does while the loop yields can pull
    // the records or the profile away under it.
    const ClsBackupProfile profile = *host.SelectedProfile();
    const QList<ClsData> clsRecords = host.Manifest().clsData;
    const qsizetype intUpper = clsRecords.size() - 1;
    OverwriteDialogue dialogue;
    CopyTally tally;
    // Whether the last taken record whose stored file exists was copied: it decides the banner.
    bool blnCopied = false;
    for (qsizetype j = 0; j <= intUpper; ++j) {
        const ClsData& record = clsRecords.at(j);
        if (kind.fncTakes(record)) {
            const std::optional<FileItem> objSource = StoredFile(profile, record);
            const QString strName = fncFilenameFromPath(record.strPath());
            if (objSource && objSource->Exists() && IsUsableName(strName)) {
                const QString strSafeName = fncSafeFileName(strName);
                const FileItem destination = objFolder->Child(strSafeName);
                blnCopied = dialogue.Decide(strSafeName, fncEntryExists(destination)) &&
                            tally.Copy(*objSource, destination);
            }
            host.SetProgress(Percent(j, intUpper));
        }
        host.Yield();
    }
    host.HideProgress();
    if (tally.Failed()) {
        ShowStop(tally.FailureText(kind.strKind, *objFolder));
    } else if (blnCopied) {
        host.ShowBanner(kind.strBanner.toString(), kGotoFolder, *objFolder);
    }
}

// True when a manifest record holds the recording at strRecordingPath: a record of "MediaDomain"
// whose path is the whole of it or its end after a "/", letter case ignored.
bool IsRecordingRecord(const ClsData& record, const QString& strRecordingPath)
{
    if (record.strDomain().compare(u"MediaDomain", Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QString strPath = record.strPath();
    if (strPath.isEmpty() || !strRecordingPath.endsWith(strPath, Qt::CaseInsensitive)) {
        return false;
    }
    const qsizetype intBefore = strRecordingPath.size() - strPath.size() - 1;
    return intBefore < 0 || strRecordingPath.at(intBefore) == u'/';
}

// What the recordings export works on (copies of the host's profile and records, which nothing
// can change while the export yields) and what its copies left.
struct RecordingCopies
{
    ExportHost& host;
    const ClsBackupProfile profile;
    const QList<ClsData> clsRecords;
    const FileItem folder;
    CopyTally tally;
    std::optional<FileItem> objLastCopy;  // the file copied last
};

// Copies the recording of one row of the recordings database, whose path the row gives, unless
// its name is in the folder already and the user declines to replace it.
void CopyRecording(RecordingCopies& copies, const QString& strRecordingPath)
{
    const QString strName = fncFilenameFromPath(strRecordingPath);
    if (!IsUsableName(strName)) {
        return;
    }
    const QString strDestinationName = QStringLiteral("Recording_") + fncSafeFileName(strName);
    const FileItem destination = copies.folder.Child(strDestinationName);
    if (fncEntryExists(destination) && !AskYes(strDestinationName + kExistsText)) {
        return;
    }
    for (const ClsData& record : copies.clsRecords) {
        bool blnFound = false;
        if (IsRecordingRecord(record, strRecordingPath)) {
            const std::optional<FileItem> objSource = StoredFile(copies.profile, record);
            blnFound = objSource && objSource->Exists();
            if (blnFound && copies.tally.Copy(*objSource, destination)) {
                copies.objLastCopy = destination;
            }
        }
        copies.host.Yield();
        if (blnFound) {
            return;
        }
    }
}

// Copies the recording of every row of the recordings database, moving the progress bar after
// each. Ok, or why the database could not be opened or read to its end.
Status CopyRecordings(RecordingCopies& copies)
{
    SqlDatabase objDatabase;
    const std::optional<FileItem> objFile =
        FileItem::FromPath(copies.profile.strPath() + BackupDatabases::kRecordings);
    if (objFile) {
        objDatabase.SetDatabaseFile(*objFile);
    }
    if (!objDatabase.Connect()) {
        return objDatabase.status();
    }
    std::optional<RecordCursor> objCursor =
        objDatabase.SQLSelect(QStringLiteral("select * from ZRECORDING"));
    if (!objCursor) {
        return objDatabase.status();
    }
    const qint64 intRows = objCursor->RecordCount();
    if (!objCursor->status().ok()) {
        // The rows could not be counted (their count took more work than any real database
        // needs): none is copied.
        return objCursor->status();
    }
    for (qint64 k = 0; !objCursor->EndOfFile(); ++k) {
        const CursorField field = objCursor->Field(QStringLiteral("ZPATH"));
        if (!field.Exists()) {
            return Status::Unsupported(QStringLiteral("The table ZRECORDING has no column ZPATH."));
        }
        CopyRecording(copies, field.StringValue());
        objCursor->MoveNext();
        copies.host.SetProgress(Percent(k, intRows));
        copies.host.Yield();
    }
    return objCursor->status();
}

}  // namespace

namespace Export {

void fncSavePhotos(ExportHost& host)
{
    SaveMedia(host, kPhotos);
}

void fncSaveVideos(ExportHost& host)
{
    SaveMedia(host, kVideos);
}

void fncSaveCameraRollVideos(ExportHost& host)
{
    SaveMedia(host, kCameraRollVideos);
}

void fncSaveRecordings(ExportHost& host)
{
    const std::optional<FileItem> objFolder =
        Begin(host, CountKind::Recordings, u"No recording found in this Backup Profile!");
    if (!objFolder) {
        return;
    }
    RecordingCopies copies{
        host,        *host.SelectedProfile(), host.Manifest().clsData, *objFolder, CopyTally(),
        std::nullopt};
    const Status statusDatabase = CopyRecordings(copies);
    host.HideProgress();

    QStringList clsFailures;
    if (!statusDatabase.ok()) {
        clsFailures.append(QStringLiteral("The recordings database of this Backup Profile cannot "
                                          "be read.\n") +
                           statusDatabase.message());
    }
    if (copies.tally.Failed()) {
        clsFailures.append(copies.tally.FailureText(u"Recordings", *objFolder));
    }
    if (!clsFailures.isEmpty()) {
        ShowStop(clsFailures.join(u'\n'));
    } else if (copies.objLastCopy) {
        host.ShowBanner(QStringLiteral("Recordings extraction is completed successfully."),
                        kGotoFolder, *copies.objLastCopy);
    }
}

}  // namespace Export
