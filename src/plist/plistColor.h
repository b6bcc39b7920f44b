#pragma once

#include <QtGlobal>

// A colour as a property-list node stores it: red, green and blue, 0 to 255 each, and an opacity,
// 0 (transparent) to 255 (opaque), as Qt counts it. Value() packs it into one 32-bit number,
// alpha in bits 24 to 31, red in 16 to 23, green in 8 to 15 and blue in 0 to 7: the layout of
// Qt's QRgb, so QColor::fromRgba(colour.Value()) gives the same colour on the widget side.
struct plistColor
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 255;

    constexpr quint32 Value() const
    {
        return (quint32{alpha} << 24) | (quint32{red} << 16) | (quint32{green} << 8) |
               quint32{blue};
    }

    static constexpr plistColor FromValue(quint32 intValue)
    {
        return {static_cast<quint8>((intValue >> 16) & 0xFF),
                static_cast<quint8>((intValue >> 8) & 0xFF), static_cast<quint8>(intValue & 0xFF),
                static_cast<quint8>((intValue >> 24) & 0xFF)};
    }

    friend constexpr bool operator==(const plistColor&, const plistColor&) = default;
};

// A colour from its red, green, blue and alpha (opacity), each 0 to 255.
constexpr plistColor ColorFromRGBA(quint8 intRed, quint8 intGreen, quint8 intBlue, quint8 intAlpha)
{
    return {intRed, intGreen, intBlue, intAlpha};
}
