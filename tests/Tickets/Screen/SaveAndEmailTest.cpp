#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Ui/Core/Component.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/SmtpSinkMail.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "ScreenFixture.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/Operator/Dialogs.h"
#include "support/Data/SmallTicketLayout.h"
#include "support/WaitFor.h"

namespace {

// The weighing screen of a site whose ticket table "shipment_ticket" (label "Scale", prefix
// "S" and "-") numbers its next ticket 57, with a truck of stored tare 12040, a live weight
// from the indicator simulator, a small ticket layout and a mail server on loopback.
class SaveAndEmailTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        QFile::remove(TDMEmailSettings::SettingsFileName());
        ASSERT_TRUE(WriteSmallTicketLayout(dir.filePath("ticket.fr3")));
        CashSaleDialog() = [](const QString &, int, bool) { return 0; };
        // The order side the program gives every weighing screen.
        InstallOrderModuleLists();
        // The ticket layout reads the company and the master data of the ticket.
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [] {
            DMDatabase->SchemaUpdateEnabled = true;
            UpdateMasterDataSchemas();
            std::unique_ptr<TDMCompanyInfo> companies(Ui::Create<TDMCompanyInfo>(nullptr));
            DMDatabase->SchemaUpdateEnabled = false;
        });
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Scale', prefix = 'S', prefix_seperator = '-', next_ticket_number = 57 "
                      "WHERE table_name = 'shipment_ticket'");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 12040, 30000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        // The printers are the test's own, not the one a new register makes.
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        reopen(screen->TicketNumberList);
        SendMailToSink(sink);
    }
    void TearDown() override
    {
        CashSaleDialog() = nullptr;
        ScreenFixture::TearDown();
        QFile::remove(TDMEmailSettings::SettingsFileName());
    }

    static void reopen(Data::Dataset *rows)
    {
        rows->close();
        rows->open();
    }
    // A printer row of the ticket table on this computer that writes its PDF into `pdf`.
    void addPrinter(const QString &printer, int pdfEmail, const QString &nameFormat, const QString &folder = QStringLiteral("pdf"))
    {
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, pdf_folder, pdf_file_name_format, num_of_pages, report_path, report_file_name) "
                      "VALUES ('shipment_ticket', :m, :p, :p, 2, 1, 0, :x, :f, :n, 1, :rp, 'ticket.fr3')",
                      {TDMDatabase::GetMachineID(), printer, pdfEmail, folder.isEmpty() ? QString() : dir.filePath(folder), nameFormat, dir.path()});
        reopen(screen->TicketPrinterList);
    }
    QString pdf() const { return dir.filePath("pdf"); }
    // The ticket on the screen: truck T1 on the scale at 31250.
    void prepareTicket()
    {
        weigh(31250);
        chooseTruck("T1", 12040);
        screen->SetAllowedWeight(0);
    }

    QTemporaryDir dir;
    SmtpSink sink;
};

TEST_F(SaveAndEmailTest, TheSavedTicketGoesOutAsAFreshPdfNamedByTheFormat)
{
    addPrinter("Office", 1, "T%ld.PDF");
    addPrinter("Label", 0, "L%ld.pdf");
    // A file of the same name from some earlier ticket must not go out in its place.
    QDir().mkpath(pdf());
    QFile stale(pdf() + "/T57.PDF");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not this ticket");
    stale.close();
    prepareTicket();

    QString subject, body;
    ComposeAnswer send(true, [&](TFormSendEmail &dialog) {
        subject = dialog.cxTextEditSubject->text();
        body = dialog.cxMemoMessage->toPlainText();
        dialog.cxMRUEditTo->setEditText("office@acme.example");
    });
    screen->ActionEmailTicket->trigger();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    ASSERT_EQ(db()->execSQLScalar("SELECT ticket_number FROM shipment_ticket WHERE serial_number = :s", {serial}).toInt(), 57);
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(subject, "Scale S-57");
    EXPECT_EQ(body.trimmed(), "Scale S-57");
    EXPECT_FALSE(QFileInfo::exists(pdf() + "/L57.pdf")) << "the row not marked for e-mail makes no file";
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf() + "/T57.PDF"), QPdfDocument::Error::None) << "written afresh as a PDF";
    EXPECT_TRUE(document.getAllText(0).text().contains("Ticket 57"));

    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    const QByteArray message = sink.messages().front();
    EXPECT_TRUE(message.contains("filename=\"T57.PDF\""));
    EXPECT_FALSE(message.contains("L57.pdf"));
    EXPECT_TRUE(message.contains("Subject: Scale S-57"));
    // Last Ticket now reprints it; a new ticket is on the screen.
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
    EXPECT_TRUE(screen->FieldTruckID->isNull());
}

// A damaged ticket layout at print: the ticket is stored, and one message names the layout file
// and says that the ticket was saved and not printed.
TEST_F(SaveAndEmailTest, ADamagedLayoutAtPrintNamesTheFileAndTellsTheTicketIsSavedAndNotPrinted)
{
    addPrinter("Office", 0, QString());
    {
        QFile damaged(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxMasterData");
    }
    prepareTicket();
    answerer->setButton(Ui::mbOK);
    const qsizetype before = answerer->texts().size();
    screen->cxButtonPrint->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << "the ticket is stored whatever the print";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE gross = 31250")), 1);
    const QStringList shown = answerer->texts().mid(before);
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.first().contains(QDir::toNativeSeparators(dir.filePath("ticket.fr3")))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains("The ticket is saved; it was not printed.")) << shown.first().toStdString();
}

TEST_F(SaveAndEmailTest, TheOnlyPrinterRowIsMailedAndAnEmptyFormatNamesTheFileTicket)
{
    addPrinter("Office", 0, QString());
    prepareTicket();
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    screen->ActionEmailTicket->trigger();
    EXPECT_TRUE(QFileInfo(pdf() + "/Ticket 57.pdf").isFile());
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    EXPECT_TRUE(sink.messages().front().contains("filename=\"Ticket 57.pdf\""));
}

// A row without a PDF folder writes the mailed PDF where the other PDFs go, the user data
// folder, and never into whatever folder the program was started from.
TEST_F(SaveAndEmailTest, AnEmptyPdfFolderWritesThePdfInTheUserDataFolder)
{
    addPrinter("Office", 1, "Mail%ld.pdf", QString());
    const QString fallback = TDMFolderUtils().GetUserDataFolder() + "/Mail57.pdf";
    QFile::remove(fallback);
    QTemporaryDir started;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    prepareTicket();
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    screen->ActionEmailTicket->trigger();

    EXPECT_TRUE(QDir(started.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    QPdfDocument document;
    ASSERT_EQ(document.load(fallback), QPdfDocument::Error::None);
    EXPECT_TRUE(document.getAllText(0).text().contains("Ticket 57"));
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    EXPECT_TRUE(sink.messages().front().contains("filename=\"Mail57.pdf\""));
    QFile::remove(fallback);
}

// A mis-click on an empty screen costs no ticket number: the operator is asked first, and No
// saves, writes and mails nothing; a ticket with only its truck is not asked about.
TEST_F(SaveAndEmailTest, AnEmptyScreenAsksBeforeSavingAndNoLeavesNoTicket)
{
    addPrinter("Office", 1, "T%ld.pdf");
    weigh(31250);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    answerer->setButton(Ui::mbNo);
    qsizetype told = answerer->texts().size();
    screen->ActionEmailTicket->trigger();
    ASSERT_GT(answerer->texts().size(), told);
    EXPECT_TRUE(answerer->texts().at(told).contains("no truck, no customer and no material")) << answerer->texts().at(told).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf() + "/T57.pdf"));
    EXPECT_EQ(send.shown, 0);
    screen->cxButtonPrint->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0) << "nor does the Print button";
    screen->ActionAddInboundTicket->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0) << "nor Weigh In";

    chooseTruck("T1", 12040);
    screen->SetAllowedWeight(0);
    told = answerer->texts().size();
    screen->ActionEmailTicket->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 1);
    EXPECT_TRUE(answerer->texts().mid(told).filter("no truck").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf() + "/T57.pdf"));
}

TEST_F(SaveAndEmailTest, TwoRowsWithoutEmailSendNothingButStillOfferTheLastTicket)
{
    addPrinter("Office", 0, "T%ld");
    addPrinter("Label", 0, "L%ld");
    prepareTicket();
    ComposeAnswer send(true);
    screen->ActionEmailTicket->trigger();
    ASSERT_GT(screen->LastSerialNumber, 0);
    EXPECT_EQ(send.shown, 0);
    EXPECT_TRUE(sink.commands().isEmpty());
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
}

// A new site mails the PDF of every printed ticket (its first printer row and its e-mail account
// say so), but a ticket goes out only to whom its customer names. A customer that names nobody
// gets no mail and the operator hears nothing; one whose marked contact only takes copies has a
// ticket that was to be mailed and could not be, and the operator is told.
TEST_F(SaveAndEmailTest, ASavedTicketIsMailedOrItsMissingRecipientToldOnlyWhenTheCustomerAsks)
{
    addPrinter("Office", 1, "T%ld.pdf");
    db()->execSQL("UPDATE vndrel30_ticket_number_printer SET pdf_write = 1");
    reopen(screen->TicketPrinterList);
    struct Case {
        const char *name;
        const char *customerEmail;
        const char *contactEmail; // a contact marked to get tickets, by copy
        bool told;
        bool mailed;
    };
    const Case cases[] = {
        {"nobody named", "", nullptr, false, false},
        {"a contact by copy only", "", "yard@acme.example", true, false},
        {"the customer's address", "office@acme.example", nullptr, false, true},
    };
    const QString noRecipients = QStringLiteral("Email: The Ticket was not e-mailed: it has no recipients.");
    TTicketOrderLists *order = screen->DataModule()->GetDMOrder();
    ASSERT_NE(order, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db()->execSQL("DELETE FROM vndrel30_customer_contact");
        db()->execSQL("DELETE FROM vndrel30_customer");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, contact_email) VALUES ('C1', 'Gravel Works', :e)",
                      {QString::fromLatin1(c.customerEmail)});
        if (c.contactEmail)
            db()->execSQL("INSERT INTO vndrel30_customer_contact (customer_row_id, contact_email, email_ticket, email_ticket_via) "
                          "SELECT row_id, :e, 1, 1 FROM vndrel30_customer",
                          {QString::fromLatin1(c.contactEmail)});
        Data::Dataset *customers = order->DataSourceCustomer->dataSet();
        customers->refresh();
        ASSERT_TRUE(customers->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
        order->QueryCustomerContact->refresh();
        prepareTicket();
        screen->FieldCustomerID->setAsString(QStringLiteral("C1"));
        const qsizetype alertsBefore = alertTexts().size();
        const qsizetype mailsBefore = sink.messages().size();
        screen->cxButtonPrint->click();
        ASSERT_GT(screen->LastSerialNumber, 0);
        EXPECT_TRUE(QFileInfo::exists(pdf() + QStringLiteral("/T%1.pdf").arg(db()->execSQLScalar(
                                                  "SELECT ticket_number FROM shipment_ticket WHERE serial_number = :s", {screen->LastSerialNumber}).toInt())));
        EXPECT_EQ(alertTexts().mid(alertsBefore).contains(noRecipients), c.told) << alertTexts().mid(alertsBefore).join('|').toStdString();
        if (c.mailed) {
            ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == mailsBefore + 1; }, 5000));
            EXPECT_TRUE(sink.commandLines().contains("RCPT TO:<office@acme.example>"));
        } else {
            QTest::qWait(200);
            EXPECT_EQ(sink.messages().size(), mailsBefore);
        }
    }
}

} // namespace
