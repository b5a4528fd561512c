// Weighing out a load of the weighed-in list: gross and tare decided from its in-weight and the
// scale, the driver's signature where it is needed, the complete ticket row stored beside the
// window in one transaction with its signature, snapshots and containers and the weighed-in row
// marked with its serial number; then the ticket is printed.
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/RowsReadAlong.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Porthelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Sys/Program/VdError.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Agri/Screens/AgriCompanionRows.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Screen/Save/TicketStoreBeside.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

constexpr int NegativeNetImage = 163;
const QString StepPrinting = QStringLiteral("printing the ticket");
// The grading the operator gives the load on the screen.
const char *const GradingColumns[] = {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"};

} // namespace

void TFrameTicketAgri::initWeighOut()
{
    connectHandler(ActionPrintWeighedInTicket, &TFrameTicketAgri::ActionPrintWeighedInTicketExecute);
}

Data::Dataset *TFrameTicketAgri::TicketTruckRow() const
{
    TDMTruck *trucks = FDMTicketsAgriPrint ? FDMTicketsAgriPrint->DMTruck : nullptr;
    Data::Dataset *list = trucks ? trucks->DataSourceTruck->dataSet() : nullptr;
    if (!FieldTruckID || FieldTruckID->asString().isEmpty() || !list || !list->isActive() || list->isEmpty())
        return nullptr;
    // The list follows the truck field; a truck typed that is not listed has no row.
    const Data::Field *key = list->findField(QStringLiteral("truck_id"));
    return key && key->asString().compare(FieldTruckID->asString(), Qt::CaseInsensitive) == 0 ? list : nullptr;
}

QString TFrameTicketAgri::VehicleTypeOfLoad() const
{
    // The ticket says what was weighed, as the truck's record does; a truck whose type was never
    // set (or one typed that is not listed) is a truck, as the truck list takes it.
    if (FieldVehicleType && !FieldVehicleType->asString().trimmed().isEmpty())
        return FieldVehicleType->asString();
    const Data::Dataset *truck = TicketTruckRow();
    const Data::Field *type = truck ? truck->findField(QStringLiteral("vehicle_type")) : nullptr;
    if (type && !type->asString().trimmed().isEmpty())
        return type->asString();
    return QStringLiteral("TRUCK");
}

bool TFrameTicketAgri::IsSignatureRequired()
{
    if (!FWeighOutSettings->GetSignatureCaptureEnabled())
        return false;
    if (!FieldTruckID || FieldTruckID->asString().isEmpty())
        return true;
    const Data::Dataset *truck = TicketTruckRow();
    const Data::Field *uses = truck ? truck->findField(QStringLiteral("use_image_driver_signature")) : nullptr;
    if (!uses || uses->asInteger() == 0)
        return true;
    Data::Dataset *missing = FDMTicketsAgriPrint->DMTruck->DataSourceDriverSignatureNull->dataSet();
    const Data::Field *isNull = missing && missing->isActive() && !missing->isEmpty() ? missing->findField(QStringLiteral("is_null")) : nullptr;
    return !isNull || isNull->asInteger() != 0;
}

int TFrameTicketAgri::InWeightOf(const Data::Dataset *load) const
{
    int weight = PadSteps::IntegerOf(load->fieldByName(QStringLiteral("weight_in")));
    if (FWeighOutSettings->WeighInDeductTare != 0)
        weight += PadSteps::IntegerOf(load->fieldByName(QStringLiteral("tare")));
    if (FWeighOutSettings->WeighInDeductTrailer1Tare != 0)
        weight += PadSteps::IntegerOf(load->fieldByName(QStringLiteral("trailer_1_tare")));
    if (FWeighOutSettings->WeighInDeductTrailer2Tare != 0)
        weight += PadSteps::IntegerOf(load->fieldByName(QStringLiteral("trailer_2_tare")));
    return weight;
}

std::optional<int> TFrameTicketAgri::WeighOutNet(const Data::Dataset *load, int weight) const
{
    return WeighOutNetBetween(weight, InWeightOf(load));
}

std::optional<int> TFrameTicketAgri::WeighOutNetBetween(int weight, int inWeight) const
{
    return NetOfWeighing(inWeight, weight, ActionEnableGrossTareDetection->isChecked() ? NetSides::EitherWay : NetSides::FirstLessSecond);
}

std::optional<int> TFrameTicketAgri::WeighOutTareBetween(int weight, int inWeight) const
{
    const std::optional<int> net = WeighOutNetBetween(weight, inWeight);
    if (!net || *net < 0)
        return std::nullopt;
    return std::min(weight, inWeight);
}

const Data::Dataset *TFrameTicketAgri::LoadBeingWeighedOut() const
{
    const Data::Dataset *list = FDMWeighedIn ? FDMWeighedIn->QueryWeighedIn : nullptr;
    if (!ActionPrintWeighedInTicket->isEnabled() || !list || !list->isActive() || list->isEmpty())
        return nullptr;
    return list;
}

QString TFrameTicketAgri::WeighedInTicketTable(const Data::Dataset *load) const
{
    const Data::Field *table = load->findField(QStringLiteral("ticket_table"));
    if (!table || table->isNull() || table->asString().trimmed().isEmpty())
        return FWeighOutSettings->DefaultTicketTable;
    return table->asString();
}

void TFrameTicketAgri::ActionPrintWeighedInTicketExecute()
{
    Data::Query *list = FDMWeighedIn ? FDMWeighedIn->QueryWeighedIn : nullptr;
    if (!list || !list->isActive())
        return;
    if (list->state() != Data::DatasetState::Browse)
        list->post();
    if (list->isEmpty())
        return;
    // The grade typed last is the ticket's, or nothing is stored.
    if (!TakeTypedEntry(cxButtonWeighOut) || !ConfirmGrade())
        return;
    if (FDMScale && FDMScale->NoData) {
        ActionManualWeightEnter->trigger();
        if (!FDMScale->ManualWeight)
            return;
    }
    if (!TicketSave::ConfirmTicketUnitListed(PadSteps::TextOf(FieldTicketUnit)) || !TicketSave::ConfirmScaleReading(FDMScale.get()))
        return;
    const int weight = WeightOnScale();
    const bool manual = ManualWeight;
    const int weightIn = PadSteps::IntegerOf(list->fieldByName(QStringLiteral("weight_in")));
    const int inWeight = InWeightOf(list);
    const std::optional<int> weighedNet = WeighOutNet(list, weight);
    // An empty scale is no second weighing: the load's in-weight alone is no net to store.
    if (!weighedNet || *weighedNet < 0) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QString(), weighedNet ? QStringLiteral("Negative Net weight") : TicketSave::NoWeightOnTheScaleText,
                                            NegativeNetImage, false);
        Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
        return;
    }
    const int net = *weighedNet;
    bool cancelled = false;
    const std::unique_ptr<TSignatureCapture> signature = TicketSave::CaptureDriverSignature(
        [this] { return IsSignatureRequired(); },
        TicketSave::SignatureSummary(weight, QStringLiteral("Tare: "), weightIn, net, AllowedWeight, OverUnder, LabelOverUnderValue->text()),
        cancelled);
    if (cancelled)
        return;

    WaitCursor busy;
    StoreWeighOut(list, weight, inWeight, net, manual, signature.get());
}

void TFrameTicketAgri::StoreWeighOut(Data::Query *load, int weight, int inWeight, int net, bool manual, TSignatureCapture *signature)
{
    Data::Query *row = FDMTicketsAgriPrint->QueryTicketPrint;
    const QString tableName = WeighedInTicketTable(load);
    const QString truck = FieldTruckID ? FieldTruckID->asString().trimmed() : QString();
    const int previousSerial = LastSerialNumber;
    bool stored = false;
    int serial = -1;
    QString step = TicketSave::StepAfterSaving;
    // A refused row is told once, by ReportFailure, in the database's words.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        // The name comes from a row any client can write; it reaches every statement below.
        TicketTableFamily::CheckTableName(tableName);
        LastTicketTable = tableName;
        const QVariant uuid = TicketInsert::NewUuid();
        TicketInsert::Begin(row, tableName, load);
        const auto column = [row](const char *name) { return row->fieldByName(QLatin1String(name)); };
        // The weight panel showed this tare and net beside the gauge.
        const int tare = WeighOutTareBetween(weight, inWeight).value_or(std::min(weight, inWeight));
        column("gross")->setAsInteger(std::max(weight, inWeight));
        column("tare")->setAsInteger(tare);
        column("net")->setAsInteger(net);
        // Both weighings are of the whole rig, trailers on: the stored net (which the database
        // works out as gross less the tare and the trailers' tares) would take the trailers off
        // a second time. The containers stay the first trailer's tare.
        column("trailer_2_tare")->setAsInteger(0);
        if (!cxGridContainer->Lines().isEmpty() && FieldTrailer1Tare)
            column("trailer_1_tare")->setValue(FieldTrailer1Tare->value());
        else
            column("trailer_1_tare")->setAsInteger(0);
        column("serial_number")->clear();
        column("ml_uuid")->setValue(uuid);
        const QDateTime now = QDateTime::currentDateTime();
        column("ticket_date_date")->setValue(now.date());
        column("ticket_date")->setAsDateTime(now);
        column("vehicle_type")->setAsString(VehicleTypeOfLoad());
        column("overload")->setAsInteger(AllowedWeight != 0 && OverUnder >= 1 ? 1 : 0);
        column("manual_gross")->setAsInteger(manual ? 1 : 0);
        column("manual_tare")->setAsInteger(0);
        column("ticket_unit")->setAsString(DMLookupTables ? DMLookupTables->GetMeasurementUnitID() : QString());
        column("conversion_factor_1")->setAsFloat(DMLookupTables ? DMLookupTables->GetMeasurementUnitFactor1() : 1.0);
        column("conversion_factor_2")->setAsFloat(DMLookupTables ? DMLookupTables->GetMeasurementUnitFactor2() : 1.0);
        TakeGrading(row);
        // The ticket, its signature, snapshots and containers and the load's mark go in together
        // beside the window; Cancel or a load held elsewhere stores nothing and leaves the load
        // listed and shown, to weigh out again.
        TTicketCompanionRows companions = AgriCompanionRows::Gather(*this, signature);
        companions.WeighedInLoad = load->fieldByName(QStringLiteral("row_id"))->value();
        TicketSave::StoreRowBeside(*row, QStringLiteral("weigh-out"), truck, tableName, uuid, companions, serial, stored);
        if (!stored) {
            TicketInsert::Abandon(row);
            return;
        }
        FollowStoredRow(row);
        LastSerialNumber = serial;
        FDMTicketsAgriPrint->LastSerialNumber = serial;
        AgriCompanionRows::Stored(*this, companions);
        LeaveWeighedInList(load);
        step = StepPrinting;
        PrintStoredTicket(serial, tableName);
    } catch (const std::exception &error) {
        TicketInsert::Abandon(row, error);
        if (!stored) {
            serial = -1;
            LastSerialNumber = previousSerial;
        }
        TicketSave::ReportFailure(error, stored, serial, tableName, truck, {}, step);
        if (!stored)
            return;
    }
    // The weighing is done: the next one reads the scale again.
    if (FDMScale && FDMScale->ManualWeight)
        ActionManualWeightClear->trigger();
    if (FDMScale && FDMScale->ScaleLockWeight->isChecked())
        FDMScale->ScaleLockWeight->trigger();
    ActionPrintWeighedInTicket->setEnabled(false);
    // Left open and empty on its table: the next ticket's row is made without reading the
    // table's columns again in the window's thread.
    TicketInsert::Done(row);
    // The load is done: the next truck starts from a clean ticket, as after a weigh-in.
    ActionTicketNew->trigger();
}

void TFrameTicketAgri::TakeGrading(Data::Dataset *row) const
{
    // The load is graded once it is on the scale, sample taken; the weighed-in row keeps no
    // grading, and a ticket without the screen's would lose what the operator entered. A grade
    // left empty keeps what the row copied.
    const Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    for (const char *name : GradingColumns) {
        const Data::Field *graded = pad ? pad->findField(QLatin1String(name)) : nullptr;
        Data::Field *target = row->findField(QLatin1String(name));
        if (graded && target && !graded->isNull())
            target->setValue(graded->value());
    }
}

void TFrameTicketAgri::FollowStoredRow(const Data::Dataset *row)
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    for (const char *name : {"truck_id", "customer_id", "contract_id"}) {
        const Data::Field *storedValue = row->findField(QLatin1String(name));
        Data::Field *shown = pad ? pad->findField(QLatin1String(name)) : nullptr;
        if (!storedValue || !shown || storedValue->asString() == shown->asString())
            continue;
        PadSteps::EditRow(pad);
        // Each write runs the ticket's own reactions before the next.
        shown->setValue(storedValue->value());
    }
}

void TFrameTicketAgri::LeaveWeighedInList(Data::Query *load)
{
    // The list reads itself again without the load; the ticket shown stays as it is. The focus
    // leaves Weigh Out before it is switched off: a button switched off with the focus hands it
    // to the next control of the chain, and the page scrolls to that one (on a low page the
    // daily totals below the list) away from the ticket of the next truck.
    if (window()->focusWidget() == cxButtonWeighOut)
        setFocus();
    ActionPrintWeighedInTicket->setEnabled(false);
    if (load->state() != Data::DatasetState::Browse)
        load->cancel();
    // The load's weighed-out mark raises the table's event where the database sends them: that
    // event reads the list, and a read here too cost the operator a second read of every load.
    if (FDMWeighedIn && load == FDMWeighedIn->QueryWeighedIn) {
        if (!FDMWeighedIn->EventsReadTheList())
            FDMWeighedIn->ReadListAgain();
    } else
        RefreshBesideTheWindow(*load, QStringLiteral("Reading the weighed-in loads again..."));
}
