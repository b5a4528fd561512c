/*
 * Keeps a material list with two detail lists tied to it by row_id, and carries what the user
 * agrees to from a saved material into the orders. Opening the material query fills the pick lists
 * and opens the details; closing it closes them all. On a save, the before-post handler records in
 * PostState and PricingChanged what kind of save it is, because the dataset has left that state by
 * the time ListAfterPost runs. ListAfterPost then puts its question to the user first, and stores
 * the material together with the resulting order statements in one transaction.
 */
#include "MasterData/Modules/DMMaterial.h"

#include <QLabel>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/DMAppSettings.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "MasterData/Modules/Support/RowKeyChooser.h"

using namespace MasterDataMessages;

namespace {

const QString moduleFolder = QStringLiteral("DMMaterial");
// The values follow the order of the AddList calls in the constructor, so the two must change
// together.
enum ListIndex { MaterialList, ContainerList, DryingList };
// A change in one of these on an edit triggers the pricing offer, and a Yes writes all five. Each
// name is used both as a column of the material query and as a column of vndrel30_contract_item,
// so it must exist under the same name in both.
const char *const priceColumns[] = {"unit_price", "additional_fee", "minimum_charge", "cost_rate", "cost_fee"};

// A setting that cannot be read gives an empty unit instead of an exception, so inserting,
// importing or saving a material goes on without that default.
QString weighOutUnit(const char *id)
{
    try {
        return TDMAppSettings().ReadString(QStringLiteral("WeighOut"), QLatin1String(id));
    } catch (const AppSettingsError &) {
        return QString();
    }
}

} // namespace

TDMMaterial::TDMMaterial(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMMaterial"), moduleFolder, TEventAlerterRoute::SharedPerClass),
      PostState(Data::DatasetState::Inactive)
{
    TList &materials = AddList(QStringLiteral("QueryMaterial"), QStringLiteral("DataSourceMaterial"), QStringLiteral("Material Table"),
                               QStringLiteral("A Material"));
    QueryMaterial = materials.Query;
    DataSourceMaterial = materials.Source;
    QueryMaterial->setIndexFieldNames(QStringLiteral("material_code"));
    QueryMaterial->updateOptions().keyFields = QStringLiteral("row_id");
    TList &containers = AddList(QStringLiteral("QueryMaterialContainer"), QStringLiteral("DataSourceMaterialContainer"),
                                QStringLiteral("Material Container Table"), QString());
    QueryMaterialContainer = containers.Query;
    DataSourceMaterialContainer = containers.Source;
    TList &drying = AddList(QStringLiteral("QueryMaterialDrying"), QStringLiteral("DataSourceMaterialDrying"),
                            QStringLiteral("Material Drying Table"), QString());
    QueryMaterialDrying = drying.Query;
    DataSourceMaterialDrying = drying.Source;
    // Both details hang on the material in the same way: standing on the material with row_id 7
    // shows the rows whose material_row_id is 7. The sort order starts with that link field and
    // then orders the rows within one material, by description or by moisture.
    for (auto [detail, order] : {std::pair{QueryMaterialContainer, "material_row_id;description"},
                                 std::pair{QueryMaterialDrying, "material_row_id;moisture"}}) {
        detail->updateOptions().keyFields = QStringLiteral("row_id");
        detail->setIndexFieldNames(QLatin1String(order));
        detail->setMasterSource(DataSourceMaterial);
        detail->setMasterFields(QStringLiteral("row_id"));
        detail->setDetailFields(QStringLiteral("material_row_id"));
        // A new detail row gets the key of its material here, and keeps it unset when there is no
        // material row to take it from. The capture is written as detail = detail because a
        // structured binding cannot be captured by its plain name before C++20.
        connect(detail, &Data::Dataset::afterInsert, this, [this, detail = detail] {
            if (DataSourceMaterial->dataSet() && QueryMaterial->isActive() && !QueryMaterial->isEmpty())
                detail->fieldByName(QStringLiteral("material_row_id"))->setAsInteger(QueryMaterial->fieldByName(QStringLiteral("row_id"))->asInteger());
        });
    }
    connect(QueryMaterial, &Data::Dataset::afterInsert, this, &TDMMaterial::QueryMaterialAfterInsert);
    // Clears what an earlier save left in the flag as soon as the next edit starts; the
    // before-post handler works it out afresh from the field values.
    connect(QueryMaterial, &Data::Dataset::beforeEdit, this, [this] { PricingChanged = false; });
    connect(QueryMaterial, &Data::Dataset::beforePost, this, &TDMMaterial::QueryMaterialBeforePost);
    connect(QueryMaterialDrying, &Data::Dataset::beforePost, this, &TDMMaterial::QueryMaterialDryingBeforePost);
    // An insert closes the details, so cancelling it has to open them again for the material the
    // cursor returns to. If the list is empty after the cancel, they stay closed.
    connect(QueryMaterial, &Data::Dataset::afterCancel, this, &TDMMaterial::openOrCloseDetails);
    connect(QueryMaterial, &Data::Dataset::afterClose, this, &TDMMaterial::QueryMaterialAfterClose);
    AddEventName(QStringLiteral("AddMaterial"), WM_ADD_MATERIAL, MaterialList);
    AddEventName(QStringLiteral("UpdateMaterial"), WM_UPDATE_MATERIAL, MaterialList);
    AddEventName(QStringLiteral("DeleteMaterial"), WM_DELETE_MATERIAL, MaterialList);

    using LookupItems::Column;
    cxEditRepositoryMaterial = new Ui::EditRepository(this);
    cxEditRepositoryMaterial->setObjectName(QStringLiteral("cxEditRepositoryMaterial"));
    // The name of the data source is cut from the table name: dropping the 10 characters of
    // FDMemTable turns FDMemTableParentName into DataSourceParentName, so the prefix must keep its
    // length. MakeMemoryList sets source through the reference, and PickList needs it, which is
    // why the list is made in a statement of its own before the pair is built.
    auto pickList = [this](const char *table, const char *field, Data::DataSource *&source, const char *item) {
        Data::MemTable *list =
            MakeMemoryList(this, QLatin1String(table), QString(), source, QStringLiteral("DataSource") + QLatin1String(table).mid(10));
        return std::pair{list, LookupItems::PickList(cxEditRepositoryMaterial, QLatin1String(item), source, QLatin1String(field))};
    };
    std::tie(FDMemTableParentName, cxEditRepositoryMaterialLookupComboBoxParentName) =
        pickList("FDMemTableParentName", "parent_name", DataSourceParentName, "cxEditRepositoryMaterialLookupComboBoxParentName");
    std::tie(FDMemTableDescription, cxEditRepositoryMaterialLookupComboBoxDescription) =
        pickList("FDMemTableDescription", "description", DataSourceDescription, "cxEditRepositoryMaterialLookupComboBoxDescription");
    cxEditRepositoryMaterialLookupComboBoxDescription->validate = [](const QVariant &value) { ValidateDescription(value.toString()); };
    std::tie(FDMemTableSource, cxEditRepositoryMaterialLookupComboBoxSource) =
        pickList("FDMemTableSource", "source", DataSourceSource, "cxEditRepositoryMaterialLookupComboBoxSource");
    cxEditRepositoryMaterialLookupComboBoxMaterialID = LookupItems::Lookup(
        cxEditRepositoryMaterial, QStringLiteral("cxEditRepositoryMaterialLookupComboBoxMaterialID"), DataSourceMaterial,
        QStringLiteral("material_code"),
        {Column(QStringLiteral("material_code")), Column(QStringLiteral("source")), Column(QStringLiteral("description")),
         Column(QStringLiteral("ticket_unit")), Column(QStringLiteral("invoice_unit"))},
        0, Ui::EditRepositoryItem::ListStyle::Default);
    cxEditRepositoryMaterialDryingLookupComboBoxMoisture = LookupItems::Lookup(
        cxEditRepositoryMaterial, QStringLiteral("cxEditRepositoryMaterialDryingLookupComboBoxMoisture"), DataSourceMaterialDrying,
        QStringLiteral("moisture"),
        {Column(QStringLiteral("moisture")), Column(QStringLiteral("shrinkage")), Column(QStringLiteral("drying_cost"))}, 0,
        Ui::EditRepositoryItem::ListStyle::Default);
    RestoreSettings();
    UpdateSchema();
}

void TDMMaterial::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString materials = QualifiedTableName(QStringLiteral("vndrel30_material"));
    TLegacyTableMigration migration;
    migration.Table = QStringLiteral("material");
    migration.OrderBy = QStringLiteral("material_code");
    migration.Notice = QStringLiteral("Migrating the Materials Table");
    // Materials copied from the former table get the same print flags that
    // QueryMaterialAfterInsert gives a new one: ticket on, barcode off.
    migration.AfterCopy = {QStringLiteral("UPDATE %1 SET print_ticket = 1").arg(materials),
                           QStringLiteral("UPDATE %1 SET print_barcode = 0").arg(materials)};
    UpdateMigratingModuleSchema(moduleFolder, {migration}, {QStringLiteral("material")}, true);
}

void TDMMaterial::ValidateDescription(const QString &description)
{
    if (description.isEmpty())
        throw VdError(QStringLiteral("You must specify a Description for this Material."));
}

// Null stands both for a closed query and for a column the query does not have, so a caller that
// can do without the column tests the pointer before using it.
Data::Field *TDMMaterial::materialField(const char *name) const
{
    return QueryMaterial->isActive() ? QueryMaterial->findField(QLatin1String(name)) : nullptr;
}

// The detail lists stop after the inherited part. They are opened as a result of the material's
// opening, and running the rest for them too would start the same work again from inside itself.
void TDMMaterial::ListAfterOpen(TList &list)
{
    TDMReferenceTable::ListAfterOpen(list);
    if (list.Query != QueryMaterial)
        return;
    RefreshPickLists();
    // The containers and drying rows follow the material from the start: a ticket screen's
    // moisture list is the drying rows, and nothing else of the screen opens them.
    openOrCloseDetails();
}

// Fills the three lists from the rows the material query already holds, without another trip to
// the database: the local SELECT uses the query's object name as its table name. For the source
// list the text reads SELECT DISTINCT source FROM QueryMaterial WHERE length(source) > 0 ORDER BY
// source, so a value used by ten materials appears once, and null or empty ones are left out.
// Renaming the query object changes the table name in this text as well.
void TDMMaterial::RefreshPickLists()
{
    for (auto [field, list] : {std::pair{"parent_name", FDMemTableParentName}, std::pair{"description", FDMemTableDescription},
                               std::pair{"source", FDMemTableSource}})
        CopyLocalSelect(QueryMaterial,
                        QStringLiteral("SELECT DISTINCT %1 FROM\n%2\nWHERE length(%1) > 0\nORDER BY %1").arg(QLatin1String(field), QueryMaterial->objectName()),
                        list);
}

QList<TDMImportExport::DerivedColumn> TDMMaterial::ImportDerivedColumns()
{
    // The function ignores the value it is handed and returns the unit from the settings;
    // material_code only serves as the column to derive from. The lambda keeps the bare pointer
    // id, so the argument must outlive it, as the string literals below do.
    const auto unit = [](const char *id) { return [id](const QVariant &) { return QVariant(weighOutUnit(id)); }; };
    const QString code = QStringLiteral("material_code");
    return {{QStringLiteral("invoice_unit"), code, unit("DefaultInvoiceUnit")},
            {QStringLiteral("cost_unit"), code, unit("DefaultInvoiceUnit")},
            {QStringLiteral("ticket_unit"), code, unit("DefaultTicketUnit")}};
}

// The default source is the current row of the source pick list, so it depends on RefreshPickLists
// having run before the insert. Closing the details comes last and is undone by a save, which
// opens them again in ListAfterPost, or by a cancel.
void TDMMaterial::QueryMaterialAfterInsert()
{
    for (const char *price : {"unit_price", "additional_fee", "cost_rate", "cost_fee"})
        SetFieldUnlessReadOnly(QueryMaterial, price, 0);
    // Read once and used twice, so a new material starts with the same unit for invoice and cost.
    const QString invoiceUnit = weighOutUnit("DefaultInvoiceUnit");
    SetFieldUnlessReadOnly(QueryMaterial, "invoice_unit", invoiceUnit);
    SetFieldUnlessReadOnly(QueryMaterial, "cost_unit", invoiceUnit);
    // The source of the materials before it, or none yet: a made-up code ("1") would name no
    // source and read as a raw number wherever the material shows.
    SetFieldUnlessReadOnly(QueryMaterial, "source",
                      FDMemTableSource->isActive() && !FDMemTableSource->isEmpty()
                          ? FDMemTableSource->fieldByName(QStringLiteral("source"))->value()
                          : QVariant());
    SetFieldUnlessReadOnly(QueryMaterial, "ticket_unit", weighOutUnit("DefaultTicketUnit"));
    SetFieldUnlessReadOnly(QueryMaterial, "ticket_table", WeighOutOptions::DefaultTicketTable());
    SetFieldUnlessReadOnly(QueryMaterial, "print_ticket", 1);
    SetFieldUnlessReadOnly(QueryMaterial, "print_barcode", 0);
    // A material without a stored row has no containers or drying rows yet.
    QueryMaterialContainer->close();
    QueryMaterialDrying->close();
}

void TDMMaterial::QueryMaterialDryingBeforePost()
{
    // A step graded loads by: an empty moisture grades none, and a grade below zero would add
    // to the load what drying takes off it.
    const auto value = [this](const char *name) {
        // A column missing from the query reads as a null value. A missing moisture is therefore
        // refused like an empty one, while a missing grade passes.
        const Data::Field *field = QueryMaterialDrying->findField(QLatin1String(name));
        return field ? field->value() : QVariant();
    };
    // A row still being inserted has no row number of its own to show, so the message calls it the
    // new step.
    const QString row = QueryMaterialDrying->state() == Data::DatasetState::Insert
                            ? QStringLiteral("The new step of the drying table")
                            : QStringLiteral("Row %1 of the drying table").arg(QueryMaterialDrying->recNo());
    const QVariant moisture = value("moisture");
    if (moisture.isNull() || moisture.toString().trimmed().isEmpty())
        throw VdError(row + QStringLiteral(" has no moisture.\n\nType the moisture (%) this step grades."));
    // Gives, for example, "Row 3 of the drying table (moisture 15.5 %)", which opens the messages
    // about a grade.
    const QString step = QStringLiteral("%1 (moisture %2 %)").arg(row, moisture.toString());
    const std::pair<const char *, const char *> grades[] = {{"shrinkage", "shrinkage (%)"}, {"drying_cost", "drying cost"}};
    for (const auto &[name, caption] : grades) {
        bool number = false;
        const QVariant grade = value(name);
        if (!grade.isNull() && grade.toDouble(&number) < 0 && number)
            throw VdError(QStringLiteral("%1: the %2 cannot be below zero (%3).").arg(step, QLatin1String(caption), grade.toString()));
    }
}

void TDMMaterial::QueryMaterialBeforePost()
{
    // False for a column the query does not have, so the pointer is followed below only where the
    // field exists.
    auto isEmpty = [](const Data::Field *field) { return field && field->asString().isEmpty(); };
    if (QueryMaterial->connection() && QueryMaterial->connection()->rdbmsKind() == Data::Engine::SQLite) {
        Data::Field *invoiceUnit = materialField("invoice_unit");
        Data::Field *costUnit = materialField("cost_unit");
        Data::Field *ticketUnit = materialField("ticket_unit");
        if (isEmpty(invoiceUnit))
            invoiceUnit->setAsString(weighOutUnit("DefaultInvoiceUnit"));
        // Has to come after the invoice unit is completed, because the cost unit follows it: with
        // "lb" typed as invoice unit and no cost unit, both are stored as "lb". The setting is
        // consulted only when the query has no invoice unit column.
        if (isEmpty(costUnit))
            costUnit->setAsString(invoiceUnit ? invoiceUnit->asString() : weighOutUnit("DefaultInvoiceUnit"));
        if (isEmpty(ticketUnit))
            ticketUnit->setAsString(weighOutUnit("DefaultTicketUnit"));
    }
    PricingChanged = false;
    // Only an edit is compared, since a new material has no earlier prices. What counts is the
    // value now against the value read: a price changed from 12 to 15 and back to 12 leaves the
    // flag false. One difference is enough, so the loop stops there.
    if (QueryMaterial->state() == Data::DatasetState::Edit) {
        for (const char *price : priceColumns) {
            const Data::Field *field = materialField(price);
            if (field && !Data::SameValue(field->value(), field->oldValue())) {
                PricingChanged = true;
                break;
            }
        }
    }
    // Insert or Edit, whichever led to this post; withTheMaterial picks its question by it.
    PostState = QueryMaterial->state();
}

void TDMMaterial::ListAfterPost(TList &list)
{
    if (list.Query != QueryMaterial) {
        // Containers and drying rows: written at once, the saved row read back.
        ApplyAndReadBackRow(list);
        return;
    }
    // With no change waiting to be stored, the user is not asked anything and no transaction is
    // started.
    if (QueryMaterial->changeCount() == 0)
        return;
    const Data::Field *codeField = materialField("material_code");
    const QString code = codeField ? codeField->asString() : QString();
    // The orders go in with the material or not at all: an order another computer holds stores
    // neither, and the material opens again as typed to be saved again.
    if (const auto withMaterial = withTheMaterial(code))
        ApplyInTransaction(list, withMaterial);
    else
        TDMReferenceTable::ListAfterPost(list);
    // The save is over, so its Insert or Edit must not linger and be taken for the state of a
    // later one.
    PostState = QueryMaterial->state();
    // After an insert the details are still closed. Now that the material is stored, its row can
    // own containers and drying rows.
    if (!QueryMaterial->isEmpty()) {
        QueryMaterialContainer->open();
        QueryMaterialDrying->open();
    }
}

// The two questions exclude each other: a new material is offered to orders, an edited one offers
// its prices. A new material without a code gets no offer, because the orders statement identifies
// it by material_code, and an edit that leaves the prices alone asks nothing.
std::function<void(Data::Connection &)> TDMMaterial::withTheMaterial(const QString &code)
{
    if (PostState == Data::DatasetState::Insert && !code.isEmpty())
        return offerToOrders(code);
    if (PostState == Data::DatasetState::Edit && PricingChanged)
        return offerOrderPricing(code);
    return {};
}

std::function<void(Data::Connection &)> TDMMaterial::offerOrderPricing(const QString &code)
{
    if (Ui::MessageDlg(QStringLiteral("Would you like to update Order pricing for\nMaterial [b]%1[/b]?").arg(code),
                       Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes)
        return {};
    QStringList assignments;
    QVariantList values;
    // All the prices are written, also those that did not change. The values carry no names, so
    // they must be appended in the order in which the parameters appear in the statement, with
    // row_id last.
    for (const char *price : priceColumns) {
        assignments << QStringLiteral("%1 = :%1").arg(QLatin1String(price));
        values << materialField(price)->asFloat();
    }
    values << materialField("row_id")->asInteger();
    const QString update = QStringLiteral("UPDATE %1\nSET\n%2\nWHERE\nmaterial_row_id = :row_id")
                               .arg(QualifiedTableName(QStringLiteral("vndrel30_contract_item")), assignments.join(QStringLiteral(",\n")));
    // The text and the values are copied into the function, because it runs later, inside the
    // transaction, when the locals of this method are gone.
    return [update, values](Data::Connection &connection) { connection.execSQL(update, values); };
}

std::function<void(Data::Connection &)> TDMMaterial::offerToOrders(const QString &materialCode)
{
    // A database without the order module's tables has no orders to offer.
    if (!DMDatabase || !DMDatabase->TableExists(QStringLiteral("vndrel30_contract")))
        return {};
    Data::Query orders;
    orders.setObjectName(QStringLiteral("QueryOrder"));
    orders.setConnection(QueryMaterial->connection());
    orders.setSql(QStringLiteral("SELECT row_id, contract_id, customer_id, contract_type, \"owner\" FROM "
                                 "{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_contract"));
    orders.updateOptions().readOnly = true;
    orders.setIndexFieldNames(QStringLiteral("customer_id;contract_id"));
    orders.open();
    if (orders.isEmpty())
        return {};
    // The user has no use for the key, but it must stay in the query: chooseOrders returns the
    // ticked orders by this field.
    orders.fieldByName(QStringLiteral("row_id"))->setVisible(false);
    LoadFieldLabels(&orders, QStringLiteral("DMOrder"));
    const QStringList keys = chooseOrders(&orders);
    if (keys.isEmpty())
        return {};
    // The engines without the module's procedure get the same insert as plain SQL. The text is
    // read here; the statements run on the session that stores the material.
    Data::Query script;
    script.setObjectName(QStringLiteral("QueryAddMaterialToOrder"));
    LoadQuerySQL(moduleFolder, &script);
    // The local query that loaded the script is gone when this runs, so its text travels along as
    // a copy. The statement is executed once per ticked order: keys 4 and 9 give two executions
    // with the same material code. An exception is not caught here; it ends the loop and reaches
    // the code that runs the transaction.
    return [text = script.sql(), materialCode, keys](Data::Connection &connection) {
        Data::Query add;
        add.setObjectName(QStringLiteral("QueryAddMaterialToOrder"));
        add.setConnection(&connection);
        add.setSql(text);
        for (const QString &key : keys) {
            add.paramByName(QStringLiteral("material_code")).setValue(materialCode);
            add.paramByName(QStringLiteral("contract_row_id")).setValue(key.toInt());
            add.execute();
        }
    };
}

QStringList TDMMaterial::chooseOrders(Data::Query *orders)
{
    // The data source lives only as long as this call, so the window must be finished with it when
    // ChooseRowKeys returns.
    Data::DataSource source(orders);
    TRowKeyChoice choice;
    choice.caption = QStringLiteral("Add Material to Orders");
    choice.keyFieldName = QStringLiteral("row_id");
    choice.text = QStringLiteral("New Materials can be added to existing Orders.");
    choice.hint = QStringLiteral("Use the check box next to the Order ID to select individual Orders or "
                                 "select all Orders using the check box in the Order ID column header.");
    return ChooseRowKeys(choice, &source);
}

void TDMMaterial::ListAfterDelete(TList &list)
{
    if (list.Query != QueryMaterial) {
        // A detail read again once stored, as every list; a refused delete is back as stored.
        ApplyAndReadAgainOnceStored(list);
        return;
    }
    // The details are set after the inherited handling, when it is known which materials remain:
    // deleting the last one closes them, otherwise they stay open for the material that is now
    // current.
    TDMReferenceTable::ListAfterDelete(list);
    openOrCloseDetails();
}

// Brings both details in line with the material list: open when it is open and has a row, closed
// otherwise. It looks only at the present state, so it can be called after an open, a cancel or a
// delete alike.
void TDMMaterial::openOrCloseDetails()
{
    const bool rows = QueryMaterial->isActive() && !QueryMaterial->isEmpty();
    QueryMaterialContainer->setActive(rows);
    QueryMaterialDrying->setActive(rows);
}

// The pick lists were copied from the material rows and the details follow the current one, so
// none of them may outlive the query. PostState takes the state after closing, which drops any
// Insert or Edit left from before.
void TDMMaterial::QueryMaterialAfterClose()
{
    for (Data::Dataset *dataset : std::initializer_list<Data::Dataset *>{FDMemTableParentName, FDMemTableDescription, FDMemTableSource,
                                                                         QueryMaterialContainer, QueryMaterialDrying})
        dataset->close();
    PostState = QueryMaterial->state();
}

// Only the material rows feed the pick lists, so refreshing containers or drying rows leaves them
// as they are.
void TDMMaterial::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    if (list.Query == QueryMaterial)
        RefreshPickLists();
}
