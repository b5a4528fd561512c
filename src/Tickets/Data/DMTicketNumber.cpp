/*
 * Maintains the register of ticket tables, one row per table with its label, number prefix, next
 * number and invoice layout. A post is checked in the before-post handler, which also notes
 * whether it inserts or renames, and stored in the after-post handler: by applyChange, or by
 * renameFamily, which renames the database tables in the same transaction. FInserting, FRenaming,
 * FOldTableName and FTypedRow carry what the first handler learned to the second. Change events
 * refresh the register at once, or set FRefreshPending until an edit is finished.
 * AfterConstruction must run before the query is opened.
 */
#include "Tickets/Data/DMTicketNumber.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <utility>

#include "Database/ChangesBeside.h"
#include "Database/DMDatabase.h"
#include "Database/DMRowsBeside.h"
#include "Database/ModuleEventWindow.h"
#include "Database/DMEventAlerter.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/LookupMessages.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Helpers/LockWait.h"
#include "Database/RowRefusalTold.h"
#include "Database/Schema/SchemaRunner.h"
#include "Database/Schema/TableFamily.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/SchemaPassTicketTables.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

// Shared by all TDMTicketNumber modules: the first one constructed makes it, and their destructor
// does not delete it.
TDMEventAlerter *TicketNumberEventAlerter = nullptr;

// Meant for after the last module, whose event window was set up with this object. The null
// pointer left behind makes a further call do nothing.
void FreeTicketNumberEventAlerter()
{
    delete TicketNumberEventAlerter;
    TicketNumberEventAlerter = nullptr;
}

namespace {

// The SQL, the field labels, the field settings and the schema update are all requested under this
// name, so it has to match the folder they are kept in.
const QString moduleFolderName = QStringLiteral("DMTicketNumber");
constexpr int RetailViewType = 5;
const QString reportFileFilter = QStringLiteral("FastReport files (*.fr3)|*.fr3|All files (*.*)|*.*");

struct ChangeEvent {
    const char *name;
    quint32 message;
    const char *verb;
    int image;
};

// Read by AfterConstruction, WndProc and the alert handler, so the name, message and verb of a
// change are kept together in one entry.
const ChangeEvent changeEvents[] = {
    {"AddTicketTable", LookupMessages::WM_ADD_TICKET_TABLE, "added", 5},
    {"UpdateTicketTable", LookupMessages::WM_UPDATE_TICKET_TABLE, "updated", 6},
    {"DeleteTicketTable", LookupMessages::WM_DELETE_TICKET_TABLE, "deleted", 7},
};

// Only builds the path; whether the folder exists is tested where it is used, in
// ActionOpenDialogExecute.
QString reportFolder()
{
    return QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
}

// A retail sale keeps its amounts on its lines, which the standard layout does not print: at a
// retail site (industry 5) a new table's invoices print through the retail layout.
QString newTableInvoiceFileName()
{
    return TWeighOutSettings().WeighOutViewType == RetailViewType ? DefaultRetailInvoiceFormatFile : DefaultInvoiceFormatFile;
}

// A null pointer and a NULL column both give an empty string. Callers can therefore use it while
// the query is closed and the field members are null.
QString textOf(const Data::Field *field)
{
    return field && !field->isNull() ? field->asString() : QString();
}

} // namespace

// Gives [A-Za-z]\w{0,39}, a letter and up to 39 more characters, 40 in all. The pattern has no
// anchors, so the user of it must match the whole text.
QString GetTableNamePattern()
{
    return QString::asprintf("[A-Za-z]\\w{0,%d}", 39);
}

// One function for the whole program, empty until someone assigns it. The after-post handler calls
// it with the table's name once a row has been stored.
std::function<void(const QString &)> &TDMTicketNumber::DefaultTicketPrinterMaker()
{
    static std::function<void(const QString &)> maker;
    return maker;
}

// Sets up the query, lists, editors, actions and saved settings. The connection and the SQL text
// follow in AfterConstruction.
TDMTicketNumber::TDMTicketNumber(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMTicketNumber"));
    QueryTicketNumber = new Data::Query(this);
    QueryTicketNumber->setObjectName(QStringLiteral("QueryTicketNumber"));
    // A post or delete stays in the cache until applyChange sends it, which is what lets a rename
    // put the row into its own transaction.
    QueryTicketNumber->setCachedUpdates(true);
    // The key is a column the user may edit, so a rename changes the key itself; the field's old
    // value is what still identifies the stored row.
    QueryTicketNumber->updateOptions().keyFields = QStringLiteral("table_name");
    QueryTicketNumber->setIndexFieldNames(QStringLiteral("next_ticket_number:D"));
    DataSourceTicketNumber = new Data::DataSource(QueryTicketNumber, this);
    DataSourceTicketNumber->setObjectName(QStringLiteral("DataSourceTicketNumber"));
    // Has to come before createEditRepository, which hands the data sources made here to its
    // lookup editors.
    createLookupTables();
    createEditRepository();

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionOpenDialog = ActionList1->add(QStringLiteral("ActionOpenDialog"), QStringLiteral("Open..."));
    ActionNextTicketNumber = ActionList1->add(QStringLiteral("ActionNextTicketNumber"), QStringLiteral("Recalculate"),
                                              QStringLiteral("Recalculate next Ticket number"));
    connect(ActionOpenDialog, &QAction::triggered, this, &TDMTicketNumber::ActionOpenDialogExecute);
    connect(ActionNextTicketNumber, &QAction::triggered, this, &TDMTicketNumber::ActionNextTicketNumberExecute);

    connect(QueryTicketNumber, &Data::Dataset::afterOpen, this, &TDMTicketNumber::QueryTicketNumberAfterOpen);
    connect(QueryTicketNumber, &Data::Dataset::afterClose, this, &TDMTicketNumber::QueryTicketNumberAfterClose);
    connect(QueryTicketNumber, &Data::Dataset::beforeInsert, this, &TDMTicketNumber::QueryTicketNumberBeforeInsert);
    connect(QueryTicketNumber, &Data::Dataset::afterInsert, this, &TDMTicketNumber::QueryTicketNumberAfterInsert);
    connect(QueryTicketNumber, &Data::Dataset::beforePost, this, &TDMTicketNumber::QueryTicketNumberBeforePost);
    connect(QueryTicketNumber, &Data::Dataset::afterPost, this, &TDMTicketNumber::QueryTicketNumberAfterPost);
    connect(QueryTicketNumber, &Data::Dataset::beforeCancel, this, &TDMTicketNumber::QueryTicketNumberBeforeCancel);
    connect(QueryTicketNumber, &Data::Dataset::beforeDelete, this, &TDMTicketNumber::QueryTicketNumberBeforeDelete);
    connect(QueryTicketNumber, &Data::Dataset::afterDelete, this, &TDMTicketNumber::QueryTicketNumberAfterDelete);
    connect(QueryTicketNumber, &Data::Dataset::afterRefresh, this, &TDMTicketNumber::QueryTicketNumberAfterRefresh);
    connect(QueryTicketNumber, &Data::Dataset::reconcileError, this, &TDMTicketNumber::OnReconcileError);
    connect(DataSourceTicketNumber, &Data::DataSource::stateChange, this, &TDMTicketNumber::DataSourceTicketNumberStateChange);

    // Created before AfterConstruction, which dereferences the pointer to set up the event window.
    if (!TicketNumberEventAlerter)
        TicketNumberEventAlerter = new TDMEventAlerter;
    FFolderUtils = std::make_unique<TDMFolderUtils>();

    // Each computer decides whether its register may be added to, changed or deleted from.
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    Data::UpdateOptions &options = QueryTicketNumber->updateOptions();
    // The reference leads to a bool inside the query's options, not to a local of this lambda, so
    // both closures stay valid for as long as the query exists.
    const auto flag = [this](const char *name, bool &member) {
        cxPropertiesStore1->addProperty(
            QueryTicketNumber, QString::fromLatin1(name), [&member] { return QVariant(member); },
            [&member](const QVariant &value) { member = value.toBool(); });
    };
    flag("UpdateOptions.EnableDelete", options.enableDelete);
    flag("UpdateOptions.EnableInsert", options.enableInsert);
    flag("UpdateOptions.EnableUpdate", options.enableUpdate);
    cxPropertiesStore1->setStorageName(QDir(FFolderUtils->GetSettingsFolder()).filePath(QStringLiteral("TDMTicketNumber_settings.ini")));
    // Follows the registration of the three flags and the naming of the file, as both are needed
    // to read the saved values back.
    cxPropertiesStore1->RestoreFrom();

    if (MenuImages)
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
    // Runs ahead of AfterConstruction, so the schema step is done before the register's SQL is
    // loaded and can be opened.
    UpdateModuleSchema(moduleFolderName);

    // Both lists must be open before rows can be appended; createLookupTables leaves them closed.
    for (Data::MemTable *list : {FDMemTablePrintMode, FDMemTablePrintOnSheet})
        list->open();
    for (const auto &[id, text] : {std::pair{"0", "Default"}, {"1", "Split"}, {"2", "Join"}, {"3", "Scale"}})
        AppendRecordValues(FDMemTablePrintMode, QString::fromLatin1(id), QString::fromLatin1(text));
    // The ids are 0, 1, 3 and 5, with gaps. The editors use the ID column as key, so a row's
    // position in the list cannot stand in for its id.
    for (const auto &[id, text] : {std::pair{"0", "Default"}, {"1", "Letter"}, {"3", "Ledger"}, {"5", "Legal"}})
        AppendRecordValues(FDMemTablePrintOnSheet, QString::fromLatin1(id), QString::fromLatin1(text));
    // Appending leaves each list on its last row; this brings it back to "Default".
    FDMemTablePrintMode->first();
    FDMemTablePrintOnSheet->first();
}

TDMTicketNumber::~TDMTicketNumber()
{
    // Ends the event window before anything else, so no change message calls into a module being
    // destroyed.
    FEvents.reset();
    // The saved flags are read from the query's options, which still exist here because child
    // objects are deleted after this body.
    cxPropertiesStore1->StoreToQuietly();
}

void TDMTicketNumber::createLookupTables()
{
    // Defines the two columns without opening the list or adding rows; the constructor does both
    // later. Descriptions are limited to 20 characters.
    const auto make = [this](const char *name) {
        auto *list = new Data::MemTable(this);
        list->setObjectName(QString::fromLatin1(name));
        list->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
        list->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 20);
        return list;
    };
    FDMemTablePrintMode = make("FDMemTablePrintMode");
    DataSourcePrintMode = new Data::DataSource(FDMemTablePrintMode, this);
    DataSourcePrintMode->setObjectName(QStringLiteral("DataSourcePrintMode"));
    FDMemTablePrintOnSheet = make("FDMemTablePrintOnSheet");
    DataSourcePrintOnSheet = new Data::DataSource(FDMemTablePrintOnSheet, this);
    DataSourcePrintOnSheet->setObjectName(QStringLiteral("DataSourcePrintOnSheet"));
}

void TDMTicketNumber::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTicketNumber = new Ui::EditRepository(this);
    cxEditRepositoryTicketNumber->setObjectName(QStringLiteral("cxEditRepositoryTicketNumber"));
    const auto item = [this](Item::Kind kind, const char *name) {
        return cxEditRepositoryTicketNumber->createItem(kind, QString::fromLatin1(name));
    };
    const auto tableLookup = [&](const char *name) {
        Item *lookup = item(Item::Kind::LookupComboBox, name);
        lookup->listSource = DataSourceTicketNumber;
        lookup->keyFieldNames = QStringLiteral("table_name");
        lookup->listColumns = {Item::ListColumn{QStringLiteral("table_name"), 0, 0, false},
                               Item::ListColumn{QStringLiteral("description"), 0, 0, false}};
        // Counted from 0, index 1 is the description column, while the key remains table_name.
        lookup->listFieldIndex = 1;
        lookup->listStyle = Item::ListStyle::Fixed;
        lookup->dropDownSizeable = true;
        lookup->gridLines = false;
        return lookup;
    };
    cxEditRepositoryTicketNumberLookupComboBoxTableName = tableLookup("cxEditRepositoryTicketNumberLookupComboBoxTableName");
    cxEditRepositoryTicketNumberLookupComboBoxTableNameSync = tableLookup("cxEditRepositoryTicketNumberLookupComboBoxTableNameSync");

    // The two values are variants because their types differ between columns: the PDF boxes use
    // the numbers 1 and 0, the printer box the texts "1" and "0". Keep the type when adding a box,
    // as it is the value the column is given.
    const auto checkBox = [&](const char *name, const QVariant &on, const QVariant &off) {
        Item *box = item(Item::Kind::CheckBox, name);
        box->valueChecked = on;
        box->valueUnchecked = off;
        box->immediatePost = true;
        return box;
    };
    cxEditRepositoryTicketNumberCheckBoxPDFWrite = checkBox("cxEditRepositoryTicketNumberCheckBoxPDFWrite", 1, 0);
    cxEditRepositoryTicketNumberCheckBoxPDFOpen = checkBox("cxEditRepositoryTicketNumberCheckBoxPDFOpen", 1, 0);
    cxEditRepositoryTicketNumberCheckBoxPrinterEnabled =
        checkBox("cxEditRepositoryTicketNumberCheckBoxPrinterEnabled", QStringLiteral("1"), QStringLiteral("0"));

    // Unlike the table lookup above, these post a choice immediately. They show the description
    // and keep the ID.
    const auto codeLookup = [&](const char *name, Data::DataSource *list) {
        Item *lookup = item(Item::Kind::LookupComboBox, name);
        lookup->listSource = list;
        lookup->keyFieldNames = QStringLiteral("ID");
        lookup->listColumns = {Item::ListColumn{QStringLiteral("Description"), 0, 0, false}};
        lookup->listStyle = Item::ListStyle::Fixed;
        lookup->gridLines = false;
        lookup->immediatePost = true;
        return lookup;
    };
    cxEditRepositoryTicketNumberLookupComboBoxPrintMode = codeLookup("cxEditRepositoryTicketNumberLookupComboBoxPrintMode", DataSourcePrintMode);
    cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet =
        codeLookup("cxEditRepositoryTicketNumberLookupComboBoxPrintOnSheet", DataSourcePrintOnSheet);

    cxEditRepositoryTicketNumberButtonFileName = item(Item::Kind::ButtonEdit, "cxEditRepositoryTicketNumberButtonFileName");
    cxEditRepositoryTicketNumberButtonFileName->buttons = {Item::Button{QStringLiteral("..."), QString(), -1, true}};
    // ActionOpenDialog does not exist yet when this runs, as the constructor makes the actions
    // afterwards. The lambda reads the member at the click, so the order does no harm; connecting
    // to the action directly here would.
    connect(cxEditRepositoryTicketNumberButtonFileName, &Item::buttonClick, this, [this] { ActionOpenDialog->trigger(); });
    // Spin edits: whole numbers from 1, posted at once.
    for (Item **spin : {&cxEditRepositoryTicketNumberSpinTicketCopies, &cxEditRepositoryTicketNumberSpinTicketNumOfPages}) {
        *spin = item(Item::Kind::MaskEdit, spin == &cxEditRepositoryTicketNumberSpinTicketCopies ? "cxEditRepositoryTicketNumberSpinTicketCopies"
                                                                                               : "cxEditRepositoryTicketNumberSpinTicketNumOfPages");
        (*spin)->maskRegExp = QStringLiteral("[1-9][0-9]{0,3}");
        (*spin)->immediatePost = true;
    }
}

// Completes the module once it is constructed and must precede the first open, as the query has
// neither connection nor SQL before. If DMDatabase is null, the query is left unconnected.
void TDMTicketNumber::AfterConstruction()
{
    FFolderUtils->SetFileDialogFilter(reportFileFilter);
    if (DMDatabase)
        QueryTicketNumber->setConnection(DMDatabase->GetConnection());
    QueryTicketNumber->setSelectOnly(true);
    QueryTicketNumber->setProperty("Tag", QStringLiteral("Ticket Tables"));
    LoadQuerySQL(moduleFolderName, QueryTicketNumber);

    TEventNameList names;
    for (const ChangeEvent &event : changeEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // Set up after the query is ready, since an incoming message can end in a refresh of it.
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("TicketNumberMessageWindow"), names,
                                                   [this](Sys::WindowMessage &message) { WndProc(message); }, *TicketNumberEventAlerter);
    FMessageWindow = FEvents->Window();
}

// Without a connection the answer is false, so a table name is then handled as on the engines
// where it cannot change.
bool TDMTicketNumber::sqlite() const
{
    Data::Connection *connection = QueryTicketNumber->connection();
    return connection && connection->rdbmsKind() == Data::Engine::SQLite;
}

// Does nothing while the query is closed, because the field pointer is null then.
void TDMTicketNumber::setTableNameWritable(bool writable)
{
    if (FTableName)
        FTableName->setReadOnly(!writable);
}

// A quote inside the name is doubled, so the name stays one SQL identifier: a"b becomes "a""b".
QString TDMTicketNumber::quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// ---- opening and closing ----

void TDMTicketNumber::QueryTicketNumberAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, moduleFolderName);
    LoadFieldSettings(dataset, moduleFolderName);
    // The field pointers are looked up at each open and dropped at each close, so the rest of the
    // class can use them without searching by name.
    FTableName = dataset->fieldByName(QStringLiteral("table_name"));
    FDescription = dataset->fieldByName(QStringLiteral("description"));
    FLabel = dataset->fieldByName(QStringLiteral("label"));
    FPrefix = dataset->fieldByName(QStringLiteral("prefix"));
    FPrefixSeperator = dataset->fieldByName(QStringLiteral("prefix_seperator"));
    FNextTicketNumber = dataset->fieldByName(QStringLiteral("next_ticket_number"));
    FInvoicePath = dataset->fieldByName(QStringLiteral("invoice_path"));
    FInvoiceFileName = dataset->fieldByName(QStringLiteral("invoice_file_name"));
    // Only SQLite can rename a table family, so only there may a stored name change.
    setTableNameWritable(sqlite());
    // This handler runs at every open, possibly with the same field object. The unique connection
    // keeps InvoiceFileNameChange from being called twice for one change.
    connect(FInvoiceFileName.data(), &Data::Field::changed, this, &TDMTicketNumber::InvoiceFileNameChange, Qt::UniqueConnection);
    dataset->first();
}

void TDMTicketNumber::QueryTicketNumberAfterClose(Data::Dataset *)
{
    // Null marks the fields as gone; textOf and setTableNameWritable both test for it.
    FTableName = FDescription = FLabel = FPrefix = FPrefixSeperator = FNextTicketNumber = FInvoicePath = FInvoiceFileName = nullptr;
}

// ---- a new row ----

void TDMTicketNumber::QueryTicketNumberBeforeInsert(Data::Dataset *)
{
    // A new row needs its name typed in, even on engines where stored names are read-only. The
    // after-post and before-cancel handlers lock the column again.
    setTableNameWritable(true);
}

void TDMTicketNumber::QueryTicketNumberAfterInsert(Data::Dataset *)
{
    FTableName->clear();
    FDescription->clear();
    FLabel->setAsString(QStringLiteral("Ticket #"));
    FPrefix->clear();
    FPrefixSeperator->clear();
    FNextTicketNumber->setAsInteger(1);
    // The folder is set before the file name. Setting the name runs InvoiceFileNameChange, which
    // leaves this folder alone as long as the name comes without a folder of its own.
    FInvoicePath->setAsString(reportFolder());
    FInvoiceFileName->setAsString(newTableInvoiceFileName());
}

// ---- storing ----

void TDMTicketNumber::QueryTicketNumberBeforePost(Data::Dataset *)
{
    const QString tableName = textOf(FTableName);
    QString missing;
    const auto paragraph = [](const Data::Field *field) { return QStringLiteral("\n\n[B]%1[/B]").arg(field->displayLabel()); };
    // An empty description takes the table's name, so a missing description is reported only when
    // the name is missing too.
    if (!tableName.isEmpty() && textOf(FDescription).isEmpty())
        FDescription->setAsString(tableName);
    if (tableName.isEmpty()) {
        missing += paragraph(FTableName);
        if (textOf(FDescription).isEmpty())
            missing += paragraph(FDescription);
    }
    if (!missing.isEmpty()) {
        Ui::MessageDlg(QStringLiteral("Prior to saving this Ticket Table, the following columns must have values:%1").arg(missing),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        Data::Abort();
    }
    // The name becomes part of the family's table names and of SQL text.
    if (!TableFamily::IsValidTableName(tableName)) {
        Ui::MessageDlg(QStringLiteral("The Ticket Table name [B]%1[/B] is not valid. It must begin with a letter, followed by up to 39 "
                                      "letters, digits or underscores.")
                           .arg(tableName.toHtmlEscaped()),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        Data::Abort();
    }
    // NULL for a row never stored, so an insert does not count as a rename. Changing "ticket" to
    // "ticket2" sets FRenaming and keeps "ticket" as the old name; the comparison is
    // case-sensitive, so "Ticket" is a rename as well.
    const QVariant oldValue = FTableName->oldValue();
    // Noted now because the dataset has left the insert state by the time the after-post handler
    // needs to know.
    FInserting = QueryTicketNumber->state() == Data::DatasetState::Insert;
    FRenaming = !oldValue.isNull() && oldValue.toString() != tableName;
    FOldTableName = oldValue.isNull() ? QString() : oldValue.toString();
    FTypedRow = Data::TypedRow::Of(*QueryTicketNumber);
}

// Sends the cached change to the database and returns true only when it was stored. On failure the
// user has been told, unless they cancelled it themselves, and the row is opened again as typed
// where the dataset's state allows it.
bool TDMTicketNumber::applyChange()
{
    // Taken by this apply alone: a delete after it has none.
    const Data::TypedRow typed = std::exchange(FTypedRow, {});
    // The rename's transaction is the program's own session: the register's row goes in there,
    // with the tables renamed, or not at all.
    const Data::Connection *connection = QueryTicketNumber->connection();
    // A transaction already open means renameFamily is calling. The change must then go through
    // that same connection, or the rollback would not cover it.
    if (!connection || connection->inTransaction() || !QueryTicketNumber->cachedUpdates())
        return applyOnTheProgramsSession(typed);
    // Beside the window: another computer may hold the register (on SQLite another program the
    // whole file), and the window answers meanwhile, with Cancel on the progress window.
    const QScopedValueRollback storing(FStoringBeside, true);
    const ChangesBeside::Result result = ChangesBeside::ApplyThrough(*QueryTicketNumber, QStringLiteral("Saving"), QStringLiteral("Saving the ticket table..."),
                                                                     [this] { return ApplyAndCommitUpdates(QueryTicketNumber, 0); });
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored:
        return true;
    // The user chose to stop, so the row is opened again without a message.
    case ChangesBeside::Outcome::Cancelled:
        openAgainAsTyped(typed);
        return false;
    case ChangesBeside::Outcome::InUse:
        openAgainAsTyped(typed);
        // A delete took no typed row: it is told as one.
        Ui::MessageDlg(QString::fromLatin1(typed.empty() ? TDMRowsBeside::DeleteInUseMessage : TDMRowsBeside::RowInUseMessage), Ui::MsgDlgType::Error,
                       Ui::mbOK);
        return false;
    case ChangesBeside::Outcome::Refused:
        break;
    }
    // A refused row was told by the reconcile handler; an apply given up outside a row (the
    // connection lost) reaches no handler and is told here.
    if (result.applied == ApplyFailed) {
        // Goes before openAgainAsTyped, which does nothing while updates are pending.
        if (QueryTicketNumber->isActive() && QueryTicketNumber->updatesPending())
            QueryTicketNumber->cancelUpdates();
        openAgainAsTyped(typed);
        TellApplyGivenUp(QueryTicketNumber, result.message, result.code, false);
    }
    return false;
}

bool TDMTicketNumber::applyOnTheProgramsSession(const Data::TypedRow &typed)
{
    QString message;
    QString code;
    int result = 0;
    {
        // Told below, once, in the words every list uses.
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        // The inner block ends right after this call, so the caller's claim on error messages
        // covers the apply alone and is released before the failure is told.
        result = ApplyAndCommitUpdates(QueryTicketNumber, 0, &message, &code);
    }
    if (result == ApplyFailed) {
        // Nothing of it stays pending, where the next apply would store it behind the user's
        // back (Save finds no edit to post); the row is open again with what was typed, behind
        // the words, for the next Save.
        if (QueryTicketNumber->isActive() && QueryTicketNumber->updatesPending())
            QueryTicketNumber->cancelUpdates();
        openAgainAsTyped(typed);
        TellApplyGivenUp(QueryTicketNumber, message, code, false);
    }
    // Only 0 counts as stored. For another result that is not ApplyFailed, the reconcile handler
    // has already spoken, so nothing is shown here.
    return result == 0;
}

// Acts only on an open dataset that is browsing with nothing pending. In another state, putting
// the typed values back could overwrite an edit or a change still waiting to be stored.
void TDMTicketNumber::openAgainAsTyped(const Data::TypedRow &typed)
{
    if (QueryTicketNumber->isActive() && !QueryTicketNumber->updatesPending() && QueryTicketNumber->state() == Data::DatasetState::Browse)
        typed.OpenAgain(*QueryTicketNumber);
}

void TDMTicketNumber::QueryTicketNumberAfterPost(Data::Dataset *)
{
    // Undoes what the before-insert handler opened; on SQLite the column stays writable, as stored
    // tables can be renamed there.
    if (!sqlite())
        setTableNameWritable(false);
    const QString tableName = textOf(FTableName);
    // The flags are copied and then cleared before anything is stored, because storing can fail or
    // throw, and a leftover flag would make a later post look like a rename or an insert.
    const bool renaming = FRenaming;
    const bool inserting = FInserting;
    const QString oldName = FOldTableName;
    FRenaming = FInserting = false;
    if (!(renaming ? renameFamily(oldName, tableName) : applyChange()))
        return;
    // A new register row is a new ticket table: it is made at once with its companions, so that
    // the screens that list the tables find it whole.
    if (inserting)
        TicketTableFamily::UpdateFamily(tableName);
    // Reached after an insert, a rename or a plain change, and only once the row is stored and a
    // new table's family has been made.
    if (const auto &maker = DefaultTicketPrinterMaker())
        maker(tableName);
    // Comes last, so the list of ticket tables is loaded with the new or renamed table in place.
    if (DMLookupTables)
        DMLookupTables->LoadTicketTables();
}

// The register row and the tables of the family change together, or not at all: the register
// change is applied inside the transaction of the rename, and a failure rolls both back.
bool TDMTicketNumber::renameFamily(const QString &oldName, const QString &newName)
{
    Data::Connection *connection = QueryTicketNumber->connection();
    // Both names are checked before the transaction begins, as they are about to become part of
    // SQL text; a failure here leaves nothing to roll back.
    TicketTableFamily::CheckTableName(oldName);
    TicketTableFamily::CheckTableName(newName);
    connection->startTransaction();
    bool applied = false;
    try {
        // The register's row goes first. If it is refused, the tables are not touched and the
        // transaction is rolled back below.
        applied = applyChange();
        if (applied) {
            // What is kept under the old name is removed while the tables still carry it; after
            // the rename, a search by that name would no longer lead to them.
            DMDatabase->DeleteSysTabRowsByTableName(oldName);
            DMDatabase->DropTriggers(oldName);
            DMDatabase->DropViews(oldName);
            // The two lists are read in step: entry i of one must be the same member of the family
            // as entry i of the other.
            const QStringList oldNames = TableFamily::MemberNames(oldName);
            const QStringList newNames = TableFamily::MemberNames(newName);
            QString script;
            for (qsizetype i = 0; i < oldNames.size(); ++i) {
                // A family need not be complete; renaming a table that does not exist would fail
                // the whole script.
                if (!DMDatabase->TableExists(oldNames.at(i)))
                    continue;
                // The parts in braces are chosen by the engine. On SQLite a line comes out as
                // ALTER TABLE "ticket" RENAME TO "ticket2"; with one such line for each existing
                // member.
                script += QStringLiteral("ALTER TABLE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}%1 RENAME {IF SQLITE}TO{FI} %2;\n")
                              .arg(quoted(oldNames.at(i)), quoted(newNames.at(i)));
            }
            DMDatabase->SchemaRunner().ExecuteScriptText(script, QStringLiteral("Rename of the ticket table ") + oldName);
        }
        if (applied)
            connection->commit();
        else
            connection->rollback();
    } catch (...) {
        // The failure may have come after the transaction had ended, so this is tested before
        // rolling back.
        if (connection->inTransaction())
            connection->rollback();
        // What the register showed was applied with the rollback undone: read it again.
        QueryTicketNumber->cancelUpdates();
        QueryTicketNumber->refresh();
        // Thrown on so that the after-post handler stops here and neither makes a printer nor
        // reloads the lookup for a name that was not stored.
        throw;
    }
    return applied;
}

void TDMTicketNumber::OnReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind, Data::ReconcileAction &action)
{
    // A row held past the lock wait while it went in beside the window is told by the store, once.
    if (FStoringBeside && QueryTicketNumber->connection() && TLockWait::IsLockTimeout(error, QueryTicketNumber->connection()->rdbmsKind()))
        return;
    // In the site's words, as every list tells a refused row; the engine's words go to the log.
    TellRowRefused(dataset, error, kind);
    // Gives up the refused change, so that it does not wait in the cache for the next apply.
    action = Data::ReconcileAction::Cancel;
}

void TDMTicketNumber::QueryTicketNumberBeforeCancel(Data::Dataset *)
{
    // Cancelling a new row ends the one case in which the name could be typed on these engines.
    if (!sqlite())
        setTableNameWritable(false);
}

// ---- deleting ----

void TDMTicketNumber::QueryTicketNumberBeforeDelete(Data::Dataset *dataset)
{
    // Both are taken before the delete, because afterwards the current row is a different one and
    // its name would be the wrong table's.
    FDeletedTableName = textOf(FTableName);
    FDeletedRow = dataset->bookmark();
}

// The register's row and what the schema register keeps of its tables go together: dropped
// before a delete another computer held, the table would stay registered with no record of its
// scripts, and the next start would run them again over the rows it holds.
void TDMTicketNumber::QueryTicketNumberAfterDelete(Data::Dataset *dataset)
{
    // Emptied as it is taken, so the name serves this delete only.
    const QString tableName = std::exchange(FDeletedTableName, QString());
    if (!applyChange()) {
        // The delete moved the list on; a second Delete there would take a table never chosen.
        // The list may have been read again meanwhile: the row is found by its table's name.
        if (dataset->isActive() && dataset->state() == Data::DatasetState::Browse && textOf(FTableName) != tableName) {
            // The bookmark is tried first, and the name is compared afterwards, since a bookmark
            // can be valid and still lead to another row once the list has been read again.
            if (dataset->bookmarkValid(FDeletedRow))
                dataset->gotoBookmark(FDeletedRow);
            if (textOf(FTableName) != tableName)
                dataset->locate(QStringLiteral("table_name"), tableName);
        }
        return;
    }
    // Done only after the register's row is gone, and only for a name that passes the rule for
    // table names.
    if (DMDatabase && TableFamily::IsValidTableName(tableName))
        DMDatabase->DeleteSysTabRowsByTableName(tableName);
    // An active event alerter brings the refresh by way of a change event. Without one the list is
    // read again here, unless changes are still pending.
    if (!(DMDatabase && DMDatabase->IsEventAlerterActive()) && !dataset->updatesPending())
        dataset->refresh();
}

// ---- the invoice layout ----

void TDMTicketNumber::InvoiceFileNameChange(Data::Field *field)
{
    const QString value = field->asString();
    // The handler writes to the very field whose change called it; without detaching, it would
    // call itself. The connection returns when this object goes out of scope.
    const Data::DetachedHandler detach(field, &Data::Field::changed, this, &TDMTicketNumber::InvoiceFileNameChange);
    const QString trimmed = value.trimmed();
    // A value no path can hold (empty, blank, too long, a character no file name may have)
    // empties both columns.
    if (trimmed.isEmpty() || value.size() > 4096 || value.contains(QChar(0))) {
        field->clear();
        FInvoicePath->clear();
        return;
    }
    const QFileInfo info(value);
    // For a bare file name QFileInfo::path() gives ".", so the folder is taken only when the text
    // has a separator. "/reports/a.fr3" is split into "/reports" and "a.fr3", while "a.fr3" leaves
    // the stored folder unchanged.
    const QString folder = value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) ? info.path() : QString();
    if (folder.isEmpty())
        return;
    field->setAsString(info.fileName());
    FInvoicePath->setAsString(folder);
}

void TDMTicketNumber::ActionOpenDialogExecute()
{
    // The dialog belongs to the system module and is shared, so the filter is set again each time.
    Ui::FileDialog *dialog = GetDMSystem()->OpenDialog1;
    dialog->setFilter(reportFileFilter);
    const QString path = textOf(FInvoicePath);
    if (!path.isEmpty())
        dialog->setInitialDir(path);
    // Covers a stored folder that no longer exists, as well as a dialog left on such a folder when
    // the row names none.
    if (!QFileInfo(dialog->initialDir()).isDir())
        dialog->setInitialDir(QDir(GetDMSystem()->GetDataFolder()).filePath(QStringLiteral("Report")));
    if (!dialog->execute())
        return;
    const QFileInfo chosen(dialog->fileName());
    // The row enters edit mode only after a file was chosen, so a dismissed dialog leaves it
    // untouched.
    QueryTicketNumber->edit();
    {
        // Folder and name are both written here, so the change handler has nothing to split. The
        // block ends before the path is set, which connects it again.
        const Data::DetachedHandler detach(FInvoiceFileName.data(), &Data::Field::changed, this, &TDMTicketNumber::InvoiceFileNameChange);
        FInvoiceFileName->setAsString(chosen.fileName());
    }
    FInvoicePath->setAsString(chosen.path());
}

void TDMTicketNumber::ActionNextTicketNumberExecute()
{
    const QString tableName = textOf(FTableName);
    TicketTableFamily::CheckTableName(tableName);
    QueryTicketNumber->edit();
    // MAX over an empty table is NULL, which IFNULL turns into 0, so the next number is 1; a
    // highest number of 1041 gives 1042. The name was checked above because it goes into the
    // statement as text.
    const QVariant highest = QueryTicketNumber->connection()->execSQLScalar(
        QStringLiteral("SELECT { fn IFNULL(MAX(ticket_number), 0) } FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}%1").arg(quoted(tableName)));
    // Changes only the row being edited; the number is stored when the user posts it.
    FNextTicketNumber->setAsInteger(highest.toInt() + 1);
}

// ---- operations of other modules ----

void TDMTicketNumber::LocateTable(const QString &tableName)
{
    // Case does not matter here, unlike in the comparison that detects a rename.
    QueryTicketNumber->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive);
}

QString TDMTicketNumber::GetNumberPrefix() const
{
    if (!QueryTicketNumber->isActive())
        return QString();
    // Label "Ticket #", prefix "A" and separator "-" give "Ticket # A-". The space after the label
    // is there even when the prefix is empty.
    return textOf(FLabel) + QLatin1Char(' ') + textOf(FPrefix) + textOf(FPrefixSeperator);
}

// ---- change events ----

void TDMTicketNumber::WndProc(Sys::WindowMessage &message)
{
    // Turns the message number back into the event's name, so messages and named events end in the
    // same handler. Other messages are ignored.
    for (const ChangeEvent &event : changeEvents) {
        if (event.message == message.msg) {
            FDEventAlerterTicketNumberAlert(nullptr, QString::fromLatin1(event.name).toLower(), QVariant());
            return;
        }
    }
}

void TDMTicketNumber::FDEventAlerterTicketNumberAlert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    const ChangeEvent *found = nullptr;
    for (const ChangeEvent &event : changeEvents) {
        if (QString::fromLatin1(event.name).toLower() == name)
            found = &event;
    }
    if (!found)
        return;
    // Not open, it reads the table as it opens: nothing is owed.
    if (!QueryTicketNumber->isActive())
        return;
    // A row being edited, or one whose change still waits to be applied (a refused rename's
    // message is on the screen), is read again once it is in.
    if (!Data::MayReadAgain(QueryTicketNumber)) {
        // Several events during one edit set the same flag, so they lead to a single refresh
        // afterwards.
        FRefreshPending = true;
        return;
    }
    // Cleared before the refresh, because a state change during it would otherwise find the flag
    // set and start a second one.
    FRefreshPending = false;
    QueryTicketNumber->refresh();
    if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A Ticket Table record was ") + QLatin1String(found->verb), found->image,
                                          false);
}

void TDMTicketNumber::DataSourceTicketNumberStateChange(Data::DataSource *)
{
    // Makes up for a refresh that was put off, once the row is back in browse and its change has
    // been applied. An apply that leaves updates pending keeps it waiting.
    if (FRefreshPending && QueryTicketNumber->state() == Data::DatasetState::Browse && !QueryTicketNumber->updatesPending())
        QueryTicketNumber->refresh();
}

void TDMTicketNumber::QueryTicketNumberAfterRefresh(Data::Dataset *)
{
    // A refresh from whatever cause has read the table again, so nothing is owed after it.
    FRefreshPending = false;
}

void EnsureRegisteredTicketTables()
{
    // Leaves the tables alone when there is no database module or schema updates are switched off.
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    // The result may be null, in which case there is nothing to ensure. The list is owned here and
    // only lent to EnsureTables.
    const std::unique_ptr<Data::MemTable> tables = TicketTablesOfTheSchemaPass();
    if (tables)
        TicketTableFamily::EnsureTables(tables.get());
}

void GiveNewTicketTablesTheSiteInvoiceLayout()
{
    // Where new tables get the standard layout, replacing it by itself would change nothing, so no
    // statement is run.
    if (!DMDatabase || newTableInvoiceFileName() == DefaultInvoiceFormatFile)
        return;
    Data::Query update;
    // The name is set before the SQL is loaded: LoadQuerySQL is given only the folder and the
    // query, and the register's own query uses the same folder.
    update.setObjectName(QStringLiteral("UpdateInvoiceLayout"));
    update.setConnection(DMDatabase->GetConnection());
    LoadQuerySQL(moduleFolderName, &update);
    update.paramByName(QStringLiteral("invoice_file_name")).setAsString(newTableInvoiceFileName());
    update.paramByName(QStringLiteral("standard_file_name")).setAsString(DefaultInvoiceFormatFile);
    update.execute();
}
