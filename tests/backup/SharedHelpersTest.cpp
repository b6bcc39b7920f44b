/*
 * Checks small helpers for paths, padded numbers and the offset of the local time zone. The text
 * and number tests compare plain results row by row. The zone test first switches the zone for
 * each row, because the helper takes no argument and reads the current one.
 */
#include <gtest/gtest.h>

#include "backup/SharedHelpers.h"
#include "support/ScopedTimeZone.h"

namespace {

TEST(SharedHelpers, FileNameIsTheTextAfterTheLastSlash)
{
    // Without a slash the result is empty, not the whole text, so a bare file name gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Media/DCIM/100APPLE/IMG_0001.JPG", "IMG_0001.JPG"},
        {"IMG_0001.JPG", ""},
        {"Media/DCIM/", ""},
        {"/", ""},
        {"/x", "x"},
        {"a//b", "b"},
        {"", ""},
        {"Library/SMS/Ana’s photo.jpeg", "Ana’s photo.jpeg"},
        {"a/ b ", " b "},
    };
    for (const auto& [pPath, pExpected] : cases) {
        SCOPED_TRACE(pPath);
        EXPECT_EQ(fncFilenameFromPath(QString::fromUtf8(pPath)), QString::fromUtf8(pExpected));
    }
}

TEST(SharedHelpers, ExtensionIsTheTextAfterTheLastDot)
{
    // Slashes have no meaning here: "x.y/z" gives "y/z", so a dot in a folder name counts when the
    // file name has none.
    const std::pair<const char*, const char*> cases[] = {
        {"IMG_0001.JPG", "JPG"},
        {"a.tar.gz", "gz"},
        {".profile", "profile"},
        {"name.", ""},
        {"name", ""},
        {"x.y/z", "y/z"},
        {"", ""},
        {".", ""},
        {"~/Library/SMS/ab/photo.png", "png"},
    };
    for (const auto& [pName, pExpected] : cases) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(fncExtensionFromFilename(QString::fromUtf8(pName)), QString::fromUtf8(pExpected));
    }
}

TEST(SharedHelpers, PathSlash)
{
    EXPECT_EQ(fncPathSlash(), QStringLiteral("/"));
}

TEST(SharedHelpers, NumbersArePaddedWithZerosInFront)
{
    struct Case
    {
        qint64 intValue;
        quint16 intWidth;
        const char* pExpected;
    };

    // The width is a minimum and includes the minus sign. Zeros go in front of the sign, so -5 at
    // width 3 becomes "0-5", and longer numbers are never cut.
    const Case cases[] = {
        {7, 2, "07"},
        {0, 2, "00"},
        {7, 4, "0007"},
        {2013, 4, "2013"},
        {123, 2, "123"},
        {5, 0, "5"},
        {-5, 3, "0-5"},
        {-5, 2, "-5"},
        {5000000000LL, 12, "005000000000"},
        {std::numeric_limits<qint64>::min(), 2, "-9223372036854775808"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pExpected);
        EXPECT_EQ(fncStringFromInteger(entry.intValue, entry.intWidth),
                  QString::fromUtf8(entry.pExpected));
    }
    // A width above 255 shows that the width is not cut to eight bits.
    EXPECT_EQ(fncStringFromInteger(1, 300).size(), 300);
}

// Zones written as POSIX TZ rules, so the result does not depend on the installed zone data. A
// rule whose summer time runs from the first to the last moment of the year keeps it always on.
TEST(SharedHelpers, OffsetFromUTCFollowsTheZone)
{
    // POSIX rules count hours west of UTC as positive, so "EST5" is -300 and "-5:45" is 5 * 60 +
    // 45 = 345. In the rows with summer time the second offset applies: "<+02>" gives 120. An
    // offset of 90 seconds gives 1 minute, and one of -90 seconds gives -1.
    const std::pair<const char*, qint32> cases[] = {
        {"UTC0", 0},
        {"EST5", -300},
        {"<+0545>-5:45", 345},
        {"<-0330>3:30", -210},
        {"<+01>-1<+02>,0/0,J365/25", 120},
        {"<-05>5<-04>,0/0,J365/25", -240},
        {"<+14>-14", 840},
        {"<-12>12", -720},
        // Seconds are cut toward zero, not rounded down.
        {"<-0000>0:0:59", 0},
        {"<+0000>-0:0:59", 0},
        {"<-0001>0:1:30", -1},
        {"<+0001>-0:1:30", 1},
    };
    for (const auto& [pZone, intMinutes] : cases) {
        SCOPED_TRACE(pZone);
        ScopedTimeZone zone(pZone);
        EXPECT_EQ(fncGMTOffsetMinutes(), intMinutes);
    }
}

}  // namespace
