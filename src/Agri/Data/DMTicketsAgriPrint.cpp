// The agricultural ticket module's components, construction and end.
#include "Agri/Data/DMTicketsAgriPrint.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/DatasetDisplayName.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Agri/Data/AgriTodaysTotals.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketModuleParts.h"
#include "Tickets/Data/SchemaPassTicketTables.h"
#include "Tickets/Tables/TicketModuleSchema.h"
#include "Platform/Ui/Core/ActionRoutine.h"

// LoadQuerySQL() gets this name for every query text the module loads, the schema pass gets it as
// its second folder, and the missing-macro error quotes it. It is not the module's object name,
// which is DMTicketsAgriPrint, so renaming one does not carry over to the other.
const QString TDMTicketsAgriPrint::ModuleFolderName = QStringLiteral("DMTicketsAgri");

// The steps depend on each other. Data sources take the queries as their datasets, and the edit
// repositories take data sources as their list sources. bindHandlers() connects the objects made
// by all of these, so it comes after them. construct() is last because it opens the register,
// whose open handlers must be connected by then.
TDMTicketsAgriPrint::TDMTicketsAgriPrint(QObject *owner) : QObject(owner), FWeights(std::make_unique<TVdWeightFieldManager>())
{
    setObjectName(QStringLiteral("DMTicketsAgriPrint"));
    createQueries();
    createDataSources();
    createTotalsTables();
    createEditRepository();
    createActions();
    bindHandlers();
    // C++ does not run the destructor of an object whose constructor throws, so a failure in
    // construct() has to be cleaned up here. The exception is then passed on unchanged, and the
    // creator sees the original error.
    try {
        construct();
    } catch (...) {
        // The components go with the base; the owned modules are this module's to free.
        releaseOwnedModules();
        throw;
    }
}

// The body runs while the queries, data sources and actions still exist; they are children of this
// object and are deleted later, in the QObject base destructor.
TDMTicketsAgriPrint::~TDMTicketsAgriPrint()
{
    // Closing the register calls QueryTicketNumberAfterClose(), so it is done while the truck,
    // order and report modules are still there.
    QueryTicketNumber->close();
    releaseOwnedModules();
    DatasetCaptions.clear();
}

// The part of the construction that can fail: it reads query texts, may build tables and opens the
// register. Anything it throws reaches the catch in the constructor, so whatever it allocates
// without a parent must be freed by releaseOwnedModules().
void TDMTicketsAgriPrint::construct()
{
    // Created without a parent, as DMTruck is, so Qt does not delete them; releaseOwnedModules()
    // does.
    DMReportCustomTicketAgri = new TDMReportCustomTicketAgri(nullptr);
    DMTruck = Ui::Create<TDMTruck>(nullptr, 1);
    // With no default factory registered, DMOrder stays empty, so code that uses it has to allow
    // for that. The order lists are built on DMTruck, which therefore must exist first and be
    // freed last.
    if (const auto &factory = TTicketOrderLists::DefaultFactory())
        DMOrder = factory(DMTruck);
    // A query added to this module must join this list, or it gets neither the database connection
    // nor the select-only setting. Without DMDatabase the loop still runs, and the queries are
    // just left unconnected.
    for (Data::Query *query : {QueryTicket, QueryTicketPrint, QueryTicketScratchPad, QueryWeighedBy, QueryTicketNumber, QueryTicketNumberPrinter,
                               QueryImageDriverSignature, QueryTicketAttachment, QueryTicketContainer, QueryDistinctPurchaseOrder}) {
        if (DMDatabase)
            query->setConnection(DMDatabase->GetConnection());
        query->setSelectOnly(true);
    }

    // Both texts are loaded before the register opens below, because QueryTicketNumberPrinter is
    // its detail and may be needed as soon as the register has a current row.
    caption(QueryTicketNumberPrinter, "Ticket Number Printer");
    LoadQuerySQL(ModuleFolderName, QueryTicketNumberPrinter);
    caption(QueryTicketNumber, "Ticket Tables");
    LoadQuerySQL(ModuleFolderName, QueryTicketNumber);
    // False also when there is no database module, so both schema steps below are skipped then and
    // DMDatabase is not touched.
    const bool schemaUpdate = DMDatabase && DMDatabase->SchemaUpdateEnabled;
    // Comes before the list of ticket tables is taken and before the ticket tables themselves are
    // built.
    if (schemaUpdate)
        ensureRegisterTables();
    // The register as the program knows it (its cache, read beside the window): the window's
    // thread reads nothing of the file here, which another program may hold.
    const std::unique_ptr<Data::MemTable> tables = TicketTablesOfTheSchemaPass();
    // The standard folder is named before the agricultural one, whose scripts add to what the
    // standard scripts make. For the tables of the register, the pass is given DMTickets and then
    // DMTicketsAgri; keep that order.
    if (schemaUpdate && tables)
        TicketModuleSchema::Run(tables.get(), TicketModuleSchema::Pass{{QStringLiteral("DMTickets"), ModuleFolderName}, false});
    // Opened after the schema pass, so that the printer rows are those of the tables as built.
    // Where no copy could be had (the register held as it was read, told then) the screen
    // opens without its tables, as it opens without any other list it could not read.
    if (tables) {
        // Filled from the copy held in memory instead of by running the query's own SELECT.
        // first() then puts the register on its first row, and that row decides which printers are
        // listed.
        QueryTicketNumber->openFrom(*tables);
        QueryTicketNumber->first();
    }
    // Runs whether or not the register could be opened, so the captions and query texts are there
    // in both cases. It opens no dataset.
    prepareQueries();
}

// Called from construct() only when schema update is on.
void TDMTicketsAgriPrint::ensureRegisterTables()
{
    // The standard scripts first: an agricultural ticket table is a ticket table, numbered,
    // dated and weighed by the same triggers; then what agricultural tickets add.
    // The register and the printer rows this module lists are kept by modules of their own,
    // which a site without the standard screen may never have built.
    UpdateModuleSchema(QStringLiteral("DMTicketNumber"));
    // The printer rows belong to a register row through table_name, as the master link in
    // createDataSources() shows, so the register's own module is brought up to date first.
    UpdateModuleSchema(QStringLiteral("DMTicketPrinter"));
}

// Serves both the destructor and the constructor's catch, where construct() may have stopped
// half-way. Deleting a null pointer does nothing, and the pointers are nulled afterwards, so a
// second call is harmless. DMOrder goes first because it was built on DMTruck.
void TDMTicketsAgriPrint::releaseOwnedModules()
{
    DMOrder.reset();
    delete DMTruck;
    DMTruck = nullptr;
    delete DMReportCustomTicketAgri;
    DMReportCustomTicketAgri = nullptr;
}

// Stores the text twice: in the DatasetCaptions list, in call order, and as a property on the
// dataset itself. Call it once per dataset, since each call appends another entry. construct()
// adds the first two entries and prepareQueries() the other fourteen. The text is read as Latin-1,
// so other characters would come out wrong.
void TDMTicketsAgriPrint::caption(Data::Dataset *dataset, const char *text)
{
    DatasetCaptions << QString::fromLatin1(text);
    dataset->setProperty(DatasetDisplayNameProperty, DatasetCaptions.last());
}

// QueryTicket has to be loaded and checked first, because the scratch pad and print queries are
// made from its text.
void TDMTicketsAgriPrint::prepareQueries()
{
    // Turns a missing macro into a VdError that names the folder and the macro, where using the
    // null result of findMacro() would crash. The lambda needs no capture because ModuleFolderName
    // is a static member.
    const auto requireMacro = [](Data::Query *query, const char *macro) -> Data::Macro & {
        Data::Macro *found = query->findMacro(QString::fromLatin1(macro));
        if (!found)
            throw VdError(QStringLiteral("The query text of QueryTicket (QueryTicket.sql in the folder \"%1\") has no macro \"%2\"; the "
                                         "agricultural ticket screen cannot be built without it.")
                              .arg(ModuleFolderName, QString::fromLatin1(macro)));
        return *found;
    };
    // Gives a query the same columns as QueryTicket but another table. For "ticket_print", the
    // macro table_name becomes the identifier ticket_print and where_clause becomes WHERE 1 = 2. A
    // column added to the text of QueryTicket therefore has to exist in ticket_scratch_pad and
    // ticket_print too.
    const auto copyOfTicket = [&](Data::Query *query, const char *table) {
        query->setSql(QueryTicket->sql());
        requireMacro(query, "table_name").setAsIdentifier(QString::fromLatin1(table));
        // The condition is never true, so the query opens with all its columns and no rows. That
        // is enough for these two queries, which only take new rows.
        requireMacro(query, "where_clause").setAsRaw(QStringLiteral("WHERE 1 = 2"));
    };
    caption(QueryTicket, "Ticket Table");
    LoadQuerySQL(ModuleFolderName, QueryTicket);
    // Only checks that both macros are there, so that a wrong text fails while the module is being
    // built and not at the first open. No value is set here; both need one before QueryTicket is
    // opened.
    requireMacro(QueryTicket, "table_name");
    requireMacro(QueryTicket, "where_clause");
    caption(QueryTicketScratchPad, "Ticket Scratch Pad Table");
    copyOfTicket(QueryTicketScratchPad, "ticket_scratch_pad");
    caption(QueryTicketPrint, "Ticket Print Table");
    copyOfTicket(QueryTicketPrint, "ticket_print");
    caption(QueryTicketAttachment, "Ticket Attachment Table");
    LoadQuerySQL(ModuleFolderName, QueryTicketAttachment);
    caption(QueryTicketContainer, "Ticket Container Table");
    LoadQuerySQL(ModuleFolderName, QueryTicketContainer);
    // Here the macro is optional, unlike in QueryTicket: a text without where_clause is used as it
    // is. With it, the query starts out selecting no rows until another condition is set.
    for (Data::Query *companion : {QueryTicketAttachment, QueryTicketContainer})
        if (Data::Macro *where = companion->findMacro(QStringLiteral("where_clause")))
            where->setAsRaw(QStringLiteral("WHERE 1 = 2"));
    caption(QueryWeighedBy, "Weighed By Table");
    LoadQuerySQL(ModuleFolderName, QueryWeighedBy);
    caption(QueryImageDriverSignature, "Image Driver Signature Tables");
    LoadQuerySQL(ModuleFolderName, QueryImageDriverSignature);
    caption(QueryDistinctPurchaseOrder, "Distinct Purchase Order");
    LoadQuerySQL(ModuleFolderName, QueryDistinctPurchaseOrder);
    // These are memory tables, so they get a caption but no query text. createTotalsTables() must
    // have run before, since the pointers are copied into this array.
    const std::pair<Data::MemTable *, const char *> totals[] = {
        {FDMemTableTodaysTotalsByMaterial, "Material Total"},   {FDMemTableTodaysTotalsByCustomer, "Customer Total"},
        {FDMemTableTodaysTotalsByOrder, "Order Total"},         {FDMemTableTodaysTotalsByTruck, "Truck Total"},
        {FDMemTableTodaysTotalsByPlacedAt, "Location 1 Total"}, {FDMemTableTodaysTotalsByStation, "Location 2 Total"}};
    for (const auto &[table, text] : totals)
        caption(table, text);
}

// ---- components ----

void TDMTicketsAgriPrint::createQueries()
{
    // The module is the parent, so each query is deleted with it and needs no delete of its own.
    const auto query = [this](const char *name) {
        auto *q = new Data::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        return q;
    };
    // Edits stay in the dataset's cache after a post until the updates are applied. The key field
    // serial_number tells which stored row an update belongs to, so the query text must select it.
    const auto cached = [&](const char *name) {
        Data::Query *q = query(name);
        q->setCachedUpdates(true);
        q->updateOptions().keyFields = QStringLiteral("serial_number");
        return q;
    };
    // For lists that are only looked at. The three enable options are switched off along with
    // readOnly, so inserting, updating and deleting are each refused.
    const auto readOnly = [](Data::Query *q) {
        q->updateOptions().readOnly = true;
        q->updateOptions().enableInsert = q->updateOptions().enableUpdate = q->updateOptions().enableDelete = false;
        return q;
    };
    // New rows can be added through such a query, but rows already stored can be neither changed
    // nor deleted through it. Inserting is left as it was.
    const auto insertOnly = [](Data::Query *q) {
        q->updateOptions().enableUpdate = false;
        q->updateOptions().enableDelete = false;
        return q;
    };
    QueryTicket = cached("QueryTicket");
    // Keeps the loaded tickets ordered by serial number, whatever order the SELECT returns them
    // in.
    QueryTicket->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketPrint = insertOnly(cached("QueryTicketPrint"));
    QueryTicketScratchPad = insertOnly(cached("QueryTicketScratchPad"));
    QueryImageDriverSignature = insertOnly(cached("QueryImageDriverSignature"));
    QueryTicketAttachment = cached("QueryTicketAttachment");
    QueryTicketContainer = cached("QueryTicketContainer");
    QueryWeighedBy = readOnly(query("QueryWeighedBy"));
    QueryDistinctPurchaseOrder = readOnly(query("QueryDistinctPurchaseOrder"));
    QueryTicketNumber = readOnly(query("QueryTicketNumber"));
    // The register and printer rows are not tickets and have no serial number as key, so each
    // names its own: table_name here, row_id for the printers.
    QueryTicketNumber->updateOptions().keyFields = QStringLiteral("table_name");
    QueryTicketNumberPrinter = readOnly(query("QueryTicketNumberPrinter"));
    QueryTicketNumberPrinter->updateOptions().keyFields = QStringLiteral("row_id");
}

void TDMTicketsAgriPrint::createDataSources()
{
    // Needs the queries from createQueries(), and must itself run before createEditRepository(),
    // which uses three of these sources as lookup lists.
    const auto source = [this](Data::Dataset *dataset, const char *name) { return TicketModuleParts::MakeDataSource(this, dataset, name); };
    DataSourceTicket = source(QueryTicket, "DataSourceTicket");
    DataSourceTicketPrint = source(QueryTicketPrint, "DataSourceTicketPrint");
    DataSourceTicketScratchPad = source(QueryTicketScratchPad, "DataSourceTicketScratchPad");
    DataSourceWeighedBy = source(QueryWeighedBy, "DataSourceWeighedBy");
    DataSourceTicketNumber = source(QueryTicketNumber, "DataSourceTicketNumber");
    DataSourceTicketNumberPrinter = source(QueryTicketNumberPrinter, "DataSourceTicketNumberPrinter");
    DataSourceImageDriverSignature = source(QueryImageDriverSignature, "DataSourceImageDriverSignature");
    DataSourceTicketAttachment = source(QueryTicketAttachment, "DataSourceTicketAttachment");
    DataSourceTicketContainer = source(QueryTicketContainer, "DataSourceTicketContainer");
    DataSourceDistinctPurchaseOrder = source(QueryDistinctPurchaseOrder, "DataSourceDistinctPurchaseOrder");
    // The printers of the register's current table.
    QueryTicketNumberPrinter->setMasterSource(DataSourceTicketNumber);
    // The detail side of the link: the index field here is matched with the master field on the
    // next line. With the register on a row whose table_name is "ticket_a", only printer rows with
    // table_name "ticket_a" are shown. Change both lines together.
    QueryTicketNumberPrinter->setIndexFieldNames(QStringLiteral("table_name"));
    QueryTicketNumberPrinter->setMasterFields(QStringLiteral("table_name"));
}

// Must run before bindHandlers() and prepareQueries(), which both work with the totals tables.
void TDMTicketsAgriPrint::createTotalsTables()
{
    TicketModuleParts::MakeTodaysTotalsTables(this);
    FDConnectionLocalSQL = TicketModuleParts::MakeLocalSqlConnection(this);
}

// Describes the lookups in one table and has them made together, then sets what differs for single
// items. bindHandlers() later connects the editors whose changes affect other fields.
void TDMTicketsAgriPrint::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicket = new Ui::EditRepository(this);
    cxEditRepositoryTicket->setObjectName(QStringLiteral("cxEditRepositoryTicket"));
    // Named in full: the moisture lookup has a prefix of its own.
    const TicketModuleParts::Lookup lookups[] = {
        {cxEditRepositoryTicketLookupComboBoxTruckID, "cxEditRepositoryTicketLookupComboBoxTruckID", "truck_id",
         {{"truck_id", 100}, {"vehicle_licence", 0}, {"driver", 72}, {"owner", 72}, {"description", 72}, {"total_tare", 0}, {"allowed", 0}}, false},
        {cxEditRepositoryTicketLookupComboBoxTrailer1, "cxEditRepositoryTicketLookupComboBoxTrailer1", "truck_id",
         {{"truck_id", 100}, {"vehicle_licence", 0}, {"owner", 0}, {"description", 0}, {"tare", 0}}, false},
        {cxEditRepositoryTicketLookupComboBoxTrailer2, "cxEditRepositoryTicketLookupComboBoxTrailer2", "truck_id",
         {{"truck_id", 100}, {"vehicle_licence", 0}, {"owner", 0}, {"description", 0}, {"tare", 0}}, false},
        {cxEditRepositoryTicketLookupComboBoxCustomerID, "cxEditRepositoryTicketLookupComboBoxCustomerID", "customer_id",
         {{"customer_id", 144}, {"name", 300}}, false},
        {cxEditRepositoryTicketLookupComboBoxContractID, "cxEditRepositoryTicketLookupComboBoxContractID", "contract_id",
         {{"contract_id", 144}, {"internal_contract_id", 0}, {"purchase_order", 0}, {"description", 300}}, false},
        {cxEditRepositoryTicketLookupComboBoxItemID, "cxEditRepositoryTicketLookupComboBoxItemID", "item",
         {{"item", 144}, {"material_code", 144}, {"description", 0}, {"source", 0}, {"ticket_unit", 0}}, false},
        {cxEditRepositoryTicketLookupComboBoxMaterialCode, "cxEditRepositoryTicketLookupComboBoxMaterialCode", "material_code",
         {{"material_code", 144}, {"description", 0}, {"source", 0}, {"ticket_unit", 0}}, false},
        {erTicketLookupComboBoxMoisture, "erTicketLookupComboBoxMoisture", "moisture", {{"moisture", 0}, {"shrinkage", 0}, {"drying_cost", 0}}, false},
        {cxEditRepositoryTicketLookupComboBoxPlacedAt, "cxEditRepositoryTicketLookupComboBoxPlacedAt", "description", {{"description", 0}}, true},
        {cxEditRepositoryTicketLookupComboBoxStation, "cxEditRepositoryTicketLookupComboBoxStation", "description", {{"description", 0}}, true},
        {cxEditRepositoryTicketLookupComboBoxWeighedBy, "cxEditRepositoryTicketLookupComboBoxWeighedBy", "weighed_by", {{"weighed_by", 0}}, true},
        {cxEditRepositoryTicketLookupComboBoxZoneID, "cxEditRepositoryTicketLookupComboBoxZoneID", "zone", {{"zone", 0}}, true},
        {cxEditRepositoryTicketLookupComboBoxPurchaseOrder, "cxEditRepositoryTicketLookupComboBoxPurchaseOrder", "purchase_order",
         {{"purchase_order", 0}}, true},
    };
    // Sets the item pointers named in the table, so the lines below, which use those pointers,
    // cannot move above it.
    TicketModuleParts::MakeLookupItems(cxEditRepositoryTicket, "", lookups);
    cxEditRepositoryTicketLookupComboBoxZoneID->listStyle = Item::ListStyle::Fixed;
    cxEditRepositoryTicketLookupComboBoxPurchaseOrder->dropDownSizeable = false;
    // Of the lookups in this repository, only this one and the purchase order get a list source
    // here, from the module's own queries. The others have their key and columns but still need a
    // list source before they can offer values.
    cxEditRepositoryTicketLookupComboBoxWeighedBy->listSource = DataSourceWeighedBy;
    cxEditRepositoryTicketLookupComboBoxPurchaseOrder->listSource = DataSourceDistinctPurchaseOrder;

    // For editors that need no list columns from the table above; the item gets only its kind and
    // its name.
    const auto plain = [this](Item::Kind kind, const char *name) { return cxEditRepositoryTicket->createItem(kind, QString::fromLatin1(name)); };
    cxEditRepositoryTicketTextEditTare = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTare");
    cxEditRepositoryTicketTextEditTareTrailer1 = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTareTrailer1");
    cxEditRepositoryTicketTextEditTareTrailer2 = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTareTrailer2");
    cxEditRepositoryTicketCheckBoxManualWt = plain(Item::Kind::CheckBox, "cxEditRepositoryTicketCheckBoxManualWt");
    cxEditRepositoryTicketLookupComboBoxItem1 = plain(Item::Kind::LookupComboBox, "cxEditRepositoryTicketLookupComboBoxItem1");

    cxEditRepositoryTicketNumber = new Ui::EditRepository(this);
    cxEditRepositoryTicketNumber->setObjectName(QStringLiteral("cxEditRepositoryTicketNumber"));
    Item *tables = cxEditRepositoryTicketNumber->createItem(Item::Kind::LookupComboBox, QStringLiteral("cxEditRepositoryTicketNumberLookupComboBoxTableName"));
    tables->keyFieldNames = QStringLiteral("table_name");
    tables->listColumns.append(Item::ListColumn{QStringLiteral("table_name"), 0, 0, false});
    tables->listColumns.append(Item::ListColumn{QStringLiteral("description"), 0, 0, false});
    // Index 1 is the second column, so the operator sees the description while the editor's value
    // stays the key, table_name. Inserting a column before description would change what is shown.
    tables->listFieldIndex = 1;
    tables->listStyle = Item::ListStyle::Fixed;
    tables->listSource = DataSourceTicketNumber;
    cxEditRepositoryTicketNumberLookupComboBoxTableName = tables;
}

void TDMTicketsAgriPrint::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    const auto add = [this](const char *name, const QString &caption) {
        return ActionList1->add(QString::fromLatin1(name), caption, QString(), -1);
    };
    ActionPrintTicket = add("ActionPrintTicket", QStringLiteral("Print"));
    ActionPrintTicketLast = add("ActionPrintTicketLast", QStringLiteral("Last Ticket"));
    ActionPrintTicketCurrent = add("ActionPrintTicketCurrent", QStringLiteral("Current Ticket"));
    ActionPrintTicketByNumber = add("ActionPrintTicketByNumber", QStringLiteral("Ticket by Number..."));
    // A slot that throws must not let the exception pass into Qt's event loop, which does not
    // support it. The three printing actions are therefore connected through this helper and not
    // with plain connect(). ActionPrintTicket gets no handler here.
    Ui::ConnectShowingErrors(ActionPrintTicketLast, this, &TDMTicketsAgriPrint::ActionPrintTicketLastExecute);
    Ui::ConnectShowingErrors(ActionPrintTicketCurrent, this, &TDMTicketsAgriPrint::ActionPrintTicketCurrentExecute);
    Ui::ConnectShowingErrors(ActionPrintTicketByNumber, this, &TDMTicketsAgriPrint::ActionPrintTicketByNumberExecute);
}

// Sender and receiver live in the same thread, so Qt calls these slots directly: a "before"
// handler has finished when the dataset goes on, and can still change the row or stop the step by
// throwing.
void TDMTicketsAgriPrint::bindHandlers()
{
    using D = Data::Dataset;
    using M = TDMTicketsAgriPrint;
    connect(QueryTicket, &D::afterOpen, this, &M::QueryTicketAfterOpen);
    connect(QueryTicket, &D::afterRefresh, this, &M::QueryTicketAfterRefresh);
    connect(DataSourceTicketPrint, &Data::DataSource::stateChange, this, &M::DataSourceTicketPrintStateChange);
    connect(QueryTicketPrint, &D::beforePost, this, &M::QueryTicketPrintBeforePost);
    connect(QueryTicketPrint, &D::afterPost, this, &M::QueryTicketPrintAfterPost);
    connect(QueryImageDriverSignature, &D::afterPost, this, &M::QueryImageDriverSignatureAfterPost);
    connect(QueryTicketAttachment, &D::afterPost, this, &M::QueryTicketAttachmentAfterPost);
    connect(QueryTicketContainer, &D::afterPost, this, &M::QueryTicketContainerAfterPost);
    // These five queries hold cached updates, and a row that fails when they are applied is
    // handled by one common method.
    for (Data::Query *q : {QueryTicket, QueryTicketPrint, QueryTicketAttachment, QueryTicketContainer, QueryImageDriverSignature})
        connect(q, &D::reconcileError, this, &M::FDReconcileError);
    connect(QueryTicketScratchPad, &D::beforeOpen, this, &M::QueryTicketScratchPadBeforeOpen);
    connect(QueryTicketScratchPad, &D::afterOpen, this, &M::QueryTicketScratchPadAfterOpen);
    connect(QueryTicketScratchPad, &D::afterClose, this, &M::QueryTicketScratchPadAfterClose);
    connect(QueryTicketScratchPad, &D::afterInsert, this, &M::QueryTicketScratchPadAfterInsert);
    // The register's handlers already run during construct(), when the register opens. At that
    // point prepareQueries() has not yet loaded QueryTicket and the other texts, so these handlers
    // must not rely on them.
    connect(QueryTicketNumber, &D::afterOpen, this, &M::QueryTicketNumberAfterOpen);
    connect(QueryTicketNumber, &D::afterClose, this, &M::QueryTicketNumberAfterClose);
    connect(QueryTicketNumberPrinter, &D::beforeOpen, this, &M::QueryTicketNumberPrinterBeforeOpen);
    connect(QueryTicketNumberPrinter, &D::afterOpen, this, &M::QueryTicketNumberPrinterAfterOpen);
    connect(QueryTicketNumberPrinter, &D::afterScroll, this, &M::QueryTicketNumberPrinterAfterScroll);

    TicketModuleParts::ConnectTodaysTotalsOpened(this);

    using Item = Ui::EditRepositoryItem;
    // Pairs each editor with the rule that runs when its value changes. Two handlers do not follow
    // their item's name: trailer 1 and the contract go to methods with "Print" in the name, so a
    // search by item name misses them. Lookups left out, such as zone, station and weighed-by,
    // have no change rule here.
    const std::pair<Item *, void (M::*)(QWidget *)> editors[] = {
        {cxEditRepositoryTicketLookupComboBoxTruckID, &M::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxTrailer1, &M::cxEditRepositoryPrintLookupComboBoxTrailer1PropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxTrailer2, &M::cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxCustomerID, &M::cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxContractID, &M::cxEditRepositoryTicketPrintLookupComboBoxContractIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxItemID, &M::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxMaterialCode, &M::cxEditRepositoryTicketLookupComboBoxMaterialCodePropertiesChange},
        {erTicketLookupComboBoxMoisture, &M::erTicketLookupComboBoxMoisturePropertiesChange},
        {cxEditRepositoryTicketTextEditTare, &M::cxEditRepositoryTicketTextEditTarePropertiesChange},
        {cxEditRepositoryTicketTextEditTareTrailer1, &M::cxEditRepositoryTicketTextEditTareTrailer1PropertiesChange},
        {cxEditRepositoryTicketTextEditTareTrailer2, &M::cxEditRepositoryTicketTextEditTareTrailer2PropertiesChange},
    };
    // The array holds copies of the item pointers, so the items must already exist. For a null
    // item, connect() would only print a warning, and the rule would never run.
    for (const auto &[item, handler] : editors)
        connect(item, &Item::change, this, handler);
}
