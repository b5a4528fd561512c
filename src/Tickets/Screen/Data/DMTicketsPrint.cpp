// The standard ticket module's components, construction and end.
#include "Tickets/Screen/Data/DMTicketsPrint.h"

#include <QAction>
#include <QDir>
#include <cstring>

#include "Database/DMDatabase.h"
#include "Database/ListsReadBeside.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ModuleEventWindow.h"
#include "Grids/DatasetDisplayName.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/ModuleParts/TicketModuleParts.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketsPrint;

// Builds and tears down the data side of the ticket screen: queries with their data sources,
// totals tables, lookup editors, actions and stored settings, plus helper modules that are deleted
// by hand. The constructor's steps depend on order, since data sources wrap finished queries,
// handlers connect to both, and the settings store walks the finished lookup items.
// AfterConstruction comes next: it gives the queries their connection and text, opens the printer
// list, applies the weighing options and at last starts the event window. At the end the window
// goes first, then settings are stored and the ticket list closed, and the modules are released
// last.
TTicketOrderLists::Factory &TTicketOrderLists::DefaultFactory()
{
    // Being local, the factory is constructed at the first call, so code that registers one during
    // program start does not depend on the order in which source files are initialised. The
    // reference lets a caller assign to it; while it is empty, the constructor makes no order
    // module.
    static Factory factory;
    return factory;
}

// F is filled in the initialiser list, before any handler is connected, so a handler that fires
// early finds the scratch pad's field table in place.
TDMTicketsPrint::TDMTicketsPrint(QObject *owner) : QObject(owner), F(std::make_unique<ScratchPadFields>())
{
    setObjectName(QStringLiteral("DMTicketsPrint"));
    createQueries();
    createDataSources();
    createTotalsTables();
    createEditRepository();
    // The actions and the editors have to exist before the two bind steps below, which connect to
    // the pointers stored here.
    createActions();
    bindInspectorActions();
    bindHandlers();
    // Comes after the queries and the editors because it registers properties of both and at once
    // overwrites them with the stored values.
    createPropertiesStore();

    // Everything made from here on is released in reverse order should a later step fail.
    DMTicketNumber = Ui::Create<TDMTicketNumber>(nullptr);
    DMTicketPrinter = Ui::Create<TDMTicketPrinter>(nullptr);
    // These two sources were made without a dataset. Pointing them at the other modules' datasets
    // lets controls tied to this module show those rows, and it is why releaseOwnedModules
    // detaches them before deleting anything.
    DataSourceTicketPrinter->setDataSet(DMTicketPrinter->DataSourceTicketPrinter->dataSet());
    DataSourceTicketNumber->setDataSet(DMTicketNumber->DataSourceTicketNumber->dataSet());
    try {
        DMTicketSettings = Ui::Create<TDMTicketSettings>(nullptr);
        // The grids over this module's tickets show a ticket's state by the settings' names.
        setProperty("ticketSettingsModule", QVariant::fromValue<QObject *>(DMTicketSettings));
        // Parented to this module, yet also deleted in releaseOwnedModules to keep the order
        // fixed. Deleting a child takes it out of its parent's list, so QObject's own cleanup does
        // not delete it again.
        DMReportCustomTicket = new TDMReportCustomTicket(this);
        // Must precede the order module, whose factory is handed this pointer.
        DMTruck = Ui::Create<TDMTruck>(nullptr, 0);
        if (const auto &factory = TTicketOrderLists::DefaultFactory())
            DMOrder = factory(DMTruck);
        // The database module may be absent. The ticket tables are created only when it exists and
        // its SchemaUpdateEnabled flag is set.
        if (DMDatabase && DMDatabase->SchemaUpdateEnabled)
            ensureTicketTables();
        DMCarrier = Ui::Create<TDMCarrier>(nullptr);
        DMSource = Ui::Create<TDMSource>(nullptr);
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor threw, so the modules
        // made without a parent have to be deleted here. The components parented to this object go
        // with the QObject base, and the error is passed on to the creator.
        releaseOwnedModules();
        throw;
    }
}

TDMTicketsPrint::~TDMTicketsPrint()
{
    // Has to run while the modules still exist, since it stops the event window and closes the
    // ticket list, whose handlers may still use them.
    BeforeDestruction();
    releaseOwnedModules();
}

// Serves both the destructor and a constructor that failed half way, so some modules may not have
// been made yet. It relies on those pointers being null, for which delete does nothing.
void TDMTicketsPrint::releaseOwnedModules()
{
    // The pointer is taken by reference so that the member itself becomes null. Code running later
    // in the teardown then sees a missing module instead of a dangling address, and a second call
    // finds nothing to delete.
    const auto release = [](auto *&module) {
        delete module;
        module = nullptr;
    };
    // Detached first: these sources belong to this object and outlive the two modules whose
    // datasets they point at.
    DataSourceTicketPrinter->setDataSet(nullptr);
    DataSourceTicketNumber->setDataSet(nullptr);
    // The list sources, too, let go of their datasets before the modules behind the lists are
    // deleted.
    unbindListSources();
    release(DMSource);
    // Goes before DMTruck because it was created with a pointer to it.
    DMOrder.reset();
    release(DMTruck);
    release(DMReportCustomTicket);
    release(DMTicketPrinter);
    release(DMTicketNumber);
    release(DMCarrier);
    // An invalid QVariant removes a dynamic property. It is removed before the module is deleted
    // so that a grid asking for it in between gets nothing rather than a dead pointer.
    setProperty("ticketSettingsModule", QVariant());
    release(DMTicketSettings);
}

// ---- components ----

void TDMTicketsPrint::createQueries()
{
    // Sets what the seven writable queries share: ownership by this object, cached updates, and
    // serial_number as the field that identifies a row when a change is written back.
    const auto query = [this](const char *name) {
        auto *q = new Data::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setCachedUpdates(true);
        q->updateOptions().keyFields = QStringLiteral("serial_number");
        return q;
    };
    QueryTicket = query("QueryTicket");
    QueryTicket->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketScratchPad = query("QueryTicketScratchPad");
    QueryTicketScratchPad->setIndexFieldNames(QStringLiteral("serial_number"));
    // The scratch pad takes new rows only; changing or deleting existing ones through it is
    // switched off. The insert query and the driver signature query below are limited in the same
    // way.
    QueryTicketScratchPad->updateOptions().enableDelete = false;
    QueryTicketScratchPad->updateOptions().enableUpdate = false;
    QueryTicketInbound = query("QueryTicketInbound");
    QueryTicketInbound->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketInsert = query("QueryTicketInsert");
    QueryTicketInsert->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketInsert->updateOptions().enableDelete = false;
    QueryTicketInsert->updateOptions().enableUpdate = false;
    QueryTicketAttachment = query("QueryTicketAttachment");
    QueryTicketAttachment->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketContainer = query("QueryTicketContainer");
    QueryTicketContainer->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryImageDriverSignature = query("QueryImageDriverSignature");
    QueryImageDriverSignature->updateOptions().enableDelete = false;
    QueryImageDriverSignature->updateOptions().enableUpdate = false;
    // The two lists store an empty text as null; the scratch pad and the insert keep it. A
    // ticket another computer completed or edited since the list was read is not overwritten.
    for (Data::Query *list : {QueryTicket, QueryTicketInbound}) {
        list->updateOptions().emptyStringsAsNull = true;
        list->updateOptions().versionFields = TicketChangedElsewhere::VersionFields;
    }
    // The two pick lists bypass the helper above, as they are never written: no cached updates and
    // no key field. The name decides which member receives the query, so a name added here would
    // also need its own branch below.
    for (const char *name : {"QueryWeighedBy", "QueryDistinctPurchaseOrder"}) {
        auto *q = new Data::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->updateOptions().readOnly = true;
        // Inserts, updates and deletes are each switched off in addition to readOnly.
        q->updateOptions().enableInsert = q->updateOptions().enableUpdate = q->updateOptions().enableDelete = false;
        (std::strcmp(name, "QueryWeighedBy") == 0 ? QueryWeighedBy : QueryDistinctPurchaseOrder) = q;
    }
}

void TDMTicketsPrint::createDataSources()
{
    // The object name is passed along with the dataset; a null dataset gives a source that is
    // filled later.
    const auto source = [this](Data::Dataset *dataset, const char *name) { return TicketModuleParts::MakeDataSource(this, dataset, name); };
    DataSourceTicket = source(QueryTicket, "DataSourceTicket");
    DataSourceTicketPrint_ = source(QueryTicketInsert, "DataSourceTicketPrint_");
    DataSourceTicketScratchPad = source(QueryTicketScratchPad, "DataSourceTicketScratchPad");
    DataSourceTicketInbound = source(QueryTicketInbound, "DataSourceTicketInbound");
    DataSourceTicketAttachment = source(QueryTicketAttachment, "DataSourceTicketAttachment");
    DataSourceTicketContainer = source(QueryTicketContainer, "DataSourceTicketContainer");
    DataSourceImageDriverSignature = source(QueryImageDriverSignature, "DataSourceImageDriverSignature");
    DataSourceWeighedBy = source(QueryWeighedBy, "DataSourceWeighedBy");
    DataSourceDistinctPurchaseOrder = source(QueryDistinctPurchaseOrder, "DataSourceDistinctPurchaseOrder");
    // From here on the sources start empty, because their rows belong to other modules. Making
    // them now lets handlers and controls attach before those modules exist. The constructor fills
    // the ticket number and printer sources itself.
    DataSourceTicketNumber = source(nullptr, "DataSourceTicketNumber");
    DataSourceTicketPrinter = source(nullptr, "DataSourceTicketPrinter");
    DataSourceTruckList = source(nullptr, "DataSourceTruckList");
    DataSourceTrailer1List = source(nullptr, "DataSourceTrailer1List");
    DataSourceTrailer2List = source(nullptr, "DataSourceTrailer2List");
    DataSourceCustomerList = source(nullptr, "DataSourceCustomerList");
    DataSourceMaterialList = source(nullptr, "DataSourceMaterialList");
    DataSourceContractList = source(nullptr, "DataSourceContractList");
    DataSourceItemList = source(nullptr, "DataSourceItemList");
    // Makes the attachments a detail of the ticket list: with ticket 1042 as the current row, the
    // query covers the attachments whose serial_number is 1042. It needs DataSourceTicket, so it
    // cannot move above the assignments.
    QueryTicketAttachment->setMasterSource(DataSourceTicket);
    QueryTicketAttachment->setMasterFields(QStringLiteral("serial_number"));
}

void TDMTicketsPrint::createTotalsTables()
{
    TicketModuleParts::MakeTodaysTotalsTables(this);
    // The hourly table is made apart from the day's totals, and bindHandlers likewise connects it
    // by itself. The two members are passed in to be filled.
    TicketModuleParts::MakeTotalsTable(this, "TotalByHour", FDMemTableTotalByHour, DataSourceTotalByHour);
    FDConnectionLocalSQL = TicketModuleParts::MakeLocalSqlConnection(this);
}

void TDMTicketsPrint::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicket = new Ui::EditRepository(this);
    cxEditRepositoryTicket->setObjectName(QStringLiteral("cxEditRepositoryTicket"));
    // Each row gives the member to fill, the name suffix, the key field and the columns. The order
    // of columns matters: applyWeighOutOptions picks them by position, counting from 0, so
    // customer column 1 is name, item column 2 is description and material column 1 is
    // description. Inserting a column before one of these means changing the index there. The rows
    // ending in true are those with a single column.
    const TicketModuleParts::Lookup lookups[] = {
        {cxEditRepositoryTicketLookupComboBoxTruckID, "TruckID", "truck_id",
         {"truck_id", "vehicle_licence", "owner", "driver", "description", "total_tare", "allowed"}, false},
        {cxEditRepositoryTicketLookupComboBoxTrailer1, "Trailer1", "truck_id", {"truck_id", "vehicle_licence", "owner", "description", "tare"}, false},
        {cxEditRepositoryTicketLookupComboBoxTrailer2, "Trailer2", "truck_id", {"truck_id", "vehicle_licence", "owner", "description", "tare"}, false},
        {cxEditRepositoryTicketLookupComboBoxCustomerID, "CustomerID", "customer_id", {"customer_id", "name"}, false},
        {cxEditRepositoryTicketLookupComboBoxContractID, "ContractID", "contract_id",
         {"contract_id", "internal_contract_id", "purchase_order", "description"}, false},
        {cxEditRepositoryTicketLookupComboBoxItemID, "ItemID", "item", {"item", "material_code", "description", "parent_name", "source", "ticket_unit"}, false},
        {cxEditRepositoryTicketLookupComboBoxMaterialID, "MaterialID", "material_code",
         {"material_code", "description", "parent_name", "source", "ticket_unit"}, false},
        {cxEditRepositoryTicketLookupComboBoxSource, "Source", "source", {"source", "description"}, false},
        {cxEditRepositoryTicketLookupComboBoxCarrierID, "CarrierID", "carrier_id", {"carrier_id", "name"}, false},
        {cxEditRepositoryTicketLookupComboBoxCarrierTrailer1, "CarrierTrailer1", "carrier_id", {"carrier_id", "name"}, false},
        {cxEditRepositoryTicketLookupComboBoxCarrierTrailer2, "CarrierTrailer2", "carrier_id", {"carrier_id", "name"}, false},
        {cxEditRepositoryTicketLookupComboBoxDriver, "Driver", "driver_id", {"driver_id"}, true},
        {cxEditRepositoryTicketLookupComboBoxPlacedAt, "PlacedAt", "description", {"description"}, true},
        {cxEditRepositoryTicketLookupComboBoxStation, "Station", "description", {"description"}, true},
        {cxEditRepositoryTicketLookupComboBoxNewZoneID, "NewZoneID", "zone", {"zone"}, true},
        {cxEditRepositoryTicketLookupComboBoxWeighedBy, "WeighedBy", "weighed_by", {"weighed_by"}, true},
        {cxEditRepositoryTicketLookupComboBoxPurchaseOrder, "PurchaseOrder", "purchase_order", {"purchase_order"}, true},
    };
    TicketModuleParts::MakeLookupItems(cxEditRepositoryTicket, LookupPrefix, lookups);
    cxEditRepositoryTicketLookupComboBoxPurchaseOrder->dropDownSizeable = false;
    // These two lookups take their lists from queries of this module, so they can be bound here.
    // MakeLookupItems must have run, since it creates the items behind the pointers.
    cxEditRepositoryTicketLookupComboBoxWeighedBy->listSource = DataSourceWeighedBy;
    cxEditRepositoryTicketLookupComboBoxPurchaseOrder->listSource = DataSourceDistinctPurchaseOrder;

    // Makes an item without list columns; the kind alone decides which editor it becomes.
    const auto plain = [this](Item::Kind kind, const char *name) { return cxEditRepositoryTicket->createItem(kind, QString::fromLatin1(name)); };
    cxEditRepositoryTicketTextEditTare = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTare");
    cxEditRepositoryTicketTextEditTareTrailer1 = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTareTrailer1");
    cxEditRepositoryTicketTextEditTareTrailer2 = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketTextEditTareTrailer2");
    cxEditRepositoryTicketCalcTare = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketCalcTare");
    cxEditRepositoryTicketCalcGross = plain(Item::Kind::MaskEdit, "cxEditRepositoryTicketCalcGross");
    // The mask allows an optional minus sign and at most nine digits: -12500 fits, 1234567890 does
    // not, and an empty text is accepted as well. Nine digits stay within a 32-bit integer, whose
    // limit is 2147483647.
    for (Item *weight : {cxEditRepositoryTicketCalcTare, cxEditRepositoryTicketCalcGross})
        weight->maskRegExp = QStringLiteral("-?[0-9]{0,9}");
    cxEditRepositoryTicketCheckBoxManualWt = plain(Item::Kind::CheckBox, "cxEditRepositoryTicketCheckBoxManualWt");
    cxEditRepositoryTicketDateEditTicketDate = plain(Item::Kind::ButtonEdit, "cxEditRepositoryTicketDateEditTicketDate");
    cxEditRepositoryTicketDateEditTicketDate->immediatePost = true;
}

void TDMTicketsPrint::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionListVGrid = new Ui::ActionList(QStringLiteral("ActionListVGrid"), this);
    // An action without a caption shows its own name, and -1 stands for no image.
    // ActionPrintTicketLast, for example, carries that very text as its caption.
    const auto add = [](Ui::ActionList *list, const char *name, const QString &caption = QString(), int image = -1, const QString &hint = {}) {
        return list->add(QString::fromLatin1(name), caption.isEmpty() ? QString::fromLatin1(name) : caption, hint, image);
    };
    ActionPrintTicket = add(ActionList1, "ActionPrintTicket", QStringLiteral("Print"));
    ActionPrintTicketLast = add(ActionList1, "ActionPrintTicketLast");
    ActionPrintTicketByNumber = add(ActionList1, "ActionPrintTicketByNumber");
    ActionPrintTicketCurrent = add(ActionList1, "ActionPrintTicketCurrent");
    ActionTotalsRefresh = add(ActionList1, "ActionTotalsRefresh", QString(), 19);
    const QString images = QStringLiteral("View Images");
    ActionViewTicketImages = add(ActionList1, "ActionViewTicketImages", images, 87, images);
    ActionViewTicketInboundImages = add(ActionList1, "ActionViewTicketInboundImages", images, 87, images);
    ActionViewTicketAttachments = add(ActionList1, "ActionViewTicketAttachments", QStringLiteral("View Attachments"), 107);
    ActionViewTicketInboundAttachments = add(ActionList1, "ActionViewTicketInboundAttachments", QStringLiteral("View Attachments"), 107);
    ActionVGrid = add(ActionListVGrid, "ActionVGrid", QStringLiteral("Inspector"), 45);
    // This array and the names below are read in parallel, entry i of one belonging to entry i of
    // the other. A new inspector has to be added to both at the same position.
    QAction **inspectors[] = {&ActionVGridCompanyInfo, &ActionVGridTruck,    &ActionVGridTrailer1,  &ActionVGridTrailer2, &ActionVGridCustomer,
                              &ActionVGridMaterial,    &ActionVGridSource,   &ActionVGridContract,  &ActionVGridItem,     &ActionVGridPlacedAt,
                              &ActionVGridStation,     &ActionVGridZone,     &ActionVGridTicketInbound, &ActionVGridCarrier, &ActionVGridDriver};
    const char *names[] = {"ActionVGridCompanyInfo", "ActionVGridTruck",    "ActionVGridTrailer1", "ActionVGridTrailer2", "ActionVGridCustomer",
                           "ActionVGridMaterial",    "ActionVGridSource",   "ActionVGridContract", "ActionVGridItem",     "ActionVGridPlacedAt",
                           "ActionVGridStation",     "ActionVGridZone",     "ActionVGridTicketInbound", "ActionVGridCarrier", "ActionVGridDriver"};
    // The bound comes from the pointers alone, so a shorter list of names would be read past its
    // end. Both hold fifteen entries.
    for (size_t i = 0; i < std::size(inspectors); ++i)
        *inspectors[i] = add(ActionListVGrid, names[i]);
    // These four slots run through a wrapper that shows errors, so a failed print or refresh is
    // reported to the user instead of escaping from a Qt slot. The remaining actions get no slot
    // in this method.
    Ui::ConnectShowingErrors(ActionPrintTicketLast, this, &TDMTicketsPrint::ActionPrintTicketLastExecute);
    Ui::ConnectShowingErrors(ActionPrintTicketByNumber, this, &TDMTicketsPrint::ActionPrintTicketByNumberExecute);
    Ui::ConnectShowingErrors(ActionPrintTicketCurrent, this, &TDMTicketsPrint::ActionPrintTicketCurrentExecute);
    Ui::ConnectShowingErrors(ActionTotalsRefresh, this, &TDMTicketsPrint::ActionTotalsRefreshExecute);
}

void TDMTicketsPrint::bindHandlers()
{
    using D = Data::Dataset;
    // All connections are made while the queries are still closed and without SQL, so the first
    // open already reaches the handlers.
    connect(QueryTicket, &D::afterOpen, this, &TDMTicketsPrint::QueryTicketAfterOpen);
    connect(QueryTicket, &D::afterPost, this, &TDMTicketsPrint::QueryTicketAfterPost);
    connect(QueryTicket, &D::afterRefresh, this, &TDMTicketsPrint::QueryTicketAfterRefresh);
    connect(QueryTicketScratchPad, &D::beforeOpen, this, &TDMTicketsPrint::QueryTicketScratchPadBeforeOpen);
    connect(QueryTicketScratchPad, &D::afterOpen, this, &TDMTicketsPrint::QueryTicketScratchPadAfterOpen);
    connect(QueryTicketScratchPad, &D::afterClose, this, &TDMTicketsPrint::QueryTicketScratchPadAfterClose);
    connect(QueryTicketScratchPad, &D::afterInsert, this, &TDMTicketsPrint::QueryTicketScratchPadAfterInsert);
    connect(QueryTicketInbound, &D::afterOpen, this, &TDMTicketsPrint::QueryTicketInboundAfterOpen);
    connect(QueryTicketInbound, &D::afterInsert, this, &TDMTicketsPrint::QueryTicketInboundAfterInsert);
    connect(QueryTicketInbound, &D::beforePost, this, &TDMTicketsPrint::QueryTicketInboundBeforePost);
    connect(QueryTicketInbound, &D::beforeDelete, this, &TDMTicketsPrint::QueryTicketInboundBeforeDelete);
    connect(QueryTicketInbound, &D::afterPost, this, &TDMTicketsPrint::QueryTicketInboundAfterPost);
    connect(QueryTicketInbound, &D::afterDelete, this, &TDMTicketsPrint::QueryTicketInboundAfterDelete);
    connect(QueryTicketInsert, &D::afterPost, this, &TDMTicketsPrint::QueryTicketInsertAfterPost);
    connect(QueryTicketAttachment, &D::beforeOpen, this, &TDMTicketsPrint::QueryTicketAttachmentBeforeOpen);
    connect(QueryTicketAttachment, &D::afterPost, this, &TDMTicketsPrint::QueryTicketAttachmentAfterPost);
    connect(QueryTicketContainer, &D::afterPost, this, &TDMTicketsPrint::QueryTicketContainerAfterPost);
    connect(QueryImageDriverSignature, &D::afterPost, this, &TDMTicketsPrint::QueryImageDriverSignatureAfterPost);
    // Errors met while writing back changes from these five queries meet in one handler. The
    // scratch pad and the driver signature are not among them.
    for (Data::Query *q : {QueryTicket, QueryTicketInsert, QueryTicketAttachment, QueryTicketContainer, QueryTicketInbound})
        connect(q, &D::reconcileError, this, &TDMTicketsPrint::FDReconcileError);
    connect(DataSourceTicketPrint_, &Data::DataSource::stateChange, this, &TDMTicketsPrint::DataSourceTicketPrint_StateChange);
    connect(DataSourceTicketScratchPad, &Data::DataSource::stateChange, this, &TDMTicketsPrint::DataSourceTicketScratchPadStateChange);

    TicketModuleParts::ConnectTodaysTotalsOpened(this);
    // The hourly table shares the handler of the totals by station, so a change to that handler
    // affects both.
    connect(FDMemTableTotalByHour, &D::afterOpen, this, &TDMTicketsPrint::FDMemTableTodaysTotalsByStationAfterOpen);

    using Item = Ui::EditRepositoryItem;
    // Pairs an item with the member function that follows its changes. Eight of the seventeen
    // lookups are listed; the others have no change handler here.
    const std::pair<Item *, void (TDMTicketsPrint::*)(QWidget *)> lookups[] = {
        {cxEditRepositoryTicketLookupComboBoxTruckID, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxTrailer1, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTrailer1PropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxTrailer2, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxCustomerID, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxContractID, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxItemID, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxMaterialID, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange},
        {cxEditRepositoryTicketLookupComboBoxSource, &TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxSourcePropertiesChange},
    };
    for (const auto &[item, handler] : lookups)
        connect(item, &Item::change, this, handler);
}

// The list styles of the seventeen lookups and whether the two lists take inserts, changes and
// deletes are this computer's own.
void TDMTicketsPrint::createPropertiesStore()
{
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    for (Ui::EditRepositoryItem *item : cxEditRepositoryTicket->items()) {
        // The mask, check box and button editors live in the same repository but have no list
        // style to store.
        if (item->kind() != Ui::EditRepositoryItem::Kind::LookupComboBox)
            continue;
        // The stored number is forced into 0 to 2 before it becomes a list style: 7 turns into 2,
        // -1 into 0, and text that is no number reads as 0. An edited settings file therefore
        // cannot produce a style outside the enumeration. The lambdas keep the bare item pointer,
        // so the item must live as long as the store uses it.
        cxPropertiesStore1->addProperty(
            item, QStringLiteral("Properties.DropDownListStyle"), [item] { return QVariant(int(item->listStyle)); },
            [item](const QVariant &value) { item->listStyle = Ui::EditRepositoryItem::ListStyle(qBound(0, value.toInt(), 2)); });
    }
    for (Data::Query *list : {QueryTicket, QueryTicketInbound}) {
        // Has to be a reference: the addresses taken below must point into the query's own
        // options, as those of a local copy would dangle once the loop moves on.
        Data::UpdateOptions &options = list->updateOptions();
        for (auto [name, member] : {std::pair{"UpdateOptions.EnableDelete", &options.enableDelete},
                                    {"UpdateOptions.EnableInsert", &options.enableInsert},
                                    {"UpdateOptions.EnableUpdate", &options.enableUpdate}}) {
            // Copied to a plain pointer because lambdas cannot capture a structured binding before
            // C++20.
            bool *flag = member;
            cxPropertiesStore1->addProperty(
                list, QString::fromLatin1(name), [flag] { return QVariant(*flag); }, [flag](const QVariant &value) { *flag = value.toBool(); });
        }
    }
    const TDMFolderUtils folders;
    cxPropertiesStore1->setStorageName(QDir(folders.GetDefaultSettingsFolder()).filePath(QStringLiteral("TDMTicketsPrint_settings.ini")));
    // Restoring comes last, when every property has been registered and the file name is set. The
    // stored flags replace the defaults of createQueries. For the customer, item and material
    // lookups the restored style does not last, since applyWeighOutOptions sets it again from the
    // weighing options.
    cxPropertiesStore1->RestoreFrom();
}

// ---- after construction ----

void TDMTicketsPrint::AfterConstruction()
{
    // Without the shared image module the actions keep their image numbers but have no list to
    // draw from.
    if (MenuImages) {
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
        ActionListVGrid->setImages(MenuImages->cxImageListFrameEditorNavBar);
    }
    // The order counts: texts and connections come first, and the event window last, so that no
    // window message reaches WndProc before the queries and options are ready.
    prepareQueries();
    openTicketPrinters();
    applyWeighOutOptions();
    registerTicketEvents();
}

void TDMTicketsPrint::prepareQueries()
{
    for (Data::Query *query : {QueryDistinctPurchaseOrder, QueryImageDriverSignature, QueryTicket, QueryTicketAttachment, QueryTicketContainer,
                               QueryTicketInbound, QueryTicketInsert, QueryTicketScratchPad, QueryWeighedBy}) {
        // Without a database module the queries keep no connection, but their texts and captions
        // are still prepared.
        if (DMDatabase)
            query->setConnection(DMDatabase->GetConnection());
        query->setSelectOnly(true);
    }
    // Records the caption and attaches it to the dataset under the property shared with the grids.
    // The list also tells BeforeDestruction that this preparation has begun.
    const auto caption = [this](Data::Dataset *dataset, const char *text) {
        DatasetCaptions << QString::fromLatin1(text);
        dataset->setProperty(DatasetDisplayNameProperty, DatasetCaptions.last());
    };
    // Turns a missing macro into an error that says which text has to be mended. The scratch pad
    // and the insert query use the text of QueryTicket, so a macro missing there is reported as
    // belonging to QueryTicket.sql, while the inbound list names its own file.
    const auto requireMacro = [](Data::Query *query, const char *macro) -> Data::Macro & {
        Data::Macro *found = query->findMacro(QString::fromLatin1(macro));
        if (!found)
            throw VdError(QStringLiteral("The query text of %1 (%2.sql in the folder \"%3\") has no macro \"%4\"; the ticket screen cannot be "
                                         "built without it.")
                              .arg(query->objectName(), query->objectName() == QLatin1String("QueryTicketInbound") ? query->objectName()
                                                                                                                  : QStringLiteral("QueryTicket"),
                                   ModuleFolderName, QString::fromLatin1(macro)));
        return *found;
    };
    // Reuses the ticket list's text for another table, which keeps the columns of all three
    // queries alike. The condition 1 = 2 is never true, so opening the copy yields the fields but
    // no rows, which is enough for inserting.
    const auto copyOfTicket = [&](Data::Query *query, const char *table) {
        query->setSql(QueryTicket->sql());
        requireMacro(query, "table_name").setAsIdentifier(QString::fromLatin1(table));
        requireMacro(query, "where_clause").setAsRaw(QStringLiteral("WHERE 1 = 2"));
    };

    caption(QueryTicket, "Ticket Table");
    // Has to be loaded before either call of copyOfTicket, which reads this text.
    LoadQuerySQL(ModuleFolderName, QueryTicket);
    caption(QueryTicketScratchPad, "Ticket Table (Scratch Pad)");
    copyOfTicket(QueryTicketScratchPad, "ticket_scratch_pad");
    caption(QueryTicketInbound, "Ticket Table (Incomplete)");
    LoadQuerySQL(ModuleFolderName, QueryTicketInbound);
    // The condition is required here: were the macro missing, the method would stop with an error
    // rather than list tickets of every state.
    requireMacro(QueryTicketInbound, "where_clause")
        .setAsRaw(InboundListCondition);
    // The two states are bound as parameters, taken from the shared constants instead of being
    // written into the SQL.
    QueryTicketInbound->paramByName(QStringLiteral("status_1")).setValue(InboundStates[0]);
    QueryTicketInbound->paramByName(QStringLiteral("status_2")).setValue(InboundStates[1]);
    caption(QueryTicketInsert, "Ticket Table (Print)");
    copyOfTicket(QueryTicketInsert, "ticket_print");
    caption(QueryTicketAttachment, "Ticket Attachment Table");
    LoadQuerySQL(ModuleFolderName, QueryTicketAttachment);
    caption(QueryTicketContainer, "Ticket Container Table");
    LoadQuerySQL(ModuleFolderName, QueryTicketContainer);
    // Unlike the ticket texts, this one may lack the macro and is then used as it stands. Where it
    // exists, the query starts with a condition that matches no rows.
    if (Data::Macro *where = QueryTicketContainer->findMacro(QStringLiteral("where_clause")))
        where->setAsRaw(QStringLiteral("WHERE 1 = 2"));
    caption(QueryWeighedBy, "Weighed By Table");
    LoadQuerySQL(ModuleFolderName, QueryWeighedBy);
    caption(QueryImageDriverSignature, "Driver Signature Image Table");
    LoadQuerySQL(ModuleFolderName, QueryImageDriverSignature);
    caption(QueryDistinctPurchaseOrder, "Distinct Purchase Order");
    LoadQuerySQL(ModuleFolderName, QueryDistinctPurchaseOrder);
    // The totals are memory tables with no SQL to load, so they need only their captions.
    // createTotalsTables must have filled these pointers.
    const std::pair<Data::MemTable *, const char *> totals[] = {
        {FDMemTableTodaysTotalsByMaterial, "Material Total"}, {FDMemTableTodaysTotalsByCustomer, "Customer Total"},
        {FDMemTableTodaysTotalsByOrder, "Order Total"},       {FDMemTableTodaysTotalsByTruck, "Truck Total"},
        {FDMemTableTodaysTotalsByPlacedAt, "Location 1 Total"}, {FDMemTableTodaysTotalsByStation, "Location 2 Total"},
        {FDMemTableTotalByHour, "Hourly Total"}};
    for (const auto &[table, text] : totals)
        caption(table, text);
}

void TDMTicketsPrint::openTicketPrinters()
{
    // The printer query belongs to another module and may have been opened there, so it is closed
    // before its master, filter and index are changed.
    Data::Query *printers = DMTicketPrinter->QueryTicketPrinter;
    printers->close();
    printers->setMasterSource(DMTicketNumber->DataSourceTicketNumber);
    // A printer is listed if either flag is set: enabled 0 with pdf_write 1 stays, while 0 in both
    // drops the row.
    printers->setFilter(QStringLiteral("[enabled] <> 0 OR [pdf_write] <> 0"));
    printers->setFiltered(true);
    // The index runs over the same field that links printers to the ticket table, so the detail
    // rows are found by table_name.
    printers->setIndexFieldNames(QStringLiteral("table_name"));
    printers->setMasterFields(QStringLiteral("table_name"));
    // Told marks the first attempt; later attempts, started from the callbacks, pass Quiet.
    readTicketTablesAndPrinters(TFirstListReads::Held::Told);
}

// The register first: the printer list is its detail, and opened before it, it would read the
// rows of a table without name. The register is read beside the window as the screen's other
// first lists are (another program may hold it); held, both are read by themselves once it is free.
void TDMTicketsPrint::readTicketTablesAndPrinters(TFirstListReads::Held held)
{
    Data::Query *tables = DMTicketNumber->QueryTicketNumber;
    // Takes the query, the way to open it, and what to do once it is free again. That last step
    // calls this whole method anew, which works because the isActive checks pass over whatever is
    // already open.
    TFirstListReads(held).Read(
        tables,
        [tables] {
            if (!tables->isActive())
                OpenReadRowsBesideTheWindow(*tables, QStringLiteral("Reading the ticket tables..."));
        },
        [this] { readTicketTablesAndPrinters(TFirstListReads::Held::Quiet); });
    // The register is still closed, so the printers have no master row yet. The repeated call will
    // open them.
    if (!tables->isActive())
        return;
    // Puts the register on a row before its detail is opened, so the printers are read for a named
    // table.
    tables->first();
    // Beside the window too: free a moment ago, the printers' table (on SQLite the whole file)
    // may be taken by another computer just now, and the window must not wait for it.
    Data::Query *printers = DMTicketPrinter->QueryTicketPrinter;
    if (!printers->isActive())
        TFirstListReads(held).Open(*printers, QStringLiteral("Reading the ticket printers..."),
                                   [this] { readTicketTablesAndPrinters(TFirstListReads::Held::Quiet); });
}

void TDMTicketsPrint::applyWeighOutOptions()
{
    // The options object is local; what is needed later is copied to members, so a setting changed
    // afterwards is not picked up here.
    const TWeighOutSettings options;
    DefaultCompanyID = options.DefaultCompanyID;
    DefaultInvoiceUnit = options.DefaultInvoiceUnit;
    DefaultTicketUnit = options.DefaultTicketUnit;
    connect(DataSourceTruckList, &Data::DataSource::dataChange, this, &TDMTicketsPrint::TruckListDataChange);

    using Style = Ui::EditRepositoryItem::ListStyle;
    if (options.SearchByOrderID == 0)
        cxEditRepositoryTicketLookupComboBoxTruckID->listColumns[3].sortAscending = true;
    // Ties a lookup to its option and to the column shown when the option is off. The indexes
    // follow the column order given in createEditRepository.
    const struct {
        Ui::EditRepositoryItem *item;
        bool searchByKey;
        int shownIndex;
    } searches[] = {
        {cxEditRepositoryTicketLookupComboBoxCustomerID, options.SearchByCustomerID != 0, 1},
        {cxEditRepositoryTicketLookupComboBoxItemID, options.SearchByItemID != 0, 2},
        {cxEditRepositoryTicketLookupComboBoxMaterialID, options.SearchByMaterialCode != 0, 1},
    };
    // With the option on, the lookup takes the Edit style and keeps its list field. With it off,
    // it becomes Fixed and both shows and sorts by the given column: when SearchByItemID is 0, the
    // item list runs by description, its column 2.
    for (const auto &search : searches) {
        if (search.searchByKey) {
            search.item->listStyle = Style::Edit;
            continue;
        }
        search.item->listStyle = Style::Fixed;
        search.item->listFieldIndex = search.shownIndex;
        search.item->listColumns[search.shownIndex].sortAscending = true;
    }
}

void TDMTicketsPrint::registerTicketEvents()
{
    TEventNameList names;
    // Builds the window's event list from the shared table, so a new event is added there and
    // reaches WndProc without a change here.
    for (const TicketEvent &event : TicketEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // The callback holds this object's bare pointer, so the window must be gone before the module
    // is. BeforeDestruction sees to that.
    FTicketEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("TicketsPrintWindow"), names,
                                                         [this](Sys::WindowMessage &message) { WndProc(message); });
    WindowHandle = FTicketEvents->Window();
}

// ---- the end ----

void TDMTicketsPrint::BeforeDestruction()
{
    // Nothing to undo if AfterConstruction did not get as far as a caption or a window, as with an
    // object deleted straight after its constructor.
    if (!WindowHandle && DatasetCaptions.isEmpty())
        return;
    // The window goes first so that no message can call WndProc while the lists below are being
    // closed.
    FTicketEvents.reset();
    // Stored while the lookup items and queries still exist, since the registered lambdas read
    // their values straight from them.
    cxPropertiesStore1->StoreToQuietly();
    QueryTicket->close();
    DatasetCaptions.clear();
}

// Finds a scratch pad field by name, first in the table kept in F and otherwise in the query
// itself. A field found the second way is not added to the table, so it is looked up again next
// time.
Data::Field *TDMTicketsPrint::sp(const char *name) const
{
    // A name not in the table gives a null pointer here, which leads to the query's own lookup
    // below.
    Data::Field *field = F->fields.value(QString::fromLatin1(name));
    return field ? field : QueryTicketScratchPad->fieldByName(QString::fromLatin1(name));
}
