#include "backup/SharedHelpers.h"

#include <ctime>

namespace {

// The text after the last cSeparator, or empty text when there is none or it is the last
// character.
QString TailAfterLast(const QString& strText, QChar cSeparator)
{
    const qsizetype intLast = strText.lastIndexOf(cSeparator);
    if (intLast < 0 || intLast >= strText.size() - 1) {
        return {};
    }
    return strText.mid(intLast + 1);
}

}  // namespace

QString fncFilenameFromPath(const QString& strPath)
{
    return TailAfterLast(strPath, u'/');
}

QString fncExtensionFromFilename(const QString& strFilename)
{
    return TailAfterLast(strFilename, u'.');
}

QString fncPathSlash()
{
    return QStringLiteral("/");
}

QString fncStringFromInteger(qint64 intValue, quint16 intWidth)
{
    QString strDigits = QString::number(intValue);
    if (strDigits.size() >= intWidth) {
        return strDigits;
    }
    return QString(intWidth - strDigits.size(), u'0') + strDigits;
}

qint32 fncGMTOffsetMinutes()
{
    // localtime_r need not look at TZ again by itself.
    tzset();
    const std::time_t intNow = std::time(nullptr);
    std::tm objLocal = {};
    localtime_r(&intNow, &objLocal);
    // Integer division truncates toward zero.
    return static_cast<qint32>(objLocal.tm_gmtoff / 60);
}
