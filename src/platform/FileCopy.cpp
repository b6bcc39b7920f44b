#include "platform/FileCopy.h"

#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// How many names of the hidden file are tried before giving up; one is taken only when another
// file has the same 64 random bits.
constexpr int kNameAttempts = 8;

fs::path FsPath(const FileItem& item)
{
    return fs::path(item.NativePath().toStdU16String());
}

Status Failure(const FileItem& destination, const QString& strReason)
{
    return Status::IoError(destination.NativePath() + QStringLiteral(": ") + strReason);
}

}  // namespace

Status fncCopyFileReplacing(const FileItem& source, const FileItem& destination)
{
    const std::optional<FileItem> objFolder = destination.Parent();
    if (!objFolder) {
        return Failure(destination, QStringLiteral("not a file name"));
    }
    const fs::path pathSource = FsPath(source);
    for (int intAttempt = 0; intAttempt < kNameAttempts; ++intAttempt) {
        const FileItem objPart = fncHiddenPartFile(*objFolder);
        const fs::path pathPart = FsPath(objPart);
        std::error_code error;
        // Without an overwrite option the new file is created exclusively (O_EXCL): an entry that
        // happens to have the same name is left alone, and the next name is tried.
        fs::copy_file(pathSource, pathPart, fs::copy_options::none, error);
        if (error == std::errc::file_exists) {
            continue;
        }
        if (!error) {
            return fncRenameReplacing(objPart, destination);
        }
        std::error_code errorRemove;
        fs::remove(pathPart, errorRemove);
        return Failure(destination, QString::fromLocal8Bit(error.message()));
    }
    return Failure(destination, QStringLiteral("no free name for the copy in its folder"));
}

FileItem fncHiddenPartFile(const FileItem& objFolder)
{
    return objFolder.Child(
        QStringLiteral(".calvenor-%1.part")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

Status fncRenameReplacing(const FileItem& part, const FileItem& destination)
{
    std::error_code error;
    fs::rename(FsPath(part), FsPath(destination), error);
    if (!error) {
        return Status::OK();
    }
    std::error_code errorRemove;
    fs::remove(FsPath(part), errorRemove);
    return Failure(destination, QString::fromLocal8Bit(error.message()));
}

bool fncEntryExists(const FileItem& item)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(FsPath(item), error));
}
