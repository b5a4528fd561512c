/*
 * Works a sale's header the way the retail screen does, through dataset fields and actions, and
 * checks what the module fills in, stores and reads again. A test saves its settings first, then
 * makes the module, opens the sale list and appends or edits a sale. Assigning a field sets off
 * the module's follow-up work at once, so the dependent fields are checked straight after the
 * assignment. Stored results are checked by counting rows in the database. Loops that need a new
 * module for another case reset retail at the end of the pass.
 */
#include <QUuid>
#include <QDateTime>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/DMCarrier.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "SaleFixture.h"

namespace {

class SaleHeader : public SaleFixture {
protected:
    // A skip in the base SetUp() returns only from that function, so it has to be asked for again
    // here before anything more is prepared.
    void SetUp() override
    {
        SaleFixture::SetUp();
        if (!IsSkipped())
            answerWith(Ui::mbOK);
    }

    // Call this before makeSaleModule(), as the tests here do, so that the module is made with the
    // changed settings already stored.
    void useSettings(const std::function<void(TWeighOutSettings &)> &edit)
    {
        TWeighOutSettings settings;
        edit(settings);
        settings.Save();
    }

    // Counts the refreshes of a list from now on.
    static std::shared_ptr<int> refreshesOf(Data::Dataset *list)
    {
        // The counter is shared between the test and the connected lambda, so it stays valid
        // whichever goes first. With the list as context, the connection ends with the list.
        auto counter = std::make_shared<int>(0);
        QObject::connect(list, &Data::Dataset::afterRefresh, list, [counter] { ++*counter; });
        return counter;
    }
};

// Run once with a chosen date and once with the current time; the other defaults must be the same
// both times.
TEST_P(SaleHeader, ANewSaleIsAWeighedInTicketWithTheSitesDefaults)
{
    useSettings([](TWeighOutSettings &s) {
        s.DefaultTicketUnit = "T3";
        s.DefaultCompanyID = "CO7";
    });
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected date" : "current moment");
        makeSaleModule(false);
        const QDateTime chosen(QDate(2026, 3, 14), QTime(0, 0));
        retail->UseSelectedDate = selected;
        retail->SelectedDate = chosen;
        openSaleList();
        // One second of slack on both sides allows for a moment kept without its fraction:
        // 10:00:05.400 cut to 10:00:05.000 would lie before an exact start, but not before
        // 10:00:04.400.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        sale()->append();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        const QDateTime moment = head("ticket_date")->asDateTime();
        if (selected)
            EXPECT_EQ(moment, chosen);
        else
            EXPECT_TRUE(moment >= before && moment <= after) << moment.toString().toStdString();
        EXPECT_EQ(head("ticket_date_date")->asDateTime().date(), moment.date()) << "a date column";
        EXPECT_EQ(head("time_in")->asDateTime(), moment);
        // A parent_serial_number of -1 marks the sale as weighed in; the operation test below
        // looks for the same value in the stored row.
        EXPECT_EQ(head("parent_serial_number")->asInteger(), -1);
        EXPECT_EQ(head("driver_on_scale")->asInteger(), 1);
        EXPECT_EQ(head("company_id")->asString(), "CO7");
        EXPECT_EQ(head("ticket_unit")->asString(), "T3");
        // Both factors come with the ticket unit T3 from the settings; the test never assigns
        // them.
        EXPECT_DOUBLE_EQ(head("conversion_factor_1")->asFloat(), 0.001);
        EXPECT_DOUBLE_EQ(head("conversion_factor_2")->asFloat(), 0.0005);
        EXPECT_FALSE(head("ml_uuid")->asString().isEmpty());
        // No capture action: the sale has no weight yet.
        EXPECT_TRUE(head("gross")->isNull());
        EXPECT_TRUE(head("tare")->isNull());
        EXPECT_TRUE(head("net")->isNull());
        // Cancelling drops the unsaved sale before its module is destroyed, so the second pass
        // starts without a leftover.
        sale()->cancel();
        retail.reset();
    }
}

// One direction of the toggle: weighed names the field that takes the first weight, empty the one
// that must stay null until the second weighing.
struct OperationCase {
    const char *name;
    bool loading;
    const char *weighed, *empty;
};

// A truck that comes to load is weighed empty, so its first weight is the tare; one that comes to
// unload is weighed full, so it is the gross.
TEST_P(SaleHeader, TheOperationDecidesWhetherTheWeighInIsGrossOrTare)
{
    const OperationCase cases[] = {{"Loading", true, "tare", "gross"}, {"Unloading", false, "gross", "tare"}};
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.name);
        makeSaleModule();
        // Triggering flips the toggle, and its state outlives the module, so it is triggered only
        // when it differs from the wanted one.
        if (retail->ActionTicketOperation->isChecked() != c.loading)
            retail->ActionTicketOperation->trigger();
        ASSERT_EQ(retail->OperationLoading, c.loading);
        // Set before append(), because the new sale triggers the capture action, which copies this
        // value into the module.
        scaleWeight = 14000;
        openSaleList();
        sale()->append();
        EXPECT_EQ(head(c.weighed)->asLargeInt(), 14000);
        EXPECT_TRUE(head(c.empty)->isNull());
        // With only one weight known, net equals that weight in both directions instead of being a
        // negative or null difference.
        EXPECT_EQ(head("net")->asLargeInt(), 14000);
        sale()->post();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tickets_a WHERE %1 = 14000 AND parent_serial_number = -1").arg(c.weighed)), 1);
        db()->execSQL("DELETE FROM tickets_a");
        retail.reset();
    }
    // The toggle's state is kept between runs.
    makeSaleModule();
    // The last pass left the toggle at unloading, so a newly made module must start with false.
    EXPECT_FALSE(retail->OperationLoading);
}

// C1 has the single order O1, which can be filled in without asking. C2 has two, so the order
// fields must stay empty.
TEST_P(SaleHeader, TheDefaultCustomersOnlyOrderFillsTheOrderFields)
{
    struct Case {
        const char *customer;
        QVariant contract, purchaseOrder, reference;
    } cases[] = {{"C1", "O1", "PO-1", "IC-1"}, {"C2", QVariant(), QVariant(), QVariant()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.customer);
        useSettings([&](TWeighOutSettings &s) { s.RetailDefaultCustomerID = c.customer; });
        makeSaleModule(false);
        openSaleList();
        sale()->append();
        EXPECT_EQ(head("customer_id")->asString(), c.customer);
        EXPECT_EQ(head("contract_id")->asString(), c.contract.toString());
        // A null QVariant turns into an empty string, so the text comparison alone could not tell
        // a null contract from an empty one.
        EXPECT_EQ(head("contract_id")->isNull(), c.contract.isNull());
        EXPECT_EQ(head("purchase_order")->asString(), c.purchaseOrder.toString());
        EXPECT_EQ(head("payment_reference")->asString(), c.reference.toString());
        sale()->cancel();
        retail.reset();
    }
}

TEST_P(SaleHeader, TheTruckAndTrailersFillTheirOwnersDriverAndTares)
{
    // A truck without a vehicle type must still be offered; a filter that compares the type
    // without allowing for null would lose it.
    db()->execSQL("INSERT INTO vndrel30_truck (truck_id, description) VALUES ('T2', 'No type')");
    makeSaleModule(false);
    openSaleList();
    Data::Dataset *trucks = retail->DMTruck->DataSourceTruck->dataSet();
    QStringList offered;
    for (trucks->first(); !trucks->eof(); trucks->next())
        offered << trucks->fieldByName("truck_id")->asString();
    // Sorted because the check is about which trucks are offered, not their order. TR2 has its
    // type in lower case, so its absence also shows that case is ignored.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"T1", "T2"})) << "a trailer is never offered as a truck";

    sale()->append();
    // The trailer is entered before the truck on purpose: choosing the known truck T1 afterwards
    // must not clear it.
    head("trailer_1")->setAsString("TR1");
    EXPECT_EQ(head("carrier_id_trailer_1")->asString(), "CAR2");
    EXPECT_EQ(head("trailer_1_tare")->asLargeInt(), 3000);
    head("truck_id")->setAsString("T1");
    EXPECT_EQ(head("carrier_id")->asString(), "CAR1");
    EXPECT_EQ(head("driver")->asString(), "D1");
    EXPECT_EQ(head("trailer_1")->asString(), "TR1") << "a known truck leaves the trailers";
    // The owner is a known carrier: its drivers are offered.
    EXPECT_TRUE(retail->DMCarrier->DataSourceDriver->dataSet()->isActive());

    // An unknown trailer has no owner to show, but its tare becomes 0 and not null. The null check
    // stands apart so that an empty field cannot pass as 0.
    head("trailer_2")->setAsString("NOPE");
    EXPECT_TRUE(head("carrier_id_trailer_2")->isNull());
    ASSERT_FALSE(head("trailer_2_tare")->isNull());
    EXPECT_EQ(head("trailer_2_tare")->asLargeInt(), 0);

    // An unknown truck, unlike T1, clears the carrier, the driver and both trailers, sets the
    // trailer tare to 0 and closes the driver list, since there is no carrier left to list drivers
    // for.
    head("truck_id")->setAsString("UNKNOWN");
    EXPECT_TRUE(head("carrier_id")->isNull());
    EXPECT_TRUE(head("driver")->isNull());
    EXPECT_TRUE(head("trailer_1")->isNull());
    EXPECT_TRUE(head("trailer_2")->isNull());
    EXPECT_EQ(head("trailer_1_tare")->asLargeInt(), 0);
    EXPECT_FALSE(retail->DMCarrier->DataSourceDriver->dataSet()->isActive());
}

TEST_P(SaleHeader, ACustomersOwnTicketFormatIsLoadedOncePerCustomer)
{
    makeSaleModule(false);
    openSaleList();
    sale()->append();
    head("customer_id")->setAsString("C3");
    // Both paths are normalised first, so a difference in separators or doubled slashes does not
    // count as a different file.
    EXPECT_EQ(QDir::cleanPath(retail->ReportModule->TicketFormatFile), QDir::cleanPath(formats.filePath("c3.fr3")));
    EXPECT_TRUE(head("contract_id")->isNull()) << "a customer without orders";
    sale()->post();

    // The list stands on C3 already: choosing it for the next sale loads nothing.
    const QString loaded = retail->ReportModule->TicketFormatFile;
    // With the file gone a second load would have nothing to read, so an unchanged path and no
    // error fit a format that was not loaded again.
    QFile::remove(formats.filePath("c3.fr3"));
    sale()->append();
    head("customer_id")->setAsString("C3");
    EXPECT_EQ(retail->ReportModule->TicketFormatFile, loaded);
    sale()->cancel();

    // The cancelled append leaves the posted C3 sale as the only one, and this edits it.
    sale()->edit();
    head("customer_id")->setAsString("C1");
    EXPECT_EQ(head("contract_id")->asString(), "O1") << "the customer's only order";
    EXPECT_EQ(head("purchase_order")->asString(), "PO-1");
    // Going from C1 to C2 must also remove O1, or the sale would keep an order of another
    // customer.
    head("customer_id")->setAsString("C2");
    EXPECT_TRUE(head("contract_id")->isNull()) << "two orders: the operator chooses";
}

// Saving a new sale leaves the customer and line lists alone. Saving an edited one reads its lines
// again, and the customer list too unless database events are active.
TEST_P(SaleHeader, APostRefreshesTheListsOnlyAfterAnEdit)
{
    makeSaleModule(false);
    openSaleList();
    Data::Dataset *customers = orders()->DataSourceCustomer->dataSet();
    // Connected after the lists are open, so that only refreshes caused by the posts below are
    // counted.
    const auto customerRefreshes = refreshesOf(customers);
    const auto lineRefreshes = refreshesOf(lines());
    sale()->append();
    head("truck_id")->setAsString("T1");
    sale()->post();
    EXPECT_EQ(*customerRefreshes, 0);
    EXPECT_EQ(*lineRefreshes, 0);
    ASSERT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE truck_id = 'T1'"), 1);
    EXPECT_FALSE(head("serial_number")->isNull()) << "the header was read again";

    // Another computer adds a line to the sale meanwhile: the edited sale's save reads its
    // lines again, and they show it.
    ASSERT_EQ(lines()->recordCount(), 0);
    // Inserted past the module, so its open line list cannot know of the row until it is read
    // again. The fn CONVERT escape lets one statement serve both engines.
    db()->execSQL("INSERT INTO tickets_a_item (ml_uuid, parent_serial_number, item_description, gross, tare, net) "
                  "VALUES ({ fn CONVERT(:u, uuid) }, :p, 'Their line', 5000, 0, 5000)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces), head("serial_number")->asInteger()});
    sale()->edit();
    head("truck_id")->setAsString("UNKNOWN");
    sale()->post();
    const bool alerter = DMDatabase->IsEventAlerterActive();
    EXPECT_EQ(alerter, GetParam() == TicketEngine::PostgreSQL);
    // With the event alerter active, as on PostgreSQL, the post does not refresh the customers
    // itself; without it the post must do so exactly once.
    EXPECT_EQ(*customerRefreshes, alerter ? 0 : 1);
    ASSERT_EQ(lines()->recordCount(), 1) << "the sale's lines were not read again";
    EXPECT_EQ(line("item_description")->asString(), "Their line");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE truck_id = 'UNKNOWN'"), 1);
}

// The line and the header are edited at the same time, and posting the header must take the open
// line with it.
TEST_P(SaleHeader, ALineBeingEditedIsStoredWithTheHeaderNotThrownAway)
{
    makeSaleModule(false);
    openSaleList();
    retail->ActionNew->trigger();
    ASSERT_EQ(lines()->recordCount(), 1);
    const int serial = head("serial_number")->asInteger();
    lines()->edit();
    // Left unposted on purpose, so 7.25 exists only in the line's edit buffer when the header is
    // changed.
    line("item_qty")->setAsFloat(7.25);
    // The customer changes while the line is still being edited; the header is then stored.
    sale()->edit();
    head("customer_id")->setAsString("C1");
    sale()->post();
    EXPECT_EQ(lines()->state(), Data::DatasetState::Browse);
    // Browse state alone would also follow a cancel; the kept 7.25, here and in the table, shows
    // that the line was posted.
    EXPECT_DOUBLE_EQ(line("item_qty")->asFloat(), 7.25);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p AND item_qty = 7.25", {serial}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :p AND customer_id = 'C1'", {serial}), 1);
}

TEST_P(SaleHeader, NewSavesTheSaleBeingEditedAndSaveOnAnUnchangedSalePostsNothing)
{
    makeSaleModule(false);
    openSaleList();
    retail->ActionNew->trigger();
    const int first = head("serial_number")->asInteger();
    sale()->edit();
    head("truck_id")->setAsString("T1");
    // New finds the first sale still in edit with truck T1 unsaved, and must store it before it
    // appends the next one.
    retail->ActionNew->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :p AND truck_id = 'T1'", {first}), 1);
    // Two uses of New give two headers and two lines, one line for each sale.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item"), 2);
    const int second = head("serial_number")->asInteger();
    EXPECT_NE(second, first) << "the new sale is the current one";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p", {second}), 1) << "its line is its own";

    int posts = 0;
    // Connected after both uses of New, so their posts are not counted; one counter covers header
    // and lines.
    QObject::connect(sale(), &Data::Dataset::afterPost, [&] { ++posts; });
    QObject::connect(lines(), &Data::Dataset::afterPost, [&] { ++posts; });
    retail->ActionSave->trigger();
    EXPECT_EQ(posts, 0);
}

// These two engines cover both refresh paths: the event alerter is active on PostgreSQL and not on
// SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, SaleHeader, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
