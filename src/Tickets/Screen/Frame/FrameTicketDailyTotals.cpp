// The daily totals panel of the weighing screen: today's loads of one ticket table grouped by
// material, customer, order, truck, location or hour, as a table or a chart, or the day's tickets.
#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "Database/FirstListReads.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Mail/Data/EmailSettingsNotices.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace {

const QString TodaysTicketsClause = QStringLiteral("WHERE { fn CONVERT(t1.ticket_date_date, DATE) } = { fn CONVERT(:ticket_date_date, DATE) }");

// The group-by list, in its order: the level shown, whether a chart can take its place, and the
// print header.
struct Grouping {
    const char *item;
    int level;      // 0-based level of cxGridTotalsByDate
    bool chartable;
    const char *header;
};

const Grouping Groupings[] = {
    {"Material", 0, true, "Daily Total By Material"},     {"Customer", 1, true, "Daily Total By Customer"},
    {"Order", 2, true, "Daily Total By Order"},           {"Truck", 3, true, "Daily Total By Truck"},
    {"Location 1", 5, false, "Daily Total By Location 1"}, {"Location 2", 6, false, "Daily Total By Location 2"},
    {"Hourly", 8, true, "Daily Total By Hour"},           {"Ticket List", 4, false, "Ticket List"},
};
constexpr int ChartLevel = 7;
constexpr int TicketListGrouping = 7;

QToolButton *panelButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

Ui::GridTableView *totalsView(Ui::Grid *grid, int number)
{
    auto *view = new Ui::GridTableView(grid);
    view->setObjectName(QStringLiteral("cxGridTotalsByDateDBTableView%1").arg(number));
    return view;
}

// The view a level shows, as the data source behind it (the chart's own for the chart).
Data::DataSource *sourceOf(QWidget *view)
{
    if (auto *chart = qobject_cast<Ui::GridChartView *>(view))
        return chart->dataSource();
    return GetGridViewDataSource(view);
}

} // namespace

void TFrameTicket::createDailyTotalsControls()
{
    for (const Grouping &grouping : Groupings)
        cxComboBoxDailyTotalsGroupByName->addItem(QLatin1String(grouping.item));
    cxComboBoxDailyTotalsGroupByName->setToolTip(QStringLiteral("Group by"));
    cxLookupComboBoxDailyTotalsTableName->setToolTip(QStringLiteral("Table name"));
    cxDateEditDailyTotalsFilterDate->setToolTip(QStringLiteral("Date"));

    cxGridTotalsByDate = new Ui::Grid(this);
    cxGridTotalsByDate->setObjectName(QStringLiteral("cxGridTotalsByDate"));
    // The views' own bars ask for more width than the panel has beside the ticket; they scroll.
    cxGridTotalsByDate->setMinimumSize(320, 160);
    cxGridTotalsByDateDBTableView1 = totalsView(cxGridTotalsByDate, 1);
    cxGridTotalsByDateDBTableView2 = totalsView(cxGridTotalsByDate, 2);
    cxGridTotalsByDateDBTableView3 = totalsView(cxGridTotalsByDate, 3);
    cxGridTotalsByDateDBTableView4 = totalsView(cxGridTotalsByDate, 4);
    cxGridTotalsByDateDBTableView5 = totalsView(cxGridTotalsByDate, 5);
    cxGridTotalsByDateDBTableView6 = totalsView(cxGridTotalsByDate, 6);
    cxGridTotalsByDateDBTableView7 = totalsView(cxGridTotalsByDate, 7);
    cxGridTotalsByDateDBTableView8 = totalsView(cxGridTotalsByDate, 8);
    cxGridTotalsByDateDBChartView1 = new Ui::GridChartView(cxGridTotalsByDate);
    cxGridTotalsByDateDBChartView1->setObjectName(QStringLiteral("cxGridTotalsByDateDBChartView1"));
    cxGridTotalsByDateDBChartView1->categoryField = QStringLiteral("Group Name");
    cxGridTotalsByDateDBChartView1->series = {{QStringLiteral("Loads"), QStringLiteral("loads_today"), QStringLiteral("0"), true, {}},
                                              {QStringLiteral("Quantity"), QStringLiteral("quantity_today"), QStringLiteral("#,##0.00"), true,
                                               QColor(0x4b, 0x00, 0x82)}};
    cxGridTotalsByDateDBChartView1->onCustomDrawValueCaption = [this](Ui::GridChartView::Diagram, QColor &colour) {
        cxGridTotalsByDateDBChartView1DiagramColumnCustomDrawValueCaption(colour);
    };
    const std::pair<const char *, QWidget *> levels[] = {
        {"Daily Total By Material", cxGridTotalsByDateDBTableView1},   {"Daily Total By Customer", cxGridTotalsByDateDBTableView2},
        {"Daily Total By Order", cxGridTotalsByDateDBTableView3},      {"Daily Total By Truck", cxGridTotalsByDateDBTableView4},
        {"Ticket List", cxGridTotalsByDateDBTableView5},               {"Daily Total By Location 1", cxGridTotalsByDateDBTableView6},
        {"Daily Total By Location 2", cxGridTotalsByDateDBTableView7}, {"", cxGridTotalsByDateDBChartView1},
        {"Daily Total By Hour", cxGridTotalsByDateDBTableView8},
    };
    for (const auto &[caption, view] : levels)
        cxGridTotalsByDate->addLevel(QLatin1String(caption), view);

    PopupMenuPrint = new QMenu(this);
    PopupMenuPrint->setObjectName(QStringLiteral("PopupMenuPrint"));
    PopupMenuItemPrintGrid = PopupMenuPrint->addAction(QStringLiteral("Grid..."), this, &TFrameTicket::PopupMenuItemPrintGridClick);
    PopupMenuItemPrintGrid->setObjectName(QStringLiteral("PopupMenuItemPrintGrid"));
    PopupMenuItemPrintGrid->setToolTip(QStringLiteral("Grid..."));
    // The item follows its action's enabled state, but runs its own handler.
    connect(ActionPrintTodaysTotals, &QAction::changed, PopupMenuItemPrintGrid,
            [this] { PopupMenuItemPrintGrid->setEnabled(ActionPrintTodaysTotals->isEnabled()); });
    PopupMenuItemPrintTicket = PopupMenuPrint->addAction(QStringLiteral("Ticket..."), this, &TFrameTicket::PopupMenuItemPrintTicketClick);
    PopupMenuItemPrintTicket->setObjectName(QStringLiteral("PopupMenuItemPrintTicket"));
    PopupMenuEmail = new QMenu(this);
    PopupMenuEmail->setObjectName(QStringLiteral("PopupMenuEmail"));
    PopupMenuItemEmailGrid = PopupMenuEmail->addAction(QStringLiteral("Grid..."), this, &TFrameTicket::PopupMenuItemEmailGridClick);
    PopupMenuItemEmailGrid->setObjectName(QStringLiteral("PopupMenuItemEmailGrid"));
    PopupMenuItemEmailTicket = PopupMenuEmail->addAction(QStringLiteral("Ticket..."), this, &TFrameTicket::PopupMenuItemEmailTicketClick);
    PopupMenuItemEmailTicket->setObjectName(QStringLiteral("PopupMenuItemEmailTicket"));

    cxButtonDailyTotalsPrint = panelButton(this, "cxButtonDailyTotalsPrint", ActionPrintTodaysTotals);
    cxButtonDailyTotalsEmail = panelButton(this, "cxButtonDailyTotalsEmail", ActionEmailTodaysTotals);
    // The e-mail menu is also the button's context menu, so it is reached in every grouping.
    cxButtonDailyTotalsEmail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxButtonDailyTotalsEmail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenuEmail->popup(cxButtonDailyTotalsEmail->mapToGlobal(at)); });
    cxButtonChartView = panelButton(this, "cxButtonChartView", ActionViewChart);
    cxButtonChartToolBox = panelButton(this, "cxButtonChartToolBox", ActionChartToolbox);
    cxButtonViewTicketImages = new QPushButton(QStringLiteral("Images"), this);
    cxButtonViewTicketImages->setObjectName(QStringLiteral("cxButtonViewTicketImages"));
    cxButton3 = new QPushButton(QStringLiteral("Attachments"), this);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));

    dxComponentPrinter1 = new Ui::ComponentPrinter(this);
    dxComponentPrinter1->setObjectName(QStringLiteral("dxComponentPrinter1"));
    dxComponentPrinter1Link1 = dxComponentPrinter1->addLink(cxGridTotalsByDate);
    dxComponentPrinter1->setCurrentLink(dxComponentPrinter1Link1);
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.paperName = QStringLiteral("Letter");
    print.orientation = QPageLayout::Landscape;
    print.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    print.filterBar = false;
    print.reportTitle = QStringLiteral("Daily Total By Material");
    print.pageFooterLeft = {QStringLiteral("[Date & Time Printed]")};
    print.pageFooterCenter = {QStringLiteral("[Machine Name]")};
    print.pageFooterRight = {QStringLiteral("[Page # of Pages #]")};
}

void TFrameTicket::createDailyTotalsLayout(Ui::LayoutGroup *panel)
{
    // Two rows of buttons keep the panel narrow enough to sit beside the ticket on a small screen.
    const auto row = [panel](const char *name) {
        Ui::LayoutGroup *bar = panel->addGroup(QLatin1String(name), QStringLiteral("New Group"));
        bar->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        bar->setCaptionVisible(false);
        // Rows of the panel carry no frame of their own: the frames' margins would take the
        // grid's height on a 768-pixel screen.
        bar->setShowBorder(false);
        return bar;
    };
    // The captions, not shown, name the buttons where the operator customises the layout.
    const auto buttons = [](Ui::LayoutGroup *bar, std::initializer_list<std::pair<QWidget *, const char *>> controls) {
        for (auto [button, caption] : controls)
            bar->addItem(QStringLiteral("dxLayoutItem") + button->objectName(), QLatin1String(caption), button)->setCaptionVisible(false);
    };
    Ui::LayoutGroup *dateBar = row("dxLayoutGroupTodaysTotalsDateBar");
    dateBar->addItem(QStringLiteral("dxLayoutItemDailyTotalsDate"), QStringLiteral("Date:"), cxDateEditDailyTotalsFilterDate);
    buttons(dateBar, {{cxButtonDailyTotalsPrint, "Print Daily Totals"}, {cxButtonDailyTotalsEmail, "Email Daily Totals"}, {cxButtonChartView, "Chart View"}});
    buttons(row("dxLayoutGroupTodaysTotalsToolBar"),
            {{cxButtonChartToolBox, "Chart Toolbox"}, {cxButtonViewTicketImages, "Images"}, {cxButton3, "Attachments"}});
    panel->addItem(QStringLiteral("dxLayoutItemGridTotalsByDate"), QStringLiteral("Daily Totals List"), cxGridTotalsByDate)->setCaptionVisible(false);
}

void TFrameTicket::initDailyTotals()
{
    connect(cxLookupComboBoxTicketInboundTableName, &QComboBox::currentIndexChanged, this,
            &TFrameTicket::cxLookupComboBoxTicketInboundTableNamePropertiesChange);
    connect(cxLookupComboBoxDailyTotalsTableName, &QComboBox::currentIndexChanged, this,
            &TFrameTicket::cxLookupComboBoxDailyTotalsTableNamePropertiesChange);
    // Both lists open on the current ticket table; a table held is told once for both.
    TFirstListReads reads;
    openInboundList(reads);
    openDailyTotals(reads);
    TDMTicketsPrint *dm = FDMTicketsPrint;
    // The chart's quantities are named as the list beside it names them: by the unit its rows are
    // in ("Quantity (MT)"), or, with rows in more than one, each bar by its own.
    if (cxGridTotalsByDateDBChartView1->series.size() > 1)
        cxGridTotalsByDateDBChartView1->series[1].caption.clear();
    cxGridTotalsByDateDBChartView1->categoryUnitField = QStringLiteral("quantity_unit");
    if (dm) {
        const std::pair<Ui::GridTableView *, Data::DataSource *> totals[] = {
            {cxGridTotalsByDateDBTableView1, dm->DataSourceTodaysTotalsByMaterial}, {cxGridTotalsByDateDBTableView2, dm->DataSourceTodaysTotalsByCustomer},
            {cxGridTotalsByDateDBTableView3, dm->DataSourceTodaysTotalsByOrder},    {cxGridTotalsByDateDBTableView4, dm->DataSourceTodaysTotalsByTruck},
            {cxGridTotalsByDateDBTableView6, dm->DataSourceTodaysTotalsByPlacedAt}, {cxGridTotalsByDateDBTableView7, dm->DataSourceTodaysTotalsByStation},
            {cxGridTotalsByDateDBTableView8, dm->DataSourceTotalByHour},
        };
        for (const auto &[view, source] : totals)
            InitQGridTotalsByDate(cxGridTotalsByDate, view, source);
        Ui::GridTableView *tickets = cxGridTotalsByDateDBTableView5;
        InitQGridTicket(cxGridTotalsByDate, tickets, dm, QStringLiteral("DataSourceTicket"));
        tickets->setDataSource(dm->DataSourceTicket);
        tickets->options.appending = false;
        tickets->options.quickCustomization = true;
        tickets->options.groupByBox = false;
        tickets->optionsChanged();
        tickets->setFooterVisible(true);
        tickets->setNavigatorVisible(true);
        connect(cxButtonViewTicketImages, &QPushButton::clicked, dm->ActionViewTicketImages, &QAction::trigger);
        connect(cxButton3, &QPushButton::clicked, dm->ActionViewTicketAttachments, &QAction::trigger);
    }
    // Offered while mail is set up, and from the moment it is (here or by another copy of the
    // program), for a screen opened before.
    EmailSettingsNotices::Follow(ActionEmailTodaysTotals);
    cxGridTotalsByDateDBChartView1->setToolbox(ActionChartToolbox->isChecked(), ActionChartToolbox->isChecked(),
                                               Ui::GridChartView::DataLevelsInfo::Never);
    connect(cxDateEditDailyTotalsFilterDate, &QDateEdit::editingFinished, this, &TFrameTicket::cxDateEditFilterDatePropertiesCloseUp);
    connect(cxComboBoxDailyTotalsGroupByName, &QComboBox::currentIndexChanged, this, &TFrameTicket::cxComboBoxDailyTotalsGroupByNamePropertiesChange);
    cxComboBoxDailyTotalsGroupByName->setCurrentIndex(0);
    cxComboBoxDailyTotalsGroupByNamePropertiesChange();
}

void TFrameTicket::nameTheChartViewButton(bool chartable, bool chartShown)
{
    // The button says where it leads: from the table to the chart, from the chart back to the
    // table. A grouping that has no chart leaves it nothing to do.
    ActionViewChart->setEnabled(chartable);
    ActionViewChart->setText(chartShown ? QStringLiteral("Table View") : QStringLiteral("Chart View"));
    ActionViewChart->setToolTip(chartShown ? QStringLiteral("Show Table view") : QStringLiteral("Show Chart view"));
    Ui::ActionList::setImageIndex(ActionViewChart, chartShown ? 44 : 72);
}

void TFrameTicket::cxComboBoxDailyTotalsGroupByNamePropertiesChange()
{
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.pageHeaderLeft.clear();
    for (int level = 0; level < cxGridTotalsByDate->levelCount(); ++level)
        cxGridTotalsByDate->setLevelVisible(level, false);
    cxGridTotalsByDateDBChartView1->setDataSource(nullptr);
    // Plain buttons as wide as the toolbox button, unless the ticket list is shown.
    const int narrow = cxButtonChartToolBox->sizeHint().width();
    for (QToolButton *button : {cxButtonDailyTotalsPrint, cxButtonDailyTotalsEmail}) {
        button->setSizePolicy(QSizePolicy::Fixed, button->sizePolicy().verticalPolicy());
        button->setFixedWidth(narrow);
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
    if (FDMTicketsPrint)
        FDMTicketsPrint->ActionViewTicketImages->setEnabled(false);

    const int index = cxComboBoxDailyTotalsGroupByName->currentIndex();
    if (index < 0 || index >= int(std::size(Groupings)))
        return;
    const Grouping &grouping = Groupings[index];
    const bool chart = grouping.chartable && ActionViewChart->isChecked();
    cxGridTotalsByDate->setLevelVisible(chart ? ChartLevel : grouping.level, true);
    nameTheChartViewButton(grouping.chartable, chart);
    if (grouping.chartable)
        cxGridTotalsByDateDBChartView1->setDataSource(GetGridViewDataSource(cxGridTotalsByDate->levelView(grouping.level)));
    print.pageHeaderLeft = {QLatin1String(grouping.header)};
    print.reportTitle = QLatin1String(grouping.header);
    if (index == TicketListGrouping) {
        const int wide = int(cxButtonDailyTotalsEmail->width() * 1.6);
        cxButtonDailyTotalsPrint->setMenu(PopupMenuPrint);
        cxButtonDailyTotalsEmail->setMenu(PopupMenuEmail);
        // The drop-down buttons grow to their wide width where the panel has the room, but never
        // make the panel, and with it the screen, wider than it was: on a small display they
        // keep the width of the other groupings.
        for (QToolButton *button : {cxButtonDailyTotalsPrint, cxButtonDailyTotalsEmail}) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMinimumWidth(std::min(narrow, wide));
            button->setMaximumWidth(wide);
            button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
        }
        if (FDMTicketsPrint)
            FDMTicketsPrint->ActionViewTicketImages->setEnabled(true);
    }
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

void TFrameTicket::cxLookupComboBoxDailyTotalsTableNamePropertiesChange()
{
    TFirstListReads reads;
    openDailyTotals(reads);
}

void TFrameTicket::openDailyTotals(TFirstListReads &reads)
{
    const QString tableName = GetLookupListTableName(cxLookupComboBoxDailyTotalsTableName);
    if (tableName.isEmpty())
        return;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QList<Data::Query *> queries;
    for (int level = 0; level < cxGridTotalsByDate->levelCount(); ++level) {
        Data::DataSource *source = sourceOf(cxGridTotalsByDate->levelView(level));
        auto *query = qobject_cast<Data::Query *>(source ? source->dataSet() : nullptr);
        if (query && !queries.contains(query))
            queries << query;
    }
    // The ticket list is the one query behind the panel; the totals are filled from it. Before
    // its views are set up it is reached through the data module.
    if (queries.isEmpty() && FDMTicketsPrint)
        queries << FDMTicketsPrint->QueryTicket;
    for (Data::Query *query : queries) {
        Data::Macro &where = query->macroByName(QStringLiteral("where_clause"));
        const QString kept = where.value();
        query->close();
        query->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
        where.setAsRaw(kept.isEmpty() ? TodaysTicketsClause : kept);
        if (Data::Param *day = query->findParam(QStringLiteral("ticket_date_date")))
            day->setValue(today);
        reads.Open(*query, QStringLiteral("Reading the day's tickets..."));
    }
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

Data::DataSource *TFrameTicket::activeTotalsSource() const
{
    return GetGridViewDataSource(cxGridTotalsByDate->activeView());
}

void TFrameTicket::cxGridTotalsByDateDBChartView1DiagramColumnCustomDrawValueCaption(QColor &captionColour)
{
    // Under a skin the captions take its text colour; without one they keep the series' own.
    const QColor skinned = GetSkinColor(QStringLiteral("Common"), QStringLiteral("ContentTextColor"), QColor());
    if (skinned.isValid())
        captionColour = skinned;
}
