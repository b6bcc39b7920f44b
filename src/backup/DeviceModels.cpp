/*
 * Maps product types to model names by searching a fixed table, and compares dotted version texts
 * as three 8-bit numbers. Both version functions go through ReadVersion, which cuts the text at
 * its first two dots and passes each part to LowByte, which takes the leading number from
 * fncIntegerFromString. No state is kept, and text that does not start with a number counts as 0
 * instead of raising an error.
 */
#include "backup/DeviceModels.h"

#include <algorithm>
#include <limits>

namespace {

// pKey is a fragment of a product type. A key without a comma covers its variants ("iPhone3,1" and
// "iPhone3,3" both give "iPhone 4"), while the two "iPhone1" models differ only after the comma
// and need it in the key.
struct DeviceModel
{
    const char16_t* pKey;
    const char16_t* pName;
};

// Tried in this order; the first key found in the product type wins.
constexpr DeviceModel kModels[] = {
    {u"iPod1", u"iPod Touch (1st Gen)"},
    {u"iPod2", u"iPod Touch (2nd Gen)"},
    {u"iPod3", u"iPod Touch (3rd Gen)"},
    {u"iPod4", u"iPod Touch (4th Gen)"},
    {u"iPad1", u"iPad"},
    {u"iPad2", u"iPad 2"},
    {u"iPad3", u"New iPad"},
    {u"iPad4", u"iPad 4"},
    {u"iPhone1,1", u"iPhone"},
    {u"iPhone1,2", u"iPhone 3G"},
    {u"iPhone2", u"iPhone 3GS"},
    {u"iPhone3", u"iPhone 4"},
    {u"iPhone4", u"iPhone 4S"},
    {u"iPhone5", u"iPhone 5"},
};

struct Version
{
    quint8 intMajor = 0;
    quint8 intMinor = 0;
    quint8 intPatch = 0;
};

quint8 LowByte(const QString& strPart)
{
    // The unsigned step makes negatives wrap: "-1" becomes 0xffffffff and gives 255.
    return static_cast<quint8>(static_cast<quint32>(fncIntegerFromString(strPart)) & 0xffu);
}

Version ReadVersion(const QString& strVersion)
{
    Version version;
    const qsizetype intFirst = strVersion.indexOf(u'.');
    if (intFirst < 0) {
        return version;
    }
    version.intMajor = LowByte(strVersion.left(intFirst));
    const qsizetype intSecond = strVersion.indexOf(u'.', intFirst + 1);
    if (intSecond < 0) {
        return version;
    }
    version.intMinor = LowByte(strVersion.mid(intFirst + 1, intSecond - intFirst - 1));
    version.intPatch = LowByte(strVersion.mid(intSecond + 1));
    return version;
}

bool IsDigit(QChar ch)
{
    // ASCII only, because the caller subtracts u'0' from the code unit to get the digit's value.
    return ch >= u'0' && ch <= u'9';
}

}  // namespace

QString fncDeviceFromProductType(const QString& strProductType)
{
    for (const DeviceModel& model : kModels) {
        if (strProductType.contains(QStringView(model.pKey), Qt::CaseInsensitive)) {
            return QString::fromUtf16(model.pName);
        }
    }
    return strProductType;
}

qint32 fncVersionCompare(const QString& strVersion, const QString& strOther)
{
    const Version a = ReadVersion(strVersion);
    const Version b = ReadVersion(strOther);
    const quint8 pairs[3][2] = {
        {a.intMajor, b.intMajor}, {a.intMinor, b.intMinor}, {a.intPatch, b.intPatch}};
    // The first differing pair decides, so 10.0.0 ranks above 9.9.9.
    for (const auto& pair : pairs) {
        if (pair[0] > pair[1]) {
            return 1;
        }
        if (pair[0] < pair[1]) {
            return -1;
        }
    }
    return 0;
}

qint32 fncVersionMajorStrToInt(const QString& strVersion)
{
    return ReadVersion(strVersion).intMajor;
}

qint32 fncIntegerFromString(const QString& strText)
{
    qsizetype i = 0;
    bool blnNegative = false;
    if (i < strText.size() && strText.at(i) == u'-') {
        blnNegative = true;
        ++i;
    }
    // Only the whole part matters: the fraction is cut off. The magnitude stops growing once it
    // is past the 32-bit range.
    constexpr qint64 kBeyond = qint64(std::numeric_limits<qint32>::max()) + 2;
    qint64 intMagnitude = 0;
    for (; i < strText.size() && IsDigit(strText.at(i)); ++i) {
        // kBeyond is 2147483649, one more than the magnitude of the smallest qint32, so a capped
        // value still clamps correctly with either sign. Capping at each digit also keeps the
        // multiplication by 10 far inside qint64, however long the text is.
        intMagnitude = qMin(kBeyond, intMagnitude * 10 + (strText.at(i).unicode() - u'0'));
    }
    const qint64 intValue = blnNegative ? -intMagnitude : intMagnitude;
    return static_cast<qint32>(std::clamp<qint64>(intValue, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}
