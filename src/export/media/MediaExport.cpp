#include "export/media/MediaExport.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <optional>

#include "backup/BackupDatabase.h"
#include "backup/BackupGlobals.h"
#include "backup/ClsBackupProfile.h"
#include "backup/DeviceModels.h"
#include "backup/MediaRecords.h"
#include "backup/SharedHelpers.h"
#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "export/OutputNames.h"
#include "manifest/ClsMbdb.h"
#include "platform/Dialogs.h"
#include "platform/FileCopy.h"
#include "platform/FileItem.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"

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
    // Copies source into objFolder as strName, noted in pNewName when given; true when the copy
    // was made.
    bool Copy(const FileItem& source, const OutputFolder& objFolder, const QString& strName,
              NewFiles* pNewName)
    {
        const Status status = fncCopyFileInto(source, objFolder, strName, pNewName);
        if (status.ok()) {
            ++intCopied;
            return true;
        }
        Fail(status);
        return false;
    }

    // Counts a copy that could not be made.
    void Fail(const Status& status)
    {
        if (intFailed == 0) {
            strFirstFailure = status.message();
        }
        ++intFailed;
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

// Where the copies of one export go: the chosen folder, held open, and the names given so far.
struct CopyTarget
{
    OutputFolder objFolder;
    Export::OutputNames objNames;

    // The name for a copy of the backed-up file strName, with strPrefix before it: never one that
    // an earlier copy of this export got (" (2)", " (3)"... go before the extension).
    QString NameFor(const QString& strPrefix, const QString& strName)
    {
        const qsizetype intDot = strName.lastIndexOf(u'.');
        if (intDot <= 0) {
            return objNames.Next(strPrefix + strName, QString());
        }
        return objNames.Next(strPrefix + strName.left(intDot), strName.mid(intDot));
    }
};

// A folder in the way of a copy cannot be replaced: it counts as a copy that failed, and no
// question is asked about it. True when that is so.
bool FolderInTheWay(const OutputFolder& objFolder, const QString& strName, CopyTally& tally)
{
    if (objFolder.EntryAt(strName) != OutputFolder::Entry::Folder) {
        return false;
    }
    tally.Fail(Status::IoError(objFolder.Child(strName).NativePath() +
                               QStringLiteral(" is a folder and cannot be overwritten.")));
    return true;
}

// The steps every media export takes before it copies: nothing without a profile, the refusal of
// an encrypted one, the progress bar, the count and the folder, opened. Gives where the copies go,
// or nothing when the export is over (the bar is hidden again; a folder that cannot be opened has
// had its stop box).
std::optional<CopyTarget> Begin(ExportHost& host, CountKind intCount, QStringView strNothingFound,
                                QStringView strKind)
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
    const std::optional<FileItem> objChosen = Dialogs().FolderPicker();
    if (!objChosen) {
        host.HideProgress();
        return std::nullopt;
    }
    Status status;
    std::optional<OutputFolder> objFolder = OutputFolder::Open(*objChosen, &status);
    if (!objFolder) {
        host.HideProgress();
        CopyTally tally;
        tally.Fail(status);
        ShowStop(tally.FailureText(strKind, *objChosen));
        return std::nullopt;
    }
    return CopyTarget{std::move(*objFolder), {}};
}

// The stored file of a manifest record in the profile folder, when the backup holds it: a regular
// file (a FIFO, device or folder in its place counts as missing).
std::optional<FileItem> StoredFile(const ClsBackupProfile& profile, const ClsData& record)
{
    std::optional<FileItem> objSource =
        FileItem::FromPath(profile.strPath() + record.StoredFileName());
    if (!objSource || !objSource->RegularFile()) {
        return std::nullopt;
    }
    return objSource;
}

void SaveMedia(ExportHost& host, const MediaExportKind& kind)
{
    std::optional<CopyTarget> target =
        Begin(host, kind.intCount, kind.strNothingFound, kind.strKind);
    if (!target) {
        return;
    }
    const FileItem& objFolder = target->objFolder.Item();
    // Copies (cheap: shared data), so that nothing the host does while the loop yields can pull
    // the records or the profile away under it.
    const ClsBackupProfile profile = *host.SelectedProfile();
    const QList<ClsData> clsRecords = host.Manifest().clsData;
    const qsizetype intUpper = clsRecords.size() - 1;
    OverwriteDialogue dialogue;
    CopyTally tally;
    // The copies under names that nothing held before: only an export ended from outside takes
    // them away.
    NewFiles objNewCopies;
    // Whether the last taken record whose stored file exists was copied: it decides the banner.
    bool blnCopied = false;
    for (qsizetype j = 0; j <= intUpper; ++j) {
        const ClsData& record = clsRecords.at(j);
        if (kind.fncTakes(record)) {
            const std::optional<FileItem> objSource = StoredFile(profile, record);
            const QString strName = fncFilenameFromPath(record.strPath());
            if (objSource && IsUsableName(strName)) {
                const QString strCopyName = target->NameFor(QString(), strName);
                const OutputFolder& objInto = target->objFolder;
                const bool blnNewName = objInto.EntryAt(strCopyName) == OutputFolder::Entry::None;
                blnCopied = !FolderInTheWay(objInto, strCopyName, tally) &&
                            dialogue.Decide(strCopyName, !blnNewName) &&
                            tally.Copy(*objSource, objInto, strCopyName,
                                       blnNewName ? &objNewCopies : nullptr);
            }
            host.SetProgress(Percent(j, intUpper));
        }
        host.Yield();
    }
    objNewCopies.Keep();
    host.HideProgress();
    if (tally.Failed()) {
        ShowStop(tally.FailureText(kind.strKind, objFolder));
    } else if (blnCopied) {
        host.ShowBanner(kind.strBanner.toString(), kGotoFolder, objFolder);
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
    CopyTarget target;
    CopyTally tally;
    std::optional<FileItem> objLastCopy;  // the file copied last
    NewFiles objNewCopies;                // the copies under names that nothing held before
};

// Copies the recording of one row of the recordings database, whose path the row gives, unless
// its name is in the folder already and the user declines to replace it.
void CopyRecording(RecordingCopies& copies, const QString& strRecordingPath)
{
    const QString strName = fncFilenameFromPath(strRecordingPath);
    if (!IsUsableName(strName)) {
        return;
    }
    const QString strDestinationName = copies.target.NameFor(QStringLiteral("Recording_"), strName);
    const OutputFolder& objInto = copies.target.objFolder;
    if (FolderInTheWay(objInto, strDestinationName, copies.tally) ||
        (objInto.EntryAt(strDestinationName) != OutputFolder::Entry::None &&
         !AskYes(strDestinationName + kExistsText))) {
        return;
    }
    const bool blnNewName = objInto.EntryAt(strDestinationName) == OutputFolder::Entry::None;
    for (const ClsData& record : copies.clsRecords) {
        std::optional<FileItem> objSource;
        if (IsRecordingRecord(record, strRecordingPath)) {
            objSource = StoredFile(copies.profile, record);
            if (objSource && copies.tally.Copy(*objSource, objInto, strDestinationName,
                                               blnNewName ? &copies.objNewCopies : nullptr)) {
                copies.objLastCopy = objInto.Child(strDestinationName);
            }
        }
        copies.host.Yield();
        if (objSource) {
            return;
        }
    }
}

// Copies the recording of every row of the recordings database, moving the progress bar after
// each. Ok, or why the database could not be opened or read to its end.
Status CopyRecordings(RecordingCopies& copies)
{
    SqlDatabase objDatabase;
    fncSetBackupDatabase(objDatabase, copies.profile.strPath(), BackupDatabases::kRecordings,
                         copies.host.Manifest());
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
    std::optional<CopyTarget> target = Begin(
        host, CountKind::Recordings, u"No recording found in this Backup Profile!", u"Recordings");
    if (!target) {
        return;
    }
    RecordingCopies copies{host,
                           *host.SelectedProfile(),
                           host.Manifest().clsData,
                           std::move(*target),
                           CopyTally(),
                           std::nullopt,
                           {}};
    const Status statusDatabase = CopyRecordings(copies);
    host.HideProgress();

    if (!statusDatabase.ok()) {
        // The recordings cannot be read to the end: the copies of this export go again (one that
        // replaced an earlier file after the user's Yes stays).
        copies.objNewCopies.RemoveAll();
        ShowStop(
            QStringLiteral("The recordings database of this Backup Profile cannot be read.\n") +
            statusDatabase.message());
        return;
    }
    // The copies stay, whatever the end says.
    copies.objNewCopies.Keep();
    if (copies.tally.Failed()) {
        ShowStop(copies.tally.FailureText(u"Recordings", copies.target.objFolder.Item()));
    } else if (copies.objLastCopy) {
        host.ShowBanner(QStringLiteral("Recordings extraction is completed successfully."),
                        kGotoFolder, *copies.objLastCopy);
    }
}

}  // namespace Export
