/*
 * Tests the truck module: its trailer and description lists, the allowed weight, the storing of
 * tares, the move of trucks from legacy tables and the behaviour while another session holds a
 * lock. Most tests drive the module through QueryTruck or StoreTare and then compare the dataset
 * with what SQL finds in the table. The migration tests build an earlier layout by SQL, run
 * UpdateMasterDataSchemas, and use restart() to show that a second start changes nothing more. The
 * lock tests extend the plain truck fixture and store the same tare twice, once while it is held
 * and once after.
 */
#include <QDateTime>
#include <QWidget>
#include <QSqlQuery>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/Schema/SchemaRunner.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"

namespace {

// The fixture owns the module but does not create it in SetUp: a test first chooses its database
// and connects, then calls makeTrucks(). The field and addTruck helpers go through trucks and need
// that call to have been made.
class TruckTest : public MasterDataFixture {
protected:
    // The fixture keeps ownership; the returned pointer is valid until the next makeTrucks() or
    // TearDown.
    TDMTruck *makeTrucks()
    {
        trucks.reset(Ui::Create<TDMTruck>(nullptr, 0));
        return trucks.get();
    }

    void TearDown() override
    {
        // The module goes before the base fixture takes down the connection it uses.
        trucks.reset();
        MasterDataFixture::TearDown();
    }

    Data::Field *field(const char *name) const { return trucks->QueryTruck->fieldByName(QLatin1String(name)); }

    void addTruck(const QString &id, const QString &vehicleType, int tare = 0, int trailer1 = 0, int trailer2 = 0)
    {
        appendRow(trucks->QueryTruck, {{"truck_id", id}, {"vehicle_type", vehicleType}, {"tare", tare},
                                       {"trailer_1_tare", trailer1}, {"trailer_2_tare", trailer2}});
    }

    // Compares whole alert texts, not parts of them, so a notice for T-17 does not count as one
    // for T-1.
    bool tareNoticeShown(const QString &id) const
    {
        return alertTexts().contains(QStringLiteral(": Updated tare weight for ") + id);
    }

    std::unique_ptr<TDMTruck> trucks;
};

TEST_F(TruckTest, BothTrailerListsHoldEveryTrailerWhateverItsLetterCase)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    addTruck(QStringLiteral("T-1"), QStringLiteral("TRUCK"));
    addTruck(QStringLiteral("TR-1"), QStringLiteral("TRAILER"));
    addTruck(QStringLiteral("TR-2"), QStringLiteral("Trailer"));
    addTruck(QStringLiteral("TR-3"), QStringLiteral("trailer"));
    // These two rows have a description but no vehicle type, while the four above have a type but
    // no description. Neither of the two may turn up in a trailer list.
    appendRow(trucks->QueryTruck, {{"truck_id", QStringLiteral("T-2")}, {"description", QStringLiteral("Tandem")}});
    appendRow(trucks->QueryTruck, {{"truck_id", QStringLiteral("T-3")}, {"description", QStringLiteral("Tandem")}});
    // The lists are compared after a refresh, so they reflect all six stored rows.
    trucks->QueryTruck->refresh();

    const QStringList trailers{"TR-1", "TR-2", "TR-3"};
    EXPECT_EQ(column(trucks->FDMemTableTrailer1, "truck_id"), trailers);
    EXPECT_EQ(column(trucks->FDMemTableTrailer2, "truck_id"), trailers);
    EXPECT_EQ(trucks->FDMemTableTrailer1->fieldByName(QStringLiteral("truck_id"))->displayLabel(), QStringLiteral("Trailer ID"));
    EXPECT_THROW(trucks->FDMemTableTrailer1->edit(), VdError) << "the trailer lists are copies";
    // Empty and missing descriptions stay out of the pick list; a repeated one shows once.
    EXPECT_EQ(column(trucks->FDMemTableDescription, "description"), QStringList{"Tandem"});
}

TEST_F(TruckTest, TheAllowedWeightIsTheLowerOfTwoSetWeightsOrTheOneThatIsSet)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    addTruck(QStringLiteral("T-1"), QStringLiteral("TRUCK"));
    struct Case {
        int agw, rgw, allowed;
    };
    // A weight of 0 means not set. A plain minimum would turn 80000 and 0 into 0, where 80000 is
    // expected; with both set, 63500 wins over 80000.
    for (const Case &c : {Case{80000, 63500, 63500}, Case{80000, 0, 80000}, Case{0, 63500, 63500}, Case{0, 0, 0}}) {
        trucks->QueryTruck->edit();
        field("agw")->setAsInteger(c.agw);
        field("rgw")->setAsInteger(c.rgw);
        EXPECT_EQ(field("allowed")->asInteger(), c.allowed) << c.agw << " / " << c.rgw;
        trucks->QueryTruck->post();
    }
    // The last case, 0 and 0, was posted over an allowed weight of 63500, so the stored column has
    // to go back to 0 as well.
    EXPECT_EQ(count(QStringLiteral("SELECT allowed FROM vndrel30_truck WHERE truck_id = 'T-1'")), 0);
}

TEST_F(TruckTest, StoringAWeighedTareForANewTruckMakesItsRow)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    // Only the filter text is set here, and the test does not turn filtering on itself. StoreTare
    // has to leave it on when it returns.
    trucks->QueryTruck->setFilter(QStringLiteral("vehicle_type <> 'TRAILER'"));
    // One second of slack, so that a tare_date kept in whole seconds does not seem earlier than
    // the start of the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The arguments are the truck's id, the tare, whether it was entered by hand, the data source
    // to store through and whether it is a trailer. T-17 has no row yet, so the call has to add
    // one.
    trucks->StoreTare(QStringLiteral("T-17"), 14500, false, trucks->DataSourceTruck, false);
    EXPECT_TRUE(trucks->QueryTruck->filtered()) << "the weighing screen's filter is on again";
    // With the filter off, locate searches all trucks and not just those the weighing screen would
    // list.
    trucks->QueryTruck->setFiltered(false);

    ASSERT_TRUE(trucks->QueryTruck->locate(QStringLiteral("truck_id"), QStringLiteral("T-17")));
    EXPECT_EQ(field("tare")->asInteger(), 14500);
    EXPECT_EQ(field("total_tare")->asInteger(), 14500);
    EXPECT_EQ(field("manual_tare")->asInteger(), 0);
    EXPECT_GE(field("tare_date")->asDateTime(), before);
    EXPECT_EQ(field("use_stored_tare")->asInteger(), 0) << "the new-row defaults";
    EXPECT_EQ(count(QStringLiteral("SELECT total_tare FROM vndrel30_truck WHERE truck_id = 'T-17'")), 14500);
    EXPECT_TRUE(tareNoticeShown(QStringLiteral("T-17"))) << alertTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TruckTest, StoringAManualTareKeepsTheTrailerTaresInTheTotal)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    addTruck(QStringLiteral("T-5"), QStringLiteral("TRUCK"), 12000, 3000, 2500);
    // 12000 + 3000 + 2500 = 17500, calculated by the module while the row was entered.
    ASSERT_EQ(field("total_tare")->asInteger(), 17500);
    trucks->QueryTruck->first();

    trucks->StoreTare(QStringLiteral("T-5"), 13000, true, trucks->DataSourceTruck, false);
    // Only the truck's own part changes: 13000 + 3000 + 2500 = 18500. The row count below shows
    // that the existing row was updated and no second T-5 added.
    EXPECT_EQ(count(QStringLiteral("SELECT total_tare FROM vndrel30_truck WHERE truck_id = 'T-5'")), 18500);
    EXPECT_EQ(count(QStringLiteral("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'T-5'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 1);
}

TEST_F(TruckTest, ATareStoredForANewTrailerIsATrailerAtOnceAndAnExistingOneKeepsItsType)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    addTruck(QStringLiteral("TR-1"), QStringLiteral("Trailer"), 6000);
    trucks->StoreTare(QStringLiteral("TR-9"), 5200, false, trucks->DataSourceTruck, true);
    // Read without a refresh: storing the tare alone must bring TR-9 into the list, which requires
    // the new row to have the trailer type.
    EXPECT_EQ(column(trucks->FDMemTableTrailer1, "truck_id"), (QStringList{"TR-1", "TR-9"}));
    trucks->StoreTare(QStringLiteral("TR-1"), 6100, false, trucks->DataSourceTruck, true);
    // The trailer flag sets the type of a new row only. TR-1 keeps its own spelling "Trailer" when
    // its tare is stored again.
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT vehicle_type FROM vndrel30_truck WHERE truck_id = 'TR-1'")).toString(),
              QStringLiteral("Trailer"));
}

// The notice tells the operator the tare was kept: a row the database refuses is not kept.
TEST_F(TruckTest, ATareTheDatabaseRefusesShowsTheErrorAndNoStoredNotice)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    // RAISE(ABORT) makes SQLite refuse each insert with this text. The trigger is created after
    // the module, once the truck table is there to attach it to.
    module->GetConnection()->execSQL(
        QStringLiteral("CREATE TRIGGER refuse_trucks BEFORE INSERT ON vndrel30_truck BEGIN SELECT RAISE(ABORT, 'trucks are locked'); END"));
    // The refusal does not leave StoreTare as an exception; it reaches the operator as one dialog
    // that carries the database's own text.
    trucks->StoreTare(QStringLiteral("T-17"), 14500, false, trucks->DataSourceTruck, false);
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().contains(QStringLiteral("trucks are locked")));
    EXPECT_FALSE(tareNoticeShown(QStringLiteral("T-17")));
    // A row left pending would be sent again with the next update.
    EXPECT_FALSE(trucks->QueryTruck->updatesPending());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 0);
}

TEST_F(TruckTest, TypingBackTheStoredTareRestoresTheTareMethodAndDate)
{
    useFreshSqliteFile();
    connected();
    makeTrucks();
    addTruck(QStringLiteral("T-1"), QStringLiteral("TRUCK"), 12000);
    // The method and date are set behind the module's back to values that an edit made now could
    // not produce. The refresh then makes them the stored values that the module compares with.
    module->GetConnection()->execSQL(QStringLiteral("UPDATE vndrel30_truck SET manual_tare = 0, tare_date = '2024-01-02 03:04:05'"));
    trucks->QueryTruck->refresh();
    const QVariant storedDate = field("tare_date")->value();

    trucks->QueryTruck->edit();
    field("tare")->setAsInteger(12500);
    // A tare that differs from the stored one counts as typed by hand and gets a new date. Typing
    // 12000 again must bring back both stored values, not just the number.
    EXPECT_EQ(field("manual_tare")->asInteger(), 1);
    EXPECT_NE(field("tare_date")->value(), storedDate);
    field("tare")->setAsInteger(12000);
    EXPECT_EQ(field("manual_tare")->asInteger(), 0);
    EXPECT_EQ(field("tare_date")->value(), storedDate);
    EXPECT_EQ(field("total_tare")->asInteger(), 12000);
    // Nothing of this edit is kept, so T-1 still has its stored 12000 in the second half.
    trucks->QueryTruck->cancel();

    // Choosing a trailer copies its tare; its own tare typed in the inspector sets the method.
    addTruck(QStringLiteral("TR-2"), QStringLiteral("TRAILER"), 4100);
    trucks->QueryTruck->refresh();
    // Adding TR-2 moved the dataset away from T-1, so the truck has to be found again before it is
    // edited.
    ASSERT_TRUE(trucks->QueryTruck->locate(QStringLiteral("truck_id"), QStringLiteral("T-1")));
    trucks->QueryTruck->edit();
    field("trailer_1")->setAsString(QStringLiteral("TR-2"));
    trucks->TrailerChosen(1);
    EXPECT_EQ(field("trailer_1_tare")->asInteger(), 4100);
    // The truck's 12000 and the trailer's 4100 give 16100.
    EXPECT_EQ(field("total_tare")->asInteger(), 16100);
    field("tare")->setAsInteger(0);
    trucks->TruckTrailerTareEdited(1, QStringLiteral("2600"));
    EXPECT_EQ(field("manual_tare")->asInteger(), 0) << "no own tare";
    trucks->TruckTrailerTareEdited(2, QStringLiteral("x"));
    EXPECT_EQ(field("trailer_2_tare")->asInteger(), 0) << "text that is no number counts as 0";
    trucks->QueryTruck->cancel();
}

class TruckMigrationTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    // Makes the tables of the previous version, after connected() and before
    // UpdateMasterDataSchemas, which should find and migrate them. The three trucks cover an order
    // with a customer (O-1), an order missing from the contract table (O-9) and no order at all.
    void makeLegacyTables()
    {
        // PostgreSQL has no BLOB type; its binary column is BYTEA.
        const QString blob = GetParam() == TestEngine::PostgreSQL ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        const QString script = QStringLiteral(
                                   "CREATE TABLE truck (truck_id VARCHAR(24), owner VARCHAR(24), tare INTEGER, contract_id VARCHAR(24), "
                                   "use_last_contract INTEGER, image_driver %1);"
                                   "CREATE TABLE contract (contract_id VARCHAR(24), customer_id VARCHAR(24));"
                                   "INSERT INTO contract VALUES ('O-1', 'C-1');"
                                   "INSERT INTO truck VALUES ('T-3', 'ACME', 13000, 'O-1', 1, NULL);"
                                   "INSERT INTO truck VALUES ('T-1', 'ACME', 11000, 'O-9', 0, NULL);"
                                   "INSERT INTO truck VALUES ('T-2', NULL, 12000, NULL, 1, NULL);"
                                   "CREATE TABLE tare_log (truck_id VARCHAR(24), tare INTEGER, tare_date TIMESTAMP);"
                                   "INSERT INTO tare_log VALUES ('T-1', 11000, '2023-05-06 07:08:09');")
                                   .arg(blob);
        for (const QString &statement : Data::SplitSqlScript(script))
            module->GetConnection()->execSQL(statement);
    }
};

// A database of the previous version: its trucks move into the new table once, the old table
// keeps its rows under the vndrel15_ name and a view takes its old name.
TEST_P(TruckMigrationTest, ALegacyTruckTableMigratesOnceAndAViewTakesItsName)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    makeLegacyTables();
    UpdateMasterDataSchemas();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 3);
    // Migrated trucks go on using their stored tare, while a new row starts with 0 in this column.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE use_stored_tare = 1")), 3);
    // The legacy truck table has no customer. It is found through the order: T-3 points to O-1,
    // and contract gives C-1 for it.
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT customer_id FROM vndrel30_truck WHERE truck_id = 'T-3'")).toString(),
              QStringLiteral("C-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = 'T-1' AND contract_id IS NULL")), 1)
        << "an order that gives no customer is forgotten";
    EXPECT_TRUE(module->TableExists(QStringLiteral("vndrel15_truck")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel15_truck")), 3);
    // TableExists must not count the view that now has this name, or the next start would take it
    // for a legacy table.
    EXPECT_FALSE(module->TableExists(QStringLiteral("truck")));
    EXPECT_TRUE(module->ViewExists(QStringLiteral("truck")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM truck")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_tare_log")), 1);
    EXPECT_TRUE(module->ViewExists(QStringLiteral("tare_log")));
    EXPECT_TRUE(alertTexts().contains(QStringLiteral("Database: Migrating the Truck Table")));

    restart();
    UpdateMasterDataSchemas();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 3) << "the view of the old name starts no second migration";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_tare_log")), 1);
}

// A copy that fails leaves everything as it was, so the next start migrates again from the
// old table, and only once.
TEST_P(TruckMigrationTest, AFailedMigrationLeavesTheOldTableToMigrateAgain)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    makeLegacyTables();
    // The second T-1 makes the copy fail, although the other rows could be moved on their own.
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO truck VALUES ('T-1', 'TWIN', 1, NULL, 0, NULL)"));
    EXPECT_THROW(UpdateMasterDataSchemas(), VdError) << "two trucks of one id cannot both move";
    EXPECT_TRUE(module->TableExists(QStringLiteral("truck")));
    EXPECT_FALSE(module->TableExists(QStringLiteral("vndrel15_truck")));
    // The new table exists but is empty: rows copied before the failure are undone too. Rows left
    // behind would collide with the next try.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 0);

    // Removing the duplicate leaves the three trucks that makeLegacyTables inserted, and the
    // second run moves them all.
    module->GetConnection()->execSQL(QStringLiteral("DELETE FROM truck WHERE owner = 'TWIN'"));
    UpdateMasterDataSchemas();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 3);
    EXPECT_TRUE(module->TableExists(QStringLiteral("vndrel15_truck")));
}

// A database made before a truck's driver held the ticket's 60 characters: the upgrade keeps
// its trucks (and, on SQLite, their row numbers and the triggers that tell other computers),
// and a driver of 60 characters is stored and read back whole while a 61st is refused in words.
TEST_P(TruckMigrationTest, AnUpgradeWidensTheDriverToTheTicketsAndKeepsTheTrucks)
{
    REQUIRE_ENGINE(GetParam());
    connected();
    UpdateMasterDataSchemas();
    Data::Connection *db = module->GetConnection();
    // Back to the older layout: a driver of 24 characters, its upgrade not yet run.
    switch (GetParam()) {
    // SQLite cannot change a column's type in place, so the table is dropped and made again from
    // its own create script with the narrower driver.
    case TestEngine::SQLite: {
        const QString folder = QDir(module->GetSQLFolderName()).filePath(QStringLiteral("DMTruck"));
        QString create = ReadScriptText(QDir(folder).filePath(QStringLiteral("vndrel30_truck_Create.sql")));
        // Without this text the replace would do nothing, and the test would pass on a table that
        // is already wide.
        ASSERT_TRUE(create.contains(QStringLiteral("driver VARCHAR(60)")));
        create.replace(QStringLiteral("driver VARCHAR(60)"), QStringLiteral("driver VARCHAR(24)"));
        db->execSQL(QStringLiteral("DROP TABLE vndrel30_truck"));
        module->SchemaRunner().ExecuteScriptText(create, QStringLiteral("older layout"));
        // SQLite drops a table's triggers together with the table, so they are made again before
        // the upgrade has to keep them.
        module->SchemaRunner().ExecuteScriptText(ReadScriptText(QDir(folder).filePath(QStringLiteral("trigger_vndrel30_truck.sql"))),
                                                 QStringLiteral("older triggers"));
        break;
    }
    case TestEngine::PostgreSQL:
        // PostgreSQL refuses to change the type of a column that a view uses, so the view is
        // dropped around the change.
        db->execSQL(QStringLiteral("DROP VIEW truck"));
        db->execSQL(QStringLiteral("ALTER TABLE vndrel30_truck ALTER COLUMN driver TYPE VARCHAR(24)"));
        db->execSQL(QStringLiteral("CREATE VIEW truck AS SELECT * FROM vndrel30_truck"));
        break;
    case TestEngine::MariaDB: db->execSQL(QStringLiteral("ALTER TABLE vndrel30_truck MODIFY COLUMN driver VARCHAR(24)")); break;
    }
    // The view of the old table's name, which every database keeps, reads the table's columns.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM truck")), 0);
    // The upgrade script is recorded here once it has run. With its row gone, the next start runs
    // it again.
    db->execSQL(QStringLiteral("DELETE FROM vndrel30_systab WHERE object_name = 'vndrel30_truck_01_driver_width_Alter.sql'"));
    const QString driver24 = QStringLiteral("Bartholomew Q. Fairweath");
    db->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, driver, tare) VALUES ('T-7', '%1', 12000)").arg(driver24));
    db->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, driver, tare) VALUES ('T-9', NULL, 13000)"));
    const int keptNumber = count(QStringLiteral("SELECT row_id FROM vndrel30_truck WHERE truck_id = 'T-7'"));
    // T-9 gets the later number and is then deleted. A rebuild that continued from the highest
    // number still in the table would hand it out again: with T-7 at 1 and T-9 at 2, the next
    // truck must get at least 3.
    const int deletedNumber = count(QStringLiteral("SELECT row_id FROM vndrel30_truck WHERE truck_id = 'T-9'"));
    db->execSQL(QStringLiteral("DELETE FROM vndrel30_truck WHERE truck_id = 'T-9'"));

    restart();
    UpdateMasterDataSchemas();
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join('\n').toStdString();
    // The connection is fetched again after the restart rather than used through the earlier
    // pointer.
    db = module->GetConnection();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT driver FROM vndrel30_truck WHERE truck_id = 'T-7' AND tare = 12000 AND row_id = %1").arg(keptNumber))
                  .toString(),
              driver24);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM truck")), 1) << "the view of the old name is there again";
    if (GetParam() == TestEngine::SQLite) {
        // Three triggers have to be on the table after the upgrade, or changes to trucks would no
        // longer be announced to other computers.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'vndrel30_truck'")), 3);
    }

    // Through the trucks' list, as the editor stores a truck.
    std::unique_ptr<TDMTruck> trucks(Ui::Create<TDMTruck>(nullptr, 0));
    const auto field = [&trucks](const char *name) { return trucks->QueryTruck->fieldByName(QLatin1String(name)); };
    EXPECT_EQ(field("driver")->size(), 60);
    const QString driver60 = QStringLiteral("Maximilian Alexander Fitzgerald-Worthington of Upper Dunmore");
    ASSERT_EQ(driver60.size(), 60);
    trucks->QueryTruck->append();
    field("truck_id")->setAsString(QStringLiteral("T-8"));
    field("driver")->setAsString(driver60);
    try {
        // The 61st character is refused when the value is set, not at the post. The field keeps
        // the 60 characters it had, and the post below stores those.
        field("driver")->setAsString(driver60 + QLatin1Char('s'));
        ADD_FAILURE() << "a driver of 61 characters was taken";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The value of \"%1\" is 61 characters long; the field holds at most 60 characters.")
                                       .arg(field("driver")->displayLabel()));
    }
    trucks->QueryTruck->post();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT driver FROM vndrel30_truck WHERE truck_id = 'T-8'")).toString(), driver60);
    EXPECT_GT(count(QStringLiteral("SELECT row_id FROM vndrel30_truck WHERE truck_id = 'T-8'")), deletedNumber) << "a deleted truck's number is not given again";

    restart();
    UpdateMasterDataSchemas();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), 2) << "the upgrade runs once";
}

INSTANTIATE_TEST_SUITE_P(Engines, TruckMigrationTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

// A tare a weighing screen stores into the trucks while another computer holds the truck's row
// (an existing truck) or the trucks' table (a truck the list does not know yet) past the site's
// lock wait: the window answers while it waits, the operator is told once, no "Updated tare"
// notice, nothing stored and nothing left pending or in edit for the screen's next weighing, the
// screen's filter on again; let go, the same tare goes in.
class TareHeldByOtherComputer : public TruckTest, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        TruckTest::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connected();
        // The site's lock wait is part of the connection settings, so the restart has to follow
        // before it applies to the session under test.
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWait(GetParam()); });
        restart();
        UpdateMasterDataSchemas();
        // T-5 is inserted before the module is created, so the list knows it; T-17 is left out on
        // purpose.
        module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, total_tare) VALUES ('T-5', 'TRUCK', 12000, 12000)"));
        makeTrucks();
        trucks->QueryTruck->setFilter(QStringLiteral("vehicle_type <> 'TRAILER'"));
        trucks->QueryTruck->setFiltered(true);
        window.show();
    }
    QWidget window;
};

TEST_P(TareHeldByOtherComputer, IsToldOnceStoresNothingLeavesNothingPendingAndGoesInOnceLetGo)
{
    const QString inUse = QString::fromLatin1(TDMReferenceTable::RowInUseMessage);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    struct Case {
        const char *truck;
        bool listed;
    };
    for (const Case &c : {Case{"T-5", true}, Case{"T-17", false}}) {
        const QString truck = QLatin1String(c.truck);
        SCOPED_TRACE(c.truck);
        HeldByOtherComputer other(*module->GetConnection());
        // A row can be held only if it exists. For T-17 the whole table is held instead, so that
        // its insert has to wait.
        if (c.listed)
            other.hold(QStringLiteral("SELECT truck_id FROM vndrel30_truck WHERE truck_id = 'T-5'"));
        else
            other.holdTable(QStringLiteral("vndrel30_truck"));
        // Dialogs and alerts add up over both cases, so each case looks only at what came after
        // these counts.
        const qsizetype told = dialogs().size();
        const qsizetype noticesBefore = alertTexts().size();
        const auto tareNoticeSince = [&] { return alertTexts().mid(noticesBefore).contains(QStringLiteral(": Updated tare weight for ") + truck); };
        // This reading is dropped, so that the one after StoreTare is about the store alone.
        WindowAnswers::longestStallMs();
        trucks->StoreTare(truck, 14500, true, trucks->DataSourceTruck, false);
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the truck waited";
        EXPECT_EQ(dialogs().mid(told), QStringList{inUse}) << dialogs().mid(told).join(" | ").toStdString();
        EXPECT_FALSE(tareNoticeSince()) << "told stored while it was not";
        EXPECT_EQ(trucks->QueryTruck->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(trucks->QueryTruck->updatesPending()) << "a tare left pending goes in with the next truck";
        EXPECT_TRUE(trucks->QueryTruck->filtered()) << "the weighing screen's filter is on again";
        other.letGo();
        // Counted after the lock is released, so the count itself does not have to wait. T-5
        // exists all along with 12000, which is why the tare is part of the condition.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck WHERE truck_id = '%1' AND tare = 14500").arg(truck)), 0) << "stored while held";

        trucks->StoreTare(truck, 14500, true, trucks->DataSourceTruck, false);
        // Still the one message from the held try: the second store adds none.
        EXPECT_EQ(dialogs().mid(told), QStringList{inUse});
        EXPECT_TRUE(tareNoticeSince()) << alertTexts().mid(noticesBefore).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT total_tare FROM vndrel30_truck WHERE truck_id = '%1'").arg(truck)), 14500);
        // T-5 is updated in place, so one row remains; T-17 is added as the second.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_truck")), c.listed ? 1 : 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TareHeldByOtherComputer, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
