#pragma once

#include <QString>
#include <QStringList>

#include "platform/Clipboard.h"

// A clipboard seam for tests: keeps the text in memory (strText, which a test may set first) and
// records every text set, in order. While it lives it is the installed seam; its destructor puts
// back the one it replaced.
class RecordingClipboard final : public ClipboardSeam
{
  public:
    RecordingClipboard() : objPrevious(InstallClipboard(this)) {}

    ~RecordingClipboard() override { InstallClipboard(objPrevious); }

    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    QString Text() override { return strText; }

    void SetText(const QString& strNew) override
    {
        strText = strNew;
        clsSets.append(strNew);
    }

    // Every text set, in order.
    const QStringList& Sets() const { return clsSets; }

    QString strText;

  private:
    QStringList clsSets;
    ClipboardSeam* objPrevious = nullptr;
};
