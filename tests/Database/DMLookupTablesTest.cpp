#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Sql/Query.h"
#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Database/SideSessionWork.h"
#include "DatabaseFixture.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

// The reference tables the lookup lists read, as the master-data modules will make them, with a
// few rows. The measurement units come from the database module's own scripts.
const char *const ReferenceTables = R"SQL(
CREATE TABLE vndrel30_company_info (company_id VARCHAR(20) PRIMARY KEY, name VARCHAR(60), contact_email VARCHAR(80),
    location_latitude DOUBLE PRECISION, location_longitude DOUBLE PRECISION);
CREATE TABLE vndrel30_customer (customer_id VARCHAR(20) PRIMARY KEY, name VARCHAR(60));
CREATE TABLE vndrel30_material (material_code VARCHAR(20) PRIMARY KEY, description VARCHAR(60), parent_name VARCHAR(20),
    source VARCHAR(20), ticket_unit VARCHAR(10), invoice_unit VARCHAR(10), ticket_table VARCHAR(40), taxes_payable VARCHAR(80));
CREATE TABLE vndrel30_source (source VARCHAR(20) PRIMARY KEY, description VARCHAR(60), location_latitude DOUBLE PRECISION,
    location_longitude DOUBLE PRECISION);
CREATE TABLE vndrel30_tax_rate (row_id INTEGER PRIMARY KEY, tax_id VARCHAR(20), description VARCHAR(60), rate DOUBLE PRECISION,
    tag INTEGER, type INTEGER);
CREATE TABLE vndrel30_ticket_number (table_name VARCHAR(40) PRIMARY KEY, description VARCHAR(60), label VARCHAR(20),
    prefix VARCHAR(10), prefix_seperator VARCHAR(5), invoice_path VARCHAR(200), invoice_file_name VARCHAR(80));
CREATE TABLE vndrel30_ticket_number_printer (row_id INTEGER PRIMARY KEY, table_name VARCHAR(40), machine_id VARCHAR(80),
    description VARCHAR(60), pdf_folder VARCHAR(200), pdf_folder_include INTEGER, pdf_folder_date_format VARCHAR(20));
CREATE TABLE vndrel30_vehicle_type (type VARCHAR(20) PRIMARY KEY, description VARCHAR(60));
INSERT INTO vndrel30_company_info VALUES ('ORV', 'Orvane Aggregates', 'yard@example.com', 49.25, -123.1);
INSERT INTO vndrel30_customer VALUES ('C2', 'Second'), ('C1', 'First');
INSERT INTO vndrel30_material VALUES ('GRAVEL', 'Gravel', NULL, 'PIT1', 'kg', 'MT', 'shipment_ticket', ';1:x');
INSERT INTO vndrel30_source VALUES ('PIT1', 'North pit', 49.3, -123.2);
INSERT INTO vndrel30_tax_rate VALUES (1, 'x', 'x', 0.075, 0, 0), (2, 'y', 'y', 12.5, 0, 1), (3, 'z', '', 0.05, 1, 0);
INSERT INTO vndrel30_vehicle_type VALUES ('TRAILER', 'Trailer'), ('TRUCK', 'Truck');
)SQL";

class DMLookupTablesTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        lookups.reset(new TDMLookupTables(nullptr));
        DMLookupTables = lookups.get();
    }

    void TearDown() override
    {
        lookups.reset();
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
        DatabaseFixture::TearDown();
    }

    // A connected data source whose database holds the reference tables and one ticket table.
    TDMDatabase *connectWithTables(const QString &ticketTable)
    {
        TDMDatabase *db = connect();
        EXPECT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
        for (const QString &statement : Data::SplitSqlScript(QString::fromUtf8(ReferenceTables)))
            db->GetConnection()->execSQL(statement);
        addTicketTable(ticketTable);
        return db;
    }

    void addTicketTable(const QString &name)
    {
        module->GetConnection()->execSQL(
            QStringLiteral("INSERT INTO vndrel30_ticket_number VALUES (:t, :d, 'Ticket', 'S', '-', '/srv/invoices', 'inv.fr3')"),
            {name, name + QStringLiteral(" tickets")});
        const int row = ++printerRows;
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer VALUES (%1, :t, :m, 'Office', "
                                                        "'', 0, '')")
                                             .arg(row),
                                         {name, QStringLiteral("PC-%1").arg(row)});
    }

    static QStringList column(Data::MemTable *list, const char *field)
    {
        QStringList values;
        for (int row = 0; row < list->recordCount(); ++row)
            values << list->valueAt(row, list->fieldByName(QLatin1String(field))).toString();
        return values;
    }

    void send(quint32 message) const
    {
        Sys::SendMessage(lookups->MessageWindow, message);
    }

    std::unique_ptr<TDMLookupTables> lookups;
    int printerRows = 0;
};

TEST_F(DMLookupTablesTest, TheFirstConnectLoadsEveryListAndTheTaxRates)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    EXPECT_FALSE(lookups->IsInitialized());
    lookups->Initialize();
    ASSERT_TRUE(lookups->IsInitialized());

    EXPECT_EQ(lookups->GetCompanyID(), QStringLiteral("ORV"));
    EXPECT_EQ(lookups->GetCompanyContactEmail(), QStringLiteral("yard@example.com"));
    EXPECT_DOUBLE_EQ(lookups->GetCompanyLatitude(), 49.25);
    EXPECT_EQ(column(lookups->FDMemTableCustomer, "customer_id"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "taxes_payable"), QStringList{";1:x"});
    EXPECT_DOUBLE_EQ(lookups->GetSourceLongitude(), -123.2);
    EXPECT_EQ(column(lookups->FDMemTableVehicleType, "type"), (QStringList{"TRAILER", "TRUCK"}));
    EXPECT_EQ(lookups->TicketTableNames, QStringList{"shipment_ticket"});
    EXPECT_EQ(lookups->GetTicketNumberCaption(), QStringLiteral("Ticket S-"));
    EXPECT_EQ(lookups->GetInvoicePath(), QStringLiteral("/srv/invoices/inv.fr3"));
    EXPECT_EQ(lookups->FDMemTablePaymentMethods->recordCount(), 6);
    EXPECT_EQ(column(lookups->FDMemTablePaymentTerms, "Description").value(2), QStringLiteral("C.O.D./Cash Sale"));
    EXPECT_EQ(column(lookups->FDMemTablePaymentTerms, "ID").value(4), QStringLiteral("15"));
    // An SQLite database serves one computer: its list holds every computer's printers.
    addTicketTable(QStringLiteral("receiving_ticket"));
    lookups->LoadTicketPrinters();
    EXPECT_EQ(column(lookups->FDMemTableTicketPrinter, "machine_id"), (QStringList{"PC-2", "PC-1"}));

    // Tax rates: one object per row, in list order, with its caption; the check combo's items
    // stand for the same rates.
    ASSERT_EQ(lookups->TaxRateList.size(), 3u);
    QStringList captions;
    for (const TTaxRateEntry &entry : lookups->TaxRateList)
        captions << entry.TaxRate->Caption;
    EXPECT_EQ(captions, (QStringList{"x (7.5%)", "y (12.5)", "z (5%)"})) << "an empty description is the tax id";
    EXPECT_EQ(lookups->GetTaxRate(2)->TaxKey(), QStringLiteral("1:z"));
    EXPECT_EQ(lookups->GetTaxRate(2)->Tag, 1);
    EXPECT_THROW(lookups->GetTaxRate(3), VdError);
    const auto &items = lookups->cxEditRepositoryLookupTableCheckComboBoxTaxRate->checkItems;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).description, QStringLiteral("y"));
    EXPECT_EQ(reinterpret_cast<TVdTaxRate *>(items.at(1).tag), lookups->GetTaxRate(1));
    EXPECT_EQ(Ui::EditRepositoryItem::CheckedItemsValue(items, {0, 2}), QStringLiteral(";1:x;1:z"));
    EXPECT_EQ(Ui::EditRepositoryItem::CheckedItemsValue(items, {}), QString());
}

TEST_F(DMLookupTablesTest, TheUnitListsFollowTheMeasurementUnits)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    Data::MemTable *units = lookups->FDMemTableMeasurementUnit;
    ASSERT_GT(units->recordCount(), 3);
    EXPECT_EQ(lookups->FDMemTableInvoiceUnit->recordCount(), units->recordCount());
    const QStringList ticketUnits = column(lookups->FDMemTableTicketUnit, "unit_id");
    EXPECT_TRUE(ticketUnits.contains("kg") && ticketUnits.contains("lb")) << ticketUnits.join(' ').toStdString();
    EXPECT_FALSE(ticketUnits.contains("IT")) << "a weight unit with another factor";

    // A new weight unit with factor 1 arrives by its change event.
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, "
                                                    "conversion_factor_1) VALUES ('lbs', 'Pounds again', 1, 1)"));
    send(LookupMessages::WM_ADD_MEASUREMENT_UNIT);
    EXPECT_TRUE(column(lookups->FDMemTableTicketUnit, "unit_id").contains("lbs"));
    EXPECT_EQ(lookups->FDMemTableInvoiceUnit->recordCount(), units->recordCount());

    lookups->LocateMeasurementUnit(QStringLiteral("KG"));
    EXPECT_EQ(lookups->GetMeasurementUnitID(), QStringLiteral("kg"));
    lookups->LocateMeasurementUnit(QStringLiteral("furlong"));
    EXPECT_EQ(lookups->GetMeasurementUnitID(), QStringLiteral("kg")) << "no such unit: the row stays";
    EXPECT_TRUE(lookups->IsWeightUnit(QStringLiteral("lb")));
    EXPECT_FALSE(lookups->IsWeightUnit(QStringLiteral("furlong"))) << "whatever row is current";
}

TEST_F(DMLookupTablesTest, ChangeEventsReloadTheListTheyName)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    Data::Connection *c = module->GetConnection();
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_source VALUES ('PIT2', 'South pit', 0, 0)"));
    send(LookupMessages::WM_UPDATE_SOURCE);
    EXPECT_EQ(lookups->FDMemTableSource->recordCount(), 2);
    c->execSQL(QStringLiteral("DELETE FROM vndrel30_source WHERE source = 'PIT1'"));
    send(LookupMessages::WM_DELETE_SOURCE);
    EXPECT_EQ(column(lookups->FDMemTableSource, "source"), QStringList{"PIT2"});
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_vehicle_type VALUES ('TANDEM', 'Tandem')"));
    send(LookupMessages::WM_DELETE_VEHICLE_TYPE);
    EXPECT_EQ(lookups->FDMemTableVehicleType->recordCount(), 3);
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate VALUES (4, 'w', 'w', 0.1, 0, 0)"));
    lookups->FDEventAlerter1Alert(nullptr, QStringLiteral("ADDTAXRATE"), {});
    EXPECT_EQ(lookups->TaxRateList.size(), 4u);

    // The triggers raise the names, and the alerter posts their messages to the lists.
    c->execSQL(QStringLiteral("CREATE TRIGGER company_changed AFTER INSERT ON vndrel30_company_info BEGIN "
                              "SELECT pg_notify('AddCompanyInfo', ''); END"));
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_company_info VALUES ('ABC', 'Second company', '', 0, 0)"));
    EXPECT_TRUE(WaitFor([&] { return lookups->FDMemTableCompanyInfo->recordCount() == 2; }, 1000));
}

// A change event's reload runs inside whatever the user is doing: a reload that fails shows no
// box there (boxes raised one inside the other held the program at its first start) and the
// list is read again a moment later.
TEST_F(DMLookupTablesTest, AChangeWhoseReloadFailsShowsNoBoxAndIsReadAgain)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    answerer = std::make_unique<DialogAnswerer>(); // the first connect's notice is not the road's
    Data::Connection *c = module->GetConnection();
    c->execSQL(QStringLiteral("ALTER TABLE vndrel30_source RENAME TO source_moved"));
    EXPECT_NO_THROW(send(LookupMessages::WM_UPDATE_SOURCE));
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(lookups->FDMemTableSource->recordCount(), 1) << "the list keeps its rows";
    c->execSQL(QStringLiteral("ALTER TABLE source_moved RENAME TO vndrel30_source"));
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_source VALUES ('PIT2', 'South pit', 0, 0)"));
    EXPECT_TRUE(WaitFor([&] { return lookups->FDMemTableSource->recordCount() == 2; }, 4 * TDMLookupTables::ChangeReloadRetryMs))
        << "the list is read again after the failure";
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
}

// A change that comes while another list is being reloaded (a box elsewhere lets the events
// through) does not reload inside that reload: it is taken in after it.
TEST_F(DMLookupTablesTest, AChangeDuringAReloadIsTakenInAfterIt)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    Data::Connection *c = module->GetConnection();
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_customer VALUES ('C3', 'Third')"));
    int customersDuringTheReload = -1;
    QMetaObject::Connection nested =
        QObject::connect(lookups->FDMemTableSource, &Data::Dataset::afterOpen, lookups.get(), [&](Data::Dataset *) {
            QObject::disconnect(nested);
            send(LookupMessages::WM_UPDATE_CUSTOMER);
            customersDuringTheReload = lookups->FDMemTableCustomer->recordCount();
        });
    send(LookupMessages::WM_UPDATE_SOURCE);
    EXPECT_EQ(customersDuringTheReload, 2) << "no reload inside the reload";
    EXPECT_TRUE(WaitFor([&] { return lookups->FDMemTableCustomer->recordCount() == 3; }, 5000)) << "the change is taken in after it";
}

// Work beside the window reads the lists on its thread (an export module its tax rates): a change
// notice that comes meanwhile does not replace a list under it, and is taken in once it is over.
TEST_F(DMLookupTablesTest, AChangeWhileWorkRunsBesideTheWindowIsTakenInAfterIt)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    Data::Connection *c = module->GetConnection();
    c->execSQL(QStringLiteral("INSERT INTO vndrel30_customer VALUES ('C3', 'Third')"));
    QSemaphore noticeTaken;
    int customersInTheWork = -1;
    bool besideTheWindow = false;
    QTimer::singleShot(0, lookups.get(), [&] {
        send(LookupMessages::WM_UPDATE_CUSTOMER);
        noticeTaken.release();
    });
    RunOnSideSession(
        *c, QStringLiteral("Invoices"), QStringLiteral("Writing the import file..."),
        [&](TSideWork &work) {
            besideTheWindow = work.Beside;
            ASSERT_TRUE(noticeTaken.tryAcquire(1, 30000)) << "the change notice never came";
            customersInTheWork = lookups->FDMemTableCustomer->recordCount();
        },
        0);
    ASSERT_TRUE(besideTheWindow);
    EXPECT_EQ(customersInTheWork, 2) << "the list was read again under the work";
    EXPECT_TRUE(WaitFor([&] { return lookups->FDMemTableCustomer->recordCount() == 3; }, 5000)) << "the change is taken in after it";
}

TEST_F(DMLookupTablesTest, AChangeThatComesWhenTheDatabaseModuleIsGoneIsDropped)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    // The program ends: its database module is freed while change messages are still queued.
    TDMDatabase *database = DMDatabase;
    DMDatabase = nullptr;
    EXPECT_NO_THROW(send(LookupMessages::WM_UPDATE_SOURCE));
    EXPECT_NO_THROW(send(LookupMessages::WM_UPDATE_MEASUREMENT_UNIT));
    DMDatabase = database;
    EXPECT_EQ(lookups->FDMemTableSource->recordCount(), 1) << "the list keeps its rows";
}

TEST_F(DMLookupTablesTest, ASecondInitializeOnTheSameSessionLoadsNothing)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_customer VALUES ('C3', 'Third')"));
    lookups->Initialize();
    EXPECT_EQ(lookups->FDMemTableCustomer->recordCount(), 2);
    EXPECT_EQ(LookupEventAlerter->GetNames().size(), 24);
    EXPECT_TRUE(LookupEventAlerter->GetActive());
}

TEST_F(DMLookupTablesTest, AFailingLoadKeepsTheRowsAndTheNextConnectTriesAgain)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    module->GetConnection()->execSQL(QStringLiteral("ALTER TABLE vndrel30_vehicle_type RENAME TO vehicle_type_gone"));
    EXPECT_THROW(lookups->Initialize(), Data::DbError);
    EXPECT_FALSE(lookups->IsInitialized());
    EXPECT_EQ(lookups->FDMemTableCustomer->recordCount(), 2) << "the lists before the failure are loaded";
    module->GetConnection()->execSQL(QStringLiteral("ALTER TABLE vehicle_type_gone RENAME TO vndrel30_vehicle_type"));
    lookups->Initialize();
    EXPECT_TRUE(lookups->IsInitialized());

    QFile::remove(QDir(dataFolder).filePath(QStringLiteral("SQL/DMSource/QuerySource.sql")));
    try {
        lookups->LoadSources();
        ADD_FAILURE() << "a missing script";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("QuerySource.sql"))) << error.message().toStdString();
    }
    EXPECT_EQ(lookups->FDMemTableSource->recordCount(), 1) << "the list keeps its rows";
}

TEST_F(DMLookupTablesTest, AfterReconnectingToASecondDatabaseItsTicketTablesShow)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    ASSERT_EQ(lookups->TicketTableNames, QStringList{"shipment_ticket"});

    module->ActionDatabaseDisconnectExecute();
    // Another database for the same data source, as the settings page switches it.
    module->GetConnectionSettings()->DatabaseFile = scratchFolder.filePath(QStringLiteral("second.sqlite"));
    module->ActionDatabaseConnectExecute();
    ASSERT_TRUE(module->IsConnected());
    ASSERT_TRUE(QFile::exists(scratchFolder.filePath(QStringLiteral("second.sqlite"))));
    for (const QString &statement : Data::SplitSqlScript(QString::fromUtf8(ReferenceTables)))
        module->GetConnection()->execSQL(statement);
    addTicketTable(QStringLiteral("receiving_ticket"));
    // What the main window does with the connect message; the lists see it themselves too.
    processPostedEvents();
    lookups->Initialize();
    EXPECT_EQ(lookups->TicketTableNames, QStringList{"receiving_ticket"});
    EXPECT_EQ(lookups->GetTicketTableName(), QStringLiteral("receiving_ticket"));
    EXPECT_TRUE(LookupEventAlerter->GetActive());
    EXPECT_EQ(LookupEventAlerter->GetConnection(), module->GetConnection());
}

TEST_F(DMLookupTablesTest, ANotifyOfUpdateTaxRateReloadsTheTaxRates)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    ASSERT_EQ(lookups->TaxRateList.size(), 3u);
    {
        QSqlDatabase other = scratchConnection(QStringLiteral("other-pc"));
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE vndrel30_tax_rate SET rate = 0.08 WHERE tax_id = 'x'")));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_notify('UpdateTaxRate', '')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
    ASSERT_TRUE(WaitFor([&] { return lookups->GetTaxRate(0)->Caption == QStringLiteral("x (8%)"); }, 1000))
        << lookups->GetTaxRate(0)->Caption.toStdString();
}

TEST_F(DMLookupTablesTest, ARestoredSessionReloadsTheLists)
{
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
    connectWithTables(QStringLiteral("shipment_ticket"));
    lookups->Initialize();
    const int pid = scalar(module->GetConnection(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
    {
        QSqlDatabase other = scratchConnection(QStringLiteral("other-pc"));
        QSqlQuery query(other);
        // A change made while the session is gone: its event never reaches this computer.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO vndrel30_ticket_number VALUES ('scrap_ticket', 'Scrap', 'T', '', '', '', '')")));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    answerer->setButton(Ui::mbYes);
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT 1")).toInt(), 1);
    EXPECT_TRUE(WaitFor([&] { return lookups->TicketTableNames.size() == 2; }, 1000)) << lookups->TicketTableNames.join(' ').toStdString();
    EXPECT_TRUE(LookupEventAlerter->GetActive());
}

TEST_F(DMLookupTablesTest, TheTicketPrinterPdfFolderStaysInsideItsBaseFolder)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    const QString base = scratchFolder.filePath(QStringLiteral("pdf"));
    Data::Connection *c = module->GetConnection();
    auto printerRow = [&](const QString &folder, int mask, const QString &format) {
        c->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number_printer SET pdf_folder = :f, pdf_folder_include = :m, "
                                  "pdf_folder_date_format = :d"),
                   {folder, mask, format});
        lookups->LoadTicketPrinters();
    };
    lookups->Initialize();
    lookups->LocateTicketTable(QStringLiteral("shipment_ticket"));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString computer = Sys::ComputerName();

    printerRow(base, 13, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), base + "/" + computer + "/shipment_ticket tickets/" + day);
    EXPECT_TRUE(QFileInfo(base + "/" + computer + "/shipment_ticket tickets/" + day).isDir());
    printerRow(base, 8, QString());
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), base) << "no date without a format";
    printerRow(QString(), 0, QString());
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), TDMFolderUtils().GetUserDataFolder());

    // A description is text of the ticket table, not a path.
    const struct {
        const char *description;
        const char *folder;
    } descriptions[] = {{"../../etc", "..-..-etc"}, {"a/b\\c:d", "a-b-c-d"}, {" Scale 2. ", "Scale 2"}};
    for (const auto &d : descriptions) {
        c->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number SET description = :d"), {QString::fromUtf8(d.description)});
        lookups->LoadTicketTables();
        printerRow(base, 4, QString());
        const QString folder = lookups->GetTicketPrinterPDFFolder();
        EXPECT_EQ(folder, base + "/" + QString::fromUtf8(d.folder)) << d.description;
        EXPECT_TRUE(QDir::cleanPath(folder).startsWith(base + "/")) << folder.toStdString();
    }
    // A description that leaves no folder name is refused: the row's own folder serves.
    c->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number SET description = '..'"));
    lookups->LoadTicketTables();
    printerRow(base, 4, QString());
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), base);

    // A folder that cannot be made falls back to the row's own folder.
    QFile blocker(scratchFolder.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    printerRow(blocker.fileName(), 1, QString());
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), blocker.fileName());
}

TEST_F(DMLookupTablesTest, EmptyListsGiveTheirDefaults)
{
    EXPECT_EQ(lookups->GetTicketTableName(), QString());
    EXPECT_EQ(lookups->GetTicketNumberCaption(), QString());
    EXPECT_EQ(lookups->GetInvoicePath(), QString());
    EXPECT_DOUBLE_EQ(lookups->GetMeasurementUnitFactor1(), 1.0);
    EXPECT_DOUBLE_EQ(lookups->GetTicketUnitFactor2(), 1.0);
    EXPECT_EQ(lookups->GetMeasurementUnitType(), 0);
    EXPECT_DOUBLE_EQ(lookups->GetCompanyLongitude(), 0.0);
    EXPECT_EQ(lookups->GetTicketPrinterPDFFolder(), QString());
    EXPECT_FALSE(lookups->IsWeightUnit(QStringLiteral("kg")));
    lookups->LocateCompany(QStringLiteral("ORV"));
    lookups->CopyTicketTablesTo(nullptr);
    EXPECT_THROW(lookups->GetTaxRate(0), VdError);
}

TEST_F(DMLookupTablesTest, CopiesAndListColumnsFollowTheLists)
{
    useFreshSqliteFile();
    connectWithTables(QStringLiteral("shipment_ticket"));
    GridAverageCharWidth = 7;
    lookups->Initialize();
    Data::MemTable copy;
    lookups->CopyTicketTablesTo(&copy);
    EXPECT_EQ(column(&copy, "table_name"), QStringList{"shipment_ticket"});
    lookups->CopyTicketPrintersTo(&copy);
    EXPECT_EQ(column(&copy, "description"), QStringList{"Office"});
    lookups->CopyTicketTablesTo(nullptr);

    Ui::EditRepositoryItem *customers = lookups->cxEditRepositoryLookupTableLookupComboBoxCustomer;
    EXPECT_EQ(customers->findListColumn(QStringLiteral("customer_id"))->width, 20 * 7) << "the field is narrower than 24";
    EXPECT_EQ(customers->findListColumn(QStringLiteral("name"))->width, 40 * 7);
    GridAverageCharWidth = 0;
}

// The lists read while another computer holds a table they read (its upgrade under way; on
// SQLite a write that holds the whole file): the first load and a reload after another
// computer's change wait beside the window, which goes on answering, say what they read with a
// Cancel, and take the rows once the lock goes; Cancel ends the wait, stops the statement on the
// server and keeps the rows the lists had.
enum class Server { SQLite, PostgreSQL, MariaDB };

class DMLookupTablesLockTest : public DMLookupTablesTest, public testing::WithParamInterface<Server> {
protected:
    bool pg() const { return GetParam() == Server::PostgreSQL; }
    bool sqlite() const { return GetParam() == Server::SQLite; }

    void SetUp() override
    {
        DMLookupTablesTest::SetUp();
        if (sqlite()) {
            const QString file = useFreshSqliteFile();
            connectWithTables(QStringLiteral("shipment_ticket"));
            holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-pc"));
            holder.setDatabaseName(file);
            ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
            return;
        }
        ASSERT_TRUE(useServer(pg() ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB));
        connectWithTables(QStringLiteral("shipment_ticket"));
        holder = scratchConnection(QStringLiteral("other-pc"));
    }

    void TearDown() override
    {
        release();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
        DMLookupTablesTest::TearDown();
    }

    // Another computer's session holds the materials table against every reader (on SQLite the
    // whole file, as a write under way does).
    void holdMaterials()
    {
        QSqlQuery query(holder);
        if (sqlite()) {
            ASSERT_TRUE(query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << query.lastError().text().toStdString();
        } else if (pg()) {
            ASSERT_TRUE(query.exec(QStringLiteral("BEGIN"))) << query.lastError().text().toStdString();
            ASSERT_TRUE(query.exec(QStringLiteral("LOCK TABLE vndrel30_material IN ACCESS EXCLUSIVE MODE")))
                << query.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(query.exec(QStringLiteral("LOCK TABLES vndrel30_material WRITE"))) << query.lastError().text().toStdString();
        }
    }
    void release()
    {
        if (holder.isOpen())
            QSqlQuery(holder).exec(GetParam() == Server::MariaDB ? QStringLiteral("UNLOCK TABLES") : QStringLiteral("ROLLBACK"));
    }
    // Another computer adds a material and commits it.
    void addMaterialElsewhere(const QString &code)
    {
        QSqlQuery query(holder);
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('%1', 'Elsewhere')").arg(code)))
            << query.lastError().text().toStdString();
    }
    // Sessions of this site's database that wait for a lock on a table (other sites on the same
    // server are none of its business); SQLite keeps no such list, and none is left there.
    int waitingSessions()
    {
        if (sqlite())
            return 0;
        QSqlQuery query(holder);
        const QString sql = pg() ? QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                                  "AND datname = current_database()")
                                 : QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                                  "WHERE state = 'Waiting for table metadata lock' AND db = DATABASE()");
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }
    // Cancel of the progress window once it shows, and the time from the click to the end of
    // the wait: well under a second on every engine (SQLite's busy time is 10 s).
    void cancelOnceShown()
    {
        QTimer::singleShot(1500, [this] {
            if (!shownProgress())
                return;
            cancelled.start();
            clickProgressCancel();
        });
    }
    static constexpr int CancelWithinMs = 1000;

    // Another computer adds a material and holds the table (the file) past the whole wait, let
    // go only once the reload is over: the window never waits on it, the list keeps its rows
    // without a box, and the next change once it is free reads it.
    void reloadHeldPastTheWholeWait()
    {
        answerer = std::make_unique<DialogAnswerer>();
        addMaterialElsewhere(QStringLiteral("SAND"));
        holdMaterials();
        BesideWaitWatch watch([] {});
        watch.release.stop();
        ASSERT_TRUE(watch.answers.listening()) << watch.answers.error().toStdString();
        EXPECT_NO_THROW(send(LookupMessages::WM_ADD_MATERIAL));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the held table";
        EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), QStringList{"GRAVEL"});
        EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
        release();
        send(LookupMessages::WM_ADD_MATERIAL);
        EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), (QStringList{"GRAVEL", "SAND"}));
    }

    QElapsedTimer cancelled;


    QSqlDatabase holder;
};

const char *const ReadingText = "Reading the lists of customers, materials, ticket tables and the other choices...";

TEST_P(DMLookupTablesLockTest, AFirstLoadThatWaitsForAnotherComputersLockLeavesTheWindowAnswering)
{
    holdMaterials();
    BesideWaitWatch watch([&] { release(); });
    ASSERT_TRUE(watch.answers.listening()) << watch.answers.error().toStdString();
    lookups->Initialize();
    const qint64 took = watch.since.elapsed();
    const ShownProgress &shown = watch.shown;

    EXPECT_GE(took, 2500) << "the load did not wait for the lock";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the server";
    EXPECT_EQ(shown.title, "Database");
    EXPECT_EQ(shown.text, ReadingText);
    EXPECT_TRUE(shown.canCancel);
    ASSERT_TRUE(lookups->IsInitialized());
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), QStringList{"GRAVEL"});
    EXPECT_EQ(column(lookups->FDMemTableCustomer, "customer_id"), (QStringList{"C1", "C2"}));
    EXPECT_EQ(lookups->TicketTableNames, QStringList{"shipment_ticket"});
    EXPECT_EQ(lookups->GetCompanyID(), QStringLiteral("ORV"));
    ASSERT_EQ(lookups->TaxRateList.size(), 3u);
    // The labels of the lists' scripts came with the rows.
    EXPECT_EQ(lookups->FDMemTableVehicleType->fieldByName(QStringLiteral("type"))->displayLabel(), QStringLiteral("Vehicle Type"));
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000)) << "the progress window stays after the load";
    // The lists follow their change events on the module's session, as after any load.
    EXPECT_EQ(LookupEventAlerter->GetConnection(), module->GetConnection());
}

TEST_P(DMLookupTablesLockTest, CancelEndsTheWaitStopsTheStatementAndTheNextConnectReadsTheLists)
{
    holdMaterials();
    cancelOnceShown();
    QString told;
    try {
        lookups->Initialize();
        ADD_FAILURE() << "the load ended as if the lists were read";
    } catch (const VdError &error) {
        told = error.message();
    }
    ASSERT_TRUE(cancelled.isValid()) << "no progress window to cancel";
    EXPECT_LT(cancelled.elapsed(), CancelWithinMs) << "Cancel did not end the wait at once";
    EXPECT_EQ(told, QStringLiteral("Reading the lists of customers, materials, ticket tables and the other choices was cancelled. "
                                   "They are read again at the next connect."));
    EXPECT_FALSE(lookups->IsInitialized());
    EXPECT_EQ(lookups->FDMemTableMaterial->recordCount(), 0);
    // Nothing of the load is left waiting on the server, though the lock is still held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitingSessions() == 0; }, 3000)) << waitingSessions();
    // Nor was the stopped statement told as a failure of the database.
    EXPECT_TRUE(alertTexts().filter(QRegularExpression(QStringLiteral("cancel|interrupt"), QRegularExpression::CaseInsensitiveOption)).isEmpty())
        << alertTexts().join('\n').toStdString();

    release();
    lookups->Initialize();
    ASSERT_TRUE(lookups->IsInitialized());
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), QStringList{"GRAVEL"});
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer")).toInt(), 2);
}

// Another computer adds a material, its change notice comes, and the materials table is held
// meanwhile: the reload waits beside the window, which answers, says which list it reads, and
// the list shows the new row once the table is let go.
TEST_P(DMLookupTablesLockTest, AReloadAfterAnotherComputersChangeWaitsBesideTheWindowAndShowsTheNewRow)
{
    lookups->Initialize();
    answerer = std::make_unique<DialogAnswerer>();
    addMaterialElsewhere(QStringLiteral("SAND"));
    holdMaterials();
    BesideWaitWatch watch([&] { release(); });
    ASSERT_TRUE(watch.answers.listening()) << watch.answers.error().toStdString();
    send(LookupMessages::WM_ADD_MATERIAL);
    const qint64 took = watch.since.elapsed();

    EXPECT_GE(took, 2500) << "the reload did not wait for the lock";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the server";
    EXPECT_EQ(watch.shown.title, "Database");
    EXPECT_EQ(watch.shown.text, "Reading the list of materials...");
    EXPECT_TRUE(watch.shown.canCancel);
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), (QStringList{"GRAVEL", "SAND"}));
    EXPECT_EQ(lookups->FDMemTableMaterial->fieldByName(QStringLiteral("material_code"))->displayLabel(), QStringLiteral("Material ID"));
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return shownProgress() == nullptr; }, 2000)) << "the progress window stays after the reload";
}

// Cancel of a reload keeps the rows the list had and raises no box; the next change reads it.
TEST_P(DMLookupTablesLockTest, ACancelledReloadKeepsTheListsRowsAndTheNextChangeReadsIt)
{
    lookups->Initialize();
    answerer = std::make_unique<DialogAnswerer>();
    addMaterialElsewhere(QStringLiteral("SAND"));
    holdMaterials();
    cancelOnceShown();
    EXPECT_NO_THROW(send(LookupMessages::WM_UPDATE_MATERIAL));
    ASSERT_TRUE(cancelled.isValid()) << "no progress window to cancel";
    EXPECT_LT(cancelled.elapsed(), CancelWithinMs) << "Cancel did not end the wait at once";
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), QStringList{"GRAVEL"});
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitingSessions() == 0; }, 3000)) << waitingSessions();
    release();
    send(LookupMessages::WM_UPDATE_MATERIAL);
    EXPECT_EQ(column(lookups->FDMemTableMaterial, "material_code"), (QStringList{"GRAVEL", "SAND"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DMLookupTablesLockTest, testing::Values(Server::SQLite, Server::PostgreSQL, Server::MariaDB),
                         [](const testing::TestParamInfo<Server> &info) {
                             switch (info.param) {
                             case Server::SQLite: return "SQLite";
                             case Server::PostgreSQL: return "PostgreSQL";
                             case Server::MariaDB: return "MariaDB";
                             }
                             return "";
                         });


// Another program holds the SQLite file for longer than a session beside the window waits to
// open on it: the reload gives up beside the window, the window never waits on the file itself,
// the list keeps its rows without a box, and the next change once the file is free reads it.
class DMLookupTablesHeldFileTest : public DMLookupTablesLockTest {};

TEST_P(DMLookupTablesHeldFileTest, AReloadThatCannotOpenItsSessionBesideNeverWaitsOnTheWindowsThread)
{
    lookups->Initialize();
    reloadHeldPastTheWholeWait();
}

INSTANTIATE_TEST_SUITE_P(File, DMLookupTablesHeldFileTest, testing::Values(Server::SQLite), [](const testing::TestParamInfo<Server> &) { return "SQLite"; });

// A server that refuses the program a second session (the site's login may hold only so many at
// once): the lists are read over the program's own session, on the window's thread. Another
// computer holds the materials table as its change notice comes: the window waited the whole
// lock wait on it, frozen. It waits a moment at most; the list keeps its rows without a box, and
// the next change once the table is free reads it.
class DMLookupTablesRefusedSessionTest : public DMLookupTablesLockTest {
protected:
    void SetUp() override
    {
        DMLookupTablesTest::SetUp();
        ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
        role = QStringLiteral("vdt_clerk_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        adminExec(ScratchDatabase::Engine::PostgreSQL, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk-pw'").arg(role));
        adminExec(ScratchDatabase::Engine::PostgreSQL, QStringLiteral("GRANT ALL ON DATABASE %1 TO %2").arg(scratch->name(), role));
        {
            QSqlDatabase own = scratchConnection(QStringLiteral("grants"));
            ASSERT_TRUE(QSqlQuery(own).exec(QStringLiteral("GRANT ALL ON SCHEMA public TO %1").arg(role)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("grants"));
        editDataSource([&](TFDConnectionSettings &s) {
            s.User_Name = role;
            s.Password = QStringLiteral("clerk-pw");
        });
        connectWithTables(QStringLiteral("shipment_ticket"));
        holder = scratchConnection(QStringLiteral("other-pc"));
    }
    void TearDown() override
    {
        DMLookupTablesLockTest::TearDown();
        scratch.reset();
        adminExec(ScratchDatabase::Engine::PostgreSQL, QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }
    // From now on the login may hold the program's own session alone: any other it holds (one
    // kept beside the window) is ended, and a new one refused.
    void refuseASecondSession()
    {
        const int own = scalar(module->GetConnection(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
        adminExec(ScratchDatabase::Engine::PostgreSQL, QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 1").arg(role));
        adminExec(ScratchDatabase::Engine::PostgreSQL,
                  QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1' AND pid <> %2").arg(role).arg(own));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = current_user")).toInt() == 1; },
            10000));
    }
    QString role;
};

TEST_P(DMLookupTablesRefusedSessionTest, AReloadOverTheProgramsOwnSessionNeverFreezesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(refuseASecondSession());
    lookups->Initialize();
    ASSERT_TRUE(lookups->IsInitialized()) << alertTexts().join('\n').toStdString();
    reloadHeldPastTheWholeWait();
}

// A screen's list read as it opens, on the same server: read over the program's own session
// (the refusal was told as the screen's failure, in the server's words); a table held meanwhile
// fails the read as a lock time-out within a moment, the window answering.
TEST_P(DMLookupTablesRefusedSessionTest, AScreensListIsReadOverTheProgramsOwnSessionAndAHoldEndsItAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(refuseASecondSession());
    Data::Query list;
    list.setConnection(module->GetConnection());
    list.updateOptions().readOnly = true;
    list.setSql(QStringLiteral("SELECT material_code FROM vndrel30_material"));
    ASSERT_NO_THROW(OpenReadRowsBesideTheWindow(list, QStringLiteral("Reading the materials...")));
    EXPECT_EQ(list.recordCount(), 1);
    list.close();

    holdMaterials();
    BesideWaitWatch watch([] {});
    watch.release.stop();
    ASSERT_TRUE(watch.answers.listening()) << watch.answers.error().toStdString();
    bool lockTimedOut = false;
    try {
        OpenReadRowsBesideTheWindow(list, QStringLiteral("Reading the materials..."));
    } catch (const Data::DbError &error) {
        lockTimedOut = TLockWait::IsLockTimeout(error, Data::Engine::PostgreSQL);
    }
    EXPECT_TRUE(lockTimedOut) << "the held table was not told as held";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window's thread waited on the held table";
    EXPECT_FALSE(list.isActive());
    release();
    ASSERT_NO_THROW(OpenReadRowsBesideTheWindow(list, QStringLiteral("Reading the materials...")));
    EXPECT_EQ(list.recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Server, DMLookupTablesRefusedSessionTest, testing::Values(Server::PostgreSQL),
                         [](const testing::TestParamInfo<Server> &) { return "PostgreSQL"; });

} // namespace
