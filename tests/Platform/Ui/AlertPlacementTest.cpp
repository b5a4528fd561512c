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
#include <gtest/gtest.h>

#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "support/Display/PrivateXServer.h"
#include "support/Display/WindowFit.h"

namespace {

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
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
        const PrivateXServer x(PrivateXServer::WindowManager::Openbox, SmallScreen);
        ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        const OnXRun run = RunCurrentTestInChild(environment);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), SmallScreen);
    Ui::AlertWindowManager alerts;
    alerts.setDisplayTime(60000);
    QPointer<Ui::AlertWindow> before = alerts.show(QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(before));
    QTest::qWait(500);
    const QPoint corner = before->pos();
    EXPECT_LT(area.right() - before->frameGeometry().right(), 40) << "the alert is not in the right corner";
    EXPECT_LT(area.bottom() - before->frameGeometry().bottom(), 40) << "the alert is not in the bottom corner";

    Wizard wizard;
    wizard.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard.dialog));
    QTest::qWait(300);
    // The wizard reaches the alerts' corner: the test means something only when it does.
    ASSERT_TRUE(wizard.dialog.frameGeometry().intersects(QRect(corner, alerts.windowSize())));
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "the alert shown before the wizard";

    before->addMessage({QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1});
    alerts.show(QStringLiteral("Truck"), QStringLiteral("Truck T1 added"), -1);
    QTest::qWait(300);
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "") << "alerts shown while the wizard waits";
    for (int i = 0; i < alerts.count(); ++i)
        EXPECT_TRUE(area.contains(alerts.window(i)->frameGeometry())) << "alert " << i << " off the screen";

    wizard.dialog.accept();
    QTest::qWait(500);
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before->pos(), corner) << "the first alert did not go back to its corner";
}

// A dialog that waits without having the focus yet (the window manager gives it later on a busy
// machine, or not at all) has the alerts off its buttons from the moment it shows.
TEST(AlertPlacement, AlertsKeepOffTheButtonsOfADialogThatWaitsBeforeItHasTheFocus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const PrivateXServer x(PrivateXServer::WindowManager::Openbox, SmallScreen);
        ASSERT_FALSE(x.display().isEmpty()) << x.errorText().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        const OnXRun run = RunCurrentTestInChild(environment);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    Ui::AlertWindowManager alerts;
    alerts.setDisplayTime(60000);
    QPointer<Ui::AlertWindow> shown = alerts.show(QStringLiteral("Database"), QStringLiteral("Preparing the database"), -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    QTest::qWait(300);
    const QPoint corner = shown->pos();
    // The focus that the window manager gives the wizard is not heard: as if it came late.
    ASSERT_TRUE(QObject::disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, &alerts, nullptr));

    Wizard wizard;
    wizard.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard.dialog));
    QTest::qWait(500);
    ASSERT_TRUE(wizard.dialog.frameGeometry().intersects(QRect(corner, alerts.windowSize())));
    EXPECT_EQ(wizard.coveredBy(alerts).join(QStringLiteral(", ")).toStdString(), "");
}

} // namespace
