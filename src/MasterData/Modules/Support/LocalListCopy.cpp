/*
 * Fills memory lists that screens can read but not edit, either straight from a dataset or from
 * SQL run over several datasets. Every fill ends in FillReadOnlyList, which lifts the target's
 * read-only switch, replaces the rows and sets the switch again. For SQL, LocalListSelect
 * registers the datasets with a private SQLite connection, runs the select there and hands the
 * open query on as the source of an ordinary copy. The datasets are held by plain pointer, so they
 * must outlive the LocalListSelect.
 */
#include "MasterData/Modules/Support/LocalListCopy.h"

#include <QScopeGuard>

#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// Makes the target a read-only list of what `fill` puts in it, with the source's display labels.
template <typename Fill> void FillReadOnlyList(Data::Dataset *source, Data::MemTable *target, Fill fill)
{
    // Views and detail lists hear of the new rows once, when they are all in.
    const Data::ControlsDisabled held(target);
    // An earlier fill left the target read-only, so the switch is lifted before the old rows are
    // removed and new ones written.
    target->updateOptions().readOnly = false;
    if (target->isActive())
        target->emptyDataSet();
    fill();
    target->updateOptions().readOnly = true;
    if (!target->isActive())
        target->open();
    // Labels are copied once the target is open, when the fields they belong to are there.
    CopyFieldDisplayLabels(source, target);
    target->first();
}

} // namespace

void CopyReadOnlyList(Data::Dataset *source, Data::MemTable *target)
{
    FillReadOnlyList(source, target, [&] {
        target->copyDataSet(source, Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyRestart);
    });
}

void CopyReadOnlyRows(Data::Dataset *source, const std::vector<Data::MemTable::CopiedField> &fields, const std::vector<int> &rows,
                      Data::MemTable *target)
{
    // A field the source lacks raises here, before the target is emptied: it keeps what it held.
    for (const Data::MemTable::CopiedField &field : fields)
        source->fieldByName(field.name);
    FillReadOnlyList(source, target, [&] { target->copyRows(source, fields, rows); });
}

void CopyLocalSelect(Data::Dataset *source, const QString &sql, Data::MemTable *target)
{
    CopyLocalSelect(QList<Data::Dataset *>{source}, sql, target);
}

void CopyLocalSelect(const QList<Data::Dataset *> &sources, const QString &sql, Data::MemTable *target)
{
    // The temporary object lives only for this statement, so its database and prepared select go
    // with it. A caller that repeats a select keeps a LocalListSelect instead.
    LocalListSelect(sources).copyInto(sql, target);
}

LocalListSelect::LocalListSelect(const QList<Data::Dataset *> &sources)
    : m_sources(sources), m_local(std::make_unique<Data::Connection>())
{
    m_local->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    m_local->setDriverName(QStringLiteral("SQLite"));
    m_local->open();
    m_localSql = std::make_unique<Data::LocalSql>(m_local.get());
    for (Data::Dataset *source : sources)
        m_localSql->addDataSet(source);
    m_localSql->setActive(true);
}

LocalListSelect::~LocalListSelect()
{
    // The queries and the local SQL object both use the connection, so they are released before it
    // is closed.
    m_selects.clear();
    m_localSql.reset();
    m_local->close();
}

void LocalListSelect::copyInto(const QString &sql, Data::MemTable *target)
{
    // Looking up a new text inserts a null pointer, which the test below takes as the sign to
    // build the query. The key is the exact text: two selects that differ by one space get a query
    // each.
    std::unique_ptr<Data::Query> &select = m_selects[sql];
    if (!select) {
        select = std::make_unique<Data::Query>();
        select->setConnection(m_local.get());
        select->setSql(sql);
    }
    Data::Query &query = *select;
    query.open();
    // The query is closed even when the copy throws, so the next call opens it afresh and reads
    // current rows.
    const auto closed = qScopeGuard([&] { query.close(); });
    // CopyReadOnlyList takes labels from its source, here the query, so the first list's labels
    // are put on the query beforehand. The list of sources must therefore not be empty.
    CopyFieldDisplayLabels(m_sources.first(), &query);
    CopyReadOnlyList(&query, target);
}

// Table and data source are given the same owner. The table is returned unopened; the fills above
// open it.
Data::MemTable *MakeMemoryList(QObject *owner, const QString &name, const QString &indexFieldNames, Data::DataSource *&source,
                               const QString &sourceName)
{
    auto *table = new Data::MemTable(owner);
    table->setObjectName(name);
    table->setIndexFieldNames(indexFieldNames);
    source = new Data::DataSource(table, owner);
    source->setObjectName(sourceName);
    return table;
}
