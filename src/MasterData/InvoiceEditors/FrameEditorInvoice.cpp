#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "Accounting/DMImportExport.h"
#include "Accounting/DMInvoicing.h"
#include "Accounting/DMInvoicingRetail.h"
#include "Accounting/Screens/FramePivotGrid.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/Modules/InitQGridReferenceTables.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/NewRowActions.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

const QString InvoiceNumberField = QStringLiteral("invoice_number");

// The line that parts two areas of the layout, which sizes the areas itself.
QFrame *divider(QWidget *parent, QFrame::Shape shape)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A wait cursor while a handler reopens queries, restored also when an error ends it.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

const QString TFrameEditorInvoice::PdfPerInvoiceQuestion =
    QStringLiteral("Would you like to create a PDF file for each Invoice?\n\nIf you choose No, all Invoices will be saved in a single PDF file.\n\n");

TFrameEditorInvoice::TFrameEditorInvoice(QWidget *owner) : TFrameEditor(owner, QStringLiteral("TFrameEditorInvoice")), FMainWindow(owner)
{
    FWeighOutSettings = std::make_unique<TWeighOutSettings>();
    FDMInvoicing = new TDMInvoicing(owner);
    if (ListsRetailInvoices()) {
        FDMInvoicingRetail = new TDMInvoicingRetail(this);
        FRetailLineItems = new Data::DataSource(FDMInvoicingRetail->FDMemTableInvoiceLineItems, this);
    }
    FFrameTicketDateFilter = Ui::Create<TFrameTicketDateFilter>(owner);
    createInvoiceActions();
    createInvoiceLayout();
    createInvoiceMenus();
    // Restored with the base's stored properties in AfterConstruction.
    cxPropertiesStore1->addProperty(dxLayoutGroupPivotGrid, QStringLiteral("dxLayoutGroupPivotGrid.Expanded"), "expanded");
}

TFrameEditorInvoice::~TFrameEditorInvoice()
{
    // The list belongs to the data module and may post or delete while the base frame closes.
    disconnect(FListPosted);
    disconnect(FListDeleted);
    delete FFramePivotGrid;
    FFramePivotGrid = nullptr;
    delete FDMInvoicing;
    FDMInvoicing = nullptr;
    delete FFrameTicketDateFilter;
    FFrameTicketDateFilter = nullptr;
}

void TFrameEditorInvoice::createInvoiceActions()
{
    ActionFilterAfterApply = ActionListUser->add(QStringLiteral("ActionFilterAfterApply"), QStringLiteral("ActionFilterAfterApply"));
    ActionFilterAfterApply->setVisible(false);
    connect(ActionFilterAfterApply, &QAction::triggered, this, &TFrameEditorInvoice::ActionFilterAfterApplyExecute);

    // Read by invoice printing; it has no effect of its own.
    ActionDebug = ActionListUser->add(QStringLiteral("ActionDebug"), QStringLiteral("ActionDebug"), QString(), -1,
                                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    ActionDebug->setCheckable(true);
    ActionDebug->setVisible(false);
    ActionDebug->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActionDebug);

    // The base leaves the designer to the editors that have a layout to design.
    connect(ActionReportDesigner, &QAction::triggered, this, [this] {
        try {
            ActionReportDesignerExecute();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    });

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionExportDMInvoicing = ActionList1->add(QStringLiteral("ActionExportDMInvoicing"), QStringLiteral("ActionExportDMInvoicing"));
    ActionExportDMInvoicing->setVisible(false);
    connect(ActionExportDMInvoicing, &QAction::triggered, this, &TFrameEditorInvoice::ActionExportDMInvoicingExecute);
}

// The root runs from left to right: the date filter, a splitter, and the base's column of
// grid controls above the navigation row. The grid's column gets the summary below the grid.
void TFrameEditorInvoice::createInvoiceLayout()
{
    Ui::LayoutGroup *root = dxLayoutControl1Group_Root;
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupFilterDate = root->addGroup(QStringLiteral("dxLayoutGroupFilterDate"), QStringLiteral("Ticket Date Filter"));
    dxLayoutGroupFilterDate->setCaptionVisible(false);
    dxLayoutGroupFilterDate->setShowBorder(false);
    dxLayoutGroupFilterDate->setExpandButton(true);
    dxLayoutItemFrameTicketDateFilter =
        dxLayoutGroupFilterDate->addItem(QStringLiteral("dxLayoutItemFrameTicketDateFilter"), QStringLiteral("Ticket Date Filter"), nullptr);
    dxLayoutSplitterItem1 = root->addItem(QStringLiteral("dxLayoutSplitterItem1"), QString(), divider(this, QFrame::VLine));
    dxLayoutSplitterItem1->setCaptionVisible(false);
    // The filter stands first, the editor's column after it.
    dxLayoutControl1->moveItem(dxLayoutGroupFilterDate, root, 0);
    dxLayoutControl1->moveItem(dxLayoutSplitterItem1, root, 1);

    // The invoices have no edit controls of their own.
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    ActionLayoutVisibleEditControls->setVisible(false);
    createSummaryGroup();
    createOwedImportFilesGroup();
    dxLayoutControl1->clearUndoHistory();
}

void TFrameEditorInvoice::createSummaryGroup()
{
    Ui::LayoutGroup *column = dxLayoutControl1GroupGrid;
    dxLayoutSplitterItem2 = column->addItem(QStringLiteral("dxLayoutSplitterItem2"), QString(), divider(this, QFrame::HLine));
    dxLayoutSplitterItem2->setCaptionVisible(false);
    dxLayoutSplitterItem2->setVisible(false);
    dxLayoutGroupPivotGrid = column->addGroup(QStringLiteral("dxLayoutGroupPivotGrid"), QStringLiteral("Invoice Summary"));
    dxLayoutGroupPivotGrid->setExpandButton(true);
    dxLayoutGroupPivotGrid->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupPivotGrid->setVisible(false);

    dxFormattedLabel1 = new Ui::MarkupLabel(this);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setWordWrap(true);
    dxFormattedLabel1->setFixedWidth(361);
    dxFormattedLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dxFormattedLabel1->setMarkup(CategoriesMarkup());
    dxLayoutItem1 = dxLayoutGroupPivotGrid->addItem(QStringLiteral("dxLayoutItem1"), QString(), dxFormattedLabel1);
    dxLayoutItem1->setCaptionVisible(false);

    cxLabelPivotGrid = new QLabel(this);
    cxLabelPivotGrid->setObjectName(QStringLiteral("cxLabelPivotGrid"));
    dxLayoutItemPivotGrid = dxLayoutGroupPivotGrid->addItem(QStringLiteral("dxLayoutItemPivotGrid"), QString(), cxLabelPivotGrid);
    dxLayoutItemPivotGrid->setCaptionVisible(false);

    // Not placed in the layout: it holds the text that the summary prints as its footnotes.
    dxLayoutLabeledItem1 = new QLabel(CategoriesText, this);
    dxLayoutLabeledItem1->setObjectName(QStringLiteral("dxLayoutLabeledItem1"));
    dxLayoutLabeledItem1->hide();
}

void TFrameEditorInvoice::makeSplitButton(const QString &buttonName, QMenu *menu)
{
    auto *button = findChild<QToolButton *>(buttonName);
    if (!button)
        return;
    SetToolButtonMenu(button, menu, QToolButton::MenuButtonPopup, 40);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, menu, [button, menu](const QPoint &at) { menu->popup(button->mapToGlobal(at)); });
}

void TFrameEditorInvoice::createInvoiceMenus()
{
    PopupMenuPrint = new QMenu(this);
    PopupMenuPrint->setObjectName(QStringLiteral("PopupMenuPrint"));
    PopupMenuItemPrintGrid = PopupMenuPrint->addAction(QStringLiteral("Grid..."));
    PopupMenuItemPrintGrid->setObjectName(QStringLiteral("PopupMenuItemPrintGrid"));
    PopupMenuItemPrintGrid->setToolTip(QStringLiteral("Grid..."));
    connect(PopupMenuItemPrintGrid, &QAction::triggered, this, &TFrameEditorInvoice::PopupMenuItemPrintGridClick);
    PopupMenuItemPrintPivotGrid = PopupMenuPrint->addAction(QStringLiteral("Pivot Table..."));
    PopupMenuItemPrintPivotGrid->setObjectName(QStringLiteral("PopupMenuItemPrintPivotGrid"));
    PopupMenuItemPrintPivotGrid->setToolTip(QStringLiteral("Pivot Table..."));
    connect(PopupMenuItemPrintPivotGrid, &QAction::triggered, this, &TFrameEditorInvoice::PopupMenuItemPrintPivotGridClick);
    PopupMenuItemPrintInvoice = PopupMenuPrint->addAction(QStringLiteral("Invoice..."));
    PopupMenuItemPrintInvoice->setObjectName(QStringLiteral("PopupMenuItemPrintInvoice"));
    PopupMenuItemPrintInvoice->setToolTip(QStringLiteral("Invoice..."));
    connect(PopupMenuItemPrintInvoice, &QAction::triggered, ActionFilePrint, &QAction::trigger);

    PopupMenuExport = new QMenu(this);
    PopupMenuExport->setObjectName(QStringLiteral("PopupMenuExport"));
    MenuItemExportGrid = PopupMenuExport->addAction(QStringLiteral("Grid..."));
    MenuItemExportGrid->setObjectName(QStringLiteral("MenuItemExportGrid"));
    connect(MenuItemExportGrid, &QAction::triggered, ActionQGridExport, &QAction::trigger);
    MenuItemExportPivotGrid = PopupMenuExport->addAction(QStringLiteral("Pivot Table..."));
    MenuItemExportPivotGrid->setObjectName(QStringLiteral("MenuItemExportPivotGrid"));
    connect(MenuItemExportPivotGrid, &QAction::triggered, this, &TFrameEditorInvoice::MenuItemExportPivotGridClick);

    PopupMenuEmail = new QMenu(this);
    PopupMenuEmail->setObjectName(QStringLiteral("PopupMenuEmail"));
    ActionQGridEmail->setText(QStringLiteral("Grid"));
    PopupMenuEmail->addAction(ActionQGridEmail);
    MenuItemEmailInvoice = PopupMenuEmail->addAction(QStringLiteral("Invoice..."));
    MenuItemEmailInvoice->setObjectName(QStringLiteral("MenuItemEmailInvoice"));
    MenuItemEmailInvoice->setToolTip(QStringLiteral("Invoice..."));
    connect(MenuItemEmailInvoice, &QAction::triggered, ActionEmail, &QAction::trigger);

    makeSplitButton(QStringLiteral("cxButtonFilePrint"), PopupMenuPrint);
    makeSplitButton(QStringLiteral("cxButtonQGridExport"), PopupMenuExport);
    makeSplitButton(QStringLiteral("cxButtonEmail"), PopupMenuEmail);
    updatePivotMenus();
}

// The pivot entries need the pivot, which the first summary makes.
void TFrameEditorInvoice::updatePivotMenus()
{
    PopupMenuItemPrintPivotGrid->setEnabled(FFramePivotGrid != nullptr);
    MenuItemExportPivotGrid->setEnabled(FFramePivotGrid != nullptr);
}

void TFrameEditorInvoice::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    TFrameTicketDateFilter *filter = FFrameTicketDateFilter;
    filter->setObjectName(QLatin1String(metaObject()->className()) + QLatin1Char('_') + QLatin1String(filter->metaObject()->className()));
    filter->ActionAfterApply = ActionFilterAfterApply;
    dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    delete dxLayoutItemFrameTicketDateFilter->replaceControl(filter);
    dxLayoutItemFrameTicketDateFilter->setVisible(true);
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
    // The filter works on the chosen ticket table itself, never on its table of deleted tickets.
    filter->dxLayoutGroupTicketState->setVisible(false);
    dxLayoutGroupFilterDate->setWidth(300);
    filter->DateRangeTableName = QStringLiteral("vndrel30_invoice");
    filter->DateFieldName = QStringLiteral("invoice_date");
    ActionImport->setEnabled(false);
    ActionReportDesigner->setEnabled(DesignerRightsCheck()());
    FNewRowActions->setNoNewRowReason(tr("Invoices are made from tickets by Post Tickets: none is added here"));
    readOwedImportFilesWithTheList(false);
}

void TFrameEditorInvoice::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    Data::Dataset *list = dataSource ? dataSource->dataSet() : nullptr;
    FFrameTicketDateFilter->SetDataSet(list);
    disconnect(FListPosted);
    disconnect(FListDeleted);
    if (list) {
        // Connected after the data module's own handlers, which apply the change first.
        FListPosted = connect(list, &Data::Dataset::afterPost, this, &TFrameEditorInvoice::ListedInvoicesChanged);
        FListDeleted = connect(list, &Data::Dataset::afterDelete, this, &TFrameEditorInvoice::ListedInvoicesChanged);
    }
    using B = Ui::DBNavigator::Button;
    cxDBNavigatorFrameEditor->setButtonVisible(B::Insert, false);
    cxDBNavigatorFrameEditor->setButtonVisible(B::Append, false);
    FColumnsPending = true;
}

void TFrameEditorInvoice::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *list = DataSourceFrameEditor->dataSet();
    if (!list)
        return;
    // A closed list opens again with the filter's next apply, which may bring other fields.
    if (list->state() == Data::DatasetState::Inactive)
        FColumnsPending = true;
    if (list->state() == Data::DatasetState::Browse)
        setUpInvoiceGrid();
    if (list->state() == Data::DatasetState::Browse && FOwedImportFilesAwaitTheList)
        readOwedImportFilesWithTheList(true);
}

// Columns come from the list's fields when it was opened; the layout the user saved is loaded
// last and wins, also over the best fit that every return to browse state makes.
void TFrameEditorInvoice::setUpInvoiceGrid()
{
    TFrameQGrid *frame = GetFrameQGrid();
    if (!frame)
        return;
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    Data::Dataset *list = BoundDataSet();
    if (FColumnsPending && list && list->isActive()) {
        FColumnsPending = false;
        InitQGridInvoice(frame->cxGridFrameQGrid, view, GetDataSource());
        view->keyFieldNames = InvoiceNumberField;
        ApplySelectionOptions(view);
        ApplyGridBestFit(view);
    }
    frame->RestoreLayout();
}

void TFrameEditorInvoice::AddSelectedRowInvoiceNumber(TInvoiceNumberList &list, const QVariant &invoiceNumber)
{
    if (invoiceNumber.isNull())
        return;
    bool whole = false;
    const qint64 number = invoiceNumber.toLongLong(&whole);
    if (whole)
        list.Add(number);
}

void TFrameEditorInvoice::CollectSelectedInvoiceNumbers(Ui::GridTableView *dataController, TInvoiceNumberList &list)
{
    list.Clear();
    if (!dataController || dataController->selectedRecordCount() < 2)
        return;
    Data::Dataset *rows = dataController->dataSource() ? dataController->dataSource()->dataSet() : nullptr;
    Data::Field *number = rows ? rows->findField(InvoiceNumberField) : nullptr;
    if (!number)
        return;
    // Read in place: the list's current row stays where the user left it.
    for (int record : dataController->selectedRecordIndexes())
        AddSelectedRowInvoiceNumber(list, rows->valueAt(record, number));
}

void TFrameEditorInvoice::CollectListedInvoiceNumbers()
{
    FInvoiceNumbers.Clear();
    Data::Dataset *list = BoundDataSet();
    if (!list || !list->isActive())
        return;
    Data::Field *number = list->findField(InvoiceNumberField);
    if (!number)
        return;
    const Data::ControlsDisabled quiet(list);
    for (list->first(); !list->eof(); list->next())
        AddSelectedRowInvoiceNumber(FInvoiceNumbers, number->value());
    list->first();
}

QString TFrameEditorInvoice::InvoiceNumbersWhereClause(const TInvoiceNumberList &list)
{
    if (list.IsEmpty())
        return QString();
    if (list.Count() == 1)
        return QStringLiteral("WHERE t1.invoice_number = ") + list.At(0).text;
    return QStringLiteral("WHERE t1.invoice_number IN (") + list.CommaText() + QLatin1Char(')');
}

void TFrameEditorInvoice::ActionFilterAfterApplyExecute()
{
    try {
        summariseListedInvoices();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

QString TFrameEditorInvoice::ListedInvoicesText()
{
    TInvoiceNumberList listed;
    Data::Dataset *list = BoundDataSet();
    Data::Field *number = list && list->isActive() ? list->findField(InvoiceNumberField) : nullptr;
    if (number)
        for (int row = 0; row < list->recordCount(); ++row)
            AddSelectedRowInvoiceNumber(listed, list->valueAt(row, number));
    return listed.CommaText();
}

void TFrameEditorInvoice::ListedInvoicesChanged()
{
    if (FSummarisedInvoices.isEmpty() || ListedInvoicesText() == FSummarisedInvoices)
        return;
    Data::Dataset *list = BoundDataSet();
    const int current = list->recNo();
    try {
        summariseListedInvoices();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
    // The user stays on the row they changed.
    if (current > 0 && current <= list->recordCount())
        list->setRecNo(current);
}

void TFrameEditorInvoice::summariseListedInvoices()
{
    const BusyCursor busy;
    ClearInvoiceSummary();
    FDMInvoicing->CloseQueries();
    CollectListedInvoiceNumbers();
    FSummarisedInvoices = FInvoiceNumbers.CommaText();
    if (FInvoiceNumbers.IsEmpty()) {
        // No line items of invoices that are no longer listed stay behind for the export.
        FDMInvoicing->ClearInvoiceLineItems();
        if (FDMInvoicingRetail && FDMInvoicingRetail->FDMemTableInvoiceLineItems->isActive())
            FDMInvoicingRetail->FDMemTableInvoiceLineItems->emptyDataSet();
        return;
    }
    auto *list = qobject_cast<Data::Query *>(BoundDataSet());
    const Data::Macro *table = list ? list->findMacro(QStringLiteral("table_name")) : nullptr;
    const QString tableName = table ? table->value() : QString();
    if (FDMInvoicingRetail) {
        FDMInvoicingRetail->SetTableName(tableName);
        FDMInvoicingRetail->SetWhereClause(InvoiceNumbersWhereClause(FInvoiceNumbers));
        FDMInvoicingRetail->BuildInvoiceLineItems();
    } else {
        FDMInvoicing->SetTableName(tableName);
        FDMInvoicing->SetWhereClause(InvoiceNumbersWhereClause(FInvoiceNumbers));
        FDMInvoicing->BuildInvoiceLineItems();
    }
    BuildInvoiceSummary();
}

bool TFrameEditorInvoice::ListsRetailInvoices() const
{
    constexpr int RetailViewType = 5;
    return FWeighOutSettings && FWeighOutSettings->WeighOutViewType == RetailViewType;
}

Data::DataSource *TFrameEditorInvoice::LineItemSource() const
{
    return FRetailLineItems ? FRetailLineItems : FDMInvoicing->DataSourceInvoiceLineItem;
}

void TFrameEditorInvoice::ActionExportExecute()
{
    ActionExportDMInvoicing->trigger();
}

void TFrameEditorInvoice::ActionExportDMInvoicingExecute()
{
    // The line items of the invoices listed are what is exported: with none listed the user is
    // told so, not left wondering what the item did.
    const Data::DataSource *lines = LineItemSource();
    if (!lines || !lines->dataSet() || !lines->dataSet()->isActive()) {
        Ui::MessageDlg(QStringLiteral("No invoices are listed, so there are no line items to export.\n\nChoose the days of the invoices to export first."),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    // The module's own export shows what goes wrong with the file; nothing else is caught here.
    const std::unique_ptr<TDMImportExport> exporter = std::make_unique<TDMImportExport>(nullptr);
    exporter->SetDialogParent(this);
    exporter->ListName = QStringLiteral("Invoice Line Items");
    exporter->SetDataSource(LineItemSource());
    exporter->ActionExport->trigger();
}

void TFrameEditorInvoice::PopupMenuItemPrintGridClick()
{
    if (TFrameQGrid *frame = GetFrameQGrid())
        frame->GridPrint->trigger();
}
