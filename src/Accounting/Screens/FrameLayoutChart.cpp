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
#include "Platform/Ui/Controls/ChartValueCaptions.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// One theme for every chart of the program, so that both charts share their colours.
constexpr QChart::ChartTheme ChartTheme = QChart::ChartThemeLight;

const QString GroupNameField = QStringLiteral("Group Name");
// The properties of a doughnut's slice that keep its group's name and its figure whole.
constexpr char SliceGroupName[] = "groupName";
constexpr char SliceFigure[] = "figure";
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
    // The ring follows its view's size (the user drags the splitter).
    dxChartControl2->installEventFilter(this);
    connect(dxChartControl2SimpleDiagram1, &QChart::plotAreaChanged, this, [this] { fitDoughnut(); });

    dxLayoutGroupCharts = new QSplitter(Qt::Horizontal, this);
    dxLayoutGroupCharts->setObjectName(QStringLiteral("dxLayoutGroupCharts"));
    dxLayoutGroupCharts->setChildrenCollapsible(false);
    // The charts take the frame's whole height.
    dxLayoutGroupCharts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    dxLayoutGroupCharts->addWidget(dxChartControl1);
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
            QPieSlice *slice = dxChartControl2SimpleSeriesLoads->append(name, count);
            // Each slice says which group it is, as the bars' axis does; where the names do not
            // fit beside the ring they are laid out again (fitDoughnut) from these two.
            slice->setProperty(SliceGroupName, name);
            slice->setProperty(SliceFigure, valueText(count));
            slice->setLabel(name + QStringLiteral(": ") + valueText(count));
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelOutside);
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
}

void TFrameLayoutChart::SetTitle(const QString &title)
{
    FTitle = title;
    dxChartControl1XYDiagram1->setTitle(title);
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
        fitDoughnut();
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
        dxChartControl1XYDiagram1->setTitle(FTitle);
        dxChartControl2SimpleDiagram1->setTitle(QStringLiteral("Load Count"));
    });
    dxComponentPrinterFrameLayoutChart->preview(this);
}

void TFrameLayoutChart::ActionExportToPDFExecute()
{
    if (auto *link = dxComponentPrinterFrameLayoutChart->currentLink<Ui::ChartPrintLink>())
        link->pdfTitle = dxChartControl1XYDiagram1->title();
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

namespace {

// The gap the chart leaves between the ring and the start of a name's arm.
constexpr double ArmGap = 5;

// How far a slice's name reaches sideways from the ring's centre, for a ring of a radius: its
// arm starts beside the slice's middle, just off the ring, runs a share of the radius further,
// and the name stands on from its end: to the right on the right half of the ring, to the left
// on the left half and at the very bottom (a single whole slice has its name under the ring).
struct SliceName {
    double across; // sin of the arm's angle: 0 at the top and bottom, 1 at the right, -1 at the left
    double down;   // -cos of the arm's angle: -1 at the top, 1 at the bottom
    double arm;    // the arm's length as a share of the radius
    int width;     // the name's width in pixels
    bool onTheLeft;

    double reach(double radius) const { return std::abs(across) * (radius * (1 + arm) + ArmGap) + width; }
};

// A label of several lines is kept as HTML, its lines parted by "<br>".
QStringList labelLines(const QString &label)
{
    if (!label.contains(QLatin1String("<br>")))
        return {label};
    QStringList lines;
    for (const QString &line : label.split(QStringLiteral("<br>")))
        lines << QTextDocumentFragment::fromHtml(line).toPlainText();
    return lines;
}

// The width the chart gives a slice's label: its widest line and a margin.
int labelWidth(const QPieSlice *slice, const QString &label)
{
    const QFontMetrics metrics(slice->labelFont());
    int widest = 0;
    for (const QString &line : labelLines(label))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + 8;
}

// A slice's label in one of its shapes: the name and figure on one line; the name broken at the
// space nearest its middle, the figure after its second line; or that, each line cut to `room`
// pixels (the figure always whole).
enum class LabelShape { OneLine, TwoLines, Shortened, ShortenedOneLine };

QString sliceLabel(const QPieSlice *slice, LabelShape shape, int room = 0)
{
    const QString name = slice->property(SliceGroupName).toString();
    const QString figure = QStringLiteral(": ") + slice->property(SliceFigure).toString();
    if (shape == LabelShape::OneLine)
        return name + figure;
    if (shape == LabelShape::ShortenedOneLine) {
        const QFontMetrics metrics(slice->labelFont());
        return metrics.elidedText(name, Qt::ElideRight, std::max(0, room - 8 - metrics.horizontalAdvance(figure))) + figure;
    }
    QString first, last = name;
    qsizetype best = -1;
    for (qsizetype at = name.indexOf(QLatin1Char(' ')); at > 0; at = name.indexOf(QLatin1Char(' '), at + 1))
        if (best < 0 || std::abs(at - name.size() / 2) < std::abs(best - name.size() / 2))
            best = at;
    if (best > 0) {
        first = name.left(best);
        last = name.mid(best + 1);
    }
    if (shape == LabelShape::Shortened) {
        const QFontMetrics metrics(slice->labelFont());
        const int text = std::max(0, room - 8);
        first = metrics.elidedText(first, Qt::ElideRight, text);
        last = metrics.elidedText(last, Qt::ElideRight, std::max(0, text - metrics.horizontalAdvance(figure)));
    }
    if (first.isEmpty())
        return last + figure;
    return first.toHtmlEscaped() + QStringLiteral("<br>") + (last + figure).toHtmlEscaped();
}

std::vector<SliceName> sliceNames(const QPieSeries *series, bool wholeLabels = false)
{
    std::vector<SliceName> names;
    for (const QPieSlice *slice : series->slices()) {
        // Clockwise from the top, as the chart places the arms; it turns one pointing nearly
        // straight down ten degrees off the bottom.
        double angle = std::fmod(slice->startAngle() + slice->angleSpan() / 2, 360.0);
        if (angle < 0)
            angle += 360;
        if (angle > 170 && angle < 180)
            angle = 170;
        else if (angle > 180 && angle < 190)
            angle = 190;
        const QString label = wholeLabels ? sliceLabel(slice, LabelShape::OneLine) : slice->label();
        names.push_back({std::sin(qDegreesToRadians(angle)), -std::cos(qDegreesToRadians(angle)), slice->labelArmLengthFactor(),
                         labelWidth(slice, label), angle >= 180});
    }
    return names;
}

// How far the ring and its names reach to the left and to the right of its centre.
struct Reach {
    double left;
    double right;
    double whole() const { return left + right; }
};

Reach reachOf(const std::vector<SliceName> &names, double radius)
{
    Reach reach{radius, radius};
    for (const SliceName &name : names)
        (name.onTheLeft ? reach.left : reach.right) = std::max(name.onTheLeft ? reach.left : reach.right, name.reach(radius));
    return reach;
}

// Where a label stands down the chart around a ring of the radius: the end of its arm, which
// its last line stands on; and its height.
double armEnd(const SliceName &name, double radius)
{
    return name.down * (radius * (1 + name.arm) + ArmGap);
}

double labelHeight(const QPieSlice *slice)
{
    return labelLines(slice->label()).size() * QFontMetricsF(slice->labelFont()).lineSpacing();
}

// The slices whose labels stand over another's on their side of a ring of the radius: of each
// two, the one nearer the top or the bottom of the ring, which a longer arm takes away from the
// other.
QList<QPieSlice *> crowdedLabels(const QPieSeries *series, double radius)
{
    const QList<QPieSlice *> slices = series->slices();
    const std::vector<SliceName> names = sliceNames(series);
    QList<QPieSlice *> crowded;
    for (qsizetype a = 0; a < slices.size(); ++a)
        for (qsizetype b = 0; b < slices.size(); ++b) {
            const SliceName &upper = names[size_t(a)], &lower = names[size_t(b)];
            if (a == b || upper.onTheLeft != lower.onTheLeft || armEnd(upper, radius) > armEnd(lower, radius))
                continue;
            if (armEnd(lower, radius) - labelHeight(slices.at(b)) >= armEnd(upper, radius))
                continue;
            QPieSlice *outer = std::abs(upper.down) > std::abs(lower.down) ? slices.at(a) : slices.at(b);
            if (!crowded.contains(outer))
                crowded << outer;
        }
    return crowded;
}

// The arm the chart gives a label, and the longest a crowded label is given, as shares of the
// ring's radius.
constexpr double OwnArm = 0.15;
constexpr double LongestArm = 0.75;
constexpr double ArmStep = 0.1;

// A slice's names are read down to this size.
constexpr double LeastLabelPointSize = 6;
constexpr char SliceOwnLabelSize[] = "ownLabelSize";

// The size the chart gave a slice's name, before any fitting.
double ownLabelSize(QPieSlice *slice)
{
    if (!slice->property(SliceOwnLabelSize).isValid())
        slice->setProperty(SliceOwnLabelSize, slice->labelFont().pointSizeF());
    return slice->property(SliceOwnLabelSize).toDouble();
}

void setLabelSize(QPieSlice *slice, double size)
{
    ownLabelSize(slice);
    QFont font = slice->labelFont();
    if (font.pointSizeF() != size) {
        font.setPointSizeF(size);
        slice->setLabelFont(font);
    }
}

// A label stands on its arm's end, over the arm. Labels of two lines on one side of a small ring
// run into the next one's (three small slices in a row): each of two that would overlap around
// a ring of the radius is set on one line, cut short to its room.
void keepLabelsApart(QPieSeries *series, double width, double radius)
{
    const QList<QPieSlice *> slices = series->slices();
    for (int round = 0; round < slices.size(); ++round) {
        const std::vector<SliceName> names = sliceNames(series);
        const auto armEnd = [&](qsizetype i) { return names[size_t(i)].down * (radius * (1 + names[size_t(i)].arm) + ArmGap); };
        const auto height = [&](qsizetype i) {
            return labelLines(slices.at(i)->label()).size() * QFontMetricsF(slices.at(i)->labelFont()).lineSpacing();
        };
        bool moved = false;
        for (qsizetype a = 0; a < slices.size(); ++a)
            for (qsizetype b = 0; b < slices.size(); ++b) {
                if (a == b || names[size_t(a)].onTheLeft != names[size_t(b)].onTheLeft || armEnd(a) > armEnd(b))
                    continue;
                // b stands lower: its top must stay under a's arm.
                if (armEnd(b) - height(b) >= armEnd(a))
                    continue;
                for (qsizetype i : {a, b})
                    if (labelLines(slices.at(i)->label()).size() > 1) {
                        const double room = width / 2 - std::abs(names[size_t(i)].across) * (radius * (1 + names[size_t(i)].arm) + ArmGap);
                        slices.at(i)->setLabel(sliceLabel(slices.at(i), LabelShape::ShortenedOneLine, int(room)));
                        moved = true;
                    }
            }
        if (!moved)
            return;
    }
}

// The slices' names as they fit beside the smallest ring in the plot's width: all on one line
// where they fit so (the ring standing off the middle if need be); else each name on one line
// where it fits its half of the width, else broken over two lines, else cut short to its half,
// its figure whole and the whole label in its tool tip (as the bars' names). The chart itself
// would cut a name it cannot place to "CRUSHED LIMESTONE 3/4..." and lose its figure.
std::vector<SliceName> shapeSliceLabels(QPieSeries *series, double width, double smallestRadius)
{
    const QList<QPieSlice *> slices = series->slices();
    const auto setLabel = [](QPieSlice *slice, const QString &label) {
        if (slice->label() != label)
            slice->setLabel(label);
    };
    for (QPieSlice *slice : slices)
        setLabel(slice, sliceLabel(slice, LabelShape::OneLine));
    std::vector<SliceName> names = sliceNames(series);
    if (reachOf(names, smallestRadius).whole() <= width)
        return names;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice *slice = slices.at(i);
        SliceName placed = names.at(size_t(i));
        // The name's room on its side of the ring, beyond its arm.
        const double room = width / 2 - std::abs(placed.across) * (smallestRadius * (1 + placed.arm) + ArmGap);
        for (LabelShape shape : {LabelShape::OneLine, LabelShape::TwoLines, LabelShape::Shortened}) {
            const QString label = sliceLabel(slice, shape, int(room));
            setLabel(slice, label);
            if (labelWidth(slice, label) <= room)
                break;
        }
    }
    return sliceNames(series);
}

} // namespace

// The width the doughnut's pane needs for its slices' names beside a ring of the smallest size
// worth showing; 0 without slices.
int TFrameLayoutChart::doughnutWidthForLabels() const
{
    // The pane is sized for the names on one line each, as they are shaped in it afterwards.
    const std::vector<SliceName> names = sliceNames(dxChartControl2SimpleSeriesLoads, true);
    if (names.empty())
        return 0;
    const int need = int(std::ceil(reachOf(names, SmallestRing / 2.0).whole()));
    // Beside the plot the view keeps its margins.
    const QRectF plot = dxChartControl2SimpleDiagram1->plotArea();
    const int margins = plot.width() > 0 ? dxChartControl2->width() - int(plot.width()) : 2 * ChartMargin;
    return need + margins + ChartMargin;
}

// The ring shrinks, down to a smallest size, to leave its names the room beside it (the chart
// cuts a name it cannot place whole to "G..."), and stands off the middle where its names reach
// further to one side than to the other. Names that would still stand over each other (many
// small slices side by side) are set smaller, down to the least size read, which also leaves
// the ring more room.
void TFrameLayoutChart::fitDoughnut()
{
    const QRectF plot = dxChartControl2SimpleDiagram1->plotArea();
    const double width = plot.width(), height = plot.height();
    if (width <= 0 || height <= 0)
        return;
    const QList<QPieSlice *> slices = dxChartControl2SimpleSeriesLoads->slices();
    const double own = slices.isEmpty() ? 0 : ownLabelSize(slices.first());
    for (double size = own;; size -= 0.5) {
        for (QPieSlice *slice : slices)
            setLabelSize(slice, size);
        const double radius = layOutDoughnut(width, height);
        if (size - 0.5 < LeastLabelPointSize || crowdedLabels(dxChartControl2SimpleSeriesLoads, radius).isEmpty())
            break;
    }
    // Still over each other in the least size: of each two, the label nearer the top or the bottom
    // stands on a longer arm, further from the other.
    for (QPieSlice *slice : slices)
        slice->setLabelArmLengthFactor(OwnArm);
    for (int round = 0; round < slices.size(); ++round) {
        bool longer = false;
        for (QPieSlice *slice : crowdedLabels(dxChartControl2SimpleSeriesLoads, layOutDoughnut(width, height)))
            if (slice->labelArmLengthFactor() + ArmStep <= LongestArm) {
                slice->setLabelArmLengthFactor(slice->labelArmLengthFactor() + ArmStep);
                longer = true;
            }
        if (!longer)
            break;
        // The ring laid out again around the arms as they now stand.
        layOutDoughnut(width, height);
    }
    QTimer::singleShot(0, this, &TFrameLayoutChart::tellWholeSliceLabels);
}

// The ring and its names laid out in the plot's size; the ring's radius.
double TFrameLayoutChart::layOutDoughnut(double width, double height)
{
    const double smaller = std::min(width, height);
    const std::vector<SliceName> names = shapeSliceLabels(dxChartControl2SimpleSeriesLoads, width, SmallestPie * smaller / 2);
    // The largest ring, up to its design size, whose names fit the plot's width.
    double radius = DoughnutSize * smaller / 2;
    if (reachOf(names, radius).whole() > width) {
        double least = 0, most = radius;
        while (most - least > 0.5) {
            const double middle = (least + most) / 2;
            (reachOf(names, middle).whole() > width ? most : least) = middle;
        }
        radius = least;
    }
    const double pie = std::clamp(2 * radius / smaller, SmallestPie, DoughnutSize);
    keepLabelsApart(dxChartControl2SimpleSeriesLoads, width, pie * smaller / 2);
    // The hole keeps its share of the ring (a hole as large as the pie leaves nothing drawn).
    dxChartControl2SimpleSeriesLoads->setHoleSize(pie * DoughnutHole / DoughnutSize);
    dxChartControl2SimpleSeriesLoads->setPieSize(pie);
    // In the middle where both sides have their room; else the room left over shared evenly.
    const Reach reach = reachOf(names, pie * smaller / 2);
    double centre = 0.5;
    if (std::max(reach.left, reach.right) * 2 > width)
        centre = std::clamp((reach.left + (width - reach.whole()) / 2) / width, 0.0, 1.0);
    dxChartControl2SimpleSeriesLoads->setHorizontalPosition(centre);
    return pie * smaller / 2;
}

// A label cut short reads whole in its tool tip.
void TFrameLayoutChart::tellWholeSliceLabels()
{
    QGraphicsScene *scene = dxChartControl2->scene();
    if (!scene)
        return;
    QHash<QString, QString> whole;
    for (const QPieSlice *slice : dxChartControl2SimpleSeriesLoads->slices())
        whole.insert(labelLines(slice->label()).join(QLatin1Char('\n')), sliceLabel(slice, LabelShape::OneLine));
    for (QGraphicsItem *item : scene->items())
        if (auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item)) {
            const QString drawn = label->toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            if (const auto found = whole.constFind(drawn); found != whole.constEnd())
                label->setToolTip(found->compare(drawn) == 0 ? QString() : *found);
        }
}

void TFrameLayoutChart::FrameResize()
{
    // A third of the frame, or what the slices' names need, up to half of the charts' room.
    const int width = std::max(this->width() / 3, std::min(doughnutWidthForLabels(), dxLayoutGroupCharts->width() / 2));
    doughnutChartPanel->setMinimumWidth(0);
    const int total = dxLayoutGroupCharts->width();
    if (total > width)
        dxLayoutGroupCharts->setSizes({total - width - dxLayoutGroupCharts->handleWidth(), width});
    else
        doughnutChartPanel->resize(width, doughnutChartPanel->height());
    fitDoughnut();
}
