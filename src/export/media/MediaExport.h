#pragma once

class ExportHost;

// The media exports: each copies one kind of media of the selected backup profile (the host's
// SelectedProfile(), with the manifest Manifest()) into a folder that the user chooses, and runs
// to its end inside the click that started it.
//
// What they share:
// - No profile selected: nothing happens and nothing is shown.
// - An encrypted profile (blnBackupEncrypted) is refused with the stop box "Encrypted backup
//   profile cannot be recovered at this version yet!" before anything else.
// - The progress bar shows from 0 until the export ends, on every way out after the refusal.
// - The kind's count label is read back as a number; when it is not above 0 there is nothing to
//   copy and no folder is asked for.
// - Questions, notes and stop boxes go through the dialog seam (Dialogs()); the folder chooser too.
// - A destination name is the last part of a path from the backup, made one name inside the chosen
//   folder by OutputNames (one path component of at most 255 bytes); an item whose name is empty,
//   "." or ".." is passed over. No two files of one export get the same name (letter case
//   ignored): a name given before gets " (2)", " (3)"... before its extension. So the overwrite
//   questions are only ever about entries that were in the folder before the export began.
//   Nothing is written outside the chosen folder, which is opened once.
// - A stored file counts only when it is a regular file: a FIFO, device or folder in its place
//   counts as missing.
// - Each copy replaces its destination as a whole or leaves it as it was (fncCopyFileInto). A
//   folder under the destination's name is never replaced and asked nothing about: it counts as a
//   copy that failed. A copy that fails is not counted as made; when any copy failed, one stop box
//   at the end says how many and why (the system's reason: "No space left on device", ...), and
//   no banner shows.
// - The success banner with the action "Goto Folder" shows only when files were copied.
namespace Export {

// Copies the photos of the profile: the manifest records that fncIsMediaRecord takes as photos,
// in manifest order, each from its stored file to the chosen folder under the last part of its
// path. A record whose stored file the backup lacks is passed over without a word. Before a name
// that was already in the folder is replaced, the user is asked "<name> exists, do you want to
// overwrite it?"; Yes is followed by "Do you want to overwrite all existing files?", No by "Do you
// want to skip overwriting all existing files?", and a Yes to either answers every later such
// question of this export. Count label: Photos; nothing to copy: the note "No photo found in this
// Backup Profile!". The banner "Photos extraction is completed successfully." targets the chosen
// folder and shows when the last record whose stored file exists was copied.
void fncSavePhotos(ExportHost& host);

// The same for the videos (fncIsMediaRecord's videos), with the count label Videos, the note "No
// video found in this Backup Profile!" and the banner "Videos extraction is completed
// successfully.".
void fncSaveVideos(ExportHost& host);

// The Videos count label's own, narrower export of the camera-roll videos: the records of the
// domain "CameraRollDomain" whose path ends in ".mov", ".mp4", ".mpg" or ".m4v" (letter case
// ignored; the path need not start with "Media"). It reads the Videos count label like
// fncSaveVideos but shows no note when it is not above 0, and its banner reads "Videos extraction
// completed successfully.". Everything else is as fncSaveVideos.
void fncSaveCameraRollVideos(ExportHost& host);

// Copies the voice recordings that the profile's recordings database lists (table ZRECORDING,
// column ZPATH), in the order of its rows, each as "Recording_" followed by the last part of its
// ZPATH. A recording's stored file is that of the first record of the domain "MediaDomain" whose
// path is the whole of ZPATH or its end after a "/" (letter case ignored) and whose stored file
// exists; it is copied once. Before a name that was in the folder is replaced the user is asked
// "Recording_<name> exists, do you want to overwrite it?", for that file alone. Count label:
// Recordings; nothing to copy: the note "No recording found in this Backup Profile!". A recordings
// database that cannot be opened or read to its end ends in a stop box that says so, and the
// copies this export made under names that nothing held before go again, so that nothing of it
// stays (a file replaced after the user's Yes stays replaced). Copies that fail do not stop the
// others: a stop box says how many of how many could not be copied into the folder. The banner
// "Recordings extraction is completed successfully." targets the last file copied.
void fncSaveRecordings(ExportHost& host);

}  // namespace Export
