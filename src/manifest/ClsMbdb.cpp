/*
 * Splits a manifest into records in one checked pass and decodes their fields later, on request.
 * ParseRecords steps over each record with a ByteReader and keeps just the start offset of those
 * that are complete. The ClsData accessors then walk the same bytes with RecordCursor, which tests
 * no bounds, so a record may only be built for an offset that this pass has accepted. Strings vary
 * in length, so a field is found by stepping over those before it.
 */
#include "manifest/ClsMbdb.h"

#include <QStringDecoder>
#include <QtEndian>
#include <new>

#include "manifest/BackupFileName.h"
#include "platform/ByteReader.h"
#include "platform/FileItem.h"
#include "platform/ReadLimits.h"

namespace {

// As a length, this marks an absent string: no bytes follow it, so the longest stored string has
// 65534 bytes.
constexpr quint16 kAbsent = 0xFFFF;
constexpr int kHeaderSize = 6;
constexpr int kStringCount = 5;
// mode 2, inode 8, user 4, group 4, three times 12, size 8, protection class 1, property count 1
constexpr qint64 kNumbersSize = 40;

// Walks the strings of a record that the reader has already checked.
class RecordCursor
{
  public:
    // Keeps a bare pointer, so bytFile must outlive the cursor and the views it returns.
    RecordCursor(const QByteArray& bytFile, qint64 intOffset)
        : pData(reinterpret_cast<const uchar*>(bytFile.constData())), intPos(intOffset)
    {}

    // Returns the string at intPos and moves past it: the bytes 00 03 61 62 63 at offset 10 give
    // "abc" and leave intPos at 15.
    QByteArrayView NextString()
    {
        const quint16 intLength = qFromBigEndian<quint16>(pData + intPos);
        intPos += 2;
        if (intLength == kAbsent) {
            return {};
        }
        const QByteArrayView bytText(pData + intPos, intLength);
        intPos += intLength;
        return bytText;
    }

    const uchar* pData;
    qint64 intPos;
};

// Must advance exactly as RecordCursor::NextString does, or the later unchecked walk would leave
// the bytes tested here.
bool SkipString(ByteReader& reader)
{
    quint16 intLength = 0;
    if (!reader.ReadUInt16(intLength)) {
        return false;
    }
    return intLength == kAbsent || reader.Skip(intLength);
}

}  // namespace

QString ClsData::DecodeText(QByteArrayView bytText)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming QString here runs the decoding, which has to happen before hasError() is asked.
    // Stateless makes a sequence cut off at the end count as an error.
    QString strText = decoder(bytText);
    if (!decoder.hasError()) {
        return strText;
    }
    return QString::fromLatin1(bytText);
}

// The view points into bytManifest and is valid only as long as those bytes are.
QByteArrayView ClsData::Field(int n) const
{
    if (intRecordOffset < 0) {
        return {};
    }
    RecordCursor cursor(bytManifest, intRecordOffset);
    for (int i = 0; i < n; ++i) {
        cursor.NextString();
    }
    return cursor.NextString();
}

// Needs a record with an offset; callers test for a default record (-1) first.
qint64 ClsData::NumbersOffset() const
{
    RecordCursor cursor(bytManifest, intRecordOffset);
    for (int i = 0; i < kStringCount; ++i) {
        cursor.NextString();
    }
    return cursor.intPos;
}

namespace {

// The offset follows strings of any length and may be unaligned, which qFromBigEndian accepts when
// it reads from a pointer.
template <typename T>
T NumberAt(const QByteArray& bytFile, qint64 intOffset)
{
    return qFromBigEndian<T>(bytFile.constData() + intOffset);
}

}  // namespace

#define CALVENOR_MBDB_NUMBER(name, type, offset)                        \
    type ClsData::name() const                                          \
    {                                                                   \
        if (intRecordOffset < 0) {                                      \
            return 0;                                                   \
        }                                                               \
        return NumberAt<type>(bytManifest, NumbersOffset() + (offset)); \
    }

// Each offset is the sum of the widths before it: mode takes 2 bytes, so the inode starts at 2,
// and its 8 bytes put the user at 10.
CALVENOR_MBDB_NUMBER(intMode, quint16, 0)
CALVENOR_MBDB_NUMBER(intInodeNumber, quint64, 2)
CALVENOR_MBDB_NUMBER(intUserID, quint32, 10)
CALVENOR_MBDB_NUMBER(intGroupID, quint32, 14)
CALVENOR_MBDB_NUMBER(intTimeModified, quint32, 18)
CALVENOR_MBDB_NUMBER(intTimeAccessed, quint32, 22)
CALVENOR_MBDB_NUMBER(intTimeCreated, quint32, 26)
CALVENOR_MBDB_NUMBER(intSize, quint64, 30)
CALVENOR_MBDB_NUMBER(intProtectionClass, quint8, 38)
CALVENOR_MBDB_NUMBER(intTotalProperties, quint8, 39)

#undef CALVENOR_MBDB_NUMBER

QList<ClsProperty> ClsData::clsProperty() const
{
    QList<ClsProperty> clsProperties;
    if (intRecordOffset < 0) {
        return clsProperties;
    }
    const qint64 intNumbers = NumbersOffset();
    const quint8 intCount = NumberAt<quint8>(bytManifest, intNumbers + kNumbersSize - 1);
    RecordCursor cursor(bytManifest, intNumbers + kNumbersSize);
    clsProperties.reserve(intCount);
    for (int i = 0; i < intCount; ++i) {
        ClsProperty property;
        property.strPropertyName = DecodeText(cursor.NextString());
        property.strPropertyValue = cursor.NextString().toByteArray();
        clsProperties.append(property);
    }
    return clsProperties;
}

QString ClsData::StoredFileName() const
{
    return fncBackupFileName(bytDomain(), bytPath());
}

ClsMbdb::ClsMbdb(const FileItem* objFile)
{
    if (objFile == nullptr) {
        return;
    }
    const QByteArray bytFile = objFile->ReadAll(&objStatus, ReadLimits::kManifest);
    if (objStatus.ok()) {
        Parse(bytFile, objFile->NativePath());
    }
}

ClsMbdb::ClsMbdb(const QByteArray& bytFile, const QString& strSource)
{
    Parse(bytFile, strSource);
}

void ClsMbdb::Parse(const QByteArray& bytFile, const QString& strSource)
{
    try {
        ParseRecords(bytFile, strSource);
    } catch (const std::bad_alloc&) {
        // The list of records did not fit in memory: none is kept, so the memory is given back.
        clsData = QList<ClsData>();
        objStatus =
            Status::IoError((strSource.isEmpty() ? QStringLiteral("The manifest") : strSource) +
                            QStringLiteral(" holds more records than fit in memory"));
    }
}

void ClsMbdb::ParseRecords(const QByteArray& bytFile, const QString& strSource)
{
    const QString strName = strSource.isEmpty() ? QStringLiteral("The manifest") : strSource;
    ByteReader reader(bytFile);
    // A file of exactly six bytes passes and gives no records.
    if (!reader.Skip(kHeaderSize)) {
        objStatus = Status::Damaged(strName + QStringLiteral(" ends inside its header"));
        return;
    }
    // A complete record takes at least 50 bytes (five lengths of 2 and the 40 of numbers), so each
    // pass moves forward.
    while (!reader.EndOfFile()) {
        const qint64 intRecordOffset = reader.Position();
        bool blnComplete = true;
        for (int i = 0; i < kStringCount && blnComplete; ++i) {
            blnComplete = SkipString(reader);
        }
        quint8 intCount = 0;
        // Skips 39 bytes to reach the property count, the last of the 40.
        blnComplete = blnComplete && reader.Skip(kNumbersSize - 1) && reader.ReadUInt8(intCount);
        // A property is two strings, name and value, so a count of 3 means six more to skip.
        for (int i = 0; i < 2 * intCount && blnComplete; ++i) {
            blnComplete = SkipString(reader);
        }
        if (!blnComplete) {
            // The broken record was not appended, so size() + 1 is its number counted from one:
            // after two complete records it is 3.
            objStatus = Status::Damaged(
                QStringLiteral("%1 is damaged: record %2, at byte %3, ends early (%4)")
                    .arg(strName)
                    .arg(clsData.size() + 1)
                    .arg(intRecordOffset)
                    .arg(reader.status().message()));
            return;
        }
        // Copying bytFile into the record shares its bytes and does not duplicate them.
        clsData.append(ClsData(bytFile, intRecordOffset));
    }
}
