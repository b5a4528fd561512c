/*
 * Checks what building the weighed-in data module does to the database, and what its datasets do
 * to the rows entered through them. The module's constructor carries out the move of an old
 * weighed_in table, so each migration test prepares its tables first and builds the module
 * afterwards. The later tests work through the module's own query and memory table and compare the
 * stored or computed values. Each test runs once per database engine.
 */
#include "Tickets/Data/DMWeighedIn.h"
#include "TicketsFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

class DMWeighedInTest : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connect();
        ASSERT_TRUE(module->IsConnected());
    }
    void TearDown() override
    {
        // The data module goes before the fixture's own teardown, so it never outlives what that
        // teardown takes down.
        weighedIn.reset();
        TicketsFixture::TearDown();
    }

    // The previous version's table with three loads, stored out of their seq_no order.
    void makeOldTable()
    {
        db()->execSQL("CREATE TABLE weighed_in (seq_no INTEGER, truck_id VARCHAR(20), weight_in INTEGER, note VARCHAR(40))");
        // Stored as C, A, B with weights 3000, 1000 and 2000. Only a copy sorted by seq_no can
        // number the new rows A, B, C.
        for (const auto &[seq, truck] : {std::pair{3, "C"}, {1, "A"}, {2, "B"}})
            db()->execSQL("INSERT INTO weighed_in (seq_no, truck_id, weight_in, note) VALUES (:s, :t, :w, 'old')",
                          {seq, QString::fromLatin1(truck), seq * 1000});
    }
    QStringList trucks(const QString &table)
    {
        Data::Query rows;
        rows.setConnection(db());
        rows.setSql(QStringLiteral("SELECT truck_id FROM %1 ORDER BY row_id").arg(table));
        rows.open();
        QStringList names;
        for (rows.first(); !rows.eof(); rows.next())
            names << rows.fields().at(0)->asString();
        return names;
    }

    // Null until a test builds it, because construction already reads and changes the tables.
    std::unique_ptr<TDMWeighedIn> weighedIn;
};

TEST_P(DMWeighedInTest, OldTableMovesInSeqNoOrderAndItsNameBecomesAView)
{
    makeOldTable();
    weighedIn = std::make_unique<TDMWeighedIn>();
    EXPECT_EQ(trucks("vndrel30_weighed_in"), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(module->TableExists("vndrel15_weighed_in"));
    // TableExists must not count a view, as the next check finds a view under this same name.
    EXPECT_FALSE(module->TableExists("weighed_in"));
    EXPECT_TRUE(module->ViewExists("weighed_in"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM weighed_in WHERE note = 'old'"), 3) << "the old name reads the new table";
    EXPECT_TRUE(alertTexts().contains("Database: Migrating the Weighed In Table")) << alertTexts().join("|").toStdString();

    // The first module is released before the second is built, so the second one meets a database
    // that has already been migrated.
    weighedIn.reset();
    weighedIn = std::make_unique<TDMWeighedIn>();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_weighed_in"), 3) << "the next build moves nothing again";
    EXPECT_EQ(weighedIn->QueryWeighedIn->property("Tag").toString(), "Weighed In");
}

TEST_P(DMWeighedInTest, FailedCopyKeepsTheOldTable)
{
    makeOldTable();
    // The new table exists already and refuses one of the old rows.
    db()->execSQL("CREATE TABLE vndrel30_weighed_in (row_id INTEGER PRIMARY KEY, truck_id VARCHAR(20) CHECK (truck_id <> 'B'), "
                  "weight_in INTEGER, note VARCHAR(40))");
    // The constructor throws before the assignment happens, so weighedIn stays null.
    EXPECT_THROW(weighedIn = std::make_unique<TDMWeighedIn>(), VdError);
    EXPECT_TRUE(module->TableExists("weighed_in"));
    EXPECT_FALSE(module->TableExists("vndrel15_weighed_in"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM weighed_in"), 3);
    // In seq_no order A comes before the refused B, so a count of 0 means A's copy was taken back
    // too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_weighed_in"), 0) << "no row half copied";
}

TEST_P(DMWeighedInTest, NewLoadGetsItsDeductedWeightIdentifierAndTime)
{
    {
        // The deductions are saved before the module is built, so they apply from its first load.
        TWeighOutSettings settings;
        settings.WeighInDeductTare = 1;
        settings.WeighInDeductTrailer1Tare = 1;
        settings.Save();
    }
    weighedIn = std::make_unique<TDMWeighedIn>();
    Data::Query *query = weighedIn->QueryWeighedIn;
    query->open();
    query->append();
    query->fieldByName("truck_id")->setAsString("T1");
    query->fieldByName("weight_in")->setAsInteger(30000);
    query->fieldByName("tare")->setAsInteger(10000);
    query->post();
    // 30000 less the tare of 10000 leaves 20000. The trailer deduction is on as well, but its
    // field was never filled.
    EXPECT_EQ(count("SELECT weight_in FROM vndrel30_weighed_in WHERE truck_id = 'T1'"), 20000) << "a null trailer tare deducts nothing";
    // The test sets neither ml_uuid nor time_in, so both have to be filled in on the way to the
    // table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_weighed_in WHERE ml_uuid IS NOT NULL AND time_in IS NOT NULL"), 1);
    query->locate("truck_id", "T1");
    query->edit();
    query->fieldByName("note")->setAsString("edited");
    query->post();
    // A second deduction on this post would have left 10000.
    EXPECT_EQ(count("SELECT weight_in FROM vndrel30_weighed_in WHERE truck_id = 'T1'"), 20000) << "an edited load is not deducted again";
}

TEST_P(DMWeighedInTest, ContainerTotalsRoundHalvesToEven)
{
    weighedIn = std::make_unique<TDMWeighedIn>();
    Data::MemTable *containers = weighedIn->FDMemTableWeighedInContainer;
    containers->open();
    // 0.125 and 0.375 are exact in binary, so they are true ties at two decimals: 0.125 goes down
    // to 0.12 and 0.375 up to 0.38. Rounding halves up would give 0.13 for the first.
    for (const auto &[tare, total] : {std::pair{0.125, 0.12}, {0.375, 0.38}, {2.5, 2.5}}) {
        containers->append();
        containers->fieldByName("qty")->setAsFloat(1);
        containers->fieldByName("tare")->setAsFloat(tare);
        // The total is read before the post, so it must follow the field edits at once.
        EXPECT_DOUBLE_EQ(containers->fieldByName("total")->asFloat(), total) << tare;
        containers->post();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DMWeighedInTest, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
