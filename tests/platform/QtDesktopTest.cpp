/*
 * Checks that QtDesktop asks the file manager on its bus to show an item, and opens the item's
 * folder when there is no file manager to ask. One test hands it a connection that failed, the
 * other a connection to a dbus-daemon the test starts itself. UrlCatcher records what reaches
 * QDesktopServices and FakeFileManager what arrives over D-Bus; the tests compare both records
 * with URIs from the fixture. The moc file is included at the end because the QObject classes are
 * declared in this source file.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/QtDesktop.h"

namespace {

// Takes the file: URLs that QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

  public:
    // Qt calls the handler by its name through the meta-object, so Open must stay a slot that
    // takes one QUrl.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }

    // The handler is registered for the whole process, so it must not outlast this object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QStringList clsOpened;

  public Q_SLOTS:

    // Fully encoded, so that the text can be compared with the percent-encoded URIs of the
    // fixture.
    void Open(const QUrl& url) { clsOpened.append(url.toString(QUrl::FullyEncoded)); }
};

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    // One list for each call, so a test can check both how often it was called and with what.
    QList<QStringList> clsShown;
    QStringList clsStartupIds;

  public Q_SLOTS:

    // The slot's name and parameter types become the D-Bus method, under the interface named in
    // Q_CLASSINFO; changing either means callers no longer find it.
    void ShowItems(const QStringList& clsUris, const QString& strStartupId)
    {
        clsShown.append(clsUris);
        clsStartupIds.append(strStartupId);
    }
};

// A file whose name needs percent-encoding in a URI, in a temporary folder.
class QtDesktopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        ASSERT_FALSE(temp.path().contains(u'%')) << "the expected URIs assume a plain folder";
        strFile = temp.path() + QStringLiteral("/Ana’s #1.html");
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The encoding is spelled out by hand: the curly apostrophe is three bytes of UTF-8,
    // %E2%80%99, the space is %20, and '#' is %23, since left bare it would begin a fragment.
    QString FileUri() const
    {
        return QStringLiteral("file://") + temp.path() +
               QStringLiteral("/Ana%E2%80%99s%20%231.html");
    }

    QString FolderUri() const { return QStringLiteral("file://") + temp.path(); }

    QTemporaryDir temp;
    QString strFile;
};

TEST_F(QtDesktopTest, WithoutAFileManagerTheFolderOpens)
{
    // No socket exists at this address, so the connection object is made but not connected.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/calvenor-test-bus"), QStringLiteral("no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    UrlCatcher catcher;
    QtDesktop desktop(noBus);

    // Opening the folder counts as success even though the item itself is not pointed out.
    // Launching the folder gives the same URL, hence two equal entries.
    EXPECT_TRUE(desktop.ShowItem(*FileItem::FromPath(strFile)));
    EXPECT_TRUE(desktop.Launch(*FileItem::FromPath(temp.path())));
    EXPECT_EQ(catcher.clsOpened, (QStringList{FolderUri(), FolderUri()}));
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// A private message bus with a stand-in file manager: the item is asked for by its URI, and the
// folder opens only once the file manager is gone.
TEST_F(QtDesktopTest, FileManagerIsAskedToShowTheItem)
{
    const QString strDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (strDaemon.isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    // A bus of its own, without service files, so that nothing on this machine is started.
    const QString strConfig = temp.path() + QStringLiteral("/bus.conf");
    QFile config(strConfig);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The allow rules are needed: without them the daemon would refuse the service name and the
    // calls to it.
    config.write(QByteArray(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        QFile::encodeName(temp.path()) +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
        "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n"));
    // Writes out buffered text before the daemon reads the file.
    config.close();
    QProcess daemon;
    // Without forking, the daemon stays the child process that QProcess can stop; its address goes
    // to descriptor 1, standard output.
    daemon.start(strDaemon, {QStringLiteral("--config-file=") + strConfig,
                             QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForStarted());
    QByteArray bytAddress;
    // The address may come in pieces, so reading goes on to the end of the line, or until nothing
    // arrives for five seconds.
    while (!bytAddress.contains('\n') && daemon.waitForReadyRead(5000)) {
        bytAddress += daemon.readAllStandardOutput();
    }
    bytAddress = bytAddress.trimmed();
    ASSERT_FALSE(bytAddress.isEmpty());
    {
        // The inner block ends the life of everything that uses the bus before the connection is
        // closed and the daemon stopped.
        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromUtf8(bytAddress), QStringLiteral("private"));
        ASSERT_TRUE(bus.isConnected());
        FakeFileManager manager;
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        // ShowItems is not marked scriptable, so all slots must be exported for it to be callable.
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        UrlCatcher catcher;
        QtDesktop desktop(bus);

        EXPECT_TRUE(desktop.ShowItem(*FileItem::FromPath(strFile)));
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(manager.clsShown.size(), 1);
        EXPECT_EQ(manager.clsShown[0], QStringList{FileUri()});
        EXPECT_EQ(manager.clsStartupIds, QStringList{QString()});
        EXPECT_TRUE(catcher.clsOpened.isEmpty());

        // The same QtDesktop is used again, so it must notice that the file manager it reached
        // before has gone: the count stays at one and the folder opens instead.
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        EXPECT_TRUE(desktop.ShowItem(*FileItem::FromPath(strFile)));
        EXPECT_EQ(manager.clsShown.size(), 1);
        EXPECT_EQ(catcher.clsOpened, QStringList{FolderUri()});
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("private"));
    daemon.terminate();
    // A daemon that ignores the polite request for five seconds is killed, then waited for so that
    // it does not outlive the test.
    if (!daemon.waitForFinished(5000)) {
        daemon.kill();
        daemon.waitForFinished();
    }
}

}  // namespace

#include "QtDesktopTest.moc"
