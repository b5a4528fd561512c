/*
 * Describes the record editors to the shell: a register function fills a TTileScreen with
 * callbacks and passes it on through registerEditor. In the usual path createDataModule makes the
 * table's module, create fetches it with moduleOf, makeEditor opens the records and binds the
 * editor, the lookup boxes get their lists, and setUpViews builds the inspector and grid.
 * refreshLookups then brings the shared DMLookupTables up to date with the edited table. That
 * global may be null, so it is tested before use. Price rules and orders have no module in the
 * context and bring their own data.
 */
#include "MasterData/Tiles/EditorTileScreens.h"

#include "Shell/TileScreens.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitVerticalGrid.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMDestination.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMTaxRate.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCompany.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "MasterData/Editors/FrameEditorDestination.h"
#include "MasterData/Editors/FrameEditorSource.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMaterial.h"
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "MasterData/Editors/FrameEditorPriceRule.h"
#include "MasterData/Editors/FrameEditorTaxRate.h"
#include "MasterData/Editors/FrameEditorVehicleType.h"
#include "MasterData/Editors/FrameEditorZone.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/TicketEditors/TicketNumberTileScreen.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/Modules/InitQGridMasterData.h"
#include "Grids/Modules/InitQGridReferenceTables.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/PriceRules/VdPriceRule.h"

using EditorControls::BindEditItem;
using EditorControls::BindLookupItem;

namespace {

// Every editor asks about an edit left on it while it still shows, before the start screen comes back.
void registerEditor(const QString &screenClass, TTileScreen screen)
{
    // A screen that already has its own beforeLeave keeps it, as the order editor does; only an
    // empty one gets the shared question.
    if (!screen.beforeLeave)
        screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return TFrameEditor::AskToSaveChangesOf(page); };
    TileScreens::Register(screenClass, screen);
}

// The cast is unchecked: Module must be the type that the same screen's createDataModule made, or
// using the result is undefined behaviour.
template <class Module>
Module *moduleOf(TTileScreenContext &context)
{
    return static_cast<Module *>(context.dataModule);
}

// The steps every editor tile shares: the editor made with the main window as owner, no inner
// margins, bound to the module's source, whose data is open. Its records are read beside the
// window: where another computer holds their table the editor opens without them, told once,
// and reads them once the table is free.
template <class Editor>
Editor *makeEditor(TTileScreenContext &context, Data::DataSource *source)
{
    // A null source, or one without a dataset, is tolerated: nothing is opened and the editor
    // still gets the source as it is.
    Data::Dataset *records = source ? source->dataSet() : nullptr;
    // Only a query that is not active yet is read through TFirstListReads. An active query and a
    // dataset of another kind both take the else branch and get a plain open().
    if (auto *query = qobject_cast<Data::Query *>(records); query && !query->isActive())
        TFirstListReads().Open(*query, QStringLiteral("Reading the records..."));
    else if (records)
        records->open();
    Editor *editor = Ui::Create<Editor>(context.mainWindow);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->SetDataSource(source);
    return editor;
}

// A table's own column set-up: the grid, its table view and the module that owns the table.
using TGridSetUp = std::function<bool(Ui::Grid *grid, Ui::GridTableView *view, QObject *module)>;

// The inspector and the grid of an editor, each from its table's own set-up (from the fields
// for a table that has none), then the grid's saved layout and print settings.
void setUpViewsNow(TFrameEditor *editor, const TInitVerticalGridProc &inspector, QObject *module, const TGridSetUp &grid);

void setUpViews(TFrameEditor *editor, const TInitVerticalGridProc &inspector, QObject *module, const TGridSetUp &grid)
{
    // The arguments are captured by value, so the callback does not depend on this call's
    // parameters when it runs. Editor and module are copied as pointers only and must still be
    // alive then.
    editor->SetUpViewsFromTheRecords([editor, inspector, module, grid] { setUpViewsNow(editor, inspector, module, grid); });
}

void setUpViewsNow(TFrameEditor *editor, const TInitVerticalGridProc &inspector, QObject *module, const TGridSetUp &grid)
{
    // An empty std::function tests false, so a caller passing nullptr gets an inspector built from
    // the fields. A lambda that does nothing counts as set and leaves the inspector alone, which
    // the customer editor relies on.
    if (inspector)
        inspector(editor->cxDBVerticalGridFrameEditor, module, QString());
    else
        editor->InitInspectorFromFields();
    TFrameQGrid *frame = editor->GetFrameQGrid();
    // Both a set-up and a grid frame are needed for the table's own columns; if either is missing,
    // InitGridFromFields takes over. The bool that the set-up returns is not read, so returning
    // false changes nothing here.
    if (grid && frame) {
        grid(frame->cxGridFrameQGrid, frame->cxGridFrameQGridDBTableView1, module);
        ApplyGridBestFit(frame->cxGridFrameQGridDBTableView1);
    } else {
        editor->InitGridFromFields();
    }
    // Restored last, when the columns exist, so that the saved layout is applied over the best fit
    // and not the other way round.
    if (frame)
        frame->RestoreLayout();
}

// The set-ups that name the data source they build from.
TGridSetUp carrierGrid(const QString &dataSourceName,
                       bool (*setUp)(Ui::Grid *, Ui::GridTableView *, QObject *, const QString &))
{
    // Fits a four-argument set-up to TGridSetUp by fixing its last argument. With
    // "DataSourceDriver" and InitQGridDriver, a call f(grid, view, module) becomes
    // InitQGridDriver(grid, view, module, "DataSourceDriver").
    return [dataSourceName, setUp](Ui::Grid *grid, Ui::GridTableView *view, QObject *module) { return setUp(grid, view, module, dataSourceName); };
}

void bindUnits(const TPricingEdits &pricing)
{
    // Without the shared lists the edits stay unbound, but the page still opens.
    if (!DMLookupTables)
        return;
    BindLookupItem(pricing.ChargeUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID);
    BindLookupItem(pricing.PayUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID);
    // qobject_cast gives null both for a null pointer and for a widget of another class, so in
    // either case the taxes are passed over silently.
    if (auto *taxes = qobject_cast<TDBCheckComboBox *>(pricing.TaxesPayable))
        taxes->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
}

void registerTaxes()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMTaxRate>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMTaxRate *module = moduleOf<TDMTaxRate>(context);
        auto *editor = makeEditor<TFrameEditorTaxRate>(context, module->DataSourceTaxRate);
        // The tax types come from the editor's own module, so this box does not depend on
        // DMLookupTables.
        BindLookupItem(editor->cxDBLookupComboBox1, module->cxEditRepositoryTaxRateLookupComboBoxTaxType);
        setUpViews(editor, InitVerticalGridTaxRate, module, InitQGridTaxRate);
        return editor;
    };
    // Hands the module's live query to the shared lists instead of reloading them. The module must
    // therefore still exist when this runs, so this screen must not set refreshAfterFreeingModule.
    screen.refreshLookups = [](TTileScreenContext &context) {
        if (DMLookupTables)
            DMLookupTables->SetTaxRates(moduleOf<TDMTaxRate>(context)->QueryTaxRate);
    };
    registerEditor(QStringLiteral("TFrameEditorTaxRate"), screen);
}

void registerVehicleTypes()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMVehicleType>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMVehicleType *module = moduleOf<TDMVehicleType>(context);
        auto *editor = makeEditor<TFrameEditorVehicleType>(context, module->DataSourceVehicleType);
        BindLookupItem(editor->cxDBLookupComboBoxDescription, module->cxEditRepositoryVehicleTypeLookupComboBoxDescription);
        // Pricing groups the charge unit, pay unit and tax edits, so one call binds all three; the
        // zone editor shares the same helper.
        bindUnits(editor->Pricing);
        setUpViews(editor, InitVerticalGridVehicleType, module, InitQGridVehicleType);
        return editor;
    };
    // As with the tax rates, the query is taken from the module in the context, which has to
    // outlive this call.
    screen.refreshLookups = [](TTileScreenContext &context) {
        if (DMLookupTables)
            DMLookupTables->SetVehicleTypes(moduleOf<TDMVehicleType>(context)->QueryVehicleType);
    };
    registerEditor(QStringLiteral("TFrameEditorVehicleType"), screen);
}

void registerZones()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMZone>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMZone *module = moduleOf<TDMZone>(context);
        auto *editor = makeEditor<TFrameEditorZone>(context, module->DataSourceZone);
        BindLookupItem(editor->cxDBLookupComboBoxDescription, module->cxEditRepositoryZoneLookupComboBoxDescription);
        // Description and parent name are offered from the zone module itself, while the vehicle
        // type below belongs to another table and comes from the shared lists.
        BindLookupItem(editor->cxDBLookupComboBoxParentName, module->cxEditRepositoryZoneLookupComboBoxParentName);
        if (DMLookupTables)
            BindLookupItem(editor->cxDBLookupComboBoxVehicleType, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType);
        bindUnits(editor->Pricing);
        setUpViews(editor, InitVerticalGridZone, module, InitQGridZone);
        return editor;
    };
    registerEditor(QStringLiteral("TFrameEditorZone"), screen);
}

// The rules' grid: a column per field, the two types picked from their lists, the switches as
// check boxes.
bool priceRuleGrid(Ui::Grid *, Ui::GridTableView *view, QObject *module)
{
    // TGridSetUp passes the owner as a plain QObject. The cast holds because registerPriceRules
    // gives its TVdPriceRule as the module, so this set-up cannot serve an editor that passes
    // another type.
    auto *rules = static_cast<TVdPriceRule *>(module);
    // The columns must exist before the lookups by field name below can find them.
    CreateColumnsFromFields(view, rules->DataSource());
    // A column that is not found is skipped, and the grid then simply has no pick list for that
    // type.
    if (Ui::GridColumn *column = view->findColumnByFieldName(QStringLiteral("adjustment_type")))
        column->repositoryItem = rules->GetAdjustmentTypeRepositoryItem();
    if (Ui::GridColumn *column = view->findColumnByFieldName(QStringLiteral("rounding_type")))
        column->repositoryItem = rules->GetRoundingTypeRepositoryItem();
    SetCheckBoxColumn(view->findColumnByFieldName(QStringLiteral("is_active")));
    SetCheckBoxColumn(view->findColumnByFieldName(QStringLiteral("is_exclusive")));
    return true;
}

void registerPriceRules()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        // The rules object needs the database connection, so without DMDatabase no page is made
        // and the caller gets null. The test comes before the editor is created, so nothing is
        // left half built.
        if (!DMDatabase)
            return nullptr;
        auto *editor = Ui::Create<TFrameEditorPriceRule>(context.mainWindow);
        // The editor owns the price-rule object, so one exists while the page is open and it
        // goes with the page.
        auto *rules = new TVdPriceRule(DMDatabase->GetConnection(), editor);
        editor->setContentsMargins(0, 0, 0, 0);
        editor->SetDataSource(rules->DataSourcePriceRule);
        // The rules object stands in for the data module here: it is what priceRuleGrid receives
        // as its module. The nullptr selects an inspector built from the fields.
        setUpViews(editor, nullptr, rules, priceRuleGrid);
        return editor;
    };
    registerEditor(QStringLiteral("TFrameEditorPriceRule"), screen);
}

// A child grid of an editor (ship-to rows, contacts, drivers): bound to the module's rows and
// set up with the table's own column set-up, without the group-by box.
void bindChildGrid(TFrameQGrid *grid, Data::DataSource *source, QObject *module, const TGridSetUp &setUp)
{
    // The source is bound before the column set-up runs. Unlike setUpViewsNow, this function calls
    // setUp without testing it, so it must not be empty: calling an empty std::function throws
    // std::bad_function_call.
    grid->SetDataSource(source);
    setUp(grid->cxGridFrameQGrid, grid->cxGridFrameQGridDBTableView1, module);
    grid->cxGridFrameQGridDBTableView1->options.groupByBox = false;
    // The option above is a plain assignment to a member; this call tells the view that its
    // options have changed.
    grid->cxGridFrameQGridDBTableView1->optionsChanged();
    grid->RestoreLayout();
}

// The customer's ship-to and contact grids: the table view and the layout view each set up,
// and the layout view shown, one row as a form.
template <class TableSetUp, class LayoutSetUp>
void bindCustomerChildGrid(TFrameQGrid *grid, Data::DataSource *source, TDMCustomer *module, TableSetUp table, LayoutSetUp layout)
{
    // The table view is set up although its level is hidden below. This call also restores the
    // saved layout, so the level visibility set afterwards has the last word on which view shows.
    bindChildGrid(grid, source, module, table);
    layout(grid->cxGridFrameQGrid, grid->cxGridFrameQGridDBLayoutView1, module);
    grid->cxGridFrameQGridDBLayoutView1->navigator()->setVisible(true);
    // The two levels are switched as a pair: the table goes and the form comes, so the grid shows
    // one view of the same rows.
    grid->cxGridFrameQGrid->setLevelVisible(grid->cxGridFrameQGridLevelDBTableView, false);
    grid->cxGridFrameQGrid->setLevelVisible(grid->cxGridFrameQGridLevelDBLayoutView, true);
}

void registerCustomers()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMCustomer>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMCustomer *module = moduleOf<TDMCustomer>(context);
        auto *editor = makeEditor<TFrameEditorCustomer>(context, module->DataSourceCustomer);
        BindLookupItem(editor->cxDBLookupComboBoxCity, module->cxEditRepositoryCustomerLookupComboBoxCity);
        // Both phone description boxes share one repository item and so offer the same list.
        BindLookupItem(editor->cxDBLookupComboBoxContactPhone1Description, module->cxEditRepositoryCustomerLookupComboBoxPhoneDescription);
        BindLookupItem(editor->cxDBLookupComboBoxContactPhone2Description, module->cxEditRepositoryCustomerLookupComboBoxPhoneDescription);
        // The price rule object is optional in the customer module; without it the box is left
        // unbound.
        if (module->PriceRule)
            BindLookupItem(editor->cxDBLookupComboBoxPriceRuleName, module->PriceRule->GetLookupRepositoryItem());
        if (DMLookupTables) {
            BindLookupItem(editor->cxDBLookupComboBoxPaymentTerms, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxPaymentTerms);
            BindLookupItem(editor->cxDBLookupComboBoxCompanyID, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID);
            BindLookupItem(editor->cxDBLookupComboBoxInvoiceUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID);
            BindLookupItem(editor->cxDBLookupComboBoxTicketUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTicketUnit);
            BindLookupItem(editor->cxDBLookupComboBoxTicketTable, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTableName);
            // A check combo box takes its list through setItem, since several taxes can be ticked,
            // where the single-choice boxes above go through BindLookupItem. Material and delivery
            // taxes pick from the same rates.
            editor->cxDBCheckComboBoxMaterialTaxesPayable->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
            editor->cxDBCheckComboBoxDeliveryTaxesPayable->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
        }
        // The customer has no inspector of its own.
        editor->ActionLayoutVisibleInspector->setVisible(false);
        // An inspector routine that does nothing is passed on purpose: nullptr would make
        // setUpViewsNow build an inspector from the fields.
        setUpViews(editor, [](Ui::VerticalGrid *, QObject *, const QString &) {}, module, InitQGridCustomer);
        using TableSetUp = bool (*)(Ui::Grid *, Ui::GridTableView *, QObject *);
        using LayoutSetUp = bool (*)(Ui::Grid *, Ui::GridLayoutView *, QObject *);
        // The set-up functions are overloaded for the table view and the layout view. A template
        // parameter cannot choose between overloads, so each cast names the one that is meant.
        bindCustomerChildGrid(editor->GetFrameQGridCustomerShipping(), module->DataSourceCustomerShipping, module,
                              static_cast<TableSetUp>(InitQGridCustomerShipping), static_cast<LayoutSetUp>(InitQGridCustomerShipping));
        bindCustomerChildGrid(editor->GetFrameQGridCustomerContact(), module->DataSourceCustomerContact, module,
                              static_cast<TableSetUp>(InitQGridCustomerContact), static_cast<LayoutSetUp>(InitQGridCustomerContact));
        return editor;
    };
    // The customer's default ticket table is chosen from the register.
    screen.listsTheTicketTables = true;
    registerEditor(QStringLiteral("TFrameEditorCustomer"), screen);
}

void registerTrucks()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMTruck>(nullptr, 1); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMTruck *module = moduleOf<TDMTruck>(context);
        // Runs before makeEditor, which would otherwise be the first to open the truck's records.
        // Queries that are already active are not opened again.
        if (!module->QueryTruck->isActive())
            module->OpenQueries();
        auto *editor = makeEditor<TFrameEditorTruck>(context, module->DataSourceTruck);
        BindLookupItem(editor->cxDBLookupComboBoxOwner, module->cxEditRepositoryTruckLookupComboBoxCarrierID);
        BindLookupItem(editor->cxDBLookupComboBoxDriver, module->cxEditRepositoryTruckLookupComboBoxDriver);
        BindLookupItem(editor->cxDBLookupComboBoxDescription, module->cxEditRepositoryTruckLookupComboBoxDescription);
        BindLookupItem(editor->cxDBLookupComboBoxTrailer1, module->cxEditRepositoryTruckLookupComboBoxTrailer1);
        BindLookupItem(editor->cxDBLookupComboBoxTrailer2, module->cxEditRepositoryTruckLookupComboBoxTrailer2);
        BindLookupItem(editor->cxDBLookupComboBoxAutoCompleteMode, module->cxEditRepositoryTruckLookupComboBoxAutoCompleteMode);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        // The truck and both trailers share one edit item, so the three tares are entered and
        // shown by the same rules.
        for (QWidget *tare : {static_cast<QWidget *>(editor->cxDBTextEditTare), static_cast<QWidget *>(editor->cxDBTextEditTrailer1Tare),
                              static_cast<QWidget *>(editor->cxDBTextEditTrailer2Tare)})
            BindEditItem(tare, module->cxEditRepositoryTruckTextEditTare);
        // The ticket defaults offer the customers, orders, items and zones of the truck's order module.
        TDMOrder *orders = module->GetDMOrder();
        // The queries of the nested order module are opened here, before its lists are bound to
        // the boxes below; makeEditor opens only the truck's own source.
        orders->OpenQueries();
        BindLookupItem(editor->cxDBLookupComboBoxCustomerID, orders->cxEditRepositoryContractLookupComboBoxCustomerID);
        BindLookupItem(editor->cxDBLookupComboBoxOrderID, orders->cxEditRepositoryContractLookupComboBoxContractID);
        BindLookupItem(editor->cxDBLookupComboBoxItemID, orders->cxEditRepositoryContractLookupComboBoxItemID);
        BindLookupItem(editor->cxDBLookupComboBoxZone, orders->cxEditRepositoryContractLookupComboBoxZoneID);
        if (DMLookupTables)
            editor->BindVehicleTypes(DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType);
        // The signature actions belong to the module, and the editor is only given pointers to
        // them, so the module must outlive their use on the page.
        editor->BindSignatureActions(module->ActionCaptureImageDriverSignature, module->ActionClearImageDriverSignature);
        setUpViews(editor, InitVerticalGridTruck, module, InitQGridTruck);
        return editor;
    };
    // The scale is opened once the page shows and closed before the page is freed, so the two
    // callbacks must stay paired. Unlike the order editor's beforeFree, the closing does not look
    // at context.terminating and so also runs when the program ends.
    screen.afterShow = [](QWidget *page, TTileScreenContext &) { static_cast<TFrameEditorTruck *>(page)->OpenScale(); };
    screen.beforeFree = [](QWidget *page, TTileScreenContext &) { static_cast<TFrameEditorTruck *>(page)->CloseScale(); };
    registerEditor(QStringLiteral("TFrameEditorTruck"), screen);
}

void registerMaterials()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMMaterial>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMMaterial *module = moduleOf<TDMMaterial>(context);
        auto *editor = makeEditor<TFrameEditorMaterial>(context, module->DataSourceMaterial);
        BindLookupItem(editor->cxDBLookupComboBoxDescription, module->cxEditRepositoryMaterialLookupComboBoxDescription);
        BindLookupItem(editor->cxDBLookupComboBoxParentName, module->cxEditRepositoryMaterialLookupComboBoxParentName);
        // Sources, units, ticket tables and tax rates are kept outside the material module.
        // Without the shared lists these boxes stay unbound, while the two bound above still work.
        if (DMLookupTables) {
            BindLookupItem(editor->cxDBLookupComboBoxSource, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxSource);
            BindLookupItem(editor->cxDBLookupComboBoxUnitID, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTicketUnit);
            BindLookupItem(editor->cxDBLookupComboBoxInvoiceUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID);
            BindLookupItem(editor->cxDBLookupComboBoxCostUnit, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID);
            BindLookupItem(editor->cxDBLookupComboBoxTicketTable, DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTableName);
            editor->cxDBCheckComboBoxTaxesPayable->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
        }
        // The sub-tables open with the material; their views are bound before that.
        editor->cxGridContainerDBTableView1->setDataSource(module->DataSourceMaterialContainer);
        editor->cxGridDryingDBTableView1->setDataSource(module->DataSourceMaterialDrying);
        // Their columns come from their fields, which they have once they first open with a
        // material: before, the grids had none and took no typing.
        for (auto [view, source] : {std::pair{editor->cxGridContainerDBTableView1, module->DataSourceMaterialContainer},
                                    std::pair{editor->cxGridDryingDBTableView1, module->DataSourceMaterialDrying}}) {
            // A sub-table that is already open gets its columns here; for one that is still
            // closed, fit makes up for it after the first open.
            InitQGridFromFields(module, view, source);
            // Each column as wide as its caption and rows need: "Drying Cost (per 100)" whole.
            const auto fit = [module, view = view, source = source] {
                // Columns are built only while there are none. The first open with 0 columns
                // builds and fits them; a later open for another material finds them in place and
                // only adjusts the widths.
                if (view->columns().isEmpty())
                    InitQGridFromFields(module, view, source);
                view->applyBestFit();
            };
            // The view is the context object of the connection, so Qt drops the connection when
            // the view is destroyed and fit cannot then run on a dead view. The signal comes with
            // each opening, so the widths follow the rows of the current material.
            QObject::connect(source->dataSet(), &Data::Dataset::afterOpen, view, fit);
            // Opened already with the tile's first material: fitted now.
            if (source->dataSet()->isActive())
                fit();
        }
        setUpViews(editor, InitVerticalGridMaterial, module, InitQGridMaterial);
        return editor;
    };
    // The material's ticket table is chosen from the register.
    screen.listsTheTicketTables = true;
    registerEditor(QStringLiteral("TFrameEditorMaterial"), screen);
}

void registerMeasurementUnits()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMMeasurementUnit>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMMeasurementUnit *module = moduleOf<TDMMeasurementUnit>(context);
        auto *editor = makeEditor<TFrameEditorMeasurementUnit>(context, module->DataSourceMeasurementUnit);
        BindLookupItem(editor->cxDBLookupComboBoxUnitType, module->cxEditRepositoryMeasurementUnitLookupComboBoxUnitType);
        setUpViews(editor, InitVerticalGridMeasurementUnit, module, InitQGridMeasurementUnit);
        return editor;
    };
    // Needs the live module for its query, so like the tax rates it has to run before the module
    // is freed.
    screen.refreshLookups = [](TTileScreenContext &context) {
        if (!DMLookupTables)
            return;
        DMLookupTables->SetMeasurementUnits(moduleOf<TDMMeasurementUnit>(context)->QueryMeasurementUnit);
        // Comes after SetMeasurementUnits so that the copies are made with the query just handed
        // over, not with the earlier one.
        DMLookupTables->CopyUnitLookups();
    };
    registerEditor(QStringLiteral("TFrameEditorMeasurementUnit"), screen);
}

void registerCarriers()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMCarrier>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMCarrier *module = moduleOf<TDMCarrier>(context);
        auto *editor = makeEditor<TFrameEditorCarrier>(context, module->DataSourceCarrier);
        // City and phone descriptions come from the carrier module, so this editor needs nothing
        // from DMLookupTables.
        BindLookupItem(editor->Address.City, module->cxEditRepositoryCarrierLookupComboBoxCity);
        BindLookupItem(editor->Contact.Phone1Description, module->cxEditRepositoryCarrierLookupComboBoxPhoneDescription);
        BindLookupItem(editor->Contact.Phone2Description, module->cxEditRepositoryCarrierLookupComboBoxPhoneDescription);
        // The nullptr gives the carrier an inspector built from its fields, while its grid keeps a
        // set-up of its own. That set-up wants a data source name, hence the adapter.
        setUpViews(editor, nullptr, module, carrierGrid(QStringLiteral("DataSourceCarrier"), InitQGridCarrier));
        // The driver grid is set up at once, whereas the carrier's own views go through
        // SetUpViewsFromTheRecords. Its column set-up must therefore not count on the carrier's
        // views being ready.
        bindChildGrid(editor->GetFrameQGridDriver(), module->DataSourceDriver, module, carrierGrid(QStringLiteral("DataSourceDriver"), InitQGridDriver));
        return editor;
    };
    registerEditor(QStringLiteral("TFrameEditorCarrier"), screen);
}

// Serves tables that need no lookup boxes and no column set-up of their own. The data source is
// given as a pointer to member because no module exists at registration:
// &TDMSource::DataSourceSource is applied to the module found when the page is created.
template <class Module, class Editor>
void registerPlaces(const QString &screenClass, Data::DataSource *Module::*source, std::function<void(Module *)> refresh = {})
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<Module>(nullptr); };
    screen.create = [source](TTileScreenContext &context) -> QWidget * {
        Module *module = moduleOf<Module>(context);
        auto *editor = makeEditor<Editor>(context, module->*source);
        // Both set-ups are empty, so inspector and grid are built from the fields.
        setUpViews(editor, nullptr, module, nullptr);
        return editor;
    };
    // Without a refresh function, as for destinations, refreshLookups stays empty. The wrapper
    // captures the function by value because the parameter is gone once registration returns.
    if (refresh)
        screen.refreshLookups = [refresh](TTileScreenContext &context) { refresh(moduleOf<Module>(context)); };
    registerEditor(screenClass, screen);
}

void registerCompanies()
{
    TTileScreen screen;
    screen.createDataModule = [](TTileScreenContext &) -> QObject * { return Ui::Create<TDMCompanyInfo>(nullptr); };
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        TDMCompanyInfo *module = moduleOf<TDMCompanyInfo>(context);
        auto *editor = makeEditor<TFrameEditorCompany>(context, module->DataSourceCompanyInfo);
        setUpViews(editor, InitVerticalGridCompanyInfo, module, InitQGridCompanyInfo);
        return editor;
    };
    // Ignores the context on purpose: by the time this runs the module is to be freed already, so
    // the shared list is reloaded rather than given the module's query.
    screen.refreshLookups = [](TTileScreenContext &) {
        if (DMLookupTables)
            DMLookupTables->LoadCompanyInfo();
    };
    // Must stay together with a refreshLookups that does not call moduleOf; a callback like the
    // one for tax rates would reach for a module that is gone.
    screen.refreshAfterFreeingModule = true;
    registerEditor(QStringLiteral("TFrameEditorCompany"), screen);
}

// The order editor builds its own order module; leaving asks about a pending edit first.
void registerOrders()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        // The editor is made with plain new, so AfterConstruction is called explicitly below, once
        // the margins are set. makeEditor is not used, since there is no module source to bind
        // from the context.
        auto *editor = new TFrameEditorOrder(context.mainWindow);
        editor->setContentsMargins(0, 0, 0, 0);
        editor->AfterConstruction();
        return editor;
    };
    // BeforeDestruction is the counterpart of the AfterConstruction call above and is left out
    // while the program terminates.
    screen.beforeFree = [](QWidget *page, TTileScreenContext &context) {
        if (!context.terminating)
            static_cast<TFrameEditorOrder *>(page)->BeforeDestruction();
    };
    // Set before registerEditor is called, which therefore leaves it in place. The order editor
    // has its own question instead of the shared AskToSaveChangesOf.
    screen.beforeLeave = [](QWidget *page, TTileScreenContext &) { return static_cast<TFrameEditorOrder *>(page)->AskToSaveChangesBeforeLeaving(); };
    // What is reloaded here is the shared list of sources, and it needs nothing from the page or
    // the context.
    screen.refreshLookups = [](TTileScreenContext &) {
        if (DMLookupTables)
            DMLookupTables->LoadSources();
    };
    // An order and its items name their ticket table from the register.
    screen.listsTheTicketTables = true;
    registerEditor(QStringLiteral("TFrameEditorOrder"), screen);
}

} // namespace

// Adds each editor under its own class name. The calls do not use one another's results: the
// register functions share only the helpers above, and modules and pages are made inside the
// callbacks.
void RegisterRecordEditorScreens()
{
    registerOrders();
    registerCarriers();
    registerCompanies();
    registerPlaces<TDMDestination, TFrameEditorDestination>(QStringLiteral("TFrameEditorDestination"), &TDMDestination::DataSourceDestination);
    // The refresh gives the shared lists the source module's own query, so the module must still
    // exist when it is called. Destinations, registered just above, pass no refresh.
    registerPlaces<TDMSource, TFrameEditorSource>(QStringLiteral("TFrameEditorSource"), &TDMSource::DataSourceSource, [](TDMSource *module) {
        if (DMLookupTables)
            DMLookupTables->SetSources(module->QuerySource);
    });
    registerMeasurementUnits();
    registerCustomers();
    registerTrucks();
    registerMaterials();
    registerTaxes();
    registerVehicleTypes();
    registerZones();
    registerPriceRules();
    // This editor goes straight to TileScreens::Register and not through registerEditor, so it
    // sets its own beforeLeave; a change to the default in registerEditor does not reach it.
    RegisterTicketNumberEditorScreen();
}
