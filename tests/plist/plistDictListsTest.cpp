/*
 * Tests the calls that store a colour or a list of texts under a key or as an array element, and
 * read them back. A colour is kept as a string entry of six hexadecimal digits without its alpha
 * part; a list becomes an array node of strings. Stored results are checked through
 * NodeProbe::Describe, refusals through the document's error message.
 */
#include <gtest/gtest.h>

#include "plist/PlistTestSupport.h"
#include "plist/plistColor.h"
#include "plist/plistDict.h"

namespace {

TEST(plistDict, ColoursAreStoredAsSixHexDigitsAndReadBackOpaque)
{
    NewDocument doc;
    plistDict& root = doc.Root();

    // Set beforehand, so that the -1 below can be seen to come from the store.
    root.indexOf = 4;
    // 10 is 0A, 200 is C8 and 0 is 00. The alpha of 0 is not stored, so the colour reads back with
    // 255.
    root.SetColor(QStringLiteral("c"), ColorFromRGBA(10, 200, 0, 0));
    EXPECT_EQ(NodeProbe::Describe(root), QStringLiteral("c:string=0AC800"));
    EXPECT_EQ(root.indexOf, -1);
    EXPECT_EQ(root.GetColor(QStringLiteral("c")), ColorFromRGBA(10, 200, 0, 255));

    // Every value of every component survives a store and a read.
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<quint8>(i);
        // Green runs opposite to the other two, so 3 is stored as 03FC03 and a green taken from
        // the wrong pair of digits shows up.
        const auto w = static_cast<quint8>(255 - i);
        root.SetColor(QStringLiteral("c"), ColorFromRGBA(v, w, v, 128));
        ASSERT_EQ(root.GetColor(QStringLiteral("c")), ColorFromRGBA(v, w, v, 255)) << i;
    }
    // Digits in lower case read alike.
    root.SetString(QStringLiteral("lower"), QStringLiteral("0ac8ff"));
    EXPECT_EQ(root.GetColor(QStringLiteral("lower")), ColorFromRGBA(10, 200, 255, 255));
    // A piece that is not hexadecimal reads as 0.
    root.SetString(QStringLiteral("odd"), QStringLiteral("zz10yy"));
    // The pairs are read separately: "zz" and "yy" give 0 without spoiling "10", which is 16.
    EXPECT_EQ(root.GetColor(QStringLiteral("odd")), ColorFromRGBA(0, 16, 0, 255));
    // The packed value has Qt's QRgb layout.
    EXPECT_EQ(ColorFromRGBA(0x12, 0x34, 0x56, 0x78).Value(), 0x78123456u);
    EXPECT_EQ(plistColor::FromValue(0x78123456u), ColorFromRGBA(0x12, 0x34, 0x56, 0x78));
}

TEST(plistDict, GetColorStoresTheDefaultOrReportsAnotherType)
{
    NewDocument doc;
    plistDict& root = doc.Root();

    // The default is stored and returned without its alpha of 9: 1, 2 and 254 make 0102FE.
    EXPECT_EQ(root.GetColor(QStringLiteral("d"), ColorFromRGBA(1, 2, 254, 9)),
              ColorFromRGBA(1, 2, 254, 255));
    EXPECT_EQ(NodeProbe::Describe(root), QStringLiteral("d:string=0102FE"));
    EXPECT_EQ(root.GetColor(QStringLiteral("black")), ColorFromRGBA(0, 0, 0, 255));
    EXPECT_EQ(root.GetString(QStringLiteral("black")), QStringLiteral("000000"));
    EXPECT_FALSE(doc.document.error);

    root.SetInteger(QStringLiteral("n"), 5);
    EXPECT_EQ(root.GetColor(QStringLiteral("n")), ColorFromRGBA(0, 0, 0, 255));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Type Mismatch: n is a integer"));
    // A refused colour leaves indexOf as it was, whereas a stored one sets it to -1.
    root.indexOf = 3;
    root.SetColor(QStringLiteral("n"), ColorFromRGBA(9, 9, 9, 0));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Type Mismatch: n is a integer"));
    EXPECT_EQ(root.GetString(QStringLiteral("n")), QStringLiteral("5"));
    EXPECT_EQ(root.indexOf, 3);

    ASSERT_TRUE(root.AddArray(QStringLiteral("a")));
    plistDict& array = *root.child(QStringLiteral("a"));
    array.AppendColor(ColorFromRGBA(255, 0, 16, 0));
    EXPECT_EQ(NodeProbe::Describe(array), QStringLiteral("0:string=FF0010"));
    EXPECT_EQ(array.indexOf, 0);
    root.AppendColor(ColorFromRGBA(1, 1, 1, 0));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("root is not an array"));
}

TEST(plistDict, SetListStoresARangeOfTexts)
{
    const QStringList five = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")};

    struct Case
    {
        const char* name;
        QStringList list;
        qint32 first;
        qint32 last;
        QString stored;
    };

    // Both bounds are inclusive positions, so 1 to 3 gives three texts. A first of 7 in a list of
    // five falls back to 0 and a last of 9 to 4; a last below the first still stores an array, but
    // an empty one.
    const Case cases[] = {
        {"a middle range", five, 1, 3, QStringLiteral("0:string=b; 1:string=c; 2:string=d")},
        {"a first beyond the end starts at 0 and a last beyond it stops there", five, 7, 9,
         QStringLiteral("0:string=a; 1:string=b; 2:string=c; 3:string=d; 4:string=e")},
        {"a last below the first", five, 3, 1, QString()},
        {"an empty list", {}, 0, 4, QString()},
        {"a first below 0 starts at 0", five, -2, 1, QStringLiteral("0:string=a; 1:string=b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key holds something else before; it is replaced, here too when it looks like a
        // number.
        BodyDocument doc(Body({"<key>7</key>", "<integer>1</integer>", "<key>l</key>", "<dict>",
                               "<key>x</key>", "<true/>", "</dict>"}));
        // The key "7" makes sure that in a dictionary a number is taken as a key and not as a
        // position.
        for (const QString& strKey : {QStringLiteral("l"), QStringLiteral("7")}) {
            doc.Root().SetList(strKey, c.list, c.first, c.last);
            EXPECT_FALSE(doc.document.error) << doc.document.errorMessage.toStdString();
            EXPECT_EQ(doc.Root().GetType(strKey), QStringLiteral("array"));
            ASSERT_NE(doc.Root().child(strKey), nullptr);
            EXPECT_TRUE(doc.Root().child(strKey)->isArray);
            EXPECT_EQ(NodeProbe::Describe(*doc.Root().child(strKey)), c.stored);
            EXPECT_TRUE(doc.Root().searched.HasKey(strKey));
        }
        EXPECT_EQ(NodeProbe::ChildrenNames(doc.Root()).size(), 3);
    }
}

TEST(plistDict, GetListGivesTheStoredTexts)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    root.SetList(QStringLiteral("l"), {QStringLiteral("x"), QStringLiteral("y")}, 0, 1);

    QStringList clsList = {QStringLiteral("old")};
    // This second list shares its data with the first until one is written to; the check further
    // down shows that filling one does not reach the other.
    const QStringList clsHeld = clsList;
    // The last argument is the index of the first text. With 1 an empty text is put in front; for
    // a missing key 5 gives one empty text, not five.
    root.GetList(QStringLiteral("l"), clsList, 1);
    EXPECT_EQ(clsList, QStringList({QString(), QStringLiteral("x"), QStringLiteral("y")}));
    root.GetList(QStringLiteral("l"), clsList, 0);
    EXPECT_EQ(clsList, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(clsHeld, QStringList({QStringLiteral("old")}));

    root.GetList(QStringLiteral("missing"), clsList, 0);
    EXPECT_TRUE(clsList.isEmpty());
    root.GetList(QStringLiteral("missing2"), clsList, 5);
    EXPECT_EQ(clsList, QStringList({QString()}));
    // Asking for a list under a missing key leaves an empty dictionary entry there.
    EXPECT_EQ(root.GetType(QStringLiteral("missing")), QStringLiteral("dict"));

    root.SetString(QStringLiteral("s"), QStringLiteral("text"));
    clsList = {QStringLiteral("old")};
    root.GetList(QStringLiteral("s"), clsList, 0);
    EXPECT_TRUE(clsList.isEmpty());
}

TEST(plistDict, AppendListAddsAnArrayElement)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    ASSERT_TRUE(root.AddArray(QStringLiteral("a")));
    plistDict& array = *root.child(QStringLiteral("a"));

    array.AppendList({QStringLiteral("p"), QStringLiteral("q")}, 0, 1);
    // A range that ends before it starts still adds an element, an empty array.
    array.AppendList({QStringLiteral("p"), QStringLiteral("q")}, 1, 0);
    EXPECT_EQ(NodeProbe::Describe(array),
              QStringLiteral("0:array{0:string=p; 1:string=q}; 1:array{}"));

    root.AppendList({QStringLiteral("p")}, 0, 0);
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("root is not an array"));
    // The refused append added nothing: "a" is the root's single entry.
    EXPECT_EQ(root.count(), 1);
}

}  // namespace
