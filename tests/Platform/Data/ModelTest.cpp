/*
 * Drives two item models over an in-memory table and checks that table and models stay in step
 * both ways. Changes to the table must show up as rows, columns and data signals, while writes,
 * submits and selection moves made through a model must reach the table's cursor and state. The
 * fixture gives each test a fresh open table of three rows, with field settings applied by an open
 * handler. Some tests also attach Qt's model tester in fatal mode, so a model that breaks the item
 * model contract stops the test at the faulty signal. The last test uses its own large table.
 */
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Dataset/RecordModel.h"

using namespace Data;

namespace {

class Models : public testing::Test {
protected:
    void SetUp() override
    {
        table.addFieldDef(QStringLiteral("truck_id"), FieldType::String, 10);
        table.addFieldDef(QStringLiteral("tare"), FieldType::Integer);
        table.addFieldDef(QStringLiteral("hidden"), FieldType::String, 5);
        // These settings hang on the open signal, so they are made again at each opening.
        // GridFollowsInsertsDeletesEditsAndReopens relies on this: it closes and opens the table
        // and still expects two columns. The handler must be connected before the open() below to
        // take effect for the first opening.
        QObject::connect(&table, &Dataset::afterOpen, [](Dataset *ds) {
            ds->fieldByName(QStringLiteral("hidden"))->setVisible(false);
            ds->fieldByName(QStringLiteral("truck_id"))->setDisplayLabel(QStringLiteral("Truck"));
            ds->fieldByName(QStringLiteral("tare"))->setDisplayFormat(QStringLiteral("#,##0 'kg'"));
        });
        table.open();
        for (int i = 1; i <= 3; ++i)
            table.appendRecord({QStringLiteral("T%1").arg(i), 1000 * i, QStringLiteral("x")});
        // Tests start from T1 as the current record; the selection test expects row 0 at once.
        table.first();
    }

    MemTable table;
};

TEST_F(Models, GridShowsVisibleFieldsWithLabelsAndFormats)
{
    DatasetModel model(&table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 2) << "fields hidden by the after-open settings are left out";
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Truck"));
    EXPECT_EQ(model.rowCount(), 3);
    // Model rows count from 0, so row 2 is T3 with 1000 * 3 = 3000. The display role applies the
    // field's format and gives "3,000 kg", while the edit role gives the bare integer.
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("3,000 kg"));
    EXPECT_EQ(model.data(model.index(2, 1), Qt::EditRole), QVariant(3000));
}

TEST_F(Models, GridFollowsInsertsDeletesEditsAndReopens)
{
    DatasetModel model(&table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Two values for three fields: the hidden one is left out of the list.
    table.appendRecord({QStringLiteral("T4"), 4000});
    EXPECT_EQ(model.rowCount(), 4);
    // Record numbers count from 1 and model rows from 0, so record 2 is the row read below as
    // index(1, 1).
    table.setRecNo(2);
    table.edit();
    table.fieldByName(QStringLiteral("tare"))->setAsInteger(2500);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole), QVariant(2500)) << "an edit shows before it is posted";
    table.post();
    // The current record is still T2, so T1, T3 and T4 remain. Sorted by tare downwards they are
    // 4000, 3000, 1000, which puts T4 in row 0.
    table.deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    table.setIndexFieldNames(QStringLiteral("tare:D"));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("T4"));
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    table.open();
    EXPECT_EQ(model.columnCount(), 2);
}

TEST_F(Models, EditingACellEditsTheRowAndRefusalsAreReported)
{
    DatasetModel model(&table);
    QSignalSpy errors(&model, &DatasetModel::errorOccurred);
    ASSERT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    // The cursor is on record 1 here. Writing to row 1 first moves it to record 2 and then puts
    // that record in edit, without posting it; submit() does the posting.
    EXPECT_TRUE(model.setData(model.index(1, 1), 1234));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.state(), DatasetState::Edit);
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(table.state(), DatasetState::Browse);
    // Text that is no integer is refused for the tare column: setData returns false and the reason
    // arrives as one errorOccurred signal, not as an exception.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("heavy")));
    EXPECT_EQ(errors.size(), 1);
    table.fieldByName(QStringLiteral("tare"))->setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    table.fieldByName(QStringLiteral("tare"))->setReadOnly(false);
    model.revert();

    // The new record comes after the three existing ones, as model row 3. Both writes go to the
    // row that is already current, so no cursor move comes between them to post it.
    table.append();
    EXPECT_TRUE(model.setData(model.index(3, 0), QStringLiteral("T9")));
    EXPECT_TRUE(model.setData(model.index(3, 1), 900));
    EXPECT_EQ(table.state(), DatasetState::Insert) << "a second cell of a new row does not post it";
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(Models, ViewSelectionAndCursorFollowEachOther)
{
    DatasetModel model(&table);
    QItemSelectionModel selection(&model);
    // Takes over the present record at once, then carries moves both ways: last() moves the
    // selection, and setCurrentIndex moves the table.
    model.followCurrent(&selection);
    EXPECT_EQ(selection.currentIndex().row(), 0);
    table.last();
    EXPECT_EQ(selection.currentIndex().row(), 2);
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(table.recNo(), 2);
}

// A rule that writes a cell's row quietly (controls disabled) resets the grid when it is done.
// The reset closes the cell editor that had the focus, and the view moves its current cell on:
// that is no leaving of the row, which stays in edit, unposted, where it was.
TEST_F(Models, AResetWhileACellIsEditedKeepsTheRowInEdit)
{
    DatasetModel model(&table);
    QTableView view;
    view.setModel(&model);
    model.followCurrent(view.selectionModel());
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.edit(model.index(0, 0));
    // With no editor open the focus would be on the view itself, and the test would pass without
    // covering the case, hence the two assertions.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &view) << "the cell's editor has the focus";
    ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("T9")));
    ASSERT_EQ(table.state(), DatasetState::Edit);

    table.disableControls();
    table.fieldByName(QStringLiteral("tare"))->setAsInteger(4321);
    table.enableControls();
    // Gives events queued by the reset their turn before the state is checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(table.state(), DatasetState::Edit) << "the row is not posted behind the writer's back";
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.fieldByName(QStringLiteral("tare"))->asInteger(), 4321);
}

TEST_F(Models, InspectorFollowsTheCurrentRowAndItsFields)
{
    RecordModel model(&table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Here each visible field is a row: column 0 holds its label and column 1 its value in the
    // current record.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Truck"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("T1"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    table.next();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("T2"));
    EXPECT_FALSE(changed.isEmpty());
    changed.clear();
    EXPECT_TRUE(model.setData(model.index(1, 1), 777));
    EXPECT_EQ(table.state(), DatasetState::Edit);
    ASSERT_FALSE(changed.isEmpty());
    // The first argument of dataChanged is the top left index; row 1 is the tare field just
    // written.
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("777 kg"));
}

TEST(ModelSpeed, LargeTableNeedsNoPerRowWorkToShow)
{
    MemTable big;
    big.addFieldDef(QStringLiteral("n"), FieldType::Integer);
    big.open();
    {
        // The block ends the disabling before the model is built, so the model meets a table with
        // its notifications on.
        ControlsDisabled disabled(&big);
        for (int i = 0; i < 100000; ++i)
            big.appendRecord({i});
    }
    DatasetModel model(&big);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(model.data(model.index(99999, 0)).toString(), QStringLiteral("99999"));
}

} // namespace
