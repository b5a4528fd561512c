// An order and then one of its items typed key by key into the weighing screen's header: the
// ticket is stored with the item's material and source, not with the item's code as material.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Typing.h"
#include "support/TestEnvironment.h"

namespace {

enum class OrderFrom { Typed, TrucksLastLoadKept, TrucksLastLoadRetyped };
enum class ItemBy { Typed, PickedFromTheList };

struct TypingCase {
    const char *name;
    const char *truck;
    OrderFrom order;
    const char *item;
    ItemBy by;
    const char *material, *source;
};

// Order O1 of customer C1 lists item G34 (crushed gravel from the north pit) and S1 (sand from
// the river pit); truck T1 remembers C1, O1 and S1 from its last load, truck T2 nothing.
class OrderItemTyping : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, source) VALUES "
                      "('GRAVEL34', 'Crushed Gravel 3/4', 'NORTH'), ('SAND', 'Washed Sand', 'RIVER')");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, customer_id, contract_id, contract_item, use_last_customer_id, "
                      "use_last_contract, use_last_contract_item) VALUES ('T1', 'TRUCK', 12040, 'C1', 'O1', 'S1', 1, 1, 1), "
                      "('T2', 'TRUCK', 11800, NULL, NULL, NULL, 0, 0, 0)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')");
        db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                      "SELECT row_id, customer_id, 'O1', 'Driveway' FROM vndrel30_customer");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                      "SELECT row_id, contract_id, 'G34', 'GRAVEL34', 'Crushed Gravel 3/4', 'NORTH' FROM vndrel30_contract");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                      "SELECT row_id, contract_id, 'S1', 'SAND', 'Washed Sand', 'RIVER' FROM vndrel30_contract");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->DataModule()->DataSourceCustomerList->dataSet()->refresh();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        answerer->setButton(Ui::mbOK);
    }
    void TearDown() override
    {
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        TicketScreenFixture::TearDown();
    }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    // The ticket saved through the Print button and its stored row read back.
    void saveAndReadBack(const TypingCase &c)
    {
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        QApplication::processEvents();
        const int serial = screen->LastSerialNumber != before ? screen->LastSerialNumber : -1;
        ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(ticketValue("contract_id", serial).toString(), "O1");
        EXPECT_EQ(ticketValue("item", serial).toString(), QLatin1String(c.item));
        EXPECT_EQ(ticketValue("material_code", serial).toString(), QLatin1String(c.material));
        EXPECT_EQ(ticketValue("source", serial).toString(), QLatin1String(c.source));
    }

    // The item chosen as a mouse user does: the drop-down opened, the row clicked.
    void pickFromTheList(QComboBox *combo, const QString &item)
    {
        Typing::FocusOn(screen.get(), combo);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 2000)) << "the drop-down opens";
        const int row = combo->findText(item);
        ASSERT_GE(row, 0) << item.toStdString();
        const QModelIndex index = combo->model()->index(row, combo->modelColumn());
        combo->view()->scrollTo(index);
        // The drop-down takes no click until a double-click's time after it opened, as for a user.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, combo->view()->visualRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(combo->currentText(), item) << "the row clicked is chosen";
        Typing::Tab();
    }

    void header(const TypingCase &c)
    {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QLatin1String(c.truck));
        if (c.order == OrderFrom::Typed)
            Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
        if (c.order != OrderFrom::TrucksLastLoadKept)
            Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxContractID, QStringLiteral("O1"));
        ASSERT_EQ(screen->FieldContractID->asString(), QStringLiteral("O1"));
        if (c.by == ItemBy::Typed)
            Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxItemID, QLatin1String(c.item));
        else
            pickFromTheList(screen->cxDBLookupComboBoxItemID, QLatin1String(c.item));
    }
};

const TypingCase typingCases[] = {
    {"order and item typed", "T2", OrderFrom::Typed, "G34", ItemBy::Typed, "GRAVEL34", "NORTH"},
    {"the truck's last order kept, another item typed", "T1", OrderFrom::TrucksLastLoadKept, "G34", ItemBy::Typed, "GRAVEL34", "NORTH"},
    {"the truck's last order retyped, its item typed", "T1", OrderFrom::TrucksLastLoadRetyped, "S1", ItemBy::Typed, "SAND", "RIVER"},
    {"the truck's last order retyped, an item picked", "T1", OrderFrom::TrucksLastLoadRetyped, "G34", ItemBy::PickedFromTheList, "GRAVEL34", "NORTH"},
    {"order typed, an item picked", "T2", OrderFrom::Typed, "S1", ItemBy::PickedFromTheList, "SAND", "RIVER"},
};

TEST_P(OrderItemTyping, TheItemsMaterialAndSourceReachTheTicket)
{
    weigh(36000);
    for (const TypingCase &c : typingCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(header(c));
        EXPECT_EQ(screen->FieldItem->asString(), QLatin1String(c.item));
        EXPECT_EQ(screen->cxDBLookupComboBoxItemID->currentText(), QLatin1String(c.item)) << "the item box keeps the item";
        EXPECT_EQ(screen->FieldMaterialCode->asString(), QLatin1String(c.material));
        EXPECT_FALSE(screen->cxDBLabelItemDescription->text().isEmpty()) << "the order item panel shows it";
        ASSERT_NO_FATAL_FAILURE(saveAndReadBack(c));
    }
}

// The description beside the Material box and the order item's panel tell of the ticket on the
// screen: each material typed, an empty box, a new day, an item without an ordered quantity,
// and nothing after the save.
TEST_P(OrderItemTyping, ThePanelsBesideTheBoxesFollowTheTicket)
{
    db()->execSQL("UPDATE vndrel30_contract_item SET quantity_plan = 50, loads_today = 7, quantity_today = 70, date_last_load = :d WHERE item = 'G34'",
                  {QDate::currentDate().addDays(-1)});
    db()->execSQL("UPDATE vndrel30_contract_item SET quantity_plan = NULL, quantity_today = 0 WHERE item = 'S1'");
    weigh(36000);
    const bool byCode = screen->WeighOutSettings->SearchByMaterialCode == 0;
    QLabel *material = screen->cxDBLabelMaterialDescription;
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T2"));
    ASSERT_EQ(screen->ItemsMaterialsTabIndex(), 1) << "no order: the New Item page";
    const std::pair<const char *, const char *> materials[] = {{"GRAVEL34", "Crushed Gravel 3/4"}, {"SAND", "Washed Sand"}, {"", ""}};
    for (const auto &[code, description] : materials) {
        SCOPED_TRACE(code);
        QComboBox *box = screen->cxDBLookupComboBoxMaterialCode;
        Typing::FocusOn(screen.get(), box);
        box->lineEdit()->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        Typing::Keys(box->lineEdit(), QLatin1String(code), 20);
        Typing::Tab();
        EXPECT_EQ(screen->FieldMaterialCode->asString(), QLatin1String(code));
        EXPECT_EQ(material->text(), QLatin1String(byCode ? code : description));
    }

    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxContractID, QStringLiteral("O1"));
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxItemID, QStringLiteral("G34"));
    EXPECT_EQ(screen->cxDBLabelLoadsToday->text(), "0") << "yesterday's loads are not today's";
    EXPECT_EQ(screen->cxDBLabelQuantityToday->text(), "0");
    EXPECT_FALSE(screen->cxDBLabelBalance->text().isEmpty()) << "50 ordered";
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxItemID, QStringLiteral("S1"));
    EXPECT_EQ(screen->FieldItem->asString(), "S1");
    EXPECT_FALSE(screen->cxDBLabelItemDescription->text().isEmpty());
    EXPECT_TRUE(screen->cxDBLabelBalance->text().isEmpty()) << "no ordered quantity, no balance";
    EXPECT_TRUE(screen->cxDBLabelPlanQuantity->text().isEmpty());

    screen->cxButtonPrint->click();
    QApplication::processEvents();
    ASSERT_GT(screen->LastSerialNumber, 0) << answerer->texts().join(" | ").toStdString();
    EXPECT_TRUE(screen->FieldContractID->asString().isEmpty());
    for (const QLabel *label : {screen->cxDBLabelItemDescription, screen->cxDBLabelLoadsToday, screen->cxDBLabelQuantityToday,
                                screen->cxDBLabelLoadsToDate, screen->cxDBLabelQuantityToDate, screen->cxDBLabelPlanQuantity,
                                screen->cxDBLabelBalance, material})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString() << ": " << label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemTyping, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// Order items whose materials the screen's material list does not hold: B1's base course is in
// no list at all, and on a server that sends no change notes the gravel and sand added after
// the screen opened are not in the list it read. The order item is what the load counts against:
// typed key by key or picked, load after load, it stays on the screen and on the ticket.
class OrderItemOfAnUnlistedMaterial : public OrderItemTyping {
protected:
    void SetUp() override
    {
        OrderItemTyping::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                      "SELECT row_id, contract_id, 'B1', 'BASE', 'Base Course', 'QUARRY' FROM vndrel30_contract");
        // The order's items read again, as choosing the order on a fresh screen reads them.
        auto *order = qobject_cast<TDMOrder *>(screen->DataModule()->GetDMOrder()->OrderModule.data());
        ASSERT_NE(order, nullptr);
        order->QueryItems->refresh();
    }
};

TEST_P(OrderItemOfAnUnlistedMaterial, TheItemStaysChosenAndReachesTheTicket)
{
    const TypingCase cases[] = {
        {"an unlisted material's item typed", "T2", OrderFrom::Typed, "B1", ItemBy::Typed, "BASE", "QUARRY"},
        {"a second load of it, picked", "T2", OrderFrom::Typed, "B1", ItemBy::PickedFromTheList, "BASE", "QUARRY"},
        {"an item typed after it", "T2", OrderFrom::Typed, "G34", ItemBy::Typed, "GRAVEL34", "NORTH"},
        {"the truck's last order, its item typed", "T1", OrderFrom::TrucksLastLoadRetyped, "S1", ItemBy::Typed, "SAND", "RIVER"},
        {"the truck's last order, another item picked", "T1", OrderFrom::TrucksLastLoadRetyped, "B1", ItemBy::PickedFromTheList, "BASE", "QUARRY"},
    };
    weigh(36000);
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(header(c));
        EXPECT_EQ(screen->cxDBLookupComboBoxItemID->currentText(), QLatin1String(c.item)) << "the item box keeps every key typed";
        EXPECT_EQ(screen->FieldItem->asString(), QLatin1String(c.item));
        // With VENDREL_SCREENSHOT_DIR set, the header with the first item chosen, for a look.
        if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty() && &c == cases)
            screen->grab().save(QDir(folder).filePath(QStringLiteral("order-item-unlisted-material-%1.png").arg(QLatin1String(ticketEngineName({GetParam(), 0}).c_str()))));
        ASSERT_NO_FATAL_FAILURE(saveAndReadBack(c));
    }
    // Each load counted against its order item: B1 twice and once more, G34 and S1 once.
    for (const auto &[item, loads] : {std::pair{"B1", 3}, {"G34", 1}, {"S1", 1}})
        EXPECT_EQ(db()->execSQLScalar("SELECT loads_to_date FROM vndrel30_contract_item WHERE item = :i", {QLatin1String(item)}).toInt(), loads) << item;
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemOfAnUnlistedMaterial,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// Items M1 and M2 of the order name each other's material (item codes that are material codes):
// the item chosen stays the ticket's, with its own material, as on the grain screen.
class OrderItemsNamingEachOthersMaterial : public OrderItemTyping {
protected:
    void SetUp() override
    {
        OrderItemTyping::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, source) VALUES ('M1', 'Mix One', 'EAST'), ('M2', 'Mix Two', 'WEST')");
        for (const char *pair : {"'M1', 'M2', 'Mix Two for the footing', 'WEST'", "'M2', 'M1', 'Mix One for the slab', 'EAST'"})
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                                         "SELECT row_id, contract_id, %1 FROM vndrel30_contract")
                              .arg(QLatin1String(pair)));
        screen->DataModule()->DataSourceMaterialList->dataSet()->refresh();
    }
};

TEST_P(OrderItemsNamingEachOthersMaterial, TheItemChosenKeepsItsOwnMaterial)
{
    const TypingCase cases[] = {
        {"M1 typed", "T2", OrderFrom::Typed, "M1", ItemBy::Typed, "M2", "WEST"},
        {"M2 picked", "T2", OrderFrom::Typed, "M2", ItemBy::PickedFromTheList, "M1", "EAST"},
    };
    weigh(36000);
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(header(c));
        EXPECT_EQ(screen->FieldItem->asString(), QLatin1String(c.item));
        EXPECT_EQ(screen->FieldMaterialCode->asString(), QLatin1String(c.material));
        ASSERT_NO_FATAL_FAILURE(saveAndReadBack(c));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemsNamingEachOthersMaterial, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL),
                         ticketEngineName);

// An item another computer adds to the order while this screen is open (the order's items read
// here for the load before): the next load, typed key by key or picked from the list, finds it,
// whether or not the server tells of the change.
using OrderItemAddedElsewhere = OrderItemTyping;

TEST_P(OrderItemAddedElsewhere, TheNextLoadListsAndTakesIt)
{
    weigh(36000);
    const TypingCase first{"a load of the order before", "T2", OrderFrom::Typed, "G34", ItemBy::Typed, "GRAVEL34", "NORTH"};
    ASSERT_NO_FATAL_FAILURE(header(first));
    ASSERT_NO_FATAL_FAILURE(saveAndReadBack(first));
    OtherComputer other(*db());
    other.connection().execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                               "SELECT row_id, contract_id, 'N1', 'SAND', 'Sand for the new slab', 'RIVER' FROM vndrel30_contract");
    const TypingCase cases[] = {
        {"the new item typed", "T2", OrderFrom::Typed, "N1", ItemBy::Typed, "SAND", "RIVER"},
        {"the new item picked", "T2", OrderFrom::Typed, "N1", ItemBy::PickedFromTheList, "SAND", "RIVER"},
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(header(c));
        EXPECT_EQ(screen->FieldItem->asString(), "N1");
        EXPECT_EQ(screen->cxDBLabelItemDescription->text(), "Sand for the new slab") << "the order item panel shows it";
        ASSERT_NO_FATAL_FAILURE(saveAndReadBack(c));
    }
    EXPECT_EQ(db()->execSQLScalar("SELECT loads_to_date FROM vndrel30_contract_item WHERE item = 'N1'").toInt(), 2);

    // Added once the order stands on the screen, the item typed next is the order's too.
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T2"));
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxCustomerID, QStringLiteral("C1"));
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxContractID, QStringLiteral("O1"));
    other.connection().execSQL("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_code, description, source) "
                               "SELECT row_id, contract_id, 'N2', 'GRAVEL34', 'Gravel for the path', 'NORTH' FROM vndrel30_contract");
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxItemID, QStringLiteral("N2"));
    EXPECT_EQ(screen->FieldItem->asString(), "N2");
    EXPECT_EQ(screen->cxDBLabelItemDescription->text(), "Gravel for the path");
    ASSERT_NO_FATAL_FAILURE(saveAndReadBack({"added with the order on the screen", "T2", OrderFrom::Typed, "N2", ItemBy::Typed, "GRAVEL34", "NORTH"}));
    EXPECT_EQ(db()->execSQLScalar("SELECT loads_to_date FROM vndrel30_contract_item WHERE item = 'N2'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderItemAddedElsewhere, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
