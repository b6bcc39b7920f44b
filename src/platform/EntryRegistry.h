#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <mutex>

#include "platform/OutputFolder.h"

// The record of the entries that the exports running in this process have written and may still
// take away: the hidden part files being written, and what each export (NewFiles, the owners)
// made under names that nothing held before. Each entry is kept with its folder (held open), its
// name and its identity (EntryIdentity), so that it is removed only while its name still holds
// it: a file that another program put under the name since stays.
//
// Whoever makes, renames or removes such an entry notes or forgets it while holding Hold(), so the
// record and the folders agree whenever the lock is free. While an owner lives, SIGTERM, SIGHUP
// and SIGINT (a closed terminal, a logout) take the lock, remove every entry of the record, newest
// first, and end the process by that signal without giving the lock back (EndingSignals): an
// export ended from outside leaves what an abandoned one leaves. A further signal while the
// removals move on is the same request; each entry done, removed or not, counts as a step.
//
// All the functions are safe to call from any thread.
class EntryRegistry
{
  public:
    // The lock of the record, which the functions marked "lock held" expect their caller to hold.
    static std::unique_lock<std::mutex> Hold();

    // Notes the entry bytName (its name as the file system takes it) of objFolder, of identity
    // objIdentity, for intOwner (0 for a part file, which belongs to its writer): a file, or a
    // folder when blnFolder. Gives the key that forgets it. Lock held.
    static quint64 Note(quint64 intOwner, const OutputFolder& objFolder, const QByteArray& bytName,
                        const EntryIdentity& objIdentity, bool blnFolder);

    // Forgets the entry of intKey; the entry itself stays as it is. Lock held.
    static void Forget(quint64 intKey);

    // Removes the entry of intKey, when its name still holds it, and forgets it. Lock held.
    static void Remove(quint64 intKey);

    // A new owner of entries; the signals clean up from now on until the last owner goes.
    static quint64 AddOwner();

    // Removes (blnRemove) or forgets every entry of intOwner, newest first; each is removed only
    // while its name still holds it, a folder only when it is empty.
    static void ReleaseEntries(quint64 intOwner, bool blnRemove);

    // The owner goes: its entries are forgotten (they stay), and when it was the last, the signals
    // end the process as they did before the first.
    static void RemoveOwner(quint64 intOwner);

    // Sets a function that the clean-up of a signal runs before each entry it removes, on its
    // thread, and gives the one before (none until set). Only tests set one, so that the clean-up
    // takes long enough for a further signal to come while it runs.
    using RemovalHook = void (*)();
    static RemovalHook SetBeforeEachRemovalForGood(RemovalHook fncHook);
};
