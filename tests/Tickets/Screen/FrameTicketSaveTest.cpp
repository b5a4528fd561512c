#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Devices/Scale/DMScale.h"
#include "RefusedReadings.h"
#include "Typing.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Frame/FrameTicketModules.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/Operator/Alerts.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen over SQLite and PostgreSQL with a truck whose stored tare is 12040 and
// a live weight from the simulator on TCP, on an imperial (US) installation.
class SavingTickets : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        // The order side the program gives every weighing screen.
        InstallOrderModuleLists();
        makeScreen(GetParam());
        addTruck(QStringLiteral("T1"), 12040);
    }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    int ticketCount() { return count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")); }

    // A truck more in the truck list the screen chooses from.
    void addTruck(const QString &truck, int tare)
    {
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES (:t, 'TRUCK', :tare, 30000, 1)",
                      {truck, tare});
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }
};

TEST_P(SavingTickets, OnePassTicketAgainstTheStoredTare)
{
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    EXPECT_EQ(screen->TotalTare, 12040) << "the tare shown follows the ticket's tare";
    EXPECT_EQ(screen->LabelNetWtValue->text(), QStringLiteral("19210"));
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 31250);
    EXPECT_EQ(ticketValue("tare", serial).toInt(), 12040);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 19210);
    EXPECT_EQ(ticketValue("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(ticketValue("truck_id", serial).toString(), QStringLiteral("T1"));
    EXPECT_FALSE(ticketValue("ticket_number", serial).isNull()) << "the insert trigger numbers the ticket";
    EXPECT_EQ(screen->LastTableName, QStringLiteral("shipment_ticket"));
    EXPECT_EQ(screen->DataModule()->LastSerialNumber, serial);
    // The next ticket is ready.
    EXPECT_TRUE(screen->FieldTruckID->isNull());
    EXPECT_EQ(screen->TotalTare, 0);
}

// "Last Ticket" prints the last ticket of this computer again after the program started anew:
// the screen made again knows it and offers it.
TEST_P(SavingTickets, LastTicketStillPrintsTheLastTicketAfterARestart)
{
    EXPECT_FALSE(screen->ActionPrintLastTicket->isEnabled()) << "nothing printed yet";
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(screen->ActionPrintLastTicket->isEnabled());

    // The program ends and starts again: a new screen.
    scale = nullptr;
    screen.reset();
    screen.reset(Ui::Create<TFrameTicket>(nullptr));
    scale = screen->ScaleModule();
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled()) << "the last ticket is still this computer's last";
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(screen->LastTableName.toStdString(), "shipment_ticket");
}

TEST_P(SavingTickets, RefusalsSaveNothing)
{
    struct Refusal {
        const char *name;
        std::function<void()> arrange;
        QString message;
        bool alert;
    };
    const Refusal refusals[] = {
        {"customer on hold", [this] { screen->CustomerOnHold = true; },
         QStringLiteral("The Customer is on hold. This operation cannot be completed."), false},
        {"two users and none chosen",
         [this] {
             for (const char *user : {"Ann", "Bob"})
                 db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, weighed_by, parent_serial_number) VALUES (:u, :w, -2)",
                               {QUuid::createUuid().toString(QUuid::WithoutBraces), QLatin1String(user)});
             Data::Query *users = screen->DataModule()->QueryWeighedBy;
             users->close();
             users->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
             users->open();
             screen->FieldWeighedBy->clear();
         },
         QStringLiteral("You must must select a User name from the Weighed by control."), false},
        {"negative net",
         [this] {
             screen->ActionEnableGrossTareDetection->setChecked(false);
             chooseTruck(QStringLiteral("T1"), 40000);
         },
         QStringLiteral("Negative Net weight"), true},
        {"overload answered No",
         [this] {
             chooseTruck(QStringLiteral("T1"), 12040);
             screen->SetAllowedWeight(30000);
             answerer->setButton(Ui::mbNo);
         },
         QStringLiteral("Truck ID [B]T1[/B] is overloaded by 1250 lb.\n\nAre you sure you want to continue?\n"), false},
    };
    weigh(31250);
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        screen->ActionTicketNew->trigger();
        screen->CustomerOnHold = false;
        screen->ActionEnableGrossTareDetection->setChecked(true);
        answerer->setButton(Ui::mbOK);
        refusal.arrange();
        const int before = ticketCount();
        const int answered = int(answerer->texts().size());
        const int alerts = int(ShownAlertTexts().size());
        screen->cxButtonPrint->click();
        EXPECT_EQ(ticketCount(), before) << "no row";
        if (refusal.alert) {
            const QStringList shown = ShownAlertTexts().mid(alerts);
            EXPECT_TRUE(!shown.isEmpty() && shown.constLast().endsWith(refusal.message)) << shown.join(QStringLiteral(" | ")).toStdString();
        } else {
            ASSERT_GT(answerer->texts().size(), answered);
            EXPECT_EQ(answerer->texts().constLast().toStdString(), refusal.message.toStdString());
        }
        EXPECT_TRUE(screen->PrintButtonAction->isEnabled()) << "the Print button works again";
    }
}

// An indicator reporting motion: the operator is asked before the ticket is stored from it; No
// stores nothing, Yes stores the reading the screen showed.
TEST_P(SavingTickets, AReadingInMotionIsStoredOnlyWhenTheOperatorTakesIt)
{
    weigh(31250);
    Data::Dataset *conditions = scale->Settings->QueryScaleCondition;
    conditions->append();
    conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Motion"));
    conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("M"));
    conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
    conditions->post();
    weigh(31260, QStringLiteral("M"));
    ASSERT_TRUE(waitUntil([&] { return (scale->Status & ScaleStatusMotion) != 0; }, 5000)) << "the scale reads the motion marker";
    chooseTruck(QStringLiteral("T1"), 12040);
    const QString question = QStringLiteral("The scale is in motion: the weight is not settled.\n\nDo you want to store this weight anyway?");
    answerer->setButton(Ui::mbNo);
    const int before = ticketCount();
    screen->cxButtonPrint->click();
    EXPECT_EQ(ticketCount(), before) << "no ticket from a moving reading";
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().constLast(), question);
    EXPECT_TRUE(screen->PrintButtonAction->isEnabled());

    answerer->setButton(Ui::mbYes);
    screen->cxButtonPrint->click();
    ASSERT_EQ(ticketCount(), before + 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 31260);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 19220);
}

// A truck chosen by typing its id into the ticket's truck box, as an operator does, that may
// leave overloaded: 31,250 against its 30,000 allowed is 1,250 over, the operator is asked and
// Yes stores it (net 31,250 - 12,040 = 19,210). The truck list behind the box stays where it
// was, on another truck.
TEST_P(SavingTickets, ATruckTypedInThatMayLeaveOverloadedIsAskedAndStored)
{
    addTruck(QStringLiteral("T2"), 12040);
    weigh(31250);
    screen->resize(1291, 700);
    screen->show();
    ASSERT_NO_FATAL_FAILURE(Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T2")));
    ASSERT_TRUE(waitUntil([&] { return screen->AllowedWeight == 30000 && screen->TotalTare == 12040; }, 5000)) << screen->AllowedWeight;
    answerer->setButton(Ui::mbYes);
    const qsizetype before = answerer->texts().size();
    const int tickets = ticketCount();
    screen->cxButtonPrint->click();
    ASSERT_GT(answerer->texts().size(), before);
    EXPECT_EQ(answerer->texts().at(before), QStringLiteral("Truck ID [B]T2[/B] is overloaded by 1250 lb.\n\nAre you sure you want to continue?\n"));
    ASSERT_EQ(ticketCount(), tickets + 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(ticketValue("truck_id", serial).toString(), QStringLiteral("T2"));
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 31250);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 19210);
}

// A scale whose frames mark the gross ("G") sends a net reading when its indicator has taken a
// tare off: 41,050 less 15,000 on the indicator reads 26,050, and stored as the gross the truck's
// 12,040 would come off again (net 14,010). Nothing is stored and the operator reads why; the
// gross frame then stores 41,050, net 29,010.
TEST_P(SavingTickets, ANetReadingStoresNothingAndTheOperatorIsToldWhy)
{
    weigh(26050);
    Data::Dataset *conditions = scale->Settings->QueryScaleCondition;
    conditions->append();
    conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Gross"));
    conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("G"));
    conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
    conditions->post();
    weigh(26050, QStringLiteral(" N"));
    ASSERT_TRUE(waitUntil([&] { return scale->GetWeight() == 26050 && (scale->Status & ScaleStatusGross) == 0; }, 5000));
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    answerer->setButton(Ui::mbOK);
    const int before = ticketCount();
    const qsizetype shown = answerer->texts().size();
    screen->cxButtonPrint->click();
    EXPECT_EQ(ticketCount(), before) << "no ticket from a net reading";
    EXPECT_EQ(answerer->texts().mid(shown),
              QStringList{QStringLiteral("The scale is showing a net weight: the indicator has taken a tare off.\n\n"
                                         "Switch the indicator to gross, then try again.")});
    EXPECT_TRUE(screen->PrintButtonAction->isEnabled());

    weigh(41050, QStringLiteral(" G"));
    ASSERT_TRUE(waitUntil([&] { return scale->GetWeight() == 41050 && (scale->Status & ScaleStatusGross) != 0; }, 5000));
    screen->cxButtonPrint->click();
    ASSERT_EQ(ticketCount(), before + 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 41050);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 29010);
}

// Frames damaged over the line leave the last good weight on show, but the truck may have moved
// on since: nothing is stored from them and the operator reads why. A whole frame in kilograms,
// which this pound scale's unit table cannot convert, is no weight in pounds either: the
// operator reads both units. The next whole frame in pounds stores.
TEST_P(SavingTickets, ADamagedFrameOrAnotherUnitStoresNothingAndTheOperatorIsToldWhy)
{
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    // 41,050 with letters between its digits (read by its last digits, a gross of 50) and with
    // a byte above 127 among them; the same truck's 18,620 kg. The screenshot of each message.
    const std::pair<RefusedReading, const char *> cases[] = {
        {{QStringLiteral("\\x02 41AB50 lb\\r"), DamagedFrameTold}, "ticket-damaged-frame.png"},
        {{QStringLiteral("\\x02 41\\xB050 lb\\r"), DamagedFrameTold}, nullptr},
        {{QStringLiteral("\\x02 18620 kg\\r"), KilogramsOnAPoundScaleTold, true}, "ticket-unit-refused.png"}};
    answerer->setButton(Ui::mbOK);
    for (const auto &[c, shot] : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        const int frames = scale->DamagedFrames;
        ASSERT_TRUE(indicator->play(c.frame));
        ASSERT_TRUE(waitUntil([&] { return c.takenBy(*scale, frames); }, 5000));
        const int before = ticketCount();
        const qsizetype shown = answerer->texts().size();
        if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty() && shot) {
            // The message as the operator reads it over the weighing screen.
            screen->resize(1291, 700);
            screen->show();
            answerer->setBeforeAnswer([folder, shot = QString::fromLatin1(shot)] {
                QDir().mkpath(folder);
                if (QWidget *dialog = QApplication::activeModalWidget())
                    dialog->grab().save(QDir(folder).filePath(shot));
            });
        }
        screen->cxButtonPrint->click();
        answerer->setBeforeAnswer(nullptr);
        EXPECT_EQ(ticketCount(), before) << "no ticket from this reading";
        EXPECT_EQ(answerer->texts().mid(shown), QStringList{c.told});
        EXPECT_TRUE(screen->PrintButtonAction->isEnabled());
    }

    ASSERT_TRUE(indicator->play(QStringLiteral("\\x02 41050 lb\\r")));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 41050 && scale->HasWeight(); }, 5000));
    screen->cxButtonPrint->click();
    ASSERT_EQ(ticketCount(), 1) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 41050);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 29010);
}

TEST_P(SavingTickets, WeighInThenCompleteWithTheLargerWeighingAsGross)
{
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int inbound = screen->LastSerialNumber;
    ASSERT_GT(inbound, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ticketValue("parent_serial_number", inbound).toInt(), -1);
    EXPECT_EQ(ticketValue("gross", inbound).toInt(), 0);
    EXPECT_EQ(ticketValue("tare", inbound).toInt(), 14000);
    EXPECT_EQ(ticketValue("net", inbound).toInt(), 14000);
    EXPECT_EQ(ticketValue("total_tare", inbound).toInt(), 14000);
    EXPECT_TRUE(screen->ActionAddInboundTicket->isEnabled());

    weigh(36000);
    Data::Query *list = screen->DataModule()->QueryTicketInbound;
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    list->close();
    list->open();
    ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
    screen->IncompleteGridEnter();
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the weighed-in ticket is loaded";
    EXPECT_EQ(screen->TotalTare, 14000);
    // What the weigh-in left for "Last Ticket" goes: the completion sets it again.
    screen->ActionPrintLastTicket->setEnabled(false);
    screen->LastTableName.clear();
    screen->cxButtonPrint->click();
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled());
    EXPECT_EQ(screen->LastTableName, QStringLiteral("shipment_ticket"));

    EXPECT_EQ(screen->LastSerialNumber, inbound) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ticketValue("parent_serial_number", inbound).toInt(), -2);
    EXPECT_EQ(ticketValue("gross", inbound).toInt(), 36000);
    EXPECT_EQ(ticketValue("tare", inbound).toInt(), 14000);
    EXPECT_EQ(ticketValue("net", inbound).toInt(), 22000);
    // The completed ticket went to its table's printers (whatever they made of it), and the
    // screen is ready for the next truck.
    EXPECT_TRUE(screen->FieldTruckID->isNull());
    // No test printer is set up here: the print after save says so, which shows that it ran.
    EXPECT_TRUE(answerer->texts().join(QLatin1Char(' ')).contains(QStringLiteral("printer"), Qt::CaseInsensitive))
        << answerer->texts().join(QStringLiteral(" | ")).toStdString();
}

// The saves of a screen whose lists get no database events and follow each save instead: on
// SQLite (its events stay on the writer's own connection), on MariaDB (it raises none) and on
// PostgreSQL with the alerter stopped (a server or pooler that takes no LISTEN). With the alerter
// the lists follow the server's events, which arrive after the commit by themselves.
class SavingTicketsWithoutEvents : public SavingTickets {
protected:
    void SetUp() override
    {
        SavingTickets::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        DMDatabase->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        // Read again without it, as on a server that never took the LISTEN: a list read while
        // the alerter listened is read whole at the next save, for what it may have missed.
        screen->DataModule()->QueryTicket->refresh();
    }
};

// A save's transaction holds only the ticket's own rows: the lists and today's totals take the
// saved ticket once it is committed (on SQLite the file stays write-locked until then), and they
// read that ticket again rather than every ticket of the day.
TEST_P(SavingTicketsWithoutEvents, TheListsTakeTheSavedTicketOnlyOnceItIsCommitted)
{
    TDMTicketsPrint *module = screen->DataModule();
    Data::Query *tickets = module->QueryTicket;
    Data::Query *inbound = module->QueryTicketInbound;
    inbound->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    inbound->close();
    inbound->open();
    ASSERT_TRUE(tickets->isActive());
    Data::Connection *connection = tickets->connection();
    int refreshes = 0;
    QStringList changedInTransaction;
    for (Data::Query *list : {tickets, inbound}) {
        QObject::connect(list, &Data::Dataset::beforeRefresh, [&refreshes] { ++refreshes; });
        for (auto signal : {&Data::Dataset::rowInserted, &Data::Dataset::rowRemoved})
            QObject::connect(list, signal, [&changedInTransaction, connection, list] {
                if (connection->inTransaction())
                    changedInTransaction << list->objectName();
            });
    }
    const auto truckTotal = [module](const char *column) {
        Data::MemTable *totals = module->FDMemTableTodaysTotalsByTruck;
        return totals->locate(QStringLiteral("Group Name"), QStringLiteral("T1")) ? totals->fieldByName(QLatin1String(column))->value() : QVariant();
    };

    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    const int onePass = screen->LastSerialNumber;
    ASSERT_GT(onePass, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(tickets->locate(QStringLiteral("serial_number"), onePass));
    EXPECT_EQ(tickets->fieldByName(QStringLiteral("net"))->asInteger(), 19210) << "the row as stored, with what its triggers wrote";
    EXPECT_FALSE(tickets->fieldByName(QStringLiteral("ticket_number"))->isNull());
    EXPECT_EQ(truckTotal("loads_today").toInt(), 1);
    EXPECT_DOUBLE_EQ(truckTotal("quantity_today").toDouble(), ticketValue("net_3", onePass).toDouble());

    // Weighed in, the truck's ticket is in the incomplete list; completed, it leaves it for the
    // ticket list and counts in the totals.
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int weighedIn = screen->LastSerialNumber;
    ASSERT_GT(weighedIn, onePass) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(inbound->locate(QStringLiteral("serial_number"), weighedIn));
    EXPECT_FALSE(tickets->locate(QStringLiteral("serial_number"), weighedIn)) << "a weighed-in ticket is no complete one";
    EXPECT_EQ(truckTotal("loads_today").toInt(), 1);
    weigh(36000);
    screen->IncompleteGridEnter();
    screen->cxButtonPrint->click();
    ASSERT_EQ(screen->LastSerialNumber, weighedIn) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(inbound->locate(QStringLiteral("serial_number"), weighedIn));
    ASSERT_TRUE(tickets->locate(QStringLiteral("serial_number"), weighedIn));
    EXPECT_EQ(tickets->fieldByName(QStringLiteral("parent_serial_number"))->asInteger(), -2);
    EXPECT_EQ(truckTotal("loads_today").toInt(), 2);
    EXPECT_NEAR(truckTotal("quantity_today").toDouble(), ticketValue("net_3", onePass).toDouble() + ticketValue("net_3", weighedIn).toDouble(),
                1e-9);

    EXPECT_EQ(changedInTransaction, QStringList{}) << "no list changed inside a save's transaction";
    EXPECT_EQ(refreshes, 0) << "no list was read whole for a save";
}

// The read of a saved ticket stays ready from one save to the next, and it follows the list:
// once the list shows other tickets (its condition changed, as the date filter changes it), a
// save reads with the new condition. Today's totals keep counting what the list shows.
TEST_P(SavingTicketsWithoutEvents, ASavedTicketIsReadWithTheListsConditionOfTheMoment)
{
    TDMTicketsPrint *module = screen->DataModule();
    addTruck(QStringLiteral("T2"), 11000);
    Data::Query *tickets = module->QueryTicket;
    const auto save = [&](const char *truck, int tare) {
        chooseTruck(QString::fromLatin1(truck), tare);
        screen->SetAllowedWeight(0);
        screen->cxButtonPrint->click();
        return screen->LastSerialNumber;
    };
    const auto loadsOf = [module](const char *truck) {
        Data::MemTable *totals = module->FDMemTableTodaysTotalsByTruck;
        return totals->locate(QStringLiteral("Group Name"), QString::fromLatin1(truck)) ? totals->fieldByName(QStringLiteral("loads_today"))->asInteger() : 0;
    };
    weigh(31250);
    const int first = save("T1", 12040);
    const int second = save("T1", 12040);
    ASSERT_GT(second, first) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(tickets->locate(QStringLiteral("serial_number"), first));
    EXPECT_TRUE(tickets->locate(QStringLiteral("serial_number"), second));
    EXPECT_EQ(loadsOf("T1"), 2);

    const QString condition = tickets->macroByName(QStringLiteral("where_clause")).value().trimmed();
    const QString onlyT2 = QStringLiteral("t1.truck_id = 'T2'");
    tickets->macroByName(QStringLiteral("where_clause"))
        .setAsRaw(condition.isEmpty() ? QStringLiteral("WHERE ") + onlyT2 : QStringLiteral("WHERE (%1) AND %2").arg(condition.mid(6), onlyT2));
    tickets->close();
    tickets->open();
    ASSERT_EQ(tickets->recordCount(), 0);
    const int third = save("T1", 12040);
    const int fourth = save("T2", 11000);
    ASSERT_GT(fourth, third) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(tickets->locate(QStringLiteral("serial_number"), third)) << "a ticket the list's condition leaves out stays out";
    ASSERT_TRUE(tickets->locate(QStringLiteral("serial_number"), fourth));
    EXPECT_EQ(tickets->recordCount(), 1);
    EXPECT_EQ(loadsOf("T1"), 0);
    EXPECT_EQ(loadsOf("T2"), 1);
    const int fifth = save("T2", 11000);
    ASSERT_GT(fifth, fourth);
    EXPECT_EQ(loadsOf("T2"), 2) << "the group's row takes the second load";
    EXPECT_EQ(module->FDMemTableTodaysTotalsByTruck->recordCount(), 1);
}

// A save adds its ticket to today's totals without counting the day again; what each table then
// shows, row by row, is what a count of the whole list shows.
TEST_P(SavingTicketsWithoutEvents, TheTotalsAfterEachSaveAreThoseOfACountOfTheWholeList)
{
    TDMTicketsPrint *module = screen->DataModule();
    addTruck(QStringLiteral("T0"), 11000);
    const auto tables = [module] {
        QStringList shown;
        for (Data::MemTable *table : {module->FDMemTableTodaysTotalsByMaterial, module->FDMemTableTodaysTotalsByCustomer,
                                      module->FDMemTableTodaysTotalsByTruck, module->FDMemTableTodaysTotalsByOrder,
                                      module->FDMemTableTodaysTotalsByPlacedAt, module->FDMemTableTodaysTotalsByStation, module->FDMemTableTotalByHour}) {
            shown << table->objectName();
            for (table->first(); !table->eof(); table->next()) {
                QStringList values;
                for (const Data::Field *field : table->fields())
                    values << (field->isNull() ? QStringLiteral("-") : field->displayText());
                shown << values.join(QLatin1Char('|'));
            }
        }
        return shown;
    };
    // T1 twice (its group's row takes the second load), T0 (a group before T1's), T1 again.
    const std::pair<const char *, int> saves[] = {{"T1", 12040}, {"T1", 12040}, {"T0", 11000}, {"T1", 12040}};
    int weight = 30000;
    for (const auto &[truck, tare] : saves) {
        weigh(weight += 750);
        chooseTruck(QString::fromLatin1(truck), tare);
        screen->SetAllowedWeight(0);
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        ASSERT_GT(screen->LastSerialNumber, before) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        const QStringList afterSave = tables();
        module->ActionTotalsRefresh->trigger();
        EXPECT_EQ(afterSave, tables()) << "after the save of a ticket of " << truck;
    }
    Data::MemTable *trucks = module->FDMemTableTodaysTotalsByTruck;
    ASSERT_EQ(trucks->recordCount(), 2);
    trucks->first();
    EXPECT_EQ(trucks->fieldByName(QStringLiteral("Group Name"))->asString(), QStringLiteral("T0"));
    trucks->next();
    EXPECT_EQ(trucks->fieldByName(QStringLiteral("loads_today"))->asInteger(), 3);
}

TEST_P(SavingTickets, TheTareButtonKeepsTheScaleWeightAsTheTrucksTare)
{
    weigh(14350);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->ActionTareIn->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T1'")), 14350)
        << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'T1'")), 0);
    EXPECT_FALSE(db()->execSQLScalar(QStringLiteral("SELECT tare_date FROM vndrel30_truck WHERE truck_id = 'T1'")).isNull());
}

TEST_P(SavingTickets, TheCustomerListAndItsInspectorComeFromTheOrderModule)
{
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')");
    TTicketOrderLists *order = screen->DataModule()->GetDMOrder();
    ASSERT_NE(order, nullptr) << "the program's screen has an order side";
    ASSERT_NE(order->DataSourceCustomer, nullptr);
    Data::Dataset *customers = order->DataSourceCustomer->dataSet();
    ASSERT_TRUE(customers && customers->isActive());
    customers->refresh();
    EXPECT_FALSE(customers->lookup(QStringLiteral("customer_id"), QStringLiteral("C1"), QStringLiteral("name")).isNull());
    EXPECT_EQ(screen->DataModule()->DataSourceCustomerList->dataSet(), customers);
    EXPECT_EQ(TicketScreenModules::InspectorOwner(*screen, TicketScreenModules::Table::Customer), order->CustomerModule.data());
    EXPECT_NE(TicketScreenModules::InspectorOwner(*screen, TicketScreenModules::Table::Order), nullptr);
    EXPECT_NE(TicketScreenModules::InspectorOwner(*screen, TicketScreenModules::Table::Source), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, SavingTickets, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SavingTicketsWithoutEvents, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Saves one after the other through one screen, into two ticket tables: each row is the
// ticket of its own save, in its table, and the list holds each saved ticket once.
class SavingIntoTwoTables : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam(), {QStringLiteral("yard_a")});
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 12040, 30000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }
    QVariant value(const QString &table, const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM %2 WHERE serial_number = :s").arg(QLatin1String(column), table), {serial});
    }
};

TEST_P(SavingIntoTwoTables, EachSaveWritesItsOwnTicketIntoItsTable)
{
    weigh(31250);
    const auto onePass = [&](const QString &table, int tare, bool cash) {
        chooseTruck(QStringLiteral("T1"), tare);
        screen->SetAllowedWeight(0);
        screen->SetTicketTableName(table);
        screen->ActionAddOutboundTicketCashSale->setChecked(cash);
        screen->cxButtonPrint->click();
        EXPECT_EQ(screen->LastTableName.toStdString(), table.toStdString());
        return screen->LastSerialNumber;
    };
    const QString shipment = QStringLiteral("shipment_ticket"), yard = QStringLiteral("yard_a");
    const int cashSale = onePass(shipment, 12040, true);
    ASSERT_GT(cashSale, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int weighedIn = screen->LastSerialNumber;
    const int intoYard = onePass(yard, 11000, false);
    const int plain = onePass(shipment, 10000, false);
    ASSERT_GT(plain, weighedIn) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_GT(weighedIn, cashSale);
    ASSERT_GT(intoYard, 0);

    struct Row {
        const QString &table;
        int serial;
        int parent, gross, tare;
        QString payment;
    };
    const Row rows[] = {
        {shipment, cashSale, -2, 31250, 12040, QStringLiteral("Cash")},
        {shipment, weighedIn, -1, 0, 31250, QString()},
        {yard, intoYard, -2, 31250, 11000, QString()},
        {shipment, plain, -2, 31250, 10000, QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.table).arg(row.serial).toStdString());
        EXPECT_EQ(value(row.table, "parent_serial_number", row.serial).toInt(), row.parent);
        EXPECT_EQ(value(row.table, "gross", row.serial).toInt(), row.gross);
        EXPECT_EQ(value(row.table, "tare", row.serial).toInt(), row.tare);
        EXPECT_EQ(value(row.table, "payment_reference", row.serial).toString(), row.payment);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM yard_a")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ml_uuid) FROM shipment_ticket")), 3);

    // The list of complete tickets holds the two one-pass tickets of its table once each.
    Data::Query *list = screen->DataModule()->QueryTicket;
    QList<int> listed;
    for (int r = 0; r < list->recordCount(); ++r)
        listed << list->valueAt(r, list->fieldByName(QStringLiteral("serial_number"))).toInt();
    std::sort(listed.begin(), listed.end());
    const QString listedTable = list->macroByName(QStringLiteral("table_name")).value();
    if (listedTable.contains(yard))
        EXPECT_EQ(listed, QList<int>({intoYard}));
    else
        EXPECT_EQ(listed, QList<int>({cashSale, plain})) << listedTable.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SavingIntoTwoTables, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

class SavingTicketsOnSqlite : public SavingTickets {};

TEST_P(SavingTicketsOnSqlite, AStoredTicketThatCannotBeFoundAgainIsReportedAsSaved)
{
    // Another program renames the identifier of every new row: the row is stored, its read-back fails.
    db()->execSQL("CREATE TRIGGER mangle_uuid AFTER INSERT ON shipment_ticket BEGIN "
                  "UPDATE shipment_ticket SET ml_uuid = 'x' || ml_uuid WHERE serial_number = NEW.serial_number; END");
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->cxButtonPrint->click();
    EXPECT_EQ(ticketCount(), 1);
    ASSERT_FALSE(answerer->texts().isEmpty());
    const QStringList told = answerer->texts();
    EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const QString &text) { return text.startsWith(QStringLiteral("The ticket was saved")); }))
        << told.join(QStringLiteral(" | ")).toStdString();
    const int stored = count(QStringLiteral("SELECT serial_number FROM shipment_ticket"));
    EXPECT_EQ(screen->LastSerialNumber, stored) << "the stored ticket is the last one, so it can be printed";
}

TEST_P(SavingTicketsOnSqlite, ACompletionTheDatabaseRefusesLeavesTheTicketWeighedIn)
{
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int inbound = screen->LastSerialNumber;
    ASSERT_GT(inbound, 0);
    db()->execSQL("CREATE TRIGGER refuse_completion BEFORE UPDATE ON shipment_ticket BEGIN SELECT RAISE(ABORT, 'completion refused'); END");
    weigh(36000);
    Data::Query *list = screen->DataModule()->QueryTicketInbound;
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    list->close();
    list->open();
    ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
    screen->IncompleteGridEnter();
    screen->LastSerialNumber = -1;
    screen->cxButtonPrint->click();
    EXPECT_EQ(ticketValue("parent_serial_number", inbound).toInt(), -1);
    EXPECT_EQ(screen->LastSerialNumber, -1) << "nothing is printed";
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().join(QStringLiteral("|")).contains(QStringLiteral("completion refused"))) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the scratch pad keeps the ticket";
}

INSTANTIATE_TEST_SUITE_P(Engines, SavingTicketsOnSqlite, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
