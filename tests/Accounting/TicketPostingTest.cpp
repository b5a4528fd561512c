/*
 * Posts small sets of tickets into invoices and checks which tickets are numbered, with which
 * numbers and dates, and what is left in the tables when a run is refused or fails. A test adds
 * tickets, adjusts the choices it gets from the fixture, runs the posting and reads the tables
 * back. The tests run on SQLite, PostgreSQL and MariaDB, except those that end a server session,
 * which leave SQLite out. Unless a test sets another start or posts by ticket number, invoices are
 * numbered from 500.
 */
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <gtest/gtest.h>

#include "PostingFixture.h"

namespace {

// Makes the tables for the engine before each test, with the next invoice number at 7. That 7
// serves as a mark: a run that is refused, fails or finds nothing must leave it as it is.
class TicketPosting : public PostingFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (!makeTables(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
    }
};

TEST_P(TicketPosting, OneInvoicePerTicketIsNumberedWithTheTicketNumber)
{
    // The gap between 18 and 25 shows that the invoice numbers are the tickets' own and no running
    // count; the starting number 500 plays no part.
    const int a = addTicket({17}), b = addTicket({18, QStringLiteral("B")}), c = addTicket({25});
    TTicketPostingChoices ch = choices();
    ch.GroupByTicket = true;
    TTicketPosting *run = nullptr;
    EXPECT_EQ(post(ch, &run), 3);
    EXPECT_EQ(invoiceOf(a), 17);
    EXPECT_EQ(invoiceOf(b), 18);
    EXPECT_EQ(invoiceOf(c), 25);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_invoice WHERE table_name = 'tickets_a' AND invoice_number IN (17, 18, 25)"), 3);
    EXPECT_EQ(invoiceRows(), 3);
    EXPECT_EQ(run->FirstInvoiceNumber, 17);
    EXPECT_EQ(run->LastInvoiceNumber, 25);
    EXPECT_EQ(nextNumber(), 26);
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_number"), 1);
    EXPECT_EQ(invoiceDate(18), "2023-02-01");
    // One letter stands for each trigger: O is on, D is off. The expected text takes its length
    // from the actual one, so an empty answer passes too.
    EXPECT_EQ(triggerStates(), QString(triggerStates().size(), QLatin1Char('O')));
}

TEST_P(TicketPosting, GroupedRunNumbersFromTheStartingNumber)
{
    addTicket({1, QStringLiteral("A")});
    addTicket({2, QStringLiteral("B")});
    addTicket({3, QStringLiteral("C")});
    addTicket({4, QStringLiteral("C")});
    TTicketPosting *run = nullptr;
    int shown = 0;
    last.reset();
    auto posting = std::make_unique<TTicketPosting>(*db(), choices());
    posting->OnProgress = [&](int, int, int number) { shown = number; };
    EXPECT_EQ(posting->Run(), 3);
    run = posting.get();
    EXPECT_EQ(run->FirstInvoiceNumber, 500);
    EXPECT_EQ(run->LastInvoiceNumber, 502);
    EXPECT_EQ(run->NextInvoiceNumber, 503);
    EXPECT_EQ(shown, 503);
    EXPECT_EQ(nextNumber(), 503);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT invoice_number) FROM tickets_a WHERE invoice_number BETWEEN 500 AND 502"), 3);
    // Customer C's two tickets share one invoice, and it is the last of the run, so four tickets
    // use the three numbers 500 to 502.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number = 502"), 2);
    EXPECT_EQ(triggerStates(), QString(triggerStates().size(), QLatin1Char('O')));
}

// Which tickets share an invoice, for each grouping; the numbers run from 500 in the order of
// the selection.
struct GroupingCase {
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char *name;
    std::function<void(TTicketPostingChoices &)> choose;
    QList<QList<int>> invoices; // indexes into the tickets below, one list per invoice, in number order
};

class TicketPostingGroupings : public PostingFixture, public testing::WithParamInterface<std::tuple<TicketEngine, int>> {};

// Built on the first call, so the list is there whether the test names or a test body ask for it
// first. The position in the list is the second test parameter.
const QList<GroupingCase> &groupingCases()
{
    using C = TTicketPostingChoices;
    // Tickets of different customers do not share an invoice in these cases: by order, tickets 0
    // and 3 are both on O1 but belong to A and B, so they go apart. By date the day comes before
    // the customer: 10 January gives A's 0 and 1, then B's 3, and 11 January gives 2. An empty
    // purchase order is a key of its own: ticket 1 stands alone beside A's 0 and 2 on P1.
    static const QList<GroupingCase> cases = {
        {"None", [](C &) {}, {{0, 1, 2}, {3}}},
        {"TicketDate", [](C &c) { c.GroupByDate = true; }, {{0, 1}, {3}, {2}}},
        {"Order", [](C &c) { c.GroupByOrder = true; }, {{0, 1}, {2}, {3}}},
        {"OrderAndItem", [](C &c) { c.GroupByOrder = c.GroupByItem = true; }, {{0}, {1}, {2}, {3}}},
        {"PurchaseOrderWithNull", [](C &c) { c.GroupByPurchaseOrder = true; }, {{1}, {0, 2}, {3}}},
        {"Location1", [](C &c) { c.GroupByPlacedAt = true; }, {{0, 1}, {2}, {3}}},
        {"OneOrderByItemAndLocation1",
         [](C &c) {
             // The scope keeps tickets 0 and 1, on A's order O1, and the items I1 and I2 part them
             // although both are placed at L1. Tickets 2 and 3 must stay unposted.
             c.PostScope = C::Scope::Order;
             c.CustomerId = QStringLiteral("A");
             c.ContractId = QStringLiteral("O1");
             c.GroupByItem = c.GroupByPlacedAt = true;
         },
         {{0}, {1}}},
    };
    return cases;
}

TEST_P(TicketPostingGroupings, TicketsShareAnInvoiceExactlyWhenTheirKeysMatch)
{
    const auto [engine, index] = GetParam();
    if (!makeTables(engine))
        VENDREL_SERVER_NOT_AVAILABLE("");
    const GroupingCase &c = groupingCases().at(index);
    // The orders need these items, because a ticket on an order is refused when the order has no
    // price for it.
    addOrderItems({"O1/I1", "O1/I2", "O2/I1"});
    const QString A = QStringLiteral("A");
    const QList<int> serials = {
        addTicket({1, A, "2023-01-10", QStringLiteral("O1"), QStringLiteral("I1"), QStringLiteral("P1"), QStringLiteral("L1")}),
        addTicket({2, A, "2023-01-10", QStringLiteral("O1"), QStringLiteral("I2"), std::nullopt, QStringLiteral("L1")}),
        addTicket({3, A, "2023-01-11", QStringLiteral("O2"), QStringLiteral("I1"), QStringLiteral("P1"), QStringLiteral("L2")}),
        addTicket({4, QStringLiteral("B"), "2023-01-10", QStringLiteral("O1"), QStringLiteral("I1"), std::nullopt, QStringLiteral("L1")}),
    };
    TTicketPostingChoices ch = choices();
    c.choose(ch);
    ASSERT_EQ(post(ch), c.invoices.size()) << c.name;
    // Engines order NULL keys differently, so the groups are compared, not their numbers.
    QSet<int> posted, numbers;
    for (const QList<int> &group : c.invoices) {
        const int number = invoiceOf(serials.at(group.first()));
        // With n invoices the numbers must be n different ones from 500 to 499 + n, which leaves
        // no gap: four groups take 500 to 503, in whatever order the engine gives.
        EXPECT_GE(number, 500) << c.name;
        EXPECT_LT(number, 500 + c.invoices.size()) << c.name;
        EXPECT_FALSE(numbers.contains(number)) << c.name << " number " << number << " twice";
        numbers << number;
        for (int ticket : group) {
            EXPECT_EQ(invoiceOf(serials.at(ticket)), number) << c.name << " ticket " << ticket;
            posted << ticket;
        }
        // Under ticket-date grouping the invoice is dated with its tickets' day.
        EXPECT_EQ(invoiceDate(number), ch.GroupByDate ? (group.first() == 2 ? "2023-01-11" : "2023-01-10") : "2023-02-01") << c.name;
    }
    // Tickets in no group of the case were outside its scope; only the last case has such tickets.
    for (int ticket = 0; ticket < serials.size(); ++ticket)
        if (!posted.contains(ticket)) {
            EXPECT_EQ(invoiceOf(serials.at(ticket)), -1) << c.name << " ticket " << ticket;
        }
    EXPECT_EQ(invoiceRows(), c.invoices.size());
}

// Range leaves out its end, so 0 to 6 match the seven cases. A case added to the list is run only
// if the end is raised with it.
INSTANTIATE_TEST_SUITE_P(Cases, TicketPostingGroupings,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::Range(0, 7)),
                         [](const testing::TestParamInfo<std::tuple<TicketEngine, int>> &info) {
                             return ticketEngineName({std::get<0>(info.param), 0}) + "_" + groupingCases().at(std::get<1>(info.param)).name;
                         });

TEST_P(TicketPosting, PaymentTermsLeaveOutOtherTermsAndCustomersWithoutARow)
{
    // Term 0 is a term like the others: A is posted because 0 is among the chosen ids. C's term 5
    // is not chosen and D has no customer row at all, so neither is posted.
    addCustomer("A", 0);
    addCustomer("B", 3);
    addCustomer("C", 5);
    const int a = addTicket({1, QStringLiteral("A")}), b = addTicket({2, QStringLiteral("B")});
    const int c = addTicket({3, QStringLiteral("C")}), d = addTicket({4, QStringLiteral("D")});
    TTicketPostingChoices ch = choices();
    ch.IncludePaymentTerms = true;
    ch.PaymentTermIds = {0, 3};
    EXPECT_EQ(post(ch), 2);
    EXPECT_NE(invoiceOf(a), -1);
    EXPECT_NE(invoiceOf(b), -1);
    EXPECT_EQ(invoiceOf(c), -1);
    EXPECT_EQ(invoiceOf(d), -1);
}

TEST_P(TicketPosting, NoTickedPaymentTermPostsNothingAndSaysSo)
{
    addTicket({1});
    TTicketPostingChoices ch = choices();
    // The filter is switched on while its list of ids stays empty. That is refused with a message,
    // not taken as "no filter" or as "nothing found".
    ch.IncludePaymentTerms = true;
    try {
        post(ch);
        FAIL() << "posted";
    } catch (const TTicketPostingError &error) {
        EXPECT_EQ(error.message(), TTicketPosting::NoTermMessage);
    }
    EXPECT_EQ(invoiceRows(), 0);
}

TEST_P(TicketPosting, BothEndsOfTheDateRangeAreIncluded)
{
    for (bool byTicket : {false, true}) {
        const int before = addTicket({byTicket ? 11 : 1, QStringLiteral("A"), "2022-12-31"});
        const int first = addTicket({byTicket ? 12 : 2, QStringLiteral("A"), "2023-01-01"});
        const int lastDay = addTicket({byTicket ? 13 : 3, QStringLiteral("A"), "2023-01-31"});
        const int after = addTicket({byTicket ? 14 : 4, QStringLiteral("A"), "2023-02-01"});
        TTicketPostingChoices ch = choices();
        ch.GroupByTicket = byTicket;
        ch.FirstInvoiceNumberText = QStringLiteral("600");
        ch.PostDateRange = true;
        ch.StartDate = QStringLiteral("2023-01-01");
        ch.EndDate = QStringLiteral("2023-01-31");
        // A's two tickets in the range share invoice 600 when grouped; by ticket they become
        // invoices 12 and 13.
        EXPECT_EQ(post(ch), byTicket ? 2 : 1);
        EXPECT_EQ(invoiceOf(before), -1) << byTicket;
        EXPECT_NE(invoiceOf(first), -1) << byTicket;
        EXPECT_NE(invoiceOf(lastDay), -1) << byTicket;
        EXPECT_EQ(invoiceOf(after), -1) << byTicket;
        db()->execSQL("DELETE FROM tickets_a");
    }
}

TEST_P(TicketPosting, IncompletePostedAndCustomerlessTicketsStayAndAnEmptyCustomerIsPosted)
{
    for (bool byTicket : {false, true}) {
        const int base = byTicket ? 100 : 0;
        const int normal = addTicket({base + 1});
        // The last arguments are the parent serial and the invoice number: -1 marks an incomplete
        // ticket, -2 a complete one, and the 99 below makes a ticket that is already posted.
        const int incomplete = addTicket({base + 2, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -1});
        const int posted = addTicket({base + 3, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -2, 99});
        // A missing customer and an empty one differ: the first keeps the ticket from being
        // posted, the second counts as a customer of its own and does not join A's invoice.
        const int noCustomer = addTicket({base + 4, std::nullopt});
        const int empty = addTicket({base + 5, QStringLiteral("")});
        TTicketPostingChoices ch = choices();
        ch.GroupByTicket = byTicket;
        ch.FirstInvoiceNumberText = QStringLiteral("700");
        EXPECT_EQ(post(ch), 2) << byTicket;
        EXPECT_NE(invoiceOf(normal), -1);
        EXPECT_NE(invoiceOf(empty), -1);
        EXPECT_NE(invoiceOf(empty), invoiceOf(normal));
        EXPECT_EQ(invoiceOf(incomplete), -1);
        EXPECT_EQ(invoiceOf(posted), 99);
        EXPECT_EQ(invoiceOf(noCustomer), -1);
        db()->execSQL("DELETE FROM tickets_a");
    }
}

TEST_P(TicketPosting, ARunGivesAnEmptiedNumberTableItsRowBack)
{
    db()->execSQL("DELETE FROM invoice_number");
    addTicket({1});
    // The run cannot rely on updating an existing row: with the table empty an update alone would
    // change nothing, and the next number after invoice 500 would be lost.
    EXPECT_EQ(post(choices()), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_number"), 1);
    EXPECT_EQ(nextNumber(), 501);
}

TEST_P(TicketPosting, NothingInScopeReturnsZeroAndChangesNothing)
{
    // One incomplete ticket and one without a customer leave nothing to select, by ticket or
    // grouped.
    addTicket({1, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -1});
    addTicket({2, std::nullopt});
    const QString tickets = ticketState();
    const QString triggers = triggerStates();
    for (bool byTicket : {false, true}) {
        TTicketPostingChoices ch = choices();
        ch.GroupByTicket = byTicket;
        EXPECT_EQ(post(ch), 0);
    }
    EXPECT_EQ(ticketState(), tickets);
    EXPECT_EQ(invoiceRows(), 0);
    EXPECT_EQ(nextNumber(), 7);
    EXPECT_EQ(triggerStates(), triggers);
    // A run that finds nothing must still end its transaction, or later statements on this
    // connection would become part of it.
    EXPECT_FALSE(db()->inTransaction());
}

// A failure part-way leaves nothing behind: the numbered tickets, the invoice rows and the
// switched-off triggers all go back.
TEST_P(TicketPosting, AFailedInsertRollsBackTheWholeRunAndTellsTheStatement)
{
    // The trigger refuses the second of three invoices, so the run fails in the middle of its
    // numbers and not at the start. Each engine needs its own text for this; PostgreSQL keeps the
    // trigger's body in a function, which has to exist first.
    QSqlQuery q(db()->database());
    switch (kind()) {
    case Data::Engine::SQLite:
        ASSERT_TRUE(q.exec("CREATE TRIGGER refuse_501 BEFORE INSERT ON vndrel30_invoice WHEN NEW.invoice_number = 501 "
                           "BEGIN SELECT RAISE(ABORT, 'invoice 501 refused'); END"));
        break;
    case Data::Engine::PostgreSQL:
        ASSERT_TRUE(q.exec("CREATE FUNCTION refuse_501() RETURNS trigger AS $$ BEGIN IF NEW.invoice_number = 501 THEN "
                           "RAISE EXCEPTION 'invoice 501 refused'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(q.exec("CREATE TRIGGER refuse_501 BEFORE INSERT ON vndrel30_invoice FOR EACH ROW EXECUTE FUNCTION refuse_501()"));
        break;
    default:
        ASSERT_TRUE(q.exec("CREATE TRIGGER refuse_501 BEFORE INSERT ON vndrel30_invoice FOR EACH ROW BEGIN IF NEW.invoice_number = 501 "
                           "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'invoice 501 refused'; END IF; END"));
    }
    addTicket({1, QStringLiteral("A")});
    addTicket({2, QStringLiteral("B")});
    addTicket({3, QStringLiteral("C")});
    const QString tickets = ticketState();
    try {
        post(choices());
        FAIL() << "posted";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains("invoice 501 refused")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("INSERT INTO")) << error.message().toStdString();
    }
    EXPECT_EQ(ticketState(), tickets);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL"), 0);
    EXPECT_EQ(invoiceRows(), 0);
    EXPECT_EQ(nextNumber(), 7);
    // A D here would mean that a trigger switched off for the run had stayed off for everyone who
    // uses the table afterwards.
    EXPECT_FALSE(triggerStates().contains('D'));
    EXPECT_FALSE(db()->inTransaction());
}

TEST_P(TicketPosting, ANumberAlreadyUsedInThisTableIsRefusedBeforeAnythingIsWritten)
{
    addTicket({1, QStringLiteral("A")});
    addTicket({2, QStringLiteral("B")});
    addTicket({3, QStringLiteral("C")});
    // Number 501 is the middle one of the run's 500 to 502, so a check of the first number alone
    // would not find the clash.
    struct Clash {
        const char *name;
        const char *setUp;
        bool refused;
    } clashes[] = {
        {"invoice row of this table", "INSERT INTO vndrel30_invoice (invoice_number, table_name) VALUES (501, 'tickets_a')", true},
        {"invoice row of another table", "INSERT INTO vndrel30_invoice (invoice_number, table_name) VALUES (501, 'tickets_b')", false},
    };
    // The refused case has to come first: it expects the next number still at 7, which the
    // accepted case moves to 503.
    for (const Clash &clash : clashes) {
        db()->execSQL("DELETE FROM vndrel30_invoice");
        db()->execSQL("UPDATE tickets_a SET invoice_number = NULL");
        db()->execSQL(clash.setUp);
        const QString tickets = ticketState();
        if (clash.refused) {
            try {
                post(choices());
                FAIL() << clash.name;
            } catch (const TTicketPostingError &error) {
                EXPECT_EQ(error.message(), "Invoice number 501 is already used for this ticket table.");
            }
            EXPECT_EQ(ticketState(), tickets) << clash.name;
            EXPECT_EQ(invoiceRows(), 1) << clash.name;
            EXPECT_EQ(nextNumber(), 7) << clash.name;
        } else {
            EXPECT_EQ(post(choices()), 3) << clash.name;
            // The other table's row and three new ones: a number may be used once in each ticket
            // table.
            EXPECT_EQ(invoiceRows(), 4) << clash.name;
        }
    }
    // A ticket of this table that carries the number clashes too.
    db()->execSQL("UPDATE tickets_a SET invoice_number = NULL WHERE ticket_number <> 1");
    // Ticket 1 now counts as posted, though no invoice row has its 902. The other two tickets
    // would take 901 and 902, so the run must look at the numbers on the tickets as well as at the
    // invoice rows.
    db()->execSQL("UPDATE tickets_a SET invoice_number = 902 WHERE ticket_number = 1");
    TTicketPostingChoices ch = choices();
    ch.FirstInvoiceNumberText = QStringLiteral("901");
    EXPECT_THROW(post(ch), TTicketPostingError);
}

TEST_P(TicketPosting, StartingNumbersThatAreNoWholeNumberOfAtLeastOneAreRefused)
{
    const int ticket = addTicket({1});
    // The whole text must be a number: 2147483647 would do by itself, but the letter after it
    // spoils it.
    for (const char *text : {"abc", "0", "-5", "", "1.5", "2147483647x"}) {
        TTicketPostingChoices ch = choices();
        ch.FirstInvoiceNumberText = QString::fromLatin1(text);
        try {
            post(ch);
            ADD_FAILURE() << "accepted " << text;
        } catch (const TTicketPostingError &error) {
            EXPECT_EQ(error.message(), TTicketPosting::BadStartMessage) << text;
        }
    }
    // The last number of the run must fit in 32 bits.
    addTicket({2, QStringLiteral("B")});
    // This start is valid by itself, but customers A and B need two numbers, and the second would
    // be 2147483648, one above the 32-bit limit.
    TTicketPostingChoices ch = choices();
    ch.FirstInvoiceNumberText = QStringLiteral("2147483647");
    EXPECT_THROW(post(ch), TTicketPostingError);
    EXPECT_EQ(invoiceOf(ticket), -1);
    EXPECT_EQ(invoiceRows(), 0);
}

// "Ticket #" posts one invoice per ticket over every customer, whatever scope is chosen.
TEST_P(TicketPosting, TicketNumberPostsEveryCustomerWhateverTheScope)
{
    // Each order's one item for the tickets' material prices them.
    addOrderItems({"O1/I1", "O2/I1"});
    const int a1 = addTicket({1, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1")});
    const int a2 = addTicket({2, QStringLiteral("A"), "2023-01-10", QStringLiteral("O2")});
    const int b = addTicket({3, QStringLiteral("B"), "2023-01-10", QStringLiteral("O1")});
    TTicketPostingChoices ch = choices();
    ch.GroupByTicket = true;
    // Under another grouping this scope would take only a1, the one ticket of A on O1. Posting by
    // ticket sets the scope aside, so A's ticket on O2 and B's ticket are posted too.
    ch.PostScope = TTicketPostingChoices::Scope::Order;
    ch.CustomerId = QStringLiteral("A");
    ch.ContractId = QStringLiteral("O1");
    EXPECT_EQ(post(ch), 3);
    EXPECT_EQ(invoiceOf(a1), 1);
    EXPECT_EQ(invoiceOf(a2), 2);
    EXPECT_EQ(invoiceOf(b), 3);
}

// A ticket that nothing prices would be numbered onto an invoice and appear on no line, and one
// on an order that its order does not price would be billed the material's list price: the run
// refuses both before it numbers anything, naming each such ticket and why, and posts nothing.
TEST_P(TicketPosting, ATicketWithoutAPriceIsRefusedAndNothingIsPosted)
{
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES ('O1', 'I1', 'M1', 12)");
    // O2 gets two items for M2, so the material alone cannot choose between them. The -20 on the
    // second shows that a negative price is still a price: the ticket that names A2 is posted.
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES ('O2', 'A1', 'M2', 5)");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES ('O2', 'A2', 'M2', -20)");
    // An order item and a material whose price was left empty: billed 0.00 they would be given away.
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, unit_price) VALUES ('O3', 'E1', 'M1', NULL)");
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('M0', 'Unpriced', NULL)");
    struct Case {
        const char *name;
        TPostingTicket ticket;
        const char *message; // empty: the ticket is priced and the run posts
    };
    // A ticket on an order takes the price of the item it names or, failing that, of the order's
    // one item for its material; the material's list price serves only a ticket without an order.
    // So I9 on O1 with material M1 falls back to I1 at 12, while with S1 it is refused. An item or
    // material that is found but has an empty price is refused as well. Tickets whose material is
    // not given here have the fixture's M1.
    const Case cases[] = {
        {"material of no order and no material", {1042, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -2, {}, QStringLiteral("S1")},
         "Ticket 1042 has no price: its material S1 is not a material."},
        {"on an order that lists none of its material", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1"), {}, {}, {}, -2, {}, QStringLiteral("S1")},
         "Ticket 1042 has no price: it names no item of order O1, and the order has no item for its material S1."},
        {"its material's list price is no price of its order", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O2")},
         "Ticket 1042 has no price: it names no item of order O2, and the order has no item for its material M1."},
        {"an item that its order lacks", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1"), QStringLiteral("I9"), {}, {}, -2, {}, QStringLiteral("S1")},
         "Ticket 1042 has no price: its item I9 is not an item of order O1, and the order has no item for its material S1."},
        {"no item and two of its order for its material", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O2"), {}, {}, {}, -2, {}, QStringLiteral("M2")},
         "Ticket 1042 has no price: it names no item of order O2, and the order has 2 items for its material M2."},
        {"no material at all", {1042, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -2, {}, {}}, "Ticket 1042 has no price: it has no material."},
        {"its order's item has an empty price", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O3"), QStringLiteral("E1"), {}, {}, -2, {}, QStringLiteral("M1")},
         "Ticket 1042 has no price: item E1 of order O3 has an empty price."},
        {"its order's one item for its material has an empty price", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O3"), {}, {}, {}, -2, {}, QStringLiteral("M1")},
         "Ticket 1042 has no price: item E1 of order O3 has an empty price."},
        {"its material has an empty price", {1042, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -2, {}, QStringLiteral("M0")},
         "Ticket 1042 has no price: its material M0 has an empty price."},
        {"its order's item prices it", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1"), QStringLiteral("I1"), {}, {}, -2, {}, QStringLiteral("S1")}, ""},
        {"its order's one item for its material prices it", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1")}, ""},
        {"an unknown item, its order's one item for its material", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1"), QStringLiteral("I9")}, ""},
        {"one of two items for its material, named", {1042, QStringLiteral("A"), "2023-01-10", QStringLiteral("O2"), QStringLiteral("A2"), {}, {}, -2, {}, QStringLiteral("M2")}, ""},
        {"no order: its material prices it", {1042}, ""},
    };
    for (bool byTicket : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.name), byTicket ? "by ticket" : "grouped").toStdString());
            db()->execSQL("DELETE FROM tickets_a");
            db()->execSQL("DELETE FROM vndrel30_invoice");
            // Ticket 7 has a price and would post by itself, yet it must stay unposted when 1042
            // beside it is refused.
            const int priced = addTicket({7});
            addTicket(c.ticket);
            TTicketPostingChoices ch = choices();
            ch.GroupByTicket = byTicket;
            const QString before = ticketState();
            // Read again for each case, because the priced cases of the grouped pass move it from
            // 7 to 501.
            const int next = nextNumber();
            if (!*c.message) {
                EXPECT_EQ(post(ch), byTicket ? 2 : 1);
                continue;
            }
            try {
                post(ch);
                ADD_FAILURE() << "posted";
            } catch (const TTicketPostingError &error) {
                EXPECT_EQ(error.message(), QString::fromLatin1(c.message) + QStringLiteral("\nNothing was posted."));
            }
            EXPECT_EQ(invoiceOf(priced), -1);
            EXPECT_EQ(ticketState(), before);
            EXPECT_EQ(invoiceRows(), 0);
            EXPECT_EQ(nextNumber(), next);
        }
    }
}

// A retail sale carries its materials on its lines, its header none: at a retail site the sale
// posts by ticket and grouped alike (the line scripts price it).
TEST_P(TicketPosting, ARetailSaleWithoutAMaterialOfItsOwnPostsEveryWay)
{
    for (bool byTicket : {false, true}) {
        SCOPED_TRACE(byTicket ? "by ticket" : "grouped");
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("DELETE FROM vndrel30_invoice");
        // Order O1 has no items in this test and the last argument leaves the material empty, so
        // without PricedOnTheirLines the run would refuse this ticket.
        const int sale = addTicket({1, QStringLiteral("A"), "2023-01-10", QStringLiteral("O1"), {}, {}, {}, -2, {}, {}});
        TTicketPostingChoices ch = choices();
        ch.GroupByTicket = byTicket;
        ch.PricedOnTheirLines = true;
        EXPECT_EQ(post(ch), 1);
        EXPECT_GT(invoiceOf(sale), 0);
    }
}

// Only the tickets the run would post are checked, and every refused one is named.
TEST_P(TicketPosting, TheRefusalNamesEveryUnpricedTicketInScopeOnly)
{
    // None of X1, X2 and X3 is a material. The message names A's tickets 5 and 6, one line each;
    // B's ticket 8 is outside the scope and goes unnamed.
    addTicket({5, QStringLiteral("A"), "2023-01-10", {}, {}, {}, {}, -2, {}, QStringLiteral("X1")});
    addTicket({6, QStringLiteral("A"), "2023-01-11", {}, {}, {}, {}, -2, {}, QStringLiteral("X2")});
    addTicket({8, QStringLiteral("B"), "2023-01-10", {}, {}, {}, {}, -2, {}, QStringLiteral("X3")});
    TTicketPostingChoices ch = choices();
    ch.PostScope = TTicketPostingChoices::Scope::Customer;
    ch.CustomerId = QStringLiteral("A");
    try {
        post(ch);
        ADD_FAILURE() << "posted";
    } catch (const TTicketPostingError &error) {
        EXPECT_EQ(error.message(), "Ticket 5 has no price: its material X1 is not a material.\n"
                                   "Ticket 6 has no price: its material X2 is not a material.\nNothing was posted.");
    }
    ch.PostDateRange = true;
    // Both ends are included, so one date as start and end selects that single day, and only
    // ticket 6 is left to be checked.
    ch.StartDate = ch.EndDate = QStringLiteral("2023-01-11");
    db()->execSQL("UPDATE tickets_a SET material_code = 'M1' WHERE ticket_number = 5");
    try {
        post(ch);
        ADD_FAILURE() << "posted";
    } catch (const TTicketPostingError &error) {
        EXPECT_EQ(error.message(), "Ticket 6 has no price: its material X2 is not a material.\nNothing was posted.");
    }
    EXPECT_EQ(invoiceRows(), 0);
}

TEST_P(TicketPosting, ATicketLeftOutBySelectionStaysUnpostedThoughItSharesTheNumber)
{
    // Two tickets may carry the same number 40. Only the first is dated in January, so the second
    // must be left alone, although a search by ticket number would find both.
    const int inRange = addTicket({40, QStringLiteral("A"), "2023-01-10"});
    const int outside = addTicket({40, QStringLiteral("B"), "2023-03-10"});
    TTicketPostingChoices ch = choices();
    ch.GroupByTicket = true;
    ch.PostDateRange = true;
    ch.StartDate = QStringLiteral("2023-01-01");
    ch.EndDate = QStringLiteral("2023-01-31");
    EXPECT_EQ(post(ch), 1);
    EXPECT_EQ(invoiceOf(inRange), 40);
    EXPECT_EQ(invoiceOf(outside), -1);
    // Both selected: one number for two invoices is refused.
    db()->execSQL("UPDATE tickets_a SET invoice_number = NULL");
    db()->execSQL("DELETE FROM vndrel30_invoice");
    // The dates stay set but no longer count. With both tickets selected, 40 would be used twice
    // within one run, and that is refused although no invoice row holds 40 any more.
    ch.PostDateRange = false;
    try {
        post(ch);
        FAIL() << "posted";
    } catch (const TTicketPostingError &error) {
        EXPECT_EQ(error.message(), "Invoice number 40 is already used for this ticket table.");
    }
    EXPECT_EQ(invoiceOf(inRange), -1);
}

// The group's day goes to the database as "yyyy-mm-dd": a day-first locale's "03/04/2023" read by
// PostgreSQL's month-first date style would be 4 March, and SQLite and MariaDB would keep no day.
TEST_P(TicketPosting, TicketDateGroupsKeepTheirDayUnderADayFirstLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The two days mirror each other: with day and month exchanged, 3 April becomes 4 March and
    // the other way round, so a swap would show on both invoices.
    const int april = addTicket({1, QStringLiteral("A"), "2023-04-03"});
    const int march = addTicket({2, QStringLiteral("A"), "2023-03-04"});
    TTicketPostingChoices ch = choices();
    ch.GroupByDate = true;
    const int posted = post(ch);
    // Put back before the ASSERT, which leaves the test on failure and would carry the British
    // locale into later tests.
    QLocale::setDefault(saved);
    ASSERT_EQ(posted, 2);
    // The numbers follow the day, not the order of adding or the ticket numbers: March, added
    // second, gets 500.
    EXPECT_EQ(invoiceOf(march), 500);
    EXPECT_EQ(invoiceOf(april), 501);
    EXPECT_EQ(db()->execSQLScalar("SELECT invoice_date FROM vndrel30_invoice WHERE invoice_number = 501").toString().left(10), "2023-04-03");
    EXPECT_EQ(db()->execSQLScalar("SELECT invoice_date FROM vndrel30_invoice WHERE invoice_number = 500").toString().left(10), "2023-03-04");
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPosting, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The posting's session ended from the server part-way, as a restarted server or a cut network
// ends it: on the two server engines.
class TicketPostingSessionEnds : public TicketPosting {
protected:
    // The server's id of the program's session.
    QString session()
    {
        // Has to be asked on the program's own connection and before the run, because each query
        // gives the id of the session that asks.
        return db()->execSQLScalar(kind() == Data::Engine::PostgreSQL ? "SELECT pg_backend_pid()" : "SELECT CONNECTION_ID()").toString();
    }

    // Runs the posting, its session ended from `other` as the run reaches its first invoice: the
    // message the run fails with.
    QString failedWhenTheSessionEnds(TTicketPosting &posting, QSqlDatabase other)
    {
        // PostgreSQL waits until the session is gone; MariaDB's kill has closed it on return.
        const QString end = kind() == Data::Engine::PostgreSQL ? QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(session())
                                                               : QStringLiteral("KILL CONNECTION %1").arg(session());
        // Stays false if the run does not reach its first invoice or the server does not carry out
        // the statement. Without the check at the end, some other error could pass for a lost
        // session.
        bool ended = false;
        // Uses the other connection, because the posting's own is busy with the run. The handler
        // refers to variables of this method, so the posting must not be run again after the
        // return.
        posting.OnProgress = [&](int position, int, int) {
            if (position == 1)
                ended = QSqlQuery(other).exec(end);
        };
        QString message = QStringLiteral("posted");
        try {
            posting.Run();
        } catch (const VdError &error) {
            message = error.message();
        }
        EXPECT_TRUE(ended) << end.toStdString();
        return message;
    }

    // The table's triggers that fire for every computer: on PostgreSQL those switched on, on
    // MariaDB (which switches none off) those defined.
    static QStringList firingTriggers(QSqlDatabase other, Data::Engine engine)
    {
        QSqlQuery q(other);
        // Asked from the other connection, which does not see triggers switched off in a
        // transaction that is not yet committed. PostgreSQL's internal triggers, such as those
        // behind foreign keys, are left out. Sorting by name lets two lists be compared.
        q.exec(engine == Data::Engine::PostgreSQL
                   ? "SELECT tgname FROM pg_trigger WHERE tgrelid = 'tickets_a'::regclass AND NOT tgisinternal AND tgenabled = 'O' ORDER BY tgname"
                   : "SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE = 'tickets_a' "
                     "ORDER BY TRIGGER_NAME");
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    // What the other computer sees written: tickets numbered, invoice rows, the next number.
    static QString written(QSqlDatabase other)
    {
        QSqlQuery q(other);
        // Three values in a row: "2 2 502" means two numbered tickets, two invoice rows and 502 as
        // the next number. A query that fails puts its error text in its place, so the comparison
        // shows the reason.
        QStringList seen;
        for (const char *sql : {"SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL", "SELECT COUNT(*) FROM vndrel30_invoice",
                                "SELECT next_invoice_number FROM invoice_number"})
            seen << (q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text());
        return seen.join(QLatin1Char(' '));
    }
};

// The session dies part-way and the clerk is asked once whether to connect again. No: the run
// says what was and was not posted and what to do, not "Operation aborted". Yes: the run says
// it was lost, and the connection made again posts the tickets at the next try. Nothing is
// posted by the run that lost its session.
TEST_P(TicketPostingSessionEnds, ConnectingAgainOrNotTheRunSaysNothingWasPostedAndWhatToDo)
{
    addTicket({1, QStringLiteral("A")});
    addTicket({2, QStringLiteral("B")});
    QSqlDatabase other = scratchConnection("posting-killer");
    struct Answer {
        const char *name;
        Data::RecoverAction action;
        const char *message;
    } answers[] = {
        {"No", Data::RecoverAction::OfflineAbort, TTicketPosting::NotReconnectedMessage},
        {"Yes", Data::RecoverAction::Retry, TTicketPosting::SessionLostMessage},
    };
    db()->setAutoReconnect(true);
    for (const Answer &answer : answers) {
        SCOPED_TRACE(answer.name);
        int asked = 0;
        db()->setRecoverHandler([&](Data::Connection &, QObject *, const Data::DbError &, Data::RecoverAction &action) {
            ++asked;
            action = answer.action;
        });
        {
            TTicketPosting posting(*db(), choices());
            EXPECT_EQ(failedWhenTheSessionEnds(posting, other), answer.message);
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(written(other), "0 0 7");
        // After "No" the connection is opened here by hand, so that the next answer has a session
        // to lose. After "Yes" the posting below the loop uses the connection that was made again.
        if (answer.action == Data::RecoverAction::OfflineAbort) {
            db()->close();
            db()->open();
            db()->setAutoReconnect(true);
        }
    }
    // The handler refers to variables of the loop that are gone by now, so it is removed before
    // the connection is used again.
    db()->setRecoverHandler({});
    db()->setAutoReconnect(false);
    EXPECT_EQ(post(choices()), 2);
    EXPECT_EQ(written(other), "2 2 502");
}

// The session dies part-way: the run fails and the server has dropped all of it, the
// switched-off triggers included; nothing is replayed in a new session. Once the connection is
// back, the same run posts every ticket, as the message says.
TEST_P(TicketPostingSessionEnds, ALostSessionFailsTheRunAndLeavesNothing)
{
    addTicket({1, QStringLiteral("A")});
    addTicket({2, QStringLiteral("B")});
    addTicket({3, QStringLiteral("C")});
    QSqlDatabase other = scratchConnection("posting-killer");
    const QStringList triggers = firingTriggers(other, kind());
    // With no triggers to begin with, the comparisons further down would agree on two empty lists
    // and show nothing.
    ASSERT_FALSE(triggers.isEmpty());
    {
        TTicketPosting posting(*db(), choices());
        // Plain words, never the statement the server was running.
        EXPECT_EQ(failedWhenTheSessionEnds(posting, other), TTicketPosting::SessionLostMessage);
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(written(other), "0 0 7");
    EXPECT_EQ(firingTriggers(other, kind()), triggers);

    // This test does not turn reconnecting on, so it opens the new session itself. The three
    // tickets are still complete and unposted, and take 500 to 502 as if no run had been tried.
    db()->close();
    db()->open();
    EXPECT_EQ(post(choices()), 3);
    EXPECT_EQ(written(other), "3 3 503");
    EXPECT_EQ(firingTriggers(other, kind()), triggers);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPostingSessionEnds, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
