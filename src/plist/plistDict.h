#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DateTime.h"
#include "platform/VariantMap.h"
#include "plist/plistColor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QWidget;
class TextReader;
class TextWriter;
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

    // --- Children, building, removal and the key cursor ---

    // The child registered under a key (the first, letter case ignored). A key the node does not
    // hold is first added as an empty dictionary child (AddChild). nullptr when the key holds a
    // scalar entry: AddChild then reports "Child exists: <key> already exists".
    virtual plistDict* child(const QString& strKey);

    // The child registered under the decimal text of a position; nullptr when there is none (a
    // scalar entry has no child).
    virtual plistDict* index(qint32 intPosition);

    // Add an empty dictionary (AddChild) or array (AddArray) child under a key and mark the key not
    // searched; each clears the document's error first. A key the node already holds, of any type,
    // is refused with "Child exists: <key> already exists" or "Array exists: <key> already
    // exists" and keeps what it held. AddArray gives true when it added the child.
    virtual void AddChild(const QString& strKey);
    virtual bool AddArray(const QString& strKey);

    // The Append family adds one entry at the end of an array node, under the next position: the
    // number of entries before the append, which indexOf then holds. Each runs CheckArray first and
    // does nothing on a node that is not an array. Value texts: AppendInteger the decimal number,
    // AppendBoolean "true" or "false", AppendDouble the shortest text that reads back as the same
    // double, AppendString and AppendData the text unchanged (data: its base64 text), AppendDate
    // year-month-day "T" hour:minute:second "Z" of the local fields. AppendDict and AppendArray add
    // an empty child node. No search mark is set; the key cursor stays where it is. Should the
    // next position already be taken (an array read with a gap in its positions), the array is
    // renumbered first, so that an append never replaces an element.
    virtual void AppendInteger(qint64 intValue);
    virtual void AppendDict();
    virtual void AppendArray();
    virtual void AppendBoolean(bool blnValue);
    virtual void AppendDouble(double dblValue);
    virtual void AppendString(const QString& strValue);
    virtual void AppendData(const QString& strValue);
    virtual void AppendDate(const DateTime& dteValue);

    // Clears the document's error; true for an array node, false with "<name> is not an array"
    // for any other.
    virtual bool CheckArray();

    // Removes the entry at a position of an array node, with its child; the later entries move up
    // one position, so that the keys stay "0", "1", ... without a gap. On a node that is not an
    // array, CheckArray's report; for a position that holds no entry, "Subscript out of range".
    // Nothing is removed then.
    virtual void Remove(qint32 intIndex);

    // Removes the entry of a key, with its child (the last one registered under the key). On an
    // array node the later entries then move up one position, as for removal by position. A key
    // the node does not hold changes nothing. Reports nothing and keeps the error state.
    virtual void Remove(const QString& strKey);

    // Removes by position when the value is a number, by key when it is a text (or anything else,
    // by its text): the kind of the value decides, not whether a text looks like a number.
    virtual void Remove(const QVariant& varIndexOrKey);

    // The number of entries, scalar and container alike.
    virtual qint32 count() const;

    // The key cursor over the keys of `types`, in the order the writer and the dump follow.
    // MoveFirst goes to position 0 and clears eof; MoveNext goes one on, and past the last entry
    // back to 0 with eof set; MoveLast goes to the last entry and leaves eof as it was. CurrentKey
    // gives the key at the cursor, or, past the end (or on a node without entries), empty text,
    // with eof set and the cursor back at 0. Adding or removing entries does not move the cursor.
    virtual void MoveNext();
    virtual void MoveFirst();
    virtual void MoveLast();
    virtual QString CurrentKey();

    // --- Writing, dump, paths and tree edits ---

    // Writes the node's entries as lines of an XML property list, each line indented by intDepth
    // tabs (none for 0 or less); children write their own entries one tab deeper. Keys and values
    // are escaped ("&", "<", ">"). A dictionary or array child without entries is written as
    // "<dict/>" or "<array/>". Reports nothing.
    virtual void Write(TextWriter& objWriter, qint32 intDepth);

    // Appends a listing of the node's entries to the clipboard's text (carriage return after each
    // line, intDepth tabs in front): per entry of a dictionary its key line, then "<search/>" when
    // the search marks hold the key or "<nosearch/>" when they do not, then the entry's element
    // lines as the writer writes them; children are listed one tab deeper. A node without entries
    // leaves the clipboard as it was.
    virtual void Dump(qint32 intDepth);

    // The node's path: ":root", then ":" and the name of each node below it down to this one. The
    // walk up stops at the first node named "root" (letter case ignored) or at a node without a
    // parent. Names are joined unchanged. The result is also kept in `path`.
    virtual QString AbsolutePath();

    // Carries the entry under strKey, with everything below it, to objDestination: under
    // strNewName when that is not empty, else under strKey as passed; into an array destination
    // as its next element. Then, when blnRemove is true, removes the entry here. Clears the error
    // first. Reports "Destination is nil", "Source does not exist.", and "Destination lies inside
    // <key>" for a destination inside the carried dictionary or array (nothing changes then). When
    // the destination refuses the entry or part of it (a setter's "Type Mismatch: ...", a
    // dictionary or array onto a key that holds a scalar), that report stands at the end and the
    // entry stays here, whatever blnRemove asked. Scalars arrive in the form their setter writes
    // (numbers without leading zeros, dates as SetDate writes them); a text that does not read as
    // its type (an integer beyond 64 bits, a date that is no date) arrives unchanged. An entry of
    // a type of no setter arrives as it is, under its own type. Moving or copying an entry onto
    // itself (the same key of this node) changes nothing.
    virtual void Move(const QString& strKey, plistDict* objDestination, bool blnRemove,
                      const QString& strNewName);

    // Move with blnRemove true and no new name.
    virtual void Move(const QString& strKey, plistDict* objDestination);

    // Move with blnRemove false and no new name: the entry stays here too.
    virtual void Copy(const QString& strKey, plistDict* objDestination);

    // Gives an entry another key in this node. A key the node already holds (letter case ignored)
    // is refused with "Key <new name> already exists.". In an array node the entry moves to the
    // end.
    virtual void Rename(const QString& strKey, const QString& strNewName);

    // --- Colours and lists of texts ---

    // Stores a colour as a "string" entry of six hexadecimal digits, red, green, blue ("0AC800");
    // the opacity is not stored. An entry of another type is refused with CheckType's report.
    // Sets indexOf to -1 when it stored.
    virtual void SetColor(const QString& strKey, const plistColor& clrValue);

    // The colour stored under a key, opaque. A missing key is first stored with the default (black
    // for the one-argument form). An entry that is not a "string" gives opaque black with
    // "Type Mismatch: <key> is a <type>". A piece that is not hexadecimal reads as 0.
    virtual plistColor GetColor(const QString& strKey);
    virtual plistColor GetColor(const QString& strKey, const plistColor& clrDefault);

    // Appends a colour's text to an array node, as AppendString does.
    virtual void AppendColor(const plistColor& clrValue);

    // Stores the texts from index intFirst to intLast of a list (both included) as an array child
    // under a key, replacing what the key held. A first beyond the list's end starts at 0, a first
    // below 0 at 0, a last beyond the end stops at the end; an empty range stores an empty array.
    virtual void SetList(const QString& strKey, const QStringList& clsList, qint32 intFirst,
                         qint32 intLast);

    // Replaces clsList with the texts of the array child under a key, in order; with intKeepSlot
    // other than 0 an empty text comes first. A missing key is added as an empty dictionary child
    // and gives no texts.
    virtual void GetList(const QString& strKey, QStringList& clsList, qint32 intKeepSlot);

    // Appends to an array node an array element holding the texts from intFirst to intLast (the
    // range adjusted as by SetList).
    virtual void AppendList(const QStringList& clsList, qint32 intFirst, qint32 intLast);

    // --- Control binding (Qt widgets; these live in the gui library) ---
    //
    // Each Set operation stores a control's state under a key; each Get operation puts the stored
    // state back into the control, and, when the node holds nothing under the key yet, first
    // stores the control's present state (the control then keeps it). Given no control, each does
    // nothing.
    //
    // List boxes (QTreeWidget, top-level rows) and pop-up menus (QComboBox) are stored under their
    // control key: objectName, ".", and the control's index in its control set, the integer
    // property "controlIndex" of the widget (-1 when it has none). The other controls are stored
    // under their objectName alone.

    // A window's title ("windowName") and geometry ("WindowPos": "left", "top", "width",
    // "height"; the frame's inside, as QWidget::geometry gives it) in a dictionary child under a
    // key. SetWindow updates an existing entry in place.
    void SetWindow(const QString& strKey, QWidget* wdwWindow);
    void GetWindow(const QString& strKey, QWidget* wdwWindow);
    void AppendWindow(QWidget* wdwWindow);

    // The rows of a list box or pop-up menu ("elements": one text per row, or for a list box of
    // two or more columns one array of cell texts per row) and the text of the selected row
    // ("default"; for a list box its first column). Set replaces an older entry. Get replaces the
    // control's rows with the stored ones, cutting stored columns the list box lacks, and with
    // blnSelect selects the last row whose (first) text equals "default", letter case ignored.
    // Append stores under the control key in an array node, and does nothing on another node.
    void SetListbox(QTreeWidget* lstList);
    void SetPopup(QComboBox* popMenu);
    void GetListbox(QTreeWidget* lstList, bool blnSelect);
    void GetPopup(QComboBox* popMenu, bool blnSelect);
    void AppendListbox(QTreeWidget* lstList);
    void AppendPopup(QComboBox* popMenu);

    // The text of an edit field or a label ("string"), the state of a check box or a radio button
    // ("boolean"). An entry of another type is reported by the typed getter and restores its
    // neutral value (empty text, unchecked).
    void SetEditField(QLineEdit* txfField);
    void GetEditField(QLineEdit* txfField);
    void GetCheckbox(QCheckBox* chkBox);
    void SetCheckbox(QCheckBox* chkBox);
    void SetStaticText(QLabel* lblLabel);
    void GetStaticText(QLabel* lblLabel);
    void SetRadio(QRadioButton* rdbButton);
    void GetRadio(QRadioButton* rdbButton);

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

    // The first child registered under a key (letter case ignored); nullptr when there is none.
    plistDict* FindChild(const QString& strKey) const;

    // Adds an empty child node under a key and gives it (the caller has set the entry's type).
    plistDict* AddNode(const QString& strKey, bool blnIsArray);

    // The key of the next element of an array node: the number of entries, after renumbering when
    // that key is taken. Sets indexOf to it.
    QString NextPosition();

    // Appends a scalar element to an array node (CheckArray first); false when it is no array.
    bool AppendScalar(const QString& strTypeName, const QString& strValue);

    // Appends an empty dictionary or array element to an array node and gives it; nullptr when it
    // is no array.
    plistDict* AppendNode(bool blnIsArray);

    // Removes an entry and its child (the last registered under the key); on an array node the
    // positions are then renumbered.
    void RemoveEntry(const QString& strKey);

    // Gives every entry of an array node whose key is a position the key of its place among the
    // entries ("0", "1", ...), and renames its child to match. Search marks stay with their keys.
    void Renumber();

    // Stores a scalar as the guarded setters do (CheckType first); false, with CheckType's report,
    // when the key holds an entry of another type.
    bool StoreGuarded(const QString& strKey, const QString& strTypeName, const QString& strValue);

    // Carries one entry to a destination (see Move) without removing it; false when the
    // destination refused it or part of it, with the first refusal's message in strRefusal.
    bool CarryEntry(const QString& strKey, plistDict* objDestination, const QString& strNewKey,
                    QString& strRefusal);

    // The lines of the node's entries at a depth, as Write writes them (blnMarks false: keys and
    // values escaped for XML) or as Dump lists them (blnMarks true: a search-mark line after each
    // key line, keys as they stand, only "<" and ">" of values escaped), handed one by one,
    // without line ending, to fncLine.
    void ListEntries(qint32 intDepth, bool blnMarks,
                     const std::function<void(const QString&)>& fncLine);

    // Puts ":" and the names from objAncestor up to the first node named "root" in front of `path`
    // (":root" for that node).
    void BuildPath(plistDict* objAncestor, const QString& strPath);

    // The two steps of the list boxes and pop-up menus that do not touch a widget.
    plistDict* StoreListHead(const QString& strControlKey, const QString& strDefault);

    QString path;  // the node's path as last built by AbsolutePath
};
