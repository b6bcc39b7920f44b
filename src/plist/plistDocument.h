#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "platform/FileItem.h"
#include "plist/plistDict.h"

// An XML property-list file held in memory: the lines before the root dictionary's entries (the
// header lines, kept as read) and the root dictionary, read into a tree of plistDict nodes.
//
// A binary property list is converted to XML in memory (libplist) and read from that text; the
// file itself is only read, and nothing is written beside it.
//
// Failures are never raised: they set `error` and `errorMessage`, which the nodes' operations also
// set and clear (they describe the last operation that reported anything). After loading, `root`
// always exists.
class plist
{
  public:
    // Loads file, or fallback when file does not exist.
    plist(const FileItem& fdiFile, const std::optional<FileItem>& fdiFallback);

    // Loads file.
    explicit plist(const FileItem& fdiFile);

    virtual ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    // Reads file (or fallback, when file does not exist and a fallback is given) into the
    // document. Ends in one of these states:
    //  - read: the header lines up to and including the line "<dict>" (letter case ignored, the
    //    whole line) are in `headers`, and `root` holds the dictionary;
    //  - read from a binary file: the same, from the XML text that the conversion gives; isBinary
    //    is true and org is the file read;
    //  - missing: error, errorMessage "<absolute path> does not exist" (the path of the file that
    //    was to be read), the four header lines of a new document, an empty root bound to the
    //    document;
    //  - not a property list (no line "<dict>", or a binary file that does not convert): error,
    //    errorMessage "Not a plist file", the header lines as far as read, an empty root bound to
    //    nothing;
    //  - unreadable (a folder, FIFO or device, a file larger than ReadLimits::kPropertyList, or
    //    one whose tree does not fit in memory): error, errorMessage says why, an empty root bound
    //    to nothing.
    // savePath is always the file given first. Load never clears error, isBinary or org: it is
    // meant for a new document.
    virtual void Load(const FileItem& fdiFile, const std::optional<FileItem>& fdiFallback);

    // Deletes the temporary files the document made. A binary file is converted in memory, so
    // there are none, and Cleanup deletes nothing.
    virtual void Cleanup();

    // Writes the document to savePath: the header lines, the root's entries (Write at depth 1),
    // then "</dict>" and "</plist>", in UTF-8 with line feeds. A document read from a binary file
    // is written in binary form (libplist converts the XML text). The content goes into a new
    // hidden file in the same folder, which takes the file's name only once it is written whole:
    // the entry of that name is replaced itself (a symbolic link there by the file; nothing is
    // written where it points), and the new file gets the usual mode (0666 less the umask). On any
    // failure the entry stays as it was, no hidden file is left, error is set and errorMessage
    // says why ("Could not open file for saving" when no file can be made in the folder, "Could
    // not save <path>: <reason>" when writing it or putting it in place fails, "Could not convert
    // the document to a binary property list" when libplist refuses the text). Never clears
    // error. Then, when blnCleanup is true, runs Cleanup.
    virtual void Save(bool blnCleanup);

    // Save(false).
    virtual void Save();

    // Replaces the clipboard's text with the document's text: the header lines, the root's listing
    // (its Dump at depth 1, with the search marks), "</dict>" and "</plist>", a carriage return
    // after each line.
    virtual void Dump();

    // Starts a search for a text: gives true and describes the first scalar entry of the tree
    // whose value text contains it (letter case ignored) in foundDict, foundKey, foundValue and
    // foundType; false, with those cleared, when none does. Entries are visited depth first, each
    // node in the order of its keys; the entries of a dictionary or array come at its place.
    virtual bool Find(const QString& strSearch);

    // The next entry of the same search not yet reported; false when there is none (the found
    // members then keep the last match). A text other than the last one (letter case ignored)
    // starts the search over for that text.
    virtual bool FindNext(const QString& strSearch);

    // Marks every scalar entry of a node and its descendants as not reported by the search.
    virtual void ClearSearch(plistDict* objNode);

    std::unique_ptr<plistDict> root;
    bool error = false;
    QString errorMessage;
    // The file that saving writes: the file given to Load (also when it was read from a fallback,
    // and also for a binary source, which is then written back in binary form).
    std::optional<FileItem> savePath;
    bool isBinary = false;
    // The binary file that was read; set only together with isBinary.
    std::optional<FileItem> org;
    // When true, every failure that a node reports is also shown in a message box.
    bool debug = false;
    // The last match of a search: its node, key, value text and type name.
    plistDict* foundDict = nullptr;
    QString foundKey;
    QString foundValue;
    QString foundType;
    bool brk = false;
    bool findingNext = false;
    qint32 untitled = 0;

  protected:
    // The header lines in file order from index 1 on; index 0 holds an empty text that is never
    // written.
    QStringList headers{QString()};

  private:
    // Reads the bytes of the file fdiRead, XML or binary, into the document.
    void ReadBytes(const FileItem& fdiRead, const QByteArray& bytFile);

    // Reads the text of an XML property list (header lines, then the root's body).
    void ReadText(const QByteArray& bytText, const QString& strFirstLine);

    // The document's XML text as Save writes it.
    QByteArray XmlText();

    // Walks a node and its descendants for the first entry not yet reported whose value text
    // (strMode "valueSearch") or key ("keySearch") contains the text; reports and marks it.
    bool ReadStructure(plistDict* objNode, const QString& strSearch, const QString& strMode);

    QString lastSearch;  // the search text to which the search marks belong
};
