// Colours and lists of texts kept in a node, and the widget-free steps of the list controls.

#include "plist/plistDict.h"
#include "plist/plistDictText.h"

using plistText::Same;

namespace {

// Six hexadecimal digits, red, green, blue, in capitals.
QString ColorText(const plistColor& clrValue)
{
    // Padding each component to two digits keeps the three at fixed places, which GetColor relies
    // on: red 10, green 0, blue 255 gives "0A00FF".
    return QStringLiteral("%1%2%3")
        .arg(uint{clrValue.red}, 2, 16, QLatin1Char('0'))
        .arg(uint{clrValue.green}, 2, 16, QLatin1Char('0'))
        .arg(uint{clrValue.blue}, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// One colour component from its hexadecimal text (either letter case); 0 when it is none.
quint8 ColorPiece(const QString& strPiece)
{
    bool blnOk = false;
    const uint intValue = strPiece.toUInt(&blnOk, 16);
    return blnOk && intValue <= 0xFF ? static_cast<quint8>(intValue) : quint8{0};
}

// The index range of SetList and AppendList: a first beyond the end (or below 0) starts at 0, a
// last beyond the end stops at the end.
std::pair<qsizetype, qsizetype> ListRange(const QStringList& clsList, qint32 intFirst,
                                          qint32 intLast)
{
    const qsizetype intUpper = clsList.size() - 1;
    qsizetype intFrom = intFirst;
    qsizetype intTo = intLast;
    // For a list of three texts, the range 5 to 9 becomes 0 to 2. An empty list gives 0 to -1, and
    // so does a last of -1, so the callers' loops do not run.
    if (intUpper < intFrom || intFrom < 0) {
        intFrom = 0;
    }
    if (intUpper < intTo) {
        intTo = intUpper;
    }
    return {intFrom, intTo};
}

}  // namespace

// Alpha is not stored. An entry whose type StoreGuarded refuses stays as it is.
void plistDict::SetColor(const QString& strKey, const plistColor& clrValue)
{
    if (!StoreGuarded(strKey, QStringLiteral("string"), ColorText(clrValue))) {
        return;
    }
    // indexOf holds the position that NextPosition gave out last; a store by key is no append, so
    // it is reset.
    indexOf = -1;
}

plistColor plistDict::GetColor(const QString& strKey)
{
    return GetColor(strKey, ColorFromRGBA(0, 0, 0, 255));
}

plistColor plistDict::GetColor(const QString& strKey, const plistColor& clrDefault)
{
    // A missing key first receives the default, which is then read back like any stored colour.
    // The result is thus opaque even if the default was not.
    if (!Exists(strKey)) {
        SetColor(strKey, clrDefault);
    }
    const QString strType = types.Value(strKey).toString();
    // An entry of another type gives opaque black, not the caller's default, and sets the error.
    if (!Same(strType, QLatin1String("string"))) {
        SetError(true,
                 QStringLiteral("Type Mismatch: ") + strKey + QStringLiteral(" is a ") + strType);
        return ColorFromRGBA(0, 0, 0, 255);
    }
    // The places follow ColorText: "0A00FF" is read as 10, 0 and 255.
    const QString strText = GetValue(strKey);
    return ColorFromRGBA(ColorPiece(strText.left(2)), ColorPiece(strText.mid(2, 2)),
                         ColorPiece(strText.right(2)), 255);
}

void plistDict::AppendColor(const plistColor& clrValue)
{
    AppendString(ColorText(clrValue));
}

void plistDict::SetList(const QString& strKey, const QStringList& clsList, qint32 intFirst,
                        qint32 intLast)
{
    // The old entry, whatever its type, has to go first, since AddArray refuses a key that exists.
    if (Exists(strKey)) {
        Remove(strKey);
    }
    const auto [intFrom, intTo] = ListRange(clsList, intFirst, intLast);
    if (!AddArray(strKey)) {
        return;
    }
    searched.SetValue(strKey, false);
    plistDict* objArray = FindChild(strKey);
    for (qsizetype i = intFrom; i <= intTo; ++i) {
        objArray->AppendString(clsList.at(i));
    }
}

// Replaces the whole content of clsList. A non-zero intKeepSlot puts an empty text at 0, so the
// elements start at 1. A missing key or a scalar gives no elements.
void plistDict::GetList(const QString& strKey, QStringList& clsList, qint32 intKeepSlot)
{
    QStringList clsNew;
    if (intKeepSlot != 0) {
        clsNew.append(QString());
    }
    if (plistDict* objArray = child(strKey)) {
        const qint32 intCount = objArray->count();
        for (qint32 i = 0; i < intCount; ++i) {
            clsNew.append(objArray->GetString(QString::number(i)));
        }
    }
    clsList = clsNew;
}

// The texts become one new array element that holds them all, not one element each.
void plistDict::AppendList(const QStringList& clsList, qint32 intFirst, qint32 intLast)
{
    // Checked first, so AppendNode below cannot return nullptr.
    if (!CheckArray()) {
        return;
    }
    const auto [intFrom, intTo] = ListRange(clsList, intFirst, intLast);
    plistDict* objArray = AppendNode(true);
    for (qsizetype i = intFrom; i <= intTo; ++i) {
        objArray->AppendString(clsList.at(i));
    }
}

// Returns the new, empty "elements" array for the caller to fill; the node keeps ownership, and
// the pointer is good until the entry is removed. Because any old entry is removed first, AddChild
// and AddArray meet unused keys and both FindChild calls succeed.
plistDict* plistDict::StoreListHead(const QString& strControlKey, const QString& strDefault)
{
    if (Exists(strControlKey)) {
        Remove(strControlKey);
    }
    AddChild(strControlKey);
    searched.SetValue(strControlKey, false);
    plistDict* objEntry = FindChild(strControlKey);
    objEntry->SetString(QStringLiteral("default"), strDefault);
    objEntry->AddArray(QStringLiteral("elements"));
    return objEntry->FindChild(QStringLiteral("elements"));
}
