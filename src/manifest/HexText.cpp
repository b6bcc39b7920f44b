/*
 * Converts bytes to lowercase hexadecimal text and hexadecimal text to bytes, each through a
 * table. Encoding takes two digits per byte from an array built at compile time; decoding looks up
 * each pair of characters in a map that is filled on the first call and then kept.
 */
#include "manifest/HexText.h"

#include <array>

namespace {

// For every byte value v, its two lowercase digits at 2v and 2v + 1.
constexpr std::array<char, 512> MakeEncodeTable()
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 512> table{};
    for (size_t v = 0; v < 256; ++v) {
        // For v = 0xA7, 'a' goes to index 334 and '7' to 335.
        table[2 * v] = kDigits[v >> 4];
        table[2 * v + 1] = kDigits[v & 15];
    }
    return table;
}

constexpr std::array<char, 512> kEncodeTable = MakeEncodeTable();

}  // namespace

QString fncHexEncode(QByteArrayView bytData, bool blnBlanks)
{
    const qsizetype intCount = bytData.size();
    // Without this return, the length below would be -1 when blanks are asked for.
    if (intCount == 0) {
        return {};
    }
    const qsizetype intStride = blnBlanks ? 3 : 2;
    // Three bytes need 8 characters with blanks and 6 without. The string starts uninitialized, so
    // the loop has to write every position.
    QString strHex(intStride * intCount - (blnBlanks ? 1 : 0), Qt::Uninitialized);
    char16_t* pOut = reinterpret_cast<char16_t*>(strHex.data());
    for (qsizetype i = 0; i < intCount; ++i) {
        const auto intByte = static_cast<unsigned char>(bytData[i]);
        char16_t* pPair = pOut + i * intStride;
        if (blnBlanks && i > 0) {
            pPair[-1] = u' ';
        }
        pPair[0] = static_cast<char16_t>(kEncodeTable[2 * size_t{intByte}]);
        pPair[1] = static_cast<char16_t>(kEncodeTable[2 * size_t{intByte} + 1]);
    }
    return strHex;
}

VariantMap fncHexDecodeTable()
{
    VariantMap dtnTable;
    for (int v = 0; v < 256; ++v) {
        dtnTable.SetValue(QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(),
                          QByteArray(1, static_cast<char>(v)));
    }
    return dtnTable;
}

std::optional<QByteArray> fncHexDecode(QStringView strHex)
{
    static const VariantMap dtnTable = fncHexDecodeTable();
    if (strHex.size() % 2 != 0) {
        return std::nullopt;
    }
    QByteArray bytData;
    bytData.reserve(strHex.size() / 2);
    for (qsizetype i = 0; i < strHex.size(); i += 2) {
        const QVariant varByte = dtnTable.Value(strHex.mid(i, 2).toString());
        // One unknown pair rejects the whole text, whereas an empty text gives an empty array.
        if (!varByte.isValid()) {
            return std::nullopt;
        }
        bytData.append(varByte.toByteArray());
    }
    return bytData;
}
