#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "platform/Status.h"

class FileItem;

// One extra name/value pair of a manifest record. The name is text; the value is kept as the raw
// bytes stored in the manifest.
class ClsProperty
{
  public:
    QString strPropertyName;
    QByteArray strPropertyValue;
};

// One record of a manifest database: a file that the backup holds. A record is a light view into
// the bytes of its manifest (which it keeps alive), so a manifest of many records costs little more
// than its file; every field is decoded when it is asked for. A default record has empty texts,
// zero numbers and no properties.
//
// Texts: domain, path and link target are the stored bytes read as UTF-8 (or, when they are no
// valid UTF-8, one character per byte); the digest, the encryption key and property values stay
// raw bytes. The raw bytes of domain and path stay available for hashing, so a path that is not
// ASCII still finds its stored file.
class ClsData
{
  public:
    ClsData() = default;

    QString strDomain() const { return DecodeText(Field(0)); }

    QString strPath() const { return DecodeText(Field(1)); }

    QString strTarget() const { return DecodeText(Field(2)); }

    QByteArray strDigest() const { return Field(3).toByteArray(); }

    QByteArray strEncryptionKey() const { return Field(4).toByteArray(); }

    // The stored bytes of domain and path, as they are in the manifest.
    QByteArrayView bytDomain() const { return Field(0); }

    QByteArrayView bytPath() const { return Field(1); }

    quint16 intMode() const;
    quint64 intInodeNumber() const;
    quint32 intUserID() const;
    quint32 intGroupID() const;
    quint32 intTimeModified() const;
    quint32 intTimeAccessed() const;
    quint32 intTimeCreated() const;
    quint64 intSize() const;
    quint8 intProtectionClass() const;
    quint8 intTotalProperties() const;

    // The extra properties, in file order; exactly intTotalProperties() of them.
    QList<ClsProperty> clsProperty() const;

    // The name under which the backup stores this record's file: 40 lowercase hexadecimal digits of
    // the SHA-1 of the domain's bytes, "-" and the path's bytes.
    QString StoredFileName() const;

    // Stored bytes as text: UTF-8 when they are valid UTF-8, otherwise one character per byte
    // (U+0000 to U+00FF).
    static QString DecodeText(QByteArrayView bytText);

  private:
    friend class ClsMbdb;

    ClsData(const QByteArray& bytFile, qint64 intOffset)
        : bytManifest(bytFile), intRecordOffset(intOffset)
    {}

    // The bytes of string field n (0 to 4) of the record; empty for an absent string.
    QByteArrayView Field(int n) const;

    // Offset of the fixed-width fields that follow the five strings.
    qint64 NumbersOffset() const;

    QByteArray bytManifest;       // shared with the manifest and every other record of it
    qint64 intRecordOffset = -1;  // -1: a default record
};

// The manifest database of one backup profile ("Manifest.mbdb"), read whole by the constructor
// into clsData, one record per entry in file order.
//
// A damaged file (one that ends inside a record) keeps the records completed before the damage;
// status() then says Damaged, with the file and the byte offset of the incomplete record. A file
// that cannot be read leaves clsData empty and status() NotFound or IoError (also when it is no
// regular file, or its records do not fit in memory); a file larger than ReadLimits::kManifest is
// not read and gives Damaged. The header (6 bytes) is not tested.
class ClsMbdb
{
  public:
    // An empty manifest.
    ClsMbdb() = default;

    // Reads the manifest file; a null item reads nothing and is no error.
    explicit ClsMbdb(const FileItem* objFile);

    // Reads a manifest held in memory (strSource names it in messages).
    explicit ClsMbdb(const QByteArray& bytFile, const QString& strSource = QString());

    QList<ClsData> clsData;

    const Status& status() const { return objStatus; }

  private:
    // Reads the records; an allocation that fails leaves no records and status() IoError.
    void Parse(const QByteArray& bytFile, const QString& strSource);
    void ParseRecords(const QByteArray& bytFile, const QString& strSource);

    Status objStatus;
};
