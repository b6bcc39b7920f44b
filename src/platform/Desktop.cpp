/*
 * Keeps the seam in use behind one pointer that is never null, so callers need no check.
 */
#include "platform/Desktop.h"

namespace {

class SilentDesktop final : public DesktopSeam
{
  public:
    bool ShowItem(const FileItem&) override { return false; }

    bool Launch(const FileItem&) override { return false; }
};

SilentDesktop objSilent;
DesktopSeam* objInstalled = &objSilent;

}  // namespace

DesktopSeam& Desktop()
{
    return *objInstalled;
}

DesktopSeam* InstallDesktop(DesktopSeam* objSeam)
{
    DesktopSeam* objOld = objInstalled;
    objInstalled = objSeam != nullptr ? objSeam : &objSilent;
    // The silent seam is given as nullptr; passing that back later restores it.
    return objOld == &objSilent ? nullptr : objOld;
}
