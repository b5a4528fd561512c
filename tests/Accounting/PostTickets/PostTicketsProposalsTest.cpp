/*
 * Seeds tickets and invoice rows, opens the wizard, jumps straight to a page and compares what its
 * fields hold with what the rows should give. Entering a page is what triggers the proposal, so
 * every selection, grouping or row has to be in place before the jump. The selection sits on page
 * 3, the dates on page 4 and the invoice number on page 7. The dialog answerer collects the
 * messages shown along the way, which lets a test prove both that one appeared and that none did.
 */
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "PostTicketsWizardFixture.h"

namespace {

// What the wizard proposes from the database: the starting invoice number on the last page and
// the first and last unposted ticket date on the date page.
class PostTicketsProposals : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        // The second customer makes the scopes differ: BETA's sale widens the range for all
        // customers but must not show in ACME's.
        addCustomer("BETA", 0);
        answerer = std::make_unique<DialogAnswerer>();
    }

    // Both ends are inclusive: 1 to 57 inserts 57 rows, and 58 to 58 inserts one. Only invoice
    // rows are written and no ticket is touched, so a test can vary the two sources of the number
    // separately.
    void addInvoiceRows(const QString &table, int first, int last)
    {
        for (int number = first; number <= last; ++number)
            db()->execSQL("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (:n, :d, :t)",
                          {number, QDate(2026, 1, 5), table});
    }

    QString proposedNumber()
    {
        // Drops the wizard of the previous call, so the number is worked out afresh from the
        // current rows. Pointers from an earlier open() are dead after this, while the new frame
        // stays open for the caller to inspect.
        frame.reset();
        TFrameLayoutPostTickets *f = open();
        wizard()->setActivePageIndex(7);
        return f->cxTextEditNextInvoiceNumber->text();
    }

    // A QDateEdit cannot hold a null date, so the form marks "no date" with EmptyDate(). Turning
    // that into an empty string lets tests check for emptiness and compare dates the same way.
    static QString iso(const QDateEdit *edit)
    {
        return edit->date() == TFrameLayoutPostTickets::EmptyDate() ? QString() : edit->date().toString(Qt::ISODate);
    }
};

TEST_P(PostTicketsProposals, TheStartingNumberFollowsTheInvoicesOfTheTableAndSkipsATakenOne)
{
    EXPECT_EQ(proposedNumber(), "1") << "no invoice of the table yet";
    addInvoiceRows("tickets_a", 1, 57);
    EXPECT_EQ(proposedNumber(), "58");
    EXPECT_TRUE(frame->cxTextEditNextInvoiceNumber->isEnabled());
    addInvoiceRows("tickets_b", 58, 58);
    EXPECT_EQ(proposedNumber(), "58") << "58 is another table's, but no ticket of this table is numbered";
    addTicket({901, QStringLiteral("ACME"), "2026-01-05", {}, {}, {}, {}, -2, 70});
    EXPECT_EQ(proposedNumber(), "71") << "the table's largest invoice number + 1";
}

TEST_P(PostTicketsProposals, OneInvoicePerTicketLeavesTheStartingNumberEmptyAndDisabled)
{
    // With these rows the usual proposal would be 4, so an empty field can only come from the
    // grouping.
    addInvoiceRows("tickets_a", 1, 3);
    TFrameLayoutPostTickets *f = open();
    f->cxCheckBoxGroupByTicket->setChecked(true);
    wizard()->setActivePageIndex(7);
    EXPECT_TRUE(f->cxTextEditNextInvoiceNumber->text().isEmpty());
    EXPECT_FALSE(f->cxTextEditNextInvoiceNumber->isEnabled());
}

// Only complete, unposted tickets count, of the chosen customers or order; the payment terms
// do not narrow the proposal.
TEST_P(PostTicketsProposals, TheDatesSpanTheUnpostedTicketsOfTheSelection)
{
    addSale(1, "ACME", "2026-04-03");
    addSale(2, "ACME", "2026-04-08", 10000, std::nullopt);
    addSale(3, "BETA", "2026-04-01", 10000, std::nullopt);
    // The tickets from here on must not count, and each is dated outside 2026-04-01 to 2026-04-08.
    // If one slipped in, it would move a bound: ticket 7, for example, would push the last date to
    // 2026-05-02.
    addTicket({4, std::nullopt, "2026-03-01"});
    addTicket({5, QStringLiteral("ACME"), "2026-02-01", {}, {}, {}, {}, -2, 9});
    addTicket({6, QStringLiteral("ACME"), "2026-01-15", {}, {}, {}, {}, -1});
    addTicket({7, QStringLiteral("BETA"), "2026-05-02", {}, {}, {}, {}, -1});

    TFrameLayoutPostTickets *f = open();
    f->cxRadioButtonIncludePaymentTerms->setChecked(true);
    struct Case {
        const char *scope;
        const char *first;
        const char *last;
    } cases[] = {{"all", "2026-04-01", "2026-04-08"}, {"customer", "2026-04-03", "2026-04-08"}, {"order", "2026-04-03", "2026-04-03"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scope);
        // The selection has to change on its own page before the dates are entered again. Entering
        // page 4 keeps a date already filled, so without the emptying checked below the previous
        // scope's range would remain.
        wizard()->setActivePageIndex(3);
        const QString scope = QLatin1String(c.scope);
        if (scope == "all") {
            f->cxRadioButtonPostAll->setChecked(true);
        } else if (scope == "customer") {
            f->cxRadioButtonPostByCustomer->setChecked(true);
            f->cxLookupComboBoxCustomerID1->setCurrentIndex(f->cxLookupComboBoxCustomerID1->findText("ACME"));
        } else {
            f->cxRadioButtonPostByOrder->setChecked(true);
            f->cxLookupComboBoxCustomerID2->setCurrentIndex(f->cxLookupComboBoxCustomerID2->findText("ACME"));
            // The customer is chosen first, then the order. findText gives -1 for a missing entry,
            // which would leave the box blank, so the assertion stops the test before it checks
            // dates for the wrong scope.
            f->cxLookupComboBoxContractID->setCurrentIndex(f->cxLookupComboBoxContractID->findText("O1"));
            ASSERT_EQ(f->cxLookupComboBoxContractID->currentText(), "O1");
        }
        EXPECT_TRUE(iso(f->cxDateEditStartDate).isEmpty()) << "a new selection empties the dates";
        wizard()->setActivePageIndex(4);
        EXPECT_EQ(iso(f->cxDateEditStartDate), c.first);
        EXPECT_EQ(iso(f->cxDateEditEndDate), c.last);
    }
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();

    // The buttons ask again, whatever the dates hold; a filled date stays on entering the page.
    f->cxDateEditStartDate->setDate(QDate(2026, 4, 5));
    f->cxDateEditEndDate->setDate(QDate(2026, 4, 6));
    wizard()->setActivePageIndex(5);
    wizard()->setActivePageIndex(4);
    EXPECT_EQ(iso(f->cxDateEditStartDate), "2026-04-05");
    // The order scope of the last loop pass still applies, so both buttons return to the single
    // day of O1's sale, 2026-04-03.
    f->cxButtonFirstDate->click();
    f->cxButtonLastDate->click();
    EXPECT_EQ(iso(f->cxDateEditStartDate), "2026-04-03");
    EXPECT_EQ(iso(f->cxDateEditEndDate), "2026-04-03");
}

TEST_P(PostTicketsProposals, WithoutUnpostedTicketsTheDatesStayEmptyAndTheWizardSaysWhy)
{
    addTicket({5, QStringLiteral("ACME"), "2026-02-01", {}, {}, {}, {}, -2, 9});
    addTicket({6, QStringLiteral("ACME"), "2026-01-15", {}, {}, {}, {}, -1});
    TFrameLayoutPostTickets *f = open();
    wizard()->setActivePageIndex(4);
    EXPECT_EQ(wizard()->activePageIndex(), 4);
    // One message covers both empty dates; the button click further down adds the second.
    EXPECT_EQ(answerer->texts(), QStringList{TFrameLayoutPostTickets::NoTicketsToPostMessage});
    EXPECT_TRUE(iso(f->cxDateEditStartDate).isEmpty());
    EXPECT_TRUE(iso(f->cxDateEditEndDate).isEmpty());
    f->cxDateEditEndDate->setDate(QDate(2026, 4, 6));
    f->cxButtonLastDate->click();
    EXPECT_EQ(iso(f->cxDateEditEndDate), "2026-04-06") << "the button leaves the date as it was";
    EXPECT_EQ(answerer->texts().size(), 2);
}

// A site's first loads, weighed without a customer: the wizard says why it finds nothing to post
// for all customers, and how many complete tickets wait for one; for one customer it says only
// that there is none.
TEST_P(PostTicketsProposals, CompleteTicketsWithoutACustomerAreToldApartFromNone)
{
    addTicket({1, {}, "2026-02-01"});
    addTicket({2, {}, "2026-02-02"});
    // Left out of the count, which is why the message below speaks of 2 tickets and not 3.
    addTicket({3, {}, "2026-02-03", {}, {}, {}, {}, -1});
    TFrameLayoutPostTickets *f = open();
    wizard()->setActivePageIndex(4);
    EXPECT_EQ(answerer->texts(), QStringList{TFrameLayoutPostTickets::NoTicketsToPostMessage +
                                             "\n\n2 complete tickets have no customer, and a ticket is invoiced to its customer: "
                                             "choose their customers in the Tickets tile, then post them."});
    EXPECT_TRUE(iso(f->cxDateEditStartDate).isEmpty());
    f->cxRadioButtonPostByCustomer->setChecked(true);
    f->cxButtonLastDate->click();
    // value(1) yields an empty string if no second message came, so the test fails on the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(answerer->texts().value(1), TFrameLayoutPostTickets::NoTicketsToPostMessage) << "BETA has no ticket at all";
}

// The five tests run once per engine, with a fresh SetUp each time. Another engine is covered only
// once it is listed here.
INSTANTIATE_TEST_SUITE_P(Engines, PostTicketsProposals, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
