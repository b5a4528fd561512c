// The weighing screen's weigh-out of a truck whose RZV6000 transaction the operator ticked: one
// transaction at most, and the one used leaves the list once the ticket is stored.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Database/Log/DMLog.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMTruck.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// Each test starts with transactions 4001 for truck T1 and 4002 for truck T2 already imported, and
// with T1 known to the screen as a truck.
class TransOutWeighOut : public TicketScreenFixture {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        QFile::remove(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        DMLog = new TDMLog;
        QFile file(QDir(terminal.path()).filePath("Trans-Out.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"E_TransactionNumber\";\"E_TruckID\";\"E_RunTareWt_MTN\";\"E_RunNetWt_MTN\"\n\"4001\";\"T1\";\"400\";\"500\"\n"
                   "\"4002\";\"T2\";\"700\";\"800\"\n");
        file.close();
        TWeighOutSettings settings;
        settings.RZVFServerFolder = terminal.path();
        // Saved before makeScreen, since the screen's folder monitor is expected to exist as soon
        // as the screen is made.
        settings.Save();
        InstallOrderModuleLists();
        makeScreen(TicketEngine::SQLite);
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
        // The truck is inserted behind the open screen, so its truck query has to be read again
        // before T1 can be chosen.
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        ASSERT_NE(screen->FolderMonitor, nullptr);
        ASSERT_TRUE(waitUntil([&] { return transactions() == 2 && !screen->FolderMonitor->IsImporting(); }, 20000)) << transactions();
    }
    void TearDown() override
    {
        // The screen goes before the log it ran with, and the stored folder setting is cleared so
        // that later tests do not inherit it.
        screen.reset();
        TWeighOutSettings settings;
        settings.RZVFServerFolder.clear();
        settings.Save();
        delete DMLog;
        DMLog = nullptr;
        TicketScreenFixture::TearDown();
    }
    int transactions() const
    {
        const Data::Dataset *rows = screen->FolderMonitor->QueryTransOut;
        // A query that is not open gives -1, so it cannot be mistaken for an empty list.
        return rows->isActive() ? rows->recordCount() : -1;
    }
    bool listed(int number) const
    {
        // Asks the database rather than the grid's dataset, so a row gone only from the view still
        // counts as listed. A number stored twice would give false.
        return screen->FolderMonitor->FDConnection1->execSQLScalar("SELECT COUNT(*) FROM trans_out WHERE E_TransactionNumber = :n", {number}).toInt() == 1;
    }
    // Turns transaction numbers into row positions, which is what selectRecords is given; with the
    // rows in file order, 4002 is position 1. Numbers not in the list are skipped. The test relies
    // on a new call replacing the earlier selection.
    void tick(const QList<int> &numbers)
    {
        Data::Dataset *rows = screen->FolderMonitor->QueryTransOut;
        QList<int> records;
        for (int row = 0; row < rows->recordCount(); ++row)
            if (numbers.contains(rows->valueAt(row, rows->fieldByName("E_TransactionNumber")).toInt()))
                records << row;
        screen->TransOutGrid->cxGridFrameQGridDBTableView1->selectRecords(records);
    }
    // Truck T1 weighed in at 14,000, its ticket loaded from the list, the scale at 38,000.
    int weighIn()
    {
        weigh(14000);
        chooseTruck(QStringLiteral("T1"), 0);
        screen->ActionAddInboundTicket->trigger();
        // Taken right after the weigh-in, as the serial number identifies this ticket in the
        // checks that follow.
        const int serial = screen->LastSerialNumber;
        weigh(38000);
        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        // The query takes its table name from a macro. It is closed and opened again so that it
        // reads the ticket just stored.
        list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        list->close();
        list->open();
        EXPECT_TRUE(list->locate(QStringLiteral("serial_number"), serial));
        // Loads the ticket the list stands on, so the locate has to come first.
        screen->IncompleteGridEnter();
        return serial;
    }
    int parentOf(int serial)
    {
        // The test takes -2 as the mark of a completed ticket; any other value means the weigh-out
        // did not happen.
        return db()->execSQLScalar("SELECT parent_serial_number FROM shipment_ticket WHERE serial_number = :s", {serial}).toInt();
    }

    QTemporaryDir terminal;
};

TEST_F(TransOutWeighOut, OneTransactionAtMostAndTheOneUsedLeavesTheList)
{
    const int serial = weighIn();
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    tick({4001, 4002});
    // Remembers how many messages there were, so that mid(told) gives only those of the next step.
    qsizetype told = answerer->texts().size();
    screen->ActionCompleteInboundTicket->trigger();
    EXPECT_EQ(answerer->texts().mid(told), QStringList{"Please select only one RZV6000 transaction."});
    EXPECT_NE(parentOf(serial), -2) << "the ticket stays weighed in";
    EXPECT_EQ(transactions(), 2);

    // 4002 belongs to truck T2 while the ticket is for T1, so its removal shows that the tick
    // decides which transaction is used, not the truck.
    tick({4002});
    told = answerer->texts().size();
    screen->ActionCompleteInboundTicket->trigger();
    EXPECT_EQ(parentOf(serial), -2) << answerer->texts().mid(told).join(" | ").toStdString();
    EXPECT_EQ(transactions(), 1);
    EXPECT_FALSE(listed(4002)) << "the ticked transaction is deleted, without a question";
    EXPECT_TRUE(listed(4001));
    // Messages are searched for "Delete" because the operator's own delete in the list asks first,
    // while this one must not.
    EXPECT_TRUE(answerer->texts().mid(told).filter("Delete").isEmpty());
}

} // namespace
