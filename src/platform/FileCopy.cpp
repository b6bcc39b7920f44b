#include "platform/FileCopy.h"

#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// The most bytes one call of the kernel's copy is asked for.
constexpr size_t kCopyChunk = size_t{1} << 30;

// Copies intFrom, from its start to its end, into intTo, leaving the position of intFrom where it
// was; 0, or the error number of the call that failed.
int CopyBytes(int intFrom, int intTo)
{
    bool blnRange = true;
    off_t intOffset = 0;
    for (;;) {
        const ssize_t intCopied =
            blnRange ? ::copy_file_range(intFrom, &intOffset, intTo, nullptr, kCopyChunk, 0)
                     : ::sendfile(intTo, intFrom, &intOffset, kCopyChunk);
        if (intCopied > 0) {
            continue;
        }
        if (intCopied == 0) {
            return 0;
        }
        const int intError = errno;
        if (intError == EINTR) {
            continue;
        }
        // Some file systems and kernels copy only between files of one file system, or not at all:
        // then the bytes go through sendfile, which copies between any two files.
        if (blnRange && (intError == EXDEV || intError == ENOSYS || intError == EINVAL ||
                         intError == EOPNOTSUPP || intError == EBADF)) {
            blnRange = false;
            continue;
        }
        return intError;
    }
}

}  // namespace

Status fncCopyOpenFileInto(QFile& objSource, const OutputFolder& objFolder, const QString& strName,
                           NewFiles* pNewName)
{
    Status status;
    std::optional<OutputFolder::PartFile> part = objFolder.CreatePart(strName, &status);
    if (!part.has_value()) {
        return status;
    }
    if (const int intError = CopyBytes(objSource.handle(), part->intDescriptor); intError != 0) {
        objFolder.DropPart(*part);
        return Status::IoError(objFolder.Child(strName).NativePath() + QStringLiteral(": ") +
                               QString::fromLocal8Bit(std::strerror(intError)));
    }
    return objFolder.PutPartInPlace(*part, strName, pNewName);
}

Status fncCopyFileInto(const FileItem& source, const OutputFolder& objFolder,
                       const QString& strName, NewFiles* pNewName)
{
    Status status;
    const std::unique_ptr<QFile> objSource = source.OpenForReading(&status);
    if (!objSource) {
        return Status::IoError(objFolder.Child(strName).NativePath() + QStringLiteral(": ") +
                               status.message());
    }
    return fncCopyOpenFileInto(*objSource, objFolder, strName, pNewName);
}

bool fncEntryExists(const FileItem& item)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(
        std::filesystem::path(item.NativePath().toStdU16String()), error));
}
