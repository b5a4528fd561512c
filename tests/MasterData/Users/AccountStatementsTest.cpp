/*
 * Pins the exact text and order of the SQL built for adding, saving and deleting accounts on SQL
 * Anywhere and PostgreSQL, and checks the bcrypt hashes against the system's crypt. The statement
 * tests open no database: plain values go in and the returned list is compared whole, so a swapped
 * or reworded line fails. The cases of a table carry a label that names them on failure.
 */
#include <crypt.h>
#include <gtest/gtest.h>
#include <memory>

#include "MasterData/Users/UserAccountStatements.h"
#include "Platform/Sys/Security/BCrypt.h"

namespace Statements = UserAccountStatements;

namespace {

// Name and password carry outer blanks and the name holds quotes, so the create cases test
// trimming and quoting as well. Without connect the password is a null string.
TNewUserEntry entry(bool allowConnect, bool dba, bool resource, bool remoteDba, const QString &comment = {})
{
    TNewUserEntry e;
    e.UserName = QStringLiteral(" Yard \"Clerk\" ");
    e.Password = allowConnect ? QStringLiteral(" Scale_2024 ") : QString();
    e.AllowConnect = allowConnect;
    e.DBA = dba;
    e.Resource = resource;
    e.RemoteDBA = remoteDba;
    e.Comment = comment;
    return e;
}

TEST(SqlAnywhereCreateUserTest, LinesFollowTheWizard)
{
    // The trimmed name gets its inner quotes doubled and one pair around the whole, which leaves
    // three quotes at the end.
    const QString user = QStringLiteral("\"Yard \"\"Clerk\"\"\"");
    const QString grantConnect = QStringLiteral("GRANT CONNECT TO %1 IDENTIFIED BY \"Scale_2024\";").arg(user);
    const QString dba = QStringLiteral("GRANT DBA TO %1;").arg(user);
    const QString remote = QStringLiteral("GRANT REMOTE DBA TO %1;").arg(user);
    const QString resource = QStringLiteral("GRANT RESOURCE TO %1;").arg(user);
    const QString noComment = QStringLiteral("COMMENT ON USER %1 IS NULL;").arg(user);
    struct Case {
        const char *what;
        TNewUserEntry wizard;
        QStringList lines;
    };
    // The order is connect, DBA, remote DBA, resource, comment. With connect off, GRANT CONNECT
    // has no IDENTIFIED BY and no authority follows, though all three boxes are ticked. Remote DBA
    // ticked without DBA gives no line, while RESOURCE stays. An empty comment still gives its
    // line, as IS NULL.
    const Case cases[] = {
        {"no connect: no grant, even with every box ticked", entry(false, true, true, true),
         {QStringLiteral("GRANT CONNECT TO %1;").arg(user), noComment}},
        {"connect with every authority", entry(true, true, true, true), {grantConnect, dba, remote, resource, noComment}},
        {"remote DBA only after DBA", entry(true, false, true, true), {grantConnect, resource, noComment}},
        {"connect alone", entry(true, false, false, false), {grantConnect, noComment}},
        {"a quote in the comment is doubled", entry(true, true, false, false, QStringLiteral("Bob's\nscale")),
         {grantConnect, dba, QStringLiteral("COMMENT ON USER %1 IS 'Bob''s\nscale';").arg(user)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Statements::SqlAnywhereCreateUser(c.wizard), c.lines) << c.what;

    // Three blanks trim to an empty password, so neither the connect line nor the ticked DBA and
    // resource may appear.
    TNewUserEntry noPassword = entry(true, true, true, false);
    noPassword.Password = QStringLiteral("   ");
    EXPECT_EQ(Statements::SqlAnywhereCreateUser(noPassword), QStringList{noComment}) << "connect without a password grants nothing";
}

TEST(SqlAnywhereSaveUserTest, StatementsOfTheAccountsPageSave)
{
    using Statements::TAuthorities;
    using Statements::TStatement;
    // The order is DBA, resource, remote DBA, remarks; the rights are the texts Y and N.
    const TAuthorities stored{QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Night shift")};
    const QString user = QStringLiteral("Yard Clerk");
    struct Case {
        const char *what;
        TAuthorities shown;
        int version;
        QList<TStatement> statements;
    };
    // Only what differs between stored and shown gives a statement. The flag is true where the
    // text keeps the :user_name parameter and false where the quoted name is already written in.
    // The version picks the wording for DBA: plain on 12, the role form on 17. An emptied memo is
    // saved as '' here, not as NULL.
    const Case cases[] = {
        {"nothing changed", stored, 16, {}},
        {"DBA cleared on 12: revokes in order, the memo emptied",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QString()},
         12,
         {{QStringLiteral("REVOKE DBA FROM :user_name"), true},
          {QStringLiteral("REVOKE RESOURCE FROM \"Yard Clerk\""), false},
          {QStringLiteral("REVOKE REMOTE DBA FROM \"Yard Clerk\""), false},
          {QStringLiteral("COMMENT ON USER \"Yard Clerk\" IS ''"), false}}},
        {"DBA cleared on 17", {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"), stored.Remarks}, 17,
         {{QStringLiteral("REVOKE ADMIN OPTION FOR ROLE SYS_AUTH_DBA_ROLE FROM :user_name"), true}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Statements::SqlAnywhereSaveUser(user, stored, c.shown, c.version), c.statements) << c.what;

    // The way up from no rights: 16 already takes the role form for DBA, 12 still the plain GRANT
    // DBA.
    const TAuthorities none{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QString()};
    const TAuthorities granted{QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("O'Neil")};
    EXPECT_EQ(Statements::SqlAnywhereSaveUser(user, none, granted, 16),
              (QList<TStatement>{{QStringLiteral("GRANT ROLE SYS_AUTH_DBA_ROLE TO :user_name WITH ADMIN OPTION WITH NO SYSTEM "
                                                 "PRIVILEGE INHERITANCE"),
                                  true},
                                 {QStringLiteral("GRANT RESOURCE TO \"Yard Clerk\""), false},
                                 {QStringLiteral("COMMENT ON USER \"Yard Clerk\" IS 'O''Neil'"), false}}));
    EXPECT_EQ(Statements::SqlAnywhereSaveUser(user, none, granted, 12).first().Sql, QStringLiteral("GRANT DBA TO :user_name"));
    EXPECT_EQ(Statements::ServerMajorVersion(QStringLiteral("16.0.0.2798")), 16);
    EXPECT_EQ(Statements::ServerMajorVersion(QStringLiteral("12.0.1.3152")), 12);
}

TEST(SqlAnywhereDeleteUserTest, RevokesConnectFromTheQuotedName)
{
    // No semicolon ends this statement, unlike the lines for a new user.
    EXPECT_EQ(Statements::SqlAnywhereDeleteUser(QStringLiteral("Yard \"A\"")), QStringLiteral("REVOKE CONNECT FROM \"Yard \"\"A\"\"\""));
}

TEST(PostgresSaveRoleTest, RoleFollowsTheSavedRights)
{
    using Statements::TRoleChange;
    const QString noLogin = QStringLiteral("ALTER ROLE {id &new_user_name} NOLOGIN;");
    const QString login = QStringLiteral("ALTER ROLE {id &new_user_name} WITH LOGIN PASSWORD {lit &new_user_password};");
    const QStringList grants = Statements::PostgresDbaGrants();
    const QStringList revokes = Statements::PostgresDbaRevokes();
    // The cases below take both lists from the tested code itself, so the count and the last
    // revoke are pinned by hand here.
    ASSERT_EQ(grants.size(), 7);
    EXPECT_EQ(revokes.last(), QStringLiteral("REVOKE pg_read_all_settings FROM {id &new_user_name};"));
    struct Case {
        const char *what;
        TRoleChange change;
        QStringList lines;
    };
    // The flags are connect before, DBA before, connect now, new password, DBA now. Grants follow
    // login and DBA together: {false, true, true, true, true} gives the grants although DBA was
    // set before, because the role had no login then. The same change without a new password gives
    // no line at all.
    const Case cases[] = {
        {"nothing changes", {true, true, true, false, true}, {}},
        {"a new password", {true, true, true, true, true}, {login}},
        {"connect cleared takes the login and the grants", {true, true, false, false, true}, QStringList{noLogin} + revokes},
        {"DBA cleared", {true, true, true, false, false}, revokes},
        {"DBA given", {true, false, true, false, true}, grants},
        {"connect again with a password and DBA", {false, true, true, true, true}, QStringList{login} + grants},
        {"connect ticked without a password stays without login", {false, true, true, false, true}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Statements::PostgresSaveRole(c.change), c.lines) << c.what;
}

TEST(BCryptTest, FreshSaltCostAtLeastElevenAndTheHashChecksOut)
{
    const QString first = TBCrypt::HashPassword(QStringLiteral("Scale_2024"));
    const QString second = TBCrypt::HashPassword(QStringLiteral("Scale_2024"));
    EXPECT_NE(first, second);
    for (const QString &hash : {first, second}) {
        // A bcrypt text has 60 characters: $2a$, two digits of cost, $, 22 of salt and 31 of hash.
        // So mid(4, 2) below reads the cost.
        ASSERT_EQ(hash.size(), 60) << hash.toStdString();
        EXPECT_TRUE(hash.startsWith(QLatin1String("$2a$"))) << hash.toStdString();
        EXPECT_GE(hash.mid(4, 2).toInt(), 11) << hash.toStdString();
        // crypt_r takes salt and cost from the hash it is given, so the right password gives the
        // same text back. The result lies in this buffer and the second call overwrites it, so
        // each result is compared within its own statement.
        auto data = std::make_unique<crypt_data>();
        EXPECT_STREQ(crypt_r("Scale_2024", hash.toLatin1().constData(), data.get()), hash.toLatin1().constData());
        EXPECT_STRNE(crypt_r("Scale_2025", hash.toLatin1().constData(), data.get()), hash.toLatin1().constData());
    }
}

} // namespace
