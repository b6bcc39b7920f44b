#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include "backup/BackupDate.h"
#include "backup/BackupProfiles.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/ScopedTimeZone.h"

namespace {

// The long date text, a blank and the long time text of the system locale, for a local wall
// clock.
QString LongDateTime(const QDate& date, const QTime& time)
{
    const QLocale locale = QLocale::system();
    return locale.toString(date, QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(QDateTime(date, time), locale.timeFormat(QLocale::LongFormat));
}

// The stored moment is UTC; its parts and texts are those of the local zone. Berlin is one hour
// ahead of UTC in winter and two in summer.
TEST(BackupDate, ReadsTheFixedPositionsAsUtcAndShowsThemInLocalTime)
{
    const ScopedTimeZone zone("Europe/Berlin");

    struct Case
    {
        const char* strText;
        const char* strLocal;  // SQL form of the local wall clock
    };

    const Case cases[] = {
        {"2012-01-15T10:30:00Z", "2012-01-15 11:30:00"},
        {"2013-05-01T10:20:30Z", "2013-05-01 12:20:30"},
        {"2012-01-15T23:30:00Z", "2012-01-16 00:30:00"},  // the local day is the next one
        {"2012-01-15T10:30:00", "2012-01-15 11:30:00"},   // the "Z" itself is not looked at
        {"2012/01/15 10.30.00", "2012-01-15 11:30:00"},   // nor are the separators
        {"2012", "2012-01-01 01:00:00"},                  // missing parts: January, the 1st, 0
        {"2012-00-00T00:00:00Z", "2012-01-01 01:00:00"},  // month and day below 1 read 1
        {"2012-02-30T00:00:00Z", "2012-03-01 01:00:00"},  // days past the month's end carry
        {"2012-13-01T00:00:00Z", "2013-01-01 01:00:00"},  // months past December carry
        {"2012-01-15T10:30:60Z", "2012-01-15 11:31:00"},
        {"2012-01-15Tab:cd:efZ", "2012-01-15 01:00:00"},  // no numbers: midnight UTC
        {"", "1970-01-01 01:00:00"},                      // year 0 has no calendar date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        EXPECT_EQ(fncBackupDateFromText(QString::fromUtf8(c.strText)).SQLDateTime(),
                  QString::fromUtf8(c.strLocal));
    }
}

TEST(BackupProfiles, NameComesFromDisplayNameElseDeviceNameAndBackupDate)
{
    const ScopedTimeZone zone("Europe/Berlin");
    const QString strDate = QStringLiteral("2012-01-15T10:30:00Z");

    struct Case
    {
        const char* strWhat;
        QString strDisplay;
        QString strDevice;
        QString strDate;
        std::optional<QString> strName;
    };

    const Case cases[] = {
        {"display name wins", QStringLiteral("Ana"), QStringLiteral("Dev"), strDate,
         QStringLiteral("Ana")},
        {"display name alone",
         QStringLiteral("Ana\u2019s iPhone"),
         {},
         {},
         QStringLiteral("Ana\u2019s iPhone")},
        {"device name without date", {}, QStringLiteral("Dev"), {}, QStringLiteral("Dev - [nil]")},
        {"device name with date",
         {},
         QStringLiteral("Dev"),
         strDate,
         QStringLiteral("Dev - ") + LongDateTime(QDate(2012, 1, 15), QTime(11, 30, 0))},
        {"date only", {}, {}, strDate, std::nullopt},
        {"nothing", {}, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        EXPECT_EQ(fncBackupProfileName(c.strDisplay, c.strDevice, c.strDate), c.strName);
    }
}

// Each case is one entry of a backup folder; only folders with the three files and a name are
// profiles.
TEST(BackupProfiles, ReadsOneEntryOfTheBackupFolder)
{
    const ScopedTimeZone zone("UTC");
    BackupBuilder backup;
    const auto Standard = [&backup](const char* strFolder) -> ProfileBuilder& {
        ProfileBuilder& profile = backup.AddProfile(QString::fromUtf8(strFolder));
        profile.StatusPlist({{QStringLiteral("UUID"), QStringLiteral("u")}});
        return profile;
    };
    Standard("display").InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")},
                                   {QStringLiteral("Device Name"), QStringLiteral("Dev")}});
    Standard("device").InfoPlist({{QStringLiteral("Device Name"), QStringLiteral("Dev")}});
    Standard("dated").InfoPlist({{QStringLiteral("Device Name"), QStringLiteral("Dev")},
                                 {QStringLiteral("Last Backup Date"),
                                  QDateTime(QDate(2012, 1, 15), QTime(10, 30), QTimeZone::utc())}});
    Standard("date-only")
        .InfoPlist({{QStringLiteral("Last Backup Date"),
                     QDateTime(QDate(2012, 1, 15), QTime(10, 30), QTimeZone::utc())}});
    Standard("binary").InfoPlist(
        {{QStringLiteral("Display Name"), QStringLiteral("Ana\u2019s iPhone")}}, true);
    // A binary property list whose magic is in capitals: the document cannot convert it, the
    // binary reader (which ignores letter case there) can.
    QByteArray bytShouting =
        fncBinaryPlist({{QStringLiteral("Device Name"), QStringLiteral("Bo")}});
    bytShouting.replace(0, 6, "BPLIST");
    Standard("shouting").WriteFile(QStringLiteral("Info.plist"), bytShouting);
    Standard("no-manifest").InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")}});
    QFile::remove(backup.Path() + QStringLiteral("no-manifest/Manifest.mbdb"));
    backup.AddProfile(QStringLiteral("no-status"))
        .InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")}});
    Standard("no-info");
    Standard("info-is-a-folder");
    QDir().mkpath(backup.Path() + QStringLiteral("info-is-a-folder/Info.plist"));
    Standard("not-a-plist").WriteFile(QStringLiteral("Info.plist"), "<html>Display Name</html>");
    Standard("truncated")
        .WriteFile(
            QStringLiteral("Info.plist"),
            fncBinaryPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")}}).left(20));
    QFile objPlain(backup.Path() + QStringLiteral("plain-file"));
    ASSERT_TRUE(objPlain.open(QIODevice::WriteOnly));
    objPlain.close();

    struct Case
    {
        const char* strEntry;
        std::optional<QString> strName;
    };

    const Case cases[] = {
        {"display", QStringLiteral("Ana")},
        {"device", QStringLiteral("Dev - [nil]")},
        {"dated", QStringLiteral("Dev - ") + LongDateTime(QDate(2012, 1, 15), QTime(10, 30))},
        {"date-only", std::nullopt},
        {"binary", QStringLiteral("Ana\u2019s iPhone")},
        {"shouting", QStringLiteral("Bo - [nil]")},
        {"no-manifest", std::nullopt},
        {"no-status", std::nullopt},
        {"no-info", std::nullopt},
        {"info-is-a-folder", std::nullopt},
        {"not-a-plist", std::nullopt},
        {"truncated", std::nullopt},
        {"plain-file", std::nullopt},
        {"missing", std::nullopt},
    };
    const QString strBefore = fncFolderListing(backup.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strEntry);
        const FileItem fdiEntry =
            *FileItem::FromPath(backup.Path() + QString::fromUtf8(c.strEntry));
        const std::optional<ClsBackupProfile> objProfile = fncReadBackupProfile(fdiEntry);
        ASSERT_EQ(objProfile.has_value(), c.strName.has_value());
        if (objProfile.has_value()) {
            EXPECT_EQ(objProfile->strName(), *c.strName);
            EXPECT_EQ(objProfile->strPath(),
                      backup.Path() + QString::fromUtf8(c.strEntry) + QLatin1Char('/'));
        }
    }
    EXPECT_EQ(fncFolderListing(backup.Path()), strBefore) << "the scan only reads";
}

}  // namespace
