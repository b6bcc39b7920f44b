#pragma once

#include <QString>

// The system clipboard's text, as the application uses it: read it whole and replace it whole. The
// application installs one on the desktop's clipboard; tests install one that keeps the text in
// memory and records every change, so no test ever touches the user's clipboard.
class ClipboardSeam
{
  public:
    virtual ~ClipboardSeam() = default;

    // The text on the clipboard; empty text when it holds none.
    virtual QString Text() = 0;

    // Replaces the clipboard's content with the text.
    virtual void SetText(const QString& strText) = 0;
};

// The seam in use. Before any is installed, a silent one holds nothing: Text gives empty text and
// SetText keeps nothing.
ClipboardSeam& Clipboard();

// Installs a seam (not owned; it must outlive its use) and gives the one it replaces. nullptr puts
// back the silent one.
ClipboardSeam* InstallClipboard(ClipboardSeam* objSeam);
