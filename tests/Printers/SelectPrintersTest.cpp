/*
 * Drives the printer selection dialog over a small in-memory table, by mouse clicks on its grid
 * and by its buttons. The rows reach the form through a data source; the grid shows them, and the
 * chosen row_id values come back as strings from GetSelectedPrinters. The tests cover choosing
 * several rows, choosing one, how the dialog ends and whether its controls fit. The fixture builds
 * the form anew for each test, and its frame and grid pointers are valid only while that form
 * lives.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Reports/Screens/FrameLayoutSelectPrinters.h"
#include "Settings/Store/AppSettings.h"
#include "support/Data/DataFolder.h"

namespace {

// Three printer rows of one ticket table, as the ticket printer module lists them.
class SelectPrintersTest : public testing::Test {
protected:
    // The fields are defined before createDataSet and the rows appended after it. The display
    // label is set before the form gets the source, since the grid takes its column header from
    // it.
    void SetUp() override
    {
        PrepareTestDataFolder();
        rows.addFieldDef("row_id", Data::FieldType::Integer);
        rows.addFieldDef("printer_name", Data::FieldType::String, 254);
        rows.addFieldDef("description", Data::FieldType::String, 254);
        rows.addFieldDef("report_file_name", Data::FieldType::String, 255);
        rows.addFieldDef("ticket_operation", Data::FieldType::Integer);
        rows.createDataSet();
        // The keys 7, 3 and 12 are neither sorted nor equal to the row numbers, so a mix-up of
        // key, position and sort order shows in the results.
        rows.appendRecord({7, "Office", "Office copy", "default_ticket-2025.fr3", 2});
        rows.appendRecord({3, "Scale House", "Driver copy", "driver.fr3", 3});
        rows.appendRecord({12, "Label", "Labels", "label.fr3", 1});
        rows.fieldByName("report_file_name")->setDisplayLabel("Ticket Format");
        rows.first();
        form.reset(Ui::Create<TFormSelectPrinters>(nullptr));
        form->SetDataSource(&source);
        frame = form->FrameLayoutSelectPrinters;
        grid = frame->cxGrid1DBTableView1;
    }

    // The form goes before the settings are freed, so that it cannot reach for them as it closes.
    void TearDown() override
    {
        form.reset();
        FreeAppSettings();
    }

    // Clicks in the middle of the description column, not on the check box in column 0, so the
    // tests show that a click elsewhere in the row selects it too.
    void clickRow(int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    // The order of these members matters: the source is built on the rows, and both outlive the
    // form that shows them.
    Data::MemTable rows;
    Data::DataSource source{&rows};
    std::unique_ptr<TFormSelectPrinters> form;
    // Both this and the grid belong to the form and are left dangling once it is reset.
    TFrameLayoutSelectPrinters *frame;
    QTableView *grid;
};

TEST_F(SelectPrintersTest, TheGridShowsTheRowsWithTheirOperation)
{
    EXPECT_EQ(form->windowTitle(), "Select Printers");
    EXPECT_EQ(form->GetDataSource(), &source);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), "Scale House");
    EXPECT_EQ(cell(1, 1), "Driver copy");
    EXPECT_EQ(cell(1, 2), "driver.fr3");
    // Operation 3 reads as both directions and operation 1 as "Inbound"; the grid shows words
    // where the table holds a number.
    EXPECT_EQ(cell(1, 3), "Inbound, Outbound");
    EXPECT_EQ(cell(2, 3), "Inbound");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Ticket Format");
    EXPECT_GE(grid->columnWidth(1), 218);
    EXPECT_TRUE(frame->dxFormattedLabel1->markup().contains("Choose the printer(s) you would like use"));
}

// A click turns a row's tick on or off, and OK is enabled only while at least one row is ticked.
// Row 2 is clicked before row 0, yet the keys come as 7, 12, so the order of the clicks is not
// kept.
TEST_F(SelectPrintersTest, MultipleChoiceTicksRowsAndReturnsTheirKeys)
{
    form->show();
    EXPECT_FALSE(frame->cxButtonOK->isEnabled());
    clickRow(2);
    EXPECT_TRUE(frame->cxButtonOK->isEnabled());
    clickRow(0);
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Kept as a reference on purpose: the next call refills this very list, so a caller that needs
    // the earlier choice has to copy it.
    QStringList &selected = form->GetSelectedPrinters();
    EXPECT_EQ(selected, (QStringList{"7", "12"})) << "in row order";
    EXPECT_EQ(frame->FSelectedKeys, (QList<int>{7, 12}));

    clickRow(2);
    EXPECT_EQ(&form->GetSelectedPrinters(), &selected) << "the same list, filled anew";
    EXPECT_EQ(selected, QStringList{"7"});
    clickRow(0);
    EXPECT_FALSE(frame->cxButtonOK->isEnabled()) << "nothing selected";

    // The header's check box selects every row, and clears them again.
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(form->GetSelectedPrinters(), (QStringList{"7", "3", "12"}));
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(form->GetSelectedPrinters().isEmpty());
    EXPECT_FALSE(frame->cxButtonOK->isEnabled());
}

// A second click replaces the first choice instead of adding to it. The table itself moves to the
// chosen row, so a caller can read the other fields of that printer from the current record.
TEST_F(SelectPrintersTest, SingleChoiceMakesTheChosenRowCurrent)
{
    form->SetMultiSelect(false);
    form->show();
    EXPECT_TRUE(frame->dxFormattedLabel1->markup().endsWith("Choose the printer you would like use and click OK."));
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::CheckStateRole).isValid()) << "no check boxes";
    clickRow(1);
    clickRow(2);
    EXPECT_EQ(form->GetSelectedPrinters(), QStringList{"12"});
    EXPECT_EQ(rows.fieldByName("row_id")->asInteger(), 12);
    EXPECT_TRUE(frame->cxButtonOK->isEnabled());
}

TEST_F(SelectPrintersTest, OkAndCancelEndTheQuestion)
{
    // A row has to be chosen first: OK is disabled without one, and a click on a disabled button
    // does nothing.
    clickRow(1);
    for (QPushButton *button : {frame->cxButtonCancel, frame->cxButtonOK}) {
        // Queued before exec, which blocks; the click runs once the dialog's own event loop has
        // started.
        QTimer::singleShot(0, button, [button] { button->click(); });
        // Nobody is left waiting should the button not close it.
        QTimer::singleShot(5000, form.get(), [this] { form->done(-1); });
        const int result = form->exec();
        EXPECT_EQ(result, button == frame->cxButtonOK ? QDialog::Accepted : QDialog::Rejected) << button->text().toStdString();
    }
}

// Shown, the dialog holds its three rows and its buttons inside its own window, with no row
// cut off; with VENDREL_LOOK_SECONDS set it stays that long, for a look.
TEST_F(SelectPrintersTest, ShownTheDialogHoldsItsRowsAndButtons)
{
    // Set inside the timer's call and checked after exec, so that the test cannot pass with the
    // checks inside never run.
    bool checked = false;
    QTimer::singleShot(0, form.get(), [this, &checked] {
        checked = true;
        EXPECT_TRUE(form->isVisible());
        for (QWidget *control : {static_cast<QWidget *>(grid), static_cast<QWidget *>(frame->cxButtonOK),
                                 static_cast<QWidget *>(frame->cxButtonCancel)}) {
            // The control's place is mapped to the form's coordinates, since its own position is
            // relative to its parent and would not show that it sticks out of the window.
            const QRect inForm(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
            EXPECT_TRUE(form->rect().contains(inForm)) << control->objectName().toStdString() << " is cut off";
        }
        const QRect lastRow = grid->visualRect(grid->model()->index(2, 1));
        EXPECT_TRUE(grid->viewport()->rect().contains(lastRow)) << "the third row shows whole";
        // With the variable unset the value is 0, and the dialog closes as soon as the event loop
        // comes round again.
        QTimer::singleShot(qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000, form.get(), [this] { form->reject(); });
    });
    form->exec();
    EXPECT_TRUE(checked);
}

} // namespace
