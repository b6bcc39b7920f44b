/*
 * Makes the Qt application, then sets up failing writes; the version getters return constants
 * fixed at build time.
 */
#include "app/App.h"

#include "platform/FileSizeLimit.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    fncFailWritesPastFileSizeLimit();
}

int App::MajorVersion()
{
    return CALVENOR_VERSION_MAJOR;
}

int App::MinorVersion()
{
    return CALVENOR_VERSION_MINOR;
}

int App::BugVersion()
{
    return CALVENOR_VERSION_PATCH;
}
