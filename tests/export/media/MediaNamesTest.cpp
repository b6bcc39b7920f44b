// Many photos of one name: every one arrives once, under a name of its own, and only what was in
// the folder before the export is ever asked about.
#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "export/media/MediaExport.h"
#include "export/media/MediaFixture.h"
#include "platform/ScriptedDialogs.h"
#include "support/MbdbWriter.h"

namespace {

// The bytes of the photo with the index k (from 0) of the manifest.
QByteArray PhotoBytes(int k)
{
    return QByteArray("photo ") + QByteArray::number(k);
}

// The name the photo with the index k gets in an export that gives every name: IMG_0001.JPG, then
// IMG_0001 (2).JPG and on, in manifest order.
QString CopyName(int k)
{
    return k == 0 ? QStringLiteral("IMG_0001.JPG") : QStringLiteral("IMG_0001 (%1).JPG").arg(k + 1);
}

// intPhotos photos all named IMG_0001.JPG, spread evenly over ten DCIM folders (100APPLE to
// 109APPLE), each in a sub-folder of its own so that every record has its own stored file and its
// own bytes. The manifest is written once, after the stored files.
void AddPhotos(ProfileBuilder& profile, int intPhotos)
{
    const int intPerFolder = intPhotos / 10;
    MbdbWriter objManifest;
    for (int k = 0; k < intPhotos; ++k) {
        const QByteArray bytPath = QByteArray("Media/DCIM/10") +
                                   QByteArray::number(k / intPerFolder) + "APPLE/" +
                                   QByteArray::number(k % intPerFolder) + "/IMG_0001.JPG";
        profile.WriteFile(ProfileBuilder::StoredName("CameraRollDomain", bytPath), PhotoBytes(k));
        objManifest.Add(MbdbRecord::File("CameraRollDomain", bytPath));
    }
    profile.WriteFile(QStringLiteral("Manifest.mbdb"), objManifest.Bytes());
}

// Every photo arrives once under a name of its own, in manifest order, and no question is asked
// in an empty folder. In a folder that holds two of the names the export gives, only those two are
// asked about: the one answered No stays as it was (its photo is not copied), the one answered
// Yes is replaced.
TEST(MediaNames, PhotosOfOneNameArriveOnceEach)
{
    const struct
    {
        const char* pCase;
        int intPhotos;
        QMap<int, QByteArray> dtnEarlier;  // index of the photo whose name it has -> bytes
        QList<int> clsAnswers;
        QStringList clsQuestions;
    } kCases[] = {
        {"10,000 photos into an empty folder", 10000, {}, {}, {}},
        {"100 photos, two of their names there before",
         100,
         {{0, "earlier first"}, {49, "earlier 50"}},
         {MessageCodes::kAnswerNo, MessageCodes::kAnswerNo, MessageCodes::kAnswerYes,
          MessageCodes::kAnswerNo},
         {QStringLiteral("IMG_0001.JPG exists, do you want to overwrite it?"),
          QStringLiteral("Do you want to skip overwriting all existing files?"),
          QStringLiteral("IMG_0001 (50).JPG exists, do you want to overwrite it?"),
          QStringLiteral("Do you want to overwrite all existing files?")}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        MediaFixture fixture;
        AddPhotos(fixture.profile, test.intPhotos);
        for (auto it = test.dtnEarlier.cbegin(); it != test.dtnEarlier.cend(); ++it) {
            fixture.Existing(CopyName(it.key()), it.value());
        }
        FakeExportHost& host = fixture.Host();
        host.dtnCounts.insert(CountKind::Photos, QString::number(test.intPhotos));
        ScriptedDialogs dialogs;
        fixture.Answer(dialogs, test.clsAnswers);

        Export::fncSavePhotos(host);

        EXPECT_EQ(dialogs.MessageTexts(), test.clsQuestions);
        EXPECT_EQ(dialogs.intUnanswered, 0);
        // The earlier file answered No keeps its bytes; every other name holds its photo.
        const QMap<QString, QByteArray> dtnOutput = fixture.Output();
        EXPECT_EQ(dtnOutput.size(), test.intPhotos);
        for (int k = 0; k < test.intPhotos; ++k) {
            const QByteArray bytExpected =
                k == 0 && test.dtnEarlier.contains(0) ? test.dtnEarlier.value(0) : PhotoBytes(k);
            if (dtnOutput.value(CopyName(k)) != bytExpected) {
                ADD_FAILURE() << CopyName(k).toStdString() << " holds "
                              << dtnOutput.value(CopyName(k)).toStdString();
                break;
            }
        }
        EXPECT_TRUE(host.objBanner.has_value());
    }
}

}  // namespace
