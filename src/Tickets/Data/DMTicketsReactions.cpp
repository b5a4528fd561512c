// The reactions of the ticket data module to the columns of its current ticket: the truck,
// trailer and gross reactions, the customer, order, item and material reactions, the row
// change, the weight computation and the stored-tare questions.
#include <QAction>
#include <cstring>
#include <tuple>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Reactions/TicketListValues.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Tickets/Data/Reactions/TicketUnitFactors.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"

using namespace TicketListValues;

// Insert counts as editing too, so a new ticket gets the column reactions before it is first
// posted. In any other state the row must not be written to.
bool TDMTickets::editing() const
{
    const Data::DatasetState state = QueryTicket->state();
    return state == Data::DatasetState::Edit || state == Data::DatasetState::Insert;
}

// A null field means the row as a whole changed, and a change outside editing is handled the same
// way: both only bring the lists in line with the ticket. While editing, the named column picks
// its reaction, and a column not named here sets nothing off. Several reactions write columns that
// have a reaction of their own, so the order of writes inside them matters.
void TDMTickets::DataSourceTicketDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field || !editing()) {
        recordChanged();
        return;
    }
    const QString &name = field->fieldName();
    if (name == QLatin1String("truck_id"))
        truckChanged();
    else if (name == QLatin1String("trailer_1"))
        trailerChanged(1);
    else if (name == QLatin1String("trailer_2"))
        trailerChanged(2);
    else if (name == QLatin1String("customer_id"))
        customerChanged();
    else if (name == QLatin1String("contract_id"))
        orderChanged();
    else if (name == QLatin1String("item"))
        itemChanged();
    else if (name == QLatin1String("material_code"))
        materialChanged();
    else if (name == QLatin1String("gross"))
        grossChanged();
}

// ---- truck, trailers, gross ----

void TDMTickets::truckChanged()
{
    // Without master data there is nothing to look the truck up in, and the columns keep what they
    // hold. The other lookups below follow the same rule.
    if (!MasterData)
        return;
    // The values come back in the order of the column list: 0 vehicle_type, 1 tare, 2 manual_tare,
    // 3 allowed, 4 owner, 5 driver. A change to the list has to move the indexes below with it.
    const QVariantList truck = lookedUp(listOf(MasterData->Trucks), QStringLiteral("truck_id"), text(f("truck_id")),
                                        QStringLiteral("vehicle_type;tare;manual_tare;allowed;owner;driver"));
    // For a truck not in the list, what belongs to the previous truck is emptied and the tare is
    // marked manual. The tare figure itself stays.
    if (truck.isEmpty()) {
        clear(f("vehicle_type"));
        // The flag is written only if it isn't 1 yet, and a null flag counts as not 1.
        if (f("manual_tare")->asInteger() != 1 || f("manual_tare")->isNull())
            f("manual_tare")->setAsInteger(1);
        // FOverload and FCarrier may be null here, so each use is guarded, unlike the columns
        // reached through f().
        if (FOverload)
            FOverload->setAsInteger(0);
        if (FCarrier)
            FCarrier->clear();
        f("driver")->clear();
        return;
    }
    f("vehicle_type")->setValue(truck.at(0));
    // The question comes last in the condition because it opens a dialog: it is put only for a new
    // ticket and a stored tare above zero. An existing ticket being edited keeps its tare when its
    // truck changes.
    if (QueryTicket->state() == Data::DatasetState::Insert && whole(truck.at(1)) > 0 && executeAndAsk(ActionUseTruckTare)) {
        f("tare")->setAsInteger(whole(truck.at(1)));
        // The flag comes along with the truck's tare, so it tells how that stored figure came
        // about.
        f("manual_tare")->setValue(truck.at(2));
    }
    if (FOverload) {
        // A limit below 1 means no limit. With 80000 allowed, a gross of 80000 gives 0 and 80001
        // gives 1; with 0 allowed, the flag is 0 at any gross.
        const int allowed = whole(truck.at(3));
        FOverload->setAsInteger(allowed >= 1 && f("gross")->asInteger() > allowed ? 1 : 0);
    }
    if (FCarrier)
        FCarrier->setAsString(truck.at(4).toString());
    f("driver")->setAsString(truck.at(5).toString());
}

// Handles both trailers with one body: 1 picks the first trailer's list, columns and question, and
// any other number the second's.
void TDMTickets::trailerChanged(int trailer)
{
    if (!MasterData)
        return;
    const bool first = trailer == 1;
    Data::Field *key = f(first ? "trailer_1" : "trailer_2");
    Data::Field *carrier = f(first ? "carrier_id_trailer_1" : "carrier_id_trailer_2");
    const QVariantList found =
        lookedUp(listOf(first ? MasterData->Trailer1 : MasterData->Trailer2), QStringLiteral("truck_id"), text(key), QStringLiteral("tare;owner"));
    // An unknown trailer loses its carrier and marks the tare manual, while the trailer's tare
    // column keeps its figure.
    if (found.isEmpty()) {
        if (f("manual_tare")->asInteger() != 1 || f("manual_tare")->isNull())
            f("manual_tare")->setAsInteger(1);
        carrier->clear();
        return;
    }
    // Unlike the truck's question, this one depends neither on the ticket being new nor on the
    // stored tare being above zero.
    if (executeAndAsk(first ? ActionUseTrailer1Tare : ActionUseTrailer2Tare))
        f(first ? "trailer_1_tare" : "trailer_2_tare")->setValue(found.at(0));
    // The owner is taken over whatever the answer about the tare was.
    carrier->setAsString(found.at(1).toString());
}

// Applies the same overload rule as truckChanged, with the limit looked up again from the truck
// written in the ticket. Without master data or a known truck the limit is 0, which sets the flag
// to 0.
void TDMTickets::grossChanged()
{
    if (!FOverload)
        return;
    const QVariantList truck = MasterData ? lookedUp(listOf(MasterData->Trucks), QStringLiteral("truck_id"), text(f("truck_id")),
                                                     QStringLiteral("allowed"))
                                          : QVariantList();
    const int allowed = truck.isEmpty() ? 0 : whole(truck.at(0));
    FOverload->setAsInteger(allowed >= 1 && f("gross")->asInteger() > allowed ? 1 : 0);
}

// ---- customer, order, item, material ----

void TDMTickets::customerChanged()
{
    if (!MasterData)
        return;
    Data::Dataset *customers = listOf(MasterData->Customers);
    const QString written = text(f("customer_id"));
    const QVariantList customer = lookedUp(customers, QStringLiteral("customer_id"), written, QStringLiteral("customer_id;company_id"));
    // No customer means no order either, so the order, its purchase order and the company go
    // together.
    if (customer.isEmpty()) {
        clear(f("contract_id"));
        clear(f("purchase_order"));
        f("company_id")->clear();
        return;
    }
    // The orders counted below must be those of this customer. The customer list is therefore
    // moved if either its own current row or that of the order list belongs to another customer,
    // and left where it is otherwise.
    if (customer.at(0).toString() != currentValue(MasterData->Customers, "customer_id").toString()
        || customer.at(0).toString() != currentValue(MasterData->Orders, "customer_id").toString())
        customers->locate(QStringLiteral("customer_id"), written, Data::LocateOption::CaseInsensitive);
    // A single order is chosen without asking. With none or several, the order is left empty for
    // the operator and the company comes from the customer instead.
    if (rowsOf(MasterData->Orders) == 1) {
        // Both values are read before either is written: contract_id has its own reaction, which
        // can move the order list.
        const QVariant contract = currentValue(MasterData->Orders, "contract_id");
        const QVariant company = currentValue(MasterData->Orders, "company_id");
        f("contract_id")->setValue(contract);
        setIfDifferent(f("company_id"), company);
    } else {
        clear(f("contract_id"));
        setIfDifferent(f("company_id"), customer.at(1));
    }
}

void TDMTickets::orderChanged()
{
    if (!MasterData)
        return;
    Data::Dataset *orders = listOf(MasterData->Orders);
    const QString written = text(f("contract_id"));
    const QVariantList order = lookedUp(orders, QStringLiteral("contract_id"), written, QStringLiteral("purchase_order;company_id"));
    // An order that isn't found takes with it the columns that were filled from its details.
    if (order.isEmpty()) {
        clear(f("purchase_order"));
        f("company_id")->clear();
        for (const char *column : {"item", "material_code", "source", "item_cost_code", "placed_at", "station"})
            clear(f(column));
        return;
    }
    // The order's items, zones and locations are details of the order list's current row.
    if (currentValue(MasterData->Orders, "contract_id").toString() != written)
        orders->locate(QStringLiteral("contract_id"), written);
    f("purchase_order")->setValue(order.at(0));
    f("company_id")->setValue(order.at(1));
    // The item is filled in only if the order has exactly one; with none or several the item
    // columns are emptied.
    if (rowsOf(MasterData->Items) == 1) {
        // All six values are taken from the row before the first write, because item and
        // material_code have reactions of their own. Reading between the writes could mix in
        // values from another row.
        const QVariant item = currentValue(MasterData->Items, "item");
        const QVariant material = currentValue(MasterData->Items, "material_code");
        const QVariant source = currentValue(MasterData->Items, "source");
        const QVariant costCode = currentValue(MasterData->Items, "item_cost_code");
        const QVariant unit = currentValue(MasterData->Items, "ticket_unit");
        const QVariant invoiceUnit = currentValue(MasterData->Items, "invoice_unit");
        f("item")->setValue(item);
        f("material_code")->setValue(material);
        f("source")->setValue(source);
        f("item_cost_code")->setValue(costCode);
        setIfDifferent(f("ticket_unit"), unit);
        f("item_uom")->setValue(invoiceUnit);
    } else {
        for (const char *column : {"item", "material_code", "source", "item_cost_code"})
            clear(f(column));
    }
    // Three lists share one rule: exactly one row is taken over, any other count empties the
    // column.
    const std::pair<const char *, QPointer<Data::DataSource>> singles[] = {
        {"zone", MasterData->HaulRates}, {"placed_at", MasterData->PlacedAt}, {"station", MasterData->Stations}};
    for (const auto &[column, list] : singles) {
        // The zone is read from a column of the same name, the other two from description. The
        // names are compared with strcmp since == on two char pointers would compare addresses.
        if (rowsOf(list) == 1)
            f(column)->setValue(currentValue(list, std::strcmp(column, "zone") == 0 ? "zone" : "description"));
        else
            clear(f(column));
    }
}

void TDMTickets::itemChanged()
{
    if (!MasterData)
        return;
    Data::Dataset *items = listOf(MasterData->Items);
    const QString written = text(f("item"));
    const QVariantList item = lookedUp(items, QStringLiteral("item"), written, QStringLiteral("material_code;source;item_cost_code"));
    // An item not in the list empties only the source and cost code; the material written in the
    // ticket stays.
    if (item.isEmpty()) {
        clear(f("source"));
        clear(f("item_cost_code"));
        return;
    }
    // The material goes first because its reaction can write the source too. Should that reaction
    // run here, it finds the item and material listed together and returns at once, so the two
    // don't chase each other.
    setIfDifferent(f("material_code"), item.at(0));
    f("source")->setValue(item.at(1));
    f("item_cost_code")->setValue(item.at(2));
}

// Finds an item to go with the material in three steps: the present pair, an item with the same
// code as the material, and last the material list on its own.
void TDMTickets::materialChanged()
{
    if (!MasterData)
        return;
    Data::Dataset *items = listOf(MasterData->Items);
    const QString written = text(f("material_code"));
    const QString pair = QStringLiteral("item;material_code");
    // The order's items already hold this pair, so item, source and cost code are left as they
    // are.
    if (listed(items, pair, QVariantList{text(f("item")), written}))
        return;
    // With material GRAVEL and a listed item GRAVEL made of material GRAVEL, the item becomes
    // GRAVEL, and source and cost code are left to the item's reaction.
    if (!written.isEmpty() && listed(items, pair, QVariantList{written, written})) {
        f("item")->setAsString(written);
        return;
    }
    const QVariantList material = lookedUp(listOf(MasterData->Materials), QStringLiteral("material_code"), written, QStringLiteral("source"));
    if (material.isEmpty()) {
        if (!text(f("source")).isEmpty())
            f("source")->clear();
        return;
    }
    // The item is emptied before the source is written, since itemChanged clears the source for an
    // item it cannot find. The other way round, the material's source could be lost.
    if (!text(f("item")).isEmpty())
        f("item")->clear();
    f("source")->setValue(material.at(0));
}

// ---- the row as a whole ----

void TDMTickets::recordChanged()
{
    if (!QueryTicket->isActive() || FFields.isEmpty())
        return;
    if (MasterData) {
        // The ticket's values are collected before any list moves. Customers come before orders
        // because the order list follows the customer's row, as customerChanged relies on.
        const std::tuple<QPointer<Data::DataSource>, const char *, QString> moves[] = {
            {MasterData->Customers, "customer_id", text(f("customer_id"))},
            {MasterData->Orders, "contract_id", text(f("contract_id"))},
            {MasterData->Carriers, "carrier_id", text(FCarrier)},
        };
        for (const auto &[list, key, value] : moves) {
            Data::Dataset *dataset = listOf(list);
            // A list already on the right row isn't moved, which spares the lists that depend on
            // it a needless change.
            if (dataset && !dataset->isEmpty() && currentValue(list, key).toString() != value)
                dataset->locate(QString::fromLatin1(key), value, Data::LocateOption::CaseInsensitive);
        }
    }
    if (QueryTicketAttachment->sql().isEmpty() || QueryTicketContainer->sql().isEmpty())
        return;
    // Every row change reads the lists again, also for the same ticket: an edit begun or ended
    // shows the attachments and containers another computer added meanwhile.
    const int serial = f("serial_number")->isNull() ? 0 : f("serial_number")->asInteger();
    const QString table = tableName();
    // The names of the side tables are built from the ticket table's own: a ticket table named x
    // reads x_attachment and x_container. A ticket without a number yet reads with 0.
    readTicketRows(QueryTicketAttachment, QStringLiteral("WHERE attachment_.serial_number = :vd_ticket_serial_number"),
                   {{QStringLiteral("table_name"), table}, {QStringLiteral("table_name_attachment"), table + QStringLiteral("_attachment")}}, serial);
    readTicketRows(QueryTicketContainer, QStringLiteral("WHERE serial_number = :vd_ticket_serial_number"),
                   {{QStringLiteral("table_name_container"), table + QStringLiteral("_container")}}, serial);
}

// The rows of one ticket in a list of the ticket's own rows (attachments, containers). A list
// open on the same table, with nothing being changed in it, is read again with the ticket's
// number as its parameter; otherwise it is opened afresh, and its opening names the tables and
// reads its labels and settings.
void TDMTickets::readTicketRows(Data::Query *rows, const QString &condition, const QList<std::pair<QString, QString>> &tables, int serial)
{
    const QString parameter = QStringLiteral("vd_ticket_serial_number");
    // A list with an edit under way or changes not yet stored does not qualify for a plain
    // refresh.
    bool same = rows->isActive() && rows->state() == Data::DatasetState::Browse && !rows->updatesPending();
    if (const Data::Macro *where = rows->findMacro(QStringLiteral("where_clause")); same)
        same = where && where->value() == condition;
    // One differing or absent macro is enough to open afresh: once same is false, the remaining
    // names are not looked up and it stays false.
    for (const auto &[name, value] : tables) {
        const Data::Macro *macro = same ? rows->findMacro(name) : nullptr;
        same = macro && macro->value() == value;
    }
    if (same) {
        rows->paramByName(parameter).setValue(serial);
        rows->refresh();
        return;
    }
    rows->close();
    // The condition goes in before the value, because the parameter is named inside the
    // condition's text.
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(condition);
    rows->paramByName(parameter).setValue(serial);
    rows->open();
}

// ---- weights ----

// What the database derives when the ticket is stored, derived as soon as a weight is entered:
// the inspector shows between Enter and Post the figures that Post stores, never the copies of
// the earlier weights nor none at all.
void TDMTickets::RecalcTicketWeights(Data::Field *sender)
{
    // The work is done on the dataset the changed column belongs to, which need not be the
    // module's own query.
    Data::Dataset *ticket = sender->dataSet();
    // A ticket table without one of these columns fails here, by the column's name: the manager
    // uses them unchecked.
    for (const char *column : {"gross", "tare", "trailer_1_tare", "trailer_2_tare", "total_tare", "net", "net_3", "conversion_factor_1",
                               "conversion_factor_2", "ticket_gross", "ticket_tare", "ticket_trailer_1_tare", "ticket_trailer_2_tare",
                               "ticket_total_tare", "ticket_net"})
        ticket->fieldByName(QString::fromLatin1(column));
    // The overload column is optional, unlike those checked above. An earlier verdict is dropped
    // before the weights are worked out anew.
    if (Data::Field *overload = ticket->findField(QStringLiteral("overload")))
        overload->clear();
    TVdWeightFieldManager weights;
    weights.BindFields(ticket);
    weights.RecalculateWeights();
}

// The factors are those of the unit written, looked up in the ticket-unit list without moving
// it: the list's current row may be another unit when code wrote the column.
void TDMTickets::ApplyTicketUnitFactors(Data::Field *sender)
{
    Data::Dataset *ticket = sender->dataSet();
    const TTicketUnitFactors factors = TicketUnitFactors(text(sender));
    ticket->fieldByName(QStringLiteral("conversion_factor_1"))->setAsFloat(factors.factor1);
    ticket->fieldByName(QStringLiteral("conversion_factor_2"))->setAsFloat(factors.factor2);
    // Both factors have to be in the row by now, as the weights are recalculated from these
    // columns.
    RecalcTicketWeights(sender);
}

// ---- manual weights and stored tares ----

void TDMTickets::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged(QWidget *)
{
    // Shown values change without editing as well, for instance on moving to another ticket; only
    // a change made during an edit marks the weight as manual.
    if (editing())
        f("manual_gross")->setAsInteger(1);
}

// Serves any dataset with a flag column, so it checks the state of the dataset passed in rather
// than calling editing(). A missing flag column is passed over silently.
void TDMTickets::MarkTypedWeight(Data::Dataset *dataset, const char *flag)
{
    if (!dataset || (dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert))
        return;
    Data::Field *mark = dataset->findField(QString::fromLatin1(flag));
    if (mark && (mark->isNull() || mark->asInteger() != 1))
        mark->setAsInteger(1);
}

void TDMTickets::cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged(QWidget *)
{
    if (editing())
        f("manual_tare")->setAsInteger(1);
}

// The action's enabled state carries the answer: the handler run by trigger() sets it through
// askStoredTare, and it is read back here. After Yes the next call asks again; after No the calls
// return false without a question until the action is enabled again.
bool TDMTickets::executeAndAsk(QAction *action)
{
    // A disabled action is not executed: the last answer was No.
    if (action->isEnabled())
        action->trigger();
    return action->isEnabled();
}

void TDMTickets::askStoredTare(QAction *action, const QString &question)
{
    const int answer = Ui::MessageDlg(question, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
    // Anything but Yes counts as No, including a dialog closed without an answer.
    action->setEnabled(answer == Ui::mrYes);
}

void TDMTickets::ActionUseTruckTareExecute()
{
    askStoredTare(ActionUseTruckTare, QStringLiteral("Would you like to use the Truck's stored Tare weight?"));
}

void TDMTickets::ActionUseTrailer1TareExecute()
{
    askStoredTare(ActionUseTrailer1Tare, QStringLiteral("Would you like to use the Trailer 1's stored Tare weight?"));
}

void TDMTickets::ActionUseTrailer2TareExecute()
{
    askStoredTare(ActionUseTrailer2Tare, QStringLiteral("Would you like to use the Trailer 2's stored Tare weight?"));
}
