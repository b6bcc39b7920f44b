#include "backup/TextEscaping.h"

#include <algorithm>

namespace {

// Backslash, comma and semicolon escaped with a backslash, line breaks as "\n": the TEXT rules
// that vCard and iCalendar share.
QString EscapeDirectoryText(const QString& strText)
{
    // Most values need nothing: they come back as they are, without a copy.
    const bool blnPlain = std::none_of(strText.cbegin(), strText.cend(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return c == u'\\' || c == u',' || c == u';' || c == u'\r' || c == u'\n';
    });
    if (blnPlain) {
        return strText;
    }
    QString strOut;
    strOut.reserve(strText.size() + strText.size() / 8);
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText.at(i);
        switch (ch.unicode()) {
            case u'\\':
                strOut += QStringLiteral("\\\\");
                break;
            case u',':
                strOut += QStringLiteral("\\,");
                break;
            case u';':
                strOut += QStringLiteral("\\;");
                break;
            case u'\r':
                if (i + 1 < strText.size() && strText.at(i + 1) == u'\n') {
                    ++i;
                }
                strOut += QStringLiteral("\\n");
                break;
            case u'\n':
                strOut += QStringLiteral("\\n");
                break;
            default:
                strOut += ch;
        }
    }
    return strOut;
}

}  // namespace

QString fncSafeFileName(const QString& strName)
{
    QString strSafe = strName;
    strSafe.replace(u'/', u'_').replace(QChar(u'\0'), u'_');
    if (strSafe.isEmpty()) {
        return QStringLiteral("_");
    }
    if (strSafe == QStringLiteral(".") || strSafe == QStringLiteral("..")) {
        return QString(strSafe.size(), u'_');
    }
    return strSafe;
}

QString fncHtmlEscape(const QString& strText)
{
    QString strOut;
    strOut.reserve(strText.size());
    for (const QChar ch : strText) {
        switch (ch.unicode()) {
            case u'&':
                strOut += QStringLiteral("&amp;");
                break;
            case u'<':
                strOut += QStringLiteral("&lt;");
                break;
            case u'>':
                strOut += QStringLiteral("&gt;");
                break;
            default:
                strOut += ch;
        }
    }
    return strOut;
}

QString fncHtmlAttributeEscape(const QString& strText)
{
    QString strOut = fncHtmlEscape(strText);
    strOut.replace(u'"', QStringLiteral("&quot;")).replace(u'\'', QStringLiteral("&#39;"));
    return strOut;
}

QString fncCsvEscape(const QString& strText)
{
    QString strOut = strText;
    strOut.replace(u'"', QStringLiteral("\"\""));
    return strOut;
}

QString fncVCardEscape(const QString& strText)
{
    return EscapeDirectoryText(strText);
}

QString fncICalendarEscape(const QString& strText)
{
    return EscapeDirectoryText(strText);
}
