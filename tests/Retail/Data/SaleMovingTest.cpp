// Moving sales to another ticket table and restoring deleted ones, with their item lines.
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"
#include "RetailFixture.h"
#include "support/Operator/DestinationTableAnswer.h"
#include "support/Operator/Dialogs.h"

namespace {

// Three sales 12, 13 and 14 of "tickets_a" with two lines each, the first line of sale 12 with a
// picture, and the empty retail table "tickets_b".
class SaleMoving : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'Yard B')");
        // The table's row was added behind the lookup's back, so it is loaded again before the
        // module is built.
        DMLookupTables->LoadTicketTables();
        makeRetail();
        for (int number : {12, 13, 14}) {
            const int serial = storeSale(100 + number, 30000, 10000);
            // The ticket number is written separately from the serial number, because a move
            // treats the two differently and the tests must tell them apart.
            db()->execSQL("UPDATE tickets_a SET ticket_number = :n WHERE serial_number = :s", {number, serial});
            // The lines are named after their sale and place, "12/1" and "12/2" with gross 100 and
            // 200, so that a moved line can be recognised without its serial number.
            for (int line = 1; line <= 2; ++line)
                db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, ml_uuid, item_description, gross) "
                              "VALUES (:p, { fn CONVERT(:u, uuid) }, :d, :g)",
                              {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("%1/%2").arg(number).arg(line), line * 100});
            sales << TTicketRef{serial, number};
        }
        // The lines of sale 12 were inserted in order, so the lowest serial number is that of
        // "12/1".
        firstLine = count("SELECT MIN(serial_number) FROM tickets_a_item WHERE parent_serial_number = :p", {sales.at(0).SerialNumber});
        db()->execSQL("INSERT INTO tickets_a_item_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                      {firstLine, TestPngBytes()});
        // Opened last, so that the list already holds the ticket numbers written above.
        openSales();
    }

    // Returns the first column of every row, with -1 for a null so that a missing number still
    // counts as a row. It uses a query of its own and leaves the module's datasets where they are.
    // Values are bound by position and must not outnumber the parameters.
    QList<int> numbers(const QString &sql, const QVariantList &values = {})
    {
        Data::Query rows;
        rows.setConnection(db());
        rows.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            rows.params()[i].setValue(values.at(i));
        rows.open();
        QList<int> result;
        for (rows.first(); !rows.eof(); rows.next())
            result << (rows.fields().at(0)->isNull() ? -1 : rows.fields().at(0)->asInteger());
        return result;
    }

    // In the order 12, 13, 14, so sales.at(0) is the sale whose first line has the picture.
    TTicketList sales;
    int firstLine = 0;
};

TEST_P(SaleMoving, TheQuestionNamesTheTicketNumbersAndNoKeepsEverything)
{
    int asked = 0;
    // The chooser is shared by the whole class and outlives the test, so it is kept here and put
    // back once the calls are done.
    const auto window = TDMTicketsRetail::DestinationChooser();
    TDMTicketsRetail::DestinationChooser() = [&asked] {
        ++asked;
        return QStringLiteral("tickets_b");
    };
    answerer->setButton(Ui::mbNo);
    retail->MoveTickets({sales.at(0)}, false);
    retail->MoveTickets(sales, false);
    TDMTicketsRetail::DestinationChooser() = window;
    // Just the last two texts are compared, so that anything shown earlier does not matter. One
    // sale is named in the sentence; several are listed with their total.
    EXPECT_EQ(answerer->texts().mid(answerer->texts().size() - 2), (QStringList{"Please confirm you want to move Ticket [B]12[/B].\n",
                                              "Please confirm you want to move the following Tickets:\n\n12, 13, 14\n\nTotal: [B]3[/B]\n"}));
    // The confirmation comes before the choice of a table: after a No the chooser is not reached
    // at all.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);
}

// The module's own chooser asks the "Destination Table" window that the screens installed, as
// at the program's start; the operator picks Yard B there.
TEST_P(SaleMoving, TheInstalledWindowChoosesWhereTheSaleGoes)
{
    answerer->setButton(Ui::mbYes);
    DestinationTableAnswer chooser(QStringLiteral("tickets_b"));
    retail->MoveTickets({sales.at(1)}, false);
    EXPECT_EQ(chooser.title, "Destination Table");
    EXPECT_EQ(numbers("SELECT ticket_number FROM tickets_b"), QList<int>{13});
    EXPECT_EQ(numbers("SELECT ticket_number FROM tickets_a ORDER BY ticket_number"), (QList<int>{12, 14}));
    // The moved sale is found by its ticket number, since its serial number in the new table is
    // not known beforehand.
    const QList<int> moved = numbers("SELECT serial_number FROM tickets_b WHERE ticket_number = 13");
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(numbers("SELECT COUNT(*) FROM tickets_b_item WHERE parent_serial_number = :p", {moved.at(0)}), QList<int>{2});
}

TEST_P(SaleMoving, AMoveGivesNewSerialsKeepsTheNumbersAndBringsTheLines)
{
    // The destination already holds a sale, numbered 1; the queries below ask for 12 and 14 so
    // that it stays out of the result.
    db()->execSQL("INSERT INTO tickets_b (ml_uuid, ticket_number, gross) VALUES ({ fn CONVERT(:u, uuid) }, 1, 0)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    answerer->setButton(Ui::mbYes);
    const auto window = TDMTicketsRetail::DestinationChooser();
    TDMTicketsRetail::DestinationChooser() = [] { return QStringLiteral("tickets_b"); };
    // Sale 13 is left out, to show that its row and its two lines stay behind.
    retail->MoveTickets({sales.at(0), sales.at(2)}, false);
    TDMTicketsRetail::DestinationChooser() = window;
    EXPECT_EQ(numbers("SELECT ticket_number FROM tickets_a"), QList<int>{13});
    EXPECT_EQ(retail->QueryTicketInbound->recordCount(), 1) << "the list was read again";
    const QList<int> moved = numbers("SELECT serial_number FROM tickets_b WHERE ticket_number IN (12, 14) ORDER BY ticket_number");
    // Stops the test here if a sale is missing, as moved.at(1) is read below.
    ASSERT_EQ(moved.size(), 2);
    for (int serial : moved)
        EXPECT_FALSE(serial == sales.at(0).SerialNumber || serial == sales.at(2).SerialNumber) << "new serial numbers";
    EXPECT_EQ(numbers("SELECT COUNT(*) FROM tickets_b_item WHERE parent_serial_number = :p", {moved.at(0)}), QList<int>{2});
    EXPECT_EQ(numbers("SELECT COUNT(*) FROM tickets_b_item WHERE parent_serial_number = :p", {moved.at(1)}), QList<int>{2});
    EXPECT_EQ(numbers("SELECT COUNT(*) FROM tickets_a_item"), QList<int>{2}) << "only sale 13's lines stay";
    EXPECT_EQ(numbers("SELECT COUNT(*) FROM tickets_a_item_attachment"), QList<int>{0});
    // The comparison yields 1 when the picture hangs on "12/1". A single 1 therefore also says
    // that there is one picture, joined by the line's new serial number; a picture left with the
    // old number would not find its line.
    EXPECT_EQ(numbers("SELECT i.item_description = '12/1' FROM tickets_b_item i JOIN tickets_b_item_attachment a "
                      "ON a.serial_number = i.serial_number"),
              QList<int>{1})
        << "the picture follows its line";
}

TEST_P(SaleMoving, ARestoreKeepsTheSerialNumbersAndLeavesTheLines)
{
    // Only a DELETE is sent, yet the next check wants both sales in tickets_a_deleted: the copy is
    // the database's work. The item lines stay in tickets_a_item meanwhile.
    db()->execSQL("DELETE FROM tickets_a WHERE serial_number IN (:a, :b)", {sales.at(0).SerialNumber, sales.at(1).SerialNumber});
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 2);
    retail->QueryTicketInbound->close();
    openSales("tickets_a_deleted");
    // The true asks for a restore, which keeps the serial numbers. The lines and the picture refer
    // to these, so they belong to their sales again without being moved.
    retail->MoveTicketsToTable({sales.at(0), sales.at(1)}, "tickets_a", true);
    EXPECT_EQ(numbers("SELECT serial_number FROM tickets_a ORDER BY serial_number"),
              (QList<int>{sales.at(0).SerialNumber, sales.at(1).SerialNumber, sales.at(2).SerialNumber}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_deleted"), 0);
    // Three sales with two lines each: none lost by the deletion and none doubled by the restore.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item_attachment WHERE serial_number = :s", {firstLine}), 1);
}

TEST_P(SaleMoving, IntoTheSameTableTheSalesAreCopiedUnderNewNumbers)
{
    retail->MoveTicketsToTable({sales.at(1)}, "tickets_a", false);
    // The copy leaves without its ticket number; the table numbers it as any new sale.
    const QVariantList originals = {sales.at(0).SerialNumber, sales.at(1).SerialNumber, sales.at(2).SerialNumber};
    EXPECT_EQ(numbers("SELECT ticket_number FROM tickets_a WHERE serial_number IN (:a, :b, :c) ORDER BY ticket_number", originals),
              (QList<int>{12, 13, 14}));
    // Whatever is not among the three original serial numbers must be the copy. A copy without a
    // ticket number would come back as -1, which the last check on it would let pass.
    const QList<int> copy = numbers("SELECT ticket_number FROM tickets_a WHERE serial_number NOT IN (:a, :b, :c)", originals);
    ASSERT_EQ(copy.size(), 1);
    EXPECT_FALSE(QList<int>({12, 13, 14}).contains(copy.first()));
    // Six are the originals' two each, so the copy has no lines of its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 6) << "the originals keep their lines";
}

TEST_P(SaleMoving, AFailureAfterTheFirstAppendLeavesEveryTableAsItWas)
{
    // The trigger refuses the first item line, when a sale has already been appended to tickets_b,
    // so there is something to take back. SQLite holds the body in the trigger itself; PostgreSQL
    // needs a function for it.
    if (GetParam() == TicketEngine::SQLite) {
        db()->execSQL("CREATE TRIGGER refuse_lines BEFORE INSERT ON tickets_b_item BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        db()->execSQL("CREATE FUNCTION refuse_lines() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_lines BEFORE INSERT ON tickets_b_item FOR EACH ROW EXECUTE FUNCTION refuse_lines()");
    }
    // Called directly with the table, so no question or chooser comes before the failure.
    EXPECT_THROW(retail->MoveTicketsToTable(sales, "tickets_b", false), std::exception);
    // The transaction must be ended, not just failed; the counts below then read what is really
    // stored.
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b_item"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item_attachment"), 1);
}

// The failure test writes its trigger for these two engines only; another engine added here needs
// its own branch there.
INSTANTIATE_TEST_SUITE_P(Engines, SaleMoving, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
