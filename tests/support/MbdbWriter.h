#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>

// One record of a manifest database as a test writes it. An absent string (std::nullopt) is written
// with the length 0xFFFF.
struct MbdbRecord
{
    std::optional<QByteArray> domain;
    std::optional<QByteArray> path;
    std::optional<QByteArray> target;
    std::optional<QByteArray> digest;
    std::optional<QByteArray> encryptionKey;
    quint16 mode = 0x81A4;
    quint64 inode = 0;
    quint32 userId = 501;
    quint32 groupId = 501;
    quint32 timeModified = 0;
    quint32 timeAccessed = 0;
    quint32 timeCreated = 0;
    quint64 size = 0;
    quint8 protectionClass = 0;
    QList<std::pair<std::optional<QByteArray>, std::optional<QByteArray>>> properties;

    // A plain file record with the given domain and path.
    static MbdbRecord File(const QByteArray& domain, const QByteArray& path);
};

// Writes "Manifest.mbdb" bytes: the 6-byte header "mbdb" 5 0, then each record, big-endian.
class MbdbWriter
{
  public:
    MbdbWriter& Add(const MbdbRecord& record);

    QByteArray Bytes() const { return bytData; }

    // Only the bytes of one record.
    static QByteArray RecordBytes(const MbdbRecord& record);

    static QByteArray Header() { return QByteArray("mbdb\x05\x00", 6); }

  private:
    QByteArray bytData = Header();
};
