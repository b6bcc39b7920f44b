#pragma once

#include <QList>
#include <QString>

#include "platform/Desktop.h"

// A desktop seam for tests: records every request and answers with blnAnswer. While it lives it is
// the installed seam; its destructor puts back the one it replaced.
class RecordingDesktop final : public DesktopSeam
{
  public:
    struct Request
    {
        enum class Kind { ShowItem, Launch };
        Kind kind;
        QString strPath;  // the item's native path
    };

    RecordingDesktop();
    ~RecordingDesktop() override;
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    bool ShowItem(const FileItem& item) override;
    bool Launch(const FileItem& item) override;

    const QList<Request>& Requests() const { return clsRequests; }

    bool blnAnswer = true;

  private:
    QList<Request> clsRequests;
    DesktopSeam* objPrevious = nullptr;
};
