// A record editor's master list walked with the keyboard while another computer takes the table
// of a list that follows it over and over (a job that locks the table in turns): each row the
// clerk comes to reads its own details beside the window, which goes on answering, and once the
// keys are done the details shown are the ones of the row the clerk stands on.
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <functional>

#include "EditorFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/FrameEditorCarrier.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/ChooserAnswerer.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "support/Operator/ProgressBeside.h"
#include "support/TableTaken.h"

namespace {

// A master list of an editor with three rows, each with one row of its own in a list that
// follows it; the clerk starts on the first and presses Down twice.
struct FollowingList {
    const char *name;
    const char *tile;
    const char *setUp; // ';'-separated
    const char *masterKey; // the master's code column and the code of its third row
    const char *thirdMaster;
    const char *takenTable; // the following list's table
    const char *detailField;
    const char *thirdDetail; // what the third master's row holds there
    Ui::GridTableView *(*master)(QWidget *editor);
    Data::Dataset *(*detail)(QWidget *editor);
};

TFrameEditorOrder *orderEditor(QWidget *editor)
{
    return qobject_cast<TFrameEditorOrder *>(editor);
}

TFrameEditor *recordEditor(QWidget *editor)
{
    return qobject_cast<TFrameEditor *>(editor);
}

const FollowingList Lists[] = {
    {"a carrier's drivers", "TFrameEditorCarrier",
     "INSERT INTO vndrel30_carrier (carrier_id, name) VALUES ('H1', 'Haul One'), ('H2', 'Haul Two'), ('H3', 'Haul Three');"
     "INSERT INTO vndrel30_driver (driver_id, carrier_id, name) VALUES ('D1', 'H1', 'Ann'), ('D2', 'H2', 'Bob'), ('D3', 'H3', 'Cleo')",
     "carrier_id", "H3", "vndrel30_driver", "name", "Cleo",
     [](QWidget *editor) { return recordEditor(editor)->GetFrameQGrid()->cxGridFrameQGridDBTableView1; },
     [](QWidget *editor) { return qobject_cast<TFrameEditorCarrier *>(editor)->GetFrameQGridDriver()->cxGridFrameQGridDBTableView1->dataSet(); }},
    {"a customer's contacts", "TFrameEditorCustomer",
     "INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Acme'), ('C2', 'Bay'), ('C3', 'Cove');"
     "INSERT INTO vndrel30_customer_contact (customer_row_id, first_name) SELECT row_id, 'Pat' FROM vndrel30_customer WHERE customer_id = 'C1';"
     "INSERT INTO vndrel30_customer_contact (customer_row_id, first_name) SELECT row_id, 'Quinn' FROM vndrel30_customer WHERE customer_id = 'C2';"
     "INSERT INTO vndrel30_customer_contact (customer_row_id, first_name) SELECT row_id, 'Robin' FROM vndrel30_customer WHERE customer_id = 'C3'",
     "customer_id", "C3", "vndrel30_customer_contact", "first_name", "Robin",
     [](QWidget *editor) { return recordEditor(editor)->GetFrameQGrid()->cxGridFrameQGridDBTableView1; },
     [](QWidget *editor) {
         return qobject_cast<TFrameEditorCustomer *>(editor)->GetFrameQGridCustomerContact()->cxGridFrameQGridDBLayoutView1->dataSet();
     }},
    {"an order's materials", "TFrameEditorOrder",
     "DELETE FROM vndrel30_customer;"
     "INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1');"
     "INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id) "
     "SELECT o, 'ACME', 'C1', row_id FROM vndrel30_customer, (SELECT 'O-1' AS o UNION ALL SELECT 'O-2' UNION ALL SELECT 'O-3') orders;"
     "INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code) "
     "SELECT contract_id, row_id, CONCAT('M', contract_id), 'SAND' FROM vndrel30_contract",
     "contract_id", "O-3", "vndrel30_contract_item", "item", "MO-3",
     [](QWidget *editor) { return orderEditor(editor)->cxGridOrderDBTableView1; },
     [](QWidget *editor) -> Data::Dataset * { return orderEditor(editor)->OrderModule->QueryItems; }},
    // The customers lead the orders, which lead their materials: both follow each key.
    {"a customer's orders and their materials", "TFrameEditorOrder",
     "DELETE FROM vndrel30_contract_item;DELETE FROM vndrel30_contract;DELETE FROM vndrel30_customer;"
     "INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('K1', 'Kay One', 'C1'), ('K2', 'Kay Two', 'C1'), ('K3', 'Kay Three', 'C1');"
     "INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id) "
     "SELECT CONCAT('O', customer_id), customer_id, 'C1', row_id FROM vndrel30_customer;"
     "INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code) "
     "SELECT contract_id, row_id, CONCAT('M', contract_id), 'SAND' FROM vndrel30_contract",
     "customer_id", "K3", "vndrel30_contract_item", "item", "MOK3",
     [](QWidget *editor) { return orderEditor(editor)->cxGridCustomerDBTableView1; },
     [](QWidget *editor) -> Data::Dataset * { return orderEditor(editor)->OrderModule->QueryItems; }},
};

class DetailListsFollowTheKeys : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        TDMOrder::UpdateSchema();
    }
    void TearDown() override
    {
        if (tile.page)
            leaveTile(tile);
        EditorFixture::TearDown();
    }
    static QStringList column(Data::Dataset *rows, const char *field)
    {
        QStringList values;
        for (int row = 0; row < rows->recordCount(); ++row)
            values << rows->valueAt(row, rows->fieldByName(QLatin1String(field))).toString();
        return values;
    }

    OpenTile tile;
    ChooserAnswerer chooser;
};

TEST_P(DetailListsFollowTheKeys, EachRowComeToReadsItsDetailsBesideTheWindowAndTheLastOneShows)
{
    REQUIRE_READY();
    for (const FollowingList &list : Lists) {
        SCOPED_TRACE(list.name);
        for (const QString &statement : QString::fromLatin1(list.setUp).split(QLatin1Char(';')))
            module->GetConnection()->execSQL(statement);
        tile = openTile(QLatin1String(list.tile));
        QWidget *editor = tile.page;
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(showActive(tile.page));
        Ui::GridTableView *master = list.master(editor);
        Data::Dataset *masters = master->dataSet();
        Data::Dataset *details = list.detail(editor);
        ASSERT_EQ(masters->recordCount(), 3);
        // The clerk clicks the first row, then walks on with the keys.
        QTableView *keys = master->table();
        int shown = 0;
        while (shown < keys->model()->columnCount() && keys->isColumnHidden(shown))
            ++shown;
        const QModelIndex first = keys->model()->index(0, shown);
        QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, keys->visualRect(first).center());
        QApplication::processEvents();
        ASSERT_EQ(masters->recNo(), 1);
        ASSERT_EQ(details->recordCount(), 1) << "the first row's details";

        const TakenOverAndOverDuringTheAction run = WhileTheTableIsTakenOverAndOver(
            *module->GetConnection(), QLatin1String(list.takenTable),
            [&] {
                for (int key = 0; key < 2; ++key)
                    QTest::keyClick(keys, Qt::Key_Down);
            },
            [&] { return masters->fieldByName(QLatin1String(list.masterKey))->asString() == QLatin1String(list.thirdMaster); });
        EXPECT_TRUE(run.shown) << "the keys' reads did not end";
        EXPECT_EQ(masters->fieldByName(QLatin1String(list.masterKey))->asString(), QLatin1String(list.thirdMaster)) << "the keys moved the master";
        EXPECT_EQ(column(details, list.detailField), QStringList{QLatin1String(list.thirdDetail)}) << "the details of the row the clerk stands on";
        EXPECT_GE(run.stalledMs, 0);
        EXPECT_LT(run.stalledMs, 1000) << "the window did not answer for " << run.stalledMs << " ms";
        EXPECT_GT(run.takings, 1) << "no read waited behind the other computer";
        leaveTile(tile);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DetailListsFollowTheKeys, testing::Values(TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
