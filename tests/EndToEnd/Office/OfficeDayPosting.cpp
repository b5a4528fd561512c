// The day posted into invoices through the Post Tickets wizard: the customers that pay in 30 days
// into the QuickBooks file, the one that pays cash into the Sage 50 file, both runs from 1000; on
// PostgreSQL the two runs on two computers at the same moment.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include "EndToEnd/Books/OfficeBooks.h"
#include "OfficeDay.h"

namespace {

const QString wizardTitle = QStringLiteral("WizardTitle");

PostingRun net30Run()
{
    return {QStringLiteral("net 30"), true, QString(), QStringLiteral("cxRadioButtonQuickBooks"), QStringLiteral("1000")};
}

PostingRun cashRun()
{
    return {QStringLiteral("cash"), false, OfficeMasterData::CashCustomer, QStringLiteral("cxRadioButtonSage50SalesInvoice"),
            QStringLiteral("1000")};
}

} // namespace

void OfficeDay::prepareThePosting(OfficeComputer &computer, const PostingRun &run)
{
    // The pages of the first run are kept as pictures, each as it is left.
    std::function<void(const QString &)> pageShot;
    if (!wizardPagesShot)
        pageShot = [this, &computer](const QString &page) { shot(computer, QStringLiteral("08-wizard-") + page); };
    wizardPagesShot = true;
    PostingWizard wizard(computer, folder(QStringLiteral("Accounting")), pageShot);
    wizard.prepare(run);
    invoiceDatesShown[run.name] = wizard.invoiceDateShown();
}

int OfficeDay::startingNumber(OfficeComputer &computer)
{
    return PostingWizard(computer, QString()).startingNumber();
}

int OfficeDay::pressPost(OfficeComputer &computer)
{
    return PostingWizard(computer, QString()).pressPost();
}

PostingOutcome OfficeDay::awaitThePosting(OfficeComputer &computer, const PostingRun &run, int pressedAt)
{
    return PostingWizard(computer, QString()).await(run, pressedAt);
}

void OfficeDay::postTheDay()
{
    const PostingRun net30 = net30Run(), cash = cashRun();
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemPostTickets")));
    shot(*office, QStringLiteral("07-wizard-first-page"));
    if (!secondOffice) {
        // One computer: the cash customer first, then the others from the same number, which is
        // taken by then.
        ASSERT_NO_FATAL_FAILURE(prepareThePosting(*office, cash));
        cashOutcome = awaitThePosting(*office, cash, pressPost(*office));
        ASSERT_NO_FATAL_FAILURE(prepareThePosting(*office, net30));
        net30Outcome = awaitThePosting(*office, net30, pressPost(*office));
        shot(*office, QStringLiteral("09-wizard-refused-then-posted"));
        EXPECT_TRUE(net30Outcome.refusal.contains(QStringLiteral("1000 is already used"))) << net30Outcome.refusal.toStdString();
    } else {
        // Two computers, each clerk with a run of their own, both from 1000, pressing "Post" at
        // the same moment: one posts, the other is told the number is taken and posts from the
        // next free one.
        ASSERT_NO_FATAL_FAILURE(startComputer(*secondOffice));
        ASSERT_NO_FATAL_FAILURE(openTile(*secondOffice, QStringLiteral("dxTileControl1ItemPostTickets")));
        ASSERT_NO_FATAL_FAILURE(prepareThePosting(*office, net30));
        shot(*office, QStringLiteral("08-wizard-invoice-number"));
        ASSERT_NO_FATAL_FAILURE(prepareThePosting(*secondOffice, cash));
        const Look post = Look::showing(QStringLiteral("Post"), mainWindow()).ofClass(QStringLiteral("QPushButton"));
        const std::optional<ShownThing> first = office->screen().waitForStill(post), second = secondOffice->screen().waitForStill(post);
        ASSERT_TRUE(first && second) << fails(*office) << fails(*secondOffice);
        office->screen().activate(mainWindow());
        secondOffice->screen().activate(mainWindow());
        const int firstAt = startingNumber(*office), secondAt = startingNumber(*secondOffice);
        std::unique_ptr<QProcess> one = office->display().startClick(first->center().x(), first->center().y());
        std::unique_ptr<QProcess> two = secondOffice->display().startClick(second->center().x(), second->center().y());
        one->waitForFinished(10000);
        two->waitForFinished(10000);
        net30Outcome = awaitThePosting(*office, net30, firstAt);
        cashOutcome = awaitThePosting(*secondOffice, cash, secondAt);
        EXPECT_NE(net30Outcome.refusal.isEmpty(), cashOutcome.refusal.isEmpty()) << "one of the two is told the number is taken: \""
                                                                                  << net30Outcome.refusal.toStdString() << "\", \""
                                                                                  << cashOutcome.refusal.toStdString() << "\"";
        shot(*secondOffice, QStringLiteral("09-second-computer-posted"));
    }
    shot(*office, QStringLiteral("09-wizard-posted"));
    ASSERT_TRUE(net30Outcome.posted) << "the net 30 customers' run did not post";
    ASSERT_TRUE(cashOutcome.posted) << "the cash customer's run did not post";
    EXPECT_EQ(net30Outcome.invoices, OfficeMasterData::Net30Customers.size());
    EXPECT_EQ(cashOutcome.invoices, 1);
    EXPECT_EQ(net30Outcome.messages, QStringList{QStringLiteral("The QuickBooks Export file has been created.")});
    EXPECT_EQ(invoiceNumbers(), (QList<int>{1000, 1001, 1002})) << "each number once, from 1000";
    ASSERT_NO_FATAL_FAILURE(expectEveryTicketOnOneInvoice());
    expectTheImportFile(net30Outcome, net30, QStringLiteral("posted"));
    expectTheImportFile(cashOutcome, cash, QStringLiteral("posted"));
    if (secondOffice) {
        ASSERT_NO_FATAL_FAILURE(backHome(*secondOffice));
    }
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

// Every ticket of the day lies on exactly one invoice, and an invoice holds the tickets of one
// customer only.
void OfficeDay::expectEveryTicketOnOneInvoice()
{
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket WHERE invoice_number IS NULL")), 0) << "a ticket was left out";
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket t LEFT JOIN vndrel30_invoice i ON i.invoice_number = t.invoice_number "
                                       "WHERE i.invoice_number IS NULL")),
              0)
        << "a ticket names an invoice that does not exist";
    EXPECT_EQ(siteValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT invoice_number FROM shipment_ticket GROUP BY invoice_number "
                                       "HAVING COUNT(DISTINCT customer_id) > 1) mixed"))
                  .toInt(),
              0)
        << "an invoice mixes customers";
    EXPECT_EQ(siteValue(QStringLiteral("SELECT COUNT(DISTINCT invoice_number) FROM shipment_ticket WHERE customer_id = '%1'")
                            .arg(OfficeMasterData::CashCustomer))
                  .toInt(),
              1);
}

// The file the run's page links is the target's file of the run's invoice range, in the folder
// chosen, byte for byte the file the office's books make of the site's rows.
void OfficeDay::expectTheImportFile(const PostingOutcome &outcome, const PostingRun &run, const QString &when)
{
    const int first = outcome.firstNumber, last = first + outcome.invoices - 1;
    const bool quickBooks = run.target == QLatin1String("cxRadioButtonQuickBooks");
    const QString name = quickBooks ? QStringLiteral("Shipment Tickets Invoice %1 to %2.csv").arg(first).arg(last)
                                    : QStringLiteral("Shipment Tickets Sales Invoice %1 to %2.imp").arg(first).arg(last);
    EXPECT_EQ(QFileInfo(outcome.file).fileName(), name) << run.name.toStdString() << ", " << when.toStdString();
    EXPECT_EQ(QFileInfo(outcome.file).absolutePath(), folder(QStringLiteral("Accounting")));
    QFile file(outcome.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << outcome.file.toStdString();
    const QByteArray written = file.readAll();
    // Dated as the wizard's page showed it: the day the screen opened, before midnight perhaps.
    const QDate dated = OfficeBooks::StoredInvoiceDate(siteDatabase(), first);
    EXPECT_EQ(PostingWizard::AsTheDateFieldShows(dated), invoiceDatesShown.value(run.name)) << dated.toString(Qt::ISODate).toStdString();
    const QByteArray expected = quickBooks ? OfficeBooks::ExpectedQuickBooksFile(siteDatabase(), first, last, dated)
                                           : OfficeBooks::ExpectedSage50File(siteDatabase(), first, last, dated);
    EXPECT_EQ(written.toStdString(), expected.toStdString())
        << name.toStdString() << " (" << when.toStdString() << ") is not the file of the books; the invoices:\n"
        << OfficeBooks::Describe(OfficeBooks::ExpectedInvoices(siteDatabase(), first, last)).toStdString();
    // Priced lines: no amount of the file is 0.
    EXPECT_FALSE(written.contains(quickBooks ? QByteArray(",0,\"") : QByteArray("\"0.00\",\"GST\""))) << name.toStdString();
    // Every ticket of the range is in it.
    for (const QString &ticket : siteTexts(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE invoice_number BETWEEN %1 AND %2")
                                               .arg(first)
                                               .arg(last)))
        EXPECT_TRUE(quickBooks ? written.contains(QStringLiteral(",%1,1\r\n").arg(ticket).toLatin1())
                               : written.contains(QStringLiteral("Ticket # %1\n").arg(ticket).toLatin1()))
            << "ticket " << ticket.toStdString() << " is not billed in " << name.toStdString();
}
