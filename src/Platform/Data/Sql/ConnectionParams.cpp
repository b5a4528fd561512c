/*
 * Keeps connection parameters as an ordered list of name and value pairs, converts them from and
 * to text lines, holds a process-wide registry of named definitions, and masks passwords in lines
 * to be shown. Lookups scan the list without regard to case; items are added only through
 * setValue(), which overwrites a name already there, so a name occurs once. The registry is keyed
 * by the lower-cased name, so each access lowers the name first.
 */
#include "Platform/Data/Sql/ConnectionParams.h"

#include <QRegularExpression>

#include <QHash>

namespace Data {

ConnectionParams ConnectionParams::fromLines(const QStringList &lines)
{
    ConnectionParams params;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" splits, and the value keeps its blanks: "PGAdvanced=host=h" gives
        // "PGAdvanced" and "host=h". A line without "=" becomes a name with an empty value.
        if (eq > 0)
            params.setValue(line.left(eq).trimmed(), line.mid(eq + 1));
        else if (!line.trimmed().isEmpty())
            params.setValue(line.trimmed(), QString());
    }
    return params;
}

QStringList ConnectionParams::lines() const
{
    QStringList lines;
    for (const auto &item : m_items)
        lines << item.first + QLatin1Char('=') + item.second;
    return lines;
}

bool ConnectionParams::contains(const QString &name) const
{
    for (const auto &item : m_items)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionParams::value(const QString &name) const
{
    // An empty result means absent or stored empty; contains() tells the two apart.
    for (const auto &item : m_items)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    return {};
}

void ConnectionParams::setValue(const QString &name, const QString &value)
{
    for (auto &item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Replaced in place: the item keeps its position and the first spelling of its name.
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

void ConnectionParams::remove(const QString &name)
{
    m_items.removeIf([&](const auto &item) { return item.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void ConnectionParams::overlay(const ConnectionParams &other)
{
    for (const auto &item : other.m_items)
        if (!item.second.isEmpty())
            setValue(item.first, item.second);
}

QList<QPair<QString, QString>> ConnectionParams::items(const QString &text)
{
    QList<QPair<QString, QString>> result;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Parts without "=" or without a name are dropped: "a=1;b;c=x=y" gives a with "1" and c
        // with "x=y".
        if (eq > 0)
            result.append({part.left(eq).trimmed(), part.mid(eq + 1).trimmed()});
    }
    return result;
}

namespace {

QHash<QString, ConnectionParams> &definitions()
{
    static QHash<QString, ConnectionParams> defs;
    return defs;
}

} // namespace

void ConnectionDefs::add(const QString &name, const QString &driverId, const QStringList &paramLines)
{
    ConnectionParams params = ConnectionParams::fromLines(paramLines);
    // Set after the lines are read, so driverId wins over a "DriverID" line among them.
    params.setValue(QStringLiteral("DriverID"), driverId);
    definitions().insert(name.toLower(), params);
}

bool ConnectionDefs::remove(const QString &name)
{
    return definitions().remove(name.toLower()) > 0;
}

bool ConnectionDefs::contains(const QString &name)
{
    return definitions().contains(name.toLower());
}

std::optional<ConnectionParams> ConnectionDefs::find(const QString &name)
{
    const auto it = definitions().constFind(name.toLower());
    if (it == definitions().constEnd())
        return std::nullopt;
    return *it;
}

QString MaskedConnectionLine(const QString &line)
{
    const QString mask = QStringLiteral("*****");
    const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
    if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
        return name + QLatin1Char('=') + mask;
    // An item begins the text or follows ";" or a blank; its value may be braced (ODBC, "}}"
    // inside) or quoted (libpq, "\'" inside).
    static const QRegularExpression item(QStringLiteral(R"((^|[;=\s])((?:pwd|password)\s*=\s*)(\{(?:[^}]|\}\})*\}?|'(?:[^'\\]|\\.)*'?|[^;\s]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString masked = line;
    // Groups 1 and 2 put back the separator and the name as written:
    // "ODBCAdvanced=DSN=a;PWD={x;y}" becomes "ODBCAdvanced=DSN=a;PWD=*****". A brace or quote left
    // unclosed is masked to the end of the text.
    masked.replace(item, QStringLiteral("\\1\\2") + mask);
    return masked;
}

} // namespace Data
