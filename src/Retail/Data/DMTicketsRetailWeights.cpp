// The weights of a sale: reading the scale into the sale's or the current line's gross or tare,
// with the minimum-weight warning and the operator's confirmations, and the rules that keep the
// header's total tare, net and net in the ticket unit consistent.
#include "Retail/Data/DMTicketsRetail.h"

#include <cmath>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

const QString belowMinimumText = QStringLiteral(
    "The Scale Weight is below the minimum required.\n\nClick OK when the vehicle is on the scale or to ignore this warning.");

bool confirm(const QString &text, unsigned defaultButton = Ui::mbYes)
{
    return Ui::MessageDlg(text, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo, 0, defaultButton) == Ui::mrYes;
}

// A weight written only when it differs, so that a rule chain stops where nothing changes.
void writeWeight(Data::Field *field, qint64 value)
{
    if (field->isNull() || field->asLargeInt() != value)
        field->setAsLargeInt(value);
}

QString saleWeightName(const char *column)
{
    return QString::fromLatin1(column) == QLatin1String("gross") ? QStringLiteral("Gross") : QStringLiteral("Tare");
}

} // namespace

bool TDMTicketsRetail::CheckMinimumScaleWeight()
{
    if (RefuseWeightBelowZero(ScaleWeight, WeighOutSettings->DefaultTicketUnit))
        return false;
    if (ScaleWeight >= WeighOutSettings->MinimumWeight)
        return true;
    return Ui::MessageDlg(belowMinimumText, Ui::MsgDlgType::Warning, Ui::mbOK | Ui::mbCancel, 0, Ui::mbOK) == Ui::mrOk;
}

// A scale that reads below zero has lost its zero: no sale's gross or tare, and so no priced
// line, is taken from it, whatever the operator answers to the minimum's warning.
bool TDMTicketsRetail::RefuseWeightBelowZero(qint64 weight, const QString &computerUnit)
{
    if (weight >= 0)
        return false;
    // The weight is in the database's unit; beside a gauge in another unit it says which.
    const ShownWeightUnit shown(computerUnit);
    const QString told = shown.Converts() ? QStringLiteral("%1 %2").arg(weight).arg(shown.StoredUnit()) : QString::number(weight);
    Ui::MessageDlg(QStringLiteral("The Scale Weight is below zero (%1).\n\nZero the scale before weighing.").arg(told), Ui::MsgDlgType::Error,
                   Ui::mbOK);
    return true;
}

bool TDMTicketsRetail::captureScaleWeight()
{
    if (!CaptureScaleWeightAction)
        return false;
    CaptureScaleWeightAction->trigger();
    return !ScaleWeightDeclined && CheckMinimumScaleWeight();
}

// The sale has a line the weight rules can reach.
bool TDMTicketsRetail::itemLineShown() const
{
    return QueryTicketItem->isActive() && !QueryTicketItem->isEmpty();
}

void TDMTicketsRetail::readSaleWeight(const char *column)
{
    if (!QueryTicketInbound->isActive() || !captureScaleWeight())
        return;
    Data::Field *weight = header(column);
    const qint64 current = weight->asLargeInt();
    if (current != 0 && current == ScaleWeight)
        return;
    if (current != 0
        && !confirm(QStringLiteral("Are you sure you want to update the %1 weight for the current Sale?").arg(saleWeightName(column)), Ui::mbNo))
        return;
    QueryTicketInbound->edit();
    weight->setAsLargeInt(ScaleWeight);
    ActionSaveExecute();
}

void TDMTicketsRetail::readItemWeight(const char *column)
{
    if (!QueryTicketInbound->isActive() || !QueryTicketItem->isActive() || !captureScaleWeight())
        return;
    QueryTicketItem->edit();
    QueryTicketItem->fieldByName(QString::fromLatin1(column))->setAsLargeInt(ScaleWeight);
    const bool oneLine = QueryTicketItem->recordCount() == 1;
    if (oneLine
        || confirm(QStringLiteral("Do you want to update the %1 weight for the current Sale too?").arg(saleWeightName(column)))) {
        QueryTicketInbound->edit();
        header(column)->setAsLargeInt(ScaleWeight);
    }
    ActionSaveExecute();
}

void TDMTicketsRetail::ActionReadGrossExecute()
{
    readSaleWeight("gross");
}

void TDMTicketsRetail::ActionReadTareExecute()
{
    readSaleWeight("tare");
}

void TDMTicketsRetail::ActionReadItemGrossExecute()
{
    readItemWeight("gross");
}

void TDMTicketsRetail::ActionReadItemTareExecute()
{
    readItemWeight("tare");
}

namespace {

// The first button reads the scale; any other sets the weight to 0, without a question or a save.
void weightButton(int buttonIndex, QAction *read, Data::Dataset *dataset, const char *column)
{
    if (buttonIndex == 0) {
        read->trigger();
        return;
    }
    if (!dataset->isActive())
        return;
    dataset->edit();
    dataset->fieldByName(QString::fromLatin1(column))->setAsLargeInt(0);
}

} // namespace

void TDMTicketsRetail::cxEditRepository1ButtonItemReadGrossWtPropertiesButtonClick(QWidget *, int buttonIndex)
{
    weightButton(buttonIndex, ActionReadGross, QueryTicketInbound, "gross");
}

void TDMTicketsRetail::cxEditRepository1ButtonItemReadTareWtPropertiesButtonClick(QWidget *, int buttonIndex)
{
    weightButton(buttonIndex, ActionReadTare, QueryTicketInbound, "tare");
}

void TDMTicketsRetail::cxEditRepository1ButtonItemReadItemGrossWtPropertiesButtonClick(QWidget *, int buttonIndex)
{
    weightButton(buttonIndex, ActionReadItemGross, QueryTicketItem, "gross");
}

void TDMTicketsRetail::cxEditRepository1ButtonItemReadItemTareWtPropertiesButtonClick(QWidget *, int buttonIndex)
{
    weightButton(buttonIndex, ActionReadItemTare, QueryTicketItem, "tare");
}

void TDMTicketsRetail::InboundTareChange(Data::Field *)
{
    if (!headerBound())
        return;
    const qint64 sum = FInbound.tare->asLargeInt() + FInbound.trailer_1_tare->asLargeInt() + FInbound.trailer_2_tare->asLargeInt();
    writeWeight(FInbound.total_tare, sum);
}

void TDMTicketsRetail::InboundTotalTareChange(Data::Field *)
{
    if (!headerBound())
        return;
    const qint64 totalTare = FInbound.total_tare->asLargeInt();
    writeWeight(FInbound.net, std::llabs(FInbound.gross->asLargeInt() - totalTare));
    // A sale without a line yet: its first line takes the header's weights when it is made.
    if (!itemLineShown())
        return;
    Data::Field *lineTare = QueryTicketItem->fieldByName(QStringLiteral("tare"));
    if (!lineTare->isNull() && lineTare->asLargeInt() == totalTare)
        return;
    const bool inserting = QueryTicketInbound->state() == Data::DatasetState::Insert;
    if (!inserting && QueryTicketItem->recordCount() != 1 && !confirm(QStringLiteral("Do you want to update the Tare for the current Sale Item?")))
        return;
    QueryTicketItem->edit();
    lineTare->setAsLargeInt(totalTare);
}

void TDMTicketsRetail::InboundGrossChange(Data::Field *)
{
    if (!headerBound())
        return;
    const qint64 gross = FInbound.gross->asLargeInt();
    // The sale's net follows its own gross whatever its line does: the ticket table stores the
    // gross less the total tare, and the sale shows that before Post too.
    writeWeight(FInbound.net, std::llabs(gross - FInbound.total_tare->asLargeInt()));
    if (!itemLineShown())
        return;
    Data::Field *lineGross = QueryTicketItem->fieldByName(QStringLiteral("gross"));
    // The line has this gross already (it was read into the line first).
    if (!lineGross->isNull() && lineGross->asLargeInt() == gross)
        return;
    const bool inserting = QueryTicketInbound->state() == Data::DatasetState::Insert;
    if (!inserting && QueryTicketItem->recordCount() != 1
        && !confirm(QStringLiteral("Do you want to update the Gross/Quantity for the current Sale Item?")))
        return;
    QueryTicketItem->edit();
    lineGross->setAsLargeInt(gross);
}

// The sale's weights as its ticket table stores them (the weights in the ticket unit and net_3,
// to hundredths with ties to even), derived as soon as a weight, the net or the unit changes:
// between Enter and Post the list and the inspector show the figures Post stores. The total tare
// and the net keep the sale's own rules (the questions about its line).
void TDMTicketsRetail::deriveInboundWeights()
{
    // A sale not weighed yet shows no weights at all.
    const bool weighed = !FInbound.gross->isNull() || !FInbound.tare->isNull() || !FInbound.trailer_1_tare->isNull() || !FInbound.trailer_2_tare->isNull();
    if (!weighed)
        return;
    TVdWeightFieldManager weights;
    weights.BindFields(QueryTicketInbound);
    weights.UpdateTicketUnitWeightsAndNet3();
}

void TDMTicketsRetail::InboundWeightChange(Data::Field *)
{
    if (headerBound())
        deriveInboundWeights();
}

void TDMTicketsRetail::InboundNetChange(Data::Field *)
{
    if (!headerBound())
        return;
    deriveInboundWeights();
}

void TDMTicketsRetail::InboundTicketUnitChange(Data::Field *sender)
{
    if (!headerBound())
        return;
    ApplyTicketUnitFactors(DMLookupTables ? DMLookupTables->FDMemTableMeasurementUnit : nullptr, sender->asString());
    deriveInboundWeights();
}

// The sale's weights in its ticket unit come from that unit's own factors only. A unit the list
// does not hold gets no factors (the weights in the ticket unit stay empty rather than being
// worked out with another unit's factor) and the operator is told which unit is missing.
bool TDMTicketsRetail::ApplyTicketUnitFactors(Data::MemTable *units, const QString &unit)
{
    const bool found = !unit.isEmpty() && units && units->isActive() && units->findField(QStringLiteral("unit_id"))
                       && units->locate(QStringLiteral("unit_id"), unit, Data::LocateOption::CaseInsensitive);
    Data::Field *factor1 = QueryTicketInbound->fieldByName(QStringLiteral("conversion_factor_1"));
    Data::Field *factor2 = QueryTicketInbound->fieldByName(QStringLiteral("conversion_factor_2"));
    if (found) {
        factor1->setValue(units->fieldByName(QStringLiteral("conversion_factor_1"))->value());
        factor2->setValue(units->fieldByName(QStringLiteral("conversion_factor_2"))->value());
        return true;
    }
    factor1->clear();
    factor2->clear();
    Ui::MessageDlg(MissingTicketUnitText(unit), Ui::MsgDlgType::Warning, Ui::mbOK);
    return false;
}

QString TDMTicketsRetail::MissingTicketUnitText(const QString &unit)
{
    if (unit.isEmpty())
        return QStringLiteral("The Sale has no ticket unit, so its weights cannot be printed in one.\n\n"
                              "Choose the default Ticket Unit on the Print Tickets page of the settings, or a ticket unit for the order.");
    return QStringLiteral("The ticket unit \"%1\" is not among the measurement units, so the Sale's weights cannot be printed in it.\n\n"
                          "Add the unit on the Measurement Units tile or choose another ticket unit.")
        .arg(unit);
}
