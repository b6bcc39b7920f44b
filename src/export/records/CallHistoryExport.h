#pragma once

#include <QByteArray>
#include <QString>

class ExportHost;

namespace Export {

// The duration of a call of intSeconds as "<h>h <m>m <s>s" (for example 3661 gives "1h 1m 1s"):
// whole hours, however many, then the minutes and seconds left. A negative duration gives
// "0h 0m 0s".
QString fncCallDurationText(qint64 intSeconds);

// The header line of the call-history CSV file, "From","To","Start Date Time","Duration" with CR
// LF, in UTF-8.
QByteArray fncCallHistoryCsvHeader();

// One line of the call-history CSV file in UTF-8: the four fields between double quotes, joined by
// commas, ended by CR LF. strAddress is the other party as stored; a double quote in it is
// doubled. blnIncoming puts it in "From" and "Me" in "To"; otherwise "Me" calls it. intDate counts
// seconds from 1970-01-01 00:00:00 UTC and is written as the local time of that moment
// ("YYYY-MM-DD HH:MM:SS"); intDuration as fncCallDurationText writes it.
QByteArray fncCallHistoryCsvRow(bool blnIncoming, const QString& strAddress, qint64 intDate,
                                qint64 intDuration);

// Writes the call history of the selected profile into one CSV file of a folder that the user
// chooses, "CallHistory_" + device name + ".csv": the UTF-8 byte-order mark, the header line and a
// line for each call that the device received ("flags" 4) or made ("flags" 5), in the order of the
// database; calls of other flags get no line but move the progress bar like the others. Nothing
// happens without a selected profile; an encrypted profile is refused with a stop box. The rest is
// the single-file export procedure (fncRunSingleFileExport): the overwrite question names the file
// alone, and the banner "Call History extraction is completed successfully." shows once the file is
// written.
void fncSaveCallHistory(ExportHost& objHost);

}  // namespace Export
