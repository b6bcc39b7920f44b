#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "platform/DateTime.h"
#include "support/ScopedTimeZone.h"

namespace {

TEST(DateTime, PartsAreReadInTheLocalZone)
{
    struct Case
    {
        const char* zone;
        double expectedSeconds;  // 2012-07-01 12:30:45 local, as seconds since 1970 UTC
    };

    const Case cases[] = {
        {"UTC", 1341145845},
        {"Europe/Berlin", 1341145845 - 2 * 3600},
        {"America/New_York", 1341145845 + 4 * 3600},
        {"Asia/Kolkata", 1341145845 - 5.5 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        const DateTime moment = DateTime::FromParts(2012, 7, 1, 12, 30, 45);
        EXPECT_EQ(moment.TotalSeconds(), c.expectedSeconds);
        EXPECT_EQ(moment.SQLDate(), QStringLiteral("2012-07-01"));
        EXPECT_EQ(moment.SQLDateTime(), QStringLiteral("2012-07-01 12:30:45"));
        EXPECT_EQ(moment.Hour(), 12);
    }
}

TEST(DateTime, AddedSecondsShowTheOffsetOfTheirMoment)
{
    ScopedTimeZone zone("Europe/Berlin");
    // The epoch of the new message schema, taken in the local zone, plus a count of seconds: a
    // moment in summer shows summer time, one in winter shows winter time.
    const DateTime epoch = DateTime::FromParts(2001, 1, 1, 0, 0, 0);

    struct Case
    {
        double seconds;
        const char* text;
    };

    const Case cases[] = {
        {0, "2001-01-01 00:00:00"},
        {86400.0 * 181, "2001-07-01 01:00:00"},  // one hour more: summer time began in between
        {86400.0 * 364, "2001-12-31 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime moment = epoch;
        moment.SetTotalSeconds(moment.TotalSeconds() + c.seconds);
        EXPECT_EQ(moment.SQLDateTime(), QLatin1String(c.text));
    }
}

TEST(DateTime, PartsBeyondTheirRangeCarryOver)
{
    const DateTime moment = DateTime::FromParts(2011, 13, 32, 25, 61, 61);
    EXPECT_EQ(moment.SQLDateTime(), QStringLiteral("2012-02-02 02:02:01"));
}

TEST(DateTime, HugeAndInvalidCountsAreHeldInRange)
{
    DateTime moment = DateTime::FromParts(2001, 1, 1, 0, 0, 0);
    // Nanoseconds read as seconds, as a newer message database stores them.
    moment.SetTotalSeconds(moment.TotalSeconds() + 5.0e17);
    EXPECT_GT(moment.Year(), 100000);
    moment.SetTotalSeconds(std::numeric_limits<double>::infinity());
    EXPECT_GT(moment.TotalSeconds(), 1.0e15);
    moment.SetTotalSeconds(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(moment.TotalSeconds(), 0.0);
}

TEST(DateTime, SettingAPartKeepsTheOthers)
{
    DateTime moment = DateTime::FromParts(2010, 3, 4, 5, 6, 7);
    moment.SetHour(23);
    moment.SetMinute(59);
    moment.SetSecond(58);
    EXPECT_EQ(moment.SQLDateTime(), QStringLiteral("2010-03-04 23:59:58"));
}

}  // namespace

// The zone named in a time text is the one in force at the moment shown, whatever today's is.
TEST(DateTime, TimeTextsNameTheZoneOfTheirMoment)
{
    if (QLocale::system().timeFormat(QLocale::LongFormat) != QStringLiteral("HH:mm:ss t")) {
        GTEST_SKIP() << "needs the C locale the tests pin";
    }
    const ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(DateTime::FromParts(2013, 5, 1, 12, 20, 30).LongTime(),
              QStringLiteral("12:20:30 CEST"));
    EXPECT_EQ(DateTime::FromParts(2013, 1, 15, 12, 20, 30).LongTime(),
              QStringLiteral("12:20:30 CET"));
}
