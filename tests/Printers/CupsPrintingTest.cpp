#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "CupsScheduler.h"
#include "Helper/System/PrintUtils.h"
#include "Platform/Print/CupsPrinterBackend.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Print/PrintServer.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Reports/Printers/DMPrinter.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"

namespace {

// A one-page ticket report over one row, as the ticket printers print it.
class TicketReport {
public:
    TicketReport()
    {
        rows.addFieldDef(QStringLiteral("ticket"), Data::FieldType::Integer);
        rows.open();
        rows.appendRecord({1001});
        report.addDataset(new Report::ReportDataset(QStringLiteral("Ticket"), &rows, &rows));
        report.loadFromData("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
                            "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
                            "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Ticket\">"
                            "<TfrxMemoView Name=\"T\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" Text=\"Ticket [Ticket.&#34;ticket&#34;]\"/>"
                            "</TfrxMasterData>\n</TfrxReportPage>\n</TfrxReport>\n");
        report.setReportName(QStringLiteral("Ticket 1001"));
        report.prepareReport();
        report.printOptions().showDialog = false;
    }
    // Prints on the printer; what the site is told when it does not, empty when it does.
    QString printOn(const QString &printer)
    {
        report.printOptions().printer = printer;
        try {
            EXPECT_TRUE(report.print());
        } catch (const VdError &error) {
            return error.message();
        }
        return QString();
    }

    Data::MemTable rows;
    Report::ReportEngine report;
};

// What the progress windows of the work beside the window say while they live; with Cancel
// pressed on them when asked.
class ProgressWatch {
public:
    ProgressWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(shown);
                if (!progress || !progress->isVisible() || progress->objectName() != QLatin1String("ProgressWorkBeside"))
                    continue;
                if (!texts.contains(progress->labelText()))
                    texts << progress->labelText();
                if (cancelWhenShown)
                    if (auto *cancel = progress->findChild<QPushButton *>())
                        cancel->click();
            }
        });
        m_timer.start(50);
    }
    QStringList texts;
    bool cancelWhenShown = false;

private:
    QTimer m_timer;
};

// The real back end against a scheduler of the test's own.
class CupsPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Ticket_Printer"), true)) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Yard_Printer"), false)) << scheduler->error().toStdString();
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
    }
    void TearDown() override
    {
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        scheduler.reset();
    }
    std::unique_ptr<CupsScheduler> scheduler;
};

TEST_F(CupsPrintingTest, QueuesPapersAndInputSlotsComeFromTheScheduler)
{
    Print::CupsPrinterBackend backend;
    QStringList names;
    for (const Print::PrinterEntry &entry : backend.printers())
        names << entry.device;
    EXPECT_EQ(names, (QStringList{"Ticket_Printer", "Yard_Printer"}));
    EXPECT_EQ(backend.defaultPrinterName(), "Ticket_Printer");
    EXPECT_TRUE(backend.printers().value(0).port.startsWith("file://"));

    const std::optional<Print::DeviceCapability> papers = backend.papers("Ticket_Printer");
    ASSERT_TRUE(papers);
    const struct {
        QPageSize::PageSizeId size;
        int number;
    } expected[] = {{QPageSize::Letter, 1}, {QPageSize::Legal, 5}, {QPageSize::A4, 9}, {QPageSize::Tabloid, 3}};
    for (const auto &e : expected) {
        const qsizetype at = papers->keys.indexOf(QPageSize::key(e.size));
        ASSERT_GE(at, 0) << QPageSize::key(e.size).toStdString() << " in " << papers->keys.join(',').toStdString();
        EXPECT_EQ(papers->numbers.at(at), e.number) << QPageSize::key(e.size).toStdString();
    }
    const qsizetype a4 = papers->keys.indexOf(QStringLiteral("A4"));
    EXPECT_EQ(papers->sizes.at(a4), QSize(2100, 2970)) << "tenths of a millimetre";

    const std::optional<Print::DeviceCapability> bins = backend.bins("Ticket_Printer");
    ASSERT_TRUE(bins);
    EXPECT_EQ(bins->numbers, (QList<int>{1, 2, 4})) << bins->keys.join(',').toStdString();
    EXPECT_EQ(bins->names, (QStringList{"Top", "Bottom", "Manual"}));
    EXPECT_FALSE(backend.bins("No_Such_Queue")) << "an unknown queue cannot be asked";

    // The lookups over the real back end.
    TDMPrinter lookups;
    EXPECT_EQ(lookups.GetPrinterName(), "Ticket_Printer");
    EXPECT_EQ(lookups.GetBinCount(), 3);
    EXPECT_EQ(lookups.GetBinNumber(QString(), "Bottom"), 2) << bins->names.join(',').toStdString();
    EXPECT_GE(lookups.GetPaperCount(), 4);
}

TEST_F(CupsPrintingTest, AJobOnTheCurrentPrinterReachesTheQueuesFileWithItsBin)
{
    TNamedNumberList bins;
    GetBinNames(&bins, 1);
    ASSERT_EQ(Print::SystemPrinter::Instance().DeviceName(), "Yard_Printer");
    SelectPrinterBin(2);
    SelectPaper(9);

    QPrinter printer(QPrinter::HighResolution);
    Print::SystemPrinter::Instance().ApplyTo(printer);
    EXPECT_EQ(printer.printerName(), "Yard_Printer");
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    printer.setDocName(QStringLiteral("Ticket 1001"));
    {
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        painter.drawText(QPointF(300, 600), QStringLiteral("Ticket 1001"));
        painter.end();
    }
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000));
    QFile file(scheduler->outputFile(QStringLiteral("Yard_Printer")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray job = file.readAll();
    EXPECT_TRUE(job.startsWith("%!PS")) << "the queue's driver writes PostScript";
    EXPECT_TRUE(job.contains("%%HiResBoundingBox: 0 0 595.00 842.00")) << "an A4 page";
    EXPECT_TRUE(job.contains("%%EOF"));
    EXPECT_FALSE(QFileInfo::exists(scheduler->outputFile(QStringLiteral("Ticket_Printer")))) << "nothing on the other queue";
    EXPECT_EQ(scheduler->jobAttribute(1, "job-name"), QStringList{"Ticket 1001"});
    EXPECT_EQ(scheduler->jobAttribute(1, "media-source"), QStringList{"bottom"}) << "the job asks for the lower tray";
}

// A report printed on a queue is handed to the scheduler beside the window and comes out of the
// queue; a scheduler that stops answering once the print has started is told, the window
// answering meanwhile.
TEST_F(CupsPrintingTest, AReportGoesToTheQueueBesideTheWindowAndASchedulerThatStopsIsTold)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.show();
    ProgressWatch progress;
    TicketReport ticket;
    WindowAnswers::longestStallMs();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")), QString());
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000));
    QFile file(scheduler->outputFile(QStringLiteral("Yard_Printer")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray job = file.readAll();
    EXPECT_TRUE(job.contains("%%HiResBoundingBox: 0 0 595.00 842.00")) << "an A4 page";
    EXPECT_EQ(scheduler->jobAttribute(1, "job-name"), QStringList{"Ticket 1001"});

    QObject::connect(&ticket.report, &Report::ReportEngine::printReport, [this] { scheduler->pause(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")),
              QStringLiteral("The printer \"Yard_Printer\" could not be reached: the print server %1 did not answer.")
                  .arg(Print::PrintServer::Name()));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::JobWaitMs + 10000) << "the job was given up";
    scheduler->resume();
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Sending the print to the printer \"Yard_Printer\"..."))) << progress.texts.join('|').toStdString();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

// A print server that takes the connection and never says a word: the questions to it wait
// beside the window, which goes on answering, with a progress window that names the server and
// can cancel; when it has not answered in time the site is told so, and nothing more waits on it.
class SilentPrintServer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(silent.isListening());
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        server = QStringLiteral("127.0.0.1:%1").arg(silent.port());
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(server.toUtf8().constData());
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        window.resize(300, 200);
        window.show();
        WindowAnswers::longestStallMs();
    }
    void TearDown() override
    {
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    QString asking() const { return QStringLiteral("Asking the print server %1 for its printers...").arg(server); }

    SilentServer silent;
    WindowAnswers answers;
    QString server;
    QWidget window;
    ProgressWatch progress;
};

TEST_F(SilentPrintServer, ThePrinterListsWaitBesideTheWindowAndTellTheServerDidNotAnswer)
{
    DialogAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    TDMPrinter lookups; // the lists the ticket printer page chooses from
    const qint64 took = clock.elapsed();
    EXPECT_EQ(lookups.FDMemTablePrinter->recordCount(), 0);
    EXPECT_TRUE(lookups.GetPrinterName().isEmpty());
    EXPECT_TRUE(lookups.GetDefaultPrinterName().isEmpty());
    EXPECT_EQ(lookups.GetBinCount(), 0);
    EXPECT_EQ(progress.texts, QStringList{asking()});
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("The printers could not be listed: the print server %1 did not answer.\n\n"
                                                           "No printer can be chosen or printed on until it answers.")
                                                .arg(server)});
    EXPECT_LT(took, Print::PrintServer::AnswerWaitMs + 8000) << "the question was given up";
    // The report engine's list asks again, and is not told twice.
    EXPECT_TRUE(Report::ReportPrinters().isEmpty());
    EXPECT_EQ(answerer.texts().size(), 1);
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

TEST_F(SilentPrintServer, CancelEndsTheQuestionAtOnceAndSaysNoMore)
{
    DialogAnswerer answerer;
    progress.cancelWhenShown = true;
    QElapsedTimer clock;
    clock.start();
    Print::CupsPrinterBackend backend;
    EXPECT_TRUE(backend.printers().isEmpty());
    EXPECT_LT(clock.elapsed(), Print::PrintServer::AnswerWaitMs - 2000) << "cancelled before the server's time was up";
    EXPECT_TRUE(backend.failure().isEmpty());
    EXPECT_EQ(progress.texts.value(0), asking()) << progress.texts.join('|').toStdString();
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('|').toStdString();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
}

TEST_F(SilentPrintServer, APrintIsToldThePrinterCouldNotBeReached)
{
    TicketReport ticket;
    EXPECT_EQ(ticket.printOn(QStringLiteral("Ticket_Printer")),
              QStringLiteral("The printer \"Ticket_Printer\" could not be reached: the print server %1 did not answer.").arg(server));
    EXPECT_EQ(progress.texts, QStringList{asking()}) << progress.texts.join('|').toStdString();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
}

} // namespace
