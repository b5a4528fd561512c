#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/ChartCategoryLabels.h"

namespace {

// A column chart of the names given, in a view of the width given, its names kept whole.
struct NamedColumns {
    QChartView view;
    QBarCategoryAxis *axis = new QBarCategoryAxis;

    NamedColumns(const QStringList &names, int width, int height = 260)
    {
        auto *chart = new QChart;
        // Only the names are read.
        chart->legend()->hide();
        auto *bars = new QBarSeries;
        auto *set = new QBarSet(QStringLiteral("Quantity"));
        for (qsizetype name = 0; name < names.size(); ++name)
            *set << 10.0 * double(name + 1);
        bars->append(set);
        chart->addSeries(bars);
        axis->append(names);
        chart->addAxis(axis, Qt::AlignBottom);
        bars->attachAxis(axis);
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

} // namespace
