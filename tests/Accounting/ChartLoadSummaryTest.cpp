#include <QScopeGuard>
#include <QPieSlice>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QRegularExpression>
#include "Settings/Store/AppSettings.h"
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <string>
#include <vector>

#include "Accounting/Screens/ChartLoadSummaryScreen.h"
#include "Accounting/Screens/FrameChartLoadSummary.h"
#include "Accounting/Screens/FrameLayoutChart.h"
#include "DrawnChartTexts.h"
#include "Accounting/Screens/ReportFolderTree.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Shell/TileScreens.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Filter/TicketFilterFixture.h"
#include "support/Data/HostileReports.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/TestEnvironment.h"
#include "support/WaitFor.h"

namespace {

const QString ChartSql = QStringLiteral("SELECT t1.material_code AS \"Group Name\", COUNT(*) AS \"Loads\", SUM(t1.net) AS \"Quantity\" "
                                        "FROM \"&table_name\" t1 &where_clause GROUP BY t1.material_code ORDER BY 1");

// The Charts tile's screen over a ticket table of three days and a charts folder, on SQLite and
// on the PostgreSQL loopback server. By hand:
//   4 March: Gravel 10, Gravel 20, Sand 5     5 March: Sand 7, Topsoil 100
//   6 March (the latest day, chosen at start): Gravel 600, Gravel 400, Sand 234, Topsoil 1
class ChartLoadSummary : public TicketFilterFixture {
protected:
    void SetUp() override
    {
        TicketFilterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        charts = scratchFolder.filePath(QStringLiteral("Charts"));
        QDir().mkpath(charts + QStringLiteral("/Older"));
        writeChart(QStringLiteral("Loads by Material.sql"), ChartSql);
        editDataSource([this](TFDConnectionSettings &s) { s.ChartsFolderName = charts; });
        connectWithTables({QStringLiteral("vndrel30_ticket")});
        if (HasFatalFailure())
            return;
        const QList<std::tuple<int, const char *, int>> tickets{{4, "Gravel", 10}, {4, "Gravel", 20}, {4, "Sand", 5},
                                                               {5, "Sand", 7},     {5, "Topsoil", 100}, {6, "Gravel", 600},
                                                               {6, "Gravel", 400}, {6, "Sand", 234},    {6, "Topsoil", 1}};
        for (const auto &[day, material, net] : tickets)
            addTicket(QDate(2024, 3, day), QString::fromLatin1(material), net);
        RegisterChartLoadSummaryScreen();
    }
    void TearDown() override
    {
        screen.reset();
        host.reset();
        AutoSelectFirstChart = true;
        TileScreens::Unregister(QStringLiteral("TFrameChartLoadSummary"));
        TicketFilterFixture::TearDown();
    }

    void writeChart(const QString &name, const QString &sql)
    {
        QFile file(charts + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sql.toUtf8());
    }
    // The chart the program ships for the engine, as the chart folder's "Loads by Material".
    void useShippedChart()
    {
        QFile shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports/Charts/Loads by Material.sql").arg(QLatin1String(GetParam())));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
        writeChart(QStringLiteral("Loads by Material.sql"), QString::fromUtf8(shipped.readAll()));
    }
    void addTicket(const QDate &day, const QString &material, int net)
    {
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, "
                                     "material_code, gross, tare) VALUES (:u, :d, :dd, -2, :m, :g, 0)"),
                      {QUuid::createUuid().toString(), QDateTime(day, QTime(9, 0)), day, material, net});
    }

    // The screen as the tile makes it.
    TFrameChartLoadSummary *open(const QSize &page = QSize(1366, 768))
    {
        TTileScreenContext context;
        host = std::make_unique<QWidget>();
        host->resize(page);
        context.mainWindow = host.get();
        const TTileScreen *tile = TileScreens::Find(QStringLiteral("TFrameChartLoadSummary"));
        EXPECT_NE(tile, nullptr);
        screen.reset(static_cast<TFrameChartLoadSummary *>(tile->create(context)));
        auto *layout = new QVBoxLayout(host.get());
        layout->addWidget(screen.get());
        host->show();
        QApplication::setActiveWindow(host.get());
        QApplication::processEvents();
        // What the program showed before this point (the first start's notices) is not the screen's.
        shownBefore = int(answerer->texts().size());
        return screen.get();
    }
    void choose(const QString &fileName)
    {
        screen->ReportFolderTree->SelectReportNode(charts + QLatin1Char('/') + fileName);
        ASSERT_EQ(screen->ReportFolderTree->GetCurrentReportFile(), charts + QLatin1Char('/') + fileName);
    }

    int bars() const
    {
        const QList<QBarSet *> sets = screen->GetChartFrame()->dxChartControl1XYSeriesQuantity->barSets();
        return sets.isEmpty() ? 0 : int(sets.first()->count());
    }
    int slices() const { return int(screen->GetChartFrame()->dxChartControl2SimpleSeriesLoads->count()); }
    QString footer(const char *field) const
    {
        Ui::GridTableView *view = screen->cxGridFilterDBTableView1;
        Ui::GridColumn *column = view->findColumnByFieldName(QString::fromLatin1(field));
        return column ? view->footerText(column) : QStringLiteral("<no column>");
    }
    bool hasFooterSum(const char *field) const
    {
        for (const Ui::GridSummaryItem &item : screen->cxGridFilterDBTableView1->footerSummaryItems)
            if (item.fieldName == QLatin1String(field))
                return true;
        return false;
    }

    // The messages the screen showed since it was opened.
    QStringList shown() const { return answerer->texts().mid(shownBefore); }

    int shownBefore = 0;
    QString charts;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<TFrameChartLoadSummary> screen;
};

TEST_P(ChartLoadSummary, AChartFileFillsBothChartsAndTheFooterSums)
{
    writeChart(QStringLiteral("Quantities only.sql"),
               QStringLiteral("SELECT t1.material_code AS \"Group Name\", SUM(t1.net) AS \"Quantity\" FROM \"&table_name\" t1 "
                              "&where_clause GROUP BY t1.material_code"));
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
    EXPECT_EQ(screen->ReportQuery->recordCount(), 3) << "the latest day, 6 March";
    EXPECT_EQ(bars(), 3);
    EXPECT_EQ(slices(), 3);
    EXPECT_EQ(footer("Loads"), QStringLiteral("4"));
    EXPECT_EQ(footer("Quantity"), QStringLiteral("1,235.00"));
    EXPECT_EQ(screen->GetChartFrame()->dxChartControl1XYDiagram1->title(), QStringLiteral("Loads by Material"));
    EXPECT_EQ(screen->dxLayoutLabelReportTitle->markup(), QStringLiteral("Report: [B]Loads by Material[/B]"));
    // The quantities are net weights in the site's unit, and each slice names its material.
    const QString unit = TAppSettings().GetDefaultWeightUnit();
    EXPECT_EQ(screen->GetChartFrame()->dxChartControl1XYSeriesQuantity->barSets().first()->label(), "Quantity (" + unit + ")");
    EXPECT_EQ(screen->ReportQuery->fieldByName("Quantity")->displayLabel(), "Quantity (" + unit + ")");
    const QList<QPieSlice *> pieces = screen->GetChartFrame()->dxChartControl2SimpleSeriesLoads->slices();
    Data::Field *group = screen->ReportQuery->fieldByName("Group Name");
    for (int row = 0; row < int(pieces.size()); ++row)
        EXPECT_TRUE(pieces[row]->label().startsWith(screen->ReportQuery->valueAt(row, group).toString() + ": ")) << pieces[row]->label().toStdString();

    choose(QStringLiteral("Quantities only.sql"));
    ASSERT_TRUE(screen->ReportQuery->isActive());
    EXPECT_FALSE(hasFooterSum("Loads"));
    EXPECT_TRUE(hasFooterSum("Quantity"));
    EXPECT_EQ(bars(), 3);
    EXPECT_EQ(slices(), 0) << "no Loads field, no doughnut";
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

// The shipped chart's figures read alike in the table's cells, its footer, over the bars and
// along the bars' axis: to the cent with the thousands grouped, as the lists write quantities.
// Gravel's 6 March is 600 + 400 = 1,000.00; the axis runs past it to a round figure over a
// thousand.
TEST_P(ChartLoadSummary, TheQuantitiesReadAsTheListsWriteThemInEveryPlace)
{
    useShippedChart();
    if (HasFatalFailure())
        return;
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
    Ui::GridTableView *view = screen->cxGridFilterDBTableView1;
    const Ui::GridColumn *quantity = view->findColumnByFieldName(QStringLiteral("Quantity"));
    ASSERT_NE(quantity, nullptr);
    QStringList cells;
    for (int row = 0; row < view->visibleRowCount(); ++row)
        cells << view->displayText(row, quantity);
    cells.sort();
    EXPECT_EQ(cells, (QStringList{"1,000.00", "1.00", "234.00"}));
    EXPECT_EQ(footer("Quantity"), QStringLiteral("1,235.00"));
    TFrameLayoutChart *chart = screen->GetChartFrame();
    QApplication::processEvents();
    const QStringList drawn = DrawnChartTexts(chart->dxChartControl1);
    EXPECT_TRUE(drawn.contains(QStringLiteral("1,000.00"))) << drawn.join(" | ").toStdString();
    auto *axis = qobject_cast<QCategoryAxis *>(chart->dxChartControl1XYDiagram1->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr) << "the quantities' axis writes its own figures";
    const QStringList figures = axis->categoriesLabels();
    ASSERT_GE(figures.size(), 2);
    EXPECT_EQ(figures.first(), QStringLiteral("0.00"));
    const QRegularExpression asTheListsWrite(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
    for (const QString &figure : figures) {
        EXPECT_TRUE(asTheListsWrite.match(figure).hasMatch()) << figure.toStdString();
        EXPECT_TRUE(drawn.contains(figure)) << figure.toStdString() << " is not drawn whole: " << drawn.join(" | ").toStdString();
    }
    EXPECT_TRUE(figures.last().contains(QLatin1Char(','))) << figures.join(" ").toStdString();
}

// The shipped chart opened on a day without tickets, and read again with the navigator's Refresh
// once the day has some: the loads and quantities read as figures, not as the bare text of a
// column typed by an empty first read. By hand, 7 March: Gravel 600 + 25 = 625, Sand 1,234.
TEST_P(ChartLoadSummary, AChartOpenedOnAnEmptyDayWritesItsFiguresOnceRefreshed)
{
    useShippedChart();
    if (HasFatalFailure())
        return;
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    screen->GetDateFilter()->SelectDays(QDate(2024, 3, 7), 1);
    ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
    ASSERT_EQ(screen->ReportQuery->recordCount(), 0);
    addTicket(QDate(2024, 3, 7), QStringLiteral("Gravel"), 600);
    addTicket(QDate(2024, 3, 7), QStringLiteral("Gravel"), 25);
    addTicket(QDate(2024, 3, 7), QStringLiteral("Sand"), 1234);
    Ui::GridTableView *view = screen->cxGridFilterDBTableView1;
    auto *refresh = view->navigator()->findChild<QToolButton *>(QStringLiteral("ButtonRefresh"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return screen->ReportQuery->recordCount() == 2; }, 3000));
    const auto cells = [view](const char *field) {
        QStringList texts;
        const Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(field));
        for (int row = 0; column && row < view->visibleRowCount(); ++row)
            texts << view->displayText(row, column);
        return texts;
    };
    EXPECT_EQ(cells("Quantity"), (QStringList{"625.00", "1,234.00"}));
    EXPECT_EQ(cells("Loads"), (QStringList{"2", "1"}));
    EXPECT_EQ(footer("Quantity"), QStringLiteral("1,859.00"));
    EXPECT_EQ(footer("Loads"), QStringLiteral("3"));
    for (const char *field : {"Quantity", "Loads"})
        EXPECT_TRUE(Data::IsNumericType(screen->ReportQuery->fieldByName(QLatin1String(field))->dataType())) << field;
    QApplication::processEvents();
    const QStringList drawn = DrawnChartTexts(screen->GetChartFrame()->dxChartControl1);
    EXPECT_TRUE(drawn.contains(QStringLiteral("1,234.00"))) << drawn.join(" | ").toStdString();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

// The table's first column is the chart's group: its header names what the chart is by, as the
// chart file's name says it ("Loads by Customer"), and a chart that names no group reads "Group".
TEST_P(ChartLoadSummary, TheGroupColumnIsHeadedByTheGroupTheChartNames)
{
    writeChart(QStringLiteral("Loads by Customer.sql"), ChartSql);
    writeChart(QStringLiteral("Quantities only.sql"), ChartSql);
    open();
    const auto groupHeader = [this] {
        const Ui::GridColumn *column = screen->cxGridFilterDBTableView1->findColumnByFieldName(QStringLiteral("Group Name"));
        return column ? column->shownCaption() : QStringLiteral("<no column>");
    };
    for (const auto &[file, header] : {std::pair{"Loads by Material.sql", "Material"}, std::pair{"Loads by Customer.sql", "Customer"},
                                       std::pair{"Quantities only.sql", "Group"}}) {
        choose(QString::fromLatin1(file));
        ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
        EXPECT_EQ(groupHeader(), QLatin1String(header)) << file;
        if (QLatin1String(file) == QLatin1String("Loads by Material.sql"))
            CustomizeTreeWords::keepScreenshot(QStringLiteral("charts-group-header-%1.png").arg(QLatin1String(GetParam())));
    }
}

// The shipped "Loads by Material" over a day with a ticket without a material: its row in the
// table, its bar and its slice all read "No Material", not a blank row beside a named bar.
TEST_P(ChartLoadSummary, TheShippedChartNamesTheLoadsWithoutAMaterialTheSameEverywhere)
{
    QFile shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports/Charts/Loads by Material.sql").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    writeChart(QStringLiteral("Loads by Material.sql"), QString::fromUtf8(shipped.readAll()));
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, gross, tare) "
                                 "VALUES (:u, :d, :dd, -2, 50, 0)"),
                  {QUuid::createUuid().toString(), QDateTime(QDate(2024, 3, 6), QTime(9, 0)), QDate(2024, 3, 6)});
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
    Ui::GridTableView *view = screen->cxGridFilterDBTableView1;
    const Ui::GridColumn *column = view->findColumnByFieldName(QStringLiteral("Group Name"));
    ASSERT_NE(column, nullptr);
    QStringList rows;
    for (int row = 0; row < view->visibleRowCount(); ++row)
        rows << view->displayText(row, column);
    EXPECT_EQ(rows.size(), 4) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("No Material"))) << rows.join(", ").toStdString();
    EXPECT_FALSE(rows.contains(QString())) << rows.join(", ").toStdString();
    auto *axis = qobject_cast<QBarCategoryAxis *>(screen->GetChartFrame()->dxChartControl1XYDiagram1->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->categories().contains(QStringLiteral("No Material"))) << axis->categories().join(", ").toStdString();
    QStringList slices;
    for (const QPieSlice *slice : screen->GetChartFrame()->dxChartControl2SimpleSeriesLoads->slices())
        slices << slice->label();
    EXPECT_TRUE(slices.contains(QStringLiteral("No Material: 1"))) << slices.join(", ").toStdString();
    CustomizeTreeWords::keepScreenshot(QStringLiteral("charts-no-material-%1.png").arg(QLatin1String(GetParam())));
}

// A day whose only load has no material: its one group makes the whole ring, and the group's
// name stands under it, drawn whole in the tile of a notebook's screen and of an office screen.
TEST_P(ChartLoadSummary, TheNameOfADaysOnlyGroupIsDrawnWholeUnderTheRing)
{
    // In the program's own type size.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSize(10);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, gross, tare) "
                                 "VALUES (:u, :d, :dd, -2, 22000, 0)"),
                  {QUuid::createUuid().toString(), QDateTime(QDate(2024, 3, 7), QTime(9, 0)), QDate(2024, 3, 7)});
    writeChart(QStringLiteral("Loads by Material.sql"),
               QStringLiteral("SELECT COALESCE(t1.material_code, 'No Material') AS \"Group Name\", COUNT(*) AS \"Loads\", "
                              "SUM(t1.net) AS \"Quantity\" FROM \"&table_name\" t1 &where_clause GROUP BY 1 ORDER BY 1"));
    for (const QSize page : {QSize(1024 - 90, 600 - 80), QSize(1366 - 90, 768 - 80)}) {
        SCOPED_TRACE(page.width());
        // The tile chooses the first chart as it makes the screen, before the screen shows.
        screen.reset();
        host.reset();
        open(page);
        ASSERT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
        ASSERT_EQ(slices(), 1);
        QApplication::processEvents();
        QApplication::processEvents();
        const QStringList drawn = DrawnChartTexts(screen->GetChartFrame()->dxChartControl2);
        EXPECT_TRUE(drawn.contains(QStringLiteral("No Material: 1"))) << drawn.join(" | ").toStdString();
    }
}

// A site's days of loads, each a day later than the fixture's (the tile opens on the latest):
// material names long and short, one load of each, in the tens of thousands.
struct LoadsOfADay {
    int day;
    QList<std::pair<const char *, int>> loads;
};
const LoadsOfADay BusyDays[] = {
    {7, {{"CRUSHED LIMESTONE", 18000}, {"PIT-RUN GRAVEL 3/4", 17000}}},
    {8,
     {{"CRUSHED LIMESTONE", 18000}, {"PIT-RUN GRAVEL 3/4", 17000}, {"WASHED CONCRETE SAND", 16500}, {"RIP RAP", 12000},
      {"TOPSOIL", 900}, {"CLEAR STONE 20MM", 15500}, {"ROAD BASE A", 14250}, {"SCREENINGS", 13000}, {"MASON SAND", 11000},
      {"FILL DIRT", 9500}, {"RECYCLED ASPHALT", 8800}, {"BOULDERS", 7600}, {"SAND", 1}, {"CRUSHEDLIMESTONE34A", 17500},
      {"GRAVEL", 18500}}},
};
// The tile's room on a notebook's screen and on the usual one.
const QSize TileRooms[] = {QSize(1024 - 90, 600 - 80), QSize(1366 - 90, 768 - 80)};

class ChartLoadSummaryOfABusyDay : public ChartLoadSummary {
protected:
    // The tile opened in the room on the day's loads, in the program's own type size; the faults
    // the fit check finds in the charts, of the kinds given.
    QStringList drawTheDay(const LoadsOfADay &day, QSize page, const QStringList &kinds)
    {
        screen.reset();
        host.reset();
        open(page);
        EXPECT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bars() == day.loads.size(); })) << bars();
        QApplication::processEvents();
        QApplication::processEvents();
        if (const QByteArray shots = qgetenv("CHART_SHOTS"); !shots.isEmpty())
            host->grab().save(QStringLiteral("%1/charts-tile-%2x%3-%4-bars.png").arg(QString::fromLocal8Bit(shots)).arg(page.width()).arg(page.height()).arg(day.loads.size()));
        return chartFaults(page, kinds);
    }
    void SetUp() override
    {
        ChartLoadSummary::SetUp();
        for (const LoadsOfADay &day : BusyDays)
            for (const auto &[material, net] : day.loads)
                addTicket(QDate(2024, 3, day.day), QString::fromLatin1(material), net);
        font = QApplication::font();
        QFont programs = font;
        programs.setPointSize(10);
        QApplication::setFont(programs);
    }
    void TearDown() override
    {
        QApplication::setFont(font);
        ChartLoadSummary::TearDown();
    }
    // The day's figures (each quantity to the cent) that the bars' view does not draw whole in it.
    QStringList figuresNotWhole(const LoadsOfADay &day) const
    {
        QGraphicsView *view = screen->GetChartFrame()->dxChartControl1;
        QStringList whole;
        for (QGraphicsItem *item : view->scene()->items())
            if (auto *figure = dynamic_cast<QGraphicsSimpleTextItem *>(item); figure && figure->isVisible()
                && view->viewport()->rect().contains(view->mapFromScene(figure->sceneBoundingRect()).boundingRect()))
                whole << figure->text();
        QStringList figures;
        for (const auto &[material, net] : day.loads)
            figures << QLocale().toString(double(net), 'f', 2);
        QStringList missing;
        for (const QString &figure : std::as_const(figures))
            if (whole.count(figure) != figures.count(figure))
                missing << figure + QStringLiteral(" is not drawn whole over its bar: ") + whole.join(QStringLiteral(" | "));
        return missing;
    }
    // The chart faults of the kinds given that the fit check finds in the open screen.
    QStringList chartFaults(QSize page, const QStringList &kinds) const
    {
        QStringList faults;
        for (const QString &fault : WindowFitFaults(host.get(), QRect(QPoint(0, 0), page)))
            for (const QString &kind : kinds)
                if (fault.startsWith(kind + QLatin1Char(':')) && fault.contains(QLatin1String("dxChartControl")))
                    faults << fault;
        return faults;
    }
    // The user drags a splitter's handle with the mouse, from its middle to the splitter's point
    // `to` across; the splitter stops it where its panes' least widths say.
    static void dragHandle(QSplitter *splitter, int to)
    {
        QSplitterHandle *handle = splitter->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint global = handle->mapToGlobal(from);
        const QPoint target = splitter->mapToGlobal(QPoint(to, from.y()));
        const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, handle->mapFromGlobal(at), at, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, global, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, global + (target - global) * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, target, Qt::NoButton);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void showOnly(const LoadsOfADay &day)
    {
        // The days after it are gone: the tile opens on the latest.
        db()->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket WHERE ticket_date_date > :d"), {QDate(2024, 3, day.day)});
    }
    QFont font;
};

// Every bar's quantity is written over it to the cent, whole inside the chart's view, and no
// figure stands over another (on the bars or along the quantities' axis), with two bars and with
// fifteen, on both screens.
TEST_P(ChartLoadSummaryOfABusyDay, EveryBarsFigureIsDrawnWholeAndApartAtBothSizes)
{
    for (const LoadsOfADay &day : {BusyDays[1], BusyDays[0]}) {
        showOnly(day);
        for (const QSize page : TileRooms) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3 bars").arg(page.width()).arg(page.height()).arg(day.loads.size()).toStdString());
            const QStringList faults = drawTheDay(day, page, {QStringLiteral("overlap")});
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            const QStringList missing = figuresNotWhole(day);
            EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
        }
    }
}

// The user drags the splitter between the bars and the doughnut, or the one beside the tree of
// charts, as far as it goes and to a place between: wherever it stops, no figure or name of the
// fifteen bars stands over another and every figure is drawn whole in the bars' view. The bars
// keep a line of room each; the doughnut and the tree give way to them.
TEST_P(ChartLoadSummaryOfABusyDay, TheBarsFiguresAndNamesStayApartWhereverTheSplittersAreDragged)
{
    const LoadsOfADay &day = BusyDays[1];
    showOnly(day);
    for (const QSize page : TileRooms) {
        drawTheDay(day, page, {});
        TFrameLayoutChart *charts = screen->GetChartFrame();
        struct Drag {
            const char *what;
            QSplitter *splitter;
            // Where the handle is taken to, as a share of the splitter's width.
            double to;
        };
        const Drag drags[] = {{"the bars' handle to the left end", charts->dxLayoutGroupCharts, 0.0},
                              {"the bars' handle a quarter across", charts->dxLayoutGroupCharts, 0.25},
                              {"the tree's handle to the right end", screen->dxLayoutControl1, 1.0},
                              {"the bars' handle to the left end beside the wide tree", charts->dxLayoutGroupCharts, 0.0},
                              {"the tree's handle back to the middle", screen->dxLayoutControl1, 0.5}};
        for (const Drag &drag : drags) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3").arg(page.width()).arg(page.height()).arg(QLatin1String(drag.what)).toStdString());
            dragHandle(drag.splitter, int(drag.to * drag.splitter->width()));
            if (const QByteArray shots = qgetenv("CHART_SHOTS"); !shots.isEmpty())
                host->grab().save(QStringLiteral("%1/charts-tile-%2x%3-dragged-%4.png").arg(QString::fromLocal8Bit(shots)).arg(page.width()).arg(page.height())
                                      .arg(QString::fromLatin1(drag.what).replace(QLatin1Char(' '), QLatin1Char('-'))));
            const QStringList faults = chartFaults(page, {QStringLiteral("overlap")});
            EXPECT_TRUE(faults.isEmpty()) << "bars' view " << charts->dxChartControl1->width() << " px wide:\n" << faults.join('\n').toStdString();
            const QStringList missing = figuresNotWhole(day);
            EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
            // The least widths never push the screen past its room.
            EXPECT_EQ(host->width(), page.width());
        }
        EXPECT_LE(screen->minimumSizeHint().width(), page.width());
    }
}

// Each name under the bars wraps where its words end (or, where a word alone cannot fit, is
// shortened and whole in its tool tip), never broken inside a word nor cut to nothing, with two
// bars and with fifteen, on both screens.
TEST_P(ChartLoadSummaryOfABusyDay, EveryBarsNameIsDrawnWholeAtBothSizes)
{
    for (const LoadsOfADay &day : {BusyDays[1], BusyDays[0]}) {
        showOnly(day);
        for (const QSize page : TileRooms) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, %3 bars").arg(page.width()).arg(page.height()).arg(day.loads.size()).toStdString());
            const QStringList faults = drawTheDay(day, page, {QStringLiteral("cut"), QStringLiteral("broken")});
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
    }
}

// A quarry's busiest day, a day after the busy days: 45 materials, each of its grades a load,
// more bars than half of either screen holds a line each (about 35 in 1,366 pixels).
LoadsOfADay QuarrysBusiestDay()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (const char *material : {"CRUSHED LIMESTONE", "PIT-RUN GRAVEL", "WASHED SAND", "CLEAR STONE", "ROAD BASE", "RIP RAP", "SCREENINGS",
                                     "MASON SAND", "RECYCLED ASPHALT"})
            for (const char *grade : {"A", "B", "3/4", "20MM", "50MM"})
                made.push_back(std::string(material) + ' ' + grade);
        return made;
    }();
    LoadsOfADay day{9, {}};
    for (size_t i = 0; i < names.size(); ++i)
        day.loads.append({names[i].c_str(), 9000 + int(i) * 250});
    return day;
}

// A day of more bars than the bars' pane may take room for: the bars keep their line each and
// the pane scrolls across them, at the splitter's first place and dragged to the left end, on
// both screens. No figure or name stands over another, every figure is drawn whole in the
// chart, the screen keeps its room, and the scroll bar reaches the last bar.
TEST_P(ChartLoadSummaryOfABusyDay, MoreBarsThanThePaneHoldsKeepTheirRoomAndScrollAcross)
{
    const LoadsOfADay day = QuarrysBusiestDay();
    for (const auto &[material, net] : day.loads)
        addTicket(QDate(2024, 3, day.day), QString::fromLatin1(material), net);
    for (const QSize page : TileRooms) {
        drawTheDay(day, page, {});
        TFrameLayoutChart *charts = screen->GetChartFrame();
        for (const double to : {-1.0, 0.0}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2, the bars' handle %3").arg(page.width()).arg(page.height()).arg(to < 0 ? "where it opens" : "at the left end").toStdString());
            if (to >= 0)
                dragHandle(charts->dxLayoutGroupCharts, int(to * charts->dxLayoutGroupCharts->width()));
            if (const QByteArray shots = qgetenv("CHART_SHOTS"); !shots.isEmpty())
                host->grab().save(QStringLiteral("%1/charts-tile-%2x%3-%4-bars-%5.png").arg(QString::fromLocal8Bit(shots)).arg(page.width()).arg(page.height())
                                      .arg(day.loads.size()).arg(to < 0 ? "opened" : "dragged"));
            const QStringList faults = chartFaults(page, {QStringLiteral("overlap")});
            EXPECT_TRUE(faults.isEmpty()) << "bars' view " << charts->dxChartControl1->width() << " px wide:\n" << faults.join('\n').toStdString();
            const QStringList missing = figuresNotWhole(day);
            EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
            EXPECT_EQ(host->width(), page.width());
            // The pane shows part of the bars and scrolls across to the rest of them.
            const QScrollBar *across = charts->barsChartPanel->horizontalScrollBar();
            EXPECT_TRUE(across->isVisible());
            EXPECT_EQ(across->maximum(), charts->dxChartControl1->width() - charts->barsChartPanel->viewport()->width());
            EXPECT_GT(across->maximum(), 0);
            // The title stands over the pane, whole, not centred over bars scrolled away.
            EXPECT_TRUE(charts->barsScrolledTitle->isVisible());
            EXPECT_EQ(charts->barsScrolledTitle->text(), QStringLiteral("Loads by Material"));
            // The doughnut's names it has no room for are left out, and it says how many: every
            // slice's name is drawn or counted (once the ring is drawn as last fitted).
            const auto leftOutNote = [](qsizetype count) {
                return count == 1 ? QStringLiteral("1 name left out for want of room: point at a slice to read its name.")
                                  : QStringLiteral("%1 names left out for want of room: point at a slice to read its name.").arg(count);
            };
            QStringList drawn;
            const auto everyNameDrawnOrCounted = [&] {
                drawn = DrawnChartTexts(charts->dxChartControl2);
                const qsizetype leftOut = day.loads.size() - drawn.filter(QRegularExpression(QStringLiteral(": 1$"))).size();
                return leftOut == 0 ? drawn.filter(QStringLiteral("left out")).isEmpty() : drawn.contains(leftOutNote(leftOut));
            };
            EXPECT_TRUE(QTest::qWaitFor(everyNameDrawnOrCounted, 5000)) << drawn.join(" | ").toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartLoadSummaryOfABusyDay, testing::Values("SQLite"));

TEST_P(ChartLoadSummary, FilteringTheGridNarrowsBothChartsUntilTheNextOpen)
{
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_EQ(bars(), 3);
    screen->cxGridFilterDBTableView1->setFilterConditions({{QStringLiteral("Group Name"), {QStringLiteral("Sand")}, false}});
    EXPECT_EQ(bars(), 1);
    EXPECT_EQ(slices(), 1);
    EXPECT_EQ(screen->GetChartFrame()->dxChartControl2SimpleSeriesLoads->slices().value(0)->label(), QStringLiteral("Sand: 1"));
    screen->cxGridFilterDBTableView1->setFilterConditions({{QStringLiteral("Loads"), {QStringLiteral("2")}, false}});
    EXPECT_EQ(bars(), 1) << "a numeric column's shown value filters too: only Gravel has two loads";
    screen->ActionExecuteSQL->trigger();
    EXPECT_FALSE(screen->ReportQuery->filtered());
    EXPECT_FALSE(screen->cxGridFilterDBTableView1->filterActive());
    EXPECT_EQ(bars(), 3);
    EXPECT_EQ(slices(), 3);
}

TEST_P(ChartLoadSummary, ChoosingDaysRerunsTheChartAndPutsThePeriodIntoThePrintHeaders)
{
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    screen->GetDateFilter()->SelectDays(QDate(2024, 3, 4), 2);
    ASSERT_TRUE(screen->ReportQuery->isActive());
    EXPECT_EQ(footer("Loads"), QStringLiteral("5"));
    EXPECT_EQ(footer("Quantity"), QStringLiteral("142.00"));
    const QString period = QStringLiteral("Report period: 3/4/24 to 3/5/24");
    const QString pdfTitle = QStringLiteral("Loads by Material ") + period;
    EXPECT_EQ(screen->dxComponentPrinter1Link1->settings.pageHeaderRight, QStringList{period});
    EXPECT_EQ(screen->dxComponentPrinter1Link1->settings.pageHeaderLeft, QStringList{QStringLiteral("Loads by Material")});
    EXPECT_EQ(screen->dxComponentPrinter1Link1->settings.pdfTitle, pdfTitle);
    TFrameLayoutChart *chart = screen->GetChartFrame();
    for (Ui::ChartPrintLink *link : {chart->dxComponentPrinterFrameLayoutChartLink1, chart->dxComponentPrinterFrameLayoutChartLink2}) {
        EXPECT_EQ(link->pageHeader.titles[Ui::PageTitles::Right], period);
        EXPECT_EQ(link->pdfTitle, pdfTitle);
    }
}

TEST_P(ChartLoadSummary, TheSwitchStartChoosesNothingAndTheTileChoosesTheFirstNode)
{
    AutoSelectFirstChart = false;
    open();
    EXPECT_EQ(screen->cxTreeView1->currentItem(), nullptr);
    EXPECT_TRUE(screen->ReportFolderTree->GetCurrentReportFile().isEmpty());
    EXPECT_FALSE(screen->ReportQuery->isActive());
    screen.reset();
    host.reset();

    AutoSelectFirstChart = true;
    open();
    ASSERT_NE(screen->cxTreeView1->currentItem(), nullptr);
    EXPECT_EQ(screen->cxTreeView1->currentItem(), screen->cxTreeView1->topLevelItem(0));
    EXPECT_EQ(screen->ReportFolderTree->GetCurrentReportFile(), charts + QStringLiteral("/Loads by Material.sql"));
    EXPECT_TRUE(screen->ReportQuery->isActive());
}

TEST_P(ChartLoadSummary, AFolderNodeRunsAnEmptySqlAndOpensNothing)
{
    open();
    QTreeWidgetItem *folder = nullptr;
    for (int i = 0; i < screen->cxTreeView1->topLevelItemCount(); ++i)
        if (screen->cxTreeView1->topLevelItem(i)->text(0) == QLatin1String("Older"))
            folder = screen->cxTreeView1->topLevelItem(i);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(screen->cxTreeView1->indexOfTopLevelItem(folder), 1) << "files come before folders";
    screen->cxTreeView1->setCurrentItem(folder);
    EXPECT_FALSE(screen->ReportQuery->isActive());
    EXPECT_TRUE(screen->cxMemoSQL->toPlainText().isEmpty());
    EXPECT_EQ(screen->dxLayoutLabelReportTitle->markup(), QStringLiteral("Report: [B][/B]"));
    EXPECT_EQ(bars(), 0);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

TEST_P(ChartLoadSummary, TheShortcutsOpenTheChartWindowAndTheSqlPage)
{
    open();
    screen->activateWindow();
    screen->cxTreeView1->setFocus();
    QDialog *shown = nullptr;
    QSize shownSize;
    QRect shownFrame;
    QWindow *shownAbove = nullptr;
    int shownBars = -1;
    QTimer::singleShot(100, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible() && dialog->windowTitle() == "Chart") {
                shown = dialog;
                shownSize = dialog->size();
                shownFrame = dialog->frameGeometry();
                shownAbove = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
                if (auto *chart = dialog->findChild<TFrameLayoutChart *>())
                    shownBars = chart->dxChartControl1XYSeriesQuantity->barSets().value(0)->count();
                dialog->reject();
            }
    });
    QTest::keyClick(screen->cxTreeView1, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_NE(shown, nullptr);
    const QRect area = QApplication::primaryScreen()->geometry();
    EXPECT_EQ(shownSize, QSize(area.width() / 10 * 8, area.height() / 10 * 8));
    EXPECT_EQ(shownBars, 3);
    // A window of the screen's window: above it (one of no owner fell behind it) and whole on
    // its screen.
    EXPECT_EQ(shownAbove, screen->window()->windowHandle());
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(shownFrame));
    QApplication::setActiveWindow(host.get());

    QTabWidget *tabs = screen->dxLayoutGroupChartDetails2;
    EXPECT_EQ(tabs->currentWidget(), screen->dxLayoutGroupGrid2);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(screen->DetailsGroupOffset(), -12);
    QTest::keyClick(screen->cxTreeView1, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(tabs->currentWidget(), screen->dxLayoutGroupSQL);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(screen->DetailsGroupOffset(), 0);
    EXPECT_TRUE(screen->cxMemoSQL->toPlainText().contains(QStringLiteral("Group Name")));
    QTest::keyClick(screen->cxTreeView1, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(tabs->currentWidget(), screen->dxLayoutGroupGrid2);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(screen->DetailsGroupOffset(), -12);
}

TEST_P(ChartLoadSummary, AQueryPastTenSecondsIsStoppedWithTheTimeOutError)
{
    const bool pg = QString::fromLatin1(GetParam()) == QLatin1String("PG");
    writeChart(QStringLiteral("Slow.sql"), pg ? QStringLiteral("SELECT pg_sleep(11) AS \"Group Name\"")
                                             : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                              "WHERE i < 2000000000) SELECT MAX(i) AS \"Group Name\" FROM n"));
    AutoSelectFirstChart = false;
    open();
    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_EQ(bars(), 3);
    QElapsedTimer clock;
    clock.start();
    choose(QStringLiteral("Slow.sql"));
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 9500);
    EXPECT_LT(elapsed, 10900);
    ASSERT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
    EXPECT_TRUE(shown().first().startsWith(QStringLiteral("The chart query did not finish within 10 seconds.\n")))
        << shown().first().toStdString();
    EXPECT_FALSE(screen->ReportQuery->isActive());
    EXPECT_EQ(bars(), 0);
    EXPECT_EQ(slices(), 0);
    EXPECT_EQ(screen->cxGridFilterDBTableView1->filteredRecordCount(), 0);
}

// Another computer's save reaches this one as a server's event: SQLite raises its events on the
// writer's own connection only.
using ChartLoadSummaryOnPostgres = ChartLoadSummary;

TEST_P(ChartLoadSummaryOnPostgres, ATicketSavedElsewhereRefreshesTheOpenChartOnly)
{
    AutoSelectFirstChart = false;
    open();
    QSqlDatabase other = scratchConnection(QStringLiteral("other computer"));
    const auto insertElsewhere = [&] {
        QSqlQuery insert(other);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO vndrel30_ticket (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, "
                                               "material_code, gross, tare) VALUES ('%1', '2024-03-06 10:00', '2024-03-06', -2, 'Sand', 50, 0)")
                                    .arg(QUuid::createUuid().toString())))
            << insert.lastError().text().toStdString();
    };
    // No chart open: the event changes nothing and shows nothing.
    insertElsewhere();
    QTest::qWait(500);
    EXPECT_FALSE(screen->ReportQuery->isActive());

    choose(QStringLiteral("Loads by Material.sql"));
    ASSERT_EQ(footer("Loads"), QStringLiteral("5"));
    insertElsewhere();
    EXPECT_TRUE(WaitFor([&] { return footer("Loads") == QLatin1String("6"); }, 3000)) << footer("Loads").toStdString();
    EXPECT_EQ(footer("Quantity"), QStringLiteral("1,335.00"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    other.close();
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartLoadSummary, testing::Values("SQLite", "PG"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, ChartLoadSummaryOnPostgres, testing::Values("PG"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// The chart's text may only read: each hostile chart file is refused by name, and neither the data
// nor the shared session change.
using ChartLoadSummaryGuard = ChartLoadSummary;

TEST_P(ChartLoadSummaryGuard, AChartThatDoesMoreThanReadIsRefusedByNameAndChangesNothing)
{
    MakeCanary(*db());
    QTemporaryDir scratch;
    const std::vector<HostileReport> texts = HostileReports(db()->rdbmsKind(), scratch.path());
    const auto name = [](size_t i) { return QStringLiteral("Hostile %1.sql").arg(i + 1, 2, 10, QLatin1Char('0')); };
    for (size_t i = 0; i < texts.size(); ++i)
        writeChart(name(i), texts[i].sql);
    QFile shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports/Charts/Loads by Material.sql").arg(QLatin1String(GetParam())));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeChart(QStringLiteral("Shipped.sql"), QString::fromUtf8(shipped.readAll()));
    AutoSelectFirstChart = false;
    open();
    const QStringList before = SessionState(*db());
    for (size_t i = 0; i < texts.size(); ++i) {
        const qsizetype seen = shown().size();
        choose(name(i));
        ASSERT_EQ(shown().size(), seen + 1) << texts[i].sql.toStdString();
        EXPECT_EQ(shown().last().toStdString(), QStringLiteral("The report file %1 may only read data: %2.").arg(name(i), texts[i].reason).toStdString());
        EXPECT_FALSE(screen->ReportQuery->isActive());
        EXPECT_EQ(CanaryRows(*db()), "1,2,3") << texts[i].sql.toStdString();
        EXPECT_EQ(SessionState(*db()).join('|').toStdString(), before.join('|').toStdString()) << texts[i].sql.toStdString();
    }
    EXPECT_TRUE(QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    // The engine's shipped chart still runs after them.
    choose(QStringLiteral("Shipped.sql"));
    EXPECT_TRUE(screen->ReportQuery->isActive()) << shown().join('\n').toStdString();
    EXPECT_EQ(bars(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartLoadSummaryGuard, testing::Values("SQLite", "PG", "MySQL"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
