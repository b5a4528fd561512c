/*
 * Answers questions whose answer depends on the database engine: which user names it takes, how a
 * PostgreSQL session reads dates, what the server calls itself and how many sessions are
 * connected. The server's version text is the common source for the engine name and the major
 * version. The date style starts from the locale's short date format, which is reduced to a plain
 * pattern and looked up in a table of SET statements. QuietScalar and QuietExec throw on a failed
 * statement, and the version and date style functions catch that, so a connection stays usable
 * without the answer. The default measurement system and a few small helpers are kept here too.
 */
#include "Database/EngineFacts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "Helper/System/SystemHelpers.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/FDConnectionSettings.h"

const QStringList SupportedDriverIDs{QStringLiteral("ASA"), QStringLiteral("MSSQL"), QStringLiteral("MySQL"),
                                     QStringLiteral("PG"), QStringLiteral("SQLite"), QStringLiteral("ODBC")};
const QString DMDbModuleFolderName = QStringLiteral("DMDb");
const QString ConnectionCaption = QStringLiteral("Connect");
// The first bracket is the opening character, the second the characters after it.
// UserNameEditMaskFor appends the bound straight to the second, so "{0,254}" allows names of 1 to
// 255 characters.
const QString UserNameEditMask = QStringLiteral("[a-zA-Z_@#$.][0-9a-zA-Z\\s_@#$.]");
const QString UserNameRuleText = QStringLiteral(
    "User name can include letters (a-z, A-Z), numbers (0-9), spaces, underscores (_), periods (.) and the symbols @, # and $. "
    "It cannot start with a number or a space.<br><br>Trailing blanks are removed automatically.");
const QString PasswordEditMask;

namespace {

// The longest user name of each engine, less the first character.
const QList<QPair<QString, QString>> userNameBounds{
    {QStringLiteral("ASA"), QStringLiteral("{0,254}")},   {QStringLiteral("MSSQL"), QStringLiteral("{0,128}")},
    {QStringLiteral("MySQL"), QStringLiteral("{0,32}")},  {QStringLiteral("PG"), QStringLiteral("{0,63}")},
    {QStringLiteral("SQLite"), QStringLiteral("{0,254}")}, {QStringLiteral("ODBC"), QStringLiteral("{0,253}")},
};

// One SET statement and the short date formats it serves, written in lower case with slashes, the
// form PostgreSqlDateStyleFor reduces a locale's format to.
struct DateStyleGroup {
    QString statement;
    QStringList formats;
};

const QList<DateStyleGroup> &dateStyleGroups()
{
    static const QList<DateStyleGroup> groups{
        {QStringLiteral("SET DateStyle = 'DMY'"),
         {"d/m/yy", "d/m/yyyy", "d/mm/yy", "d/mm/yyyy", "dd/m/yy", "dd/m/yyyy", "dd/mm/yy", "dd/mm/yyyy"}},
        {QStringLiteral("SET DateStyle = 'MDY'"),
         {"m/d/yy", "m/d/yyyy", "m/dd/yy", "m/dd/yyyy", "mm/d/yy", "mm/d/yyyy", "mm/dd/yy", "mm/dd/yyyy"}},
        {QStringLiteral("SET DateStyle = 'YMD'"),
         {"yyyy/m/d", "yy/m/d", "yyyy/m/dd", "yy/m/dd", "yyyy/mm/d", "yy/mm/d", "yyyy/mm/dd", "yy/mm/dd"}},
    };
    return groups;
}

const QString helpAddress = QStringLiteral("https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/");

} // namespace

bool IsSupportedDriverID(const QString &driverID)
{
    return SupportedDriverIDs.contains(driverID, Qt::CaseInsensitive);
}

QString UserNameEditMaskFor(const QString &driverID)
{
    // The ID must match in case here, unlike in IsSupportedDriverID.
    for (const auto &[id, bound] : userNameBounds) {
        if (id == driverID)
            return UserNameEditMask + bound;
    }
    return UserNameEditMask;
}

void SetUserNameEditMask(const TFDConnectionSettings &settings, Ui::EditRepositoryItem *item)
{
    if (item)
        item->maskRegExp = UserNameEditMaskFor(settings.DriverID);
}

// Only the order of day, month and year decides: "dd.MM.yyyy" becomes "dd/mm/yyyy" and gives DMY,
// "yyyy-MM-dd" becomes "yyyy/mm/dd" and gives YMD. A format outside the table, such as one with a
// month name ("d mmm yyyy"), gives no value.
std::optional<QString> PostgreSqlDateStyleFor(const QString &shortDateFormat)
{
    // The groups are written with slashes; locales part the fields with hyphens (ISO), dots,
    // blanks or marks of their own, and some add quoted text ('г'.).
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    static const QRegularExpression separators(QStringLiteral("[^a-z]+"));
    QString format = shortDateFormat.toLower();
    // Quoted text goes first, since Latin letters inside the quotes would otherwise survive the
    // next step as if they were date fields.
    format.remove(quoted);
    // A whole run of other characters becomes one slash, so "d. m. yyyy" turns into "d/m/yyyy".
    format.replace(separators, QStringLiteral("/"));
    // A mark before the first field or after the last leaves a slash at the edge, which no format
    // in the table has: "d.mm.yy." is "d/mm/yy/" until it is trimmed.
    while (format.startsWith(QLatin1Char('/')))
        format.remove(0, 1);
    while (format.endsWith(QLatin1Char('/')))
        format.chop(1);
    for (const DateStyleGroup &group : dateStyleGroups()) {
        if (group.formats.contains(format, Qt::CaseInsensitive))
            return group.statement;
    }
    return std::nullopt;
}

QString ShortDateFormatOf(const QLocale &locale)
{
    // The C locale of many Linux machines writes its short dates with a month name; the
    // program itself writes dates in the ISO form there.
    if (locale.language() == QLocale::C)
        return QStringLiteral("yyyy-MM-dd");
    return locale.dateFormat(QLocale::ShortFormat);
}

void SetPostgreSqlDateStyle(Data::Connection *connection)
{
    SetPostgreSqlDateStyle(connection, ShortDateFormatOf(QLocale()));
}

void SetPostgreSqlDateStyle(Data::Connection *connection, const QString &shortDateFormat)
{
    const std::optional<QString> statement = PostgreSqlDateStyleFor(shortDateFormat);
    if (!statement) {
        // Told once a run: an unattended start has nobody to answer it at every connect.
        static bool told = false;
        if (!told) {
            told = true;
            Ui::MessageDlg(QStringLiteral("The current system date format is not supported."), Ui::MsgDlgType::Information, Ui::mbOK);
        }
        // The session is left with the date style the server gave it.
        return;
    }
    try {
        QuietExec(connection, *statement);
    } catch (const std::exception &) {
        // The server keeps its own date style.
    }
}

// Gives a further session the date style of the program's locale. Only PostgreSQL needs it, and a
// failure does not keep the session from being used.
void PrepareSessionBeside(Data::Connection &connection)
{
    if (connection.rdbmsKind() != Data::Engine::PostgreSQL)
        return;
    try {
        SetPostgreSqlDateStyle(&connection);
    } catch (const std::exception &) {
    }
}

bool LocaleUsesUSMeasurement()
{
    // "0" stands for metric, as in the Windows locale setting; any other answer, an empty one
    // included, counts as US.
    return GetLocaleInfoString(QLocale(), LocaleInfoType::MeasurementSystem) != QLatin1String("0");
}

QString DefaultMeasurementSystemNotice(int measurementSystem)
{
    // 1 is the US system, as ApplyDefaultMeasurementSystem stores it; every other value reads as
    // metric.
    const QString system = measurementSystem == 1
        ? QStringLiteral("[URL=https://en.wikipedia.org/wiki/United_States_customary_units]Imperial (US)[/URL]")
        : QStringLiteral("[URL=https://en.wikipedia.org/wiki/Metric_system]Metric[/URL]");
    return QStringLiteral("Based on your System Information, the default Measurement System is:\n\n") + system
        + QStringLiteral("\n\nIf you'd like to change this setting, click [URL=\"") + helpAddress
        + QStringLiteral("navigating_the_main_window.htm\"]Home[/URL] and then click [URL=\"") + helpAddress
        + QStringLiteral("measurement_units_editor.htm\"]Measurement Units[/URL] tile.");
}

void ApplyDefaultMeasurementSystem()
{
    // Carries the stored system out of the block below, which ends before the message opens, so
    // neither settings object stays alive while the dialog waits for the user.
    int system = 0;
    {
        TAppSettings settings;
        settings.SetMeasurementSystem(LocaleUsesUSMeasurement() ? 1 : 0);
        settings.Save();
        // The two default units of the weigh-out settings record.
        TDMAppSettings store;
        // Read after the measurement system has been set on the same settings object, not before.
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), settings.GetDefaultWeightUnit());
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"), settings.GetDefaultChargeUnit());
        system = settings.GetMeasurementSystem();
    }
    Ui::MessageDlg(DefaultMeasurementSystemNotice(system), Ui::MsgDlgType::Information, Ui::mbOK);
}

void DeleteConnectionDefIfExists(const QString &name)
{
    // Removing the definition is a courtesy to the caller: a failure is dropped, and the
    // definition may then still exist.
    try {
        if (Data::ConnectionDefs::contains(name))
            Data::ConnectionDefs::remove(name);
    } catch (const std::exception &) {
    }
}

QStringList StringArrayToSortedList(const QStringList &texts)
{
    QStringList list = texts;
    // Texts that differ only in case keep their given order: "b", "A", "a" becomes "A", "a", "b".
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

// Runs the statement on a query of its own and returns the first column of the first row, or an
// invalid QVariant when there is no row. The connection must not be null.
QVariant QuietScalar(Data::Connection *connection, const QString &sql, const QVariantList &values)
{
    const Data::PreparedSql prepared = connection->prepareSql(sql);
    QSqlQuery query(connection->database());
    // Only one row is read, so the driver need not keep rows for going back; this has to be set
    // before exec().
    query.setForwardOnly(true);
    bool ok = query.prepare(prepared.text);
    if (ok) {
        // The prepared text takes its values by position, so the given values are first laid out
        // in the order of its markers.
        const QVariantList bound = Data::MarkerValues(prepared, values, connection->rdbmsKind());
        for (int i = 0; i < bound.size(); ++i)
            query.bindValue(i, bound[i]);
        ok = query.exec();
    }
    // Reached by a failed prepare as well as a failed exec; lastError() holds whichever happened.
    if (!ok)
        throw Data::DbError::fromSqlError(query.lastError());
    return query.next() ? query.value(0) : QVariant();
}

void QuietExec(Data::Connection *connection, const QString &sql)
{
    QSqlQuery query(connection->database());
    if (!query.exec(connection->prepareSql(sql).text))
        throw Data::DbError::fromSqlError(query.lastError());
}

// An empty text means not connected or a failed query; callers cannot tell the two apart.
QString GetServerVersionText(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return QString();
    QString sql;
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL:
    case Data::Engine::ASA: sql = QStringLiteral("SELECT @@version"); break;
    case Data::Engine::MySQL:
    case Data::Engine::PostgreSQL: sql = QStringLiteral("SELECT version()"); break;
    case Data::Engine::SQLite: sql = QStringLiteral("SELECT sqlite_version()"); break;
    // This text has no dot, so GetEngineMajorVersion answers -1 for such an engine.
    default: sql = QStringLiteral("SELECT 'Cannot determine database version'"); break;
    }
    try {
        return QuietScalar(connection, sql).toString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString EngineNameOf(Data::Connection *connection)
{
    if (!connection)
        return QString();
    // MariaDB is reached through the MySQL driver, and only its version text tells it apart. This
    // queries the server on each call; without a connection the driver's name is returned.
    if (connection->isConnected() && connection->rdbmsKind() == Data::Engine::MySQL
        && GetServerVersionText(connection).contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        return QStringLiteral("MariaDB");
    return connection->driverName();
}

int GetEngineMajorVersion(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return -1;
    const QString version = GetServerVersionText(connection);
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return -1;
    bool ok = false;
    // Everything before the first dot must be a number: "12.4" gives 12, while words ahead of the
    // number give -1.
    const int major = version.left(dot).toInt(&ok);
    return ok ? major : -1;
}

int CountConnectedSessions(const QString &databaseName, Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return 0;
    // The closing % lets LIKE match session names that carry more text after the product name and
    // version.
    const QString applicationName = GetProductNameAndVersion() + QLatin1Char('%');
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL:
        // Counts different program names, not sessions: two sessions under the same name count
        // once. The database name plays no part here.
        return connection
            ->execSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT program_name) FROM sys.dm_exec_sessions WHERE program_name LIKE :application_name"),
                            {applicationName})
            .toInt();
    case Data::Engine::MySQL:
        // Counts every connection that has this database selected, whatever program opened it.
        return connection
            ->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE db = :database_name"), {databaseName})
            .toInt();
    case Data::Engine::PostgreSQL:
        // Both filters apply: the session must be in this database and its name must begin with
        // this product and version. Equal names count once.
        return connection
            ->execSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT CAST(application_name as text)) FROM pg_stat_activity "
                                           "WHERE datname = :database_name AND application_name LIKE :application_name"),
                            {databaseName, applicationName})
            .toInt();
    // Other engines are not asked; the one session is the connection itself, known to be open from
    // the check above.
    default: return 1;
    }
}
