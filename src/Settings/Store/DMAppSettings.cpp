/*
 * Keeps typed settings rows of a SQLite file in memory and writes changes through to the file.
 * Opening chooses the file, loads the SQL scripts, checks the file for damage, creates the table
 * and reads the rows; from then on reads use the row list and its index, and writes go to the file
 * first and to memory after that. A damaged file switches the store to memory only. Stores opened
 * on one thread during a batch share the batch's connection and transaction through a thread-local
 * record, and move to connections of their own when the batch ends.
 */
#include "Settings/Store/DMAppSettings.h"

#include <atomic>

#include <QAtomicInteger>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Names the store file and also the script folder that loadScript builds below the data folder.
const QString storeFileName = QStringLiteral("app-settings.sqlite");
const QString tableName = QStringLiteral("app_settings");

// SQLite keeps an empty text apart from NULL, and every stored value is text.
QString notNull(const QString &value)
{
    // Qt binds a null QString as SQL NULL, so a null becomes an empty text first.
    return value.isNull() ? QStringLiteral("") : value;
}

QString nextConnectionName()
{
    // Qt replaces an existing connection when a name is used again, so each store takes a new
    // number: the first gets "DMAppSettings-1". The counter is atomic because stores on several
    // threads draw from it.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("DMAppSettings-%1").arg(++counter);
}

// The session a batch opens on the settings file, and the stores that share it.
struct BatchSession {
    // Counts nested batches on this thread; only the outermost one opens and ends the session.
    int depth = 0;
    QString connectionName;
    QString fileName;
    // Not owned. A store takes itself out in closeSession, so the set holds no pointer to a
    // destroyed store.
    QSet<TDMAppSettings *> stores;
};

// One per thread, since a Qt SQL connection may be used only by the thread that created it.
thread_local BatchSession batch;

} // namespace

TDMAppSettings::Batch::Batch()
{
    // The depth rises even when the session below cannot be opened, so an inner batch does not try
    // again.
    if (batch.depth++ > 0)
        return;
    batch.fileName = chooseFileName();
    batch.connectionName = QStringLiteral("DMAppSettings-batch-%1").arg(quintptr(this));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), batch.connectionName);
    db.setDatabaseName(batch.fileName);
    // Without its session the stores go on one session each, as outside a batch.
    if (!db.open() || !db.transaction()) {
        // The handle is let go before removeDatabase, which expects that no QSqlDatabase object
        // still refers to the connection. The cleared name then tells open() to give a store its
        // own connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(batch.connectionName);
        batch.connectionName.clear();
    }
}

TDMAppSettings::Batch::~Batch()
{
    // With two nested batches the inner one takes the depth from 2 to 1 and returns, and the outer
    // one takes it to 0 and commits. An empty name means that there is no session to end.
    if (--batch.depth > 0 || batch.connectionName.isEmpty())
        return;
    // Cleared first, so that no store opened on this thread from here on joins the session that is
    // about to close.
    const QString name = std::exchange(batch.connectionName, QString());
    {
        // The inner block ends the life of this handle before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.commit()) {
            qWarning("The settings written at start-up could not be stored in %s: %s", qPrintable(batch.fileName),
                     qPrintable(db.lastError().text()));
            db.rollback();
        }
        // The commit comes before this loop, so the transaction is over when the stores open
        // further connections to the same file. The set is emptied as it is taken, ready for a
        // later batch.
        for (TDMAppSettings *store : std::exchange(batch.stores, {}))
            store->openOwnSession();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TDMAppSettings::TDMAppSettings(QObject *owner)
    : QObject(owner), m_connectionName(nextConnectionName()), m_fileName(chooseFileName())
{
    setObjectName(QStringLiteral("DMAppSettings"));
    // The destructor does not run for an object whose constructor throws, so the connection has to
    // be removed here. closeSession also copes with a failure before the connection was added,
    // because Qt then finds nothing to close or remove.
    try {
        open();
    } catch (...) {
        closeSession();
        throw;
    }
}

TDMAppSettings::~TDMAppSettings()
{
    PostPending();
    closeSession();
}

void TDMAppSettings::closeSession()
{
    // The connection belongs to the batch and may serve other stores, so this store only leaves
    // it.
    if (m_inBatch) {
        batch.stores.remove(this);
        m_inBatch = false;
        return;
    }
    // The handle is a temporary that ends with this statement, which leaves the connection
    // unreferenced for the removal.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Leaves the batch's session for one of this store's own, on the same file.
void TDMAppSettings::openOwnSession()
{
    // The rows in memory stay as they are; only the connection for later writes and refreshes
    // changes. A new name is needed because m_connectionName still holds the batch's.
    m_inBatch = false;
    m_connectionName = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_fileName);
    if (db.open())
        QSqlQuery(db).exec(QStringLiteral("PRAGMA secure_delete = ON"));
}

// The file of the settings-folder switch when it exists there (the switch folder is neither
// created nor checked otherwise; without the switch that is the working folder), else the
// data folder's.
QString TDMAppSettings::chooseFileName()
{
    const QString folder = Sys::ExpandEnvironmentVariables(Sys::FindCmdLineSwitchValue(QStringLiteral("settings-folder")).value_or(QString()));
    // Without the switch this is a bare file name, which is resolved against the working folder.
    const QString switchFile = folder.isEmpty() ? storeFileName : QDir(folder).filePath(storeFileName);
    if (QFileInfo(switchFile).isFile())
        return switchFile;
    return TDMFolderUtils().GetDataFolder() + QLatin1Char('/') + storeFileName;
}

QString TDMAppSettings::loadScript(const QString &name) const
{
    // QueryAppSettings.sql, for example, is read from <data
    // folder>/SQLite/app-settings.sqlite/DMAppSettings/QueryAppSettings.sql. The scripts come from
    // the data folder even when the store file comes from the switch folder.
    const QString path = TDMFolderUtils().GetDataFolder() + QStringLiteral("/SQLite/") + storeFileName + QStringLiteral("/DMAppSettings/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppSettingsError(QStringLiteral("The settings script %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return QString::fromUtf8(file.readAll()).trimmed();
}

void TDMAppSettings::open()
{
    // The scripts come first, so a missing one raises its error before any connection exists.
    m_selectSql = loadScript(QStringLiteral("QueryAppSettings.sql"));
    m_insertSql = loadScript(QStringLiteral("QueryAppSettings_Insert.sql"));
    m_updateSql = loadScript(QStringLiteral("QueryAppSettings_Update.sql"));

    // The file is compared as well as the name: a store whose chosen file differs from the batch's
    // opens its own connection.
    if (!batch.connectionName.isEmpty() && batch.fileName == m_fileName) {
        m_connectionName = batch.connectionName;
        m_inBatch = true;
        batch.stores.insert(this);
    }
    // The false argument keeps Qt from opening the connection by itself, so a failure to open is
    // handled below.
    QSqlDatabase db = m_inBatch ? QSqlDatabase::database(m_connectionName, false) : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_inBatch)
        db.setDatabaseName(m_fileName);
    if (!db.isOpen() && !db.open())
        throw AppSettingsError(QStringLiteral("The settings store %1 cannot be opened: %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), Data::EngineMessageOf(db.lastError())));
    if (const QString damage = damageOf(db); !damage.isEmpty()) {
        goOnWithDefaults(damage);
        return;
    }
    // Overwritten values (a password rewritten in protected form) leave no trace in the file.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA secure_delete = ON"));
    try {
        // Must come before readRows, whose query needs the table in a newly created file.
        CreateTableFromSchemaScript(db, tableName);
    } catch (const VdError &error) {
        throw AppSettingsError(QStringLiteral("The settings store %1 cannot be opened: %2").arg(QDir::toNativeSeparators(m_fileName), error.message()));
    }
    try {
        readRows();
    } catch (const AppSettingsError &error) {
        // A file that passed the quick check can still fail where the check does not look.
        goOnWithDefaults(error.message());
    }
}

QString TDMAppSettings::damageOf(const QSqlDatabase &db) const
{
    // Once a run per file: the store is opened for every few settings.
    static QHash<QString, QString> checked;
    // The absolute path makes a relative and a full name of the same file share one result.
    const QString key = QFileInfo(m_fileName).absoluteFilePath();
    if (const auto it = checked.constFind(key); it != checked.cend())
        return *it;
    QSqlQuery check(db);
    QString damage;
    // A check that cannot run at all counts as damage too. SQLite answers a sound file with the
    // single row "ok", and otherwise with a description of the first problem.
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        damage = Data::EngineMessageOf(check.lastError());
    else if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
        damage = check.value(0).toString();
    // An empty text records a sound file, so both outcomes are remembered until the program ends.
    checked.insert(key, damage);
    return damage;
}

void TDMAppSettings::goOnWithDefaults(const QString &damage)
{
    // From here store() keeps its changes in memory and Refresh does nothing.
    m_damaged = true;
    // A shared session stays open for the batch's other stores.
    if (!m_inBatch)
        QSqlDatabase::database(m_connectionName, false).close();
    // With no rows left every lookup misses, so callers fall back to their defaults.
    m_rows.clear();
    m_index.clear();
    m_current = -1;
    // Told, and copied aside, once a run; the file itself is not touched again.
    static QSet<QString> told;
    const QString key = QFileInfo(m_fileName).absoluteFilePath();
    if (told.contains(key))
        return;
    // Marked before the message appears, so another store opened meanwhile does not report the
    // same file again.
    told.insert(key);
    const QString copy = m_fileName + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // A copy already made on the same day is kept and counts as success; QFile::copy would not
    // overwrite it.
    const bool copied = QFileInfo::exists(copy) || QFile::copy(m_fileName, copy);
    const QString kept = copied ? QStringLiteral("A copy of it is in %1.").arg(QDir::toNativeSeparators(copy))
                                : QStringLiteral("No copy of it could be made.");
    Ui::MessageDlg(QStringLiteral("The settings store %1 is damaged (%2). It is left as it is and the program goes on with "
                                  "the default settings, which it does not store. %3")
                       .arg(QDir::toNativeSeparators(m_fileName), damage, kept),
        Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMAppSettings::readRows()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.exec(m_selectSql))
        throw AppSettingsError(QStringLiteral("The settings store %1 cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), Data::EngineMessageOf(query.lastError())));
    // Columns are found by name, so the select script may list them in any order but must return
    // these five names.
    const QSqlRecord record = query.record();
    const int rowidField = record.indexOf(QStringLiteral("rowid"));
    const int groupField = record.indexOf(QStringLiteral("group"));
    const int idField = record.indexOf(QStringLiteral("id"));
    const int dataTypeField = record.indexOf(QStringLiteral("data_type"));
    const int valueField = record.indexOf(QStringLiteral("value"));
    // Rows are gathered in locals and moved into the members only after a complete read. A failed
    // Refresh therefore leaves the earlier rows and their index intact.
    QList<Row> rows;
    QHash<QString, qsizetype> index;
    while (query.next()) {
        Row row{query.value(rowidField).toLongLong(), query.value(groupField).toString(), query.value(idField).toString(),
            query.value(dataTypeField).toInt(), query.value(valueField).toString()};
        // Should a file hold a key twice, the first row found is the key's.
        const QString key = keyOf(row.group, row.id);
        if (index.contains(key))
            continue;
        // The size before the append is the position the new row is about to get; swapping the two
        // lines would make the index point one too far.
        index.insert(key, rows.size());
        rows.append(std::move(row));
    }
    // A read that stops on an error is not the whole store.
    if (query.lastError().isValid())
        throw AppSettingsError(QStringLiteral("The settings store %1 cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_fileName), Data::EngineMessageOf(query.lastError())));
    m_rows = std::move(rows);
    m_index = std::move(index);
    // Positions may have shifted, so the earlier current row no longer means anything.
    m_current = -1;
}

QString TDMAppSettings::keyOf(const QString &group, const QString &id)
{
    // The separator keeps the two parts apart: group "ab" with id "c" would otherwise give the
    // same key as group "a" with id "bc". Case folding makes "DB" and "db" one group.
    return group.toCaseFolded() + QChar(0x1F) + id.toCaseFolded();
}

// The pointer leads into m_rows and holds only until the list is changed or read again.
const TDMAppSettings::Row *TDMAppSettings::find(const QString &group, const QString &id) const
{
    const auto it = m_index.constFind(keyOf(group, id));
    return it == m_index.cend() ? nullptr : &m_rows.at(*it);
}

// Looks through the rows rather than the index, because the index needs the group as well. Groups
// that differ only in case are returned once, in the spelling of the first row.
QStringList TDMAppSettings::GroupsHolding(const QString &id) const
{
    QStringList groups;
    for (const Row &row : m_rows)
        if (row.id.compare(id, Qt::CaseInsensitive) == 0 && !groups.contains(row.group, Qt::CaseInsensitive))
            groups << row.group;
    return groups;
}

bool TDMAppSettings::Locate(const QString &group, const QString &id)
{
    // A miss sets the current row to -1, so it also drops the row located before.
    m_current = m_index.value(keyOf(group, id), -1);
    return m_current >= 0;
}

bool TDMAppSettings::ReadBool(const QString &group, const QString &id) const
{
    // The text is judged by its number: "1" and "2" are true, while "0" and also "true", which is
    // no number, are false.
    return ReadInteger(group, id) != 0;
}

qint32 TDMAppSettings::ReadInteger(const QString &group, const QString &id) const
{
    const Row *row = find(group, id);
    return row ? row->value.toInt() : 0;
}

QString TDMAppSettings::ReadString(const QString &group, const QString &id) const
{
    const Row *row = find(group, id);
    return row ? row->value : QString();
}

void TDMAppSettings::WriteBool(const QString &group, const QString &id, bool value)
{
    const QString text = value ? QStringLiteral("1") : QStringLiteral("0");
    // Compared as text, not as a truth value: a stored "2" already reads as true but is still
    // rewritten as "1".
    store(group, id, DataTypeBoolean, text, [&](const QString &stored) { return stored == text; });
}

void TDMAppSettings::WriteInteger(const QString &group, const QString &id, qint32 value)
{
    // The stored text counts by the number it reads as: "abc" is 0 already.
    store(group, id, DataTypeText, QString::number(value), [&](const QString &stored) { return stored.toInt() == value; });
}

void TDMAppSettings::WriteString(const QString &group, const QString &id, const QString &value)
{
    // Qt treats a null and an empty QString as equal, so a null written over a stored empty text
    // causes no write.
    store(group, id, DataTypeText, value, [&](const QString &stored) { return stored == value; });
}

// Changes the key's row when its value is not already the same, or adds a row for a new key.
void TDMAppSettings::store(const QString &group, const QString &id, int dataType, const QString &value,
    const std::function<bool(const QString &)> &sameAsStored)
{
    if (m_damaged) {
        // The defaults serve this run; nothing goes into the damaged file.
        if (!Locate(group, id)) {
            m_index.insert(keyOf(group, id), m_rows.size());
            m_current = m_rows.size();
            // Row id 0 is a filler, as no row of the file stands behind this one.
            m_rows.append(Row{0, group, id, dataType, value});
        } else {
            m_rows[m_current].value = value;
        }
        return;
    }
    // Locate also sets m_current, which the second branch relies on. An existing row keeps its
    // data type, since updateRow changes the value alone.
    if (!Locate(group, id))
        appendRow(group, id, dataType, value);
    else if (!sameAsStored(m_rows.at(m_current).value))
        updateRow(m_rows[m_current], value);
}

namespace {
// Counts statements that succeeded, over all stores and threads; within a batch they count before
// the commit.
std::atomic<quint64> storeWrites{0};
}

quint64 TDMAppSettings::WriteCount()
{
    return storeWrites.load();
}

bool TDMAppSettings::updateRow(Row &row, const QString &value)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(m_updateSql))
        return false;
    query.bindValue(QStringLiteral(":value"), notNull(value));
    query.bindValue(QStringLiteral(":rowid"), row.rowid);
    if (!query.exec())
        return false;
    ++storeWrites;
    // Memory follows the file: after a failed statement the row still shows the old value, so
    // reading it back reveals the failure.
    row.value = value;
    return true;
}

bool TDMAppSettings::appendRow(const QString &group, const QString &id, int dataType, const QString &value)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(m_insertSql))
        return false;
    query.bindValue(QStringLiteral(":group"), group);
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":data_type"), dataType);
    query.bindValue(QStringLiteral(":value"), notNull(value));
    if (!query.exec())
        return false;
    ++storeWrites;
    m_index.insert(keyOf(group, id), m_rows.size());
    m_current = m_rows.size();
    // For SQLite the last insert id is the row id, which updateRow needs to find this row later.
    m_rows.append(Row{query.lastInsertId().toLongLong(), group, id, dataType, value});
    return true;
}

void TDMAppSettings::Refresh()
{
    // The rows in memory are the only place where a damaged store keeps its values, so they must
    // not be replaced.
    if (m_damaged)
        return;
    try {
        readRows();
    } catch (const AppSettingsError &) {
        // The rows read before stay; the store keeps serving them.
    }
}

QString TDMAppSettings::GetDatabaseVersion() const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // A damaged store outside a batch has closed its connection and ends here with an empty text.
    if (!db.isOpen())
        return {};
    const QString driver = DriverIdOfConnection(db);
    // For an unlisted driver the query itself returns this sentence, so the caller gets a text
    // rather than an empty result.
    QString sql = QStringLiteral("SELECT 'Cannot determine database version'");
    if (driver == QLatin1String("SQLite"))
        sql = QStringLiteral("SELECT sqlite_version()");
    else if (driver == QLatin1String("PG") || driver == QLatin1String("MySQL"))
        sql = QStringLiteral("SELECT version()");
    else if (driver == QLatin1String("MSSQL") || driver == QLatin1String("ASA"))
        sql = QStringLiteral("SELECT @@version");
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0).toString();
}
