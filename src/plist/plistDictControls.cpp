// Keeping the state of Qt widgets in a node and putting it back. Compiled into the gui library,
// so that the rest of the node needs no widgets.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include "plist/plistDict.h"
#include "plist/plistDictText.h"

using plistText::Same;

namespace {

const QString kWindowName = QStringLiteral("windowName");
const QString kWindowPos = QStringLiteral("WindowPos");
// StoreListHead writes these two keys as literals of its own, while the getters here read them
// through the constants, so both spellings have to be changed together.
const QString kDefault = QStringLiteral("default");
const QString kElements = QStringLiteral("elements");

// The key of a list box or pop-up menu: its name, ".", and its index in its control set (the
// integer property "controlIndex"; -1 for a control outside a set).
QString ControlKey(const QWidget* wdgControl)
{
    // A property that is missing or is no integer gives -1 as well. A control named "lstFiles"
    // with index 2 gets "lstFiles.2", and without an index "lstFiles.-1". The "." also keeps the
    // key from ever looking like an array position.
    const QVariant varIndex = wdgControl->property("controlIndex");
    bool blnOk = false;
    const int intIndex = varIndex.isValid() ? varIndex.toInt(&blnOk) : -1;
    return wdgControl->objectName() + u'.' + QString::number(blnOk ? intIndex : -1);
}

// The selected row of a list box: the current item when it is selected, else the first selected
// one; nullptr when no row is selected.
QTreeWidgetItem* SelectedRow(const QTreeWidget* lstList)
{
    // Qt's current item is the one with the keyboard focus and need not be selected, hence the
    // second test.
    QTreeWidgetItem* objItem = lstList->currentItem();
    if (objItem != nullptr && objItem->isSelected()) {
        return objItem;
    }
    const QList<QTreeWidgetItem*> clsSelected = lstList->selectedItems();
    return clsSelected.isEmpty() ? nullptr : clsSelected.first();
}

// Checks or unchecks a radio button; unchecking works also for the checked button of an exclusive
// group, which Qt otherwise keeps checked.
void SetRadioChecked(QRadioButton* rdbButton, bool blnChecked)
{
    // Checking needs no detour, since Qt itself unchecks the other buttons of an exclusive set.
    if (blnChecked || !rdbButton->isChecked()) {
        rdbButton->setChecked(blnChecked);
        return;
    }
    // Qt can enforce exclusivity in two ways, among sibling buttons and through a button group.
    // Both settings are saved, switched off before setChecked(false) and put back afterwards; with
    // either still on, Qt would keep the button checked. Afterwards the set may have no checked
    // button at all.
    const bool blnAutoExclusive = rdbButton->autoExclusive();
    QButtonGroup* objGroup = rdbButton->group();
    const bool blnGroupExclusive = objGroup != nullptr && objGroup->exclusive();
    rdbButton->setAutoExclusive(false);
    if (objGroup != nullptr) {
        objGroup->setExclusive(false);
    }
    rdbButton->setChecked(false);
    rdbButton->setAutoExclusive(blnAutoExclusive);
    if (objGroup != nullptr) {
        objGroup->setExclusive(blnGroupExclusive);
    }
}

// Stores a window's frame in a "WindowPos" node.
void StoreFrame(plistDict* objPos, const QWidget* wdwWindow)
{
    // geometry() leaves out the title bar and borders of a top-level window. GetWindow puts the
    // values back with setGeometry, which measures the same way, so a window does not creep each
    // time it is stored and restored.
    const QRect rctFrame = wdwWindow->geometry();
    objPos->SetInteger(QStringLiteral("left"), rctFrame.x());
    objPos->SetInteger(QStringLiteral("top"), rctFrame.y());
    objPos->SetInteger(QStringLiteral("width"), rctFrame.width());
    objPos->SetInteger(QStringLiteral("height"), rctFrame.height());
}

}  // namespace

// An existing entry is updated in place: the title and the position are overwritten, and other
// keys in the entry stay.
void plistDict::SetWindow(const QString& strKey, QWidget* wdwWindow)
{
    if (wdwWindow == nullptr) {
        return;
    }
    if (!Exists(strKey)) {
        AddChild(strKey);
    }
    searched.SetValue(strKey, false);
    // With a scalar under the key, child has its AddChild refused, so the node's error stays set
    // and nothing of the window is stored.
    plistDict* objEntry = child(strKey);
    if (objEntry == nullptr) {
        return;  // the key holds a scalar
    }
    objEntry->SetString(kWindowName, wdwWindow->windowTitle());
    if (!objEntry->Exists(kWindowPos)) {
        objEntry->AddChild(kWindowPos);
    }
    // A scalar under "WindowPos" gives no node; the title is then stored without a position.
    if (plistDict* objPos = objEntry->child(kWindowPos)) {
        StoreFrame(objPos, wdwWindow);
    }
}

// Puts a stored title and position back. When the key is missing, the window's present state is
// stored instead, so the first call creates the entry that later calls read.
void plistDict::GetWindow(const QString& strKey, QWidget* wdwWindow)
{
    if (wdwWindow == nullptr) {
        return;
    }
    if (!Exists(strKey)) {
        SetWindow(strKey, wdwWindow);
        return;  // what was stored is the window's own state
    }
    plistDict* objEntry = child(strKey);
    if (objEntry == nullptr) {
        return;
    }
    wdwWindow->setWindowTitle(objEntry->GetString(kWindowName));
    // child adds the node when it is missing, so nullptr here means that the key holds a scalar.
    // The title has been applied by then; the geometry stays as it is.
    plistDict* objPos = objEntry->child(kWindowPos);
    if (objPos == nullptr) {
        return;
    }
    const qint32 intLeft = objPos->GetInteger(QStringLiteral("left"));
    const qint32 intTop = objPos->GetInteger(QStringLiteral("top"));
    const qint32 intWidth = objPos->GetInteger(QStringLiteral("width"));
    const qint32 intHeight = objPos->GetInteger(QStringLiteral("height"));
    wdwWindow->setGeometry(intLeft, intTop, intWidth, intHeight);
}

void plistDict::AppendWindow(QWidget* wdwWindow)
{
    if (wdwWindow == nullptr) {
        return;
    }
    // The window goes into a new dictionary at the array's next position, so appending the same
    // window twice gives two entries.
    plistDict* objEntry = AppendNode(false);
    if (objEntry == nullptr) {
        return;  // not an array: CheckArray reported it
    }
    objEntry->SetString(kWindowName, wdwWindow->windowTitle());
    // The entry is new and has no "WindowPos" yet, so AddChild cannot be refused and FindChild
    // below finds the node.
    objEntry->AddChild(kWindowPos);
    StoreFrame(objEntry->FindChild(kWindowPos), wdwWindow);
}

// StoreListHead drops the earlier entry of this control, so rows of an older state never mix with
// the new ones. "default" receives the first column of the selected row, or an empty text when no
// row is selected.
void plistDict::SetListbox(QTreeWidget* lstList)
{
    if (lstList == nullptr) {
        return;
    }
    const QTreeWidgetItem* objSelected = SelectedRow(lstList);
    plistDict* objElements = StoreListHead(
        ControlKey(lstList), objSelected != nullptr ? objSelected->text(0) : QString());
    const int intColumns = lstList->columnCount();
    for (int i = 0; i < lstList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* objRow = lstList->topLevelItem(i);
        // One column is stored as plain texts, several as one array per row: a row with the cells
        // "a" and "b" becomes an array with "a" at 0 and "b" at 1. GetListbox tells the two forms
        // apart by whether the element is a node.
        if (intColumns < 2) {
            objElements->AppendString(objRow->text(0));
            continue;
        }
        plistDict* objCells = objElements->AppendNode(true);
        // Empty cells are stored too, because a cell's position in the array is its column number.
        for (int j = 0; j < intColumns; ++j) {
            objCells->AppendString(objRow->text(j));
        }
    }
}

void plistDict::SetPopup(QComboBox* popMenu)
{
    if (popMenu == nullptr) {
        return;
    }
    // In an editable menu the current text may be one that is no item. It is stored all the same,
    // and GetPopup then finds no row to select for it.
    plistDict* objElements = StoreListHead(ControlKey(popMenu), popMenu->currentText());
    for (int i = 0; i < popMenu->count(); ++i) {
        objElements->AppendString(popMenu->itemText(i));
    }
}

// Refills the list box from its entry, or stores the list box when there is no entry yet.
// blnSelect decides whether the stored default becomes the current row.
void plistDict::GetListbox(QTreeWidget* lstList, bool blnSelect)
{
    if (lstList == nullptr) {
        return;
    }
    const QString strControlKey = ControlKey(lstList);
    if (!Exists(strControlKey)) {
        SetListbox(lstList);
        return;  // the list box already shows what was stored
    }
    plistDict* objEntry = child(strControlKey);
    if (objEntry == nullptr) {
        return;
    }
    const QString strDefault = objEntry->GetString(kDefault);
    // A missing "elements" is added as an empty node, which empties the list box below. Only a
    // scalar under that key returns here and leaves the rows alone.
    plistDict* objElements = objEntry->child(kElements);
    if (objElements == nullptr) {
        return;
    }
    lstList->clear();
    // Even a list box that reports no columns gets the first cell of each row.
    const int intColumns = qMax(lstList->columnCount(), 1);
    const qint32 intRows = objElements->count();
    for (qint32 i = 0; i < intRows; ++i) {
        auto* objRow = new QTreeWidgetItem(QStringList{QString()});
        // The row has to be in the list box before setCurrentItem below can make it current.
        lstList->addTopLevelItem(objRow);  // the list box owns its rows
        // index only looks and adds nothing, unlike child, so a plain text element gives nullptr
        // without an error and is read in the other branch.
        if (plistDict* objCells = objElements->index(i)) {
            // A row of cells; columns the list box lacks are left out.
            const qint32 intCells = qMin(objCells->count(), intColumns);
            for (qint32 j = 0; j < intCells; ++j) {
                objRow->setText(j, objCells->GetString(QString::number(j)));
            }
        } else {
            objRow->setText(0, objElements->GetString(QString::number(i)));
        }
        // Only the first column is compared, ignoring letter case. When several rows match, the
        // last one ends up current.
        if (blnSelect && Same(objRow->text(0), strDefault)) {
            lstList->setCurrentItem(objRow);
        }
    }
}

void plistDict::GetPopup(QComboBox* popMenu, bool blnSelect)
{
    if (popMenu == nullptr) {
        return;
    }
    const QString strControlKey = ControlKey(popMenu);
    if (!Exists(strControlKey)) {
        SetPopup(popMenu);
        return;  // the menu already shows what was stored
    }
    plistDict* objEntry = child(strControlKey);
    if (objEntry == nullptr) {
        return;
    }
    const QString strDefault = objEntry->GetString(kDefault);
    plistDict* objElements = objEntry->child(kElements);
    if (objElements == nullptr) {
        return;
    }
    // The old items go only after the entry and its elements were found; the early returns above
    // leave the menu as it was.
    popMenu->clear();
    const qint32 intRows = objElements->count();
    for (qint32 i = 0; i < intRows; ++i) {
        const QString strRow = objElements->GetString(QString::number(i));
        popMenu->addItem(strRow);
        // Items are added at the end, so item i has index i. Of several matching rows the last one
        // stays selected.
        if (blnSelect && Same(strRow, strDefault)) {
            popMenu->setCurrentIndex(i);
        }
    }
}

void plistDict::AppendListbox(QTreeWidget* lstList)
{
    // CheckArray only guards the call and sets the error for other node types. The entry goes
    // under the control's key, not under a position, so appending the same list box again replaces
    // its entry.
    if (lstList != nullptr && CheckArray()) {
        SetListbox(lstList);
    }
}

void plistDict::AppendPopup(QComboBox* popMenu)
{
    if (popMenu != nullptr && CheckArray()) {
        SetPopup(popMenu);
    }
}

// The key is the object name alone, without a control index. Two widgets of the same name stored
// in one node therefore share one entry; this holds for the labels, check boxes and radio buttons
// below as well.
void plistDict::SetEditField(QLineEdit* txfField)
{
    if (txfField != nullptr) {
        SetString(txfField->objectName(), txfField->text());
    }
}

void plistDict::GetEditField(QLineEdit* txfField)
{
    if (txfField != nullptr) {
        // The present text is handed over as the default for a key without an entry.
        txfField->setText(GetString(txfField->objectName(), txfField->text()));
    }
}

void plistDict::GetCheckbox(QCheckBox* chkBox)
{
    if (chkBox != nullptr) {
        chkBox->setChecked(GetBoolean(chkBox->objectName(), chkBox->isChecked()));
    }
}

void plistDict::SetCheckbox(QCheckBox* chkBox)
{
    if (chkBox != nullptr) {
        // Only yes or no is stored; the third state of a tri-state box is not kept apart.
        SetBoolean(chkBox->objectName(), chkBox->isChecked());
    }
}

void plistDict::SetStaticText(QLabel* lblLabel)
{
    if (lblLabel != nullptr) {
        SetString(lblLabel->objectName(), lblLabel->text());
    }
}

void plistDict::GetStaticText(QLabel* lblLabel)
{
    if (lblLabel != nullptr) {
        lblLabel->setText(GetString(lblLabel->objectName(), lblLabel->text()));
    }
}

// Each button has a boolean of its own; nothing records which buttons belong together.
void plistDict::SetRadio(QRadioButton* rdbButton)
{
    if (rdbButton != nullptr) {
        SetBoolean(rdbButton->objectName(), rdbButton->isChecked());
    }
}

void plistDict::GetRadio(QRadioButton* rdbButton)
{
    if (rdbButton != nullptr) {
        // A stored false must be able to uncheck the checked button of an exclusive set, which
        // setChecked alone cannot do. With A stored false and B stored true, both orders of
        // restoring therefore end with only B checked.
        SetRadioChecked(rdbButton, GetBoolean(rdbButton->objectName(), rdbButton->isChecked()));
    }
}
