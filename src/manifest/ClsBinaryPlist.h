#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/DateTime.h"
#include "platform/Status.h"
#include "platform/VariantMap.h"

class FileItem;

// One object of a binary property list as the reader decodes it. Which fields hold a value depends
// on intType, the kind of object (the high four bits of its marker byte):
//   0  null, Boolean or fill: blnData (true only for the marker 0x09)
//   1  integer: intData (integers of 16 bytes keep their low 8 bytes)
//   2  real: dblData
//   3  date: nothing (dates are not read)
//   4  data: intDataData
//   5  ASCII text: strData, one character per byte (U+0000 to U+00FF)
//   6  UTF-16 text: strData
//   8, 10, 12  UID, array, set: nothing
//   13 the top dictionary: dtnData
// Markers of no known kind give intType 0 with blnData false. Fields that the kind does not use
// keep their initial values: 0, 0.0, the moment of creation, empty, false.
class ClsObjectType
{
  public:
    qint32 intType = 0;
    qint64 intData = 0;
    double dblData = 0.0;
    DateTime dteDate;
    QString strData;
    bool blnData = false;
    QByteArray intDataData;
    VariantMap dtnData;
};

// Reads one binary property list ("Info.plist", "Status.plist", "Manifest.plist" of a backup
// profile) and leaves the entries of its top-level dictionary in dtnData, keyed by their key texts
// as the file writes them.
//
// Only entries whose key is an ASCII text are kept. A key filter, when not empty, keeps only the
// entry whose key equals it (letter case ignored); the values of other entries are then not
// decoded. Values are stored as Booleans (also for null and unknown markers, as false), 64-bit
// integers, doubles, byte arrays (data) and texts (ASCII or UTF-16). Dates, UIDs, arrays, sets and
// nested dictionaries are left out. A key that occurs twice keeps its later value.
//
// A file that is not a binary property list (its first seven bytes are not "bplist0", letter case
// ignored) leaves dtnData empty and status() Ok. A file that cannot be read leaves dtnData empty
// and status() NotFound or IoError (also when it is no regular file); a file larger than
// ReadLimits::kPropertyList is not read and gives Damaged. A damaged file (too short, offsets,
// references or lengths outside the file, an object count the file cannot hold) ends the read at
// the damage: dtnData keeps the entries read before it and status() says Damaged, with the byte
// offset. Nothing is shown and nothing is logged; the time and memory a read takes grow with the
// file's size only.
class ClsBinaryPlist
{
  public:
    // Reads a file; a null item reads nothing and is no error.
    ClsBinaryPlist(const FileItem* fdiFile, const QString& strKey);

    // Reads a property list held in memory (strSource names it in messages).
    ClsBinaryPlist(const QByteArray& bytFile, const QString& strKey,
                   const QString& strSource = QString());

    // The entries of the top-level dictionary; empty when there is none.
    VariantMap dtnData;

    // Decodes object intIndex of intBytes, whose offset table is intOffsets and whose object
    // references are intRefSize bytes wide. With blnTop the object may be a dictionary, whose
    // entries (filtered by strKey) are decoded into the result's dtnData; a dictionary below the
    // top gives nothing. A position outside the bytes gives nothing and records the damage in
    // status().
    std::optional<ClsObjectType> fncParseObject(const QByteArray& intBytes,
                                                const QList<quint64>& intOffsets,
                                                quint64 intRefSize, quint64 intIndex, bool blnTop,
                                                const QString& strKey);

    const Status& status() const { return objStatus; }

  private:
    // Reads the entries; an allocation that fails leaves dtnData empty and status() IoError.
    void Parse(const QByteArray& bytFile, const QString& strKey);
    void ParseBytes(const QByteArray& bytFile, const QString& strKey);

    // Decodes the entries of the top dictionary at intPosition into objDict.
    void ParseDictionary(const QByteArray& intBytes, const QList<quint64>& intOffsets,
                         quint64 intRefSize, quint64 intPosition, const QString& strKey,
                         ClsObjectType& objDict);

    // Records the first damage found (later ones are dropped).
    void Damage(const QString& strWhat, quint64 intOffset);

    QString strName;
    Status objStatus;
    int intDamages = 0;  // damages found so far, the first of which is in objStatus
};
