#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QHash>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "CupsScheduler.h"
#include "TicketAndYardQueues.h"
#include "Devices/Screens/PortDataLog.h"
#include "Helper/System/PrintUtils.h"
#include "Platform/Print/CupsPrinterBackend.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Print/PrintServer.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Print/PrinterChoiceDialog.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Printers/PrintOutcome.h"
#include "Reports/Viewer/FramePDFViewer.h"
#include "Settings/Pages/SettingsPageTitle.h"
#include "support/Fakes/PlacesThatTakeNoFile.h"
#include "support/Fakes/SmallDisk.h"
#include "support/Fakes/HangUpServer.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/WindowAnswers.h"
#include "support/WaitFor.h"
#include "PrintWindowWatch.h"
#include "ProgressWatch.h"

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
                            "<TfrxMemoView Name=\"PrintedAt\" Left=\"300\" Top=\"0\" Width=\"300\" Height=\"18\" Text=\"Printed on paper\"/>"
                            "</TfrxMasterData>\n</TfrxReportPage>\n</TfrxReport>\n");
        // The line the ticket modules keep to paper.
        report.setPrintedOnlyObjects({QStringLiteral("PrintedAt")});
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

    // The words of a PDF of the prepared pages, as the ticket modules file it.
    QString filedText(const QString &file)
    {
        EXPECT_TRUE(report.exportToPdf(file, Report::PdfInfo()));
        return textOf(file);
    }
    static QString textOf(const QString &pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    Data::MemTable rows;
    Report::ReportEngine report;
};

// The text of the page a queue's driver wrote (PostScript), read back as a PDF. The driver's
// fonts carry no character names: each letter reads as a glyph of its own.
QString QueuePageText(const QString &postScript, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("queue-page.pdf"));
    QProcess convert;
    convert.start(QStringLiteral("ps2pdf"), {postScript, pdf});
    EXPECT_TRUE(convert.waitForFinished(30000));
    return TicketReport::textOf(pdf);
}

// Whether the page's glyphs hold the words: somewhere the same letter is the same glyph
// throughout them, and different letters different glyphs.
bool ReadsAs(const QString &glyphs, const QString &words)
{
    for (qsizetype at = 0; at + words.size() <= glyphs.size(); ++at) {
        QHash<QChar, QChar> letterOf, glyphOf;
        bool same = true;
        for (qsizetype i = 0; same && i < words.size(); ++i) {
            const QChar glyph = glyphs.at(at + i), letter = words.at(i);
            same = letterOf.value(glyph, letter) == letter && glyphOf.value(letter, glyph) == glyph && (glyph == u' ') == (letter == u' ');
            letterOf.insert(glyph, letter);
            glyphOf.insert(letter, glyph);
        }
        if (same)
            return true;
    }
    return false;
}

// The real back end against a scheduler of the test's own.
class CupsPrintingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(printers.start()); }
    void TearDown() override { printers.stop(); }
    TicketAndYardPrinters printers;
    std::unique_ptr<CupsScheduler> &scheduler = printers.scheduler;

    // A shown window whose answers are watched while its questions wait beside it.
    struct WatchedWindow {
        WindowAnswers answers;
        QWidget window;
    };
    static void showWatched(WatchedWindow &watched)
    {
        ASSERT_TRUE(watched.answers.listening()) << watched.answers.error().toStdString();
        watched.window.resize(300, 200);
        watched.window.show();
    }

    // A scale's data log to preview from a shown window whose answers are watched.
    struct WatchedPortLog {
        WindowAnswers answers;
        QWidget window;
        QPlainTextEdit log;
    };
    static void showPortLog(WatchedPortLog &watched)
    {
        ASSERT_TRUE(watched.answers.listening()) << watched.answers.error().toStdString();
        watched.window.show();
        watched.log.setPlainText(QStringLiteral("ST,GS,   12340 lb"));
    }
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

// The bins and papers of a printer whose server stopped answering are read beside the window:
// Cancel ends the wait at once and says nothing more, the lists stay empty as not read, and the
// printer is read again when it is chosen once more.
TEST_F(CupsPrintingTest, CancelEndsTheWaitForAPrinterThatDoesNotAnswerAndItIsReadAgainLater)
{
    WatchedWindow watched;
    ASSERT_NO_FATAL_FAILURE(showWatched(watched));
    DialogAnswerer answerer;
    TDMPrinter lookups;
    ASSERT_EQ(lookups.GetBinCount(), 3);
    scheduler->pause();
    ProgressWatch progress;
    progress.cancelWhenShown = true;
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    lookups.SelectPrinter(QStringLiteral("Yard_Printer"));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::AnswerWaitMs - 2000) << "cancelled before the server's time was up";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
    EXPECT_EQ(progress.texts, QStringList{"Reading the printer \"Yard_Printer\"..."});
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('|').toStdString();
    EXPECT_EQ(lookups.GetBinCount(), 0);
    EXPECT_FALSE(lookups.ListsAnswered());

    scheduler->resume();
    progress.cancelWhenShown = false;
    lookups.SelectPrinter(QStringLiteral("Ticket_Printer"));
    lookups.SelectPrinter(QStringLiteral("Yard_Printer"));
    EXPECT_EQ(lookups.GetBinCount(), 3);
    EXPECT_EQ(lookups.GetBinNumber(QString(), "Manual"), 4);
    EXPECT_TRUE(lookups.ListsAnswered());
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
              QStringLiteral("Printing on \"Yard_Printer\" was given up: the print server %1 did not answer in time. It may have had it "
                             "already: look at the printer before printing again.")
                  .arg(Print::PrintServer::Name()));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::JobWaitMs + 10000) << "the job was given up";
    scheduler->resume();
    EXPECT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 2; }, 20000))
        << "the print given up came out after all, as the site was told it might";
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Sending the print to the printer \"Yard_Printer\"..."))) << progress.texts.join('|').toStdString();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

QString askingThe(const QString &server)
{
    return QStringLiteral("Asking the print server %1 for its printers...").arg(server);
}

// A preview asks the print server nothing as it opens: a stopped one does not hold it. Its
// Print asks for the queues beside the window (Cancel ends the question and prints nothing),
// opens the program's print dialog on the default queue, and hands the pages to the queue beside
// the window while the server stops a while longer; the preview then closes. The same for each
// screen that previews its print.
TEST_F(CupsPrintingTest, APreviewOpensWithoutThePrintServerAndItsPrintGoesToTheQueueBesideTheWindow)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.resize(400, 300);
    window.show();
    QPlainTextEdit log;
    log.setPlainText(QStringLiteral("ST,GS,   12340 lb"));
    // A device page's log, printed by its own Print: the job is called what the page calls it.
    TPortDataLog portLog(QStringLiteral("Port data"), &window);
    portLog.cxMemoPortDataLog->setPlainText(QStringLiteral("1234567890ABCD"));
    QLabel page(QStringLiteral("Scale settings"));
    page.resize(300, 200);
    QChartView chart;
    chart.resize(300, 200);
    Ui::ComponentPrinter charts;
    charts.setCurrentLink(charts.addLink(&chart));
    charts.printTitle = QStringLiteral("Daily totals");
    const struct {
        const char *name;
        QString job;
        std::function<void()> open;
    } previews[] = {
        {"the scale's data log", "Scale data", [&] { TPortDataLog::PrintLog(&window, &log, QStringLiteral("Scale data")); }},
        {"a device page's port data", "Port data", [&] { portLog.ActionPortDataLogPrint->trigger(); }},
        {"a settings page", "Scale", [&] { PreviewPagePrint(&page, QStringLiteral("Scale"), &window); }},
        {"a chart", "Daily totals", [&] { charts.preview(&window); }},
    };
    int jobs = 0;
    for (const auto &preview : previews) {
        SCOPED_TRACE(preview.name);
        DialogAnswerer answerer;
        ProgressWatch progress;
        PrintWindowWatch shown;
        bool stillOpen = false;
        shown.inPreview = [&](QPrintPreviewDialog *dialog) {
            PressPrint(dialog);
            stillOpen = dialog->isVisible();
            scheduler->resume();
            progress.cancelWhenShown = false;
            PressPrint(dialog);
        };
        shown.inDialog = [&](Ui::PrinterChoiceDialog *) { scheduler->pauseFor(1500); };
        scheduler->pause();
        progress.cancelWhenShown = true;
        WindowAnswers::longestStallMs();
        preview.open();
        EXPECT_EQ(shown.formats, QList<QPrinter::OutputFormat>{QPrinter::PdfFormat});
        EXPECT_GE(shown.pageCounts.value(0), 1);
        EXPECT_TRUE(stillOpen) << "a cancelled Print leaves the preview open";
        EXPECT_EQ(shown.dialogs, QStringList{"Ticket_Printer"}) << "one dialog, after the question was answered";
        EXPECT_EQ(progress.texts.join('|'), QStringList({askingThe(Print::PrintServer::Name()), QStringLiteral("Cancelling..."),
                                                         QStringLiteral("Sending the print to the printer \"Ticket_Printer\"...")})
                                                .join('|'));
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('|').toStdString();
        const qint64 stalled = WindowAnswers::longestStallMs();
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        ++jobs;
        ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Ticket_Printer")) == jobs; }, 60000));
        EXPECT_EQ(scheduler->jobAttribute(jobs, "job-name"), QStringList{preview.job});
    }
}

// The preview's page set-up asks a stopped print server nothing either.
TEST_F(CupsPrintingTest, ThePreviewsPageSetupOpensOnAStoppedPrintServer)
{
    WatchedPortLog watched;
    ASSERT_NO_FATAL_FAILURE(showPortLog(watched));
    PrintWindowWatch shown;
    bool setUpShown = false;
    shown.inPreview = [&](QPrintPreviewDialog *preview) {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *setUp = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget())) {
                setUpShown = true;
                setUp->reject();
            }
        });
        closer.start(20);
        for (QAction *action : preview->findChildren<QAction *>())
            if (action->text() == QLatin1String("Page setup"))
                action->trigger();
        preview->reject();
    };
    scheduler->pause();
    WindowAnswers::longestStallMs();
    TPortDataLog::PrintLog(&watched.window, &watched.log, QStringLiteral("Scale data"));
    scheduler->resume();
    EXPECT_TRUE(setUpShown);
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

// Cancel while a stopped scheduler has the print unanswered: the preview stays open, and the site
// is told the print server may have it already (a second print would then come out twice).
TEST_F(CupsPrintingTest, ACancelledHandOverLeavesThePreviewOpenAndSaysThePrintMayStillComeOut)
{
    WatchedPortLog watched;
    ASSERT_NO_FATAL_FAILURE(showPortLog(watched));
    DialogAnswerer answerer;
    ProgressWatch progress;
    PrintWindowWatch shown;
    bool stillOpen = false;
    shown.inPreview = [&](QPrintPreviewDialog *preview) {
        PressPrint(preview);
        stillOpen = preview->isVisible();
        preview->reject();
    };
    shown.inDialog = [&](Ui::PrinterChoiceDialog *) {
        scheduler->pause();
        progress.cancelWhenShown = true;
    };
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    TPortDataLog::PrintLog(&watched.window, &watched.log, QStringLiteral("Scale data"));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::JobWaitMs - 5000) << "cancelled before the server's time was up";
    scheduler->resume();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("Printing on \"Ticket_Printer\" was cancelled. The print server may have had it "
                                                           "already: look at the printer before printing again.")});
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
}

// The print dialog's PDF file: a place that takes no file (a folder that is not there, one that
// takes no new files, a file where the folder should be) is told for what it is and the dialog
// stays open; the file typed then holds the preview's page.
TEST_F(CupsPrintingTest, APreviewPrintedToAPdfFileWritesTheFileTypedInThePrintDialog)
{
    QWidget window;
    window.show();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("scale log.pdf"));
    const QList<PlaceThatTakesNoFile> places = PlacesThatTakeNoFile(folder.path());
    ASSERT_FALSE(places.isEmpty());
    QPlainTextEdit log;
    log.setPlainText(QStringLiteral("ST,GS,   12340 lb"));
    DialogAnswerer answerer;
    PrintWindowWatch shown;
    shown.inPreview = [](QPrintPreviewDialog *dialog) { PressPrint(dialog); };
    QList<bool> keptOpen;
    shown.inDialog = [&](Ui::PrinterChoiceDialog *dialog) {
        auto *printer = dialog->findChild<QComboBox *>(QStringLiteral("Printer"));
        printer->setCurrentIndex(printer->findText(QStringLiteral("PDF file")));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("FileName"));
        EXPECT_TRUE(name->isEnabled());
        EXPECT_FALSE(dialog->findChild<QSpinBox *>(QStringLiteral("Copies"))->isEnabled()) << "a file holds one copy";
        for (const auto &place : places) {
            name->clear();
            QTest::keyClicks(name, QDir(place.folder).filePath(QStringLiteral("log.pdf")));
            dialog->accept();
            keptOpen << dialog->isVisible();
        }
        name->clear();
        QTest::keyClicks(name, file);
    };
    TPortDataLog::PrintLog(&window, &log, QStringLiteral("Scale data"));
    EXPECT_EQ(keptOpen, QList<bool>(places.size(), true));
    QStringList told;
    for (const auto &place : places)
        told << QStringLiteral("The PDF file cannot be made in the folder \"%1\": %2.").arg(place.folder, place.reason);
    EXPECT_EQ(answerer.texts(), told);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), (QStringList{"notes.txt", "scale log.pdf"}))
        << "the checks leave nothing behind";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(TicketReport::textOf(file).contains(QStringLiteral("ST,GS, 12340 lb"))) << TicketReport::textOf(file).toStdString();
    EXPECT_EQ(scheduler->completedJobs(QStringLiteral("Ticket_Printer")), 0);
}

// A report printed to a PDF file on a disk that is full is told so and leaves no short file
// behind (the toolkit would write what fits and call the print done); with room again the same
// print writes the whole page.
TEST_F(CupsPrintingTest, AReportPrintedToAPdfFileOnAFullDiskIsToldAndLeavesNoShortFile)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("ticket.pdf"));
    PrintWindowWatch shown;
    shown.inDialog = [&](Ui::PrinterChoiceDialog *dialog) {
        auto *printer = dialog->findChild<QComboBox *>(QStringLiteral("Printer"));
        printer->setCurrentIndex(printer->findText(QStringLiteral("PDF file")));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("FileName"));
        name->clear();
        QTest::keyClicks(name, file);
    };
    TicketReport ticket;
    ticket.report.printOptions().showDialog = true;
    disk.fill();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")),
              QStringLiteral("The file %1 was not saved: the disk is full (folder %2).").arg(file, disk.path()));
    EXPECT_FALSE(QFileInfo::exists(file));
    disk.free();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")), QString());
    EXPECT_TRUE(TicketReport::textOf(file).contains(QStringLiteral("Ticket 1001"))) << TicketReport::textOf(file).toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ticket.pdf"});
    EXPECT_EQ(scheduler->completedJobs(QStringLiteral("Yard_Printer")), 0);
}

// The report's print dialog is the program's own, filled from the queues asked for beside the
// window: a scheduler that stops once they are listed holds the window nowhere. It starts from
// the report's printer; the copies chosen there are printed.
TEST_F(CupsPrintingTest, TheReportsPrintDialogAsksTheSchedulerNothingInTheWindowsThreadAndPrintsTheCopiesChosen)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.show();
    ProgressWatch progress;
    PrintWindowWatch shown;
    shown.inDialog = [this](Ui::PrinterChoiceDialog *dialog) {
        scheduler->pauseFor(1500);
        dialog->findChild<QSpinBox *>(QStringLiteral("Copies"))->setValue(2);
    };
    TicketReport ticket;
    ticket.report.printOptions().showDialog = true;
    WindowAnswers::longestStallMs();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")), QString());
    EXPECT_EQ(shown.dialogs, QStringList{"Yard_Printer"});
    EXPECT_EQ(progress.texts, QStringList{QStringLiteral("Sending the print to the printer \"Yard_Printer\"...")}) << progress.texts.join('|').toStdString();
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000));
    EXPECT_EQ(scheduler->jobAttribute(1, "job-name"), QStringList{"Ticket 1001"});
    QFile file(scheduler->outputFile(QStringLiteral("Yard_Printer")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("%%Page: "), 2) << "two copies of the one page";
}

// A ticket printed without the print dialog asks the scheduler for nothing but its queues until
// its job is handed over beside the window: one that stops answering once it has listed them
// holds the window nowhere, and the page comes out of the queue with the line kept to paper. A
// printer that is gone prints nothing, is told, and a PDF filed then does not say "Printed".
TEST_F(CupsPrintingTest, ATicketPrintWaitsOnNoSchedulerInTheWindowsThreadAndSaysPrintedOnlyOfPaper)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.show();
    QTemporaryDir folder;
    ProgressWatch progress;
    TicketReport ticket;
    WindowAnswers::longestStallMs();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Gone_Printer")), QStringLiteral("The printer \"Gone_Printer\" is not available."));
    const QString notPrinted = ticket.filedText(folder.filePath(QStringLiteral("not-printed.pdf")));
    EXPECT_TRUE(notPrinted.contains(QStringLiteral("Ticket 1001"))) << notPrinted.toStdString();
    EXPECT_FALSE(notPrinted.contains(QStringLiteral("Printed"))) << notPrinted.toStdString();

    Report::ReportEngine::setPrinterFactory([this](const QString &name) {
        const Print::PrintServer::Queues queues = Print::PrintServer::AskQueues();
        scheduler->pauseFor(4000);
        return Print::PrintServer::JobPrinter(queues, name, QPrinter::HighResolution);
    });
    const auto restore = qScopeGuard([] { Report::ReportEngine::setPrinterFactory(nullptr); });
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")), QString());
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(progress.texts, QStringList{QStringLiteral("Sending the print to the printer \"Yard_Printer\"...")}) << progress.texts.join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Yard_Printer")) == 1; }, 60000));
    EXPECT_EQ(scheduler->jobAttribute(1, "job-name"), QStringList{"Ticket 1001"});
    const QString paper = QueuePageText(scheduler->outputFile(QStringLiteral("Yard_Printer")), folder.path());
    EXPECT_TRUE(ReadsAs(paper, QStringLiteral("Printed on paper"))) << paper.toStdString();
    EXPECT_FALSE(ReadsAs(paper, QStringLiteral("Printed on pages"))) << "the reading tells words apart";
    const QString copy = ticket.filedText(folder.filePath(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(copy.contains(QStringLiteral("Printed on paper"))) << "a PDF of the printed pages:\n" << copy.toStdString();
}

// A print server that takes the job's connection and closes it before it answers (it went away,
// or read its configuration again): the site is told that it may have had the print, in words
// that say what happened, and a PDF filed then does not say "Printed".
TEST_F(CupsPrintingTest, APrintServerThatClosesTheJobsConnectionIsToldItMayHaveHadThePrint)
{
    HangUpServer hangUp;
    ASSERT_TRUE(hangUp.isListening());
    const QByteArray scheduler = qgetenv("CUPS_SERVER");
    const QByteArray hangingUp = "127.0.0.1:" + QByteArray::number(hangUp.port());
    // The queues come from the real scheduler; the job goes to the one that hangs up.
    Report::ReportEngine::setPrinterFactory([&](const QString &name) {
        const Print::PrintServer::Queues queues = Print::PrintServer::AskQueues();
        qputenv("CUPS_SERVER", hangingUp);
        cupsSetServer(hangingUp.constData());
        return Print::PrintServer::JobPrinter(queues, name, QPrinter::HighResolution);
    });
    const auto restore = qScopeGuard([&] {
        Report::ReportEngine::setPrinterFactory(nullptr);
        qputenv("CUPS_SERVER", scheduler);
        cupsSetServer(scheduler.constData());
    });
    QTemporaryDir folder;
    TicketReport ticket;
    EXPECT_EQ(ticket.printOn(QStringLiteral("Yard_Printer")),
              QStringLiteral("Printing on \"Yard_Printer\" was given up: the print server %1 closed the connection before it answered. "
                             "It may have had it already: look at the printer before printing again.")
                  .arg(QString::fromLatin1(hangingUp)));
    EXPECT_GE(hangUp.connections(), 1);
    const QString filed = ticket.filedText(folder.filePath(QStringLiteral("not-printed.pdf")));
    EXPECT_TRUE(filed.contains(QStringLiteral("Ticket 1001"))) << filed.toStdString();
    EXPECT_FALSE(filed.contains(QStringLiteral("Printed"))) << filed.toStdString();
}

// A scheduler that does not answer in time: the preview opens all the same; its Print is told
// the server did not answer and opens no dialog, as the PDF viewer's Print is. Once the
// scheduler answers, the viewer's print reaches the default queue.
TEST_F(CupsPrintingTest, ASchedulerThatDoesNotAnswerIsToldAtEachPrintAndNoPrintDialogOpens)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ticket.pdf"));
    {
        QPdfWriter pdf(file);
        QPainter painter(&pdf);
        painter.drawText(QPointF(200, 400), QStringLiteral("Ticket 1001"));
    }
    TFramePDFViewer viewer(&window, file);
    QPlainTextEdit log;
    log.setPlainText(QStringLiteral("ST,GS,   12340 lb"));
    const QString told = QStringLiteral("The printers could not be listed: the print server %1 did not answer.\n\n"
                                        "No printer can be chosen or printed on until it answers.")
                             .arg(Print::PrintServer::Name());
    DialogAnswerer answerer;
    ProgressWatch progress;
    PrintWindowWatch shown;
    bool previewLeftOpen = false;
    shown.inPreview = [&](QPrintPreviewDialog *preview) {
        PressPrint(preview);
        previewLeftOpen = preview->isVisible();
        preview->reject();
    };
    scheduler->pauseFor(Print::PrintServer::AnswerWaitMs * 3);
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    TPortDataLog::PrintLog(&window, &log, QStringLiteral("Scale data"));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::AnswerWaitMs + 8000) << "the question was given up";
    EXPECT_EQ(shown.formats, QList<QPrinter::OutputFormat>{QPrinter::PdfFormat});
    EXPECT_TRUE(previewLeftOpen);
    EXPECT_EQ(answerer.texts(), QStringList{told});

    viewer.ActionPrint->trigger();
    EXPECT_TRUE(shown.dialogs.isEmpty()) << shown.dialogs.join('|').toStdString();
    EXPECT_EQ(answerer.texts(), (QStringList{told, told}));
    EXPECT_EQ(progress.texts, QStringList{askingThe(Print::PrintServer::Name())});
    const qint64 stalled = WindowAnswers::longestStallMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";

    scheduler->resume();
    viewer.ActionPrint->trigger();
    EXPECT_EQ(shown.dialogs, QStringList{"Ticket_Printer"});
    ASSERT_TRUE(WaitFor([&] { return scheduler->completedJobs(QStringLiteral("Ticket_Printer")) == 1; }, 60000));
    EXPECT_EQ(answerer.texts().size(), 2) << "nothing more was told";
}

// The printer lists the ticket printer page chooses from, read as the program starts them while
// the print server fails: stopped where it is (it hangs), going away with the question taken (a
// crash, a power cut), or switched off before. They are read beside the window, which goes on
// answering, and the site is told why there are no printers in words that say which: a print
// server switched off is no computer without printers.
class PrinterListsOverAFailingScheduler : public CupsPrintingTest, public testing::WithParamInterface<const char *> {};

TEST_P(PrinterListsOverAFailingScheduler, TheListsAreReadBesideTheWindowAndTheSiteIsToldWhy)
{
    const QString failure = QString::fromLatin1(GetParam());
    WatchedWindow watched;
    ASSERT_NO_FATAL_FAILURE(showWatched(watched));
    DialogAnswerer answerer;
    ProgressWatch progress;
    if (failure == QLatin1String("hangs"))
        scheduler->pause();
    else if (failure == QLatin1String("goes away"))
        scheduler->pauseThenGoAway(2000);
    else
        scheduler->goAway();
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    TDMPrinter lookups;
    const qint64 took = clock.elapsed();
    const qint64 stalled = WindowAnswers::longestStallMs();

    EXPECT_EQ(lookups.FDMemTablePrinter->recordCount(), 0);
    EXPECT_EQ(lookups.GetBinCount(), 0);
    const QString told = QStringLiteral("The printers could not be listed: the print server %1 %2.\n\n"
                                        "No printer can be chosen or printed on until it answers.")
                             .arg(Print::PrintServer::Name());
    if (failure == QLatin1String("hangs"))
        EXPECT_EQ(progress.texts, QStringList{askingThe(Print::PrintServer::Name())}) << "the wait shows, with its Cancel";
    if (failure == QLatin1String("hangs"))
        EXPECT_EQ(answerer.texts(), QStringList{told.arg(QStringLiteral("did not answer"))});
    else if (failure == QLatin1String("goes away"))
        EXPECT_EQ(answerer.texts(), QStringList{told.arg(QStringLiteral("closed the connection before it answered"))});
    else
        EXPECT_EQ(answerer.texts(), QStringList{told.arg(QStringLiteral("cannot be reached"))});
    EXPECT_LT(took, Print::PrintServer::AnswerWaitMs + 8000) << "the question was given up";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";

    // A ticket printed meanwhile on a screen that prints from the report engine's list (retail,
    // grain, the kiosks) says why it was not printed: not that this computer has no printer.
    Report::FillReportPrinters();
    PrintOutcome outcome;
    EXPECT_TRUE(outcome.stopsWithoutPrinters(false));
    // One gone by then refuses the question: it is set up, and not running.
    const QString why = QStringLiteral("the print server %1 %2")
                            .arg(Print::PrintServer::Name(), failure == QLatin1String("hangs") ? QStringLiteral("did not answer")
                                                                                              : QStringLiteral("cannot be reached"));
    EXPECT_EQ(outcome.sentence(QStringLiteral("Ticket 7")), QStringLiteral("Ticket 7 was not printed: %1, the ticket is stored.").arg(why));
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Failures, PrinterListsOverAFailingScheduler, testing::Values("hangs", "goes away", "switched off"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return QString::fromLatin1(info.param).replace(' ', '_').toStdString();
                         });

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

    // The next press after the give-up asks again beside the window (cancelled here) and holds
    // nothing of the first.
    progress.cancelWhenShown = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ticket.printOn(QStringLiteral("Ticket_Printer")), QStringLiteral("Printing on \"Ticket_Printer\" was cancelled."));
    EXPECT_LT(clock.elapsed(), Print::PrintServer::AnswerWaitMs - 2000) << "cancelled before the server's time was up";
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
}

} // namespace
