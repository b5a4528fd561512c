#include <QElapsedTimer>
#include <QFileInfo>
#include <QPdfDocument>

#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "PrintFixture.h"
#include "Printers/CupsScheduler.h"
#include "support/WaitFor.h"

namespace {

// The road of a weighed truck's ticket through the real printing system: a print queue of a
// scheduler of the test's own and a PDF file in the row's folder.
class PrintOnCupsTest : public PrintFixture {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Ticket_Printer"), true)) << scheduler->error().toStdString();
        PrintFixture::SetUp();
        // The system's own printers instead of the fake ones.
        printers.reset();
        Report::ReportEngine::setPrinterFactory(nullptr);
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        delete DMPrinter;
        DMPrinter = new TDMPrinter(nullptr);
    }
    void TearDown() override
    {
        PrintFixture::TearDown();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }
    std::unique_ptr<CupsScheduler> scheduler;
};

TEST_F(PrintOnCupsTest, ASavedTicketReachesTheQueueAndItsPdfFolderQuickly)
{
    const QString folder = dir.filePath("tickets");
    addPrinter({.printer = "Ticket_Printer", .pdfWrite = 1, .pdfFolder = folder});
    const int serial = addTicket(1001);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    const qint64 elapsed = clock.elapsed();
    RecordProperty("print_after_save_ms", int(elapsed));
    EXPECT_TRUE(answerer->texts().filter("no longer available").isEmpty()) << answerer->texts().join('|').toStdString();
    EXPECT_LT(elapsed, 2000) << "print and PDF of one ticket";
    const QString pdf = folder + "/Ticket 1001.pdf";
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    QPdfDocument document;
    document.load(pdf);
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_TRUE(document.getAllText(0).text().contains("Ticket 1001"));
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Ticket_Printer")) == 1; }, 60000));
    QFile job(scheduler->outputFile(QStringLiteral("Ticket_Printer")));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_TRUE(job.readAll().contains("%%EOF"));
}

// A queue taken off the print server after this computer listed it: the row that prints on it is
// told in the driver's words, its PDF is still written, and the next row prints on its own queue.
TEST_F(PrintOnCupsTest, ARowWhoseQueueIsGoneIsToldAndTheNextRowStillPrints)
{
    ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Yard_Printer"), false)) << scheduler->error().toStdString();
    Report::FillReportPrinters();
    const QString folder = dir.filePath("tickets");
    addPrinter({.printer = "Ticket_Printer", .pdfWrite = 1, .pdfFolder = folder});
    addPrinter({.printer = "Yard_Printer"});
    const int serial = addTicket(1001);
    ASSERT_TRUE(Report::IsReportPrinter(QStringLiteral("Ticket_Printer")));
    ASSERT_TRUE(scheduler->removeQueue(QStringLiteral("Ticket_Printer"))) << scheduler->error().toStdString();
    ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().filter("The Ticket was not printed on [B]Ticket_Printer[/B].\n\nThe printer \"Ticket_Printer\" is not available.").size(), 1)
        << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Ticket 1001.pdf").isFile());
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000)) << "the next row prints";
}

} // namespace
