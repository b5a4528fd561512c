/*
 * Runs the accounts page against a real PostgreSQL server and checks each step from outside the
 * page: in pg_roles, in the user's row, by logging in as the role, and in the messages and the
 * server's log. A test first requires the engine, then connects, takes its role names and opens
 * the page, because the helpers work on that connection and page. Roles outlive the test's
 * database, so their names are collected as they are handed out and dropped at the end.
 */
#include "UserAccountsFixture.h"

namespace {

// PostgreSQL: a user is a login role of the test server plus a row. Role names belong to the
// whole cluster, so each test takes names of its own and drops them afterwards.
class UserRolesTest : public UserAccountsFixture {
protected:
    void SetUp() override
    {
        UserAccountsFixture::SetUp();
        // Id128 gives 32 hex digits without braces or dashes; eight of them fit a role name and
        // also an unquoted table name.
        suffix = QUuid::createUuid().toString(QUuid::Id128).left(8);
    }

    void TearDown() override
    {
        // The page goes before the roles it shows are dropped.
        page.reset();
        if (scratch) {
            QSqlDatabase db = scratchConnection(QStringLiteral("roles_cleanup"));
            for (const QString &role : std::as_const(roles)) {
                QSqlQuery query(db);
                // Plain quotes are enough here, as the names made by the tests hold none
                // themselves.
                const QString quoted = QLatin1Char('"') + role + QLatin1Char('"');
                // DROP ROLE is refused while the role owns tables or holds grants, so these go
                // first. Results are not looked at: a test may have dropped the role already, and
                // then DROP OWNED fails.
                query.exec(QStringLiteral("DROP OWNED BY %1").arg(quoted));
                query.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoted));
            }
            db.close();
        }
        // Runs after the block, when the handle db is gone; Qt warns about a connection removed
        // while still in use. An unknown name does no harm, so this also holds when nothing was
        // opened.
        QSqlDatabase::removeDatabase(QStringLiteral("roles_cleanup"));
        UserAccountsFixture::TearDown();
    }

    // Notes the name before any role exists, so that a test that stops halfway still gets its role
    // dropped.
    QString role(const QString &prefix)
    {
        roles << prefix + suffix;
        return roles.last();
    }

    // Opens a session of its own as the role; the engine's refusal when it cannot.
    QString logIn(const QString &name, const QString &password, const QString &sql = QString())
    {
        // Returns an empty text when the login, and the statement if one is given, went through.
        // Needs the PostgreSQL server and the scratch database to be there, as both are used
        // unchecked.
        const auto server = TestEnvironment::postgres();
        const QString connectionName = QUuid::createUuid().toString(QUuid::Id128);
        QString failure;
        {
            // The block ends the life of the query and the handle before the connection is removed
            // by name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
            db.setHostName(server->host);
            db.setPort(server->port);
            db.setDatabaseName(scratch->name());
            db.setUserName(name);
            db.setPassword(password);
            if (!db.open()) {
                failure = db.lastError().text();
            } else if (!sql.isEmpty()) {
                QSqlQuery query(db);
                if (!query.exec(sql))
                    failure = query.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(connectionName);
        return failure;
    }

    QVariant ask(const QString &sql, const QString &name)
    {
        QSqlQuery query(module->GetConnection()->database());
        query.prepare(sql);
        query.addBindValue(name);
        // A result without a row counts as a failure, so whether a role is gone is asked with
        // COUNT(*), which gives a row even for none.
        EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
        return query.value(0);
    }

    QString serverLog() const
    {
        QFile file(qEnvironmentVariable("VENDREL_TEST_PG_DATA") + QStringLiteral("/../server.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void editPassword(const QString &password)
    {
        // Has to be set up before the click: the modal dialog holds the click until it is closed,
        // and only the timer can type into it meanwhile. A user must be chosen in the tree first.
        WhenShown<TUserPassword>([=](TUserPassword &dialog) { TypePasswordTwice(dialog, password); });
        page->ButtonPasswordEdit->click();
    }

    QString suffix;
    QStringList roles;
};

TEST_F(UserRolesTest, LoginRoleFollowsNewPasswordAndSavedRights)
{
    REQUIRE_ENGINE(TestEngine::PostgreSQL);
    TDMDatabase *db = connected();
    EXPECT_TRUE(db->CurrentUserIsDBA);
    EXPECT_TRUE(db->CurrentUserIsResource);
    // Gives the new role a table to read, and later one to lose its right on.
    db->GetConnection()->execSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS shipment_ticket (serial_number INTEGER)"));
    const QString clerk = role(QStringLiteral("Yard Clerk "));
    openPage();

    addUser(clerk, QStringLiteral("Scale_2024"));
    EXPECT_TRUE(ask(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), clerk).toBool());
    // One empty answer proves two things: the password logs in, and the grants for DBA reach the
    // table.
    EXPECT_EQ(logIn(clerk, QStringLiteral("Scale_2024"), QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), QString());
    const QString hash = row(clerk).value(0).toString();
    EXPECT_TRUE(hash.startsWith(QLatin1String("$2a$"))) << hash.toStdString();
    EXPECT_GE(hash.mid(4, 2).toInt(), 11);
    EXPECT_EQ(row(clerk).value(1).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(answerer->texts().contains(QStringLiteral("The creation of the role %1 was successful.").arg(clerk)))
        << answerer->texts().join('\n').toStdString();

    // A new password: the server takes it, the old one no longer logs in.
    choose(clerk);
    editPassword(QStringLiteral("Weigh_Out_7"));
    EXPECT_EQ(logIn(clerk, QStringLiteral("Weigh_Out_7")), QString());
    // Any refusal will do; only an empty text would mean that the old password still works.
    EXPECT_NE(logIn(clerk, QStringLiteral("Scale_2024")), QString());
    const QString newHash = row(clerk).value(0).toString();
    EXPECT_NE(newHash, hash);
    EXPECT_TRUE(HashHolds(newHash, QStringLiteral("Weigh_Out_7")));
    // A second save replaces nothing.
    page->cxButton3->click();
    // Hashing the same password again would draw another salt and change the text, so an equal
    // text shows that the hash was left alone.
    EXPECT_EQ(row(clerk).value(0).toString(), newHash);

    // DBA cleared: the grants go too.
    page->CheckBoxAllowDBA->click();
    page->cxButton3->click();
    EXPECT_EQ(row(clerk).value(1).toString(), QStringLiteral("N"));
    EXPECT_FALSE(ask(QStringLiteral("SELECT has_table_privilege(?, 'shipment_ticket', 'SELECT')"), clerk).toBool());

    // Connect cleared: the login is refused and the hash is gone.
    page->CheckBoxAllowConnect->click();
    page->cxButton3->click();
    // NULL in the column, not an empty text, marks a user without a password.
    EXPECT_TRUE(row(clerk).value(0).isNull());
    // This password worked a moment ago, so the refusal comes from the lost login and not from a
    // wrong password.
    EXPECT_NE(logIn(clerk, QStringLiteral("Weigh_Out_7")), QString());
    EXPECT_FALSE(ask(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), clerk).toBool());

    // Without a hash the role goes by DROP ROLE alone.
    choose(clerk);
    page->cxButton2->click();
    EXPECT_EQ(ask(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), clerk).toInt(), 0);
    EXPECT_TRUE(row(clerk).isEmpty());
    EXPECT_TRUE(answerer->texts().contains(QStringLiteral("The role %1 was dropped successful.").arg(clerk)));
    // Searched last, when all messages and log lines of the steps above have been written.
    for (const char *password : {"Scale_2024", "Weigh_Out_7"}) {
        expectNowhere(QLatin1String(password));
        EXPECT_FALSE(serverLog().contains(QLatin1String(password)));
    }
}

TEST_F(UserRolesTest, RoleWithoutLoginAndRefusals)
{
    REQUIRE_ENGINE(TestEngine::PostgreSQL);
    connected();
    const QString noLogin = role(QStringLiteral("vdtest_a"));
    const QString taken = role(QStringLiteral("vdtest_b"));
    openPage();

    // An empty password makes the helper finish on the name page, so the connect box is never
    // ticked.
    addUser(noLogin, QString());
    EXPECT_FALSE(ask(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), noLogin).toBool());
    EXPECT_EQ(rights(noLogin).toStdString(), "NNN") << "finished before the authorities page: no right";
    EXPECT_TRUE(row(noLogin).value(0).isNull());

    // A name the server has already: its words, no row, and the password nowhere, the server's
    // log included.
    adminExec(ScratchDatabase::Engine::PostgreSQL, QStringLiteral("CREATE ROLE \"%1\"").arg(taken));
    // Counting first lets mid(before) cut off the messages of the first user.
    const qsizetype before = answerer->texts().size();
    addUser(taken, QStringLiteral("Secret_Gate_9"));
    const QStringList shown = answerer->texts().mid(before);
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.first().contains(QLatin1String("already exists"))) << shown.first().toStdString();
    EXPECT_TRUE(row(taken).isEmpty());
    expectNowhere(QStringLiteral("Secret_Gate_9"));
    // Finding the refusal shows that the log was really read, which gives the search for the
    // password its meaning.
    EXPECT_TRUE(serverLog().contains(QLatin1String("already exists")));
    EXPECT_FALSE(serverLog().contains(QLatin1String("Secret_Gate_9")));

    // A role that owns a table cannot go: the engine says so, and the role and the row stay.
    module->GetConnection()->execSQL(QStringLiteral("CREATE TABLE owned_%1 (id INTEGER)").arg(suffix));
    // Ownership is what blocks DROP ROLE here. The cleanup clears it again with DROP OWNED.
    module->GetConnection()->execSQL(QStringLiteral("ALTER TABLE owned_%1 OWNER TO \"%2\"").arg(suffix, noLogin));
    choose(noLogin);
    const qsizetype beforeDelete = answerer->texts().size();
    page->cxButton2->click();
    // Without a new message, last() would be an older one and the check below would judge the
    // wrong text.
    ASSERT_GT(answerer->texts().size(), beforeDelete);
    EXPECT_TRUE(answerer->texts().last().contains(QLatin1String("cannot be dropped"))) << answerer->texts().last().toStdString();
    // Role, row and tree node must all remain: a refused drop may not leave a role that the page
    // no longer lists.
    EXPECT_EQ(ask(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), noLogin).toInt(), 1);
    EXPECT_FALSE(row(noLogin).isEmpty());
    EXPECT_TRUE(node(noLogin));
}

} // namespace
