/*
 * Backs the agricultural ticket editor: it opens a ticket table with the lists its lookups offer,
 * fills in new tickets, and stores or deletes them in the database. The constructor builds
 * queries, actions and lookup items, ties them together by signals, and opens the register of
 * ticket tables. Opening QueryTicket then drives the rest: the truck, order, material and drying
 * lists open before it and close after it. A post or delete first lands in the cached updates, is
 * written by TicketRowSave, and the list is then read again. Field rules reach columns through
 * f(), whose references are renewed at each change of state while the query is open.
 */
#include "Agri/Data/DMTicketsAgri.h"
#include "Database/RowRefusalTold.h"
#include "Agri/Data/MoistureGrade.h"

#include <QAction>
#include <QDateTime>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Data/Writing/TicketRowSave.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Data/SchemaPassTicketTables.h"
#include "Tickets/Tables/TicketModuleSchema.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Database/ListsReadBeside.h"
#include "Database/RowsReadAlong.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Core/ActionRoutine.h"

namespace {

// Names the folder of this module's own SQL texts, labels and field settings. It also stands
// second in the schema pass, after the folder shared by all ticket tables.
const QString moduleFolderName = QStringLiteral("DMTicketsAgri");

// The columns the field rules read and write; each must be in the ticket query's result.
const char *const referencedColumns[] = {
    "serial_number", "truck_id", "trailer_1", "trailer_2", "customer_id", "contract_id", "purchase_order", "company_id",
    "item", "material_code", "source", "item_cost_code", "zone", "vehicle_type", "ticket_unit", "conversion_factor_1",
    "conversion_factor_2", "gross", "tare", "net", "trailer_1_tare", "trailer_2_tare", "total_tare", "ticket_gross",
    "ticket_tare", "ticket_net", "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "manual_gross",
    "manual_tare", "net_3",
};

} // namespace

// The order of the steps matters. Queries and lookup items must exist before bindHandlers connects
// them, and the handlers must be connected before loadScripts opens the register, or its afterOpen
// would go unheard.
TDMTicketsAgri::TDMTicketsAgri(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMTicketsAgri"));
    createComponents();
    createActions();
    createEditRepository();
    bindHandlers();
    DMReportCustomTicketAgri = std::make_unique<TDMReportCustomTicketAgri>();
    DMTruck.reset(Ui::Create<TDMTruck>(nullptr, 0));
    // order() goes through DMTruck, so this has to follow its creation. Without an order module
    // the lookups keep no list here, and QueryTicketBeforeOpen skips them in the same way.
    if (TDMOrder *orders = order()) {
        cxEditRepositoryTicketLookupComboBoxCustomerID->listSource = orders->DataSourceCustomer;
        cxEditRepositoryTicketLookupComboBoxContractID->listSource = orders->DataSourceOrder;
        cxEditRepositoryTicketLookupComboBoxItemID->listSource = orders->DataSourceItems;
        if (orders->MaterialModule)
            cxEditRepositoryTicketLookupComboBoxMaterialID->listSource = orders->MaterialModule->DataSourceMaterial;
        cxEditRepositoryTicketLookupComboBoxZoneID->listSource = orders->DataSourceHaulRate;
        cxEditRepositoryTicketLookupComboBoxPlacedAt->listSource = orders->DataSourcePlacedAt;
        cxEditRepositoryTicketLookupComboBoxStation->listSource = orders->DataSourceStation;
    }
    loadScripts();
    // Runs after loadScripts, which under the same switch has already created the register table
    // and its printer table where they were missing.
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled)
        setUpTables();
}

// The queries are closed by hand while DMTruck still exists, because QueryTicketAfterClose uses
// DMTruck without a null check. Resetting DMTruck first would make that handler follow a null
// pointer.
TDMTicketsAgri::~TDMTicketsAgri()
{
    QueryTicket->close();
    QueryTicketNumber->close();
    DMTruck.reset();
    DMReportCustomTicketAgri.reset();
    DatasetCaptions.clear();
}

// Only objects and their links are made here; the SQL texts come later, in loadScripts. Each query
// and source gets this module as its Qt parent and is deleted with it.
void TDMTicketsAgri::createComponents()
{
    // Makes a query on the shared connection. Without DMDatabase the query exists but has no
    // connection, so the module can still be constructed.
    const auto query = [this](const char *name, bool cached) {
        auto *q = new Data::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setCachedUpdates(cached);
        if (DMDatabase)
            q->setConnection(DMDatabase->GetConnection());
        // Rows change only through the cached updates: the texts may only read.
        q->setSelectOnly(true);
        return q;
    };
    const auto source = [this](Data::Dataset *dataset, const char *name) {
        auto *s = new Data::DataSource(dataset, this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    // The one query here with cached updates: a posted ticket waits in memory until
    // QueryTicketAfterPost hands it to TicketRowSave, and a deleted one until
    // QueryTicketAfterDelete does. The other three are lists that are merely read.
    QueryTicket = query("QueryTicket", true);
    // serial_number is the key by which a cached row finds its row in the table, and it is also
    // the order of the list below.
    QueryTicket->updateOptions().keyFields = QStringLiteral("serial_number");
    QueryTicket->updateOptions().checkRequired = false;
    QueryTicket->setIndexFieldNames(QStringLiteral("serial_number"));
    DataSourceTicket = source(QueryTicket, "DataSourceTicket");
    QueryWeighedBy = query("QueryWeighedBy", false);
    QueryWeighedBy->updateOptions().readOnly = true;
    DataSourceWeighedBy = source(QueryWeighedBy, "DataSourceWeighedBy");
    QueryTicketNumber = query("QueryTicketNumber", false);
    QueryTicketNumber->updateOptions().keyFields = QStringLiteral("table_name");
    QueryTicketNumber->updateOptions().readOnly = true;
    DataSourceTicketNumber = source(QueryTicketNumber, "DataSourceTicketNumber");
    QueryTicketNumberPrinter = query("QueryTicketNumberPrinter", false);
    QueryTicketNumberPrinter->updateOptions().keyFields = QStringLiteral("row_id");
    QueryTicketNumberPrinter->updateOptions().readOnly = true;
    QueryTicketNumberPrinter->setIndexFieldNames(QStringLiteral("table_name"));
    // Master and detail: the printer rows follow the register's current row by table_name. Moving
    // the register, as copyRegisterPrintSettings does with its locate, therefore changes which
    // printers are shown.
    QueryTicketNumberPrinter->setMasterSource(DataSourceTicketNumber);
    QueryTicketNumberPrinter->setMasterFields(QStringLiteral("table_name"));
    DataSourceTicketNumberPrinter = source(QueryTicketNumberPrinter, "DataSourceTicketNumberPrinter");
}

void TDMTicketsAgri::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionPrintTicket = ActionList1->add(QStringLiteral("ActionPrintTicket"), QStringLiteral("Print"));
    ActionPrintTicketByNumber = ActionList1->add(QStringLiteral("ActionPrintTicketByNumber"), QStringLiteral("Print Ticket by Number..."));
    ActionPrintTicketCurrent = ActionList1->add(QStringLiteral("ActionPrintTicketCurrent"), QStringLiteral("Print Preview"));
    // The connection goes through ConnectShowingErrors rather than a plain connect, so an error
    // thrown while printing is shown to the operator instead of escaping into the event loop.
    Ui::ConnectShowingErrors(ActionPrintTicketCurrent, this, &TDMTicketsAgri::ActionPrintTicketCurrentExecute);
    Ui::ConnectShowingErrors(ActionPrintTicketByNumber, this, &TDMTicketsAgri::ActionPrintTicketByNumberExecute);
}

// Describes the editors that grids and inspectors share. Most lookups get no list here: theirs
// belong to the truck, order and material modules and are assigned in the constructor or each time
// QueryTicket opens.
void TDMTicketsAgri::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicket = new Ui::EditRepository(this);
    cxEditRepositoryTicket->setObjectName(QStringLiteral("cxEditRepositoryTicket"));
    // Builds one lookup: the key is the column whose value goes into the ticket, the columns are
    // what the drop-down shows, in that order. Single-column lists pass false for the header.
    const auto lookup = [this](const char *name, const char *key, std::initializer_list<const char *> columns, bool immediate,
                               bool header = true) {
        Item *item = cxEditRepositoryTicket->createItem(Item::Kind::LookupComboBox, QString::fromLatin1(name));
        item->keyFieldNames = QString::fromLatin1(key);
        for (const char *column : columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column), 0, 0, header});
        item->immediatePost = immediate;
        return item;
    };
    cxEditRepositoryTicketDateEditTicketDate = cxEditRepositoryTicket->createItem(Item::Kind::DateEdit, QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"));
    cxEditRepositoryTicketDateEditTicketDate->showTime = true;
    cxEditRepositoryTicketDateEditTicketDate->immediatePost = true;
    cxEditRepositoryTicketLookupComboBoxTruckID = lookup("cxEditRepositoryTicketLookupComboBoxTruckID", "truck_id",
                                                         {"truck_id", "vehicle_licence", "driver", "owner", "description", "vehicle_type"}, true);
    // The edit style lets a truck ID be typed as well as picked; the unit lookup further down uses
    // the fixed style instead.
    cxEditRepositoryTicketLookupComboBoxTruckID->listStyle = Item::ListStyle::Edit;
    // Trailers are rows of the truck list too, so both trailer lookups use truck_id as their key,
    // though the ticket keeps the result in trailer_1 or trailer_2.
    cxEditRepositoryTicketLookupComboBoxTrailer1 =
        lookup("cxEditRepositoryTicketLookupComboBoxTrailer1", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}, true);
    cxEditRepositoryTicketLookupComboBoxTrailer2 =
        lookup("cxEditRepositoryTicketLookupComboBoxTrailer2", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}, true);
    cxEditRepositoryTicketLookupComboBoxCustomerID = lookup("cxEditRepositoryTicketLookupComboBoxCustomerID", "customer_id", {"customer_id", "name"}, true);
    cxEditRepositoryTicketLookupComboBoxContractID = lookup("cxEditRepositoryTicketLookupComboBoxContractID", "contract_id",
                                                            {"contract_id", "internal_contract_id", "purchase_order", "description"}, true);
    cxEditRepositoryTicketLookupComboBoxItemID = lookup("cxEditRepositoryTicketLookupComboBoxItemID", "item",
                                                        {"item", "material_code", "description", "parent_name", "source", "ticket_unit"}, true);
    cxEditRepositoryTicketLookupComboBoxMaterialID = lookup("cxEditRepositoryTicketLookupComboBoxMaterialID", "material_code",
                                                            {"material_code", "description", "parent_name", "source", "ticket_unit"}, true);
    cxEditRepositoryTicketLookupComboBoxZoneID =
        lookup("cxEditRepositoryTicketLookupComboBoxZoneID", "zone", {"zone", "vehicle_type", "description", "parent_name"}, false);
    // Key and shown column are the same here and in the station lookup, so the ticket holds the
    // description text itself. Renaming a location in its list therefore leaves the text on stored
    // tickets as it was.
    cxEditRepositoryTicketLookupComboBoxPlacedAt = lookup("cxEditRepositoryTicketLookupComboBoxPlacedAt", "description", {"description"}, false, false);
    cxEditRepositoryTicketLookupComboBoxStation = lookup("cxEditRepositoryTicketLookupComboBoxStation", "description", {"description"}, false, false);
    cxEditRepositoryTicketLookupComboBoxWeighedBy = lookup("cxEditRepositoryTicketLookupComboBoxWeighedBy", "weighed_by", {"weighed_by"}, false, false);
    // This list is the module's own query, which exists for the module's whole life, so its source
    // is set once and not again at each opening.
    cxEditRepositoryTicketLookupComboBoxWeighedBy->listSource = DataSourceWeighedBy;
    erTicketLookupComboBoxMoisture = lookup("erTicketLookupComboBoxMoisture", "moisture", {"moisture", "shrinkage", "drying_cost"}, true);
    // The sample's moisture is typed as often as it is chosen; one the table lacks is refused.
    erTicketLookupComboBoxMoisture->listStyle = Item::ListStyle::Edit;
    _cxEditRepositoryTicketLookupComboBoxUnitID = lookup("_cxEditRepositoryTicketLookupComboBoxUnitID", "unit_id", {"unit_id", "description"}, false);
    _cxEditRepositoryTicketLookupComboBoxUnitID->listStyle = Item::ListStyle::Fixed;

    const auto weight = [this](const char *name) {
        Item *item = cxEditRepositoryTicket->createItem(Item::Kind::MaskEdit, QString::fromLatin1(name));
        // An optional minus and at most nine digits: "-250" and an empty text fit, "12.5" does
        // not. The largest entry, 999999999, stays below the 32-bit limit of 2147483647, so it can
        // be read as an integer.
        item->maskRegExp = QStringLiteral("-?[0-9]{0,9}");
        return item;
    };
    cxEditRepositoryTicketTextEditGross = weight("cxEditRepositoryTicketTextEditGross");
    cxEditRepositoryTicketTextEditTare = weight("cxEditRepositoryTicketTextEditTare");
    cxEditRepositoryTicketTextEditTrailer1Tare = weight("cxEditRepositoryTicketTextEditTrailer1Tare");
    cxEditRepositoryTicketTextEditTrailer2Tare = weight("cxEditRepositoryTicketTextEditTrailer2Tare");
    cxEditRepositoryTicketTextEditNet = weight("cxEditRepositoryTicketTextEditNet");
    cxEditRepositoryTicketMemoNote = cxEditRepositoryTicket->createItem(Item::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTicketMemoNote"));
    cxEditRepositoryTicketImageDriverSignature = cxEditRepositoryTicket->createItem(Item::Kind::Image, QStringLiteral("cxEditRepositoryTicketImageDriverSignature"));
    cxEditRepositoryTicketImageDriverSignature->immediatePost = true;
    cxEditRepositoryTicketImageDriverSignature->customCommands = {QStringLiteral("Capture...")};

    cxEditRepositoryTicketNumber = new Ui::EditRepository(this);
    cxEditRepositoryTicketNumber->setObjectName(QStringLiteral("cxEditRepositoryTicketNumber"));
    cxEditRepositoryTicketNumberLookupComboBoxTableName =
        cxEditRepositoryTicketNumber->createItem(Item::Kind::LookupComboBox, QStringLiteral("cxEditRepositoryTicketNumberLookupComboBoxTableName"));
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listSource = DataSourceTicketNumber;
    cxEditRepositoryTicketNumberLookupComboBoxTableName->keyFieldNames = QStringLiteral("table_name");
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listColumns = {Item::ListColumn{QStringLiteral("table_name"), 0, 0, false},
                                                                         Item::ListColumn{QStringLiteral("description"), 0, 0, false}};
    // Columns are counted from zero, so 1 is the description: the operator reads the description
    // while table_name remains the value chosen.
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listFieldIndex = 1;
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listStyle = Item::ListStyle::Fixed;
}

// Qt runs the slots of one signal in the order they were connected, so the order of the lines
// below is part of the behaviour wherever a signal has two handlers.
void TDMTicketsAgri::bindHandlers()
{
    using D = Data::Dataset;
    using Item = Ui::EditRepositoryItem;
    connect(QueryTicket, &D::beforeOpen, this, &TDMTicketsAgri::QueryTicketBeforeOpen);
    connect(QueryTicket, &D::afterOpen, this, &TDMTicketsAgri::QueryTicketAfterOpen);
    connect(QueryTicket, &D::afterClose, this, &TDMTicketsAgri::QueryTicketAfterClose);
    connect(QueryTicket, &D::afterInsert, this, &TDMTicketsAgri::QueryTicketAfterInsert);
    // Must stay ahead of the second beforePost connection. That one copies the row into
    // FTypedTicket, and connected first it would copy the row before the rules had changed it.
    connect(QueryTicket, &D::beforePost, this, &TDMTicketsAgri::QueryTicketBeforePost);
    // What the clerk typed, taken once the post's own rules ran: a ticket another computer holds
    // past the lock wait opens again with it.
    connect(QueryTicket, &D::beforePost, this, [this] { FTypedTicket = Data::TypedRow::Of(*QueryTicket, QStringLiteral("serial_number")); });
    connect(QueryTicket, &D::afterPost, this, &TDMTicketsAgri::QueryTicketAfterPost);
    connect(QueryTicket, &D::beforeDelete, this, &TDMTicketsAgri::QueryTicketBeforeDelete);
    connect(QueryTicket, &D::afterDelete, this, &TDMTicketsAgri::QueryTicketAfterDelete);
    connect(QueryTicket, &D::afterRefresh, this, &TDMTicketsAgri::QueryTicketAfterRefresh);
    connect(QueryTicket, &D::reconcileError, this, &TDMTicketsAgri::FDReconcileError);
    // The state change renews the field references that f() hands out, which the other handlers
    // read.
    connect(DataSourceTicket, &Data::DataSource::stateChange, this, &TDMTicketsAgri::DataSourceTicketStateChange);
    connect(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTicketsAgri::DataSourceTicketDataChange);
    connect(QueryTicketNumber, &D::afterOpen, this, &TDMTicketsAgri::QueryTicketNumberAfterOpen);
    connect(QueryTicketNumber, &D::afterClose, this, &TDMTicketsAgri::QueryTicketNumberAfterClose);
    connect(QueryTicketNumberPrinter, &D::beforeOpen, this, &TDMTicketsAgri::QueryTicketNumberPrinterBeforeOpen);
    connect(QueryTicketNumberPrinter, &D::afterOpen, this, &TDMTicketsAgri::QueryTicketNumberPrinterAfterOpen);
    connect(QueryTicketNumberPrinter, &D::afterScroll, this, &TDMTicketsAgri::QueryTicketNumberPrinterAfterScroll);

    connect(cxEditRepositoryTicketLookupComboBoxTruckID, &Item::change, this, &TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange);
    connect(cxEditRepositoryTicketLookupComboBoxContractID, &Item::change, this,
            &TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange);
    connect(cxEditRepositoryTicketLookupComboBoxContractID, &Item::buttonClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryTicketLookupComboBoxContractIDPropertiesInitPopup(editor); });
    connect(cxEditRepositoryTicketLookupComboBoxItemID, &Item::change, this, &TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange);
    connect(cxEditRepositoryTicketLookupComboBoxMaterialID, &Item::change, this,
            &TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange);
    connect(cxEditRepositoryTicketTextEditGross, &Item::change, this, &TDMTicketsAgri::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged);
    connect(cxEditRepositoryTicketTextEditTare, &Item::change, this, &TDMTicketsAgri::cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged);
    connect(cxEditRepositoryTicketTextEditTrailer1Tare, &Item::change, this,
            &TDMTicketsAgri::cxEditRepositoryTicketTextEditTrailer1TarePropertiesEditValueChanged);
    connect(cxEditRepositoryTicketTextEditTrailer2Tare, &Item::change, this,
            &TDMTicketsAgri::cxEditRepositoryTicketTextEditTrailer2TarePropertiesEditValueChanged);
    // The command's index is dropped because the image item has a single custom command,
    // "Capture...". A second command would need the index passed on.
    connect(cxEditRepositoryTicketImageDriverSignature, &Item::customClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(editor); });
}

// Steps 3, 4 and 6 of the construction: captions, texts, the register with its printers open.
void TDMTicketsAgri::loadScripts()
{
    // Sets the caption before loading the SQL text, so the query already carries its readable name
    // in "Tag" while LoadQuerySQL works on it. The text is found by the query's object name within
    // the module folder.
    const auto caption = [this](Data::Query *query, const char *text) {
        DatasetCaptions << QString::fromLatin1(text);
        query->setProperty("Tag", DatasetCaptions.last());
        LoadQuerySQL(moduleFolderName, query);
    };
    // The printers' text is loaded before the register's, and both before the register opens, so
    // that the detail query is ready when its master gets rows.
    caption(QueryTicketNumberPrinter, "Ticket Number Printer");
    caption(QueryTicketNumber, "Ticket Tables");
    // Without a connection the register stays closed and construction still succeeds.
    // copyRegisterPrintSettings checks for that case.
    if (DMDatabase && DMDatabase->IsConnected()) {
        // A new database gets the register and its printers before they are read.
        if (DMDatabase->SchemaUpdateEnabled) {
            DMDatabase->CreateTableIfMissing(QStringLiteral("DMTicketNumber"), QStringLiteral("vndrel30_ticket_number"));
            DMDatabase->CreateTableIfMissing(QStringLiteral("DMTicketPrinter"), QStringLiteral("vndrel30_ticket_number_printer"));
        }
        // Beside the window, as the screen's other lists: another program may hold the register.
        TFirstListReads().Open(*QueryTicketNumber, QStringLiteral("Reading the ticket tables..."));
    }
    // The editor's list shows each ticket with its driver's signature.
    DatasetCaptions << QStringLiteral("Ticket Table");
    // Done by hand instead of through the caption helper, because the text comes from a file named
    // explicitly and not after the query.
    QueryTicket->setProperty("Tag", DatasetCaptions.last());
    LoadQuerySQLFromFile(QueryTicket, moduleFolderName, QStringLiteral("QueryTicketList.sql"));
    caption(QueryWeighedBy, "Weighed By Table");
}

// The open table is whatever the query's table_name macro holds, so the name is kept in one place.
// Without the macro the result is an empty string, which QueryTicketBeforeOpen passes on to
// CheckTableName.
QString TDMTicketsAgri::tableName() const
{
    const Data::Macro *macro = QueryTicket->macros().find(QStringLiteral("table_name"));
    return macro ? macro->value() : QString();
}

// Null when there is no truck module; callers have to test the result. The same holds for
// drying(), which builds on it and also needs the material module.
TDMOrder *TDMTicketsAgri::order() const
{
    return DMTruck ? DMTruck->GetDMOrder() : nullptr;
}

Data::DataSource *TDMTicketsAgri::drying() const
{
    TDMOrder *orders = order();
    return orders && orders->MaterialModule ? orders->MaterialModule->DataSourceMaterialDrying : nullptr;
}

// Takes the kept reference first. QPointer turns null when its field is destroyed, as may happen
// when the query is reopened, and the column is then looked up by name. Columns outside
// referencedColumns take that second path each time.
Data::Field *TDMTicketsAgri::f(const char *name) const
{
    const QPointer<Data::Field> field = FFields.value(QString::fromLatin1(name));
    return field ? field.data() : QueryTicket->fieldByName(QString::fromLatin1(name));
}

// True for a changed ticket as well as a new one; inserting() tells the new one apart.
bool TDMTicketsAgri::editing() const
{
    const Data::DatasetState state = QueryTicket->state();
    return state == Data::DatasetState::Edit || state == Data::DatasetState::Insert;
}

bool TDMTicketsAgri::inserting() const
{
    return QueryTicket->state() == Data::DatasetState::Insert;
}

// ---- the tables ----

// Every registered ticket table with its family, from the standard scripts and then the
// agricultural ones (the grading columns).
void TDMTicketsAgri::setUpTables()
{
    // A null result means there are no tables to work on, and the pass is skipped.
    const std::unique_ptr<Data::MemTable> tables = TicketTablesOfTheSchemaPass();
    if (tables)
        TicketModuleSchema::Run(tables.get(), TicketModuleSchema::Pass{{TicketTableFamily::ModuleFolderName, moduleFolderName}, false});
}

// ---- the ticket query's life ----

void TDMTicketsAgri::QueryTicketBeforeOpen(Data::Dataset *)
{
    const QString table = tableName();
    // The name is checked before it is used as an identifier in the texts below, since it becomes
    // part of the SQL and cannot be bound as a parameter.
    TicketTableFamily::CheckTableName(table);
    FindOrAddMacro(QueryTicket, QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(TicketTableFamily::SignatureTableName(table));
    FindOrAddMacro(QueryWeighedBy, QStringLiteral("table_name")).setAsIdentifier(table);
    // The truck list, which the after-close closes again, opens here with its filter; a truck
    // entered with no vehicle type is a truck too: only trailers leave the list.
    // The trailer lists are read from the whole list when it opens.
    Data::Dataset *trucks = DMTruck->DataSourceTruck->dataSet();
    // A filter left from the last opening would hide the trailers from the lists read out of this
    // one. It is lifted only while the list is closed; a list already open keeps its filter.
    if (trucks && !trucks->isActive())
        trucks->setFiltered(false);
    DMTruck->OpenQueries();
    if (trucks) {
        // The IS NULL half is needed because in SQL a comparison with null is not true: with the
        // second half alone, a truck without a vehicle type would drop out of the list.
        trucks->setFilter(QStringLiteral("vehicle_type IS NULL OR vehicle_type <> 'TRAILER'"));
        trucks->setFiltered(true);
    }
    cxEditRepositoryTicketLookupComboBoxTruckID->listSource = DMTruck->DataSourceTruck;
    cxEditRepositoryTicketLookupComboBoxTrailer1->listSource = DMTruck->DataSourceTrailer1;
    cxEditRepositoryTicketLookupComboBoxTrailer2->listSource = DMTruck->DataSourceTrailer2;
    // Opens whichever trailer list OpenQueries left closed; one that is open already is not read
    // twice.
    for (Data::DataSource *trailers : {DMTruck->DataSourceTrailer1, DMTruck->DataSourceTrailer2})
        if (trailers->dataSet() && !trailers->dataSet()->isActive())
            trailers->dataSet()->open();
    TDMOrder *orders = order();
    if (!orders)
        return;
    orders->OpenQueries();
    cxEditRepositoryTicketLookupComboBoxCustomerID->listSource = orders->DataSourceCustomer;
    cxEditRepositoryTicketLookupComboBoxContractID->listSource = orders->DataSourceOrder;
    cxEditRepositoryTicketLookupComboBoxItemID->listSource = orders->DataSourceItems;
    cxEditRepositoryTicketLookupComboBoxMaterialID->listSource = orders->DataSourceMaterial;
    // The material rules and the grades read the material list and its drying table.
    if (Data::Dataset *materials = orders->DataSourceMaterial->dataSet(); materials && !materials->isActive())
        materials->open();
    // Null without an order or material module. The moisture lookup then keeps the list it had,
    // and the ticket query still opens.
    if (Data::DataSource *grades = drying()) {
        if (grades->dataSet() && !grades->dataSet()->isActive())
            grades->dataSet()->open();
        erTicketLookupComboBoxMoisture->listSource = grades;
    }
}

void TDMTicketsAgri::QueryTicketAfterOpen(Data::Dataset *dataset)
{
    {
        // The data-change handler is detached for this block, so that labelling the fields does
        // not set off its work on a ticket. The braces bound that time: the handler is back before
        // the print settings are copied.
        const Data::DetachedHandler detach(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTicketsAgri::DataSourceTicketDataChange);
        // The ticket columns are named as on every ticket list; the grading columns by this
        // module's own file.
        for (const QString &folder : {TicketTableFamily::ModuleFolderName, moduleFolderName}) {
            LoadFieldLabels(dataset, folder);
            LoadFieldSettings(dataset, folder);
        }
        // Has to follow the loop: it puts the unit into the labels, and labels loaded afterwards
        // from the files would replace the ones it had altered.
        ShownWeightUnit(TWeighOutSettings::KeptDefaultTicketUnit()).NameStoredUnitInLabels(dataset);
    }
    copyRegisterPrintSettings();
    // Beside the window: it reads the ticket table, which another computer may hold.
    TFirstListReads().Open(*QueryWeighedBy, QStringLiteral("Reading who weighed the tickets..."));
    // Whatever writes a grade (grid, inspector, import) meets the same refusals.
    MoistureGrade::GuardFields(dataset, [this] { return ticketDryingTable(); });
}

// The register row of the open table gives the report its copies, print mode and paper.
void TDMTicketsAgri::copyRegisterPrintSettings()
{
    // With the register closed, or no row for this table, the report keeps the settings it had.
    // The locate moves the register's current row, and names differing only in case count as the
    // same table.
    if (!QueryTicketNumber->isActive() || !QueryTicketNumber->locate(QStringLiteral("table_name"), tableName(), Data::LocateOption::CaseInsensitive))
        return;
    // A missing column and a null both read as 0, so a register table that lacks one of these
    // columns does not stop the ticket table from opening.
    const auto whole = [this](const char *column) {
        const Data::Field *field = QueryTicketNumber->findField(QString::fromLatin1(column));
        return field && !field->isNull() ? field->asInteger() : 0;
    };
    DMReportCustomTicketAgri->SetCopies(whole("copies"));
    // The mode is narrowed to one byte, so the register's value has to lie between 0 and 255.
    DMReportCustomTicketAgri->SetPrintMode(uint8_t(whole("report_print_mode")));
    DMReportCustomTicketAgri->SetPrintOnSheet(whole("report_print_on_sheet"));
}

// Mirrors QueryTicketBeforeOpen and closes the lists opened there. The register stays open, as the
// next table's print settings are looked up in it.
void TDMTicketsAgri::QueryTicketAfterClose(Data::Dataset *)
{
    for (Data::DataSource *trailers : {DMTruck->DataSourceTrailer1, DMTruck->DataSourceTrailer2})
        if (trailers->dataSet())
            trailers->dataSet()->close();
    QueryWeighedBy->close();
    DMTruck->CloseQueries();
    if (TDMOrder *orders = order()) {
        orders->CloseQueries();
        if (Data::DataSource *grades = drying(); grades && grades->dataSet())
            grades->dataSet()->close();
    }
}

void TDMTicketsAgri::QueryTicketAfterRefresh(Data::Dataset *)
{
    // In one trip beside the window: another computer may hold one of their tables just then.
    QList<Data::Dataset *> lists;
    // With an order module six lists are read again, three of them its own; without one, just the
    // truck list and the two trailer lists.
    if (TDMOrder *orders = order())
        for (Data::DataSource *list : {orders->DataSourceCustomer, orders->DataSourceOrder, orders->DataSourceMaterial})
            lists << list->dataSet();
    for (Data::DataSource *list : {DMTruck->DataSourceTruck, DMTruck->DataSourceTrailer1, DMTruck->DataSourceTrailer2})
        lists << list->dataSet();
    RefreshListsBesideTheWindow(lists, QStringLiteral("Reading the lists again..."));
}

// The tickets as stored, read beside the window: another computer may take their table just
// after the store.
void TDMTicketsAgri::readTicketsAgain(Data::Dataset *dataset)
{
    // The reading beside the window takes a Query. For any other kind of dataset the cast gives
    // null and a plain refresh does the work.
    if (auto *tickets = qobject_cast<Data::Query *>(dataset))
        RefreshBesideTheWindow(*tickets, QStringLiteral("Reading the tickets again..."));
    else
        dataset->refresh();
}

void TDMTicketsAgri::DataSourceTicketStateChange(Data::DataSource *)
{
    // An inactive query is passed over because its columns cannot be relied on then; the change
    // that opens it brings the references back.
    if (QueryTicket->state() != Data::DatasetState::Inactive)
        refreshFieldReferences();
}

void TDMTicketsAgri::refreshFieldReferences()
{
    // Cleared first, so no reference to a field of the former result outlives the renewal.
    FFields.clear();
    for (const char *column : referencedColumns)
        FFields.insert(QString::fromLatin1(column), QueryTicket->fieldByName(QString::fromLatin1(column)));
}

// ---- new, stored and deleted tickets ----

void TDMTicketsAgri::QueryTicketAfterInsert(Data::Dataset *)
{
    // Without a database the value stays invalid, its text is empty and the exception below is
    // thrown. That is also why DMDatabase can be used unchecked further down.
    const QVariant uuid = DMDatabase ? DMDatabase->NewGuid() : QVariant();
    if (uuid.toString().isEmpty())
        throw VdError(QStringLiteral("The database gave no identifier for the new ticket; the ticket cannot be saved."));
    QueryTicket->fieldByName(QStringLiteral("ml_uuid"))->setValue(uuid.toString());
    Data::Field *date = QueryTicket->fieldByName(QStringLiteral("ticket_date"));
    // The chosen day counts only if it is switched on and valid; otherwise the ticket gets the
    // present moment.
    date->setAsDateTime(UseSelectedDate && SelectedDate.isValid() ? SelectedDate : QDateTime::currentDateTime());
    // Copied from ticket_date instead of reading the clock again, so the two cannot fall on
    // different days around midnight. Today's totals group by this column.
    QueryTicket->fieldByName(QStringLiteral("ticket_date_date"))->setValue(date->value());
    QueryTicket->fieldByName(QStringLiteral("weighed_by"))->setAsString(GetWeigherName(DMDatabase->GetConnection()));
    // Null marks a ticket nobody has edited yet, whereas the weights and flags below start at 0 so
    // that sums over them have a number. net_3 is in neither list; while it is null, today's
    // totals count the load but add no quantity.
    for (const char *column : {"edited_by", "edit_count", "edit_date"})
        QueryTicket->fieldByName(QString::fromLatin1(column))->clear();
    for (const char *column : {"manual_gross", "manual_tare", "gross", "tare", "trailer_1_tare", "trailer_2_tare", "net", "overload"})
        QueryTicket->fieldByName(QString::fromLatin1(column))->setAsInteger(0);
    QueryTicket->fieldByName(QStringLiteral("ticket_unit"))->setAsString(GetAppSettings()->GetDefaultWeightUnit());
    QueryTicket->fieldByName(QStringLiteral("driver_on_scale"))->setAsInteger(1);
}

// A refused ticket reaches the operator with the database's words and nothing of it stays
// pending; a stored one is shown as the database keeps it.
void TDMTicketsAgri::QueryTicketAfterPost(Data::Dataset *dataset)
{
    // std::exchange empties FTypedTicket before Store runs, so the typed values are gone from the
    // member even if Store throws and cannot be applied to a later ticket.
    const int serial = TicketRowSave::Store(dataset, tableName(), std::exchange(FTypedTicket, {}));
    // The list is read again only when nothing is left pending, as a refresh would collide with
    // changes not yet written.
    if (!dataset->updatesPending())
        readTicketsAgain(dataset);
    // After the second reading the cursor may stand on another row. If Store returned 1204 and the
    // cursor is on 1203, it moves to 1204; if it is there already, the locate and its scroll
    // events are spared.
    if (f("serial_number")->asInteger() != serial)
        dataset->locate(QStringLiteral("serial_number"), serial);
}

void TDMTicketsAgri::QueryTicketBeforeDelete(Data::Dataset *dataset)
{
    // Taken before the delete because the row's values can no longer be read from the dataset
    // afterwards. QueryTicketAfterDelete uses them to remove the stored ticket.
    FDeleting = TicketRowSave::BeingDeleted(*dataset);
}

void TDMTicketsAgri::QueryTicketAfterDelete(Data::Dataset *dataset)
{
    // As with a post, the remembered ticket is emptied before the call, so a failed removal leaves
    // nothing behind for the next delete.
    TicketRowSave::Remove(dataset, std::exchange(FDeleting, {}));
    if (!dataset->updatesPending())
        readTicketsAgain(dataset);
}

// A signature is written as soon as its row is posted, without waiting for the ticket.
void TDMTicketsAgri::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
}

// The action parameter is unnamed and stays as the dataset set it; this handler decides nothing
// about the row and just reports. Without DMDatabase there is no caller to ask about, so the
// refusal is told here.
void TDMTicketsAgri::FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &)
{
    // A ticket save tells its own failure, once.
    if (DMDatabase && DMDatabase->ErrorsAreToldByCaller())
        return;
    TellRowRefused(dataset, error, kind);
}

int TDMTicketsAgri::GetSerialNumberByUuid(const QString &table, const QVariant &uuid)
{
    // Uses the ticket query's connection but the table passed in, so the lookup does not depend on
    // which table is open.
    return ReadSerialNumberByUuid(QueryTicket->connection(), table, uuid);
}
