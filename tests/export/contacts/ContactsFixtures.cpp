/*
 * Sets up the contacts tests' world: the constructor stores the count, and both address book
 * methods end in AddDatabase, tables before rows.
 */
#include "export/contacts/ContactsFixtures.h"

#include "backup/DataCounts.h"

namespace ContactsFixtures {

World::World()
{
    objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("100"));
}

void World::AddressBook(const QString& strSql)
{
    objProfile->AddDatabase(BackupDatabases::kContacts, strSql);
}

void World::StandardAddressBook()
{
    AddressBook(kSchema + QString::fromUtf8(kAddressBook));
}

}  // namespace ContactsFixtures
