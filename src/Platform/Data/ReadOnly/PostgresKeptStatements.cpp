#include "Platform/Data/ReadOnly/PostgresKeptStatements.h"

#include <algorithm>
#include <utility>

#include "Platform/Data/Dataset/DataError.h"

namespace Data {

QString PostgresKeptStatements::find(const QString &text, int session)
{
    enterSession(session);
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept &kept) { return kept.text == text; });
    if (found == m_kept.end())
        return {};
    // The newest at the back: the one run longest ago is the first to go.
    std::rotate(found, std::next(found), m_kept.end());
    return m_kept.back().name;
}

void PostgresKeptStatements::keep(const QString &text, const QString &name, int session)
{
    enterSession(session);
    forget(text);
    if (int(m_kept.size()) >= Capacity) {
        m_released << m_kept.front().name;
        m_kept.erase(m_kept.begin());
    }
    m_kept.push_back({text, name});
}

void PostgresKeptStatements::forget(const QString &text)
{
    const auto found = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept &kept) { return kept.text == text; });
    if (found == m_kept.end())
        return;
    m_released << found->name;
    m_kept.erase(found);
}

QString PostgresKeptStatements::takeReleases(int session)
{
    enterSession(session);
    QStringList statements;
    for (const QString &name : std::exchange(m_released, {}))
        statements << QStringLiteral("DEALLOCATE ") + name;
    return statements.join(QStringLiteral("; "));
}

bool PostgresKeptStatements::isStale(const DbError &error)
{
    // 0A000 is the server's code for every feature it lacks; only this message means the kept
    // plan. 26000: no statement of that name in the session.
    return (error.nativeCode() == QLatin1String("0A000") && error.message().contains(QLatin1String("cached plan must not change result type")))
        || error.nativeCode() == QLatin1String("26000");
}

void PostgresKeptStatements::enterSession(int session)
{
    if (session == m_session)
        return;
    // The server forgot the last session's statements with the session.
    m_kept.clear();
    m_released.clear();
    m_session = session;
}

} // namespace Data
