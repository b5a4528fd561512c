/*
 * Gives the ticket filter tests a database of the engine named by the test parameter, with chosen
 * ticket tables registered and created. SetUp picks the engine, and the test then calls
 * connectWithTables before it adds tickets or makes any filter or page. The connection comes from
 * the inherited module, and the global lookup cache lives from SetUp to TearDown.
 */
#pragma once

#include <QUuid>

#include "Database/DatabaseFixture.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Sql/Params.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"

// A connected database (SQLite or a loopback server) whose register holds the given ticket
// tables, their families made by the schema pass, and the lookup cache's ticket-table list.
class TicketFilterFixture : public DatabaseFixture, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const QString engine = GetParam();
        // Any name other than SQLite and PG selects MariaDB.
        if (engine == "SQLite")
            useFreshSqliteFile();
        else if (!useServer(engine == "PG" ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB))
            VENDREL_SERVER_NOT_AVAILABLE(": " + engine.toStdString());
        DMLookupTables = new TDMLookupTables(nullptr);
    }
    void TearDown() override
    {
        // The register holds an open query on the connection, so it goes before the base class
        // tears the database down, and so does the lookup cache.
        register_.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
        DatabaseFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    void connectWithTables(const QStringList &tables)
    {
        connect();
        ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
        register_.reset(Ui::Create<TDMTicketNumber>(nullptr));
        // Clears the register so that it lists the given tables and no others.
        db()->execSQL("DELETE FROM vndrel30_ticket_number");
        for (const QString &table : tables)
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES (:t, :d, 1)",
                          {table, table + " tickets"});
        // The order matters: the rows must be in before the query opens, the schema pass works
        // from that open query, and the lookup cache is loaded after the tables have been made.
        register_->QueryTicketNumber->open();
        TicketTableFamily::Update(register_->QueryTicketNumber);
        DMLookupTables->LoadTicketTables();
    }

    // A complete ticket of that day and time.
    void addTicket(const QString &table, const QDateTime &when)
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the values
        // are bound. The day column is taken from the same moment and cannot disagree with it.
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_date, ticket_date_date, parent_serial_number) VALUES (:u, :d, :dd, -2)")
                          .arg(table),
                      {QUuid::createUuid().toString(), when, when.date()});
    }

    // A list query of the kind the ticket browsers keep.
    std::unique_ptr<Data::Query> ticketList()
    {
        auto query = std::make_unique<Data::Query>();
        query->setConnection(db());
        // The filter fills in both macros: table_name switches between active and deleted tickets,
        // and where_clause receives the whole condition including the word WHERE.
        query->setSql("SELECT t1.serial_number, t1.ticket_date_date FROM \"&table_name\" t1 &where_clause ORDER BY t1.serial_number");
        return query;
    }

    Data::Connection *db() { return module->GetConnection(); }
    std::unique_ptr<TDMTicketNumber> register_;
};
