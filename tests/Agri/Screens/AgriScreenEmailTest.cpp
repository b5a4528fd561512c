// Mailing from the agricultural screen: the tickets chosen in today's ticket list as PDF files,
// a stored ticket as the copies of its mailing printer rows, and a grouped total as an HTML
// page. The mails go through the compose dialog to a loopback SMTP server; the PDFs are read
// back.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/EmailPage.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Reports/Printers/DMPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/Operator/Alerts.h"
#include "support/TableTaken.h"
#include "support/WaitFor.h"

namespace {

// Runs each test once for every engine it is instantiated with. Each test has a fixture object of
// its own, so its folder, its sink and the mails counted in it start empty. A test first stores
// its printer rows and tickets where it can, then opens the screen, so that the screen reads them
// on opening.
class AgriScreenEmail : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        // The settings file outlives a test, so it is removed both before and after each one;
        // otherwise the mail settings of one test would reach the next.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        // The global printer module belongs to this fixture. It stays in place until the base's
        // TearDown has run and is deleted and cleared only then.
        DMPrinter = new TDMPrinter(nullptr);
        ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
        InstallOrderModuleLists();
        InstallMailComposeDialog();
        makeDatabase(GetParam(), {QStringLiteral("grain_a"), QStringLiteral("grain_b")});
        // A skip or a fatal failure inside makeDatabase returns only from that function, so SetUp
        // has to look for it itself before it uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        DMDatabase->SchemaUpdateEnabled = true;
        UpdateMasterDataSchemas();
        // The first opening makes the ticket tables.
        makeScreen();
        // This screen served only to create the tables. Each test opens its own after its rows are
        // in place.
        screen.reset();
        // These three values make up the subject the mail of one ticket is expected to have: label
        // 'Ticket', prefix 'T' and separator '-' give "Ticket T-7" for number 7.
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket', prefix = 'T', prefix_seperator = '-'");
        // Starts from no printer rows, so that only those a test adds can write or mail a copy.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        SendMailToSink(sink);
    }
    void TearDown() override
    {
        AgriScreenFixture::TearDown();
        delete DMPrinter;
        DMPrinter = nullptr;
        QFile::remove(TDMEmailSettings::SettingsFileName());
    }

    // The defaults are a row for grain_a that mails its copy. A test names only what differs, as
    // in {.folder = "kept", .pdfEmail = 0}. The folder is relative to the temporary directory, and
    // %ld in the format takes the ticket number, so 7 gives 7.pdf.
    struct PrinterRow {
        QString table = QStringLiteral("grain_a");
        QString folder = QStringLiteral("pdf");
        QString format = QStringLiteral("%ld.pdf");
        int pdfEmail = 1;
    };
    void addPrinter(const PrinterRow &row)
    {
        // The row is not enabled and has pdf_write at 0, so a PDF found in its folder comes from
        // the mailing and not from ordinary printing. The report path leads to the small layout
        // that SetUp wrote.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name, preview, pdf_open) "
                      "VALUES (:t, :m, 'Grain_Printer', 'Row', 2, 0, 0, :x, :f, :n, 1, :rp, 'ticket.fr3', 0, 0)",
                      {row.table, TDMDatabase::GetMachineID(), row.pdfEmail, dir.filePath(row.folder), row.format, dir.path()});
    }
    // The screen's printer rows are this one alone.
    void onlyPrinter(const PrinterRow &row)
    {
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        addPrinter(row);
        // An open list keeps the rows it has read, so it is closed and opened to read the new row.
        // The screen must therefore exist before this is called.
        screen->TicketPrinterList->close();
        screen->TicketPrinterList->open();
    }
    // A ticket of today in the table, of customer A; its serial number (the database's own
    // unless one is given).
    int storeTicket(const QString &table, int ticketNumber, int serial = 0)
    {
        // The weights agree with each other: gross 36500 less tare 14000 is net 22500. The ticket
        // number must be unique in its table within a test, because the serial number is looked up
        // by it at the end.
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime now(QDate::currentDate(), QTime(10, 0));
        const QString columns = QStringLiteral("ml_uuid, ticket_number, ticket_date, ticket_date_date, truck_id, customer_id, company_id, "
                                               "tare, net, gross, material_code");
        const QString values = QStringLiteral("{ fn CONVERT(:u, uuid) }, :n, :d, :dd, 'T1', 'A', '1', 14000, 22500, 36500, 'WHEAT'");
        const QVariantList bound = {uuid, ticketNumber, now, now.date().toString(Qt::ISODate)};
        // The given serial number comes first in the column list, so it is also put in front of
        // the bound values. Without one the column is left out and the database assigns the
        // number.
        if (serial > 0)
            db()->execSQL(QStringLiteral("INSERT INTO %1 (serial_number, %2) VALUES (:s, %3)").arg(table, columns, values), QVariantList{serial} + bound);
        else
            db()->execSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values), bound);
        return db()->execSQLScalar(QStringLiteral("SELECT serial_number FROM %1 WHERE ticket_number = :n").arg(table), {ticketNumber}).toInt();
    }
    Ui::GridTableView *ticketList() const { return screen->cxGridTotalsByDateDBTableView[TFrameTicketAgri::TicketListLevel]; }
    Data::Dataset *listedTickets() const { return screen->DataModule()->DataSourceTicket->dataSet(); }
    // The daily totals show the ticket list of the table, read again for the day.
    void showTicketList(const QString &table = QStringLiteral("grain_a"))
    {
        // Call it again after storing tickets, as the list shows what was read last. Its ASSERT
        // leaves only this function, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        QComboBox *tables = screen->cxLookupComboBoxDailyTotalsTableName;
        tables->setCurrentIndex(tables->findData(table));
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentIndex(screen->cxComboBoxDailyTotalsGroupByName->findText("Ticket List"));
        ASSERT_EQ(screen->cxGridTotalsByDate->activeView(), ticketList());
        screen->cxDateEditDailyTotalsFilterDate->setDate(QDate::currentDate());
        // Setting the date from code closes no calendar, so the close-up handler is called
        // directly to make the list read that day.
        screen->cxDateEditFilterDatePropertiesCloseUp();
    }
    // The list's records of these serial numbers, in this order.
    QList<int> recordsOf(const QList<int> &serials) const
    {
        Data::Dataset *tickets = listedTickets();
        const Data::Field *serial = tickets->fieldByName("serial_number");
        QList<int> records;
        // The wanted serial numbers form the outer loop, so the result keeps the caller's order
        // and not that of the list. A serial number that is not listed adds nothing, and the
        // result is then shorter than the request.
        for (int wanted : serials)
            for (int record = 0; record < tickets->recordCount(); ++record)
                if (tickets->valueAt(record, serial).toInt() == wanted)
                    records << record;
        return records;
    }
    // The e-mail button of the totals, the compose dialog answered; what it showed.
    struct Composed {
        // Counts how often the dialog opened. At 0 the other members stay empty, so a test that
        // expects no mail checks this one.
        int shown = 0;
        QString subject;
        QString body;
        QString to;
        QStringList attachments;
    };
    Composed mailFromTotals(bool send) { return compose(send, [&] { screen->cxButtonDailyTotalsEmail->click(); }); }
    // The callback runs while the action has the dialog open, and the answer then sends or cancels
    // it. The action must be done with the dialog when it returns, because the count is read
    // straight after it.
    Composed compose(bool send, const std::function<void()> &action)
    {
        Composed seen;
        ComposeAnswer answer(send, [&seen](TFormSendEmail &dialog) {
            seen.subject = dialog.cxTextEditSubject->text();
            seen.body = dialog.cxMemoMessage->toPlainText();
            seen.to = dialog.cxMRUEditTo->currentText();
            for (int row = 0; row < dialog.dxListViewControl1->count(); ++row)
                seen.attachments << dialog.dxListViewControl1->item(row)->text();
            // Entered only after the proposed recipient has been recorded; the other way round,
            // each test would see this address in place of what the program filled in.
            dialog.cxMRUEditTo->setEditText("office@farm.example");
        });
        action();
        seen.shown = answer.shown;
        return seen;
    }
    // The argument is the number of mails in the sink before the action, which is also the index
    // of the first new one: with 2 mails there before, the new one is at index 2. After 20 seconds
    // without a mail the result is empty, so the caller's comparison fails instead of reading past
    // the end.
    QByteArray nextMail(qsizetype before)
    {
        if (!WaitFor([&] { return sink.messages().size() > before; }, 20000))
            return {};
        return sink.messages().at(before);
    }
    // Reads the first page only. A file that does not load gives a text with its path, so the
    // failed expectation shows which PDF was missing or unreadable.
    QString pdfText(const QString &path)
    {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            return QStringLiteral("<no PDF at %1>").arg(path);
        return document.getAllText(0).text();
    }
    // A PDF of another ticket under the name.
    void writeStaleCopy(const QString &path)
    {
        // The writer does not create folders, so the path is made first. The painter is declared
        // after the writer and so destroyed before it, which finishes the page; the PDF is
        // complete when the function returns.
        QDir().mkpath(QFileInfo(path).path());
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 400), QStringLiteral("Old copy from another table"));
    }
    // Pass the number of texts counted before the action, so that messages from earlier steps are
    // left out.
    QStringList messagesShown(qsizetype from) const { return answerer->texts().mid(from); }

    QTemporaryDir dir;
    SmtpSink sink;
};

TEST_P(AgriScreenEmail, TheChosenTicketsGoInOneMailInSerialOrderWithTheirNumbers)
{
    addPrinter({});
    const int first = storeTicket("grain_a", 7);
    const int second = storeTicket("grain_a", 8);
    const int third = storeTicket("grain_a", 9);
    // Serial number 9 carries ticket 90 and serial number 10 carries ticket 100. In numeric order
    // 90 would come first; as text "10" sorts before "9", so the second case expects 100 before
    // 90.
    storeTicket("grain_a", 90, 9);
    storeTicket("grain_a", 100, 10);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    // All five tickets must be listed, or recordsOf would silently choose fewer rows than a case
    // names.
    ASSERT_EQ(listedTickets()->recordCount(), 5);
    struct Case {
        const char *what;
        QList<int> chosen;
        QStringList attachments;
        QString body;
    };
    const Case cases[] = {
        {"three tickets chosen out of order", {third, first, second}, {"7.pdf", "8.pdf", "9.pdf"}, "7, 8, 9"},
        {"serial numbers in text order", {9, 10}, {"100.pdf", "90.pdf"}, "100, 90"},
    };
    for (const Case &c : cases) {
        ticketList()->selectRecords(recordsOf(c.chosen));
        // The sink keeps the mails of the earlier cases, so the count is taken anew for each one.
        const qsizetype before = sink.messages().size();
        const Composed seen = mailFromTotals(true);
        EXPECT_EQ(seen.shown, 1) << c.what;
        EXPECT_EQ(seen.subject, "Tickets") << c.what;
        EXPECT_EQ(seen.body.trimmed(), c.body) << c.what;
        EXPECT_TRUE(seen.to.isEmpty()) << c.what << ": no recipient is added";
        const QByteArray mail = nextMail(before);
        EXPECT_EQ(AttachedFileNames(mail), c.attachments) << c.what;
        EXPECT_TRUE(mail.contains("Subject: Tickets")) << c.what;
    }
    EXPECT_TRUE(pdfText(dir.filePath("pdf/7.pdf")).contains("Ticket 7"));
    EXPECT_TRUE(pdfText(dir.filePath("pdf/100.pdf")).contains("Ticket 100"));
}

TEST_P(AgriScreenEmail, OneOrNoChosenRowMailsTheCurrentRowAndAnEmptyListNothing)
{
    addPrinter({});
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    const qsizetype shown = answerer->texts().size();
    EXPECT_EQ(mailFromTotals(true).shown, 0) << "an empty list opens no mail";
    EXPECT_EQ(messagesShown(shown), QStringList{"There is no ticket in the ticket list to e-mail."});
    // An empty list has no ticket number, and a copy made from it all the same would be named for
    // 0.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pdf/0.pdf")));

    storeTicket("grain_a", 41);
    const int current = storeTicket("grain_a", 42);
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    // Ticket 41 is there so that a wrong row would show. With nothing chosen, and with just the
    // row of 42 chosen, the mail must hold 42.pdf alone.
    for (const QList<int> &chosen : {QList<int>{}, QList<int>{recordsOf({current})}}) {
        ticketList()->selectRecords(chosen);
        // The current row is set after the selection, so that it is ticket 42 whatever the
        // selecting did to it.
        ASSERT_TRUE(listedTickets()->locate("serial_number", current));
        const qsizetype before = sink.messages().size();
        EXPECT_EQ(mailFromTotals(true).shown, 1);
        EXPECT_EQ(AttachedFileNames(nextMail(before)), QStringList{"42.pdf"}) << chosen.size() << " chosen";
    }
}

TEST_P(AgriScreenEmail, NameFormatsGetTheirExtensionAsEachRoadTestsIt)
{
    const int serial = storeTicket("grain_a", 1234);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    struct Case {
        const char *format;
        const char *oneTicket;
        const char *chosenTickets;
    };
    // The roads differ in the third case: for one ticket ".PDF" counts as an extension and the
    // name stays T1234.PDF, while for chosen tickets the test minds the case and ".pdf" is added.
    // An empty format, or one with %s in place of %ld, gives the plain number on both roads,
    // without the T.
    const Case cases[] = {
        {"", "1234.pdf", "1234.pdf"},
        {"T%ld", "T1234.pdf", "T1234.pdf"},
        {"T%ld.PDF", "T1234.PDF", "T1234.PDF.pdf"},
        {"T%s.pdf", "1234.pdf", "1234.pdf"},
    };
    for (const Case &c : cases) {
        // The folder is emptied before each road, so the file found in it was written by that road
        // and not left by the one before.
        QDir(dir.filePath("pdf")).removeRecursively();
        onlyPrinter({.format = QString::fromLatin1(c.format)});
        // Cancelled: nothing is sent, the copies stay.
        const Composed one = compose(false, [&] { screen->EmailTicketAsPdf(serial, "grain_a", true); });
        EXPECT_EQ(one.attachments.size(), 1) << c.format;
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("pdf/") + c.oneTicket)))
            << c.format << ": " << QDir(dir.filePath("pdf")).entryList(QDir::Files).join(",").toStdString();
        QDir(dir.filePath("pdf")).removeRecursively();
        EXPECT_EQ(mailFromTotals(false).shown, 1) << c.format;
        EXPECT_EQ(QDir(dir.filePath("pdf")).entryList(QDir::Files), QStringList{QString::fromLatin1(c.chosenTickets)}) << c.format;
    }
    // The condition is never true, so this simply waits half a second. A mail sent in spite of the
    // cancelling gets that time to arrive before the sink is checked.
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(sink.messages().isEmpty()) << "a cancelled mail is not sent";
}

TEST_P(AgriScreenEmail, AStaleCopyOfTheSameNameIsWrittenAfreshOnBothRoads)
{
    addPrinter({});
    const int serial = storeTicket("grain_a", 1234);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"one ticket", [&] { screen->EmailTicketAsPdf(serial, "grain_a", true); }},
        {"the chosen tickets", [&] { screen->cxButtonDailyTotalsEmail->click(); }},
    };
    for (const auto &[road, mail] : roads) {
        writeStaleCopy(dir.filePath("pdf/1234.pdf"));
        // The old text must be readable first; if it were not, its absence after the mailing would
        // prove nothing.
        ASSERT_TRUE(pdfText(dir.filePath("pdf/1234.pdf")).contains("Old copy")) << road;
        const qsizetype before = sink.messages().size();
        EXPECT_EQ(compose(true, mail).shown, 1) << road;
        EXPECT_EQ(AttachedFileNames(nextMail(before)), QStringList{"1234.pdf"}) << road;
        const QString text = pdfText(dir.filePath("pdf/1234.pdf"));
        EXPECT_TRUE(text.contains("Ticket 1234")) << road << ": " << text.toStdString();
        EXPECT_FALSE(text.contains("Old copy")) << road;
    }
}

TEST_P(AgriScreenEmail, TheChosenTicketsAreThoseOfTheTableTheListShows)
{
    // Each table's row writes to a folder of its own, and the two tables share no ticket number.
    // The folder thus tells whose printer rows were used, and the file name whose tickets were
    // mailed.
    addPrinter({.folder = "a"});
    addPrinter({.table = "grain_b", .folder = "b"});
    storeTicket("grain_a", 7);
    storeTicket("grain_a", 8);
    const int b1 = storeTicket("grain_b", 501);
    const int b2 = storeTicket("grain_b", 502);
    makeScreen();
    // The register stays on grain_a while the totals show grain_b, so the two have to be told
    // apart.
    ASSERT_EQ(screen->RegisterTableName->asString(), "grain_a");
    ASSERT_NO_FATAL_FAILURE(showTicketList("grain_b"));
    ticketList()->selectRecords(recordsOf({b1, b2}));
    const qsizetype before = sink.messages().size();
    EXPECT_EQ(mailFromTotals(true).shown, 1);
    EXPECT_EQ(AttachedFileNames(nextMail(before)), (QStringList{"501.pdf", "502.pdf"}));
    EXPECT_TRUE(pdfText(dir.filePath("b/501.pdf")).contains("Ticket 501"));
    EXPECT_TRUE(pdfText(dir.filePath("b/502.pdf")).contains("Ticket 502"));
    EXPECT_FALSE(QDir(dir.filePath("a")).exists()) << "not with the register's printer rows";
    EXPECT_EQ(screen->RegisterTableName->asString(), "grain_a") << "the next ticket is still stored in the screen's table";
}

TEST_P(AgriScreenEmail, ATicketOfABadTableNameIsRefusedBeforeAnyCopy)
{
    addPrinter({});
    makeScreen();
    try {
        screen->EmailTicketAsPdf(1, "grain_a; DROP TABLE grain_a", true);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "a name that is no table's is refused";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("grain_a; DROP TABLE grain_a")) << error.message().toStdString();
    }
    EXPECT_FALSE(QDir(dir.filePath("pdf")).exists());
    // The query itself would fail if the table had been dropped; a count of 0 also shows that the
    // refused call stored nothing.
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(), 0) << "the table is still there";
}

TEST_P(AgriScreenEmail, EmailCompletesTheTicketAndShowsItsMailWithoutARecipient)
{
    addPrinter({});
    addPrinter({.folder = "kept", .pdfEmail = 0});
    // The scale's 30000 becomes the gross weight. With the tare of 8000 entered below, the net
    // weight in the mail must be 22000.
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    const auto load = [&] {
        // Fields can be set only while the record is being edited. From Browse the pad is put into
        // edit; in another state it is left as it is, so that the second round can use the same
        // lambda.
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        pad->fieldByName("truck_id")->setAsString("T1");
        pad->fieldByName("material_code")->setAsString("WHEAT");
        pad->fieldByName("tare")->setAsInteger(8000);
    };
    struct Case {
        const char *what;
        bool send;
    };
    for (const Case &c : {Case{"Send", true}, Case{"Cancel", false}}) {
        load();
        const qsizetype before = sink.messages().size();
        // Counted in each round, because cancelling the mail does not undo the ticket: both rounds
        // must add one row.
        const int stored = db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt();
        const Composed seen = compose(c.send, [&] { screen->ActionEmailTicket->trigger(); });
        ASSERT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM grain_a").toInt(), stored + 1) << c.what << ": stored first";
        // The ticket number is assigned on storing, so the expected subject and file name are
        // built from the stored row.
        const int number = db()->execSQLScalar("SELECT ticket_number FROM grain_a WHERE serial_number = :s", {screen->LastSerialNumber}).toInt();
        ASSERT_GT(number, 0) << c.what;
        const QString name = QStringLiteral("%1.pdf").arg(number);
        EXPECT_EQ(seen.shown, 1) << c.what;
        EXPECT_EQ(seen.subject, QStringLiteral("Ticket T-%1").arg(number)) << c.what;
        EXPECT_TRUE(seen.to.isEmpty()) << c.what << ": no contact, no recipient";
        const QStringList lines = seen.body.split('\n');
        // The date as the desktop writes it.
        EXPECT_TRUE(lines.value(0).startsWith("Date: " + QDate::currentDate().toString(QLocale().dateFormat(QLocale::ShortFormat)) + " "))
            << c.what << ": " << lines.value(0).toStdString();
        EXPECT_TRUE(lines.contains("Truck: T1") && lines.contains("Material: WHEAT") && lines.contains("Net: 22000")
                    && lines.contains("Gross: 30000"))
            << c.what << ": " << seen.body.toStdString();
        EXPECT_EQ(seen.attachments.size(), 1) << c.what << ": only the row that mails its copy";
        EXPECT_TRUE(pdfText(dir.filePath("pdf/" + name)).contains(QStringLiteral("Ticket %1").arg(number))) << c.what << ": the copy stays";
        EXPECT_FALSE(QDir(dir.filePath("kept")).exists()) << c.what;
        // A sent mail is waited for until it arrives. For a cancelled one the wait must run its
        // full second without a new mail.
        if (c.send)
            EXPECT_EQ(AttachedFileNames(nextMail(before)), QStringList{name}) << c.what;
        else
            EXPECT_FALSE(WaitFor([&] { return sink.messages().size() > before; }, 1000)) << c.what << ": nothing is sent";
        EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled()) << c.what;
    }
}

TEST_P(AgriScreenEmail, AGroupedTotalGoesAsAnHtmlPageNamedForItsDay)
{
    storeTicket("grain_a", 7);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    // The ticket list is shown first and then left for a grouping, so the check of the active view
    // proves that the same button now works on a total.
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentIndex(screen->cxComboBoxDailyTotalsGroupByName->findText("Material"));
    ASSERT_NE(screen->cxGridTotalsByDate->activeView(), ticketList());
    // Taken from the date edit as it displays it, because the subject and the page carry the day
    // in that form.
    const QString day = screen->cxDateEditDailyTotalsFilterDate->text();
    const qsizetype before = sink.messages().size();
    const Composed seen = mailFromTotals(true);
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.subject, "Material Total - " + day);
    const QByteArray mail = nextMail(before);
    EXPECT_TRUE(mail.contains("text/html")) << mail.left(2000).toStdString();
    EXPECT_TRUE(QString::fromUtf8(mail).contains("Material Total - " + day));
    // The page must not remain in the documents folder once it has been mailed.
    EXPECT_FALSE(QFileInfo::exists(QDir(TDMFolderUtils().GetDocumentsFolder()).filePath("Material Total.html"))) << "the page goes with the mail";
}

// A screen opened before this computer's mail was set up: switched on on the Email page, the
// daily totals' Email is offered and mails the totals; switched off, it is not offered again.
TEST_P(AgriScreenEmail, TheTotalsEmailOfAnOpenScreenFollowsTheMailSettings)
{
    storeTicket("grain_a", 7);
    SwitchMailOnTheEmailPage(false);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentIndex(screen->cxComboBoxDailyTotalsGroupByName->findText("Material"));
    EXPECT_FALSE(screen->ActionEmailTodaysTotals->isEnabled());
    // The screen is not opened again: its action has to follow the new settings while it stays
    // open.
    SwitchMailOnTheEmailPage(true, &sink);
    ASSERT_TRUE(screen->ActionEmailTodaysTotals->isEnabled());
    const qsizetype before = sink.messages().size();
    EXPECT_EQ(mailFromTotals(true).shown, 1);
    EXPECT_FALSE(nextMail(before).isEmpty()) << "the totals went to the sink";
    SwitchMailOnTheEmailPage(false);
    EXPECT_FALSE(screen->ActionEmailTodaysTotals->isEnabled());
}

// Every grouping of the daily totals lays the panel out again: the Email button keeps the look of
// its action through each, greyed while mail is off and offered while it is on, and a click does
// what the look says (nothing, or the mail of the totals shown).
TEST_P(AgriScreenEmail, TheTotalsEmailButtonLooksAsItsActionIsInEveryGrouping)
{
    storeTicket("grain_a", 7);
    for (const bool on : {false, true}) {
        SwitchMailOnTheEmailPage(on, &sink);
        // Each round opens its screen after the mail setting is made, so this covers the look from
        // opening onwards and not a change under an open screen.
        makeScreen();
        screen->show();
        QComboBox *groupings = screen->cxComboBoxDailyTotalsGroupByName;
        QToolButton *email = screen->cxButtonDailyTotalsEmail;
        for (int grouping = 0; grouping < groupings->count(); ++grouping) {
            groupings->setCurrentIndex(grouping);
            // Lets queued layout work and updates run, so that the button is looked at in its
            // settled state.
            QCoreApplication::processEvents();
            EXPECT_EQ(screen->ActionEmailTodaysTotals->isEnabled(), on) << groupings->itemText(grouping).toStdString();
            EXPECT_EQ(email->isEnabled(), on) << "mail " << (on ? "on" : "off") << ", " << groupings->itemText(grouping).toStdString();
        }
        // Ends on a grouped total, so the click mails totals whichever grouping the loop ended
        // with. With mail off the button is disabled, its click does nothing and the dialog count
        // is 0.
        groupings->setCurrentIndex(groupings->findText("Customer"));
        QCoreApplication::processEvents();
        const qsizetype before = sink.messages().size();
        EXPECT_EQ(mailFromTotals(false).shown, on ? 1 : 0) << "mail " << (on ? "on" : "off");
        EXPECT_EQ(sink.messages().size(), before) << "a mail put aside is not sent";
        screen.reset();
    }
}

// Another copy of the program switched mail off after this screen offered its Email: pressed
// before this copy has heard of it, Email on the ticket list reads the settings as they are then,
// says why no mail can go and writes no PDF; the button is greyed once the file is heard of.
TEST_P(AgriScreenEmail, TheTotalsEmailPressedAfterAnotherCopySwitchedMailOffSaysWhyAndWritesNothing)
{
    storeTicket("grain_a", 7);
    addPrinter({});
    SwitchMailOnTheEmailPage(true, &sink);
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showTicketList());
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    ASSERT_TRUE(email->isEnabled());
    // Nothing here waits between this switch and the click, so the button is pressed while it
    // still looks offered.
    SwitchMailInAnotherCopy(false);
    const qsizetype alerts = ShownAlertTexts().size();
    EXPECT_EQ(mailFromTotals(true).shown, 0);
    EXPECT_EQ(ShownAlertTexts().mid(alerts), QStringList{"Error: Email has not been sent.\n\n" + TDMEmailSettings::NotSetUpText()});
    // A folder that was never made lists no files either, so this holds whether or not the folder
    // exists.
    EXPECT_EQ(QDir(dir.filePath("pdf")).entryList(QDir::Files), QStringList()) << "no copy is written for a mail that cannot go";
    EXPECT_TRUE(WaitFor([&] { return !email->isEnabled(); }, 20000));
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenEmail, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// A ticket mailed while another computer takes a table its mail reads over and over (the ticket
// table, whose stored ticket gives the mail its text; the customers, whose address it goes to):
// those reads go beside the window, which answers throughout, and the mail is whole, of the
// ticket as it is stored now.
class AgriScreenEmailWhileTaken : public AgriScreenEmail {};

// A suite of its own with the same fixture, so that it can run on PostgreSQL and MariaDB alone,
// without SQLite.
TEST_P(AgriScreenEmailWhileTaken, TheMailIsWholeOfTheTicketAsStoredAndTheWindowAnswers)
{
    // Stored tickets belong to customer 'A' of company '1', so this contact address is the
    // recipient the dialog must propose. In the tests that add no such row the recipient stays
    // empty.
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, company_id, contact_email) VALUES ('A', 'Acre Farms', '1', 'acre@farm.example')");
    const int serial = storeTicket("grain_a", 1234);
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    onlyPrinter({});
    // Each round writes its table's name into the ticket's note, so the second mail cannot pass
    // with the text read for the first.
    for (const char *table : {"grain_a", "vndrel30_customer"}) {
        SCOPED_TRACE(table);
        // Stored by another computer since: the mail says what the ticket says now.
        db()->execSQL("UPDATE grain_a SET note = :n WHERE serial_number = :s", {QStringLiteral("dry, %1").arg(QLatin1String(table)), serial});
        // Created anew in each round and destroyed at its end, so that the taking is over before
        // the next round updates the ticket.
        const std::unique_ptr<TableTakenOverAndOver> taking = std::make_unique<TableTakenOverAndOver>(*db(), QLatin1String(table), 4000);
        // The mailing starts only once the table is really held; otherwise its reads might slip
        // through first and the measured stall would say nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return taking->holds(); }, 5000));
        Composed seen;
        const qint64 stalled = LongestStallWhileTakenOverAndOver(*taking, *db(), [&] {
            // The mail is cancelled: text, recipient and attachment are all read from the dialog,
            // so nothing has to reach the sink.
            seen = compose(false, [&] { screen->EmailTicketAsPdf(serial, "grain_a", true); });
        });
        EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
        EXPECT_EQ(seen.shown, 1);
        const QStringList lines = seen.body.split('\n');
        EXPECT_TRUE(lines.contains("Truck: T1") && lines.contains("Customer: A") && lines.contains("Material: WHEAT") && lines.contains("Net: 22500")
                    && lines.contains("Gross: 36500") && lines.contains(QStringLiteral("dry, %1").arg(QLatin1String(table))))
            << seen.body.toStdString();
        EXPECT_EQ(seen.to, QStringLiteral("acre@farm.example"));
        EXPECT_EQ(seen.attachments.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenEmailWhileTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
