// Writes the seeds of the manifest fuzzer (fuzz_mbdb): a few small, valid manifest databases made
// by the tests' own writer, so that the fuzzer starts from files whose every record (five strings,
// the fixed-width numbers, the properties) is right and mutates from there.
//
//   mbdb_seeds FOLDER           writes the seeds into FOLDER (tests/fuzz/fuzz_mbdb)
//   mbdb_seeds --check FOLDER   fails (exit 1) unless FOLDER holds exactly these bytes and the
//                               application's reader reads each whole
//
// The test "seeds_fuzz_mbdb" runs the check on the committed seeds.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "fuzz/SeedWriter.h"
#include "manifest/ClsMbdb.h"
#include "support/MbdbWriter.h"

namespace {

// 20 bytes of a digest, numbered from intFirst.
QByteArray Digest(int intFirst)
{
    QByteArray bytDigest(20, '\0');
    for (qsizetype i = 0; i < bytDigest.size(); ++i) {
        bytDigest[i] = static_cast<char>(intFirst + i * 13);
    }
    return bytDigest;
}

// A stored file of the domain and path, with a digest, a size and times as a device writes them.
MbdbRecord StoredFile(const QByteArray& bytDomain, const QByteArray& bytPath, quint64 intSize)
{
    MbdbRecord record = MbdbRecord::File(bytDomain, bytPath);
    record.digest = Digest(static_cast<int>(bytPath.size()));
    record.inode = 1000 + static_cast<quint64>(bytPath.size());
    record.timeModified = 1367409600;
    record.timeAccessed = 1367409600;
    record.timeCreated = 1367400000;
    record.size = intSize;
    record.protectionClass = 3;
    return record;
}

// One stored file.
QByteArray OneFile()
{
    return MbdbWriter().Add(StoredFile("HomeDomain", "Library/SMS/sms.db", 4096 * 12)).Bytes();
}

// A record of every kind: a folder (no digest), a file with properties (one without a value), a
// link with its target, a record whose strings are all absent, an empty path, a non-ASCII path,
// an encryption key, and the largest numbers.
QByteArray EveryKindOfRecord()
{
    MbdbRecord folder = MbdbRecord::File("MediaDomain", "Library/SMS/Attachments");
    folder.mode = 0x41ED;
    MbdbRecord withProperties = StoredFile("HomeDomain", "Library/Notes/notes.sqlite", 8192);
    withProperties.properties = {{QByteArray("com.apple.assetsd.UUID"), QByteArray("0A1B2C3D")},
                                 {QByteArray("com.apple.backup.flags"), std::nullopt}};
    MbdbRecord link = MbdbRecord::File("HomeDomain", "Library/Caches/latest");
    link.mode = 0xA1ED;
    link.target = QByteArray("/var/mobile/Library/Caches/2013");
    MbdbRecord absent;
    absent.mode = 0;
    MbdbRecord emptyPath = MbdbRecord::File("KeychainDomain", QByteArray(""));
    MbdbRecord nonAscii = StoredFile(
        "MediaDomain", QByteArray("Library/SMS/Attachments/ef/03/Фото Ana’s 1.png"), 70000);
    nonAscii.encryptionKey = Digest(99) + Digest(7);
    MbdbRecord largest = StoredFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.MOV", 0);
    largest.inode = ~quint64{0};
    largest.size = ~quint64{0};
    largest.userId = ~quint32{0};
    largest.timeModified = ~quint32{0};
    return MbdbWriter()
        .Add(folder)
        .Add(withProperties)
        .Add(link)
        .Add(absent)
        .Add(emptyPath)
        .Add(nonAscii)
        .Add(largest)
        .Bytes();
}

// The records that the counts and exports look for: each database of a device, a write-ahead log,
// a picture, a video, a recording and the file of an MMS part.
QByteArray BackupDatabases()
{
    MbdbWriter objWriter;
    for (const char* pPath :
         {"Library/SMS/sms.db", "Library/SMS/sms.db-wal", "Library/Safari/Bookmarks.db",
          "Library/Calendar/Calendar.sqlitedb", "Library/CallHistory/call_history.db",
          "Library/AddressBook/AddressBook.sqlitedb", "Library/Notes/notes.sqlite"}) {
        objWriter.Add(StoredFile("HomeDomain", pPath, 40960));
    }
    objWriter.Add(StoredFile("MediaDomain", "Media/Recordings/Recordings.db", 20480))
        .Add(StoredFile("MediaDomain", "Media/Recordings/20130501 120000.m4a", 300000))
        .Add(StoredFile("MediaDomain", "Library/SMS/Parts/2/34-1.jpg", 50000))
        .Add(StoredFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", 2000000))
        .Add(StoredFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0003.MOV", 9000000));
    return objWriter.Bytes();
}

// The seeds, by file name.
FuzzSeeds Seeds()
{
    return {
        {QStringLiteral("one-file.mbdb"), OneFile()},
        {QStringLiteral("every-kind-of-record.mbdb"), EveryKindOfRecord()},
        {QStringLiteral("backup-databases.mbdb"), BackupDatabases()},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return fncRunSeedWriter(QStringLiteral("mbdb_seeds"), Seeds(), [](const QByteArray& bytSeed) {
        const ClsMbdb objReader(bytSeed, QString());
        if (!objReader.status().ok()) {
            return objReader.status().ToString();
        }
        return objReader.clsData.isEmpty() ? QStringLiteral("no records") : QString();
    });
}
