// An order item counts its loads in the unit it is sold by, as its invoice bills them: a site in
// pounds (net_3 in short tons) whose gravel is sold by the metric tonne, its sand by the ton and
// its blocks by the piece.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>

#include "Database/Schema/SchemaRunner.h"
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Tiles/EditorTileScreens.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Shell/TileScreens.h"
#include "Settings/Store/AppSettings.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// Order "O1" of customer "C1": GRAVEL sold by the tonne ("MT", 100 planned), SAND by the ton
// ("IT", the pound's own second measure) and BLOCK by the piece ("EA"); all ticketed in pounds.
// The truck's stored tare is 28,000 lb.
class OrderItemUnitLoads : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam(), {}, [this] {
            TicketInPoundsInvoiceByTheTonne(*db());
            if (beforeScreen)
                beforeScreen();
        });
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 28000, 0, 1)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                      "SELECT row_id, customer_id, 'O1', 'Driveway' FROM vndrel30_customer");
        for (const char *material : {"GRAVEL", "SAND", "BLOCK"})
            db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES (:m, :m, 10)", {QLatin1String(material)});
        for (const auto &[item, description, unit, plan] :
             {std::tuple{"GRAVEL", "Gravel", "MT", 100.0}, {"SAND", "Sand", "IT", 50.0}, {"BLOCK", "Blocks", "EA", 10.0}})
            db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, "
                          "invoice_unit, quantity_plan) SELECT row_id, contract_id, :i, :i, :d, :u, :p FROM vndrel30_contract",
                          {QLatin1String(item), QLatin1String(description), QLatin1String(unit), plan});
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        order = qobject_cast<TDMOrder *>(screen->DataModule()->GetDMOrder()->OrderModule.data());
        ASSERT_NE(order, nullptr);
        Data::Dataset *customers = order->DataSourceCustomer->dataSet();
        customers->refresh();
        ASSERT_TRUE(customers->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
        order->QueryOrder->refresh();
        ASSERT_TRUE(order->QueryOrder->locate(QStringLiteral("contract_id"), QStringLiteral("O1")));
    }

    // A ticket of the order item through the screen's Print button: `gross` on the scale.
    int onePass(const QString &item, int gross)
    {
        weigh(gross);
        chooseTruck(QStringLiteral("T1"), 28000);
        screen->SetAllowedWeight(0);
        screen->FieldCustomerID->setAsString(QStringLiteral("C1"));
        screen->FieldContractID->setAsString(QStringLiteral("O1"));
        screen->FieldItem->setAsString(item);
        EXPECT_EQ(screen->FieldItem->asString(), item) << "the screen keeps the order item chosen";
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        EXPECT_NE(screen->LastSerialNumber, before) << answerer->texts().join(" | ").toStdString();
        return screen->LastSerialNumber != before ? screen->LastSerialNumber : -1;
    }
    double counted(const char *item, const char *column = "quantity_to_date")
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_contract_item WHERE contract_id = 'O1' AND item = :i").arg(QLatin1String(column)),
                                   {QLatin1String(item)})
            .toDouble();
    }
    // The order's item list as the order screen and the weighing screen's totals read it.
    QVariant listed(const char *item, const char *column)
    {
        order->QueryItems->refresh();
        if (!order->QueryItems->locate(QStringLiteral("item"), QLatin1String(item)))
            return {};
        return order->QueryItems->fieldByName(QLatin1String(column))->value();
    }
    void expectCounted(const char *item, int loads, double quantity)
    {
        EXPECT_EQ(counted(item, "loads_to_date"), loads) << item;
        EXPECT_NEAR(counted(item, "quantity_to_date"), quantity, 1e-9) << item;
        EXPECT_NEAR(counted(item, "quantity_today"), quantity, 1e-9) << item;
    }

    // A tile's screen on the host as the main window opens it, with its data module.
    static QWidget *openTile(QWidget &host, const char *screenClass, TTileScreenContext &context)
    {
        if (!TileScreens::Find(QStringLiteral("TFrameEditorOrder")))
            RegisterRecordEditorScreens();
        const TTileScreen *tile = TileScreens::Find(QLatin1String(screenClass));
        EXPECT_NE(tile, nullptr) << screenClass;
        if (!tile)
            return nullptr;
        context.mainWindow = &host;
        if (tile->createDataModule)
            context.dataModule = tile->createDataModule(context);
        QWidget *page = tile->create(context);
        page->setParent(&host);
        page->show();
        return page;
    }
    static void leaveTile(const char *screenClass, TTileScreenContext &context, QWidget *page)
    {
        const TTileScreen *tile = TileScreens::Find(QLatin1String(screenClass));
        if (tile->beforeFree)
            tile->beforeFree(page, context);
        delete page;
        delete context.dataModule;
    }

    std::function<void()> beforeScreen;
    TDMOrder *order = nullptr;
};

// 40,000 lb is 20.00 tons on the ticket and 40,000 x 0.00045359237 = 18.14 MT on the gravel;
// 22,000 lb is 9.979 -> 9.98 MT; 20,000 lb of sand is its net_3, 10.00 tons.
TEST_P(OrderItemUnitLoads, EachLoadCountsInItsOrderItemsUnitThroughChangesAndDeletes)
{
    const int first = onePass(QStringLiteral("GRAVEL"), 68000);
    ASSERT_GT(first, 0);
    ASSERT_DOUBLE_EQ(db()->execSQLScalar("SELECT net_3 FROM shipment_ticket WHERE serial_number = :s", {first}).toDouble(), 20.0);
    const int second = onePass(QStringLiteral("GRAVEL"), 50000);
    const int sand = onePass(QStringLiteral("SAND"), 48000);
    ASSERT_GT(second, 0);
    ASSERT_GT(sand, 0);
    expectCounted("GRAVEL", 2, 28.12);
    expectCounted("SAND", 1, 10.00);
    // The order screen's remaining quantity and share delivered: 100 - 28.12, 28.12 %.
    EXPECT_NEAR(listed("GRAVEL", "balance").toDouble(), 71.88, 1e-9);
    EXPECT_NEAR(listed("GRAVEL", "pct_complete").toDouble(), 28.12, 1e-9);
    EXPECT_NEAR(listed("SAND", "balance").toDouble(), 40.00, 1e-9);

    // The office corrects the second load's gross: 32,000 lb is 14.51 MT (14.5149...).
    db()->execSQL("UPDATE shipment_ticket SET gross = 60000 WHERE serial_number = :s", {second});
    expectCounted("GRAVEL", 2, 32.65);
    // The first load was sand after all: off the gravel at 18.14 MT, on the sand at 20.00 tons.
    db()->execSQL("UPDATE shipment_ticket SET item = 'SAND', material_code = 'SAND' WHERE serial_number = :s", {first});
    expectCounted("GRAVEL", 1, 14.51);
    expectCounted("SAND", 2, 30.00);
    // The sand load was 3 blocks: a piece item counts the ticket's item quantity.
    db()->execSQL("UPDATE shipment_ticket SET item = 'BLOCK', material_code = 'BLOCK', item_qty = 3 WHERE serial_number = :s", {sand});
    expectCounted("SAND", 1, 20.00);
    expectCounted("BLOCK", 1, 3.0);
    EXPECT_NEAR(listed("BLOCK", "balance").toDouble(), 7.0, 1e-9);
    // Its ticket unit changed to tons: net_3 is 16.00 tons, the gravel still counts 14.51 MT.
    db()->execSQL("UPDATE shipment_ticket SET ticket_unit = 'IT', conversion_factor_1 = 0.0005, conversion_factor_2 = 0.0005 "
                  "WHERE serial_number = :s", {second});
    ASSERT_DOUBLE_EQ(db()->execSQLScalar("SELECT net_3 FROM shipment_ticket WHERE serial_number = :s", {second}).toDouble(), 16.0);
    expectCounted("GRAVEL", 1, 14.51);

    // Deleted, the gravel load counts nothing; a second computer completes another one.
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {second});
    expectCounted("GRAVEL", 0, 0.0);
    const int inbound = onePass(QStringLiteral("GRAVEL"), 68000);
    ASSERT_GT(inbound, 0);
    expectCounted("GRAVEL", 1, 18.14);
    OtherComputer other(*db());
    other.read(QStringLiteral("shipment_ticket"), inbound);
    other.set("gross", 78000);
    other.save();
    // 50,000 lb: 22.679... -> 22.68 MT.
    expectCounted("GRAVEL", 1, 22.68);
    EXPECT_NEAR(listed("GRAVEL", "balance").toDouble(), 77.32, 1e-9);
    other.remove(QStringLiteral("shipment_ticket"), inbound);
    expectCounted("GRAVEL", 0, 0.0);
}

// The office changes the unit an item is sold by after it received loads, and then a unit's
// factor: what the item counted so far is worked out again, on this computer's lists as the
// order screen posts them, and a second computer's later change counts in the new unit.
TEST_P(OrderItemUnitLoads, ALaterChangeOfTheItemsUnitOrOfTheUnitsFactorCountsItsLoadsAgain)
{
    const int first = onePass(QStringLiteral("GRAVEL"), 68000);
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 50000), 0);
    ASSERT_GT(onePass(QStringLiteral("SAND"), 48000), 0);
    ASSERT_GT(first, 0);
    // 40,000 lb = 18.14 MT, 22,000 lb = 9.98 MT.
    expectCounted("GRAVEL", 2, 28.12);
    auto postItem = [this](const char *item, const char *column, const QVariant &value) {
        order->QueryItems->refresh();
        ASSERT_TRUE(order->QueryItems->locate(QStringLiteral("item"), QLatin1String(item)));
        order->QueryItems->edit();
        order->QueryItems->fieldByName(QLatin1String(column))->setValue(value);
        order->QueryItems->post();
        EXPECT_FALSE(order->QueryItems->updatesPending()) << "stored";
        EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_contract_item WHERE item = :i").arg(QLatin1String(column)),
                                      {QLatin1String(item)}),
                  value);
    };

    // Sold by the ton: the loads' own net_3, 20.00 + 11.00 tons; 100 - 31 = 69 left.
    postItem("GRAVEL", "invoice_unit", QStringLiteral("IT"));
    expectCounted("GRAVEL", 2, 31.00);
    EXPECT_NEAR(listed("GRAVEL", "balance").toDouble(), 69.00, 1e-9);
    // A second computer corrects the first load to 50,000 lb: 25.00 tons in place of 20.00.
    OtherComputer other(*db());
    other.read(QStringLiteral("shipment_ticket"), first);
    other.set("gross", 78000);
    other.save();
    expectCounted("GRAVEL", 2, 36.00);

    // Back to the tonne: 50,000 lb = 22.68 MT, 22,000 lb = 9.98 MT.
    postItem("GRAVEL", "invoice_unit", QStringLiteral("MT"));
    expectCounted("GRAVEL", 2, 32.66);
    // The tonne's factor entered as 0.000453: 22.65 + 9.966 -> 9.97 = 32.62 MT.
    TDMMeasurementUnit units;
    units.AfterConstruction();
    Data::Query *unitList = units.QueryMeasurementUnit;
    if (!unitList->isActive())
        unitList->open();
    ASSERT_TRUE(unitList->locate(QStringLiteral("unit_id"), QStringLiteral("MT")));
    unitList->edit();
    unitList->fieldByName(QStringLiteral("conversion_factor_2"))->setValue(0.000453);
    unitList->post();
    EXPECT_FALSE(unitList->updatesPending());
    expectCounted("GRAVEL", 2, 32.62);
    expectCounted("SAND", 1, 10.00);

    // Today's figures the office cleared stay cleared: the sand's 20,000 lb = 9.06 MT to date
    // (20,000 x 0.000453 = 9.06), nothing today.
    order->QueryItems->refresh();
    ASSERT_TRUE(order->QueryItems->locate(QStringLiteral("item"), QStringLiteral("SAND")));
    order->ActionClearTodaysTotalsItemExecute();
    order->QueryItems->post();
    ASSERT_NEAR(counted("SAND", "quantity_today"), 0.0, 1e-9);
    postItem("SAND", "invoice_unit", QStringLiteral("MT"));
    EXPECT_NEAR(counted("SAND", "quantity_to_date"), 9.06, 1e-9);
    EXPECT_NEAR(counted("SAND", "quantity_today"), 0.0, 1e-9);
    EXPECT_EQ(counted("SAND", "loads_to_date"), 1);

    // The unit deleted from the list: its items count the loads' net_3, 25.00 + 11.00 tons.
    ASSERT_TRUE(unitList->locate(QStringLiteral("unit_id"), QStringLiteral("MT")));
    unitList->deleteRecord();
    EXPECT_FALSE(unitList->updatesPending());
    expectCounted("GRAVEL", 2, 36.00);
}

// The same changes as the office makes them: the item's unit in the Orders tile, the unit's
// second factor typed into the Measurement Units tile. Two loads of gravel, 40,000 lb
// and 22,000 lb, and one of sand, 20,000 lb.
TEST_P(OrderItemUnitLoads, TheOrdersAndMeasurementUnitsTilesCountTheLoadsAgain)
{
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 68000), 0);
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 50000), 0);
    ASSERT_GT(onePass(QStringLiteral("SAND"), 48000), 0);
    expectCounted("GRAVEL", 2, 28.12);
    QWidget host;
    host.resize(1366, 768);
    host.show();

    // Gravel sold by the ton: the loads' own net_3, 20.00 + 11.00 tons.
    {
        TTileScreenContext context;
        auto *orders = qobject_cast<TFrameEditorOrder *>(openTile(host, "TFrameEditorOrder", context));
        ASSERT_NE(orders, nullptr);
        ASSERT_TRUE(orders->OrderModule->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QStringLiteral("C1")));
        ASSERT_TRUE(orders->OrderModule->QueryItems->locate(QStringLiteral("item"), QStringLiteral("GRAVEL")));
        // The unit as the item's inspector writes it (the list's column is hidden), posted with
        // the list's Post button.
        orders->OrderModule->QueryItems->edit();
        orders->OrderModule->QueryItems->fieldByName(QStringLiteral("invoice_unit"))->setAsString(QStringLiteral("IT"));
        orders->cxGridOrderDetailDBTableViewItems->navigator()->clickButton(Ui::DBNavigator::Button::Post);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !orders->OrderModule->QueryItems->updatesPending(); }, 10000));
        EXPECT_EQ(db()->execSQLScalar("SELECT invoice_unit FROM vndrel30_contract_item WHERE item = 'GRAVEL'").toString(), "IT");
        expectCounted("GRAVEL", 2, 31.00);
        leaveTile("TFrameEditorOrder", context, orders);
    }
    // The ton's second factor typed as 0.000454: 40,000 lb = 18.16, 22,000 lb = 9.988 -> 9.99,
    // 28.15 tons of gravel; the sand's 20,000 lb = 9.08.
    {
        TTileScreenContext context;
        auto *units = qobject_cast<TFrameEditorMeasurementUnit *>(openTile(host, "TFrameEditorMeasurementUnit", context));
        ASSERT_NE(units, nullptr);
        ASSERT_TRUE(units->DataSourceFrameEditor->dataSet()->locate(QStringLiteral("unit_id"), QStringLiteral("IT")));
        units->cxDBTextEditFactor2->setFocus();
        units->cxDBTextEditFactor2->selectAll();
        QTest::keyClicks(units->cxDBTextEditFactor2, QStringLiteral("0.000454"));
        emit units->cxDBTextEditFactor2->editingFinished();
        units->ActionFileSave->trigger();
        EXPECT_NEAR(db()->execSQLScalar("SELECT conversion_factor_2 FROM vndrel30_measurement_unit WHERE unit_id = 'IT'").toDouble(), 0.000454, 1e-12);
        expectCounted("GRAVEL", 2, 28.15);
        expectCounted("SAND", 1, 9.08);
        leaveTile("TFrameEditorMeasurementUnit", context, units);
    }
}

// The office switches the site from Imperial to Metric in the Measurement Units tile after loads
// of gravel (40,000 and 22,000), sand (20,000) and fill (10,000, an item of no unit) were
// weighed. The switch gives every unit and ticket the metric factors (the pound's second measure
// 0.001102311311, the tonne's 0.001), and each item counts its loads again by them: the gravel
// 40,000 x 0.001 + 22,000 x 0.001 = 62.00 MT (38.00 left of 100); the sand, sold by the ton, which
// is now the tickets' own second measure, their net_3 20,000 x 0.001102311311 = 22.046 -> 22.05;
// the fill 10,000 x 0.001102311311 = 11.023 -> 11.02.
TEST_P(OrderItemUnitLoads, TheSwitchToMetricCountsEveryItemsLoadsAgain)
{
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price) VALUES ('FILL', 'Fill', 5)");
    db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, quantity_plan) "
                  "SELECT row_id, contract_id, 'FILL', 'FILL', 'Fill', 50 FROM vndrel30_contract");
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 68000), 0);
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 50000), 0);
    ASSERT_GT(onePass(QStringLiteral("SAND"), 48000), 0);
    ASSERT_GT(onePass(QStringLiteral("FILL"), 38000), 0);
    expectCounted("GRAVEL", 2, 28.12);
    expectCounted("SAND", 1, 10.00);
    expectCounted("FILL", 1, 5.00);
    {
        TAppSettings imperial;
        imperial.SetMeasurementSystem(1);
        imperial.Save();
    }
    QWidget host;
    host.resize(1366, 768);
    host.show();
    TTileScreenContext context;
    auto *units = qobject_cast<TFrameEditorMeasurementUnit *>(openTile(host, "TFrameEditorMeasurementUnit", context));
    ASSERT_NE(units, nullptr);
    ASSERT_TRUE(units->dxLayoutRadioButtonImperial->isChecked());
    const qsizetype told = answerer->texts().size();
    QTest::mouseClick(units->dxLayoutRadioButtonMetric, Qt::LeftButton);
    EXPECT_EQ(answerer->texts().mid(told), QStringList()) << "the switch tells no trouble";
    ASSERT_EQ(TAppSettings().GetMeasurementSystem(), 0);
    ASSERT_NEAR(db()->execSQLScalar("SELECT conversion_factor_2 FROM shipment_ticket WHERE item = 'SAND'").toDouble(), 0.001102311311, 1e-15);
    expectCounted("GRAVEL", 2, 62.00);
    expectCounted("SAND", 1, 22.05);
    expectCounted("FILL", 1, 11.02);
    expectCounted("BLOCK", 0, 0.0);
    EXPECT_NEAR(listed("GRAVEL", "balance").toDouble(), 38.00, 1e-9);
    leaveTile("TFrameEditorMeasurementUnit", context, units);
}

// A database whose ticket triggers are of the older program, which counted net_3 whatever the
// unit: the register holds them at version 1 (here dropped, as an old trigger's body is no part
// of this program), and the screen's pass on the next start brings them up.
class OrderItemUnitLoadsUpgrade : public OrderItemUnitLoads {
protected:
    void SetUp() override
    {
        beforeScreen = [this] {
            const QString table = QStringLiteral("shipment_ticket");
            const Data::Engine engine = db()->rdbmsKind();
            const QStringList suffixes = engine == Data::Engine::PostgreSQL
                                             ? QStringList{QStringLiteral("iud_05_order_item_loads")}
                                             : QStringList{QStringLiteral("i_05_order_item_loads"), QStringLiteral("u_05_order_item_loads"),
                                                           QStringLiteral("d_05_order_item_loads")};
            for (const QString &suffix : suffixes) {
                const QString trigger = TSchemaRunner::ObjectName(engine, table, QStringLiteral("trigger_") + suffix);
                db()->execSQL(engine == Data::Engine::PostgreSQL ? QStringLiteral("DROP TRIGGER IF EXISTS \"%1\" ON %2").arg(trigger, table)
                                                                 : QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(trigger));
            }
            EXPECT_GE(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_systab WHERE object_name LIKE '%order_item_loads%' AND version = '2'").toInt(),
                      suffixes.size())
                << "the register knows the triggers' version";
            db()->execSQL("UPDATE vndrel30_systab SET version = '1' WHERE object_name LIKE '%order_item_loads%'");
            module->SchemaRunner().Register().Invalidate();
            module->SchemaUpdateEnabled = true;
        };
        OrderItemUnitLoads::SetUp();
    }
};

TEST_P(OrderItemUnitLoadsUpgrade, TheNextStartBringsTheUnitCountingToATicketTableOfTheOlderProgram)
{
    ASSERT_GT(onePass(QStringLiteral("GRAVEL"), 68000), 0);
    expectCounted("GRAVEL", 1, 18.14);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemUnitLoads, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, OrderItemUnitLoadsUpgrade,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
