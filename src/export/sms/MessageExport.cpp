#include "export/sms/MessageExport.h"

#include <ctime>
#include <optional>

#include "backup/BackupGlobals.h"
#include "backup/ClsBackupProfile.h"
#include "backup/DataCounts.h"
#include "backup/DeviceModels.h"
#include "backup/TextEscaping.h"
#include "platform/DateTime.h"
#include "platform/Dialogs.h"
#include "platform/FileItem.h"
#include "platform/SqlDatabase.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC: where the dates of the new
// messages schema count from.
constexpr qint64 kNewSchemaEpoch = 978307200;

// The moments of every plausible message, 1970-01-01 up to 2100-01-01 (UTC), whose local parts the
// C library gives directly; the others take the general way through DateTime.
constexpr qint64 kFirstFastSecond = 0;
constexpr qint64 kLastFastSecond = 4102444800;

// The date-time text of any moment, through DateTime.
QString SlowDateTimeText(double dblSeconds)
{
    DateTime objMoment;
    objMoment.SetTotalSeconds(dblSeconds);
    return objMoment.SQLDateTime();
}

void ShowStop(const QString& strText)
{
    Dialogs().MessageBox(strText, MessageCodes::kIconStop, QString());
}

void ShowNote(const QString& strText)
{
    Dialogs().MessageBox(strText, MessageCodes::kIconNote, QString());
}

void ShowUnreadable(const Status& status)
{
    QString strText =
        QStringLiteral("The messages database of this Backup Profile cannot be read.");
    if (!status.message().isEmpty()) {
        strText += QStringLiteral("\n\n") + status.message();
    }
    ShowStop(strText);
}

void ShowUnwritable(const Status& status)
{
    ShowStop(QStringLiteral("The file could not be written.\n\n") + status.message());
}

// The steps between the progress bar and the banner. Gives the output when it was written.
std::optional<FileItem> WriteMessages(ExportHost& objHost, const MessageExportPlan& objPlan)
{
    if (fncIntegerFromString(objHost.CountText(objPlan.enuCount)) <= 0) {
        ShowNote(objPlan.strNoneFoundText);
        return std::nullopt;
    }

    const std::optional<FileItem> objFolder = Dialogs().FolderPicker();
    if (!objFolder.has_value()) {
        return std::nullopt;
    }
    // A device name may hold "/": the output still lies directly inside the chosen folder.
    const FileItem objOutput = objFolder->Child(fncSafeFileName(
        objPlan.strNamePrefix + objHost.DeviceName() + u'.' + objPlan.strExtension));
    bool blnGoAhead = true;
    if (objOutput.Exists()) {
        blnGoAhead =
            Dialogs().MessageBox(
                objOutput.AbsolutePath() + QStringLiteral(" exists, do you want to overwrite it?"),
                MessageCodes::kYesNoQuestion, QString()) == MessageCodes::kAnswerYes;
    }

    std::optional<FileItem> objDataFolder;
    if (!objPlan.strDataFolderName.isEmpty()) {
        objDataFolder = objFolder->Child(fncSafeFileName(objPlan.strDataFolderName));
        if (!objDataFolder->Directory()) {
            // A failure shows later, as copies into the folder that fail.
            objDataFolder->CreateAsFolder();
        }
    }
    if (!blnGoAhead) {
        return std::nullopt;
    }

    const ClsBackupProfile* objProfile = objHost.SelectedProfile();
    if (objProfile == nullptr) {
        return std::nullopt;
    }
    const QString strDatabasePath = objProfile->strPath() + BackupDatabases::kMessages;
    const std::optional<FileItem> objDatabaseFile = FileItem::FromPath(strDatabasePath);
    if (!objDatabaseFile.has_value()) {
        ShowUnreadable(Status::NotFound(strDatabasePath + QStringLiteral(" is no absolute path.")));
        return std::nullopt;
    }
    SqlDatabase objDatabase;
    objDatabase.SetDatabaseFile(*objDatabaseFile);
    if (!objDatabase.Connect()) {
        ShowUnreadable(objDatabase.status());
        return std::nullopt;
    }
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(objPlan.strQuery);
    if (!objCursor.has_value()) {
        ShowUnreadable(objDatabase.status());
        return std::nullopt;
    }
    const qint64 intRowCount = objCursor->RecordCount();
    if (!objCursor->status().ok()) {
        ShowUnreadable(objCursor->status());
        return std::nullopt;
    }
    if (intRowCount <= 0) {
        ShowNote(objPlan.strNoneFoundText);
        return std::nullopt;
    }

    TextWriter objWriter;
    if (const Status status = objWriter.Create(objOutput); !status.ok()) {
        ShowUnwritable(status);
        return std::nullopt;
    }
    objWriter.WriteBytes(TextWriter::ByteOrderMark());
    objWriter.WriteBytes(objPlan.bytBeginning);

    const int intDateColumn = objCursor->ColumnIndex(QStringLiteral("date"));
    const int intPartyColumn = objCursor->ColumnIndex(fncIsNewMessagesSchema(objPlan.intOSMajor)
                                                          ? QStringLiteral("id")
                                                          : QStringLiteral("address"));
    const int intTextColumn = objCursor->ColumnIndex(QStringLiteral("text"));
    const FileItem* pDataFolder = objDataFolder.has_value() ? &*objDataFolder : nullptr;
    objCursor->MoveFirst();
    qint64 intRowIndex = 0;
    while (!objCursor->EndOfFile() && objWriter.status().ok()) {
        const MessageRow objRow{
            fncMessageDateTimeText(objCursor->FieldAt(intDateColumn).IntegerValue(),
                                   objPlan.intOSMajor),
            objCursor->FieldAt(intPartyColumn).StringValue(),
            objCursor->FieldAt(intTextColumn).StringValue()};
        objPlan.fncWriteRow(MessageRowContext{objRow, *objCursor, objDatabase, objWriter,
                                              pDataFolder, objPlan.strDataFolderName, objHost});
        objCursor->MoveNext();
        objHost.SetProgress(fncMessageProgress(intRowIndex, intRowCount));
        ++intRowIndex;
        objHost.Yield();
    }
    if (!objCursor->status().ok()) {
        // The walk broke off: a partial file must not replace the earlier one. The writer is
        // dropped unclosed, which leaves the file system as it was.
        ShowUnreadable(objCursor->status());
        return std::nullopt;
    }
    objWriter.WriteBytes(objPlan.bytEnd);
    if (const Status status = objWriter.Close(); !status.ok()) {
        ShowUnwritable(status);
        return std::nullopt;
    }
    return objOutput;
}

}  // namespace

bool fncIsNewMessagesSchema(qint32 intOSMajor)
{
    return intOSMajor >= 6;
}

QString fncMessageDateTimeText(qint64 intDate, qint32 intOSMajor)
{
    const qint64 intEpoch = fncIsNewMessagesSchema(intOSMajor) ? kNewSchemaEpoch : 0;
    // Added as doubles: exact for every date a calendar can show, and no overflow for any stored
    // value (DateTime holds a moment beyond the calendar's range at its end).
    const double dblSeconds = static_cast<double>(intEpoch) + static_cast<double>(intDate);
    // This text is made once per message, so the common case asks the C library for the local
    // parts directly, as DateTime itself does underneath, and writes the digits by hand.
    if (dblSeconds < static_cast<double>(kFirstFastSecond) ||
        dblSeconds >= static_cast<double>(kLastFastSecond)) {
        return SlowDateTimeText(dblSeconds);
    }
    const auto intSeconds = static_cast<std::time_t>(dblSeconds);
    std::tm objLocal = {};
    tzset();
    if (localtime_r(&intSeconds, &objLocal) == nullptr) {
        return SlowDateTimeText(dblSeconds);
    }
    char16_t chrText[] = u"0000-00-00 00:00:00";
    const auto PutDigits = [&chrText](qsizetype intLast, int intValue, int intDigits) {
        for (int i = 0; i < intDigits; ++i, intValue /= 10) {
            chrText[intLast - i] = static_cast<char16_t>(u'0' + intValue % 10);
        }
    };
    PutDigits(3, objLocal.tm_year + 1900, 4);
    PutDigits(6, objLocal.tm_mon + 1, 2);
    PutDigits(9, objLocal.tm_mday, 2);
    PutDigits(12, objLocal.tm_hour, 2);
    PutDigits(15, objLocal.tm_min, 2);
    PutDigits(18, objLocal.tm_sec, 2);
    return QString(reinterpret_cast<const QChar*>(chrText), 19);
}

int fncMessageProgress(qint64 intRowIndex, qint64 intRowCount)
{
    if (intRowCount <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(intRowIndex) / static_cast<double>(intRowCount) *
                            100.0);
}

bool fncMessageExportMayStart(ExportHost& objHost)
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

void fncRunMessageExport(ExportHost& objHost, const MessageExportPlan& objPlan)
{
    objHost.SetProgress(0);
    const std::optional<FileItem> objOutput = WriteMessages(objHost, objPlan);
    objHost.HideProgress();
    if (objOutput.has_value()) {
        objHost.ShowBanner(objPlan.strBannerText, QStringLiteral("Goto File"), *objOutput);
    }
}

}  // namespace Export
