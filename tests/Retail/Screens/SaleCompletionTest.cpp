// Print on the retail screen: the zero-weight question, the completion stored in one go with its
// signature and pictures, printing on the table's queue, the PDF file and the mail; the failures
// a completion can meet; reprint and mail from the complete list.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "support/Operator/Alerts.h"
#include <QTcpServer>
#include <functional>
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/StatusBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Printers/CupsScheduler.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "RetailScreenFixture.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"
#include "support/Operator/Alerts.h"
#include "Media/Screens/Viewers/AttachmentViewers.h"
#include "support/Operator/Dialogs.h"
#include "support/Display/RunOnX.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/PreviewCloser.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/WaitFor.h"

namespace {

// The camera window's stand-in: what it was asked for, and the pictures it hands back.
class StandInSnapshots : public TRetailSnapshotSource {
public:
    explicit StandInSnapshots(int pictures)
    {
        for (int i = 0; i < pictures; ++i) {
            QImage image(16, 12, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 90, 160));
            QBuffer buffer(&m_images.emplace_back());
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG");
        }
    }
    void CaptureImages(int operation, int numerator, int denominator) override
    {
        requests << QStringLiteral("%1 %2/%3").arg(operation).arg(numerator).arg(denominator);
    }
    QList<QByteArray> Images() const override { return m_images; }
    QStringList requests;

private:
    QList<QByteArray> m_images;
};

// Presses Enter on each message dialog (its default button) and keeps the texts.
class EnterAnswer {
public:
    EnterAnswer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            texts << dialog->message();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// Keeps a picture of the window (or a copy of the file) when the run asks for screenshots.
void shoot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    window->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

void keepFile(const QString &file, const char *name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QFile::remove(QDir(folder).filePath(QString::fromLatin1(name)));
    QFile::copy(file, QDir(folder).filePath(QString::fromLatin1(name)));
}

int pdfPages(const QString &file)
{
    QPdfDocument document;
    document.load(file);
    return document.pageCount();
}

} // namespace

// The retail screen over "tickets_a" (label "Retail", prefix "R", separator "-") with one printer
// row of this computer that prints on a queue of the test's own scheduler, writes the PDF and
// mails it, and this computer's mail pointed at a loopback sink.
class SaleCompletion : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        scheduler = std::make_unique<CupsScheduler>();
        ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
        ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Retail_Printer"), true)) << scheduler->error().toStdString();
        RetailScreenFixture::SetUp();
        if (IsSkipped())
            return;
        Report::SetReportPrinterSource([] { return QPrinterInfo::availablePrinterNames(); });
        Report::FillReportPrinters();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        UpdateMasterDataSchemas();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Retail', prefix = 'R', prefix_seperator = '-' WHERE table_name = 'tickets_a'");
        { std::unique_ptr<TDMTicketPrinter> rows(Ui::Create<TDMTicketPrinter>(nullptr)); }
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        WriteSmallTicketLayout(dir.filePath("retail.fr3"));
        pdfFolder = dir.filePath("pdf");
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, preview, report_path, report_file_name) "
                      "VALUES ('tickets_a', :m, 'Retail_Printer', 'Counter', 3, 1, 1, 1, :f, 'Sale %d.pdf', 1, 0, :rp, 'retail.fr3')",
                      {TDMDatabase::GetMachineID(), pdfFolder, dir.path()});
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadTicketPrinters();
        sink = std::make_unique<SmtpSink>();
        SendMailToSink(*sink);
        answerer->setClosesOtherDialogs(true);
    }
    void TearDown() override
    {
        screen.reset();
        RetailScreenFixture::TearDown();
        TDMTicketPrinter::FreeSharedEventAlerter();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        sink.reset();
        scheduler.reset();
    }

    // An open sale of two lines with the weights and the ship-to address given.
    int openSale(int serial, int gross = 9000, int tare = 3000)
    {
        storeSale(serial, -1, {10.00, 2.75});
        db()->execSQL("UPDATE tickets_a SET gross = :g, tare = :t, total_tare = :t, net = :n, shipto_contact_email = 'site@acme.example' "
                      "WHERE serial_number = :s",
                      {gross, tare, qAbs(gross - tare), serial});
        return serial;
    }
    int state(int serial) { return count("SELECT parent_serial_number FROM tickets_a WHERE serial_number = :s", {serial}); }
    int signatures(int serial) { return count("SELECT COUNT(*) FROM tickets_a_image_driver_signature WHERE serial_number = :s", {serial}); }
    int jobs() const { return scheduler->completedJobs(QStringLiteral("Retail_Printer")); }
    QString pdfOf(int serial) { return QStringLiteral("%1/Sale %2.pdf").arg(pdfFolder).arg(serial); }
    void print() { screen->ActionSaveAndPrintTicket->trigger(); }
    QStringList told() const
    {
        QStringList texts = answerer->texts();
        texts.removeIf([](const QString &text) { return text.contains("Measurement System"); });
        return texts;
    }

    std::unique_ptr<CupsScheduler> scheduler;
    std::unique_ptr<SmtpSink> sink;
    QTemporaryDir dir;
    QString pdfFolder;
};

TEST_P(SaleCompletion, AMissingWeightIsAskedAboutAndEnterLeavesTheSaleOpen)
{
    const struct {
        int gross, tare;
        const char *question;
    } cases[] = {
        {0, 0, "The Gross and Tare weight are 0"},
        {0, 120, "The Gross weight is 0"},
        {5000, 0, "The Tare weight is 0"},
    };
    int serial = 20;
    for (const auto &c : cases)
        openSale(++serial, c.gross, c.tare);
    makeScreen();
    answerer.reset();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        const int sale = serial - int(std::size(cases)) + int(&c - cases) + 1;
        goToSale(sale);
        EnterAnswer enter;
        print();
        EXPECT_EQ(enter.texts, QStringList{QString::fromLatin1(c.question) + ".\n\nAre you sure you want to Print?"});
        EXPECT_EQ(state(sale), -1);
        EXPECT_FALSE(QFileInfo::exists(pdfOf(sale)));
    }
    EXPECT_EQ(ZeroWeightWarning(9000, 3000), QString());
}

TEST_P(SaleCompletion, PrintCompletesTheSalePrintsItWritesItsPdfAndMailsIt)
{
    openSale(31);
    const QDateTime before = db()->execSQLScalar("SELECT ticket_date FROM tickets_a WHERE serial_number = 31").toDateTime();
    makeScreen();
    goToSale(31);
    print();
    EXPECT_EQ(told(), QStringList()) << "two weights: no question";
    EXPECT_EQ(state(31), -2);
    EXPECT_NE(db()->execSQLScalar("SELECT ticket_date FROM tickets_a WHERE serial_number = 31").toDateTime(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 31"), 2);
    EXPECT_EQ(pdfPages(pdfOf(31)), 1);
    ASSERT_TRUE(WaitFor([&] { return jobs() == 1; }, 60000));
    ASSERT_TRUE(WaitFor([&] { return sink->messages().size() == 1; }, 20000));
    const QByteArray mail = sink->messages().front();
    EXPECT_TRUE(mail.contains("Subject: Retail R-31")) << mail.left(400).toStdString();
    EXPECT_EQ(AttachedFileNames(mail), QStringList{"Sale 31.pdf"});
    EXPECT_TRUE(sink->commandLines().contains("RCPT TO:<site@acme.example>"));
    EXPECT_EQ(screen->RememberedSerialNumber, 31);
    EXPECT_EQ(screen->RememberedTicketTableName, "tickets_a");
}

// A new retail site: nobody opened the Ticket Printers tile, so this computer has no printer row.
// The first sale's Print makes it (the default printer, the retail layout, a PDF copy), prints on
// it and tells the operator so.
TEST_P(SaleCompletion, AFirstSaleOnANewSiteMakesThisComputersPrinterRowAndSaysItPrinted)
{
    changeSettings([](TWeighOutSettings &settings) { settings.WeighOutViewType = 5; });
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    DMLookupTables->LoadTicketPrinters();
    openSale(41);
    makeScreen();
    goToSale(41);
    print();
    EXPECT_EQ(state(41), -2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'tickets_a' AND machine_id = :m "
                    "AND printer_name = 'Retail_Printer' AND report_file_name = 'default_ticket_retail-2021.fr3'",
                    {TDMDatabase::GetMachineID()}),
              1);
    EXPECT_TRUE(WaitFor([&] { return jobs() == 1; }, 60000)) << told().join('\n').toStdString();
    const QStringList alerts = ShownAlertTexts().filter(QStringLiteral("Print: "));
    ASSERT_FALSE(alerts.isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(alerts.last(), "Print: Ticket 41 has been printed.");
}

TEST_P(SaleCompletion, OnlyASignatureDrawnForTheSaleIsStoredWithIt)
{
    changeSettings([](TWeighOutSettings &settings) { settings.SignatureCaptureEnabled = true; });
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, description, use_image_driver_signature) VALUES ('SIGNED', 'Stored signature', 1)");
    openSale(41);
    openSale(42);
    db()->execSQL("UPDATE tickets_a SET truck_id = 'SIGNED' WHERE serial_number = 42");
    FakePadScript script;
    const FakePadInstalled pad(script);
    makeScreen();
    goToSale(41);
    print();
    EXPECT_EQ(script.captures.size(), 1);
    EXPECT_TRUE(script.captures.value(0).contains("Scale Weight: 9000  Inbound: 3000  Net: 6000")) << script.captures.value(0).toStdString();
    EXPECT_EQ(signatures(41), 1);
    // The truck's stored signature stands for the driver: nothing is drawn, and sale A's
    // signature does not go with sale B.
    goToSale(42);
    print();
    EXPECT_EQ(script.captures.size(), 1);
    EXPECT_EQ(state(42), -2);
    EXPECT_EQ(signatures(42), 0);
}

TEST_P(SaleCompletion, TheOutboundPicturesGoWithTheCompletedSale)
{
    openSale(51);
    makeScreen();
    StandInSnapshots cameras(3);
    screen->SnapshotSource = &cameras;
    goToSale(51);
    print();
    EXPECT_EQ(cameras.requests, QStringList{"2 1/2"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment WHERE serial_number = 51 AND mime_type = 'image/jpeg'"), 3);
    EXPECT_EQ(state(51), -2);
    screen->SnapshotSource = nullptr;
}

TEST_P(SaleCompletion, PicturesThatCannotBeStoredAreToldAndTheSaleIsStillComplete)
{
    openSale(61);
    makeScreen();
    StandInSnapshots cameras(2);
    screen->SnapshotSource = &cameras;
    db()->execSQL("DROP TABLE tickets_a_attachment");
    goToSale(61);
    print();
    ASSERT_EQ(told().size(), 1) << told().join('|').toStdString();
    EXPECT_TRUE(told().front().startsWith("The Sale was saved as complete, but storing the pictures failed")) << told().front().toStdString();
    EXPECT_EQ(state(61), -2);
    // It can be printed again from the complete list.
    EXPECT_FALSE(QFileInfo::exists(pdfOf(61)));
    screen->ActionCompleteTickets->trigger();
    ASSERT_TRUE(headers()->locate(QStringLiteral("serial_number"), 61));
    answerer->setClosesOtherDialogs(false);
    PreviewCloser closer;
    print();
    EXPECT_EQ(closer.closed(), 1);
    screen->SnapshotSource = nullptr;
}

TEST_P(SaleCompletion, ARefusedSignatureLeavesTheSaleOpenWithItsLinesAndUnprinted)
{
    changeSettings([](TWeighOutSettings &settings) { settings.SignatureCaptureEnabled = true; });
    if (GetParam() == TicketEngine::SQLite) {
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON tickets_a_image_driver_signature "
                      "BEGIN SELECT RAISE(ABORT, 'signatures are refused here'); END");
    } else {
        db()->execSQL("CREATE OR REPLACE FUNCTION refuse_signature() RETURNS trigger AS $$ BEGIN "
                      "RAISE EXCEPTION 'signatures are refused here'; END; $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON tickets_a_image_driver_signature "
                      "FOR EACH ROW EXECUTE FUNCTION refuse_signature()");
    }
    openSale(71);
    FakePadScript script;
    const FakePadInstalled pad(script);
    makeScreen();
    goToSale(71);
    print();
    ASSERT_EQ(told().size(), 1) << told().join('|').toStdString();
    EXPECT_TRUE(told().front().startsWith("The Sale was not completed: storing the driver's signature failed")) << told().front().toStdString();
    EXPECT_TRUE(told().front().contains("signatures are refused here"));
    EXPECT_EQ(state(71), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 71"), 2);
    EXPECT_EQ(signatures(71), 0);
    EXPECT_FALSE(QFileInfo::exists(pdfOf(71)));
    EXPECT_EQ(jobs(), 0);
    // The open list shows it again, ready for another try.
    EXPECT_TRUE(headers()->locate(QStringLiteral("serial_number"), 71));
    EXPECT_EQ(headers()->fieldByName("parent_serial_number")->asInteger(), -1);
}

TEST_P(SaleCompletion, TheCompleteListReprintsAndMailsTheCheckedSalesInTextOrder)
{
    for (int serial : {9, 10, 100, 11})
        storeSale(serial, -2, {5.00});
    makeScreen();
    screen->ActionCompleteTickets->trigger();
    Ui::GridTableView *view = screen->TicketGrid()->cxGridFrameQGridDBTableView1;
    const auto rowOf = [&](int serial) {
        for (int r = 0; r < headers()->recordCount(); ++r)
            if (headers()->valueAt(r, headers()->fieldByName("serial_number")).toInt() == serial)
                return r;
        return -1;
    };
    view->clearSelection();
    goToSale(11);
    EXPECT_EQ(screen->CollectSelectedTickets(view), 1);
    EXPECT_EQ(screen->SelectedTickets, QStringList{"11"});
    view->selectRecords({rowOf(9), rowOf(10), rowOf(100)});
    EXPECT_EQ(screen->CollectSelectedTickets(view), 3);
    EXPECT_EQ(screen->SelectedTickets, (QStringList{"10", "100", "9"}));
    EXPECT_EQ(screen->SelectedTicketNumbers.value("100"), 100);

    InstallMailComposeDialog();
    answerer->setClosesOtherDialogs(false);
    for (const char *name : {"Sale 9.pdf", "Sale 10.pdf", "Sale 100.pdf"})
        QFile::remove(pdfFolder + "/" + name);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    ASSERT_TRUE(screen->ActionEmail->isEnabled());
    screen->ActionEmail->trigger();
    EXPECT_EQ(send.shown, 1);
    for (int serial : {9, 10, 100})
        EXPECT_EQ(pdfPages(pdfOf(serial)), 1) << serial;
    ASSERT_TRUE(WaitFor([&] { return sink->messages().size() == 1; }, 20000));
    EXPECT_EQ(AttachedFileNames(sink->messages().front()).size(), 3);
}

TEST_P(SaleCompletion, MailWaitsForTheSaleToBeSaved)
{
    openSale(81);
    makeScreen();
    goToSale(81);
    headers()->edit();
    headers()->fieldByName("note")->setAsString("typed");
    screen->ActionEmail->setEnabled(true);
    screen->ActionEmail->trigger();
    EXPECT_EQ(told(), QStringList{"The current Ticket must be saved before emailing."});
    QTest::qWait(200);
    EXPECT_TRUE(sink->messages().isEmpty());
}

// A computer with no printer at all: the sale is completed, nothing is printed or previewed,
// whether the row asks for the preview or not (the standard and agricultural screens' rule), and
// the operator is told why.
TEST_P(SaleCompletion, WithNoPrinterOnTheComputerASaleIsNeitherPrintedNorPreviewed)
{
    Report::SetReportPrinterSource([] { return QStringList(); });
    Report::FillReportPrinters();
    int serial = 60;
    for (const int preview : {1, 0}) {
        SCOPED_TRACE(preview ? "the row asks for the preview" : "the row prints on paper");
        db()->execSQL("UPDATE vndrel30_ticket_number_printer SET pdf_write = 0, preview = :p", {preview});
        DMLookupTables->LoadTicketPrinters();
        openSale(++serial);
        makeScreen();
        goToSale(serial);
        int previews = 0;
        QTimer watcher;
        watcher.setInterval(50);
        QObject::connect(&watcher, &QTimer::timeout, [&previews] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->windowTitle().startsWith(QLatin1String("Preview"))) {
                ++previews;
                modal->close();
            }
        });
        watcher.start();
        print();
        watcher.stop();
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(state(serial), -2) << "the sale is stored";
        const QStringList alerts = ShownAlertTexts().filter(QStringLiteral("Print: "));
        ASSERT_FALSE(alerts.isEmpty()) << told().join('\n').toStdString();
        EXPECT_EQ(alerts.last(), QStringLiteral("Print: Ticket %1 was not printed: no printer is set up on this computer, the ticket is stored.").arg(serial));
        screen.reset();
    }
    QTest::qWait(500);
    EXPECT_EQ(jobs(), 0);
}

// Email on the screen ends in "sent" or in why not, on screen and in the program's log: mail
// switched off (a computer without mail settings), a mail server that does not answer, no printer row to write the files with.
TEST_P(SaleCompletion, MailThatCannotGoSaysWhyOnScreenAndInTheLog)
{
    storeSale(91, -2, {5.00});
    quint16 closedPort = 0;
    {
        QTcpServer vacated;
        ASSERT_TRUE(vacated.listen(QHostAddress::LocalHost));
        closedPort = vacated.serverPort();
    }
    const struct {
        const char *name;
        std::function<void()> arrange;
        QString reason;
    } cases[] = {
        {"mail off",
         [] {
             TDMEmailSettings settings;
             settings.IdSMTPSettings.Tag = 0;
         },
         "Email is not set up: switch it on (Enabled) on the Email page of the settings."},
        {"server silent",
         [&] {
             TDMEmailSettings settings;
             settings.IdSMTPSettings.Port = closedPort;
         },
         QString("The mail server 127.0.0.1 (port %1) does not answer.").arg(closedPort)},
        {"no printer row",
         [this] {
             db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
             DMLookupTables->LoadTicketPrinters();
         },
         "No ticket printer is set up for this ticket table on this computer: set one up in the Ticket Printers tile."},
    };
    InstallMailComposeDialog();
    answerer->setClosesOtherDialogs(false);
    DMLog = new TDMLog;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendMailToSink(*sink);
        c.arrange();
        makeScreen();
        screen->ActionCompleteTickets->trigger();
        goToSale(91);
        const int alertsBefore = int(ShownAlertTexts().size());
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        // Email is at hand whatever the mail settings: a greyed button would tell nothing.
        ASSERT_TRUE(screen->ActionEmail->isEnabled());
        screen->cxButtonEmail->click();
        // On a server with event alerts, the notes of tickets changed meanwhile ("Database: ...")
        // come and go beside the mail's answer; they are not what this asks about.
        QStringList alerts = ShownAlertTexts().mid(alertsBefore);
        alerts.removeIf([](const QString &text) { return text.startsWith(QLatin1String("Database:")); });
        ASSERT_EQ(alerts.size(), 1) << told().join('|').toStdString() << " / " << ShownAlertTexts().mid(alertsBefore).join('|').toStdString();
        EXPECT_EQ(alerts.front(), "Error: Email has not been sent.\n\n" + c.reason);
        QStringList logged;
        Data::Dataset *rows = DMLog->FDMemTableLog;
        rows->first();
        for (int r = 0; r < rows->recordCount(); ++r, rows->next())
            logged << rows->fieldByName("Category")->asString() + "|" + rows->fieldByName("Message3")->asString();
        EXPECT_TRUE(logged.contains("Email|" + c.reason)) << logged.join('\n').toStdString();
        screen.reset();
    }
    delete DMLog;
    DMLog = nullptr;
    EXPECT_TRUE(sink->messages().isEmpty());
}

// What became of each sale stays on the main window's status bar after its alert has gone, until
// the next result takes its place: a sale filed as PDF only, then its mail from the complete
// list, then a mail that cannot go.
TEST_P(SaleCompletion, EachResultStaysOnTheStatusBarUntilTheNext)
{
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET enabled = 0");
    DMLookupTables->LoadTicketPrinters();
    openSale(61);
    // Nobody to mail the sale to on Print.
    db()->execSQL("UPDATE tickets_a SET shipto_contact_email = NULL WHERE serial_number = 61");
    const std::unique_ptr<TFormMain> main(Ui::Create<TFormMain>());
    Ui::StatusTextPanel *note = main->dxStatusBar1->textPanel(9);
    ASSERT_NE(note, nullptr);
    makeScreen();
    goToSale(61);
    print();
    ASSERT_EQ(state(61), -2);
    EXPECT_EQ(note->panelText(), "Ticket 61 has been filed as PDF (not printed on paper).");
    EXPECT_FALSE(note->isHidden());
    ASSERT_TRUE(WaitFor([] { return DMAlertWindowHelpers->dxAlertWindowManager1->count() == 0; }, 20000)) << "the alert goes by itself";
    EXPECT_EQ(note->panelText(), "Ticket 61 has been filed as PDF (not printed on paper).") << "the note stays";

    InstallMailComposeDialog();
    answerer->setClosesOtherDialogs(false);
    screen->ActionCompleteTickets->trigger();
    goToSale(61);
    {
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        screen->cxButtonEmail->click();
        ASSERT_TRUE(WaitFor([&] { return sink->messages().size() == 1; }, 20000));
    }
    EXPECT_TRUE(WaitFor([&] { return note->panelText() == "Your email has been sent to: office@acme.example"; }, 5000)) << note->panelText().toStdString();

    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Tag = 0;
    }
    screen->cxButtonEmail->click();
    EXPECT_EQ(note->panelText(), "Email has not been sent. " + TDMEmailSettings::NotSetUpText());
    EXPECT_EQ(note->toolTip(), "Email has not been sent.\n\n" + TDMEmailSettings::NotSetUpText()) << "told whole in the tooltip";
    screen.reset();
}

// What a desktop shows does not hang on the engine: these run on the embedded one only.
using SaleCompletionOnTheDesktop = SaleCompletion;

// The counter in the main window on a 1366 x 768 and on a 1024 x 600 desktop, as its tile opens
// it: what became of a sale printed with the Print button (its mail sent) stays on the status
// bar, whole, after its alert has gone, until the next sale's result (filed as PDF, nobody to
// mail) takes its place. The computer's figures make way for a note; the window keeps the
// screen's width.
TEST_P(SaleCompletionOnTheDesktop, OnASmallOrOfficeScreenEachResultStaysWholeOnTheStatusBarUntilTheNext)
{
    if (ScreenSize() != OfficeScreen && ScreenSize() != SmallScreen) {
        for (const QSize size : {OfficeScreen, SmallScreen}) {
            const ScreenSizeRun run = RunCurrentTestOnScreen(size);
            EXPECT_TRUE(run.passed) << size.width() << " x " << size.height() << ":\n" << run.output.toStdString();
        }
        return;
    }
    const QSize desktop = ScreenSize();
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET enabled = 0");
    DMLookupTables->LoadTicketPrinters();
    openSale(71);
    openSale(72);
    db()->execSQL("UPDATE tickets_a SET shipto_contact_email = NULL WHERE serial_number = 72");
    const std::unique_ptr<TFormMain> main(Ui::Create<TFormMain>());
    main->showMaximized();
    ASSERT_TRUE(waitUntil([&] { return main->frameGeometry().size() == desktop; }));
    makeScreen();
    Ui::TileItem *tile = main->dxTileControl1ItemTicket;
    tile->setDetail(screen.get());
    main->dxTileControl1->activateDetail(tile);
    ASSERT_TRUE(waitUntil([&] { return screen->isVisible() && screen->cxButtonPrint->isVisible(); }));
    const int width = main->width();
    Ui::StatusBar *bar = main->dxStatusBar1;
    Ui::StatusTextPanel *note = bar->textPanel(9);
    ASSERT_NE(note, nullptr);
    // Laid out again, and placed by the window manager, on its own time.
    const auto settle = [] {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
    };
    const auto expectWhole = [&](const QString &text, const char *when) {
        EXPECT_EQ(note->panelText().toStdString(), text.toStdString()) << when;
        EXPECT_EQ(note->text().toStdString(), text.toStdString()) << when << ": shown whole, no ellipsis";
        EXPECT_TRUE(note->isVisible()) << when;
        EXPECT_GE(note->contentsRect().width(), note->fontMetrics().horizontalAdvance(text)) << when;
        EXPECT_TRUE(bar->rect().contains(QRect(note->mapTo(bar, QPoint(0, 0)), note->size()))) << when;
        EXPECT_EQ(main->width(), width) << when << ": the window keeps the screen's width";
    };
    EXPECT_EQ(screen->cxButtonEmail->isEnabled(), screen->ActionEmail->isEnabled()) << "the Email button looks as its action is";

    const QString sent = QStringLiteral("Your email has been sent to: site@acme.example");
    goToSale(71);
    screen->cxButtonPrint->click();
    ASSERT_EQ(state(71), -2);
    ASSERT_TRUE(WaitFor([&] { return note->panelText() == sent; }, 20000)) << note->panelText().toStdString();
    settle();
    expectWhole(sent, "after the first sale");
    shoot(main.get(), qPrintable(QStringLiteral("retail-result-note-%1.png").arg(desktop.width())));
    ASSERT_TRUE(WaitFor([] { return DMAlertWindowHelpers->dxAlertWindowManager1->count() == 0; }, 20000)) << "the alerts go by themselves";
    settle();
    expectWhole(sent, "after its alert went");

    goToSale(72);
    screen->cxButtonPrint->click();
    ASSERT_EQ(state(72), -2);
    settle();
    expectWhole("Ticket 72 has been filed as PDF (not printed on paper).", "after the next sale");
    // The fixture owns the screen: the window gives it back before it goes.
    tile->setDetail(nullptr);
    screen->setParent(nullptr);
}

// On an X11 desktop at 1366 x 768: the question for a sale without gross weight, answered Yes
// with the Print button, the sale in the complete list afterwards with its printed file, and the
// pictures of its line.
TEST_P(SaleCompletionOnTheDesktop, OnTheDesktopASaleWithoutGrossIsAskedAboutPrintedAndListedComplete)
{
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    InstallAttachmentViewers();
    openSale(161, 0, 3000);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->isVisible() && screen->cxButtonPrint->isVisible(); }));
    goToSale(161);
    answerer.reset();
    QString question;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget());
        if (!dialog || !question.isEmpty())
            return;
        question = dialog->message();
        shoot(dialog, "retail-zero-weight-question.png");
        dialog->press(Ui::mbYes);
    });
    answer.start();
    screen->cxButtonPrint->click();
    answer.stop();
    EXPECT_EQ(question, "The Gross weight is 0.\n\nAre you sure you want to Print?");
    EXPECT_EQ(state(161), -2);
    ASSERT_EQ(pdfPages(pdfOf(161)), 1);
    keepFile(pdfOf(161), "retail-printed-sale.pdf");

    screen->cxButtonComplete->click();
    ASSERT_TRUE(waitUntil([&] { return headers()->locate(QStringLiteral("serial_number"), 161); }));
    shoot(screen.get(), "retail-complete-list.png");

    // The line's pictures, in their window.
    const QVariant line = items()->fieldByName("serial_number")->value();
    StandInSnapshots cameras(2);
    for (const QByteArray &picture : cameras.Images())
        db()->execSQL("INSERT INTO tickets_a_item_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/jpeg', :d)",
                      {line, picture});
    QSize windowSize;
    QTimer close;
    close.setInterval(50);
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!window || window->windowTitle() != "Images")
            return;
        windowSize = window->size();
        shoot(window, "retail-item-images.png");
        window->reject();
    });
    close.start();
    screen->DataModule()->QueryTicketItemAttachment->close();
    // The button answers once the screen has found the line's pictures, as an operator sees it.
    ASSERT_TRUE(waitUntil([&] { return screen->cxButtonViewImage->isEnabled(); })) << "the pictures' button stays off";
    screen->cxButtonViewImage->click();
    EXPECT_EQ(windowSize, QSize(800, 600));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleCompletion, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SaleCompletionOnTheDesktop, testing::Values(TicketEngine::SQLite), ticketEngineName);
