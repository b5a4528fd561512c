// The order module's user actions: e-mail, adding materials and zones from check lists, clearing
// today's figures, the export and import of the order tables and directions to a Location 1.
#include "MasterData/Modules/DMOrder.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <QUrl>
#include <cmath>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/QGridColumnRules.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMZone.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"
#include "MasterData/Modules/Support/RowKeyChooser.h"

namespace {

struct ChooserTexts {
    QString caption;
    QString title;
    QString hint;
    std::function<void(Ui::GridTableView *)> shapeColumns;
};

// The check list over the rows of `source`; the row_id texts of the rows ticked on OK.
QStringList chooseKeys(const ChooserTexts &texts, const QString &contractId, Data::DataSource *source)
{
    TRowKeyChoice choice;
    choice.caption = texts.caption;
    choice.keyFieldName = QStringLiteral("row_id");
    choice.markup = texts.title.arg(contractId);
    choice.hint = texts.hint;
    choice.shapeColumns = texts.shapeColumns;
    return ChooseRowKeys(choice, source);
}

// A local copy of a master list (fields, labels, rows) for a check list.
std::unique_ptr<Data::MemTable> copyOfList(Data::Dataset *list, const QString &name)
{
    auto table = std::make_unique<Data::MemTable>();
    table->setObjectName(name);
    if (!list->isActive())
        list->open();
    table->copyDataSet(list);
    for (Data::Field *field : table->fields()) {
        if (const Data::Field *from = list->findField(field->fieldName())) {
            field->setDisplayLabel(from->displayLabel());
            field->setReadOnly(from->readOnly());
            field->setVisible(from->visible());
            field->setDisplayFormat(from->displayFormat());
        }
    }
    return table;
}

void copySameNamedColumns(const Data::Dataset *source, Data::Dataset *target)
{
    for (Data::Field *field : target->fields()) {
        if (field->fieldName() == QLatin1String("row_id") || field->fieldKind() != Data::FieldKind::Data)
            continue;
        if (const Data::Field *from = source->findField(field->fieldName()))
            field->setValue(from->value());
    }
}

QVariant rowIdOf(const Data::Dataset *dataset)
{
    const Data::Field *field = dataset->findField(QStringLiteral("row_id"));
    return field ? field->value() : QVariant();
}

void setField(Data::Dataset *dataset, const char *name, const QVariant &value)
{
    if (Data::Field *field = dataset->findField(QLatin1String(name)))
        field->setValue(value);
}

QString text(const Data::Dataset *dataset, const char *name)
{
    const Data::Field *field = dataset ? dataset->findField(QLatin1String(name)) : nullptr;
    return field ? field->asString() : QString();
}

// After the copies: the row's own key (the after-insert value) comes back and the replication
// columns start empty.
void finishAddedRow(Data::Dataset *row, qint64 rememberedRowId)
{
    if (rememberedRowId != 0)
        setField(row, "row_id", rememberedRowId);
    for (const char *name : {"ml_uuid", "last_modified"}) {
        if (Data::Field *field = row->findField(QLatin1String(name)))
            field->clear();
    }
}

// The table a list of the module edits.
QString orderTableOf(const Data::Query *list)
{
    static const QHash<QString, QString> tables = {{QStringLiteral("QueryOrder"), QStringLiteral("vndrel30_contract")},
                                                   {QStringLiteral("QueryItems"), QStringLiteral("vndrel30_contract_item")},
                                                   {QStringLiteral("QueryHaulRate"), QStringLiteral("vndrel30_haul_rate")},
                                                   {QStringLiteral("QueryPlacedAt"), QStringLiteral("vndrel30_placed_at")},
                                                   {QStringLiteral("QueryStation"), QStringLiteral("vndrel30_station")}};
    return tables.value(list->objectName());
}

// Opens the address with the desktop's program; when none took it, the user is told.
void openAddress(const QUrl &url, QObject *context)
{
    Sys::OpenUrl(url, context, [url](bool opened) {
        if (!opened)
            Ui::MessageDlg(QStringLiteral("No program could open %1.").arg(url.toDisplayString()), Ui::MsgDlgType::Warning, Ui::mbOK);
    });
}

// The materials' keys of other lists by those lists' words and their flags as Yes or No: the
// check list is read before a row is ticked.
void shapeMaterialColumns(Ui::GridTableView *view)
{
    TQGridColumnRules rules;
    AddMaterialLookupRules(rules);
    rules.add({"print_ticket", "print_barcode"}, YesNoTextRule());
    rules.apply(view);
}

void shapeZoneColumns(Ui::GridTableView *view)
{
    TQGridColumnRules rules;
    rules.add({"charge_unit", "pay_unit"}, UnitLookupRule());
    rules.add(QStringLiteral("vehicle_type"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("taxes_payable"), TaxCheckComboRule());
    rules.apply(view);
}

bool isZero(double value)
{
    return std::abs(value) <= 1e-12;
}

QString coordinate(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

void TDMOrder::createActions()
{
    ActionListContract = new Ui::ActionList(QStringLiteral("ActionListContract"), this);
    ActionSendEmail = ActionListContract->add(QStringLiteral("ActionSendEmail"), QStringLiteral("Email"));
    ActionClearTodaysTotalsOrder =
        ActionListContract->add(QStringLiteral("ActionClearTodaysTotalsOrder"), QStringLiteral("ActionClearTodaysTotalsOrder"));
    ActionClearTodaysTotalsItem =
        ActionListContract->add(QStringLiteral("ActionClearTodaysTotalsItem"), QStringLiteral("ActionClearTodaysTotalsItem"));
    ActionSchedule = ActionListContract->add(QStringLiteral("ActionSchedule"), QStringLiteral("Schedule..."), QStringLiteral("Schedule..."), 75);
    Ui::ConnectShowingErrors(ActionSendEmail, this, &TDMOrder::ActionSendEmailExecute);
    Ui::ConnectShowingErrors(ActionClearTodaysTotalsOrder, this, &TDMOrder::ActionClearTodaysTotalsOrderExecute);
    Ui::ConnectShowingErrors(ActionClearTodaysTotalsItem, this, &TDMOrder::ActionClearTodaysTotalsItemExecute);
    Ui::ConnectShowingErrors(ActionSchedule, this, &TDMOrder::ActionScheduleExecute);
}

QString TDMOrder::MapServiceAddress()
{
    QString address = GetAppSettings()->MapServiceAddress;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// ---- e-mail ----

void TDMOrder::ActionSendEmailExecute()
{
    try {
        sendEmail();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TDMOrder::sendEmail()
{
    if (!QueryOrder->isActive())
        return;
    // The address is the path of the link, encoded: a "?" or "&" in it adds no header or body.
    const QByteArray address = QUrl::toPercentEncoding(text(QueryOrder, "contact_email"), "@!$'()*+,;=:");
    openAddress(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(address), QUrl::StrictMode), this);
}

// ---- materials and zones from check lists ----

int TDMOrder::AddMaterialsToOrder()
{
    if (QueryOrder->state() != Data::DatasetState::Browse || QueryOrder->isEmpty())
        return 0;
    std::unique_ptr<Data::MemTable> materials = copyOfList(MaterialModule->QueryMaterial, QStringLiteral("DMOrder") + MaterialModule->QueryMaterial->objectName());
    Data::DataSource source(materials.get());
    const QStringList keys = chooseKeys({QStringLiteral("Add Materials to Order"),
                                         QStringLiteral("Select the Materials that you would like to add to the following Order: [B]%1[/B]"),
                                         QStringLiteral("Use the check box next to the Material ID to select individual Materials or select all "
                                                        "Materials using the check box in the Material ID column header."),
                                         shapeMaterialColumns},
                                        text(QueryOrder, "contract_id"), &source);
    if (keys.isEmpty())
        return 0;
    {
        const Data::ControlsDisabled quiet(QueryItems);
        for (const QString &key : keys) {
            const int materialRowId = key.toInt();
            if (QueryItems->locate(QStringLiteral("material_row_id"), materialRowId))
                continue;
            if (!materials->locate(QStringLiteral("row_id"), materialRowId))
                continue;
            QueryItems->append();
            const qint64 newRowId = rowIdOf(QueryItems).toLongLong();
            copySameNamedColumns(materials.get(), QueryItems);
            setField(QueryItems, "item", materials->fieldByName(QStringLiteral("material_code"))->value());
            setField(QueryItems, "material_row_id", materialRowId);
            setField(QueryItems, "item_cost_code", materials->fieldByName(QStringLiteral("charge_code"))->value());
            copySameNamedColumns(QueryOrder, QueryItems);
            setField(QueryItems, "contract_row_id", rowIdOf(QueryOrder));
            if (const QString taxes = text(QueryOrder, "material_taxes_payable"); !taxes.isEmpty())
                setField(QueryItems, "taxes_payable", taxes);
            setField(QueryItems, "description", materials->fieldByName(QStringLiteral("description"))->value());
            finishAddedRow(QueryItems, newRowId);
            QueryItems->post();
        }
    }
    QueryItems->refresh();
    return int(keys.size());
}

int TDMOrder::AddZonesToOrder()
{
    if (QueryOrder->state() != Data::DatasetState::Browse || QueryOrder->isEmpty())
        return 0;
    std::unique_ptr<Data::MemTable> zones = copyOfList(ZoneModule->QueryZone, QStringLiteral("DMOrder") + ZoneModule->QueryZone->objectName());
    Data::DataSource source(zones.get());
    const QStringList keys = chooseKeys({QStringLiteral("Add Zones to Order"),
                                         QStringLiteral("Select the Zones that you would like to add to the following Order: [B]%1[/B]"),
                                         QStringLiteral("Use the check box next to the Zone ID to select individual Zones or select all Zones "
                                                        "using the check box in the Zone ID column header."),
                                         shapeZoneColumns},
                                        text(QueryOrder, "contract_id"), &source);
    if (keys.isEmpty())
        return 0;
    {
        // Without controls the zone pricing of a changed zone does not run over the copies.
        const Data::ControlsDisabled quiet(QueryHaulRate);
        for (const QString &key : keys) {
            if (!zones->locate(QStringLiteral("row_id"), key.toInt()))
                continue;
            const QString zone = text(zones.get(), "zone");
            const QString vehicleType = text(zones.get(), "vehicle_type");
            if (QueryHaulRate->locate(QStringLiteral("zone;vehicle_type"), QVariantList{zone, vehicleType}))
                continue;
            QueryHaulRate->append();
            const qint64 newRowId = rowIdOf(QueryHaulRate).toLongLong();
            copySameNamedColumns(zones.get(), QueryHaulRate);
            copySameNamedColumns(QueryOrder, QueryHaulRate);
            setField(QueryHaulRate, "contract_row_id", rowIdOf(QueryOrder));
            if (const QString taxes = text(QueryOrder, "delivery_taxes_payable"); !taxes.isEmpty())
                setField(QueryHaulRate, "taxes_payable", taxes);
            setField(QueryHaulRate, "unit_price_discount", 0);
            setField(QueryHaulRate, "description", zones->fieldByName(QStringLiteral("description"))->value());
            finishAddedRow(QueryHaulRate, newRowId);
            QueryHaulRate->post();
        }
    }
    QueryHaulRate->close();
    QueryHaulRate->open();
    return int(keys.size());
}

// ---- today's figures ----

void TDMOrder::ActionClearTodaysTotalsItemExecute()
{
    try {
        clearTodaysTotalsItem();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TDMOrder::clearTodaysTotalsItem()
{
    if (!QueryItems->isActive() || QueryItems->isEmpty())
        return;
    if (QueryItems->state() == Data::DatasetState::Browse)
        QueryItems->edit();
    else if (QueryItems->state() != Data::DatasetState::Edit)
        return;
    // Left in edit: the user posts or cancels it.
    setField(QueryItems, "loads_today", 0);
    setField(QueryItems, "quantity_today", 0.0);
}

void TDMOrder::ActionClearTodaysTotalsOrderExecute()
{
    try {
        clearTodaysTotalsOrder();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TDMOrder::clearTodaysTotalsOrder()
{
    if (!QueryItems->isActive() || QueryItems->state() != Data::DatasetState::Browse || QueryItems->isEmpty())
        return;
    {
        // One apply for all the items, after the loop, instead of one per post.
        const QScopedValueRollback hold(FHoldItemApply, true);
        const Data::ControlsDisabled quiet(QueryItems);
        for (QueryItems->first(); !QueryItems->eof(); QueryItems->next()) {
            QueryItems->edit();
            setField(QueryItems, "loads_today", 0);
            setField(QueryItems, "quantity_today", 0.0);
            QueryItems->post();
        }
    }
    // Sent beside the window as every save of the order's lists: a refused row goes through the
    // module's reconcile handler; Cancel, or an item another computer holds past the lock wait,
    // clears nothing.
    if (StoreBeside(*QueryItems, QStringLiteral("Clearing today's totals of the order...")) == ChangesBeside::Outcome::InUse)
        Ui::MessageDlg(QString::fromLatin1(ItemsInUseMessage), Ui::MsgDlgType::Error, Ui::mbOK);
    LoadItemTotals();
}

// ---- export and import ----

QString TDMOrder::chooseTablesFolder()
{
    if (!ImportExport)
        ImportExport = new TDMImportExport(nullptr);
    ImportExport->GetResultMessages().clear();
    TDMSystem *system = GetDMSystem();
    Ui::FileDialog *browser = system->cxShellBrowserDialog1;
    browser->setInitialDir(QFileInfo(ImportExport->OpenDialog->fileName()).path() == QLatin1String(".")
                               ? ImportExport->OpenDialog->initialDir()
                               : QFileInfo(ImportExport->OpenDialog->fileName()).path());
    browser->setFileName(QString());
    system->ActionBrowseForFolder->trigger();
    return browser->fileName();
}

void TDMOrder::ExportTables()
{
    const QString folder = chooseTablesFolder();
    if (folder.isEmpty())
        return;
    ImportExport->FolderName = folder;
    for (Data::DataSource *source : {DataSourceOrder, DataSourceItems, DataSourceHaulRate, DataSourcePlacedAt, DataSourceStation})
        ExportDataSource(source);
    Ui::MessageDlg(ImportExport->GetResultMessages().join(QLatin1Char('\n')), Ui::MsgDlgType::Information, Ui::mbOK);
}

void TDMOrder::ExportDataSource(Data::DataSource *source)
{
    auto *list = qobject_cast<Data::Query *>(source->dataSet());
    // The whole table: the list's own text reads the rows of the current master row only.
    Data::Query query;
    query.setObjectName(list->objectName());
    query.setConnection(list->connection());
    query.setSql(QStringLiteral("SELECT * FROM ") + QualifiedTableName(orderTableOf(list)));
    query.setProperty("Tag", list->property("Tag"));
    query.updateOptions().readOnly = true;
    query.open();
    Data::DataSource exported(&query);
    ImportExport->FileName.clear();
    ImportExport->SetDataSource(&exported);
    ImportExport->ActionExportFile->trigger();
    ImportExport->SetDataSource(nullptr);
}

void TDMOrder::ImportTables()
{
    const QString folder = chooseTablesFolder();
    if (folder.isEmpty())
        return;
    runImportScript(QStringLiteral("import_prepare.sql"));
    ImportExport->FolderName = folder;
    const QString refusal = importFolder();
    runImportScript(QStringLiteral("import_clean_up.sql"));
    if (!refusal.isEmpty()) {
        Ui::MessageDlg(refusal, Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    Ui::MessageDlg(ImportExport->GetResultMessages().join(QLatin1Char('\n')), Ui::MsgDlgType::Information, Ui::mbOK);
}

// The files of the folder come in together or not at all: items without their orders, or orders
// without their items, would be an order book that was never kept. A file that is refused (or
// an import that fails) takes back what the other files brought; the words say which file and
// why.
QString TDMOrder::importFolder()
{
    const QList<Data::DataSource *> sources{DataSourceOrder, DataSourceItems, DataSourceHaulRate, DataSourcePlacedAt, DataSourceStation};
    Data::Connection *connection = QueryOrder->connection();
    QString refusal;
    ImportExport->WholeFiles = true;
    const auto partsAgain = qScopeGuard([this] { ImportExport->WholeFiles = false; });
    connection->startTransaction();
    try {
        for (Data::DataSource *source : sources) {
            ImportDataSource(source);
            if (!ImportExport->FileRefusal.isEmpty()) {
                refusal = ImportExport->FileRefusal;
                break;
            }
        }
        if (refusal.isEmpty())
            LinkImportedOrders();
    } catch (const std::exception &error) {
        refusal = QString::fromUtf8(error.what());
    }
    if (refusal.isEmpty()) {
        connection->commit();
        return {};
    }
    connection->rollback();
    for (Data::DataSource *source : sources)
        if (auto *list = qobject_cast<Data::Query *>(source->dataSet()); list && list->isActive())
            list->refresh();
    return QStringLiteral("Nothing was imported from %1: the files of the folder are imported together or not at all, and one of them "
                          "could not be.\n\n%2")
        .arg(QDir::toNativeSeparators(ImportExport->FolderName), refusal);
}

// The site's own script of the import, when it has one; its errors stop the import.
void TDMOrder::runImportScript(const QString &fileName)
{
    if (!DMDatabase)
        return;
    const QString path = QDir(DMDatabase->GetSQLFolderName()).filePath(QStringLiteral("DMOrder/") + fileName);
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // Every statement is split off first, so a script that cannot be split runs nothing.
    const QStringList statements = Data::SplitSqlScript(QString::fromUtf8(file.readAll()));
    Data::Connection *connection = DMDatabase->GetConnection();
    for (const QString &statement : statements)
        connection->execSQL(statement);
    connection->refreshMetadataCache();
}

// Files from another system name the customer, the order and the material, not the row ids of
// this database: the imported rows are linked by those names.
void TDMOrder::LinkImportedOrders()
{
    Data::Query link;
    link.setObjectName(QStringLiteral("QueryLinkImportedOrders"));
    link.setConnection(QueryOrder->connection());
    LoadQuerySQL(QStringLiteral("DMOrder"), &link);
    for (const QString &statement : Data::SplitSqlScript(link.sql()))
        link.connection()->execSQL(statement);
    for (Data::Query *list : {QueryOrder, QueryItems})
        if (list->isActive())
            list->refresh();
}

void TDMOrder::ImportDataSource(Data::DataSource *source)
{
    ImportExport->FileName.clear();
    ImportExport->SetDataSource(source);
    ImportExport->ActionImportFile->trigger();
    if (!source->dataSet()->isActive())
        source->dataSet()->open();
}

// ---- directions ----

void TDMOrder::PlacedAtDirectionsButtonClick(QObject *, int buttonIndex)
{
    if (buttonIndex != 1 || !QueryPlacedAt->isActive() || QueryPlacedAt->isEmpty())
        return;
    const Data::Field *latitude = QueryPlacedAt->findField(QStringLiteral("location_latitude"));
    const Data::Field *longitude = QueryPlacedAt->findField(QStringLiteral("location_longitude"));
    if (!latitude || !longitude || isZero(latitude->asFloat()) || isZero(longitude->asFloat()))
        return;
    double fromLatitude = DMLookupTables ? DMLookupTables->GetSourceLatitude() : 0.0;
    double fromLongitude = DMLookupTables ? DMLookupTables->GetSourceLongitude() : 0.0;
    if (isZero(fromLatitude) || isZero(fromLongitude)) {
        fromLatitude = DMLookupTables ? DMLookupTables->GetCompanyLatitude() : 0.0;
        fromLongitude = DMLookupTables ? DMLookupTables->GetCompanyLongitude() : 0.0;
    }
    const QString address = MapServiceAddress() + QStringLiteral("/maps/dir/%1,%2/%3,%4")
                                                      .arg(coordinate(fromLatitude), coordinate(fromLongitude), coordinate(latitude->asFloat()),
                                                           coordinate(longitude->asFloat()));
    openAddress(QUrl(address), this);
}
