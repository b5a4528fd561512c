#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/ChartValueCaptions.h"

namespace {

// A day's loads and quantities by material as a weighing screen's chart draws them: for each
// material its loads ("1", "3") and its quantity in the tens of thousands ("41,152.26").
struct DaysFigures {
    QStringList loads;
    QStringList quantities;
    QList<double> loadValues;
    QList<double> quantityValues;
};

DaysFigures daysFigures(int materials)
{
    DaysFigures day;
    for (int material = 0; material < materials; ++material) {
        const int loads = 1 + material % 3;
        const double quantity = 41152.26 - 1000.0 * material;
        day.loadValues << loads;
        day.quantityValues << quantity;
        day.loads << QString::number(loads);
        day.quantities << QLocale(QLocale::English).toString(quantity, 'f', 2);
    }
    return day;
}

// The chart in a view of the size given, its figures written by the captions.
struct CaptionedChart {
    QChartView view;
    Ui::ChartValueCaptions *captions = nullptr;

    CaptionedChart(const std::function<QAbstractSeries *(const DaysFigures &)> &series, bool lying, const DaysFigures &day, QSize size)
    {
        auto *chart = new QChart;
        chart->legend()->hide();
        QAbstractSeries *drawn = series(day);
        chart->addSeries(drawn);
        auto *names = new QBarCategoryAxis;
        for (qsizetype material = 0; material < day.loads.size(); ++material)
            names->append(QStringLiteral("M%1").arg(material));
        auto *figures = new QValueAxis;
        figures->setVisible(false);
        figures->setRange(0, 45000);
        chart->addAxis(names, lying ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(figures, lying ? Qt::AlignBottom : Qt::AlignLeft);
        drawn->attachAxis(names);
        drawn->attachAxis(figures);
        captions = new Ui::ChartValueCaptions(chart);
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(drawn))
            captions->addBars(bars, {day.loads, day.quantities});
        else
            captions->addPoints(static_cast<QXYSeries *>(drawn), day.quantities, Qt::black);
        view.setChart(chart);
        view.resize(size);
        view.show();
        for (int settle = 0; settle < 5; ++settle) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
    }
};

QAbstractSeries *barsOf(QAbstractBarSeries *bars, const DaysFigures &day)
{
    auto *loads = new QBarSet(QStringLiteral("Loads"));
    auto *quantities = new QBarSet(QStringLiteral("Quantity"));
    loads->append(day.loadValues);
    quantities->append(day.quantityValues);
    bars->append(loads);
    bars->append(quantities);
    return bars;
}

} // namespace

// Every figure a weighing screen's chart writes stays written and readable however many
// materials the day had: over columns and points they stand upright or smaller where they would
// run into each other, never every second of them left out; beside lying bars and inside stacked
// parts the same. Each is drawn, none over another, in the columns, stacked columns, bars, stacked
// bars and lines, with two materials and with fifteen, in a panel's width.
TEST(ChartValueCaptions, EveryFigureIsDrawnAndNoneStandsOverAnother)
{
    struct Kind {
        const char *name;
        std::function<QAbstractSeries *(const DaysFigures &)> series;
        bool lying;
    };
    const Kind kinds[] = {
        {"columns", [](const DaysFigures &day) { return barsOf(new QBarSeries, day); }, false},
        {"stacked columns", [](const DaysFigures &day) { return barsOf(new QStackedBarSeries, day); }, false},
        {"lying bars", [](const DaysFigures &day) { return barsOf(new QHorizontalBarSeries, day); }, true},
        {"stacked lying bars", [](const DaysFigures &day) { return barsOf(new QHorizontalStackedBarSeries, day); }, true},
        {"lines",
         [](const DaysFigures &day) {
             // The quantities' line alone: the loads' line lies along the foot, under them.
             auto *line = new QLineSeries;
             line->setName(QStringLiteral("Quantity"));
             for (qsizetype at = 0; at < day.quantityValues.size(); ++at)
                 line->append(double(at), day.quantityValues.at(at));
             return line;
         },
         false},
    };
    for (const Kind &kind : kinds)
        for (const int materials : {2, 15}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 materials").arg(QLatin1String(kind.name)).arg(materials).toStdString());
            const DaysFigures day = daysFigures(materials);
            // As tall as a panel gives a chart of lying bars for that many names.
            CaptionedChart chart(kind.series, kind.lying, day, QSize(460, kind.lying ? 40 * materials + 60 : 300));
            QStringList expected = std::string(kind.name) == "lines" ? day.quantities : day.loads + day.quantities;
            QStringList drawn;
            QList<QRectF> places;
            const QRect room = chart.view.viewport()->rect();
            for (QGraphicsSimpleTextItem *figure : chart.captions->items()) {
                if (!figure->isVisible())
                    continue;
                drawn << figure->text();
                const QRectF place = figure->sceneBoundingRect();
                EXPECT_TRUE(room.contains(chart.view.mapFromScene(place).boundingRect())) << figure->text().toStdString() << " runs out of the view";
                for (const QRectF &other : std::as_const(places)) {
                    const QRectF both = other & place;
                    EXPECT_FALSE(both.width() > 1 && both.height() > 1) << figure->text().toStdString() << " stands over another figure";
                }
                places << place;
            }
            std::sort(drawn.begin(), drawn.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(drawn, expected);
        }
}
