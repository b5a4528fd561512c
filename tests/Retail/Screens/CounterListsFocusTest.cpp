// The counter's two lists save the sale as the clerk leaves them for another control of the
// counter, once; the focus going to a window of its own (the Gross/Quantity question, a save's
// progress, another program) or to no window is no leaving, and saves nothing mid-change.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "RetailScreenFixture.h"
#include "support/Operator/GridCell.h"

namespace {

class CounterListsFocus : public RetailScreenFixture {
protected:
    // Sale 31 open with one line, on the counter as the clerk has it.
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeSale(31, -1, {10.00});
        makeScreen();
        screen->resize(1366, 768);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        goToSale(31);
    }

public:
    QString storedDriver() { return db()->execSQLScalar("SELECT driver FROM tickets_a WHERE serial_number = 31").toString(); }
    QString storedLine() { return db()->execSQLScalar("SELECT item_description FROM tickets_a_item WHERE parent_serial_number = 31").toString(); }
};

// Where the focus goes from a list being typed in, and whether that is leaving it.
enum class FocusTo { AnotherWindow, NoWindow };

TEST_P(CounterListsFocus, TheSaleIsSavedOnceAsTheClerkLeavesAListForAnotherControlAndNotForAWindowOfItsOwn)
{
    struct Case {
        const char *list;
        TFrameQGrid *grid;
        const char *field;
        Data::Dataset *rows;
        QString (CounterListsFocus::*stored)();
    };
    const Case cases[] = {{"sales", screen->TicketGrid(), "driver", headers(), &CounterListsFocus::storedDriver},
                          {"lines", screen->TicketItemGrid(), "item_description", items(), &CounterListsFocus::storedLine}};
    int typed = 0;
    for (const Case &c : cases) {
        for (const FocusTo away : {FocusTo::AnotherWindow, FocusTo::NoWindow}) {
            SCOPED_TRACE(std::string(c.list) + (away == FocusTo::AnotherWindow ? ", another window" : ", no window"));
            const QString text = QStringLiteral("Typed %1").arg(++typed);
            const QString before = (this->*c.stored)();
            int posts = 0;
            const QMetaObject::Connection counting = QObject::connect(c.rows, &Data::Dataset::afterPost, [&] { ++posts; });
            QLineEdit *line = TypeIntoCurrentCell(c.grid->cxGridFrameQGridDBTableView1, c.field, text);
            ASSERT_NE(line, nullptr);

            // The focus goes to a window of its own (as a question or a save's progress takes it)
            // or to no window (the program left for another).
            QWidget other;
            if (away == FocusTo::AnotherWindow) {
                other.resize(300, 200);
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            } else {
                QApplication::focusWidget()->clearFocus();
            }
            QApplication::processEvents();
            EXPECT_EQ(posts, 0) << "the sale was saved mid-change";
            EXPECT_EQ((this->*c.stored)(), before);
            other.hide();
            screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));

            // Back in the list, the clerk goes on to the tendered amount: the sale goes in once,
            // with what was typed.
            c.grid->cxGridFrameQGridDBTableView1->table()->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(c.rows->isEditing());
            EXPECT_EQ(c.rows->fieldByName(QLatin1String(c.field))->asString(), text) << "the typed text stays";
            screen->AmountTendered->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(posts, 1) << "saved once as the list was left";
            EXPECT_EQ((this->*c.stored)(), text);
            QObject::disconnect(counting);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CounterListsFocus, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
