#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace Data {

// Connection parameters: "name=value" lines in order, names compared without regard to case
// ("Database", "User_Name", "Password", "Server", "Port", "ApplicationName", "LoginTimeout",
// "PGAdvanced", "ODBCDriver", "ODBCAdvanced", "LockingMode", "Synchronous", "SQLiteAdvanced" ...).
class ConnectionParams {
public:
    ConnectionParams() = default;
    static ConnectionParams fromLines(const QStringList &lines);
    QStringList lines() const;

    bool isEmpty() const { return m_items.isEmpty(); }
    bool contains(const QString &name) const;
    QString value(const QString &name) const; // empty when absent
    void setValue(const QString &name, const QString &value);
    void remove(const QString &name);
    void clear() { m_items.clear(); }

    // Takes over every value of `other` that is not empty.
    void overlay(const ConnectionParams &other);

    // "a=1;b=2" items of a free-text parameter, as name and value pairs.
    static QList<QPair<QString, QString>> items(const QString &text);

private:
    QList<QPair<QString, QString>> m_items;
};

// A "name=value" line as it may be shown or logged: the value of "Password", and every password
// item inside a free-text value ("PWD=" of an ODBC text, "password=" of a PostgreSQL one), become
// "*****".
QString MaskedConnectionLine(const QString &line);

// Private connection definitions, registered under a name for the life of the program (never
// written to a file), which a connection uses through its definition name.
class ConnectionDefs {
public:
    static void add(const QString &name, const QString &driverId, const QStringList &paramLines);
    static bool remove(const QString &name);
    static bool contains(const QString &name);
    // The definition's parameters, its "DriverID" among them.
    static std::optional<ConnectionParams> find(const QString &name);
};

} // namespace Data
