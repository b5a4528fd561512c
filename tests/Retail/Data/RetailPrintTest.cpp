/*
 * Prints, files and mails stored retail sales through the retail module and checks what really
 * comes out: jobs in a print queue, PDF pages on disk, messages in an SMTP sink and texts shown to
 * the operator. A test adds printer rows, makes the module, stores sales and then calls the
 * module's print or mail methods. The order matters, because the module takes the printer rows
 * over when it is made. The first suite runs on SQLite; a derived suite repeats printing,
 * designing and previewing on server engines while another session keeps taking the sales' table,
 * and measures how long the window stops answering.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinterInfo>
#include <QTest>
#include <QWidget>

#include "Database/DMDatabase.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Mail/SmtpSinkMail.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Printers/CupsScheduler.h"
#include "support/Operator/Alerts.h"
#include "Platform/Data/Dataset/Field.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/PdfFileNameFormat.h"
#include "RetailFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/DesignerCloser.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/PreviewCloser.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "support/Data/DetailReadsWatched.h"
#include "support/Data/PdfWords.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Data/WeightsTicketLayout.h"
#include "support/TableTaken.h"
#include "support/WaitFor.h"

namespace {

// One printer row of "tickets_a" on this computer.
struct RetailPrinterRow {
    // The defaults describe a plain paper printer: enabled, one page, one copy, no PDF and no
    // mail. Tests override fields with designated initializers, which C++ accepts only in the
    // order of declaration, so moving a field here can break their compilation.
    QString printer = QStringLiteral("Retail_Printer");
    QString description = QStringLiteral("Counter");
    int enabled = 1;
    int pdfWrite = 0;
    int pdfEmail = 0;
    QString pdfFolder;
    QString nameFormat;
    int pages = 1;
    int pageModifications = 0;
    int copies = 1;
    int orientation = 0;
    QString bin1;
    int folderInclude = 0;
    QString dateFormat;
};

// The result of loading is not looked at: a file that is missing or is no PDF leaves the document
// without pages and gives 0. Expecting 1 therefore checks at once that the file exists, that it
// can be read and that it has a single page.
int pdfPages(const QString &file)
{
    QPdfDocument document;
    document.load(file);
    return document.pageCount();
}

// The retail module over "tickets_a" (label "Retail", prefix "R", separator "-") with a print
// queue of a scheduler of the test's own, a small ticket format and the printer rows each test
// adds before it makes the module (the module copies the rows once).
class RetailPrint : public RetailFixture {
protected:
    void SetUp() override
    {
        // The queue has to exist before the printer names are listed further down; otherwise the
        // rows that name Retail_Printer would meet a printer the program does not know.
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Retail_Printer"), true)) << scheduler->error().toStdString();
        RetailFixture::SetUp();
        // A skip in the base class only leaves the base class's own method, so it has to be asked
        // for here before the database is used.
        if (IsSkipped())
            return;
        // The report engine's list is filled from the system's printers at this moment. The test
        // that removes the queue later relies on the name having been listed here.
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        Report::FillReportPrinters();
        // Removed here and again in the teardown, so mail settings saved by one test do not reach
        // the next one or outlive the run.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        UpdateMasterDataSchemas();
        // These three values form the mail subject: ticket number 41 is expected as "Retail R-41".
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Retail', prefix = 'R', prefix_seperator = '-' WHERE table_name = 'tickets_a'");
        { std::unique_ptr<TDMTicketPrinter> rows(Ui::Create<TDMTicketPrinter>(nullptr)); }
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        // The file name and folder must match the ones addPrinter writes into each row,
        // 'retail.fr3' in this temporary directory. A test that wants another layout overwrites
        // this file before it prints.
        layout = dir.filePath("retail.fr3");
        WriteSmallTicketLayout(layout);
        // Message dialogs would otherwise block the test; their texts are kept for problems().
        // Tests that expect a preview, the mail window or the designer switch this off, so that
        // the helper meant for that window handles it.
        answerer->setClosesOtherDialogs(true);
    }

    void TearDown() override
    {
        // The base teardown destroys the retail module, so it runs before the shared event alerter
        // is freed and before the scheduler with its queue goes away.
        RetailFixture::TearDown();
        TDMTicketPrinter::FreeSharedEventAlerter();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        scheduler.reset();
    }

    // Stores a row for "tickets_a" on this computer, which is why a print on this machine finds
    // it. The operation (3), the preview flag (0) and the layout file are fixed; the first bin
    // counts as enabled exactly when a name is given. Call it before makePrintingModule(), and in
    // the order in which the rows shall be worked through.
    void addPrinter(const RetailPrinterRow &row)
    {
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, preview, report_path, report_file_name, "
                      "enable_page_modifications, copies, orientation, bin1, bin1_enabled, pdf_folder_include, pdf_folder_date_format) "
                      "VALUES ('tickets_a', :m, :p, :d, 3, :e, :w, :x, :f, :n, :g, 0, :rp, 'retail.fr3', :pm, :c, :o, :b, :be, :i, :df)",
                      {TDMDatabase::GetMachineID(), row.printer, row.description, row.enabled, row.pdfWrite, row.pdfEmail, row.pdfFolder,
                       row.nameFormat, row.pages, dir.path(), row.pageModifications, row.copies, row.orientation, row.bin1,
                       row.bin1.isEmpty() ? 0 : 1, row.folderInclude, row.dateFormat});
    }

    // The module, with the printer rows as they are now.
    void makePrintingModule()
    {
        // Both caches are read again before the module is created, since it copies its printer
        // rows from what is loaded then. A row added after this call has no effect until the
        // module is made anew.
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadTicketPrinters();
        makeRetail();
    }

    // Stores a sale with one line, both 15,000 gross less 5,000 tare, so 10,000 net, and a line
    // quantity of 15. Unlike the base fixture's storeSale() it sets a ticket number. Many tests
    // give a number that differs from the serial number (31 and 41), so that mixing up the two
    // shows in file names and subjects.
    int storedSale(int serial, int ticketNumber)
    {
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_number, ticket_date, ticket_date_date, gross, tare, net, "
                      "parent_serial_number) VALUES (:s, :u, :t, :d, :dd, 15000, 5000, 10000, -2)",
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), ticketNumber, QDateTime::currentDateTime(),
                       QDate::currentDate()});
        db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, ml_uuid, item_description, gross, tare, net, item_qty) "
                      "VALUES (:s, :u, 'Topsoil', 15000, 5000, 10000, 15)",
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return serial;
    }

    // What the dialogs told of printing (the first run's note on the measurement system aside).
    QStringList problems() const
    {
        // The list grows over the whole test: a later call still returns the earlier texts, so a
        // second expectation has to count them too.
        QStringList told = answerer->texts();
        told.removeIf([](const QString &text) { return text.contains("Measurement System"); });
        return told;
    }

    // Counts finished jobs only. A test that expects paper has to wait for the count, because the
    // queue works on after the print call has returned.
    int jobs() const { return scheduler->completedJobs(QStringLiteral("Retail_Printer")); }

    std::unique_ptr<CupsScheduler> scheduler;
    // Holds the layout and nearly all PDFs the tests write, and is deleted with the fixture. Files
    // that go to the user data folder instead have to be removed by the test itself.
    QTemporaryDir dir;
    QString layout;
};

// The first row asks for paper, a file and the mail, the second for a file alone. With ticket
// number 41 the format "Sale %d.pdf" gives "Sale 41.pdf", while the second row's empty format
// falls back to the bare number, "41.pdf". Only the first row's file may be attached.
TEST_P(RetailPrint, EachRowPrintsWritesAndMailsAsItsFlagsSay)
{
    const QString mailed = dir.filePath("mailed"), kept = dir.filePath("kept");
    addPrinter({.pdfWrite = 1, .pdfEmail = 1, .pdfFolder = mailed, .nameFormat = "Sale %d.pdf"});
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfEmail = 0, .pdfFolder = kept});
    makePrintingModule();
    const SmtpSink sink;
    SendMailToSink(sink);
    retail->EmailRecipients = QStringList{"yard@acme.example"};
    storedSale(31, 41);

    EXPECT_TRUE(retail->PrepareTicketReport(31, "tickets_a"));
    EXPECT_EQ(problems(), QStringList());
    EXPECT_EQ(pdfPages(mailed + "/Sale 41.pdf"), 1);
    EXPECT_EQ(pdfPages(kept + "/41.pdf"), 1);
    // The message may reach the sink after the print call has returned, hence the wait. It is an
    // assertion because the next line takes the first message.
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000)) << sink.messages().size();
    const QByteArray message = sink.messages().front();
    EXPECT_TRUE(message.contains("Subject: Retail R-41")) << message.left(600).toStdString();
    EXPECT_EQ(AttachedFileNames(message), QStringList{"Sale 41.pdf"});
    EXPECT_TRUE(sink.commandLines().contains("RCPT TO:<yard@acme.example>"));
    // Only the enabled row reaches the queue.
    ASSERT_TRUE(WaitFor([&] { return jobs() == 1; }, 60000));
    QFile job(scheduler->outputFile(QStringLiteral("Retail_Printer")));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    // The end marker shows that the queue received the document to its end and not just a part of
    // it.
    EXPECT_TRUE(job.readAll().contains("%%EOF"));
}

// The first two cases share the value 13 and differ only in the date format: an empty one drops
// the date level. With 4 the folder is the table's level alone, although a date format is given,
// so the format by itself adds no level. The table's level is its description, "Yard A", and not
// its name "tickets_a".
TEST_P(RetailPrint, APdfFolderTakesTheComputerTableAndDateLevelsItsRowAsksFor)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    struct Case {
        const char *name;
        int include;
        QString dateFormat;
        QString folder;
    } cases[] = {
        {"computer, table and date", 13, "yyyy-MM-dd", QStringLiteral("%1/Yard A/%2").arg(Sys::ComputerName(), today)},
        {"no date format", 13, "", QStringLiteral("%1/Yard A").arg(Sys::ComputerName())},
        {"the table alone", 4, "yyyy", "Yard A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        // Each case gets a base folder of its own ("13yyyy-MM-dd", "13", "4yyyy"), so a PDF left
        // by an earlier case cannot satisfy a later one.
        const QString base = dir.filePath(QString::number(c.include) + c.dateFormat);
        addPrinter({.enabled = 0, .pdfWrite = 1, .pdfFolder = base, .folderInclude = c.include, .dateFormat = c.dateFormat});
        makePrintingModule();
        // Every case stores serial number 32 again, so the sale of the round before has to go
        // first.
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("DELETE FROM tickets_a_deleted");
        storedSale(32, 52);
        retail->PrepareTicketReport(32, "tickets_a");
        EXPECT_EQ(pdfPages(base + "/" + c.folder + "/52.pdf"), 1) << (base + "/" + c.folder).toStdString();
        // The next round changes the printer rows and the sales, so the module that copied the old
        // ones is dropped before that.
        retail.reset();
    }
}

// The rows are worked through in order on the same report module. The first sets 3 copies,
// orientation 1 and bin "Upper"; the second has its modifications switched off, so its 5, 0 and
// "Lower" are ignored and the first row's values are still there at the end.
TEST_P(RetailPrint, ARowWithoutPageModificationsKeepsThePreviousRowsSettings)
{
    addPrinter({.enabled = 0, .pageModifications = 1, .copies = 3, .orientation = 1, .bin1 = "Upper"});
    addPrinter({.enabled = 0, .pageModifications = 0, .copies = 5, .orientation = 0, .bin1 = "Lower"});
    makePrintingModule();
    storedSale(33, 63);
    retail->PrepareTicketReport(33, "tickets_a");
    EXPECT_EQ(retail->ReportModule->Copies, 3);
    EXPECT_EQ(retail->ReportModule->Orientation, 1);
    EXPECT_EQ(retail->ReportModule->FirstPageBin, "Upper");
    EXPECT_EQ(jobs(), 0);
}

TEST_P(RetailPrint, AQueueThePrintingSystemDoesNotKnowShowsThePreview)
{
    addPrinter({.printer = "No_Such_Queue"});
    makePrintingModule();
    storedSale(34, 74);
    // The preview has to be left to PreviewCloser, which counts it; the general answerer would
    // otherwise close it as an unexpected dialog.
    answerer->setClosesOtherDialogs(false);
    const PreviewCloser previews;
    retail->PrepareTicketReport(34, "tickets_a");
    EXPECT_EQ(previews.closed(), 1);
    // A completed sale's list shows in the preview as well.
    retail->QueryTicketInbound->macroByName("table_name").setAsIdentifier("tickets_a");
    // Takes the serial number as text and reads from the table named in the query's macro, which
    // is why the macro is set just before. The closer's count runs on, so this preview is the
    // second.
    retail->PrintTickets("34");
    EXPECT_EQ(previews.closed(), 2);
    // The fixture's real queue exists all the time, but the job of an unknown printer must not be
    // sent there as a substitute.
    EXPECT_EQ(jobs(), 0);
}

// The counter's queue is taken off the print server after this computer listed it: Save and Print
// tells the printer did not take the sale and that it was not printed; its PDF is still written.
TEST_P(RetailPrint, AQueueGoneAfterItWasListedIsToldAndTheSaleIsNotCountedPrinted)
{
    const QString kept = dir.filePath("kept");
    addPrinter({.pdfWrite = 1, .pdfFolder = kept});
    makePrintingModule();
    storedSale(35, 75);
    // Makes sure that the name is listed before the queue disappears. Without this the test could
    // pass by way of the unknown printer, which is a different case.
    ASSERT_TRUE(Report::IsReportPrinter(QStringLiteral("Retail_Printer")));
    ASSERT_TRUE(scheduler->removeQueue(QStringLiteral("Retail_Printer"))) << scheduler->error().toStdString();
    // The result is true even though no paper came out, so a caller cannot read it as "printed";
    // the operator learns that from the dialog and the alert checked below.
    EXPECT_TRUE(retail->PrepareTicketReport(35, "tickets_a"));
    EXPECT_EQ(problems(), QStringList{"The Ticket was not printed on [B]Retail_Printer[/B].\n\nThe printer \"Retail_Printer\" is not available."});
    // value(0) gives an empty text when no alert names ticket 75, so a missing alert fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(ShownAlertTexts().filter("Ticket 75").value(0), "Print: Ticket 75 has been filed as PDF (not printed on paper).")
        << ShownAlertTexts().join('\n').toStdString();
    EXPECT_EQ(pdfPages(kept + "/75.pdf"), 1);
}

TEST_P(RetailPrint, WithoutAPdfTheMailGoesOutWithoutAttachment)
{
    // Paper off and no copy: nothing to attach.
    addPrinter({.enabled = 0});
    makePrintingModule();
    const SmtpSink sink;
    SendMailToSink(sink);
    retail->EmailRecipients = QStringList{"yard@acme.example"};
    storedSale(35, 85);
    // Neither paper nor a file is asked for, yet the call succeeds and the mail is still sent:
    // recipients alone are enough.
    EXPECT_TRUE(retail->PrepareTicketReport(35, "tickets_a"));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    EXPECT_TRUE(sink.messages().front().contains("Subject: Retail R-85")) << sink.messages().front().left(500).toStdString()
                                                                           << answerer->texts().join('|').toStdString();
    EXPECT_TRUE(AttachedFileNames(sink.messages().front()).isEmpty());
    // No recipient: nothing goes out, and nobody is asked.
    retail->EmailRecipients.clear();
    EXPECT_TRUE(retail->PrepareTicketReport(35, "tickets_a"));
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(problems(), QStringList());
}

// A new site's first sale on a computer without printer rows: the print makes this computer's
// row of the table (the retail receipt, a PDF copy mailed), as the Ticket Printers tile would.
TEST_P(RetailPrint, WithoutPrinterRowsTheFirstPrintMakesTheRowAndMailsItsPdf)
{
    {
        // Saved before the module is made and the first print runs, so that the row created by
        // that print can follow this site's settings.
        TWeighOutSettings site;
        site.WeighOutViewType = 5;
        site.Save();
    }
    makePrintingModule();
    const SmtpSink sink;
    SendMailToSink(sink);
    retail->EmailRecipients = QStringList{"yard@acme.example"};
    storedSale(35, 85);
    EXPECT_TRUE(retail->PrepareTicketReport(35, "tickets_a"));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    EXPECT_TRUE(sink.messages().front().contains("Subject: Retail R-85")) << sink.messages().front().left(500).toStdString()
                                                                           << answerer->texts().join('|').toStdString();
    EXPECT_EQ(AttachedFileNames(sink.messages().front()).size(), 1) << "the PDF of the row the print made";
    // Counts only rows that name the retail receipt: exactly one must exist, so the print has to
    // store the row it used, and store it once.
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' "
                                                 "AND report_file_name = 'default_ticket_retail-2021.fr3'"))
                  .toInt(),
              1);
    // No recipient: nothing goes out, and nobody is asked.
    retail->EmailRecipients.clear();
    EXPECT_TRUE(retail->PrepareTicketReport(35, "tickets_a"));
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(problems(), QStringList());
}

TEST_P(RetailPrint, ATicketNumberThatCannotBeReadIsToldAndNumbersThePdfZero)
{
    // A second retail table whose number column another program renamed.
    db()->execSQL("DELETE FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('shipment_ticket', 'Shipments')");
    // The second table has been registered directly in the database, so the cache must be read
    // again before the module can know it.
    DMLookupTables->LoadTicketTables();
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfFolder = dir.filePath("pdf")});
    makePrintingModule();
    // Renamed only after the module has been made and before the sale is stored; the insert below
    // therefore leaves the number out.
    db()->execSQL("ALTER TABLE shipment_ticket RENAME COLUMN ticket_number TO printed_number");
    db()->execSQL("INSERT INTO shipment_ticket (serial_number, ml_uuid, ticket_date, parent_serial_number) VALUES (7, :u, :d, -2)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime()});
    db()->execSQL("INSERT INTO shipment_ticket_item (parent_serial_number, ml_uuid, item_description, gross) VALUES (7, :u, 'Rock', 9000)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    // An unreadable number does not stop the print: the operator is told once, the number counts
    // as 0, and the file becomes "0.pdf". The printer row was stored for "tickets_a" and still
    // serves the sale of the other table.
    EXPECT_TRUE(retail->PrepareTicketReport(7, "shipment_ticket"));
    EXPECT_EQ(problems(), QStringList{"Could not determine the Ticket # for shipment_ticket with Serial # 7."})
        << problems().join('|').toStdString();
    EXPECT_EQ(pdfPages(dir.filePath("pdf/0.pdf")), 1) << "the sale is printed with the rows of the module's table";

    // A name that is no table name never reaches the database.
    storedSale(36, 96);
    EXPECT_EQ(retail->GetTicketNumber(36, "tickets_a"), 96);
    // The first call shows that sale 36 can be read and has number 96. The same name with a quote
    // and a condition behind it gives 0 and adds one more text, which together with the earlier
    // one makes the two expected below.
    EXPECT_EQ(retail->GetTicketNumber(36, "tickets_a\" WHERE 1 = 1 --"), 0);
    EXPECT_EQ(problems().size(), 2);
}

TEST_P(RetailPrint, AMailedSalesFileNameAlwaysEndsInTheLowerCaseExtension)
{
    // With number 57, a format without an extension gets ".pdf" added. An upper case ".PDF" is not
    // taken for the extension, so the name ends in ".PDF.pdf". An empty format leaves the number
    // alone, and a lower case ".pdf" is not doubled; "%05d" pads to 00057.
    const struct {
        const char *format, *name;
    } cases[] = {{"Ticket %ld", "Ticket 57.pdf"}, {"Ticket %ld.PDF", "Ticket 57.PDF.pdf"}, {"", "57.pdf"}, {"Sale %05d.pdf", "Sale 00057.pdf"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatPdfFileName(TDMTicketsRetail::EmailPdfNameFormat(c.format), 57), c.name) << c.format;
}

// The missing sale 59 stands between the two that exist, so the test also shows that the loop goes
// on after a failure and not merely that it ends there.
TEST_P(RetailPrint, TheChosenSalesGoOutInOneComposedMailWithTheFilesThatWereWritten)
{
    // A row without a folder: the files go to the user data folder, never to the root.
    addPrinter({.enabled = 0, .nameFormat = "Ticket %ld"});
    makePrintingModule();
    InstallMailComposeDialog();
    answerer->setClosesOtherDialogs(false);
    const SmtpSink sink;
    SendMailToSink(sink);
    storedSale(57, 57);
    storedSale(58, 58);
    const QString folder = TDMFolderUtils().GetUserDataFolder();
    // This folder is not the test's temporary directory, so files of an earlier run could still be
    // there and pass for new ones.
    for (const char *name : {"Ticket 57.pdf", "Ticket 58.pdf", "Ticket 59.pdf"})
        QFile::remove(folder + "/" + name);
    QString subject, body;
    // The callback runs while the mail window is open. It copies what the program has filled in
    // before the window closes, then enters the recipient; the first argument, true, sends the
    // mail.
    ComposeAnswer send(true, [&](TFormSendEmail &dialog) {
        subject = dialog.cxTextEditSubject->text();
        body = dialog.cxMemoMessage->toPlainText();
        dialog.cxMRUEditTo->setEditText("yard@acme.example");
    });
    // Sale 59 is not there: it gets no file, and the others go on.
    retail->EmailTickets({{57, 57}, {59, 59}, {58, 58}}, true);
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(subject, "Tickets");
    // The body lists the file names without their extension, joined by commas, and leaves out the
    // sale that got no file.
    EXPECT_EQ(body.trimmed(), "Ticket 57, Ticket 58");
    EXPECT_EQ(pdfPages(folder + "/Ticket 57.pdf"), 1);
    EXPECT_EQ(pdfPages(folder + "/Ticket 58.pdf"), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Ticket 59.pdf")) << problems().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000));
    EXPECT_TRUE(sink.messages().front().contains("Subject: Tickets"));
    EXPECT_EQ(AttachedFileNames(sink.messages().front()), (QStringList{"Ticket 57.pdf", "Ticket 58.pdf"}));
    for (const char *name : {"Ticket 57.pdf", "Ticket 58.pdf"})
        QFile::remove(folder + "/" + name);
}

// The second argument of EmailTickets decides about a file that is already there: with false it is
// attached as it stands, with true it is written again. The first half uses false and cancels the
// mail, the second uses true and sends it.
TEST_P(RetailPrint, AnExistingFileIsMailedAsItIsAndAFailedExportIsNotAttached)
{
    const QString folder = dir.filePath("mail");
    addPrinter({.enabled = 0, .pdfFolder = folder, .nameFormat = "Sale %d"});
    makePrintingModule();
    InstallMailComposeDialog();
    answerer->setClosesOtherDialogs(false);
    const SmtpSink sink;
    SendMailToSink(sink);
    storedSale(61, 61);
    QDir().mkpath(folder);
    {
        QFile old(folder + "/Sale 61.pdf");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 kept\n");
    }
    const QDateTime written = QFileInfo(folder + "/Sale 61.pdf").lastModified();
    QString body;
    {
        ComposeAnswer cancel(false, [&](TFormSendEmail &dialog) { body = dialog.cxMemoMessage->toPlainText(); });
        retail->EmailTickets({{61, 61}}, false);
        EXPECT_EQ(cancel.shown, 1);
    }
    EXPECT_EQ(body.trimmed(), "Sale 61") << "one name, no comma";
    EXPECT_EQ(QFileInfo(folder + "/Sale 61.pdf").lastModified(), written);
    EXPECT_EQ(QFileInfo(folder + "/Sale 61.pdf").size(), 14);
    EXPECT_TRUE(sink.messages().isEmpty()) << "cancelled";

    // A folder stands where sale 62's file would go: its export fails, is told, and only sale 61
    // is attached.
    storedSale(62, 62);
    // A directory of this name makes it impossible to create the file, which forces the export to
    // fail on any platform.
    QDir().mkpath(folder + "/Sale 62.pdf");
    {
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("yard@acme.example"); });
        retail->EmailTickets({{61, 61}, {62, 62}}, true);
        EXPECT_EQ(send.shown, 1);
    }
    EXPECT_FALSE(problems().filter("PDF export failed").isEmpty()) << problems().join('|').toStdString();
    // Exactly one message in all: the cancelled window before must not have sent anything late
    // either.
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 10000)) << problems().join('|').toStdString();
    EXPECT_EQ(AttachedFileNames(sink.messages().front()), QStringList{"Sale 61.pdf"});
    EXPECT_GT(QFileInfo(folder + "/Sale 61.pdf").size(), 14) << "regenerated";
}

// SQLite alone. The suite below is a class of its own, so it shares the fixture without running
// all the tests above again on the servers.
INSTANTIATE_TEST_SUITE_P(Engines, RetailPrint, testing::Values(TicketEngine::SQLite), ticketEngineName);

// The sale printed while another computer takes the sales' table over and over (a job that locks
// it in turns): its number, its row and what the print shows beside it (its lines, customer,
// company) are read beside the window, which answers meanwhile, and the PDF holds the sale whole.
class RetailPrintWhileTheTableIsTaken : public RetailPrint {};

// Two printer rows each file a copy: both come from the one trip, and each shows the stored sale,
// 15,000 less 5,000, and its line of 15, a dataset read beside the sale.
TEST_P(RetailPrintWhileTheTableIsTaken, TheWindowAnswersAndThePdfHoldsTheSale)
{
    // Overwrites the fixture's layout under the same name, so both printer rows pick it up. Each
    // &#34; is the XML character reference for a quotation mark, so the report sees fields such as
    // [Ticket."gross"].
    ASSERT_TRUE(WriteLinesTicketLayout(layout, {QStringLiteral("Sale [Ticket.&#34;ticket_number&#34;]"), QStringLiteral("Gross [Ticket.&#34;gross&#34;]"),
                                                QStringLiteral("Tare [Ticket.&#34;tare&#34;]"), QStringLiteral("Net [Ticket.&#34;net&#34;]"),
                                                QStringLiteral("Line [LineItem.&#34;item_description&#34;] [LineItem.&#34;item_qty&#34;]")}));
    const QString kept = dir.filePath("kept");
    const QString office = dir.filePath("office");
    addPrinter({.enabled = 0, .pdfWrite = 1, .pdfFolder = kept});
    addPrinter({.description = QStringLiteral("Office"), .enabled = 0, .pdfWrite = 1, .pdfFolder = office});
    makePrintingModule();
    storedSale(35, 75);
    // Started only after the rows, the module and the sale are in place, because the test's own
    // statements on the table would have to wait for the other session too.
    const std::unique_ptr<TableTakenOverAndOver> taking = salesTableTakenOverAndOver();
    ASSERT_TRUE(taking->holds());
    bool prepared = false;
    // Has to live before the print starts in order to see its reads. It is to report no detail
    // dataset read for a master that is already closed, which could happen between the first and
    // the second printer row.
    const DetailReadsWatched reads;
    const qint64 stalled = LongestStallWhileTakenOverAndOver(*taking, *db(), [&] { prepared = retail->PrepareTicketReport(35, "tickets_a"); });
    EXPECT_TRUE(reads.readForAClosedMaster().isEmpty()) << "read again as the sale closed between the printer rows" << ": " << reads.readForAClosedMaster().join(", ").toStdString();
    EXPECT_GE(stalled, 0);
    EXPECT_TRUE(prepared);
    // The table must have been taken again while the print ran; otherwise a print that slipped
    // through between two takings would prove nothing about waiting.
    EXPECT_GT(taking->takings(), 2) << "the print's reads did not wait for the table";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(problems(), QStringList()) << problems().join('|').toStdString();
    const TDMReportCustomTicketRetail &report = *retail->ReportModule;
    EXPECT_EQ(report.FDQueryTicket->recordCount(), 1);
    EXPECT_EQ(report.FDQueryLineItem->recordCount(), 1) << "the sale's lines";
    EXPECT_EQ(report.FDQueryLineItem->fieldByName(QStringLiteral("item_description"))->asString(), "Topsoil");
    for (const QString &folder : {kept, office}) {
        // Asserted, not just expected, because the text is read from this file next. Both folders
        // are checked in full, so the second row's copy must hold the sale and its line as well as
        // the first's.
        ASSERT_EQ(pdfPages(folder + "/75.pdf"), 1) << folder.toStdString();
        const QString text = PdfTextAsDrawn(folder + "/75.pdf");
        for (const QString &line : {QStringLiteral("Sale 75"), QStringLiteral("Gross 15000"), QStringLiteral("Tare 5000"),
                                    QStringLiteral("Net %1").arg(15000 - 5000), QStringLiteral("Line Topsoil 15")})
            EXPECT_TRUE(ReadsAsWords(text, line)) << line.toStdString() << " not in: " << text.toStdString();
    }
}

// The ticket designer opened while the sales' table is taken over and over: the newest sale and
// what its layout shows beside it are read beside the window, which answers meanwhile, and the
// designer opens over them.
TEST_P(RetailPrintWhileTheTableIsTaken, TheDesignerOpensOnTheNewestSaleWhileTheWindowAnswers)
{
    makePrintingModule();
    storedSale(35, 75);
    // The second sale is the newer one; with only one stored, the check for serial number 36 could
    // not tell the newest from any other.
    storedSale(36, 76);
    TDMReportCustomTicketRetail &report = *retail->ReportModule;
    // No printer row names a layout in this test, so the format is loaded by hand before the
    // designer is opened.
    report.LoadTicketFormat(layout);
    // The designer is worked by its closer, not closed as a dialog nobody expected.
    answerer->setClosesOtherDialogs(false);
    const std::unique_ptr<TableTakenOverAndOver> taking = salesTableTakenOverAndOver();
    ASSERT_TRUE(taking->holds());
    DesignerCloser designer;
    const qint64 stalled = LongestStallWhileTakenOverAndOver(*taking, *db(), [&] { report.DesignTicket("tickets_a"); });
    EXPECT_GE(stalled, 0);
    EXPECT_EQ(designer.opened().size(), 1) << "the designer did not open";
    EXPECT_GT(taking->takings(), 1) << "the designer's reads did not wait for the table";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(problems(), QStringList()) << problems().join('|').toStdString();
    // Exactly one sale is read for the designer, not the whole table; the assertion also protects
    // the field access that follows.
    ASSERT_EQ(report.FDQueryTicket->recordCount(), 1);
    EXPECT_EQ(report.FDQueryTicket->fieldByName(QStringLiteral("serial_number"))->asInteger(), 36) << "the newest sale";
    ASSERT_FALSE(report.FDQueryLineItem->isEmpty()) << "the sale's lines";
    EXPECT_EQ(report.FDQueryLineItem->fieldByName(QStringLiteral("item_description"))->asString(), "Topsoil");
}

// The completed sales' list previewed on the built-in receipt while the sales' table is taken
// over and over: each sale of the list and what it shows beside it are read beside the window,
// which answers meanwhile, and the preview, filed as PDF afterwards, holds every sale on a page of
// its own with its own line.
TEST_P(RetailPrintWhileTheTableIsTaken, TheListPreviewHoldsEachSaleWithItsOwnLineWhileTheWindowAnswers)
{
    makePrintingModule();
    storedSale(35, 75);
    storedSale(36, 76);
    // Gives the second sale a line of its own, Gravel instead of Topsoil, so that a page showing
    // the other sale's line can be recognised.
    db()->execSQL("UPDATE tickets_a_item SET item_description = 'Gravel', item_qty = 7 WHERE parent_serial_number = 36");
    TDMReportCustomTicketRetail &report = *retail->ReportModule;
    retail->QueryTicketInbound->macroByName("table_name").setAsIdentifier("tickets_a");
    answerer->setClosesOtherDialogs(false);
    const PreviewCloser previews;
    const std::unique_ptr<TableTakenOverAndOver> taking = salesTableTakenOverAndOver();
    ASSERT_TRUE(taking->holds());
    // The serial numbers are passed as one comma-separated text, and the whole list has to open a
    // single preview with both sales.
    const qint64 stalled = LongestStallWhileTakenOverAndOver(*taking, *db(), [&] { retail->PrintTickets("35,36"); });
    EXPECT_GE(stalled, 0);
    EXPECT_EQ(previews.closed(), 1);
    EXPECT_GT(taking->takings(), 2) << "the preview's reads did not wait for the table";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    EXPECT_EQ(problems(), QStringList()) << problems().join('|').toStdString();
    const QString filed = dir.filePath("list.pdf");
    report.frxPDFExport1->FileName = filed;
    // Without this the export would ask for its settings in a dialog, and nothing answers dialogs
    // here since the answerer was told to leave them.
    report.frxPDFExport1->ShowDialog = false;
    ASSERT_TRUE(report.ExportPDF());
    QPdfDocument document;
    ASSERT_EQ(document.load(filed), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 2);
    const QString first = document.getAllText(0).text();
    const QString second = document.getAllText(1).text();
    // The receipt's "Ticket #" is expected with the serial numbers 35 and 36, not with the ticket
    // numbers 75 and 76. Each page must show its own material and must not show the other's, which
    // catches lines left over from the sale before as well as lines of both sales on one page.
    EXPECT_TRUE(first.contains("Ticket # 35") && first.contains("Material: Topsoil") && !first.contains("Gravel")) << first.toStdString();
    EXPECT_TRUE(second.contains("Ticket # 36") && second.contains("Material: Gravel") && !second.contains("Topsoil")) << second.toStdString();
}

// Server engines only, since the other computer needs a session of its own that can hold the table
// against the program's.
INSTANTIATE_TEST_SUITE_P(Engines, RetailPrintWhileTheTableIsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
