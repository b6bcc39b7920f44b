#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "platform/FileItem.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"
#include "platform/Status.h"

class TextWriter;

// The procedure of every export that writes one output file from one query of one database of the
// selected profile (the message pages and the SMS CSV file, the calendar, the call history, the
// Safari bookmarks, the contacts' single vCard or CSV file): the count test, the folder chooser,
// the overwrite question, the database and its query, the output written row by row with the
// progress bar, and the completion banner. Each export describes what is its own in a
// SingleFileExportPlan: names, texts, the query, the bytes before and after the rows, and a row
// writer.
//
// Everything runs on the calling (main) thread and ends before the call returns. Questions go
// through the dialog seam (Dialogs()); the window is reached through the ExportHost.

namespace Export {

// The progress bar's value after the row with index intRowIndex (from 0) of intRowCount rows was
// written: intRowIndex / intRowCount * 100 with the fraction dropped, so the first row gives 0 and
// 100 is never reached. 0 when intRowCount is not above 0.
int fncExportProgress(qint64 intRowIndex, qint64 intRowCount);

// The lookups in other tables that failed while the rows of an export were written. A row writer
// reports every lookup of its row that failed (a damaged page, a malformed table, a cursor that
// broke off part-way) and still writes the row with what could be read; the frame counts the rows
// that lost values and ends the export with a stop box that says how many and why, never with the
// banner. A lookup given up because the export's work on its database ran out (a Cancelled
// status) is no lost value: it ends the export as a database that cannot be read does.
class LookupFailures
{
  public:
    // Reports that a lookup of the row being written failed; an Ok status is ignored.
    void Add(const Status& status);

    // Called by the frame once a row is written: the row counts when it reported a failure.
    void EndRow();

    // The rows that lost values so far.
    qint64 RowsLosingValues() const { return intRows; }

    // The first failure reported (Ok when none was).
    const Status& FirstFailure() const { return objFirst; }

    // The Cancelled status of a lookup given up for want of work budget, or Ok.
    const Status& Abandoned() const { return objAbandoned; }

  private:
    qint64 intRows = 0;
    bool blnThisRow = false;
    Status objFirst;
    Status objAbandoned;
};

// The text of the stop box of an export whose output strOutputPath was written while intLost of
// its intRows rows lost values: how many, and the first reason. A lookup that fails just past the
// last value of its row (on a damaged page of an index) counts its row too, so the number is an
// upper bound: "not every value of N rows could be read".
QString fncLookupFailureText(const QString& strOutputPath, qint64 intLost, qint64 intRows,
                             const Status& firstFailure);

// What the rows of an export are written with, once its query has run. Everything is borrowed
// for the duration of the export.
struct ExportRows
{
    // The connected database, on which a writer may prepare and run queries of its own.
    SqlDatabase& objDatabase;
    // The query's cursor. The frame moves it; a row writer reads the row it stands on.
    const RecordCursor& objCursor;
    // The export's data folder beside the output, open, or nullptr when the export has none.
    const OutputFolder* objDataFolder;
    // The data folder's name as the output links to it (empty when there is none).
    const QString& strDataFolderName;
    ExportHost& objHost;
    // Ok while the rows can be read. A row writer that cannot go on at all sets it: the export
    // then ends as when the query's rows break off (stop box, nothing written, no banner).
    Status& objRowStatus;
    // Where a row writer reports the lookups of its row that failed.
    LookupFailures& objLookupFailures;
    // Where a row writer notes the files it puts in place under names that nothing held before
    // (copies into the data folder: fncCopyOpenFileInto), which the frame takes away again when
    // the export ends without its output. The folders the frame made are noted there too.
    NewFiles& objNewFiles;
};

// Writes the row on which rows.objCursor stands to objWriter. Write errors need no handling here:
// the writer keeps the first one and the frame reports it.
using ExportRowWriter = std::function<void(TextWriter& objWriter)>;

// Called once, after the query gave its first row and before anything is written: looks up the
// columns and prepares the statements that the rows need, and gives the row writer in
// *fncWriteRow (which may keep references into rows). A failure ends the export with the stop box
// of a database that cannot be read, and nothing is written.
using ExportRowsBegin = std::function<Status(const ExportRows& rows, ExportRowWriter* fncWriteRow)>;

// In an export of one file per row: the name of the file of the row on which objCursor stands,
// without its extension, as the backup gives it (the frame makes it a safe, unique file name).
using ExportRowFileName = std::function<QString(const RecordCursor& objCursor)>;

// How the overwrite question names the output that is in the way.
enum class OutputNaming {
    FullPath,  // "<full path> exists, do you want to overwrite it?"
    FileName   // "<file name> exists, do you want to overwrite it?"
};

// What one export of a single file has of its own.
struct SingleFileExportPlan
{
    // The count label read before anything is asked; a count not above 0 ends the export with
    // strNoneFoundText in an information box.
    CountKind enuCount = CountKind::SMSReceived;
    QString strNoneFoundText;

    // The output is named strNamePrefix + the device name + "." + strExtension (for example
    // "SMS_Received_" and "csv"), made one file name directly inside the chosen folder.
    QString strNamePrefix;
    QString strExtension;

    // Whether the overwrite question names the output by its full path or by its name alone.
    OutputNaming enuQuestionNaming = OutputNaming::FullPath;

    // A folder of this name beside the output, made when missing once the query gave rows; empty
    // for none. Anything else under its name (a file, a symbolic link) ends the export with a stop
    // box before anything is written.
    QString strDataFolderName;

    // The database: its path inside the profile folder (one of BackupDatabases), and the first
    // line of the stop box shown when it cannot be opened or queried.
    QString strDatabase;
    QString strUnreadableText;

    // The one SELECT run on the database.
    QString strQuery;

    // Whether the output starts with the UTF-8 byte-order mark.
    bool blnByteOrderMark = true;

    // The UTF-8 bytes written before the first row (after the byte-order mark) and after the last
    // row; either may be empty.
    QByteArray bytBeginning;
    QByteArray bytEnd;

    ExportRowsBegin fncBeginRows;

    // Empty for an export of one file. When set, every row goes into a file of its own instead,
    // inside a folder named strNamePrefix + the device name (no extension) in the chosen folder:
    // each file is named by this function, then "." + strExtension, and holds the byte-order mark
    // (when asked), bytBeginning, its one row and bytEnd. The banner then points at the folder.
    ExportRowFileName fncRowFileName;

    // Called once the output is in place (may be empty): Ok, or why something the rows refer to
    // could not be written (copies into the data folder, for instance). A failure gives, instead
    // of the banner, a stop box that says the output was written, but (the failure's message, a
    // clause that goes on the sentence: "2 of the 9 files ... could not be copied ..."); the
    // output stays, and so does what was written with it.
    std::function<Status()> fncAfterRows;

    // The banner's text once the output is written.
    QString strBannerText;
};

// The checks before an export asks anything: false, with nothing shown, when no profile is
// selected; false after the stop box "Encrypted backup profile cannot be recovered at this
// version yet!" when the profile is encrypted (blnBackupEncrypted). True when the export may go on.
bool fncExportMayStart(ExportHost& objHost);

// The count test and the folder chooser with which every export begins, once the progress bar
// shows: a count label not above 0 gives the information box strNoneFoundText and nothing. Gives
// the chosen folder, or nothing when the user cancelled.
std::optional<FileItem> fncAskExportFolder(ExportHost& objHost, CountKind enuCount,
                                           const QString& strNoneFoundText);

// Opens the database strDatabase (a path inside the profile folder) of the selected profile in
// objDatabase, read-only and with the write-ahead log that the manifest holds of it
// (fncSetBackupDatabase), and runs strQuery on it. Gives the cursor on the first row, its row count
// known. Gives nothing when there is no selected profile (silently), when the database is missing
// or cannot be opened or queried (after the stop box of fncShowUnreadable), and when the query
// gives no rows (after the information box strNoneFoundText). The cursor keeps the connection
// open while it lives.
std::optional<RecordCursor> fncQueryExportRows(ExportHost& objHost, SqlDatabase& objDatabase,
                                               const QString& strDatabase, const QString& strQuery,
                                               const QString& strUnreadableText,
                                               const QString& strNoneFoundText);

// The stop box of a database that cannot be read: strUnreadableText, then the reason.
void fncShowUnreadable(const QString& strUnreadableText, const Status& status);

// What to do about an output name that may be taken.
enum class OutputAnswer {
    Write,   // nothing is there, or the user answered Yes
    Keep,    // the user answered No: the entry there stays as it is
    Refused  // a folder is in the way: a stop box said so
};

// Asks whether objOutput may be written. An entry of any kind under that name (a file, a symbolic
// link even when it points nowhere) gives the question "<full path> exists, do you want to
// overwrite it?" (with enuNaming FileName: "<file name> exists, ..."); a folder there (or a link
// to one) gives a stop box, naming its full path, that says it cannot be replaced. Nothing is
// changed on disk.
OutputAnswer fncAskOutput(const FileItem& objOutput,
                          OutputNaming enuNaming = OutputNaming::FullPath);

// The stop box of an output that could not be written, with the reason.
void fncShowUnwritable(const Status& status);

// Runs an export of one file, from the progress bar at 0 to the banner:
//  - a count not above 0 gives the information box strNoneFoundText;
//  - the folder chooser; cancelled, the export ends. The chosen folder is opened once and every
//    file and folder of the export is made relative to it;
//  - the output's name is the prefix and the device name ("/" and NUL made "_"), cut at a whole
//    character so that, with its extension, it takes at most 255 bytes;
//  - fncAskOutput, naming the output as enuQuestionNaming says, decides whether it is written;
//    when it is not, nothing at all is written;
//  - the database of the selected profile is opened read-only and strQuery run on it; a database
//    that is missing or cannot be opened or queried gives a stop box and nothing is written; a
//    query without rows gives the information box strNoneFoundText;
//  - the data folder, when the plan has one, is made (or opened when it is there), never through
//    a symbolic link: a link or file under its name gives a stop box and nothing is written. A
//    data folder (or folder of files per row) that the export made is removed again, when it is
//    still empty, if the export ends without its output;
//  - the output gets the byte-order mark (when asked), bytBeginning, one row per row of the
//    query in the cursor's order (the progress bar moving after each), then bytEnd. It is written
//    into a hidden file in the chosen folder that then takes the output's name, so it appears,
//    replacing whatever entry had the name (a link itself, never what it points to), only when
//    every byte was written; otherwise a stop box says why and the earlier entry stays;
//  - an export that ends without its output (its rows break off, a lookup is given up for want
//    of work budget: the stop box of a database that cannot be read; or the output cannot be
//    written) leaves nothing of its own behind: the files the rows put in place under new names
//    (ExportRows::objNewFiles: copies into the data folder) go again, and a data folder it made
//    goes when it is empty again;
//  - lookups that failed for some rows (LookupFailures) leave the output in place, and a stop box
//    says that it was written, but how many rows lack values and why, instead of the banner;
//  - fncAfterRows, when there is one, may report that what the rows refer to was not all written:
//    a stop box says that the output was written, but what was not, instead of the banner;
//  - the progress bar is hidden on every way out, and the banner with strBannerText and
//    "Goto File", pointing at the output, shows exactly when the output and everything it refers
//    to was written;
//  - a SIGTERM, SIGHUP or SIGINT while the export runs (a closed terminal, a logout) takes away
//    its hidden file and what it put in place under new names (NewFiles), as an export that
//    cannot read its database does, and the application ends by that signal.
//
// With fncRowFileName (one file per row) the output is a folder, and:
//  - a folder of that name gives the question "<full path> folder exists, do you want to
//    overwrite it?"; No leaves it untouched; Yes keeps the folder and everything in it, and the
//    files of this export replace the entries of their names (a file, or a link itself, never
//    what it points to). Anything else under the name (a file, a link) gives a stop box;
//  - the folder is made once the query gave rows, never through a symbolic link, and the files
//    are written relative to it;
//  - a row's file name is named by OutputNames: one path component, cut to 255 UTF-8 bytes,
//    never the name of a folder already there, and never one that an earlier row of the export
//    had (letter case ignored): " (2)", " (3)"... go before the extension;
//  - a file that cannot be written gives a stop box naming it and ends the export without the
//    banner; the files written before it stay, and the stop box says how many there are;
//  - when the database cannot be read to the end (the stop box of a database that cannot be
//    read), the files of this export whose names nothing held before go again, and the folder too
//    when the export made it; a file that replaced an earlier one after the user's Yes stays.
void fncRunSingleFileExport(ExportHost& objHost, const SingleFileExportPlan& objPlan);

}  // namespace Export
