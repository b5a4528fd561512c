// A stored agricultural ticket printed again from the screen's Print menu ("By Number", "Last
// Ticket"): the printer rows of its table write PDF copies and print to a queue of a CUPS
// scheduler of the test's own, and the ticket is mailed to a loopback SMTP server with the
// copies, to the contacts the stored ticket names.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Printers/CupsScheduler.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Printers/DMPrinter.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"
#include "support/Operator/Alerts.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/WaitFor.h"

namespace {

// The plain text of a mail as it was sent (its text part is base64).
QString plainTextOf(const QByteArray &message)
{
    const qsizetype part = message.indexOf("Content-Type: text/plain");
    if (part < 0)
        return {};
    qsizetype at = message.indexOf("\r\n\r\n", part);
    if (at < 0)
        return {};
    at += 4;
    QByteArray encoded;
    for (const QByteArray &line : message.mid(at).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith("--"))
            break;
        encoded += trimmed;
    }
    return QString::fromUtf8(QByteArray::fromBase64(encoded));
}

class AgriScreenPrint : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        QFile::remove(TDMEmailSettings::SettingsFileName());
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
        InstallOrderModuleLists();
        makeDatabase(GetParam());
        if (IsSkipped() || HasFatalFailure())
            return;
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        // The first opening makes the ticket table.
        makeScreen();
        screen.reset();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket', prefix = 'T', prefix_seperator = '-', next_ticket_number = 1234 "
                      "WHERE table_name = 'grain_a'");
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        for (const auto &[customer, mail] : {std::pair{"A", "a@farm.example"}, std::pair{"B", "b@farm.example"}})
            db()->execSQL("INSERT INTO vndrel30_customer (customer_id, contact_email) VALUES (:c, :m)", {QString(customer), QString(mail)});
        SendMailToSink(sink);
    }
    void TearDown() override
    {
        AgriScreenFixture::TearDown();
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        scheduler.reset();
    }

    struct PrinterRow {
        int enabled = 1;
        int pdfWrite = 0;
        int pdfEmail = 0;
        QString folder = QStringLiteral("pdf");
        int preview = 1;
        int barcodeOnly = 0;
        QString printer = QStringLiteral("Grain_Printer");
    };
    void addPrinter(const PrinterRow &row)
    {
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview, barcode_only) "
                      "VALUES ('grain_a', :m, :p, 'Row', 2, :e, :w, :x, :f, '%ld.pdf', 1, :rp, 'ticket.fr3', :v, :b)",
                      {TDMDatabase::GetMachineID(), row.printer, row.enabled, row.pdfWrite, row.pdfEmail, dir.filePath(row.folder), dir.path(),
                       row.preview, row.barcodeOnly});
    }
    // The screen's printer rows are this one alone.
    void onlyPrinter(const PrinterRow &row)
    {
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        addPrinter(row);
        screen->TicketPrinterList->close();
        screen->TicketPrinterList->open();
    }
    // Closes the previews the print opens, counting them.
    int previewsOf(const std::function<void()> &action)
    {
        int closed = 0;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&closed] {
            // The mail of a printed ticket goes beside the window under a progress window of its
            // own: that one is left to finish, only a preview is closed and counted.
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->inherits("Report::ReportPreview")) {
                modal->close();
                ++closed;
            }
        });
        closer.start();
        action();
        return closed;
    }
    // Every job sent so far is done, and no more than `expected` came.
    bool jobsSettleAt(int expected)
    {
        WaitFor([&] { return jobs() >= expected; }, 60000);
        WaitFor([] { return false; }, 500);
        return jobs() == expected;
    }
    // A stored ticket of customer A: tare 14000, net 22500.
    int storeTicket()
    {
        db()->execSQL("INSERT INTO grain_a (ml_uuid, truck_id, customer_id, company_id, tare, net, gross, material_code) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, 'T1', 'A', '1', 14000, 22500, 36500, 'WHEAT')",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return db()->execSQLScalar("SELECT MAX(serial_number) FROM grain_a").toInt();
    }
    // The screen with a stored ticket as the last one it completed, "Last Ticket" ready.
    void showLastTicket()
    {
        addPrinter({});
        const int serial = storeTicket();
        makeScreen();
        // The completion names the ticket it stored.
        screen->LastSerialNumber = serial;
        screen->LastTicketTable = "grain_a";
        screen->ActionPrintLastTicket->setEnabled(true);
    }
    // "By Number" of the table's menu entry, the number typed into its dialog, then OK (or
    // Cancel).
    void printByNumber(int serial, bool ok = true)
    {
        QTimer typing;
        typing.setInterval(50);
        QObject::connect(&typing, &QTimer::timeout, [serial, ok] {
            if (auto *dialog = qobject_cast<TSerialNumber *>(QApplication::activeModalWidget())) {
                dialog->TextEditSerialNumber->setText(QString::number(serial));
                (ok ? dialog->cxButtonOk : dialog->cxButtonCancel)->click();
            }
        });
        typing.start();
        ASSERT_FALSE(screen->ByNumberButtons.isEmpty());
        screen->ByNumberButtons.first()->trigger();
    }
    // The screen shows another customer's ticket.
    void showCustomer(const QString &customer)
    {
        Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        pad->fieldByName("customer_id")->setAsString(customer);
    }
    int jobs() const { return scheduler->completedJobs(Queue); }
    // What the last print told the operator.
    QString printTold() const
    {
        const QStringList told = ShownAlertTexts().filter(QRegularExpression("^Print: "));
        return told.isEmpty() ? QString() : told.last();
    }

    const QString Queue = QStringLiteral("Grain_Printer");
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    SmtpSink sink;
};

TEST_P(AgriScreenPrint, AStoredTicketPrintsWritesItsCopyAndIsMailedToItsOwnCustomer)
{
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfEmail = 1});
    addPrinter({.enabled = 1});
    const int serial = storeTicket();
    makeScreen();
    EXPECT_FALSE(screen->ActionPrintLastTicket->isEnabled()) << "nothing printed yet";
    showCustomer("B");
    screen->LastSerialNumber = -1;
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));

    ASSERT_TRUE(WaitFor([&] { return jobs() >= 1; }, 60000));
    QPdfDocument document;
    ASSERT_EQ(document.load(dir.filePath("pdf/1234.pdf")), QPdfDocument::Error::None)
        << QDir(dir.path()).entryList().join(",").toStdString() << answerer->texts().join("\n").toStdString();
    EXPECT_TRUE(document.getAllText(0).text().contains("Ticket 1234"));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    const QByteArray message = sink.messages().front();
    EXPECT_EQ(AttachedFileNames(message), QStringList{"1234.pdf"});
    EXPECT_TRUE(message.contains("Subject: Ticket T-1234"));
    EXPECT_TRUE(message.contains("a@farm.example")) << "the stored ticket's customer";
    EXPECT_FALSE(message.contains("b@farm.example")) << "not the customer the screen shows";
    // The mail's lines are the stored ticket's too.
    const QString body = plainTextOf(message);
    EXPECT_TRUE(body.contains("Customer: A")) << body.toStdString();
    EXPECT_TRUE(body.contains("Gross: 36500")) << "tare and net";
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(jobs(), 1) << "the row that only writes its copy prints nothing";
}

TEST_P(AgriScreenPrint, ACopyThatCannotBeWrittenStopsTheMailAndNamesTheFile)
{
    // The copy's folder is a file.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    addPrinter({.enabled = 1, .pdfWrite = 1, .pdfEmail = 1, .folder = QStringLiteral("blocked")});
    const int serial = storeTicket();
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    // The print has told by the time it returns; read it at once, since an alert window closes
    // by itself after a while (a loaded machine may take long over the print job).
    const QStringList told = ShownAlertTexts();
    EXPECT_EQ(told.filter("1234.pdf").size(), 1) << told.join("\n").toStdString() << answerer->texts().join("\n").toStdString();
    EXPECT_TRUE(WaitFor([&] { return jobs() >= 1; }, 20000)) << "the row still prints";
    WaitFor([] { return false; }, 1000);
    EXPECT_TRUE(sink.messages().isEmpty()) << "no mail names a file it does not carry";
}

TEST_P(AgriScreenPrint, APrinterSetUpWhileTheScreenIsOpenPrintsAndOneTakenAwayNoLonger)
{
    const int serial = storeTicket();
    makeScreen();
    // The office (or another computer) sets the grain printer up while the screen is open.
    addPrinter({.enabled = 1});
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    EXPECT_TRUE(jobsSettleAt(1)) << jobs() << " jobs";

    // Paper turned off for this computer (a table without any row of this computer gets one at
    // its next print, as a new site's does).
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET enabled = 0");
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    EXPECT_TRUE(jobsSettleAt(1)) << "a printer taken away prints no more; " << jobs() << " jobs";
}

// The grain printer is taken off the print server after this computer listed it: the print that
// goes to it is told in the driver's words and not counted as printed (the ticket is filed as its
// PDF), and the row's copy and its mail still go.
TEST_P(AgriScreenPrint, AQueueGoneAfterItWasListedIsToldAsNotPrintedAndTheCopyAndMailStillGo)
{
    addPrinter({.enabled = 1, .pdfWrite = 1, .pdfEmail = 1});
    const int serial = storeTicket();
    makeScreen();
    ASSERT_TRUE(Report::IsReportPrinter(Queue));
    ASSERT_TRUE(scheduler->removeQueue(Queue)) << scheduler->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    EXPECT_EQ(printTold(), "Print: Ticket 1234 has been filed as PDF (not printed on paper).") << ShownAlertTexts().join("\n").toStdString();
    EXPECT_EQ(answerer->texts().filter("The Ticket was not printed on [B]Grain_Printer[/B].\n\nThe printer \"Grain_Printer\" is not available.").size(), 1)
        << answerer->texts().join("\n").toStdString();
    QPdfDocument document;
    ASSERT_EQ(document.load(dir.filePath("pdf/1234.pdf")), QPdfDocument::Error::None);
    EXPECT_TRUE(document.getAllText(0).text().contains("Ticket 1234"));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000)) << "the copy is mailed";
    EXPECT_EQ(AttachedFileNames(sink.messages().front()), QStringList{"1234.pdf"});
}

// A new site: nobody opened the Ticket Printers tile, so this computer has no printer row. The
// first print makes it (the default printer, the agricultural layout, a PDF copy), prints on it
// and tells the operator so.
TEST_P(AgriScreenPrint, AFirstPrintOnANewSiteMakesThisComputersPrinterRowAndSaysItPrinted)
{
    const int serial = storeTicket();
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'grain_a' AND machine_id = :m "
                                  "AND printer_name = :q AND report_file_name = 'default_ticket_agri-2026.fr3'",
                                  {TDMDatabase::GetMachineID(), Queue})
                  .toInt(),
              1);
    EXPECT_TRUE(jobsSettleAt(1)) << answerer->texts().join("\n").toStdString();
    EXPECT_EQ(printTold(), "Print: Ticket 1234 has been printed.") << ShownAlertTexts().join("\n").toStdString();
}

TEST_P(AgriScreenPrint, ByNumberCancelledPrintsNothing)
{
    addPrinter({.enabled = 1});
    const int serial = storeTicket();
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial, false));
    EXPECT_TRUE(jobsSettleAt(0)) << jobs() << " jobs";
    EXPECT_FALSE(screen->ActionPrintLastTicket->isEnabled()) << "nothing was printed";
}

TEST_P(AgriScreenPrint, AnUnknownSerialIsTicketZeroAndABadTableNameIsRefused)
{
    addPrinter({.enabled = 0});
    db()->execSQL("UPDATE vndrel30_customer SET contact_email = NULL");
    makeScreen();
    EXPECT_EQ(screen->GetTicketNumber(999, "grain_a"), 0);
    EXPECT_EQ(screen->TicketMailSubject(0), "Ticket T-0");
    try {
        screen->PrintStoredTicket(1, "grain_a; DROP TABLE grain_a");
        FAIL() << "a name that is no table's is refused";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("grain_a; DROP TABLE grain_a")) << error.message().toStdString();
    }
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(), 0) << "the table is still there";
}

TEST_P(AgriScreenPrint, LastTicketPrintsPreviewsOrSkipsAsTheRowAndTheSettingsSay)
{
    ASSERT_NO_FATAL_FAILURE(showLastTicket());
    screen->AllowInOut = true;
    TDMReportCustomTicketAgri *report = screen->DataModule()->DMReportCustomTicketAgri;
    int printed = 0;
    struct Case {
        const char *what;
        PrinterRow row;
        const char *previewTickets;
        bool barcode;
        int jobs;
        int previews;
        const char *told;
    };
    const Case cases[] = {
        {"preview asked by the row only", {.preview = 1}, "False", false, 1, 0, "Ticket 1234 has been printed."},
        {"preview asked by both", {.preview = 1}, "true", false, 0, 1, "Ticket 1234 was shown in the print preview."},
        {"no printer name", {.preview = 0, .printer = QString()}, "False", false, 0, 1, "Ticket 1234 was shown in the print preview."},
        {"a printer this computer lacks", {.preview = 0, .printer = QStringLiteral("Gone")}, "False", false, 0, 1,
         "Ticket 1234 was shown in the print preview."},
        {"barcode row without a barcode", {.pdfWrite = 1, .barcodeOnly = 1}, "False", false, 0, 0,
         "Ticket 1234 has been filed as PDF (not printed on paper)."},
        {"barcode row with a barcode", {.barcodeOnly = 1}, "False", true, 1, 0, "Ticket 1234 has been printed."},
        {"paper off, no copy", {.enabled = 0}, "False", false, 0, 0,
         "Ticket 1234 was not printed: printing on paper is turned off for this computer, the ticket is stored."},
    };
    for (const Case &c : cases) {
        QFile::remove(dir.filePath("pdf/1234.pdf"));
        onlyPrinter(c.row);
        screen->WeighOutSettings()->PreviewTickets = QLatin1String(c.previewTickets);
        screen->PrintBarcode = c.barcode;
        EXPECT_EQ(previewsOf([&] { screen->ActionPrintLastTicket->trigger(); }), c.previews) << c.what;
        printed += c.jobs;
        EXPECT_TRUE(jobsSettleAt(printed)) << c.what;
        EXPECT_EQ(printTold(), QStringLiteral("Print: ") + QLatin1String(c.told)) << c.what;
        if (c.previews > 0) {
            EXPECT_EQ(report->ShowPrintDialog, !Report::IsReportPrinter(c.row.printer)) << c.what << ": the dialog picks another printer";
        }
        if (c.row.pdfWrite) {
            EXPECT_TRUE(QFileInfo::exists(dir.filePath("pdf/1234.pdf"))) << c.what << ": its copy is written either way";
        }
    }
}

// A computer with no printer at all has nothing to print on and no print dialog to pick one in:
// a row prints and previews nothing, whatever it asks for (the standard and retail screens'
// rule), the operator is told why, and a PDF copy the row writes is still filed.
TEST_P(AgriScreenPrint, WithNoPrinterOnTheComputerARowNeitherPrintsNorPreviews)
{
    ASSERT_NO_FATAL_FAILURE(showLastTicket());
    screen->WeighOutSettings()->PreviewTickets = QStringLiteral("True");
    Report::SetReportPrinterSource([] { return QStringList(); });
    const QString notPrinted = QStringLiteral("Print: Ticket 1234 was not printed: no printer is set up on this computer, the ticket is stored.");
    const struct {
        const char *what;
        PrinterRow row;
        QString told;
    } cases[] = {
        {"the row asks for the preview", {.preview = 1}, notPrinted},
        {"the row prints on paper", {.preview = 0}, notPrinted},
        {"the row names no printer", {.preview = 1, .printer = QString()}, notPrinted},
        {"the row files a PDF copy", {.pdfWrite = 1, .preview = 1}, QStringLiteral("Print: Ticket 1234 has been filed as PDF (not printed on paper).")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        onlyPrinter(c.row);
        EXPECT_EQ(previewsOf([&] { screen->ActionPrintLastTicket->trigger(); }), 0);
        EXPECT_EQ(printTold(), c.told);
        EXPECT_TRUE(jobsSettleAt(0)) << jobs() << " jobs";
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("pdf/1234.pdf")));
}

TEST_P(AgriScreenPrint, TwoPassSitesMailOnlySubjectAndCopiesAndACopyNotWrittenIsNotAttached)
{
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfEmail = 1});
    addPrinter({.enabled = 0, .pdfWrite = 0, .pdfEmail = 1, .folder = QStringLiteral("other")});
    const int serial = storeTicket();
    makeScreen();
    screen->AllowInOut = true;
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    const QByteArray message = sink.messages().front();
    EXPECT_EQ(AttachedFileNames(message), QStringList{"1234.pdf"}) << "the row that writes no copy attaches none";
    EXPECT_TRUE(message.contains("Subject: Ticket T-1234"));
    EXPECT_TRUE(plainTextOf(message).trimmed().isEmpty()) << "no summary on a two-pass site";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other")));
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenPrint, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
