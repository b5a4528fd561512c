// The rules that keep an agricultural ticket consistent while it is edited: the truck and
// trailer tares, the customer, order, item and material from the order lists, total tare and
// net, the clearing of the ticket-unit weights, the manual-weight marks, the moisture grade,
// and on SQLite the stored weights computed before a post.
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Agri/Data/MoistureGrade.h"
#include "Tickets/Data/Reactions/TicketListValues.h"
#include "Tickets/Data/Reactions/TicketUnitFactors.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Tickets/Settings/DMTicketSettings.h"

using namespace TicketListValues;

namespace {

bool confirmed(const QString &question)
{
    return Ui::MessageDlg(question, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes;
}

int weightOf(const Data::Field *field)
{
    return field && !field->isNull() ? field->asInteger() : 0;
}

// Moves the list to the row whose column holds the value (letter case ignored), unless it
// stands there already; the lists that hang on it follow.
void follow(const QPointer<Data::DataSource> &source, const char *column, const QString &value)
{
    Data::Dataset *list = listOf(source);
    if (!list || list->isEmpty() || currentValue(source, column).toString() == value)
        return;
    list->locate(QString::fromLatin1(column), value, Data::LocateOption::CaseInsensitive);
}

} // namespace

void TDMTicketsAgri::DataSourceTicketDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field || !editing()) {
        followTicket();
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
    else if (name == QLatin1String("material_code")) {
        materialChanged();
        // Another grain grades the same moisture by its own table.
        gradeMoisture();
    }
    else if (name == QLatin1String("gross") || name == QLatin1String("total_tare") || name == QLatin1String("net"))
        netFromGross();
    else if (name == QLatin1String("tare") || name == QLatin1String("trailer_1_tare") || name == QLatin1String("trailer_2_tare"))
        sumTares();
    else if (name == QLatin1String("ticket_unit"))
        ticketUnitChanged();
    else if (name == QLatin1String("moisture"))
        gradeMoisture();
}

// The order, item, location and moisture lists stand on the ticket the grid stands on.
void TDMTicketsAgri::followTicket()
{
    TDMOrder *orders = order();
    if (!orders || !QueryTicket->isActive() || QueryTicket->isEmpty() || FFields.isEmpty())
        return;
    follow(orders->DataSourceCustomer, "customer_id", text(f("customer_id")));
    follow(orders->DataSourceOrder, "contract_id", text(f("contract_id")));
    follow(orders->DataSourceMaterial, "material_code", text(f("material_code")));
}

// ---- truck and trailers ----

void TDMTicketsAgri::truckChanged()
{
    // The truck's own row, wherever the list stands: a truck entered by code moves no list.
    const QVariantList truck = lookedUp(listOf(DMTruck->DataSourceTruck), QStringLiteral("truck_id"), text(f("truck_id")),
                                        QStringLiteral("vehicle_type;tare;manual_tare"));
    if (truck.isEmpty()) {
        clear(f("vehicle_type"));
        if (f("manual_tare")->isNull() || f("manual_tare")->asInteger() != 1)
            f("manual_tare")->setAsInteger(1);
        return;
    }
    f("vehicle_type")->setValue(truck.at(0));
    if (inserting() && whole(truck.at(1)) > 0 && confirmed(QStringLiteral("Would you like to use Truck's Tare weight?"))) {
        f("tare")->setAsInteger(whole(truck.at(1)));
        f("manual_tare")->setAsInteger(whole(truck.at(2)));
    }
}

// The chosen trailer's tare is read by its key from its trailer list.
void TDMTicketsAgri::trailerChanged(int trailer)
{
    Data::DataSource *trailers = trailer == 1 ? DMTruck->DataSourceTrailer1 : DMTruck->DataSourceTrailer2;
    Data::Field *key = f(trailer == 1 ? "trailer_1" : "trailer_2");
    const QVariantList found = lookedUp(listOf(trailers), QStringLiteral("truck_id"), text(key), QStringLiteral("tare"));
    Data::Dataset *trucks = listOf(DMTruck->DataSourceTruck);
    if (found.isEmpty() || !trucks || trucks->isEmpty()) {
        if (f("manual_tare")->isNull() || f("manual_tare")->asInteger() != 1)
            f("manual_tare")->setAsInteger(1);
        return;
    }
    if (trailer == 2) {
        const QVariantList truck = lookedUp(trucks, QStringLiteral("truck_id"), text(f("truck_id")), QStringLiteral("vehicle_type"));
        if (!truck.isEmpty())
            setIfDifferent(f("vehicle_type"), truck.at(0));
    }
    if (!inserting() || whole(found.at(0)) <= 0)
        return;
    if (confirmed(QStringLiteral("Would you like to use Trailer %1's Tare weight?").arg(trailer)))
        f(trailer == 1 ? "trailer_1_tare" : "trailer_2_tare")->setAsInteger(whole(found.at(0)));
}

// ---- customer, order, item, material ----

void TDMTicketsAgri::customerChanged()
{
    TDMOrder *orders = order();
    const QString customer = text(f("customer_id"));
    Data::Dataset *customers = orders ? listOf(orders->DataSourceCustomer) : nullptr;
    if (!listed(customers, QStringLiteral("customer_id"), customer)) {
        clear(f("contract_id"));
        clear(f("purchase_order"));
        f("company_id")->clear();
        return;
    }
    if (currentValue(orders->DataSourceOrder, "customer_id").toString() != customer)
        customers->locate(QStringLiteral("customer_id"), customer, Data::LocateOption::CaseInsensitive);
    if (rowsOf(orders->DataSourceOrder) == 1) {
        f("contract_id")->setValue(currentValue(orders->DataSourceOrder, "contract_id"));
        setIfDifferent(f("company_id"), currentValue(orders->DataSourceOrder, "company_id"));
        return;
    }
    clear(f("contract_id"));
    setIfDifferent(f("company_id"), currentValue(orders->DataSourceCustomer, "company_id"));
}

void TDMTicketsAgri::orderChanged()
{
    TDMOrder *orders = order();
    const QString contract = text(f("contract_id"));
    Data::Dataset *list = orders ? listOf(orders->DataSourceOrder) : nullptr;
    if (!listed(list, QStringLiteral("contract_id"), contract)) {
        for (const char *column : {"purchase_order", "item", "material_code", "source", "item_cost_code"})
            clear(f(column));
        for (const char *column : {"placed_at", "station"})
            clear(QueryTicket->fieldByName(QString::fromLatin1(column)));
        return;
    }
    // The order's items and locations are those of the row the order list stands on.
    follow(orders->DataSourceOrder, "contract_id", contract);
    f("purchase_order")->setValue(currentValue(orders->DataSourceOrder, "purchase_order"));
    if (rowsOf(orders->DataSourceItems) == 1) {
        for (const char *column : {"item", "material_code", "source", "item_cost_code", "ticket_unit"})
            f(column)->setValue(currentValue(orders->DataSourceItems, column));
    } else {
        for (const char *column : {"item", "material_code", "source", "item_cost_code"})
            clear(f(column));
    }
    const std::pair<Data::DataSource *, const char *> locations[] = {{orders->DataSourcePlacedAt, "placed_at"},
                                                                     {orders->DataSourceStation, "station"}};
    for (const auto &[source, column] : locations) {
        Data::Field *location = QueryTicket->fieldByName(QString::fromLatin1(column));
        if (rowsOf(source) == 1)
            location->setValue(currentValue(source, "description"));
        else
            clear(location);
    }
}

void TDMTicketsAgri::itemChanged()
{
    TDMOrder *orders = order();
    Data::Dataset *items = orders ? listOf(orders->DataSourceItems) : nullptr;
    const QVariantList item = lookedUp(items, QStringLiteral("item"), text(f("item")), QStringLiteral("material_code;source;item_cost_code"));
    if (item.isEmpty()) {
        clear(f("source"));
        clear(f("item_cost_code"));
        return;
    }
    setIfDifferent(f("material_code"), item.at(0));
    f("source")->setValue(item.at(1));
    f("item_cost_code")->setValue(item.at(2));
}

void TDMTicketsAgri::materialChanged()
{
    TDMOrder *orders = order();
    Data::Dataset *items = orders ? listOf(orders->DataSourceItems) : nullptr;
    const QString material = text(f("material_code"));
    const QString pair = QStringLiteral("item;material_code");
    if (listed(items, pair, QVariantList{text(f("item")), material}))
        return;
    if (listed(items, pair, QVariantList{material, material})) {
        f("item")->setAsString(material);
        return;
    }
    const QVariantList found = lookedUp(orders ? listOf(orders->DataSourceMaterial) : nullptr, QStringLiteral("material_code"), material,
                                        QStringLiteral("source"));
    if (!found.isEmpty()) {
        clear(f("item"));
        f("source")->setValue(found.at(0));
        return;
    }
    clear(f("source"));
}

// ---- weights ----

void TDMTicketsAgri::sumTares()
{
    const qint64 total = qint64(weightOf(f("tare"))) + weightOf(f("trailer_1_tare")) + weightOf(f("trailer_2_tare"));
    if (total > INT_MAX)
        throw VdError(QStringLiteral("The tares add up to more than a weight can hold."));
    deriveWeights();
}

void TDMTicketsAgri::netFromGross()
{
    const qint64 net = qint64(weightOf(f("gross"))) - weightOf(f("total_tare"));
    if (net > INT_MAX || net < INT_MIN)
        throw VdError(QStringLiteral("The gross and the tares differ by more than a weight can hold."));
    deriveWeights();
}

// The weights as the database stores them (total tare, the net as the absolute difference, the
// weights in the ticket unit and net_3), derived as soon as one is entered: between Enter and
// Post the grid and the inspector show the figures Post stores, not copies of earlier weights
// nor none at all.
void TDMTicketsAgri::deriveWeights()
{
    const Data::DetachedHandler quiet(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTicketsAgri::DataSourceTicketDataChange);
    TVdWeightFieldManager weights;
    weights.BindFields(QueryTicket);
    weights.RecalculateWeights();
}

void TDMTicketsAgri::ticketUnitChanged()
{
    const TTicketUnitFactors factors = TicketUnitFactors(text(f("ticket_unit")));
    f("conversion_factor_1")->setAsFloat(factors.factor1);
    f("conversion_factor_2")->setAsFloat(factors.factor2);
    deriveWeights();
}

// On SQLite the module stores the weights the other engines' triggers compute: total tare,
// the net as the absolute difference, the ticket-unit weights (factor 1, cut toward zero,
// rounded to tens) with their signed net, and net_3 (factor 2, to hundredths, ties to even).
void TDMTicketsAgri::QueryTicketBeforePost(Data::Dataset *)
{
    const Data::Connection *connection = QueryTicket->connection();
    if (!connection || connection->rdbmsKind() != Data::Engine::SQLite)
        return;
    const Data::DetachedHandler quiet(DataSourceTicket, &Data::DataSource::dataChange, this, &TDMTicketsAgri::DataSourceTicketDataChange);
    // A correction of a complete ticket names who made it; the table's trigger counts it and
    // dates it (SQLite knows no user to name).
    if (QueryTicket->state() == Data::DatasetState::Edit && f("parent_serial_number")->oldValue().toInt() == TDMTicketSettings::StateComplete)
        f("edited_by")->setAsString(Sys::CurrentUserName());
    QueryTicket->fieldByName(QStringLiteral("ticket_date_date"))->setValue(QueryTicket->fieldByName(QStringLiteral("ticket_date"))->value());
    if (!text(f("customer_id")).isEmpty() && text(f("item")).isEmpty())
        f("item")->setAsString(text(f("material_code")));
    TVdWeightFieldManager weights;
    weights.BindFields(QueryTicket);
    weights.RecalculateWeights();
}

// ---- the editors' rules ----

void TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *)
{
    if (!inserting())
        return;
    f("tare")->setAsInteger(whole(currentValue(DMTruck->DataSourceTruck, "tare")));
    f("manual_tare")->setAsInteger(whole(currentValue(DMTruck->DataSourceTruck, "manual_tare")));
}

void TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange(QWidget *)
{
    TDMOrder *orders = order();
    if (!editing() || !orders)
        return;
    f("company_id")->setValue(currentValue(orders->DataSourceOrder, "company_id"));
    if (inserting())
        f("purchase_order")->setValue(currentValue(orders->DataSourceOrder, "purchase_order"));
}

void TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxContractIDPropertiesInitPopup(QWidget *)
{
    TDMOrder *orders = order();
    if (orders && QueryTicket->state() == Data::DatasetState::Browse && !FFields.isEmpty())
        follow(orders->DataSourceCustomer, "customer_id", text(f("customer_id")));
}

void TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *)
{
    TDMOrder *orders = order();
    if (!editing() || !orders)
        return;
    for (const char *column : {"material_code", "source", "item_cost_code"})
        f(column)->setValue(currentValue(orders->DataSourceItems, column));
    if (inserting())
        f("ticket_unit")->setValue(currentValue(orders->DataSourceItems, "ticket_unit"));
}

void TDMTicketsAgri::cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange(QWidget *)
{
    TDMOrder *orders = order();
    if (!editing() || !orders)
        return;
    f("source")->setValue(currentValue(orders->DataSourceMaterial, "source"));
    if (inserting())
        f("ticket_unit")->setValue(currentValue(orders->DataSourceMaterial, "ticket_unit"));
}

void TDMTicketsAgri::markManual(const char *flag)
{
    if (editing())
        f(flag)->setAsInteger(1);
}

void TDMTicketsAgri::cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged(QWidget *)
{
    markManual("manual_gross");
}

void TDMTicketsAgri::cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged(QWidget *)
{
    markManual("manual_tare");
}

void TDMTicketsAgri::cxEditRepositoryTicketTextEditTrailer1TarePropertiesEditValueChanged(QWidget *)
{
    markManual("manual_tare");
}

void TDMTicketsAgri::cxEditRepositoryTicketTextEditTrailer2TarePropertiesEditValueChanged(QWidget *)
{
    markManual("manual_tare");
}

// The drying table of the ticket's grain, whatever row the material list stood on.
Data::Dataset *TDMTicketsAgri::ticketDryingTable()
{
    if (TDMOrder *orders = order())
        follow(orders->DataSourceMaterial, "material_code", text(f("material_code")));
    return listOf(drying());
}

// The grade follows the moisture, by the rule the weighing screen uses too. However the moisture
// reaches the row (the grid's combo, the inspector, a paste), it is graded once it is written:
// what a combo shows before that grades nothing of its own.
void TDMTicketsAgri::gradeMoisture()
{
    MoistureGrade::Apply(QueryTicket, ticketDryingTable());
}

