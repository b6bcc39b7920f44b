#include "backup/TextEscaping.h"

#include <algorithm>
#include <array>

namespace {

// A control character that neither vCard nor iCalendar can carry in a value: U+0000 to U+001F
// but tab, and U+007F. Line breaks are among them; the escaping turns those into "\n" instead.
constexpr bool IsControl(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x7F;
}

// Backslash, comma and semicolon escaped with a backslash, line breaks as "\n", other control
// characters dropped: the TEXT rules that vCard and iCalendar share.
QString EscapeDirectoryText(const QString& strText)
{
    // Most values need nothing: they come back as they are, without a copy. The characters that
    // need something are all ASCII.
    static constexpr auto kSpecial = [] {
        std::array<bool, 128> blnSpecial{};
        for (char16_t c = 0; c < 128; ++c) {
            blnSpecial[c] = c == u'\\' || c == u',' || c == u';' || IsControl(c);
        }
        return blnSpecial;
    }();
    const bool blnPlain = std::none_of(strText.cbegin(), strText.cend(), [](QChar ch) {
        const char16_t c = ch.unicode();
        return c < 128 && kSpecial[c];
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
                if (!IsControl(ch.unicode())) {
                    strOut += ch;
                }
        }
    }
    return strOut;
}

// The longest physical line of a vCard or iCalendar file, in octets, its CR LF not counted.
constexpr qsizetype kMaxLineOctets = 75;

// The octets of the UTF-8 form of the character that starts at strText[i], and its UTF-16 code
// units (*pUnits).
qsizetype CharOctets(QStringView strText, qsizetype i, qsizetype* pUnits)
{
    const char16_t c = strText.at(i).unicode();
    *pUnits = 1;
    if (c < 0x80) {
        return 1;
    }
    if (c < 0x800) {
        return 2;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < strText.size() && strText.at(i + 1).isLowSurrogate()) {
        *pUnits = 2;
        return 4;
    }
    return 3;
}

qsizetype Utf8Octets(QStringView strText)
{
    qsizetype intOctets = 0;
    for (qsizetype i = 0, intUnits = 0; i < strText.size(); i += intUnits) {
        intOctets += CharOctets(strText, i, &intUnits);
    }
    return intOctets;
}

// Appends strLine with CR LF and a blank before each character that would pass kMaxLineOctets.
void AppendFolded(QString& strOut, QStringView strLine)
{
    qsizetype intOctets = 0;  // on the physical line being filled
    qsizetype intPieceStart = 0;
    for (qsizetype i = 0, intUnits = 0; i < strLine.size(); i += intUnits) {
        const qsizetype intCharOctets = CharOctets(strLine, i, &intUnits);
        if (intOctets + intCharOctets > kMaxLineOctets) {
            strOut += strLine.mid(intPieceStart, i - intPieceStart);
            strOut += QLatin1String("\r\n ");
            intPieceStart = i;
            intOctets = 1;
        }
        intOctets += intCharOctets;
    }
    strOut += strLine.mid(intPieceStart);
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

void fncAppendFoldedLine(QString& strOut, QStringView strName, QStringView strValue)
{
    const qsizetype intStart = strOut.size();
    strOut += strName;
    strOut += strValue;
    // A UTF-16 code unit is at most three octets of UTF-8 (a pair of them is four): a line of up
    // to 25 units fits as it is, and so does one of up to 75 ASCII characters.
    const QStringView strLine = QStringView(strOut).mid(intStart);
    const bool blnFits = strLine.size() <= kMaxLineOctets / 3 ||
                         (strLine.size() <= kMaxLineOctets &&
                          std::all_of(strLine.cbegin(), strLine.cend(),
                                      [](QChar ch) { return ch.unicode() < 0x80; }));
    if (!blnFits && Utf8Octets(strLine) > kMaxLineOctets) {
        const QString strWhole = strLine.toString();
        strOut.truncate(intStart);
        AppendFolded(strOut, strWhole);
    }
    strOut += QLatin1String("\r\n");
}
