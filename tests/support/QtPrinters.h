#pragma once

// Lets GoogleTest print Qt texts and bytes readably in failure messages. Included in every test.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& strValue, std::ostream* os)
{
    *os << '"' << strValue.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytValue, std::ostream* os)
{
    *os << "bytes[" << bytValue.size() << "] \""
        << bytValue.toPercentEncoding(" /:.-_,;!?()<>=&#'\"").toStdString() << '"';
}

inline void PrintTo(const QStringList& clsValue, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < clsValue.size(); ++i) {
        *os << (i > 0 ? ", \"" : "\"") << clsValue[i].toStdString() << '"';
    }
    *os << '}';
}
