// What the retail screen reads once a changed sale is stored (the sale, the sales other computers
// changed, the lists of customers, trucks and the others; with database events, the sales again
// on the event) while a third computer takes the sales' table right after the store: the window
// answers throughout, nothing is told, and the sale and the lists show the database afterwards.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "support/Display/ScreenPicture.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"

namespace {

class SaleReadAgain : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped())
            return;
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        db()->execSQL("DELETE FROM vndrel30_truck");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, description, vehicle_type, tare, manual_tare) VALUES ('T1', 'Truck', 'TRUCK', 9500, 0)");
        storeSale(31, -1, {10.00, 2.75});
        storeSale(32, -1, {1.00});
        db()->execSQL("UPDATE tickets_a SET purchase_order = 'PO-32' WHERE serial_number = 32");
    }
    void TearDown() override
    {
        screen.reset();
        RetailScreenFixture::TearDown();
    }

    // The screen on sale 31 (at 1366 x 768 unless another page is given: the counter of a low
    // page at 1024 x 600), with the database's events on or off.
    void openOnSale31(bool events, QSize page = QSize(1366, 768))
    {
        makeScreen();
        // The screen starts with PostgreSQL's events; without them its list follows the change
        // log from its next reading on.
        if (!events && DMDatabase->IsEventAlerterActive()) {
            DMDatabase->ActivateEventAlerter(false);
            headers()->refresh();
        }
        screen->resize(page);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // The clerk's keys go to the active window.
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        goToSale(31);
    }
    // Another computer, before the clerk saves: a new truck, and sale 32's purchase order changed.
    void anotherComputerChangesThings()
    {
        const std::unique_ptr<Data::Connection> other = OpenSecondSession(*db());
        other->execSQL("INSERT INTO vndrel30_truck (truck_id, description, vehicle_type, tare, manual_tare) VALUES ('T9', 'New', 'TRUCK', 8000, 0)");
        other->execSQL("UPDATE tickets_a SET purchase_order = 'PO-32B' WHERE serial_number = 32");
    }
    QString shownPurchaseOrder(int serial)
    {
        return headers()->lookup(QStringLiteral("serial_number"), serial, QStringLiteral("purchase_order")).toString();
    }
    bool truckListed(const char *truck)
    {
        Data::Dataset *trucks = screen->DataModule()->DMTruck->DataSourceTruck->dataSet();
        return trucks && !trucks->lookup(QStringLiteral("truck_id"), QLatin1String(truck), QStringLiteral("truck_id")).isNull();
    }
    // The purchase order typed key by key into the sale's field, then Save.
    void typeThePurchaseOrderAndSave()
    {
        screen->cxDBTextEditPurchaseOrder->setFocus();
        screen->cxDBTextEditPurchaseOrder->selectAll();
        QTest::keyClicks(screen->cxDBTextEditPurchaseOrder, QStringLiteral("PO-777"));
        QTest::mouseClick(screen->cxButton5, Qt::LeftButton);
    }
    QStringList told() const
    {
        QStringList texts = answerer->texts();
        texts.removeIf([](const QString &text) { return text.contains("Measurement System"); });
        return texts;
    }
};

// A table of the roads the reads take: without events (MariaDB has none; PostgreSQL with them
// off) in the store's own work; with PostgreSQL's events, on the event that follows the store.
// The sale's row was held by another computer, so the save waited beside the window; the table
// is asked for as it waits and taken once the save is in. Each road on a laptop's page and on the
// counter of a low page (its lists side by side).
TEST_P(SaleReadAgain, AfterAStoredSaleWhileAnotherComputerTakesTheSalesTable)
{
    struct Road {
        const char *name;
        bool events;
        QSize page;
    };
    const QSize laptop(1366, 768), counter(1024, 600);
    for (const Road road : {Road{"without events", false, laptop}, Road{"with events", true, laptop},
                            Road{"the counter, without events", false, counter}, Road{"the counter, with events", true, counter}}) {
        if (road.events && GetParam() != TicketEngine::PostgreSQL)
            continue;
        SCOPED_TRACE(road.name);
        screen.reset();
        db()->execSQL("DELETE FROM vndrel30_truck WHERE truck_id = 'T9'");
        db()->execSQL("UPDATE tickets_a SET purchase_order = 'PO-32' WHERE serial_number = 32");
        db()->execSQL("UPDATE tickets_a SET purchase_order = NULL WHERE serial_number = 31");
        ASSERT_NO_FATAL_FAILURE(openOnSale31(road.events, road.page));
        ASSERT_EQ(DMDatabase->IsEventAlerterActive(), road.events);
        ASSERT_EQ(screen->dxLayoutGroupLists->direction() == Ui::LayoutGroup::Direction::Horizontal, road.page == counter)
            << "the counter's lists stand side by side on a low page only";
        anotherComputerChangesThings();
        if (road.events)
            ASSERT_TRUE(QTest::qWaitFor([&] { return shownPurchaseOrder(32) == "PO-32B"; }, 10000)) << "the event of the other change";
        else
            ASSERT_EQ(shownPurchaseOrder(32), "PO-32") << "nothing is read before the save";
        const qsizetype before = told().size();
        int refreshed = 0;
        QObject::connect(headers(), &Data::Dataset::afterRefresh, screen.get(), [&] { ++refreshed; });
        HeldByOtherComputer holder(*db());
        holder.hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 31"));
        const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
            *db(), holder, QStringLiteral("tickets_a"),
            [&] {
                // The save returns once the sale is in (this test's own session would wait on
                // the table now).
                typeThePurchaseOrderAndSave();
                EXPECT_FALSE(headers()->updatesPending());
                // With events the sales are read again on the event, after the table was taken.
                if (road.events)
                    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshed > 0 && !ShownProgressBeside(); }, 15000)) << "no read on the event";
                else
                    QTest::qWait(500);
            },
            TableTakenByAnotherComputer::Waiting::ItsLock);
        KeepScreenPicture(QStringLiteral("retail-sale-read-again-%1-%2%3")
                              .arg(QString::fromStdString(ticketEngineName({GetParam(), 0})), road.events ? "events" : "no-events",
                                   road.page == counter ? "-counter" : ""));
        EXPECT_TRUE(went.rowLetGo) << "the table was not asked for while the save waited";
        EXPECT_TRUE(went.taken) << "the other computer never took the table";
        EXPECT_GE(went.stalledMs, 0);
        EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
        EXPECT_EQ(told().mid(before), QStringList{});
        EXPECT_FALSE(headers()->updatesPending());
        EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 31) << "the clerk's sale is no longer the current one";
        EXPECT_EQ(headers()->fieldByName("purchase_order")->asString(), "PO-777");
        EXPECT_EQ(shownPurchaseOrder(32), "PO-32B") << "the other computer's change is not shown";
        EXPECT_EQ(items()->recordCount(), 2);
        if (!road.events) {
            EXPECT_TRUE(truckListed("T9")) << "the trucks were not read again with the changed sale";
        }
        EXPECT_FALSE(db()->inTransaction());
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 31 AND purchase_order = 'PO-777'"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleReadAgain, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// The table kept past the site's lock wait (a second) while the event's read waits for it: the
// clerk is told once, in the site's words, while the window answers; the sale is stored and shown
// as saved, nothing waits to go in, and the next event reads the sales without a word.
class SaleReadAgainPastTheWait : public AtTheSiteLockWait<SaleReadAgain> {};

TEST_P(SaleReadAgainPastTheWait, TheEventsReadIsToldOnceAndTheSaleStaysStored)
{
    ASSERT_NO_FATAL_FAILURE(openOnSale31(true));
    ASSERT_TRUE(DMDatabase->IsEventAlerterActive());
    const qsizetype before = told().size();
    HeldByOtherComputer holder(*db());
    holder.hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 31"));
    answerer->setBeforeAnswer([] { KeepScreenPicture(QStringLiteral("retail-sale-read-again-told-postgresql")); });
    const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(
        *db(), holder, QStringLiteral("tickets_a"),
        [&] {
            typeThePurchaseOrderAndSave();
            EXPECT_TRUE(QTest::qWaitFor([&] { return told().size() > before && !ShownProgressBeside(); }, 15000)) << "nothing was told";
        },
        TableTakenByAnotherComputer::Waiting::ItsLock, true);
    answerer->setBeforeAnswer({});
    EXPECT_TRUE(went.rowLetGo);
    EXPECT_TRUE(went.taken);
    EXPECT_LT(went.stalledMs, 1000) << "the window did not answer for " << went.stalledMs << " ms";
    EXPECT_EQ(told().mid(before), QStringList{QString::fromLatin1(TDMTicketsRetail::ListsNotReadMessage)}) << told().mid(before).join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 31 AND purchase_order = 'PO-777'"), 1);
    EXPECT_FALSE(headers()->updatesPending());
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 31);
    EXPECT_EQ(headers()->fieldByName("purchase_order")->asString(), "PO-777");

    // Another computer's change, once the table is free: its event reads the sales, without a word.
    OpenSecondSession(*db())->execSQL("UPDATE tickets_a SET purchase_order = 'PO-32B' WHERE serial_number = 32");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPurchaseOrder(32) == "PO-32B"; }, 10000));
    EXPECT_EQ(told().mid(before).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleReadAgainPastTheWait, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
