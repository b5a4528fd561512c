/*
 * Triggers the chooser's OK and Cancel actions in a dialog and checks the keys and the dialog's
 * result, in the order the code needs: bind a data source, name the key field, select records,
 * then trigger.
 */
#include <QDialog>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"
#include "support/Data/DataFolder.h"
#include "support/Data/MemTableRows.h"

namespace {

// The chooser in its form, over rows whose keys are 1, none and 3.
struct ChooserForm {
    ChooserForm()
    {
        PrepareTestDataFolder();
        auto *layout = new QVBoxLayout(&form);
        chooser = new TFrameCustomDataSourceCopyTo(&form);
        layout->addWidget(chooser);
        rows = MakeMemTable(&form, "rows", {{"row_id", Data::FieldType::Integer}, {"contract_id", Data::FieldType::String}},
                            {{1, "O-1"}, {QVariant(), "O-2"}, {3, "O-3"}});
        source = new Data::DataSource(rows, &form);
        form.show();
    }
    // The form is the parent of the layout and thereby owns the chooser; the pointers below do not
    // own what they point to.
    QDialog form;
    TFrameCustomDataSourceCopyTo *chooser;
    Data::MemTable *rows;
    Data::DataSource *source;
};

TEST(CopyToChooser, OkGivesTheTickedKeysThatAreNotNullAndClosesTheForm)
{
    ChooserForm f;
    f.chooser->ActionOK->trigger();
    EXPECT_TRUE(f.form.isVisible()) << "without a data source OK leaves the form open";

    f.chooser->SetDataSource(f.source);
    f.chooser->KeyFieldName = "row_id";
    // Row 1 has a null key, so selecting rows 0, 1 and 2 yields the keys 1 and 3.
    f.chooser->cxGrid1DBTableView1->selectRecords({0, 1, 2});
    f.chooser->ActionOK->trigger();
    EXPECT_EQ(f.chooser->GetSelectedKeys(), QStringList({"1", "3"})) << "a row without a key is left out";
    EXPECT_EQ(f.form.result(), QDialog::Accepted);

    // Accepting hid the form, so it is shown again for Cancel.
    f.form.show();
    f.chooser->SetDataSource(f.source);
    EXPECT_TRUE(f.chooser->GetSelectedKeys().isEmpty()) << "binding again empties the keys";
    f.chooser->cxGrid1DBTableView1->selectRecords({2});
    f.chooser->ActionCancel->trigger();
    EXPECT_EQ(f.form.result(), QDialog::Rejected);
    EXPECT_TRUE(f.chooser->GetSelectedKeys().isEmpty()) << "Cancel collects nothing";
}

} // namespace
