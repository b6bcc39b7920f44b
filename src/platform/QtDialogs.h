#pragma once

#include "platform/Dialogs.h"

class QWidget;

// The dialog seam of the running application: Qt message boxes, the folder chooser and pop-up
// menus, modal over the given window.
class QtDialogs final : public DialogSeam
{
  public:
    // objParent: the window the boxes belong to (may be nullptr); not owned.
    explicit QtDialogs(QWidget* objParent = nullptr) : objParentWidget(objParent) {}

    void SetParent(QWidget* objParent) { objParentWidget = objParent; }

    void ShowMessage(const QString& strText) override;
    int MessageBox(const QString& strText, int intCode, const QString& strTitle) override;
    std::optional<FileItem> FolderPicker() override;
    QString PopupMenu(const QStringList& clsItems) override;

  private:
    QWidget* objParentWidget;
};
