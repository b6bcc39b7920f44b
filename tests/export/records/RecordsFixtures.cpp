/*
 * Puts a test database into the world's profile and gives message boxes and output folders the
 * text form that the tests compare.
 */
#include "export/records/RecordsFixtures.h"

#include <QDir>

namespace RecordsFixtures {

void UseDatabase(SmsFixtures::World& world, const QString& strStoredName, const char* pSql)
{
    world.objProfile->AddDatabase(strStoredName, QString::fromUtf8(pSql));
    // Any count above zero lets an export go on; 100 need not match the rows.
    for (const CountKind kind :
         {CountKind::CallHistory, CountKind::Notes, CountKind::BookmarksSafari}) {
        world.objHost.dtnCounts.insert(kind, QStringLiteral("100"));
    }
}

QString Box(int intCode, const QString& strText)
{
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

QStringList OutputNames(const SmsFixtures::World& world)
{
    return QDir(world.objOutput.path())
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

}  // namespace RecordsFixtures
