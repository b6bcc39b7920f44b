/*
 * Checks that widgets can be stored in a property list and filled from it again. Set methods write
 * a widget's state into a dictionary node and Get methods put it back; a Get that finds no entry
 * stores the widget's present state instead and leaves the widget alone. Append methods add to an
 * array node, and a dictionary refuses them with a message on the document. The stored form is
 * compared as text from NodeProbe::Describe, which shows entry order, types and nesting along with
 * the values. The last test sends a whole document to the desktop clipboard.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include "platform/QtClipboard.h"
#include "plist/PlistTestSupport.h"
#include "plist/plistDict.h"
#include "plist/plistDocument.h"

namespace {

// The rows of a list box, cells joined by "|", rows by "; ", the selected row marked with "*".
QString Rows(const QTreeWidget& list)
{
    // Two rows of two columns with the second selected give "a|1; *b|2". A cell that a row lacks
    // shows as empty text, so the number of bars follows the list's column count.
    QStringList clsRows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* objItem = list.topLevelItem(i);
        QStringList clsCells;
        for (int j = 0; j < list.columnCount(); ++j) {
            clsCells.append(objItem->text(j));
        }
        clsRows.append((objItem->isSelected() ? QStringLiteral("*") : QString()) +
                       clsCells.join(u'|'));
    }
    return clsRows.join(QStringLiteral("; "));
}

// The items of a pop-up menu, the current one marked with "*".
QString Items(const QComboBox& menu)
{
    // The current index is -1 when nothing is chosen, and then no item gets the mark.
    QStringList clsItems;
    for (int i = 0; i < menu.count(); ++i) {
        clsItems.append((i == menu.currentIndex() ? QStringLiteral("*") : QString()) +
                        menu.itemText(i));
    }
    return clsItems.join(QStringLiteral("; "));
}

// Replaces the rows and the column count. An item made with the list as its parent is appended to
// it and owned by it, so nothing here has to delete the item; the next clear() does.
void Fill(QTreeWidget& list, int intColumns, const QList<QStringList>& clsRows)
{
    list.clear();
    list.setColumnCount(intColumns);
    for (const QStringList& clsRow : clsRows) {
        new QTreeWidgetItem(&list, clsRow);
    }
}

TEST(plistDictControls, WindowTitleAndGeometryComeBack)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Main"));
    window.setGeometry(10, 20, 300, 200);

    root.SetWindow(QStringLiteral("win"), &window);
    EXPECT_EQ(NodeProbe::Describe(root),
              QStringLiteral("win:dict{windowName:string=Main; WindowPos:dict{left:integer=10; "
                             "top:integer=20; width:integer=300; height:integer=200}}"));

    // Title and frame are both moved away from what was stored, so the checks can pass only if
    // GetWindow really puts them back.
    window.setWindowTitle(QStringLiteral("Other"));
    window.setGeometry(1, 2, 150, 100);
    root.GetWindow(QStringLiteral("win"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Main"));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));

    // A second store updates the one entry in place.
    window.setWindowTitle(QStringLiteral("Second"));
    window.setGeometry(5, 6, 120, 110);
    // The key is spelled "WIN" here, yet the entry must stay "win": the lookup ignores letter case
    // and the first spelling is kept.
    root.SetWindow(QStringLiteral("WIN"), &window);
    EXPECT_EQ(NodeProbe::Describe(root),
              QStringLiteral("win:dict{windowName:string=Second; WindowPos:dict{left:integer=5; "
                             "top:integer=6; width:integer=120; height:integer=110}}"));

    // A missing key stores the window and leaves it as it is.
    root.GetWindow(QStringLiteral("new"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Second"));
    EXPECT_EQ(window.geometry(), QRect(5, 6, 120, 110));
    EXPECT_EQ(root.child(QStringLiteral("new"))->GetString(QStringLiteral("windowName")),
              QStringLiteral("Second"));

    // An entry without a frame: the title comes back, the frame entries are made with 0.
    root.AddChild(QStringLiteral("bare"));
    root.child(QStringLiteral("bare"))
        ->SetString(QStringLiteral("windowName"), QStringLiteral("Bare"));
    root.GetWindow(QStringLiteral("bare"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Bare"));
    EXPECT_EQ(
        NodeProbe::Describe(*root.child(QStringLiteral("bare"))),
        QStringLiteral("windowName:string=Bare; WindowPos:dict{left:integer=0; top:integer=0; "
                       "width:integer=0; height:integer=0}"));

    // Appended to an array, refused by a dictionary.
    window.setGeometry(5, 6, 120, 110);
    ASSERT_TRUE(root.AddArray(QStringLiteral("windows")));
    // An array entry is named by its position, here 0. The title is still "Bare", which the window
    // took from the entry read just before.
    root.child(QStringLiteral("windows"))->AppendWindow(&window);
    EXPECT_EQ(NodeProbe::Describe(*root.child(QStringLiteral("windows"))),
              QStringLiteral("0:dict{windowName:string=Bare; WindowPos:dict{left:integer=5; "
                             "top:integer=6; width:integer=120; height:integer=110}}"));
    // The count is taken before the refused call, to show that the refusal adds no entry besides
    // setting the message.
    const qint32 intCount = root.count();
    root.AppendWindow(&window);
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("root is not an array"));
    EXPECT_EQ(root.count(), intCount);
}

TEST(plistDictControls, ListBoxRowsAndSelectionComeBack)
{
    struct Case
    {
        const char* name;
        // With one column the rows are stored as plain strings; with more, each row becomes an
        // array of its cells.
        int storedColumns;
        QList<QStringList> rows;
        // The row selected before storing, or -1 for none, which is stored as an empty default.
        int selected;
        // The column count of the list that is filled again. It may be smaller than the stored
        // one, and then the extra cells are left out: three columns into two lose "x" and "y".
        int restoredColumns;
        QString entry;     // what is stored under "lst.-1"
        QString restored;  // the rows after GetListbox with select
    };

    // The default entry holds the first cell of the selected row. In the first case "B" is stored
    // but "b" comes back selected: the search for the default ignores letter case, and of the rows
    // "a", "B", "b" the last match ends up selected.
    const Case cases[] = {
        {"one column",
         1,
         {{QStringLiteral("a")}, {QStringLiteral("B")}, {QStringLiteral("b")}},
         1,
         1,
         QStringLiteral("default:string=B; elements:array{0:string=a; 1:string=B; 2:string=b}"),
         QStringLiteral("a; B; *b")},
        {"three rows of two columns",
         2,
         {{QStringLiteral("a"), QStringLiteral("1")},
          {QStringLiteral("b"), QStringLiteral("2")},
          {QStringLiteral("c"), QStringLiteral("3")}},
         2,
         2,
         QStringLiteral("default:string=c; elements:array{0:array{0:string=a; 1:string=1}; "
                        "1:array{0:string=b; 1:string=2}; 2:array{0:string=c; 1:string=3}}"),
         QStringLiteral("a|1; b|2; *c|3")},
        {"three columns into two",
         3,
         {{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("x")},
          {QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("y")}},
         0,
         2,
         QStringLiteral("default:string=a; elements:array{0:array{0:string=a; 1:string=1; "
                        "2:string=x}; 1:array{0:string=b; 1:string=2; 2:string=y}}"),
         QStringLiteral("*a|1; b|2")},
        {"two columns into one",
         2,
         {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}},
         -1,
         1,
         QStringLiteral("default:string=; elements:array{0:array{0:string=a; 1:string=1}; "
                        "1:array{0:string=b; 1:string=2}}"),
         QStringLiteral("a; b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument doc;
        plistDict& root = doc.Root();
        QTreeWidget list;
        list.setObjectName(QStringLiteral("lst"));
        Fill(list, c.storedColumns, c.rows);
        if (c.selected >= 0) {
            // In the widget's default single selection mode, making a row current also selects it.
            list.setCurrentItem(list.topLevelItem(c.selected));
        }
        root.SetListbox(&list);
        // The key joins the object name and the control index with a dot. This list has no
        // controlIndex property, so the index is -1.
        EXPECT_EQ(NodeProbe::Describe(*root.child(QStringLiteral("lst.-1"))), c.entry);

        // The "stale" row must vanish: reading replaces the rows and doesn't add to them.
        Fill(list, c.restoredColumns, {{QStringLiteral("stale")}});
        root.GetListbox(&list, true);
        EXPECT_EQ(Rows(list), c.restored);

        // Without select the selection is not set.
        Fill(list, c.restoredColumns, {});
        root.GetListbox(&list, false);
        EXPECT_FALSE(Rows(list).contains(u'*'));
        // Fewer columns than stored, or no stored selection, must not count as an error.
        EXPECT_FALSE(doc.document.error) << doc.document.errorMessage.toStdString();
    }
}

TEST(plistDictControls, ControlsNotYetStoredAreStoredAndKeepTheirRows)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    QTreeWidget list;
    list.setObjectName(QStringLiteral("lst"));
    Fill(list, 1, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    list.setCurrentItem(list.topLevelItem(1));
    QComboBox menu;
    menu.setObjectName(QStringLiteral("pop"));
    menu.addItems({QStringLiteral("x"), QStringLiteral("y")});
    menu.setCurrentIndex(1);

    // Neither control has an entry yet. If a Get cleared the control before finding that out, its
    // rows would be lost and an empty entry stored.
    root.GetListbox(&list, true);
    root.GetPopup(&menu, true);
    EXPECT_EQ(Rows(list), QStringLiteral("a; *b"));
    EXPECT_EQ(Items(menu), QStringLiteral("x; *y"));
    EXPECT_EQ(NodeProbe::Describe(root),
              QStringLiteral("lst.-1:dict{default:string=b; elements:array{0:string=a; "
                             "1:string=b}}; pop.-1:dict{default:string=y; "
                             "elements:array{0:string=x; 1:string=y}}"));

    // Asked again, the rows are those stored, once.
    root.GetListbox(&list, true);
    root.GetPopup(&menu, true);
    // Now the entries exist and the rows are rebuilt from them. Adding them to the rows already
    // there would give four rows instead of two.
    EXPECT_EQ(Rows(list), QStringLiteral("a; *b"));
    EXPECT_EQ(Items(menu), QStringLiteral("x; *y"));
}

TEST(plistDictControls, PopupMenuRowsAndSelectionComeBack)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    QComboBox menu;
    menu.setObjectName(QStringLiteral("pop"));
    // This property supplies the number in the key, so the entry is named "pop.2".
    menu.setProperty("controlIndex", 2);
    menu.addItems({QStringLiteral("one"), QStringLiteral("Two"), QStringLiteral("three")});
    menu.setCurrentIndex(1);
    root.SetPopup(&menu);
    root.SetPopup(&menu);  // a second store replaces the first
    // Two stores leave one key and three elements; elements added to those of the first store
    // would make six.
    EXPECT_EQ(NodeProbe::Describe(root),
              QStringLiteral("pop.2:dict{default:string=Two; elements:array{0:string=one; "
                             "1:string=Two; 2:string=three}}"));

    menu.clear();
    menu.addItem(QStringLiteral("stale"));
    root.GetPopup(&menu, true);
    EXPECT_EQ(Items(menu), QStringLiteral("one; *Two; three"));

    // In an array node the entry goes under the control key; a dictionary refuses.
    ASSERT_TRUE(root.AddArray(QStringLiteral("a")));
    plistDict& array = *root.child(QStringLiteral("a"));
    array.AppendString(QStringLiteral("first"));
    array.AppendPopup(&menu);
    array.AppendString(QStringLiteral("last"));
    EXPECT_EQ(array.GetType(QStringLiteral("pop.2")), QStringLiteral("dict"));
    // An appended string is named by the number of entries before it. "first" takes 0 and the
    // menu's entry counts as the second although its key isn't a number, so "last" becomes 2 and
    // not 1.
    EXPECT_EQ(array.GetString(QStringLiteral("2")), QStringLiteral("last"));
    QTreeWidget list;
    list.setObjectName(QStringLiteral("lst"));
    // The list box has no rows, and an entry is made for it all the same.
    array.AppendListbox(&list);
    EXPECT_EQ(array.GetType(QStringLiteral("lst.-1")), QStringLiteral("dict"));
    root.AppendPopup(&menu);
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("root is not an array"));
}

TEST(plistDictControls, ValueControlsComeBack)
{
    NewDocument doc;
    plistDict& root = doc.Root();
    // Declared before its children, so they are destroyed first and detach themselves. Otherwise
    // the parent would try to delete widgets that live on the stack.
    QWidget parent;
    QLineEdit field(&parent);
    field.setObjectName(QStringLiteral("txf"));
    QLineEdit twin(&parent);  // a member of the same control set
    // The same object name means the same key, so both fields share one entry. Only the other
    // field is stored, and this one must read "typed" from it.
    twin.setObjectName(QStringLiteral("txf"));
    QLabel label(&parent);
    label.setObjectName(QStringLiteral("lbl"));
    QCheckBox box(&parent);
    box.setObjectName(QStringLiteral("chk"));
    QRadioButton first(&parent);
    first.setObjectName(QStringLiteral("rdbFirst"));
    QRadioButton second(&parent);
    second.setObjectName(QStringLiteral("rdbSecond"));

    field.setText(QStringLiteral("typed"));
    label.setText(QStringLiteral("caption"));
    box.setChecked(true);
    // The two radio buttons share a parent, which makes them exclude each other, so the first one
    // is stored as false.
    second.setChecked(true);
    root.SetEditField(&field);
    root.SetStaticText(&label);
    root.SetCheckbox(&box);
    root.SetRadio(&first);
    root.SetRadio(&second);
    EXPECT_EQ(NodeProbe::Describe(root),
              QStringLiteral("txf:string=typed; lbl:string=caption; chk:boolean=true; "
                             "rdbFirst:boolean=false; rdbSecond:boolean=true"));

    // Each stored control is moved away from its stored state, so that the Get calls below have
    // something to restore.
    field.clear();
    label.clear();
    box.setChecked(false);
    first.setChecked(true);  // unchecks the second: one exclusive group
    root.GetEditField(&twin);
    root.GetEditField(&field);
    root.GetStaticText(&label);
    root.GetCheckbox(&box);
    root.GetRadio(&first);
    root.GetRadio(&second);
    EXPECT_EQ(field.text(), QStringLiteral("typed"));
    EXPECT_EQ(twin.text(), QStringLiteral("typed"));
    EXPECT_EQ(label.text(), QStringLiteral("caption"));
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(first.isChecked());
    EXPECT_TRUE(second.isChecked());

    // The checked button of a group is unchecked too when its entry says so.
    QButtonGroup group;
    QRadioButton grouped(&parent);
    grouped.setObjectName(QStringLiteral("rdbGrouped"));
    group.addButton(&grouped);
    root.SetBoolean(QStringLiteral("rdbGrouped"), false);
    grouped.setChecked(true);
    // A QButtonGroup is exclusive by default, and Qt ignores setChecked(false) on the checked
    // button of such a group. No other button is there to take over, so GetRadio must get round
    // that rule to uncheck this one, and the group has to be exclusive again afterwards.
    root.GetRadio(&grouped);
    EXPECT_FALSE(grouped.isChecked());
    EXPECT_TRUE(group.exclusive());

    // Controls not stored yet are stored with their state and stay as they are.
    QCheckBox fresh(&parent);
    fresh.setObjectName(QStringLiteral("chkFresh"));
    fresh.setChecked(true);
    root.GetCheckbox(&fresh);
    EXPECT_TRUE(fresh.isChecked());
    EXPECT_EQ(root.GetType(QStringLiteral("chkFresh")), QStringLiteral("boolean"));
    EXPECT_TRUE(root.GetBoolean(QStringLiteral("chkFresh")));

    // An entry of another type is reported and reads as unchecked.
    root.SetString(QStringLiteral("chkText"), QStringLiteral("yes"));
    QCheckBox typed(&parent);
    typed.setObjectName(QStringLiteral("chkText"));
    // It starts out checked, so the result shows that a mismatched entry clears the box and
    // doesn't just leave it as it was.
    typed.setChecked(true);
    root.GetCheckbox(&typed);
    EXPECT_FALSE(typed.isChecked());
    EXPECT_EQ(doc.document.errorMessage, QStringLiteral("Type Mismatch: chkText is a string"));

    // No control: nothing happens.
    const qint32 intCount = root.count();
    root.SetEditField(nullptr);
    root.GetCheckbox(nullptr);
    root.GetListbox(nullptr, true);
    // Even with a key given, a null window must not leave an empty entry behind.
    root.SetWindow(QStringLiteral("w"), nullptr);
    EXPECT_EQ(root.count(), intCount);
}

TEST(plistDictControls, DumpReachesTheDesktopClipboard)
{
    QtClipboard clipboard;
    ClipboardSeam* objPrevious = InstallClipboard(&clipboard);
    // Known text goes in first, so that something left on the clipboard earlier can't pass for the
    // dump.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    NewDocument doc;
    doc.Root().SetString(QStringLiteral("k"), QStringLiteral("v"));
    doc.document.Dump();
    // The previous clipboard is put back before the checks, because the installed one is a local
    // object that ends with this test and must not stay in use.
    InstallClipboard(objPrevious);
    const QString strText = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(strText.startsWith(QStringLiteral("<?xml"))) << strText.toStdString();
    // The dumped text ends its lines with a lone "\r", the last line included. Only its start and
    // end are compared, so the header between them is not pinned down here.
    EXPECT_TRUE(strText.endsWith(QStringLiteral("\t<string>v</string>\r</dict>\r</plist>\r")))
        << strText.toStdString();
}

}  // namespace
