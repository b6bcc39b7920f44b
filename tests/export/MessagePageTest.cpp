// The pieces of the message pages as the MMS and iMessage exports use them; the SMS page and CSV
// file are checked whole by SmsExportTest.
#include <gtest/gtest.h>

#include "export/MessagePage.h"

namespace {

using Export::MessageDirection;

// The attributes land in the table tag exactly as passed, without quoting or escaping. The header
// carries no byte-order mark, although a page written by the whole export begins with one.
TEST(MessagePage, HeaderTakesTitleAndTableAttributes)
{
    EXPECT_EQ(Export::fncMessagePageHeader(
                  QStringLiteral("iMessage Sent"),
                  QStringLiteral("border=1 cellpadding=3 cellspacing=1 rules=ROWS frame=BOX")),
              QByteArrayLiteral(
                  "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src "
                  "'none'; object-src 'none'\"><title>iMessage Sent</title></head><body><table "
                  "border=1 cellpadding=3 cellspacing=1 rules=ROWS frame=BOX><tr><th "
                  "align=left>Date Time</th><th align=left>From</th><th "
                  "align=left>To</th><th align=left>Message</th></tr>\r\n"));
}

// The open cell lets a row writer append the message's pieces after the text; fncMessageRowEnd
// then closes both cell and row.
TEST(MessagePage, RowStartLeavesTheMessageCellOpen)
{
    // Received puts the party under From and "Me" under To.
    EXPECT_EQ(
        Export::fncMessageRowStart(MessageDirection::Received,
                                   QStringLiteral("2012-11-03 09:05:07"), QStringLiteral("a@b.c"),
                                   QStringLiteral("x > y")),
        QByteArrayLiteral("<tr><td align=left valign=top>2012-11-03 09:05:07</td><td "
                          "align=left valign=top>a@b.c&nbsp;&nbsp;</td><td align=left "
                          "valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>x &gt; y"));
    // Sent swaps the two, and a null party still fills its cell with the two blanks, so the row
    // keeps four columns. The text is taken as plain characters: a stored "&amp;" has its "&"
    // escaped again, so a browser shows it as stored.
    EXPECT_EQ(
        Export::fncMessageRowStart(MessageDirection::Sent, QStringLiteral("2012-11-03 09:05:07"),
                                   QString(), QStringLiteral("&amp;")),
        QByteArrayLiteral("<tr><td align=left valign=top>2012-11-03 09:05:07</td><td "
                          "align=left valign=top>Me&nbsp;&nbsp;</td><td align=left "
                          "valign=top>&nbsp;&nbsp;</td><td align=left valign=top>&amp;amp;"));
    EXPECT_EQ(Export::fncMessageRowEnd(), QByteArrayLiteral("</td></tr>\r\n"));
    // Closes the table, body and html elements that the header opened.
    EXPECT_EQ(Export::fncMessagePageEnd(), QByteArrayLiteral("</table></body></html>\r\n"));
}

// A quote alone, quotes at the edges and a field made only of quotes stay one field each.
TEST(MessagePage, CsvFieldsDoubleTheirQuotes)
{
    // Each inner quote is doubled before the field is wrapped in quotes: a text of two quotes
    // becomes four, then six with the wrapping pair.
    EXPECT_EQ(Export::fncSmsCsvRow(MessageDirection::Sent, QStringLiteral("d"),
                                   QStringLiteral("\"x\""), QStringLiteral("\"\"")),
              QByteArrayLiteral("\"d\",\"Me\",\"\"\"x\"\"\",\"\"\"\"\"\"\r\n"));
}

}  // namespace
