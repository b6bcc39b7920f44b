#pragma once

#include <QString>

#include "platform/DateTime.h"

// The moment of a backup as a property list writes it, year-month-day "T" hour:minute:second "Z"
// ("2012-01-15T10:30:00Z"), a time in UTC. Each part is read at its fixed position (year 1-4,
// month 6-7, day 9-10, hour 12-13, minute 15-16, second 18-19, counting from 1) as the number at
// its start; the separators are not looked at. A part that is missing or holds no number reads 0;
// a month or day below 1 reads 1, other parts out of range carry over as a calendar would. The
// result shows in the local time zone (its parts and texts are local). A date the calendar cannot
// hold (year 0) reads as 1970-01-01 00:00:00 UTC.
DateTime fncBackupDateFromText(const QString& strText);
