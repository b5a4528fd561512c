// What the record editor does with its embedded grid frame and the grids of its subclasses.
#include "MasterData/Editors/Base/FrameEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "MasterData/Editors/Base/RefusedRecordKeeper.h"
#include "Platform/Print/PrintServer.h"
#include "Platform/Ui/Print/PrintDialog.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Ui/Print/VerticalGridPrintLink.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// The whole rows the record's list keeps where the page is too low for both it and the fields.
constexpr int ListRowsOnALowPage = 3;

// The view (table or layout) that holds the widget, directly or through an editor in it.
QWidget *viewHolding(const TFrameQGrid *grid, const QWidget *widget)
{
    for (QWidget *view : {static_cast<QWidget *>(grid->cxGridFrameQGridDBTableView1), static_cast<QWidget *>(grid->cxGridFrameQGridDBCardView1),
                          static_cast<QWidget *>(grid->cxGridFrameQGridDBLayoutView1)})
        if (view && (view == widget || view->isAncestorOf(widget)))
            return view;
    return nullptr;
}

// The list of the record's own details that holds the focus where the list is made without a
// grid frame (a material's drying table), else null.
QWidget *detailViewHolding(const QList<QPointer<Ui::GridTableView>> &views, const QWidget *widget)
{
    for (Ui::GridTableView *view : views)
        if (view && widget && (view == widget || view->isAncestorOf(widget)))
            return view;
    return nullptr;
}

Ui::DBNavigator *navigatorOf(QWidget *view)
{
    if (auto *table = qobject_cast<Ui::GridTableView *>(view))
        return table->navigator();
    if (auto *layout = qobject_cast<Ui::GridLayoutView *>(view))
        return layout->navigator();
    return nullptr;
}

// The first control of the group, as laid out, that takes typing: shown, enabled, reached by Tab.
Ui::LayoutItem *firstFieldItem(const Ui::LayoutGroup *group)
{
    for (Ui::LayoutItemBase *item : group->items()) {
        if (!item->isVisible() || !item->isEnabled())
            continue;
        if (item->isGroup()) {
            if (Ui::LayoutItem *inner = firstFieldItem(static_cast<const Ui::LayoutGroup *>(item)))
                return inner;
            continue;
        }
        auto *field = static_cast<Ui::LayoutItem *>(item);
        const QWidget *control = field->control();
        if (control && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
            return field;
    }
    return nullptr;
}

} // namespace

void TFrameEditor::createGridFrame()
{
    FFrameQGrid = new TFrameQGrid(this);
    FFrameQGrid->setObjectName(QStringLiteral("FFrameQGrid"));
    FFrameQGrid->hide();
    FFrameQGrid->SetSettingsFolder(FSettingsFolder);
    Ui::GridTableView *view = FFrameQGrid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    // The editor's own navigator counts, moves and deletes among the rows its grid shows.
    view->bindNavigator(cxDBNavigatorFrameEditor);
    // On a low page the list keeps three whole rows and gives the rest of its room to the
    // record's fields above it, which then show whole; with room to spare the list takes it.
    view->setRowsAskedInView(ListRowsOnALowPage);
    connect(view, &Ui::GridTableView::shownRowsChanged, this, &TFrameEditor::followShownRow);
    FFrameQGrid->GridHideGroupedColumns->setChecked(true);
    view->options.hideGroupedColumns = cxCheckBoxHideGroupedColumns->isChecked();
    view->optionsChanged();
    connect(cxCheckBoxHideGroupedColumns, &QCheckBox::toggled, FFrameQGrid->GridHideGroupedColumns, &QAction::setChecked);
    connect(FFrameQGrid->GridHideGroupedColumns, &QAction::toggled, cxCheckBoxHideGroupedColumns, &QCheckBox::setChecked);
    connect(hideGroupedColumnsMenuAction, &QAction::triggered, FFrameQGrid->GridHideGroupedColumns, &QAction::trigger);
    connect(FFrameQGrid->GridHideGroupedColumns, &QAction::toggled, hideGroupedColumnsMenuAction, &QAction::setChecked);
    connect(gridLinesMenuAction, &QAction::triggered, FFrameQGrid->GridLinesToggle, &QAction::trigger);
    dxLayoutControl1ItemGrid =
        dxLayoutControl1GroupGrid->addItem(QStringLiteral("dxLayoutControl1ItemGrid"), QStringLiteral("Grid"), FFrameQGrid->cxGridFrameQGrid);
    dxLayoutControl1ItemGrid->setCaptionVisible(false);
}

void TFrameEditor::freeGridFrame()
{
    if (!FFrameQGrid)
        return;
    // The grid control goes back to its frame, whose destructor stores its layout.
    FFrameQGrid->cxGridFrameQGrid->setParent(FFrameQGrid);
    delete FFrameQGrid;
    FFrameQGrid = nullptr;
    followShownRow();
}

void TFrameEditor::followShownRow()
{
    // The record above the grid and the inspector are the row the grid shows marked: while the
    // grid's search or filter hides the current row, they show nothing and take no typing,
    // rather than show and change a row the user cannot see in the list.
    Data::Dataset *data = FDataSource ? FDataSource->dataSet() : nullptr;
    const TFrameQGrid *list = ExportGridFrame();
    const Ui::GridTableView *view = list ? list->cxGridFrameQGridDBTableView1 : nullptr;
    const bool hidden = view && data && data->isActive() && view->dataSet() == data && data->recordCount() > 0
                        && !view->passes(data->currentRow());
    if (hidden == FRecordHidden)
        return;
    DataSourceFrameEditor->setDataSet(hidden ? nullptr : data);
    withholdRecord(hidden);
}

void TFrameEditor::withholdRecord(bool withheld)
{
    FRecordHidden = withheld;
    dxLayoutControl1GroupEditControls->setEnabled(!withheld);
    cxDBVerticalGridFrameEditor->setRecordWithheld(withheld);
    for (Ui::GridTableView *details : std::as_const(FDetailViews))
        if (details)
            details->setRowsWithheld(withheld);
}

void TFrameEditor::WithholdWithRecord(Ui::GridTableView *details)
{
    FDetailViews << details;
    details->setRowsWithheld(FRecordHidden);
    FRefusedRecordKeeper->WatchList(details);
}

void TFrameEditor::ShowInspectorRows(const std::function<void()> &makeRows)
{
    if (ActionLayoutVisibleInspector->isChecked()) {
        makeRows();
    } else if (cxDBVerticalGridFrameEditor->rowCount() > 0) {
        cxDBVerticalGridFrameEditor->clearRows();
        cxDBVerticalGridFrameEditor->setDataSource(nullptr);
    }
}

TFrameQGrid *TFrameEditor::ActiveGrid() const
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return nullptr;
    for (TFrameQGrid *grid : findChildren<TFrameQGrid *>())
        if (viewHolding(grid, focused))
            return grid;
    return nullptr;
}

QWidget *TFrameEditor::FocusedListView() const
{
    const TFrameQGrid *grid = ActiveGrid();
    return grid ? viewHolding(grid, QApplication::focusWidget()) : detailViewHolding(FDetailViews, QApplication::focusWidget());
}

Data::DataSource *TFrameEditor::NewRowSource() const
{
    // New starts its row in the list that holds the focus, as the record actions work there.
    if (Ui::DBNavigator *navigator = navigatorOf(FocusedListView()))
        return navigator->dataSource();
    return cxDBNavigatorFrameEditor->dataSource();
}

void TFrameEditor::FocusNewRow()
{
    if (GroupHasVisibleItem(dxLayoutControl1GroupEditControls) && dxLayoutControl1GroupEditControls->isVisible()) {
        if (Ui::LayoutItem *field = firstFieldItem(dxLayoutControl1GroupEditControls)) {
            dxLayoutControl1->makeVisible(field);
            field->control()->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    Ui::GridTableView *view = FFrameQGrid ? FFrameQGrid->cxGridFrameQGridDBTableView1 : nullptr;
    if (view && view->isVisible() && view->dataSet() == BoundDataSet()) {
        // The table follows the dataset onto the new row; the typing goes into its first cell.
        QTableView *table = view->table();
        const int row = table->currentIndex().isValid() ? table->currentIndex().row() : 0;
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentIndex(table->model()->index(row, std::max(view->firstVisibleColumn(), 0)));
        return;
    }
    if (cxDBVerticalGridFrameEditor->isVisible())
        cxDBVerticalGridFrameEditor->setFocus(Qt::OtherFocusReason);
}

void TFrameEditor::InitGridFromFields()
{
    if (!FFrameQGrid)
        return;
    InitQGridFromFieldsPlain(this, FFrameQGrid->cxGridFrameQGridDBTableView1, FDataSource);
    ApplyGridBestFit(FFrameQGrid->cxGridFrameQGridDBTableView1);
}

void TFrameEditor::gridBestFit()
{
    if (FFrameQGrid)
        ApplyGridBestFit(FFrameQGrid->cxGridFrameQGridDBTableView1);
}

void TFrameEditor::setGridImmediateEditor(bool on)
{
    if (!FFrameQGrid)
        return;
    FFrameQGrid->cxGridFrameQGridDBTableView1->options.immediateEditor = on;
    FFrameQGrid->cxGridFrameQGridDBTableView1->optionsChanged();
}

void TFrameEditor::setGridMode(bool on)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cxDBNavigatorFrameEditor->setInfoPanelVisible(!on);
    if (FFrameQGrid) {
        FFrameQGrid->GridGridMode->setChecked(on);
        FFrameQGrid->GridGridMode->trigger();
    }
    if (on)
        ActionQGridFindPanelVisible->setChecked(false);
    ActionQGridFindPanelVisible->setEnabled(!on);
    QApplication::restoreOverrideCursor();
}

bool TFrameEditor::gridCustomizing() const
{
    // The grid's column customisation is a window of the view's while it is open.
    if (!FFrameQGrid)
        return false;
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String("ColumnCustomizationForm") &&
            window->parentWidget() && FFrameQGrid->isAncestorOf(window->parentWidget()))
            return true;
    return false;
}

bool TFrameEditor::gridRecordAction(QAction *action)
{
    // The record's actions go to the list the user is in: a delete in the drying table deletes
    // the drying row, never the material.
    QWidget *view = FocusedListView();
    Ui::DBNavigator *navigator = navigatorOf(view);
    if (!navigator)
        return false;
    using B = Ui::DBNavigator::Button;
    if (action == ActionFileNew) {
        navigator->clickButton(B::Insert);
        // A row of the editor's own rows takes the typing where the editor puts it.
        if (navigator->dataSource() && navigator->dataSource()->dataSet() == BoundDataSet() && BoundDataSet()->state() == Data::DatasetState::Insert)
            FocusNewRow();
    } else if (action == ActionFileSave) {
        if (auto *table = qobject_cast<Ui::GridTableView *>(view))
            table->post();
        else
            navigator->clickButton(B::Post);
    } else if (action == ActionFileCancel)
        navigator->clickButton(B::Cancel);
    else if (action == ActionFileDelete)
        navigator->clickButton(B::Delete);
    return true;
}

bool TFrameEditor::deleteGridSelection()
{
    if (!FFrameQGrid)
        return false;
    Ui::GridTableView *view = FFrameQGrid->cxGridFrameQGridDBTableView1;
    const QList<int> selected = view->selectedRecordIndexes();
    Data::Dataset *dataset = view->dataSet();
    if (selected.size() <= 1 || !dataset)
        return false;
    if (view->navigator()->confirmDelete() &&
        Ui::MessageDlg(QStringLiteral("Delete %1 records?").arg(selected.size()), Ui::MsgDlgType::Confirmation, Ui::mbOK | Ui::mbCancel) !=
            Ui::mrOk)
        return true;
    // From the last row up, so the rows still to go keep their places.
    QList<int> rows = selected;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        dataset->setRecNo(row + 1);
        dataset->deleteRecord();
    }
    return true;
}

void TFrameEditor::ActionQGridFindPanelVisibleExecute()
{
    if (!FFrameQGrid)
        return;
    FFrameQGrid->GridFindPanelVisible->trigger();
    ActionQGridFindPanelVisible->setChecked(FFrameQGrid->GridFindPanelVisible->isChecked());
    ActionQGridFindPanelVisible->setToolTip(ActionQGridFindPanelVisible->isChecked() ? QStringLiteral("Hide Find Panel")
                                                                                      : QStringLiteral("Show Find Panel"));
}

void TFrameEditor::ActionQGridFilterBoxVisibleExecute()
{
    if (!FFrameQGrid)
        return;
    FFrameQGrid->GridFilterBoxVisible->trigger();
    ActionQGridFilterBoxVisible->setChecked(FFrameQGrid->GridFilterBoxVisible->isChecked());
    ActionQGridFilterBoxVisible->setToolTip(ActionQGridFilterBoxVisible->isChecked() ? QStringLiteral("Hide Filter Panel")
                                                                                      : QStringLiteral("Show Filter Panel"));
}

void TFrameEditor::ActionQGridExpandAllExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridExpandAll->trigger();
}

void TFrameEditor::ActionQGridCollapseAllExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridCollapseAll->trigger();
}

void TFrameEditor::ActionQGridExportExecute()
{
    if (TFrameQGrid *grid = ExportGridFrame())
        grid->GridExport->trigger();
}

void TFrameEditor::ActionQGridLayoutOpenExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridLayoutOpen->trigger();
}

void TFrameEditor::ActionQGridLayoutSaveExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridLayoutSave->trigger();
}

void TFrameEditor::ActionQGridLayoutSaveAsExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridLayoutSaveAs->trigger();
}

void TFrameEditor::ActionQGridLayoutResetExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridLayoutReset->trigger();
    ActionBestFit->trigger();
}

void TFrameEditor::ActionQGridToggleGridLinesExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridLinesToggle->trigger();
}

void TFrameEditor::ActionQGridEmailExecute()
{
    // Only a file this export wrote is mailed; a cancelled export sends nothing.
    TFrameQGrid *grid = ExportGridFrame();
    if (grid && grid->ExportGrid(false))
        SendFileAsEmail(grid->DocumentName);
}

void TFrameEditor::ActionQGridImmediateEditorExecute()
{
    if (!FFrameQGrid)
        return;
    FFrameQGrid->GridImmediateEditor->trigger();
    ActionQGridImmediateEditor->setChecked(FFrameQGrid->GridImmediateEditor->isChecked());
}

void TFrameEditor::ActionQGridShowRulesManagerDialogExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->ActionGridShowRulesManagerDialog->trigger();
}

void TFrameEditor::ActionBestFitExecute()
{
    if (FFrameQGrid)
        FFrameQGrid->GridBestFit->trigger();
}

bool TFrameEditor::printInspector()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || (focused != cxDBVerticalGridFrameEditor && !cxDBVerticalGridFrameEditor->isAncestorOf(focused)))
        return false;
    const std::unique_ptr<QPrinter> printer = Print::PrintServer::FilePrinter(QPrinter::HighResolution);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                      QPageLayout::Millimeter));
    QPrintPreviewDialog preview(printer.get(), this);
    preview.setObjectName(QStringLiteral("InspectorPrintPreview"));
    Ui::VerticalGridPrintLink link(cxDBVerticalGridFrameEditor);
    // The record's table names the printout.
    const Data::Dataset *data = DataSourceFrameEditor->dataSet();
    link.title = data ? data->property("Tag").toString() : QString();
    if (link.title.isEmpty() && data)
        link.title = data->objectName();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&link](QPrinter *target) { link.print(target); });
    Ui::PreparePrintPreview(&preview);
    preview.exec();
    return true;
}

void TFrameEditor::ActionFilePrintExecute()
{
    if (!printInspector() && FFrameQGrid)
        FFrameQGrid->GridPrint->trigger();
}
