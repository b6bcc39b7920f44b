#pragma once

#include <QApplication>

// The application object: Qt's application, made once by main() before any window. It keeps no
// state of its own; it gives the application's version numbers, fixed when it is built. Making it
// sets the process up so that a write past a file-size limit fails and is reported instead of
// ending the application (fncFailWritesPastFileSizeLimit).
class App : public QApplication
{
    Q_OBJECT

  public:
    App(int& argc, char** argv);

    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();
};
