/*
 * Checks the helpers that turn texts of a backup into a model name, a comparison result or a
 * number. Each test walks its own table of inputs and expected results and shares no state with
 * the others. The tables mix normal texts with empty, short and out-of-range ones, so they also
 * fix the result given for input that cannot be read.
 */
#include <gtest/gtest.h>

#include "backup/DeviceModels.h"

namespace {

TEST(DeviceModels, ModelNameIsTheFirstKeyFoundInTheProductType)
{
    // Upper and lower case are equal, and a type without a match comes back unchanged, as
    // "iPod5,1" does. What follows the matched part is not looked at: "iPod10,1" gives the same
    // name as "iPod1,1", and "iPad13,1" the same as "iPad1,1".
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone1,1", "iPhone"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,2", "iPhone 5"},
        {"IPHONE5,2", "iPhone 5"},
        {"iPad1,1", "iPad"},
        {"iPad2,5", "iPad 2"},
        {"iPad3,6", "New iPad"},
        {"iPad4,1", "iPad 4"},
        {"iPad13,1", "iPad"},
        {"iPod1,1", "iPod Touch (1st Gen)"},
        {"iPod2,1", "iPod Touch (2nd Gen)"},
        {"iPod3,1", "iPod Touch (3rd Gen)"},
        {"iPod4,1", "iPod Touch (4th Gen)"},
        {"iPod10,1", "iPod Touch (1st Gen)"},
        {"iPod5,1", "iPod5,1"},
        {"iPhone10,3", "iPhone10,3"},
        {"iPhone1,3", "iPhone1,3"},
        {"", ""},
    };
    for (const auto& [pType, pName] : cases) {
        SCOPED_TRACE(pType);
        EXPECT_EQ(fncDeviceFromProductType(QString::fromUtf8(pType)), QString::fromUtf8(pName));
    }
}

TEST(DeviceModels, VersionsCompareByTheirLowEightBits)
{
    // Each number is cut to eight bits before the comparison: 266 becomes 10 and 259 becomes 3, so
    // both rows are equal to 10.5.3, while 300 becomes 44 and is greater than 3. A text without
    // three numbers ranks lowest, which is why "10.6" gives -1.
    const std::pair<const char*, qint32> cases[] = {
        {"10.5.3", 0},   {"10.5.2", -1},  {"10.6.1", 1},    {"11.0.2", 1},   {"10.6", -1},
        {"", -1},        {"-", -1},       {"10.5.3.9", 0},  {"10.5.300", 1}, {"266.5.3", 0},
        {"10.5.259", 0}, {"9.99.99", -1}, {"10.5.3abc", 0}, {".5.3", -1},    {"10..3", -1},
        {"10.5.", -1},   {"10.6.0", 1},
    };
    for (const auto& [pVersion, intExpected] : cases) {
        SCOPED_TRACE(pVersion);
        EXPECT_EQ(fncVersionCompare(QString::fromUtf8(pVersion), QStringLiteral("10.5.3")),
                  intExpected);
    }
    // The order is symmetric and uses all three numbers.
    EXPECT_EQ(fncVersionCompare(QStringLiteral("10.5.3"), QStringLiteral("10.5.4")), -1);
    EXPECT_EQ(fncVersionCompare(QStringLiteral("10.5.3"), QStringLiteral("10.4.9")), 1);
    EXPECT_EQ(fncVersionCompare(QStringLiteral("255.0.0"), QStringLiteral("254.255.255")), 1);
    // Neither text has three numbers, so they rank the same although they differ.
    EXPECT_EQ(fncVersionCompare(QStringLiteral("7"), QStringLiteral("")), 0);
}

TEST(DeviceModels, MajorNumberOfAVersion)
{
    // The number needs a dot behind it, so "7" gives 0. It is also cut to eight bits: 300 - 256 =
    // 44, and -1 becomes 255.
    const std::pair<const char*, qint32> cases[] = {
        {"6.1.3", 6}, {"7.0", 7}, {"10.0.2", 10}, {"300.1", 44}, {"256.0", 0}, {"-1.0", 255},
        {"7", 0},     {"", 0},    {"-", 0},       {".1", 0},     {"5.1.1", 5},
    };
    for (const auto& [pVersion, intExpected] : cases) {
        SCOPED_TRACE(pVersion);
        EXPECT_EQ(fncVersionMajorStrToInt(QString::fromUtf8(pVersion)), intExpected);
    }
}

TEST(DeviceModels, IntegerAtTheStartOfAText)
{
    // Reading stops at the first character that is no digit, and values beyond 32 bits stop at the
    // nearest limit. The lowest value is written as a subtraction because 2147483648 alone does
    // not fit an int.
    const std::pair<const char*, qint32> cases[] = {
        {"42", 42},
        {"08", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-3", -3},
        {"3.9", 3},
        {"-3.9", -3},
        {"-0.5", 0},
        {"2013-05-17T10:00:00Z", 2013},
        {"-", 0},
        {"+5", 0},
        {" 5", 0},
        {"\xd9\xa5", 0},  // an Arabic-Indic digit is no ASCII digit
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
    };
    for (const auto& [pText, intExpected] : cases) {
        SCOPED_TRACE(pText);
        EXPECT_EQ(fncIntegerFromString(QString::fromUtf8(pText)), intExpected);
    }
}

}  // namespace
