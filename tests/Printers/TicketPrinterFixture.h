/*
 * Stands up two fake printers, the global printer and lookup modules, and the helpers that ticket
 * printer tests share. A test first picks its database, then calls connectAndRegister, and only
 * then makes printer modules. The value helper reads the open dataset while rowCount reads the
 * stored table, so a test can tell an edited value from a saved one.
 */
#pragma once

#include <QDir>

#include "Database/DatabaseFixture.h"
#include "Database/Lookups/DMLookupTables.h"
#include "FakePrinters.h"
#include "Platform/Data/Dataset/Field.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Data/DMTicketNumber.h"

// A connected database with the ticket table register that printer rows name, the printer
// lookups over fake printers, and the lookup cache.
class TicketPrinterFixture : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        printers = std::make_unique<FakePrinters>();
        // Office has two bins and Label none, so a change between them shows what happens to a
        // row's bins.
        printers->add(QStringLiteral("Office"), {{QStringLiteral("Tray 1"), 257}, {QStringLiteral("Manual"), 4}},
                      {{QStringLiteral("Letter"), 1}, {QStringLiteral("A4"), 9}});
        printers->add(QStringLiteral("Label"), {}, {{QStringLiteral("4x6"), 300}});
        printers->setDefault(QStringLiteral("Office"));
        DMPrinter = new TDMPrinter(nullptr);
        DMLookupTables = new TDMLookupTables(nullptr);
    }

    void TearDown() override
    {
        // Tests may set this static hook; it is cleared so that it does not carry over into the
        // next test.
        TDMTicketNumber::DefaultTicketPrinterMaker() = nullptr;
        ticketTables.reset();
        FreeTicketNumberEventAlerter();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        FreeLookupEventAlerter();
        TDMTicketPrinter::FreeSharedEventAlerter();
        delete DMPrinter;
        DMPrinter = nullptr;
        printers.reset();
        DatabaseFixture::TearDown();
    }

    TDMDatabase *connectAndRegister()
    {
        TDMDatabase *db = connect();
        // Not an ASSERT, because GoogleTest's fatal checks return without a value and this method
        // returns one.
        EXPECT_TRUE(db->IsConnected()) << alertTexts().join('\n').toStdString();
        ticketTables.reset(Ui::Create<TDMTicketNumber>(nullptr));
        ticketTables->QueryTicketNumber->open();
        db->GetConnection()->execSQL(QStringLiteral("UPDATE vndrel30_ticket_number SET description = 'Shipments'"));
        return db;
    }

    std::unique_ptr<TDMTicketPrinter> makePrinterModule() { return std::unique_ptr<TDMTicketPrinter>(Ui::Create<TDMTicketPrinter>(nullptr)); }

    int rowCount(const QString &where = QStringLiteral("1 = 1"))
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE ") + where).toInt();
    }

    // Reads the dataset's current row, including values set but not yet posted.
    static QVariant value(TDMTicketPrinter &printers, const char *column)
    {
        return printers.QueryTicketPrinter->fieldByName(QLatin1String(column))->value();
    }

    std::unique_ptr<FakePrinters> printers;
    // The ticket table register, which printer rows name (made by connectAndRegister).
    std::unique_ptr<TDMTicketNumber> ticketTables;
};
