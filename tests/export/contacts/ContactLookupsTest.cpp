// The values of a contact looked up outside its own row, and its birthday, on small address books.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/SqlDatabase.h"
#include "export/contacts/ContactLookups.h"
#include "support/AddressBookSchema.h"
#include "support/ScopedTimeZone.h"
#include "support/SqlFixture.h"

namespace {

using Export::ContactAddress;
using Export::ContactLookups;

using Database = ConnectedDatabase;

// The birthday is the UTC date of the stored moment, in 64 bits, whatever the local zone (here
// one west of UTC with summer time, where local dates would fall a day early); what holds no
// number, or no date a calendar year from 1 to 9999 can show, gives no birthday.
TEST(ContactBirthdayText, IsTheUtcDateOfTheStoredMoment)
{
    const ScopedTimeZone objZone("America/New_York");

    const struct
    {
        const char* pValue;  // an SQL expression
        const char* pText;
    } kCases[] = {
        {"NULL", ""},
        {"''", ""},
        {"'   '", ""},
        {"0", "2001-01-01"},
        {"'0'", "2001-01-01"},
        {"86399", "2001-01-01"},
        {"86400", "2001-01-02"},
        {"-1", "2000-12-31"},
        {"15552000", "2001-06-30"},            // summer time in New York
        {"'337996800.000000'", "2011-09-18"},  // as a device stores it, as text
        {"12.75", "2001-01-01"},               // a fraction is dropped
        {"-0.5", "2001-01-01"},                // ... toward zero
        {"-1.5", "2000-12-31"},                // -1 s: the last second of 2000
        {"-3173032800", "1900-06-15"},         // before 1932: beyond 32 bits
        {"'-3173032800.000000'", "1900-06-15"},
        {"2147483648", "2069-01-19"},    // just beyond 32 bits the other way
        {"-63113904000", "0001-01-01"},  // the first day with a year
        {"-63113904001", ""},            // the day before it
        {"252423993599", "9999-12-31"},
        {"252423993600", ""},
        {"9223372036854775807", ""},
        {"1e300", ""},
        {"'abc'", ""},
        {"'12abc'", ""},
        {"X'00'", ""},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pValue);
        Database db(QStringLiteral("CREATE TABLE ABPerson (Birthday TEXT);"));
        std::optional<RecordCursor> objCursor = db.objDatabase.SQLSelect(
            QStringLiteral("select %1 as Birthday").arg(QString::fromLatin1(test.pValue)));
        ASSERT_TRUE(objCursor.has_value());
        EXPECT_EQ(Export::fncContactBirthdayText(objCursor->Field(QStringLiteral("Birthday"))),
                  QString::fromUtf8(test.pText));
    }
}

TEST(ContactStreetLine, TurnsEachLineBreakIntoOneBlank)
{
    EXPECT_EQ(Export::fncContactStreetLine(QStringLiteral("a\r\nb\nc\rd")),
              QStringLiteral("a  b c d"));
    EXPECT_EQ(Export::fncContactStreetLine(QStringLiteral("1 Main St")),
              QStringLiteral("1 Main St"));
}

// The multi-value tables of one contact (ROWID 1) and of another (2), whose values must never be
// given for the first.
const char* const kValues = R"sql(
INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (1, '_$!<Home>!$_'), (2, 'iPhone'),
  (3, '_$!<HomeFAX>!$_'), (4, '_$!<OtherFAX>!$_'), (5, '_$!<home>!$_');
INSERT INTO ABMultiValueEntryKey (ROWID, value) VALUES (1, 'STREET'), (2, 'City'), (3, 'State'),
  (4, 'Zip'), (5, 'Country'), (6, 'service'), (7, 'UserName'), (8, 'URL');
INSERT INTO ABMultiValue (UID, record_id, property, label, value) VALUES
  (1, 2, 3, 1, 'not mine'), (2, 1, 4, 1, 'an e-mail, not a phone'),
  (3, 1, 3, 5, 'label in other letter case'), (4, 1, 3, 1, '+1 home'),
  (5, 1, 3, 4, '+1 other fax'), (6, 1, 3, 3, '+1 home fax'),
  (10, 1, 5, NULL, NULL), (11, 1, 5, NULL, NULL), (12, 2, 5, NULL, NULL),
  (20, 1, 46, NULL, NULL), (21, 1, 46, NULL, NULL), (22, 1, 46, NULL, NULL),
  (23, 2, 46, NULL, NULL);
INSERT INTO ABMultiValueEntry (parent_id, key, value) VALUES
  (10, 8, 'http://example.org'),
  (11, 3, 'second address: state'), (11, 1, 'second address: street'),
  (12, 1, 'not mine'),
  (20, 6, 'Twitter'), (21, 6, 'twitter'), (21, 7, '@second'),
  (22, 6, 'Flickr'), (22, 7, 'flick'),
  (23, 6, 'facebook'), (23, 7, 'not mine');
)sql";

TEST(ContactLookups, FindTheFirstMatchingValueOfTheContact)
{
    Database db(QString::fromUtf8(kAddressBookTables) + QString::fromUtf8(kValues));
    ContactLookups objLookups(db.objDatabase);

    // Labels are compared exactly; of several labels, the first matching row counts.
    EXPECT_EQ(objLookups.fncContactMultiValue(1, 3, {QStringLiteral("_$!<Home>!$_")}),
              QStringLiteral("+1 home"));
    EXPECT_EQ(objLookups.fncContactMultiValue(1, 4, {QStringLiteral("_$!<Home>!$_")}),
              QStringLiteral("an e-mail, not a phone"));
    EXPECT_EQ(objLookups.fncContactMultiValue(
                  1, 3, {QStringLiteral("_$!<HomeFAX>!$_"), QStringLiteral("_$!<OtherFAX>!$_")}),
              QStringLiteral("+1 other fax"));
    EXPECT_EQ(objLookups.fncContactMultiValue(1, 3, {QStringLiteral("iPhone")}), QString());
    EXPECT_EQ(objLookups.fncContactMultiValue(2, 3, {QStringLiteral("_$!<Home>!$_")}),
              QStringLiteral("not mine"));

    // Keys are compared in lower case, in any multi-value of the contact.
    EXPECT_EQ(objLookups.fncContactEntryValue(1, QStringLiteral("url")),
              QStringLiteral("http://example.org"));
    EXPECT_EQ(objLookups.fncContactEntryValue(1, QStringLiteral("zip")), QString());

    // The first profile of the service counts, even without a user name.
    EXPECT_EQ(objLookups.fncContactSocialUsername(1, QStringLiteral("twitter")), QString());
    EXPECT_EQ(objLookups.fncContactSocialUsername(1, QStringLiteral("flickr")),
              QStringLiteral("flick"));
    EXPECT_EQ(objLookups.fncContactSocialUsername(1, QStringLiteral("facebook")), QString());
    EXPECT_EQ(objLookups.fncContactSocialUsername(2, QStringLiteral("facebook")),
              QStringLiteral("not mine"));

    // The address is the first that has a part: its street and state, nothing of another.
    const ContactAddress objAddress = objLookups.fncContactAddress(1);
    EXPECT_EQ(objAddress.strStreet, QStringLiteral("second address: street"));
    EXPECT_EQ(objAddress.strState, QStringLiteral("second address: state"));
    EXPECT_EQ(objAddress.strCity, QString());
    EXPECT_EQ(objLookups.fncContactAddress(3).strStreet, QString());

    // A contact without a ROWID has no values.
    EXPECT_EQ(objLookups.fncContactMultiValue(std::nullopt, 3, {QStringLiteral("_$!<Home>!$_")}),
              QString());
    EXPECT_EQ(objLookups.fncContactAddress(std::nullopt).strStreet, QString());
}

// Tables the lookups need are missing: every lookup gives empty text, again and again.
TEST(ContactLookups, GiveEmptyTextWhenTheirTablesAreMissing)
{
    Database db(QStringLiteral("CREATE TABLE ABPerson (First TEXT);"));
    ContactLookups objLookups(db.objDatabase);

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(objLookups.fncContactMultiValue(1, 3, {QStringLiteral("_$!<Home>!$_")}),
                  QString());
        EXPECT_EQ(objLookups.fncContactEntryValue(1, QStringLiteral("url")), QString());
        EXPECT_EQ(objLookups.fncContactSocialUsername(1, QStringLiteral("twitter")), QString());
        EXPECT_EQ(objLookups.fncContactAddress(1).strCountry, QString());
    }
}

}  // namespace
