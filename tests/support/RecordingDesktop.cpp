/*
 * Stands in as the desktop seam, logging each request before answering, so that one answered with
 * false is recorded too.
 */
#include "support/RecordingDesktop.h"

RecordingDesktop::RecordingDesktop() : objPrevious(InstallDesktop(this)) {}

RecordingDesktop::~RecordingDesktop()
{
    InstallDesktop(objPrevious);
}

bool RecordingDesktop::ShowItem(const FileItem& item)
{
    clsRequests.append({Request::Kind::ShowItem, item.NativePath()});
    return blnAnswer;
}

bool RecordingDesktop::Launch(const FileItem& item)
{
    clsRequests.append({Request::Kind::Launch, item.NativePath()});
    return blnAnswer;
}
