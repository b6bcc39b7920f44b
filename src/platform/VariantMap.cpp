/*
 * Holds the entries in a list, in insertion order, and finds them through a hash from the
 * case-folded key to the list position. Every change must keep the two in step.
 */
#include "platform/VariantMap.h"

QVariant VariantMap::Value(const QString& strKey) const
{
    const auto it = dtnIndex.constFind(Fold(strKey));
    if (it == dtnIndex.constEnd()) {
        return {};
    }
    return clsEntries.at(it.value()).second;
}

void VariantMap::SetValue(const QString& strKey, const QVariant& varValue)
{
    const QString strFolded = Fold(strKey);
    const auto it = dtnIndex.constFind(strFolded);
    if (it != dtnIndex.constEnd()) {
        clsEntries[it.value()].second = varValue;
        return;
    }
    dtnIndex.insert(strFolded, static_cast<int>(clsEntries.size()));
    clsEntries.append({strKey, varValue});
}

bool VariantMap::Remove(const QString& strKey)
{
    const auto it = dtnIndex.constFind(Fold(strKey));
    if (it == dtnIndex.constEnd()) {
        return false;
    }
    const int intIndex = it.value();
    dtnIndex.erase(it);
    clsEntries.removeAt(intIndex);
    // Positions behind the gap drop by one: after removing position 1 of 0 to 3, the stored 2 and
    // 3 become 1 and 2.
    for (auto entry = dtnIndex.begin(); entry != dtnIndex.end(); ++entry) {
        if (entry.value() > intIndex) {
            --entry.value();
        }
    }
    return true;
}

void VariantMap::Clear()
{
    clsEntries.clear();
    dtnIndex.clear();
}
