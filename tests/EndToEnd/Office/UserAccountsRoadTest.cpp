#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// The administrator's road to the database's users: the Settings tile, "User Accounts", a new
// user through the wizard and a new password through the dialog, on the PostgreSQL server.
class UserAccountsRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
        suffix = QUuid::createUuid().toString(QUuid::Id128).left(8);
    }

    void TearDown() override
    {
        computer.reset();
        if (!database)
            return;
        {
            QSqlDatabase db = database->open(QStringLiteral("road_cleanup"));
            for (const QString &role : {clerk(), driver()}) {
                QSqlQuery query(db);
                query.exec(QStringLiteral("DROP OWNED BY \"%1\"").arg(role));
                query.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("road_cleanup"));
    }

    QString clerk() const { return QStringLiteral("Yard Clerk ") + suffix; }
    QString driver() const { return QStringLiteral("Driver ") + suffix; }

    void shot(const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(500);
        const QString path = QDir(shots).filePath(QStringLiteral("user-accounts-%1.png").arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    // The wizard typed page by page; with a password the user may connect.
    void addUser(const QString &name, const QString &password, bool takeShots)
    {
        ProbedScreen &screen = computer->screen();
        const QString wizard = QStringLiteral("^Add New User$");
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButton1"), MainWindowTitle()))) << screen.why().toStdString();
        ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("EditUserName"), wizard), name)) << screen.why().toStdString();
        if (takeShots)
            shot(QStringLiteral("wizard-1-name"));
        if (!password.isEmpty()) {
            ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonNext"), wizard))) << screen.why().toStdString();
            ASSERT_TRUE(screen.click(Look::named(QStringLiteral("CheckBoxAllowConnect"), wizard))) << screen.why().toStdString();
            ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("EditPassword"), wizard), password)) << screen.why().toStdString();
            ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("EditConfirmPassword"), wizard), password)) << screen.why().toStdString();
            if (takeShots)
                shot(QStringLiteral("wizard-2-password"));
            ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonNext"), wizard))) << screen.why().toStdString();
            ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("CheckBoxAuthorityDBA"), wizard), 10000, true)) << screen.why().toStdString();
            if (takeShots)
                shot(QStringLiteral("wizard-3-authorities"));
        }
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonFinish"), wizard))) << screen.why().toStdString();
        const std::optional<QString> done = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 30000);
        ASSERT_TRUE(done) << screen.why().toStdString();
        EXPECT_EQ(*done, QStringLiteral("The creation of the role %1 was successful.").arg(name));
    }

    QVariant ask(const QString &sql, const QString &name)
    {
        const QString connection = QUuid::createUuid().toString(QUuid::Id128);
        QVariant value;
        {
            QSqlDatabase db = database->open(connection);
            QSqlQuery query(db);
            query.prepare(sql);
            query.addBindValue(name);
            EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
            value = query.value(0);
        }
        QSqlDatabase::removeDatabase(connection);
        return value;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-users-XXXXXX")};
    QString shots;
    QString suffix;
    std::unique_ptr<ScratchDatabase> database;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_F(UserAccountsRoad, NewUserAndNewPasswordFromTheSettingsWindow)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
    {
        TFDConnectionSettings settings(QStringLiteral("DataSource"));
        settings.SetDriverID(QStringLiteral("PG"));
        settings.Server = database->server().host;
        settings.Database = database->name();
        settings.User_Name = database->server().user;
        settings.Password = database->server().password;
        settings.ODBCAdvanced = QStringLiteral("port=%1").arg(database->server().port);
        settings.Save();
    }
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));

    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemSettings"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupDataSourceHeader"), MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupDataSource_dxNavBar1ItemUserAccounts"), MainWindowTitle()))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTreeViewControlUsers"), MainWindowTitle()))) << screen.why().toStdString();

    ASSERT_NO_FATAL_FAILURE(addUser(clerk(), QStringLiteral("Scale_2024"), true));
    ASSERT_NO_FATAL_FAILURE(addUser(driver(), QString(), false));
    EXPECT_TRUE(ask(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), clerk()).toBool());
    EXPECT_FALSE(ask(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = ?"), driver()).toBool());

    ASSERT_TRUE(screen.clickCell(QStringLiteral("dxTreeViewControlUsers"), MainWindowTitle(), QString(), clerk())) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("ButtonPasswordEdit"), MainWindowTitle()), 10000, true)) << screen.why().toStdString();
    shot(QStringLiteral("page-two-users"));
    const QString hash = ask(QStringLiteral("SELECT password_hash FROM vndrel30_user_account WHERE user_name = ?"), clerk()).toString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonPasswordEdit"), MainWindowTitle()))) << screen.why().toStdString();
    const QString dialog = QStringLiteral("^Edit Password$");
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("EditPassword"), dialog), QStringLiteral("Weigh_Out_7"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("EditConfirmPassword"), dialog), QStringLiteral("Weigh_Out_7")))
        << screen.why().toStdString();
    shot(QStringLiteral("password-dialog"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonOk"), dialog))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(dialog)) << screen.why().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ask(QStringLiteral("SELECT password_hash FROM vndrel30_user_account WHERE user_name = ?"), clerk()).toString() != hash; },
        10000));
}

} // namespace
