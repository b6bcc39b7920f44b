#pragma once

#include "platform/FileItem.h"

// What the application asks of the desktop: showing a file in the file manager and opening an
// item with its default application. The application installs one that talks to the desktop;
// tests install one that records the requests, so no file manager ever opens in a test.
class DesktopSeam
{
  public:
    virtual ~DesktopSeam() = default;

    // Shows the item selected in a window of its folder in the file manager and brings that
    // window to the front. True when the request was delivered.
    virtual bool ShowItem(const FileItem& item) = 0;

    // Opens the item with the desktop's default application (a folder opens in the file
    // manager). True when the request was delivered.
    virtual bool Launch(const FileItem& item) = 0;
};

// The seam in use. Before any is installed, a silent one delivers nothing and answers false.
DesktopSeam& Desktop();

// Installs a seam (not owned; it must outlive its use) and gives the one it replaces. nullptr puts
// back the silent one.
DesktopSeam* InstallDesktop(DesktopSeam* objSeam);
