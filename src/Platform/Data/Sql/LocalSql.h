#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Data {

class Connection;
class Dataset;
class Field;

// SQL over datasets: each registered dataset is a table of an SQLite connection (normally in
// memory) under its name, so that queries on that connection can join and group them. A table
// is copied from its dataset when a query runs and the dataset has changed since the last copy.
class LocalSql : public QObject {
    Q_OBJECT
public:
    explicit LocalSql(Connection *connection, QObject *parent = nullptr);
    ~LocalSql() override;

    Connection *connection() const { return m_connection; }
    // The table's name is the dataset's object name unless one is given. With columns named,
    // the table holds only those of them the dataset has (a wide list read for a few columns
    // is copied quickly); with none, every column.
    void addDataSet(Dataset *dataset, const QString &name = {}, const QStringList &columns = {});
    void removeDataSet(Dataset *dataset);
    void clearDataSets() { m_entries.clear(); }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // Brings the tables up to date; called by every query on the connection before it runs.
    void sync();

private:
    struct Entry {
        QPointer<Dataset> dataset;
        QString name;
        QStringList columns;
        quint64 version = 0;
        bool copied = false;
    };
    void copy(Entry &entry);
    QString storedCreate(const QString &name) const;
    void insertRows(const QString &table, Dataset &dataset, const QList<const Field *> &fields);

    QPointer<Connection> m_connection;
    QList<Entry> m_entries;
    bool m_active = true;
};

} // namespace Data
