/*
 * Keeps a never-null pointer to the seam in use, the silent one at first.
 */
#include "platform/Clipboard.h"

namespace {

class SilentClipboard final : public ClipboardSeam
{
  public:
    QString Text() override { return {}; }

    void SetText(const QString&) override {}
};

SilentClipboard objSilent;
ClipboardSeam* objInstalled = &objSilent;

}  // namespace

ClipboardSeam& Clipboard()
{
    return *objInstalled;
}

ClipboardSeam* InstallClipboard(ClipboardSeam* objSeam)
{
    ClipboardSeam* objOld = objInstalled;
    objInstalled = objSeam != nullptr ? objSeam : &objSilent;
    // The silent seam is given out as nullptr, which restores it when passed back.
    return objOld == &objSilent ? nullptr : objOld;
}
