/*
 * Shows the charts of a report folder: choosing one runs its SQL for the date filter's period and
 * displays the result as charts and as a grid. ReportQuery is the shared centre, read by both
 * through DataSourceReportQuery, so a filter typed in the grid narrows the charts too. A choice
 * goes through ChartChosen and runChart to the date filter's apply, which opens the query; the
 * open handlers then clear old filters and rebuild the columns. AfterConstruction must follow the
 * constructor, since it connects the query and starts the tree, and BeforeDestruction ends the
 * ticket events that refresh the result.
 */
#include "Accounting/Screens/FrameChartLoadSummary.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Accounting/Screens/FrameLayoutChart.h"
#include "Accounting/Screens/ReportFolderTree.h"
#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Accounting/Screens/WeightUnitLabels.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridFilterText.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Data/Reactions/TicketMessages.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

// Read at the end of AfterConstruction, where true runs the first chart straight away. The
// screen's registration sets it back to true when a screen is freed.
bool AutoSelectFirstChart = true;

namespace {

// The database events that change what a chart counts, with the messages the screen gets.
struct ChartEvent {
    const char *name;
    quint32 message;
};
// Read twice: CreateWnd subscribes to the names and WndProc looks for the messages, so a new event
// needs only a row here.
constexpr ChartEvent ChartEvents[] = {
    {"AddTicketCurrentDate", TicketMessages::WM_ADD_TICKET_CURRENT_DATE},
    {"UpdateTicketCurrentDate", TicketMessages::WM_UPDATE_TICKET_CURRENT_DATE},
    {"DeleteTicketCurrentDate", TicketMessages::WM_DELETE_TICKET_CURRENT_DATE},
    {"AddTicket", TicketMessages::WM_ADD_TICKET},
    {"UpdateTicket", TicketMessages::WM_UPDATE_TICKET},
    {"DeleteTicket", TicketMessages::WM_DELETE_TICKET},
    {"AddTicketItem", TicketMessages::WM_ADD_TICKET_ITEM},
    {"UpdateTicketItem", TicketMessages::WM_UPDATE_TICKET_ITEM},
    {"DeleteTicketItem", TicketMessages::WM_DELETE_TICKET_ITEM},
    {"AddTicketItemCurrentDate", TicketMessages::WM_ADD_TICKET_ITEM_CURRENT_DATE},
    {"UpdateTicketItemCurrentDate", TicketMessages::WM_UPDATE_TICKET_ITEM_CURRENT_DATE},
    {"DeleteTicketItemCurrentDate", TicketMessages::WM_DELETE_TICKET_ITEM_CURRENT_DATE},
};


const QString LoadsField = QStringLiteral("Loads");
const QString QuantityField = QStringLiteral("Quantity");
// The part after the semicolon is for negatives: -1234.5 reads (-1,234.50).
const QString QuantityFormat = QStringLiteral("#,##0.00;(-#,##0.00)");
const QString GroupField = QStringLiteral("Group Name");

// The group a chart counts by, as its file's name says it ("Loads by Customer" is by customer);
// a name that says none gives the plain word.
QString groupOfChart(const QString &chartName)
{
    const QLatin1String by(" by ");
    // The search runs from the end, so the last " by " counts: "Loads by Truck by Customer" gives
    // Customer. In "Loads by Customer" it is found at 5, and its 4 characters are skipped to start
    // at 9.
    const qsizetype at = chartName.lastIndexOf(by, -1, Qt::CaseInsensitive);
    const QString group = at >= 0 ? chartName.mid(at + by.size()).trimmed() : QString();
    return group.isEmpty() ? QStringLiteral("Group") : group;
}

// The table's group column is headed by what the chart is by, not by the column's name in the
// chart's query; a caption the site gave it in the folder's labels is kept. Its row without a
// value reads by what it lacks ("No Material"), as the chart's bar and slice beside it.
void nameGroupColumn(Data::Dataset *rows, const QString &chartName)
{
    Data::Field *group = rows->findField(GroupField);
    // A label still equal to the column's name means no caption was loaded, so the folder's labels
    // must be applied before this runs.
    if (group && group->displayLabel() == GroupField)
        group->setDisplayLabel(groupOfChart(chartName));
    // Works from the final label, so it has to follow the renaming.
    if (group)
        Data::SetNullText(group, Data::NoValueText(group->displayLabel()));
}

// Makes a push button that stands for an action: a click triggers the action, and the button
// follows the action's enabled state from then on. The caption is read once and not updated.
QPushButton *button(QWidget *parent, QAction *action)
{
    auto *b = new QPushButton(action->text(), parent);
    // mid(6) drops the word Action, so ActionSave gives cxButtonSave.
    b->setObjectName(QStringLiteral("cxButton") + action->objectName().mid(6));
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    return b;
}

} // namespace

// The order is fixed: the actions and the query exist before the date filter is given the query,
// and both frames exist before placeComponents lays them out. ReportQuery gets its connection only
// in AfterConstruction.
TFrameChartLoadSummary::TFrameChartLoadSummary(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameChartLoadSummary"));
    createActions();
    createComponents();
    // The date filter reads the chosen ticket table at once: on a new database its tables must
    // be there before it is made.
    EnsureTicketTables();
    FrameTicketDateFilter = Ui::Create<TFrameTicketDateFilter>(owner);
    FrameTicketDateFilter->dxLayoutGroupTicketState->setVisible(false);
    FrameTicketDateFilter->SetDataSet(ReportQuery);
    FrameChart = Ui::Create<TFrameLayoutChart>(nullptr);
    placeComponents();
}

TFrameChartLoadSummary::~TFrameChartLoadSummary()
{
    // Events are stopped first, so no refresh can arrive while the parts are taken down.
    BeforeDestruction();
    DestroyWnd();
    // Both frames work on ReportQuery, a child of this object, so they are deleted here while it
    // still exists rather than left to the parent's clean-up.
    delete FrameChart;
    FrameChart = nullptr;
    delete FrameTicketDateFilter;
    FrameTicketDateFilter = nullptr;
}

void TFrameChartLoadSummary::EnsureTicketTables()
{
    if (DMLookupTables)
        TicketTableFamily::Update(DMLookupTables->FDMemTableTicketNumber);
}

void TFrameChartLoadSummary::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    const auto add = [this](const char *name, const QString &caption, const QKeySequence &shortcut = {}) {
        QAction *action = ActionList1->add(QLatin1String(name), caption, QString(), -1, shortcut);
        // Keeps Ctrl+P and the other shortcut to this frame and its children. Such a shortcut
        // works through the widget the action was added to, so addAction is needed as well.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    ActionExecuteSQL = add("ActionExecuteSQL", QStringLiteral("Execute SQL"));
    ActionPrint = add("ActionPrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    Action1 = add("Action1", QStringLiteral("Chart"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    // Has no caption because it is not meant for a click: AfterConstruction hands it to the date
    // filter to run after an apply.
    ActionFilterAfterApply = add("ActionFilterAfterApply", QString());
    // Stays off until a query opens or the SQL is edited.
    ActionExecuteSQL->setEnabled(false);

    Ui::ConnectShowingErrors(ActionExecuteSQL, this, &TFrameChartLoadSummary::ActionExecuteSQLExecute);
    Ui::ConnectShowingErrors(ActionPrint, this, &TFrameChartLoadSummary::ActionPrintExecute);
    Ui::ConnectShowingErrors(Action1, this, &TFrameChartLoadSummary::Action1Execute);
    Ui::ConnectShowingErrors(ActionFilterAfterApply, this, &TFrameChartLoadSummary::ActionFilterAfterApplyExecute);
}

void TFrameChartLoadSummary::createComponents()
{
    ReportQuery = new Data::Query(this);
    ReportQuery->setObjectName(QStringLiteral("ReportQuery"));
    // The users write these files: only statements that read may run, and none for ever.
    ReportQuery->setSelectOnly(true);
    // In milliseconds, as runChart divides it by 1000 for its message.
    ReportQuery->setCommandTimeout(ChartQueryTimeout);
    Data::UpdateOptions &options = ReportQuery->updateOptions();
    options.enableInsert = false;
    options.enableUpdate = false;
    options.enableDelete = false;
    options.readOnly = true;
    DataSourceReportQuery = new Data::DataSource(ReportQuery, this);
    DataSourceReportQuery->setObjectName(QStringLiteral("DataSourceReportQuery"));
    connect(ReportQuery, &Data::Dataset::beforeOpen, this, &TFrameChartLoadSummary::ReportQueryBeforeOpen);
    connect(ReportQuery, &Data::Dataset::afterOpen, this, &TFrameChartLoadSummary::ReportQueryAfterOpen);
    connect(ReportQuery, &Data::Dataset::afterClose, this, &TFrameChartLoadSummary::ReportQueryAfterClose);

    TReportFolderTree::Hooks hooks;
    // DMDatabase is tested at each call, not once here, so a missing database module gives an
    // empty folder name.
    hooks.readFolder = [] { return DMDatabase ? DMDatabase->GetChartsFolderName() : QString(); };
    hooks.storeFolder = [](const QString &folder) {
        if (DMDatabase)
            DMDatabase->SetChartsFolderName(folder);
    };
    hooks.chosen = [this](const QString &reportFile) { ChartChosen(reportFile); };
    hooks.runReport = [this] { runChart(); };
    // Closing the query turns Execute off, so an edit has to turn it on again, or a corrected
    // statement could not be run after a failed one.
    hooks.editorChanged = [this] { ActionExecuteSQL->setEnabled(true); };
    ReportFolderTree = new TReportFolderTree(TReportFolderTree::Kind::Chart, this, std::move(hooks));
    // The tree, the memo and their actions are made by ReportFolderTree; these members only point
    // to them, and placeComponents moves the widgets into this frame's layout.
    cxTreeView1 = ReportFolderTree->cxTreeView1;
    cxTreeView1->installEventFilter(this);
    cxMemoSQL = ReportFolderTree->cxMemoSQL;
    ActionSave = ReportFolderTree->ActionSave;
    ActionSaveAs = ReportFolderTree->ActionSaveAs;
    ActionUndo = ReportFolderTree->ActionUndo;
    ActionSQLEditorVisible = ReportFolderTree->ActionSQLEditorVisible;
    // triggered is sent by trigger() and by the user, not by setChecked(), so setting the check in
    // code would leave the pages as they are.
    connect(ActionSQLEditorVisible, &QAction::triggered, this, &TFrameChartLoadSummary::ActionSQLEditorVisibleExecute);

    cxGridFilter = new Ui::Grid(this);
    cxGridFilter->setObjectName(QStringLiteral("cxGridFilter"));
    cxGridFilterDBTableView1 = new Ui::GridTableView(cxGridFilter);
    cxGridFilterDBTableView1->setObjectName(QStringLiteral("cxGridFilterDBTableView1"));
    cxGridFilter->addLevel(QStringLiteral("cxGridFilterLevel1"), cxGridFilterDBTableView1);
    Ui::GridTableViewOptions &view = cxGridFilterDBTableView1->options;
    view.appending = false;
    view.deleting = false;
    view.editing = false;
    view.groupByBox = false;
    cxGridFilterDBTableView1->setDataSource(DataSourceReportQuery);
    cxGridFilterDBTableView1->setNavigatorVisible(true);
    using Button = Ui::DBNavigator::Button;
    // The result cannot be edited, so the buttons that would change it are hidden, along with the
    // bookmark ones.
    for (Button hidden : {Button::Insert, Button::Append, Button::Delete, Button::Edit, Button::Post, Button::Cancel,
                          Button::SaveBookmark, Button::GotoBookmark})
        cxGridFilterDBTableView1->navigator()->setButtonVisible(hidden, false);
    cxGridFilterDBTableView1->navigator()->setInfoPanelVisible(true);
    cxGridFilterDBTableView1->setFooterVisible(true);
    // The row above the results is where the user filters them.
    cxGridFilterDBTableView1->setFilterRowVisible(true);
    connect(cxGridFilterDBTableView1, &Ui::GridTableView::filterChanged, this,
            &TFrameChartLoadSummary::cxGridFilterDBTableView1DataControllerFilterChanged);

    dxLayoutLabelReportTitle = new Ui::MarkupLabel(QStringLiteral("Report:"), this);
    dxLayoutLabelReportTitle->setObjectName(QStringLiteral("dxLayoutLabelReportTitle"));

    dxComponentPrinter1 = new Ui::ComponentPrinter(this);
    dxComponentPrinter1->setObjectName(QStringLiteral("dxComponentPrinter1"));
    dxComponentPrinter1Link1 = dxComponentPrinter1->addLink(cxGridFilter);
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.paperName = QStringLiteral("Letter");
    print.orientation = QPageLayout::Landscape;
    print.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
}

// Needs the widgets of createComponents and both frames to exist. Adding a widget to a layout or
// splitter here also changes its parent from the one it was made with.
void TFrameChartLoadSummary::placeComponents()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new QSplitter(Qt::Horizontal, this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    // Dragging cannot shrink a side to nothing; the left side is folded only by its button, which
    // also keeps the arrow and tool tip in step.
    dxLayoutControl1->setChildrenCollapsible(false);
    outer->addWidget(dxLayoutControl1);

    // Left: the charts group with its collapse button, the tree and the date filter.
    dxLayoutGroupCharts = new QWidget(dxLayoutControl1);
    dxLayoutGroupCharts->setObjectName(QStringLiteral("dxLayoutGroupCharts"));
    auto *left = new QVBoxLayout(dxLayoutGroupCharts);
    left->setContentsMargins(4, 4, 4, 4);
    auto *header = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Charts"), dxLayoutGroupCharts);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    dxLayoutGroupChartsButton = new QToolButton(dxLayoutGroupCharts);
    dxLayoutGroupChartsButton->setObjectName(QStringLiteral("dxLayoutGroupChartsButton"));
    dxLayoutGroupChartsButton->setArrowType(Qt::LeftArrow);
    dxLayoutGroupChartsButton->setAutoRaise(true);
    dxLayoutGroupChartsButton->setToolTip(QStringLiteral("Collapse"));
    connect(dxLayoutGroupChartsButton, &QToolButton::clicked, this, [this] {
        if (dxLayoutGroupChartsContent->isVisible())
            dxLayoutGroupChartsCollapsed();
        else
            dxLayoutGroupChartsExpanded();
    });
    header->addWidget(caption, 1);
    header->addWidget(dxLayoutGroupChartsButton);
    left->addLayout(header);
    dxLayoutGroupChartsContent = new QWidget(dxLayoutGroupCharts);
    auto *content = new QVBoxLayout(dxLayoutGroupChartsContent);
    content->setContentsMargins(0, 0, 0, 0);
    dxLayoutGroupChartsSplitter = new QSplitter(Qt::Vertical, dxLayoutGroupChartsContent);
    dxLayoutGroupChartsSplitter->setObjectName(QStringLiteral("dxLayoutSplitterItem1"));
    dxLayoutGroupChartsSplitter->setChildrenCollapsible(false);
    dxLayoutGroupChartsSplitter->addWidget(cxTreeView1);
    dxLayoutGroupFilterControl = new QWidget(dxLayoutGroupChartsSplitter);
    dxLayoutGroupFilterControl->setObjectName(QStringLiteral("dxLayoutGroupFilterControl"));
    auto *filter = new QVBoxLayout(dxLayoutGroupFilterControl);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->addWidget(FrameTicketDateFilter);
    FrameTicketDateFilter->setVisible(true);
    dxLayoutGroupChartsSplitter->addWidget(dxLayoutGroupFilterControl);
    content->addWidget(dxLayoutGroupChartsSplitter);
    left->addWidget(dxLayoutGroupChartsContent, 1);
    dxLayoutControl1->addWidget(dxLayoutGroupCharts);

    // Right: the charts above the details group with its Filter and SQL pages.
    dxLayoutGroupRight = new QSplitter(Qt::Vertical, dxLayoutControl1);
    dxLayoutGroupRight->setObjectName(QStringLiteral("dxLayoutGroupRight"));
    dxLayoutGroupRight->setChildrenCollapsible(false);
    dxLayoutItemFrameChart = new QWidget(dxLayoutGroupRight);
    dxLayoutItemFrameChart->setObjectName(QStringLiteral("dxLayoutItemFrameChart"));
    auto *chart = new QVBoxLayout(dxLayoutItemFrameChart);
    chart->setContentsMargins(0, 0, 0, 0);
    chart->addWidget(FrameChart);
    dxLayoutGroupRight->addWidget(dxLayoutItemFrameChart);

    dxLayoutGroupChartDetails1 = new QWidget(dxLayoutGroupRight);
    dxLayoutGroupChartDetails1->setObjectName(QStringLiteral("dxLayoutGroupChartDetails1"));
    auto *details = new QVBoxLayout(dxLayoutGroupChartDetails1);
    details->setContentsMargins(0, 0, 0, 0);
    dxLayoutGroupChartDetails1Caption = new QLabel(QStringLiteral("Filter"), dxLayoutGroupChartDetails1);
    dxLayoutGroupChartDetails1Caption->setFont(bold);
    details->addWidget(dxLayoutGroupChartDetails1Caption);
    dxLayoutGroupChartDetails2 = new QTabWidget(dxLayoutGroupChartDetails1);
    dxLayoutGroupChartDetails2->setObjectName(QStringLiteral("dxLayoutGroupChartDetails2"));
    dxLayoutGroupGrid2 = new QWidget;
    dxLayoutGroupGrid2->setObjectName(QStringLiteral("dxLayoutGroupGrid2"));
    auto *grid = new QVBoxLayout(dxLayoutGroupGrid2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(cxGridFilter);
    dxLayoutGroupChartDetails2->addTab(dxLayoutGroupGrid2, QStringLiteral("Filter"));
    dxLayoutGroupSQL = new QWidget;
    dxLayoutGroupSQL->setObjectName(QStringLiteral("dxLayoutGroupSQL"));
    auto *sql = new QVBoxLayout(dxLayoutGroupSQL);
    sql->setContentsMargins(4, 4, 4, 4);
    sql->addWidget(cxMemoSQL, 1);
    auto *buttons = new QHBoxLayout;
    cxButtonUndo = button(dxLayoutGroupSQL, ActionUndo);
    cxButtonSaveAs = button(dxLayoutGroupSQL, ActionSaveAs);
    cxButtonSave = button(dxLayoutGroupSQL, ActionSave);
    cxButtonExecuteSQL = button(dxLayoutGroupSQL, ActionExecuteSQL);
    for (QPushButton *b : {cxButtonUndo, cxButtonSaveAs, cxButtonSave, cxButtonExecuteSQL})
        buttons->addWidget(b);
    buttons->addWidget(dxLayoutLabelReportTitle, 1);
    sql->addLayout(buttons);
    dxLayoutGroupChartDetails2->addTab(dxLayoutGroupSQL, QStringLiteral("SQL"));
    // With the tabs hidden the group looks like a single Filter page.
    // ActionSQLEditorVisibleExecute shows them together with the SQL page.
    dxLayoutGroupChartDetails2->tabBar()->setVisible(false);
    details->addWidget(dxLayoutGroupChartDetails2, 1);
    dxLayoutGroupRight->addWidget(dxLayoutGroupChartDetails1);
    dxLayoutGroupRight->setStretchFactor(0, 3);
    dxLayoutGroupRight->setStretchFactor(1, 2);
    dxLayoutControl1->addWidget(dxLayoutGroupRight);
    // A factor of 0 against 1 sends the width gained by a larger window to the charts, and the
    // left side keeps its own.
    dxLayoutControl1->setStretchFactor(0, 0);
    dxLayoutControl1->setStretchFactor(1, 1);
    // Focus may land on the grid or on its table view, so both are watched; the tree's filter was
    // installed when it was made.
    cxGridFilter->installEventFilter(this);
    cxGridFilterDBTableView1->installEventFilter(this);
}

// Second stage of construction, to be called once after the constructor. The connection comes
// before anything that can open the query, and the first chart is chosen last because choosing
// runs it.
void TFrameChartLoadSummary::AfterConstruction()
{
    // The charts group starts 300 pixels wide; the charts take three fifths of the height.
    dxLayoutControl1->setSizes({300, std::max(300, width() - 300)});
    dxLayoutGroupRight->setSizes({420, 280});
    if (DMDatabase)
        ReportQuery->setConnection(DMDatabase->GetConnection());
    // The tree is built now; its first chart is chosen last.
    ReportFolderTree->Start();
    // The auto-check action turns itself off: the SQL page starts hidden.
    ActionSQLEditorVisible->trigger();
    FrameTicketDateFilter->setObjectName(QStringLiteral("TFrameChartLoadSummary_TFrameTicketDateFilter"));
    FrameChart->SetDataSource(DataSourceReportQuery);
    // Set before the first apply below, so that the period headings are filled in by it too.
    FrameTicketDateFilter->ActionAfterApply = ActionFilterAfterApply;
    try {
        FrameTicketDateFilter->ActionFilterApplyExecute();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
    setPrintLinkEnabled(false);
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.pageFooterLeft = QStringList{QStringLiteral("[Date & Time Printed]")};
    print.pageFooterCenter = QStringList{QStringLiteral("[Machine Name]")};
    print.pageFooterRight = QStringList{QStringLiteral("[Page # of Pages #]")};
    CreateWnd();
    // Setting the current item has the effect of a user's choice and runs the chart through the
    // chosen hook. An empty tree leaves nothing chosen.
    if (AutoSelectFirstChart && cxTreeView1->topLevelItemCount() > 0)
        cxTreeView1->setCurrentItem(cxTreeView1->topLevelItem(0));
}

// May be called by the owner ahead of the destructor, which calls it again; the flag makes the
// second call do nothing.
void TFrameChartLoadSummary::BeforeDestruction()
{
    if (FBeforeDestructionDone)
        return;
    FBeforeDestructionDone = true;
    DestroyWnd();
}

// ---- Database events ----

void TFrameChartLoadSummary::CreateWnd()
{
    TEventNameList names;
    for (const ChartEvent &event : ChartEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // The callback holds this, so the window must go before the frame does; assigning a new one
    // also drops the one before.
    FTicketEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("ChartLoadSummaryEventWindow"), names,
                                                         [this](Sys::WindowMessage &message) { WndProc(message); });
}

void TFrameChartLoadSummary::DestroyWnd()
{
    FTicketEvents.reset();
}

void TFrameChartLoadSummary::WndProc(Sys::WindowMessage &message)
{
    for (const ChartEvent &event : ChartEvents) {
        if (event.message != message.msg)
            continue;
        // A ticket changed somewhere: the open result is read again as it stands.
        if (ReportQuery->isActive()) {
            try {
                // Only an open result is read again, so an event never starts a chart. An error is
                // shown here and does not travel back into the event window.
                ReportQuery->refresh();
            } catch (const std::exception &error) {
                Ui::ShowException(error);
            }
        }
        return;
    }
}

// ---- Choosing and running a chart ----

void TFrameChartLoadSummary::ChartChosen(const QString &reportFile)
{
    // Only the last suffix is dropped: "Loads by Customer.v2.sql" gives "Loads by Customer.v2".
    // The name is set ahead of runChart because the open handler heads the group column by it and
    // the PDF titles include it.
    FReportName = reportFile.isEmpty() ? QString() : QFileInfo(reportFile).completeBaseName();
    FrameChart->SetTitle(FReportName);
    setPrintLinkEnabled(true);
    dxComponentPrinter1Link1->settings.pageHeaderLeft = QStringList{FReportName};
    dxLayoutLabelReportTitle->setMarkup(QStringLiteral("Report: [B]") + FReportName + QStringLiteral("[/B]"));
    runChart();
}

// Runs the text in the editor, not the file, so unsaved changes count. Errors end here as messages
// to the user.
void TFrameChartLoadSummary::runChart()
{
    ReportQuery->close();
    ReportQuery->setSql(cxMemoSQL->toPlainText());
    ReportQuery->setSqlFile(QFileInfo(ReportFolderTree->GetCurrentReportFile()).fileName(), QStringLiteral("report file"));
    try {
        // Nothing here calls open(): applying the date filter opens the query for the chosen
        // period.
        FrameTicketDateFilter->ActionFilterApplyExecute();
    } catch (const Data::DbError &error) {
        // The DbError clause stands before the general one, which would otherwise take a timeout
        // too. A limit of 30000 would read as 30 seconds.
        if (error.kind() == Data::DbError::Kind::TimedOut)
            Ui::ShowErrorMessage(QStringLiteral("The chart query did not finish within %1 seconds.\n%2")
                                     .arg(ChartQueryTimeout / 1000)
                                     .arg(error.message()));
        else
            Ui::ShowException(error);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TFrameChartLoadSummary::ActionExecuteSQLExecute()
{
    runChart();
}

// A filter left from the last chart may name columns the new result lacks. Only the dataset's
// filter is cleared here; the grid's own goes in ReportQueryAfterOpen.
void TFrameChartLoadSummary::ReportQueryBeforeOpen()
{
    // Each open starts without the filter grid's filter.
    ReportQuery->setFilter(QString());
    ReportQuery->setFiltered(false);
}

// Prepares the fields first and the grid after them, because the grid's columns are built from the
// fields: folder labels and settings, the weight unit, number formats and the group's name must
// all be in place by then.
void TFrameChartLoadSummary::ReportQueryAfterOpen()
{
    ActionExecuteSQL->setEnabled(true);
    LoadFieldLabelsFromFolder(ReportQuery, ReportFolderTree->GetReportFolder());
    LoadFieldSettingsFromFolder(ReportQuery, ReportFolderTree->GetReportFolder());
    // Comes after the folder's labels, which could otherwise replace a caption that already shows
    // the unit.
    ShowWeightUnitInLabels(ReportQuery, {QuantityField});
    // The rows, the bars and their axis write a quantity as the footer sums it, to the cent with
    // its thousands grouped ("109,520.00", not "109520"), unless the chart's folder set a format.
    if (Data::Field *quantity = ReportQuery->findField(QuantityField); quantity && quantity->displayFormat().isEmpty())
        quantity->setDisplayFormat(QuantityFormat);
    nameGroupColumn(ReportQuery, FReportName);
    Ui::GridTableView *view = cxGridFilterDBTableView1;
    view->beginUpdate();
    {
        // clearFilter would send filterChanged and set a dataset filter in the middle of the
        // rebuild, so the view's signals are held back.
        const QSignalBlocker quiet(view);
        view->clearFilter();
    }
    InitQGridFromFieldsPlain(this, view, DataSourceReportQuery);
    // Without sorting, the rows stay in the order the chart's query gives them.
    for (Ui::GridColumn *column : view->columns())
        column->sorting = false;
    view->options.checkBoxesOnRows = false;
    view->options.groupByBox = false;
    view->setFooterVisible(true);
    const auto sum = [view](const QString &fieldName, const QString &format) {
        if (Ui::GridColumn *column = view->findColumnByFieldName(fieldName))
            AddFooterSumItem(view, column, fieldName).format = format;
    };
    if (ReportQuery->findField(LoadsField))
        sum(LoadsField, QStringLiteral("#,##0;(-#,##0)"));
    if (ReportQuery->findField(QuantityField))
        sum(QuantityField, QuantityFormat);
    view->columnsChanged();
    view->endUpdate();
    // Measured after endUpdate, when the columns are final.
    ApplyGridBestFit(view);
}

void TFrameChartLoadSummary::ReportQueryAfterClose()
{
    ActionExecuteSQL->setEnabled(false);
}

void TFrameChartLoadSummary::cxGridFilterDBTableView1DataControllerFilterChanged()
{
    // The filter is read over every row of the result, then the charts get what passes it.
    Ui::GridTableView *view = cxGridFilterDBTableView1;
    ReportQuery->setFiltered(false);
    ReportQuery->setFilter(Ui::GridFilterAsDatasetFilter(view, ReportQuery));
    // With the filter row emptied, filterActive() is false and the whole result returns. Grid and
    // charts change together, as they share the query.
    ReportQuery->setFiltered(view->filterActive());
}

// Runs after the date filter is applied and writes the period into the headings of the grid's
// print link and both chart links.
void TFrameChartLoadSummary::ActionFilterAfterApplyExecute()
{
    const QString period =
        QStringLiteral("Report period: %1 to %2").arg(FrameTicketDateFilter->GetStartDateText(), FrameTicketDateFilter->GetEndDateText());
    const QString pdfTitle = FReportName + QLatin1Char(' ') + period;
    dxComponentPrinter1Link1->settings.pageHeaderRight = QStringList{period};
    dxComponentPrinter1Link1->settings.pdfTitle = pdfTitle;
    for (Ui::ChartPrintLink *link : {FrameChart->dxComponentPrinterFrameLayoutChartLink1, FrameChart->dxComponentPrinterFrameLayoutChartLink2}) {
        link->pageHeader.titles[Ui::PageTitles::Right] = period;
        link->pdfTitle = pdfTitle;
    }
}

// ---- Pages, printing, the chart window ----

void TFrameChartLoadSummary::ActionSQLEditorVisibleExecute()
{
    const bool on = ActionSQLEditorVisible->isChecked();
    const int sqlPage = dxLayoutGroupChartDetails2->indexOf(dxLayoutGroupSQL);
    dxLayoutGroupChartDetails2->setTabVisible(sqlPage, on);
    dxLayoutGroupChartDetails2->setCurrentWidget(on ? dxLayoutGroupSQL : dxLayoutGroupGrid2);
    dxLayoutGroupChartDetails2->tabBar()->setVisible(on);
    // Without its tabs the Filter page reaches the group's edges.
    FDetailsGroupOffset = on ? 0 : -12;
    dxLayoutGroupChartDetails2->setDocumentMode(!on);
}

// The filter grid's link is the printer's only link. It is switched on and off with the focus
// of the tree and the grid, but Print always previews it: the navigation bar's Print takes the
// focus away from the grid before it runs.
void TFrameChartLoadSummary::setPrintLinkEnabled(bool enabled)
{
    dxComponentPrinter1->setCurrentLink(enabled ? dxComponentPrinter1Link1 : nullptr);
}

void TFrameChartLoadSummary::ActionPrintExecute()
{
    dxComponentPrinter1->setCurrentLink(dxComponentPrinter1Link1);
    try {
        dxComponentPrinter1->preview(this);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
    // Reached after a failed preview as well, since the exception was handled above.
    dxComponentPrinter1AfterPreview();
}

void TFrameChartLoadSummary::dxComponentPrinter1AfterPreview()
{
    // The title lasts for one preview; the next apply of the date filter writes it again.
    dxComponentPrinter1Link1->settings.pdfTitle.clear();
}

void TFrameChartLoadSummary::cxTreeView1Exit()
{
    setPrintLinkEnabled(false);
}

// Moving the focus from the grid to its table view sends an exit and then an entry, so the link
// ends switched on.
void TFrameChartLoadSummary::cxGridFilterEnter()
{
    setPrintLinkEnabled(true);
}

void TFrameChartLoadSummary::cxGridFilterExit()
{
    setPrintLinkEnabled(false);
}

bool TFrameChartLoadSummary::eventFilter(QObject *watched, QEvent *event)
{
    // A tree without a chosen node would choose its first one as it gets the focus by the
    // keyboard, which would run that chart; only the user's own choice does.
    if (event->type() == QEvent::FocusIn && watched == cxTreeView1 && !cxTreeView1->currentItem()) {
        // Returning true keeps the event from the tree, so the repaint that shows the focus has to
        // be asked for here.
        cxTreeView1->viewport()->update();
        return true;
    }
    if (event->type() == QEvent::FocusOut && watched == cxTreeView1)
        cxTreeView1Exit();
    else if (event->type() == QEvent::FocusIn && (watched == cxGridFilter || watched == cxGridFilterDBTableView1))
        cxGridFilterEnter();
    else if (event->type() == QEvent::FocusOut && (watched == cxGridFilter || watched == cxGridFilterDBTableView1))
        cxGridFilterExit();
    return QFrame::eventFilter(watched, event);
}

// Opens a second chart frame in a modal window on the same data source, so it shows the current
// result with the grid's filter applied.
void TFrameChartLoadSummary::Action1Execute()
{
    QWidget *mainWindow = Ui::MainForm() ? Ui::MainForm() : window();
    // A window of the main window's: it opens centred over it, on its screen, and stays above it
    // (a window of no owner fell behind the maximised main window).
    auto dialog = std::make_unique<QDialog>(mainWindow, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    dialog->setObjectName(QStringLiteral("FormChart"));
    dialog->setWindowTitle(QStringLiteral("Chart"));
    dialog->setSizeGripEnabled(true);
    const QRect screen = (mainWindow && mainWindow->screen() ? mainWindow->screen() : QApplication::primaryScreen())->geometry();
    // Four fifths of the screen, divided first: a width of 1366 gives 136 times 8, which is 1088.
    dialog->resize((screen.width() / 10) * 8, (screen.height() / 10) * 8);
    new Ui::OwnWindowPlacement(dialog.get(), Ui::DefaultPlace::CentredOnOwner);
    auto *layout = new QVBoxLayout(dialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    TFrameLayoutChart *chart = Ui::Create<TFrameLayoutChart>(dialog.get());
    layout->addWidget(chart);
    chart->SetDataSource(DataSourceReportQuery);
    chart->SetTitle(FReportName);
    dialog->exec();
    chart->BeforeDestruction();
}

void TFrameChartLoadSummary::dxLayoutGroupChartsCollapsed()
{
    // The content is hidden first so that the minimum width asked for below covers the header
    // alone.
    dxLayoutGroupChartsContent->setVisible(false);
    dxLayoutGroupChartsButton->setArrowType(Qt::RightArrow);
    dxLayoutGroupChartsButton->setToolTip(QStringLiteral("Expand"));
    // handle(1) is the divider between the two sides; hidden, it cannot drag the folded group
    // open.
    dxLayoutControl1->handle(1)->setVisible(false);
    dxLayoutControl1->setSizes({dxLayoutGroupCharts->minimumSizeHint().width(), width()});
}

void TFrameChartLoadSummary::dxLayoutGroupChartsExpanded()
{
    dxLayoutGroupChartsContent->setVisible(true);
    dxLayoutGroupChartsButton->setArrowType(Qt::LeftArrow);
    dxLayoutGroupChartsButton->setToolTip(QStringLiteral("Collapse"));
    dxLayoutControl1->handle(1)->setVisible(true);
    // Goes back to the starting width, not to one the user had dragged: a frame 1000 wide asks for
    // 300 and 700, while one 500 wide asks for 300 and 300, which the splitter scales to fit.
    dxLayoutControl1->setSizes({300, std::max(300, width() - 300)});
}

void TFrameChartLoadSummary::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrameChartLoadSummary::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    FrameResize();
}

// Gives the date filter a height tied to the main window and the tree the rest. With 1000 pixels
// inside the main window the filter gets 452; a splitter 800 high with a handle of 5 leaves the
// tree 343. Where the splitter is no taller than the filter's share, the sizes stay as they are.
// Otherwise each resize overrides a divider the user has moved.
void TFrameChartLoadSummary::FrameResize()
{
    QWidget *mainWindow = Ui::MainForm() ? Ui::MainForm() : window();
    const int height = int(float(mainWindow->contentsRect().height()) * 0.4525f);
    const int total = dxLayoutGroupChartsSplitter->height();
    if (total > height)
        dxLayoutGroupChartsSplitter->setSizes({total - height - dxLayoutGroupChartsSplitter->handleWidth(), height});
}
