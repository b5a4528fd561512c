// Completing a one-pass ticket on the agricultural screen: the weight from the scale less the
// stored tares, or the tare and net of one RZV6000 transaction the operator ticked; the overload
// question, the negative-net stop and the driver's signature; the ticket row with its
// signature, snapshots and containers stored in one transaction and its serial number read
// back; then the entry state of one load cleared and the stored ticket printed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Agri/Screens/AgriCompanionRows.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Agri/Data/MoistureGrade.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Screen/Save/TicketStoreBeside.h"
#include "Tickets/Screen/Shared/TransOutList.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

using namespace PadSteps;

namespace {

constexpr int NegativeNetImage = 163;

void playExclamation()
{
    Sys::PlaySystemSound(QStringLiteral("SystemExclamation"));
}

TFormSplitWeigh *splitWindowWithReadings()
{
    auto *window = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data());
    return window && window->cxListBox1->count() > 0 ? window : nullptr;
}

} // namespace

void TFrameTicketAgri::initCompleting()
{
    connectHandler(ActionPrintTicket, &TFrameTicketAgri::ActionPrintTicketExecute);
}

void TFrameTicketAgri::ActionPrintTicketExecute()
{
    // Ends an edit in progress, so the ticket holds what the operator typed last.
    if (!TakeTypedEntry(cxButtonPrint))
        return;
    const int serial = CompleteTicket();
    if (serial < 1)
        return;
    try {
        PrintStoredTicket(serial, LastTicketTable);
    } catch (const std::exception &error) {
        // The ticket is stored; "Last Ticket" prints it once the fault is put right.
        Ui::ShowException(error);
    }
    // The load is done: the next truck starts from a clean ticket.
    ActionTicketNew->trigger();
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

QString TFrameTicketAgri::SignatureDescription(int weight, int tare, int net, bool trailingBlank) const
{
    const QString text =
        TicketSave::SignatureSummary(weight, QStringLiteral("Tare: "), tare, net, AllowedWeight, OverUnder, LabelOverUnderValue->text());
    return trailingBlank ? text + QLatin1Char(' ') : text;
}

int TFrameTicketAgri::ConfirmOverload()
{
    if (AllowedWeight == 0 || OverUnder < 1)
        return Ui::mrYes;
    // Told in the unit of the figures beside the gauge.
    const QString amount = ShownUnit().TellDifference(OverUnder + AllowedWeight, AllowedWeight, MeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg"));
    QString text = QStringLiteral("Truck ID [") + TextOf(FieldTruckID) + QStringLiteral("] is overloaded by ") + amount + QStringLiteral(".\n\n");
    // The truck list says whether this truck may leave overloaded, not the screen's flag.
    Data::Dataset *trucks = _DataSourceTruck ? _DataSourceTruck->dataSet() : nullptr;
    int result = Ui::mrNo;
    if (IntegerOf(Current(trucks, QStringLiteral("allow_overloads"))) == 1)
        result = Ui::MessageDlg(text + QStringLiteral("Are you sure you want to print?\n"), Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo);
    else
        Ui::MessageDlg(text + QStringLiteral("This Truck cannot weigh out overloaded.\n"), Ui::MsgDlgType::Error, Ui::mbOK);
    playExclamation();
    return result == Ui::mrYes ? Ui::mrYes : Ui::mrNo;
}

bool TFrameTicketAgri::takeTransactionWeights(int &tare, int &net)
{
    Data::Dataset *transaction = StandOnTickedTransaction(FolderMonitor, TransOutGrid);
    if (!transaction)
        return false;
    tare = IntegerOf(Current(transaction, QStringLiteral("E_RunTareWt_MTN")));
    net = IntegerOf(Current(transaction, QStringLiteral("E_RunNetWt_MTN")));
    Set(FieldTare, tare);
    Set(FieldTrailer1Tare, 0);
    Set(FieldTrailer2Tare, 0);
    return true;
}

bool TFrameTicketAgri::takeScaleWeights(int &weight, int &tare, int &net)
{
    if (FDMScale && !FDMScale->ManualWeight && FDMScale->NoData && FWeighOutSettings->PromptForScaleWeight) {
        ActionManualWeightEnter->trigger();
        if (!FDMScale->ManualWeight)
            return false;
    }
    if (!TicketSave::ConfirmTicketUnitListed(TextOf(FieldTicketUnit)) || !TicketSave::ConfirmScaleReading(FDMScale.get()))
        return false;
    // Decided on the amount shown, before a split total becomes the current weight.
    if (ConfirmOverload() == Ui::mrNo)
        return false;
    if (FDMScale && FDMScale->ManualWeight) {
        weight = WeightOnScale();
    } else if (const TFormSplitWeigh *window = splitWindowWithReadings()) {
        weight = window->Total();
        SetCurrentWeight(weight);
    } else {
        weight = CurrentWeight;
    }
    tare = TotalTare;
    net = weight - tare;
    if (net < 0) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Negative Net weight"), NegativeNetImage, false);
        playExclamation();
        return false;
    }
    return true;
}

QString TFrameTicketAgri::CompletionTicketTable()
{
    const QString selected = TextOf(RegisterTableName);
    Data::Dataset *items = _DataSourceItems ? _DataSourceItems->dataSet() : nullptr;
    QVariant itemTable;
    if (items && items->isActive() && items->findField(QStringLiteral("ticket_table")))
        itemTable = items->lookup(QStringLiteral("item;material_code"), QVariantList{TextOf(FieldItem), TextOf(FieldMaterialCode)},
                                  QStringLiteral("ticket_table"));
    const QString table = itemTable.isNull() || itemTable.toString() == selected ? selected : itemTable.toString();
    // The name comes from rows any client may write: it must name a table before anything is stored.
    TicketTableFamily::CheckTableName(table);
    return table;
}

bool TFrameTicketAgri::TakeTypedEntry(QWidget *button)
{
    // The moisture being typed, when it is: its box hands it to the ticket as the focus leaves.
    QString typed;
    bool typing = false;
    for (const QComboBox *moisture : {cxDBLookupComboBox1, cxDBLookupComboBox2})
        if (moisture->lineEdit() && moisture->lineEdit()->hasFocus() && moisture->lineEdit()->isModified()) {
            typed = moisture->lineEdit()->text().trimmed();
            typing = true;
        }
    button->setFocus();
    if (!typing || !FieldMoisture)
        return true;
    // Refused (the operator was told why), the box shows the grade the ticket kept; the load
    // is not stored at that grade from a press meant for the one typed.
    if (typed.isEmpty())
        return FieldMoisture->isNull();
    bool number = false;
    const double value = typed.toDouble(&number);
    return number && !FieldMoisture->isNull() && qAbs(FieldMoisture->asFloat() - value) < 1e-7;
}

bool TFrameTicketAgri::ConfirmGrade()
{
    // A grain with a drying table is settled by its grade: a load without one is stored only
    // when the operator says so.
    Data::Dataset *drying = FDMTicketsAgriPrint->ScratchPadDryingTable();
    if (!FieldMoisture || !FieldMoisture->isNull() || !MoistureGrade::Grades(drying))
        return true;
    const QString grain = TextOf(FieldMaterialCode).isEmpty() ? QStringLiteral("this grain") : TextOf(FieldMaterialCode);
    Ui::MessageDialogForm *question = Ui::CreateMessageDialog(
        QStringLiteral("The load has no moisture, so it is not graded by the drying table of %1.\n\n"
                       "Type the sample's moisture, or store the load ungraded.")
            .arg(grain),
        Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, Ui::mbNo);
    question->button(Ui::mbYes)->setText(QStringLiteral("Store ungraded"));
    question->button(Ui::mbNo)->setText(QStringLiteral("Grade it"));
    if (Ui::ExecMessageDialog(question) == Ui::mrYes)
        return true;
    for (QComboBox *moisture : {cxDBLookupComboBox1, cxDBLookupComboBox2})
        if (moisture->isVisible())
            moisture->setFocus();
    return false;
}

int TFrameTicketAgri::CompleteTicket()
{
    if (!FDMTicketsAgriPrint || !FieldNet)
        return -1;
    if (!ConfirmGrade())
        return -1;
    int weight = CurrentWeight;
    int tare = 0;
    int net = 0;
    if (FolderMonitor && RefusedForSeveralTransactions(TransOutGrid))
        return -1;
    // A ticked transaction brings its own weights: no scale prompt, overload or negative net.
    if (!(FolderMonitor && takeTransactionWeights(tare, net)) && !takeScaleWeights(weight, tare, net))
        return -1;
    Set(FieldNet, net);

    bool cancelled = false;
    const std::unique_ptr<TSignatureCapture> signature = TicketSave::CaptureDriverSignature(
        [this] { return IsSignatureRequired(); }, SignatureDescription(weight, tare, net, true), cancelled);
    if (cancelled)
        return -1;

    int serial = -1;
    bool stored = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        serial = storeOnePassTicket(tare, signature.get(), stored);
        // A stored ticket has used the weight, whatever failed after it: the next truck is
        // weighed afresh.
        if (stored)
            resetAfterCompletion();
    }
    followStoredOrder();
    // What the stored load leaves on the screen for the next truck is nothing typed.
    if (stored)
        rememberTicketAsItCame();
    return serial;
}

void TFrameTicketAgri::stampCompletion()
{
    // A unit the list does not hold refuses the store before anything is written: another
    // unit's factors would give the load a wrong net_3 and invoice.
    const TDMLookupTables::UnitFactors factors =
        DMLookupTables ? DMLookupTables->RequiredFactorsOfUnit(TextOf(FieldTicketUnit)) : TDMLookupTables::UnitFactors{};
    if (DMLookupTables && TextOf(FieldTicketUnit) != DMLookupTables->GetMeasurementUnitID())
        DMLookupTables->LocateMeasurementUnit(TextOf(FieldTicketUnit));
    Set(FieldTicketDate, QDateTime::currentDateTime());
    Set(FieldConversionFactor1, factors.factor1);
    Set(FieldConversionFactor2, factors.factor2);
}

int TFrameTicketAgri::storeOnePassTicket(int tare, TSignatureCapture *signature, bool &stored)
{
    stored = false;
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    Data::Query *row = nullptr;
    int serial = -1;
    QString table;
    // A refused store is told once, in words the operator can act on.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        table = CompletionTicketTable();
        LastTicketTable = table;
        const QVariant uuid = TicketInsert::NewUuid();
        stampCompletion();
        row = TicketInsert::Begin(dm->QueryTicketPrint, table, dm->QueryTicketScratchPad);
        const auto column = [row](const char *name) { return row->fieldByName(QLatin1String(name)); };
        column("gross")->setAsInteger(column("net")->asInteger() + tare);
        column("ml_uuid")->setValue(uuid);
        TicketInsert::FillItemFromMaterial(row);
        column("overload")->setAsInteger(AllowedWeight != 0 && OverUnder >= 1 ? 1 : 0);
        column("manual_gross")->setAsInteger(ManualWeight ? 1 : 0);
        column("vehicle_type")->setAsString(VehicleTypeOfLoad());
        // Weighed in one pass the ticket is complete, as a weighed-out one is: the lists read
        // its status, and the order's loads count it, by that mark.
        if (column("parent_serial_number")->isNull())
            column("parent_serial_number")->setAsInteger(TDMTicketSettings::StateComplete);
        // The row, its signature, snapshots and containers go in together beside the window;
        // Cancel or a ticket table held elsewhere stores nothing and leaves the screen as it was.
        const TTicketCompanionRows companions = AgriCompanionRows::Gather(*this, signature);
        TicketSave::StoreRowBeside(*row, QStringLiteral("ticket"), TextOf(FieldTruckID).trimmed(), table, uuid, companions, serial, stored);
        if (!stored) {
            TicketInsert::Abandon(row);
            return -1;
        }
        // Left open and empty on this table: the next load's row is made without reading the
        // table's columns again.
        TicketInsert::Done(row);
        Set(FieldItemQty, 0);
        LastSerialNumber = serial;
        dm->LastSerialNumber = serial;
        AgriCompanionRows::Stored(*this, companions);
    } catch (const std::exception &error) {
        if (row && !stored)
            TicketInsert::Abandon(row, error);
        serial = TicketSave::ReportFailure(error, stored, serial, table, TextOf(FieldTruckID), {}, TicketSave::StepAfterSaving);
    }
    return serial;
}

void TFrameTicketAgri::resetAfterCompletion()
{
    if (FDMScale) {
        if (FDMScale->ManualWeight)
            ActionManualWeightClear->trigger();
        if (FDMScale->ScaleLockWeight->isChecked())
            FDMScale->ScaleLockWeight->trigger();
    }
    // The note belongs to the load just stored.
    if (FieldNote && !FieldNote->asString().isEmpty())
        Set(FieldNote, QVariant());
    cxDBMemoNote->clear();
    RestartSplitWindow();
    // Its transaction is used: it is not taken twice.
    if (FolderMonitor && HasRows(FolderMonitor->QueryTransOut))
        DeleteUsedTransaction(FolderMonitor, TransOutGrid);
}

void TFrameTicketAgri::followStoredOrder()
{
    Position(_DataSourceContract ? _DataSourceContract->dataSet() : nullptr, QStringLiteral("contract_id"), TextOf(FieldContractID));
    TDMTruck *trucks = FDMTicketsAgriPrint->DMTruck;
    TDMOrder *order = trucks ? trucks->GetDMOrder() : nullptr;
    const Data::Dataset *items = order && order->DataSourceItems ? order->DataSourceItems->dataSet() : nullptr;
    if (!HasRows(items) || TextOf(FieldContractID).isEmpty())
        return;
    Set(FieldItem, TextOf(FieldItem).isEmpty() ? FieldMaterialCode->value() : FieldItem->value());
    ActionUpdateItem->trigger();
    dxLayoutGroupOrderItems->setEnabled(true);
    dxLayoutControlFrameLayout->makeVisible(dxLayoutItemItemID);
}
