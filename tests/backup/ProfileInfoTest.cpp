/*
 * Writes small backup profiles to disk and checks the information read back from their Info.plist,
 * Status.plist and Manifest.plist. Each test sets up its profiles through a builder, reads them by
 * path and compares the texts and the encryption flag. Together the tests cover XML and binary
 * input, absent keys, and missing or damaged files. The last test covers two small helpers that
 * need no files: the text shown for a value and the check for an iTunes version that is too old.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include "backup/ProfileInfo.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/ScopedTimeZone.h"

namespace {

// Every text field of the information, in the order the window shows them.
QStringList Texts(const ProfileInfo& info)
{
    // The expected list of the first test follows this same order, so a field added or moved here
    // must be changed there too.
    return {info.strDevice,    info.strSerialNo, info.strIMEI,           info.strICCID,
            info.strGUID,      info.strUUID,     info.strDeviceName,     info.strItunesVersion,
            info.strOSVersion, info.strPhoneNo,  info.strBackupDateTime, info.strBackupStatus};
}

// Keys of "Info.plist" shared by several tests. The backup date is left out because tests that
// need it append it to their own copy, and the UUID is left out because it is read from
// "Status.plist".
const PlistEntries kDeviceKeys = {
    {QStringLiteral("Product Type"), QStringLiteral("iPhone4,1")},
    {QStringLiteral("Serial Number"), QStringLiteral("DX4K2Q7RFH1")},
    {QStringLiteral("IMEI"), QStringLiteral("013412008765432")},
    {QStringLiteral("ICCID"), QStringLiteral("8901260123456789012")},
    {QStringLiteral("GUID"), QStringLiteral("3F2504E04F8911D39A0C0305E82C3301")},
    {QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
    {QStringLiteral("iTunes Version"), QStringLiteral("10.6")},
    {QStringLiteral("Product Version"), QStringLiteral("5.1.1")},
    {QStringLiteral("Phone Number"), QStringLiteral("+49 30 1234567")},
};

TEST(ProfileInfo, ReadsTheDeviceTextsOfAnXmlInfoPlistAndShowsTheBackupDateInLocalTime)
{
    // Set before anything is read and kept to the end of the test, because both the reader and the
    // expected text use local time. Berlin is two hours ahead of UTC in May, so 10:20:30 UTC must
    // show as 12:20:30.
    const ScopedTimeZone zone("Europe/Berlin");
    BackupBuilder backup;
    PlistEntries clsEntries = kDeviceKeys;
    clsEntries.append({QStringLiteral("Last Backup Date"),
                       QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())});
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    profile.InfoPlist(clsEntries)
        .StatusPlist({{QStringLiteral("UUID"), QStringLiteral("0f8fad5b")},
                      {QStringLiteral("IsFullBackup"), true}})
        .ManifestPlist({{QStringLiteral("IsEncrypted"), false}});

    const ProfileInfo info = fncReadProfileInfo(profile.Path());
    // The expected date is formatted with the system locale as well, so the test does not depend
    // on the language of the machine. The time part is formatted from a QDateTime because a long
    // time format can name the zone, which a plain QTime does not have.
    const QLocale locale = QLocale::system();
    const QStringList clsExpected = {
        QStringLiteral("iPhone 4S"),
        QStringLiteral("DX4K2Q7RFH1"),
        QStringLiteral("013412008765432"),
        QStringLiteral("8901260123456789012"),
        QStringLiteral("3F2504E04F8911D39A0C0305E82C3301"),
        QStringLiteral("0f8fad5b"),
        QStringLiteral("Ana\u2019s iPhone"),
        QStringLiteral("10.6"),
        QStringLiteral("5.1.1"),
        QStringLiteral("+49 30 1234567"),
        locale.toString(QDate(2013, 5, 1), QLocale::ShortFormat) + QLatin1Char(' ') +
            locale.toString(QDateTime(QDate(2013, 5, 1), QTime(12, 20, 30)),
                            locale.timeFormat(QLocale::LongFormat)),
        QStringLiteral("Full, unencrypted"),
    };
    EXPECT_EQ(Texts(info), clsExpected);
    EXPECT_FALSE(info.blnEncrypted);
}

// The binary reader keeps no dates, so a binary "Info.plist" gives no backup date; a text "Date"
// of "Status.plist" replaces whatever the date was. Texts in UTF-16 are kept.
TEST(ProfileInfo, ReadsABinaryInfoPlistWithTheBinaryReaderAndNeverWritesBesideIt)
{
    BackupBuilder backup;
    PlistEntries clsEntries = kDeviceKeys;
    clsEntries.append({QStringLiteral("Last Backup Date"),
                       QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())});
    ProfileBuilder& dated = backup.AddProfile(QStringLiteral("dated"));
    // The second argument selects the binary form; without it the builder call in the test above
    // writes XML.
    dated.InfoPlist(clsEntries, true);
    ProfileBuilder& stamped = backup.AddProfile(QStringLiteral("stamped"));
    stamped.InfoPlist(clsEntries, true)
        .StatusPlist({{QStringLiteral("Date"), QStringLiteral("yesterday")}});
    // This reference and the two before it are used after further profiles were added, so the
    // builder must keep earlier profiles in place.
    ProfileBuilder& bare = backup.AddProfile(QStringLiteral("bare"));
    bare.InfoPlist({{QStringLiteral("IMEI"), QStringLiteral("1")}}, true);

    // Taken after all three profiles are written and before the first read, so any difference at
    // the end comes from reading.
    const QString strBefore = fncFolderListing(backup.Path());
    const ProfileInfo info = fncReadProfileInfo(dated.Path());
    EXPECT_EQ(info.strDevice, QStringLiteral("iPhone 4S"));
    EXPECT_EQ(info.strDeviceName, QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(info.strOSVersion, QStringLiteral("5.1.1"));
    EXPECT_EQ(info.strBackupDateTime, QString());
    // The text is no date at all, yet it is shown exactly as it stands.
    EXPECT_EQ(fncReadProfileInfo(stamped.Path()).strBackupDateTime, QStringLiteral("yesterday"));
    // Without "Product Type" the binary reader gives no model at all.
    const ProfileInfo bareInfo = fncReadProfileInfo(bare.Path());
    EXPECT_EQ(bareInfo.strIMEI, QStringLiteral("1"));
    EXPECT_EQ(bareInfo.strDevice, QString());
    EXPECT_EQ(fncFolderListing(backup.Path()), strBefore) << "nothing is written into the backup";
}

// The status text by what "IsFullBackup" of "Status.plist" and "IsEncrypted" of "Manifest.plist"
// hold; a key that is absent adds nothing, and an absent "IsEncrypted" means not encrypted.
TEST(ProfileInfo, StatusTextAndEncryptedFlagFollowTheTwoKeys)
{
    struct Case
    {
        // An empty optional means that the key is not written, which differs from writing it as
        // false.
        std::optional<bool> blnFull;
        std::optional<bool> blnEncrypted;
        const char* strStatus;
        bool blnEncryptedFlag;
    };

    // The two parts are built independently. With only "IsFullBackup" present the text keeps its
    // separator and ends in a comma and a space, as in "Full, ".
    const Case cases[] = {
        {true, true, "Full, encrypted", true},     {true, false, "Full, unencrypted", false},
        {false, true, "Partial, encrypted", true}, {false, false, "Partial, unencrypted", false},
        {true, std::nullopt, "Full, ", false},     {false, std::nullopt, "Partial, ", false},
        {std::nullopt, true, "encrypted", true},   {std::nullopt, false, "unencrypted", false},
        {std::nullopt, std::nullopt, "", false},
    };
    BackupBuilder backup;
    int intCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strStatus);
        // Each case gets a folder of its own, named "0", "1" and so on, so no file of an earlier
        // case is read again.
        ProfileBuilder& profile = backup.AddProfile(QString::number(intCase++));
        // The UUID here and the version below are always written, so both files stay valid and
        // only the tested key is absent.
        PlistEntries clsStatus = {{QStringLiteral("UUID"), QStringLiteral("u")}};
        if (c.blnFull.has_value()) {
            clsStatus.append({QStringLiteral("IsFullBackup"), *c.blnFull});
        }
        PlistEntries clsManifest = {{QStringLiteral("Version"), QStringLiteral("9.1")}};
        if (c.blnEncrypted.has_value()) {
            clsManifest.append({QStringLiteral("IsEncrypted"), *c.blnEncrypted});
        }
        profile.StatusPlist(clsStatus).ManifestPlist(clsManifest);
        const ProfileInfo info = fncReadProfileInfo(profile.Path());
        EXPECT_EQ(info.strBackupStatus, QString::fromUtf8(c.strStatus));
        EXPECT_EQ(info.blnEncrypted, c.blnEncryptedFlag);
    }
}

// Files that are missing, damaged or of the wrong kind give none of their values, and nothing
// else goes wrong.
TEST(ProfileInfo, MissingOrDamagedFilesGiveEmptyTexts)
{
    BackupBuilder backup;
    // These contents would give a UUID, a status and a true flag if read whole, so a value that
    // slips through from a cut file is noticed.
    const QByteArray bytStatus = fncBinaryPlist(
        {{QStringLiteral("UUID"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")},
         {QStringLiteral("IsFullBackup"), true}});
    const QByteArray bytManifest = fncBinaryPlist({{QStringLiteral("IsEncrypted"), true}});

    struct Case
    {
        const char* strWhat;
        QByteArray bytInfo;
        QByteArray bytStatus;
        QByteArray bytManifest;
    };

    // Cutting a binary plist removes the trailer at its end, which is needed to find the objects.
    // The XML row leaves "Info.plist" out because that file may be XML; the other two give nothing
    // in that form, even though their XML is complete.
    const Case cases[] = {
        {"no files", {}, {}, {}},
        {"truncated binary files", fncBinaryPlist(kDeviceKeys).left(40), bytStatus.left(20),
         bytManifest.left(12)},
        {"XML where binary is read",
         {},
         fncXmlPlist({{QStringLiteral("UUID"), QStringLiteral("u")}}),
         fncXmlPlist({{QStringLiteral("IsEncrypted"), true}})},
        {"text files", "Product Type: iPhone4,1\n", "UUID u", "IsEncrypted"},
    };
    int intCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        ProfileBuilder& profile = backup.AddProfile(QString::number(intCase++));
        // Pointers are used so that the contents are not copied into the table.
        const std::pair<const char*, const QByteArray*> clsFiles[] = {
            {"Info.plist", &c.bytInfo},
            {"Status.plist", &c.bytStatus},
            {"Manifest.plist", &c.bytManifest}};
        for (const auto& [strName, bytContent] : clsFiles) {
            // An empty content stands for a file that is not there, so nothing is written for it.
            if (!bytContent->isEmpty()) {
                profile.WriteFile(QString::fromUtf8(strName), *bytContent);
            }
        }
        const ProfileInfo info = fncReadProfileInfo(profile.Path());
        for (const QString& strText : Texts(info)) {
            // A QString compares equal to QString() when it is empty, whether or not it is null.
            EXPECT_EQ(strText, QString());
        }
        // Without a readable "Manifest.plist" the backup counts as not encrypted.
        EXPECT_FALSE(info.blnEncrypted);
    }
}

TEST(ProfileInfo, ShownTextAndItunesWarning)
{
    EXPECT_EQ(fncShownText(QString()), QStringLiteral("-"));
    // Only an empty text is replaced by the dash; a blank is kept.
    EXPECT_EQ(fncShownText(QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(fncShownText(QStringLiteral("5.1.1")), QStringLiteral("5.1.1"));

    // The limit is 10.5.3, which itself is new enough. The parts compare as numbers, so "10.5.10"
    // passes because 10 is greater than 3, and a fourth part does no harm. An empty version or one
    // with two numbers, such as "10.5", counts as too old.
    const std::pair<const char*, bool> cases[] = {
        {"", true},        {"10.5.2", true},   {"10.5", true},    {"9.2.1", true},
        {"10.5.3", false}, {"10.5.10", false}, {"10.6.0", false}, {"11.0.2.26", false},
    };
    for (const auto& [strVersion, blnTooOld] : cases) {
        SCOPED_TRACE(strVersion);
        EXPECT_EQ(fncItunesVersionTooOld(QString::fromUtf8(strVersion)), blnTooOld);
    }
}

}  // namespace
