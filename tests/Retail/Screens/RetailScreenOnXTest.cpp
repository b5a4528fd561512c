// The retail screen on an X11 desktop with a window manager, at 1366 x 768: what the operator
// sees of a sale of two lines, and the Copy Values window that a third line opens.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "support/Display/RunOnX.h"

namespace {

// Keeps a picture of the widget's window when the run asks for screenshots.
void shoot(QWidget *window, const char *name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    window->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// Whether the widget is shown whole inside its window.
bool wholeInside(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return widget->isVisible() && window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

} // namespace

using RetailScreenOnX = RetailScreenFixture;

TEST_P(RetailScreenOnX, ASaleOfTwoLinesAndTheCopyValuesWindowAt1366x768)
{
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    storeSale(151, -1, {10.25, 2.50});
    storeSale(152, -1, {4.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->isVisible() && screen->cxButton4->isVisible(); }));
    QCoreApplication::processEvents();
    for (QWidget *control : {(QWidget *)screen->cxButton4, (QWidget *)screen->cxButton5, (QWidget *)screen->cxButtonPrint,
                             (QWidget *)screen->cxButtonComplete, (QWidget *)screen->cxLabelTicketInboundTotal,
                             (QWidget *)screen->cxDBNavigatorTicketItem, (QWidget *)screen->cxButtonUpdateItemTare2})
        EXPECT_TRUE(wholeInside(control)) << control->objectName().toStdString();
    EXPECT_EQ(screen->dxLayoutControlFrameLayout->horizontalScrollBar()->maximum(), 0) << "the screen fits its width";
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$12.75");
    shoot(screen.get(), "retail-screen-two-lines.png");

    // A third line, appended on the item navigator, asks which weights to copy.
    bool shown = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!window || window->windowTitle() != "Copy Values" || shown)
            return;
        shown = true;
        shoot(window, "retail-copy-values.png");
        if (auto *ok = window->findChild<QPushButton *>(QStringLiteral("cxButton1")))
            ok->click();
    });
    answer.start();
    screen->cxDBNavigatorTicketItem->clickButton(Ui::DBNavigator::Button::Append);
    EXPECT_TRUE(shown);
    EXPECT_EQ(items()->recordCount(), 3);
    screen->ActionSaveTicket->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = 151"), 3);
    shoot(screen.get(), "retail-screen-third-line.png");
}

// The main window of 1366 x 768 with its side bar open (180 pixels): the screen beside it still
// shows its right-hand controls whole, its totals in full, without scrolling sideways.
TEST_P(RetailScreenOnX, ASaleFitsBesideTheOpenSideBarAt1366x768)
{
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    storeSale(161, -1, {1234567.89, 2.50});
    makeScreen();
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *sideBar = new QWidget(&window);
    sideBar->setFixedWidth(180);
    row->addWidget(sideBar);
    row->addWidget(screen.get());
    window.resize(1366, 768);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return screen->isVisible() && screen->cxButton4->isVisible(); }));
    QCoreApplication::processEvents();
    for (QWidget *control : {(QWidget *)screen->cxButton4, (QWidget *)screen->cxButton5, (QWidget *)screen->cxButtonPrint,
                             (QWidget *)screen->cxButtonComplete, (QWidget *)screen->cxLabelTicketInboundSubTotal,
                             (QWidget *)screen->cxLabelTicketInboundTotal, (QWidget *)screen->cxDBNavigatorTicketItem,
                             (QWidget *)screen->cxButtonUpdateItemTare2, (QWidget *)screen->cxButtonViewImage})
        EXPECT_TRUE(wholeInside(control)) << control->objectName().toStdString();
    EXPECT_EQ(screen->dxLayoutControlFrameLayout->horizontalScrollBar()->maximum(), 0) << "the screen fits beside the side bar";
    // 1,234,567.89 + 2.50: the total label shows every digit.
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$1,234,570.39");
    const QLabel *total = screen->cxLabelTicketInboundTotal;
    EXPECT_GE(total->width(), total->fontMetrics().horizontalAdvance(total->text())) << "the total is cut off";
    shoot(&window, "retail-screen-side-bar-open.png");
    // The fixture owns the screen: the window gives it back before it goes.
    row->removeWidget(screen.get());
    screen->setParent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailScreenOnX, testing::Values(TicketEngine::SQLite), ticketEngineName);
