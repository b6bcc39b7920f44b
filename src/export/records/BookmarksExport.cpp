#include "export/records/BookmarksExport.h"

#include "backup/BackupDatabase.h"
#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "export/PagePolicy.h"
#include "export/SingleFileExport.h"
#include "platform/TextWriter.h"

namespace Export {

QByteArray fncBookmarksPageHead(const QString& strDeviceName)
{
    const QString strHead = QStringLiteral(
                                "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                                "<!--This is an automatically generated file.\r\n"
                                "It will be read and overwritten.\r\n"
                                "Do Not Edit! -->\r\n"
                                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                "charset=UTF-8\">") +
                            QLatin1String(kPagePolicyElement) + QStringLiteral("<Title>") +
                            fncHtmlEscape(strDeviceName) +
                            QStringLiteral(
                                " Bookmarks</Title>\r\n"
                                "<H1>Bookmarks</H1>\r\n");
    return strHead.toUtf8();
}

QByteArray fncBookmarksPageRow(const QString& strUrl, const QString& strTitle)
{
    const QString strLine = QStringLiteral("<DT><A HREF=\"") + fncHtmlAttributeEscape(strUrl) +
                            QStringLiteral("\">") + fncHtmlEscape(strTitle) +
                            QStringLiteral("</A>\r\n");
    return strLine.toUtf8();
}

void fncSaveBookmarksSafari(ExportHost& objHost)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    SingleFileExportPlan objPlan;
    objPlan.enuCount = CountKind::BookmarksSafari;
    objPlan.strNoneFoundText = QStringLiteral("No bookmark found in this Backup Profile!");
    objPlan.strNamePrefix = QStringLiteral("Bookmarks_Safari_");
    objPlan.strExtension = QStringLiteral("html");
    objPlan.enuQuestionNaming = OutputNaming::FileName;
    objPlan.strDatabase = BackupDatabases::kBookmarksSafari;
    objPlan.strUnreadableText =
        QStringLiteral("The Safari bookmarks database of this Backup Profile cannot be read.");
    // The query of the count: "" is the empty text, so bookmarks without a url are left out.
    objPlan.strQuery = QStringLiteral("select * from bookmarks where url != \"\"");
    objPlan.bytBeginning = fncBookmarksPageHead(objHost.DeviceName());
    objPlan.fncBeginRows = [](const ExportRows& rows, ExportRowWriter* fncWriteRow) {
        const RecordCursor& objCursor = rows.objCursor;
        const int intUrl = objCursor.ColumnIndex(QStringLiteral("url"));
        const int intTitle = objCursor.ColumnIndex(QStringLiteral("title"));
        if (intTitle < 0) {
            return Status::Damaged(QStringLiteral("The table \"bookmarks\" has no column title."));
        }
        *fncWriteRow = [&objCursor, intUrl, intTitle](TextWriter& objWriter) {
            objWriter.WriteBytes(fncBookmarksPageRow(objCursor.FieldAt(intUrl).StringValue(),
                                                     objCursor.FieldAt(intTitle).StringValue()));
        };
        return Status::OK();
    };
    objPlan.strBannerText =
        QStringLiteral("Bookmarks (Safari) extraction is completed successfully.");
    fncRunSingleFileExport(objHost, objPlan);
}

}  // namespace Export
