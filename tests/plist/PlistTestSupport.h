#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

#include "platform/FileItem.h"
#include "plist/plistDict.h"
#include "plist/plistDocument.h"

// Reaches the protected members of any node (a derived class may name them through itself).
struct NodeProbe : plistDict
{
    static const std::vector<std::unique_ptr<plistDict>>& Children(const plistDict& node)
    {
        return node.*(&NodeProbe::children);
    }

    static const QStringList& ChildrenNames(const plistDict& node)
    {
        return node.*(&NodeProbe::childrenNames);
    }

    static plist* Document(const plistDict& node) { return node.*(&NodeProbe::rootClass); }

    static qint32 CallCheckType(plistDict& node, const QString& strKey, const QString& strType)
    {
        return (node.*(&NodeProbe::CheckType))(strKey, strType);
    }

    static bool CallTypeOK(plistDict& node, const QString& strKey)
    {
        return (node.*(&NodeProbe::TypeOK))(strKey);
    }

    static QString CallMakeTwo(plistDict& node, qint32 intValue)
    {
        return (node.*(&NodeProbe::MakeTwo))(intValue);
    }

    // The first child registered under a key; nullptr when there is none.
    static plistDict* Child(const plistDict& node, const QString& strKey)
    {
        const QStringList& names = ChildrenNames(node);
        for (qsizetype i = 1; i < names.size(); ++i) {
            if (names.at(i).compare(strKey, Qt::CaseInsensitive) == 0) {
                return Children(node).at(static_cast<size_t>(i)).get();
            }
        }
        return nullptr;
    }

    // The node's entries in order, "key:type=value" for scalars ("\r" shown as "\\r") and
    // "key:type{...}" for containers with the child's own entries; "; " between entries.
    static QString Describe(const plistDict& node)
    {
        QStringList clsParts;
        for (int i = 0; i < node.types.Count(); ++i) {
            const QString strKey = node.types.Key(i);
            const QString strType = node.types.ValueAt(i).toString();
            QString strPart = strKey + u':' + strType;
            if (node.values.HasKey(strKey)) {
                strPart += u'=' + node.values.Value(strKey).toString().replace(
                                      u'\r', QStringLiteral("\\r"));
            }
            if (const plistDict* objChild = Child(node, strKey)) {
                strPart += u'{' + Describe(*objChild) + u'}';
            }
            clsParts.append(strPart);
        }
        return clsParts.join(QStringLiteral("; "));
    }
};

// A document whose header lines can be read.
struct HeaderProbe : plist
{
    using plist::plist;

    const QStringList& Headers() const { return headers; }
};

// A file in a temporary folder that lives as long as the object.
class TempFile
{
  public:
    explicit TempFile(const QByteArray& bytContent,
                      const QString& strName = QStringLiteral("Info.plist"))
        : strPath(objDir.path() + u'/' + strName)
    {
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytContent) != bytContent.size()) {
            qFatal("cannot write %s", qPrintable(strPath));
        }
    }

    FileItem Item() const { return *FileItem::FromPath(strPath); }

    QString Folder() const { return objDir.path() + u'/'; }

  private:
    QTemporaryDir objDir;
    QString strPath;
};

// The text of an XML property list whose root dictionary holds the given lines.
inline QByteArray XmlDocument(const QStringList& clsBody)
{
    QStringList clsLines = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
        QStringLiteral("<plist version=\"1.0\">"),
        QStringLiteral("<dict>"),
    };
    clsLines += clsBody;
    clsLines += {QStringLiteral("</dict>"), QStringLiteral("</plist>")};
    return clsLines.join(u'\n').toUtf8() + '\n';
}

// Lines given as UTF-8 literals.
inline QStringList Body(std::initializer_list<const char*> clsLines)
{
    QStringList clsOut;
    for (const char* pLine : clsLines) {
        clsOut.append(QString::fromUtf8(pLine));
    }
    return clsOut;
}

// A document read from an XML file whose root dictionary holds the given lines. The file lives as
// long as the object.
class BodyDocument
{
  public:
    explicit BodyDocument(const QStringList& clsBody)
        : file(XmlDocument(clsBody)), document(file.Item())
    {}

    plistDict& Root() { return *document.root; }

    TempFile file;
    HeaderProbe document;
};

// A document made for a file that does not exist yet (the four header lines of a new document and
// an empty root); its error is cleared. The folder lives as long as the object.
class NewDocument
{
  public:
    NewDocument() : document(*FileItem::FromPath(objDir.path() + QStringLiteral("/New.plist")))
    {
        document.error = false;
        document.errorMessage.clear();
    }

    plistDict& Root() { return *document.root; }

    FileItem Item() const
    {
        return *FileItem::FromPath(objDir.path() + QStringLiteral("/New.plist"));
    }

    QTemporaryDir objDir;
    HeaderProbe document;
};
