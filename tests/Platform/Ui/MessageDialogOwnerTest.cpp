// A message asked while an alert window is up: the alert closes itself on its timer, and the
// message stays until the user answers it.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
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

} // namespace
