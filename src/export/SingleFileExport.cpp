#include "export/SingleFileExport.h"

#include <QSet>
#include <QStringList>
#include <optional>

#include "backup/BackupDatabase.h"
#include "backup/BackupGlobals.h"
#include "backup/ClsBackupProfile.h"
#include "backup/DeviceModels.h"
#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/OutputNames.h"
#include "platform/Dialogs.h"
#include "platform/FileCopy.h"
#include "platform/FileItem.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

void ShowStop(const QString& strText)
{
    Dialogs().MessageBox(strText, MessageCodes::kIconStop, QString());
}

void ShowNote(const QString& strText)
{
    Dialogs().MessageBox(strText, MessageCodes::kIconNote, QString());
}

// Whether the folder of an export of one file per row may be written into: a folder under its
// name gives the question whether to overwrite it, anything else there a stop box.
OutputAnswer AskFolderOutput(const OutputFolder& objChosen, const QString& strName)
{
    const FileItem objOutput = objChosen.Child(strName);
    switch (objChosen.EntryAt(strName)) {
        case OutputFolder::Entry::None:
            return OutputAnswer::Write;
        case OutputFolder::Entry::Folder:
            break;
        default:
            ShowStop(objOutput.NativePath() +
                     QStringLiteral(" exists and is not a folder. Nothing was written."));
            return OutputAnswer::Refused;
    }
    const int intAnswer = Dialogs().MessageBox(
        objOutput.NativePath() + QStringLiteral(" folder exists, do you want to overwrite it?"),
        MessageCodes::kYesNoQuestion, QString());
    return intAnswer == MessageCodes::kAnswerYes ? OutputAnswer::Write : OutputAnswer::Keep;
}

// The stop box of a folder the export could not make or open: nothing was written.
void ShowFolderRefused(const Status& status)
{
    ShowStop(status.message() + QStringLiteral(" Nothing was written."));
}

// Starts objWriter on the file strName of objFolder with what comes before the rows. Ok, or why
// the file cannot be made.
Status StartFile(TextWriter& objWriter, const OutputFolder& objFolder, const QString& strName,
                 const SingleFileExportPlan& objPlan, NewFiles* pNewName = nullptr)
{
    if (Status status = objWriter.Create(objFolder, strName, pNewName); !status.ok()) {
        return status;
    }
    if (objPlan.blnByteOrderMark) {
        objWriter.WriteBytes(TextWriter::ByteOrderMark());
    }
    objWriter.WriteBytes(objPlan.bytBeginning);
    return Status::OK();
}

// Ends the file of objWriter with what comes after the rows and puts it in place. Ok, or why
// that failed (also a write before it that failed).
Status FinishFile(TextWriter& objWriter, const SingleFileExportPlan& objPlan)
{
    objWriter.WriteBytes(objPlan.bytEnd);
    return objWriter.Close();
}

// The stop box of a file of an export of one file per row that could not be written: why, and,
// when files of the export were written into objFolder before it (they stay), how many.
void ShowRowFileUnwritable(const Status& status, qint64 intWritten, qint64 intRows,
                           const OutputFolder& objFolder)
{
    QString strText = QStringLiteral("The file could not be written.\n\n") + status.message();
    if (intWritten > 0) {
        strText += QStringLiteral("\n\n%1 of the %2 files were written into %3 before it.")
                       .arg(intWritten)
                       .arg(intRows)
                       .arg(objFolder.Item().NativePath());
    }
    ShowStop(strText);
}

// The steps between the progress bar and the banner. Gives the output when it was written.
std::optional<FileItem> WriteOutput(ExportHost& objHost, const SingleFileExportPlan& objPlan)
{
    const std::optional<FileItem> objFolder =
        fncAskExportFolder(objHost, objPlan.enuCount, objPlan.strNoneFoundText);
    if (!objFolder.has_value()) {
        return std::nullopt;
    }
    Status objOpenStatus;
    const std::optional<OutputFolder> objChosen = OutputFolder::Open(*objFolder, &objOpenStatus);
    if (!objChosen.has_value()) {
        fncShowUnwritable(objOpenStatus);
        return std::nullopt;
    }
    const bool blnFilePerRow = static_cast<bool>(objPlan.fncRowFileName);
    // A device name may hold "/" and be of any length: the output still lies directly inside the
    // chosen folder, under a name the file system takes.
    const QString strOutputName =
        fncSafeFileName(fncFitFileName(objPlan.strNamePrefix + objHost.DeviceName(),
                                       blnFilePerRow ? QString() : u'.' + objPlan.strExtension));
    const FileItem objOutput = objChosen->Child(strOutputName);
    const OutputAnswer enuAnswer = blnFilePerRow
                                       ? AskFolderOutput(*objChosen, strOutputName)
                                       : fncAskOutput(objOutput, objPlan.enuQuestionNaming);
    if (enuAnswer != OutputAnswer::Write) {
        return std::nullopt;
    }

    SqlDatabase objDatabase;
    std::optional<RecordCursor> objCursor =
        fncQueryExportRows(objHost, objDatabase, objPlan.strDatabase, objPlan.strQuery,
                           objPlan.strUnreadableText, objPlan.strNoneFoundText);
    if (!objCursor.has_value()) {
        return std::nullopt;
    }
    const qint64 intRowCount = objCursor->RecordCount();

    // What the export puts in place under new names (the folders it makes, the files of its rows,
    // the copies of its data folder), taken away again when it ends without its output.
    NewFiles objNewFiles;
    // The folders the rows go into are made, or opened, only now that there are rows to write,
    // and never through a link.
    std::optional<OutputFolder> objDataFolder;
    if (!objPlan.strDataFolderName.isEmpty()) {
        Status status;
        objDataFolder = objChosen->OpenSubfolder(fncSafeFileName(objPlan.strDataFolderName), true,
                                                 &status, &objNewFiles);
        if (!objDataFolder.has_value()) {
            ShowFolderRefused(status);
            return std::nullopt;
        }
    }
    std::optional<OutputFolder> objRowFolder;
    if (blnFilePerRow) {
        Status status;
        objRowFolder = objChosen->OpenSubfolder(strOutputName, true, &status, &objNewFiles);
        if (!objRowFolder.has_value()) {
            ShowFolderRefused(status);
            return std::nullopt;
        }
    }

    const OutputFolder* pDataFolder = objDataFolder.has_value() ? &*objDataFolder : nullptr;
    Status objRowStatus;
    LookupFailures objFailures;
    const ExportRows objRows{objDatabase, *objCursor,   pDataFolder, objPlan.strDataFolderName,
                             objHost,     objRowStatus, objFailures, objNewFiles};
    ExportRowWriter fncWriteRow;
    if (const Status status = objPlan.fncBeginRows(objRows, &fncWriteRow); !status.ok()) {
        fncShowUnreadable(objPlan.strUnreadableText, status);
        return std::nullopt;
    }

    // The one output, or the file of the current row.
    TextWriter objWriter;
    OutputNames objRowNames;
    if (!blnFilePerRow) {
        if (const Status status = StartFile(objWriter, *objChosen, strOutputName, objPlan);
            !status.ok()) {
            fncShowUnwritable(status);
            return std::nullopt;
        }
    }
    // A row's file never takes the name of a folder that is there.
    const OutputNames::NameTaken fncFolderThere = [&objRowFolder](const QString& strName) {
        return objRowFolder->EntryAt(strName) == OutputFolder::Entry::Folder;
    };

    objCursor->MoveFirst();
    qint64 intRowIndex = 0;
    // Why the file of a row could not be written.
    Status objRowFileStatus;
    while (!objCursor->EndOfFile() && objWriter.status().ok() && objRowFileStatus.ok() &&
           objRowStatus.ok() && objFailures.Abandoned().ok()) {
        if (blnFilePerRow) {
            const QString strRowName = objRowNames.Next(
                objPlan.fncRowFileName(*objCursor), u'.' + objPlan.strExtension, fncFolderThere);
            const bool blnNewName = objRowFolder->EntryAt(strRowName) == OutputFolder::Entry::None;
            objRowFileStatus = StartFile(objWriter, *objRowFolder, strRowName, objPlan,
                                         blnNewName ? &objNewFiles : nullptr);
            if (!objRowFileStatus.ok()) {
                break;
            }
            fncWriteRow(objWriter);
            objFailures.EndRow();
            if (!objRowStatus.ok() || !objFailures.Abandoned().ok()) {
                break;
            }
            objRowFileStatus = FinishFile(objWriter, objPlan);
            if (!objRowFileStatus.ok()) {
                break;
            }
        } else {
            fncWriteRow(objWriter);
            objFailures.EndRow();
        }
        objCursor->MoveNext();
        objHost.SetProgress(fncExportProgress(intRowIndex, intRowCount));
        ++intRowIndex;
        objHost.Yield();
    }
    if (!objRowFileStatus.ok()) {
        // The files of the rows before it are whole, and stay.
        objNewFiles.Keep();
        ShowRowFileUnwritable(objRowFileStatus, intRowIndex, intRowCount, *objRowFolder);
        return std::nullopt;
    }
    // When the database cannot be read to the end, nothing of the export stays: a partial file
    // does not replace the earlier one (the writer is dropped unclosed, which leaves the file
    // system as it was), and the files put in place under new names go again.
    Status objUnreadable = objCursor->status();
    for (const Status& status : {objRowStatus, objFailures.Abandoned()}) {
        if (objUnreadable.ok()) {
            objUnreadable = status;
        }
    }
    if (!objUnreadable.ok()) {
        objWriter.Drop();
        objNewFiles.RemoveAll();
        fncShowUnreadable(objPlan.strUnreadableText, objUnreadable);
        return std::nullopt;
    }
    if (!blnFilePerRow) {
        if (const Status status = FinishFile(objWriter, objPlan); !status.ok()) {
            // Nothing refers to the copies of an output that is not there.
            objNewFiles.RemoveAll();
            fncShowUnwritable(status);
            return std::nullopt;
        }
    }
    objNewFiles.Keep();
    // The output is in place; what it lacks is said instead of the banner.
    QStringList clsShortfalls;
    if (objFailures.RowsLosingValues() > 0) {
        clsShortfalls.append(fncLookupFailureText(objOutput.NativePath(),
                                                  objFailures.RowsLosingValues(), intRowCount,
                                                  objFailures.FirstFailure()));
    }
    if (objPlan.fncAfterRows) {
        if (const Status status = objPlan.fncAfterRows(); !status.ok()) {
            clsShortfalls.append(objOutput.NativePath() + QStringLiteral(" was written, but ") +
                                 status.message());
        }
    }
    if (!clsShortfalls.isEmpty()) {
        ShowStop(clsShortfalls.join(QStringLiteral("\n\n")));
        return std::nullopt;
    }
    return objOutput;
}

}  // namespace

void LookupFailures::Add(const Status& status)
{
    if (status.ok()) {
        return;
    }
    if (status.code() == Status::Code::Cancelled) {
        if (objAbandoned.ok()) {
            objAbandoned = status;
        }
        return;
    }
    if (objFirst.ok()) {
        objFirst = status;
    }
    blnThisRow = true;
}

void LookupFailures::EndRow()
{
    if (blnThisRow) {
        ++intRows;
        blnThisRow = false;
    }
}

QString fncLookupFailureText(const QString& strOutputPath, qint64 intLost, qint64 intRows,
                             const Status& firstFailure)
{
    return QStringLiteral(
               "%1 was written, but not every value of %2 of its %3 rows could be read from the "
               "database.\n\n%4")
        .arg(strOutputPath)
        .arg(intLost)
        .arg(intRows)
        .arg(firstFailure.message());
}

int fncExportProgress(qint64 intRowIndex, qint64 intRowCount)
{
    if (intRowCount <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(intRowIndex) / static_cast<double>(intRowCount) *
                            100.0);
}

std::optional<FileItem> fncAskExportFolder(ExportHost& objHost, CountKind enuCount,
                                           const QString& strNoneFoundText)
{
    if (fncIntegerFromString(objHost.CountText(enuCount)) <= 0) {
        ShowNote(strNoneFoundText);
        return std::nullopt;
    }
    return Dialogs().FolderPicker();
}

std::optional<RecordCursor> fncQueryExportRows(ExportHost& objHost, SqlDatabase& objDatabase,
                                               const QString& strDatabase, const QString& strQuery,
                                               const QString& strUnreadableText,
                                               const QString& strNoneFoundText)
{
    const ClsBackupProfile* objProfile = objHost.SelectedProfile();
    if (objProfile == nullptr) {
        return std::nullopt;
    }
    if (!fncSetBackupDatabase(objDatabase, objProfile->strPath(), strDatabase,
                              objHost.Manifest())) {
        fncShowUnreadable(strUnreadableText,
                          Status::NotFound(objProfile->strPath() + strDatabase +
                                           QStringLiteral(" is no absolute path.")));
        return std::nullopt;
    }
    if (!objDatabase.Connect()) {
        fncShowUnreadable(strUnreadableText, objDatabase.status());
        return std::nullopt;
    }
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(strQuery);
    if (!objCursor.has_value()) {
        fncShowUnreadable(strUnreadableText, objDatabase.status());
        return std::nullopt;
    }
    const qint64 intRowCount = objCursor->RecordCount();
    if (!objCursor->status().ok()) {
        fncShowUnreadable(strUnreadableText, objCursor->status());
        return std::nullopt;
    }
    if (intRowCount <= 0) {
        ShowNote(strNoneFoundText);
        return std::nullopt;
    }
    return objCursor;
}

void fncShowUnreadable(const QString& strUnreadableText, const Status& status)
{
    QString strText = strUnreadableText;
    if (!status.message().isEmpty()) {
        strText += QStringLiteral("\n\n") + status.message();
    }
    ShowStop(strText);
}

bool fncExportMayStart(ExportHost& objHost)
{
    if (objHost.SelectedProfile() == nullptr) {
        return false;
    }
    if (blnBackupEncrypted) {
        ShowStop(
            QStringLiteral("Encrypted backup profile cannot be recovered at this version yet!"));
        return false;
    }
    return true;
}

OutputAnswer fncAskOutput(const FileItem& objOutput, OutputNaming enuNaming)
{
    if (objOutput.Directory()) {
        ShowStop(objOutput.NativePath() +
                 QStringLiteral(" is a folder and cannot be overwritten. Nothing was written."));
        return OutputAnswer::Refused;
    }
    if (!fncEntryExists(objOutput)) {
        return OutputAnswer::Write;
    }
    const QString strName =
        enuNaming == OutputNaming::FileName ? objOutput.Name() : objOutput.AbsolutePath();
    const int intAnswer =
        Dialogs().MessageBox(strName + QStringLiteral(" exists, do you want to overwrite it?"),
                             MessageCodes::kYesNoQuestion, QString());
    return intAnswer == MessageCodes::kAnswerYes ? OutputAnswer::Write : OutputAnswer::Keep;
}

void fncShowUnwritable(const Status& status)
{
    ShowStop(QStringLiteral("The file could not be written.\n\n") + status.message());
}

void fncRunSingleFileExport(ExportHost& objHost, const SingleFileExportPlan& objPlan)
{
    objHost.SetProgress(0);
    const std::optional<FileItem> objOutput = WriteOutput(objHost, objPlan);
    objHost.HideProgress();
    if (objOutput.has_value()) {
        objHost.ShowBanner(objPlan.strBannerText, QStringLiteral("Goto File"), *objOutput);
    }
}

}  // namespace Export
