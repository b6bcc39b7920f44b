/*
 * Tests how entries are moved, copied and renamed between nodes of a property list, how a node or
 * a whole document is listed on the clipboard, and how a node's path is written. XML is parsed
 * into a document, an edit runs on its nodes, and the resulting tree is compared as one line of
 * text from NodeProbe::Describe, so a lost entry, a changed type or a changed order shows.
 * Failures are read from the error state of the document that owns the node.
 */
#include <gtest/gtest.h>

#include <functional>

#include "plist/PlistTestSupport.h"
#include "plist/plistDict.h"
#include "plist/plistDocument.h"
#include "support/RecordingClipboard.h"

namespace {

// Lines joined by carriage returns, one after each.
QString CrLines(std::initializer_list<const char*> clsLines)
{
    QString strOut;
    for (const char* pLine : clsLines) {
        // The return follows the last line too: {"a", "b"} becomes "a\rb\r". Joining with a
        // separator would lose the final return that a listing ends with.
        strOut += QString::fromUtf8(pLine) + u'\r';
    }
    return strOut;
}

TEST(plistDict, DumpAppendsAListingToTheClipboard)
{
    RecordingClipboard clipboard;
    clipboard.strText = QStringLiteral("before|");
    // The dump lists a key as it stands and escapes only "<" and ">" of a value: "&" stays.
    BodyDocument doc(
        Body({"<key>s &lt;&amp;</key>", "<string>a &lt;b&gt; &amp; c</string>", "<key>d</key>",
              "<dict>", "<key>i</key>", "<integer>7</integer>", "</dict>"}));
    // The argument is the number of tabs before the node's entries, and a nested dictionary gets
    // one more: "d" stands behind one tab, its "i" behind two. The keys came from a file and no
    // setter touched them, so they carry the nosearch marker.
    doc.Root().Dump(1);
    EXPECT_EQ(
        clipboard.strText,
        QStringLiteral("before|") +
            CrLines({"\t<key>s <&</key>", "\t<nosearch/>", "\t<string>a &lt;b&gt; & c</string>",
                     "\t<key>d</key>", "\t<nosearch/>", "\t<dict>", "\t\t<key>i</key>",
                     "\t\t<nosearch/>", "\t\t<integer>7</integer>", "\t</dict>"}));
}

TEST(plistDict, DumpListsEachKindOfEntry)
{
    struct Case
    {
        const char* name;
        std::function<void(plistDict&)> build;
        qint32 depth;
        QString listing;
    };

    const Case cases[] = {
        {"written keys are marked, also while unreported",
         [](plistDict& n) {
             n.SetString(QStringLiteral("a<b"), QStringLiteral("v"));
             // AddChild and AddArray leave containers without entries, which are listed as a
             // single self-closing tag instead of an opening and a closing line.
             n.AddChild(QStringLiteral("c"));
             n.AddArray(QStringLiteral("l"));
         },
         1,
         CrLines({"\t<key>a<b</key>", "\t<search/>", "\t<string>v</string>", "\t<key>c</key>",
                  "\t<search/>", "\t<dict/>", "\t<key>l</key>", "\t<search/>", "\t<array/>"})},
        {"booleans, data and other types at depth 0",
         [](plistDict& n) {
             n.SetBoolean(QStringLiteral("t"), true);
             // The value is overwritten directly to show that a boolean is listed by its text:
             // "TRUE" counts as true, "yes" below as false. The key keeps the mark SetBoolean gave
             // it, while "f" and "o", written straight into the maps, stay unmarked.
             n.values.SetValue(QStringLiteral("t"), QStringLiteral("TRUE"));
             n.types.SetValue(QStringLiteral("f"), QStringLiteral("boolean"));
             n.values.SetValue(QStringLiteral("f"), QStringLiteral("yes"));
             n.SetData(QStringLiteral("d"), QStringLiteral("QUJD"));
             n.types.SetValue(QStringLiteral("o"), QStringLiteral("Other"));
             n.values.SetValue(QStringLiteral("o"), QStringLiteral("x"));
         },
         0,
         CrLines({"<key>t</key>", "<search/>", "<true/>", "<key>f</key>", "<nosearch/>", "<false/>",
                  "<key>d</key>", "<search/>", "<data>", "QUJD", "</data>", "<key>o</key>",
                  "<nosearch/>", "<Other>x</Other>"})},
        {"an array lists its elements only, children one tab deeper than depth 0",
         [](plistDict& n) {
             n.AddArray(QStringLiteral("l"));
             plistDict& a = *n.child(QStringLiteral("l"));
             // Array elements are listed without key and marker lines. Started at depth 0, the
             // elements stand behind one tab and the entry inside the dictionary element behind
             // two.
             a.AppendString(QStringLiteral("x"));
             a.AppendDict();
             a.index(1)->SetInteger(QStringLiteral("i"), 1);
         },
         0,
         CrLines({"<key>l</key>", "<search/>", "<array>", "\t<string>x</string>", "\t<dict>",
                  "\t\t<key>i</key>", "\t\t<search/>", "\t\t<integer>1</integer>", "\t</dict>",
                  "</array>"})},
        {"a depth below 0 indents nothing, nor its children at that depth plus 1",
         [](plistDict& n) {
             n.AddChild(QStringLiteral("c"));
             // The child is listed at depth -3 + 1 = -2, which still indents nothing. Raising a
             // negative depth to 0 before going down would give this inner entry one tab.
             n.child(QStringLiteral("c"))->SetString(QStringLiteral("k"), QStringLiteral("v"));
         },
         -3,
         CrLines({"<key>c</key>", "<search/>", "<dict>", "<key>k</key>", "<search/>",
                  "<string>v</string>", "</dict>"})},
        {"a container entry without its child lists its key only",
         [](plistDict& n) { n.types.SetValue(QStringLiteral("lost"), QStringLiteral("dict")); }, 1,
         CrLines({"\t<key>lost</key>", "\t<nosearch/>"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dump appends, so a recorder shared between cases would still hold the earlier listings
        // and the later comparisons would fail.
        RecordingClipboard clipboard;
        plistDict node;
        node.name = QStringLiteral("root");
        c.build(node);
        node.Dump(c.depth);
        EXPECT_EQ(clipboard.strText, c.listing);
    }

    // A node without entries leaves the clipboard alone.
    RecordingClipboard clipboard;
    clipboard.strText = QStringLiteral("kept");
    plistDict().Dump(1);
    EXPECT_EQ(clipboard.strText, QStringLiteral("kept"));
    // The text alone would not show the same text being written back, so the recorded writes are
    // checked as well.
    EXPECT_TRUE(clipboard.Sets().isEmpty());
}

TEST(plist, DumpReplacesTheClipboardWithTheDocument)
{
    RecordingClipboard clipboard;
    clipboard.strText = QStringLiteral("gone");
    BodyDocument doc(Body({"<key>k</key>", "<string>v</string>"}));
    doc.document.Dump();
    // The first element of Headers() is left out and the others are joined by carriage returns,
    // with one more return closing the last of them. The root's entries follow at one tab, then
    // the closing tags of the dictionary and the document.
    EXPECT_EQ(clipboard.strText, QStringList(doc.document.Headers().mid(1)).join(u'\r') + u'\r' +
                                     CrLines({"\t<key>k</key>", "\t<nosearch/>",
                                              "\t<string>v</string>", "</dict>", "</plist>"}));
    // The comparison above takes its expected start from Headers() itself, so it would still hold
    // if the XML declaration were missing there. This line checks it independently.
    EXPECT_TRUE(clipboard.strText.startsWith(QStringLiteral("<?xml version=")));
}

TEST(plistDict, AbsolutePathNamesTheChainFromTheRoot)
{
    BodyDocument doc(Body({"<key>a</key>", "<dict>", "<key>b</key>", "<dict>", "<key>Root</key>",
                           "<dict>", "<key>x</key>", "<dict/>", "</dict>", "</dict>", "</dict>"}));
    plistDict& root = doc.Root();
    plistDict& a = *root.child(QStringLiteral("a"));
    plistDict& b = *a.child(QStringLiteral("b"));
    // This inner dictionary carries the root's name in another spelling. The path of its child "x"
    // therefore starts over here and reads ":root:x", in small letters and without "a" and "b", so
    // a path need not identify a node uniquely.
    plistDict& inner = *b.child(QStringLiteral("Root"));
    plistDict& x = *inner.child(QStringLiteral("x"));
    plistDict loose;
    loose.name = QStringLiteral("n");

    EXPECT_EQ(root.AbsolutePath(), QStringLiteral(":root"));
    EXPECT_EQ(a.AbsolutePath(), QStringLiteral(":root:a"));
    EXPECT_EQ(b.AbsolutePath(), QStringLiteral(":root:a:b"));
    // The walk stops at the first node named "root", whatever its letter case.
    EXPECT_EQ(x.AbsolutePath(), QStringLiteral(":root:x"));
    EXPECT_EQ(loose.AbsolutePath(), QStringLiteral(":n"));
    EXPECT_EQ(plistDict().AbsolutePath(), QStringLiteral(":"));
}

// Source and destination for the edits: node A (root "a") and node B (root "b") of one document.
QStringList EditBody()
{
    // The entries of "a" are picked for their forms. "007" and "1.50" are spellings a setter
    // rewrites; "big" is the largest signed 64-bit integer and "huge" lies beyond it; "n/a" and
    // "soon" cannot be read as number and date; the key "5" looks like an array position. In "b",
    // "taken" and "d" are there to collide with what arrives. Several tests expect the whole of
    // "b" as text, so an entry added there changes them.
    return Body({"<key>a</key>",
                 "<dict>",
                 "<key>s</key>",
                 "<string>text</string>",
                 "<key>i</key>",
                 "<integer>007</integer>",
                 "<key>big</key>",
                 "<integer>9223372036854775807</integer>",
                 "<key>huge</key>",
                 "<integer>123456789012345678901</integer>",
                 "<key>r</key>",
                 "<real>1.50</real>",
                 "<key>odd</key>",
                 "<real>n/a</real>",
                 "<key>t</key>",
                 "<true/>",
                 "<key>dt</key>",
                 "<date>2013-03-05T09:07:02Z</date>",
                 "<key>day</key>",
                 "<date>2013-3-5</date>",
                 "<key>bad</key>",
                 "<date>soon</date>",
                 "<key>raw</key>",
                 "<data>QUJD</data>",
                 "<key>other</key>",
                 "<custom>c</custom>",
                 "<key>5</key>",
                 "<string>five</string>",
                 "<key>d</key>",
                 "<dict>",
                 "<key>n</key>",
                 "<dict>",
                 "<key>x</key>",
                 "<string>1</string>",
                 "</dict>",
                 "<key>l</key>",
                 "<array>",
                 "<string>p</string>",
                 "<string>q</string>",
                 "</array>",
                 "</dict>",
                 "<key>e</key>",
                 "<dict/>",
                 "<key>arr</key>",
                 "<array>",
                 "<string>0</string>",
                 "<string>1</string>",
                 "<string>2</string>",
                 "</array>",
                 "</dict>",
                 "<key>b</key>",
                 "<dict>",
                 "<key>taken</key>",
                 "<integer>1</integer>",
                 "<key>d</key>",
                 "<dict>",
                 "<key>own</key>",
                 "<string>o</string>",
                 "</dict>",
                 "</dict>",
                 "<key>list</key>",
                 "<array>",
                 "<string>first</string>",
                 "</array>"});
}

// An entry arrives as if written by the setter of its type, so its spelling may change: 007
// becomes 7, and the date 2013-3-5 gains two-digit fields and midnight. A value that cannot be
// read as its type, such as "soon" for a date, is carried over as it stands.
TEST(plistDict, MoveCarriesScalarsInTheirSettersForm)
{
    struct Case
    {
        const char* key;
        QString arrived;  // the entry in B
    };

    // The long integers show that digits are not sent through a floating-point number: a double
    // would turn 9223372036854775807 into 9223372036854775808. The last key is a digit and still
    // has to be taken as a key, because neither node is an array.
    const Case cases[] = {
        {"s", QStringLiteral("s:string=text")},
        {"i", QStringLiteral("i:integer=7")},
        {"big", QStringLiteral("big:integer=9223372036854775807")},
        {"huge", QStringLiteral("huge:integer=123456789012345678901")},
        {"r", QStringLiteral("r:real=1.5")},
        {"odd", QStringLiteral("odd:real=n/a")},
        {"t", QStringLiteral("t:boolean=true")},
        {"dt", QStringLiteral("dt:date=2013-03-05T09:07:02Z")},
        {"day", QStringLiteral("day:date=2013-03-05T00:00:00Z")},
        {"bad", QStringLiteral("bad:date=soon")},
        {"raw", QStringLiteral("raw:data=QUJD")},
        {"other", QStringLiteral("other:custom=c")},
        {"5", QStringLiteral("5:string=five")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString strKey = QString::fromLatin1(c.key);
        BodyDocument doc(EditBody());
        plistDict& a = *doc.Root().child(QStringLiteral("a"));
        plistDict& b = *doc.Root().child(QStringLiteral("b"));
        const qint32 intBefore = a.count();

        a.Copy(strKey, &b);
        EXPECT_FALSE(doc.document.error) << doc.document.errorMessage.toStdString();
        EXPECT_EQ(NodeProbe::Describe(b),
                  QStringLiteral("taken:integer=1; d:dict{own:string=o}; ") + c.arrived);
        EXPECT_EQ(a.count(), intBefore);
        // An entry that arrives counts as written, which leaves a mark under its key; the presence
        // of the mark is checked here, not its value.
        EXPECT_TRUE(b.searched.HasKey(strKey));

        // A move also takes the entry out of A, removing it by its key.
        BodyDocument moved(EditBody());
        plistDict& a2 = *moved.Root().child(QStringLiteral("a"));
        plistDict& b2 = *moved.Root().child(QStringLiteral("b"));
        a2.Move(strKey, &b2);
        EXPECT_FALSE(moved.document.error) << moved.document.errorMessage.toStdString();
        // For the key "5" this separates removal by key from removal by position: the entry at
        // position 5, counted from 0, is "odd", and taking that one out would leave "5" behind.
        EXPECT_FALSE(a2.Exists(strKey));
        EXPECT_EQ(a2.count(), intBefore - 1);
        EXPECT_TRUE(b2.Exists(strKey));
    }
}

TEST(plistDict, MoveCarriesDictionariesAndArraysWhole)
{
    BodyDocument doc(EditBody());
    plistDict& a = *doc.Root().child(QStringLiteral("a"));
    plistDict& b = *doc.Root().child(QStringLiteral("b"));

    // The destination is an array, so the key "d" is dropped and the dictionary takes the next
    // free position, 1, after "first".
    a.Copy(QStringLiteral("d"), doc.Root().child(QStringLiteral("list")));
    a.Move(QStringLiteral("arr"), &b, true, QStringLiteral("renamed"));
    // Keys are found regardless of letter case, so "E" finds "e". The copy is stored under the
    // spelling that was asked for, which is why B lists "E".
    a.Copy(QStringLiteral("E"), &b);
    EXPECT_FALSE(doc.document.error) << doc.document.errorMessage.toStdString();

    plistDict& list = *doc.Root().child(QStringLiteral("list"));
    EXPECT_EQ(NodeProbe::Describe(list),
              QStringLiteral("0:string=first; 1:dict{n:dict{x:string=1}; l:array{0:string=p; "
                             "1:string=q}}"));
    EXPECT_EQ(NodeProbe::Describe(b),
              QStringLiteral("taken:integer=1; d:dict{own:string=o}; "
                             "renamed:array{0:string=0; 1:string=1; 2:string=2}; E:dict{}"));
    EXPECT_FALSE(a.Exists(QStringLiteral("arr")));
    EXPECT_TRUE(b.child(QStringLiteral("renamed"))->isArray);
    EXPECT_EQ(b.child(QStringLiteral("renamed"))->parent, &b);

    // The copy is made of new nodes: changing it leaves the source as it was.
    plistDict* objCopy = list.index(1);
    ASSERT_NE(objCopy, nullptr);
    // The nodes are compared by address one level below the copied dictionary, so a copy that
    // shared its inner nodes with the source would fail here.
    ASSERT_NE(objCopy->child(QStringLiteral("n")),
              a.child(QStringLiteral("d"))->child(QStringLiteral("n")));
    objCopy->child(QStringLiteral("n"))->SetString(QStringLiteral("x"), QStringLiteral("changed"));
    EXPECT_EQ(
        a.child(QStringLiteral("d"))->child(QStringLiteral("n"))->GetString(QStringLiteral("x")),
        QStringLiteral("1"));

    // A dictionary onto a dictionary the destination holds: the entries join its own.
    a.Copy(QStringLiteral("d"), &b);
    // The entry B already had keeps its place in front and the arriving ones follow. "x" is 1 and
    // not "changed", since that edit went into the copy held by "list".
    EXPECT_EQ(NodeProbe::Describe(*b.child(QStringLiteral("d"))),
              QStringLiteral("own:string=o; n:dict{x:string=1}; l:array{0:string=p; 1:string=q}"));
}

TEST(plistDict, MoveBetweenDocumentsHandsTheEntryToTheOther)
{
    BodyDocument source(EditBody());
    NewDocument target;
    plistDict& a = *source.Root().child(QStringLiteral("a"));
    a.Move(QStringLiteral("d"), &target.Root());
    ASSERT_TRUE(target.Root().Exists(QStringLiteral("d")));
    plistDict& moved = *target.Root().child(QStringLiteral("d"));
    EXPECT_EQ(NodeProbe::Document(moved), &target.document);
    EXPECT_FALSE(a.Exists(QStringLiteral("d")));

    // Its later reports go to its new document.
    source.document.error = false;
    // "n" is a dictionary, so storing a text there is refused on purpose: the refusal shows which
    // document gets the report. The source's flag was lowered just before and has to stay down.
    moved.SetString(QStringLiteral("n"), QStringLiteral("x"));
    EXPECT_TRUE(target.document.error);
    EXPECT_EQ(target.document.errorMessage, QStringLiteral("Type Mismatch: n is a dict"));
    EXPECT_FALSE(source.document.error);
}

TEST(plistDict, MoveOutOfAndWithinArraysKeepsPositionsWithoutGaps)
{
    BodyDocument doc(EditBody());
    plistDict& a = *doc.Root().child(QStringLiteral("a"));
    plistDict& arr = *a.child(QStringLiteral("arr"));
    plistDict& list = *doc.Root().child(QStringLiteral("list"));

    // Taking position 0 out renumbers the rest, so the texts "1" and "2" now sit at positions 0
    // and 1. In "list" the element is appended behind "first" as position 1.
    arr.Move(QStringLiteral("0"), &list);
    EXPECT_EQ(NodeProbe::Describe(arr), QStringLiteral("0:string=1; 1:string=2"));
    EXPECT_EQ(NodeProbe::Describe(list), QStringLiteral("0:string=first; 1:string=0"));

    // Rename inside an array moves the element to the end.
    arr.Rename(QStringLiteral("0"), QStringLiteral("anything"));
    // The new name is ignored, since an array has positions for keys. "1" leaves the front, "2"
    // moves up to 0, and "1" comes back as the last element.
    EXPECT_EQ(NodeProbe::Describe(arr), QStringLiteral("0:string=2; 1:string=1"));

    // A dictionary element renamed in its array keeps its entries and its new key as name.
    a.child(QStringLiteral("d"))->child(QStringLiteral("l"))->AppendDict();
    plistDict& l = *a.child(QStringLiteral("d"))->child(QStringLiteral("l"));
    l.index(2)->SetString(QStringLiteral("k"), QStringLiteral("v"));
    // The dictionary is already last, so this gives the same order again. The next rename moves
    // "p" from the front to the end and thereby shifts the dictionary from 2 to 1.
    l.Rename(QStringLiteral("2"), QStringLiteral("x"));
    l.Rename(QStringLiteral("0"), QStringLiteral("y"));
    EXPECT_EQ(NodeProbe::Describe(l), QStringLiteral("0:string=q; 1:dict{k:string=v}; 2:string=p"));
    // A child node also stores its key as its name, so renumbering has to update the node as well
    // as the array's own entries.
    EXPECT_EQ(l.index(1)->name, QStringLiteral("1"));
}

TEST(plistDict, RenameGivesAnotherKeyOrRefuses)
{
    BodyDocument doc(EditBody());
    plistDict& a = *doc.Root().child(QStringLiteral("a"));

    a.Rename(QStringLiteral("d"), QStringLiteral("dd"));
    EXPECT_FALSE(doc.document.error);
    EXPECT_FALSE(a.Exists(QStringLiteral("d")));
    ASSERT_TRUE(a.Exists(QStringLiteral("dd")));
    EXPECT_EQ(a.child(QStringLiteral("dd"))->name, QStringLiteral("dd"));
    EXPECT_EQ(NodeProbe::Describe(*a.child(QStringLiteral("dd"))),
              QStringLiteral("n:dict{x:string=1}; l:array{0:string=p; 1:string=q}"));

    const QString strBefore = NodeProbe::Describe(a);
    // "I" is the existing key "i" in another letter case, so it counts as taken.
    a.Rename(QStringLiteral("s"), QStringLiteral("I"));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Key I already exists."));
    a.Rename(QStringLiteral("s"), QString());  // onto itself
    a.Rename(QStringLiteral("missing"), QStringLiteral("m"));
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Source does not exist."));
    EXPECT_EQ(NodeProbe::Describe(a), strBefore);
}

TEST(plistDict, MoveRefusalsChangeNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(plistDict& a, plistDict& b, plistDict& root)> edit;
        QString message;
    };

    // The order of the checks is part of the expectation: with both ends missing, the destination
    // is the one reported. The text of a collision depends on what arrives: a scalar gives a type
    // mismatch naming the type already there, a dictionary "Child exists" and an array "Array
    // exists".
    const Case cases[] = {
        {"no destination",
         [](plistDict& a, plistDict&, plistDict&) { a.Move(QStringLiteral("s"), nullptr); },
         QStringLiteral("Destination is nil")},
        {"no destination and no source",
         [](plistDict& a, plistDict&, plistDict&) { a.Move(QStringLiteral("zz"), nullptr); },
         QStringLiteral("Destination is nil")},
        {"no source",
         [](plistDict& a, plistDict& b, plistDict&) { a.Move(QStringLiteral("zz"), &b); },
         QStringLiteral("Source does not exist.")},
        {"a dictionary into itself",
         [](plistDict& a, plistDict&, plistDict&) {
             a.Copy(QStringLiteral("d"), a.child(QStringLiteral("d")));
         },
         QStringLiteral("Destination lies inside d")},
        {"a dictionary into its own descendant",
         [](plistDict&, plistDict&, plistDict& root) {
             // The destination is reached through a, d and n. Looking at its direct parent alone
             // would find "d" and not "a", so the check has to climb further up the chain.
             plistDict* objInner = root.child(QStringLiteral("a"))
                                       ->child(QStringLiteral("d"))
                                       ->child(QStringLiteral("n"));
             root.Move(QStringLiteral("a"), objInner);
         },
         QStringLiteral("Destination lies inside a")},
        {"an array into an array inside it",
         [](plistDict& a, plistDict&, plistDict&) {
             plistDict* objD = a.child(QStringLiteral("d"));
             objD->Move(QStringLiteral("l"), objD->child(QStringLiteral("l")));
         },
         QStringLiteral("Destination lies inside l")},
        {"an array onto itself",
         [](plistDict& a, plistDict&, plistDict&) { a.Copy(QStringLiteral("arr"), &a); },
         QString()},
        {"a string onto an integer",
         [](plistDict& a, plistDict& b, plistDict&) {
             a.Move(QStringLiteral("s"), &b, true, QStringLiteral("taken"));
         },
         QStringLiteral("Type Mismatch: taken is a integer")},
        {"data onto a dictionary",
         [](plistDict& a, plistDict& b, plistDict&) {
             a.Move(QStringLiteral("raw"), &b, true, QStringLiteral("d"));
         },
         QStringLiteral("Type Mismatch: d is a dict")},
        {"a dictionary onto a scalar",
         [](plistDict& a, plistDict& b, plistDict&) {
             a.Move(QStringLiteral("e"), &b, true, QStringLiteral("taken"));
         },
         QStringLiteral("Child exists: taken already exists")},
        {"an array onto a scalar",
         [](plistDict& a, plistDict& b, plistDict&) {
             a.Move(QStringLiteral("arr"), &b, true, QStringLiteral("taken"));
         },
         QStringLiteral("Array exists: taken already exists")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyDocument doc(EditBody());
        plistDict& root = doc.Root();
        // The description is taken from the root, so it shows damage to the source, the
        // destination and their siblings. A move that removed its source after a refusal would be
        // caught here too.
        const QString strBefore = NodeProbe::Describe(root);
        c.edit(*root.child(QStringLiteral("a")), *root.child(QStringLiteral("b")), root);
        EXPECT_EQ(doc.document.error, !c.message.isEmpty());
        EXPECT_EQ(doc.document.errorMessage, c.message);
        EXPECT_EQ(NodeProbe::Describe(root), strBefore);
    }
}

TEST(plistDict, MoveThatArrivesInPartKeepsTheSource)
{
    // Both dictionaries hold "x", a string in A and an integer in B, while "y" exists in A alone.
    // Joining them can therefore succeed for "y" and fail for "x".
    BodyDocument doc(Body({"<key>a</key>", "<dict>", "<key>d</key>", "<dict>", "<key>x</key>",
                           "<string>text</string>", "<key>y</key>", "<string>ok</string>",
                           "</dict>", "</dict>", "<key>b</key>", "<dict>", "<key>d</key>", "<dict>",
                           "<key>x</key>", "<integer>5</integer>", "</dict>", "</dict>"}));
    plistDict& a = *doc.Root().child(QStringLiteral("a"));
    plistDict& b = *doc.Root().child(QStringLiteral("b"));

    a.Move(QStringLiteral("d"), &b);
    // "y" arrived, "x" was refused, which the report still says at the end; "d" stays in A.
    EXPECT_TRUE(doc.document.error);
    // Storing "y" succeeds after "x" was refused, and a successful store normally clears the
    // error. The move has to keep the report, or the caller would take a partial move for a
    // complete one.
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Type Mismatch: x is a integer"));
    EXPECT_EQ(NodeProbe::Describe(a), QStringLiteral("d:dict{x:string=text; y:string=ok}"));
    EXPECT_EQ(NodeProbe::Describe(b), QStringLiteral("d:dict{x:integer=5; y:string=ok}"));
}

TEST(plistDict, MovingAnEmptyContainerLeavesNoError)
{
    BodyDocument doc(EditBody());
    plistDict& a = *doc.Root().child(QStringLiteral("a"));
    NewDocument other;
    a.Move(QStringLiteral("e"), &other.Root());
    EXPECT_FALSE(doc.document.error);
    EXPECT_FALSE(other.document.error);
    // The empty container arrives as a dictionary without entries and is then removed from A;
    // having nothing inside does not count as a failed move.
    EXPECT_EQ(NodeProbe::Describe(other.Root()), QStringLiteral("e:dict{}"));
    EXPECT_FALSE(a.Exists(QStringLiteral("e")));
}

}  // namespace
