/*
 * Keeps the settings of the scales in an SQLite file, with one general row for a scale and its
 * further rows in ten detail tables, matched by the scale's name. The general query is the master:
 * nine detail queries follow its current row through a data source, while the condition query is
 * filtered by hand on a scroll and its rows are gathered into the marker and command strings. The
 * queries cache their updates, so a post reaches the file through the after-post handler, which
 * applies, commits and refreshes. Two pieces of state steer that handler: a counter that holds
 * writes back, and the name left by an insert, which turns the next general post into the writing
 * of a whole new scale. In-memory lists, filled once at construction, pair the stored ids with
 * their descriptions.
 */
#include "Devices/Scale/DMScaleSettings.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/SettingsStoreCore.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Also the name of the folder the query scripts are read from (see scriptFolder), so the two
// change together.
const QString settingsFileName = QStringLiteral("scale-settings.sqlite");

// createTables goes through these names. A table added here also needs a query in createComponents
// and a place in DetailQueries, or it is never opened, saved or closed with the others.
const QStringList tableNames = {
    QStringLiteral("scale_general"), QStringLiteral("scale_display"), QStringLiteral("scale_port"),
    QStringLiteral("scale_data_packet"), QStringLiteral("scale_condition"), QStringLiteral("scale_server"),
    QStringLiteral("scale_udp_client"), QStringLiteral("scale_remote_display_port"),
    QStringLiteral("scale_display_scale_animation"), QStringLiteral("scale_display_scale_caption"),
    QStringLiteral("scale_display_scale_layout"),
};

struct IndicatorType {
    // The number the general row's type column stores: renumbering a type would relabel the scales
    // already saved with it.
    int id;
    const char *name;
};

// The indicator types, closed by an empty name.
const IndicatorType IndicatorTypes[] = {
    {0, "AD-432x"}, {1, "Analogic"}, {2, "Astec"}, {3, "Cardinal"}, {4, "Condec"}, {5, "NTX-20x"}, {6, "Custom"},
    {7, "GSE"}, {8, "IQplus"}, {9, "Mettler-Toledo"}, {10, "Weigh-tronix"}, {11, "Western (DF1000)"},
    {12, "Western (DF2000)"}, {13, "Western (DF2500 Mode 6)"}, {14, "IQplus (Command)"}, {15, "User Defined"},
    {-1, ""},
};

// Increment sizes of a new scale: metric, imperial.
constexpr double DefaultIncrementSize[2] = {10.0, 20.0};

// Must be one of the ids in IndicatorTypes: a new scale looks it up in the list made from them and
// stores -1 when it is not found.
constexpr int UserDefinedScaleType = 15;

QString scriptFolder()
{
    // Ends in a slash, so that createQuery can append the query's name directly.
    return TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite/") + settingsFileName + QStringLiteral("/DMScaleSettings/");
}

// For columns a settings file may lack: a missing one is skipped and the rest of the row is still
// filled.
void setIfPresent(Data::Dataset *dataset, const char *field, const QVariant &value)
{
    if (Data::Field *f = dataset->findField(QLatin1String(field)))
        f->setValue(value);
}

// Uses the field without testing for it, so it is for columns sure to be there; setIfPresent takes
// the others.
void set(Data::Dataset *dataset, const char *field, const QVariant &value)
{
    dataset->fieldByName(QLatin1String(field))->setValue(value);
}


// A Windows colour value: red in the lowest byte, then green, then blue.
int colourValue(const QColor &colour)
{
    // For example red 255, green 128, blue 0 gives 255 + 128 * 256 + 0 = 33023.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace

// The components are made first, since the steps after them work on the connection, the queries
// and the lists.
TDMScaleSettings::TDMScaleSettings(QObject *owner) : QObject(owner), m_fileName(ChooseSettingsFileName())
{
    setObjectName(QStringLiteral("DMScaleSettings"));
    createComponents();
    try {
        TAppSettings appSettings;
        // Any answer but 1 becomes 0, metric. The value is needed before the queries open, because
        // collectConditions takes its default unit from it.
        AppMeasurementSystem = appSettings.GetMeasurementSystem() == 1 ? 1 : 0;
    } catch (const VdError &) {
        // Application settings that cannot be read do not stop the module: it goes on as metric.
        AppMeasurementSystem = 0;
    }
    // The order of the steps counts: the tables need the open file, fillLists needs the
    // m_hasDeviceLayer that createTables finds out, and the queries read the tables.
    SettingsStoreCore::ReadSettingsFile(QStringLiteral("scale settings"), [this] {
        openFile();
        createTables();
        fillLists();
        openQueries();
    });
    // Comes after fillLists, which opens the port name list this fills.
    FillPortNames();
}

TDMScaleSettings::~TDMScaleSettings()
{
    // Only SaveChanges writes: the page that shows the settings saves them as it goes, and a
    // module made to read a scale's name never stores an edit nobody asked to keep.
    SettingsStoreCore::DropOpenEdits(Queries());
    // The queries are closed before the connection they read through.
    closeQueries();
    FDConnection1->close();
}

QString TDMScaleSettings::ChooseSettingsFileName()
{
    return SettingsStoreCore::ChooseSettingsFileName(settingsFileName);
}

// The object name is also the file name of the query's script, so renaming a query means renaming
// its .sql file.
Data::Query *TDMScaleSettings::createQuery(const QString &name, bool detail)
{
    auto *query = new Data::Query(this);
    query->setObjectName(name);
    query->setConnection(FDConnection1);
    // A post changes the cached rows alone; QueryAfterPost is what carries them to the file.
    query->setCachedUpdates(true);
    query->setSql(ReadScriptText(scriptFolder() + name + QStringLiteral(".sql")));
    // Matches the rows to the general row by name. The master source itself is set in
    // createComponents, once the general query has its data source.
    if (detail) {
        query->setIndexFieldNames(QStringLiteral("name"));
        query->setMasterFields(QStringLiteral("name"));
    }
    // Updates find their row by this key. A scale can have several condition rows under one name,
    // so these need a key of their own.
    query->updateOptions().keyFields = name == QLatin1String("QueryScaleCondition") ? QStringLiteral("row_id") : QStringLiteral("name");
    // The queries share both handlers, which tell them apart by the dataset they are given.
    connect(query, &Data::Dataset::afterPost, this, &TDMScaleSettings::QueryAfterPost);
    connect(query, &Data::Dataset::afterDelete, this, &TDMScaleSettings::QueryAfterDelete);
    return query;
}

// The ids are whole numbers unless textIds asks for text of up to 10 characters; fillLists hands
// them over as text either way.
Data::MemTable *TDMScaleSettings::createList(const QString &name, bool textIds)
{
    auto *table = new Data::MemTable(this);
    table->setObjectName(name);
    table->addFieldDef(QStringLiteral("ID"), textIds ? Data::FieldType::String : Data::FieldType::Integer, textIds ? 10 : 0);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 64);
    return table;
}

// Builds and wires the components without opening any. The queries must exist before DetailQueries
// is asked for them and before their signals are connected.
void TDMScaleSettings::createComponents()
{
    // Made first, because createQuery gives this connection to each query.
    FDConnection1 = new Data::Connection(this);
    FDConnection1->setObjectName(QStringLiteral("FDConnection1"));
    FDConnection1->setDriverName(QStringLiteral("SQLite"));
    FDConnection1->setLoginPrompt(false);

    QueryScaleGeneral = createQuery(QStringLiteral("QueryScaleGeneral"), false);
    DataSourceGeneral = new Data::DataSource(QueryScaleGeneral, this);
    DataSourceGeneral->setObjectName(QStringLiteral("DataSourceGeneral"));
    QueryScaleDisplay = createQuery(QStringLiteral("QueryScaleDisplay"), true);
    QueryScalePort = createQuery(QStringLiteral("QueryScalePort"), true);
    QueryScaleDataPacket = createQuery(QStringLiteral("QueryScaleDataPacket"), true);
    QueryScaleCondition = createQuery(QStringLiteral("QueryScaleCondition"), false);
    QueryScaleServer = createQuery(QStringLiteral("QueryScaleServer"), true);
    QueryScaleUDPClient = createQuery(QStringLiteral("QueryScaleUDPClient"), true);
    QueryScaleRemoteDisplayPort = createQuery(QStringLiteral("QueryScaleRemoteDisplayPort"), true);
    QueryScaleDisplayAnimation = createQuery(QStringLiteral("QueryScaleDisplayAnimation"), true);
    QueryScaleDisplayCaption = createQuery(QStringLiteral("QueryScaleDisplayCaption"), true);
    QueryScaleDisplayLayout = createQuery(QStringLiteral("QueryScaleDisplayLayout"), true);
    // The condition query gets no master source: QueryScaleGeneralAfterScroll picks its rows with
    // a filter instead.
    for (Data::Query *detail : DetailQueries()) {
        if (detail != QueryScaleCondition)
            detail->setMasterSource(DataSourceGeneral);
    }

    connect(QueryScaleGeneral, &Data::Dataset::afterScroll, this, &TDMScaleSettings::QueryScaleGeneralAfterScroll);
    connect(QueryScaleGeneral, &Data::Dataset::beforePost, this, &TDMScaleSettings::QueryScaleGeneralBeforePost);
    connect(QueryScaleGeneral, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleGeneralAfterInsert);
    connect(QueryScaleDisplay, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleDisplayAfterInsert);
    connect(QueryScalePort, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScalePortAfterInsert);
    // Shares the handler of the indicator's port, so a change of those defaults reaches both rows.
    connect(QueryScaleRemoteDisplayPort, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScalePortAfterInsert);
    connect(QueryScaleDataPacket, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleDataPacketAfterInsert);
    connect(QueryScaleCondition, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleConditionAfterInsert);
    connect(QueryScaleServer, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleServerAfterInsert);
    connect(QueryScaleUDPClient, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleUDPClientAfterInsert);
    connect(QueryScaleDisplayAnimation, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleDisplayAnimationAfterInsert);
    connect(QueryScaleDisplayCaption, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleDisplayCaptionAfterInsert);
    connect(QueryScaleDisplayLayout, &Data::Dataset::afterInsert, this, &TDMScaleSettings::QueryScaleDisplayLayoutAfterInsert);

    FDMemTableMeasurementSystem = createList(QStringLiteral("FDMemTableMeasurementSystem"), true);
    FDMemTableScaleType = createList(QStringLiteral("FDMemTableScaleType"));
    FDMemTableScaleConditionSeverity = createList(QStringLiteral("FDMemTableScaleConditionSeverity"));
    FDMemTablePortParity = createList(QStringLiteral("FDMemTablePortParity"));
    FDMemTablePortDataBits = createList(QStringLiteral("FDMemTablePortDataBits"));
    FDMemTablePortStopBits = createList(QStringLiteral("FDMemTablePortStopBits"));
    FDMemTablePortBaudRate = createList(QStringLiteral("FDMemTablePortBaudRate"));
    FDMemTablePortNames = createList(QStringLiteral("FDMemTablePortNames"));
    FDMemTableDisplayMode = createList(QStringLiteral("FDMemTableDisplayMode"));
    FDMemTableDeviceLayer = createList(QStringLiteral("FDMemTableDeviceLayer"));
    FDMemTableGaugeScaleType = createList(QStringLiteral("FDMemTableGaugeScaleType"));
    FDMemTableTransitionEffect = createList(QStringLiteral("FDMemTableTransitionEffect"));
    FDMemTableTransitionEffectMode = createList(QStringLiteral("FDMemTableTransitionEffectMode"));
    FDMemTableRotationAngle = createList(QStringLiteral("FDMemTableRotationAngle"));
    FDMemTablePositionType = createList(QStringLiteral("FDMemTablePositionType"));
}

void TDMScaleSettings::openFile()
{
    SettingsStoreCore::OpenSettingsFile(FDConnection1, m_fileName);
}

// Each table is tried by itself, so that one failing script does not keep the others from being
// made; a file held by another program is the failure that ends the loop.
void TDMScaleSettings::createTables()
{
    for (const QString &table : tableNames) {
        try {
            CreateTableFromSchemaScript(FDConnection1->database(), table);
        } catch (const VdError &error) {
            // A file another program holds gives no table: told at once, not after each one's wait.
            if (SettingsStoreCore::IsHeldFile(error.message()))
                throw;
            // A table whose script fails stays missing; its query says so when it opens.
        }
    }
    // Asked after the tables are made, since scale_port may have been created just now. Without
    // the column, GetDeviceLayer answers 0.
    m_hasDeviceLayer = ColumnExists(FDConnection1, QStringLiteral("scale_port"), QStringLiteral("device_layer"));
}

void TDMScaleSettings::fillLists()
{
    // Goes back to the first row at the end, as appending leaves the list at its last one.
    auto fill = [](Data::MemTable *table, const QList<QPair<QString, QString>> &rows) {
        table->open();
        for (const auto &[id, description] : rows)
            AppendRecordValues(table, id, description);
        table->first();
    };
    // Gives each name its place as id: "In", "Out", "In/Out" become 0, 1 and 2. The ids are what
    // the settings store, so a new name belongs at the end; put in the middle, it would shift the
    // meaning of the saved numbers after it.
    auto numbered = [](std::initializer_list<const char *> names, int first = 0) {
        QList<QPair<QString, QString>> rows;
        int id = first;
        for (const char *name : names)
            rows.append({QString::number(id++), QString::fromLatin1(name)});
        return rows;
    };
    fill(FDMemTableMeasurementSystem, {{QStringLiteral("0"), QStringLiteral("Metric")}, {QStringLiteral("1"), QStringLiteral("Imperial (US)")}});
    QList<QPair<QString, QString>> types;
    // Stops at the closing entry, so its id of -1 never becomes a choice.
    for (const IndicatorType &type : IndicatorTypes) {
        if (!*type.name)
            break;
        types.append({QString::number(type.id), QString::fromLatin1(type.name)});
    }
    fill(FDMemTableScaleType, types);
    SettingsStoreCore::FillConditionSeverities(FDMemTableScaleConditionSeverity);
    SettingsStoreCore::FillParities(FDMemTablePortParity);
    SettingsStoreCore::FillDataBits(FDMemTablePortDataBits);
    SettingsStoreCore::FillStopBits(FDMemTablePortStopBits);
    SettingsStoreCore::FillBaudRates(FDMemTablePortBaudRate);
    // The gauge code casts the stored display_mode straight to Ui::DigitalDisplayMode, so the
    // order here has to stay that of the enumeration.
    fill(FDMemTableDisplayMode, numbered({"14 Segment", "7 Segment", "5x8 Matrix (Dots)", "5x8 Matrix (Squares)", "8x14 Matrix (Dots)", "8x14 Matrix (Squares)"}));
    SettingsStoreCore::FillDeviceLayers(FDMemTableDeviceLayer, m_hasDeviceLayer);
    fill(FDMemTableGaugeScaleType, numbered({"Circular", "Digital", "Linear", "Circular 1/2", "Circular 1/4 Left", "Circular 1/4 Right", "Circular 3/4", "Circular Wide"}));
    fill(FDMemTableTransitionEffect, numbered({"Linear", "Accelerate/Decelerate", "Cubic", "Tanh", "Back", "Bounce", "Circle", "Elastic", "Exponential", "Sine", "Quadratic", "Quartic"}));
    fill(FDMemTableTransitionEffectMode, numbered({"In", "Out", "In/Out"}));
    fill(FDMemTableRotationAngle, numbered({"0", "Plus 90", "Minus 90", "180"}));
    fill(FDMemTablePositionType, numbered({"Factor", "Pixels"}));
    // Only opened here; FillPortNames puts the rows in, at the end of the constructor.
    FDMemTablePortNames->open();
}

// The general query comes first: SaveChanges posts in this order, so a new scale's general row is
// handled before edits in its detail rows.
QList<Data::Query *> TDMScaleSettings::Queries() const
{
    return QList<Data::Query *>{QueryScaleGeneral} + DetailQueries();
}

// The condition query counts as a detail here, although it follows the general row by a filter and
// not by a master source.
QList<Data::Query *> TDMScaleSettings::DetailQueries() const
{
    return {QueryScaleDisplay, QueryScalePort, QueryScaleDataPacket, QueryScaleCondition, QueryScaleServer, QueryScaleUDPClient,
            QueryScaleRemoteDisplayPort, QueryScaleDisplayAnimation, QueryScaleDisplayCaption, QueryScaleDisplayLayout};
}

// The general query opens last, so that when it lands on a scale the condition query is already
// open; collectConditions finds no markers in a closed one.
void TDMScaleSettings::openQueries()
{
    for (Data::Query *detail : DetailQueries())
        detail->open();
    QueryScaleGeneral->open();
}

// The master closes before its details, the reverse of openQueries.
void TDMScaleSettings::closeQueries()
{
    QueryScaleGeneral->close();
    for (Data::Query *detail : DetailQueries())
        detail->close();
}

// ---- the current scale and its markers ----

QString TDMScaleSettings::GetScaleName() const
{
    // With no scale in the list, or before the queries are open, the name is empty.
    if (!QueryScaleGeneral->isActive() || QueryScaleGeneral->isEmpty())
        return QString();
    return QueryScaleGeneral->fieldByName(QStringLiteral("name"))->asString();
}

// Run before each collecting, so that a marker, command or position of the scale shown before does
// not live on in a scale that has no row for it.
void TDMScaleSettings::clearStrings()
{
    for (QString *member : {&StatusGross, &StatusMotion, &StatusNegative, &StatusUnits, &CommandZero, &CommandGrossNet, &CommandTare,
                            &CommandUnits, &CommandRead})
        member->clear();
    for (int *position : {&StatusGrossPosition, &StatusMotionPosition, &StatusNegativePosition, &StatusUnitsPosition})
        *position = 0;
    StatusMarkersRequired = false;
}

// Gives the member a condition row fills, or null for a description that is no keyword. The
// comparison is exact, so the caller passes the keyword in lower case.
QString *TDMScaleSettings::memberOfKeyword(const QString &keyword)
{
    static const QStringList keywords = {QStringLiteral("gross"), QStringLiteral("motion"), QStringLiteral("negative"),
                                         QStringLiteral("units"), QStringLiteral("cmdread"), QStringLiteral("cmdzero"),
                                         QStringLiteral("cmdgrossnet"), QStringLiteral("cmdtare"), QStringLiteral("cmdunits")};
    // Pairs with the keywords by place: "cmdzero" is at index 5, as is CommandZero. Both lists
    // must be changed together. This one is not static, because its pointers lead into this
    // object.
    QString *members[] = {&StatusGross, &StatusMotion, &StatusNegative, &StatusUnits, &CommandRead, &CommandZero, &CommandGrossNet, &CommandTare, &CommandUnits};
    const qsizetype index = keywords.indexOf(keyword);
    return index < 0 ? nullptr : members[index];
}

// Only the four status markers have a position in the frame; for the commands the answer is null
// and no position is taken.
int *TDMScaleSettings::positionOfKeyword(const QString &keyword)
{
    if (keyword == QLatin1String("gross"))
        return &StatusGrossPosition;
    if (keyword == QLatin1String("motion"))
        return &StatusMotionPosition;
    if (keyword == QLatin1String("negative"))
        return &StatusNegativePosition;
    if (keyword == QLatin1String("units"))
        return &StatusUnitsPosition;
    return nullptr;
}

// Brings the condition rows and the collected strings in line with the current scale. Other
// methods call it directly too, after changes that may leave another scale current.
void TDMScaleSettings::QueryScaleGeneralAfterScroll(Data::Dataset *dataset)
{
    // In the middle of an edit, or while the controls are disabled, the filter and the strings
    // stay as they were.
    if (dataset->isEditing() || dataset->controlsDisabled())
        return;
    const QString name = GetScaleName();
    QueryScaleCondition->setFiltered(false);
    QString quoted = name;
    // A quote in a name is doubled, or it would end the text in the filter early: Dock's becomes
    // name = 'Dock''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    QueryScaleCondition->setFilter(QStringLiteral("name = '%1'").arg(quoted));
    QueryScaleCondition->setFiltered(true);
    // Must follow the filter, because it takes the rows the query shows as those of the current
    // scale.
    collectConditions();
}

// The enabled condition rows of the current scale give the markers and commands; the last row
// of a keyword wins.
void TDMScaleSettings::collectConditions()
{
    // A closed condition query therefore leaves empty commands and markers, but for the default
    // unit set at the end.
    clearStrings();
    if (QueryScaleCondition->isActive()) {
        const Data::Field *description = QueryScaleCondition->fieldByName(QStringLiteral("description"));
        const Data::Field *enabled = QueryScaleCondition->fieldByName(QStringLiteral("enabled"));
        const Data::Field *conditionStr = QueryScaleCondition->fieldByName(QStringLiteral("condition_str"));
        const Data::Field *pos = QueryScaleCondition->fieldByName(QStringLiteral("pos"));
        for (int row = 0; row < QueryScaleCondition->recordCount(); ++row) {
            // Lower case makes the "Negative" row of a new scale match the keyword "negative".
            const QString keyword = QueryScaleCondition->valueAt(row, description).toString().toLower();
            QString *member = memberOfKeyword(keyword);
            // A description outside the keywords is a condition without a marker here; it is
            // passed over.
            if (!member)
                continue;
            // A row switched off empties its member, and so also wipes what an earlier enabled row
            // of the same keyword gave.
            const bool on = QueryScaleCondition->valueAt(row, enabled).toInt() != 0;
            *member = on ? CtrlStrToStr(QueryScaleCondition->valueAt(row, conditionStr).toString()) : QString();
            // A position below zero counts as 0: a stored -3 gives 0, a stored 7 stays 7.
            if (int *position = positionOfKeyword(keyword))
                *position = on ? std::max(0, QueryScaleCondition->valueAt(row, pos).toInt()) : 0;
        }
    }
    // Has to be worked out before the default unit goes in below; after it StatusUnits is never
    // empty and this would be true for every scale.
    StatusMarkersRequired = !StatusGross.isEmpty() || !StatusUnits.isEmpty();
    // Without a units marker of its own, the scale is read in the unit of the application's
    // measurement system.
    if (StatusUnits.isEmpty())
        StatusUnits = AppMeasurementSystem == 1 ? QStringLiteral("lb") : QStringLiteral("kg");
}

// ---- writing ----

void TDMScaleSettings::reportRefusedWrite(const QString &message)
{
    SettingsStoreCore::ReportRefusedWrite(QStringLiteral("scale settings"), message);
}

// Carries a posted row to the file, or starts the writing of a whole new scale when the post
// belongs to an inserted general row.
void TDMScaleSettings::QueryAfterPost(Data::Dataset *dataset)
{
    // While the count is above 0, posts are not written one by one here. The same counter is
    // handed to the helpers that write a new scale, delete one and store on leaving.
    if (m_writeHeld > 0)
        return;
    if (dataset == QueryScaleGeneral && !m_newScaleName.isEmpty()) {
        // Copied and cleared before the rows are written, so that a later post of the general
        // query is not taken for another new scale.
        const QString name = m_newScaleName;
        m_newScaleName.clear();
        writeNewScale(name);
        return;
    }
    QString message;
    // Anything but 0 is a refusal. It is reported and the refresh is skipped, so the edit stays in
    // the query and can be written later.
    if (ApplyAndCommitUpdates(dataset, 0, &message) != 0) {
        reportRefusedWrite(message);
        return;
    }
    // The markers are collected before the refresh tells the data sources of the row.
    if (dataset == QueryScaleCondition)
        collectConditions();
    // Rows still waiting to be written keep the query from being read again, which is for cached
    // rows that match the file.
    if (!dataset->updatesPending())
        dataset->refresh();
}

void TDMScaleSettings::QueryAfterDelete(Data::Dataset *dataset)
{
    if (m_writeHeld > 0)
        return;
    SettingsStoreCore::WriteDeletedRow(dataset, QStringLiteral("scale settings"));
    // The deleted row may have given a marker or a command, so the strings are gathered again from
    // those left.
    if (dataset == QueryScaleCondition)
        collectConditions();
}

// The rows of a new scale follow its general row, in the same transaction, so that a scale is
// either whole in the file or not there at all.
void TDMScaleSettings::writeNewScale(const QString &name)
{
    // The callback touches the condition row alone. Its description is one of the keywords of
    // memberOfKeyword, so once the row is enabled its "-" becomes StatusNegative.
    const bool written = SettingsStoreCore::WriteNewDeviceRows(FDConnection1, QueryScaleGeneral, DetailQueries(), Queries(), name, m_writeHeld,
                                                               QStringLiteral("scale settings"), [this](Data::Query *detail) {
        if (detail != QueryScaleCondition)
            return;
        set(detail, "description", QStringLiteral("Negative"));
        set(detail, "msg", QStringLiteral("Negative"));
        set(detail, "condition_str", QStringLiteral("-"));
    });
    // After a failed write nothing is refreshed and the collected strings stay as they are.
    if (!written)
        return;
    // The new scale's markers are collected before the refresh tells the data sources of its
    // rows, as after a post: the scale module takes them over then, and reads the new scale's
    // strings with its "Negative" row from the first one on.
    QueryScaleGeneralAfterScroll(QueryScaleGeneral);
    for (Data::Query *query : Queries())
        query->refresh();
    // Once more after the refresh, so that the filter and the strings rest on the rows as read
    // back.
    QueryScaleGeneralAfterScroll(QueryScaleGeneral);
}

QString TDMScaleSettings::newScaleName() const
{
    return SettingsStoreCore::FreeDeviceName(FDConnection1, QStringLiteral("scale_general"), QStringLiteral("Scale"));
}

void TDMScaleSettings::QueryScaleGeneralBeforePost(Data::Dataset *dataset)
{
    // The scale chooser lists scales by description, so an empty one takes the scale's name and
    // the scale still shows there.
    Data::Field *description = dataset->fieldByName(QStringLiteral("description"));
    if (description->asString().isEmpty())
        description->setValue(dataset->fieldByName(QStringLiteral("name"))->value());
}

void TDMScaleSettings::QueryScaleGeneralAfterInsert(Data::Dataset *dataset)
{
    // EnsureScale asks for a certain name; otherwise the first free one is taken.
    const QString name = m_requestedName.isEmpty() ? newScaleName() : m_requestedName;
    // The type is stored only if the list holds it; otherwise the row gets -1.
    const bool found = FDMemTableScaleType->locate(QStringLiteral("ID"), UserDefinedScaleType);
    set(dataset, "name", name);
    set(dataset, "type", found ? FDMemTableScaleType->fieldByName(QStringLiteral("ID"))->asInteger() : -1);
    set(dataset, "description", name);
    set(dataset, "measurement_system", AppMeasurementSystem);
    set(dataset, "increment_size", DefaultIncrementSize[AppMeasurementSystem == 1 ? 1 : 0]);
    // Marks the insert for QueryAfterPost, which then writes the detail rows along with this one.
    // CancelChanges clears it when the insert is given up.
    m_newScaleName = name;
}

// Serves new rows and ResetDisplayDefaults alike. The caption format "000000" gives the gauge six
// digit cells, and display mode 1 is "7 Segment" in the list made by fillLists.
void TDMScaleSettings::SetDisplayDefaults(Data::Dataset *display)
{
    set(display, "caption_format", QStringLiteral("000000"));
    set(display, "background_color", 0);
    set(display, "pixel_color_on", 65280);
    set(display, "pixel_color_off", 13056);
    set(display, "pixel_color_error", 255);
    set(display, "pixel_color_motion", 16777215);
    set(display, "height", 38);
    set(display, "width", 150);
    // This column and rotation_angle may be absent from the table; the other defaults are set all
    // the same.
    setIfPresent(display, "scale_type", 1);
    set(display, "style_name", QStringLiteral("Classic"));
    set(display, "display_mode", 1);
    set(display, "background_visible", 1);
    setIfPresent(display, "rotation_angle", 2);
}

void TDMScaleSettings::ResetDisplayDefaults()
{
    // A row already being edited or inserted is used as it stands. Nothing is posted here, so the
    // defaults can still be cancelled.
    if (QueryScaleDisplay->state() == Data::DatasetState::Browse)
        QueryScaleDisplay->edit();
    SetDisplayDefaults(QueryScaleDisplay);
}

void TDMScaleSettings::QueryScaleDisplayAfterInsert(Data::Dataset *dataset)
{
    SetDisplayDefaults(dataset);
}

void TDMScaleSettings::QueryScalePortAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetPortDefaults(dataset);
}

void TDMScaleSettings::QueryScaleDataPacketAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetDataPacketDefaults(dataset);
}

void TDMScaleSettings::QueryScaleConditionAfterInsert(Data::Dataset *dataset)
{
    // The name is passed in because the condition query has no master source to take it from.
    SettingsStoreCore::SetConditionDefaults(dataset, GetScaleName());
}

void TDMScaleSettings::QueryScaleServerAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetServerDefaults(dataset);
}

void TDMScaleSettings::QueryScaleUDPClientAfterInsert(Data::Dataset *dataset)
{
    SettingsStoreCore::SetUdpClientDefaults(dataset);
}

void TDMScaleSettings::QueryScaleDisplayAnimationAfterInsert(Data::Dataset *dataset)
{
    set(dataset, "transition_effect", 1);
    set(dataset, "transition_effect_mode", 0);
    set(dataset, "interval", 700);
    set(dataset, "enabled", 1);
}

// The caption starts with the application's own font and text colour. A font sized in pixels has a
// point size of -1, and 9 is stored in its place.
void TDMScaleSettings::QueryScaleDisplayCaptionAfterInsert(Data::Dataset *dataset)
{
    QFont font;
    QColor colour(Qt::black);
    // Without a GUI application there is no application font or palette to ask, and the plain font
    // and black stay.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        font = QGuiApplication::font();
        colour = QGuiApplication::palette().color(QPalette::WindowText);
    }
    set(dataset, "pos_factor_x", 0.5);
    set(dataset, "pos_factor_y", 0.5);
    set(dataset, "font_color", colourValue(colour));
    set(dataset, "font_name", font.family());
    set(dataset, "font_size", font.pointSize() > 0 ? font.pointSize() : 9);
    set(dataset, "rotation_angle", 0.0);
    set(dataset, "use_own_font", 0);
    set(dataset, "visible", 1);
}

void TDMScaleSettings::QueryScaleDisplayLayoutAfterInsert(Data::Dataset *dataset)
{
    set(dataset, "pos_factor_x", 0.5);
    set(dataset, "pos_factor_y", 0.5);
    set(dataset, "pos_type", 0);
    set(dataset, "pos_x", 0);
    set(dataset, "pos_y", 0);
    set(dataset, "height", 0);
    set(dataset, "height_factor", 1.0);
    set(dataset, "stretch", 0);
    set(dataset, "width", 1);
    set(dataset, "width_factor", 1.0);
}

// ---- the scale list ----

void TDMScaleSettings::GetScaleNames(QStringList &names)
{
    names.clear();
    // A query of its own with the same SQL: the general query keeps its current row, and no scroll
    // sets off another collecting. The list holds what is in the file, so a scale not yet written
    // is missing from it.
    Data::Query list;
    list.setConnection(FDConnection1);
    list.setSql(QueryScaleGeneral->sql());
    list.open();
    const Data::Field *name = list.fieldByName(QStringLiteral("name"));
    for (int row = 0; row < list.recordCount(); ++row)
        names << list.valueAt(row, name).toString();
}

// Makes the named scale the current one, adding it with default settings when the list lacks it.
void TDMScaleSettings::EnsureScale(const QString &name)
{
    // An open edit is settled first, since the search and the append both leave its row.
    QueryScaleGeneral->checkBrowseMode();
    if (QueryScaleGeneral->locate(QStringLiteral("name"), name))
        return;
    m_requestedName = name;
    // Clears the name even when the append or the post throws; left in place, it would be given to
    // the next scale added.
    auto clear = qScopeGuard([this] { m_requestedName.clear(); });
    QueryScaleGeneral->append();
    // This post runs QueryAfterPost, which writes the scale's other rows too.
    QueryScaleGeneral->post();
}

void TDMScaleSettings::AddScale()
{
    // No name is requested here, so the insert handler picks a free one.
    SettingsStoreCore::RunNewDevice(FDConnection1, QueryScaleGeneral, Queries(), QStringLiteral("scale settings"), [this] {
        QueryScaleGeneral->checkBrowseMode();
        QueryScaleGeneral->append();
        QueryScaleGeneral->post();
    });
    QueryScaleGeneral->last();
}

void TDMScaleSettings::DeleteScale()
{
    if (!QueryScaleGeneral->isActive() || QueryScaleGeneral->isEmpty())
        return;
    SettingsStoreCore::DeleteDeviceRows(FDConnection1, QueryScaleGeneral, DetailQueries(), m_writeHeld, QStringLiteral("scale settings"));
    // Another scale, or none, is current now, and the filter and strings still belong to the
    // deleted one.
    QueryScaleGeneralAfterScroll(QueryScaleGeneral);
}

void TDMScaleSettings::SaveChanges(bool writeLeftPending)
{
    // What the file refused before is written first; refused again, the edits stay as typed.
    if (writeLeftPending && !SettingsStoreCore::WriteLeftPending(FDConnection1, Queries(), QStringLiteral("scale settings")))
        return;
    // Posting is enough: each post goes on to the file through QueryAfterPost.
    for (Data::Query *query : Queries()) {
        if (query->isActive() && query->isEditing())
            query->post();
    }
}

void TDMScaleSettings::StoreOnLeaving(const std::function<void()> &handOver)
{
    SettingsStoreCore::StoreOnLeaving(FDConnection1, Queries(), m_writeHeld, QStringLiteral("scale settings"), handOver);
}

void TDMScaleSettings::SetEveryScaleMeasurementSystem(int system)
{
    // Open edits are posted first, because the loop below moves the general query off its current
    // row.
    SaveChanges();
    // Set before the loop, so that the strings collected during it already use the new default
    // unit; later new scales start from it as well.
    AppMeasurementSystem = system == 1 ? 1 : 0;
    Data::Query *scales = QueryScaleGeneral;
    if (!scales->isActive())
        return;
    for (scales->first(); !scales->eof(); scales->next()) {
        // Rows that already have the system are skipped, which saves a write and a refresh for
        // each.
        if (scales->fieldByName(QStringLiteral("measurement_system"))->asInteger() == AppMeasurementSystem)
            continue;
        scales->edit();
        set(scales, "measurement_system", AppMeasurementSystem);
        scales->post();
    }
    // The first scale is current afterwards, whichever was before the call.
    scales->first();
}

void TDMScaleSettings::CancelChanges()
{
    for (Data::Query *query : Queries()) {
        if (query == QueryScaleUDPClient || !query->isActive())
            continue;
        // The open edit goes first, then the rows that were posted but not written.
        if (query->isEditing())
            query->cancel();
        if (query->updatesPending())
            query->cancelUpdates();
    }
    // An insert given up must not leave its name behind, or the next post of an existing scale
    // would be written as a new one.
    m_newScaleName.clear();
    // Dropping an inserted row can make another scale current, so its markers are collected again.
    QueryScaleGeneralAfterScroll(QueryScaleGeneral);
}

void TDMScaleSettings::FillPortNames()
{
    SettingsStoreCore::FillPortNames(FDMemTablePortNames, true);
}

// ---- single settings ----

QString TDMScaleSettings::fieldText(const Data::Query *query, const char *field)
{
    const Data::Field *f = query->fieldByName(QLatin1String(field));
    // A query without rows gives an empty text, except while its first row is being inserted: then
    // the value typed so far counts.
    return query->isEmpty() && !query->isEditing() ? QString() : f->asString();
}

int TDMScaleSettings::fieldInteger(const Data::Query *query, const char *field)
{
    const Data::Field *f = query->fieldByName(QLatin1String(field));
    // The same rule as in fieldText, with 0 for a missing row; a caller cannot tell that from a
    // stored 0.
    return query->isEmpty() && !query->isEditing() ? 0 : f->asInteger();
}

// These getters read the current row on each call, so they follow a change of scale and show an
// edit before it is posted.
int TDMScaleSettings::GetMeasurementSystem() const { return fieldInteger(QueryScaleGeneral, "measurement_system"); }
QString TDMScaleSettings::GetCaptionFormat() const { return fieldText(QueryScaleDisplay, "caption_format"); }
int TDMScaleSettings::GetDisplayMode() const { return fieldInteger(QueryScaleDisplay, "display_mode"); }
int TDMScaleSettings::GetBackgroundVisible() const { return fieldInteger(QueryScaleDisplay, "background_visible"); }
QString TDMScaleSettings::GetStyleName() const { return fieldText(QueryScaleDisplay, "style_name"); }
int TDMScaleSettings::GetBackgroundColor() const { return fieldInteger(QueryScaleDisplay, "background_color"); }
int TDMScaleSettings::GetPixelColorOn() const { return fieldInteger(QueryScaleDisplay, "pixel_color_on"); }
int TDMScaleSettings::GetPixelColorOff() const { return fieldInteger(QueryScaleDisplay, "pixel_color_off"); }
int TDMScaleSettings::GetPixelColorMotion() const { return fieldInteger(QueryScaleDisplay, "pixel_color_motion"); }
QString TDMScaleSettings::GetPortName() const { return fieldText(QueryScalePort, "port_name"); }
int TDMScaleSettings::GetServerPort() const { return fieldInteger(QueryScaleServer, "port"); }
int TDMScaleSettings::GetServerUpdateInterval() const { return fieldInteger(QueryScaleServer, "update_interval"); }
int TDMScaleSettings::GetSendRawString() const { return fieldInteger(QueryScaleRemoteDisplayPort, "send_raw_string"); }

int TDMScaleSettings::GetDeviceLayer() const
{
    // The column is not asked for in a file that lacks it; such a scale has layer 0.
    return m_hasDeviceLayer ? fieldInteger(QueryScalePort, "device_layer") : 0;
}

void TDMScaleSettings::SetParity(int parityId)
{
    // An id that is not in the parity list leaves the port's setting unchanged. The row is neither
    // put into edit nor posted here.
    if (FDMemTablePortParity->locate(QStringLiteral("ID"), parityId))
        set(QueryScalePort, "parity", FDMemTablePortParity->fieldByName(QStringLiteral("ID"))->asInteger());
}

QString TDMScaleSettings::GetStartString() const
{
    // The file holds the string in a written form for control characters, turned back here into
    // the characters themselves; SetStartString does the reverse.
    return QueryScaleDataPacket->isActive() ? CtrlStrToStr(fieldText(QueryScaleDataPacket, "start_string")) : QString();
}

void TDMScaleSettings::SetStartString(const QString &text)
{
    set(QueryScaleDataPacket, "start_string", StrToCtrlStr(text));
}

QString TDMScaleSettings::GetEndString() const
{
    // A closed query gives an empty string, and its field is not looked up.
    return QueryScaleDataPacket->isActive() ? CtrlStrToStr(fieldText(QueryScaleDataPacket, "end_string")) : QString();
}

void TDMScaleSettings::SetEndString(const QString &text)
{
    set(QueryScaleDataPacket, "end_string", StrToCtrlStr(text));
}

int TDMScaleSettings::GetPacketLength() const
{
    // 0 stands both for a stored 0 and for settings that are not open.
    return QueryScaleDataPacket->isActive() ? fieldInteger(QueryScaleDataPacket, "length") : 0;
}

void TDMScaleSettings::SetPacketLength(int length)
{
    set(QueryScaleDataPacket, "length", QString::number(length));
}
