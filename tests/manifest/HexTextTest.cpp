/*
 * Checks the conversion between bytes and hex text in both directions, and the table behind
 * decoding by pairs. Encoding gives lower-case digits, with a blank between bytes on request,
 * while decoding accepts either case and returns no value for text that isn't pure hex.
 */
#include <gtest/gtest.h>

#include "manifest/HexText.h"

namespace {

TEST(HexText, EncodeWithAndWithoutBlanks)
{
    struct Case
    {
        QByteArray input;
        const char* plain;
        const char* blanks;
    };

    const Case cases[] = {
        {QByteArray("\x00\x0A\xFF", 3), "000aff", "00 0a ff"},
        {QByteArray("\x7F", 1), "7f", "7f"},
        {QByteArray(), "", ""},
        {QByteArray("\x10\x01", 2), "1001", "10 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(fncHexEncode(c.input, false), QLatin1String(c.plain));
        EXPECT_EQ(fncHexEncode(c.input, true), QLatin1String(c.blanks));
    }
}

TEST(HexText, EveryByteRoundTrips)
{
    QByteArray all;
    for (int v = 0; v < 256; ++v) {
        all.append(static_cast<char>(v));
    }
    const QString hex = fncHexEncode(all, false);
    EXPECT_EQ(hex, QString::fromLatin1(all.toHex()));
    EXPECT_EQ(fncHexDecode(hex), all);
    // Upper case is tried for all 256 bytes, since the encoder itself never produces it.
    EXPECT_EQ(fncHexDecode(hex.toUpper()), all);
}

TEST(HexText, DecodeIgnoresCaseAndRejectsWhatIsNoHex)
{
    EXPECT_EQ(fncHexDecode(u"0b"), QByteArray(1, '\x0B'));
    EXPECT_EQ(fncHexDecode(u"0B"), QByteArray(1, '\x0B'));
    // Empty text is valid and gives empty bytes, unlike the odd digit count below, which gives no
    // value.
    EXPECT_EQ(fncHexDecode(u""), QByteArray());
    EXPECT_EQ(fncHexDecode(u"abc"), std::nullopt);
    EXPECT_EQ(fncHexDecode(u"zz"), std::nullopt);
    EXPECT_EQ(fncHexDecode(u"0 "), std::nullopt);
}

TEST(HexText, DecodeTableHoldsTheUpperCasePairs)
{
    const VariantMap table = fncHexDecodeTable();
    ASSERT_EQ(table.Count(), 256);
    EXPECT_EQ(table.Key(0), QStringLiteral("00"));
    EXPECT_EQ(table.Key(0xAB), QStringLiteral("AB"));
    EXPECT_EQ(table.Key(255), QStringLiteral("FF"));
    // The keys are stored in upper case, yet a lower-case key must find its entry.
    EXPECT_EQ(table.Value(QStringLiteral("ab")).toByteArray(), QByteArray(1, '\xAB'));
}

}  // namespace
