// The writes of a weighing at the terminal: a weighed-in row, its completion at weigh-out, a
// one-pass row against the truck's stored tares.
#include <QDateTime>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"

namespace {

// Fills the ticket columns for a weigh-in, a one-pass ticket and a completion, and passes these
// steps as functions to the shared writes, which run them at the right moment. Values come from
// the truck's record or from the rows chosen in the lists, depending on fromTruck or
// ChoicesFromTruck. AssignTicketOrder and AssignTicketItem write straight to QueryTicketInsert, so
// they belong inside a fill, while that dataset is inserting. In parent_serial_number, -1 marks a
// ticket still weighed in and -2 a complete one.
Data::Field *column(Data::Dataset &row, const char *name)
{
    return row.fieldByName(QString::fromLatin1(name));
}

// A closed or empty list gives an invalid value, which textOf turns into empty text and integerOf
// into 0, so the fills need no check for a missing truck.
QVariant valueOf(const Data::Query *list, const char *name)
{
    if (!list->isActive() || list->isEmpty())
        return {};
    return list->fieldByName(QString::fromLatin1(name))->value();
}

QString textOf(const Data::Query *list, const char *name)
{
    return valueOf(list, name).toString();
}

int integerOf(const Data::Query *list, const char *name)
{
    return valueOf(list, name).toInt();
}

int integerOf(Data::Dataset &row, const char *name)
{
    const Data::Field *field = column(row, name);
    return field->isNull() ? 0 : field->asInteger();
}

void copyText(Data::Dataset &row, const char *name, const QString &text)
{
    column(row, name)->setAsString(text);
}

} // namespace

int TDMUnattended::AddInboundTicket(QString &tableName, int weight, bool manual, bool fromTruck)
{
    return WriteNewRow(QStringLiteral("AddInboundTicket()"), tableName,
                       [this, weight, manual, fromTruck](Data::Query &row) { fillInboundRow(row, weight, manual, fromTruck); });
}

int TDMUnattended::AddCompleteTicket(QString &tableName, int weight, bool manual)
{
    const int serial = WriteNewRow(QStringLiteral("AddCompleteTicket()"), tableName,
                                   [this, weight, manual](Data::Query &row) { fillCompleteRow(row, weight, manual); });
    // The hook runs only for a stored row; a failed write returns 0 and skips it.
    if (serial > 0)
        OnePassTicketStored(serial);
    return serial;
}

// A null result means no zone: the fills then empty the column, while a completion keeps the
// stored zone. With ChoicesFromTruck the zone list is not consulted.
QVariant TDMUnattended::ChosenZone() const
{
    if (ChoicesFromTruck) {
        const QString zone = textOf(QueryTruck, "zone");
        return zone.isEmpty() ? QVariant() : QVariant(zone);
    }
    return IsChosen(QueryZone) ? UnattendedLists::CurrentValue(QueryZone, QStringLiteral("zone")) : QVariant();
}

void TDMUnattended::OnePassTicketStored(int)
{
}

// The weight always goes into tare with gross 0, since it is not yet known which weighing is
// heavier. A truck weighed in at 40000 is stored with tare 40000, and the completion swaps the two
// if it leaves at 15000.
void TDMUnattended::fillInboundRow(Data::Query &row, int weight, bool manual, bool fromTruck)
{
    // Copies the time WriteNewRow has just set. A completion overwrites ticket_date, so time_in is
    // what keeps the moment of arrival.
    column(row, "time_in")->setValue(column(row, "ticket_date")->value());
    copyText(row, "truck_id", textOf(QueryTruck, "truck_id"));
    copyText(row, "carrier_id", textOf(QueryTruck, "owner"));
    copyText(row, "driver", textOf(QueryTruck, "driver"));
    copyText(row, "vehicle_type", textOf(QueryTruck, "vehicle_type"));
    copyText(row, "trailer_1", textOf(QueryTruck, "trailer_1"));
    copyText(row, "trailer_2", textOf(QueryTruck, "trailer_2"));
    AssignTicketOrder(fromTruck);
    AssignTicketItem(fromTruck);
    column(row, "zone")->setValue(ChosenZone());
    column(row, "gross")->setAsInteger(0);
    column(row, "tare")->setAsInteger(weight);
    column(row, "trailer_1_tare")->setAsInteger(0);
    column(row, "trailer_2_tare")->setAsInteger(0);
    column(row, "manual_gross")->setAsInteger(0);
    column(row, "manual_tare")->setAsInteger(manual ? 1 : 0);
    SignWeigher(row);
    column(row, "parent_serial_number")->setAsInteger(-1);
}

// The first term is widened to 64 bits, so the additions cannot overflow an int.
qint64 TDMUnattended::OnePassTotalTare() const
{
    return qint64(integerOf(QueryTruck, "tare")) + integerOf(QueryTruck, "trailer_1_tare") + integerOf(QueryTruck, "trailer_2_tare");
}

// Here the weight is always the gross and the truck's stored tares stand in for a second weighing,
// so nothing is swapped. A weight of 40000 against tares of 12000, 2000 and 1000 gives a total
// tare of 15000 and a net of 25000.
void TDMUnattended::fillCompleteRow(Data::Query &row, int weight, bool manual)
{
    // There was no earlier weighing, so there is no arrival time.
    column(row, "time_in")->clear();
    copyText(row, "truck_id", textOf(QueryTruck, "truck_id"));
    copyText(row, "carrier_id", textOf(QueryTruck, "owner"));
    copyText(row, "driver", textOf(QueryTruck, "driver"));
    copyText(row, "vehicle_type", textOf(QueryTruck, "vehicle_type"));
    // The flag describes the stored tare and so comes from the truck; the manual argument concerns
    // only today's gross.
    column(row, "manual_tare")->setAsInteger(integerOf(QueryTruck, "manual_tare"));
    copyText(row, "trailer_1", textOf(QueryTruck, "trailer_1"));
    copyText(row, "trailer_2", textOf(QueryTruck, "trailer_2"));
    if (ChoicesFromTruck) {
        // A card's ticket is the truck's own: a customer, order or item it names none of stays
        // empty, whatever row the lists stand on.
        AssignTicketOrder(true);
        AssignTicketItem(true);
    } else {
        AssignChosenOrder(row);
        copyText(row, "item", ChosenText(QueryOrderItem, "item"));
        copyText(row, "material_code", ChosenText(QueryOrderItem, "material_code"));
        copyText(row, "source", ChosenText(QueryOrderItem, "source"));
        const QString unit = ChosenText(QueryOrderItem, "ticket_unit");
        copyText(row, "ticket_unit", unit.isEmpty() ? WeighOutSettings->DefaultTicketUnit : unit);
    }
    column(row, "zone")->setValue(ChosenZone());
    column(row, "manual_gross")->setAsInteger(manual ? 1 : 0);
    const int tare = integerOf(QueryTruck, "tare");
    const int trailer1 = integerOf(QueryTruck, "trailer_1_tare");
    const int trailer2 = integerOf(QueryTruck, "trailer_2_tare");
    const qint64 totalTare = OnePassTotalTare();
    column(row, "gross")->setAsInteger(weight);
    column(row, "tare")->setAsInteger(tare);
    column(row, "trailer_1_tare")->setAsInteger(trailer1);
    column(row, "trailer_2_tare")->setAsInteger(trailer2);
    // The net below is an absolute difference: a weight of 14000 against a total tare of 15000
    // gives 1000.
    column(row, "total_tare")->setAsLargeInt(totalTare);
    // A weight below the stored tares still gives a positive net.
    column(row, "net")->setAsLargeInt(qAbs(qint64(weight) - totalTare));
    SignWeigher(row);
    column(row, "parent_serial_number")->setAsInteger(-2);
}

void TDMUnattended::AssignTicketOrder(bool fromTruck)
{
    Data::Query &row = *QueryTicketInsert;
    if (fromTruck) {
        copyText(row, "customer_id", textOf(QueryTruck, "customer_id"));
        copyText(row, "contract_id", textOf(QueryTruck, "contract_id"));
        // The company is taken from the order list only when that list stands on the truck's own
        // contract; another order's company would not belong to this ticket.
        if (textOf(QueryTruck, "contract_id") == ChosenText(QueryOrder, "contract_id"))
            copyText(row, "company_id", ChosenText(QueryOrder, "company_id"));
    } else {
        copyText(row, "customer_id", ChosenText(QueryCustomer, "customer_id"));
        copyText(row, "contract_id", ChosenText(QueryOrder, "contract_id"));
        copyText(row, "company_id", ChosenText(QueryOrder, "company_id"));
    }
    // Catches every path above, including a contract mismatch, where company_id was not written at
    // all.
    if (column(row, "company_id")->asString().isEmpty())
        copyText(row, "company_id", WeighOutSettings->DefaultCompanyID);
}

void TDMUnattended::AssignTicketItem(bool fromTruck)
{
    Data::Query &row = *QueryTicketInsert;
    // The item list may supply details only if it stands on the item being stored. With a truck
    // item A1 and a chosen B2, the ticket gets item and material code A1, no source and the
    // default unit.
    const bool fromItemList = !fromTruck || textOf(QueryTruck, "contract_item") == ChosenText(QueryOrderItem, "item");
    copyText(row, "item", fromTruck ? textOf(QueryTruck, "contract_item") : ChosenText(QueryOrderItem, "item"));
    if (fromItemList) {
        // Values are copied as variants, so a NULL stays NULL; without a chosen item both columns
        // are emptied.
        for (const char *name : {"material_code", "source"})
            column(row, name)->setValue(IsChosen(QueryOrderItem) ? valueOf(QueryOrderItem, name) : QVariant());
    } else {
        copyText(row, "material_code", textOf(QueryTruck, "contract_item"));
        column(row, "source")->clear();
    }
    // A weigh-in is in a ticket unit as a one-pass ticket is: the item's, else this computer's.
    // Without one the weigh-out would derive its ticket-unit weights with factors of 1.
    const QString unit = fromItemList ? ChosenText(QueryOrderItem, "ticket_unit") : QString();
    copyText(row, "ticket_unit", unit.isEmpty() ? WeighOutSettings->DefaultTicketUnit : unit);
}

// Asks the database, not the list, which may be out of date. A missing row or a NULL parent also
// compares unequal to -1 and counts as no longer weighed in.
bool TDMUnattended::stillWeighedIn(const QString &tableName, int serialNumber) const
{
    return StoredParent(tableName, serialNumber) == -1;
}

// A serialNumber of 0 or less means the row the list stands on. tableName must be captured by
// reference, because CompleteWeighIn fills it just before it calls the first function.
int TDMUnattended::CompleteInboundTicket(QString &tableName, int weight, bool manual, int serialNumber)
{
    FLastWriteFoundCompleted = false;
    return CompleteWeighIn(tableName, weight, manual, [this, &tableName, serialNumber](Data::Query &row) {
        if (!row.isActive() || row.isEmpty())
            throw VdError(QStringLiteral("The truck has no weighed-in ticket to complete."));
        // The row the driver's path chose, and only while nobody else has completed it: two
        // kiosks at the ends of one scale, or a list no change event has read again.
        const int chosen = serialNumber > 0 ? serialNumber : integerOf(row, "serial_number");
        // When the list stands elsewhere, locate() also moves it, so that the edit that follows
        // changes the chosen row.
        const bool listed = integerOf(row, "serial_number") == chosen || row.locate(QStringLiteral("serial_number"), chosen);
        if (!listed || !stillWeighedIn(tableName, chosen)) {
            // Set before raising, because CompleteWeighIn catches the exception and the caller
            // could otherwise tell this case only by its message.
            FLastWriteFoundCompleted = true;
            throw VdError(QStringLiteral("Ticket %1 has already been completed.").arg(chosen));
        }
        return chosen;
    }, [this](Data::Query &row) {
        // The zone picked at weigh-out; a card that completes at once leaves the weigh-in's.
        const QVariant zone = ChosenZone();
        if (!ChoicesFromTruck && !zone.isNull())
            column(row, "zone")->setValue(zone);
    });
}
