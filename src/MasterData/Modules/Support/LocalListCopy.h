#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/MemTable.h"

class QObject;
namespace Data {
class Connection;
class DataSource;
class Dataset;
class LocalSql;
class Query;
}

// A memory list of a module, sorted by the index fields, with its data source.
Data::MemTable *MakeMemoryList(QObject *owner, const QString &name, const QString &indexFieldNames, Data::DataSource *&source,
                               const QString &sourceName);

// Fills a read-only memory list from SQL over a module's list: the list is a table of a private
// in-memory SQLite database under its object name for the length of the call. The target takes
// the result's fields and rows (what it held goes), the source's display labels, and is left
// open and read-only.
void CopyLocalSelect(Data::Dataset *source, const QString &sql, Data::MemTable *target);
// The same over several lists, each a table under its object name; the display labels come from
// the first.
void CopyLocalSelect(const QList<Data::Dataset *> &sources, const QString &sql, Data::MemTable *target);

// Several selects over the same lists: the lists are tables of one private in-memory SQLite
// database for the life of this object, copied again only when a list has changed since, and
// each select fills its target as CopyLocalSelect does. Kept by a module, its selects stay
// prepared.
class LocalListSelect {
public:
    explicit LocalListSelect(const QList<Data::Dataset *> &sources);
    ~LocalListSelect();
    LocalListSelect(const LocalListSelect &) = delete;
    LocalListSelect &operator=(const LocalListSelect &) = delete;

    const QList<Data::Dataset *> &sources() const { return m_sources; }
    void copyInto(const QString &sql, Data::MemTable *target);

private:
    QList<Data::Dataset *> m_sources;
    std::unique_ptr<Data::Connection> m_local;
    std::unique_ptr<Data::LocalSql> m_localSql;
    std::map<QString, std::unique_ptr<Data::Query>> m_selects;
};

// Makes the target a read-only copy of the source's fields and rows, with its display labels.
void CopyReadOnlyList(Data::Dataset *source, Data::MemTable *target);
// Makes the target a read-only list of the named fields of the source's rows at the given places
// (Data::MemTable::copyRows), with the source's display labels.
void CopyReadOnlyRows(Data::Dataset *source, const std::vector<Data::MemTable::CopiedField> &fields, const std::vector<int> &rows,
                      Data::MemTable *target);
