/*
 * Overloads PrintTo in the global namespace, where the Qt types live, so that GoogleTest finds
 * them by argument-dependent lookup.
 */
#pragma once

// Lets GoogleTest print the window's geometry and colours readably in failure messages.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

inline void PrintTo(const QRect& objValue, std::ostream* os)
{
    *os << "QRect(" << objValue.x() << ", " << objValue.y() << ", " << objValue.width() << " x "
        << objValue.height() << ')';
}

inline void PrintTo(const QSize& objValue, std::ostream* os)
{
    *os << "QSize(" << objValue.width() << " x " << objValue.height() << ')';
}

inline void PrintTo(const QPoint& objValue, std::ostream* os)
{
    *os << "QPoint(" << objValue.x() << ", " << objValue.y() << ')';
}

// The alpha is printed too: opaque black gives QColor(#ff000000), so colours differing only in
// opacity can be told apart.
inline void PrintTo(const QColor& objValue, std::ostream* os)
{
    *os << "QColor(" << objValue.name(QColor::HexArgb).toStdString() << ')';
}
