// How the retail screen follows its sale header: the header fields it works with, the tare marks
// and the total tare, the customer's ship-to address and the order's details copied into the
// sale, and storing a truck's or trailer's tare from the sale.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QScopedValueRollback>

#include "Database/Lookups/ShownWeightUnit.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"

#include "Database/Lookups/ShownWeightUnit.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Retail/Screens/RetailHeaderQuiet.h"

using namespace TicketRetailScreen;

namespace {

const char *const ticketFieldNames[] = {
    "truck_id", "trailer_1", "trailer_2", "manual_tare",
    "customer_id", "contract_id", "purchase_order", "company_id",
    "item", "material_code", "source", "item_cost_code", "zone", "vehicle_type", "ticket_unit",
    "weighed_by", "note", "ticket_date", "parent_serial_number",
    "gross", "tare", "net", "trailer_1_tare", "trailer_2_tare", "total_tare", "net_3",
    "ticket_gross", "ticket_tare", "ticket_net", "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare",
    "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code",
    "shipto_phone1_description", "shipto_phone1", "shipto_phone2_description", "shipto_phone2", "shipto_contact_name",
    "shipto_contact_email", "shipto_contact_other",
    "payment_method", "payment_reference",
};

// The ship-to columns, in table order; the customer list has the same ones.
const char *const shipToColumns[] = {
    "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code", "shipto_phone1_description",
    "shipto_phone1", "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email", "shipto_contact_other",
};


// The whole number a text holds, 0 when it holds none.
int wholeOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void setImage(Ui::LayoutItem *item, int index)
{
    if (!item)
        return;
    item->setProperty("imageIndex", index);
    item->setImage(index >= 0 && MenuImages && MenuImages->MainMenu ? MenuImages->MainMenu->icon(index) : QIcon());
}

} // namespace

int TareImageIndex(const Ui::LayoutItem *item)
{
    const QVariant index = item ? item->property("imageIndex") : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

void ShowTareStateImage(Ui::LayoutItem *item, QWidget *edit, Data::Field *field, Data::DataSource *list)
{
    Data::Dataset *rows = datasetOf(list);
    if (!field || !rows || !rows->isActive()) {
        setImage(item, TareManualImage);
        return;
    }
    const Data::Field *tareField = rows->isEmpty() ? nullptr : rows->findField(QStringLiteral("tare"));
    const Data::Field *manualField = rows->isEmpty() ? nullptr : rows->findField(QStringLiteral("manual_tare"));
    const int stored = tareField ? tareField->asInteger() : 0;
    const bool storedManual = manualField && manualField->asInteger() == 1;
    const int value = field->isNull() ? 0 : wholeOf(field->asString());
    const int storedMark = storedManual ? TareManualImage : TareScaleImage;
    if (edit && edit->hasFocus()) {
        if (stored == 0 || field->isNull())
            setImage(item, TareScaleImage);
        else
            setImage(item, value == stored ? storedMark : TareManualImage);
        return;
    }
    if (field->isNull() || value == 0)
        setImage(item, TareScaleImage);
    else if (value == stored)
        setImage(item, storedMark);
}

Data::Field *TFrameTicketRetail::ticketField(const char *name) const
{
    return FTicketFields.value(QLatin1String(name));
}

void TFrameTicketRetail::BindTicketFields()
{
    if (ticketField("truck_id"))
        return;
    Data::Dataset *header = headers();
    for (const char *name : ticketFieldNames)
        FTicketFields.insert(QLatin1String(name), header->fieldByName(QLatin1String(name)));
}

void TFrameTicketRetail::bindCustomerName(bool bound)
{
    FCustomerNameBound = bound;
    showCustomerName();
}

void TFrameTicketRetail::showCustomerName()
{
    Data::Dataset *customers = datasetOf(_DataSourceCustomer);
    const Data::Field *name = FCustomerNameBound && hasRow(customers) ? customers->findField(QStringLiteral("name")) : nullptr;
    cxDBLabelCustomerName->setText(name ? name->asString() : QString());
}

// The tare items have their image place from the start: a mark changed later, while the
// operator types, rebuilds nothing of the shown layout.
void TFrameTicketRetail::initTareImages()
{
    for (Ui::LayoutItem *item : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare, dxLayoutItemTotalTare})
        setImage(item, TareScaleImage);
}

void TFrameTicketRetail::refreshTareImages()
{
    ShowTareStateImage(dxLayoutItemTextEditTare, nullptr, ticketField("tare"), TruckList);
    ShowTareStateImage(dxLayoutItemTrailer1Tare, nullptr, ticketField("trailer_1_tare"), Trailer1List);
    ShowTareStateImage(dxLayoutItemTrailer2Tare, nullptr, ticketField("trailer_2_tare"), Trailer2List);
    const bool manual = TareImageIndex(dxLayoutItemTextEditTare) == TareManualImage || TareImageIndex(dxLayoutItemTrailer1Tare) == TareManualImage
                        || TareImageIndex(dxLayoutItemTrailer2Tare) == TareManualImage;
    setImage(dxLayoutItemTotalTare, manual ? TareManualImage : TareScaleImage);
}

void TFrameTicketRetail::DataSourceTicketInboundStateChange(Data::DataSource *)
{
    Data::Dataset *header = headers();
    if (header && !header->isActive()) {
        FTicketFields.clear();
        bindCustomerName(false);
    } else if (header && header->state() == Data::DatasetState::Browse) {
        BindTicketFields();
        refreshTareImages();
        followSaleTender();
        ActionUpdateUITicketItemTotals->trigger();
    } else if (header && header->state() == Data::DatasetState::Insert) {
        followSaleTender();
    }
    if (ActionAfterRefreshInbound->isEnabled())
        ActionAfterRefreshInbound->trigger();
}

void TFrameTicketRetail::showTotalTare(const QString &text)
{
    TotalTare = wholeOf(text);
    // Each tare of the sale in the unit beside the gauge, as its ticket converts it.
    const ShownWeightUnit unit = ShownUnit();
    ShownTotalTare = TotalTare;
    if (Data::Dataset *header = headers(); unit.Converts() && header && header->isActive() && !header->isEmpty()) {
        ShownTotalTare = 0;
        for (const char *tare : {"tare", "trailer_1_tare", "trailer_2_tare"})
            if (const Data::Field *field = header->findField(QLatin1String(tare)))
                ShownTotalTare += unit.Shown(wholeOf(field->asString()));
    }
    LabelTareValue->setText(QString::number(ShownTotalTare));
    UpdateScaleWeight(CurrentScaleWeight);
}

void TFrameTicketRetail::DataSourceTicketInboundDataChange(Data::DataSource *, Data::Field *field)
{
    Data::Dataset *header = headers();
    if (!header || header->controlsDisabled() || !header->isActive())
        return;
    if (!field) {
        Data::Field *customer = header->isEmpty() ? nullptr : header->findField(QStringLiteral("customer_id"));
        bindCustomerName(customer && !customer->asString().isEmpty());
        Data::Field *totalTare = header->isEmpty() ? nullptr : header->findField(QStringLiteral("total_tare"));
        showTotalTare(totalTare ? totalTare->asString() : QString());
        followSaleTender();
        ActionUpdateUITicketItemTotals->trigger();
        return;
    }
    if (!ticketField("truck_id"))
        return;
    const QString name = field->fieldName();
    const auto is = [this, &name](const char *cached) { return name == ticketField(cached)->fieldName(); };
    if (is("tare"))
        ShowTareStateImage(dxLayoutItemTextEditTare, cxDBTextEditTare, field, TruckList);
    if (is("trailer_1_tare"))
        ShowTareStateImage(dxLayoutItemTrailer1Tare, cxDBTextEditTrailer1Tare, field, Trailer1List);
    if (is("trailer_2_tare"))
        ShowTareStateImage(dxLayoutItemTrailer2Tare, cxDBTextEditTrailer2Tare, field, Trailer2List);
    if (is("total_tare"))
        showTotalTare(field->asString());
    if (is("manual_tare")) {
        ManualTare = field->asInteger() != 0;
        setImage(dxLayoutItemTotalTare, ManualTare ? TareManualImage : TareScaleImage);
    }
    if (is("truck_id"))
        ActionUpdateTruck->trigger();
    if (is("customer_id")) {
        // The module stores the sale and prices its lines when its customer changes, before
        // the screen hears of it: the sale was being edited all the same.
        const QScopedValueRollback<bool> edited(FCustomerChosen, true);
        ActionUpdateCustomer->trigger();
    }
    if (is("contract_id")) {
        ActionUpdateContract->trigger();
        ActionUpdateUITicketItemTotals->trigger();
    }
}

void TFrameTicketRetail::ShowOverUnder(int amount)
{
    OverUnder = amount;
    // A retail sale has no allowed weight: there is nothing over or under to show.
    LabelOverUnderValue->setText(QString());
    setImage(dxLayoutItemOverUnder, -1);
}

void TFrameTicketRetail::ActionUpdateTruckExecute() {}

void TFrameTicketRetail::ActionUpdateContractExecute() {}

void TFrameTicketRetail::ActionUpdateCustomerExecute()
{
    Data::Dataset *customers = datasetOf(_DataSourceCustomer);
    Data::Dataset *header = headers();
    if (!customers || !header || !header->isActive() || header->isEmpty() || !ticketField("truck_id"))
        return;
    const QString customer = ticketField("customer_id")->asString();
    const bool found = !customer.isEmpty() && customers->isActive()
                       && !customers->lookup(QStringLiteral("customer_id"), customer, QStringLiteral("customer_id")).isNull();
    // Our lookups leave their list where it was: the list (and the customer's orders with it)
    // is put on the chosen customer, so that what is copied is that customer's.
    if (found && customers->fieldByName(QStringLiteral("customer_id"))->asString() != customer)
        customers->locate(QStringLiteral("customer_id"), customer);
    bindCustomerName(found);
    if (header->state() == Data::DatasetState::Browse) {
        if (!FCustomerChosen)
            return;
        header->edit();
    }
    {
        // The address is the customer's own: neither the module's rules nor ours follow it.
        const HeaderHandlersDetached quiet(this);
        if (!found)
            ticketField("contract_id")->clear();
        for (const char *column : shipToColumns) {
            Data::Field *to = ticketField(column);
            if (!found) {
                to->clear();
                continue;
            }
            const Data::Field *from = customers->findField(QLatin1String(column));
            to->setValue(from ? from->value() : QVariant());
        }
    }
    if (!found)
        return;
    Data::Dataset *orders = datasetOf(_DataSourceContract);
    if (!hasRow(orders)) {
        if (header->state() != Data::DatasetState::Browse)
            ticketField("contract_id")->clear();
        return;
    }
    // The module's rules may store the sale after a change; the next write edits it again.
    const auto write = [header](Data::Field *field, const QString &value) {
        if (header->state() == Data::DatasetState::Browse)
            header->edit();
        field->setAsString(value);
    };
    const QString order = orders->fieldByName(QStringLiteral("contract_id"))->asString();
    if (ticketField("contract_id")->asString() != order) {
        write(ticketField("contract_id"), order);
        return;
    }
    for (const char *column : {"purchase_order", "company_id", "ticket_unit"}) {
        const QString value = orders->fieldByName(QLatin1String(column))->asString();
        // An order without a ticket unit of its own weighs in the sale's (the site's default).
        if (value.isEmpty() && qstrcmp(column, "ticket_unit") == 0)
            continue;
        if (ticketField(column)->asString() != value)
            write(ticketField(column), value);
    }
}

// Which vehicle's tare the focus points at: trailer 1, trailer 2 or the truck.
TFrameTicketRetail::TareTarget TFrameTicketRetail::tareTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    const auto within = [focus](QWidget *control) { return focus && control && (focus == control || control->isAncestorOf(focus)); };
    if (within(cxDBLookupComboBoxTrailer1) || within(cxDBTextEditTrailer1Tare))
        return {"trailer_1", cxDBTextEditTrailer1Tare, Trailer1List, true};
    if (within(cxDBLookupComboBoxTrailer2) || within(cxDBTextEditTrailer2Tare))
        return {"trailer_2", cxDBTextEditTrailer2Tare, Trailer2List, true};
    return {"truck_id", cxDBTextEditTare, TruckList, false};
}

void TFrameTicketRetail::ActionTareInExecute()
{
    Data::Dataset *trucks = datasetOf(TruckList);
    TDMTruck *module = FDMTicketsRetail ? FDMTicketsRetail->DMTruck.get() : nullptr;
    if (!module || !trucks || !trucks->findField(QStringLiteral("tare")) || !trucks->findField(QStringLiteral("manual_tare")) || !ticketField("truck_id"))
        return;
    int tare = CurrentScaleWeight;
    bool manual = false;
    const TareTarget target = tareTarget();
    const QString vehicle = ticketField(target.idField)->asString();
    if (vehicle.isEmpty())
        return;
    Data::Dataset *list = datasetOf(target.list);
    const Data::Field *stored = hasRow(list) ? list->findField(QStringLiteral("tare")) : nullptr;
    const QString typed = target.editor->text().trimmed();
    if (typed != (stored ? stored->asString() : QString())) {
        tare = wholeOf(typed);
        manual = tare > 0;
    }
    // A tare that is no weight would wipe the stored one.
    if (tare <= 0) {
        Ui::MessageDlg(QStringLiteral("There is no tare weight to store for %1.").arg(vehicle), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    if (ticketField(target.idField)->asString().isEmpty())
        return;
    // Every vehicle is stored through the module's truck list (the trailer lists only show).
    module->StoreTare(vehicle, tare, manual, module->DataSourceTruck, target.trailer);
}
