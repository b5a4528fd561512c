// A weighed-in ticket chosen from the list brings its customer's and order's purchase orders to
// the purchase-order box, the list of them read once for the ticket.
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <map>

#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

// Customer C1 has the orders O1 (its first) and O2. The table holds two weigh-ins of C1, one on
// each order, and complete tickets of both orders with their purchase orders.
class WeighedInPurchaseOrders : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        InstallOrderModuleLists();
        TicketScreenFixture::makeScreen(TicketEngine::SQLite, {}, [this] {
            db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Gravel Works')");
            db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                          "SELECT row_id, customer_id, 'O1', 'Driveway' FROM vndrel30_customer");
            db()->execSQL("INSERT INTO vndrel30_contract (customer_row_id, customer_id, contract_id, description) "
                          "SELECT row_id, customer_id, 'O2', 'Parking lot' FROM vndrel30_customer");
            const auto ticket = [this](int number, int state, const char *truck, const char *order, const char *purchaseOrder) {
                db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, parent_serial_number, truck_id, tare, "
                              "customer_id, contract_id, purchase_order) VALUES (:u, :n, CURRENT_TIMESTAMP, :s, :t, 14200, 'C1', :o, :p)",
                              {QUuid::createUuid().toString(), number, state, QLatin1String(truck), QLatin1String(order),
                               purchaseOrder ? QVariant(QLatin1String(purchaseOrder)) : QVariant()});
            };
            ticket(101, -2, "T9", "O1", "PO-A1");
            ticket(102, -2, "T9", "O2", "PO-B1");
            ticket(103, -2, "T9", "O2", "PO-B2");
            ticket(201, -1, "T1", "O1", "PO-A2");
            ticket(202, -1, "T2", "O2", "PO-B2");
        });
        screen->DataModule()->DataSourceCustomerList->dataSet()->refresh();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // The weigh-in of that order clicked in the list, as the operator chooses it.
    void chooseWeighIn(const QString &order)
    {
        ASSERT_NE(screen->IncompleteGrid, nullptr);
        Ui::GridTableView *view = screen->IncompleteGrid->cxGridFrameQGridDBTableView1;
        Data::Dataset *inbound = screen->DataModule()->QueryTicketInbound;
        const Data::Field *contract = inbound->findField(QStringLiteral("contract_id"));
        ASSERT_NE(contract, nullptr);
        int record = -1;
        for (int row = 0; row < inbound->recordCount() && record < 0; ++row)
            if (inbound->valueAt(row, contract).toString() == order)
                record = row;
        ASSERT_GE(record, 0) << order.toStdString();
        QTableView *table = view->table();
        const QModelIndex index = table->model()->index(view->rowOfRecord(record), 0);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QApplication::processEvents();
    }

    static QStringList offered(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

TEST_F(WeighedInPurchaseOrders, TheChosenTicketOffersThePurchaseOrdersOfItsOwnOrder)
{
    struct Expected {
        const char *truck, *purchaseOrder;
        QStringList offered;
    };
    const std::map<QString, Expected> byOrder = {{QStringLiteral("O1"), {"T1", "PO-A2", {"PO-A1", "PO-A2"}}},
                                                 {QStringLiteral("O2"), {"T2", "PO-B2", {"PO-B1", "PO-B2"}}}};
    Data::Query *purchaseOrders = screen->DataModule()->QueryDistinctPurchaseOrder;
    int opened = 0;
    QObject::connect(purchaseOrders, &Data::Dataset::afterOpen, purchaseOrders, [&opened] { ++opened; });

    // The row the list stands on is clicked first (the list taking the focus loads it), then the
    // other: the customer brings its first order on the way, the ticket's own order replaces it.
    const QString first = screen->DataModule()->QueryTicketInbound->fieldByName(QStringLiteral("contract_id"))->asString();
    ASSERT_TRUE(byOrder.count(first)) << first.toStdString();
    const QString second = first == QLatin1String("O1") ? QStringLiteral("O2") : QStringLiteral("O1");
    for (const QString &order : {first, second}) {
        SCOPED_TRACE(order.toStdString());
        const Expected &expected = byOrder.at(order);
        opened = 0;
        ASSERT_NO_FATAL_FAILURE(chooseWeighIn(order));
        EXPECT_EQ(screen->FieldTruckID->asString(), QLatin1String(expected.truck));
        EXPECT_EQ(screen->FieldContractID->asString(), order);
        EXPECT_EQ(screen->FieldPurchaseOrder->asString(), QLatin1String(expected.purchaseOrder));
        ASSERT_TRUE(purchaseOrders->isActive());
        EXPECT_EQ(opened, 1) << "the list is read once for the ticket";
        EXPECT_EQ(offered(screen->cxDBLookupComboBoxPurchaseOrder), expected.offered);
        EXPECT_EQ(screen->cxDBLookupComboBoxPurchaseOrder->currentText(), QLatin1String(expected.purchaseOrder));
    }
}

} // namespace
