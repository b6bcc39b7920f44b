#pragma once

#include <QtGlobal>

// What one export put in place under names that nothing in their folders held before it began:
// the files it wrote (OutputFolder::PutPartInPlace, fncCopyOpenFileInto, TextWriter::Create) and
// the folders it made (OutputFolder::OpenSubfolder). An export that ends without its output (its
// database could not be read to the end, say) takes them away again, so that it leaves nothing of
// its own behind. An entry that was there before is never among them and stays as it is (a file
// that the export replaced after the user's Yes stays replaced).
//
// Each entry is known by its identity (EntryIdentity), and is removed only while its name still
// holds it: a file that another program put under the name since (a sync tool, an editor saving
// over it) stays; a folder is removed only when it is empty. While an export's NewFiles lives, a
// SIGTERM, SIGHUP or SIGINT removes these entries and the hidden file being written, then ends the
// application by that signal (EntryRegistry).
//
// Dropped without Keep, it removes its entries as RemoveAll does. It keeps their folders open
// while it lives.
class NewFiles
{
  public:
    NewFiles();
    ~NewFiles();
    NewFiles(const NewFiles&) = delete;
    NewFiles& operator=(const NewFiles&) = delete;

    // The export's output is in place (or what it wrote stays, whatever follows): every entry
    // noted so far is forgotten and stays where it is, and dropping this takes nothing away. An
    // entry noted after it is still taken away by RemoveAll, or by a signal while this lives.
    void Keep();

    // Removes every entry noted, the newest first (one whose name now holds another entry, or
    // that cannot be removed, stays), and forgets them.
    void RemoveAll();

    // The number under which the entries are noted in EntryRegistry.
    quint64 Owner() const { return intOwner; }

  private:
    quint64 intOwner;
    bool blnKept = false;
};
