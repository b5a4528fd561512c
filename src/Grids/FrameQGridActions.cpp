// The grid frame's commands beyond its layouts: groups, grid mode, find and filter, lines, best
// fit, the immediate editor, saving the row, the navigators' own buttons, printing and the
// change of one cell across all selected rows.
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>

#include "Grids/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/MenuImages.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/ComponentPrinter.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridLayoutView.h"
#include "Platform/Ui/GridPrintLink.h"
#include "Platform/Ui/GridRulesManagerDialog.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Ui/ImageList.h"
#include "Platform/Ui/MessageDialog.h"

namespace {

// Number of the first custom navigator button: the button added at position i is 16 + i, so the
// seven added here are 16 to 22.
constexpr int FirstCustomButton = 16;

// Gives an empty icon when the image module or its list does not exist, so the buttons can be
// built without it.
QIcon menuIcon(int index)
{
    return MenuImages && MenuImages->cxImageListMainMenu ? MenuImages->cxImageListMainMenu->icon(index) : QIcon();
}

// The hourglass until the scope ends, also by an error.
struct SqlWaitCursor {
    SqlWaitCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~SqlWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The fields that order or key the dataset: a change across rows must leave them alone.
bool isIndexField(const Data::Dataset *dataset, const QString &fieldName)
{
    // Both lists count: the index fields, because changing them could move rows during the update,
    // and the key fields, because they identify the row to write.
    QStringList names = Data::SplitNames(dataset->indexFieldNames());
    names << Data::SplitNames(dataset->updateOptions().keyFields);
    for (QString name : names) {
        // An entry may carry options after a colon, and only the part before it is the field name:
        // "name:D" is compared as "name".
        name = name.section(QLatin1Char(':'), 0, 0);
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// Ties the actions, the table view, the data source and the grid mode check box to their handlers.
// All of these must exist before the call. It belongs once in a frame's life, since a second call
// would connect the handlers twice, and a toggle run twice undoes itself.
void TFrameQGrid::connectActions()
{
    connect(GridGridMode, &QAction::triggered, this, &TFrameQGrid::GridGridModeExecute);
    connect(GridExport, &QAction::triggered, this, &TFrameQGrid::GridExportExecute);
    connect(GridPrint, &QAction::triggered, this, &TFrameQGrid::GridPrintExecute);
    connect(GridFindPanelVisible, &QAction::triggered, this, &TFrameQGrid::GridFindPanelVisibleExecute);
    connect(GridFilterBoxVisible, &QAction::triggered, this, &TFrameQGrid::GridFilterBoxVisibleExecute);
    connect(GridHideGroupedColumns, &QAction::triggered, this, &TFrameQGrid::GridHideGroupedColumnsExecute);
    connect(GridLinesToggle, &QAction::triggered, this, &TFrameQGrid::GridLinesToggleExecute);
    connect(GridBestFit, &QAction::triggered, this, &TFrameQGrid::GridBestFitExecute);
    connect(GridImmediateEditor, &QAction::triggered, this, &TFrameQGrid::GridImmediateEditorExecute);
    connect(GridSave, &QAction::triggered, this, &TFrameQGrid::GridSaveExecute);
    connect(ActionGridShowRulesManagerDialog, &QAction::triggered, this, &TFrameQGrid::ActionGridShowRulesManagerDialogExecute);
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    connect(view, &Ui::GridTableView::groupingChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerGroupingChanged);
    connect(view, &Ui::GridTableView::sortingChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerSortingChanged);
    connect(view, &Ui::GridTableView::editValueChanged, this, &TFrameQGrid::cxGridFrameQGridDBTableView1EditValueChanged);
    connect(view, &Ui::GridTableView::headerMenuItemClicked, this, &TFrameQGrid::cxGridPopupMenuFrameQGridMenuItemClick);
    connect(DataSourceFrameQGrid, &Data::DataSource::stateChange, this, &TFrameQGrid::DataSourceFrameQGridStateChange);
    // The signal delivers a plain widget; an editor that is no button has no check state and is
    // ignored.
    connect(cxEditRepositoryFrameQGridCheckBoxGridMode, &Ui::EditRepositoryItem::change, this, [this](QWidget *editor) {
        if (auto *box = qobject_cast<QAbstractButton *>(editor))
            cxEditRepositoryFrameQGridCheckBoxGridModePropertiesChange(box->isChecked());
    });
    view->onNavigatorButtonClick = [this](int index, bool &handled) { cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(index, handled); };
    // Receives the message posted by the header menu handler and runs the best fit through its
    // action, so a disabled action also stops this path.
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) {
        if (message.msg == WM_QGRID_BEST_FIT)
            GridBestFit->trigger();
    });
    createNavigatorButtons();
}

// The order of these calls fixes the button numbers that the click handler switches on: Print is
// 16, the last one 22. Inserting a button in the middle shifts those after it, and the cases must
// follow. The calls append, so running this again would add buttons from 23 on, which the handler
// does not know.
void TFrameQGrid::createNavigatorButtons()
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    view->addNavigatorCustomButton(QStringLiteral("Print..."), menuIcon(2));
    view->addNavigatorCustomButton(QString(), menuIcon(276));
    view->addNavigatorCustomButton(QStringLiteral("Grid View"), menuIcon(275));
    view->addNavigatorCustomButton(QStringLiteral("Card View"), menuIcon(274));
    view->addNavigatorCustomButton(QString(), menuIcon(155));
    view->addNavigatorCustomButton(QString(), menuIcon(154));
    view->addNavigatorCustomButton(QString(), menuIcon(265));
}

void TFrameQGrid::SetCustomNavigatorButtonsVisible(bool visible)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // Asks the view for the count, so buttons that other code added are switched as well.
    for (int i = 0; i < view->navigatorCustomButtonCount(); ++i)
        view->setNavigatorCustomButtonVisible(FirstCustomButton + i, visible);
}

void TFrameQGrid::HideCustomNavigatorButtons()
{
    SetCustomNavigatorButtonsVisible(false);
}

// Returns null when the view has no column for the index. Otherwise the pointer refers to a rule
// that the view keeps, so the caller must not delete it.
Ui::GridIconSetRule *TFrameQGrid::AddIconSetRule(int columnIndex)
{
    Ui::GridColumn *column = cxGridFrameQGridDBTableView1->column(columnIndex);
    return column ? &cxGridFrameQGridDBTableView1->addIconSetRule(column) : nullptr;
}

// Joins the list kept by the sorting handler, in the order of the sorted columns. Sorting by name
// and then by date descending gives "t1.name,t1.date DESC"; with no sorting the text is empty. A
// query that uses it must give its table the alias t1.
QString TFrameQGrid::GetSortOrderText() const
{
    return FSortOrderList.join(QLatin1Char(','));
}

void TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerSortingChanged()
{
    // Rebuilt from scratch on each change, so a column that is no longer sorted leaves no entry
    // behind.
    FSortOrderList.clear();
    for (const Ui::GridColumn *column : cxGridFrameQGridDBTableView1->sortedColumns())
        FSortOrderList << QStringLiteral("t1.%1").arg(column->fieldName) +
                              (column->sortOrder() == Ui::GridSortOrder::Descending ? QStringLiteral(" DESC") : QString());
}

void TFrameQGrid::cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(int buttonIndex, bool &handled)
{
    // Claims the click first; the default branch gives it back, so a button without a case here
    // goes on to the navigator's own handling.
    handled = true;
    switch (buttonIndex) {
    case 16: GridPrint->trigger(); break;
    case 17: GridExport->trigger(); break;
    case 18:
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBTableView, true);
        cxGridFrameQGrid->setLevelVisible(cxGridFrameQGridLevelDBLayoutView, false);
        break;
    // Card View switches to the layout level. The level named for the card view is not touched by
    // either button.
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
    // Setting the check mark from code does not emit triggered, so the handler is called directly
    // afterwards. It reads the mode from the action, which is why the mark has to be set first.
    GridGridMode->setChecked(checked);
    GridGridModeExecute();
}

// Applies the mode that the action's check mark shows. The mark is the input here, so callers set
// it before the call.
void TFrameQGrid::GridGridModeExecute()
{
    SqlWaitCursor cursor;
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    const bool gridMode = GridGridMode->isChecked();
    view->setGridMode(gridMode);
    // The find panel is ruled out in grid mode and available on request otherwise. In both cases
    // it is closed and its action unchecked, so that the check mark agrees with the view after the
    // switch.
    view->setFindPanelDisplayMode(gridMode ? Ui::GridFindPanelDisplayMode::Never : Ui::GridFindPanelDisplayMode::Manual);
    GridFindPanelVisible->setChecked(false);
    view->hideFindPanel();
}

void TFrameQGrid::cxGridFrameQGridDBTableView1DataControllerGroupingChanged()
{
    const bool grouped = cxGridFrameQGridDBTableView1->groupedColumnCount() > 0;
    if (grouped && GridGridMode->isChecked())
        GridGridModeExecute();
    // Grid mode cannot be switched by its action while columns are grouped; removing the last
    // group enables it again.
    GridGridMode->setEnabled(!grouped);
    // A change of grouping ends with the groups expanded, whatever was collapsed before.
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
    // Hiding the box also drops the filter; otherwise rows would stay filtered out with nothing on
    // screen to show why.
    if (!shown)
        view->clearFilter();
    view->setFilterBoxVisible(shown ? Ui::GridFilterBoxVisible::Always : Ui::GridFilterBoxVisible::Never);
    view->setFilterRowVisible(shown);
    view->filterRowOperatorCustomization = shown;
}

void TFrameQGrid::GridHideGroupedColumnsExecute()
{
    // The option is a plain field, so the view has to be told through optionsChanged; the other
    // option handlers here do the same.
    cxGridFrameQGridDBTableView1->options.hideGroupedColumns = GridHideGroupedColumns->isChecked();
    cxGridFrameQGridDBTableView1->optionsChanged();
}

void TFrameQGrid::GridLinesToggleExecute()
{
    // Goes through the levels and skips views that are not table views. Each table view flips by
    // its own state: Both becomes None, and anything else becomes Both. Two views that start out
    // different therefore stay different.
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
    // Fits the view that is active now, which may be the layout view and not the table.
    ApplyGridBestFit(cxGridFrameQGrid->activeView());
}

void TFrameQGrid::GridImmediateEditorExecute()
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    // The view's option decides, not the check mark: the mark is set to the opposite of the option
    // and the option then follows it. A mark that was out of step with the view is corrected by
    // this.
    GridImmediateEditor->setChecked(!view->options.immediateEditor);
    view->options.immediateEditor = GridImmediateEditor->isChecked();
    view->optionsChanged();
}

void TFrameQGrid::GridSaveExecute()
{
    cxGridFrameQGridDBTableView1->post();
}

// Choosing a summary can make a column's contents wider, so the columns are fitted again. The item
// is recognised by its caption without regard to case, so a changed or translated caption has to
// be changed in this list too.
void TFrameQGrid::cxGridPopupMenuFrameQGridMenuItemClick(const QString &caption)
{
    for (const char *summary : {"Sum", "Min", "Max", "Count", "Average", "None", "Footer", "Group Footers"})
        if (caption.compare(QLatin1String(summary), Qt::CaseInsensitive) == 0) {
            // Posted rather than called, so that the fit runs after the handling of this click has
            // returned.
            Sys::PostMessage(this, WM_QGRID_BEST_FIT);
            return;
        }
}

void TFrameQGrid::DataSourceFrameQGridStateChange()
{
    // Browse is the state after opening and after an edit is posted or cancelled, so the columns
    // are fitted again at those moments, not while a row is being edited.
    if (DataSourceFrameQGrid->state() == Data::DatasetState::Browse)
        ApplyGridBestFit(cxGridFrameQGridDBTableView1);
}

void TFrameQGrid::GridPrintExecute()
{
    Ui::GridPrintLink *link = dxComponentPrinterFrameQGrid->currentLink();
    // Without a current print link there is nothing to lay out, and the command ends without a
    // message.
    if (!link)
        return;
    QWidget *active = cxGridFrameQGrid->activeView();
    Data::DataSource *source = GetGridViewDataSource(active);
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    const QString title = dataset ? dataset->property("Tag").toString() : QString();
    // A dataset without a display name leaves the page header as the link's settings have it.
    if (!title.isEmpty())
        link->settings.pageHeaderLeft = {title};
    if (auto *table = qobject_cast<Ui::GridTableView *>(active))
        link->settings.filterBar = table->filterActive();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for the pages whenever it has to draw them, so the connection must stand
    // before exec. The printer is a local variable and outlives the preview, which is modal and
    // destroyed first.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [link](QPrinter *target) { link->print(target); });
    preview.exec();
}

// Offers to copy a value just entered in one cell to all selected rows. It does nothing unless at
// least two records are selected, the view is out of grid mode and the column is bound to an
// existing field that neither orders nor keys the dataset.
void TFrameQGrid::cxGridFrameQGridDBTableView1EditValueChanged(Ui::GridColumn *column)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    Data::Dataset *dataset = view->dataSet();
    if (view->selectedRecordCount() < 2 || !dataset || !column || column->fieldName.isEmpty() || view->gridMode())
        return;
    if (!dataset->findField(column->fieldName) || isIndexField(dataset, column->fieldName))
        return;
    // No is the default button, so pressing Enter by habit changes nothing in the other rows.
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

// Writes the focused row's value of the column into the selected rows. With a connection the
// writes form one transaction; with cached updates, or a dataset that is no Data::Query, there is
// none and a failure is undone row by row. The caller has checked the dataset and the field;
// errors are passed on to it after the clean-up.
void TFrameQGrid::updateAllSelectedRows(Ui::GridColumn *column)
{
    Ui::GridTableView *view = cxGridFrameQGridDBTableView1;
    Data::Dataset *dataset = view->dataSet();
    Data::Field *field = dataset->fieldByName(column->fieldName);
    const QList<int> selected = view->selectedRecordIndexes();
    const Data::Bookmark focused = dataset->bookmark();
    dataset->disableControls();
    // All rows or none: a failure part way must not leave some rows written and others not.
    auto *query = qobject_cast<Data::Query *>(dataset);
    Data::Connection *connection = query && !dataset->cachedUpdates() ? query->connection() : nullptr;
    if (connection)
        connection->startTransaction();
    QList<Data::Bookmark> written;
    std::vector<QVariant> previous;
    try {
        // Settles a pending edit first, so that the value read next is the one the row holds and
        // moving to other rows is possible.
        dataset->checkBrowseMode();
        const QVariant value = field->value();
        QList<Data::Bookmark> rows;
        // View indexes count from 0 and record numbers from 1, so index 4 is record 5. The rows
        // are turned into bookmarks before the first write, so the writing loop does not rely on
        // record numbers staying the same.
        for (int record : selected) {
            dataset->setRecNo(record + 1);
            rows << dataset->bookmark();
        }
        for (const Data::Bookmark &row : rows) {
            dataset->gotoBookmark(row);
            // Rows that already hold the value, usually including the focused one, are neither
            // written nor noted for undoing.
            if (Data::SameValue(field->value(), value))
                continue;
            // Noted before the edit, and always as a pair: previous[i] is the old value of
            // written[i]. The row that fails is therefore in the lists too.
            previous.push_back(field->value());
            written << row;
            dataset->edit();
            field->setValue(value);
            dataset->post();
        }
        if (connection)
            connection->commit();
    } catch (...) {
        // A row left in edit by the failure has to be cancelled before the dataset can move on to
        // the others.
        if (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)
            dataset->cancel();
        if (connection) {
            connection->rollback();
        }
        // The rows written before the failure go back to what they held, as the database does.
        {
            Data::ControlsDisabled quiet(dataset);
            // Runs only without a connection, from the last noted row to the first. If the third
            // of three changed rows fails, i goes 2, 1, 0, and the third just gets its old value
            // again.
            for (int i = int(written.size()) - 1; i >= 0 && !connection; --i) {
                dataset->gotoBookmark(written[i]);
                dataset->edit();
                field->setValue(previous[size_t(i)]);
                dataset->post();
            }
        }
        // The rollback restored the database, but the dataset may still show the values posted
        // before it, so the rows are read again.
        if (connection)
            dataset->refresh();
        // The focused row may no longer be there after the refresh, so its bookmark is tested
        // before use.
        if (dataset->bookmarkValid(focused))
            dataset->gotoBookmark(focused);
        dataset->enableControls();
        throw;
    }
    if (dataset->bookmarkValid(focused))
        dataset->gotoBookmark(focused);
    dataset->enableControls();
}

void TFrameQGrid::ActionGridShowRulesManagerDialogExecute()
{
    Ui::GridRulesManagerDialog dialog(cxGridFrameQGridDBTableView1, this);
    dialog.exec();
}

