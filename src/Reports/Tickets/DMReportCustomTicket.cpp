/*
 * Selects stored tickets through one ticket query, whose table and WHERE clause are macros, and
 * has the report engine turn the rows into pages. Each selection closes that query, sets its
 * macros and parameter and opens it again; its afterOpen signal leads on to the related records,
 * and only then is the report prepared and put out. The query and the engine are shared by all the
 * print, select and design calls, so each of these replaces what the one before it left. Selecting
 * can also be split from printing: SelectTicket prepares the pages and PrintPrepared puts them
 * out.
 */
#include "Reports/Tickets/DMReportCustomTicket.h"

#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/TicketFormatChooser.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Reports/Tickets/WeighInTicketWeights.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The single-ticket clause takes its number as a bound parameter, the list clause as a macro
// written into the text. SelectTicket also compares the query's current clause with OneTicketWhere
// to learn whether one ticket is selected.
const QString OneTicketWhere = QStringLiteral("WHERE serial_number = :serial_number");
const QString ListWhere = QStringLiteral("WHERE serial_number IN (&serial_number_list)");

// The text is itself put into a macro and contains "&table_name", so the inner SELECT follows
// whatever table the query is set to. In an empty table MAX gives null, which equals no serial
// number, and no row comes back.
QString NewestTicketWhere()
{
    return QStringLiteral("WHERE serial_number = (SELECT MAX(serial_number) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\")");
}

// Serial numbers come from rows the operator chose; anything that is not a whole number is
// refused before it can reach the statement.
QList<qint64> SerialNumbers(const QStringList &entries)
{
    QList<qint64> numbers;
    for (const QString &entry : entries) {
        bool ok = false;
        // Blanks around a number are allowed: " 1042 " gives 1042. An empty entry, "10a" or a
        // number too large for 64 bits fails, and one such entry refuses the whole list. Order and
        // duplicates are kept.
        const qint64 number = entry.trimmed().toLongLong(&ok);
        if (!ok)
            throw VdError(QStringLiteral("\"%1\" is not a ticket serial number.").arg(entry));
        numbers << number;
    }
    return numbers;
}

// A column name cannot be bound as a parameter, so it goes into ORDER BY as raw text; this check
// is what keeps other SQL out of it.
QString SortColumn(const QString &name)
{
    if (!Data::SqlPreprocessor::isIdentifier(name))
        throw VdError(QStringLiteral("\"%1\" is not a column of the ticket query.").arg(name));
    return name;
}

} // namespace

// The order matters: createQueries hands the engine made by createReport to the datasets, and the
// SQL can be loaded only into queries that exist.
TDMReportCustomTicket::TDMReportCustomTicket(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomTicket"));
    createReport();
    createQueries();
    ReportFolder = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
    // The queries missing from this list get their SQL in createQueries. A new query needs one or
    // the other before it is opened.
    for (Data::Query *query : {FDQueryAttachment, FDQueryCashSale, FDQueryCompanyInfo, FDQueryContainer, FDQueryContract,
                               FDQueryContractItem, FDQueryCustomer, FDQueryHaulRate, FDQueryMaterial, FDQueryTicket,
                               FDQueryTruck, FDQueryWeighedIn})
        LoadQuerySQL(QStringLiteral("DMReportTicket"), query);
    // The address of PrintAction is passed, not its value, so an action assigned to the public
    // member later can still be found.
    m_datasets->connectPrintActionEvents(frxPDFExport1, &PrintAction);
    TicketReportDatasets::LoadMailExportSettings(frxMailExport1);
    m_datasets->bindConnection();
}

TDMReportCustomTicket::~TDMReportCustomTicket()
{
    // The related queries must not hear the ticket query close while the module goes.
    disconnect(FDQueryTicket, nullptr, this, nullptr);
}

void TDMReportCustomTicket::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->setReportName(QStringLiteral("Ticket"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxReport1->printOptions().printMode = Report::PrintMode::Join;
    frxReport1->printOptions().printOnSheet = 0;
    connect(frxReport1, &Report::ReportEngine::beginDoc, this, &TDMReportCustomTicket::frxReport1BeginDoc);
    connect(frxReport1, &Report::ReportEngine::printReport, this, &TDMReportCustomTicket::frxReport1PrintReport);
    connect(frxReport1, &Report::ReportEngine::printPage, this, &TDMReportCustomTicket::frxReport1PrintPage);
    dxOpenFileDialog1 = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("dxOpenFileDialog1"), this);
    createPdfExport();
    createMailExport();
    createActions();
}

void TDMReportCustomTicket::createQueries()
{
    m_datasets = std::make_unique<TicketReportDatasets>(this, frxReport1);
    // The first name is the object's, the second the dataset name that layouts use, and the two
    // may differ: FDQueryContract is "Order", FDQueryHaulRate is "Zone" and FDQueryWeighedIn is
    // "Inbound". Changing a second name breaks the layouts that refer to it.
    const auto makeQuery = [this](const char *name, const char *userName, const QString &masterFields = {},
                                  const QString &indexFields = {}) {
        return m_datasets->makeQuery(name, userName, masterFields, indexFields);
    };
    // Comes before the lines below it because the data source and the report dataset that the
    // weights are installed on both belong to this query.
    FDQueryTicket = m_datasets->makeTicketQuery("FDQueryTicket", "Ticket");
    DataSourceTicket = m_datasets->ticketSource();
    WeighInTicketWeights::Install(m_datasets->reportDatasetOf(FDQueryTicket));

    const QString serial = QStringLiteral("serial_number");
    // The first list names the master's columns and the second this query's own, paired by
    // position. Most pairs share a name; the two unit queries do not.
    FDQueryCompanyInfo = makeQuery("FDQueryCompanyInfo", "CompanyInfo", QStringLiteral("company_id"), QStringLiteral("company_id"));
    FDQueryTruck = makeQuery("FDQueryTruck", "Truck", QStringLiteral("truck_id"), QStringLiteral("truck_id"));
    FDQueryContract = makeQuery("FDQueryContract", "Order", QStringLiteral("contract_id"), QStringLiteral("contract_id"));
    FDQueryContractItem = makeQuery("FDQueryContractItem", "OrderItem", QStringLiteral("contract_id;item"), QStringLiteral("contract_id;item"));
    // Reads the same table as FDQueryItemUnit further down. Two queries are needed because a
    // ticket's ticket_unit and item_uom may point to different units at the same time.
    FDQueryMeasurementUnit = makeQuery("FDQueryMeasurementUnit", "MeasurementUnit", QStringLiteral("ticket_unit"), QStringLiteral("unit_id"));
    FDQueryTicketNumber = makeQuery("FDQueryTicketNumber", "TicketNumber");
    FDQueryCashSale = makeQuery("FDQueryCashSale", "CashSale", serial, serial);
    FDQueryCustomer = makeQuery("FDQueryCustomer", "Customer", QStringLiteral("customer_id"), QStringLiteral("customer_id"));
    FDQueryMaterial = makeQuery("FDQueryMaterial", "Material", QStringLiteral("material_code"), QStringLiteral("material_code"));
    FDQuerySignatureImage = makeQuery("FDQuerySignatureImage", "SignatureImage", serial, serial);
    FDQueryHaulRate = makeQuery("FDQueryHaulRate", "Zone", QStringLiteral("contract_id;zone;vehicle_type"),
                                QStringLiteral("contract_id;zone;vehicle_type"));
    FDQueryWeighedIn = makeQuery("FDQueryWeighedIn", "Inbound", serial, serial);
    FDQueryItemUnit = makeQuery("FDQueryItemUnit", "ItemUnit", QStringLiteral("item_uom"), QStringLiteral("unit_id"));
    FDQueryAttachment = makeQuery("FDQueryAttachment", "Attachment", serial, serial);
    FDQueryContainer = makeQuery("FDQueryContainer", "Container", serial, serial);
    FDQueryTruckRowID = makeQuery("FDQueryTruckRowID", nullptr);
    FDQueryContractRowID = makeQuery("FDQueryContractRowID", nullptr);

    // The owner prefix is written for the two database kinds named here; on another kind the bare
    // table name is left.
    const QString dba = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}");
    const QString units = QStringLiteral("SELECT unit_id, description, grad_size, unit_label_1, conversion_factor_1, "
                                         "rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2 FROM ")
                          + dba + QStringLiteral("vndrel30_measurement_unit");
    FDQueryMeasurementUnit->setSql(units);
    FDQueryItemUnit->setSql(units);
    // The descending order puts the row with the highest next number first.
    FDQueryTicketNumber->setSql(QStringLiteral("SELECT table_name, description, label, prefix, prefix_seperator, next_ticket_number, "
                                               "report_path, report_file_name, printer_name, copies, pdf_write, pdf_open, pdf_folder, "
                                               "pdf_file_name_format FROM ")
                                + dba + QStringLiteral("vndrel30_ticket_number ORDER BY next_ticket_number DESC"));
    FDQuerySignatureImage->setSql(QStringLiteral("SELECT serial_number, image_driver_signature FROM ") + dba
                                  + QStringLiteral("\"&table_name\" &where_clause"));
    FDQuerySignatureImage->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket_image_driver_signature"));
    // The clause names "&table_name" as well, so it looks for the newest serial number in the
    // signature table set just above, not in the ticket table.
    FDQuerySignatureImage->macroByName(QStringLiteral("where_clause")).setAsRaw(NewestTicketWhere());
    FDQueryTruckRowID->setSql(QStringLiteral("SELECT row_id, truck_id FROM ") + dba + QStringLiteral("vndrel30_truck"));
    FDQueryContractRowID->setSql(QStringLiteral("SELECT row_id, customer_id, contract_id FROM ") + dba + QStringLiteral("vndrel30_contract"));

    // Opening the ticket query is what sets the related queries going, so code that opens it need
    // not open them itself. The cash sale has a slot of its own; the unit, ticket number,
    // signature and row id queries are not connected here.
    connect(FDQueryTicket, &Data::Dataset::afterOpen, this, &TDMReportCustomTicket::FDQueryTicketAfterOpen);
    connect(FDQueryTicket, &Data::Dataset::afterClose, this, &TDMReportCustomTicket::FDQueryTicketAfterClose);
    connect(FDQueryCashSale, &Data::Dataset::afterOpen, this, &TDMReportCustomTicket::FDQueryCashSaleAfterOpen);
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryTruck, FDQueryContract, FDQueryContractItem, FDQueryCustomer,
                               FDQueryMaterial, FDQueryHaulRate, FDQueryWeighedIn, FDQueryAttachment, FDQueryContainer})
        connect(query, &Data::Dataset::afterOpen, this, &TDMReportCustomTicket::RelatedQueryAfterOpen);
}

Report::ReportDataset *TDMReportCustomTicket::reportDatasetOf(Data::Dataset *query) const
{
    return m_datasets->reportDatasetOf(query);
}

// ---- Ticket Format ----

void TDMReportCustomTicket::LoadTicketFormat(const QString &fileName)
{
    // Should the chooser raise an error, the requested name stays in place. Otherwise the next
    // statement replaces it with the file really used.
    TicketFormatFile = fileName;
    TicketFormatFile = ChooseTicketFormatFile(
        dxOpenFileDialog1, fileName, ReportFolder, DefaultTicketFormatFile,
        QStringLiteral("Vendrel will temporarily use the following Ticket Format file:\n\n%1"));
    try {
        frxReport1->loadFromFile(TicketFormatFile);
    } catch (const Report::LayoutError &error) {
        // The reader's words say what is wrong, not with which file: the site must find it.
        QString why = error.message();
        // The message follows a colon, so "Unexpected end" becomes "unexpected end". An empty
        // message has no first character to change.
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        throw Report::LayoutError(QStringLiteral("The ticket layout %1 cannot be read: %2")
                                      .arg(QDir::toNativeSeparators(TicketFormatFile), why));
    }
}

void TDMReportCustomTicket::DesignTicket(const QString &tableName, int serialNumber)
{
    // The format is loaded again from disk, so the designer starts from the file as it is now and
    // not from the copy in memory.
    if (!TicketFormatFile.isEmpty() && QFileInfo::exists(TicketFormatFile))
        frxReport1->loadFromFile(TicketFormatFile);
    FDQueryTicket->close();
    // The newest ticket is found by the database when the query opens, so this branch needs no
    // parameter.
    if (serialNumber == -1) {
        FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(NewestTicketWhere());
    } else {
        FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(OneTicketWhere);
        ensureSerialParam();
        FDQueryTicket->paramByName(QStringLiteral("serial_number")).setAsInteger(serialNumber);
    }
    setTableName(tableName);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."), SelectProgressAfterMs);
    if (TicketFormatFile.isEmpty())
        throw VdError(QStringLiteral("No Ticket Format file name is set."));
    // The file last opened or saved in the designer is the ticket format from now on.
    LoadTicketFormat(Report::LayoutDesigner::Design(TicketFormatFile, frxReport1));
}

// ---- Selection and printing ----

void TDMReportCustomTicket::ensureSerialParam()
{
    // The ":serial_number" placeholder arrives through the where_clause macro, so the parameter
    // may not exist yet. Each use of paramByName for it in this module comes after a call of this
    // method; calling it again adds nothing.
    if (!FDQueryTicket->findParam(QStringLiteral("serial_number")))
        FDQueryTicket->params().add(QStringLiteral("serial_number"), Data::FieldType::Integer);
}

void TDMReportCustomTicket::setTableName(const QString &tableName)
{
    // Only a ticket table of the register can be printed; its name is an identifier.
    FDQueryTicket->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
}

void TDMReportCustomTicket::SelectTicket(const QString &tableName, int serialNumber)
{
    ensureSerialParam();
    Data::Macro &where = FDQueryTicket->macroByName(QStringLiteral("where_clause"));
    // The clause is compared too because the other two can mislead. After ticket 1042 is selected,
    // PrintLastTicket on the same table leaves the parameter at 1042 while the query holds the
    // newest ticket; only the clause shows the difference.
    const bool unchanged = FDQueryTicket->macroByName(QStringLiteral("table_name")).value() == tableName
                           && FDQueryTicket->paramByName(QStringLiteral("serial_number")).asInteger() == serialNumber
                           && where.value() == OneTicketWhere;
    // A closed query holds no row to refresh, so it is selected anew even when its settings match.
    if (!unchanged || !FDQueryTicket->isActive()) {
        selectOneTicket(tableName, serialNumber);
        readSelectedTicket(false);
    } else if (FDQueryTicket->isActive()) {
        readSelectedTicket(true);
    }
    // Print options keep their values, so a page range left from an earlier print would otherwise
    // cut this ticket short.
    frxReport1->printOptions().pageNumbers.clear();
    frxReport1->prepareReport(true);
}

// Leaves the query closed but ready. The caller either opens it or adds it to a trip of reads made
// ahead.
void TDMReportCustomTicket::selectOneTicket(const QString &tableName, int serialNumber)
{
    FDQueryTicket->close();
    FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(OneTicketWhere);
    ensureSerialParam();
    FDQueryTicket->paramByName(QStringLiteral("serial_number")).setAsInteger(serialNumber);
    setTableName(tableName);
}

void TDMReportCustomTicket::readSelectedTicket(bool again)
{
    Data::Connection *program = FDQueryTicket->connection();
    const QString text = QStringLiteral("Reading the ticket...");
    // Never used by name, but it must live to the end of the method: the related queries open
    // while the ticket query does, and this sets their progress delay.
    const TicketReportDatasets::ReadsShowProgressAfter related(SelectProgressAfterMs);
    // A ticket opened anew comes with its related records in one trip, unless a trip made ahead
    // holds them; the same ticket again refreshes its row alone.
    TReadsAhead ahead;
    // Four things must hold for a trip of its own: a newly selected ticket, a connection, reads
    // that can go beside the window, and no rows already held for this query. Otherwise the query
    // is simply opened or refreshed below.
    if (!again && program && ReadsGoBeside(*program) && !TReadsAhead::RowsFor(*FDQueryTicket)) {
        // Both values are copied out first, because ReadAheadOfTicket closes the query and sets
        // them again.
        const QString tableName = FDQueryTicket->macroByName(QStringLiteral("table_name")).value();
        const int serialNumber = FDQueryTicket->paramByName(QStringLiteral("serial_number")).asInteger();
        ReadAheadOfTicket(ahead, tableName, serialNumber);
        // A read that does not complete ends the selection here, before the query is opened or a
        // report prepared. The trip object is declared outside this block so that its rows are
        // still there when the queries open on them.
        if (!ahead.Read(*program, text, SelectProgressAfterMs))
            throw Data::AbortError();
    }
    if (again && program && ReadsGoBeside(*program))
        RefreshBesideTheWindow(*FDQueryTicket, text, SelectProgressAfterMs);
    else if (again)
        FDQueryTicket->refresh();
    else
        OpenBesideTheWindow(*FDQueryTicket, text, SelectProgressAfterMs);
}

// The ticket goes in first, since the related reads depend on its row. The query is left closed,
// so a following SelectTicket for the same ticket takes the opening path and can use these rows.
// The caller must keep its TReadsAhead alive until then.
void TDMReportCustomTicket::ReadAheadOfTicket(TReadsAhead &ahead, const QString &tableName, int serialNumber)
{
    selectOneTicket(tableName, serialNumber);
    ahead.Add(*FDQueryTicket);
    readAheadOfRelated(ahead, tableName);
}

// Unlike SelectTicket, closes and reads the ticket every time, even when the same one is already
// open.
void TDMReportCustomTicket::PrintTicket(const QString &tableName, int serialNumber, bool preview, int count)
{
    FDQueryTicket->close();
    FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(OneTicketWhere);
    ensureSerialParam();
    FDQueryTicket->paramByName(QStringLiteral("serial_number")).setAsInteger(serialNumber);
    setTableName(tableName);
    const TicketReportDatasets::ReadsShowProgressAfter related(SelectProgressAfterMs);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."), SelectProgressAfterMs);
    prepareAndOutput(preview, count);
}

// The serial_number parameter keeps its old value here, as this clause does not use it.
void TDMReportCustomTicket::PrintLastTicket(const QString &tableName, bool preview, int count)
{
    FDQueryTicket->close();
    FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(NewestTicketWhere());
    setTableName(tableName);
    const TicketReportDatasets::ReadsShowProgressAfter related(SelectProgressAfterMs);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."), SelectProgressAfterMs);
    prepareAndOutput(preview, count);
}

void TDMReportCustomTicket::PrintTicketList(const QString &tableName, const QStringList &serialNumbers, bool preview, int count)
{
    // An empty list would give "IN ()", which is not valid SQL.
    if (serialNumbers.isEmpty())
        return;
    // Converted before the query is touched, so a bad entry raises its error while the earlier
    // selection still stands.
    const QList<qint64> numbers = SerialNumbers(serialNumbers);
    // The list clause names this macro from inside another macro's raw text, so it is added by
    // hand before its value is set below.
    FDQueryTicket->macros().add(QStringLiteral("serial_number_list"));
    FDQueryTicket->close();
    Data::Macro *orderBy = FDQueryTicket->findMacro(QStringLiteral("order_by"));
    // Sorting by a chosen column needs both a name and an order_by macro in the ticket SQL.
    // Failing either, serial numbers decide: for 12 and 7 the clause ends in "IN (12, 7) ORDER BY
    // serial_number", and ticket 7 prints before 12.
    if (!SortFieldName.isEmpty() && orderBy) {
        FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(ListWhere);
        orderBy->setAsRaw(QStringLiteral("ORDER BY ") + SortColumn(SortFieldName));
    } else {
        FDQueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(ListWhere + QStringLiteral(" ORDER BY serial_number"));
    }
    FDQueryTicket->macroByName(QStringLiteral("serial_number_list")).setAsIntegerList(numbers);
    setTableName(tableName);
    const TicketReportDatasets::ReadsShowProgressAfter related(SelectProgressAfterMs);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the tickets..."), SelectProgressAfterMs);
    if (!SortFieldName.isEmpty() && orderBy)
        FDQueryTicket->fieldByName(SortFieldName); // the sort column must be one of the ticket's
    prepareAndOutput(preview, count);
}

// Puts out the pages as last prepared, without reading the ticket again; SelectTicket must have
// run before.
bool TDMReportCustomTicket::PrintPrepared(bool preview, int count)
{
    return m_datasets->output(preview, count, false);
}

// The outcome of the output is not passed on. A caller that must know whether the copies were
// printed uses SelectTicket and then PrintPrepared.
void TDMReportCustomTicket::prepareAndOutput(bool preview, int count)
{
    frxReport1->prepareReport(true);
    m_datasets->output(preview, count, false);
}

// ---- Print options ----

void TDMReportCustomTicket::SetPrinterName(const QString &name)
{
    // The engine's option is the one place the name is kept, and GetPrinterName reads it from
    // there. The shared DMPrinter follows only if it exists.
    frxReport1->printOptions().printer = name;
    if (DMPrinter)
        DMPrinter->SelectPrinter(name);
}

QString TDMReportCustomTicket::GetPrinterName() const
{
    return frxReport1->printOptions().printer;
}

// As in the setters below, the public member and the engine's option are set together. Writing to
// the member directly would not reach the engine.
void TDMReportCustomTicket::SetCopies(int copies)
{
    Copies = copies;
    frxReport1->printOptions().copies = copies;
}

void TDMReportCustomTicket::SetPrintMode(uint8_t mode)
{
    PrintMode = mode;
    // The number is cast without a check, so it must be one of the values of Report::PrintMode.
    frxReport1->printOptions().printMode = Report::PrintMode(mode);
}

void TDMReportCustomTicket::SetPrintOnSheet(int paper)
{
    PrintOnSheet = paper;
    frxReport1->printOptions().printOnSheet = paper;
}

void TDMReportCustomTicket::SetShowPrintDialog(bool show)
{
    ShowPrintDialog = show;
    frxReport1->printOptions().showDialog = show;
}

void TDMReportCustomTicket::SetReprint(bool reprint)
{
    Reprint = reprint;
    // Works on the layout loaded at this moment, so the Ticket Format should be loaded first.
    SetReportObjectVisible(frxReport1, QStringLiteral("ReprintLabel"), reprint);
}

bool TDMReportCustomTicket::IsPrinterInstalled() const
{
    // Asks about the name the engine holds, which starts as "Default", and not about the selection
    // in DMPrinter.
    return Report::IsReportPrinter(GetPrinterName());
}
