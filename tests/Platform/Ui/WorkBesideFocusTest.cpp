// The progress windows of work beside the window's thread hold the program's other windows while
// they show. Once one closes, the window the user worked in is the active window again, on a
// desktop with its window manager: its keys (a screen's shortcut) work without a click on it.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QSemaphore>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "support/Display/DesktopInput.h"
#include "support/Display/RunOnX.h"
#include "support/Display/WindowFit.h"
#include "support/Operator/ProgressBeside.h"
#include "support/WaitFor.h"

namespace {

// What the window manager and the program do in answer to a window is seen in moments on an
// idle machine and seconds on a loaded one; a wait ends as soon as it holds.
constexpr int SettleMs = 30000;

// The work beside lasts until its progress window has shown and the program counts it the
// active window: the window it holds has lost the keyboard to it.
struct UntilTheProgressWindowIsActive {
    QSemaphore active;
    QTimer watch;
    bool sawIt = false;

    UntilTheProgressWindowIsActive()
    {
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QProgressDialog *window = ShownProgressWindow();
            if (window && QApplication::activeWindow() == window) {
                watch.stop();
                sawIt = true;
                active.release();
            }
        });
        watch.start(10);
    }
    void work() { active.tryAcquire(1, SettleMs); }
};

struct Case {
    const char *name;
    std::function<void(QObject *worker, UntilTheProgressWindowIsActive &wait)> run;
};

const Case cases[] = {
    {"a step of the database's preparation",
     [](QObject *worker, UntilTheProgressWindowIsActive &wait) {
         Ui::RunStepBeside(worker, QStringLiteral("Database"), QStringLiteral("Preparing the database..."), [&] { wait.work(); });
     }},
    {"work beside with its Cancel (asking the print server)",
     [](QObject *, UntilTheProgressWindowIsActive &wait) {
         Ui::RunBeside(QStringLiteral("Printers"), QStringLiteral("Asking the print server for its printers..."), [&](const std::atomic_bool &) { wait.work(); });
     }},
    {"a connect that waits on its server",
     [](QObject *, UntilTheProgressWindowIsActive &wait) {
         Ui::RunBesideUntilCancelled(QStringLiteral("Database"), QStringLiteral("Connecting to the server..."), [&] { wait.work(); }, 0);
     }},
};

class WorkBesideFocus : public testing::TestWithParam<int> {
protected:
    // Away from a desktop, runs the test again on one with its window manager, checks that run
    // and answers true; on a desktop answers false: the test does its work here.
    static bool ranOnTheDesktop()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return false;
        const OnXRun run = RunCurrentTestOnDesktop();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return true;
    }
};

TEST_P(WorkBesideFocus, TheWindowUnderTheProgressWindowIsActiveAgainAndTakesItsKeysOnceTheWorkEnds)
{
    if (ranOnTheDesktop())
        return;
    const Case &work = cases[GetParam()];
    SCOPED_TRACE(work.name);

    // The weighing screen: a field and the Map's shortcut of the screen's window.
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("Print Tickets - Vendrel"));
    screen.resize(600, 400);
    auto *layout = new QVBoxLayout(&screen);
    layout->addWidget(new QLineEdit);
    auto *map = new QAction(QStringLiteral("Map"), &screen);
    map->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    screen.addAction(map);
    int mapsOpened = 0;
    QObject::connect(map, &QAction::triggered, [&] { ++mapsOpened; });
    screen.show();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &screen; }, SettleMs)) << "the screen is not active at first";

    WorkerOnThread worker;
    {
        UntilTheProgressWindowIsActive wait;
        work.run(worker.worker(), wait);
        ASSERT_TRUE(wait.sawIt) << "the progress window never became the active window";
    }
    ASSERT_TRUE(WaitFor([] { return ShownProgressWindow() == nullptr; }, SettleMs)) << "the progress window stays";

    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &screen; }, SettleMs))
        << "no window of the program is active after the progress window closed; " << DesktopFocusReport();
    // The user presses the screen's shortcut on the keyboard, through the X server.
    ASSERT_TRUE(PressKeysOnDesktop(QStringLiteral("ctrl+alt+b")));
    EXPECT_TRUE(WaitFor([&] { return mapsOpened == 1; }, SettleMs)) << "the screen's shortcut did nothing; " << DesktopFocusReport();
}

// Each progress window is as wide as its title bar needs, for a short title ("Saving", with the
// program's name that the window manager shows after it) as for a long one: a narrower window
// had its title shortened in its middle ("Saving...endrel").
TEST_P(WorkBesideFocus, TheProgressWindowShowsItsTitleWhole)
{
    if (ranOnTheDesktop())
        return;
    const Case &work = cases[GetParam()];
    SCOPED_TRACE(work.name);
    const QString program = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Vendrel"));
    QWidget screen;
    screen.resize(600, 400);
    screen.show();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &screen; }, SettleMs));

    QStringList faults;
    bool measured = false;
    WorkerOnThread worker;
    {
        UntilTheProgressWindowIsActive wait;
        // Once active, the window stands in the frame the window manager gave it.
        QObject::connect(&wait.watch, &QTimer::timeout, [&] {
            if (QProgressDialog *window = ShownProgressWindow(); window && wait.sawIt && !measured) {
                measured = true;
                faults = WindowFitFaults(window, window->screen()->geometry()).filter(QStringLiteral("title bar"));
            }
        });
        work.run(worker.worker(), wait);
        ASSERT_TRUE(measured) << "the progress window never became the active window";
    }
    QApplication::setApplicationDisplayName(program);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, WorkBesideFocus, testing::Range(0, int(std::size(cases))));

} // namespace
