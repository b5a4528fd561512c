/*
 * Drives two frames directly, without an import or export behind them: the one that edits date and
 * time formats, and the one that chooses columns from two lists. The tests set the widgets as a
 * user would, trigger the actions or change handlers, and read the result from the captions, the
 * enabled states and the frame's getters. Both fixtures prepare a data folder before a frame
 * exists and free the application settings afterwards, so a frame has to be gone by then.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Accounting/Screens/FrameLayoutFormatSettings.h"
#include "Accounting/Screens/FrameLayoutImportExport.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Store/AppSettings.h"
#include "support/Data/DataFolder.h"

namespace {

// The frames keep their layouts in the data folder.
class FormatSettingsFrame : public testing::Test {
protected:
    void SetUp() override { PrepareTestDataFolder(); }
    void TearDown() override { FreeAppSettings(); }
};

TEST_F(FormatSettingsFrame, ShowsTheReadersFormatsAndGivesBackTheEditedOnes)
{
    std::unique_ptr<TFrameLayoutFormatSettings> frame(Ui::Create<TFrameLayoutFormatSettings>());
    Data::TextDataDef def;
    def.formatSettings.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    def.formatSettings.timeFormat = QStringLiteral("HH:mm:ss");
    frame->SetDataDef(def);
    // The format box shows only the order of the parts, with slashes, while the separator has its
    // own box: dd.MM.yyyy appears as dd/mm/yyyy and a dot.
    EXPECT_EQ(frame->cxComboBoxShortDateFormat->currentText(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(frame->cxComboBoxDateSeparator->currentText(), QStringLiteral("."));

    frame->cxComboBoxShortDateFormat->setCurrentText(QStringLiteral("yyyy/mm/dd"));
    // The handler is called directly after the text is set. It proposes the separator that goes
    // with the order: a dash for year first, a slash for day first.
    frame->cxComboBoxShortDateFormatPropertiesChange();
    EXPECT_EQ(frame->cxComboBoxDateSeparator->currentText(), QStringLiteral("-"));
    frame->cxComboBoxShortDateFormat->setCurrentText(QStringLiteral("dd/mm/yyyy"));
    frame->cxComboBoxShortDateFormatPropertiesChange();
    EXPECT_EQ(frame->cxComboBoxDateSeparator->currentText(), QStringLiteral("/"));

    // Separators typed by hand override the proposed ones. The date keeps one dash of the two
    // typed, so dd/mm/yyyy gives dd-MM-yyyy, and HH:mm:ss with a dot gives HH.mm.ss.
    frame->cxComboBoxDateSeparator->setEditText(QStringLiteral("--"));
    frame->cxComboBoxTimeSeperator->setEditText(QStringLiteral("."));
    const Data::TextDataDef edited = frame->GetDataDef();
    EXPECT_EQ(edited.formatSettings.shortDateFormat, QStringLiteral("dd-MM-yyyy")) << "the first character of the separator";
    EXPECT_EQ(edited.formatSettings.timeFormat, QStringLiteral("HH.mm.ss"));
}

// The header names the file being imported as a link that opens it, where a link to a local
// path in ordinary markup stays plain text.
TEST_F(FormatSettingsFrame, TheHeadersFileNameIsALiveLink)
{
    std::unique_ptr<TFrameLayoutFormatSettings> frame(Ui::Create<TFrameLayoutFormatSettings>());
    const QString markup = QStringLiteral("Dates found.\n\n[URL=/srv/imports/dated.csv]/srv/imports/dated.csv[/URL]");
    frame->SetHeaderText(markup);
    const QString shown = frame->dxFormattedLabelHeaderText->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("<a href="))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/srv/imports/dated.csv")));
    EXPECT_EQ(frame->dxFormattedLabelHeaderText->markup(), markup) << "the markup reads back as it was given";
}

TEST_F(FormatSettingsFrame, OkKeepsItsOwnWidthAtTheRight)
{
    std::unique_ptr<TFrameLayoutFormatSettings> frame(Ui::Create<TFrameLayoutFormatSettings>());
    frame->resize(700, 400);
    frame->show();
    // The layout places the button only when events run, so its width and position are read after
    // this.
    QApplication::processEvents();
    EXPECT_LT(frame->cxButtonOK->width(), 250) << "not stretched across the dialog";
    EXPECT_GT(frame->cxButtonOK->mapTo(frame.get(), QPoint(0, 0)).x(), 350) << "at the right";
}

TEST_F(FormatSettingsFrame, AnEmptyHeaderTakesNoSpace)
{
    std::unique_ptr<TFrameLayoutFormatSettings> frame(Ui::Create<TFrameLayoutFormatSettings>());
    EXPECT_FALSE(frame->dxLayoutGroupHeader->isVisible());
    frame->SetHeaderText(QStringLiteral("[B]Check[/B]"));
    EXPECT_TRUE(frame->dxLayoutGroupHeader->isVisible());
    EXPECT_FALSE(frame->dxLayoutItemCancel->isVisible()) << "the window shows OK only";
}

class ColumnChooser : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        // The dialog around the chooser matters twice: the buttons group shows only inside one,
        // and the header links close it.
        window.setLayout(new QVBoxLayout);
        chooser = Ui::Create<TFrameLayoutImportExport>(&window);
        window.layout()->addWidget(chooser);
        const QStringList names{"a", "b", "c"};
        chooser->SetAvailableItems(names);
        chooser->SetIncludedItems(names);
        chooser->ActionListItemChoserUpdate();
    }
    void TearDown() override
    {
        // The window is a member and would delete its child only after TearDown, when the settings
        // are already freed, so the chooser is deleted here first.
        delete chooser;
        FreeAppSettings();
    }
    QStringList included() const { return chooser->GetIncludedItems(); }

    QDialog window;
    TFrameLayoutImportExport *chooser = nullptr;
};

TEST_F(ColumnChooser, TheActionsFollowTheLists)
{
    EXPECT_EQ(chooser->dxLayoutGroupAvailable->caption(), QStringLiteral("Available columns (3)"));
    EXPECT_EQ(chooser->dxLayoutGroupIncluded->caption(), QStringLiteral("Included columns (3)"));
    EXPECT_FALSE(chooser->ActionAvailableAdd->isEnabled()) << "nothing selected";
    EXPECT_TRUE(chooser->dxLayoutGroupButtons->isVisible()) << "shown inside a dialog";

    // The first row can only go down. Moving it turns a, b, c into b, a, c, and the current row
    // goes from 0 to 1 with it.
    chooser->cxListBoxIncluded->setCurrentRow(0);
    EXPECT_FALSE(chooser->ActionIncludedMoveUp->isEnabled());
    EXPECT_TRUE(chooser->ActionIncludedMoveDown->isEnabled());
    chooser->ActionIncludedMoveDown->trigger();
    EXPECT_EQ(included(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(chooser->cxListBoxIncluded->currentRow(), 1) << "the focus follows the moved item";
    chooser->cxListBoxIncluded->setCurrentRow(2);
    EXPECT_FALSE(chooser->ActionIncludedMoveDown->isEnabled());

    // All three names are included already, so adding them leaves three, and the selection is
    // cleared all the same.
    chooser->cxListBoxAvailable->selectAll();
    chooser->ActionAvailableAdd->trigger();
    EXPECT_EQ(included().size(), 3) << "no name twice";
    EXPECT_TRUE(chooser->cxListBoxAvailable->selectedItems().isEmpty());

    chooser->ActionIncludedClear->trigger();
    EXPECT_FALSE(chooser->ActionOK->isEnabled()) << "nothing to export";
    EXPECT_EQ(chooser->dxLayoutGroupIncluded->caption(), QStringLiteral("Included columns (0)"));
}

TEST_F(ColumnChooser, RemoveTakesOnlyTheFocusedItem)
{
    chooser->cxListBoxIncluded->selectAll();
    // This command moves the focus to b without selecting or clearing anything, so all three rows
    // stay selected and the test can tell focus from selection.
    chooser->cxListBoxIncluded->setCurrentRow(1, QItemSelectionModel::Current);
    chooser->ActionIncludedRemove->trigger();
    EXPECT_EQ(included(), (QStringList{"a", "c"}));
}

TEST_F(ColumnChooser, TheHeaderLinksRunTheirActions)
{
    chooser->ShowDefaultHeader();
    window.show();
    // The signal is emitted in place of a click. OK is tried first because a new dialog's result
    // is already Rejected: the Cancel check means something only after an Accepted.
    emit chooser->dxFormattedLabelHeader->ownerLinkActivated(0, QStringLiteral("OK"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    window.show();
    emit chooser->dxFormattedLabelHeader->ownerLinkActivated(1, QStringLiteral("Cancel"));
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

} // namespace
