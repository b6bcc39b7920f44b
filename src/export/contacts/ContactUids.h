#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class RecordCursor;

namespace Export {

struct ContactColumns;

// The UID of each vCard of one export of the contacts: one per card, never the same for two cards
// of the export, and the same for a contact in every export of the same backup (the folder of
// cards and the single file alike, as both write the contacts in the order of the address book's
// query). Made once per export and asked once per contact, in the order the cards are written.
class ContactUids
{
  public:
    // strDevice: the identifier of the backed-up device (the name of the profile's folder, which
    // the backup names by it).
    explicit ContactUids(QString strDevice);

    // The UID of the contact on which objCursor stands, as its card writes it (a vCard text value,
    // escaped):
    //  - the identifier the address book keeps for the contact (the "guid" column), when it holds
    //    one that no earlier card of the export was given;
    //  - else (no such column, an empty identifier, or one shared with an earlier contact) a UUID
    //    (version 5: the SHA-1 of a name) of the device's identifier and the contact's ROWID, or of
    //    its place in the export when the row has no ROWID. Where that, too, was given already (a
    //    ROWID twice, an identifier stored as another contact's UUID), a number is added to the
    //    name until the UUID is one that no card of the export has.
    // The UUID does not show the device's identifier itself.
    QString Next(const RecordCursor& objCursor, const ContactColumns& objColumns);

  private:
    // Records strUid (as written) as given; false when a card of the export has it already.
    bool Give(const QString& strUid);

    QString strDevice;
    qint64 intRow = 0;
    // The UIDs given so far, as the file holds them (UTF-8).
    QSet<QByteArray> clsGiven;
};

}  // namespace Export
