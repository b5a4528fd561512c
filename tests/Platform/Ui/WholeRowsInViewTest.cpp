#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Layout/CaptionSpan.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "support/Display/WindowFit.h"

namespace {

constexpr int Rows = 12;

// A page of captioned date fields, one to a row, in an area that scrolls it up and down.
QScrollArea *PageOfRows(QWidget *window, int height)
{
    auto *area = new QScrollArea(window);
    area->setObjectName("dxLayoutControl1");
    area->setWidgetResizable(true);
    area->setGeometry(10, 10, 300, height);
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    for (int row = 0; row < Rows; ++row) {
        auto *line = new QHBoxLayout;
        auto *caption = new QLabel(QStringLiteral("Start %1:").arg(row + 1), page);
        caption->setObjectName(QStringLiteral("cxLabelStart%1").arg(row + 1));
        auto *date = new QLineEdit(QStringLiteral("31 Dec 2026"), page);
        date->setObjectName(QStringLiteral("cxDateEditStart%1").arg(row + 1));
        line->addWidget(caption);
        line->addWidget(date, 1);
        rows->addLayout(line);
    }
    area->setWidget(page);
    return area;
}

QStringList FaultsOf(QWidget *window)
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    return WindowFitFaults(window, QRect(QPoint(0, 0), SmallScreen));
}

// The height of an area whose view ends half way down a row, unscrolled (the page at its least
// height, lower than the view).
int HalfWayDownARow(QWidget *window)
{
    QScrollArea *probe = PageOfRows(window, 60);
    window->show();
    QCoreApplication::processEvents();
    const QWidget *fourth = probe->widget()->findChild<QLineEdit *>("cxDateEditStart4");
    const int height = fourth->mapTo(probe->viewport(), QPoint(0, fourth->height() / 2)).y() + 2 * probe->frameWidth();
    delete probe;
    return height;
}

} // namespace

// The foot of the view across a row shows the tops of a caption and of its date: cut. Kept in
// whole rows, the view ends above that row, scrolled by steps it cuts no row at either edge, and
// the last row is reached whole.
TEST(WholeRowsInView, TheViewEndsAboveARowItWouldCutAndStepsByWholeRows)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 560);
    const int height = HalfWayDownARow(&window);
    {
        QScrollArea *plain = PageOfRows(&window, height);
        plain->show();
        const QStringList faults = FaultsOf(&window);
        EXPECT_TRUE(faults.filter("cxLabelStart4").size() == 1 && faults.filter("cxDateEditStart4").size() == 1) << faults.join('\n').toStdString();
        delete plain;
    }
    QScrollArea *area = PageOfRows(&window, height);
    Ui::WholeRowsInView::keep(area);
    area->show();
    EXPECT_EQ(FaultsOf(&window), QStringList());
    const QWidget *fourth = area->widget()->findChild<QLineEdit *>("cxDateEditStart4");
    EXPECT_LE(area->viewport()->height(), fourth->mapTo(area->widget(), QPoint(0, 0)).y()) << "the view runs into the fourth row";
    // Scrolled step by step as the wheel and the bar's arrows do, and by a page.
    QScrollBar *bar = area->verticalScrollBar();
    for (QAbstractSlider::SliderAction step : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepAdd,
                                               QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderSingleStepSub}) {
        bar->triggerAction(step);
        const QStringList faults = FaultsOf(&window);
        EXPECT_TRUE(faults.isEmpty()) << "scrolled to " << bar->value() << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    FaultsOf(&window);
    const QWidget *last = area->widget()->findChild<QLineEdit *>(QStringLiteral("cxDateEditStart%1").arg(Rows));
    EXPECT_TRUE(area->viewport()->rect().contains(QRect(last->mapTo(area->viewport(), QPoint(0, 0)), last->size())))
        << "the last row is not reached whole";
}

// A page the view holds whole is shown to the view's foot: no room is kept there.
TEST(WholeRowsInView, APageThatFitsHasTheWholeView)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 560);
    const int cutting = HalfWayDownARow(&window);
    QScrollArea *area = PageOfRows(&window, 540);
    Ui::WholeRowsInView::keep(area);
    area->show();
    FaultsOf(&window);
    EXPECT_EQ(area->viewport()->height(), area->height() - 2 * area->frameWidth());
    // Lowered to cut a row and raised again, the view is whole again.
    area->resize(300, cutting);
    FaultsOf(&window);
    EXPECT_LT(area->viewport()->height(), cutting - 2 * area->frameWidth());
    area->resize(300, 540);
    FaultsOf(&window);
    EXPECT_EQ(area->viewport()->height(), area->height() - 2 * area->frameWidth());
}

namespace {

// Below a page's own fields, a tab's fields with their help beside them, a wrapped text of some
// paragraphs higher than the fields, as the device pages have them.
QScrollArea *FieldsBesideTheirHelp(QWidget *window, int height)
{
    auto *area = new QScrollArea(window);
    area->setWidgetResizable(true);
    area->setGeometry(10, 10, 460, height);
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    for (int row = 0; row < 3; ++row)
        rows->addWidget(new QLineEdit(QStringLiteral("Scale1"), page));
    auto *columns = new QHBoxLayout;
    rows->addLayout(columns);
    auto *fields = new QVBoxLayout;
    for (int row = 0; row < 3; ++row) {
        auto *field = new QLineEdit(QStringLiteral("^B"), page);
        field->setObjectName(QStringLiteral("cxEditField%1").arg(row + 1));
        fields->addWidget(field);
    }
    fields->addStretch(1);
    columns->addLayout(fields, 1);
    QString help;
    for (int paragraph = 0; paragraph < 4; ++paragraph)
        help += QStringLiteral("<p>A data packet is a sequence of characters that begins with the <b>Start</b> string and ends "
                               "with the <b>End</b> string; paragraph %1.</p>")
                    .arg(paragraph + 1);
    auto *label = new QLabel(help, page);
    label->setObjectName(QStringLiteral("cxLabelHelp"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    columns->addWidget(label, 1);
    area->setWidget(page);
    return area;
}

struct CaptionedPanel {
    const char *what;
    // The caption the fit check names where the view cuts it.
    const char *cut;
    // Makes the panel on the page; answers the widget that draws its caption.
    std::function<QWidget *(QWidget *page)> make;
};

// A page of a few captioned fields, then the panel, then more fields, in an area that scrolls it.
QScrollArea *PageWithPanel(QWidget *window, const CaptionedPanel &panel, QWidget **caption)
{
    auto *area = new QScrollArea(window);
    area->setObjectName("cxScrollBoxScale");
    area->setWidgetResizable(true);
    area->setGeometry(10, 10, 300, 500);
    auto *page = new QWidget;
    auto *rows = new QVBoxLayout(page);
    for (int row = 0; row < 3; ++row)
        rows->addWidget(new QLineEdit(QStringLiteral("Scale %1").arg(row + 1), page));
    QWidget *shown = panel.make(page);
    rows->addWidget(shown);
    for (int row = 0; row < 6; ++row)
        rows->addWidget(new QLineEdit(QStringLiteral("Inspection %1").arg(row + 1), page));
    area->setWidget(page);
    *caption = shown->objectName() == QLatin1String("cxPageControlDisplay") ? static_cast<QTabWidget *>(shown)->tabBar()
               : qobject_cast<QTableWidget *>(shown)                       ? static_cast<QTableWidget *>(shown)->horizontalHeader()
                                                                          : shown;
    return area;
}

} // namespace

// Help text higher than what is left of the view below the fields: the view ends between two of
// its lines, and the fields and the first lines of the help are shown. Ending above the help,
// the view showed nothing of the tab at all.
TEST(WholeRowsInView, AWrappedTextEndsTheViewBetweenItsLinesNotAboveItsFirst)
{
    QWidget window;
    window.setGeometry(0, 0, 500, 560);
    QScrollArea *area = FieldsBesideTheirHelp(&window, 100);
    window.show();
    FaultsOf(&window);
    const QLabel *help = area->widget()->findChild<QLabel *>("cxLabelHelp");
    const int line = help->fontMetrics().lineSpacing();
    // The view as high as the help, which starts below the view's top and so ends below its foot.
    area->resize(area->width(), help->height() + 2 * area->frameWidth() + 2 * line);
    Ui::WholeRowsInView::keep(area);
    FaultsOf(&window);
    ASSERT_GT(help->mapTo(area->widget(), QPoint(0, help->height())).y(), area->viewport()->height() + Ui::WholeRowsInView::footRoom(area))
        << "the help fits the view";
    const QWidget *first = area->widget()->findChild<QLineEdit *>("cxEditField1");
    ASSERT_NE(first, nullptr);
    EXPECT_GE(area->viewport()->height(), first->mapTo(area->widget(), QPoint(0, first->height())).y()) << "the fields are hidden";
    EXPECT_LT(Ui::WholeRowsInView::footRoom(area), line + 2) << "more than a line kept blank at the foot";
    EXPECT_EQ(FaultsOf(&window), QStringList()) << FaultsOf(&window).join('\n').toStdString();
}

// A turn of the wheel over the room kept blank at the foot scrolls the page as one over the view.
TEST(WholeRowsInView, TheWheelOverTheRoomAtTheFootScrollsThePage)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 560);
    QScrollArea *area = PageOfRows(&window, HalfWayDownARow(&window));
    Ui::WholeRowsInView::keep(area);
    area->show();
    FaultsOf(&window);
    ASSERT_GT(Ui::WholeRowsInView::footRoom(area), 0);
    const QPointF foot(area->width() / 2.0, area->viewport()->geometry().bottom() + Ui::WholeRowsInView::footRoom(area) / 2.0 + 1);
    ASSERT_EQ(area->childAt(foot.toPoint()), nullptr) << "the foot is not the area's own";
    QWheelEvent turn(foot, area->mapToGlobal(foot), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &turn);
    FaultsOf(&window);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

// A panel's caption (a group's title, its tabs, a list's headings) that the foot of the view
// crosses is cut as a caption beside a field is; kept in whole rows, the view ends above it.
TEST(WholeRowsInView, AViewEndsAboveAPanelsCaptionItWouldCut)
{
    const std::vector<CaptionedPanel> panels = {
        {"a group's title", R"(cut: cxGroupBoxDisplay "Display")", [](QWidget *page) {
             auto *group = new QGroupBox(QStringLiteral("Display"), page);
             group->setObjectName("cxGroupBoxDisplay");
             group->setMinimumHeight(80);
             return static_cast<QWidget *>(group);
         }},
        {"tabs", R"(cut: QTabBar in cxPageControlDisplay "Layout")", [](QWidget *page) {
             auto *tabs = new QTabWidget(page);
             tabs->setObjectName("cxPageControlDisplay");
             tabs->addTab(new QWidget, QStringLiteral("Layout"));
             tabs->addTab(new QWidget, QStringLiteral("Caption"));
             tabs->setMinimumHeight(80);
             return static_cast<QWidget *>(tabs);
         }},
        {"a list's headings", R"(cut: QHeaderView in cxGridScales "Name Description")", [](QWidget *page) {
             auto *table = new QTableWidget(2, 2, page);
             table->setObjectName("cxGridScales");
             table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
             table->setMinimumHeight(80);
             return static_cast<QWidget *>(table);
         }},
    };
    for (const CaptionedPanel &panel : panels) {
        for (const bool kept : {false, true}) {
            QWidget window;
            window.setGeometry(0, 0, 400, 560);
            QWidget *caption = nullptr;
            QScrollArea *area = PageWithPanel(&window, panel, &caption);
            window.show();
            FaultsOf(&window);
            // The view's foot a few pixels into the caption's letters or tabs.
            const int into = caption->mapTo(area->widget(), Ui::CaptionSpan(caption).topLeft()).y() + 6;
            area->resize(300, into + 2 * area->frameWidth());
            if (kept)
                Ui::WholeRowsInView::keep(area);
            const QStringList faults = FaultsOf(&window);
            if (kept)
                EXPECT_TRUE(faults.isEmpty()) << panel.what << ": " << faults.join('\n').toStdString();
            else
                EXPECT_EQ(faults.filter(QLatin1String(panel.cut)).size(), 1) << panel.what << ": " << faults.join('\n').toStdString();
        }
    }
}

// Scrolled by the program, not by a step of the user's (to the field that took the focus when
// the tab that held it was left), the view's top lands inside a row: the page goes back to show
// that row whole, at the page's end too; the user's own step to the end reaches it.
TEST(WholeRowsInView, APageTheProgramScrolledIntoARowShowsThatRowWhole)
{
    QWidget window;
    window.setGeometry(0, 0, 400, 560);
    const int height = HalfWayDownARow(&window);
    QScrollArea *area = PageOfRows(&window, height);
    Ui::WholeRowsInView::keep(area);
    area->show();
    FaultsOf(&window);
    const QWidget *third = area->widget()->findChild<QLineEdit *>("cxDateEditStart3");
    const int inside = third->mapTo(area->widget(), QPoint(0, third->height() / 2)).y();
    ASSERT_LT(inside, area->verticalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(inside);
    const QStringList faults = FaultsOf(&window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(area->verticalScrollBar()->value(), third->mapTo(area->widget(), QPoint(0, 0)).y()) << "the third row is not shown whole";
    // Scrolled by the program to the end, where the top would cut a row: that row comes first.
    for (int offset : {0, 1, 2, 3, 5, 8}) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() - offset);
        const QStringList atTheEnd = FaultsOf(&window);
        EXPECT_TRUE(atTheEnd.isEmpty()) << offset << " px above the end: " << atTheEnd.join(QLatin1Char('\n')).toStdString();
    }
    // The user's step to the end reaches the end.
    area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    FaultsOf(&window);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
}
