#include "App/FormMain.h"
#include <QScopeGuard>
#include <QTest>
#include "App/MainFormDMDatabase.h"
#include "DatabaseFixture.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Settings/Store/DMAppSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"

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
    // The invoice layout the database's first ticket table names, as the program left it.
    QString firstTablesInvoiceLayout()
    {
        if (!DMDatabase || !DMDatabase->IsConnected())
            return QStringLiteral("<not connected>");
        return DMDatabase->GetConnection()
            ->execSQLScalar(QStringLiteral("SELECT invoice_file_name FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'"))
            .toString();
    }
    static void atIndustry(int industry)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = industry;
        settings.Save();
    }
    void expectTheTablesOfEveryScreen()
    {
        ASSERT_TRUE(DMDatabase && DMDatabase->IsConnected()) << alertTexts().join('\n').toStdString();
        for (const char *table : {"vndrel30_contract", "vndrel30_contract_item", "vndrel30_haul_rate", "vndrel30_invoice",
                                  "vndrel30_invoice_file", "shipment_ticket", "shipment_ticket_item",
                                  "vndrel30_ticket_number_printer", "vndrel30_truck", "vndrel30_customer"})
            EXPECT_TRUE(DMDatabase->TableExists(QLatin1String(table))) << table;
        EXPECT_TRUE(form->close());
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

// A new database has, after the first start alone, every table that a screen or a designer opened
// first reads: the orders (the ticket tables' triggers count their loads, a terminal reads its
// trucks' orders), the invoices (the invoice designer, the posting), the tickets and printers.
TEST_F(ProgramStartTest, ANewDatabaseHasTheTablesOfEveryScreenAfterTheFirstStart)
{
    start();
    expectTheTablesOfEveryScreen();
}

TEST_F(ProgramStartTest, ANewPostgreSqlDatabaseHasTheTablesOfEveryScreenAfterTheFirstStart)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    start();
    expectTheTablesOfEveryScreen();
}

// A later start finds the tables there and leaves them and their rows alone; one dropped since (a
// ticket table's companion, the weighed-in list) is made again.
class LaterStartTest : public ProgramStartTest, public testing::WithParamInterface<bool> {
protected:
    void startAgain()
    {
        Sys::SetCommandLineArguments({"vendrel"});
        start();
        ASSERT_TRUE(DMDatabase && DMDatabase->IsConnected()) << alertTexts().join('\n').toStdString();
    }
    int keptTickets() const
    {
        return DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'KEPT'")).toInt();
    }
};

TEST_P(LaterStartTest, FindsTheTablesOfEveryScreenAndMakesADroppedOneAgain)
{
    if (GetParam()) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    }
    ASSERT_NO_FATAL_FAILURE(startAgain());
    DMDatabase->GetConnection()->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, truck_id) VALUES ('0f8b2c36-4d1e-4a57-9a7e-2f3c5d6e7f80', 'KEPT')"));
    ASSERT_TRUE(form->close());
    for (const char *dropped : {"", "shipment_ticket_item", "vndrel30_weighed_in"}) {
        SCOPED_TRACE(dropped);
        if (*dropped) {
            ASSERT_NO_FATAL_FAILURE(startAgain());
            DMDatabase->GetConnection()->execSQL(QStringLiteral("DROP TABLE %1").arg(QLatin1String(dropped)));
            ASSERT_TRUE(form->close());
        }
        ASSERT_NO_FATAL_FAILURE(startAgain());
        EXPECT_EQ(keptTickets(), 1);
        ASSERT_NO_FATAL_FAILURE(expectTheTablesOfEveryScreen());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LaterStartTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "PostgreSQL" : "SQLite"; });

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

// The first start's wizard comes once the connect has been handled: the lookup lists are loaded
// before its first page shows, none of that work runs inside its pages (where it held Next and
// raised its errors over the wizard).
TEST_F(ProgramStartTest, TheFirstStartsWizardComesAfterTheConnectIsHandled)
{
    DMLookupTables = new TDMLookupTables(nullptr);
    const auto freeLists = qScopeGuard([] {
        delete DMLookupTables;
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
    });
    int wizards = 0;
    bool listsLoaded = false;
    TFormMain::SetFirstRunWizardRunner([&](QWidget *) {
        ++wizards;
        listsLoaded = DMLookupTables->IsInitialized();
    });
    form.reset(Ui::Create<TFormMain>());
    Ui::SetMainForm(form.get());
    form->show();
    EXPECT_EQ(wizards, 0) << "not inside the first show";
    processPostedEvents();
    ASSERT_TRUE(DMDatabase && DMDatabase->IsConnected()) << alertTexts().join('\n').toStdString();
    // The connect's scripts wait beside the window, whose queue runs meanwhile: the wizard comes
    // from the queue once they are done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizards > 0; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(listsLoaded) << "the lookup lists were loaded before the wizard";
    form.reset();
}

// A retail site's new database prints its first table's sales through the retail invoice
// layout (the standard one shows a sale without line amounts and a total of 0.00); elsewhere the
// standard layout stays.
TEST_F(ProgramStartTest, ARetailSitesFirstTicketTableNamesTheRetailInvoiceLayout)
{
    atIndustry(5);
    start();
    EXPECT_EQ(firstTablesInvoiceLayout(), "Invoice-Retail-2026.fr3") << alertTexts().join('\n').toStdString();
    ASSERT_TRUE(form->close());

    // A second start leaves a layout the office chose alone.
    Sys::SetCommandLineArguments({"vendrel"});
    start();
    DMDatabase->GetConnection()->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number SET invoice_file_name = 'Invoice-2026-2.fr3'"));
    ASSERT_TRUE(form->close());
    start();
    EXPECT_EQ(firstTablesInvoiceLayout(), "Invoice-2026-2.fr3");
    // Closing logs out and frees the database module, as the program's exit does.
    EXPECT_TRUE(form->close());
}

TEST_F(ProgramStartTest, ARetailSitesFirstTicketTableOnPostgreSqlNamesTheRetailInvoiceLayout)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    atIndustry(5);
    start();
    EXPECT_EQ(firstTablesInvoiceLayout(), "Invoice-Retail-2026.fr3") << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(form->close());
}

TEST_F(ProgramStartTest, AStandardSitesFirstTicketTableNamesTheStandardInvoiceLayout)
{
    atIndustry(1);
    start();
    EXPECT_EQ(firstTablesInvoiceLayout(), "Invoice-2026-2.fr3") << alertTexts().join('\n').toStdString();
    EXPECT_TRUE(form->close());
}

} // namespace
