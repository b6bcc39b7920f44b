/*
 * Hands out one UID per contact and remembers each one in a set that lives as long as the object.
 * A stored identifier is tried first; when it is empty or taken, a UUID is derived by hashing a
 * name. As nothing here is random, the same rows asked in the same order give the same UIDs again.
 */
#include "export/contacts/ContactUids.h"

#include <QUuid>
#include <utility>

#include "backup/TextEscaping.h"
#include "export/contacts/ContactRow.h"

namespace Export {

namespace {

// The namespace of the UUIDs made for the contacts' cards.
const QUuid kContactNamespace(0x89ce3a93, 0x0b9f, 0x4ad3, 0x9c, 0x48, 0x9e, 0x58, 0xfa, 0x85, 0x87,
                              0x46);

}  // namespace

ContactUids::ContactUids(QString strDevice) : strDevice(std::move(strDevice)) {}

bool ContactUids::Give(const QString& strUid)
{
    const QByteArray bytUid = strUid.toUtf8();
    if (clsGiven.contains(bytUid)) {
        return false;
    }
    clsGiven.insert(bytUid);
    return true;
}

QString ContactUids::Next(const RecordCursor& objCursor, const ContactColumns& objColumns)
{
    // Counted on every call, even when the stored identifier is used, so the place is the row's
    // position from 0 and not the number of fallbacks.
    const qint64 intPlace = intRow++;
    // Escaped before the comparison, so that two identifiers that differ only in what escaping
    // removes count as the same.
    QString strStored = fncVCardEscape(fncContactText(objCursor, objColumns.intGuid));
    if (!strStored.isEmpty() && Give(strStored)) {
        return strStored;
    }
    const std::optional<qint64> intRowId = fncContactRowId(objCursor, objColumns);
    // The word "place" keeps the two kinds of name apart: for a device D, ROWID 7 gives "D/7" and
    // the eighth row without a ROWID gives "D/place 7".
    const QString strName =
        strDevice + (intRowId.has_value() ? QStringLiteral("/") + QString::number(*intRowId)
                                          : QStringLiteral("/place ") + QString::number(intPlace));
    // A version 5 UUID depends on its name alone, so a retry needs a new name: "D/7", then
    // "D/7/2", then "D/7/3".
    for (qint64 intTry = 1;; ++intTry) {
        const QString strTry =
            intTry == 1 ? strName : strName + QStringLiteral("/") + QString::number(intTry);
        QString strUid =
            QUuid::createUuidV5(kContactNamespace, strTry).toString(QUuid::WithoutBraces);
        if (Give(strUid)) {
            return strUid;
        }
    }
}

}  // namespace Export
