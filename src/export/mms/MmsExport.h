#pragma once

class ExportHost;

namespace Export {

// Writes the received MMS of the selected profile into one HTML page of a folder that the user
// chooses, "MMS_Received_" + device name + ".html" (title "MMS Received", a framed table), and
// copies the files they carry into the folder "MMS_Received_Data" beside it, which the page shows
// as pictures or links. Below OS major version 6 (intOSVersionMajor) the messages are those of
// the old schema without text (flags 2) and their files the parts of "msg_pieces"
// (fncWriteMMSPieces); from 6 on the SMS-service messages with a subject or an attachment, each
// joined with its handle when it has one, and their files the attachments
// (fncWriteMessageAttachments). Nothing happens without a selected profile; an encrypted profile
// is refused with a stop box. The rest is the message export procedure (fncRunMessageExport): the
// data folder is made whatever the answer to the overwrite question, and the banner "MMS Received
// extraction is completed successfully." shows once the page is written and every copy landed.
void fncSaveMMSReceived(ExportHost& objHost);

// The same for the sent MMS (flags 3; is_from_me 1): "MMS_Sent_" + device name, the title "MMS
// Sent", the folder "MMS_Sent_Data", "Me" in the From column and the other party in the To column,
// and the banner "MMS Sent extraction is completed successfully.".
void fncSaveMMSSent(ExportHost& objHost);

}  // namespace Export
