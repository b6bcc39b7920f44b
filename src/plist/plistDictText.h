#pragma once

#include <QLocale>
#include <QString>

// Small text rules shared by the node's source files.
namespace plistText {

// Texts equal, letter case ignored (every comparison of keys and type names).
inline bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline bool Same(const QString& a, QLatin1String b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A dictionary or array type name.
inline bool IsContainer(const QString& strType)
{
    return Same(strType, QLatin1String("dict")) || Same(strType, QLatin1String("array"));
}

// The shortest decimal text that reads back as the same double.
inline QString RealText(double dblValue)
{
    return QString::number(dblValue, 'g', QLocale::FloatingPointShortest);
}

// True for the key of an array position: decimal digits without a leading zero ("0" itself
// included).
inline bool IsPosition(const QString& strKey)
{
    if (strKey.isEmpty() || (strKey.size() > 1 && strKey.front() == u'0')) {
        return false;
    }
    for (const QChar c : strKey) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

}  // namespace plistText
