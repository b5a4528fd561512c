/*
 * Scans the driver manager's ini files line by line, afresh on each call, so edits show up at the
 * next query. Data source lookups share one section reader, while the driver list collects section
 * names from a second file in the same folder.
 */
#include "Platform/Sys/Desktop/OdbcDataSources.h"

#include <QFile>
#include <QTextStream>

namespace Sys {
namespace {

QString systemIniPath(const QString &fileName = QStringLiteral("odbc.ini"))
{
    QString folder = qEnvironmentVariable("ODBCSYSINI");
    // A variable set to nothing counts as unset.
    if (folder.isEmpty())
        folder = QStringLiteral("/etc");
    return folder + QLatin1Char('/') + fileName;
}

// The entries of one section of the system odbc.ini, names case-folded; empty optional when
// the file or the section is missing.
std::optional<QHash<QString, QString>> readSection(const QString &section)
{
    QFile file(systemIniPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    // Stays empty until the section's header is seen, so a section without entries differs from a
    // missing one.
    std::optional<QHash<QString, QString>> entries;
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            // If the section appears twice, its entries are merged and a later value replaces an
            // earlier one.
            if (inSection && !entries)
                entries.emplace();
            continue;
        }
        // Splits at the first equals sign, so a value may contain more: "Option = a=b" stores
        // "a=b" under "option". Lines without a name are dropped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0)
            entries->insert(line.left(equals).trimmed().toCaseFolded(), line.mid(equals + 1).trimmed());
    }
    return entries;
}

} // namespace

QStringList InstalledOdbcDrivers()
{
    QFile file(systemIniPath(QStringLiteral("odbcinst.ini")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    QStringList drivers;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
            continue;
        const QString section = line.mid(1, line.size() - 2).trimmed();
        // The driver manager's own settings are no driver.
        if (section.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0 && !section.isEmpty())
            drivers << section;
    }
    return drivers;
}

std::optional<OdbcDataSource> FindSystemOdbcDataSource(const QString &name)
{
    auto entries = readSection(name);
    if (!entries)
        return std::nullopt;
    return OdbcDataSource(std::move(*entries));
}

QString SystemOdbcDataSourceDriver(const QString &name)
{
    // This section maps data source names to drivers; its keys are case-folded, so the name must
    // be too.
    const auto listed = readSection(QStringLiteral("ODBC Data Sources"));
    return listed ? listed->value(name.toCaseFolded()) : QString();
}

} // namespace Sys
