// A tab chosen with the mouse takes the keys to its page, on the tabs of a layout (pages plain or
// scrolling) and on a tab widget of a page that scrolls: the field that page was left from, or its
// first field, and never the control below the tabs.
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Ui/Core/FocusFollowsTheChosenTab.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// A device page: a tab with a port field and its switch, a tab with a packet's start and end,
// and the data log below the tabs.
struct DevicePage {
    QLineEdit *port = new QLineEdit;
    QPushButton *portSwitch = new QPushButton(QStringLiteral("Closed"));
    QLineEdit *packetStart = new QLineEdit;
    QLineEdit *packetEnd = new QLineEdit;
    QTreeWidget *log = new QTreeWidget;
    std::unique_ptr<QWidget> window;
    QTabWidget *tabs = nullptr;
};

// The page as a layout designs it, its tabs' pages plain or scrolling.
std::unique_ptr<DevicePage> laidOut(bool scrollsPages)
{
    auto page = std::make_unique<DevicePage>();
    auto *control = new Ui::LayoutControl;
    page->window.reset(control);
    Ui::LayoutGroup *tabs = control->root()->addGroup("GroupTabs", "Tabs");
    tabs->setTabbed(true);
    tabs->setScrollsPages(scrollsPages);
    Ui::LayoutGroup *port = tabs->addGroup("GroupPort", "Port");
    port->addItem("ItemPort", "Port:", page->port);
    port->addItem("ItemSwitch", "Switch", page->portSwitch);
    Ui::LayoutGroup *packet = tabs->addGroup("GroupPacket", "Data Packet");
    packet->addItem("ItemStart", "Start:", page->packetStart);
    packet->addItem("ItemEnd", "End:", page->packetEnd);
    control->root()->addItem("ItemLog", "Data log", page->log);
    control->resize(600, 400);
    control->show();
    page->tabs = control->findChild<QTabWidget *>("GroupTabs");
    return page;
}

// The page as a settings page builds it by hand: a tab widget and the log in a page that scrolls.
std::unique_ptr<DevicePage> builtByHand()
{
    auto page = std::make_unique<DevicePage>();
    auto *area = new QScrollArea;
    page->window.reset(area);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    page->tabs = new QTabWidget;
    auto *portTab = new QWidget;
    auto *portFields = new QFormLayout(portTab);
    portFields->addRow(QStringLiteral("Port:"), page->port);
    portFields->addRow(page->portSwitch);
    auto *packetTab = new QWidget;
    auto *packetFields = new QFormLayout(packetTab);
    packetFields->addRow(QStringLiteral("Start:"), page->packetStart);
    packetFields->addRow(QStringLiteral("End:"), page->packetEnd);
    page->tabs->addTab(portTab, QStringLiteral("Port"));
    page->tabs->addTab(packetTab, QStringLiteral("Data Packet"));
    column->addWidget(page->tabs);
    column->addWidget(page->log);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->resize(600, 400);
    area->show();
    return page;
}

void chooseTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QApplication::processEvents();
    QApplication::processEvents();
}

QString nameOf(const DevicePage &page, const QWidget *focused)
{
    const std::pair<const QWidget *, const char *> names[] = {{page.port, "port"},         {page.portSwitch, "switch"}, {page.packetStart, "start"},
                                                              {page.packetEnd, "end"},     {page.log, "data log"}};
    for (const auto &[widget, name] : names)
        if (widget == focused)
            return QLatin1String(name);
    return focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing");
}

TEST(FocusFollowsTheChosenTab, TheChosenTabsPageTakesTheFocusNeverTheControlBelowTheTabs)
{
    Ui::FocusFollowsTheChosenTab::install();
    const struct {
        const char *name;
        std::function<std::unique_ptr<DevicePage>()> make;
    } designs[] = {
        {"a layout's tabs", [] { return laidOut(false); }},
        {"a layout's tabs whose pages scroll", [] { return laidOut(true); }},
        {"a tab widget on a page that scrolls", [] { return builtByHand(); }},
    };
    for (const auto &design : designs) {
        SCOPED_TRACE(design.name);
        const std::unique_ptr<DevicePage> page = design.make();
        ASSERT_NE(page->tabs, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page->window.get()));
        const auto focused = [&] { return nameOf(*page, QApplication::focusWidget()).toStdString(); };

        QTest::mouseClick(page->portSwitch, Qt::LeftButton);
        ASSERT_EQ(focused(), "switch");
        chooseTab(page->tabs, 1);
        EXPECT_EQ(page->tabs->currentIndex(), 1);
        EXPECT_EQ(focused(), "start") << "the first field of the tab shown";

        QTest::mouseClick(page->packetEnd, Qt::LeftButton);
        ASSERT_EQ(focused(), "end");
        chooseTab(page->tabs, 0);
        EXPECT_EQ(focused(), "switch") << "the field the tab was left from";
        chooseTab(page->tabs, 1);
        EXPECT_EQ(focused(), "end") << "the field the tab was left from";
        // The shown tab's caption clicked again leaves the keys where they were on its page.
        chooseTab(page->tabs, 1);
        EXPECT_EQ(focused(), "end");

        // From the log below, a tab chosen takes the keys up to its page.
        QTest::mouseClick(page->log->viewport(), Qt::LeftButton);
        ASSERT_EQ(focused(), "data log");
        chooseTab(page->tabs, 0);
        EXPECT_EQ(focused(), "switch");
    }
}

// With the keys the row of tabs is reached by Tab and keeps the focus as the arrows change the
// tab, as everywhere else.
TEST(FocusFollowsTheChosenTab, TheArrowKeysOnTheRowOfTabsKeepTheFocusOnTheRow)
{
    Ui::FocusFollowsTheChosenTab::install();
    const std::unique_ptr<DevicePage> page = laidOut(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window.get()));
    QTabBar *bar = page->tabs->tabBar();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(page->tabs->currentIndex(), 1);
    EXPECT_TRUE(bar->hasFocus());
}

} // namespace
