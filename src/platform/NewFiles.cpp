/*
 * Ties an owner number of EntryRegistry to an object's lifetime; the entries themselves are kept
 * there.
 */
#include "platform/NewFiles.h"

#include "platform/EntryRegistry.h"

NewFiles::NewFiles() : intOwner(EntryRegistry::AddOwner()) {}

NewFiles::~NewFiles()
{
    // Must come before RemoveOwner, which forgets the entries without removing them.
    if (!blnKept) {
        RemoveAll();
    }
    EntryRegistry::RemoveOwner(intOwner);
}

void NewFiles::Keep()
{
    blnKept = true;
    EntryRegistry::ReleaseEntries(intOwner, false);
}

void NewFiles::RemoveAll()
{
    EntryRegistry::ReleaseEntries(intOwner, true);
}
