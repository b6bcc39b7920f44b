/*
 * Tests reading a property list from XML or binary bytes into a tree of nodes, and the getters and
 * setters that work on that tree. The first tests parse small files and compare the tree as text;
 * the middle ones run calls on a document whose error state was set beforehand, so that clearing
 * an error, leaving it and replacing it can be told apart. The last ones follow an error report to
 * the document, to its debug message box, or nowhere when a node has no document.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <functional>

#include "platform/ScriptedDialogs.h"
#include "platform/TextReader.h"
#include "plist/PlistTestSupport.h"
#include "plist/plistDict.h"
#include "support/BplistWriter.h"
#include "support/ScopedTimeZone.h"

namespace {

QStringList Lines(std::initializer_list<const char*> clsLines)
{
    QStringList clsOut;
    for (const char* pLine : clsLines) {
        clsOut.append(QString::fromUtf8(pLine));
    }
    return clsOut;
}

TEST(plistDict, ReadsTheElementGrammar)
{
    struct Case
    {
        const char* name;
        QStringList body;
        // The root as NodeProbe::Describe writes it: key, colon, type, then "=" and the value for
        // a scalar or braces for a container. A carriage return inside a value appears as a
        // backslash and an r.
        QString expected;
        QByteArray file = QByteArray();  // instead of body: a whole file
    };

    const PlistEntries inner = {{QStringLiteral("inner"), QStringLiteral("y")}};

    // Some rules explain the less obvious expectations. A text that runs over several lines ends
    // each line with a carriage return, the last included, so "line1" and "line2" give
    // "line1\rline2\r", while a text on one line gets none. Data over several lines is joined
    // without anything between. References that are unknown or stand for no character, such as
    // &#0; and the surrogate &#xD800;, stay as written.
    const Case cases[] = {
        {"escaped brackets in a string",
         Lines({"\t<key>k</key>", "\t<string>a &lt;b&gt; c</string>"}),
         QStringLiteral("k:string=a <b> c")},
        {"named and numeric references",
         Lines({"<key>k</key>", "<string>&amp; &quot; &apos; &#233; &#xE9; &#x1F600;</string>"}),
         QStringLiteral("k:string=& \" ' \u00E9 \u00E9 \U0001F600")},
        {"references of other forms stay",
         Lines({"<key>k</key>", "<string>&nbsp; &#0; &#xD800; &#12a; a & b &amp</string>"}),
         QStringLiteral("k:string=&nbsp; &#0; &#xD800; &#12a; a & b &amp")},
        {"references are decoded once", Lines({"<key>k</key>", "<string>&amp;lt;</string>"}),
         QStringLiteral("k:string=&lt;")},
        {"keys are decoded", Lines({"<key>A &amp; B</key>", "<string>x</string>"}),
         QStringLiteral("A & B:string=x")},
        {"tags in capitals", Lines({"<KEY>k</KEY>", "<STRING>v</STRING>"}),
         QStringLiteral("k:STRING=v")},
        {"text over two lines", Lines({"<key>m</key>", "<string>line1", "line2</string>"}),
         QStringLiteral("m:string=line1\\rline2\\r")},
        {"closing tag on a line of its own",
         Lines({"<key>m</key>", "<string>line1", "\t\tline2", "</string>"}),
         QStringLiteral("m:string=line1\\rline2\\r")},
        {"an empty line inside a text", Lines({"<key>m</key>", "<string>a", "", "b</string>"}),
         QStringLiteral("m:string=a\\r\\rb\\r")},
        {"references in a text over lines",
         Lines({"<key>m</key>", "<string>a &amp;", "&lt;b&gt;</string>"}),
         QStringLiteral("m:string=a &\\r<b>\\r")},
        {"data over lines", Lines({"<key>d</key>", "<data>", "\tAAAA", "\tBBBB", "</data>"}),
         QStringLiteral("d:data=AAAABBBB")},
        {"data on one line", Lines({"<key>d</key>", "<data>QUJD</data>"}),
         QStringLiteral("d:data=QUJD")},
        {"empty string",
         Lines({"<key>e</key>", "<string></string>", "<key>n</key>", "<integer>1</integer>"}),
         QStringLiteral("e:string=; n:integer=1")},
        {"self-closing string is empty",
         Lines({"<key>e</key>", "<string/>", "<key>n</key>", "<integer>1</integer>"}),
         QStringLiteral("e:string=; n:integer=1")},
        {"booleans",
         Lines({"<key>t</key>", "<true/>", "<key>f</key>", "<false/>", "<key>u</key>", "<TRUE/>"}),
         QStringLiteral("t:boolean=true; f:boolean=false; u:boolean=true")},
        {"numbers and dates as written",
         Lines({"<key>i</key>", "<integer>-42</integer>", "<key>r</key>", "<real>1.5e3</real>",
                "<key>d</key>", "<date>2013-05-01T10:20:30Z</date>"}),
         QStringLiteral("i:integer=-42; r:real=1.5e3; d:date=2013-05-01T10:20:30Z")},
        {"empty containers",
         Lines({"<key>d</key>", "<dict/>", "<key>a</key>", "<array/>", "<key>n</key>",
                "<string>after</string>"}),
         QStringLiteral("d:dict{}; a:array{}; n:string=after")},
        {"nested containers",
         Lines({"<key>outer</key>", "<dict>", "\t<key>x</key>", "\t<string>1</string>", "</dict>",
                "<key>list</key>", "<array>", "\t<string>a</string>", "\t<dict>",
                "\t\t<key>y</key>", "\t\t<true/>", "\t</dict>", "\t<integer>5</integer>",
                "\t<array/>", "</array>", "<key>after</key>", "<string>z</string>"}),
         QStringLiteral("outer:dict{x:string=1}; list:array{0:string=a; 1:dict{y:boolean=true}; "
                        "2:integer=5; 3:array{}}; after:string=z")},
        {"a multi-line text in an array takes one position",
         Lines({"<key>list</key>", "<array>", "<string>a", "b</string>", "<string>c</string>",
                "</array>"}),
         QStringLiteral("list:array{0:string=a\\rb\\r; 1:string=c}")},
        {"several tags on one line", Lines({"<key>a</key><string>1</string>"}),
         QStringLiteral("a:string=1")},
        {"entries of every kind on one line",
         Lines({"<key>a</key><string>1</string><key>b</key><integer>2</integer><key>c</key>"
                "<true/><key>e</key><string/><key>d</key><dict/><key>x</key><string>&lt;&gt;"
                "</string>"}),
         QStringLiteral("a:string=1; b:integer=2; c:boolean=true; e:string=; d:dict{}; "
                        "x:string=<>")},
        {"a closing tag followed by tags does not end the level",
         Lines({"<key>a</key>", "<string>1</string>", "</dict><key>b</key>", "<string>2</string>"}),
         QStringLiteral("a:string=1; b:string=2")},
        {"a key repeated keeps its place and takes the later value",
         Lines({"<key>a</key>", "<string>1</string>", "<key>b</key>", "<string>2</string>",
                "<key>A</key>", "<string>3</string>"}),
         QStringLiteral("a:string=3; b:string=2")},
        {"a binary file as libplist converts it",
         {},
         QStringLiteral(
             "Device Name:string=Ana\u2019s iPhone; Note:string=a & <b>; Count:integer=42; "
             "Ratio:real=0.5; When:date=2013-05-01T10:20:30Z; Blob:data=QUJD; "
             "On:boolean=true; List:array{0:string=x; 1:integer=1}; "
             "Inner:dict{inner:string=y}; None:array{}; Empty:dict{}"),
         fncBinaryPlist({{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
                         {QStringLiteral("Note"), QStringLiteral("a & <b>")},
                         {QStringLiteral("Count"), 42},
                         {QStringLiteral("Ratio"), 0.5},
                         {QStringLiteral("When"),
                          QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())},
                         {QStringLiteral("Blob"), QByteArray("ABC")},
                         {QStringLiteral("On"), true},
                         {QStringLiteral("List"), QVariantList{QStringLiteral("x"), 1}},
                         {QStringLiteral("Inner"), QVariant::fromValue(inner)},
                         {QStringLiteral("None"), QVariantList{}},
                         {QStringLiteral("Empty"), QVariant::fromValue(PlistEntries{})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with bytes of its own supplies a whole file, as the binary one does; the others
        // have their lines wrapped by XmlDocument.
        const TempFile file(c.file.isEmpty() ? XmlDocument(c.body) : c.file);
        const plist document(file.Item());
        EXPECT_FALSE(document.error) << document.errorMessage.toStdString();
        EXPECT_EQ(NodeProbe::Describe(*document.root), c.expected);
    }
}

TEST(plistDict, LevelsEndOnlyWhereTheGrammarSays)
{
    // A file that ends without its closing tags keeps every level as far as it was read.
    const TempFile open(
        QByteArray("<plist>\n<dict>\n<key>a</key>\n<dict>\n<key>b</key>\n"
                   "<string>x</string>\n<key>c</key>\n<string>y"));
    const plist openDocument(open.Item());
    EXPECT_FALSE(openDocument.error);
    // "c" has its type but no "=": the text "y" was still open when the file ended, so no value
    // was stored. An empty value would read "c:string=", as for the empty strings in the table
    // above.
    EXPECT_EQ(NodeProbe::Describe(*openDocument.root),
              QStringLiteral("a:dict{b:string=x; c:string}"));

    // Nothing after the root's closing line is read.
    const TempFile after(
        QByteArray("<plist>\n<dict>\n<key>a</key>\n<string>1</string>\n</dict>\n"
                   "<key>z</key>\n<string>2</string>\n</plist>\n"));
    const plist afterDocument(after.Item());
    EXPECT_EQ(NodeProbe::Describe(*afterDocument.root), QStringLiteral("a:string=1"));

    // A key indented with spaces is not a key.
    const TempFile spaces(XmlDocument(Lines({"  <key>s</key>", "<string>v</string>"})));
    const plist spacesDocument(spaces.Item());
    // Tabs in front of a tag are skipped, spaces are not. TextHelpers shows the same rule for
    // StripAll, which takes leading tabs off and stops at a space.
    EXPECT_FALSE(spacesDocument.root->types.HasKey(QStringLiteral("s")));

    // Lines ending in CR LF or CR read like lines ending in LF.
    QByteArray bytCrLf = XmlDocument(Lines({"<key>k</key>", "<string>a", "b</string>"}));
    // The value still has one carriage return per line: the return of a CR LF pair belongs to the
    // line ending and must not be kept in addition to the one that a text over several lines gets.
    bytCrLf.replace("\n", "\r\n");
    const TempFile crlf(bytCrLf);
    // The document is a temporary that lives until the end of this statement, so its root may be
    // described here but no pointer into it may be kept.
    EXPECT_EQ(NodeProbe::Describe(*plist(crlf.Item()).root), QStringLiteral("k:string=a\\rb\\r"));
}

TEST(plistDict, ArraysNumberTheirEntries)
{
    const TempFile file(XmlDocument(Lines({"<key>list</key>", "<array>", "\t<string>a</string>",
                                           "\t<string>b</string>", "</array>"})));
    const plist document(file.Item());
    const plistDict* objList = NodeProbe::Child(*document.root, QStringLiteral("list"));
    ASSERT_NE(objList, nullptr);
    EXPECT_TRUE(objList->isArray);
    // Reading two elements leaves indexOf at 2, one past the last position, which is 1.
    EXPECT_EQ(objList->indexOf, 2);
    EXPECT_EQ(objList->name, QStringLiteral("list"));
    EXPECT_EQ(objList->parent, document.root.get());
    // Nodes refer back to the plist they were read by; that is where their error reports go.
    EXPECT_EQ(NodeProbe::Document(*objList), &document);
    // Positions are stored as text keys, so the second element is found under "1".
    EXPECT_EQ(objList->values.Value(QStringLiteral("1")).toString(), QStringLiteral("b"));
    EXPECT_EQ(document.root->name, QStringLiteral("root"));
    EXPECT_EQ(document.root->parent, nullptr);
}

TEST(plistDict, ReadsWhatLibplistWrites)
{
    const PlistEntries inner = {{QStringLiteral("x"), 1}};
    // A file in the form libplist writes, rather than lines chosen by hand, has to give back the
    // values that were put in.
    const TempFile file(
        fncXmlPlist({{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
                     {QStringLiteral("Display Name"), QStringLiteral("a & <b>")},
                     {QStringLiteral("Last Backup Date"),
                      QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())},
                     {QStringLiteral("IsEncrypted"), true},
                     {QStringLiteral("Notes"), QStringLiteral("one\ntwo")},
                     {QStringLiteral("Blob"), QByteArray(100, '\x07')},
                     {QStringLiteral("Apps"), QVariantList{QStringLiteral("a"), 2}},
                     {QStringLiteral("Inner"), QVariant::fromValue(inner)}}));
    const plist document(file.Item());
    // The getters can create entries and so need a node that is not const. The document being
    // const does not stand in the way, because root is a pointer.
    plistDict& root = *document.root;
    EXPECT_EQ(root.GetString(QStringLiteral("Device Name")), QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(root.GetString(QStringLiteral("Display Name")), QStringLiteral("a & <b>"));
    EXPECT_EQ(root.GetString(QStringLiteral("Last Backup Date")),
              QStringLiteral("2013-05-01T10:20:30Z"));
    EXPECT_EQ(root.GetString(QStringLiteral("IsEncrypted")), QStringLiteral("true"));
    // The line feed of "one\ntwo" comes back as a carriage return, and a second one ends the last
    // line, as for other texts over several lines.
    EXPECT_EQ(root.GetString(QStringLiteral("Notes")), QStringLiteral("one\rtwo\r"));
    // The bytes are compared after decoding, so the way the 136 base64 characters for 100 bytes
    // are split into lines plays no part.
    EXPECT_EQ(QByteArray::fromBase64(root.GetString(QStringLiteral("Blob")).toLatin1()),
              QByteArray(100, '\x07'));
    EXPECT_EQ(NodeProbe::Describe(*NodeProbe::Child(root, QStringLiteral("Apps"))),
              QStringLiteral("0:string=a; 1:integer=2"));
    EXPECT_EQ(NodeProbe::Describe(*NodeProbe::Child(root, QStringLiteral("Inner"))),
              QStringLiteral("x:integer=1"));
    EXPECT_FALSE(document.error);
}

TEST(plistDict, DeepNestingStopsWithAnError)
{
    // The limit itself has to pass, one level more has to fail, and 20000 levels have to stop with
    // the same error instead of being followed all the way down.
    for (const int intDepth : {plistDict::kMaxDepth, plistDict::kMaxDepth + 1, 20000}) {
        SCOPED_TRACE(intDepth);
        QStringList clsBody;
        for (int i = 0; i < intDepth; ++i) {
            // The key and its dictionary are repeated, so that level n is reached by following "k"
            // n times from the root.
            clsBody << QStringLiteral("<key>k</key>") << QStringLiteral("<dict>");
        }
        clsBody << QStringLiteral("<key>leaf</key>") << QStringLiteral("<string>x</string>");
        for (int i = 0; i < intDepth; ++i) {
            clsBody << QStringLiteral("</dict>");
        }
        const TempFile file(XmlDocument(clsBody));
        const plist document(file.Item());
        const bool blnTooDeep = intDepth > plistDict::kMaxDepth;
        EXPECT_EQ(document.error, blnTooDeep);
        if (blnTooDeep) {
            EXPECT_EQ(document.errorMessage,
                      QStringLiteral("Nested deeper than 512 levels at key k"));
        }
        const plistDict* objNode = document.root.get();
        int intLevels = 0;
        // The walk goes on until a node has no child "k", so it counts the levels that were really
        // built.
        while ((objNode = NodeProbe::Child(*objNode, QStringLiteral("k"))) != nullptr) {
            ++intLevels;
            if (!blnTooDeep && intLevels == intDepth) {
                EXPECT_EQ(objNode->values.Value(QStringLiteral("leaf")).toString(),
                          QStringLiteral("x"));
            }
        }
        // The dictionary at which reading stopped still has its node: files of 513 and of 20000
        // levels both leave 513 nodes in the chain, while 512 levels leave 512.
        EXPECT_EQ(intLevels, blnTooDeep ? plistDict::kMaxDepth + 1 : intDepth);
    }
}

TEST(plistDict, TextHelpers)
{
    plistDict node;

    struct Case
    {
        QString input;
        // What StripAll gives: leading tabs, line ends and control characters go, a leading space
        // stays, and so does everything from the first other character on, including the tab at
        // the end.
        QString strip;
        QString decoded;
        // The ampersand has to be replaced before the brackets: "<" becomes "&lt;", and doing the
        // ampersand afterwards would make "&amp;lt;" of it. An ampersand that already starts a
        // reference is replaced too.
        QString encoded;
    };

    const Case cases[] = {
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("\t\t"), QString(), QStringLiteral("\t\t"), QStringLiteral("\t\t")},
        {QStringLiteral("  x"), QStringLiteral("  x"), QStringLiteral("  x"),
         QStringLiteral("  x")},
        {QStringLiteral("\t\r\n\x01<a>\t"), QStringLiteral("<a>\t"),
         QStringLiteral("\t\r\n\x01<a>\t"), QStringLiteral("\t\r\n\x01&lt;a&gt;\t")},
        {QStringLiteral("a &amp; b"), QStringLiteral("a &amp; b"), QStringLiteral("a & b"),
         QStringLiteral("a &amp;amp; b")},
        {QStringLiteral("&lt;&gt;&amp;"), QStringLiteral("&lt;&gt;&amp;"), QStringLiteral("<>&"),
         QStringLiteral("&amp;lt;&amp;gt;&amp;amp;")},
        {QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("plain"),
         QStringLiteral("plain")},
        {QStringLiteral("&&&;"), QStringLiteral("&&&;"), QStringLiteral("&&&;"),
         QStringLiteral("&amp;&amp;&amp;;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(node.StripAll(c.input), c.strip);
        EXPECT_EQ(node.CodeToBrackets(c.input), c.decoded);
        EXPECT_EQ(node.BracketsToCode(c.input), c.encoded);
        // Encoding and then decoding gives back the input, also for a text that already looks
        // encoded: "a &amp; b" goes through "a &amp;amp; b". The other order would not do so, as
        // "<a>" would end up as "&lt;a&gt;".
        EXPECT_EQ(node.CodeToBrackets(node.BracketsToCode(c.input)), c.input);
    }
}

// The entries every case of the error-state table starts from.
QByteArray TypedDocument()
{
    // The keys cover what the getters distinguish: "n" is a string that starts with digits, "T"
    // and "Y" are boolean elements holding text, "day" is a date without a time, "bad" has its
    // fields in another order, and "U" has its type in capitals. No two keys may differ by letter
    // case alone, because lookups ignore it.
    return XmlDocument(Lines({"<key>s</key>",   "<string>text</string>",
                              "<key>n</key>",   "<string>12abc</string>",
                              "<key>i</key>",   "<integer>12</integer>",
                              "<key>r</key>",   "<real>1.75</real>",
                              "<key>b</key>",   "<true/>",
                              "<key>T</key>",   "<boolean>TRUE</boolean>",
                              "<key>Y</key>",   "<boolean>yes</boolean>",
                              "<key>d</key>",   "<date>2013-03-05T09:07:02Z</date>",
                              "<key>day</key>", "<date>2013-03-05</date>",
                              "<key>bad</key>", "<date>05.03.2013</date>",
                              "<key>c</key>",   "<dict/>",
                              "<key>a</key>",   "<array/>",
                              "<key>U</key>",   "<STRING>upper</STRING>"}));
}

// A failed number getter still returns a number: GetInteger and GetDouble give -1 for a date,
// GetInteger gives 0 for a dictionary and GetReal 0 for an array. Such values may also be stored
// ones, so a caller has to look at the error flag to know.
TEST(plistDict, TypedAccessAndErrorStates)
{
    using Op = std::function<QString(plistDict&)>;
    // Reads the value straight from the map, because GetString would create a missing key and
    // change the error state, which the table is about to compare.
    const auto Entry = [](plistDict& node, const char* pKey) -> QString {
        const QString strKey = QString::fromLatin1(pKey);
        return node.GetType(strKey) + u'=' + node.values.Value(strKey).toString();
    };
    const auto Date = [](const std::optional<DateTime>& dte) -> QString {
        return dte ? dte->SQLDateTime() : QStringLiteral("none");
    };
    const auto Key = [](const char* pKey) { return QString::fromLatin1(pKey); };

    struct Case
    {
        const char* name;
        Op op;
        QString result;
        // Each case starts with the flag raised, so false here means that the operation lowered
        // it, not that nothing happened.
        bool error;
        QString message;  // "previous": the error set before the operation is left as it was
    };

    // Success usually clears both the flag and the message. The exceptions are the cases that
    // expect "previous": reading an existing boolean, SetData on an existing scalar, TypeOK of a
    // scalar, and Exists. A caller that checks the flag after one of these may see the report of
    // an earlier call.
    const Case cases[] = {
        // Reading texts.
        {"GetValue of a missing key creates it with the default",
         [&](plistDict& n) -> QString {
             // The getter has a statement of its own. In a single expression C++ would not fix
             // whether it or Entry runs first, and Entry could look before the entry exists.
             const QString strResult = n.GetValue(Key("new"), Key("dflt"));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("dflt|string=dflt"), false, QString()},
        {"GetString of a missing key gives empty text",
         [&](plistDict& n) -> QString {
             const QString strResult = n.GetString(Key("new"));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("|string="), false, QString()},
        {"GetData of a missing key makes a string entry",
         [&](plistDict& n) -> QString {
             // The entry made for a missing key is a string, not data, so a later GetType gives
             // "string" for it.
             const QString strResult = n.GetData(Key("new"), Key("QUJD"));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("QUJD|string=QUJD"), false, QString()},
        {"GetString of each scalar",
         [&](plistDict& n) -> QString {
             return n.GetString(Key("s")) + u',' + n.GetString(Key("i")) + u',' +
                    n.GetString(Key("b")) + u',' + n.GetString(Key("d")) + u',' +
                    n.GetString(Key("U"));
         },
         QStringLiteral("text,12,true,2013-03-05T09:07:02Z,upper"), false, QString()},
        {"GetString ignores letter case in keys",
         [&](plistDict& n) -> QString { return n.GetString(Key("u")) + n.GetString(Key("S")); },
         QStringLiteral("uppertext"), false, QString()},
        {"GetValue of a dictionary", [&](plistDict& n) -> QString { return n.GetValue(Key("c")); },
         QString(), true, QStringLiteral("Key c does not exist")},
        {"GetString of an array", [&](plistDict& n) -> QString { return n.GetString(Key("a")); },
         QString(), true, QStringLiteral("Key a does not exist")},
        // Numbers.
        {"GetInteger of a missing key",
         [&](plistDict& n) -> QString {
             // Without a default from the caller the call stores 0: reading a missing key adds an
             // entry of the type the getter is for.
             const QString strResult = QString::number(n.GetInteger(Key("new")));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("0|integer=0"), false, QString()},
        {"GetInteger with a default",
         [&](plistDict& n) -> QString {
             const QString strResult = QString::number(n.GetInteger(Key("new"), -7));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("-7|integer=-7"), false, QString()},
        {"GetInteger of an integer",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("i"))); },
         QStringLiteral("12"), false, QString()},
        {"GetInteger of a real truncates",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("r"))); },
         QStringLiteral("1"), false, QString()},
        {"GetInteger reads the leading number of a string",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("n"))); },
         QStringLiteral("12"), false, QString()},
        {"GetInteger of a text without number",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("s"))); },
         QStringLiteral("0"), false, QString()},
        {"GetInteger of a date",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("d"))); },
         QStringLiteral("-1"), true, QStringLiteral("Type Mismatch: d is a date")},
        {"GetInteger of a dictionary",
         [&](plistDict& n) -> QString { return QString::number(n.GetInteger(Key("c"))); },
         QStringLiteral("0"), true, QStringLiteral("Illegal Type: c is a dict")},
        {"GetDouble of a real",
         [&](plistDict& n) -> QString { return QString::number(n.GetDouble(Key("r"))); },
         QStringLiteral("1.75"), false, QString()},
        {"GetReal of a missing key",
         [&](plistDict& n) -> QString {
             const QString strResult = QString::number(n.GetReal(Key("new"), 2.5));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("2.5|real=2.5"), false, QString()},
        {"GetDouble of a date",
         [&](plistDict& n) -> QString { return QString::number(n.GetDouble(Key("d"))); },
         QStringLiteral("-1"), true, QStringLiteral("Type Mismatch: d is a date")},
        {"GetReal of an array",
         [&](plistDict& n) -> QString { return QString::number(n.GetReal(Key("a"))); },
         QStringLiteral("0"), true, QStringLiteral("Illegal Type: a is a array")},
        // Booleans.
        {"GetBoolean of a missing key is true",
         [&](plistDict& n) -> QString {
             // The default is true when the caller gives none, and the read stores it, so asking
             // about an absent flag switches it on for later reads.
             const QString strResult = QString::number(n.GetBoolean(Key("new")));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("1|boolean=true"), false, QString()},
        {"GetBoolean of a missing key with default false",
         [&](plistDict& n) -> QString {
             const QString strResult = QString::number(n.GetBoolean(Key("new"), false));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("0|boolean=false"), false, QString()},
        {"GetBoolean of true in capitals",
         [&](plistDict& n) -> QString { return QString::number(n.GetBoolean(Key("T"))); },
         QStringLiteral("1"), true, QStringLiteral("previous")},
        {"GetBoolean of other text is false",
         [&](plistDict& n) -> QString { return QString::number(n.GetBoolean(Key("Y"))); },
         QStringLiteral("0"), true, QStringLiteral("previous")},
        {"GetBoolean of a string",
         [&](plistDict& n) -> QString { return QString::number(n.GetBoolean(Key("s"))); },
         QStringLiteral("0"), true, QStringLiteral("Type Mismatch: s is a string")},
        {"GetBoolean of a dictionary",
         [&](plistDict& n) -> QString { return QString::number(n.GetBoolean(Key("c"))); },
         QStringLiteral("0"), true, QStringLiteral("Type Mismatch: c is a dict")},
        // Dates.
        {"GetDate of a date", [&](plistDict& n) -> QString { return Date(n.GetDate(Key("d"))); },
         QStringLiteral("2013-03-05 09:07:02"), false, QString()},
        {"GetDate without a time gives midnight",
         [&](plistDict& n) -> QString { return Date(n.GetDate(Key("day"))); },
         QStringLiteral("2013-03-05 00:00:00"), false, QString()},
        {"GetDate of a text that is no date",
         [&](plistDict& n) -> QString { return Date(n.GetDate(Key("bad"))); },
         QStringLiteral("none"), true,
         QStringLiteral("Could not create date object from bad(05.03.2013)")},
        {"GetDate of a plain string",
         [&](plistDict& n) -> QString { return Date(n.GetDate(Key("s"))); }, QStringLiteral("none"),
         true, QStringLiteral("Could not create date object from s(text)")},
        {"GetDate of a dictionary",
         [&](plistDict& n) -> QString { return Date(n.GetDate(Key("c"))); }, QStringLiteral("none"),
         true, QStringLiteral("Illegal Type: c is a dict")},
        {"GetDate of a missing key with a default",
         [&](plistDict& n) -> QString {
             // The default is stored in the form SetDate writes, with a T and a Z, while the
             // result is a date object again.
             const QString strResult =
                 Date(n.GetDate(Key("new"), DateTime::FromParts(2001, 2, 3, 4, 5, 6)));
             return strResult + u'|' + Entry(n, "new");
         },
         QStringLiteral("2001-02-03 04:05:06|date=2001-02-03T04:05:06Z"), false, QString()},
        // Setters.
        {"SetString on an integer is refused",
         [&](plistDict& n) -> QString {
             // The message names the type that is there, not the one asked for, and the old value
             // stays.
             n.SetString(Key("i"), Key("x"));
             return Entry(n, "i");
         },
         QStringLiteral("integer=12"), true, QStringLiteral("Type Mismatch: i is a integer")},
        {"SetString on a type that differs only in letter case",
         [&](plistDict& n) -> QString {
             // The type "STRING" from the file passes as "string", and the store writes the type
             // back in small letters.
             n.SetString(Key("U"), Key("new"));
             return Entry(n, "U");
         },
         QStringLiteral("string=new"), false, QString()},
        {"SetString on a dictionary is refused",
         [&](plistDict& n) -> QString {
             n.SetString(Key("c"), Key("x"));
             return Entry(n, "c");
         },
         QStringLiteral("dict="), true, QStringLiteral("Type Mismatch: c is a dict")},
        {"SetData replaces any scalar and leaves the error",
         [&](plistDict& n) -> QString {
             // Unlike SetString, this changes the type of a scalar that is already there, here
             // from integer to data; a dictionary is refused, as the next case shows.
             n.SetData(Key("i"), Key("QUJD"));
             return Entry(n, "i");
         },
         QStringLiteral("data=QUJD"), true, QStringLiteral("previous")},
        {"SetData on a dictionary is refused",
         [&](plistDict& n) -> QString {
             n.SetData(Key("c"), Key("QUJD"));
             return Entry(n, "c");
         },
         QStringLiteral("dict="), true, QStringLiteral("Type Mismatch: c is a dict")},
        {"SetReal twice",
         [&](plistDict& n) -> QString {
             n.SetReal(Key("x"), 1.5);
             n.SetReal(Key("x"), 0.1);
             return Entry(n, "x");
         },
         QStringLiteral("real=0.1"), false, QString()},
        {"SetDouble stores type real and reads back",
         [&](plistDict& n) -> QString {
             // One third has no exact decimal form. The 16 digits written are enough to read back
             // the identical double; fewer digits could give a neighbouring one.
             n.SetDouble(Key("r"), 1.0 / 3.0);
             return Entry(n, "r") + u'|' +
                    (n.GetDouble(Key("r")) == 1.0 / 3.0 ? Key("same") : Key("other"));
         },
         QStringLiteral("real=0.3333333333333333|same"), false, QString()},
        {"SetInteger writes the whole number",
         [&](plistDict& n) -> QString {
             // The number is rounded to the nearest whole one, so -1234.6 gives -1235, and -0.2
             // gives 0 without a minus sign. GetInteger differs: it cuts 1.75 down to 1.
             n.SetInteger(Key("i"), -1234.6);
             n.SetInteger(Key("z"), -0.2);
             return Entry(n, "i") + u',' + Entry(n, "z");
         },
         QStringLiteral("integer=-1235,integer=0"), false, QString()},
        {"GetInteger holds large numbers in range",
         [&](plistDict& n) -> QString {
             // The result is held at 2147483647, the largest signed 32-bit integer, instead of
             // wrapping around when the stored number is larger.
             n.SetInteger(Key("big"), 1e12);
             return QString::number(n.GetInteger(Key("big")));
         },
         QStringLiteral("2147483647"), false, QString()},
        {"SetBoolean sets indexOf to -1 also when refused",
         [&](plistDict& n) -> QString {
             // 5 is put there to show the reset, which does not depend on the type check: the -1
             // appears although the new value for "s" is refused and the text kept.
             n.indexOf = 5;
             n.SetBoolean(Key("s"), true);
             return QString::number(n.indexOf) + u'|' + Entry(n, "s");
         },
         QStringLiteral("-1|string=text"), true, QStringLiteral("Type Mismatch: s is a string")},
        {"SetDate writes the fields with two digits",
         [&](plistDict& n) -> QString {
             n.SetDate(Key("d"), DateTime::FromParts(2013, 3, 5, 9, 7, 2));
             // The year is written as it is, so 987 stays at three digits, while the other fields
             // are filled up to two.
             n.SetDate(Key("e"), DateTime::FromParts(987, 12, 31, 23, 59, 58));
             return Entry(n, "d") + u',' + Entry(n, "e") + u',' + Date(n.GetDate(Key("d")));
         },
         QStringLiteral("date=2013-03-05T09:07:02Z,date=987-12-31T23:59:58Z,2013-03-05 09:07:02"),
         false, QString()},
        {"setters mark the key not searched",
         [&](plistDict& n) -> QString {
             // The mark is raised by hand first, so the false read back afterwards comes from the
             // setter.
             n.searched.SetValue(Key("s"), true);
             n.SetString(Key("s"), Key("v"));
             return n.searched.Value(Key("s")).toString();
         },
         QStringLiteral("false"), false, QString()},
        // Guards.
        {"CheckType of a new key",
         [&](plistDict& n) -> QString {
             // The result has three values: 2 for a key that does not exist yet, 1 for the same
             // type and 0 for another type. A test for nonzero therefore accepts both a new key
             // and a matching one.
             return QString::number(NodeProbe::CallCheckType(n, Key("new"), Key("string")));
         },
         QStringLiteral("2"), false, QString()},
        {"CheckType of the same type",
         [&](plistDict& n) -> QString {
             return QString::number(NodeProbe::CallCheckType(n, Key("i"), Key("INTEGER")));
         },
         QStringLiteral("1"), false, QString()},
        {"CheckType of another type",
         [&](plistDict& n) -> QString {
             return QString::number(NodeProbe::CallCheckType(n, Key("i"), Key("string")));
         },
         QStringLiteral("0"), true, QStringLiteral("Type Mismatch: i is a integer")},
        {"TypeOK of a scalar clears nothing",
         [&](plistDict& n) -> QString {
             // TypeOK is the weaker check: it accepts a scalar without being told a type and turns
             // down containers. It raises an error but does not clear an old one.
             return QString::number(NodeProbe::CallTypeOK(n, Key("s")));
         },
         QStringLiteral("1"), true, QStringLiteral("previous")},
        {"TypeOK of an array",
         [&](plistDict& n) -> QString {
             return QString::number(NodeProbe::CallTypeOK(n, Key("a")));
         },
         QStringLiteral("0"), true, QStringLiteral("Illegal Type: a is a array")},
        {"Exists of scalars, containers and missing keys",
         [&](plistDict& n) -> QString {
             // "C" finds the dictionary "c", so the text "110" reads: scalar there, container
             // there, missing key not there.
             return QString::number(n.Exists(Key("s"))) + QString::number(n.Exists(Key("C"))) +
                    QString::number(n.Exists(Key("none")));
         },
         QStringLiteral("110"), true, QStringLiteral("previous")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(TypedDocument());
        plist document(file.Item());
        ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
        // The state is set after loading and before the call, so what is found afterwards is the
        // work of that one operation.
        document.error = true;
        document.errorMessage = QStringLiteral("previous");
        EXPECT_EQ(c.op(*document.root), c.result);
        EXPECT_EQ(document.error, c.error);
        EXPECT_EQ(document.errorMessage, c.message);
    }
}

TEST(plistDict, MakeTwo)
{
    plistDict node;
    // Values below 10 get a "0" in front of their text, so 7 gives "07" and 123 stays as it is.
    // The sign plays no part in this, which is why -3 gives "0-3".
    const std::pair<qint32, const char*> cases[] = {{7, "07"},  {0, "00"},    {9, "09"},
                                                    {10, "10"}, {123, "123"}, {-3, "0-3"}};
    for (const auto& [intValue, pExpected] : cases) {
        EXPECT_EQ(NodeProbe::CallMakeTwo(node, intValue), QString::fromLatin1(pExpected));
    }
}

TEST(plistDict, DatesKeepTheirFieldsInAnyTimeZone)
{
    // One zone is UTC, one lies behind it and one ahead of it with an offset that is not in whole
    // hours, so a conversion in either direction would show.
    for (const char* pZone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
        SCOPED_TRACE(pZone);
        const ScopedTimeZone zone(pZone);
        plistDict node;
        node.SetDate(QStringLiteral("d"), DateTime::FromParts(2013, 3, 5, 9, 7, 2));
        // The Z is written without converting: in New York, five hours behind UTC on that day, a
        // conversion would store 14:07:02.
        EXPECT_EQ(node.GetString(QStringLiteral("d")), QStringLiteral("2013-03-05T09:07:02Z"));
        const std::optional<DateTime> dte = node.GetDate(QStringLiteral("d"));
        ASSERT_TRUE(dte.has_value());
        EXPECT_EQ(dte->SQLDateTime(), QStringLiteral("2013-03-05 09:07:02"));
    }
}

TEST(plistDict, ReportsThroughTheDocumentAndItsDebugBox)
{
    ScriptedDialogs dialogs;
    const TempFile file(TypedDocument());
    plist document(file.Item());
    plistDict& root = *document.root;

    root.SetError(true, QStringLiteral("m1"));
    EXPECT_TRUE(document.error);
    EXPECT_EQ(document.errorMessage, QStringLiteral("m1"));
    // debug is still off here, so the report is kept in the document without a box.
    EXPECT_TRUE(dialogs.Questions().isEmpty());

    document.debug = true;
    root.SetError(true, QStringLiteral("m2"));
    root.SetError(false, QStringLiteral("m3"));
    EXPECT_FALSE(document.error);
    EXPECT_EQ(document.errorMessage, QStringLiteral("m3"));
    (void)root.GetInteger(QStringLiteral("d"));
    (void)root.GetString(QStringLiteral("fine"));
    // One box is for "m2" and one for the refused read of "d". "m1" came before debug was on, "m3"
    // was no error, and reading "fine" succeeded.
    ASSERT_EQ(dialogs.Questions().size(), 2);
    EXPECT_EQ(dialogs.Questions()[0].kind, ScriptedDialogs::Question::Kind::Message);
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList({QStringLiteral("m2"), QStringLiteral("Type Mismatch: d is a date")}));

    // A node of a child reports to the same document.
    plistDict* objChild = NodeProbe::Child(root, QStringLiteral("c"));
    ASSERT_NE(objChild, nullptr);
    (void)objChild->GetBoolean(QStringLiteral("x"), false);
    // The read just before has created "x" as a boolean, so this text is refused, and the report
    // reaches the document from a node one level down.
    objChild->SetString(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(document.errorMessage, QStringLiteral("Type Mismatch: x is a boolean"));
}

TEST(plistDict, NodeWithoutDocumentRecordsNothing)
{
    ScriptedDialogs dialogs;
    plistDict node;
    // The getter works without a document: the default is stored as a string under "k", which the
    // calls below then run into.
    EXPECT_EQ(node.GetString(QStringLiteral("k"), QStringLiteral("v")), QStringLiteral("v"));
    // Refused, as "k" is a string. Without a document there is nowhere to report it, so the
    // unchanged value is the sign of the refusal.
    node.SetInteger(QStringLiteral("k"), 3);
    EXPECT_EQ(node.GetString(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_EQ(node.GetInteger(QStringLiteral("k")), 0);
    EXPECT_FALSE(node.GetBoolean(QStringLiteral("k")));
    node.SetError(true, QStringLiteral("nowhere"));
    EXPECT_TRUE(dialogs.Questions().isEmpty());

    // A node loaded on its own from a reader.
    TextReader reader(QByteArray("<key>a</key>\n<string>1</string>\n</dict>\n<key>b</key>\n"));
    // Load reads up to and including the closing line of its level and no further, which the next
    // ReadLine shows. Reading past it would take lines that belong to whoever uses the reader
    // next.
    node.Load(&reader, QStringLiteral("free"), false, nullptr, nullptr, true);
    EXPECT_EQ(NodeProbe::Describe(node), QStringLiteral("a:string=1"));
    EXPECT_EQ(reader.ReadLine(), QStringLiteral("<key>b</key>"));
}

}  // namespace
