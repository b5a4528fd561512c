// The sale header: the defaults of a new sale, opening, posting, cancelling and refreshing it,
// its lookup lists, and what a change of truck, trailer, owner, customer or order fills in.
#include "Retail/Data/DMTicketsRetail.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/RowRefusalTold.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Ui/LookupColumnWidths.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMDestination.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdErrorKeptAsTyped.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/SavedTicketsReading.h"
#include "Database/ChangesBeside.h"
#include "Database/RowRefusalTold.h"

namespace {

const QString moduleFolderName = QStringLiteral("DMTickets");

using HeaderChange = void (TDMTicketsRetail::*)(Data::DataSource *, Data::Field *);

// The header's data-change handler stays away, and with `controls` its views too, for a scope.
class QuietHeader {
public:
    QuietHeader(TDMTicketsRetail *module, bool controls)
        : m_detach(module->DataSourceTicketInbound, &Data::DataSource::dataChange, module,
                   &TDMTicketsRetail::DataSourceTicketInboundDataChange),
          m_controls(controls ? module->QueryTicketInbound : nullptr)
    {
    }

private:
    Data::DetachedHandler<Data::DataSource, void (Data::DataSource::*)(Data::DataSource *, Data::Field *), TDMTicketsRetail, HeaderChange>
        m_detach;
    Data::ControlsDisabled m_controls;
};

Data::Dataset *listOf(Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

// The value of `column` in the row of `list` whose `keyColumn` holds `key`: the current row when
// it is that row (the lookup editor keeps the list on the chosen entry), else the row found. A
// typed key thus never takes another row's values. Null when no row holds the key.
QVariant rowValue(Data::Dataset *list, const QString &keyColumn, const QString &key, const char *column)
{
    const QString name = QString::fromLatin1(column);
    if (!list || !list->isActive() || list->isEmpty() || !list->findField(keyColumn) || !list->findField(name))
        return {};
    if (list->fieldByName(keyColumn)->asString() == key)
        return list->fieldByName(name)->value();
    return list->lookup(keyColumn, key, name);
}

bool listHolds(Data::Dataset *list, const QString &keyColumn, const QString &key)
{
    return list && list->isActive() && list->findField(keyColumn) && !list->lookup(keyColumn, key, keyColumn).isNull();
}

QVariant textOrNull(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

} // namespace

Data::Field *TDMTicketsRetail::header(const char *name) const
{
    return QueryTicketInbound->fieldByName(QString::fromLatin1(name));
}

Data::Dataset *TDMTicketsRetail::orderList() const
{
    TDMOrder *order = DMTruck ? DMTruck->GetDMOrder() : nullptr;
    return order ? listOf(order->DataSourceOrder) : nullptr;
}

Data::Dataset *TDMTicketsRetail::customerList() const
{
    TDMOrder *order = DMTruck ? DMTruck->GetDMOrder() : nullptr;
    return order ? listOf(order->DataSourceCustomer) : nullptr;
}

void TDMTicketsRetail::connectHeader()
{
    using DS = Data::Dataset;
    connect(QueryTicketInbound, &DS::beforeOpen, this, &TDMTicketsRetail::QueryTicketInboundBeforeOpen);
    connect(QueryTicketInbound, &DS::afterOpen, this, &TDMTicketsRetail::QueryTicketInboundAfterOpen);
    connect(QueryTicketInbound, &DS::afterClose, this, &TDMTicketsRetail::QueryTicketInboundAfterClose);
    connect(QueryTicketInbound, &DS::afterInsert, this, &TDMTicketsRetail::QueryTicketInboundAfterInsert);
    connect(QueryTicketInbound, &DS::beforePost, this, &TDMTicketsRetail::QueryTicketInboundBeforePost);
    connect(QueryTicketInbound, &DS::afterPost, this, &TDMTicketsRetail::QueryTicketInboundAfterPost);
    connect(QueryTicketInbound, &DS::beforeCancel, this, &TDMTicketsRetail::QueryTicketInboundBeforeCancel);
    connect(QueryTicketInbound, &DS::afterDelete, this, &TDMTicketsRetail::QueryTicketInboundAfterDelete);
    connect(QueryTicketInbound, &DS::afterRefresh, this, &TDMTicketsRetail::QueryTicketInboundAfterRefresh);
    connect(DataSourceTicketInbound, &Data::DataSource::stateChange, this, &TDMTicketsRetail::DataSourceTicketInboundStateChange);
    connect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TDMTicketsRetail::DataSourceTicketInboundDataChange);
    Ui::ConnectShowingErrors(ActionTicketOperation, this, &TDMTicketsRetail::ActionTicketOperationExecute);
    connect(LookupItem(QStringLiteral("TruckID")), &Ui::EditRepositoryItem::change, this,
            &TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTruckIDPropertiesChange);
    connect(LookupItem(QStringLiteral("Trailer1")), &Ui::EditRepositoryItem::change, this,
            &TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTrailer1PropertiesChange);
    connect(LookupItem(QStringLiteral("Trailer2")), &Ui::EditRepositoryItem::change, this,
            &TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTrailer2PropertiesChange);
}

void TDMTicketsRetail::QueryTicketInboundBeforeOpen(Data::Dataset *)
{
    Data::Macro &table = FindOrAddMacro(QueryTicketInbound, QStringLiteral("table_name"));
    if (table.value().isEmpty())
        table.setAsIdentifier(TableName);
    // The lists are a convenience of the editors: a list that cannot be prepared leaves its
    // editor empty, and the sale still opens.
    try {
        prepareHeaderLookups();
    } catch (const std::exception &) {
    }
    try {
        TDMOrder *order = DMTruck ? DMTruck->GetDMOrder() : nullptr;
        if (order) {
            order->OpenQueries();
            LookupItem(QStringLiteral("CustomerID"))->listSource = order->DataSourceCustomer;
            LookupItem(QStringLiteral("ContractID"))->listSource = order->DataSourceOrder;
            LookupItem(QStringLiteral("ItemID"))->listSource = order->DataSourceItems;
            if (order->MaterialModule)
                LookupItem(QStringLiteral("MaterialID"))->listSource = order->MaterialModule->DataSourceMaterial;
            LookupItem(QStringLiteral("ZoneID"))->listSource = order->DataSourceZoneDistinct;
            LookupItem(QStringLiteral("PlacedAt"))->listSource = order->DataSourcePlacedAt;
            LookupItem(QStringLiteral("Station"))->listSource = order->DataSourceStation;
        }
    } catch (const std::exception &) {
    }
    LookupItem(QStringLiteral("Source"))->listSource = DMSource->DataSourceSource;
    LookupItem(QStringLiteral("DestinationID"))->listSource = DMDestination->DataSourceDestination;
}

void TDMTicketsRetail::prepareHeaderLookups()
{
    // Trailers are never offered as trucks, whatever the letter case of their type; a vehicle
    // without a type is a truck.
    if (Data::Dataset *trucks = listOf(DMTruck->DataSourceTruck)) {
        trucks->setFilterCaseInsensitive(true);
        trucks->setFilter(QStringLiteral("vehicle_type IS NULL OR vehicle_type <> 'TRAILER'"));
        trucks->setFiltered(true);
    }
    LookupItem(QStringLiteral("TruckID"))->listSource = DMTruck->DataSourceTruck;
    LookupItem(QStringLiteral("Trailer1"))->listSource = DMTruck->DataSourceTrailer1;
    LookupItem(QStringLiteral("Trailer2"))->listSource = DMTruck->DataSourceTrailer2;
    LookupItem(QStringLiteral("CarrierID"))->listSource = DMCarrier->DataSourceCarrier;
    LookupItem(QStringLiteral("Driver"))->listSource = DMCarrier->DataSourceDriver;
    LookupItem(QStringLiteral("CarrierTrailer1"))->listSource = DMCarrier->DataSourceCarrierTrailer1;
    LookupItem(QStringLiteral("CarrierTrailer2"))->listSource = DMCarrier->DataSourceCarrierTrailer2;
    const auto width = [this](const char *editor, const char *column, int chars) {
        SetLookupListColumnWidth(LookupItem(QString::fromLatin1(editor)), QString::fromLatin1(column), chars);
    };
    for (const char *column : {"driver", "owner", "description", "vehicle_type"})
        width("TruckID", column, 24);
    width("CarrierID", "carrier_id", 24);
    width("CarrierID", "name", 48);
    width("Trailer1", "owner", 24);
    width("Trailer1", "description", 24);
    for (const char *editor : {"CarrierTrailer1", "CarrierTrailer2"}) {
        width(editor, "carrier_id", 24);
        width(editor, "name", 48);
    }
}

void TDMTicketsRetail::QueryTicketInboundAfterOpen(Data::Dataset *dataset)
{
    TicketRefreshPending = false;
    {
        const QuietHeader quiet(this, false);
        LoadFieldLabels(dataset, moduleFolderName);
        LoadFieldSettings(dataset, moduleFolderName);
        ShownWeightUnit(WeighOutSettings->DefaultTicketUnit).NameStoredUnitInLabels(dataset);
    }
    // Beside the window, as the sales were: another computer may hold the lines' table now.
    TFirstListReads lines;
    lines.Open(*QueryTicketItem, QStringLiteral("Reading the sales' items..."));
    lines.Open(*QueryTicketItemAttachment, QStringLiteral("Reading the sales' pictures..."));
    if (!headerBound())
        bindHeaderFields();
    attachHeaderRules();
    FTicketChanges.Follow(*QueryTicketInbound);
}

void TDMTicketsRetail::attachHeaderRules()
{
    const auto attach = [this](Data::Field *field, void (TDMTicketsRetail::*rule)(Data::Field *)) {
        if (field)
            connect(field, &Data::Field::changed, this, rule, Qt::UniqueConnection);
    };
    attach(FInbound.truck_id, &TDMTicketsRetail::InboundTruckIdChange);
    attach(FInbound.trailer_1, &TDMTicketsRetail::InboundTrailer1Change);
    attach(FInbound.trailer_2, &TDMTicketsRetail::InboundTrailer2Change);
    attach(FInbound.owner, &TDMTicketsRetail::InboundOwnerChange);
    attach(FInbound.contract_id, &TDMTicketsRetail::InboundContractIdChange);
    attach(FInbound.customer_id, &TDMTicketsRetail::InboundCustomerIdChange);
    attach(FInbound.gross, &TDMTicketsRetail::InboundGrossChange);
    attach(FInbound.tare, &TDMTicketsRetail::InboundTareChange);
    attach(FInbound.trailer_1_tare, &TDMTicketsRetail::InboundTareChange);
    attach(FInbound.trailer_2_tare, &TDMTicketsRetail::InboundTareChange);
    attach(FInbound.total_tare, &TDMTicketsRetail::InboundTotalTareChange);
    attach(FInbound.net, &TDMTicketsRetail::InboundNetChange);
    // After the rules above: a new gross or tare may leave the net as it was (the tares over the
    // gross) while its weights in the ticket unit change.
    for (Data::Field *weight : {FInbound.gross.data(), FInbound.tare.data(), FInbound.trailer_1_tare.data(), FInbound.trailer_2_tare.data()})
        attach(weight, &TDMTicketsRetail::InboundWeightChange);
    attach(FInbound.ticket_unit, &TDMTicketsRetail::InboundTicketUnitChange);
}

void TDMTicketsRetail::bindHeaderFields()
{
    Data::Dataset *rows = QueryTicketInbound;
    InboundFields fields;
    fields.customer_id = header("customer_id");
    fields.contract_id = header("contract_id");
    fields.conversion_factor_1 = header("conversion_factor_1");
    fields.conversion_factor_2 = header("conversion_factor_2");
    fields.ticket_unit = header("ticket_unit");
    fields.truck_id = header("truck_id");
    fields.trailer_1 = header("trailer_1");
    fields.trailer_2 = header("trailer_2");
    fields.owner = rows->findField(QStringLiteral("owner")) ? header("owner") : header("carrier_id");
    fields.driver = rows->findField(QStringLiteral("driver"));
    fields.carrier_id_trailer_1 = header("carrier_id_trailer_1");
    fields.carrier_id_trailer_2 = header("carrier_id_trailer_2");
    fields.gross = header("gross");
    fields.tare = header("tare");
    fields.net = header("net");
    fields.net_3 = header("net_3");
    fields.trailer_1_tare = header("trailer_1_tare");
    fields.trailer_2_tare = header("trailer_2_tare");
    fields.total_tare = header("total_tare");
    // Last: it marks the others bound.
    fields.serial_number = header("serial_number");
    FInbound = fields;
}

void TDMTicketsRetail::QueryTicketInboundAfterClose(Data::Dataset *)
{
    QueryTicketItem->close();
    QueryTicketItemAttachment->close();
}

void TDMTicketsRetail::QueryTicketInboundAfterInsert(Data::Dataset *)
{
    const QuietHeader quiet(this, true);
    const QDateTime moment = UseSelectedDate ? SelectedDate : QDateTime::currentDateTime();
    header("ticket_date")->setAsDateTime(moment);
    header("ticket_date_date")->setAsDateTime(moment);
    header("time_in")->setAsDateTime(moment);
    header("ml_uuid")->setValue(DMDatabase ? DMDatabase->NewGuid().toString() : QString());
    header("company_id")->setAsString(WeighOutSettings->DefaultCompanyID);
    header("driver_on_scale")->setAsInteger(1);
    header("parent_serial_number")->setAsInteger(-1);
    header("ticket_unit")->setAsString(WeighOutSettings->DefaultTicketUnit);
    // Once the header is bound, the unit's own rule has taken its factors (and told of a missing one).
    if (!headerBound())
        ApplyTicketUnitFactors(FDMemTableMeasurementSystem, WeighOutSettings->DefaultTicketUnit);
    if (CaptureScaleWeightAction) {
        CaptureScaleWeightAction->trigger();
        header(OperationLoading ? "tare" : "gross")->setAsLargeInt(ScaleWeight);
        header("net")->setAsLargeInt(std::llabs(header("gross")->asLargeInt() - header("tare")->asLargeInt()));
    }
    if (!WeighOutSettings->RetailDefaultCustomerID.isEmpty()) {
        header("customer_id")->setAsString(WeighOutSettings->RetailDefaultCustomerID);
        ApplyCustomerTicketFormat();
        Data::Dataset *orders = orderList();
        if (orders && orders->isActive() && orders->recordCount() == 1) {
            header("contract_id")->setValue(orders->fieldByName(QStringLiteral("contract_id"))->value());
            LocateSaleOrder();
        }
    }
}

// The line being edited is part of the sale: it is posted before the header and goes in with it,
// in one transaction, so that posting the header (also from a re-pricing) never throws away what
// the operator typed into it, and a held sale never keeps the line without it. When the line
// cannot be posted, the header is not stored either and the operator hears why.
void TDMTicketsRetail::QueryTicketInboundBeforePost(Data::Dataset *dataset)
{
    Data::Query *query = qobject_cast<Data::Query *>(dataset);
    if (query && query->connection() && query->connection()->rdbmsKind() == Data::Engine::SQLite) {
        const QuietHeader quiet(this, true);
    }
    if (QueryTicketItem->isEditing()) {
        try {
            // The line waits for the header and goes in with it, or neither does.
            const QScopedValueRollback waiting(FLinesWaitForHeader, true);
            QueryTicketItem->post();
            FLineGoesWithHeader = true;
        } catch (const Data::AbortError &) {
            throw;
        } catch (const std::exception &error) {
            Ui::MessageDlg(QStringLiteral("The Sale was not saved: its item line could not be saved.\n\n%1")
                               .arg(QString::fromUtf8(error.what())),
                           Ui::MsgDlgType::Error, Ui::mbOK);
            Data::Abort();
        }
    }
    FInboundPostedEdit = dataset->state() == Data::DatasetState::Edit;
    FTypedHeader = typedRowOf(*dataset);
}

// The header that was not stored open again with what was typed, as the post took it: a changed
// sale in edit, a new one inserted again without a new sale's defaults. Its fields' rules stay
// away (its amounts were worked out from those values already), and so does the header's
// data-change handler, which would take the values written for typing.
void TDMTicketsRetail::reopenTypedHeader(const TTypedLine &typed)
{
    if (typed.values.empty() || !QueryTicketInbound->isActive() || QueryTicketInbound->isEditing())
        return;
    const QuietHeader quiet(this, false);
    const Data::DetachedHandler afterInsert(static_cast<Data::Dataset *>(QueryTicketInbound), &Data::Dataset::afterInsert, this,
                                            &TDMTicketsRetail::QueryTicketInboundAfterInsert);
    openAsTyped(*QueryTicketInbound, typed);
}

// The header goes in over a session beside the window: a sale another computer holds (on SQLite
// any computer saving) is waited for there, with the progress window and Cancel. Cancelled, held
// past the lock wait, or given up outside a row (the session ended), nothing of it stays pending,
// where a later save would store it behind the operator's back, but the header and the line that
// went with it are open again with what was typed, told once, for the next Save: the operator
// would otherwise type the whole sale anew. A pricing of the lines that waited for the store is
// done by the save that stores it. Any other refusal is told by the reconcile handler and stays
// as typed. What the screen reads again once the sale is in is read in the same work, before its
// commit: another computer that takes the sales' table right after it then holds no read of the
// window's.
void TDMTicketsRetail::storeHeaderBeside(Data::Query &header, bool readLinesAgain, bool readListsAgain)
{
    const QString number = saleNumberText();
    const QString text = number.isEmpty() ? QStringLiteral("Saving the sale...") : QStringLiteral("Saving sale %1...").arg(number);
    std::vector<Data::Query *> rows{&header};
    // A sale sent again from the cache (an earlier save refused, nothing typed since) had no post
    // to take what was typed: it is what waits there, kept as the sale was sent, as a post's is.
    TTypedLine headerTyped = std::exchange(FTypedHeader, TTypedLine());
    if (headerTyped.values.empty())
        headerTyped = waitingRowOf(header);
    TTypedLine lineTyped;
    if ((FLinesWaitForHeader || std::exchange(FLineGoesWithHeader, false)) && QueryTicketItem->isActive() && QueryTicketItem->updatesPending()) {
        rows.push_back(QueryTicketItem);
        lineTyped = std::exchange(FTypedLine, TTypedLine());
        if (lineTyped.values.empty())
            lineTyped = waitingRowOf(*QueryTicketItem);
    }
    const std::unique_ptr<TRowsReadAlong> linesAgain = readLinesAgain ? linesReadAlong() : nullptr;
    if (!FSavedTicketRows)
        FSavedTicketRows = std::make_unique<SavedTicketRows>();
    bool known = false;
    const qint64 serial = header.fieldByName(QStringLiteral("serial_number"))->value().toLongLong(&known);
    const std::unique_ptr<SavedTicketsReading> saleAgain =
        readListsAgain ? std::make_unique<SavedTicketsReading>(header, FTicketChanges, *FSavedTicketRows, known ? serial : 0) : nullptr;
    std::vector<std::pair<Data::Query *, std::unique_ptr<TRowsReadAlong>>> listsAgain;
    if (readListsAgain && readLinesAgain)
        for (Data::Query *list : listsReadAfterAChangedSale())
            listsAgain.emplace_back(list, std::make_unique<TRowsReadAlong>(*list));
    bool readFailed = false;
    const auto alongside = [&](TSideWork &work) {
        if (linesAgain)
            linesAgain->Read(work);
        // A read that fails leaves the sale stored: its rows are read at the next save.
        try {
            if (saleAgain)
                saleAgain->Read(work);
            for (const auto &[list, read] : listsAgain)
                read->Read(work);
        } catch (const std::exception &) {
            if (work.Cancelled)
                throw;
            readFailed = true;
        }
    };
    // A completion stores the sale marked complete and tells what failed itself: what it marked
    // is given up with it, never kept for the next Save.
    const bool completing = DMDatabase && DMDatabase->ErrorsAreToldByCaller();
    const bool keptIfNotStored = !headerTyped.values.empty() && !completing;
    ChangesBeside::Result result;
    ChangesBeside::Outcome outcome;
    {
        const QuietHeader quiet(this, true);
        // Given up outside a row, the sale tells it in its own words, as it keeps what was typed.
        result = storeChangesBeside(rows, text, alongside, false, !keptIfNotStored);
        outcome = result.outcome;
        if (outcome == ChangesBeside::Outcome::Stored) {
            takeLinesReadAgain(linesAgain.get());
            for (const auto &[list, read] : listsAgain)
                if (list->isActive() && list->state() == Data::DatasetState::Browse && !list->updatesPending())
                    read->TakeInto(*list);
        }
    }
    if (outcome != ChangesBeside::Outcome::Stored || readFailed)
        // What the log told was not taken: the next save reads the list whole.
        FTicketChanges.Stop();
    switch (outcome) {
    case ChangesBeside::Outcome::Stored:
        // Outside the quiet scope: the sale's rows read again are heard as the list's refresh is.
        if (saleAgain && !header.updatesPending())
            takeStoredSale(header, *saleAgain);
        if (readFailed)
            Ui::MessageDlg(QString::fromLatin1(ListsNotReadMessage), Ui::MsgDlgType::Warning, Ui::mbOK);
        priceOwedLines(known ? QVariant(serial) : QVariant());
        return;
    case ChangesBeside::Outcome::Refused:
        // A refused row stays pending as typed, told by the store.
        if (result.applied != ApplyFailed || !keptIfNotStored)
            return;
        for (Data::Query *query : rows)
            if (query->isActive())
                query->cancelUpdates();
        keepSaleAsTyped(headerTyped, lineTyped, givenUpText(header, result, SaleGivenUpKeptMessage));
    case ChangesBeside::Outcome::Cancelled:
    case ChangesBeside::Outcome::InUse:
        // The completion tells it and shows the sale as stored; open again here, the header's
        // edit would be given up by the completion, and the lines priced again with it.
        if (completing)
            throw Data::AbortError();
        keepSaleAsTyped(headerTyped, lineTyped,
                        QString::fromLatin1(outcome == ChangesBeside::Outcome::Cancelled ? SaleCancelledKeptMessage : SaleKeptInUseMessage));
    }
}

void TDMTicketsRetail::keepSaleAsTyped(const TTypedLine &headerTyped, const TTypedLine &lineTyped, const QString &told)
{
    // Told by whoever catches it: the save that follows a box's post does not send it again.
    ++FRefusalsTold;
    reopenTypedHeader(headerTyped);
    reopenTypedLine(lineTyped);
    if (FLinesPricedAfterTheStore && QueryTicketInbound->isEditing())
        FLinesPricingOwed = QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value();
    // The sale's totals are those of its lines as they show again.
    if (ItemTotalsAction)
        ItemTotalsAction->trigger();
    throw VdErrorKeptAsTyped(told);
}

QString TDMTicketsRetail::givenUpText(const Data::Query &rows, const ChangesBeside::Result &result, const char *ownWords)
{
    if (result.message.isEmpty())
        return QString::fromLatin1(ownWords);
    const Data::DbError error(result.message, result.code);
    const QString known = Data::RefusalText(&rows, error);
    const QString told = known != result.message ? known : QString::fromLatin1(ownWords);
    LogRowRefused(&rows, told, error);
    return told;
}

// The lines of a sale kept as typed at its pricing, priced once the sale is stored; not from the
// store that is the pricing's own first step.
void TDMTicketsRetail::priceOwedLines(const QVariant &storedSale)
{
    if (FLinesPricedAfterTheStore)
        return;
    // Owed in this run, or by lines priced for another order before the program started again.
    const bool current = storedSale.isValid() && QueryTicketInbound->isActive() && !QueryTicketInbound->isEmpty()
                         && QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value() == storedSale;
    if (!LinesPricingOwed(storedSale) && !(current && LinesPricedForAnotherOrder()))
        return;
    // Owed again by the pricing itself until its batch goes in.
    FLinesPricingOwed = QVariant();
    UpdateSaleItemPricing();
    if (ItemTotalsAction)
        ItemTotalsAction->trigger();
}

bool TDMTicketsRetail::LinesPricingOwed(const QVariant &sale) const
{
    bool known = false;
    const qint64 serial = sale.toLongLong(&known);
    return known && !FLinesPricingOwed.isNull() && FLinesPricingOwed.toLongLong() == serial;
}

bool TDMTicketsRetail::CurrentSaleOwesItsPricing() const
{
    return QueryTicketInbound->isActive() && !QueryTicketInbound->isEmpty()
           && (LinesPricingOwed(QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->value()) || LinesPricedForAnotherOrder());
}

std::vector<Data::Query *> TDMTicketsRetail::listsReadAfterAChangedSale() const
{
    std::vector<Data::DataSource *> sources;
    if (TDMOrder *order = DMTruck->GetDMOrder())
        sources = {order->DataSourceCustomer, order->DataSourceMaterial, order->DataSourceZoneDistinct, order->DataSourceOrder};
    for (Data::DataSource *source : {DMTruck->DataSourceTruck, DMTruck->DataSourceTrailer1, DMTruck->DataSourceTrailer2})
        sources.push_back(source);
    std::vector<Data::Query *> lists;
    for (Data::DataSource *source : sources) {
        auto *list = qobject_cast<Data::Query *>(listOf(source));
        if (list && list->isActive() && std::find(lists.begin(), lists.end(), list) == lists.end())
            lists.push_back(list);
    }
    return lists;
}

ChangesBeside::Result TDMTicketsRetail::storeChangesBeside(const std::vector<Data::Query *> &rows, const QString &text,
                                                           const std::function<void(TSideWork &)> &alongside, bool deleting, bool tellGivenUp)
{
    // A lock wait is told by the save, in the sale's words, not again by the rows' own errors.
    const QScopedValueRollback storing(FStoringBeside, true);
    // A sale completed with its signature and pictures tells what failed itself, in its words.
    const bool callerTells = DMDatabase && DMDatabase->ErrorsAreToldByCaller();
    FSessionEndedMessage.clear();
    FSessionEndedCode.clear();
    ChangesBeside::Result result = ChangesBeside::Apply(rows, text, alongside);
    // A row refused because its session ended says nothing of the row: nothing of the store went
    // in, as when the store is given up outside a row, and it is told and kept as that one is.
    if (result.outcome == ChangesBeside::Outcome::Refused && !FSessionEndedMessage.isEmpty()) {
        result.applied = ApplyFailed;
        result.message = FSessionEndedMessage;
        result.code = FSessionEndedCode;
    }
    // A refused row is told by the reconcile handler; an apply the database gave up outside a row
    // (the connection lost, the server restarted) reaches no handler and is told here, once. The
    // change stays as typed, as after a refused row, to be saved again once the database is back.
    if (result.outcome == ChangesBeside::Outcome::Refused && result.applied == ApplyFailed && !callerTells && tellGivenUp)
        TellApplyGivenUp(rows.front(), result.message, result.code, deleting);
    return result;
}

QString TDMTicketsRetail::saleNumberText() const
{
    const Data::Field *number = QueryTicketInbound->isActive() ? QueryTicketInbound->findField(QStringLiteral("ticket_number")) : nullptr;
    return number && !number->isNull() ? number->asString() : QString();
}

void TDMTicketsRetail::QueryTicketInboundAfterPost(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query || query->changeCount() < 1 || !DMDatabase) {
        // A header with nothing to store leaves the line it took to go in alone.
        if (std::exchange(FLineGoesWithHeader, false))
            storeLinesBeside(false);
        return;
    }
    // Applied without reading the whole list again: with database events the sale and what
    // other computers changed are read from the events; without, in the store's own work.
    storeHeaderBeside(*query, FInboundPostedEdit, !DMDatabase->IsEventAlerterActive());
}

// The sale read again takes its own place as the current row; a search through the open sales
// is needed only when another computer's change moved the list off it.
void TDMTicketsRetail::takeStoredSale(Data::Query &list, SavedTicketsReading &reading)
{
    const QVariant serial = list.fieldByName(QStringLiteral("serial_number"))->value();
    if (!reading.TakeInto(list) || reading.ReadWhole())
        return; // a whole read went through the refresh handler
    if (!serial.isNull() && list.fieldByName(QStringLiteral("serial_number"))->value() != serial)
        list.locate(QStringLiteral("serial_number"), serial);
    if (AfterRefreshInboundAction)
        AfterRefreshInboundAction->trigger();
}

bool TDMTicketsRetail::refreshBeside(Data::Query &rows)
{
    if ((!rows.isActive() && !TFirstListReads::LeftClosed(rows)) || !DMDatabase)
        return false;
    const bool lines = &rows == QueryTicketItem;
    const QString text = lines ? QStringLiteral("Reading the sale's lines again...") : QStringLiteral("Reading the sales again...");
    bool &refusalTold = lines ? FLinesReadRefusalTold : FSalesReadRefusalTold;
    bool read = false;
    try {
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        read = RefreshBesideTheWindow(rows, text);
        if (read)
            refusalTold = false;
    } catch (const Data::DbError &error) {
        // A table or right the database lacks is no other computer's doing, nor was anything
        // saved just now: told as what it is, the engine's words in the log.
        const QString reason = Data::ReadRefusalReason(error);
        const QString told = reason.isEmpty() ? QString::fromLatin1(ListsNotReadMessage)
                                              : QStringLiteral("%1 could not be read again: %2").arg(lines ? QStringLiteral("The sale's lines") : QStringLiteral("The sales"), reason);
        if (!reason.isEmpty())
            LogRowRefused(&rows, told, error);
        if (!std::exchange(refusalTold, true))
            Ui::MessageDlg(told, Ui::MsgDlgType::Warning, Ui::mbOK);
    } catch (const std::exception &) {
        // The sale's event, the owed refresh and the next events come one after the other: one
        // refusal of the list is told, until a read of it goes through.
        if (!std::exchange(refusalTold, true))
            Ui::MessageDlg(QString::fromLatin1(ListsNotReadMessage), Ui::MsgDlgType::Warning, Ui::mbOK);
    }
    // Not read now, the rows are read at the next event, or once they are in again.
    if (!read)
        (&rows == QueryTicketItem ? ItemRefreshPending : TicketRefreshPending) = true;
    return read;
}

void TDMTicketsRetail::QueryTicketInboundBeforeCancel(Data::Dataset *)
{
    if (QueryTicketItem->isEditing())
        QueryTicketItem->cancel();
    if (QueryTicketItemAttachment->isEditing())
        QueryTicketItemAttachment->cancel();
}

void TDMTicketsRetail::QueryTicketInboundAfterDelete(Data::Dataset *dataset)
{
    if (DMDatabase)
        DMDatabase->ApplyUpdatesAndRefresh(dataset, true);
    // A refused delete puts the sale back without a read: the screen's Delete, Save and Print
    // follow the list as it now stands, not the moment the sale was gone from it.
    if (AfterRefreshInboundAction)
        AfterRefreshInboundAction->trigger();
}

void TDMTicketsRetail::QueryTicketInboundAfterRefresh(Data::Dataset *)
{
    TicketRefreshPending = false;
    FTicketChanges.Follow(*QueryTicketInbound);
    if (AfterRefreshInboundAction)
        AfterRefreshInboundAction->trigger();
}

void TDMTicketsRetail::DataSourceTicketInboundStateChange(Data::DataSource *)
{
    switch (QueryTicketInbound->state()) {
    case Data::DatasetState::Inactive:
        FInbound.serial_number = nullptr;
        break;
    case Data::DatasetState::Browse:
        if (!headerBound())
            bindHeaderFields();
        // Another computer changed a sale while this one was being edited: read them now.
        if (TicketRefreshPending && !QueryTicketInbound->updatesPending())
            refreshBeside(*QueryTicketInbound);
        break;
    default:
        break;
    }
}

void TDMTicketsRetail::DataSourceTicketInboundDataChange(Data::DataSource *, Data::Field *field)
{
    if (!headerBound())
        return;
    if (field && field->fieldName() == FInbound.customer_id->fieldName()) {
        ApplyCustomerTicketFormat();
        setCustomerOrder();
        UpdateSaleItemPricing();
        if (ItemTotalsAction)
            ItemTotalsAction->trigger();
    } else if (field && field->fieldName() == FInbound.contract_id->fieldName()) {
        UpdateSaleItemPricing();
    } else if (!field && QueryTicketInbound->state() == Data::DatasetState::Browse) {
        ApplyCustomerTicketFormat();
        LocateSaleOrder();
    }
}

// A customer with exactly one order gets that order; any other customer none.
void TDMTicketsRetail::setCustomerOrder()
{
    const QuietHeader quiet(this, false);
    Data::Dataset *orders = orderList();
    if (!FInbound.customer_id->asString().isEmpty() && orders && orders->isActive() && orders->recordCount() == 1) {
        FInbound.contract_id->setValue(orders->fieldByName(QStringLiteral("contract_id"))->value());
        LocateSaleOrder();
    } else {
        FInbound.contract_id->clear();
    }
}

void TDMTicketsRetail::ActionTicketOperationExecute()
{
    OperationLoading = ActionTicketOperation->isChecked();
}

void TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTruckIDPropertiesChange(QWidget *sender)
{
    if (sender)
        LookupTextInList(sender);
}

void TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTrailer1PropertiesChange(QWidget *sender)
{
    if (sender)
        LookupTextInList(sender);
}

void TDMTicketsRetail::cxEditRepositoryRetailPrintLookupComboBoxTrailer2PropertiesChange(QWidget *sender)
{
    if (sender)
        LookupTextInList(sender);
}

void TDMTicketsRetail::InboundTruckIdChange(Data::Field *sender)
{
    Data::Dataset *trucks = listOf(DMTruck->DataSourceTruck);
    const QString truck = sender->asString();
    if (!listHolds(trucks, QStringLiteral("truck_id"), truck)) {
        FInbound.owner->clear();
        if (FInbound.driver)
            FInbound.driver->clear();
        for (Data::Field *trailer : {FInbound.trailer_1.data(), FInbound.trailer_2.data()})
            if (trailer && !trailer->isNull())
                trailer->clear();
        return;
    }
    FInbound.owner->setValue(textOrNull(rowValue(trucks, QStringLiteral("truck_id"), truck, "owner")));
    if (FInbound.driver)
        FInbound.driver->setValue(textOrNull(rowValue(trucks, QStringLiteral("truck_id"), truck, "driver")));
}

namespace {

void trailerChanged(Data::Dataset *trailers, const QString &trailer, Data::Field *carrier, Data::Field *tare)
{
    if (!listHolds(trailers, QStringLiteral("truck_id"), trailer)) {
        carrier->clear();
        tare->setAsLargeInt(0);
        return;
    }
    carrier->setValue(textOrNull(rowValue(trailers, QStringLiteral("truck_id"), trailer, "owner")));
    tare->setValue(rowValue(trailers, QStringLiteral("truck_id"), trailer, "tare"));
}

} // namespace

void TDMTicketsRetail::InboundTrailer1Change(Data::Field *sender)
{
    trailerChanged(listOf(DMTruck->DataSourceTrailer1), sender->asString(), FInbound.carrier_id_trailer_1, FInbound.trailer_1_tare);
}

void TDMTicketsRetail::InboundTrailer2Change(Data::Field *sender)
{
    trailerChanged(listOf(DMTruck->DataSourceTrailer2), sender->asString(), FInbound.carrier_id_trailer_2, FInbound.trailer_2_tare);
}

// The drivers offered are those of a known owner.
void TDMTicketsRetail::InboundOwnerChange(Data::Field *sender)
{
    Data::Field *idField = DMCarrier->GetCarrierIdField();
    Data::Dataset *carriers = listOf(DMCarrier->DataSourceCarrier);
    Data::Dataset *drivers = listOf(DMCarrier->DataSourceDriver);
    if (!drivers)
        return;
    if (idField && listHolds(carriers, idField->fieldName(), sender->asString()))
        drivers->open();
    else
        drivers->close();
}

// The order's purchase order and reference; a sale without a known order keeps none of another
// order's.
void TDMTicketsRetail::InboundContractIdChange(Data::Field *sender)
{
    Data::Dataset *orders = orderList();
    const QString contract = sender->asString();
    const bool known = !contract.isEmpty() && listHolds(orders, QStringLiteral("contract_id"), contract);
    header("purchase_order")->setValue(known ? textOrNull(rowValue(orders, QStringLiteral("contract_id"), contract, "purchase_order")) : QVariant());
    header("payment_reference")
        ->setValue(known ? textOrNull(rowValue(orders, QStringLiteral("contract_id"), contract, "internal_contract_id")) : QVariant());
}

// The customer is handled with the whole row's change (DataSourceTicketInboundDataChange).
void TDMTicketsRetail::InboundCustomerIdChange(Data::Field *)
{
}

bool TDMTicketsRetail::ApplyCustomerTicketFormat()
{
    if (!headerBound())
        return false;
    Data::Dataset *customers = customerList();
    const QString customer = FInbound.customer_id->asString();
    const bool found = listHolds(customers, QStringLiteral("customer_id"), customer);
    if (!found) {
        loadPrinterRowFormat();
        return false;
    }
    if (customers->fieldByName(QStringLiteral("customer_id"))->asString() == customer)
        return true;
    customers->locate(QStringLiteral("customer_id"), customer, Data::LocateOption::CaseInsensitive);
    const QString fileName = customers->findField(QStringLiteral("report_file_name"))
                                 ? customers->fieldByName(QStringLiteral("report_file_name"))->asString()
                                 : QString();
    if (fileName.isEmpty()) {
        loadPrinterRowFormat();
        return true;
    }
    const QString folder = customers->findField(QStringLiteral("report_path")) ? customers->fieldByName(QStringLiteral("report_path"))->asString()
                                                                              : QString();
    ReportModule->LoadTicketFormat(folder + QDir::separator() + fileName);
    return true;
}

void TDMTicketsRetail::loadPrinterRowFormat()
{
    const QString layout = GetPrinterLayoutFileName();
    if (!layout.isEmpty())
        ReportModule->LoadTicketFormat(layout);
}

bool TDMTicketsRetail::LocateSaleOrder()
{
    if (!headerBound())
        return false;
    Data::Dataset *orders = orderList();
    if (!orders || !orders->isActive())
        return false;
    const QString keys = QStringLiteral("%1;%2").arg(FInbound.customer_id->fieldName(), FInbound.contract_id->fieldName());
    const QString customer = FInbound.customer_id->asString();
    const QString contract = FInbound.contract_id->asString();
    const QVariantList values{customer, contract};
    if (!orders->findField(FInbound.customer_id->fieldName()) || !orders->findField(FInbound.contract_id->fieldName()))
        return false;
    if (orders->lookup(keys, values, FInbound.contract_id->fieldName()).isNull())
        return false;
    if (orders->fieldByName(FInbound.customer_id->fieldName())->asString() != customer
        || orders->fieldByName(FInbound.contract_id->fieldName())->asString() != contract)
        orders->locate(keys, values, Data::LocateOption::CaseInsensitive);
    return true;
}
