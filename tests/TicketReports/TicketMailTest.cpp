/*
 * Mails weighing tickets to an SMTP sink on the loopback address and checks what arrives there,
 * with tests run on both SQLite and PostgreSQL. The fixture stores mail settings that point at the
 * sink, a ticket layout, a printer row that writes PDFs, and two tickets with pictures, then opens
 * the tickets. Two paths are covered: EmailTickets, which writes PDFs and pictures into a folder
 * and attaches them, and the report's own e-mail export behind the preview's button. Dialogs are
 * modal and block their caller, so their answers are queued on timers or put in place before the
 * call that opens them.
 */
#include <QBuffer>
#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "../Mail/ComposeAnswer.h"
#include "../Mail/SmtpSink.h"
#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/MailExportForm.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "TicketReportFixture.h"
#include "support/Fakes/SilentServer.h"
#include "support/Operator/WindowAnswers.h"

namespace {

// The picture is encoded into a buffer in memory, so no file is left in the folders whose contents
// the tests check.
QByteArray Png(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Tickets of "tickets_a" (label "Ticket #") with pictures, one ticket printer writing PDFs into
// a folder of the test, and e-mail settings that send to a loopback SMTP sink.
class TicketMail : public TicketReportFixture {
protected:
    // Settings, layout, printer row and ticket rows are in place before openTickets() at the end,
    // so the opened tickets find them.
    void SetUp() override
    {
        TicketReportFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only. Without this check the
        // lines below would go on to use the database of a skipped test.
        if (IsSkipped())
            return;
        // Settings left by an earlier run would mix with those written below. TearDown removes the
        // file again for the tests that follow.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        DMLog = new TDMLog;
        {
            TDMEmailSettings settings;
            settings.IdSMTPSettings.Host = "127.0.0.1";
            settings.IdSMTPSettings.Port = sink.port();
            settings.IdSMTPSettings.Tag = 1;
            settings.IdMessageSettings.FromAddress = "scale@north.example";
        }
        // The text field uses &#34; for the quotes around the column name, since a plain quote
        // would end the XML attribute. Ticket 1002 therefore prints as "No. 1002", which the test
        // of the attached PDF looks for. Closing the file flushes it before a report loads it.
        QFile layout(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" "
                     "PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" "
                     "DataSetName=\"Ticket\"><TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" "
                     "Text=\"No. [Ticket.&#34;ticket_number&#34;]\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        layout.close();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name = 'tickets_a'");
        // The row is bound to this computer's machine ID and has both enabled and pdf_write set.
        // Switching these two off is how NothingHappensWithoutTicketsOrPrinters gets a table
        // without a usable printer.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                      "report_file_name, pdf_write, pdf_folder, pdf_folder_include, machine_id) "
                      "VALUES ('tickets_a', 'Default', 'Office', 1, :p, 'ticket.fr3', 1, :f, 0, :m)",
                      {dir.path(), pdfFolder(), TDMDatabase::GetMachineID()});
        // Serial and ticket number differ on purpose of the checks: tickets are selected by serial
        // 1 or 2, while file names and texts must show 1001 or 1002, so a mix-up of the two would
        // be noticed.
        for (const auto &[serial, number] : {std::pair{1, 1001}, std::pair{2, 1002}}) {
            db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid) VALUES (:s, :n, { fn CONVERT(:u, uuid) })",
                          {serial, number, newUuid()});
            db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                          {serial, Png(Qt::red)});
        }
        // A copy of a delivery note: no picture, so it is not mailed.
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (1, 'application/pdf', :d)",
                      {QByteArray("%PDF-1.4 note")});
        openTickets();
    }

    // The tickets go first, while the log and the base fixture's objects still exist. DMLog is a
    // global, so it is set to null after the delete and leaves no dangling pointer for the next
    // test.
    void TearDown() override
    {
        tickets.reset();
        delete DMLog;
        DMLog = nullptr;
        QFile::remove(TDMEmailSettings::SettingsFileName());
        TicketReportFixture::TearDown();
    }

    // SetUp does not create this folder. One test relies on that and takes its absence as proof
    // that no export ran.
    QString pdfFolder() const { return dir.filePath("pdf"); }
    // Ticket 1 has two attachments, the picture and then the delivery note. The picture was
    // inserted first, so the lowest row_id is the picture's.
    int pictureRowId(int serial) { return count("SELECT MIN(row_id) FROM tickets_a_attachment WHERE serial_number = :s", {serial}); }

    // Sends what EmailTickets composed to one address.
    QByteArray mailTickets(const QStringList &serials)
    {
        // Has to exist before EmailTickets is called, because the compose dialog it fills is shown
        // and answered within that call.
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        tickets->EmailTickets(serials);
        EXPECT_EQ(send.shown, 1);
        EXPECT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
        // value(0) gives an empty array when no mail arrived, so the caller's checks fail with a
        // message instead of reading past the end of the list.
        return sink.messages().value(0);
    }

    // GoogleTest builds a new fixture object for each test, so the folder starts empty and the
    // sink's message count starts at zero.
    QTemporaryDir dir;
    SmtpSink sink;
};

TEST_P(TicketMail, TwoTicketsGoAsTheirPdfsAndPicturesInOneMail)
{
    const QByteArray mail = mailTickets({"1", "2"});
    EXPECT_TRUE(mail.contains("Subject: Tickets")) << mail.left(2000).toStdString();
    // Two tickets with one PDF and one picture each make 4 attachments. The delivery note stored
    // with ticket 1 would make it 5.
    EXPECT_EQ(mail.count("Content-Disposition: attachment"), 4) << mail.left(4000).toStdString();
    // A picture's file name is built from the table, the ticket number and the attachment's
    // row_id. With row_id 1 for ticket 1001 that gives tickets_a-1001-1, and the file gets .jpg
    // although the stored picture is a PNG.
    const QString picture1 = QStringLiteral("tickets_a-1001-%1").arg(pictureRowId(1));
    const QString picture2 = QStringLiteral("tickets_a-1002-%1").arg(pictureRowId(2));
    for (const QString &name : {QStringLiteral("Ticket # 1001.pdf"), picture1 + ".jpg", QStringLiteral("Ticket # 1002.pdf"), picture2 + ".jpg"}) {
        EXPECT_TRUE(mail.contains("filename=\"" + name.toUtf8() + "\"")) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(pdfFolder()).filePath(name))) << name.toStdString();
    }
    // The body names the files without their extensions, in the order of the serials passed in and
    // each PDF before its picture.
    EXPECT_EQ(SmtpSink::plainBody(mail).toStdString(), QStringLiteral("Ticket # 1001, %1, Ticket # 1002, %2").arg(picture1, picture2).toStdString());
    // QImage is null when a file can't be decoded, so this shows that the .jpg holds a real
    // picture and not just the right name.
    EXPECT_FALSE(QImage(QDir(pdfFolder()).filePath(picture1 + ".jpg")).isNull());
}

TEST_P(TicketMail, ATicketWithoutANumberIsLeftOutAndPicturesAreWrittenAgain)
{
    // A picture left from an earlier run that no longer matches the attachment.
    QDir().mkpath(pdfFolder());
    // The path has to be exactly the one the mailing will write, row_id included, or the old file
    // would simply lie beside the new one and prove nothing.
    const QString stale = QDir(pdfFolder()).filePath(QStringLiteral("tickets_a-1001-%1.jpg").arg(pictureRowId(1)));
    QFile old(stale);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not the picture");
    old.close();

    // No ticket has serial 77, so its number can't be read. Ticket 1 still goes out with its PDF
    // and its picture, hence the 2 attachments below.
    const QByteArray mail = mailTickets({"1", "77"});
    EXPECT_TRUE(answerer->texts().contains("Could not determine the Ticket Number.")) << answerer->texts().join('|').toStdString();
    EXPECT_EQ(mail.count("Content-Disposition: attachment"), 2);
    EXPECT_FALSE(mail.contains("Ticket # 0")) << "no file named after a number that could not be read";
    EXPECT_FALSE(QFileInfo::exists(QDir(pdfFolder()).filePath("Ticket # 0.pdf")));
    EXPECT_FALSE(QImage(stale).isNull()) << "the picture is written again, not taken as it was";
}

TEST_P(TicketMail, NothingHappensWithoutTicketsOrPrinters)
{
    tickets->EmailTickets({});
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET enabled = 0, pdf_write = 0");
    // The printer row was changed directly in the database, so the ticket object is made anew and
    // opened again before the second attempt.
    tickets.reset(Ui::Create<TDMTickets>(nullptr));
    openTickets();
    tickets->EmailTickets({"1"});
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdfFolder()));
}

// The base64 body of the attachment of that file name, decoded.
QByteArray AttachmentOf(const QByteArray &mail, const QByteArray &fileName)
{
    const qsizetype part = mail.indexOf("filename=\"" + fileName + "\"");
    // A blank line ends the headers of a MIME part, and the 4 skips its two line breaks. When none
    // is found, -1 + 4 gives 3, which the check for start < 4 turns into an empty result.
    const qsizetype start = mail.indexOf("\r\n\r\n", part) + 4;
    const qsizetype end = mail.indexOf("\r\n--", start);
    if (part < 0 || start < 4 || end < 0)
        return {};
    // Base64 in a mail is broken into lines, so the line breaks are taken out before decoding.
    return QByteArray::fromBase64(mail.mid(start, end - start).replace("\r\n", ""));
}

// The report's own e-mail export: this computer's e-mail settings, the ticket as a PDF attachment.
TEST_P(TicketMail, TheReportMailsThePreparedTicketAsAPdf)
{
    // Created after SetUp has stored the mail settings. The expectations below show that the
    // export filter already carries them without the test setting host, port or sender.
    TDMReportCustomTicket report;
    Report::MailExportFilter *mail = report.frxMailExport1;
    EXPECT_EQ(mail->SmtpHost, "127.0.0.1");
    EXPECT_EQ(mail->SmtpPort, sink.port());
    EXPECT_EQ(mail->FromMail, "scale@north.example");
    EXPECT_EQ(report.GetReport()->mailExport(), mail) << "the preview offers it";
    report.LoadTicketFormat(dir.filePath("ticket.fr3"));
    report.SelectTicket("tickets_a", 2);

    // Without a recipient the export returns false with a reason and sends nothing. The same
    // filter is used again below, once the form has supplied addresses.
    QString error;
    EXPECT_FALSE(mail->exportReport(*report.GetReport(), &error));
    EXPECT_EQ(error, "The e-mail has no recipient.");
    EXPECT_TRUE(sink.messages().isEmpty());

    // The operator presses the preview's e-mail button and fills the mail form.
    const int look = qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000; // for a look under a real X server
    bool formShown = false;
    // Runs while the mail form is the active modal window. If some other window is active it does
    // nothing, formShown stays false and the test fails on that.
    const auto answerForm = [&] {
        auto *form = qobject_cast<Report::MailExportForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        formShown = true;
        form->EditAddress->setText("office@acme.example; yard@acme.example");
        form->EditSubject->setText("Ticket 1002");
        form->ButtonOK->click();
    };
    // Queued before showPreparedReport(), which blocks until the preview closes; the timer fires
    // inside the preview's event loop. With the variable unset the delay is 0, and a value of 2
    // holds each window open for 2000 ms.
    QTimer::singleShot(look, [&] {
        auto *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QAction *button = preview ? preview->findChild<QAction *>("ActionExportEmail") : nullptr;
        if (button) {
            // The answer is queued before trigger(), since that call opens the mail form and does
            // not return until the form is closed.
            QTimer::singleShot(look, answerForm);
            button->trigger();
        }
        // The preview is closed even if the button was not found, so the test ends with a failed
        // expectation instead of waiting in the preview.
        if (preview)
            preview->accept();
    });
    report.GetReport()->showPreparedReport();
    EXPECT_TRUE(formShown);
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray sent = sink.messages().first();
    EXPECT_TRUE(sent.contains("Subject: Ticket 1002"));
    // The address field held two addresses separated by a semicolon. Seeing the second one as a
    // recipient of its own shows that the list was split.
    EXPECT_TRUE(sink.sawCommand("RCPT TO:<yard@acme.example>"));
    EXPECT_TRUE(sink.sawCommand("MAIL FROM:<scale@north.example>"));
    // The attachment is written to a file and loaded as a PDF, so the check covers a document that
    // opens and contains the ticket, not merely an attachment with the right name.
    QTemporaryDir readBack;
    QFile pdf(readBack.filePath("Ticket.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(AttachmentOf(sent, "Ticket.pdf"));
    pdf.close();
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf.fileName()), QPdfDocument::Error::None);
    EXPECT_TRUE(document.getAllText(0).text().contains("No. 1002")) << document.getAllText(0).text().toStdString();
}

// The preview's e-mail waits on the mail server beside the window: a server that greets only
// after 3 s, and one that takes the connection and never says a word. Meanwhile the window's
// thread keeps running its events (the program's own measure), a progress window says what is
// waited for, and the outcome is told once the wait is over: sent, or cancelled by its Cancel,
// told as the user's choice with the mail form left open as typed for another try.
TEST_P(TicketMail, ThePreviewsMailWaitsOnItsServerBesideTheWindowAndTellsTheOutcome)
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    // A static function, so it is called without the answers object. The first call, just before
    // the button is pressed, starts a new measurement, and the call after the preview has closed
    // reads the longest stall since then.
    const auto ownStallMs = &WindowAnswers::longestStallMs;
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    const struct Case {
        const char *name;
        bool silentServer;
        const char *told;
    } cases[] = {{"slow server", false, "Your email has been sent to:"}, {"silent server, Cancel", true, "The sending was cancelled."}};
    bool formKept = false;
    // The delay is well above the 1000 ms allowed for a stall. Waiting for the greeting on the
    // window's thread would hold it for about 3000 ms and fail the check.
    sink.setGreetingDelayMs(3000);
    for (const Case &c : cases) {
        TDMReportCustomTicket report;
        Report::MailExportFilter *mail = report.frxMailExport1;
        if (c.silentServer)
            mail->SmtpPort = silent.port();
        report.LoadTicketFormat(dir.filePath("ticket.fr3"));
        report.SelectTicket("tickets_a", 2);
        // The dialog texts and the mails add up over both cases, so each case is judged by the
        // difference from these counts.
        const qsizetype toldBefore = answerer->texts().size();
        const qsizetype sentBefore = sink.messages().size();
        bool progressSeen = false;
        bool formShown = false;
        // What the operator sees while the mail waits: the progress window, and with the silent
        // server its Cancel pressed after a while.
        QTimer watch;
        QElapsedTimer sinceProgress;
        // Ticks are delivered inside the nested event loops of the preview, the form and the
        // progress window. The object name tells the wanted progress window from other modal
        // windows.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || progress->objectName() != "ProgressWorkBeside" || !progress->isVisible())
                return;
            // The texts are checked on the first sighting only, and the clock for pressing Cancel
            // starts there as well.
            if (!progressSeen) {
                progressSeen = true;
                EXPECT_EQ(progress->windowTitle(), "Sending Email");
                EXPECT_TRUE(progress->labelText().contains("127.0.0.1")) << progress->labelText().toStdString();
                sinceProgress.start();
            }
            // The silent server would not end the wait by itself. Cancel is pressed at the first
            // tick after 2500 ms, which leaves time for a stall above 1000 ms to show up in the
            // measurement.
            if (c.silentServer && sinceProgress.elapsed() > 2500)
                if (QPushButton *cancel = progress->findChild<QPushButton *>())
                    cancel->click();
        });
        watch.start(100);
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QAction *button = preview ? preview->findChild<QAction *>("ActionExportEmail") : nullptr;
            if (button) {
                QTimer::singleShot(0, [&] {
                    auto *form = qobject_cast<Report::MailExportForm *>(QApplication::activeModalWidget());
                    if (!form)
                        return;
                    formShown = true;
                    form->EditAddress->setText("office@acme.example");
                    form->ButtonOK->click();
                    // Read straight after click() returns, when the sending is over. A cancelled
                    // form is still visible with its address and must then be rejected, or its
                    // event loop would keep the preview from closing.
                    formKept = form->isVisible() && form->EditAddress->text() == "office@acme.example";
                    if (form->isVisible())
                        form->reject();
                });
                ownStallMs(); // from here on
                button->trigger();
            }
            if (preview)
                preview->accept();
        });
        report.GetReport()->showPreparedReport();
        const qint64 stalled = ownStallMs();
        watch.stop();
        EXPECT_TRUE(formShown) << c.name;
        EXPECT_TRUE(progressSeen) << c.name << ": no word of the wait";
        EXPECT_LT(stalled, 1000) << c.name << ": the window did not answer for " << stalled << " ms while the mail waited";
        // An assertion, because last() on the next lines needs at least one text. Exactly one more
        // also rules out a second message about the same outcome.
        ASSERT_EQ(answerer->texts().size(), toldBefore + 1) << c.name << ": " << answerer->texts().join('|').toStdString();
        EXPECT_TRUE(answerer->texts().last().contains(c.told)) << c.name << ": " << answerer->texts().last().toStdString();
        EXPECT_EQ(answerer->titles().last(), "Information") << c.name;
        EXPECT_EQ(formKept, c.silentServer) << c.name << ": the form closes once the mail went, and only then";
        // The slow server adds one mail to the sink, while the cancelled sending adds none.
        EXPECT_EQ(sink.messages().size(), sentBefore + (c.silentServer ? 0 : 1)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketMail, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
