/*
 * Builds one contact's card in memory and hands it to the writer in a single call. Names and notes
 * come from the cursor's row, while phones, emails, the address and the URL come from
 * ContactLookups, keyed by the ROWID. The small lambdas escape each value, and every line passes
 * through the same folding helper.
 */
#include "export/contacts/ContactVCard.h"

#include "backup/TextEscaping.h"
#include "database/SqlDatabase.h"
#include "export/contacts/ContactLookups.h"
#include "export/contacts/ContactRow.h"
#include "platform/TextWriter.h"

namespace Export {

void fncWriteVCard(const RecordCursor& objCursor, const ContactColumns& objColumns,
                   ContactLookups& objLookups, const QString& strUid, TextWriter& objWriter)
{
    // Stays empty when the row has no usable ROWID; the lookups take the optional as it is, and
    // the card is still written from the row's own columns.
    const std::optional<qint64> intContact = fncContactRowId(objCursor, objColumns);
    const auto Column = [&objCursor](int intColumn) {
        return fncVCardEscape(fncContactText(objCursor, intColumn));
    };
    // Takes a list of labels because one TEL line can stand for several of them, as the fax line
    // below does.
    const auto Phone = [&](const QStringList& clsLabels) {
        return fncVCardEscape(
            objLookups.fncContactMultiValue(intContact, kContactPhoneProperty, clsLabels));
    };
    const auto Email = [&](const QString& strLabel) {
        return fncVCardEscape(
            objLookups.fncContactMultiValue(intContact, kContactEmailProperty, {strLabel}));
    };
    QString strCard;
    // Only a starting capacity to spare reallocations: a longer card grows the string.
    strCard.reserve(640);
    const auto Line = [&strCard](QStringView strStart, const QString& strValue) {
        fncAppendFoldedLine(strCard, strStart, strValue);
    };
    // Joined in after each part is escaped, so that it stays a separator: a last name "A;B" with
    // first name "C" gives "A\;B;C", still two parts.
    const QChar chrSep = u';';

    const QString strFirst = Column(objColumns.intFirst);
    const QString strLast = Column(objColumns.intLast);
    // Fetched once, so that street, city, state, zip and country all come from the same address.
    const ContactAddress objAddress = objLookups.fncContactAddress(intContact);
    Line(u"BEGIN:VCARD", {});
    Line(u"VERSION:3.0", {});
    Line(u"FN;CHARSET=utf-8:", strFirst + u' ' + strLast);
    // The order is fixed by the vCard format: last, first, middle, prefix, suffix. An empty part
    // keeps its semicolon, or the later parts would shift.
    Line(u"N;CHARSET=utf-8:", strLast + chrSep + strFirst + chrSep + Column(objColumns.intMiddle) +
                                  chrSep + Column(objColumns.intPrefix) + chrSep +
                                  Column(objColumns.intSuffix));
    Line(u"NICKNAME;CHARSET=utf-8:", Column(objColumns.intNickname));
    Line(u"ORG;CHARSET=utf-8:", Column(objColumns.intOrganization));
    Line(u"TITLE;CHARSET=utf-8:", Column(objColumns.intJobTitle));
    // The helper gets the field itself, not its text, and its result goes in without escaping.
    Line(u"BDAY:", fncContactBirthdayText(objCursor.FieldAt(objColumns.intBirthday)));
    // The two semicolons after the colon leave the first two ADR parts, post office box and
    // extended address, empty, so the street lands in the third.
    Line(u"ADR;CHARSET=utf-8;TYPE=HOME:;;",
         fncVCardEscape(fncContactStreetLine(objAddress.strStreet)) + chrSep +
             fncVCardEscape(objAddress.strCity) + chrSep + fncVCardEscape(objAddress.strState) +
             chrSep + fncVCardEscape(objAddress.strZip) + chrSep +
             fncVCardEscape(objAddress.strCountry));
    Line(u"TEL;TYPE=HOME:", Phone({QStringLiteral("_$!<Home>!$_")}));
    Line(u"TEL;TYPE=WORK:", Phone({QStringLiteral("_$!<Work>!$_")}));
    Line(u"TEL;TYPE=CELL:", Phone({QStringLiteral("_$!<Mobile>!$_")}));
    Line(u"TEL;TYPE=FAX:",
         Phone({QStringLiteral("_$!<HomeFAX>!$_"), QStringLiteral("_$!<WorkFAX>!$_"),
                QStringLiteral("_$!<OtherFAX>!$_")}));
    Line(u"EMAIL;TYPE=HOME:", Email(QStringLiteral("_$!<Home>!$_")));
    Line(u"EMAIL;TYPE=WORK:", Email(QStringLiteral("_$!<Work>!$_")));
    Line(u"EMAIL;TYPE=INTERNET:", Email(QStringLiteral("_$!<Other>!$_")));
    Line(u"URL:",
         fncVCardEscape(objLookups.fncContactEntryValue(intContact, QStringLiteral("url"))));
    Line(u"NOTE;CHARSET=utf-8:", Column(objColumns.intNote));
    // Already escaped by the caller; a second pass would double its backslashes and the card would
    // no longer hold the UID that was recorded as given.
    Line(u"UID:", strUid);
    Line(u"END:VCARD", {});
    objWriter.Write(strCard);
}

}  // namespace Export
