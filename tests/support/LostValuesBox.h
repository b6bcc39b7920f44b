#pragma once

#include <QString>

// Checks strLine, one question of a test's record of the dialogs ("box <code> <text>"): it must be
// the stop box that ends an export whose output strOutput was written while rows lost values,
// "box 16 <strOutput> was written, but not every value of N of its <intRows> rows could be read
// from the database.", an empty line, and SQLite's reason for a damaged page ("... malformed").
// N must be intLost, or, with blnOneMore, intLost + 1. Anything else fails the test.
void ExpectLostValuesBox(const QString& strLine, const QString& strOutput, qint64 intLost,
                         qint64 intRows, bool blnOneMore = false);
