/*
 * Drives a weighing screen through its fields, actions and list handlers over SQLite, then checks
 * the labels, marks, buttons and stored rows that result. The fixture builds the screen,
 * TicketHeader adds two trucks, and the tests write to the dataset behind
 * DataSourceTicketScratchPad, which has to be in an editing state before a field is set. Rows of
 * shipment_ticket change lists by parent_serial_number: -1 while a truck is weighed in, -2 once
 * its ticket is complete. The weighed-by test builds its own screen around rows that depend on its
 * parameter, and the layout test calls free sizing functions with no screen at all.
 */
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The header of the weighing screen following its scratch pad, over SQLite, with a truck whose
// stored tare was read by the scale (8800) and one whose tare was typed (9100).
class TicketHeader : public TicketScreenFixture {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        makeScreen();
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES ('T1', 'TRUCK', 8800, 0), ('T2', 'TRUCK', 9100, 1)");
        // The trucks go in after the screen is made, so the query is refreshed to bring T1 and T2
        // within reach of the locate in chooseTruck.
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }

    Data::Dataset *pad() { return screen->DataSourceTicketScratchPad->dataSet(); }
    // Only a browsing dataset is switched to Edit. One already in Insert stays there, so a new
    // ticket can be filled in without being turned into something else.
    void edit()
    {
        if (pad()->state() == Data::DatasetState::Browse)
            pad()->edit();
    }
    // Moves the truck query and writes the ticket's field as two separate steps. For a name with
    // no row the locate finds nothing, yet the ticket still takes the text.
    void chooseTruck(const char *truck)
    {
        edit();
        screen->DataModule()->DMTruck->QueryTruck->locate(QStringLiteral("truck_id"), QLatin1String(truck));
        screen->FieldTruckID->setAsString(QLatin1String(truck));
    }
    int tareMark() { return screen->ItemImageIndex(screen->dxLayoutItemTextEditTare); }
    int totalTareMark() { return screen->ItemImageIndex(screen->dxLayoutItemTotalTare); }
};

TEST_F(TicketHeader, ANewTicketStartsEmptyOnTheDefaultTable)
{
    // A tare of 5000 and an allowed weight of 40000 are put in first, so that the zeros and empty
    // texts below show a reset and not a screen that was never touched.
    edit();
    screen->FieldTare->setAsInteger(5000);
    screen->SetAllowedWeight(40000);
    screen->ActionTicketNew->trigger();
    EXPECT_EQ(pad()->state(), Data::DatasetState::Insert);
    // Only the end of the markup is compared, which leaves the text and colour before it free to
    // change.
    EXPECT_TRUE(screen->dxFormattedLabelTicketNumber->markup().endsWith(QStringLiteral("]New[/COLOR][/B]")))
        << screen->dxFormattedLabelTicketNumber->markup().toStdString();
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->cxDBTextEditTare->text(), QString()) << "the tare editor shows the new ticket (no tare), not the tare given up";
    EXPECT_EQ(screen->TotalTare, 0);
    EXPECT_TRUE(screen->LabelAllowed->text().isEmpty());
    EXPECT_EQ(screen->TicketTableName(), QStringLiteral("shipment_ticket"));
    EXPECT_FALSE(screen->ActionCompleteInboundTicket->isEnabled());
    EXPECT_FALSE(screen->ActionContainerEdit->isEnabled());
    EXPECT_EQ(screen->GetPrintButtonAction()->text(), screen->ActionAddOutboundTicket->text());
    EXPECT_EQ(screen->FieldTicketUnit->asString(), screen->WeighOutSettings->DefaultTicketUnit);
}

TEST_F(TicketHeader, TareMarksTellAStoredTareFromATypedOne)
{
    chooseTruck("T1");
    screen->cxDBTextEditTare->setFocus();
    // Typed while the edit has the focus, and not the truck's stored tare.
    struct Step {
        const char *truck;
        int tare;
        bool focused;
        // The picture expected beside the tare, the flag expected in FieldManualTare, and the
        // picture expected beside the total tare.
        int mark, manualTare, totalMark;
    };
    // The rows run in order on one screen, so each must also undo the marks of the row before. T1
    // at 9000 differs from its stored 8800 and counts as manual; back at 8800 the mark and the
    // flag both return to stored. T2 keeps the manual mark at 9100 because its row has manual_tare
    // 1, but a tare of 0 overrides even that.
    const Step steps[] = {
        {"T1", 9000, true, TareMarkManual, 1, TareMarkManual},
        {"T1", 8800, false, TareMarkStored, 0, TareMarkStored}, // the stored tare of a scale-read truck
        {"T2", 9100, false, TareMarkManual, 1, TareMarkManual}, // the stored tare was typed
        {"T2", 0, false, TareMarkStored, 0, TareMarkStored},    // a cleared tare
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.tare);
        chooseTruck(step.truck);
        screen->FieldTare->setAsInteger(step.tare);
        screen->RefreshTareMarks(screen->FieldTare, screen->dxLayoutItemTextEditTare, step.focused);
        EXPECT_EQ(tareMark(), step.mark);
        EXPECT_EQ(screen->FieldManualTare->asInteger(), step.manualTare);
        EXPECT_EQ(totalTareMark(), step.totalMark);
        // No other tare is entered here, so the total has to equal the truck's own tare in each
        // row.
        EXPECT_EQ(screen->TotalTare, step.tare);
        EXPECT_EQ(screen->LabelTareValue->text(), QString::number(step.tare));
    }
}

TEST_F(TicketHeader, AListedTruckLocksItsTareUnlessTareEditingIsOn)
{
    screen->ActionEnableTareEditing->setChecked(false);
    chooseTruck("T1");
    screen->cxDBLookupComboBoxTruckID->setCurrentText(QStringLiteral("T1"));
    // Asserted because the lock checked next depends on the truck having been found.
    ASSERT_TRUE(screen->DataModule()->TruckFound);
    screen->ActionUpdateUI_Truck->trigger();
    EXPECT_FALSE(screen->dxLayoutItemTextEditTare->isEnabled());

    // SetUp inserts only T1 and T2, so this name reaches the ticket and the combo box without a
    // truck row behind it.
    chooseTruck("NOT-LISTED");
    screen->cxDBLookupComboBoxTruckID->setCurrentText(QStringLiteral("NOT-LISTED"));
    screen->ActionUpdateUI_Truck->trigger();
    EXPECT_FALSE(screen->DataModule()->TruckFound);
    EXPECT_TRUE(screen->dxLayoutItemTextEditTare->isEnabled()) << "a typed truck has no stored tare to keep";

    screen->ActionEnableTareEditing->setChecked(true);
    chooseTruck("T1");
    screen->ActionUpdateUI_Truck->trigger();
    EXPECT_TRUE(screen->dxLayoutItemTextEditTare->isEnabled());
}

TEST_F(TicketHeader, EnteringTheWeighedInListLoadsItsTicketAndCompletesIt)
{
    // A truck that has been weighed once: parent_serial_number is -1, the first weight of 14000 is
    // held as tare, and gross is still 0.
    db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, truck_id, tare, net, total_tare, gross) "
                  "VALUES ('6a3c1e0e-0000-4000-8000-000000001207', 1207, -1, 'T1', 14000, 14000, 14000, 0)");
    Data::Query *list = screen->DataModule()->QueryTicketInbound;
    // The table name is a macro in the SQL, so the query is closed and opened again to run with
    // the name set here and to pick up the new row.
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    list->close();
    list->open();
    ASSERT_EQ(list->recordCount(), 1);

    // Entering the list is enough to copy its current row into the ticket fields; no further
    // choice by the user is needed.
    screen->IncompleteGridEnter();
    EXPECT_EQ(screen->FieldTicketNumber->asInteger(), 1207);
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000);
    EXPECT_EQ(screen->FieldGross->asInteger(), 0);
    EXPECT_TRUE(screen->FieldTicketDate->isNull());
    EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), QStringLiteral("Inbound:"));
    EXPECT_TRUE(screen->dxFormattedLabelTicketNumber->markup().endsWith(QStringLiteral("]1207[/COLOR][/B]")));
    EXPECT_EQ(screen->GetPrintButtonAction()->toolTip(), QStringLiteral("Complete Inbound Ticket"));
    EXPECT_TRUE(screen->ActionCompleteInboundTicket->isEnabled());

    // Leaving a list that holds tickets keeps the Print button on the completion.
    screen->IncompleteGridExit();
    EXPECT_EQ(screen->GetPrintButtonAction()->toolTip(), QStringLiteral("Complete Inbound Ticket"));
    // Starting a new ticket is what takes the Print button off the completion, as leaving the list
    // did not.
    screen->ActionTicketNew->trigger();
    EXPECT_EQ(screen->GetPrintButtonAction()->toolTip(), QStringLiteral("Print"));
    // After the button's action went back and forth, the button shows it and Ctrl+P runs it.
    screen->IncompleteGridEnter();
    screen->ActionTicketNew->trigger();
    EXPECT_EQ(screen->cxButtonPrint->defaultAction(), screen->GetPrintButtonAction());
    EXPECT_EQ(screen->cxButtonPrint->toolTip(), QStringLiteral("Print"));
    EXPECT_EQ(screen->GetPrintButtonAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

// The completed ticket leaves the weighed-in list at once (it is not read back: it is stored
// complete) and joins the day's list; the other weighed-in truck stays listed and is not loaded
// into the new ticket by the list's change.
TEST_F(TicketHeader, ACompletedTicketLeavesTheWeighedInListAndJoinsTheDay)
{
    db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, truck_id, tare, net, total_tare, gross) VALUES "
                  "('6a3c1e0e-0000-4000-8000-000000001207', 1207, -1, 'T1', 14000, 14000, 14000, 0), "
                  "('6a3c1e0e-0000-4000-8000-000000001208', 1208, -1, 'T2', 15000, 15000, 15000, 0)");
    // The insert gives no serial_number, so it is read back here. It identifies the ticket in both
    // lists below, whichever row is current.
    const int completing = db()->execSQLScalar("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 1207").toInt();
    Data::Query *list = screen->DataModule()->QueryTicketInbound;
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    list->close();
    list->open();
    ASSERT_EQ(list->recordCount(), 2);
    // With two rows listed, the cursor must stand on 1207 before the list is entered, since the
    // current row is the one loaded.
    ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), completing));
    // Prompting is turned off so that the completion runs with the weight set below.
    screen->WeighOutSettings->PromptForScaleWeight = false;
    screen->IncompleteGridEnter();
    ASSERT_EQ(screen->FieldTicketNumber->asInteger(), 1207);
    // Set after the ticket is loaded, whose own gross is 0; this 36000 is the gross expected in
    // the day's list.
    screen->SetScaleWeight(36000);

    screen->ActionCompleteInboundTicket->trigger();

    // The change from -1 to -2 is the completion itself. On failure the texts collected by the
    // answerer are printed with it.
    EXPECT_EQ(db()->execSQLScalar("SELECT parent_serial_number FROM shipment_ticket WHERE ticket_number = 1207").toInt(), -2)
        << answerer->texts().join(" | ").toStdString();
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("ticket_number"))->asInteger(), 1208);
    Data::Query *day = screen->DataModule()->QueryTicket;
    ASSERT_TRUE(day->isActive());
    // Null is checked apart from the value, because a missing row would otherwise read as 0 and
    // look like a wrong weight.
    EXPECT_FALSE(day->lookup(QStringLiteral("serial_number"), completing, QStringLiteral("gross")).isNull()) << "the day's list holds it";
    EXPECT_EQ(day->lookup(QStringLiteral("serial_number"), completing, QStringLiteral("gross")).toInt(), 36000);
    EXPECT_TRUE(screen->dxFormattedLabelTicketNumber->markup().endsWith(QStringLiteral("]New[/COLOR][/B]")))
        << screen->dxFormattedLabelTicketNumber->markup().toStdString();
    EXPECT_TRUE(screen->FieldTruckID->isNull()) << "the other weighed-in truck is not loaded";
}

// The parameter is the list of users who have already weighed a ticket.
class WeighedByUsers : public TicketScreenFixture, public testing::WithParamInterface<QStringList> {};

TEST_P(WeighedByUsers, OneUserIsPreselectedAndHiddenMoreAreOffered)
{
    const QStringList users = GetParam();
    // The rows are inserted by a callback handed to makeScreen, because the preselection under
    // test depends on the users already stored. They carry -2, the mark of a completed ticket.
    makeScreen(TicketEngine::SQLite, {}, [&] {
        for (const QString &user : users)
            db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, weighed_by, parent_serial_number) VALUES (:u, :w, -2)",
                          {QUuid::createUuid().toString(QUuid::WithoutBraces), user});
    });
    // With none or one there is nothing to choose and the item is hidden; with Ann and Bob it
    // shows and the field starts empty.
    EXPECT_EQ(screen->dxLayoutItemWeighedBy->isVisible(), users.size() > 1);
    // With nobody listed yet the ticket is weighed by the logged-in user, as every later one is.
    const QString expected = users.isEmpty() ? Sys::CurrentUserName() : users.size() == 1 ? users.first() : QString();
    EXPECT_EQ(screen->FieldWeighedBy->asString(), expected);
}

// Each case is named by its number of users (0, 1, 2). Test names must be unique within a suite,
// so a further list needs a different size or another naming rule.
INSTANTIATE_TEST_SUITE_P(Counts, WeighedByUsers,
                         testing::Values(QStringList{}, QStringList{QStringLiteral("Ann")}, QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}),
                         [](const testing::TestParamInfo<QStringList> &info) { return std::to_string(info.param.size()); });

TEST(TicketLayout, ProportionsAndMarginsFollowTheScreen)
{
    EXPECT_EQ(TodaysTotalsHeight(400), 180);
    EXPECT_EQ(TodaysTotalsHeight(1000), 452);
    // The widths stay just under 45 percent and are whole numbers: 45 percent of 1920 would be
    // 864, while 863 is expected.
    EXPECT_EQ(RightGroupWidth(1000), 449);
    EXPECT_EQ(RightGroupWidth(1365), 614);
    EXPECT_EQ(RightGroupWidth(1920), 863);
    // The margin needs both arguments to fit: 1919 instead of 1920, or 120 instead of 96, brings
    // it to 0.
    EXPECT_EQ(RootMargin(1920, 96), 12);
    EXPECT_EQ(RootMargin(1919, 96), 0);
    EXPECT_EQ(RootMargin(1920, 120), 0);
}

} // namespace
