// Checks the test builders themselves against independent readers (libplist, SQLite), so a fault in
// a fixture does not pass for a fault of the code under test.
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

// A file that cannot be opened reads as empty, so the checks on its content fail instead of the
// read.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a dictionary of mixed value types and lets libplist parse it, so the writer is not judged
// by a reader of its own.
TEST(Support, BinaryPlistReadsBackThroughLibplist)
{
    const QByteArray bytes = fncBinaryPlist(
        {{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
         {QStringLiteral("IsEncrypted"), true},
         {QStringLiteral("Count"), 42},
         {QStringLiteral("Date"), QDateTime(QDate(2013, 5, 6), QTime(7, 8, 9), QTimeZone::utc())}});
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    // The getters below need a parsed root, so the test stops here when libplist rejects the
    // bytes.
    ASSERT_NE(root, nullptr);
    char* name = nullptr;
    plist_get_string_val(plist_dict_get_item(root, "Device Name"), &name);
    // U+2019 is the three bytes E2 80 99 in UTF-8. The "s" after \x99 is no hex digit, so it ends
    // the escape.
    EXPECT_STREQ(name, "Ana\xE2\x80\x99s iPhone");
    // libplist hands out its own copy of the string, which the caller frees.
    free(name);
    uint8_t encrypted = 0;
    plist_get_bool_val(plist_dict_get_item(root, "IsEncrypted"), &encrypted);
    EXPECT_EQ(encrypted, 1);
    int32_t seconds = 0;
    int32_t usec = 0;
    plist_get_date_val(plist_dict_get_item(root, "Date"), &seconds, &usec);
    // 4508 days of 86400 seconds make 389491200, and 07:08:09 adds 25689.
    EXPECT_EQ(seconds, 389516889);  // 2013-05-06 07:08:09 UTC, counted from 2001
    plist_free(root);

    const QByteArray xml = fncXmlPlist({{QStringLiteral("Key"), QStringLiteral("a & b")}});
    EXPECT_TRUE(xml.contains("<key>Key</key>"));
    // A bare ampersand is not valid in XML text, so the writer has to escape it.
    EXPECT_TRUE(xml.contains("<string>a &amp; b</string>"));
}

TEST(Support, ProfileStoresFilesUnderTheirHashedNames)
{
    BackupBuilder backup;
    ProfileBuilder& profile =
        backup.AddStandardProfile(QStringLiteral("0123abcd"), QStringLiteral("Phone"));
    profile.AddFile("MediaDomain", "Media/Recordings/Recordings.db", "content");
    // The expected name is written out as a literal, so a change in how StoredName derives it
    // fails here. The next check then finds the content under that same name on disk.
    EXPECT_EQ(ProfileBuilder::StoredName("MediaDomain", "Media/Recordings/Recordings.db"),
              QStringLiteral("303e04f2a5b473c5ca2127d65365db4c3e055c05"));
    EXPECT_EQ(ReadFile(profile.Path() + QStringLiteral("303e04f2a5b473c5ca2127d65365db4c3e055c05")),
              QByteArray("content"));
    EXPECT_TRUE(profile.Path().startsWith(backup.Path()));
    EXPECT_TRUE(profile.Path().endsWith(u'/'));
    const QByteArray manifest = ReadFile(profile.Path() + QStringLiteral("Manifest.mbdb"));
    // The length 6 is given because the last byte is zero; without it the literal would end after
    // five bytes.
    EXPECT_TRUE(manifest.startsWith(QByteArray("mbdb\x05\x00", 6)));
    EXPECT_TRUE(manifest.contains("Media/Recordings/Recordings.db"));
    EXPECT_TRUE(
        ReadFile(profile.Path() + QStringLiteral("Info.plist")).contains("<string>Phone</string>"));
    // This plist is checked as binary, while Info.plist above is searched as XML text.
    EXPECT_TRUE(ReadFile(profile.Path() + QStringLiteral("Status.plist")).startsWith("bplist00"));
}

// Builds a database through the profile and counts its rows over a separate read-only SQLite
// connection.
TEST(Support, DatabaseFromSqlText)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    profile.AddDatabase(QStringLiteral("db"),
                        QStringLiteral("CREATE TABLE t(a); INSERT INTO t VALUES(1),(2),(3);"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((profile.Path() + QStringLiteral("db")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 3);
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // The file itself can be created here; it is the statement that fails, and that alone must
    // make the status not ok.
    EXPECT_FALSE(
        fncCreateDatabase(profile.Path() + QStringLiteral("bad"), QStringLiteral("NOT SQL")).ok());
}

}  // namespace
