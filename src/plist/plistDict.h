#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DateTime.h"
#include "platform/VariantMap.h"

class TextReader;
class plist;

// One level of an XML property list held in memory: a dictionary or an array.
//
// Every entry has a type name in `types`: "string", "integer", "real", "date", "data", "boolean"
// for scalar entries, whose value is held as text in `values`, and "dict" or "array" for container
// entries, each of which names a child node registered under the same key in `childrenNames` (the
// child's `name` equals the key). The entries of an array node are keyed "0", "1", "2" and so on.
// Keys and type names compare without regard to letter case.
//
// A node owns its maps and its children; `parent` and `rootClass` are back references that own
// nothing. `children` and `childrenNames` keep a placeholder at index 0 that names no child; every
// scan of them starts at index 1.
//
// Failures are never raised: they go to the owning document's `error` and `errorMessage` through
// SetError, and the operation gives a neutral result. A node that belongs to no document performs
// every operation and records nothing.
class plistDict
{
  public:
    // An empty node: empty maps, no children, no name, no parent and no document; indexOf -1.
    plistDict();
    virtual ~plistDict();
    plistDict(const plistDict&) = delete;
    plistDict& operator=(const plistDict&) = delete;

    // Binds the node (its name, whether it is an array, its parent and its document) and, when
    // blnReadBody is true and a reader is given, reads the entries of its level from objReader, up
    // to and including the line of its closing tag ("</dict>" or "</array>") or to the end of the
    // text. Nested dictionaries and arrays become child nodes that read their own levels from the
    // same reader. `values` and `types` start empty; children are added to those the node has, so
    // a node is loaded once, right after it is made. Sets no error, except that a level nested more
    // than kMaxDepth deep stops the whole reading with an error on the document.
    virtual void Load(TextReader* objReader, const QString& strName, bool blnIsArray,
                      plistDict* objParent, plist* objDocument, bool blnReadBody);

    // The type name recorded for a key; empty for a key the node lacks.
    virtual QString GetType(const QString& strKey);

    // The value text of a scalar entry. A missing key is first created as a "string" entry holding
    // strDefault, and then read without error. A key without value text (a dictionary or array
    // entry) gives empty text and the error "Key <key> does not exist"; a container entry that has
    // value text gives empty text and the error "Illegal Type: <key> is a <type>".
    virtual QString GetValue(const QString& strKey, const QString& strDefault);
    virtual QString GetValue(const QString& strKey);

    // GetValue under the names of the kinds of value; GetData does not test for type "data".
    virtual QString GetString(const QString& strKey, const QString& strDefault);
    virtual QString GetString(const QString& strKey);
    virtual QString GetData(const QString& strKey, const QString& strDefault);
    virtual QString GetData(const QString& strKey);

    // The number in a scalar entry's text (its leading number, 0 when there is none). A missing
    // key is created with the default through SetInteger, SetDouble or SetReal. A container entry
    // gives 0 with "Illegal Type: <key> is a <type>"; a "date" entry gives -1 with
    // "Type Mismatch: <key> is a date". GetInteger truncates toward zero and holds the result
    // within the 32-bit range.
    virtual qint32 GetInteger(const QString& strKey, qint32 intDefault);
    virtual qint32 GetInteger(const QString& strKey);
    virtual double GetDouble(const QString& strKey, double dblDefault);
    virtual double GetDouble(const QString& strKey);
    virtual double GetReal(const QString& strKey, double dblDefault);
    virtual double GetReal(const QString& strKey);

    // True when a "boolean" entry's text is "true" (letter case ignored). A missing key is created
    // with the default (true for the one-argument form). An entry of another type gives false with
    // "Type Mismatch: <key> is a <type>". Reading an existing boolean clears no earlier error.
    virtual bool GetBoolean(const QString& strKey, bool blnDefault);
    virtual bool GetBoolean(const QString& strKey);

    // The date of a "date" entry, text year-month-day "T" hour:minute:second "Z", read as the same
    // fields in the local time zone (no conversion); a text without "T" gives midnight. A missing
    // key is created with the default (the present moment for the one-argument form). Nothing for a
    // container entry ("Illegal Type: ...") and for a text that is no date ("Could not create date
    // object from <key>(<text>)").
    virtual std::optional<DateTime> GetDate(const QString& strKey, const DateTime& dteDefault);
    virtual std::optional<DateTime> GetDate(const QString& strKey);

    // Guarded setters: each stores its value text and type name, and marks the key not searched,
    // when the key is new or already has the setter's type; an entry of another type (a container
    // too) keeps what it had and the error "Type Mismatch: <key> is a <type>" is reported. Each
    // clears the document's error first. Value texts: SetInteger the whole number (rounded, "-" in
    // front of a negative one), SetDouble and SetReal (both type "real") the shortest text that
    // reads back as the same double, SetBoolean "true" or "false", SetDate year-month-day "T"
    // hour:minute:second "Z" of the date-time's local fields. SetBoolean also sets indexOf to -1,
    // whether it stored or not.
    virtual void SetString(const QString& strKey, const QString& strValue);
    virtual void SetInteger(const QString& strKey, double dblValue);
    virtual void SetDouble(const QString& strKey, double dblValue);
    virtual void SetReal(const QString& strKey, double dblValue);
    virtual void SetBoolean(const QString& strKey, bool blnValue);
    virtual void SetDate(const QString& strKey, const DateTime& dteValue);

    // Stores a "data" entry whatever the key held before (base64 text, not checked), and leaves the
    // document's error as it was. A key that names a child node is refused with
    // "Type Mismatch: <key> is a <type>", so that the child stays consistent with its entry.
    virtual void SetData(const QString& strKey, const QString& strValue);

    // True when the node has an entry under the key, scalar or container.
    virtual bool Exists(const QString& strKey);

    // Reports to the owning document: sets its error flag and message (also when blnFailed is
    // false, which clears them) and, for a failure while the document's debug flag is on, shows the
    // message in a message box. A node without a document reports nothing.
    virtual void SetError(bool blnFailed, const QString& strMessage);

    // The text without its leading characters below code 32 (tabs, line breaks and other control
    // characters); spaces and everything after the first other character stay.
    virtual QString StripAll(const QString& strLine);

    // Decodes the character references of XML text: "&lt;", "&gt;", "&amp;", "&quot;", "&apos;" and
    // numeric references ("&#233;", "&#xE9;"). A reference of any other form is left as it stands.
    virtual QString CodeToBrackets(const QString& strText);

    // Escapes text for XML: "&" as "&amp;", "<" as "&lt;" and ">" as "&gt;".
    virtual QString BracketsToCode(const QString& strText);

    // The deepest nesting of levels that Load reads.
    static constexpr int kMaxDepth = 512;

    VariantMap values;    // key -> value text of a scalar entry
    VariantMap types;     // key -> type name, for every entry
    QString name;         // the node's key in its parent; "root" for a document's root
    qint32 indexOf = -1;  // position counter of an array node
    bool isArray = false;
    plistDict* parent = nullptr;  // the node that holds this one; none for the root
    qint32 currentIndex = 0;      // the key cursor's position among the keys of `types`
    bool eof = false;             // the key cursor has run past the last entry
    VariantMap searched;          // key -> whether the document's search has reported the entry

  protected:
    // False, with "Illegal Type: <key> is a <type>", for a dictionary or array entry; true for any
    // other. Clears nothing. The key must exist.
    virtual bool TypeOK(const QString& strKey);

    // Clears the document's error, then gives 2 for a key the node lacks, 1 for a key whose type
    // name equals strTypeName (letter case ignored), and 0, with "Type Mismatch: <key> is a
    // <type>", for any other.
    virtual qint32 CheckType(const QString& strKey, const QString& strTypeName);

    // A date field of at least two characters: "0" in front of a number of 9 or less.
    virtual QString MakeTwo(qint32 intValue);

    // Adds a child node under a key (the caller has set the entry's type).
    plistDict* AppendChild(const QString& strKey, std::unique_ptr<plistDict> objChild);

    // The child nodes in the order they were added; element 0 is a placeholder holding no node.
    std::vector<std::unique_ptr<plistDict>> children;
    // The key of each child, parallel to children; element 0 is a placeholder holding empty text.
    QStringList childrenNames;
    // The document that owns the tree; failures are reported to it.
    plist* rootClass = nullptr;

  private:
    // The set-up of Load: empty maps, the given name, kind, parent and document, indexOf -1.
    void Bind(const QString& strName, bool blnIsArray, plistDict* objParent, plist* objDocument);

    // Reads the entries of this level; intDepth counts the levels above it. blnStop, shared by all
    // levels of one reading, ends every level at once.
    void ReadLevel(TextReader& objReader, int intDepth, bool& blnStop);

    // Stores the value text and type of a guarded setter after CheckType allowed it.
    void StoreScalar(const QString& strKey, const QString& strTypeName, const QString& strValue);

    [[maybe_unused]] QString path;  // the node's path as last built
};
