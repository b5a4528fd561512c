// A message asked while a window that goes by itself is up (an alert on its timer, the progress
// window of work beside the window's thread) stays until the user answers it.
#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ProgressBeside.h"
#include "support/WaitFor.h"

namespace {

TEST(MessageDialogOwner, AnAlertThatClosesWhileAMessageIsOpenLeavesTheMessageToBeAnswered)
{
    Ui::AlertWindowManager alerts;
    QPointer<Ui::AlertWindow> alert = alerts.show(QStringLiteral("Truck"), QStringLiteral("Truck T1 added"), -1);
    ASSERT_TRUE(alert);
    // The alert is the active window when the message opens (as a desktop may make it).
    alert->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == alert; })) << "the alert is active";

    bool answered = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget()) != nullptr; }))
            << "the message opens";
        // The alert's display time ends while the user reads.
        alert->close();
        ASSERT_TRUE(WaitFor([&] { return alert.isNull(); })) << "the alert goes";
        auto *message = qobject_cast<Ui::MessageDialogForm *>(QApplication::activeModalWidget());
        ASSERT_NE(message, nullptr) << "the message is still open";
        answered = true;
        message->press(Ui::mbYes);
    });
    const int result = Ui::MessageDlg(QStringLiteral("Print the ticket?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, Ui::mrYes) << "the user's answer, not one the closing alert gave";
}

// The database's preparation: a step beside the window's thread takes long enough for its
// progress window to show, and the window's thread asks its next question the moment the step
// is over (a module's message after making its tables). The progress window closes at the next
// turn of the queue, inside that question: the question is still there to be answered.
TEST(MessageDialogOwner, TheProgressWindowOfStepsThatEndsWhileAMessageIsOpenLeavesTheMessageToBeAnswered)
{
    QWidget site;
    site.setWindowTitle(QStringLiteral("Vendrel"));
    site.show();
    site.activateWindow();
    WorkerOnThread worker;
    // The step lasts until its progress window has shown and the window system has had its turn
    // to make it the active window, as a desktop does.
    QSemaphore shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QProgressDialog *window = ShownProgressWindow()) {
            watch.stop();
            WaitFor([&] { return QApplication::activeWindow() == window; }, 500);
            shown.release();
        }
    });
    watch.start(10);
    Ui::RunStepBeside(worker.worker(), QStringLiteral("Database"), QStringLiteral("Preparing the database..."),
                      [&] { ASSERT_TRUE(shown.tryAcquire(1, 20000)) << "no progress window while the step waits"; });
    watch.stop();

    // The user answers as soon as the message has shown.
    DialogAnswerer user(Ui::mbYes);
    const int result = Ui::MessageDlg(QStringLiteral("Print the ticket?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Print the ticket?")}) << "the message went before the user saw it";
    EXPECT_EQ(result, Ui::mrYes) << "the user's answer, not one the closing progress window gave";
    EXPECT_TRUE(WaitFor([&] { return ShownProgressWindow() == nullptr; })) << "the progress window goes once the steps are over";
}

} // namespace

namespace {

// A termination waits for the database's preparation; a question asked after the preparation,
// on the way to the ending, would wait for an answer nobody gives.
TEST(MessageDialogWhileEnding, AQuestionAskedOnceTheProgramEndsGoesAsCancelledWithoutShowing)
{
    Ui::SetTerminating(true);
    const auto restore = qScopeGuard([] { Ui::SetTerminating(false); });
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget()) {
            shown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    watch.start(10);
    EXPECT_EQ(Ui::MessageDlg(QStringLiteral("Keep the changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo), Ui::mrNo);
    EXPECT_EQ(Ui::MessageDlg(QStringLiteral("The default measurement system is Metric."), Ui::MsgDlgType::Information, Ui::mbOK),
              Ui::mrCancel);
    EXPECT_FALSE(shown);
}

} // namespace
