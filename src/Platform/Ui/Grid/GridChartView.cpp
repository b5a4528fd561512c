#include "Platform/Ui/Grid/GridChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Controls/MenuArrowRoom.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/NullText.h"
#include "Platform/Ui/Controls/ChartCategoryLabels.h"
#include "Platform/Ui/Controls/ChartSliceLabels.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"

namespace Ui {

namespace {

constexpr GridChartView::Diagram AllDiagrams[] = {
    GridChartView::Diagram::Area, GridChartView::Diagram::Bar,         GridChartView::Diagram::Column,     GridChartView::Diagram::Line,
    GridChartView::Diagram::Pie,  GridChartView::Diagram::StackedArea, GridChartView::Diagram::StackedBar, GridChartView::Diagram::StackedColumn,
};

QAbstractBarSeries *barSeriesFor(GridChartView::Diagram diagram)
{
    switch (diagram) {
    case GridChartView::Diagram::Bar:
        return new QHorizontalBarSeries;
    case GridChartView::Diagram::StackedBar:
        return new QHorizontalStackedBarSeries;
    case GridChartView::Diagram::StackedColumn:
        return new QStackedBarSeries;
    default:
        return new QBarSeries;
    }
}

constexpr int LeastChartHeight = 150;
// The pie's share of the plot's smaller side, where its names have their room beside it.
constexpr double PieSize = 0.7;
// What a chart's height holds beside its plot: its margins and the legend below.
constexpr int ChartHeightBesidePlot = 40;

// The lowest and highest figure a chart shows, from 0: bars stand on 0.
struct ValueRange {
    double lowest = 0;
    double highest = 0;
    void take(double value)
    {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    void applyTo(QValueAxis *axis) const { axis->setRange(lowest, highest > lowest ? highest : lowest + 1); }
};

} // namespace

GridChartView::GridChartView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbox = new QWidget(this);
    auto *tools = new QHBoxLayout(m_toolbox);
    tools->setContentsMargins(0, 0, 0, 0);
    m_diagramBox = new QComboBox(m_toolbox);
    m_diagramBox->setObjectName(QStringLiteral("DiagramSelector"));
    for (Diagram diagram : AllDiagrams)
        m_diagramBox->addItem(DiagramName(diagram), int(diagram));
    m_diagramBox->setCurrentIndex(int(Diagram::Column));
    connect(m_diagramBox, &QComboBox::activated, this, [this](int index) {
        setActiveDiagram(Diagram(m_diagramBox->itemData(index).toInt()));
        emit customized();
    });
    tools->addWidget(m_diagramBox);
    m_customizeBox = new QToolButton(m_toolbox);
    m_customizeBox->setObjectName(QStringLiteral("CustomizeButton"));
    m_customizeBox->setText(tr("Customize"));
    m_customizeBox->setToolTip(tr("Choose the series the chart shows"));
    m_customizeBox->setPopupMode(QToolButton::InstantPopup);
    m_customizeMenu = new QMenu(m_customizeBox);
    m_customizeMenu->setObjectName(QStringLiteral("CustomizeMenu"));
    // The series may have been renamed (the unit of a quantity) since the menu last showed.
    connect(m_customizeMenu, &QMenu::aboutToShow, this, &GridChartView::fillCustomizeMenu);
    m_customizeBox->setMenu(m_customizeMenu);
    LeaveRoomForMenuArrow(m_customizeBox);
    m_customizeBox->hide();
    tools->addWidget(m_customizeBox);
    tools->addStretch();
    m_toolbox->hide();
    layout->addWidget(m_toolbox);
    m_chart = new QChartView(this);
    m_chart->setRenderHint(QPainter::Antialiasing);
    // Lower, the chart leaves its bars no height beside its legend and the names below them,
    // and cuts the names: the page around it scrolls instead.
    m_chart->setMinimumHeight(LeastChartHeight);
    layout->addWidget(m_chart, 1);
}

QString GridChartView::DiagramName(Diagram diagram)
{
    static const QStringList names{QStringLiteral("Area"), QStringLiteral("Bar"), QStringLiteral("Column"), QStringLiteral("Line"),
                                   QStringLiteral("Pie"), QStringLiteral("Stacked Area"), QStringLiteral("Stacked Bar"), QStringLiteral("Stacked Column")};
    return names.value(int(diagram));
}

void GridChartView::setDataSource(Data::DataSource *source)
{
    for (const QMetaObject::Connection &connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    if (source) {
        m_sourceConnections << connect(source, &Data::DataSource::dataChange, this, [this] { scheduleRefresh(); })
                            << connect(source, &Data::DataSource::stateChange, this, [this] { scheduleRefresh(); });
    }
    refresh();
}

void GridChartView::setActiveDiagram(Diagram diagram)
{
    m_diagram = diagram;
    m_diagramBox->setCurrentIndex(int(diagram));
    refresh();
}

void GridChartView::setToolbox(bool customizeButton, bool diagramSelector, DataLevelsInfo dataLevelsInfo)
{
    m_customizeButton = customizeButton;
    m_diagramSelector = diagramSelector;
    m_dataLevelsInfo = dataLevelsInfo;
    m_diagramBox->setVisible(diagramSelector);
    m_customizeBox->setVisible(customizeButton);
    m_toolbox->setVisible(customizeButton || diagramSelector);
}

void GridChartView::setSeriesVisible(int index, bool visible)
{
    if (index < 0 || index >= series.size() || series.at(index).visible == visible)
        return;
    series[index].visible = visible;
    refresh();
}

void GridChartView::fillCustomizeMenu()
{
    m_customizeMenu->clear();
    for (int i = 0; i < series.size(); ++i) {
        QAction *shown = m_customizeMenu->addAction(seriesCaption(i));
        shown->setObjectName(QStringLiteral("CustomizeSeries%1").arg(i));
        shown->setCheckable(true);
        shown->setChecked(series.at(i).visible);
        connect(shown, &QAction::toggled, this, [this, i](bool on) {
            setSeriesVisible(i, on);
            emit customized();
        });
    }
}

QStringList GridChartView::categories() const
{
    QStringList result;
    Data::Dataset *rows = m_source ? m_source->dataSet() : nullptr;
    Data::Field *category = rows && rows->isActive() ? rows->findField(categoryField) : nullptr;
    if (!category)
        return result;
    // Rows without the group's value (tickets without a material) are a group too, named by what
    // they lack as the table beside the chart names them ("No Material"): an empty category
    // is drawn as its number.
    const QString none = Data::NullText(category).isEmpty() ? Data::NoValueText(category->displayLabel()) : Data::NullText(category);
    Data::Field *unit = categoryUnitField.isEmpty() ? nullptr : rows->findField(categoryUnitField);
    QStringList units;
    for (int row = 0; row < rows->recordCount(); ++row) {
        const QString name = rows->valueAt(row, category).toString().trimmed();
        result << (name.isEmpty() ? none : name);
        if (unit && !units.contains(rows->valueAt(row, unit).toString()))
            units << rows->valueAt(row, unit).toString();
    }
    // Bars of different units stand side by side; each says which its figure is in.
    if (units.size() > 1)
        for (int row = 0; row < rows->recordCount(); ++row)
            result[row] = QStringLiteral("%1 (%2)").arg(result.at(row), rows->valueAt(row, unit).toString());
    return result;
}

QString GridChartView::seriesCaption(int seriesIndex) const
{
    const Series &shown = series.at(seriesIndex);
    if (!shown.caption.isEmpty())
        return shown.caption;
    Data::Dataset *rows = m_source ? m_source->dataSet() : nullptr;
    const Data::Field *field = rows && rows->isActive() ? rows->findField(shown.fieldName) : nullptr;
    return field ? field->displayLabel() : shown.fieldName;
}

QList<double> GridChartView::values(int seriesIndex) const
{
    QList<double> result;
    Data::Dataset *rows = m_source ? m_source->dataSet() : nullptr;
    Data::Field *field = rows && rows->isActive() && seriesIndex >= 0 && seriesIndex < series.size()
                             ? rows->findField(series.at(seriesIndex).fieldName)
                             : nullptr;
    if (!field)
        return result;
    for (int row = 0; row < rows->recordCount(); ++row)
        result << rows->valueAt(row, field).toDouble();
    return result;
}

QString GridChartView::formatValue(double value, int seriesIndex) const
{
    // A figure reads on the chart as in the list beside it: in its field's display format, as
    // the grid writes its cells, else in the series' own.
    Data::Dataset *rows = m_source ? m_source->dataSet() : nullptr;
    const Data::Field *field = rows ? rows->findField(series.at(seriesIndex).fieldName) : nullptr;
    if (field && !field->displayFormat().isEmpty())
        return field->displayTextOf(value);
    const QString &format = series.at(seriesIndex).valueCaptionFormat;
    if (!format.isEmpty())
        return Data::FormatFloat(format, value);
    return field ? field->displayTextOf(value) : QString::number(value);
}

QStringList GridChartView::captionsOf(int seriesIndex) const
{
    QStringList result;
    for (double value : values(seriesIndex))
        result << formatValue(value, seriesIndex);
    return result;
}

QStringList GridChartView::valueCaptions() const
{
    QStringList result;
    for (int i = 0; i < series.size(); ++i)
        if (series.at(i).visible)
            result << captionsOf(i);
    return result;
}

void GridChartView::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void GridChartView::refresh()
{
    m_refreshPending = false;
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The chart sits in a panel beside the ticket: the room the chart's own margins would take
    // is the height its names need below the bars.
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_captionColour = QColor();
    m_chart->setMinimumHeight(LeastChartHeight);
    if (onCustomDrawValueCaption)
        onCustomDrawValueCaption(m_diagram, m_captionColour);
    if (m_diagram == Diagram::Pie)
        drawPie(chart);
    else if (m_diagram == Diagram::Line || m_diagram == Diagram::Area || m_diagram == Diagram::StackedArea)
        drawLines(chart);
    else
        drawBars(chart);
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}

void GridChartView::drawPie(QChart *chart)
{
    const QStringList names = categories();
    for (int i = 0; i < series.size(); ++i) {
        if (!series.at(i).visible)
            continue;
        auto *pie = new QPieSeries;
        pie->setName(seriesCaption(i));
        pie->setPieSize(PieSize);
        const QList<double> numbers = values(i);
        // Each slice names its group and its figure beside the pie, fitted as the Charts
        // screen's doughnut: the legend would only say the names again, in the pie's room.
        for (int row = 0; row < numbers.size(); ++row)
            ChartSliceLabels::nameSlice(pie->append(names.value(row), numbers.at(row)), names.value(row), formatValue(numbers.at(row), i));
        chart->addSeries(pie);
        chart->legend()->hide();
        new ChartSliceLabels(chart, pie, PieSize, 0);
        break;
    }
}

QBarCategoryAxis *GridChartView::addCategoryAxis(QChart *chart, Qt::Alignment alignment)
{
    auto *axis = new QBarCategoryAxis;
    axis->append(categories());
    chart->addAxis(axis, alignment);
    ChartCategoryLabels::keepWhole(chart, axis);
    return axis;
}

void GridChartView::drawLines(QChart *chart)
{
    QBarCategoryAxis *names = addCategoryAxis(chart, Qt::AlignBottom);
    // As on the bars, the captions give the figures: the figures' axis keeps the lines' room.
    auto *figures = new QValueAxis;
    figures->setVisible(false);
    chart->addAxis(figures, Qt::AlignLeft);
    auto *captions = new ChartValueCaptions(chart);
    ValueRange range;
    for (int i = 0; i < series.size(); ++i) {
        if (!series.at(i).visible)
            continue;
        auto *line = new QLineSeries;
        line->setName(seriesCaption(i));
        const QList<double> numbers = values(i);
        for (int row = 0; row < numbers.size(); ++row) {
            line->append(row, numbers.at(row));
            range.take(numbers.at(row));
        }
        chart->addSeries(line);
        line->attachAxis(names);
        line->attachAxis(figures);
        captions->addPoints(line, captionsOf(i), m_captionColour.isValid() ? m_captionColour : palette().color(QPalette::WindowText));
    }
    range.applyTo(figures);
}

void GridChartView::drawBars(QChart *chart)
{
    QAbstractBarSeries *bars = barSeriesFor(m_diagram);
    const bool stacked = m_diagram == Diagram::StackedColumn || m_diagram == Diagram::StackedBar;
    QList<QStringList> captions;
    ValueRange range;
    QList<double> stackUp, stackDown;
    for (int i = 0; i < series.size(); ++i) {
        if (!series.at(i).visible)
            continue;
        auto *set = new QBarSet(seriesCaption(i));
        const QList<double> numbers = values(i);
        for (int row = 0; row < numbers.size(); ++row) {
            *set << numbers.at(row);
            if (!stacked) {
                range.take(numbers.at(row));
                continue;
            }
            stackUp.resize(std::max(stackUp.size(), qsizetype(row + 1)));
            stackDown.resize(stackUp.size());
            (numbers.at(row) >= 0 ? stackUp : stackDown)[row] += numbers.at(row);
            range.take(stackUp.at(row));
            range.take(stackDown.at(row));
        }
        // Captions sit outside the bars, on the chart's background.
        const QColor own = series.at(i).textColor.isValid() ? series.at(i).textColor : palette().color(QPalette::WindowText);
        set->setLabelColor(m_captionColour.isValid() ? m_captionColour : own);
        bars->append(set);
        captions << captionsOf(i);
    }
    // The figures are written by the captions, as the list writes them; the chart's own labels
    // write plain numbers.
    bars->setLabelsVisible(false);
    chart->addSeries(bars);
    // Every bar diagram names its groups along its category axis.
    const bool lying = m_diagram == Diagram::Bar || m_diagram == Diagram::StackedBar;
    QBarCategoryAxis *names = addCategoryAxis(chart, lying ? Qt::AlignLeft : Qt::AlignBottom);
    bars->attachAxis(names);
    // Lying bars stand their names one above the other: the chart takes the height they need to
    // read whole, and the page around it scrolls.
    if (lying)
        m_chart->setMinimumHeight(
            std::max(LeastChartHeight, int(std::ceil(ChartCategoryLabels::lengthForNames(names->count(), names->labelsFont()))) + ChartHeightBesidePlot));
    // The figures' axis is not shown (the captions give the figures); it keeps the bars' room.
    auto *figures = new QValueAxis;
    figures->setVisible(false);
    chart->addAxis(figures, lying ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(figures);
    range.applyTo(figures);
    (new ChartValueCaptions(chart))->addBars(bars, captions);
}

} // namespace Ui
