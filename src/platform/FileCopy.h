#pragma once

#include "platform/FileItem.h"
#include "platform/Status.h"

// Copies the file source onto destination, so that afterwards destination is either a new file
// holding exactly the source's bytes or what it was before. The kernel copies the bytes into a new
// hidden file beside destination (".calvenor-" and 16 hexadecimal digits, ending ".part"), which
// then takes destination's name in one step. So a copy that fails (a full disk, a folder that
// cannot be written) leaves no partial file and keeps an existing destination whole; and an entry
// already at destination is replaced itself, never written through: a symbolic link there is
// replaced by the file, and nothing is written where it points.
//
// Ok on success. On failure IoError, whose message names destination and the reason; a folder at
// destination is never replaced.
Status fncCopyFileReplacing(const FileItem& source, const FileItem& destination);

// A name for a new hidden file inside objFolder (".calvenor-" and 16 random hexadecimal digits,
// ending ".part"), which the caller creates exclusively and, once it is whole, renames onto its
// destination with fncRenameReplacing. Another name is drawn when one happens to be taken.
FileItem fncHiddenPartFile(const FileItem& objFolder);

// Gives part the name of destination in one step: an entry at destination is replaced itself (a
// symbolic link there by the file, and nothing is written where it pointed); a folder there is not
// replaced. On failure part is removed and IoError names destination and the reason.
Status fncRenameReplacing(const FileItem& part, const FileItem& destination);

// True when the file system holds an entry of any kind under the item's path: a file, a folder or
// a symbolic link, even one that points nowhere (FileItem::Exists follows links and says false for
// such a link).
bool fncEntryExists(const FileItem& item);
