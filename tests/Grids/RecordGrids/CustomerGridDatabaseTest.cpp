/*
 * Runs the customer grid's set-up against a customer table built by the program's own schema
 * update, once on SQLite and once on PostgreSQL. SetUp picks the engine and updates the schema;
 * the test then inserts one customer, opens the module's query and lets InitQGridCustomer fill the
 * view. It checks which columns are hidden check boxes and follows a tick through the view's model
 * down to the stored row.
 */
#include <QTableView>
#include <gtest/gtest.h>

#include "Grids/Modules/InitQGridMasterData.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// The customer grid over the real customer table of each engine.
class CustomerGridDatabaseTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        // The result is kept rather than asserted here; the test body asserts it before it uses
        // the connection.
        ready = useEngine(GetParam());
        connected();
        UpdateMasterDataSchemas();
    }
};

TEST_P(CustomerGridDatabaseTest, HiddenFlagsOfTheRealTableAreCheckBoxesThatStoreOneAndZero)
{
    if (GetParam() == TestEngine::PostgreSQL)
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    ASSERT_TRUE(ready);
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Acme Aggregates')"));
    std::unique_ptr<TDMCustomer> customers(Ui::Create<TDMCustomer>(nullptr));
    customers->QueryCustomer->open();
    QWidget form;
    // The form owns the view. It is declared after customers and so destroyed first, which takes
    // the view away before its data module.
    auto *view = new Ui::GridTableView(&form);
    ASSERT_TRUE(InitQGridCustomer(nullptr, view, customers.get()));

    const QStringList flags = {"hold", "pdf_write", "pdf_open", "auto_reset_daily_total", "print_list_price"};
    QStringList hidden;
    for (const Ui::GridColumn *column : view->columns())
        if (!column->visible)
            hidden << column->fieldName;
    for (const QString &flag : flags) {
        SCOPED_TRACE(flag.toStdString());
        const Ui::GridColumn *column = view->findColumnByFieldName(flag);
        ASSERT_NE(column, nullptr);
        EXPECT_FALSE(column->visible);
        EXPECT_EQ(column->properties.editClass, Ui::EditPropertiesClass::CheckBox);
    }
    EXPECT_FALSE(hidden.contains(QStringLiteral("name")));
    EXPECT_TRUE(view->findColumnByFieldName(QStringLiteral("print_ticket"))->visible);

    // The user shows the hold column again and ticks it: the row is stored with 1 at once.
    Ui::GridColumn *hold = view->findColumnByFieldName(QStringLiteral("hold"));
    hold->visible = true;
    view->columnsChanged();
    QAbstractItemModel *model = view->table()->model();
    // Row 0 is the one customer inserted above. The model column is the position in columns(),
    // which counts hidden columns too.
    const QModelIndex cell = model->index(0, int(view->columns().indexOf(hold)));
    ASSERT_TRUE(model->setData(cell, Qt::Checked, Qt::CheckStateRole));
    // The value is read with SQL, not through the dataset, so a tick that was still waiting to be
    // posted would fail here.
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT hold FROM vndrel30_customer WHERE customer_id = 'C1'")).toInt(), 1);
    ASSERT_TRUE(model->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT hold FROM vndrel30_customer WHERE customer_id = 'C1'")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerGridDatabaseTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
