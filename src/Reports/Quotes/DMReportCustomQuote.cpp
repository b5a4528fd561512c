/*
 * Builds a report engine with a built-in layout, two export filters and seven queries, and uses
 * them to preview or design one order's quote. The constructor works in a fixed order: the engine
 * comes first because the exports and report datasets attach to it, and the SQL texts come last
 * because they need the queries. PreviewQuote sets the order key and opens FDQueryContract, whose
 * afterOpen handler opens the six detail queries; these then follow the order row through
 * DataSourceContract. QuoteFormatFileName carries the chosen layout file from LoadQuoteFormat to
 * the designer action, while PreviewQuote loads its file without changing that path.
 */
#include "Reports/Quotes/DMReportCustomQuote.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/System/VersionHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Reports/Quotes/EmbeddedQuoteLayout.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

// The folder name LoadQuerySQL gets for the seven statements. It differs from the object name
// DMReportCustomQuote, so renaming one to match the other would change where the statements are
// looked for.
const QString ModuleFolder = QStringLiteral("DMReportQuote");

} // namespace

TDMReportCustomQuote::TDMReportCustomQuote(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomQuote"));
    createReport();
    createExports();
    createDatasets();
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // MenuImages is a global that may be null; the action is then made without an image list and
    // still works.
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."),
                                            QStringLiteral("Report Designer..."), 179);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TDMReportCustomQuote::ActionReportDesignerExecute);

    // Fills frxMailExport1, so it has to come after createExports.
    LoadMailExportSettings();
    // Gives the queries their statements without opening them; the first open happens when an
    // order is asked for.
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryContract, FDQueryContractItem, FDQueryCustomer, FDQueryHaulRate,
                               FDQueryPlacedAt, FDQueryStation})
        LoadQuerySQL(ModuleFolder, query);
}

TDMReportCustomQuote::~TDMReportCustomQuote()
{
    // The detail queries must not follow the order query while the module goes.
    disconnect(FDQueryContract, nullptr, this, nullptr);
    // The queries are children of this module and are deleted after this body, in the base class
    // destructor. Cutting the master links first keeps a detail from reacting to the order query
    // while they are deleted one by one.
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryCustomer, FDQueryContractItem, FDQueryHaulRate, FDQueryPlacedAt, FDQueryStation})
        query->setMasterSource(nullptr);
}

// Has to run before createExports and createDatasets, as both register their objects with
// frxReport1.
void TDMReportCustomQuote::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->setReportName(QStringLiteral("Quote"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxReport1->previewOptions().modal = true;
    LoadEmbeddedQuoteLayout(frxReport1);
    // These two signals bracket the preview window: the PDF export asks for a file name while it
    // is open and stops asking once it closes.
    connect(frxReport1, &Report::ReportEngine::preview, this, &TDMReportCustomQuote::frxReport1Preview);
    connect(frxReport1, &Report::ReportEngine::closePreview, this, &TDMReportCustomQuote::frxReport1ClosePreview);
}

void TDMReportCustomQuote::createExports()
{
    // Written only from the preview window, whose PDF button asks for the file.
    frxPDFExport1 = new Report::PdfExportFilter(this);
    frxPDFExport1->setObjectName(QStringLiteral("frxPDFExport1"));
    frxPDFExport1->Info.author = QStringLiteral("Vendrel");
    frxPDFExport1->Info.subject = QStringLiteral("Vendrel PDF Ticket");
    frxPDFExport1->Info.creator = GetProductNameAndVersion();
    frxReport1->setPdfExport(frxPDFExport1);

    frxMailExport1 = new Report::MailExportFilter(this);
    frxMailExport1->setObjectName(QStringLiteral("frxMailExport1"));
    frxMailExport1->UseMAPI = false;
    frxMailExport1->TimeOut = 60;
    frxMailExport1->ShowExportDialog = true;
    // What the mail form keeps between runs is its own fields; the account never goes there.
    frxMailExport1->UseIniFile = true;
    frxReport1->setMailExport(frxMailExport1);
}

// Makes a read-only query together with the report dataset that shows it to the layout under
// userName, such as "Customer" or "Order". The two names serve different readers: name is the
// object name of the query, userName is what a layout and its script look up, so changing userName
// breaks existing layout files. An empty masterFields means the query stands on its own, as the
// order query does.
Data::Query *TDMReportCustomQuote::makeQuery(const char *name, const char *userName, const QString &masterFields,
                                              const QString &indexFields, bool openOnRead)
{
    auto *query = new Data::Query(this);
    query->setObjectName(QString::fromLatin1(name));
    query->setCachedUpdates(true);
    query->updateOptions().readOnly = true;
    // Without a DMDatabase the query is still made but has no connection, so the module can be
    // built and not read.
    if (DMDatabase)
        query->setConnection(DMDatabase->GetConnection());
    query->setIndexFieldNames(indexFields);
    if (!masterFields.isEmpty()) {
        // Each detail statement takes the order's key as its parameter and is read again for
        // every order row the order query moves to.
        query->setMasterSource(DataSourceContract);
        query->setMasterFields(masterFields);
    }
    auto *dataset = new Report::ReportDataset(QString::fromLatin1(userName), query, this);
    dataset->setOpenOnRead(openOnRead);
    // This list is what reportDatasetOf searches; a dataset left out of it would get no report
    // dataset for its aliases.
    m_reportDatasets << dataset;
    frxReport1->addDataset(dataset);
    return query;
}

// The order query and its DataSourceContract must be made first, because makeQuery hands that
// source to each detail query as its master. The order query itself passes no master fields and so
// never touches the source that does not exist yet.
void TDMReportCustomQuote::createDatasets()
{
    FDQueryContract = makeQuery("FDQueryContract", "Order", {}, QStringLiteral("row_id"));
    DataSourceContract = new Data::DataSource(FDQueryContract, this);
    DataSourceContract->setObjectName(QStringLiteral("DataSourceContract"));
    FDQueryCompanyInfo = makeQuery("FDQueryCompanyInfo", "CompanyInfo", QStringLiteral("company_id"), QStringLiteral("company_id"));
    // Here the link runs from the order to its customer: the order's customer_row_id is matched
    // with the customer's row_id, not the other way round.
    FDQueryCustomer = makeQuery("FDQueryCustomer", "Customer", QStringLiteral("customer_row_id"), QStringLiteral("row_id"));
    // The order's row_id is matched with contract_row_id of the items: the order with row_id 12
    // reads the items whose contract_row_id is 12.
    FDQueryContractItem = makeQuery("FDQueryContractItem", "OrderItem", QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    FDQueryHaulRate = makeQuery("FDQueryHaulRate", "Zone", QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    // Only the location lists are left for the layout to open: the built-in layout reads neither.
    FDQueryPlacedAt = makeQuery("FDQueryPlacedAt", "Location1", QStringLiteral("row_id"), QStringLiteral("contract_row_id;description"), true);
    // The one master field pairs with contract_row_id; description, the second index column, has
    // no partner and orders the rows within an order.
    FDQueryStation = makeQuery("FDQueryStation", "Location2", QStringLiteral("row_id"), QStringLiteral("contract_row_id;description"), true);

    connect(FDQueryContract, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryContractAfterOpen);
    connect(FDQueryCompanyInfo, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryCompanyInfoAfterOpen);
    connect(FDQueryCustomer, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryCustomerAfterOpen);
    connect(FDQueryContractItem, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryContractItemAfterOpen);
    connect(FDQueryHaulRate, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryHaulRateAfterOpen);
    connect(FDQueryPlacedAt, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryPlacedAtAfterOpen);
    connect(FDQueryStation, &Data::Dataset::afterOpen, this, &TDMReportCustomQuote::FDQueryStationAfterOpen);
}

// Compares pointers, so it finds the datasets made by makeQuery and returns null for others.
Report::ReportDataset *TDMReportCustomQuote::reportDatasetOf(const Data::Dataset *dataset) const
{
    for (Report::ReportDataset *reportDataset : m_reportDatasets)
        if (reportDataset->dataSet() == dataset)
            return reportDataset;
    return nullptr;
}

void TDMReportCustomQuote::LoadMailExportSettings()
{
    // Taken afresh at every construction, so a changed account is used at once.
    const TDMEmailSettings settings;
    frxMailExport1->FromMail = settings.IdMessageSettings.FromAddress;
    frxMailExport1->Login = settings.IdSMTPSettings.Username;
    frxMailExport1->Password = settings.IdSMTPSettings.Password;
    frxMailExport1->SmtpHost = settings.IdSMTPSettings.Host;
    frxMailExport1->SmtpPort = settings.IdSMTPSettings.Port;
}

// ---- Quote Format ----

void TDMReportCustomQuote::LoadQuoteFormat(const QString &fileName)
{
    // Stored before the file is tested, so after a cancelled dialog the path is still the one that
    // was passed in.
    QuoteFormatFileName = fileName;
    if (!QFileInfo(fileName).isFile()) {
        TDMSystem *system = GetDMSystem();
        Ui::FileDialog *dialog = system->OpenDialog1;
        // The dialog belongs to the system module and is shared with other users, so its title is
        // put back after the question.
        const QString previousTitle = dialog->title();
        dialog->setInitialDir(QDir(system->GetDataFolder()).filePath(QStringLiteral("Report")));
        dialog->setFilter(ReportFileFilter);
        dialog->setTitle(QStringLiteral("Select a Quote Format"));
        // A file chosen elsewhere before would open the dialog in its own folder.
        dialog->setFileName(QString());
        const bool chosen = dialog->execute(Ui::MainForm());
        dialog->setTitle(previousTitle);
        if (chosen)
            QuoteFormatFileName = dialog->fileName();
    }
    // Loading discards the layout held so far, the built-in one too; without a file the report
    // stays empty.
    frxReport1->loadFromFile(QuoteFormatFileName);
}

// ---- Preview ----

void TDMReportCustomQuote::PreviewQuote(int orderRowId, const QString &formatFile)
{
    // An empty or missing file is passed over without a question, and the layout held at that
    // moment stays in use.
    if (!formatFile.isEmpty() && QFileInfo(formatFile).isFile())
        frxReport1->loadFromFile(formatFile);
    // The order query is closed before its key changes, so that the open below runs the statement
    // for the new order and raises afterOpen again.
    FDQueryContract->close();
    FDQueryContract->paramByName(QStringLiteral("row_id")).setAsInteger(orderRowId);
    FDQueryContract->open();
    // The pages are built here; showPreparedReport then shows what was prepared, so the order must
    // be open before this line.
    frxReport1->prepareReport(true);
    frxReport1->previewOptions().thumbnailVisible = true;
    frxReport1->showPreparedReport(Ui::MainForm());
}

void TDMReportCustomQuote::giveAliases(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

void TDMReportCustomQuote::FDQueryContractAfterOpen(Data::Dataset *dataSet)
{
    giveAliases(dataSet);
    // The check for open queries matters from the second preview on: the details are still open
    // then and have followed the order row through their master link.
    for (Data::Query *detail : {FDQueryCompanyInfo, FDQueryCustomer, FDQueryContractItem, FDQueryHaulRate, FDQueryPlacedAt, FDQueryStation})
        if (!detail->isActive())
            detail->open();
}

void TDMReportCustomQuote::FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }
void TDMReportCustomQuote::FDQueryCustomerAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }
void TDMReportCustomQuote::FDQueryContractItemAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }
void TDMReportCustomQuote::FDQueryHaulRateAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }
void TDMReportCustomQuote::FDQueryPlacedAtAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }
void TDMReportCustomQuote::FDQueryStationAfterOpen(Data::Dataset *dataSet) { giveAliases(dataSet); }

// ---- Designer ----

void TDMReportCustomQuote::DesignQuote(int orderRowId, const QString &formatFile)
{
    if (!formatFile.isEmpty() && QFileInfo(formatFile).isFile())
        LoadQuoteFormat(formatFile);
    // Sets the key without opening the order query, so the next open reads this order.
    FDQueryContract->paramByName(QStringLiteral("row_id")).setAsInteger(orderRowId);
    ActionReportDesigner->trigger();
}

void TDMReportCustomQuote::ActionReportDesignerExecute()
{
    // The action can be triggered before a format was ever chosen; it then ends without loading or
    // opening anything.
    if (QuoteFormatFileName.isEmpty() || !QFileInfo(QuoteFormatFileName).isFile())
        return;
    frxReport1->loadFromFile(QuoteFormatFileName);
    // The file last opened or saved in the designer is the current format from now on.
    QuoteFormatFileName = Report::LayoutDesigner::Design(QFileInfo(QuoteFormatFileName).absoluteFilePath(), frxReport1);
    // Loaded again because the designer may have returned another path than the one it was given,
    // and what it saved must reach the engine.
    frxReport1->loadFromFile(QuoteFormatFileName);
}

// ---- Preview window ----

void TDMReportCustomQuote::frxReport1Preview()
{
    // The operator exporting from the preview chooses the file.
    frxPDFExport1->ShowDialog = true;
}

void TDMReportCustomQuote::frxReport1ClosePreview()
{
    // Exports started without a preview window run without asking for a file.
    frxPDFExport1->ShowDialog = false;
}
