/*
 * Checks where alerts, errors and progress messages end up and how they are grouped. The tests
 * call the alert helper and then read the messages collected in the first window of its manager.
 * One test replaces the system's notification presenter to catch what would be shown there, and
 * the last one covers the dialog class that can be installed for message dialogs. The presenter
 * and the dialog class are global settings, so each is put back to null within its test.
 */
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Dialogs/Notification.h"

namespace {

// The test framework builds a new fixture for each test, so a test starts with its own helper and
// manager and finds no messages of another test.
class DMAlertWindowHelpersTest : public testing::Test {
protected:
    TDMAlertWindowHelpers alerts;
    Ui::AlertWindowManager *manager() { return alerts.dxAlertWindowManager1; }
};

TEST_F(DMAlertWindowHelpersTest, AlertsInQuickSuccessionGatherInOneWindowShowingTheLast)
{
    // The last argument chooses the route: false adds the message to the manager's window, true
    // sends a system notification, as a later test shows.
    alerts.ShowAlert("Tickets", "Ticket 1 added", 1, false);
    alerts.ShowAlert("Tickets", "Ticket 2 added", 1, false);
    alerts.ShowAlert("Scale", "No weight from the indicator", 2, false);
    ASSERT_EQ(manager()->count(), 1);
    Ui::AlertWindow *window = manager()->window(0);
    EXPECT_EQ(window->messages().size(), 3);
    // Indexes count from 0, so the last of three messages is 2.
    EXPECT_EQ(window->currentMessageIndex(), 2);
    EXPECT_EQ(window->shownCaption(), "Scale");
    EXPECT_EQ(window->shownText(), "No weight from the indicator");
    // The window must not take the keyboard focus from the form the user is typing in.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
}

// A database update tells each of its steps in the same words: the window holds them as one
// message, not as pages "28 of 28" of the same text; the same words after other news are news
// again. A message of another kind (a refusal told on each press) is paged each time.
TEST_F(DMAlertWindowHelpersTest, TheSameDatabaseProgressStraightAfterItselfIsNotPagedAgain)
{
    const QString updating = "Updating the database to this version of the program";
    for (int step = 0; step < 28; ++step)
        alerts.ShowDatabaseProgress(updating, TDMAlertWindowHelpers::ImageDatabase);
    ASSERT_EQ(manager()->count(), 1);
    Ui::AlertWindow *window = manager()->window(0);
    EXPECT_EQ(window->messages().size(), 1);
    EXPECT_EQ(window->shownCaption(), "Database");
    alerts.ShowAlert("Tickets", "Ticket 1 added", 1, false);
    alerts.ShowDatabaseProgress(updating, TDMAlertWindowHelpers::ImageDatabase);
    // The 28 equal calls left 1 message, the ticket alert made it 2, and the repeated progress
    // text makes it 3, because the message straight before it is now a different one.
    ASSERT_EQ(window->messages().size(), 3);
    EXPECT_EQ(window->messages().at(2).text, updating);
    EXPECT_EQ(window->currentMessageIndex(), 2);
    alerts.ShowError("", "Email has not been sent.", false);
    alerts.ShowError("", "Email has not been sent.", false);
    // Two equal errors in a row both count: 3 + 2 = 5.
    EXPECT_EQ(window->messages().size(), 5);
}

TEST_F(DMAlertWindowHelpersTest, EmptyCaptionsBecomeDatabaseAndErrorButStayEmptyForAlerts)
{
    alerts.ShowMessage("", "Connection restored", TDMAlertWindowHelpers::ImageDatabase, false);
    alerts.ShowError("", "Cannot open the port", false);
    alerts.ShowAlert("", "Plain", 1, false);
    const QList<Ui::AlertMessage> &messages = manager()->window(0)->messages();
    // Three messages in one window show that the kinds share it, so the indexes below follow the
    // order of the calls.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.at(0).caption, "Database");
    EXPECT_EQ(messages.at(1).caption, "Error");
    EXPECT_EQ(messages.at(1).imageIndex, TDMAlertWindowHelpers::ImageError);
    EXPECT_EQ(messages.at(2).caption, "");
}

TEST_F(DMAlertWindowHelpersTest, ShowingAnAlertHandlesNoOtherPendingEvent)
{
    // A caller freed by a pending event while it waits for the alert would go on in freed memory.
    QPointer<QObject> caller = new QObject;
    // Two kinds of work are now pending, a deferred deletion and a timer of zero length. If
    // ShowAlert ran an event loop, either could be carried out inside the call.
    caller->deleteLater();
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    alerts.ShowAlert("Export", "Done", 1, false);
    EXPECT_FALSE(caller.isNull());
    EXPECT_FALSE(timerRan);
    // Delivers the deferred deletion by hand. It proves that the deletion was really pending
    // during the alert, and it frees the object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(caller.isNull());
}

TEST_F(DMAlertWindowHelpersTest, ASystemNotificationCarriesTheProductTitleAndOneLineBody)
{
    QList<Ui::Notification> shown;
    // The presenter holds a reference to the local list, so it has to be taken out before the list
    // goes out of scope.
    Ui::SetNotificationPresenter([&](const Ui::Notification &n) {
        shown.append(n);
        return true;
    });
    alerts.ShowAlert("ignored", "Ticket 12\nprinted", 1, true);
    Ui::SetNotificationPresenter(nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).title, "Vendrel 3.2");
    EXPECT_EQ(shown.at(0).name, "Vendrel 3.2");
    // The line break in the text becomes a space, and the caption passed in is replaced by the
    // program's own title.
    EXPECT_EQ(shown.at(0).body, "Ticket 12 printed");
    EXPECT_EQ(manager()->count(), 0);
}

TEST(CustomMessageDialogForm, DialogsBuiltWhileItIsInstalledSetTheMessageOffBy8Pixels)
{
    // Built before the custom class is installed, this dialog gives the offset of 0 to compare
    // with.
    std::unique_ptr<Ui::MessageDialogForm> plain(Ui::CreateMessageDialog("x", Ui::MsgDlgType::Information, Ui::mbOK));
    EXPECT_EQ(plain->messageHostLeftOffset(), 0);
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    std::unique_ptr<Ui::MessageDialogForm> own(Ui::CreateMessageDialog("[B]x[/B]", Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo));
    // Later dialogs get the default class again. The dialog already built keeps its own class,
    // which the cast below confirms.
    Ui::SetMessageDialogFormClass(nullptr);
    EXPECT_NE(dynamic_cast<TCustomMessageDialogForm *>(own.get()), nullptr);
    EXPECT_EQ(own->messageHost()->objectName(), "lcMessageHost");
    EXPECT_EQ(own->messageHostLeftOffset(), 8);
    EXPECT_NE(own->button(Ui::mbYes), nullptr);
    EXPECT_EQ(own->button(Ui::mbOK), nullptr);
}

} // namespace
