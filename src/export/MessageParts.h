#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/SqlDatabase.h"
#include "export/LookupTable.h"
#include "export/MessageExport.h"
#include "export/MessagePage.h"
#include "export/OutputNames.h"
#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"
#include "platform/Status.h"

class TextWriter;

// The parts and attachments of the MMS and iMessage pages: the files a message carries are found
// among the manifest records of the profile, copied out of the backup into the data folder beside
// the page, and shown in the message's cell as a picture or a link to the copy.

namespace Export {

// The manifest records that can hold a message's files (domain "MediaDomain" and a path that
// contains "Library/SMS/", letter case ignored), found by the whole path they end in. Built once
// per export, so that a lookup costs the same however many records the manifest has. The records
// are copies (sharing the manifest's bytes) and stay valid while the index lives.
class MessageFileIndex
{
  public:
    MessageFileIndex() = default;

    explicit MessageFileIndex(const QList<ClsData>& clsRecords);

    // The records whose path contains strArea and is strName itself or ends in "/" followed by
    // strName (letter case ignored), in manifest order. strName may hold "/" (a relative path).
    QList<ClsData> Find(const QString& strName, QStringView strArea) const;

  private:
    // The records of one last path component, in manifest order. Their paths, case-folded as
    // UTF-8, are made on the first lookup of a path that needs them, and for a group of many
    // records every end of those paths after a "/" is indexed then too.
    struct Group
    {
        QList<ClsData> clsRecords;
        QList<QByteArray> clsPaths;
        std::optional<QHash<QByteArray, QList<qsizetype>>> dtnByEnd;
    };

    // The indexes in group.clsRecords of the records whose path is bytPath or ends in "/"
    // followed by it.
    static QList<qsizetype> Matching(Group& group, const QByteArray& bytPath);

    // Last path component, case-folded, as UTF-8 -> its group. Mutable: a group's index of path
    // ends is made when a lookup first needs it.
    mutable QHash<QByteArray, Group> dtnByName;
};

// An attachment's stored "filename" as a path inside the profile's "MediaDomain": a leading "~/"
// is removed; a path stored absolute ("/var/mobile/Library/SMS/...") is taken from its
// "Library/SMS/" on (letter case ignored); any other path is used as it stands.
QString fncAttachmentRelativePath(const QString& strFilename);

// The snippet that shows a copy in a message cell, as UTF-8: "<img src='<folder>/<name>' /></br>"
// when the extension (letter case ignored) is jpg, jpeg, bmp, gif or png, otherwise
// "<a href='<folder>/<name>'><name></a></br>". Inside src and href the folder and the name are
// percent-encoded (every byte of their UTF-8 but letters, digits and "-._~"), so the link opens
// the copy whatever its name holds; the link's text is the name HTML-escaped.
QByteArray fncPartSnippet(const QString& strDataFolderName, const QString& strCopyName,
                          const QString& strExtension);

// What the part and attachment writers of one export share: the manifest index, the profile
// folder, the lookups on the messages database (compiled on first use and run again for every
// message), the names of the copies and the account of them. Lives as long as the export's rows
// are written; the database given to the writers must stay connected meanwhile, and objHost,
// objFailures and objNewFiles must outlive the object.
class MessagePartLookups
{
  public:
    // strProfilePath is the profile folder's path, ending with "/". The window is given a turn
    // through objHost after every copy; lookups that fail are reported to objFailures; every copy
    // made under a name that nothing held is noted in objNewFiles.
    MessagePartLookups(const QString& strProfilePath, const QList<ClsData>& clsRecords,
                       ExportHost& objHost, LookupFailures& objFailures, NewFiles& objNewFiles);

    // Ok when every copy that was tried landed; otherwise IoError whose message says how many of
    // the files of the messages could not be copied into the data folder, and the first reason:
    // "2 of the 9 files of its messages could not be copied into <folder>.", a line break, the
    // reason.
    Status CopyStatus() const;

  private:
    friend void fncWriteMMSPieces(SqlDatabase&, const QString&, TextWriter&, const QString&,
                                  const OutputFolder&, MessagePartLookups&);
    friend void fncWriteMessageAttachments(SqlDatabase&, const QString&, TextWriter&,
                                           const QString&, const OutputFolder&,
                                           MessagePartLookups&);

    // A lookup made for each message. Its table is read whole once (LookupTable), in the order
    // of "message_id" and then of ROWID, as the query of one message gives its rows (through the
    // database's index on it when it has one, whichever way it runs), and each message
    // takes its rows from there: without that index a query per message would read the whole
    // table each time. When the table cannot be read whole, the lookup runs per message: the keys
    // of the messages that have rows in its table are read once, to pass over the others without
    // a query; when that read fails, or the table holds more keys than is worth keeping, every
    // message is looked up. The lookup is then compiled for the first message and run again with
    // the next one's key afterwards.
    struct Lookup
    {
        bool blnWholeTried = false;
        std::optional<LookupTable<LookupFields>> objWhole;
        bool blnKeysRead = false;
        bool blnKeysKnown = false;  // clsKeys holds the key of every message that has rows
        bool blnMissing = false;    // a table or column is missing: the messages have no parts
        QSet<qint64> clsKeys;  // the messages that have rows (it may hold a few that have none)
        std::optional<RecordCursor> objCursor;
        QList<int> clsColumns;  // the indexes of the columns the writer reads, in its order
    };

    // The statements of a lookup: the keys of the messages that have rows, the rows of one
    // message (its key bound), and the whole table (the key in its first column, fncLookupKeySql).
    struct LookupSql
    {
        const QString& strKeys;
        const QString& strRows;
        const QString& strWhole;
    };

    // Calls fncRow with the fields of clsColumns of each row of the message strMessageKey (bound
    // as a whole number), in the order of its lookup: from the table read whole when it could be,
    // or else from Run. Nothing when the key is no whole number, when the message has no rows or
    // when the lookup's table or one of clsColumns is missing; a lookup that fails is reported to
    // the failures, and the rows read before the failure count.
    void ForEachRow(Lookup& lookup, SqlDatabase& objDatabase, const LookupSql& sql,
                    const QStringList& clsColumns, const QString& strMessageKey,
                    const std::function<void(const LookupFields&)>& fncRow);

    // Runs the lookup sql.strRows for the message intKey, on the first row of its result; nullptr
    // when the message has no rows, when the lookup's table or one of clsColumns is missing (then
    // it is never tried again), or when the lookup fails (reported to the failures).
    RecordCursor* Run(Lookup& lookup, SqlDatabase& objDatabase, const LookupSql& sql,
                      const QStringList& clsColumns, qint64 intKey);

    // Reads the keys of strKeysSql into lookup.clsKeys.
    void ReadKeys(Lookup& lookup, SqlDatabase& objDatabase, const QString& strKeysSql);

    // Copies the stored file of the first record of clsRecords whose file the backup holds into
    // the data folder, named strStem + "." + strExtension (see CopyFirstStored), and writes its
    // snippet when the copy is there, unless clsShown (the copies this message showed) has it.
    void ShowCopy(const QList<ClsData>& clsRecords, TextWriter& objWriter,
                  const QString& strDataFolderName, const OutputFolder& objDataFolder,
                  const QString& strStem, const QString& strExtension, QSet<QString>& clsShown);

    // The name of the copy of strStem + "." + strExtension in the data folder, copying it first
    // when this export has not tried it yet; nothing when it did not land. The copy gets the first
    // name of OutputNames that no entry of the folder holds, or whose file holds the same bytes
    // (that file is then kept and shown, not copied again); an entry of other bytes, a folder or a
    // link is never replaced.
    std::optional<QString> CopyFirstStored(const QList<ClsData>& clsRecords,
                                           const OutputFolder& objDataFolder,
                                           const QString& strStem, const QString& strExtension);

    QString strProfilePath;
    MessageFileIndex objIndex;
    ExportHost& objHost;
    LookupFailures& objFailures;
    NewFiles& objNewFiles;
    Lookup objPieces;
    Lookup objAttachments;
    OutputNames objNames;
    QHash<QString, std::optional<QString>> dtnCopied;  // name from the database -> the copy's name
    int intFailed = 0;
    QString strFirstFailure;
    QString strDataFolderPath;  // the data folder's full path, once a copy was tried
};

// Writes the parts of one MMS of the old messages schema into its open message cell, in the order
// of its rows in "msg_pieces" (those with a "content_type"). strMessageKey is the message's
// "ROWID"; a key that is no whole number gives no parts. A part of type "application/smil" and a
// part without "content_loc" are passed over; a "text/plain" part writes its "data", HTML-escaped,
// and "</br>"; any other part is the file of the record of "MediaDomain" whose path lies in
// "Library/SMS/Parts/" and is or ends in "/<message_id>-<part_id>.<extension of content_loc>",
// copied as that name (made one safe name, cut to fit, " (2)"... when the export or the folder
// has it already) into objDataFolder and shown by fncPartSnippet. The first such record whose
// stored file the backup holds (a regular file: a FIFO, device or folder counts as missing) is
// copied, once per name and export; a part whose copy did not land writes nothing, and a name is
// shown at most once per message. A missing table or column gives no parts; a lookup that fails
// is reported to the export's failures and the message keeps the parts read before it.
void fncWriteMMSPieces(SqlDatabase& objDatabase, const QString& strMessageKey,
                       TextWriter& objWriter, const QString& strDataFolderName,
                       const OutputFolder& objDataFolder, MessagePartLookups& lookups);

// The same for the attachments of one message of the new messages schema, its rows of "attachment"
// joined with "message_attachment_join" in the order of "attachment_id" (as the device's unique
// index on the message and attachment keys gives them), then of the join row's "ROWID": each
// attachment is the file of the record of "MediaDomain" whose path lies in "Library/SMS/" and is
// or ends in "/" followed by fncAttachmentRelativePath of its "filename"; it is copied as
// "<ROWID>.<extension of filename>".
void fncWriteMessageAttachments(SqlDatabase& objDatabase, const QString& strMessageKey,
                                TextWriter& objWriter, const QString& strDataFolderName,
                                const OutputFolder& objDataFolder, MessagePartLookups& lookups);

// Which writer completes the message cells of a page.
enum class MessagePartSource {
    Pieces,      // fncWriteMMSPieces: the old schema's MMS parts
    Attachments  // fncWriteMessageAttachments: the new schema's attachments
};

// What one export of a page of messages with their files has of its own.
struct MessagePageKind
{
    MessageDirection enuDirection = MessageDirection::Received;
    CountKind enuCount = CountKind::MMSReceived;
    QStringView strNoneFound;   // the note when there is nothing to export
    QStringView strNamePrefix;  // the page is named this + the device name + ".html"
    QStringView strDataFolder;  // the folder of the copies beside the page
    QStringView strTitle;       // the page's title
    QStringView strBanner;      // the banner once the page and its copies are written
};

// Runs the export of one page of messages (the message export procedure, fncRunMessageExport)
// whose message cells carry the messages' files: the table is framed ("border=1 cellpadding=3
// cellspacing=1 rules=ROWS frame=BOX"); each row is the row start of the kind's direction, then
// the writer of enuSource with the message's "ROWID" and the data folder, then the row end.
// intOSMajor picks the epoch of the dates, and the party column unless strPartyColumn names it.
// The manifest index and the lookups are made once, when the query has rows, from objHost's
// selected profile and manifest; when copies into the data folder failed, a stop box says so
// instead of the banner.
void fncRunMessagePageExport(ExportHost& objHost, const MessagePageKind& kind, qint32 intOSMajor,
                             const QString& strQuery, const QString& strPartyColumn,
                             MessagePartSource enuSource);

}  // namespace Export
