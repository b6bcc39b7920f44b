#pragma once

class ExportHost;

namespace Export {

// Writes the contacts of the selected profile's address book into a folder that the user
// chooses, in the format picked from the menu "VCards", "VCard", "CSV":
//  - "VCards": a folder "Contacts_" + device name holding one vCard file per contact, named
//    first name + " " + last name + ".vcf" (" (2)", " (3)"... when an earlier contact of the
//    export had the name);
//  - "VCard": one file "Contacts_" + device name + ".vcf" holding every contact's card;
//  - "CSV": one file "Contacts_" + device name + ".csv", a header line and one line per contact.
// Contacts are read with "select * from ABPerson" in the order the address book gives them.
// Nothing happens without a selected profile; an encrypted profile is refused with a stop box; a
// dismissed menu ends the export silently. The rest is the frame of fncRunSingleFileExport
// (questions, stop boxes, progress bar), ending with the banner "Contacts extraction is completed
// successfully." and "Goto File" aimed at the folder or file once it is written.
void fncSaveContacts(ExportHost& objHost);

}  // namespace Export
