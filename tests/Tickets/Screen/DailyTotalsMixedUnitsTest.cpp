// Today's totals of a metric site whose tickets are not all in its own unit: a material whose
// ticket unit is pounds, and a load the operator switches to pounds in the ticket unit box.
// A ticket's quantity (net_3) is its net in its unit's second measure: tonnes for kilograms
// (0.001), tons for pounds (0.001102311311). The totals never add tonnes to tons: each group is
// a group of one unit, the unit shows beside the figure, and no footer sums over both.
//
// The loads, each 34,020 on the scale less the truck's 14,020 tare or 24,020 less it:
//   SAND    20,000  kg (the site's unit)        20.00 MT
//   GRAVEL  20,000  lb (the material's unit)    22.05 ton (22.04622622)
//   SAND    10,000  lb (chosen in the box)      11.02 ton (11.02311311)
// By material: GRAVEL ton 22.05, SAND MT 20.00, SAND ton 11.02; by truck, customer and hour:
// MT 20.00 and ton 33.07. Never 53.07 (all three) nor 31.02 (SAND's two) in one row.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMap>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "DailyTotalsOutputs.h"
#include "ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Typing.h"
#include "support/WaitFor.h"

namespace {

class DailyTotalsMixedUnits : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam(), {}, [this] {
            UseTheMetricUnitTable(*db());
            TWeighOutSettings settings;
            settings.DefaultTicketUnit = QStringLiteral("kg");
            settings.DefaultInvoiceUnit = QStringLiteral("MT");
            settings.Save();
            db()->execSQL("INSERT INTO vndrel30_material (material_code, description) VALUES ('SAND', 'Washed sand')");
            db()->execSQL("INSERT INTO vndrel30_material (material_code, description, ticket_unit) VALUES ('GRAVEL', 'Pea gravel', 'lb')");
            db()->execSQL("INSERT INTO vndrel30_truck (truck_id, tare, manual_tare) VALUES ('T100', 14020, 0)");
        });
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        answerer->setButton(Ui::mbOK);
        if (screen->ActionViewChart->isChecked())
            screen->ActionViewChart->trigger();
    }

    void typeInto(QComboBox *combo, const QString &text) { Typing::TypeInto(screen.get(), combo, text); }

    // A load weighed on the scale and saved with the one-pass button, as the operator does.
    void load(int gross, const char *material, const char *chosenUnit = nullptr)
    {
        // The indicator sends kilograms, the database's unit: the screen shows the weight as sent.
        ASSERT_NO_FATAL_FAILURE(weigh(gross, {}, QStringLiteral("kg")));
        typeInto(screen->cxDBLookupComboBoxTruckID, QStringLiteral("T100"));
        typeInto(screen->cxDBLookupComboBoxMaterialCode, QLatin1String(material));
        if (chosenUnit)
            typeInto(screen->cxDBLookupComboBoxUnitID, QLatin1String(chosenUnit));
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        QApplication::processEvents();
        ASSERT_NE(screen->LastSerialNumber, before) << answerer->texts().join(" | ").toStdString();
    }

    void loadTheDay()
    {
        ASSERT_NO_FATAL_FAILURE(load(34020, "SAND"));
        ASSERT_NO_FATAL_FAILURE(load(34020, "GRAVEL"));
        ASSERT_NO_FATAL_FAILURE(load(24020, "SAND", "lb"));
    }

    void groupBy(const char *item) { screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(item)); }

    // The rows a level shows, as "key unit loads quantity" in the words of its cells ("-" for a
    // unit column not shown; no key for the hour, which is the clock's).
    static QStringList shownRows(const Ui::GridTableView *view, const char *keyColumn)
    {
        QStringList rows;
        const Ui::GridColumn *key = keyColumn ? view->findColumnByFieldName(QLatin1String(keyColumn)) : nullptr;
        const Ui::GridColumn *unit = view->findColumnByFieldName(QStringLiteral("quantity_unit"));
        const Ui::GridColumn *loads = view->findColumnByFieldName(QStringLiteral("loads_today"));
        const Ui::GridColumn *quantity = view->findColumnByFieldName(QStringLiteral("quantity_today"));
        for (int row = 0; row < view->visibleRowCount(); ++row)
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(key ? view->displayText(row, key) : QString(), unit && unit->visible ? view->displayText(row, unit) : QStringLiteral("-"),
                             view->displayText(row, loads), view->displayText(row, quantity));
        return rows;
    }

    // The hour level's rows as the clock made them: the three loads share an hour unless the
    // test ran across the top of one, and then the later loads start rows of their own.
    QStringList hourlyRows()
    {
        const QList<QPair<QString, double>> loads{{QStringLiteral("MT"), 20.00}, {QStringLiteral("ton"), 22.05}, {QStringLiteral("ton"), 11.02}};
        QMap<QPair<int, QString>, QPair<int, double>> byHourAndUnit;
        for (int i = 0; i < loads.size(); ++i) {
            const QDateTime weighed =
                db()->execSQLScalar(QStringLiteral("SELECT ticket_date FROM shipment_ticket ORDER BY serial_number LIMIT 1 OFFSET %1").arg(i)).toDateTime();
            auto &group = byHourAndUnit[{weighed.time().hour(), loads[i].first}];
            ++group.first;
            group.second += loads[i].second;
        }
        QStringList rows;
        for (auto it = byHourAndUnit.cbegin(); it != byHourAndUnit.cend(); ++it)
            rows << QStringLiteral(" %1 %2 %3").arg(it.key().second).arg(it.value().first).arg(it.value().second, 0, 'f', 2);
        return rows;
    }

    static QString quantityFooter(const Ui::GridTableView *view)
    {
        return view->footerText(view->findColumnByFieldName(QStringLiteral("quantity_today")));
    }
};

TEST_P(DailyTotalsMixedUnits, EachGroupingKeepsTonnesAndTonsApartAndNamesTheUnitOfEachRow)
{
    ASSERT_NO_FATAL_FAILURE(load(34020, "SAND"));
    groupBy("Material");
    const Ui::GridTableView *byMaterial = screen->cxGridTotalsByDateDBTableView1;
    // One unit so far: the list reads as a one-unit site's always has.
    ASSERT_TRUE(WaitFor([&] { return shownRows(byMaterial, "Group Name") == QStringList{"SAND - 1 20.00"}; }, 5000))
        << shownRows(byMaterial, "Group Name").join(" | ").toStdString();
    EXPECT_EQ(byMaterial->findColumnByFieldName(QStringLiteral("quantity_today"))->shownCaption(), "Quantity (MT)");
    EXPECT_EQ(quantityFooter(byMaterial), "20.00");

    ASSERT_NO_FATAL_FAILURE(load(34020, "GRAVEL"));
    ASSERT_NO_FATAL_FAILURE(load(24020, "SAND", "lb"));
    // The order level groups by the tickets' order item, which the screen fills from the order
    // lists where it has one (the material's), else leaves empty.
    const bool itemsStored = db()->execSQLScalar("SELECT COUNT(*) FROM shipment_ticket WHERE item IS NOT NULL").toInt() > 0;
    const QStringList byItem = itemsStored ? QStringList{"GRAVEL ton 1 22.05", "SAND MT 1 20.00", "SAND ton 1 11.02"}
                                           : QStringList{"No Item MT 1 20.00", "No Item ton 2 33.07"};
    const std::tuple<const char *, Ui::GridTableView *, const char *, QStringList> levels[] = {
        {"Material", screen->cxGridTotalsByDateDBTableView1, "Group Name", {"GRAVEL ton 1 22.05", "SAND MT 1 20.00", "SAND ton 1 11.02"}},
        {"Customer", screen->cxGridTotalsByDateDBTableView2, "Group Name", {"No Customer MT 1 20.00", "No Customer ton 2 33.07"}},
        {"Order", screen->cxGridTotalsByDateDBTableView3, "c4", byItem},
        {"Truck", screen->cxGridTotalsByDateDBTableView4, "Group Name", {"T100 MT 1 20.00", "T100 ton 2 33.07"}},
        {"Hourly", screen->cxGridTotalsByDateDBTableView8, nullptr, hourlyRows()},
    };
    for (const auto &[item, view, key, expected] : levels) {
        SCOPED_TRACE(item);
        groupBy(item);
        const QStringList shown = shownRows(view, key);
        EXPECT_EQ(shown, expected) << shown.join(" | ").toStdString();
        EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("quantity_today"))->shownCaption(), "Quantity");
        EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("quantity_unit"))->shownCaption(), "Unit");
        EXPECT_EQ(quantityFooter(view), "") << "no sum over tonnes and tons";
        EXPECT_EQ(view->footerText(view->findColumnByFieldName(QStringLiteral("loads_today"))), "3");
    }
}

// The chart names each bar by its unit where the bars are in more than one, and the quantity's
// series by none; the printed level (a PDF read back) and the mailed page show each row's unit
// and no figure that adds them.
TEST_P(DailyTotalsMixedUnits, TheChartThePrintAndTheMailNameEachRowsUnitAndAddNoneTogether)
{
    ASSERT_NO_FATAL_FAILURE(loadTheDay());
    groupBy("Material");
    screen->ActionViewChart->trigger();
    Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
    EXPECT_EQ(ChartLegend(chart), (QStringList{"Loads", "Quantity"}));
    EXPECT_EQ(chart->categories(), (QStringList{"GRAVEL (ton)", "SAND (MT)", "SAND (ton)"}));
    screen->ActionViewChart->trigger();

    const QString printed = PrintedTotals(*screen);
    for (const char *words : {"Unit", "22.05", "20.00", "11.02", "ton", "MT"})
        EXPECT_TRUE(printed.contains(QLatin1String(words))) << words << "\n" << printed.toStdString();
    for (const char *sum : {"53.07", "31.02", "Quantity (MT)"})
        EXPECT_FALSE(printed.contains(QLatin1String(sum))) << sum << "\n" << printed.toStdString();

    const QString mailed = MailedTotals(*screen);
    for (const char *words : {"Unit", "22.05", "20.00", "11.02", "ton"})
        EXPECT_TRUE(mailed.contains(QLatin1String(words))) << words << "\n" << mailed.toStdString();
    for (const char *sum : {"53.07", "31.02", "Quantity (MT)"})
        EXPECT_FALSE(mailed.contains(QLatin1String(sum))) << sum << "\n" << mailed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyTotalsMixedUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
