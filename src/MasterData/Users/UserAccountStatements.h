#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "MasterData/Users/NewUserEntry.h"

// The account statements of the database users, as text. A name someone typed goes in as a
// quoted identifier, a comment as a string literal; the PostgreSQL scripts name the role by the
// macro new_user_name ("{id &new_user_name}") and a password verifier by the macro
// new_user_password ("{lit &new_user_password}"), which the script runner fills in.
namespace UserAccountStatements {

// The name and password the statements use: the wizard's, without leading and trailing blanks.
QString TrimmedName(const TNewUserEntry &entry);
QString TrimmedPassword(const TNewUserEntry &entry);

// SQL Anywhere: the user, its authorities and its comment.
QStringList SqlAnywhereCreateUser(const TNewUserEntry &entry);

// PostgreSQL: the role, with its login and the seven grants of a DBA when the user may connect.
QStringList PostgresCreateRole(const TNewUserEntry &entry);
// The seven grants of a DBA, and the revokes that take them back, in the same order.
QStringList PostgresDbaGrants();
QStringList PostgresDbaRevokes();
// Removes the role; first the revokes when it may hold the grants.
QStringList PostgresDropRole(bool mayHoldGrants);

// What a save changes of a PostgreSQL role, from the row as stored and the page's values.
struct TRoleChange {
    bool CouldConnect = false;  // the row holds a password hash
    bool WasDBA = false;        // the row's dbaauth is "Y"
    bool AllowConnect = false;
    bool NewPassword = false;   // a new password waits to be written
    bool DBA = false;
};
// The role may log in after the save.
bool PostgresCanConnectAfter(const TRoleChange &change);
// ALTER ROLE ... NOLOGIN when the user may no longer connect, ALTER ROLE ... WITH LOGIN PASSWORD
// with the new password, then the grants or revokes when the role's DBA rights change (a role
// holds them while it may log in with DBA). Empty when nothing of the role changes.
QStringList PostgresSaveRole(const TRoleChange &change);

// The SQL Anywhere statements of the accounts page's Save, each run by itself. A statement with
// `UserNameParam` binds the user's name to :user_name.
struct TStatement {
    QString Sql;
    bool UserNameParam = false;
    bool operator==(const TStatement &other) const = default;
};
struct TAuthorities {
    QString DBA;       // "Y" or "N"
    QString Resource;
    QString RemoteDBA;
    QString Remarks;
};
QList<TStatement> SqlAnywhereSaveUser(const QString &userName, const TAuthorities &stored, const TAuthorities &shown,
                                      int serverMajorVersion);
// The whole number before the first point of the server's version text (0 when there is none).
int ServerMajorVersion(const QString &versionText);
// Removes the user from the database.
QString SqlAnywhereDeleteUser(const QString &userName);
// Changes a user's password; binds :user_name and :password.
QString SqlAnywhereChangePassword();

} // namespace UserAccountStatements
