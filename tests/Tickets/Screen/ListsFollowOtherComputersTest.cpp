#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QSqlQuery>
#include <QUuid>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Tickets/ModuleParts/TicketChangeLog.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// This computer's weighing screen without database events (MariaDB has none; SQLite shared by
// two programs and PostgreSQL with the alerter off get none of the other's changes) and a
// second computer on the same database that weighs, completes, edits and deletes tickets. After
// each save here the lists and today's totals show the day as the database holds it.
class ListsFollowOtherComputers : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam());
        // PostgreSQL's alerter stops (a server or pooler that takes no LISTEN): the lists were
        // read with it, the saves from here on run without it.
        module->ActivateEventAlerter(false);
        ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        other = std::make_unique<OtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        TicketScreenFixture::TearDown();
    }

    // What the other computer's screen stores: a ticket of now, complete (-2) or weighed in (-1).
    int storeElsewhere(int parent, const char *customer, int gross, int tare)
    {
        const QString uuid = QUuid::createUuid().toString();
        const QDateTime now = QDateTime::currentDateTime();
        other->connection().execSQL("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, ticket_date, ticket_date_date, customer_id, "
                                    "material_code, truck_id, gross, tare, total_tare, net) VALUES (:u, :p, :d, :dd, :c, 'SAND', 'T9', :g, :t, :t, :n)",
                                    {uuid, parent, now, now.date(), QString::fromLatin1(customer), gross, tare, gross - tare});
        return db()->execSQLScalar("SELECT serial_number FROM shipment_ticket WHERE ml_uuid = :u", {uuid}).toInt();
    }

    // This computer's one-pass save of truck T1 for customer C1.
    int saveHere(int gross)
    {
        weigh(gross);
        chooseTruck(QStringLiteral("T1"), 10000);
        screen->DataSourceTicketScratchPad->dataSet()->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C1"));
        screen->SetAllowedWeight(0);
        screen->cxButtonPrint->click();
        const int serial = screen->LastSerialNumber;
        EXPECT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        return serial;
    }

    static QList<int> serialsOf(Data::Dataset *list)
    {
        QList<int> serials;
        for (int row = 0; row < list->recordCount(); ++row)
            serials << list->valueAt(row, list->fieldByName(QStringLiteral("serial_number"))).toInt();
        std::sort(serials.begin(), serials.end());
        return serials;
    }
    QList<int> storedSerials(const QString &condition)
    {
        QSqlQuery query(db()->database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE %1 ORDER BY serial_number").arg(condition)));
        QList<int> serials;
        while (query.next())
            serials << query.value(0).toInt();
        return serials;
    }

    // "group|loads|quantity" for each group, as the totals show them and as a GROUP BY over the
    // table's complete tickets of today gives them.
    static QStringList shownByGroup(Data::Dataset *totals)
    {
        QStringList groups;
        for (int row = 0; row < totals->recordCount(); ++row)
            groups << QStringLiteral("%1|%2|%3")
                          .arg(totals->valueAt(row, totals->fieldByName(QStringLiteral("Group Name"))).toString())
                          .arg(totals->valueAt(row, totals->fieldByName(QStringLiteral("loads_today"))).toLongLong())
                          .arg(totals->valueAt(row, totals->fieldByName(QStringLiteral("quantity_today"))).toDouble(), 0, 'f', 3);
        return groups;
    }
    QStringList groupedBy(const char *column)
    {
        QSqlQuery query(db()->database());
        query.prepare(QStringLiteral("SELECT %1, COUNT(*), SUM(net_3) FROM shipment_ticket WHERE parent_serial_number IN (0, -2) "
                                     "AND ticket_date_date = :today GROUP BY %1 ORDER BY %1")
                          .arg(QLatin1String(column)));
        query.bindValue(0, QDate::currentDate());
        EXPECT_TRUE(query.exec());
        QStringList groups;
        while (query.next())
            groups << QStringLiteral("%1|%2|%3").arg(query.value(0).toString()).arg(query.value(1).toLongLong()).arg(query.value(2).toDouble(), 0, 'f', 3);
        return groups;
    }

    // The lists and the totals after a save here are the day as stored.
    void expectTheDayAsStored(const char *when)
    {
        SCOPED_TRACE(when);
        TDMTicketsPrint *dm = screen->DataModule();
        EXPECT_EQ(serialsOf(dm->QueryTicket), storedSerials(QStringLiteral("parent_serial_number IN (0, -2)")));
        EXPECT_EQ(serialsOf(dm->QueryTicketInbound), storedSerials(QStringLiteral("parent_serial_number = -1")));
        EXPECT_EQ(shownByGroup(dm->FDMemTableTodaysTotalsByCustomer), groupedBy("customer_id"));
        // The tickets without a material are a group too, which engines sort apart (PostgreSQL
        // puts a null last): the groups are compared in one order.
        QStringList materials = shownByGroup(dm->FDMemTableTodaysTotalsByMaterial), stored = groupedBy("material_code");
        materials.sort();
        stored.sort();
        EXPECT_EQ(materials, stored);
    }

    std::unique_ptr<OtherComputer> other;
};

TEST_P(ListsFollowOtherComputers, TheOtherComputersTicketsComeInWithTheNextSaveHere)
{
    // Before the screen's first save the other computer weighs two trucks through and one in.
    const int completeA = storeElsewhere(-2, "C2", 30000, 12000);
    const int completeB = storeElsewhere(-2, "C3", 25000, 11000);
    const int weighedIn = storeElsewhere(-1, "C2", 0, 13000);
    const int mine = saveHere(31000);
    expectTheDayAsStored("after the first save");
    const QList<int> listed = serialsOf(screen->DataModule()->QueryTicket);
    EXPECT_TRUE(listed.contains(completeA) && listed.contains(completeB) && listed.contains(mine));
    EXPECT_EQ(serialsOf(screen->DataModule()->QueryTicketInbound), QList<int>{weighedIn});

    // It completes the weigh-in, edits one ticket (another customer, another weight) and
    // deletes the other; then a new ticket of its own.
    other->complete(QStringLiteral("shipment_ticket"), weighedIn, 41000, 13000);
    other->read(QStringLiteral("shipment_ticket"), completeA);
    other->set("customer_id", QStringLiteral("C3"));
    other->set("gross", 36000);
    other->set("net", 24000);
    other->save();
    other->remove(QStringLiteral("shipment_ticket"), completeB);
    const int later = storeElsewhere(-2, "C4", 28000, 10000);
    saveHere(32000);
    expectTheDayAsStored("after the second save");
    const QList<int> now = serialsOf(screen->DataModule()->QueryTicket);
    EXPECT_TRUE(now.contains(weighedIn) && now.contains(later));
    EXPECT_FALSE(now.contains(completeB)) << "the deleted ticket left the list";
    EXPECT_TRUE(serialsOf(screen->DataModule()->QueryTicketInbound).isEmpty()) << "the completed weigh-in left the incomplete list";

    // Five saves here, each after three tickets there: every one of them is counted.
    for (int save = 0; save < 5; ++save) {
        for (int i = 0; i < 3; ++i)
            storeElsewhere(-2, i == 0 ? "C2" : "C5", 20000 + 1000 * i, 10000);
        saveHere(30000 + save);
    }
    expectTheDayAsStored("after five more saves");

    // More tickets there than one read takes: they come in over two reads.
    for (int i = 0; i < 20; ++i)
        storeElsewhere(-2, i % 2 == 0 ? "C6" : "C7", 21000 + 100 * i, 10000);
    saveHere(33000);
    expectTheDayAsStored("after twenty tickets there");

    // More tickets there than a save reads ticket by ticket (an import of a day's tickets): the
    // lists are read whole, and the saves after it follow the changes from there.
    for (int i = 0; i <= TicketChangeLog::ReadWholeAbove; ++i)
        storeElsewhere(-2, i % 3 == 0 ? "C6" : "C8", 22000 + 10 * i, 10000);
    saveHere(34000);
    expectTheDayAsStored("after an import there");
    storeElsewhere(-2, "C9", 23000, 10000);
    saveHere(35000);
    expectTheDayAsStored("after a ticket there after the import");
    // With VENDREL_SCREENSHOT_DIR set, the screen with the day's list and totals, for a look.
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        screen->resize(1291, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        QTest::qWait(200);
        screen->grab().save(QDir(shots).filePath(QStringLiteral("weighing-lists-other-computer-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0})))));
    }
    EXPECT_EQ(screen->DataModule()->QueryTicket->recordCount(), storedSerials(QStringLiteral("parent_serial_number IN (0, -2)")).size());
}

INSTANTIATE_TEST_SUITE_P(Engines, ListsFollowOtherComputers, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
