#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Field.h"
#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Database/FirstListReads.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Database/Helpers/LockWait.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "TicketScreenFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/SqliteFileLock.h"
#include "support/TableTaken.h"
#include "support/WaitingSessionEnded.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen's Weigh In and Weigh Out while another computer holds what the save must
// write: on SQLite the file's write lock (another computer saving), on PostgreSQL and MariaDB the
// ticket table (a weigh-in adds a row: PostgreSQL's table lock, MariaDB's locking read over the
// table, which holds its end) or the weighed-in ticket's row (a weigh-out). The save waits
// beside the window; Cancel stores nothing and leaves the screen to weigh again; once the other
// computer lets go the same button stores the ticket.
class WeighingUnderLockBase : public TicketScreenFixture {
protected:
    virtual TicketEngine engine() const = 0;

    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(engine());
        makeScreen(engine());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->resize(1366, 768);
        screen->show();
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        TicketScreenFixture::TearDown();
    }

    // The other computer holds the ticket table (selection empty) or the rows selected.
    void hold(const QString &selection = {})
    {
        if (selection.isEmpty())
            other->holdTable(QStringLiteral("shipment_ticket"));
        else
            other->hold(selection);
    }
    void letGo() { other->letGo(); }

    qint64 cancelWithin() const { return engine() == TicketEngine::PostgreSQL ? 3000 : 12000; }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    int tickets() { return db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); }

    // Truck T1 on the scale at the weight, the screen ready for its weigh-in.
    void truckOnTheScale(int weight)
    {
        weigh(weight);
        chooseTruck(QStringLiteral("T1"), 0);
    }
    // With VENDREL_SCREENSHOT_DIR set, the screen and the progress window shown over it are kept
    // as pictures there, named after the engine.
    void keepPicture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QString named = QStringLiteral("%1/%2-%3").arg(folder, name, QString::fromStdString(ticketEngineName({engine(), 0})));
        screen->grab().save(named + QStringLiteral("-screen.png"));
        if (QWidget *progress = ShownProgressBeside())
            progress->grab().save(named + QStringLiteral("-progress.png"));
    }

    std::unique_ptr<HeldByOtherComputer> other;
};

class WeighingUnderLock : public WeighingUnderLockBase, public testing::WithParamInterface<TicketEngine> {
protected:
    TicketEngine engine() const override { return GetParam(); }
};

// Weigh In waits beside the window while the other computer saves; Cancel stores nothing, tells
// nothing and leaves the truck, its weight and the cash sale option on the screen; let go, Weigh
// In stores the weigh-in: tare 14,000, no gross, net = tare, paid in cash.
TEST_P(WeighingUnderLock, WeighInWaitsBesideTheWindowAndCancelStoresNothing)
{
    truckOnTheScale(14000);
    screen->ActionAddInboundTicketCashSale->trigger();
    ASSERT_TRUE(screen->ActionAddInboundTicketCashSale->isChecked());
    const qsizetype before = answerer->texts().size();
    hold();
    int storedWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { screen->cxButtonWeighIn->click(); }, "Saving the weigh-in of truck T1...", cancelWithin(),
                                   [&] { storedWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM shipment_ticket").toInt(); });
    EXPECT_EQ(storedWhileShown, 0);
    EXPECT_EQ(toldSince(before), QStringList{});
    letGo();
    EXPECT_EQ(tickets(), 0) << "Cancel stored the weigh-in";
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the screen is as before";
    EXPECT_EQ(screen->GrossWeight, 14000);
    EXPECT_TRUE(screen->cxButtonWeighIn->isEnabled());
    EXPECT_TRUE(screen->ActionAddInboundTicketCashSale->isChecked()) << "Cancel took the cash sale option";
    EXPECT_FALSE(db()->inTransaction());

    screen->cxButtonWeighIn->click();
    EXPECT_EQ(toldSince(before), QStringList{});
    ASSERT_EQ(tickets(), 1);
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    EXPECT_EQ(stored("tare", serial).toInt(), 14000);
    EXPECT_EQ(stored("gross", serial).toInt(), 0);
    EXPECT_EQ(stored("net", serial).toInt(), 14000);
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1);
    EXPECT_EQ(stored("payment_reference", serial).toString(), "Cash");
    EXPECT_FALSE(screen->ActionAddInboundTicketCashSale->isChecked()) << "the stored weigh-in carries the option";
}

// Weigh Out of a loaded weigh-in whose row the other computer holds: the window answers,
// Cancel leaves the ticket weighed in and the weigh-in loaded, and nothing goes to print; let
// go, Weigh Out completes it: gross 38,000 less tare 14,000 is a net of 24,000.
TEST_P(WeighingUnderLock, WeighOutWaitsBesideTheWindowAndCancelStoresNothing)
{
    truckOnTheScale(14000);
    screen->cxButtonWeighIn->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    loadWeighIn(serial, 38000);
    screen->ActionCompleteInboundTicketCashSale->trigger();
    ASSERT_TRUE(screen->ActionCompleteInboundTicketCashSale->isChecked());
    const qsizetype before = answerer->texts().size();
    hold(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE serial_number = %1").arg(serial));
    ExpectCancelledBesideTheWindow([&] { screen->cxButtonWeighOut->click(); }, "Saving the weigh-out of truck T1...", cancelWithin(),
                                   [&] { keepPicture("weigh-out-waits"); });
    EXPECT_EQ(toldSince(before), QStringList{});
    letGo();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1) << "Cancel completed the ticket";
    EXPECT_EQ(stored("gross", serial).toInt(), 0);
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the weigh-in stays loaded";
    EXPECT_FALSE(screen->DataModule()->QueryTicketInbound->updatesPending());
    EXPECT_TRUE(screen->ActionCompleteInboundTicketCashSale->isChecked()) << "Cancel took the cash sale option";
    EXPECT_FALSE(db()->inTransaction());

    screen->cxButtonWeighOut->click();
    // The completed ticket goes to print once stored (this computer has no printer), once.
    const QStringList told = toldSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.front().startsWith("No printer is set up on this computer, so the Ticket was")) << told.front().toStdString();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(stored("gross", serial).toInt(), 38000);
    EXPECT_EQ(stored("tare", serial).toInt(), 14000);
    EXPECT_EQ(stored("net", serial).toInt(), 24000);
    EXPECT_EQ(stored("payment_reference", serial).toString(), "Cash");
    EXPECT_FALSE(screen->ActionCompleteInboundTicketCashSale->isChecked());
}

// One-pass Print of a truck whose ticket table the other computer holds: Cancel stores nothing
// and keeps the truck, its weight and the cash sale option; let go, Print stores the one-pass
// ticket paid in cash: gross 38,000 less the truck's tare 14,000 is a net of 24,000.
TEST_P(WeighingUnderLock, OnePassWaitsBesideTheWindowAndCancelKeepsTheCashSale)
{
    truckOnTheScale(38000);
    chooseTruck(QStringLiteral("T1"), 14000);
    screen->ActionAddOutboundTicketCashSale->trigger();
    ASSERT_TRUE(screen->ActionAddOutboundTicketCashSale->isChecked());
    const qsizetype before = answerer->texts().size();
    hold();
    ExpectCancelledBesideTheWindow([&] { screen->cxButtonPrint->click(); }, "Saving the ticket of truck T1...", cancelWithin(),
                                   [&] { keepPicture("one-pass-waits"); });
    EXPECT_EQ(toldSince(before), QStringList{});
    letGo();
    EXPECT_EQ(tickets(), 0) << "Cancel stored the ticket";
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the screen is as before";
    EXPECT_EQ(screen->FieldTare->asInteger(), 14000);
    EXPECT_EQ(screen->GrossWeight, 38000);
    EXPECT_TRUE(screen->ActionAddOutboundTicketCashSale->isChecked()) << "Cancel took the cash sale option";
    EXPECT_FALSE(screen->DataModule()->QueryTicketInsert->updatesPending());
    EXPECT_FALSE(db()->inTransaction());

    screen->cxButtonPrint->click();
    const QStringList told = toldSince(before);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told.front().startsWith("No printer is set up on this computer, so the Ticket was")) << told.front().toStdString();
    ASSERT_EQ(tickets(), 1);
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0);
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(stored("gross", serial).toInt(), 38000);
    EXPECT_EQ(stored("tare", serial).toInt(), 14000);
    EXPECT_EQ(stored("net", serial).toInt(), 24000);
    EXPECT_EQ(stored("payment_reference", serial).toString(), "Cash");
    EXPECT_FALSE(screen->ActionAddOutboundTicketCashSale->isChecked()) << "the stored ticket carries the option";
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Another program holds the whole SQLite file (its reads too) while the operator presses Weigh In
// (Print, for a one-pass ticket), and again: on a screen that weighed a truck in before the hold,
// and on one freshly opened, whose first press is the first write of the screen. Each press is
// told, the window answers throughout (the site's data source waits three seconds for the file,
// longer than the second the window may stall), nothing is stored; once the file is free the
// same button stores the ticket.
struct HeldWholeCase {
    const char *name;
    bool weighedInBefore;
    bool onePass;
};

class WeighingOnAFileHeldWhole : public AtTheSiteLockWait<WeighingUnderLockBase, 3000>, public testing::WithParamInterface<HeldWholeCase> {
protected:
    TicketEngine engine() const override { return TicketEngine::SQLite; }
};

TEST_P(WeighingOnAFileHeldWhole, EachPressIsToldTheWindowAnswersAndFreedTheSamePressStores)
{
    const HeldWholeCase &c = GetParam();
    int ticketsBefore = 0;
    if (c.weighedInBefore) {
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T2', 'TRUCK', 0, 90000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        weigh(12000);
        chooseTruck(QStringLiteral("T2"), 0);
        screen->cxButtonWeighIn->click();
        ASSERT_EQ(tickets(), 1) << answerer->texts().join(" | ").toStdString();
        ticketsBefore = 1;
    }
    // A weigh-in of 14,000; a one-pass ticket of 38,000 less the truck's tare 14,000.
    truckOnTheScale(c.onePass ? 38000 : 14000);
    if (c.onePass)
        chooseTruck(QStringLiteral("T1"), 14000);
    QAbstractButton *button = c.onePass ? static_cast<QAbstractButton *>(screen->cxButtonPrint) : screen->cxButtonWeighIn;
    const qsizetype before = answerer->texts().size();
    SqliteFileLock file(sqliteFile);
    ASSERT_TRUE(file.held());
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    for (int press = 1; press <= 2; ++press) {
        WindowAnswers::longestStallMs();
        button->click();
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "press " << press << ": the window did not answer";
        EXPECT_EQ(toldSince(before).size(), press) << toldSince(before).join(" | ").toStdString();
        EXPECT_FALSE(screen->DataModule()->QueryTicketInsert->updatesPending());
        EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the truck stays on the screen";
    }
    const QString inUse = TicketSaveFailure::InUseText(c.onePass ? QStringLiteral("ticket") : QStringLiteral("weigh-in"), QStringLiteral("T1"));
    EXPECT_EQ(toldSince(before), (QStringList{inUse, inUse})) << "each press is told in the site's words";
    file.release();
    EXPECT_EQ(tickets(), ticketsBefore);

    button->click();
    ASSERT_EQ(tickets(), ticketsBefore + 1) << toldSince(before).join(" | ").toStdString();
    EXPECT_EQ(stored("net", screen->LastSerialNumber).toInt(), c.onePass ? 24000 : 14000);
}

INSTANTIATE_TEST_SUITE_P(Screens, WeighingOnAFileHeldWhole,
                         testing::Values(HeldWholeCase{"WeighInAfterAWeighIn", true, false}, HeldWholeCase{"WeighInFreshlyOpened", false, false},
                                         HeldWholeCase{"OnePassFreshlyOpened", false, true}),
                         [](const testing::TestParamInfo<HeldWholeCase> &info) { return std::string(info.param.name); });

// Each weighing of the screen left waiting past the lock wait: the operator is told which
// weighing of which truck could not be saved, in the site's words, once; nothing is stored and
// nothing left pending, the screen shows what the database holds, and the same button stores it
// once the other computer lets go. The wait is the site's own, set in the data source's advanced
// text (SQLite's busy time, PostgreSQL's lock_timeout, MariaDB's innodb_lock_wait_timeout): a
// second here, shorter than the program's own.
enum class Weighing { In, Out, OnePass };

std::string heldCaseName(const testing::TestParamInfo<std::tuple<TicketEngine, Weighing>> &info)
{
    static const char *const weighings[] = {"WeighIn", "WeighOut", "OnePass"};
    return ticketEngineName({std::get<0>(info.param), 0}) + weighings[int(std::get<1>(info.param))];
}

// The screen ready for the weighing of truck T1: a weigh-in of 14,000; the weigh-out of that
// weigh-in at 38,000 (its serial number in `serial`); a one-pass ticket of 38,000 less the
// truck's tare of 14,000. The button that saves it, and the weighing as the operator is told it.
struct WeighingReady {
    QAbstractButton *button = nullptr;
    QString weighing;
};

class WeighingOfATruck : public WeighingUnderLockBase, public testing::WithParamInterface<std::tuple<TicketEngine, Weighing>> {
protected:
    TicketEngine engine() const override { return std::get<0>(GetParam()); }
    Weighing weighing() const { return std::get<1>(GetParam()); }

    void readyFor(WeighingReady &ready, int &serial)
    {
        if (weighing() == Weighing::Out) {
            truckOnTheScale(14000);
            screen->cxButtonWeighIn->click();
            serial = screen->LastSerialNumber;
            ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
            loadWeighIn(serial, 38000);
            ready = {screen->cxButtonWeighOut, QStringLiteral("weigh-out")};
        } else if (weighing() == Weighing::In) {
            truckOnTheScale(14000);
            ready = {screen->cxButtonWeighIn, QStringLiteral("weigh-in")};
        } else {
            truckOnTheScale(38000);
            chooseTruck(QStringLiteral("T1"), 14000);
            ready = {screen->cxButtonPrint, QStringLiteral("ticket")};
        }
    }
};

class WeighingHeldPastTheLockWait : public WeighingOfATruck {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!WeighingUnderLockBase::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
    static qint64 siteWaitMs() { return 1000; }
};

TEST_P(WeighingHeldPastTheLockWait, IsToldStoresNothingAndTheSameButtonStoresAfterwards)
{
    int serial = 0;
    WeighingReady ready;
    ASSERT_NO_FATAL_FAILURE(readyFor(ready, serial));
    QAbstractButton *button = ready.button;
    const QString told = TicketSaveFailure::InUseText(ready.weighing, QStringLiteral("T1"));
    const qsizetype before = answerer->texts().size();
    // What the operator reads, kept beside the screenshots to be looked at.
    bool shot = false;
    answerer->setBeforeAnswer([&] {
        const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (std::exchange(shot, true) || shots.isEmpty())
            return;
        const QString name = QDir(shots).filePath(QStringLiteral("held-past-the-wait-%1").arg(QString::fromStdString(heldCaseName({GetParam(), 0}))));
        if (QWidget *told = QApplication::activeModalWidget())
            told->grab().save(name + QStringLiteral("-told.png"));
        screen->grab().save(name + QStringLiteral("-screen.png"));
    });
    hold(weighing() == Weighing::Out ? QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE serial_number = %1").arg(serial) : QString());
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    QElapsedTimer waited;
    waited.start();
    ExpectToldAfterTheLockWait([&] { button->click(); }, [&] { return toldSince(before); }, told);
    const qint64 over = waited.elapsed();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the save waited";
    EXPECT_GE(over, siteWaitMs() - 100) << "told before the wait was over";
    EXPECT_LT(over, TLockWait::Seconds * 1000) << "the site's shorter wait was not kept";
    letGo();

    // Nothing stored, nothing pending; the screen shows what is stored.
    EXPECT_FALSE(screen->DataModule()->QueryTicketInsert->updatesPending());
    EXPECT_FALSE(screen->DataModule()->QueryTicketInbound->updatesPending());
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1");
    if (weighing() == Weighing::Out) {
        EXPECT_EQ(tickets(), 1);
        EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1) << "the weigh-out was stored";
        EXPECT_EQ(stored("gross", serial).toInt(), 0);
        EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the weigh-in stays loaded";
        EXPECT_EQ(screen->DataModule()->QueryTicketInbound->fieldByName("gross")->asInteger(), 0) << "the list shows what is stored";
    } else {
        EXPECT_EQ(tickets(), 0) << "the ticket was stored";
        EXPECT_TRUE(screen->DataModule()->QueryTicketInbound->isEmpty()) << "the list shows a ticket that is not stored";
    }

    button->click();
    ASSERT_EQ(tickets(), 1) << toldSince(before).join(" | ").toStdString();
    serial = screen->LastSerialNumber;
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), weighing() == Weighing::In ? -1 : -2);
    EXPECT_EQ(stored("net", serial).toInt(), weighing() == Weighing::In ? 14000 : 24000);
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingHeldPastTheLockWait,
                         testing::Combine(testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::Values(Weighing::In, Weighing::Out, Weighing::OnePass)),
                         heldCaseName);


// Each weighing of the screen while the server ends the session its save waits in (a server
// restart, a cut cable), the ticket table or the weighed-in ticket held by another computer: the
// operator is told once that the weighing of the truck was not saved for the lost connection,
// nothing is stored (read over a second session) nor left pending, the truck and its weight stay
// on the screen, and once the other computer lets go the same button stores the ticket once.
class WeighingSessionEnded : public WeighingOfATruck {
protected:
    void SetUp() override
    {
        WeighingOfATruck::SetUp();
        DMLog = new TDMLog;
    }
    void TearDown() override
    {
        delete DMLog;
        DMLog = nullptr;
        WeighingOfATruck::TearDown();
    }
    // The program's log entries of the database connection: category, type and the three
    // messages, joined by "|".
    static QStringList connectionEntries()
    {
        QStringList entries;
        Data::MemTable *log = DMLog->FDMemTableLog;
        for (log->first(); !log->eof(); log->next())
            if (log->fieldByName(QStringLiteral("Category"))->asString() == QLatin1String("Database"))
                entries << QStringList{log->fieldByName(QStringLiteral("Type"))->asString(), log->fieldByName(QStringLiteral("Message1"))->asString(),
                                       log->fieldByName(QStringLiteral("Message2"))->asString()}
                               .join(QLatin1Char('|'));
        return entries;
    }
};

TEST_P(WeighingSessionEnded, IsToldOnceStoresNothingKeepsTheTruckAndTheSameButtonStores)
{
    int serial = 0;
    WeighingReady ready;
    ASSERT_NO_FATAL_FAILURE(readyFor(ready, serial));
    QAbstractButton *button = ready.button;
    // A one-pass ticket is told as its Print tells a server gone; a weighing of a truck names both.
    const QString told = weighing() == Weighing::OnePass
        ? QStringLiteral("The ticket was not saved: the connection to the database server was lost. Vendrel is reconnecting; save the "
                         "ticket again once the connection is back.")
        : TicketSaveFailure::ConnectionLostText(ready.weighing, QStringLiteral("T1"));
    const std::unique_ptr<Data::Connection> reader = OpenSecondSession(*db());
    const auto storedTickets = [&] { return reader->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); };
    const auto storedState = [&] {
        return reader->execSQLScalar(QStringLiteral("SELECT parent_serial_number FROM shipment_ticket WHERE serial_number = :s"), {serial}).toInt();
    };
    const qsizetype before = answerer->texts().size();
    hold(weighing() == Weighing::Out ? QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE serial_number = %1").arg(serial) : QString());
    const std::unique_ptr<Data::Connection> killer = OpenSecondSession(*db());
    QTimer watch;
    bool ended = false;
    EndTheWaitingSessionOnTheServer(*killer, watch, ended, weighing() == Weighing::Out ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"));
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended && toldSince(before).size() > 0; }, 30000)) << "nothing was told";
    watch.stop();
    QTest::qWait(300);
    EXPECT_EQ(toldSince(before), QStringList{told}) << toldSince(before).join(" | ").toStdString();
    // The office reads in the log what was not stored, as it reads the connection's losses.
    const QString notSaved = weighing() == Weighing::OnePass ? QStringLiteral("The ticket was not saved")
                             : weighing() == Weighing::In    ? QStringLiteral("The weigh-in of truck T1 was not saved")
                                                             : QStringLiteral("The weigh-out of truck T1 was not saved");
    EXPECT_EQ(connectionEntries(), QStringList{QStringLiteral("Connection|SaveTicket()|") + notSaved});
    letGo();

    EXPECT_FALSE(screen->DataModule()->QueryTicketInsert->updatesPending());
    EXPECT_FALSE(screen->DataModule()->QueryTicketInbound->updatesPending());
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1") << "the truck left the screen";
    if (weighing() == Weighing::Out) {
        EXPECT_EQ(storedTickets(), 1);
        EXPECT_EQ(storedState(), -1) << "the weigh-out was stored";
        EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the weigh-in stays loaded";
    } else {
        EXPECT_EQ(storedTickets(), 0) << "the ticket was stored";
    }

    const qsizetype after = answerer->texts().size();
    button->click();
    ASSERT_EQ(storedTickets(), 1) << toldSince(after).join(" | ").toStdString();
    serial = screen->LastSerialNumber;
    EXPECT_EQ(storedState(), weighing() == Weighing::In ? -1 : -2);
    EXPECT_EQ(stored("net", serial).toInt(), weighing() == Weighing::In ? 14000 : 24000);
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingSessionEnded,
                         testing::Combine(testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                                          testing::Values(Weighing::In, Weighing::Out, Weighing::OnePass)),
                         heldCaseName);

// Another computer takes the whole ticket table (a table lock, as an upgrade altering it holds
// it) as the operator presses Weigh In, or Print for a one-pass ticket, at the program's own lock
// wait: the save waits beside the window a few seconds, no longer, and the operator is told once
// which weighing of which truck could not be saved; nothing is stored; once the table is free the
// same button stores the ticket once.
class WeighingOnATableTaken : public WeighingUnderLockBase, public testing::WithParamInterface<std::tuple<TicketEngine, Weighing>> {
protected:
    TicketEngine engine() const override { return std::get<0>(GetParam()); }
    Weighing weighing() const { return std::get<1>(GetParam()); }
};

TEST_P(WeighingOnATableTaken, IsToldAfterTheLockWaitAndFreedTheSameButtonStoresOnce)
{
    const bool onePass = weighing() == Weighing::OnePass;
    truckOnTheScale(onePass ? 38000 : 14000);
    if (onePass)
        chooseTruck(QStringLiteral("T1"), 14000);
    QAbstractButton *button = onePass ? static_cast<QAbstractButton *>(screen->cxButtonPrint) : screen->cxButtonWeighIn;
    const QString told = TicketSaveFailure::InUseText(onePass ? QStringLiteral("ticket") : QStringLiteral("weigh-in"), QStringLiteral("T1"));
    const qsizetype before = answerer->texts().size();
    TableTakenByAnotherComputer::takeOver(other->session(), QStringLiteral("shipment_ticket"));
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    QElapsedTimer waited;
    waited.start();
    button->click();
    const qint64 over = waited.elapsed();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the save waited";
    EXPECT_EQ(toldSince(before), QStringList{told}) << toldSince(before).join(" | ").toStdString();
    EXPECT_LT(over, (TLockWait::Seconds + 12) * 1000) << "told and answered after " << over << " ms";
    TableTakenByAnotherComputer::giveBack(other->session());
    EXPECT_EQ(tickets(), 0) << "the ticket was stored";
    EXPECT_FALSE(screen->DataModule()->QueryTicketInsert->updatesPending());

    button->click();
    ASSERT_EQ(tickets(), 1) << toldSince(before).join(" | ").toStdString();
    // A one-pass ticket goes on to print, told in its own words on a computer with no printer.
    EXPECT_EQ(toldSince(before).count(told), 1) << "told again once the table was free: " << toldSince(before).join(" | ").toStdString();
    EXPECT_EQ(stored("net", screen->LastSerialNumber).toInt(), onePass ? 24000 : 14000);
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighingOnATableTaken,
                         testing::Combine(testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), testing::Values(Weighing::In, Weighing::OnePass)),
                         heldCaseName);

// The weighing screen opened (as its tile opens it, one opening) while another computer holds the
// ticket table that its weighed-in list, the day's tickets and the ticket it makes ready all read:
// the window answers, the operator is told once and the screen opens without the lists; once the
// table is free a truck weighs in, and the weighed-in list then holds its ticket.
class ScreenOpenedOnTheTicketsTaken : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    // The screen made while the ticket table is held, then let go: told once, the window
    // answering, the weighed-in list closed.
    void openOnTheTicketsTaken()
    {
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        ASSERT_NO_FATAL_FAILURE(ShowOfficeWindow(office));
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        std::unique_ptr<Data::Connection> other;
        before = answerer->texts().size();
        qint64 stalledMs = -1;
        {
            const TFirstListReads::ScreenOpening opening;
            makeScreen(GetParam(), {}, [&] {
                other = OpenSecondSession(*db());
                TableTakenByAnotherComputer::takeOver(*other, QStringLiteral("shipment_ticket"));
                WindowAnswers::longestStallMs();
            });
            stalledMs = WindowAnswers::longestStallMs();
        }
        ASSERT_NE(other, nullptr);
        TableTakenByAnotherComputer::giveBack(*other);
        ASSERT_NE(screen, nullptr);
        EXPECT_LT(stalledMs, 1000) << "the window did not answer while the screen waited for the ticket table";
        EXPECT_EQ(answerer->texts().mid(before).count(QString::fromLatin1(Data::DbError::LockedMessage)), 1)
            << answerer->texts().mid(before).join(" | ").toStdString();
        told = answerer->texts().size();
        ASSERT_FALSE(inbound()->isActive()) << "a weighed-in list was shown that could not be read";
    }
    Data::Query *inbound() const { return screen->DataModule()->QueryTicketInbound; }

    QWidget office;
    qsizetype before = 0;
    qsizetype told = 0;
};

TEST_P(ScreenOpenedOnTheTicketsTaken, IsToldOnceTheWindowAnswersAndOnceFreeATruckWeighsInAndIsListed)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheTicketsTaken());
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
    screen->DataModule()->DMTruck->QueryTruck->refresh();
    screen->resize(1366, 768);
    screen->show();
    // The new ticket's pad waited for the table too, and opens by itself now that it is free.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->DataSourceTicketScratchPad->dataSet()->isActive() && screen->FieldTruckID; }, 10000))
        << "the new ticket could not be typed once the table was free";
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->cxButtonWeighIn->click();
    ASSERT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(), 1)
        << answerer->texts().mid(before).join(" | ").toStdString();
    // Where the pad opened after the table was free the list was read already, and the
    // weigh-in's own change reaches it as the list's next read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inbound()->isActive() && inbound()->locate(QStringLiteral("truck_id"), QStringLiteral("T1")); }, 10000))
        << inbound()->recordCount() << " weighed-in tickets listed after the weigh-in";
    EXPECT_EQ(answerer->texts().size(), told) << answerer->texts().mid(told).join(" | ").toStdString();
}

// Once the table is free, coming into the weighed-in list reads it, without a word.
TEST_P(ScreenOpenedOnTheTicketsTaken, ComingIntoTheWeighedInListOnceFreeReadsIt)
{
    {
        // A site that weighs in and out: the list shows though no ticket could be counted.
        TWeighOutSettings settings;
        settings.SetAllowInOut(true);
        settings.Save();
    }
    ASSERT_NO_FATAL_FAILURE(openOnTheTicketsTaken());
    db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, tare) "
                  "VALUES (:u, 71, CURRENT_TIMESTAMP, -1, 'T2', 15000)",
                  {QUuid::createUuid().toString()});
    screen->resize(1366, 768);
    screen->show();
    ASSERT_NE(screen->IncompleteGrid, nullptr);
    screen->IncompleteGrid->cxGridFrameQGridDBTableView1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbound()->isActive(); }, 10000)) << "coming into the list did not read it";
    EXPECT_TRUE(inbound()->locate(QStringLiteral("truck_id"), QStringLiteral("T2"))) << inbound()->recordCount() << " weighed-in tickets listed";
    EXPECT_EQ(answerer->texts().size(), told) << answerer->texts().mid(told).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ScreenOpenedOnTheTicketsTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
