#include "export/contacts/ContactLookups.h"

#include <QString>
#include <cmath>

#include "platform/UtcParts.h"

namespace Export {

namespace {

// Every multi-value of the contact (telephone numbers, e-mail addresses, addresses, profiles...)
// with its property and its label's text.
const QString kMultiValuesSql = QStringLiteral(
    "select property, (select value from ABMultiValueLabel where ROWID = ABMultiValue.label) as "
    "label, value from ABMultiValue where record_id = ?");

// The same for every contact, in the order of record_id: the address book's index on it gives the
// rows of each contact in the order of their query.
const QString kMultiValuesWholeSql =
    QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("record_id"), LookupKey::Integer) +
    QStringLiteral(
        ", property, (select value from ABMultiValueLabel where ROWID = ABMultiValue.label) as "
        "label, value from ABMultiValue order by record_id");

// Every entry of the contact's multi-values (the parts of an address, of a social profile...)
// with its key's name in lower case, and its value as stored and in lower case.
const QString kEntriesSql = QStringLiteral(
    "select parent_id, lower((select value from ABMultiValueEntryKey where ROWID = "
    "ABMultiValueEntry.key)) as key, value, lower(value) as lowered from ABMultiValueEntry  where "
    "parent_id in (select ROWID from ABMultiValue where record_id = ?)");

// The same for every contact, joined with the multi-values the entries belong to, in the order of
// the contact, then of the multi-value (as the contact's query gives them).
const QString kEntriesWholeSql =
    QStringLiteral("select ") +
    fncLookupKeySql(QStringLiteral("ABMultiValue.record_id"), LookupKey::Integer) +
    QStringLiteral(
        ", ABMultiValueEntry.parent_id as parent_id, lower((select value from "
        "ABMultiValueEntryKey where ROWID = ABMultiValueEntry.key)) as key, "
        "ABMultiValueEntry.value as value, lower(ABMultiValueEntry.value) as lowered from "
        "ABMultiValueEntry join ABMultiValue on ABMultiValueEntry.parent_id = ABMultiValue.ROWID "
        "order by ABMultiValue.record_id, ABMultiValueEntry.parent_id");

}  // namespace

ContactLookups::ContactLookups(SqlDatabase& objDatabase, LookupFailures* objFailures)
    : objDatabase(objDatabase),
      objFailures(objFailures),
      objMultiValues{
          kMultiValuesSql,
          kMultiValuesWholeSql,
          {QStringLiteral("property"), QStringLiteral("label"), QStringLiteral("value")}},
      objEntries{kEntriesSql,
                 kEntriesWholeSql,
                 {QStringLiteral("parent_id"), QStringLiteral("key"), QStringLiteral("value"),
                  QStringLiteral("lowered")}}
{}

void ContactLookups::Report(const Status& status) const
{
    if (objFailures != nullptr) {
        objFailures->Add(status);
    }
}

void ContactLookups::ReportTooMany() const
{
    Report(Status::Unsupported(
        QStringLiteral("The address book gives more than %1 values for one contact.")
            .arg(kMostValuesPerContact)));
}

RecordCursor* ContactLookups::Run(Query& objQuery, qint64 intContact)
{
    if (!objQuery.blnTried) {
        objQuery.blnTried = true;
        // Compiled with NULL, which matches nothing, so the first run costs nothing.
        objQuery.objCursor = objDatabase.SQLSelect(objQuery.strSql, {QVariant()});
        // A table or column the address book lacks means no such values; anything else failed.
        if (!objQuery.objCursor.has_value() &&
            objDatabase.status().code() != Status::Code::Unsupported) {
            Report(objDatabase.status());
            objQuery.blnTried = false;
        }
    }
    if (!objQuery.objCursor.has_value()) {
        return nullptr;
    }
    if (!objQuery.objCursor->Requery({intContact})) {
        Report(objQuery.objCursor->status());
        return nullptr;
    }
    return objQuery.objCursor->EndOfFile() ? nullptr : &*objQuery.objCursor;
}

template <typename Row>
void ContactLookups::ReadRows(Query& objQuery, qint64 intContact, QList<Row>& clsRows,
                              const std::function<Row(const LookupTable::Row&)>& fncRow)
{
    if (!objQuery.blnWholeTried) {
        objQuery.blnWholeTried = true;
        Status status;
        objQuery.objWhole =
            LookupTable::Read(objDatabase, objQuery.strWholeSql, objQuery.clsColumns, &status);
        if (status.code() == Status::Code::Cancelled) {
            Report(status);
            return;
        }
    }
    if (objQuery.objWhole.has_value()) {
        const QList<LookupTable::Row>& clsFound = objQuery.objWhole->Rows(intContact);
        for (const LookupTable::Row& row : clsFound) {
            if (clsRows.size() >= kMostValuesPerContact) {
                ReportTooMany();
                return;
            }
            clsRows.append(fncRow(row));
        }
        return;
    }
    RecordCursor* objCursor = Run(objQuery, intContact);
    if (objCursor == nullptr) {
        return;
    }
    const int intColumns = static_cast<int>(objQuery.clsColumns.size());
    LookupTable::Row fields;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        if (clsRows.size() >= kMostValuesPerContact) {
            ReportTooMany();
            return;
        }
        fields.clear();
        for (int i = 0; i < intColumns; ++i) {
            fields.append(objCursor->FieldAt(i));
        }
        clsRows.append(fncRow(fields));
    }
    Report(objCursor->status());
}

void ContactLookups::LoadContact(std::optional<qint64> intContact)
{
    if (blnLoaded && intContact == intLoadedContact) {
        return;
    }
    blnLoaded = true;
    intLoadedContact = intContact;
    clsMultiValues.clear();
    clsEntries.clear();
    if (!intContact.has_value()) {
        return;
    }
    // The fields of the columns, in the order of Query::clsColumns.
    ReadRows<MultiValue>(
        objMultiValues, *intContact, clsMultiValues, [](const LookupTable::Row& fields) {
            return MultiValue{fields.at(0).IntegerValue(), fields.at(1).StringValue(),
                              fields.at(2).StringValue()};
        });
    ReadRows<Entry>(objEntries, *intContact, clsEntries, [](const LookupTable::Row& fields) {
        return Entry{fields.at(0).IntegerValue(), fields.at(1).StringValue(),
                     fields.at(2).StringValue(), fields.at(3).StringValue()};
    });
}

QString ContactLookups::EntryOf(qint64 intParent, const QString& strKey) const
{
    for (const Entry& objEntry : clsEntries) {
        if (objEntry.intParent == intParent && objEntry.strKey == strKey) {
            return objEntry.strValue;
        }
    }
    return {};
}

QString ContactLookups::fncContactEntryValue(std::optional<qint64> intContact,
                                             const QString& strKey)
{
    LoadContact(intContact);
    for (const Entry& objEntry : std::as_const(clsEntries)) {
        if (objEntry.strKey == strKey) {
            return objEntry.strValue;
        }
    }
    return {};
}

QString ContactLookups::fncContactMultiValue(std::optional<qint64> intContact, int intProperty,
                                             const QStringList& clsLabels)
{
    LoadContact(intContact);
    for (const MultiValue& objValue : std::as_const(clsMultiValues)) {
        if (objValue.intProperty == intProperty && clsLabels.contains(objValue.strLabel)) {
            return objValue.strValue;
        }
    }
    return {};
}

QString ContactLookups::fncContactSocialUsername(std::optional<qint64> intContact,
                                                 const QString& strService)
{
    LoadContact(intContact);
    for (const Entry& objEntry : std::as_const(clsEntries)) {
        if (objEntry.strKey == QStringLiteral("service") && objEntry.strLowerValue == strService) {
            return EntryOf(objEntry.intParent, QStringLiteral("username"));
        }
    }
    return {};
}

ContactAddress ContactLookups::fncContactAddress(std::optional<qint64> intContact)
{
    LoadContact(intContact);
    const QStringList clsParts = {QStringLiteral("street"), QStringLiteral("city"),
                                  QStringLiteral("state"), QStringLiteral("zip"),
                                  QStringLiteral("country")};
    for (const Entry& objEntry : std::as_const(clsEntries)) {
        if (clsParts.contains(objEntry.strKey)) {
            const qint64 intAddress = objEntry.intParent;
            return ContactAddress{EntryOf(intAddress, QStringLiteral("street")),
                                  EntryOf(intAddress, QStringLiteral("city")),
                                  EntryOf(intAddress, QStringLiteral("state")),
                                  EntryOf(intAddress, QStringLiteral("zip")),
                                  EntryOf(intAddress, QStringLiteral("country")),
                                  EntryOf(intAddress, QStringLiteral("countrycode"))};
        }
    }
    return {};
}

QString fncContactBirthdayText(const CursorField& objBirthday)
{
    const QString strText = objBirthday.StringValue().trimmed();
    if (strText.isEmpty()) {
        return {};
    }
    bool blnNumber = false;
    qint64 intSeconds = strText.toLongLong(&blnNumber);
    if (!blnNumber) {
        const double dblSeconds = strText.toDouble(&blnNumber);
        // Far beyond any calendar year this text can show; keeps the conversion defined.
        if (!blnNumber || !std::isfinite(dblSeconds) || std::fabs(dblSeconds) > 1e15) {
            return {};
        }
        intSeconds = static_cast<qint64>(std::trunc(dblSeconds));
    }
    // The UTC date of the moment, counted from 2001-01-01 (the address book's first day): a
    // moment before midnight UTC is the day before, whatever the local zone.
    const UtcParts parts = fncUtcPartsSince2001(intSeconds);
    if (parts.intYear < 1 || parts.intYear > 9999) {
        return {};
    }
    return QStringLiteral("%1-%2-%3")
        .arg(parts.intYear, 4, 10, QLatin1Char('0'))
        .arg(parts.intMonth, 2, 10, QLatin1Char('0'))
        .arg(parts.intDay, 2, 10, QLatin1Char('0'));
}

QString fncContactStreetLine(const QString& strStreet)
{
    QString strLine = strStreet;
    strLine.replace(u'\r', u' ').replace(u'\n', u' ');
    return strLine;
}

}  // namespace Export
