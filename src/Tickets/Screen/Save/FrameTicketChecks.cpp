// The checks before a ticket is saved: a ticket without particulars, overload, the age of the
// stored tare, the driver's signature.
#include <QApplication>

#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Settings/WeighOutSettings.h"

Data::Dataset *TicketTruckRow(const TFrameTicket &screen)
{
    Data::Dataset *trucks = screen.DataSourceTruck_->dataSet();
    if (!trucks || !trucks->isActive() || trucks->isEmpty() || !screen.FieldTruckID)
        return nullptr;
    // The list's current row speaks for the ticket only when it is the ticket's truck: a
    // truck typed that is not in the list has no row of its own.
    const Data::Field *truckId = trucks->findField(QStringLiteral("truck_id"));
    const QString ticketTruck = screen.FieldTruckID->asString();
    if (!truckId || ticketTruck.isEmpty() || truckId->asString() != ticketTruck)
        return nullptr;
    return trucks;
}

namespace {

int integerColumn(const Data::Dataset *row, const char *column)
{
    const Data::Field *field = row ? row->findField(QLatin1String(column)) : nullptr;
    return field && !field->isNull() ? field->asInteger() : 0;
}

} // namespace

bool TFrameTicket::CheckOverload()
{
    if (AllowedWeight == 0 || OverUnder < 1)
        return true;
    // Told in the unit of the figures beside the gauge.
    const QString amount = ShownUnit().TellDifference(OverUnder + AllowedWeight, AllowedWeight, MeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg"));
    QString text = QStringLiteral("Truck ID [B]%1[/B] is overloaded by %2.").arg(FieldTruckID ? FieldTruckID->asString() : QString(), amount);
    text += QStringLiteral("\n\n");
    int answer = Ui::mrNo;
    // The truck list's current row speaks for the ticket's truck only when the operator moved it
    // there; a truck chosen in the ticket's box leaves the list where it was, and its own flag,
    // read when it was chosen, says whether it may leave overloaded.
    const Data::Dataset *truck = TicketTruckRow(*this);
    const bool allowed = truck ? integerColumn(truck, "allow_overloads") == 1 : TruckAllowsOverloads();
    if (allowed) {
        text += QStringLiteral("Are you sure you want to continue?\n");
        answer = Ui::MessageDlg(text, Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo);
    } else {
        text += QStringLiteral("This Truck cannot weigh out overloaded.\n");
        Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
    }
    QApplication::beep();
    return answer == Ui::mrYes;
}

void TFrameTicket::WarnTareAge()
{
    if (WeighOutSettings->TareUpdateInterval == 0 || !FieldTruckID || FieldTruckID->asString().isEmpty())
        return;
    Data::Dataset *truck = TicketTruckRow(*this);
    if (!truck)
        return;
    const int days = integerColumn(truck, "days_since_last_tared");
    if (days <= WeighOutSettings->TareUpdateInterval)
        return;
    const Data::Field *tareDate = truck->findField(QStringLiteral("tare_date"));
    Ui::MessageDlg(QStringLiteral("The Tare weight of Truck %1 needs to be updated.\n\nIt has not been updated for %2 days.\n\nLast tared: %3")
                       .arg(FieldTruckID->asString())
                       .arg(days)
                       .arg(tareDate ? tareDate->displayText() : QString()),
                   Ui::MsgDlgType::Information, Ui::mbOK);
}

bool TFrameTicket::DriverSignatureRequired()
{
    if (!WeighOutSettings->GetSignatureCaptureEnabled())
        return false;
    if (!FieldTruckID || FieldTruckID->asString().isEmpty())
        return true;
    Data::Dataset *truck = TicketTruckRow(*this);
    if (integerColumn(truck, "use_image_driver_signature") == 0)
        return true;
    const Data::Dataset *missing =
        FDMTicketsPrint && FDMTicketsPrint->DMTruck ? FDMTicketsPrint->DMTruck->DataSourceDriverSignatureNull->dataSet() : nullptr;
    return !missing || !missing->isActive() || missing->isEmpty() || integerColumn(missing, "is_null") != 0;
}

bool TFrameTicket::ConfirmTicketWithoutParticulars()
{
    const auto blank = [](const Data::Field *field) { return !field || field->asString().trimmed().isEmpty(); };
    if (!blank(FieldTruckID) || !blank(FieldCustomerID) || !blank(FieldMaterialCode))
        return true;
    // One click on an empty screen would cost a ticket number and count in the day's totals.
    return Ui::MessageDlg(QStringLiteral("This ticket has no truck, no customer and no material.\n\nDo you want to save it all the same?"),
                          Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo)
        == Ui::mrYes;
}
