#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "Printers/PrintServerStates.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "support/Operator/ProgressBeside.h"
#include "support/SecondSession.h"
#include "support/SqliteFileLock.h"
#include "support/TableTaken.h"
#include "support/WaitFor.h"

namespace {

class TerminalWeighing : public TerminalWeighingFixture {
protected:
    // The station has run since before the office registered a second ticket table and set up this
    // computer's PDF copy of it on another computer (over the office's own session, returned).
    std::unique_ptr<Data::Connection> registerTableElsewhere()
    {
        // The lists as the program reads them at its connect, listening for their changes.
        for (const char *module : {"DMCompanyInfo", "DMCustomer", "DMMaterial", "DMMeasurementUnit", "DMSource", "DMTaxRate", "DMVehicleType"})
            UpdateModuleSchema(QString::fromLatin1(module));
        EXPECT_NO_THROW(DMLookupTables->Initialize());
        open();
        db()->execSQL("CREATE TABLE tickets_b AS SELECT * FROM tickets_a WHERE 1 = 0");
        db()->execSQL("INSERT INTO tickets_b (serial_number, ticket_number, truck_id, customer_id, contract_id, item, tare, gross, "
                      "parent_serial_number, ticket_date, ticket_date_date) "
                      "VALUES (41, 7, 'T2', 'C1', 'O1', 'M1', 14000, 30000, 0, CURRENT_TIMESTAMP, CURRENT_DATE)");
        std::unique_ptr<Data::Connection> office = OpenSecondSession(*db());
        office->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, label, next_ticket_number) "
                        "VALUES ('tickets_b', 'Yard B', 'Load #', 8)");
        office->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, description, printer_name, enabled, pdf_write, pdf_folder, "
                        "pdf_folder_include, report_path, report_file_name, machine_id, ticket_operation, num_of_pages) "
                        "VALUES ('tickets_b', 'Yard B PDF', '', 0, 1, :f, 4, :p, 'ticket.fr3', :m, 3, 1)",
                        {pdfFolder(), dir.path(), TDMDatabase::GetMachineID()});
        return office;
    }
};

TEST_P(TerminalWeighing, PrintWeighsInCompletesTheOpenWeighInOrWritesAOnePassTicket)
{
    printerRow({{"ticket_operation", 1}});
    open();
    // Weigh Out for a truck without a weigh-in: a one-pass ticket against its stored tare.
    weigh(30000);
    frame->ActionClearWaitForZero->trigger();
    weigh(0);
    toPrintPage("T2", frame->cxButtonWeighOut);
    EXPECT_EQ(button(Button::Finish)->text(), "Print");
    weigh(30000);
    press(Button::Finish);
    const int onePass = frame->LastSerialNumber();
    ASSERT_GT(onePass, 0) << frameLogText().c_str();
    QVariantMap row = storedRow("tickets_a", onePass);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(row.value("gross").toInt(), 30000);
    EXPECT_EQ(row.value("tare").toInt(), 12000) << "T2's stored tare";
    EXPECT_EQ(printMessage(), "Your Ticket was not printed: no ticket printer is set up for completed tickets, the ticket is stored.\r\n\r\n"
                              "Please move off the scale.");
    EXPECT_TRUE(jobsSettleAt(0)) << "the row serves weigh-ins only";

    // Weigh In: an incomplete ticket, printed by the weigh-in row.
    frame->TimerClearTicketPrinted->setInterval(50);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    toPrintPage("T1", frame->cxButtonWeighIn);
    EXPECT_EQ(button(Button::Finish)->text(), "Finish");
    weigh(14000);
    press(Button::Finish);
    const int weighIn = frame->LastSerialNumber();
    ASSERT_GT(weighIn, onePass);
    EXPECT_EQ(storedRow("tickets_a", weighIn).value("parent_serial_number").toInt(), -1);
    EXPECT_EQ(printMessage(), weighedInText());
    EXPECT_EQ(infoPanel(), QString(weighedInText()).replace("\r\n\r\n", " "));
    EXPECT_TRUE(jobsSettleAt(1));

    // Print with no operation chosen (the Operation page) acts as Weigh Out: T1 is completed.
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    weigh(36000);
    frame->ActionClearWaitForZero->trigger();
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T1"));
    ASSERT_EQ(frame->Operation(), 0);
    frame->ActionPrint->trigger();
    EXPECT_EQ(frame->LastSerialNumber(), weighIn) << "the weigh-in is completed, no row is added";
    row = storedRow("tickets_a", weighIn);
    EXPECT_EQ(row.value("gross").toInt(), 36000);
    EXPECT_EQ(row.value("tare").toInt(), 14000);
    EXPECT_EQ(row.value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(ticketRows(), 2);
    EXPECT_TRUE(jobsSettleAt(1)) << "a completion is an outbound operation";
}

// Weigh Out by whether the truck is weighed on its stored tare and whether it has an open
// weigh-in of its own (14,000), the scale at 30,000: a stored-tare truck (picked by touch, as its
// card would print at once) without a weigh-in gets a one-pass ticket on its stored 12,000, net
// 18,000; a truck with its own weigh-in has it completed, net 16,000, whatever its stored tare
// says; a truck whose stored tare is off (its card leads to the Operation page) and that has no
// weigh-in is weighed in at 30,000, and the Print page says so before Finish.
TEST_P(TerminalWeighing, WeighOutGoesByTheTrucksStoredTareAndItsOwnWeighIn)
{
    printerRow();
    useCardReader();
    enum Outcome { OnePass, Completion, WeighIn };
    const struct {
        bool storedTare;
        bool weighedIn;
        Outcome outcome;
    } cases[] = {{true, false, OnePass}, {true, true, Completion}, {false, false, WeighIn}, {false, true, Completion}};
    for (const auto &c : cases) {
        const std::string name = std::string(c.storedTare ? "stored tare on" : "stored tare off") + (c.weighedIn ? ", weighed in" : ", no weigh-in");
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("UPDATE vndrel30_truck SET use_stored_tare = :v WHERE truck_id = 'T2'", {c.storedTare ? 1 : 0});
        const int ownWeighIn = c.weighedIn ? weighedInElsewhere("T2") : 0;
        open();
        pointTheReader();
        frame->TimerWaitForVehicle->setInterval(100);
        frame->TimerClearTicketPrinted->setInterval(600000);
        weigh(0);
        weigh(30000);
        if (c.storedTare) {
            ASSERT_NO_FATAL_FAILURE(toOperationPage("T2")) << name;
        } else {
            holdCard("card-2");
            ASSERT_TRUE(WaitFor([&] { return page() == Page::PageOperation; }, 10000)) << name << "\n" << frameLogText();
        }
        QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
        for (int taps = 0; page() != Page::PagePrint && taps < 6; ++taps)
            ASSERT_NO_FATAL_FAILURE(press(Button::Next)) << name;
        ASSERT_EQ(page(), Page::PagePrint) << name;
        const bool weighsIn = c.outcome == WeighIn;
        EXPECT_EQ(button(Button::Finish)->text().toStdString(), weighsIn ? "Finish" : "Print") << name;
        EXPECT_EQ(infoPanel().toStdString(), weighsIn ? "Truck T2 has no weigh-in to complete: tap the Finish button to weigh it in"
                                                      : "Tap the Print button to print a ticket")
            << name;
        press(Button::Finish);
        ASSERT_TRUE(WaitFor([&] { return !printMessage().isEmpty(); }, 20000)) << name << "\n" << frameLogText();
        const QList<QVariantMap> rows = rowsOf("T2");
        ASSERT_EQ(rows.size(), 1) << name << "\n" << frameLogText();
        const QVariantMap &row = rows.first();
        switch (c.outcome) {
        case OnePass:
            EXPECT_EQ(row.value("parent_serial_number").toInt(), -2) << name;
            EXPECT_EQ(row.value("gross").toInt(), 30000) << name;
            EXPECT_EQ(row.value("tare").toInt(), 12000) << name;
            EXPECT_EQ(row.value("net").toInt(), 18000) << name;
            break;
        case Completion:
            EXPECT_EQ(row.value("serial_number").toInt(), ownWeighIn) << name;
            EXPECT_EQ(row.value("parent_serial_number").toInt(), -2) << name;
            EXPECT_EQ(row.value("gross").toInt(), 30000) << name;
            EXPECT_EQ(row.value("tare").toInt(), 14000) << name;
            EXPECT_EQ(row.value("net").toInt(), 16000) << name;
            break;
        case WeighIn:
            EXPECT_EQ(row.value("parent_serial_number").toInt(), -1) << name;
            EXPECT_EQ(row.value("tare").toInt(), 30000) << name;
            break;
        }
        EXPECT_EQ(printMessage().toStdString(), (weighsIn ? weighedInText() : printedText()).toStdString()) << name;
        frame.reset();
    }
}

TEST_P(TerminalWeighing, OnlyACardIdentifiedStoredTareTruckWeighsInWithItsOwnItem)
{
    if (halvenrow())
        GTEST_SKIP() << "the second customer's kiosk writes a one-pass ticket for this card";
    // The trucks' own item is on none of their order's lists.
    db()->execSQL("UPDATE vndrel30_truck SET contract_item = 'MX'");
    useCardReader();
    open();
    pointTheReader();
    // Picked by touch, a stored-tare truck takes the item chosen on the screen.
    toPrintPage("T2", frame->cxButtonWeighIn);
    weigh(14000);
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText().c_str();
    EXPECT_EQ(storedRow("tickets_a", frame->LastSerialNumber()).value("item").toString(), "M1");
    frame->TimerClearTicketPrinted->setInterval(50);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() != Page::PagePrint; }, 20000)) << printMessage().toStdString() << "\n" << frameLogText();

    // Identified by its card, it takes its own.
    frame->TimerWaitForVehicle->setInterval(100);
    weigh(0);
    weigh(15000);
    holdCard("card-1");
    ASSERT_TRUE(WaitFor([&] { return frame->LastSerialNumber() > 0; }, 10000)) << frameLogText().c_str();
    const QVariantMap byCard = storedRow("tickets_a", frame->LastSerialNumber());
    EXPECT_EQ(byCard.value("truck_id").toString(), "T1");
    EXPECT_EQ(byCard.value("item").toString(), "MX") << "from truck";
    EXPECT_EQ(byCard.value("material_code").toString(), "MX");
    EXPECT_EQ(frame->CardNumber(), "card-1");
}

TEST_P(TerminalWeighing, UpdateTareStoresTheWeightAndSaysWhetherItWasTypedIn)
{
    open();
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    weigh(12340);
    {
        DialogAnswerer answerer(Ui::mbNo);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().at(0).contains("Are you sure you want to update the Tare weight of Truck")) << answerer.texts().at(0).toStdString();
        EXPECT_TRUE(answerer.texts().at(0).contains("T2"));
    }
    EXPECT_EQ(page(), Page::PageOperation);
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 12000);

    // A weight typed in by hand is stored as such.
    SetManualWeightDialogFunction([](TManualWeight &manual) {
        manual.Weight = QStringLiteral("11800");
        manual.RecordAsManual = true;
        return int(Ui::mrOk);
    });
    const auto restore = qScopeGuard([] { SetManualWeightDialogFunction(nullptr); });
    frame->ActionEnterManualWeight->trigger();
    ASSERT_TRUE(frame->ScaleModule()->IsManualWeight());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    {
        DialogAnswerer answerer(Ui::mbYes);
        QTest::mouseClick(frame->cxButtonTare, Qt::LeftButton);
    }
    EXPECT_EQ(page(), Page::PageTareUpdated);
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 11800) << "the manual weight is the tare";
    EXPECT_EQ(count("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'T2'"), 1);
    EXPECT_EQ(count("SELECT total_tare - COALESCE(trailer_1_tare, 0) - COALESCE(trailer_2_tare, 0) FROM vndrel30_truck WHERE truck_id = 'T2'"),
              11800)
        << "the total tare follows the truck's tare";
    const QDateTime tared = db()->execSQLScalar("SELECT tare_date FROM vndrel30_truck WHERE truck_id = 'T2'").toDateTime();
    EXPECT_GE(tared, before);
    EXPECT_LE(tared, QDateTime::currentDateTime().addSecs(2));
    frame->TimerClearTareUpdated->setInterval(50);
    frame->TimerClearTareUpdated->start();
    EXPECT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
}

// The print loop over this computer's printer rows, one case per set of rows.
TEST_P(TerminalWeighing, ThePrintLoopUsesTheRowsOfTheTableAndOperation)
{
    open();
    weigh(0);
    QString table;
    chooseTruck("T2");
    const int serial = frame->DataModule()->AddInboundTicket(table, 14000, false, false);
    ASSERT_GT(serial, 0);
    ASSERT_EQ(table, "tickets_a");
    struct Case {
        const char *name;
        QList<QVariantMap> rows;
        int operation;
        int jobs;
        int pdfs;
    };
    const QList<Case> cases = {
        {"both operations serve a weigh-in", {{{"ticket_operation", 3}}}, 1, 1, 0},
        {"a weigh-in row does not serve an outbound print", {{{"ticket_operation", 1}}}, 2, 0, 0},
        {"a re-print uses the outbound rows", {{{"ticket_operation", 2}}, {{"ticket_operation", 1}}}, 2, 1, 0},
        {"another letter case is another table", {{{"table_name", "Tickets_A"}}}, 2, 0, 0},
        {"a PDF without paper", {{{"enabled", 0}, {"pdf_write", 1}}}, 2, 0, 1},
        {"two pages are two jobs", {{{"num_of_pages", 2}}}, 2, 2, 0},
        {"a printer that is not installed writes its PDF only", {{{"printer_name", "Gone"}, {"pdf_write", 1}}}, 2, 0, 1},
    };
    int sent = 0;
    for (const Case &c : cases) {
        noPrinterRows();
        QDir(pdfFolder()).removeRecursively();
        for (const QVariantMap &row : c.rows)
            printerRow(row);
        EXPECT_EQ(frame->PrintTicket("tickets_a", serial, c.operation), c.jobs > 0 || c.pdfs > 0) << c.name;
        sent += c.jobs;
        EXPECT_TRUE(jobsSettleAt(sent)) << c.name << ": " << jobs() << " jobs";
        EXPECT_EQ(pdfs().size(), c.pdfs) << c.name;
    }
}

// A new site: nobody opened the Ticket Printers tile, so this computer has no printer row. The
// driver's first Print makes it (default printer, shipped layout, a PDF copy) and prints.
TEST_P(TerminalWeighing, AFirstPrintOnANewSiteMakesThisComputersPrinterRowAndPrints)
{
    noPrinterRows();
    open();
    weigh(30000);
    frame->ActionClearWaitForZero->trigger();
    toPrintPage("T2", frame->cxButtonWeighOut);
    weigh(30000);
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText().c_str();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' AND machine_id = :m",
                    {TDMDatabase::GetMachineID()}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' AND printer_name = :q "
                    "AND report_file_name = 'default_ticket-2025.fr3'",
                    {Queue}),
              1);
    EXPECT_TRUE(jobsSettleAt(1)) << frameLogText().c_str();
    EXPECT_EQ(printMessage(), printedText());
    EXPECT_EQ(count("SELECT ticket_operation FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a'"), 3)
        << "the row prints weigh-ins and completed tickets";

    // The next truck's weigh-in prints on the same row.
    frame->TimerClearTicketPrinted->setInterval(50);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    toPrintPage("T1", frame->cxButtonWeighIn);
    weigh(14000);
    press(Button::Finish);
    EXPECT_EQ(printMessage(), weighedInText());
    EXPECT_TRUE(jobsSettleAt(2)) << frameLogText().c_str();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a'"), 1)
        << db()->execSQLScalar("SELECT MAX(table_name) FROM vndrel30_ticket_number_printer WHERE table_name <> 'tickets_a'").toString().toStdString();
}

// The first ticket of that table goes by the table's own label and folder, not by those of the
// table the lists stood on.
TEST_P(TerminalWeighing, ATableRegisteredElsewhereWhileTheStationRunsPrintsByItsOwnRow)
{
    const std::unique_ptr<Data::Connection> office = registerTableElsewhere();

    EXPECT_TRUE(frame->PrintTicket("tickets_b", 41, 2)) << frameLogText().c_str();
    EXPECT_EQ(QDir(pdfFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Yard B"});
    EXPECT_EQ(QDir(QDir(pdfFolder()).filePath("Yard B")).entryList({"*.pdf"}, QDir::Files), QStringList{"Load # 7.pdf"});
    EXPECT_EQ(jobs(), 0) << "paper is off for the new table's row";
}

// Another computer holds the register (the whole file, on SQLite) as the station prints the new
// table's first ticket: the station reads it again beside its window without a progress window,
// which would wait for a Cancel nobody at a driver's station presses. Once the register is free,
// the next print goes by the table's own row.
TEST_P(TerminalWeighing, AHeldRegisterIsWaitedForWithoutAWindowAtThePrint)
{
    const std::unique_ptr<Data::Connection> office = registerTableElsewhere();
    const bool sqlite = db()->rdbmsKind() == Data::Engine::SQLite;
    std::optional<SqliteFileLock> file;
    std::optional<TableTakenByAnotherComputer> register_;
    if (sqlite)
        file.emplace(db()->params().value(QStringLiteral("Database")));
    else
        register_.emplace(*db(), QStringLiteral("vndrel30_ticket_number"), 60000);
    ASSERT_TRUE(sqlite ? file->held() : WaitFor([&] { return register_->took(); }, 30000));
    std::optional<ProgressWindowsSeen> windows(std::in_place);

    // A print the register kept from its row may fail: the station tells the driver the ticket
    // was stored but not printed.
    try {
        frame->PrintTicket("tickets_b", 41, 2);
    } catch (const std::exception &) {
    }
    const QStringList windowsShown = windows->texts();
    windows.reset();
    EXPECT_EQ(windowsShown, QStringList()) << "a progress window waited for a click at the driver's station";

    file.reset();
    register_.reset();
    EXPECT_TRUE(frame->PrintTicket("tickets_b", 41, 2)) << frameLogText().c_str();
    EXPECT_EQ(QDir(QDir(pdfFolder()).filePath("Yard B")).entryList({"*.pdf"}, QDir::Files), QStringList{"Load # 7.pdf"});
}

// What the driver reads is what became of the print; the stored ticket is never lost for it.
TEST_P(TerminalWeighing, TheDriverReadsPrintedFiledAsPdfOrNotPrintedAndWhy)
{
    open();
    chooseTruck("T2");
    QString table;
    const int serial = frame->DataModule()->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(serial, 0);
    const QString end = QStringLiteral("\r\n\r\nPlease move off the scale.");
    struct Case {
        const char *name;
        QVariantMap row;
        QString text;
    };
    const QList<Case> cases = {
        {"paper", {}, "Your Ticket has been printed." + end},
        {"a PDF without paper", {{"enabled", 0}, {"pdf_write", 1}}, "Your Ticket has been filed as PDF (not printed on paper)." + end},
        {"a printer that is gone, with a PDF", {{"printer_name", "Gone"}, {"pdf_write", 1}},
         "Your Ticket has been filed as PDF (not printed on paper)." + end},
        {"a printer that is gone", {{"printer_name", "Gone"}},
         "Your Ticket was not printed: the printer Gone is not available, the ticket is stored." + end},
        {"paper off, no PDF", {{"enabled", 0}},
         "Your Ticket was not printed: printing on paper is turned off for this computer, the ticket is stored." + end},
        {"a layout that is not there", {{"report_file_name", "gone.fr3"}, {"pdf_write", 1}},
         "Your Ticket was not printed: its layout gone.fr3 is missing, the ticket is stored." + end},
        {"no row for outbound tickets", {{"ticket_operation", 1}},
         "Your Ticket was not printed: no ticket printer is set up for completed tickets, the ticket is stored." + end},
    };
    for (const Case &c : cases) {
        noPrinterRows();
        QDir(pdfFolder()).removeRecursively();
        printerRow(c.row);
        frame->PrintTicket("tickets_a", serial, 2);
        EXPECT_EQ(frame->PrintOutcomeText(), c.text) << c.name;
    }
    EXPECT_EQ(ticketRows(), 1);
    const QStringList told = frameLog("PrintTicket()");
    EXPECT_TRUE(told.contains(QStringLiteral("PrintTicket()|The ticket layout is missing.|") + QDir(dir.path()).filePath("gone.fr3") + "|"))
        << frameLogText().c_str();
}

// The driver's Print while the print server is not there to print on: the message reads that
// no printer is set up only on a computer where none is, and otherwise that the print server
// is switched off or silent; the ticket is stored each time and nothing is told printed.
TEST_P(TerminalWeighing, TheDriverReadsWhyThePrintServerPrintedNothing)
{
    printerRow();
    open();
    weigh(30000);
    frame->ActionClearWaitForZero->trigger();
    weigh(0);
    int stored = 0;
    for (const PrintServerState state : PrintServerStates) {
        SCOPED_TRACE(PrintServerStateName(state));
        // A scheduler of its own for each: switched off or stopped, it stays so.
        ASSERT_NO_FATAL_FAILURE(StartSchedulerAfresh(scheduler, Queue));
        const PrintServerAs server(*scheduler, state);
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
        weigh(30000);
        QElapsedTimer tap;
        tap.start();
        press(Button::Finish);
        ExpectToldInTime(state, tap.elapsed());
        EXPECT_EQ(ticketRows(), ++stored) << frameLogText().c_str();
        EXPECT_EQ(printMessage(), QStringLiteral("Your Ticket was not printed: %1, the ticket is stored.\r\n\r\nPlease move off the scale.")
                                      .arg(server.reason()))
            << frameLogText();
        // The longer words stand whole in the message at each touch screen's size, looked at
        // before the page gives way to the next truck.
        frame->TimerClearTicketPrinted->stop();
        for (const QSize &size : TouchScreenFit::Sizes) {
            frame->resize(size);
            WaitFor([] { return false; }, 300);
            const QStringList faults = WindowFitFaults(frame.get(), frame->frameGeometry());
            EXPECT_EQ(faults, QStringList{}) << TouchScreenFit::SizeName(size) << ": " << faults.join('\n').toStdString();
            TouchScreenFit::Shoot(frame.get(), halvenrow() ? QStringLiteral("print-server-second-kiosk") : QStringLiteral("print-server-kiosk"),
                                  QString::fromLatin1(PrintServerStateName(state)).replace(' ', '-'));
        }
        frame->resize(1366, 700);
        frame->TimerClearTicketPrinted->setInterval(50);
        frame->TimerClearTicketPrinted->start();
        ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 10000));
    }
}

TEST_P(TerminalWeighing, PageSettingsApplyOnlyWhenTheRowAllowsThem)
{
    open();
    QString table;
    chooseTruck("T2");
    const int serial = frame->DataModule()->AddInboundTicket(table, 14000, false, false);
    ASSERT_GT(serial, 0);
    TDMReportCustomTicket &report = *frame->DataModule()->TicketReport;
    for (const int allowed : {0, 1}) {
        noPrinterRows();
        report.SetCopies(1);
        report.SetFirstPageBin("Default");
        printerRow({{"enable_page_modifications", allowed}, {"copies", 3}, {"bin1_enabled", 1}, {"bin1", "Lower"}, {"enabled", 0}});
        frame->PrintTicket("tickets_a", serial, 2);
        EXPECT_EQ(report.Copies, allowed ? 3 : 1) << allowed;
        EXPECT_EQ(report.FirstPageBin, allowed ? "Lower" : "Default") << allowed;
    }
}

// What the mail says and carries, at the SMTP sink.
TEST_P(TerminalWeighing, TheMailGoesToTheContactsWithTheMarkedPdfsOnly)
{
    db()->execSQL("UPDATE vndrel30_customer SET contact_email = 'cole@acme.example' WHERE customer_id = 'C1'");
    db()->execSQL("UPDATE vndrel30_truck SET contact_email = 'dan@trucks.example; yard@trucks.example' WHERE truck_id = 'T2'");
    open();
    weigh(0);
    chooseTruck("T2");
    ASSERT_TRUE(frame->DataModule()->QueryCustomer->locate("customer_id", "C1"));
    QString table;
    const int serial = frame->DataModule()->AddCompleteTicket(table, 30000, false);
    ASSERT_GT(serial, 0);

    // E-mail off: nothing goes out.
    printerRow({{"enabled", 0}, {"pdf_write", 1}, {"pdf_email", 1}});
    frame->PrintTicket("tickets_a", serial, 2);
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(sink.messages().isEmpty());

    mailToSink();
    frame->PrintTicket("tickets_a", serial, 2);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    const QByteArray mail = sink.messages().at(0);
    for (const char *to : {"RCPT TO:<cole@acme.example>", "RCPT TO:<dan@trucks.example>", "RCPT TO:<yard@trucks.example>"})
        EXPECT_TRUE(sink.sawCommand(QString::fromLatin1(to))) << to << "\n" << sink.commandLines().join('\n').toStdString();
    EXPECT_EQ(mail.count("Content-Disposition: attachment"), 1);
    EXPECT_TRUE(mail.contains("Subject: Ticket #")) << mail.left(1500).toStdString();
    const QStringList body = SmtpSink::plainBody(mail).remove('\r').split('\n');
    ASSERT_GE(body.size(), 10) << SmtpSink::plainBody(mail).toStdString();
    EXPECT_TRUE(body.at(0).startsWith("Ticket #"));
    EXPECT_EQ(body.at(2), "Truck: T2");
    EXPECT_EQ(body.at(3), "Customer: C1");
    EXPECT_EQ(body.mid(7, 3), QStringList({"Gross: 30000 TN", "Tare: 12000 TN", "Net: 18000 TN"})) << SmtpSink::plainBody(mail).toStdString();

    // A PDF that is not marked for mailing, or not written, is not attached.
    noPrinterRows();
    printerRow({{"enabled", 0}, {"pdf_write", 0}, {"pdf_email", 1}});
    printerRow({{"enabled", 0}, {"pdf_write", 1}, {"pdf_email", 0}});
    frame->PrintTicket("tickets_a", serial, 2);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 2; }, 10000));
    EXPECT_EQ(sink.messages().at(1).count("Content-Disposition: attachment"), 0);

    // A serial number that names no ticket: number 0, and the subject alone as the body.
    frame->PrintTicket("tickets_a", 999999, 2);
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 3; }, 10000));
    const QByteArray unknown = sink.messages().at(2);
    EXPECT_TRUE(unknown.contains("Subject: Ticket # 0") || unknown.contains("Subject: Ticket #0")) << unknown.left(1500).toStdString();
    EXPECT_EQ(SmtpSink::plainBody(unknown).trimmed().count('\n'), 0) << SmtpSink::plainBody(unknown).toStdString();
}

TEST_P(TerminalWeighing, AWriteThatStoresNothingPrintsNothingAndTellsTheDriver)
{
    printerRow();
    open();
    // A first ticket of this terminal, whose number the module keeps (T2 stands at 30,000 lb
    // against its stored tare of 12,000).
    toPrintPage("T2", frame->cxButtonWeighOut);
    weigh(30000);
    press(Button::Finish);
    const int first = frame->LastSerialNumber();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(jobsSettleAt(1));
    // The message has gone (the empty scale has ended the wait for zero again at once).
    frame->TimerClearTicketPrinted->setInterval(50);
    frame->TimerClearTicketPrinted->start();
    ASSERT_TRUE(WaitFor([&] { return page() != Page::PagePrint; }, 20000));

    // The table refuses the next row.
    db()->execSQL("UPDATE vndrel30_contract_item SET ticket_table = 'tickets_gone' WHERE item = 'M1'");
    frame->DataModule()->QueryOrderItem->refresh();
    weigh(30000);
    frame->ActionClearWaitForZero->trigger();
    weigh(0);
    toPrintPage("T2", frame->cxButtonWeighOut);
    weigh(30000);
    press(Button::Finish);
    EXPECT_EQ(frame->LastSerialNumber(), 0) << "the earlier ticket is not taken for this one";
    EXPECT_TRUE(jobsSettleAt(1)) << "nothing is printed";
    EXPECT_EQ(printMessage(), notStoredText());
    EXPECT_EQ(page(), Page::PagePrint);
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
    EXPECT_EQ(ticketRows(), 1);
    const QStringList failures = frameLog("FinishOnePass()");
    ASSERT_EQ(failures.size(), 1) << frameLogText().c_str();
    EXPECT_TRUE(failures.at(0).startsWith("FinishOnePass()|The ticket was not stored.|")) << failures.at(0).toStdString();
    EXPECT_GT(failures.at(0).size(), QStringLiteral("FinishOnePass()|The ticket was not stored.|").size()) << "with the engine's message";
}

// The indicator unplugged on the Print page: the scale reads 0 from then on, which is no weight
// to store.
TEST_P(TerminalWeighing, AScaleThatStopsSendingRefusesPrintAndTellsTheDriver)
{
    printerRow();
    open();
    toPrintPage("T2", frame->cxButtonWeighIn);
    weigh(14000);
    indicator.stop();
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->NoData; }, 10000)) << "the scale did not time out";
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "nothing is stored";
    EXPECT_TRUE(jobsSettleAt(0)) << "nothing is printed";
    EXPECT_EQ(frame->LastSerialNumber(), 0);
    EXPECT_EQ(printMessage(), "The scale is not sending a weight.\r\n\r\nPlease see the scale office.");
    EXPECT_EQ(page(), Page::PagePrint);
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
    EXPECT_EQ(frameLog("FinishWeighIn()"), QStringList{"FinishWeighIn()|The scale sends no weight.|Scale 1|"}) << frameLogText().c_str();
}

// An indicator that shows dashes keeps sending, but frames without a weight: Print stores
// nothing, as with a silent scale.
TEST_P(TerminalWeighing, DashesOnTheIndicatorRefusePrintAsASilentScaleDoes)
{
    printerRow();
    open();
    toPrintPage("T2", frame->cxButtonWeighIn);
    weigh(14000);
    ASSERT_TRUE(indicator.playText(QStringLiteral("\\x02  ------lbG\\r")));
    ASSERT_TRUE(WaitFor([&] { return frame->ScaleModule()->RawString.contains(QStringLiteral("------")); }, 10000))
        << "the dashes never reached the scale";
    press(Button::Finish);
    EXPECT_EQ(ticketRows(), 0) << "nothing is stored";
    EXPECT_TRUE(jobsSettleAt(0)) << "nothing is printed";
    EXPECT_EQ(printMessage(), "The scale is not sending a weight.\r\n\r\nPlease see the scale office.");
    EXPECT_EQ(page(), Page::PagePrint);
}

TEST_P(TerminalWeighing, PrintAgainAfterAPrinterFailurePrintsTheStoredRowAndWritesNothing)
{
    // A table caption no file may be named after fails the PDF after the row is stored.
    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Tkt/No' WHERE table_name = 'tickets_a'");
    DMLookupTables->LoadTicketTables();
    printerRow({{"pdf_write", 1}});
    open();
    toPrintPage("T2", frame->cxButtonWeighIn);
    weigh(14000);
    press(Button::Finish);
    const int stored = frame->LastSerialNumber();
    ASSERT_GT(stored, 0);
    EXPECT_EQ(printMessage(), "Your Ticket has been stored but could not be printed.\r\n\r\nTap Print to try again, or see the scale office.");
    EXPECT_TRUE(button(Button::Finish)->isEnabled());
    EXPECT_EQ(frameLog("FinishWeighIn()").size(), 1) << frameLogText().c_str();

    db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name = 'tickets_a'");
    DMLookupTables->LoadTicketTables();
    press(Button::Finish);
    EXPECT_EQ(frame->LastSerialNumber(), stored);
    EXPECT_EQ(ticketRows(), 1) << "the weigh-in is not written a second time";
    EXPECT_TRUE(jobsSettleAt(1));
    EXPECT_EQ(pdfs().size(), 1);
    EXPECT_EQ(printMessage(), weighedInText());
}

TEST_P(TerminalWeighing, ReprintPrintsATicketOfTheDefaultTable)
{
    printerRow({{"table_name", "shipment_ticket"}});
    open();
    weigh(0);
    ASSERT_NO_FATAL_FAILURE(toOperationPage("T2"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    // C2's only order has one item, which names no ticket table.
    tapCard(Page::PageCustomer, "C2");
    press(Button::Next);
    ASSERT_EQ(page(), Page::PagePrint);
    weigh(30000);
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText().c_str();
    EXPECT_EQ(frame->LastTicketTable(), "shipment_ticket");
    ASSERT_TRUE(jobsSettleAt(1));
    QPushButton *reprint = frame->dxWizardControl1->customButton(1);
    ASSERT_TRUE(reprint->isEnabled());
    QTest::mouseClick(reprint, Qt::LeftButton);
    EXPECT_TRUE(jobsSettleAt(2)) << frameLogText().c_str();
    EXPECT_TRUE(reprint->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalWeighing,
                         testing::Values(UnattendedCase(TicketEngine::SQLite), UnattendedCase(TicketEngine::PostgreSQL),
                                         UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
