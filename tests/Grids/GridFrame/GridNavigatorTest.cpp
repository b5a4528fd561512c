// The record navigator under a table view that filters and sorts what it shows: its words, its
// moves and its Delete go by the rows the user sees, not by the dataset behind them.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "Grids/InitQGrid.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

using Button = Ui::DBNavigator::Button;

class GridNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Serials 1 to 5 of ACME, BETA, CORA, ACME, BETA.
        FillTickets(tickets, 5);
        InitQGridFromFields(&form, view, &source);
        view->navigator()->setConfirmDelete(false);
        view->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
        view->showFindPanel();
        form.resize(900, 400);
        form.show();
    }
    QLineEdit *findField() const { return view->findChild<QWidget *>(QStringLiteral("FindPanel"))->findChild<QLineEdit *>(); }
    // Typed as the user types: key by key, each key narrowing the rows at once.
    void type(const QString &text) const { QTest::keyClicks(findField(), text); }
    void clearByBackspace() const
    {
        while (!findField()->text().isEmpty())
            QTest::keyClick(findField(), Qt::Key_Backspace);
    }
    static QString words(const Ui::DBNavigator *navigator) { return navigator->findChild<QLabel *>(QStringLiteral("RecordInfo"))->text(); }
    QString words() const { return words(view->navigator()); }
    QToolButton *button(const char *name) const { return view->navigator()->findChild<QToolButton *>(QString::fromLatin1(name)); }
    int currentSerial() const { return tickets.fieldByName(QStringLiteral("serial_number"))->asInteger(); }
    // The navigator's words once the view has settled on its rows (a move of the dataset that
    // follows a change of its rows comes after that change).
    bool reads(const QString &expected) const
    {
        return QTest::qWaitFor([&] { return words() == expected; }, 2000);
    }

    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
    Data::MemTable tickets;
    Data::DataSource source{&tickets};
};

// Each find text, typed key by key: the navigator counts the rows shown and tells the current
// one's place among them (0 where the find text hides it: the dataset keeps its row); Next goes to
// the next row shown, from a hidden one to the first; with none shown the moves are greyed, and
// Delete and Edit are greyed while the current row is hidden, and then delete and edit nothing
// (as the editor's Delete action asks them).
TEST_F(GridNavigatorTest, ItCountsAndMovesAmongTheRowsTheFindTextLeaves)
{
    struct Case {
        const char *typed;
        const char *words;     // after typing, the dataset still on serial 1
        const char *afterNext; // the words after Next
        int currentAfterNext;  // the serial Next goes to
    };
    const Case cases[] = {
        {"", "Record 1 of 5", "Record 2 of 5", 2},
        {"beta", "Record 0 of 2", "Record 1 of 2", 2},
        {"acme", "Record 1 of 2", "Record 2 of 2", 4},
        {"acme 4000", "Record 0 of 1", "Record 1 of 1", 4},
        {"zz", "Record 0 of 0", "Record 0 of 0", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        tickets.first();
        type(QString::fromLatin1(c.typed));
        ASSERT_TRUE(reads(QString::fromLatin1(c.words))) << words().toStdString();
        EXPECT_EQ(currentSerial(), 1);
        const bool none = view->filteredRecordCount() == 0;
        const bool hidden = words().startsWith(QStringLiteral("Record 0 "));
        for (const char *name : {"ButtonFirst", "ButtonPrior", "ButtonNext", "ButtonLast"})
            EXPECT_EQ(button(name)->isEnabled(), !none) << name;
        for (const char *name : {"ButtonDelete", "ButtonEdit"})
            EXPECT_EQ(button(name)->isEnabled(), !hidden) << name;
        if (hidden) {
            view->navigator()->clickButton(Button::Delete);
            view->navigator()->clickButton(Button::Edit);
            EXPECT_EQ(tickets.recordCount(), 5) << "a row the user could not see was deleted";
            EXPECT_EQ(tickets.state(), Data::DatasetState::Browse);
        }
        QTest::mouseClick(button("ButtonNext"), Qt::LeftButton);
        EXPECT_EQ(words(), QString::fromLatin1(c.afterNext));
        EXPECT_EQ(currentSerial(), c.currentAfterNext);
        clearByBackspace();
        // All rows again: the current one's place in the dataset's order.
        EXPECT_TRUE(reads(QStringLiteral("Record %1 of 5").arg(tickets.recNo()))) << words().toStdString();
        EXPECT_TRUE(button("ButtonDelete")->isEnabled());
    }
}

// Sorted by net, highest first, and narrowed to ACME: the rows read 4 then 1 (the current row 1
// the second of them), and Prior, Next, First, Last and Prior go in that order; Delete takes the row shown and the navigator follows to the
// row left.
TEST_F(GridNavigatorTest, MovesFollowTheViewsOrderAndDeleteTakesTheRowShown)
{
    view->setSortOrder(view->findColumnByFieldName(QStringLiteral("net")), Ui::GridSortOrder::Descending);
    type(QStringLiteral("acme"));
    ASSERT_TRUE(reads(QStringLiteral("Record 2 of 2"))) << words().toStdString();
    struct Step {
        const char *button;
        int serial;
        const char *words;
    };
    for (const Step &step : {Step{"ButtonPrior", 4, "Record 1 of 2"}, Step{"ButtonNext", 1, "Record 2 of 2"}, Step{"ButtonFirst", 4, "Record 1 of 2"},
                             Step{"ButtonLast", 1, "Record 2 of 2"}, Step{"ButtonPrior", 4, "Record 1 of 2"}}) {
        QTest::mouseClick(button(step.button), Qt::LeftButton);
        EXPECT_EQ(currentSerial(), step.serial) << step.button;
        EXPECT_EQ(words(), QString::fromLatin1(step.words)) << step.button;
    }
    QTest::mouseClick(button("ButtonDelete"), Qt::LeftButton);
    EXPECT_EQ(tickets.recordCount(), 4);
    EXPECT_FALSE(tickets.locate(QStringLiteral("serial_number"), 4)) << "the row shown is the one deleted";
    EXPECT_TRUE(reads(QStringLiteral("Record 0 of 1"))) << words().toStdString();
    QTest::mouseClick(button("ButtonNext"), Qt::LeftButton);
    EXPECT_EQ(words(), QStringLiteral("Record 1 of 1"));
    EXPECT_EQ(currentSerial(), 1);
}

// Grouped by customer, the navigator counts the records, not the group rows, in the groups'
// order: ACME's 1 and 4, then BETA's 2 and 5, then CORA's 3.
TEST_F(GridNavigatorTest, AGroupedViewCountsItsRecordsInTheGroupsOrder)
{
    view->setGroupIndex(view->findColumnByFieldName(QStringLiteral("customer_id")), 0);
    view->expandAll();
    ASSERT_TRUE(reads(QStringLiteral("Record 1 of 5")));
    for (const auto &[serial, words] : {std::pair{4, "Record 2 of 5"}, std::pair{2, "Record 3 of 5"}, std::pair{5, "Record 4 of 5"}}) {
        QTest::mouseClick(button("ButtonNext"), Qt::LeftButton);
        EXPECT_EQ(currentSerial(), serial);
        EXPECT_EQ(this->words(), QString::fromLatin1(words));
    }
    type(QStringLiteral("cora"));
    EXPECT_TRUE(reads(QStringLiteral("Record 0 of 1"))) << this->words().toStdString();
    QTest::mouseClick(button("ButtonNext"), Qt::LeftButton);
    EXPECT_EQ(this->words(), QStringLiteral("Record 1 of 1"));
    EXPECT_EQ(currentSerial(), 3);
}

// A screen that takes the navigator's Delete over (the retail sales' own deletion) is not even
// asked while the current row is hidden: its Delete would take that row just the same.
TEST_F(GridNavigatorTest, AScreensOwnDeleteIsNotAskedForAHiddenRow)
{
    int asked = 0;
    QObject::connect(view->navigator(), &Ui::DBNavigator::buttonsButtonClick, [&asked](int, bool *done) {
        ++asked;
        *done = true;
    });
    type(QStringLiteral("nobody"));
    ASSERT_TRUE(reads(QStringLiteral("Record 0 of 0")));
    view->navigator()->clickButton(Button::Delete);
    EXPECT_EQ(asked, 0);
    clearByBackspace();
    view->navigator()->clickButton(Button::Delete);
    EXPECT_EQ(asked, 1) << "a row shown is the screen's to delete";
}

// An editor's own navigator beside its grid goes over the same dataset: bound to the grid's rows
// it reads and deletes as the grid's own does, and falls back to the dataset's rows once the
// grid is gone.
TEST_F(GridNavigatorTest, AnotherNavigatorBoundToTheViewReadsItsRows)
{
    auto *beside = new Ui::DBNavigator(&form);
    beside->setDataSource(&source);
    beside->setConfirmDelete(false);
    view->bindNavigator(beside);
    type(QStringLiteral("cora"));
    ASSERT_TRUE(reads(QStringLiteral("Record 0 of 1")));
    EXPECT_EQ(words(beside), QStringLiteral("Record 0 of 1"));
    beside->clickButton(Button::Next);
    EXPECT_EQ(currentSerial(), 3);
    EXPECT_EQ(words(beside), QStringLiteral("Record 1 of 1"));
    type(QStringLiteral("x"));
    ASSERT_TRUE(reads(QStringLiteral("Record 0 of 0")));
    EXPECT_EQ(words(beside), QStringLiteral("Record 0 of 0"));
    beside->clickButton(Button::Delete);
    EXPECT_EQ(tickets.recordCount(), 5);
    delete view;
    view = nullptr;
    beside->clickButton(Button::Last);
    EXPECT_EQ(words(beside), QStringLiteral("Record 5 of 5"));
}

// A row added while the find text narrows the rows matches nothing before its first key: it is
// shown and current while typed, and once posted it stays only where it matches. The same for
// a shown row typed over until it no longer matches.
TEST_F(GridNavigatorTest, TheRowBeingTypedStaysShownUntilItIsPosted)
{
    view->navigator()->setButtonVisible(Button::Insert, true);
    view->navigator()->setButtonVisible(Button::Post, true);
    type(QStringLiteral("acme"));
    ASSERT_TRUE(reads(QStringLiteral("Record 1 of 2")));
    struct Case {
        const char *customer; // typed into the new row
        bool shownAfterPost;
        int shownRows; // once it is posted
    };
    for (const Case &c : {Case{"DUNE", false, 2}, Case{"ACME WEST", true, 3}}) {
        SCOPED_TRACE(c.customer);
        QTest::mouseClick(button("ButtonInsert"), Qt::LeftButton);
        ASSERT_EQ(tickets.state(), Data::DatasetState::Insert);
        // Insert puts the row before the current one, at the top here.
        EXPECT_TRUE(reads(QStringLiteral("Record 1 of 3"))) << words().toStdString();
        const int added = tickets.currentRow();
        EXPECT_GE(view->rowOfRecord(added), 0) << "the new row is out of sight while typed";
        tickets.fieldByName(QStringLiteral("serial_number"))->setAsInteger(tickets.recordCount());
        tickets.fieldByName(QStringLiteral("customer_id"))->setAsString(QString::fromLatin1(c.customer));
        EXPECT_GE(view->rowOfRecord(added), 0);
        QTest::mouseClick(button("ButtonPost"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->filteredRecordCount() == c.shownRows; }, 2000)) << view->filteredRecordCount();
        EXPECT_EQ(view->rowOfRecord(added) >= 0, c.shownAfterPost);
        EXPECT_EQ(words(), QStringLiteral("Record %1 of %2").arg(view->recordsInViewOrder().indexOf(tickets.currentRow()) + 1).arg(c.shownRows));
    }
    // ACME (serial 1, after ACME WEST) typed over to CORA: shown while edited, gone once posted.
    ASSERT_TRUE(tickets.locate(QStringLiteral("serial_number"), 1));
    ASSERT_TRUE(reads(QStringLiteral("Record 2 of 3"))) << words().toStdString();
    const int edited = tickets.currentRow();
    tickets.edit();
    tickets.fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("CORA"));
    EXPECT_GE(view->rowOfRecord(edited), 0);
    tickets.post();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->rowOfRecord(edited) < 0; }, 2000)) << "CORA is no ACME";
    EXPECT_EQ(view->filteredRecordCount(), 2);
}

// Grouped by customer with every group closed: Next, Last and First go into closed groups and
// open them, so the row marked is the dataset's; a group the user closed again stays closed
// until a move goes into it.
TEST_F(GridNavigatorTest, AMoveIntoAClosedGroupOpensIt)
{
    view->setGroupIndex(view->findColumnByFieldName(QStringLiteral("customer_id")), 0);
    view->collapseAll();
    for (const auto &[name, serial] : {std::pair{"ButtonFirst", 1}, std::pair{"ButtonNext", 4}, std::pair{"ButtonNext", 2}, std::pair{"ButtonLast", 3}}) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        ASSERT_EQ(currentSerial(), serial) << name;
        const int row = view->rowOfRecord(tickets.currentRow());
        EXPECT_GE(row, 0) << name << ": serial " << serial << " is in a closed group";
        EXPECT_EQ(view->focusedRecordIndex(), tickets.currentRow()) << name;
    }
    view->collapseAll();
    EXPECT_LT(view->rowOfRecord(tickets.currentRow()), 0) << "closing the groups is the user's to do";
    QTest::mouseClick(button("ButtonPrior"), Qt::LeftButton);
    EXPECT_EQ(currentSerial(), 5);
    EXPECT_GE(view->rowOfRecord(tickets.currentRow()), 0);
    EXPECT_LT(view->rowOfRecord(0), 0) << "ACME's group was not moved into and stays closed";
}

} // namespace
