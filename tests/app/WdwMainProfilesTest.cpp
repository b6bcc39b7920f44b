#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTime>
#include <QTimeZone>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/ProfileFixtures.h"
#include "app/WdwMain.h"
#include "backup/BackupGlobals.h"
#include "support/FolderListing.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedTimeZone.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

// Records the value of the progress bar each time it is drawn with a value other than the one
// drawn last (Qt's progress bar also redraws itself when its value changes much).
class BarPaints : public QObject
{
  public:
    explicit BarPaints(QProgressBar* objBar) : objWatched(objBar)
    {
        objBar->installEventFilter(this);
    }

    bool eventFilter(QObject* objTarget, QEvent* objEvent) override
    {
        if (objTarget == objWatched && objEvent->type() == QEvent::Paint &&
            (clsValues.isEmpty() || clsValues.constLast() != objWatched->value())) {
            clsValues.append(objWatched->value());
        }
        return false;
    }

    QList<int> clsValues;

  private:
    QProgressBar* objWatched;
};

// A main window on screen (offscreen), opened with a home folder that holds no backup, so that
// opening it schedules no scan of its own.
class ShownWindow
{
  public:
    ShownWindow() : objHome(), objHomeVariable("HOME", objHome.path().toUtf8())
    {
        window.show();
        QApplication::processEvents();
    }

    QTemporaryDir objHome;
    ScopedEnvironment objHomeVariable;
    WdwMain window;
};

// The values the bar shows while a profile is parsed, each drawn at once.
const QList<int> kParseSteps = {10, 18, 26, 34, 42, 50, 58,  66, 69,
                                72, 75, 78, 81, 84, 92, 100, 99};

// The twelve device fields, in the order the parse writes them.
QStringList DeviceTexts(const WdwMain& window)
{
    QStringList clsTexts;
    for (const TextField* objField :
         {window.txfDevice(), window.txfSerialNo(), window.txfIMEI(), window.txfICCID(),
          window.txfGUID(), window.txfUUID(), window.txfDeviceName(), window.txfItunesVersion(),
          window.txfOSVersion(), window.txfPhoneNo(), window.txfBackupDateTime(),
          window.txfBackupStatus()}) {
        clsTexts.append(objField->text());
    }
    return clsTexts;
}

// The fourteen count labels: bookmarks, calendar, call history, contacts, notes, recordings, SMS
// received and sent, MMS received and sent, iMessage received and sent, photos, videos.
QStringList CountTexts(const WdwMain& window)
{
    QStringList clsTexts;
    for (const Label* objLabel :
         {window.lblBookmarksSafari(), window.lblCalendar(), window.lblCallHistory(),
          window.lblContacts(), window.lblNotes(), window.lblRecordings(), window.lblSMSReceived(),
          window.lblSMSSent(), window.lblMMSReceived(), window.lblMMSSent(),
          window.lblIMessageReceived(), window.lblIMessageSent(), window.lblPhotos(),
          window.lblVideos()}) {
        clsTexts.append(objLabel->text());
    }
    return clsTexts;
}

// Texts from UTF-8 literals.
QStringList Texts(std::initializer_list<const char*> clsLiterals)
{
    QStringList clsTexts;
    for (const char* pText : clsLiterals) {
        clsTexts.append(QString::fromUtf8(pText));
    }
    return clsTexts;
}

QStringList Rows(const WdwMain& window)
{
    QStringList clsRows;
    for (int i = 0; i < window.cbbBackupProfile()->count(); ++i) {
        clsRows.append(window.cbbBackupProfile()->itemText(i));
    }
    return clsRows;
}

const QStringList kNewSchemaCounts =
    Texts({"2", "3", "4", "5", "6", "7", "2", "3", "1", "1", "4", "5", "3", "2"});

// The window is back at rest: bar hidden, folder button enabled.
void ExpectIdle(const WdwMain& window)
{
    EXPECT_TRUE(window.pgbProgress()->isHidden());
    EXPECT_TRUE(window.pbtBackupFolder()->isEnabled());
}

// A folder of four entries, two of them profiles: the bar moves a quarter per entry, the profiles
// are listed in name order and the first is parsed, once.
TEST(WdwMainScan, ListsTheProfilesInNameOrderAndParsesTheFirstOnce)
{
    ShownWindow shown;
    WdwMain& window = shown.window;
    BackupBuilder backup;
    QFile objPlain(backup.Path() + QStringLiteral("a-file"));
    ASSERT_TRUE(objPlain.open(QIODevice::WriteOnly));
    objPlain.close();
    AddCountedProfile(backup, QStringLiteral("b-profile"), QStringLiteral("Bea"));
    backup.AddProfile(QStringLiteral("c-folder"));  // no property lists
    AddCountedProfile(backup, QStringLiteral("d-profile"), QStringLiteral("Dan"));

    BarPaints paints(window.pgbProgress());
    window.fncParseBackupFolder(backup.Path());

    // The parse starts again from 0 on the bar the scan shows.
    QList<int> clsExpected = {25, 50, 75, 100, 0};
    clsExpected.append(kParseSteps);
    EXPECT_EQ(paints.clsValues, clsExpected);
    EXPECT_EQ(Rows(window), QStringList({QStringLiteral("Bea"), QStringLiteral("Dan")}));
    ASSERT_EQ(window.clsBackupProfile.size(), 2);
    EXPECT_EQ(window.clsBackupProfile[0].strPath(), backup.Path() + QStringLiteral("b-profile/"));
    EXPECT_EQ(window.clsBackupProfile[1].strPath(), backup.Path() + QStringLiteral("d-profile/"));
    EXPECT_EQ(window.cbbBackupProfile()->currentIndex(), 0);
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("2"));
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Bea"));
    EXPECT_EQ(CountTexts(window), kNewSchemaCounts);
    ExpectIdle(window);
}

// A scan that finds nothing empties list, fields and counts, but the two iMessage counts keep the
// numbers of the profile parsed before, as do the manifest and the globals.
TEST(WdwMainScan, FindingNothingEmptiesTheListAndShowsZero)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("p"), QStringLiteral("Ana"));
    BackupBuilder empty;
    const QString cases[] = {empty.Path(), empty.Path() + QStringLiteral("missing/"),
                             backup.Path() + QStringLiteral("p/Info.plist"), QString()};
    for (const QString& strPath : cases) {
        SCOPED_TRACE(strPath.toStdString());
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.cbbBackupProfile()->count(), 1);

        window.fncParseBackupFolder(strPath);
        EXPECT_EQ(window.cbbBackupProfile()->count(), 0);
        EXPECT_EQ(window.cbbBackupProfile()->currentIndex(), -1);
        EXPECT_TRUE(window.clsBackupProfile.isEmpty());
        EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("0"));
        EXPECT_EQ(DeviceTexts(window), QStringList(12, QString()));
        QStringList clsCounts(14, QString());
        clsCounts[10] = QStringLiteral("4");
        clsCounts[11] = QStringLiteral("5");
        EXPECT_EQ(CountTexts(window), clsCounts);
        EXPECT_EQ(window.clsMbdb.clsData.size(), 8);
        ExpectIdle(window);
    }
}

TEST(WdwMainScan, RescanRebuildsTheListAndParsesTheFirstProfileAgain)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("b"), QStringLiteral("Bea"));
    AddCountedProfile(backup, QStringLiteral("d"), QStringLiteral("Dan"));
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());
    window.cbbBackupProfile()->setCurrentIndex(1);
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Dan"));

    backup.AddStandardProfile(QStringLiteral("a"), QStringLiteral("Abe"));
    window.fncParseBackupFolder(backup.Path());
    EXPECT_EQ(Rows(window),
              QStringList({QStringLiteral("Abe"), QStringLiteral("Bea"), QStringLiteral("Dan")}));
    EXPECT_EQ(window.clsBackupProfile.size(), 3);
    EXPECT_EQ(window.cbbBackupProfile()->currentIndex(), 0);
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Abe"));
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("3"));
    EXPECT_TRUE(window.clsMbdb.clsData.isEmpty()) << "the manifest of the profile parsed last";
}

TEST(WdwMainScan, NeverWritesIntoTheBackup)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("xml"), QStringLiteral("Ana"));
    backup.AddStandardProfile(QStringLiteral("binary"), QStringLiteral("Bo"))
        .InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Bo\u2019s iPad")},
                    {QStringLiteral("Product Version"), QStringLiteral("5.1.1")}},
                   true);
    const QString strBefore = fncFolderListing(backup.Path());
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());
    window.cbbBackupProfile()->setCurrentIndex(1);
    EXPECT_EQ(Rows(window), QStringList({QStringLiteral("Bo\u2019s iPad"), QStringLiteral("Ana")}));
    EXPECT_EQ(fncFolderListing(backup.Path()), strBefore);
}

// Mode 0 (a scan) also empties the profile total; neither touches the two iMessage counts.
TEST(WdwMainProgress, StartEmptiesTheFieldsAndCountsAndEndGoesBackToRest)
{
    for (const quint8 intMode : {quint8{0}, quint8{1}}) {
        SCOPED_TRACE(intMode);
        WdwMain window;
        window.pgbProgress()->setValue(40);
        window.fncProgressStart(intMode);
        EXPECT_FALSE(window.pgbProgress()->isHidden());
        EXPECT_EQ(window.pgbProgress()->value(), 0);
        EXPECT_FALSE(window.pbtBackupFolder()->isEnabled());
        EXPECT_EQ(DeviceTexts(window), QStringList(12, QString()));
        QStringList clsCounts(14, QString());
        clsCounts[10] = QStringLiteral("100");
        clsCounts[11] = QStringLiteral("100");
        EXPECT_EQ(CountTexts(window), clsCounts);
        EXPECT_EQ(window.txfBackupProfileTotal()->text(),
                  intMode == 0 ? QString() : QStringLiteral("10"));
        window.fncProgressEnd();
        ExpectIdle(window);
    }
}

TEST(WdwMainParse, ShowsTheDeviceInformationAndEveryCount)
{
    const ScopedTimeZone zone("Europe/Berlin");
    ShownWindow shown;
    WdwMain& window = shown.window;
    BackupBuilder backup;
    ProfileBuilder& profile = AddCountedProfile(backup, QStringLiteral("p"), QStringLiteral("Ana"));
    profile.InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")},
                       {QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
                       {QStringLiteral("Product Type"), QStringLiteral("iPhone5,2")},
                       {QStringLiteral("Serial Number"), QStringLiteral("DX4K2Q7RFH1")},
                       {QStringLiteral("IMEI"), QStringLiteral("013412008765432")},
                       {QStringLiteral("ICCID"), QStringLiteral("8901260123456789012")},
                       {QStringLiteral("GUID"), QStringLiteral("3F2504E04F8911D39A0C0305E82C3301")},
                       {QStringLiteral("iTunes Version"), QStringLiteral("10.5.3")},
                       {QStringLiteral("Product Version"), QStringLiteral("6.1.3")},
                       {QStringLiteral("Phone Number"), QStringLiteral("+49 30 1234567")},
                       {QStringLiteral("Last Backup Date"),
                        QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())}});
    profile.StatusPlist({{QStringLiteral("UUID"), QStringLiteral("0f8fad5b")},
                         {QStringLiteral("IsFullBackup"), true}});
    window.fncParseBackupFolder(backup.Path());

    const QLocale locale = QLocale::system();
    const QStringList clsDevice = {
        QStringLiteral("iPhone 5"),
        QStringLiteral("DX4K2Q7RFH1"),
        QStringLiteral("013412008765432"),
        QStringLiteral("8901260123456789012"),
        QStringLiteral("3F2504E04F8911D39A0C0305E82C3301"),
        QStringLiteral("0f8fad5b"),
        QStringLiteral("Ana\u2019s iPhone"),
        QStringLiteral("10.5.3"),
        QStringLiteral("6.1.3"),
        QStringLiteral("+49 30 1234567"),
        locale.toString(QDate(2013, 5, 1), QLocale::ShortFormat) + QLatin1Char(' ') +
            locale.toString(QDateTime(QDate(2013, 5, 1), QTime(12, 20, 30)),
                            locale.timeFormat(QLocale::LongFormat)),
        QStringLiteral("Full, unencrypted"),
    };
    EXPECT_EQ(DeviceTexts(window), clsDevice);
    EXPECT_EQ(CountTexts(window), kNewSchemaCounts);
    EXPECT_EQ(intOSVersionMajor, 6);
    EXPECT_FALSE(blnBackupEncrypted);
    EXPECT_TRUE(window.lblItunesVersionIssue()->isHidden());
    EXPECT_EQ(window.clsMbdb.clsData.size(), 8);
    EXPECT_EQ(window.txfDevice()->cursorPosition(), 0) << "a field shows its text from the start";

    // Parsed again on its own: the bar is drawn at each step while the parse runs.
    BarPaints paints(window.pgbProgress());
    window.fncParseBackupProfile(0);
    EXPECT_EQ(paints.clsValues, kParseSteps);
    EXPECT_EQ(DeviceTexts(window), clsDevice);
    ExpectIdle(window);
}

// Below device version 6 the messages are counted in the old schema, and an iTunes version below
// 10.5.3 shows the warning.
TEST(WdwMainParse, OldDeviceVersionCountsTheOldMessagesSchema)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("p"), QStringLiteral("Ana"))
        .InfoPlist({{QStringLiteral("Display Name"), QStringLiteral("Ana")},
                    {QStringLiteral("iTunes Version"), QStringLiteral("10.5.2")},
                    {QStringLiteral("Product Version"), QStringLiteral("5.1.1")}});
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());
    EXPECT_EQ(intOSVersionMajor, 5);
    EXPECT_EQ(CountTexts(window),
              Texts({"2", "3", "4", "5", "6", "7", "6", "8", "1", "1", "0", "0", "3", "2"}));
    EXPECT_FALSE(window.lblItunesVersionIssue()->isHidden());
}

// The newest messages of a device live only in the log of its messages database, which the
// manifest records beside it: they are counted, and the backup stays as it was.
TEST(WdwMainParse, CountsHoldTheRowsOfTheDatabaseLogs)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
    const LoggedDatabase files = fncLoggedDatabase(
        QStringLiteral("CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, service TEXT, "
                       "is_from_me INTEGER, subject TEXT);"
                       "CREATE TABLE message_attachment_join (message_id INTEGER);"
                       "INSERT INTO message (text, service, is_from_me) VALUES ('a', 'SMS', 0);"),
        {QStringLiteral("INSERT INTO message (text, service, is_from_me) VALUES ('b', 'SMS', 0), "
                        "('c', 'iMessage', 1);")});
    profile.AddFile("HomeDomain", "Library/SMS/sms.db", files.bytDatabase)
        .AddFile("HomeDomain", "Library/SMS/sms.db-wal", files.bytLog)
        .AddFile("HomeDomain", "Library/SMS/sms.db-shm", files.bytShm);
    const QString strBefore = fncFolderListing(backup.Path());
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());
    EXPECT_EQ(CountTexts(window),
              Texts({"0", "0", "0", "0", "0", "0", "2", "0", "0", "0", "0", "1", "0", "0"}));
    EXPECT_EQ(fncFolderListing(backup.Path()), strBefore);
}

// An encrypted profile shows "-" for the ten counts of the device databases; the profile parsed
// after it is read afresh, also when its "Manifest.plist" does not say whether it is encrypted.
TEST(WdwMainParse, EncryptedProfileMasksTenCountsAndTheNextIsReadAfresh)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("a"), QStringLiteral("Locked"))
        .ManifestPlist({{QStringLiteral("IsEncrypted"), true}});
    AddCountedProfile(backup, QStringLiteral("b"), QStringLiteral("Open"))
        .ManifestPlist({{QStringLiteral("Version"), QStringLiteral("9.1")}});
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());

    EXPECT_TRUE(blnBackupEncrypted);
    EXPECT_EQ(window.txfBackupStatus()->text(), QStringLiteral("Partial, encrypted"));
    EXPECT_EQ(CountTexts(window),
              Texts({"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "4", "5", "3", "2"}));

    window.cbbBackupProfile()->setCurrentIndex(1);
    EXPECT_FALSE(blnBackupEncrypted);
    EXPECT_EQ(window.txfBackupStatus()->text(), QStringLiteral("Partial, "));
    EXPECT_EQ(CountTexts(window), kNewSchemaCounts);
    ExpectIdle(window);
}

// Missing, damaged or unreadable files show "-" (or count 0) and never stop the parse: every step
// runs and the window ends at rest.
TEST(WdwMainParse, DamagedOrMissingFilesShowDashAndTheParseRunsToTheEnd)
{
    struct Case
    {
        const char* strWhat;
        std::function<void(ProfileBuilder&)> fncBreak;
        std::function<void(const WdwMain&)> fncCheck;
    };

    const QString strProfileDir = QStringLiteral("p");
    const Case cases[] = {
        {"no Info.plist",
         [](ProfileBuilder& p) { QFile::remove(p.Path() + QStringLiteral("Info.plist")); },
         [](const WdwMain& w) {
             EXPECT_EQ(w.txfDeviceName()->text(), QStringLiteral("-"));
             EXPECT_EQ(w.txfOSVersion()->text(), QStringLiteral("-"));
             EXPECT_EQ(w.txfUUID()->text(), QStringLiteral("p"));
             EXPECT_EQ(intOSVersionMajor, 0);
             EXPECT_FALSE(w.lblItunesVersionIssue()->isHidden());
             EXPECT_EQ(w.lblSMSReceived()->text(), QStringLiteral("6")) << "old schema";
         }},
        {"Info.plist is no property list",
         [](ProfileBuilder& p) { p.WriteFile(QStringLiteral("Info.plist"), "Display Name"); },
         [](const WdwMain& w) { EXPECT_EQ(w.txfDevice()->text(), QStringLiteral("-")); }},
        {"truncated Status.plist",
         [](ProfileBuilder& p) {
             p.WriteFile(QStringLiteral("Status.plist"),
                         fncBinaryPlist({{QStringLiteral("UUID"), QStringLiteral("u")}}).left(30));
         },
         [](const WdwMain& w) {
             EXPECT_EQ(w.txfUUID()->text(), QStringLiteral("-"));
             EXPECT_EQ(w.txfBackupStatus()->text(), QStringLiteral("unencrypted"));
         }},
        {"no Status.plist or Manifest.plist",
         [](ProfileBuilder& p) {
             QFile::remove(p.Path() + QStringLiteral("Status.plist"));
             QFile::remove(p.Path() + QStringLiteral("Manifest.plist"));
         },
         [](const WdwMain& w) {
             EXPECT_EQ(w.txfBackupStatus()->text(), QStringLiteral("-"));
             EXPECT_FALSE(blnBackupEncrypted);
             EXPECT_EQ(w.lblBookmarksSafari()->text(), QStringLiteral("2"));
         }},
        {"no Manifest.mbdb",
         [](ProfileBuilder& p) { QFile::remove(p.Path() + QStringLiteral("Manifest.mbdb")); },
         [](const WdwMain& w) {
             EXPECT_EQ(w.lblPhotos()->text(), QStringLiteral("-"));
             EXPECT_EQ(w.lblVideos()->text(), QStringLiteral("-"));
             EXPECT_TRUE(w.clsMbdb.clsData.isEmpty());
         }},
        {"Manifest.mbdb cut inside its fourth record",
         [](ProfileBuilder& p) {
             QFile objFile(p.Path() + QStringLiteral("Manifest.mbdb"));
             MbdbWriter writer;
             writer.Add(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG"))
                 .Add(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV"))
                 .Add(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0003.JPG"))
                 .Add(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0004.JPG"));
             p.WriteFile(QStringLiteral("Manifest.mbdb"), writer.Bytes().chopped(10));
         },
         [](const WdwMain& w) {
             EXPECT_EQ(w.lblPhotos()->text(), QStringLiteral("2"));
             EXPECT_EQ(w.lblVideos()->text(), QStringLiteral("1"));
             EXPECT_EQ(w.clsMbdb.clsData.size(), 3);
         }},
        {"a folder where the messages database should be",
         [](ProfileBuilder& p) {
             QFile::remove(p.Path() + StoredMessages());
             QDir().mkpath(p.Path() + StoredMessages());
         },
         [](const WdwMain& w) {
             EXPECT_EQ(w.lblSMSReceived()->text(), QStringLiteral("0"));
             EXPECT_EQ(w.lblIMessageSent()->text(), QStringLiteral("0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        BackupBuilder backup;
        ProfileBuilder& profile = AddCountedProfile(backup, strProfileDir, QStringLiteral("Ana"));
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.clsBackupProfile.size(), 1);
        c.fncBreak(profile);
        window.fncParseBackupProfile(0);
        c.fncCheck(window);
        ExpectIdle(window);
    }
}

TEST(WdwMainParse, AnIndexThatNamesNoProfileDoesNothing)
{
    WdwMain window;
    window.fncParseBackupProfile(0);
    window.clsBackupProfile.append(
        ClsBackupProfile(QStringLiteral("x"), QStringLiteral("/nowhere/")));
    window.fncParseBackupProfile(1);
    EXPECT_EQ(window.txfDevice()->text(), QStringLiteral("iPhone 4S")) << "the design-time text";
    EXPECT_EQ(window.lblPhotos()->text(), QStringLiteral("100"));
    ExpectIdle(window);
}

// Ends the test program when the work it watches runs longer than a minute, naming it: a read
// that blocks for good then fails the test instead of keeping it waiting.
class Watchdog
{
  public:
    explicit Watchdog(const char* pWhat)
        : objThread([this, pWhat]() {
              std::unique_lock<std::mutex> objLock(objMutex);
              if (!objDone.wait_for(objLock, std::chrono::minutes(1),
                                    [this]() { return blnDone; })) {
                  std::fprintf(stderr, "blocked for a minute: %s\n", pWhat);
                  std::abort();
              }
          })
    {}

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> objLock(objMutex);
            blnDone = true;
        }
        objDone.notify_one();
        objThread.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex objMutex;
    std::condition_variable objDone;
    bool blnDone = false;
    std::thread objThread;
};

// Replaces a file of the profile with a FIFO that no one writes.
void MakeFifo(ProfileBuilder& profile, const QString& strName)
{
    const QString strPath = profile.Path() + strName;
    QFile::remove(strPath);
    ASSERT_EQ(mkfifo(QFile::encodeName(strPath).constData(), 0600), 0);
}

// Replaces a file of the profile with a symbolic link to strTarget.
void MakeLink(ProfileBuilder& profile, const QString& strName, const QString& strTarget)
{
    const QString strPath = profile.Path() + strName;
    QFile::remove(strPath);
    ASSERT_TRUE(QFile::link(strTarget, strPath));
}

// Replaces a file of the profile with a sparse file of 8 GiB, which costs no disk space.
void MakeSparse(ProfileBuilder& profile, const QString& strName)
{
    QFile objFile(profile.Path() + strName);
    ASSERT_TRUE(objFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(objFile.resize(qint64{8} * 1024 * 1024 * 1024));
}

// An XML "Info.plist" whose entries all stand on one line: the device's own, then intExtra more.
QByteArray OneLineInfoPlist(int intExtra)
{
    QByteArray bytLine =
        "<key>Display Name</key><string>Ana</string><key>Device Name</key><string>Ana</string>"
        "<key>Product Version</key><string>6.1.3</string>";
    for (int i = 0; i < intExtra; ++i) {
        const QByteArray bytNumber = QByteArray::number(i);
        bytLine += "<key>k" + bytNumber + "</key><string>v" + bytNumber + "</string>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           bytLine + "\n</dict>\n</plist>\n";
}

// A messages database in a few KiB whose "message" is a view over a query of 10^12 rows, none of
// them with an attachment or a subject.
const char* const kEndlessMessages = R"sql(
CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);
CREATE VIEW message AS WITH RECURSIVE n(i) AS
    (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000)
    SELECT i AS ROWID, 'x' AS text, 2 + i % 2 AS flags,
        CASE WHEN i % 3 = 0 THEN 'iMessage' ELSE 'SMS' END AS service, i % 2 AS is_from_me,
        NULL AS subject FROM n;
)sql";

// Files of a backup that are no files (FIFOs, links to devices), far too large, or built to take
// endless work: the profile parse and the folder scan each come to their end, showing "-" or 0
// where the file was, and the backup stays as it was. The device databases get a small budget of
// work, so that the endless view is abandoned in moments even under the sanitizers.
TEST(WdwMainParse, HostileFilesEndInDashOrZeroAndNothingWaits)
{
    const ScopedWorkBudget objBudget(1000000);
    const QString kInfo = QStringLiteral("Info.plist");
    const QString kStatus = QStringLiteral("Status.plist");
    const QString kManifestPlist = QStringLiteral("Manifest.plist");
    const QString kManifest = QStringLiteral("Manifest.mbdb");
    const QString kDash = QStringLiteral("-");
    const QString kZero = QStringLiteral("0");

    struct Case
    {
        const char* strWhat;
        std::function<void(ProfileBuilder&)> fncBreak;
        // Whether the folder scan still lists the profile.
        bool blnListed;
        std::function<void(const WdwMain&)> fncCheck;
    };

    const auto DeviceUnread = [&](const WdwMain& w) {
        EXPECT_EQ(w.txfDevice()->text(), kDash);
        EXPECT_EQ(w.txfDeviceName()->text(), kDash);
        EXPECT_EQ(w.lblBookmarksSafari()->text(), QStringLiteral("2")) << "the counts still run";
    };
    const auto MediaUnread = [&](const WdwMain& w) {
        EXPECT_EQ(w.lblPhotos()->text(), kDash);
        EXPECT_EQ(w.lblVideos()->text(), kDash);
        EXPECT_TRUE(w.clsMbdb.clsData.isEmpty());
    };
    const Case cases[] = {
        {"Info.plist is a FIFO", [&](ProfileBuilder& p) { MakeFifo(p, kInfo); }, false,
         DeviceUnread},
        {"Info.plist is a link to a FIFO",
         [&](ProfileBuilder& p) {
             MakeFifo(p, QStringLiteral("fifo"));
             MakeLink(p, kInfo, p.Path() + QStringLiteral("fifo"));
         },
         false, DeviceUnread},
        {"Status.plist is a FIFO", [&](ProfileBuilder& p) { MakeFifo(p, kStatus); }, false,
         [&](const WdwMain& w) {
             EXPECT_EQ(w.txfUUID()->text(), kDash);
             EXPECT_EQ(w.txfBackupStatus()->text(), QStringLiteral("unencrypted"));
         }},
        {"Manifest.plist is a FIFO", [&](ProfileBuilder& p) { MakeFifo(p, kManifestPlist); }, true,
         [&](const WdwMain& w) {
             EXPECT_EQ(w.txfBackupStatus()->text(), QStringLiteral("Partial, "));
         }},
        {"Manifest.mbdb is a FIFO", [&](ProfileBuilder& p) { MakeFifo(p, kManifest); }, false,
         MediaUnread},
        {"the messages database is a FIFO",
         [&](ProfileBuilder& p) { MakeFifo(p, StoredMessages()); }, true,
         [&](const WdwMain& w) {
             EXPECT_EQ(w.lblSMSReceived()->text(), kZero);
             EXPECT_EQ(w.lblIMessageSent()->text(), kZero);
         }},
        {"Manifest.mbdb is a link to /dev/zero",
         [&](ProfileBuilder& p) { MakeLink(p, kManifest, QStringLiteral("/dev/zero")); }, false,
         MediaUnread},
        {"Info.plist is a link to /dev/urandom",
         [&](ProfileBuilder& p) { MakeLink(p, kInfo, QStringLiteral("/dev/urandom")); }, false,
         DeviceUnread},
        {"Manifest.mbdb is a sparse file of 8 GiB",
         [&](ProfileBuilder& p) { MakeSparse(p, kManifest); }, true,
         [&](const WdwMain& w) {
             // Damaged: it is not read, and no record was read before the damage.
             EXPECT_EQ(w.lblPhotos()->text(), kZero);
             EXPECT_EQ(w.lblVideos()->text(), kZero);
             EXPECT_EQ(w.clsMbdb.status().code(), Status::Code::Damaged);
         }},
        {"Info.plist is a sparse file of 8 GiB", [&](ProfileBuilder& p) { MakeSparse(p, kInfo); },
         false, DeviceUnread},
        {"the messages database is an endless view",
         [&](ProfileBuilder& p) {
             p.AddDatabase(StoredMessages(), QString::fromUtf8(kEndlessMessages));
         },
         true,
         [&](const WdwMain& w) {
             EXPECT_EQ(CountTexts(w), Texts({"2", "3", "4", "5", "6", "7", "-", "-", "-", "-", "-",
                                             "-", "3", "2"}));
         }},
        {"Info.plist holds 20,000 entries on one line",
         [&](ProfileBuilder& p) { p.WriteFile(kInfo, OneLineInfoPlist(20000)); }, true,
         [&](const WdwMain& w) {
             EXPECT_EQ(w.txfDeviceName()->text(), QStringLiteral("Ana"));
             EXPECT_EQ(w.txfOSVersion()->text(), QStringLiteral("6.1.3"));
             EXPECT_EQ(CountTexts(w), kNewSchemaCounts);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        BackupBuilder backup;
        ProfileBuilder& profile =
            AddCountedProfile(backup, QStringLiteral("p"), QStringLiteral("Ana"));
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.clsBackupProfile.size(), 1);
        c.fncBreak(profile);
        const QString strBefore = fncFolderListing(backup.Path());
        const Watchdog objWatchdog(c.strWhat);

        // The profile listed before its file was replaced is parsed.
        window.fncParseBackupProfile(0);
        c.fncCheck(window);
        ExpectIdle(window);

        // The folder scan reads it anew, and parses it when it still is a profile.
        window.fncParseBackupFolder(backup.Path());
        EXPECT_EQ(window.txfBackupProfileTotal()->text(),
                  c.blnListed ? QStringLiteral("1") : kZero);
        if (c.blnListed) {
            c.fncCheck(window);
        }
        ExpectIdle(window);
        EXPECT_EQ(fncFolderListing(backup.Path()), strBefore);
    }
}

}  // namespace
