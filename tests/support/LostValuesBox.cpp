/*
 * Matches a recorded dialog line against one pattern, then compares the captured output, row total
 * and lost count with the expected values.
 */
#include "support/LostValuesBox.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

void ExpectLostValuesBox(const QString& strLine, const QString& strOutput, qint64 intLost,
                         qint64 intRows, bool blnOneMore)
{
    static const QRegularExpression kLost(
        QStringLiteral("^box 16 (.*) was written, but not every value of (\\d+) of its (\\d+) "
                       "rows could be read from the database\\.\n\n.*malformed"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = kLost.match(strLine);
    // Returns from this function on a mismatch, so the captures are read only from a match.
    ASSERT_TRUE(match.hasMatch()) << strLine.toStdString();
    EXPECT_EQ(match.captured(1), strOutput);
    EXPECT_EQ(match.captured(3).toLongLong(), intRows);
    const qint64 intCounted = match.captured(2).toLongLong();
    // With intLost 3, blnOneMore accepts 3 or 4.
    EXPECT_TRUE(intCounted == intLost || (blnOneMore && intCounted == intLost + 1))
        << intCounted << " counted, " << intLost << " lost";
}
