#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Status.h"

class QFile;

// One entry of the file system, named by its absolute POSIX path. The entry need not exist. A
// FileItem is a plain value: it holds the path only and asks the file system on every query.
//
// The absolute path of an existing folder ends with "/", so that `AbsolutePath() + "Info.plist"`
// names a file inside it; the path of anything else has no trailing "/".
class FileItem
{
  public:
    // The item of an absolute path ("/" first; "." and ".." parts and doubled "/" are folded away).
    // Gives nothing for an empty or relative path, which names no item.
    static std::optional<FileItem> FromPath(const QString& strPath);

    bool Exists() const;

    // True when the path, symbolic links followed, leads to a regular file: not a folder, FIFO,
    // device or socket, none of which a backup holds as a file.
    bool RegularFile() const;

    // True for an existing folder (a symbolic link to a folder counts as one).
    bool Directory() const;

    // The absolute path; a folder's ends with "/".
    QString AbsolutePath() const;

    // The absolute path without a trailing "/" (except for the root itself), as Qt and POSIX take
    // it.
    const QString& NativePath() const { return strPath; }

    // The last component of the path; empty for the root.
    QString Name() const;

    // The folder that holds this item; nothing for the root.
    std::optional<FileItem> Parent() const;

    // The item named strName directly inside this one. strName is used as it stands; callers that
    // build names from backup data make them safe first.
    FileItem Child(const QString& strName) const;

    // The entries of this folder, sorted by name (byte order), without "." and ".."; empty when
    // this is no folder or it cannot be listed.
    QList<FileItem> Children() const;

    // Creates this folder (its parent must exist). Ok when it was created or already was a folder.
    Status CreateAsFolder() const;

    // Deletes this file, or this folder with everything in it. Ok when nothing is left.
    Status Delete() const;

    // Opens this file for reading without ever waiting. Links are followed, and what the path leads
    // to must be a regular file: a FIFO, device, socket or folder is refused before anything is
    // read from it, and opening never blocks (a FIFO without a writer included). Gives the open
    // file, owned by the caller; on failure nothing, and *status NotFound for a path that leads
    // nowhere, IoError for an entry that is no regular file or cannot be opened. *pNoFile, when
    // given, tells whether the path held no regular file when it was looked at, before the open
    // (it is missing, cannot be looked at, or is a FIFO, device, socket or folder), as
    // RegularFile() would have said, so a caller needs no look of its own first.
    std::unique_ptr<QFile> OpenForReading(Status* status, bool* pNoFile = nullptr) const;

    // The whole content of this file, opened as OpenForReading does, when it holds at most
    // intMaxBytes bytes. On failure the Status says why (as OpenForReading; Damaged for a larger
    // file, which is not read; IoError when the memory for the bytes cannot be had) and the
    // result is empty.
    QByteArray ReadAll(Status* status, qint64 intMaxBytes) const;

    friend bool operator==(const FileItem& a, const FileItem& b) { return a.strPath == b.strPath; }

  private:
    explicit FileItem(const QString& strCleanPath) : strPath(strCleanPath) {}

    QString strPath;
};
