#pragma once

#include <QString>

#include "platform/FileItem.h"
#include "platform/OutputFolder.h"
#include "platform/Status.h"

class QFile;

// Copies the open file objSource, from its start, into the folder as strName (one path component),
// so that afterwards strName is either a new file holding exactly the source's bytes or what it was
// before. The kernel copies the bytes into a new hidden file of the folder (".calvenor-" and 16
// hexadecimal digits, ending ".part"), which then takes the name in one step. So a copy that fails
// (a full disk, a file-size limit, a folder that cannot be written) leaves no partial file and
// keeps an existing entry whole; and an entry already under the name is replaced itself, never
// written through: a symbolic link there is replaced by the file, and nothing is written where it
// points.
//
// When pNewName is given, the copy is noted there once it has its name (a file under a name that
// nothing held before the export, which takes it away again when it ends without its output).
//
// Ok on success. On failure IoError, whose message names the destination and the system's reason
// ("No space left on device", "File too large", ...); a folder under the name is never replaced.
Status fncCopyOpenFileInto(QFile& objSource, const OutputFolder& objFolder, const QString& strName,
                           NewFiles* pNewName = nullptr);

// The same for the file source, opened through FileItem::OpenForReading: a source that is no
// regular file (a folder, FIFO or device) or cannot be opened is refused, with IoError.
Status fncCopyFileInto(const FileItem& source, const OutputFolder& objFolder,
                       const QString& strName, NewFiles* pNewName = nullptr);

// True when the file system holds an entry of any kind under the item's path: a file, a folder or
// a symbolic link, even one that points nowhere (FileItem::Exists follows links and says false for
// such a link).
bool fncEntryExists(const FileItem& item);
