#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "RetailEditorFixture.h"
#include "support/Operator/Dialogs.h"
#include "TicketEditors/EditorInItsWindow.h"
#include "TicketEditors/ShownFieldRows.h"

namespace {

// The Tickets tile of a retail site on 5 March: sale 201 with two lines, sale 202 (noted
// "Load xq9") with three, the search of the sales grid open.
class RetailHiddenSaleLines : public RetailEditorFixture {
protected:
    void SetUp() override
    {
        RetailEditorFixture::SetUp();
        if (IsSkipped())
            return;
        db()->execSQL("UPDATE tickets_a SET note = 'Load xq9' WHERE ticket_number = 202");
        openEditor();
        ASSERT_TRUE(ShowInTheMainWindow(mainWindow.get(), editor));
        chooseDay(QDate(2024, 3, 5));
        ASSERT_TRUE(sales()->locate("serial_number", serialOf(201)));
        salesView()->showFindPanel();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QWidget *panel = salesView()->findChild<QWidget *>("FindPanel");
            return panel && (search = panel->findChild<QLineEdit *>()) != nullptr;
        }, 3000));
    }

    // The descriptions of the lines the Sale Items grid shows, top to bottom.
    QStringList shownLines() const
    {
        QStringList lines;
        const Ui::GridColumn *description = itemView()->findColumnByFieldName("item_description");
        for (int row = 0; row < itemView()->visibleRowCount(); ++row)
            lines << itemView()->displayText(row, description);
        lines.sort();
        return lines;
    }
    static QStringList linesOf(int number, int count)
    {
        QStringList lines;
        for (int line = 1; line <= count; ++line)
            lines << QStringLiteral("Line %1 of %2").arg(line).arg(number);
        return lines;
    }
    // The search as the clerk leaves it after each key.
    void type(const QString &keys)
    {
        search->setFocus();
        for (const QChar key : keys)
            if (key == QLatin1Char('\b'))
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString(key));
    }

    QLineEdit *search = nullptr;
};

// The lines follow the sale in view: each key of the search that leaves sale 201 out of the list
// leaves its lines out of the Sale Items grid, which then takes no new line; the sale the clerk
// then picks among those found shows its own lines, and they stay as the search is cleared.
TEST_P(RetailHiddenSaleLines, TheLinesGridShowsTheLinesOfTheSaleInView)
{
    ASSERT_EQ(shownLines(), linesOf(201, 2));
    struct Key {
        QString key;
        QStringList lines; // shown after the key
    };
    // Only 202's note holds an "x": 201 is gone from the first key on, "xqz" finds no sale.
    const QList<Key> keys = {{"x", {}}, {"q", {}}, {"z", {}}, {"\b", {}}};
    for (const Key &k : keys) {
        type(k.key);
        SCOPED_TRACE(search->text().toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownLines() == k.lines; }, 3000)) << shownLines().join('|').toStdString();
        EXPECT_FALSE(itemView()->table()->isEnabled()) << "no typing reaches the hidden sale's lines";
        EXPECT_FALSE(itemView()->navigator()->isEnabled() && itemView()->navigator()->isVisibleTo(editor))
            << "no line is added to the hidden sale";
    }
    EXPECT_EQ(salesView()->filteredRecordCount(), 1) << "\"xq\" finds sale 202 alone";
    GrabScreen(mainWindow.get(), QStringLiteral("retail-hidden-sale-lines"));

    // The clerk picks the sale found: its three lines, open to typing again.
    QTableView *table = salesView()->table();
    ASSERT_EQ(salesView()->visibleRowCount(), 1);
    const QRect found = table->visualRect(table->model()->index(0, salesView()->firstVisibleColumn()));
    ASSERT_FALSE(found.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, found.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownLines() == linesOf(202, 3); }, 3000)) << shownLines().join('|').toStdString();
    EXPECT_TRUE(itemView()->table()->isEnabled());
    for (const QString &key : {QStringLiteral("\b"), QStringLiteral("\b")}) {
        type(key);
        EXPECT_EQ(shownLines(), linesOf(202, 3)) << search->text().toStdString();
    }
    EXPECT_EQ(salesView()->filteredRecordCount(), 2);

    // Out of view again by the search, sale 202's lines go with it, and 201's do not come back.
    type("zz");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownLines().isEmpty(); }, 3000)) << shownLines().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number IN (:a, :b)", {serialOf(201), serialOf(202)}), 5)
        << "the lines are only out of sight";
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailHiddenSaleLines, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
