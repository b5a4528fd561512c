// The ticket data module as the program makes it: its master-data lists come from the truck,
// carrier and order modules that the installed factory builds, not from a test's tables.
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Tickets/Data/Reactions/TicketMasterDataModules.h"
#include "Tickets/Data/TicketsFixture.h"

namespace {

// Every test starts from one carrier, one driver and two trucks, T100 and TR1, on SQLite. T100
// names both HAUL and DAVE, so a ticket for it has an owner and a driver to take over.
class TicketMasterDataModules : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        // The factory is installed before makeTicketModule(), so the ticket module gets its master
        // data from the real modules when it is made.
        InstallTicketMasterDataModules();
        // The site's trucks are there before the screen is opened: the modules make their tables.
        connect();
        { std::unique_ptr<TDMTruck> truck(Ui::Create<TDMTruck>(nullptr, 0)); }
        { std::unique_ptr<TDMCarrier> carrier(Ui::Create<TDMCarrier>(nullptr)); }
        db()->execSQL("INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('HAUL', 'Haulage Ltd')");
        db()->execSQL("INSERT INTO vndrel30_driver (driver_id, carrier_id) VALUES ('DAVE', 'HAUL')");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, owner, driver) "
                      "VALUES ('T100', 'DUMP', 14020, 0, 'HAUL', 'DAVE')");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare) VALUES ('TR1', 'TRAILER', 6000)");
        makeTicketModule();
        answerer->setButton(Ui::mbYes);
    }
};

TEST_F(TicketMasterDataModules, TheTruckListHoldsTheSitesTrucksButNotItsTrailers)
{
    ASSERT_NE(tickets->MasterData, nullptr);
    openTickets();
    Data::Dataset *trucks = tickets->MasterData->Trucks->dataSet();
    ASSERT_TRUE(trucks && trucks->isActive());
    // Two trucks are stored, but TR1 has the vehicle type TRAILER, so the list holds one row,
    // T100.
    EXPECT_EQ(trucks->recordCount(), 1);
    EXPECT_EQ(trucks->fieldByName("truck_id")->asString(), "T100");
    ASSERT_TRUE(tickets->MasterData->Carriers && tickets->MasterData->Drivers);
    EXPECT_TRUE(tickets->MasterData->Customers && tickets->MasterData->Materials);
}

TEST_F(TicketMasterDataModules, ANewTicketTakesTheStoredTareOwnerAndDriverOfItsTruck)
{
    openTickets();
    query()->append();
    field("gross")->setAsInteger(51520);
    // Setting the field is enough to fill in the rest: the test makes no further call before it
    // reads tare, vehicle type, carrier and driver.
    field("truck_id")->setAsString("T100");
    EXPECT_EQ(field("tare")->asInteger(), 14020);
    EXPECT_EQ(field("vehicle_type")->asString(), "DUMP");
    EXPECT_EQ(field("carrier_id")->asString(), "HAUL");
    EXPECT_EQ(field("driver")->asString(), "DAVE");
    EXPECT_EQ(field("manual_tare")->asInteger(), 0);

    // An unknown truck has no stored tare, so manual_tare goes from 0 to 1, and DAVE must not stay
    // behind from T100. A null and an empty driver both count as cleared.
    field("truck_id")->setAsString("NOPE");
    EXPECT_EQ(field("manual_tare")->asInteger(), 1);
    EXPECT_TRUE(field("driver")->isNull() || field("driver")->asString().isEmpty());
}

TEST_F(TicketMasterDataModules, ThePrinterRowsOfTheTicketTableAreThereFromTheStart)
{
    ASSERT_NE(tickets->DMTicketPrinter, nullptr);
    openTickets();
    TDMTicketPrinter *printers = tickets->GetTicketPrinterModule();
    // The getter hands out the module the ticket module already owns, not a second one, and its
    // query is open without the test opening it.
    ASSERT_EQ(printers, tickets->DMTicketPrinter.get());
    EXPECT_TRUE(printers->QueryTicketPrinter->isActive());
}

} // namespace
