#include "export/SingleFileExport.h"

#include <optional>

#include "backup/BackupGlobals.h"
#include "backup/ClsBackupProfile.h"
#include "backup/DeviceModels.h"
#include "backup/TextEscaping.h"
#include "platform/Dialogs.h"
#include "platform/FileCopy.h"
#include "platform/FileItem.h"
#include "platform/SqlDatabase.h"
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

// The steps between the progress bar and the banner. Gives the output when it was written.
std::optional<FileItem> WriteOutput(ExportHost& objHost, const SingleFileExportPlan& objPlan)
{
    const std::optional<FileItem> objFolder =
        fncAskExportFolder(objHost, objPlan.enuCount, objPlan.strNoneFoundText);
    if (!objFolder.has_value()) {
        return std::nullopt;
    }
    // A device name may hold "/": the output still lies directly inside the chosen folder.
    const FileItem objOutput = objFolder->Child(fncSafeFileName(
        objPlan.strNamePrefix + objHost.DeviceName() + u'.' + objPlan.strExtension));
    const OutputAnswer enuAnswer = fncAskOutput(objOutput, objPlan.enuQuestionNaming);
    if (enuAnswer == OutputAnswer::Refused) {
        return std::nullopt;
    }

    std::optional<FileItem> objDataFolder;
    if (!objPlan.strDataFolderName.isEmpty()) {
        objDataFolder = objFolder->Child(fncSafeFileName(objPlan.strDataFolderName));
        if (const Status status = objDataFolder->CreateAsFolder(); !status.ok()) {
            fncShowUnwritable(status);
            return std::nullopt;
        }
    }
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

    const FileItem* pDataFolder = objDataFolder.has_value() ? &*objDataFolder : nullptr;
    Status objRowStatus;
    const ExportRows objRows{objDatabase, *objCursor,  pDataFolder, objPlan.strDataFolderName,
                             objHost,     objRowStatus};
    ExportRowWriter fncWriteRow;
    if (const Status status = objPlan.fncBeginRows(objRows, &fncWriteRow); !status.ok()) {
        fncShowUnreadable(objPlan.strUnreadableText, status);
        return std::nullopt;
    }

    TextWriter objWriter;
    if (const Status status = objWriter.Create(objOutput); !status.ok()) {
        fncShowUnwritable(status);
        return std::nullopt;
    }
    if (objPlan.blnByteOrderMark) {
        objWriter.WriteBytes(TextWriter::ByteOrderMark());
    }
    objWriter.WriteBytes(objPlan.bytBeginning);

    objCursor->MoveFirst();
    qint64 intRowIndex = 0;
    while (!objCursor->EndOfFile() && objWriter.status().ok() && objRowStatus.ok()) {
        fncWriteRow(objWriter);
        objCursor->MoveNext();
        objHost.SetProgress(fncExportProgress(intRowIndex, intRowCount));
        ++intRowIndex;
        objHost.Yield();
    }
    // When the walk broke off, a partial file must not replace the earlier one. The writer is
    // dropped unclosed, which leaves the file system as it was.
    if (!objCursor->status().ok()) {
        fncShowUnreadable(objPlan.strUnreadableText, objCursor->status());
        return std::nullopt;
    }
    if (!objRowStatus.ok()) {
        fncShowUnreadable(objPlan.strUnreadableText, objRowStatus);
        return std::nullopt;
    }
    objWriter.WriteBytes(objPlan.bytEnd);
    if (const Status status = objWriter.Close(); !status.ok()) {
        fncShowUnwritable(status);
        return std::nullopt;
    }
    if (objPlan.fncAfterRows) {
        if (const Status status = objPlan.fncAfterRows(); !status.ok()) {
            ShowStop(status.message());
            return std::nullopt;
        }
    }
    return objOutput;
}

}  // namespace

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
    const QString strDatabasePath = objProfile->strPath() + strDatabase;
    const std::optional<FileItem> objDatabaseFile = FileItem::FromPath(strDatabasePath);
    if (!objDatabaseFile.has_value()) {
        fncShowUnreadable(
            strUnreadableText,
            Status::NotFound(strDatabasePath + QStringLiteral(" is no absolute path.")));
        return std::nullopt;
    }
    objDatabase.SetDatabaseFile(*objDatabaseFile);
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
