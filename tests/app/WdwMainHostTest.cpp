#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTimer>

#include "app/WdwMain.h"

namespace {

TEST(WdwMainHost, EachCountKindReadsItsOwnLabel)
{
    WdwMain window;
    const std::pair<CountKind, Label*> cases[] = {
        {CountKind::Photos, window.lblPhotos()},
        {CountKind::Videos, window.lblVideos()},
        {CountKind::Recordings, window.lblRecordings()},
        {CountKind::SMSReceived, window.lblSMSReceived()},
        {CountKind::SMSSent, window.lblSMSSent()},
        {CountKind::MMSReceived, window.lblMMSReceived()},
        {CountKind::MMSSent, window.lblMMSSent()},
        {CountKind::IMessageReceived, window.lblIMessageReceived()},
        {CountKind::IMessageSent, window.lblIMessageSent()},
        {CountKind::Contacts, window.lblContacts()},
        {CountKind::Calendar, window.lblCalendar()},
        {CountKind::CallHistory, window.lblCallHistory()},
        {CountKind::Notes, window.lblNotes()},
        {CountKind::BookmarksSafari, window.lblBookmarksSafari()},
    };
    int number = 1;
    for (const auto& [kind, label] : cases) {
        label->setText(QString::number(number++));
    }
    number = 1;
    for (const auto& [kind, label] : cases) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(window.CountText(kind), QString::number(number++));
    }
    window.txfDeviceName()->setText(QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(window.DeviceName(), QStringLiteral("Ana\u2019s iPhone"));
}

TEST(WdwMainHost, ProgressAndBanner)
{
    WdwMain window;
    EXPECT_TRUE(window.pgbProgress()->isHidden());
    window.SetProgress(0);
    EXPECT_FALSE(window.pgbProgress()->isHidden());
    window.SetProgress(42);
    EXPECT_EQ(window.pgbProgress()->value(), 42);
    window.HideProgress();
    EXPECT_TRUE(window.pgbProgress()->isHidden());

    EXPECT_FALSE(window.AppMessageFileFolder().has_value());
    const FileItem target = *FileItem::FromPath(QStringLiteral("/tmp/out/SMS_Received_x.html"));
    window.ShowBanner(QStringLiteral("done"), QStringLiteral("Goto File"), target);
    EXPECT_EQ(window.lblAppMessage()->text(), QStringLiteral("done"));
    EXPECT_EQ(window.lblAppMessageAction()->text(), QStringLiteral("Goto File"));
    EXPECT_FALSE(window.rtgAppMessage()->isHidden());
    EXPECT_TRUE(window.tmrHideAppMessage()->isActive());
    ASSERT_TRUE(window.AppMessageFileFolder().has_value());
    EXPECT_EQ(*window.AppMessageFileFolder(), target);
    window.Yield();
    window.Yield();
}

}  // namespace
