// The frame of every export of one file: what it does with whatever already has the output's name
// in the chosen folder. The SMS CSV export runs in it here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "export/SingleFileExport.h"
#include "export/sms/SmsExport.h"
#include "export/sms/SmsFixtures.h"
#include "platform/Dialogs.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// What already stands at the output path when the export starts. The two links point into a second
// temporary folder, so a write that follows a link shows up there and not in the chosen folder.
enum class InTheWay { Nothing, File, DanglingLink, LinkToFile, Folder };

TEST(SingleFileExport, NeverWritesThroughWhatHasTheOutputsName)
{
    // This has to be the name the export builds by itself. With another name the obstacle would
    // stand beside the output, and the overwrite question would not come.
    const QString kName = QStringLiteral("SMS_Received_Phone.csv");
    const QByteArray kOld = QByteArrayLiteral("old bytes\n");

    const struct
    {
        const char* pName;
        InTheWay enuInTheWay;
        // An empty optional also means that the question must not appear, which is checked against
        // the script below.
        std::optional<int> intAnswer;  // the answer to the overwrite question, when one is asked
        bool blnWritten;
    } kCases[] = {
        {"nothing there", InTheWay::Nothing, std::nullopt, true},
        {"a file, answered No", InTheWay::File, MessageCodes::kAnswerNo, false},
        {"a file, answered Yes", InTheWay::File, MessageCodes::kAnswerYes, true},
        {"a link pointing nowhere, answered Yes", InTheWay::DanglingLink, MessageCodes::kAnswerYes,
         true},
        {"a link to a file elsewhere, answered No", InTheWay::LinkToFile, MessageCodes::kAnswerNo,
         false},
        {"a link to a file elsewhere, answered Yes", InTheWay::LinkToFile, MessageCodes::kAnswerYes,
         true},
        {"a folder", InTheWay::Folder, std::nullopt, false},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        QTemporaryDir objElsewhere;
        const QString strElsewhereFile = objElsewhere.path() + QStringLiteral("/target.txt");
        const QString strMissing = objElsewhere.path() + QStringLiteral("/missing.txt");
        // The file is written in every case, not just for the link to it, so the checks on the
        // second folder hold for the whole table.
        WriteFile(strElsewhereFile, kOld);
        const QString strOutput = world.OutputPath(kName);
        switch (test.enuInTheWay) {
            case InTheWay::Nothing:
                break;
            case InTheWay::File:
                WriteFile(strOutput, kOld);
                break;
            case InTheWay::DanglingLink:
                // The first argument is the target and the second the place of the link. The
                // target is left missing, so an open for writing through the link would create it.
                ASSERT_TRUE(QFile::link(strMissing, strOutput));
                break;
            case InTheWay::LinkToFile:
                ASSERT_TRUE(QFile::link(strElsewhereFile, strOutput));
                break;
            case InTheWay::Folder:
                ASSERT_TRUE(QDir().mkdir(strOutput));
                break;
        }
        world.AnswerFormatAndFolder(QStringLiteral("CSV"));
        if (test.intAnswer.has_value()) {
            world.objDialogs.AnswerBox(*test.intAnswer);
        }

        Export::fncSaveSMSReceived(world.objHost);

        const QStringList clsScript = world.Script();
        const QString strQuestion =
            strOutput + QStringLiteral(" exists, do you want to overwrite it?");
        // Both sides are compared as booleans: the question must come when an answer was queued,
        // and must be absent for an empty place and for a folder.
        EXPECT_EQ(clsScript.contains(QStringLiteral("box 36 ") + strQuestion),
                  test.intAnswer.has_value())
            << clsScript.join(u'\n').toStdString();
        EXPECT_EQ(world.objDialogs.intUnanswered, 0);

        // Nothing outside the chosen folder changed.
        EXPECT_EQ(ReadFile(strElsewhereFile), kOld);
        // This path is the target of the dangling link, so it exists only if something was written
        // through that link.
        EXPECT_FALSE(QFileInfo::exists(strMissing));
        EXPECT_EQ(QDir(objElsewhere.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("target.txt")});

        const QFileInfo objInfo(strOutput);
        // The banner reports success, so an answer of No and a folder in the way must both end
        // without one.
        EXPECT_EQ(world.objHost.intBanners, test.blnWritten ? 1 : 0);
        if (test.blnWritten) {
            EXPECT_TRUE(objInfo.isFile());
            // isFile() follows links and is true for a link to a file too. Only this second check
            // shows that the link itself was replaced by a real file.
            EXPECT_FALSE(objInfo.isSymLink());
            EXPECT_TRUE(
                ReadFile(strOutput).startsWith(QByteArrayLiteral("\xEF\xBB\xBF\"Date Time\"")));
        } else if (test.enuInTheWay == InTheWay::Folder) {
            EXPECT_TRUE(objInfo.isDir());
            EXPECT_TRUE(
                QDir(strOutput).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            // The three entries are the menu, the folder choice and the stop box that names the
            // path. The assertion comes first because last() needs a list that is not empty.
            ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
            EXPECT_TRUE(clsScript.last().startsWith(QStringLiteral("box 16 ") + strOutput))
                << clsScript.last().toStdString();
        } else {
            // After No, a link must still be a link and a file still a file. Reading either gives
            // the old bytes, since the link's target holds the same ones.
            EXPECT_EQ(objInfo.isSymLink(), test.enuInTheWay == InTheWay::LinkToFile);
            EXPECT_EQ(ReadFile(strOutput), kOld);
        }
        // No hidden file is left behind.
        EXPECT_EQ(QDir(world.objOutput.path())
                      .entryList(QStringList{QStringLiteral(".calvenor-*")},
                                 QDir::AllEntries | QDir::Hidden),
                  QStringList());
        // The progress display must be gone however the case ended: written, declined or stopped
        // by the folder.
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

}  // namespace
