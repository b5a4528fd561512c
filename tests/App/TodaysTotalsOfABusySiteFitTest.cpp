// The day's totals beside the ticket on each weighing screen, as a busy site reads them: loads of
// materials whose descriptions are as long as a site writes them, in tons, pounds or kilograms,
// the day's figures as wide as a busy scale's ("123,456.78"). Every caption and figure of the
// panel whole in it without a sideways scroll, at both screen sizes; only a description may be
// shortened, and it reads whole in its tooltip.
#include <QChartView>
#include <QChart>
#include <QComboBox>
#include <QFontMetricsF>
#include <QDate>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QUuid>
#include <functional>

#include "Agri/Screens/FrameTicketAgri.h"
#include "BusySite.h"
#include "support/Display/DrawnSliceLabel.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Shell/FrameLayout.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

struct Unit;

class TodaysTotalsOfABusySite : public BusySite {
protected:
    // The site's lists, with materials as long as a pit writes them beside its washed sand.
    void fillWithLongMaterials();
    // The weighing screen of the view type opened on the day's three loads of that many
    // materials, the site's invoice unit that unit, on its Daily Totals page where it has one;
    // what else is written is written with the loads, before the screen opens on them.
    void openOnTheDaysLoads(int viewType, const Unit &unit, int materials, const std::function<void()> &alsoWrite = {});
    // The panel's faults as it shows that many groups: its every caption and figure (look), and
    // the day's quantity under its caption as the three loads add up.
    QStringList looksAtTheTotals(QWidget *screen, const QString &place, int groups, const char *quantityField, const QString &caption,
                                 const QString &dayNet);
    // The panel's faults by material, as it opens, and by customer, as the operator chooses it,
    // shown as a table (the standard screen's may open on its chart); the panel is left as it was.
    QStringList looksAtEachGrouping(QWidget *screen, const QString &place, int materials, const char *quantityField, const QString &caption,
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

void TodaysTotalsOfABusySite::fillWithLongMaterials()
{
    fillTheSitesLists();
    addTheOtherMaterials(db());
}

void TodaysTotalsOfABusySite::openOnTheDaysLoads(int viewType, const Unit &unit, int materials, const std::function<void()> &alsoWrite)
{
    {
        TWeighOutSettings settings;
        settings.DefaultInvoiceUnit = QLatin1String(unit.id);
        settings.Save();
    }
    openTheWeighingScreen<TFrameLayout>(viewType, [&] {
        weighTodaysLoads(db(), unit, materials);
        if (alsoWrite)
            alsoWrite();
    });
    // The compact screen shows the totals on a page of their own: the operator opens it.
    const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
    QWidget *screen = open ? open->detail() : nullptr;
    if (auto *pages = screen ? qobject_cast<QTabWidget *>(screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupMain"))) : nullptr)
        for (int tab = 0; tab < pages->count(); ++tab)
            if (pages->tabText(tab) == QStringLiteral("Daily Totals"))
                pages->setCurrentIndex(tab);
    settle();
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

QStringList TodaysTotalsOfABusySite::looksAtEachGrouping(QWidget *screen, const QString &place, int materials, const char *quantityField,
                                                        const QString &caption, const QString &dayNet)
{
    auto *chartOrTable = screen->findChild<QToolButton *>(QStringLiteral("cxButtonChartView"));
    const bool openedOnTheChart = chartOrTable && chartOrTable->isVisible() && chartOrTable->text() == QStringLiteral("Table View");
    if (openedOnTheChart) {
        chartOrTable->click();
        settle();
    }
    auto *groupBy = screen->findChild<QComboBox *>(QStringLiteral("cxComboBoxDailyTotalsGroupByName"));
    if (!groupBy)
        return {place + QStringLiteral(": no choice of grouping")};
    QStringList faults;
    for (const auto &[grouping, groups] : {std::pair{QStringLiteral("Material"), materials}, std::pair{QStringLiteral("Customer"), 1}}) {
        groupBy->setCurrentText(grouping);
        settle();
        faults << looksAtTheTotals(screen, place + QStringLiteral(", by ") + grouping, groups, quantityField, caption, dayNet);
    }
    groupBy->setCurrentText(QStringLiteral("Material"));
    if (openedOnTheChart)
        chartOrTable->click();
    return faults;
}

// Each weighing screen's totals panel with the day's loads, in each unit, of one material and of
// three: every caption and figure whole within the panel, the day's quantity in its footer as
// the three loads add up.
TEST_P(TodaysTotalsOfABusySite, EachWeighingScreensTotalsWithLongMaterialsInEachUnit)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillWithLongMaterials();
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
        openOnTheDaysLoads(kind.viewType, unit, materials);
        TFrameLayout *screen = kind.find(form);
        ASSERT_NE(screen, nullptr) << "the tile opened no such screen";
        QString caption = QString::fromLatin1(kind.quantityCaption);
        if (caption.contains(QLatin1String("%1")))
            caption = caption.arg(QLatin1String(unit.label));
        faults << looksAtEachGrouping(screen, place, materials, kind.quantityField, caption, QLatin1String(unit.dayNet));
        home();
    }
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A site of two scales, its loads weighed by two weighmasters: each weighing screen offers the
// scale's chooser (the grain screen "Weighed by" too, in the row of the ticket's commands). The
// scale opens a moment after the screen, and the chooser shows then: the day's totals keep their
// width, and by each grouping the operator picks show every column or their sideways scroll bar
// in sight, the ticket's side whole, at both sizes.
TEST_P(TodaysTotalsOfABusySite, EachWeighingScreensTotalsOnASiteOfTwoScalesAndTwoWeighmasters)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillWithLongMaterials();
    {
        // Each reading an indicator on the loopback that does not answer: the screen tells of no data.
        TDMScaleSettings scales;
        const auto write = [](Data::Dataset *row, const QVariantMap &values) {
            row->edit();
            for (auto value = values.cbegin(); value != values.cend(); ++value)
                row->fieldByName(value.key())->setValue(value.value());
            row->post();
        };
        for (const char *name : {"NorthGate", "SouthGate"}) {
            scales.EnsureScale(QLatin1String(name));
            write(scales.QueryScaleGeneral, {{QStringLiteral("description"), QLatin1String(name) + QStringLiteral(" weighbridge")}});
            write(scales.QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")}, {QStringLiteral("end_string"), QStringLiteral("^M")}});
            write(scales.QueryScalePort, {{QStringLiteral("device_layer"), 1}});
            write(scales.QueryScalePort, {{QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")}, {QStringLiteral("tcp_port"), QStringLiteral("1")}});
        }
    }
    // Each weighing screen's panel: the standard screen's is the compact screen's too, in their
    // own arrangements.
    struct Screen {
        const char *name;
        int viewType;
        const char *quantityField;
        const char *quantityCaption;
    };
    const Screen screens[] = {
        {"grain", 2, "net_after_shrink_today", "After Shrink (kg)"},
        {"standard", 1, "quantity_today", "Quantity (kg)"},
        {"compact", 6, "quantity_today", "Quantity (kg)"},
    };
    QStringList faults;
    for (const Screen &kind : screens) {
        const QString place = QStringLiteral("%1 screen of two scales").arg(QLatin1String(kind.name));
        SCOPED_TRACE(place.toStdString());
        openOnTheDaysLoads(kind.viewType, Units[2], 3, [this] {
            db()->execSQL(QStringLiteral("UPDATE shipment_ticket SET weighed_by = 'Weighmaster on the evening shift' WHERE ticket_number = 1048577"));
        });
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        QWidget *screen = open ? open->detail() : nullptr;
        ASSERT_NE(screen, nullptr) << "the tile opened no screen";
        auto *totals = screen->findChild<QWidget *>(QStringLiteral("cxGridTotalsByDate"));
        ASSERT_NE(totals, nullptr);
        const int widthAsTheScreenOpens = totals->width();
        const auto chooserShown = [screen] {
            const auto *chooser = screen->findChild<QComboBox *>(QStringLiteral("cxLookupComboBoxScaleName"));
            return chooser && chooser->isVisible();
        };
        ASSERT_TRUE(QTest::qWaitFor(chooserShown, 10000)) << "the screen offers no choice of scale";
        settle();
        if (auto *agri = screen->findChild<TFrameTicketAgri *>())
            EXPECT_TRUE(agri->cxDBLookupComboBoxWeighedBy->isVisible()) << "the grain screen does not ask who weighs";
        EXPECT_EQ(totals->width(), widthAsTheScreenOpens) << "the day's totals changed width as the scale opened";
        faults << looksAtEachGrouping(screen, place, 3, kind.quantityField, QLatin1String(kind.quantityCaption), QLatin1String(Units[2].dayNet));
        home();
    }
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Where a name drawn over lines breaks inside a word ("CRUSHEDLI" over "MESTONE34A") though the
// word fits whole in the name's room in the smallest size the chart sets names in (6 pt): the
// axis gives each name the axis' length over two more than the names, within its margins.
// Empty where it breaks only where its words end (a space, hyphen or slash) or where the word
// alone is wider.
QString brokenInsideAWordThatFits(const QChart *chart, const QGraphicsTextItem *name, qsizetype names)
{
    QString text = name->toPlainText();
    const QStringList lines = text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n')).split(QLatin1Char('\n'));
    const QRectF plot = chart->plotArea();
    const bool alongTheFoot = name->sceneBoundingRect().top() >= plot.bottom() - 1;
    // Within the axis' padding and the label's own margins.
    const qreal room = alongTheFoot ? plot.width() / (names + 2) - 12 : plot.left() - chart->margins().left() - 12;
    QFont smallest = name->font();
    smallest.setPointSizeF(6);
    const QFontMetricsF metrics(smallest);
    const auto endsAWord = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/'); };
    for (qsizetype line = 0; line + 1 < lines.size(); ++line) {
        if (lines.at(line).isEmpty() || endsAWord(lines.at(line).back()))
            continue;
        // The word across the break: the end of this line's last word and the start of the next line's first.
        QString word = lines.at(line).section(QLatin1Char(' '), -1) + lines.at(line + 1).section(QLatin1Char(' '), 0, 0);
        if (metrics.horizontalAdvance(word) <= room)
            return lines.join(QLatin1String(" / "));
    }
    return {};
}

// The words the chart of the panel shows as the operator reads it: each group's name whole and
// level or upright in the chart's view, no text of the chart cut to "...", no two names over each
// other, none broken inside a word that fits whole, and over the bars the figures written as the
// captions given, each whole in the view.
QStringList chartFaults(Ui::GridChartView *chart, const QStringList &names, const QStringList &captions, const QString &place)
{
    QStringList faults;
    auto *view = chart->findChild<QChartView *>();
    if (!view || !view->isVisible() || !view->chart())
        return {place + QStringLiteral(": no chart shown")};
    const QRect room = view->viewport()->rect();
    const auto inView = [view, room](const QGraphicsItem *item) { return room.contains(view->mapFromScene(item->sceneBoundingRect()).boundingRect()); };
    QList<QRectF> namesDrawn;
    QStringList named;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        // A name broken over two lines reads whole.
        const QString words = text->toPlainText().remove(QChar(QChar::LineSeparator)).remove(QLatin1Char('\n'));
        if (words.endsWith(QLatin1String("...")) || words.endsWith(QChar(0x2026)))
            faults << place + QStringLiteral(": the chart cuts \"%1\"").arg(words);
        if (!names.contains(words))
            continue;
        named << words;
        if (const QString inside = brokenInsideAWordThatFits(view->chart(), text, names.size()); !inside.isEmpty())
            faults << place + QStringLiteral(": \"%1\" is broken inside a word that fits whole on its line: %2").arg(words, inside);
        if (!inView(text))
            faults << place + QStringLiteral(": \"%1\" runs out of the chart's view").arg(words);
        for (const QRectF &other : std::as_const(namesDrawn))
            if (other.intersects(text->sceneBoundingRect()))
                faults << place + QStringLiteral(": \"%1\" stands over another name").arg(words);
        namesDrawn << text->sceneBoundingRect();
    }
    for (const QString &name : names)
        if (!named.contains(name))
            faults << place + QStringLiteral(": the chart does not name \"%1\" whole").arg(name);
    const auto *drawn = view->chart()->findChild<Ui::ChartValueCaptions *>();
    if (!drawn)
        return faults << place + QStringLiteral(": no figures over the bars");
    if (drawn->texts() != captions)
        faults << place + QStringLiteral(": the figures read \"%1\", not \"%2\"").arg(drawn->texts().join(QLatin1String(", ")), captions.join(QLatin1String(", ")));
    for (const QGraphicsSimpleTextItem *caption : drawn->items())
        if (!caption->isVisible() || !inView(caption))
            faults << place + QStringLiteral(": the figure \"%1\" is not whole in the chart's view").arg(caption->text());
    return faults;
}

// The pie's faults: a slice of each material, and beside each its name with the figure given
// ("WASHEDCONCRETESAND01: 1"), drawn whole in the chart's view, or its name shortened with the
// whole label in its tool tip.
QStringList pieFaults(Ui::GridChartView *chart, const QStringList &names, const QString &figure, const QString &place)
{
    auto *view = chart->findChild<QChartView *>();
    if (!view || !view->isVisible() || !view->chart())
        return {place + QStringLiteral(": no chart shown")};
    const QRect room = view->viewport()->rect();
    QStringList faults;
    for (const QString &name : names) {
        const QString label = name + QStringLiteral(": ") + figure;
        // The tool tips are given once the chart has laid its labels out.
        const QGraphicsTextItem *drawn = nullptr;
        (void)QTest::qWaitFor([&] { return (drawn = DrawnSliceLabel(view, label)) != nullptr; }, 2000);
        if (!drawn)
            faults << place + QStringLiteral(": the pie does not name \"%1\"").arg(label);
        else if (!drawn->toPlainText().endsWith(QStringLiteral(": ") + figure))
            faults << place + QStringLiteral(": \"%1\" lost its figure").arg(drawn->toPlainText());
        else if (!room.contains(view->mapFromScene(drawn->sceneBoundingRect()).boundingRect()))
            faults << place + QStringLiteral(": \"%1\" runs out of the chart's view").arg(label);
    }
    return faults;
}

// The standard, fuel depot and compact screens' panel switched to its chart, as the operator
// clicks Chart View and picks its diagrams in the toolbox: the day's materials, as long as a pit
// names them, whole along the foot of the columns and lines and beside the lying bars and the
// pie's slices, and the figures written as the list writes them, in each unit, at both sizes.
TEST_P(TodaysTotalsOfABusySite, EachWeighingScreensChartWithLongMaterialsInEachUnit)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillWithLongMaterials();
    struct Case {
        const char *screen;
        int viewType;
        const Unit &unit;
        int materials;
        // Each material's quantity, by hand: the day's three loads shared among the materials.
        const char *quantity;
    };
    const Case cases[] = {
        {"standard", 1, Units[0], 3, "41.15"},   {"standard", 1, Units[1], 1, "272,176.41"}, {"fuel depot", 7, Units[2], 3, "41,152.26"},
        {"compact", 6, Units[2], 3, "41,152.26"}, {"compact", 6, Units[1], 3, "90,725.47"},
    };
    const QStringList allThree{"WASHEDCONCRETESAND01", "CRUSHEDLIMESTONE34A", "PITRUNGRAVELBENCH7"};
    QStringList faults;
    for (const Case &test : cases) {
        const QString place = QStringLiteral("%1 screen's chart, 3 loads of %2 material(s) in %3")
                                  .arg(QLatin1String(test.screen)).arg(test.materials).arg(QLatin1String(test.unit.label));
        SCOPED_TRACE(place.toStdString());
        openOnTheDaysLoads(test.viewType, test.unit, test.materials);
        auto *screen = form->findChild<TFrameTicket *>();
        ASSERT_NE(screen, nullptr) << "the tile opened no weighing screen";
        auto *chartOrTable = screen->findChild<QToolButton *>(QStringLiteral("cxButtonChartView"));
        ASSERT_NE(chartOrTable, nullptr);
        if (chartOrTable->text() == QStringLiteral("Chart View"))
            chartOrTable->click();
        auto *toolbox = screen->findChild<QToolButton *>(QStringLiteral("cxButtonChartToolBox"));
        ASSERT_NE(toolbox, nullptr);
        if (!screen->ActionChartToolbox->isChecked())
            toolbox->click();
        settle();
        Ui::GridChartView *chart = screen->cxGridTotalsByDateDBChartView1;
        ASSERT_TRUE(chart->isVisible()) << "Chart View showed no chart";
        ASSERT_TRUE(QTest::qWaitFor([chart, &test] { return chart->categories().size() == test.materials; }, 10000))
            << "the chart shows " << chart->categories().size() << " materials";
        for (QWidget *up = chart->parentWidget(); up; up = up->parentWidget())
            if (auto *page = qobject_cast<QScrollArea *>(up)) {
                page->ensureWidgetVisible(chart, 0, 0);
                break;
            }
        const QStringList names = test.materials == 1 ? allThree.mid(0, 1) : allThree;
        const QString loads = test.materials == 1 ? QStringLiteral("3") : QStringLiteral("1");
        QStringList captions;
        for (int material = 0; material < test.materials; ++material)
            captions << loads;
        for (int material = 0; material < test.materials; ++material)
            captions << QLatin1String(test.quantity);
        auto *diagrams = chart->findChild<QComboBox *>(QStringLiteral("DiagramSelector"));
        ASSERT_TRUE(diagrams && diagrams->isVisible()) << "the toolbox shows no diagram selector";
        for (const char *diagram : {"Column", "Stacked Column", "Bar", "Stacked Bar", "Line"}) {
            diagrams->setCurrentIndex(diagrams->findText(QLatin1String(diagram)));
            emit diagrams->activated(diagrams->currentIndex());
            settle();
            // The names are sorted as the day's list sorts them: read in the chart's own order.
            QStringList inOrder = chart->categories();
            std::sort(inOrder.begin(), inOrder.end());
            QStringList expected = names;
            std::sort(expected.begin(), expected.end());
            if (inOrder != expected)
                faults << place + QStringLiteral(": the chart names %1").arg(chart->categories().join(QLatin1String(", ")));
            // A stacked part that holds nothing draws no figure; none here is empty.
            faults << chartFaults(chart, names, captions, place + QStringLiteral(", ") + QLatin1String(diagram));
            faults << look(place + QStringLiteral(", ") + QLatin1String(diagram));
        }
        // The pie of the day's loads: each material beside its slice with its loads, the name
        // whole or shortened and whole in its tool tip, never over another (the look).
        diagrams->setCurrentIndex(diagrams->findText(QStringLiteral("Pie")));
        emit diagrams->activated(diagrams->currentIndex());
        settle();
        faults << pieFaults(chart, names, loads, place + QStringLiteral(", Pie"));
        faults << look(place + QStringLiteral(", Pie"));
        diagrams->setCurrentIndex(diagrams->findText(QStringLiteral("Column")));
        emit diagrams->activated(diagrams->currentIndex());
        toolbox->click();
        chartOrTable->click();
        home();
    }
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TodaysTotalsOfABusySite, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
