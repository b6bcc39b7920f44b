/*
 * Runs the media exports through the main window itself and checks what the user is left with: the
 * copied files, the banner, its target and the hide timer. SetUp puts one profile, its manifest
 * and its counts straight into the window, so no scan has to run first. The first test sends four
 * exports through that same window, which is why it resets the banner between them. The second
 * sets the global encrypted flag and expects a message and no files.
 */
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTimer>
#include <functional>

#include "app/WdwMain.h"
#include "backup/DataCounts.h"
#include "export/media/MediaFixture.h"
#include "platform/ScriptedDialogs.h"

namespace {

// A window with one profile set up by hand, as a folder scan and a profile parse would leave it.
class MediaExportWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The row's path ends in the manifest path Media/Recordings/a.m4a after a "/", which is
        // how a recording row finds its file.
        fixture.profile.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "photo")
            .AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", "video")
            .AddFile("MediaDomain", "Media/x.mp4", "media video")
            .AddFile("MediaDomain", "Media/Recordings/a.m4a", "recording")
            .AddDatabase(BackupDatabases::kRecordings,
                         QStringLiteral("CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY,"
                                        " ZPATH VARCHAR);"
                                        "INSERT INTO ZRECORDING (ZPATH) VALUES"
                                        " ('/var/mobile/Media/Recordings/a.m4a');"));
        window.clsBackupProfile.append(
            ClsBackupProfile(QStringLiteral("Ana"), fixture.profile.Path()));
        window.cbbBackupProfile()->addItem(QStringLiteral("Ana"));
        window.cbbBackupProfile()->setCurrentIndex(0);
        // Read only after the files above are added, so that the manifest lists them. Path() ends
        // in a slash, as the name is appended directly.
        const FileItem manifest =
            *FileItem::FromPath(fixture.profile.Path() + QStringLiteral("Manifest.mbdb"));
        window.clsMbdb = ClsMbdb(&manifest);
        // The counts match the files added above: one JPG, two videos (the MOV and x.mp4), one
        // recording.
        window.lblPhotos()->setText(QStringLiteral("1"));
        window.lblVideos()->setText(QStringLiteral("2"));
        window.lblRecordings()->setText(QStringLiteral("1"));
    }

    // Declared before the window, so the encrypted flag is cleared before the window is built and
    // the temporary folder outlives it.
    MediaFixture fixture;
    WdwMain window;
};

TEST_F(MediaExportWindow, EachExportCopiesAndShowsItsBanner)
{
    struct Case
    {
        const char* name;
        std::function<void(WdwMain&)> fncClick;
        QStringList clsFiles;
        QString strBanner;
        QString strTarget;  // empty: the chosen folder
    };

    // The two video cases differ: the button also copies x.mp4 from MediaDomain, the label only
    // the camera roll's MOV, and their banner texts are not the same.
    const Case cases[] = {
        {"photos",
         [](WdwMain& w) { w.fncSavePhotos(); },
         {QStringLiteral("IMG_0001.JPG")},
         QStringLiteral("Photos extraction is completed successfully."),
         {}},
        {"videos",
         [](WdwMain& w) { w.fncSaveVideos(); },
         {QStringLiteral("IMG_0002.MOV"), QStringLiteral("x.mp4")},
         QStringLiteral("Videos extraction is completed successfully."),
         {}},
        {"the Videos count label",
         [](WdwMain& w) { EXPECT_FALSE(w.lblVideos_MouseDown(w.lblVideos(), 5, 6)); },
         {QStringLiteral("IMG_0002.MOV")},
         QStringLiteral("Videos extraction completed successfully."),
         {}},
        {"recordings",
         [](WdwMain& w) { w.fncSaveRecordings(); },
         {QStringLiteral("Recording_a.m4a")},
         QStringLiteral("Recordings extraction is completed successfully."),
         QStringLiteral("Recording_a.m4a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString strFolder = fixture.strOut + QString::fromUtf8(c.name);
        ASSERT_TRUE(QDir().mkpath(strFolder));
        // Without this reset, the banner and running timer of the case before would satisfy the
        // checks below.
        window.rtgAppMessage()->setVisible(false);
        window.tmrHideAppMessage()->stop();
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(strFolder);

        c.fncClick(window);

        // The folder chooser alone: no overwrite question and no failure box.
        EXPECT_EQ(dialogs.Questions().size(), 1);
        EXPECT_EQ(QDir(strFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.clsFiles);
        // isHidden reads the widget's own state, so it holds even if the window is not on screen.
        EXPECT_TRUE(window.pgbProgress()->isHidden());
        EXPECT_FALSE(window.rtgAppMessage()->isHidden());
        EXPECT_EQ(window.lblAppMessage()->text(), c.strBanner);
        EXPECT_EQ(window.lblAppMessageAction()->text(), QStringLiteral("Goto Folder"));
        EXPECT_TRUE(window.tmrHideAppMessage()->isActive());
        const FileItem folder = *FileItem::FromPath(strFolder);
        ASSERT_TRUE(window.AppMessageFileFolder().has_value());
        EXPECT_EQ(*window.AppMessageFileFolder(),
                  c.strTarget.isEmpty() ? folder : folder.Child(c.strTarget));
    }
}

// The Videos count label's export refuses an encrypted profile like the others.
TEST_F(MediaExportWindow, TheVideosCountLabelRefusesAnEncryptedProfile)
{
    // Set after the fixture's constructor has cleared it; its destructor clears it again for later
    // tests.
    blnBackupEncrypted = true;
    ScriptedDialogs dialogs;
    // With a folder answered, an export that went ahead would leave files in strOut and fail the
    // last check.
    dialogs.AnswerFolder(fixture.strOut);

    EXPECT_FALSE(window.lblVideos_MouseDown(window.lblVideos(), 0, 0));

    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{QStringLiteral(
                  "Encrypted backup profile cannot be recovered at this version yet!")});
    EXPECT_TRUE(window.pgbProgress()->isHidden());
    EXPECT_TRUE(window.rtgAppMessage()->isHidden());
    EXPECT_TRUE(QDir(fixture.strOut).isEmpty());
}

}  // namespace
