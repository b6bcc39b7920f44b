// Paths of nodes and the edits that carry an entry to another node: Move, Copy and Rename.

#include <charconv>
#include <string>

#include "plist/plistDict.h"
#include "plist/plistDictText.h"

using plistText::IsContainer;
using plistText::Same;

namespace {

// The text an integer entry arrives with: a decimal integer within 64 bits is written anew (no
// leading zeros, no "+"); any other text arrives unchanged, so that its value is never altered.
QString CarriedInteger(const QString& strText)
{
    bool blnOk = false;
    const qlonglong intValue = strText.trimmed().toLongLong(&blnOk, 10);
    return blnOk ? QString::number(intValue) : strText;
}

// The text a real entry arrives with: a text that is wholly a decimal number is written anew as
// the shortest text of the same double; any other text arrives unchanged.
QString CarriedReal(const QString& strText)
{
    const std::string strNumber = strText.trimmed().toStdString();
    double dblValue = 0.0;
    const char* pEnd = strNumber.data() + strNumber.size();
    const auto result = std::from_chars(strNumber.data(), pEnd, dblValue);
    if (strNumber.empty() || result.ec != std::errc() || result.ptr != pEnd) {
        return strText;
    }
    return plistText::RealText(dblValue);
}

}  // namespace

QString plistDict::AbsolutePath()
{
    path = u':' + name;
    BuildPath(parent, path);
    return path;
}

void plistDict::BuildPath(plistDict* objAncestor, const QString& strPath)
{
    path = strPath;
    for (const plistDict* objUp = objAncestor; objUp != nullptr; objUp = objUp->parent) {
        if (Same(objUp->name, QLatin1String("root"))) {
            path = QStringLiteral(":root") + path;
            return;
        }
        path = u':' + objUp->name + path;
    }
}

bool plistDict::StoreGuarded(const QString& strKey, const QString& strTypeName,
                             const QString& strValue)
{
    if (CheckType(strKey, strTypeName) == 0) {
        return false;
    }
    StoreScalar(strKey, strTypeName, strValue);
    return true;
}

bool plistDict::CarryEntry(const QString& strKey, plistDict* objDestination,
                           const QString& strNewKey, QString& strRefusal)
{
    auto Refuse = [&strRefusal](const QString& strMessage) {
        if (strRefusal.isEmpty()) {
            strRefusal = strMessage;
        }
        return false;
    };
    const QString strType = types.Value(strKey).toString();

    if (IsContainer(strType)) {
        const bool blnArray = Same(strType, QLatin1String("array"));
        plistDict* objSource = FindChild(strKey);
        if (objSource == nullptr) {
            return Refuse(QStringLiteral("Source does not exist."));
        }
        // A destination inside the carried node would feed the copy from itself without end.
        for (const plistDict* objUp = objDestination; objUp != nullptr; objUp = objUp->parent) {
            if (objUp == objSource) {
                return Refuse(QStringLiteral("Destination lies inside ") + strKey);
            }
        }
        plistDict* objTarget = nullptr;
        if (objDestination->isArray) {
            objTarget = objDestination->AppendNode(blnArray);
        } else {
            if (blnArray) {
                objDestination->AddArray(strNewKey);
            } else {
                objDestination->AddChild(strNewKey);
            }
            // An existing dictionary or array under the key takes the entries beside its own; a
            // scalar under the key leaves no node to carry them to.
            objTarget = objDestination->FindChild(strNewKey);
        }
        if (objTarget == nullptr) {
            return Refuse(
                (blnArray ? QStringLiteral("Array exists: ") : QStringLiteral("Child exists: ")) +
                strNewKey + QStringLiteral(" already exists"));
        }
        bool blnWhole = true;
        objSource->MoveFirst();
        while (!objSource->eof) {
            const QString strChildKey = objSource->CurrentKey();
            if (objSource->eof) {
                break;  // a node without entries
            }
            blnWhole =
                objSource->CarryEntry(strChildKey, objTarget, strChildKey, strRefusal) && blnWhole;
            objSource->MoveNext();
        }
        return blnWhole;
    }

    const QString strText = values.Value(strKey).toString();
    QString strCarried = strText;
    if (Same(strType, QLatin1String("boolean"))) {
        strCarried =
            Same(strText, QLatin1String("true")) ? QStringLiteral("true") : QStringLiteral("false");
    } else if (Same(strType, QLatin1String("integer"))) {
        strCarried = CarriedInteger(strText);
    } else if (Same(strType, QLatin1String("real"))) {
        strCarried = CarriedReal(strText);
    } else if (Same(strType, QLatin1String("date"))) {
        // A text that is no date arrives as it stands.
        if (const std::optional<DateTime> dteValue = GetDate(strKey)) {
            strCarried = QString::number(dteValue->Year()) + u'-' + MakeTwo(dteValue->Month()) +
                         u'-' + MakeTwo(dteValue->Day()) + u'T' + MakeTwo(dteValue->Hour()) + u':' +
                         MakeTwo(dteValue->Minute()) + u':' + MakeTwo(dteValue->Second()) + u'Z';
        }
    }
    // Setters and appenders store the type name as they spell it; a type name of no setter stays
    // as stored.
    static const QStringList kTypeNames = {QStringLiteral("string"), QStringLiteral("boolean"),
                                           QStringLiteral("real"),   QStringLiteral("integer"),
                                           QStringLiteral("data"),   QStringLiteral("date")};
    QString strTypeName = strType;
    for (const QString& strKnown : kTypeNames) {
        if (Same(strType, strKnown)) {
            strTypeName = strKnown;
        }
    }

    if (objDestination->isArray) {
        objDestination->AppendScalar(strTypeName, strCarried);
        return true;
    }
    if (strTypeName == QLatin1String("data")) {
        // Data replaces a scalar of any type, as SetData does, but never a child node.
        const QString strHeld = objDestination->types.Value(strNewKey).toString();
        if (IsContainer(strHeld)) {
            const QString strMessage =
                QStringLiteral("Type Mismatch: ") + strNewKey + QStringLiteral(" is a ") + strHeld;
            objDestination->SetError(true, strMessage);
            return Refuse(strMessage);
        }
        objDestination->StoreScalar(strNewKey, strTypeName, strCarried);
        return true;
    }
    const bool blnStored = objDestination->StoreGuarded(strNewKey, strTypeName, strCarried);
    if (strTypeName == QLatin1String("boolean")) {
        objDestination->indexOf = -1;
    }
    if (!blnStored) {
        return Refuse(QStringLiteral("Type Mismatch: ") + strNewKey + QStringLiteral(" is a ") +
                      objDestination->types.Value(strNewKey).toString());
    }
    return true;
}

void plistDict::Move(const QString& strKey, plistDict* objDestination, bool blnRemove,
                     const QString& strNewName)
{
    SetError(false, QString());
    if (objDestination == nullptr) {
        SetError(true, QStringLiteral("Destination is nil"));
        return;
    }
    if (!Exists(strKey)) {
        SetError(true, QStringLiteral("Source does not exist."));
        return;
    }
    const QString strNewKey = strNewName.isEmpty() ? strKey : strNewName;
    if (objDestination == this && !isArray && Same(strNewKey, strKey)) {
        return;  // the entry already is where it is asked to go
    }
    // The entry's place among the keys: appending to this same array may renumber its keys, never
    // its order.
    int intPlace = 0;
    while (!Same(types.Key(intPlace), strKey)) {
        ++intPlace;
    }
    QString strRefusal;
    if (!CarryEntry(strKey, objDestination, strNewKey, strRefusal)) {
        // What did not arrive whole stays here.
        SetError(true, strRefusal);
        return;
    }
    if (blnRemove) {
        Remove(QString(types.Key(intPlace)));
    }
}

void plistDict::Move(const QString& strKey, plistDict* objDestination)
{
    Move(strKey, objDestination, true, QString());
}

void plistDict::Copy(const QString& strKey, plistDict* objDestination)
{
    Move(strKey, objDestination, false, QString());
}

void plistDict::Rename(const QString& strKey, const QString& strNewName)
{
    SetError(false, QString());
    if (Exists(strNewName)) {
        SetError(true, QStringLiteral("Key ") + strNewName + QStringLiteral(" already exists."));
        return;
    }
    Move(strKey, this, true, strNewName);
}
