#pragma once

#include <QtGlobal>

// The date and time shown by a clock in UTC intSeconds after 2001-01-01 00:00:00 UTC (where the
// device's calendar and address book count from), for every 64-bit value: the proleptic Gregorian
// calendar, no time zone, no leap seconds. The year may have more than four digits or be 0 or
// below for values far outside any real calendar.
struct UtcParts
{
    qint64 intYear = 2001;
    int intMonth = 1;
    int intDay = 1;
    int intHour = 0;
    int intMinute = 0;
    int intSecond = 0;
};

UtcParts fncUtcPartsSince2001(qint64 intSeconds);
