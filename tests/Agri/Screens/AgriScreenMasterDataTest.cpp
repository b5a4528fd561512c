// Composing an agricultural ticket through the screen's fields: the truck, trailers, customer,
// order, order item and material chosen fill in what follows from them.
#include <QAction>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include "AgriComposeFixture.h"
#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"

namespace {

// Drives the ticket screen as an operator would, typing, picking or erasing in one lookup field,
// and then checks the ticket fields, flags, images and lists that follow from it. A test usually
// fills the fields first with values that differ from the expected outcome, so that a cleared or
// replaced value is the work of the last step. The order of entry matters: the customer comes
// before the order, and the order before its item, because each choice decides what the next one
// offers. Most tests stay on the scratch pad ticket; one prints and reads the stored rows back,
// and one adds rows through a second connection. The database, the screen and the recorded
// messages come from the fixture and are shared by the steps of a test.
class AgriScreenMasterData : public AgriComposeFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    // The base may skip the test, and a skip does not end this method by itself, hence the check
    // before the screen is opened. A fatal failure inside openComposing would likewise only leave
    // that helper, so the macro carries it up and the test body does not run on a half-made
    // screen.
    void SetUp() override
    {
        AgriComposeFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openComposing(GetParam()));
    }

    // Asks the screen for its query on each call and keeps no pointer, so it still answers for the
    // current screen after a test has replaced the screen with a new one.
    Data::Query *purchaseOrders() const { return screen->DataModule()->QueryDistinctPurchaseOrder; }
    // The text put into the purchase order query for the order. Empty means the list is narrowed
    // by the customer alone; otherwise it holds a condition whose value travels separately in the
    // contract_id parameter.
    QString contractClause() const { return purchaseOrders()->macroByName(QStringLiteral("include_contract_id")).value(); }
};

// K7 is typed first because it brings a tare, a trailer, an allowed weight and the mark of a
// hand-keyed tare. Each of these has to change again when the truck is emptied, so none of the
// later checks can pass on a field that was blank from the start.
TEST_P(AgriScreenMasterData, ClearingTheTruckClearsItsTareVehicleAndTrailersAndAllowsOverloads)
{
    type(screen->cxDBLookupComboBoxTruckID, QStringLiteral("K7"));
    ASSERT_EQ(text(screen->FieldTare), QStringLiteral("12000"));
    ASSERT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR1"));
    ASSERT_EQ(screen->AllowedWeight, 35000) << "truck and its trailer";
    ASSERT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkManual) << "K7's stored tare was keyed by hand";

    // Return hands the empty truck on without leaving the field, which would set the flags again.
    erase(screen->cxDBLookupComboBoxTruckID, true);
    EXPECT_TRUE(screen->FieldTare->isNull());
    EXPECT_TRUE(screen->FieldVehicleType->isNull());
    EXPECT_TRUE(screen->FieldTrailer1->isNull());
    EXPECT_TRUE(screen->FieldTrailer2->isNull());
    // Joined with "or", the four flags must all be off: one left on would fail the check.
    EXPECT_FALSE(screen->UseLastCustomer || screen->UseLastContract || screen->UseLastContractItem || screen->UseLastZone);
    EXPECT_TRUE(screen->AllowOverloads);
    // Without a truck the limit is 0, which goes together with overloads being allowed, and the
    // label stays blank instead of showing a zero.
    EXPECT_EQ(screen->AllowedWeight, 0);
    EXPECT_TRUE(screen->LabelAllowed->text().isEmpty());
    EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkStored);
}

// TR2 is the operator's own choice. W5 brings no trailer and leaves it with its tare of 2000; J2
// brings TR1, which takes its place with a tare of 1000. The tare images are checked with each
// truck because the mark follows the record the tare came from, for the truck and the trailer
// separately.
TEST_P(AgriScreenMasterData, ATruckWithATrailerReplacesTheOperatorsOneWithoutKeepsIt)
{
    type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR2"));
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("W5")));
    EXPECT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR2")) << "W5 has no trailer of its own";
    EXPECT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("2000"));
    EXPECT_EQ(image(screen->dxLayoutItemTextEditTare), TareMarkStored) << "W5's tare was weighed";
    EXPECT_EQ(image(screen->dxLayoutItemTrailer1Tare), TareMarkManual) << "TR2's tare was keyed by hand";
    EXPECT_EQ(screen->AllowedWeight, 26000);
    EXPECT_TRUE(screen->AllowOverloads);

    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("J2")));
    EXPECT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR1"));
    EXPECT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("1000"));
    EXPECT_EQ(image(screen->dxLayoutItemTrailer1Tare), TareMarkStored);
    // The total holds TR1's 1000, which leaves 9000 for the rest. Had TR2's 2000 stayed behind in
    // the sum, the total would be 11000.
    EXPECT_EQ(screen->TotalTare, 10000);
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("10000"));
    EXPECT_EQ(screen->AllowedWeight, 27000);
    EXPECT_FALSE(screen->AllowOverloads);
}

// How the operator ends a truck id typed key by key: the keys on the way ("W", unlisted, would
// clear the trailers) are no truck; the id is applied once, when it is complete.
struct TruckTypingEnd {
    const char *name;
    const char *keys;
    // A plain function pointer, so the lambdas in the table must capture nothing; the truck box
    // they act on is handed in. Those ending with Tab ignore it, since Tab goes to whatever has
    // the focus.
    void (*end)(QComboBox *truck);
    // The id expected both in the ticket and, exactly once, in the record of applied trucks.
    const char *applied;
};

const TruckTypingEnd truckTypingEnds[] = {
    {"Tab", "W5", [](QComboBox *) { Typing::Tab(); }, "W5"},
    {"Return", "W5", [](QComboBox *truck) { QTest::keyClick(truck, Qt::Key_Return); }, "W5"},
    {"an unlisted id, Tab", "X12", [](QComboBox *) { Typing::Tab(); }, "X12"},
    // A shortcut of the screen acts on the truck typed (the Debug switch: no other effect).
    {"a shortcut", "W5", [](QComboBox *truck) { QTest::keyClick(truck, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier); }, "W5"},
};

// Listens to the action that applies a truck and notes the ticket's truck id each time it fires.
// The list must be empty after the last key and hold one entry after the ending, so both an early
// and a repeated application show up.
TEST_P(AgriScreenMasterData, ATruckTypedKeyByKeyIsAppliedOnceItIsComplete)
{
    for (const TruckTypingEnd &ending : truckTypingEnds) {
        SCOPED_TRACE(ending.name);
        // Each round starts from no truck and trailer TR2. The unlisted id of one round clears the
        // trailers, and the W5 round after it needs TR2 back to prove that W5 leaves it alone.
        erase(screen->cxDBLookupComboBoxTruckID, true);
        type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR2"));
        ASSERT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR2"));
        QStringList applied;
        // The connection is kept so that it can be cut at the end of the round: the lambda writes
        // into this round's list by reference, and the list is gone when the next round begins.
        const QMetaObject::Connection watch = QObject::connect(screen->ActionUpdateTruck, &QAction::triggered, screen.get(),
                                                               [&] { applied << text(screen->FieldTruckID); });
        Typing::FocusOn(screen.get(), screen->cxDBLookupComboBoxTruckID);
        screen->cxDBLookupComboBoxTruckID->lineEdit()->selectAll();
        // The 20 ms between keys let the event loop run, so anything the screen does in answer to
        // a single key happens here, before the list is checked for being empty.
        QTest::keyClicks(screen->cxDBLookupComboBoxTruckID, QLatin1String(ending.keys), Qt::NoModifier, 20);
        QApplication::processEvents();
        EXPECT_TRUE(applied.isEmpty()) << "applied while typing: " << applied.join(u',').toStdString();
        ending.end(screen->cxDBLookupComboBoxTruckID);
        // Whatever the ending has queued runs before the listener is cut off; a second application
        // arriving late is thereby still counted.
        QApplication::processEvents();
        QObject::disconnect(watch);
        EXPECT_EQ(applied, QStringList{QLatin1String(ending.applied)});
        EXPECT_EQ(text(screen->FieldTruckID), QLatin1String(ending.applied));
        // Wrapped as strings so that the characters are compared; two bare char pointers would
        // compare addresses.
        if (QLatin1String(ending.applied) == QLatin1String("W5")) {
            EXPECT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR2")) << "W5 has no trailer of its own";
            EXPECT_EQ(text(screen->FieldTare), QStringLiteral("11000"));
            EXPECT_EQ(screen->AllowedWeight, 26000);
        } else {
            EXPECT_EQ(text(screen->FieldTrailer1), QString()) << "an unlisted truck has no trailers";
        }
    }
}

// The "J" typed first is no listed truck. Applied on its own it would add an entry to the list and
// clear TR2, so the single W5 entry and the trailer still in place show that the pick replaced the
// unfinished text.
TEST_P(AgriScreenMasterData, ATruckPickedAfterTheFirstKeysIsAppliedOnce)
{
    type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR2"));
    QStringList applied;
    QObject::connect(screen->ActionUpdateTruck, &QAction::triggered, screen.get(), [&] { applied << text(screen->FieldTruckID); });
    Typing::FocusOn(screen.get(), screen->cxDBLookupComboBoxTruckID);
    QTest::keyClicks(screen->cxDBLookupComboBoxTruckID, "J", Qt::NoModifier, 20);
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("W5")));
    EXPECT_EQ(applied, QStringList{QStringLiteral("W5")});
    EXPECT_EQ(text(screen->FieldTrailer1), QStringLiteral("TR2"));
}

// Nothing but the truck is typed. The customer, order, item and zone are the truck's last ones,
// and the material, purchase order, company and barcode flag follow in turn from those.
TEST_P(AgriScreenMasterData, TheTruckCarriesItsLastCustomerOrderItemAndZoneOver)
{
    type(screen->cxDBLookupComboBoxTruckID, QStringLiteral("K7"));
    EXPECT_EQ(text(screen->FieldCustomerID), QStringLiteral("C1"));
    EXPECT_EQ(text(screen->FieldContractID), QStringLiteral("O1"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("WHEAT"));
    EXPECT_EQ(text(screen->FieldZone), QStringLiteral("NORTH"));
    EXPECT_EQ(text(screen->FieldMaterialCode), QStringLiteral("WHEAT"));
    EXPECT_EQ(text(screen->FieldPurchaseOrder), QStringLiteral("PO-17"));
    EXPECT_EQ(text(screen->FieldCompanyID), QStringLiteral("2"));
    EXPECT_TRUE(screen->PrintBarcode);
}

// C1 first brings an order, an open purchase order list and the barcode flag. Erasing the customer
// must undo all three and also disable the order field, since there is no customer left whose
// orders it could offer.
TEST_P(AgriScreenMasterData, ClearingTheCustomerClearsTheOrderAndClosesThePurchaseOrders)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    ASSERT_FALSE(text(screen->FieldContractID).isEmpty());
    ASSERT_TRUE(purchaseOrders()->isActive());
    ASSERT_TRUE(screen->PrintBarcode);
    erase(screen->cxDBLookupComboBoxCustomerID);
    EXPECT_TRUE(screen->FieldContractID->isNull());
    EXPECT_FALSE(screen->dxLayoutItemContractID->isEnabled());
    EXPECT_FALSE(purchaseOrders()->isActive());
    EXPECT_FALSE(screen->PrintBarcode);
}

// A listed customer without orders differs from no customer: with C2 the order field stays enabled
// and the purchase orders open, merely without the order condition. Going on to C1 then shows the
// condition being added to a list that is already open.
TEST_P(AgriScreenMasterData, ACustomersOrdersDecideTheOrderAndThePurchaseOrderList)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C2"));
    EXPECT_TRUE(screen->FieldContractID->isNull()) << "C2 has no orders";
    EXPECT_TRUE(screen->dxLayoutItemContractID->isEnabled());
    EXPECT_TRUE(purchaseOrders()->isActive());
    EXPECT_TRUE(contractClause().isEmpty()) << "the customer's purchase orders alone";
    EXPECT_EQ(text(screen->FieldCompanyID), QStringLiteral("4"));

    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    // The expected order is read from the current record of the list the field offers, so the
    // check does not depend on which of C1's orders comes first.
    Data::Dataset *orders = list(screen->_DataSourceContract);
    EXPECT_EQ(text(screen->FieldContractID), orders->fieldByName(QStringLiteral("contract_id"))->asString());
    EXPECT_FALSE(text(screen->FieldContractID).isEmpty());
    EXPECT_EQ(contractClause(), QStringLiteral("AND \"contract_id\" = :contract_id"));
    EXPECT_EQ(purchaseOrders()->paramByName(QStringLiteral("contract_id")).value().toString(), text(screen->FieldContractID));
}

// C1 and the place "Gate" are entered beforehand so that there is an item's data and a place to
// lose. Only after both the customer and the order are unlisted is there no record left to take
// the company, units and table from.
TEST_P(AgriScreenMasterData, AnOrderAndACustomerBothUnlistedFallBackToTheWeighOutDefaults)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    type(screen->cxDBLookupComboBoxPlacedAt, QStringLiteral("Gate"));
    erase(screen->cxDBLookupComboBoxCustomerID);
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("NOBODY"));
    type(screen->cxDBLookupComboBoxContractID, QStringLiteral("NONE"));
    EXPECT_EQ(text(screen->FieldCompanyID), QStringLiteral("9"));
    EXPECT_EQ(text(screen->FieldTicketUnit), QStringLiteral("kg"));
    EXPECT_EQ(text(screen->FieldItemUom), QStringLiteral("agtote"));
    // The table is held twice, in the register's current record and in the box the operator sees;
    // both are checked because they have to name the same one.
    EXPECT_EQ(screen->RegisterTableName->asString(), QStringLiteral("grain_a"));
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), QStringLiteral("grain_a"));
    EXPECT_TRUE(screen->FieldItem->isNull());
    EXPECT_TRUE(screen->FieldPlacedAt->isNull());
    EXPECT_TRUE(screen->FieldStation->isNull());
    EXPECT_EQ(screen->dxLayoutGroupItemsMaterials->itemIndex(), 1) << "the material selector comes into view";
    EXPECT_FALSE(screen->dxLayoutGroupOrderItems->isEnabled());
}

// O1 serves as the contrast: it has items, so the item group is enabled and page 0 is in view.
// Changing to O2 disables the group, turns to page 1 with the material, and takes company 3 and
// the unit agcwt from the order itself.
TEST_P(AgriScreenMasterData, AnOrderWithoutItemsAppliesItsOwnCompanyUnitAndTable)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    type(screen->cxDBLookupComboBoxContractID, QStringLiteral("O1"));
    ASSERT_EQ(screen->RegisterTableName->asString(), QStringLiteral("grain_a")) << "O1's item WHEAT names grain_a";
    ASSERT_TRUE(screen->dxLayoutGroupOrderItems->isEnabled());
    ASSERT_EQ(screen->dxLayoutGroupItemsMaterials->itemIndex(), 0);
    type(screen->cxDBLookupComboBoxContractID, QStringLiteral("O2"));
    EXPECT_TRUE(screen->FieldItem->isNull());
    EXPECT_FALSE(screen->dxLayoutGroupOrderItems->isEnabled());
    EXPECT_EQ(screen->dxLayoutGroupItemsMaterials->itemIndex(), 1);
    EXPECT_EQ(text(screen->FieldCompanyID), QStringLiteral("3"));
    EXPECT_EQ(text(screen->FieldTicketUnit), QStringLiteral("agcwt"));
    EXPECT_EQ(text(screen->FieldPurchaseOrder), QStringLiteral("PO-18"));
    EXPECT_EQ(screen->RegisterTableName->asString(), QStringLiteral("grain_a")) << "O2's table is not registered: the table stays";
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), QStringLiteral("grain_a"));
    EXPECT_FALSE(screen->PrintBarcode);
}

TEST_P(AgriScreenMasterData, AnUnlistedMaterialIsTheItemWithoutContainersOrMoisture)
{
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("CORN"));
    ASSERT_EQ(screen->cxGridContainer->Lines().size(), 2);
    Data::Dataset *pad = screen->DataSourceTicketScratchPad->dataSet();
    // Field values can be set only while the dataset is in edit state. The three drying values are
    // put in by hand here so that their being null afterwards is due to the change to RYE.
    pad->edit();
    screen->FieldMoisture->setValue(15.5);
    screen->FieldShrinkage->setValue(2.5);
    screen->FieldDryingCost->setValue(30);
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("RYE"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("RYE"));
    EXPECT_TRUE(screen->cxGridContainer->Lines().isEmpty());
    EXPECT_TRUE(screen->FieldMoisture->isNull());
    EXPECT_TRUE(screen->FieldShrinkage->isNull());
    EXPECT_TRUE(screen->FieldDryingCost->isNull());
    EXPECT_TRUE(screen->cxDBLabelMaterialDescription->text().isEmpty());
}

// The containers are checked as rows and through the trailer tare they add up to. Ten bags of 3
// make 30, which leaves 80 of the 110 for the totes.
TEST_P(AgriScreenMasterData, AListedMaterialBringsItsContainersInDescriptionOrder)
{
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("CORN"));
    const QList<TContainerGrid::Line> lines = screen->cxGridContainer->Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).description, QStringLiteral("Bag"));
    EXPECT_DOUBLE_EQ(lines.at(0).tare, 3);
    EXPECT_DOUBLE_EQ(lines.at(0).quantity, 10);
    EXPECT_EQ(lines.at(1).description, QStringLiteral("Tote"));
    EXPECT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("110")) << "the containers weigh as trailer 1";
    EXPECT_EQ(screen->cxDBLabelMaterialDescription->text(), QStringLiteral("Yellow Corn"));
    // The rows as the containers group shows them, where the operator's layout has it.
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        screen->cxGridContainer->resize(460, 150);
        // The engine's name, made by the same function that names the test runs, is part of the
        // file name, so the pictures of the two engines do not overwrite each other.
        EXPECT_TRUE(screen->cxGridContainer->grab().save(
            QDir(shots).filePath(QStringLiteral("agri-compose-%1-containers.png").arg(QLatin1String(ticketEngineName({GetParam(), 0}).c_str())))));
    }
    // Without order items the material gives source, units and table.
    EXPECT_TRUE(screen->FieldItem->isNull());
    EXPECT_EQ(text(screen->FieldSource), QStringLiteral("WEST"));
    EXPECT_EQ(text(screen->FieldTicketUnit), QStringLiteral("agcwt"));
    EXPECT_EQ(text(screen->FieldItemUom), QStringLiteral("agtote"));
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), QStringLiteral("grain_b"));
}

// The barcode flag is expected on for WHEAT, off for CORN and on again for BARLEY. As it has to
// flip at each step, a flag left over from the material before cannot pass for the right one.
TEST_P(AgriScreenMasterData, AMaterialOnTheOrderTakesTheItemsBarcodeOneOffItTakesTheMaterials)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    type(screen->cxDBLookupComboBoxContractID, QStringLiteral("O1"));
    ASSERT_TRUE(screen->dxLayoutGroupOrderItems->isEnabled());
    // The operator turns to the "New Item" tab; the order's items chosen there by their material
    // take each item's barcode flag.
    screen->dxLayoutGroupItemsMaterials->setItemIndex(1);
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("WHEAT"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("WHEAT"));
    EXPECT_TRUE(screen->PrintBarcode);
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("CORN"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("CORN"));
    EXPECT_FALSE(screen->PrintBarcode);
    // BARLEY is not on the order: its source and sell unit; the order's unit and table.
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("BARLEY"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("BARLEY"));
    EXPECT_EQ(text(screen->FieldSource), QStringLiteral("SOUTH"));
    EXPECT_EQ(text(screen->FieldItemUom), QStringLiteral("agbag"));
    EXPECT_EQ(text(screen->FieldTicketUnit), QStringLiteral("lb"));
    EXPECT_EQ(screen->RegisterTableName->asString(), QStringLiteral("grain_b"));
    EXPECT_TRUE(screen->PrintBarcode) << "order O1 prints a barcode";
}

// The same BARLEY that takes lb and grain_b while order O1 stands. With no order to supply them,
// the ticket unit, item unit and table come from the defaults instead.
TEST_P(AgriScreenMasterData, WithoutOrderItemsAMaterialWithoutUnitTakesTheDefaultUnits)
{
    type(screen->cxDBLookupComboBoxMaterialCode, QStringLiteral("BARLEY"));
    EXPECT_EQ(text(screen->FieldTicketUnit), QStringLiteral("kg"));
    EXPECT_EQ(text(screen->FieldItemUom), QStringLiteral("agtote"));
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), QStringLiteral("grain_a")) << "the default table";
}

// Items M1 and M2 of order O3 name each other's material: each choice settles after one round,
// on the item chosen with its own material, as the standard screen keeps it.
TEST_P(AgriScreenMasterData, ItemsWhoseMaterialsNameEachOtherSettleAfterOneRound)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    type(screen->cxDBLookupComboBoxContractID, QStringLiteral("O3"));
    type(screen->cxDBLookupComboBoxItemID, QStringLiteral("M1"));
    // M2 is both M1's material and an item of the order, whose own material is M1. Following the
    // material to an item each time would run M1, M2, M1 without end, so the item chosen has to
    // stand while the material field shows M2.
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("M1"));
    EXPECT_EQ(text(screen->FieldMaterialCode), QStringLiteral("M2"));
    // An item whose code is no material code keeps its code. (Picked: typed, the first key is
    // order O1 on the way, whose first item is CORN already.)
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxContractID, QStringLiteral("O4")));
    // No item was chosen here: picking O4 brings its item 1 along, and with it the material CORN.
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("1"));
    EXPECT_EQ(text(screen->FieldMaterialCode), QStringLiteral("CORN"));
}

// The order item chosen stays the ticket's item whatever its material: one whose code is no
// material code, one whose material is in no list, two that name each other's material. Typed
// key by key or picked, the load is stored and counted against that item, as the standard
// weighing screen stores it.
TEST_P(AgriScreenMasterData, TheOrderItemChosenIsStoredWithItsOwnMaterial)
{
    // The report reads the master tables; the loads are stored, not printed. A silent scale: each
    // load's weight is typed when Print asks for it.
    DMDatabase->SchemaUpdateEnabled = true;
    UpdateMasterDataSchemas();
    db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
    answerer->setButton(Ui::mbOK);
    // Set before the screen is opened on the silent scale, as no weight will arrive from the
    // indicator and Print has to ask for one.
    changeSettings([](TWeighOutSettings &s) { s.PromptForScaleWeight = true; });
    ASSERT_NO_FATAL_FAILURE(openOnSilentScale());
    screen->resize(1366, 768);
    screen->show();
    screen->activateWindow();
    // Typed keys and focus changes reach the fields only in an active window, so the test waits
    // for that before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // Reads one column of a stored ticket by its serial number. The column is written into the
    // statement as text because a column name cannot be a bound parameter. It looks in grain_a
    // alone, so a load stored in another table would fail the comparisons.
    const auto stored = [this](const char *column, int serial) {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM grain_a WHERE serial_number = %2").arg(QLatin1String(column)).arg(serial));
    };
    struct ItemCase {
        const char *what;
        const char *order, *item;
        bool picked;
        const char *material, *source;
    };
    // B1 appears twice because typing passes through unfinished text and picking does not, yet
    // both must end on the same item. The source is listed as well as the material: for M1 it is
    // EAST and for M2 WEST, which tells the two items apart in the stored row.
    const ItemCase cases[] = {
        {"an item whose code is no material code", "O4", "1", false, "CORN", "WEST"},
        {"an item of a material in no list, typed", "O4", "B1", false, "BASE", "QUARRY"},
        {"the same, picked", "O4", "B1", true, "BASE", "QUARRY"},
        {"an item of the other item's material", "O3", "M1", false, "M2", "EAST"},
        {"and the other one, picked", "O3", "M2", true, "M1", "WEST"},
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new ticket for each case, so no item or material of the case before can satisfy the
        // checks.
        screen->ActionTicketNew->trigger();
        type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
        type(screen->cxDBLookupComboBoxContractID, QLatin1String(c.order));
        if (c.picked)
            ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxItemID, QLatin1String(c.item)));
        else
            type(screen->cxDBLookupComboBoxItemID, QLatin1String(c.item));
        EXPECT_EQ(text(screen->FieldItem), QLatin1String(c.item));
        EXPECT_EQ(text(screen->FieldMaterialCode), QLatin1String(c.material));
        // The box is checked apart from the field: the ticket could hold the right item while the
        // box shows the material's code.
        EXPECT_EQ(screen->cxDBLookupComboBoxItemID->currentText(), QLatin1String(c.item)) << "the item box keeps the item";
        // The corn's containers weigh 110 kg as trailer 1: the load is weighed at 30,000 kg.
        answerManualWeight(QStringLiteral("30000"));
        // A changed serial number is the sign that Print stored a ticket. If it has not changed,
        // the test stops with the messages shown to the operator, as the queries below would
        // otherwise read the ticket before.
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        ASSERT_NE(screen->LastSerialNumber, before) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        const int serial = screen->LastSerialNumber;
        EXPECT_EQ(stored("contract_id", serial).toString(), QLatin1String(c.order));
        EXPECT_EQ(stored("item", serial).toString(), QLatin1String(c.item));
        EXPECT_EQ(stored("material_code", serial).toString(), QLatin1String(c.material));
        EXPECT_EQ(stored("source", serial).toString(), QLatin1String(c.source));
    }
    // Each load counted against its order item: B1 twice, the others once.
    for (const auto &[order, item, count] : {std::tuple{"O4", "1", 1}, {"O4", "B1", 2}, {"O3", "M1", 1}, {"O3", "M2", 1}})
        EXPECT_EQ(db()->execSQLScalar("SELECT loads_to_date FROM vndrel30_contract_item WHERE contract_id = :o AND item = :i",
                                      {QLatin1String(order), QLatin1String(item)})
                      .toInt(),
                  count)
            << order << " " << item;
}

// Items another computer adds to order O4 while the screen is open, its items read here before:
// the order chosen again for the next truck lists the new one; typed once the order stands, the
// other is found too.
TEST_P(AgriScreenMasterData, AnItemAddedOnAnotherComputerIsListedAndTaken)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxContractID, QStringLiteral("O4")));
    ASSERT_EQ(text(screen->FieldItem), QStringLiteral("1"));
    // A connection of its own to the same database, so the rows go in without the screen's
    // datasets taking part and the screen has to read them to know of them.
    OtherComputer other(*db());
    // The row is inserted from a select on order O4, which gives the item the order's real row_id
    // and contract_id. The item's code serves as its description too, so N1 is also described as
    // N1.
    const auto addItem = [&other](const char *item, const char *material) {
        other.connection().execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source, "
                                   "ticket_unit, invoice_unit, ticket_table) SELECT row_id, contract_id, :i, :m, :i, 'EAST', 'lb', 'agbag', "
                                   "'grain_a' FROM vndrel30_contract WHERE contract_id = 'O4'",
                                   {QLatin1String(item), QLatin1String(material)});
    };
    addItem("N1", "WHEAT");
    // The next truck's ticket, on the same order.
    screen->ActionTicketNew->trigger();
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    // Choosing the order again is what makes the screen read its items anew; N1 can be picked only
    // if the list then holds it.
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxContractID, QStringLiteral("O4")));
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxItemID, QStringLiteral("N1")));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("N1"));
    EXPECT_EQ(text(screen->FieldMaterialCode), QStringLiteral("WHEAT"));
    // N2 is added after the order was chosen, and the order is not chosen again. Typing the code
    // must therefore find an item that the list read before did not contain.
    addItem("N2", "CORN");
    type(screen->cxDBLookupComboBoxItemID, QStringLiteral("N2"));
    EXPECT_EQ(text(screen->FieldItem), QStringLiteral("N2"));
    EXPECT_EQ(text(screen->FieldMaterialCode), QStringLiteral("CORN"));
}

TEST_P(AgriScreenMasterData, APurchaseOrderListOfATableWithABadNameStaysClosedAndSaysSo)
{
    // A register row anyone could have written, and the default table of this computer.
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('x y', 'Broken')");
    // The ticket tables are read again before the new screen is made, so that the row just
    // inserted is among them when the default table is looked up.
    DMLookupTables->LoadTicketTables();
    changeSettings([](TWeighOutSettings &s) { s.DefaultTicketTable = QStringLiteral("x y"); });
    // The old screen is destroyed before the next one is made; the new one starts with "x y" as
    // its default table.
    screen.reset();
    makeScreen();
    screen->show();
    // The count before the pick is also the index of the first message after it. The assertion
    // that more have come makes reading at that index valid.
    const int told = answerer->texts().size();
    // The message takes the focus: the customer is picked and the field not left.
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C2"), false));
    QApplication::processEvents();
    EXPECT_FALSE(purchaseOrders()->isActive());
    ASSERT_GT(answerer->texts().size(), told) << "the operator is told";
    EXPECT_TRUE(answerer->texts().at(told).contains(QStringLiteral("\"x y\""))) << answerer->texts().at(told).toStdString();
}

TEST_P(AgriScreenMasterData, NewThrowsTheTicketAwayAndStartsAFreshOne)
{
    type(screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    ASSERT_TRUE(screen->PrintBarcode);
    // Enabled by hand, since no weighed-in load was chosen; finding it disabled afterwards is then
    // the work of New.
    screen->ActionPrintWeighedInTicket->setEnabled(true);
    screen->ActionTicketNew->trigger();
    EXPECT_TRUE(screen->FieldCustomerID->isNull());
    EXPECT_TRUE(screen->FieldContractID->isNull());
    EXPECT_FALSE(screen->PrintBarcode);
    EXPECT_FALSE(screen->ActionPrintWeighedInTicket->isEnabled());
    // The focus rests on the screen itself and not on a field, so no lookup is being edited when
    // the fresh ticket starts.
    EXPECT_TRUE(screen->hasFocus());
}

// Runs each test above once on SQLite and once on PostgreSQL; the last argument puts the engine
// into the test's name, so a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenMasterData, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
