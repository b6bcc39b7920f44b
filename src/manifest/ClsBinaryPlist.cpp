#include "manifest/ClsBinaryPlist.h"

#include <QHash>
#include <QStringDecoder>
#include <QVariant>
#include <cstring>
#include <new>

#include "platform/ByteView.h"
#include "platform/FileItem.h"
#include "platform/ReadLimits.h"

namespace {

constexpr qsizetype kMagicSize = 7;
constexpr quint64 kTrailerSize = 32;

// The kinds of object, by the high four bits of the marker byte.
constexpr int kSimple = 0x0;
constexpr int kInteger = 0x1;
constexpr int kReal = 0x2;
constexpr int kDate = 0x3;
constexpr int kData = 0x4;
constexpr int kAscii = 0x5;
constexpr int kUtf16 = 0x6;
constexpr int kUid = 0x8;
constexpr int kArray = 0xA;
constexpr int kSet = 0xC;
constexpr int kDictionary = 0xD;

constexpr quint8 kTrue = 0x09;

// Where an object's count ends up and how long its header is.
struct Count
{
    quint64 intCount = 0;
    quint64 intHeader = 1;
};

// The count of an ASCII text or a dictionary. A low nibble of 0xF is followed by an integer object
// that holds the count; only counts written in one or two bytes are read, a wider one reads as 0.
// A byte after 0xF that is no integer marker leaves the count at 15.
bool ShortCount(const ByteView& bytes, quint64 intPos, quint8 intMarker, Count& count)
{
    if ((intMarker & 0x0F) != 0x0F) {
        count = {static_cast<quint64>(intMarker & 0x0F), 1};
        return true;
    }
    quint64 intNext = 0;
    if (!bytes.UInt(intPos + 1, 1, intNext)) {
        return false;
    }
    if ((intNext >> 4) != 1) {
        count = {15, 1};
        return true;
    }
    const quint64 intPower = intNext & 0x0F;
    count.intHeader = 2 + (quint64{1} << intPower);
    count.intCount = 0;
    if (intPower <= 1) {
        return bytes.UInt(intPos + 2, quint64{1} << intPower, count.intCount);
    }
    return true;
}

// The count of a UTF-16 text or a data object, as the format writes it: the low nibble, or after
// 0xF an integer object of 1, 2, 4 or 8 bytes.
bool FullCount(const ByteView& bytes, quint64 intPos, quint8 intMarker, Count& count)
{
    if ((intMarker & 0x0F) != 0x0F) {
        count = {static_cast<quint64>(intMarker & 0x0F), 1};
        return true;
    }
    quint64 intNext = 0;
    if (!bytes.UInt(intPos + 1, 1, intNext) || (intNext >> 4) != 1 || (intNext & 0x0F) > 3) {
        return false;
    }
    const quint64 intWidth = quint64{1} << (intNext & 0x0F);
    count.intHeader = 2 + intWidth;
    return bytes.UInt(intPos + 2, intWidth, count.intCount);
}

// The value that a dictionary stores for a decoded object; nothing for the kinds it leaves out.
std::optional<QVariant> StoredValue(const ClsObjectType& object)
{
    switch (object.intType) {
        case kSimple:
            return QVariant(object.blnData);
        case kInteger:
            return QVariant(object.intData);
        case kReal:
            return QVariant(object.dblData);
        case kData:
            return QVariant(object.intDataData);
        case kAscii:
        case kUtf16:
            return QVariant(object.strData);
        default:
            return std::nullopt;
    }
}

}  // namespace

ClsBinaryPlist::ClsBinaryPlist(const FileItem* fdiFile, const QString& strKey)
{
    if (fdiFile == nullptr) {
        return;
    }
    strName = fdiFile->NativePath();
    const QByteArray bytFile = fdiFile->ReadAll(&objStatus, ReadLimits::kPropertyList);
    if (objStatus.ok()) {
        Parse(bytFile, strKey);
    }
}

ClsBinaryPlist::ClsBinaryPlist(const QByteArray& bytFile, const QString& strKey,
                               const QString& strSource)
    : strName(strSource)
{
    Parse(bytFile, strKey);
}

void ClsBinaryPlist::Damage(const QString& strWhat, quint64 intOffset)
{
    ++intDamages;
    if (!objStatus.ok()) {
        return;
    }
    const QString strFile = strName.isEmpty() ? QStringLiteral("The property list") : strName;
    objStatus = Status::Damaged(
        QStringLiteral("%1 is damaged: %2 (at byte %3)").arg(strFile, strWhat).arg(intOffset));
}

void ClsBinaryPlist::Parse(const QByteArray& bytFile, const QString& strKey)
{
    try {
        ParseBytes(bytFile, strKey);
    } catch (const std::bad_alloc&) {
        // Nothing is kept, so the memory is given back.
        dtnData.Clear();
        objStatus =
            Status::IoError((strName.isEmpty() ? QStringLiteral("The property list") : strName) +
                            QStringLiteral(" holds more than fits in memory"));
    }
}

void ClsBinaryPlist::ParseBytes(const QByteArray& bytFile, const QString& strKey)
{
    if (bytFile.size() < kMagicSize ||
        QString::fromLatin1(bytFile.left(kMagicSize))
                .compare(QLatin1String("bplist0"), Qt::CaseInsensitive) != 0) {
        return;
    }
    const ByteView bytes(bytFile);
    if (bytes.Size() < kMagicSize + 1 + kTrailerSize) {
        Damage(QStringLiteral("the file is too short for its trailer"), 0);
        return;
    }
    const quint64 intTrailer = bytes.Size() - kTrailerSize;
    quint64 intOffsetSize = 0;
    quint64 intRefSize = 0;
    quint64 intObjectCount = 0;
    quint64 intTopObject = 0;
    quint64 intTablePosition = 0;
    bytes.UInt(intTrailer + 6, 1, intOffsetSize);
    bytes.UInt(intTrailer + 7, 1, intRefSize);
    bytes.UInt(intTrailer + 8, 8, intObjectCount);
    bytes.UInt(intTrailer + 16, 8, intTopObject);
    bytes.UInt(intTrailer + 24, 8, intTablePosition);

    // Offsets of any other width are not read: every object would lie at byte 0, the first
    // letter of the magic, which is no dictionary.
    if (intOffsetSize < 1 || intOffsetSize > 4) {
        Damage(QStringLiteral("offset entries of %1 bytes are not read").arg(intOffsetSize),
               intTrailer + 6);
        return;
    }
    // The offset table lies between the objects and the trailer; a count it cannot hold is damage,
    // so no count makes the read allocate or loop beyond the file's size.
    if (intTablePosition > intTrailer ||
        intObjectCount > (intTrailer - intTablePosition) / intOffsetSize) {
        Damage(QStringLiteral("%1 objects do not fit an offset table at byte %2")
                   .arg(intObjectCount)
                   .arg(intTablePosition),
               intTrailer + 8);
        return;
    }
    if (intTopObject >= intObjectCount) {
        Damage(QStringLiteral("the top object %1 is not among the %2 objects")
                   .arg(intTopObject)
                   .arg(intObjectCount),
               intTrailer + 16);
        return;
    }
    QList<quint64> intOffsets;
    intOffsets.reserve(static_cast<qsizetype>(intObjectCount));
    for (quint64 i = 0; i < intObjectCount; ++i) {
        quint64 intOffset = 0;
        bytes.UInt(intTablePosition + i * intOffsetSize, intOffsetSize, intOffset);
        intOffsets.append(intOffset);
    }
    if (intRefSize < 1 || intRefSize > 4) {
        // Read as the format's older readers do (every reference names object 0), but say so.
        Damage(QStringLiteral("object references of %1 bytes are not read").arg(intRefSize),
               intTrailer + 7);
    }
    std::optional<ClsObjectType> objTop =
        fncParseObject(bytFile, intOffsets, intRefSize, intTopObject, true, strKey);
    if (objTop && objTop->intType == kDictionary) {
        dtnData = std::move(objTop->dtnData);
    }
}

std::optional<ClsObjectType> ClsBinaryPlist::fncParseObject(const QByteArray& intBytes,
                                                            const QList<quint64>& intOffsets,
                                                            quint64 intRefSize, quint64 intIndex,
                                                            bool blnTop, const QString& strKey)
{
    const ByteView bytes(intBytes);
    if (intIndex >= static_cast<quint64>(intOffsets.size())) {
        Damage(QStringLiteral("object %1 is not in the offset table").arg(intIndex), 0);
        return std::nullopt;
    }
    const quint64 intPos = intOffsets.at(static_cast<qsizetype>(intIndex));
    quint64 intMarker = 0;
    if (!bytes.UInt(intPos, 1, intMarker)) {
        Damage(QStringLiteral("object %1 lies outside the file").arg(intIndex), intPos);
        return std::nullopt;
    }
    const quint8 intByte = static_cast<quint8>(intMarker);
    const int intKind = intByte >> 4;
    const quint64 intLow = intByte & 0x0F;

    ClsObjectType object;
    switch (intKind) {
        case kSimple:
            object.intType = kSimple;
            object.blnData = intByte == kTrue;
            break;
        case kInteger: {
            object.intType = kInteger;
            if (intLow > 4) {
                Damage(QStringLiteral("an integer of %1 bytes").arg(quint64{1} << intLow), intPos);
                return std::nullopt;
            }
            // Integers of 16 bytes keep their low 8 bytes; 8 bytes are signed, fewer unsigned.
            const quint64 intWidth = quint64{1} << intLow;
            const quint64 intRead = intWidth > 8 ? 8 : intWidth;
            quint64 intValue = 0;
            if (!bytes.UInt(intPos + 1 + intWidth - intRead, intRead, intValue)) {
                Damage(QStringLiteral("an integer runs past the end"), intPos);
                return std::nullopt;
            }
            object.intData = static_cast<qint64>(intValue);
            break;
        }
        case kReal: {
            object.intType = kReal;
            quint64 intValue = 0;
            if ((intLow != 2 && intLow != 3) ||
                !bytes.UInt(intPos + 1, quint64{1} << intLow, intValue)) {
                Damage(QStringLiteral("a real that cannot be read"), intPos);
                return std::nullopt;
            }
            if (intLow == 2) {
                const quint32 intBits = static_cast<quint32>(intValue);
                float fltValue = 0;
                std::memcpy(&fltValue, &intBits, sizeof fltValue);
                object.dblData = static_cast<double>(fltValue);
            } else {
                std::memcpy(&object.dblData, &intValue, sizeof object.dblData);
            }
            break;
        }
        case kData: {
            object.intType = kData;
            Count count;
            if (!FullCount(bytes, intPos, intByte, count) ||
                !bytes.Holds(intPos + count.intHeader, count.intCount)) {
                Damage(QStringLiteral("data that runs past the end"), intPos);
                return std::nullopt;
            }
            object.intDataData = QByteArray(bytes.At(intPos + count.intHeader),
                                            static_cast<qsizetype>(count.intCount));
            break;
        }
        case kAscii: {
            object.intType = kAscii;
            Count count;
            if (!ShortCount(bytes, intPos, intByte, count) ||
                !bytes.Holds(intPos + count.intHeader, count.intCount)) {
                Damage(QStringLiteral("a text that runs past the end"), intPos);
                return std::nullopt;
            }
            object.strData = QString::fromLatin1(bytes.At(intPos + count.intHeader),
                                                 static_cast<qsizetype>(count.intCount));
            break;
        }
        case kUtf16: {
            object.intType = kUtf16;
            Count count;
            if (!FullCount(bytes, intPos, intByte, count) || count.intCount > bytes.Size() / 2 ||
                !bytes.Holds(intPos + count.intHeader, 2 * count.intCount)) {
                Damage(QStringLiteral("a text that runs past the end"), intPos);
                return std::nullopt;
            }
            QStringDecoder decoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
            object.strData = decoder(QByteArrayView(bytes.At(intPos + count.intHeader),
                                                    static_cast<qsizetype>(2 * count.intCount)));
            break;
        }
        case kDate:
        case kUid:
        case kArray:
        case kSet:
            object.intType = intKind;
            break;
        case kDictionary:
            if (!blnTop) {
                return std::nullopt;
            }
            object.intType = kDictionary;
            ParseDictionary(intBytes, intOffsets, intRefSize, intPos, strKey, object);
            break;
        default:
            break;
    }
    return object;
}

void ClsBinaryPlist::ParseDictionary(const QByteArray& intBytes, const QList<quint64>& intOffsets,
                                     quint64 intRefSize, quint64 intPosition, const QString& strKey,
                                     ClsObjectType& objDict)
{
    const ByteView bytes(intBytes);
    Count count;
    if (!ShortCount(bytes, intPosition, static_cast<quint8>(*bytes.At(intPosition)), count)) {
        Damage(QStringLiteral("a dictionary's count runs past the end"), intPosition);
        return;
    }
    const bool blnReadRefs = intRefSize >= 1 && intRefSize <= 4;
    const quint64 intBody = intPosition + count.intHeader;
    // Each object is decoded once, however many entries name it.
    QHash<quint64, std::optional<QString>> clsKeys;
    QHash<quint64, std::optional<QVariant>> clsValues;
    for (quint64 i = 0; i < count.intCount; ++i) {
        quint64 intKeyRef = 0;
        quint64 intValueRef = 0;
        if (blnReadRefs) {
            const quint64 intKeyAt = intBody + i * intRefSize;
            const quint64 intValueAt = intBody + (count.intCount + i) * intRefSize;
            if (!bytes.UInt(intKeyAt, intRefSize, intKeyRef) ||
                !bytes.UInt(intValueAt, intRefSize, intValueRef)) {
                Damage(QStringLiteral("entry %1 of the dictionary runs past the end").arg(i),
                       intPosition);
                return;
            }
        }

        auto itKey = clsKeys.constFind(intKeyRef);
        if (itKey == clsKeys.constEnd()) {
            const int intBefore = intDamages;
            const std::optional<ClsObjectType> objKey =
                fncParseObject(intBytes, intOffsets, intRefSize, intKeyRef, false, QString());
            if (intDamages != intBefore) {
                return;
            }
            std::optional<QString> strText;
            if (objKey && objKey->intType == kAscii) {
                strText = objKey->strData;
            }
            itKey = clsKeys.insert(intKeyRef, strText);
        }
        if (!itKey.value()) {
            continue;
        }
        const QString& strText = *itKey.value();
        if (!strKey.isEmpty() && strText.compare(strKey, Qt::CaseInsensitive) != 0) {
            continue;
        }

        auto itValue = clsValues.constFind(intValueRef);
        if (itValue == clsValues.constEnd()) {
            const int intBefore = intDamages;
            const std::optional<ClsObjectType> objValue =
                fncParseObject(intBytes, intOffsets, intRefSize, intValueRef, false, QString());
            if (intDamages != intBefore) {
                return;
            }
            itValue = clsValues.insert(
                intValueRef, objValue ? StoredValue(*objValue) : std::optional<QVariant>());
        }
        if (itValue.value()) {
            objDict.dtnData.SetValue(strText, *itValue.value());
        }
    }
}
