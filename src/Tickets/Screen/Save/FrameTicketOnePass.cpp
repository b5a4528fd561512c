// The one-pass ticket: the live weight as gross against the stored tare of the truck, written,
// read back and printed in one step; and the steps every save path shares.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/DMTruck.h"
#include "Mail/Data/DMSendMail.h"
#include "Media/SignatureCapture.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

const QString onHoldText = QStringLiteral("The Customer is on hold. This operation cannot be completed.");
const QString noUserText = QStringLiteral("You must must select a User name from the Weighed by control.");

void refuse(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

void editScratchPad(Data::Dataset *pad)
{
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
}

// The same row of a list as the ticket names in the column, or none.
Data::Dataset *rowOfTicket(Data::DataSource *source, const char *column, const Data::Field *ticketValue)
{
    Data::Dataset *list = source ? source->dataSet() : nullptr;
    if (!list || !list->isActive() || list->isEmpty() || !ticketValue)
        return nullptr;
    const Data::Field *key = list->findField(QLatin1String(column));
    return key && !ticketValue->asString().isEmpty() && key->asString() == ticketValue->asString() ? list : nullptr;
}

QString contactEmailOf(Data::Dataset *row)
{
    const Data::Field *email = row ? row->findField(QStringLiteral("contact_email")) : nullptr;
    return email ? email->asString() : QString();
}

// The contact lists hold only the contacts marked to get tickets: a row is someone asking.
bool hasRows(const Data::Dataset *contacts)
{
    return contacts->isActive() && !contacts->isEmpty();
}

} // namespace

namespace TicketSave {

bool RefusedWithoutUser(TFrameTicket &screen)
{
    const Data::Dataset *users = screen.DataModule() ? screen.DataModule()->QueryWeighedBy : nullptr;
    const int count = users && users->isActive() ? users->recordCount() : 0;
    if (count >= 2 && (!screen.FieldWeighedBy || screen.FieldWeighedBy->asString().isEmpty())) {
        refuse(noUserText);
        return true;
    }
    return false;
}

bool ManualWeightWhenSilent(TFrameTicket &screen)
{
    TDMScale *scale = screen.ScaleModule();
    if (!scale || scale->ManualWeight || !scale->NoData || !screen.WeighOutSettings->PromptForScaleWeight)
        return true;
    screen.ActionManualWeightEnter->trigger();
    return scale->ManualWeight != nullptr;
}

bool LocateTicketUnit(TFrameTicket &screen)
{
    if (!DMLookupTables || !screen.FieldTicketUnit)
        return true;
    const QString unit = screen.FieldTicketUnit->asString();
    try {
        DMLookupTables->RequiredFactorsOfUnit(unit);
    } catch (const VdError &missing) {
        Ui::MessageDlg(missing.message(), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    if (DMLookupTables->GetMeasurementUnitID() != unit)
        DMLookupTables->LocateMeasurementUnit(unit);
    DMLookupTables->LocateTicketUnit(unit);
    return true;
}

int TicketUnitType()
{
    return DMLookupTables ? DMLookupTables->GetMeasurementUnitType() : 0;
}

void StampScratchPad(TFrameTicket &screen, bool timeIn)
{
    Data::Dataset *pad = screen.FieldTicketDate->dataSet();
    editScratchPad(pad);
    // The ticket date is no item of the layout, so the ticket takes the time of its saving.
    screen.FieldTicketDate->setAsDateTime(QDateTime::currentDateTime());
    screen.FieldTicketDateDate->setValue(screen.FieldTicketDate->value());
    if (timeIn)
        screen.FieldTimeIn->setValue(screen.FieldTicketDate->value());
    // The conversion factors stamped on the ticket are those of its own unit (LocateTicketUnit
    // refused a unit the list does not hold before anything was saved).
    const TDMLookupTables::UnitFactors factors =
        DMLookupTables && screen.FieldTicketUnit ? DMLookupTables->RequiredFactorsOfUnit(screen.FieldTicketUnit->asString())
                                                 : TDMLookupTables::UnitFactors{};
    screen.FieldConversionFactor1->setAsFloat(factors.factor1);
    screen.FieldConversionFactor2->setAsFloat(factors.factor2);
}

void PrintAfterSave(TFrameTicket &screen, int serialNumber, const QString &tableName, int operation)
{
    TDMTicketsPrint *module = screen.DataModule();
    if (!module)
        return;
    // Whatever becomes of the print, the stored ticket is the one "Last Ticket" prints again.
    screen.LastSerialNumber = serialNumber;
    screen.LastTableName = tableName;
    screen.ActionPrintLastTicket->setEnabled(true);
    module->SetEmailRecipients(screen.EmailRecipients);
    module->SetEmailAsked(screen.EmailAsked);
    // The ticket is stored: a print that fails is told, and the screen still goes on to the next
    // ticket rather than keeping the stored one ready to be saved a second time.
    try {
        module->PrintTicketAfterSave(serialNumber, tableName, operation);
    } catch (const Report::LayoutError &error) {
        // No page was made: the operator learns that the ticket is safe and what to mend.
        Ui::ShowErrorMessage(error.message() + QStringLiteral("\n\nThe ticket is saved; it was not printed. "
                                                             "\"Last Ticket\" prints it once the layout is mended."));
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void RecallOnTruck(TFrameTicket &screen)
{
    TDMTruck *trucks = screen.DataModule() ? screen.DataModule()->DMTruck : nullptr;
    if (!trucks || !screen.FieldTruckID)
        return;
    const auto value = [](const Data::Field *field) { return field ? field->value() : QVariant(); };
    trucks->StoreRecalledValues(screen.FieldTruckID->asString(), {{QStringLiteral("customer_id"), value(screen.FieldCustomerID)},
                                                                  {QStringLiteral("contract_id"), value(screen.FieldContractID)},
                                                                  {QStringLiteral("contract_item"), value(screen.FieldItem)},
                                                                  {QStringLiteral("zone"), value(screen.FieldZone)}});
}

namespace {

// The operator typed this value into the edit: the edit's modified flag is cleared whenever the
// program writes another value.
bool typedValue(const QLineEdit *edit, int value)
{
    if (!edit || !edit->isModified() || value <= 0)
        return false;
    bool ok = false;
    return edit->text().trimmed().toInt(&ok) == value && ok;
}

} // namespace

QList<TypedTare> TypedTares(const TFrameTicket &screen)
{
    QList<TypedTare> typed;
    if (!screen.WeighOutSettings || !TWeighOutSettings::IsTextFlagSet(screen.WeighOutSettings->UpdateTareWeight))
        return typed;
    const struct {
        const Data::Field *vehicle;
        const Data::Field *tare;
        const QLineEdit *edit;
        Data::DataSource *list;
        bool trailer;
    } vehicles[] = {{screen.FieldTruckID, screen.FieldTare, screen.cxDBTextEditTare, screen.DataSourceTruck_, false},
                    {screen.FieldTrailer1, screen.FieldTrailer1Tare, screen.cxDBTextEditTrailer1Tare, screen.DataSourceTrailer1_, true},
                    {screen.FieldTrailer2, screen.FieldTrailer2Tare, screen.cxDBTextEditTrailer2Tare, screen.DataSourceTrailer2_, true}};
    for (const auto &v : vehicles) {
        const int value = v.tare ? v.tare->asInteger() : 0;
        Data::Dataset *list = v.list ? v.list->dataSet() : nullptr;
        if (!v.vehicle || v.vehicle->asString().isEmpty() || !typedValue(v.edit, value) || !list || !list->isActive())
            continue;
        // Only a listed vehicle: a typed id the truck table does not hold is no truck to update.
        const QVariant found = list->lookup(QStringLiteral("truck_id"), v.vehicle->asString(), QStringLiteral("truck_id;tare"));
        const QVariantList row = found.toList();
        if (row.size() == 2 && !row.at(0).isNull() && (row.at(1).isNull() || row.at(1).toInt() != value))
            typed.append({v.vehicle->asString(), value, v.trailer});
    }
    return typed;
}

void StoreTypedTares(TFrameTicket &screen, const QList<TypedTare> &tares)
{
    TDMTruck *trucks = screen.DataModule() ? screen.DataModule()->DMTruck : nullptr;
    if (!trucks)
        return;
    for (const TypedTare &typed : tares)
        trucks->StoreTare(typed.vehicleId, typed.tare, true, trucks->DataSourceTruck, typed.trailer);
}

void FollowOrder(TFrameTicket &screen)
{
    TDMTicketsPrint *module = screen.DataModule();
    if (!module || !screen.FieldContractID)
        return;
    Data::Dataset *orders = screen.DataSourceContract_->dataSet();
    if (!module->ContractFound && orders && orders->isActive())
        orders->locate(QStringLiteral("contract_id"), screen.FieldContractID->asString(), Data::LocateOption::CaseInsensitive);
    const Data::Dataset *items = screen.DataSourceItems_->dataSet();
    if (items && items->isActive() && items->recordCount() >= 1 && !screen.FieldContractID->asString().isEmpty()) {
        editScratchPad(screen.FieldItem->dataSet());
        screen.FieldItem->setValue(screen.FieldItem->asString().isEmpty() ? screen.FieldMaterialCode->value() : screen.FieldItem->value());
        screen.ActionUpdateUI_Item->trigger();
        screen.dxLayoutGroupOrderItems->setEnabled(true);
        screen.SetItemsMaterialsTabIndex(0);
    }
}

int ReportFailure(TFrameTicket &screen, const std::exception &error, bool stored, int storedSerial, const QString &tableName,
                  const QString &weighing)
{
    const QString truck = screen.FieldTruckID ? screen.FieldTruckID->asString() : QString();
    const int serial = ReportFailure(error, stored, storedSerial, tableName, truck, weighing);
    if (serial > 0) {
        screen.LastSerialNumber = serial;
        screen.LastTableName = tableName;
        if (screen.DataModule())
            screen.DataModule()->LastSerialNumber = serial;
    }
    return serial;
}

} // namespace TicketSave

void TFrameTicket::ActionAddOutboundTicketExecute()
{
    if (CustomerOnHold) {
        refuse(onHoldText);
        return;
    }
    if (TicketSave::RefusedWithoutUser(*this))
        return;
    cxButtonPrint->setFocus();
    PrintButtonAction->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { PrintButtonAction->setEnabled(true); });
    CollectEmailRecipients(EmailRecipients);
    const int serial = SaveOnePassTicket();
    if (serial <= 0)
        return;
    LastSerialNumber = serial;
    TicketSave::PrintAfterSave(*this, LastSerialNumber, LastTableName, 2);
    ActionTicketNew->trigger();
}

void TFrameTicket::CollectEmailRecipients(QStringList &recipients)
{
    recipients.clear();
    EmailAsked = false;
    {
        const TDMEmailSettings settings(nullptr);
        if (!settings.IsEmailEnabled())
            return;
    }
    TDMSendMail mail(this);
    if (DMLookupTables && FieldCompanyID) {
        DMLookupTables->LocateCompany(FieldCompanyID->asString());
        if (DMLookupTables->GetCompanyID() == FieldCompanyID->asString() && !DMLookupTables->GetCompanyContactEmail().isEmpty())
            mail.AddRecipients(DMLookupTables->GetCompanyContactEmail());
    }
    TTicketOrderLists *order = FDMTicketsPrint ? FDMTicketsPrint->GetDMOrder() : nullptr;
    if (Data::Dataset *customer = rowOfTicket(DataSourceCustomer_, "customer_id", FieldCustomerID)) {
        if (!contactEmailOf(customer).isEmpty())
            mail.AddRecipients(contactEmailOf(customer));
        if (order && order->QueryCustomerContact) {
            mail.AddRecipientsFromDataSet(order->QueryCustomerContact);
            EmailAsked = EmailAsked || hasRows(order->QueryCustomerContact);
        }
    }
    if (Data::Dataset *contract = rowOfTicket(DataSourceContract_, "contract_id", FieldContractID)) {
        if (!contactEmailOf(contract).isEmpty())
            mail.AddRecipients(contactEmailOf(contract));
        if (order && order->QueryContact) {
            mail.AddRecipientsFromDataSet(order->QueryContact);
            EmailAsked = EmailAsked || hasRows(order->QueryContact);
        }
    }
    if (Data::Dataset *truck = TicketTruckRow(*this); truck && !contactEmailOf(truck).isEmpty())
        mail.AddRecipients(contactEmailOf(truck));
    recipients += mail.GetRecipients();
    EmailAsked = EmailAsked || !mail.GetRecipients().isEmpty() || !mail.GetCcList().isEmpty() || !mail.GetBccList().isEmpty();
}

int TFrameTicket::SaveOnePassTicket()
{
    if (!ConfirmTicketWithoutParticulars())
        return -1;
    WarnTareAge();
    if (!FDMTicketsPrint || !FieldNet)
        return -1;
    int weight = GrossWeight;
    if (!TicketSave::ManualWeightWhenSilent(*this))
        return -1;
    if (!TicketSave::ConfirmTicketUnitListed(FieldTicketUnit ? FieldTicketUnit->asString() : QString())
        || !TicketSave::ConfirmScaleReading(FDMScale))
        return -1;
    if (!CheckOverload())
        return -1;
    if (FDMScale && FDMScale->ManualWeight) {
        weight = FDMScale->GetManualWeight();
        SetScaleWeight(weight);
    } else if (const auto *lines = SplitWeighWindow ? SplitWeighWindow->findChild<QListWidget *>(QStringLiteral("cxListBox1")) : nullptr;
               lines && lines->count() > 0) {
        weight = GetWeighingWeight();
        SetScaleWeight(weight);
    }
    if (!TicketSave::LocateTicketUnit(*this))
        return -1;
    // An empty scale is no weighing: with gross/tare detection the tare alone would become the
    // ticket's gross and net.
    if (weight < 1 && TicketSave::TicketUnitType() == 1) {
        TicketSave::TellWeighingRefused(TicketSave::NoWeightOnTheScaleText);
        return -1;
    }
    // Read before the save: storing the ticket resets the edits that tell what was typed.
    const QList<TicketSave::TypedTare> typedTares = TicketSave::TypedTares(*this);
    int tare = TotalTare;
    int net = weight - tare;
    // With detection on, the larger weighing is the gross: a truck that leaves lighter than its
    // stored tare was weighed empty, and its tare is what the scale read.
    const bool swapped = ActionEnableGrossTareDetection->isChecked() && weight < tare;
    int gross = weight;
    if (swapped) {
        gross = tare;
        tare = weight;
        net = gross - tare;
    }
    if (net < 0 && TicketSave::TicketUnitType() == 1) {
        TicketSave::TellWeighingRefused(TicketSave::NegativeNetText);
        return -1;
    }
    Data::Dataset *pad = FieldNet->dataSet();
    editScratchPad(pad);
    FieldNet->setAsInteger(net);
    bool cancelled = false;
    const std::unique_ptr<TSignatureCapture> signature =
        TicketSave::CaptureDriverSignature(*this, TicketSave::SignatureSummary(*this, weight, QStringLiteral("Tare: "), tare, net), cancelled);
    if (cancelled)
        return -1;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Data::Query *row = nullptr;
    bool stored = false;
    // The cash sale option holds until a ticket carries it: a cancelled or refused save keeps it
    // for the next try.
    const auto cashSaleTaken = qScopeGuard([this, &stored] {
        if (stored)
            ActionAddOutboundTicketCashSale->setChecked(false);
    });
    int serial = -1;
    // A refused save is told once, by ReportFailure, in words the operator can act on.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        SnapshotsTaken = 0;
        LastTableName = TicketTableName();
        TicketSave::StampScratchPad(*this, false);
        row = TicketInsert::Begin(FDMTicketsPrint->QueryTicketInsert, LastTableName, pad);
        const auto column = [row](const char *name) { return row->fieldByName(QLatin1String(name)); };
        column("parent_serial_number")->setAsInteger(-2);
        if (WeighOutSettings->CaptureRawWtStr && row->findField(QStringLiteral("shipto_note"))) {
            QString raw = FDMScale ? FDMScale->RawString : QString();
            if (SplitWeighWindow)
                QMetaObject::invokeMethod(SplitWeighWindow, "GetWeightTableText", Qt::DirectConnection, Q_RETURN_ARG(QString, raw));
            column("shipto_note")->setAsString(raw);
        }
        if (TicketSave::TicketUnitType() == 2 && !WeighOutSettings->RecordWeightWhenUnitTypeQuantity) {
            for (const char *name : {"gross", "tare", "net", "trailer_1_tare", "trailer_2_tare", "total_tare", "overload", "manual_gross", "manual_tare"})
                column(name)->setAsInteger(0);
        } else {
            if (swapped) {
                column("tare")->setAsInteger(tare);
                column("trailer_1_tare")->setAsInteger(0);
                column("trailer_2_tare")->setAsInteger(0);
                column("total_tare")->setAsInteger(tare);
            }
            column("gross")->setAsInteger(column("net")->asInteger() + tare);
            column("overload")->setAsInteger(Overloaded ? 1 : 0);
            // Swapped, the scale's weighing is the tare and the ticket's tare the gross: each
            // keeps the mark of where it came from.
            const int tareWasManual = column("manual_tare")->asInteger() != 0 ? 1 : 0;
            column("manual_gross")->setAsInteger((swapped ? tareWasManual != 0 : ManualWeightActive) ? 1 : 0);
            if (swapped)
                column("manual_tare")->setAsInteger(ManualWeightActive ? 1 : 0);
        }
        const QVariant uuid = TicketInsert::NewUuid();
        column("ml_uuid")->setValue(uuid);
        TicketInsert::FillItemFromMaterial(row);
        column("serial_number")->clear();
        column("ticket_number")->clear();
        if (ActionAddOutboundTicketCashSale->isChecked()) {
            column("payment_reference")->setAsString(QStringLiteral("Cash"));
        }
        // The row, its signature, snapshots and containers go in together beside the window;
        // Cancel or a ticket table held elsewhere stores nothing and leaves the screen as it was.
        serial = 0;
        TicketSave::StoreBeside(*this, *row, QStringLiteral("ticket"), LastTableName, uuid, TicketSave::GatherCompanionRows(*this, signature.get(), 2),
                                serial, stored);
        if (!stored) {
            TicketInsert::Abandon(row);
            return -1;
        }
        TicketInsert::Done(row);
        FDMTicketsPrint->LastSerialNumber = serial;
        TicketSave::RecallOnTruck(*this);
        // A one-pass ticket weighed against the scale's reading as its tare keeps no typed tare.
        if (!swapped)
            TicketSave::StoreTypedTares(*this, typedTares);
        ResetAfterSave();
    } catch (const std::exception &error) {
        if (row && !stored)
            TicketInsert::Abandon(row, error);
        serial = TicketSave::ReportFailure(*this, error, stored, serial, LastTableName);
    }
    TicketSave::FollowOrder(*this);
    return serial;
}

void TFrameTicket::ResetAfterSave()
{
    if (FDMScale && FDMScale->ManualWeight)
        ActionManualWeightClear->trigger();
    if (FDMScale && FDMScale->ScaleLockWeight->isChecked())
        FDMScale->ScaleLockWeight->trigger();
    if (SplitWeighWindow) {
        if (auto *clear = SplitWeighWindow->findChild<QAction *>(QStringLiteral("ActionClear")))
            clear->trigger();
        SplitWeighWindow->close();
        SplitWeighWindow->show();
    }
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare})
        tare->setEnabled(ActionEnableTareEditing->isChecked());
}

// The option checks itself; the next one-pass ticket reads it and clears it once stored.
void TFrameTicket::ActionAddOutboundTicketCashSaleExecute() {}
