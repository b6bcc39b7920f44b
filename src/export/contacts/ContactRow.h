#pragma once

#include <QString>
#include <optional>

class RecordCursor;

namespace Export {

// The columns of the contact query ("select * from ABPerson") that the card and the CSV line
// read, looked up once per export. A column that the address book lacks reads as empty text.
struct ContactColumns
{
    explicit ContactColumns(const RecordCursor& objCursor);

    int intRowId;
    int intFirst;
    int intLast;
    int intMiddle;
    int intPrefix;
    int intSuffix;
    int intNickname;
    int intOrganization;
    int intDepartment;
    int intJobTitle;
    int intBirthday;
    int intNote;
    // The identifier that newer address books keep for the contact ("guid").
    int intGuid;
};

// The text of a column of the contact on which objCursor stands (empty for NULL or a missing
// column).
QString fncContactText(const RecordCursor& objCursor, int intColumn);

// The contact's ROWID, the number its values are looked up by; nothing when the row has none or
// it is not a whole number.
std::optional<qint64> fncContactRowId(const RecordCursor& objCursor,
                                      const ContactColumns& objColumns);

}  // namespace Export
