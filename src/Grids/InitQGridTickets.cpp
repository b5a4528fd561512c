// The column set-up of the ticket grids.
#include "Grids/InitQGridTickets.h"

#include <QLocale>
#include <QPointer>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

bool askOwner(QObject *owner, const char *method)
{
    bool answer = false;
    QMetaObject::invokeMethod(owner, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

Ui::EditRepositoryItem *ticketStateLookup(QObject *owner)
{
    if (!owner || !(IsOfClass(owner, "TDMTickets") || IsOfClass(owner, "TDMTicketsPrint") || IsOfClass(owner, "TDMTicketsAgri")))
        return nullptr;
    for (QObject *child : owner->findChildren<QObject *>())
        if (IsOfClass(child, "TDMTicketSettings"))
            return FindRepositoryItem(child, QStringLiteral("LookupComboBoxTicketState"));
    // A module that keeps its settings module outside its children names it.
    if (QObject *settings = owner->property("ticketSettingsModule").value<QObject *>(); settings && IsOfClass(settings, "TDMTicketSettings"))
        return FindRepositoryItem(settings, QStringLiteral("LookupComboBoxTicketState"));
    return nullptr;
}

const QStringList CompanionSystemColumns = {"row_id", "ml_uuid", "last_modified", "serial_number"};

void forbidChanges(Ui::GridTableView *view)
{
    view->options.appending = false;
    view->options.deleting = false;
    view->options.editing = false;
    view->optionsChanged();
}

// The system's short time format in the notation of display formats ("hh:nn", "h:nn am/pm").
QString shortTimeDisplayFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.replace(QLatin1Char('H'), QLatin1Char('h'));
    format.replace(QStringLiteral("AP"), QStringLiteral("AM/PM"));
    format.replace(QStringLiteral("ap"), QStringLiteral("am/pm"));
    format.remove(QStringLiteral(" t"));
    return format;
}

// The column's field shows its values in a display format of the set-up's own. A list that makes
// its fields anew each time it opens (another day, another table, totals of other columns) would
// drop it; the view drops what it connected to the list when it binds again, so the list keeps
// the connection.
void keepDisplayFormat(Data::Dataset *dataset, const QString &fieldName, const std::function<QString()> &format)
{
    if (!dataset)
        return;
    const auto apply = [dataset, fieldName, format] {
        if (Data::Field *field = dataset->findField(fieldName))
            field->setDisplayFormat(format());
    };
    apply();
    QObject::connect(dataset, &Data::Dataset::afterOpen, dataset, apply);
}

// A footer summary under the column; `keepWidth` keeps the column's width when the view fits
// its columns to its width.
TQGridColumnRules::Rule footerSummary(Ui::GridSummaryKind kind, const char *format, bool keepWidth)
{
    return [kind, format, keepWidth](Ui::GridColumn *column) {
        column->footerKind = kind;
        column->footerFormat = QString::fromLatin1(format);
        if (keepWidth)
            column->autoWidthSizable = false;
    };
}

// The rows hanging off a ticket: their identity columns cannot be edited, key row_id. The
// program alone reads those columns (the row's number and its copy's, the ticket it hangs off,
// the time of its last change): the site is not shown them.
void setUpCompanionRows(Ui::GridTableView *view, Data::DataSource *dataSource, TQGridColumnRules &rules)
{
    InitQGridFromFields(nullptr, view, dataSource);
    view->keyFieldNames = QStringLiteral("row_id");
    view->setFooterVisible(true);
    rules.hidden = CompanionSystemColumns;
}

} // namespace

bool InitQGridTicket(Ui::Grid *, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName)
{
    Data::DataSource *source = OwnedDataSource(owner, dataSourceName);
    InitQGridFromFields(owner, view, source);
    view->keyFieldNames = QStringLiteral("serial_number");
    ShowGroupByBox(view, true);

    const bool tickets = owner && IsOfClass(owner, "TDMTickets");
    const bool inOut = tickets && askOwner(owner, "GetAllowInOut");
    const bool trailer1 = tickets && askOwner(owner, "GetAllowTrailer1");
    const bool trailer2 = tickets && askOwner(owner, "GetAllowTrailer2");

    TQGridColumnRules rules;
    rules.readOnly = {"serial_number", "ticket_date_date", "DateOnly", "manual_gross", "manual_tare", "overload", "edited_by",
                      "edit_date", "edit_count", "net", "net_3", "total_tare", "ticket_gross", "ticket_net", "ticket_tare",
                      "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ml_uuid", "last_modified"};
    rules.checkBoxes = {"manual_gross", "manual_tare", "overload", "driver_on_scale"};
    Data::Dataset *dataset = view->dataSet();
    // The columns show as their fields do, before the rules of the table.
    for (Ui::GridColumn *column : view->columns())
        if (const Data::Field *field = dataset ? dataset->findField(column->fieldName) : nullptr)
            column->visible = ShownInGridAtFirst(field);
    auto conditional = [&](const char *field, std::function<void(Ui::GridColumn *)> editor, bool allowed) {
        rules.add(QString::fromLatin1(field), editor);
        if (tickets)
            rules.add(QString::fromLatin1(field), VisibleRule(allowed));
    };
    rules.add(QStringLiteral("ticket_date"), OwnerEditorRule(owner, "cxEditRepositoryTicketDateEditTicketDate"));
    conditional("time_in", OwnerEditorRule(owner, "cxEditRepositoryTicketDateEditTicketDate"), inOut);
    rules.add(QStringLiteral("truck_id"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxTruckID"));
    conditional("trailer_1", OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxTrailer1"), trailer1);
    conditional("trailer_2", OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxTrailer2"), trailer2);
    rules.add(QStringLiteral("vehicle_type"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("customer_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCustomer));
    rules.add(QStringLiteral("company_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    rules.add(QStringLiteral("contract_id"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxContractID"));
    rules.add(QStringLiteral("purchase_order"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxPurchaseOrder"));
    rules.add(QStringLiteral("item"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxItemID"));
    rules.add(QStringLiteral("ticket_unit"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    rules.add(QStringLiteral("material_code"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxMaterial));
    rules.add(QStringLiteral("source"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    if (tickets)
        rules.add(QStringLiteral("zone"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxZoneID"));
    else if (owner && IsOfClass(owner, "TDMTicketsPrint"))
        rules.add(QStringLiteral("zone"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxNewZoneID"));
    rules.add(QStringLiteral("placed_at"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxPlacedAt"));
    rules.add(QStringLiteral("station"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxStation"));
    rules.add(QStringLiteral("weighed_by"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxWeighedBy"));
    rules.add(QStringLiteral("image_driver_signature"), OwnerEditorRule(owner, "cxEditRepositoryTicketImageDriverSignature"));
    rules.add(QStringLiteral("gross"), OwnerEditorRule(owner, "cxEditRepositoryTicketCalcGross"));
    rules.add(QStringLiteral("tare"), OwnerEditorRule(owner, "cxEditRepositoryTicketCalcTare"));
    conditional("trailer_1_tare", OwnerEditorRule(owner, "cxEditRepositoryTicketCalcTare"), trailer1);
    conditional("trailer_2_tare", OwnerEditorRule(owner, "cxEditRepositoryTicketCalcTare"), trailer2);
    if (tickets && !trailer1 && !trailer2)
        rules.add(QStringLiteral("total_tare"), VisibleRule(false));
    rules.add(QStringLiteral("item_uom"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
    rules.add(QStringLiteral("moisture"), OwnerEditorRule(owner, "erTicketLookupComboBoxMoisture"));
    rules.add(QStringLiteral("driver"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxDriver"));
    rules.add(QStringLiteral("carrier_id"), OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxCarrierID"));
    conditional("carrier_id_trailer_1", OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxCarrierTrailer1"), trailer1);
    conditional("carrier_id_trailer_2", OwnerEditorRule(owner, "cxEditRepositoryTicketLookupComboBoxCarrierTrailer2"), trailer2);
    if (Ui::EditRepositoryItem *state = ticketStateLookup(owner))
        rules.add(QStringLiteral("parent_serial_number"), [state](Ui::GridColumn *column) { column->repositoryItem = state; });
    rules.add(QStringLiteral("payment_method"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentMethods));
    rules.apply(view);
    for (Ui::GridColumn *column : view->columns())
        if (column->fieldName.compare(QStringLiteral("serial_number"), Qt::CaseInsensitive) == 0 ||
            column->fieldName.compare(QStringLiteral("ticket_number"), Qt::CaseInsensitive) == 0 ||
            column->fieldName.compare(QStringLiteral("ticket_date"), Qt::CaseInsensitive) == 0)
            column->fixed = true;
    ApplySelectionOptions(view);
    view->columnsChanged();
    return true;
}

bool InitQGridTicketAgri(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    InitQGridFromFields(owner, view, OwnedDataSource(owner, QStringLiteral("DataSourceTicket")));
    forbidChanges(view);
    view->keyFieldNames = QStringLiteral("serial_number");
    view->setFooterVisible(true);
    TQGridColumnRules rules;
    rules.hidden = {"ticket_date_date", "item_cost_code", "tare", "ticket_tare", "ticket_net", "conversion_factor_1",
                    "conversion_factor_2", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare", "ticket_trailer_1_tare",
                    "ticket_trailer_2_tare", "ticket_total_tare", "overload", "manual_gross", "manual_tare", "invoice_number",
                    "time_in", "ticket_number_prefix", "weighed_by", "edited_by", "edit_count", "edit_date", "ml_uuid",
                    "last_modified", "driver_on_scale", "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city",
                    "shipto_province", "shipto_postal_code", "shipto_phone1_description", "shipto_phone1",
                    "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email",
                    "shipto_contact_other", "shipto_note", "parent_serial_number", "item_description", "item_uom", "item_qty",
                    "item_tare", "item_rate", "item_discount_pct", "item_sub_total", "item_taxes_payable", "item_tax_total",
                    "item_total", "payment_method", "payment_reference", "item_discount_unit_price"};
    Data::Dataset *dataset = view->dataSet();
    rules.add(QStringLiteral("ticket_date"), [dataset](Ui::GridColumn *column) {
        column->caption = QStringLiteral("Time");
        keepDisplayFormat(dataset, column->fieldName, shortTimeDisplayFormat);
    });
    rules.add(QStringLiteral("ticket_unit"), footerSummary(Ui::GridSummaryKind::Count, "0", true));
    // A ticket's quantity is its net in its unit's second measure (tonnes for kilograms and
    // tonnes alike, tons for pounds): the footer sums the quantities where they share that
    // measure's factor, and adds no tonnes to tons.
    rules.add(QStringLiteral("net_3"), [](Ui::GridColumn *column) {
        footerSummary(Ui::GridSummaryKind::Sum, ",0.00", true)(column);
        column->footerSameValueField = QStringLiteral("conversion_factor_2");
    });
    rules.apply(view);
    ApplySelectionOptions(view);
    ApplyGridBestFit(view);
    return true;
}

namespace {

// A column that names the record a day's row is read by ("Material ID", "Customer ID").
bool namesTheRecord(const Ui::GridColumn *column)
{
    const QString caption = column->shownCaption();
    return caption == QLatin1String("ID") || caption.endsWith(QLatin1String(" ID"));
}

// A day's totals are read by their figures and the record each row is of: where the panel beside
// the ticket is narrow, its other texts (a material's description, a customer's name) give up
// their room, the longest first, shown shortened and whole in their tooltips, while every
// figure, date, caption and record's ID stays whole; narrower still, the columns scroll sideways
// as the lists beside them do. The types are those of the table as it is now filled.
void letTheTextsShorten(Ui::GridTableView *view)
{
    for (Ui::GridColumn *column : view->columns()) {
        const Data::Field *field = view->fieldOf(column);
        column->shortensWhenNarrow = field && Data::IsStringType(field->dataType()) && !namesTheRecord(column);
    }
}

// Rows in one unit read as they always have: no unit column, the unit in the quantity's caption.
// Rows in more than one unit name each its own (and the quantities' footers sum none of them).
bool inMoreThanOneUnit(Data::Dataset *dataset, const QString &unitColumn)
{
    const Data::Field *unit = dataset && dataset->isActive() ? dataset->findField(unitColumn) : nullptr;
    for (int row = 1; unit && row < dataset->recordCount(); ++row)
        if (dataset->valueAt(row, unit).toString() != dataset->valueAt(0, unit).toString())
            return true;
    return false;
}

void showTheUnitsWhereMixed(Ui::GridTableView *view)
{
    // The totals tables' column of each row's unit (TodaysTotals::UnitColumn).
    const QString unitColumn = QStringLiteral("quantity_unit");
    Ui::GridColumn *unit = view->findColumnByFieldName(unitColumn);
    if (!unit)
        return;
    unit->visible = inMoreThanOneUnit(view->dataSet(), unitColumn);
    view->columnsChanged();
}

} // namespace

bool InitQGridTotalsByDate(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    if (!view)
        return false;
    InitQGridFromFields(nullptr, view, dataSource);
    view->options.checkBoxesOnRows = false;
    view->options.columnAutoWidth = true;
    view->options.groupByBox = false;
    // A page of many rows is searched as the operator types.
    view->options.incrementalSearch = true;
    forbidChanges(view);
    view->setFooterVisible(true);
    // Nothing to add, change or delete in a day's totals: no navigator of greyed buttons.
    view->setNavigatorVisible(false);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("loads_today"), footerSummary(Ui::GridSummaryKind::Sum, "0", false));
    Data::Dataset *dataset = view->dataSet();
    const auto quantity = [dataset](Ui::GridColumn *column) {
        footerSummary(Ui::GridSummaryKind::Sum, ",0.00", false)(column);
        // Tonnes and tons are never added: the day's sum stands where the rows are in one unit.
        column->footerSameValueField = QStringLiteral("quantity_unit");
        // The rows show the quantity as the footer sums it: two decimals, not as the sum falls.
        keepDisplayFormat(dataset, column->fieldName, [] { return QStringLiteral(",0.00"); });
    };
    rules.add(QStringLiteral("quantity_today"), quantity);
    // A grain site's totals: the quantity less what the grades take off.
    rules.add(QStringLiteral("net_after_shrink_today"), quantity);
    rules.apply(view);
    showTheUnitsWhereMixed(view);
    letTheTextsShorten(view);
    ApplyGridBestFit(view);
    // The totals are made again with every ticket stored: their columns fit the new figures
    // (a first date under a caption fitted to an empty list would lose its end).
    if (dataset) {
        const QPointer<Ui::GridTableView> shown(view);
        QObject::connect(dataset, &Data::Dataset::rowsReset, dataset, [shown] {
            if (!shown)
                return;
            showTheUnitsWhereMixed(shown);
            letTheTextsShorten(shown);
            ApplyGridBestFit(shown);
        });
    }
    return true;
}

bool InitQGridTicketContainer(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    TQGridColumnRules rules;
    setUpCompanionRows(view, dataSource, rules);
    Data::Dataset *dataset = view->dataSet();
    QString quantityLabel, tareLabel;
    auto labelOf = [dataset](QString &label) {
        return [dataset, &label](Ui::GridColumn *column) {
            if (const Data::Field *field = dataset ? dataset->findField(column->fieldName) : nullptr)
                label = field->displayLabel();
        };
    };
    rules.readOnly = CompanionSystemColumns;
    rules.add(QStringLiteral("total"), HiddenRule());
    rules.add(QStringLiteral("qty"), labelOf(quantityLabel));
    rules.add(QStringLiteral("tare"), labelOf(tareLabel));
    rules.apply(view);
    if (view->columnCount() > 0) {
        Ui::GridBatchUpdate update(view);
        Ui::GridColumn *total = view->createColumn();
        total->setObjectName(view->objectName() + QStringLiteral("ColumnTotal"));
        total->properties.editClass = Ui::EditPropertiesClass::Text;
        total->properties.horzAlignment = Qt::AlignRight;
        total->caption = QStringLiteral("Total");
        total->valueType = QStringLiteral("Float");
        total->expression = QStringLiteral("ROUND(ABS([%1]*[%2]), 2)").arg(quantityLabel, tareLabel);
        total->headerAlignment = Qt::AlignRight;
        total->minWidth = 80;
        total->width = 80;
        total->footerKind = Ui::GridSummaryKind::Sum;
        total->footerFormat = QStringLiteral(",0.00");
        total->autoWidthSizable = false;
    }
    view->columnsChanged();
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridTicketAttachment(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    TQGridColumnRules rules;
    setUpCompanionRows(view, dataSource, rules);
    // The time an attachment was taken is the record's own, like its identity.
    rules.readOnly = CompanionSystemColumns + QStringList{QStringLiteral("created")};
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}
