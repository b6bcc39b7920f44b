#include <QApplication>
#include <QMainWindow>

#include "platform/QtDialogs.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calvenor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Calvenor"));
    QtDialogs dialogs(&window);
    InstallDialogs(&dialogs);
    window.show();
    const int intResult = QApplication::exec();
    InstallDialogs(nullptr);
    return intResult;
}
