/*
 * Loads, edits and stores the ticket printer rows of a computer and works out the folder for a
 * ticket's PDF. Opening fills the machine parameter, binds the fields and may add a default row;
 * later field changes are passed to DMPrinter and to the columns that depend on them. A post first
 * checks the paths, then storeChange sends the cached change to the database. Database events
 * arrive through WndProc and refresh the query, or set RefreshPending while the rows are not free.
 * AfterConstruction must follow the constructor, as it fills the option lists and starts the
 * events.
 */
#include "Reports/Printers/DMTicketPrinter.h"
#include "Database/RowRefusalTold.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Reports/Printers/TicketPrinterSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/TableFamily.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/FolderNames.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/TicketPrinterDefaults.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/DMTicketSettings.h"

// Shared by the modules of this class: the first constructor to run makes it, and it outlives that
// module until FreeSharedEventAlerter is called.
TDMEventAlerter *TDMTicketPrinter::SharedEventAlerter = nullptr;

namespace {

// Handed to the schema update and to the loading of the SQL, the field labels and the field
// settings, so that all of them look under one name.
const QString ModuleFolder = QStringLiteral("DMTicketPrinter");
const QString LayoutFilter = QStringLiteral("FastReport files (*.fr3)|*.fr3|All files (*.*)|*.*");

// The sub-folder bits of pdf_folder_include.
enum PdfFolderPart { ComputerPart = 1, CustomerPart = 2, TicketTablePart = 4, TicketDatePart = 8, DescriptionPart = 16 };

// The folder and file parts of a path; false when it is empty or names no file.
bool splitPath(const QString &path, QString &folder, QString &fileName)
{
    // Blanks around the path are dropped before anything is judged, so a text of blanks counts as
    // empty. On false the caller must not use the two results.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QChar(0)))
        return false;
    const QFileInfo info(trimmed);
    fileName = info.fileName();
    // "D:/Layouts/" ends in a slash, so its file name is empty and the path is refused.
    if (fileName.isEmpty())
        return false;
    // "D:/Layouts/a.fr3" gives the folder "D:/Layouts". For a bare "a.fr3", path() would answer
    // "."; the folder is left empty instead, so callers can tell that none was typed.
    folder = trimmed.contains(QLatin1Char('/')) ? QDir::cleanPath(info.path()) : QString();
    return true;
}

// This module has its own print mode and sheet lists, so its editors do not need DMPrinter to
// exist.
Data::MemTable *optionList(QObject *owner, const char *name)
{
    auto *table = new Data::MemTable(owner);
    table->setObjectName(QLatin1String(name));
    table->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 20);
    return table;
}

} // namespace

TDMTicketPrinter::TDMTicketPrinter(QObject *owner) : TDMRowsBeside(owner)
{
    setObjectName(QStringLiteral("DMTicketPrinter"));
    createComponents();
    if (!SharedEventAlerter)
        SharedEventAlerter = new TDMEventAlerter(nullptr);
    FolderUtils = new TDMFolderUtils(nullptr);
    TicketSettings = Ui::Create<TDMTicketSettings>(nullptr);
    // The order matters: the store comes from createComponents, its file name needs FolderUtils,
    // and RestoreFrom needs the file name.
    cxPropertiesStore1->setStorageName(QDir(FolderUtils->GetSettingsFolder()).filePath(QStringLiteral("TDMTicketPrinter_settings.ini")));
    cxPropertiesStore1->RestoreFrom();
    UpdateModuleSchema(ModuleFolder);
    InitQuery();
}

TDMTicketPrinter::~TDMTicketPrinter()
{
    // AfterConstruction sets MessageWindow, so the test tells whether there are events and
    // settings to wind up. The two helper objects were made without an owner and are therefore
    // deleted by hand.
    if (MessageWindow)
        BeforeDestruction();
    delete TicketSettings;
    delete FolderUtils;
}

void TDMTicketPrinter::createComponents()
{
    QueryTicketPrinter = new Data::Query(this);
    QueryTicketPrinter->setObjectName(QStringLiteral("QueryTicketPrinter"));
    QueryTicketPrinter->setProperty("Tag", QStringLiteral("Ticket Printers"));
    // With cached updates a post stays in memory at first; it reaches the database when
    // storeChange applies the cache.
    QueryTicketPrinter->setCachedUpdates(true);
    QueryTicketPrinter->setIndexFieldNames(QStringLiteral("table_name"));
    // Updates and deletes find their row by row_id, so table_name or another column can be edited
    // without losing the row.
    QueryTicketPrinter->updateOptions().keyFields = QStringLiteral("row_id");
    if (DMDatabase)
        QueryTicketPrinter->setConnection(DMDatabase->GetConnection());
    DataSourceTicketPrinter = new Data::DataSource(QueryTicketPrinter, this);
    DataSourceTicketPrinter->setObjectName(QStringLiteral("DataSourceTicketPrinter"));
    FDMemTablePrintMode = optionList(this, "FDMemTablePrintMode");
    FDMemTablePrintOnSheet = optionList(this, "FDMemTablePrintOnSheet");
    DataSourcePrintMode = new Data::DataSource(FDMemTablePrintMode, this);
    DataSourcePrintOnSheet = new Data::DataSource(FDMemTablePrintOnSheet, this);
    ActionOpenDialog = new QAction(QStringLiteral("Open..."), this);
    ActionOpenDialog->setObjectName(QStringLiteral("ActionOpenDialog"));
    Ui::ConnectShowingErrors(ActionOpenDialog, this, &TDMTicketPrinter::ActionOpenDialogExecute);
    createEditRepository();

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    // The reference points into the query, and the lambdas below use it whenever the store reads
    // or writes these options. The query must live as long as the store is used; BeforeDestruction
    // keeps to this by saving before the child objects are deleted.
    Data::UpdateOptions &options = QueryTicketPrinter->updateOptions();
    cxPropertiesStore1->addProperty(
        QueryTicketPrinter, QStringLiteral("UpdateOptions.EnableDelete"), [&options] { return options.enableDelete; },
        [&options](const QVariant &v) { options.enableDelete = v.toBool(); });
    cxPropertiesStore1->addProperty(
        QueryTicketPrinter, QStringLiteral("UpdateOptions.EnableInsert"), [&options] { return options.enableInsert; },
        [&options](const QVariant &v) { options.enableInsert = v.toBool(); });
    cxPropertiesStore1->addProperty(
        QueryTicketPrinter, QStringLiteral("UpdateOptions.EnableUpdate"), [&options] { return options.enableUpdate; },
        [&options](const QVariant &v) { options.enableUpdate = v.toBool(); });

    connect(QueryTicketPrinter, &Data::Dataset::beforeOpen, this, &TDMTicketPrinter::QueryTicketPrinterBeforeOpen);
    connect(QueryTicketPrinter, &Data::Dataset::afterOpen, this, &TDMTicketPrinter::QueryTicketPrinterAfterOpen);
    connect(QueryTicketPrinter, &Data::Dataset::afterInsert, this, &TDMTicketPrinter::QueryTicketPrinterAfterInsert);
    connect(QueryTicketPrinter, &Data::Dataset::beforePost, this, &TDMTicketPrinter::QueryTicketPrinterBeforePost);
    connect(QueryTicketPrinter, &Data::Dataset::afterPost, this, &TDMTicketPrinter::QueryTicketPrinterAfterPost);
    connect(QueryTicketPrinter, &Data::Dataset::beforeDelete, this, [this](Data::Dataset *dataset) { DeleteComing(*dataset); });
    connect(QueryTicketPrinter, &Data::Dataset::afterDelete, this, &TDMTicketPrinter::QueryTicketPrinterAfterDelete);
    connect(QueryTicketPrinter, &Data::Dataset::afterRefresh, this, &TDMTicketPrinter::QueryTicketPrinterAfterRefresh);
    connect(QueryTicketPrinter, &Data::Dataset::reconcileError, this, &TDMTicketPrinter::QueryTicketNumberReconcileError);
    connect(DataSourceTicketPrinter, &Data::DataSource::stateChange, this, &TDMTicketPrinter::DataSourceTicketPrinterStateChange);
    // The handle is kept because QueryTicketPrinterAfterOpen cuts this one connection and makes it
    // again.
    FDataChangeConnection =
        connect(DataSourceTicketPrinter, &Data::DataSource::dataChange, this, &TDMTicketPrinter::DataSourceTicketPrinterDataChange);
}

// Makes the editor items for the ticket printer columns. The lambda switches on immediatePost for
// the items made through it. The two spin items accept 1 to 9999: the first digit must be 1 to 9
// and at most three more may follow, so "0" and "007" do not match.
void TDMTicketPrinter::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicketNumber = new Ui::EditRepository(this);
    auto item = [this](Item::Kind kind, const char *name) {
        Item *made = cxEditRepositoryTicketNumber->createItem(kind, QLatin1String(name));
        made->immediatePost = true;
        return made;
    };
    cxEditRepositoryTicketNumberCheckBoxPDFWrite = item(Item::Kind::CheckBox, "cxEditRepositoryTicketNumberCheckBoxPDFWrite");
    cxEditRepositoryTicketNumberCheckBoxPDFOpen = item(Item::Kind::CheckBox, "cxEditRepositoryTicketNumberCheckBoxPDFOpen");
    cxEditRepositoryTicketNumberCheckBoxPrinterEnabled = item(Item::Kind::CheckBox, "cxEditRepositoryTicketNumberCheckBoxPrinterEnabled");
    // The enabled column holds the numbers 1 and 0, so the box is told both values.
    cxEditRepositoryTicketNumberCheckBoxPrinterEnabled->valueChecked = QStringLiteral("1");
    cxEditRepositoryTicketNumberCheckBoxPrinterEnabled->valueUnchecked = QStringLiteral("0");
    for (auto [lookup, source, name] : {std::tuple{&cxEditRepositoryTicketNumberLookupComboBoxPrintMode, DataSourcePrintMode,
                                                   "cxEditRepositoryTicketNumberLookupComboBoxPrintMode"},
                                        std::tuple{&cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet, DataSourcePrintOnSheet,
                                                   "cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet"}}) {
        *lookup = item(Item::Kind::LookupComboBox, name);
        (*lookup)->listSource = source;
        (*lookup)->keyFieldNames = QStringLiteral("ID");
        Item::ListColumn column;
        column.fieldName = QStringLiteral("Description");
        column.headerVisible = false;
        (*lookup)->listColumns = {column};
        (*lookup)->listStyle = Item::ListStyle::Fixed;
        (*lookup)->fixedList = true;
        (*lookup)->gridLines = false;
    }
    // Made without the lambda, so immediatePost is not switched on for the file name.
    cxEditRepositoryTicketNumberButtonFileName = cxEditRepositoryTicketNumber->createItem(
        Item::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryTicketNumberButtonFileName"));
    cxEditRepositoryTicketNumberButtonFileName->buttons = {{ActionOpenDialog->text(), ActionOpenDialog->text(), 33, true}};
    // The click goes through the action, so an error in the dialog is shown in the same way as
    // when the action is triggered elsewhere.
    connect(cxEditRepositoryTicketNumberButtonFileName, &Item::buttonClick, this, [this] { ActionOpenDialog->trigger(); });
    // Spin edits: text editors that take a whole number from 1 up.
    for (auto [spin, name] : {std::pair{&cxEditRepositoryTicketNumberSpinTicketCopies, "cxEditRepositoryTicketNumberSpinTicketCopies"},
                              std::pair{&cxEditRepositoryTicketNumberSpinTicketNumOfPages, "cxEditRepositoryTicketNumberSpinTicketNumOfPages"}}) {
        *spin = item(Item::Kind::MaskEdit, name);
        (*spin)->maskRegExp = QStringLiteral("[1-9][0-9]{0,3}");
    }
}

// Gives the query its display name and SQL but does not open it; that is left to the code that
// uses the module, as in CreateTicketPrinterForOperations.
void TDMTicketPrinter::InitQuery()
{
    TableDisplayNames.append(QStringLiteral("Ticket Printer Table"));
    QueryTicketPrinter->setProperty("TableDisplayName", TableDisplayNames.constLast());
    QueryTicketPrinter->setSelectOnly(true);
    LoadQuerySQL(ModuleFolder, QueryTicketPrinter);
}

void TDMTicketPrinter::AfterConstruction()
{
    FolderUtils->SetFileDialogFilter(LayoutFilter);
    for (auto [table, rows] : {std::pair{FDMemTablePrintMode, TicketPrinterDefaults::PrintModes()},
                               std::pair{FDMemTablePrintOnSheet, TicketPrinterDefaults::PrintOnSheetPapers()}}) {
        table->createDataSet();
        for (const auto &[id, description] : rows)
            table->appendRecord({id, description});
        table->first();
    }
    using namespace LookupMessages;
    // Ties the event names to window messages. WndProc turns the messages back into the same names
    // in lower case, so a new event needs an entry here, a case there and a branch in the alert
    // method.
    const TEventNameList names = {{QStringLiteral("AddTicketPrinter"), WM_ADD_TICKET_PRINTER},
                                  {QStringLiteral("UpdateTicketPrinter"), WM_UPDATE_TICKET_PRINTER},
                                  {QStringLiteral("DeleteTicketPrinter"), WM_DELETE_TICKET_PRINTER}};
    // The alerter is handed over by reference: the constructor must have made it, and it must not
    // be freed while this module has its event window.
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("MessageWindow"), names,
                                                   [this](Sys::WindowMessage &message) { WndProc(message); }, *SharedEventAlerter);
    MessageWindow = FEvents->Window();
}

void TDMTicketPrinter::BeforeDestruction()
{
    // Events stop first, so that an alert cannot ask for a refresh while the module is being wound
    // up.
    FEvents.reset();
    cxPropertiesStore1->StoreToQuietly();
    TableDisplayNames.clear();
}

void TDMTicketPrinter::FreeSharedEventAlerter()
{
    // With the pointer back at null, a module made later creates a new alerter, and a second call
    // here does nothing.
    delete SharedEventAlerter;
    SharedEventAlerter = nullptr;
}

// ---- opening ----

void TDMTicketPrinter::QueryTicketPrinterBeforeOpen(Data::Dataset *)
{
    // Filled before the query opens, so one that is closed and opened again gets the value of that
    // moment. SQL without this parameter opens as it is.
    if (Data::Param *machine = QueryTicketPrinter->findParam(QStringLiteral("machine_id")))
        machine->setAsString(TicketPrinterSettings::MachineIdParameter());
}

void TDMTicketPrinter::QueryTicketPrinterAfterOpen(Data::Dataset *dataset)
{
    // While labels and settings are put on the fields, the data-change handler is cut off, so
    // nothing they signal can move DMPrinter. It is connected again before a default row goes in.
    disconnect(FDataChangeConnection);
    LoadFieldLabels(dataset, ModuleFolder);
    LoadFieldSettings(dataset, ModuleFolder);
    FDataChangeConnection =
        connect(DataSourceTicketPrinter, &Data::DataSource::dataChange, this, &TDMTicketPrinter::DataSourceTicketPrinterDataChange);
    bindFieldHandles();
    // A list of one table's rows gets its default row, but never one for a table without name.
    if (dataset->isEmpty() && !isDetailWithoutTable()) {
        // The append fills the row through QueryTicketPrinterAfterInsert, and the post checks and
        // stores it. Opening an empty list therefore writes to the database.
        dataset->append();
        dataset->post();
    }
    if (DMDatabase && DMDatabase->IsPersonalServer())
        stampPersonalServerRows();
}

// Tells whether the query is a detail list whose master names no usable ticket table. Without a
// master it is no detail list and the answer is false. A closed or empty master, a missing column
// or an invalid name gives true, and the opening then adds no row.
bool TDMTicketPrinter::isDetailWithoutTable() const
{
    const Data::DataSource *master = QueryTicketPrinter->masterSource();
    if (!master)
        return false;
    const Data::Dataset *tables = master->dataSet();
    // Of several master fields the first one counts: "table_name;row_id" gives "table_name".
    const QString column = QueryTicketPrinter->masterFields().section(QLatin1Char(';'), 0, 0);
    const Data::Field *name = tables && tables->isActive() && !tables->isEmpty() && !column.isEmpty() ? tables->findField(column) : nullptr;
    // A register row whose name is no table name (skipped everywhere else) gets no row either.
    return !name || !TableFamily::IsValidTableName(name->asString());
}

// Rows that another program or an older version left without a computer or printer belong to
// this computer and its default printer. The rows already read are not read again.
void TDMTicketPrinter::stampPersonalServerRows()
{
    // Both statements go straight to the connection, past the query's cache. Their {IF} blocks put
    // the "dba" owner before the table name for ASA and MSSQL and leave it out elsewhere. The
    // LENGTH test catches texts that are empty without being NULL.
    Data::Connection *connection = DMDatabase->GetConnection();
    connection->execSQL(QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_ticket_number_printer "
                                       "SET machine_id = :machine_id "
                                       "WHERE machine_id IS NULL OR { fn LENGTH(machine_id) } = 0"),
                        {TDMDatabase::GetMachineID()});
    // Without a default printer there is no name to give: stamping the empty one would only
    // wipe the description typed on a row that has no printer yet, at every opening.
    const QString defaultPrinter = GetDefaultPrinterName();
    if (defaultPrinter.isEmpty())
        return;
    connection->execSQL(QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_ticket_number_printer "
                                       "SET printer_name = :printer_name, description = :printer_name "
                                       "WHERE printer_name IS NULL OR { fn LENGTH(printer_name) } = 0"),
                        {defaultPrinter});
}

// Rebuilds the map from lower-case column name to field. The pointers belong to the query, so the
// map is made anew after an opening and whenever the query returns to browsing.
void TDMTicketPrinter::bindFieldHandles()
{
    FFieldHandles.clear();
    for (Data::Field *field : QueryTicketPrinter->fields())
        FFieldHandles.insert(field->fieldName().toLower(), field);
}

// ---- a new row and keeping it consistent ----

QString TDMTicketPrinter::fieldText(const char *name) const
{
    // A missing column gives the same empty text as an empty one, so callers cannot tell the two
    // apart.
    Data::Field *field = QueryTicketPrinter->findField(QLatin1String(name));
    return field ? field->asString() : QString();
}

void TDMTicketPrinter::setField(const char *name, const QVariant &value)
{
    // A column that the query does not have is passed over, so a misspelt name raises no error
    // here.
    if (Data::Field *field = QueryTicketPrinter->findField(QLatin1String(name)))
        field->setValue(value);
}

// Sets the layout folder and file that belong to the industry of the row's table. table_name must
// have its final value first; code that changes it afterwards calls this again, as
// CreateTicketPrinterForOperations does.
void TDMTicketPrinter::GiveRowTheShippedLayout()
{
    const int industry = TicketPrinterDefaults::IndustryOfTable(fieldText("table_name"));
    const QString reportFolder = QDir(FolderUtils->GetDataFolder()).filePath(QStringLiteral("Report"));
    setField("report_path", TicketPrinterDefaults::ShippedLayoutFolder(industry, reportFolder));
    setField("report_file_name", TicketPrinterDefaults::ShippedLayoutFileName(industry));
}

void TDMTicketPrinter::QueryTicketPrinterAfterInsert(Data::Dataset *)
{
    // Selected first, so that GetPrinterName below returns the default printer. If the list does
    // not have it, SelectPrinter leaves the row alone and the new row takes the printer that was
    // current.
    if (DMPrinter)
        DMPrinter->SelectPrinter(DMPrinter->GetDefaultPrinterName());
    // Without the printer list (a module made before it, or a list not read yet) the row still
    // names the system's default printer, on every engine: the rows that a personal database
    // stamps later would otherwise stay without a printer on a server.
    QString printer = DMPrinter ? DMPrinter->GetPrinterName() : QString();
    if (printer.isEmpty())
        printer = GetDefaultPrinterName();
    const QString bin = TicketPrinterDefaults::CurrentBinName();
    setField("table_name", TicketPrinterDefaults::DefaultTicketTable());
    // Writing printer_name runs the data-change handler, which sets the description and the bins
    // and switches both bins off for a printer that has none. The lines below come later and
    // overrule it, so a new row starts with both bins enabled.
    setField("printer_name", printer);
    setField("description", printer);
    setField("enabled", 1);
    // Must come before copies: the data-change handler answers a new print mode by setting copies
    // and num_of_pages to 1. In this order copies goes to 1 and then to 2; the other way round it
    // would end at 1.
    setField("report_print_mode", 2);
    setField("copies", 2);
    setField("num_of_pages", 1);
    setField("report_print_on_sheet", 1);
    GiveRowTheShippedLayout();
    setField("pdf_write", 1);
    setField("pdf_open", 0);
    setField("pdf_folder", FolderUtils->GetUserDataFolder());
    setField("pdf_file_name_format", TicketPrinterDefaults::DefaultPdfFileNameFormat);
    setField("pdf_email", 1);
    setField("machine_id", TDMDatabase::GetMachineID());
    setField("bin1", bin);
    setField("bin1_enabled", 1);
    setField("bin2", bin);
    setField("bin2_enabled", 1);
    setField("preview", 0);
    setField("enable_page_modifications", 1);
    setField("paper_id", TicketPrinterDefaults::CurrentPaperId());
    setField("orientation", 255);
    setField("barcode_only", 0);
    // 4 | 8 gives 12: a folder for the ticket table and, inside it, one for the date.
    setField("pdf_folder_include", TicketTablePart | TicketDatePart);
    setField("pdf_folder_date_format", DefaultPdfFolderDateFormat());
    // A number above 0 given through SetNewRowOperations is used as it is; 0, which
    // CreateDefaultTicketPrinter passes on, leaves the row at 2.
    setField("ticket_operation", FNewRowOperations > 0 ? FNewRowOperations : 2);
}

// Without a field the current row has changed, and DMPrinter just follows its printer. With a
// field, one column was edited and those that depend on it are set. These writes call the method
// again with their own field, but the columns written have no branch here, so the chain ends after
// one step.
void TDMTicketPrinter::DataSourceTicketPrinterDataChange(Data::DataSource *, Data::Field *field)
{
    if (!QueryTicketPrinter->isActive() || (QueryTicketPrinter->isEmpty() && !field))
        return;
    if (!field) {
        const QString printer = fieldText("printer_name");
        if (DMPrinter && DMPrinter->GetPrinterName() != printer)
            DMPrinter->SelectPrinter(printer);
        return;
    }
    const QString name = field->fieldName().toLower();
    if (name == QLatin1String("printer_name")) {
        // The description follows the printer, so a text typed there is replaced when another
        // printer is chosen.
        setField("description", field->asString());
        if (DMPrinter && DMPrinter->GetPrinterName() != field->asString())
            DMPrinter->SelectPrinter(field->asString());
        if (DMPrinter && DMPrinter->GetBinCount() > 0) {
            // The printer was selected above, before the bins were counted, because GetBinCount
            // speaks of the printer that is current in DMPrinter. Both bins then start from the
            // same name.
            const QString bin = TicketPrinterDefaults::CurrentBinName();
            setField("bin1", bin);
            setField("bin2", bin);
        } else if (!DMPrinter || DMPrinter->ListsAnswered()) {
            // A printer that did not answer may well have bins: what the row holds is kept.
            setField("bin1", QString());
            setField("bin2", QString());
            setField("bin1_enabled", 0);
            setField("bin2_enabled", 0);
        }
    } else if (name == QLatin1String("report_print_mode")) {
        // Another print mode puts both counts back to 1, whatever was typed before.
        setField("copies", 1);
        setField("num_of_pages", 1);
    } else if (name == QLatin1String("pdf_write")) {
        // Runs when PDF writing is switched off as well as on. It fills gaps and leaves a folder
        // or name format that is already there.
        if (fieldText("pdf_folder").isEmpty())
            setField("pdf_folder", FolderUtils->GetUserDataFolder());
        if (fieldText("pdf_file_name_format").isEmpty())
            setField("pdf_file_name_format", TicketPrinterDefaults::DefaultPdfFileNameFormat);
    }
}

// A full path typed into the layout's file name goes into its two columns.
void TDMTicketPrinter::ReportFileNameChange(Data::Field *field)
{
    // The writes below change this same field and would start the method again; the flag stops
    // that second round.
    if (FInReportFileNameChange)
        return;
    QString folder, fileName;
    // "D:/Layouts/a.fr3" leaves "a.fr3" in the field and puts "D:/Layouts" in report_path. A bare
    // "a.fr3" stays as typed and keeps the folder the row had. Text that names no file empties
    // both columns.
    const bool split = splitPath(field->asString(), folder, fileName);
    if (split && folder.isEmpty())
        return;
    FInReportFileNameChange = true;
    field->setAsString(split ? fileName : QString());
    setField("report_path", split ? folder : QString());
    FInReportFileNameChange = false;
}

void TDMTicketPrinter::ActionOpenDialogExecute()
{
    FolderUtils->SetFileDialogFilter(LayoutFilter);
    // A stored folder that is not there gives way to the Report folder under the data folder. A
    // row without a folder sets none, and the dialog opens where it would by itself.
    QString initial = fieldText("report_path");
    if (!initial.isEmpty() && !QFileInfo(initial).isDir())
        initial = QDir(FolderUtils->GetDataFolder()).filePath(QStringLiteral("Report"));
    if (!initial.isEmpty())
        FolderUtils->SetFileDialogInitialDir(initial);
    if (!FolderUtils->ExecuteFileDialog())
        return;
    const QFileInfo chosen(FolderUtils->GetFileName());
    // Editing starts after a file has been chosen, so a cancelled dialog leaves the row as it was.
    QueryTicketPrinter->edit();
    // Both columns are written here, so the change handler is kept from splitting the name a
    // second time.
    FInReportFileNameChange = true;
    setField("report_path", chosen.absolutePath());
    setField("report_file_name", chosen.fileName());
    FInReportFileNameChange = false;
}

// ---- posting ----

QString TDMTicketPrinter::displayNameOf(const char *name) const
{
    // Without such a column the name itself is shown, so a message still says what it is about.
    Data::Field *field = QueryTicketPrinter->findField(QLatin1String(name));
    return field ? field->displayLabel() : QLatin1String(name);
}

// Joins the two columns to one path and splits it again. "D:/Layouts" with "a.fr3" gives
// "D:/Layouts/a.fr3"; a file name that is an absolute path already is taken alone, as
// QDir::filePath returns it unchanged. Writing the parts back moves its folder into report_path.
// With both columns empty it throws, and QueryTicketPrinterBeforePost stops the post.
void TDMTicketPrinter::checkLayoutPath()
{
    const QString folder = fieldText("report_path");
    const QString fileName = fieldText("report_file_name");
    const QString path = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    QString splitFolder, splitName;
    if (!splitPath(path, splitFolder, splitName))
        throw VdError(QStringLiteral("The file name is empty or not a valid path."));
    // A missing file brings a warning and the post goes on, while a path that cannot be split
    // stops it.
    if (!QFileInfo(path).isFile())
        Ui::MessageDlg(QStringLiteral("[b]") + displayNameOf("report_file_name") + QStringLiteral("[/b]\n\nThe file does not exist."),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
    // Without the flag, writing the file name would run ReportFileNameChange in the middle of
    // setting the pair.
    FInReportFileNameChange = true;
    setField("report_path", splitFolder);
    setField("report_file_name", splitName);
    FInReportFileNameChange = false;
}

// Brings the PDF folder into one spelling. An empty folder is allowed and stays empty; a null
// character in the text throws and so stops the post.
void TDMTicketPrinter::normalisePdfFolder()
{
    const QString folder = fieldText("pdf_folder");
    if (folder.isEmpty())
        return;
    if (folder.contains(QChar(0)))
        throw VdError(QStringLiteral("The folder name is not a valid path."));
    // The file name is a helper that is cut off again: "D:/Pdf/" becomes "D:/Pdf/test.pdf", and
    // its path is "D:/Pdf", without the closing slash.
    const QString normal = QFileInfo(QDir(folder).filePath(QStringLiteral("test.pdf"))).path();
    // Written when the spelling differs, so a folder in order causes no field change.
    if (normal != folder)
        setField("pdf_folder", normal);
}

void TDMTicketPrinter::QueryTicketPrinterBeforePost(Data::Dataset *)
{
    // Names the column being checked, so that the message carries the label of the one that
    // failed.
    const char *step = "report_file_name";
    try {
        checkLayoutPath();
        step = "pdf_folder";
        normalisePdfFolder();
    } catch (const VdError &error) {
        Ui::MessageDlg(QStringLiteral("[b]") + displayNameOf(step) + QStringLiteral("[/b]\n\n") + error.message(),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        // The dialog has given the reason; Abort breaks off the post, so the row does not go on to
        // be stored.
        Data::Abort();
    }
}

void TDMTicketPrinter::QueryTicketPrinterAfterPost(Data::Dataset *)
{
    storeChange(false);
}

void TDMTicketPrinter::QueryTicketPrinterAfterDelete(Data::Dataset *)
{
    storeChange(true);
}

// Sends the cached post or delete to the database, then reads the rows again if no event will
// cause it. A failed store returns early without a refresh. Neither is there one while updates are
// still pending, as reading again would lose them.
void TDMTicketPrinter::storeChange(bool deleting)
{
    Data::Query &rows = *QueryTicketPrinter;
    if (!StoreChangeTellingOnce(rows, deleting, [&rows] { return ApplyAndCommitUpdates(&rows, 0); }))
        return;
    // With an active alerter the refresh comes from the event the table's triggers raise.
    if (!(DMDatabase && DMDatabase->IsEventAlerterActive()) && !rows.updatesPending())
        rows.refresh();
}

void TDMTicketPrinter::QueryTicketPrinterAfterRefresh(Data::Dataset *)
{
    // Reached after a refresh from any side, so one still owed to an earlier event is settled and
    // not done twice.
    RefreshPending = false;
}

void TDMTicketPrinter::QueryTicketNumberReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind,
                                                       Data::ReconcileAction &action)
{
    // A row held past the lock wait while it went in beside the window is told by the store, once.
    if (ToldByTheStore(*QueryTicketPrinter, error))
        return;
    // When the store has told the user already, the method has returned above with the action as
    // it came. Other refusals are told here.
    TellRowRefused(dataset, error, kind);
    // The refused change is given up, so it does not wait in the cache to be tried again with the
    // next post.
    action = Data::ReconcileAction::Cancel;
}

// Waits for the return to browsing, then binds the fields anew, watches the file name and makes up
// for a refresh that an event had to put off.
void TDMTicketPrinter::DataSourceTicketPrinterStateChange(Data::DataSource *)
{
    if (QueryTicketPrinter->state() != Data::DatasetState::Browse)
        return;
    bindFieldHandles();
    // The old connection is cut first. Otherwise one typed path would be handled once for each
    // return to browsing.
    disconnect(FReportFileNameConnection);
    if (Data::Field *fileName = FieldHandle(QStringLiteral("report_file_name")))
        FReportFileNameConnection = connect(fileName, &Data::Field::changed, this, &TDMTicketPrinter::ReportFileNameChange);
    // Pending updates keep the refresh waiting, and the flag stays set for the next return to
    // browsing.
    if (RefreshPending && !QueryTicketPrinter->updatesPending())
        QueryTicketPrinter->refresh();
}

// ---- database events ----

void TDMTicketPrinter::WndProc(Sys::WindowMessage &message)
{
    using namespace LookupMessages;
    // The messages lead to the same method as an alert with its event name, so both ways act
    // alike.
    switch (message.msg) {
    case WM_ADD_TICKET_PRINTER:
        FDEventAlerterTicketPrinterAlert(nullptr, QStringLiteral("addticketprinter"), QVariant());
        break;
    case WM_UPDATE_TICKET_PRINTER:
        FDEventAlerterTicketPrinterAlert(nullptr, QStringLiteral("updateticketprinter"), QVariant());
        break;
    case WM_DELETE_TICKET_PRINTER:
        FDEventAlerterTicketPrinterAlert(nullptr, QStringLiteral("deleteticketprinter"), QVariant());
        break;
    default:
        break;
    }
}

void TDMTicketPrinter::FDEventAlerterTicketPrinterAlert(QObject *, const QString &eventName, const QVariant &)
{
    // Lower case lets "AddTicketPrinter" and the names that WndProc passes take the same branch.
    // An event with another name is dropped without a refresh.
    const QString name = eventName.toLower();
    QString verb;
    int image = 0;
    if (name == QLatin1String("addticketprinter")) {
        verb = QStringLiteral("added");
        image = 5;
    } else if (name == QLatin1String("updateticketprinter")) {
        verb = QStringLiteral("updated");
        image = 6;
    } else if (name == QLatin1String("deleteticketprinter")) {
        verb = QStringLiteral("deleted");
        image = 7;
    } else {
        return;
    }
    // Not open, it reads the table as it opens: nothing is owed.
    if (!QueryTicketPrinter->isActive())
        return;
    // A row being edited, a cell being typed into or changes not applied yet would be lost.
    if (!Data::ReadAgainWhenFree({QueryTicketPrinter}, this, [this, eventName] { FDEventAlerterTicketPrinterAlert(nullptr, eventName, QVariant()); })) {
        // Remembers the refresh that is owed, so DataSourceTicketPrinterStateChange can do it once
        // the row is back to browsing.
        RefreshPending = true;
        return;
    }
    // Cleared before the refresh, so that a change of state during it does not start another.
    RefreshPending = false;
    QueryTicketPrinter->refresh();
    // Shown after the refresh, so the new data is in place when the notice appears. An alert that
    // was put off has returned above without a notice.
    if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A Ticket Printer record was ") + verb, image, false);
}

// ---- the PDF folder ----

QString TDMTicketPrinter::DefaultPdfFolderDateFormat()
{
    // A short format such as "d/M/yyyy" becomes "d-M-yyyy", because a folder name cannot hold a
    // slash.
    return QLocale::system().dateFormat(QLocale::ShortFormat).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Works from the current row of the query, so the caller must have moved to the right ticket
// printer row first. It names a folder but does not create it.
QString TDMTicketPrinter::GetPDFFolder(const QDate &ticketDate)
{
    try {
        return BuildPdfFolder(fieldText("pdf_folder"), ticketDate);
    } catch (const VdError &error) {
        // A part that names no folder (a description of "..") must not stop the ticket's PDF
        // and its paper copy: the file goes to the user data folder, as it does when the row's
        // folder cannot be made.
        const QString fallback = FolderUtils->GetUserDataFolder();
        try {
            if (DMLog)
                DMLog->Add(objectName(), QStringLiteral("PDF"), QStringLiteral("GetPDFFolder"), error.message(),
                           QStringLiteral("The PDF is written to %1.").arg(QDir::toNativeSeparators(fallback)));
        } catch (const std::exception &) {
            // The log is a help, never a reason to lose the ticket's PDF.
        }
        return fallback;
    }
}

// Every part is text of a row or of the ticket table, never a path: each becomes one plain
// folder name below the base, so a description such as ".." or "a/b" cannot lead elsewhere.
QString TDMTicketPrinter::BuildPdfFolder(const QString &folder, const QDate &date)
{
    // Without the column, or with a mask of 0, no sub-folder is added and the base folder is
    // returned as the row holds it.
    const int mask = FieldHandle(QStringLiteral("pdf_folder_include")) ? FieldHandle(QStringLiteral("pdf_folder_include"))->asInteger() : 0;
    if (mask == 0)
        return folder;
    // The parts are gathered in the order computer, description, table, date, whatever the values
    // of their bits. With the mask 12 of a new row the list holds the table's name and then the
    // date.
    QStringList parts;
    if (mask & ComputerPart)
        parts << Sys::ComputerName();
    if (mask & DescriptionPart)
        parts << fieldText("description");
    if (mask & TicketTablePart) {
        const QString tableName = fieldText("table_name");
        QString description;
        if (DMLookupTables) {
            DMLookupTables->LocateTicketTable(tableName);
            description = DMLookupTables->GetTicketTableDescription();
        }
        // Without the lookup module, or with an empty description, the table name itself serves,
        // so this part is not dropped.
        parts << (description.isEmpty() ? tableName : description);
    }
    if (mask & TicketDatePart) {
        QString format = fieldText("pdf_folder_date_format");
        if (format.isEmpty()) {
            format = DefaultPdfFolderDateFormat();
            // The format is stored if the row is being edited already. In browsing it is used for
            // this call alone, so asking for a folder does not change the row.
            const Data::DatasetState state = QueryTicketPrinter->state();
            if (state == Data::DatasetState::Edit || state == Data::DatasetState::Insert)
                setField("pdf_folder_date_format", format);
        }
        parts << Data::FormatDateTime(format, QDateTime(date, QTime()));
    }
    return Sys::JoinFolderNames(folder, parts);
}

// Takes the value of a bit, not its position, and returns the mask after the change. From 12,
// switching 1 on gives 13, and switching 8 off gives 4. Without the column the answer is 0.
int TDMTicketPrinter::SetPdfFolderIncludeBit(int bit, bool on)
{
    Data::Field *mask = FieldHandle(QStringLiteral("pdf_folder_include"));
    if (!mask)
        return 0;
    // While the controls are disabled the row is not touched, and the mask it holds comes back.
    if (QueryTicketPrinter->controlsDisabled())
        return mask->asInteger();
    QueryTicketPrinter->edit();
    const int value = on ? (mask->asInteger() | bit) : (mask->asInteger() & ~bit);
    mask->setAsInteger(value);
    return value;
}

// ---- the default row of a ticket table ----

void CreateDefaultTicketPrinter(const QString &tableName)
{
    // With 0 a new row keeps the ticket_operation that QueryTicketPrinterAfterInsert chooses by
    // itself.
    CreateTicketPrinterForOperations(tableName, 0);
}

void CreateTicketPrinterForOperations(const QString &tableName, int ticketOperations)
{
    // A module of its own, deleted on leaving even when something throws, so the position and
    // edits of an open ticket printer list are not disturbed.
    std::unique_ptr<TDMTicketPrinter> module(Ui::Create<TDMTicketPrinter>(nullptr));
    // A computer without rows gets one from the opening itself: it prints the operations too.
    module->SetNewRowOperations(ticketOperations);
    Data::Query *query = module->QueryTicketPrinter;
    // The opening may append and store a row for the default ticket table, which is why the
    // operations had to be set before it.
    query->open();
    bool found = false;
    Data::Field *table = query->fieldByName(QStringLiteral("table_name"));
    // Names match without regard to letter case. The row that the opening has just made is
    // searched too, so asking for the default ticket table on a computer without rows does not add
    // a second one.
    for (query->first(); !query->eof() && !found; query->next())
        found = table->asString().compare(tableName, Qt::CaseInsensitive) == 0;
    if (!found) {
        query->append();
        // An empty name leaves the row with the table that QueryTicketPrinterAfterInsert gave it.
        if (!tableName.isEmpty())
            table->setAsString(tableName);
        // The insert chose the layout for the default table; the table may have changed since, so
        // the layout is chosen again.
        module->GiveRowTheShippedLayout();
        // This runs the same checks and storing as an operator's post, so a missing layout file
        // brings up its warning here too.
        query->post();
    }
    query->close();
}
