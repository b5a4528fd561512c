/*
 * Prints saved tickets through PrintTicketAfterSave against rows of the ticket-printer table and
 * checks what comes out: print jobs, PDF files, mails, messages and previews. Each test adds its
 * printer rows first, then a ticket, then prints with an operation number, because the rows decide
 * everything that follows. Results are read from the fixture's shared records: jobs for paper,
 * answerer for dialogs, alertTexts for alerts, and a local SmtpSink for mail. Those records grow
 * over a test, so a test that prints twice clears them or remembers their size before the second
 * print.
 */
#include <QAction>
#include <QFileInfo>
#include <QPdfDocument>
#include <QStandardPaths>
#include <QTest>

#include "PrintFixture.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Fakes/SmallDisk.h"
#include "support/WaitFor.h"

namespace {

// Gives the text of the first page only. A file that is missing or is no PDF leaves the document
// without pages and gives an empty string, so a contains check on it simply fails.
QString pdfText(const QString &file)
{
    QPdfDocument document;
    document.load(file);
    return document.pageCount() > 0 ? document.getAllText(0).text() : QString();
}

class PrintAfterSaveTest : public PrintFixture {};

// Which rows print, which write a PDF (and where, under which name) and which mail it with the
// ticket's pictures, for each operation.
TEST_F(PrintAfterSaveTest, EachMatchingRowPrintsWritesAndMailsAsItsFlagsSay)
{
    // The three folders are only names here. Nothing in the test creates them, so the export has
    // to make them itself.
    const QString inbound = dir.filePath("in"), outbound = dir.filePath("out"), both = dir.filePath("both");
    // A row's operation matches as a set of bits: the row with 3 runs for operation 1 and for 2,
    // the row with 0 for neither.
    addPrinter({.printer = "Office", .operation = 1, .pdfWrite = 1, .pdfFolder = inbound});
    // With enabled 0 this row writes and mails but sends no job, which is why Label is absent from
    // the expected jobs. The format pads the number to five digits, so 17 becomes 00017.
    addPrinter({.printer = "Label", .operation = 2, .enabled = 0, .pdfWrite = 1, .pdfEmail = 1, .pdfFolder = outbound,
                .nameFormat = "Scale %05d.pdf"});
    addPrinter({.printer = "Office", .operation = 3, .pdfWrite = 1, .pdfEmail = 0, .pdfFolder = both});
    addPrinter({.printer = "Label", .operation = 0, .pdfWrite = 1, .pdfFolder = dir.filePath("never")});
    const int serial = addTicket(17);
    addPicture(serial, Qt::red);
    // Read between the two inserts, so it is the red picture's number. The green one is expected
    // at first + 1.
    const int first = lastAttachment();
    addPicture(serial, Qt::green);
    const SmtpSink sink;
    useSink(sink);
    print->SetEmailRecipients({"office@acme.example"});
    // The screen's ticket list shows the ticket.
    print->QueryTicket->open();

    struct Case {
        int operation;
        QStringList jobs;
        QStringList pdfs;
    };
    // Operation 1 runs the first and third rows, both on Office, hence two jobs. Operation 2 runs
    // the second and third, of which only the third prints.
    const Case cases[] = {
        {1, {"Office", "Office"}, {inbound + "/Ticket 17.pdf", both + "/Ticket 17.pdf"}},
        {2, {"Office"}, {outbound + "/Scale 00017.pdf", both + "/Ticket 17.pdf"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        // Wiping the folder makes each case prove its own files: "both/Ticket 17.pdf" from
        // operation 1 would otherwise satisfy operation 2. The layout is written again after the
        // wipe.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeLayout();
        jobs.clear();
        ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", c.operation));
        EXPECT_EQ(jobs, c.jobs);
        EXPECT_TRUE(answerer->texts().filter("no longer available").isEmpty()) << "every printer of the rows is there";
        for (const QString &pdf : c.pdfs) {
            EXPECT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
            EXPECT_TRUE(pdfText(pdf).contains("Ticket 17")) << pdf.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("never"))) << "operation 0 is never printed";
    }
    // Only the outbound row mails: its PDF and both pictures beside it, named by table, number and row.
    const QStringList pictures{QStringLiteral("yard_a-17-%1.jpg").arg(first), QStringLiteral("yard_a-17-%1.jpg").arg(first + 1)};
    // An image that is missing or cannot be decoded loads as a null QImage, whose format is
    // Format_Invalid, so this checks for a readable picture and not just for a file.
    for (const QString &picture : pictures)
        EXPECT_EQ(QImage(outbound + "/" + picture).format() != QImage::Format_Invalid, true) << picture.toStdString();
    EXPECT_FALSE(QFileInfo::exists(both + "/" + pictures.front())) << "a row that does not mail exports no pictures";
    // The mail arrives in its own time, so the test polls for up to five seconds. The checks below
    // then show that the one message belongs to the outbound row.
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000)) << sink.messages().size();
    const QByteArray message = sink.messages().front();
    EXPECT_TRUE(message.contains("Subject: Scale Y-17")) << message.left(600).toStdString();
    // The order counts too: the PDF comes first, then the pictures in the order they were added.
    EXPECT_EQ(AttachedFileNames(message), (QStringList{"Scale 00017.pdf"} + pictures));
    EXPECT_TRUE(sink.commandLines().contains("RCPT TO:<office@acme.example>"));
    EXPECT_EQ(print->LastSerialNumber, serial);
    EXPECT_TRUE(print->ActionPrintTicketLast->isEnabled());
    // One entry per call, not per row: each of the two calls ran two matching rows, yet the serial
    // number is listed just twice.
    EXPECT_EQ(cashSaleAsked, (QList<int>{serial, serial}));
}

TEST_F(PrintAfterSaveTest, NoPrinterRowsIsToldAndNothingElseHappens)
{
    // A row that neither prints nor writes a PDF counts as no row at all, so the message is the
    // same as for an empty table.
    addPrinter({.enabled = 0, .pdfWrite = 0});
    const int serial = addTicket(5);
    // Switched off beforehand so that the check at the end can tell whether the failed print
    // switched it on.
    print->ActionPrintTicketLast->setEnabled(false);
    // The answerer keeps every text it has seen. Taking the size now and mid(before) later leaves
    // just the texts of this one print.
    const qsizetype before = answerer->texts().size();
    EXPECT_FALSE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().mid(before), (QStringList{"The Ticket has been saved but no Ticket Printers are defined for this Ticket Table.\n\nTo add "
                                              "a Ticket Printer, click Home and then click the Ticket Printers tile."}));
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(cashSaleAsked.isEmpty());
    EXPECT_FALSE(print->ActionPrintTicketLast->isEnabled());
    EXPECT_NE(print->LastSerialNumber, serial);
}

TEST_F(PrintAfterSaveTest, AMissingPrinterIsToldAndTheTicketPrintsOnTheDefaultPrinter)
{
    // The name matches none of the fixture's printers, and the row is enabled, so the missing
    // printer matters here. Compare the PDF-only row in the next test.
    addPrinter({.printer = "Gone"});
    const int serial = addTicket(8);
    const qsizetype before = answerer->texts().size();
    // Falling back to the default printer still counts as success, unlike having no usable row,
    // which returns false.
    EXPECT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().mid(before), (QStringList{"Vendrel is set up to use the following printer:\n\n[B]Gone[/B]\n\nThat printer is no longer "
                                              "available.\n\nThe Ticket will print on the default printer:\n\n[B]Office[/B]"}));
    EXPECT_EQ(jobs, QStringList{"Office"});
}

// A row that only writes its PDF does not print, so its printer's absence is no news; a row
// without a printer name prints on the default printer without a word.
TEST_F(PrintAfterSaveTest, APdfOnlyRowOrARowWithoutAPrinterNameAsksNothing)
{
    // This row and the next both match the operation, so one print covers both cases: the PDF must
    // come from the first row and the single Office job from the second.
    addPrinter({.printer = "Gone", .enabled = 0, .pdfWrite = 1, .pdfFolder = dir.filePath("pdf")});
    addPrinter({.printer = ""});
    const int serial = addTicket(9);
    const qsizetype before = answerer->texts().size();
    EXPECT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().mid(before), QStringList());
    EXPECT_EQ(jobs, QStringList{"Office"});
    EXPECT_TRUE(QFileInfo(dir.filePath("pdf/Ticket 9.pdf")).isFile());
}

// A computer without any printer: each ticket is saved and its PDF written, the operator is told
// once per ticket, in plain words, where the PDF is, and no error follows.
TEST_F(PrintAfterSaveTest, WithNoPrinterAtAllTheTicketIsWrittenAsPdfAndTheOperatorToldOnce)
{
    // Both the list of printers and the default have to be emptied, since a row with a blank or
    // unknown printer name falls back to the default.
    Report::SetReportPrinterSource([] { return QStringList(); });
    printers->setDefault(QString());
    const QString folder = dir.filePath("pdf");
    addPrinter({.printer = "", .pdfWrite = 1, .pdfFolder = folder});
    // Operation 3 includes 2, so two rows fail to print for each ticket. The single expected
    // message shows that they are told together.
    addPrinter({.printer = "Office", .operation = 3});
    for (int number : {21, 22}) {
        SCOPED_TRACE(number);
        const int serial = addTicket(number);
        const qsizetype before = answerer->texts().size();
        EXPECT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
        const QString pdf = folder + QStringLiteral("/Ticket %1.pdf").arg(number);
        EXPECT_TRUE(QFileInfo(pdf).isFile());
        // Comparing the whole list, not just its last text, also rules out a second message such
        // as the one about a printer that is no longer available.
        EXPECT_EQ(answerer->texts().mid(before),
                  QStringList{QStringLiteral("No printer is set up on this computer, so the Ticket was saved but not printed.\n\nIts PDF file "
                                             "is:\n\n[B]%1[/B]\n\nTo print Tickets on paper, add a printer in the system's printer settings.")
                                  .arg(QDir::toNativeSeparators(pdf))});
        EXPECT_TRUE(jobs.isEmpty());
        // The action for the last ticket becomes available although nothing reached paper.
        EXPECT_TRUE(print->ActionPrintTicketLast->isEnabled());
    }

    // Without a PDF row the message says how to keep one.
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET pdf_write = 0");
    // The update goes straight to the database, so the printer rows are loaded again before the
    // next print.
    reloadPrinters();
    const qsizetype before = answerer->texts().size();
    EXPECT_TRUE(print->PrintTicketAfterSave(addTicket(23), "yard_a", 2));
    ASSERT_EQ(answerer->texts().size(), before + 1);
    // The text is matched as far as "To print" to show that the paragraph about the PDF file is
    // gone and the advice follows directly.
    EXPECT_TRUE(answerer->texts().last().startsWith("No printer is set up on this computer, so the Ticket was saved but not printed.\n\nTo print"));
}

TEST_F(PrintAfterSaveTest, PagesPreviewAndBarcodeRowsDecideWhatIsPrinted)
{
    // Starts from no open previews, so that the count further down covers this test's print alone.
    closePreviews();
    // With the barcode off, the four rows give 2, 0, 0 and 0 jobs: two pages mean two jobs, the
    // barcode row is passed over, zero pages print nothing, and the last row opens a preview
    // instead of printing.
    addPrinter({.printer = "Office", .pages = 2});
    addPrinter({.printer = "Label", .barcodeOnly = 1});
    addPrinter({.printer = "Office", .pages = 0});
    addPrinter({.printer = "Office", .pages = 3, .preview = 1});
    const int serial = addTicket(9);
    print->PrintBarcode = false;
    print->PrintTicketAfterSave(serial, "yard_a", 2);
    EXPECT_EQ(jobs, (QStringList{"Office", "Office"}));
    EXPECT_EQ(previews(), 1) << "a preview whatever the page count";
    jobs.clear();
    print->PrintBarcode = true;
    print->PrintTicketAfterSave(serial, "yard_a", 2);
    // The barcode row now adds its one job. Label comes last although its row is second, so
    // barcode rows are not printed in plain row order.
    EXPECT_EQ(jobs, (QStringList{"Office", "Office", "Label"})) << jobs.join("|").toStdString();
}

TEST_F(PrintAfterSaveTest, AFailedPdfIsToldAndNoMailGoesOut)
{
    const QString folder = dir.filePath("pdf");
    addPrinter({.pdfWrite = 1, .pdfEmail = 1, .pdfFolder = folder});
    const int serial = addTicket(21);
    // A folder where the file should be: the export cannot write it.
    QDir().mkpath(folder + "/Ticket 21.pdf");
    const SmtpSink sink;
    useSink(sink);
    print->SetEmailRecipients({"office@acme.example"});
    // The call still returns true: a failed PDF is reported but does not make the print as a whole
    // fail.
    EXPECT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(answerer->texts().filter("PDF export failed").size(), 1) << answerer->texts().join('|').toStdString();
    // There is no event to wait for when nothing should be sent, so a fixed pause gives an
    // unwanted mail time to arrive.
    QTest::qWait(200);
    EXPECT_TRUE(sink.messages().isEmpty());
    // The export failure is told by dialog and the missing mail by alert, so the two are looked up
    // in different records.
    EXPECT_FALSE(alertTexts().filter("not e-mailed").isEmpty()) << alertTexts().join('|').toStdString();
}

// A reprint onto a full disk: the good PDF of the first print stays, the failure is told with
// its reason, and no mail goes out with a file that was not written.
TEST_F(PrintAfterSaveTest, APdfOntoAFullDiskIsToldKeepsTheFileBeforeAndIsNotMailed)
{
    SmallDisk disk(1024);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    addPrinter({.pdfWrite = 1, .pdfEmail = 1, .pdfFolder = disk.path()});
    const int serial = addTicket(22);
    const SmtpSink sink;
    useSink(sink);
    print->SetEmailRecipients({"office@acme.example"});
    ASSERT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    // The first mail has to be in before the disk fills up. The count of one at the end then means
    // that the second print added none.
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    const QString pdf = disk.filePath("Ticket 22.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the first PDF are kept for an exact comparison after the failed export. The
    // text check below makes sure that they are a real ticket and not an empty file.
    const QByteArray good = file.readAll();
    file.close();
    ASSERT_TRUE(pdfText(pdf).contains("Ticket 22"));

    // Filled only after the first print, which needs room to write the PDF that must survive.
    disk.fill();
    const qsizetype told = answerer->texts().size();
    jobs.clear();
    EXPECT_TRUE(print->PrintTicketAfterSave(serial, "yard_a", 2));
    EXPECT_EQ(jobs, QStringList{"Office"}) << "the paper ticket prints all the same";
    const QStringList later = answerer->texts().mid(told);
    ASSERT_EQ(later.filter("PDF export failed").size(), 1) << later.join('|').toStdString();
    EXPECT_TRUE(later.filter("PDF export failed").front().contains("the disk is full")) << later.join('|').toStdString();
    // Opened afresh so that the contents are read from the disk again after the second print.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), good);
    QTest::qWait(200);
    EXPECT_EQ(sink.messages().size(), 1) << "the failed PDF is not mailed";
    EXPECT_FALSE(alertTexts().filter("not e-mailed").isEmpty()) << alertTexts().join('|').toStdString();
}

// A name format that holds no number would give every ticket one file, each overwriting the one
// before: such a format gives the number's name instead.
TEST_F(PrintAfterSaveTest, ThreeTicketsUnderAFormatWithoutANumberGetThreeFiles)
{
    const QString folder = dir.filePath("pdf");
    // The format's own text is dropped altogether, extension included: ticket 41 becomes "41.pdf",
    // not "Tkt.A" with a number added.
    addPrinter({.pdfWrite = 1, .pdfFolder = folder, .nameFormat = "Tkt.A"});
    for (int number : {41, 42, 43})
        EXPECT_TRUE(print->PrintTicketAfterSave(addTicket(number), "yard_a", 2));
    // QDir sorts by name unless told otherwise, so the list can be compared as it is, and a stray
    // fourth file would fail it too.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"41.pdf", "42.pdf", "43.pdf"}));
    for (int number : {41, 42, 43})
        EXPECT_TRUE(pdfText(folder + QStringLiteral("/%1.pdf").arg(number)).contains(QStringLiteral("Ticket %1").arg(number)));
}

// The ticket table's description is a folder part of the row; ".." names no folder, so the PDF
// goes to the user data folder and the paper ticket prints.
TEST_F(PrintAfterSaveTest, ADescriptionThatNamesNoFolderWritesThePdfInTheUserDataFolder)
{
    const QString folder = dir.filePath("pdf");
    addPrinter({.pdfWrite = 1, .pdfFolder = folder});
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET pdf_folder_include = 4");
    reloadPrinters();
    // Asked from the program's own folder code, so the test follows wherever that folder is. It
    // lies outside the test's folder, which is why the PDF is removed by hand.
    const QString fallback = TDMFolderUtils().GetUserDataFolder();
    for (const char *description : {"..", "..."}) {
        SCOPED_TRACE(description);
        db()->execSQL("UPDATE vndrel30_ticket_number SET description = :d WHERE table_name = 'yard_a'", {QLatin1String(description)});
        // The description was changed in the database directly, so the ticket tables are loaded
        // again for the print to see it.
        DMLookupTables->LoadTicketTables();
        // Both passes print a ticket numbered 23 and so use the same file name. A PDF left by the
        // first pass would make the second one succeed for nothing.
        QFile::remove(fallback + "/Ticket 23.pdf");
        jobs.clear();
        const qsizetype told = answerer->texts().size();
        EXPECT_TRUE(print->PrintTicketAfterSave(addTicket(23), "yard_a", 2));
        EXPECT_EQ(jobs, QStringList{"Office"});
        EXPECT_TRUE(answerer->texts().mid(told).isEmpty()) << answerer->texts().mid(told).join('|').toStdString();
        EXPECT_TRUE(pdfText(fallback + "/Ticket 23.pdf").contains("Ticket 23"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/Ticket 23.pdf"));
    }
    QFile::remove(fallback + "/Ticket 23.pdf");
}

TEST_F(PrintAfterSaveTest, WithoutRecipientsTheMailProgramTakesTheMailOrTheOperatorIsTold)
{
    addPrinter({.pdfWrite = 1, .pdfEmail = 1, .pdfFolder = dir.filePath("pdf")});
    const int serial = addTicket(30);
    // The ticket list is closed: the pictures come with the printed ticket.
    addPicture(serial, Qt::blue);
    const QString picture = dir.filePath("pdf") + QStringLiteral("/yard_a-30-%1.jpg").arg(lastAttachment());
    // SMTP only: nobody to send to. Nobody asked for the ticket: nothing is said; someone did
    // (a contact that only takes copies): the operator is told.
    const SmtpSink sink;
    useSink(sink);
    const QString told = QStringLiteral("Email: The Ticket was not e-mailed: it has no recipients.");
    // No recipients were set in this test, and nobody has asked for the mail yet, so the print
    // stays silent about it.
    print->PrintTicketAfterSave(serial, "yard_a", 2);
    QTest::qWait(200);
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_FALSE(alertTexts().contains(told)) << alertTexts().join('|').toStdString();
    // This flag is all that changes between the two prints, so the alert that now appears is due
    // to it alone.
    print->SetEmailAsked(true);
    print->PrintTicketAfterSave(serial, "yard_a", 2);
    QTest::qWait(200);
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_TRUE(alertTexts().contains(told)) << alertTexts().join('|').toStdString();

    // The mail program route: it gets the mail although there are no recipients.
    QTemporaryDir tools;
    const QString argumentsFile = tools.filePath("arguments");
    // Stands in for the desktop's mail command: the script writes each argument it receives on a
    // line of its own to a file the test can read.
    QFile script(tools.filePath("xdg-email"));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(argumentsFile).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes in front, so it is found before an installed command of the same
    // name. The rest of the path stays for the shell and other tools.
    qputenv("PATH", tools.path().toUtf8() + ":" + path);
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Tag = 0;
        settings.InternetSendMail1->setEnabled(true);
    }
    print->PrintTicketAfterSave(serial, "yard_a", 2);
    // The script runs as a separate process, so the test waits until its file has content. A
    // failed EXPECT carries on, which lets the next line restore PATH for the tests that follow.
    EXPECT_TRUE(WaitFor([&] { return QFileInfo(argumentsFile).size() > 0; }, 5000));
    qputenv("PATH", path);
    QFile arguments(argumentsFile);
    arguments.open(QIODevice::ReadOnly);
    const QString passed = QString::fromUtf8(arguments.readAll());
    EXPECT_TRUE(passed.contains(dir.filePath("pdf") + "/Ticket 30.pdf")) << passed.toStdString();
    EXPECT_TRUE(passed.contains("Scale Y-30")) << passed.toStdString();
    EXPECT_TRUE(passed.contains(picture)) << passed.toStdString();
}

} // namespace
