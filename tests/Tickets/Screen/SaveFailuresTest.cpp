#include <QComboBox>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/PrivatePostgres.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "TicketScreenFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Fakes/SmallDisk.h"
#include "support/TestEnvironment.h"

namespace {

// One-pass tickets saved with the Print button while the database cannot take them.
class SaveFailures : public TicketScreenFixture {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        answerer->setClosesOtherDialogs(true);
    }
    // The texts the operator is shown for one click.
    // Each ticket names its truck, as typed (no truck list here): a ticket without one is asked about first.
    QStringList clickPrint()
    {
        // A stopped or restarting server holds the program up for longer than the scale's
        // time-out: the screen would find the scale silent and ask for a manual weight. The
        // click waits until the weight comes in again, as an operator would.
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitUntil([&] { return !scale->NoData; }, 5000)) << "the scale sends its weight";
        const qsizetype before = answerer->texts().size();
        Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
        if (pad->state() == Data::DatasetState::Browse)
            pad->edit();
        screen->FieldTruckID->setAsString(QStringLiteral("T9"));
        screen->cxButtonPrint->click();
        return answerer->texts().mid(before);
    }
    static QStringList notSaved(const QStringList &texts) { return texts.filter(QRegularExpression(QStringLiteral("^The ticket was not saved"))); }
    int ticketCount() { return count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")); }
};

// The SQLite database on a small disk of its own, which the test fills.
class SavingOntoAFullDisk : public SaveFailures {
protected:
    bool useEngine(TicketEngine) override
    {
        if (!disk.isMounted())
            return false;
        sqliteFile = disk.filePath(QStringLiteral("Vendrel.sqlite"));
        editDataSource([this](TFDConnectionSettings &s) {
            s.SetDriverID(QStringLiteral("SQLite"));
            s.DatabaseFile = sqliteFile;
        });
        return true;
    }
    SmallDisk disk{16384};
};

TEST_F(SavingOntoAFullDisk, IsToldOnceThatTheDiskIsFullAndStoresNothing)
{
    VENDREL_REQUIRE_SMALL_DISK(disk);
    makeScreen(TicketEngine::SQLite);
    weigh(31250);
    ASSERT_TRUE(notSaved(clickPrint()).isEmpty());
    ASSERT_EQ(ticketCount(), 1);

    disk.fill();
    const qsizetype alerts = ShownAlertTexts().size();
    const QStringList told = clickPrint();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told.front(), QStringLiteral("The ticket was not saved: the disk of the database is full. Free some space on it, then "
                                           "save the ticket again."));
    EXPECT_EQ(ShownAlertTexts().mid(alerts).filter(QStringLiteral("full")), QStringList{}) << "no raw engine text besides";
    disk.free();
    EXPECT_EQ(ticketCount(), 1);

    EXPECT_TRUE(notSaved(clickPrint()).isEmpty()) << "with room again the ticket is saved";
    EXPECT_EQ(ticketCount(), 2);
}

// A PostgreSQL server of the test's own, stopped and started again under a stream of saves.
class SavingAcrossAServerRestart : public SaveFailures {
protected:
    void SetUp() override
    {
        SaveFailures::SetUp();
        if (!PrivatePostgres::available()) {
            if (TestEnvironment::serversRequired())
                FAIL() << "VENDREL_TEST_PG_BIN names no PostgreSQL bin folder";
            GTEST_SKIP() << "no PostgreSQL binaries (VENDREL_TEST_PG_BIN)";
        }
        ASSERT_TRUE(server.start()) << server.error.toStdString();
    }
    bool useEngine(TicketEngine) override
    {
        editDataSource([this](TFDConnectionSettings &s) { server.describeDataSource(s); });
        return true;
    }
    PrivatePostgres server;
};

TEST_F(SavingAcrossAServerRestart, EveryTicketIsReportedAsItWasStored)
{
    makeScreen(TicketEngine::PostgreSQL);
    weigh(31250);
    // Asked whether to reconnect, the operator says yes.
    answerer->setButton(Ui::mbYes);
    int reportedSaved = 0;
    const auto save = [&] {
        const QStringList told = clickPrint();
        if (notSaved(told).isEmpty())
            ++reportedSaved;
        return told;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(notSaved(save()), QStringList{});

    server.stop();
    for (int i = 0; i < 2; ++i) {
        const QStringList told = save();
        ASSERT_EQ(notSaved(told).size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(notSaved(told).front().contains(QStringLiteral("Vendrel is reconnecting"))) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(told.filter(QStringLiteral("Unknown database error")), QStringList{});
    }

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    for (int i = 0; i < 3; ++i) {
        const QStringList told = save();
        EXPECT_EQ(notSaved(told), QStringList{}) << "save " << i + 1 << " after the restart: " << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(told.filter(QStringLiteral("25P02")), QStringList{});
    }
    EXPECT_EQ(reportedSaved, 6);
    EXPECT_EQ(ticketCount(), reportedSaved) << "every ticket reported saved is stored, and none reported failed";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT ticket_number) FROM shipment_ticket")), reportedSaved);
}

TEST_F(SavingAcrossAServerRestart, AWeighInDuringTheOutageIsToldAsNotSavedKeepsTheEntriesAndIsStoredOnTheRetry)
{
    makeScreen(TicketEngine::PostgreSQL);
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T100', 'TRUCK', 0, 90000, 1)");
    screen->DataModule()->DMTruck->QueryTruck->refresh();
    weigh(14000);
    chooseTruck(QStringLiteral("T100"), 0);
    // Asked whether to reconnect, the operator says yes; the server is still down.
    answerer->setButton(Ui::mbYes);
    server.stop();
    const qsizetype before = answerer->texts().size();
    screen->LastSerialNumber = -1;
    screen->ActionAddInboundTicket->trigger();
    const QStringList told = answerer->texts().mid(before);
    EXPECT_EQ(told.filter(QStringLiteral("The weigh-in of truck T100 was not saved: the database connection was lost.")).size(), 1)
        << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told.filter(QRegularExpression(QStringLiteral("^The ticket was (saved|not saved)"))), QStringList{}) << "told once";
    EXPECT_EQ(screen->LastSerialNumber, -1) << "nothing is printed";
    EXPECT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T100")) << "the entries are kept";

    // The server is back: the same click weighs the truck in.
    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    const qsizetype again = answerer->texts().size();
    screen->ActionAddInboundTicket->trigger();
    const QStringList toldAgain = answerer->texts().mid(again);
    EXPECT_EQ(toldAgain.filter(QStringLiteral("not saved")), QStringList{}) << toldAgain.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(screen->LastSerialNumber, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T100' AND parent_serial_number = -1 AND tare = 14000")), 1);
}

TEST_F(SavingAcrossAServerRestart, AWeighInWhoseRecoveryFindsTheServerBackIsStoredOnce)
{
    makeScreen(TicketEngine::PostgreSQL);
    weigh(14000);
    chooseTruck(QStringLiteral("T100"), 0);
    server.stop();
    // The server is back by the time the operator answers the question with yes.
    answerer->setButton(Ui::mbYes);
    bool restarted = false;
    answerer->setBeforeAnswer([&] {
        if (!restarted)
            restarted = server.restart();
    });
    const qsizetype before = answerer->texts().size();
    screen->LastSerialNumber = -1;
    screen->ActionAddInboundTicket->trigger();
    ASSERT_TRUE(restarted) << server.error.toStdString();
    const QStringList told = answerer->texts().mid(before);
    EXPECT_EQ(told.filter(QStringLiteral("The active Data Source connection has been lost")).size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told.filter(QStringLiteral("not saved")), QStringList{}) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T100' AND parent_serial_number = -1")), 1);
    EXPECT_EQ(screen->LastSerialNumber, count(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T100'")))
        << "reported as the stored ticket";
}

// The weighing screen opened again and again, as operators do all day.
class OpeningTheScreen : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
    }
    int printerRows() { return count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer")); }
};

TEST_P(OpeningTheScreen, TenTimesAddsNoPrinterRowAndShowsNoError)
{
    // As the program runs: the screen's module checks the ticket tables at every opening.
    makeScreen(GetParam(), {QStringLiteral("yard_a")}, [this] { module->SchemaUpdateEnabled = true; });
    const int rows = printerRows();
    const qsizetype alerts = ShownAlertTexts().size(), dialogs = answerer->texts().size();
    for (int i = 0; i < 10; ++i) {
        screen.reset();
        screen.reset(Ui::Create<TFrameTicket>(nullptr));
    }
    EXPECT_EQ(printerRows(), rows);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name IS NULL OR table_name = ''")), 0);
    EXPECT_EQ(ShownAlertTexts().mid(alerts).join('\n').toStdString(), "");
    EXPECT_EQ(answerer->texts().mid(dialogs).join('\n').toStdString(), "");
}

TEST_P(OpeningTheScreen, ARegisterRowThatIsNoTableNameIsSkipped)
{
    makeScreen(GetParam(), {QStringLiteral("yard_a")}, [this] {
        // It sorts first, so that a list standing on its first row would choose it.
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('Yard A (old)', 'old')"));
        module->SchemaUpdateEnabled = true;
        // The lists the main window loads at its log-in, with the row already there.
        DMLookupTables->LoadTicketTables();
    });
    ASSERT_NE(screen, nullptr);
    const qsizetype dialogs = answerer->texts().size();
    screen.reset(Ui::Create<TFrameTicket>(nullptr));
    EXPECT_TRUE(module->TableExists(QStringLiteral("yard_a_attachment")));
    EXPECT_EQ(ShownAlertTexts().filter(QStringLiteral("\"Yard A (old)\" is skipped")).size(), 1) << ShownAlertTexts().join('\n').toStdString();
    EXPECT_EQ(answerer->texts().mid(dialogs).join('\n').toStdString(), "");
    // The screen offers the other tables and stands on one of them.
    for (QComboBox *tables : {screen->cxLookupComboBoxTicketTable, screen->cxLookupComboBoxTicketInboundTableName, screen->cxLookupComboBoxDailyTotalsTableName}) {
        EXPECT_EQ(tables->findData(QStringLiteral("Yard A (old)")), -1) << tables->objectName().toStdString();
        EXPECT_EQ(tables->count(), 2) << tables->objectName().toStdString();
    }
    EXPECT_EQ(screen->cxLookupComboBoxTicketInboundTableName->currentData().toString(), "shipment_ticket");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE table_name = 'Yard A (old)'")), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningTheScreen, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
