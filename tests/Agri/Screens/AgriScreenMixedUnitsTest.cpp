// The grain screen's daily totals of a metric site where one load is switched to pounds in the
// ticket unit box: 30,000 on the scale less a keyed 10,000 tare is 20,000 either way, 20.00 MT
// in kilograms (0.001) and 22.05 ton in pounds (0.001102311311 gives 22.04622622). Each
// grouping keeps the two apart, names each row's unit and sums neither in its footer: never
// 42.05 in one figure.
#include "AgriScreenCompleteFixture.h"

namespace {

class AgriScreenMixedUnits : public AgriScreenComplete {};

TEST_P(AgriScreenMixedUnits, EachGroupingKeepsTonnesAndTonsApartAndNamesEachRowsUnit)
{
    UseTheMetricUnitTable(*db());
    changeSettings([](TWeighOutSettings &s) {
        s.DefaultTicketUnit = QStringLiteral("kg");
        s.DefaultInvoiceUnit = QStringLiteral("MT");
    });
    ASSERT_NO_FATAL_FAILURE(openShownOnScale(30000));
    screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Material"));
    const auto rows = [this](const char *grouping) {
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QLatin1String(grouping));
        auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
        QStringList shown;
        if (!view)
            return shown;
        const Ui::GridColumn *unit = view->findColumnByFieldName(QStringLiteral("quantity_unit"));
        for (int row = 0; row < view->visibleRowCount(); ++row) {
            QStringList words{unit && unit->visible ? view->displayText(row, unit) : QStringLiteral("-")};
            for (const char *column : {"loads_today", "quantity_today", "net_after_shrink_today"})
                words << view->displayText(row, view->findColumnByFieldName(QLatin1String(column)));
            shown << words.join(QLatin1Char(' '));
        }
        for (const char *column : {"quantity_today", "net_after_shrink_today"}) {
            const Ui::GridColumn *quantity = view->findColumnByFieldName(QLatin1String(column));
            shown << QStringLiteral("%1 [%2]").arg(quantity->shownCaption(), view->footerText(quantity));
        }
        return shown;
    };

    keyLoad(10000);
    clickPrint();
    ASSERT_EQ(tickets(), 1) << answerer->texts().join("\n").toStdString();
    // One unit: the totals read as a one-unit site's always have.
    EXPECT_EQ(rows("Material"), (QStringList{"- 1 20.00 20.00", "Qty (MT) [20.00]", "After Shrink (MT) [20.00]"}));
    // The day's tickets: their quantities summed, and counted.
    const auto ticketListFooters = [this] {
        screen->cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Ticket List"));
        auto *view = qobject_cast<Ui::GridTableView *>(screen->cxGridTotalsByDate->activeView());
        return view ? view->footerText(view->findColumnByFieldName(QStringLiteral("net_3"))) + QStringLiteral(" / ") +
                          view->footerText(view->findColumnByFieldName(QStringLiteral("ticket_unit")))
                    : QStringLiteral("no ticket list");
    };
    EXPECT_EQ(ticketListFooters(), "20.00 / 1");

    keyLoad(10000);
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxUnitID, QStringLiteral("lb"));
    ASSERT_EQ(screen->FieldTicketUnit->asString(), "lb");
    clickPrint();
    ASSERT_EQ(tickets(), 2) << answerer->texts().join("\n").toStdString();
    ASSERT_EQ(stored("SELECT COUNT(*) FROM grain_a WHERE ticket_unit = 'lb'").toInt(), 1);
    // The captions name no unit and the footers sum nothing.
    const QStringList mixed{"MT 1 20.00 20.00", "ton 1 22.05 22.05", "Qty []", "After Shrink []"};
    for (const char *grouping : {"Material", "Customer", "Truck", "Order"}) {
        SCOPED_TRACE(grouping);
        const QStringList shown = rows(grouping);
        EXPECT_EQ(shown, mixed) << shown.join(" | ").toStdString();
    }
    EXPECT_EQ(ticketListFooters(), " / 2") << "tonnes and tons are not added";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenMixedUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
