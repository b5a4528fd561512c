// The completion of a weighed-in ticket at its second weighing: the incomplete row becomes a
// complete ticket, with the larger weighing as gross when detection is on.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QToolButton>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Devices/Scale/DMScale.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Shared/TransOutList.h"
#include "Tickets/Data/Writing/TicketChangedElsewhere.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

int wholeOf(const Data::Field *field)
{
    return field && !field->isNull() ? field->asInteger() : 0;
}

// The ticket another computer completed, edited or deleted since the list was read: the screen
// shows it as stored. Still weighed in, it is loaded again from the list, which was read again;
// otherwise the screen starts a new ticket and the stored one is the last ticket, printed or
// previewed as it is.
void showStoredTicket(TFrameTicket &screen, const TicketChangedElsewhere::ChangedElsewhereError &changed)
{
    Data::Dataset *inbound = screen.DataSourceTicketInbound->dataSet();
    const int serial = changed.Read.serialNumber;
    if (changed.StoredState == -1 && inbound && inbound->isActive() && inbound->locate(QStringLiteral("serial_number"), serial)) {
        screen.IncompleteGridEnter();
        return;
    }
    screen.ActionTicketNew->trigger();
    if (changed.StoredState) {
        screen.LastSerialNumber = serial;
        screen.LastTableName = changed.Read.tableName;
        screen.ActionPrintLastTicket->setEnabled(true);
    }
}

// The list of incomplete tickets follows other computers' changes while the screen keeps the
// weigh-in it loaded: the completion is written to that ticket's row only. A ticket the list no
// longer holds was completed or deleted elsewhere, and that is what the operator is told.
void StandOnTheLoadedWeighIn(Data::Query &inbound, Data::Dataset &pad, int padSerial, const QString &tableName)
{
    if (padSerial <= 0)
        return;
    const bool listed = inbound.isActive() && !inbound.isEmpty();
    if (listed && wholeOf(inbound.findField(QStringLiteral("serial_number"))) == padSerial)
        return;
    if (listed && inbound.locate(QStringLiteral("serial_number"), padSerial))
        return;
    TicketChangedElsewhere::TicketRead read;
    read.tableName = tableName;
    read.serialNumber = padSerial;
    if (const Data::Field *number = pad.findField(QStringLiteral("ticket_number")))
        read.ticketNumber = number->value();
    read.state = -1;
    TicketChangedElsewhere::Raise(inbound.connection(), read);
}

} // namespace

void TFrameTicket::ActionCompleteInboundTicketExecute()
{
    if (FolderMonitor && RefusedForSeveralTransactions(TransOutGrid))
        return;
    if (TicketSave::RefusedWithoutUser(*this))
        return;
    cxButtonWeighOut->setFocus();
    PrintButtonAction->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] {
        PrintButtonAction->setEnabled(true);
        const Data::Dataset *inbound = DataSourceTicketInbound->dataSet();
        ActionCompleteInboundTicket->setEnabled(inbound && inbound->isActive() && (inbound->recordCount() >= 1 || LoadedInboundSerial() > 0));
    });
    CollectEmailRecipients(EmailRecipients);
    const int serial = CompleteInboundTicket();
    if (serial <= 0)
        return;
    LastSerialNumber = serial;
    TicketSave::PrintAfterSave(*this, serial, InboundTableName, 2);
    ActionTicketNew->trigger();
}

int TFrameTicket::CompleteInboundTicket()
{
    WarnTareAge();
    if (!FDMTicketsPrint || !FieldTare)
        return -1;
    if (!TicketSave::ManualWeightWhenSilent(*this))
        return -1;
    if (!TicketSave::ConfirmTicketUnitListed(FieldTicketUnit ? FieldTicketUnit->asString() : QString())
        || !TicketSave::ConfirmScaleReading(FDMScale))
        return -1;
    if (!CheckOverload())
        return -1;
    if (FDMScale && FDMScale->ManualWeight)
        SetScaleWeight(FDMScale->GetManualWeight());
    else if (GetWeighingWeight() != GrossWeight)
        SetScaleWeight(GetWeighingWeight());
    const int weight = GrossWeight;
    Data::Query *inbound = FDMTicketsPrint->QueryTicketInbound;
    Data::Dataset *pad = FieldTare->dataSet();
    const int inboundWeight = GetTotalTare(pad);
    // An empty scale is no second weighing: the weigh-in's weight alone is no net to store.
    if (!NetOfWeighing(weight, inboundWeight, WeighingNetSides())) {
        TicketSave::TellWeighingRefused(TicketSave::NoWeightOnTheScaleText);
        return -1;
    }
    // Without detection the weigh-out is the gross: one below the weigh-in would be a negative net.
    if (!ActionEnableGrossTareDetection->isChecked() && weight < inboundWeight) {
        TicketSave::TellWeighingRefused(TicketSave::NegativeNetText);
        return -1;
    }
    if (!TicketSave::LocateTicketUnit(*this))
        return -1;
    bool cancelled = false;
    const Data::Field *storedTotal = inbound->isActive() && !inbound->isEmpty() ? inbound->findField(QStringLiteral("total_tare")) : nullptr;
    const std::unique_ptr<TSignatureCapture> signature = TicketSave::CaptureDriverSignature(
        *this, TicketSave::SignatureSummary(*this, weight, QStringLiteral("Inbound: "), wholeOf(storedTotal), qAbs(weight - inboundWeight)),
        cancelled);
    if (cancelled)
        return -1;

    const bool updatesAllowed = inbound->updateOptions().enableUpdate;
    inbound->updateOptions().enableUpdate = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    inbound->disableControls();
    const auto restore = qScopeGuard([inbound, updatesAllowed] {
        inbound->updateOptions().enableUpdate = updatesAllowed;
        inbound->enableControls();
        QApplication::restoreOverrideCursor();
    });
    bool stored = false;
    // The cash sale option holds until a ticket carries it: a cancelled or refused save keeps it
    // for the next try.
    const auto cashSaleTaken = qScopeGuard([this, &stored] {
        if (stored)
            ActionCompleteInboundTicketCashSale->setChecked(false);
    });
    int serial = -1;
    // Editing and posting the weighed-in row must not load it into the scratch pad again.
    const bool attached = FInboundDataChangeAttached;
    disconnect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TFrameTicket::DataSourceTicketInboundDataChange);
    const auto attachAgain = qScopeGuard([this, attached] {
        if (attached)
            connect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TFrameTicket::DataSourceTicketInboundDataChange,
                    Qt::UniqueConnection);
    });
    // A refused save is told once, by ReportFailure, in words the operator can act on.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        SnapshotsTaken = 0;
        InboundTableName = cxLookupComboBoxTicketInboundTableName->currentData().toString();
        if (InboundTableName.isEmpty())
            InboundTableName = cxLookupComboBoxTicketInboundTableName->currentText();
        const int padSerial = wholeOf(pad->findField(QStringLiteral("serial_number")));
        StandOnTheLoadedWeighIn(*inbound, *pad, padSerial, InboundTableName);
        if (!inbound->isActive() || inbound->isEmpty())
            throw VdError(QStringLiteral("There is no weighed-in ticket to complete."));
        inbound->edit();
        const auto column = [inbound](const char *name) { return inbound->fieldByName(QLatin1String(name)); };
        if (padSerial > 0)
            for (const Data::Field *from : pad->fields())
                if (Data::Field *to = inbound->findField(from->fieldName()); to && !to->readOnly() && !to->isAutoIncrement())
                    to->setValue(from->value());
        int gross = weight;
        int tare = inboundWeight;
        if (ActionEnableGrossTareDetection->isChecked()) {
            gross = qMax(weight, inboundWeight);
            tare = qMin(weight, inboundWeight);
        }
        // The weigh-in's mark goes with its weight: to the gross when it weighed in loaded.
        const bool inboundManual = column("manual_tare")->asInteger() != 0;
        const bool loadedIn = gross != weight;
        column("gross")->setAsInteger(gross);
        column("tare")->setAsInteger(tare);
        const int totalTare = tare + wholeOf(column("trailer_1_tare")) + wholeOf(column("trailer_2_tare"));
        column("total_tare")->setAsInteger(totalTare);
        column("net")->setAsInteger(qAbs(gross - totalTare));
        column("parent_serial_number")->setAsInteger(-2);
        if (column("ticket_date")->isNull())
            column("ticket_date")->setAsDateTime(QDateTime::currentDateTime());
        if (WeighOutSettings->CaptureRawWtStr && inbound->findField(QStringLiteral("shipto_note")))
            column("shipto_note")->setAsString(FDMScale ? FDMScale->RawString : QString());
        if (TicketSave::TicketUnitType() != 2 || WeighOutSettings->RecordWeightWhenUnitTypeQuantity) {
            column("overload")->setAsInteger(Overloaded ? 1 : 0);
            column("manual_gross")->setAsInteger((loadedIn ? inboundManual : ManualWeightActive) ? 1 : 0);
            column("manual_tare")->setAsInteger((loadedIn ? ManualWeightActive : inboundManual) ? 1 : 0);
        } else {
            for (const char *name : {"gross", "tare", "net", "trailer_1_tare", "trailer_2_tare", "total_tare", "overload", "manual_gross", "manual_tare"})
                column(name)->setAsInteger(0);
        }
        TicketInsert::FillItemFromMaterial(inbound);
        QVariant uuid = column("ml_uuid")->value();
        if (uuid.isNull() || uuid.toString().isEmpty()) {
            uuid = TicketInsert::NewUuid();
            column("ml_uuid")->setValue(uuid);
            serial = padSerial;
        } else {
            serial = wholeOf(column("serial_number"));
        }
        if (ActionCompleteInboundTicketCashSale->isChecked()) {
            column("payment_reference")->setAsString(QStringLiteral("Cash"));
        }
        // The update carries the version the list read, so a change another computer made
        // meanwhile is still refused. It goes in with the signature, the snapshots and the
        // containers beside the window; Cancel or a ticket held elsewhere stores nothing and
        // leaves the weigh-in loaded, to weigh out again.
        TicketSave::StoreBeside(*this, *inbound, QStringLiteral("weigh-out"), InboundTableName, uuid,
                                TicketSave::GatherCompanionRows(*this, signature.get(), 2), serial, stored);
        if (!stored)
            return -1;
        FDMTicketsPrint->LastSerialNumber = serial;
        TicketSave::RecallOnTruck(*this);
        ResetAfterSave();
        DeleteUsedTransaction(FolderMonitor, TransOutGrid);
    } catch (const std::exception &error) {
        // A change the database refused goes, so the list shows the ticket as it is stored.
        if (!stored && (inbound->state() == Data::DatasetState::Edit || inbound->state() == Data::DatasetState::Insert))
            inbound->cancel();
        if (!stored && inbound->updatesPending())
            inbound->cancelUpdates();
        serial = TicketSave::ReportFailure(*this, error, stored, serial, InboundTableName, QStringLiteral("weigh-out"));
        if (const auto *changed = dynamic_cast<const TicketChangedElsewhere::ChangedElsewhereError *>(&error))
            showStoredTicket(*this, *changed);
    }
    TicketSave::FollowOrder(*this);
    return serial;
}

// The option checks itself; the next completion reads it and clears it once stored.
void TFrameTicket::ActionCompleteInboundTicketCashSaleExecute() {}
