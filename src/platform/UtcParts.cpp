#include "platform/UtcParts.h"

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Days from 1970-01-01 to 2001-01-01.
constexpr qint64 kEpochDays = 11323;

}  // namespace

UtcParts fncUtcPartsSince2001(qint64 intSeconds)
{
    // Whole days and the second of the day, rounded toward the past (no product that overflows).
    qint64 intSecondOfDay = intSeconds % kSecondsPerDay;
    qint64 intDays = intSeconds / kSecondsPerDay;
    if (intSecondOfDay < 0) {
        intSecondOfDay += kSecondsPerDay;
        --intDays;
    }
    // Days since 1970-01-01 to the civil date (H. Hinnant, "chrono-Compatible Low-Level Date
    // Algorithms", days_from_civil inverted), with 400-year eras starting on 0000-03-01.
    const qint64 intShifted = intDays + kEpochDays + 719468;
    const qint64 intEra = (intShifted >= 0 ? intShifted : intShifted - 146096) / 146097;
    const qint64 intDayOfEra = intShifted - intEra * 146097;
    const qint64 intYearOfEra =
        (intDayOfEra - intDayOfEra / 1460 + intDayOfEra / 36524 - intDayOfEra / 146096) / 365;
    const qint64 intDayOfYear =
        intDayOfEra - (365 * intYearOfEra + intYearOfEra / 4 - intYearOfEra / 100);
    const qint64 intMonthIndex = (5 * intDayOfYear + 2) / 153;

    UtcParts parts;
    parts.intDay = static_cast<int>(intDayOfYear - (153 * intMonthIndex + 2) / 5 + 1);
    parts.intMonth = static_cast<int>(intMonthIndex < 10 ? intMonthIndex + 3 : intMonthIndex - 9);
    parts.intYear = intYearOfEra + intEra * 400 + (parts.intMonth <= 2 ? 1 : 0);
    parts.intHour = static_cast<int>(intSecondOfDay / 3600);
    parts.intMinute = static_cast<int>(intSecondOfDay / 60 % 60);
    parts.intSecond = static_cast<int>(intSecondOfDay % 60);
    return parts;
}
