/*
 * Keeps the tickets of one ticket table open for the screens and does the work around opening,
 * inserting, saving, deleting and refreshing them. The constructor builds the datasets, actions
 * and editors and fills the table and printer lists; AfterConstruction then gives the queries
 * their connection and SQL and starts listening for change events. Opening QueryTicket takes its
 * table from the table_name macro and derives the companion tables from it. A save runs from the
 * before-post handlers through FTypedTicket to TicketRowSave, and a write refused because the row
 * changed elsewhere waits in FChangedElsewhere until the after-handler raises it. Changes by other
 * computers arrive as window messages and end in a refresh, or in RefreshPending while one cannot
 * run.
 */
#include "Tickets/Data/DMTickets.h"

#include <QAction>
#include <QDir>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Database/DMEventAlerter.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketRowSave.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Data/Writing/TicketTransaction.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The folder name under which this module's SQL texts, field labels and field settings are loaded.
const QString moduleFolderName = QStringLiteral("DMTickets");

// One change event: the name registered with the alerter, the window message it arrives as, and
// the name WndProc passes on. The handler name has to contain "ticket", or
// FDEventAlerterTicketAlert drops the event.
struct TicketEvent {
    const char *name;
    quint32 message;
    const char *handlerName;
};

// WndProc finds a row by subtracting WM_ADD_TICKET_CURRENT_DATE from the message number, so the
// rows must stand in the order of the message numbers, without a gap. The message four above the
// first picks the fifth row, "updateticket". The current-date events share their handler names
// with the general ones and so end in the same reaction.
const TicketEvent ticketEvents[] = {
    {"AddTicketCurrentDate", TicketMessages::WM_ADD_TICKET_CURRENT_DATE, "addticket"},
    {"UpdateTicketCurrentDate", TicketMessages::WM_UPDATE_TICKET_CURRENT_DATE, "updateticket"},
    {"DeleteTicketCurrentDate", TicketMessages::WM_DELETE_TICKET_CURRENT_DATE, "deleteticket"},
    {"AddTicket", TicketMessages::WM_ADD_TICKET, "addticket"},
    {"UpdateTicket", TicketMessages::WM_UPDATE_TICKET, "updateticket"},
    {"DeleteTicket", TicketMessages::WM_DELETE_TICKET, "deleteticket"},
};

// The columns every ticket table has and the reactions read (the carrier column aside).
const char *const referencedColumns[] = {
    "ticket_date", "ml_uuid", "serial_number", "ticket_number", "truck_id", "trailer_1", "trailer_2", "customer_id",
    "contract_id", "purchase_order", "company_id", "item", "material_code", "source", "item_cost_code", "zone",
    "vehicle_type", "ticket_unit", "conversion_factor_1", "conversion_factor_2", "gross", "tare", "net", "trailer_1_tare",
    "trailer_2_tare", "total_tare", "ticket_gross", "ticket_tare", "ticket_net", "ticket_trailer_1_tare",
    "ticket_trailer_2_tare", "ticket_total_tare", "manual_gross", "manual_tare", "net_3", "item_uom",
    "carrier_id_trailer_1", "carrier_id_trailer_2", "driver", "parent_serial_number", "placed_at", "station", "note",
};

// The read-back of a saved row by its insert identifier, one text for every engine.
} // namespace

// These names must match the items createEditRepository makes, prefix plus suffix, letter for
// letter. createPropertiesStore looks each one up and keeps the pointer it gets, so a name without
// an item would hand its getter a null pointer.
QStringList TicketLookupItemNames()
{
    return {QStringLiteral("cxEditRepositoryTicketLookupComboBoxCarrierID"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxCarrierTrailer1"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxCarrierTrailer2"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxContractID"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxCustomerID"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxDriver"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxItemID"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxMaterialID"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxPlacedAt"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxSource"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxStation"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxTrailer1"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxTrailer2"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxTruckID"),
            QStringLiteral("cxEditRepositoryTicketLookupComboBoxWeighedBy"), QStringLiteral("cxEditRepositoryTicketLookupComboBoxZoneID")};
}

// The order counts. The editors take data sources made in createComponents as their lists, and the
// properties store registers actions, lookup items and update options, so it comes after all of
// them. SelectedDate starts at midnight of the current day.
TDMTickets::TDMTickets(QObject *owner) : QObject(owner), SelectedDate(QDateTime(QDate::currentDate(), QTime(0, 0)))
{
    setObjectName(QStringLiteral("DMTickets"));
    createComponents();
    createActions();
    createEditRepository();
    createDetailHandlers();
    createSignatureEditor();
    EventAlerter = std::make_unique<TDMEventAlerter>();
    createPropertiesStore();

    // Made before fillTicketTableLists, which falls back on this module's register query when
    // there is no lookup cache.
    DMTicketNumber.reset(Ui::Create<TDMTicketNumber>(nullptr));
    DMTicketPrinter.reset(Ui::Create<TDMTicketPrinter>(nullptr));
    // A child, so that the record inspectors find its lookups among the module's components.
    DMTicketSettings.reset(Ui::Create<TDMTicketSettings>(this));
    // Supplies the default units for new tickets and the weight labels, and answers the GetAllow
    // methods, so it has to exist before the ticket query opens.
    WeighOutSettings = std::make_unique<TWeighOutSettings>();
    // Without the truck and order lists the module still works; the reactions that need them
    // leave the ticket alone.
    try {
        // Without a factory MasterData stays null, which bindLookupLists and
        // QueryTicketAfterRefresh both test for.
        if (const auto &factory = TTicketMasterData::DefaultFactory())
            MasterData = factory();
    } catch (const std::exception &) {
        // A factory that fails leaves the same null state as a missing one, so later code has one
        // case to test.
        MasterData.reset();
    }
    DMReportCustomTicket = std::make_unique<TDMReportCustomTicket>();
    // Filled before the family update, which is handed this very list of ticket tables.
    fillTicketTableLists();
    if (DMDatabase && DMDatabase->SchemaUpdateEnabled)
        TicketTableFamily::Update(FDMemTableTicketNumber);
}

TDMTickets::~TDMTickets()
{
    // The same clean-up can be called ahead of destruction; its first test lets a repeated call
    // return at once when there is nothing left to take down.
    BeforeDestruction();
}

// Makes the datasets and their data sources as children of the module, which therefore owns them,
// and wires the dataset signals to the handlers. Nothing is opened here and no SQL is set; both
// come later.
void TDMTickets::createComponents()
{
    // With cached updates a posted or deleted row is held in the dataset until it is applied. That
    // is why the after-post and after-delete handlers still have the real storing to do.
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
    QueryTicket = query("QueryTicket", true);
    // serial_number identifies a ticket in the writes, and it is also the column by which the
    // handlers find a row again after a refresh.
    QueryTicket->updateOptions().keyFields = QStringLiteral("serial_number");
    // The version columns come from the same helper that recognises a refused write in
    // FDReconcileError, so both sides agree on what counts as a changed row.
    QueryTicket->updateOptions().versionFields = TicketChangedElsewhere::VersionFields;
    QueryTicket->setIndexFieldNames(QStringLiteral("serial_number"));
    DataSourceTicket = source(QueryTicket, "DataSourceTicket");
    QueryTicketAttachment = query("QueryTicketAttachment", true);
    QueryTicketAttachment->updateOptions().keyFields = QStringLiteral("row_id");
    DataSourceTicketAttachment = source(QueryTicketAttachment, "DataSourceTicketAttachment");
    QueryTicketContainer = query("QueryTicketContainer", true);
    DataSourceTicketContainer = source(QueryTicketContainer, "DataSourceTicketContainer");
    QueryWeighedBy = query("QueryWeighedBy", false);
    // The list of weighers is for choosing from; nothing is written back through it.
    QueryWeighedBy->updateOptions().readOnly = true;
    DataSourceWeighedBy = source(QueryWeighedBy, "DataSourceWeighedBy");
    FDMemTableTicketNumber = new Data::MemTable(this);
    FDMemTableTicketNumber->setObjectName(QStringLiteral("FDMemTableTicketNumber"));
    // Rows are copied in from other datasets, and this lets one in even where a required column is
    // empty.
    FDMemTableTicketNumber->updateOptions().checkRequired = false;
    DataSourceTicketNumber = source(FDMemTableTicketNumber, "DataSourceTicketNumber");
    FDMemTableTicketPrinter = new Data::MemTable(this);
    FDMemTableTicketPrinter->setObjectName(QStringLiteral("FDMemTableTicketPrinter"));
    DataSourceTicketPrinter = source(FDMemTableTicketPrinter, "DataSourceTicketPrinter");
    FDMemTableTicketPrinter->updateOptions().checkRequired = false;
    connect(FDMemTableTicketPrinter, &Data::Dataset::afterOpen, this, &TDMTickets::FDMemTableTicketPrinterAfterOpen);
    // Moving through the printers triggers this handler, so fillTicketTableLists detaches it while
    // it copies rows and sets the master link.
    connect(FDMemTableTicketPrinter, &Data::Dataset::afterScroll, this, &TDMTickets::FDMemTableTicketPrinterAfterScroll);

    connect(QueryTicket, &Data::Dataset::beforeOpen, this, &TDMTickets::QueryTicketBeforeOpen);
    connect(QueryTicket, &Data::Dataset::afterOpen, this, &TDMTickets::QueryTicketAfterOpen);
    connect(QueryTicket, &Data::Dataset::afterClose, this, &TDMTickets::QueryTicketAfterClose);
    connect(QueryTicket, &Data::Dataset::beforeInsert, this, &TDMTickets::QueryTicketBeforeInsert);
    connect(QueryTicket, &Data::Dataset::afterInsert, this, &TDMTickets::QueryTicketAfterInsert);
    // Qt calls slots in the order they were connected. This connection has to stay ahead of the
    // one below, so that an edited_by set here is already in the row that FTypedTicket captures.
    connect(QueryTicket, &Data::Dataset::beforePost, this, &TDMTickets::QueryTicketBeforePost);
    // What the clerk typed, taken once the post's own rules ran: a ticket another computer holds
    // past the lock wait opens again with it.
    connect(QueryTicket, &Data::Dataset::beforePost, this, [this] { FTypedTicket = Data::TypedRow::Of(*QueryTicket, QStringLiteral("serial_number")); });
    connect(QueryTicket, &Data::Dataset::afterPost, this, &TDMTickets::QueryTicketAfterPost);
    connect(QueryTicket, &Data::Dataset::beforeDelete, this, &TDMTickets::QueryTicketBeforeDelete);
    connect(QueryTicket, &Data::Dataset::afterDelete, this, &TDMTickets::QueryTicketAfterDelete);
    connect(QueryTicket, &Data::Dataset::afterRefresh, this, &TDMTickets::QueryTicketAfterRefresh);
    // Tickets and attachments share one error handler, which tells them apart by the dataset it is
    // given.
    connect(QueryTicket, &Data::Dataset::reconcileError, this, &TDMTickets::FDReconcileError);
    connect(QueryTicketAttachment, &Data::Dataset::reconcileError, this, &TDMTickets::FDReconcileError);
    connect(DataSourceTicket, &Data::DataSource::stateChange, this, &TDMTickets::DataSourceTicketStateChange);
    connect(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTickets::DataSourceTicketDataChange);
}

void TDMTickets::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // An empty caption falls back on the action's name, so the tare actions below carry their own
    // names as captions.
    const auto add = [this](const char *name, const QString &caption) {
        return ActionList1->add(QString::fromLatin1(name), caption.isEmpty() ? QString::fromLatin1(name) : caption);
    };
    const auto captioned = [this](const char *name, const char *caption, int image) {
        return ActionList1->add(QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(caption), image);
    };
    ActionCashSaleAdd = captioned("ActionCashSaleAdd", "Add Cash Sale...", 96);
    ActionCashSaleEdit = captioned("ActionCashSaleEdit", "Edit Cash Sale...", 98);
    ActionCashSaleDelete = captioned("ActionCashSaleDelete", "Delete Cash Sale", 97);
    ActionAttachmentEdit = captioned("ActionAttachmentEdit", "Attachments...", 36);
    ActionContainerEdit = captioned("ActionContainerEdit", "Containers...", 102);
    ActionTicketViewAttachment = ActionList1->add(QStringLiteral("ActionTicketViewAttachment"), QStringLiteral("ActionTicketViewAttachment"), QString(), 107);
    ActionTicketViewImage = ActionList1->add(QStringLiteral("ActionTicketViewImage"), QStringLiteral("ActionTicketViewImage"), QString(), 87);
    // Off until updateActions finds the ticket query browsing; attachments and containers belong
    // to a ticket that is not being edited.
    ActionAttachmentEdit->setEnabled(false);
    ActionContainerEdit->setEnabled(false);
    // These three have no condition in updateActions. Their enabled state is a setting of this PC,
    // kept by the properties store.
    ActionUseTruckTare = add("ActionUseTruckTare", QString());
    ActionUseTrailer1Tare = add("ActionUseTrailer1Tare", QString());
    ActionUseTrailer2Tare = add("ActionUseTrailer2Tare", QString());
    connect(ActionUseTruckTare, &QAction::triggered, this, &TDMTickets::ActionUseTruckTareExecute);
    connect(ActionUseTrailer1Tare, &QAction::triggered, this, &TDMTickets::ActionUseTrailer1TareExecute);
    connect(ActionUseTrailer2Tare, &QAction::triggered, this, &TDMTickets::ActionUseTrailer2TareExecute);
}

// Builds the shared editors that grids and inspectors use for the ticket columns: lookups from a
// table, the date editor, the weight editors and the ticket table chooser. Most lookups get their
// list later, in bindLookupLists, because the master data may be absent.
void TDMTickets::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicket = new Ui::EditRepository(this);
    cxEditRepositoryTicket->setObjectName(QStringLiteral("cxEditRepositoryTicket"));
    // One lookup editor: the suffix completes the item's name, the key is the list column whose
    // value goes into the ticket, and the columns are what the drop-down shows.
    struct Lookup {
        const char *suffix;
        const char *key;
        std::initializer_list<const char *> columns;
    };
    // A new row here also needs its full name in TicketLookupItemNames for its list style to be
    // kept between runs, and a bind call for its list.
    const Lookup lookups[] = {
        {"ItemID", "item", {"item", "material_code", "description", "parent_name", "source", "ticket_unit"}},
        {"MaterialID", "material_code", {"material_code", "description", "parent_name", "source", "ticket_unit"}},
        {"TruckID", "truck_id", {"truck_id", "vehicle_licence", "owner", "driver", "description", "total_tare", "allowed"}},
        {"Trailer1", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}},
        {"Trailer2", "truck_id", {"truck_id", "vehicle_licence", "owner", "description"}},
        {"ContractID", "contract_id", {"contract_id", "internal_contract_id", "purchase_order", "description"}},
        {"CustomerID", "customer_id", {"customer_id", "name"}},
        {"CarrierID", "carrier_id", {"carrier_id", "name"}},
        {"CarrierTrailer1", "carrier_id", {"carrier_id", "name"}},
        {"CarrierTrailer2", "carrier_id", {"carrier_id", "name"}},
        {"Source", "source", {"source", "description"}},
        {"PlacedAt", "description", {"description"}},
        {"Station", "description", {"description"}},
        {"ZoneID", "zone", {"zone"}},
        {"WeighedBy", "weighed_by", {"weighed_by"}},
        {"Driver", "driver_id", {"driver_id"}},
    };
    for (const Lookup &lookup : lookups) {
        const QString name = QStringLiteral("cxEditRepositoryTicketLookupComboBox") + QLatin1String(lookup.suffix);
        Item *item = cxEditRepositoryTicket->createItem(Item::Kind::LookupComboBox, name);
        item->keyFieldNames = QString::fromLatin1(lookup.key);
        for (const char *column : lookup.columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column)});
        // Only the starting style; createPropertiesStore runs later and may replace it with the
        // style stored on this PC.
        item->listStyle = Item::ListStyle::Edit;
        item->immediatePost = true;
        // Kept under the full name, which is how bindLookupLists and createPropertiesStore find
        // the item again.
        FLookupItems.insert(name, item);
    }
    // The weighers come from the module's own query, so this lookup has its list even when there
    // is no master data.
    FLookupItems.value(QStringLiteral("cxEditRepositoryTicketLookupComboBoxWeighedBy"))->listSource = DataSourceWeighedBy;
    cxEditRepositoryTicketDateEditTicketDate = cxEditRepositoryTicket->createItem(Item::Kind::DateEdit, QStringLiteral("cxEditRepositoryTicketDateEditTicketDate"));
    cxEditRepositoryTicketDateEditTicketDate->showTime = true;
    cxEditRepositoryTicketDateEditTicketDate->immediatePost = true;

    // The weight editors: a typed gross or tare marks the ticket's weight as manual.
    const auto weightEditor = [this](const char *name, void (TDMTickets::*reaction)(QWidget *)) {
        Item *item = cxEditRepositoryTicket->createItem(Item::Kind::MaskEdit, QString::fromLatin1(name));
        // Whole numbers with an optional minus and at most nine digits, which always fit a 32-bit
        // integer: -999999999 passes, 1.5 and a tenth digit do not. Empty text matches as well, so
        // a weight can be cleared while typing.
        item->maskRegExp = QStringLiteral("-?[0-9]{0,9}");
        // Without a reaction the editor gets the mask alone and marks no weight as manual.
        if (reaction) {
            connect(item, &Item::change, this, reaction);
            // An inspector or an editor writes the typed weight into its own row, which may be
            // another than the module's ticket: the mark goes into the row that took the weight.
            const char *flag = reaction == &TDMTickets::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged ? "manual_gross" : "manual_tare";
            // The flag is a string literal, which lives as long as the program, so the lambda may
            // keep the bare pointer after this function has returned.
            connect(item, &Item::editValueChanged, this, [flag](Data::Dataset *dataset, const QVariant &) { MarkTypedWeight(dataset, flag); });
        }
        return item;
    };
    weightEditor("cxEditRepositoryTicketTextEditGross", &TDMTickets::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged);
    // This editor posts its value as soon as it changes; the text editor for the same weight above
    // keeps the default.
    weightEditor("cxEditRepositoryTicketCalcGross", &TDMTickets::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged)->immediatePost = true;
    for (const char *tare : {"cxEditRepositoryTicketTextEditTare", "cxEditRepositoryTicketTextEditTrailer1Tare", "cxEditRepositoryTicketTextEditTrailer2Tare"})
        weightEditor(tare, &TDMTickets::cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged);
    weightEditor("cxEditRepositoryTicketCalcTare", &TDMTickets::cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged)->immediatePost = true;
    // A typed net marks neither gross nor tare as manual, hence no reaction.
    weightEditor("cxEditRepositoryTicketTextEditNet", nullptr);

    cxEditRepositoryTicketNumber = new Ui::EditRepository(this);
    cxEditRepositoryTicketNumber->setObjectName(QStringLiteral("cxEditRepositoryTicketNumber"));
    cxEditRepositoryTicketNumberLookupComboBoxTableName =
        cxEditRepositoryTicketNumber->createItem(Item::Kind::LookupComboBox, QStringLiteral("cxEditRepositoryTicketNumberLookupComboBoxTableName"));
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listSource = DataSourceTicketNumber;
    cxEditRepositoryTicketNumberLookupComboBoxTableName->keyFieldNames = QStringLiteral("table_name");
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listColumns = {Item::ListColumn{QStringLiteral("table_name"), 0, 0, false},
                                                                         Item::ListColumn{QStringLiteral("description"), 0, 0, false}};
    // Counted from zero, so the chooser shows the description, while the value it stores is still
    // table_name, its key field.
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listFieldIndex = 1;
    cxEditRepositoryTicketNumberLookupComboBoxTableName->listStyle = Item::ListStyle::Fixed;
}

// The per-PC policy of this module: the stored-tare answers, the list styles of the lookups and
// whether tickets may be added, changed or deleted here.
void TDMTickets::createPropertiesStore()
{
    // The store reads and writes through pointers to the actions, the lookup items and the query's
    // options. They must all still exist when BeforeDestruction saves the settings.
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    for (QAction *action : {ActionUseTrailer1Tare, ActionUseTrailer2Tare, ActionUseTruckTare})
        cxPropertiesStore1->addProperty(action, QStringLiteral("Enabled"), "enabled");
    for (const QString &name : TicketLookupItemNames()) {
        Ui::EditRepositoryItem *item = FLookupItems.value(name);
        // The style is kept as a number, and one read back is clamped to the range 0 to 2: a
        // stored 7 becomes 2, a -1 becomes 0, and text that is not a number converts to 0. A
        // damaged settings file therefore cannot produce a style outside the range.
        cxPropertiesStore1->addProperty(
            item, QStringLiteral("Properties.DropDownListStyle"), [item] { return QVariant(int(item->listStyle)); },
            [item](const QVariant &value) { item->listStyle = Ui::EditRepositoryItem::ListStyle(qBound(0, value.toInt(), 2)); });
    }
    // A reference, not a copy: the member pointers taken below must point into the query's own
    // options, or restored permissions would have no effect on it.
    Data::UpdateOptions &options = QueryTicket->updateOptions();
    for (auto [name, member] : {std::pair{"UpdateOptions.EnableDelete", &options.enableDelete},
                                {"UpdateOptions.EnableInsert", &options.enableInsert},
                                {"UpdateOptions.EnableUpdate", &options.enableUpdate}}) {
        // Copies the structured binding into a plain variable, which both lambdas can capture by
        // value; C++17 does not allow capturing the binding itself.
        bool *flag = member;
        cxPropertiesStore1->addProperty(
            QueryTicket, QString::fromLatin1(name), [flag] { return QVariant(*flag); }, [flag](const QVariant &value) { *flag = value.toBool(); });
    }
    cxPropertiesStore1->setStorageName(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMTickets_settings.ini")));
    // Comes last, since the properties to be restored have to be registered and the file name set
    // first.
    cxPropertiesStore1->RestoreFrom();
}

// Fills the ticket table list and the printer list, from the shared lookup cache if there is one,
// otherwise the table list alone from the register. Afterwards the printers are tied to the
// current ticket table, so moving in the first list narrows the second.
void TDMTickets::fillTicketTableLists()
{
    if (DMLookupTables) {
        DMLookupTables->CopyTicketTablesTo(FDMemTableTicketNumber);
        // Copying moves through the printer rows; detached until the end of this branch, the
        // scroll handler does not react to a half-filled list.
        const Data::DetachedHandler detach(FDMemTableTicketPrinter, &Data::Dataset::afterScroll, this,
                                           &TDMTickets::FDMemTableTicketPrinterAfterScroll);
        DMLookupTables->CopyTicketPrintersTo(FDMemTableTicketPrinter);
    } else if (DMDatabase && DMDatabase->IsConnected()) {
        // Without the lookup cache the register itself gives the list.
        Data::Query *registerRows = DMTicketNumber->QueryTicketNumber;
        // The register is not opened by its own module, so this is the place that opens it when it
        // is needed as the source.
        if (!registerRows->isActive())
            registerRows->open();
        FDMemTableTicketNumber->copyDataSet(registerRows);
    }
    // With neither a cache nor a connection nothing was copied; opening the list here lets later
    // code search it without testing whether it is active.
    if (!FDMemTableTicketNumber->isActive())
        FDMemTableTicketNumber->open();
    // The link needs table_name on both sides. A list without that column stays unlinked and shows
    // its rows unfiltered.
    if (FDMemTableTicketPrinter->isActive() && FDMemTableTicketPrinter->findField(QStringLiteral("table_name"))
        && FDMemTableTicketNumber->findField(QStringLiteral("table_name"))) {
        // The printers of the ticket table current in the ticket-table list.
        const Data::DetachedHandler detach(FDMemTableTicketPrinter, &Data::Dataset::afterScroll, this,
                                           &TDMTickets::FDMemTableTicketPrinterAfterScroll);
        // The index on the link column is set before the master link that relies on it, the same
        // order as in openTicketPrinters.
        FDMemTableTicketPrinter->setIndexFieldNames(QStringLiteral("table_name"));
        FDMemTableTicketPrinter->setMasterSource(DataSourceTicketNumber);
        FDMemTableTicketPrinter->setMasterFields(QStringLiteral("table_name"));
    }
    if (FDMemTableTicketPrinter->isActive()) {
        // Called directly now that the link stands, so the handler works on the printers of the
        // current ticket table. The scroll handler is attached again by this point, because the
        // detaching object ended with its block.
        FDMemTableTicketPrinterAfterOpen(FDMemTableTicketPrinter);
        FDMemTableTicketPrinter->first();
    }
}

// Second stage of construction: connects the four queries, loads their SQL and registers for the
// change events. It has to run before the ticket query is opened.
void TDMTickets::AfterConstruction()
{
    // The shared image list may not exist; the actions then work without pictures.
    if (MenuImages)
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
    const std::pair<Data::Query *, const char *> captions[] = {{QueryTicket, "Ticket Table"},
                                                               {QueryTicketAttachment, "Ticket Attachment Table"},
                                                               {QueryTicketContainer, "Ticket Container Table"},
                                                               {QueryWeighedBy, "Weighed By Table"}};
    for (const auto &[query, caption] : captions) {
        if (DMDatabase)
            query->setConnection(DMDatabase->GetConnection());
        // The query text may only select; changes to the rows go through the update mechanism
        // instead.
        query->setSelectOnly(true);
        // Besides naming the queries, a filled caption list tells BeforeDestruction that this
        // stage has run.
        DatasetCaptions << QString::fromLatin1(caption);
        query->setProperty("Tag", DatasetCaptions.last());
        // The list's tickets come with their drivers' signatures; the screens' copies of the
        // ticket query do not.
        if (query == QueryTicket)
            LoadQuerySQLFromFile(query, moduleFolderName, QStringLiteral("QueryTicketList.sql"));
        else
            LoadQuerySQL(moduleFolderName, query);
    }
    // The printer module is made with this one; its rows are read when a print first needs them
    // (GetTicketPrinterModule), so that rows added after construction are among them.
    registerChangeEvents();
}

// This computer's printing rows of the ticket table current in the register. The register is
// opened first: a detail opened under a closed master would see no table at all.
void TDMTickets::openTicketPrinters()
{
    // Without a connection nothing is opened, and the printer query keeps whatever state it had.
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    Data::Query *printers = DMTicketPrinter->QueryTicketPrinter;
    // Keeps a row that either prints or writes a PDF. One with enabled 0 and pdf_write 1 stays in;
    // one with both at 0 drops out.
    printers->setFilter(QStringLiteral("[enabled] <> 0 OR [pdf_write] <> 0"));
    printers->setFiltered(true);
    printers->setIndexFieldNames(QStringLiteral("table_name"));
    printers->setMasterSource(DMTicketNumber->DataSourceTicketNumber);
    printers->setMasterFields(QStringLiteral("table_name"));
    Data::Query *tables = DMTicketNumber->QueryTicketNumber;
    if (!tables->isActive())
        tables->open();
    // Puts the register on its first table before the detail opens, so the printers read first are
    // those of that table. Moving the register afterwards changes which printers are seen.
    tables->first();
    printers->open();
}

void TDMTickets::registerChangeEvents()
{
    TEventNameList names;
    for (const TicketEvent &event : ticketEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // The callback captures this module, so the event window must be gone before the module is.
    // BeforeDestruction therefore resets FEvents ahead of everything else.
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("TicketAlertWindow"), names,
                                                   [this](Sys::WindowMessage &message) { WndProc(message); }, *EventAlerter);
    AlertWindow = FEvents->Window();
}

// Takes the module down in a fixed order: events, settings, query. It returns at once when there
// is neither an alert window nor a caption, as after a construction that never reached its second
// stage.
void TDMTickets::BeforeDestruction()
{
    if (!AlertWindow && DatasetCaptions.isEmpty())
        return;
    // First of all, so that no change event can start a refresh while the query is being closed.
    FEvents.reset();
    // Saved while the actions, lookup items and query options that the store reads are still
    // alive.
    cxPropertiesStore1->StoreToQuietly();
    QueryTicket->close();
    DatasetCaptions.clear();
}

bool TDMTickets::GetAllowTrailer1() const { return WeighOutSettings->GetAllowTrailer1(); }
bool TDMTickets::GetAllowTrailer2() const { return WeighOutSettings->GetAllowTrailer2(); }
bool TDMTickets::GetAllowInOut() const { return WeighOutSettings->GetAllowInOut(); }

// The open ticket table is known from the query's table_name macro alone; there is no second copy
// that could fall out of step. The result is empty while the macro has not been set.
QString TDMTickets::tableName() const
{
    const Data::Macro *macro = QueryTicket->macros().find(QStringLiteral("table_name"));
    return macro ? macro->value() : QString();
}

// ---- the query's life ----

void TDMTickets::QueryTicketBeforeOpen(Data::Dataset *)
{
    // WHERE 1 = 2 is true for no row, so a detail opened now has its columns but no rows until a
    // real where clause for a ticket replaces this one.
    for (Data::Query *detail : {QueryTicketAttachment, QueryTicketContainer})
        FindOrAddMacro(detail, QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    const QString table = tableName();
    // Checked before the name goes into the two macros below, where it becomes part of the SQL
    // text as an identifier.
    TicketTableFamily::CheckTableName(table);
    FindOrAddMacro(QueryTicket, QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(TicketTableFamily::SignatureTableName(table));
    FindOrAddMacro(QueryWeighedBy, QStringLiteral("table_name")).setAsIdentifier(table);
    // A failure in the lookup lists must not stop the tickets from opening, so it ends here.
    try {
        bindLookupLists();
    } catch (const std::exception &) {
        // The list opens all the same; the lookups stay without their lists.
    }
}

// Connects the lookup editors to the truck, carrier, order and other lists of the master data,
// opening some of them on the way. It runs at every opening of the ticket query, so lists that are
// already open are left as they are.
void TDMTickets::bindLookupLists()
{
    if (!MasterData)
        return;
    // Both the data source and the dataset behind it may be missing; either way the truck filter
    // is skipped.
    if (Data::Dataset *trucks = MasterData->Trucks ? MasterData->Trucks->dataSet() : nullptr) {
        // A truck entered with no vehicle type is a truck too: only trailers leave the list.
        trucks->setFilter(QStringLiteral("vehicle_type IS NULL OR vehicle_type <> 'TRAILER'"));
        trucks->setFiltered(true);
    }
    // A suffix that matches no item is passed over. A list that is null is still assigned, which
    // leaves that lookup without a source rather than with an old one.
    const auto bind = [this](const char *suffix, Data::DataSource *list) {
        if (Ui::EditRepositoryItem *item = FLookupItems.value(QStringLiteral("cxEditRepositoryTicketLookupComboBox") + QLatin1String(suffix)))
            item->listSource = list;
    };
    bind("TruckID", MasterData->Trucks);
    bind("Trailer1", MasterData->Trailer1);
    bind("Trailer2", MasterData->Trailer2);
    bind("Driver", MasterData->Drivers);
    bind("CarrierID", MasterData->Carriers);
    for (Data::DataSource *trailers : {MasterData->Trailer1.data(), MasterData->Trailer2.data()})
        if (trailers && trailers->dataSet() && !trailers->dataSet()->isActive())
            trailers->dataSet()->open();
    Data::Dataset *orders = MasterData->Orders ? MasterData->Orders->dataSet() : nullptr;
    // The order lists are opened unless the orders are already browsing, and only if the master
    // data supplied a function for it; an empty std::function would throw when called.
    if (orders && orders->state() != Data::DatasetState::Browse && MasterData->OpenOrderLists)
        MasterData->OpenOrderLists();
    bind("CustomerID", MasterData->Customers);
    bind("ContractID", MasterData->Orders);
    bind("ItemID", MasterData->Items);
    bind("MaterialID", MasterData->Materials);
    bind("Source", MasterData->Sources);
    bind("ZoneID", MasterData->Zones);
    bind("PlacedAt", MasterData->PlacedAt);
    bind("Station", MasterData->Stations);
}

void TDMTickets::QueryTicketAfterOpen(Data::Dataset *dataset)
{
    {
        // Loading labels and settings touches the fields, and the data-change handler should not
        // react to that. The inner block ends the detachment, so the handler is back before the
        // lists are positioned below.
        const Data::DetachedHandler detach(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTickets::DataSourceTicketDataChange);
        LoadFieldLabels(dataset, moduleFolderName);
        LoadFieldSettings(dataset, moduleFolderName);
        // Follows LoadFieldLabels, because it works the weight unit into the labels that were just
        // loaded.
        ShownWeightUnit(WeighOutSettings->DefaultTicketUnit).NameStoredUnitInLabels(dataset);
    }
    const QString table = tableName();
    // Moves the ticket table list to the opened table, and through the master link the printer
    // list follows. Letter case is ignored because the macro may spell the name differently from
    // the register.
    FDMemTableTicketNumber->locate(QStringLiteral("table_name"), table, Data::LocateOption::CaseInsensitive);
    // Beside the window: it reads the ticket table, which another computer may hold.
    TFirstListReads().Open(*QueryWeighedBy, QStringLiteral("Reading who weighed the tickets..."));
    // The register follows only if something else has opened it; it is not opened just for this.
    if (DMTicketNumber->QueryTicketNumber->isActive())
        DMTicketNumber->LocateTable(table);
}

// The details describe rows of the closed ticket table, so they close with it. Reopening goes
// through QueryTicketBeforeOpen, which sets their macros anew.
void TDMTickets::QueryTicketAfterClose(Data::Dataset *)
{
    QueryTicketAttachment->close();
    QueryTicketContainer->close();
    QueryWeighedBy->close();
}

// A ticket saved without its identifier could not be found again: the insert is refused
// before it begins, not after the row is stored.
void TDMTickets::QueryTicketBeforeInsert(Data::Dataset *)
{
    // Throwing in a before-insert handler stops the insert, so no half-filled row is left behind.
    if (!DMDatabase || !DMDatabase->IsConnected())
        throw VdError(QStringLiteral("A new ticket needs the database connection: connect to the database and try again."));
}

void TDMTickets::QueryTicketAfterInsert(Data::Dataset *)
{
    const QVariant uuid = DMDatabase ? DMDatabase->NewGuid() : QVariant();
    // No database, a null identifier and an empty one all read as empty text, so one test covers
    // the three.
    if (uuid.toString().isEmpty())
        throw VdError(QStringLiteral("The database gave no identifier for the new ticket; the ticket cannot be saved."));
    f("ml_uuid")->setValue(uuid.toString());
    // The same -2 that QueryTicketBeforePost later looks for when it decides whether to fill
    // edited_by.
    f("parent_serial_number")->setAsInteger(-2);
    f("ticket_date")->setAsDateTime(UseSelectedDate ? SelectedDate : QDateTime::currentDateTime());
    // Copied from the field just set instead of reading the clock again, so both columns always
    // come from the same moment.
    QueryTicket->fieldByName(QStringLiteral("ticket_date_date"))->setValue(f("ticket_date")->value());
    Data::Connection *connection = QueryTicket->connection();
    // SQLite has no user accounts, so the name of the Windows or system user is taken there; the
    // other engines give the login of the connection.
    QueryTicket->fieldByName(QStringLiteral("weighed_by"))
        ->setAsString(connection && connection->rdbmsKind() == Data::Engine::SQLite ? Sys::CurrentUserName() : GetConnectionUserName(connection));
    // A new ticket has not been edited, and null says so where a zero or an empty text would be a
    // value.
    for (const char *column : {"edited_by", "edit_count", "edit_date"})
        QueryTicket->fieldByName(QString::fromLatin1(column))->clear();
    // Weights start at zero rather than null, and with both manual marks at zero neither weight
    // counts as typed in.
    for (const char *column : {"manual_gross", "manual_tare", "gross", "tare", "trailer_1_tare", "trailer_2_tare", "net"})
        f(column)->setAsInteger(0);
    QueryTicket->fieldByName(QStringLiteral("overload"))->setAsInteger(0);
    // Once DataSourceTicketStateChange has connected the field, setting the unit also runs
    // ApplyTicketUnitFactors, so the conversion factors follow the default unit.
    f("ticket_unit")->setAsString(WeighOutSettings->DefaultTicketUnit);
    f("item_uom")->setAsString(WeighOutSettings->DefaultInvoiceUnit);
    QueryTicket->fieldByName(QStringLiteral("item_qty"))->clear();
    QueryTicket->fieldByName(QStringLiteral("driver_on_scale"))->setAsInteger(1);
}

// Fills edited_by for edits on SQLite only; inserts and the other engines leave here at the first
// test.
void TDMTickets::QueryTicketBeforePost(Data::Dataset *dataset)
{
    const Data::Connection *connection = QueryTicket->connection();
    if (dataset->state() != Data::DatasetState::Edit || !connection || connection->rdbmsKind() != Data::Engine::SQLite)
        return;
    // oldValue is the value from before this edit, so a parent number changed in the same edit
    // does not alter the decision. A null old value converts to 0 and does not match.
    if (f("parent_serial_number")->oldValue().toInt() == -2)
        QueryTicket->fieldByName(QStringLiteral("edited_by"))->setAsString(Sys::CurrentUserName());
}

// Stores the posted row and then shows it. If storing throws, the read-back below is skipped and
// the exception goes on to whoever posted.
void TDMTickets::QueryTicketAfterPost(Data::Dataset *dataset)
{
    // std::exchange hands the typed row over and leaves FTypedTicket empty, so what was typed in
    // one save cannot turn up in the next. The callback lets the store raise a refused write at
    // the moment it occurs.
    const int serial = TicketRowSave::Store(dataset, tableName(), std::exchange(FTypedTicket, {}), [&] { raiseIfChangedElsewhere(dataset); });
    // Committed: whatever fails from here (a read-back on a session that just went), the ticket
    // is stored, and it is reported as saved; entered again, it would be there twice.
    try {
        dataset->refresh();
        // After the refresh the cursor may stand on another ticket. If, for example, serial 120
        // was stored and the cursor is on 118, the list is moved to 120.
        if (f("serial_number")->asInteger() != serial)
            dataset->locate(QStringLiteral("serial_number"), serial);
    } catch (const std::exception &error) {
        Ui::MessageDlg(QStringLiteral("The ticket was saved, but the work after saving failed:\n\n%1").arg(QString::fromUtf8(error.what())),
                       Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

// Reads on the ticket query's connection but takes the table as an argument, so it also works for
// a ticket table other than the open one.
int TDMTickets::GetSerialNumberByUuid(const QVariant &uuid, const QString &table)
{
    return ReadSerialNumberByUuid(QueryTicket->connection(), table, uuid);
}

// Turns a write that FDReconcileError set aside into an error for the caller. When nothing was
// refused it returns without effect, so the store and delete helpers can call it freely.
void TDMTickets::raiseIfChangedElsewhere(Data::Dataset *dataset)
{
    // Takes FChangedElsewhere along with the answer, so that one refusal is not raised a second
    // time by a later save.
    const auto read = TicketChangedElsewhere::TakeRefused(FChangedElsewhere, *dataset);
    if (!read)
        return;
    // The list is brought up to date before the error is raised, so the user sees the stored row
    // behind the message. A failing refresh is swallowed, since the refusal is the error that
    // matters.
    try {
        dataset->refresh();
        dataset->locate(QStringLiteral("serial_number"), read->serialNumber);
    } catch (const std::exception &) {
        // The list is read again at the next change of the ticket table.
    }
    TicketChangedElsewhere::Raise(QueryTicket->connection(), *read);
}

void TDMTickets::QueryTicketBeforeDelete(Data::Dataset *dataset)
{
    // Noted before the delete, because afterwards the cursor stands on a different row and the
    // deleted one can no longer be read from it.
    FDeleting = TicketRowSave::BeingDeleted(*dataset);
}

void TDMTickets::QueryTicketAfterDelete(Data::Dataset *dataset)
{
    // As with the save, the noted row is handed over and FDeleting emptied, so it cannot be
    // applied to a later delete.
    TicketRowSave::Remove(dataset, std::exchange(FDeleting, {}), [&] { raiseIfChangedElsewhere(dataset); });
    // With changes still pending a refresh is left out; the rows are read again when the cache is
    // clear.
    if (!dataset->updatesPending())
        dataset->refresh();
}

void TDMTickets::QueryTicketAfterRefresh(Data::Dataset *)
{
    // Any refresh settles what was owed, whoever asked for it, so a waiting event does not cause a
    // second read.
    RefreshPending = false;
    // With the event alerter active the related lists are not read here. Without it, the refresh
    // of the tickets is the occasion on which they are brought up to date too.
    if ((DMDatabase && DMDatabase->IsEventAlerterActive()) || !MasterData)
        return;
    // Lists that are closed stay closed; only those in use are read again.
    for (Data::DataSource *list : {MasterData->Customers.data(), MasterData->Orders.data(), MasterData->Materials.data()})
        if (list && list->dataSet() && list->dataSet()->isActive())
            list->dataSet()->refresh();
    if (Data::Dataset *trucks = MasterData->Trucks ? MasterData->Trucks->dataSet() : nullptr; trucks && trucks->isActive()) {
        // The truck is remembered by its identifier, since a refresh can change row positions. A
        // null, from an empty list or a missing column, means there is nothing to go back to.
        const QVariant truck = trucks->findField(QStringLiteral("truck_id")) ? trucks->fieldByName(QStringLiteral("truck_id"))->value() : QVariant();
        trucks->refresh();
        if (!truck.isNull())
            trucks->locate(QStringLiteral("truck_id"), truck, Data::LocateOption::CaseInsensitive);
    }
    for (Data::DataSource *list : {MasterData->Trailer1.data(), MasterData->Trailer2.data()})
        if (list && list->dataSet() && list->dataSet()->isActive())
            list->dataSet()->refresh();
}

void TDMTickets::FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &)
{
    // Told by the after-post or after-delete handler, with what the other computer did.
    if (dataset == QueryTicket && TicketChangedElsewhere::IsRowChanged(error)) {
        // Kept for raiseIfChangedElsewhere instead of shown here; a message at this point would
        // tell the user the same thing twice.
        FChangedElsewhere = TicketChangedElsewhere::ReadOf(*dataset);
        return;
    }
    // A ticket save tells its own failure, once.
    if (DMDatabase && DMDatabase->ErrorsAreToldByCaller())
        return;
    Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
}

// Runs whenever the ticket query changes state: catches up on an owed refresh, renews the field
// pointers and their connections, and sets the actions.
void TDMTickets::DataSourceTicketStateChange(Data::DataSource *)
{
    const Data::DatasetState state = QueryTicket->state();
    // An event that arrived during an edit left RefreshPending set. The refresh is made once the
    // query is browsing again with nothing unsaved, and QueryTicketAfterRefresh clears the flag.
    if (state == Data::DatasetState::Browse && RefreshPending && !QueryTicket->updatesPending())
        QueryTicket->refresh();
    if (state != Data::DatasetState::Inactive) {
        // A closed query has no fields worth pointing at, so the references are renewed in the
        // other states only and before f is used below.
        refreshFieldReferences();
        // This handler runs at each change between browsing and editing. Qt::UniqueConnection
        // refuses a repeated connection; without it, one typed weight would be recalculated once
        // for every state change so far.
        for (const char *weight : {"gross", "tare", "trailer_1_tare", "trailer_2_tare"})
            connect(f(weight), &Data::Field::changed, this, &TDMTickets::RecalcTicketWeights, Qt::UniqueConnection);
        connect(f("ticket_unit"), &Data::Field::changed, this, &TDMTickets::ApplyTicketUnitFactors, Qt::UniqueConnection);
    }
    // Stands outside the test, so closing the query also switches the actions off.
    updateActions();
}

void TDMTickets::refreshFieldReferences()
{
    // Cleared first, so that no pointer from an earlier opening of the query remains in the map.
    FFields.clear();
    for (const char *column : referencedColumns)
        FFields.insert(QString::fromLatin1(column), QueryTicket->fieldByName(QString::fromLatin1(column)));
    // findField gives null for a missing column, which allows two names for the carrier: owner is
    // preferred, carrier_id is used where there is none. FCarrier is null if the table has
    // neither.
    FCarrier = QueryTicket->findField(QStringLiteral("owner"));
    if (!FCarrier)
        FCarrier = QueryTicket->findField(QStringLiteral("carrier_id"));
    FOverload = QueryTicket->findField(QStringLiteral("overload"));
}

// Gives a ticket field from the prepared map, or directly from the query when the map does not
// hold it. It therefore also works before the first state change has filled the map.
Data::Field *TDMTickets::f(const char *name) const
{
    Data::Field *field = FFields.value(QString::fromLatin1(name));
    return field ? field : QueryTicket->fieldByName(QString::fromLatin1(name));
}

void TDMTickets::updateActions()
{
    // While a ticket is being inserted or edited, or the query is closed, this is false and all
    // the actions below are off.
    const bool browsing = QueryTicket->state() == Data::DatasetState::Browse;
    // These permissions are the ones createPropertiesStore restores, so the settings of this PC
    // decide which actions can be used.
    const Data::UpdateOptions &options = QueryTicket->updateOptions();
    ActionCashSaleAdd->setEnabled(browsing && (options.enableInsert || options.enableUpdate));
    ActionCashSaleEdit->setEnabled(browsing && (options.enableInsert || options.enableUpdate));
    ActionCashSaleDelete->setEnabled(browsing && options.enableDelete);
    ActionAttachmentEdit->setEnabled(browsing);
    ActionContainerEdit->setEnabled(browsing);
    ActionTicketViewImage->setEnabled(browsing);
}

// ---- change events ----

void TDMTickets::WndProc(Sys::WindowMessage &message)
{
    // The subtraction is done in signed numbers, so a message below the range gives a negative
    // index and is rejected instead of wrapping round to a huge one. Two above the first gives
    // index 2, "deleteticket"; six above is past the table and ignored.
    const int index = int(message.msg) - int(TicketMessages::WM_ADD_TICKET_CURRENT_DATE);
    if (index < 0 || index >= int(std::size(ticketEvents)))
        return;
    // The alert handler ignores its sender and argument, so null and an empty value are enough.
    FDEventAlerterTicketAlert(nullptr, QString::fromLatin1(ticketEvents[index].handlerName), QVariant());
}

// Reads the list again after a change by another computer and, if notices are switched on, tells
// the user. The refresh comes first, so the notice appears over an up-to-date list.
void TDMTickets::FDEventAlerterTicketAlert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    if (!name.contains(QLatin1String("ticket")))
        return;
    // May be null for an event whose name holds no known verb; the list is still read again, but
    // no notice is shown.
    const TChangeEventVerb *verb = ChangeEventVerb(name);
    // Not open, it reads the table as it opens: nothing is owed.
    if (!QueryTicket->isActive())
        return;
    // A save under way beside the window (its own notice comes meanwhile) is read back by the
    // save itself; the list is read again once nothing of it is pending.
    if (!Data::ReadAgainWhenFree({QueryTicket}, this, [this, eventName] { FDEventAlerterTicketAlert(nullptr, eventName, QVariant()); })) {
        // The event cannot be served now. It is either handled again by the function passed above,
        // with the same event name, or caught up by DataSourceTicketStateChange.
        RefreshPending = true;
        return;
    }
    // One read for the change, its controls quiet meanwhile.
    {
        // The block ends before the notice, so the controls show the new rows by the time the
        // message appears.
        const Data::ControlsDisabled quiet(QueryTicket);
        QueryTicket->refresh();
    }
    if (verb && DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A Ticket record was ") + QLatin1String(verb->text), verb->image, false);
}
