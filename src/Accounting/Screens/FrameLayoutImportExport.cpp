/*
 * Lets the user pick the columns for an export and put them in order, by copying names from an
 * available list to an included list. Buttons, links in the help texts and double clicks all go
 * through the same actions, whose handlers change the lists. Each change of a list's rows,
 * selection or current row leads to ActionListItemChoserUpdate, which works out anew what is
 * enabled and what the captions say, so no handler has to do that itself. The owner fills both
 * lists, and reads the included names in their shown order once the form closes with OK.
 */
#include "Accounting/Screens/FrameLayoutImportExport.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include "Helper/Ui/FormHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

// Several rows can be selected at once, and the current row is separate from that selection:
// adding works on the selection, while removing and moving work on the current row.
QListWidget *listBox(QWidget *parent, const char *name)
{
    auto *box = new QListWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return box;
}

Ui::MarkupLabel *formattedLabel(QWidget *parent, const char *name, const QString &markup)
{
    auto *label = new Ui::MarkupLabel(markup, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// The texts from top to bottom, so the order the user gave with the move actions is kept.
QStringList itemsOf(const QListWidget *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->item(i)->text();
    return items;
}

int selectedCount(const QListWidget *box)
{
    return int(box->selectedItems().size());
}

} // namespace

TFrameLayoutImportExport::TFrameLayoutImportExport(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutImportExport"))
{
    // The caption given here is also what linkActivated compares a clicked link with, so a new
    // caption for Add, Remove, OK or Cancel needs the same word in the help texts.
    auto add = [this](const char *name, const QString &caption, const QString &hint) {
        QAction *action = ActionListUser->add(QLatin1String(name), caption, hint);
        return action;
    };
    ActionAvailableAdd = add("ActionAvailableAdd", QStringLiteral("Add"), QStringLiteral("Add selected items to Included items"));
    ActionAvailableSelectAll = add("ActionAvailableSelectAll", QStringLiteral("Select All"), QStringLiteral("Select all items in Available items"));
    ActionAvailableSelectNone = add("ActionAvailableSelectNone", QStringLiteral("Select None"), QStringLiteral("Select no items in Available items"));
    ActionIncludedRemove = add("ActionIncludedRemove", QStringLiteral("Remove"), QStringLiteral("Remove selected items from Included items"));
    ActionIncludedMoveUp = add("ActionIncludedMoveUp", QStringLiteral("Move Up"), QString());
    ActionIncludedMoveDown = add("ActionIncludedMoveDown", QStringLiteral("Move Down"), QString());
    ActionIncludedClear = add("ActionIncludedClear", QStringLiteral("Remove All"), QStringLiteral("Clear all items from Included items"));
    ActionOK = add("ActionOK", QStringLiteral("OK"), QString());
    ActionCancel = add("ActionCancel", QStringLiteral("Cancel"), QString());
    ActionExportDisplayLabels = add("ActionExportDisplayLabels", QStringLiteral("Export display labels"), QString());
    ActionExportDisplayLabels->setCheckable(true);
    Ui::ConnectShowingErrors(ActionAvailableAdd, this, &TFrameLayoutImportExport::ActionAvailableAddExecute);
    connect(ActionAvailableSelectAll, &QAction::triggered, this, &TFrameLayoutImportExport::ActionAvailableSelectAllExecute);
    connect(ActionAvailableSelectNone, &QAction::triggered, this, &TFrameLayoutImportExport::ActionAvailableSelectNoneExecute);
    connect(ActionIncludedRemove, &QAction::triggered, this, &TFrameLayoutImportExport::ActionIncludedRemoveExecute);
    connect(ActionIncludedMoveUp, &QAction::triggered, this, &TFrameLayoutImportExport::ActionIncludedMoveUpExecute);
    connect(ActionIncludedMoveDown, &QAction::triggered, this, &TFrameLayoutImportExport::ActionIncludedMoveDownExecute);
    connect(ActionIncludedClear, &QAction::triggered, this, &TFrameLayoutImportExport::ActionIncludedClearExecute);
    Ui::ConnectShowingErrors(ActionOK, this, &TFrameLayoutImportExport::ActionOKExecute);
    connect(ActionCancel, &QAction::triggered, this, &TFrameLayoutImportExport::ActionCancelExecute);

    cxListBoxAvailable = listBox(this, "cxListBoxAvailable");
    cxListBoxIncluded = listBox(this, "cxListBoxIncluded");
    connect(cxListBoxAvailable, &QListWidget::itemDoubleClicked, this, &TFrameLayoutImportExport::cxListBoxAvailableDblClick);
    // The enabled states rest on row counts, selections and the current row, and each of these has
    // its own signal. If one were left out, the buttons would go stale after that kind of change.
    for (QListWidget *box : {cxListBoxAvailable, cxListBoxIncluded}) {
        connect(box, &QListWidget::itemSelectionChanged, this, &TFrameLayoutImportExport::ActionListItemChoserUpdate);
        // The current row can move while the selection stays the same, and Move Up and Move Down
        // depend on the row alone.
        connect(box, &QListWidget::currentRowChanged, this, &TFrameLayoutImportExport::ActionListItemChoserUpdate);
        connect(box->model(), &QAbstractItemModel::rowsInserted, this, &TFrameLayoutImportExport::ActionListItemChoserUpdate);
        connect(box->model(), &QAbstractItemModel::rowsRemoved, this, &TFrameLayoutImportExport::ActionListItemChoserUpdate);
        // Clearing a list widget resets its model instead of reporting removed rows, so without
        // this connection Remove All would leave OK enabled and the old count in the caption.
        connect(box->model(), &QAbstractItemModel::modelReset, this, &TFrameLayoutImportExport::ActionListItemChoserUpdate);
    }

    dxFormattedLabelHeader = formattedLabel(this, "dxFormattedLabelHeader", QString());
    dxFormattedLabel1 = formattedLabel(this, "dxFormattedLabel1",
                                       QStringLiteral("To add a column to [B]Included columns[/B], select the column name and click [URL]Add[/URL]."));
    dxFormattedLabel2 = formattedLabel(this, "dxFormattedLabel2",
                                       QStringLiteral("To remove a column from [B]Included columns[/B], select the column name and click "
                                                      "[URL]Remove[/URL].\n\n[B]Move Up[/B] and[B] Move Down[/B] change the position "
                                                      "columns appear in the export file."));
    // The links in the texts carry no target of their own; their visible words, such as "Add",
    // choose the action.
    for (Ui::MarkupLabel *label : {dxFormattedLabelHeader, dxFormattedLabel1, dxFormattedLabel2})
        connect(label, &Ui::MarkupLabel::ownerLinkActivated, this, [this](int, const QString &text) { linkActivated(text); });

    cxCheckBox1 = new QCheckBox(ActionExportDisplayLabels->text(), this);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    // The check box and the action set each other. This does not go round in circles, because
    // setChecked sends toggled only when the state really changes.
    connect(cxCheckBox1, &QCheckBox::toggled, ActionExportDisplayLabels, &QAction::setChecked);
    connect(ActionExportDisplayLabels, &QAction::toggled, cxCheckBox1, &QCheckBox::setChecked);
    cxCheckBoxAddMissingKeyField = new QCheckBox(QStringLiteral("Add missing key field"), this);
    cxCheckBoxAddMissingKeyField->setObjectName(QStringLiteral("cxCheckBoxAddMissingKeyField"));
    cxButtonOK = actionButton(ActionOK, "cxButtonOK");
    cxButtonOK->setDefault(true);
    cxButtonCancel = actionButton(ActionCancel, "cxButtonCancel");

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    // The header has a group of its own so that text and frame can be hidden together;
    // AfterConstruction hides it and ShowDefaultHeader brings it back.
    dxLayoutGroupHeader = root->addGroup(QStringLiteral("dxLayoutGroupHeader"), QString());
    dxLayoutGroupHeader->setCaptionVisible(false);
    dxLayoutGroupHeader->addItem(QStringLiteral("dxLayoutItemHeader"), QString(), dxFormattedLabelHeader)->setCaptionVisible(false);
    Ui::LayoutGroup *lists = root->addGroup(QStringLiteral("dxLayoutGroupLists"), QString());
    lists->setCaptionVisible(false);
    lists->setDirection(Ui::LayoutGroup::Direction::Horizontal);

    dxLayoutGroupAvailable = lists->addGroup(QStringLiteral("dxLayoutGroupAvailable"), QStringLiteral("Available columns"));
    dxLayoutGroupAvailable->addItem(QStringLiteral("dxLayoutItemAvailable"), QString(), cxListBoxAvailable)->setCaptionVisible(false);
    Ui::LayoutGroup *availableButtons = dxLayoutGroupAvailable->addGroup(QStringLiteral("dxLayoutGroupAvailableButtons"), QString());
    availableButtons->setCaptionVisible(false);
    availableButtons->setShowBorder(false);
    availableButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Each layout item is named after its button with the prefix exchanged: "cxButtonSelectAll"
    // gives "dxLayoutItemSelectAll". A button name without the "cxButton" prefix would end up
    // shared by the button and its item.
    for (auto [action, name] : {std::pair{ActionAvailableAdd, "cxButtonAvailableAdd"}, std::pair{ActionAvailableSelectAll, "cxButtonSelectAll"},
                                std::pair{ActionAvailableSelectNone, "cxButtonSelectNone"}})
        availableButtons->addItem(QLatin1String(name).toString().replace(QStringLiteral("cxButton"), QStringLiteral("dxLayoutItem")),
                                  QString(), actionButton(action, name))
            ->setCaptionVisible(false);
    dxLayoutGroupAvailable->addItem(QStringLiteral("dxLayoutItemHelp1"), QString(), dxFormattedLabel1)->setCaptionVisible(false);

    dxLayoutGroupIncluded = lists->addGroup(QStringLiteral("dxLayoutGroupIncluded"), QStringLiteral("Included columns"));
    dxLayoutGroupIncluded->addItem(QStringLiteral("dxLayoutItemIncluded"), QString(), cxListBoxIncluded)->setCaptionVisible(false);
    Ui::LayoutGroup *includedButtons = dxLayoutGroupIncluded->addGroup(QStringLiteral("dxLayoutGroupIncludedButtons"), QString());
    includedButtons->setCaptionVisible(false);
    includedButtons->setShowBorder(false);
    includedButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Same naming as for the available buttons: "cxButtonMoveUp" gives "dxLayoutItemMoveUp".
    for (auto [action, name] : {std::pair{ActionIncludedRemove, "cxButtonIncludedRemove"}, std::pair{ActionIncludedMoveUp, "cxButtonMoveUp"},
                                std::pair{ActionIncludedMoveDown, "cxButtonMoveDown"}, std::pair{ActionIncludedClear, "cxButtonIncludedClear"}})
        includedButtons->addItem(QLatin1String(name).toString().replace(QStringLiteral("cxButton"), QStringLiteral("dxLayoutItem")),
                                 QString(), actionButton(action, name))
            ->setCaptionVisible(false);
    dxLayoutGroupIncluded->addItem(QStringLiteral("dxLayoutItemHelp2"), QString(), dxFormattedLabel2)->setCaptionVisible(false);

    root->addItem(QStringLiteral("dxLayoutItemExportDisplayLabels"), QString(), cxCheckBox1)->setCaptionVisible(false);
    dxLayoutCheckBoxItemAddMissingKeyField =
        root->addItem(QStringLiteral("dxLayoutCheckBoxItemAddMissingKeyField"), QString(), cxCheckBoxAddMissingKeyField);
    dxLayoutCheckBoxItemAddMissingKeyField->setCaptionVisible(false);
    // Hidden at first. The check box behind it keeps its state all the same, so
    // GetAddMissingKeyField answers whether or not the user can see it.
    dxLayoutCheckBoxItemAddMissingKeyField->setVisible(false);
    dxLayoutGroupButtons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QString());
    dxLayoutGroupButtons->setCaptionVisible(false);
    dxLayoutGroupButtons->setShowBorder(false);
    dxLayoutGroupButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // An empty place first keeps the buttons at their own width at the right.
    dxLayoutGroupButtons->addItem(QStringLiteral("dxLayoutItemButtonsSpace"), QString(), nullptr)->setCaptionVisible(false);
    dxLayoutGroupButtons->addItem(QStringLiteral("dxLayoutItemOK"), QString(), cxButtonOK)->setCaptionVisible(false);
    dxLayoutGroupButtons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel)->setCaptionVisible(false);
    // Hidden until ActionListItemChoserUpdate finds that the frame stands in a dialog.
    dxLayoutGroupButtons->setVisible(false);
}

TFrameLayoutImportExport::~TFrameLayoutImportExport()
{
    // The lists empty themselves as they go, after this frame's part of the object is gone.
    for (QListWidget *box : {cxListBoxAvailable, cxListBoxIncluded}) {
        // The constructor connected both the model and the box to this frame, so both have to be
        // cut. A signal from either one during the clean-up would otherwise run
        // ActionListItemChoserUpdate on a half-destroyed frame.
        box->model()->disconnect(this);
        box->disconnect(this);
    }
}

// Makes a button that stands for an action: a click triggers the action, and the action's enabled
// state is carried over to the button. The text and tool tip are read just once, so the action
// needs its caption before this is called, and a later change of caption does not reach the
// button.
QPushButton *TFrameLayoutImportExport::actionButton(QAction *action, const char *name)
{
    auto *button = new QPushButton(action->text(), this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the context object of this connection, so the connection ends with the button
    // and never touches a deleted one.
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

void TFrameLayoutImportExport::AfterConstruction()
{
    // The base class goes first, before this frame alters the layout and header.
    TFrameLayout::AfterConstruction();
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    dxFormattedLabelHeader->setMarkup(QString());
    // The header stays away until it has a text, so ShowDefaultHeader must be called after this
    // method, or its header would be hidden again.
    dxLayoutGroupHeader->setVisible(false);
    // The chooser always opens as designed.
    if (QFileInfo::exists(LayoutFileName()))
        ActionLayoutReset->trigger();
    // The signals report only changes, so lists that nobody has filled yet would leave the actions
    // and captions in their initial state. This call sets them for empty lists, with OK disabled
    // and counts of 0.
    ActionListItemChoserUpdate();
}

// Replaces the available names and leaves the included ones alone, even those no longer available.
// The list's signals bring the actions and the count up to date.
void TFrameLayoutImportExport::SetAvailableItems(const QStringList &items)
{
    cxListBoxAvailable->clear();
    cxListBoxAvailable->addItems(items);
}

QStringList TFrameLayoutImportExport::GetIncludedItems() const
{
    return itemsOf(cxListBoxIncluded);
}

// Replaces the included names in the given order. Nothing is checked against the available list,
// and repeated names are kept whatever AllowDuplicates says.
void TFrameLayoutImportExport::SetIncludedItems(const QStringList &items)
{
    cxListBoxIncluded->clear();
    cxListBoxIncluded->addItems(items);
}

// Only shows the text. The text says that all columns are included by default, so the owner has to
// make that true with SetIncludedItems. The words "OK" and "Cancel" in it are links and must match
// the captions of those actions.
void TFrameLayoutImportExport::ShowDefaultHeader()
{
    dxFormattedLabelHeader->setMarkup(
        QStringLiteral("By default, all of the items in the [B]Available columns[/B] list are present in [B]Included columns[/B] list.\n\n"
                       "All columns in the [B]Included columns[/B] list will be present in the export file. Unless you need to exclude "
                       "specific columns, click [URL]OK[/URL] to continue.\n\n"
                       "If you do not want to continue exporting the table, click [URL]Cancel[/URL]."));
    dxLayoutGroupHeader->setVisible(true);
}

bool TFrameLayoutImportExport::GetAddMissingKeyField() const
{
    return cxCheckBoxAddMissingKeyField->isChecked();
}

void TFrameLayoutImportExport::SetAddMissingKeyField(bool on)
{
    cxCheckBoxAddMissingKeyField->setChecked(on);
}

// Reads the action, not the check box; the two are kept equal by the connections in the
// constructor.
bool TFrameLayoutImportExport::GetExportDisplayLabels() const
{
    return ActionExportDisplayLabels->isChecked();
}

void TFrameLayoutImportExport::ActionAvailableAddExecute()
{
    // Walks the list from top to bottom, so names are appended in list order, not in the order
    // they were clicked. They are copied and stay available.
    for (int i = 0; i < cxListBoxAvailable->count(); ++i) {
        const QListWidgetItem *item = cxListBoxAvailable->item(i);
        // The check is made anew before each append, so two selected rows with the same name add
        // it once. With A and C selected and C already included, only A is added. AllowDuplicates
        // skips the check.
        if (item->isSelected() && (AllowDuplicates || cxListBoxIncluded->findItems(item->text(), Qt::MatchExactly).isEmpty()))
            cxListBoxIncluded->addItem(item->text());
    }
    // Dropping the selection also disables Add through the selection signal, so a second click
    // does not add the same names again.
    ActionAvailableSelectNoneExecute();
}

void TFrameLayoutImportExport::ActionAvailableSelectAllExecute()
{
    cxListBoxAvailable->selectAll();
}

void TFrameLayoutImportExport::ActionAvailableSelectNoneExecute()
{
    cxListBoxAvailable->clearSelection();
}

void TFrameLayoutImportExport::ActionIncludedRemoveExecute()
{
    // Only the focused item goes, whatever else is selected.
    const int row = cxListBoxIncluded->currentRow();
    // The row is -1 when no item is current, and then nothing happens. takeItem hands the item
    // over to the caller, so it has to be deleted here or it would leak.
    if (row >= 0)
        delete cxListBoxIncluded->takeItem(row);
}

// Moves the current included item by the given number of rows and does nothing when there is no
// current item or the target lies outside the list. With three items, row 2 moved by 1 gives 3 and
// row 0 moved by -1 gives -1, so both stay put.
void TFrameLayoutImportExport::moveIncluded(int by)
{
    const int row = cxListBoxIncluded->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= cxListBoxIncluded->count())
        return;
    // The item is taken out before it goes in again, and the target is counted in the list without
    // it: from A, B, C, moving B down leaves A, C, and inserting at 2 gives A, C, B.
    QListWidgetItem *item = cxListBoxIncluded->takeItem(row);
    cxListBoxIncluded->insertItem(to, item);
    // Taking the item out makes another row current. Setting it back lets repeated clicks carry
    // the same item further.
    cxListBoxIncluded->setCurrentRow(to);
}

void TFrameLayoutImportExport::ActionIncludedMoveUpExecute()
{
    moveIncluded(-1);
}

void TFrameLayoutImportExport::ActionIncludedMoveDownExecute()
{
    moveIncluded(1);
}

void TFrameLayoutImportExport::ActionIncludedClearExecute()
{
    cxListBoxIncluded->clear();
}

void TFrameLayoutImportExport::ActionOKExecute()
{
    // An empty included list must not be accepted. The action is disabled then, and this check
    // upholds the rule for a direct call of the method as well.
    if (ActionOK->isEnabled())
        CloseFormWithResult(this, QDialog::Accepted);
}

// Works at any time, also with nothing included. The lists are left as they are, so the owner has
// to go by the dialog result and not by the included items.
void TFrameLayoutImportExport::ActionCancelExecute()
{
    CloseFormWithResult(this, QDialog::Rejected);
}

void TFrameLayoutImportExport::cxListBoxAvailableDblClick()
{
    // Going through the action keeps the rules of the Add button: it does nothing while Add is
    // disabled, and it adds the whole selection, not just the row under the mouse.
    ActionAvailableAdd->trigger();
}

// Runs the action whose caption equals the link's words: "Remove" triggers ActionIncludedRemove.
// The comparison is exact, and a link that matches none of these four captions does nothing.
void TFrameLayoutImportExport::linkActivated(const QString &text)
{
    for (QAction *action : {ActionOK, ActionCancel, ActionAvailableAdd, ActionIncludedRemove})
        if (action->text() == text) {
            // A link looks the same whether or not its action is enabled, so a click on it while
            // the action is disabled is simply dropped.
            if (action->isEnabled())
                action->trigger();
            return;
        }
}

// Derives all states afresh from the two lists without remembering anything between calls, so it
// may run at any time and in any order. It changes no rows or selections, and so does not set off
// the signals that call it.
void TFrameLayoutImportExport::ActionListItemChoserUpdate()
{
    const int available = cxListBoxAvailable->count();
    const int selectedAvailable = selectedCount(cxListBoxAvailable);
    const int included = cxListBoxIncluded->count();
    const int selectedIncluded = selectedCount(cxListBoxIncluded);
    const int focused = cxListBoxIncluded->currentRow();
    ActionAvailableAdd->setEnabled(selectedAvailable > 0 && available > 0);
    ActionAvailableSelectAll->setEnabled(available > 0);
    ActionAvailableSelectNone->setEnabled(available > 0);
    ActionIncludedRemove->setEnabled(selectedIncluded > 0 && included > 0);
    // Moving depends on the current row. Above 0 rules out both the first row and -1, which means
    // no current row.
    ActionIncludedMoveUp->setEnabled(focused > 0);
    // Here -1 needs its own test, because it would pass the comparison: with five items, -1 is
    // less than 4. With three items, rows 0 and 1 can move down and row 2 cannot.
    ActionIncludedMoveDown->setEnabled(focused != -1 && focused < included - 1);
    ActionIncludedClear->setEnabled(included > 0);
    // An export needs at least one column.
    ActionOK->setEnabled(included > 0);
    // The frame shows its own OK and Cancel only when its window is a dialog; placed in any other
    // window it leaves them out. This is looked at on each update because the frame may be put
    // into its dialog after it was constructed.
    dxLayoutGroupButtons->setVisible(qobject_cast<QDialog *>(window()) != nullptr && window() != this);
    // The captions are written whole each time, so the count is replaced and not appended: three
    // columns give "Available columns (3)".
    dxLayoutGroupAvailable->setCaption(QStringLiteral("Available columns (%1)").arg(available));
    dxLayoutGroupIncluded->setCaption(QStringLiteral("Included columns (%1)").arg(included));
}
