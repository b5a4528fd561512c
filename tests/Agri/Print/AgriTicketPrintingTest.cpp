/*
 * Sends grain tickets through the real printing path to a queue of a private CUPS scheduler and
 * counts the jobs that complete there. SetUp starts the scheduler before anything asks for
 * printers, then writes a small layout and builds the report on it; TearDown takes things apart
 * with the report first and the scheduler last. Job counts add up over a test, so each expectation
 * is a running total.
 */
#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Printers/CupsScheduler.h"
#include "Reports/Printers/DMPrinter.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "TicketReports/TicketReportFixture.h"
#include "support/WaitFor.h"

namespace {

// Agricultural tickets sent to a print queue of a scheduler of the test's own.
class AgriTicketPrinting : public TicketReportFixture {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        TicketReportFixture::SetUp();
        // A skip in the base SetUp returns only from that function. TearDown still runs, and copes
        // with a report that was never made.
        if (IsSkipped())
            return;
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        addGradingColumns(QStringLiteral("tickets_a"));
        QFile layout(dir.filePath("agri.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\" StartNewPage=\"True\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" "
                     "Height=\"18\" Text=\"Grain [Ticket.&#34;serial_number&#34;]\"/></TfrxMasterData></TfrxReportPage>"
                     "<TfrxReportPage Name=\"Page2\"/></TfrxReport>\n");
        // Closing flushes the buffered bytes, so the report loads a complete layout below.
        layout.close();
        report = std::make_unique<TDMReportCustomTicketAgri>();
        report->LoadTicketFormat(dir.filePath("agri.fr3"));
        report->SetPrinterName(Queue);
        report->SetShowPrintDialog(false);
        for (int serial : {1, 2})
            db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid) VALUES (:s, { fn CONVERT(:u, uuid) })", {serial, newUuid()});
    }
    void TearDown() override
    {
        // The report goes before the printer module, and the scheduler stays until the backend and
        // the cached printers are dropped.
        report.reset();
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        TicketReportFixture::TearDown();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }

    int sent() const { return scheduler->completedJobs(Queue); }
    // Every job sent so far is done, and no more than `expected` came.
    bool settlesAt(int expected) const
    {
        WaitFor([&] { return sent() >= expected; }, 60000);
        // The condition is never true, so this is a pause of 500 ms in which a surplus job can
        // still arrive. Had three come where two were expected, the comparison below would fail.
        WaitFor([] { return false; }, 500);
        return sent() == expected;
    }

    const QString Queue = QStringLiteral("Grain_Printer");
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    std::unique_ptr<TDMReportCustomTicketAgri> report;
};

// Three ways of printing one ticket send as many jobs as asked, so the total goes 0, 2, 4, 6. A
// list adds one job to make 7 despite its count of 3, and an empty list adds none.
TEST_P(AgriTicketPrinting, CountsSendJobsAndAListSendsOne)
{
    report->PrintTicket("tickets_a", 1, false, 0);
    report->PrintLastTicket("tickets_a", false, 0);
    report->PrintPrepared(false, 0);
    EXPECT_TRUE(settlesAt(0)) << "a count of 0 sends nothing";
    report->PrintTicket("tickets_a", 1, false, 2);
    EXPECT_TRUE(settlesAt(2));
    report->PrintLastTicket("tickets_a", false, 2);
    EXPECT_TRUE(settlesAt(4));
    report->PrintPrepared(false, 2);
    EXPECT_TRUE(settlesAt(6));
    report->PrintTicketList("tickets_a", {"1", "2"}, false, 3);
    EXPECT_TRUE(settlesAt(7)) << "a list is one job whatever the count";
    report->PrintTicketList("tickets_a", {}, false, 3);
    EXPECT_TRUE(settlesAt(7)) << "an empty list sends nothing";
    QFile job(scheduler->outputFile(Queue));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    // PDF and PostScript output both end with this mark, so the job's data came through to its
    // end.
    EXPECT_TRUE(job.readAll().contains("%%EOF"));
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriTicketPrinting, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
