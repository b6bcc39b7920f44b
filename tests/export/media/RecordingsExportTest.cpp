#include <gtest/gtest.h>

#include <QMap>

#include "backup/DataCounts.h"
#include "export/media/MediaExport.h"
#include "export/media/MediaFixture.h"
#include "platform/ScriptedDialogs.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

const QString kDatabaseFailure =
    QStringLiteral("The recordings database of this Backup Profile cannot be read.\n");

QString Exists(const QString& strName)
{
    return strName + QStringLiteral(" exists, do you want to overwrite it?");
}

// The recordings database with one row per path; nullptr stands for NULL.
QString RecordingsSql(std::initializer_list<const char*> clsPaths)
{
    QString strSql = QStringLiteral(
        "CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
        " ZDATE TIMESTAMP, ZDURATION FLOAT, ZCUSTOMLABEL VARCHAR, ZPATH VARCHAR);");
    for (const char* path : clsPaths) {
        strSql += path == nullptr ? QStringLiteral("INSERT INTO ZRECORDING (ZPATH) VALUES (NULL);")
                                  : QStringLiteral("INSERT INTO ZRECORDING (ZPATH) VALUES ('%1');")
                                        .arg(QString::fromUtf8(path));
    }
    return strSql;
}

// Which manifest record a row finds: the whole path or its end after a "/", of the domain
// "MediaDomain" in any letter case, the first one whose file the backup holds, copied once.
TEST(RecordingsExport, EachRowFindsItsRecordingByItsWholePath)
{
    MediaFixture fixture;
    fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A")
        .AddFile("mediadomain", "Media/Recordings/b.m4a", "B")
        .AddFile("HomeDomain", "Media/Recordings/c.m4a", "C")
        // The folder's own record, whose path is a leading part of every recording's path.
        .AddFile("MediaDomain", "Media/Recordings", "FOLDER")
        .AddFile("MediaDomain", "Recordings/e.m4a", "E")
        .AddFile("MediaDomain", "Media/Recordings/f.m4a", "F1")
        .AddFile("MediaDomain", "Recordings/f.m4a", "F2")
        .AddFile("MediaDomain", "g.m4a", "G")
        .AddFile("MediaDomain", "Media/Recordings/Straße 1.m4a", "S")
        .AddRecord(MbdbRecord::File("MediaDomain", "Media/Recordings/h.m4a"))
        .AddDatabase(BackupDatabases::kRecordings, RecordingsSql({
                                                       "/var/mobile/Media/Recordings/a.m4a",
                                                       "x/Media/Recordings/b.m4a",
                                                       "/var/mobile/Media/Recordings/c.m4a",
                                                       "/var/mobile/Media/Recordings/d.m4a",
                                                       "/var/mobile/Media/OldRecordings/e.m4a",
                                                       "/var/mobile/Media/Recordings/f.m4a",
                                                       "g.m4a",
                                                       "/var/mobile/Media/Recordings/",
                                                       "/var/mobile/Media/Recordings/..",
                                                       nullptr,
                                                       "/var/mobile/Media/Recordings/Straße 1.m4a",
                                                       "/VAR/MOBILE/MEDIA/RECORDINGS/A.M4A",
                                                       "/var/mobile/Media/Recordings/h.m4a",
                                                   }));
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("13"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);

    Export::fncSaveRecordings(host);

    EXPECT_EQ(fixture.Output(), (QMap<QString, QByteArray>{
                                    {QStringLiteral("Recording_a.m4a"), "A"},
                                    {QStringLiteral("Recording_b.m4a"), "B"},
                                    {QStringLiteral("Recording_f.m4a"), "F1"},
                                    {QStringLiteral("Recording_Straße 1.m4a"), "S"},
                                    {QStringLiteral("Recording_A (2).M4A"), "A"},
                                }));
    ASSERT_EQ(dialogs.Questions().size(), 1) << "only the folder is asked for";
    EXPECT_EQ(dialogs.intUnanswered, 0);
    ASSERT_TRUE(host.objBanner.has_value());
    EXPECT_EQ(host.objBanner->strText,
              QStringLiteral("Recordings extraction is completed successfully."));
    EXPECT_EQ(host.objBanner->strAction, QStringLiteral("Goto Folder"));
    // The last file copied, not the destination of the last row, which holds nothing.
    EXPECT_EQ(host.objBanner->objTarget,
              fixture.OutFolder().Child(QStringLiteral("Recording_A (2).M4A")));
    EXPECT_FALSE(host.blnProgressVisible);
}

// The newest recording is listed only in the log of the recordings database: it is copied too.
TEST(RecordingsExport, RecordingOfTheDatabaseLogIsCopied)
{
    MediaFixture fixture;
    const LoggedDatabase files =
        fncLoggedDatabase(RecordingsSql({"/var/mobile/Media/Recordings/a.m4a"}),
                          {QStringLiteral("INSERT INTO ZRECORDING (ZPATH) VALUES "
                                          "('/var/mobile/Media/Recordings/b.m4a');")});
    fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A")
        .AddFile("MediaDomain", "Media/Recordings/b.m4a", "B")
        .AddFile("MediaDomain", "Media/Recordings/Recordings.db", files.bytDatabase)
        .AddFile("MediaDomain", "Media/Recordings/Recordings.db-wal", files.bytLog);
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("2"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);

    Export::fncSaveRecordings(host);

    EXPECT_EQ(fixture.Output(), (QMap<QString, QByteArray>{
                                    {QStringLiteral("Recording_a.m4a"), "A"},
                                    {QStringLiteral("Recording_b.m4a"), "B"},
                                }));
    EXPECT_EQ(host.intBanners, 1);
}

// Three rows, the second missing from the backup and the third the same recording as the first.
// Each name that was in the folder before the export is asked about once, for that file alone;
// the question comes before the backup is searched. The third row gets a name of its own (no two
// rows share one, letter case ignored), which was not there before: no question.
TEST(RecordingsExport, AskedBeforeEachExistingFile)
{
    constexpr int Y = MessageCodes::kAnswerYes;
    constexpr int N = MessageCodes::kAnswerNo;
    const QString qa = Exists(QStringLiteral("Recording_a.m4a"));
    const QString qm = Exists(QStringLiteral("Recording_missing.m4a"));

    struct Case
    {
        const char* name;
        bool blnAExists;
        QList<int> clsAnswers;
        QStringList clsQuestions;
        QByteArray bytA;
    };

    const Case cases[] = {
        {"a new name is not asked about", false, {N}, {qm}, "A"},
        {"an earlier file declined", true, {N, N}, {qa, qm}, "old"},
        {"an earlier file replaced", true, {Y, N}, {qa, qm}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixture fixture;
        fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A")
            .AddDatabase(BackupDatabases::kRecordings,
                         RecordingsSql({"/var/mobile/Media/Recordings/a.m4a",
                                        "/var/mobile/Media/Recordings/missing.m4a",
                                        "/var/mobile/Media/Recordings/a.m4a"}));
        fixture.Existing(QStringLiteral("Recording_missing.m4a"), "old");
        if (c.blnAExists) {
            fixture.Existing(QStringLiteral("Recording_a.m4a"), "old");
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("3"));
        ScriptedDialogs dialogs;
        fixture.Answer(dialogs, c.clsAnswers);

        Export::fncSaveRecordings(host);

        EXPECT_EQ(dialogs.MessageTexts(), c.clsQuestions);
        for (const ScriptedDialogs::Question& question : dialogs.Questions().mid(1)) {
            EXPECT_EQ(question.intCode, 36);
        }
        EXPECT_EQ(dialogs.intUnanswered, 0);
        EXPECT_EQ(fixture.Output(),
                  (QMap<QString, QByteArray>{{QStringLiteral("Recording_a.m4a"), c.bytA},
                                             {QStringLiteral("Recording_a (2).m4a"), "A"},
                                             {QStringLiteral("Recording_missing.m4a"), "old"}}));
        EXPECT_TRUE(host.objBanner.has_value());
        EXPECT_EQ(host.clsProgressValues, (QList<int>{0, 0, 33, 66}));
    }
}

// A database that cannot be opened or read: a stop box that says so, no banner. So does one whose
// rows take more work to count than the budget (here a small one) allows: nothing is copied. An
// empty one is no failure: nothing to copy, nothing said.
TEST(RecordingsExport, ADatabaseThatCannotBeReadEndsInAStopBox)
{
    const ScopedWorkBudget objBudget(1000000);

    struct Case
    {
        const char* name;
        std::optional<QString> strSql;  // nothing: no database file
        QByteArray bytFile;             // when there is no SQL: the file's bytes, if any
        bool blnFailure;
    };

    const Case cases[] = {
        {"no database", std::nullopt, QByteArray(), true},
        {"not a database", std::nullopt, "plain text, no SQLite header", true},
        {"no table ZRECORDING", QStringLiteral("CREATE TABLE other (ZPATH TEXT);"), {}, true},
        {"no column ZPATH",
         QStringLiteral("CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, ZNAME TEXT);"
                        "INSERT INTO ZRECORDING (ZNAME) VALUES ('a');"),
         {},
         true},
        {"no rows", RecordingsSql({}), {}, false},
        {"rows without end",
         QStringLiteral("CREATE VIEW ZRECORDING AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                        "SELECT i + 1 FROM n WHERE i < 1000000000000) "
                        "SELECT i AS Z_PK, 'Media/Recordings/a.m4a' AS ZPATH FROM n;"),
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixture fixture;
        fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A");
        if (c.strSql) {
            fixture.profile.AddDatabase(BackupDatabases::kRecordings, *c.strSql);
        } else if (!c.bytFile.isEmpty()) {
            fixture.profile.WriteFile(BackupDatabases::kRecordings, c.bytFile);
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("2"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOut);

        Export::fncSaveRecordings(host);

        if (c.blnFailure) {
            ASSERT_EQ(dialogs.Questions().size(), 2);
            EXPECT_EQ(dialogs.Questions()[1].intCode, 16);
            EXPECT_TRUE(dialogs.Questions()[1].strText.startsWith(kDatabaseFailure))
                << dialogs.Questions()[1].strText.toStdString();
        } else {
            EXPECT_EQ(dialogs.Questions().size(), 1);
        }
        EXPECT_FALSE(host.objBanner.has_value());
        EXPECT_FALSE(host.blnProgressVisible);
        EXPECT_TRUE(fixture.Output().isEmpty());
    }
}

// A database whose rows turn endless at the third recording (its path takes a query without end
// to make) is given up: the stop box says it cannot be read, the copy this export made goes
// again, and the folder holds what it held before; an earlier file replaced after the user's Yes
// stays replaced.
TEST(RecordingsExport, ADatabaseGivenUpPartWayLeavesNoCopyOfItsOwn)
{
    // A step may take a million steps of work: the third row is given up in moments.
    const ScopedWorkBudget objBudget(1000000);
    MediaFixture fixture;
    fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A")
        .AddFile("MediaDomain", "Media/Recordings/b.m4a", "B")
        .AddDatabase(
            BackupDatabases::kRecordings,
            QStringLiteral(
                "CREATE TABLE paths (Z_PK INTEGER PRIMARY KEY, path TEXT);"
                "INSERT INTO paths VALUES (1, '/var/mobile/Media/Recordings/a.m4a'),"
                "  (2, '/var/mobile/Media/Recordings/b.m4a'), (3, NULL),"
                "  (4, '/var/mobile/Media/Recordings/b.m4a');"
                "CREATE VIEW ZRECORDING AS SELECT Z_PK, CASE WHEN Z_PK = 3 THEN (WITH RECURSIVE "
                "  r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT count(*) FROM r)"
                "  ELSE path END AS ZPATH FROM paths;"));
    fixture.Existing(QStringLiteral("Recording_b.m4a"), "old");
    fixture.Existing(QStringLiteral("mine.txt"), "mine");
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("4"));
    ScriptedDialogs dialogs;
    fixture.Answer(dialogs, {MessageCodes::kAnswerYes});

    Export::fncSaveRecordings(host);

    ASSERT_EQ(dialogs.Questions().size(), 3);
    EXPECT_EQ(dialogs.Questions()[1].strText, Exists(QStringLiteral("Recording_b.m4a")));
    EXPECT_EQ(dialogs.Questions()[2].intCode, 16);
    EXPECT_EQ(dialogs.Questions()[2].strText,
              kDatabaseFailure +
                  QStringLiteral("Reading the database was abandoned: it took far more work than "
                                 "the database of a backup needs."));
    EXPECT_EQ(fixture.Output(), (QMap<QString, QByteArray>{{QStringLiteral("Recording_b.m4a"), "B"},
                                                           {QStringLiteral("mine.txt"), "mine"}}));
    EXPECT_FALSE(host.objBanner.has_value());
    // Two rows were copied before the third.
    EXPECT_EQ(host.clsProgressValues, (QList<int>{0, 0, 25}));
}

TEST(RecordingsExport, AFolderThatCannotBeWrittenEndsInOneStopBox)
{
    MediaFixture fixture;
    fixture.profile.AddFile("MediaDomain", "Media/Recordings/a.m4a", "A")
        .AddFile("MediaDomain", "Media/Recordings/b.m4a", "B")
        .AddDatabase(BackupDatabases::kRecordings,
                     RecordingsSql({"/var/mobile/Media/Recordings/a.m4a",
                                    "/var/mobile/Media/Recordings/b.m4a"}));
    fixture.Existing(QStringLiteral("plain-file"), "x");
    const QString strFolder = fixture.strOut + QStringLiteral("plain-file/sub");
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Recordings, QStringLiteral("2"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(strFolder);

    Export::fncSaveRecordings(host);

    ASSERT_EQ(dialogs.Questions().size(), 2);
    EXPECT_EQ(dialogs.Questions()[1].intCode, 16);
    EXPECT_TRUE(dialogs.Questions()[1].strText.startsWith(
        QStringLiteral("Recordings extraction failed: no file could be copied into ") + strFolder +
        QStringLiteral(".\n")))
        << dialogs.Questions()[1].strText.toStdString();
    EXPECT_FALSE(host.objBanner.has_value());
    EXPECT_FALSE(host.blnProgressVisible);
}

}  // namespace
