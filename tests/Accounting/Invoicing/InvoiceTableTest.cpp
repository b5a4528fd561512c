#include <QApplication>
#include <QPushButton>

#include "Accounting/DMInvoice.h"
#include "InvoicingFixture.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// Deleting and renumbering the invoices of one ticket table, with a second table that holds
// invoices of the same numbers.
class InvoiceTableTest : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char *table : {"shipment_ticket", "yard_ticket"}) {
            addInvoice(table, 1001, QDate(2026, 3, 31));
            addInvoice(table, 1002, QDate(2026, 4, 1));
            addPostedTicket(table, 1001, "O-1", "GRAVEL", 10);
            addPostedTicket(table, 1001, "O-1", "GRAVEL", 20);
            addPostedTicket(table, 1002, "O-1", "GRAVEL", 30);
        }
        invoices = std::make_unique<TDMInvoice>();
        invoices->QueryInvoice->macroByName("table_name").setAsIdentifier("shipment_ticket");
        invoices->QueryInvoice->open();
        answerer->setBeforeAnswer([this] {
            if (QWidget *box = QApplication::activeModalWidget())
                for (const QPushButton *button : box->findChildren<QPushButton *>())
                    buttons << button->text().remove('&');
        });
        dialogsAtStart = answerer->texts().size();
    }
    void TearDown() override
    {
        invoices.reset();
        InvoicingFixture::TearDown();
    }

    bool locate(int number) { return invoices->QueryInvoice->locate("invoice_number", number); }
    int tickets(const char *table, const QVariant &number)
    {
        if (number.isNull())
            return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE invoice_number IS NULL").arg(table));
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE invoice_number = :n").arg(table), {number});
    }
    int invoiceRows(const char *table, int number)
    {
        return count("SELECT COUNT(*) FROM vndrel30_invoice WHERE table_name = :t AND invoice_number = :n", {table, number});
    }
    QDate invoiceDate(const char *table, int number)
    {
        return db()->execSQLScalar("SELECT invoice_date FROM vndrel30_invoice WHERE table_name = :t AND invoice_number = :n", {table, number})
            .toDate();
    }
    void change(int from, int to, const QDate &date)
    {
        ASSERT_TRUE(locate(from));
        invoices->QueryInvoice->edit();
        invoices->QueryInvoice->fieldByName("invoice_number")->setAsInteger(to);
        invoices->QueryInvoice->fieldByName("invoice_date")->setValue(date);
        invoices->QueryInvoice->post();
    }
    QStringList shownErrors() const { return answerer->texts().mid(int(dialogsAtStart)); }

    std::unique_ptr<TDMInvoice> invoices;
    QStringList buttons;
    qsizetype dialogsAtStart = 0;
};

TEST_P(InvoiceTableTest, DeletingAnInvoiceUnpostsItsTicketsInTheListedTableOnly)
{
    ASSERT_EQ(invoices->QueryInvoice->recordCount(), 2) << "the listed table's invoices";
    ASSERT_TRUE(locate(1001));
    invoices->QueryInvoice->deleteRecord();
    EXPECT_EQ(tickets("shipment_ticket", 1001), 0);
    EXPECT_EQ(tickets("shipment_ticket", QVariant()), 2);
    EXPECT_EQ(invoiceRows("shipment_ticket", 1001), 0);
    EXPECT_EQ(tickets("shipment_ticket", 1002), 1) << "another invoice keeps its tickets";
    EXPECT_EQ(tickets("yard_ticket", 1001), 2) << "the other table's invoice 1001 is untouched";
    EXPECT_EQ(invoiceRows("yard_ticket", 1001), 1);
    EXPECT_EQ(invoices->QueryInvoice->recordCount(), 1);
    EXPECT_FALSE(invoices->QueryInvoice->updatesPending());
    EXPECT_TRUE(shownErrors().isEmpty()) << shownErrors().join('\n').toStdString();
}

TEST_P(InvoiceTableTest, ChangingTheNumberRenumbersTheInvoiceAndItsTickets)
{
    change(1001, 1005, QDate(2026, 4, 15));
    EXPECT_EQ(tickets("shipment_ticket", 1005), 2);
    EXPECT_EQ(tickets("shipment_ticket", 1001), 0);
    EXPECT_EQ(invoiceRows("shipment_ticket", 1005), 1);
    EXPECT_EQ(invoiceRows("shipment_ticket", 1001), 0);
    EXPECT_EQ(invoiceDate("shipment_ticket", 1005), QDate(2026, 4, 15));
    EXPECT_EQ(tickets("yard_ticket", 1001), 2) << "the other table keeps its 1001";
    EXPECT_EQ(invoiceRows("yard_ticket", 1001), 1);
    EXPECT_EQ(invoiceRows("yard_ticket", 1005), 0);
    // The grid shows the row as the database now holds it.
    db()->execSQL("UPDATE vndrel30_invoice SET invoice_date = :d WHERE table_name = 'shipment_ticket' AND invoice_number = 1005",
                  {QDate(2026, 4, 16)});
    change(1005, 1005, QDate(2026, 4, 17));
    EXPECT_EQ(invoices->QueryInvoice->fieldByName("invoice_number")->asInteger(), 1005);
    EXPECT_EQ(invoices->QueryInvoice->fieldByName("invoice_date")->value().toDate(), QDate(2026, 4, 17));
    EXPECT_FALSE(invoices->QueryInvoice->updatesPending());
}

TEST_P(InvoiceTableTest, ChangingOnlyTheDateKeepsTheTicketsNumbers)
{
    change(1001, 1001, QDate(2026, 6, 1));
    EXPECT_EQ(tickets("shipment_ticket", 1001), 2);
    EXPECT_EQ(invoiceDate("shipment_ticket", 1001), QDate(2026, 6, 1));
    EXPECT_EQ(invoiceDate("yard_ticket", 1001), QDate(2026, 3, 31));
}

TEST_P(InvoiceTableTest, ANumberThatAnotherInvoiceHasIsRefused)
{
    change(1001, 1002, QDate(2026, 6, 1));
    EXPECT_EQ(shownErrors(), QStringList{"Invoice 1002 already exists."});
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_EQ(tickets("shipment_ticket", 1001), 2);
    EXPECT_EQ(tickets("shipment_ticket", 1002), 1);
    EXPECT_EQ(invoiceRows("shipment_ticket", 1001), 1);
    EXPECT_EQ(invoiceDate("shipment_ticket", 1001), QDate(2026, 3, 31));
    EXPECT_EQ(invoices->QueryInvoice->fieldByName("invoice_number")->asInteger(), 1001) << "the row as before the edit";
    EXPECT_EQ(invoices->QueryInvoice->fieldByName("invoice_date")->value().toDate(), QDate(2026, 3, 31));
    EXPECT_FALSE(invoices->QueryInvoice->updatesPending());

    // The other table's numbers are free for this one.
    db()->execSQL("DELETE FROM vndrel30_invoice WHERE table_name = 'shipment_ticket' AND invoice_number = 1002");
    db()->execSQL("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (1009, :d, 'yard_ticket')",
                  {QDate(2026, 1, 1)});
    change(1001, 1009, QDate(2026, 6, 1));
    EXPECT_EQ(invoiceRows("shipment_ticket", 1009), 1);
}

TEST_P(InvoiceTableTest, ARejectedSecondStatementLeavesTheTicketsAsTheyWere)
{
    if (db()->rdbmsKind() == Data::Engine::SQLite) {
        db()->execSQL("CREATE TRIGGER invoice_locked BEFORE UPDATE ON vndrel30_invoice BEGIN SELECT RAISE(ABORT, 'invoice locked'); END");
    } else {
        db()->execSQL("CREATE FUNCTION invoice_locked() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'invoice locked'; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER invoice_locked BEFORE UPDATE ON vndrel30_invoice FOR EACH ROW EXECUTE FUNCTION invoice_locked()");
    }
    change(1001, 1005, QDate(2026, 4, 15));
    ASSERT_EQ(shownErrors().size(), 1);
    EXPECT_TRUE(shownErrors().first().contains("invoice locked")) << shownErrors().first().toStdString();
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_EQ(tickets("shipment_ticket", 1001), 2) << "the first statement is rolled back";
    EXPECT_EQ(tickets("shipment_ticket", 1005), 0);
    EXPECT_EQ(invoices->QueryInvoice->fieldByName("invoice_number")->asInteger(), 1001);
    EXPECT_FALSE(db()->inTransaction());

    // A deletion that fails keeps its tickets posted and the row in the grid.
    db()->execSQL(db()->rdbmsKind() == Data::Engine::SQLite
                      ? "CREATE TRIGGER invoice_kept BEFORE DELETE ON vndrel30_invoice BEGIN SELECT RAISE(ABORT, 'invoice kept'); END"
                      : "CREATE TRIGGER invoice_kept BEFORE DELETE ON vndrel30_invoice FOR EACH ROW EXECUTE FUNCTION invoice_locked()");
    ASSERT_TRUE(locate(1001));
    invoices->QueryInvoice->deleteRecord();
    EXPECT_EQ(shownErrors().size(), 2);
    EXPECT_EQ(tickets("shipment_ticket", 1001), 2);
    EXPECT_EQ(invoices->QueryInvoice->recordCount(), 2);
}

TEST_P(InvoiceTableTest, TheGridOffersNoNewRow)
{
    EXPECT_THROW(invoices->QueryInvoice->append(), VdError);
    EXPECT_EQ(invoices->QueryInvoice->property("Tag").toString(), "Invoice Table");
}

TEST(InvoiceDeleteScript, TriggersAreSwitchedOnlyOnSqlAnywhereAndSqlServer)
{
    struct Case {
        Data::Engine engine;
        QString first;
        QString last;
        int lines;
    };
    const Case cases[] = {
        {Data::Engine::ASA, "SET OPTION FIRE_TRIGGERS=OFF;", "SET OPTION FIRE_TRIGGERS=ON;", 4},
        {Data::Engine::MSSQL, "DISABLE TRIGGER ALL ON ALL SERVER;", "ENABLE TRIGGER ALL ON ALL SERVER;", 4},
        {Data::Engine::PostgreSQL, "UPDATE", "DELETE", 2},
        {Data::Engine::MySQL, "UPDATE", "DELETE", 2},
        {Data::Engine::SQLite, "UPDATE", "DELETE", 2},
        {Data::Engine::Other, "UPDATE", "DELETE", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.engine));
        const QStringList lines = TDMInvoice::DeleteScriptLines(c.engine);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines.first().startsWith(c.first)) << lines.first().toStdString();
        EXPECT_TRUE(lines.last().startsWith(c.last)) << lines.last().toStdString();
        EXPECT_TRUE(lines.filter("vndrel30_invoice").first().contains("\"table_name\" = :table_name"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceTableTest, testing::Values("SQLite", "PG"));

} // namespace
