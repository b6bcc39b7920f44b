/*
 * Feeds binary property lists to ClsBinaryPlist and checks the two things it gives back: the
 * status and the map dtnData. Well-formed lists come from fncBinaryPlist or from a backup profile
 * on disk; odd and damaged ones are put together byte by byte with RawPlist. There an object's
 * index is its place in the order of the Add calls, and object 0 is the top one unless the trailer
 * says otherwise, so a test adds the dictionary first and lets it name objects added after it. The
 * tests tell apart input that is merely left out, where the status stays ok, from damage, which
 * sets an error but keeps the entries read before it.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <optional>

#include "manifest/ClsBinaryPlist.h"
#include "platform/FileItem.h"
#include "support/BackupBuilder.h"
#include "support/BplistWriter.h"

namespace {

// The fields of a trailer that a test may change.
struct RawTrailer
{
    // Build uses this width for the table's entries as well as for the trailer byte, so the two
    // always agree, even at 0 or 8.
    quint8 intOffsetSize = 1;
    // This reaches the trailer only. The references inside a dictionary have the width passed to
    // Dict, and a test that wants a readable file must give both the same value.
    quint8 intRefSize = 1;
    std::optional<quint64> intObjectCount;     // default: the objects added
    std::optional<quint64> intTopObject;       // default: 0
    std::optional<quint64> intTablePosition;   // default: where the table is written
    std::optional<QList<quint64>> intOffsets;  // default: where the objects are written
};

// Assembles a binary property list object by object, so that a test can write any marker, count,
// reference or trailer field, valid or not.
class RawPlist
{
  public:
    // Adds an object's bytes; gives its index.
    quint64 Add(const QByteArray& bytObject)
    {
        clsObjects.append(bytObject);
        return static_cast<quint64>(clsObjects.size() - 1);
    }

    // Adds an ASCII text whose length sits in the low half of the marker: "k" becomes 51 6B. That
    // holds for up to 14 characters, because a low half of 0xF announces a separate count; longer
    // texts are written out with Hex.
    quint64 Ascii(const QByteArray& bytText)
    {
        return Add(QByteArray(1, static_cast<char>(0x50 | bytText.size())) + bytText);
    }

    // A dictionary with fewer than 15 entries and references of intWidth bytes.
    static QByteArray Dict(const QList<quint64>& clsKeys, const QList<quint64>& clsValues,
                           int intWidth = 1)
    {
        // All key references come first, then all value references, not pairs: Dict({1, 2}, {3,
        // 4}) gives D2 01 02 03 04, where key 1 belongs to value 3.
        QByteArray bytDict(1, static_cast<char>(0xD0 | clsKeys.size()));
        for (const QList<quint64>& clsRefs : {clsKeys, clsValues}) {
            for (const quint64 intRef : clsRefs) {
                bytDict += BigEndian(intRef, intWidth);
            }
        }
        return bytDict;
    }

    // Writes the lowest intWidth bytes of the value, highest first: 258 in two bytes is 01 02.
    // Higher bytes are dropped without notice, and a width of 0 gives no bytes at all, which the
    // tests of bad widths rely on.
    static QByteArray BigEndian(quint64 intValue, int intWidth)
    {
        QByteArray bytOut;
        for (int i = intWidth - 1; i >= 0; --i) {
            bytOut += static_cast<char>((intValue >> (8 * i)) & 0xFF);
        }
        return bytOut;
    }

    // Lays out the magic, the objects, the offset table and a trailer of 32 bytes. For the top
    // dictionary D1 01 02 with the texts "k" and "v", the objects start at 8, 11 and 13, the table
    // at 15 and the trailer at 18, which makes 50 bytes.
    QByteArray Build(const RawTrailer& trailer = RawTrailer(),
                     const QByteArray& bytMagic = "bplist00")
    {
        QByteArray bytFile = bytMagic;
        QList<quint64> clsOffsets;
        for (const QByteArray& bytObject : clsObjects) {
            clsOffsets.append(static_cast<quint64>(bytFile.size()));
            bytFile += bytObject;
        }
        // Only the table's entries are replaced; the objects stay where they were written, so a
        // test can make an offset point elsewhere.
        if (trailer.intOffsets) {
            clsOffsets = *trailer.intOffsets;
        }
        // Must be taken before the table is appended, since it is the position of the table's
        // first entry.
        const quint64 intTable = static_cast<quint64>(bytFile.size());
        for (const quint64 intOffset : clsOffsets) {
            bytFile += BigEndian(intOffset, trailer.intOffsetSize);
        }
        bytFile += QByteArray(6, '\0');
        bytFile += static_cast<char>(trailer.intOffsetSize);
        bytFile += static_cast<char>(trailer.intRefSize);
        // The default count follows the offsets actually written, so a list in intOffsets with
        // another number of entries changes the count too.
        bytFile +=
            BigEndian(trailer.intObjectCount.value_or(static_cast<quint64>(clsOffsets.size())), 8);
        bytFile += BigEndian(trailer.intTopObject.value_or(0), 8);
        bytFile += BigEndian(trailer.intTablePosition.value_or(intTable), 8);
        return bytFile;
    }

  private:
    QList<QByteArray> clsObjects;
};

// A top dictionary (object 0) of one entry "k" whose value has the given bytes.
QByteArray OneEntry(const QByteArray& bytValue)
{
    // The value is the last object, so bytes in bytValue beyond the value's own end lie unused
    // before the offset table. Tests add such bytes to show that a read stops at its count.
    RawPlist raw;
    raw.Add(RawPlist::Dict({1}, {2}));
    raw.Ascii("k");
    raw.Add(bytValue);
    return raw.Build();
}

// QByteArray::fromHex skips characters that are not hexadecimal digits, so a typing error in a
// literal shortens the bytes instead of failing.
QByteArray Hex(const char* pHex)
{
    return QByteArray::fromHex(pHex);
}

TEST(ClsBinaryPlist, KeepsOrDropsEachKindOfObject)
{
    struct Case
    {
        const char* name;
        QByteArray bytValue;
        std::optional<QVariant> expected;  // nothing: the entry is left out
    };

    // The high half of the marker is the kind. For integers and reals the low half is a power of
    // two giving the byte count: 12 means 2^2 = 4 bytes and 14 means 16. Only the 8-byte integer
    // can turn out negative here: FFFFFFFF in four bytes is 4294967295, while FFFFFFFFFFFFFFFE in
    // eight is -2. For UTF-16 the low half counts code units, so 63 is followed by six bytes.
    const Case cases[] = {
        {"null 0x00 is false", Hex("00"), QVariant(false)},
        {"0x08 is false", Hex("08"), QVariant(false)},
        {"0x09 is true", Hex("09"), QVariant(true)},
        {"fill 0x0F is false", Hex("0F"), QVariant(false)},
        {"integer of 1 byte", Hex("102A"), QVariant(qint64{42})},
        {"integer of 2 bytes", Hex("110102"), QVariant(qint64{258})},
        {"integer of 4 bytes", Hex("12FFFFFFFF"), QVariant(qint64{4294967295})},
        {"integer of 8 bytes is signed", Hex("13FFFFFFFFFFFFFFFE"), QVariant(qint64{-2})},
        {"integer of 16 bytes keeps its low 8", Hex("1400000000000000000000000000000007"),
         QVariant(qint64{7})},
        {"real of 4 bytes", Hex("223FC00000"), QVariant(1.5)},
        {"real of 8 bytes", Hex("23400C000000000000"), QVariant(3.5)},
        {"date is left out", Hex("3341B1E8B9C0000000"), std::nullopt},
        {"data", Hex("4301FF00"), QVariant(Hex("01FF00"))},
        {"ASCII text", Hex("53616263"), QVariant(QStringLiteral("abc"))},
        {"ASCII text keeps bytes above 127 as Latin-1", Hex("52E9FF"),
         QVariant(QStringLiteral("\u00E9\u00FF"))},
        {"UTF-16 text", Hex("63004100B9006E"), QVariant(QStringLiteral("A\u00B9n"))},
        {"UID is left out", Hex("8001"), std::nullopt},
        {"array is left out", Hex("A0"), std::nullopt},
        {"set is left out", Hex("C0"), std::nullopt},
        {"unknown 0x7_ is false", Hex("70"), QVariant(false)},
        {"unknown 0x9_ is false", Hex("91"), QVariant(false)},
        {"unknown 0xB_ is false", Hex("B0"), QVariant(false)},
        {"unknown 0xE_ is false", Hex("E5"), QVariant(false)},
        {"unknown 0xF_ is false", Hex("FF"), QVariant(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClsBinaryPlist reader(OneEntry(c.bytValue), QString());
        EXPECT_TRUE(reader.status().ok()) << reader.status().ToString().toStdString();
        // Being left out is no error: the status was already required to be ok, and the count
        // shows that nothing was stored under another key either.
        if (!c.expected) {
            EXPECT_FALSE(reader.dtnData.HasKey(QStringLiteral("k")));
            EXPECT_EQ(reader.dtnData.Count(), 0);
            continue;
        }
        ASSERT_TRUE(reader.dtnData.HasKey(QStringLiteral("k")));
        const QVariant value = reader.dtnData.Value(QStringLiteral("k"));
        // QVariant compares numbers of different types by value, so an int 42 would equal the
        // expected qint64 42. The type is therefore checked on its own.
        EXPECT_EQ(value.typeId(), c.expected->typeId());
        EXPECT_EQ(value, *c.expected);
    }
}

TEST(ClsBinaryPlist, ReadsWhatLibplistWrites)
{
    // The inner key is looked for at the top level below, to show that a nested dictionary is
    // neither kept nor merged into the top one.
    const PlistEntries nested = {{QStringLiteral("inner"), QStringLiteral("x")}};
    const QByteArray bytFile =
        fncBinaryPlist({{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
                        {QStringLiteral("Product Version"), QStringLiteral("6.1.3")},
                        {QStringLiteral("IsEncrypted"), true},
                        {QStringLiteral("IsFullBackup"), false},
                        {QStringLiteral("Count"), 123456789},
                        {QStringLiteral("Ratio"), 0.25},
                        {QStringLiteral("Blob"), QByteArray("\x00\x01\x02", 3)},
                        {QStringLiteral("Last Backup Date"),
                         QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())},
                        {QStringLiteral("Installed Applications"),
                         QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
                        {QStringLiteral("Nested"), QVariant::fromValue(nested)}});
    const ClsBinaryPlist reader(bytFile, QString());
    ASSERT_TRUE(reader.status().ok()) << reader.status().ToString().toStdString();
    const VariantMap& data = reader.dtnData;
    EXPECT_EQ(data.Value(QStringLiteral("Device Name")).toString(),
              QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(data.Value(QStringLiteral("Product Version")).toString(), QStringLiteral("6.1.3"));
    EXPECT_EQ(data.Value(QStringLiteral("IsEncrypted")), QVariant(true));
    EXPECT_EQ(data.Value(QStringLiteral("IsFullBackup")), QVariant(false));
    EXPECT_EQ(data.Value(QStringLiteral("Count")).toLongLong(), 123456789);
    EXPECT_EQ(data.Value(QStringLiteral("Ratio")).toDouble(), 0.25);
    EXPECT_EQ(data.Value(QStringLiteral("Blob")).toByteArray(), QByteArray("\x00\x01\x02", 3));
    // Dates, arrays and nested dictionaries stay out.
    EXPECT_FALSE(data.HasKey(QStringLiteral("Last Backup Date")));
    EXPECT_FALSE(data.HasKey(QStringLiteral("Installed Applications")));
    EXPECT_FALSE(data.HasKey(QStringLiteral("Nested")));
    EXPECT_FALSE(data.HasKey(QStringLiteral("inner")));
    // Ten entries were written; the date, the array and the nested dictionary are the three that
    // are missing.
    EXPECT_EQ(data.Count(), 7);
    // The keys keep the file's order and are found without regard to letter case.
    EXPECT_EQ(data.Key(0), QStringLiteral("Device Name"));
    EXPECT_TRUE(data.HasKey(QStringLiteral("device name")));
}

TEST(ClsBinaryPlist, CountRules)
{
    struct Case
    {
        const char* name;
        QByteArray bytValue;
        QString expected;
    };

    const QByteArray bytText300(300, 'x');
    // A low half of 0xF says that the count follows as an integer object: 5F 10 14 is a text of
    // 0x14 = 20 characters, and 5F 11 01 2C one of 0x012C = 300. For ASCII texts a count of four
    // or eight bytes is taken as 0, giving an empty text and an ok status although characters
    // follow. In the last case "a" (0x61) is no integer marker, so 15 itself is the count and the
    // text starts right after 5F, running from "a" to "o".
    const Case cases[] = {
        {"count in the marker", Hex("53") + "abcdef", QStringLiteral("abc")},
        {"empty text", Hex("50"), QString()},
        {"count in one byte after 0x10", Hex("5F1014") + QByteArray(20, 't') + "rest",
         QString(20, u't')},
        {"count in two bytes after 0x11", Hex("5F11012C") + bytText300 + "rest",
         QString(300, u'x')},
        {"a count of four bytes reads as 0", Hex("5F1200000005") + "abcde", QString()},
        {"a count of eight bytes reads as 0", Hex("5F130000000000000005") + "abcde", QString()},
        {"no integer marker after 0xF: 15 characters after the marker",
         Hex("5F") + "abcdefghijklmnopq", QStringLiteral("abcdefghijklmno")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClsBinaryPlist reader(OneEntry(c.bytValue), QString());
        EXPECT_TRUE(reader.status().ok()) << reader.status().ToString().toStdString();
        EXPECT_EQ(reader.dtnData.Value(QStringLiteral("k")).toString(), c.expected);
    }

    // A dictionary whose count follows 0xF as an integer.
    RawPlist raw;
    // The references start after the count, not after the marker: DF, then 10 02 for two entries,
    // then keys 1 and 2 and values 3 and 4. A reader that skipped only the marker would take 10 as
    // the first key.
    raw.Add(Hex("DF1002") + Hex("01020304"));
    raw.Ascii("a");
    raw.Ascii("b");
    raw.Ascii("1");
    raw.Ascii("2");
    const ClsBinaryPlist reader(raw.Build(), QString());
    EXPECT_TRUE(reader.status().ok());
    EXPECT_EQ(reader.dtnData.Count(), 2);
    EXPECT_EQ(reader.dtnData.Value(QStringLiteral("b")).toString(), QStringLiteral("2"));

    // An empty top dictionary.
    RawPlist empty;
    empty.Add(Hex("D0"));
    const ClsBinaryPlist emptyReader(empty.Build(), QString());
    EXPECT_TRUE(emptyReader.status().ok());
    EXPECT_EQ(emptyReader.dtnData.Count(), 0);
}

TEST(ClsBinaryPlist, KeyFilter)
{
    // The filter names one key to keep. The entries below are compared as a list, so the cases
    // also fix the file's order and the spelling of the stored keys.
    const QByteArray bytManifest =
        fncBinaryPlist({{QStringLiteral("Version"), QStringLiteral("9.1")},
                        {QStringLiteral("IsEncrypted"), true},
                        {QStringLiteral("Other"), false}});

    struct Case
    {
        const char* name;
        QString strFilter;
        QStringList expectedKeys;
    };

    const Case cases[] = {
        {"empty filter keeps every key",
         QString(),
         {QStringLiteral("Version"), QStringLiteral("IsEncrypted"), QStringLiteral("Other")}},
        {"exact key", QStringLiteral("IsEncrypted"), {QStringLiteral("IsEncrypted")}},
        {"letter case ignored, key stored as written",
         QStringLiteral("isencrypted"),
         {QStringLiteral("IsEncrypted")}},
        {"no match", QStringLiteral("Missing"), {}},
        {"a prefix is no match", QStringLiteral("IsEncrypt"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClsBinaryPlist reader(bytManifest, c.strFilter);
        EXPECT_TRUE(reader.status().ok());
        QStringList keys;
        for (int i = 0; i < reader.dtnData.Count(); ++i) {
            keys.append(reader.dtnData.Key(i));
        }
        EXPECT_EQ(keys, c.expectedKeys);
    }
    EXPECT_EQ(ClsBinaryPlist(bytManifest, QStringLiteral("IsEncrypted"))
                  .dtnData.Value(QStringLiteral("IsEncrypted")),
              QVariant(true));

    // With a filter, the values of other entries are not decoded, so their damage does not count.
    RawPlist raw;
    // The damaged value belongs to the first entry, so the reader has to pass over it before it
    // reaches the wanted key.
    raw.Add(RawPlist::Dict({1, 2}, {3, 4}));
    raw.Ascii("Broken");
    raw.Ascii("IsEncrypted");
    // The count is 0x01FF = 511 characters, while only 43 bytes of the file remain after it, table
    // and trailer included.
    raw.Add(Hex("5F1101FF") + "short");  // a text that runs past the end
    raw.Add(Hex("09"));
    const QByteArray bytDamaged = raw.Build();
    const ClsBinaryPlist filtered(bytDamaged, QStringLiteral("IsEncrypted"));
    EXPECT_TRUE(filtered.status().ok()) << filtered.status().ToString().toStdString();
    EXPECT_EQ(filtered.dtnData.Value(QStringLiteral("IsEncrypted")), QVariant(true));
    // The same bytes without a filter must fail, which proves that the filter, not a harmless
    // file, made the read above succeed.
    const ClsBinaryPlist unfiltered(bytDamaged, QString());
    EXPECT_EQ(unfiltered.status().code(), Status::Code::Damaged);
}

TEST(ClsBinaryPlist, KeysMustBeAsciiTexts)
{
    RawPlist raw;
    // Four entries share the value "v", so only the kind of each key decides whether its entry is
    // kept. A key of another kind drops its own entry and leaves the status ok; "Kept" comes after
    // two such keys and before a third.
    raw.Add(RawPlist::Dict({1, 2, 3, 4}, {5, 5, 5, 5}));
    raw.Add(Hex("6200410042"));  // "AB" as UTF-16
    raw.Add(Hex("102A"));        // an integer
    raw.Ascii("Kept");
    raw.Add(Hex("D0"));  // a dictionary
    raw.Ascii("v");
    const ClsBinaryPlist reader(raw.Build(), QString());
    EXPECT_TRUE(reader.status().ok());
    EXPECT_EQ(reader.dtnData.Count(), 1);
    EXPECT_EQ(reader.dtnData.Value(QStringLiteral("Kept")).toString(), QStringLiteral("v"));
    EXPECT_FALSE(reader.dtnData.HasKey(QStringLiteral("AB")));
}

TEST(ClsBinaryPlist, MagicIsTestedWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        QByteArray bytMagic;
        bool blnRead;
    };

    // Only the first seven bytes decide, in either letter case; the eighth may be anything. Input
    // that fails this test is treated as another format, so it yields an empty map with an ok
    // status rather than damage.
    const Case cases[] = {
        {"lower case", "bplist00", true},
        {"capitals", "BPLIST00", true},
        {"any eighth byte", "bplist0\xFF", true},
        {"other seventh byte", "bplist10", false},
        {"XML", "<?xml ve", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPlist raw;
        // Key and value are both object 1, so the entry reads "k" = "k" and two objects are
        // enough.
        raw.Add(RawPlist::Dict({1}, {1}));
        raw.Ascii("k");
        const ClsBinaryPlist reader(raw.Build(RawTrailer(), c.bytMagic), QString());
        EXPECT_TRUE(reader.status().ok());
        EXPECT_EQ(reader.dtnData.HasKey(QStringLiteral("k")), c.blnRead);
    }

    // An XML property list is no binary one: an empty map and no error.
    const ClsBinaryPlist xml(fncXmlPlist({{QStringLiteral("k"), QStringLiteral("v")}}), QString());
    EXPECT_TRUE(xml.status().ok());
    EXPECT_EQ(xml.dtnData.Count(), 0);
    const ClsBinaryPlist tiny(QByteArray("bpl"), QString());
    EXPECT_TRUE(tiny.status().ok());
    EXPECT_EQ(tiny.dtnData.Count(), 0);
}

TEST(ClsBinaryPlist, DamageEndsTheReadWithAnError)
{
    // Builds the 50-byte file of one entry "k" = "v", whose three objects start at 8, 11 and 13;
    // the cases below change one part of it at a time.
    const auto Valid = [](RawTrailer trailer) {
        RawPlist raw;
        raw.Add(RawPlist::Dict({1}, {2}));
        raw.Ascii("k");
        raw.Ascii("v");
        return raw.Build(trailer);
    };
    // Applies a change to a default trailer, so that each case spells out only the fields it
    // damages.
    const auto WithTrailer = [&](auto change) {
        RawTrailer trailer;
        change(trailer);
        return Valid(trailer);
    };

    struct Case
    {
        const char* name;
        QByteArray bytFile;
    };

    const QByteArray bytValid = Valid(RawTrailer());
    // These faults lie in the trailer, the offset table or the file's length, so no entry may come
    // out. The smallest steps past a limit matter most: with a table at 15 and a trailer at 18, a
    // count of 4 ends one byte too far, and top object 3 is one past the last index. The values
    // near 2^64 would wrap round if the reader added to them before comparing.
    const Case cases[] = {
        {"magic only", "bplist00"},
        {"shorter than its trailer", bytValid.left(38)},
        {"truncated", bytValid.left(bytValid.size() - 1)},
        {"offset entries of 0 bytes", WithTrailer([](auto& t) { t.intOffsetSize = 0; })},
        {"offset entries of 5 bytes", WithTrailer([](auto& t) { t.intOffsetSize = 5; })},
        {"offset entries of 8 bytes", WithTrailer([](auto& t) { t.intOffsetSize = 8; })},
        {"no objects", WithTrailer([](auto& t) { t.intObjectCount = 0; })},
        {"more objects than the table holds", WithTrailer([](auto& t) { t.intObjectCount = 4; })},
        {"an object count near 2^64", WithTrailer([](auto& t) { t.intObjectCount = ~quint64{0}; })},
        {"an object count near 2^63 with 4-byte offsets", WithTrailer([](auto& t) {
             // 2^62 entries of 4 bytes make 2^64 bytes, which wraps to 0 in 64 bits. A check that
             // multiplied first would find that the table fits.
             t.intObjectCount = quint64{1} << 62;
             t.intOffsetSize = 4;
         })},
        {"top object outside the table", WithTrailer([](auto& t) { t.intTopObject = 3; })},
        {"top object near 2^64", WithTrailer([](auto& t) { t.intTopObject = ~quint64{0}; })},
        {"offset table beyond the end",
         WithTrailer([](auto& t) { t.intTablePosition = quint64{1} << 40; })},
        {"offset table near 2^64", WithTrailer([](auto& t) { t.intTablePosition = ~quint64{0}; })},
        {"an offset beyond the end", WithTrailer([](auto& t) {
             // The second offset is that of the key "k", so the only entry cannot be read and the
             // map stays empty.
             t.intOffsets = QList<quint64>{8, 200, 13};
         })},
        {"the top offset beyond the end", WithTrailer([](auto& t) {
             t.intOffsets = QList<quint64>{250, 11, 13};
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the name the reader puts at the start of its error message, as
        // checked below.
        const ClsBinaryPlist reader(c.bytFile, QString(), QStringLiteral("Status.plist"));
        EXPECT_EQ(reader.status().code(), Status::Code::Damaged)
            << reader.status().ToString().toStdString();
        EXPECT_TRUE(reader.status().message().startsWith(QStringLiteral("Status.plist")));
        EXPECT_EQ(reader.dtnData.Count(), 0);
    }
}

TEST(ClsBinaryPlist, DamagedObjectsEndTheReadAndKeepEarlierEntries)
{
    struct Case
    {
        const char* name;
        QByteArray bytValue;
    };

    // Here the fault lies in one value. The UTF-16 count 3FFFFFFFFFFFFFFF means 2^63 - 2 bytes, so
    // adding the text's position would overflow a signed 64-bit number. A data count of 16 bytes
    // is refused even though its value is 2 and two bytes follow, and 22 after 4F is the marker of
    // a real, not of an integer. The markers 15, 20 and 24 stand for 32, 1 and 16 bytes, widths
    // the reader does not accept for those kinds.
    const Case cases[] = {
        {"ASCII text past the end", Hex("5F110100") + "short"},
        {"UTF-16 text past the end", Hex("6F110100") + "ab"},
        {"UTF-16 count near 2^62", Hex("6F133FFFFFFFFFFFFFFF") + "ab"},
        {"data past the end", Hex("4F11FFFF") + "ab"},
        {"data count near 2^64", Hex("4F13FFFFFFFFFFFFFFFF")},
        {"data count of 16 bytes", Hex("4F1400000000000000000000000000000002") + "ab"},
        {"data count without integer marker", Hex("4F22")},
        {"integer of 32 bytes", Hex("15") + QByteArray(32, '\1')},
        {"real of 1 byte", Hex("2001")},
        {"real of 16 bytes", Hex("24") + QByteArray(16, '\1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry "a" is fine; entry "b" is damaged and is the last object of the file's objects.
        RawPlist raw;
        // Entry "a" comes first in the dictionary, so it must be in the map by the time the
        // damaged value of "b" ends the read.
        raw.Add(RawPlist::Dict({1, 2}, {3, 4}));
        raw.Ascii("a");
        raw.Ascii("b");
        raw.Ascii("ok");
        raw.Add(c.bytValue);
        const ClsBinaryPlist reader(raw.Build(), QString());
        EXPECT_EQ(reader.status().code(), Status::Code::Damaged)
            << reader.status().ToString().toStdString();
        EXPECT_EQ(reader.dtnData.Value(QStringLiteral("a")).toString(), QStringLiteral("ok"));
        EXPECT_FALSE(reader.dtnData.HasKey(QStringLiteral("b")));
    }

    // A reference to an object outside the table, and references that run past the end.
    RawPlist badRef;
    // Both entries have the key "k". The second names object 9 of only three, and its failure must
    // not remove the "v" stored by the first.
    badRef.Add(RawPlist::Dict({1, 1}, {2, 9}));
    badRef.Ascii("k");
    badRef.Ascii("v");
    const ClsBinaryPlist refReader(badRef.Build(), QString());
    EXPECT_EQ(refReader.status().code(), Status::Code::Damaged);
    EXPECT_EQ(refReader.dtnData.Value(QStringLiteral("k")).toString(), QStringLiteral("v"));

    RawPlist cut;
    cut.Add(Hex("DF1180000102"));  // 32768 entries, whose references the file does not hold
    cut.Ascii("k");
    cut.Ascii("v");
    const ClsBinaryPlist cutReader(cut.Build(), QString());
    EXPECT_EQ(cutReader.status().code(), Status::Code::Damaged);
    // Either an empty map or a single entry is accepted; what counts is that the missing
    // references are reported and not made into entries.
    EXPECT_LE(cutReader.dtnData.Count(), 1);
}

TEST(ClsBinaryPlist, CyclesAndSharedObjectsEndAtTheTop)
{
    // Values and keys that name the top dictionary itself are left out; the other entries stay.
    RawPlist raw;
    // Read as pairs this is 1 to 0, 0 to 2, 2 to 3 and 1 to 3. Object 0 is the dictionary itself,
    // once as a value and once as a key, and following it would never end.
    raw.Add(RawPlist::Dict({1, 0, 2, 1}, {0, 2, 3, 3}));
    raw.Ascii("self");
    raw.Ascii("k");
    raw.Ascii("v");
    const ClsBinaryPlist reader(raw.Build(), QString());
    EXPECT_TRUE(reader.status().ok());
    // "self" -> top (left out), top -> "k" (no text key), "k" -> "v", "self" -> "v" (later wins).
    EXPECT_EQ(reader.dtnData.Count(), 2);
    EXPECT_EQ(reader.dtnData.Value(QStringLiteral("self")).toString(), QStringLiteral("v"));
    EXPECT_EQ(reader.dtnData.Value(QStringLiteral("k")).toString(), QStringLiteral("v"));

    // Many entries naming one long text: each object is decoded once.
    RawPlist shared;
    // 0xFFFF entries, each with key 1 and value 2. Decoding the text of 65535 characters anew for
    // each would handle over four thousand million characters.
    QByteArray bytDict = Hex("DF11FFFF");
    for (int i = 0; i < 0xFFFF; ++i) {
        bytDict += '\1';
    }
    for (int i = 0; i < 0xFFFF; ++i) {
        bytDict += '\2';
    }
    shared.Add(bytDict);
    shared.Ascii("k");
    shared.Add(Hex("5F11FFFF") + QByteArray(0xFFFF, 'x'));
    RawTrailer wide;
    // The dictionary takes 131074 bytes, so the text starts at 131084, which does not fit in an
    // offset of one or two bytes.
    wide.intOffsetSize = 4;
    const ClsBinaryPlist sharedReader(shared.Build(wide), QString());
    EXPECT_TRUE(sharedReader.status().ok());
    EXPECT_EQ(sharedReader.dtnData.Value(QStringLiteral("k")).toString().size(), 0xFFFF);
}

TEST(ClsBinaryPlist, WidthsOfReferencesAndOffsets)
{
    // References and offsets of 1 to 4 bytes read alike.
    for (const int intWidth : {1, 2, 3, 4}) {
        SCOPED_TRACE(intWidth);
        RawPlist raw;
        // The width goes into the dictionary's references here and into the trailer below; at 3,
        // the object is D1 00 00 01 00 00 02.
        raw.Add(RawPlist::Dict({1}, {2}, intWidth));
        raw.Ascii("k");
        raw.Ascii("v");
        RawTrailer trailer;
        trailer.intRefSize = static_cast<quint8>(intWidth);
        trailer.intOffsetSize = static_cast<quint8>(intWidth);
        const ClsBinaryPlist reader(raw.Build(trailer), QString());
        EXPECT_TRUE(reader.status().ok()) << reader.status().ToString().toStdString();
        EXPECT_EQ(reader.dtnData.Value(QStringLiteral("k")).toString(), QStringLiteral("v"));
    }

    // References of another width are not read: each key and value is object 0, the damage is
    // reported.
    RawPlist raw;
    raw.Ascii("zero");
    // With a width of 0 the object is the marker D1 alone. It is placed second and named as the
    // top object because the unread references count as 0, and object 0 has to be a text for the
    // entry "zero" = "zero" to appear beside the error.
    raw.Add(RawPlist::Dict({0}, {0}, 0));
    RawTrailer trailer;
    trailer.intRefSize = 0;
    trailer.intTopObject = 1;
    const ClsBinaryPlist reader(raw.Build(trailer), QString());
    EXPECT_EQ(reader.status().code(), Status::Code::Damaged);
    EXPECT_EQ(reader.dtnData.Count(), 1);
    EXPECT_EQ(reader.dtnData.Value(QStringLiteral("zero")).toString(), QStringLiteral("zero"));
}

TEST(ClsBinaryPlist, TopObjectThatIsNoDictionary)
{
    RawPlist raw;
    raw.Ascii("text");
    // A well-formed file whose top object is a text has no entries to give, and that is no damage.
    const ClsBinaryPlist reader(raw.Build(), QString());
    EXPECT_TRUE(reader.status().ok());
    EXPECT_EQ(reader.dtnData.Count(), 0);
}

TEST(ClsBinaryPlist, ReadsTheFilesOfABackupProfile)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("x"));
    profile.InfoPlist({{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
                       {QStringLiteral("Product Type"), QStringLiteral("iPhone4,1")}},
                      true);
    profile.StatusPlist(
        {{QStringLiteral("UUID"), QStringLiteral("0123")},
         {QStringLiteral("IsFullBackup"), true},
         {QStringLiteral("Date"), QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5), QTimeZone::utc())}});
    profile.ManifestPlist({{QStringLiteral("IsEncrypted"), true}});

    // The name is joined to the path without a separator, so profile.Path() has to end with one.
    // FromPath must also give an item for a file that does not exist, since "Missing.plist" goes
    // through here as well.
    const auto File = [&](const char* pName) {
        return *FileItem::FromPath(profile.Path() + QLatin1String(pName));
    };
    const FileItem info = File("Info.plist");
    // The reader takes the item by address, so each item is kept in a local variable that outlives
    // its reader.
    const ClsBinaryPlist infoReader(&info, QString());
    EXPECT_TRUE(infoReader.status().ok());
    EXPECT_EQ(infoReader.dtnData.Value(QStringLiteral("Device Name")).toString(),
              QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(infoReader.dtnData.Value(QStringLiteral("Product Type")).toString(),
              QStringLiteral("iPhone4,1"));

    const FileItem status = File("Status.plist");
    const ClsBinaryPlist statusReader(&status, QString());
    EXPECT_EQ(statusReader.dtnData.Value(QStringLiteral("UUID")).toString(),
              QStringLiteral("0123"));
    EXPECT_TRUE(statusReader.dtnData.Value(QStringLiteral("IsFullBackup")).toBool());
    EXPECT_FALSE(statusReader.dtnData.HasKey(QStringLiteral("Date")));

    const FileItem manifest = File("Manifest.plist");
    // The filter is the one that a caller asking only about encryption would pass, here on a file
    // from disk instead of bytes in memory.
    const ClsBinaryPlist manifestReader(&manifest, QStringLiteral("IsEncrypted"));
    EXPECT_EQ(manifestReader.dtnData.Count(), 1);
    EXPECT_TRUE(manifestReader.dtnData.Value(QStringLiteral("IsEncrypted")).toBool());

    // No file at all, a missing file and a folder.
    const ClsBinaryPlist none(static_cast<const FileItem*>(nullptr), QString());
    // A null item counts as an empty property list, unlike a path without a file, which gives
    // NotFound below.
    EXPECT_TRUE(none.status().ok());
    EXPECT_EQ(none.dtnData.Count(), 0);
    const FileItem missing = File("Missing.plist");
    const ClsBinaryPlist missingReader(&missing, QString());
    EXPECT_EQ(missingReader.status().code(), Status::Code::NotFound);
    EXPECT_EQ(missingReader.dtnData.Count(), 0);
    const FileItem folder = *FileItem::FromPath(profile.Path());
    const ClsBinaryPlist folderReader(&folder, QString());
    // For a folder the test asks only for an error and an empty map, not for a particular code.
    EXPECT_FALSE(folderReader.status().ok());
    EXPECT_EQ(folderReader.dtnData.Count(), 0);
}

}  // namespace
