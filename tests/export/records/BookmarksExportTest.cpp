// The Safari bookmarks export: the whole page compared byte for byte, and read back with libxml2's
// HTML parser, whose every link must give the database's url and title.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QList>
#include <QPair>

#include "backup/DataCounts.h"
#include "export/HtmlReadBack.h"
#include "export/records/BookmarksExport.h"
#include "export/records/RecordsFixtures.h"
#include "manifest/ClsMbdb.h"

namespace {

using RecordsFixtures::OutputNames;
using SmsFixtures::ReadFile;
using SmsFixtures::World;

// Written out by hand from the fixture's bookmarks: "&", "<" and ">" of titles and urls become
// character references, and quotes inside the HREF value too; the rest stays as stored.
const QByteArray kBookmarksPage = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
    "<!--This is an automatically generated file.\r\n"
    "It will be read and overwritten.\r\n"
    "Do Not Edit! -->\r\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\"><meta "
    "http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src "
    "'none'\"><Title>Phone "
    "Bookmarks</Title>\r\n"
    "<H1>Bookmarks</H1>\r\n"
    "<DT><A HREF=\"https://example.com/\">Example</A>\r\n"
    "<DT><A HREF=\"https://example.com/a?x=1&amp;y=&quot;2&quot;\"></A>\r\n"
    "<DT><A HREF=\"https://example.com/it&#39;s &lt;here&gt;\">&lt;b&gt;Bold&lt;/b&gt; &amp; "
    "co</A>\r\n"
    "<DT><A HREF=\"javascript:alert(&quot;x&quot;)\">Script</A>\r\n"
    "<DT><A HREF=\"https://example.com/a b c\">Spaces</A>\r\n"
    "<DT><A HREF=\"https://b\xC3\xBC"
    "cher.example/stra\xC3\x9F"
    "e\">Gr\xC3\xBC\xC3\x9F"
    "e \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</A>\r\n"
    "<DT><A HREF=\"https://example.com/lines\">Line one\r\nLine two</A>\r\n");

TEST(BookmarksExport, WritesTheWholePage)
{
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kBookmarksSafari,
                                 RecordsFixtures::kBookmarks);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveBookmarksSafari(world.objHost);

    const QString strOutput = world.OutputPath(QStringLiteral("Bookmarks_Safari_Phone.html"));
    EXPECT_EQ(ReadFile(strOutput), kBookmarksPage);
    EXPECT_EQ(OutputNames(world), QStringList{QStringLiteral("Bookmarks_Safari_Phone.html")});
    EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 14, 28, 42, 57, 71, 85}));
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->strText,
              QStringLiteral("Bookmarks (Safari) extraction is completed successfully."));
    EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
    EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
    // The page holds exactly the bookmarks the window counts.
    EXPECT_EQ(fncDataBookmarksSafariTotal(world.objProfile->Path(), ClsMbdb()), 7u);
}

using HtmlReadBack::Text;

struct ParsedPage
{
    QString strTitle;
    QList<QPair<QString, QString>> clsLinks;  // decoded href and text of every <a>
    QStringList clsElements;                  // every element name, in document order
};

ParsedPage ParsePage(const QByteArray& bytPage)
{
    ParsedPage page;
    HtmlReadBack::ForEachElement(bytPage, [&page](xmlNode* pElement) {
        const QString strName = Text(pElement->name);
        page.clsElements.append(strName);
        xmlChar* pContent = xmlNodeGetContent(pElement);
        if (strName == QStringLiteral("a")) {
            page.clsLinks.append({HtmlReadBack::Attribute(pElement, "href"), Text(pContent)});
        } else if (strName == QStringLiteral("title")) {
            page.strTitle = Text(pContent);
        }
        xmlFree(pContent);
    });
    return page;
}

// The url and title (NULL as empty) of every bookmark with a url, in the database's order, read
// with SQLite directly.
QList<QPair<QString, QString>> StoredBookmarks(const QString& strDatabase)
{
    QList<QPair<QString, QString>> clsRows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(strDatabase.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* pStatement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT url, ifnull(title, '') FROM bookmarks WHERE url IS NOT NULL "
                           "AND url <> '' ORDER BY id",
                           -1, &pStatement, nullptr);
        while (sqlite3_step(pStatement) == SQLITE_ROW) {
            clsRows.append({Text(sqlite3_column_text(pStatement, 0)),
                            Text(sqlite3_column_text(pStatement, 1))});
        }
        sqlite3_finalize(pStatement);
    }
    sqlite3_close(db);
    return clsRows;
}

// A browser's parser reads every link back as stored, and no value of the backup adds markup:
// titles and urls holding quotes, markup, blanks and non-ASCII text, a device name with markup.
TEST(BookmarksExport, HtmlParserReadsEveryLinkAsStored)
{
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kBookmarksSafari,
                                 RecordsFixtures::kBookmarks);
    world.objHost.strDeviceName = QStringLiteral("<b>Ana's</b> & \"Phone\"");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveBookmarksSafari(world.objHost);

    const QStringList clsNames = OutputNames(world);
    ASSERT_EQ(clsNames.size(), 1);
    const ParsedPage page = ParsePage(ReadFile(world.OutputPath(clsNames.first())));
    const QList<QPair<QString, QString>> clsStored =
        StoredBookmarks(world.objProfile->Path() + BackupDatabases::kBookmarksSafari);
    ASSERT_EQ(clsStored.size(), 7);
    // The parser joins the line break of a text as it stands (CR LF).
    EXPECT_EQ(page.clsLinks, clsStored);
    EXPECT_EQ(page.strTitle, QStringLiteral("<b>Ana's</b> & \"Phone\" Bookmarks"));
    for (const QString& strElement : page.clsElements) {
        EXPECT_TRUE(
            QStringList({QStringLiteral("html"), QStringLiteral("head"), QStringLiteral("meta"),
                         QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("h1"),
                         QStringLiteral("dt"), QStringLiteral("a")})
                .contains(strElement))
            << strElement.toStdString();
    }
}

// A NULL title, a line break inside one and the device name in the head, each escaped alone.
TEST(BookmarksExport, HeadAndRowPieces)
{
    EXPECT_EQ(Export::fncBookmarksPageRow(QStringLiteral("u"), QString()),
              QByteArrayLiteral("<DT><A HREF=\"u\"></A>\r\n"));
    EXPECT_TRUE(Export::fncBookmarksPageHead(QString()).contains(
        QByteArrayLiteral("<Title> Bookmarks</Title>\r\n<H1>Bookmarks</H1>\r\n")));
    EXPECT_TRUE(Export::fncBookmarksPageHead(QStringLiteral("a/b <c>"))
                    .contains(QByteArrayLiteral("<Title>a/b &lt;c&gt; Bookmarks</Title>")));
}

}  // namespace
