#include "UserAccountsFixture.h"

#include <QLabel>
#include <QScopeGuard>

#include "App/ProgramStartup.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Settings/Window/FrameSettings.h"

namespace {

// SQLite and MariaDB: a user is a row of the own table, with a bcrypt hash and "Y"/"N" rights.
class UserRowsTest : public UserAccountsFixture, public testing::WithParamInterface<TestEngine> {};

TEST_P(UserRowsTest, NewSaveAndDeleteWriteOnlyTheRow)
{
    REQUIRE_ENGINE(GetParam());
    TDMDatabase *db = connected();
    EXPECT_TRUE(db->CurrentUserIsDBA);
    EXPECT_TRUE(db->CurrentUserIsResource);
    openPage();
    EXPECT_TRUE(page->ActionAccountNew->isEnabled());

    addUser(QStringLiteral("Yard Clerk"), QStringLiteral("Scale_2024"));
    QVariantList stored = row(QStringLiteral("Yard Clerk"));
    ASSERT_FALSE(stored.isEmpty()) << answerer->texts().join('\n').toStdString();
    const QString hash = stored.value(0).toString();
    EXPECT_TRUE(hash.startsWith(QLatin1String("$2a$"))) << hash.toStdString();
    EXPECT_TRUE(HashHolds(hash, QStringLiteral("Scale_2024")));
    // Entered with a password, the authorities page ticks DBA and Resource; the hidden Remote
    // DBA box stays as nobody could see it.
    EXPECT_EQ(rights(QStringLiteral("Yard Clerk")).toStdString(), "YYN");
    EXPECT_EQ(page->dxTreeViewControlUsers->currentItem(), node(QStringLiteral("Yard Clerk"))) << "New selects the first row's node";
    if (GetParam() == TestEngine::MariaDB) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE user = 'Yard Clerk'")), 0) << "no server account";
    }

    // Rights and comment saved; the hash stays without a new password.
    choose(QStringLiteral("Yard Clerk"));
    page->CheckBoxAllowResource->click();
    page->MemoComment->setPlainText(QStringLiteral("Bob's night shift"));
    page->cxButton3->click();
    stored = row(QStringLiteral("Yard Clerk"));
    EXPECT_EQ(stored.value(0).toString(), hash);
    EXPECT_EQ(stored.value(2).toString(), QStringLiteral("N"));
    EXPECT_EQ(stored.value(4).toString(), QStringLiteral("Bob's night shift"));

    // Clearing "Allow this user to connect" drops the hash.
    page->CheckBoxAllowConnect->click();
    EXPECT_FALSE(page->ButtonPasswordEdit->isEnabled());
    page->cxButton3->click();
    EXPECT_TRUE(row(QStringLiteral("Yard Clerk")).value(0).isNull());

    page->cxButton2->click();
    EXPECT_TRUE(row(QStringLiteral("Yard Clerk")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_user_account")), 0);
    expectNowhere(QStringLiteral("Scale_2024"));
}

// A user the database will not delete (its table gone from under the page): told once as not
// deleted, in the site's words; the user is still stored, shown and chosen (not the user beside
// it), nothing left pending; once the table is back the same Delete deletes the user alone.
TEST_P(UserRowsTest, AUserTheDatabaseWillNotDeleteIsToldOnceAndStaysChosen)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    openPage();
    addUser(QStringLiteral("Night Clerk"), QStringLiteral("Scale_2024"));
    addUser(QStringLiteral("Yard Clerk"), QStringLiteral("Scale_2025"));
    choose(QStringLiteral("Night Clerk"));
    Data::Dataset *users = page->UserModule->QueryUserPerm;
    ASSERT_EQ(users->fieldByName(QStringLiteral("user_name"))->asString(), QStringLiteral("Night Clerk"));
    module->GetConnection()->execSQL(QStringLiteral("ALTER TABLE vndrel30_user_account RENAME TO vndrel30_user_account_away"));
    const qsizetype before = answerer->texts().size();
    page->cxButton2->click();
    QApplication::processEvents();
    module->GetConnection()->execSQL(QStringLiteral("ALTER TABLE vndrel30_user_account_away RENAME TO vndrel30_user_account"));
    const QStringList told = answerer->texts().mid(before);
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QLatin1String("The record was not deleted: the database lacks part of what this program keeps there.")))
        << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QLatin1String("vndrel30_"))) << told.first().toStdString();
    EXPECT_FALSE(row(QStringLiteral("Night Clerk")).isEmpty()) << "the user is still stored";
    EXPECT_NE(node(QStringLiteral("Night Clerk")), nullptr) << "and shown";
    EXPECT_EQ(users->fieldByName(QStringLiteral("user_name"))->asString(), QStringLiteral("Night Clerk")) << "and chosen";
    EXPECT_FALSE(users->updatesPending());

    page->cxButton2->click();
    QApplication::processEvents();
    EXPECT_EQ(answerer->texts().mid(before + 1), QStringList());
    EXPECT_TRUE(row(QStringLiteral("Night Clerk")).isEmpty()) << "deleted once the table is back";
    EXPECT_FALSE(row(QStringLiteral("Yard Clerk")).isEmpty()) << "the user beside it is kept";
}

// Finish on the password page, with a password typed: the row holds the rights that page named,
// none unless the authorities page was seen and left with its boxes ticked.
TEST_P(UserRowsTest, FinishOnThePasswordPageStoresOnlyTheRightsItNames)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    openPage();
    struct Case {
        const char *name;
        bool seeAuthorities;
        const char *shown;
        const char *rights;
    };
    const Case cases[] = {
        {"Yard Clerk", false, "Authorities on Finish: none (chosen on the Authorities page).", "NNN"},
        {"Night Clerk", true, "Authorities on Finish: Resource (chosen on the Authorities page).", "NYN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        WhenShown<TVdWizardUserNew>([&](TVdWizardUserNew &wizard) {
            QTest::keyClicks(wizard.EditUserName, QLatin1String(c.name));
            QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
            wizard.CheckBoxAllowConnect->click();
            QTest::keyClicks(wizard.EditPassword, QStringLiteral("Scale_2024"));
            QTest::keyClicks(wizard.EditConfirmPassword, QStringLiteral("Scale_2024"));
            if (c.seeAuthorities) {
                QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
                wizard.CheckBoxAuthorityDBA->click();
                QTest::mouseClick(wizard.button(QWizard::BackButton), Qt::LeftButton);
            }
            shown = wizard.LabelAuthoritiesPassword->isVisible() ? wizard.LabelAuthoritiesPassword->text() : QString();
            QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
        });
        page->cxButton1->click();
        EXPECT_EQ(shown.toStdString(), c.shown);
        const QVariantList stored = row(QLatin1String(c.name));
        ASSERT_FALSE(stored.isEmpty()) << answerer->texts().join('\n').toStdString();
        EXPECT_TRUE(HashHolds(stored.value(0).toString(), QStringLiteral("Scale_2024")));
        EXPECT_EQ(rights(QLatin1String(c.name)).toStdString(), c.rights);
    }
}

// Names typed key by key into the new-user wizard are stored as its words say a name may be
// written: letters, numbers, spaces, underscores, periods and @ # $ anywhere but that a name
// starts with no number and no space, which the field does not take.
TEST_P(UserRowsTest, ANameIsStoredAsTheWizardsWordsAllowIt)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    openPage();
    struct Case {
        const char *typed, *stored;
    };
    const Case cases[] = {
        {"Clerk 2", "Clerk 2"},         {"scale_house_07", "scale_house_07"}, {"j.smith@north#1$", "j.smith@north#1$"},
        {"_night", "_night"},           {"@gate", "@gate"},                   {"7yard", "yard"},
        {" Weigher 3", "Weigher 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString rule;
        WhenShown<TVdWizardUserNew>([&](TVdWizardUserNew &wizard) {
            rule = wizard.dxFormattedLabel2->text();
            FillWizard(wizard, QLatin1String(c.typed), QString());
        });
        page->cxButton1->click();
        EXPECT_FALSE(row(QLatin1String(c.stored)).isEmpty()) << answerer->texts().join('\n').toStdString();
        for (const char *said : {"numbers", "spaces", "underscores", "periods", "@, # and $", "cannot start with a number or a space"})
            EXPECT_TRUE(rule.contains(QLatin1String(said))) << said << " in " << rule.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_user_account")), int(std::size(cases)));
}

TEST_P(UserRowsTest, TreeHidesDbaAndDisablesGroups)
{
    REQUIRE_ENGINE(GetParam());
    TDMDatabase *db = connected();
    openPage(); // makes the table
    for (const char *sql : {"INSERT INTO vndrel30_user_account (user_name, dbaauth) VALUES ('DBA', 'Y')",
                            "INSERT INTO vndrel30_user_account (user_name, user_group) VALUES ('Drivers', 'Y')",
                            "INSERT INTO vndrel30_user_account (user_name, password_hash, dbaauth, resourceauth) VALUES ('Ann', NULL, 'Y', 'Y')",
                            "INSERT INTO vndrel30_user_account (user_name, password_hash, dbaauth, resourceauth) VALUES ('Bo', 'x', 'Y', 'Y')"})
        db->GetConnection()->execSQL(QLatin1String(sql));
    page->UserModule->QueryUserPerm->close();
    page->UserModule->QueryUserPerm->open();
    page->cxButton4->click(); // Undo rebuilds the tree

    EXPECT_FALSE(node(QStringLiteral("DBA")));
    ASSERT_TRUE(node(QStringLiteral("Groups")));
    EXPECT_TRUE(node(QStringLiteral("Groups"))->isDisabled());
    ASSERT_TRUE(node(QStringLiteral("Drivers")));
    EXPECT_TRUE(node(QStringLiteral("Drivers"))->isDisabled());
    EXPECT_EQ(node(QStringLiteral("Drivers"))->parent(), node(QStringLiteral("Groups")));
    EXPECT_FALSE(node(QStringLiteral("Ann"))->isDisabled());

    // A user without a password: the box cleared, the password and rights shut.
    choose(QStringLiteral("Ann"));
    EXPECT_TRUE(page->dxLayoutGroupUserDetails->isEnabled());
    EXPECT_FALSE(page->CheckBoxAllowConnect->isChecked());
    for (QWidget *control : std::initializer_list<QWidget *>{page->ButtonPasswordEdit, page->CheckBoxAllowDBA, page->CheckBoxAllowResource})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Ticking the box opens the password dialog at once; cancelled, nothing is written.
    bool asked = false;
    WhenShown<TUserPassword>([&](TUserPassword &dialog) {
        asked = true;
        dialog.ButtonCancel->click();
    });
    page->CheckBoxAllowConnect->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(row(QStringLiteral("Ann")).value(0).isNull());

    // Clearing DBA clears and shuts Resource.
    choose(QStringLiteral("Bo"));
    EXPECT_TRUE(page->CheckBoxAllowResource->isChecked());
    page->CheckBoxAllowDBA->click();
    EXPECT_FALSE(page->CheckBoxAllowResource->isChecked());
    EXPECT_FALSE(page->CheckBoxAllowResource->isEnabled());

    // Delete selects the first row's node.
    page->cxButton2->click();
    EXPECT_FALSE(node(QStringLiteral("Bo")));
    ASSERT_TRUE(page->dxTreeViewControlUsers->currentItem());
    EXPECT_EQ(page->dxTreeViewControlUsers->currentItem()->text(0), QStringLiteral("Ann"));

    // The "New..." node under Users starts the wizard; a cancelled wizard adds nobody.
    bool wizardShown = false;
    WhenShown<TVdWizardUserNew>([&](TVdWizardUserNew &wizard) {
        wizardShown = true;
        wizard.button(QWizard::CancelButton)->click();
    });
    QTreeWidget *tree = page->dxTreeViewControlUsers;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node(QStringLiteral("New..."))).center());
    EXPECT_TRUE(wizardShown);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_user_account")), 3);
}

// A name the table holds already is refused with the engine's words and leaves one row; a
// permission list that cannot open is an alert, and the user list stays open.
TEST_F(UserAccountsFixture, RefusedRowAndUnopenedPermissionList)
{
    useEngine(TestEngine::SQLite);
    connected();
    const QString custom = CurrentCommonSQLFolder() + QStringLiteral("/DMUser/Custom");
    ASSERT_TRUE(QDir().mkpath(custom));
    QFile broken(custom + QStringLiteral("/QueryTablePerm.sql"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("SELECT * FROM no_such_permission_table");
    broken.close();
    const auto removeBroken = qScopeGuard([&] { QFile::remove(broken.fileName()); });

    openPage();
    EXPECT_TRUE(alertTexts().join('\n').contains(QLatin1String("Unable to open QueryTablePerm."))) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(page->UserModule->QueryUserPerm->isActive());

    addUser(QStringLiteral("Clerk"), QString());
    const qsizetype before = answerer->texts().size();
    addUser(QStringLiteral("Clerk"), QString());
    const QStringList shown = answerer->texts().mid(before);
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_EQ(shown.first(), QStringLiteral("The record was not saved: another record already has User Name \"Clerk\"."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_user_account")), 1);
    EXPECT_EQ(page->UserModule->QueryUserPerm->recordCount(), 1);
}

// The road from the program: the settings window's "User Accounts" item shows the page.
TEST_P(UserRowsTest, SettingsWindowItemShowsTheAccountsPage)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    TFrameSettings::AdministratorCheck() = [] { return true; };
    RegisterSettingsPages();
    std::unique_ptr<TFrameSettings> window(Ui::Create<TFrameSettings>(nullptr));
    window->resize(1200, 800);
    window->show();
    EXPECT_TRUE(window->dxNavBar1ItemUserAccounts->isVisible());
    window->ActionDataSourceUserAccountsUpdate();
    EXPECT_TRUE(window->ActionDataSourceUserAccounts->isEnabled());
    window->dxNavBar1ItemUserAccounts->click();
    EXPECT_EQ(window->ActivePage(), TFrameSettings::cxTabSheetAccounts);
    auto *accounts = qobject_cast<TFrameSettingsUserEditASA *>(window->PageFrame());
    ASSERT_TRUE(accounts);
    EXPECT_TRUE(accounts->ActionAccountNew->isEnabled());
    EXPECT_EQ(accounts->dxTreeViewControlUsers->topLevelItemCount(), 2);
    window.reset();
    TFrameSettings::AdministratorCheck() = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Engines, UserRowsTest, testing::Values(TestEngine::SQLite, TestEngine::MariaDB), EngineName);

// The connected user's rights as the database module reads them after a SQL Anywhere connect.
TEST(UserRightsLookupTest, FindsTheUserWhateverTheCase)
{
    QObject owner;
    Data::MemTable *users = MakeMemTable(&owner, "QueryUserPerm",
                                         {{"user_name", Data::FieldType::String},
                                          {"dbaauth", Data::FieldType::String},
                                          {"resourceauth", Data::FieldType::String}},
                                         {{QStringLiteral("DBA"), QStringLiteral("Y"), QStringLiteral("Y")},
                                          {QStringLiteral("Clerk"), QStringLiteral("N"), QStringLiteral("Y")}});
    Data::DataSource source(users);
    struct Case {
        const char *user;
        std::optional<TUserRights> rights;
    };
    const Case cases[] = {{"dba", TUserRights{true, true}}, {"CLERK", TUserRights{false, true}}, {"nobody", std::nullopt}};
    for (const Case &c : cases) {
        const std::optional<TUserRights> found = TDMUser::FindUserRights(&source, QLatin1String(c.user));
        ASSERT_EQ(found.has_value(), c.rights.has_value()) << c.user;
        if (found) {
            EXPECT_EQ(found->DBA, c.rights->DBA) << c.user;
            EXPECT_EQ(found->Resource, c.rights->Resource) << c.user;
        }
    }
}

} // namespace

namespace {

// The wizard's password fields, made from the database module's item, show and hide together.
TEST_F(UserAccountsFixture, WizardPasswordsShowAndHideTogether)
{
    useEngine(TestEngine::SQLite);
    connected();
    TVdWizardUserNew wizard(nullptr, module->cxEditRepositoryDBMaskUserName, module->cxEditRepositoryDBButtonEditPassword);
    auto *password = qobject_cast<Ui::ButtonEdit *>(wizard.EditPassword);
    auto *confirmation = qobject_cast<Ui::ButtonEdit *>(wizard.EditConfirmPassword);
    ASSERT_TRUE(password && confirmation);
    EXPECT_EQ(confirmation->echoMode(), QLineEdit::Password);
    password->clickButton(0);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(confirmation->echoMode(), QLineEdit::Normal);
    confirmation->clickButton(1);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

} // namespace
