#include "Tickets/ModuleParts/TicketChangeLog.h"

#include <QAction>
#include <algorithm>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/KeptRead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Params.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMTickets");
// The changes before the start that are read once more.
constexpr qint64 StartLookBack = 8;
// A gap wider than this is no change in flight (numbers given out in steps, or taken by a
// failed bulk write): it is not looked at again.
constexpr qint64 WidestGap = 64;

void loadOnce(Data::Query &query, Data::Connection *connection, const char *file)
{
    if (query.connection() == connection && !query.sql().isEmpty())
        return;
    query.close();
    query.setConnection(connection);
    LoadQuerySQLFromFile(&query, ModuleFolder, QString::fromLatin1(file));
}

} // namespace

void TicketChangeLog::prepare(Data::Connection *connection)
{
    loadOnce(m_changes, connection, "QueryTicketChanges.sql");
    loadOnce(m_last, connection, "QueryTicketChangeLast.sql");
    loadOnce(m_purge, connection, "QueryTicketChangePurge.sql");
    m_connection = connection;
}

void TicketChangeLog::Start(Data::Connection *connection, const QString &tableName)
{
    m_following = false;
    m_gaps.clear();
    prepare(connection);
    m_tableName = tableName;
    const qint64 latest = readLatest();
    m_lastRead = std::max<qint64>(0, latest - StartLookBack);
    m_clock.start();
    m_following = true;
}

// On the window's thread the change table is read (and purged) beside it: the start follows a
// store, just when another computer may keep the table busy.
qint64 TicketChangeLog::readLatest()
{
    if (!ReadsGoBeside(*m_connection))
        return readLatest(m_last, m_purge);
    qint64 latest = 0;
    if (!ReadBesideTheWindow(*m_connection, QStringLiteral("Reading"), QStringLiteral("Reading what other computers changed..."),
                             [&](TSideWork &work) {
                                 Data::Query last;
                                 Data::Query purge;
                                 for (auto [mine, program] : {std::pair{&last, &m_last}, std::pair{&purge, &m_purge}}) {
                                     mine->setObjectName(program->objectName());
                                     mine->setConnection(&work.Connection);
                                     mine->setSql(program->sql());
                                 }
                                 last.updateOptions().readOnly = true;
                                 latest = readLatest(last, purge);
                             }))
        throw Data::AbortError();
    return latest;
}

qint64 TicketChangeLog::readLatest(Data::Query &last, Data::Query &purge)
{
    if (last.isActive())
        last.refresh();
    else
        last.open();
    const qint64 latest = last.isEmpty() ? 0 : last.fields().at(0)->value().toLongLong();
    if (latest > KeptChanges) {
        try {
            purge.paramByName(QStringLiteral("keep_from_change_id")).setValue(latest - KeptChanges);
            purge.execute();
        } catch (const std::exception &) {
            // A user who may not delete, a database busy elsewhere: the next start purges.
        }
    }
    return latest;
}

void TicketChangeLog::Stop()
{
    m_following = false;
    m_gaps.clear();
}

void TicketChangeLog::Follow(Data::Query &list)
{
    Stop();
    const Data::Macro *table = list.findMacro(QStringLiteral("table_name"));
    if ((DMDatabase && DMDatabase->IsEventAlerterActive()) || !list.isActive() || !table)
        return;
    try {
        Start(list.connection(), table->value());
    } catch (const std::exception &) {
        // Schema update off on a database of an older version: each save reads the lists whole.
    }
}

void TicketChangeLog::noteGaps(qint64 below)
{
    if (below - m_lastRead - 1 > WidestGap)
        return;
    const qint64 now = m_clock.elapsed();
    for (qint64 missing = m_lastRead + 1; missing < below; ++missing)
        m_gaps.insert(missing, now);
}

void TicketChangeLog::dropOldGaps()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_gaps.begin(); it != m_gaps.end();)
        it = now - it.value() > GapLifetimeMs ? m_gaps.erase(it) : std::next(it);
}

std::optional<QList<qint64>> TicketChangeLog::ReadChanged()
{
    // On the window's thread the log is read beside it: a save's log read must not hold the window
    // while another computer keeps the table busy.
    if (!m_following || !m_connection || !ReadsGoBeside(*m_connection))
        return readChanged(m_changes);
    std::optional<QList<qint64>> changed;
    try {
        if (!ReadBesideTheWindow(*m_connection, QStringLiteral("Reading"), QStringLiteral("Reading what other computers changed..."),
                                 [&](TSideWork &work) { changed = ReadChanged(work.Connection); }))
            m_following = false;
    } catch (const std::exception &) {
        m_following = false;
    }
    return m_following ? changed : std::nullopt;
}

std::optional<QList<qint64>> TicketChangeLog::ReadChanged(Data::Connection &over)
{
    if (!m_following)
        return std::nullopt;
    // Kept on a session beside the window for the next save's read.
    KeptRead kept(over, m_changes.objectName() + QChar(0x1d) + m_changes.sql(), [&](Data::Query &changes) {
        changes.setObjectName(m_changes.objectName());
        changes.setConnection(&over);
        // Inside the work's transaction a failed read gives back its part alone.
        changes.setSelectOnly(true);
        changes.setSql(m_changes.sql());
    });
    return readChanged(kept.Query());
}

std::optional<QList<qint64>> TicketChangeLog::readChanged(Data::Query &changes)
{
    if (!m_following || m_clock.elapsed() > FollowedForMs)
        return std::nullopt;
    try {
        const qint64 after = m_gaps.isEmpty() ? m_lastRead : std::min(m_lastRead, m_gaps.firstKey() - 1);
        changes.paramByName(QStringLiteral("after_change_id")).setValue(after);
        changes.paramByName(QStringLiteral("table_name")).setValue(m_tableName);
        if (changes.isActive())
            changes.refresh();
        else
            changes.open();
        QList<qint64> serials;
        Data::Field *change = changes.fieldByName(QStringLiteral("change_id"));
        Data::Field *serial = changes.fieldByName(QStringLiteral("serial_number"));
        for (int row = 0; row < changes.recordCount(); ++row) {
            const qint64 id = changes.valueAt(row, change).toLongLong();
            if (id <= m_lastRead) {
                if (m_gaps.remove(id) == 0)
                    continue; // read before
            } else {
                noteGaps(id);
                m_lastRead = id;
            }
            const qint64 number = changes.valueAt(row, serial).toLongLong();
            serials.removeOne(number);
            serials << number;
        }
        dropOldGaps();
        if (serials.size() > ReadWholeAbove)
            return std::nullopt;
        return serials;
    } catch (const std::exception &) {
        m_following = false;
        return std::nullopt;
    }
}
