// Each window of its own the program opens beside its main window, on a notebook's screen of
// 1024 x 600 with openbox, after a site used it on an office monitor of 1366 x 768: it opens
// whole on the screen, keeps a place that is on it, follows the work area when it shrinks, and
// stays above the main window.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "Cameras/Screens/FormIPCamera.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Media/Screens/Map/FormMap.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"
#include "support/Display/WindowFit.h"

namespace {

struct OwnWindow {
    const char *name;
    // Opens the window as the program does, with the main window as its owner.
    std::function<QWidget *(QWidget *mainWindow)> open;
    // A window that stands apart from the main window (its own taskbar button, on a second
    // monitor if there is one) is not tied to it.
    bool standsApart = false;
};

const OwnWindow ownWindows[] = {
    {"Cameras", [](QWidget *main) -> QWidget * { return new TFormIPCamera(main); }},
    {"Traffic Signal", [](QWidget *main) -> QWidget * { return new TFormTrafficSignal(main); }},
    // The weighing screens make it without a parent.
    {"Split Weigh", [](QWidget *) -> QWidget * { return new TFormSplitWeigh(nullptr); }},
    {"Map", [](QWidget *) -> QWidget * { return Ui::Create<TFormMap>(nullptr); }},
    {"Send Email", [](QWidget *main) -> QWidget * { return Ui::Create<TFormSendEmail>(main); }},
    {"Unattended terminal", [](QWidget *main) -> QWidget * { return Ui::Create<TFormUnattended>(main); }, true},
};

// The size the window opens at before it is placed.
QSize OpenSizeOf(const OwnWindow &kind, QWidget *mainWindow)
{
    const std::unique_ptr<QWidget> window(kind.open(mainWindow));
    return window->size();
}

class OwnWindowsStayOnScreen : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        if (ScreenSize() != SmallScreen)
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        QTest::qWaitFor([this] { return form->frameGeometry().size() == SmallScreen; }, 5000);
        settle();
    }
    void TearDown() override { stopProgram(); }

    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The place the site gave the window on the larger screen, kept in its settings file as the
    // program keeps it when the window goes.
    static void keepPlace(const OwnWindow &kind, QWidget *main, const QRect &place)
    {
        QWidget *window = kind.open(main);
        window->setGeometry(place);
        window->findChild<Ui::PropertiesStore *>()->StoreTo();
        delete window;
    }
    // Opens the window again and waits for the window manager to frame and place it.
    QWidget *reopen(const OwnWindow &kind)
    {
        QWidget *window = kind.open(form);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        QTest::qWaitFor([window] { return frameOnScreen(window) != QRect(window->mapToGlobal(QPoint(0, 0)), window->size()); }, 5000);
        settle();
        return window;
    }
    // The window manager's frame window around the window, where the X server has it. Qt's own
    // frame geometry is a measure it took as the window manager framed the window, and is at
    // times taken half way through.
    static QRect frameOnScreen(const QWidget *window)
    {
        const auto ask = [](const QString &id, const QStringList &options) {
            QProcess xwininfo;
            xwininfo.start(QStringLiteral("xwininfo"), options + QStringList{QStringLiteral("-id"), id});
            xwininfo.waitForFinished(5000);
            return QString::fromLatin1(xwininfo.readAllStandardOutput());
        };
        const auto value = [](const QString &answer, const QString &name) {
            const QRegularExpressionMatch match = QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(":\\s+(-?\\w+)")).match(answer);
            return match.hasMatch() ? match.captured(1) : QString();
        };
        const QString parent = value(ask(QString::number(window->winId()), {QStringLiteral("-tree")}), QStringLiteral("Parent window id"));
        const QString frame = ask(parent, {});
        return QRect(value(frame, QStringLiteral("Absolute upper-left X")).toInt(), value(frame, QStringLiteral("Absolute upper-left Y")).toInt(),
                     value(frame, QStringLiteral("Width")).toInt(), value(frame, QStringLiteral("Height")).toInt());
    }
    static bool wholeOn(const QRect &area, const QWidget *window) { return area.contains(frameOnScreen(window)); }
    static std::string where(const QWidget *window)
    {
        const auto text = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        return (text(frameOnScreen(window)) + QStringLiteral(" (its client ") + text(window->geometry()) + QLatin1Char(')')).toStdString();
    }
    static void shoot(const QString &name)
    {
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(name + QStringLiteral(".png")));
        }
    }
    // The work area the window manager announces, as a panel taking the screen's lower part
    // would leave it.
    static bool announceWorkArea(const QRect &area)
    {
        const QString value = QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        if (QProcess::execute(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                                        QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"), value})
            != 0)
            return false;
        return QTest::qWaitFor([area] { return workArea() == area; }, 5000);
    }
};

TEST_F(OwnWindowsStayOnScreen, AtTheirPlaceOnlyWhileItIsOnTheScreenAndAboveTheMainWindow)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect work = workArea();
    ASSERT_EQ(work.size(), SmallScreen) << "openbox leaves the whole screen without a panel";
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form);
        const struct {
            QRect kept;
            bool usedAgain;
            const char *why;
        } places[] = {
            {QRect(QPoint(1366 - 8 - size.width(), 768 - 8 - size.height()), size), false, "in the corner of a 1366 x 768 screen"},
            {QRect(20, 40, 1300, 700), false, "as large as a 1366 x 768 screen"},
            {QRect(QPoint(48, 70), size.boundedTo(work.size() - QSize(96, 140))), true, "a place on this screen"},
        };
        for (const auto &place : places) {
            SCOPED_TRACE(place.why);
            keepPlace(kind, form, place.kept);
            std::unique_ptr<QWidget> window(reopen(kind));
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(work, window.get()); }, 5000)) << "opens at " << where(window.get());
            if (place.usedAgain)
                EXPECT_EQ(window->geometry(), place.kept) << "opens at " << where(window.get());
            else
                shoot(QStringLiteral("%1 kept %2").arg(QString::fromLatin1(kind.name), QString::fromLatin1(place.why)));
            ASSERT_TRUE(window->windowHandle());
            if (kind.standsApart)
                EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << "a terminal's window has a taskbar button of its own";
            else
                EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle()) << "not kept above the main window";
        }
        // A panel comes to take 200 px at the foot (or the top) while the window shows there.
        const struct {
            QRect kept;
            QRect smaller;
            const char *why;
        } panels[] = {
            {QRect(QPoint(work.right() - 8 - size.width(), work.bottom() - 8 - size.height()), size), QRect(0, 0, work.width(), work.height() - 200),
             "a panel at the foot"},
            {QRect(QPoint(work.right() - 8 - size.width(), 40), size), QRect(0, 200, work.width(), work.height() - 200), "a panel at the top"},
        };
        for (const auto &panel : panels) {
            SCOPED_TRACE(panel.why);
            keepPlace(kind, form, panel.kept);
            std::unique_ptr<QWidget> window(reopen(kind));
            ASSERT_TRUE(announceWorkArea(panel.smaller));
            EXPECT_TRUE(QTest::qWaitFor([&] { return wholeOn(panel.smaller, window.get()); }, 5000)) << "stays at " << where(window.get());
            ASSERT_TRUE(announceWorkArea(work));
        }
    }
}

// The Cameras window beside the weighing screen after the Map, a modal window of its own, opened
// and closed, and after the operator clicks the main window: stacked above the main window still
// (it fell below the maximised main window, and nothing brought it back).
TEST_F(OwnWindowsStayOnScreen, TheCamerasWindowStaysAboveTheMainWindowAfterTheMap)
{
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    std::unique_ptr<TFormIPCamera> cameras(new TFormIPCamera(form));
    cameras->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cameras.get(), 10000));
    {
        std::unique_ptr<TFormMap> map(Ui::Create<TFormMap>(nullptr));
        QTimer closes;
        closes.callOnTimeout([&] {
            if (map->isVisible() && QTest::qWaitForWindowExposed(map.get(), 0))
                map->close();
        });
        closes.start(50);
        map->ShowModal();
    }
    settle();
    // The operator clicks the main window's free space, through the X server.
    const QPoint free = form->mapToGlobal(QPoint(form->width() / 2, form->height() - 40));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(free.x()), QString::number(free.y()),
                                                            QStringLiteral("click"), QStringLiteral("1")}), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }, 10000));
    // The window manager's stacking, bottom to top.
    const auto stackedAbove = [&] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        xprop.waitForFinished(5000);
        const QString stacking = QString::fromLatin1(xprop.readAllStandardOutput());
        QList<WId> order;
        for (const QString &id : stacking.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            order << id.trimmed().toULongLong(nullptr, 16);
        return order.indexOf(cameras->windowHandle()->winId()) > order.indexOf(form->windowHandle()->winId())
               && order.indexOf(form->windowHandle()->winId()) >= 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(stackedAbove, 5000)) << "the Cameras window is stacked below the main window";
    EXPECT_TRUE(cameras->isVisible());
    EXPECT_TRUE(wholeOn(workArea(), cameras.get())) << where(cameras.get());
    shoot(QStringLiteral("Cameras after the Map and a click on the main window"));
}

// Two monitors side by side, as a scale house has them: the office's of 1366 x 768 at the left
// (the primary one) and a notebook's of 1024 x 600 at its right. The X server of the tests gives
// the toolkit one screen only (its RandR has one output, and the toolkit reads no Xinerama), so
// the program runs here on the toolkit's own platform without a window manager, given the
// monitors by a configuration file: "two" both, "one" the left one alone, as after a restart with
// the right one unplugged.
class OwnWindowsOnTwoMonitors : public testing::Test, public ProgramOnANewSite {
protected:
    static QString monitors() { return qEnvironmentVariable("VENDREL_TEST_MONITORS"); }
    void SetUp() override
    {
        if (monitors().isEmpty())
            return;
        ASSERT_EQ(QGuiApplication::screens().size(), monitors() == QLatin1String("two") ? 2 : 1) << "the toolkit was given its monitors";
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    static QRect left() { return QRect(0, 0, 1366, 768); }
    static QRect right() { return QRect(1366, 0, 1024, 600); }
    // The test once more in a child process, on the monitors given.
    static OnXRun runOn(const QString &which, const QList<QRect> &screens)
    {
        QTemporaryDir folder;
        QJsonArray list;
        for (int i = 0; i < screens.size(); ++i)
            list.append(QJsonObject{{"name", QStringLiteral("Monitor %1").arg(i + 1)}, {"x", screens[i].x()}, {"y", screens[i].y()},
                                    {"width", screens[i].width()}, {"height", screens[i].height()}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1.0}});
        QFile file(folder.filePath(QStringLiteral("monitors.json")));
        if (!file.open(QIODevice::WriteOnly))
            return {false, QStringLiteral("no file for the monitors")};
        file.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson());
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + file.fileName());
        environment.insert(QStringLiteral("VENDREL_TEST_MONITORS"), which);
        return RunCurrentTestInChild(environment);
    }
    static QScreen *monitorAt(const QRect &area)
    {
        for (QScreen *monitor : QGuiApplication::screens())
            if (monitor->geometry() == area)
                return monitor;
        return nullptr;
    }
    // The place the site gave the window, kept in its settings file as the program keeps it.
    void keepPlace(const OwnWindow &kind, const QRect &place)
    {
        std::unique_ptr<QWidget> window(kind.open(form));
        window->setGeometry(place);
        window->findChild<Ui::PropertiesStore *>()->StoreTo();
    }
    QWidget *open(const OwnWindow &kind)
    {
        QWidget *window = kind.open(form);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        settle();
        return window;
    }
    static std::string where(const QWidget *window)
    {
        const QRect r = window->frameGeometry();
        return QStringLiteral("%1,%2 %3x%4 on %5")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(window->screen() ? window->screen()->name() : QStringLiteral("no monitor"))
            .toStdString();
    }
    // A picture of the monitor: the main window and the window above it where they stand (the
    // platform draws no desktop of its own).
    void shoot(QScreen *monitor, QWidget *window, const QString &name) const
    {
        const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (shots.isEmpty() || !monitor)
            return;
        QPixmap picture(monitor->geometry().size());
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        for (QWidget *shown : {static_cast<QWidget *>(form), window}) {
            const QPoint at = shown->geometry().topLeft() - monitor->geometry().topLeft();
            painter.drawPixmap(at, shown->grab());
            painter.setPen(Qt::black);
            painter.drawRect(QRect(at, shown->size()).adjusted(-1, -1, 0, 0));
        }
        painter.end();
        QDir().mkpath(shots);
        picture.save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(OwnWindowsOnTwoMonitors, EachOpensOnTheMonitorOfTheMainWindowAndKeepsNoPlaceOnAMonitorGone)
{
    if (monitors().isEmpty()) {
        const OnXRun two = runOn(QStringLiteral("two"), {left(), right()});
        EXPECT_TRUE(two.passed) << two.output.toStdString();
        const OnXRun one = runOn(QStringLiteral("one"), {left()});
        EXPECT_TRUE(one.passed) << one.output.toStdString();
        return;
    }
    if (monitors() == QLatin1String("two")) {
        // The main window on the right monitor, its whole work area.
        QScreen *second = monitorAt(right());
        ASSERT_NE(second, nullptr);
        const QRect outer = form->frameGeometry(), inner = form->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom());
        form->setGeometry(second->availableGeometry().marginsRemoved(frame));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->screen() == second; }, 5000)) << "the main window is on " << form->screen()->name().toStdString();
        for (const OwnWindow &kind : ownWindows) {
            SCOPED_TRACE(kind.name);
            const QSize size = OpenSizeOf(kind, form);
            const struct {
                QRect kept; // none: the window was never placed
                bool usedAgain;
                const char *why;
            } places[] = {
                {QRect(), false, "never placed"},
                {QRect(QPoint(48, 70), size.boundedTo(QSize(1366 - 96, 768 - 140))), kind.standsApart, "a place on the left monitor"},
                {QRect(QPoint(1366 + 40, 60), size.boundedTo(right().size() - QSize(80, 120))), true, "a place on the main window's monitor"},
            };
            for (const auto &place : places) {
                SCOPED_TRACE(place.why);
                if (place.kept.isValid())
                    keepPlace(kind, place.kept);
                std::unique_ptr<QWidget> window(open(kind));
                if (place.usedAgain) {
                    EXPECT_EQ(window->geometry(), place.kept) << "opens at " << where(window.get());
                } else {
                    EXPECT_EQ(window->screen(), second) << "opens at " << where(window.get());
                    EXPECT_TRUE(second->availableGeometry().contains(window->frameGeometry())) << "opens at " << where(window.get());
                }
                ASSERT_TRUE(window->windowHandle());
                if (kind.standsApart)
                    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << "a terminal's window has a taskbar button of its own";
                else
                    EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle()) << "not kept above the main window";
                if (!place.kept.isValid())
                    shoot(second, window.get(), QStringLiteral("two-monitors %1 beside the main window on the right monitor").arg(QString::fromLatin1(kind.name)));
            }
        }
        return;
    }
    // After a restart with the right monitor unplugged: the places kept on it are not used.
    QScreen *first = QGuiApplication::primaryScreen();
    for (const OwnWindow &kind : ownWindows) {
        SCOPED_TRACE(kind.name);
        const QSize size = OpenSizeOf(kind, form);
        keepPlace(kind, QRect(QPoint(1366 + 40, 60), size.boundedTo(right().size() - QSize(80, 120))));
        std::unique_ptr<QWidget> window(open(kind));
        EXPECT_EQ(window->screen(), first) << "opens at " << where(window.get());
        EXPECT_TRUE(first->availableGeometry().contains(window->frameGeometry())) << "opens at " << where(window.get());
        if (!kind.standsApart)
            EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle()) << "not kept above the main window";
    }
}

} // namespace
