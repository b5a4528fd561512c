#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPdfDocument>

#include "Platform/Print/PrintServer.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "PrintFixture.h"
#include "Printers/CupsScheduler.h"
#include "Printers/PrintServerStates.h"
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

// The print server hangs as a ticket is saved: the printers are asked for beside the window, and
// the operator is told that they could not be listed (not that the computer has no printer, to
// be set up), with the PDF written meanwhile. Last Ticket says the same while the server hangs,
// and prints the ticket once it answers again.
TEST_F(PrintOnCupsTest, APrintServerThatHangsIsToldAsPrintersNotListedAndLastTicketPrintsOnceItAnswers)
{
    Report::SetReportPrinterSource(Report::PrintServerPrinterNames);
    const QString folder = dir.filePath("tickets");
    addPrinter({.printer = "Ticket_Printer", .pdfWrite = 1, .pdfFolder = folder});
    const int serial = addTicket(1001);
    scheduler->pause();
    const QString why = QStringLiteral("The printers could not be listed: the print server %1 did not answer, so the Ticket was %2not printed.\n\n"
                                       "Its PDF file is:\n\n[B]%3[/B]\n\nPrint it again with Last Ticket once the print server answers.")
                            .arg(Print::PrintServer::Name());
    const QString pdf = QDir::toNativeSeparators(folder + "/Ticket 1001.pdf");
    ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().filter("could not be listed: the print server"), QStringList{why.arg("saved but ", pdf)})
        << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(answerer->texts().filter("No printer is set up").isEmpty()) << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Ticket 1001.pdf").isFile());

    ASSERT_TRUE(print->ReprintTicket(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().filter("could not be listed: the print server").value(1), why.arg(QString(), pdf));

    scheduler->resume();
    const qsizetype told = answerer->texts().size();
    ASSERT_TRUE(print->ReprintTicket(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().mid(told), QStringList()) << answerer->texts().mid(told).join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Ticket_Printer")) == 1; }, 60000)) << "Last Ticket prints it";
    EXPECT_EQ(scheduler->completedJobs(QStringLiteral("Ticket_Printer")), 1) << "nothing of the prints told not printed came out";
}

// The operator's ticket print after the save, as the print server is found: the operator reads
// that no printer is set up only where none is; a print server switched off or silent is told
// as the printers not listed and why, and the ticket is stored with its PDF either way.
class OperatorPrintOverThePrintServer : public PrintOnCupsTest, public testing::WithParamInterface<PrintServerState> {};

TEST_P(OperatorPrintOverThePrintServer, TheOperatorReadsWhyTheTicketDidNotPrint)
{
    const QString folder = dir.filePath("tickets");
    addPrinter({.printer = "Ticket_Printer", .pdfWrite = 1, .pdfFolder = folder});
    const int serial = addTicket(1001);
    const PrintServerAs server(*scheduler, GetParam());
    ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    const QString pdf = QDir::toNativeSeparators(folder + "/Ticket 1001.pdf");
    const QString told = GetParam() == PrintServerState::NoneSetUp
                             ? QStringLiteral("No printer is set up on this computer, so the Ticket was saved but not printed.\n\nIts PDF file "
                                              "is:\n\n[B]%1[/B]\n\nTo print Tickets on paper, add a printer in the system's printer settings.")
                                   .arg(pdf)
                             : QStringLiteral("The printers could not be listed: %1, so the Ticket was saved but not printed.\n\nIts PDF file "
                                              "is:\n\n[B]%2[/B]\n\nPrint it again with Last Ticket once the print server answers.")
                                   .arg(server.reason(), pdf);
    EXPECT_EQ(answerer->texts().filter(QStringLiteral("not printed")), QStringList{told}) << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Ticket 1001.pdf").isFile());
}

INSTANTIATE_TEST_SUITE_P(Servers, OperatorPrintOverThePrintServer,
                         testing::ValuesIn(PrintServerStates),
                         [](const testing::TestParamInfo<PrintServerState> &info) {
                             return QString::fromLatin1(PrintServerStateName(info.param)).replace(' ', '_').toStdString();
                         });

} // namespace
