#include <gtest/gtest.h>

#include "backup/TextEscaping.h"

namespace {

struct Case
{
    QString strInput;
    QString strExpected;
};

void Check(QString (*fncEscape)(const QString&), const std::vector<Case>& cases)
{
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.strInput.toStdString());
        EXPECT_EQ(fncEscape(entry.strInput), entry.strExpected);
    }
}

TEST(TextEscaping, SafeFileNameIsOnePathComponent)
{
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
    Check(fncCsvEscape, {
                            {QStringLiteral("say \"hi\""), QStringLiteral("say \"\"hi\"\"")},
                            {QStringLiteral("\""), QStringLiteral("\"\"")},
                            {QStringLiteral("a,b\r\nc"), QStringLiteral("a,b\r\nc")},
                            {QString(), QString()},
                        });
}

TEST(TextEscaping, VCardAndICalendarText)
{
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
    };
    Check(fncVCardEscape, cases);
    Check(fncICalendarEscape, cases);
}

}  // namespace
