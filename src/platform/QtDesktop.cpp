#include "platform/QtDesktop.h"

#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace {

// How long the file manager may take to answer (it may have to start first).
constexpr int kShowItemsTimeoutMs = 5000;

}  // namespace

QtDesktop::QtDesktop(const QDBusConnection& objConnection) : objBus(objConnection) {}

bool QtDesktop::ShowItem(const FileItem& item)
{
    if (objBus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(item.NativePath()).toString(QUrl::FullyEncoded)}
             << QString();
        const QDBusMessage reply = objBus.call(call, QDBus::Block, kShowItemsTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return true;
        }
    }
    // No file manager took the request: show the folder that holds the item.
    const std::optional<FileItem> folder = item.Parent();
    return folder.has_value() && Launch(*folder);
}

bool QtDesktop::Launch(const FileItem& item)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(item.NativePath()));
}
