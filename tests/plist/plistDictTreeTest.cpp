/*
 * Checks the tree of nodes behind a property list: finding or adding children, appending to
 * arrays, removing entries and walking the keys. Most tests build a document from body lines, take
 * its root, change a node, then compare the node with one line of text from NodeProbe::Describe,
 * so an unwanted change elsewhere in that node shows as well. Refusals are read from the document,
 * whose error flag and message serve its nodes together. Because a later call can set or clear
 * that state, the order of calls and checks within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "plist/PlistTestSupport.h"
#include "plist/plistDict.h"
#include "support/ScopedTimeZone.h"

namespace {

// An array "a" of a dictionary, a string and a dictionary, and a scalar "s".
QStringList MixedArray()
{
    // The string stands between the dictionaries so that entry positions and child positions
    // differ: the dictionary "last" is entry 2 of the array but only its second child.
    return Body({"<key>a</key>", "<array>", "\t<dict>", "\t\t<key>n</key>",
                 "\t\t<string>first</string>", "\t</dict>", "\t<string>middle</string>", "\t<dict>",
                 "\t\t<key>n</key>", "\t\t<string>last</string>", "\t</dict>", "</array>",
                 "<key>s</key>", "<string>x</string>"});
}

// child() matches keys without regard to letter case, adds an empty dictionary when the key is
// missing, and returns the existing node when the key holds a container.
TEST(plistDict, ChildFindsOrAddsDictionaries)
{
    BodyDocument doc(MixedArray());
    plistDict& root = doc.Root();

    plistDict* objNew = root.child(QStringLiteral("New"));
    ASSERT_NE(objNew, nullptr);
    EXPECT_EQ(root.GetType(QStringLiteral("new")), QStringLiteral("dict"));
    EXPECT_EQ(objNew->name, QStringLiteral("New"));
    EXPECT_FALSE(objNew->isArray);
    EXPECT_EQ(objNew->parent, &root);
    EXPECT_EQ(NodeProbe::Document(*objNew), &doc.document);
    // The mark for the added key exists but is false. The value alone would not prove this, since
    // an invalid QVariant also converts to false, hence the HasKey check that follows.
    EXPECT_FALSE(root.searched.Value(QStringLiteral("New")).toBool());
    EXPECT_TRUE(root.searched.HasKey(QStringLiteral("New")));
    EXPECT_EQ(root.child(QStringLiteral("NEW")), objNew);
    // The entries are a, s and New. Asking for "NEW" found the node just added and did not make a
    // fourth.
    EXPECT_EQ(root.count(), 3);

    // A scalar has no child to give: the refusal is reported and nothing changes.
    const QString strBefore = NodeProbe::Describe(root);
    EXPECT_EQ(root.child(QStringLiteral("s")), nullptr);
    EXPECT_TRUE(doc.document.error);
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Child exists: s already exists"));
    EXPECT_EQ(NodeProbe::Describe(root), strBefore);

    plistDict* objArray = root.child(QStringLiteral("a"));
    ASSERT_NE(objArray, nullptr);
    // index() goes by entry position, not by child position: 2 yields "last", and the string at 1
    // yields null although a second child exists.
    ASSERT_NE(objArray->index(2), nullptr);
    EXPECT_EQ(objArray->index(2)->GetString(QStringLiteral("n")), QStringLiteral("last"));
    EXPECT_EQ(objArray->index(1), nullptr);  // a scalar
    EXPECT_EQ(objArray->index(3), nullptr);  // missing
    // Scalars count as entries, so the count is 3 while only two children exist.
    EXPECT_EQ(objArray->count(), 3);
}

TEST(plistDict, AddChildAndAddArrayRefuseKeysThatExist)
{
    BodyDocument doc(Body({"<key>s</key>", "<string>x</string>"}));
    plistDict& root = doc.Root();

    // An error is planted first, so the check after AddChild shows that a successful call clears
    // the flag.
    root.SetError(true, QStringLiteral("earlier"));
    root.AddChild(QStringLiteral("d"));
    EXPECT_FALSE(doc.document.error);
    // The key s is found in spite of the capital, and the message repeats the spelling of the
    // caller.
    root.AddChild(QStringLiteral("S"));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Child exists: S already exists"));

    EXPECT_TRUE(root.AddArray(QStringLiteral("list")));
    EXPECT_FALSE(doc.document.error);
    EXPECT_FALSE(root.AddArray(QStringLiteral("list")));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Array exists: list already exists"));
    // The key d holds a dictionary, not an array. AddArray refuses it all the same, as the key is
    // taken.
    EXPECT_FALSE(root.AddArray(QStringLiteral("d")));

    EXPECT_EQ(NodeProbe::Describe(root), QStringLiteral("s:string=x; d:dict{}; list:array{}"));
    ASSERT_NE(NodeProbe::Child(root, QStringLiteral("list")), nullptr);
    EXPECT_TRUE(NodeProbe::Child(root, QStringLiteral("list"))->isArray);
    // Slot 0 of the names is an empty string, so real children start at 1. The scalar s has no
    // child and is not listed.
    EXPECT_EQ(NodeProbe::ChildrenNames(root),
              QStringList({QString(), QStringLiteral("d"), QStringLiteral("list")}));
}

TEST(plistDict, AppendAddsAtTheNextPosition)
{
    // A zone other than UTC is named so that a conversion on the way to the date text would show:
    // the expected text keeps the 07:08:09 passed in.
    ScopedTimeZone zone("Europe/Berlin");
    NewDocument doc;
    plistDict& root = doc.Root();
    ASSERT_TRUE(root.AddArray(QStringLiteral("a")));
    plistDict& array = *root.child(QStringLiteral("a"));

    array.AppendString(QStringLiteral("x<y"));
    // indexOf is the position of the entry appended last, not of the next one: 0 after the first
    // append, 9 after the tenth.
    EXPECT_EQ(array.indexOf, 0);
    array.AppendInteger(-5);
    // The largest 64-bit value has no exact double. A detour through a double would round it to
    // 9223372036854775808 and spoil the expected text.
    array.AppendInteger(std::numeric_limits<qint64>::max());
    array.AppendBoolean(false);
    array.AppendDouble(0.1);
    array.AppendDouble(1.0 / 3.0);
    array.AppendData(QStringLiteral("QUJD"));
    array.AppendDate(DateTime::FromParts(987, 3, 5, 7, 8, 9));
    array.AppendDict();
    array.AppendArray();
    EXPECT_EQ(array.indexOf, 9);
    EXPECT_EQ(array.count(), 10);
    EXPECT_EQ(NodeProbe::Describe(array),
              QStringLiteral("0:string=x<y; 1:integer=-5; 2:integer=9223372036854775807; "
                             "3:boolean=false; 4:real=0.1; 5:real=0.3333333333333333; "
                             "6:data=QUJD; 7:date=987-03-05T07:08:09Z; 8:dict{}; 9:array{}"));
    // Reals read back as the very doubles appended.
    EXPECT_EQ(array.GetDouble(QStringLiteral("4")), 0.1);
    EXPECT_EQ(array.GetDouble(QStringLiteral("5")), 1.0 / 3.0);
    ASSERT_NE(array.index(8), nullptr);
    EXPECT_FALSE(array.index(8)->isArray);
    EXPECT_EQ(array.index(8)->parent, &array);
    EXPECT_EQ(array.index(8)->name, QStringLiteral("8"));
    ASSERT_NE(array.index(9), nullptr);
    EXPECT_TRUE(array.index(9)->isArray);
    // Appending sets no search mark.
    EXPECT_EQ(array.searched.Count(), 0);

    // A dictionary refuses every append.
    const std::function<void(plistDict&)> appends[] = {
        [](plistDict& n) { n.AppendString(QStringLiteral("v")); },
        [](plistDict& n) { n.AppendInteger(1); },
        [](plistDict& n) { n.AppendBoolean(true); },
        [](plistDict& n) { n.AppendDouble(1.5); },
        [](plistDict& n) { n.AppendData(QStringLiteral("QQ==")); },
        [](plistDict& n) { n.AppendDate(DateTime()); },
        [](plistDict& n) { n.AppendDict(); },
        [](plistDict& n) { n.AppendArray(); },
    };
    for (const auto& append : appends) {
        // The flag is reset in each round, so that finding it set proves this append refused and
        // not the one before.
        doc.document.error = false;
        append(root);
        EXPECT_TRUE(doc.document.error);
        EXPECT_EQ(doc.document.errorMessage, QStringLiteral("root is not an array"));
        EXPECT_EQ(root.count(), 1);
    }
    EXPECT_FALSE(root.CheckArray());
    // The flag is still set from the refused appends. A successful CheckArray clears it, which the
    // next line relies on.
    EXPECT_TRUE(array.CheckArray());
    EXPECT_FALSE(doc.document.error);
}

TEST(plistDict, RemoveByPositionRenumbersTheLaterEntries)
{
    struct Case
    {
        const char* name;
        // The type in the variant decides: an int or a double is a position, a string is a key.
        QVariant argument;
        QString expected;
        QString message;  // empty: no error
    };

    const Case cases[] = {
        {"the middle string", 1, QStringLiteral("0:dict{n:string=first}; 1:dict{n:string=last}"),
         QString()},
        {"the first dictionary", 0, QStringLiteral("0:string=middle; 1:dict{n:string=last}"),
         QString()},
        {"the last dictionary", 2, QStringLiteral("0:dict{n:string=first}; 1:string=middle"),
         QString()},
        {"a position past the end", 3,
         QStringLiteral("0:dict{n:string=first}; 1:string=middle; 2:dict{n:string=last}"),
         QStringLiteral("Subscript out of range")},
        {"a negative position", -1,
         QStringLiteral("0:dict{n:string=first}; 1:string=middle; 2:dict{n:string=last}"),
         QStringLiteral("Subscript out of range")},
        {"a key of the array", QStringLiteral("0"),
         QStringLiteral("0:string=middle; 1:dict{n:string=last}"), QString()},
        {"a number as a double", 1.0,
         QStringLiteral("0:dict{n:string=first}; 1:dict{n:string=last}"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDocument doc(MixedArray());
        plistDict& array = *doc.Root().child(QStringLiteral("a"));
        array.Remove(c.argument);
        EXPECT_EQ(NodeProbe::Describe(array), c.expected);
        EXPECT_EQ(doc.document.error, !c.message.isEmpty());
        EXPECT_EQ(doc.document.errorMessage, c.message);
        // Every child is registered under its entry's key and bears it as its name.
        const QStringList& names = NodeProbe::ChildrenNames(array);
        // Starts at 1 to pass over the empty slot 0. After removing position 0, for example, the
        // names are an empty string and "1": the child "last" moved from key 2 to key 1 along with
        // its entry. A child left under its old name would no longer match a dictionary entry.
        for (qsizetype i = 1; i < names.size(); ++i) {
            EXPECT_EQ(NodeProbe::Children(array).at(static_cast<size_t>(i))->name, names.at(i));
            EXPECT_EQ(array.GetType(names.at(i)), QStringLiteral("dict"));
        }
    }
}

TEST(plistDict, RemoveByKeyFromAnArrayLeavesNoGapForTheNextAppend)
{
    BodyDocument doc(Body({"<key>a</key>", "<array>", "<string>a</string>", "<string>b</string>",
                           "<string>c</string>", "</array>"}));
    plistDict& array = *doc.Root().child(QStringLiteral("a"));

    array.Remove(QStringLiteral("0"));
    EXPECT_EQ(NodeProbe::Describe(array), QStringLiteral("0:string=b; 1:string=c"));
    // The entries must have moved down to 0 and 1 by now. Had they kept the keys 1 and 2, a next
    // position taken from the count, 2, would fall on c.
    array.AppendString(QStringLiteral("d"));
    EXPECT_EQ(NodeProbe::Describe(array), QStringLiteral("0:string=b; 1:string=c; 2:string=d"));
}

TEST(plistDict, AppendAfterAGapInTheReadPositionsReplacesNothing)
{
    // An empty line inside an array takes a position when the file is read.
    BodyDocument doc(Body(
        {"<key>a</key>", "<array>", "<string>a</string>", "", "<string>b</string>", "</array>"}));
    plistDict& array = *doc.Root().child(QStringLiteral("a"));
    // The gap is the precondition of this test: two entries, but with the keys 0 and 2.
    ASSERT_EQ(NodeProbe::Describe(array), QStringLiteral("0:string=a; 2:string=b"));

    // Appending closes the gap first: b moves from 2 to 1 and c takes 2. Using the count of 2 as
    // the new key without that step would overwrite b.
    array.AppendString(QStringLiteral("c"));
    EXPECT_EQ(NodeProbe::Describe(array), QStringLiteral("0:string=a; 1:string=b; 2:string=c"));
    EXPECT_EQ(array.indexOf, 2);
}

TEST(plistDict, RemoveChoosesByTheKindOfItsArgument)
{
    const QStringList body =
        Body({"<key>5</key>", "<string>five</string>", "<key>d</key>", "<dict>", "<key>x</key>",
              "<true/>", "</dict>", "<key>s</key>", "<string>x</string>"});

    struct Case
    {
        const char* name;
        // A function holds the whole call, so that a plain QString and a QVariant each reach
        // Remove with their own type. A shared argument field would convert one into the other.
        std::function<void(plistDict&)> remove;
        QString expected;
        QString message;
    };

    const Case cases[] = {
        {"a text that looks like a number is a key",
         [](plistDict& n) { n.Remove(QStringLiteral("5")); },
         QStringLiteral("d:dict{x:boolean=true}; s:string=x"), QString()},
        {"the same text in a variant",
         [](plistDict& n) { n.Remove(QVariant(QStringLiteral("5"))); },
         QStringLiteral("d:dict{x:boolean=true}; s:string=x"), QString()},
        {"a key in other letter case takes the child along",
         [](plistDict& n) { n.Remove(QStringLiteral("D")); },
         QStringLiteral("5:string=five; s:string=x"), QString()},
        {"a number is a position, which a dictionary has not",
         [](plistDict& n) { n.Remove(QVariant(5)); },
         QStringLiteral("5:string=five; d:dict{x:boolean=true}; s:string=x"),
         QStringLiteral("root is not an array")},
        {"a key the node does not hold changes nothing",
         [](plistDict& n) { n.Remove(QStringLiteral("nothing")); },
         QStringLiteral("5:string=five; d:dict{x:boolean=true}; s:string=x"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDocument doc(body);
        // Error state is cleared after loading, so the message compared below can only come from
        // the removal.
        doc.document.error = false;
        doc.document.errorMessage.clear();
        c.remove(doc.Root());
        EXPECT_EQ(NodeProbe::Describe(doc.Root()), c.expected);
        EXPECT_EQ(doc.document.errorMessage, c.message);
        // The names hold the empty slot 0 plus one per dictionary: 2 while d is there, 1 once it
        // is gone. A child left behind after its entry was removed would make the count too high.
        EXPECT_EQ(NodeProbe::ChildrenNames(doc.Root()).size(),
                  c.expected.contains(QStringLiteral("dict")) ? 2 : 1);
    }
}

TEST(plistDict, KeyCursorWalksTheKeysInOrder)
{
    BodyDocument doc(MixedArray());
    plistDict& root = doc.Root();
    root.AddChild(QStringLiteral("z"));

    QStringList clsWalk;
    root.MoveFirst();
    // MoveNext past the last key sets eof and puts currentIndex back to 0, as checked after the
    // loop.
    while (!root.eof) {
        clsWalk.append(root.CurrentKey());
        root.MoveNext();
    }
    EXPECT_EQ(clsWalk,
              QStringList({QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("z")}));
    EXPECT_TRUE(root.eof);
    EXPECT_EQ(root.currentIndex, 0);

    // After a finished walk MoveLast keeps eof, and the last key is still there to read.
    root.MoveLast();
    EXPECT_TRUE(root.eof);
    EXPECT_EQ(root.CurrentKey(), QStringLiteral("z"));
    root.MoveFirst();
    EXPECT_FALSE(root.eof);
    EXPECT_EQ(root.CurrentKey(), QStringLiteral("a"));

    // A node without entries: the end shows at the first CurrentKey, also after MoveLast.
    plistDict empty;
    empty.MoveFirst();
    // MoveFirst does not report an empty node. A loop like the one above would therefore enter its
    // body once and read an empty key before eof is set.
    EXPECT_FALSE(empty.eof);
    EXPECT_EQ(empty.CurrentKey(), QString());
    EXPECT_TRUE(empty.eof);
    EXPECT_EQ(empty.currentIndex, 0);
    empty.MoveFirst();
    empty.MoveLast();
    EXPECT_EQ(empty.CurrentKey(), QString());
    EXPECT_TRUE(empty.eof);
    EXPECT_EQ(empty.currentIndex, 0);
}

}  // namespace
