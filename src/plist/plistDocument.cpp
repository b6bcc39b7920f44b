#include "plist/plistDocument.h"

#include <plist/plist.h>

#include <QBuffer>
#include <cstdlib>
#include <limits>
#include <new>

#include "platform/Clipboard.h"
#include "platform/ReadLimits.h"
#include "platform/TextReader.h"
#include "platform/TextWriter.h"
#include "plist/BinaryPlistLimits.h"
#include "plist/plistDictText.h"

namespace {

const QString kRootName = QStringLiteral("root");

// The depth of a converted tree that the reader reads whole: the top dictionary, the levels below
// it and their scalar entries.
constexpr int kMaxTreeDepth = plistDict::kMaxDepth + 2;

bool IsDictLine(const QString& strLine)
{
    return strLine.compare(QLatin1String("<dict>"), Qt::CaseInsensitive) == 0;
}

// The XML form of a binary property list, converted in memory; nothing when libplist cannot read
// the bytes, or when the tree they expand to nests deeper than the reader reads or is far larger
// than the file.
std::optional<QByteArray> BinaryToXml(const QByteArray& bytBinary)
{
    if (bytBinary.size() > static_cast<qsizetype>(std::numeric_limits<uint32_t>::max()) ||
        !fncBinaryPlistWithinLimits(bytBinary, kMaxTreeDepth)) {
        return std::nullopt;
    }
    plist_t objNode = nullptr;
    plist_from_bin(bytBinary.constData(), static_cast<uint32_t>(bytBinary.size()), &objNode);
    if (objNode == nullptr) {
        return std::nullopt;
    }
    char* pXml = nullptr;
    uint32_t intLength = 0;
    plist_to_xml(objNode, &pXml, &intLength);
    plist_free(objNode);
    if (pXml == nullptr) {
        return std::nullopt;
    }
    QByteArray bytXml(pXml, static_cast<qsizetype>(intLength));
    plist_to_xml_free(pXml);
    return bytXml;
}

// The binary form of an XML property list (libplist); nothing when libplist cannot read the text.
std::optional<QByteArray> XmlToBinary(const QByteArray& bytXml)
{
    if (bytXml.size() > static_cast<qsizetype>(std::numeric_limits<uint32_t>::max())) {
        return std::nullopt;
    }
    plist_t objNode = nullptr;
    plist_from_xml(bytXml.constData(), static_cast<uint32_t>(bytXml.size()), &objNode);
    if (objNode == nullptr) {
        return std::nullopt;
    }
    char* pBinary = nullptr;
    uint32_t intLength = 0;
    plist_to_bin(objNode, &pBinary, &intLength);
    plist_free(objNode);
    if (pBinary == nullptr) {
        return std::nullopt;
    }
    QByteArray bytBinary(pBinary, static_cast<qsizetype>(intLength));
    plist_to_bin_free(pBinary);
    return bytBinary;
}

// "Could not save <path>: <reason>", the reason taken from the message of the writer, which names
// the file first.
QString SaveFailure(const QString& strPath, const QString& strWriterMessage)
{
    QStringView strReason = strWriterMessage;
    if (strReason.startsWith(strPath)) {
        strReason = strReason.mid(strPath.size());
        strReason = strReason.startsWith(u": ") ? strReason.mid(2) : strReason.trimmed();
    }
    return QStringLiteral("Could not save ") + strPath + QStringLiteral(": ") + strReason;
}

using plistText::IsContainer;

}  // namespace

// A constructor loads with this class's own Load: a subclass is not built yet.
plist::plist(const FileItem& fdiFile, const std::optional<FileItem>& fdiFallback)
{
    plist::Load(fdiFile, fdiFallback);
}

plist::plist(const FileItem& fdiFile)
{
    plist::Load(fdiFile, std::nullopt);
}

plist::~plist() = default;

void plist::Load(const FileItem& fdiFile, const std::optional<FileItem>& fdiFallback)
{
    root = std::make_unique<plistDict>();
    savePath = fdiFile;
    const FileItem fdiRead = !fdiFile.Exists() && fdiFallback ? *fdiFallback : fdiFile;

    if (!fdiRead.Exists()) {
        error = true;
        errorMessage = fdiRead.AbsolutePath() + QStringLiteral(" does not exist");
        headers.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        headers.append(
            QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        headers.append(QStringLiteral("<plist version=\"1.0\">"));
        headers.append(QStringLiteral("<dict>"));
        root->Load(nullptr, kRootName, false, nullptr, this, false);
        return;
    }

    Status objStatus;
    const QByteArray bytFile = fdiRead.ReadAll(&objStatus, ReadLimits::kPropertyList);
    if (!objStatus.ok()) {
        error = true;
        errorMessage = objStatus.message();
        return;
    }
    try {
        ReadBytes(fdiRead, bytFile);
    } catch (const std::bad_alloc&) {
        // What was read is dropped, so the memory is given back.
        root = std::make_unique<plistDict>();
        error = true;
        errorMessage = fdiRead.AbsolutePath() + QStringLiteral(" holds more than fits in memory");
    }
}

void plist::ReadBytes(const FileItem& fdiRead, const QByteArray& bytFile)
{
    // The first line decides: one that begins with "bplist" is a binary property list.
    const QString strFirstLine = TextReader(bytFile).ReadLine();
    if (!strFirstLine.startsWith(QLatin1String("bplist"), Qt::CaseInsensitive)) {
        ReadText(bytFile, strFirstLine);
        return;
    }
    isBinary = true;
    org = fdiRead;
    const std::optional<QByteArray> bytXml = BinaryToXml(bytFile);
    if (!bytXml) {
        error = true;
        errorMessage = QStringLiteral("Not a plist file");
        return;
    }
    ReadText(*bytXml, strFirstLine);
}

void plist::ReadText(const QByteArray& bytText, const QString& strFirstLine)
{
    TextReader objReader(bytText);
    // The scan tests the line read last, starting with the file's first line, and reads the text
    // from its beginning: a first line "<dict>" is not a header line and starts the body.
    QString strLine = strFirstLine;
    while (!objReader.EndOfFile() && !IsDictLine(strLine)) {
        strLine = objReader.ReadLine();
        headers.append(strLine);
    }
    if (!IsDictLine(strLine)) {
        error = true;
        errorMessage = QStringLiteral("Not a plist file");
        return;
    }
    root->Load(&objReader, kRootName, false, nullptr, this, true);
}

void plist::Cleanup() {}

QByteArray plist::XmlText()
{
    QBuffer objBuffer;
    objBuffer.open(QIODevice::WriteOnly);
    TextWriter objWriter(&objBuffer);
    for (qsizetype i = 1; i < headers.size(); ++i) {
        objWriter.WriteLine(headers.at(i));
    }
    root->Write(objWriter, 1);
    objWriter.WriteLine(QStringLiteral("</dict>"));
    objWriter.WriteLine(QStringLiteral("</plist>"));
    objWriter.Close();
    return objBuffer.data();
}

void plist::Save(bool blnCleanup)
{
    QByteArray bytContent = XmlText();
    bool blnReady = true;
    if (isBinary) {
        const std::optional<QByteArray> bytBinary = XmlToBinary(bytContent);
        if (bytBinary) {
            bytContent = *bytBinary;
        } else {
            error = true;
            errorMessage =
                QStringLiteral("Could not convert the document to a binary property list");
            blnReady = false;
        }
    }
    if (blnReady) {
        // The new content goes to a hidden file beside the target, which takes the target's name
        // only once it is written whole: the entry of that name is replaced, a link there
        // included, and nothing is ever written through a link.
        TextWriter objWriter;
        if (!savePath || !objWriter.Create(*savePath).ok()) {
            error = true;
            errorMessage = QStringLiteral("Could not open file for saving");
        } else {
            objWriter.WriteBytes(bytContent);
            const Status status = objWriter.Close();
            if (!status.ok()) {
                error = true;
                errorMessage = SaveFailure(savePath->NativePath(), status.message());
            }
        }
    }
    if (blnCleanup) {
        Cleanup();
    }
}

void plist::Save()
{
    Save(false);
}

void plist::Dump()
{
    QString strHeaders;
    for (qsizetype i = 1; i < headers.size(); ++i) {
        strHeaders += headers.at(i) + u'\r';
    }
    Clipboard().SetText(strHeaders);
    root->Dump(1);
    ClipboardSeam& objClipboard = Clipboard();
    objClipboard.SetText(objClipboard.Text() + QStringLiteral("</dict>\r</plist>\r"));
}

bool plist::Find(const QString& strSearch)
{
    foundDict = nullptr;
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    ClearSearch(root.get());
    lastSearch = strSearch;
    return ReadStructure(root.get(), strSearch, QStringLiteral("valueSearch"));
}

bool plist::FindNext(const QString& strSearch)
{
    if (!plistText::Same(strSearch, lastSearch)) {
        ClearSearch(root.get());
        lastSearch = strSearch;
    }
    return ReadStructure(root.get(), strSearch, QStringLiteral("valueSearch"));
}

bool plist::ReadStructure(plistDict* objNode, const QString& strSearch, const QString& strMode)
{
    objNode->MoveFirst();
    while (!objNode->eof) {
        const QString strKey = objNode->CurrentKey();
        if (objNode->eof) {
            break;  // a node without entries
        }
        const QString strType = objNode->GetType(strKey);
        if (IsContainer(strType)) {
            plistDict* objChild = objNode->child(strKey);
            if (objChild != nullptr && ReadStructure(objChild, strSearch, strMode)) {
                return true;
            }
        } else {
            const QString strValue = objNode->GetValue(strKey);
            const QString& strCompared =
                plistText::Same(strMode, QLatin1String("keySearch")) ? strKey : strValue;
            if (strCompared.contains(strSearch, Qt::CaseInsensitive)) {
                if (!objNode->searched.HasKey(strKey)) {
                    objNode->searched.SetValue(strKey, false);
                }
                if (!objNode->searched.Value(strKey).toBool()) {
                    foundDict = objNode;
                    foundKey = strKey;
                    foundType = strType;
                    foundValue = strValue;
                    objNode->searched.SetValue(strKey, true);
                    return true;
                }
            }
        }
        objNode->MoveNext();
    }
    return false;
}

void plist::ClearSearch(plistDict* objNode)
{
    if (objNode == nullptr) {
        return;
    }
    objNode->MoveFirst();
    while (!objNode->eof) {
        const QString strKey = objNode->CurrentKey();
        if (objNode->eof) {
            break;  // a node without entries
        }
        if (IsContainer(objNode->GetType(strKey))) {
            ClearSearch(objNode->child(strKey));
        } else {
            objNode->searched.SetValue(strKey, false);
        }
        objNode->MoveNext();
    }
}
