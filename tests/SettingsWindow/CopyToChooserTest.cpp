/*
 * Runs the chooser frame in a modal dialog and checks the dialog's result and the keys left behind
 * by OK and by Cancel. Since exec() blocks, runDialog queues the ticking and the button press
 * beforehand, and they run inside the dialog's own event loop.
 */
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"
#include "support/Data/DataFolder.h"

namespace {

// The chooser in its dialog over five orders, one of which has no key.
class CopyToChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        orders.addFieldDef(QStringLiteral("row_id"), Data::FieldType::Integer);
        orders.addFieldDef(QStringLiteral("order_name"), Data::FieldType::String, 20);
        orders.open();
        orders.appendRecord({11, QStringLiteral("North pit")});
        orders.appendRecord({12, QStringLiteral("Bridge")});
        orders.appendRecord({QVariant(), QStringLiteral("Draft")});
        orders.appendRecord({14, QStringLiteral("Harbour")});
        orders.appendRecord({15, QStringLiteral("Ring road")});
        frame = Ui::Create<TFrameCustomDataSourceCopyTo>(&dialog);
        frame->SetDataSource(&source);
        frame->KeyFieldName = QStringLiteral("row_id");
    }

    // Runs the dialog modally, ticking the rows and pressing the button once it shows.
    int runDialog(const QList<int> &ticked, QAction *button)
    {
        // A delay of 0 holds the lambda back until exec() starts handling events, when the dialog
        // is already open.
        QTimer::singleShot(0, frame, [this, ticked, button] {
            frame->cxGrid1DBTableView1->selectRecords(ticked);
            button->trigger();
            // A button that leaves the dialog open would hang the test.
            if (dialog.isVisible())
                QTimer::singleShot(50, &dialog, [this] { dialog.done(-1); });
        });
        // The fallback's -1 is neither Accepted (1) nor Rejected (0), so a dialog the button left
        // open can be told from one it closed.
        return dialog.exec();
    }

    // Members are destroyed in reverse order, so the dialog goes before the source and the source
    // before the records it was built on.
    Data::MemTable orders;
    Data::DataSource source{&orders};
    QDialog dialog;
    TFrameCustomDataSourceCopyTo *frame = nullptr;
};

TEST_F(CopyToChooserTest, OkReturnsTheKeysOfTheTickedRowsWithoutNullKeysAndClosesTheForm)
{
    struct Case {
        QList<int> ticked;
        QStringList keys;
    };
    // Rows count from 0: 1 and 3 are Bridge and Harbour with keys 12 and 14. Ticking all five
    // gives four keys, because Draft at index 2 has a null one.
    const Case cases[] = {
        {{1, 3}, {QStringLiteral("12"), QStringLiteral("14")}},
        {{0, 1, 2, 3, 4}, {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("15")}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        // The frame is reused for each case, so ticks from the case before must go first.
        frame->cxGrid1DBTableView1->clearSelection();
        EXPECT_EQ(runDialog(c.ticked, frame->ActionOK), QDialog::Accepted);
        EXPECT_EQ(frame->GetSelectedKeys(), c.keys);
    }
}

TEST_F(CopyToChooserTest, CancelClosesTheFormAndLeavesNoKeys)
{
    EXPECT_EQ(runDialog({0, 1}, frame->ActionCancel), QDialog::Rejected);
    EXPECT_TRUE(frame->GetSelectedKeys().isEmpty());
}

TEST_F(CopyToChooserTest, OkBeforeAnyDataSourceIsBoundLeavesTheFormOpen)
{
    // Takes back the binding made in SetUp. The expected -1 comes from runDialog's fallback and
    // shows that OK did not close the dialog.
    frame->SetDataSource(nullptr);
    EXPECT_EQ(runDialog({}, frame->ActionOK), -1);
}

} // namespace
