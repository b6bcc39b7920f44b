#pragma once

#include <QString>

// A name built from backup data (a device name, a file name, an extension, a number) made into
// one path component, so that the file it names lies directly inside the folder the user chose:
// "/" and NUL become "_"; an empty name becomes "_", and "." and ".." become "_" and "__".
// Everything else stays as it is.
QString fncSafeFileName(const QString& strName);

// Text from the backup made safe as the content of an HTML element: "&", "<" and ">" become
// "&amp;", "&lt;" and "&gt;". Line breaks and every other character stay as they are.
QString fncHtmlEscape(const QString& strText);

// Text from the backup made safe inside a quoted HTML attribute value (single or double quotes):
// as fncHtmlEscape, and '"' and "'" become "&quot;" and "&#39;".
QString fncHtmlAttributeEscape(const QString& strText);

// Text from the backup made safe inside a double-quoted CSV field: each '"' is doubled. The
// caller writes the surrounding quotes; commas and line breaks need nothing more inside them.
QString fncCsvEscape(const QString& strText);

// Text from the backup made safe as a vCard text value (or one component of a structured value):
// "\" becomes "\\", "," becomes "\,", ";" becomes "\;", and each line break (CR LF, LF or CR)
// becomes "\n", so a value never starts a new property or card. The other control characters
// (U+0000 to U+001F but tab, and U+007F), which a vCard cannot carry, are dropped. Apply it to
// the raw text, not to text whose line breaks were already replaced.
QString fncVCardEscape(const QString& strText);

// The same escaping for an iCalendar TEXT value ("\", ",", ";", line breaks; control characters
// other than tab dropped).
QString fncICalendarEscape(const QString& strText);

// Appends one content line of a vCard or iCalendar file to strOut: strName (the property name,
// its parameters and the colon) and strValue, which hold no line break, followed by CR LF. A line
// longer than 75 octets of UTF-8 is folded: CR LF and one blank go in before the character that
// would pass 75 octets, so that every physical line, its leading blank included, holds at most 75
// octets and no character is ever split (a surrogate pair counts as one character of four octets,
// a lone surrogate as the three octets of U+FFFD that UTF-8 writes for it).
void fncAppendFoldedLine(QString& strOut, QStringView strName, QStringView strValue = {});
