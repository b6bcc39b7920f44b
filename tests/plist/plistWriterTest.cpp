/*
 * Checks how property lists are saved. Most tests load a file or start a new document, change the
 * tree through its nodes, save, and then compare the bytes on disk, what libplist reads from them
 * and what a second document reads. The failure tests break the save on purpose and check that an
 * error is reported while the earlier files keep their bytes. The last tests write single nodes
 * into memory to fix the exact element lines and indentation.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <csignal>

#include "platform/TextWriter.h"
#include "plist/PlistTestSupport.h"
#include "plist/plistDocument.h"
#include "support/BplistWriter.h"

namespace {

// What libplist makes of a property list (binary or XML), written back as libplist's XML: an
// account of the content that does not depend on the project's reader or writer. Empty when
// libplist cannot read the bytes.
QByteArray LibplistXml(const QByteArray& bytFile)
{
    plist_t objNode = nullptr;
    // The two parsers are separate calls, chosen by the magic at the start. Either leaves objNode
    // null when it cannot read the bytes, which is the only sign of failure used here.
    if (bytFile.startsWith("bplist")) {
        plist_from_bin(bytFile.constData(), static_cast<uint32_t>(bytFile.size()), &objNode);
    } else {
        plist_from_xml(bytFile.constData(), static_cast<uint32_t>(bytFile.size()), &objNode);
    }
    if (objNode == nullptr) {
        return {};
    }
    char* pXml = nullptr;
    uint32_t intLength = 0;
    plist_to_xml(objNode, &pXml, &intLength);
    plist_free(objNode);
    // The QByteArray copies the text, so libplist's buffer can be released right after. It has to
    // go back through libplist's own function, as libplist allocated it.
    QByteArray bytXml(pXml, static_cast<qsizetype>(intLength));
    plist_to_xml_free(pXml);
    return bytXml;
}

QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    // A file that is missing and one that is empty give the same result, so this only proves a
    // file exists when compared with bytes that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entries of the round trips: every type, UTF-16 text, a 64-bit integer, reals that need all
// their digits, an array of eleven elements (more than ten, so that a sorted order of the keys
// "0", "1", "10", "2", ... would show) with a dictionary and an array among them, nested and
// empty containers.
PlistEntries RoundTripEntries()
{
    QVariantList clsList;
    for (int i = 0; i < 9; ++i) {
        clsList.append(QStringLiteral("e%1").arg(i));
    }
    // The loop fills elements 0 to 8; the dictionary becomes element 9 and the array element 10.
    clsList.append(QVariant::fromValue(PlistEntries{{QStringLiteral("in"), 9}}));
    clsList.append(QVariantList{QStringLiteral("x"), true});
    // EditedEntries reaches into this list by position: "name" is 0, "list" is 10 and "nested" is
    // 11. Inserting or moving an entry means changing those numbers too. The blob's length is
    // given explicitly because its first byte is zero, which would otherwise end the text at once.
    return {
        {QStringLiteral("name"), QStringLiteral("Ana\u2019s <iPhone> & Co")},
        {QStringLiteral("key & <more>"), QStringLiteral("k")},
        {QStringLiteral("big"), std::numeric_limits<qlonglong>::max()},
        {QStringLiteral("negative"), -42},
        {QStringLiteral("tenth"), 0.1},
        {QStringLiteral("third"), 1.0 / 3.0},
        {QStringLiteral("on"), true},
        {QStringLiteral("off"), false},
        {QStringLiteral("when"), QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())},
        {QStringLiteral("blob"), QByteArray("\x00\x01\xFF binary", 10)},
        {QStringLiteral("list"), clsList},
        {QStringLiteral("nested"),
         QVariant::fromValue(PlistEntries{{QStringLiteral("inner"), QStringLiteral("y")},
                                          {QStringLiteral("none"), QVariantList()}})},
        {QStringLiteral("empty"), QVariant::fromValue(PlistEntries())},
    };
}

// The edits the round trips make after loading, and the entries they should give.
void EditLoaded(plistDict& root)
{
    // One edit of each kind: a value replaced with text that needs escaping, an element appended
    // to an array (it becomes number 11), and a new key in a nested dictionary. EditedEntries has
    // to describe the same three changes.
    root.SetString(QStringLiteral("name"), QStringLiteral("changed & <new>"));
    root.child(QStringLiteral("list"))->AppendString(QStringLiteral("e11"));
    root.child(QStringLiteral("nested"))->SetInteger(QStringLiteral("added"), -7);
}

PlistEntries EditedEntries()
{
    PlistEntries clsEntries = RoundTripEntries();
    clsEntries[0].second = QStringLiteral("changed & <new>");
    // toList and value give copies, so each changed container has to be stored back into its
    // entry.
    QVariantList clsList = clsEntries[10].second.toList();
    clsList.append(QStringLiteral("e11"));
    clsEntries[10].second = clsList;
    PlistEntries clsNested = clsEntries[11].second.value<PlistEntries>();
    clsNested.append({QStringLiteral("added"), -7});
    clsEntries[11].second = QVariant::fromValue(clsNested);
    return clsEntries;
}

TEST(plist, XmlDocumentSurvivesSaveAndLoad)
{
    const TempFile file(fncXmlPlist(RoundTripEntries()));
    HeaderProbe document(file.Item());
    ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
    EditLoaded(*document.root);
    // Described after the edits but before saving, so the comparison with the reloaded tree shows
    // that the file holds everything the memory held.
    const QString strTree = NodeProbe::Describe(*document.root);

    document.Save();
    ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
    const QByteArray bytSaved = ReadFile(file.Item().NativePath());
    EXPECT_FALSE(bytSaved.startsWith("bplist"));
    // libplist reads the saved file on its own, so an error that the project's reader and writer
    // share would still show. The comparison is of text and needs fncXmlPlist to format as
    // libplist does.
    EXPECT_EQ(LibplistXml(bytSaved), fncXmlPlist(EditedEntries()));

    HeaderProbe again(file.Item());
    EXPECT_FALSE(again.error);
    EXPECT_FALSE(again.isBinary);
    EXPECT_EQ(NodeProbe::Describe(*again.root), strTree);
    EXPECT_EQ(again.Headers(), document.Headers());
}

TEST(plist, BinaryDocumentIsWrittenBackAsBinary)
{
    const TempFile file(fncBinaryPlist(RoundTripEntries()));
    HeaderProbe document(file.Item());
    ASSERT_TRUE(document.isBinary);
    ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
    EditLoaded(*document.root);
    const QString strTree = NodeProbe::Describe(*document.root);

    document.Save(true);
    ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
    const QByteArray bytSaved = ReadFile(file.Item().NativePath());
    EXPECT_TRUE(bytSaved.startsWith("bplist00"));
    // Both sides are XML, so the binary layout may differ freely; what counts is that the content
    // and the order of the entries are the same.
    EXPECT_EQ(LibplistXml(bytSaved), fncXmlPlist(EditedEntries()));
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(file.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Info.plist")}));

    HeaderProbe again(file.Item());
    EXPECT_TRUE(again.isBinary);
    // The tree read back from binary must equal the edited one, including the digits of the reals
    // and the order of the eleven and more array elements.
    EXPECT_EQ(NodeProbe::Describe(*again.root), strTree);
}

TEST(plist, FailedBinarySaveLeavesTheOriginal)
{
    struct Case
    {
        // Only used for the trace, so that a failure names its case.
        const char* name;
        // Breaks the save; gives the message expected.
        std::function<QString(plist& document, const TempFile& file)> breakIt;
    };

    // Each case breaks a different step: first the conversion to binary, then the writing of the
    // finished bytes. An unknown type is written out under its own element name, here "custom",
    // and libplist does not accept that.
    const Case cases[] = {
        {"libplist refuses the text",
         [](plist& document, const TempFile&) {
             // An element of no property-list type.
             document.root->types.SetValue(QStringLiteral("odd"), QStringLiteral("custom"));
             document.root->values.SetValue(QStringLiteral("odd"), QStringLiteral("1"));
             return QStringLiteral("Could not convert the document to a binary property list");
         }},
        {"the disk takes only a few bytes",
         [](plist&, const TempFile&) {
             // Every process, root's too, is held to its file-size limit.
             std::signal(SIGXFSZ, SIG_IGN);
             // Writing past the limit raises SIGXFSZ, which would end the process; with the signal
             // ignored, the write fails with an error instead. Only the soft limit is lowered, so
             // that it can be raised again afterwards.
             const rlimit objLimit{64, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &objLimit);
             return QStringLiteral("Could not save ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(fncBinaryPlist(RoundTripEntries()));
        const QByteArray bytOriginal = ReadFile(file.Item().NativePath());
        // The file has to be larger than the 64-byte limit, or the second case could succeed in
        // saving.
        ASSERT_GT(bytOriginal.size(), 64);
        plist document(file.Item());
        ASSERT_TRUE(document.isBinary);
        // With this change a save that did go through would leave different bytes, so the
        // comparison below would notice it.
        document.root->SetString(QStringLiteral("name"), QStringLiteral("changed"));

        // The save is broken only now, because the file had to be written and read without
        // hindrance first.
        const QString strMessage = c.breakIt(document, file);
        document.Save();
        // The limit holds for the whole process, the test's own output included, so it is lifted
        // straight after the save and before any check. For the first case this changes nothing
        // that matters.
        const rlimit objNoLimit{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &objNoLimit);
        std::signal(SIGXFSZ, SIG_DFL);

        EXPECT_TRUE(document.error);
        // Only the start is compared, since the message about saving goes on after the part given
        // here.
        EXPECT_TRUE(document.errorMessage.startsWith(strMessage))
            << document.errorMessage.toStdString();
        EXPECT_EQ(ReadFile(file.Item().NativePath()), bytOriginal);
        // A leftover temporary file would show up as a second entry.
        EXPECT_EQ(
            QDir(file.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("Info.plist")}));
    }
}

TEST(plist, SaveIntoAFolderThatIsNoLongerOneReportsAndWritesNothing)
{
    const QTemporaryDir objDir;
    const QString strFolder = objDir.path() + QStringLiteral("/profile");
    ASSERT_TRUE(QDir().mkpath(strFolder));
    const QByteArray bytOriginal = fncBinaryPlist(RoundTripEntries());
    {
        // The block closes the file, so its bytes are on disk before the document reads it.
        QFile file(strFolder + QStringLiteral("/Info.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytOriginal);
    }
    // The document is loaded while the folder is still in place; only its save target becomes
    // unreachable later.
    plist document(*FileItem::FromPath(strFolder + QStringLiteral("/Info.plist")));
    ASSERT_TRUE(document.isBinary);

    // The folder is moved away and a plain file takes its name.
    ASSERT_TRUE(QDir().rename(strFolder, strFolder + QStringLiteral(".moved")));
    {
        QFile file(strFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain");
    }
    document.Save();
    EXPECT_TRUE(document.error);
    EXPECT_EQ(document.errorMessage, QStringLiteral("Could not open file for saving"));
    // The plain file standing where the folder was must not be overwritten, and the moved original
    // must not be touched either.
    EXPECT_EQ(ReadFile(strFolder), QByteArray("plain"));
    EXPECT_EQ(ReadFile(strFolder + QStringLiteral(".moved/Info.plist")), bytOriginal);
}

// A link where the document is saved is replaced by the new file and never written through: the
// file it points to, outside the folder, keeps its bytes, and a link that points nowhere does not
// bring its target into being.
TEST(plist, SaveReplacesALinkAndNeverWritesThroughIt)
{
    for (const bool blnTargetExists : {true, false}) {
        SCOPED_TRACE(blnTargetExists ? "link to a file outside" : "link that points nowhere");
        const QTemporaryDir objOutside;
        const QTemporaryDir objFolder;
        const QString strTarget = objOutside.path() + QStringLiteral("/target.plist");
        const QString strLink = objFolder.path() + QStringLiteral("/Info.plist");
        const QByteArray bytOriginal = fncXmlPlist(RoundTripEntries());
        if (blnTargetExists) {
            QFile file(strTarget);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytOriginal);
        }
        // Creating a link does not need its target, so the same call makes the dangling link in
        // the second round.
        ASSERT_TRUE(QFile::link(strTarget, strLink));

        // Read through the link when it leads to a file; otherwise a new document.
        plist document(*FileItem::FromPath(strLink));
        // A link that points nowhere counts as a missing file, so the document starts out new and
        // with an error.
        ASSERT_EQ(document.error, !blnTargetExists);
        // Cleared so that the check after Save sees only an error that Save itself reports.
        document.error = false;
        document.root->SetString(QStringLiteral("name"), QStringLiteral("saved"));
        document.Save();

        ASSERT_FALSE(document.error) << document.errorMessage.toStdString();
        const QFileInfo objSaved(strLink);
        // QFileInfo reports on the link itself here, so this shows that the name now belongs to a
        // regular file.
        EXPECT_FALSE(objSaved.isSymLink());
        EXPECT_TRUE(objSaved.isFile());
        plist again(*FileItem::FromPath(strLink));
        EXPECT_EQ(again.root->GetString(QStringLiteral("name")), QStringLiteral("saved"));
        // In the second round the target must still be absent: writing through the link would have
        // created it.
        EXPECT_EQ(QFileInfo::exists(strTarget), blnTargetExists);
        if (blnTargetExists) {
            EXPECT_EQ(ReadFile(strTarget), bytOriginal);
        }
        // System entries are listed because a broken link would otherwise be left out.
        EXPECT_EQ(
            QDir(objFolder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("Info.plist")}));
    }
}

TEST(plist, SaveWritesTheDocumentLevelAroundTheEntries)
{
    // A new document: the four default header lines.
    NewDocument created;
    created.Root().SetString(QStringLiteral("k"), QStringLiteral("v"));
    created.document.Save();
    EXPECT_FALSE(created.document.error);
    EXPECT_EQ(ReadFile(created.Item().NativePath()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                         "<plist version=\"1.0\">\n"
                         "<dict>\n"
                         "\t<key>k</key>\n"
                         "\t<string>v</string>\n"
                         "</dict>\n"
                         "</plist>\n"));

    // A file read and saved unchanged: its header lines as read; what followed the root's closing
    // line was not read and is not written.
    const QByteArray bytFile =
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n"
        "\t<integer>1</integer>\n</dict>\n<!-- after -->\n</plist>\n";
    const TempFile file(bytFile);
    // The header is deliberately shorter than the default one, with no DOCTYPE and no encoding, so
    // that header lines filled in from the defaults would be noticed.
    plist document(file.Item());
    document.Save(true);
    EXPECT_FALSE(document.error);
    EXPECT_EQ(ReadFile(file.Item().NativePath()),
              QByteArray("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>a</key>"
                         "\n\t<integer>1</integer>\n</dict>\n</plist>\n"));

    // Read from a fallback: the file given first is written, the fallback stays.
    const TempFile fallback(bytFile, QStringLiteral("Fallback.plist"));
    // First.plist lies in the fallback's folder but does not exist yet, so the document is read
    // from the fallback and saved under the new name.
    const FileItem fdiFirst = fallback.Item().Parent()->Child(QStringLiteral("First.plist"));
    plist fromFallback(fdiFirst, fallback.Item());
    EXPECT_FALSE(fromFallback.error);
    fromFallback.Save();
    EXPECT_TRUE(fdiFirst.Exists());
    EXPECT_EQ(ReadFile(fallback.Item().NativePath()), bytFile);
}

// What a node writes at a depth.
QString Written(plistDict& node, qint32 intDepth)
{
    // The node writes into memory, so no header or closing lines surround its output as they would
    // in a saved file.
    QBuffer objBuffer;
    objBuffer.open(QIODevice::WriteOnly);
    TextWriter objWriter(&objBuffer);
    node.Write(objWriter, intDepth);
    // Closed before the buffer is read, so that no text can still be waiting in the writer.
    objWriter.Close();
    return QString::fromUtf8(objBuffer.data());
}

TEST(plistDict, WriteGivesTheElementLines)
{
    struct Case
    {
        const char* name;
        QStringList body;  // read into the root
        // Picks the node to write from the tree that was read; each case below takes the root
        // itself.
        std::function<plistDict&(plistDict&)> pick;
        // The number of tabs in front of the node's own entries; nested containers add one more
        // for each level.
        qint32 depth;
        QString lines;
    };

    // The return type has to be spelled out: without it the lambda would return a plistDict by
    // value instead of a reference to the root.
    const auto Root = [](plistDict& root) -> plistDict& { return root; };
    // In the data case the two indented lines are joined to "QUJDREVG" on one line, indented like
    // its "<data>" tag and not one deeper. In the last case the repeated key is written once, with
    // both dictionaries following it.
    const Case cases[] = {
        {"escapes in keys and values",
         Body({"<key>A &amp; &lt;B&gt;</key>", "<string>x &lt; y &amp; z</string>"}), Root, 1,
         QStringLiteral("\t<key>A &amp; &lt;B&gt;</key>\n\t<string>x &lt; y &amp; z</string>\n")},
        {"booleans in any letter case",
         Body({"<key>t</key>", "<TRUE/>", "<key>f</key>", "<false/>"}), Root, 0,
         QStringLiteral("<key>t</key>\n<true/>\n<key>f</key>\n<false/>\n")},
        {"data and other types",
         Body({"<key>d</key>", "<data>", "\tQUJD", "\tREVG", "</data>", "<key>r</key>",
               "<real>1.5</real>", "<key>c</key>", "<custom>z</custom>"}),
         Root, 2,
         QStringLiteral("\t\t<key>d</key>\n\t\t<data>\n\t\tQUJDREVG\n\t\t</data>\n\t\t<key>r</key>"
                        "\n\t\t<real>1.5</real>\n\t\t<key>c</key>\n\t\t<custom>z</custom>\n")},
        {"children one tab deeper, empty ones on one line",
         Body({"<key>d</key>", "<dict>", "<key>l</key>", "<array>", "<string>a</string>", "<dict>",
               "</dict>", "</array>", "</dict>", "<key>e</key>", "<array>", "</array>"}),
         Root, 1,
         QStringLiteral("\t<key>d</key>\n\t<dict>\n\t\t<key>l</key>\n\t\t<array>\n"
                        "\t\t\t<string>a</string>\n\t\t\t<dict/>\n\t\t</array>\n\t</dict>\n"
                        "\t<key>e</key>\n\t<array/>\n")},
        {"two children under one key are both written",
         Body({"<key>d</key>", "<dict>", "<key>x</key>", "<string>1</string>", "</dict>",
               "<key>d</key>", "<dict>", "<key>y</key>", "<string>2</string>", "</dict>"}),
         Root, 0,
         QStringLiteral("<key>d</key>\n<dict>\n\t<key>x</key>\n\t<string>1</string>\n</dict>\n"
                        "<dict>\n\t<key>y</key>\n\t<string>2</string>\n</dict>\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads into a document of its own, so no entries carry over.
        BodyDocument doc(c.body);
        EXPECT_EQ(Written(c.pick(doc.Root()), c.depth), c.lines);
    }

    // A container entry without its child: a key line in a dictionary, nothing in an array.
    plistDict dict;
    // Only the type is recorded and no child node is added, a state that reading a file would not
    // normally leave. Writing has to get through it without a node to descend into.
    dict.types.SetValue(QStringLiteral("lost"), QStringLiteral("dict"));
    EXPECT_EQ(Written(dict, 0), QStringLiteral("<key>lost</key>\n"));
    plistDict array;
    // In an array the keys are just positions and are never written, so nothing at all remains of
    // an entry without its child.
    array.isArray = true;
    array.types.SetValue(QStringLiteral("0"), QStringLiteral("array"));
    EXPECT_EQ(Written(array, 0), QString());
}

TEST(plistDict, ValuesOverSeveralLinesReadBackUnchanged)
{
    BodyDocument doc(Body({"<key>m</key>", "<string>line1", "\tline2 &amp;", "</string>"}));
    const QString strValue = doc.Root().GetString(QStringLiteral("m"));
    // Line ends inside a value are kept as "\r" and the leading tab is dropped. The closing tag
    // stands on a line of its own, which accounts for the final "\r".
    ASSERT_EQ(strValue, QStringLiteral("line1\rline2 &\r"));
    doc.document.Save();
    plist again(doc.file.Item());
    // The value has to be stable from here on: however Save lays out the lines, reading them must
    // give the same "\r" characters, none added and none lost.
    EXPECT_EQ(again.root->GetString(QStringLiteral("m")), strValue);
}

}  // namespace
