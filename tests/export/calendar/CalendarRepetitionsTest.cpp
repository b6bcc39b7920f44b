// An event's repetition is the first row its own lookup finds in "Recurrence", however the table
// is indexed and whatever its keys hold, and a calendar without the index on "owner_id" exports
// in work that grows with it.
#include <gtest/gtest.h>

#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "export/calendar/CalendarExport.h"
#include "export/sms/SmsFixtures.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;

const char* const kEventsTable =
    "CREATE TABLE CalendarItem (ROWID %1, summary TEXT, unique_identifier TEXT,"
    "  description TEXT, start_date INTEGER, end_date INTEGER, start_tz TEXT, all_day INTEGER,"
    "  has_recurrences INTEGER, location_id INTEGER);"
    "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"
    "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER, interval INTEGER,"
    "  owner_id %2);";

// The CSV file of the calendar made of strSql.
QByteArray CsvOf(const QString& strSql, int intEvents)
{
    World world;
    world.objHost.dtnCounts.insert(CountKind::Calendar, QString::number(intEvents));
    world.objProfile->AddDatabase(BackupDatabases::kCalendar, strSql);
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));
    Export::fncSaveCalendar(world.objHost);
    EXPECT_EQ(world.objHost.intBanners, 1) << world.Script().join(u'\n').toStdString();
    return ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.csv")));
}

// The summary and the frequency of each event of a CSV file, "summary=frequency".
QStringList Frequencies(const QByteArray& bytCsv)
{
    QStringList clsFound;
    for (const QByteArray& bytLine : bytCsv.split('\n').mid(1)) {
        const QList<QByteArray> clsFields = bytLine.trimmed().split(',');
        if (clsFields.size() == 8) {
            clsFound.append(
                QString::fromUtf8(clsFields.first() + '=' + clsFields.last()).remove(u'"'));
        }
    }
    return clsFound;
}

// Events whose ROWIDs and owners are stored as numbers and as texts of other forms ("05", " 3")
// in columns of either kind, with an index on owner_id either way or without: each event gets the
// repetition of the first row that "owner_id = <its ROWID as text>" finds, in the order stored.
TEST(CalendarRepetitions, EachEventGetsTheFirstRowItsLookupFinds)
{
    const char* const kRows =
        "INSERT INTO CalendarItem (ROWID, summary, has_recurrences) VALUES"
        "  (1, 'one', 1), ('2', 'two', 1), ('05', 'five', 1), (' 3', 'three', 1), (4, 'four', 1),"
        "  (6, 'six', 1), (7, 'seven', 1);"
        "INSERT INTO Recurrence (frequency, interval, owner_id) VALUES"
        "  (2, 1, 4), (1, 1, 1), (2, 1, '2'), (3, 1, 5), (4, 1, 3), (1, 1, 4), (2, 2, '6 '),"
        "  (4, 1, '07');";

    const struct
    {
        const char* pCase;
        const char* pRowIdType;
        const char* pOwnerType;
        QStringList clsExpected;
    } kCases[] = {
        // "05" and " 3" read as numbers against a column of numbers; "6 " and "07" are stored as
        // 6 and 7.
        {"numbers",
         "INTEGER",
         "INTEGER",
         {QStringLiteral("one=Daily"), QStringLiteral("two=Weekly"), QStringLiteral("five=Monthly"),
          QStringLiteral("three=Yearly"), QStringLiteral("four=Weekly"),
          QStringLiteral("six=Bi-weekly"), QStringLiteral("seven=Yearly")}},
        // A text that is a number finds the number.
        {"texts against numbers",
         "TEXT",
         "INTEGER",
         {QStringLiteral("one=Daily"), QStringLiteral("two=Weekly"), QStringLiteral("five=Monthly"),
          QStringLiteral("three=Yearly"), QStringLiteral("four=Weekly"),
          QStringLiteral("six=Bi-weekly"), QStringLiteral("seven=Yearly")}},
        // A number finds only the text that is its plain form: not "6 " or "07".
        {"numbers against texts",
         "INTEGER",
         "TEXT",
         {QStringLiteral("one=Daily"), QStringLiteral("two=Weekly"), QStringLiteral("five=Monthly"),
          QStringLiteral("three=Yearly"), QStringLiteral("four=Weekly"), QStringLiteral("six="),
          QStringLiteral("seven=")}},
        // Texts compare as texts: "05", " 3", "6 " and "07" find nothing.
        {"texts",
         "TEXT",
         "TEXT",
         {QStringLiteral("one=Daily"), QStringLiteral("two=Weekly"), QStringLiteral("five="),
          QStringLiteral("three="), QStringLiteral("four=Weekly"), QStringLiteral("six="),
          QStringLiteral("seven=")}},
    };

    // No index, the device's, and one that runs downward (as a rebuilt calendar may have), which
    // SQLite reads backwards when it orders by owner_id alone: the files are the same bytes.
    const char* const kIndexes[] = {"", "CREATE INDEX RecurrenceOwner ON Recurrence(owner_id);",
                                    "CREATE INDEX RecurrenceOwner ON Recurrence(owner_id DESC);"};
    for (const auto& test : kCases) {
        QByteArray bytFirst;
        for (const char* pIndex : kIndexes) {
            SCOPED_TRACE(std::string(test.pCase) + ", " + pIndex);
            const QString strSql = QString::fromLatin1(kEventsTable)
                                       .arg(QString::fromLatin1(test.pRowIdType),
                                            QString::fromLatin1(test.pOwnerType)) +
                                   QString::fromLatin1(pIndex) + QString::fromLatin1(kRows);
            const QByteArray bytCsv = CsvOf(strSql, 7);
            EXPECT_EQ(Frequencies(bytCsv), test.clsExpected);
            if (bytFirst.isEmpty()) {
                bytFirst = bytCsv;
            }
            EXPECT_EQ(bytCsv, bytFirst);
        }
    }
}

// 10,000 repeating events of a calendar without an index on owner_id each get their repetition,
// and the export's work on the database is a small share of its budget.
TEST(CalendarRepetitions, TenThousandEventsWithoutTheIndexEachGetTheirRepetition)
{
    constexpr int kManyEvents = 10000;
    const QString strSql =
        QString::fromLatin1(kEventsTable)
            .arg(QStringLiteral("INTEGER PRIMARY KEY"), QStringLiteral("INTEGER")) +
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
            "INSERT INTO CalendarItem (ROWID, summary, has_recurrences) SELECT i, 'e' || i, 1"
            "  FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
            "INSERT INTO Recurrence (frequency, interval, owner_id) SELECT 1 + i % 4, 1, i"
            "  FROM n ORDER BY random();");

    const QStringList clsFound = Frequencies(CsvOf(strSql, kManyEvents));

    // Frequency 1 + i % 4.
    const QString kWords[] = {QStringLiteral("Daily"), QStringLiteral("Weekly"),
                              QStringLiteral("Monthly"), QStringLiteral("Yearly")};
    ASSERT_EQ(clsFound.size(), kManyEvents);
    for (int i = 1; i <= kManyEvents; ++i) {
        const QString strExpected = QStringLiteral("e%1=").arg(i) + kWords[i % 4];
        if (clsFound.at(i - 1) != strExpected) {
            ADD_FAILURE() << clsFound.at(i - 1).toStdString() << " instead of "
                          << strExpected.toStdString();
            break;
        }
    }
    const SqlDatabase::WorkUse objWork = SqlDatabase::LastWork();
    EXPECT_LT(objWork.intSpent * 20, objWork.intBudget)
        << objWork.intSpent << " of " << objWork.intBudget;
}

}  // namespace
