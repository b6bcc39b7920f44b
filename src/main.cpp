#include "app/App.h"
#include "app/MnbMain.h"
#include "app/WdwMain.h"
#include "platform/QtClipboard.h"
#include "platform/QtDesktop.h"
#include "platform/QtDialogs.h"

int main(int argc, char* argv[])
{
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("Calvenor"));

    // The menu bar is made first; the main window installs it as its own.
    MnbMain::Instance();
    WdwMain window;
    QtDialogs dialogs(&window);
    InstallDialogs(&dialogs);
    QtDesktop desktop;
    InstallDesktop(&desktop);
    QtClipboard clipboard;
    InstallClipboard(&clipboard);
    window.show();
    const int intResult = App::exec();
    InstallClipboard(nullptr);
    InstallDesktop(nullptr);
    InstallDialogs(nullptr);
    return intResult;
}
