#include "export/contacts/ContactLookups.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace Export {

namespace {

// The contact's ROWID as a bound value: an integer, or NULL (which matches nothing).
QVariant ContactValue(std::optional<qint64> intContact)
{
    return intContact.has_value() ? QVariant(*intContact) : QVariant();
}

const QString kEntrySql = QStringLiteral(
    "select * from ABMultiValueEntry  where parent_id in (select ROWID from ABMultiValue where "
    "record_id = ?) and key = (select ROWID from ABMultiValueEntryKey where lower(value) = ?)");

const QString kServiceProfileSql = QStringLiteral(
    "select parent_id from ABMultiValueEntry  where parent_id in (select ROWID from ABMultiValue "
    "where record_id = ?) and key = (select ROWID from ABMultiValueEntryKey where lower(value) = "
    "'service') and lower(value) = ?");

const QString kUsernameSql = QStringLiteral(
    "select * from ABMultiValueEntry  where parent_id = ? and key = (select ROWID from "
    "ABMultiValueEntryKey where lower(value) = 'username')");

// Every entry of the contact's first multi-value that holds a part of a postal address, with its
// key name in lower case.
const QString kAddressSql = QStringLiteral(
    "select lower(ABMultiValueEntryKey.value) as key, ABMultiValueEntry.value as value from "
    "ABMultiValueEntry join ABMultiValueEntryKey on ABMultiValueEntryKey.ROWID = "
    "ABMultiValueEntry.key where ABMultiValueEntry.parent_id = (select parent_id from "
    "ABMultiValueEntry where parent_id in (select ROWID from ABMultiValue where record_id = ?) "
    "and key in (select ROWID from ABMultiValueEntryKey where lower(value) in ('street', 'city', "
    "'state', 'zip', 'country')) order by parent_id limit 1)");

// The multi-value statement for a number of labels: "label = (...)" once per label, joined by
// " or " inside parentheses when there are several.
QString MultiValueSql(qsizetype intLabels)
{
    const QString strLabel =
        QStringLiteral("label = (select ROWID from ABMultiValueLabel where value = ?)");
    QString strSql =
        QStringLiteral("select * from ABMultiValue where property = ? and record_id = ?");
    if (intLabels == 1) {
        return strSql + QStringLiteral(" and ") + strLabel;
    }
    strSql += QStringLiteral(" and (");
    for (qsizetype i = 0; i < intLabels; ++i) {
        strSql += (i == 0 ? QString() : QStringLiteral(" or ")) + strLabel;
    }
    return strSql + u')';
}

constexpr qint64 kSecondsPerDay = 86400;

}  // namespace

RecordCursor* ContactLookups::Run(Lookup& objLookup, const QString& strSql,
                                  const QString& strColumn, const QVariantList& clsValues)
{
    if (!objLookup.blnTried) {
        objLookup.blnTried = true;
        // Compiled with NULLs, which match nothing, so the first run costs nothing.
        objLookup.objCursor = objDatabase.SQLSelect(strSql, QVariantList(clsValues.size()));
        if (objLookup.objCursor.has_value()) {
            objLookup.intValueColumn = objLookup.objCursor->ColumnIndex(strColumn);
        }
    }
    if (!objLookup.objCursor.has_value() || !objLookup.objCursor->Requery(clsValues) ||
        objLookup.objCursor->EndOfFile()) {
        return nullptr;
    }
    return &*objLookup.objCursor;
}

QString ContactLookups::FirstValue(Lookup& objLookup, const QString& strSql,
                                   const QVariantList& clsValues)
{
    const RecordCursor* objCursor = Run(objLookup, strSql, QStringLiteral("value"), clsValues);
    return objCursor != nullptr ? objCursor->FieldAt(objLookup.intValueColumn).StringValue()
                                : QString();
}

QString ContactLookups::fncContactEntryValue(std::optional<qint64> intContact,
                                             const QString& strKey)
{
    return FirstValue(objEntry, kEntrySql, {ContactValue(intContact), strKey});
}

QString ContactLookups::fncContactMultiValue(std::optional<qint64> intContact, int intProperty,
                                             const QStringList& clsLabels)
{
    if (clsLabels.isEmpty()) {
        return {};
    }
    QVariantList clsValues{intProperty, ContactValue(intContact)};
    for (const QString& strLabel : clsLabels) {
        clsValues.append(strLabel);
    }
    return FirstValue(clsMultiByLabelCount[clsLabels.size()], MultiValueSql(clsLabels.size()),
                      clsValues);
}

QString ContactLookups::fncContactSocialUsername(std::optional<qint64> intContact,
                                                 const QString& strService)
{
    const RecordCursor* objProfile =
        Run(objServiceProfile, kServiceProfileSql, QStringLiteral("parent_id"),
            {ContactValue(intContact), strService});
    if (objProfile == nullptr) {
        return {};
    }
    const qint64 intProfile = objProfile->FieldAt(objServiceProfile.intValueColumn).IntegerValue();
    return FirstValue(objUsername, kUsernameSql, {intProfile});
}

ContactAddress ContactLookups::fncContactAddress(std::optional<qint64> intContact)
{
    ContactAddress objAddress;
    RecordCursor* objCursor =
        Run(objAddressParts, kAddressSql, QStringLiteral("value"), {ContactValue(intContact)});
    if (objCursor == nullptr) {
        return objAddress;
    }
    const int intKeyColumn = objCursor->ColumnIndex(QStringLiteral("key"));
    const int intValueColumn = objAddressParts.intValueColumn;
    // The first entry of each key counts.
    QSet<QString> clsSeen;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        const QString strKey = objCursor->FieldAt(intKeyColumn).StringValue();
        QString* pPart = nullptr;
        if (strKey == QStringLiteral("street")) {
            pPart = &objAddress.strStreet;
        } else if (strKey == QStringLiteral("city")) {
            pPart = &objAddress.strCity;
        } else if (strKey == QStringLiteral("state")) {
            pPart = &objAddress.strState;
        } else if (strKey == QStringLiteral("zip")) {
            pPart = &objAddress.strZip;
        } else if (strKey == QStringLiteral("country")) {
            pPart = &objAddress.strCountry;
        } else if (strKey == QStringLiteral("countrycode")) {
            pPart = &objAddress.strCountryCode;
        }
        if (pPart != nullptr && !clsSeen.contains(strKey)) {
            clsSeen.insert(strKey);
            *pPart = objCursor->FieldAt(intValueColumn).StringValue();
        }
    }
    return objAddress;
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
    // Whole days from 2001-01-01 (the address book's first day), rounded down: a moment before
    // midnight UTC is the day before.
    qint64 intDays = intSeconds / kSecondsPerDay;
    if (intSeconds % kSecondsPerDay < 0) {
        --intDays;
    }
    const QDate objDate = QDate(2001, 1, 1).addDays(intDays);
    if (!objDate.isValid() || objDate.year() < 1 || objDate.year() > 9999) {
        return {};
    }
    return QStringLiteral("%1-%2-%3")
        .arg(objDate.year(), 4, 10, QLatin1Char('0'))
        .arg(objDate.month(), 2, 10, QLatin1Char('0'))
        .arg(objDate.day(), 2, 10, QLatin1Char('0'));
}

QString fncContactStreetLine(const QString& strStreet)
{
    QString strLine = strStreet;
    strLine.replace(u'\r', u' ').replace(u'\n', u' ');
    return strLine;
}

}  // namespace Export
