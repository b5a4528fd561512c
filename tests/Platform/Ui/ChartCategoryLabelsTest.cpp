#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/ChartCategoryLabels.h"

namespace {

// A column chart of the names given, in a view of the width given, its names kept whole.
struct NamedColumns {
    QChartView view;
    QBarCategoryAxis *axis = new QBarCategoryAxis;

    // Columns standing on the names, or bars lying beside them (with their figures' axis).
    NamedColumns(const QStringList &names, int width, int height = 260, bool lying = false, bool figured = false)
    {
        auto *chart = new QChart;
        // Only the names are read.
        chart->legend()->hide();
        QAbstractBarSeries *bars = lying ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries) : new QBarSeries;
        auto *set = new QBarSet(QStringLiteral("Quantity"));
        for (qsizetype name = 0; name < names.size(); ++name)
            *set << 10.0 * double(name + 1);
        bars->append(set);
        chart->addSeries(bars);
        axis->append(names);
        chart->addAxis(axis, lying ? Qt::AlignLeft : Qt::AlignBottom);
        bars->attachAxis(axis);
        if (figured) {
            auto *figures = new QValueAxis;
            chart->addAxis(figures, lying ? Qt::AlignBottom : Qt::AlignLeft);
            bars->attachAxis(figures);
        }
        Ui::ChartCategoryLabels::keepWhole(chart, axis);
        view.setChart(chart);
        view.resize(width, height);
        view.show();
    }
    // The names as the chart draws them, each line of a name apart; with the tool tip of each.
    QList<std::pair<QStringList, QString>> drawn()
    {
        for (int settle = 0; settle < 5; ++settle) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
        QList<std::pair<QStringList, QString>> names;
        for (QGraphicsItem *item : view.scene()->items())
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible() && !text->toPlainText().isEmpty()) {
                QString plain = text->toPlainText();
                names.append({plain.replace(QChar(QChar::LineSeparator), QLatin1Char('\n')).split(QLatin1Char('\n')), text->toolTip()});
            }
        return names;
    }
};

// A site's names in a chart too narrow for them on one line: each breaks where its words end
// (at a space, which the line drops, or after a hyphen or slash) and its lines read it whole. A
// break inside a word would read back as two words ("Crushed limes tone base course").
TEST(ChartCategoryLabels, NamesBreakWhereTheirWordsEnd)
{
    const QStringList names{"Crushed limestone base course", "Pit-run gravel/fill sub-base", "Washed concrete sand"};
    NamedColumns chart(names, 520);
    QStringList read;
    bool wrapped = false;
    for (const auto &[lines, toolTip] : chart.drawn()) {
        QString whole;
        for (const QString &line : lines)
            whole += line + (line.endsWith(QLatin1Char('-')) || line.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral(" "));
        read << whole.trimmed();
        wrapped = wrapped || lines.size() > 1;
    }
    read.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(wrapped) << "the chart is narrow enough that some name needs more than one line";
}

// Where even the least size leaves no room for a word, it breaks inside, where its letters turn
// to figures when both sides fit; where nothing fits at all, each name is cut and its tool tip
// reads it whole.
// A code too wide for its room even in the least size is never broken inside its letters
// ("CRUSHE" over "D..." reads as two words): its letters are shortened on their line, its
// figures stand whole on the next where there is room, and the whole code reads in the tool tip.
TEST(ChartCategoryLabels, AWordTooWideAloneIsShortenedNotBrokenAndReadsWholeInTheToolTip)
{
    struct Case {
        int width;
        int height;
        bool figuresWhole;
    };
    const QStringList names{"CRUSHEDLIMESTONE34A", "PITRUNGRAVELBENCH7", "WASHEDCONCRETESAND01"};
    const QStringList figures{"34A", "7", "01"};
    for (const Case &test : {Case{330, 260, true}, Case{200, 170, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(test.width).arg(test.height).toStdString());
        NamedColumns chart(names, test.width, test.height);
        for (const auto &[lines, toolTip] : chart.drawn()) {
            const QString whole = lines.join(QString());
            ASSERT_TRUE(names.contains(toolTip)) << whole.toStdString() << " does not read whole in its tool tip";
            EXPECT_TRUE(whole.contains(QChar(0x2026))) << whole.toStdString();
            // Each line is the start of the code's letters or its figures, never the middle.
            const QString name = toolTip, figure = figures.at(names.indexOf(toolTip));
            for (const QString &line : lines) {
                const QString kept = QString(line).remove(QChar(0x2026)).remove(QChar(0x200B));
                EXPECT_TRUE(name.startsWith(kept) || kept == figure) << lines.join(QLatin1String(" / ")).toStdString();
            }
            if (test.figuresWhole)
                EXPECT_EQ(lines.value(lines.size() - 1), figure) << lines.join(QLatin1String(" / ")).toStdString();
        }
    }
}

// A busy day's fifteen names on a chart too small for the axis to give each its share (it would
// cut every name to "..." and hide every second one): each name is drawn once, level with its
// own bar, inside the view and over no other, whole or shortened to its first letters with the
// whole name in its tool tip; standing columns and lying bars alike.
TEST(ChartCategoryLabels, ManyNamesOnASmallChartEachStandAtItsOwnBar)
{
    const QStringList names{"CRUSHED LIMESTONE", "PIT-RUN GRAVEL 3/4", "WASHED CONCRETE SAND", "RIP RAP", "TOPSOIL",
                            "CLEAR STONE 20MM", "ROAD BASE A", "SCREENINGS", "MASON SAND", "FILL DIRT",
                            "RECYCLED ASPHALT", "BOULDERS", "SAND", "CRUSHEDLIMESTONE34A", "GRAVEL"};
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "lying bars" : "columns");
        NamedColumns chart(names, 283, 270, lying, true);
        chart.drawn();
        QChart *drawnOn = chart.view.chart();
        QList<std::pair<QString, QRectF>> read;
        for (QGraphicsItem *item : chart.view.scene()->items())
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible()) {
                const QString shown = text->toPlainText(), whole = text->toolTip().isEmpty() ? shown : text->toolTip();
                if (!names.contains(whole))
                    continue;
                if (shown != whole) {
                    const QString kept = QString(shown).remove(QChar(0x2026));
                    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && whole.startsWith(kept) && kept.size() >= 4) << shown.toStdString();
                }
                const qsizetype at = names.indexOf(whole);
                const QRectF rect = text->sceneBoundingRect();
                // The name's middle across is its bar's.
                const QPointF bar = drawnOn->mapToPosition(lying ? QPointF(1, at) : QPointF(at, 1), drawnOn->series().first());
                if (lying)
                    EXPECT_NEAR(rect.center().y(), bar.y(), 1.5) << whole.toStdString();
                else
                    EXPECT_NEAR(rect.center().x(), bar.x(), 1.5) << whole.toStdString();
                EXPECT_TRUE(QRectF(chart.view.viewport()->rect()).contains(rect)) << whole.toStdString();
                EXPECT_FALSE(rect.intersects(drawnOn->plotArea())) << whole.toStdString() << " stands over the bars";
                read.append({whole, rect.adjusted(1, 1, -1, -1)});
            }
        QStringList each;
        for (const auto &[whole, rect] : std::as_const(read))
            each << whole;
        each.sort();
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(each, expected);
        for (qsizetype a = 0; a < read.size(); ++a)
            for (qsizetype b = a + 1; b < read.size(); ++b)
                EXPECT_FALSE(read.at(a).second.intersects(read.at(b).second)) << read.at(a).first.toStdString() << " over " << read.at(b).first.toStdString();
    }
}

} // namespace
