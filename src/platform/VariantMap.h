#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A map from text keys to values that keeps its keys in the order they were first set and compares
// keys without regard to letter case ("Key" and "KEY" are one key; the spelling first set is kept).
class VariantMap
{
  public:
    int Count() const { return static_cast<int>(clsEntries.size()); }

    bool HasKey(const QString& strKey) const { return dtnIndex.contains(Fold(strKey)); }

    // The value of a key; an invalid QVariant when the key is missing.
    QVariant Value(const QString& strKey) const;

    // Sets the value of a key; a new key goes last, an existing one keeps its place and spelling.
    void SetValue(const QString& strKey, const QVariant& varValue);

    // Removes a key; false when it was missing. Later keys move up by one.
    bool Remove(const QString& strKey);

    void Clear();

    // The key and the value at a position from 0 to Count() - 1, in insertion order.
    const QString& Key(int intIndex) const { return clsEntries.at(intIndex).first; }

    const QVariant& ValueAt(int intIndex) const { return clsEntries.at(intIndex).second; }

  private:
    static QString Fold(const QString& strKey) { return strKey.toCaseFolded(); }

    QList<std::pair<QString, QVariant>> clsEntries;
    QHash<QString, int> dtnIndex;  // folded key -> position in clsEntries
};
