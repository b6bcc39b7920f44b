#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

#include "platform/VariantMap.h"

// Bytes as lowercase hexadecimal text, two digits per byte in order. With blnBlanks, one blank
// stands between the pairs of neighbouring bytes ("00 0a ff"); without, none ("000aff"). An empty
// input gives empty text.
QString fncHexEncode(QByteArrayView bytData, bool blnBlanks);

// The bytes that a hexadecimal text spells, one byte per pair of digits (either letter case).
// Nothing when the text holds a character that is no hexadecimal digit or an odd number of them.
std::optional<QByteArray> fncHexDecode(QStringView strHex);

// A new map of the 256 upper-case digit pairs "00" to "FF", each to its one-byte QByteArray. Its
// keys compare without regard to letter case, so "0b" finds the entry "0B".
VariantMap fncHexDecodeTable();
