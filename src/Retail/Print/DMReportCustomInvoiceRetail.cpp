/*
 * Prints, designs and exports retail invoices from a ticket table chosen by the caller. A
 * selection puts the table name and a where clause into FDQueryInvoice and opens it; its afterOpen
 * handler then takes over for the detail datasets, which hold the rows of all selected invoices
 * together. Preview and PDF export work on the report as the last selection left it, so a Prepare
 * call and a loaded format have to come first. The report engine, its datasets and the export
 * filters belong to this module and live as long as it does.
 */
#include "Retail/Print/DMReportCustomInvoiceRetail.h"

#include <QAction>
#include <QFileInfo>

#include "Accounting/InvoiceQueries.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Reports/Invoices/InvoiceReportCommon.h"
#include "Reports/Tickets/TicketPdfFacts.h"
#include "Reports/Vdfastreporthelper.h"
#include "Platform/Ui/Core/ActionRoutine.h"

namespace {

// The folder the three queries load their SQL from. It differs from the module's object name, so
// changing one does not call for changing the other.
const QString ModuleFolder = QStringLiteral("DMReportInvoiceRetail");
// The first two are macros, which become part of the SQL text; invoice_number is a bound parameter
// and also the field the detail queries are indexed by. All three must match the names used in the
// loaded SQL.
const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
const QString InvoiceNumber = QStringLiteral("invoice_number");

// The names by which retail layouts address the line items' fields.
const char *const InvoiceItemNames[][2] = {
    {"Invoice", "invoice_number"},
    {"Ship Date", "ticket_date"},
    {"Ticket Number", "ticket_number"},
    {"Truck ID", "truck_id"},
    {"Customer ID", "customer_id"},
    {"Order ID", "contract_id"},
    {"PO Number", "purchase_order"},
    {"ShipTo Line1", "placed_at"},
    {"ShipTo Line2", "station"},
    {"Ship Method", "zone"},
    {"Item", "item"},
    {"Material ID", "material_code"},
    {"UOM", "item_uom"},
    {"Gross/Quantity", "item_qty"},
    {"Tare", "item_tare"},
    {"Net", "item_net"},
    {"Description", "item_description"},
    {"Rate", "item_rate"},
    {"Discount Pct", "item_discount_pct"},
    {"Sub Total", "item_sub_total"},
    {"Taxes Payable", "item_taxes_payable"},
    {"Tax Total", "item_tax_total"},
    {"Total", "item_total"},
    {"Note", "shipto_note"},
    {"Payment Method", "payment_method"},
    {"Payment Reference", "payment_reference"},
    {"UOM Description", "item_uom_description"},
    {"Serial Number", "serial_number"},
    {"Parent Serial Number", "parent_serial_number"},
    {"Other1", "Other1"},
    {"Other2", "Other2"},
};

} // namespace

// The order counts: the datasets register with frxReport1, so the report is made first, and the
// SQL can be loaded only into queries that exist. Nothing is opened here; the first selection does
// that.
TDMReportCustomInvoiceRetail::TDMReportCustomInvoiceRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomInvoiceRetail"));
    createReport();
    createDatasets();
    // The two memory tables are left out because they have no SQL of their own.
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryContract, FDQueryInvoice})
        LoadQuerySQL(ModuleFolder, query);
    bindConnection();
}

TDMReportCustomInvoiceRetail::~TDMReportCustomInvoiceRetail()
{
    // The detail datasets must not hear the invoice query close while the module goes.
    disconnect(FDQueryInvoice, nullptr, this, nullptr);
}

// The engine comes first, as both export filters are attached to it. The printer name and the
// report name are starting values that a loaded format may replace.
void TDMReportCustomInvoiceRetail::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->setReportName(QStringLiteral("Invoice"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxPDFExport1 = InvoiceReport::MakePdfExport(this, frxReport1);
    frxMailExport1 = InvoiceReport::MakeMailExport(this, frxReport1);
    // Connected once for every layout: a layout takes part by giving an object the handler name
    // that continuedPageHead compares with.
    connect(frxReport1, &Report::ReportEngine::beforePrint, this, &TDMReportCustomInvoiceRetail::continuedPageHead);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."),
                                            QStringLiteral("Report Designer..."), 179);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TDMReportCustomInvoiceRetail::ActionReportDesignerExecute);
}

// Shows the "continued" heading only on the later pages of an invoice. When the master band of an
// invoice prints, m_invoiceStarting becomes true and the heading of that page is hidden; the first
// detail band sets it to false, so a second page shows the heading. The next invoice's master band
// starts this over.
void TDMReportCustomInvoiceRetail::continuedPageHead(Report::Component *object)
{
    if (object->onBeforePrint.compare(QLatin1String("PageHeaderContinuedOnBeforePrint"), Qt::CaseInsensitive) == 0) {
        object->visible = !m_invoiceStarting;
        return;
    }
    // An invoice's band opens its first page (it starts a new page); any band of its body after
    // it means that the pages to come go on with it.
    const auto *band = dynamic_cast<const Report::Band *>(object);
    // Page headers and footers print between the body's bands and say nothing about where an
    // invoice begins. If they counted, the header of the first page would clear the flag before
    // its own heading was reached.
    if (!band || band->bandKind == Report::BandKind::PageHeader || band->bandKind == Report::BandKind::PageFooter)
        return;
    m_invoiceStarting = band->bandKind == Report::BandKind::MasterData;
}

void TDMReportCustomInvoiceRetail::createDatasets()
{
    // The last argument is the name layouts use for the dataset, so FDQueryContract appears there
    // as "Order". Saved layouts depend on these names.
    FDQueryInvoice = InvoiceReport::MakeReportQuery(this, frxReport1, "FDQueryInvoice", "Invoice");
    FDQueryCompanyInfo = InvoiceReport::MakeReportQuery(this, frxReport1, "FDQueryCompanyInfo", "CompanyInfo");
    FDQueryContract = InvoiceReport::MakeReportQuery(this, frxReport1, "FDQueryContract", "Order");
    // Company and contract rows of several invoices lie in one dataset, and the index lets the
    // layout find those of the current invoice.
    FDQueryCompanyInfo->setIndexFieldNames(InvoiceNumber);
    FDQueryContract->setIndexFieldNames(InvoiceNumber);
    FDMemTableInvoiceItem = InvoiceReport::MakeReportTable(this, frxReport1, "FDMemTableInvoiceItem", "InvoiceItem");
    FDMemTableInvoiceItemTaxSum = InvoiceReport::MakeReportTable(this, frxReport1, "FDMemTableInvoiceItemTaxSum", "InvoiceItemTaxSum");
    // Lines are copied in for printing only, so a field left empty must not stop a row from being
    // posted.
    for (Data::MemTable *table : {FDMemTableInvoiceItem, FDMemTableInvoiceItemTaxSum})
        table->updateOptions().checkRequired = false;
    Report::ReportDataset *items = reportDatasetOf(FDMemTableInvoiceItem);
    // A layout that asks for "Ship Date" gets ticket_date. Removing a pair would leave layouts
    // that use its name without a value.
    for (const auto &[field, name] : InvoiceItemNames)
        items->addFieldAlias(QLatin1String(field), QLatin1String(name));

    FDConnectionLocalSQL = new Data::Connection(this);
    FDConnectionLocalSQL->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    FDConnectionLocalSQL->setLoginPrompt(false);

    // The invoice's data source carries no dataset: every detail dataset holds the rows of all
    // selected invoices, and the layout relates them by invoice number.
    DataSourceInvoice = new Data::DataSource(this);
    DataSourceInvoice->setObjectName(QStringLiteral("DataSourceInvoice"));
    DataSourceContract = new Data::DataSource(FDQueryContract, this);
    DataSourceContract->setObjectName(QStringLiteral("DataSourceContract"));
    DataSourceInvoiceItem = new Data::DataSource(FDMemTableInvoiceItem, this);
    DataSourceInvoiceItem->setObjectName(QStringLiteral("DataSourceInvoiceItem"));
    DataSourceInvoiceItemTaxSum = new Data::DataSource(FDMemTableInvoiceItemTaxSum, this);
    DataSourceInvoiceItemTaxSum->setObjectName(QStringLiteral("DataSourceInvoiceItemTaxSum"));

    // These connections make one open enough: selectInvoices opens only FDQueryInvoice, and the
    // rest follows from its afterOpen.
    connect(FDQueryInvoice, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoiceRetail::FDQueryInvoiceAfterOpen);
    connect(FDQueryCompanyInfo, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoiceRetail::FDQueryCompanyInfoAfterOpen);
    connect(FDQueryContract, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoiceRetail::FDQueryContractAfterOpen);
}

void TDMReportCustomInvoiceRetail::bindConnection()
{
    // Without the database module the queries stay unconnected. The connection is taken once, at
    // construction, so DMDatabase has to exist before this module is made.
    if (!DMDatabase)
        return;
    for (Data::Query *query : {FDQueryInvoice, FDQueryCompanyInfo, FDQueryContract})
        query->setConnection(DMDatabase->GetConnection());
}

Report::ReportDataset *TDMReportCustomInvoiceRetail::reportDatasetOf(const Data::Dataset *dataset) const
{
    return InvoiceReport::ReportDatasetOf(this, dataset);
}

// ---- Invoice format ----

void TDMReportCustomInvoiceRetail::LoadInvoiceFormat(const QString &fileName)
{
    // The name is remembered because ActionReportDesignerExecute loads the same file again before
    // designing.
    InvoiceFormatFileName = fileName;
    frxReport1->loadFromFile(InvoiceFormatFileName);
}

void TDMReportCustomInvoiceRetail::SetShowPrintDialog(bool show)
{
    // Kept in the member and in the engine alike, so that both give the same answer.
    ShowPrintDialog = show;
    frxReport1->printOptions().showDialog = show;
}

// ---- Selection ----

void TDMReportCustomInvoiceRetail::selectInvoices(const QString &tableName, const QString &whereClause, std::optional<int> invoiceNumber)
{
    // Depends on whether a number was passed, not on how many invoices are found. A list with one
    // entry therefore counts as a list and prints without page count and footer number.
    const bool single = invoiceNumber.has_value();
    // The macros change the SQL text, so the query is closed first. Closing also makes sure that
    // the open below fires afterOpen again and the details are renewed.
    FDQueryInvoice->close();
    // Only a ticket table can be printed; its name is an identifier.
    FDQueryInvoice->macroByName(TableName).setAsIdentifier(tableName);
    // The clause goes into the SQL exactly as it stands, without quoting. Both callers here have
    // it built by InvoiceReport.
    FDQueryInvoice->macroByName(WhereClause).setAsRaw(whereClause);
    // Bound after the clause is in place, and only for a single invoice; the clause for a list is
    // made complete with its numbers.
    if (invoiceNumber)
        FDQueryInvoice->paramByName(InvoiceNumber).setAsInteger(*invoiceNumber);
    InvoiceQueries::OpenBeside(*FDQueryInvoice);
    // Page counts and the invoice number in the footer belong to one invoice's pages.
    SetReportObjectVisible(frxReport1, QStringLiteral("MemoPageCount"), single);
    SetReportObjectVisible(frxReport1, QStringLiteral("MemoFooterInvoiceNumber"), single);
    InvoiceReport::PreparePages(frxReport1, true);
}

void TDMReportCustomInvoiceRetail::PrepareInvoice(const QString &tableName, int invoiceNumber)
{
    selectInvoices(tableName, InvoiceReport::OneInvoiceWhere(), invoiceNumber);
}

void TDMReportCustomInvoiceRetail::PreviewInvoice(const QString &tableName, int invoiceNumber)
{
    PrepareInvoice(tableName, invoiceNumber);
    InvoiceReport::ShowPreview(frxReport1);
}

void TDMReportCustomInvoiceRetail::PrepareInvoiceList(const QString &tableName, const QStringList &invoiceNumbers)
{
    // Written as a list also for one entry, so a list prints as a list.
    selectInvoices(tableName, InvoiceReport::InvoiceListWhere(InvoiceReport::InvoiceNumbers(invoiceNumbers)));
}

void TDMReportCustomInvoiceRetail::PreviewInvoiceList(const QString &tableName, const QStringList &invoiceNumbers)
{
    PrepareInvoiceList(tableName, invoiceNumbers);
    InvoiceReport::ShowPreview(frxReport1);
}

void TDMReportCustomInvoiceRetail::DesignInvoice(const QString &tableName, int invoiceNumber)
{
    // The table and number are kept because the designer runs through an action, which takes no
    // arguments.
    m_designTable = tableName;
    m_designInvoice = invoiceNumber;
    // The action opens the query only when it is closed. Left open, it would design with the
    // invoices of the previous selection.
    FDQueryInvoice->close();
    FDQueryInvoice->macroByName(TableName).setAsIdentifier(tableName);
    // -1 asks for the invoice with the highest number as sample data. That clause needs no number,
    // so no parameter is bound.
    if (invoiceNumber == -1) {
        FDQueryInvoice->macroByName(WhereClause).setAsRaw(InvoiceReport::HighestInvoiceWhere());
    } else {
        FDQueryInvoice->macroByName(WhereClause).setAsRaw(InvoiceReport::OneInvoiceWhere());
        FDQueryInvoice->paramByName(InvoiceNumber).setAsInteger(invoiceNumber);
    }
    // Going through the action gives this call the same error display as the menu item. The
    // trigger runs at once, so the designer has finished when this returns.
    ActionReportDesigner->trigger();
}

void TDMReportCustomInvoiceRetail::ActionReportDesignerExecute()
{
    // Picks up changes made to the file since it was loaded. If the file is gone or none was
    // named, the report in memory is designed.
    if (!InvoiceFormatFileName.isEmpty() && QFileInfo::exists(InvoiceFormatFileName))
        frxReport1->loadFromFile(InvoiceFormatFileName);
    // Started from the menu after a preview, the query is still open and its invoices serve as the
    // sample data.
    if (!FDQueryInvoice->isActive())
        InvoiceQueries::OpenBeside(*FDQueryInvoice);
    // The file the designer leaves is the current format from now on.
    const QString shown = InvoiceFormatFileName.isEmpty() ? frxReport1->fileName() : InvoiceFormatFileName;
    const QString saved = InvoiceReport::RunDesigner(*this, shown, m_designTable, m_designInvoice, frxReport1);
    LoadInvoiceFormat(saved.isEmpty() ? InvoiceFormatFileName : saved);
}

// ---- PDF ----

bool TDMReportCustomInvoiceRetail::ExportInvoicePDF(const QString &path, bool openAfterExport)
{
    // Checked before the export filter is changed, so a refused path leaves the name and folder of
    // the previous export in place.
    InvoiceReport::CheckPdfPath(path);
    const QFileInfo info(path);
    // The name stays as given; Subject and Title are the name without its extension, and the
    // file says it was made now, by this program, on this computer by this user.
    NameTicketPdf(*frxPDFExport1, info.fileName());
    // Name and folder are handed over apart: for "out/Invoice7.pdf" the file name is
    // "Invoice7.pdf", the folder "out", and Subject and Title read "Invoice7".
    frxPDFExport1->DefaultPath = info.path();
    frxPDFExport1->OpenAfterExport = openAfterExport;
    return ExportPDF();
}

// Exports whatever was prepared last, under the name and folder the filter holds now. It selects
// no invoices itself.
bool TDMReportCustomInvoiceRetail::ExportPDF()
{
    // Emptied first, so that text found here after a call comes from that call and not from an
    // earlier one.
    LastPDFFailure.clear();
    // With TellsPDFFailures set, no place for the text is passed and the failure is told to the
    // user; otherwise it is left in LastPDFFailure for the caller, who should look at it when the
    // result is false.
    return InvoiceReport::ExportPdf(frxPDFExport1, frxReport1, TellsPDFFailures ? nullptr : &LastPDFFailure);
}

QString TDMReportCustomInvoiceRetail::GetPDFFileName() const
{
    // Asks the filter rather than a stored copy, so the answer changes with the next name or
    // folder given to it.
    return frxPDFExport1->targetPath();
}
