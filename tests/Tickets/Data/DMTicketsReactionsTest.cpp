/*
 * Checks how a ticket fills itself in: which columns change when a truck, trailer, customer,
 * order, material, unit or weight is written, and when the operator is asked first. In-memory
 * lists are handed to the module as its master data through a factory, so each expected value can
 * be traced to a row in FixtureLists. The lists hang together as customer, order and order
 * details, and moving one narrows those below it. Scripted answers take the place of the operator,
 * and the tests count the questions. The weight arithmetic is checked twice, through the module
 * and its database, and on the field manager alone.
 */
#include <QAction>

#include "TicketsFixture.h"
#include "support/Data/MemTableRows.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "WeightCases.h"

namespace {

using FieldType = Data::FieldType;

// The spelled-out initializer_list parameters let the tables below be written as nested braces,
// columns first and then rows in the same column order.
Data::MemTable *table(QObject *owner, const char *name, std::initializer_list<std::pair<const char *, FieldType>> fields,
                      std::initializer_list<QVariantList> rows)
{
    return MakeMemTable(owner, name, fields, rows);
}

Data::DataSource *source(QObject *owner, Data::Dataset *dataset)
{
    return new Data::DataSource(dataset, owner);
}

// Limits the detail table to the rows whose detailField equals masterField of the master's current
// row. The master source is set last, when both field names are already in place.
void detailOf(Data::Dataset *detail, Data::DataSource *master, const char *masterField, const char *detailField)
{
    detail->setMasterFields(QString::fromLatin1(masterField));
    detail->setDetailFields(QString::fromLatin1(detailField));
    detail->setMasterSource(master);
}

// Small master-data tables standing in for the truck, carrier, customer, order and material
// modules.
struct FixtureLists : QObject {
    FixtureLists()
    {
        const auto S = FieldType::String;
        const auto I = FieldType::Integer;
        // One truck per situation: T1 has everything, T2 has a tare marked manual and no allowed
        // weight, T0 has zero weights and no driver. TR1 is a trailer kept among the trucks, which
        // a ticket must not accept as its truck.
        trucks = table(this, "trucks", {{"truck_id", S}, {"vehicle_type", S}, {"tare", I}, {"manual_tare", I}, {"allowed", I}, {"owner", S}, {"driver", S}},
                       {{"T1", "DUMP", 12000, 0, 40000, "C1", "D1"},
                        {"T2", "FLAT", 9000, 1, QVariant(), "C2", "D2"},
                        {"T0", "VAN", 0, 0, 0, "C3", QVariant()},
                        {"TR1", "TRAILER", 5000, 0, 0, "C2", QVariant()}});
        // TR0 has a stored tare of 0, TR1 one of 5000.
        trailers = table(this, "trailers", {{"truck_id", S}, {"tare", I}, {"owner", S}}, {{"TR1", 5000, "C2"}, {"TR0", 0, "C3"}});
        carriers = table(this, "carriers", {{"carrier_id", S}, {"name", S}}, {{"C1", "One"}, {"C2", "Two"}, {"C3", "Three"}});
        // The names tell how many orders hang on each customer; row_id is what the orders refer
        // to.
        customers = table(this, "customers", {{"row_id", I}, {"customer_id", S}, {"name", S}, {"company_id", S}},
                          {{1, "CU0", "No orders", "K0"}, {2, "CU1", "One order", "K1"}, {3, "CU2", "Two orders", "K2"}});
        // Order O1 belongs to customer row 2 (CU1), O2 and O3 to row 3 (CU2). The company ids
        // differ from the customers' own, KO1 against K1, so a test can see whether the order or
        // the customer supplied the company.
        orders = table(this, "orders",
                       {{"row_id", I}, {"customer_row_id", I}, {"contract_id", S}, {"customer_id", S}, {"purchase_order", S}, {"company_id", S}},
                       {{10, 2, "O1", "CU1", "PO-1", "KO1"}, {20, 3, "O2", "CU2", "PO-2", "KO2"}, {21, 3, "O3", "CU2", "PO-3", "KO3"}});
        // O1 (row 10) has a single item, O2 (row 20) has two, O3 has none. The item M3 bears the
        // same code as its material, which the material test depends on.
        items = table(this, "items",
                      {{"contract_row_id", I}, {"item", S}, {"material_code", S}, {"source", S}, {"item_cost_code", S}, {"ticket_unit", S},
                       {"invoice_unit", S}},
                      {{10, "I1", "M1", "S1", "CC1", "t", "YD"}, {20, "I2", "M2", "S2", "CC2", "kg", "MT"}, {20, "M3", "M3", "S3", "CC3", "kg", "MT"}});
        // One zone for O1 and two for O2: a single one can be filled in, two leave the choice
        // open.
        haulRates = table(this, "zones", {{"contract_row_id", I}, {"zone", S}}, {{10, "Z1"}, {20, "Z2"}, {20, "Z3"}});
        placedAt = table(this, "placed", {{"contract_row_id", I}, {"description", S}}, {{10, "Gate 1"}});
        stations = table(this, "stations", {{"contract_row_id", I}, {"description", S}}, {{10, "Pit 1"}});
        // M9 occurs in no order, so its source can come only from this list.
        materials = table(this, "materials", {{"material_code", S}, {"source", S}}, {{"M1", "S1"}, {"M9", "Quarry 9"}});
        customerSource = source(this, customers);
        orderSource = source(this, orders);
        // Builds the chain: the customer's current row narrows the orders, and the order's current
        // row narrows items, zones, places and stations. A test that moves the customer list
        // therefore changes all of them.
        detailOf(orders, customerSource, "row_id", "customer_row_id");
        // The casts give the list elements one common type, which the loop over a braced list
        // needs.
        for (Data::Dataset *detail : {static_cast<Data::Dataset *>(items), static_cast<Data::Dataset *>(haulRates),
                                      static_cast<Data::Dataset *>(placedAt), static_cast<Data::Dataset *>(stations)})
            detailOf(detail, orderSource, "row_id", "contract_row_id");
    }

    // The sources belong to this object and not to the returned struct. customerSource and
    // orderSource are passed on as they are, because the detail tables are linked to exactly these
    // two.
    std::unique_ptr<TTicketMasterData> masterData()
    {
        auto data = std::make_unique<TTicketMasterData>();
        data->Trucks = source(this, trucks);
        // Both trailer sources look at the same table, so they share its current row.
        data->Trailer1 = source(this, trailers);
        data->Trailer2 = source(this, trailers);
        data->Carriers = source(this, carriers);
        data->Customers = customerSource;
        data->Orders = orderSource;
        data->Items = source(this, items);
        data->HaulRates = source(this, haulRates);
        data->PlacedAt = source(this, placedAt);
        data->Stations = source(this, stations);
        data->Materials = source(this, materials);
        return data;
    }

    Data::MemTable *trucks, *trailers, *carriers, *customers, *orders, *items, *haulRates, *placedAt, *stations, *materials;
    Data::DataSource *customerSource, *orderSource;
};

class DMTicketsReactions : public TicketsFixture {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        // Installed before makeTicketModule(), so that the module is built with these lists as its
        // master data.
        TTicketMasterData::DefaultFactory() = [this] { return lists.masterData(); };
        makeTicketModule();
        openTickets();
        // Yes is the standing answer; a test that needs a No sets it itself.
        answerer->setButton(Ui::mbYes);
    }

    void newTicket()
    {
        query()->append();
    }
    // Shows null as "<null>" to keep it apart from an empty string. Truck T0 has no driver and
    // leaves an empty text, while an unlisted truck leaves null.
    QString text(const char *column) { return field(column)->isNull() ? QStringLiteral("<null>") : field(column)->asString(); }
    // A running total over the whole test, so callers compare it with an earlier reading.
    int questions() { return int(answerer->texts().size()); }

    FixtureLists lists;
};

TEST_F(DMTicketsReactions, TruckBringsItsValuesAndItsStoredTareWhenTheOperatorAgrees)
{
    // The first fields after the name are what is entered; the fields from tare onwards are what
    // the ticket must show afterwards.
    struct Case {
        const char *what;
        bool inserting;
        const char *truck;
        int gross;
        int tare, manualTare, overload;
        const char *vehicleType, *carrier, *driver;
        bool asked;
    };
    // Overload needs a gross above a known allowed weight: for T1 with 40000 allowed, 41000 gives
    // 1 and 40000 gives 0, while a null or zero allowance never gives 1. A truck that is not found
    // clears its columns and marks the tare manual. In an edit the truck's values are copied and
    // the overload is worked out, but the stored tare is neither offered nor taken.
    const Case cases[] = {
        {"stored tare, overloaded", true, "T1", 41000, 12000, 0, 1, "DUMP", "C1", "D1", true},
        {"gross equal to allowed", true, "T1", 40000, 12000, 0, 0, "DUMP", "C1", "D1", true},
        {"no allowed weight", true, "T2", 90000, 9000, 1, 0, "FLAT", "C2", "D2", true},
        {"stored tare 0: no question", true, "T0", 1000, 0, 0, 0, "VAN", "C3", "", false},
        {"unlisted truck", true, "NOPE", 41000, 0, 1, 0, "<null>", "<null>", "<null>", false},
        {"a trailer is no truck", true, "TR1", 41000, 0, 1, 0, "<null>", "<null>", "<null>", false},
        {"editing: no question", false, "T1", 41000, 0, 0, 1, "DUMP", "C1", "D1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inserting) {
            newTicket();
        } else {
            // A ticket has to be stored before it can be edited, so the editing case saves an
            // empty one first.
            newTicket();
            query()->post();
            query()->edit();
        }
        const int before = questions();
        // The gross goes in before the truck, so the allowed weight has something to be compared
        // with when the truck arrives.
        field("gross")->setAsInteger(c.gross);
        field("truck_id")->setAsString(QString::fromLatin1(c.truck));
        EXPECT_EQ(field("tare")->asInteger(), c.tare);
        EXPECT_EQ(field("manual_tare")->asInteger(), c.manualTare);
        EXPECT_EQ(field("overload")->asInteger(), c.overload);
        EXPECT_EQ(text("vehicle_type"), QString::fromLatin1(c.vehicleType));
        EXPECT_EQ(text("carrier_id"), QString::fromLatin1(c.carrier));
        EXPECT_EQ(text("driver"), QString::fromLatin1(c.driver));
        EXPECT_EQ(questions() > before, c.asked);
        // For T1 with 41000 this is 41000 - 12000 = 29000; where no tare was taken the net equals
        // the gross.
        EXPECT_EQ(field("net")->asInteger(), std::abs(c.gross - c.tare)) << "the weights follow the stored tare";
        query()->cancel();
    }
}

TEST_F(DMTicketsReactions, TruckWrittenByCodeCopiesThatTruckNotTheListsCurrentRow)
{
    // The list stands on T2 while the ticket is given T1. Copying from the list's current row
    // would bring FLAT, C2 and 9000 instead of DUMP, C1 and 12000.
    lists.trucks->locate("truck_id", "T2");
    newTicket();
    field("truck_id")->setAsString("T1");
    EXPECT_EQ(text("vehicle_type"), "DUMP");
    EXPECT_EQ(text("carrier_id"), "C1");
    EXPECT_EQ(field("tare")->asInteger(), 12000);
    EXPECT_EQ(lists.trucks->fieldByName("truck_id")->asString(), "T2") << "the lookup does not move the list";
    // The same for trailers: the list stands on TR0 with tare 0, and the ticket must still get the
    // 5000 of TR1.
    lists.trailers->locate("truck_id", "TR0");
    field("trailer_1")->setAsString("TR1");
    EXPECT_EQ(field("trailer_1_tare")->asInteger(), 5000);
    EXPECT_EQ(text("carrier_id_trailer_1"), "C2");
    query()->cancel();
}

TEST_F(DMTicketsReactions, TrailerTareIsOfferedWhileEditingAndAnUnlistedTrailerMarksTheTareManual)
{
    newTicket();
    // Posted and reopened on purpose: the trailer's question is asked during an edit, where the
    // truck's is not.
    query()->post();
    query()->edit();
    field("trailer_2")->setAsString("TR0");
    // The question comes although TR0 has a stored tare of 0; for a truck with tare 0 there is
    // none.
    EXPECT_EQ(answerer->texts().last(), "Would you like to use the Trailer 2's stored Tare weight?");
    EXPECT_EQ(field("trailer_2_tare")->asInteger(), 0);
    EXPECT_EQ(text("carrier_id_trailer_2"), "C3");
    // A tare entered beforehand must survive a trailer that is not listed: only the carrier is
    // cleared and the tare marked manual, while the 700 stays.
    field("trailer_1_tare")->setAsInteger(700);
    field("trailer_1")->setAsString("NOPE");
    EXPECT_EQ(field("manual_tare")->asInteger(), 1);
    EXPECT_EQ(text("carrier_id_trailer_1"), "<null>");
    EXPECT_EQ(field("trailer_1_tare")->asInteger(), 700);
    query()->cancel();
}

TEST_F(DMTicketsReactions, AnswerNoKeepsTheStoredTareOffOnThisComputer)
{
    answerer->setButton(Ui::mbNo);
    newTicket();
    field("truck_id")->setAsString("T1");
    EXPECT_EQ(field("tare")->asInteger(), 0);
    // The No is remembered in this action: once it is disabled, later trucks are neither asked
    // about nor given their stored tare.
    EXPECT_FALSE(tickets->ActionUseTruckTare->isEnabled());
    query()->cancel();
    // Read after the No. The answer is then switched to Yes, so if the question came up again,
    // T2's tare of 9000 would be taken and the checks would notice.
    const int asked = questions();
    answerer->setButton(Ui::mbYes);
    newTicket();
    field("truck_id")->setAsString("T2");
    EXPECT_EQ(questions(), asked) << "no question after a No";
    EXPECT_EQ(field("tare")->asInteger(), 0);
    field("trailer_1")->setAsString("TR1");
    // Trailer 1 has its own switch, so its question still appears and the Yes brings 5000.
    EXPECT_EQ(questions(), asked + 1) << "the trailer questions are their own";
    EXPECT_EQ(field("trailer_1_tare")->asInteger(), 5000);
    query()->cancel();

    // The answer outlives the module on this computer.
    tickets.reset();
    // A newly built module starts with the truck switch off and the trailer switch on, which it
    // can know only from what the first one stored.
    tickets.reset(Ui::Create<TDMTickets>(nullptr));
    EXPECT_FALSE(tickets->ActionUseTruckTare->isEnabled());
    EXPECT_TRUE(tickets->ActionUseTrailer1Tare->isEnabled());
}

TEST_F(DMTicketsReactions, CustomerOrderAndMaterialCascades)
{
    // A null contractBefore means the ticket has no order when the customer is written. The
    // expected list names only the columns that matter to the case; others are not checked.
    struct Case {
        const char *what;
        const char *contractBefore;
        const char *customer;
        std::initializer_list<std::pair<const char *, const char *>> expected;
    };
    // A customer with one order pulls in the whole chain: CU1 gives O1, then its only item I1,
    // zone Z1, gate and pit, and the order's company KO1 instead of K1. With none or several
    // orders the old order and its item data are cleared and the company comes from the customer,
    // as K0 or K2. The zone survives that clearing. With no order to clear, an item entered
    // earlier stays too.
    const Case cases[] = {
        {"customer with one order fills the order", nullptr, "CU1",
         {{"contract_id", "O1"}, {"purchase_order", "PO-1"}, {"company_id", "KO1"}, {"item", "I1"}, {"material_code", "M1"}, {"source", "S1"},
          {"item_cost_code", "CC1"}, {"ticket_unit", "t"}, {"item_uom", "YD"}, {"zone", "Z1"}, {"placed_at", "Gate 1"}, {"station", "Pit 1"}}},
        {"two orders with an order set clear it, zone stays", "O1", "CU2",
         {{"contract_id", "<null>"}, {"purchase_order", "<null>"}, {"company_id", "K2"}, {"item", "<null>"}, {"material_code", "<null>"},
          {"source", "<null>"}, {"placed_at", "<null>"}, {"zone", "Z1"}}},
        {"no order", "O1", "CU0", {{"contract_id", "<null>"}, {"company_id", "K0"}, {"item", "<null>"}}},
        {"two orders without an order: only the company", nullptr, "CU2", {{"contract_id", "<null>"}, {"company_id", "K2"}, {"item", "I1"}}},
        {"unlisted customer", "O1", "NOPE", {{"contract_id", "<null>"}, {"purchase_order", "<null>"}, {"company_id", "<null>"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        newTicket();
        if (c.contractBefore) {
            // The earlier order comes in through the cascade of CU1 and is not written directly,
            // so item, zone and the rest are filled as well and there is something to clear. The
            // assertion stops the test if that did not happen.
            field("customer_id")->setAsString("CU1");
            ASSERT_EQ(text("contract_id"), QString::fromLatin1(c.contractBefore));
        } else {
            // No order here: item and zone are entered by hand, to see whether the customer leaves
            // them alone.
            field("item")->setAsString("I1");
            field("zone")->setAsString("Z1");
        }
        field("customer_id")->setAsString(QString::fromLatin1(c.customer));
        for (const auto &[column, value] : c.expected)
            EXPECT_EQ(text(column), QString::fromLatin1(value)) << column;
        query()->cancel();
    }
}

TEST_F(DMTicketsReactions, MaterialOutsideTheOrderTakesItsOwnSource)
{
    newTicket();
    field("customer_id")->setAsString("CU2");
    // CU2 has two orders and so gets none by itself; O2 is chosen explicitly. With two zones and
    // two items there is no single candidate to fill in.
    field("contract_id")->setAsString("O2");
    EXPECT_EQ(text("zone"), "<null>") << "two zones";
    EXPECT_EQ(text("item"), "<null>") << "two items";
    // M3 leads to the item of the same code in O2, and that item supplies both the source and the
    // cost code.
    field("material_code")->setAsString("M3");
    EXPECT_EQ(text("item"), "M3") << "the order has an item numbered after the material";
    EXPECT_EQ(text("source"), "S3");
    EXPECT_EQ(text("item_cost_code"), "CC3");
    // M9 is not in the order, so the previous item and its cost code must go, and the source comes
    // from the material list.
    field("material_code")->setAsString("M9");
    EXPECT_EQ(text("item"), "<null>");
    EXPECT_EQ(text("item_cost_code"), "<null>");
    EXPECT_EQ(text("source"), "Quarry 9");
    // A material found in neither place also loses its source, so Quarry 9 does not linger.
    field("material_code")->setAsString("UNKNOWN");
    EXPECT_EQ(text("source"), "<null>");
    query()->cancel();
}

TEST_F(DMTicketsReactions, RowChangeMovesTheCustomerListOnlyWhenItDiffers)
{
    // Two stored tickets with different customers, so that moving between them is a real change of
    // customer.
    newTicket();
    field("customer_id")->setAsString("CU2");
    query()->post();
    newTicket();
    field("customer_id")->setAsString("CU1");
    query()->post();
    // Puts the list on a customer that neither ticket has; standing on CU2 afterwards can then
    // only be the work of the row change.
    lists.customers->locate("customer_id", "CU0");
    query()->first();
    EXPECT_EQ(lists.customers->fieldByName("customer_id")->asString(), "CU2");
    // O2 and O3 belong to CU2, whereas CU0 has no orders at all.
    EXPECT_EQ(lists.orders->recordCount(), 2) << "the order list follows its customer";
    // The detail queries must be open even for a ticket without attachments, so the check for zero
    // rows reads a live result.
    EXPECT_TRUE(tickets->QueryTicketAttachment->isActive());
    EXPECT_TRUE(tickets->QueryTicketContainer->isActive());
    EXPECT_EQ(tickets->QueryTicketAttachment->recordCount(), 0);
}

// An edit begun on the same ticket is a row change too: the ticket's attachments and
// containers are read again, so rows another computer added since show up.
TEST_F(DMTicketsReactions, EditOfTheSameTicketReadsItsAttachmentsAndContainersAgain)
{
    newTicket();
    query()->post();
    const int serial = field("serial_number")->asInteger();
    // The rows inserted below refer to this number, so a ticket without one would make the rest
    // meaningless.
    ASSERT_GT(serial, 0);
    ASSERT_EQ(tickets->QueryTicketAttachment->recordCount(), 0);
    // Written by plain SQL, past the open detail queries, which still hold their earlier empty
    // result.
    db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                  {serial, QByteArray("\x89PNG\r\n\x1a\n", 8)});
    db()->execSQL("INSERT INTO tickets_a_container (serial_number, description, tare, qty) VALUES (:s, 'Bin', 40, 2)", {serial});
    // The ticket stays the same and no row is moved, so only the start of the edit can have
    // triggered the new reading.
    query()->edit();
    EXPECT_EQ(tickets->QueryTicketAttachment->recordCount(), 1) << "the edit read the attachments again";
    EXPECT_EQ(tickets->QueryTicketContainer->recordCount(), 1);
    query()->cancel();
}

TEST_F(DMTicketsReactions, TypedWeightsDeriveEveryWeightAtOnceAndMarkOnlyTheTypedOne)
{
    newTicket();
    // Set by hand as a leftover; entering weights must clear it, because it was judged on other
    // figures.
    field("overload")->setAsInteger(1);
    field("gross")->setAsInteger(10000);
    field("tare")->setAsInteger(4000);
    field("trailer_1_tare")->setAsInteger(1500);
    // A cleared tare counts as 0: 4000 + 1500 + 0 = 5500, and 10000 - 5500 = 4500.
    field("trailer_2_tare")->clear();
    EXPECT_EQ(field("total_tare")->asInteger(), 5500);
    EXPECT_EQ(field("net")->asInteger(), 4500);
    EXPECT_TRUE(field("overload")->isNull()) << "an overload of the earlier weights";
    // Calls the editor's handler directly, as typing would. The manual flag comes from this
    // handler and not from writing the field, so manual_gross stays 0 although the gross was set
    // above.
    tickets->cxEditRepositoryTicketTextEditTarePropertiesEditValueChanged(nullptr);
    EXPECT_EQ(field("manual_tare")->asInteger(), 1);
    EXPECT_EQ(field("manual_gross")->asInteger(), 0);
    query()->post();
    // After the post no row is open for editing, and the handler must leave the stored ticket as
    // it is.
    tickets->cxEditRepositoryTicketTextEditGrossPropertiesEditValueChanged(nullptr);
    EXPECT_EQ(field("manual_gross")->asInteger(), 0) << "browsing: no flag";
}

// Between Enter and Post the ticket shows what Post stores: each derived weight, entered weight
// by entered weight, against the row the database stores (its own arithmetic) and by hand.
class TicketWeightsBeforePost : public DMTicketsReactions, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        // Calls the base fixture and not DMTicketsReactions::SetUp, which would fix the engine to
        // SQLite. The remaining steps repeat that method's, with the engine taken from the
        // parameter.
        TicketsFixture::SetUp();
        useEngine(GetParam());
        // A failure or skip recorded in a called function does not end this one, so it has to be
        // checked before the module is built.
        if (HasFatalFailure() || IsSkipped())
            return;
        TTicketMasterData::DefaultFactory() = [this] { return lists.masterData(); };
        makeTicketModule();
        openTickets();
        answerer->setButton(Ui::mbYes);
    }
};

TEST_P(TicketWeightsBeforePost, EachEnteredWeightShowsTheFiguresThatPostStores)
{
    const QStringList derived{QStringLiteral("total_tare"), QStringLiteral("net"), QStringLiteral("net_3"), QStringLiteral("ticket_gross"),
                              QStringLiteral("ticket_tare"), QStringLiteral("ticket_trailer_1_tare"), QStringLiteral("ticket_trailer_2_tare"),
                              QStringLiteral("ticket_total_tare"), QStringLiteral("ticket_net")};
    // Takes all derived columns as "name=value" texts, so a difference before and after the post
    // names the column.
    const auto shown = [&] {
        QStringList values;
        for (const QString &column : derived)
            values << column + QLatin1Char('=') + query()->fieldByName(column)->asString();
        return values;
    };
    newTicket();
    // Pounds on the scale, the ticket in kilograms, its quantity in tonnes.
    field("conversion_factor_1")->setAsFloat(0.45359237);
    // The first factor turns scale weights into ticket weights, the second turns the net into the
    // quantity net_3. Both are set before the weights, so that each entry is worked out with them.
    field("conversion_factor_2")->setAsFloat(0.00045359237);
    field("gross")->setAsInteger(40000);
    // 40000 lb is 18143.69 kg: 18140 to tens; no tare yet, so the net is the gross.
    EXPECT_EQ(field("ticket_gross")->asInteger(), 18140);
    EXPECT_EQ(field("ticket_net")->asInteger(), 18140);
    // 40000 times 0.00045359237 is 18.1437, shown with two decimals as 18.14.
    EXPECT_DOUBLE_EQ(field("net_3")->asFloat(), 18.14);
    field("tare")->setAsInteger(14020);
    field("trailer_1_tare")->setAsInteger(3000);
    // 14020 lb is 6359.36 kg (6360), 3000 lb 1360.77 kg (1360); 40000 - 17020 = 22980 lb is 10.42 t.
    EXPECT_EQ(field("ticket_tare")->asInteger(), 6360);
    EXPECT_EQ(field("ticket_trailer_1_tare")->asInteger(), 1360);
    EXPECT_EQ(field("ticket_trailer_2_tare")->asInteger(), 0);
    // The rounded parts add up to 6360 + 1360 = 7720. Converting the 17020 lb at once gives
    // 7720.14 and, to tens, the same figure.
    EXPECT_EQ(field("ticket_total_tare")->asInteger(), 7720);
    // 18140 - 7720 = 10420; the 22980 lb net converts to 10423.55 kg and also rounds to 10420.
    EXPECT_EQ(field("ticket_net")->asInteger(), 10420);
    EXPECT_EQ(field("net")->asInteger(), 22980);
    EXPECT_DOUBLE_EQ(field("net_3")->asFloat(), 10.42);
    // Taken while the row is still unsaved. After the post the values come from the stored row, so
    // equal lists mean the figures did not jump on saving.
    const QStringList beforePost = shown();
    query()->post();
    EXPECT_EQ(shown(), beforePost) << "the row read back after Post";
    // Reads the column by SQL as well, since the dataset could still be showing its own figures.
    const QVariant stored = db()->execSQLScalar("SELECT ticket_net FROM tickets_a WHERE serial_number = :s", {field("serial_number")->asInteger()});
    EXPECT_EQ(stored.toInt(), 10420);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketWeightsBeforePost, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

TEST_F(DMTicketsReactions, UnitWrittenByCodeTakesItsOwnFactors)
{
    // Fills the shared unit list with two units that differ in the second factor, then leaves it
    // standing on kg.
    Data::MemTable units;
    units.addFieldDef("unit_id", FieldType::String, 10);
    units.addFieldDef("conversion_factor_1", FieldType::Float);
    units.addFieldDef("conversion_factor_2", FieldType::Float);
    units.open();
    units.appendRecord({"kg", 1.0, 0.001});
    units.appendRecord({"lb", 1.0, 0.0005});
    DMLookupTables->FDMemTableTicketUnit->copyDataSet(&units);
    DMLookupTables->FDMemTableTicketUnit->first();
    newTicket();
    // Written in capitals although the list has "lb": the lookup ignores case. It must also find
    // the unit without moving the list, which is still on kg afterwards.
    field("ticket_unit")->setAsString("LB");
    EXPECT_DOUBLE_EQ(field("conversion_factor_2")->asFloat(), 0.0005) << "not the list's current kg";
    EXPECT_EQ(DMLookupTables->FDMemTableTicketUnit->fieldByName("unit_id")->asString(), "kg");
    // A unit that is not listed leaves the first factor at 1.0, so scale weights carry over one to
    // one.
    field("ticket_unit")->setAsString("none");
    EXPECT_DOUBLE_EQ(field("conversion_factor_1")->asFloat(), 1.0);
    query()->cancel();
}

// The weight field manager of the terminals.
TEST(VdWeightFieldManager, DerivesEveryWeightAsTheTerminalsNeedIt)
{
    // An in-memory row with just the weight columns: the manager needs neither the ticket module
    // nor a database.
    Data::MemTable row;
    for (const char *name : {"gross", "tare", "trailer_1_tare", "trailer_2_tare", "total_tare", "net", "ticket_gross", "ticket_tare",
                             "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ticket_net"})
        row.addFieldDef(name, FieldType::Integer);
    for (const char *name : {"conversion_factor_1", "conversion_factor_2", "net_3"})
        row.addFieldDef(name, FieldType::Float);
    row.open();
    TVdWeightFieldManager manager;
    for (const WeightCase &c : weightCases()) {
        SCOPED_TRACE(c.what);
        row.append();
        const char *inputs[] = {"gross", "tare", "trailer_1_tare", "trailer_2_tare"};
        // weights holds the four scale weights first, in the order of inputs, and then the two
        // factors at positions 4 and 5.
        for (int i = 0; i < 4; ++i)
            row.fieldByName(inputs[i])->setValue(c.weights.at(i));
        // Bound anew for each case, after the row is appended; the factors follow, and only then
        // is everything recalculated from the row's inputs.
        manager.BindFields(&row);
        manager.SetConversionFactor1(c.weights.at(4).toDouble());
        manager.SetConversionFactor2(c.weights.at(5).toDouble());
        manager.RecalculateWeights();
        EXPECT_EQ(row.fieldByName("total_tare")->asInteger(), c.totalTare);
        EXPECT_EQ(row.fieldByName("net")->asInteger(), c.net);
        EXPECT_EQ(row.fieldByName("ticket_gross")->asInteger(), c.ticketGross);
        EXPECT_EQ(row.fieldByName("ticket_tare")->asInteger(), c.ticketTare);
        EXPECT_EQ(row.fieldByName("ticket_trailer_1_tare")->asInteger(), c.ticketTrailer1);
        EXPECT_EQ(row.fieldByName("ticket_total_tare")->asInteger(), c.ticketTotalTare);
        EXPECT_EQ(row.fieldByName("ticket_net")->asInteger(), c.ticketNet);
        EXPECT_DOUBLE_EQ(row.fieldByName("net_3")->asFloat(), c.net3);
        // Drops the row, so the next case starts from an empty one.
        row.cancel();
    }
    // 3 times 2000000000 is 6000000000, beyond the 2147483647 that a 32-bit int can hold.
    EXPECT_THROW(TVdWeightFieldManager::TicketUnitWeight(3.0, 2000000000), VdError) << "refused, not wrapped";
    // The figures fit adding 5 and cutting off towards zero: 20005 becomes 20010, -15 becomes -10
    // and -25 becomes -20. By the same steps -13 becomes -8 and then 0, so negative values lean
    // upwards.
    for (const auto &[value, rounded] : {std::pair{20004, 20000}, {20005, 20010}, {4, 0}, {-13, 0}, {-15, -10}, {-25, -20}})
        EXPECT_EQ(TVdWeightFieldManager::RoundToNearestTen(value), rounded) << value;

    // Unbound factor columns change nothing.
    Data::MemTable bare;
    // A table with gross alone: setting the factors must cope with the absent columns and leave
    // the weight at 5.
    bare.addFieldDef("gross", FieldType::Integer);
    bare.open();
    bare.append();
    bare.fieldByName("gross")->setAsInteger(5);
    manager.BindFields(&bare);
    manager.SetConversionFactor1(2.0);
    manager.SetConversionFactor2(2.0);
    EXPECT_EQ(bare.fieldByName("gross")->asInteger(), 5);
    // The manager outlives bare, which was declared after it, so it is unbound while the table
    // still exists.
    manager.BindFields(nullptr);
}

} // namespace
