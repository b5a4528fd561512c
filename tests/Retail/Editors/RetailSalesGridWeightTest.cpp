#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "RetailEditorFixture.h"
#include "TicketEditors/InspectorRows.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Settings/Store/FDConnectionSettings.h"
#include <functional>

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

// The sale's driver typed into the sales grid while another computer holds the sale (on
// SQLite the file's write lock): the save waits beside the window. Cancel stores nothing and tells
// nothing; nothing is left pending and the grid shows what is stored; let go, the same typing
// stores it.
class RetailSaleUnderLock : public RetailSalesGridWeight {
protected:
    void SetUp() override
    {
        RetailSalesGridWeight::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mainWindow->show();
        openEditor();
        editor->setParent(mainWindow.get());
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        serial = serialOf(201);
        for (int row = 0; row < sales()->recordCount(); ++row)
            if (sales()->valueAt(row, sales()->fieldByName("serial_number")).toInt() == serial)
                salesView()->setFocusedRecordIndex(row);
        ASSERT_EQ(sales()->fieldByName("serial_number")->asInteger(), serial);
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        RetailSalesGridWeight::TearDown();
    }
    // The driver typed and Enter; back once the view has written the cell and its save has ended.
    void typeTheDriver()
    {
        typeIntoSaleCell("driver", QStringLiteral("Ana Moreau"));
        const auto *cells = qobject_cast<const Ui::GridItemDelegate *>(salesView()->table()->itemDelegate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cells->cellOpen(); }, 30000)) << "Enter closes the cell";
    }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }
    QString storedDriver()
    {
        return db()->execSQLScalar(QStringLiteral("SELECT driver FROM tickets_a WHERE serial_number = :s"), {serial}).toString();
    }
    // Held, the save is left to the clerk's action; let go, the same typing is stored.
    void saveTheHeldSale(const std::function<void()> &whileHeld)
    {
        other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = %1").arg(serial));
        whileHeld();
        other->letGo();
        EXPECT_EQ(storedDriver(), QString()) << "the held sale was stored";
        EXPECT_FALSE(sales()->updatesPending()) << "a later save would store it";
        EXPECT_EQ(sales()->state(), Data::DatasetState::Browse);
        EXPECT_EQ(sales()->fieldByName("driver")->asString(), QString()) << "the grid shows what is stored";
        EXPECT_FALSE(db()->inTransaction());

        const qsizetype after = answerer->texts().size();
        typeTheDriver();
        EXPECT_EQ(storedDriver(), "Ana Moreau");
        EXPECT_EQ(storedOfSale("net", serial), 18000) << "the sale keeps its weights";
        EXPECT_EQ(toldSince(after), QStringList()) << toldSince(after).join(" | ").toStdString();
    }

    int serial = 0;
    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(RetailSaleUnderLock, CancelStoresNothingAndLetGoTheDriverIsStored)
{
    const qsizetype before = answerer->texts().size();
    saveTheHeldSale([&] {
        ExpectCancelledBesideTheWindow([&] { typeTheDriver(); }, QStringLiteral("Saving sale 201..."), GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000, [&] {
            KeepPictureOfTheWait(QStringLiteral("retail-editor-sale-waits-%1.png").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
        });
        EXPECT_EQ(toldSince(before), QStringList()) << toldSince(before).join(" | ").toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The same save left waiting past the site's lock wait (a second, set in the data source): the
// clerk is told once, in the site's words, and nothing is stored.
class RetailSaleHeldPastTheWait : public RetailSaleUnderLock {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!RetailSaleUnderLock::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
};

TEST_P(RetailSaleHeldPastTheWait, IsToldOnceStoresNothingAndLetGoTheDriverIsStored)
{
    const qsizetype before = answerer->texts().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("retail-editor-sale-held-told-%1.png").arg(engine)); });
    saveTheHeldSale([&] {
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        ExpectToldAfterTheLockWait([&] { typeTheDriver(); }, [&] { return toldSince(before); }, QString::fromLatin1(TDMTicketsRetail::SaleInUseMessage));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the save waited";
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
