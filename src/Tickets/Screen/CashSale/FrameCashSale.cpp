/*
 * Builds the window in which a ticket's cash sale is priced and paid, and opens the two queries
 * behind it. The constructors make controls, queries and connections without data;
 * AfterConstruction has to follow and opens QueryTicket. From there one step starts the next: the
 * opened ticket opens QueryCashSale for the same table and serial number, the opened cash sale has
 * its fields cached, and closing the ticket closes the cash sale. OK and Cancel both run
 * BeforeDestruction and close the window if it returns true.
 */
#include "Tickets/Screen/CashSale/FrameCashSale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/FormHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Modules/DMPaymentInfo.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Screen/CashSale/CashSaleNumberLink.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMTickets");
// The ticket's select has a file of its own, beside the ticket module's QueryTicket.
const QString TicketQueryFile = QStringLiteral("QueryCashSaleTicket.sql");

// Returns the pointer it was given with its own type, so that an object can be created, named and
// assigned to its member in one expression.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QLabel *amountLabel(const char *name, QWidget *parent, bool bold = false)
{
    auto *label = named(new QLabel(QStringLiteral("0.00"), parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The edit has no validator. What is typed is judged by the TCashSaleNumberLink that bindEdits
// puts on it, which passes over a text that is no number yet.
QLineEdit *numberEdit(const char *name, QWidget *parent)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(80);
    return edit;
}

// A note with the information icon before it.
QWidget *iconNote(const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(row);
    icon->setPixmap(row->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(text, row), 1);
    return row;
}

} // namespace

TFrameCashSale::TFrameCashSale(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameCashSale"));
    // It has no parent, so the destructor has to delete it.
    FPaymentInfo = new TDMPaymentInfo(nullptr);
    createComponents();
}

// The delegated constructor has built all components by the time the two values are stored. That
// is early enough, because neither is read before AfterConstruction opens the ticket.
TFrameCashSale::TFrameCashSale(QWidget *owner, int serialNumber, const QString &tableName) : TFrameCashSale(owner)
{
    FSerialNumber = serialNumber;
    FTableName = tableName;
}

TFrameCashSale::~TFrameCashSale()
{
    // A window closed by a way other than its buttons may not have run this yet. It has to happen
    // here at the latest, while the controls and queries still exist.
    if (!BeforeDestructionRun)
        BeforeDestruction();
    // The bound controls go before the queries they show.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // It goes after the controls, since the payment method box takes its list from it.
    delete FPaymentInfo;
}

// The order of the steps counts: queries, then data sources, then the controls that are handed a
// data source, then the connections, and the binding of the edits at the end.
void TFrameCashSale::createComponents()
{
    QueryTicket = named(new Data::Query(this), "QueryTicket");
    QueryCashSale = named(new Data::Query(this), "QueryCashSale");
    // Changes are held in the queries until they are applied, so what is not yet stored can still
    // be taken back.
    for (Data::Query *query : {QueryTicket, QueryCashSale})
        query->setCachedUpdates(true);
    // Only the quantity of the ticket is ever written; the cash sale is added and changed.
    QueryTicket->updateOptions().enableInsert = false;
    QueryTicket->updateOptions().enableDelete = false;
    QueryCashSale->updateOptions().enableDelete = false;
    // Both have to exist before the line groups are built, because createLineGroup hands
    // DataSourceCashSale to the tax boxes as it makes them.
    DataSourceTicket = named(new Data::DataSource(QueryTicket, this), "DataSourceTicket");
    DataSourceCashSale = named(new Data::DataSource(QueryCashSale, this), "DataSourceCashSale");

    auto *layout = named(new QVBoxLayout(this), "dxLayoutControl1");
    layout->addWidget(createHeader());
    auto *lines = new QHBoxLayout;
    dxLayoutGroupMaterial = createLineGroup(QStringLiteral("Material"), QStringLiteral("Material"), true);
    dxLayoutGroupDelivery = createLineGroup(QStringLiteral("Delivery"), QStringLiteral("Delivery"), false);
    lines->addWidget(dxLayoutGroupMaterial, 1);
    lines->addWidget(dxLayoutGroupDelivery, 1);
    layout->addLayout(lines);
    // A widget holds this row rather than a bare layout, so that one hide() or show() takes the
    // caption and the amount together. While hidden it takes no room in the window.
    dxLayoutItemSubTotal = new QWidget(this);
    auto *subTotal = new QHBoxLayout(dxLayoutItemSubTotal);
    subTotal->setContentsMargins(0, 0, 0, 0);
    subTotal->addWidget(new Ui::MarkupLabel(QStringLiteral("[B]Sub-total:[/B]"), dxLayoutItemSubTotal));
    LabelSubTotal = amountLabel("LabelSubTotal", dxLayoutItemSubTotal);
    subTotal->addWidget(LabelSubTotal);
    subTotal->addStretch(1);
    dxLayoutItemSubTotal->hide();
    layout->addWidget(dxLayoutItemSubTotal);
    layout->addWidget(createPayment());
    layout->addStretch(1);
    layout->addWidget(createButtons());

    // All of this is connected before a query opens, so the first open in AfterConstruction
    // already runs the whole chain.
    connect(QueryTicket, &Data::Dataset::afterOpen, this, &TFrameCashSale::QueryTicketAfterOpen);
    // The cash sale is selected by the ticket's parameters, so it does not stay open without its
    // ticket.
    connect(QueryTicket, &Data::Dataset::afterClose, this, [this] { QueryCashSale->close(); });
    connect(QueryCashSale, &Data::Dataset::afterInsert, this, &TFrameCashSale::QueryCashSaleAfterInsert);
    connect(QueryCashSale, &Data::Dataset::afterOpen, this, &TFrameCashSale::QueryCashSaleAfterOpen);
    connect(QueryCashSale, &Data::Dataset::beforePost, this, &TFrameCashSale::QueryCashSaleBeforePost);
    connect(DataSourceTicket, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceTicketDataChange(field); });
    connect(DataSourceCashSale, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceCashSaleDataChange(field); });
    connect(DataSourceCashSale, &Data::DataSource::stateChange, this, &TFrameCashSale::DataSourceCashSaleStateChange);
    // This needs the edits and both data sources. Qt calls slots in the order they were connected,
    // so on a dataChange the frame's own handlers run before the number links and unit labels
    // bound here.
    bindEdits();
}

QWidget *TFrameCashSale::createHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QGridLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    dxFormattedLabel1 = named(new Ui::MarkupLabel(QStringLiteral("When [B]Net weight x Rate[/B] does not exceed the Minimum, the Minimum amount is "
                                                                 "used. Net weight x Rate is compared to the Minimum before a discount is applied."),
                                                  header),
                              "dxFormattedLabel1");
    dxFormattedLabel1->setWordWrap(true);
    layout->addWidget(dxFormattedLabel1, 0, 0, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("Net weight:"), header), 1, 0);
    ItemWeight = amountLabel("ItemWeight", header, true);
    layout->addWidget(ItemWeight, 1, 1);
    ItemWeightUnit = named(new QLabel(header), "ItemWeightUnit");
    layout->addWidget(ItemWeightUnit, 1, 2);
    cxDBCheckBoxPrintDetails = named(new QCheckBox(QStringLiteral("Print cash sale details on ticket"), header), "cxDBCheckBoxPrintDetails");
    layout->addWidget(cxDBCheckBoxPrintDetails, 1, 3);
    // Column 4 holds no widget and takes the spare width, which pushes Undo in column 5 to the
    // right edge.
    layout->setColumnStretch(4, 1);
    ButtonUndo = named(new QPushButton(QStringLiteral("Undo"), header), "ButtonUndo");
    ButtonUndo->setToolTip(QStringLiteral("Takes back the changes not yet stored"));
    layout->addWidget(ButtonUndo, 1, 5);
    layout->addWidget(iconNote(QStringLiteral("Discounts are applied to Rate."), header), 2, 0, 1, 6);
    layout->addWidget(iconNote(QStringLiteral("Additional fees are always included in Sub-total."), header), 3, 0, 1, 6);
    connect(ButtonUndo, &QPushButton::clicked, this, &TFrameCashSale::ButtonUndoClick);
    return header;
}

// Builds the group of either line from one recipe and stores its widgets in that line's members at
// the end. The prefix goes into the object names, so "Material" gives an edit named MaterialRate;
// the title is what the user reads. Both groups have to be made before bindEdits, which uses those
// members.
QGroupBox *TFrameCashSale::createLineGroup(const QString &title, const QString &prefix, bool material)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("dxLayoutGroup") + prefix);
    auto *grid = new QGridLayout(group);
    // Counts the grid rows as they are filled. The quantity row exists for the material alone, so
    // the rate stands in row 1 there and in row 0 for the delivery.
    int row = 0;
    const auto caption = [group](const QString &text) { return new QLabel(text, group); };
    const auto edit = [&](const QString &name) {
        // qPrintable points into a temporary that lives until the end of this statement; that is
        // long enough, as the name is copied into the object within the call.
        auto *e = numberEdit(qPrintable(prefix + name), group);
        return e;
    };
    const auto unitLabel = [&](const char *name) {
        auto *label = named(new QLabel(group), name);
        label->setMinimumWidth(30);
        return label;
    };
    if (material) {
        dxLayoutItemItemQtyCaption = caption(QStringLiteral("Quantity:"));
        cxDBCalcEditItemQty = numberEdit("cxDBCalcEditItemQty", group);
        cxDBLabelItemUOM = unitLabel("cxDBLabelItemUOM");
        grid->addWidget(dxLayoutItemItemQtyCaption, row, 0);
        grid->addWidget(cxDBCalcEditItemQty, row, 1);
        grid->addWidget(cxDBLabelItemUOM, row, 2, 1, 2);
        // The quantity row starts hidden as a whole. The casts give the list one common type,
        // without which the loop over a label, an edit and a label would not compile.
        for (QWidget *w : {static_cast<QWidget *>(dxLayoutItemItemQtyCaption), static_cast<QWidget *>(cxDBCalcEditItemQty),
                           static_cast<QWidget *>(cxDBLabelItemUOM)})
            w->hide();
        ++row;
    }
    QLineEdit *rate = edit(QStringLiteral("Rate"));
    QLabel *rateUnit = unitLabel(material ? "cxDBLabel1" : "cxDBLabel3");
    grid->addWidget(caption(QStringLiteral("Rate ($):")), row, 0);
    grid->addWidget(rate, row, 1);
    // The last widget of a row moves the counter on, so a widget added to this row has to come
    // before it.
    grid->addWidget(rateUnit, row++, 2, 1, 2);
    QLineEdit *unitDiscount = edit(QStringLiteral("UnitPriceDiscount"));
    QLabel *discountUnit = unitLabel(material ? "cxDBLabel2" : "cxDBLabel4");
    grid->addWidget(caption(QStringLiteral("Discount ($):")), row, 0);
    grid->addWidget(unitDiscount, row, 1);
    grid->addWidget(discountUnit, row++, 2, 1, 2);
    QLineEdit *pctDiscount = edit(QStringLiteral("PctDiscount"));
    grid->addWidget(caption(QStringLiteral("Discount (%):")), row, 0);
    grid->addWidget(pctDiscount, row++, 1);
    // The field's name comes from the prefix in lower case: "Material" gives
    // material_taxes_payable. The box is given its data source and field as it is made, which is
    // why bindEdits has no entry for the taxes.
    const QString taxesField = prefix.toLower() + QStringLiteral("_taxes_payable");
    auto *taxes = new TDBCheckComboBox(DataSourceCashSale, taxesField, group);
    taxes->setObjectName(material ? QStringLiteral("cxDBCheckComboBoxMaterialTaxes") : QStringLiteral("cxDBCheckComboBoxDeliveryTaxes"));
    grid->addWidget(caption(QStringLiteral("Taxes:")), row, 0);
    grid->addWidget(taxes, row++, 1, 1, 3);
    QLineEdit *fee = edit(QStringLiteral("AdditionalFee"));
    grid->addWidget(caption(QStringLiteral("Additional fee:")), row, 0);
    grid->addWidget(fee, row++, 1);
    QLineEdit *minimum = edit(QStringLiteral("Minimum"));
    QLabel *minimumCaption = caption(QStringLiteral("Minimum:"));
    // The placeholder puts the prefix in the middle of the name, as in
    // dxLayoutItemMaterialMinimum.
    minimumCaption->setObjectName(QStringLiteral("dxLayoutItem%1Minimum").arg(prefix));
    grid->addWidget(minimumCaption, row, 0);
    grid->addWidget(minimum, row++, 1);
    auto *details = new Ui::MarkupLabel(group);
    details->setObjectName(QStringLiteral("dxFormattedLabel%1PaymentDetails").arg(prefix));
    details->setWordWrap(true);
    grid->addWidget(details, row++, 0, 1, 4);
    QLabel *amountDue = amountLabel(material ? "LabelMaterialAmountDue" : "LabelDeliveryAmountDue", group, true);
    grid->addWidget(caption(QStringLiteral("%1 total:").arg(title)), row, 0);
    grid->addWidget(amountDue, row++, 1);
    QLabel *tax = amountLabel(material ? "LabelMaterialTax" : "LabelDeliveryTax", group, true);
    grid->addWidget(caption(QStringLiteral("%1 tax:").arg(title)), row, 0);
    grid->addWidget(tax, row++, 1);
    QLabel *discountCaption = caption(QStringLiteral("Discount:"));
    discountCaption->setObjectName(QStringLiteral("dxLayoutItem%1Discount").arg(prefix));
    QLabel *discount = amountLabel(material ? "LabelMaterialDiscount" : "LabelDeliveryDiscount", group);
    grid->addWidget(discountCaption, row, 0);
    grid->addWidget(discount, row++, 1);
    // Caption and amount are hidden together, so the discount row starts collapsed and has to be
    // shown by both of its widgets.
    discountCaption->hide();
    discount->hide();
    grid->setColumnStretch(3, 1);
    // The counter now stands one past the last row used. Letting that empty row stretch keeps the
    // others at the top when the neighbouring group is taller.
    grid->setRowStretch(row, 1);

    // Up to here the widgets were known by local names alone. A widget added above needs its
    // assignment in both branches, or one line's member is left unset.
    if (material) {
        MaterialRate = rate, cxDBLabel1 = rateUnit, MaterialUnitPriceDiscount = unitDiscount, cxDBLabel2 = discountUnit;
        MaterialPctDiscount = pctDiscount, cxDBCheckComboBoxMaterialTaxes = taxes, MaterialAdditionalFee = fee;
        MaterialMinimum = minimum, dxLayoutItemMaterialMinimum = minimumCaption, dxFormattedLabelMaterialPaymentDetails = details;
        LabelMaterialAmountDue = amountDue, LabelMaterialTax = tax, dxLayoutItemMaterialDiscount = discountCaption;
        LabelMaterialDiscount = discount;
    } else {
        DeliveryRate = rate, cxDBLabel3 = rateUnit, DeliveryUnitPriceDiscount = unitDiscount, cxDBLabel4 = discountUnit;
        DeliveryPctDiscount = pctDiscount, cxDBCheckComboBoxDeliveryTaxes = taxes, DeliveryAdditionalFee = fee;
        DeliveryMinimum = minimum, dxLayoutItemDeliveryMinimum = minimumCaption, dxFormattedLabelDeliveryPaymentDetails = details;
        LabelDeliveryAmountDue = amountDue, LabelDeliveryTax = tax, dxLayoutItemDeliveryDiscount = discountCaption;
        LabelDeliveryDiscount = discount;
    }
    return group;
}

QWidget *TFrameCashSale::createPayment()
{
    auto *group = named(new QGroupBox(QStringLiteral("Payment"), this), "dxLayoutGroupPayment");
    auto *grid = new QGridLayout(group);
    LabelTotal = amountLabel("LabelTotal", group, true);
    AmountTendered = numberEdit("AmountTendered", group);
    ChangeDue = amountLabel("ChangeDue", group, true);
    PaymentMethod = named(new QComboBox(group), "PaymentMethod");
    PaymentMethod->setEditable(true);
    // The box takes free text, but pressing Enter on a new text does not add it to the list.
    PaymentMethod->setInsertPolicy(QComboBox::NoInsert);
    PaymentMethod->setMinimumWidth(160);
    PaymentReference = named(new QLineEdit(group), "PaymentReference");
    PaymentReference->setMinimumWidth(160);
    grid->addWidget(new QLabel(QStringLiteral("Total due:"), group), 0, 0);
    grid->addWidget(LabelTotal, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Amount tendered:"), group), 1, 0);
    grid->addWidget(AmountTendered, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Change due:"), group), 2, 0);
    grid->addWidget(ChangeDue, 2, 1);
    // Column 2 is left empty as a gap between the amounts and the payment's method and reference.
    grid->setColumnMinimumWidth(2, 24);
    grid->addWidget(new QLabel(QStringLiteral("Payment method:"), group), 0, 3);
    grid->addWidget(PaymentMethod, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Reference:"), group), 1, 3);
    grid->addWidget(PaymentReference, 1, 4);
    grid->setColumnStretch(5, 1);
    return group;
}

QWidget *TFrameCashSale::createButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    ButtonOK = named(new QPushButton(QStringLiteral("OK"), row), "ButtonOK");
    // In a dialog, Enter presses this button.
    ButtonOK->setDefault(true);
    ButtonOK->setAutoDefault(true);
    ButtonCancel = named(new QPushButton(QStringLiteral("Cancel"), row), "ButtonCancel");
    ButtonHelp = named(new QPushButton(QStringLiteral("&Help"), row), "ButtonHelp");
    // Both start hidden. Cancel is connected below all the same, so showing it is enough to make
    // it work.
    ButtonCancel->hide();
    ButtonHelp->hide();
    for (QPushButton *button : {ButtonOK, ButtonCancel, ButtonHelp})
        layout->addWidget(button);
    connect(ButtonOK, &QPushButton::clicked, this, &TFrameCashSale::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFrameCashSale::ButtonCancelClick);
    return row;
}

// Ties the edits to their fields, once they exist. A number link makes itself a child of its edit,
// so the links are not kept here and are deleted along with the edits.
void TFrameCashSale::bindEdits()
{
    // These edits get no display format and show the shortest form of a number: a rate of 12.5
    // stays 12.5, while the same amount tendered shows as 12.50.
    const std::pair<QLineEdit *, const char *> amounts[] = {
        {MaterialRate, "material_unit_price"},
        {MaterialUnitPriceDiscount, "material_unit_price_discount"},
        {MaterialPctDiscount, "material_pct_discount"},
        {MaterialAdditionalFee, "material_additional_fee"},
        {MaterialMinimum, "material_minimum_charge"},
        {DeliveryRate, "delivery_unit_price"},
        {DeliveryUnitPriceDiscount, "delivery_unit_price_discount"},
        {DeliveryPctDiscount, "delivery_pct_discount"},
        {DeliveryAdditionalFee, "delivery_additional_fee"},
        {DeliveryMinimum, "delivery_minimum_charge"},
    };
    for (const auto &[edit, field] : amounts)
        new TCashSaleNumberLink(edit, DataSourceCashSale, QLatin1String(field));
    new TCashSaleNumberLink(AmountTendered, DataSourceCashSale, QStringLiteral("amount_tendered"), QStringLiteral("#0.00"));
    // The quantity is the one number that belongs to the ticket, so it is written to the ticket's
    // row and not to the cash sale.
    new TCashSaleNumberLink(cxDBCalcEditItemQty, DataSourceTicket, QStringLiteral("item_qty"), QLatin1String(AmountDisplayFormat));
    auto *printDetails = new Ui::FieldLink(cxDBCheckBoxPrintDetails, DataSourceCashSale, QStringLiteral("print_details"), false);
    printDetails->setCheckValues(1, 0);
    new Ui::FieldLink(PaymentReference, DataSourceCashSale, QStringLiteral("payment_reference"), false);
    new Ui::FieldLink(PaymentMethod, DataSourceCashSale, QStringLiteral("payment_method"), false);
    // The units after the rates and the quantity.
    const auto showText = [](QLabel *label, Data::DataSource *source, const QString &fieldName) {
        // The captures are copies, because this runs long after showText has returned. A change of
        // another field is passed over; a change that names no field refreshes the label.
        const auto show = [label, source, fieldName](Data::DataSource *, Data::Field *field) {
            if (field && field->fieldName() != fieldName)
                return;
            const Data::Dataset *dataset = source->dataSet();
            // The field is looked up anew each time, so a closed or empty dataset clears the label
            // instead of leaving the last ticket's text.
            const Data::Field *shown = dataset && dataset->isActive() && !dataset->isEmpty() ? dataset->findField(fieldName) : nullptr;
            label->setText(shown ? shown->displayText() : QString());
        };
        // With the label as context, Qt drops the connection when the label is deleted. The
        // destructor relies on such an order, as it deletes the widgets before the data sources.
        QObject::connect(source, &Data::DataSource::dataChange, label, show);
    };
    showText(cxDBLabelItemUOM, DataSourceTicket, QStringLiteral("item_uom_label_2"));
    showText(ItemWeight, DataSourceTicket, QStringLiteral("net_3"));
    showText(ItemWeightUnit, DataSourceTicket, QStringLiteral("ticket_unit_label_2"));
}

// Connects the finished frame to the data. The serial number and the table name must be set by
// now, since both are read here; without a DMDatabase the queries are given no connection.
void TFrameCashSale::AfterConstruction()
{
    for (Data::Query *query : {QueryTicket, QueryCashSale})
        query->setConnection(DMDatabase ? DMDatabase->GetConnection() : nullptr);
    if (GetScaleFactorForWindow() == 100)
        setFont(QApplication::font());
    cxDBCheckComboBoxMaterialTaxes->setItem(DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate : nullptr);
    cxDBCheckComboBoxDeliveryTaxes->setItem(DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableCheckComboBoxTaxRate : nullptr);
    // The statement is loaded first, because the macro and the parameter set below are looked up
    // by name in it.
    LoadQuerySQLFromFile(QueryTicket, ModuleFolder, TicketQueryFile);
    // SQL takes no bound parameter for the name of a table, so it is put into the text as an
    // identifier, while the serial number is bound as a value.
    QueryTicket->macroByName(QStringLiteral("table_name")).setAsIdentifier(FTableName);
    QueryTicket->paramByName(QStringLiteral("serial_number")).setValue(FSerialNumber);
    // This runs QueryTicketAfterOpen, which opens the cash sale too.
    QueryTicket->open();
    Ui::EditRepositoryItem *methods = FPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod;
    // The link that bindEdits put on the box is found again through the box. A method list without
    // a source leaves the lookup unset.
    if (Ui::FieldLink *payment = Ui::FieldLink::of(PaymentMethod)) {
        payment->setRepositoryItem(methods);
        if (Data::Dataset *list = methods->listSource ? methods->listSource->dataSet() : nullptr)
            payment->setLookup(list, methods->keyFieldNames, methods->keyFieldNames);
    }
}

// Prepares the ticket's fields and then opens the cash sale. The order matters: formats first,
// then the weight shown in them, then the quantities, then the cash sale that is computed from
// these.
void TFrameCashSale::QueryTicketAfterOpen()
{
    FLoadQuantity = QueryTicket->findField(QStringLiteral("net_3"));
    // Weights and quantities show as the system shows amounts, with two decimals.
    for (const char *name : {"net_3", "item_qty"})
        if (Data::Field *field = QueryTicket->findField(QLatin1String(name)); field && field->hasDisplayFormat())
            field->setDisplayFormat(QLatin1String(AmountDisplayFormat));
    // The label is set directly, now that the format is in place, so it does not depend on another
    // dataChange arriving. A ticket that was not found leaves it empty.
    ItemWeight->setText(FLoadQuantity && !QueryTicket->isEmpty() ? FLoadQuantity->displayText() : QString());
    // The quantities are known before the cash sale's first computation.
    DataSourceTicketDataChange(nullptr);
    LoadQuerySQL(ModuleFolder, QueryCashSale);
    // Both values are taken from QueryTicket, so the cash sale follows the ticket that is really
    // open. The table name is an ordinary value here, stored in the cash sale's own row, and so it
    // is a parameter and not an identifier as in the ticket's statement.
    QueryCashSale->paramByName(QStringLiteral("serial_number")).setValue(QueryTicket->paramByName(QStringLiteral("serial_number")).value());
    QueryCashSale->paramByName(QStringLiteral("table_name")).setValue(QueryTicket->macroByName(QStringLiteral("table_name")).value());
    QueryCashSale->open();
}

// A new cash sale gets the table name and serial number that QueryCashSale was opened with, which
// tie it to its ticket.
void TFrameCashSale::QueryCashSaleAfterInsert()
{
    QueryCashSale->fieldByName(QStringLiteral("ticket_table"))->setValue(QueryTicket->macroByName(QStringLiteral("table_name")).value());
    QueryCashSale->fieldByName(QStringLiteral("serial_number"))->setValue(QueryTicket->paramByName(QStringLiteral("serial_number")).value());
}

void TFrameCashSale::QueryCashSaleAfterOpen()
{
    BindCashSaleFields(QueryCashSale);
    // The earlier value is put back rather than false, so that a suspension already in force when
    // the query opens outlasts this method.
    const bool suspended = FCashSaleChangeSuspended;
    FCashSaleChangeSuspended = true;
    LoadFieldSettings(QueryCashSale, ModuleFolder);
    FCashSaleChangeSuspended = suspended;
}

// Keeps the cached field pointers in step with the query: they are dropped when it closes and
// looked up again when it browses without them. The material's UnitPrice stands for the whole set,
// because BindCashSaleFields fills them all together.
void TFrameCashSale::DataSourceCashSaleStateChange()
{
    if (!QueryCashSale->isActive())
        ForgetCashSaleFields();
    else if (QueryCashSale->state() == Data::DatasetState::Browse && !FMaterialFields.UnitPrice)
        BindCashSaleFields(QueryCashSale);
}

// Looks up once the fields that the computations use. Both lines have the same columns behind
// their prefix, so "material" and "_unit_price" give material_unit_price. A column the query lacks
// leaves a null pointer, which has to be tested before use.
void TFrameCashSale::BindCashSaleFields(Data::Dataset *dataSet)
{
    const auto bindLine = [dataSet](LineFields &fields, const QString &prefix) {
        const auto find = [&](const char *column) { return dataSet->findField(prefix + QLatin1String(column)); };
        fields.UnitPrice = find("_unit_price");
        fields.AdditionalFee = find("_additional_fee");
        fields.MinimumCharge = find("_minimum_charge");
        fields.PctDiscount = find("_pct_discount");
        fields.UnitPriceDiscount = find("_unit_price_discount");
        fields.DiscountedUnitPrice = find("_discounted_unit_price");
        fields.PctSurcharge = find("_pct_surcharge");
        fields.SubTotal = find("_sub_total");
        fields.Tax = find("_tax");
        fields.TaxDetails = find("_tax_details");
        fields.PaymentDetails = find("_payment_details");
    };
    bindLine(FMaterialFields, QStringLiteral("material"));
    bindLine(FDeliveryFields, QStringLiteral("delivery"));
    // These two belong to the sale as a whole and carry no line's prefix.
    FPaymentTotal = dataSet->findField(QStringLiteral("payment_total"));
    FAmountTendered = dataSet->findField(QStringLiteral("amount_tendered"));
}

// Fresh structures clear the pointers of both lines at once, so none is left to a field of the
// closed query. The empty UnitPrice is also what lets DataSourceCashSaleStateChange bind again.
void TFrameCashSale::ForgetCashSaleFields()
{
    FMaterialFields = LineFields();
    FDeliveryFields = LineFields();
    FPaymentTotal = nullptr;
    FAmountTendered = nullptr;
}

// Both buttons store what was entered before the window closes: a refused save keeps it open.
void TFrameCashSale::ButtonOKClick()
{
    if (BeforeDestruction())
        CloseFormWithResult(this, QDialog::Accepted);
}

// The result differs from that of OK, but it does not mean that the entries were dropped; taking
// them back is left to Undo.
void TFrameCashSale::ButtonCancelClick()
{
    if (BeforeDestruction())
        CloseFormWithResult(this, QDialog::Rejected);
}
