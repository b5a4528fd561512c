#include "Database/RowsReadAlong.h"

#include <QThread>

#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

TRowsReadAlong::TRowsReadAlong(Data::Query &query, QString keyField, QVariant key)
    : m_home(QThread::currentThread()), m_name(query.objectName()), m_sql(query.sql()), m_selectOnly(query.selectOnly()), m_keyField(std::move(keyField)),
      m_key(std::move(key))
{
    for (int i = 0; i < query.macros().count(); ++i)
        m_macros.push_back(query.macros()[i]);
    for (int i = 0; i < query.params().count(); ++i)
        m_params.push_back(query.params()[i]);
}

TRowsReadAlong::~TRowsReadAlong() = default;

// Runs on the work's thread: what it makes lives there until it is handed to the window's.
void TRowsReadAlong::Read(TSideWork &work)
{
    Data::Query read;
    read.setObjectName(m_name);
    read.setConnection(&work.Connection);
    read.updateOptions().readOnly = true;
    read.setSelectOnly(m_selectOnly);
    read.setSql(m_sql);
    for (const Data::Macro &macro : m_macros)
        read.macroByName(macro.name()) = macro;
    for (const Data::Param &param : m_params)
        if (Data::Param *mine = read.findParam(param.name()))
            *mine = param;
    read.open();
    auto rows = std::make_unique<Data::MemTable>();
    rows->setObjectName(m_name);
    rows->copyDataSet(&read, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData));
    if (QThread::currentThread() != m_home)
        rows->moveToThread(m_home);
    m_rows = std::move(rows);
}

std::function<void(TSideWork &)> TRowsReadAlong::Reading()
{
    return [this](TSideWork &work) { Read(work); };
}

bool TRowsReadAlong::TakeInto(Data::Query &query)
{
    if (!m_rows || !query.isActive())
        return false;
    const std::unique_ptr<Data::MemTable> rows = std::move(m_rows);
    // The current row is found again by its own key; a row stored new, which got its key from the
    // database, at its place.
    const QString rowKey = query.updateOptions().keyFields;
    const Data::Field *key = rowKey.contains(QLatin1Char(';')) ? nullptr : query.findField(rowKey);
    const QVariant current = key ? key->value() : QVariant();
    const int place = query.recNo();
    query.refreshKeyRows(m_keyField, m_key, *rows);
    if (current.isValid() && !current.isNull() && query.locate(rowKey, current))
        return true;
    if (place > 0 && place <= query.recordCount())
        query.setRecNo(place);
    return true;
}
