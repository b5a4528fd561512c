// The ticket in progress on the agricultural screen: the reaction to each change of one of its
// columns (tares and their marks, the allowed weight, what the truck carries over, the units and
// the grading) and the cached fields that every reaction of the screen reads.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Agri/Data/MoistureGrade.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"

using namespace PadSteps;

namespace {

Data::Dataset *listOf(const Data::DataSource *source)
{
    return source ? source->dataSet() : nullptr;
}

bool is(const QPointer<Data::Field> &cached, const QString &name)
{
    return cached && cached->fieldName() == name;
}

} // namespace

void TFrameTicketAgri::installComposing()
{
    connect(DataSourceTicketScratchPad, &Data::DataSource::dataChange, this, &TFrameTicketAgri::DataSourceTicketScratchPadDataChange);
    connect(DataSourceTicketScratchPad, &Data::DataSource::stateChange, this, &TFrameTicketAgri::DataSourceTicketScratchPadStateChange);
    connect(_DataSourceItems, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceItemsStateChange);
    connect(_DataSourceMaterial, &Data::DataSource::stateChange, this, &TFrameTicketAgri::_DataSourceMaterialStateChange);
    const std::pair<QAction *, void (TFrameTicketAgri::*)()> handlers[] = {
        {ActionUpdateTruck, &TFrameTicketAgri::ActionUpdateTruckExecute},       {ActionUpdateTrailer1, &TFrameTicketAgri::ActionUpdateTrailer1Execute},
        {ActionUpdateTrailer2, &TFrameTicketAgri::ActionUpdateTrailer2Execute}, {ActionUpdateCustomer, &TFrameTicketAgri::ActionUpdateCustomerExecute},
        {ActionUpdateContract, &TFrameTicketAgri::ActionUpdateContractExecute}, {ActionUpdateItem, &TFrameTicketAgri::ActionUpdateItemExecute},
        {ActionUpdateMaterial, &TFrameTicketAgri::ActionUpdateMaterialExecute}, {ActionTicketNew, &TFrameTicketAgri::ActionTicketNewExecute},
    };
    for (const auto &[action, handler] : handlers)
        connectHandler(action, handler);
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare, dxLayoutItemTotalTare})
        showTareMark(tare, TareMarkStored);
    // The tare edits hand each keystroke to the data module's tare editors, which write the
    // typed whole number (or null) into the tare while the operator types.
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    const std::tuple<QLineEdit *, Ui::EditRepositoryItem *, const char *> tares[] = {
        {cxDBTextEditTare, dm->cxEditRepositoryTicketTextEditTare, "tare"},
        {cxDBTextEditTrailer1Tare, dm->cxEditRepositoryTicketTextEditTareTrailer1, "trailer_1_tare"},
        {cxDBTextEditTrailer2Tare, dm->cxEditRepositoryTicketTextEditTareTrailer2, "trailer_2_tare"},
    };
    for (const auto &[edit, item, field] : tares) {
        TDMTicketsPrint::SetLookupEditorBinding(edit, item, DataSourceTicketScratchPad, QLatin1String(field));
        connect(edit, &QLineEdit::textEdited, item, [item = item, edit = edit] {
            // The row goes into edit state first, as at the first key of any field.
            if (Data::Dataset *pad = Ui::FieldLink::of(edit) ? Ui::FieldLink::of(edit)->dataSource()->dataSet() : nullptr;
                pad && pad->state() == Data::DatasetState::Browse)
                pad->edit();
            emit item->change(edit);
        });
    }
    // The sell unit beside the quantity of either tab.
    bindLabels({cxDBLabel1, cxDBLabel4}, DataSourceTicketScratchPad, {QStringLiteral("item_uom"), QStringLiteral("item_uom")});
}

void TFrameTicketAgri::DataSourceTicketScratchPadStateChange(Data::DataSource *)
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    if (!pad || pad->state() != Data::DatasetState::Browse)
        return;
    takeFieldReferences();
    if (!AllowInOut || !FDMWeighedIn || !FDMTicketsAgriPrint)
        return;
    // The weighed-in list shows the ticket's own lists.
    TDMTicketsAgriPrint *dm = FDMTicketsAgriPrint.get();
    const std::pair<const char *, Ui::EditRepositoryItem *> lookups[] = {
        {"cxEditRepositoryWeighedInLookupComboBoxCustomerID", dm->cxEditRepositoryTicketLookupComboBoxCustomerID},
        {"cxEditRepositoryWeighedInLookupComboBoxContractID", dm->cxEditRepositoryTicketLookupComboBoxContractID},
        {"cxEditRepositoryWeighedInLookupComboBoxItemID", dm->cxEditRepositoryTicketLookupComboBoxItemID},
        {"cxEditRepositoryWeighedInLookupComboBoxMaterialCode", dm->cxEditRepositoryTicketLookupComboBoxMaterialCode},
        {"cxEditRepositoryWeighedInLookupComboBoxZoneID", dm->cxEditRepositoryTicketLookupComboBoxZoneID},
        {"cxEditRepositoryWeighedInLookupComboBoxPlacedAt", dm->cxEditRepositoryTicketLookupComboBoxPlacedAt},
        {"cxEditRepositoryWeighedInLookupComboBoxStation", dm->cxEditRepositoryTicketLookupComboBoxStation},
    };
    for (const auto &[name, source] : lookups)
        if (auto *item = FDMWeighedIn->findChild<Ui::EditRepositoryItem *>(QLatin1String(name)); item && source)
            item->listSource = source->listSource;
}

void TFrameTicketAgri::DataSourceTicketScratchPadDataChange(Data::DataSource *, Data::Field *field)
{
    // Only a change of one column: opening, scrolling, inserting or cancelling the row derives
    // nothing.
    if (!field)
        return;
    // A reaction's writes run their own reactions, nested. An error of the data layer stops the
    // whole ripple and is shown once; the columns written before it keep their values.
    if (FReactionDepth > 0) {
        reactToColumn(field);
        return;
    }
    ++FReactionDepth;
    try {
        reactToColumn(field);
    } catch (const std::exception &error) {
        --FReactionDepth;
        Ui::ShowException(error);
        return;
    }
    --FReactionDepth;
}

void TFrameTicketAgri::reactToColumn(Data::Field *field)
{
    const QString name = field->fieldName();
    if (is(FieldMoisture, name)) {
        // However the moisture came (typed, chosen, a weighed-in load brought back), the grade
        // is the grain's table's; an emptied moisture empties it.
        MoistureGrade::Apply(DataSourceTicketScratchPad->dataSet(), FDMTicketsAgriPrint->ScratchPadDryingTable());
    } else if (is(FieldTare, name)) {
        recomputeTare(field, cxDBTextEditTare, dxLayoutItemTextEditTare, _DataSourceTruck, FieldTruckID);
    } else if (is(FieldTrailer1Tare, name)) {
        recomputeTare(field, cxDBTextEditTrailer1Tare, dxLayoutItemTrailer1Tare, _DataSourceTrailer1, FieldTrailer1);
    } else if (is(FieldTrailer2Tare, name)) {
        recomputeTare(field, cxDBTextEditTrailer2Tare, dxLayoutItemTrailer2Tare, _DataSourceTrailer2, FieldTrailer2);
    } else if (is(FieldManualTare, name)) {
        showTareMark(dxLayoutItemTotalTare, IntegerOf(field) != 0 ? TareMarkManual : TareMarkStored);
    } else if (is(FieldTruckID, name)) {
        // The keys on the way are no truck: "K" on the way to "K70" would clear the trailers.
        if (truckBeingTyped()) {
            FTypedTruckPending = true;
            return;
        }
        FTypedTruckPending = false;
        ActionUpdateTruck->trigger();
        recomputeAllowed(true);
    } else if (is(FieldTrailer1, name)) {
        ActionUpdateTrailer1->trigger();
        recomputeAllowed(false);
    } else if (is(FieldTrailer2, name)) {
        ActionUpdateTrailer2->trigger();
        recomputeAllowed(false);
    } else if (is(FieldCustomerID, name)) {
        ActionUpdateCustomer->trigger();
    } else if (is(FieldContractID, name)) {
        ActionUpdateContract->trigger();
    } else if (is(FieldItem, name)) {
        ActionUpdateItem->trigger();
    } else if (is(FieldMaterialCode, name)) {
        ActionUpdateMaterial->trigger();
    } else if (is(FieldZone, name)) {
        Data::Dataset *zones = listOf(_DataSourceZone);
        const bool listed = Lists(zones, QStringLiteral("zone"), field->asString());
        if (listed)
            Follow(zones, QStringLiteral("zone"), field->asString());
        bindLabels({cxDBLabelZoneDescription}, listed ? _DataSourceZone : nullptr, {QStringLiteral("description")});
    } else if (is(FieldTicketUnit, name)) {
        if (!DMLookupTables)
            return;
        const QString unit = field->asString();
        if (DMLookupTables->GetMeasurementUnitID() != unit)
            DMLookupTables->LocateMeasurementUnit(unit);
        Data::Dataset *pad = field->dataSet();
        pad->disableControls();
        struct Enable {
            Data::Dataset *pad;
            ~Enable() { pad->enableControls(); }
        } enable{pad};
        // A unit the list does not hold converts nothing until the store refuses it.
        const TDMLookupTables::UnitFactors factors = DMLookupTables->FactorsOfUnit(unit).value_or(TDMLookupTables::UnitFactors{});
        Set(FieldConversionFactor1, factors.factor1);
        Set(FieldConversionFactor2, factors.factor2);
    } else if (is(FieldItemUom, name)) {
        if (!DMLookupTables)
            return;
        if (DMLookupTables->GetInvoiceUnitID() != field->asString())
            DMLookupTables->LocateInvoiceUnit(field->asString());
        const bool quantity = DMLookupTables->GetInvoiceUnitType() == 2;
        for (Ui::LayoutItem *item : {dxLayoutItemQty1, dxLayoutItemItemUom1, dxLayoutItemQty2, dxLayoutItemItemUom2})
            item->setVisible(quantity);
        Set(FieldItemQty, 0);
        for (Ui::LayoutItem *item : {dxLayoutItemMoisture1, dxLayoutItemShrinkage1, dxLayoutItemDryingCost1, dxLayoutItemMoisture2,
                                     dxLayoutItemShrinkage2, dxLayoutItemDryingCost2})
            item->setVisible(!quantity);
    }
}

bool TFrameTicketAgri::truckBeingTyped() const
{
    // The field holds what the focused editor shows: the operator's keys (or the completion of
    // them) are being written through, and the id may not be complete yet.
    const QLineEdit *line = cxDBLookupComboBoxTruckID->lineEdit();
    return !FApplyingTypedTruck && line && line->hasFocus() && FieldTruckID && FieldTruckID->asString() == line->text();
}

void TFrameTicketAgri::applyTypedTruck()
{
    // Opening the drop-down is no end of typing: the pick that follows is.
    if (!FTypedTruckPending || !FieldTruckID || cxDBLookupComboBoxTruckID->view()->isVisible())
        return;
    const QScopedValueRollback applying(FApplyingTypedTruck, true);
    DataSourceTicketScratchPadDataChange(nullptr, FieldTruckID);
}

void TFrameTicketAgri::recomputeTare(Data::Field *tare, QLineEdit *edit, Ui::LayoutItem *item, Data::DataSource *list, Data::Field *unit)
{
    TotalTare = IntegerOf(FieldTare) + IntegerOf(FieldTrailer1Tare) + IntegerOf(FieldTrailer2Tare);
    ShowTotalTare(FieldTare ? FieldTare->dataSet() : nullptr);
    SetCurrentWeight(CurrentWeight);
    // The stored tare is read from the list's row of this truck or trailer, when it has one,
    // found by its id: the list need not stand on it yet when its tare is written, and a mark
    // kept from the load before would tell an inspector the tare was keyed by hand.
    Data::Dataset *vehicles = listOf(list);
    const bool listed = Lists(vehicles, QStringLiteral("truck_id"), TextOf(unit));
    const QVariant stored = listed ? vehicles->lookup(QStringLiteral("truck_id"), TextOf(unit), QStringLiteral("tare")) : QVariant();
    const QVariant storedManual = listed ? vehicles->lookup(QStringLiteral("truck_id"), TextOf(unit), QStringLiteral("manual_tare")) : QVariant();
    showTareMark(item, TareMarkFor(tare->value(), stored, storedManual, edit->hasFocus(), TareImageOf(item)));
    const bool manual = TareImageOf(dxLayoutItemTextEditTare) == TareMarkManual || TareImageOf(dxLayoutItemTrailer1Tare) == TareMarkManual
        || TareImageOf(dxLayoutItemTrailer2Tare) == TareMarkManual;
    Set(FieldManualTare, manual ? 1 : 0);
}

void TFrameTicketAgri::recomputeAllowed(bool carryOver)
{
    int allowed = 0;
    Data::Dataset *trucks = listOf(_DataSourceTruck);
    if (Lists(trucks, QStringLiteral("truck_id"), TextOf(FieldTruckID))) {
        Follow(trucks, QStringLiteral("truck_id"), TextOf(FieldTruckID));
        if (carryOver) {
            // Each carried-over column runs its own reaction before the next one is compared: the
            // customer's order is chosen before the truck's order is.
            const std::tuple<bool, QPointer<Data::Field>, const char *> carried[] = {
                {UseLastCustomer, FieldCustomerID, "customer_id"},
                {UseLastContract, FieldContractID, "contract_id"},
                {UseLastContractItem, FieldItem, "contract_item"},
                {UseLastZone, FieldZone, "zone"},
            };
            for (const auto &[use, target, column] : carried)
                if (use)
                    Copy(target, Current(trucks, QLatin1String(column)));
        }
        allowed = IntegerOf(Current(trucks, QStringLiteral("allowed")));
    }
    const std::pair<Data::DataSource *, QPointer<Data::Field>> trailers[] = {{_DataSourceTrailer1, FieldTrailer1}, {_DataSourceTrailer2, FieldTrailer2}};
    for (const auto &[source, trailer] : trailers) {
        Data::Dataset *list = listOf(source);
        const QString key = TextOf(trailer);
        if (Lists(list, QStringLiteral("truck_id"), key))
            allowed += IntegerOf(list->lookup(QStringLiteral("truck_id"), key, QStringLiteral("allowed")));
    }
    SetAllowedWeight(allowed);
}

void TFrameTicketAgri::showTareMark(Ui::LayoutItem *item, int image)
{
    if (!item)
        return;
    FTareImages.insert(item, image);
    ApplyCaptionImage(item, image);
    if (MenuImages && MenuImages->MainMenu)
        item->setImage(MenuImages->MainMenu->icon(image));
}

int TFrameTicketAgri::TareImageOf(const Ui::LayoutItemBase *item) const
{
    return FTareImages.value(item, TareMarkStored);
}

void TFrameTicketAgri::bindLabels(const QList<QLabel *> &labels, Data::DataSource *source, const QStringList &fields)
{
    for (int at = 0; at < labels.size(); ++at) {
        QLabel *label = labels.at(at);
        disconnect(FLabelBindings.take(label));
        label->clear();
        if (!source)
            continue;
        const QString column = fields.value(at);
        const auto show = [label, source, column] {
            const Data::Field *field = source->dataSet() && source->dataSet()->isActive() ? source->dataSet()->findField(column) : nullptr;
            label->setText(field && !source->dataSet()->isEmpty() ? field->displayText() : QString());
        };
        show();
        FLabelBindings.insert(label, connect(source, &Data::DataSource::dataChange, label, show));
    }
}
