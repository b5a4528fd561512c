// The tare update and the manual weight of the weighing screen.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "MasterData/Modules/DMTruck.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketModules.h"
#include "Tickets/Screen/Shared/TareTarget.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A null control counts as not focused.
bool focused(const QWidget *control)
{
    return control && control->hasFocus();
}

} // namespace

// Stores a tare for one vehicle of the ticket: the weight is settled first, then keyboard focus
// picks the truck or a trailer, and StoreTargetTare gets both.
void TFrameTicket::ActionTareInExecute()
{
    int weight = GetWeighingWeight();
    bool manual = false;
    // One modified tare edit, whichever vehicle it belongs to, skips the manual-weight check and
    // the prompt below, so manual stays false.
    const bool editsChanged =
        cxDBTextEditTare->isModified() || cxDBTextEditTrailer1Tare->isModified() || cxDBTextEditTrailer2Tare->isModified();
    if (!editsChanged && FDMScale) {
        if (FDMScale->ManualWeight) {
            manual = FDMScale->IsManualWeight();
        } else if (FDMScale->NoData && WeighOutSettings && WeighOutSettings->PromptForScaleWeight) {
            ActionManualWeightEnter->trigger();
            // A cancelled prompt ends the update with nothing stored and nothing reset.
            if (!FDMScale->ManualWeight)
                return;
            // The weight read at the top predates the prompt, so it is replaced by the one just
            // entered.
            weight = FDMScale->GetManualWeight();
            manual = FDMScale->IsManualWeight();
        }
    }

    TDMTruck *trucks = TicketScreenModules::Truck(*this);
    TareTarget target;
    // Focus on either the trailer's lookup or its tare edit selects that trailer; focus anywhere
    // else, or nowhere, falls through to the truck.
    if (focused(cxDBLookupComboBoxTrailer1) || focused(cxDBTextEditTrailer1Tare)) {
        target = {cxDBTextEditTrailer1Tare, trucks ? trucks->DataSourceTrailer1 : nullptr, FieldTrailer1, FieldTrailer1Tare, true};
    } else if (focused(cxDBLookupComboBoxTrailer2) || focused(cxDBTextEditTrailer2Tare)) {
        target = {cxDBTextEditTrailer2Tare, trucks ? trucks->DataSourceTrailer2 : nullptr, FieldTrailer2, FieldTrailer2Tare, true};
    } else {
        target = {cxDBTextEditTare, trucks ? trucks->DataSourceTruck : nullptr, FieldTruckID, FieldTare, false,
                  TicketScreenModules::TruckListed(*this)};
    }
    if (trucks)
        StoreTargetTare(*trucks, target, weight, manual);
    ResetAfterSave();
}

void TFrameTicket::ActionManualWeightEnterExecute()
{
    if (!FDMScale)
        return;
    // The scale module's action does the entry; the screen then reads weight and flag back from
    // the module, so this order matters.
    FDMScale->ScaleManualWeightEnter->trigger();
    SetScaleWeight(FDMScale->GetWeight());
    SetManualWeightFlag(FDMScale->ManualWeight && FDMScale->IsManualWeight());
    // Clearing is offered only while the module holds a manual weight, so a cancelled first entry
    // leaves it disabled.
    ActionManualWeightClear->setEnabled(FDMScale->ManualWeight != nullptr);
}

void TFrameTicket::ActionManualWeightClearExecute()
{
    if (!FDMScale)
        return;
    FDMScale->ScaleManualWeightClear->trigger();
    SetScaleWeight(FDMScale->GetWeight());
    SetManualWeightFlag(FDMScale->ManualWeight && FDMScale->IsManualWeight());
    // Blanked after SetScaleWeight, so a net figure written during that call would not remain.
    LabelNetWtValue->clear();
    ActionManualWeightClear->setEnabled(FDMScale->ManualWeight != nullptr);
}
