#include <QSignalSpy>

#include "Unattended/FuelDepotKiosk/FuelDepotFixture.h"

namespace {

class FuelDepotLists : public FuelDepotFixture {
protected:
    static QList<int> serials(Data::Dataset *list)
    {
        QList<int> values;
        for (const QString &serial : column(list, "serial_number"))
            values << serial.toInt();
        return values;
    }
};

// PostgreSQL takes both statements, MariaDB the first, SQLite neither; construction goes on and
// nothing of it is logged or shown.
TEST_P(FuelDepotLists, ConstructionDropsTheLoadNumbersDefaultWhereTheEngineTakesTheStatement)
{
    if (GetParam() != TicketEngine::SQLite)
        db()->execSQL("ALTER TABLE vndrel30_station ALTER COLUMN ticket_date SET DEFAULT CURRENT_TIMESTAMP");
    const QStringList alerts = alertsShown();
    const int logged = DMLog->FDMemTableLog->recordCount();
    makeKiosk();
    ASSERT_TRUE(kiosk->QueryTicketInbound->isActive());
    db()->execSQL("INSERT INTO vndrel30_station (contract_id, description) VALUES ('O-17', 'L9')");
    EXPECT_TRUE(db()->execSQLScalar("SELECT ticket_date FROM vndrel30_station WHERE description = 'L9'").isNull());
    EXPECT_EQ(DMLog->FDMemTableLog->recordCount(), logged);
    EXPECT_EQ(alertsShown().join('\n').toStdString(), alerts.join('\n').toStdString());
}

// The default table is found whatever its letter case; the list holds the open weigh-ins of the
// chosen table, not those of a truck.
TEST_P(FuelDepotLists, TheRegisterStandsOnTheDefaultTableAndTheInboundListHoldsItsOpenWeighIns)
{
    EXPECT_EQ(current(kiosk->FDQueryTicketNumber, "table_name"), "shipment_ticket");
    const QList<int> open = {count("SELECT MIN(serial_number) FROM shipment_ticket"), count("SELECT MIN(serial_number) FROM shipment_ticket") + 1};
    EXPECT_EQ(serials(kiosk->QueryTicketInbound), open);

    // Without a row for the default table the register stays on its first row.
    db()->execSQL("DELETE FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'");
    makeKiosk();
    ASSERT_GT(kiosk->FDQueryTicketNumber->recordCount(), 0);
    EXPECT_EQ(kiosk->FDQueryTicketNumber->recNo(), 1);
    EXPECT_EQ(kiosk->QueryTicketInbound->macroByName("table_name").value(), current(kiosk->FDQueryTicketNumber, "table_name"));
}

TEST_P(FuelDepotLists, ARowWithoutTableReadsTheDefaultTableAndTheTableShownIsNotReadAgain)
{
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('', 'No table')");
    setDefaultTable("shipment_ticket");
    makeKiosk();
    int opens = 0;
    QObject::connect(kiosk->QueryTicketInbound, &Data::Dataset::afterOpen, [&] { ++opens; });
    ASSERT_TRUE(kiosk->FDQueryTicketNumber->locate("table_name", ""));
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(kiosk->QueryTicketInbound->recordCount(), 2);
    ASSERT_TRUE(kiosk->FDQueryTicketNumber->locate("table_name", "aggregate_ticket"));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(column(kiosk->QueryTicketInbound, "truck_id"), QStringList({"T2"}));
    ASSERT_TRUE(kiosk->FDQueryTicketNumber->locate("table_name", ""));
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(kiosk->QueryTicketInbound->macroByName("table_name").value(), "shipment_ticket");
    EXPECT_EQ(kiosk->QueryTicketInbound->recordCount(), 2);
}

TEST_P(FuelDepotLists, TheChosenOwnersTrucksAndTrailersAreTwoListsOfOneTruckQuery)
{
    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "ACME"));
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T1"}));
    EXPECT_EQ(column(kiosk->FDMemTableTrailer1, "truck_id"), QStringList({"TR1"}));
    EXPECT_EQ(kiosk->FDMemTableTrailer1->fieldByName("truck_id")->displayLabel(), "Trailer ID");
    EXPECT_EQ(kiosk->FDMemTableTruck->fieldByName("truck_id")->displayLabel(), "Truck ID");
    EXPECT_EQ(kiosk->FDMemTableTrailer1->findField("contact_email"), nullptr);
    EXPECT_NE(kiosk->FDMemTableTruck->findField("driver"), nullptr);
    EXPECT_EQ(kiosk->DataSourceTruck->dataSet(), kiosk->FDMemTableTruck);
    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "(Other)"));
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T2"}));
    EXPECT_TRUE(kiosk->FDMemTableTrailer1->isEmpty());

    // Reading the trucks again keeps the owner and fills both lists anew.
    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "ACME"));
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner) VALUES ('T3', 'Tandem', 'ACME'), ('TR2', 'trailer', 'ACME')");
    {
        // The kiosk's views of the two lists are reset once each, not at every step of the refill.
        QObject views;
        int truckResets = 0, trailerResets = 0;
        QObject::connect(kiosk->FDMemTableTruck, &Data::Dataset::rowsReset, &views, [&] { ++truckResets; });
        QObject::connect(kiosk->FDMemTableTrailer1, &Data::Dataset::rowsReset, &views, [&] { ++trailerResets; });
        kiosk->QueryTruck->close();
        kiosk->QueryTruck->open();
        EXPECT_EQ(truckResets, 1);
        EXPECT_EQ(trailerResets, 1);
    }
    EXPECT_EQ(current(kiosk->QueryOwner, "owner"), "ACME");
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T1", "T3"}));
    EXPECT_EQ(column(kiosk->FDMemTableTrailer1, "truck_id"), QStringList({"TR1", "TR2"}));
    // The labels come from the truck query at every refill.
    EXPECT_EQ(kiosk->FDMemTableTrailer1->fieldByName("truck_id")->displayLabel(), "Trailer ID");
    EXPECT_EQ(kiosk->FDMemTableTruck->fieldByName("truck_id")->displayLabel(), "Truck ID");
    // An owner that is gone leaves the first owner.
    db()->execSQL("DELETE FROM vndrel30_truck WHERE owner = 'ACME'");
    kiosk->QueryTruck->close();
    kiosk->QueryTruck->open();
    EXPECT_EQ(kiosk->QueryOwner->recNo(), 1);
    EXPECT_EQ(current(kiosk->QueryOwner, "owner"), "(Other)");
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T2"}));
}

// A value as a field gives it: its type and text, or that it is empty (null).
std::string shown(const Data::Field *field)
{
    if (field->isNull())
        return "null";
    const QVariant value = field->value();
    return std::string(value.metaType().name() ? value.metaType().name() : "none") + " " + field->asString().toStdString();
}

// The two lists show every column of a truck as the truck query reads it: empty values stay
// empty, texts beyond ASCII are whole, and an owner left blank is "(Other)". The driver's truck
// stays chosen when the lists fill again after a change elsewhere.
TEST_P(FuelDepotLists, TheMemoryListsShowEachTrucksValuesAsTheTruckQueryReadsThem)
{
    const char *vehicle = "INSERT INTO vndrel30_truck (truck_id, owner, description, vehicle_type, tare, tare_date, contact_email, driver, "
                          "manual_tare) VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i)";
    const QDateTime weighed(QDate(2026, 11, 2), QTime(7, 30, 15));
    db()->execSQL(vehicle, {"T5", "Ålesund Frakt", "Kipper Größe 日本", "Tandem", QVariant(), weighed, "", "Jörg", 1});
    db()->execSQL(vehicle, {"T7", "Ålesund Frakt", "", "tandem", 13500, QVariant(), QVariant(), QVariant(), QVariant()});
    db()->execSQL(vehicle, {"TR5", "Ålesund Frakt", QVariant(), "Trailer", 7000, weighed, "fleet@example.com", "Jörg", 0});
    db()->execSQL(vehicle, {"T6", "", "Blank owner", "TRÄILER", 9000, QVariant(), QVariant(), QVariant(), QVariant()});
    db()->execSQL(vehicle, {"TR6", "Ålesund Frakt", "Flatbed", "TRAILER", 6500, QVariant(), QVariant(), QVariant(), QVariant()});
    // A vehicle without a type is neither a truck nor a trailer of the kiosk.
    db()->execSQL(vehicle, {"T8", "Ålesund Frakt", "No type", QVariant(), 8000, QVariant(), QVariant(), QVariant(), QVariant()});
    kiosk->QueryTruck->close();
    kiosk->QueryTruck->open();

    int compared = 0;
    for (kiosk->QueryOwner->first(); !kiosk->QueryOwner->eof(); kiosk->QueryOwner->next()) {
        for (Data::Dataset *list : {static_cast<Data::Dataset *>(kiosk->FDMemTableTruck), static_cast<Data::Dataset *>(kiosk->FDMemTableTrailer1)}) {
            for (list->first(); !list->eof(); list->next()) {
                const QString truck = current(list, "truck_id");
                ASSERT_TRUE(kiosk->QueryTruck->locate("truck_id", truck)) << truck.toStdString();
                for (const Data::Field *field : list->fields()) {
                    const Data::Field *read = kiosk->QueryTruck->fieldByName(field->fieldName());
                    if (field->fieldName() == "owner")
                        EXPECT_EQ(field->asString(), read->isNull() ? "(Other)" : read->asString()) << truck.toStdString();
                    else
                        EXPECT_EQ(shown(field), shown(read)) << truck.toStdString() << " " << field->fieldName().toStdString();
                    ++compared;
                }
            }
        }
    }
    // Each list also carries its tare as the display shows it, beside the stored one.
    EXPECT_EQ(compared, 5 * 10 + 3 * 7);
    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "(Other)"));
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T2", "T6"}));

    ASSERT_TRUE(kiosk->QueryOwner->locate("owner", "Ålesund Frakt"));
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "description"), QStringList({"Kipper Größe 日本", ""}));
    EXPECT_EQ(column(kiosk->FDMemTableTrailer1, "truck_id"), QStringList({"TR5", "TR6"}));
    ASSERT_TRUE(kiosk->FDMemTableTruck->locate("truck_id", "T7"));
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, vehicle_type) VALUES ('T4', 'Ålesund Frakt', 'TANDEM')");
    post(724);
    EXPECT_EQ(current(kiosk->QueryOwner, "owner"), "Ålesund Frakt");
    EXPECT_EQ(column(kiosk->FDMemTableTruck, "truck_id"), QStringList({"T4", "T5", "T7"}));
    EXPECT_EQ(current(kiosk->FDMemTableTruck, "truck_id"), "T7");
}

// A site without vehicles has empty lists of the usual columns, at the start and after its last
// vehicle is deleted elsewhere; the first vehicle added again is listed.
TEST_P(FuelDepotLists, WithoutVehiclesTheListsAreEmptyAndTheFirstOneAddedAgainIsListed)
{
    const auto emptyLists = [this] {
        EXPECT_TRUE(kiosk->QueryTruck->isEmpty());
        EXPECT_TRUE(kiosk->QueryOwner->isEmpty());
        for (Data::Dataset *list : {static_cast<Data::Dataset *>(kiosk->FDMemTableTruck), static_cast<Data::Dataset *>(kiosk->FDMemTableTrailer1)}) {
            EXPECT_TRUE(list->isActive());
            EXPECT_TRUE(list->isEmpty());
            EXPECT_NE(list->findField("tare_date"), nullptr);
        }
        EXPECT_NE(kiosk->FDMemTableTruck->findField("driver"), nullptr);
        EXPECT_EQ(kiosk->FDMemTableTrailer1->fieldByName("truck_id")->displayLabel(), "Trailer ID");
    };
    db()->execSQL("DELETE FROM vndrel30_truck");
    post(725);
    emptyLists();
    makeKiosk();
    emptyLists();

    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare) VALUES ('TR9', 'trailer', 5500)");
    post(724);
    EXPECT_EQ(current(kiosk->QueryOwner, "owner"), "(Other)");
    EXPECT_TRUE(kiosk->FDMemTableTruck->isEmpty());
    EXPECT_EQ(column(kiosk->FDMemTableTrailer1, "truck_id"), QStringList({"TR9"}));
    EXPECT_EQ(kiosk->FDMemTableTrailer1->fieldByName("tare")->asInteger(), 5500);
}

TEST_P(FuelDepotLists, ACategoryKeepsItsCustomersAndProductsAndAProductItsLoadNumbers)
{
    ASSERT_TRUE(kiosk->QueryCategory->locate("parent_name", "Joe's Fuels"));
    EXPECT_EQ(column(kiosk->QueryCustomer, "customer_id"), QStringList({"C1"}));
    ASSERT_TRUE(kiosk->QueryOrder->locate("contract_id", "O-17"));
    EXPECT_EQ(column(kiosk->QueryOrderItem, "item"), QStringList({"DIESEL", "KERO"}));
    ASSERT_TRUE(kiosk->QueryOrder->locate("contract_id", "O-19"));
    EXPECT_TRUE(kiosk->QueryOrderItem->isEmpty());
    ASSERT_TRUE(kiosk->QueryOrder->locate("contract_id", "O-17"));
    ASSERT_TRUE(kiosk->QueryOrderItem->locate("item", "DIESEL"));
    QStringList loads = column(kiosk->QueryStation, "description");
    loads.sort();
    EXPECT_EQ(loads, QStringList({"L1", "L2"}));
    ASSERT_TRUE(kiosk->QueryOrderItem->locate("item", "KERO"));
    EXPECT_EQ(column(kiosk->QueryStation, "description"), QStringList({"K1"}));
    EXPECT_TRUE(kiosk->QueryStation->findField("zone")->isNull());

    ASSERT_TRUE(kiosk->QueryCategory->locate("parent_name", "Bulk"));
    EXPECT_EQ(column(kiosk->QueryCustomer, "customer_id"), QStringList({"C1", "C2"}));
    ASSERT_TRUE(kiosk->QueryCustomer->locate("customer_id", "C1"));
    ASSERT_TRUE(kiosk->QueryOrder->locate("contract_id", "O-19"));
    EXPECT_EQ(column(kiosk->QueryOrderItem, "item"), QStringList({"ASPHALT"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotLists,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
