/*
 * Builds the tabbed form on which a material is edited, with its prices, ticket options and two
 * grids of dependent rows. The constructor creates everything once, including tabs that stay
 * hidden, and the later methods rely on those objects being there. A change of dataset state locks
 * the grids while a new material is unsaved and fits the control widths when browsing. Saving
 * stores the material first, then the open grid rows, and finally reloads the shared list of
 * sources. A small action prepares the column defaults before an import.
 */
#include "MasterData/Editors/FrameEditorMaterial.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Accounting/DMImportExport.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Modules/DMMaterial.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace EditorControls;

namespace {

// Makes a grid view for rows that belong to the material, with deletion allowed and a reduced
// navigator. The view is a child of the given owner, which destroys it, so the caller need not.
Ui::GridTableView *subTableView(QWidget *owner, const QString &name)
{
    auto *view = new Ui::GridTableView(owner);
    view->setObjectName(name);
    view->options.groupByBox = false;
    view->options.deleting = true;
    view->setNavigatorVisible(true);
    // The options are plain fields, so the view has to be told once they have been set.
    view->optionsChanged();
    using B = Ui::DBNavigator::Button;
    // These tables are edited in place, so the paging, bookmark, filter and edit buttons are taken
    // away. Post is not in the list, and ActionFileSaveExecute clicks it from code.
    for (B hidden : {B::First, B::PriorPage, B::NextPage, B::Last, B::Edit, B::SaveBookmark, B::GotoBookmark, B::Filter})
        view->navigator()->setButtonVisible(hidden, false);
    return view;
}

} // namespace

// Builds the tabs in display order. Controls are bound to the material's dataset by field name, so
// a renamed column has to be changed here as well.
TFrameEditorMaterial::TFrameEditorMaterial(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorMaterial"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupMaterialID"), QStringLiteral("Material ID"));
    cxDBTextEditMaterialCode = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEditMaterialCode"), QStringLiteral("Material ID:"),
                                           QStringLiteral("material_code"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"), QStringLiteral("If Material ID is empty, an ID will be generated automatically"));
    // The note is fetched back by item name and kept hidden until a state change lets
    // ShowAutoIdNote decide.
    dxLayoutLabeledItemAutoGen = FindItem(this, QStringLiteral("dxLayoutLabeledItemAutoGen"));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    cxDBLookupComboBoxDescription = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxDescription"),
                                                   QStringLiteral("Description:"), QStringLiteral("description"));
    cxDBLookupComboBoxParentName = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxParentName"), QStringLiteral("Category:"),
                                                  QStringLiteral("parent_name"));
    cxDBLookupComboBoxSource = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxSource"), QStringLiteral("Source:"),
                                              QStringLiteral("source"));
    Ui::LayoutGroup *unitRow = AddRow(general, QStringLiteral("dxLayoutGroupTicketUnit"), QStringLiteral("Ticket Unit"));
    cxDBLookupComboBoxUnitID = AddLookupCombo(this, unitRow, QStringLiteral("cxDBLookupComboBoxUnitID"), QStringLiteral("Ticket unit:"),
                                              QStringLiteral("ticket_unit"), false);
    AddNote(unitRow, QStringLiteral("dxFormattedLabel1"), QStringLiteral("Ticket unit must be [B]kg[/B] or [B]lbs[/B]"));

    Ui::LayoutGroup *pricing = AddTab(tabs, QStringLiteral("dxLayoutGroupPricing"), QStringLiteral("Pricing"));
    // Puts the sales and cost groups side by side, so selling and buying prices can be compared in
    // one view.
    pricing->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *sales = pricing->addGroup(QStringLiteral("dxLayoutGroupSales"), QStringLiteral("Sales"));
    cxDBLookupComboBoxInvoiceUnit = AddLookupCombo(this, sales, QStringLiteral("cxDBLookupComboBoxInvoiceUnit"), QStringLiteral("Unit:"),
                                                   QStringLiteral("invoice_unit"), false);
    cxDBTextEditUnitPrice = AddTextEdit(this, sales, QStringLiteral("cxDBTextEditUnitPrice"), QStringLiteral("Unit price ($):"),
                                        QStringLiteral("unit_price"));
    cxDBTextEditAdditionalFee = AddTextEdit(this, sales, QStringLiteral("cxDBTextEditAdditionalFee"), QStringLiteral("Additional fee ($):"),
                                            QStringLiteral("additional_fee"));
    cxDBTextEditMinimumCharge = AddTextEdit(this, sales, QStringLiteral("cxDBTextEditMinimumCharge"), QStringLiteral("Minimum ($):"),
                                            QStringLiteral("minimum_charge"));
    // This list has no helper of its own, so the object name is set by hand, and the layout item's
    // name is derived from it by ItemNameOf.
    cxDBCheckComboBoxTaxesPayable = new TDBCheckComboBox(DataSourceFrameEditor, QStringLiteral("taxes_payable"), this);
    cxDBCheckComboBoxTaxesPayable->setObjectName(QStringLiteral("cxDBCheckComboBoxTaxesPayable"));
    sales->addItem(ItemNameOf(cxDBCheckComboBoxTaxesPayable->objectName()), QStringLiteral("Taxes payable:"), cxDBCheckComboBoxTaxesPayable);
    cxDBTextEditChargeCode = AddTextEdit(this, sales, QStringLiteral("cxDBTextEditChargeCode"), QStringLiteral("AR Account:"),
                                         QStringLiteral("charge_code"));
    Ui::LayoutGroup *cost = pricing->addGroup(QStringLiteral("dxLayoutGroupCost"), QStringLiteral("Cost"));
    cxDBLookupComboBoxCostUnit = AddLookupCombo(this, cost, QStringLiteral("cxDBLookupComboBoxCostUnit"), QStringLiteral("Unit:"),
                                                QStringLiteral("cost_unit"), false);
    cxDBTextEditCostRate = AddTextEdit(this, cost, QStringLiteral("cxDBTextEditCostRate"), QStringLiteral("Unit price ($):"),
                                       QStringLiteral("cost_rate"));
    cxDBTextEditCostFee = AddTextEdit(this, cost, QStringLiteral("cxDBTextEditCostFee"), QStringLiteral("Additional fee ($):"),
                                      QStringLiteral("cost_fee"));
    cxDBTextEditCostCode = AddTextEdit(this, cost, QStringLiteral("cxDBTextEditCostCode"), QStringLiteral("AP Account:"),
                                       QStringLiteral("cost_code"));

    Ui::LayoutGroup *printing = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketPrinting"), QStringLiteral("Ticket Printing"));
    cxDBLookupComboBoxTicketTable = AddLookupCombo(this, printing, QStringLiteral("cxDBLookupComboBoxTicketTable"),
                                                   QStringLiteral("Ticket Table:"), QStringLiteral("ticket_table"), false);
    cxDBCheckBoxPrintTicket = AddCheckBox(this, printing, QStringLiteral("cxDBCheckBoxPrintTicket"), QStringLiteral("Print Ticket"),
                                          QStringLiteral("print_ticket"));
    cxDBCheckBoxPrintBarcode = AddCheckBox(this, printing, QStringLiteral("cxDBCheckBoxPrintBarcode"), QStringLiteral("Print Barcode"),
                                           QStringLiteral("print_barcode"));

    // The container tab is built in full even though it is hidden below, because the state change
    // and save methods use its view and note without checking for null.
    dxLayoutGroupContainer = AddTab(tabs, QStringLiteral("dxLayoutGroupContainer"), QStringLiteral("Container"));
    cxGridContainerDBTableView1 = subTableView(this, QStringLiteral("cxGridContainerDBTableView1"));
    WithholdWithRecord(cxGridContainerDBTableView1);
    dxLayoutGroupContainer->addItem(QStringLiteral("dxLayoutItemGridContainer"), QString(), cxGridContainerDBTableView1)->setCaptionVisible(false);
    AddNote(dxLayoutGroupContainer, QStringLiteral("dxLayoutLabeledItem3"),
            QStringLiteral("Containers cannot be accessed until the new Material has been saved"));
    // Kept as a member so the note can be shown while a new material is unsaved, which is when the
    // grid is disabled.
    dxLayoutLabeledItem3 = FindItem(this, QStringLiteral("dxLayoutLabeledItem3"));
    dxLayoutLabeledItem3->setVisible(false);
    dxLayoutGroupDrying = AddTab(tabs, QStringLiteral("dxLayoutGroupDrying"), QStringLiteral("Drying"));
    cxGridDryingDBTableView1 = subTableView(this, QStringLiteral("cxGridDryingDBTableView1"));
    // Registered in the same way as the container view, so both grids follow the material's record
    // alike.
    WithholdWithRecord(cxGridDryingDBTableView1);
    dxLayoutGroupDrying->addItem(QStringLiteral("dxLayoutItemGridDrying"), QString(), cxGridDryingDBTableView1)->setCaptionVisible(false);
    AddNote(dxLayoutGroupDrying, QStringLiteral("dxLayoutLabeledItem4"),
            QStringLiteral("The Drying table cannot be accessed until the new Material has been saved"));
    dxLayoutLabeledItem4 = FindItem(this, QStringLiteral("dxLayoutLabeledItem4"));
    dxLayoutLabeledItem4->setVisible(false);
    // The containers stay hidden as designed. A grain site grades its loads by the material's
    // drying table, which is entered and corrected here.
    constexpr int AgriculturalViewType = 2;
    dxLayoutGroupContainer->setVisible(false);
    // The setting is read once, here. An editor that is already open keeps its tabs when the view
    // type changes, and the new choice shows in the next editor made. Any value other than 2 hides
    // the drying tab.
    dxLayoutGroupDrying->setVisible(TWeighOutSettings().WeighOutViewType == AgriculturalViewType);
    // A file of materials without their units (the README's columns) gives each the site's
    // default units, as a material added here gets them: a unit left empty sells by the piece.
    auto *beforeImport = new QAction(this);
    // The columns are worked out when the action is triggered and not when the form is built, so
    // FImportExport has to exist only by then; without it the action does nothing.
    connect(beforeImport, &QAction::triggered, this, [this] {
        if (FImportExport)
            FImportExport->DerivedColumns = TDMMaterial::ImportDerivedColumns();
    });
    // The action is a child of this frame, which also destroys it. The base class pointer is the
    // sole link to it from elsewhere in this code.
    FBeforeImportAction = beforeImport;
}

// Runs on every change of state of the material's dataset, after the base class has dealt with it.
// The locking of the grids applies in all states, while the fitting of widths is left for
// browsing.
void TFrameEditorMaterial::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    // A new material is not stored yet, so child rows would have no parent to belong to. While
    // inserting, both grids are disabled and their notes shown; leaving that state reverses both.
    const bool inserting = dataset->state() == Data::DatasetState::Insert;
    dxLayoutLabeledItem3->setVisible(inserting);
    dxLayoutLabeledItem4->setVisible(inserting);
    cxGridContainerDBTableView1->setEnabled(!inserting);
    cxGridDryingDBTableView1->setEnabled(!inserting);
    // Widths are fitted only when browsing, so the controls do not change size under the user's
    // hands during an edit or insert.
    if (dataset->state() != Data::DatasetState::Browse)
        return;
    const Data::Field *code = dataset->findField(QStringLiteral("material_code"));
    // A missing code field counts as width 0. With a display width of 10, the calls below pass 20
    // for the description and 10 for the source, which ties both to the width of the code;
    // category and unit pass 0.
    const int codeWidth = code ? code->displayWidth() : 0;
    FitControlToFieldWidth(cxDBTextEditMaterialCode, code, 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxDescription, dataset->findField(QStringLiteral("description")), codeWidth * 2, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxParentName, dataset->findField(QStringLiteral("parent_name")), 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxSource, dataset->findField(QStringLiteral("source")), codeWidth, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxUnitID, dataset->findField(QStringLiteral("ticket_unit")), 0, 2);
}

// Saves the material before its child rows, since the rows depend on it. The order matters most
// for a new material, which has to be stored before anything can refer to it.
void TFrameEditorMaterial::ActionFileSaveExecute()
{
    TFrameEditor::ActionFileSaveExecute();
    // An unfinished row in either grid would otherwise stay open after the save. It is posted
    // through the navigator's button, as if the user had clicked it, and a view without a dataset
    // or without an open row is passed over.
    for (Ui::GridTableView *view : {cxGridContainerDBTableView1, cxGridDryingDBTableView1})
        if (Data::Dataset *rows = view->dataSet();
            rows && (rows->state() == Data::DatasetState::Edit || rows->state() == Data::DatasetState::Insert))
            view->navigator()->clickButton(Ui::DBNavigator::Button::Post);
    // The sources change only with a material stored; one not stored (another computer holds the
    // table) is open again as typed, and reading the sources now would meet the same hold.
    const Data::Dataset *material = BoundDataSet();
    // Browse state alone is not enough, as changes may still be waiting to be written;
    // updatesPending rules that out. The reload lets a source typed for the first time appear in
    // the lookup list, and it is skipped when there is no lookup module or no bound dataset.
    if (DMLookupTables && material && material->state() == Data::DatasetState::Browse && !material->updatesPending())
        DMLookupTables->LoadSources();
}
