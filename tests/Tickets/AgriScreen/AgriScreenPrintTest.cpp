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
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "MasterData/Modules/MasterDataSchema.h"
#include "Media/DMEmailSettings.h"
#include "Media/SmtpSinkMail.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Report/ReportPrinters.h"
#include "Printers/CupsScheduler.h"
#include "Reports/DMPrinter.h"
#include "Tickets/PrintModules/OrderModuleLists.h"
#include "Tickets/PrintModules/SerialNumber.h"
#include "support/Alerts.h"
#include "support/SmallTicketLayout.h"
#include "support/WaitFor.h"

namespace {

// Each test adds its printer rows, stores a ticket, makes the screen and triggers the menu. The
// results show in three places: jobs() for paper, the PDF file under dir for the copy, and
// sink.messages() for the mail.
class AgriScreenPrint : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // Started before the base fixture, so the queue is already there when the program looks
        // for printers; teardown stops it last.
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(Queue, true)) << scheduler->error().toStdString();
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        // Removed before and after each test, so mail settings of one test do not reach another.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        DMPrinter = new TDMPrinter(nullptr);
        ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
        InstallOrderModuleLists();
        makeDatabase(GetParam());
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        // The first opening makes the ticket table.
        makeScreen();
        // The screen was needed only for its table. Each test makes a new one after adding its
        // printer rows.
        screen.reset();
        // Fixes the number the tests look for: prefix T, separator and 1234 give "T-1234" in the
        // subject and 1234.pdf as the file name.
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket', prefix = 'T', prefix_seperator = '-', next_ticket_number = 1234 "
                      "WHERE table_name = 'grain_a'");
        // Clears rows that are already there, so only the printers a test adds can print, write or
        // mail.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        for (const auto &[customer, mail] : {std::pair{"A", "a@farm.example"}, std::pair{"B", "b@farm.example"}})
            db()->execSQL("INSERT INTO vndrel30_customer (customer_id, contact_email) VALUES (:c, :m)", {QString(customer), QString(mail)});
        SendMailToSink(sink);
    }
    void TearDown() override
    {
        // The base goes first, while DMPrinter still exists; the printer source, backend and
        // settings are global and are reset for the next test.
        AgriScreenFixture::TearDown();
        delete DMPrinter;
        DMPrinter = nullptr;
        Report::SetReportPrinterSource(nullptr);
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        scheduler.reset();
    }

    // By default a row prints only; a test names just the fields that differ.
    struct PrinterRow {
        int enabled = 1;
        int pdfWrite = 0;
        int pdfEmail = 0;
        QString folder = QStringLiteral("pdf");
    };
    void addPrinter(const PrinterRow &row)
    {
        // The rows carry this computer's machine id. :p stands twice in the statement but takes
        // one value, so the list below has one entry per name. The format '%ld.pdf' turns ticket
        // 1234 into 1234.pdf.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview) "
                      "VALUES ('grain_a', :m, :p, :p, 2, :e, :w, :x, :f, '%ld.pdf', 1, :rp, 'ticket.fr3', 1)",
                      {TDMDatabase::GetMachineID(), Queue, row.enabled, row.pdfWrite, row.pdfEmail, dir.filePath(row.folder), dir.path()});
    }
    // A stored ticket of customer A: tare 14000, net 22500.
    int storeTicket()
    {
        // The serial is left to the table and read back below; gross is tare plus net, 14000 +
        // 22500 = 36500.
        db()->execSQL("INSERT INTO grain_a (ml_uuid, truck_id, customer_id, company_id, tare, net, gross, material_code) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, 'T1', 'A', '1', 14000, 22500, 36500, 'WHEAT')",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return db()->execSQLScalar("SELECT MAX(serial_number) FROM grain_a").toInt();
    }
    // "By Number" of the table's menu entry, the number typed into its dialog.
    void printByNumber(int serial)
    {
        // trigger() does not return while the number dialog is open, so a timer running in the
        // dialog's event loop types the number and presses OK.
        QTimer typing;
        typing.setInterval(50);
        QObject::connect(&typing, &QTimer::timeout, [serial] {
            if (auto *dialog = qobject_cast<TSerialNumber *>(QApplication::activeModalWidget())) {
                dialog->TextEditSerialNumber->setText(QString::number(serial));
                dialog->cxButtonOk->click();
            }
        });
        typing.start();
        // Only leaves this function, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(screen->ByNumberButtons.isEmpty());
        screen->ByNumberButtons.first()->trigger();
    }
    // The screen shows another customer's ticket.
    void showCustomer(const QString &customer)
    {
        Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
        // A dataset that is already being edited or inserted into keeps its state; edit() is
        // called only from Browse. The change is not posted.
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        pad->fieldByName("customer_id")->setAsString(customer);
    }
    // Counts finished jobs only, so tests wait for the number instead of reading it right after
    // printing.
    int jobs() const { return scheduler->completedJobs(Queue); }

    const QString Queue = QStringLiteral("Grain_Printer");
    std::unique_ptr<CupsScheduler> scheduler;
    QTemporaryDir dir;
    SmtpSink sink;
};

TEST_P(AgriScreenPrint, AStoredTicketPrintsWritesItsCopyAndIsMailedToItsOwnCustomer)
{
    // The disabled row writes and mails the copy but must not print; the enabled one prints and
    // makes no copy. Together they give one job, one file and one mail.
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfEmail = 1});
    addPrinter({.enabled = 1});
    const int serial = storeTicket();
    makeScreen();
    EXPECT_FALSE(screen->ActionPrintLastTicket->isEnabled()) << "nothing printed yet";
    // The screen shows B while the stored ticket belongs to A, so the mail's address tells which
    // of the two was used.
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
    const QStringList lines = screen->ReadStoredTicketMail(serial, "grain_a").lines;
    EXPECT_TRUE(lines.contains("Customer: A"));
    EXPECT_TRUE(lines.contains("Gross: 36500")) << "tare and net";
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
    // The condition is never met, so this simply waits half a second with time for a second job to
    // turn up.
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
    // Alerts shown before this point are left out of the count below.
    const qsizetype alerts = ShownAlertTexts().size();
    ASSERT_NO_FATAL_FAILURE(printByNumber(serial));

    EXPECT_TRUE(WaitFor([&] { return jobs() >= 1; }, 20000)) << "the row still prints";
    const QStringList told = ShownAlertTexts().mid(alerts);
    // Exactly one alert names the file: the failure is told, and told once.
    EXPECT_EQ(told.filter("1234.pdf").size(), 1) << told.join("\n").toStdString() << answerer->texts().join("\n").toStdString();
    // A missing mail can only be shown by waiting; without the pause a late one would go
    // unnoticed.
    WaitFor([] { return false; }, 1000);
    EXPECT_TRUE(sink.messages().isEmpty()) << "no mail names a file it does not carry";
}

TEST_P(AgriScreenPrint, AnUnknownSerialIsTicketZeroAndABadTableNameIsRefused)
{
    addPrinter({.enabled = 0});
    // Without addresses no contact can receive a mail in this test.
    db()->execSQL("UPDATE vndrel30_customer SET contact_email = NULL");
    makeScreen();
    // No ticket has serial 999, and the answer is 0 instead of an exception; the subject then
    // reads T-0.
    EXPECT_EQ(screen->GetTicketNumber(999, "grain_a"), 0);
    EXPECT_EQ(screen->TicketMailSubject(0), "Ticket T-0");
    try {
        // The table name comes from the caller, so a text that is no plain name must raise an
        // error that quotes it.
        screen->PrintStoredTicket(1, "grain_a; DROP TABLE grain_a");
        FAIL() << "a name that is no table's is refused";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("grain_a; DROP TABLE grain_a")) << error.message().toStdString();
    }
    // No ticket was stored, so the count is 0; had the table been dropped, the query could not
    // give that count.
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(), 0) << "the table is still there";
}

// Runs each test of this suite once per engine, with a scheduler and a mail sink of its own each
// time.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenPrint, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
