#include "plist/plistDocument.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>

#include "platform/TextReader.h"
#include "plist/BinaryPlistLimits.h"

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

}  // namespace

plist::plist(const FileItem& fdiFile, const std::optional<FileItem>& fdiFallback)
{
    Load(fdiFile, fdiFallback);
}

plist::plist(const FileItem& fdiFile)
{
    Load(fdiFile, std::nullopt);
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
    const QByteArray bytFile = fdiRead.ReadAll(&objStatus);
    if (!objStatus.ok()) {
        error = true;
        errorMessage = objStatus.message();
        return;
    }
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
