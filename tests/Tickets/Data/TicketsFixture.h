#pragma once

#include <QBuffer>
#include <QImage>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/DatabaseFixture.h"
#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Tickets/Tables/TicketTableFamily.h"

// A small PNG picture of one colour, as cameras and viewers store them.
inline QByteArray TestPngBytes(QColor colour = Qt::red, QSize size = QSize(4, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

enum class TicketEngine { SQLite, PostgreSQL, MariaDB };

// The data source's text that sets the site's lock wait on an engine: SQLite's busy time,
// PostgreSQL's lock_timeout, MariaDB's innodb_lock_wait_timeout (whole seconds).
inline QString SiteLockWaitText(TicketEngine engine, int milliseconds)
{
    switch (engine) {
    case TicketEngine::SQLite: return QStringLiteral(";BusyTimeout=%1").arg(milliseconds);
    case TicketEngine::PostgreSQL: return QStringLiteral(";options=-c lock_timeout=%1").arg(milliseconds);
    case TicketEngine::MariaDB: return QStringLiteral(";innodb_lock_wait_timeout=%1").arg((milliseconds + 999) / 1000);
    }
    return {};
}

inline std::string ticketEngineName(const testing::TestParamInfo<TicketEngine> &info)
{
    switch (info.param) {
    case TicketEngine::SQLite: return "SQLite";
    case TicketEngine::PostgreSQL: return "PostgreSQL";
    case TicketEngine::MariaDB: return "MariaDB";
    }
    return "?";
}

// A database with the register holding the ticket table "tickets_a", the lookup cache, and
// the ticket data module over that table.
class TicketsFixture : public DatabaseFixture {
protected:
    void TearDown() override
    {
        tickets.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
        TTicketMasterData::DefaultFactory() = nullptr;
        DatabaseFixture::TearDown();
        FreeTicketNumberEventAlerter();
        // The master-data modules the installed factory made share their table alerters.
        TDMReferenceTable::FreeSharedEventAlerters();
    }

    // The data source of the test on the engine (a fixture may give a database of its own).
    virtual bool useEngine(TicketEngine engine)
    {
        if (engine == TicketEngine::SQLite) {
            sqliteFile = useFreshSqliteFile();
            return true;
        }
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
    int count(const QString &sql, const QVariantList &values = {}) { return db()->execSQLScalar(sql, values).toInt(); }

    QString sqliteFile;
    std::unique_ptr<TDMTickets> tickets;
};

// Beside tickets_a the table tickets_b (numbered from 500), three tickets in tickets_a (numbered
// from 1050, gross 30000 to 30002) and a cash sale of the second one: what moves are tried on.
class TicketMovesFixture : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(engine()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('tickets_b', 'Yard B', 500)");
        TicketTableFamily::UpdateFamily("tickets_b");
        db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 1050 WHERE table_name = 'tickets_a'");
        openTickets();
        for (int i = 0; i < 3; ++i) {
            query()->append();
            field("gross")->setAsInteger(30000 + i);
            query()->post();
            saved << TTicketRef{field("serial_number")->asInteger(), field("ticket_number")->asInteger()};
        }
        db()->execSQL("INSERT INTO vndrel30_ticket_cash_sale (serial_number, ticket_table, payment_total) VALUES (:s, 'tickets_a', 12.5)",
                      {saved.at(1).SerialNumber});
    }
    virtual TicketEngine engine() const = 0;

    TTicketList saved;
};

