// Writes the seeds of the binary property-list fuzzer (fuzz_binary_plist): a handful of valid
// binary property lists made by libplist through the tests' own writer, so that the fuzzer starts
// from files whose every part (header, objects of each kind, offset table, trailer) is right and
// mutates from there.
//
//   binary_plist_seeds FOLDER           writes the seeds into FOLDER (tests/fuzz/fuzz_binary_plist)
//   binary_plist_seeds --check FOLDER   fails (exit 1) unless FOLDER holds exactly these bytes and
//                                       the application's reader reads each whole
//
// The test "seeds_fuzz_binary_plist" runs the check on the committed seeds.
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include "fuzz/SeedWriter.h"
#include "manifest/ClsBinaryPlist.h"
#include "support/BplistWriter.h"

namespace {

QVariant Dict(const PlistEntries& clsEntries)
{
    return QVariant::fromValue(clsEntries);
}

QDateTime Utc(int intYear, int intMonth, int intDay, int intHour, int intMinute, int intSecond)
{
    return QDateTime(QDate(intYear, intMonth, intDay), QTime(intHour, intMinute, intSecond),
                     QTimeZone::utc());
}

// A value of every kind the writer makes, at the top level: Booleans, integers of one to sixteen
// bytes (a negative one is stored as a large unsigned one), reals, ASCII and UTF-16 texts, data,
// a date, an array and a dictionary.
PlistEntries EveryValueType()
{
    return {
        {QStringLiteral("IsEncrypted"), false},
        {QStringLiteral("IsFullBackup"), true},
        {QStringLiteral("Byte"), 200},
        {QStringLiteral("Short"), 40000},
        {QStringLiteral("Int"), qint64{3000000000}},
        {QStringLiteral("Long"), qint64{1} << 62},
        {QStringLiteral("Negative"), qint64{-5}},
        {QStringLiteral("Real"), 2.5},
        {QStringLiteral("Ascii"), QStringLiteral("iPhone")},
        {QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
        {QStringLiteral("Data"), QByteArray("\x00\x01\xFE\xFF", 4)},
        {QStringLiteral("Date"), Utc(2013, 6, 7, 8, 9, 10)},
        {QStringLiteral("Array"),
         QVariantList{1, QStringLiteral("two"), 3.0, true, QByteArray("four")}},
        {QStringLiteral("Dictionary"),
         Dict({{QStringLiteral("Key"), QStringLiteral("Value")}, {QStringLiteral("Number"), 7}})},
        {QStringLiteral("Empty text"), QString()},
        {QStringLiteral("Empty data"), QByteArray()},
    };
}

// Arrays and dictionaries inside each other, six deep, with values at every depth.
PlistEntries Nested()
{
    QVariant varInner = QVariantList{QStringLiteral("deepest"), 1, false};
    for (int intDepth = 5; intDepth >= 1; --intDepth) {
        if (intDepth % 2 == 0) {
            varInner = QVariantList{varInner, intDepth, QStringLiteral("level %1").arg(intDepth)};
        } else {
            varInner =
                Dict({{QStringLiteral("level"), intDepth},
                      {QStringLiteral("inner"), varInner},
                      {QStringLiteral("name"), QStringLiteral("\u00e9t\u00e9 %1").arg(intDepth)}});
        }
    }
    return {
        {QStringLiteral("Product Version"), QStringLiteral("6.1.3")},
        {QStringLiteral("Tree"), varInner},
        {QStringLiteral("Applications"),
         Dict({{QStringLiteral("com.example.one"),
                Dict({{QStringLiteral("Path"), QStringLiteral("/Applications/One.app")},
                      {QStringLiteral("Flags"), QVariantList{1, 2, 3}}})},
               {QStringLiteral("com.example.two"), Dict({})}})},
    };
}

// Texts and data whose lengths take the long form (a length marker, then an integer): ASCII and
// UTF-16 texts of hundreds of characters and data of 600 bytes.
PlistEntries LongTexts()
{
    QByteArray bytData(600, '\0');
    for (qsizetype i = 0; i < bytData.size(); ++i) {
        bytData[i] = static_cast<char>(i * 37 + 11);
    }
    return {
        {QStringLiteral("Fourteen"), QStringLiteral("fourteen chars")},
        {QStringLiteral("Fifteen"), QStringLiteral("fifteen chars!!")},
        {QStringLiteral("Ascii"), QString(400, u'x')},
        {QStringLiteral("Utf16"), QString(QString(150, QChar(0x00e9)) + QStringLiteral("\u20ac"))},
        {QStringLiteral("Emoji"), QStringLiteral("\U0001F600").repeated(20)},
        {QStringLiteral("Data"), bytData},
        {QString(200, u'k'), QStringLiteral("a key of 200 characters")},
    };
}

// More than 255 objects, so that the references to them take two bytes each: 150 numbered keys,
// each with a text, a date or a number.
PlistEntries ManyObjects()
{
    PlistEntries clsEntries;
    for (int i = 0; i < 150; ++i) {
        clsEntries.append({QStringLiteral("key%1").arg(i, 3, 10, QLatin1Char('0')),
                           i % 3 == 0   ? QVariant(QStringLiteral("text %1").arg(i))
                           : i % 3 == 1 ? QVariant(Utc(2001, 1, 1, 0, 0, 0).addDays(i))
                                        : QVariant(qint64{1000} * i)});
    }
    return clsEntries;
}

// The keys the application reads from a profile's property lists ("Info.plist", "Status.plist",
// "Manifest.plist"), with values as a device writes them.
PlistEntries ProfileKeys()
{
    return {
        {QStringLiteral("Build Version"), QStringLiteral("10B329")},
        {QStringLiteral("Device Name"), QStringLiteral("Phone")},
        {QStringLiteral("Display Name"), QStringLiteral("Phone")},
        {QStringLiteral("GUID"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF")},
        {QStringLiteral("ICCID"), QStringLiteral("89014103211118510720")},
        {QStringLiteral("IMEI"), QStringLiteral("013033001234567")},
        {QStringLiteral("Last Backup Date"), Utc(2013, 5, 1, 12, 0, 0)},
        {QStringLiteral("Phone Number"), QStringLiteral("+1 (555) 010-0199")},
        {QStringLiteral("Product Type"), QStringLiteral("iPhone5,2")},
        {QStringLiteral("Product Version"), QStringLiteral("6.1.4")},
        {QStringLiteral("Serial Number"), QStringLiteral("C39HG1ABCDEF")},
        {QStringLiteral("iTunes Version"), QStringLiteral("11.0.2")},
        {QStringLiteral("UUID"), QStringLiteral("0123456789abcdef0123456789abcdef01234567")},
        {QStringLiteral("IsEncrypted"), true},
        {QStringLiteral("Lockdown"),
         Dict({{QStringLiteral("ProductVersion"), QStringLiteral("6.1.4")},
               {QStringLiteral("DeviceName"), QStringLiteral("Phone")}})},
    };
}

// The seeds, by file name.
FuzzSeeds Seeds()
{
    return {
        {QStringLiteral("every-value-type.bplist"), fncBinaryPlist(EveryValueType())},
        {QStringLiteral("nested-containers.bplist"), fncBinaryPlist(Nested())},
        {QStringLiteral("long-texts.bplist"), fncBinaryPlist(LongTexts())},
        {QStringLiteral("many-objects.bplist"), fncBinaryPlist(ManyObjects())},
        {QStringLiteral("profile-keys.bplist"), fncBinaryPlist(ProfileKeys())},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return fncRunSeedWriter(
        QStringLiteral("binary_plist_seeds"), Seeds(), [](const QByteArray& bytSeed) {
            const ClsBinaryPlist objReader(bytSeed, QString());
            if (!objReader.status().ok()) {
                return objReader.status().ToString();
            }
            return objReader.dtnData.Count() == 0 ? QStringLiteral("no values") : QString();
        });
}
