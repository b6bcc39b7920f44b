#include "plist/BinaryPlistLimits.h"

#include <QList>
#include <QtGlobal>
#include <utility>

#include "platform/ByteView.h"

namespace {

constexpr quint64 kHeaderSize = 8;
constexpr quint64 kTrailerSize = 32;

}  // namespace

bool fncBinaryPlistWithinLimits(const QByteArray& bytFile, int intMaxDepth)
{
    const ByteView bytes(bytFile);
    if (bytes.Size() < kHeaderSize + kTrailerSize) {
        return false;
    }
    const quint64 intTrailer = bytes.Size() - kTrailerSize;
    quint64 intOffsetSize = 0;
    quint64 intRefSize = 0;
    quint64 intObjectCount = 0;
    quint64 intTop = 0;
    quint64 intTable = 0;
    bytes.UInt(intTrailer + 6, 1, intOffsetSize);
    bytes.UInt(intTrailer + 7, 1, intRefSize);
    bytes.UInt(intTrailer + 8, 8, intObjectCount);
    bytes.UInt(intTrailer + 16, 8, intTop);
    bytes.UInt(intTrailer + 24, 8, intTable);
    if (intOffsetSize < 1 || intOffsetSize > 8 || intRefSize < 1 || intRefSize > 8 ||
        intTable > intTrailer || intObjectCount > (intTrailer - intTable) / intOffsetSize ||
        intTop >= intObjectCount) {
        return false;
    }

    // Every node of the expanded tree but the top fills one reference of the file, so a tree of
    // many more nodes than bytes comes from shared containers named again and again.
    const quint64 intMaxNodes = 4 * bytes.Size() + 1024;
    // The XML text indents each node by its depth; keep that text in proportion to the file.
    const quint64 intMaxIndent = 64 * bytes.Size() + 65536;
    quint64 intNodes = 1;
    quint64 intIndent = 0;
    QList<std::pair<quint64, int>> clsPending = {{intTop, 1}};
    while (!clsPending.isEmpty()) {
        const auto [intIndex, intDepth] = clsPending.takeLast();
        intIndent += static_cast<quint64>(intDepth);
        if (intDepth > intMaxDepth || intIndent > intMaxIndent) {
            return false;
        }
        quint64 intPos = 0;
        quint64 intMarker = 0;
        if (!bytes.UInt(intTable + intIndex * intOffsetSize, intOffsetSize, intPos) ||
            !bytes.UInt(intPos, 1, intMarker)) {
            return false;
        }
        const quint64 intKind = intMarker >> 4;
        if (intKind != 0xA && intKind != 0xC && intKind != 0xD) {
            continue;
        }
        // The count: the low four bits, or after 0xF an integer of 1, 2, 4 or 8 bytes.
        quint64 intCount = intMarker & 0x0F;
        quint64 intBody = intPos + 1;
        if (intCount == 0x0F) {
            quint64 intIntMarker = 0;
            if (!bytes.UInt(intPos + 1, 1, intIntMarker) || (intIntMarker >> 4) != 1 ||
                (intIntMarker & 0x0F) > 3) {
                return false;
            }
            const quint64 intWidth = quint64{1} << (intIntMarker & 0x0F);
            if (!bytes.UInt(intPos + 2, intWidth, intCount)) {
                return false;
            }
            intBody = intPos + 2 + intWidth;
        }
        const quint64 intRefs = intKind == 0xD ? 2 : 1;
        if (intCount > bytes.Size() / intRefs / intRefSize ||
            intBody + intCount * intRefs * intRefSize > bytes.Size()) {
            return false;
        }
        intNodes += intCount * intRefs;
        if (intNodes > intMaxNodes) {
            return false;
        }
        for (quint64 i = 0; i < intCount * intRefs; ++i) {
            quint64 intRef = 0;
            bytes.UInt(intBody + i * intRefSize, intRefSize, intRef);
            if (intRef >= intObjectCount) {
                return false;
            }
            clsPending.append({intRef, intDepth + 1});
        }
    }
    return true;
}
