#pragma once

#include <QMenuBar>

// The application's menu bar: one menu, File, holding About, a separator line and Quit.
//
// There is one instance, made on the first call of Instance(). The main window installs it as its
// own menu bar and from then on owns it; when the window goes, so does the menu bar, and a later
// Instance() would make a new one.
class MnbMain : public QMenuBar
{
    Q_OBJECT

  public:
    // The one menu bar, made (and its File menu built) on the first call.
    static MnbMain* Instance();

  private:
    MnbMain();

    // Builds the File menu: "&File" with "About", a separator and "&Quit" (the platform's quit
    // shortcut), each found again by its object name (FileMenu, mniAbout, UntitledSeparator,
    // FileQuit).
    void Untitled0();
};
