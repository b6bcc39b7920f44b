#include "export/contacts/ContactLookups.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/UtcParts.h"

namespace Export {

namespace {

// Every multi-value of the contact (telephone numbers, e-mail addresses, addresses, profiles...)
// with its property and its label's text.
const QString kMultiValuesSql = QStringLiteral(
    "select property, (select value from ABMultiValueLabel where ROWID = ABMultiValue.label) as "
    "label, value from ABMultiValue where record_id = ?");

// The same for every contact, in the order of record_id, then of property, then of ROWID: the rows
// of one property of a contact (all that a lookup reads) come in the order in which the contact's
// own query gives them, through the address book's index on (record_id, property) without a sort,
// and whichever way an index on record_id runs (a table read backwards through a descending index
// would give them newest first).
const QString kMultiValuesWholeSql =
    QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("record_id"), LookupKey::Integer) +
    QStringLiteral(
        ", property, (select value from ABMultiValueLabel where ROWID = ABMultiValue.label) as "
        "label, value from ABMultiValue order by record_id, property, ROWID");

// Every entry of the contact's multi-values (the parts of an address, of a social profile...)
// with its key's name in lower case, and its value as stored and in lower case.
const QString kEntriesSql = QStringLiteral(
    "select parent_id, lower((select value from ABMultiValueEntryKey where ROWID = "
    "ABMultiValueEntry.key)) as key, value, lower(value) as lowered from ABMultiValueEntry  where "
    "parent_id in (select ROWID from ABMultiValue where record_id = ?)");

// The same for every contact, joined with the multi-values the entries belong to.
const QString kEntriesWholeSql =
    QStringLiteral("select ") +
    fncLookupKeySql(QStringLiteral("ABMultiValue.record_id"), LookupKey::Integer) +
    QStringLiteral(
        ", ABMultiValueEntry.parent_id as parent_id, lower((select value from "
        "ABMultiValueEntryKey where ROWID = ABMultiValueEntry.key)) as key, "
        "ABMultiValueEntry.value as value, lower(ABMultiValueEntry.value) as lowered from "
        "ABMultiValueEntry join ABMultiValue on ABMultiValueEntry.parent_id = ABMultiValue.ROWID");

}  // namespace

ContactLookups::ContactLookups(SqlDatabase& objDatabase, LookupFailures* objFailures)
    : objDatabase(objDatabase),
      objFailures(objFailures),
      objMultiValues(
          kMultiValuesSql, kMultiValuesWholeSql,
          {QStringLiteral("property"), QStringLiteral("label"), QStringLiteral("value")},
          [this](const RecordCursor& objCursor, const QList<int>& clsColumns, qint64* pCharacters) {
              MultiValue objValue{objCursor.IntegerAt(clsColumns.at(0)),
                                  Shared(objCursor.StringAt(clsColumns.at(1))),
                                  objCursor.StringAt(clsColumns.at(2))};
              *pCharacters += objValue.strValue.size();
              return objValue;
          }),
      objEntries(
          kEntriesSql, kEntriesWholeSql,
          {QStringLiteral("parent_id"), QStringLiteral("key"), QStringLiteral("value"),
           QStringLiteral("lowered")},
          [this](const RecordCursor& objCursor, const QList<int>& clsColumns, qint64* pCharacters) {
              Entry objEntry{objCursor.IntegerAt(clsColumns.at(0)),
                             Shared(objCursor.StringAt(clsColumns.at(1))),
                             objCursor.StringAt(clsColumns.at(2)),
                             objCursor.StringAt(clsColumns.at(3))};
              // Most values have no capitals: one copy serves both.
              if (objEntry.strLowerValue == objEntry.strValue) {
                  objEntry.strLowerValue = objEntry.strValue;
              } else {
                  *pCharacters += objEntry.strLowerValue.size();
              }
              *pCharacters += objEntry.strValue.size();
              return objEntry;
          })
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

QString ContactLookups::Shared(const QString& strText)
{
    return *clsSharedTexts.insert(strText);
}

template <typename Row>
RecordCursor* ContactLookups::Run(Query<Row>& objQuery, qint64 intContact)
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
void ContactLookups::ReadRows(Query<Row>& objQuery, qint64 intContact, QList<Row>& clsRows)
{
    if (!objQuery.blnWholeTried) {
        objQuery.blnWholeTried = true;
        Status status;
        objQuery.objWhole = LookupTable<Row>::Read(objDatabase, objQuery.strWholeSql,
                                                   objQuery.clsColumns, objQuery.fncRow, &status);
        if (status.code() == Status::Code::Cancelled) {
            Report(status);
            return;
        }
    }
    if (objQuery.objWhole.has_value()) {
        const QList<Row>& clsFound = objQuery.objWhole->Rows(intContact);
        clsRows = clsFound.mid(0, kMostValuesPerContact);
        if (clsFound.size() > kMostValuesPerContact) {
            ReportTooMany();
        }
        return;
    }
    RecordCursor* objCursor = Run(objQuery, intContact);
    if (objCursor == nullptr) {
        return;
    }
    // The query's columns, in their order.
    QList<int> clsColumns;
    for (int i = 0; i < objQuery.clsColumns.size(); ++i) {
        clsColumns.append(i);
    }
    qint64 intCharacters = 0;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        if (clsRows.size() >= kMostValuesPerContact) {
            ReportTooMany();
            return;
        }
        clsRows.append(objQuery.fncRow(*objCursor, clsColumns, &intCharacters));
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
    ReadRows(objMultiValues, *intContact, clsMultiValues);
    ReadRows(objEntries, *intContact, clsEntries);
    // The entries in the order of their multi-values, as the address book's index on parent_id
    // gives them; those of one multi-value in the order read.
    std::stable_sort(clsEntries.begin(), clsEntries.end(),
                     [](const Entry& a, const Entry& b) { return a.intParent < b.intParent; });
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
