#pragma once

#include "platform/Clipboard.h"

// The clipboard seam of the running application: the desktop's clipboard through
// QGuiApplication::clipboard(). Needs a QGuiApplication (or QApplication) while it is used.
class QtClipboard final : public ClipboardSeam
{
  public:
    QString Text() override;
    void SetText(const QString& strText) override;
};
