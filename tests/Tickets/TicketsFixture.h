/*
 * Builds the ticket data module over a test database. A test picks the engine with useEngine, then
 * calls makeTicketModule, which fills the global DMLookupTables and the tickets member;
 * openTickets, query and field dereference tickets and so need that call first.
 */
#pragma once

#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "Database/DMLookupTables.h"
#include "Database/DatabaseFixture.h"
#include "Platform/Data/MemTable.h"
#include "Tickets/DMTicketNumber.h"
#include "Tickets/DMTickets.h"
#include "Tickets/TicketMasterData.h"

enum class TicketEngine { SQLite, PostgreSQL, MariaDB };

inline std::string ticketEngineName(const testing::TestParamInfo<TicketEngine> &info)
{
    switch (info.param) {
    case TicketEngine::SQLite: return "SQLite";
    case TicketEngine::PostgreSQL: return "PostgreSQL";
    case TicketEngine::MariaDB: return "MariaDB";
    }
    // Reached only by a value outside the enum; GoogleTest accepts letters, digits and underscores
    // in a test name, so it would refuse this one.
    return "?";
}

// A database with the register holding the ticket table "tickets_a", the lookup cache, and
// the ticket data module over that table.
class TicketsFixture : public DatabaseFixture {
protected:
    void TearDown() override
    {
        // The module goes before the lookup cache and the base fixture's teardown.
        tickets.reset();
        delete DMLookupTables;
        // Cleared so that the next test in this process does not see a dangling pointer; the
        // delete above accepts null when no module was made.
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
        TTicketMasterData::DefaultFactory() = nullptr;
        DatabaseFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    bool useEngine(TicketEngine engine)
    {
        if (engine == TicketEngine::SQLite) {
            sqliteFile = useFreshSqliteFile();
            return true;
        }
        // False tells the caller that the server cannot be used.
        return useServer(engine == TicketEngine::PostgreSQL ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB);
    }

    // Connects, registers the table and builds the ticket module (which makes the family).
    void makeTicketModule()
    {
        connect();
        ASSERT_TRUE(module->IsConnected());
        {
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_a', 'Yard A')");
        }
        DMLookupTables = new TDMLookupTables;
        // Loaded after the insert, so that the row for tickets_a is already in the register.
        DMLookupTables->LoadTicketTables();
        // Each test is a computer of its own.
        QFile::remove(TDMFolderUtils().GetSettingsFolder() + "/TDMTickets_settings.ini");
        tickets.reset(Ui::Create<TDMTickets>(nullptr));
        ASSERT_TRUE(module->TableExists("tickets_a"));
    }

    void openTickets(const QString &where = QString())
    {
        tickets->QueryTicket->macroByName("table_name").setAsIdentifier("tickets_a");
        tickets->QueryTicket->macroByName("where_clause").setAsRaw(where);
        tickets->QueryTicket->open();
    }

    Data::Connection *db() { return module->GetConnection(); }
    Data::Query *query() { return tickets->QueryTicket; }
    Data::Field *field(const char *name) { return query()->fieldByName(QString::fromLatin1(name)); }
    // A null result converts to 0, the same as a count of zero.
    int count(const QString &sql, const QVariantList &values = {}) { return db()->execSQLScalar(sql, values).toInt(); }

    QString sqliteFile;
    std::unique_ptr<TDMTickets> tickets;
};
