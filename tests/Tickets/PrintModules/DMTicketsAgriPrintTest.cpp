/*
 * Runs the agricultural ticket module against real databases, from the making of its tables to the
 * printing of a ticket. The fixtures share one path: choose an engine, connect with a list of
 * registered ticket tables, construct the module, then store rows through its print query or
 * insert them directly by SQL. What the module does in its constructor depends on what is there by
 * then, so scripts, printer rows and order lists are put in place before it is made. The tests
 * then read the module's datasets, or the database itself, to see what came of it. Several groups
 * run on SQLite, PostgreSQL and MariaDB and are skipped where a server cannot be reached; the
 * others use SQLite alone.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Reports/Tickets/DMReportCustomTicketAgri.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/PrintModules/Agri/DMTicketsAgriPrint.h"
#include "TicketsPrintFixture.h"
#include "TicketsPrintOrderLists.h"
#include "support/TestEnvironment.h"

namespace {

// A database whose register holds grain tables, with the agricultural module over it.
class AgriPrintFixture : public TicketsPrintFixture {
protected:
    // The module goes first, while the base fixture it works over is still up. The custom scripts
    // are deleted as well, since one left in the folder would be there for the next test's module.
    void TearDown() override
    {
        agri.reset();
        for (const QString &file : agriFiles)
            QFile::remove(file);
        TicketsPrintFixture::TearDown();
    }

    // The new module is made before the pointer lets go of an old one. A test that wants the first
    // module gone before the second starts has to call agri.reset() itself.
    void makeAgri() { agri = std::make_unique<TDMTicketsAgriPrint>(); }

    // Puts a script in the module's Custom folder and notes its path for TearDown to delete. A
    // script that matters to the constructor has to be written before makeAgri. A failed open ends
    // this helper but not the test that called it.
    void writeAgriScript(const QString &name, const QString &text)
    {
        QDir folder(module->GetSQLFolderName() + "/DMTicketsAgri/Custom");
        folder.mkpath(".");
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        agriFiles << file.fileName();
    }

    // The condition 1 = 2 brings back no rows but still the table's columns, so this works on an
    // empty table too. A table that does not exist is an error of the query, not a false.
    bool hasColumn(const QString &table, const QString &column)
    {
        Data::Query probe;
        probe.setConnection(db());
        probe.setSql(QStringLiteral("SELECT * FROM \"%1\" WHERE 1 = 2").arg(table));
        probe.open();
        return probe.findField(column) != nullptr;
    }

    int registerRows() { return count("SELECT COUNT(*) FROM vndrel30_systab"); }

    // Values are bound by position, so there may be fewer of them than the statement has
    // parameters but not more. The rows are copied out, and the result stays usable after the
    // query is gone.
    QList<QVariantList> rowsOf(const QString &sql, const QVariantList &values = {})
    {
        Data::Query query;
        query.setConnection(db());
        query.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            query.params()[i].setValue(values.at(i));
        query.open();
        QList<QVariantList> rows;
        for (query.first(); !query.eof(); query.next()) {
            QVariantList row;
            for (Data::Field *field : query.fields())
                row << field->value();
            rows << row;
        }
        return rows;
    }

    // Lists the whole table, since the where clause is empty. The macros are part of the SQL text,
    // so the query is closed before they change and opened again afterwards. Tests also call this
    // after inserting by SQL, to make the list and the totals read the new rows.
    void openTickets(const QString &table = "grain_a")
    {
        agri->QueryTicket->close();
        agri->QueryTicket->macroByName("table_name").setAsIdentifier(table);
        agri->QueryTicket->macroByName("where_clause").setAsRaw(QString());
        agri->QueryTicket->open();
    }

    // The print query on the table, a new row with the weights and factors given.
    Data::Query *newTicket(const QString &table, int gross, int tare, double f1, double f2)
    {
        // This is the module's own query, not a copy, so posting the row runs whatever the module
        // has attached to it. The row is returned still unposted, which lets a caller set more
        // fields, such as the material, before the post. The caller must not delete it.
        Data::Query *row = agri->QueryTicketPrint;
        row->close();
        row->macroByName("table_name").setAsIdentifier(table);
        row->open();
        row->append();
        const auto set = [row](const char *name, const QVariant &value) { row->fieldByName(QString::fromLatin1(name))->setValue(value); };
        set("ml_uuid", QUuid::createUuid().toString(QUuid::WithoutBraces));
        set("ticket_date", QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
        set("gross", gross);
        set("tare", tare);
        set("trailer_1_tare", 0);
        set("trailer_2_tare", 0);
        set("conversion_factor_1", f1);
        set("conversion_factor_2", f2);
        set("parent_serial_number", 0);
        return row;
    }

    // The database refuses tickets of a negative gross.
    void refuseNegativeGross(const char *table)
    {
        // On SQLite a trigger does the refusing, and its RAISE text is what a test later looks for
        // in the error. The other engines use a CHECK constraint, whose message is worded by the
        // engine, so there the tests ask for no particular text.
        if (db()->rdbmsKind() == Data::Engine::SQLite)
            db()->execSQL(QStringLiteral("CREATE TRIGGER %1_no_negative BEFORE INSERT ON %1 WHEN NEW.gross < 0 "
                                         "BEGIN SELECT RAISE(ABORT, 'gross must not be negative'); END")
                              .arg(table));
        else
            db()->execSQL(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %1_gross_positive CHECK (gross >= 0)").arg(table));
    }

    std::unique_ptr<TDMTicketsAgriPrint> agri;
    QStringList agriFiles;
};

// ---- construction ----

class AgriPrintConstruction : public AgriPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    // Only the engine is chosen here. Connecting is left to the tests because they start from
    // different registers: one table, none, or a name that is no table name.
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            GTEST_SKIP() << "no loopback server";
    }
};

TEST_P(AgriPrintConstruction, EveryRegisteredTableGetsItsCompanionsAndTheGradingColumns)
{
    connectWithTables({"grain_a"});
    makeAgri();
    for (const char *suffix : {"", "_deleted", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("grain_a") + suffix)) << suffix;
    for (const char *suffix : {"", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("ticket_scratch_pad") + suffix)) << suffix;
    EXPECT_FALSE(module->TableExists("ticket_scratch_pad_deleted"));
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_FALSE(module->TableExists("vndrel30_weighed_in_attachment")) << "the weighed-in attachments are the standard screen's";
    for (const char *table : {"grain_a", "grain_a_deleted", "ticket_scratch_pad"})
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            EXPECT_TRUE(hasColumn(table, column)) << table << "." << column;
    // The two number lists are open straight after construction. The ticket list is not, as it
    // first needs a table name and a where clause; openTickets supplies both.
    EXPECT_TRUE(agri->QueryTicketNumber->isActive());
    EXPECT_TRUE(agri->QueryTicketNumberPrinter->isActive());
    EXPECT_FALSE(agri->QueryTicket->isActive());
    EXPECT_EQ(agri->QueryTicketScratchPad->property("Tag").toString(), "Ticket Scratch Pad Table");
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByPlacedAt->property("Tag").toString(), "Location 1 Total");
}

// The first module is there to make the shared tables, among them the register that the row is
// then added to. Schema updating is switched off after that and before the second module, which
// finds grain_a registered but not existing: it must leave it unmade and still list it.
TEST_P(AgriPrintConstruction, WithSchemaUpdateOffNothingIsMadeAndTheListsStillOpen)
{
    // A computer that only uses the tables another one made.
    connectWithTables({});
    makeAgri();
    agri.reset();
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('grain_a', 'Grain')");
    module->SchemaUpdateEnabled = false;
    makeAgri();
    EXPECT_FALSE(module->TableExists("grain_a"));
    EXPECT_TRUE(agri->QueryTicketNumber->isActive());
    EXPECT_TRUE(agri->QueryTicketNumber->locate("table_name", "grain_a"));
    EXPECT_TRUE(agri->QueryTicketNumberPrinter->isActive());
}

TEST_P(AgriPrintConstruction, AnEmptyRegisterMakesTheSharedTablesOnly)
{
    connectWithTables({});
    makeAgri();
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_TRUE(module->TableExists("ticket_scratch_pad_container"));
    EXPECT_TRUE(hasColumn("vndrel30_weighed_in", "weight_out")) << "the weighed-in upgrades ran";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name LIKE 'grain%'"), 0);
}

// The standard screen and the agricultural one open on the same tables, in turn: the second
// round finds nothing to do, and tickets store through both.
TEST_P(AgriPrintConstruction, TheStandardAndTheAgriculturalModuleAgreeOnTheTables)
{
    connectWithTables({"grain_a"});
    makePrintModule();
    print.reset();
    makeAgri();
    agri.reset();
    // By now both modules have run once, so whatever each adds to the other's tables is in. A
    // second round in the same order has to leave the number of register rows and the script
    // versions as they are; a difference would mean that the two keep upgrading over one another.
    const int afterFirstRound = registerRows();
    // The fixed sort order lets the two readings be compared as lists, whatever order the engine
    // would return the rows in.
    const QList<QVariantList> scripts = rowsOf("SELECT table_name, object_name, version FROM vndrel30_systab ORDER BY 1, 2");
    makePrintModule();
    print.reset();
    makeAgri();
    EXPECT_EQ(registerRows(), afterFirstRound);
    EXPECT_EQ(rowsOf("SELECT table_name, object_name, version FROM vndrel30_systab ORDER BY 1, 2"), scripts);
    Data::Query *row = newTicket("grain_a", 31250, 12040, 0.001, 0.0011);
    row->post();
    EXPECT_GT(agri->LastSerialNumber, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a WHERE ticket_number IS NOT NULL"), 1) << "the standard triggers number the ticket";
}

// CREATE TABLE AS copies columns but no indexes, and the register of objects gets no entry for the
// table. The first module therefore meets a stranger: it records it, drops the index made by hand
// and adds the grading columns. The index is then made again, and the second module must leave it
// alone because the table is now on record.
TEST_P(AgriPrintConstruction, AnUnregisteredTableIsRecordedAndLosesWhatItBroughtARegisteredOneKeepsIt)
{
    connectWithTables({});
    makePrintModule();
    print.reset();
    // A ticket table another program made: this one has no record of it.
    db()->execSQL("CREATE TABLE foreign_grain AS SELECT * FROM ticket_scratch_pad WHERE 1 = 2");
    db()->execSQL("CREATE INDEX foreign_grain_by_gross ON foreign_grain (gross)");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('foreign_grain', 'Old')");
    // The engines keep their indexes in different catalogues. MariaDB's statistics table has one
    // row for each column of an index, so a count of 1 stands for one index here because it covers
    // gross alone. An engine without a branch gives -1, which none of the expected counts match.
    const auto indexCount = [this](const char *index) {
        switch (GetParam()) {
        case TicketEngine::SQLite: return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :n", {index});
        case TicketEngine::PostgreSQL: return count("SELECT COUNT(*) FROM pg_indexes WHERE indexname = :n", {index});
        case TicketEngine::MariaDB:
            return count("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND index_name = :n", {index});
        }
        return -1;
    };
    ASSERT_EQ(indexCount("foreign_grain_by_gross"), 1);
    makeAgri();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'foreign_grain' AND object_type = 1 AND object_name = "
                    "'foreign_grain' AND version = '1'"),
              1);
    EXPECT_EQ(indexCount("foreign_grain_by_gross"), 0) << "an adopted table loses its own indexes";
    EXPECT_TRUE(hasColumn("foreign_grain", "moisture"));
    agri.reset();
    db()->execSQL("CREATE INDEX foreign_grain_by_gross ON foreign_grain (gross)");
    makeAgri();
    EXPECT_EQ(indexCount("foreign_grain_by_gross"), 1) << "a registered table keeps them";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'foreign_grain' AND object_name = 'foreign_grain'"), 1);
}

// The table is dropped while no module is open, so the next constructor has to find the gap by
// itself instead of relying on what an earlier one did.
TEST_P(AgriPrintConstruction, AMissingContainerTableIsMadeAgain)
{
    connectWithTables({"grain_a"});
    makeAgri();
    agri.reset();
    db()->execSQL("DROP TABLE grain_a_container");
    makeAgri();
    EXPECT_TRUE(module->TableExists("grain_a_container"));
}

// The blank makes "t x" unfit as a table name. Two modules are constructed one after the other,
// yet the alerts may name it once in total, and it must not keep grain_a from getting its
// companion tables.
TEST_P(AgriPrintConstruction, ARegisterRowThatIsNoTableNameIsToldOnceAndTheOthersAreBuilt)
{
    connectWithTables({"grain_a", "t x"});
    makeAgri();
    agri.reset();
    makeAgri();
    EXPECT_TRUE(module->TableExists("grain_a_container"));
    const QStringList told = alertTexts().filter("\"t x\"");
    EXPECT_EQ(told.size(), 1) << alertTexts().join('\n').toStdString();
}

TEST_P(AgriPrintConstruction, ATicketScriptWithoutItsMacroFailsTheConstruction)
{
    connectWithTables({"grain_a"});
    // Written before makeAgri, because the constructor is what has to notice that the script lacks
    // the where_clause macro.
    writeAgriScript("QueryTicket.sql", "SELECT t1.* FROM \"&table_name\" t1");
    try {
        makeAgri();
        // FAIL records the failure and returns; it does not throw, so the handler below cannot
        // swallow it. An exception of another type is not caught here and fails the test too.
        FAIL() << "built without where_clause";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("where_clause")) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriPrintConstruction,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// ---- storing and the weights ----

struct WeightCase {
    const char *name;
    int gross, tare;
    double f1, f2;
    // The expected results start here. The trailer tares are 0, so totalTare is the tare itself.
    // The net has no sign: a gross of 12040 and a tare of 31250 give 19210, not -19210.
    int totalTare, net;
    // The net times f2, to two decimals, with an exact half going to the even digit: 25 * 0.001 =
    // 0.025 gives 0.02, 19225 * 0.001 = 19.225 gives 19.22, and 19210 * 0.0005 = 9.605 gives 9.60.
    double net3;
    // Gross and tare times f1, to the nearest ten, with a half going up, unlike in net3: 25 gives
    // 30 and 19225 gives 19230. In each case ticketNet is ticketGross less ticketTare and keeps
    // its sign, so 12.04 and 31.25 become 10 and 30 and leave -20.
    int ticketGross, ticketTare, ticketNet;
};

// TruncatedExactly guards against binary fractions: 50 * 0.7 has to count as 35 and go up to 40,
// while a product a hair below 35 would end at 30.
const WeightCase weightCases[] = {
    {"Standard", 31250, 12040, 0.001, 0.0011, 12040, 19210, 21.13, 30, 10, 20},
    {"TareHeavierThanGross", 12040, 31250, 0.001, 0.0011, 31250, 19210, 21.13, 10, 30, -20},
    {"HalfToEvenDown", 25, 0, 1, 0.001, 0, 25, 0.02, 30, 0, 30},
    {"HalfToEvenOfNineteenThousand", 19225, 0, 1, 0.001, 0, 19225, 19.22, 19230, 0, 19230},
    {"HalfOfAHalf", 19210, 0, 1, 0.0005, 0, 19210, 9.60, 19210, 0, 19210},
    {"TruncatedExactly", 50, 0, 0.7, 1, 0, 50, 50, 40, 0, 40},
};

class AgriPrintWeights : public AgriPrintFixture, public testing::WithParamInterface<std::tuple<TicketEngine, WeightCase>> {
protected:
    // GTEST_SKIP returns from SetUp, so without a server neither the connection nor the module is
    // attempted.
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(std::get<0>(GetParam())))
            GTEST_SKIP() << "no loopback server";
        connectWithTables({"grain_a"});
        makeAgri();
    }
};

// Computed by the module before post on SQLite, by the triggers elsewhere: the same stored row.
TEST_P(AgriPrintWeights, TheStoredTicketCarriesItsWeights)
{
    const WeightCase &c = std::get<1>(GetParam());
    Data::Query *row = newTicket("grain_a", c.gross, c.tare, c.f1, c.f2);
    row->post();
    // The posted row itself is looked at on SQLite alone, where the module has filled in the
    // figures before the post. On the other engines they arise in the database, so the check there
    // rests on the stored row read below.
    if (std::get<0>(GetParam()) == TicketEngine::SQLite) {
        EXPECT_EQ(row->fieldByName("total_tare")->asInteger(), c.totalTare);
        EXPECT_EQ(row->fieldByName("net")->asInteger(), c.net);
        EXPECT_DOUBLE_EQ(row->fieldByName("net_3")->asFloat(), c.net3);
        EXPECT_EQ(row->fieldByName("ticket_gross")->asInteger(), c.ticketGross);
        EXPECT_EQ(row->fieldByName("ticket_tare")->asInteger(), c.ticketTare);
        EXPECT_EQ(row->fieldByName("ticket_net")->asInteger(), c.ticketNet);
        EXPECT_EQ(row->fieldByName("ticket_date_date")->asDateTime().date(), QDate(2026, 12, 19));
    }
    // Finding the row by LastSerialNumber also proves that the module remembered the number of the
    // ticket it has just stored.
    const QList<QVariantList> stored =
        rowsOf("SELECT total_tare, net, net_3, ticket_gross, ticket_tare, ticket_net FROM grain_a WHERE serial_number = :s",
                          {agri->LastSerialNumber});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), c.totalTare);
    EXPECT_EQ(stored[0][1].toInt(), c.net);
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), c.net3);
    EXPECT_EQ(stored[0][3].toInt(), c.ticketGross);
    EXPECT_EQ(stored[0][4].toInt(), c.ticketTare);
    EXPECT_EQ(stored[0][5].toInt(), c.ticketNet);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgriPrintWeights,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::ValuesIn(weightCases)),
                         [](const auto &info) {
                             // ticketEngineName expects a parameter info that holds an engine, so
                             // the engine is taken out of the pair and wrapped in one. The case
                             // name after the underscore keeps the test names of one engine apart.
                             return ticketEngineName(testing::TestParamInfo<TicketEngine>(std::get<0>(info.param), 0)) + "_"
                                    + std::get<1>(info.param).name;
                         });

class AgriPrintStoring : public AgriPrintFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(GetParam()))
            GTEST_SKIP() << "no loopback server";
        connectWithTables({"grain_a"});
        makeAgri();
    }

};

// The list is opened before the ticket is stored, so the test shows that the post itself brings
// list and totals up to date. Meanwhile the scratch pad holds a ticket that has been begun but not
// posted. It has to stay in its insert state with its truck, or storing one ticket would cost the
// user the next.
TEST_P(AgriPrintStoring, AStoredTicketIsRememberedAndTheListAndTotalsFollow)
{
    openTickets();
    agri->QueryTicketScratchPad->open();
    agri->QueryTicketScratchPad->append();
    agri->QueryTicketScratchPad->fieldByName("truck_id")->setAsString("PAD");
    ASSERT_EQ(agri->FDMemTableTodaysTotalsByMaterial->recordCount(), 0);
    Data::Query *row = newTicket("grain_a", 31250, 12040, 0.001, 0.0011);
    row->fieldByName("material_code")->setAsString("WHEAT");
    row->post();
    const int serial = count("SELECT MAX(serial_number) FROM grain_a");
    EXPECT_EQ(agri->LastSerialNumber, serial);
    EXPECT_EQ(agri->QueryTicket->recordCount(), 1) << "the list holds the stored ticket";
    ASSERT_EQ(agri->FDMemTableTodaysTotalsByMaterial->recordCount(), 1);
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("c2")->asString(), "WHEAT");
    EXPECT_EQ(agri->QueryTicketScratchPad->state(), Data::DatasetState::Insert);
    EXPECT_EQ(agri->QueryTicketScratchPad->fieldByName("truck_id")->asString(), "PAD");
}

TEST_P(AgriPrintStoring, ARefusedTicketRaisesTheEnginesWordsAndLeavesNothing)
{
    openTickets();
    refuseNegativeGross("grain_a");
    // A good ticket goes first so that LastSerialNumber is above zero. The refused one must leave
    // that number alone, which a test starting from zero could not tell from a reset.
    newTicket("grain_a", 1000, 0, 1, 1)->post();
    const int stored = agri->LastSerialNumber;
    ASSERT_GT(stored, 0);
    Data::Query *row = newTicket("grain_a", -5, 0, 1, 1);
    try {
        row->post();
        FAIL() << "the refused ticket was reported stored";
    } catch (const VdError &error) {
        EXPECT_FALSE(error.message().isEmpty());
        if (GetParam() == TicketEngine::SQLite)
            EXPECT_TRUE(error.message().contains("gross must not be negative")) << error.message().toStdString();
    }
    EXPECT_EQ(agri->LastSerialNumber, stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a"), 1);
    // A refused row that stayed pending could be sent again with the next ticket.
    EXPECT_FALSE(agri->QueryTicketPrint->updatesPending());
    EXPECT_EQ(agri->QueryTicket->recordCount(), 1);
}

TEST_P(AgriPrintStoring, ARefusedSignatureRowRaisesToo)
{
    Data::Query *signature = agri->QueryImageDriverSignature;
    signature->macroByName("table_name_image_driver_signature").setAsIdentifier("grain_a_image_driver_signature");
    // Opens the query on no rows at all; it is needed only to append one.
    signature->macroByName("where_clause").setAsRaw("WHERE 1 = 2");
    signature->open();
    signature->append();
    // A signature without its ticket's serial number cannot be stored.
    signature->fieldByName("serial_number")->clear();
    signature->fieldByName("image_driver_signature")->setValue(TestPngBytes());
    EXPECT_THROW(signature->post(), VdError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM grain_a_image_driver_signature"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriPrintStoring, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// ---- the ticket in progress ----

class AgriPrintTicketInProgress : public AgriPrintFixture {
protected:
    // The order matters. The lambda reads dryingSource when it is called, not when it is stored,
    // so the source may be assigned after it but has to be there before makeAgri. The truck rows
    // come after makeAgri and before the truck lists are opened. The append at the end leaves the
    // pad in its insert state, the state in which the editors may write to it.
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) {
            auto lists = orderLists.lists();
            lists->DataSourceMaterialDrying = dryingSource;
            return lists;
        };
        drying = orderLists.table("Drying", {"moisture_text"}, {});
        // The helper's table comes with a single text column. It is closed and given three number
        // columns instead, so that moistures can be compared as numbers.
        drying->close();
        drying->clearFieldDefs();
        drying->addFieldDef("moisture", Data::FieldType::Float);
        drying->addFieldDef("shrinkage", Data::FieldType::Float);
        drying->addFieldDef("drying_cost", Data::FieldType::Float);
        drying->open();
        drying->appendRecord({14.5, 1.25, 0.04});
        drying->appendRecord({16.0, 3.5, 0.09});
        dryingSource = orderLists.sources["Drying"];
        makeAgri();
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, vehicle_type, tare) VALUES ('T1', 'OWN1', 'TRI', 12000), "
                      "('TR1', 'TOWN', 'TRAILER', 3000)");
        // The screen opens the truck lists before the ticket in progress.
        agri->DMTruck->OpenQueries();
        agri->DMTruck->QueryTruck->refresh();
        pad()->open();
        pad()->append();
    }

    Data::Query *pad() { return agri->QueryTicketScratchPad; }
    Data::Field *padField(const char *name) { return pad()->fieldByName(QString::fromLatin1(name)); }

    // An editor of the item as the screen binds it to a field of the ticket in progress.
    QComboBox *lookupEditor(Ui::EditRepositoryItem *item, const char *field)
    {
        // The fixture's list owns the editor and the caller merely borrows the pointer. That keeps
        // the editor and its binding alive to the end of the test, after this helper has returned.
        editors.emplace_back(item->createEditor(nullptr));
        auto *combo = qobject_cast<QComboBox *>(editors.back().get());
        TDMTicketsPrint::SetLookupEditorBinding(combo, item, agri->DataSourceTicketScratchPad, field);
        combo->setEditable(true);
        return combo;
    }

    QLineEdit *textEditor(Ui::EditRepositoryItem *item, const char *field)
    {
        editors.emplace_back(item->createEditor(nullptr));
        auto *line = qobject_cast<QLineEdit *>(editors.back().get());
        TDMTicketsPrint::SetLookupEditorBinding(line, item, agri->DataSourceTicketScratchPad, field);
        return line;
    }

    // Typed over whatever the editor showed (a combo shows its list's first key when made).
    static void type(QComboBox *combo, const QString &text)
    {
        // Qt reports no change when the text set is the one already shown. Emptying the editor
        // first makes the second typing of "TR1" count as a change, which the test with the closed
        // trailer list depends on.
        combo->setEditText(QString());
        combo->setEditText(text);
    }

    // Activation and focus arrive as events, hence the processEvents. Some platforms give a test
    // window no focus even so, and callers that depend on it must ask hasFocus afterwards.
    static void focus(QWidget *editor)
    {
        editor->show();
        editor->activateWindow();
        editor->setFocus();
        QCoreApplication::processEvents();
    }

    TicketsPrintOrderLists orderLists;
    Data::MemTable *drying = nullptr;
    Data::DataSource *dryingSource = nullptr;
    std::vector<std::unique_ptr<QWidget>> editors;
};

TEST_F(AgriPrintTicketInProgress, TypedLookupsAreMatchedAgainstTheirListsOnlyWhileTheTicketIsEdited)
{
    QComboBox *truck = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxTruckID, "truck_id");
    type(truck, "T1");
    EXPECT_TRUE(agri->TruckFound);
    focus(truck);
    type(truck, "NEW-TRUCK");
    EXPECT_FALSE(agri->TruckFound);
    // The typed text is expected on the ticket only while the editor has the focus, so without
    // focus there is nothing to check. The TruckFound flag does not depend on this: the first "T1"
    // is matched before the editor was given the focus.
    if (truck->hasFocus())
        EXPECT_EQ(padField("truck_id")->asString(), "NEW-TRUCK") << "the typed text stays on the ticket";
    QComboBox *trailer = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxTrailer1, "trailer_1");
    type(trailer, "TR1");
    EXPECT_TRUE(agri->Trailer1Found);
    agri->DMTruck->DataSourceTrailer1->dataSet()->close();
    type(trailer, "TR1");
    EXPECT_FALSE(agri->Trailer1Found) << "a closed trailer list holds nothing";

    QComboBox *customer = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxCustomerID, "customer_id");
    type(customer, "C1");
    EXPECT_TRUE(agri->CustomerFound);
    orderLists.customers->locate("customer_id", "C1");
    QComboBox *order = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxContractID, "contract_id");
    type(order, "O11");
    EXPECT_TRUE(agri->ContractFound);
    // After the cancel the pad is browsing and no ticket is being edited. The field's value is
    // noted at this point, not earlier, because the cancel itself drops the row that was being
    // filled in.
    pad()->cancel();
    const QString before = padField("customer_id")->asString();
    focus(customer);
    type(customer, "C2");
    EXPECT_TRUE(agri->CustomerFound) << "a browsing pad leaves the flag as it was";
    EXPECT_EQ(padField("customer_id")->asString(), before);
}

TEST_F(AgriPrintTicketInProgress, ATareIsAWholeNumberOrNothing)
{
    QLineEdit *tare = textEditor(agri->cxEditRepositoryTicketTextEditTare, "tare");
    focus(tare);
    if (!tare->hasFocus())
        GTEST_SKIP() << "no input focus on this platform";
    tare->setText("12500");
    EXPECT_EQ(padField("tare")->asInteger(), 12500);
    // The field holds 12500 when this is typed, so the null shows that a bad text clears the old
    // tare. Neither the 12500 nor the leading 12 may stay on the ticket.
    tare->setText("12a");
    EXPECT_TRUE(padField("tare")->isNull());
    tare->setText("");
    EXPECT_TRUE(padField("tare")->isNull());
}

// Moistures are matched as numbers, not as text: "14.50" finds the row of 14.5 and "16" that of
// 16.0. No value is worked out between two rows, so 15 finds nothing. It must also set the
// shrinkage and the cost back to 0, since the 3.5 and 0.09 of the moisture before it would
// otherwise stay on the ticket.
TEST_F(AgriPrintTicketInProgress, AMoistureOfTheDryingTableGradesTheTicketAnyOtherGradesNothing)
{
    QComboBox *moisture = lookupEditor(agri->erTicketLookupComboBoxMoisture, "moisture");
    type(moisture, "14.50");
    EXPECT_DOUBLE_EQ(padField("shrinkage")->asFloat(), 1.25);
    EXPECT_DOUBLE_EQ(padField("drying_cost")->asFloat(), 0.04);
    type(moisture, "16");
    EXPECT_DOUBLE_EQ(padField("shrinkage")->asFloat(), 3.5);
    type(moisture, "15");
    EXPECT_DOUBLE_EQ(padField("shrinkage")->asFloat(), 0);
    EXPECT_DOUBLE_EQ(padField("drying_cost")->asFloat(), 0);
}

TEST_F(AgriPrintTicketInProgress, ANewTicketTakesTheSitesWeightUnitAndTheDriverOnTheScale)
{
    EXPECT_EQ(padField("driver_on_scale")->asInteger(), 1);
    for (const auto &[system, unit] : {std::pair{0, "kg"}, {1, "lb"}}) {
        {
            TAppSettings settings;
            settings.SetMeasurementSystem(system);
        }
        // The unit is taken when a ticket is begun, so the current one is dropped and a new one
        // appended after each change of the setting.
        pad()->cancel();
        pad()->append();
        EXPECT_EQ(padField("ticket_unit")->asString(), unit);
    }
    // The setting is stored outside this fixture, so it is put back for the tests that follow.
    TAppSettings().SetMeasurementSystem(0);
}

// ---- today's totals ----

class AgriPrintTotals : public AgriPrintFixture {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makeAgri();
    }

    // The triggers weigh the ticket: a net of kilograms in tonnes.
    void addTicket(const char *day, const char *material, int netKilograms, const char *placedAt = "Field 1")
    {
        // The row goes straight into the database, past the module, so list and totals learn of it
        // at the next openTickets. With no tare and a factor of 0.001 the gross is the net in
        // kilograms: 10250 counts as 10.25 in the totals.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, contract_id, item, placed_at, station, gross, "
                      "tare, conversion_factor_1, conversion_factor_2, parent_serial_number) "
                      "VALUES (:u, :d, :m, 'C1', 'O11', 'SAND', :p, 'S1', :g, 0, 1, 0.001, 0)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate::fromString(day, Qt::ISODate), QTime(9, 0)), material,
                       placedAt, netKilograms});
    }

    // Steps the table's own cursor through to the end, so the current row is not kept.
    QList<QVariantList> rows(Data::MemTable *table)
    {
        QList<QVariantList> all;
        for (table->first(); !table->eof(); table->next()) {
            QVariantList row;
            for (Data::Field *field : table->fields())
                row << field->value();
            all << row;
        }
        return all;
    }

    // Date and date-time values are both cut down to the day, so the expected text holds whichever
    // type the column has. A null and an empty text look the same here, as in "BARLEY||1|1"; a
    // test that has to tell them apart must not use this.
    static std::string text(const QVariantList &row)
    {
        QStringList parts;
        for (const QVariant &value : row)
            parts << (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime
                          ? value.toDate().toString(Qt::ISODate)
                          : value.toString());
        return parts.join('|').toStdString();
    }

    TicketsPrintOrderLists orderLists;
};

// The labels are compared as a list in column order, so a column that is added, missing or moved
// fails as well as a changed label. The tables must be open even though the ticket list has no
// rows.
TEST_F(AgriPrintTotals, AnEmptyListGivesSixEmptyTablesWithTheirColumnsAndLabels)
{
    openTickets();
    const std::pair<Data::MemTable *, QStringList> tables[] = {
        {agri->FDMemTableTodaysTotalsByMaterial, {"Date", "Material ID", "Description", "Loads", "Quantity"}},
        {agri->FDMemTableTodaysTotalsByCustomer, {"Date", "Customer ID", "Name", "Loads", "Quantity"}},
        {agri->FDMemTableTodaysTotalsByTruck, {"Date", "Truck ID", "Owner", "Loads", "Quantity"}},
        {agri->FDMemTableTodaysTotalsByOrder, {"Date", "Customer ID", "Order ID", "Item ID", "Loads", "Quantity"}},
        {agri->FDMemTableTodaysTotalsByPlacedAt, {"Date", "Customer ID", "Order ID", "Location 1", "Loads", "Quantity"}},
        {agri->FDMemTableTodaysTotalsByStation, {"Date", "Customer ID", "Order ID", "Location 2", "Loads", "Quantity"}},
    };
    for (const auto &[table, labels] : tables) {
        EXPECT_TRUE(table->isActive());
        EXPECT_EQ(table->recordCount(), 0);
        QStringList shown;
        for (Data::Field *field : table->fields())
            shown << field->displayLabel();
        EXPECT_EQ(shown, labels) << table->objectName().toStdString();
    }
}

TEST_F(AgriPrintTotals, TicketsAddUpByDateAndKeyEveryTicketCounted)
{
    // The two SAND tickets of this day come to 10250 + 5500 = 15750 kilograms, shown as 2 loads
    // and 15.75. The one of the next day must not be added to them.
    addTicket("2026-12-19", "SAND", 10250);
    addTicket("2026-12-19", "SAND", 5500);
    addTicket("2026-12-19", "BARLEY", 1000, "");
    addTicket("2026-12-20", "SAND", 2000);
    openTickets();
    const QList<QVariantList> materials = rows(agri->FDMemTableTodaysTotalsByMaterial);
    ASSERT_EQ(materials.size(), 3);
    // BARLEY is in no material list: counted, without a description.
    EXPECT_EQ(text(materials[0]), "2026-12-19|BARLEY||1|1");
    EXPECT_EQ(text(materials[1]), "2026-12-19|SAND|Sand|2|15.75");
    EXPECT_EQ(text(materials[2]), "2026-12-20|SAND|Sand|1|2") << "another day is a row of its own";
    // The same four tickets make three groups here too: the ticket without a place, the two at
    // Field 1 on the first day, and the one there on the second day. The empty place sorts first.
    const QList<QVariantList> placedAt = rows(agri->FDMemTableTodaysTotalsByPlacedAt);
    ASSERT_EQ(placedAt.size(), 3);
    EXPECT_EQ(placedAt[0][3].toString(), "") << "an empty Location 1 is a group of its own";
    EXPECT_EQ(placedAt[0][4].toInt(), 1);
    EXPECT_EQ(placedAt[1][4].toInt(), 2);
}

// The groups of texts that sort differently by UTF-16 units, by case and as numbers, a null and
// an empty key among them: the table shows them as the engine's own grouping orders them.
TEST_F(AgriPrintTotals, GroupsComeInTheOrderOfTheEnginesOwnGrouping)
{
    // The 14 values make 11 groups, as "b", the null and the emoji occur twice. By UTF-16 units
    // the emoji, which begins with the surrogate D83D, would come before U+FF21, while by code
    // point it comes after it. "10" against "9" tells text order from number order, and "B"
    // against "a" shows whether case counts.
    const QVariant customers[] = {QStringLiteral("b"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("\U0001F600"),
                                  QStringLiteral("B"), QStringLiteral(""), QStringLiteral("\uFF21"), QStringLiteral("10"),
                                  QStringLiteral("9"), QStringLiteral("\u00C4"), QStringLiteral("a"), QStringLiteral("b"),
                                  QVariant(QMetaType(QMetaType::QString)), QStringLiteral("\U0001F600"), QStringLiteral("C1")};
    for (const QVariant &customer : customers)
        db()->execSQL("INSERT INTO grain_a (ml_uuid, ticket_date, material_code, customer_id, gross, tare, conversion_factor_1, "
                      "conversion_factor_2, parent_serial_number) VALUES (:u, :d, 'SAND', :c, 1000, 0, 1, 0.001, 0)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(QDate(2026, 12, 19), QTime(9, 0)), customer});
    QStringList expected;
    QSqlQuery grouped(db()->database());
    // The expected order is asked of the engine instead of being written down, so the test holds
    // the module to the engine's rules of comparison. Nulls are spelled out as <null> because null
    // and the empty text are two groups.
    ASSERT_TRUE(grouped.exec("SELECT customer_id, COUNT(*) FROM grain_a GROUP BY ticket_date_date, customer_id ORDER BY ticket_date_date, customer_id"));
    while (grouped.next())
        expected << (grouped.value(0).isNull() ? QStringLiteral("<null>") : grouped.value(0).toString()) + ':' + grouped.value(1).toString();
    ASSERT_EQ(expected.size(), 11);

    openTickets();
    QStringList shown;
    for (const QVariantList &row : rows(agri->FDMemTableTodaysTotalsByCustomer))
        shown << (row[1].isNull() ? QStringLiteral("<null>") : row[1].toString()) + ':' + row[3].toString();
    EXPECT_EQ(shown.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

TEST_F(AgriPrintTotals, ALabelsFileDoesNotRenameTheColumns)
{
    writeAgriScript("FDMemTableTodaysTotalsByMaterial_Labels.ini", "[Labels]\nc2=Commodity\nloads_today=Trucks\n");
    addTicket("2026-12-19", "SAND", 1000);
    openTickets();
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("c2")->displayLabel(), "Material ID");
    EXPECT_EQ(agri->FDMemTableTodaysTotalsByMaterial->fieldByName("loads_today")->displayLabel(), "Loads");
}

// ---- a stored ticket in the list and today's totals ----

// What the list and the totals tables show: the list's tickets in order, and each table's
// columns (name, type, size, caption) and rows.
QStringList shownRows(Data::Dataset *dataset, const QStringList &columns = {})
{
    // The header line makes a changed column type, size or caption show up as a difference even
    // when there are no rows. Rows are read by number without stepping the cursor, so taking a
    // picture of the list between two steps of a test does not move its current ticket.
    QStringList shown;
    QStringList header;
    for (Data::Field *field : dataset->fields())
        if (columns.isEmpty() || columns.contains(field->fieldName()))
            header << QStringLiteral("%1:%2:%3:%4").arg(field->fieldName()).arg(int(field->dataType())).arg(field->size()).arg(field->displayLabel());
    shown << header.join(' ');
    for (int row = 0; row < dataset->recordCount(); ++row) {
        QStringList values;
        for (Data::Field *field : dataset->fields())
            if (columns.isEmpty() || columns.contains(field->fieldName())) {
                const QVariant value = dataset->valueAt(row, field);
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
        shown << values.join('|');
    }
    return shown;
}

struct StoreCase {
    const char *name;
    const char *table;
    QDate day;
    const char *material; // null: none
    enum Outcome { Stored, Refused, RolledBack } outcome;
    // How many tickets the open list, grain_a on 19 December, gains. With 0, neither the list nor
    // any of the totals may change.
    int listGains;
};

// The first two cases differ in the totals: SAND already has a row that must grow, from 10 with 1
// load to 16 with 2 loads, while GRAVEL needs a new row put in its place. The tickets of another
// day or table are stored as well, but the open list does not cover them.
const StoreCase storeCases[] = {
    {"SecondTicketOfAMaterial", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::Stored, 1},
    {"FirstTicketOfAMaterial", "grain_a", QDate(2026, 12, 19), "GRAVEL", StoreCase::Stored, 1},
    {"TicketWithoutMaterial", "grain_a", QDate(2026, 12, 19), nullptr, StoreCase::Stored, 1},
    {"TicketOfAnotherDay", "grain_a", QDate(2026, 12, 20), "SAND", StoreCase::Stored, 0},
    {"TicketOfAnotherTable", "grain_b", QDate(2026, 12, 19), "SAND", StoreCase::Stored, 0},
    {"RefusedTicket", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::Refused, 0},
    {"TicketRolledBackWithItsTransaction", "grain_a", QDate(2026, 12, 19), "SAND", StoreCase::RolledBack, 0},
};

class AgriPrintStoredTotals : public AgriPrintFixture, public testing::WithParamInterface<std::tuple<TicketEngine, StoreCase>> {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        if (!useEngine(std::get<0>(GetParam())))
            GTEST_SKIP() << "no loopback server";
        // Both tables are registered, so the ticket of the other table can be stored while the
        // list stays on grain_a.
        connectWithTables({"grain_a", "grain_b"});
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) { return orderLists.lists(); };
        makeAgri();
    }

    void store(const char *table, const QDate &day, const char *material, int gross, const char *customer)
    {
        // With a tare of 1000 and a second factor of 0.001, a gross of 7000 counts as 6 in the
        // totals.
        Data::Query *row = newTicket(table, gross, 1000, 1, 0.001);
        row->fieldByName("ticket_date")->setValue(QDateTime(day, QTime(10, 0)));
        // Without a material the field is left untouched instead of being set to an empty text,
        // which the totals could count as another group.
        if (material)
            row->fieldByName("material_code")->setAsString(material);
        row->fieldByName("customer_id")->setAsString(customer);
        row->fieldByName("contract_id")->setAsString("O11");
        row->fieldByName("placed_at")->setAsString("Field 1");
        row->post();
    }

    // The list of one day, as the screen reads it.
    void openDay(const QDate &day)
    {
        Data::Query *tickets = agri->QueryTicket;
        tickets->close();
        tickets->macroByName("table_name").setAsIdentifier("grain_a");
        // The clause brings the ticket_date parameter with it, so it has to be in place before the
        // parameter is set. The braces are the ODBC escape form, which lets one text serve all
        // three engines.
        tickets->macroByName("where_clause").setAsRaw("WHERE { fn CONVERT(\"t1\".\"ticket_date_date\", DATE) } = { fn CONVERT(:ticket_date, DATE) }");
        tickets->paramByName("ticket_date").setAsString(day.toString(Qt::ISODate));
        tickets->open();
    }

    QList<QStringList> shown()
    {
        // The ticket list comes first and the material totals second; the test relies on this when
        // it looks at index 1.
        QList<QStringList> all{shownRows(agri->QueryTicket, {"serial_number", "material_code", "customer_id", "net_3"})};
        for (Data::MemTable *table : {agri->FDMemTableTodaysTotalsByMaterial, agri->FDMemTableTodaysTotalsByCustomer, agri->FDMemTableTodaysTotalsByTruck,
                                      agri->FDMemTableTodaysTotalsByOrder, agri->FDMemTableTodaysTotalsByPlacedAt, agri->FDMemTableTodaysTotalsByStation})
            all << shownRows(table);
        return all;
    }

    TicketsPrintOrderLists orderLists;
};

// The list and totals after a store are those a reading of the whole list gives.
TEST_P(AgriPrintStoredTotals, TheListAndTotalsAfterAStoreAreThoseOfTheWholeListReadAgain)
{
    const StoreCase &c = std::get<1>(GetParam());
    const QDate day(2026, 12, 19);
    // Two tickets belong to the day that is listed and one to the day after, so the list starts
    // with 2 of the 3 stored.
    store("grain_a", day, "SAND", 11000, "C1");
    store("grain_a", day, "BARLEY", 3000, "C2");
    store("grain_a", day.addDays(1), "SAND", 5000, "C1");
    openDay(day);
    const QList<QStringList> before = shown();
    const int listed = agri->QueryTicket->recordCount();
    ASSERT_EQ(listed, 2);

    if (c.outcome == StoreCase::Refused) {
        // The rule is added only now, after the three good tickets. The gross of -5 then breaks
        // it.
        refuseNegativeGross(c.table);
        EXPECT_THROW(store(c.table, c.day, c.material, -5, "C1"), VdError);
    } else if (c.outcome == StoreCase::RolledBack) {
        // The ticket is stored inside an open transaction. List and totals may not count it yet,
        // and after the rollback there must be nothing to take back.
        db()->startTransaction();
        store(c.table, c.day, c.material, 7000, "C1");
        EXPECT_EQ(agri->QueryTicket->recordCount(), listed) << "the list waits for the transaction's end";
        db()->rollback();
    } else {
        store(c.table, c.day, c.material, 7000, "C1");
    }
    // Taken before openDay runs again, so it shows what the module made of the store by itself.
    // The reading after openDay is built from the whole list, and the two must agree table by
    // table, in headers, rows and order.
    const QList<QStringList> after = shown();
    EXPECT_EQ(agri->QueryTicket->recordCount(), listed + c.listGains);
    if (c.listGains == 0) {
        EXPECT_EQ(after, before) << "a ticket the list does not show changes nothing";
    } else {
        EXPECT_NE(after[1], before[1]) << "the material totals count the ticket";
    }

    openDay(day);
    const QList<QStringList> reread = shown();
    ASSERT_EQ(after.size(), reread.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], reread[i]) << "table " << i << ":\n" << after[i].join('\n').toStdString() << "\nread whole:\n"
                                       << reread[i].join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, AgriPrintStoredTotals,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::ValuesIn(storeCases)),
                         [](const auto &info) {
                             return ticketEngineName(testing::TestParamInfo<TicketEngine>(std::get<0>(info.param), 0)) + "_"
                                    + std::get<1>(info.param).name;
                         });

// ---- printing ----

class AgriPrintPrinting : public AgriPrintFixture {
protected:
    // The module is not made here, because the printer row has to be in the database before its
    // constructor runs; each test adds the row it needs and then calls makeAgri. A failed ASSERT
    // in SetUp keeps the test body from running, so a missing layout is reported here and not as a
    // printing error.
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        layout = QDir(TestEnvironment::sourceDataFolder()).filePath("Report/default_ticket-2025.fr3");
        ASSERT_TRUE(QFileInfo(layout).isFile());
        // The tables the printed ticket reads, as the program's start makes them.
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit", "DMZone",
                                       "DMSource", "DMDestination", "DMVehicleType", "DMTicketPrinter"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
    }

    // The columns given replace the defaults of the same name. QVariantMap keeps its keys sorted
    // and returns keys and values in the same order, so names, markers and values match: the keys
    // copies and enabled give "copies, enabled" and ":copies, :enabled".
    void addPrinter(const QVariantMap &columns)
    {
        QVariantMap row{{"table_name", "grain_a"},
                        {"printer_name", "Yard"},
                        {"enabled", 1},
                        {"report_path", QFileInfo(layout).path()},
                        {"report_file_name", QFileInfo(layout).fileName()}};
        for (auto it = columns.begin(); it != columns.end(); ++it)
            row.insert(it.key(), it.value());
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (%1) VALUES (:%2)")
                          .arg(row.keys().join(", "), row.keys().join(", :")),
                      row.values());
    }

    // Closes every preview that opens, noting what it showed.
    struct PreviewCloser {
        explicit PreviewCloser(TDMTicketsAgriPrint &module)
        {
            // A preview holds up the call that opened it until it is closed, so the test cannot
            // close it from its next line. The timer fires inside the preview's own event loop,
            // reads the serial numbers of the printed tickets and rejects the preview, which lets
            // the print call return. The object has to exist before the printing starts.
            QObject::connect(&timer, &QTimer::timeout, [this, &module] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    auto *preview = qobject_cast<Report::ReportPreview *>(widget);
                    if (!preview || !preview->isVisible())
                        continue;
                    Data::Query *printed = module.DMReportCustomTicketAgri->FDQueryTicket;
                    QStringList serials;
                    for (printed->first(); !printed->eof(); printed->next())
                        serials << printed->fieldByName("serial_number")->asString();
                    shown << serials;
                    preview->reject();
                }
            });
            timer.start(50);
        }
        QTimer timer;
        QList<QStringList> shown;
    };

    int addTicket()
    {
        // Inserted directly, so the open ticket list does not know of it. Serial numbers rise,
        // which makes the highest one that of the new ticket.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, parent_serial_number, gross) VALUES (:u, 0, 1000)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return count("SELECT MAX(serial_number) FROM grain_a");
    }

    QString layout;
};

TEST_F(AgriPrintPrinting, APrinterRowSetsUpTheReportPageSettingsOnlyWhereItMayChangeThem)
{
    const QString pdfFolder = QDir::temp().filePath("agri-pdfs");
    // The row asks for 3 copies and an upper bin but has page modifications switched off, so these
    // must not reach the report. The layout, the printer and the PDF settings do not hang on that
    // switch and are taken over.
    addPrinter({{"enable_page_modifications", 0}, {"copies", 3}, {"report_print_mode", 2}, {"bin1_enabled", 1}, {"bin1", "Upper"},
                {"pdf_folder", pdfFolder}, {"pdf_open", 1}, {"pdf_file_name_format", "grain-%d"}});
    makeAgri();
    TDMReportCustomTicketAgri *report = agri->DMReportCustomTicketAgri;
    EXPECT_EQ(report->GetTicketFormatFileName(), layout);
    EXPECT_EQ(report->GetPrinterName(), "Yard");
    EXPECT_EQ(report->PDFFileNameFormat, "grain-%d");
    EXPECT_EQ(report->frxPDFExport1->DefaultPath, pdfFolder);
    EXPECT_TRUE(report->frxPDFExport1->OpenAfterExport);
    EXPECT_EQ(report->Copies, 0) << "page settings stay as they were";
    EXPECT_EQ(report->FirstPageBin, "Default");
    EXPECT_EQ(agri->QueryTicketNumberPrinter->findParam("machine_id")->value().toString(), "%") << "one computer's database";
}

TEST_F(AgriPrintPrinting, AnEnabledFirstBinIsTheOnlyBinSet)
{
    // The second bin has a name but is not enabled, so the bin for the other pages stays at its
    // default.
    addPrinter({{"enable_page_modifications", 1}, {"copies", 2}, {"bin1_enabled", 1}, {"bin1", "Upper"}, {"bin2_enabled", 0}, {"bin2", "Lower"}});
    makeAgri();
    TDMReportCustomTicketAgri *report = agri->DMReportCustomTicketAgri;
    EXPECT_EQ(report->Copies, 2);
    EXPECT_EQ(report->FirstPageBin, "Upper");
    EXPECT_EQ(report->OtherPagesBin, "Default");
}

TEST_F(AgriPrintPrinting, AnEmptyReportPathGivesTheBareFileName)
{
    addPrinter({{"report_path", ""}, {"report_file_name", "grain.fr3"}});
    // The layout is not there: the report module asks for one, and the answer is no.
    QTimer cancel;
    // The question comes up inside makeAgri and would hold it there, so the timer that answers it
    // is started before the module is made.
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    cancel.start(50);
    makeAgri();
    EXPECT_EQ(agri->GetReportFileName(), "grain.fr3");
}

TEST_F(AgriPrintPrinting, PrintCurrentOnAnEmptyListAsksForNoTicketAndAListPreviewsTogether)
{
    addPrinter({});
    makeAgri();
    openTickets();
    {
        // The block ends this closer before the next one is made; otherwise two timers would be
        // watching for the same previews.
        PreviewCloser closer(*agri);
        agri->ActionPrintTicketCurrent->trigger();
        EXPECT_EQ(agri->DMReportCustomTicketAgri->FDQueryTicket->paramByName("serial_number").value().toInt(), 0);
        // Printing from an empty list may open a preview or not; if one opens, it must hold no
        // ticket.
        for (const QStringList &shown : closer.shown)
            EXPECT_TRUE(shown.isEmpty());
    }
    const int first = addTicket(), second = addTicket();
    PreviewCloser closer(*agri);
    // The tickets are asked for by number, so they print together although the open list was read
    // before they were inserted.
    agri->PrintTickets({QString::number(first), QString::number(second)});
    ASSERT_EQ(closer.shown.size(), 1) << "one preview";
    EXPECT_EQ(closer.shown[0], (QStringList{QString::number(first), QString::number(second)}));
    agri->ActionPrintTicketLast->trigger();
    ASSERT_EQ(closer.shown.size(), 2);
    EXPECT_EQ(closer.shown[1], QStringList{QString::number(second)});
}

// The module's own by-number action asks for the number and previews that ticket; a cancelled
// question shows nothing.
TEST_F(AgriPrintPrinting, ByNumberAsksForTheNumberAndPreviewsThatTicket)
{
    addPrinter({});
    makeAgri();
    openTickets();
    const int first = addTicket();
    // A second, later ticket makes sure that the action cannot pass by simply printing the last
    // one.
    addTicket();
    for (const bool answered : {true, false}) {
        QTimer answer;
        // The question is known by its object name, so this handler leaves the preview to the
        // closer. Both timers run before the action is triggered, since the trigger does not
        // return until question and preview are closed. In the second round the question is
        // rejected, and no preview may follow.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(widget);
                if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("SerialNumber"))
                    continue;
                if (!answered) {
                    dialog->reject();
                    continue;
                }
                auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("TextEditSerialNumber"));
                number->setText(QString::number(first));
                dialog->findChild<QPushButton *>(QStringLiteral("cxButtonOk"))->click();
            }
        });
        answer.start(50);
        PreviewCloser closer(*agri);
        agri->ActionPrintTicketByNumber->trigger();
        if (answered) {
            ASSERT_EQ(closer.shown.size(), 1) << "one preview";
            EXPECT_EQ(closer.shown[0], QStringList{QString::number(first)});
        } else {
            EXPECT_TRUE(closer.shown.isEmpty()) << "nothing after Cancel";
        }
    }
}

TEST_F(AgriPrintPrinting, PrintLastOnABadTableTellsWhy)
{
    makeAgri();
    // Set as raw text, the name goes into the SQL unquoted, and its blank makes the statement
    // fail.
    agri->QueryTicket->macroByName("table_name").setAsRaw("grain a");
    try {
        // Called directly instead of through the action's trigger, because Qt does not support
        // exceptions passing through a signal. This way the error reaches the handler below, where
        // it has to name the table.
        agri->ActionPrintTicketLastExecute();
        FAIL() << "nothing said";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("grain a")) << error.message().toStdString();
    }
}

} // namespace
