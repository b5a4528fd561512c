#include "Database/Schema/SchemaRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVersionNumber>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Database/FirstListReads.h"
#include "Database/Schema/SchemaCatalog.h"
#include "Database/Schema/SchemaWorker.h"
#include "Database/Schema/TableFamily.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Data/Sql/SqliteSchemaCheck.h"

struct TSchemaRunner::Kind {
    SchemaObjectType type;
    QString head; // the file name starts with it, followed by the caller's prefix
    QString tail;
    bool rerunsWhenChanged;
    bool customFolder;
    bool announces;
    // The object name: the file name less the tail, or the whole file name.
    bool objectIsFileName;
};

namespace {

// What the site is told while the database's tables are made or brought up to date.
const QString PreparingText = QStringLiteral("Preparing the database for this version of the program...");

using Kind = TSchemaRunner::Kind;

const QString sqlExtension = QStringLiteral(".sql");

const Kind createKind{SchemaObjectType::Table, QString(), QStringLiteral("_Create.sql"), false, false, false, false};
// An upgrade changes a table's shape and cannot run twice: once recorded it never runs again, whatever
// its file's time stamp (a data folder copied anew, a restored backup) or version says. A further
// upgrade is a script of its own.
const Kind alterKind{SchemaObjectType::AlterScript, QString(), QStringLiteral("_Alter.sql"), false, false, true, true};
const Kind triggerKind{SchemaObjectType::Trigger, QStringLiteral("trigger_"), sqlExtension, true, true, false, false};
const Kind functionKind{SchemaObjectType::Function, QStringLiteral("func_"), sqlExtension, false, false, false, false};
const Kind procedureKind{SchemaObjectType::Procedure, QStringLiteral("proc_"), sqlExtension, true, false, false, false};
const Kind viewKind{SchemaObjectType::View, QStringLiteral("view_"), sqlExtension, true, false, false, false};

bool versionIsHigher(const QString &candidate, const QString &recorded)
{
    return QVersionNumber::compare(QVersionNumber::fromString(candidate), QVersionNumber::fromString(recorded)) > 0;
}

// The statement from its first keyword on: scripts open with comment lines (their version, what
// they are for) that belong to their first statement.
QStringView withoutLeadingComments(QStringView statement)
{
    for (;;) {
        statement = statement.trimmed();
        if (statement.startsWith(QLatin1String("--"))) {
            const qsizetype end = statement.indexOf(QLatin1Char('\n'));
            statement = end < 0 ? QStringView() : statement.mid(end + 1);
        } else if (statement.startsWith(QLatin1String("/*"))) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), 2);
            statement = end < 0 ? QStringView() : statement.mid(end + 2);
        } else {
            return statement;
        }
    }
}

// The triggers and views a script creates, for engines that can neither alter nor replace them.
QStringList createdObjectDrops(const QStringList &statements)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP(?:ORARY)?\\s+)?(TRIGGER|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"
                       "(?:(?:main|\"main\")\\.)?(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList drops;
    for (const QString &statement : statements) {
        const QRegularExpressionMatch m = create.match(withoutLeadingComments(statement).toString());
        if (!m.hasMatch())
            continue;
        QString name = m.captured(2);
        if (!name.isEmpty() && !name.front().isLetterOrNumber() && name.front() != QLatin1Char('_'))
            name = name.mid(1, name.size() - 2);
        drops << QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(m.captured(1).toUpper(), name.replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    }
    return drops;
}

// A file system stamps a change with the time of its coarse clock, so two changes within one tick
// leave the same stamp. A stamp is only trusted as "nothing changed since" once it lies well before
// the moment the cached copy was taken.
bool stampSettled(const QDateTime &modified, const QDateTime &takenAt)
{
    return takenAt.isValid() && modified.addSecs(2) <= takenAt;
}

} // namespace

TSchemaRunner::TSchemaRunner(Data::Connection &connection, ShowError showError, Announce announce, EnsureRegister ensureRegister,
                             RegisterChanged registerChanged)
    : m_connection(connection), m_register(connection), m_showError(std::move(showError)), m_announce(std::move(announce)),
      m_ensureRegister(std::move(ensureRegister)), m_registerChanged(std::move(registerChanged)), m_worker(std::make_unique<TSchemaWorker>())
{
}

TSchemaRunner::~TSchemaRunner() = default;

void TSchemaRunner::SetPrepareSession(std::function<void(Data::Connection &)> prepareSession)
{
    m_worker = std::make_unique<TSchemaWorker>(std::move(prepareSession));
}

void TSchemaRunner::Reset()
{
    m_registerReady = false;
    m_register.Invalidate();
    m_worker->Close();
}

bool TSchemaRunner::IsValidTableName(const QString &name)
{
    // Any plain name the engines take (PostgreSQL's limit is 63 characters): the companions of
    // a ticket table are longer than the ticket table names the register allows.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return pattern.match(name).hasMatch();
}

QString TSchemaRunner::ObjectName(Data::Engine engine, const QString &tableName, const QString &suffix)
{
    return Data::SqlDialect::of(engine).fittedIdentifier(tableName + QLatin1Char('_') + suffix);
}

QString TSchemaRunner::ScriptVersion(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("^\\s*--\\s*version\\s*[:=]?\\s*(\\d+(?:\\.\\d+)*)"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = version.match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("1");
}

QString TSchemaRunner::ScriptGuardColumn(const QString &text)
{
    static const QRegularExpression guard(QStringLiteral("^\\s*--\\s*upgrades while column\\s*:\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = guard.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TSchemaRunner::ScriptMissingGuardColumn(const QString &text)
{
    static const QRegularExpression guard(QStringLiteral("^\\s*--\\s*upgrades while column is missing\\s*:\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = guard.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

TSchemaScript TSchemaRunner::ReadScript(const QString &path, const QString &shownName)
{
    const QFileInfo info(path);
    TSchemaScript script;
    script.path = path;
    script.fileName = shownName;
    script.modified = QDateTime::fromSecsSinceEpoch(info.lastModified().toSecsSinceEpoch());
    script.text = ReadScriptText(path);
    script.version = ScriptVersion(script.text);
    return script;
}

const TSchemaScript &TSchemaRunner::cachedScript(const QString &path, const QString &shownName)
{
    const QFileInfo info(path);
    CachedScript &cached = m_scripts[path];
    if (cached.size != info.size() || cached.script.modified.toSecsSinceEpoch() != info.lastModified().toSecsSinceEpoch()
        || cached.script.fileName != shownName || !stampSettled(info.lastModified(), cached.readAt)) {
        cached.readAt = QDateTime::currentDateTime();
        cached.script = ReadScript(path, shownName);
        cached.size = info.size();
    }
    return cached.script;
}

QStringList TSchemaRunner::ScriptNames(const QString &folder, const QString &head, const QString &tail)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return {};
    Listing &listing = m_listings[folderInfo.absoluteFilePath()];
    const QDateTime modified = folderInfo.lastModified();
    if (listing.folderModified != modified || !modified.isValid() || !stampSettled(modified, listing.listedAt)) {
        listing.listedAt = QDateTime::currentDateTime();
        listing.names = QDir(folder).entryList(QDir::Files);
        listing.folderModified = modified;
    }
    QStringList names;
    for (const QString &name : std::as_const(listing.names)) {
        if (name.size() >= head.size() + tail.size() && name.startsWith(head, Qt::CaseInsensitive)
            && name.endsWith(tail, Qt::CaseInsensitive))
            names << name;
    }
    return StringArrayToSortedList(names);
}

namespace {

// A screen's first opening makes its tables on the window's thread. A SQLite file another program
// holds is refused at once, in the site's words, rather than waited for the busy time with the
// window frozen (and again for each of the screen's tables); the screen opens once it is free.
void refuseAHeldFileWhileAScreenOpens(Data::Connection &connection)
{
    if (connection.rdbmsKind() == Data::Engine::SQLite && TFirstListReads::ScreenBeingOpened() && !Data::SqliteFileTakesWritesNow(connection))
        throw Data::DbError(QString::fromLatin1(Data::DbError::LockedMessage), QString(), Data::DbError::Kind::Locked);
}

} // namespace

void TSchemaRunner::ensureRegister()
{
    if (m_registerReady)
        return;
    if (m_ensureRegister)
        m_ensureRegister();
    m_registerReady = true;
}

void TSchemaRunner::RunCreateScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(createKind, folder, name, prefix);
}

void TSchemaRunner::RunAlterScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(alterKind, folder, name, prefix);
}

void TSchemaRunner::RunTriggerScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(triggerKind, folder, name, prefix);
}

void TSchemaRunner::RunFunctionScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(functionKind, folder, name, prefix);
}

void TSchemaRunner::RunProcedureScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(procedureKind, folder, name, prefix);
}

void TSchemaRunner::RunViewScripts(const QString &folder, const QString &name, const QString &prefix)
{
    runKind(viewKind, folder, name, prefix);
}

void TSchemaRunner::runKind(const Kind &kind, const QString &folder, const QString &name, const QString &prefix)
{
    const QString head = kind.head + prefix;
    QStringList names = ScriptNames(folder, head, kind.tail);
    const QStringList folderNames = names;
    QStringList customNames;
    const QString customFolder = folder + QStringLiteral("/Custom");
    if (kind.customFolder) {
        customNames = ScriptNames(customFolder, head, kind.tail);
        for (const QString &custom : std::as_const(customNames)) {
            if (!names.contains(custom))
                names << custom;
        }
        names = StringArrayToSortedList(names);
    }
    if (names.isEmpty())
        return;
    ensureRegister();
    // The register's rows read from a held file would wait the busy time.
    if (!m_register.RowsAtHand())
        refuseAHeldFileWhileAScreenOpens(m_connection);
    bool recorded = false;
    // Others see what was recorded also when a later script fails.
    const auto tell = qScopeGuard([&] {
        if (recorded && m_registerChanged)
            m_registerChanged();
    });
    // The name each script's `trigger_name` gives its object. An engine that cuts long names
    // itself (PostgreSQL) would give two scripts of one table whose names agree up to its limit
    // one object, and the second script would silently replace the first's: a script whose name
    // is taken already gets the hashed form. The folder's own scripts claim their names before
    // the Custom ones, so that a script added there never renames an object made earlier.
    const Data::Engine engine = m_connection.rdbmsKind();
    QHash<QString, QString> objectNames;
    if (!name.isEmpty() && TableFamily::IsValidCompanionTableName(name)) {
        QSet<QString> taken;
        for (const bool custom : {false, true}) {
            for (const QString &fileName : std::as_const(names)) {
                if (folderNames.contains(fileName) == custom)
                    continue;
                const QString objectName = kind.objectIsFileName ? fileName : fileName.left(fileName.size() - kind.tail.size());
                QString sqlName = ObjectName(engine, name, objectName);
                if (taken.contains(sqlName.toLower()))
                    sqlName = Data::SqlDialect::of(engine).hashedIdentifier(name + QLatin1Char('_') + objectName);
                taken.insert(sqlName.toLower());
                objectNames.insert(objectName, sqlName);
            }
        }
    }
    bool readAgain = false;
    for (const QString &fileName : std::as_const(names)) {
        const bool fromCustom = customNames.contains(fileName);
        // A copy: while a script runs the window's events go on, and one of them may run scripts too.
        const TSchemaScript script = fromCustom ? cachedScript(customFolder + QLatin1Char('/') + fileName, QStringLiteral("Custom/") + fileName)
                                                 : cachedScript(folder + QLatin1Char('/') + fileName, fileName);
        const QString objectName = kind.objectIsFileName ? fileName : fileName.left(fileName.size() - kind.tail.size());
        const QString registerName = name.isEmpty() ? objectName : name;
        auto entry = m_register.Find(registerName, kind.type, objectName);
        if (!entry && !readAgain) {
            // The rows were read earlier: another module, program or computer on this database
            // may have run the script since. Read once more before running anything; a script
            // to run needs the file's writes, so a held file is refused before that read waits.
            refuseAHeldFileWhileAScreenOpens(m_connection);
            readAgain = true;
            m_register.Invalidate();
            entry = m_register.Find(registerName, kind.type, objectName);
        }
        if (!entry) {
            runScript(kind, script, registerName, objectName, objectNames.value(objectName), false);
            recorded = true;
            continue;
        }
        const bool newerFile = entry->lastModified.isValid() && script.modified.toSecsSinceEpoch() > entry->lastModified.toSecsSinceEpoch();
        if (kind.rerunsWhenChanged && (newerFile || versionIsHigher(script.version, entry->version))) {
            runScript(kind, script, registerName, objectName, objectNames.value(objectName), true);
            recorded = true;
        }
    }
}

void TSchemaRunner::runScript(const Kind &kind, const TSchemaScript &script, const QString &name, const QString &objectName,
                              const QString &sqlObjectName, bool again)
{
    const Data::Engine engine = m_connection.rdbmsKind();
    const bool sqlite = engine == Data::Engine::SQLite;
    // SQLite can neither alter nor replace a trigger or a view: it is dropped and made anew.
    const bool recreate = again && sqlite && (kind.type == SchemaObjectType::Trigger || kind.type == SchemaObjectType::View);
    const QString operation = again && !recreate ? QStringLiteral("ALTER") : QStringLiteral("CREATE");
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QString triggerOrder = digits.match(objectName).captured(0);
    const bool tableMacros = TableFamily::IsValidCompanionTableName(name);
    auto macro = [&](const QString &macroName) -> QString {
        const QString key = macroName.toLower();
        if (key == QLatin1String("operation"))
            return operation;
        if (key == QLatin1String("trigger_order"))
            return triggerOrder;
        if (!tableMacros)
            return QString();
        if (key == QLatin1String("table_name"))
            return name;
        if (key == QLatin1String("trigger_name"))
            return sqlObjectName.isEmpty() ? ObjectName(engine, name, objectName) : sqlObjectName;
        // An index of the table: "&index_by_date" names the index <table>_by_date.
        if (key.startsWith(QLatin1String("index_")) && key.size() > 6)
            return ObjectName(engine, name, key.mid(6));
        for (const QString &suffix : TableFamily::MacroSuffixes()) {
            if (key == QStringLiteral("table_name_") + suffix)
                return name + QLatin1Char('_') + suffix;
        }
        return QString();
    };
    const RegisterRow row{name, kind.type, objectName, script.version, script.modified, script.fileName};
    // An upgrade that reshapes a table (renames its columns) cannot run twice: it runs while the
    // table still has the column that marks the old layout, and is only recorded otherwise.
    const bool alter = kind.type == SchemaObjectType::AlterScript;
    const QString guardColumn = alter ? ScriptGuardColumn(script.text) : QString();
    // An upgrade that adds columns a table may have already (one made by an older version or
    // another program) runs only while the table lacks the first of them.
    const QString missingColumn = alter ? ScriptMissingGuardColumn(script.text) : QString();
    if ((!guardColumn.isEmpty() && !m_connection.database().record(name).contains(guardColumn))
        || (!missingColumn.isEmpty() && m_connection.database().record(name).contains(missingColumn))) {
        ensureRegister();
        m_register.Record(row.tableName, row.type, row.objectName, row.version, row.lastModified, row.remarks);
        return;
    }
    // Told in the site's words, not by the script's or the table's name (the register keeps both).
    const QString upgrading = UpdatingNotice();
    if (kind.announces && m_announce)
        m_announce(upgrading);
    execute(script.text, script.fileName, macro, row, recreate, kind.announces ? upgrading + QStringLiteral("...") : QString());
}

QString TSchemaRunner::UpdatingNotice()
{
    return QStringLiteral("Updating the database to this version of the program");
}

void TSchemaRunner::ExecuteScriptText(const QString &text, const QString &name)
{
    execute(text, name, {}, std::nullopt, false);
}

bool TSchemaRunner::CreateTableIfMissing(const QString &folder, const QString &tableName)
{
    if (ConnectionHasTable(&m_connection, tableName))
        return true;
    const QString fileName = tableName + QStringLiteral("_Create.sql");
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile())
        return false;
    ensureRegister();
    const TSchemaScript script = cachedScript(path, fileName);
    execute(script.text, fileName, {}, RegisterRow{tableName, SchemaObjectType::Table, tableName, script.version, script.modified, fileName},
            false);
    if (m_registerChanged)
        m_registerChanged();
    return ConnectionHasTable(&m_connection, tableName);
}

bool TSchemaRunner::CreateTableFromTemplate(const QString &folder, const QString &scriptFileName, const QString &tableName)
{
    if (ConnectionHasTable(&m_connection, tableName))
        return true;
    if (!TableFamily::IsValidCompanionTableName(tableName))
        throw VdError(QStringLiteral("\"%1\" is not a valid table name.").arg(tableName));
    const QString path = folder + QLatin1Char('/') + scriptFileName;
    if (!QFileInfo(path).isFile())
        return false;
    ensureRegister();
    const TSchemaScript script = cachedScript(path, scriptFileName);
    auto macro = [&](const QString &macroName) {
        return macroName.compare(QLatin1String("table_name"), Qt::CaseInsensitive) == 0 ? tableName : QString();
    };
    execute(script.text, scriptFileName, macro,
            RegisterRow{tableName, SchemaObjectType::Table, tableName, script.version, script.modified, scriptFileName}, false);
    if (m_registerChanged)
        m_registerChanged();
    return ConnectionHasTable(&m_connection, tableName);
}

void TSchemaRunner::fail(const QString &engineMessage, const QString &scriptName, int statement)
{
    const QString where = statement > 0 ? QStringLiteral("%1, statement %2").arg(scriptName).arg(statement) : scriptName;
    // What the site reads first; the engine's words and the step follow for whoever mends it.
    const Data::DbError error(QStringLiteral("The database could not be prepared for this version of the program.\n\n") + engineMessage
                              + QStringLiteral("\n\n") + where);
    if (m_showError)
        m_showError(error);
    throw error;
}

int TSchemaRunner::runStatements(Data::Connection &connection, const QStringList &statements, const std::optional<RegisterRow> &row,
                                 TSchemaRegister &schemaRegister, QString &engineMessage, bool &schemaChanged)
{
    const bool transaction = Data::SqlDialect::of(connection.rdbmsKind()).transactionalDdl();
    if (transaction)
        connection.startTransaction();
    try {
        for (qsizetype i = 0; i < statements.size(); ++i) {
            QSqlQuery query(connection.database());
            query.setForwardOnly(true);
            const bool ok = query.exec(statements.at(i));
            schemaChanged = schemaChanged || Data::ChangesSchema(statements.at(i));
            if (!ok) {
                engineMessage = Data::EngineMessageOf(query.lastError());
                if (transaction && connection.inTransaction())
                    connection.rollback();
                return int(i + 1);
            }
        }
        if (row) {
            schemaRegister.Record(row->tableName, row->type, row->objectName, row->version, row->lastModified, row->remarks);
        }
        if (transaction)
            connection.commit();
    } catch (...) {
        if (transaction && connection.inTransaction()) {
            try {
                connection.rollback();
            } catch (const std::exception &) {
                // The error that ended the script is the one to report.
            }
        }
        throw;
    }
    return 0;
}

void TSchemaRunner::RunJobBeside(const std::function<void(Data::Connection &)> &job)
{
    if (TSchemaWorker::CanServe(m_connection)) {
        // What a job beside changed is read again, whatever became of it; one run on the session
        // itself (below) needs no second reading.
        bool ranBeside = true;
        const auto refresh = qScopeGuard([&] {
            if (ranBeside)
                m_connection.refreshMetadataCache();
        });
        try {
            if (m_worker->Run(m_connection, PreparingText, job))
                return;
            ranBeside = false;
        } catch (const Data::DbError &error) {
            // Told as the connection's own errors are: the runner's own connection has nobody to
            // tell it.
            emit m_connection.error(&m_connection, &m_connection, error);
            throw;
        }
    }
    job(m_connection);
}

void TSchemaRunner::execute(const QString &text, const QString &name, const std::function<QString(const QString &)> &macro,
                            const std::optional<RegisterRow> &row, bool dropCreatedObjectsFirst, const QString &progressText)
{
    const Data::Engine engine = m_connection.rdbmsKind();
    Data::PreparedSql prepared;
    try {
        prepared = Data::SqlPreprocessor::process(text, engine, [&](const QString &macroName) -> std::optional<QString> {
            const QString value = macro ? macro(macroName) : QString();
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        });
    } catch (const VdError &e) {
        fail(e.message(), name, 0);
    }
    if (!prepared.markerNames.isEmpty())
        fail(QStringLiteral("A schema script takes no parameters (:%1).").arg(prepared.markerNames.front()), name, 0);
    QStringList statements = Data::SplitSqlScript(prepared.text);
    if (dropCreatedObjectsFirst)
        statements = createdObjectDrops(statements) + statements;

    QString engineMessage;
    bool schemaChanged = false;
    int failedAt = 0;
    bool ranBeside = false;
    if (TSchemaWorker::CanServe(m_connection)) {
        const QString text = progressText.isEmpty() ? PreparingText : progressText;
        try {
            ranBeside = m_worker->Run(m_connection, text, [&](Data::Connection &own) {
                TSchemaRegister ownRegister(own);
                failedAt = runStatements(own, statements, row, ownRegister, engineMessage, schemaChanged);
            });
        } catch (const std::exception &error) {
            // What the worker's session refused (its register row, its transaction) is told
            // here: its own connection has nobody to tell it.
            m_register.Invalidate();
            m_connection.refreshMetadataCache();
            const auto *dbError = dynamic_cast<const Data::DbError *>(&error);
            fail(dbError ? dbError->message() : QString::fromUtf8(error.what()), name, 0);
        }
        if (ranBeside) {
            // The register and what this session knows of the tables were changed by another.
            m_register.Invalidate();
            if (schemaChanged)
                m_connection.refreshMetadataCache();
        }
    }
    if (!ranBeside) {
        refuseAHeldFileWhileAScreenOpens(m_connection);
        // Statements prepared before a schema change are prepared again.
        const auto noteChange = qScopeGuard([&] {
            if (schemaChanged)
                Data::NoteSchemaChange();
        });
        try {
            failedAt = runStatements(m_connection, statements, row, m_register, engineMessage, schemaChanged);
        } catch (...) {
            m_register.Invalidate();
            throw;
        }
        if (failedAt > 0)
            m_register.Invalidate();
    }
    if (failedAt > 0)
        fail(engineMessage, name, failedAt);
}
