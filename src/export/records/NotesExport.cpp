#include "export/records/NotesExport.h"

#include "backup/DataCounts.h"
#include "backup/TextEscaping.h"
#include "export/ExportHost.h"
#include "export/PagePolicy.h"
#include "export/SingleFileExport.h"
#include "platform/DateTime.h"
#include "platform/FileItem.h"
#include "platform/SqlDatabase.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC: where note times count from.
constexpr double kNotesEpoch = 978307200;

const QString kNoneFoundText = QStringLiteral("No note found in this Backup Profile!");
const QString kUnreadableText =
    QStringLiteral("The notes database of this Backup Profile cannot be read.");

// The columns of the query that the pages are made of.
struct NoteColumns
{
    int intNumber = -1;
    int intTitle = -1;
    int intContent = -1;
    int intCreated = -1;
    int intModified = -1;
};

// Writes the page of the note on which objCursor stands into objFolder, unless it gets none. Gives
// the page when it was written; nothing when the note gets no page, and nothing with *status set
// when the page could not be written (a stop box said why).
std::optional<FileItem> WritePage(const RecordCursor& objCursor, const NoteColumns& columns,
                                  const FileItem& objFolder, Status* status)
{
    const std::optional<QString> strName =
        fncNoteFileName(objCursor.FieldAt(columns.intNumber).StringValue());
    if (!strName.has_value()) {
        return std::nullopt;
    }
    const FileItem objPage = objFolder.Child(*strName);
    if (fncAskOutput(objPage, OutputNaming::FileName) != OutputAnswer::Write) {
        return std::nullopt;
    }
    // A writer that could not create its file writes nothing and reports why when closed.
    TextWriter objWriter;
    if (objWriter.Create(objPage).ok()) {
        objWriter.WriteBytes(TextWriter::ByteOrderMark());
        objWriter.WriteBytes(
            fncNotePage(objCursor.FieldAt(columns.intTitle).StringValue(),
                        objCursor.FieldAt(columns.intContent).StringValue(),
                        fncNoteTimeText(objCursor.FieldAt(columns.intCreated).IntegerValue()),
                        fncNoteTimeText(objCursor.FieldAt(columns.intModified).IntegerValue())));
    }
    *status = objWriter.Close();
    if (!status->ok()) {
        fncShowUnwritable(*status);
        return std::nullopt;
    }
    return objPage;
}

// The steps between the progress bar and the banner. Gives the last page written, or nothing when
// none was or the export failed.
std::optional<FileItem> WritePages(ExportHost& objHost)
{
    const std::optional<FileItem> objFolder =
        fncAskExportFolder(objHost, CountKind::Notes, kNoneFoundText);
    if (!objFolder.has_value()) {
        return std::nullopt;
    }
    SqlDatabase objDatabase;
    std::optional<RecordCursor> objCursor = fncQueryExportRows(
        objHost, objDatabase, BackupDatabases::kNotes,
        QStringLiteral("select ZNOTE.Z_PK, ZNOTE.ZTITLE, ZNOTEBODY.ZCONTENT, ZNOTE.ZCREATIONDATE, "
                       "ZNOTE.ZMODIFICATIONDATE from ZNOTE, ZNOTEBODY where ZNOTE.ZBODY = "
                       "ZNOTEBODY.Z_PK"),
        kUnreadableText, kNoneFoundText);
    if (!objCursor.has_value()) {
        return std::nullopt;
    }
    const qint64 intRowCount = objCursor->RecordCount();
    NoteColumns columns;
    columns.intNumber = objCursor->ColumnIndex(QStringLiteral("Z_PK"));
    columns.intTitle = objCursor->ColumnIndex(QStringLiteral("ZTITLE"));
    columns.intContent = objCursor->ColumnIndex(QStringLiteral("ZCONTENT"));
    columns.intCreated = objCursor->ColumnIndex(QStringLiteral("ZCREATIONDATE"));
    columns.intModified = objCursor->ColumnIndex(QStringLiteral("ZMODIFICATIONDATE"));

    std::optional<FileItem> objLastPage;
    objCursor->MoveFirst();
    qint64 intRowIndex = 0;
    while (!objCursor->EndOfFile()) {
        Status status;
        if (std::optional<FileItem> objPage = WritePage(*objCursor, columns, *objFolder, &status)) {
            objLastPage = std::move(objPage);
        } else if (!status.ok()) {
            return std::nullopt;
        }
        objCursor->MoveNext();
        objHost.SetProgress(fncExportProgress(intRowIndex, intRowCount));
        ++intRowIndex;
        objHost.Yield();
    }
    if (!objCursor->status().ok()) {
        fncShowUnreadable(kUnreadableText, objCursor->status());
        return std::nullopt;
    }
    return objLastPage;
}

}  // namespace

std::optional<QString> fncNoteFileName(const QString& strNumber)
{
    const qsizetype intFirstDigit = strNumber.startsWith(u'-') ? 1 : 0;
    if (strNumber.size() <= intFirstDigit) {
        return std::nullopt;
    }
    for (qsizetype i = intFirstDigit; i < strNumber.size(); ++i) {
        if (strNumber.at(i) < u'0' || strNumber.at(i) > u'9') {
            return std::nullopt;
        }
    }
    bool blnOk = false;
    const qint64 intNumber = strNumber.toLongLong(&blnOk);
    if (!blnOk) {
        return std::nullopt;
    }
    return QStringLiteral("Note_") + QString::number(intNumber) + QStringLiteral(".html");
}

QString fncNoteTimeText(qint64 intSeconds)
{
    DateTime objMoment;
    objMoment.SetTotalSeconds(kNotesEpoch + static_cast<double>(intSeconds));
    return objMoment.LongDate() + u' ' + objMoment.LongTime();
}

QByteArray fncNotePage(const QString& strTitle, const QString& strContent,
                       const QString& strCreated, const QString& strModified)
{
    const QString strEscapedTitle = fncHtmlEscape(strTitle);
    const QString strPage = QStringLiteral("<html><head>") + QLatin1String(kPagePolicyElement) +
                            QStringLiteral("<title>") + strEscapedTitle +
                            QStringLiteral("</title></head><body>\r\n<h1>") + strEscapedTitle +
                            QStringLiteral("</h1>\r\n<br />") + strContent +
                            QStringLiteral("\r\n<br /><br /><h6>Date Created: ") + strCreated +
                            QStringLiteral("<br />\r\nDate Modified: ") + strModified +
                            QStringLiteral("</h6><br />\r\n</body></html>\r\n");
    return strPage.toUtf8();
}

void fncSaveNotes(ExportHost& objHost)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    objHost.SetProgress(0);
    const std::optional<FileItem> objLastPage = WritePages(objHost);
    objHost.HideProgress();
    if (objLastPage.has_value()) {
        objHost.ShowBanner(QStringLiteral("Notes extraction is completed successfully."),
                           QStringLiteral("Goto File"), *objLastPage);
    }
}

}  // namespace Export
