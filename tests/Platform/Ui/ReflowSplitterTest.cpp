#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Platform/Ui/Layout/ReflowSplitter.h"

namespace {

// A list's pane beside a pane of tabs whose text wraps, on a page that scrolls up and down,
// as a settings page has them.
struct Page {
    QScrollArea scroll;
    QWidget *content = new QWidget;
    Ui::ReflowSplitter *panes = new Ui::ReflowSplitter;
    QWidget *list = new QWidget;
    QTabWidget *tabs = new QTabWidget;
    QLabel *text = new QLabel(QString(QStringLiteral("The text of the tab runs over several lines where it is narrow. ")).repeated(6));

    Page()
    {
        list->setMinimumWidth(300);
        auto *tab = new QWidget;
        auto *tabLayout = new QVBoxLayout(tab);
        Ui::WrappedHeight::keep(text);
        tabLayout->addWidget(text);
        tabLayout->addStretch();
        tabs->addTab(tab, QStringLiteral("Device"));
        tab->setMinimumWidth(350);
        panes->addWidget(list);
        panes->addWidget(tabs);
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(panes);
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
    }
    void show(int width)
    {
        // Lower than the panes: the page scrolls up and down and gives each its least height.
        scroll.resize(width, 150);
        scroll.show();
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
    }
};

// Wide enough for both least widths the panes stand side by side; narrower, one above the other,
// and the page never scrolls sideways; the wrapped text has the height of its lines either way.
TEST(ReflowSplitter, PanesStandSideBySideOnlyWhereBothFitAndThePageNeverScrollsSideways)
{
    const struct {
        int width;
        Qt::Orientation panes;
    } cases[] = {{900, Qt::Horizontal}, {500, Qt::Vertical}, {1000, Qt::Horizontal}};
    Page page;
    for (const auto &c : cases) {
        page.show(c.width);
        EXPECT_EQ(page.panes->orientation(), c.panes) << c.width;
        EXPECT_FALSE(page.scroll.horizontalScrollBar()->isVisible()) << c.width;
        EXPECT_GE(page.text->height(), page.text->heightForWidth(page.text->width())) << c.width << ": the wrapped text is cut";
        EXPECT_LE(page.panes->width(), page.scroll.viewport()->width()) << c.width;
    }
}

// A pane that comes to need more width than it had moves below the other at once, without
// waiting for the page's width to change.
TEST(ReflowSplitter, APaneThatGrowsMovesBelowTheOther)
{
    Page page;
    page.show(900);
    ASSERT_EQ(page.panes->orientation(), Qt::Horizontal);
    page.list->setMinimumWidth(600);
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    EXPECT_EQ(page.panes->orientation(), Qt::Vertical);
    EXPECT_FALSE(page.scroll.horizontalScrollBar()->isVisible());
}

} // namespace
