#pragma once

class ExportHost;

namespace Export {

// Writes the received SMS of the selected profile into one file of a folder that the user
// chooses: "SMS_Received_" + device name + ".html" (an HTML table) or ".csv", as picked from the
// format menu ("CSV", "HTML"). Reads the messages database in the old schema below OS major
// version 6 and in the new one from 6 on (intOSVersionMajor). Nothing happens without a selected
// profile; an encrypted profile is refused with a stop box; a dismissed menu ends the export
// silently. The rest is the message export procedure (fncRunMessageExport), ending with the banner
// "SMS Received extraction is completed successfully." once the file is written.
void fncSaveSMSReceived(ExportHost& objHost);

// The same for the sent SMS: "SMS_Sent_" + device name, the banner "SMS Sent extraction is
// completed successfully.".
void fncSaveSMSSent(ExportHost& objHost);

}  // namespace Export
