// The writes of a weighing at the fuel-depot kiosk: a weigh-in of the pick boxes' truck and
// the chosen load number, the completion of a weigh-in, a one-pass ticket against the owner's
// truck and trailer tares.
#include <QDateTime>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"

using namespace UnattendedLists;

namespace {

const char *const AlreadyCompleted = "This Ticket has already been completed.";

Data::Field *column(Data::Dataset &row, const char *name)
{
    return row.fieldByName(QString::fromLatin1(name));
}

QString textOf(const Data::Dataset *list, const char *name)
{
    return CurrentValue(list, QString::fromLatin1(name)).toString();
}

int integerOf(const Data::Dataset *list, const char *name)
{
    return CurrentValue(list, QString::fromLatin1(name)).toInt();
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

int TDMUnattendedQOV::AddInboundTicket(QString &tableName, int weight, bool manual)
{
    FAlreadyCompleted = false;
    return WriteNewRow(QStringLiteral("AddInboundTicket()"), tableName, [this, weight, manual](Data::Query &row) { fillInboundRow(row, weight, manual); });
}

int TDMUnattendedQOV::AddCompleteTicket(QString &tableName, int weight, bool manual)
{
    FAlreadyCompleted = false;
    return WriteNewRow(QStringLiteral("AddCompleteTicket()"), tableName, [this, weight, manual](Data::Query &row) { fillOnePassRow(row, weight, manual); });
}

void TDMUnattendedQOV::fillInboundRow(Data::Query &row, int weight, bool manual)
{
    column(row, "time_in")->setValue(column(row, "ticket_date")->value());
    copyText(row, "truck_id", TruckText);
    copyText(row, "carrier_id", OwnerText);
    copyText(row, "trailer_1", TrailerText);
    SetCustomerFields();
    SetItemFields();
    copyText(row, "station", ChosenText(QueryStation, "description"));
    column(row, "gross")->setAsInteger(0);
    column(row, "tare")->setAsInteger(weight);
    column(row, "trailer_1_tare")->setAsInteger(0);
    column(row, "trailer_2_tare")->setAsInteger(0);
    column(row, "manual_gross")->setAsInteger(0);
    column(row, "manual_tare")->setAsInteger(manual ? 1 : 0);
    SignWeigher(row);
    column(row, "parent_serial_number")->setAsInteger(-1);
}

void TDMUnattendedQOV::SetCustomerFields()
{
    Data::Query &row = *QueryTicketInsert;
    copyText(row, "customer_id", ChosenText(QueryCustomer, "customer_id"));
    copyText(row, "contract_id", ChosenText(QueryOrder, "contract_id"));
    copyText(row, "company_id", ChosenText(QueryOrder, "company_id"));
    if (column(row, "company_id")->asString().isEmpty())
        copyText(row, "company_id", WeighOutSettings->DefaultCompanyID);
}

void TDMUnattendedQOV::SetItemFields()
{
    Data::Query &row = *QueryTicketInsert;
    for (const char *name : {"item", "material_code", "source"})
        copyText(row, name, ChosenText(QueryOrderItem, name));
    // A weigh-in is in a ticket unit as a one-pass ticket is: the product's, else this
    // computer's. Without one the completion would derive its ticket-unit weights and net_3 with
    // factors of 1 (22,000 lb became 22,000 tons), and name no unit beside them.
    const QString unit = ChosenText(QueryOrderItem, "ticket_unit");
    copyText(row, "ticket_unit", unit.isEmpty() ? WeighOutSettings->DefaultTicketUnit : unit);
}

qint64 TDMUnattendedQOV::OnePassTotalTare() const
{
    return qint64(integerOf(FDMemTableTruck, "tare")) + integerOf(FDMemTableTrailer1, "tare");
}

void TDMUnattendedQOV::fillOnePassRow(Data::Query &row, int weight, bool manual)
{
    const Data::Dataset *truck = FDMemTableTruck;
    const Data::Dataset *trailer = FDMemTableTrailer1;
    column(row, "time_in")->clear();
    copyText(row, "truck_id", textOf(truck, "truck_id"));
    copyText(row, "carrier_id", textOf(truck, "owner"));
    // The truck list carries the truck's driver and whether its stored tare was typed in.
    copyText(row, "driver", textOf(truck, "driver"));
    copyText(row, "vehicle_type", textOf(truck, "vehicle_type"));
    column(row, "manual_tare")->setAsInteger(integerOf(truck, "manual_tare"));
    copyText(row, "trailer_1", textOf(trailer, "truck_id"));
    column(row, "trailer_2")->clear();
    AssignChosenOrder(row);
    for (const char *name : {"item", "material_code", "source"})
        copyText(row, name, ChosenText(QueryOrderItem, name));
    const QString unit = ChosenText(QueryOrderItem, "ticket_unit");
    copyText(row, "ticket_unit", unit.isEmpty() ? WeighOutSettings->DefaultTicketUnit : unit);
    column(row, "manual_gross")->setAsInteger(manual ? 1 : 0);
    const int truckTare = integerOf(truck, "tare");
    const int trailerTare = integerOf(trailer, "tare");
    const qint64 totalTare = OnePassTotalTare();
    column(row, "gross")->setAsInteger(weight);
    column(row, "tare")->setAsInteger(truckTare);
    column(row, "trailer_1_tare")->setAsInteger(trailerTare);
    column(row, "trailer_2_tare")->setAsInteger(0);
    column(row, "total_tare")->setAsLargeInt(totalTare);
    // A weight below the stored tares still gives a positive net.
    column(row, "net")->setAsLargeInt(qAbs(qint64(weight) - totalTare));
    SignWeigher(row);
    column(row, "parent_serial_number")->setAsInteger(-2);
}

void TDMUnattendedQOV::locateOpenWeighIn(const QString &tableName, int serial)
{
    // Another kiosk at the other end of the scale, or a list no event re-read, may show a
    // weigh-in that is already complete: the database says whether it still waits.
    if (StoredParent(tableName, serial) != -1) {
        FAlreadyCompleted = true;
        throw VdError(QString::fromLatin1(AlreadyCompleted));
    }
    Data::Query &list = *QueryTicketInbound;
    if (integerOf(&list, "serial_number") == serial)
        return;
    if (!list.locate(QStringLiteral("serial_number"), serial)) {
        list.refresh();
        if (!list.locate(QStringLiteral("serial_number"), serial))
            throw VdError(QStringLiteral("The weigh-in %1 is not in the list of open weigh-ins.").arg(serial));
    }
}

int TDMUnattendedQOV::CompleteInboundTicket(QString &tableName, int weight, bool manual, int chosenSerial)
{
    FAlreadyCompleted = false;
    return CompleteWeighIn(tableName, weight, manual, [this, &tableName, chosenSerial](Data::Query &row) {
        if (!row.isActive() || (row.isEmpty() && chosenSerial == 0))
            throw VdError(QStringLiteral("There is no weigh-in to complete."));
        const int chosen = chosenSerial != 0 ? chosenSerial : integerOf(row, "serial_number");
        // A list that changed under its pending edit is read afresh by the check below.
        if (row.state() != Data::DatasetState::Browse)
            TakeBack(&row);
        locateOpenWeighIn(tableName, chosen);
        return chosen;
    });
}
