#include "Accounting/Screens/FrameLayoutChart.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QValueAxis>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Controls/ChartAxisSteps.h"
#include "Platform/Ui/Controls/ChartCategoryLabels.h"
#include "Platform/Ui/Controls/ChartLeastWidth.h"
#include "Platform/Ui/Controls/ChartSliceLabels.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// One theme for every chart of the program, so that both charts share their colours.
constexpr QChart::ChartTheme ChartTheme = QChart::ChartThemeLight;

const QString GroupNameField = QStringLiteral("Group Name");
const QString QuantityField = QStringLiteral("Quantity");
const QString LoadsField = QStringLiteral("Loads");

void setFooterTitles(Ui::ChartPrintLink *link)
{
    link->pageFooter.titles = {QStringLiteral("[Date & Time Printed]"), QStringLiteral("[Machine Name]"), QStringLiteral("[Page # of Pages #]")};
}

QString valueText(double value)
{
    return QLocale().toString(value, 'f', value == std::floor(value) ? 0 : 2);
}

// A quantity over its bar as the lists write it: in its field's display format, else to the
// cent with its thousands grouped. Written as a number whatever type the field was read as: on
// SQLite a sum has no declared type, and the driver may read it as text.
QString quantityText(const Data::Field *quantity, double value)
{
    const QString format = quantity ? quantity->displayFormat() : QString();
    return Data::FormatFloat(format.isEmpty() ? QStringLiteral("#,##0.00") : format, value);
}

// The quantities' axis, from 0 to a round figure with room above the highest bar for its
// caption, its figures written as the bars' captions and the lists write quantities: a value
// axis can only write them as plain numbers ("150000.0").
QCategoryAxis *quantityAxis(const Data::Field *quantity, double largest)
{
    QValueAxis nice;
    nice.setRange(0, largest > 0 ? largest * 1.15 : 1);
    nice.applyNiceNumbers();
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double step = (nice.max() - nice.min()) / std::max(1, nice.tickCount() - 1);
    // The highest step's figure stands centred on its line: on the plot's top edge half of it
    // would stand over the chart's title ("30,000.00" over "Loads by Material").
    axis->setRange(nice.min(), nice.max() + step / 4);
    axis->setStartValue(nice.min() - step);
    for (int tick = 0; tick < nice.tickCount(); ++tick) {
        const double value = nice.min() + tick * step;
        axis->append(quantityText(quantity, value), value);
    }
    return axis;
}

} // namespace

TFrameLayoutChart::TFrameLayoutChart(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameLayoutChart"))
{
    dxChartControl1XYDiagram1 = new QChart;
    dxChartControl1XYDiagram1->setObjectName(QStringLiteral("dxChartControl1XYDiagram1"));
    dxChartControl1XYDiagram1->setTheme(ChartTheme);
    dxChartControl1XYDiagram1->legend()->hide();
    QFont titleFont = dxChartControl1XYDiagram1->titleFont();
    titleFont.setPointSize(12);
    dxChartControl1XYDiagram1->setTitleFont(titleFont);
    dxChartControl1XYSeriesQuantity = new QBarSeries(dxChartControl1XYDiagram1);
    dxChartControl1XYSeriesQuantity->setObjectName(QStringLiteral("dxChartControl1XYSeriesQuantity"));
    dxChartControl1XYSeriesQuantity->setName(QuantityField);
    // The figures over the bars are written as the lists write quantities, by captions of
    // their own: the chart's labels write plain numbers.
    dxChartControl1XYSeriesQuantity->setLabelsVisible(false);
    dxChartControl1XYDiagram1->addSeries(dxChartControl1XYSeriesQuantity);
    FQuantityCaptions = new Ui::ChartValueCaptions(dxChartControl1XYDiagram1);
    dxChartControl1 = makeChartView("dxChartControl1", dxChartControl1XYDiagram1);
    // Past the half of the screen the bars' pane may take, the bars keep their room and the pane
    // scrolls across them; the chart fills the pane's height.
    barsChartPanel = new QScrollArea(this);
    barsChartPanel->setObjectName(QStringLiteral("dxLayoutGroupChart1"));
    barsChartPanel->setFrameShape(QFrame::NoFrame);
    barsChartPanel->setWidgetResizable(true);
    barsChartPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barsChartPanel->setWidget(dxChartControl1);
    FBarsLeastWidth = new Ui::ChartLeastWidth(dxChartControl1, barsChartPanel);
    // The chart centres its title over all its bars, past the pane's edge when it scrolls: the
    // title then stands over the pane instead.
    barsScrolledTitle = new QLabel(this);
    barsScrolledTitle->setObjectName(QStringLiteral("barsScrolledTitle"));
    barsScrolledTitle->setAlignment(Qt::AlignCenter);
    barsScrolledTitle->setFont(titleFont);
    QPalette titlePalette = barsScrolledTitle->palette();
    titlePalette.setBrush(QPalette::WindowText, dxChartControl1XYDiagram1->titleBrush());
    barsScrolledTitle->setPalette(titlePalette);
    barsScrolledTitle->hide();
    connect(barsChartPanel->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TFrameLayoutChart::placeBarsTitle);
    barsPane = new QWidget(this);
    barsPane->setObjectName(QStringLiteral("barsPane"));
    auto *barsLayout = new QVBoxLayout(barsPane);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    barsLayout->setSpacing(0);
    barsLayout->addWidget(barsScrolledTitle);
    barsLayout->addWidget(barsChartPanel, 1);

    dxChartControl2SimpleDiagram1 = new QChart;
    dxChartControl2SimpleDiagram1->setObjectName(QStringLiteral("dxChartControl2SimpleDiagram1"));
    dxChartControl2SimpleDiagram1->setTheme(ChartTheme);
    dxChartControl2SimpleDiagram1->legend()->hide();
    dxChartControl2SimpleDiagram1->setTitle(QStringLiteral("Load Count"));
    dxChartControl2SimpleSeriesLoads = new QPieSeries(dxChartControl2SimpleDiagram1);
    dxChartControl2SimpleSeriesLoads->setObjectName(QStringLiteral("dxChartControl2SimpleSeriesLoads"));
    dxChartControl2SimpleSeriesLoads->setName(LoadsField);
    dxChartControl2SimpleSeriesLoads->setHoleSize(DoughnutHole);
    dxChartControl2SimpleSeriesLoads->setPieSize(DoughnutSize);
    // Counter-clockwise from the top.
    dxChartControl2SimpleSeriesLoads->setPieStartAngle(0);
    dxChartControl2SimpleSeriesLoads->setPieEndAngle(-360);
    dxChartControl2SimpleDiagram1->addSeries(dxChartControl2SimpleSeriesLoads);
    dxChartControl2 = makeChartView("dxChartControl2", dxChartControl2SimpleDiagram1);
    FSliceNames = new Ui::ChartSliceLabels(dxChartControl2SimpleDiagram1, dxChartControl2SimpleSeriesLoads, DoughnutSize, DoughnutHole);
    // The ring follows its view's size (the user drags the splitter).
    dxChartControl2->installEventFilter(this);

    dxLayoutGroupCharts = new QSplitter(Qt::Horizontal, this);
    dxLayoutGroupCharts->setObjectName(QStringLiteral("dxLayoutGroupCharts"));
    dxLayoutGroupCharts->setChildrenCollapsible(false);
    // The charts take the frame's whole height.
    dxLayoutGroupCharts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dxLayoutGroupCharts->addWidget(barsPane);
    doughnutChartPanel = new QWidget(dxLayoutGroupCharts);
    doughnutChartPanel->setObjectName(QStringLiteral("dxLayoutGroupChart2"));
    auto *doughnutLayout = new QVBoxLayout(doughnutChartPanel);
    doughnutLayout->setContentsMargins(0, 0, 0, 0);
    doughnutLayout->addWidget(dxChartControl2);
    dxLayoutGroupCharts->addWidget(doughnutChartPanel);
    dxLayoutGroupCharts->setStretchFactor(0, 1);
    dxLayoutGroupCharts->setStretchFactor(1, 0);
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    root->addItem(QStringLiteral("dxLayoutItemCharts"), QString(), dxLayoutGroupCharts)->setCaptionVisible(false);

    dxComponentPrinterFrameLayoutChart = new Ui::ComponentPrinter(this);
    dxComponentPrinterFrameLayoutChart->setObjectName(QStringLiteral("dxComponentPrinterFrameLayoutChart"));
    dxComponentPrinterFrameLayoutChartLink1 = dxComponentPrinterFrameLayoutChart->addLink(dxChartControl1);
    dxComponentPrinterFrameLayoutChartLink2 = dxComponentPrinterFrameLayoutChart->addLink(dxChartControl2);
    dxComponentPrinterFrameLayoutChart->setCurrentLink(dxComponentPrinterFrameLayoutChartLink1);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionExportToPDF = ActionList1->add(QStringLiteral("ActionExportToPDF"), QStringLiteral("Export Chart to PDF..."));
    Ui::ConnectShowingErrors(ActionExportToPDF, this, &TFrameLayoutChart::ActionExportToPDFExecute);
    Ui::ConnectShowingErrors(ActionFilePrint, this, &TFrameLayoutChart::ActionFilePrintExecute);
}

TFrameLayoutChart::~TFrameLayoutChart()
{
    for (const QMetaObject::Connection &connection : FDataConnections)
        disconnect(connection);
}

QChartView *TFrameLayoutChart::makeChartView(const char *name, QChart *chart)
{
    auto *view = new QChartView(chart, this);
    view->setObjectName(QLatin1String(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &position) {
        PopupMenuFrameLayoutPopup(view);
        PopupMenuFrameLayout->popup(view->mapToGlobal(position));
    });
    view->viewport()->installEventFilter(this);
    return view;
}

void TFrameLayoutChart::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    PopupMenuFrameLayout->addSeparator();
    PopupMenuFrameLayout->addAction(ActionExportToPDF);

    Ui::ChartPrintLink *landscapeLink = dxComponentPrinterFrameLayoutChartLink1;
    landscapeLink->fitToPage = true;
    landscapeLink->pageOrientation = QPageLayout::Landscape;
    setFooterTitles(landscapeLink);
    Ui::ChartPrintLink *portraitLink = dxComponentPrinterFrameLayoutChartLink2;
    portraitLink->fitToPage = true;
    portraitLink->pageOrientation = QPageLayout::Portrait;
    setFooterTitles(portraitLink);
}

void TFrameLayoutChart::BeforeDestruction()
{
    TFrameLayout::BeforeDestruction();
}

void TFrameLayoutChart::SetDataSource(Data::DataSource *dataSource)
{
    for (const QMetaObject::Connection &connection : FDataConnections)
        disconnect(connection);
    FDataConnections.clear();
    FDataSource = dataSource;
    if (dataSource) {
        const auto rebuild = [this] { rebuildSeries(); };
        FDataConnections << connect(dataSource, &Data::DataSource::stateChange, this, rebuild)
                         << connect(dataSource, &Data::DataSource::dataChange, this, rebuild);
        if (Data::Dataset *dataset = dataSource->dataSet()) {
            // A refresh or a new filter changes the rows without changing the state.
            FDataConnections << connect(dataset, &Data::Dataset::rowsReset, this, rebuild)
                             << connect(dataset, &Data::Dataset::afterRefresh, this, rebuild)
                             << connect(dataset, &Data::Dataset::afterClose, this, rebuild);
        }
    }
    rebuildSeries();
}

void TFrameLayoutChart::rebuildSeries()
{
    FQuantityCaptions->clear();
    FBarsLeastWidth->setBars(0);
    dxChartControl1XYSeriesQuantity->clear();
    dxChartControl2SimpleSeriesLoads->clear();
    // A removed axis is the caller's again: gone with the rows it named.
    for (QAbstractAxis *axis : dxChartControl1XYDiagram1->axes()) {
        dxChartControl1XYDiagram1->removeAxis(axis);
        delete axis;
    }
    Data::Dataset *rows = FDataSource ? FDataSource->dataSet() : nullptr;
    if (!rows || !rows->isActive())
        return;
    Data::Field *group = rows->findField(GroupNameField);
    Data::Field *quantity = rows->findField(QuantityField);
    Data::Field *loads = rows->findField(LoadsField);
    if (!group || rows->recordCount() == 0)
        return;
    QStringList categories, quantityCaptions;
    // The set is named as its column is shown (with the weight's unit), not by the column's name.
    auto *quantities = new QBarSet(quantity ? quantity->displayLabel() : QuantityField);
    double largest = 0;
    for (int row = 0; row < rows->recordCount(); ++row) {
        // Tickets without the group's value are a group too, named by what they lack ("No
        // Material"): an empty category would be drawn as its number.
        QString name = rows->valueAt(row, group).toString().trimmed();
        if (name.isEmpty())
            name = Data::NullText(group).isEmpty() ? Data::NoValueText(group->displayLabel()) : Data::NullText(group);
        categories << name;
        if (quantity) {
            const double value = rows->valueAt(row, quantity).toDouble();
            *quantities << value;
            quantityCaptions << quantityText(quantity, value);
            largest = std::max(largest, value);
        }
        if (loads) {
            const double count = rows->valueAt(row, loads).toDouble();
            // Each slice says which group it is, as the bars' axis does.
            Ui::ChartSliceLabels::nameSlice(dxChartControl2SimpleSeriesLoads->append(name, count), name, valueText(count));
        }
    }
    // A frame on screen gives the names their room at once; a hidden one at its first showing.
    if (isVisible())
        FrameResize();
    if (!quantity) {
        delete quantities;
        return;
    }
    // The theme draws the labels in the bars' own light colour; they stand above the bars.
    quantities->setLabelColor(dxChartControl1XYDiagram1->titleBrush().color());
    dxChartControl1XYSeriesQuantity->append(quantities);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    dxChartControl1XYDiagram1->addAxis(axisX, Qt::AlignBottom);
    dxChartControl1XYSeriesQuantity->attachAxis(axisX);
    Ui::ChartCategoryLabels::keepWhole(dxChartControl1XYDiagram1, axisX);
    QCategoryAxis *axisY = quantityAxis(quantity, largest);
    dxChartControl1XYDiagram1->addAxis(axisY, Qt::AlignLeft);
    dxChartControl1XYSeriesQuantity->attachAxis(axisY);
    Ui::ChartAxisSteps::keepApart(dxChartControl1XYDiagram1, axisY);
    FQuantityCaptions->addBars(dxChartControl1XYSeriesQuantity, {quantityCaptions});
    FBarsLeastWidth->setBars(int(categories.size()));
    keepLeastWidth();
}

// The title over the pane while the bars scroll across, in the chart while they fit it.
void TFrameLayoutChart::placeBarsTitle()
{
    const bool scrolls = barsChartPanel->horizontalScrollBar()->maximum() > 0;
    barsScrolledTitle->setVisible(scrolls && !FTitle.isEmpty());
    const QString inChart = scrolls ? QString() : FTitle;
    if (dxChartControl1XYDiagram1->title() != inChart)
        dxChartControl1XYDiagram1->setTitle(inChart);
}

void TFrameLayoutChart::SetTitle(const QString &title)
{
    FTitle = title;
    barsScrolledTitle->setText(title);
    placeBarsTitle();
    dxComponentPrinterFrameLayoutChartLink1->pageHeader.titles[Ui::PageTitles::Left] = title;
    dxComponentPrinterFrameLayoutChartLink2->pageHeader.titles[Ui::PageTitles::Left] = title;
}

void TFrameLayoutChart::dxChartControl1Click()
{
    dxComponentPrinterFrameLayoutChart->setCurrentLink(dxComponentPrinterFrameLayoutChartLink1);
}

void TFrameLayoutChart::dxChartControl2Click()
{
    dxComponentPrinterFrameLayoutChart->setCurrentLink(dxComponentPrinterFrameLayoutChartLink2);
}

void TFrameLayoutChart::PopupMenuFrameLayoutPopup(QWidget *openedOn)
{
    if (openedOn == dxChartControl1)
        dxChartControl1Click();
    else if (openedOn == dxChartControl2)
        dxChartControl2Click();
}

bool TFrameLayoutChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dxChartControl2 && event->type() == QEvent::Resize)
        FSliceNames->fit();
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == dxChartControl1->viewport())
            dxChartControl1Click();
        else if (watched == dxChartControl2->viewport())
            dxChartControl2Click();
    }
    return TFrameLayout::eventFilter(watched, event);
}

void TFrameLayoutChart::ActionFilePrintExecute()
{
    // The preview shows the chart as it prints, without the titles the page header carries.
    dxChartControl1XYDiagram1->setTitle(QString());
    dxChartControl2SimpleDiagram1->setTitle(QString());
    // The charts lay themselves out again through posted events: the pages must see them so.
    QCoreApplication::sendPostedEvents();
    const auto showTitles = qScopeGuard([this] {
        placeBarsTitle();
        dxChartControl2SimpleDiagram1->setTitle(QStringLiteral("Load Count"));
    });
    dxComponentPrinterFrameLayoutChart->preview(this);
}

void TFrameLayoutChart::ActionExportToPDFExecute()
{
    if (auto *link = dxComponentPrinterFrameLayoutChart->currentLink<Ui::ChartPrintLink>())
        link->pdfTitle = FTitle;
    try {
        dxComponentPrinterFrameLayoutChart->exportToPdf(this);
    } catch (const std::exception &error) {
        Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void TFrameLayoutChart::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    FrameResize();
}

// The tile runs its first chart while it makes the screen, before it shows: the slices' names
// get their room when it does, though its size did not change on the way.
void TFrameLayoutChart::showEvent(QShowEvent *event)
{
    TFrameLayout::showEvent(event);
    FrameResize();
}

void TFrameLayoutChart::FrameResize()
{
    // A third of the frame, or what the slices' names need, up to half of the charts' room.
    const int width = std::max(this->width() / 3, std::min(FSliceNames->widthForNames(SmallestRing), dxLayoutGroupCharts->width() / 2));
    doughnutChartPanel->setMinimumWidth(0);
    const int total = dxLayoutGroupCharts->width();
    if (total > width)
        dxLayoutGroupCharts->setSizes({total - width - dxLayoutGroupCharts->handleWidth(), width});
    else
        doughnutChartPanel->resize(width, doughnutChartPanel->height());
    FSliceNames->fit();
    // The names of many slices stand apart only beside a ring of some size: the pane keeps the
    // width they need, and a splitter dragged over it stops there. Never more than a third of the
    // screen, so that the window around it still fits.
    const QScreen *screen = this->screen();
    const int most = screen ? screen->availableGeometry().width() / 3 : width;
    doughnutChartPanel->setMinimumWidth(FSliceNames->leastWidthApart(most));
    keepLeastWidth();
}

// The frame's layout scrolls what it holds: the splitter around the frame (the chart screen's,
// beside its tree) stops at the least the charts keep only where the layout asks for it itself.
void TFrameLayoutChart::keepLeastWidth()
{
    Ui::LayoutControl *layout = dxLayoutControlFrameLayout;
    if (QWidget *content = layout->widget()) {
        content->updateGeometry();
        layout->setMinimumWidth(content->minimumSizeHint().width() + 2 * layout->frameWidth());
    }
}
