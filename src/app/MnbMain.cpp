/*
 * Builds the menu bar on first request and remembers it in a guarded pointer. The object names set
 * here are what WdwMain looks the entries up by. Quit is connected straight to the application,
 * while About gets its action from the window.
 */
#include "app/MnbMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {

// A QPointer turns null when its object is deleted, so Instance() never gives a dangling address
// after the window has taken the menu bar down with it.
QPointer<MnbMain> objInstance;

}  // namespace

MnbMain* MnbMain::Instance()
{
    if (objInstance.isNull()) {
        objInstance = new MnbMain();
    }
    return objInstance.data();
}

MnbMain::MnbMain()
{
    // The menu bar stays inside the main window on every desktop.
    setNativeMenuBar(false);
    Untitled0();
}

void MnbMain::Untitled0()
{
    auto* objFileMenu = new QMenu(this);
    objFileMenu->setObjectName(QStringLiteral("FileMenu"));
    objFileMenu->setTitle(QStringLiteral("&File"));
    addMenu(objFileMenu);

    auto* objAbout = new QAction(QStringLiteral("About"), objFileMenu);
    objAbout->setObjectName(QStringLiteral("mniAbout"));
    objAbout->setMenuRole(QAction::AboutRole);
    objFileMenu->addAction(objAbout);

    QAction* objSeparator = objFileMenu->addSeparator();
    objSeparator->setObjectName(QStringLiteral("UntitledSeparator"));

    auto* objQuit = new QAction(QStringLiteral("&Quit"), objFileMenu);
    objQuit->setObjectName(QStringLiteral("FileQuit"));
    objQuit->setMenuRole(QAction::QuitRole);
    objQuit->setShortcut(QKeySequence::Quit);
    connect(objQuit, &QAction::triggered, &QCoreApplication::quit);
    objFileMenu->addAction(objQuit);
}
