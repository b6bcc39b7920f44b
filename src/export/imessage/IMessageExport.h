#pragma once

class ExportHost;

namespace Export {

// Writes the received iMessages of the selected profile (the messages database's messages of the
// service "iMessage" not sent by the owner, each joined with its handle when it has one) into one
// HTML page of a folder that the user chooses, "IMESSAGE_Received_" + device name + ".html"
// (title "iMessage Received", a framed table), and copies their attachments into the folder
// "iMessage_Received_Data" beside it (fncWriteMessageAttachments), which the page shows as
// pictures or links. Dates count from 2001 from OS major version 6 on and from 1970 below.
// Nothing happens without a selected profile; an encrypted profile is refused with a stop box.
// The rest is the message export procedure (fncRunMessageExport), ending with the banner
// "iMessage Received extraction is completed successfully." once the page is written and every
// copy landed.
void fncSaveIMessageReceived(ExportHost& objHost);

// The same for the sent iMessages: "IMESSAGE_Sent_" + device name, the title "iMessage Sent", the
// folder "iMessage_Sent_Data", "Me" in the From column and the other party in the To column, and
// the banner "iMessage Sent extraction is completed successfully.".
void fncSaveIMessageSent(ExportHost& objHost);

}  // namespace Export
