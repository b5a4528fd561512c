#include <QAction>
#include <QSqlError>
#include <QSqlQuery>

#include "Database/DMDatabase.h"
#include "RetailFixture.h"
#include "support/WaitFor.h"

namespace {

// Another computer's change of a sale: on SQLite through this connection (its events stay in
// the process), on PostgreSQL through a session of its own.
class RetailEvents : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        module->EventAlerterNotificationEnabled = true;
        // The material the lines are sold of, stored before the module listens.
        ASSERT_TRUE(module->CreateTableIfMissing("DMMaterial", "vndrel30_material"));
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description) VALUES ('GRAVEL', 'Crushed gravel')");
        makeRetail();
        retail->ItemTotalsAction = &itemTotals;
        QObject::connect(&itemTotals, &QAction::triggered, [this] { ++totalsShown; });
        sale = storeSale(123, 21000, 9000);
        openSales();
        ASSERT_EQ(lines()->recordCount(), 0);
    }
    void TearDown() override
    {
        if (GetParam() == TicketEngine::PostgreSQL)
            QSqlDatabase::removeDatabase("elsewhere");
        RetailFixture::TearDown();
    }

    void elsewhere(const QString &sql)
    {
        if (GetParam() == TicketEngine::SQLite) {
            db()->execSQL(sql);
            return;
        }
        QSqlQuery statement(scratchConnection("elsewhere"));
        ASSERT_TRUE(statement.exec(sql)) << statement.lastError().text().toStdString();
    }
    QString addLineElsewhere(const char *material)
    {
        return QStringLiteral("INSERT INTO tickets_a_item (parent_serial_number, material_code, ticket_date_date) VALUES (123, '%1', %2)")
            .arg(QLatin1String(material), GetParam() == TicketEngine::SQLite ? "date('now', 'localtime')" : "current_date");
    }

    QAction itemTotals;
    int totalsShown = 0;
    int sale = 0;
};

TEST_P(RetailEvents, AnUpdatedSaleRefreshesTheBrowsedHeadersAndTellsTheOperator)
{
    elsewhere("UPDATE tickets_a SET note = 'changed elsewhere' WHERE serial_number = 123");
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return totalsShown > 0;
    }, 10000)) << "the event arrives";
    EXPECT_EQ(retail->QueryTicketInbound->fieldByName("note")->asString(), "changed elsewhere");
    EXPECT_TRUE(alertTexts().contains("Database: A Ticket record was updated")) << alertTexts().join("|").toStdString();
    EXPECT_FALSE(retail->TicketRefreshPending);

    // An added line: the lines are read again, and the item totals follow.
    const int before = totalsShown;
    elsewhere(addLineElsewhere("SAND"));
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return lines()->recordCount() == 1 && totalsShown > before;
    }, 10000));
    EXPECT_TRUE(alertTexts().contains("Database: A Ticket Item record was added")) << alertTexts().join("|").toStdString();
}

TEST_P(RetailEvents, ALineAddedWhileOneIsEditedWaitsForTheNextBrowseWithNothingPending)
{
    lines()->append();
    line("material_code")->setAsString("GRAVEL");
    const qsizetype alertsBefore = alertTexts().size();
    // Pricing the line tells the screen its totals; the event that waits does not.
    const int totalsBefore = totalsShown;
    elsewhere(addLineElsewhere("SAND"));
    ASSERT_TRUE(WaitFor([&] {
        processPostedEvents();
        return retail->ItemRefreshPending;
    }, 10000)) << "the event arrives";
    EXPECT_EQ(lines()->state(), Data::DatasetState::Insert) << "the edit goes on";
    EXPECT_EQ(alertTexts().size(), alertsBefore) << alertTexts().join("|").toStdString();
    EXPECT_EQ(totalsShown, totalsBefore);

    // The line's own post enters browse state with its change still pending: that browse does
    // not read the lines. Where the database module hears the events (PostgreSQL), the store
    // after it does not either, and the next return to browse state with nothing pending does;
    // elsewhere the store reads the lines again itself.
    lines()->post();
    if (GetParam() == TicketEngine::PostgreSQL) {
        EXPECT_TRUE(retail->ItemRefreshPending);
        EXPECT_EQ(lines()->recordCount(), 1);
        lines()->edit();
        lines()->cancel();
    }
    EXPECT_FALSE(retail->ItemRefreshPending);
    EXPECT_EQ(lines()->recordCount(), 2);
    EXPECT_EQ(storedLines(sale), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailEvents, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
