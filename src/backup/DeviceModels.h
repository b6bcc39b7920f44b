#pragma once

#include <QString>

// The model name shown for a device's product type (for example "iPhone4,1" gives "iPhone 4S"):
// the name of the first known model key that occurs anywhere in the type, letter case ignored;
// the type itself when no key occurs.
QString fncDeviceFromProductType(const QString& strProductType);

// Orders two dotted version texts by their major, minor and patch numbers: 1 when strVersion reads
// higher than strOther, -1 when lower, 0 when equal. Each number is the low 8 bits of the integer
// at the start of its part (so 256 reads as 0 and 300 as 44). A text without "." reads 0.0.0, one
// with a single "." reads major.0.0, and everything after the second "." is the patch part.
qint32 fncVersionCompare(const QString& strVersion, const QString& strOther);

// The major number of a dotted version text as fncVersionCompare reads it: 0 to 255, and 0 for a
// text without ".".
qint32 fncVersionMajorStrToInt(const QString& strVersion);

// The number written at the start of a text (ASCII digits, an optional leading "-", an optional
// "." followed by more digits) with its fraction cut off toward zero. 0 when the text does not
// begin with a number; nothing before the number is skipped, blanks included. A number beyond the
// 32-bit range gives the nearest 32-bit value.
qint32 fncIntegerFromString(const QString& strText);
