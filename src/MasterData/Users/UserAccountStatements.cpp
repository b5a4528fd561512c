#include "MasterData/Users/UserAccountStatements.h"

#include "Platform/Data/Sql/SqlDialect.h"

namespace UserAccountStatements {

namespace {

const Data::SqlDialect &asa()
{
    return Data::SqlDialect::of(Data::Engine::ASA);
}

// A name as one identifier: between double quotes, inner double quotes doubled.
QString name(const QString &text)
{
    return asa().quoteIdentifier(text);
}

// Text between single quotes, inner single quotes doubled.
QString literal(const QString &text)
{
    return asa().quoteLiteral(text);
}

const char *const DbaObjects[] = {
    "ALL ON ALL TABLES IN SCHEMA public",
    "ALL ON ALL SEQUENCES IN SCHEMA public",
    "ALL ON ALL FUNCTIONS IN SCHEMA public",
    "ALL ON ALL PROCEDURES IN SCHEMA public",
    "ALL ON ALL ROUTINES IN SCHEMA public",
    "SELECT ON ALL TABLES IN SCHEMA information_schema",
    "pg_read_all_settings",
};

const QString Role = QStringLiteral("{id &new_user_name}");

} // namespace

QString TrimmedName(const TNewUserEntry &entry)
{
    return entry.UserName.trimmed();
}

QString TrimmedPassword(const TNewUserEntry &entry)
{
    return entry.Password.trimmed();
}

QStringList SqlAnywhereCreateUser(const TNewUserEntry &entry)
{
    const QString user = TrimmedName(entry);
    const QString password = TrimmedPassword(entry);
    QStringList lines;
    if (!entry.AllowConnect) {
        if (!user.isEmpty())
            lines << QStringLiteral("GRANT CONNECT TO %1;").arg(name(user));
    } else if (!user.isEmpty() && !password.isEmpty()) {
        // The password after IDENTIFIED BY is written as the engine reads it there: in double quotes.
        lines << QStringLiteral("GRANT CONNECT TO %1 IDENTIFIED BY %2;").arg(name(user), asa().quoteIdentifier(password));
        if (entry.DBA) {
            lines << QStringLiteral("GRANT DBA TO %1;").arg(name(user));
            if (entry.RemoteDBA)
                lines << QStringLiteral("GRANT REMOTE DBA TO %1;").arg(name(user));
        }
        if (entry.Resource)
            lines << QStringLiteral("GRANT RESOURCE TO %1;").arg(name(user));
    }
    lines << QStringLiteral("COMMENT ON USER %1 IS %2;").arg(name(user), entry.Comment.isEmpty() ? QStringLiteral("NULL") : literal(entry.Comment));
    return lines;
}

QStringList PostgresDbaGrants()
{
    QStringList lines;
    for (const char *object : DbaObjects)
        lines << QStringLiteral("GRANT %1 TO %2;").arg(QLatin1String(object), Role);
    return lines;
}

QStringList PostgresDbaRevokes()
{
    QStringList lines;
    for (const char *object : DbaObjects)
        lines << QStringLiteral("REVOKE %1 FROM %2;").arg(QLatin1String(object), Role);
    return lines;
}

QStringList PostgresCreateRole(const TNewUserEntry &entry)
{
    const QString user = TrimmedName(entry);
    if (entry.AllowConnect && !user.isEmpty() && !TrimmedPassword(entry).isEmpty()) {
        QStringList lines{QStringLiteral("CREATE ROLE %1 WITH LOGIN PASSWORD {lit &new_user_password};").arg(Role)};
        if (entry.DBA)
            lines << PostgresDbaGrants();
        return lines;
    }
    if (!user.isEmpty())
        return {QStringLiteral("CREATE ROLE %1;").arg(Role)};
    return {};
}

QStringList PostgresDropRole(bool mayHoldGrants)
{
    QStringList lines;
    if (mayHoldGrants)
        lines << PostgresDbaRevokes();
    lines << QStringLiteral("DROP ROLE %1;").arg(Role);
    return lines;
}

bool PostgresCanConnectAfter(const TRoleChange &change)
{
    return change.AllowConnect && (change.NewPassword || change.CouldConnect);
}

QStringList PostgresSaveRole(const TRoleChange &change)
{
    QStringList lines;
    if (!change.AllowConnect)
        lines << QStringLiteral("ALTER ROLE %1 NOLOGIN;").arg(Role);
    else if (change.NewPassword)
        lines << QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD {lit &new_user_password};").arg(Role);
    const bool heldGrants = change.CouldConnect && change.WasDBA;
    const bool holdsGrants = PostgresCanConnectAfter(change) && change.DBA;
    if (holdsGrants && !heldGrants)
        lines << PostgresDbaGrants();
    else if (heldGrants && !holdsGrants)
        lines << PostgresDbaRevokes();
    return lines;
}

QList<TStatement> SqlAnywhereSaveUser(const QString &userName, const TAuthorities &stored, const TAuthorities &shown,
                                      int serverMajorVersion)
{
    QList<TStatement> statements;
    const bool granted = shown.DBA == QLatin1String("Y");
    if (stored.DBA != shown.DBA) {
        if (serverMajorVersion > 15)
            statements << TStatement{granted ? QStringLiteral("GRANT ROLE SYS_AUTH_DBA_ROLE TO :user_name WITH ADMIN OPTION WITH NO "
                                                              "SYSTEM PRIVILEGE INHERITANCE")
                                             : QStringLiteral("REVOKE ADMIN OPTION FOR ROLE SYS_AUTH_DBA_ROLE FROM :user_name"),
                                     true};
        else
            statements << TStatement{granted ? QStringLiteral("GRANT DBA TO :user_name") : QStringLiteral("REVOKE DBA FROM :user_name"), true};
    }
    if (stored.Resource != shown.Resource)
        statements << TStatement{(shown.Resource == QLatin1String("Y") ? QStringLiteral("GRANT RESOURCE TO %1")
                                                                       : QStringLiteral("REVOKE RESOURCE FROM %1"))
                                     .arg(name(userName))};
    if (stored.RemoteDBA != shown.RemoteDBA && shown.RemoteDBA == QLatin1String("N"))
        statements << TStatement{QStringLiteral("REVOKE REMOTE DBA FROM %1").arg(name(userName))};
    if (stored.Remarks != shown.Remarks)
        statements << TStatement{QStringLiteral("COMMENT ON USER %1 IS %2").arg(name(userName), literal(shown.Remarks))};
    return statements;
}

int ServerMajorVersion(const QString &versionText)
{
    return versionText.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

QString SqlAnywhereDeleteUser(const QString &userName)
{
    return QStringLiteral("REVOKE CONNECT FROM %1").arg(name(userName));
}

QString SqlAnywhereChangePassword()
{
    return QStringLiteral("GRANT CONNECT TO :user_name IDENTIFIED BY :password");
}

} // namespace UserAccountStatements
