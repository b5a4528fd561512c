/*
 * Saves new materials on each engine and counts which of the existing orders received an item for
 * them. The post of a new material opens a modal window, so the answer is queued on a timer before
 * the post and runs inside the window's own event loop. The callback leaves the window's title
 * behind as the sign that it came up, and the tests then read the stored items back in SQL.
 */
#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridRowCheckBoxes.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"

namespace {

// A new material is offered to the existing orders; the ticked ones get it as an item.
class MaterialOrdersTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connected();
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        // The orders are written straight to the table, ahead of the material module, so no order
        // module takes part; no customer row CU is made for them.
        for (const char *order : {"O-1", "O-2", "O-3"})
            module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_contract (contract_id, customer_id) VALUES (:c, 'CU')"),
                                             {QString::fromLatin1(order)});
        materials.reset(Ui::Create<TDMMaterial>(nullptr));
        materials->QueryMaterial->open();
    }
    void TearDown() override
    {
        // The module and its open query go before the base fixture is taken down, the reverse of
        // SetUp.
        materials.reset();
        MasterDataFixture::TearDown();
    }

    // Saves a new material while the window is answered: the orders named are ticked ("*": the
    // header's check box is clicked), then OK, or Cancel when `ok` is false.
    void addMaterial(const QString &code, const QStringList &tickedOrders, bool ok = true)
    {
        // Emptied first, so a title left by an earlier call cannot pass for this one.
        shownTitle.clear();
        // VENDREL_LOOK_SECONDS keeps the window open for a look under a real X server.
        QTimer::singleShot(qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000, [this, tickedOrders, ok] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *chooser = window ? window->findChild<TFrameCustomDataSourceCopyTo *>() : nullptr;
            if (!chooser) {
                // Another modal window is rejected so that the post can return; the title stays
                // empty and a test expecting the orders' window fails.
                if (window)
                    window->reject();
                return;
            }
            shownTitle = window->windowTitle();
            Ui::GridTableView *view = chooser->cxGrid1DBTableView1;
            Data::Dataset *orders = view->dataSet();
            QList<int> records;
            for (int row = 0; row < orders->recordCount(); ++row)
                if (tickedOrders.contains(orders->valueAt(row, orders->fieldByName("contract_id")).toString()))
                    records << row;
            // The orders are ticked by their check boxes, as the window asks.
            Ui::GridRowCheckBoxes *boxes = view->rowCheckBoxes();
            for (int record : records) {
                // A record's number in the dataset need not be its row in the view, so it is
                // translated before the click.
                const int row = view->rowOfRecord(record);
                QTest::mouseClick(boxes->viewport(), Qt::LeftButton, {},
                                  QPoint(boxes->width() / 2, boxes->sectionViewportPosition(row) + boxes->sectionSize(row) / 2));
            }
            // No order has the number "*", so the loop above ticked nothing and this click alone
            // does the ticking. The table's corner button is its direct child; buttons deeper down
            // are not looked at.
            if (tickedOrders == QStringList{"*"}) {
                auto *corner = view->table()->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
                QTest::mouseClick(corner, Qt::LeftButton, {}, corner->rect().center());
            }
            (ok ? chooser->cxButtonOK : chooser->cxButtonCancel)->click();
        });
        Data::Query *query = materials->QueryMaterial;
        query->insert();
        query->fieldByName("material_code")->setAsString(code);
        query->fieldByName("description")->setAsString(code + " stone");
        query->fieldByName("unit_price")->setAsFloat(12.5);
        query->post();
    }
    int items(const QString &where) { return count("SELECT COUNT(*) FROM vndrel30_contract_item WHERE " + where); }

    std::unique_ptr<TDMMaterial> materials;
    QString shownTitle;
};

TEST_P(MaterialOrdersTest, TickedOrdersGetTheNewMaterialAsAnItem)
{
    addMaterial("GRAVEL", {"O-1", "O-3"});
    EXPECT_EQ(shownTitle, "Add Material to Orders");
    EXPECT_EQ(items("material_code = 'GRAVEL'"), 2);
    EXPECT_EQ(items("contract_id = 'O-2'"), 0) << "an order not ticked is left alone";
    EXPECT_EQ(items("contract_id = 'O-3' AND item = 'GRAVEL' AND description = 'GRAVEL stone' AND unit_price = 12.5 AND "
                    "material_row_id = (SELECT row_id FROM vndrel30_material WHERE material_code = 'GRAVEL') AND "
                    "contract_row_id = (SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O-3')"),
              1)
        << "the item carries the material's values";

    // A fresh code for each step keeps its count apart from the items of the steps before.
    addMaterial("SAND", {"O-1", "O-2"}, false);
    EXPECT_EQ(shownTitle, "Add Material to Orders");
    EXPECT_EQ(items("material_code = 'SAND'"), 0) << "Cancel adds nothing";

    addMaterial("STONE", {});
    EXPECT_EQ(items("material_code = 'STONE'"), 0) << "OK with nothing ticked adds nothing";

    addMaterial("LIME", {"*"});
    EXPECT_EQ(items("material_code = 'LIME'"), 3) << "the header ticks every order";
}

TEST_P(MaterialOrdersTest, NoOrdersNoWindow)
{
    module->GetConnection()->execSQL("DELETE FROM vndrel30_contract");
    addMaterial("GRAVEL", {"O-1"});
    // If the callback is still queued because no window ran an event loop, it runs here, while the
    // fixture it points to still exists; finding no window, it leaves the title empty.
    QApplication::processEvents();
    EXPECT_TRUE(shownTitle.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_material"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MaterialOrdersTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);

} // namespace
