// A database made while a ticket held its truck, carrier, trailers and customer in 20
// characters, where the trucks, carriers and customers lists keep 24: the screen's upgrade
// keeps the tickets it holds, and a truck of 24 characters is weighed in and out whole.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Database/Schema/SchemaRunner.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Typing.h"
#include "support/TestEnvironment.h"

namespace {

const QStringList ticketIdColumns{"truck_id", "carrier_id", "trailer_1", "trailer_2", "carrier_id_trailer_1", "carrier_id_trailer_2", "customer_id"};
const QStringList weighedInIdColumns{"truck_id", "trailer_1", "trailer_2", "customer_id"};

// 24 characters each, as the lists take them.
const QString truck = QStringLiteral("QUARRY-TANDEM-NORTH-0042");
const QString trailer1 = QStringLiteral("PUP-TRAILER-FRONT-000017");
const QString trailer2 = QStringLiteral("PUP-TRAILER-REAR-0000018");
const QString carrier = QStringLiteral("NORTHERN-AGGREGATE-HAUL1");
const QString trailerCarrier = QStringLiteral("WESTERN-TRAILER-LEASING2");
const QString customer = QStringLiteral("DUNMORE-READY-MIX-YARD-7");

class TicketIdWidth : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        for (const QString *id : {&truck, &trailer1, &trailer2, &carrier, &trailerCarrier, &customer})
            ASSERT_EQ(id->size(), 24);
        InstallOrderModuleLists();
        makeScreen(GetParam(), {}, [this] {
            olderLayout();
            keptSerial = keepTicket();
            // The screen's own pass brings the database up to date, as at a site's first start.
            module->SchemaUpdateEnabled = true;
        });
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        answerer->setButton(Ui::mbOK);
    }

    // The tables as the older program made them: the id columns of 20 characters, their upgrade
    // not yet run.
    void olderLayout()
    {
        const QList<std::pair<QString, QStringList>> tables{{QStringLiteral("shipment_ticket"), ticketIdColumns},
                                                            {QStringLiteral("shipment_ticket_deleted"), ticketIdColumns},
                                                            {QStringLiteral("ticket_scratch_pad"), ticketIdColumns},
                                                            {QStringLiteral("vndrel30_weighed_in"), weighedInIdColumns}};
        TicketTableFamily::EnsureWeighedInTable();
        if (GetParam() == TicketEngine::PostgreSQL)
            db()->execSQL(QStringLiteral("DROP VIEW IF EXISTS weighed_in"));
        for (const auto &[table, columns] : tables) {
            for (const QString &column : columns) {
                switch (GetParam()) {
                case TicketEngine::SQLite:
                    db()->execSQL(QStringLiteral("PRAGMA writable_schema = ON"));
                    db()->execSQL(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1 VARCHAR(24)', '%1 VARCHAR(20)') "
                                                 "WHERE type = 'table' AND name = '%2'")
                                      .arg(column, table));
                    db()->execSQL(QStringLiteral("PRAGMA writable_schema = RESET"));
                    break;
                case TicketEngine::PostgreSQL:
                    db()->execSQL(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(20)").arg(table, column));
                    break;
                case TicketEngine::MariaDB: db()->execSQL(QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2 VARCHAR(20)").arg(table, column)); break;
                }
            }
        }
        // The view of the weighed-in list's old name, which a database made by the older program keeps.
        if (GetParam() == TicketEngine::PostgreSQL)
            db()->execSQL(QStringLiteral("CREATE VIEW weighed_in AS SELECT * FROM vndrel30_weighed_in"));
        for (const auto &[table, columns] : tables)
            ASSERT_EQ(width(table, QStringLiteral("truck_id")), 20) << table.toStdString();
        db()->execSQL(QStringLiteral("DELETE FROM vndrel30_systab WHERE object_name IN ('ticket_table_05_id_width_Alter.sql', "
                                     "'vndrel30_weighed_in_03_id_width_Alter.sql')"));
        // The register as a program started on this database reads it.
        module->SchemaRunner().Register().Invalidate();
    }

    // A ticket weighed before the upgrade, with a truck of 20 characters.
    int keepTicket()
    {
        db()->execSQL(QStringLiteral("INSERT INTO shipment_ticket (ml_uuid, truck_id, customer_id, gross, tare) "
                                     "VALUES (:u, 'OLD-TRUCK-TWENTY-020', 'OLD-CUSTOMER-20CHARS', 41000, 15000)"),
                      {QUuid::createUuid().toString()});
        return count("SELECT MAX(serial_number) FROM shipment_ticket");
    }

    // The width of a column as the program reads it for its field.
    int width(const QString &table, const QString &column)
    {
        Data::Query query;
        query.setConnection(db());
        query.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
        query.open();
        return query.fields().front()->size();
    }

    QVariant stored(const QString &table, const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM %2 WHERE serial_number = :s").arg(QLatin1String(column), table), {serial});
    }

    void expectIdsWhole(const QString &table, int serial)
    {
        const std::pair<const char *, QString> expected[] = {{"truck_id", truck},
                                                             {"carrier_id", carrier},
                                                             {"trailer_1", trailer1},
                                                             {"trailer_2", trailer2},
                                                             {"carrier_id_trailer_1", trailerCarrier},
                                                             {"carrier_id_trailer_2", trailerCarrier},
                                                             {"customer_id", customer}};
        for (const auto &[column, value] : expected)
            EXPECT_EQ(stored(table, column, serial).toString(), value) << table.toStdString() << "." << column;
    }

    int keptSerial = -1;
};

TEST_P(TicketIdWidth, AnUpgradedDatabaseKeepsItsTicketsAndWeighsATruckOf24CharactersInAndOutWhole)
{
    for (const QString table : {"shipment_ticket", "shipment_ticket_deleted", "ticket_scratch_pad", "vndrel30_weighed_in"})
        for (const QString &column : table == QLatin1String("vndrel30_weighed_in") ? weighedInIdColumns : ticketIdColumns)
            EXPECT_EQ(width(table, column), 24) << table.toStdString() << "." << column.toStdString();
    if (GetParam() == TicketEngine::PostgreSQL) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM weighed_in"), 0) << "the view of the old name is there again";
    }
    // The ticket of before is there, as it was.
    const int keptNumber = stored("shipment_ticket", "ticket_number", keptSerial).toInt();
    EXPECT_GT(keptNumber, 0);
    EXPECT_EQ(stored("shipment_ticket", "truck_id", keptSerial).toString(), QStringLiteral("OLD-TRUCK-TWENTY-020"));
    EXPECT_EQ(stored("shipment_ticket", "net", keptSerial).toInt(), 26000);
    EXPECT_EQ(screen->FieldTruckID->size(), 24) << "the weighing screen takes what the trucks list keeps";
    EXPECT_EQ(screen->FieldCustomerID->size(), 24);

    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_carrier (carrier_id, name) VALUES (:a, 'Northern Aggregate'), (:b, 'Western Trailer')"),
                  {carrier, trailerCarrier});
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES (:a, 'TRAILER', :o, 4000), "
                                 "(:b, 'TRAILER', :o2, 3500)"),
                  {trailer1, trailerCarrier, trailer2, trailerCarrier});
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare, trailer_1, trailer_2, allowed, allow_overloads) "
                                 "VALUES (:t, 'TRUCK', :o, 14000, :a, :b, 90000, 1)"),
                  {truck, carrier, trailer1, trailer2});
    db()->execSQL(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES (:c, 'Dunmore Ready Mix')"), {customer});
    screen->DataModule()->DMTruck->QueryTruck->refresh();
    screen->DataModule()->DataSourceCustomerList->dataSet()->refresh();

    // In: the truck and the customer typed key by key; the truck's owner and trailers follow it.
    // The trailers' carriers have no box on the standard layout: they are given as its hidden
    // boxes would give them.
    weigh(16000);
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, truck, 10);
    ASSERT_EQ(screen->FieldTruckID->asString(), truck);
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    if (pad->state() == Data::DatasetState::Browse)
        pad->edit();
    for (const char *column : {"carrier_id_trailer_1", "carrier_id_trailer_2"})
        pad->fieldByName(QLatin1String(column))->setAsString(trailerCarrier);
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxCustomerID, customer, 10);
    ASSERT_EQ(screen->FieldCustomerID->asString(), customer);
    // With VENDREL_SCREENSHOT_DIR set, the header with the long ids is kept as a picture there.
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty())
        screen->grab().save(QStringLiteral("%1/weigh-in-24-characters-%2.png")
                                .arg(folder, QString::fromStdString(ticketEngineName(testing::TestParamInfo<TicketEngine>(GetParam(), 0)))));
    screen->ActionAddInboundTicket->trigger();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, keptSerial) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    expectIdsWhole(QStringLiteral("shipment_ticket"), serial);
    EXPECT_EQ(stored("shipment_ticket", "ticket_number", serial).toInt(), keptNumber + 1) << "numbering goes on from the kept ticket";

    // Out: the weighed-in ticket chosen from the incomplete list and completed at the loaded weight.
    loadWeighIn(serial, 45500);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(screen->FieldTruckID->asString(), truck);
    const qsizetype before = answerer->texts().size();
    screen->cxButtonPrint->click();
    QApplication::processEvents();
    EXPECT_EQ(answerer->texts().mid(before).filter(QStringLiteral("characters")), QStringList{});
    ASSERT_EQ(stored("shipment_ticket", "gross", serial).toInt(), 45500) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    // 45,500 less the 16,000 weighed in.
    EXPECT_EQ(stored("shipment_ticket", "net", serial).toInt(), 29500);
    expectIdsWhole(QStringLiteral("shipment_ticket"), serial);

    // A deleted ticket is kept whole in the deleted tickets.
    db()->execSQL(QStringLiteral("DELETE FROM shipment_ticket WHERE serial_number = :s"), {serial});
    expectIdsWhole(QStringLiteral("shipment_ticket_deleted"), serial);

    // A load weighed in on the agricultural screen goes through the weighed-in list's module.
    auto weighedIn = std::make_unique<TDMWeighedIn>();
    Data::Query *loads = weighedIn->QueryWeighedIn;
    loads->open();
    loads->append();
    const std::pair<const char *, QString> load[] = {{"truck_id", truck}, {"trailer_1", trailer1}, {"trailer_2", trailer2}, {"customer_id", customer}};
    for (const auto &[column, value] : load)
        loads->fieldByName(QLatin1String(column))->setAsString(value);
    loads->fieldByName(QStringLiteral("weight_in"))->setAsInteger(30000);
    loads->post();
    for (const auto &[column, value] : load)
        EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_weighed_in WHERE weight_in = 30000").arg(QLatin1String(column))).toString(),
                  value)
            << "vndrel30_weighed_in." << column;
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketIdWidth, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
