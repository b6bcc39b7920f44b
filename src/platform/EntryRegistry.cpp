#include "platform/EntryRegistry.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/EndingSignals.h"

namespace {

struct Noted
{
    quint64 intKey;
    quint64 intOwner;
    OutputFolder objFolder;
    QByteArray bytName;
    EntryIdentity objIdentity;
    bool blnFolder;
};

struct Record
{
    std::mutex mtxLock;
    std::vector<Noted> clsEntries;  // in the order noted
    quint64 intNextKey = 1;
    quint64 intNextOwner = 1;
    int intOwners = 0;
};

// Never destroyed: the clean-up of a signal may run while the process ends otherwise.
Record& TheRecord()
{
    static auto* pRecord = new Record;
    return *pRecord;
}

std::atomic<EntryRegistry::RemovalHook> fncBeforeEachRemovalForGood{nullptr};

void RemoveNoted(const Noted& entry)
{
    entry.objFolder.RemoveEntry(entry.bytName, entry.objIdentity, entry.blnFolder);
}

// What a signal that ends the process does first, on a thread of its own: every entry noted is
// removed, newest first, and the record stays locked, so that nothing is made or noted any more
// before the process ends. Each entry done, whatever the file system answered, tells the signals
// that the clean-up moves on.
void RemoveEverythingForGood()
{
    Record& record = TheRecord();
    record.mtxLock.lock();
    const EntryRegistry::RemovalHook fncBefore = fncBeforeEachRemovalForGood.load();
    for (auto it = record.clsEntries.crbegin(); it != record.clsEntries.crend(); ++it) {
        if (fncBefore != nullptr) {
            fncBefore();
        }
        RemoveNoted(*it);
        fncEndSignalsCleanUpMovesOn();
    }
}

std::vector<Noted>::iterator FindKey(std::vector<Noted>& clsEntries, quint64 intKey)
{
    // The entries forgotten soonest (part files) were noted last.
    auto it = std::find_if(clsEntries.rbegin(), clsEntries.rend(),
                           [intKey](const Noted& entry) { return entry.intKey == intKey; });
    return it == clsEntries.rend() ? clsEntries.end() : std::prev(it.base());
}

}  // namespace

std::unique_lock<std::mutex> EntryRegistry::Hold()
{
    return std::unique_lock<std::mutex>(TheRecord().mtxLock);
}

quint64 EntryRegistry::Note(quint64 intOwner, const OutputFolder& objFolder,
                            const QByteArray& bytName, const EntryIdentity& objIdentity,
                            bool blnFolder)
{
    Record& record = TheRecord();
    const quint64 intKey = record.intNextKey++;
    record.clsEntries.push_back(
        Noted{intKey, intOwner, objFolder, bytName, objIdentity, blnFolder});
    return intKey;
}

void EntryRegistry::Forget(quint64 intKey)
{
    std::vector<Noted>& clsEntries = TheRecord().clsEntries;
    const auto it = FindKey(clsEntries, intKey);
    if (it != clsEntries.end()) {
        clsEntries.erase(it);
    }
}

void EntryRegistry::Remove(quint64 intKey)
{
    std::vector<Noted>& clsEntries = TheRecord().clsEntries;
    const auto it = FindKey(clsEntries, intKey);
    if (it != clsEntries.end()) {
        RemoveNoted(*it);
        clsEntries.erase(it);
    }
}

quint64 EntryRegistry::AddOwner()
{
    const std::unique_lock<std::mutex> objLock = Hold();
    Record& record = TheRecord();
    if (record.intOwners++ == 0) {
        fncEndSignalsCleanUpFirst(&RemoveEverythingForGood);
    }
    return record.intNextOwner++;
}

void EntryRegistry::ReleaseEntries(quint64 intOwner, bool blnRemove)
{
    const std::unique_lock<std::mutex> objLock = Hold();
    std::vector<Noted>& clsEntries = TheRecord().clsEntries;
    if (blnRemove) {
        for (auto it = clsEntries.crbegin(); it != clsEntries.crend(); ++it) {
            if (it->intOwner == intOwner) {
                RemoveNoted(*it);
            }
        }
    }
    std::erase_if(clsEntries,
                  [intOwner](const Noted& entry) { return entry.intOwner == intOwner; });
}

void EntryRegistry::RemoveOwner(quint64 intOwner)
{
    ReleaseEntries(intOwner, false);
    const std::unique_lock<std::mutex> objLock = Hold();
    if (--TheRecord().intOwners == 0) {
        fncEndSignalsAsBefore();
    }
}

EntryRegistry::RemovalHook EntryRegistry::SetBeforeEachRemovalForGood(RemovalHook fncHook)
{
    return fncBeforeEachRemovalForGood.exchange(fncHook);
}
