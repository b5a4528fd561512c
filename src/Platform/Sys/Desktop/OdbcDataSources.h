#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The ODBC data sources defined for the whole computer: the system odbc.ini of the driver
// manager, in the folder $ODBCSYSINI (by default /etc).
namespace Sys {

// The attributes of one data source; names are matched without regard to case, as ODBC does.
class OdbcDataSource {
public:
    explicit OdbcDataSource(QHash<QString, QString> attributes) : m_attributes(std::move(attributes)) {}
    // The attribute's value; empty when the data source lacks it.
    QString value(const QString &attribute) const { return m_attributes.value(attribute.toCaseFolded()); }

private:
    QHash<QString, QString> m_attributes;
};

// The system data source of that name; empty optional when none is defined.
std::optional<OdbcDataSource> FindSystemOdbcDataSource(const QString &name);

// The driver under which the data source is listed among the computer's data sources; empty
// when it is not listed.
QString SystemOdbcDataSourceDriver(const QString &name);

// The ODBC drivers installed on the computer (the sections of the driver manager's
// odbcinst.ini), in file order.
QStringList InstalledOdbcDrivers();

} // namespace Sys
