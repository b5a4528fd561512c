#include <QApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "support/Data/MemTableRows.h"
#include "support/Display/DrawnSliceLabel.h"
#include "support/Display/WindowFit.h"

namespace {

// A busy day's loads by material as a weighing screen's chart pane shows them, switched to its
// pie: twelve materials, most with long names, one to three loads each.
const std::pair<const char *, int> DaysLoads[] = {
    {"CRUSHED LIMESTONE 3/4 INCH", 3}, {"PIT-RUN GRAVEL 3/4", 1}, {"WASHED CONCRETE SAND", 2}, {"RIP RAP CLASS 2", 1},
    {"TOPSOIL SCREENED PREMIUM", 1},   {"CLEAR STONE 20MM", 2},   {"ROAD BASE A", 1},          {"SCREENINGS", 1},
    {"MASON SAND", 3},                 {"FILL DIRT", 1},          {"RECYCLED ASPHALT", 1},     {"BOULDERS", 2},
};

// Every text the pie draws, for a failure's message.
QString drawnTexts(const QChartView *view)
{
    QStringList texts;
    for (QGraphicsItem *item : view->scene()->items())
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts.join(QStringLiteral(" | "));
}

// The chart pane of a weighing screen in the host, its pie of the loads by material given.
Ui::GridChartView *loadsPie(QWidget &host, const QList<std::pair<QString, int>> &loadsByMaterial)
{
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new Ui::GridChartView(&host);
    layout->addWidget(chart);
    Data::MemTable *rows = MakeMemTable(&host, "TotalsByMaterial", {{"Group Name", Data::FieldType::String}, {"loads_today", Data::FieldType::Integer}}, {});
    for (const auto &[material, loads] : loadsByMaterial)
        rows->appendRecord({material, loads});
    chart->categoryField = QStringLiteral("Group Name");
    chart->series = {{QStringLiteral("Loads"), QStringLiteral("loads_today"), QStringLiteral("0"), true, {}}};
    chart->setDataSource(new Data::DataSource(rows, &host));
    chart->setActiveDiagram(Ui::GridChartView::Diagram::Pie);
    return chart;
}

// The pane the weighing screen gives its chart on a notebook's screen, and beside the open
// navigation bar, and on the usual one: every slice's name stands beside it with its loads,
// whole or shortened with the whole label in its tool tip, inside the view, none over another.
TEST(GridChartPie, ManyLongNamesStandWholeAndApartBesideThePie)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QWidget host;
    QList<std::pair<QString, int>> loadsByMaterial;
    for (const auto &[material, loads] : DaysLoads)
        loadsByMaterial.append({QString::fromLatin1(material), loads});
    Ui::GridChartView *chart = loadsPie(host, loadsByMaterial);
    host.show();
    for (const QSize pane : {QSize(900, 260), QSize(560, 240), QSize(1240, 330)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(pane.width()).arg(pane.height()).toStdString());
        host.resize(pane);
        QApplication::processEvents();
        QApplication::processEvents();
        auto *view = chart->findChild<QChartView *>();
        ASSERT_NE(view, nullptr);
        const QRect room = view->viewport()->rect();
        for (const auto &[material, loads] : DaysLoads) {
            const QString label = QStringLiteral("%1: %2").arg(QLatin1String(material)).arg(loads);
            SCOPED_TRACE(label.toStdString());
            // The tool tips are given once the chart has laid its labels out.
            QGraphicsTextItem *drawn = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (drawn = DrawnSliceLabel(view, label)) != nullptr; }, 2000)) << drawnTexts(view).toStdString();
            EXPECT_TRUE(drawn->toPlainText().endsWith(QStringLiteral(": %1").arg(loads))) << drawn->toPlainText().toStdString();
            EXPECT_TRUE(room.contains(view->mapFromScene(drawn->sceneBoundingRect()).boundingRect()));
        }
        if (const QByteArray shots = qgetenv("CHART_SHOTS"); !shots.isEmpty())
            host.grab().save(QStringLiteral("%1/weighing-pie-%2x%3.png").arg(QString::fromLocal8Bit(shots)).arg(pane.width()).arg(pane.height()));
        QStringList faults;
        for (const QString &fault : WindowFitFaults(&host, QRect(QPoint(0, 0), SmallScreen)))
            if (fault.contains(QLatin1String("QChartView")))
                faults << fault;
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

// Forty materials, one load each, in the pane of a notebook's screen: more names than its height
// holds beside the pie. Those it has no room for are left out, the rest stand apart and whole
// in the view, and the chart says how many it left out: every name is drawn or counted.
TEST(GridChartPie, NamesThePaneHasNoRoomForAreLeftOutAndCounted)
{
    QWidget host;
    constexpr int Materials = 40;
    QList<std::pair<QString, int>> loadsByMaterial;
    for (int i = 1; i <= Materials; ++i)
        loadsByMaterial.append({QStringLiteral("MATERIAL %1").arg(i, 2, 10, QLatin1Char('0')), 1});
    Ui::GridChartView *chart = loadsPie(host, loadsByMaterial);
    host.resize(560, 240);
    host.show();
    auto *view = chart->findChild<QChartView *>();
    ASSERT_NE(view, nullptr);
    const auto drawn = [view] {
        QStringList texts;
        for (QGraphicsItem *item : view->scene()->items())
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                texts << text->toPlainText();
        return texts;
    };
    qsizetype named = 0;
    QStringList faults;
    // Once the chart has made room below its plot for the note.
    const auto everyNameDrawnOrCountedAndApart = [&] {
        named = drawn().filter(QStringLiteral("MATERIAL")).size();
        const QString note = QStringLiteral("%1 names left out for want of room: point at a slice to read its name.").arg(Materials - named);
        faults.clear();
        for (const QString &fault : WindowFitFaults(&host, QRect(QPoint(0, 0), SmallScreen)))
            if (fault.contains(QLatin1String("QChartView")))
                faults << fault;
        return named > 0 && named < Materials && drawn().contains(note) && faults.isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(everyNameDrawnOrCountedAndApart, 5000))
        << named << " drawn: " << drawnTexts(view).toStdString() << "\n" << faults.join('\n').toStdString();
    if (const QByteArray shots = qgetenv("CHART_SHOTS"); !shots.isEmpty())
        host.grab().save(QStringLiteral("%1/weighing-pie-40-materials.png").arg(QString::fromLocal8Bit(shots)));

    // The mouse over a slice whose name was left out shows its name, and off it hides it again.
    auto *pie = qobject_cast<QPieSeries *>(view->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    QPieSlice *leftOut = nullptr;
    for (QPieSlice *slice : pie->slices())
        if (!slice->isLabelVisible())
            leftOut = slice;
    ASSERT_NE(leftOut, nullptr);
    // Halfway out along the middle of the slice, clockwise from the top as the chart draws it.
    const QRectF plot = view->chart()->plotArea();
    const double radius = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
    const double angle = qDegreesToRadians(leftOut->startAngle() + leftOut->angleSpan() / 2);
    const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(), plot.top() + plot.height() * pie->verticalPosition());
    const QPoint over = view->mapFromScene(view->chart()->mapToScene(centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * 0.6));
    QTest::mouseMove(view->viewport(), over);
    EXPECT_TRUE(QTest::qWaitFor([&] { return leftOut->isLabelVisible(); }, 3000)) << "no name shown under the mouse";
    QTest::mouseMove(view->viewport(), QPoint(1, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !leftOut->isLabelVisible(); }, 3000)) << "the name stays after the mouse left";
}

} // namespace
