#pragma once

#include <optional>

#include "platform/FileItem.h"

// Shows an existing file or folder selected in the file manager, which comes to the front, through
// the desktop seam (Desktop()). Nothing is asked and nothing is shown for none or for an item that
// does not exist; a request that is not delivered is not reported.
void Reveal(const std::optional<FileItem>& item);
