#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "Database/DMDatabase.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "RetailEditorFixture.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "Tickets/Data/OtherComputer.h"
#include "TicketEditors/EditorInItsWindow.h"
#include "TicketEditors/ShownFieldRows.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Settings/Store/FDConnectionSettings.h"
#include <functional>
#include <QTimer>
#include "support/Operator/ProgressBeside.h"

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
        QLineEdit *line = nullptr;
        openCell(salesView(), field, line);
        if (!line)
            return;
        QTest::keyClicks(line->parentWidget(), weight);
        QTest::keyClick(line->parentWidget(), Qt::Key_Return);
    }

    // Clicks the focused row's cell of the column open for typing, its text selected.
    void openCell(Ui::GridTableView *view, const char *field, QLineEdit *&line)
    {
        Ui::GridColumn *column = view->findColumnByFieldName(QString::fromLatin1(field));
        ASSERT_NE(column, nullptr);
        QTableView *table = view->table();
        const QModelIndex cell = table->currentIndex().siblingAtColumn(int(view->columns().indexOf(column)));
        ASSERT_TRUE(cell.isValid());
        line = OpenCellForTyping(table, cell);
        ASSERT_NE(line, nullptr) << field << ": the cell opens for typing";
        line->parentWidget()->setFocus();
        line->selectAll();
    }

    // A weight half typed into a cell of the sales (of the lines) when another computer stores a
    // sale (and a line) of the same day: the change is heard, the list waits for the cell, the
    // typed weight stays and is what Enter (the lines' Post) stores; the other computer's row
    // comes in after.
    void typeWhileAnotherComputerWrites(bool lines)
    {
        showEditorOnSale(lines ? 202 : 201);
        Ui::GridTableView *view = lines ? itemView() : salesView();
        Data::Query *rows = lines ? items() : sales();
        ASSERT_GT(rows->recordCount(), 0);
        if (lines) {
            // The clerk is in the lines already (leaving the sales grid saves the sale).
            itemView()->table()->setFocus();
            QApplication::processEvents();
            itemView()->setFocusedRecordIndex(0);
            QApplication::processEvents();
        }
        const int serial = rows->fieldByName("serial_number")->asInteger();
        const int rowsBefore = rows->recordCount();
        const char *table = lines ? "tickets_a_item" : "tickets_a";

        QLineEdit *line = nullptr;
        openCell(view, "gross", line);
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line->parentWidget(), QStringLiteral("412"));

        // The other computer stores a sale of the same day with its line; on SQLite the file's
        // changes are heard on this program's own connection.
        OtherComputer other(*db());
        Data::Connection &writer = db()->rdbmsKind() == Data::Engine::SQLite ? *db() : other.connection();
        const QString saleUuid = uuid();
        writer.execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number, ticket_date, parent_serial_number, gross, tare, total_tare, net) "
                       "VALUES ({ fn CONVERT(:u, uuid) }, 301, '2024-03-05 12:00:00', -2, 30000, 12000, 12000, 18000)",
                       {saleUuid});
        if (lines)
            writer.execSQL("INSERT INTO tickets_a_item (ml_uuid, parent_serial_number, item_description, gross, tare, net) "
                           "VALUES ({ fn CONVERT(:u, uuid) }, :p, 'Their line', 5000, 0, 5000)",
                           {uuid(), serialOf(202)});
        if (DMDatabase->IsEventAlerterActive()) {
            bool &owed = lines ? retailModule()->ItemRefreshPending : retailModule()->TicketRefreshPending;
            ASSERT_TRUE(QTest::qWaitFor([&] { return owed; }, 10000)) << "the other computer's change is heard";
        }
        const QPointer<QLineEdit> typing(line);
        QApplication::processEvents();
        ASSERT_TRUE(typing && typing->isVisible()) << "the cell stays open";
        EXPECT_EQ(typing->text(), QStringLiteral("412"));
        EXPECT_EQ(rows->recordCount(), rowsBefore) << "the list waits for the cell";

        QTest::keyClicks(line->parentWidget(), QStringLiteral("50"));
        QTest::keyClick(line->parentWidget(), Qt::Key_Return);
        // A line goes in with the grid's Post (a sale with Enter already).
        if (rows->isEditing())
            view->navigator()->clickButton(Ui::DBNavigator::Button::Post);
        // The lines go in with their sale as the clerk leaves their grid for the sales.
        if (lines)
            salesView()->table()->setFocus();
        const QString stored = QStringLiteral("SELECT gross FROM %1 WHERE serial_number = :s").arg(QLatin1String(table));
        ASSERT_TRUE(QTest::qWaitFor([&] { return count(stored, {serial}) == 41250; }, 5000)) << "the row holds " << count(stored, {serial});
        if (DMDatabase->IsEventAlerterActive()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return rows->recordCount() == rowsBefore + 1; }, 5000))
                << "the other computer's row comes in after the save: " << rows->recordCount();
        }
    }

    void showEditorOnSale(int number)
    {
        openEditor();
        ASSERT_TRUE(ShowInTheMainWindow(mainWindow.get(), editor));
        const int serial = serialOf(number);
        for (int row = 0; row < sales()->recordCount(); ++row)
            if (sales()->valueAt(row, sales()->fieldByName("serial_number")).toInt() == serial)
                salesView()->setFocusedRecordIndex(row);
        ASSERT_EQ(sales()->fieldByName("serial_number")->asInteger(), serial);
    }
};

// A gross and a tare typed into the sales grid are what the sale stores, with the net
// worked out from them: 40000 - 14000 = 26000 (no trailers, so the total tare is the tare).
TEST_P(RetailSalesGridWeight, TypedGrossAndTareAreStoredWithTheirNet)
{
    showEditorOnSale(201);
    const int serial = serialOf(201);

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

TEST_P(RetailSalesGridWeight, AWeightBeingTypedIntoASaleStaysWhileAnotherComputersSaleComesIn)
{
    typeWhileAnotherComputerWrites(false);
}

TEST_P(RetailSalesGridWeight, AWeightBeingTypedIntoALineStaysWhileAnotherComputersLineComesIn)
{
    typeWhileAnotherComputerWrites(true);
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
        openEditor();
        ASSERT_TRUE(ShowInTheMainWindow(mainWindow.get(), editor));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(salesView()->dataSet()); }, 30000)) << "Enter closes the cell";
    }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }
    QString storedDriver()
    {
        return db()->execSQLScalar(QStringLiteral("SELECT driver FROM tickets_a WHERE serial_number = :s"), {serial}).toString();
    }
    // Held, the save is left to the clerk's action: cancelled, or held past the wait, the sale is
    // open again with what was typed. Let go, the same typing is stored.
    void saveTheHeldSale(const std::function<void()> &whileHeld)
    {
        other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = %1").arg(serial));
        whileHeld();
        other->letGo();
        EXPECT_EQ(storedDriver(), QString()) << "the held sale was stored";
        EXPECT_FALSE(sales()->updatesPending()) << "a later save would store it";
        EXPECT_EQ(sales()->state(), Data::DatasetState::Edit);
        EXPECT_EQ(sales()->fieldByName("driver")->asString(), QStringLiteral("Ana Moreau")) << "the typed driver was dropped";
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
        EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMTicketsRetail::SaleCancelledKeptMessage)})
            << toldSince(before).join(" | ").toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The same save left waiting past the site's lock wait (a second, set in the data source): the
// clerk is told once, in the site's words, nothing is stored and the sale keeps what was typed.
class RetailSaleHeldPastTheWait : public AtTheSiteLockWait<RetailSaleUnderLock> {};

TEST_P(RetailSaleHeldPastTheWait, IsToldOnceStoresNothingAndLetGoTheDriverIsStored)
{
    const qsizetype before = answerer->texts().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("retail-editor-sale-held-told-%1.png").arg(engine)); });
    saveTheHeldSale([&] {
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        WindowAnswers::longestStallMs();
        ExpectToldAfterTheLockWait([&] { typeTheDriver(); }, [&] { return toldSince(before); }, QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage));
        EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the save waited";
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// A gross typed key by key into a line of sale 202 and the lines' Post while another computer
// holds the line (on SQLite the file's write lock): the line's save waits beside the window.
// Cancel (or a hold past the lock wait, told once in the sale's words) stores nothing, and the
// line keeps what was typed, open to try again; let go, the same Post stores it once. A line's
// delete held the same way deletes nothing and the line is back.
class RetailLineUnderLock : public RetailSalesGridWeight {
protected:
    void SetUp() override
    {
        RetailSalesGridWeight::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        showEditorOnSale(202);
        // The clerk is in the lines (leaving the sales grid saves the sale, unchanged here).
        itemView()->table()->setFocus();
        QApplication::processEvents();
        itemView()->setFocusedRecordIndex(0);
        QApplication::processEvents();
        line = items()->fieldByName("serial_number")->asInteger();
        ASSERT_EQ(storedOfLine("gross"), 1000) << "line 1 of sale 202";
        other = std::make_unique<HeldByOtherComputer>(*db());
        other->hold(QStringLiteral("SELECT serial_number FROM tickets_a_item WHERE serial_number = %1").arg(line));
    }
    void TearDown() override
    {
        other.reset();
        RetailSalesGridWeight::TearDown();
    }
    int storedOfLine(const char *column)
    {
        return count(QStringLiteral("SELECT %1 FROM tickets_a_item WHERE serial_number = :s").arg(QLatin1String(column)), {line});
    }
    int linesOfSale() { return count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p", {serialOf(202)}); }
    // 412 typed into the line's gross and Enter, which leaves it to be posted.
    void typeTheGross()
    {
        QLineEdit *cell = nullptr;
        openCell(itemView(), "gross", cell);
        ASSERT_NE(cell, nullptr);
        QTest::keyClicks(cell->parentWidget(), QStringLiteral("412"));
        QTest::keyClick(cell->parentWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(items()); }, 5000)) << "Enter closes the cell";
        ASSERT_EQ(items()->state(), Data::DatasetState::Edit) << "the typed gross waits for a save";
    }
    // The gross typed, and the lines' Post.
    void typeTheGrossAndPost()
    {
        ASSERT_NO_FATAL_FAILURE(typeTheGross());
        postTheLine();
    }
    void postTheLine() { itemView()->navigator()->clickButton(Ui::DBNavigator::Button::Post); }
    void deleteTheLine() { itemView()->navigator()->clickButton(Ui::DBNavigator::Button::Delete); }
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }

    // Nothing stored, nothing pending behind the clerk's back; the line shows what was typed,
    // open to be posted again (412 less its tare of 0 is a net of 412).
    void expectTheTypedLineKept()
    {
        EXPECT_EQ(storedOfLine("gross"), 1000) << "the held line was stored";
        EXPECT_EQ(items()->state(), Data::DatasetState::Edit) << "the typed line was dropped";
        EXPECT_EQ(items()->fieldByName("serial_number")->asInteger(), line);
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 412);
        EXPECT_EQ(items()->fieldByName("net")->asInteger(), 412);
        EXPECT_EQ(linesOfSale(), 3);
        EXPECT_FALSE(db()->inTransaction());
    }
    // Let go, the lines' Post stores the typed line once, and tells nothing.
    void letGoAndPostAgain()
    {
        other->letGo();
        const qsizetype after = answerer->texts().size();
        postTheLine();
        EXPECT_EQ(storedOfLine("gross"), 412);
        EXPECT_EQ(storedOfLine("net"), 412);
        EXPECT_EQ(linesOfSale(), 3) << "the line was stored twice";
        EXPECT_EQ(items()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(toldSince(after), QStringList()) << toldSince(after).join(" | ").toStdString();
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }
    QString engine() const { return QString::fromStdString(ticketEngineName({GetParam(), 0})); }

    int line = 0;
    std::unique_ptr<HeldByOtherComputer> other;
};

TEST_P(RetailLineUnderLock, CancelStoresNothingKeepsTheTypedLineAndLetGoThePostStoresIt)
{
    const qsizetype before = answerer->texts().size();
    ExpectCancelledBesideTheWindow([&] { typeTheGrossAndPost(); }, QStringLiteral("Saving a line of sale 202..."), cancelWithin(),
                                   [&] { KeepPictureOfTheWait(QStringLiteral("retail-editor-line-waits-%1.png").arg(engine())); });
    EXPECT_EQ(toldSince(before), QStringList{QString::fromLatin1(TDMTicketsRetail::LineCancelledKeptMessage)})
        << toldSince(before).join(" | ").toStdString();
    expectTheTypedLineKept();
    letGoAndPostAgain();
}

TEST_P(RetailLineUnderLock, ACancelledDeleteDeletesNothingAndLetGoTheDeleteGoesIn)
{
    const qsizetype before = answerer->texts().size();
    const QStringList confirmed{QStringLiteral("Delete record?")};
    ExpectCancelledBesideTheWindow([&] { deleteTheLine(); }, QStringLiteral("Deleting a line of sale 202..."), cancelWithin());
    EXPECT_EQ(toldSince(before), confirmed) << toldSince(before).join(" | ").toStdString();
    EXPECT_EQ(linesOfSale(), 3) << "the held line was deleted";
    EXPECT_EQ(items()->recordCount(), 3) << "the line is not back in the grid";
    EXPECT_EQ(items()->fieldByName("serial_number")->asInteger(), line) << "the line is back but not in focus";
    EXPECT_FALSE(items()->updatesPending());
    other->letGo();
    deleteTheLine();
    EXPECT_EQ(linesOfSale(), 2);
    EXPECT_EQ(storedOfLine("gross"), 0) << "another line was deleted";
    EXPECT_EQ(toldSince(before), confirmed + confirmed) << toldSince(before).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailLineUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// After a line went in (where no alerter tells of it: MariaDB; PostgreSQL with its alerter off),
// and after a changed sale went in, the sale's lines are read again: another computer that takes
// the lines' table just then must not hold the window. What was typed goes in once, the lines
// show it, the window answers throughout and nothing is told.
class RetailLinesReadAgain : public RetailLineUnderLock {
protected:
    using Waiting = TableTakenByAnotherComputer::Waiting;
    // The clerk's save, while the other computer holds a row of the sale: once its progress window
    // shows, another computer takes the lines' table; the row is let go when the table's taking
    // waits (or has taken it), and the table once a read waits for it. The longest stall.
    qint64 saveWhileTheLinesTableIsTaken(const std::function<void()> &save, Waiting letTheRowGoWhen)
    {
        const TableTakenDuringTheSave went = SaveWhileTheTableIsTaken(*db(), *other, QStringLiteral("tickets_a_item"), save, letTheRowGoWhen);
        EXPECT_GE(went.stalledMs, 0) << "the window's probe did not listen";
        EXPECT_TRUE(went.rowLetGo) << "the lines' table was not taken while the save waited";
        EXPECT_TRUE(went.taken) << "the other computer never took the table";
        return went.stalledMs;
    }
    void expectTheLinesShowTheStoredGross(int gross)
    {
        EXPECT_EQ(linesOfSale(), 3) << "a line was stored twice";
        EXPECT_EQ(items()->state(), Data::DatasetState::Browse);
        EXPECT_FALSE(items()->updatesPending());
        EXPECT_EQ(items()->recordCount(), 3);
        EXPECT_EQ(items()->fieldByName("serial_number")->asInteger(), line) << "the clerk's line is no longer the current one";
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), gross);
        EXPECT_EQ(storedOfLine("gross"), gross);
    }
};

TEST_P(RetailLinesReadAgain, AfterTheLineWentInWhileAnotherComputerTakesTheTable)
{
    DMDatabase->ActivateEventAlerter(false);
    ASSERT_FALSE(DMDatabase->IsEventAlerterActive());
    const qsizetype before = answerer->texts().size();
    const qint64 stalled = saveWhileTheLinesTableIsTaken([&] { typeTheGrossAndPost(); }, Waiting::ItsLock);
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms after the line went in";
    EXPECT_EQ(toldSince(before), QStringList()) << toldSince(before).join(" | ").toStdString();
    expectTheLinesShowTheStoredGross(412);
    EXPECT_EQ(items()->fieldByName("net")->asInteger(), 412);
}

TEST_P(RetailLinesReadAgain, AfterAChangedSaleWentInWhileAnotherComputerTakesTheLinesTable)
{
    other->letGo();
    const int sale = serialOf(202);
    other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = %1").arg(sale));
    salesView()->table()->setFocus();
    QApplication::processEvents();
    const qsizetype before = answerer->texts().size();
    const qint64 stalled = saveWhileTheLinesTableIsTaken(
        [&] {
            typeIntoSaleCell("driver", QStringLiteral("Ana Moreau"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(sales()) && !ShownProgressBeside(); }, 30000));
        },
        Waiting::ARead);
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms after the sale went in";
    EXPECT_EQ(toldSince(before), QStringList()) << toldSince(before).join(" | ").toStdString();
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT driver FROM tickets_a WHERE serial_number = :s"), {sale}).toString(), "Ana Moreau");
    EXPECT_EQ(sales()->fieldByName("driver")->asString(), "Ana Moreau");
    EXPECT_FALSE(sales()->updatesPending());
    expectTheLinesShowTheStoredGross(1000);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailLinesReadAgain, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// A line's gross (412) and the sale's driver typed, then saved together while another computer
// holds the sale past the site's lock wait: by the sales' Post (the sale's save, its line first)
// or by Enter in the sale's driver cell (the sale's post, which takes the line being edited with
// it). Told once, in the sale's words, while the window answers; neither the line nor the sale is
// stored, nothing waits to go in behind the clerk's back, and both are open again with what was
// typed, as the words say. Let go, the same typing and the same action store both, once.
class RetailSaleAndLineOnAHeldSale : public AtTheSiteLockWait<RetailLineUnderLock> {
protected:
    void SetUp() override
    {
        AtTheSiteLockWait<RetailLineUnderLock>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The line's own hold of the fixture gives way to the sale's.
        other->letGo();
        sale = serialOf(202);
        inspector = editor->cxDBVerticalGridFrameEditor;
        if (!editor->ActionLayoutVisibleInspector->isChecked())
            editor->ActionLayoutVisibleInspector->trigger();
    }
    QString storedDriver()
    {
        return db()->execSQLScalar(QStringLiteral("SELECT driver FROM tickets_a WHERE serial_number = :s"), {sale}).toString();
    }
    // The gross typed into the line (Enter leaves it to be posted), then the driver: typed into
    // the inspector and saved by the sales' Post, or typed into the sale's cell and saved by Enter.
    void typeBothAndSave(bool byPost)
    {
        ASSERT_NO_FATAL_FAILURE(typeTheGross());
        if (byPost) {
            ASSERT_TRUE(TypeIntoInspector(inspector, QStringLiteral("driver"), QStringLiteral("Ana Moreau")));
            ASSERT_EQ(sales()->state(), Data::DatasetState::Edit) << "the typed driver waits for the sales' Post";
            ASSERT_EQ(items()->state(), Data::DatasetState::Edit);
            salesView()->navigator()->clickButton(Ui::DBNavigator::Button::Post);
        } else {
            salesView()->table()->setFocus();
            QApplication::processEvents();
            typeIntoSaleCell("driver", QStringLiteral("Ana Moreau"));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(salesView()->dataSet()) && !ShownProgressBeside(); }, 30000));
    }
    void saveHeldThenLetGo(bool byPost)
    {
        other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = %1").arg(sale));
        const qsizetype before = answerer->texts().size();
        answerer->setBeforeAnswer([this, byPost] {
            KeepPictureOfTheWait(QStringLiteral("retail-editor-sale-and-line-held-told-%1-%2.png").arg(engine(), byPost ? "post" : "enter"));
        });
        {
            WindowAnswers answers;
            ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
            WindowAnswers::longestStallMs();
            ExpectToldAfterTheLockWait([&] { typeBothAndSave(byPost); }, [&] { return toldSince(before); },
                                       QString::fromLatin1(TDMTicketsRetail::SaleKeptInUseMessage));
            EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the sale waited";
        }
        answerer->setBeforeAnswer({});
        other->letGo();
        EXPECT_EQ(storedOfLine("gross"), 1000) << "the line was stored without its sale";
        EXPECT_EQ(storedDriver(), QString()) << "the held sale was stored";
        EXPECT_FALSE(sales()->updatesPending()) << "the sale waits to go in behind the clerk's back";
        EXPECT_FALSE(items()->updatesPending()) << "the line waits to go in behind the clerk's back";
        EXPECT_EQ(sales()->state(), Data::DatasetState::Edit) << "the typed sale is not open to be saved again";
        EXPECT_EQ(items()->state(), Data::DatasetState::Edit) << "the typed line is not open to be saved again";
        EXPECT_EQ(sales()->fieldByName("driver")->asString(), QStringLiteral("Ana Moreau")) << "the typed driver was dropped";
        EXPECT_EQ(items()->fieldByName("serial_number")->asInteger(), line);
        EXPECT_EQ(items()->fieldByName("gross")->asInteger(), 412) << "the typed gross was dropped";
        EXPECT_FALSE(db()->inTransaction());

        const qsizetype after = answerer->texts().size();
        itemView()->table()->setFocus();
        QApplication::processEvents();
        typeBothAndSave(byPost);
        EXPECT_EQ(toldSince(after), QStringList()) << toldSince(after).join(" | ").toStdString();
        EXPECT_EQ(storedOfLine("gross"), 412);
        EXPECT_EQ(storedOfLine("net"), 412);
        EXPECT_EQ(storedDriver(), "Ana Moreau");
        EXPECT_EQ(linesOfSale(), 3) << "the line was stored twice";
        EXPECT_FALSE(sales()->updatesPending());
        EXPECT_FALSE(items()->updatesPending());
    }

    int sale = 0;
    Ui::VerticalGrid *inspector = nullptr;
};

TEST_P(RetailSaleAndLineOnAHeldSale, TheSalesPostStoresTheSaleAndItsTypedLineTogetherOrNeither)
{
    saveHeldThenLetGo(true);
}

TEST_P(RetailSaleAndLineOnAHeldSale, EnterInTheSalesCellStoresTheSaleAndTheLineBeingEditedTogetherOrNeither)
{
    saveHeldThenLetGo(false);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailSaleAndLineOnAHeldSale, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// The same line left waiting past the site's lock wait (a second, set in the data source): the
// clerk is told once, in the site's words, while the window answers; the line keeps what was typed.
class RetailLineHeldPastTheWait : public AtTheSiteLockWait<RetailLineUnderLock> {};

TEST_P(RetailLineHeldPastTheWait, IsToldOnceKeepsTheTypedLineAndLetGoThePostStoresIt)
{
    const qsizetype before = answerer->texts().size();
    answerer->setBeforeAnswer([this] { KeepPictureOfTheWait(QStringLiteral("retail-editor-line-held-told-%1.png").arg(engine())); });
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    ExpectToldAfterTheLockWait([&] { typeTheGrossAndPost(); }, [&] { return toldSince(before); }, QString::fromLatin1(TDMTicketsRetail::LineInUseMessage));
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the line waited";
    answerer->setBeforeAnswer({});
    expectTheTypedLineKept();
    letGoAndPostAgain();
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailLineHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
