// Binding the retail screen's editors to the fields of the sale header and of its item lines,
// with the lists their lookups choose from, and what the site's settings and data show of them:
// the trailers, the weigher, the ship-to captions, the contacts that take tickets by mail.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "Database/Lookups/CompanyLookup.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketRetailScreen;

// Joins the screen's editors to dataset fields through Ui::FieldLink objects, then sets lists,
// visibility and captions from open data and settings. The binding methods make their links
// through link(), which also records them in FFieldLinks. applyLookupEditors finds links again
// from their editors with Ui::FieldLink::of, so binding has to come before it. bindHeaderControls
// also sets the trailer list sources and the customer and contract sources that later methods
// read. Header editors and item editors hang on separate data sources, so a change of item line
// reaches the item controls through DataSourceTicketItem alone.
Ui::FieldLink *TFrameTicketRetail::link(QWidget *editor, Data::DataSource *source, const QString &fieldName)
{
    auto *made = new Ui::FieldLink(editor, source, fieldName);
    FFieldLinks.append(made);
    return made;
}

// A null list is allowed: the combo is then linked to its field only, and its choices have to come
// from elsewhere.
void TFrameTicketRetail::lookupLink(QComboBox *combo, Data::DataSource *source, const QString &fieldName, Data::Dataset *list,
                                    const QString &keyField, const QString &listField)
{
    Ui::FieldLink *made = link(combo, source, fieldName);
    if (list)
        made->setLookup(list, keyField, listField);
}

// The order of steps matters here: the sources for trucks, orders and carriers are settled first,
// because the lookup table below reads their datasets once, as it is built.
void TFrameTicketRetail::bindHeaderControls()
{
    TDMTicketsRetail *dm = FDMTicketsRetail;
    Data::DataSource *header = dm->DataSourceTicketInbound;
    TDMTruck *trucks = dm->DMTruck.get();
    // Without a truck module there is no order module either, and the truck and trailer sources
    // stay null.
    if (trucks)
        trucks->OpenQueries();
    TDMOrder *order = trucks ? trucks->GetDMOrder() : nullptr;
    // The frame's own contract and customer sources take over the order module's datasets. This
    // has to precede the table of lookups, which asks these two sources for their datasets.
    if (order)
        _DataSourceContract->setDataSet(datasetOf(order->DataSourceOrder)), _DataSourceCustomer->setDataSet(datasetOf(order->DataSourceCustomer));
    TruckList = trucks ? trucks->DataSourceTruck : nullptr;
    Trailer1List = trucks ? trucks->DataSourceTrailer1 : nullptr;
    Trailer2List = trucks ? trucks->DataSourceTrailer2 : nullptr;
    Data::Dataset *carriers = dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceCarrier) : nullptr;
    Data::Dataset *drivers = dm->DMCarrier ? datasetOf(dm->DMCarrier->DataSourceDriver) : nullptr;
    struct Lookup {
        QComboBox *combo;
        const char *field;
        const char *editor;
        Data::Dataset *list;
        const char *key;
    };
    // Each row gives the combo, the header field it writes, the name of the module's editor item
    // or null for none, the list, and the list's key. The key can differ from the field: choosing
    // a trailer takes truck_id from the trailer list and stores it in trailer_1 or trailer_2.
    // Carrier trailers likewise store a carrier_id under their own field names.
    const Lookup lookups[] = {
        {cxDBLookupComboBoxTruckID, "truck_id", "TruckID", datasetOf(TruckList), "truck_id"},
        {cxDBLookupComboBoxTrailer1, "trailer_1", "Trailer1", datasetOf(Trailer1List), "truck_id"},
        {cxDBLookupComboBoxTrailer2, "trailer_2", "Trailer2", datasetOf(Trailer2List), "truck_id"},
        {cxDBLookupComboBoxCarrierID, "carrier_id", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer1, "carrier_id_trailer_1", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxCarrierTrailer2, "carrier_id_trailer_2", nullptr, carriers, "carrier_id"},
        {cxDBLookupComboBoxDriver, "driver", "Driver", drivers, "name"},
        {cxDBLookupComboBoxCustomerID, "customer_id", "CustomerID", datasetOf(_DataSourceCustomer), "customer_id"},
        {cxDBLookupComboBoxContractID, "contract_id", "ContractID", datasetOf(_DataSourceContract), "contract_id"},
        {cxDBLookupComboBoxWeighedBy, "weighed_by", "WeighedBy", dm->QueryWeighedBy, "weighed_by"},
    };
    for (const Lookup &lookup : lookups) {
        // The key is passed as the list field too, so a combo shows the same value that it stores.
        lookupLink(lookup.combo, header, QLatin1String(lookup.field), lookup.list, QLatin1String(lookup.key), QLatin1String(lookup.key));
        // Rows without an editor name, such as the carriers, and names for which the module
        // returns no item keep the plain list lookup and skip the wiring below.
        Ui::EditRepositoryItem *item = lookup.editor ? dm->LookupItem(QLatin1String(lookup.editor)) : nullptr;
        if (!item)
            continue;
        Ui::FieldLink::of(lookup.combo)->setRepositoryItem(item);
        // The module's editor rules see what is typed or chosen here.
        QComboBox *combo = lookup.combo;
        // The combo pointer is captured by value because the lookups array is gone once this
        // method returns, while the connection lives on. With the item as context, the connection
        // ends when the item is destroyed. currentTextChanged fires on each change of the text, so
        // in an editable combo the rules run while typing, before the field link need have stored
        // anything.
        connect(combo, &QComboBox::currentTextChanged, item, [item, combo] { emit item->change(combo); });
    }
    // applyLookupEditors looks this link up again under the same condition, so the two checks of
    // DMLookupTables belong together.
    if (DMLookupTables)
        LinkCompanyLookup(link(cxDBLookupComboBoxCompanyID, header, QStringLiteral("company_id")));
    lookupLink(cxDBLookupComboBoxPaymentMethod, header, QStringLiteral("payment_method"), nullptr, QString(), QString());
    // Fields that need no list. shipto_contact_email appears twice on purpose of layout: two
    // editors show and edit the same field, so neither holds a value of its own.
    const std::pair<QWidget *, const char *> plain[] = {
        {cxDBTextEditPurchaseOrder, "purchase_order"},
        {cxDBTextEditShipToName, "shipto_name"},
        {cxDBTextEditShipToAddr1, "shipto_addr1"},
        {cxDBTextEditShipToAddr2, "shipto_addr2"},
        {cxDBLookupComboBoxShipToCity, "shipto_city"},
        {cxDBComboBoxShipToProvince, "shipto_province"},
        {cxDBTextEditShipToPostalCode, "shipto_postal_code"},
        {cxDBTextEditShipToEmail, "shipto_contact_email"},
        {cxDBTextEditPhone1Description, "shipto_phone1_description"},
        {cxDBTextEditPhone1, "shipto_phone1"},
        {cxDBTextEditPhone2Description, "shipto_phone2_description"},
        {cxDBTextEditPhone2, "shipto_phone2"},
        {cxDBTextEditContactName, "shipto_contact_name"},
        {cxDBTextEditContactEmail, "shipto_contact_email"},
        {cxDBTextEditContactOther, "shipto_contact_other"},
        {cxDBTextEditTare, "tare"},
        {cxDBTextEditTrailer1Tare, "trailer_1_tare"},
        {cxDBTextEditTrailer2Tare, "trailer_2_tare"},
        {cxDBTextEditPaymentReference, "payment_reference"},
        {cxDBTextEditPlacedAt, "placed_at"},
        {cxDBTextEditStation, "station"},
        {cxDBTextEditShipToNote, "shipto_note"},
    };
    for (const auto &[editor, field] : plain)
        link(editor, header, QLatin1String(field));
    link(cxDBMemoNote, DataSourceTicketInbound, QStringLiteral("note"));
    lookupLink(cxDBLookupComboBoxZone, DataSourceTicketInbound, QStringLiteral("zone"), nullptr, QString(), QString());
    // The ticket tables of the register, by description, storing the name.
    if (Data::Dataset *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr; tables && tables->isActive()) {
        // Adding the first item to an empty combo can make it current and emit
        // currentIndexChanged. The blocker keeps filling from looking like a choice of table, and
        // the screen's own handler is connected only after the fill.
        const QSignalBlocker quiet(cxLookupComboBoxTicketTable);
        const Data::Field *name = tables->findField(QStringLiteral("table_name"));
        const Data::Field *description = tables->findField(QStringLiteral("description"));
        // A missing table_name field ends the loop before the first row, since there would be
        // nothing to store.
        for (int r = 0; name && r < tables->recordCount(); ++r) {
            const QString table = tables->valueAt(r, name).toString();
            const QString shown = description ? tables->valueAt(r, description).toString() : QString();
            // A row with no description is shown by its table name, so that it can still be
            // picked; the item data is the name in both cases.
            cxLookupComboBoxTicketTable->addItem(shown.isEmpty() ? table : shown, table);
        }
    }
    connect(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, &TFrameTicketRetail::cxLookupComboBoxTicketTablePropertiesChange);
    connect(cxDateEdit1, &QDateEdit::editingFinished, this, &TFrameTicketRetail::cxDateEdit1PropertiesCloseUp);
}

// Tries 2 to 9 decimals and falls back to 10. For 12.5 the first try, "12.50", reads back equal
// and is returned. For 0.125 two decimals do not read back equal, and three give "0.125". A third
// never reads back equal, so it comes out as "0.3333333333", rounded. The result uses a point as
// decimal separator whatever the locale.
QString RetailPriceText(double price)
{
    // The shortest text of two decimals or more that reads back as the price itself.
    constexpr int MostDecimals = 10;
    for (int decimals = 2; decimals < MostDecimals; ++decimals) {
        const QString text = QString::number(price, 'f', decimals);
        if (text.toDouble() == price)
            return text;
    }
    return QString::number(price, 'f', MostDecimals);
}

// The widget's class decides the treatment: a QLabel gets a one-way display refreshed by signals,
// and another editor gets a field link that can write back.
void TFrameTicketRetail::bindItemControls()
{
    const std::pair<QWidget *, const char *> items[] = {
        {cxDBTextEditItemRate, "item_rate"},
        {cxDBTextEditItemDiscount, "item_discount_pct"},
        {cxDBTextEditItemDiscountUnitPrice, "item_discount_unit_price"},
        {cxDBLabelItemSubTotal, "item_sub_total"},
        {cxDBLabelItemTaxTotal, "item_tax_total"},
        {cxDBLabelItemTotal, "item_total"},
        {cxDBLabelItemNet, "item_net"},
        {cxDBLabelItemUom, "item_uom"},
    };
    for (const auto &[editor, field] : items) {
        if (auto *label = qobject_cast<QLabel *>(editor)) {
            // A label shows the current line's value; nothing is entered there. The unit is named by
            // its label ("ton"), as the pages name it, not by its id.
            const QString name = QLatin1String(field);
            const bool unit = name == QLatin1String("item_uom");
            // Name and unit are captured by value because the lambda outlives the loop. A closed
            // or empty line set, or a missing field, yields empty text, so the label does not keep
            // the figure of a line that is gone.
            const auto show = [this, label, name, unit] {
                Data::Dataset *rows = lines();
                Data::Field *value = rows && rows->isActive() && !rows->isEmpty() ? rows->findField(name) : nullptr;
                const QString text = value ? value->displayText() : QString();
                label->setText(unit && DMLookupTables ? DMLookupTables->UnitLabel(text) : text);
            };
            // The label is the context object, so the connections end with it. The direct call
            // after them gives the label its first text without waiting for a signal.
            connect(DataSourceTicketItem, &Data::DataSource::dataChange, label, show);
            connect(DataSourceTicketItem, &Data::DataSource::stateChange, label, show);
            show();
        } else {
            Ui::FieldLink *price = link(editor, DataSourceTicketItem, QLatin1String(field));
            // Rate and discounted unit price show as many decimals as the price needs; the
            // percentage keeps the link's usual text.
            if (price && editor != cxDBTextEditItemDiscount)
                price->setValueText([](const QVariant &value) { return RetailPriceText(value.toDouble()); });
        }
    }
}

// Needs the links made by bindHeaderControls: the company, city and province editors are all
// reached through them.
void TFrameTicketRetail::applyLookupEditors()
{
    if (DMLookupTables) {
        cxDBCheckComboBoxItemTaxes->setItem(DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate);
        // Company ID shows only where there is more than one company to choose.
        Data::Dataset *companies = DMLookupTables->FDMemTableCompanyInfo;
        dxLayoutItemCompanyID->setVisible(companies && companies->isActive() && companies->recordCount() > 1);
        LinkCompanyLookup(Ui::FieldLink::of(cxDBLookupComboBoxCompanyID));
    }
    TDMOrder *order = qobject_cast<TDMOrder *>(orderModule());
    // The order module may be absent or of another type, in which case the cast gives null and the
    // city editor keeps its plain link.
    if (order && order->CustomerModule)
        if (Ui::FieldLink *city = Ui::FieldLink::of(cxDBLookupComboBoxShipToCity))
            city->setRepositoryItem(order->CustomerModule->cxEditRepositoryCustomerLookupComboBoxCity);
    if (TDMSystem *system = GetDMSystem()) {
        // Filling the list can move the combo's current entry. Signals are held back so that this
        // is not taken for an edit of the province, and the refresh below shows the field's value
        // again now that the choices exist.
        const QSignalBlocker quiet(cxDBComboBoxShipToProvince);
        cxDBComboBoxShipToProvince->addItems(system->cxEditRepositorySystemComboBoxProvince->items);
        if (Ui::FieldLink *province = Ui::FieldLink::of(cxDBComboBoxShipToProvince))
            province->refresh();
    }
    // Only the contacts that take tickets by mail.
    for (Data::DataSource *contacts : {order ? order->DataSourceContact : nullptr,
                                       order && order->CustomerModule ? order->CustomerModule->DataSourceCustomerContact : nullptr})
        if (Data::Dataset *rows = datasetOf(contacts)) {
            // The filter text takes effect only once filtering is switched on. Both the order's
            // and the customer's contact lists get it, and an absent module is skipped.
            rows->setFilter(QStringLiteral("email_ticket > 0"));
            rows->setFiltered(true);
        }
}

// Each trailer's setting governs its own entry, carrier entry and row. Visibility has to be set
// before applyTrailerLists is called at the end, because that method reads it.
void TFrameTicketRetail::applyTrailerSettings()
{
    const bool trailer1 = FWeighOutSettings->GetAllowTrailer1();
    const bool trailer2 = FWeighOutSettings->GetAllowTrailer2();
    for (Ui::LayoutItem *item : {dxLayoutItemTrailer1, dxLayoutItemCarrierTrailer1})
        item->setVisible(trailer1);
    for (Ui::LayoutItem *item : {dxLayoutItemTrailer2, dxLayoutItemCarrierTrailer2})
        item->setVisible(trailer2);
    // A row with nothing in it draws no empty frame.
    dxLayoutGroupTrailer1Row->setVisible(trailer1);
    dxLayoutGroupTrailer2Row->setVisible(trailer2);
    // The tare items stay out of view unless the operator places them, and then follow the setting.
    if (!trailer1)
        dxLayoutItemTrailer1Tare->setVisible(false);
    // The setting can only hide a tare item, never show it: with the trailer allowed, the item's
    // visibility is left as it was.
    if (!trailer2)
        dxLayoutItemTrailer2Tare->setVisible(false);
    // The truck list offers no trailers by the module's own rule (set as the sales open), which
    // keeps a vehicle without a type: a filter of its own here dropped those trucks from the list.
    applyTrailerLists();
}

// The trailer lists are open exactly while their items show (the module's header open fills
// them again).
void TFrameTicketRetail::applyTrailerLists()
{
    // Acts only where the list's state differs from the wanted one, so repeated calls neither
    // reopen an open list nor close a closed one.
    const auto openExactly = [](Data::DataSource *list, bool open) {
        Data::Dataset *rows = datasetOf(list);
        if (!rows)
            return;
        if (open && !rows->isActive())
            rows->open();
        else if (!open && rows->isActive())
            rows->close();
    };
    openExactly(Trailer1List, dxLayoutItemTrailer1->isVisible());
    openExactly(Trailer2List, dxLayoutItemTrailer2->isVisible());
}

// With exactly one weigher the choice is made for the operator and written to the sale. With
// several, the combo is shown with nothing chosen; with none, or with the query closed, it is
// hidden.
void TFrameTicketRetail::applyWeighedBy()
{
    Data::Dataset *weighers = FDMTicketsRetail->QueryWeighedBy;
    const int count = weighers && weighers->isActive() ? weighers->recordCount() : 0;
    if (count == 1) {
        weighers->first();
        const QString weigher = weighers->fieldByName(QStringLiteral("weighed_by"))->asString();
        cxDBLookupComboBoxWeighedBy->setCurrentIndex(0);
        Data::Dataset *header = headers();
        if (header && header->isActive() && !header->isEmpty()) {
            // Only a browsing header is put into edit; one already being inserted or edited keeps
            // its state. The post then stores the record with its other pending changes, not just
            // the weigher.
            if (header->state() == Data::DatasetState::Browse)
                header->edit();
            header->fieldByName(QStringLiteral("weighed_by"))->setAsString(weigher);
            header->post();
        }
    } else {
        cxDBLookupComboBoxWeighedBy->setCurrentIndex(-1);
    }
    dxLayoutItemWeighedBy->setVisible(count >= 1);
}

// Captions come from the display labels of the customer dataset's fields, so the screen follows
// the wording set there. A missing dataset or field leaves the caption as it stands.
void TFrameTicketRetail::applyShipToCaptions()
{
    Data::Dataset *customers = datasetOf(_DataSourceCustomer);
    if (!customers)
        return;
    if (Data::Field *province = customers->findField(QStringLiteral("shipto_province")))
        dxLayoutItemShipToProvince->setCaption(province->displayLabel() + QLatin1Char(':'));
    if (Data::Field *postal = customers->findField(QStringLiteral("shipto_postal_code")))
        dxLayoutItemShipToPostalCode->setCaption(postal->displayLabel() + QLatin1Char(':'));
}
