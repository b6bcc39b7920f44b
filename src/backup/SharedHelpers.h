#pragma once

#include <QString>

// The text after the last "/" of a path, letter case kept; empty when the text holds no "/" or
// ends with it (a bare file name gives empty text).
QString fncFilenameFromPath(const QString& strPath);

// The text after the last "." of a file name or path, letter case kept; empty when the text holds
// no "." or ends with it. "/" is not looked at, so in "x.y/z" the extension is "y/z".
QString fncExtensionFromFilename(const QString& strFilename);

// "/": the separator of paths inside the backup and of the links in exported pages.
QString fncPathSlash();

// The decimal text of intValue with "0" put in front until it has at least intWidth characters; a
// minus sign counts as a character and stays behind the zeros (-5 at width 3 gives "0-5"). A
// longer text comes back whole.
QString fncStringFromInteger(qint64 intValue, quint16 intWidth);

// The local time zone's offset from UTC at the present moment, in whole minutes east of UTC
// (daylight-saving time included), truncated toward zero. Reads the clock and the zone (TZ) anew
// at every call; 0 when the C library cannot convert the present time.
qint32 fncGMTOffsetMinutes();
