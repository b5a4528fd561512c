// Goals (ratios in one run, medians of five): the weighing screen's saves (one-pass and
// weigh-out) and the terminal's weigh-in within 3x of the bare prepared insert and select at 0,
// 500 and 2,000 tickets of today; the agricultural one-pass completion within 1.2x of the
// weighing screen's one-pass save; today's totals within 3x of the bare grouped SQL at 500 and
// 2,000; a second computer waits under 10 ms for the write lock at 2,000 (wait_max_ms).
//
// Saving a ticket on a day of tickets like a busy site's, on SQLite with the ticket table's
// triggers in place, each path beside its bare form in the same run:
// - the ticket data module's save (insert with its defaults, apply, read-back of the serial
//   number by the insert identifier) and the weighing screen's one-pass save (its checks, the
//   insert of the scratch pad, the read-back, the companion rows, the lists and today's totals,
//   without printing), and its weigh-out (a weighed-in ticket chosen from the incomplete list and
//   completed, without printing), against a bare prepared INSERT and a SELECT of the same row;
// - the agricultural screen's one-pass completion (its weights, the insert of its scratch pad, the
//   read-back, its lists and today's totals, without printing) beside the weighing screen's
//   one-pass save and the same bare INSERT and SELECT;
// - the retail screen's save of a new sale into its list of open sales, against the same bare
//   INSERT and SELECT;
// - the unattended terminal's weigh-in (its insert dataset, the before- and after-post rules and
//   the read-back by identifier) against the same bare INSERT and SELECT;
// - today's totals (the seven groupings of the ticket list) against the same seven groupings in
//   bare SQL on the ticket table;
// - the wait of a second computer that saves while this one saves (two connections on one file).
// Each screen's case runs with that screen alone, as the Tickets tile opens the site's one kind.
// Fixed workloads: each repetition makes its day afresh (0, 500 or 2,000 tickets of today, across
// 20 materials, 60 customers, 150 trucks and the day's hours) and saves 40 tickets, so a figure
// depends little on what ran before it: a case run alone and the same case in the whole run do
// the same work to within 1.5 % of their instructions. Their times still move with the
// machine (a pure CPU loop varies by a third from one minute to the next on a shared machine),
// so the weighing screen's two saves also run the bare insert and select beside them, one bare
// save beside each of theirs on the program's own connection: the counter ratio is the screen's
// time over the bare path's in the same loop (bare_ms), the figure for their goal. The database
// file lies in /dev/shm where there is one, so that a shared disk's syncs do not drown the
// figures; the file keeps SQLite's rollback journal (no write-ahead log), as the program's.
// The screen's saves and the bare path also give their CPU time, page faults and context
// switches a save (cpu_us, faults, ctx_sw).
// - the weigh-out with the print after it (the small layout's PDF, no paper).
// Run: build/bench/bench_TicketSave

#include <QScopeGuard>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <vector>
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>

#include "BenchSize.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Platform/Data/Sql/SqliteFunctions.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/DMTickets.h"
#include "BenchMain.h"
#include "DayOfTickets.h"
#include "ConnectedProgram.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "MasterData/Modules/DMTruck.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/TicketModuleTables.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Operator/Dialogs.h"

namespace {

// The database file in memory where the machine has a memory file system: the figures are the
// program's work and the time the write lock is held, not the syncs of a shared disk.
QString benchFolder()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

struct Program {
    QTemporaryDir home{benchFolder() + QStringLiteral("/vendrel-bench-XXXXXX")};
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
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = file;
        }
        ConnectProgram(answerer, database);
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

const int savesPerRun = BenchCount(40, 2);

// The wall clock and the process's use of the machine over the parts of a loop it is told of.
class SectionUsage {
public:
    void start()
    {
        FClock.start();
        getrusage(RUSAGE_SELF, &FStart);
    }
    void stop()
    {
        rusage end{};
        getrusage(RUSAGE_SELF, &end);
        FWallNs += FClock.nsecsElapsed();
        FUserUs += microseconds(FStart.ru_utime, end.ru_utime);
        FSysUs += microseconds(FStart.ru_stime, end.ru_stime);
        FFaults += end.ru_minflt - FStart.ru_minflt;
        FSwitches += end.ru_nvcsw - FStart.ru_nvcsw + end.ru_nivcsw - FStart.ru_nivcsw;
    }
    double wallNs() const { return double(FWallNs); }

    // A save's CPU time, page faults and context switches: what a ratio is made of beside its
    // times. The CPU time is user and system together: their sum is exact, but the kernel splits
    // it between the two by the clock ticks that fell in each, a handful in a loop of 40 saves.
    void report(benchmark::State &state, const std::string &prefix) const
    {
        const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters[prefix + "cpu_us"] = (FUserUs + FSysUs) / n;
        state.counters[prefix + "faults"] = double(FFaults) / n;
        state.counters[prefix + "ctx_sw"] = double(FSwitches) / n;
    }

private:
    static double microseconds(const timeval &a, const timeval &b) { return double(b.tv_sec - a.tv_sec) * 1e6 + double(b.tv_usec - a.tv_usec); }
    QElapsedTimer FClock;
    rusage FStart{};
    qint64 FWallNs = 0;
    double FUserUs = 0, FSysUs = 0;
    long FFaults = 0, FSwitches = 0;
};

sqlite3 *handleOf(const QSqlDatabase &db)
{
    return *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
}

void registerTriggerFunctions(sqlite3 *handle)
{
    Data::RegisterSqliteNumericFunctions(handle);
    sqlite3_create_function_v2(
        handle, "pg_notify", 2, SQLITE_UTF8, nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); }, nullptr,
        nullptr, nullptr);
}

// A connection of the bench's own on the program's file, as a bare program would have it, with
// the settings a site's SQLite connection runs with (the program's defaults: its syncs at each
// commit as the program's, foreign keys checked), so that the bare path does the same writes.
QSqlDatabase bareConnection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name) : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isOpen()) {
        db.setDatabaseName(program().file);
        db.open();
        registerTriggerFunctions(handleOf(db));
        QSqlQuery settings(db);
        settings.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        settings.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    return db;
}

QString today()
{
    return DayOfTickets::Today();
}

// The lists the totals join: materials, customers and trucks, made once.
void makeMasterRows()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    QSqlQuery q(bareConnection(QStringLiteral("bare")));
    DayOfTickets::MakeLists(bareConnection(QStringLiteral("bare")), q);
}

// The day's tickets, and no copies of the day before's: the ticket table's delete trigger copies
// every ticket it had into the table of deleted tickets, which would otherwise grow with each
// case run before (to 30 MB in a whole run). No VACUUM: it would make the program's statements
// prepare again inside the first save of each repetition.
void makeDayOfTickets(int count)
{
    QSqlDatabase db = bareConnection(QStringLiteral("bare"));
    QSqlQuery q(db);
    DayOfTickets::Make(db, count, q);
    if (!q.exec(QStringLiteral("DELETE FROM shipment_ticket_deleted")))
        std::fprintf(stderr, "the copies of the deleted tickets stay: %s\n", qPrintable(q.lastError().text()));
}

// The bare path: a prepared INSERT of a ticket and a SELECT of its row by the identifier, the
// statements prepared once on the connection given.
class BareSave {
public:
    explicit BareSave(const QSqlDatabase &db) : FInsert(db), FSelect(db)
    {
        FInsert.prepare(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, "
                                       "gross, tare, ticket_unit, item_uom, driver_on_scale) VALUES (?, -2, ?, ?, 'T1', 30000, 12000, 'kg', 'MT', 1)"));
        FSelect.prepare(QStringLiteral("SELECT * FROM shipment_ticket WHERE ml_uuid = ?"));
    }

    // Out of line, so that a profile of the run finds it on its own.
    [[gnu::noinline]] void save()
    {
        const QString uuid = QUuid::createUuid().toString(QUuid::Id128);
        const QDateTime now = QDateTime::currentDateTime();
        FInsert.addBindValue(uuid);
        FInsert.addBindValue(now);
        FInsert.addBindValue(now.date());
        FInsert.exec();
        FSelect.addBindValue(uuid);
        FSelect.exec();
        FSelect.next();
        benchmark::DoNotOptimize(FSelect.value(0));
        FSelect.finish();
    }

private:
    QSqlQuery FInsert, FSelect;
};

// The bare path run beside the screen's save in the same loop: one bare save for each save of
// the screen, on the program's own connection (the same file, page cache and settings), with the
// timing paused. Each of the two runs after other work, so they meet the machine's caches alike,
// and their ratio does not move with how fast the machine is from one case to the next. Counters a save: bare_ms (the bare save's wall time), ratio (the screen's
// wall time over the bare one's), and for each its CPU time, page faults and context switches
// (cpu_us, faults, ctx_sw; bare_cpu_us and so on).
class BareBeside {
public:
    explicit BareBeside(benchmark::State &state) : FState(state), FBare(DMDatabase->GetConnection()->database()) {}
    ~BareBeside()
    {
        const double n = double(std::max<benchmark::IterationCount>(FState.iterations(), 1));
        FState.counters["ratio"] = FBareUsage.wallNs() > 0 ? FOursUsage.wallNs() / FBareUsage.wallNs() : 0.0;
        FState.counters["bare_ms"] = FBareUsage.wallNs() / 1e6 / n;
        FOursUsage.report(FState, "");
        FBareUsage.report(FState, "bare_");
    }

    // One save of the screen, timed (the loop's own timing running); its result.
    template <typename Save>
    bool ours(Save &&save)
    {
        FOursUsage.start();
        const bool saved = save();
        FOursUsage.stop();
        return saved;
    }

    // One bare save, with the loop's timing paused.
    void bare()
    {
        FState.PauseTiming();
        FBareUsage.start();
        FBare.save();
        FBareUsage.stop();
        FState.ResumeTiming();
    }

private:
    benchmark::State &FState;
    BareSave FBare;
    SectionUsage FOursUsage, FBareUsage;
};

void BM_TicketModuleSave(benchmark::State &state)
{
    makeDayOfTickets(int(state.range(0)));
    Data::Query *query = program().tickets->QueryTicket;
    for (auto _ : state) {
        query->append();
        query->fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T1"));
        query->fieldByName(QStringLiteral("gross"))->setAsInteger(30000);
        query->fieldByName(QStringLiteral("tare"))->setAsInteger(12000);
        query->post();
    }
}
BENCHMARK(BM_TicketModuleSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The terminal between two trucks: its module made, the driver's lists not needed for the write.
// It runs before the weighing screen is made: the two are programs of their own, and the
// terminal's module made beside the screen in one process finds no ticket table to list.
std::unique_ptr<TDMUnattended> FTerminal;

void BM_TerminalInboundSave(benchmark::State &state)
{
    program();
    makeDayOfTickets(int(state.range(0)));
    if (!FTerminal)
        FTerminal.reset(Ui::Create<TDMUnattended>(nullptr));
    for (auto _ : state) {
        QString table;
        if (FTerminal->AddInboundTicket(table, 14000, false, false) <= 0)
            state.SkipWithError("the ticket was not saved");
    }
}
BENCHMARK(BM_TerminalInboundSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// What every ticket screen finds made at the program's start: the lookups and the ticket
// module's tables, made once.
void screensReady()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    program();
    makeMasterRows();
    DMLookupTables = new TDMLookupTables;
    DMLookupTables->LoadTicketTables();
    MakeTicketModuleTables({});
    DMLookupTables->LoadMeasurementUnits();
}

// The screen as an operator has it between two trucks: the lookups loaded, the scale silent
// (the weight is given), the prompt for a manual weight off.
std::unique_ptr<TFrameTicket> FScreen;
std::unique_ptr<TFrameTicketAgri> FAgriScreen;
std::unique_ptr<TDMTicketsRetail> FRetail;

// The Tickets tile opens one screen, the site's kind (weighing, grain or retail): no site has
// two of them open beside each other, each following every ticket stored. A case keeps the
// screen it times and closes the others, so that a save is not charged with the lists of a
// screen that a site never has open beside it.
enum class SiteScreen { Weighing, Grain, Retail };

void keepOnly(SiteScreen kind)
{
    if (kind != SiteScreen::Weighing)
        FScreen.reset();
    if (kind != SiteScreen::Grain)
        FAgriScreen.reset();
    if (kind != SiteScreen::Retail)
        FRetail.reset();
}

TFrameTicket &screen()
{
    keepOnly(SiteScreen::Weighing);
    screensReady();
    if (!FScreen) {
        FScreen.reset(Ui::Create<TFrameTicket>(nullptr));
        FScreen->WeighOutSettings->PromptForScaleWeight = false;
    }
    return *FScreen;
}

// The screen's lists as they stand after a start on a day of `count` tickets.
TFrameTicket &screenOnDay(int count, benchmark::State &state)
{
    TFrameTicket &ticket = screen();
    makeDayOfTickets(count);
    Data::Query *list = ticket.DataModule()->QueryTicket;
    list->refresh();
    if (list->recordCount() != count)
        state.SkipWithError("the screen's list does not hold the day's tickets");
    // The weighed-in list as well: made with the screen, it would otherwise keep the weigh-ins
    // of whatever case ran before the screen was made (the terminal's) into every case after.
    Data::Query *inbound = ticket.DataModule()->QueryTicketInbound;
    if (inbound->isActive()) {
        inbound->refresh();
        if (inbound->recordCount() != 0)
            state.SkipWithError("the screen's weighed-in list holds tickets of another day");
    }
    return ticket;
}

// The operator's entries for a truck: its number and tare typed, the scale's weight.
void enterTruck(TFrameTicket &ticket, int tare, int weight)
{
    Data::Dataset *pad = ticket.DataSourceTicketScratchPad->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    ticket.FieldTruckID->setAsString(QStringLiteral("T1"));
    ticket.FieldTare->setAsInteger(tare);
    ticket.SetScaleWeight(weight);
}

int saveOnePass(TFrameTicket &ticket)
{
    enterTruck(ticket, 12040, 31250);
    const int serial = ticket.SaveOnePassTicket();
    ticket.ActionTicketNew->trigger();
    return serial;
}

void BM_WeighingScreenOnePassSave(benchmark::State &state)
{
    TFrameTicket &ticket = screenOnDay(int(state.range(0)), state);
    {
        BareBeside bare(state);
        for (auto _ : state) {
            if (!bare.ours([&] { return saveOnePass(ticket) > 0; }))
                state.SkipWithError("the ticket was not saved");
            bare.bare();
        }
    }
    state.counters["list_rows"] = double(ticket.DataModule()->QueryTicket->recordCount());
}
BENCHMARK(BM_WeighingScreenOnePassSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000, 10000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Another computer on the same file stores three tickets before each save here (not timed): the
// screen's save reads them into its list and today's totals, which must count every one.
constexpr int othersPerSave = 3;

void BM_WeighingScreenOnePassSaveAfterOthers(benchmark::State &state)
{
    const int day = int(state.range(0));
    TFrameTicket &ticket = screenOnDay(day, state);
    QSqlQuery others(bareConnection(QStringLiteral("bare")));
    others.prepare(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, truck_id, "
                                  "customer_id, gross, tare, ticket_unit, item_uom, driver_on_scale) VALUES (?, -2, ?, ?, 'T2', 'C1', 30000, "
                                  "12000, 'kg', 'MT', 1)"));
    int stored = 0;
    {
        BareBeside bare(state);
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < othersPerSave; ++i) {
                const QDateTime now = QDateTime::currentDateTime();
                others.addBindValue(QUuid::createUuid().toString(QUuid::Id128));
                others.addBindValue(now);
                others.addBindValue(now.date());
                stored += others.exec() ? 1 : 0;
            }
            state.ResumeTiming();
            if (!bare.ours([&] { return saveOnePass(ticket) > 0; }))
                state.SkipWithError("the ticket was not saved");
            bare.bare();
        }
    }
    const int listed = ticket.DataModule()->QueryTicket->recordCount();
    // The day, the other computer's tickets, the screen's saves and the bare saves beside them,
    // but the last bare save: it comes after the screen's last save read the list.
    const int expected = day + stored + 2 * int(state.iterations()) - 1;
    if (listed != expected) {
        const std::string why = QStringLiteral("the list holds %1 tickets of %2").arg(listed).arg(expected).toStdString();
        state.SkipWithError(why.c_str());
    }
    state.counters["list_rows"] = double(listed);
}
BENCHMARK(BM_WeighingScreenOnePassSaveAfterOthers)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000, 10000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Weigh-outs of the loop's trucks: each truck weighed in (not timed), then chosen from the
// incomplete list and completed, with the print after the save where `printed` (the screen's
// completion as Weigh Out runs it, with or without the table's printers).
void weighOutLoop(benchmark::State &state, TFrameTicket &ticket, bool printed)
{
    Data::Query *inbound = ticket.DataModule()->QueryTicketInbound;
    if (!inbound->isActive()) {
        inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        inbound->open();
    }
    // The weighed-in tickets the day starts with (none).
    state.counters["weighed_in_rows"] = double(inbound->recordCount());
    BareBeside bare(state);
    for (auto _ : state) {
        state.PauseTiming();
        enterTruck(ticket, 0, 14000);
        ticket.ActionAddInboundTicket->trigger();
        const int weighedIn = ticket.LastSerialNumber;
        if (weighedIn <= 0 || !inbound->locate(QStringLiteral("serial_number"), weighedIn)) {
            state.SkipWithError("the truck was not weighed in");
            break;
        }
        ticket.SetScaleWeight(36000);
        state.ResumeTiming();
        // The bare save between the weigh-in and the completion, so that each of the two
        // runs after other work, as in the one-pass loop.
        bare.bare();
        const bool completed = bare.ours([&] {
            ticket.IncompleteGridEnter();
            const int serial = ticket.CompleteInboundTicket();
            const bool done = serial == weighedIn
                              && (!printed || ticket.DataModule()->PrintTicketAfterSave(serial, QStringLiteral("shipment_ticket"), 2));
            ticket.ActionTicketNew->trigger();
            // The operator's focus leaves the weighed-in list for the next truck's number,
            // as it does on the screen: a screen left in the list would follow each change
            // of its rows into its entries, through every case after this one.
            ticket.IncompleteGridExit();
            return done;
        });
        if (!completed) {
            state.SkipWithError(printed ? "the ticket was not completed and printed" : "the ticket was not completed");
            break;
        }
    }
}

// A weigh-out: the truck is weighed in (not timed), then the ticket is chosen from the incomplete
// list and completed (the completion's save, without printing, as the one-pass figure).
void BM_WeighingScreenWeighOutSave(benchmark::State &state)
{
    TFrameTicket &ticket = screenOnDay(int(state.range(0)), state);
    weighOutLoop(state, ticket, false);
    state.counters["list_rows"] = double(ticket.DataModule()->QueryTicket->recordCount());
}
BENCHMARK(BM_WeighingScreenWeighOutSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The screen's one ticket printer for the print after a save: the ticket's PDF written into the
// bench's folder with the small layout, no paper.
void pdfTicketPrinter(TFrameTicket &ticket)
{
    static bool made = false;
    if (!made) {
        made = true;
        const QString folder = program().home.filePath(QStringLiteral("print"));
        QDir().mkpath(folder + QStringLiteral("/pdf"));
        WriteSmallTicketLayout(folder + QStringLiteral("/ticket.fr3"));
        Data::Connection &db = *DMDatabase->GetConnection();
        db.execSQL(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        db.execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, "
                                  "enabled, pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name) "
                                  "VALUES ('shipment_ticket', :m, 'Office', 'Office', 2, 0, 1, 0, :f, 'T%ld.pdf', 1, :rp, 'ticket.fr3')"),
                   {TDMDatabase::GetMachineID(), folder + QStringLiteral("/pdf"), folder});
    }
    for (Data::Dataset *rows : {ticket.TicketPrinterList, ticket.TicketNumberList}) {
        rows->close();
        rows->open();
    }
}

// The weigh-out with its print: the completion as above, then the ticket printed as Weigh Out
// prints it after the save (its number, its date, the ticket and what its layout may show beside
// it read again, the PDF written). Goal: the print's reads go to the database in one trip.
void BM_WeighingScreenWeighOutSaveAndPrint(benchmark::State &state)
{
    TFrameTicket &ticket = screenOnDay(int(state.range(0)), state);
    pdfTicketPrinter(ticket);
    weighOutLoop(state, ticket, true);
}
BENCHMARK(BM_WeighingScreenWeighOutSaveAndPrint)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The agricultural screen's one-pass completion (Print without the printing): the weight less
// the keyed tare, the ticket table of the register, the insert of the scratch pad with its
// read-back and the lists and today's totals after it, on the same day of tickets, with the bare
// insert and select beside each save as for the weighing screen (the list reads the bare tickets
// in with the next store, as it would another computer's).
TFrameTicketAgri &agriScreenOnDay(int count, benchmark::State &state)
{
    keepOnly(SiteScreen::Grain);
    screensReady();
    makeDayOfTickets(count);
    if (!FAgriScreen) {
        TWeighOutSettings settings;
        settings.DefaultTicketTable = QStringLiteral("shipment_ticket");
        settings.PromptForScaleWeight = false;
        settings.Save();
        FAgriScreen.reset(Ui::Create<TFrameTicketAgri>(nullptr));
    }
    Data::Query *list = FAgriScreen->DataModule()->QueryTicket;
    list->refresh();
    if (list->recordCount() != count)
        state.SkipWithError("the agricultural screen's list does not hold the day's tickets");
    return *FAgriScreen;
}

void BM_AgriScreenOnePassSave(benchmark::State &state)
{
    TFrameTicketAgri &agri = agriScreenOnDay(int(state.range(0)), state);
    Data::Dataset *pad = agri.DataSourceTicketScratchPad->dataSet();
    {
        BareBeside bare(state);
        for (auto _ : state) {
            const bool saved = bare.ours([&] {
                if (pad->state() == Data::DatasetState::Browse)
                    pad->edit();
                agri.FieldTruckID->setAsString(QStringLiteral("T1"));
                agri.FieldMaterialCode->setAsString(QStringLiteral("M1"));
                agri.FieldTare->setAsInteger(12040);
                agri.SetCurrentWeight(31250);
                return agri.CompleteTicket() > 0;
            });
            if (!saved)
                state.SkipWithError("the ticket was not saved");
            bare.bare();
        }
    }
    state.counters["list_rows"] = double(agri.DataModule()->QueryTicket->recordCount());
}
BENCHMARK(BM_AgriScreenOnePassSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000, 10000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The retail screen's list of open sales, where a sale is entered and saved (the day's complete
// tickets are the other list, which takes no new sale): a new sale's header posted with its
// truck and gross, read back and the list read again, beside the bare insert and select. A
// tenth of the day's tickets are sales still open (0, 50, 200 and 1,000 of them), so that the
// save is timed against a list of open sales that grows with the day.
constexpr int openSalesPerDay = 10;

void BM_RetailSaleSave(benchmark::State &state)
{
    keepOnly(SiteScreen::Retail);
    screensReady();
    const int day = int(state.range(0));
    makeDayOfTickets(day);
    {
        QSqlQuery open(bareConnection(QStringLiteral("bare")));
        if (!open.exec(QStringLiteral("UPDATE shipment_ticket SET parent_serial_number = -1 WHERE serial_number % %1 = 0").arg(openSalesPerDay)))
            state.SkipWithError("the day's open sales were not made");
    }
    if (!FRetail) {
        // The ticket table as a retail site has it: with its sale lines and their companions.
        DMDatabase->SchemaUpdateEnabled = true;
        TicketTableFamily::UpdateFamily(QStringLiteral("shipment_ticket"), TicketTableFamily::Family::Retail);
        FRetail.reset(Ui::Create<TDMTicketsRetail>(nullptr));
        DMDatabase->SchemaUpdateEnabled = false;
        FRetail->DMTruck->OpenQueries();
        Data::Query *sales = FRetail->QueryTicketInbound;
        sales->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        sales->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE parent_serial_number = :parent_serial_number"));
        sales->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
        sales->open();
    }
    Data::Query *sales = FRetail->QueryTicketInbound;
    sales->refresh();
    const int openBefore = sales->recordCount();
    if (openBefore != day / openSalesPerDay)
        state.SkipWithError("the list of open sales does not hold the day's open sales");
    {
        BareBeside bare(state);
        for (auto _ : state) {
            const bool saved = bare.ours([&] {
                sales->append();
                sales->fieldByName(QStringLiteral("truck_id"))->setAsString(QStringLiteral("T1"));
                sales->fieldByName(QStringLiteral("gross"))->setAsInteger(23000);
                sales->post();
                return sales->fieldByName(QStringLiteral("serial_number"))->asInteger() > 0;
            });
            if (!saved)
                state.SkipWithError("the sale was not saved");
            bare.bare();
        }
    }
    state.counters["list_rows"] = double(sales->recordCount());
    state.counters["open_sales_before"] = double(openBefore);
}
BENCHMARK(BM_RetailSaleSave)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000, 10000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_BarePreparedInsertAndSelect(benchmark::State &state)
{
    makeDayOfTickets(int(state.range(0)));
    BareSave bare(bareConnection(QStringLiteral("bare")));
    SectionUsage usage;
    usage.start();
    for (auto _ : state)
        bare.save();
    usage.stop();
    usage.report(state, "");
}
BENCHMARK(BM_BarePreparedInsertAndSelect)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {0, 500, 2000}); })->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);


void BM_TodaysTotals(benchmark::State &state)
{
    TFrameTicket &ticket = screenOnDay(int(state.range(0)), state);
    TDMTicketsPrint *module = ticket.DataModule();
    for (auto _ : state)
        module->CalcTodaysTotals(module->QueryTicket);
    state.counters["material_rows"] = double(module->FDMemTableTodaysTotalsByMaterial->recordCount());
}
BENCHMARK(BM_TodaysTotals)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {500, 2000}); })->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The seven groupings in bare SQL on the ticket table, the joined names from their tables.
void BM_BareGroupedTotals(benchmark::State &state)
{
    makeDayOfTickets(int(state.range(0)));
    QSqlDatabase db = bareConnection(QStringLiteral("bare"));
    const QString complete = QStringLiteral("t.ticket_date_date = ? AND (t.parent_serial_number = 0 OR t.parent_serial_number = -2)");
    const QString sum = QStringLiteral("COUNT(*), SUM(CAST(t.net_3 AS REAL))");
    const QStringList statements = {
        QStringLiteral("SELECT t.ticket_date_date, t.material_code, m.description, %1 FROM shipment_ticket t LEFT JOIN vndrel30_material m ON "
                       "m.material_code = t.material_code WHERE %2 GROUP BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, c.name, %1 FROM shipment_ticket t LEFT JOIN vndrel30_customer c ON "
                       "c.customer_id = t.customer_id WHERE %2 GROUP BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.truck_id, k.owner, %1 FROM shipment_ticket t LEFT JOIN vndrel30_truck k ON k.truck_id = "
                       "t.truck_id WHERE %2 GROUP BY 1, 2, 3"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.item, %1 FROM shipment_ticket t WHERE %2 GROUP BY 1, 2, 3, 4"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.placed_at, %1 FROM shipment_ticket t WHERE %2 AND "
                       "length(t.placed_at) > 0 GROUP BY 1, 2, 3, 4"),
        QStringLiteral("SELECT t.ticket_date_date, t.customer_id, t.contract_id, t.station, %1 FROM shipment_ticket t WHERE %2 AND "
                       "length(t.station) > 0 GROUP BY 1, 2, 3, 4"),
        QStringLiteral("SELECT CAST(strftime('%H', t.ticket_date) AS INTEGER), COUNT(*), SUM(t.net_3) FROM shipment_ticket t WHERE %2 GROUP BY 1"),
    };
    std::vector<std::unique_ptr<QSqlQuery>> queries;
    for (const QString &text : statements) {
        queries.push_back(std::make_unique<QSqlQuery>(db));
        queries.back()->setForwardOnly(true);
        queries.back()->prepare(QString(text).replace(QLatin1String("%1"), sum).replace(QLatin1String("%2"), complete));
    }
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const auto &query : queries) {
            query->addBindValue(today());
            query->exec();
            const int columns = query->record().count();
            while (query->next()) {
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(query->value(c));
                ++rows;
            }
            query->finish();
        }
    }
    state.counters["result_rows"] = double(rows);
}
BENCHMARK(BM_BareGroupedTotals)->Apply([](benchmark::internal::Benchmark *b) { BenchSizes(b, {500, 2000}); })->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A second computer saving while this one saves: a connection of its own on the same file takes
// the write lock (BEGIN IMMEDIATE), writes a ticket and commits, again and again, and records how
// long each time it waited for the lock. Its busy handler retries every 100 us, so the wait is
// the time the lock was held, not a back-off of the handler; wait_lock_seen_max_ms is the
// longest wait up to the last moment the lock was found held (the rest of a wait is the
// thread's own wake-up from its sleep).
void BM_SecondComputerLockWait(benchmark::State &state)
{
    TFrameTicket &ticket = screenOnDay(int(state.range(0)), state);
    std::atomic<bool> stop{false};
    std::vector<double> waits, heldWaits;
    std::thread other([&] {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(program().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        registerTriggerFunctions(db);
        // The handler notes when it last found the lock held: the wait past that moment is
        // this thread's own wake-up after its sleep, which a loaded machine stretches.
        QElapsedTimer clock;
        qint64 lastHeld = 0;
        struct Busy {
            QElapsedTimer *clock;
            qint64 *lastHeld;
        } busy{&clock, &lastHeld};
        sqlite3_busy_handler(
            db,
            [](void *context, int) {
                auto *b = static_cast<Busy *>(context);
                *b->lastHeld = b->clock->nsecsElapsed();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                return 1;
            },
            &busy);
        const QByteArray insert = QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, "
                                                 "truck_id, gross, tare, ticket_unit, item_uom, driver_on_scale) VALUES (lower(hex(randomblob(16))), "
                                                 "-2, datetime('now', 'localtime'), '%1', 'T2', 30000, 12000, 'kg', 'MT', 1)")
                                      .arg(today())
                                      .toUtf8();
        while (!stop.load()) {
            lastHeld = 0;
            clock.start();
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                break;
            waits.push_back(double(clock.nsecsElapsed()) / 1e6);
            heldWaits.push_back(double(lastHeld) / 1e6);
            sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        sqlite3_close(db);
    });
    // The span of each of this computer's write transactions, from its start to its commit.
    std::vector<double> spans;
    QElapsedTimer span;
    Data::Connection *connection = DMDatabase->GetConnection();
    const QMetaObject::Connection began = QObject::connect(connection, &Data::Connection::afterStartTransaction, [&] { span.start(); });
    const QMetaObject::Connection ended = QObject::connect(connection, &Data::Connection::beforeCommit, [&] {
        if (connection->transactionDepth() == 1)
            spans.push_back(double(span.nsecsElapsed()) / 1e6);
    });
    for (auto _ : state)
        if (saveOnePass(ticket) <= 0)
            state.SkipWithError("the ticket was not saved");
    QObject::disconnect(began);
    QObject::disconnect(ended);
    stop = true;
    other.join();
    std::sort(waits.begin(), waits.end());
    std::sort(heldWaits.begin(), heldWaits.end());
    std::sort(spans.begin(), spans.end());
    state.counters["waits"] = double(waits.size());
    state.counters["wait_max_ms"] = waits.empty() ? 0.0 : waits.back();
    state.counters["wait_median_ms"] = waits.empty() ? 0.0 : waits[waits.size() / 2];
    state.counters["wait_lock_seen_max_ms"] = heldWaits.empty() ? 0.0 : heldWaits.back();
    state.counters["write_txn_max_ms"] = spans.empty() ? 0.0 : spans.back();
    state.counters["write_txn_median_ms"] = spans.empty() ? 0.0 : spans[spans.size() / 2];
}
BENCHMARK(BM_SecondComputerLockWait)->Arg(BenchCount(2000, 500))->Iterations(savesPerRun)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, {}, [] {
        program().tickets.reset();
        FAgriScreen.reset();
        FRetail.reset();
        FScreen.reset();
        FTerminal.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        program().database.reset();
        DMDatabase = nullptr;
        QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    });
}
