#include "App/FormMain.h"
#include "App/MainFormDMDatabase.h"
#include "DatabaseFixture.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

// The program's main window on a data source that the site set in app-settings.sqlite: showing
// the window logs in, connects and prepares the database with no other step.
class ProgramStartTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        Sys::SetCommandLineArguments({"vendrel"});
        MenuImages = new TMenuImages;
        SetMainFormDatabase(std::make_unique<TMainFormDMDatabase>());
    }
    void TearDown() override
    {
        form.reset();
        Ui::SetMainForm(nullptr);
        SetMainFormDatabase(nullptr);
        delete MenuImages;
        MenuImages = nullptr;
        Sys::ResetCommandLineArguments();
        TFormMain::SetFirstRunWizardRunner({});
        DatabaseFixture::TearDown();
    }
    void start()
    {
        // The first start on this computer would ask its questions; nobody answers them here.
        TFormMain::SetFirstRunWizardRunner([](QWidget *) {});
        form.reset(Ui::Create<TFormMain>());
        Ui::SetMainForm(form.get());
        form->show();
        processPostedEvents();
    }
    QString connectionPanel() const { return form->dxStatusBar1->textPanel(5)->panelText(); }

    std::unique_ptr<TFormMain> form;
};

TEST_F(ProgramStartTest, APostgreSqlDataSourceIsConnectedAndGetsItsRegisterAtStart)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    {
        TDMAppSettings store;
        EXPECT_EQ(store.ReadString("DataSource", "DriverID"), "PG");
        EXPECT_NE(store.ReadString("DataSource", "Password"), TestEnvironment::postgres()->password) << "kept protected";
    }
    start();
    ASSERT_TRUE(DMDatabase);
    ASSERT_TRUE(DMDatabase->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(connectionPanel(), "PG : " + TestEnvironment::postgres()->host + " : " + scratch->name());
    {
        QSqlDatabase own = scratchConnection("check");
        QSqlQuery rows(own);
        ASSERT_TRUE(rows.exec("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'DMDb'") && rows.next());
        EXPECT_EQ(rows.value(0).toInt(), 5) << "the shared tables, the invoice number among them";
        // The master-data modules make their tables at start, before the lookup lists load.
        ASSERT_TRUE(rows.exec("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'DMTruck'") && rows.next());
        EXPECT_GT(rows.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("check");

    EXPECT_TRUE(form->close());
    EXPECT_EQ(DMDatabase, nullptr) << "closing the window logs out and frees the module";
}

TEST_F(ProgramStartTest, TheDefaultDataSourceStartsOnSqlite)
{
    start();
    ASSERT_TRUE(DMDatabase && DMDatabase->IsConnected()) << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(dataFolder + "/Vendrel.sqlite"));
    EXPECT_EQ(connectionPanel(), "SQLite : SQLite : Vendrel");
    form->FileDataSourceLogOut->trigger();
    processPostedEvents();
    EXPECT_EQ(DMDatabase, nullptr);
    EXPECT_EQ(connectionPanel(), "Disconnected");
}

} // namespace
