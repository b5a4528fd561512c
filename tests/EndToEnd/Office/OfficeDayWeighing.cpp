// The weighing screen's part of the road: ten loads, the ticket the office corrects, and
// today's totals as the screen shows them.
#include <QTest>
#include <QSqlQuery>
#include <cmath>

#include "OfficeDay.h"

// The weighing screen shows the indicator's weight on its display.
bool OfficeDay::scaleShows(int pounds)
{
    ProbedScreen &screen = office->screen();
    // Polls for up to 15 seconds and returns false on a timeout, leaving the failure to the
    // caller. The text is compared exactly after trimming: " 14000 " matches 14000, while "14,000"
    // would not.
    return QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen.probe().find(Look::named(QStringLiteral("dxGaugeControl1"), mainWindow()));
            return !gauge.isEmpty() && gauge.first().text.trimmed() == QString::number(pounds);
        },
        15000);
}

// Enters the truck on a new ticket and returns once its stored data has arrived. A failed ASSERT
// leaves just this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void OfficeDay::chooseTheTruck(const QString &truck)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), mainWindow()), truck, QStringLiteral("Return")))
        << fails(*office);
    // The truck brings its stored tare, customer and order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The tare is the sign that the truck's data is on the ticket. Without this wait the
            // next button could be pressed on a ticket that is still being filled.
            const QList<ShownThing> tare = screen.probe().find(Look::named(QStringLiteral("cxDBTextEditTare"), mainWindow()));
            return !tare.isEmpty() && tare.first().text == QString::number(OfficeMasterData::StoredTare(truck));
        },
        10000))
        << truck.toStdString() << ": the stored tare does not show; " << screen.shownWindows().toStdString();
}

// A click into the Zone field (a field without inspector rows) leaves the program answering: its
// enter handler once re-entered itself without end and held the program.
void OfficeDay::clickTheZoneField()
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxDBLookupComboBoxZoneID"), mainWindow()))) << fails(*office);
    // Clicking another field needs a program that still handles its events, so this second click
    // is the actual test of the first one.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), mainWindow()), 10000))
        << "the program holds after the click into the Zone field; " << fails(*office);
}

// Counts in the database, not on the screen. The weighing methods take this number before a click
// and wait for it to rise by one.
int OfficeDay::completedTickets()
{
    return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -2"));
}

// Weighs a truck twice, empty and then loaded, on one ticket. Each half runs in the same order:
// play the weight, wait for the display, note the count, click, and wait for the database to show
// the result.
void OfficeDay::weighInAndOut(const OfficeMasterData::Load &load)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(indicator.playWeight(load.emptyWeight));
    // The display must have caught up before a ticket is weighed, or the weight of the previous
    // step could be taken.
    ASSERT_TRUE(scaleShows(load.emptyWeight)) << "the display does not show " << load.emptyWeight;
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()))) << fails(*office);
    ASSERT_NO_FATAL_FAILURE(chooseTheTruck(load.truck));
    // The list stays empty until the first ticket is complete, so with a first load weighed in two
    // passes the Zone field is tried once, and not again for later loads.
    if (weighedTickets.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(clickTheZoneField());
    }
    // Taken just before the click, so tickets already waiting do not matter: with 2 incomplete
    // tickets the wait ends at 3.
    const int incomplete = siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighIn"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1")) == incomplete + 1; }, 15000))
        << load.truck.toStdString() << " was not weighed in; " << screen.shownWindows().toStdString();
    // The program gives the ticket its number, so it is read back from the row with the highest
    // serial number, taken to be the one just added. No other ticket may be created in between.
    const QString ticket =
        siteValue(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE serial_number = (SELECT MAX(serial_number) FROM shipment_ticket)"))
            .toString();

    // Loaded, the truck comes back: its ticket is chosen in the list of incomplete tickets.
    ASSERT_TRUE(indicator.playWeight(load.loadedWeight));
    ASSERT_TRUE(scaleShows(load.loadedWeight)) << "the display does not show " << load.loadedWeight;
    ASSERT_TRUE(screen.clickCell(QStringLiteral("IncompleteGrid"), mainWindow(), QStringLiteral("Ticket Number"), ticket)) << fails(*office);
    // Counted after the weighing in, which does not change it: an incomplete ticket has -1, and
    // this count takes only -2.
    const int completed = completedTickets();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completedTickets() == completed + 1; }, 20000))
        << "ticket " << ticket.toStdString() << " was not completed; " << screen.shownWindows().toStdString();
    // Added only once the database shows the ticket complete. The order of this list follows the
    // order of the loads, and correctTheWrongTicket() relies on that when it picks a ticket by the
    // load's index.
    weighedTickets << ticket;
    // The list of incomplete tickets lets it go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.probe().cell(QStringLiteral("IncompleteGrid"), mainWindow(), QStringLiteral("Ticket Number"), ticket); },
                                15000))
        << "the completed ticket " << ticket.toStdString() << " stays in the list of incomplete tickets";
}

// Weighs a truck once, loaded. The stored tare stands in for the empty weighing, so the ticket is
// completed by the one click on the print button and never goes through the list of incomplete
// tickets.
void OfficeDay::weighInOnePass(const OfficeMasterData::Load &load)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(indicator.playWeight(load.loadedWeight));
    ASSERT_TRUE(scaleShows(load.loadedWeight)) << "the display does not show " << load.loadedWeight;
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()))) << fails(*office);
    ASSERT_NO_FATAL_FAILURE(chooseTheTruck(load.truck));
    const int completed = completedTickets();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonPrint"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completedTickets() == completed + 1; }, 20000))
        << load.truck.toStdString() << ": no one-pass ticket; " << screen.shownWindows().toStdString();
    // The new ticket is taken to be the one with the highest number, so ticket numbers must rise
    // from one ticket to the next.
    weighedTickets << siteValue(QStringLiteral("SELECT MAX(ticket_number) FROM shipment_ticket")).toString();
    EXPECT_EQ(siteValue(QStringLiteral("SELECT tare FROM shipment_ticket WHERE ticket_number = %1").arg(weighedTickets.last())).toInt(),
              OfficeMasterData::StoredTare(load.truck))
        << "a one-pass ticket takes the truck's stored tare";
}

void OfficeDay::weighTheDaysLoads()
{
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemTicket")));
    // 14000 has to be on the display before this method has played any weight, so it proves the
    // connection to the indicator ahead of the first load.
    ASSERT_TRUE(scaleShows(14000)) << "the weighing screen shows no live weight; " << office->screen().shownWindows().toStdString();
    shot(*office, QStringLiteral("03-weighing"));
    for (const OfficeMasterData::Load &load : OfficeMasterData::Loads()) {
        // The loads are weighed strictly in list order, whichever way each goes, which keeps
        // weighedTickets in step with Loads().
        if (load.onePass())
            ASSERT_NO_FATAL_FAILURE(weighInOnePass(load));
        else
            ASSERT_NO_FATAL_FAILURE(weighInAndOut(load));
    }
    shot(*office, QStringLiteral("04-weighed"));
    EXPECT_EQ(completedTickets(), int(OfficeMasterData::Loads().size()));
    // The loads weigh in pounds, and each ticket brought its truck's customer, order and material.
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket WHERE ticket_unit = 'lb'")), int(OfficeMasterData::Loads().size()));
    // Counts the tickets that agree with their truck in customer, order and material together. A
    // ticket with one difference, or with a truck the table does not know, drops out and leaves
    // the count short.
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket t JOIN vndrel30_truck k ON k.truck_id = t.truck_id "
                                       "WHERE t.customer_id = k.customer_id AND t.contract_id = k.contract_id AND t.material_code = k.contract_item")),
              int(OfficeMasterData::Loads().size()));
    expectTheTotalsOfTheTickets(todaysTotalsOnTheScreen(), QStringLiteral("after weighing"));
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

// Returns loads and quantity by material, or an empty map when the table or one of its columns is
// missing. It uses EXPECT because the ASSERT macros return without a value and so cannot stand in
// a method that returns one.
QMap<QString, QPair<int, double>> OfficeDay::todaysTotalsOnTheScreen()
{
    QMap<QString, QPair<int, double>> totals;
    ProbedScreen &screen = office->screen();
    const QString grid = QStringLiteral("cxGridTotalsByDate");
    // The totals show as a chart first; the view button, "Table View" then, switches to their table.
    if (!screen.probe().rows(grid, mainWindow())) {
        // Pressed only when no table can be read, because the button switches the view and would
        // otherwise leave the table.
        EXPECT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonChartView"), mainWindow()))) << fails(*office);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.probe().rows(grid, mainWindow()).has_value(); }, 10000))
            << "no table of today's totals; " << screen.shownWindows().toStdString();
    }
    std::optional<UiProbeClient::Rows> rows;
    // The table fills once the day's list has been read.
    (void)QTest::qWaitFor([&] { return (rows = screen.probe().rows(grid, mainWindow())) && !rows->rows.isEmpty(); }, 10000);
    if (!rows)
        return totals;
    const int material = rows->column(QStringLiteral("Material ID"));
    const int loads = rows->column(QStringLiteral("Loads"));
    const int quantity = rows->columnStartingWith(QStringLiteral("Quantity ("));
    EXPECT_TRUE(material >= 0 && loads >= 0 && quantity >= 0) << rows->header.join(QStringLiteral(", ")).toStdString();
    // EXPECT reports the missing column but runs on, so this return is what keeps a negative index
    // away from row.at().
    if (material < 0 || loads < 0 || quantity < 0)
        return totals;
    // The quantity stays a fraction here, without rounding: "1,234.56" becomes 1234.56.
    for (const QStringList &row : rows->rows)
        totals.insert(row.at(material), {row.at(loads).toInt(), QString(row.at(quantity)).remove(QLatin1Char(',')).toDouble()});
    return totals;
}

// The totals the screen shows are those of the day's completed tickets: the loads and the net in
// the second measure of each material.
void OfficeDay::expectTheTotalsOfTheTickets(const QMap<QString, QPair<int, double>> &shown, const QString &when)
{
    QMap<QString, QPair<int, double>> expected;
    QSqlQuery query(siteDatabase());
    // The quantity on this screen is compared with net_3, while the reports are compared with net;
    // the two columns are not interchangeable.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT material_code, COUNT(*), SUM(net_3) FROM shipment_ticket WHERE parent_serial_number = -2 "
                                          "GROUP BY material_code")));
    while (query.next())
        expected.insert(query.value(0).toString(), {query.value(1).toInt(), query.value(2).toDouble()});
    // QMap keeps its keys sorted, so the lists compare directly. A material missing or extra on
    // either side stops the check here, before any numbers are compared.
    ASSERT_EQ(shown.keys(), expected.keys()) << when.toStdString();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(shown.value(it.key()).first, it.value().first) << when.toStdString() << ": loads of " << it.key().toStdString();
        // Allows for a display of two decimals: 61.23 shown for 61.234 is off by 0.004 and passes,
        // while 61.24 is off by 0.006 and fails.
        EXPECT_NEAR(shown.value(it.key()).second, it.value().second, 0.005) << when.toStdString() << ": quantity of " << it.key().toStdString();
    }
}

// Load 9 left with rip rap, not the gravel its truck brings, and the loader's slip says 35100 lb
// gross: the office corrects the ticket in the ticket editor's inspector, and today's totals
// count the load under rip rap with its corrected net.
void OfficeDay::correctTheWrongTicket()
{
    // Every load must have its ticket, or the index used next would point to the wrong ticket or
    // past the end.
    ASSERT_EQ(weighedTickets.size(), OfficeMasterData::Loads().size());
    const QString ticket = weighedTickets.at(OfficeMasterData::CorrectedLoad);
    // The common tail of the queries below; each puts its own SELECT and column in front, so all
    // of them read this one ticket.
    const QString where = QStringLiteral(" FROM shipment_ticket WHERE ticket_number = %1").arg(ticket);
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemEditorTickets")));
    ProbedScreen &screen = office->screen();
    const QString grid = QStringLiteral("cxGridFrameQGrid"), inspector = QStringLiteral("cxDBVerticalGridFrameEditor");
    // The editor opens on the newest day, whose tickets it lists.
    ASSERT_TRUE(screen.clickCell(grid, mainWindow(), QStringLiteral("Ticket Number"), ticket)) << fails(*office);
    // The inspector alone, as tall as the screen allows.
    if (screen.probe().find(Look::named(inspector, mainWindow())).isEmpty()) {
        // The button toggles the inspector, so it is pressed only when the inspector is hidden;
        // pressing it blindly could close it.
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonLayoutVisibleInspector"), mainWindow()))) << fails(*office);
    }
    ASSERT_TRUE(screen.waitFor(Look::named(inspector, mainWindow()))) << fails(*office);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonLayoutVisibleGrid"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.probe().find(Look::named(grid, mainWindow())).isEmpty(); }, 5000)) << "the grid stays";
    // Reads the "Value" cell of the row with the given field name. It probes the screen anew on
    // each call, so it can be used inside the waits, and gives an empty text when the row is not
    // found.
    const auto value = [&](const QString &field) {
        const std::optional<ShownThing> cell = screen.probe().cell(inspector, mainWindow(), QStringLiteral("Field"), field, QStringLiteral("Value"));
        return cell ? cell->text : QString();
    };
    // Checked before anything is typed, so that the changes cannot land on another ticket.
    ASSERT_EQ(value(QStringLiteral("Ticket Number")), ticket) << "the inspector shows the chosen ticket";

    // The material it really carried.
    ASSERT_TRUE(screen.clickCell(inspector, mainWindow(), QStringLiteral("Field"), QStringLiteral("Material ID"), false, QStringLiteral("Value")))
        << fails(*office);
    ASSERT_TRUE(screen.typeHere(mainWindow(), OfficeMasterData::CorrectedMaterial, QStringLiteral("Return"))) << fails(*office);
    // Waits until the row shows the new material before moving on to the weights, so the two edits
    // do not overlap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value(QStringLiteral("Material ID")) == OfficeMasterData::CorrectedMaterial; }, 5000))
        << value(QStringLiteral("Material ID")).toStdString();

    // The gross of the slip, in the first of the two editors of the weights row; Enter takes it in.
    const std::optional<ShownThing> weights =
        screen.probe().cell(inspector, mainWindow(), QStringLiteral("Field"), QStringLiteral("Gross (lb) / Ticket Gross"), QStringLiteral("Value"));
    // The clicks below go to the row's rectangle, which is of use only while the row is scrolled
    // into view.
    ASSERT_TRUE(weights && weights->inView) << "the weights row is not on the screen";
    screen.clickAt(*weights, 12);
    // The editor is found by the gross still stored in the database. Searching just the left half
    // picks the first editor even if both show the same number: a cell at x 300 and 200 wide is
    // searched from 300 to 399.
    ASSERT_TRUE(screen.clickIn(Look::showing(siteValue(QStringLiteral("SELECT gross") + where).toString(), mainWindow()).ofClass(QStringLiteral("QLineEdit")),
                               QRect(weights->rect.x(), weights->rect.y(), weights->rect.width() / 2, weights->rect.height())))
        << fails(*office);
    ASSERT_TRUE(screen.typeHere(mainWindow(), QString::number(OfficeMasterData::CorrectedGross), QStringLiteral("Return"))) << fails(*office);
    // The cell shows two values, with the gross first, so only the beginning of its text is
    // compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value(QStringLiteral("Gross (lb) / Ticket Gross")).startsWith(QString::number(OfficeMasterData::CorrectedGross)); },
                                5000))
        << value(QStringLiteral("Gross (lb) / Ticket Gross")).toStdString();
    shot(*office, QStringLiteral("05-ticket-corrected"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonPost"), mainWindow()))) << fails(*office);
    const int tare = OfficeMasterData::StoredTare(OfficeMasterData::Loads().at(OfficeMasterData::CorrectedLoad).truck);
    // The expected net is the corrected gross less the truck's stored tare: 35100 with a tare of
    // 14000 would give 21100. The wait is on the net because it is derived; the columns below are
    // then read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT net") + where).toInt() == OfficeMasterData::CorrectedGross - tare; }, 10000))
        << "the net follows the corrected gross";
    EXPECT_EQ(siteValue(QStringLiteral("SELECT gross") + where).toInt(), OfficeMasterData::CorrectedGross);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT material_code") + where).toString(), OfficeMasterData::CorrectedMaterial);
    EXPECT_GE(siteValue(QStringLiteral("SELECT edit_count") + where).toInt(), 1) << "the ticket says it was edited";

    // The list as it was: the grid back, the inspector away.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonLayoutVisibleGrid"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(screen.waitFor(Look::named(grid, mainWindow()))) << fails(*office);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonLayoutVisibleInspector"), mainWindow()))) << fails(*office);
    ASSERT_NO_FATAL_FAILURE(backHome(*office));

    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemTicket")));
    // Read before the screenshot, because the reading switches the chart to the table and the
    // picture then shows the table.
    const QMap<QString, QPair<int, double>> totals = todaysTotalsOnTheScreen();
    shot(*office, QStringLiteral("06-todays-totals"));
    expectTheTotalsOfTheTickets(totals, QStringLiteral("after the correction"));
    // This count and the one for gravel are fixed numbers that follow from the list of loads and
    // the choice of the corrected one; a change to either must be carried over here.
    EXPECT_EQ(totals.value(OfficeMasterData::CorrectedMaterial).first, 3) << "the corrected load counts as rip rap";
    EXPECT_EQ(totals.value(QStringLiteral("GRAVEL")).first, 5) << "and no longer as gravel";
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}
