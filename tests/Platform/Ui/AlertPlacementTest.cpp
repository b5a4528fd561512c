// The alerts in the corner of the screen never cover the buttons of a dialog that waits for its
// answer: on a small screen a large dialog (the first start's wizard) reaches the corner where
// the alerts stack, and its Next would be under them.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "support/Display/RunOnX.h"
#include "support/Display/WindowFit.h"

namespace {

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// On a busy machine the window manager frames, places and activates a window, and the alerts
// answer the dialog's place, a while after the window shows: each step waits for what it looks
// at, the window's showing and activation too (the toolkit's own five seconds ran out on a
// machine busy starting a label of tests).
constexpr int SettleMs = 30000;

// The alert's place once it stands in the screen's bottom right corner and stays there.
std::optional<QPoint> inItsCorner(const QWidget *alert, const QRect &area)
{
    QPoint last(-1, -1);
    bool held = false;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QRect frame = alert->frameGeometry();
            const bool inCorner = area.right() - frame.right() < 40 && area.bottom() - frame.bottom() < 40;
            held = inCorner && alert->pos() == last;
            last = alert->pos();
            if (!held)
                QTest::qWait(100);
            return held;
        },
        SettleMs);
    return settled ? std::optional<QPoint>(last) : std::nullopt;
}

// A wizard nearly as large as the small screen, its buttons in its bottom right corner.
struct Wizard {
    QDialog dialog;
    QList<QPushButton *> buttons;
    QLabel *title = new QLabel(QStringLiteral("Welcome"));

    Wizard()
    {
        dialog.setWindowTitle(QStringLiteral("Getting Started"));
        dialog.setModal(true);
        auto *layout = new QVBoxLayout(&dialog);
        auto *header = new QHBoxLayout;
        header->addWidget(title);
        header->addStretch(1);
        layout->addLayout(header);
        layout->addStretch(1);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        for (const char *text : {"< Back", "Next >", "Cancel"}) {
            auto *button = new QPushButton(QLatin1String(text));
            row->addWidget(button);
            buttons << button;
        }
        layout->addLayout(row);
        dialog.resize(900, 520);
    }

    QStringList coveredBy(const Ui::AlertWindowManager &alerts) const
    {
        QStringList covered;
        for (int i = 0; i < alerts.count(); ++i)
            for (const QPushButton *button : buttons)
                if (alerts.window(i)->frameGeometry().intersects(onScreen(button)))
                    covered << QStringLiteral("alert %1 over %2").arg(i).arg(button->text());
        // The page's own words stay readable where the screen leaves room beside them.
        for (int i = 0; i < alerts.count(); ++i)
            if (alerts.window(i)->frameGeometry().intersects(onScreen(title)))
                covered << QStringLiteral("alert %1 over %2").arg(i).arg(title->text());
        return covered;
    }
};

// Shown before and while the dialog waits, the alerts keep off its buttons; once it is answered
// they stack in their corner again.
TEST(AlertPlacement, AlertsKeepOffTheButtonsOfADialogThatWaitsOnASmallScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), SmallScreen);
    Ui::AlertWindowManager alerts;
    alerts.setDisplayTime(60000);
    QPointer<Ui::AlertWindow> before = alerts.show(QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(before, SettleMs));
    const std::optional<QPoint> placed = inItsCorner(before, area);
    ASSERT_TRUE(placed.has_value()) << "the alert is not in the bottom right corner: " << before->frameGeometry().x() << ","
                                    << before->frameGeometry().y() << " " << before->frameGeometry().width() << "x"
                                    << before->frameGeometry().height();
    const QPoint corner = *placed;

    Wizard wizard;
    wizard.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard.dialog, SettleMs));
    // The wizard reaches the alerts' corner: the test means something only when it does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.dialog.frameGeometry().intersects(QRect(corner, alerts.windowSize())); }, SettleMs));
    (void)QTest::qWaitFor([&] { return wizard.coveredBy(alerts).isEmpty(); }, SettleMs);
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "the alert shown before the wizard";

    before->addMessage({QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1});
    alerts.show(QStringLiteral("Truck"), QStringLiteral("Truck T1 added"), -1);
    ASSERT_EQ(alerts.count(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alerts.window(1), SettleMs));
    (void)QTest::qWaitFor([&] { return wizard.coveredBy(alerts).isEmpty(); }, SettleMs);
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "alerts shown while the wizard waits";
    for (int i = 0; i < alerts.count(); ++i)
        EXPECT_TRUE(area.contains(alerts.window(i)->frameGeometry())) << "alert " << i << " off the screen";

    wizard.dialog.accept();
    (void)QTest::qWaitFor([&] { return !before.isNull() && before->pos() == corner; }, SettleMs);
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before->pos(), corner) << "the first alert did not go back to its corner";
}

// A dialog that waits without having the focus yet (the window manager gives it later on a busy
// machine, or not at all) has the alerts off its buttons from the moment it shows.
TEST(AlertPlacement, AlertsKeepOffTheButtonsOfADialogThatWaitsBeforeItHasTheFocus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    Ui::AlertWindowManager alerts;
    alerts.setDisplayTime(60000);
    QPointer<Ui::AlertWindow> shown = alerts.show(QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, SettleMs));
    const std::optional<QPoint> placed = inItsCorner(shown, QGuiApplication::primaryScreen()->availableGeometry());
    ASSERT_TRUE(placed.has_value()) << "the alert is not in the bottom right corner";
    const QPoint corner = *placed;
    // The focus that the window manager gives the wizard is not heard: as if it came late.
    ASSERT_TRUE(QObject::disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, &alerts, nullptr));

    Wizard wizard;
    wizard.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard.dialog, SettleMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.dialog.frameGeometry().intersects(QRect(corner, alerts.windowSize())); }, SettleMs));
    (void)QTest::qWaitFor([&] { return wizard.coveredBy(alerts).isEmpty(); }, SettleMs);
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "");
}

// A window the user works in that waits for no answer (the main window maximised over a page:
// Settings > System detecting the serial ports, the first start reading its lists) has its buttons
// and values in the corner where the alerts stack: the alert stands where it covers none of them,
// whether it shows before the window is active or after.
struct Page {
    QWidget window;
    QList<QWidget *> covered;

    // Buttons at the foot on the right, values down the right edge, as a settings page has them.
    Page()
    {
        window.setWindowTitle(QStringLiteral("Vendrel"));
        auto *layout = new QVBoxLayout(&window);
        for (const char *text : {"Address: 192.0.2.17", "Memory: 2,048 MB", "Serial ports: /dev/ttyS0"}) {
            auto *row = new QHBoxLayout;
            row->addStretch(1);
            auto *value = new QLabel(QLatin1String(text));
            row->addWidget(value);
            layout->addLayout(row);
            covered << value;
        }
        layout->addStretch(1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (const char *text : {"Save", "Cancel"}) {
            auto *button = new QPushButton(QLatin1String(text));
            buttons->addWidget(button);
            covered << button;
        }
        layout->addLayout(buttons);
    }
    QStringList coveredBy(const Ui::AlertWindowManager &alerts) const
    {
        QStringList faults;
        for (int i = 0; i < alerts.count(); ++i)
            for (const QWidget *part : covered)
                if (alerts.window(i)->frameGeometry().intersects(onScreen(part)))
                    faults << QStringLiteral("alert %1 over \"%2\"").arg(i).arg(part->property("text").toString());
        return faults;
    }
};

TEST(AlertPlacement, AlertsKeepOffTheButtonsAndValuesOfTheWindowTheUserWorksIn)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool alertFirst : {true, false}) {
        SCOPED_TRACE(alertFirst ? "the alert shown before the page is active" : "the alert shown over the active page");
        Ui::AlertWindowManager alerts;
        alerts.setDisplayTime(60000);
        if (alertFirst) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(alerts.show(QStringLiteral("Database"), QStringLiteral("Reading the lists"), -1), SettleMs));
        }
        Page page;
        page.window.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.window, SettleMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.window.frameGeometry().size() == area.size(); }, SettleMs));
        alerts.show(QString(), QStringLiteral("Detecting serial ports"), -1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alerts.window(alerts.count() - 1), SettleMs));
        (void)QTest::qWaitFor([&] { return page.coveredBy(alerts).isEmpty(); }, SettleMs);
        EXPECT_EQ(page.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "");
        for (int i = 0; i < alerts.count(); ++i) {
            EXPECT_TRUE(area.contains(alerts.window(i)->frameGeometry())) << "alert " << i << " off the screen";
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(alerts.window(i)->frameGeometry().intersects(alerts.window(j)->frameGeometry())) << "alerts " << j << " and " << i;
        }
        // The page goes on to its next step while the alert shows: a button comes up where the
        // alert stands, and the alert gives way to it.
        Ui::AlertWindow *last = alerts.window(alerts.count() - 1);
        auto *next = new QPushButton(QStringLiteral("Next >"), &page.window);
        next->setGeometry(QRect(page.window.mapFromGlobal(last->frameGeometry().topLeft()), QSize(120, 40)));
        next->show();
        page.covered << next;
        (void)QTest::qWaitFor([&] { return page.coveredBy(alerts).isEmpty(); }, SettleMs);
        EXPECT_EQ(page.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "after the page changed";
        // Then a caption under the alert, empty until now, gets its words (nothing shows, moves
        // or grows but the words): the alert gives way to them too.
        last = alerts.window(alerts.count() - 1);
        const QString words = QStringLiteral("Found: /dev/ttyS0 /dev/ttyUSB0");
        auto *found = new QLabel(&page.window);
        // As large as its words will be, so that what the alert must keep off is the label.
        found->setGeometry(QRect(page.window.mapFromGlobal(last->frameGeometry().topLeft()), QLabel(words).sizeHint()));
        found->show();
        QApplication::processEvents();
        found->setText(words);
        page.covered << found;
        (void)QTest::qWaitFor([&] { return page.coveredBy(alerts).isEmpty(); }, SettleMs);
        EXPECT_EQ(page.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "after a caption got its words";
    }
}

// A window of the program's own stands in the screen's corner over the page (the Cameras window
// over the main window): an alert that keeps off the page's buttons must not settle over that
// window's title bar, where the user takes it to drag it away.
TEST(AlertPlacement, AlertsKeepOffTheTitleBarOfAWindowInTheCorner)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Page page;
    page.window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.window, SettleMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.window.frameGeometry().size() == area.size(); }, SettleMs));
    QWidget cameras(&page.window, Qt::Tool);
    cameras.setWindowTitle(QStringLiteral("Cameras"));
    cameras.setGeometry(QRect(QPoint(area.right() - 290, area.bottom() - 300), QSize(280, 260)));
    cameras.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cameras, SettleMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cameras.geometry().top() > cameras.frameGeometry().top(); }, SettleMs)) << "never framed";
    const auto titleBar = [&] {
        const QRect frame = cameras.frameGeometry();
        return QRect(frame.left(), frame.top(), frame.width(), cameras.geometry().top() - frame.top());
    };
    Ui::AlertWindowManager alerts;
    alerts.setDisplayTime(60000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alerts.show(QStringLiteral("Database"), QStringLiteral("Reading the lists"), -1), SettleMs));
    const auto overTheTitle = [&] { return alerts.window(0)->frameGeometry().intersects(titleBar()); };
    // The alert moves as it settles: it is judged once it has stood still a while.
    QPoint last(-1, -1);
    (void)QTest::qWaitFor(
        [&] {
            const bool still = alerts.window(0)->pos() == last;
            last = alerts.window(0)->pos();
            QTest::qWait(300);
            return still && !overTheTitle();
        },
        SettleMs);
    EXPECT_FALSE(overTheTitle()) << "the alert stands over the Cameras title bar";
    EXPECT_TRUE(area.contains(alerts.window(0)->frameGeometry())) << "the alert is off the screen";
}

// A driver's station (a kiosk, an unattended terminal) is never covered by an operator's alert:
// beside a station that leaves room the alert stands off it; where the station fills the screen,
// or comes up over an alert already shown, no alert shows and the held messages go to the
// manager's receiver, each once.
TEST(AlertPlacement, AlertsNeverStandOverADriversStation)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const OnXRun run = RunCurrentTestOnDesktop(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *name;
        QRect station;
        bool stationFirst;
        bool alertShows;
    };
    const QRect rightHalf(area.center().x(), area.top(), area.width() / 2, area.height());
    const Case cases[] = {
        {"a station that fills the screen", area, true, false},
        {"a station in the right half of the screen", rightHalf, true, true},
        {"a station that comes up over an alert shown", area, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ui::AlertWindowManager alerts;
        alerts.setDisplayTime(60000);
        QStringList held;
        alerts.setHeldAlertReceiver([&](const Ui::AlertMessage &message) { held << message.caption + QLatin1String(": ") + message.text; });
        QWidget window;
        window.setWindowFlag(Qt::FramelessWindowHint);
        auto *station = new QPushButton(QStringLiteral("Weigh In"), &window);
        Ui::KeepAlertsOff(station);
        const auto showStation = [&] {
            window.setGeometry(c.station);
            station->setGeometry(QRect(QPoint(0, 0), c.station.size()));
            window.show();
            return QTest::qWaitForWindowExposed(&window, SettleMs) && QTest::qWaitFor([&] { return window.geometry() == c.station; }, SettleMs);
        };
        const auto whereTheStationStands = [&] {
            const QRect at = window.geometry();
            return QStringLiteral("put at %1,%2 %3x%4, stands at %5,%6 %7x%8 (frame %9,%10), exposed %11")
                .arg(c.station.x()).arg(c.station.y()).arg(c.station.width()).arg(c.station.height())
                .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                .arg(window.windowHandle() && window.windowHandle()->isExposed())
                .toStdString();
        };
        if (c.stationFirst) {
            ASSERT_TRUE(showStation()) << "the station never stood where it was put: " << whereTheStationStands();
        }
        QPointer<Ui::AlertWindow> shown = alerts.show(QStringLiteral("Connect"), QStringLiteral("Connected to: scales on db1"), -1);
        if (!c.stationFirst) {
            ASSERT_FALSE(shown.isNull());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, SettleMs));
            ASSERT_TRUE(showStation()) << "the station never stood where it was put: " << whereTheStationStands();
        }
        const auto overTheStation = [&] { return !shown.isNull() && shown->isVisible() && shown->frameGeometry().intersects(c.station); };
        if (c.alertShows) {
            ASSERT_FALSE(shown.isNull());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, SettleMs));
            (void)QTest::qWaitFor([&] { return !overTheStation(); }, SettleMs);
            EXPECT_FALSE(overTheStation()) << "the alert stands over the station";
            EXPECT_TRUE(area.contains(shown->frameGeometry())) << "the alert is off the screen";
            EXPECT_EQ(held.join(QStringLiteral("; ")).toStdString(), "");
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull() || !shown->isVisible(); }, SettleMs)) << "the alert shows over the station";
            EXPECT_EQ(alerts.count(), 0);
            EXPECT_EQ(held.join(QStringLiteral("; ")).toStdString(), "Connect: Connected to: scales on db1");
        }
    }
}

} // namespace
