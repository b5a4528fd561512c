#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "RetailEditorFixture.h"
#include "TicketEditors/InspectorRows.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "support/Operator/GridCell.h"

namespace {

class RetailSalesGridWeight : public RetailEditorFixture {
protected:
    int storedOfSale(const char *column, int serial)
    {
        return count(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    // The clerk clicks the sale's cell of the column, types the weight key by key and presses
    // Enter, as at the counter.
    void typeIntoSaleCell(const char *field, const QString &weight)
    {
        Ui::GridColumn *column = salesView()->findColumnByFieldName(QString::fromLatin1(field));
        ASSERT_NE(column, nullptr);
        QTableView *table = salesView()->table();
        const QModelIndex cell = table->currentIndex().siblingAtColumn(int(salesView()->columns().indexOf(column)));
        ASSERT_TRUE(cell.isValid());
        QLineEdit *line = OpenCellForTyping(table, cell);
        ASSERT_NE(line, nullptr) << field << ": the cell opens for typing";
        line->parentWidget()->setFocus();
        line->selectAll();
        QTest::keyClicks(line->parentWidget(), weight);
        QTest::keyClick(line->parentWidget(), Qt::Key_Return);
    }
};

// A gross and a tare typed into the sales grid are what the sale stores, with the net
// worked out from them: 40000 - 14000 = 26000 (no trailers, so the total tare is the tare).
TEST_P(RetailSalesGridWeight, TypedGrossAndTareAreStoredWithTheirNet)
{
    mainWindow->show();
    openEditor();
    editor->setParent(mainWindow.get());
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    const int serial = serialOf(201);
    for (int row = 0; row < sales()->recordCount(); ++row)
        if (sales()->valueAt(row, sales()->fieldByName("serial_number")).toInt() == serial)
            salesView()->setFocusedRecordIndex(row);
    ASSERT_EQ(sales()->fieldByName("serial_number")->asInteger(), serial);

    typeIntoSaleCell("gross", QStringLiteral("40000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedOfSale("gross", serial) == 40000; }, 5000))
        << "the sale holds " << storedOfSale("gross", serial);
    EXPECT_EQ(storedOfSale("net", serial), 28000) << "40000 - 12000";
    typeIntoSaleCell("tare", QStringLiteral("14000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedOfSale("tare", serial) == 14000; }, 5000))
        << "the sale holds " << storedOfSale("tare", serial);
    EXPECT_EQ(storedOfSale("gross", serial), 40000);
    EXPECT_EQ(storedOfSale("total_tare", serial), 14000);
    EXPECT_EQ(storedOfSale("net", serial), 26000);
    EXPECT_EQ(sales()->state(), Data::DatasetState::Browse) << "Enter saved the sale";
    EXPECT_EQ(salesView()->table()->viewport()->findChild<QLineEdit *>(), nullptr) << "Enter closed the cell";
    QTableView *table = salesView()->table();
    table->scrollTo(table->currentIndex().siblingAtColumn(int(salesView()->columns().indexOf(salesView()->findColumnByFieldName("gross")))));
    GrabScreen(mainWindow.get(), QStringLiteral("retail-sales-grid-typed-weights"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSalesGridWeight, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
