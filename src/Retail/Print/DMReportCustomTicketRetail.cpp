/*
 * Selects retail tickets from a named table, reads the rows their layout shows and turns them into
 * pages to preview, print or export as PDF. The selection lives in the macros and the serial
 * number parameter of FDQueryTicket. Opening that query runs a handler that copies the selection
 * to the related queries and opens them, and closing it closes them again. The same statements can
 * be read ahead in one trip, so the setup for reading ahead and the setup for opening have to
 * agree. A layout is loaded first, then tickets are selected and the pages prepared, and after
 * that they can be printed or exported.
 */
#include "Retail/Print/DMReportCustomTicketRetail.h"

#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/DMPrinter.h"
#include "Retail/Print/EmbeddedRetailTicketLayout.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/TicketFormatChooser.h"
#include "Reports/Tickets/TicketPdfFacts.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMReportTicketRetail");
const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
const QString SerialNumberRange = QStringLiteral("serial_number_range");
// Serves both as the name of the query parameter and as the master field that links the related
// rows to the ticket.
const QString SerialNumber = QStringLiteral("serial_number");

// The list goes into the statement: only whole numbers may.
QString SerialNumberList(const QStringList &entries)
{
    // Each entry is trimmed, parsed and written out again from its number, so the statement gets
    // digits and not the caller's text: " 12" and "0013" become "12,13". An empty list gives an
    // empty string, which would not form a valid IN clause; PreviewTicketList returns before that.
    QStringList numbers;
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 number = entry.trimmed().toLongLong(&ok);
        if (!ok)
            throw VdError(QStringLiteral("\"%1\" is not a ticket serial number.").arg(entry));
        numbers << QString::number(number);
    }
    return numbers.join(QLatin1Char(','));
}

} // namespace

// Builds the report, the export filter and the queries, then loads the statements. The order
// matters: the report must exist before makeQuery adds datasets to it, and DataSourceTicket before
// the first linked query is made.
TDMReportCustomTicketRetail::TDMReportCustomTicketRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomTicketRetail"));
    frxReportTicketRetail = new Report::ReportEngine(this);
    frxReportTicketRetail->setObjectName(QStringLiteral("frxReportTicketRetail"));
    // Gives the report a layout from the start, before LoadTicketFormat has put a file in its
    // place.
    LoadEmbeddedRetailTicketLayout(frxReportTicketRetail);
    frxReportTicketRetail->printOptions().printer = QStringLiteral("Default");
    frxReportTicketRetail->printOptions().printOnSheet = 0;
    connect(frxReportTicketRetail, &Report::ReportEngine::preview, this, &TDMReportCustomTicketRetail::frxReportTicketRetailPreview);
    connect(frxReportTicketRetail, &Report::ReportEngine::closePreview, this,
            &TDMReportCustomTicketRetail::frxReportTicketRetailClosePreview);
    frxPDFExport1 = new Report::PdfExportFilter(this);
    frxPDFExport1->setObjectName(QStringLiteral("frxPDFExport1"));
    frxPDFExport1->Info.author = QStringLiteral("Vendrel");
    frxPDFExport1->Info.subject = QStringLiteral("FastReport PDF export");
    frxPDFExport1->Info.creator = GetProductNameAndVersion();
    frxReportTicketRetail->setPdfExport(frxPDFExport1);
    dxOpenFileDialog1 = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("dxOpenFileDialog1"), this);

    // Made with no index fields, so makeQuery leaves it unlinked: it is the master that the other
    // queries follow through DataSourceTicket.
    FDQueryTicket = makeQuery("FDQueryTicket", "Ticket", QString());
    DataSourceTicket = new Data::DataSource(FDQueryTicket, this);
    DataSourceTicket->setObjectName(QStringLiteral("DataSourceTicket"));
    FDQueryCompanyInfo = makeQuery("FDQueryCompanyInfo", "CompanyInfo", QStringLiteral("serial_number;company_id"));
    FDQueryContract = makeQuery("FDQueryContract", "Order", SerialNumber);
    FDQueryCustomer = makeQuery("FDQueryCustomer", "Customer", SerialNumber);
    FDQueryTruck = makeQuery("FDQueryTruck", "Truck", SerialNumber);
    FDQuerySignatureImage = makeQuery("FDQuerySignatureImage", "SignatureImage", SerialNumber);
    // The index begins with parent_serial_number, since a line carries the ticket's number there
    // and has a serial_number of its own.
    FDQueryLineItem = makeQuery("FDQueryLineItem", "LineItem", QStringLiteral("parent_serial_number;serial_number"));
    FDQueryCashSale = makeQuery("FDQueryCashSale", "CashSale", SerialNumber);
    connect(FDQueryTicket, &Data::Dataset::afterOpen, this, &TDMReportCustomTicketRetail::FDQueryTicketAfterOpen);
    connect(FDQueryTicket, &Data::Dataset::afterClose, this, &TDMReportCustomTicketRetail::FDQueryTicketAfterClose);

    ReportFolder = QDir(QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"))).filePath(QStringLiteral("Retail"));
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryContract, FDQueryCustomer, FDQuerySignatureImage, FDQueryLineItem,
                               FDQueryTruck, FDQueryCashSale, FDQueryTicket}) {
        if (DMDatabase)
            query->setConnection(DMDatabase->GetConnection());
        query->setSelectOnly(true);
        LoadQuerySQL(ModuleFolder, query);
    }
    // Follows the loading of the statements, so a macro or parameter that a script already has is
    // found and not added twice. The selection code later asks for both by name on these two
    // queries.
    for (Data::Query *query : {FDQueryTicket, FDQueryLineItem}) {
        FindOrAddMacro(query, SerialNumberRange);
        AddParamIfMissing(query, SerialNumber, Data::FieldType::Integer);
    }
}

// The handlers are disconnected before the ticket query closes, so the close does not call back
// into an object that is being torn down. The queries and report objects are children of this
// object and are freed with it.
TDMReportCustomTicketRetail::~TDMReportCustomTicketRetail()
{
    disconnect(FDQueryTicket, nullptr, this, nullptr);
    FDQueryTicket->close();
}

// Creates a read-only query and the report dataset that hands its rows to the layout. With index
// fields given, the query is also linked to the current ticket's serial_number and gets the shared
// after-open handler. The report's name for the rows can differ from the query's: FDQueryContract
// is added as "Order".
Data::Query *TDMReportCustomTicketRetail::makeQuery(const char *name, const char *userName, const QString &indexFields)
{
    auto *query = new Data::Query(this);
    query->setObjectName(QString::fromLatin1(name));
    query->updateOptions().readOnly = true;
    if (!indexFields.isEmpty()) {
        query->setIndexFieldNames(indexFields);
        query->setMasterSource(DataSourceTicket);
        query->setMasterFields(SerialNumber);
        connect(query, &Data::Dataset::afterOpen, this, &TDMReportCustomTicketRetail::RelatedQueryAfterOpen);
    }
    auto *dataset = new Report::ReportDataset(QString::fromLatin1(userName), query, this);
    m_reportDatasets << dataset;
    frxReportTicketRetail->addDataset(dataset);
    return query;
}

// Finds the report dataset by the query it wraps. Queries made by makeQuery have one; for another
// dataset the result is null, so a caller that uses the result directly must pass one of those.
Report::ReportDataset *TDMReportCustomTicketRetail::reportDatasetOf(Data::Dataset *query) const
{
    for (Report::ReportDataset *dataset : m_reportDatasets)
        if (dataset->dataSet() == query)
            return dataset;
    return nullptr;
}

// ---- format ----

void TDMReportCustomTicketRetail::LoadTicketFormat(const QString &fileName)
{
    // The requested name is stored first and then replaced by the file the chooser returns, which
    // may be a different one. The report is loaded from the stored result, not from the argument.
    TicketFormatFile = fileName;
    TicketFormatFile = ChooseTicketFormatFile(
        dxOpenFileDialog1, fileName, ReportFolder, DefaultRetailTicketFormatFile,
        QStringLiteral("Vendrel is temporarily using the following Ticket Format file:\n\n%1"));
    frxReportTicketRetail->loadFromFile(TicketFormatFile);
}

// Opens the designer with the newest sale as sample data. A missing format name is refused before
// the current selection is closed.
void TDMReportCustomTicketRetail::DesignTicket(const QString &tableName)
{
    if (!TicketFormatFile.isEmpty() && QFileInfo::exists(TicketFormatFile))
        frxReportTicketRetail->loadFromFile(TicketFormatFile);
    if (TicketFormatFile.isEmpty())
        throw VdError(QStringLiteral("No Ticket Format file name is set."));
    FDQueryTicket->close();
    // The newest sale is the row with the highest serial_number. The subselect names its table
    // through the table_name macro, which therefore has to be set before the query opens.
    FDQueryTicket->macroByName(WhereClause)
        .setAsRaw(QStringLiteral("WHERE t1.serial_number = (SELECT MAX(serial_number) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\")"));
    FDQueryTicket->macroByName(TableName).setAsIdentifier(tableName);
    openTicketBeside(QStringLiteral("Reading the newest sale..."));
    // The file last opened or saved in the designer is the ticket format from now on.
    LoadTicketFormat(Report::LayoutDesigner::Design(TicketFormatFile, frxReportTicketRetail));
}

// ---- selection ----

void TDMReportCustomTicketRetail::FDQueryTicketAfterOpen(Data::Dataset *dataSet)
{
    // From here on the selection is read back from the ticket query itself, so single tickets,
    // lists and the designer's sample all fill the related datasets the same way.
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    const QString table = FDQueryTicket->macroByName(TableName).value();
    const QString where = FDQueryTicket->macroByName(WhereClause).value();
    const QString range = FDQueryTicket->macroByName(SerialNumberRange).value();
    Data::Param *serialParam = FDQueryTicket->findParam(SerialNumber);
    const int serial = serialParam ? serialParam->asInteger() : 0;

    OpenRelatedQuery(FDQueryCompanyInfo, where, table, serial);
    OpenRelatedQuery(FDQueryCustomer, where, table, serial);
    openOrderQuery(where, table, serial);
    OpenRelatedQuery(FDQueryTruck, where, table, serial);
    // Signatures are kept in a table named after the ticket table: for "sales" it is
    // "sales_image_driver_signature".
    OpenRelatedQuery(FDQuerySignatureImage, where, table + QStringLiteral("_image_driver_signature"), serial);
    try {
        TicketReportDatasets::SetTicketTable(FDQueryCashSale, table);
        openRead(FDQueryCashSale);
    } catch (const std::exception &) {
        // A database without the cash-sale table prints its tickets without the tender.
    }
    // The lines are selected by the range and not by the ticket's where clause, because they are
    // matched on parent_serial_number.
    setLineItemQuery(table, range, serial);
    openRead(FDQueryLineItem);

    // Both the ticket and its lines must have rows. If one is empty, the message names the
    // selection and the empty query, for example "FDQueryLineItem is empty.", and the method then
    // returns normally, so the caller goes on to prepare the pages.
    if (!FDQueryTicket->isEmpty() && !FDQueryLineItem->isEmpty())
        return;
    QString text = QStringLiteral("The Ticket data are not available.\n\nTable: [B]%1[/B]\n\nSerial #: [B]%2[/B]\n\nRange: [B]%3[/B]")
                       .arg(table)
                       .arg(serial)
                       .arg(range);
    for (Data::Query *query : {FDQueryTicket, FDQueryLineItem})
        if (query->isEmpty())
            text = QStringLiteral("%1\n\n%2 is empty.").arg(text, query->objectName());
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

// Sites without order tables still print their retail tickets: the order dataset then stays
// closed, and the layout does not open it either when it reads it.
void TDMReportCustomTicketRetail::openOrderQuery(const QString &whereClause, const QString &tableName, int serialNumber)
{
    bool opened = true;
    try {
        OpenRelatedQuery(FDQueryContract, whereClause, tableName, serialNumber);
    } catch (const std::exception &) {
        opened = false;
    }
    // Set on success as well as on failure, so that an order query that opens again after an
    // earlier failure becomes readable for the layout again.
    reportDatasetOf(FDQueryContract)->setOpenOnRead(opened);
}

// A failure to open is passed on to the caller. Of the queries opened through here, the order
// query is the one whose failure is caught, in openOrderQuery.
void TDMReportCustomTicketRetail::OpenRelatedQuery(Data::Query *query, const QString &whereClause, const QString &tableName,
                                                   int serialNumber)
{
    setRelatedQuery(query, whereClause, tableName, serialNumber);
    openRead(query);
}

// Sets up the statement without opening it, so that the opening and the reading ahead can share
// it. The parameter is added where a script does not declare it; with a serial number of 0 or less
// the parameters are left untouched.
void TDMReportCustomTicketRetail::setRelatedQuery(Data::Query *query, const QString &whereClause, const QString &tableName, int serialNumber)
{
    query->close();
    query->macroByName(WhereClause).setAsRaw(whereClause);
    query->macroByName(TableName).setAsIdentifier(tableName);
    if (serialNumber > 0) {
        AddParamIfMissing(query, SerialNumber, Data::FieldType::Integer);
        query->paramByName(SerialNumber).setAsInteger(serialNumber);
    }
}

void TDMReportCustomTicketRetail::setLineItemQuery(const QString &tableName, const QString &range, int serialNumber)
{
    FDQueryLineItem->close();
    // The serial number the link to the ticket gives it as it opens on one ticket: set so from the
    // start, the lines read ahead are the lines it opens on.
    if (serialNumber > 0)
        FDQueryLineItem->paramByName(SerialNumber).setAsInteger(serialNumber);
    // The lines come from the ticket table's name with "_item" added. A range of "12,13" gives
    // "WHERE t1.parent_serial_number IN (12,13)"; with an empty range the where clause stays as it
    // was.
    FDQueryLineItem->macroByName(SerialNumberRange).setAsRaw(range);
    FDQueryLineItem->macroByName(TableName).setAsIdentifier(tableName + QStringLiteral("_item"));
    if (!range.isEmpty())
        FDQueryLineItem->macroByName(WhereClause).setAsRaw(QStringLiteral("WHERE t1.parent_serial_number IN (") + range + QLatin1Char(')'));
}

void TDMReportCustomTicketRetail::openRead(Data::Query *query)
{
    OpenBesideTheWindow(*query, QStringLiteral("Reading the ticket..."));
}

// The ticket rows and every dataset their print shows beside them, as the open's handler sets
// them up, added to one trip beside the window: right after a store another computer may take
// the sales' table, which each of them joins.
void TDMReportCustomTicketRetail::readAheadOfSelection(TReadsAhead &ahead)
{
    // Mirrors the setup in FDQueryTicketAfterOpen without opening a query. A change to a table
    // name, clause or parameter there has to be made here too, or the rows read ahead belong to a
    // different statement from the one that is opened.
    const QString table = FDQueryTicket->macroByName(TableName).value();
    const QString where = FDQueryTicket->macroByName(WhereClause).value();
    const QString range = FDQueryTicket->macroByName(SerialNumberRange).value();
    const Data::Param *serialParam = FDQueryTicket->findParam(SerialNumber);
    const int serial = serialParam ? serialParam->asInteger() : 0;
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryCustomer, FDQueryContract, FDQueryTruck})
        setRelatedQuery(query, where, table, serial);
    setRelatedQuery(FDQuerySignatureImage, where, table + QStringLiteral("_image_driver_signature"), serial);
    TicketReportDatasets::SetTicketTable(FDQueryCashSale, table);
    setLineItemQuery(table, range, serial);
    for (Data::Query *query : {FDQueryTicket, FDQueryCompanyInfo, FDQueryCustomer, FDQueryContract, FDQueryTruck, FDQuerySignatureImage,
                               FDQueryCashSale, FDQueryLineItem})
        ahead.Add(*query);
}

// Makes the selection and adds its queries to the caller's trip, but neither reads the trip nor
// opens the ticket. A later SelectTicket with the same number and table builds the same selection
// and can then use those rows.
void TDMReportCustomTicketRetail::ReadAheadOfTicket(TReadsAhead &ahead, int serialNumber, const QString &tableName)
{
    selectOne(serialNumber, tableName);
    readAheadOfSelection(ahead);
}

void TDMReportCustomTicketRetail::selectOne(int serialNumber, const QString &tableName)
{
    // The number is passed twice: as the range, from which the line item clause is built, and as
    // the parameter that the ticket's where clause refers to.
    selectTickets(tableName, QString::number(serialNumber), QStringLiteral("WHERE t1.serial_number = :serial_number"));
    FDQueryTicket->paramByName(SerialNumber).setAsInteger(serialNumber);
}

// The selection read in one trip, unless a trip made ahead holds it; the open's handler then opens
// the datasets on those rows. One whose read failed there (a site without order or cash-sale
// tables) raises that failure again where it opens, which its handler tells or leaves.
void TDMReportCustomTicketRetail::openTicketBeside(const QString &text)
{
    Data::Connection *program = FDQueryTicket->connection();
    // Declared outside the condition so that it is still alive during the open below, when the
    // ticket and, from its handler, the related datasets take their rows.
    TReadsAhead ahead;
    if (program && ReadsGoBeside(*program) && !TReadsAhead::RowsFor(*FDQueryTicket)) {
        readAheadOfSelection(ahead);
        // When the trip reports that it was not completed, the selection is aborted before the
        // ticket query opens.
        if (!ahead.Read(*program, text))
            throw Data::AbortError();
    }
    OpenBesideTheWindow(*FDQueryTicket, text);
}

void TDMReportCustomTicketRetail::FDQueryTicketAfterClose(Data::Dataset *)
{
    closeRelated();
}

// Runs after the ticket query has closed, so rows of the previous ticket do not stay open beside
// the next selection.
void TDMReportCustomTicketRetail::closeRelated()
{
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryCustomer, FDQueryContract, FDQueryTruck, FDQuerySignatureImage, FDQueryLineItem,
                               FDQueryCashSale})
        query->close();
}

void TDMReportCustomTicketRetail::RelatedQueryAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

// Closes the ticket query before its statement changes, then sets all three macros together so
// that no part of an earlier selection remains. The serial number parameter is left to selectOne.
void TDMReportCustomTicketRetail::selectTickets(const QString &tableName, const QString &range, const QString &whereClause)
{
    FDQueryTicket->close();
    FDQueryTicket->macroByName(SerialNumberRange).setAsRaw(range);
    FDQueryTicket->macroByName(TableName).setAsIdentifier(tableName);
    FDQueryTicket->macroByName(WhereClause).setAsRaw(whereClause);
}

// Prepares the pages of one ticket and returns whether that succeeded; printing is left to
// PrintPrepared. Page numbers chosen for an earlier print are cleared, so they do not limit this
// ticket.
bool TDMReportCustomTicketRetail::SelectTicket(int serialNumber, const QString &tableName)
{
    selectOne(serialNumber, tableName);
    openTicketBeside(QStringLiteral("Reading the ticket..."));
    frxReportTicketRetail->printOptions().pageNumbers.clear();
    return frxReportTicketRetail->prepareReport(true);
}

void TDMReportCustomTicketRetail::PreviewTicketList(const QString &tableName, const QStringList &serialNumbers)
{
    if (tableName.isEmpty() || serialNumbers.isEmpty())
        return;
    // Built before the selection is touched: an entry that is not a number raises its error while
    // the previous ticket is still open.
    const QString list = SerialNumberList(serialNumbers);
    selectTickets(tableName, list, QStringLiteral("WHERE t1.serial_number IN (") + list + QLatin1Char(')'));
    openTicketBeside(QStringLiteral("Reading the tickets..."));
    // Has to come before prepareReport, which builds the pages from the layout as it stands then.
    SetReportObjectVisible(frxReportTicketRetail, QStringLiteral("MemoPageCount"), false);
    // Thumbnails are shown from two tickets on; a list of one is previewed without them.
    frxReportTicketRetail->previewOptions().thumbnailVisible = serialNumbers.size() > 1;
    frxReportTicketRetail->prepareReport(true);
    frxReportTicketRetail->showPreparedReport();
}

bool TDMReportCustomTicketRetail::PrintPrepared(bool preview, int count)
{
    // Printed without a preview the report never asks; the preview's print button always does.
    frxReportTicketRetail->printOptions().showDialog = preview;
    // The preview is modal, so the call returns once it is closed. The result is then true whether
    // or not something was printed from it, and the count is not used.
    if (preview) {
        frxReportTicketRetail->previewOptions().modal = true;
        frxReportTicketRetail->previewOptions().thumbnailVisible = false;
        frxReportTicketRetail->showPreparedReport();
        return true;
    }
    // A count of 0 prints nothing and returns false. print() stands before the && so that it runs
    // on every pass: if the second of three fails, the third is still printed and the result is
    // false.
    bool printed = count > 0;
    for (int i = 0; i < count; ++i)
        printed = frxReportTicketRetail->print() && printed;
    return printed;
}

// ---- PDF ----

bool TDMReportCustomTicketRetail::ExportPDF()
{
    return frxPDFExport1->exportReportTellingFailure(*frxReportTicketRetail);
}

// Names the file from the format and the number, then exports. The name is set on the filter
// first, because ExportPDF takes no name itself. An empty format is replaced by the fallback,
// which stays in PDFFileNameFormat for later calls.
bool TDMReportCustomTicketRetail::ExportPDFFormatted(int number)
{
    if (PDFFileNameFormat.isEmpty())
        PDFFileNameFormat = FallbackPdfFileNameFormat;
    NameTicketPdf(*frxPDFExport1, WithPdfExtension(FormatPdfFileName(PDFFileNameFormat, number)));
    return ExportPDF();
}

QString TDMReportCustomTicketRetail::GetPDFFileName() const
{
    return frxPDFExport1->targetPath();
}

// While the preview is open the PDF export shows its dialog; closing the preview turns this off
// again, so that an export started by the program runs without it.
void TDMReportCustomTicketRetail::frxReportTicketRetailPreview()
{
    frxPDFExport1->ShowDialog = true;
}

void TDMReportCustomTicketRetail::frxReportTicketRetailClosePreview()
{
    frxPDFExport1->ShowDialog = false;
}

// ---- print options ----

void TDMReportCustomTicketRetail::SetPrinterName(const QString &name)
{
    frxReportTicketRetail->printOptions().printer = name;
}

void TDMReportCustomTicketRetail::SetCopies(int copies)
{
    Copies = copies;
    frxReportTicketRetail->printOptions().copies = copies;
}

// The number is converted directly to Report::PrintMode, so it has to be one of that enumeration's
// values.
void TDMReportCustomTicketRetail::SetPrintMode(uint8_t mode)
{
    PrintMode = mode;
    frxReportTicketRetail->printOptions().printMode = Report::PrintMode(mode);
}

void TDMReportCustomTicketRetail::SetPrintOnSheet(int paper)
{
    PrintOnSheet = paper;
    frxReportTicketRetail->printOptions().printOnSheet = paper;
}

void TDMReportCustomTicketRetail::SetShowPrintDialog(bool show)
{
    ShowPrintDialog = show;
    // PrintPrepared overwrites this option with its own preview argument, so the value set here
    // matters for a preview shown by PreviewTicketList.
    frxReportTicketRetail->printOptions().showDialog = show;
}

// Turns a bin name into the number used by the job's printer, or -1 when there is no printer
// module. Since the number depends on the printer, SetPrinterName has to come before the bin
// setters; a later change of printer does not work the bins out again.
int TDMReportCustomTicketRetail::binNumber(const QString &binName) const
{
    if (!DMPrinter)
        return -1;
    // The bin list is the selected printer's: the job's printer is selected first.
    const QString printer = frxReportTicketRetail->printOptions().printer;
    DMPrinter->SelectPrinter(printer);
    return DMPrinter->GetBinNumber(printer, binName);
}

// Skips data pages, which carry no printed content, and returns the first page that is printed, or
// null without a layout or such a page. The page belongs to the layout, so the pointer should not
// be kept across a load.
Report::Page *TDMReportCustomTicketRetail::firstReportPage() const
{
    if (frxReportTicketRetail->layout())
        for (auto &page : frxReportTicketRetail->layout()->pages)
            if (!page->dataPage)
                return page.get();
    return nullptr;
}

// The number is stored on the layout's page, so a bin is set after the ticket format is loaded.
// Without a printable page just the name is kept.
void TDMReportCustomTicketRetail::SetFirstPageBin(const QString &binName)
{
    FirstPageBin = binName;
    if (Report::Page *page = firstReportPage())
        page->bin = binNumber(binName);
}

// Sets the bin for the sheets after the first on that same first layout page; further pages of the
// layout keep their own setting.
void TDMReportCustomTicketRetail::SetOtherPagesBin(const QString &binName)
{
    OtherPagesBin = binName;
    if (Report::Page *page = firstReportPage())
        page->binOtherPages = binNumber(binName);
}
