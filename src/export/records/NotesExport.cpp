#include "export/records/NotesExport.h"

#include <QStringList>

#include "backup/BackupDatabase.h"
#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "export/OutputNames.h"
#include "export/PagePolicy.h"
#include "export/SingleFileExport.h"
#include "platform/DateTime.h"
#include "platform/Dialogs.h"
#include "platform/FileItem.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"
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

// Where the pages of one export go, the names given so far, the pages that failed, and those
// written under names that nothing held before.
struct NotePages
{
    OutputFolder objFolder;
    OutputNames objNames;
    qint64 intTried = 0;
    qint64 intFailed = 0;
    Status objFirstFailure;
    std::optional<FileItem> objLastPage;
    NewFiles objNewPages;

    void Fail(const Status& status)
    {
        if (intFailed == 0) {
            objFirstFailure = status;
        }
        ++intFailed;
    }
};

// Writes the page of the note on which objCursor stands, unless it gets none: the page's name is
// asked about when it was in the folder before; a page that cannot be written, or a folder under
// its name, counts as failed and the export goes on.
void WritePage(const RecordCursor& objCursor, const NoteColumns& columns, NotePages& pages)
{
    const std::optional<QString> strName =
        fncNoteFileName(objCursor.FieldAt(columns.intNumber).StringValue());
    if (!strName.has_value()) {
        return;
    }
    // "Note_<n>" and ".html": two notes of one number get " (2)"... as every export's files do.
    const QString strPageName = pages.objNames.Next(strName->chopped(5), strName->right(5));
    const FileItem objPage = pages.objFolder.Child(strPageName);
    ++pages.intTried;
    const OutputFolder::Entry enuThere = pages.objFolder.EntryAt(strPageName);
    if (enuThere == OutputFolder::Entry::Folder) {
        pages.Fail(Status::IoError(objPage.NativePath() +
                                   QStringLiteral(" is a folder and cannot be overwritten.")));
        return;
    }
    // A name that nothing holds needs no question.
    const bool blnNewName = enuThere == OutputFolder::Entry::None;
    if (!blnNewName && fncAskOutput(objPage, OutputNaming::FileName) != OutputAnswer::Write) {
        --pages.intTried;
        return;
    }
    // A writer that could not create its file writes nothing and reports why when closed.
    TextWriter objWriter;
    if (objWriter.Create(pages.objFolder, strPageName, blnNewName ? &pages.objNewPages : nullptr)
            .ok()) {
        objWriter.WriteBytes(TextWriter::ByteOrderMark());
        objWriter.WriteBytes(
            fncNotePage(objCursor.FieldAt(columns.intTitle).StringValue(),
                        objCursor.FieldAt(columns.intContent).StringValue(),
                        fncNoteTimeText(objCursor.FieldAt(columns.intCreated).IntegerValue()),
                        fncNoteTimeText(objCursor.FieldAt(columns.intModified).IntegerValue())));
    }
    if (const Status status = objWriter.Close(); !status.ok()) {
        pages.Fail(status);
        return;
    }
    pages.objLastPage = objPage;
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
    Status objOpenStatus;
    std::optional<OutputFolder> objChosen = OutputFolder::Open(*objFolder, &objOpenStatus);
    if (!objChosen.has_value()) {
        fncShowUnwritable(objOpenStatus);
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

    NotePages pages{std::move(*objChosen), {}, 0, 0, Status(), std::nullopt, {}};
    objCursor->MoveFirst();
    qint64 intRowIndex = 0;
    while (!objCursor->EndOfFile()) {
        WritePage(*objCursor, columns, pages);
        objCursor->MoveNext();
        objHost.SetProgress(fncExportProgress(intRowIndex, intRowCount));
        ++intRowIndex;
        objHost.Yield();
    }
    if (!objCursor->status().ok()) {
        // The notes cannot be read to the end: the pages of this export go again (a page that
        // replaced an earlier one after the user's Yes stays).
        pages.objNewPages.RemoveAll();
        fncShowUnreadable(kUnreadableText, objCursor->status());
        return std::nullopt;
    }
    // The pages written stay, whatever the end.
    pages.objNewPages.Keep();
    if (pages.intFailed > 0) {
        Dialogs().MessageBox(
            QStringLiteral("%1 of %2 note pages could not be written; %3 were written into "
                           "%4.\n\n%5")
                .arg(pages.intFailed)
                .arg(pages.intTried)
                .arg(pages.intTried - pages.intFailed)
                .arg(pages.objFolder.Item().NativePath(), pages.objFirstFailure.message()),
            MessageCodes::kIconStop, QString());
        return std::nullopt;
    }
    return pages.objLastPage;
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
