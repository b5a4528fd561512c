/*
 * Keeps in-memory copies of the tables the screens choose from, together with the editor items
 * that show them. Initialize reads the lists through TReadsBeside and hands each result to the
 * method that replaces that list's rows; the Load methods read a single list again on the same
 * path. The getters answer from the row a list currently stands on, which the Locate methods move.
 * The unit copies, the tax rate objects and their check items are derived from the lists and have
 * to be rebuilt after them.
 */
#include "Database/Lookups/DMLookupTables.h"

#include <QDir>
#include <algorithm>
#include <exception>
#include <utility>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/ReadsBeside.h"
#include "Database/EngineFacts.h"
#include "Helper/Ui/LookupColumnWidths.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/FolderNames.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Pricing/PaymentMethodList.h"
#include "Tickets/Pricing/PaymentTermList.h"
#include "Tickets/Tables/TicketTableFamily.h"

// The constructor does not set this pointer, but the destructor clears it when it still names the
// object being destroyed.
TDMLookupTables *DMLookupTables = nullptr;
// Made without a parent object, so it lives until FreeLookupEventAlerter is called; destroying the
// lookup module does not end it.
TDMEventAlerter *LookupEventAlerter = nullptr;

// Setting the pointer back to null makes a second call, or a call before an alerter exists,
// harmless.
void FreeLookupEventAlerter()
{
    delete LookupEventAlerter;
    LookupEventAlerter = nullptr;
}

namespace {

using namespace LookupMessages;

// Structure and data go together, so a target takes its columns from the source. That is why most
// of the lists are created without field definitions.
constexpr auto CopyWhole = Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                        Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart |
                                                        Data::MemTable::CopyAppend);

// Gives the field of the current row, or an empty string when the list has no rows, so that the
// text getters need no test of their own.
QString textOf(const Data::MemTable *list, const char *field)
{
    return list->isEmpty() ? QString() : list->fieldByName(QLatin1String(field))->asString();
}

// The caller names the result for an empty list: the conversion factors ask for 1, the neutral
// factor, and the coordinates ask for 0.
double realOf(const Data::MemTable *list, const char *field, double empty)
{
    return list->isEmpty() ? empty : list->fieldByName(QLatin1String(field))->asFloat();
}

int integerOf(const Data::MemTable *list, const char *field)
{
    return list->isEmpty() ? 0 : list->fieldByName(QLatin1String(field))->asInteger();
}

// Moves the list to the row with this key. The first test saves the search when the list already
// stands there; it compares exact case, while the search ignores case, so on a row "KG" a request
// for "kg" still goes on to locate. The result of the search is not passed on, so a caller is not
// told when the key is absent.
void locateKey(Data::MemTable *list, const char *keyField, const QString &value)
{
    if (list->isEmpty() || list->fieldByName(QLatin1String(keyField))->asString() == value)
        return;
    list->locate(QLatin1String(keyField), value, Data::LocateOption::CaseInsensitive);
}

Ui::EditRepositoryItem::ListColumn column(const char *field, int width = 0, bool header = true)
{
    Ui::EditRepositoryItem::ListColumn c;
    c.fieldName = QLatin1String(field);
    c.width = width;
    c.headerVisible = header;
    return c;
}

} // namespace

TDMLookupTables::TDMLookupTables(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMLookupTables"));
    // The lists come before the editor items, because the items are given the data sources made
    // here.
    createLists();
    createEditRepository();
    FreeLookupEventAlerter();
    LookupEventAlerter = new TDMEventAlerter(nullptr);
}

TDMLookupTables::~TDMLookupTables()
{
    // The message map of this object calls WndProc, so it goes first, while the members WndProc
    // works with are still alive. It is null when Initialize never got as far as making it, and
    // deleting null does nothing.
    delete MessageWindow.data();
    TaxRateList.clear();
    // The test keeps the end of one instance from clearing the pointer to another.
    if (DMLookupTables == this)
        DMLookupTables = nullptr;
}

void TDMLookupTables::createLists()
{
    // Tables and data sources are children of this module and end with it. The lists start
    // read-only, so that a screen cannot change the cached rows. The invoice units are made
    // without a data source, as no editor item here shows them.
    auto list = [this](const char *name, const char *sourceName, Data::DataSource **source) {
        auto *table = new Data::MemTable(this);
        table->setObjectName(QLatin1String(name));
        table->updateOptions().readOnly = true;
        table->updateOptions().checkRequired = false;
        if (source) {
            *source = new Data::DataSource(table, this);
            (*source)->setObjectName(QLatin1String(sourceName));
        }
        return table;
    };
    FDMemTableCompanyInfo = list("FDMemTableCompanyInfo", "DataSourceCompanyInfo", &DataSourceCompanyInfo);
    FDMemTableCustomer = list("FDMemTableCustomer", "DataSourceCustomer", &DataSourceCustomer);
    FDMemTableMaterial = list("FDMemTableMaterial", "DataSourceMaterial", &DataSourceMaterial);
    FDMemTableMeasurementUnit = list("FDMemTableMeasurementUnit", "DataSourceMeasurementUnit", &DataSourceMeasurementUnit);
    FDMemTableInvoiceUnit = list("FDMemTableInvoiceUnit", nullptr, nullptr);
    FDMemTableTicketUnit = list("FDMemTableTicketUnit", "DataSourceTicketUnit", &DataSourceTicketUnit);
    FDMemTablePaymentMethods = list("FDMemTablePaymentMethods", "DataSourcePaymentMethods", &DataSourcePaymentMethods);
    // Payment methods and terms come from lists in the program and not from a query, so their
    // columns are defined here. The rows are appended by position, so the order of these
    // definitions has to match the values given in LoadPaymentMethods and LoadPaymentTerms.
    FDMemTablePaymentMethods->addFieldDef(QStringLiteral("ID"), Data::FieldType::String, 40);
    FDMemTablePaymentMethods->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 80);
    FDMemTablePaymentTerms = list("FDMemTablePaymentTerms", "DataSourcePaymentTerms", &DataSourcePaymentTerms);
    FDMemTablePaymentTerms->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    FDMemTablePaymentTerms->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 80);
    // These two are filled row by row in place and do not pass through replaceList, so they stay
    // writable.
    for (Data::MemTable *local : {FDMemTablePaymentMethods, FDMemTablePaymentTerms})
        local->updateOptions().readOnly = false;
    FDMemTableSource = list("FDMemTableSource", "DataSourceSource", &DataSourceSource);
    FDMemTableTaxRate = list("FDMemTableTaxRate", "DataSourceTaxRate", &DataSourceTaxRate);
    FDMemTableTicketNumber = list("FDMemTableTicketNumber", "DataSourceTicketNumber", &DataSourceTicketNumber);
    // takeTicketTables deletes unusable rows from this list after the copy, so it has to stay
    // writable.
    FDMemTableTicketNumber->updateOptions().readOnly = false;
    FDMemTableTicketPrinter = list("FDMemTableTicketPrinter", "DataSourceTicketPrinter", &DataSourceTicketPrinter);
    FDMemTableVehicleType = list("FDMemTableVehicleType", "DataSourceVehicleType", &DataSourceVehicleType);
}

void TDMLookupTables::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryLookupTable = new Ui::EditRepository(this);
    cxEditRepositoryLookupTable->setObjectName(QStringLiteral("cxEditRepositoryLookupTable"));
    // shownColumn is an index into the columns given, counted from 0: the unit items pass 1, so
    // they keep unit_id and show the description. A column inserted before the shown one shifts
    // what the edit displays.
    auto lookup = [this](const char *name, Data::DataSource *source, const char *key, QList<Item::ListColumn> columns,
                         int shownColumn, Item::ListStyle style) {
        Item *item = cxEditRepositoryLookupTable->createItem(Item::Kind::LookupComboBox, QLatin1String(name));
        item->listSource = source;
        item->keyFieldNames = QLatin1String(key);
        item->listColumns = std::move(columns);
        item->listFieldIndex = shownColumn;
        item->listStyle = style;
        item->immediatePost = true;
        item->dropDownSizeable = true;
        item->dropDownAutoSize = true;
        return item;
    };
    cxEditRepositoryLookupTableLookupComboBoxCompanyID = lookup("cxEditRepositoryLookupTableLookupComboBoxCompanyID", DataSourceCompanyInfo,
                                                                "company_id", {column("company_id"), column("name", 200)}, 0,
                                                                Item::ListStyle::Fixed);
    // A new site's company is "1" until the site names it: its name stands beside the code.
    Ui::SetLookupNameField(cxEditRepositoryLookupTableLookupComboBoxCompanyID, QStringLiteral("name"));
    cxEditRepositoryLookupTableLookupComboBoxCustomer = lookup("cxEditRepositoryLookupTableLookupComboBoxCustomer", DataSourceCustomer,
                                                               "customer_id", {column("customer_id"), column("name")}, 0,
                                                               Item::ListStyle::Edit);
    cxEditRepositoryLookupTableLookupComboBoxMaterial = lookup(
        "cxEditRepositoryLookupTableLookupComboBoxMaterial", DataSourceMaterial, "material_code",
        {column("material_code"), column("description"), column("parent_name"), column("source"), column("ticket_unit")}, 0,
        Item::ListStyle::Edit);
    cxEditRepositoryLookupTableLookupComboBoxUnitID = lookup(
        "cxEditRepositoryLookupTableLookupComboBoxUnitID", DataSourceMeasurementUnit, "unit_id",
        {column("unit_id"), column("description"), column("conversion_factor_1"), column("unit_type")}, 1, Item::ListStyle::Default);
    cxEditRepositoryLookupTableLookupComboBoxTicketUnit =
        lookup("cxEditRepositoryLookupTableLookupComboBoxTicketUnit", DataSourceTicketUnit, "unit_id",
               {column("unit_id"), column("description")}, 1, Item::ListStyle::Default);
    cxEditRepositoryLookupTableLookupComboBoxTicketUnit->dropDownSizeable = false;
    // The ticket unit beside a figure in its second measure (net_3): the edit shows that
    // measure's label (an lb ticket's tons read "ton"), the list still offers every unit.
    cxEditRepositoryLookupTableLookupComboBoxTicketUnitLabel2 =
        lookup("cxEditRepositoryLookupTableLookupComboBoxTicketUnitLabel2", DataSourceTicketUnit, "unit_id",
               {column("unit_id"), column("description"), column("unit_label_2")}, 2, Item::ListStyle::Default);
    cxEditRepositoryLookupTableLookupComboBoxTicketUnitLabel2->dropDownSizeable = false;
    // The ID is the key but no column of the list, so the user sees just the description. The
    // payment terms work the same way.
    cxEditRepositoryLookupTableLookupComboBoxPaymentMethods =
        lookup("cxEditRepositoryLookupTableLookupComboBoxPaymentMethods", DataSourcePaymentMethods, "ID",
               {column("Description", 0, false)}, 0, Item::ListStyle::Fixed);
    cxEditRepositoryLookupTableLookupComboBoxPaymentTerms = lookup("cxEditRepositoryLookupTableLookupComboBoxPaymentTerms",
                                                                   DataSourcePaymentTerms, "ID", {column("Description", 0, false)}, 0,
                                                                   Item::ListStyle::Fixed);
    cxEditRepositoryLookupTableLookupComboBoxSource = lookup("cxEditRepositoryLookupTableLookupComboBoxSource", DataSourceSource, "source",
                                                             {column("source"), column("description")}, 0, Item::ListStyle::Edit);
    cxEditRepositoryLookupTableLookupComboBoxTableName =
        lookup("cxEditRepositoryLookupTableLookupComboBoxTableName", DataSourceTicketNumber, "table_name",
               {column("table_name"), column("description", 0, false)}, 1, Item::ListStyle::Fixed);
    // The table name is the key only: its column takes no room.
    cxEditRepositoryLookupTableLookupComboBoxTableName->listColumns.first().width = 0;
    cxEditRepositoryLookupTableLookupComboBoxTableName->dropDownAutoSize = false;
    // A table the site gave no description is named in words, as the other lists of tables name it.
    cxEditRepositoryLookupTableLookupComboBoxTableName->shownTextOf = [](const QString &tableName, const QString &description) {
        return TicketTableFamily::Caption(tableName, description);
    };
    cxEditRepositoryLookupTableLookupComboBoxVehicleType = lookup("cxEditRepositoryLookupTableLookupComboBoxVehicleType",
                                                                  DataSourceVehicleType, "type", {column("type"), column("description")}, 0,
                                                                  Item::ListStyle::Fixed);
    cxEditRepositoryLookupTableLookupComboBoxVehicleType->listColumns.first().minWidth = 80;
    for (Item *item : {cxEditRepositoryLookupTableLookupComboBoxPaymentMethods, cxEditRepositoryLookupTableLookupComboBoxPaymentTerms,
                       cxEditRepositoryLookupTableLookupComboBoxTableName})
        item->gridLines = false;

    // This item has no list source. Its choices are check items that FillTaxRateCheckItems builds
    // from the tax rate objects whenever SetTaxRates runs.
    cxEditRepositoryLookupTableCheckComboBoxTaxRate =
        cxEditRepositoryLookupTable->createItem(Item::Kind::CheckComboBox, QStringLiteral("cxEditRepositoryLookupTableCheckComboBoxTaxRate"));
    cxEditRepositoryLookupTableCheckComboBoxTaxRate->dropDownSizeable = true;
    cxEditRepositoryLookupTableCheckComboBoxTaxRate->immediatePost = true;
    cxEditRepositoryLookupTableCheckComboBoxTaxRate->emptySelectionText = QStringLiteral("None");
}

// ---- loading ----

namespace {

// The parts in braces depend on the engine: the owner prefix is put in for the engines named.
// These statements decide which columns the customer and material lists have, so a column added to
// one of their editor items has to be selected here too.
const char *const CustomerSql =
    "SELECT customer_id, name FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_customer ORDER BY customer_id";
const char *const MaterialSql =
    "SELECT material_code, description, parent_name, source, ticket_unit, invoice_unit, ticket_table, "
    "taxes_payable FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_material ORDER BY material_code";

} // namespace

// May be called again at each connect: within the same session the second call returns without
// reading, and after a new session it loads everything again. Without the database module it
// raises VdError.
void TDMLookupTables::Initialize()
{
    if (!DMDatabase)
        throw VdError(QStringLiteral("The lookup lists need the database module."));
    Data::Connection *connection = DMDatabase->GetConnection();
    // A new session may be another database: what the lists hold is then another's.
    if (MessageWindow && ReadOver(connection))
        return;
    readEveryList(*connection);
    // Recorded only after the whole load succeeded. When readEveryList throws, these stay as they
    // were and the next call reads the lists again.
    FLoadedConnection = connection;
    FLoadedGeneration = connection->generation();
    if (!MessageWindow) {
        // A plain object that serves as the receiver of messages. It is made once and kept when a
        // later session loads the lists again, while listenForChanges below runs for each newly
        // loaded session.
        auto *window = new QObject(this);
        window->setObjectName(QStringLiteral("MessageWindow"));
        Sys::InstallMessageMap(window, [this](Sys::WindowMessage &message) { WndProc(message); });
        MessageWindow = window;
    }
    listenForChanges(connection);
}

// Tells whether the lists were read in the session this connection has now. The address alone does
// not show it, since one connection object can open several sessions, so the generation is
// compared as well. A null connection gives false.
bool TDMLookupTables::ReadOver(const Data::Connection *connection) const
{
    return connection && FLoadedConnection == connection && FLoadedGeneration == connection->generation();
}

// What each list is read from, the words it is named by while it is read, and who takes its rows.
const std::vector<TDMLookupTables::ListSource> &TDMLookupTables::listSources()
{
    // Each entry holds the query name, its module folder, the fixed SQL or null for a script, the
    // words shown while reading, whether machine_id is bound, the method that takes the rows, and
    // whether the unit copies and payment lists follow. The printers are the one list with a
    // machine_id, and the measurement units the one with lists made after it. Results are matched
    // to entries by position.
    static const std::vector<ListSource> sources{
        {"QueryCompanyInfo", "DMCompanyInfo", nullptr, "companies", false, &TDMLookupTables::SetCompanyInfo, false},
        {"QueryCustomer", "DMCustomer", CustomerSql, "customers", false, &TDMLookupTables::SetCustomers, false},
        {"QueryMaterial", "DMMaterial", MaterialSql, "materials", false, &TDMLookupTables::SetMaterials, false},
        {"QueryMeasurementUnit", "DMMeasurementUnit", nullptr, "measurement units", false, &TDMLookupTables::SetMeasurementUnits, true},
        {"QuerySource", "DMSource", nullptr, "sources", false, &TDMLookupTables::SetSources, false},
        {"QueryTaxRate", "DMTaxRate", nullptr, "tax rates", false, &TDMLookupTables::SetTaxRates, false},
        {"QueryTicketNumber", "DMTicketNumber", nullptr, "ticket tables", false, &TDMLookupTables::takeTicketTables, false},
        {"QueryTicketPrinter", "DMTicketPrinter", nullptr, "ticket printers", true, &TDMLookupTables::SetTicketPrinters, false},
        {"QueryVehicleType", "DMVehicleType", nullptr, "vehicle types", false, &TDMLookupTables::SetVehicleTypes, false},
    };
    return sources;
}

// A null fixedSql becomes an empty string, which tells the other overload to load the script from
// the module folder.
TReadsBeside::Read TDMLookupTables::readOf(const ListSource &list)
{
    return readOf(QLatin1String(list.queryName), QLatin1String(list.moduleFolder),
                  list.fixedSql ? QString::fromLatin1(list.fixedSql) : QString(), list.hasMachineParam);
}

// An unknown name raises VdError instead of giving null, so callers use the reference unchecked.
// The names in the Load methods have to agree with those in listSources.
const TDMLookupTables::ListSource &TDMLookupTables::listSource(const char *queryName)
{
    const std::vector<ListSource> &lists = listSources();
    const auto list = std::find_if(lists.begin(), lists.end(), [queryName](const ListSource &each) { return qstrcmp(each.queryName, queryName) == 0; });
    if (list == lists.end())
        throw VdError(QStringLiteral("The lookup lists read no list by the query %1.").arg(QLatin1String(queryName)));
    return *list;
}

// Puts the labels and settings of the module folder on the fields. The fields must exist by then,
// so it is called on rows already read or on a query that has just opened.
void TDMLookupTables::label(const ListSource &list, Data::Dataset *rows)
{
    const QString folder = QLatin1String(list.moduleFolder);
    LoadFieldLabels(rows, folder);
    LoadFieldSettings(rows, folder);
}

// Gives a query of the caller's the same SQL, parameters and labels as the cached list, but does
// not open it.
void TDMLookupTables::PrepareListQuery(Data::Query &query, const char *queryName)
{
    const ListSource &list = listSource(queryName);
    // This comes before the connection is taken: readOf raises VdError when there is no database
    // module, so the pointer needs no further test below.
    const TReadsBeside::Read read = readOf(list);
    query.setObjectName(read.name);
    query.setConnection(DMDatabase->GetConnection());
    query.setSelectOnly(true);
    query.setSql(read.sql);
    // A parameter the statement does not name is passed over without an error.
    for (const auto &[name, value] : read.params)
        if (Data::Param *param = query.findParam(name))
            param->setAsString(value);
    // The fields exist only once the query is open, so the labels wait for afterOpen. The captured
    // entry belongs to a static list and stays valid; the query is also the context object, so the
    // handler ends with it.
    QObject::connect(&query, &Data::Dataset::afterOpen, &query, [&query, source = &list] { label(*source, &query); });
}

void TDMLookupTables::take(const ListSource &list, Data::MemTable *rows)
{
    // The labels go on before the handover, because the taker copies the rows and the table that
    // came in is dropped afterwards.
    label(list, rows);
    // Called through a copy of the member pointer: the undefined-behaviour checker misreads
    // the list's index in a call through the array's own element.
    const auto taker = list.take;
    (this->*taker)(rows);
}

// Every list is read at once, beside the window: a server that takes its time (another
// computer's upgrade holding a table) leaves the window answering, and the site may give up.
void TDMLookupTables::readEveryList(Data::Connection &connection)
{
    const std::vector<ListSource> &lists = listSources();
    // A list that cannot be read ends the load with its error, the lists before it taken.
    std::exception_ptr failure;
    std::vector<TReadsBeside::Read> reads;
    try {
        // The loop ends at the first list whose SQL cannot be put together. If the script of the
        // fourth list, the measurement units, is missing, reads holds three entries: companies,
        // customers and materials are still read and taken, and the error is raised at the very
        // end.
        for (const ListSource &list : lists)
            reads.push_back(readOf(list));
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<std::unique_ptr<Data::MemTable>> rows;
    const TReadsBeside beside(connection);
    const QString what = QStringLiteral("the lists of customers, materials, ticket tables and the other choices");
    try {
        // A false result means the user cancelled. The VdError raised for it is not the kind
        // caught below, so it leaves the method before any list is replaced.
        if (!beside.Run(QStringLiteral("Database"), QStringLiteral("Reading %1...").arg(what), reads, rows))
            throw VdError(QStringLiteral("Reading %1 was cancelled. They are read again at the next connect.").arg(what));
    } catch (const Data::DbError &) {
        failure = std::current_exception();
    }
    // rows can be shorter than lists after a failure, so its size bounds the loop. Both are in the
    // same order, so one index serves for the rows and for the entry that takes them.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        take(lists[i], rows[i].get());
        // The invoice and ticket units are copied from the measurement units, so they can be made
        // only after that list has been taken.
        if (lists[i].unitListsAfter) {
            CopyUnitLookups();
            LoadPaymentMethods();
            LoadPaymentTerms();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// One list read again (another computer changed its table, an editor here closed), beside the
// window as the first load is: a table another session holds keeps the window answering while
// the read waits, and a Cancel keeps the rows the list had (AbortError).
void TDMLookupTables::reloadList(const char *queryName)
{
    if (!DMDatabase)
        throw VdError(QStringLiteral("The lookup lists need the database module."));
    const ListSource *list = &listSource(queryName);
    std::vector<std::unique_ptr<Data::MemTable>> rows;
    const TReadsBeside beside(*DMDatabase->GetConnection());
    if (!beside.Run(QStringLiteral("Database"), QStringLiteral("Reading the list of %1...").arg(QLatin1String(list->shownName)), {readOf(*list)},
                    rows))
        throw Data::AbortError();
    // An error raised by the read leaves the method before this line too, so the old rows are
    // given up only when the new ones are complete.
    take(*list, rows.front().get());
}

// Puts together the SQL and the parameters of one list without running it. A fixed statement is
// used as it is; otherwise the script named after the query is loaded from the module folder.
TReadsBeside::Read TDMLookupTables::readOf(const QString &queryName, const QString &moduleFolder, const QString &fixedSql,
                                           bool hasMachineParam)
{
    if (!DMDatabase)
        throw VdError(QStringLiteral("The lookup lists need the database module."));
    TReadsBeside::Read read{queryName, fixedSql, {}};
    if (fixedSql.isEmpty()) {
        // This query is never opened. It carries the object name by which LoadQuerySQL finds the
        // script, and gives back the text that was loaded.
        Data::Query script;
        script.setObjectName(queryName);
        LoadQuerySQL(moduleFolder, &script);
        read.sql = script.sql();
    }
    // A script that was not found shows only as empty text, so it is reported here, by name and
    // folder, before an empty statement could reach the server.
    if (read.sql.trimmed().isEmpty())
        throw VdError(QStringLiteral("The query script %1.sql of the folder %2 was found in no SQL folder.").arg(queryName, moduleFolder));
    // With a network server the list is read for this computer's own machine identifier. Otherwise
    // the value is "%", which in a LIKE comparison matches every identifier.
    if (hasMachineParam)
        read.params << qMakePair(QStringLiteral("machine_id"),
                                 DMDatabase->IsNetworkServer() ? DMDatabase->GetMachineID() : QStringLiteral("%"));
    return read;
}

void TDMLookupTables::LoadCompanyInfo()
{
    reloadList("QueryCompanyInfo");
}

void TDMLookupTables::LoadCustomers()
{
    reloadList("QueryCustomer");
}

void TDMLookupTables::LoadMaterials()
{
    reloadList("QueryMaterial");
}

// Replaces the measurement units only. The invoice and ticket unit lists are separate copies and
// keep their old rows until CopyUnitLookups is called.
void TDMLookupTables::LoadMeasurementUnits()
{
    reloadList("QueryMeasurementUnit");
}

void TDMLookupTables::LoadSources()
{
    reloadList("QuerySource");
}

void TDMLookupTables::LoadTaxRates()
{
    reloadList("QueryTaxRate");
}

void TDMLookupTables::LoadVehicleTypes()
{
    reloadList("QueryVehicleType");
}

void TDMLookupTables::LoadTicketPrinters()
{
    reloadList("QueryTicketPrinter");
}

void TDMLookupTables::LoadTicketTables()
{
    reloadList("QueryTicketNumber");
}

void TDMLookupTables::SetTicketTables(Data::Dataset *source)
{
    takeTicketTables(source);
}

void TDMLookupTables::takeTicketTables(Data::Dataset *source)
{
    // Emptied first so that the list ends up with the rows of the source alone, since the copy
    // options include appending.
    if (FDMemTableTicketNumber->isActive() && !FDMemTableTicketNumber->isEmpty())
        FDMemTableTicketNumber->emptyDataSet();
    FDMemTableTicketNumber->copyDataSet(source, CopyWhole);
    TicketTableNames.clear();
    Data::Field *tableName = FDMemTableTicketNumber->fieldByName(QStringLiteral("table_name"));
    // A register row whose name is no table name (written by SQL, an import or an older
    // version) is left out of the lists: chosen, it could name no table in a statement, and the
    // screens that list the tables would not open. The register itself keeps it, to be mended.
    for (FDMemTableTicketNumber->first(); !FDMemTableTicketNumber->eof();) {
        if (!TicketTableFamily::IsUsableRegisteredName(tableName->asString())) {
            // Deleting puts the list on the row that follows, so the loop goes on without next().
            // With the rows A, bad, B the list stands on B after the deletion; a next() here would
            // step over B untested.
            FDMemTableTicketNumber->deleteRecord();
            continue;
        }
        // Filled in the same pass, so the names match the rows that stay, in the same order.
        TicketTableNames << tableName->asString();
        FDMemTableTicketNumber->next();
    }
    // Until LocateTicketTable moves the list, the getters describe the first usable table.
    FDMemTableTicketNumber->first();
}

void TDMLookupTables::LoadPaymentMethods()
{
    const TPaymentMethodList methods;
    // The table is created on the first call and afterwards only emptied, so the method can run at
    // every load. Each value goes to the ID column and each name to Description.
    if (!FDMemTablePaymentMethods->isActive())
        FDMemTablePaymentMethods->createDataSet();
    FDMemTablePaymentMethods->emptyDataSet();
    for (int i = 0; i < methods.GetItems().size(); ++i)
        FDMemTablePaymentMethods->appendRecord({methods.GetValue(i), methods.GetName(i)});
    FDMemTablePaymentMethods->first();
}

void TDMLookupTables::LoadPaymentTerms()
{
    const TPaymentTermList terms;
    // Built like the payment methods, except that the ID is the integer code of the term.
    if (!FDMemTablePaymentTerms->isActive())
        FDMemTablePaymentTerms->createDataSet();
    FDMemTablePaymentTerms->emptyDataSet();
    for (const TPaymentTerm &term : terms.GetItems())
        FDMemTablePaymentTerms->appendRecord({term.Code, term.Text});
    FDMemTablePaymentTerms->first();
}

// ---- replacing the lists ----

void TDMLookupTables::replaceList(Data::MemTable *list, Data::Dataset *source)
{
    // The flag is lifted for the emptying and the copy and set again at the end. The table object
    // itself stays the same, so the data sources and editor items that point to it need no change.
    list->updateOptions().readOnly = false;
    if (list->isActive() && !list->isEmpty())
        list->emptyDataSet();
    list->copyDataSet(source, CopyWhole);
    list->updateOptions().readOnly = true;
}

void TDMLookupTables::SetCompanyInfo(Data::Dataset *source)
{
    replaceList(FDMemTableCompanyInfo, source);
}

void TDMLookupTables::SetCustomers(Data::Dataset *source)
{
    replaceList(FDMemTableCustomer, source);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxCustomer, QStringLiteral("customer_id"), 24);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxCustomer, QStringLiteral("name"), 40);
}

void TDMLookupTables::SetMaterials(Data::Dataset *source)
{
    replaceList(FDMemTableMaterial, source);
    for (const auto &[field, width] : {std::pair{"material_code", 24}, {"description", 32}, {"parent_name", 16}, {"source", 16}})
        SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxMaterial, QLatin1String(field), width);
}

void TDMLookupTables::SetMeasurementUnits(Data::Dataset *source)
{
    replaceList(FDMemTableMeasurementUnit, source);
}

void TDMLookupTables::SetSources(Data::Dataset *source)
{
    replaceList(FDMemTableSource, source);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxSource, QStringLiteral("source"), 24);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxSource, QStringLiteral("description"), 48);
}

void TDMLookupTables::SetTaxRates(Data::Dataset *source)
{
    replaceList(FDMemTableTaxRate, source);
    // The order matters: the rebuild destroys the rate objects whose addresses the check items
    // hold, so the items have to be filled again directly after it.
    RebuildTaxRateList();
    FillTaxRateCheckItems(cxEditRepositoryLookupTableCheckComboBoxTaxRate);
}

void TDMLookupTables::SetTicketPrinters(Data::Dataset *source)
{
    replaceList(FDMemTableTicketPrinter, source);
    // Puts the list on the first printer, whose row the PDF folder is then read from until
    // something moves the list.
    FDMemTableTicketPrinter->first();
}

void TDMLookupTables::SetVehicleTypes(Data::Dataset *source)
{
    replaceList(FDMemTableVehicleType, source);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxVehicleType, QStringLiteral("type"), 24);
    SetLookupListColumnWidth(cxEditRepositoryLookupTableLookupComboBoxVehicleType, QStringLiteral("description"), 48);
}

void TDMLookupTables::CopyUnitLookups()
{
    // Invoice and ticket units are copies of their own, so that each of the three unit lists can
    // stand on a different row at the same time. The measurement units must have been loaded
    // before.
    replaceList(FDMemTableInvoiceUnit, FDMemTableMeasurementUnit);
    FDMemTableTicketUnit->updateOptions().readOnly = false;
    if (FDMemTableTicketUnit->isActive() && !FDMemTableTicketUnit->isEmpty())
        FDMemTableTicketUnit->emptyDataSet();
    FDMemTableTicketUnit->copyDataSet(FDMemTableMeasurementUnit, CopyWhole);
    // Keeps kg and lb whatever their factors, and of the other units those of type 1 with a first
    // factor of 1. A type 1 unit with factor 1000 is left out, and so is a type 2 unit with factor
    // 1.
    FDMemTableTicketUnit->setFilter(QStringLiteral("unit_id = 'kg' or unit_id = 'lb' or (conversion_factor_1 = 1 and unit_type = 1)"));
    FDMemTableTicketUnit->setFiltered(true);
    FDMemTableTicketUnit->updateOptions().readOnly = true;
    // Sent after both copies are complete, so a receiver can read the new units from either list.
    emit UnitsCopied();
}

void TDMLookupTables::RebuildTaxRateList()
{
    // Destroys the rate objects of the previous load. Pointers obtained from GetTaxRate and the
    // addresses in check items are no longer valid after this.
    TaxRateList.clear();
    Data::MemTable *rates = FDMemTableTaxRate;
    Data::Field *taxID = rates->fieldByName(QStringLiteral("tax_id"));
    Data::Field *description = rates->fieldByName(QStringLiteral("description"));
    Data::Field *rate = rates->fieldByName(QStringLiteral("rate"));
    Data::Field *tag = rates->fieldByName(QStringLiteral("tag"));
    Data::Field *type = rates->fieldByName(QStringLiteral("type"));
    // Keeps the controls on this list from following the loop through the rows, and ends with the
    // method.
    const Data::ControlsDisabled quiet(rates);
    TaxRateList.reserve(size_t(rates->recordCount()));
    for (rates->first(); !rates->eof(); rates->next()) {
        auto taxRate = std::make_unique<TVdTaxRate>();
        taxRate->SetTaxID(taxID->asString());
        // A rate without a description goes by its ID, so a caption never starts empty unless the
        // ID is empty too.
        taxRate->Description = description->asString().isEmpty() ? taxRate->TaxID() : description->asString();
        taxRate->Rate = rate->asFloat();
        taxRate->Tag = tag->asInteger();
        // The type decides the form of the caption: a description "State" with rate 0.0825 and a
        // type other than 1 gives "State (8.25%)", while type 1 with rate 1.5 gives "State (1.5)".
        taxRate->TaxType = type->asInteger();
        // A type-1 tax is an amount per unit; the others are a fraction shown as a percentage.
        taxRate->Caption = taxRate->Description + QStringLiteral(" (")
                           + (taxRate->TaxType == 1 ? Data::FormatFloat(QStringLiteral("0.####"), taxRate->Rate) + QLatin1Char(')')
                                                    : Data::FormatFloat(QStringLiteral("0.##"), taxRate->Rate * 100) + QStringLiteral("%)"));
        // A braced list is evaluated from left to right, so the ID is read before the pointer is
        // moved away. In the other order it would be read through a null pointer.
        TaxRateList.push_back({taxRate->TaxID(), std::move(taxRate)});
    }
    rates->first();
}

void TDMLookupTables::FillTaxRateCheckItems(Ui::EditRepositoryItem *item)
{
    QList<Ui::EditRepositoryItem::CheckItem> items;
    items.reserve(qsizetype(TaxRateList.size()));
    // Each item carries the tax ID and the address of the rate object as a number. The list keeps
    // ownership, so an item filled here has to be filled again after each RebuildTaxRateList.
    for (const TTaxRateEntry &entry : TaxRateList)
        items.append({entry.TaxID, reinterpret_cast<quintptr>(entry.TaxRate.get())});
    item->checkItems = items;
}

// ---- reading the current rows ----

QString TDMLookupTables::GetTicketTableName() const
{
    return textOf(FDMemTableTicketNumber, "table_name");
}

QString TDMLookupTables::GetTicketTableDescription() const
{
    return textOf(FDMemTableTicketNumber, "description");
}

QString TDMLookupTables::GetInvoicePath() const
{
    // With a folder "C:/Layouts" and a file "sale.rpt" the result is "C:/Layouts/sale.rpt". With
    // the file alone it is "sale.rpt" in the Report folder under the data folder, and with both
    // empty it is empty.
    const QString path = textOf(FDMemTableTicketNumber, "invoice_path");
    const QString file = textOf(FDMemTableTicketNumber, "invoice_file_name");
    // A file named without a folder (a new register's shipped layout) is one of the report
    // folder's: the program's working folder says nothing about where layouts are.
    if (path.isEmpty() && !file.isEmpty() && QDir::isRelativePath(file))
        return QDir(QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"))).filePath(file);
    // At most one of the two is filled here, an absolute file name or a folder alone, so joining
    // them returns that one unchanged.
    if (path.isEmpty() || file.isEmpty())
        return path + file;
    // QDir leaves an absolute file name as it is, so the folder counts only for a relative one.
    return QDir(path).filePath(file);
}

QString TDMLookupTables::GetTicketNumberCaption() const
{
    // Tested here because the blank between label and prefix would otherwise be returned for an
    // empty list. With label "Ticket", prefix "A" and separator "-" the caption is "Ticket A-".
    if (FDMemTableTicketNumber->isEmpty())
        return QString();
    return textOf(FDMemTableTicketNumber, "label") + QLatin1Char(' ') + textOf(FDMemTableTicketNumber, "prefix")
           + textOf(FDMemTableTicketNumber, "prefix_seperator");
}

QString TDMLookupTables::GetMeasurementUnitID() const
{
    return textOf(FDMemTableMeasurementUnit, "unit_id");
}

int TDMLookupTables::GetMeasurementUnitType() const
{
    return integerOf(FDMemTableMeasurementUnit, "unit_type");
}

double TDMLookupTables::GetMeasurementUnitFactor1() const
{
    return realOf(FDMemTableMeasurementUnit, "conversion_factor_1", 1.0);
}

double TDMLookupTables::GetMeasurementUnitFactor2() const
{
    return realOf(FDMemTableMeasurementUnit, "conversion_factor_2", 1.0);
}

QString TDMLookupTables::GetInvoiceUnitID() const
{
    return textOf(FDMemTableInvoiceUnit, "unit_id");
}

int TDMLookupTables::GetInvoiceUnitType() const
{
    return integerOf(FDMemTableInvoiceUnit, "unit_type");
}

// Read from the ticket unit list, which LocateTicketUnit moves; LocateMeasurementUnit has no
// effect on it.
double TDMLookupTables::GetTicketUnitFactor1() const
{
    return realOf(FDMemTableTicketUnit, "conversion_factor_1", 1.0);
}

double TDMLookupTables::GetTicketUnitFactor2() const
{
    return realOf(FDMemTableTicketUnit, "conversion_factor_2", 1.0);
}

QString TDMLookupTables::GetCompanyID() const
{
    return textOf(FDMemTableCompanyInfo, "company_id");
}

QString TDMLookupTables::GetCompanyContactEmail() const
{
    return textOf(FDMemTableCompanyInfo, "contact_email");
}

// An empty list gives 0, which a caller cannot tell from a stored latitude of 0. The longitude and
// the source's coordinates behave alike.
double TDMLookupTables::GetCompanyLatitude() const
{
    return realOf(FDMemTableCompanyInfo, "location_latitude", 0);
}

double TDMLookupTables::GetCompanyLongitude() const
{
    return realOf(FDMemTableCompanyInfo, "location_longitude", 0);
}

double TDMLookupTables::GetSourceLatitude() const
{
    return realOf(FDMemTableSource, "location_latitude", 0);
}

double TDMLookupTables::GetSourceLongitude() const
{
    return realOf(FDMemTableSource, "location_longitude", 0);
}

void TDMLookupTables::LocateTicketTable(const QString &tableName)
{
    locateKey(FDMemTableTicketNumber, "table_name", tableName);
}

void TDMLookupTables::LocateMeasurementUnit(const QString &unitID)
{
    locateKey(FDMemTableMeasurementUnit, "unit_id", unitID);
}

void TDMLookupTables::LocateTicketUnit(const QString &unitID)
{
    locateKey(FDMemTableTicketUnit, "unit_id", unitID);
}

void TDMLookupTables::LocateInvoiceUnit(const QString &unitID)
{
    locateKey(FDMemTableInvoiceUnit, "unit_id", unitID);
}

void TDMLookupTables::LocateCompany(const QString &companyID)
{
    locateKey(FDMemTableCompanyInfo, "company_id", companyID);
}

// The index counts the entries of TaxRateList, which follow the rows of the tax rate list; with
// two rates, 0 and 1 are valid and -1 or 2 raises VdError. The object stays owned by the list, so
// the pointer must not be deleted or kept over a reload.
TVdTaxRate *TDMLookupTables::GetTaxRate(int index) const
{
    if (index < 0 || size_t(index) >= TaxRateList.size())
        throw VdError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return TaxRateList[size_t(index)].TaxRate.get();
}

// Converts the rates in list order, so a position in the result means the same tax as that index
// in GetTaxRate.
std::vector<SaleLineTaxes::Rate> TDMLookupTables::GetSaleTaxRates() const
{
    std::vector<SaleLineTaxes::Rate> rates;
    rates.reserve(TaxRateList.size());
    for (const TTaxRateEntry &entry : TaxRateList)
        rates.push_back(SaleLineTaxes::FromTaxRate(*entry.TaxRate));
    return rates;
}

// Works out the folder from the current printer and ticket table rows and creates it when it is
// missing. If the name cannot be built or the folder cannot be made, the plain pdf_folder value is
// returned, which may be empty.
QString TDMLookupTables::GetTicketPrinterPDFFolder() const
{
    if (FDMemTableTicketPrinter->isEmpty())
        return QString();
    const QString pdfFolder = textOf(FDMemTableTicketPrinter, "pdf_folder");
    // The description names the table's part of the folder; a table without one is named by its
    // table name.
    const QString description = GetTicketTableDescription();
    QString folder;
    try {
        folder = TicketPrinterPdfFolder(pdfFolder, integerOf(FDMemTableTicketPrinter, "pdf_folder_include"),
                                        description.isEmpty() ? GetTicketTableName() : description,
                                        textOf(FDMemTableTicketPrinter, "pdf_folder_date_format"));
    } catch (const VdError &) {
        return pdfFolder;
    }
    // mkpath makes missing parent folders as well, so a new date or table part needs no
    // preparation.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return pdfFolder;
    return folder;
}

// The mask adds up which parts follow the base folder: 1 for the computer name, 4 for the ticket
// table, 8 for the date. Mask 5 gives computer and table, and mask 13 the date as well. The bit 2
// adds nothing here, and the order of the parts is fixed whatever the mask.
QString TDMLookupTables::TicketPrinterPdfFolder(const QString &pdfFolder, int mask, const QString &ticketTable,
                                                const QString &dateFormat)
{
    // A printer without a folder of its own uses the user's data folder as the base.
    const QString base = pdfFolder.isEmpty() ? TDMFolderUtils().GetUserDataFolder() : pdfFolder;
    QStringList parts;
    if (mask & 1)
        parts << Sys::ComputerName();
    if (mask & 4)
        parts << ticketTable;
    // An empty format leaves the date out even when its bit is set. The current time is taken at
    // each call, so with a format down to the day the folder changes at midnight.
    if ((mask & 8) && !dateFormat.isEmpty())
        parts << Data::FormatDateTime(dateFormat, QDateTime::currentDateTime());
    return Sys::JoinFolderNames(base, parts);
}

void TDMLookupTables::CopyTicketTablesTo(Data::Dataset *dataset) const
{
    copyListTo(FDMemTableTicketNumber, dataset);
}

void TDMLookupTables::CopyTicketPrintersTo(Data::Dataset *dataset) const
{
    copyListTo(FDMemTableTicketPrinter, dataset);
}

void TDMLookupTables::copyListTo(Data::MemTable *list, Data::Dataset *dataset)
{
    // The cast gives null both for a null dataset and for one that is no MemTable; in either case
    // nothing is copied and no error is raised.
    auto *target = qobject_cast<Data::MemTable *>(dataset);
    if (!target)
        return;
    // Rows the target already holds are dropped, so it ends up with the list's rows alone.
    if (target->isActive() && !target->isEmpty())
        target->emptyDataSet();
    target->copyDataSet(list, CopyWhole);
}

// ---- change events ----
