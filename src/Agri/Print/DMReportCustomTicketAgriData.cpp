// The datasets of the agricultural ticket layouts: the ticket query, the related queries that
// follow it, and the texts built into the module.

#include <QAction>

#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Tickets/TicketReportDatasets.h"

namespace {

// The names of the two macros that the script queries share. createQueries adds them, and
// FDQueryTicketAfterOpen reads the table name back.
const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
// Conditional text that the query resolves for its engine: on ASA and MSSQL it leaves the owner
// prefix with its dot, on other engines nothing. A quoted table name must follow directly, without
// a space.
const QString Dba = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");

// One text for two queries: FDQueryMeasurementUnit finds its row by the ticket's ticket_unit,
// FDQueryItemUnit by its item_uom. A layout can so show both units of a ticket side by side.
QString UnitsText()
{
    return QStringLiteral("SELECT \"unit_id\", \"description\", \"grad_size\", \"unit_label_1\", \"conversion_factor_1\", "
                          "\"rounding_precision_1\", \"unit_label_2\", \"conversion_factor_2\", \"rounding_precision_2\" FROM ")
           + Dba + QStringLiteral("\"vndrel30_measurement_unit\"");
}

} // namespace

// Runs once the report exists, since the datasets are built on frxReport1. Nothing is opened here:
// the related queries start from FDQueryTicket's afterOpen, which is connected at the end.
void TDMReportCustomTicketAgri::createQueries()
{
    m_datasets = std::make_unique<TicketReportDatasets>(this, frxReport1);
    TicketReportDatasets &d = *m_datasets;
    const QString serial = QStringLiteral("serial_number");
    FDQueryTicket = d.makeTicketQuery("FDQueryTicket", "Ticket");
    DataSourceTicket = d.ticketSource();
    // The last two arguments link a related query to the ticket: first the ticket's fields, then
    // the query's own, paired by position and separated by semicolons. Most names are the same on
    // both sides; the unit queries show the order, with ticket_unit or item_uom against unit_id.
    FDQueryCompanyInfo = d.makeQuery("FDQueryCompanyInfo", "CompanyInfo", QStringLiteral("company_id"), QStringLiteral("company_id"));
    FDQueryTruck = d.makeQuery("FDQueryTruck", "Truck", QStringLiteral("truck_id"), QStringLiteral("truck_id"));
    FDQueryContract = d.makeQuery("FDQueryContract", "Order", QStringLiteral("contract_id"), QStringLiteral("contract_id"));
    FDQueryContractItem = d.makeQuery("FDQueryContractItem", "OrderItem", QStringLiteral("contract_id;item"), QStringLiteral("contract_id;item"));
    FDQueryMeasurementUnit = d.makeQuery("FDQueryMeasurementUnit", "MeasurementUnit", QStringLiteral("ticket_unit"), QStringLiteral("unit_id"));
    FDQueryTicketNumber = d.makeQuery("FDQueryTicketNumber", "TicketNumber");
    FDQueryCashSale = d.makeQuery("FDQueryCashSale", "CashSale", serial, serial);
    FDQueryCustomer = d.makeQuery("FDQueryCustomer", "Customer", QStringLiteral("customer_id"), QStringLiteral("customer_id"));
    FDQuerySignatureImage = d.makeQuery("FDQuerySignatureImage", "SignatureImage", serial, serial);
    FDQueryHaulRate = d.makeQuery("FDQueryHaulRate", "Zone", QStringLiteral("contract_id;zone;vehicle_type"),
                                  QStringLiteral("contract_id;zone;vehicle_type"));
    FDQueryWeighedIn = d.makeQuery("FDQueryWeighedIn", "Inbound", serial, serial);
    FDQueryItemUnit = d.makeQuery("FDQueryItemUnit", "ItemUnit", QStringLiteral("item_uom"), QStringLiteral("unit_id"));
    FDQueryAttachment = d.makeQuery("FDQueryAttachment", "Attachment", serial, serial);
    FDQueryContainer = d.makeQuery("FDQueryContainer", "Container", serial, serial);
    // These two have no second name and no link to the ticket. They only serve
    // FDQueryTicketAfterOpen, which turns the ticket's trucks and contracts into row ids with
    // them.
    FDQueryTruckRowID = d.makeQuery("FDQueryTruckRowID", nullptr);
    FDQueryContractRowID = d.makeQuery("FDQueryContractRowID", nullptr);
    // Needs the queries made above, as it sets their texts through the member pointers.
    setBuiltInTexts();

    // The macros of the script queries and their defaults, until a selection sets them.
    FDQueryTicket->macros().add(TableName).setAsIdentifier(QStringLiteral("shipment_ticket"));
    FDQueryTicket->macros().add(WhereClause).setAsRaw(NewestTicketWhere());
    // A condition that no row meets, so these three give an empty result until the ticket's row
    // ids are known.
    for (Data::Query *query : {FDQueryTruck, FDQueryContract, FDQueryContractItem})
        query->macros().add(WhereClause).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    // Each default table is "shipment_ticket" with the suffix that FDQueryTicketAfterOpen passes
    // for the same query, as in shipment_ticket_container for "_container". A changed suffix has
    // to change in both places.
    const std::pair<Data::Query *, const char *> companions[] = {{FDQuerySignatureImage, "shipment_ticket_image_driver_signature"},
                                                                 {FDQueryAttachment, "shipment_ticket_attachment"},
                                                                 {FDQueryContainer, "shipment_ticket_container"}};
    for (const auto &[query, table] : companions) {
        query->macros().add(TableName).setAsIdentifier(QString::fromLatin1(table));
        query->macros().add(WhereClause).setAsRaw(NewestTicketWhere());
    }

    connect(FDQueryTicket, &Data::Dataset::afterOpen, this, &TDMReportCustomTicketAgri::FDQueryTicketAfterOpen);
    connect(FDQueryTicket, &Data::Dataset::afterClose, this, &TDMReportCustomTicketAgri::FDQueryTicketAfterClose);
    connect(FDQueryCashSale, &Data::Dataset::afterOpen, this, &TDMReportCustomTicketAgri::FDQueryCashSaleAfterOpen);
    // FDQueryCashSale is not in this list because its own handler gives its fields their aliases
    // before it formats them.
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryTruck, FDQueryContract, FDQueryContractItem, FDQueryCustomer,
                               FDQueryHaulRate, FDQueryWeighedIn, FDQueryAttachment, FDQueryContainer})
        connect(query, &Data::Dataset::afterOpen, this, &TDMReportCustomTicketAgri::RelatedQueryAfterOpen);
}

// Sets the texts that are fixed in the program. The ticket, truck, contract and the other
// remaining queries get none here.
void TDMReportCustomTicketAgri::setBuiltInTexts()
{
    FDQueryMeasurementUnit->setSql(UnitsText());
    FDQueryItemUnit->setSql(UnitsText());
    // Reads every registered ticket table, not just the ticket's own, with the highest next number
    // first.
    FDQueryTicketNumber->setSql(
        QStringLiteral("SELECT \"table_name\", \"description\", \"label\", \"prefix\", \"prefix_seperator\", \"next_ticket_number\", "
                       "\"report_path\", \"report_file_name\", \"printer_name\", \"copies\", \"pdf_write\", \"pdf_open\", \"pdf_folder\", "
                       "\"pdf_file_name_format\" FROM ")
        + Dba + QStringLiteral("\"vndrel30_ticket_number\" ORDER BY \"next_ticket_number\" DESC"));
    FDQuerySignatureImage->setSql(QStringLiteral("SELECT \"serial_number\", \"image_driver_signature\" FROM ") + Dba
                                  + QStringLiteral("\"&table_name\" &where_clause"));
    // time_in is read whole and also split into DateOnly and TimeIn, so a layout can place the
    // date and the time apart. The serial number links the row to the ticket, and :table_name
    // narrows it further, as the same serial number could occur in another ticket table.
    FDQueryWeighedIn->setSql(
        QStringLiteral("SELECT \"row_id\", { fn CONVERT(\"time_in\", DATE) } AS \"DateOnly\", \"note\", "
                       "{ fn CONVERT(\"time_in\", TIME) } AS \"TimeIn\", \"weight_in\", { fn CONVERT(\"time_out\", TIME) } AS \"TimeOut\", "
                       "\"weight_out\", \"truck_id\", \"tare\", \"trailer_1\", \"trailer_1_tare\", \"trailer_2\", \"trailer_2_tare\", "
                       "\"customer_id\", \"contract_id\", \"purchase_order\", \"item\", \"material_code\", \"source\", \"placed_at\", "
                       "\"station\", \"company_id\", \"weighed_by\", \"serial_number\", \"ticket_table\", \"qty_in\", \"is_manual\", "
                       "\"time_in\", \"time_out\", container_data, attachment_data FROM ")
        + Dba
        + QStringLiteral("\"vndrel30_weighed_in\" WHERE \"serial_number\" IS NOT NULL AND \"ticket_table\" = :table_name "
                         "ORDER BY \"time_in\" ASC"));
    // Both lists are read without a condition; they pair the ids a ticket carries with the row ids
    // of the master tables. A contract is listed with its customer as well as its own id.
    FDQueryTruckRowID->setSql(QStringLiteral("SELECT \"row_id\", \"truck_id\" FROM ") + Dba + QStringLiteral("\"vndrel30_truck\""));
    FDQueryContractRowID->setSql(QStringLiteral("SELECT \"row_id\", \"customer_id\", \"contract_id\" FROM ") + Dba
                                 + QStringLiteral("\"vndrel30_contract\""));
}

void TDMReportCustomTicketAgri::mapIntegersOnPostgres()
{
    // Layouts compare and format the ticket's numbers as 32-bit integers, as on the other
    // engines; PostgreSQL gives bigint for counts and for columns a custom script adds.
    Data::Connection *connection = FDQueryTicket->connection();
    // A query without a connection is left as it is. The mapping covers every bigint column of the
    // ticket query, so the values have to fit 32 bits, at most 2147483647.
    if (connection && connection->rdbmsKind() == Data::Engine::PostgreSQL)
        FDQueryTicket->addFieldTypeMapping(Data::FieldType::LargeInt, Data::FieldType::Integer);
}

// Brings the related queries to the tickets just read. Opening one fires its own afterOpen within
// this call, so its fields have their aliases before the next query is opened.
void TDMReportCustomTicketAgri::FDQueryTicketAfterOpen(Data::Dataset *dataSet)
{
    TicketReportDatasets &d = *m_datasets;
    d.aliasFields(dataSet);
    // The table the open query really reads, taken from its macro; the companion tables and the
    // :table_name filters below have to follow the same one.
    const QString tableName = FDQueryTicket->macroByName(TableName).value();
    TicketReportDatasets::RefreshOrOpen(FDQueryCompanyInfo);
    TicketReportDatasets::RefreshOrOpen(FDQueryTicketNumber);

    TicketReportDatasets::OpenWithRowIds(FDQueryTruck, QStringLiteral("\"row_id\""), d.collectTruckRowIds(FDQueryTruckRowID));
    // Collected once and used twice: the contracts are found by their own row_id, their items by
    // the contract_row_id that points to it.
    const QStringList orders = d.collectContractRowIds(FDQueryContractRowID);
    TicketReportDatasets::OpenWithRowIds(FDQueryContract, QStringLiteral("\"row_id\""), orders);
    TicketReportDatasets::OpenWithRowIds(FDQueryContractItem, QStringLiteral("\"contract_row_id\""), orders);

    TicketReportDatasets::OpenByTicketTable(FDQueryCashSale, tableName);
    // The companion tables are named after the ticket table, so this needs the table name and a
    // suffix instead of row ids.
    d.openCompanionQuery(FDQuerySignatureImage, tableName, QStringLiteral("_image_driver_signature"));
    d.openCompanionQuery(FDQueryAttachment, tableName, QStringLiteral("_attachment"));
    d.openCompanionQuery(FDQueryContainer, tableName, QStringLiteral("_container"));
    TicketReportDatasets::OpenByTicketTable(FDQueryWeighedIn, tableName);
}

// Closes the same ten queries that FDQueryTicketAfterOpen opens, so no layout shows rows of an
// earlier ticket. A query added there belongs in this list too.
void TDMReportCustomTicketAgri::FDQueryTicketAfterClose(Data::Dataset *)
{
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryTruck, FDQueryContract, FDQueryContractItem, FDQueryTicketNumber,
                               FDQueryCashSale, FDQuerySignatureImage, FDQueryAttachment, FDQueryContainer, FDQueryWeighedIn})
        query->close();
}

// Shared by nine queries; the argument tells which of them has just opened.
void TDMReportCustomTicketAgri::RelatedQueryAfterOpen(Data::Dataset *dataSet)
{
    m_datasets->aliasFields(dataSet);
}

void TDMReportCustomTicketAgri::FDQueryCashSaleAfterOpen(Data::Dataset *dataSet)
{
    m_datasets->aliasFields(dataSet);
    const QString money = QStringLiteral("#,##0.00; {-#,##0.00)");
    const QString unitPrice = QStringLiteral("#,##0.0000; {-#,##0.0000)");
    // Amounts get two decimals and unit prices four. The pairs point to the two local strings,
    // which outlive the loop. The field found is used without a check, so the result has to
    // contain all seven columns.
    const std::pair<const char *, const QString *> formats[] = {
        {"payment_total", &money}, {"material_unit_price", &unitPrice}, {"material_additional_fee", &money}, {"material_tax", &money},
        {"delivery_unit_price", &unitPrice}, {"delivery_additional_fee", &money}, {"delivery_tax", &money}};
    for (const auto &[name, format] : formats) {
        Data::Field *field = dataSet->fieldByName(QString::fromLatin1(name));
        // A column that comes as text keeps its own display, since a number format does not apply
        // to it.
        if (Data::IsNumericType(field->dataType()))
            field->setDisplayFormat(*format);
    }
}
