// The children of a node, building a tree in memory, removal of entries and the key cursor.

#include <QHash>
#include <limits>

#include "plist/plistDict.h"
#include "plist/plistDictText.h"

using plistText::IsPosition;
using plistText::Same;

// Looks without adding anything or touching the error. childrenNames and children run in parallel,
// and slot 0 of both is not a child, so every walk over them starts at 1. The node stays owned by
// children.
plistDict* plistDict::FindChild(const QString& strKey) const
{
    for (qsizetype i = 1; i < childrenNames.size(); ++i) {
        if (Same(childrenNames.at(i), strKey)) {
            return children.at(static_cast<size_t>(i)).get();
        }
    }
    return nullptr;
}

// Enters the node among the children only. The caller sets the key's type, because count and the
// key order come from types while FindChild looks at the children; the two must agree.
plistDict* plistDict::AddNode(const QString& strKey, bool blnIsArray)
{
    auto objNode = std::make_unique<plistDict>();
    objNode->name = strKey;
    objNode->isArray = blnIsArray;
    objNode->parent = this;
    objNode->rootClass = rootClass;
    return AppendChild(strKey, std::move(objNode));
}

// Unlike FindChild, this adds an empty dictionary when the key is missing. A nullptr therefore
// means that the key is taken by a scalar, and AddChild has then set the error.
plistDict* plistDict::child(const QString& strKey)
{
    if (plistDict* objFound = FindChild(strKey)) {
        return objFound;
    }
    AddChild(strKey);
    // A key that holds a scalar was refused: there is no child to give.
    return FindChild(strKey);
}

// Positions are kept as decimal text keys, so position 3 is the key "3".
plistDict* plistDict::index(qint32 intPosition)
{
    return FindChild(QString::number(intPosition));
}

void plistDict::AddChild(const QString& strKey)
{
    SetError(false, QString());
    // Refused for an entry of any type; what is there stays unchanged.
    if (types.HasKey(strKey)) {
        SetError(true,
                 QStringLiteral("Child exists: ") + strKey + QStringLiteral(" already exists"));
        return;
    }
    types.SetValue(strKey, QStringLiteral("dict"));
    AddNode(strKey, false);
    searched.SetValue(strKey, false);
}

// Works like AddChild, but tells the caller whether the array was added, so that SetList can stop
// before filling it.
bool plistDict::AddArray(const QString& strKey)
{
    SetError(false, QString());
    if (types.HasKey(strKey)) {
        SetError(true,
                 QStringLiteral("Array exists: ") + strKey + QStringLiteral(" already exists"));
        return false;
    }
    types.SetValue(strKey, QStringLiteral("array"));
    AddNode(strKey, true);
    searched.SetValue(strKey, false);
    return true;
}

// Clears the earlier error before testing, so after an append the error speaks of that append
// alone.
bool plistDict::CheckArray()
{
    SetError(false, QString());
    if (isArray) {
        return true;
    }
    SetError(true, name + QStringLiteral(" is not an array"));
    return false;
}

// Gives the key for one new element. The caller has to enter it in types right away, since the
// next call counts types again and would otherwise give the same key.
QString plistDict::NextPosition()
{
    QString strKey = QString::number(types.Count());
    // With the keys "0" and "2" the count is 2, but "2" is taken. Renumbering makes them "0" and
    // "1", and "2" is free for the new element.
    if (types.HasKey(strKey)) {
        // The positions have a gap (an array read from a file with an empty line among its
        // elements, for one): close it so that the new element replaces none.
        Renumber();
        strKey = QString::number(types.Count());
    }
    indexOf = types.Count();
    return strKey;
}

// The type name and the text are stored as given, without a check that they fit each other.
bool plistDict::AppendScalar(const QString& strTypeName, const QString& strValue)
{
    if (!CheckArray()) {
        return false;
    }
    const QString strKey = NextPosition();
    types.SetValue(strKey, strTypeName);
    values.SetValue(strKey, strValue);
    return true;
}

// Returns the new node so that the caller can fill it, or nullptr when this node is not an array.
// The new node belongs to this one.
plistDict* plistDict::AppendNode(bool blnIsArray)
{
    if (!CheckArray()) {
        return nullptr;
    }
    const QString strKey = NextPosition();
    types.SetValue(strKey, blnIsArray ? QStringLiteral("array") : QStringLiteral("dict"));
    return AddNode(strKey, blnIsArray);
}

void plistDict::AppendInteger(qint64 intValue)
{
    AppendScalar(QStringLiteral("integer"), QString::number(intValue));
}

void plistDict::AppendDict()
{
    AppendNode(false);
}

void plistDict::AppendArray()
{
    AppendNode(true);
}

void plistDict::AppendBoolean(bool blnValue)
{
    AppendScalar(QStringLiteral("boolean"),
                 blnValue ? QStringLiteral("true") : QStringLiteral("false"));
}

void plistDict::AppendDouble(double dblValue)
{
    // The shortest text that reads back as the same double, so storing loses no precision.
    AppendScalar(QStringLiteral("real"), plistText::RealText(dblValue));
}

void plistDict::AppendString(const QString& strValue)
{
    AppendScalar(QStringLiteral("string"), strValue);
}

void plistDict::AppendData(const QString& strValue)
{
    AppendScalar(QStringLiteral("data"), strValue);
}

void plistDict::AppendDate(const DateTime& dteValue)
{
    // The fields are written as they stand in dteValue; the closing "Z" comes without any
    // conversion of the time.
    const QString strText = QString::number(dteValue.Year()) + u'-' + MakeTwo(dteValue.Month()) +
                            u'-' + MakeTwo(dteValue.Day()) + u'T' + MakeTwo(dteValue.Hour()) +
                            u':' + MakeTwo(dteValue.Minute()) + u':' + MakeTwo(dteValue.Second()) +
                            u'Z';
    AppendScalar(QStringLiteral("date"), strText);
}

// Takes the entry out of values, the children and types. Erasing a child destroys its whole
// subtree, so pointers into it are no longer valid afterwards.
void plistDict::RemoveEntry(const QString& strKey)
{
    values.Remove(strKey);
    for (qsizetype i = childrenNames.size() - 1; i >= 1; --i) {
        if (Same(childrenNames.at(i), strKey)) {
            // Name and node leave at the same index, which keeps the two lists parallel.
            childrenNames.removeAt(i);
            children.erase(children.begin() + i);
            break;
        }
    }
    // Last: the caller's text may be the map's own key, which this removal destroys.
    types.Remove(strKey);
    // Closes the gap in an array: after "1" is removed from "0", "1", "2", the old "2" becomes
    // "1". Positions held by a caller may then point to other elements.
    if (isArray) {
        Renumber();
    }
}

// Gives each position key its place in the key order, so "0", "2", "5" become "0", "1", "2". Keys
// that are no positions keep their name but still use up a place. Every position thus ends below
// the count, which leaves the count free as the next key.
void plistDict::Renumber()
{
    QHash<QString, QString> dtnNewKeys;
    VariantMap clsTypes;
    VariantMap clsValues;
    for (int i = 0; i < types.Count(); ++i) {
        const QString& strOld = types.Key(i);
        const QString strNew = IsPosition(strOld) ? QString::number(i) : strOld;
        if (strNew != strOld) {
            dtnNewKeys.insert(strOld, strNew);
        }
        // New maps are filled in the old order, because renaming within the old ones could hit a
        // key that a later entry still uses.
        clsTypes.SetValue(strNew, types.ValueAt(i));
        // Only scalars have a value; dictionaries and arrays live among the children.
        if (values.HasKey(strOld)) {
            clsValues.SetValue(strNew, values.Value(strOld));
        }
    }
    if (dtnNewKeys.isEmpty()) {
        return;
    }
    types = clsTypes;
    values = clsValues;
    for (qsizetype i = 1; i < childrenNames.size(); ++i) {
        // Each child is looked up once by its old key, so a node moved from "2" to "1" is not
        // moved again. Its name changes too, since paths are built from it.
        const auto it = dtnNewKeys.constFind(childrenNames.at(i));
        if (it != dtnNewKeys.constEnd()) {
            childrenNames[i] = *it;
            children.at(static_cast<size_t>(i))->name = *it;
        }
    }
}

// Removal by position works on arrays only and reports a position that does not exist.
void plistDict::Remove(qint32 intIndex)
{
    if (!CheckArray()) {
        return;
    }
    const QString strKey = QString::number(intIndex);
    if (intIndex < 0 || intIndex >= types.Count() || !types.HasKey(strKey)) {
        SetError(true, QStringLiteral("Subscript out of range"));
        return;
    }
    RemoveEntry(strKey);
}

void plistDict::Remove(const QString& strKey)
{
    // A key that is not there is passed over without an error, unlike a position out of range.
    if (types.HasKey(strKey)) {
        RemoveEntry(strKey);
    }
}

// A number is taken as a position and anything else as a key. The text "2" thus goes by key and
// works in a dictionary too, while the number 2 needs an array.
void plistDict::Remove(const QVariant& varIndexOrKey)
{
    switch (varIndexOrKey.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float: {
            // A position beyond the 32-bit range is no position of any array.
            bool blnOk = false;
            const qlonglong intIndex = varIndexOrKey.toLongLong(&blnOk);
            const bool blnInRange = blnOk && intIndex >= std::numeric_limits<qint32>::min() &&
                                    intIndex <= std::numeric_limits<qint32>::max();
            // -1 stands in for a number that does not fit, so that the removal by position reports
            // it as out of range instead of hitting a wrapped position.
            Remove(blnInRange ? static_cast<qint32>(intIndex) : qint32{-1});
            return;
        }
        default:
            Remove(varIndexOrKey.toString());
    }
}

qint32 plistDict::count() const
{
    return types.Count();
}

// Starts a walk: MoveFirst, then CurrentKey and MoveNext until eof. An empty node does not set eof
// here but at the first CurrentKey, so a loop has to test eof again after that call. The cursor
// belongs to the node, so two walks over one node at a time disturb each other.
void plistDict::MoveFirst()
{
    currentIndex = 0;
    eof = false;
}

void plistDict::MoveNext()
{
    ++currentIndex;
    // Past the last entry the cursor returns to 0 and eof is set. With three entries it goes 0, 1,
    // 2 and then 0 with eof.
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

void plistDict::MoveLast()
{
    // Gives -1 for an empty node, which CurrentKey catches. eof is left as it was.
    currentIndex = count() - 1;
}

QString plistDict::CurrentKey()
{
    // The cursor can also lie beyond the end when entries were removed since it was set. The
    // result is then an empty text with eof set, and the cursor is back at 0.
    if (currentIndex < 0 || currentIndex > count() - 1) {
        eof = true;
        currentIndex = 0;
        return {};
    }
    return types.Key(currentIndex);
}
