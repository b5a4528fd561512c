// The grid frame's commands beyond its layouts: groups, grid mode, find and filter, lines, best
// fit, the immediate editor, saving the row, the navigators' own buttons, printing and the
// change of one cell across all selected rows.
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>

#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Print/PrintServer.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridRulesManagerDialog.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Print/PrintDialog.h"

namespace {

// The view numbers its custom buttons from here, so the button added first answers to 16 and the
// seventh to 22; the click handler's cases are written as these plain numbers and have to move
// with this constant.
constexpr int FirstCustomButton = 16;

// Gives an empty icon while the image module or its main menu list does not exist, so a button can
// still be added, just without a picture.
QIcon menuIcon(int index)
{
    return MenuImages && MenuImages->cxImageListMainMenu ? MenuImages->cxImageListMainMenu->icon(index) : QIcon();
}

// The hourglass until the scope ends, also by an error.
struct SqlWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying the pair
    // to a scope keeps that count right on early returns and exceptions too.
    SqlWaitCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~SqlWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The fields that order or key the dataset: a change across rows must leave them alone.
bool isIndexField(const Data::Dataset *dataset, const QString &fieldName)
{
    // Both lists count: the fields the dataset is ordered by and those that identify a row when it
    // is written back.
    QStringList names = Data::SplitNames(dataset->indexFieldNames());
    names << Data::SplitNames(dataset->updateOptions().keyFields);
    for (QString name : names) {
        // An index entry may carry more after a colon, and only the part before it is the field
        // name: "name:x" is compared as "name".
        name = name.section(QLatin1Char(':'), 0, 0);
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace {

// The key of the dataset's current row (its update key fields), or nothing for a dataset
// without one; a list that reads itself again after each applied post keeps its keys, not
// its bookmarks.
QVariant rowKey(Data::Dataset *dataset)
{
    // Empty parts are dropped, so "id;" yields the one key "id" and not a second, nameless one.
    const QStringList keys = dataset->updateOptions().keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (keys.isEmpty())
        return {};
    QVariantList values;
    for (const QString &key : keys) {
        Data::Field *field = dataset->findField(key.trimmed());
        // One key field missing from the dataset makes the whole key unusable; the invalid value
        // returned sends goToRow to the bookmark instead.
        if (!field)
            return {};
        values << field->value();
    }
    // The result has the shape that goToRow hands to locate together with the same keyFields: a
    // bare value for a single field, a list in field order for several. Key "id" holding 7 gives
    // 7; key "a;b" holding 7 and 2 gives the list 7, 2.
    return values.size() == 1 ? values.first() : QVariant(values);
}

// Moves the dataset to a remembered row and tells whether it got there. A usable key decides
// alone: when locate does not find it, the bookmark is not tried, since after a re-read it could
// stand for another row. The bookmark serves only rows whose key is invalid or null.
bool goToRow(Data::Dataset *dataset, const Data::Bookmark &bookmark, const QVariant &key)
{
    if (key.isValid() && !key.isNull())
        return dataset->locate(dataset->updateOptions().keyFields, key);
    if (!dataset->bookmarkValid(bookmark))
        return false;
    dataset->gotoBookmark(bookmark);
    return true;
}

// Drops the result of goToRow on purpose: the focused row may have gone in the meantime, and that
// must not replace the error being handled or stop the clean-up that follows.
void returnTo(Data::Dataset *dataset, const Data::Bookmark &bookmark, const QVariant &key)
{
    goToRow(dataset, bookmark, key);
}

// The rows a change across the selection visits, and the value each held before it.
class TSelectedRows {
public:
    // Records the row the dataset stands on at the moment of the call, so the caller moves there
    // first. The three lists grow together, and one index reads the same row from each of them.
    void add(Data::Dataset *dataset, const QVariant &previous)
    {
        m_bookmarks << dataset->bookmark();
        m_keys << rowKey(dataset);
        m_previous << previous;
    }
    int size() const { return int(m_bookmarks.size()); }
    void go(Data::Dataset *dataset, int i) const
    {
        // Stopping here matters because the caller edits whatever row is current next; going on
        // after a failed move would write the value into the wrong record.
        if (!goToRow(dataset, m_bookmarks[i], m_keys[i]))
            throw VdError(QStringLiteral("A selected row is no longer in the list."));
    }
    const QVariant &previous(int i) const { return m_previous[i]; }

private:
    QList<Data::Bookmark> m_bookmarks;
    QVariantList m_keys;
    QVariantList m_previous;
};

// Takes back a change that failed part of the way, by one of two routes: with a connection the
// transaction is rolled back and the list read again, without one the old values are written back
// row by row. It moves the dataset's cursor, so the caller has to restore the focused row
// afterwards.
void undoSelectedRowsUpdate(Data::Dataset *dataset, Data::Field *field, Data::Connection *connection, const TSelectedRows &written)
{
    // A refused row may have been opened again for mending: the whole change is dropped instead.
    if (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)
        dataset->cancel();
    if (connection) {
        if (connection->inTransaction())
            connection->rollback();
        // The database holds what it held before; the list reads it again.
        if (dataset->cachedUpdates())
            dataset->cancelUpdates();
        // Runs after the rollback and after the cached changes are dropped, so that what is read
        // is the database's old state with no pending edits left over it.
        dataset->refresh();
        return;
    }
    // Without a database the rows written before the failure are set back by hand.
    Data::ControlsDisabled quiet(dataset);
    // Goes from the last row written to the first. The row whose write failed is in the list as
    // well, because it is recorded before its edit begins; it simply gets its old value again.
    for (int i = written.size() - 1; i >= 0; --i) {
        written.go(dataset, i);
        dataset->edit();
        field->setValue(written.previous(i));
        dataset->post();
    }
}

} // namespace

// Wires actions, view signals and the data source to their handlers. The actions, the view, the
// data source and the check box item must already exist, because they are used here directly, and
// the button hints are taken from the actions' tool tips.
void TFrameQGrid::connectActions()
{
    Ui::ConnectShowingErrors(GridGridMode, this, &TFrameQGrid::GridGridModeExecute);
    Ui::ConnectShowingErrors(GridExport, this, &TFrameQGrid::GridExportExecute);
    Ui::ConnectShowingErrors(GridPrint, this, &TFrameQGrid::GridPrintExecute);
    connect(GridFindPanelVisible, &QAction::triggered, this, &TFrameQGrid::GridFindPanelVisibleExecute);
    connect(GridFilterBoxVisible, &QAction::triggered, this, &TFrameQGrid::GridFilterBoxVisibleExecute);
    connect(GridHideGroupedColumns, &QAction::triggered, this, &TFrameQGrid::GridHideGroupedColumnsExecute);
    connect(GridLinesToggle, &QAction::triggered, this, &TFrameQGrid::GridLinesToggleExecute);
    connect(GridBestFit, &QAction::triggered, this, &TFrameQGrid::GridBestFitExecute);
    connect(GridImmediateEditor, &QAction::triggered, this, &TFrameQGrid::GridImmediateEditorExecute);
    Ui::ConnectShowingErrors(GridSave, this, &TFrameQGrid::GridSaveExecute);
    Ui::ConnectShowingErrors(ActionGridShowRulesManagerDialog, this, &TFrameQGrid::ActionGridShowRulesManagerDialogExecute);
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    connect(view, &Ui::GridTableView::groupingChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerGroupingChanged);
    connect(view, &Ui::GridTableView::sortingChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerSortingChanged);
    connect(view, &Ui::GridTableView::editValueChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1EditValueChanged);
    connect(view, &Ui::GridTableView::headerMenuItemClicked, this, &TFrameQGrid::cxGridPopupMenuFrameQGridMenuItemClick);
    connect(DataSourceFrameQGrid, &Data::DataSource::stateChange, this, &TFrameQGrid::DataSourceFrameQGridStateChange);
    // The item reports a change with the editor widget that made it; only a button-like editor has
    // a checked state to pass on, and anything else is ignored.
    connect(cxEditRepositoryFrameQGridCheckBoxGridMode, &Ui::EditRepositoryItem::change, this, [this](QWidget *editor) {
        if (auto *box = qobject_cast<QAbstractButton *>(editor))
            cxEditRepositoryFrameQGridCheckBoxGridModePropertiesChange(box->isChecked());
    });
    // A callback instead of a signal connection, since the handler answers through the handled
    // reference.
    view->onNavigatorButtonClick = [this](int index, bool &handled) { cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(index, handled); };
    // The receiving end of the message posted by cxGridPopupMenuFrameQGridMenuItemClick; it goes
    // through the action, so a disabled GridBestFit also stops this automatic fit.
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) {
        if (message.msg == WM_QGRID_BEST_FIT)
            GridBestFit->trigger();
    });
    createNavigatorButtons();
}

// The order of these calls is the contract with
// cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick: the first button is 16, GridExport's is
// 17, and so on to GridLinesToggle's at 22. A button put in between shifts the later ones, and the
// cases there must be renumbered with it.
void TFrameQGrid::createNavigatorButtons()
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // Each button names what it does in its hint; those of the actions they run say it as the
    // actions' menu entries do.
    view->addNavigatorCustomButton(QStringLiteral("Print..."), menuIcon(2));
    view->addNavigatorCustomButton(GridExport->toolTip(), menuIcon(276));
    view->addNavigatorCustomButton(QStringLiteral("Grid View"), menuIcon(275));
    view->addNavigatorCustomButton(QStringLiteral("Card View"), menuIcon(274));
    view->addNavigatorCustomButton(GridExpandAll->toolTip(), menuIcon(155));
    view->addNavigatorCustomButton(GridCollapseAll->toolTip(), menuIcon(154));
    view->addNavigatorCustomButton(GridLinesToggle->toolTip(), menuIcon(265));
}

void TFrameQGrid::SetCustomNavigatorButtonsVisible(bool visible)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // Counts the buttons that really exist and adds the offset: with seven buttons, i runs from 0
    // to 6 and the indexes from 16 to 22.
    for (int i = 0; i < view->navigatorCustomButtonCount(); ++i)
        view->setNavigatorCustomButtonVisible(FirstCustomButton + i, visible);
}

void TFrameQGrid::HideCustomNavigatorButtons()
{
    SetCustomNavigatorButtonsVisible(false);
}

Ui::GridIconSetRule *TFrameQGrid::AddIconSetRule(int columnIndex)
{
    Ui::GridColumn *column = cxGridFrameQGridDBTableView1->column(columnIndex);
    // Callers must check for null before using the rule, as an index without a column ends here
    // without adding one.
    return column ? &cxGridFrameQGridDBTableView1->addIconSetRule(column) : nullptr;
}

QString TFrameQGrid::GetSortOrderText() const
{
    // Joins the terms kept by the latest sorting change, so it is empty until a first sort and
    // again once no column is sorted.
    return FSortOrderList.join(QLatin1Char(','));
}

void TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerSortingChanged()
{
    // Rebuilt from nothing on each change, in the order sortedColumns gives. Ascending columns get
    // no suffix: customer_name ascending becomes "t1.customer_name", ticket_date descending
    // "t1.ticket_date DESC".
    FSortOrderList.clear();
    for (const Ui::GridColumn *column : cxGridFrameQGridDBTableView1->sortedColumns())
        FSortOrderList << QStringLiteral("t1.%1").arg(column->fieldName) +
                              (column->sortOrder() == Ui::GridSortOrder::Descending ? QStringLiteral(" DESC") : QString());
}

void TFrameQGrid::cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(int buttonIndex, bool &handled)
{
    // Claimed in advance and withdrawn only in the default branch, which reports an index outside
    // 16 to 22 as not handled.
    handled = true;
    switch (buttonIndex) {
    // Triggering the action instead of calling its handler keeps the button in step with the menu:
    // a disabled action does nothing from here either.
    case 16: GridPrint->trigger(); break;
    case 17: GridExport->trigger(); break;
    case 18:
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBTableView, true);
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBLayoutView, false);
        break;
    // The layout level is what this button shows; cases 18 and 19 swap the table and layout levels
    // and leave the card level as it is.
    case 19:
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBTableView, false);
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBLayoutView, true);
        break;
    case 20: GridExpandAll->trigger(); break;
    case 21: GridCollapseAll->trigger(); break;
    case 22: GridLinesToggle->trigger(); break;
    default: handled = false; break;
    }
}

void TFrameQGrid::cxEditRepositoryFrameQGridCheckBoxGridModePropertiesChange(bool checked)
{
    // setChecked does not emit triggered, so the handler is called by hand on the next line; it
    // reads the new mode from the action's check mark, which therefore has to be set first.
    GridGridMode->setChecked(checked);
    GridGridModeExecute();
}

void TFrameQGrid::GridGridModeExecute()
{
    SqlWaitCursor cursor;
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    const bool gridMode = GridGridMode->isChecked();
    view->setGridMode(gridMode);
    // In grid mode the find panel is ruled out altogether; outside it the user may open it again.
    view->setFindPanelDisplayMode(gridMode ? Ui::GridFindPanelDisplayMode::Never : Ui::GridFindPanelDisplayMode::Manual);
    // The panel is closed on a switch in either direction. Clearing the mark does not run the
    // action's handler, so the view is told separately.
    GridFindPanelVisible->setChecked(false);
    view->hideFindPanel();
}

void TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerGroupingChanged()
{
    const bool grouped = cxGridFrameQGridDBTableView1->groupedColumnCount() > 0;
    if (grouped && GridGridMode->isChecked())
        GridGridModeExecute();
    // Grid mode can be picked only while no column is grouped; the action comes back when the last
    // grouped column is removed.
    GridGridMode->setEnabled(!grouped);
    // Runs after each grouping change, so newly formed groups open expanded instead of hiding
    // their rows.
    GridExpandAll->trigger();
}

void TFrameQGrid::GridFindPanelVisibleExecute()
{
    // The action has already turned its check mark over.
    if (GridFindPanelVisible->isChecked())
        cxGridFrameQGridDBTableView1->showFindPanel();
    else
        cxGridFrameQGridDBTableView1->hideFindPanel();
}

void TFrameQGrid::GridFilterBoxVisibleExecute()
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    const bool shown = GridFilterBoxVisible->isChecked();
    // The filter goes before its box and row are hidden; otherwise rows would stay filtered out
    // with nothing on screen to show it or to undo it.
    if (!shown)
        view->clearFilter();
    view->setFilterBoxVisible(shown ? Ui::GridFilterBoxVisible::Always : Ui::GridFilterBoxVisible::Never);
    view->setFilterRowVisible(shown);
    view->filterRowOperatorCustomization = shown;
}

void TFrameQGrid::GridHideGroupedColumnsExecute()
{
    cxGridFrameQGridDBTableView1->options.hideGroupedColumns = GridHideGroupedColumns->isChecked();
    cxGridFrameQGridDBTableView1->optionsChanged();
}

void TFrameQGrid::GridLinesToggleExecute()
{
    // Flips the table view of each level on its own, visible or not. Lines on both sides turn to
    // none and any other setting turns to both, so views that began with different settings stay
    // different.
    for (int level = 0; level < cxGridFrameQGrid->levelCount(); ++level) {
        auto *view = qobject_cast<Ui::GridTableView *>(cxGridFrameQGrid->levelView(level));
        if (!view)
            continue;
        view->options.gridLines = view->options.gridLines == Ui::GridLines::Both ? Ui::GridLines::None : Ui::GridLines::Both;
        view->optionsChanged();
    }
}

void TFrameQGrid::GridBestFitExecute()
{
    ApplyGridBestFit(cxGridFrameQGrid->activeView());
}

void TFrameQGrid::GridImmediateEditorExecute()
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // The view's option, not the action's mark, is the starting point: a checkable action has
    // already turned its mark over when this runs, and this call sets it to the opposite of the
    // option whatever it showed.
    GridImmediateEditor->setChecked(!view->options.immediateEditor);
    view->options.immediateEditor = GridImmediateEditor->isChecked();
    view->optionsChanged();
}

void TFrameQGrid::GridSaveExecute()
{
    cxGridFrameQGridDBTableView1->post();
}

void TFrameQGrid::cxGridPopupMenuFrameQGridMenuItemClick(const QString &caption)
{
    // The item is recognised by its caption alone, ignoring case, so these words must match the
    // captions in the header menu; other items pass through without effect.
    for (const char *summary : {"Sum", "Min", "Max", "Count", "Average", "None", "Footer", "Group Footers"})
        if (caption.compare(QLatin1String(summary), Qt::CaseInsensitive) == 0) {
            // Posted and not run at once, so the click finishes first and the fit measures the
            // columns with the new summary in place.
            Sys::PostMessage(this, WM_QGRID_BEST_FIT);
            return;
        }
}

void TFrameQGrid::DataSourceFrameQGridStateChange()
{
    // Browse is the state after opening and also after an edit has been posted or cancelled, so
    // the columns are fitted again each time. This is the table view even when another view is
    // active, unlike GridBestFitExecute.
    if (DataSourceFrameQGrid->state() == Data::DatasetState::Browse)
        ApplyGridBestFit(cxGridFrameQGridDBTableView1);
}

void TFrameQGrid::GridPrintExecute()
{
    Ui::GridPrintLink *link = dxComponentPrinterFrameQGrid->currentLink();
    if (!link)
        return;
    QWidget *active = cxGridFrameQGrid->activeView();
    Data::DataSource *source = GetGridViewDataSource(active);
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    // The heading comes from the dataset's "Tag" property; without a dataset or a text there, the
    // link keeps the page header it has.
    const QString title = dataset ? dataset->property("Tag").toString() : QString();
    if (!title.isEmpty())
        link->settings.pageHeaderLeft = {title};
    if (auto *table = qobject_cast<Ui::GridTableView *>(active))
        link->settings.filterBar = table->filterActive();
    // Declared before the preview, which works on it through a plain pointer, so that it is
    // destroyed after the preview.
    const std::unique_ptr<QPrinter> printer = Print::PrintServer::FilePrinter(QPrinter::HighResolution);
    QPrintPreviewDialog preview(printer.get(), this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview may ask for the pages more than once, for example after a change of the page
    // set-up, and the link prints them anew to the given target each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [link](QPrinter *target) { link->print(target); });
    Ui::PreparePrintPreview(&preview);
    preview.exec();
}

void TFrameQGrid::cxGridFrameQGridDBTableView1EditValueChanged(Ui::GridColumn *column)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    Data::Dataset *dataset = view->dataSet();
    // Changing a single row needs no spreading, so fewer than two selected records end here, as do
    // grid mode and a column not bound to a field.
    if (view->selectedRecordCount() < 2 || !dataset || !column || column->fieldName.isEmpty() || view->gridMode())
        return;
    if (!dataset->findField(column->fieldName) || isIndexField(dataset, column->fieldName))
        return;
    // No is the default button, so a hasty Enter does not change many rows; any answer but Yes
    // leaves the other rows alone.
    const int answer = Ui::MessageDlg(QStringLiteral("You are about to update multiple rows in this table.\n\nAre you sure you want to continue?"),
                                      Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, Ui::mbNo);
    if (answer != Ui::mrYes)
        return;
    try {
        updateAllSelectedRows(column);
    } catch (const VdError &error) {
        // An edit in a cell has no caller to hand the failure to: it is told here.
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

// Copies the focused row's value of this column to all selected rows. The caller has already made
// sure that there is a dataset and that it has the field. Failures leave as exceptions, after the
// change has been undone and the focus put back.
void TFrameQGrid::updateAllSelectedRows(Ui::GridColumn *column)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    Data::Dataset *dataset = view->dataSet();
    Data::Field *field = dataset->fieldByName(column->fieldName);
    // Selection, bookmark and key are taken before anything moves, because the loops below walk
    // the dataset's cursor over other rows.
    const QList<int> selected = view->selectedRecordIndexes();
    const Data::Bookmark focused = dataset->bookmark();
    const QVariant focusedKey = rowKey(dataset);
    dataset->disableControls();
    // All rows or none: one transaction over the whole change, also for a list whose module
    // applies each post at once (its applies nest in it), and a row the database refuses ends it.
    auto *query = qobject_cast<Data::Query *>(dataset);
    Data::Connection *connection = query ? query->connection() : nullptr;
    if (connection)
        connection->startTransaction();
    bool refused = false;
    // A refused row may be reported by this signal without post throwing, so the flag is tested
    // after each post. The lambda refers to a local variable while the connection belongs to the
    // frame, which is why both ways out disconnect it.
    const QMetaObject::Connection refusal = connect(dataset, &Data::Dataset::reconcileError, this, [&refused] { refused = true; });
    TSelectedRows written;
    try {
        // Settles the edit still open on the focused row, so that the value read next is the
        // stored one. With a connection this already happens inside the transaction and is rolled
        // back with the rest.
        dataset->checkBrowseMode();
        const QVariant value = field->value();
        TSelectedRows rows;
        // Record indexes count from 0 and setRecNo from 1, so index 4 is record 5. All rows are
        // identified in this first pass, before any is written: a post can make the list read
        // itself again and shift the numbers, while keys still find their rows.
        for (int record : selected) {
            dataset->setRecNo(record + 1);
            rows.add(dataset, QVariant());
        }
        for (int i = 0; i < rows.size(); ++i) {
            rows.go(dataset, i);
            // Rows that already hold the value, the focused one among them, are neither written
            // nor noted for undoing. Setting "B" on rows holding B, A, B and C writes just the
            // second and the fourth.
            if (Data::SameValue(field->value(), value))
                continue;
            // Noted before the edit starts, while the field still holds the old value, so that a
            // failure in any later step finds this row in the undo list.
            written.add(dataset, field->value());
            dataset->edit();
            field->setValue(value);
            dataset->post();
            // Turns the flag into an exception, so that a refusal takes the same way back as any
            // other error.
            if (refused)
                throw VdError(QStringLiteral("The change was not written to any of the selected rows."));
        }
        // Changes a cached list keeps until it is told go out now, inside the same transaction.
        if (connection && dataset->cachedUpdates() && dataset->updatesPending() && dataset->applyUpdates(0) > 0)
            throw VdError(QStringLiteral("The change was not written to any of the selected rows.\n\n") + dataset->applyErrors().value(0));
        // The database commits first and the cached list forgets its pending changes only
        // afterwards; if the commit fails, cancelUpdates still has them to take back.
        if (connection)
            connection->commit();
        if (dataset->cachedUpdates() && connection)
            dataset->commitUpdates();
    } catch (...) {
        disconnect(refusal);
        // The undo comes before the return to the focused row, since it moves the cursor and may
        // read the list again. The controls are enabled last, so they see only the final position,
        // and the error then goes on to the caller, which shows it.
        undoSelectedRowsUpdate(dataset, field, connection, written);
        returnTo(dataset, focused, focusedKey);
        dataset->enableControls();
        throw;
    }
    disconnect(refusal);
    returnTo(dataset, focused, focusedKey);
    dataset->enableControls();
}

void TFrameQGrid::ActionGridShowRulesManagerDialogExecute()
{
    Ui::GridRulesManagerDialog dialog(cxGridFrameQGridDBTableView1, this);
    dialog.exec();
}

