#pragma once

#include <QDBusConnection>

#include "platform/Desktop.h"

// The desktop seam of the running application. ShowItem asks the freedesktop file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus) to show the item; when no file
// manager answers, it opens the item's folder instead. Launch opens an item with QDesktopServices.
// No shell and no command line is ever run.
class QtDesktop final : public DesktopSeam
{
  public:
    // objBus: the bus on which the file manager is asked (the session bus by default).
    explicit QtDesktop(const QDBusConnection& objBus = QDBusConnection::sessionBus());

    bool ShowItem(const FileItem& item) override;
    bool Launch(const FileItem& item) override;

  private:
    QDBusConnection objBus;
};
