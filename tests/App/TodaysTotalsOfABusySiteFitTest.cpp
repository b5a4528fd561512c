// The day's totals beside the ticket on each weighing screen, as a busy site reads them: loads of
// materials whose descriptions are as long as a site writes them, in tons, pounds or kilograms,
// the day's figures as wide as a busy scale's ("123,456.78"). Every caption and figure of the
// panel whole in it without a sideways scroll, at both screen sizes; only a description may be
// shortened, and it reads whole in its tooltip.
#include <QComboBox>
#include <QDate>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QUuid>
#include <functional>

#include "Agri/Screens/FrameTicketAgri.h"
#include "BusySite.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Shell/FrameLayout.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

class TodaysTotalsOfABusySite : public BusySite {
protected:
    // The panel's faults as it shows that many groups: its every caption and figure (look), and
    // the day's quantity under its caption as the three loads add up.
    QStringList looksAtTheTotals(QWidget *screen, const QString &place, int groups, const char *quantityField, const QString &caption,
                                 const QString &dayNet);
};

// The site's invoice unit, each load's net in it as its ticket keeps it, and the day's three
// loads together as the panel's footer shows them.
struct Unit {
    const char *id;
    const char *label;
    const char *loadNet;
    const char *dayNet;
};
const Unit Units[] = {
    {"IT", "ton", "41.15", "123.45"},
    {"lb", "lb", "90725.47", "272,176.41"},
    {"kg", "kg", "41152.26", "123,456.78"},
};

// The materials of the day's loads beside the busy site's washed sand, with descriptions as
// long as a pit writes them.
void addTheOtherMaterials(Data::Connection *db)
{
    for (const char *sql : {
             "INSERT INTO vndrel30_material (material_code, description) VALUES ('CRUSHEDLIMESTONE34A', "
             "'Crushed limestone base course, three-quarter inch clear, washed and screened')",
             "INSERT INTO vndrel30_material (material_code, description) VALUES ('PITRUNGRAVELBENCH7', "
             "'Pit-run gravel from bench seven, unscreened, for road sub-base and fill')",
         })
        db->execSQL(QString::fromLatin1(sql));
}

// The day's three loads, stored today on the site's ticket table: all of the washed sand, or one
// of each of three materials.
void weighTodaysLoads(Data::Connection *db, const Unit &unit, int materials)
{
    const char *const codes[] = {"WASHEDCONCRETESAND01", "CRUSHEDLIMESTONE34A", "PITRUNGRAVELBENCH7"};
    db->execSQL(QStringLiteral("DELETE FROM shipment_ticket"));
    const QDate today = QDate::currentDate();
    for (int load = 0; load < 3; ++load)
        db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, "
                                   "time_in, last_modified, truck_id, carrier_id, customer_id, material_code, gross, tare, net, net_3, "
                                   "weighed_by) VALUES (:u, :n, 0, :d, :dd, :d, :d, 'TANDEMDUMPTRUCK40577', 'GRANITEHAULERSLTD001', "
                                   "'NORTHWESTAGGREGATE01', :m, :q + 15100, 15100, :q, :q, 'Weighmaster on the morning shift')"),
                      {QUuid::createUuid().toString(), 1048576 + load, QDateTime(today, QTime(7 + load, 39, 12)), today,
                       QLatin1String(codes[materials == 1 ? 0 : load]), QString::fromLatin1(unit.loadNet).toDouble()});
}

// The totals' view the panel shows, once it lists that many groups.
Ui::GridTableView *shownTotals(QWidget *screen, int groups)
{
    auto *grid = screen->findChild<Ui::Grid *>(QStringLiteral("cxGridTotalsByDate"));
    Ui::GridTableView *view = nullptr;
    (void)QTest::qWaitFor([&] {
        view = grid ? qobject_cast<Ui::GridTableView *>(grid->activeView()) : nullptr;
        return view && view->isVisible() && view->visibleRowCount() == groups;
    }, 10000);
    return view && view->visibleRowCount() == groups ? view : nullptr;
}

QStringList TodaysTotalsOfABusySite::looksAtTheTotals(QWidget *screen, const QString &place, int groups, const char *quantityField,
                                                     const QString &caption, const QString &dayNet)
{
    Ui::GridTableView *totals = shownTotals(screen, groups);
    if (!totals)
        return QStringList{place + QStringLiteral(": the panel does not list the day's %1 group(s)").arg(groups)} << look(place);
    // On a low screen the page scrolls: the operator brings the panel into view.
    for (QWidget *up = totals->parentWidget(); up; up = up->parentWidget())
        if (auto *page = qobject_cast<QScrollArea *>(up)) {
            page->ensureWidgetVisible(totals, 0, 0);
            break;
        }
    settle();
    QStringList faults;
    const Ui::GridColumn *quantity = totals->findColumnByFieldName(QLatin1String(quantityField));
    if (!quantity)
        faults << place + QStringLiteral(": no column of the day's quantity");
    else if (quantity->shownCaption() != caption || totals->footerText(quantity) != dayNet)
        // No load has a grade: nothing is taken off on the grain screen either.
        faults << place + QStringLiteral(": the day's quantity reads \"%1\" under \"%2\", not %3 under \"%4\"")
                              .arg(totals->footerText(quantity), quantity->shownCaption(), dayNet, caption);
    return faults << look(place);
}

// Each weighing screen's totals panel with the day's loads, in each unit, of one material and of
// three: every caption and figure whole within the panel, the day's quantity in its footer as
// the three loads add up.
TEST_P(TodaysTotalsOfABusySite, EachWeighingScreensTotalsWithLongMaterialsInEachUnit)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    addTheOtherMaterials(db());
    struct Screen {
        const char *name;
        int viewType;
        std::function<TFrameLayout *(QWidget *)> find;
        const char *quantityField;
        const char *quantityCaption; // with the unit's label in place of %1
    };
    const auto standard = [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicket *>(QStringLiteral("FrameTicket")); };
    const Screen screens[] = {
        {"standard", 1, standard, "quantity_today", "Quantity (%1)"},
        {"fuel depot", 7, standard, "quantity_today", "Quantity (%1)"},
        {"compact", 6, [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicketCompact *>(); }, "quantity_today", "Quantity (%1)"},
        {"grain", 2, [](QWidget *form) -> TFrameLayout * { return form->findChild<TFrameTicketAgri *>(); }, "net_after_shrink_today",
         "After Shrink (%1)"},
    };
    // The screens in each unit, with one material and three: the standard screen's panel is the
    // fuel depot's and the compact screen's too, in their own arrangements.
    struct Case {
        const Screen &kind;
        const Unit &unit;
        int materials;
    };
    const Unit &ton = Units[0], &lb = Units[1], &kg = Units[2];
    const Case cases[] = {
        {screens[0], ton, 1}, {screens[0], lb, 3}, {screens[1], kg, 3}, {screens[2], kg, 3},
        {screens[2], ton, 1}, {screens[3], ton, 1}, {screens[3], lb, 3}, {screens[3], kg, 3},
    };
    QStringList faults;
    for (const auto &[kind, unit, materials] : cases) {
        const QString place = QStringLiteral("%1 screen's totals, 3 loads of %2 material(s) in %3")
                                  .arg(QLatin1String(kind.name)).arg(materials).arg(QLatin1String(unit.label));
        SCOPED_TRACE(place.toStdString());
        {
            TWeighOutSettings settings;
            settings.DefaultInvoiceUnit = QLatin1String(unit.id);
            settings.Save();
        }
        openTheWeighingScreen<TFrameLayout>(kind.viewType, [&] { weighTodaysLoads(db(), unit, materials); });
        TFrameLayout *screen = kind.find(form);
        ASSERT_NE(screen, nullptr) << "the tile opened no such screen";
        // The compact screen shows the totals on a page of their own: the operator opens it.
        if (auto *pages = qobject_cast<QTabWidget *>(screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupMain"))))
            for (int tab = 0; tab < pages->count(); ++tab)
                if (pages->tabText(tab) == QStringLiteral("Daily Totals"))
                    pages->setCurrentIndex(tab);
        settle();
        // The standard screen's panel may open on its chart: the operator shows the table.
        auto *chartOrTable = screen->findChild<QToolButton *>(QStringLiteral("cxButtonChartView"));
        const bool openedOnTheChart = chartOrTable && chartOrTable->isVisible() && chartOrTable->text() == QStringLiteral("Table View");
        if (openedOnTheChart) {
            chartOrTable->click();
            settle();
        }
        // By material, as the panel opens, and by customer, as the operator chooses it.
        auto *groupBy = screen->findChild<QComboBox *>(QStringLiteral("cxComboBoxDailyTotalsGroupByName"));
        ASSERT_NE(groupBy, nullptr);
        QString caption = QString::fromLatin1(kind.quantityCaption);
        if (caption.contains(QLatin1String("%1")))
            caption = caption.arg(QLatin1String(unit.label));
        for (const auto &[grouping, groups] : {std::pair{QStringLiteral("Material"), materials}, std::pair{QStringLiteral("Customer"), 1}}) {
            groupBy->setCurrentText(grouping);
            settle();
            faults << looksAtTheTotals(screen, place + QStringLiteral(", by ") + grouping, groups, kind.quantityField, caption,
                                       QLatin1String(unit.dayNet));
        }
        groupBy->setCurrentText(QStringLiteral("Material"));
        if (openedOnTheChart)
            chartOrTable->click();
        home();
    }
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TodaysTotalsOfABusySite, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
