// The weigh-in: the first weighing of a two-pass load, stored as an incomplete ticket that waits
// for its second weighing.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include "Database/DMDatabase.h"
#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

int weighedAmount(TFrameTicket &screen)
{
    if (screen.ActionAddInboundStoredTare->isChecked())
        return screen.TotalTare;
    if (screen.ScaleModule() && screen.ScaleModule()->ManualWeight)
        return screen.ScaleModule()->GetManualWeight();
    return screen.GetWeighingWeight();
}

} // namespace

void TFrameTicket::ActionAddInboundTicketExecute()
{
    ActionAddInboundTicket->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] {
        ActionAddInboundTicket->setEnabled(true);
        ActionAddInboundStoredTare->setChecked(false);
    });
    CollectEmailRecipients(EmailRecipients);
    const int serial = SaveInboundTicket();
    if (serial <= 0)
        return;
    LastSerialNumber = serial;
    TicketSave::PrintAfterSave(*this, LastSerialNumber, LastTableName, 1);
    ActionTicketNew->trigger();
}

int TFrameTicket::SaveInboundTicket()
{
    if (CustomerOnHold) {
        Ui::MessageDlg(QStringLiteral("The Customer is on hold. This operation cannot be completed."), Ui::MsgDlgType::Error, Ui::mbOK);
        return -2;
    }
    if (TicketSave::RefusedWithoutUser(*this))
        return -1;
    if (!FDMTicketsPrint || !FieldTare || !ConfirmTicketWithoutParticulars())
        return -1;
    if (!TicketSave::ManualWeightWhenSilent(*this))
        return -1;
    if (!TicketSave::ConfirmTicketUnitListed(FieldTicketUnit ? FieldTicketUnit->asString() : QString())
        || !TicketSave::ConfirmScaleReading(FDMScale))
        return -1;
    if (ActionCheckForInboundOverload->isChecked() && !CheckOverload())
        return -1;
    const int amount = weighedAmount(*this);
    if (!TicketSave::LocateTicketUnit(*this))
        return -1;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Data::Query *row = nullptr;
    bool stored = false;
    // The cash sale option holds until a ticket carries it: a cancelled or refused save keeps it
    // for the next try.
    const auto cashSaleTaken = qScopeGuard([this, &stored] {
        if (stored)
            ActionAddInboundTicketCashSale->setChecked(false);
    });
    int serial = -1;
    // A refused save is told once, by ReportFailure, in words the operator can act on.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        LastTableName = TicketTableName();
        TicketSave::StampScratchPad(*this, true);
        row = TicketInsert::Begin(FDMTicketsPrint->QueryTicketInsert, LastTableName, FieldTare->dataSet());
        const auto column = [row](const char *name) { return row->fieldByName(QLatin1String(name)); };
        column("serial_number")->clear();
        column("ticket_number")->clear();
        column("parent_serial_number")->setAsInteger(-1);
        // A table without the column keeps no raw string rather than refusing the weigh-in.
        if (WeighOutSettings->CaptureRawWtStr && row->findField(QStringLiteral("shipto_note")))
            column("shipto_note")->setAsString(FDMScale ? FDMScale->RawString : QString());
        if (ActionAddInboundTicketCashSale->isChecked()) {
            column("payment_reference")->setAsString(QStringLiteral("Cash"));
        }
        const bool recordWeights = TicketSave::TicketUnitType() != 2 || WeighOutSettings->RecordWeightWhenUnitTypeQuantity;
        column("tare")->setAsInteger(recordWeights ? amount : 0);
        column("overload")->setAsInteger(recordWeights && Overloaded ? 1 : 0);
        // The weighing is the scale's (or a typed manual weight); "Use Current Tare" weighs in
        // on the ticket's tares, marked as they came.
        const bool manualTare = ActionAddInboundStoredTare->isChecked() ? FieldManualTare && FieldManualTare->asInteger() != 0 : ManualWeightActive;
        column("manual_tare")->setAsInteger(recordWeights && manualTare ? 1 : 0);
        column("gross")->setAsInteger(0);
        column("net")->setAsInteger(column("tare")->asInteger());
        column("trailer_1_tare")->setAsInteger(0);
        column("trailer_2_tare")->setAsInteger(0);
        column("total_tare")->setAsInteger(column("tare")->asInteger());
        column("manual_gross")->setAsInteger(0);
        const QVariant uuid = TicketInsert::NewUuid();
        column("ml_uuid")->setValue(uuid);
        TicketInsert::FillItemFromMaterial(row);
        // The row and its snapshots and containers go in together beside the window; Cancel or a
        // ticket held elsewhere stores nothing and leaves the screen as it was, to weigh in again.
        serial = 0;
        TicketSave::StoreBeside(*this, *row, QStringLiteral("weigh-in"), LastTableName, uuid, TicketSave::GatherCompanionRows(*this, nullptr, 1),
                                serial, stored);
        if (stored) {
            TicketInsert::Done(row);
            LastSerialNumber = serial;
            FDMTicketsPrint->LastSerialNumber = serial;
            cxDBMemoNote->clear();
            ResetAfterSave();
        } else {
            TicketInsert::Abandon(row);
            serial = -1;
        }
    } catch (const std::exception &error) {
        if (row && !stored)
            TicketInsert::Abandon(row, error);
        serial = TicketSave::ReportFailure(*this, error, stored, serial, LastTableName, QStringLiteral("weigh-in"));
    }
    TicketSave::FollowOrder(*this);
    ActionPrintLastTicket->setEnabled(true);
    return serial;
}

// A check item: a click ticks it and the next click unticks it again (the action toggles itself
// before this runs); the next weigh-in reads it and clears it.
void TFrameTicket::ActionAddInboundStoredTareExecute() {}

// The options check themselves; the next weigh-in reads them.
void TFrameTicket::ActionAddInboundTicketCashSaleExecute() {}
void TFrameTicket::ActionCheckForInboundOverloadExecute() {}
