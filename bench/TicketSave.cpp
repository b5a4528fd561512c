// Saving a one-pass ticket through the ticket data module (insert with its defaults, apply,
// read-back of the serial number by the insert identifier) and through the weighing screen
// (its checks, the insert of the scratch pad, the read-back and the companion rows, without
// printing) against a bare prepared INSERT and a SELECT of the same row, all on SQLite with the
// ticket table's triggers in place.
// Run: build/bench/bench_TicketSave

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/CustomMessageDialogForm.h"
#include "Helper/DMAlertWindowHelpers.h"
#include "Platform/Data/Query.h"
#include "Platform/Data/SqliteFunctions.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/DMTickets.h"
#include "BenchMain.h"
#include "Tickets/Screen/FrameTicket.h"
#include "Tickets/Screen/TicketModuleTables.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "support/Dialogs.h"

namespace {

struct Program {
    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-bench-XXXXXX")};
    QString file;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<TDMTickets> tickets;

    Program()
    {
        InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
        file = home.filePath(QStringLiteral("bench.sqlite"));
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = file;
        }
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        DMFireDACDrivers = new TDMFireDACDrivers;
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        answerer = std::make_unique<DialogAnswerer>();
        database.reset(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
        DMDatabase = database.get();
        database->ActionDatabaseConnectExecute();
        {
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
        }
        tickets.reset(Ui::Create<TDMTickets>(nullptr));
        tickets->QueryTicket->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        // The list a terminal saves into: it shows the ticket being saved, not the whole table.
        tickets->QueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
        tickets->QueryTicket->open();
    }
};

Program &program()
{
    static Program instance;
    return instance;
}

void BM_TicketModuleSave(benchmark::State &state)
{
    Data::Query *query = program().tickets->QueryTicket;
    for (auto _ : state) {
        query->append();
        query->fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T1"));
        query->fieldByName(QStringLiteral("gross"))->setAsInteger(30000);
        query->fieldByName(QStringLiteral("tare"))->setAsInteger(12000);
        query->post();
    }
}
BENCHMARK(BM_TicketModuleSave)->Unit(benchmark::kMicrosecond);

// The screen as an operator has it between two trucks: the lookups loaded, the scale silent
// (the weight is given), the prompt for a manual weight off.
std::unique_ptr<TFrameTicket> FScreen;

TFrameTicket &screen()
{
    if (!FScreen) {
        program();
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        MakeTicketModuleTables({});
        DMLookupTables->LoadMeasurementUnits();
        FScreen.reset(Ui::Create<TFrameTicket>(nullptr));
        FScreen->WeighOutSettings->PromptForScaleWeight = false;
    }
    return *FScreen;
}

void BM_WeighingScreenOnePassSave(benchmark::State &state)
{
    TFrameTicket &ticket = screen();
    for (auto _ : state) {
        Data::Dataset *pad = ticket.DataSourceTicketScratchPad->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        ticket.FieldTruckID->setAsString(QStringLiteral("T1"));
        ticket.FieldTare->setAsInteger(12040);
        ticket.SetScaleWeight(31250);
        if (ticket.SaveOnePassTicket() <= 0)
            state.SkipWithError("the ticket was not saved");
        ticket.ActionTicketNew->trigger();
    }
}
BENCHMARK(BM_WeighingScreenOnePassSave)->Unit(benchmark::kMicrosecond);

void BM_BarePreparedInsertAndSelect(benchmark::State &state)
{
    const QString file = program().file;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(file);
    db.open();
    sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
    Data::RegisterSqliteNumericFunctions(handle);
    sqlite3_create_function_v2(
        handle, "pg_notify", 2, SQLITE_UTF8, nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); }, nullptr,
        nullptr, nullptr);
    {
        QSqlQuery insert(db), select(db);
        insert.prepare(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, "
                                      "gross, tare, ticket_unit, item_uom, driver_on_scale) VALUES (?, -2, ?, ?, 'T1', 30000, 12000, 'kg', 'MT', 1)"));
        select.prepare(QStringLiteral("SELECT * FROM shipment_ticket WHERE ml_uuid = ?"));
        for (auto _ : state) {
            const QString uuid = QUuid::createUuid().toString(QUuid::Id128);
            const QDateTime now = QDateTime::currentDateTime();
            insert.addBindValue(uuid);
            insert.addBindValue(now);
            insert.addBindValue(now.date());
            insert.exec();
            select.addBindValue(uuid);
            select.exec();
            select.next();
            benchmark::DoNotOptimize(select.value(0));
            select.finish();
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}
BENCHMARK(BM_BarePreparedInsertAndSelect)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] {
        program().tickets.reset();
        FScreen.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        program().database.reset();
        DMDatabase = nullptr;
    });
}
