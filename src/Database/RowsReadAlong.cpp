#include "Database/RowsReadAlong.h"

#include <QApplication>
#include <QThread>
#include <utility>

#include "Database/FirstListReads.h"
#include "Database/KeptRead.h"
#include "Database/ReadsAhead.h"
#include "Database/SideSession.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"

TRowsReadAlong::TRowsReadAlong(Data::Query &query)
    : m_home(QThread::currentThread()), m_name(query.objectName()), m_sql(query.sql()), m_selectOnly(query.selectOnly()),
      m_sqlFileName(query.sqlFileName()), m_sqlFileKind(query.sqlFileKind()), m_typeMappings(query.fieldTypeMappings()),
      m_readRule(query.readRule()), m_commandTimeout(query.commandTimeout())
{
    for (int i = 0; i < query.macros().count(); ++i)
        m_macros.push_back(query.macros()[i]);
    for (int i = 0; i < query.params().count(); ++i)
        m_params.push_back(query.params()[i]);
}

TRowsReadAlong::TRowsReadAlong(Data::Query &query, QString keyField, QVariant key) : TRowsReadAlong(query)
{
    m_keyField = std::move(keyField);
    m_keys = {std::move(key)};
}

TRowsReadAlong::TRowsReadAlong(const TRowsReadAlong &statement, QVariantList keys)
    : m_home(statement.m_home), m_name(statement.m_name), m_sql(statement.m_sql), m_selectOnly(statement.m_selectOnly),
      m_sqlFileName(statement.m_sqlFileName), m_sqlFileKind(statement.m_sqlFileKind), m_macros(statement.m_macros), m_params(statement.m_params), m_typeMappings(statement.m_typeMappings), m_readRule(statement.m_readRule), m_commandTimeout(statement.m_commandTimeout), m_keyField(statement.m_keyField), m_keys(std::move(keys))
{
}

TRowsReadAlong::~TRowsReadAlong() = default;

void TRowsReadAlong::SetParam(const QString &name, const QVariant &value)
{
    for (Data::Param &param : m_params)
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            param.setValue(value);
}

void TRowsReadAlong::SetMacroRaw(const QString &name, const QString &text)
{
    for (Data::Macro &macro : m_macros)
        if (macro.name().compare(name, Qt::CaseInsensitive) == 0)
            macro.setAsRaw(text);
}

// Runs on the work's thread: what it makes lives there until it is handed to the window's. The
// query stays on a session beside the window for the next read of the same statement.
void TRowsReadAlong::Read(TSideWork &work)
{
    KeptRead kept(work.Connection, statementKey(), [&](Data::Query &read) {
        read.setObjectName(m_name);
        read.setConnection(&work.Connection);
        read.updateOptions().readOnly = true;
        read.setSelectOnly(m_selectOnly);
        read.setSql(m_sql);
        if (!m_sqlFileName.isEmpty())
            read.setSqlFile(m_sqlFileName, m_sqlFileKind);
        // A macro the program added beside its text ("IN (&serial_number_list)") is one the text
        // does not name yet.
        for (const Data::Macro &macro : m_macros)
            read.macros().add(macro.name()) = macro;
        for (const auto &[from, to] : m_typeMappings)
            read.addFieldTypeMapping(from, to);
    });
    Data::Query &read = kept.Query();
    read.setCommandTimeout(m_commandTimeout);
    // Set at each read: a kept query serves every list of the same statement.
    read.setReadRule(m_readRule);
    for (const Data::Param &param : m_params)
        if (Data::Param *mine = read.findParam(param.name()))
            *mine = param;
    kept.Read();
    auto rows = std::make_unique<Data::MemTable>();
    rows->setObjectName(m_name);
    rows->copyDataSet(&read, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData));
    if (QThread::currentThread() != m_home)
        rows->moveToThread(m_home);
    m_rows = std::move(rows);
}

// What makes the statement: two reads of one key are the same query but for their parameters'
// values.
QString TRowsReadAlong::statementKey() const
{
    QString key = m_name + QChar(0x1d) + m_sql + QChar(0x1d) + (m_selectOnly ? QLatin1Char('1') : QLatin1Char('0'));
    for (const Data::Macro &macro : m_macros)
        key += QChar(0x1d) + macro.name() + QLatin1Char('=') + QString::number(int(macro.kind())) + macro.value();
    for (const auto &[from, to] : m_typeMappings)
        key += QChar(0x1d) + QString::number(int(from)) + QLatin1Char('>') + QString::number(int(to));
    return key;
}

std::function<void(TSideWork &)> TRowsReadAlong::Reading()
{
    return [this](TSideWork &work) { Read(work); };
}

bool TRowsReadAlong::TakeInto(Data::Query &query)
{
    if (!m_rows || !query.isActive())
        return false;
    Data::MemTable *const rows = m_rows.get();
    if (m_keyField.isEmpty()) {
        query.refreshFrom(*rows);
        return true;
    }
    // The current row is found again by its own key; a row stored new, which got its key from the
    // database, at its place.
    const QString rowKey = query.updateOptions().keyFields;
    const Data::Field *key = rowKey.contains(QLatin1Char(';')) ? nullptr : query.findField(rowKey);
    const QVariant current = key ? key->value() : QVariant();
    const int place = query.recNo();
    for (const QVariant &each : std::as_const(m_keys))
        query.refreshKeyRows(m_keyField, each, *rows);
    if (current.isValid() && !current.isNull() && query.locate(rowKey, current))
        return true;
    if (place > 0 && place <= query.recordCount())
        query.setRecNo(place);
    return true;
}

bool TRowsReadAlong::ReadsAsItStands(Data::Query &query) const
{
    for (const Data::Param &param : m_params) {
        const Data::Param *now = query.findParam(param.name());
        if (!now || !Data::SameValue(now->value(), param.value()))
            return false;
    }
    return true;
}

bool TRowsReadAlong::ReadsTheStatementOf(Data::Query &query) const
{
    return m_keyField.isEmpty() && TRowsReadAlong(query).statementKey() == statementKey() && ReadsAsItStands(query)
           && int(m_params.size()) == query.params().count();
}

bool ReadWithoutSpoilingTheWork(TSideWork &work, const std::function<void()> &reads)
{
    Data::Connection &over = work.Connection;
    const bool underSavepoint = over.inTransaction() && over.dialect().failedStatementSpoilsTransaction();
    const int depth = over.transactionDepth();
    try {
        if (underSavepoint)
            over.startTransaction();
        reads();
        if (underSavepoint)
            over.commit();
        return true;
    } catch (const std::exception &) {
        if (over.transactionDepth() > depth) {
            try {
                over.rollback();
            } catch (const Data::DbError &) {
                throw; // the session is gone, and the save's commit with it
            }
        }
        if (work.Cancelled)
            throw;
        return false;
    }
}

bool ReadsGoBeside(const Data::Connection &program)
{
    QCoreApplication *application = QCoreApplication::instance();
    return qobject_cast<QApplication *>(application) && QThread::currentThread() == application->thread() && TSideSession::CanServe(program);
}

bool ReadBesideTheWindow(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &reads,
                         int showAfterMs)
{
    return RunOnSideSession(program, title, text, [&](TSideWork &work) {
        // On the program's own connection (its transaction, perhaps) the reads go as they are.
        // Beside, each read is its own read-only transaction (a transaction around them would
        // ask SQLite for the file's write lock), and waits for a lock as its session does: the
        // lock wait at most.
        reads(work);
    }, showAfterMs);
}

bool RefreshBesideTheWindow(Data::Query &query, const QString &text, int showAfterMs)
{
    // A list a screen opened without, its table held then, is read whole now that it is asked for.
    if (TFirstListReads::LeftClosed(query))
        return TFirstListReads::OpenLeftClosed(query, text);
    if (!query.isActive() || !query.connection())
        return false;
    if (Data::MemTable *ahead = TReadsAhead::RowsFor(query); ahead && query.state() == Data::DatasetState::Browse && !query.updatesPending()) {
        Data::MemTable rows;
        rows.copyDataSet(ahead, Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData));
        query.refreshFrom(rows);
        return true;
    }
    TRowsReadAlong again(query);
    if (!ReadBesideTheWindow(*query.connection(), QStringLiteral("Reading"), text, again.Reading(), showAfterMs))
        return false;
    // Edited while the read waited: its rows stay until it is stored.
    if (query.state() != Data::DatasetState::Browse || query.updatesPending())
        return false;
    return again.TakeInto(query);
}
