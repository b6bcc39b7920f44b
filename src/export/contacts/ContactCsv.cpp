/*
 * Builds the contacts CSV as text: a fixed header, and one line per contact put together in memory
 * and handed to the writer in a single call. Values come from two places, the contact's own row
 * under the cursor and the multi-value tables behind the lookups, which keep the current contact's
 * rows between calls. Nothing but position ties a value to its column name, so the header and the
 * sequence of appended fields must change together.
 */
#include "export/contacts/ContactCsv.h"

#include <QStringList>

#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/contacts/ContactLookups.h"
#include "export/contacts/ContactRow.h"
#include "platform/TextWriter.h"

namespace Export {

QByteArray fncContactsCsvHeader()
{
    return QByteArrayLiteral(
        "\"Title\",\"FirstName\",\"MiddleName\",\"LastName\",\"Suffix\",\"Company\","
        "\"Department\",\"JobTitle\",\"Birthday\",\"Note\",\"MobilePhone\",\"iPhone\","
        "\"HomePhone\",\"WorkPhone\",\"MainPhone\",\"HomeFax\",\"WorkFax\",\"Pager\","
        "\"OtherPhone\",\"HomeEmail\",\"WorkEmail\",\"OtherEmail\",\"URL\",\"Street\",\"City\","
        "\"State\",\"Zip\",\"Country\",\"CountryCode\",\"Twitter\",\"Facebook\",\"Flickr\","
        "\"LinkedIn\",\"MySpace\"\r\n");
}

void fncWriteContactCsvLine(const RecordCursor& objCursor, const ContactColumns& objColumns,
                            ContactLookups& objLookups, TextWriter& objWriter)
{
    // Without a row id the lookups give empty text, yet their fields are still written, so the
    // line keeps its 34 columns.
    const std::optional<qint64> intContact = fncContactRowId(objCursor, objColumns);
    QString strLine;
    strLine.reserve(512);
    // Even an empty value adds its quotes, so strLine is empty only before the first field: an
    // empty title and then "Ann" give "","Ann".
    const auto Field = [&strLine](const QString& strValue) {
        strLine += strLine.isEmpty() ? QStringLiteral("\"") : QStringLiteral(",\"");
        strLine += fncCsvEscape(strValue);
        strLine += u'"';
    };
    const auto Column = [&](int intColumn) { Field(fncContactText(objCursor, intColumn)); };
    const auto Multi = [&](int intProperty, const QString& strLabel) {
        Field(objLookups.fncContactMultiValue(intContact, intProperty, {strLabel}));
    };

    Column(objColumns.intPrefix);
    Column(objColumns.intFirst);
    Column(objColumns.intMiddle);
    Column(objColumns.intLast);
    Column(objColumns.intSuffix);
    Column(objColumns.intOrganization);
    Column(objColumns.intDepartment);
    Column(objColumns.intJobTitle);
    Field(fncContactBirthdayText(objCursor.FieldAt(objColumns.intBirthday)));
    Column(objColumns.intNote);
    // Labels are matched exactly as stored, and their order here is that of the header from
    // "MobilePhone" to "OtherPhone".
    for (const char16_t* pLabel :
         {u"_$!<Mobile>!$_", u"iPhone", u"_$!<Home>!$_", u"_$!<Work>!$_", u"_$!<Main>!$_",
          u"_$!<HomeFAX>!$_", u"_$!<WorkFAX>!$_", u"_$!<Pager>!$_", u"_$!<Other>!$_"}) {
        Multi(kContactPhoneProperty, QString::fromUtf16(pLabel));
    }
    for (const char16_t* pLabel : {u"_$!<Home>!$_", u"_$!<Work>!$_", u"_$!<Other>!$_"}) {
        Multi(kContactEmailProperty, QString::fromUtf16(pLabel));
    }
    Field(objLookups.fncContactEntryValue(intContact, QStringLiteral("url")));
    const ContactAddress objAddress = objLookups.fncContactAddress(intContact);
    Field(fncContactStreetLine(objAddress.strStreet));
    Field(objAddress.strCity);
    Field(objAddress.strState);
    Field(objAddress.strZip);
    Field(objAddress.strCountry);
    Field(objAddress.strCountryCode);
    // Lower case is required, as the lookup compares these with the lower-cased stored service.
    for (const char16_t* pService : {u"twitter", u"facebook", u"flickr", u"linkedin", u"myspace"}) {
        Field(objLookups.fncContactSocialUsername(intContact, QString::fromUtf16(pService)));
    }
    strLine += QStringLiteral("\r\n");
    objWriter.Write(strLine);
}

}  // namespace Export
