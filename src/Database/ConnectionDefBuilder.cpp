/*
 * Turns the stored connection settings into a definition for each kind of database: Name=Value
 * lines plus database, login and a prompt flag. Four of the builders finish in withOwnParams,
 * while SQLite and ODBC fill the definition themselves because they treat the login differently.
 * ODBCAdvanced is the site's free text, passed on whole or split into lines, and several defaults
 * are added only when that text does not set them.
 */
#include "Database/ConnectionDefBuilder.h"

#include "Settings/Store/FDConnectionSettings.h"

namespace {

// Only `text` is folded, so `what` must be in upper case. The match may fall anywhere, also inside
// a longer name.
bool containsUpper(const QString &text, const char *what)
{
    return text.toUpper().contains(QLatin1String(what));
}

QString schemaOr(const QString &schema, const QString &fallback)
{
    return QStringLiteral("MetaDefSchema=") + (schema.isEmpty() ? fallback : schema);
}

} // namespace

// `applicationName` has to be the complete line that ApplicationNameLine makes, as it is added to
// the definitions unchanged.
TConnectionDefBuilder::TConnectionDefBuilder(const TFDConnectionSettings &settings, bool monitorEnabled, QString monitorBy,
                                             QString applicationName)
    : m_settings(settings), m_monitorEnabled(monitorEnabled), m_monitorBy(std::move(monitorBy)),
      m_applicationNameLine(std::move(applicationName))
{
}

QString TConnectionDefBuilder::ApplicationNameLine(const QString &productNameAndVersion, const QString &computerName)
{
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the product name
    // stays plain text.
    return QStringLiteral("ApplicationName=%1-%2").arg(productNameAndVersion, computerName);
}

// Splits at semicolons and drops empty items. When not strict, blanks and control characters
// separate items too: `a=1; b=2 c=3` gives `a=1`, `b=2` and `c=3`. Strict keeps them as text,
// giving `a=1` and ` b=2 c=3`.
QStringList TConnectionDefBuilder::SplitDelimited(const QString &text, bool strict)
{
    const QChar delimiter = QLatin1Char(';'), quote = QLatin1Char('"');
    auto isBlank = [](QChar c) { return c.unicode() <= ' '; };
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (!strict && i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quote counts only as an item's first character: `"x=a;b"` is one item, while `x="a;b"`
        // is cut at the semicolon. An unclosed quote runs to the end of the text.
        if (text[i] == quote) {
            for (++i; i < n; ++i) {
                if (text[i] == quote) {
                    // A doubled quote stands for one: `"a""b"` yields `a"b`.
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != delimiter && (strict || !isBlank(text[i])))
                ++i;
            item = text.mid(start, i - start);
        }
        if (!item.isEmpty())
            items << item;
        skipBlanks();
        // An empty item leaves i on the delimiter; stepping over it here is what keeps the loop
        // advancing.
        if (i < n && text[i] == delimiter) {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

void TConnectionDefBuilder::addMonitorLine(QStringList &lines) const
{
    if (m_monitorEnabled)
        lines << QStringLiteral("MonitorBy=") + m_monitorBy;
}

bool TConnectionDefBuilder::commonLoginPrompt() const
{
    return m_settings.User_Name.isEmpty() || m_settings.Password.isEmpty();
}

// Login and database travel in fields of their own, not as lines. The prompt comes up when either
// the user name or the password is empty.
TConnectionDefinition TConnectionDefBuilder::withOwnParams(QStringList lines, const QString &database) const
{
    TConnectionDefinition definition;
    definition.lines = std::move(lines);
    definition.database = database;
    definition.userName = m_settings.User_Name;
    definition.password = m_settings.Password;
    definition.loginPrompt = commonLoginPrompt();
    return definition;
}

TConnectionDefinition TConnectionDefBuilder::SqlAnywhere() const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines;
    if (!s.DatabaseFile.isEmpty())
        lines << QStringLiteral("DatabaseFile=") + s.DatabaseFile;
    lines << m_applicationNameLine;
    if (!s.Server.isEmpty())
        lines << QStringLiteral("Server=") + s.Server;
    // With a host, the site's text follows the link entry: host `srv1` and text `x=1` give
    // `ODBCAdvanced=CommLinks=tcpip(host=srv1);x=1`. Without one, the line is written even if the
    // text is empty.
    if (!s.HostName.isEmpty())
        lines << QStringLiteral("ODBCAdvanced=CommLinks=tcpip(host=%1);%2").arg(s.HostName, s.ODBCAdvanced);
    else
        lines << QStringLiteral("ODBCAdvanced=") + s.ODBCAdvanced;
    lines << schemaOr(s.Schema, QStringLiteral("dba"));
    addMonitorLine(lines);
    return withOwnParams(lines, s.Database);
}

TConnectionDefinition TConnectionDefBuilder::SqlServer() const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines{m_applicationNameLine};
    if (!s.Server.isEmpty())
        lines << QStringLiteral("Server=") + s.Server;
    lines << schemaOr(s.Schema, QStringLiteral("dba")) << QStringLiteral("ExtendedMetadata=true") << QStringLiteral("MARS=Yes");
    if (!s.ODBCAdvanced.isEmpty())
        lines << QStringLiteral("ODBCAdvanced=") + s.ODBCAdvanced;
    addMonitorLine(lines);
    // withOwnParams sets the prompt from the stored login, so the exception for Windows
    // authentication has to come after it.
    TConnectionDefinition definition = withOwnParams(lines, s.Database);
    // Windows authentication needs no stored login.
    if (containsUpper(s.ODBCAdvanced, "INTEGRATED SECURITY=") || containsUpper(s.ODBCAdvanced, "TRUSTED_CONNECTION="))
        definition.loginPrompt = false;
    return definition;
}

TConnectionDefinition TConnectionDefBuilder::MySql() const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines{QStringLiteral("Server=") + s.Server};
    // The site's entries become lines of their own, so `Port=3307` among them keeps the default
    // 3306 out. With an empty text no Port line is written at all.
    if (!s.ODBCAdvanced.isEmpty()) {
        lines << SplitDelimited(s.ODBCAdvanced, false);
        if (!containsUpper(s.ODBCAdvanced, "PORT="))
            lines << QStringLiteral("Port=3306");
    }
    // Every letter the site types survives (accents, degree signs, other alphabets).
    lines << QStringLiteral("CharacterSet=utf8mb4");
    addMonitorLine(lines);
    if (!s.Database.isEmpty())
        lines << QStringLiteral("MetaDefCatalog=") + s.Database;
    return withOwnParams(lines, s.Database);
}

TConnectionDefinition TConnectionDefBuilder::PostgreSql() const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines{QStringLiteral("Server=") + s.Server};
    // The site's text goes on whole as PGAdvanced below. A port or timeout named in it suppresses
    // the default line here, which would otherwise set the same thing a second time.
    if (!containsUpper(s.ODBCAdvanced, "PORT="))
        lines << QStringLiteral("Port=5432");
    if (!containsUpper(s.ODBCAdvanced, "CONNECT_TIMEOUT="))
        lines << QStringLiteral("LoginTimeout=10");
    lines << schemaOr(s.Schema, QStringLiteral("public")) << QStringLiteral("ExtendedMetadata=true") << QStringLiteral("GUIDEndian=Big");
    addMonitorLine(lines);
    // An application_name in the site's text wins over the program's own line.
    if (!s.ODBCAdvanced.toLower().contains(QLatin1String("application_name=")))
        lines << m_applicationNameLine;
    if (!s.ODBCAdvanced.isEmpty())
        lines << QStringLiteral("PGAdvanced=") + s.ODBCAdvanced;
    return withOwnParams(lines, s.Database);
}

// The database is the file passed in, not the one in the settings, and the stored login is not
// used, hence no prompt.
TConnectionDefinition TConnectionDefBuilder::SQLite(const QString &databaseFile) const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines{QStringLiteral("StringFormat=ANSI")};
    // Strict splitting keeps blanks inside values, and quotes let one line hold semicolons:
    // `"SQLiteAdvanced=a=1;b=2"` stays whole.
    if (!s.ODBCAdvanced.isEmpty())
        lines << SplitDelimited(s.ODBCAdvanced, true);
    addMonitorLine(lines);
    // Compares the whole name before the first '=', trimmed because strict splitting can leave a
    // leading blank. A SQLiteAdvanced line from the site replaces the default entirely, so
    // legacy_alter_table=ON is then not added.
    const bool hasAdvanced = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("SQLiteAdvanced"), Qt::CaseInsensitive) == 0;
    });
    if (!hasAdvanced)
        lines << QStringLiteral("SQLiteAdvanced=legacy_alter_table=ON");
    TConnectionDefinition definition;
    definition.lines = lines;
    definition.database = databaseFile;
    definition.loginPrompt = false;
    return definition;
}

TConnectionDefinition TConnectionDefBuilder::ODBC() const
{
    const TFDConnectionSettings &s = m_settings;
    QStringList lines{QStringLiteral("DriverID=") + s.DriverID, QStringLiteral("ODBCDriver=") + s.ODBCDriver};
    if (!s.ODBCAdvanced.isEmpty())
        lines << QStringLiteral("ODBCAdvanced=") + s.ODBCAdvanced;
    // Unlike in the other builders, the login goes in as lines, and the definition's own login and
    // database fields are not filled. An empty value gets no line.
    if (!s.Password.isEmpty())
        lines << QStringLiteral("Password=") + s.Password;
    if (!s.User_Name.isEmpty())
        lines << QStringLiteral("User_Name=") + s.User_Name;
    addMonitorLine(lines);
    TConnectionDefinition definition;
    definition.lines = lines;
    definition.setsOwnParams = false;
    definition.loginPrompt = commonLoginPrompt();
    return definition;
}
