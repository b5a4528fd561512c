/*
 * Builds the engine, exports, actions and datasets behind the wholesale invoice reports and runs
 * one print, PDF or design job through them. Opening FDQueryInvoice sets the rest going: its
 * macros and parameter are filled first, then its afterOpen slot reopens the three detail queries
 * from those same values and rebuilds the invoice lines and tax totals. Only after that does the
 * engine prepare pages. Callers load a format, prepare, then export, because each step works on
 * what the one before left in frxReport1. The PDF folder is read at construction and written back
 * at destruction.
 */
#include "Reports/Invoices/DMReportCustomInvoice.h"

#include <QAction>
#include <QDir>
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
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Reports/Invoices/InvoiceReportCommon.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/TicketFormatChooser.h"
#include "Reports/Tickets/TicketPdfFacts.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// LoadQuerySQL gets this folder for all four queries. It differs from the class and object names,
// so renaming the class does not move the SQL.
const QString ModuleFolder = QStringLiteral("DMReportInvoice");

} // namespace

// The static is built on the first call and returned by reference, so callers set the prompt by
// assigning to the result. createActions reads it during construction, so it has to be set before
// the module is made.
std::function<bool(QString &folder)> &TDMReportCustomInvoice::PdfFolderPrompt()
{
    static std::function<bool(QString &folder)> prompt;
    return prompt;
}

// The order of the steps matters: the exports and datasets are tied to frxReport1, and
// createActions registers a property with cxPropertiesStore1, both of which createReport makes.
// RestorePdfFolder comes last because it needs the storage name and the folder action.
TDMReportCustomInvoice::TDMReportCustomInvoice(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomInvoice"));
    createReport();
    createExports();
    createActions();
    createDatasets();

    const TDMFolderUtils folders;
    // The PDF folder belongs to this computer, whichever settings folder the program was told.
    cxPropertiesStore1->setStorageName(
        QDir(folders.GetDefaultSettingsFolder()).filePath(QLatin1String(metaObject()->className()) + QStringLiteral("_settings.ini")));
    ReportFolder = QDir(folders.GetDataFolder()).filePath(QStringLiteral("Report"));
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryContract, FDQueryInvoice, FDQueryTicket})
        LoadQuerySQL(ModuleFolder, query);
    bindConnection();
    RestorePdfFolder();
}

TDMReportCustomInvoice::~TDMReportCustomInvoice()
{
    // Done here because the action and the store are children of this object, and QObject's
    // destructor deletes them once this body has ended.
    StorePdfFolder();
    // The detail datasets must not hear the invoice query close while the module goes.
    disconnect(FDQueryInvoice, nullptr, this, nullptr);
    disconnect(FDQueryTicket, nullptr, this, nullptr);
}

void TDMReportCustomInvoice::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->setReportName(QStringLiteral("Invoice"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxReport1->previewOptions().zoom = 1.0;
    connect(frxReport1, &Report::ReportEngine::beginDoc, this, &TDMReportCustomInvoice::frxReport1BeginDoc);
    dxOpenFileDialog1 = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("dxOpenFileDialog1"), this);
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
}

void TDMReportCustomInvoice::createExports()
{
    frxPDFExport1 = InvoiceReport::MakePdfExport(this, frxReport1);
    frxMailExport1 = InvoiceReport::MakeMailExport(this, frxReport1);
}

void TDMReportCustomInvoice::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Without MenuImages the actions are still created; the list just gets no images.
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."),
                                            QStringLiteral("Report Designer..."), 179);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TDMReportCustomInvoice::ActionReportDesignerExecute);
    ActionViewInvoiceLineItem = ActionList1->add(QStringLiteral("ActionViewInvoiceLineItem"), QStringLiteral("View Invoice Tickets..."),
                                                 QStringLiteral("View Invoice Tickets..."));
    Ui::ConnectShowingErrors(ActionViewInvoiceLineItem, this, &TDMReportCustomInvoice::ActionViewInvoiceLineItemExecute);

    ActionBrowseForFolder = new Ui::BrowseForFolderAction(QStringLiteral("ActionBrowseForFolder"), QStringLiteral("Select a folder"), this);
    ActionBrowseForFolder->setProperty("Category", QStringLiteral("File"));
    ActionBrowseForFolder->DialogCaption = QStringLiteral("Select PDF Folder");
    // Tag tells the caller whether a folder was accepted.
    connect(ActionBrowseForFolder, &Ui::BrowseForFolderAction::beforeExecute, this, [this] { ActionBrowseForFolder->Tag = 1; });
    // A run starts by assuming acceptance and only a cancel takes that back, so a 0 left by an
    // earlier cancel does not outlast the next run.
    connect(ActionBrowseForFolder, &Ui::BrowseForFolderAction::cancelled, this, [this] { ActionBrowseForFolder->Tag = 0; });
    // The store keeps the action's Hint, not its Folder. RestorePdfFolder and StorePdfFolder
    // therefore move the path between the two.
    cxPropertiesStore1->addProperty(ActionBrowseForFolder, QStringLiteral("Hint"), "Hint");
    ActionBrowseForFolder->Prompt = PdfFolderPrompt();
}

Data::Query *TDMReportCustomInvoice::makeQuery(const char *name, const char *userName)
{
    return InvoiceReport::MakeReportQuery(this, frxReport1, name, userName);
}

Data::MemTable *TDMReportCustomInvoice::makeTable(const char *name, const char *userName)
{
    return InvoiceReport::MakeReportTable(this, frxReport1, name, userName);
}

void TDMReportCustomInvoice::createDatasets()
{
    FDQueryInvoice = makeQuery("FDQueryInvoice", "Invoice");
    FDQueryTicket = makeQuery("FDQueryTicket", "Ticket");
    FDQueryCompanyInfo = makeQuery("FDQueryCompanyInfo", "CompanyInfo");
    FDQueryContract = makeQuery("FDQueryContract", "Order");
    // The ticket rows take the billed prices in the cache; nothing is ever applied.
    FDQueryTicket->updateOptions().enableUpdate = true;
    FDQueryCompanyInfo->setIndexFieldNames(QStringLiteral("invoice_number"));
    FDQueryContract->setIndexFieldNames(QStringLiteral("invoice_number"));
    // Feeds the grid window that ActionViewInvoiceLineItemExecute opens on the tickets.
    DataSourceTicket = new Data::DataSource(FDQueryTicket, this);
    DataSourceTicket->setObjectName(QStringLiteral("DataSourceTicket"));

    FDMemTableInvoiceItem = makeTable("FDMemTableInvoiceItem", "InvoiceItem");
    FDMemTableTaxByWeightItemTotal = makeTable("FDMemTableTaxByWeightItemTotal", "TaxByWeightItemTotal");
    FDMemTableTaxByWeightInvoiceTotal = makeTable("FDMemTableTaxByWeightInvoiceTotal", "TaxByWeightInvoiceTotal");
    FDMemTableTaxByWeightMaterialTotal = makeTable("FDMemTableTaxByWeightMaterialTotal", "TaxByWeightMaterialTotal");

    // Opening the invoice query opens the other three from inside this first slot, so their own
    // slots run nested in it. The ticket slot has thus already adjusted the prices when the
    // invoice lines are built.
    connect(FDQueryInvoice, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoice::FDQueryInvoiceAfterOpen);
    connect(FDQueryTicket, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoice::FDQueryTicketAfterOpen);
    connect(FDQueryCompanyInfo, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoice::FDQueryCompanyInfoAfterOpen);
    connect(FDQueryContract, &Data::Dataset::afterOpen, this, &TDMReportCustomInvoice::FDQueryContractAfterOpen);
}

// With no DMDatabase the module can still be constructed, but its queries are given no connection.
void TDMReportCustomInvoice::bindConnection()
{
    if (!DMDatabase)
        return;
    for (Data::Query *query : {FDQueryInvoice, FDQueryTicket, FDQueryCompanyInfo, FDQueryContract})
        query->setConnection(DMDatabase->GetConnection());
}

Report::ReportDataset *TDMReportCustomInvoice::reportDatasetOf(const Data::Dataset *dataset) const
{
    return InvoiceReport::ReportDatasetOf(this, dataset);
}

// ---- PDF folder ----

void TDMReportCustomInvoice::RestorePdfFolder()
{
    if (QFileInfo::exists(cxPropertiesStore1->storageName())) {
        cxPropertiesStore1->RestoreFrom();
        // Hint only carries the path from the settings file to the action, so it is emptied once
        // Folder has it. When no settings file exists yet, the documents folder is the starting
        // point.
        ActionBrowseForFolder->Folder = ActionBrowseForFolder->Hint;
        ActionBrowseForFolder->Hint.clear();
    } else {
        ActionBrowseForFolder->Folder = TDMFolderUtils().GetDocumentsFolder();
    }
}

// The destructor calls this, and an exception leaving a noexcept function ends the program. Hint
// has to be filled before the store writes, since Hint is the property it saves.
void TDMReportCustomInvoice::StorePdfFolder() noexcept
{
    ActionBrowseForFolder->Hint = ActionBrowseForFolder->Folder;
    cxPropertiesStore1->StoreToQuietly();
}

// ---- Invoice Format ----

void TDMReportCustomInvoice::LoadInvoiceFormat(const QString &path)
{
    // Assigned before the choice is made, so the requested path stays the current format name if
    // ChooseFormatFile throws.
    InvoiceFormatFileName = path;
    InvoiceFormatFileName = ChooseFormatFile(
        dxOpenFileDialog1, path, ReportFolder, DefaultInvoiceFormatFile,
        {QStringLiteral("Invoice Format"), QStringLiteral("Select an Invoice Format"),
         QStringLiteral("Vendrel is temporarily using the following Invoice Format file:\n\n%1"), QStringLiteral("Ticket Table"), false});
    frxReport1->loadFromFile(InvoiceFormatFileName);
}

// Keeps the field and the engine's print option in step. Assigning ShowPrintDialog directly would
// not reach the engine.
void TDMReportCustomInvoice::SetShowPrintDialog(bool show)
{
    ShowPrintDialog = show;
    frxReport1->printOptions().showDialog = show;
}

// ---- Selection ----

void TDMReportCustomInvoice::selectInvoices(const QString &tableName, const QString &whereClause, std::optional<int> invoiceNumber)
{
    // Closed first so that the open below is a new one: afterOpen then fires and the detail
    // datasets are rebuilt for the new selection.
    FDQueryInvoice->close();
    // Only a ticket table can be printed; its name is an identifier.
    FDQueryInvoice->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    // Unlike the table name, the clause goes in as plain SQL text, so it must be a complete
    // condition. openDetailQuery later copies it from this macro into the detail queries.
    FDQueryInvoice->macroByName(QStringLiteral("where_clause")).setAsRaw(whereClause);
    if (invoiceNumber)
        FDQueryInvoice->paramByName(QStringLiteral("invoice_number")).setAsInteger(*invoiceNumber);
    // The afterOpen slots run within this call, so the tickets, companies, orders, lines and
    // totals are filled when it returns and pages can be prepared straight away.
    InvoiceQueries::OpenBeside(*FDQueryInvoice);
}

void TDMReportCustomInvoice::preparePages(bool thumbnails)
{
    InvoiceReport::PreparePages(frxReport1, thumbnails);
}

void TDMReportCustomInvoice::PrepareInvoice(const QString &tableName, int invoiceNumber)
{
    selectInvoices(tableName, InvoiceReport::OneInvoiceWhere(), invoiceNumber);
    preparePages(false);
}

void TDMReportCustomInvoice::PreviewInvoice(const QString &tableName, int invoiceNumber)
{
    PrepareInvoice(tableName, invoiceNumber);
    InvoiceReport::ShowPreview(frxReport1);
}

void TDMReportCustomInvoice::PrepareInvoiceList(const QString &tableName, const QStringList &invoiceNumbers)
{
    const QStringList numbers = InvoiceReport::InvoiceNumbers(invoiceNumbers);
    bool single = numbers.size() == 1;
    // A number beyond an int is no invoice's; the list selects none.
    const int number = single ? numbers.first().toInt(&single) : 0;
    // One entry "1042" converts, so 1042 goes in as the parameter of the one-invoice clause. One
    // entry "99999999999" fails toInt, which turns single to false and sends it through the list
    // clause, as two or more entries are.
    if (single)
        selectInvoices(tableName, InvoiceReport::OneInvoiceWhere(), number);
    else
        selectInvoices(tableName, InvoiceReport::InvoiceListWhere(numbers));
    // Goes by the count of entries and not by single, so one number too large for an int still
    // gets no thumbnails.
    preparePages(numbers.size() > 1);
}

void TDMReportCustomInvoice::PreviewInvoiceList(const QString &tableName, const QStringList &invoiceNumbers)
{
    PrepareInvoiceList(tableName, invoiceNumbers);
    InvoiceReport::ShowPreview(frxReport1);
}

// Sets up the selection but leaves the query closed; the designer action opens it. With -1 the
// clause finds the invoice itself, so no parameter is set.
void TDMReportCustomInvoice::DesignInvoice(const QString &tableName, int invoiceNumber)
{
    m_designTable = tableName;
    m_designInvoice = invoiceNumber;
    FDQueryInvoice->close();
    FDQueryInvoice->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    if (invoiceNumber == -1) {
        FDQueryInvoice->macroByName(QStringLiteral("where_clause")).setAsRaw(InvoiceReport::HighestInvoiceWhere());
    } else {
        FDQueryInvoice->macroByName(QStringLiteral("where_clause")).setAsRaw(InvoiceReport::OneInvoiceWhere());
        FDQueryInvoice->paramByName(QStringLiteral("invoice_number")).setAsInteger(invoiceNumber);
    }
    // Triggering runs ActionReportDesignerExecute, which finds the query closed and opens it with
    // the macros set above.
    ActionReportDesigner->trigger();
}

void TDMReportCustomInvoice::ActionReportDesignerExecute()
{
    if (!InvoiceFormatFileName.isEmpty() && QFileInfo::exists(InvoiceFormatFileName))
        frxReport1->loadFromFile(InvoiceFormatFileName);
    // A query still open from an earlier preparation is kept, so the designer works on the
    // invoices already selected.
    if (!FDQueryInvoice->isActive())
        InvoiceQueries::OpenBeside(*FDQueryInvoice);
    // The file the designer leaves is the current format from now on. It was chosen already, so
    // a file that is not there is not asked for again.
    const QString shown = InvoiceFormatFileName.isEmpty() ? frxReport1->fileName() : InvoiceFormatFileName;
    const QString saved = InvoiceReport::RunDesigner(*this, shown, m_designTable, m_designInvoice, frxReport1);
    // An empty result leaves the earlier format name in place. The reload below then puts the
    // engine back on the layout as it stands on disk.
    if (!saved.isEmpty())
        InvoiceFormatFileName = saved;
    if (QFileInfo::exists(InvoiceFormatFileName))
        frxReport1->loadFromFile(InvoiceFormatFileName);
}

// ---- PDF ----

bool TDMReportCustomInvoice::ExportInvoicePDF(const QString &path, bool openAfterExport)
{
    // Comes first because it raises on a path that names no file, before the export filter's name,
    // folder or open option has been changed.
    InvoiceReport::CheckPdfPath(path);
    const QFileInfo info(path);
    // The whole last component stays in the name: "A.B. Ltd - Invoice 7" is not cut at its
    // first period, so two invoices of one customer never share a file.
    NameTicketPdf(*frxPDFExport1, WithPdfExtension(info.fileName()));
    // For "D:/Out/Invoice 7" this is "D:/Out". A bare file name gives ".", the current directory.
    frxPDFExport1->DefaultPath = info.path();
    frxPDFExport1->OpenAfterExport = openAfterExport;
    return ExportPDF();
}

bool TDMReportCustomInvoice::ExportPDF()
{
    // Cleared on each export, so a text found here afterwards belongs to the latest one. The null
    // pointer passed below means the failure is told to the operator; otherwise it is collected
    // here.
    LastPDFFailure.clear();
    return InvoiceReport::ExportPdf(frxPDFExport1, frxReport1, TellsPDFFailures ? nullptr : &LastPDFFailure);
}

QString TDMReportCustomInvoice::GetPDFFileName() const
{
    return frxPDFExport1->targetPath();
}

QString TDMReportCustomInvoice::GetInvoiceName() const
{
    // A closed or empty query has no row to read a name from, so the caller must expect an empty
    // string.
    if (!FDQueryInvoice->isActive() || FDQueryInvoice->isEmpty())
        return QString();
    return FDQueryInvoice->fieldByName(QStringLiteral("name"))->asString();
}

// ---- Report events ----

void TDMReportCustomInvoice::frxReport1BeginDoc()
{
    // Page counts and the invoice number in the footer belong to one invoice's pages.
    const bool single = FDQueryInvoice->isActive() && FDQueryInvoice->recordCount() == 1;
    // Set both ways on every run, so a layout used for a list shows these objects again for a
    // single invoice. One row shows them; none or three hide them.
    SetReportObjectVisible(frxReport1, QStringLiteral("MemoPageCount"), single);
    SetReportObjectVisible(frxReport1, QStringLiteral("MemoFooterInvoiceNumber"), single);
}
