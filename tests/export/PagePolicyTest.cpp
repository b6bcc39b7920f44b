// Every HTML page the exports write forbids scripts and plugins in its head: each kind of page is
// written by its export and read back with libxml2's HTML parser, which builds the head as a
// browser does, also for the bookmark page that has no head of its own.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "backup/DataCounts.h"
#include "export/HtmlReadBack.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MmsExport.h"
#include "export/records/BookmarksExport.h"
#include "export/records/NotesExport.h"
#include "export/records/RecordsFixtures.h"
#include "export/sms/SmsExport.h"

namespace {

using MessageFiles::World;
using SmsFixtures::ReadFile;

// The policy, spelled out.
const QString kPolicy = QStringLiteral("script-src 'none'; object-src 'none'");

// A note whose title and body try to lift the policy or run a script before it: a title that
// closes the title element, a body with a script, an event handler, a "javascript:" link, a plugin
// and a policy of its own that would allow every script.
const char* const kHostileNote = R"sql(
CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZCREATIONDATE TIMESTAMP,
  ZMODIFICATIONDATE TIMESTAMP, ZTITLE VARCHAR);
CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, ZCONTENT VARCHAR);
INSERT INTO ZNOTEBODY VALUES (1,
  '<meta http-equiv="Content-Security-Policy" content="script-src * ''unsafe-inline''">'
  || '<script>alert(1)</script><img src="x.png" onerror="alert(2)">'
  || '<a href="javascript:alert(3)">link</a><embed src="x.swf">');
INSERT INTO ZNOTE VALUES (1, 1, 0, 0,
  '</title><meta http-equiv="Content-Security-Policy" content="script-src *"><title>');
)sql";

using HtmlReadBack::Attribute;
using HtmlReadBack::Text;

// What a browser makes of a page's head and where policies and scripts stand in it.
struct ReadPage
{
    QStringList clsHead;      // the head's elements in order: a policy as "policy:<content>"
    QStringList clsPolicies;  // every policy element of the page as "<parent>:<content>"
    int intScripts = 0;       // script elements anywhere
};

ReadPage Read(const QByteArray& bytPage)
{
    ReadPage page;
    HtmlReadBack::ForEachElement(bytPage, [&page](xmlNode* pElement) {
        const QString strName = Text(pElement->name);
        const QString strParent = Text(pElement->parent->name);
        const bool blnPolicy =
            strName == QStringLiteral("meta") &&
            Attribute(pElement, "http-equiv")
                    .compare(QStringLiteral("Content-Security-Policy"), Qt::CaseInsensitive) == 0;
        const QString strContent = Attribute(pElement, "content");
        if (blnPolicy) {
            page.clsPolicies.append(strParent + u':' + strContent);
        }
        if (strParent == QStringLiteral("head")) {
            page.clsHead.append(blnPolicy ? QStringLiteral("policy:") + strContent : strName);
        }
        if (strName == QStringLiteral("script")) {
            ++page.intScripts;
        }
    });
    return page;
}

TEST(PagePolicy, EveryKindOfPageForbidsScriptsInItsHeadBeforeAnyBackupText)
{
    const QString strPolicy = QStringLiteral("policy:") + kPolicy;

    const struct
    {
        const char* pKind;
        std::function<void(World&)> fncPrepare;  // the database, and the format for SMS
        void (*fncSave)(ExportHost&);
        const char* pPage;
        QStringList clsHead;
        int intScripts;
    } kCases[] = {
        {"SMS page",
         [](World& world) {
             world.Messages(SmsFixtures::kNewSchema);
             world.objDialogs.AnswerMenu(QStringLiteral("HTML"));
         },
         Export::fncSaveSMSReceived, "SMS_Received_Phone.html",
         QStringList({strPolicy, QStringLiteral("title")}), 0},
        {"MMS page",
         [](World& world) {
             intOSVersionMajor = 5;
             world.Messages(MessageFiles::kOldSchema);
             world.OldSchemaFiles();
         },
         Export::fncSaveMMSReceived, "MMS_Received_Phone.html",
         QStringList({strPolicy, QStringLiteral("title")}), 0},
        {"iMessage page",
         [](World& world) {
             world.Messages(MessageFiles::kNewSchema);
             world.NewSchemaFiles();
         },
         Export::fncSaveIMessageSent, "IMESSAGE_Sent_Phone.html",
         QStringList({strPolicy, QStringLiteral("title")}), 0},
        // The note's own script stays in its body, as stored; its policy stands outside the head,
        // where browsers do not take it, and could only forbid more.
        {"note with a script and a policy of its own",
         [](World& world) {
             RecordsFixtures::UseDatabase(world, BackupDatabases::kNotes, kHostileNote);
         },
         Export::fncSaveNotes, "Note_1.html", QStringList({strPolicy, QStringLiteral("title")}), 1},
        // The bookmark page opens no head: the browser opens one at the content type, and the
        // policy follows it there, before the title that holds the device name.
        {"bookmarks page",
         [](World& world) {
             RecordsFixtures::UseDatabase(world, BackupDatabases::kBookmarksSafari,
                                          RecordsFixtures::kBookmarks);
         },
         Export::fncSaveBookmarksSafari, "Bookmarks_Safari_Phone.html",
         QStringList({QStringLiteral("meta"), strPolicy, QStringLiteral("title")}), 0},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pKind);
        World world;
        test.fncPrepare(world);
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncSave(world.objHost);

        const QByteArray bytPage = ReadFile(world.OutputPath(QString::fromLatin1(test.pPage)));
        ASSERT_FALSE(bytPage.isEmpty());
        const ReadPage page = Read(bytPage);
        EXPECT_EQ(page.clsHead, test.clsHead);
        EXPECT_EQ(page.clsPolicies.value(0), QStringLiteral("head:") + kPolicy);
        for (qsizetype i = 1; i < page.clsPolicies.size(); ++i) {
            EXPECT_FALSE(page.clsPolicies.at(i).startsWith(QStringLiteral("head:")))
                << page.clsPolicies.at(i).toStdString();
        }
        EXPECT_EQ(page.intScripts, test.intScripts);
    }
}

}  // namespace
