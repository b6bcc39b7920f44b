/*
 * Checks how property lists are read from disk. Entries or hand-made bytes go into a temporary
 * file or a built backup, a document is constructed from it, and the tests look at its error
 * state, binary flag, header lines, save target and root node. The same entries are written once
 * as XML and once as binary, so both ways of reading have to give the same values. Folder
 * snapshots taken before and after reading show that reading leaves the disk untouched. Hand-built
 * binary files cover the depth, expansion and cycle limits.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimeZone>

#include "manifest/ClsBinaryPlist.h"
#include "plist/PlistTestSupport.h"
#include "plist/plistDocument.h"
#include "support/BackupBuilder.h"
#include "support/BplistWriter.h"

namespace {

// These lines are compared whole. They have to match what an XML file holds, what the conversion
// of a binary file gives and, apart from the DOCTYPE, what a new document starts with.
const QString kXmlLine = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString kPlistLine = QStringLiteral("<plist version=\"1.0\">");
const QString kDictLine = QStringLiteral("<dict>");
// The DOCTYPE line as libplist writes it.
const QString kDocTypeLine = QStringLiteral(
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");

// The values are chosen to go wrong easily: a character outside ASCII, "&" and "<" that XML has to
// escape, a UTC date, and a boolean that is false rather than merely absent.
PlistEntries DeviceEntries()
{
    return {{QStringLiteral("Device Name"), QStringLiteral("Ana\u2019s iPhone")},
            {QStringLiteral("Display Name"), QStringLiteral("Tom & Jerry <2>")},
            {QStringLiteral("Last Backup Date"),
             QDateTime(QDate(2013, 5, 1), QTime(10, 20, 30), QTimeZone::utc())},
            {QStringLiteral("IsEncrypted"), false},
            {QStringLiteral("Product Version"), QStringLiteral("6.1.3")}};
}

// Every file and folder below a folder, with a digest of each file's bytes.
QStringList Snapshot(const QString& strFolder)
{
    QStringList clsEntries;
    // Hidden and system entries are included so that a stray temporary file or a broken link would
    // show up too. Subdirectories makes the walk cover the whole tree.
    QDirIterator it(strFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        QString strEntry = strPath;
        QFile file(strPath);
        // Folders, and files that cannot be opened, are listed by path alone, so their appearing
        // or vanishing still changes the snapshot.
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)) {
            strEntry +=
                u' ' +
                QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
        clsEntries.append(strEntry);
    }
    // QDirIterator promises no order, so the entries are sorted to make two snapshots comparable.
    clsEntries.sort();
    return clsEntries;
}

// Sets the permission bits of a folder's tree: read-only, or writable again.
void SetWritable(const QString& strFolder, bool blnWritable)
{
    const QFileDevice::Permissions read =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Folders keep their execute bits, since without them the files inside could not be reached
    // even for reading.
    const QFileDevice::Permissions folder =
        read | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QDirIterator it(strFolder, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The iterator returns only what lies below the folder, so the folder itself is put in by
    // hand. All paths are collected first, so no permissions change while the walk is still going
    // on.
    QStringList clsPaths = {strFolder};
    while (it.hasNext()) {
        clsPaths.append(it.next());
    }
    for (const QString& strPath : clsPaths) {
        const bool blnFolder = QFileInfo(strPath).isDir();
        QFileDevice::Permissions permissions = blnFolder ? folder : read;
        // Only the owner gets the write bit back, which is enough for the tests' own user to
        // change or delete the tree again.
        if (blnWritable) {
            permissions |= QFileDevice::WriteOwner;
        }
        QFile::setPermissions(strPath, permissions);
    }
}

// A binary property list whose top dictionary holds "k": a chain of intLevels nested arrays, each
// naming the next (twice when blnShared), the last naming true, or, with blnCycle, the first array
// again.
QByteArray NestedArrays(int intLevels, bool blnShared, bool blnCycle)
{
    // Gives the low 32 bits as four bytes, highest first, the byte order of binary property lists.
    // The loop fills from the last byte: 258 becomes 00 00 01 02.
    const auto BigEndian = [](quint64 intValue) {
        QByteArray bytOut(4, '\0');
        for (int i = 3; i >= 0; --i) {
            bytOut[i] = static_cast<char>(intValue & 0xFF);
            intValue >>= 8;
        }
        return bytOut;
    };
    // Object 0 is the top dictionary with one pair, whose key is object 1 and whose value is
    // object 2. Object 1 is the one-letter string "k". The arrays therefore start at object 2.
    QList<QByteArray> clsObjects = {QByteArray("\xD1") + BigEndian(1) + BigEndian(2), "Qk"};
    for (int i = 0; i < intLevels; ++i) {
        // Array i is object 2 + i, so the next object is 3 + i. With three levels the arrays are
        // objects 2, 3 and 4, and the last names object 5, the true value. With blnCycle it names
        // object 2 instead, and the chain never ends.
        const quint64 intNext = blnCycle && i == intLevels - 1 ? 2 : static_cast<quint64>(3 + i);
        // The marker byte carries the element count, so a shared array needs marker A2 and the
        // same reference written twice. Each level then doubles the number of paths to the
        // innermost value while the file grows by only nine bytes and a table entry.
        clsObjects.append(
            (blnShared ? QByteArray("\xA2") + BigEndian(intNext) : QByteArray("\xA1")) +
            BigEndian(intNext));
    }
    clsObjects.append("\x09");
    QByteArray bytFile = "bplist00";
    QByteArray bytTable;
    for (const QByteArray& bytObject : clsObjects) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. The first is 8, just after the magic; the dictionary takes 9 bytes, so the second
        // is 17.
        bytTable += BigEndian(static_cast<quint64>(bytFile.size()));
        bytFile += bytObject;
    }
    const quint64 intTable = static_cast<quint64>(bytFile.size());
    bytFile += bytTable;
    // The 32-byte trailer starts here: six zero bytes, then the width of a table offset and of an
    // object reference, four each to match BigEndian.
    bytFile += QByteArray(6, '\0') + "\x04\x04";
    // The trailer's numbers are eight bytes wide, so four zero bytes go before each BigEndian
    // value. The object count comes first, then the index of the top object, which is 0, then the
    // start of the offset table.
    bytFile += QByteArray(4, '\0') + BigEndian(static_cast<quint64>(clsObjects.size()));
    bytFile += QByteArray(8, '\0');
    bytFile += QByteArray(4, '\0') + BigEndian(intTable);
    return bytFile;
}

TEST(plist, ReadsAnXmlFile)
{
    const TempFile file(fncXmlPlist(DeviceEntries()));
    const HeaderProbe document(file.Item());
    EXPECT_FALSE(document.error);
    EXPECT_FALSE(document.isBinary);
    // For an XML file there is no separate binary source, so org stays empty.
    EXPECT_FALSE(document.org.has_value());
    EXPECT_EQ(document.savePath, file.Item());
    // Four lines were read, but the list has five elements because element 0 is an empty
    // placeholder. The check is an ASSERT since the lines below index into the list.
    ASSERT_EQ(document.Headers().size(), 5);
    EXPECT_EQ(document.Headers()[0], QString());
    EXPECT_EQ(document.Headers()[1], kXmlLine);
    EXPECT_TRUE(document.Headers()[2].startsWith(QStringLiteral("<!DOCTYPE plist")));
    EXPECT_EQ(document.Headers()[3], kPlistLine);
    EXPECT_EQ(document.Headers()[4], kDictLine);
    // The reference is not const because GetString may change the tree: asking for a missing key
    // adds an entry, as the last checks show.
    plistDict& root = *document.root;
    EXPECT_EQ(root.name, QStringLiteral("root"));
    // The root knows its document, which is how a node can report an error to it.
    EXPECT_EQ(NodeProbe::Document(root), &document);
    EXPECT_EQ(root.GetString(QStringLiteral("Device Name")), QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(root.GetString(QStringLiteral("Display Name")), QStringLiteral("Tom & Jerry <2>"));
    EXPECT_EQ(root.GetString(QStringLiteral("Last Backup Date")),
              QStringLiteral("2013-05-01T10:20:30Z"));
    // GetString gives the text of any scalar, so a boolean comes back as the word "false" and a
    // date in its ISO form.
    EXPECT_EQ(root.GetString(QStringLiteral("IsEncrypted")), QStringLiteral("false"));
    // A missing key gives empty text and becomes an empty string entry, without error.
    EXPECT_EQ(root.GetString(QStringLiteral("Phone Number")), QString());
    EXPECT_EQ(root.GetType(QStringLiteral("Phone Number")), QStringLiteral("string"));
    EXPECT_FALSE(document.error);
}

TEST(plist, ConvertsABinaryFileInMemory)
{
    const TempFile file(fncBinaryPlist(DeviceEntries()));
    // Taken before the document is opened, so that anything the constructor leaves behind counts
    // as a difference.
    const QStringList before = Snapshot(file.Folder());
    HeaderProbe document(file.Item());
    EXPECT_FALSE(document.error) << document.errorMessage.toStdString();
    EXPECT_TRUE(document.isBinary);
    // For a binary file org names the file the bytes came from. Here it equals savePath; the two
    // differ when a fallback is read.
    EXPECT_EQ(document.org, file.Item());
    EXPECT_EQ(document.savePath, file.Item());
    // The header lines come from the converted text, so a binary document has the same kind of
    // header as an XML one.
    EXPECT_EQ(document.Headers().last(), kDictLine);
    EXPECT_EQ(document.Headers()[1], kXmlLine);
    plistDict& root = *document.root;
    EXPECT_EQ(root.GetString(QStringLiteral("Device Name")), QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(root.GetString(QStringLiteral("Display Name")), QStringLiteral("Tom & Jerry <2>"));
    EXPECT_EQ(root.GetString(QStringLiteral("Last Backup Date")),
              QStringLiteral("2013-05-01T10:20:30Z"));
    EXPECT_EQ(root.GetString(QStringLiteral("Product Version")), QStringLiteral("6.1.3"));
    EXPECT_FALSE(root.GetBoolean(QStringLiteral("IsEncrypted")));
    // No copy, no temporary file: the folder is as it was, also after Cleanup.
    document.Cleanup();
    EXPECT_EQ(Snapshot(file.Folder()), before);
}

TEST(plist, BinaryFilesThatWouldExpandWithoutBoundAreRefused)
{
    struct Case
    {
        const char* name;
        QByteArray bytFile;
        bool blnRead;
    };

    // The first and fourth cases pin kMaxDepth to at least 400 and below 600. Forty levels are far
    // below that limit, so the sharing case can only be refused for its expansion: the innermost
    // value is reached along 2^40 paths, though the file holds just 43 objects.
    const Case cases[] = {
        {"400 nested arrays", NestedArrays(400, false, false), true},
        {"as deep as the reader reads", NestedArrays(plistDict::kMaxDepth, false, false), true},
        {"one level deeper", NestedArrays(plistDict::kMaxDepth + 1, false, false), false},
        {"600 nested arrays", NestedArrays(600, false, false), false},
        {"100000 nested arrays", NestedArrays(100000, false, false), false},
        {"40 arrays each naming the next twice", NestedArrays(40, true, false), false},
        {"a cycle of arrays", NestedArrays(3, false, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.bytFile);
        const plist document(file.Item());
        // The kind of file is recorded even when its content is refused.
        EXPECT_TRUE(document.isBinary);
        EXPECT_EQ(document.error, !c.blnRead) << document.errorMessage.toStdString();
        // GetType gives empty text for a key that is not there, so a refused file must leave no
        // part of the chain in the root.
        EXPECT_EQ(document.root->GetType(QStringLiteral("k")),
                  c.blnRead ? QStringLiteral("array") : QString());
        if (!c.blnRead) {
            EXPECT_EQ(document.errorMessage, QStringLiteral("Not a plist file"));
        }
    }
}

TEST(plist, FilesThatAreNoPropertyList)
{
    struct Case
    {
        const char* name;
        QByteArray bytFile;
        bool blnBinary;
        QStringList headers;  // after the empty element 0
    };

    // The tab before "<dict>" keeps that line from ending the header scan, so every line ends up
    // as a header. The capital magic is enough to count as binary, yet no text comes out of it. In
    // the last case the first object's marker, at byte 8, is swapped for an empty array's; the
    // conversion works but yields no "<dict>" line.
    const Case cases[] = {
        {"empty file", QByteArray(), false, {}},
        {"text without a dict line",
         "hello\nworld",
         false,
         {QStringLiteral("hello"), QStringLiteral("world")}},
        {"an indented dict line",
         "<plist>\n\t<dict>\n<key>a</key>\n",
         false,
         {QStringLiteral("<plist>"), QStringLiteral("\t<dict>"), QStringLiteral("<key>a</key>")}},
        {"damaged binary", "bplist00\x01\x02\x03 junk that is no property list", true, {}},
        {"binary magic in capitals", QByteArray("BPLIST00") + fncBinaryPlist({}).mid(8), true, {}},
        {"binary whose top is an array",
         fncBinaryPlist({}).replace(8, 1, "\xA0"),
         true,
         {kXmlLine, kDocTypeLine, kPlistLine, QStringLiteral("<array/>"),
          QStringLiteral("</plist>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.bytFile);
        const HeaderProbe document(file.Item());
        EXPECT_TRUE(document.error);
        EXPECT_EQ(document.errorMessage, QStringLiteral("Not a plist file"));
        EXPECT_EQ(document.isBinary, c.blnBinary);
        EXPECT_EQ(document.Headers(), QStringList{QString()} + c.headers);
        // Callers use root without checking the error first, so there has to be one even for a
        // file that could not be read.
        ASSERT_NE(document.root, nullptr);
        EXPECT_EQ(NodeProbe::Document(*document.root), nullptr);
        EXPECT_EQ(document.root->types.Count(), 0);
        // A root bound to nothing reports to nobody.
        EXPECT_EQ(document.root->GetString(QStringLiteral("Device Name")), QString());
        EXPECT_EQ(document.errorMessage, QStringLiteral("Not a plist file"));
    }
}

TEST(plist, FirstLineDecidesAndStartsTheScan)
{
    // A first line shorter than "bplist" is no binary one.
    const TempFile shortLine(QByteArray("bpl\nist00\n<dict>\n</dict>\n"));
    // Joined, the first two lines would spell "bplist00". Only the first line counts, so the file
    // is taken as text and its "<dict>" is found on the third.
    const HeaderProbe shortDocument(shortLine.Item());
    EXPECT_FALSE(shortDocument.isBinary);
    EXPECT_FALSE(shortDocument.error);

    // "<dict>" in capitals ends the header scan.
    const TempFile capitals(
        QByteArray("<plist>\n<DICT>\n<key>a</key>\n<string>1</string>\n</DICT>\n"));
    const HeaderProbe capitalsDocument(capitals.Item());
    EXPECT_FALSE(capitalsDocument.error);
    // The line that ends the scan is kept among the headers in its own spelling.
    EXPECT_EQ(capitalsDocument.Headers(),
              QStringList({QString(), QStringLiteral("<plist>"), QStringLiteral("<DICT>")}));
    EXPECT_EQ(NodeProbe::Describe(*capitalsDocument.root), QStringLiteral("a:string=1"));

    // A first line "<dict>" is no header line; the root reads the body from that same line.
    const TempFile first(QByteArray("<dict>\n<key>a</key>\n<string>1</string>\n</dict>\n"));
    const HeaderProbe firstDocument(first.Item());
    EXPECT_FALSE(firstDocument.error);
    EXPECT_EQ(firstDocument.Headers(), QStringList{QString()});
    // Because that line is read again as part of the body, it becomes a dictionary with an empty
    // key inside the root, instead of the root itself.
    EXPECT_EQ(NodeProbe::Describe(*firstDocument.root), QStringLiteral(":dict{a:string=1}"));
}

TEST(plist, MissingFilesAndFallbacks)
{
    const TempFile xml(fncXmlPlist({{QStringLiteral("k"), QStringLiteral("xml")}}),
                       QStringLiteral("fallback.plist"));
    const TempFile binary(fncBinaryPlist({{QStringLiteral("k"), QStringLiteral("binary")}}),
                          QStringLiteral("fallback.plist"));
    const FileItem missing = *FileItem::FromPath(xml.Folder() + QStringLiteral("Missing.plist"));
    const FileItem alsoMissing = *FileItem::FromPath(xml.Folder() + QStringLiteral("Gone.plist"));

    // No file and no fallback: a new document.
    const HeaderProbe none(missing);
    // The error is set although the document is complete and can be filled and saved, so a caller
    // has to tell this case from a damaged file.
    EXPECT_TRUE(none.error);
    EXPECT_EQ(none.errorMessage, missing.AbsolutePath() + QStringLiteral(" does not exist"));
    EXPECT_EQ(none.Headers(),
              QStringList({QString(), kXmlLine,
                           QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST "
                                          "1.0//EN\" \"http://www.apple.com/DTDs/"
                                          "PropertyList-1.0.dtd\">"),
                           kPlistLine, kDictLine}));
    EXPECT_EQ(none.savePath, missing);
    EXPECT_FALSE(none.isBinary);
    // Unlike the root of a file that is no property list, this one is bound to its document.
    EXPECT_EQ(NodeProbe::Document(*none.root), &none);
    EXPECT_EQ(none.root->name, QStringLiteral("root"));

    // Both missing: the message names the fallback.
    const HeaderProbe both(missing, alsoMissing);
    EXPECT_EQ(both.errorMessage, alsoMissing.AbsolutePath() + QStringLiteral(" does not exist"));
    EXPECT_EQ(both.savePath, missing);

    // An XML fallback is read; the document still saves to the file given first.
    const HeaderProbe fromXml(missing, xml.Item());
    EXPECT_FALSE(fromXml.error);
    EXPECT_FALSE(fromXml.isBinary);
    EXPECT_EQ(fromXml.root->GetString(QStringLiteral("k")), QStringLiteral("xml"));
    EXPECT_EQ(fromXml.savePath, missing);

    // A binary fallback likewise, with the fallback as the binary source.
    const HeaderProbe fromBinary(missing, binary.Item());
    EXPECT_FALSE(fromBinary.error);
    EXPECT_TRUE(fromBinary.isBinary);
    EXPECT_EQ(fromBinary.org, binary.Item());
    EXPECT_EQ(fromBinary.savePath, missing);
    EXPECT_EQ(fromBinary.root->GetString(QStringLiteral("k")), QStringLiteral("binary"));

    // An existing file is read, not its fallback.
    const HeaderProbe existing(xml.Item(), binary.Item());
    // The two files differ in kind as well as in value, so the flag alone already tells which one
    // was read.
    EXPECT_FALSE(existing.isBinary);
    EXPECT_EQ(existing.root->GetString(QStringLiteral("k")), QStringLiteral("xml"));

    // A folder cannot be read as a file.
    const HeaderProbe folder(*FileItem::FromPath(xml.Folder()));
    EXPECT_TRUE(folder.error);
    // Only the presence of a message is checked here, not its wording.
    EXPECT_FALSE(folder.errorMessage.isEmpty());
    ASSERT_NE(folder.root, nullptr);
    EXPECT_EQ(folder.root->GetString(QStringLiteral("k")), QString());
}

TEST(plist, ReadOnlyBackupIsReadAndNothingIsWritten)
{
    BackupBuilder backup;
    // This reference is used after a second profile has been added, so the builder has to keep its
    // profiles at a fixed address.
    ProfileBuilder& binary =
        backup.AddStandardProfile(QStringLiteral("binary"), QStringLiteral("x"));
    binary.InfoPlist(DeviceEntries(), true);
    binary.ManifestPlist({{QStringLiteral("IsEncrypted"), true}});
    ProfileBuilder& xml = backup.AddStandardProfile(QStringLiteral("xml"), QStringLiteral("Phone"));

    // Taken once both profiles are complete and before the tree is locked; the digests cover
    // content, not permissions, so locking makes no difference to them.
    const QStringList before = Snapshot(backup.Path());
    SetWritable(backup.Path(), false);
    {
        const auto File = [](const ProfileBuilder& profile, const char* pName) {
            return *FileItem::FromPath(profile.Path() + QLatin1String(pName));
        };
        // The documents live in an inner block, so their destructors have run before the second
        // snapshot and anything they wrote would be seen.
        plist binaryInfo(File(binary, "Info.plist"));
        EXPECT_FALSE(binaryInfo.error) << binaryInfo.errorMessage.toStdString();
        EXPECT_TRUE(binaryInfo.isBinary);
        EXPECT_EQ(binaryInfo.root->GetString(QStringLiteral("Device Name")),
                  QStringLiteral("Ana\u2019s iPhone"));
        binaryInfo.Cleanup();
        const FileItem binaryInfoFile = File(binary, "Info.plist");
        // The other reader of these files has to cope with the read-only folder as well, and must
        // find the same device name. It takes a pointer, hence the named file items.
        const ClsBinaryPlist binaryReader(&binaryInfoFile, QString());
        EXPECT_EQ(binaryReader.dtnData.Value(QStringLiteral("Device Name")).toString(),
                  QStringLiteral("Ana\u2019s iPhone"));
        const FileItem manifest = File(binary, "Manifest.plist");
        EXPECT_TRUE(ClsBinaryPlist(&manifest, QStringLiteral("IsEncrypted"))
                        .dtnData.Value(QStringLiteral("IsEncrypted"))
                        .toBool());

        plist xmlInfo(File(xml, "Info.plist"));
        EXPECT_FALSE(xmlInfo.isBinary);
        EXPECT_EQ(xmlInfo.root->GetString(QStringLiteral("Device Name")), QStringLiteral("Phone"));
        xmlInfo.Cleanup();
        const FileItem status = File(xml, "Status.plist");
        EXPECT_EQ(
            ClsBinaryPlist(&status, QString()).dtnData.Value(QStringLiteral("UUID")).toString(),
            QStringLiteral("xml"));
    }
    // Tests may run as root, for whom permissions stop nothing: compare what is there.
    EXPECT_EQ(Snapshot(backup.Path()), before);
    // Without write permission on the folders their entries could not be deleted afterwards. The
    // checks above are all EXPECT, so this line is reached even when one of them fails.
    SetWritable(backup.Path(), true);
}

}  // namespace
