/*
 * Passes an item to the desktop only if it is present and exists.
 */
#include "backup/Reveal.h"

#include "platform/Desktop.h"

void Reveal(const std::optional<FileItem>& item)
{
    if (!item.has_value() || !item->Exists()) {
        return;
    }
    Desktop().ShowItem(*item);
}
