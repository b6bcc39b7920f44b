#pragma once

#include <QtGlobal>

// The largest files that the readers take into memory whole, by kind. Each lies far above what a
// device writes, so that only a damaged or hostile file (a sparse file of gigabytes, a link to an
// endless device) is refused, as damaged, before its bytes are read; the limits also keep what a
// read asks of memory within what a desktop has.
namespace ReadLimits {

// "Info.plist", "Status.plist" and "Manifest.plist". The largest are the "Info.plist" files of
// devices with many applications, which hold the applications' icons and settings: tens of MB.
// 256 MiB leaves ten times that. The XML reader holds the text several times over (as UTF-16,
// cut into tokens), so a file at the limit still needs no more than a couple of GB.
inline constexpr qint64 kPropertyList = qint64{256} * 1024 * 1024;

// "Manifest.mbdb": one record of some 150 to 300 bytes per file of the device, so the manifest of
// a very large device (a million files) holds some hundreds of MB. 1 GiB leaves a few times that;
// the records are views into the bytes read, so the manifest costs little more than its file.
inline constexpr qint64 kManifest = qint64{1024} * 1024 * 1024;

// The write-ahead log of a device database. A device folds its logs back into their databases
// once they hold about 4 MB (1,000 pages), so the logs a backup keeps are of a few MB, rarely tens.
// SQLite reads a log whole when a connection first reads the database; 1 GiB is some 250 times
// what a device keeps, and a log beyond it is not read.
inline constexpr qint64 kDatabaseLog = qint64{1024} * 1024 * 1024;

// The hot rollback journal of a device database: the original of each page that a transaction
// under way when the backup was taken had changed, mostly a few pages, at most about the whole
// database (a VACUUM changes every page). It is read whole, to find the pages it gives back,
// whenever its database is opened; 1 GiB, as for a log, lies beyond the transactions a device
// runs on its databases, and a journal beyond it is not read, so its database cannot be read.
inline constexpr qint64 kDatabaseJournal = qint64{1024} * 1024 * 1024;

}  // namespace ReadLimits
