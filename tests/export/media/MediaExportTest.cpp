#include <gtest/gtest.h>

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <tuple>

#include "export/media/MediaExport.h"
#include "export/media/MediaFixture.h"
#include "platform/ScriptedDialogs.h"

namespace {

using ExportFunction = void (*)(ExportHost&);

const QString kOverwriteAll = QStringLiteral("Do you want to overwrite all existing files?");
const QString kSkipAll = QStringLiteral("Do you want to skip overwriting all existing files?");

QString Exists(const QString& strName)
{
    return strName + QStringLiteral(" exists, do you want to overwrite it?");
}

// The three exports of camera media, with what tells them apart.
struct Family
{
    const char* name;
    ExportFunction fncExport;
    CountKind intCount;
    CountKind intOtherCount;
    const char* nothingFound;  // nullptr: the export says nothing
    const char* banner;
};

const Family kFamilies[] = {
    {"photos", Export::fncSavePhotos, CountKind::Photos, CountKind::Videos,
     "No photo found in this Backup Profile!", "Photos extraction is completed successfully."},
    {"videos", Export::fncSaveVideos, CountKind::Videos, CountKind::Photos,
     "No video found in this Backup Profile!", "Videos extraction is completed successfully."},
    {"camera-roll videos", Export::fncSaveCameraRollVideos, CountKind::Videos, CountKind::Photos,
     nullptr, "Videos extraction completed successfully."},
};

// Every export of the media family, the recordings included.
const std::pair<const char*, ExportFunction> kAllExports[] = {
    {"photos", Export::fncSavePhotos},
    {"videos", Export::fncSaveVideos},
    {"camera-roll videos", Export::fncSaveCameraRollVideos},
    {"recordings", Export::fncSaveRecordings},
};

void SetAllCounts(FakeExportHost& host, const QString& strCount)
{
    for (const CountKind kind : {CountKind::Photos, CountKind::Videos, CountKind::Recordings}) {
        host.dtnCounts.insert(kind, strCount);
    }
}

QByteArray Content(const QByteArray& bytPath)
{
    return QByteArray("bytes of ") + bytPath;
}

// The records of one manifest and what each export makes of them: the name its copy gets, or
// nullptr when the export does not copy it.
struct Item
{
    const char* domain;
    QByteArray path;
    bool stored;  // the backup holds its file
    const char* photo;
    const char* video;
    const char* cameraRollVideo;
};

const QList<Item>& SelectionItems()
{
    static const QList<Item> clsItems = {
        {"cameraRollDomain", "MEDIA/DCIM/100APPLE/IMG_0001.JPG", true, "IMG_0001.JPG", nullptr,
         nullptr},
        {"MediaDomain", "Media/PhotoData/x.Jpeg", true, "x.Jpeg", nullptr, nullptr},
        {"MediaDomain", "Media/PhotoData/y.tif", true, nullptr, nullptr, nullptr},
        // Only the first five letters of the path are tested.
        {"CameraRollDomain", "MediaX/a.png", true, "a.png", nullptr, nullptr},
        {"HomeDomain", "Media/DCIM/b.jpg", true, nullptr, nullptr, nullptr},
        {"CameraRollDomain", "Library/c.jpg", true, nullptr, nullptr, nullptr},
        // The record of the folder "Media" itself.
        {"CameraRollDomain", "Media", false, nullptr, nullptr, nullptr},
        {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", true, nullptr, "IMG_0002.MOV",
         "IMG_0002.MOV"},
        {"MediaDomain", "Media/clip.m4v", true, nullptr, "clip.m4v", nullptr},
        // The camera-roll export looks at the domain and the extension alone.
        {"CAMERAROLLDOMAIN", "Library/Other/v.mp4", true, nullptr, nullptr, "v.mp4"},
        {"CameraRollDomain", "Media/DCIM/100APPLE/Ünïcødé ß.JPG", true, "Ünïcødé ß.JPG", nullptr,
         nullptr},
        {"CameraRollDomain", "Media/Recordings/a.m4a", true, nullptr, nullptr, nullptr},
        // Taken, but the backup lacks its file.
        {"CameraRollDomain", "Media/DCIM/gone.jpg", false, nullptr, nullptr, nullptr},
        // Taken, but without a "/" the path gives no file name.
        {"CameraRollDomain", "Media.JPG", true, nullptr, nullptr, nullptr},
        {"CameraRollDomain", "clip.MPG", true, nullptr, nullptr, nullptr},
        // A NUL inside a stored name cannot go into a file name.
        {"CameraRollDomain", QByteArray("Media/a\0b.jpg", 13), true, "a_b.jpg", nullptr, nullptr},
    };
    return clsItems;
}

TEST(MediaExport, EachExportCopiesTheRecordsItSelects)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        MediaFixture fixture;
        QMap<QString, QByteArray> dtnExpected;
        for (const Item& item : SelectionItems()) {
            if (item.stored) {
                fixture.profile.AddFile(item.domain, item.path, Content(item.path));
            } else {
                MbdbRecord record = MbdbRecord::File(item.domain, item.path);
                if (item.path == "Media") {
                    record.mode = 0x41ED;
                }
                fixture.profile.AddRecord(record);
            }
            const char* name = family.fncExport == Export::fncSavePhotos   ? item.photo
                               : family.fncExport == Export::fncSaveVideos ? item.video
                                                                           : item.cameraRollVideo;
            if (name != nullptr) {
                dtnExpected.insert(QString::fromUtf8(name), Content(item.path));
            }
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(family.intCount, QStringLiteral("3"));
        host.dtnCounts.insert(family.intOtherCount, QStringLiteral("0"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOut);

        family.fncExport(host);

        EXPECT_EQ(fixture.Output(), dtnExpected);
        ASSERT_EQ(dialogs.Questions().size(), 1);
        EXPECT_EQ(dialogs.Questions()[0].kind, ScriptedDialogs::Question::Kind::Folder);
        EXPECT_EQ(dialogs.intUnanswered, 0);
        ASSERT_TRUE(host.objBanner.has_value());
        EXPECT_EQ(host.intBanners, 1);
        EXPECT_EQ(host.objBanner->strText, QString::fromUtf8(family.banner));
        EXPECT_EQ(host.objBanner->strAction, QStringLiteral("Goto Folder"));
        EXPECT_EQ(host.objBanner->objTarget, fixture.OutFolder());
        EXPECT_FALSE(host.blnProgressVisible);
        EXPECT_EQ(host.intYields, SelectionItems().size()) << "one yield per manifest record";
    }
}

// Three photos whose names are in the folder already, and the answers given to the questions.
TEST(MediaExport, OverwriteDialogue)
{
    constexpr int Y = MessageCodes::kAnswerYes;
    constexpr int N = MessageCodes::kAnswerNo;
    const QString q1 = Exists(QStringLiteral("IMG_0001.JPG"));
    const QString q2 = Exists(QStringLiteral("IMG_0002.JPG"));
    const QString q3 = Exists(QStringLiteral("IMG_0003.JPG"));

    struct Case
    {
        const char* name;
        QList<int> clsAnswers;
        QStringList clsQuestions;
        QList<bool> clsReplaced;
        bool blnBanner;
    };

    const Case cases[] = {
        {"yes, then yes to all", {Y, Y}, {q1, kOverwriteAll}, {true, true, true}, true},
        {"yes, no to all: asked again",
         {Y, N, N, N, Y, N},
         {q1, kOverwriteAll, q2, kSkipAll, q3, kOverwriteAll},
         {true, false, true},
         true},
        {"no, then yes to skipping all", {N, Y}, {q1, kSkipAll}, {false, false, false}, false},
        {"no, no each time",
         {N, N, N, N, N, N},
         {q1, kSkipAll, q2, kSkipAll, q3, kSkipAll},
         {false, false, false},
         false},
        {"the last one declined: no banner",
         {Y, N, Y, N, N, N},
         {q1, kOverwriteAll, q2, kOverwriteAll, q3, kSkipAll},
         {true, true, false},
         false},
        {"no, then later all",
         {N, N, Y, Y},
         {q1, kSkipAll, q2, kOverwriteAll},
         {false, true, true},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixture fixture;
        for (int i = 1; i <= 3; ++i) {
            const QByteArray bytPath =
                "Media/DCIM/100APPLE/IMG_000" + QByteArray::number(i) + ".JPG";
            fixture.profile.AddFile("CameraRollDomain", bytPath, Content(bytPath));
            fixture.Existing(QStringLiteral("IMG_000%1.JPG").arg(i), "old");
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(CountKind::Photos, QStringLiteral("3"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOut);
        for (const int intAnswer : c.clsAnswers) {
            dialogs.AnswerBox(intAnswer);
        }

        Export::fncSavePhotos(host);

        QStringList clsAsked;
        for (const ScriptedDialogs::Question& question : dialogs.Questions()) {
            if (question.kind == ScriptedDialogs::Question::Kind::Box) {
                EXPECT_EQ(question.intCode, 36);
                EXPECT_TRUE(question.strTitle.isEmpty());
                clsAsked.append(question.strText);
            }
        }
        EXPECT_EQ(clsAsked, c.clsQuestions);
        EXPECT_EQ(dialogs.intUnanswered, 0);
        const QMap<QString, QByteArray> dtnOutput = fixture.Output();
        EXPECT_EQ(dtnOutput.size(), 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(dtnOutput.value(QStringLiteral("IMG_000%1.JPG").arg(i)),
                      c.clsReplaced[i - 1] ? Content(QByteArray("Media/DCIM/100APPLE/IMG_000" +
                                                                QByteArray::number(i) + ".JPG"))
                                           : QByteArray("old"))
                << "file " << i;
        }
        EXPECT_EQ(host.objBanner.has_value(), c.blnBanner);
    }
}

// Two camera folders holding the same name (every device past 9,999 photos has such pairs): both
// arrive, the second as "IMG_0005 (2).JPG", and only a name that was in the folder before the
// export is asked about.
TEST(MediaExport, TheSameNameInTwoFoldersKeepsBoth)
{
    const struct
    {
        const char* pName;
        bool blnEarlierFile;
        QList<int> clsAnswers;
        QStringList clsQuestions;
        QByteArray bytFirst;
    } kCases[] = {
        {"an empty folder", false, {}, {}, "first"},
        {"an earlier file, kept",
         true,
         {MessageCodes::kAnswerNo, MessageCodes::kAnswerNo},
         {Exists(QStringLiteral("IMG_0005.JPG")), kSkipAll},
         "earlier"},
        {"an earlier file, replaced",
         true,
         {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo},
         {Exists(QStringLiteral("IMG_0005.JPG")), kOverwriteAll},
         "first"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        MediaFixture fixture;
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0005.JPG", "first");
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/101APPLE/IMG_0005.JPG", "second");
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/102APPLE/img_0005.jpg", "third");
        if (test.blnEarlierFile) {
            fixture.Existing(QStringLiteral("IMG_0005.JPG"), "earlier");
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(CountKind::Photos, QStringLiteral("3"));
        ScriptedDialogs dialogs;
        fixture.Answer(dialogs, test.clsAnswers);

        Export::fncSavePhotos(host);

        EXPECT_EQ(dialogs.MessageTexts(), test.clsQuestions);
        EXPECT_EQ(fixture.Output(), (QMap<QString, QByteArray>{
                                        {QStringLiteral("IMG_0005.JPG"), test.bytFirst},
                                        {QStringLiteral("IMG_0005 (2).JPG"), "second"},
                                        {QStringLiteral("img_0005 (3).jpg"), "third"},
                                    }));
        EXPECT_TRUE(host.objBanner.has_value());
    }
}

TEST(MediaExport, AnEncryptedProfileIsRefused)
{
    for (const auto& [name, fncExport] : kAllExports) {
        SCOPED_TRACE(name);
        MediaFixture fixture;
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "p");
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", "v");
        FakeExportHost& host = fixture.Host();
        SetAllCounts(host, QStringLiteral("1"));
        blnBackupEncrypted = true;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOut);

        fncExport(host);

        ASSERT_EQ(dialogs.Questions().size(), 1);
        EXPECT_EQ(
            dialogs.Questions()[0].strText,
            QStringLiteral("Encrypted backup profile cannot be recovered at this version yet!"));
        EXPECT_EQ(dialogs.Questions()[0].intCode, 16);
        EXPECT_TRUE(host.clsProgressValues.isEmpty()) << "the bar never shows";
        EXPECT_FALSE(host.objBanner.has_value());
        EXPECT_TRUE(fixture.Output().isEmpty());
    }
}

TEST(MediaExport, NoProfileSelectedDoesNothing)
{
    for (const auto& [name, fncExport] : kAllExports) {
        SCOPED_TRACE(name);
        MediaFixture fixture;
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "p");
        FakeExportHost& host = fixture.Host();
        host.objProfile.reset();
        SetAllCounts(host, QStringLiteral("100"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOut);

        fncExport(host);

        EXPECT_TRUE(dialogs.Questions().isEmpty());
        EXPECT_TRUE(host.clsProgressValues.isEmpty());
        EXPECT_FALSE(host.objBanner.has_value());
        EXPECT_TRUE(fixture.Output().isEmpty());
    }
}

// A count label that does not read as a number above 0: the bar shows and hides, no folder is
// asked for, and only the exports that have a note show it.
TEST(MediaExport, NothingToCopy)
{
    const std::tuple<const char*, ExportFunction, CountKind, const char*> exports[] = {
        {"photos", Export::fncSavePhotos, CountKind::Photos,
         "No photo found in this Backup Profile!"},
        {"videos", Export::fncSaveVideos, CountKind::Videos,
         "No video found in this Backup Profile!"},
        {"camera-roll videos", Export::fncSaveCameraRollVideos, CountKind::Videos, nullptr},
        {"recordings", Export::fncSaveRecordings, CountKind::Recordings,
         "No recording found in this Backup Profile!"},
    };
    for (const auto& [name, fncExport, intCount, note] : exports) {
        for (const char* count : {"0", "", "-", "abc", "-3", " 5"}) {
            SCOPED_TRACE(testing::Message() << name << " with count \"" << count << '"');
            MediaFixture fixture;
            fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "p");
            FakeExportHost& host = fixture.Host();
            SetAllCounts(host, QStringLiteral("7"));
            host.dtnCounts.insert(intCount, QString::fromUtf8(count));
            ScriptedDialogs dialogs;
            dialogs.AnswerFolder(fixture.strOut);

            fncExport(host);

            if (note != nullptr) {
                ASSERT_EQ(dialogs.Questions().size(), 1);
                EXPECT_EQ(dialogs.Questions()[0].strText, QString::fromUtf8(note));
                EXPECT_EQ(dialogs.Questions()[0].intCode, 64);
            } else {
                EXPECT_TRUE(dialogs.Questions().isEmpty());
            }
            EXPECT_EQ(host.clsProgressValues, QList<int>{0});
            EXPECT_FALSE(host.blnProgressVisible);
            EXPECT_FALSE(host.objBanner.has_value());
            EXPECT_TRUE(fixture.Output().isEmpty());
        }
    }
}

TEST(MediaExport, CancellingTheFolderChooserEndsTheExport)
{
    for (const auto& [name, fncExport] : kAllExports) {
        SCOPED_TRACE(name);
        MediaFixture fixture;
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "p");
        FakeExportHost& host = fixture.Host();
        SetAllCounts(host, QStringLiteral("1"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(std::nullopt);

        fncExport(host);

        EXPECT_EQ(dialogs.Questions().size(), 1);
        EXPECT_EQ(host.clsProgressValues, QList<int>{0});
        EXPECT_FALSE(host.blnProgressVisible);
        EXPECT_FALSE(host.objBanner.has_value());
    }
}

// The bar moves with the position of each taken record in the manifest, whether its file is there
// or not, and not for other records.
TEST(MediaExport, ProgressFollowsThePositionInTheManifest)
{
    MediaFixture fixture;
    fixture.profile.AddFile("HomeDomain", "Library/Preferences/a.plist", "x")
        .AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "1")
        .AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.JPG"))
        .AddFile("HomeDomain", "Library/Preferences/b.plist", "x")
        .AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0003.JPG", "3");
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Photos, QStringLiteral("3"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);

    Export::fncSavePhotos(host);

    EXPECT_EQ(host.clsProgressValues, (QList<int>{0, 25, 50, 100}));
    EXPECT_EQ(host.intYields, 5);
    EXPECT_EQ(fixture.Output().keys(),
              (QStringList{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0003.JPG")}));

    // One record: the bar goes to its end.
    MediaFixture single;
    single.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "1");
    FakeExportHost& singleHost = single.Host();
    singleHost.dtnCounts.insert(CountKind::Photos, QStringLiteral("1"));
    dialogs.AnswerFolder(single.strOut);
    Export::fncSavePhotos(singleHost);
    EXPECT_EQ(singleHost.clsProgressValues, (QList<int>{0, 100}));
}

TEST(MediaExport, NoBannerWhenNothingWasCopied)
{
    MediaFixture fixture;
    fixture.profile.AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/a/IMG_0001.JPG"))
        .AddFile("HomeDomain", "Library/b.plist", "x");
    FakeExportHost& host = fixture.Host();
    // The count says 100 although no file of the backup is a photo.
    host.dtnCounts.insert(CountKind::Photos, QStringLiteral("100"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);

    Export::fncSavePhotos(host);

    EXPECT_EQ(dialogs.Questions().size(), 1);
    EXPECT_FALSE(host.objBanner.has_value());
    EXPECT_TRUE(fixture.Output().isEmpty());
}

// A folder that cannot be written (here a path below a regular file, which not even root can
// create): every copy fails, one stop box says so, and no banner shows.
TEST(MediaExport, AFolderThatCannotBeWrittenEndsInOneStopBox)
{
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        MediaFixture fixture;
        for (int i = 1; i <= 3; ++i) {
            fixture.profile.AddFile(
                "CameraRollDomain",
                QByteArray("Media/DCIM/100APPLE/IMG_000" + QByteArray::number(i) + ".MOV"), "v");
            fixture.profile.AddFile(
                "CameraRollDomain",
                QByteArray("Media/DCIM/100APPLE/IMG_000" + QByteArray::number(i) + ".JPG"), "p");
        }
        fixture.Existing(QStringLiteral("plain-file"), "x");
        const QString strFolder = fixture.strOut + QStringLiteral("plain-file/sub");
        FakeExportHost& host = fixture.Host();
        SetAllCounts(host, QStringLiteral("3"));
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(strFolder);

        family.fncExport(host);

        ASSERT_EQ(dialogs.Questions().size(), 2);
        const ScriptedDialogs::Question& stop = dialogs.Questions()[1];
        EXPECT_EQ(stop.intCode, 16);
        const QString strKind = family.fncExport == Export::fncSavePhotos
                                    ? QStringLiteral("Photos")
                                    : QStringLiteral("Videos");
        EXPECT_TRUE(stop.strText.startsWith(strKind +
                                            QStringLiteral(" extraction failed: no file could be "
                                                           "copied into ") +
                                            strFolder + QStringLiteral(".\n")))
            << stop.strText.toStdString();
        EXPECT_FALSE(host.objBanner.has_value());
        EXPECT_FALSE(host.blnProgressVisible);
        EXPECT_EQ(fixture.Output().keys(), QStringList{QStringLiteral("plain-file")});
    }
}

// One copy of three fails (a folder has its name): the others are made, the stop box tells of the
// one, no question is asked about the folder, which cannot be replaced, and no banner shows.
TEST(MediaExport, AFailedCopyIsToldAndNotCounted)
{
    MediaFixture fixture;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray bytPath = "Media/DCIM/100APPLE/IMG_000" + QByteArray::number(i) + ".JPG";
        fixture.profile.AddFile("CameraRollDomain", bytPath, Content(bytPath));
    }
    QDir().mkpath(fixture.strOut + QStringLiteral("IMG_0002.JPG"));
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Photos, QStringLiteral("3"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);

    Export::fncSavePhotos(host);

    const QStringList clsTexts = dialogs.MessageTexts();
    ASSERT_EQ(clsTexts.size(), 1);
    EXPECT_EQ(clsTexts[0],
              QStringLiteral("Photos extraction is incomplete: 1 of 3 files could not "
                             "be copied into ") +
                  fixture.OutFolder().NativePath() + QStringLiteral(".\n") + fixture.strOut +
                  QStringLiteral("IMG_0002.JPG is a folder and cannot be overwritten."));
    EXPECT_EQ(dialogs.Questions().last().intCode, 16);
    const QMap<QString, QByteArray> dtnOutput = fixture.Output();
    EXPECT_EQ(dtnOutput.keys(),
              (QStringList{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG"),
                           QStringLiteral("IMG_0003.JPG")}))
        << "no partial copy is left";
    EXPECT_TRUE(QFileInfo(fixture.strOut + QStringLiteral("IMG_0002.JPG")).isDir());
    EXPECT_EQ(dtnOutput.value(QStringLiteral("IMG_0003.JPG")),
              Content("Media/DCIM/100APPLE/IMG_0003.JPG"));
    EXPECT_FALSE(host.objBanner.has_value());
}

// Names in the folder that are symbolic links, one to a file outside it and one to nothing: both
// are asked about, and a Yes replaces the link itself; nothing outside the folder is written.
TEST(MediaExport, LinksInTheFolderAreReplacedNotWrittenThrough)
{
    MediaFixture fixture;
    fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "one")
        .AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.JPG", "two");
    const QString strOutside = fixture.backup.TempPath() + QStringLiteral("outside");
    const QString strNowhere = fixture.backup.TempPath() + QStringLiteral("nowhere");
    {
        QFile outside(strOutside);
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("keep");
    }
    ASSERT_TRUE(QFile::link(strOutside, fixture.strOut + QStringLiteral("IMG_0001.JPG")));
    ASSERT_TRUE(QFile::link(strNowhere, fixture.strOut + QStringLiteral("IMG_0002.JPG")));
    FakeExportHost& host = fixture.Host();
    host.dtnCounts.insert(CountKind::Photos, QStringLiteral("2"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(fixture.strOut);
    for (const int intAnswer : {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo,
                                MessageCodes::kAnswerYes, MessageCodes::kAnswerNo}) {
        dialogs.AnswerBox(intAnswer);
    }

    Export::fncSavePhotos(host);

    EXPECT_EQ(dialogs.MessageTexts(),
              (QStringList{Exists(QStringLiteral("IMG_0001.JPG")), kOverwriteAll,
                           Exists(QStringLiteral("IMG_0002.JPG")), kOverwriteAll}));
    EXPECT_EQ(fixture.Output(),
              (QMap<QString, QByteArray>{{QStringLiteral("IMG_0001.JPG"), "one"},
                                         {QStringLiteral("IMG_0002.JPG"), "two"}}));
    EXPECT_FALSE(QFileInfo(fixture.strOut + QStringLiteral("IMG_0001.JPG")).isSymLink());
    QFile outside(strOutside);
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), "keep");
    EXPECT_FALSE(QFileInfo::exists(strNowhere));
    EXPECT_TRUE(host.objBanner.has_value());
}

}  // namespace
