// The weighing screen follows its scratch-pad row: state changes, the header refresh, new
// tickets, tare marks, the weighed-in list's selection and the layout actions.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/FirstListReads.h"
#include "Helper/Ui/SkinHelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Tickets/Screen/Shared/PadWaitNote.h"
#include "Tickets/Screen/Shared/SidesToTheWidth.h"
#include "Tickets/Settings/WeighOutSettings.h"

int WholeNumberOf(const Data::Field *field)
{
    if (!field || field->isNull())
        return 0;
    bool ok = false;
    const int value = field->asString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

namespace {



QString textOf(Data::Dataset *dataset, const char *column)
{
    const Data::Field *field = dataset && dataset->isActive() && !dataset->isEmpty() ? dataset->findField(QLatin1String(column)) : nullptr;
    return field ? field->displayText() : QString();
}

// The row of the list whose key column holds the value (letter case aside), or -1: the row the
// ticket names, wherever the list's cursor stands.
int rowNamed(Data::Dataset *list, const char *keyColumn, const Data::Field *value)
{
    const Data::Field *key = list && list->isActive() && value && !value->asString().isEmpty() ? list->findField(QLatin1String(keyColumn)) : nullptr;
    if (!key)
        return -1;
    for (int row = 0; row < list->recordCount(); ++row)
        if (list->valueAt(row, key).toString().compare(value->asString(), Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QVariant valueIn(Data::Dataset *list, int row, const char *column)
{
    const Data::Field *field = row >= 0 ? list->findField(QLatin1String(column)) : nullptr;
    return field ? list->valueAt(row, field) : QVariant();
}

QString textIn(Data::Dataset *list, int row, const char *column)
{
    const Data::Field *field = row >= 0 ? list->findField(QLatin1String(column)) : nullptr;
    return field ? field->displayTextOf(list->valueAt(row, field)) : QString();
}

} // namespace

int TodaysTotalsHeight(int clientHeight)
{
    // The factors are single-precision values (just below 0.4525 and 0.45); the product is not.
    return int(double(0.4525f) * clientHeight);
}

int RightGroupWidth(int clientWidth)
{
    return int(double(0.45f) * clientWidth);
}

int RootMargin(int screenWidth, int dotsPerInch)
{
    return dotsPerInch <= 96 && screenWidth >= 1920 ? 12 : 0;
}

// ---- field references ----

void TFrameTicket::takeFieldReferences()
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    const auto field = [pad](const char *name) { return pad->fieldByName(QLatin1String(name)); };
    FieldTicketNumber = field("ticket_number");
    FieldTruckID = field("truck_id");
    FieldTare = field("tare");
    FieldTrailer1 = field("trailer_1");
    FieldTrailer1Tare = field("trailer_1_tare");
    FieldTrailer2 = field("trailer_2");
    FieldTrailer2Tare = field("trailer_2_tare");
    FieldManualTare = field("manual_tare");
    FieldCustomerID = field("customer_id");
    FieldContractID = field("contract_id");
    FieldPurchaseOrder = field("purchase_order");
    FieldCompanyID = field("company_id");
    FieldItem = field("item");
    FieldMaterialCode = field("material_code");
    FieldSource = field("source");
    FieldItemCostCode = field("item_cost_code");
    FieldZone = field("zone");
    FieldVehicleType = field("vehicle_type");
    FieldTicketUnit = field("ticket_unit");
    FieldWeighedBy = field("weighed_by");
    FieldPlacedAt = field("placed_at");
    FieldStation = field("station");
    FieldNote = field("note");
    FieldGross = field("gross");
    FieldTotalTare = field("total_tare");
    FieldNet = field("net");
    FieldTicketDate = field("ticket_date");
    FieldTicketDateDate = field("ticket_date_date");
    FieldManualGross = field("manual_gross");
    FieldOverload = field("overload");
    FieldConversionFactor1 = field("conversion_factor_1");
    FieldConversionFactor2 = field("conversion_factor_2");
    FieldItemQty = field("item_qty");
    FieldItemUom = field("item_uom");
    FieldTimeIn = field("time_in");
    FieldCarrier = pad->findField(QStringLiteral("owner"));
    if (!FieldCarrier)
        FieldCarrier = pad->findField(QStringLiteral("carrier_id"));
    FieldCarrierTrailer1 = field("carrier_id_trailer_1");
    FieldCarrierTrailer2 = field("carrier_id_trailer_2");
    FieldDriver = field("driver");
    FieldParentSerialNumber = field("parent_serial_number");
}

void TFrameTicket::sizeLookupsToFields()
{
    // The lookups size themselves to their lists; the widest key is given room.
    for (const std::pair<QComboBox *, Data::Field *> &lookup :
         {std::pair<QComboBox *, Data::Field *>{cxDBLookupComboBoxCustomerID, FieldCustomerID}, {cxDBLookupComboBoxContractID, FieldContractID},
          {cxDBLookupComboBoxItemID, FieldItem}, {cxDBLookupComboBoxMaterialCode, FieldMaterialCode}})
        if (lookup.second)
            lookup.first->setMinimumContentsLength(qMin(40, qMax(1, lookup.second->displayWidth())));
}

// ---- scratch-pad state ----

void TFrameTicket::DataSourceTicketScratchPadStateChange(Data::DataSource *source)
{
    Data::Dataset *pad = source->dataSet();
    switch (pad ? pad->state() : Data::DatasetState::Inactive) {
    case Data::DatasetState::Browse:
        takeFieldReferences();
        if (WeighOutSettings->SizeToField)
            sizeLookupsToFields();
        break;
    case Data::DatasetState::Insert:
        ContainerTare = 0;
        for (QAction *refresh : {ActionUpdateUI_Customer, ActionUpdateUI_Item, ActionUpdateUI_Material, ActionUpdateUI_Source})
            refresh->trigger();
        ActionCompleteInboundTicket->setEnabled(false);
        ActionContainerEdit->setEnabled(false);
        for (Ui::LayoutItemBase *item : {static_cast<Ui::LayoutItemBase *>(dxLayoutItemTextEditTare), static_cast<Ui::LayoutItemBase *>(dxLayoutItemTrailer1Tare),
                                         static_cast<Ui::LayoutItemBase *>(dxLayoutItemTrailer2Tare), static_cast<Ui::LayoutItemBase *>(dxLayoutItemTotalTare)})
            SetItemImageIndex(item, TareMarkStored);
        dxLayoutItemTotalTare->setCaption(TotalTareCaption(false));
        if (DMLookupTables) {
            DMLookupTables->LocateTicketTable(DefaultTicketTableName);
            SetTicketTableName(DMLookupTables->GetTicketTableName());
        }
        break;
    case Data::DatasetState::Inactive:
        FieldTare = nullptr;
        FieldTrailer1Tare = nullptr;
        FieldTrailer2Tare = nullptr;
        break;
    default:
        break;
    }
}

// ---- header refresh ----

void TFrameTicket::ActionUpdateUI_TruckExecute()
{
    if (!FDMTicketsPrint)
        return;
    dxLayoutItemTextEditTare->setEnabled(!FDMTicketsPrint->TruckFound || ActionEnableTareEditing->isChecked());
    SetAllowedWeight(FDMTicketsPrint->GetAllowedWeight());
    SetScaleWeight(GrossWeight);
    const bool trailer1 = ActionControlVisibleTrailer1->isChecked() || WholeNumberOf(FieldTrailer1Tare) != 0;
    const bool trailer2 = ActionControlVisibleTrailer2->isChecked() || WholeNumberOf(FieldTrailer2Tare) != 0;
    dxLayoutGroupTrailer11->setVisible(trailer1);
    dxLayoutGroupTrailer21->setVisible(trailer2);
    if (trailer1 && FieldTrailer1Tare)
        RefreshTareMarks(FieldTrailer1Tare, dxLayoutItemTrailer1Tare, cxDBTextEditTrailer1Tare->hasFocus());
    if (trailer2 && FieldTrailer2Tare)
        RefreshTareMarks(FieldTrailer2Tare, dxLayoutItemTrailer2Tare, cxDBTextEditTrailer2Tare->hasFocus());
}

void TFrameTicket::ActionUpdateUI_Trailer1Execute()
{
    if (!FDMTicketsPrint)
        return;
    dxLayoutItemTrailer1Tare->setEnabled(!FDMTicketsPrint->Trailer1Found || ActionEnableTareEditing->isChecked()
                                         || TWeighOutSettings::IsTextFlagSet(WeighOutSettings->TareEditingEnabled));
    SetAllowedWeight(FDMTicketsPrint->GetAllowedWeight());
}

void TFrameTicket::ActionUpdateUI_Trailer2Execute()
{
    if (!FDMTicketsPrint)
        return;
    dxLayoutItemTrailer2Tare->setEnabled(!FDMTicketsPrint->Trailer2Found || ActionEnableTareEditing->isChecked()
                                         || TWeighOutSettings::IsTextFlagSet(WeighOutSettings->TareEditingEnabled));
    SetAllowedWeight(FDMTicketsPrint->GetAllowedWeight());
}

void TFrameTicket::ActionUpdateUI_CustomerExecute()
{
    dxLayoutItemContractID->setEnabled(FieldCustomerID && !FieldCustomerID->asString().isEmpty());
    CustomerOnHold = FDMTicketsPrint && FDMTicketsPrint->OnHold;
}

void TFrameTicket::ActionUpdateUI_ContractExecute()
{
    const Data::Dataset *items = DataSourceItems_->dataSet();
    const bool withItems = FDMTicketsPrint && FDMTicketsPrint->ContractFound && items && items->isActive() && items->recordCount() >= 1;
    dxLayoutGroupOrderItems->setEnabled(withItems);
    SetItemsMaterialsTabIndex(withItems ? 0 : 1);
}

int TFrameTicket::ticketItemRow() const
{
    // The panel tells of the order item the ticket names: none while the order or the item is
    // empty, as on a new ticket after a save.
    if (!FieldContractID || FieldContractID->asString().isEmpty())
        return -1;
    return rowNamed(DataSourceItems_->dataSet(), "item", FieldItem);
}

void TFrameTicket::ActionUpdateUI_ItemExecute()
{
    Data::Dataset *items = DataSourceItems_->dataSet();
    const bool itemFound = FDMTicketsPrint && FDMTicketsPrint->ItemFound;
    const int row = ticketItemRow();
    const std::pair<QLabel *, const char *> labels[] = {
        {cxDBLabelItemDescription, WeighOutSettings->SearchByItemID == 0 ? "item" : "description"},
        {cxDBLabelLoadsToday, "loads_today"},
        {cxDBLabelQuantityToday, "quantity_today"},
        {cxDBLabelPlanQuantity, "quantity_plan"},
        {cxDBLabelLoadsToDate, "loads_to_date"},
        {cxDBLabelQuantityToDate, "quantity_to_date"},
        {cxDBLabelBalance, "balance"},
    };
    for (const auto &[label, column] : labels)
        label->setText(textIn(items, row, column));
    // The day's figures are of the day of the last load: on a new day they are nothing yet.
    const QVariant lastLoad = valueIn(items, row, "date_last_load");
    if (row >= 0 && !lastLoad.isNull() && lastLoad.toDate().isValid() && lastLoad.toDate() < QDate::currentDate()) {
        cxDBLabelLoadsToday->setText(QStringLiteral("0"));
        cxDBLabelQuantityToday->setText(QStringLiteral("0"));
    }
    // A balance is of an ordered quantity; an order item without one has none.
    if (valueIn(items, row, "quantity_plan").toDouble() <= 0) {
        cxDBLabelPlanQuantity->clear();
        cxDBLabelBalance->clear();
    }
    if (!cxDBLookupComboBoxMaterialCode->hasFocus()) {
        // The item list is of the order the ticket names; a ticket without an order has none.
        const bool noItems = !items || !items->isActive() || items->isEmpty() || !FieldContractID || FieldContractID->asString().isEmpty();
        SetItemsMaterialsTabIndex(itemFound ? 0 : (noItems ? 1 : 0));
    }
    CustomerOnHold = FDMTicketsPrint && FDMTicketsPrint->OnHold;
    routeTicketTable();
}

void TFrameTicket::ActionUpdateUI_MaterialExecute()
{
    Data::Dataset *materials = DataSourceMaterial_->dataSet();
    cxDBLabelMaterialDescription->setText(textIn(materials, rowNamed(materials, "material_code", FieldMaterialCode),
                                                 WeighOutSettings->SearchByMaterialCode == 0 ? "material_code" : "description"));
    routeTicketTable();
}

void TFrameTicket::routeTicketTable()
{
    if (const int item = ticketItemRow(); FDMTicketsPrint && FDMTicketsPrint->ItemFound && item >= 0) {
        SetTicketTableName(textIn(DataSourceItems_->dataSet(), item, "ticket_table"));
        dxLayoutControl1ItemTicketTable->setEnabled(false);
        return;
    }
    Data::Dataset *materials = DataSourceMaterial_->dataSet();
    if (const int material = rowNamed(materials, "material_code", FieldMaterialCode); FDMTicketsPrint && FDMTicketsPrint->MaterialFound && material >= 0)
        SetTicketTableName(textIn(materials, material, "ticket_table"));
    else
        SetTicketTableName(DefaultTicketTableName);
    dxLayoutControl1ItemTicketTable->setEnabled(true);
}

// ---- a new ticket ----

void TFrameTicket::ActionTicketNewExecute()
{
    TotalTare = 0;
    LabelTareValue->setText(QStringLiteral("0"));
    SetAllowedWeight(0);
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    // Left closed while another computer holds the ticket table: the new ticket begins by
    // itself once the pad is read.
    const QString ticketTable = TicketTableName().isEmpty() ? DefaultTicketTableName : TicketTableName();
    if (!TPadWaitNote::OpenPad(this, pad, ticketTable, [action = QPointer<QAction>(ActionTicketNew)] {
            if (action)
                action->trigger();
        }))
        pad = nullptr;
    if (pad) {
        if (!pad->isActive())
            pad->open();
        {
            // The controls are told once of the new row, not of the cancel and then again of the
            // append: neither the row given up nor the new row's defaults have a reaction of the
            // screen's own, and the fields stay the same between the two.
            const Data::ControlsDisabled once(pad);
            if (pad->isEditing())
                pad->cancel();
            pad->append();
        }
        setFocus();
    }
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare})
        tare->setEnabled(ActionEnableTareEditing->isChecked());
    SetPrintButtonAction(ActionAddOutboundTicket);
    setTicketNumberCaption(QStringLiteral("New"));
    rememberTicketAsItCame();
}

// ---- leaving with a ticket typed ----

void TFrameTicket::rememberTicketAsItCame()
{
    FTicketAsItCame.Remember(DataSourceTicketScratchPad ? DataSourceTicketScratchPad->dataSet() : nullptr);
}

bool TFrameTicket::AskToLeaveTheTicket()
{
    return FTicketAsItCame.AskToLeave(this, DataSourceTicketScratchPad ? DataSourceTicketScratchPad->dataSet() : nullptr, cxDBMemoNote);
}

// ---- scratch-pad data ----

void TFrameTicket::DataSourceTicketScratchPadDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field)
        return;
    const QString &name = field->fieldName();
    // A tare, the vehicle it belongs to and the flag the data module copies from that vehicle
    // all decide the tare marks.
    for (const char *tareSource : {"tare", "trailer_1_tare", "trailer_2_tare", "truck_id", "trailer_1", "trailer_2", "manual_tare"})
        if (name == QLatin1String(tareSource) && !FTareMarksHeld)
            RefreshTareMarks(field, nullptr, false);
    if (name == QLatin1String("truck_id"))
        ActionUpdateUI_Truck->trigger();
    else if (name == QLatin1String("trailer_1") && ActionControlVisibleTrailer1->isChecked())
        ActionUpdateUI_Trailer1->trigger();
    else if (name == QLatin1String("trailer_2") && ActionControlVisibleTrailer2->isChecked())
        ActionUpdateUI_Trailer2->trigger();
    else if (name == QLatin1String("customer_id"))
        ActionUpdateUI_Customer->trigger();
    else if (name == QLatin1String("contract_id"))
        ActionUpdateUI_Contract->trigger();
    else if (name == QLatin1String("item"))
        ActionUpdateUI_Item->trigger();
    else if (name == QLatin1String("material_code"))
        ActionUpdateUI_Material->trigger();
    else if (name == QLatin1String("source"))
        ActionUpdateUI_Source->trigger();
    else if (name == QLatin1String("zone")) {
        Data::Dataset *zones = DataSourceZone_ ? DataSourceZone_->dataSet() : nullptr;
        const bool found = zones && zones->isActive() && zones->locate(QStringLiteral("zone"), field->value());
        cxDBLabelZoneDescription->setText(found ? textOf(zones, "description") : QString());
    } else if (name == QLatin1String("item_uom") && DMLookupTables) {
        if (field->asString() != DMLookupTables->GetInvoiceUnitID())
            DMLookupTables->LocateInvoiceUnit(field->asString());
        const bool quantity = DMLookupTables->GetInvoiceUnitType() == 2;
        for (Ui::LayoutItem *item : {dxLayoutItemQty1, dxLayoutItemItemUom1, dxLayoutItemQty2, dxLayoutItemItemUom2})
            item->setVisible(quantity);
        if (FieldItemQty)
            FieldItemQty->setAsFloat(0);
    }
}

void TFrameTicket::cxDBLookupComboBoxZoneIDPropertiesChange()
{
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    if (!pad || !pad->isEditing() || !cxDBLookupComboBoxZoneID->hasFocus() || !FieldZone)
        return;
    // A zone typed that is not in the list is kept as typed.
    const QString typed = cxDBLookupComboBoxZoneID->currentText();
    if (FieldZone->asString().size() != typed.size())
        FieldZone->setAsString(typed);
}

void TFrameTicket::cxDBLookupComboBoxZoneIDPropertiesEditValueChanged()
{
    cxDBLookupComboBoxZoneIDPropertiesChange();
}

void TFrameTicket::cxDateEditFilterDatePropertiesCloseUp()
{
    Data::Query *tickets = FDMTicketsPrint ? FDMTicketsPrint->QueryTicket : nullptr;
    const QDate day = cxDateEditDailyTotalsFilterDate->date();
    if (tickets && day.isValid()) {
        tickets->close();
        tickets->macroByName(QStringLiteral("where_clause"))
            .setAsRaw(QStringLiteral("WHERE { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }"));
        tickets->paramByName(QStringLiteral("ticket_date_date")).setValue(day.toString(QStringLiteral("yyyy-MM-dd")));
        tickets->open();
    }
}

// ---- the weighed-in list ----

void TFrameTicket::IncompleteGridEnter()
{
    // A list the screen opened without (another computer held its table then) is read as the
    // operator comes to it; still held, it is told again and stays empty.
    if (Data::Query *inbound = FDMTicketsPrint ? FDMTicketsPrint->QueryTicketInbound : nullptr; inbound && TFirstListReads::LeftClosed(*inbound))
        TFirstListReads().Open(*inbound, QStringLiteral("Reading the weighed-in tickets..."));
    dxLayoutControlFrameLayout->beginUpdate();
    if (QWidget *shown = dxLayoutItemVerticalGrid->control(); shown && shown != LabelRecordInspectors)
        shown->hide();
    dxLayoutControlFrameLayout->endUpdate();
    Data::Dataset *inbound = DataSourceTicketInbound->dataSet();
    const bool any = inbound && inbound->isActive() && !inbound->isEmpty();
    if (any && FieldInboundTicketNumber && FieldTicketNumber && FieldInboundTicketNumber->asInteger() != FieldTicketNumber->asInteger())
        DataSourceTicketInboundDataChange(DataSourceTicketInbound, nullptr);
    if (!FInboundDataChangeAttached) {
        connect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TFrameTicket::DataSourceTicketInboundDataChange);
        FInboundDataChangeAttached = true;
    }
    ActionCompleteInboundTicket->setEnabled(any || LoadedInboundSerial() > 0);
    ActionContainerEdit->setEnabled(any);
    InspectorAction = FDMTicketsPrint ? FDMTicketsPrint->ActionVGridTicketInbound : nullptr;
    ActionVGrid->setEnabled(InspectorAction != nullptr);
    SetPrintButtonAction(ActionCompleteInboundTicket);
}

void TFrameTicket::IncompleteGridExit()
{
    InspectorAction = nullptr;
    ActionVGrid->setEnabled(false);
    Data::Dataset *inbound = DataSourceTicketInbound->dataSet();
    if (inbound && inbound->isEditing())
        inbound->cancel();
    disconnect(DataSourceTicketInbound, &Data::DataSource::dataChange, this, &TFrameTicket::DataSourceTicketInboundDataChange);
    FInboundDataChangeAttached = false;
    if (!inbound || !inbound->isActive() || inbound->isEmpty())
        SetPrintButtonAction(ActionAddOutboundTicket);
}

void TFrameTicket::DataSourceTicketInboundDataChange(Data::DataSource *source, Data::Field *field)
{
    Data::Dataset *inbound = source ? source->dataSet() : nullptr;
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    if (field || !inbound || !pad || inbound->state() != Data::DatasetState::Browse || inbound->controlsDisabled() || inbound->isEmpty())
        return;
    // The list read again after another computer's change may have lost the weigh-in on the
    // screen and stand on another truck's ticket: the screen keeps its own, whose completion is
    // then refused and told, until the operator chooses a ticket.
    const int loaded = LoadedInboundSerial();
    const Data::Field *current = inbound->findField(QStringLiteral("serial_number"));
    if (loaded > 0 && loaded != FInboundGoneSerial && current && current->asInteger() != loaded &&
        inbound->lookup(QStringLiteral("serial_number"), loaded, QStringLiteral("serial_number")).isNull()) {
        FInboundGoneSerial = loaded;
        return;
    }
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    // Weighed in first, so that the tare marks keep the ticket's own manual-tare flag while its
    // columns come over.
    if (const Data::Field *parent = inbound->findField(QStringLiteral("parent_serial_number")); parent && FieldParentSerialNumber)
        FieldParentSerialNumber->setValue(parent->value());
    {
        // The marks of a weigh-in only show what it was stored with while no tare is typed: they
        // are marked once, by the tare set after the columns, not again at each column.
        const QScopedValueRollback held(FTareMarksHeld, TareMarksShowOnly());
        const TDMTicketsPrint::PurchaseOrdersOnce purchaseOrders(FDMTicketsPrint);
        for (Data::Field *column : inbound->fields())
            if (Data::Field *target = pad->findField(column->fieldName()); target && !target->readOnly())
                target->setValue(column->value());
    }
    FieldTicketDate->clear();
    FieldTicketDateDate->clear();
    dxLayoutItemTotalTare->setCaption(TotalTareCaption(FieldParentSerialNumber->asInteger() == -1));
    FieldTare->setAsInteger(FieldNet->asInteger());
    FieldGross->setAsInteger(0);
    setTicketNumberCaption(QString::number(FieldTicketNumber->asInteger()));
    rememberTicketAsItCame();
}

// The tare marks write nothing while the pad holds a weigh-in and no tare edit holds typing of
// the operator's (see RefreshTareMarks): marking them again changes only what they show.
bool TFrameTicket::TareMarksShowOnly() const
{
    if (!FieldParentSerialNumber || FieldParentSerialNumber->asInteger() != -1)
        return false;
    for (const QLineEdit *edit : {cxDBTextEditTare, cxDBTextEditTrailer1Tare, cxDBTextEditTrailer2Tare})
        if (edit && edit->isModified())
            return false;
    return true;
}

// ---- layout actions ----

void TFrameTicket::applyLayoutProportions()
{
    const QWidget *main = Ui::MainForm();
    const QSize client = main ? main->size() : size();
    // The layout control sizes its groups by their content; the proportions are kept on the
    // groups as the sizes they ask for.
    dxLayoutGroupTodaysTotals->setProperty("preferredHeight", TodaysTotalsHeight(client.height()));
    dxLayoutGroupRight->setProperty("preferredWidth", RightGroupWidth(client.width()));
}

void TFrameTicket::FrameResize()
{
    if (Ui::IsTerminating())
        return;
    applyLayoutProportions();
    arrangeSidesToTheWidth();
}

// The lists (incomplete tickets, inspector, daily totals) beside the ticket need about 1,250
// pixels: on a narrower page (a 1024 px monitor) the ticket's side comes first, whole with its
// Weigh In, Tare, New and Print, and the lists follow below it.
void TFrameTicket::arrangeSidesToTheWidth()
{
    sides().arrange();
    // With the lists below the ticket the header's rows go on in a further line where their
    // fields, as wide as a site's long ids and names need, are wider together than the page.
    // Beside the lists each row keeps to one line, its fields sharing the line's width up to the
    // page's right edge. Laid out at once, as the sides are, not after the events waiting.
    wrapHeaderRows(headerRowsWrap());
}

bool TFrameTicket::headerRowsWrap()
{
    return sides().stacked();
}

void TFrameTicket::wrapHeaderRows(bool wrap)
{
    dxLayoutControlFrameLayout->beginUpdate();
    for (Ui::LayoutGroup *fields : FHeaderRows)
        if (fields->wrapsItems() != wrap)
            fields->setWrapItems(wrap);
    dxLayoutControlFrameLayout->endUpdate();
}

TSidesToTheWidth &TFrameTicket::sides()
{
    if (!FSides)
        FSides = std::make_unique<TSidesToTheWidth>(dxLayoutControlFrameLayout, dxLayoutGroupMain, dxLayoutGroupLeft, dxLayoutGroupRight,
                                                    QList<Ui::LayoutGroup *>{dxLayoutGroupInspectorInbound, dxLayoutGroupTransOut},
                                                    dxGaugeControl1);
    return *FSides;
}

void TFrameTicket::ActionLayoutKeepCenteredExecute()
{
    FrameResize();
}

void TFrameTicket::ActionLayoutResetExecute()
{
    TFrameLayout::ActionLayoutResetExecute();
    applyLayoutProportions();
}

void TFrameTicket::ActionEnableTareEditingExecute()
{
    const bool on = ActionEnableTareEditing->isChecked();
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare})
        tare->setEnabled(on);
}

void TFrameTicket::ActionSplitWeighAddExecute()
{
    if (SplitWeighWindow)
        QMetaObject::invokeMethod(SplitWeighWindow, "AddWeight", Q_ARG(QString, QString::number(GrossWeight)));
}

void TFrameTicket::ActionFontChooseExecute()
{
    TFrameLayout::ActionFontChooseExecute();
    UpdateOrderTotalsFonts();
}
