/*
 * Checks that the daily totals panel keeps its grid, chart, print header and buttons in step with
 * the chosen grouping. The fixture stores three tickets dated today in SQLite and opens the screen
 * on them; the tests then change the grouping, the chart toggle or the ticket table through the
 * screen's own controls. What they read back is the active view, the chart's data source, the
 * printer link's header and the ticket query.
 */
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/ComponentPrinter.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridChartView.h"
#include "Platform/Ui/GridTableView.h"
#include "ScreenFixture.h"
#include "Tickets/DMTicketsPrint.h"

namespace {

// The daily totals panel over today's tickets of the default ticket table.
class DailyTotalsTest : public ScreenFixture {
protected:
    // The tickets are stored in the callback given to makeScreen, and the first test finds them
    // without refreshing anything. Two of sand and one of gravel make three loads but two
    // materials, so counts of tickets and counts of groups can't be confused.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [&] {
            // Only the first pair spells out its type; the list's element type is deduced from it
            // and the other braces convert to it. The day is stored as the local date, because
            // CURRENT_TIMESTAMP in SQLite is in UTC and can fall on another day.
            for (const auto &[material, quantity] : {std::pair{"SAND", 12.5}, {"SAND", 10.0}, {"GRAVEL", 7.25}})
                db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, material_code, item_qty, net) "
                              "VALUES (:u, CURRENT_TIMESTAMP, DATE('now', 'localtime'), -2, :m, :q, 1000)",
                              {QUuid::createUuid().toString(), QString::fromLatin1(material), quantity});
        });
    }
    void groupBy(const QString &item) { screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(item); }
    QWidget *shown() const { return screen->cxGridTotalsByDate->activeView(); }
    // Read from the printer link, so this is the text for the left of the printed page header, not
    // a caption on the screen.
    QStringList header() const { return screen->dxComponentPrinter1->currentLink()->settings.pageHeaderLeft; }
};

TEST_F(DailyTotalsTest, TheListsOpenOnTodaysTicketsOfTheCurrentTable)
{
    Data::Query *tickets = screen->DataModule()->QueryTicket;
    ASSERT_TRUE(tickets->isActive());
    EXPECT_EQ(tickets->macroByName("table_name").value(), "shipment_ticket");
    EXPECT_EQ(tickets->recordCount(), 3);
    EXPECT_EQ(shown(), screen->cxGridTotalsByDateDBChartView1) << "Material with the chart view checked";
    EXPECT_EQ(screen->cxGridTotalsByDateDBChartView1->categories().size(), 2) << "one bar per material";
    EXPECT_EQ(header(), QStringList{"Daily Total By Material"});
    // The footer adds up the material rows: 2 loads of sand and 1 of gravel.
    EXPECT_EQ(screen->cxGridTotalsByDateDBTableView1->footerText(screen->cxGridTotalsByDateDBTableView1->findColumnByFieldName("loads_today")),
              "3");
}

TEST_F(DailyTotalsTest, EachGroupingShowsItsLevelOrTheChart)
{
    // A grouping that isn't chartable is expected to show its table even with the chart switched
    // on, and to leave the chart without a data source.
    struct Case {
        const char *item;
        Ui::GridTableView *table;
        bool chartable;
        const char *header;
    };
    const Case cases[] = {
        {"Material", screen->cxGridTotalsByDateDBTableView1, true, "Daily Total By Material"},
        {"Customer", screen->cxGridTotalsByDateDBTableView2, true, "Daily Total By Customer"},
        {"Order", screen->cxGridTotalsByDateDBTableView3, true, "Daily Total By Order"},
        {"Truck", screen->cxGridTotalsByDateDBTableView4, true, "Daily Total By Truck"},
        {"Location 1", screen->cxGridTotalsByDateDBTableView6, false, "Daily Total By Location 1"},
        {"Location 2", screen->cxGridTotalsByDateDBTableView7, false, "Daily Total By Location 2"},
        {"Hourly", screen->cxGridTotalsByDateDBTableView8, true, "Daily Total By Hour"},
        {"Ticket List", screen->cxGridTotalsByDateDBTableView5, false, "Ticket List"},
    };
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    for (bool chartOn : {true, false}) {
        // The toggle re-arranges the panel itself.
        if (screen->ActionViewChart->isChecked() != chartOn)
            screen->ActionViewChart->trigger();
        for (const Case &c : cases) {
            groupBy(c.item);
            // With the chart on, Truck shows the chart but Location 1 still shows its table. The
            // cast gives both branches a common pointer type.
            EXPECT_EQ(shown(), chartOn && c.chartable ? static_cast<QWidget *>(chart) : c.table) << c.item << " chart " << chartOn;
            // chartOn plays no part here: the chart follows the grouping even while it is hidden.
            EXPECT_EQ(chart->dataSource(), c.chartable ? c.table->dataSource() : nullptr) << c.item;
            EXPECT_EQ(header(), QStringList{c.header}) << c.item;
        }
    }
}

TEST_F(DailyTotalsTest, OnlyTheTicketListMakesThePrintAndEmailButtonsDropDowns)
{
    QToolButton *print = screen->cxButtonDailyTotalsPrint;
    QToolButton *email = screen->cxButtonDailyTotalsEmail;
    // Measured under the opening grouping, Material, as the width to which the buttons must
    // return.
    const int narrow = print->width();
    EXPECT_EQ(narrow, screen->cxButtonChartToolBox->sizeHint().width());
    EXPECT_EQ(print->menu(), nullptr);
    EXPECT_FALSE(screen->DataModule()->ActionViewTicketImages->isEnabled());

    groupBy("Ticket List");
    // The product is cut to a whole number, so a width of 24 would give 38, not 38.4.
    EXPECT_EQ(print->width(), int(narrow * 1.6));
    EXPECT_EQ(email->width(), int(narrow * 1.6));
    EXPECT_EQ(print->menu(), screen->PopupMenuPrint);
    EXPECT_EQ(email->menu(), screen->PopupMenuEmail);
    EXPECT_TRUE(screen->DataModule()->ActionViewTicketImages->isEnabled());

    // Going back to another grouping has to undo both the width and the menus.
    groupBy("Truck");
    EXPECT_EQ(print->width(), narrow);
    EXPECT_EQ(email->width(), narrow);
    EXPECT_EQ(print->menu(), nullptr);
    EXPECT_EQ(email->menu(), nullptr);
}

TEST_F(DailyTotalsTest, ChangingTheTableKeepsTheClauseInForceAndAsksForToday)
{
    Data::Query *tickets = screen->DataModule()->QueryTicket;
    // The extra condition on sand sets this clause apart from one the screen might build itself,
    // and it keeps the date parameter that is to be filled again.
    const QString clause = "WHERE t1.material_code = 'SAND' AND { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }";
    tickets->close();
    tickets->macroByName("where_clause").setAsRaw(clause);
    // No stored ticket has this old date, so finding the two sand tickets later proves that the
    // parameter was set to today.
    tickets->findParam("ticket_date_date")->setValue("2001-01-01");
    // Choosing the entry that is already current emits no change signal in Qt, so the selection is
    // cleared first.
    screen->cxLookupComboBoxDailyTotalsTableName->setCurrentIndex(-1);
    screen->cxLookupComboBoxDailyTotalsTableName->setCurrentIndex(screen->cxLookupComboBoxDailyTotalsTableName->findData("shipment_ticket"));
    ASSERT_TRUE(tickets->isActive());
    EXPECT_EQ(tickets->macroByName("where_clause").value(), clause);
    EXPECT_EQ(tickets->recordCount(), 2) << "today's sand";
}

} // namespace
