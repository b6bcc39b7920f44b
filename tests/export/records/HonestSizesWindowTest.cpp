// Honest databases whose files hold long values, stored where the room a file takes on the disk is
// no measure of its data (a file system that compresses, one that has not yet counted a file just
// written) or where runs of zeros are holes (a sparse copy), as the main window lists and exports
// them: every value arrives whole, and each export ends with its banner.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "app/WdwMain.h"
#include "backup/BackupDatabase.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/SqlFixture.h"
#include "support/StoredBlocks.h"

namespace {

constexpr qint64 kLong = 5000000;

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A profile of a device of the given version.
ProfileBuilder& AddProfile(BackupBuilder& backup, const QString& strVersion)
{
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    profile.InfoPlist({{QStringLiteral("Device Name"), QStringLiteral("Ana")},
                       {QStringLiteral("Display Name"), QStringLiteral("Ana")},
                       {QStringLiteral("Product Type"), QStringLiteral("iPhone3,1")},
                       {QStringLiteral("Product Version"), strVersion},
                       {QStringLiteral("iTunes Version"), QStringLiteral("11.0.2")},
                       {QStringLiteral("GUID"), QStringLiteral("p")}});
    profile.StatusPlist(
        {{QStringLiteral("UUID"), QStringLiteral("p")}, {QStringLiteral("IsFullBackup"), false}});
    profile.ManifestPlist({{QStringLiteral("IsEncrypted"), false}});
    return profile;
}

// The notes database: a note of 5 MB of text, and a short one.
const char* const kNotes = R"sql(
CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZBODY INTEGER,
  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZAUTHOR VARCHAR, ZTITLE VARCHAR,
  ZSUMMARY VARCHAR);
CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZOWNER INTEGER,
  ZCONTENT VARCHAR);
INSERT INTO ZNOTEBODY (Z_PK, ZOWNER, ZCONTENT) VALUES
  (1, 1, '<div>' || printf('%.5000000c', 'w') || '</div>'), (2, 2, '<div>Short</div>');
INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, ZMODIFICATIONDATE, ZTITLE) VALUES
  (1, 1, 394761600, 394761600, 'Long'), (2, 2, 394761600, 394761600, 'Short');
)sql";

// The messages database of a device of iOS 6: a received SMS of 5 MB of text, and a short one.
const char* const kLongSms = R"sql(
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL,
  country TEXT, service TEXT NOT NULL, uncanonicalized_id TEXT);
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,
  text TEXT, handle_id INTEGER DEFAULT 0, subject TEXT, service TEXT, date INTEGER,
  is_from_me INTEGER DEFAULT 0);
CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),
  attachment_id INTEGER, UNIQUE(message_id, attachment_id));
INSERT INTO handle (ROWID, id, service) VALUES (1, '+4930123456', 'SMS');
INSERT INTO message (ROWID, guid, text, handle_id, service, date, is_from_me) VALUES
  (1, 'g1', printf('%.5000000c', 's'), 1, 'SMS', 347166245, 0),
  (2, 'g2', 'Short', 1, 'SMS', 347166246, 0);
)sql";

// The messages database of a device of iOS 5, of pages of %1 bytes: two received MMS, the first
// with a picture whose piece holds 5 MB of zeros (a black bitmap), the second with a text. Then a
// table of 2 MB of other bytes is emptied with secure_delete on, which leaves its pages as zeros.
const char* const kZerosMms = R"sql(
PRAGMA page_size = %1;
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,
  text TEXT, flags INTEGER, subject TEXT);
CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, message_id INTEGER,
  data BLOB, part_id INTEGER, content_type TEXT, content_loc TEXT);
INSERT INTO message (ROWID, address, date, text, flags) VALUES
  (1, '+4930123456', 1325473445, NULL, 2), (2, '+4930123456', 1325473446, NULL, 2);
INSERT INTO msg_pieces (message_id, part_id, data, content_type, content_loc) VALUES
  (1, 1, zeroblob(5000000), 'image/bmp', 'black.bmp'),
  (2, 1, 'Hello', 'text/plain', 'text_0001.txt');
PRAGMA secure_delete = 1;
CREATE TABLE freed (data BLOB);
INSERT INTO freed VALUES (randomblob(2000000));
DELETE FROM freed;
)sql";

// The room the files take on the disk, as fstat reports it: as it is, or as a file system that
// compresses reports it.
const std::optional<ScopedFewerBlocks::Room> kRooms[] = {
    std::nullopt, ScopedFewerBlocks::Room::Quarter, ScopedFewerBlocks::Room::OneBlock};

const char* RoomName(const std::optional<ScopedFewerBlocks::Room>& room)
{
    if (!room.has_value()) {
        return "blocks as stored";
    }
    return *room == ScopedFewerBlocks::Room::Quarter ? "a quarter of the blocks" : "one block";
}

TEST(HonestSizesWindow, LongNoteArrivesWholeWhateverRoomItsFileTakes)
{
    BackupBuilder backup;
    ProfileBuilder& profile = AddProfile(backup, QStringLiteral("6.1.3"));
    profile.AddDatabase(BackupDatabases::kNotes, QString::fromLatin1(kNotes));
    ASSERT_GT(QFileInfo(profile.Path() + BackupDatabases::kNotes).size(), kLong);

    for (const auto& room : kRooms) {
        SCOPED_TRACE(RoomName(room));
        std::optional<ScopedFewerBlocks> objBlocks;
        if (room.has_value()) {
            objBlocks.emplace(*room);
        }
        const qint64 intReducedBefore = ScopedFewerBlocks::Reduced();
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.lblNotes()->text(), QStringLiteral("2"));
        QTemporaryDir objOutput;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(window.cvsNotes_MouseDown(window.cvsNotes(), 1, 1));

        EXPECT_EQ(dialogs.MessageTexts(), QStringList());
        EXPECT_EQ(window.lblAppMessage()->text(),
                  QStringLiteral("Notes extraction is completed successfully."));
        EXPECT_EQ(QDir(objOutput.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("Note_1.html"), QStringLiteral("Note_2.html")}));
        const QByteArray bytLong = ReadAll(objOutput.path() + QStringLiteral("/Note_1.html"));
        const QByteArray bytBody = QByteArray("<div>") + QByteArray(kLong, 'w') + "</div>";
        EXPECT_TRUE(bytLong.contains(bytBody));
        EXPECT_TRUE(ReadAll(objOutput.path() + QStringLiteral("/Note_2.html")).contains("Short"));
        if (room.has_value()) {
            EXPECT_GT(ScopedFewerBlocks::Reduced(), intReducedBefore) << "the room was reported";
        }
    }
}

TEST(HonestSizesWindow, LongSmsIsCountedAndWrittenWhole)
{
    BackupBuilder backup;
    ProfileBuilder& profile = AddProfile(backup, QStringLiteral("6.1.3"));
    profile.AddDatabase(BackupDatabases::kMessages, QString::fromLatin1(kLongSms));

    for (const auto& room : kRooms) {
        SCOPED_TRACE(RoomName(room));
        std::optional<ScopedFewerBlocks> objBlocks;
        if (room.has_value()) {
            objBlocks.emplace(*room);
        }
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.lblSMSReceived()->text(), QStringLiteral("2"));
        QTemporaryDir objOutput;
        ScriptedDialogs dialogs;
        dialogs.AnswerMenu(QStringLiteral("CSV"));
        dialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(window.lblSMSReceived_MouseDown(window.lblSMSReceived(), 1, 1));

        EXPECT_EQ(dialogs.MessageTexts(), QStringList());
        EXPECT_EQ(window.lblAppMessage()->text(),
                  QStringLiteral("SMS Received extraction is completed successfully."));
        const QByteArray bytCsv =
            ReadAll(objOutput.path() + QStringLiteral("/SMS_Received_Ana.csv"));
        const QByteArray bytText = '"' + QByteArray(kLong, 's') + '"';
        EXPECT_TRUE(bytCsv.contains(bytText));
        EXPECT_TRUE(bytCsv.contains("\"Short\""));
    }
}

// A sparse copy (cp --sparse=always) of the database makes holes of its blocks of zeros: of pages
// of 64 KiB, the piece's pages but the first block of each (which holds the number of the next
// page); of pages of 1 KiB, which keep such a number in every block, the freed pages alone. The
// piece is as long as before, and its MMS is written.
TEST(HonestSizesWindow, SparseCopyOfTheMessagesKeepsItsParts)
{
    // The least part of the file that becomes holes, in tenths.
    const struct
    {
        int intPageSize;
        qint64 intLeastTenths;
    } kCases[] = {
        {65536, 8},
        {1024, 2},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.intPageSize);
        BackupBuilder backup;
        ProfileBuilder& profile = AddProfile(backup, QStringLiteral("5.1.1"));
        profile.AddDatabase(BackupDatabases::kMessages,
                            QString::fromLatin1(kZerosMms).arg(test.intPageSize));
        profile.AddFile("MediaDomain", "Library/SMS/Parts/0a/1-1.bmp", "BM black");
        const QString strDatabase = profile.Path() + BackupDatabases::kMessages;
        const qint64 intLength = QFileInfo(strDatabase).size();
        ASSERT_GT(intLength, kLong);
        const qint64 intHoles = fncPunchZeroBlocks(strDatabase);
        if (intHoles < 0) {
            GTEST_SKIP() << "the file system makes no holes";
        }
        ASSERT_GT(intHoles, intLength * test.intLeastTenths / 10);
        const QString strBackupBefore = fncFolderListing(backup.Path());

        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.lblMMSReceived()->text(), QStringLiteral("2"));
        QTemporaryDir objOutput;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(window.lblMMSReceived_MouseDown(window.lblMMSReceived(), 1, 1));

        EXPECT_EQ(dialogs.MessageTexts(), QStringList());
        EXPECT_EQ(window.lblAppMessage()->text(),
                  QStringLiteral("MMS Received extraction is completed successfully."));
        EXPECT_EQ(ReadAll(objOutput.path() + QStringLiteral("/MMS_Received_Data/1-1.bmp")),
                  QByteArray("BM black"));
        const QByteArray bytPage =
            ReadAll(objOutput.path() + QStringLiteral("/MMS_Received_Ana.html"));
        EXPECT_TRUE(bytPage.contains("MMS_Received_Data/1-1.bmp"));
        EXPECT_TRUE(bytPage.contains("Hello"));
        EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);
    }
}

}  // namespace
