/*
 * Adds the media of messages to an HTML export: it finds the parts or attachments of a message in
 * the database, matches them to stored files of the backup, copies those into the data folder and
 * writes a picture or link into the open message cell. The manifest's records are indexed by file
 * name once, when the rows begin. Database rows come from a whole-table read if that succeeds,
 * otherwise from one query per message, limited by the set of keys known to have rows. Copies are
 * remembered by name across messages, and failed ones are counted, so that the check after the
 * rows can report them.
 */
#include "export/MessageParts.h"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "backup/ClsBackupProfile.h"
#include "backup/SharedHelpers.h"
#include "backup/TextEscaping.h"
#include "platform/FileCopy.h"
#include "platform/OutputFolder.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

const QString kMediaDomain = QStringLiteral("MediaDomain");
// Lies inside kMessagesArea. The index is built for the wider area, so that a search in either one
// can be answered from it.
const QString kPartsArea = QStringLiteral("Library/SMS/Parts/");
const QString kMessagesArea = QStringLiteral("Library/SMS/");

// The queries, with the message's key bound instead of written into the text, and the keys of the
// messages for which they can give rows.
const QString kPiecesKeysQuery =
    QStringLiteral("select message_id from msg_pieces where content_type is not null");
const QString kAttachmentsKeysQuery =
    QStringLiteral("select message_id from message_attachment_join");
const QString kPiecesQuery =
    QStringLiteral("select * from msg_pieces  where content_type is not null and message_id = ?");
const QString kAttachmentsQuery = QStringLiteral(
    "select * from attachment, message_attachment_join where message_id = ? and "
    "attachment.ROWID = message_attachment_join.attachment_id");

// The same for every message, in the order of message_id and, within a message, the order in which
// the query of one message gives its rows, whichever way an index on message_id runs (one read
// backwards would give a message's rows last first). A message's parts come in the order of the
// ROWID of msg_pieces. Its attachments come in the order of attachment_id, then of the ROWID of
// message_attachment_join: the query of one message runs on the device's unique index on
// (message_id, attachment_id), which gives them so, and the same index gives the whole read its
// order without a sort, also where another index on message_id alone exists.
const QString kPiecesWholeQuery =
    QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("message_id"), LookupKey::Integer) +
    QStringLiteral(
        ", * from msg_pieces  where content_type is not null order by message_id, ROWID");
// The key expression stands ahead of the other columns here too, and the join is the one of
// kAttachmentsQuery without the condition on a single message.
const QString kAttachmentsWholeQuery =
    QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("message_id"), LookupKey::Integer) +
    QStringLiteral(
        ", * from attachment, message_attachment_join where attachment.ROWID = "
        "message_attachment_join.attachment_id order by message_attachment_join.message_id, "
        "message_attachment_join.attachment_id, message_attachment_join.ROWID");

const QByteArray kBreak = QByteArrayLiteral("</br>");

// The most keys of messages with parts or attachments kept in memory; a table that holds more
// (no device stores a million attachments) is looked up message by message instead.
constexpr qsizetype kMostKeysKept = qsizetype{1} << 20;

// The key under which the index keeps a name: its case-folded text as UTF-8.
QByteArray NameKey(QStringView strName)
{
    // Folding makes names that differ in letter case meet under one key: "IMG_0001.JPG" and
    // "img_0001.jpg" both become "img_0001.jpg".
    return strName.toString().toCaseFolded().toUtf8();
}

// The key of a path as the manifest stores it (UTF-8): an ASCII path folds to its lowercase
// bytes, without being decoded; any other is decoded and folded as NameKey does.
QByteArray PathKey(QByteArrayView bytPath)
{
    // For ASCII, lowercasing gives the same bytes as case folding. Keys made on either route are
    // therefore comparable with those of NameKey, which the lookups rely on.
    const bool blnAscii =
        std::all_of(bytPath.begin(), bytPath.end(), [](char chr) { return (chr & 0x80) == 0; });
    return blnAscii ? bytPath.toByteArray().toLower() : NameKey(ClsData::DecodeText(bytPath));
}

char AsciiLower(char chr)
{
    return chr >= 'A' && chr <= 'Z' ? static_cast<char>(chr - 'A' + 'a') : chr;
}

// Whether bytText holds bytPart, ASCII letter case ignored (bytPart is ASCII). Works on the stored
// bytes, so the records that cannot match are passed over without being decoded.
bool ContainsCaseless(QByteArrayView bytText, QByteArrayView bytPart)
{
    // An empty bytPart is found in any text, because std::search then returns the beginning,
    // except that an empty text gives its end and so counts as no match.
    return std::search(bytText.begin(), bytText.end(), bytPart.begin(), bytPart.end(),
                       [](char a, char b) { return AsciiLower(a) == AsciiLower(b); }) !=
           bytText.end();
}

bool IsMediaDomain(QByteArrayView bytDomain)
{
    static const QByteArray bytMedia = kMediaDomain.toLatin1();
    // With equal sizes, containing the name can only mean being equal to it, so this is a
    // comparison that ignores letter case.
    return bytDomain.size() == bytMedia.size() && ContainsCaseless(bytDomain, bytMedia);
}

bool IsPicture(const QString& strExtension)
{
    for (const char* pPicture : {"jpg", "jpeg", "bmp", "gif", "png"}) {
        if (strExtension.compare(QLatin1String(pPicture), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool SameText(const QString& strA, QStringView strB)
{
    return strA.compare(strB, Qt::CaseInsensitive) == 0;
}

// The message's key as the number that is bound into the lookups; nothing when it is no whole
// number.
std::optional<qint64> MessageKey(const QString& strMessageKey)
{
    bool blnNumber = false;
    // Accepts the whole text or nothing: "12" gives 12, while an empty text, "12a" or a number
    // beyond 64 bits gives no key.
    const qint64 intKey = strMessageKey.toLongLong(&blnNumber);
    return blnNumber ? std::optional<qint64>(intKey) : std::nullopt;
}

}  // namespace

MessageFileIndex::MessageFileIndex(const QList<ClsData>& clsRecords)
{
    static const QByteArray bytArea = kMessagesArea.toLatin1();
    for (const ClsData& record : clsRecords) {
        const QByteArrayView bytPath = record.bytPath();
        // Both tests work on undecoded bytes, so a record outside the area costs no text
        // conversion. The area may stand anywhere in the path here; Find checks its own area
        // again.
        if (!IsMediaDomain(record.bytDomain()) || !ContainsCaseless(bytPath, bytArea)) {
            continue;
        }
        // Groups the records by the last part of their path: "Library/SMS/Parts/ab/12-0.jpg" goes
        // under "12-0.jpg". Without a slash lastIndexOf gives -1, and the whole path is the name.
        dtnByName[PathKey(bytPath.sliced(bytPath.lastIndexOf('/') + 1))].clsRecords.append(record);
    }
}

QList<qsizetype> MessageFileIndex::Matching(Group& group, const QByteArray& bytPath)
{
    // A few records are compared one by one; many (every voice message is "Audio Message.caf")
    // through an index of the ends of their paths, made once, so that lookups stay cheap however
    // many records share a name.
    constexpr qsizetype kComparedOneByOne = 16;
    // Folded paths are made at the first search with a path and then kept. They stand in the order
    // of clsRecords, so an index into one list is valid in the other. A group has at least one
    // record, so an empty list means not made yet.
    if (group.clsPaths.isEmpty()) {
        for (const ClsData& record : std::as_const(group.clsRecords)) {
            group.clsPaths.append(PathKey(record.bytPath()));
        }
    }
    if (group.clsPaths.size() <= kComparedOneByOne) {
        QList<qsizetype> clsFound;
        for (qsizetype i = 0; i < group.clsPaths.size(); ++i) {
            const QByteArray& bytRecordPath = group.clsPaths.at(i);
            // The position just before the searched end. For "library/sms/parts/a/b.jpg" (25
            // bytes) and "a/b.jpg" (7 bytes) it is 17, where a slash stands, so the path matches.
            // Without the slash test, "parts/xa/b.jpg" would match as well.
            const qsizetype intBefore = bytRecordPath.size() - bytPath.size() - 1;
            if (bytRecordPath == bytPath || (intBefore >= 0 && bytRecordPath.at(intBefore) == '/' &&
                                             bytRecordPath.endsWith(bytPath))) {
                clsFound.append(i);
            }
        }
        return clsFound;
    }
    if (!group.dtnByEnd.has_value()) {
        QHash<QByteArray, QList<qsizetype>>& dtnByEnd = group.dtnByEnd.emplace();
        // Files each path under itself and under what follows each of its slashes: "a/b/c" is
        // found as "a/b/c", "b/c" and "c". These are the ends the comparison above accepts, and
        // the indexes again come in ascending order, so both ways give the same result.
        for (qsizetype i = 0; i < group.clsPaths.size(); ++i) {
            const QByteArray& bytRecordPath = group.clsPaths.at(i);
            dtnByEnd[bytRecordPath].append(i);
            for (qsizetype intSlash = bytRecordPath.indexOf('/'); intSlash >= 0;
                 intSlash = bytRecordPath.indexOf('/', intSlash + 1)) {
                dtnByEnd[bytRecordPath.sliced(intSlash + 1)].append(i);
            }
        }
    }
    // An end that is not in the index gives an empty list.
    return group.dtnByEnd->value(bytPath);
}

QList<ClsData> MessageFileIndex::Find(const QString& strName, QStringView strArea) const
{
    QList<ClsData> clsFound;
    if (strName.isEmpty()) {
        return clsFound;
    }
    const qsizetype intSlash = strName.lastIndexOf(u'/');
    const auto it = dtnByName.find(NameKey(QStringView(strName).sliced(intSlash + 1)));
    if (it == dtnByName.end()) {
        return clsFound;
    }
    // Matching fills the group's caches although Find is const, so concurrent searches on one
    // index would need a lock.
    Group& group = it.value();
    // A name without "/" is the last part of every record of its group.
    const QList<qsizetype> clsMatching =
        intSlash < 0 ? QList<qsizetype>() : Matching(group, NameKey(strName));
    // Without a slash, i is itself the record's index; with one, it runs over the matches and is
    // translated to a record's index below.
    const qsizetype intCount = intSlash < 0 ? group.clsRecords.size() : clsMatching.size();
    for (qsizetype i = 0; i < intCount; ++i) {
        const ClsData& record = group.clsRecords.at(intSlash < 0 ? i : clsMatching.at(i));
        // Narrows the matches to the caller's area, for example to the parts folder within the
        // messages area. The order of the manifest is kept, which decides the record that is tried
        // first for copying.
        if (record.strPath().contains(strArea, Qt::CaseInsensitive)) {
            clsFound.append(record);
        }
    }
    return clsFound;
}

QString fncAttachmentRelativePath(const QString& strFilename)
{
    // The manifest's paths are searched by their end, so the home prefix has to go:
    // "~/Library/SMS/Attachments/ab/1.jpg" becomes "Library/SMS/Attachments/ab/1.jpg".
    if (strFilename.startsWith(QStringLiteral("~/"))) {
        return strFilename.mid(2);
    }
    if (strFilename.startsWith(u'/')) {
        // An absolute path is cut at the messages area, whatever folder stands before it:
        // "/var/mobile/Library/SMS/Attachments/1.jpg" becomes "Library/SMS/Attachments/1.jpg". One
        // without that area falls through and is returned unchanged.
        const qsizetype intArea = strFilename.indexOf(kMessagesArea, 0, Qt::CaseInsensitive);
        if (intArea >= 0) {
            return strFilename.mid(intArea);
        }
    }
    return strFilename;
}

QByteArray fncPartSnippet(const QString& strDataFolderName, const QString& strCopyName,
                          const QString& strExtension)
{
    // Percent-encoding leaves only letters, digits, "-._~" and "%": nothing that could end the
    // quoted attribute or start markup, so the value needs no further escaping.
    const QByteArray bytTarget =
        QUrl::toPercentEncoding(strDataFolderName) + '/' + QUrl::toPercentEncoding(strCopyName);
    if (IsPicture(strExtension)) {
        return QByteArrayLiteral("<img src='") + bytTarget + QByteArrayLiteral("' />") + kBreak;
    }
    return QByteArrayLiteral("<a href='") + bytTarget + QByteArrayLiteral("'>") +
           fncHtmlEscape(strCopyName).toUtf8() + QByteArrayLiteral("</a>") + kBreak;
}

MessagePartLookups::MessagePartLookups(const QString& strProfilePath,
                                       const QList<ClsData>& clsRecords, ExportHost& objHost,
                                       LookupFailures& objFailures, NewFiles& objNewFiles)
    : strProfilePath(strProfilePath),
      objIndex(clsRecords),
      objHost(objHost),
      objFailures(objFailures),
      objNewFiles(objNewFiles)
{}

Status MessagePartLookups::CopyStatus() const
{
    if (intFailed == 0) {
        return Status::OK();
    }
    // dtnCopied holds an entry for each distinct copy that was tried, failed ones included, so it
    // gives the total. With three names tried and one failed, the text begins "1 of the 3 files".
    // Files that the backup does not hold count in neither number.
    return Status::IoError(
        QStringLiteral("%1 of the %2 files of its messages could not be copied into %3.\n%4")
            .arg(intFailed)
            .arg(dtnCopied.size())
            .arg(strDataFolderPath, strFirstFailure));
}

void MessagePartLookups::ReadKeys(Lookup& lookup, SqlDatabase& objDatabase,
                                  const QString& strKeysSql)
{
    // Set before the query runs, so that a failed read is not repeated for each following message.
    lookup.blnKeysRead = true;
    std::optional<RecordCursor> objKeys = objDatabase.SQLSelect(strKeysSql);
    if (!objKeys.has_value()) {
        // A missing table means no parts; a read given up for want of budget ends the export.
        // Any other failure leaves the messages to be looked up one by one.
        lookup.blnMissing = objDatabase.status().code() == Status::Code::Unsupported;
        if (objDatabase.status().code() == Status::Code::Cancelled) {
            objFailures.Add(objDatabase.status());
        }
        return;
    }
    for (; !objKeys->EndOfFile(); objKeys->MoveNext()) {
        // The set is dropped with blnKeysKnown still false, and Run then queries the messages
        // without asking the set. Keeping a part of the keys would hide the rows of the others.
        if (lookup.clsKeys.size() >= kMostKeysKept) {
            lookup.clsKeys.clear();
            return;
        }
        const CursorField field = objKeys->FieldAt(0);
        // A NULL key reads as empty text and names no message. Without this test it would enter
        // the set as a number.
        if (!field.StringValue().isEmpty()) {
            lookup.clsKeys.insert(field.IntegerValue());
        }
    }
    if (objKeys->status().code() == Status::Code::Cancelled) {
        objFailures.Add(objKeys->status());
    }
    // The set may rule messages out only after a complete read, so one that broke off is thrown
    // away.
    lookup.blnKeysKnown = objKeys->status().ok();
    if (!lookup.blnKeysKnown) {
        lookup.clsKeys.clear();
    }
}

void MessagePartLookups::ForEachRow(Lookup& lookup, SqlDatabase& objDatabase, const LookupSql& sql,
                                    const QStringList& clsColumns, const QString& strMessageKey,
                                    const std::function<void(const LookupFields&)>& fncRow)
{
    // A key that is no whole number has no rows to give, and the message is written without parts.
    const std::optional<qint64> intKey = MessageKey(strMessageKey);
    if (!intKey.has_value()) {
        return;
    }
    // The whole table is tried once per lookup, at the first message with a usable key. If it
    // cannot be had, the later messages go straight to the query by message.
    if (!lookup.blnWholeTried) {
        lookup.blnWholeTried = true;
        Status status;
        lookup.objWhole = LookupTable<LookupFields>::Read(objDatabase, sql.strWhole, clsColumns,
                                                          fncLookupFields, &status);
        if (status.code() == Status::Code::Cancelled) {
            objFailures.Add(status);
            return;
        }
        // One absent column is enough to treat the table as missing, because the row callbacks
        // read the fields by position and need them all.
        for (int i = 0; lookup.objWhole.has_value() && i < clsColumns.size(); ++i) {
            lookup.blnMissing = lookup.blnMissing || !lookup.objWhole->HasColumn(i);
        }
    }
    if (lookup.blnMissing) {
        return;
    }
    if (lookup.objWhole.has_value()) {
        // The key is looked up in the rows already read, so no query runs for this message. A
        // message without rows calls fncRow for none.
        for (const LookupFields& row : lookup.objWhole->Rows(*intKey)) {
            fncRow(row);
        }
        return;
    }
    RecordCursor* objRows = Run(lookup, objDatabase, sql, clsColumns, *intKey);
    if (objRows == nullptr) {
        return;
    }
    // Running character count, handed to the field reader for each row; it starts again at 0 with
    // the next message.
    qint64 intCharacters = 0;
    for (; !objRows->EndOfFile(); objRows->MoveNext()) {
        fncRow(fncLookupFields(*objRows, lookup.clsColumns, &intCharacters));
    }
    // The end of the loop does not tell a complete read from a broken one, so the cursor's status
    // is handed on. Rows written before a failure stay in the page.
    objFailures.Add(objRows->status());
}

RecordCursor* MessagePartLookups::Run(Lookup& lookup, SqlDatabase& objDatabase,
                                      const LookupSql& sql, const QStringList& clsColumns,
                                      qint64 intKey)
{
    // The keys are read only on this slower route, and at its first use, since the whole-table
    // read does not need them.
    if (!lookup.blnKeysRead) {
        ReadKeys(lookup, objDatabase, sql.strKeys);
    }
    // A known key set spares the query for messages without parts. While the set is not known, it
    // must not be asked, because an empty one would rule out every message.
    if (lookup.blnMissing || (lookup.blnKeysKnown && !lookup.clsKeys.contains(intKey))) {
        return nullptr;
    }
    // The first query compiles the statement and finds the columns; later messages bind their key
    // to the same cursor again. A failure other than a missing table leaves the cursor unset, so
    // the next message tries anew.
    if (!lookup.objCursor.has_value()) {
        std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(sql.strRows, {intKey});
        if (!objCursor.has_value()) {
            if (objDatabase.status().code() == Status::Code::Unsupported) {
                lookup.blnMissing = true;
            } else {
                objFailures.Add(objDatabase.status());
            }
            return nullptr;
        }
        // The positions are kept in the order of clsColumns, which is the order in which the row
        // callbacks number their fields. The cursor is stored only if all columns exist, so this
        // list is complete whenever rows are read.
        for (const QString& strColumn : clsColumns) {
            const int intColumn = objCursor->ColumnIndex(strColumn);
            lookup.blnMissing = lookup.blnMissing || intColumn < 0;
            lookup.clsColumns.append(intColumn);
        }
        if (lookup.blnMissing) {
            return nullptr;
        }
        lookup.objCursor = std::move(objCursor);
        return &*lookup.objCursor;
    }
    // Moves the stored cursor to the rows of another message, which ends the use of the previous
    // message's rows. The caller therefore reads one message to its end before asking for the
    // next.
    if (!lookup.objCursor->Requery({intKey})) {
        objFailures.Add(lookup.objCursor->status());
        return nullptr;
    }
    return &*lookup.objCursor;
}

std::optional<QString> MessagePartLookups::CopyFirstStored(const QList<ClsData>& clsRecords,
                                                           const OutputFolder& objDataFolder,
                                                           const QString& strStem,
                                                           const QString& strExtension)
{
    const QString strFromDatabase = strStem + u'.' + strExtension;
    // A name tried before is answered from memory, also when its copy failed, so a file shared by
    // several messages is copied once and a failure is counted once.
    if (const auto it = dtnCopied.constFind(strFromDatabase); it != dtnCopied.constEnd()) {
        return it.value();
    }
    // The first record that leads to a file decides. Records without one are passed over, but an
    // error in opening or copying counts as the result and does not move on to the next record.
    for (const ClsData& record : clsRecords) {
        const std::optional<FileItem> objSource =
            FileItem::FromPath(strProfilePath + record.StoredFileName());
        if (!objSource.has_value()) {
            continue;
        }
        std::optional<QString> strCopy;
        Status status;
        bool blnNoFile = false;
        const std::unique_ptr<QFile> objFile = objSource->OpenForReading(&status, &blnNoFile);
        // A FIFO, device or folder in the stored file's place is no file of the backup.
        if (blnNoFile) {
            continue;
        }
        if (objFile) {
            // The callback says whether a candidate name is taken. A free name is accepted; a file
            // with the same bytes is accepted too and noted, so that a repeated export reuses it;
            // a different file or another kind of entry makes Next offer a further name.
            bool blnSameThere = false;
            const QString strName =
                objNames.Next(strStem, u'.' + strExtension, [&](const QString& strCandidate) {
                    switch (objDataFolder.EntryAt(strCandidate)) {
                        case OutputFolder::Entry::None:
                            return false;
                        case OutputFolder::Entry::File:
                            blnSameThere = objDataFolder.HoldsSameBytes(strCandidate, *objFile);
                            return !blnSameThere;
                        default:
                            return true;
                    }
                });
            // When the same bytes are already there, nothing is written and the existing file is
            // not added to objNewFiles, where files made by this run are recorded.
            if (!blnSameThere) {
                status = fncCopyOpenFileInto(*objFile, objDataFolder, strName, &objNewFiles);
            }
            if (status.ok()) {
                strCopy = strName;
            }
        }
        // Reached by a failed opening as well as by a failed copy. The first message and the
        // folder's path are kept for CopyStatus; later failures only raise the count.
        if (!status.ok()) {
            if (intFailed == 0) {
                strFirstFailure = status.message();
                strDataFolderPath = objDataFolder.Item().NativePath();
            }
            ++intFailed;
        }
        // Stored under the name the database gives, not under the name finally used: if "12-0.jpg"
        // was taken by another file, the entry still answers for "12-0.jpg" and holds the name
        // chosen instead.
        dtnCopied.insert(strFromDatabase, strCopy);
        objHost.Yield();
        return strCopy;
    }
    // No record led to a file. This is not remembered and not counted as a failure, and the
    // message shows nothing for it.
    return std::nullopt;
}

void MessagePartLookups::ShowCopy(const QList<ClsData>& clsRecords, TextWriter& objWriter,
                                  const QString& strDataFolderName,
                                  const OutputFolder& objDataFolder, const QString& strStem,
                                  const QString& strExtension, QSet<QString>& clsShown)
{
    const std::optional<QString> strCopy =
        CopyFirstStored(clsRecords, objDataFolder, strStem, strExtension);
    // clsShown belongs to one message, so two rows that lead to the same copy show it once there,
    // while another message can show it again. A failed copy writes no snippet, which avoids a
    // link to a file that is not there.
    if (strCopy.has_value() && !clsShown.contains(*strCopy)) {
        objWriter.WriteBytes(fncPartSnippet(strDataFolderName, *strCopy, strExtension));
        clsShown.insert(*strCopy);
    }
}

void fncWriteMMSPieces(SqlDatabase& objDatabase, const QString& strMessageKey,
                       TextWriter& objWriter, const QString& strDataFolderName,
                       const OutputFolder& objDataFolder, MessagePartLookups& lookups)
{
    QSet<QString> clsShown;
    // The positions 0 to 4 used in the callback follow the column list given here, so a change to
    // the list has to be made in both.
    lookups.ForEachRow(
        lookups.objPieces, objDatabase, {kPiecesKeysQuery, kPiecesQuery, kPiecesWholeQuery},
        {QStringLiteral("content_type"), QStringLiteral("content_loc"), QStringLiteral("data"),
         QStringLiteral("message_id"), QStringLiteral("part_id")},
        strMessageKey, [&](const LookupFields& part) {
            const QString& strType = part.at(0).StringValue();
            // A SMIL piece describes how the message is laid out and is no content of its own.
            if (SameText(strType, u"application/smil")) {
                return;
            }
            const QString& strLocation = part.at(1).StringValue();
            // Without a location there is no file name to take the extension from. The test stands
            // before the one for plain text, so a text piece without a location writes nothing
            // either.
            if (strLocation.isEmpty()) {
                return;
            }
            if (SameText(strType, u"text/plain")) {
                // The text comes from the database and is escaped, since the message cell is open
                // markup at this point. No file is looked up or copied for it.
                objWriter.WriteBytes(fncHtmlEscape(part.at(2).StringValue()).toUtf8() + kBreak);
                return;
            }
            const QString strExtension = fncExtensionFromFilename(strLocation);
            // The stored file is named after the keys, and the location gives only the extension:
            // message 12, part 0 and "photo.jpg" lead to "12-0.jpg". That name has no slash, so
            // Find takes the whole group and filters it by the parts area.
            const QString strStem = part.at(3).StringValue() + u'-' + part.at(4).StringValue();
            lookups.ShowCopy(lookups.objIndex.Find(strStem + u'.' + strExtension, kPartsArea),
                             objWriter, strDataFolderName, objDataFolder, strStem, strExtension,
                             clsShown);
        });
}

void fncWriteMessageAttachments(SqlDatabase& objDatabase, const QString& strMessageKey,
                                TextWriter& objWriter, const QString& strDataFolderName,
                                const OutputFolder& objDataFolder, MessagePartLookups& lookups)
{
    QSet<QString> clsShown;
    lookups.ForEachRow(
        lookups.objAttachments, objDatabase,
        {kAttachmentsKeysQuery, kAttachmentsQuery, kAttachmentsWholeQuery},
        {QStringLiteral("ROWID"), QStringLiteral("filename")}, strMessageKey,
        [&](const LookupFields& attachment) {
            // The stored path finds the file, and the row's number names the copy: row 7 with
            // "~/Library/SMS/Attachments/ab/a.jpg" is copied as "7.jpg". Attachments that share a
            // file name thus get different copies. An empty path finds no record.
            const QString& strFilename = attachment.at(1).StringValue();
            lookups.ShowCopy(
                lookups.objIndex.Find(fncAttachmentRelativePath(strFilename), kMessagesArea),
                objWriter, strDataFolderName, objDataFolder, attachment.at(0).StringValue(),
                fncExtensionFromFilename(strFilename), clsShown);
        });
}

void fncRunMessagePageExport(ExportHost& objHost, const MessagePageKind& kind, qint32 intOSMajor,
                             const QString& strQuery, const QString& strPartyColumn,
                             MessagePartSource enuSource)
{
    // Plan for the shared message export. fncWriteRow stays empty, because the writer needs the
    // lookups, which can be made only once there are rows.
    MessageExportPlan objPlan;
    objPlan.enuCount = kind.enuCount;
    objPlan.strNoneFoundText = kind.strNoneFound.toString();
    objPlan.strNamePrefix = kind.strNamePrefix.toString();
    objPlan.strExtension = QStringLiteral("html");
    objPlan.strDataFolderName = kind.strDataFolder.toString();
    objPlan.intOSMajor = intOSMajor;
    objPlan.strQuery = strQuery;
    objPlan.strPartyColumn = strPartyColumn;
    objPlan.bytBeginning = fncMessagePageHeader(
        kind.strTitle.toString(),
        QStringLiteral("border=1 cellpadding=3 cellspacing=1 rules=ROWS frame=BOX"));
    objPlan.bytEnd = fncMessagePageEnd();
    objPlan.strBannerText = kind.strBanner.toString();
    const MessageDirection enuDirection = kind.enuDirection;

    // Made when the rows begin, shared by the row writer and the check after the rows.
    auto objLookups = std::make_shared<std::optional<MessagePartLookups>>();
    // The lookups are held by shared pointer because this callback, the row writer it returns and
    // fncAfterRows need the same counts and copies. objHost is captured by reference, which holds
    // as long as the export ends within this function.
    objPlan.fncBeginRows = [&objHost, objLookups, enuDirection,
                            enuSource](const ExportRows& rows) -> MessageRowWriter {
        // Without a selected profile the path is empty, so the stored file names are then used
        // with nothing before them.
        const ClsBackupProfile* objProfile = objHost.SelectedProfile();
        objLookups->emplace(objProfile != nullptr ? objProfile->strPath() : QString(),
                            objHost.Manifest().clsData, rows.objHost, rows.objLookupFailures,
                            rows.objNewFiles);
        // The query must give a ROWID column, by which the parts of each message are found.
        const int intKeyColumn = rows.objCursor.ColumnIndex(QStringLiteral("ROWID"));
        return [objLookups, enuDirection, enuSource, intKeyColumn](const MessageRowContext& ctx) {
            // Leaves the message cell open, so that the parts follow the text inside it; the row
            // end below closes it. The three writes have to stay in this order.
            ctx.objWriter.WriteBytes(fncMessageRowStart(enuDirection, ctx.objRow.strDateTime,
                                                        ctx.objRow.strParty, ctx.objRow.strText));
            // Without a data folder there is nowhere to copy to, and the row consists of its texts
            // alone.
            if (ctx.objDataFolder != nullptr) {
                const QString strKey = ctx.objCursor.FieldAt(intKeyColumn).StringValue();
                if (enuSource == MessagePartSource::Pieces) {
                    fncWriteMMSPieces(ctx.objDatabase, strKey, ctx.objWriter, ctx.strDataFolderName,
                                      *ctx.objDataFolder, **objLookups);
                } else {
                    fncWriteMessageAttachments(ctx.objDatabase, strKey, ctx.objWriter,
                                               ctx.strDataFolderName, *ctx.objDataFolder,
                                               **objLookups);
                }
            }
            ctx.objWriter.WriteBytes(fncMessageRowEnd());
        };
    };
    // The lookups are still unset when no rows were begun, and there is then no failed copy to
    // report.
    objPlan.fncAfterRows = [objLookups]() {
        return objLookups->has_value() ? (*objLookups)->CopyStatus() : Status::OK();
    };
    fncRunMessageExport(objHost, objPlan);
}

}  // namespace Export
