/*
 * Drives a grid frame over a small in-memory ticket table and checks what it stores, shows, prints
 * and edits. Most tests build a frame, change it and destroy it, because a frame saves its
 * settings as it ends; the files left on disk, or a second frame opened on them, then show what
 * was kept. The fixture shares one owner, one table and one data source, and the owner's name ties
 * successive frames to the same files. The later tests turn to icon rules, the column form, record
 * cards and typing into cells.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "GridFixtures.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Grid/Table/GridIconSetRule.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/GridCustomizationForm.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Grid/Table/GridRulesManagerDialog.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"
#include "support/Fakes/SmallDisk.h"

namespace {

QString layoutFolder()
{
    return TDMFolderUtils().GetLayoutFolder();
}

// The frames are locals of the test bodies, so they end, and save, while the owner, table and
// source declared here are still alive. SetUp runs anew for each test.
class FrameQGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        // This name becomes both the settings folder and the file prefix. gridFile() and
        // printFile() spell it out, so the three must change together.
        owner.setObjectName(QStringLiteral("FrameEditorCustomer"));
        // Many tests expect a file to be absent, or read back what an earlier frame wrote. A
        // layout left by a previous test would upset both, so the whole folder goes.
        QDir(layoutFolder()).removeRecursively();
        // Nine rows give each of the three customers three tickets: BETA has serials 2, 5 and 8.
        // Net is 1000 times the serial number, so sorting by net descending shows 9 down to 1.
        // Expected values in the tests rest on this.
        FillTickets(tickets, 9);
        source.setDataSet(&tickets);
    }

    // What an owner does: make the frame, build its columns, bind the data and restore.
    std::unique_ptr<TFrameQGrid> openGrid()
    {
        // The columns must exist before RestoreLayout(), which applies the stored settings to
        // them. Every call gives a new frame with the same names, which stands for the same grid
        // being opened again.
        auto frame = std::make_unique<TFrameQGrid>(&owner);
        frame->setObjectName(QStringLiteral("FFrameQGridTickets"));
        InitQGridFromFields(frame.get(), frame->cxGridFrameQGridDBTableView1, &source);
        frame->SetDataSource(&source);
        frame->RestoreLayout();
        return frame;
    }

    // The path is put together by hand rather than asked of a frame, so a test can look for the
    // file after the frame has gone, and the frame's own naming is checked against something
    // independent.
    QString gridFile() const { return QDir(layoutFolder()).filePath(QStringLiteral("FrameEditorCustomer/FrameEditorCustomer_grid.ini")); }
    QString printFile() const { return QDir(layoutFolder()).filePath(QStringLiteral("FrameEditorCustomer/FrameEditorCustomer_print.bin")); }

    // The serial numbers in the order the view shows its data rows.
    static QList<int> shownSerials(const Ui::GridTableView *view)
    {
        // Group rows hold no record of their own and are left out. The serial is parsed from the
        // displayed text, and toInt() yields 0 for text that is not a plain number.
        QList<int> serials;
        const Ui::GridColumn *serial = view->findColumnByFieldName(QStringLiteral("serial_number"));
        for (int row = 0; row < view->visibleRowCount(); ++row)
            if (!view->isGroupRow(row))
                serials << view->displayText(row, serial).toInt();
        return serials;
    }

    QObject owner;
    Data::MemTable tickets;
    Data::DataSource source;
};

TEST_F(FrameQGridTest, SettingsFilesAreNamedAfterTheOwnerOrTheSettingsName)
{
    const QString folder = QDir(layoutFolder()).filePath(QStringLiteral("FrameEditorCustomer"));
    TFrameQGrid byOwner(&owner);
    EXPECT_EQ(byOwner.SettingsFolder(), folder);
    EXPECT_EQ(byOwner.LayoutFileName(), QDir(folder).filePath(QStringLiteral("FrameEditorCustomer_grid.ini")));
    EXPECT_EQ(byOwner.PrintFileName(), QDir(folder).filePath(QStringLiteral("FrameEditorCustomer_print.bin")));
    // SetUp removed the layout folder and nothing in this test makes it again, so the frame itself
    // must have created its settings folder by now.
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(byOwner.objectName().isEmpty());

    // A settings name replaces only the file prefix; the folder still comes from the owner.
    TFrameQGrid byName(&owner, QStringLiteral("CustomerContact"));
    EXPECT_EQ(byName.LayoutFileName(), QDir(folder).filePath(QStringLiteral("CustomerContact_grid.ini")));
    EXPECT_EQ(byName.PrintFileName(), QDir(folder).filePath(QStringLiteral("CustomerContact_print.bin")));

    // With neither an owner name nor a settings name there is nothing to form a file name from, so
    // both names stay empty and the folder is the layout folder itself. A settings name alone is
    // enough to get file names back.
    QObject unnamed;
    TFrameQGrid anonymous(&unnamed);
    EXPECT_EQ(anonymous.SettingsFolder(), layoutFolder());
    EXPECT_TRUE(anonymous.LayoutFileName().isEmpty());
    EXPECT_TRUE(anonymous.PrintFileName().isEmpty());
    TFrameQGrid anonymousNamed(&unnamed, QStringLiteral("TicketInbound"));
    EXPECT_EQ(anonymousNamed.LayoutFileName(), QDir(layoutFolder()).filePath(QStringLiteral("TicketInbound_grid.ini")));
}

TEST_F(FrameQGridTest, AnUnchangedGridWritesThePrintSettingsButNoLayout)
{
    // The frame is shown at a real size and its events are run before it closes, so that whatever
    // showing a grid does to it must not count as a changed layout.
    auto frame = openGrid();
    frame->resize(800, 400);
    frame->show();
    QApplication::processEvents();
    frame.reset();
    EXPECT_TRUE(QFile::exists(printFile()));
    EXPECT_FALSE(QFile::exists(gridFile()));
}

TEST_F(FrameQGridTest, ThePrintSettingsAreWrittenAgainOnlyWhenTheyChanged)
{
    // The file's identity: a write replaces the file by a new one.
    const auto fileId = [this] {
        // The inode number tells a replaced file from an untouched one even when size and contents
        // match. Zero stands for a missing file, which the assertion after the first close rules
        // out.
        struct stat info {};
        return ::stat(QFile::encodeName(printFile()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    openGrid().reset();
    const ino_t written = fileId();
    ASSERT_NE(written, ino_t(0));
    openGrid().reset();
    EXPECT_EQ(fileId(), written) << "a grid closed as it was opened leaves its print settings alone";
    // The temporary frame lives until the end of the full statement, so the title is assigned
    // first and the frame's end then saves it. Keeping the frame in a variable would delay the
    // write past the next check.
    openGrid()->dxComponentPrinterFrameQGrid->currentLink()->settings.reportTitle = QStringLiteral("Loads of the day");
    EXPECT_NE(fileId(), written) << "a change is written";
    EXPECT_EQ(openGrid()->dxComponentPrinterFrameQGrid->currentLink()->settings.reportTitle, QStringLiteral("Loads of the day"));
}

TEST_F(FrameQGridTest, ASortOrderPersistsAcrossARebuildUntilReset)
{
    {
        // Each braced block is one life of the grid. The closing brace destroys the frame and so
        // does the saving; the file checks have to stand outside the block.
        auto frame = openGrid();
        Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
        view->setSortOrder(view->findColumnByFieldName(QStringLiteral("net")), Ui::GridSortOrder::Descending);
    }
    ASSERT_TRUE(QFile::exists(gridFile()));
    {
        auto frame = openGrid();
        Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
        EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("net"))->sortOrder(), Ui::GridSortOrder::Descending);
        EXPECT_EQ(shownSerials(view), (QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
        // Undoing the change leaves the layout as it stood before the restore: nothing is written,
        // so the stored sorting comes back next time.
        view->clearSorting();
    }
    {
        auto frame = openGrid();
        Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
        // value(0) gives 0 for an empty list, so a view without rows fails the check instead of
        // reading past the end.
        EXPECT_EQ(shownSerials(view).value(0), 9);
        // ResetLayout() deletes both files and also puts the open view back to its designed state,
        // so the rows return to serial order without a new frame.
        frame->ResetLayout();
        EXPECT_FALSE(QFile::exists(gridFile()));
        EXPECT_FALSE(QFile::exists(printFile()));
        EXPECT_EQ(view->findColumnByFieldName(QStringLiteral("net"))->sortOrder(), Ui::GridSortOrder::None);
        EXPECT_EQ(shownSerials(view).value(0), 1);
    }
    // The frame saved again at its end, and the layout it saved is the designed one.
    EXPECT_FALSE(QFile::exists(gridFile()));
}

TEST_F(FrameQGridTest, GridResetKeepsTheFileThatTheNextRestoreLoads)
{
    {
        auto frame = openGrid();
        frame->cxGridFrameQGridDBTableView1->findColumnByFieldName(QStringLiteral("customer_id"))->visible = false;
        // Setting visible writes a plain field, which the view does not notice by itself;
        // columnsChanged() tells it to take up the new value.
        frame->cxGridFrameQGridDBTableView1->columnsChanged();
    }
    auto frame = openGrid();
    EXPECT_FALSE(frame->cxGridFrameQGridDBTableView1->findColumnByFieldName(QStringLiteral("customer_id"))->visible);
    // Unlike ResetLayout(), this action only puts the view back and leaves the stored file in
    // place.
    frame->GridReset->trigger();
    EXPECT_TRUE(frame->cxGridFrameQGridDBTableView1->findColumnByFieldName(QStringLiteral("customer_id"))->visible);
    frame.reset();
    ASSERT_TRUE(QFile::exists(gridFile()));
    // Had closing the reset grid stored its designed layout, the column would be visible here.
    // Finding it hidden shows that the file kept its old contents, not merely that it exists.
    EXPECT_FALSE(openGrid()->cxGridFrameQGridDBTableView1->findColumnByFieldName(QStringLiteral("customer_id"))->visible);
}

TEST_F(FrameQGridTest, AFilterChangeAloneIsNotStoredButTravelsWithAStoredLayout)
{
    {
        auto frame = openGrid();
        frame->cxGridFrameQGridDBTableView1->setFilterConditions({{QStringLiteral("customer_id"), {QStringLiteral("BETA")}}});
        EXPECT_EQ(frame->cxGridFrameQGridDBTableView1->filteredRecordCount(), 3);
    }
    EXPECT_FALSE(QFile::exists(gridFile()));
    {
        auto frame = openGrid();
        Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
        view->setFilterConditions({{QStringLiteral("customer_id"), {QStringLiteral("BETA")}}});
        // Grouping counts as a layout change, so this time the file is written and the filter goes
        // into it. The block before set the same filter without grouping and left no file.
        view->setGroupIndex(view->findColumnByFieldName(QStringLiteral("customer_id")), 0);
    }
    auto frame = openGrid();
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    EXPECT_EQ(view->filteredRecordCount(), 3);
    // A stored grouping comes back with every group expanded: one group row and its three rows.
    EXPECT_EQ(view->groupedColumnCount(), 1);
    EXPECT_EQ(view->visibleRowCount(), 4);
    EXPECT_EQ(shownSerials(view), (QList<int>{2, 5, 8}));
}

TEST_F(FrameQGridTest, ALayoutOfAnotherGridAddsItsColumnsAndRemovesNone)
{
    // The other grid's fifth column is one this grid lacks.
    Data::MemTable other;
    // No rows are added, since only the column definitions matter here. The first four fields
    // match those of the ticket table.
    other.addFieldDef(QStringLiteral("serial_number"), Data::FieldType::Integer);
    other.addFieldDef(QStringLiteral("ticket_date"), Data::FieldType::DateTime);
    other.addFieldDef(QStringLiteral("customer_id"), Data::FieldType::String, 20);
    other.addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
    other.addFieldDef(QStringLiteral("carrier_id"), Data::FieldType::String, 20);
    other.open();
    Data::DataSource otherSource(&other);
    const QString otherFile = QDir(layoutFolder()).filePath(QStringLiteral("other_grid.ini"));
    {
        TFrameQGrid frame(&owner, QStringLiteral("Other"));
        frame.setObjectName(QStringLiteral("FFrameQGridTickets"));
        InitQGridFromFields(&frame, frame.cxGridFrameQGridDBTableView1, &otherSource);
        frame.RestoreLayout();
        // Column numbers start at zero, so this is carrier_id. The width gives the layout a
        // difference from the designed one before it is saved.
        frame.cxGridFrameQGridDBTableView1->column(4)->width = 222;
        frame.SaveLayout(otherFile);
    }
    ASSERT_TRUE(QFile::exists(otherFile));
    auto frame = openGrid();
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    const int before = view->columnCount();
    // Four columns become five: the four shared ones are matched by name and carrier_id is added.
    frame->RestoreLayout(otherFile);
    EXPECT_EQ(view->columnCount(), before + 1);
    EXPECT_NE(view->findColumnByFieldName(QStringLiteral("carrier_id")), nullptr);
    EXPECT_NE(view->findColumnByFieldName(QStringLiteral("customer_id")), nullptr);
    // The opened file does not become the frame's own.
    EXPECT_EQ(frame->LayoutFileName(), gridFile());
}

TEST_F(FrameQGridTest, AMissingSettingsFolderFallsBackToTheLayoutFolderAndKeepsFormedNames)
{
    TFrameQGrid frame(&owner);
    const QString formed = frame.LayoutFileName();
    // No folder can be made under /proc, even with full rights, so the frame can neither find nor
    // create this one. The file names were formed at construction and are kept as full paths, not
    // formed again from the new folder.
    frame.SetSettingsFolder(QStringLiteral("/proc/no-such/folder"));
    EXPECT_EQ(frame.SettingsFolder(), layoutFolder());
    EXPECT_EQ(frame.LayoutFileName(), formed);
}

TEST_F(FrameQGridTest, WithoutALayoutFileNameOnlyThePrintSettingsAreKept)
{
    // A file is planted where the grid would keep its layout, to show that the frame neither
    // writes nor deletes it once its layout name is empty. Its text is 7 bytes long, six
    // characters and a line feed, which is the size checked after saving.
    QFile stray(gridFile());
    QDir().mkpath(QFileInfo(gridFile()).absolutePath());
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("[View]\n");
    stray.close();
    auto frame = openGrid();
    // The name is cleared only after openGrid() has restored. The print file name is separate and
    // stays set, so SaveLayout() and ResetLayout() still act on that file.
    frame->SetLayoutFileName(QString());
    frame->cxGridFrameQGridDBTableView1->setSortOrder(frame->cxGridFrameQGridDBTableView1->column(0), Ui::GridSortOrder::Descending);
    frame->SaveLayout();
    EXPECT_EQ(QFileInfo(gridFile()).size(), 7);
    EXPECT_TRUE(QFile::exists(printFile()));
    frame->ResetLayout();
    EXPECT_FALSE(QFile::exists(printFile()));
    EXPECT_TRUE(QFile::exists(gridFile()));
}

TEST_F(FrameQGridTest, APrintLinkTakesTheDocumentNameAndTheDefaultSettings)
{
    TFrameQGrid frame(&owner);
    // The name has to be set before RestoreLayout(), which makes the print link and copies the
    // name into its header and PDF title.
    frame.DocumentName = QStringLiteral("Truck Table");
    frame.RestoreLayout();
    // This pointer is good only until the second RestoreLayout() below, which puts another link in
    // its place; after that the link has to be asked for again.
    const Ui::GridPrintLink *link = frame.dxComponentPrinterFrameQGrid->currentLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(frame.dxComponentPrinterFrameQGrid->linkCount(), 1);
    EXPECT_EQ(link->settings.pageHeaderLeft, QStringList{QStringLiteral("Truck Table")});
    EXPECT_EQ(link->settings.pdfTitle, QStringLiteral("Truck Table"));
    EXPECT_EQ(link->settings.pageFooterLeft, QStringList{QStringLiteral("[Date & Time Printed]")});
    EXPECT_EQ(link->settings.pageFooterCenter, QStringList{QStringLiteral("[Machine Name]")});
    EXPECT_EQ(link->settings.pageFooterRight, QStringList{QStringLiteral("[Page # of Pages #]")});
    EXPECT_FALSE(link->settings.footersOnEveryPage);
    // A second restore replaces the link rather than adding one.
    frame.RestoreLayout();
    EXPECT_EQ(frame.dxComponentPrinterFrameQGrid->linkCount(), 1);
}

// A narrow table prints across the page, not as captions run together at its left edge.
TEST_F(FrameQGridTest, APrintedTableSpreadsItsColumnsAcrossThePage)
{
    for (int rows : {0, 3}) {
        // The table is declared before the frame so that it outlives it. The source belongs to the
        // fixture, so it is pointed back at tickets at the end of the round, before this table
        // goes.
        Data::MemTable few;
        FillTickets(few, rows);
        source.setDataSet(&few);
        auto frame = openGrid();
        const QString file = QDir(layoutFolder()).filePath(QStringLiteral("narrow.pdf"));
        frame->dxComponentPrinterFrameQGrid->currentLink()->exportToPdf(file);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None) << rows;
        const QString text = pdf.getAllText(0).text();
        const QStringList headers = Ui::CollectGridExportTable(frame->cxGridFrameQGridDBTableView1, false).headers;
        ASSERT_GE(headers.size(), 3);
        const QString first = headers.first(), last = headers.last();
        // The search for the last caption starts behind the end of the first one, so a match
        // inside the first caption cannot be taken for it.
        const qsizetype at = text.indexOf(last, text.indexOf(first) + first.size());
        ASSERT_GE(at, 0) << text.toStdString();
        const QRectF lastCaption = pdf.getSelectionAtIndex(0, int(at), int(last.size())).boundingRectangle();
        // Both values are in points. On a page 600 points wide, for example, the last caption must
        // end beyond 450; captions packed at the left edge would end well short of that.
        EXPECT_GT(lastCaption.right(), 0.75 * pdf.pagePointSize(0).width()) << rows << " rows";
        source.setDataSet(&tickets);
    }
}

TEST_F(FrameQGridTest, StoredPrintSettingsComeBackAndADamagedFileReachesTheCaller)
{
    {
        TFrameQGrid frame(&owner);
        frame.RestoreLayout();
        frame.dxComponentPrinterFrameQGrid->currentLink()->settings.orientation = QPageLayout::Landscape;
    }
    {
        TFrameQGrid frame(&owner);
        frame.RestoreLayout();
        EXPECT_EQ(frame.dxComponentPrinterFrameQGrid->currentLink()->settings.orientation, QPageLayout::Landscape);
    }
    // The file is damaged only after both frames have closed, because a closing frame may write it
    // again. The frame that reads it must let the error out of RestoreLayout() rather than fall
    // back to default settings.
    QFile damaged(printFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a print stream");
    damaged.close();
    TFrameQGrid frame(&owner);
    EXPECT_THROW(frame.RestoreLayout(), VdError);
}

// The print settings on a full disk: the file saved before stays whole, never cut to nothing.
TEST_F(FrameQGridTest, OnAFullDiskThePrintSettingsSavedBeforeStay)
{
    const QString folder = QFileInfo(printFile()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    SmallDisk disk(folder, 256);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    {
        TFrameQGrid frame(&owner);
        frame.RestoreLayout();
        frame.dxComponentPrinterFrameQGrid->currentLink()->settings.orientation = QPageLayout::Landscape;
    }
    // The size is taken while the first save is the only one, before the disk is filled, and
    // serves as the measure for the file after the failed save.
    const qint64 saved = QFileInfo(printFile()).size();
    ASSERT_GT(saved, 0);
    disk.fill();
    {
        TFrameQGrid frame(&owner);
        frame.RestoreLayout();
        // Portrait differs from the stored Landscape, so closing this frame really tries to write.
        // The write fails for lack of room, and the frame must still end without an exception
        // leaving its destructor.
        frame.dxComponentPrinterFrameQGrid->currentLink()->settings.orientation = QPageLayout::Portrait;
    }
    disk.free();
    EXPECT_EQ(QFileInfo(printFile()).size(), saved);
    TFrameQGrid frame(&owner);
    EXPECT_NO_THROW(frame.RestoreLayout());
    // Size alone would not show which settings survived; reading Landscape back proves that the
    // first save is still there in full.
    EXPECT_EQ(frame.dxComponentPrinterFrameQGrid->currentLink()->settings.orientation, QPageLayout::Landscape);
}

} // namespace

namespace {

TEST_F(FrameQGridTest, AnIconSetRuleGivesEachCellTheIconOfTheLastStopItsValueMeets)
{
    auto frame = openGrid();
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    // The column count is one past the last valid index, and such an index yields no rule.
    EXPECT_EQ(frame->AddIconSetRule(view->columnCount()), nullptr);
    view->applyBestFit();
    const int plainWidth = view->column(0)->width;
    Ui::GridIconSetRule *rule = frame->AddIconSetRule(0); // serial_number
    ASSERT_NE(rule, nullptr);
    // Read from the last stop down, as a spreadsheet's icon set does: the first stop only names
    // the lowest icon, whatever its value.
    rule->stops = {{7}, {2}, {5}};
    view->iconSetRulesChanged();
    view->applyBestFit();
    EXPECT_GT(view->column(0)->width, plainWidth) << "fitting leaves room for the icons";
    // With stops 7, 2, 5 the value 4 fails 5 but meets 2, so it gets icon 1. The value 1 fails
    // both and falls to icon 0, although it is below the first stop's 7, and 7 already meets 5, so
    // it gets icon 2. Empty and non-numeric values get -1, no icon.
    struct Case {
        QVariant value;
        int icon;
    } cases[] = {{1, 0}, {-3, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {70, 2}, {QVariant(), -1}, {QStringLiteral("x"), -1}};
    for (const Case &c : cases)
        EXPECT_EQ(rule->iconIndexFor(c.value), c.icon) << c.value.toString().toStdString();

    QAbstractItemModel *model = view->table()->model();
    // Copies of one QIcon share a cache key, so equal keys mean the same icon. Rows start at zero
    // and the view is unsorted, so row 0 holds serial 1 and row 6 holds serial 7.
    auto iconKey = [&](int row) { return model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>().cacheKey(); };
    // Serial numbers 1, 2 and 4, 5 and 7: red, amber, green.
    EXPECT_NE(iconKey(0), iconKey(1));
    EXPECT_EQ(iconKey(1), iconKey(3));
    EXPECT_NE(iconKey(3), iconKey(4));
    EXPECT_EQ(iconKey(4), iconKey(6));
    EXPECT_TRUE(model->data(model->index(0, 3), Qt::DecorationRole).isNull()) << "other columns show no icon";

    Ui::GridRulesManagerDialog manager(view, frame.get());
    ASSERT_EQ(manager.list()->count(), 1);
    // The stops are listed in the order they were given, not sorted.
    EXPECT_EQ(manager.list()->item(0)->text(), QStringLiteral("Icon set 3TrafficLights1 on serial_number: 7, 2, 5"));
    EXPECT_FALSE(manager.deleteButton()->isEnabled());
    // Deleting needs a chosen row; the button is disabled until then. The click removes the rule
    // from the view itself, so the list, the rule count and the cell icons all change.
    manager.list()->setCurrentRow(0);
    manager.deleteButton()->click();
    EXPECT_EQ(manager.list()->count(), 0);
    EXPECT_EQ(view->iconSetRuleCount(), 0);
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
}

} // namespace

namespace {

TEST_F(FrameQGridTest, TheCustomizationFormShowsAndHidesColumnsAtOnce)
{
    auto frame = openGrid();
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    frame->GridCustomize->trigger();
    // The action makes the form as a child of the view, which is how it is found here.
    auto *form = view->findChild<Ui::GridCustomizationForm *>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->list()->count(), view->columnCount());
    // The columns of fields without labels are listed by their names read as words.
    QStringList listed;
    for (int i = 0; i < form->list()->count(); ++i)
        listed << form->list()->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"Serial Number", "Ticket Date", "Customer ID", "Net"}));
    // Entries stand in column order, so entry 2 is column 2, customer_id. Both the column's own
    // flag and the table's hidden state are checked, with no event processing or closing of the
    // form in between.
    form->list()->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(view->column(2)->visible);
    EXPECT_TRUE(view->table()->isColumnHidden(2));
    form->list()->item(2)->setCheckState(Qt::Checked);
    EXPECT_FALSE(view->table()->isColumnHidden(2));
    form->close();
}

} // namespace

namespace {

// A ticket list holds a day's rows and its layout level is one choice among three: the cards of
// its record views, a widget each, are made only when they are shown, from the list as it is then.
TEST_F(FrameQGridTest, TheLayoutLevelMakesItsCardsOnlyWhenTheyAreShown)
{
    auto frame = openGrid();
    frame->resize(1000, 600);
    frame->show();
    Ui::GridLayoutView *layout = frame->cxGridFrameQGridDBLayoutView1;
    // Cards are recognised by object names ending in Card and a number. The search runs afresh at
    // each call, so every count reflects the widgets present at that moment.
    const auto cards = [&] { return layout->findChildren<QFrame *>(QRegularExpression(QStringLiteral("Card\\d+$"))).size(); };
    // Events are run before each count, so that any card building put off to the event loop would
    // have happened and a count of zero means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(cards(), 0) << "the table level is the one shown";
    tickets.appendRecord({10, QDateTime(QDate(2024, 3, 6), QTime(7, 0)), QStringLiteral("ACME"), 18000});
    QCoreApplication::processEvents();
    EXPECT_EQ(cards(), 0);

    // With the table and card levels hidden, the layout level is the one left to become active.
    frame->cxGridFrameQGrid->setLevelVisible(frame->cxGridFrameQGridLevelDBTableView, false);
    frame->cxGridFrameQGrid->setLevelVisible(frame->cxGridFrameQGridLevelDBCardView, false);
    ASSERT_EQ(frame->cxGridFrameQGrid->activeView(), static_cast<QWidget *>(layout));
    QCoreApplication::processEvents();
    EXPECT_EQ(cards(), 0) << "one record at a time needs no cards";
    layout->setViewMode(Ui::GridLayoutView::ViewMode::MultiRow);
    QCoreApplication::processEvents();
    // Nine rows from the fixture and the one appended make ten.
    EXPECT_EQ(cards(), 10) << "every row of the list, the one added while hidden too";
}

} // namespace

namespace {

// A site clicks a cell once and types: the editor opens with the first key typed, whether the
// grid opens its editor on a click or not, and the record holds every key.
TEST_F(FrameQGridTest, TypingOnAClickedCellStartsItsEditorWithTheKeyTyped)
{
    auto frame = openGrid();
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    frame->resize(700, 400);
    frame->show();
    frame->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, and the
    // keys below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTableView *table = view->table();
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate editor" : "editor on demand");
        view->options.immediateEditor = immediate;
        view->optionsChanged();
        const int customer = int(view->columns().indexOf(view->findColumnByFieldName(QStringLiteral("customer_id"))));
        for (const int row : {2, 2}) { // a row not current yet, then the current one
            const QModelIndex cell = table->model()->index(row, customer);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
            QApplication::processEvents();
            // The focus widget is asked for again at every key, because the first key opens an
            // editor that takes the focus; the rest must go to the editor, not the table.
            for (const char key : QByteArray("ZETA"))
                QTest::keyClick(QApplication::focusWidget(), key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            // Leaving the cell may or may not have posted the record already, so it is posted here
            // only if it is still being edited.
            if (tickets.isEditing())
                tickets.post();
            // Record numbers start at one, so row 2 of the table is record 3.
            EXPECT_EQ(tickets.recNo(), 3);
            EXPECT_EQ(tickets.fieldByName(QStringLiteral("customer_id"))->asString().toStdString(), "ZETA");
            // The original customer is put back so that the next round has to type ZETA in anew; a
            // value left over from this round would let a failed edit pass.
            tickets.edit();
            tickets.fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("CORA"));
            tickets.post();
        }
    }
    // The frame goes while shown, straight after the typing, as a window closed at once.
}

} // namespace
