#include <QSqlRecord>
#include <gtest/gtest.h>

#include "AgriFixture.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Database/Schema/SchemaRegister.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Tables/TicketModuleSchema.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

class DMTicketsAgriConstruction : public AgriFixture {
protected:
    int systabRows() { return count("SELECT COUNT(*) FROM vndrel30_systab"); }
    int tableRows(const QString &table)
    {
        return count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = :t AND object_type = 1", {table});
    }
    // Whether the index grain_old_by_note is there.
    int siteIndexes()
    {
        switch (GetParam()) {
        case TicketEngine::SQLite: return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'grain_old_by_note'");
        case TicketEngine::PostgreSQL: return count("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'grain_old_by_note'");
        case TicketEngine::MariaDB:
            return count("SELECT COUNT(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = DATABASE() "
                         "AND index_name = 'grain_old_by_note'");
        }
        return -1;
    }
    // A ticket stored by SQL, as another program stores it; its serial number.
    int insertTicket(const QString &table, int gross, int tare)
    {
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, gross, tare, conversion_factor_1, conversion_factor_2) VALUES (:u, :g, :t, 1, 0.125)")
                          .arg(table),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), gross, tare});
        return count(QStringLiteral("SELECT MAX(serial_number) FROM %1").arg(table));
    }
};

TEST_P(DMTicketsAgriConstruction, WithSchemaUpdateOffNoScriptRunsAndTheRegisterStillOpens)
{
    connectWithTables({"grain_new"});
    {
        // The master data and the printers of a database the program ran on before.
        std::unique_ptr<TDMTruck> trucks(Ui::Create<TDMTruck>(nullptr, 0));
        std::unique_ptr<TDMTicketPrinter> printers(Ui::Create<TDMTicketPrinter>(nullptr));
    }
    module->SchemaUpdateEnabled = false;
    const int rows = systabRows();
    makeAgri();
    EXPECT_EQ(systabRows(), rows);
    EXPECT_FALSE(module->TableExists("grain_new"));
    EXPECT_TRUE(agri->QueryTicketNumber->isActive());
    EXPECT_TRUE(agri->QueryTicketNumberPrinter->isActive());
    EXPECT_FALSE(agri->QueryTicket->isActive());
    EXPECT_EQ(agri->QueryTicket->property("Tag").toString(), "Ticket Table");
    EXPECT_EQ(agri->QueryTicketNumberPrinter->property("Tag").toString(), "Ticket Number Printer");
}

TEST_P(DMTicketsAgriConstruction, ANewTableGetsItsFamilyItsGradingAndItsWeights)
{
    connectWithTables({"grain_new"});
    makeAgri();
    for (const char *suffix : {"", "_deleted", "_item", "_image_driver_signature", "_payment", "_attachment", "_container"})
        EXPECT_TRUE(module->TableExists(QStringLiteral("grain_new") + suffix)) << suffix;
    EXPECT_FALSE(module->TableExists("grain_new_deleted_attachment"));
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_EQ(tableRows("grain_new"), 1);
    for (const char *table : {"grain_new", "grain_new_deleted"})
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            EXPECT_TRUE(db()->database().record(table).contains(column)) << table << "." << column;
    // The weight triggers of the standard tables compute the stored weights on every engine.
    const int serial = insertTicket("grain_new", 30000, 12000);
    EXPECT_EQ(db()->execSQLScalar("SELECT net FROM grain_new WHERE serial_number = :s", {serial}).toInt(), 18000);
    EXPECT_DOUBLE_EQ(db()->execSQLScalar("SELECT net_3 FROM grain_new WHERE serial_number = :s", {serial}).toDouble(), 2250.0);
}

// A table of an older program: recorded once, stripped of its keys, indexes and triggers, then
// given its upgrades; the next construction leaves it as it is.
TEST_P(DMTicketsAgriConstruction, AnUnrecordedTableIsTakenOverOnce)
{
    connectWithTables({"grain_old"});
    TicketTableFamily::UpdateFamily("grain_old");
    module->DeleteSysTabRowsByTableName("grain_old");
    // An index of the older program's own, which no script of ours makes.
    db()->execSQL("CREATE INDEX grain_old_by_note ON grain_old (note)");
    ASSERT_EQ(tableRows("grain_old"), 0);
    ASSERT_EQ(siteIndexes(), 1);

    makeAgri();
    EXPECT_EQ(tableRows("grain_old"), 1);
    EXPECT_EQ(db()->execSQLScalar("SELECT version FROM vndrel30_systab WHERE table_name = 'grain_old' AND object_type = 1").toString(), "1");
    EXPECT_EQ(siteIndexes(), 0) << "its indexes went";
    const int taken = insertTicket("grain_old", 20000, 5000);
    EXPECT_EQ(db()->execSQLScalar("SELECT net FROM grain_old WHERE serial_number = :s", {taken}).toInt(), 15000)
        << "the weight trigger is made anew";
    EXPECT_TRUE(db()->database().record("grain_old").contains("moisture"));

    agri.reset();
    db()->execSQL("CREATE INDEX grain_old_by_note ON grain_old (note)");
    const int rows = systabRows();
    makeAgri();
    EXPECT_EQ(systabRows(), rows);
    EXPECT_EQ(tableRows("grain_old"), 1);
    EXPECT_EQ(siteIndexes(), 1) << "not stripped again";
}

TEST_P(DMTicketsAgriConstruction, AStandardTicketTableKeepsItsTriggers)
{
    connectWithTables({"tickets_a"});
    std::unique_ptr<TDMTickets> standard(Ui::Create<TDMTickets>(nullptr));
    ASSERT_TRUE(module->TableExists("tickets_a"));
    makeAgri();
    const int serial = insertTicket("tickets_a", 30000, 10000);
    EXPECT_FALSE(db()->execSQLScalar("SELECT ticket_number FROM tickets_a WHERE serial_number = :s", {serial}).isNull())
        << "ticket numbers still come";
    EXPECT_TRUE(db()->database().record("tickets_a").contains("drying_cost"));
    // The standard list still reads the table, grading columns and all.
    standard->QueryTicket->macroByName("table_name").setAsIdentifier("tickets_a");
    standard->QueryTicket->macroByName("where_clause").setAsRaw(QString());
    standard->QueryTicket->open();
    EXPECT_EQ(standard->QueryTicket->recordCount(), 1);
}

// The program started twice on one database, its grain screen, ticket editor and ticket designer
// opened each time: the weighed-in list's grade columns are added once, and the script that
// adds them, recorded as run, never runs again (it would fail on the columns it made).
TEST_P(DMTicketsAgriConstruction, TheWeighedInGradeScriptRunsOnceHoweverOftenTheDatabaseIsOpened)
{
    connectWithTables({"grain_a"});
    const auto recorded = [this] {
        return count("SELECT COUNT(*) FROM vndrel30_systab WHERE remarks = 'vndrel30_weighed_in_02_grade_Alter.sql' AND object_type = :t",
                     {int(SchemaObjectType::AlterScript)});
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        if (start > 1) {
            agri.reset();
            makeModule();
            connect();
            ASSERT_TRUE(module->IsConnected());
        }
        // The connect's own notices are read; the pass's are told in a window of their own.
        CloseShownAlerts();
        const qsizetype alerts = alertTexts().size();
        // The grain screen, the ticket editor, then the designer's pass for the table.
        { const auto screenModule = std::make_unique<TDMTicketsAgriPrint>(); }
        makeAgri();
        Data::MemTable tables;
        tables.addFieldDef(QStringLiteral("table_name"), Data::FieldType::String, 128);
        tables.createDataSet();
        tables.append();
        tables.fieldByName(QStringLiteral("table_name"))->setAsString(QStringLiteral("grain_a"));
        tables.post();
        EXPECT_NO_THROW(TicketModuleSchema::Run(&tables, TicketModuleSchema::Pass{{TicketTableFamily::ModuleFolderName, QStringLiteral("DMTicketsAgri")}, false}));
        // What the program announced on the way: its updates (on the first start only: the
        // second runs no script again), and any refusal.
        const QStringList told = alertTexts().mid(alerts);
        EXPECT_TRUE(told.filter(QStringLiteral("duplicate"), Qt::CaseInsensitive).isEmpty()) << told.join('\n').toStdString();
        EXPECT_EQ(told.filter(QStringLiteral("Updating the database")).isEmpty(), start > 1) << told.join('\n').toStdString();
        EXPECT_EQ(recorded(), 1);
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            EXPECT_TRUE(db()->database().record("vndrel30_weighed_in").contains(column)) << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DMTicketsAgriConstruction, AllTicketEngines, ticketEngineName);

} // namespace
