/*
 * Holds tables of input and expected text against the functions that make a string fit for a file
 * name, HTML, CSV, vCard and iCalendar, and against the one that folds long content lines. The
 * escaping tests pass their table and a function pointer to one shared loop that compares exact
 * results. The folding test runs its own loop, because its function appends to a string it is
 * given, and it also measures the output in octets.
 */
#include <gtest/gtest.h>

#include "backup/TextEscaping.h"

namespace {

// The tables fill this by position, so the input must stay first and the expected text second.
struct Case
{
    QString strInput;
    QString strExpected;
};

// A UTF-16 literal whole, NUL characters included.
template <qsizetype N>
QString Utf16(const char16_t (&chrText)[N])
{
    // N counts the literal's closing NUL, so N - 1 units are text. Without a length, fromUtf16
    // would stop at the first NUL.
    return QString::fromUtf16(chrText, N - 1);
}

void Check(QString (*fncEscape)(const QString&), const std::vector<Case>& cases)
{
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.strInput.toStdString());
        // A mismatch does not end the loop, so one run reports each wrong row. QString's == takes
        // null and empty as equal, so the QString() rows accept either.
        EXPECT_EQ(fncEscape(entry.strInput), entry.strExpected);
    }
}

TEST(TextEscaping, SafeFileNameIsOnePathComponent)
{
    // A slash or NUL becomes "_", while dots change only when the whole name is "." or "..".
    // "../../etc" keeps its dots, since without slashes it is one ordinary name.
    Check(fncSafeFileName, {
                               {QStringLiteral("Ana’s iPhone"), QStringLiteral("Ana’s iPhone")},
                               {QStringLiteral("../../etc"), QStringLiteral(".._.._etc")},
                               {QStringLiteral("a/b"), QStringLiteral("a_b")},
                               {QStringLiteral("/"), QStringLiteral("_")},
                               {QString(QChar(u'\0')) + QStringLiteral("x"), QStringLiteral("_x")},
                               {QString(), QStringLiteral("_")},
                               {QStringLiteral("."), QStringLiteral("_")},
                               {QStringLiteral(".."), QStringLiteral("__")},
                               {QStringLiteral("..."), QStringLiteral("...")},
                               {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
                               {QStringLiteral(" "), QStringLiteral(" ")},
                               {QStringLiteral("a\\b:c"), QStringLiteral("a\\b:c")},
                           });
}

TEST(TextEscaping, HtmlText)
{
    // The ampersand of an existing entity is escaped again, so text must pass through once only.
    Check(fncHtmlEscape,
          {
              {QStringLiteral("<script>alert(1)</script>"),
               QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")},
              {QStringLiteral("Tom & Jerry"), QStringLiteral("Tom &amp; Jerry")},
              {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
              {QStringLiteral("say \"hi\" it's\r\nok"), QStringLiteral("say \"hi\" it's\r\nok")},
              {QString(), QString()},
          });
}

TEST(TextEscaping, HtmlAttributeValue)
{
    // Both kinds of quote are replaced, so the value cannot end its attribute whichever kind
    // encloses it.
    Check(fncHtmlAttributeEscape,
          {
              {QStringLiteral("a' onerror='x"), QStringLiteral("a&#39; onerror=&#39;x")},
              {QStringLiteral("\"><b>"), QStringLiteral("&quot;&gt;&lt;b&gt;")},
              {QStringLiteral("MMS_Sent_Data/12-3.JPG"), QStringLiteral("MMS_Sent_Data/12-3.JPG")},
              {QStringLiteral("x&y"), QStringLiteral("x&amp;y")},
          });
}

TEST(TextEscaping, CsvFieldDoublesQuotes)
{
    // The enclosing quotes are not added: a comma or line break comes back unchanged and relies on
    // the caller's quotes.
    Check(fncCsvEscape, {
                            {QStringLiteral("say \"hi\""), QStringLiteral("say \"\"hi\"\"")},
                            {QStringLiteral("\""), QStringLiteral("\"\"")},
                            {QStringLiteral("a,b\r\nc"), QStringLiteral("a,b\r\nc")},
                            {QString(), QString()},
                        });
}

TEST(TextEscaping, VCardAndICalendarText)
{
    // CR LF counts as one break only when adjacent in the input. In the row with U+000E between CR
    // and LF, dropping that character does not join them, so two "\\n" result.
    const std::vector<Case> cases = {
        {QStringLiteral("Main St. 1; Apt 2, left"), QStringLiteral("Main St. 1\\; Apt 2\\, left")},
        {QStringLiteral("C:\\dir"), QStringLiteral("C:\\\\dir")},
        {QStringLiteral("line1\r\nEND:VCARD\r\nBEGIN:VCARD"),
         QStringLiteral("line1\\nEND:VCARD\\nBEGIN:VCARD")},
        {QStringLiteral("a\nb\rc\r\n\r\nd"), QStringLiteral("a\\nb\\nc\\n\\nd")},
        {QStringLiteral("\\n"), QStringLiteral("\\\\n")},
        {QStringLiteral("time: 10:00"), QStringLiteral("time: 10:00")},
        {QStringLiteral("trailing\r"), QStringLiteral("trailing\\n")},
        {QString(), QString()},
        // Control characters but tab and line breaks are dropped: neither format can hold them.
        {Utf16(u"a\u0000b\u0001c\td\u007Fe\u001F\u000B\u000C"), QStringLiteral("abc\tde")},
        {Utf16(u"\u0008\r\u000E\n\u001B,"), QStringLiteral("\\n\\n\\,")},
        {Utf16(u"\u0080\u009F\u00A0"), Utf16(u"\u0080\u009F\u00A0")},
    };
    Check(fncVCardEscape, cases);
    Check(fncICalendarEscape, cases);
}

// Content lines longer than 75 octets of UTF-8 are folded before the character that would pass
// them (a continuation's blank counts), never inside a character: "é" is 2 octets, "€" 3, an
// emoji (a surrogate pair) 4, a lone surrogate the 3 of U+FFFD.
TEST(TextEscaping, ContentLinesFoldAt75Octets)
{
    const QString a72 = QString(72, u'a');
    const QString strEuro = QString::fromUtf16(u"\u20AC");
    const QString strEmoji = QString::fromUtf16(u"\U0001F600");
    const QString strLone = QString(QChar(0xD800));
    const QString strCrLfBlank = QStringLiteral("\r\n ");

    // Forty emoji show the count: 18 take 72 octets and a 19th would make 76. A continuation holds
    // its blank and 18 more, 73 octets, which leaves 4.
    const struct
    {
        QString strLine;
        QString strFolded;  // without the final CR LF
    } kCases[] = {
        {QString(), QString()},
        {QString(75, u'a'), QString(75, u'a')},
        {QString(76, u'a'), QString(75, u'a') + strCrLfBlank + u'a'},
        {QString(150, u'b'),
         QString(75, u'b') + strCrLfBlank + QString(74, u'b') + strCrLfBlank + u'b'},
        {QString(73, u'a') + u'\u00E9', QString(73, u'a') + u'\u00E9'},
        {QString(74, u'a') + u'\u00E9', QString(74, u'a') + strCrLfBlank + u'\u00E9'},
        {a72 + strEuro, a72 + strEuro},
        {a72 + u'a' + strEuro, a72 + u'a' + strCrLfBlank + strEuro},
        {QString(71, u'a') + strEmoji, QString(71, u'a') + strEmoji},
        {a72 + strEmoji + u'z', a72 + strCrLfBlank + strEmoji + u'z'},
        {a72 + strLone, a72 + strLone},
        {a72 + u'a' + strLone, a72 + u'a' + strCrLfBlank + strLone},
        {strEuro.repeated(25), strEuro.repeated(25)},
        {strEuro.repeated(26), strEuro.repeated(25) + strCrLfBlank + strEuro},
        {strEmoji.repeated(40), strEmoji.repeated(18) + strCrLfBlank + strEmoji.repeated(18) +
                                    strCrLfBlank + strEmoji.repeated(4)},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.strLine.toStdString());
        // Earlier text must survive and not count towards the new line's 75 octets.
        QString strOut = QStringLiteral("before\r\n");
        fncAppendFoldedLine(strOut, test.strLine);
        EXPECT_EQ(strOut, QStringLiteral("before\r\n") + test.strFolded + QStringLiteral("\r\n"));
        for (const QString& strPhysical : strOut.split(QStringLiteral("\r\n"))) {
            // Octets, not UTF-16 units, are measured: 25 "€" are 25 units but 75 octets.
            EXPECT_LE(strPhysical.toUtf8().size(), 75) << strPhysical.toStdString();
        }
    }
}

}  // namespace
