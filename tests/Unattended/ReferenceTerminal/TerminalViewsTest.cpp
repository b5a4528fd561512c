/*
 * Drives the real terminal frame with mouse clicks, weights and database rows, and reads the
 * outcome back from its widgets, wizard pages and settings files. A test sets its command line in
 * arguments before open() builds the frame, then weigh(0) brings the wizard to the vehicle page,
 * where the checks begin. Dropping the frame and opening again stands for a restart, so what
 * carries over has to come from the settings on disk.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QUuid>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "TerminalFixture.h"

namespace {

using Button = Ui::WizardControl::Button;
using Page = TFrameUnattendedTouch2::Page;

class TerminalViews : public TerminalFixture {
protected:
    // The name carries its own underscore: "_north" gives kioskName() followed by
    // "_north_settings.ini", and an empty name gives kioskName() followed by "_settings.ini".
    QString settingsFile(const QString &name) const
    {
        return QDir(TDMFolderUtils().GetDefaultSettingsFolder()).filePath(kioskName() + QStringLiteral("%1_settings.ini").arg(name));
    }
};

TEST_P(TerminalViews, ATableViewChosenOnAPageIsShownAgainAfterARestartUnderTheInstanceName)
{
    // Files left by an earlier run would preset the view and spoil both existence checks below.
    for (const QString &name : {QStringLiteral("_north"), QString()})
        QFile::remove(settingsFile(name));
    arguments << QStringLiteral("--name") << QStringLiteral("north");
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageVehicleType);
    QTest::mouseClick(cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton")), Qt::LeftButton);
    // Level 0 is the card view a page starts with, level 1 the table.
    ASSERT_EQ(frame->GridOfPage(Page::PageVehicleType)->activeLevel(), 1);
    // The settings are looked for only once the frame is destroyed, so a write during its teardown
    // is early enough.
    frame.reset();
    EXPECT_TRUE(QFile::exists(settingsFile(QStringLiteral("_north"))));
    EXPECT_FALSE(QFile::exists(settingsFile(QString())));

    open();
    EXPECT_EQ(frame->GridOfPage(Page::PageVehicleType)->activeLevel(), 1) << "the table view again";
    // The choice is kept per page: the page nobody switched still shows its cards.
    EXPECT_EQ(frame->GridOfPage(Page::PageOwner)->activeLevel(), 0);
    frame.reset();
    // Assigning replaces the whole list, so "--name north" is gone and this frame runs as the
    // unnamed instance.
    arguments = {QStringLiteral("vendrel")};
    open();
    EXPECT_EQ(frame->GridOfPage(Page::PageVehicleType)->activeLevel(), 0) << "another instance keeps its own views";
}

TEST_P(TerminalViews, ANameThatIsNoPlainFileNamePartIsRefused)
{
    arguments << QStringLiteral("--name") << QStringLiteral("../north");
    EXPECT_THROW(open(), VdError);
}

TEST_P(TerminalViews, OnALowScreenTheKeyboardTakesTheStatusAreasPlaceUntilItIsPutAway)
{
    open();
    // The swap of status area and keyboard is expected at this low height; a taller frame would
    // make the checks below meaningless.
    ASSERT_EQ(frame->height(), 700);
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    QPushButton *keyboard = frame->dxWizardControl1->customButton(2);
    QTest::mouseClick(keyboard, Qt::LeftButton);
    EXPECT_TRUE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_TRUE(frame->TouchKeyboard1->isEnabled());
    EXPECT_FALSE(frame->dxLayoutGroupTop->isExpanded());
    EXPECT_FALSE(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->isVisibleTo(frame.get()));
    Ui::GridLayoutView *cards = frame->CardViewOfPage(Page::PageVehicleType);
    ASSERT_TRUE(cards->isFindPanelVisible());
    // The keys reach the find panel as plain characters and mark the matching card.
    ASSERT_TRUE(WaitFor([&] { return frame->TouchKeyboard1->isVisible(); }));
    // Qt gives keyboard focus only within the active window; without this focusWidget() would not
    // return the find edit.
    QApplication::setActiveWindow(frame.get());
    cards->findEdit()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), cards->findEdit());
    // Shift holds for one letter only: Shift, q, d must give "Qd", not "QD".
    for (const char *key : {"Shift", "q", "d"})
        QTest::mouseClick(frame->TouchKeyboard1->key(QString::fromLatin1(key)), Qt::LeftButton);
    EXPECT_EQ(cards->findEdit()->text(), "Qd");
    // The order of the two cards is not assumed: if card 0 contains "QD" then qd is 0 and the
    // other card is 1, otherwise the reverse. The typed "Qd" must find "QD", so the search ignores
    // case.
    const int qd = cards->records()->recordCount() > 0 && cards->records()->card(0)->property("text").toString().contains("QD") ? 0 : 1;
    EXPECT_TRUE(cards->records()->isHighlighted(qd));
    EXPECT_FALSE(cards->records()->isHighlighted(1 - qd));

    QTest::mouseClick(keyboard, Qt::LeftButton);
    EXPECT_FALSE(frame->dxLayoutGroupKeyboard->isExpanded());
    EXPECT_FALSE(frame->TouchKeyboard1->isEnabled());
    EXPECT_TRUE(frame->dxLayoutGroupTop->isExpanded());
    EXPECT_FALSE(frame->dxLayoutGroupTop->hasExpandButton());
    EXPECT_TRUE(frame->dxWizardControl1->findChild<QLabel *>(QStringLiteral("WizardTitle"))->isVisibleTo(frame.get()));
    EXPECT_FALSE(cards->isFindPanelVisible());
}

TEST_P(TerminalViews, WithoutTheBidirectionalSwitchAnotherTerminalsTicketChangesNothing)
{
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    // Triggered by hand, the action must neither start the completion timer nor leave the page.
    frame->ActionTicketAdded->trigger();
    EXPECT_FALSE(frame->TimerClearTicketPrinted->isActive());
    EXPECT_EQ(page(), Page::PageVehicleType);
}

// A type of its own lets this test run on PostgreSQL alone, while TerminalViews runs on the whole
// EveryKiosk() set.
class TerminalTwoWay : public TerminalFixture {};

TEST_P(TerminalTwoWay, ATicketOfTodayFromAnotherTerminalSendsTheWaitingTerminalBackToZero)
{
    settings([](TWeighOutSettings &s) { s.OperationCompleteMessageDuration = 1; });
    arguments << QStringLiteral("--bidirectional");
    open();
    weigh(0);
    ASSERT_EQ(page(), Page::PageVehicleType);
    // With the weight at zero the wait for zero ends again at the next tick, so the Zero page may
    // last only a moment: the test records every page the wizard shows rather than polling for it.
    QList<int> shown;
    QElapsedTimer sinceTheTicket;
    // -1 means not seen yet, so only the first arrival at the Zero page is timed.
    qint64 zeroAfter = -1;
    QObject::connect(frame->dxWizardControl1, &Ui::WizardControl::pageChanged, frame.get(), [&](int index) {
        shown << index;
        if (index == Page::PageZero && zeroAfter < 0)
            zeroAfter = sinceTheTicket.elapsed();
    });
    OtherComputer other(*db());
    // Started before the insert, so the measured time also includes the ticket's way to the
    // terminal and cannot come out shorter than the message's own time.
    sinceTheTicket.start();
    other.connection().execSQL("INSERT INTO shipment_ticket (truck_id, tare, parent_serial_number, ml_uuid, ticket_date, ticket_date_date) "
                               "VALUES ('T9', 12000, -1, :u, CURRENT_TIMESTAMP, CURRENT_DATE)",
                               {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    // This must stay an ASSERT: shown.first() below needs a list that is not empty.
    ASSERT_TRUE(WaitFor([&] { return shown.contains(Page::PageZero); }, 20000)) << "the terminal never went back to zero";
    // The completion message stays for OperationCompleteMessageDuration (1 s) before the terminal
    // goes back; a coarse timer may fire a little early, never much.
    EXPECT_GE(zeroAfter, 900) << "the completion time passes first";
    EXPECT_EQ(shown.first(), Page::PageZero) << "no other page came before the Zero page";
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalViews, EveryKiosk(), unattendedCaseName);
INSTANTIATE_TEST_SUITE_P(Engines, TerminalTwoWay, testing::Values(TicketEngine::PostgreSQL), unattendedCaseName);

} // namespace
