#include "Retail/Data/DMTicketsRetail.h"

#include <QAction>
#include <QDir>
#include <QWidget>

#include "Database/FirstListReads.h"
#include "Database/ModuleEventWindow.h"
#include "Database/RowRefusalTold.h"
#include "Database/DMDatabase.h"
#include "Database/DMEventAlerter.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMDestination.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Database/Helpers/LockWait.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

const QString defaultModuleFolder = QStringLiteral("DMTickets");
const QString lookupPrefix = QStringLiteral("cxEditRepositoryRetailPrintLookupComboBox");

struct RetailEvent {
    const char *name;
    quint32 message;
    const char *handlerName;
};

// In the order they are registered: the header events, then those of the item lines.
const RetailEvent retailEvents[] = {
    {"AddTicketCurrentDate", TicketMessages::WM_ADD_TICKET_CURRENT_DATE, "addticket"},
    {"UpdateTicketCurrentDate", TicketMessages::WM_UPDATE_TICKET_CURRENT_DATE, "updateticket"},
    {"DeleteTicketCurrentDate", TicketMessages::WM_DELETE_TICKET_CURRENT_DATE, "deleteticket"},
    {"AddTicket", TicketMessages::WM_ADD_TICKET, "addticket"},
    {"UpdateTicket", TicketMessages::WM_UPDATE_TICKET, "updateticket"},
    {"DeleteTicket", TicketMessages::WM_DELETE_TICKET, "deleteticket"},
    {"AddTicketItemCurrentDate", TicketMessages::WM_ADD_TICKET_ITEM_CURRENT_DATE, "addticketitem"},
    {"UpdateTicketItemCurrentDate", TicketMessages::WM_UPDATE_TICKET_ITEM_CURRENT_DATE, "updateticketitem"},
    {"DeleteTicketItemCurrentDate", TicketMessages::WM_DELETE_TICKET_ITEM_CURRENT_DATE, "deleteticketitem"},
    {"AddTicketItem", TicketMessages::WM_ADD_TICKET_ITEM, "addticketitem"},
    {"UpdateTicketItem", TicketMessages::WM_UPDATE_TICKET_ITEM, "updateticketitem"},
    {"DeleteTicketItem", TicketMessages::WM_DELETE_TICKET_ITEM, "deleteticketitem"},
};

struct LookupEditor {
    const char *suffix;
    const char *key;
    std::initializer_list<const char *> columns;
    bool stored; // its drop-down style is kept per computer
};

const LookupEditor lookupEditors[] = {
    {"TruckID", "truck_id", {"truck_id", "vehicle_licence", "owner", "driver", "description", "total_tare"}, true},
    {"Trailer1", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}, true},
    {"Trailer2", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}, true},
    {"CustomerID", "customer_id", {"customer_id", "name"}, true},
    {"ContractID", "contract_id", {"contract_id", "internal_contract_id", "purchase_order", "description"}, true},
    {"ItemID", "item", {"item", "material_code", "description", "source", "ticket_unit"}, true},
    {"MaterialID", "material_code", {"material_code", "description", "source", "ticket_unit", "invoice_unit"}, true},
    {"PlacedAt", "description", {"description"}, true},
    {"Station", "description", {"description"}, true},
    {"WeighedBy", "weighed_by", {"weighed_by"}, true},
    {"ZoneID", "zone", {"zone"}, true},
    {"DestinationID", "destination_id", {"destination_id", "description"}, true},
    {"Source", "source", {"source", "description"}, true},
    {"CarrierID", "carrier_id", {"carrier_id", "name"}, false},
    {"CarrierTrailer1", "carrier_id", {"carrier_id", "name"}, false},
    {"CarrierTrailer2", "carrier_id", {"carrier_id", "name"}, false},
    {"Driver", "driver_id", {"driver_id"}, false},
};

} // namespace

QString TDMTicketsRetail::SettingsFileName()
{
    return QStringLiteral("TDMTicketsRetail_settings.ini");
}

TDMTicketsRetail::TDMTicketsRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMTicketsRetail"));
    createComponents();
    createActions();
    createEditRepository();
    createPropertiesStore();
    connectHeader();
    connectPrinterRows();
    connectWeightEditors();
    connectAttachments();
    cxPropertiesStore1->RestoreFrom();
    WeighOutSettings = std::make_unique<TWeighOutSettings>();
    OperationLoading = ActionTicketOperation->isChecked();
    SelectedDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    ShowEventAlerts = DMDatabase && DMDatabase->EventAlerterNotificationEnabled;
    TableName = WeighOutSettings->DefaultTicketTable;
    ReportModule = std::make_unique<TDMReportCustomTicketRetail>();
    CopyLookupTables();
    UpdateRetailTicketTables();
    RegisterDataSet(QueryImageDriverSignature, QStringLiteral("Image Driver Signature Tables"));
    RegisterDataSet(QueryTicket, QStringLiteral("Ticket Table"));
    QueryTicketInbound->setSql(QueryTicket->sql());
    FMissingScripts.insert(QueryTicketInbound, FMissingScripts.value(QueryTicket));
    connect(QueryTicketInbound, &Data::Dataset::beforeOpen, this, &TDMTicketsRetail::checkScriptBeforeOpen);
    RegisterDataSet(QueryTicketItem, QStringLiteral("Ticket Item Table"));
    RegisterDataSet(QueryTicketItemAttachment, QStringLiteral("Ticket Item Attachment Table"));
    RegisterDataSet(QueryWeighedBy, QStringLiteral("Weighed By Table"));
    FindOrAddMacro(QueryWeighedBy, QStringLiteral("table_name")).setAsIdentifier(TableName);
    // Without schema update the table may be missing: the module works all the same.
    if (DMDatabase && DMDatabase->IsConnected() && DMDatabase->TableExists(TableName)) {
        QueryWeighedBy->setConnection(DMDatabase->GetConnection());
        // Beside the window: it reads the sales' table, which another computer may hold.
        TFirstListReads().Open(*QueryWeighedBy, QStringLiteral("Reading who weighed the sales..."));
    }
    DMTruck.reset(Ui::Create<TDMTruck>(nullptr, 0));
    // Made as every data module is, so that their lists open and follow the database's events.
    DMSource.reset(Ui::Create<TDMSource>(nullptr));
    DMDestination.reset(Ui::Create<TDMDestination>(nullptr));
    DMCarrier.reset(Ui::Create<TDMCarrier>(nullptr));
}

TDMTicketsRetail::~TDMTicketsRetail()
{
    BeforeDestruction();
    // In the order the module made them, last first where one uses another.
    SignatureStream.clear();
    DMTruck.reset();
    DMSource.reset();
    DMDestination.reset();
    ReportModule.reset();
    EmailRecipients.clear();
    DMCarrier.reset();
    WeighOutSettings.reset();
}

void TDMTicketsRetail::createComponents()
{
    const auto query = [this](const char *name, bool cached) {
        auto *q = new Data::Query(this);
        q->setObjectName(QString::fromLatin1(name));
        q->setCachedUpdates(cached);
        return q;
    };
    const auto source = [this](Data::Dataset *dataset, const char *name) {
        auto *s = new Data::DataSource(dataset, this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    const auto memTable = [this](const char *name) {
        auto *table = new Data::MemTable(this);
        table->setObjectName(QString::fromLatin1(name));
        table->updateOptions().checkRequired = false;
        return table;
    };
    QueryTicket = query("QueryTicket", true);
    QueryTicket->updateOptions().keyFields = QStringLiteral("serial_number");
    DataSourceTicket_ = source(QueryTicket, "DataSourceTicket_");
    QueryTicketInbound = query("QueryTicketInbound", true);
    QueryTicketInbound->updateOptions().keyFields = QStringLiteral("serial_number");
    QueryTicketInbound->setIndexFieldNames(QStringLiteral("serial_number"));
    DataSourceTicketInbound = source(QueryTicketInbound, "DataSourceTicketInbound");
    QueryTicketItem = query("QueryTicketItem", true);
    QueryTicketItem->updateOptions().keyFields = QStringLiteral("serial_number");
    QueryTicketItem->setIndexFieldNames(QStringLiteral("parent_serial_number;serial_number"));
    QueryTicketItem->setMasterSource(DataSourceTicketInbound);
    QueryTicketItem->setMasterFields(QStringLiteral("serial_number"));
    DataSourceTicketItem = source(QueryTicketItem, "DataSourceTicketItem");
    QueryTicketItemAttachment = query("QueryTicketItemAttachment", true);
    QueryTicketItemAttachment->updateOptions().keyFields = QStringLiteral("row_id");
    QueryTicketItemAttachment->setMasterSource(DataSourceTicketItem);
    QueryTicketItemAttachment->setMasterFields(QStringLiteral("serial_number"));
    DataSourceTicketAttachment = source(QueryTicketItemAttachment, "DataSourceTicketAttachment");
    QueryImageDriverSignature = query("QueryImageDriverSignature", true);
    QueryImageDriverSignature->updateOptions().enableUpdate = false;
    QueryImageDriverSignature->updateOptions().enableDelete = false;
    DataSourceImageDriverSignature = source(QueryImageDriverSignature, "DataSourceImageDriverSignature");
    QueryWeighedBy = query("QueryWeighedBy", false);
    QueryWeighedBy->updateOptions().readOnly = true;
    DataSourceWeighedBy = source(QueryWeighedBy, "DataSourceWeighedBy");
    FDMemTableMeasurementSystem = memTable("FDMemTableMeasurementSystem");
    FDMemTableTaxRate = memTable("FDMemTableTaxRate");
    FDMemTableTicketNumber = memTable("FDMemTableTicketNumber");
    DataSourceTicketNumber = source(FDMemTableTicketNumber, "DataSourceTicketNumber");
    FDMemTableTicketPrinter = memTable("FDMemTableTicketPrinter");
    DataSourceTicketPrinter = source(FDMemTableTicketPrinter, "DataSourceTicketPrinter");

    for (Data::Query *q : {QueryTicket, QueryTicketInbound, QueryTicketItem, QueryTicketItemAttachment})
        connect(q, &Data::Dataset::reconcileError, this, &TDMTicketsRetail::FDReconcileError);
    connect(QueryImageDriverSignature, &Data::Dataset::afterPost, this, &TDMTicketsRetail::QueryImageDriverSignatureAfterPost);
    connect(QueryTicketInbound, &Data::Dataset::afterCancel, this, &TDMTicketsRetail::QueryTicketInboundAfterCancel);

    connect(QueryTicketItem, &Data::Dataset::beforeOpen, this, &TDMTicketsRetail::QueryTicketItemBeforeOpen);
    connect(QueryTicketItem, &Data::Dataset::afterOpen, this, &TDMTicketsRetail::QueryTicketItemAfterOpen);
    connect(QueryTicketItem, &Data::Dataset::afterClose, this, &TDMTicketsRetail::QueryTicketItemAfterClose);
    connect(QueryTicketItem, &Data::Dataset::beforeInsert, this, &TDMTicketsRetail::QueryTicketItemBeforeInsert);
    connect(QueryTicketItem, &Data::Dataset::afterInsert, this, &TDMTicketsRetail::QueryTicketItemAfterInsert);
    connect(QueryTicketItem, &Data::Dataset::beforePost, this, &TDMTicketsRetail::QueryTicketItemBeforePost);
    connect(QueryTicketItem, &Data::Dataset::afterPost, this, &TDMTicketsRetail::QueryTicketItemAfterPost);
    // The line a delete takes, to stand on again when the delete is not stored.
    connect(QueryTicketItem, &Data::Dataset::beforeDelete, this, [this] {
        FTypedLine = TTypedLine();
        FTypedLine.serialNumber = QueryTicketItem->fieldByName(QStringLiteral("serial_number"))->value();
    });
    connect(QueryTicketItem, &Data::Dataset::afterDelete, this, &TDMTicketsRetail::QueryTicketItemAfterDelete);
    connect(QueryTicketItem, &Data::Dataset::afterRefresh, this, &TDMTicketsRetail::QueryTicketItemAfterRefresh);
    connect(DataSourceTicketItem, &Data::DataSource::stateChange, this, &TDMTicketsRetail::DataSourceTicketItemStateChange);
    connect(DataSourceTicketItem, &Data::DataSource::dataChange, this, &TDMTicketsRetail::DataSourceTicketItemDataChange);
}

void TDMTicketsRetail::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    const auto add = [this](const char *name, const char *caption) {
        return ActionList1->add(QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    ActionNew = add("ActionNew", "New");
    ActionSave = add("ActionSave", "Save");
    ActionTickeItemCalcAll = add("ActionTickeItemCalcAll", "Recalculate");
    ActionReadGross = add("ActionReadGross", "Read Gross");
    ActionReadTare = add("ActionReadTare", "Read Tare");
    ActionReadItemGross = add("ActionReadItemGross", "Read Gross");
    ActionReadItemTare = add("ActionReadItemTare", "Read Tare");
    ActionTicketItemViewImage = add("ActionTicketItemViewImage", "Images");
    ActionTicketOperation = ActionList1->add(QStringLiteral("ActionTicketOperation"), QStringLiteral("Operation"), QStringLiteral("Operation"));
    ActionTicketOperation->setCheckable(true);
    ActionPrintTicket = add("ActionPrintTicket", "Print");
    Ui::ConnectShowingErrors(ActionTickeItemCalcAll, this, &TDMTicketsRetail::ActionTickeItemCalcAllExecute);
}

void TDMTicketsRetail::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryRetailPrint = new Ui::EditRepository(this);
    cxEditRepositoryRetailPrint->setObjectName(QStringLiteral("cxEditRepositoryRetailPrint"));
    for (const LookupEditor &editor : lookupEditors) {
        const QString name = lookupPrefix + QLatin1String(editor.suffix);
        Item *item = cxEditRepositoryRetailPrint->createItem(Item::Kind::LookupComboBox, name);
        item->keyFieldNames = QString::fromLatin1(editor.key);
        for (const char *column : editor.columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column)});
        item->listStyle = Item::ListStyle::Edit;
        item->immediatePost = true;
        FLookupItems.insert(QString::fromLatin1(editor.suffix), item);
    }
    LookupItem(QStringLiteral("WeighedBy"))->listSource = DataSourceWeighedBy;
    for (const char *tare : {"cxEditRepositoryRetailPrintTextEditTruckTare", "cxEditRepositoryRetailPrintTextEditTrailer1Tare",
                             "cxEditRepositoryRetailPrintTextEditTrailer2Tare"}) {
        Item *item = cxEditRepositoryRetailPrint->createItem(Item::Kind::MaskEdit, QString::fromLatin1(tare));
        item->maskRegExp = QStringLiteral("-?[0-9]{0,9}");
    }
    Item *manual = cxEditRepositoryRetailPrint->createItem(Item::Kind::CheckBox, QStringLiteral("cxEditRepositoryRetailPrintCheckBoxManual"));
    manual->valueChecked = 1;
    manual->valueUnchecked = 0;
    cxEditRepositoryRetailPrint->createItem(Item::Kind::MaskEdit, QStringLiteral("cxEditRepositoryRetailPrintLabelNet"));

    // The weight editors: the first button reads the scale, the second clears the weight. The
    // images are those of the navigation bar's image list.
    cxEditRepository1 = new Ui::EditRepository(this);
    cxEditRepository1->setObjectName(QStringLiteral("cxEditRepository1"));
    struct WeightButton {
        const char *name, *caption;
        int image;
    };
    for (const WeightButton &weight : {WeightButton{"cxEditRepository1ButtonItemReadGrossWt", "", 30},
                                       WeightButton{"cxEditRepository1ButtonItemReadTareWt", "", 31},
                                       WeightButton{"cxEditRepository1ButtonItemReadItemGrossWt", "Read Gross", 28},
                                       WeightButton{"cxEditRepository1ButtonItemReadItemTareWt", "Read Tare", 29}}) {
        Item *button = cxEditRepository1->createItem(Item::Kind::ButtonEdit, QString::fromLatin1(weight.name));
        const QString caption = QString::fromLatin1(weight.caption);
        button->buttons = {Item::Button{caption, caption, weight.image, true}, Item::Button{QString(), QString(), 93, false}};
    }
}

void TDMTicketsRetail::connectWeightEditors()
{
    Ui::ConnectShowingErrors(ActionReadGross, this, &TDMTicketsRetail::ActionReadGrossExecute);
    Ui::ConnectShowingErrors(ActionReadTare, this, &TDMTicketsRetail::ActionReadTareExecute);
    Ui::ConnectShowingErrors(ActionReadItemGross, this, &TDMTicketsRetail::ActionReadItemGrossExecute);
    Ui::ConnectShowingErrors(ActionReadItemTare, this, &TDMTicketsRetail::ActionReadItemTareExecute);
    const auto item = [this](const char *name) { return cxEditRepository1->findChild<Ui::EditRepositoryItem *>(QString::fromLatin1(name)); };
    connect(item("cxEditRepository1ButtonItemReadGrossWt"), &Ui::EditRepositoryItem::buttonClick, this,
            &TDMTicketsRetail::cxEditRepository1ButtonItemReadGrossWtPropertiesButtonClick);
    connect(item("cxEditRepository1ButtonItemReadTareWt"), &Ui::EditRepositoryItem::buttonClick, this,
            &TDMTicketsRetail::cxEditRepository1ButtonItemReadTareWtPropertiesButtonClick);
    connect(item("cxEditRepository1ButtonItemReadItemGrossWt"), &Ui::EditRepositoryItem::buttonClick, this,
            &TDMTicketsRetail::cxEditRepository1ButtonItemReadItemGrossWtPropertiesButtonClick);
    connect(item("cxEditRepository1ButtonItemReadItemTareWt"), &Ui::EditRepositoryItem::buttonClick, this,
            &TDMTicketsRetail::cxEditRepository1ButtonItemReadItemTareWtPropertiesButtonClick);
}

Ui::EditRepositoryItem *TDMTicketsRetail::LookupItem(const QString &suffix) const
{
    return FLookupItems.value(suffix);
}

// The operation toggle and the drop-down styles of the lookup editors, kept per computer.
void TDMTicketsRetail::createPropertiesStore()
{
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->addProperty(ActionTicketOperation, QStringLiteral("Checked"), "checked");
    for (const LookupEditor &editor : lookupEditors) {
        if (!editor.stored)
            continue;
        Ui::EditRepositoryItem *item = LookupItem(QString::fromLatin1(editor.suffix));
        cxPropertiesStore1->addProperty(
            item, QStringLiteral("Properties.DropDownListStyle"), [item] { return QVariant(int(item->listStyle)); },
            [item](const QVariant &value) { item->listStyle = Ui::EditRepositoryItem::ListStyle(qBound(0, value.toInt(), 2)); });
    }
    cxPropertiesStore1->setStorageName(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(SettingsFileName()));
}

// Copies taken once: later changes of the lookup lists do not reach this module.
void TDMTicketsRetail::CopyLookupTables()
{
    if (DMLookupTables) {
        const auto copy = [](Data::DataSource *from, Data::MemTable *to) {
            Data::Dataset *rows = from ? from->dataSet() : nullptr;
            if (rows && rows->isActive())
                to->copyDataSet(rows, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData
                                                                  | Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart
                                                                  | Data::MemTable::CopyAppend));
        };
        copy(DMLookupTables->DataSourceMeasurementUnit, FDMemTableMeasurementSystem);
        copy(DMLookupTables->DataSourceTaxRate, FDMemTableTaxRate);
        DMLookupTables->CopyTicketTablesTo(FDMemTableTicketNumber);
        DMLookupTables->CopyTicketPrintersTo(FDMemTableTicketPrinter);
    }
    for (Data::MemTable *table : {FDMemTableMeasurementSystem, FDMemTableTaxRate, FDMemTableTicketNumber, FDMemTableTicketPrinter})
        if (!table->isActive())
            table->open();
    linkPrinterRows();
}

// The printer rows follow the current ticket table.
void TDMTicketsRetail::linkPrinterRows()
{
    if (FDMemTableTicketPrinter->findField(QStringLiteral("table_name")) && FDMemTableTicketNumber->findField(QStringLiteral("table_name"))) {
        FDMemTableTicketPrinter->setIndexFieldNames(QStringLiteral("table_name"));
        FDMemTableTicketPrinter->setMasterSource(DataSourceTicketNumber);
        FDMemTableTicketPrinter->setMasterFields(QStringLiteral("table_name"));
    }
}

void TDMTicketsRetail::UpdateRetailTicketTables()
{
    if (!FDMemTableTicketNumber->isActive())
        FDMemTableTicketNumber->open();
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled)
        TicketTableFamily::Update(FDMemTableTicketNumber, TicketTableFamily::Family::Retail);
    if (FDMemTableTicketNumber->findField(QStringLiteral("table_name")))
        FDMemTableTicketNumber->locate(QStringLiteral("table_name"), TableName, Data::LocateOption::CaseInsensitive);
}

void TDMTicketsRetail::RegisterDataSet(Data::Dataset *dataset, const QString &description, const QString &moduleFolder)
{
    DatasetDescriptions << description;
    dataset->setProperty("Tag", description);
    const QString folder = moduleFolder.isEmpty() ? defaultModuleFolder : moduleFolder;
    LoadQuerySQL(folder, dataset);
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (query && query->sql().trimmed().isEmpty())
        FMissingScripts.insert(dataset, QDir(folder).filePath(dataset->objectName() + QStringLiteral(".sql")));
    connect(dataset, &Data::Dataset::beforeOpen, this, &TDMTicketsRetail::checkScriptBeforeOpen, Qt::UniqueConnection);
}

// A query whose script is missing says so, instead of the engine's complaint about empty SQL.
void TDMTicketsRetail::checkScriptBeforeOpen(Data::Dataset *dataset)
{
    const QString missing = FMissingScripts.value(dataset);
    if (!missing.isEmpty())
        throw VdError(QStringLiteral("The list \"%1\" cannot be opened: its script file \"%2\" was not found in the program's SQL folder.")
                          .arg(dataset->property("Tag").toString(), missing));
}

void TDMTicketsRetail::AfterConstruction()
{
    for (Data::Query *query : {QueryImageDriverSignature, QueryTicket, QueryTicketInbound, QueryTicketItem, QueryTicketItemAttachment, QueryWeighedBy}) {
        if (DMDatabase)
            query->setConnection(DMDatabase->GetConnection());
        query->setSelectOnly(true);
    }
    applyLookupStyles();
    registerEvents();
}

void TDMTicketsRetail::applyLookupStyles()
{
    using Style = Ui::EditRepositoryItem::ListStyle;
    const auto apply = [this](const char *suffix, bool searchByKey, const char *shownColumn) {
        Ui::EditRepositoryItem *item = LookupItem(QString::fromLatin1(suffix));
        for (Ui::EditRepositoryItem::ListColumn &column : item->listColumns)
            column.sortAscending = false;
        if (searchByKey) {
            item->listStyle = Style::Edit;
            item->listFieldIndex = 0;
            return;
        }
        item->listStyle = Style::Fixed;
        for (qsizetype i = 0; i < item->listColumns.size(); ++i) {
            if (item->listColumns.at(i).fieldName == QLatin1String(shownColumn)) {
                item->listFieldIndex = int(i);
                item->listColumns[i].sortAscending = true;
            }
        }
    };
    apply("CustomerID", WeighOutSettings->SearchByCustomerID != 0, "name");
    apply("ItemID", WeighOutSettings->SearchByItemID != 0, "description");
    apply("MaterialID", WeighOutSettings->SearchByMaterialCode != 0, "description");
}

void TDMTicketsRetail::registerEvents()
{
    TEventNameList names;
    for (const RetailEvent &event : retailEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("TicketsRetailEventWindow"), names,
                                                   [this](Sys::WindowMessage &message) { EventWindowProc(message); });
    EventWindow = FEvents->Window();
    // On SQLite the triggers raise the events in this process: heard there as well.
    FEvents->AlsoHearTheProgramsOwnSession();
}

void TDMTicketsRetail::BeforeDestruction()
{
    if (!EventWindow && DatasetDescriptions.isEmpty())
        return;
    FEvents.reset();
    cxPropertiesStore1->StoreToQuietly();
    if (QueryTicketInbound->isEditing()) {
        try {
            QueryTicketInbound->post();
        } catch (const std::exception &) {
            // The sale is told by its own save; a module that goes does not stop for it.
        }
    }
    QueryWeighedBy->close();
    DatasetDescriptions.clear();
}

void TDMTicketsRetail::EventWindowProc(Sys::WindowMessage &message)
{
    for (const RetailEvent &event : retailEvents) {
        if (event.message == message.msg) {
            FDEventAlerter1Alert(QString::fromLatin1(event.handlerName));
            return;
        }
    }
}

void TDMTicketsRetail::FDEventAlerter1Alert(const QString &eventName)
{
    const QString name = eventName.toLower();
    if (!name.contains(QLatin1String("ticket")))
        return;
    const TChangeEventVerb *verb = ChangeEventVerb(name);
    if (!verb)
        return;
    const bool itemEvent = name.contains(QLatin1String("ticketitem"));
    // A sale being edited, or typed into in a cell, is read again once it is in. A list the
    // screen opened without (another computer held its table then) is read whole now.
    const auto closedUnread = [](Data::Query *rows) { return !rows->isActive() && !TFirstListReads::LeftClosed(*rows); };
    const bool browsing = !closedUnread(QueryTicketInbound) && !closedUnread(QueryTicketItem)
                          && Data::ReadAgainWhenFree({QueryTicketInbound, QueryTicketItem}, this, [this, eventName] { FDEventAlerter1Alert(eventName); });
    if (!browsing) {
        (itemEvent ? ItemRefreshPending : TicketRefreshPending) = true;
        return;
    }
    // Read beside the window: the change's own transaction may have ended just before another
    // computer took the table. Lists the screen opened without come back with any change, the
    // sales before their lines; one read so is not read a second time for the change.
    Data::Query *changed = itemEvent ? QueryTicketItem : QueryTicketInbound;
    bool changedRead = false;
    for (Data::Query *list : {QueryTicketInbound, QueryTicketItem}) {
        if (!TFirstListReads::LeftClosed(*list))
            continue;
        if (!refreshBeside(*list))
            return;
        changedRead = changedRead || list == changed;
    }
    if (!changedRead && !refreshBeside(*changed))
        return;
    if (ShowEventAlerts && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(),
                                          QStringLiteral("A Ticket%1 record was %2").arg(itemEvent ? QStringLiteral(" Item") : QString(), QLatin1String(verb->text)),
                                          verb->image, false);
    if (ItemTotalsAction)
        ItemTotalsAction->trigger();
}

void TDMTicketsRetail::FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action)
{
    // A refused delete is back as stored, where a later save would delete it behind the
    // operator's back; a refused post stays as typed, to be saved again.
    if (kind == Data::UpdateKind::Delete)
        action = Data::ReconcileAction::Cancel;
    // A sale going in beside the window that another computer held past the lock wait is told
    // by its save, once, in the sale's words.
    const auto *query = qobject_cast<Data::Query *>(dataset);
    if (FStoringBeside && query && query->connection() && TLockWait::IsLockTimeout(error, query->connection()->rdbmsKind()))
        return;
    // So is a post refused because its session ended: the store is given up, not the row.
    const bool sessionEnded = error.kind() == Data::DbError::Kind::ConnectionLost
                              || (query && query->connection() && query->connection()->dialect().isSessionEnded(error.nativeCode(), error.message()));
    if (FStoringBeside && sessionEnded && kind != Data::UpdateKind::Delete) {
        FSessionEndedMessage = error.message();
        FSessionEndedCode = error.nativeCode();
        return;
    }
    TellRowRefused(dataset, error, kind);
    ++FRefusalsTold;
}

void TDMTicketsRetail::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset)
{
    if (DMDatabase)
        DMDatabase->ApplyUpdatesIfChanged(dataset);
}

void TDMTicketsRetail::ClearTicketUnitWeights(Data::Dataset *dataset)
{
    for (const char *column : {"ticket_gross", "ticket_tare", "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ticket_net"})
        dataset->fieldByName(QString::fromLatin1(column))->clear();
}

bool TDMTicketsRetail::LookupTextInList(QWidget *editor)
{
    Ui::FieldLink *link = Ui::FieldLink::of(editor);
    Data::Dataset *bound = link && link->dataSource() ? link->dataSource()->dataSet() : nullptr;
    if (!bound || !bound->isEditing())
        return false;
    Data::Dataset *list = link->lookupList();
    const QString text = link->editorText();
    const bool found = list && list->isActive() && !list->lookup(link->lookupKeyField(), text, link->lookupKeyField()).isNull();
    if (!found && editor->hasFocus())
        link->writeEditorValue();
    return found;
}
