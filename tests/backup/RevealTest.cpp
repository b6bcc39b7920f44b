#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "backup/Reveal.h"
#include "support/RecordingDesktop.h"

namespace {

TEST(Reveal, ShowsExistingItemsOnly)
{
    QTemporaryDir temp;
    const QString strFile = temp.path() + QStringLiteral("/SMS_Received_Ana.html");
    QFile file(strFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    RecordingDesktop desktop;
    Reveal(std::nullopt);
    Reveal(FileItem::FromPath(temp.path() + QStringLiteral("/missing.html")));
    EXPECT_TRUE(desktop.Requests().isEmpty());

    Reveal(FileItem::FromPath(strFile));
    Reveal(FileItem::FromPath(temp.path()));
    // The desktop now reports failure. The request is still recorded, and the total of three shows
    // that no second attempt follows.
    desktop.blnAnswer = false;
    Reveal(FileItem::FromPath(strFile));

    ASSERT_EQ(desktop.Requests().size(), 3);
    for (const RecordingDesktop::Request& request : desktop.Requests()) {
        EXPECT_EQ(request.kind, RecordingDesktop::Request::Kind::ShowItem);
    }
    EXPECT_EQ(desktop.Requests()[0].strPath, strFile);
    EXPECT_EQ(desktop.Requests()[1].strPath, temp.path());
}

}  // namespace
