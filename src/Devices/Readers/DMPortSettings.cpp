/*
 * Keeps port device settings in an SQLite file: a device row in QueryGeneral and, linked to it by
 * name, detail rows for port, packet framing, conditions, server and UDP client. The constructor
 * builds the queries and lookup lists; Open then connects the file, creates the tables and opens
 * the queries. Edits are cached, and a post reaches QueryAfterPost, which writes the row back or
 * passes a new device to writeNewDevice. While m_writeHeld is above zero those handlers stay
 * quiet, so a group of rows can be written together. ReadCommand is derived from the condition
 * rows and collected again after steps that change them or the current device.
 */
#include "Devices/Readers/DMPortSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopeGuard>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/SettingsStoreCore.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Expects the row to be in insert or edit state already, as it is in the afterInsert handler that
// calls it.
void set(Data::Dataset *dataset, const char *field, const QVariant &value)
{
    dataset->fieldByName(QLatin1String(field))->setValue(value);
}


// A first row still being inserted counts as current although nothing is stored yet, hence the
// isEditing test beside isEmpty. The getters below ask this before they touch a field and fall
// back to an empty string or 0.
bool hasCurrentRow(const Data::Dataset *dataset)
{
    return dataset->isActive() && (!dataset->isEmpty() || dataset->isEditing());
}

// The by-id folder exists only while udev has a serial adapter to list there, so it is added only
// when present. /dev alone still notices an adapter, because its device node appears directly in
// that folder.
QStringList defaultDeviceFolders()
{
    QStringList folders{QStringLiteral("/dev")};
    if (QFileInfo(QStringLiteral("/dev/serial/by-id")).isDir())
        folders << QStringLiteral("/dev/serial/by-id");
    return folders;
}

} // namespace

// The strings are, in order, the file name, the stem for automatic device names, the folder of the
// SQL scripts and the words that name this store in messages.
TDMPortSettings::TDMPortSettings(QObject *owner)
    : TDMPortSettings(owner, StoreKind{QStringLiteral("port-settings.sqlite"), QStringLiteral("Device"), QStringLiteral("DMPortSettings"),
                                       QStringLiteral("device settings")})
{
}

// The order of the steps matters. FileName must be set before createComponents, whose queries load
// their scripts from a path containing it; the lists must exist before they are filled; and the
// watcher must exist before it is given folders.
TDMPortSettings::TDMPortSettings(QObject *owner, const StoreKind &kind) : QObject(owner), m_kind(kind)
{
    // The first two letters of the script folder are replaced by "DM": "DMPortSettings" gives
    // "PortSettings" and then "DMPortSettings" again, while a folder with another two-letter
    // prefix would still yield a name starting with "DM".
    setObjectName(QStringLiteral("DM") + kind.scriptFolder.mid(2));
    FileName = kind.fileName;
    NameStem = kind.nameStem;
    createComponents();
    fillLists();
    RefreshPortNames();
    DeviceNotification = new QFileSystemWatcher(this);
    // Plugging or pulling an adapter changes a watched folder, which refills the list of port
    // names without reopening the store.
    connect(DeviceNotification, &QFileSystemWatcher::directoryChanged, this, [this] { RefreshPortNames(); });
    SetWatchedDeviceFolders(defaultDeviceFolders());
}

TDMPortSettings::~TDMPortSettings()
{
    // Only PostChanges writes: the page that shows the settings posts them as it goes, and a
    // store made to read a device's name never stores an edit nobody asked to keep.
    SettingsStoreCore::DropOpenEdits(Queries());
    // The queries read through FDConnection1, so they are closed before it.
    QueryGeneral->close();
    for (Data::Query *detail : DetailQueries())
        detail->close();
    FDConnection1->close();
}

// FileName serves as a folder name here: the default kind gives "<data
// folder>/SQLite/port-settings.sqlite/DMPortSettings/". The closing slash is needed because
// createQuery appends the script's name directly.
QString TDMPortSettings::queryFolder() const
{
    return TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite/") + FileName + QLatin1Char('/') + m_kind.scriptFolder + QLatin1Char('/');
}

// The name is more than a label: it selects the script, so "QueryPort" loads QueryPort.sql, and
// renaming a query means renaming its file. The script is read here, at construction, before any
// settings file is open.
Data::Query *TDMPortSettings::createQuery(const QString &name, bool detail)
{
    auto *query = new Data::Query(this);
    query->setObjectName(name);
    query->setConnection(FDConnection1);
    // With cached updates a post changes memory only; the afterPost and afterDelete handlers
    // connected below carry the change to the file. A refused write therefore leaves the edit
    // pending instead of losing it.
    query->setCachedUpdates(true);
    query->setSql(ReadScriptText(queryFolder() + name + QStringLiteral(".sql")));
    // A device may have several condition rows, which its name could not tell apart, so these are
    // keyed by row_id. The other tables are keyed by the device name.
    query->updateOptions().keyFields = name == QLatin1String("QueryCondition") ? QStringLiteral("row_id") : QStringLiteral("name");
    // Links the detail rows to the device by the shared name column. The master source itself is
    // set in createComponents.
    if (detail) {
        query->setIndexFieldNames(QStringLiteral("name"));
        query->setMasterFields(QStringLiteral("name"));
    }
    connect(query, &Data::Dataset::afterPost, this, &TDMPortSettings::QueryAfterPost);
    connect(query, &Data::Dataset::afterDelete, this, &TDMPortSettings::QueryAfterDelete);
    return query;
}

// Gives the two-column shape the lookup items rely on: ID is the stored key and Description the
// text shown. Descriptions are limited to 64 characters.
Data::MemTable *TDMPortSettings::createList(const QString &name)
{
    auto *table = new Data::MemTable(this);
    table->setObjectName(name);
    table->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 64);
    return table;
}

void TDMPortSettings::createComponents()
{
    FDConnection1 = new Data::Connection(this);
    FDConnection1->setObjectName(QStringLiteral("FDConnection1"));
    FDConnection1->setDriverName(QStringLiteral("SQLite"));
    FDConnection1->setLoginPrompt(false);

    auto source = [this](const char *name, Data::Dataset *dataset) {
        auto *s = new Data::DataSource(dataset, this);
        s->setObjectName(QLatin1String(name));
        return s;
    };
    // QueryGeneral and its data source come first because the detail queries take that source as
    // their master.
    QueryGeneral = createQuery(QStringLiteral("QueryGeneral"), false);
    DataSourceGeneral = source("DataSourceGeneral", QueryGeneral);
    QueryPort = createQuery(QStringLiteral("QueryPort"), true);
    QueryDataPacket = createQuery(QStringLiteral("QueryDataPacket"), true);
    QueryCondition = createQuery(QStringLiteral("QueryCondition"), true);
    QueryServer = createQuery(QStringLiteral("QueryServer"), true);
    QueryUDPClient = createQuery(QStringLiteral("QueryUDPClient"), true);
    // DetailQueries returns the member pointers as they are now, so this loop has to follow the
    // creation of the last detail query.
    for (Data::Query *detail : DetailQueries())
        detail->setMasterSource(DataSourceGeneral);
    DataSourcePort = source("DataSourcePort", QueryPort);
    DataSourceDataPacket = source("DataSourceDataPacket", QueryDataPacket);
    DataSourceCondition = source("DataSourceCondition", QueryCondition);
    DataSourceServer = source("DataSourceServer", QueryServer);
    DataSourceUDPClient = source("DataSourceUDPClient", QueryUDPClient);

    connect(QueryGeneral, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryGeneralAfterInsert);
    connect(QueryGeneral, &Data::Dataset::beforePost, this, &TDMPortSettings::QueryGeneralBeforePost);
    // Without this, the name of a cancelled new device would linger, and the next post of an
    // existing device row would be taken for a new device by QueryAfterPost.
    connect(QueryGeneral, &Data::Dataset::afterCancel, this, [this] { m_newDeviceName.clear(); });
    connect(QueryPort, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryPortAfterInsert);
    connect(QueryDataPacket, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryDataPacketAfterInsert);
    connect(QueryCondition, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryConditionAfterInsert);
    connect(QueryServer, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryServerAfterInsert);
    connect(QueryUDPClient, &Data::Dataset::afterInsert, this, &TDMPortSettings::QueryUDPClientAfterInsert);
    // Moving to another device brings other conditions and so another read command. During an edit
    // of the device row the command is left alone.
    connect(QueryGeneral, &Data::Dataset::afterScroll, this, [this] {
        if (!QueryGeneral->isEditing())
            CollectReadCommand();
    });

    FDMemTableScaleConditionSeverity = createList(QStringLiteral("FDMemTableScaleConditionSeverity"));
    FDMemTablePortParity = createList(QStringLiteral("FDMemTablePortParity"));
    FDMemTablePortDataBits = createList(QStringLiteral("FDMemTablePortDataBits"));
    FDMemTablePortStopBits = createList(QStringLiteral("FDMemTablePortStopBits"));
    FDMemTablePortBaudRate = createList(QStringLiteral("FDMemTablePortBaudRate"));
    FDMemTableDeviceLayer = createList(QStringLiteral("FDMemTableDeviceLayer"));
    FDMemTablePortNames = createList(QStringLiteral("FDMemTablePortNames"));
    DataSourcePortNames = source("DataSourcePortNames", FDMemTablePortNames);
    createEditorItems();
}

void TDMPortSettings::createEditorItems()
{
    cxEditRepositoryPortSettings = new Ui::EditRepository(this);
    // Builds a lookup item over one of the in-memory lists. The data source is owned by the item
    // and goes away with it.
    auto lookup = [this](const char *name, Data::Dataset *list, const char *key) {
        auto *item = cxEditRepositoryPortSettings->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QLatin1String(name));
        auto *listSource = new Data::DataSource(list, item);
        item->listSource = listSource;
        item->keyFieldNames = QLatin1String(key);
        item->listColumns = {Ui::EditRepositoryItem::ListColumn{QStringLiteral("Description"), 0, 0, false}};
        item->immediatePost = true;
        item->fixedList = true;
        return item;
    };
    cxEditRepositoryPortSettingsLookupComboBoxScaleName =
        cxEditRepositoryPortSettings->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                                 QStringLiteral("cxEditRepositoryPortSettingsLookupComboBoxScaleName"));
    // Lists the devices themselves through the shared DataSourceGeneral: the description is shown
    // while the name is the key.
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->listSource = DataSourceGeneral;
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->keyFieldNames = QStringLiteral("name");
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->listColumns = {
        Ui::EditRepositoryItem::ListColumn{QStringLiteral("description"), 0, 0, false}};
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->fixedList = true;
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->immediatePost = true;
    cxEditRepositoryPortSettingsLookupComboBoxScaleName->gridLines = false;
    cxEditRepositoryPortSettingsLookupComboBoxDeviceLayer = lookup("cxEditRepositoryPortSettingsLookupComboBoxDeviceLayer", FDMemTableDeviceLayer, "ID");
    cxEditRepositoryPortSettingsLookupComboBoxBaudRate = lookup("cxEditRepositoryPortSettingsLookupComboBoxBaudRate", FDMemTablePortBaudRate, "ID");
    cxEditRepositoryPortSettingsLookupComboBoxStopBits = lookup("cxEditRepositoryPortSettingsLookupComboBoxStopBits", FDMemTablePortStopBits, "ID");
    cxEditRepositoryPortSettingsLookupComboBoxParity = lookup("cxEditRepositoryPortSettingsLookupComboBoxParity", FDMemTablePortParity, "ID");
    cxEditRepositoryPortSettingsLookupComboBoxDataBits = lookup("cxEditRepositoryPortSettingsLookupComboBoxDataBits", FDMemTablePortDataBits, "ID");
    // Keyed by Description rather than ID, because port_name stores the port's text, which
    // GetPortName reads as a string. A position in the list would not do, as the list is refilled
    // when adapters come and go.
    cxEditRepositoryPortSettingsLookupComboBoxPortName =
        lookup("cxEditRepositoryPortSettingsLookupComboBoxPortName", FDMemTablePortNames, "Description");
}

// These lists do not depend on the hardware and are filled once; the port names change at run time
// and have RefreshPortNames of their own.
void TDMPortSettings::fillLists()
{
    SettingsStoreCore::FillConditionSeverities(FDMemTableScaleConditionSeverity);
    SettingsStoreCore::FillParities(FDMemTablePortParity);
    SettingsStoreCore::FillDataBits(FDMemTablePortDataBits);
    SettingsStoreCore::FillStopBits(FDMemTablePortStopBits);
    SettingsStoreCore::FillBaudRates(FDMemTablePortBaudRate);
    SettingsStoreCore::FillDeviceLayers(FDMemTableDeviceLayer, true);
}

void TDMPortSettings::RefreshPortNames()
{
    SettingsStoreCore::FillPortNames(FDMemTablePortNames, ListPortsInUse);
}

// Replaces the watched set rather than adding to it, so an empty list ends the watching. Folders
// that do not exist are dropped, since the watcher cannot watch them, and both calls are skipped
// for an empty list, about which QFileSystemWatcher would print a warning.
void TDMPortSettings::SetWatchedDeviceFolders(const QStringList &folders)
{
    const QStringList watched = DeviceNotification->directories();
    if (!watched.isEmpty())
        DeviceNotification->removePaths(watched);
    QStringList present;
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir())
            present << folder;
    if (!present.isEmpty())
        DeviceNotification->addPaths(present);
}

// The device query comes first, so loops over this list, such as the one in PostChanges, reach the
// device row before its details.
QList<Data::Query *> TDMPortSettings::Queries() const
{
    return QList<Data::Query *>{QueryGeneral} + DetailQueries();
}

QList<Data::Query *> TDMPortSettings::DetailQueries() const
{
    return {QueryPort, QueryDataPacket, QueryCondition, QueryServer, QueryUDPClient};
}

// ---- opening ----

QString TDMPortSettings::SettingsFilePath() const
{
    // Until Open has settled the folder, this is the bare file name.
    return SettingsFolder.isEmpty() ? FileName : QDir(SettingsFolder).filePath(FileName);
}

// May be called again to reread the file: the folder chosen the first time is kept, and the open
// queries and connection are closed before a fresh start. The result tells whether the connection
// is up, not whether each table could be created.
bool TDMPortSettings::Open()
{
    if (!m_opened) {
        // The file of the switch's folder when it is there, else the data folder's; settled once.
        const QString chosen = SettingsStoreCore::ChooseSettingsFileName(FileName);
        SettingsFolder = QFileInfo(chosen).absolutePath();
        m_opened = true;
    }
    if (FDConnection1->isConnected()) {
        QueryGeneral->close();
        for (Data::Query *detail : DetailQueries())
            detail->close();
        FDConnection1->close();
    }
    // The file is connected first, then the tables are created, then the queries that select from
    // them are opened. The details open before QueryGeneral, so they are already active when the
    // device row they follow arrives.
    SettingsStoreCore::ReadSettingsFile(m_kind.subject, [this] {
        SettingsStoreCore::OpenSettingsFile(FDConnection1, SettingsFilePath());
        createTables();
        for (Data::Query *detail : DetailQueries())
            detail->open();
        QueryGeneral->open();
    });
    CollectReadCommand();
    return FDConnection1->isConnected();
}

void TDMPortSettings::createTables()
{
    for (const QString &table : {TableGeneral, TablePort, TableDataPacket, TableCondition, TableServer, TableUDPClient}) {
        try {
            CreateTableFromSchemaScript(FDConnection1->database(), table);
        } catch (const VdError &error) {
            // A file another program holds gives no table: told at once, not after each one's wait.
            if (SettingsStoreCore::IsHeldFile(error.message()))
                throw;
            // A table whose script fails stays missing; its query says so when it opens.
        }
    }
    // Asked after the loop, so that a port table created there is seen with its columns.
    m_hasDeviceLayer = ColumnExists(FDConnection1, TablePort, QStringLiteral("device_layer"));
}

// Matches by object name among the direct children only, so a source of the same name deeper in
// the target is not touched. Names the target lacks are skipped, which lets it carry just some of
// the six.
void TDMPortSettings::BindDataSources(QObject *target)
{
    const QList<QPair<const char *, Data::Dataset *>> pairs = {
        {"DataSourcePort", QueryPort},       {"DataSourceGeneral", QueryGeneral}, {"DataSourceDataPacket", QueryDataPacket},
        {"DataSourceCondition", QueryCondition}, {"DataSourceServer", QueryServer}, {"DataSourceUDPClient", QueryUDPClient}};
    for (const auto &[name, dataset] : pairs) {
        if (auto *source = target->findChild<Data::DataSource *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            source->setDataSet(dataset);
    }
}

// ---- the current device ----

QString TDMPortSettings::GetDeviceName() const
{
    return hasCurrentRow(QueryGeneral) ? QueryGeneral->fieldByName(QStringLiteral("name"))->asString() : QString();
}

int TDMPortSettings::GetDeviceLayer() const
{
    // Uses findField because the port table may lack this column; the layer is then 0, as it is
    // with no port row.
    const Data::Field *layer = QueryPort->isActive() ? QueryPort->findField(QStringLiteral("device_layer")) : nullptr;
    return layer && hasCurrentRow(QueryPort) ? layer->asInteger() : 0;
}

// 0 is returned when there is no server row as well as for a stored 0, so callers cannot tell the
// two apart.
int TDMPortSettings::GetServerPort() const
{
    return hasCurrentRow(QueryServer) ? QueryServer->fieldByName(QStringLiteral("port"))->asInteger() : 0;
}

int TDMPortSettings::GetServerUpdateInterval() const
{
    return hasCurrentRow(QueryServer) ? QueryServer->fieldByName(QStringLiteral("update_interval"))->asInteger() : 0;
}

QString TDMPortSettings::GetPortName() const
{
    return hasCurrentRow(QueryPort) ? QueryPort->fieldByName(QStringLiteral("port_name"))->asString() : QString();
}

// Reads the rows with valueAt, which leaves the query's current row where it is. There is no early
// exit, so the last row described as "cmdread", in upper or lower case, decides: an enabled
// "CmdRead" followed by a disabled "cmdread" gives an empty command. While the conditions are
// closed the previous command is kept.
QString TDMPortSettings::CollectReadCommand()
{
    if (!QueryCondition->isActive())
        return ReadCommand;
    const Data::Field *description = QueryCondition->fieldByName(QStringLiteral("description"));
    const Data::Field *enabled = QueryCondition->fieldByName(QStringLiteral("enabled"));
    const Data::Field *conditionStr = QueryCondition->fieldByName(QStringLiteral("condition_str"));
    QString command;
    for (int row = 0; row < QueryCondition->recordCount(); ++row) {
        if (QueryCondition->valueAt(row, description).toString().toLower() != QLatin1String("cmdread"))
            continue;
        try {
            // An enabled value that is null or not a number converts to 0 and counts as off. The
            // stored text is in control character notation and is decoded before use.
            command = QueryCondition->valueAt(row, enabled).toInt() >= 1 ? CtrlStrToStr(QueryCondition->valueAt(row, conditionStr).toString())
                                                                        : QString();
        } catch (const CtrlStrError &) {
            // A command in bad notation is not sent.
            command.clear();
        }
    }
    ReadCommand = command;
    return ReadCommand;
}

// ---- new rows ----

void TDMPortSettings::QueryGeneralAfterInsert(Data::Dataset *dataset)
{
    // The automatic name is worked out even when a name was requested, because it also becomes the
    // description. A requested "Bench" thus gets the name "Bench" with an automatic description
    // built on NameStem.
    const QString automatic = SettingsStoreCore::FreeDeviceName(FDConnection1, TableGeneral, NameStem);
    set(dataset, "name", m_requestedName.isEmpty() ? automatic : m_requestedName);
    set(dataset, "type", 0);
    set(dataset, "description", automatic);
    // Marks the row as a new device until it is posted or cancelled; QueryAfterPost relies on it
    // to choose between writeNewDevice and writeBack.
    m_newDeviceName = dataset->fieldByName(QStringLiteral("name"))->asString();
}

void TDMPortSettings::QueryPortAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetPortDefaults(dataset);
}

void TDMPortSettings::QueryDataPacketAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetDataPacketDefaults(dataset);
}

void TDMPortSettings::QueryConditionAfterInsert(Data::Dataset *dataset)
{
    // The condition needs the name of its device, taken from the current row of QueryGeneral; with
    // no such row the name passed is empty.
    SettingsStoreCore::SetConditionDefaults(dataset, GetDeviceName());
}

void TDMPortSettings::QueryServerAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetServerDefaults(dataset);
}

void TDMPortSettings::QueryUDPClientAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetUdpClientDefaults(dataset);
}

void TDMPortSettings::QueryGeneralBeforePost(Data::Dataset *dataset)
{
    // The device lookup shows the description, so an empty one would appear as a blank line.
    // Filling it before the post lets it go to the file with the row. A description of spaces is
    // not empty and stays.
    Data::Field *description = dataset->fieldByName(QStringLiteral("description"));
    if (description->asString().isEmpty())
        description->setValue(dataset->fieldByName(QStringLiteral("name"))->value());
}

// ---- writing ----

void TDMPortSettings::writeBack(Data::Dataset *dataset)
{
    QString message;
    // A result other than 0 means the file refused the write. The user is told and the method
    // stops before the refresh, so the edit stays cached for a later PostChanges.
    if (ApplyAndCommitUpdates(dataset, 0, &message) != 0) {
        SettingsStoreCore::ReportRefusedWrite(m_kind.subject, message);
        return;
    }
    if (dataset == QueryCondition)
        CollectReadCommand();
    // Rereads the rows only when nothing is left to write, since the file does not yet hold edits
    // that are still pending.
    if (!dataset->updatesPending())
        dataset->refresh();
}

// Reached after posts from the user interface and from code alike. While m_writeHeld is above
// zero, the operation that raised it does the writing, and a write here would break up its group
// of rows.
void TDMPortSettings::QueryAfterPost(Data::Dataset *dataset)
{
    if (m_writeHeld > 0)
        return;
    if (dataset == QueryGeneral && !m_newDeviceName.isEmpty()) {
        const QString name = m_newDeviceName;
        // Cleared before the rows are written, so that a post made during that work is not
        // mistaken for another new device.
        m_newDeviceName.clear();
        writeNewDevice(name);
        return;
    }
    writeBack(dataset);
}

void TDMPortSettings::QueryAfterDelete(Data::Dataset *dataset)
{
    if (m_writeHeld > 0)
        return;
    // A deletion goes to the file at once, like a post. Removing a condition may remove the read
    // command, so that is collected again.
    SettingsStoreCore::WriteDeletedRow(dataset, m_kind.subject);
    if (dataset == QueryCondition)
        CollectReadCommand();
}

// The rows of a new device follow its device row, in the same transaction, so that a device is
// either whole in the file or not there at all. It has no condition row.
void TDMPortSettings::writeNewDevice(const QString &name)
{
    if (!SettingsStoreCore::WriteNewDeviceRows(FDConnection1, QueryGeneral, {QueryPort, QueryDataPacket, QueryServer, QueryUDPClient}, Queries(), name,
                                               m_writeHeld, m_kind.subject))
        return;
    // Rereading can move the current row, so the new device is located by name before the details
    // are refreshed; otherwise they could show another device's rows. The command comes last
    // because it is taken from the refreshed conditions.
    QueryGeneral->refresh();
    QueryGeneral->locate(QStringLiteral("name"), name);
    for (Data::Query *detail : DetailQueries())
        detail->refresh();
    CollectReadCommand();
}

// Append fires QueryGeneralAfterInsert, which reads m_requestedName; the post then leads through
// QueryAfterPost to writeNewDevice. An edit already open is settled first, so that it does not mix
// with the new row.
void TDMPortSettings::insertDevice(const QString &name)
{
    QueryGeneral->checkBrowseMode();
    m_requestedName = name;
    // Clears the name even when the append or post throws; a device inserted later would otherwise
    // be given the same name.
    auto clear = qScopeGuard([this] { m_requestedName.clear(); });
    QueryGeneral->append();
    QueryGeneral->post();
}

// The empty name asks for an automatic one.
void TDMPortSettings::AddDevice()
{
    SettingsStoreCore::RunNewDevice(FDConnection1, QueryGeneral, Queries(), m_kind.subject, [this] { insertDevice(QString()); });
    QueryGeneral->last();
}

// Does nothing when the store is closed or has no device. The detail queries are passed along so
// that the device's rows go with it, and m_writeHeld keeps QueryAfterDelete from writing them one
// by one. Another device may be current afterwards, hence the new read command.
void TDMPortSettings::DeleteDevice()
{
    if (!QueryGeneral->isActive() || QueryGeneral->isEmpty())
        return;
    SettingsStoreCore::DeleteDeviceRows(FDConnection1, QueryGeneral, DetailQueries(), m_writeHeld, m_kind.subject);
    CollectReadCommand();
}

void TDMPortSettings::PostChanges(bool writeLeftPending)
{
    // What the file refused before is written first; refused again, the edits stay as typed.
    if (writeLeftPending && !SettingsStoreCore::WriteLeftPending(FDConnection1, Queries(), m_kind.subject))
        return;
    // Posting is enough to store a row, as QueryAfterPost writes it. Queries that are closed or
    // not in edit are passed over.
    for (Data::Query *query : Queries()) {
        if (!query->isActive() || !query->isEditing())
            continue;
        try {
            query->post();
        } catch (const VdError &) {
            // A row the checks refuse stays in edit; the other queries are still posted.
        }
    }
}

// The condition rows may have been written or dropped on the way, so the command is collected
// again once the shared routine returns.
void TDMPortSettings::StoreOnLeaving(const std::function<void()> &handOver)
{
    SettingsStoreCore::StoreOnLeaving(FDConnection1, Queries(), m_writeHeld, m_kind.subject, handOver);
    CollectReadCommand();
}

void TDMPortSettings::CancelChanges()
{
    for (Data::Query *query : Queries()) {
        if (query == QueryUDPClient || !query->isActive())
            continue;
        // Two layers are undone in turn: cancel drops the row still being typed, then
        // cancelUpdates drops posted rows that did not reach the file.
        if (query->isEditing())
            query->cancel();
        if (query->updatesPending())
            query->cancelUpdates();
    }
    // The afterCancel handler clears this only for a row in edit; a device that was already posted
    // needs it done here.
    m_newDeviceName.clear();
    CollectReadCommand();
}
