/*
 * Drives the reports page through its real widgets and actions, against a temporary folder of
 * layouts and a ticket table. The fixture writes the SQL statements, the dataset names and the
 * default table first; a test then adds tickets and layouts, opens the page, clicks a tree node
 * and checks the grid, the actions or the texts of the prepared report. That order matters,
 * because a page shows what lies on disk and in the settings when it opens, and later files reach
 * it only through its folder monitor or another load. The tests are parameterised, so they run
 * against both ticket engines. Main form, rights check and Excel default are process-wide and are
 * put back after a test.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>
#include <QTest>
#include <QTreeWidget>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Reports/Screens/FrameLayoutFastReport.h"
#include "RunnerFixture.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "support/Operator/DesignerCloser.h"
#include "support/TestEnvironment.h"
#include "support/WaitFor.h"

namespace {

// &#34; is the XML character reference for a double quote. The expression sits inside the layout's
// XML, so a plain quote could end the attribute early; once parsed it reads [Loads."customer_id"].
const QByteArray LoadsBand = "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" DataSetName=\"Loads\">"
                             + Memo("Customer", "[Loads.&#34;customer_id&#34;]") + "</TfrxMasterData>";
// The three memos start out with the text "x", so a test can tell whether the page has replaced
// them: an "x" left in the prepared report means a memo was not filled.
const QByteArray PeriodTitle = "<TfrxReportTitle Name=\"Title\" Top=\"0\" Height=\"20\">" + Memo("StartDate", "x", 0) + Memo("EndDate", "x", 200)
                               + Memo("ReportPeriod", "x", 400, 0, 300) + "</TfrxReportTitle>";

// Holds one page at a time. Helpers such as node(), click() and reportTexts() work on the current
// page, so openPage() has to come before them, while layouts, SQL files and rights are best
// prepared before it.
class ReportsPage : public RunnerFixture {
protected:
    void SetUp() override
    {
        RunnerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here; otherwise the writes below would run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The date filter's clause names the ticket table t1.
        writeSql("Loads", "SELECT t1.serial_number, t1.ticket_number, t1.customer_id, t1.net FROM \"&table_name\" t1 &where_clause "
                          "ORDER BY t1.serial_number");
        // The site's own figure: a credit of a tenth of the net.
        writeSql("Sums", "SELECT t1.ticket_number, t1.customer_id, (0 - t1.net) / 10.0 AS net_3 FROM \"&table_name\" t1 &where_clause ORDER BY t1.serial_number");
        // Holds two text columns and no quantity, which gives the footer test a column without a
        // total.
        writeSql("Plain", "SELECT t1.customer_id, t1.truck_id FROM \"&table_name\" t1 &where_clause ORDER BY t1.serial_number");
        // Lists the datasets by name. A test that brings its own statement has to rewrite this
        // whole file with its name added, before it opens the page.
        writeFile(reports.filePath("FastReport.ini"), "[UserName]\nLoads=Loads\nSums=Sums\nPlain=Plain\n");
        RegisterReportScreens();
        // The site weighs into tickets_a: the page starts on it.
        TWeighOutSettings settings;
        settings.DefaultTicketTable = "tickets_a";
        settings.Save();
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, so it does not outlive what the base
        // releases. The three calls after it reset global state that would otherwise leak into the
        // next test.
        page.reset();
        Ui::SetMainForm(nullptr);
        TFrameLayoutFastReport::SetRightsCheck(nullptr);
        TDMFastReportTicket::SetExcelAvailableDefault(true);
        RunnerFixture::TearDown();
    }

    // Opens the page as the reports tile does.
    TFrameLayoutFastReport *openPage()
    {
        TTileScreenContext context;
        context.mainWindow = &mainWindow;
        // The lookup by class name works only after RegisterReportScreens() has run in SetUp.
        const TTileScreen *screen = TileScreens::Find("TFrameLayoutFastReport");
        // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in
        // a function that returns a pointer.
        EXPECT_NE(screen, nullptr);
        // The new page is built before reset() deletes the old one, so two pages would exist for a
        // moment. Tests that open a second page therefore call page.reset() first.
        page.reset(static_cast<TFrameLayoutFastReport *>(screen->create(context)));
        return page.get();
    }

    // Six tickets of three customers on one day.
    void addSixTickets()
    {
        // The nets add up to 5 * 2000 + 2345 = 12345; the odd last figure gives the footer total
        // digits that a row count or a single row could not produce. By customer there are three
        // rows for ACME, two for BOLT and one for CRANE.
        const struct {
            const char *customer;
            int net;
        } rows[] = {{"ACME", 2000}, {"BOLT", 2000}, {"ACME", 2000}, {"CRANE", 2000}, {"BOLT", 2000}, {"ACME", 2345}};
        int serial = 1;
        for (const auto &row : rows) {
            // Serials run from 1 to 6 and ticket numbers from 1001 to 1006, at 10:01 to 10:06 on
            // the same day. The parameter :w is used twice, so gross equals net and tare is 0.
            db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, customer_id, truck_id, gross, tare, net, ticket_date, "
                          "ticket_date_date) VALUES (:s, :n, { fn CONVERT(:u, uuid) }, :c, 'T1', :w, 0, :w, :d, :dd)",
                          {serial, 1000 + serial, newUuid(), QString::fromLatin1(row.customer), row.net,
                           QDateTime(day, QTime(10, serial)), day});
            ++serial;
        }
    }

    QStringList topCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < page->dxTreeViewControl1->topLevelItemCount(); ++i)
            captions << page->dxTreeViewControl1->topLevelItem(i)->text(0);
        return captions;
    }
    QTreeWidgetItem *node(const QString &caption) const
    {
        // Searches the folders too, with the exact caption. If two nodes share a caption the first
        // match wins, so tests give their layouts distinct names.
        const auto found = page->dxTreeViewControl1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks a node as the user does.
    void click(const QString &caption)
    {
        QTreeWidgetItem *item = node(caption);
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_NE(item, nullptr) << caption.toStdString();
        page->dxTreeViewControl1->setCurrentItem(item);
        // Setting the current item from code does not raise itemClicked, so the signal is emitted
        // by hand. No mouse event takes part, which is why the test of the first click sends real
        // ones instead.
        emit page->dxTreeViewControl1->itemClicked(item, 0);
    }
    // Marks the tree's nodes; a rebuild loses the mark.
    void markTree() { page->dxTreeViewControl1->topLevelItem(0)->setData(0, Qt::UserRole + 7, true); }
    bool treeRebuilt() const
    {
        QTreeWidgetItem *first = page->dxTreeViewControl1->topLevelItem(0);
        // The mark lives on the first top-level item, so new items come without it. An empty tree
        // counts as rebuilt too, and markTree() needs at least one node to mark.
        return !first || !first->data(0, Qt::UserRole + 7).toBool();
    }
    // The texts of the page's prepared report, page after page.
    QStringList reportTexts() const
    {
        QStringList texts;
        // Reads the pages as they were last prepared and does not prepare them itself. A test that
        // expects new texts relies on the page having prepared the report again, or calls
        // prepareReport() first.
        for (const auto &prepared : page->FReportModule->frxReport1->preparedPages())
            for (const auto &item : prepared.items)
                if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
                    texts << item.text;
        return texts;
    }
    QStringList customersInReport() const
    {
        QStringList customers;
        // Keeps one entry per printed row, in print order and with repeats: the six tickets give
        // ACME, BOLT, ACME, CRANE, BOLT, ACME. Other texts, such as titles, are passed over.
        for (const QString &text : reportTexts())
            if (text == "ACME" || text == "BOLT" || text == "CRANE")
                customers << text;
        return customers;
    }

    const QDate day{2026, 3, 14};
    QWidget mainWindow;
    // Declared after mainWindow, so it is also destroyed before it, should TearDown not have
    // released it already.
    std::unique_ptr<TFrameLayoutFastReport> page;
};

TEST_P(ReportsPage, TheTreeListsReportsBeforeFoldersAndEveryFolderGetsANode)
{
    writeLayout("top.fr3", LoadsBand);
    QDir(reports.path()).mkpath("B");
    QDir(reports.path()).mkpath("A");
    writeLayout("A/x.fr3", LoadsBand);
    openPage();
    // Made B before A: the tree lists by name, whatever order the folder keeps.
    EXPECT_EQ(topCaptions(), (QStringList{"top", "A", "B"}));
    ASSERT_NE(node("A"), nullptr);
    ASSERT_EQ(node("A")->childCount(), 1);
    EXPECT_EQ(node("A")->child(0)->text(0), "x");
    EXPECT_EQ(node("B")->childCount(), 0);
    // Folders take an entry as well as layouts: top, A, x and B make four.
    EXPECT_EQ(page->FReportPaths.size(), 4u);
}

TEST_P(ReportsPage, RightAfterOpeningTheFirstNodeIsSelectedButNothingIsLoaded)
{
    writeLayout("top.fr3", LoadsBand);
    openPage();
    ASSERT_EQ(page->dxTreeViewControl1->selectedItems().size(), 1);
    EXPECT_EQ(page->dxTreeViewControl1->selectedItems().first()->text(0), "top");
    // Highlighting and loading are separate states: the tree already shows a selection, yet the
    // module holds no file, and the filter and the output actions wait for a click.
    EXPECT_TRUE(page->FReportModule->ReportFileName.isEmpty());
    EXPECT_FALSE(page->FDateFilter->isEnabled());
    for (QAction *action : {page->ActionPrint, page->ActionPreview, page->ActionDOCExport, page->ActionODSExport, page->ActionODTExport,
                            page->ActionPDFExport, page->ActionXLSExport, page->ActionPDFEmail})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(page->FDateFilter->dxLayoutGroupTicketState->isVisible());
}

// The report highlighted as the page opens is taken by a click on it, as the site clicks it
// with the mouse: its days fill the grid and its preview and exports come alive; a second click
// on it leaves it loaded.
TEST_P(ReportsPage, AClickOnTheReportHighlightedAtTheOpeningLoadsIt)
{
    addSixTickets();
    writeLayout("sums.fr3", "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" DataSetName=\"Sums\">"
                                + Memo("Customer", "[Sums.&#34;customer_id&#34;]") + "</TfrxMasterData>");
    writeLayout("top.fr3", LoadsBand);
    openPage();
    // Placed in a shown window so that the tree has real geometry; the click position below is
    // computed from it.
    page->setParent(&mainWindow);
    mainWindow.resize(1366, 768);
    page->resize(1366, 768);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QTreeWidget *tree = page->dxTreeViewControl1;
    ASSERT_EQ(tree->selectedItems().size(), 1);
    // The same item serves both clicks, so loading a report must not rebuild the tree; that would
    // leave this pointer dangling.
    QTreeWidgetItem *highlighted = tree->selectedItems().first();
    ASSERT_EQ(highlighted->text(0), "sums");
    // The loop variable hides the fixture's click() helper inside this loop, where real mouse
    // events are wanted anyway.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        // visualItemRect() answers in viewport coordinates, so the event has to go to the viewport
        // and not to the tree widget itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(highlighted).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->FReportModule->ReportFileName == reports.filePath("sums.fr3"); }, 5000))
            << "loaded: " << page->FReportModule->ReportFileName.toStdString();
        EXPECT_TRUE(page->ActionPreview->isEnabled());
        ASSERT_NE(page->FFilterTable, nullptr);
        EXPECT_EQ(page->FFilterTable->recordCount(), 6);
    }
    // Takes the page out of the window's children again, which leaves the fixture's pointer as its
    // only owner.
    page->setParent(nullptr);
}

TEST_P(ReportsPage, AnEmptyOrMissingFolderGivesAnEmptyTreeWithoutAMessage)
{
    openPage();
    EXPECT_EQ(page->dxTreeViewControl1->topLevelItemCount(), 0);
    // An existing folder is watched even while it is empty; the missing folder further down gets
    // no monitor.
    EXPECT_NE(page->FFolderMonitor, nullptr);
    // Calls the click handler with no node in the tree: it has to cope with an empty selection and
    // load nothing.
    page->dxTreeViewControl1Click();
    EXPECT_TRUE(page->FReportModule->ReportFileName.isEmpty());
    page.reset();

    // A folder that is gone: the folder dialog opens, and cancelling it leaves the page bare.
    module->SetFastReportFolderName(reports.filePath("gone"));
    // Remembers how many messages came before, so that mid(before) compares just those raised by
    // this opening.
    const qsizetype before = answerer->texts().size();
    FileDialogAnswer files;
    openPage();
    EXPECT_EQ(files.shown.size(), 1);
    EXPECT_EQ(page->dxTreeViewControl1->topLevelItemCount(), 0);
    EXPECT_EQ(page->FFolderMonitor, nullptr);
    // Only the report module's own word on its datasets file, which lives in that folder.
    EXPECT_EQ(answerer->texts().mid(before), QStringList{QStringLiteral("The file \"%1\" does not exist.").arg(reports.filePath("gone/FastReport.ini"))});

    // Choosing a folder now reloads the tree, but nothing watches it.
    writeLayout("top.fr3", LoadsBand);
    // The answer is set before the action is triggered, because the dialog is answered while
    // trigger() is still running.
    files.choose(reports.path());
    page->ActionFolderSelect->trigger();
    EXPECT_EQ(topCaptions(), QStringList{"top"});
    EXPECT_EQ(module->GetFastReportFolderName(), reports.path());
    EXPECT_EQ(page->FFolderMonitor, nullptr);
}

TEST_P(ReportsPage, TheTreeFollowsLayoutsAddedAndRemovedButNotOtherFilesOrRenames)
{
    writeLayout("top.fr3", LoadsBand);
    QDir(reports.path()).mkpath("A");
    openPage();

    markTree();
    writeFile(reports.filePath("notes.txt"), "x");
    QFile::rename(reports.filePath("top.fr3"), reports.filePath("renamed.fr3"));
    // That nothing happens cannot be waited for as a condition, so the test gives the monitor a
    // fixed time to react and then looks for the mark.
    QTest::qWait(400);
    EXPECT_FALSE(treeRebuilt());
    // The tree still shows the old caption although the file now has another name; the rebuild
    // caused by the next added layout brings "renamed" in.
    EXPECT_NE(node("top"), nullptr);

    // The upper-case extension checks that layouts are recognised regardless of case. Adding one
    // in a subfolder also shows that the monitor looks below the top folder.
    writeLayout("A/y.FR3", LoadsBand);
    ASSERT_TRUE(WaitFor([&] { return node("y") != nullptr; }));
    ASSERT_EQ(page->dxTreeViewControl1->selectedItems().size(), 1);
    EXPECT_EQ(page->dxTreeViewControl1->selectedItems().first()->text(0), "y");
    EXPECT_NE(node("renamed"), nullptr);

    QFile::remove(reports.filePath("A/y.FR3"));
    EXPECT_TRUE(WaitFor([&] { return node("y") == nullptr; }));
}

TEST_P(ReportsPage, WhileTheDesignerIsOpenANewLayoutRebuildsTheTreeWithoutSelecting)
{
    writeLayout("top.fr3", LoadsBand);
    openPage();
    // The checked state of the module's action stands for an open designer, so no designer window
    // is needed here.
    page->FReportModule->ActionReportDesigner->setChecked(true);
    markTree();
    writeLayout("new.fr3", LoadsBand);
    ASSERT_TRUE(WaitFor([&] { return node("new") != nullptr; }));
    EXPECT_TRUE(treeRebuilt());
    // With the designer closed the new node would be selected, as the previous test expects; here
    // the selection has to stay empty.
    EXPECT_TRUE(page->dxTreeViewControl1->selectedItems().isEmpty());
    page->FReportModule->ActionReportDesigner->setChecked(false);
}

TEST_P(ReportsPage, DesigningUnderANewNameSelectsItsNodeOrSaysItIsOutsideTheFolder)
{
    const QString layout = writeLayout("top.fr3", LoadsBand);
    QTemporaryDir elsewhere;
    const struct {
        QString savedAs;
        bool told;
    } cases[] = {{reports.filePath("copy.fr3"), false}, {elsewhere.filePath("away.fr3"), true}};
    for (const auto &c : cases) {
        openPage();
        click("top");
        // Saved under another name in the designer: the module holds that file afterwards.
        DesignerCloser closer([&](Report::LayoutDesigner &designer) { designer.document().saveAs(c.savedAs); });
        // Counted per round, so the message of one case cannot be taken for that of the other.
        const qsizetype before = answerer->texts().size();
        page->ActionReportDesigner->trigger();
        // The designer opens on the clicked file; the new name counts only from saveAs() on, as
        // the next check shows.
        EXPECT_EQ(closer.opened(), QStringList{layout});
        EXPECT_EQ(page->FReportModule->ReportFileName, c.savedAs);
        EXPECT_EQ(answerer->texts().size() > before, c.told) << c.savedAs.toStdString();
        if (c.told)
            EXPECT_EQ(answerer->texts().last(), "The Report was not saved in the default folder so it is not visible in the Report tree.");
        else
            EXPECT_EQ(page->dxTreeViewControl1->selectedItems().value(0) ? page->dxTreeViewControl1->selectedItems().first()->text(0) : "",
                      "copy");
        page.reset();
        // Removes the first round's copy, so the second page opens on top.fr3 alone. In the second
        // round there is nothing to delete and the call simply returns false.
        QFile::remove(reports.filePath("copy.fr3"));
    }
}

TEST_P(ReportsPage, WithoutRightsSaveAsDesignerAndSettingsAreNeverEnabled)
{
    writeLayout("top.fr3", LoadsBand);
    writeFile(reports.filePath("top.ini"), "[QueryMacros]\n");
    for (bool rights : {false, true}) {
        // Set before the page opens, because the designer action is checked before any click. The
        // lambda captures by value, since the stored check lives on after this loop variable is
        // gone.
        TFrameLayoutFastReport::SetRightsCheck([rights] { return rights; });
        openPage();
        EXPECT_EQ(page->ActionReportDesigner->isEnabled(), rights);
        click("top");
        for (QAction *action : {page->ActionSaveAs, page->ActionReportDesigner, page->ActionReportSettings})
            EXPECT_EQ(action->isEnabled(), rights) << action->objectName().toStdString() << " rights " << rights;
        // Exporting does not depend on rights: it is enabled in both rounds once a report is
        // loaded.
        EXPECT_TRUE(page->ActionPDFExport->isEnabled());
        page.reset();
    }
}

TEST_P(ReportsPage, TheDebugSwitchShowsTheExcelExportThatIsNotInstalled)
{
    TDMFastReportTicket::SetExcelAvailableDefault(false);
    writeLayout("top.fr3", LoadsBand);
    openPage();
    EXPECT_FALSE(page->ActionXLSExport->isVisible());
    click("top");
    EXPECT_FALSE(page->ActionXLSExport->isEnabled());

    page->ActionDebug->trigger();
    EXPECT_TRUE(page->ActionXLSExport->isVisible());
    // Page and module each have an action of this name. The module's is enabled at once by the
    // switch; the page's becomes visible at once but takes over the enabled state only when a node
    // is clicked.
    EXPECT_TRUE(page->FReportModule->ActionXLSExport->isEnabled());
    EXPECT_FALSE(page->ActionXLSExport->isEnabled()) << "the page follows at the next click";
    click("top");
    EXPECT_TRUE(page->ActionXLSExport->isEnabled());

    page->ActionDebug->trigger();
    EXPECT_FALSE(page->ActionXLSExport->isVisible());
    EXPECT_FALSE(page->FReportModule->ActionXLSExport->isEnabled());
}

TEST_P(ReportsPage, OnlyTheSecondRevisionLayoutFileIsReadAndWritten)
{
    // This first page is opened to learn the file name and to write a layout with the reports
    // group hidden under the older name.
    openPage();
    const QString second = page->LayoutFileName();
    EXPECT_EQ(QFileInfo(second).fileName(), "FrameLayoutFastReport_layout_rev2.ini");
    const QString first = QFileInfo(second).dir().filePath("FrameLayoutFastReport_layout.ini");
    Ui::LayoutControl *control = page->dxLayoutControlFrameLayout;
    control->setItemVisible(page->dxLayoutGroupReports, false);
    control->saveToIniFile(first);
    page.reset();
    // Deleted after the page is gone, so that nothing it may store on closing is left for the next
    // page to read.
    QFile::remove(second);

    openPage();
    EXPECT_TRUE(page->dxLayoutGroupReports->isVisible()) << "the first revision is not read";
    page->dxLayoutControlFrameLayout->setItemVisible(page->dxLayoutGroupReports, false);
    page->dxLayoutControlFrameLayout->saveToIniFile(second);
    page.reset();
    openPage();
    EXPECT_FALSE(page->dxLayoutGroupReports->isVisible());
    page.reset();
    // Both files are removed so that pages opened by later tests start from the default
    // arrangement.
    QFile::remove(first);
    QFile::remove(second);
}

TEST_P(ReportsPage, TheDateFilterAreaIsAShareOfTheMainWindowsClientHeight)
{
    // Both expected heights fit 45.2 percent cut to whole pixels: 800 * 0.452 = 361.6 gives 361,
    // and 1000 * 0.452 gives 452.
    const struct {
        int clientHeight;
        int filterHeight;
    } cases[] = {{800, 361}, {1000, 452}};
    // Set before the page opens, since the share is taken from the main form's client height.
    Ui::SetMainForm(&mainWindow);
    for (const auto &c : cases) {
        mainWindow.resize(1366, c.clientHeight);
        openPage();
        page->resize(1366, c.clientHeight);
        mainWindow.show();
        page->show();
        // The splitter has to be taller than the filter area before its sizes mean anything; until
        // the layout has settled, the lower pane could not reach the expected height.
        ASSERT_TRUE(WaitFor([&] { return page->dxLayoutSplitterItem3->height() > c.filterHeight; }));
        // One pixel less makes the page resize while the window keeps its height. The result must
        // still follow the window: 45.2 percent of the page's own 999 would be 451, not 452.
        page->resize(1366, c.clientHeight - 1);
        QApplication::processEvents();
        EXPECT_EQ(page->dxLayoutSplitterItem3->sizes().value(1), c.filterHeight) << c.clientHeight;
        page.reset();
    }
}

TEST_P(ReportsPage, ChoosingALayoutFillsTheGridWithTotalsOfItsFirstDataset)
{
    addSixTickets();
    writeLayout("sums.fr3", "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" DataSetName=\"Sums\">"
                                + Memo("Customer", "[Sums.&#34;customer_id&#34;]") + "</TfrxMasterData>");
    writeLayout("plain.fr3", "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" DataSetName=\"Plain\">"
                                 + Memo("Customer", "[Plain.&#34;customer_id&#34;]") + "</TfrxMasterData>");
    openPage();
    click("sums");
    Ui::GridTableView *view = page->cxGrid1DBTableView1;
    ASSERT_NE(page->FFilterTable, nullptr);
    EXPECT_EQ(page->FFilterTable->objectName(), "FDMemTableFilterTable");
    EXPECT_EQ(page->FFilterTable->recordCount(), 6);
    // The nets total 12345, and Sums returns minus a tenth of each, so the column adds up to
    // -1234.5.
    EXPECT_EQ(view->footerText(view->findColumnByFieldName("net_3")), "(-1,234.50)");
    // The footer of this column counts the tickets; it does not add up their numbers.
    EXPECT_EQ(view->footerText(view->findColumnByFieldName("ticket_number")), "6");
    EXPECT_TRUE(page->FDateFilter->isEnabled());

    click("plain");
    EXPECT_EQ(page->FFilterTable->recordCount(), 6);
    // Plain has no ticket number, and here the first column carries the row count while the other
    // text column stays blank.
    EXPECT_EQ(view->footerText(view->column(0)), "6");
    EXPECT_TRUE(view->footerText(view->column(1)).isEmpty());
}

// The quantities of tickets in one measure (the same second factor: tonnes) add up in the
// footer; once one is in tons, the footer adds none of them: no tonnes plus tons.
TEST_P(ReportsPage, TheQuantitiesFooterAddsOnlyTicketsOfOneMeasure)
{
    addSixTickets();
    // Six tickets with a quantity of 2 and the same factor give the total of 12 expected below.
    db()->execSQL("UPDATE tickets_a SET conversion_factor_2 = 0.001, net_3 = 2");
    writeSql("Measures", "SELECT t1.ticket_number, t1.net_3, t1.conversion_factor_2 FROM \"&table_name\" t1 &where_clause ORDER BY t1.serial_number");
    writeFile(reports.filePath("FastReport.ini"), "[UserName]\nLoads=Loads\nSums=Sums\nPlain=Plain\nMeasures=Measures\n");
    writeLayout("measures.fr3", "<TfrxMasterData Name=\"MasterData1\" Top=\"40\" Height=\"20\" DataSetName=\"Measures\">"
                                    + Memo("Ticket", "[Measures.&#34;ticket_number&#34;]") + "</TfrxMasterData>");
    openPage();
    click("measures");
    Ui::GridTableView *view = page->cxGrid1DBTableView1;
    const QString oneMeasure = view->footerText(view->findColumnByFieldName("net_3"));
    // Compares only the start, which leaves the number of decimals to the column's format.
    EXPECT_TRUE(oneMeasure.startsWith(QStringLiteral("12"))) << oneMeasure.toStdString();
    EXPECT_EQ(view->footerText(view->findColumnByFieldName("ticket_number")), "6");
    page.reset();

    // A single ticket out of six with another factor is enough to suppress the total; the footer
    // must not fall back to the 10 of the other five.
    db()->execSQL("UPDATE tickets_a SET conversion_factor_2 = 0.001102311311 WHERE ticket_number = 1006");
    openPage();
    click("measures");
    view = page->cxGrid1DBTableView1;
    EXPECT_EQ(view->footerText(view->findColumnByFieldName("net_3")), "");
    EXPECT_EQ(view->footerText(view->findColumnByFieldName("ticket_number")), "6");
}

TEST_P(ReportsPage, FilteringTheGridNarrowsTheReportAndClearingBringsEveryRowBack)
{
    addSixTickets();
    writeLayout("loads.fr3", LoadsBand);
    openPage();
    click("loads");
    EXPECT_EQ(customersInReport().size(), 6);

    page->cxGrid1DBTableView1->setFilterConditions({{"customer_id", {"ACME"}}});
    // The tickets of ACME are the first, third and sixth. reportTexts() does not prepare anything,
    // so setting the filter has to prepare the report again by itself.
    EXPECT_EQ(customersInReport(), (QStringList{"ACME", "ACME", "ACME"}));
    EXPECT_EQ(page->FFilterTable->recordCount(), 6) << "the grid keeps every row";

    // A quote in a value stays inside the value.
    page->cxGrid1DBTableView1->setFilterConditions({{"customer_id", {"O'NEIL", "BOLT"}}});
    // No ticket has the customer O'NEIL, so only the two BOLT rows remain. Were the quote to end
    // the value early, the filter expression would break and BOLT would not be found either.
    EXPECT_EQ(customersInReport(), (QStringList{"BOLT", "BOLT"}));

    page->cxGrid1DBTableView1->clearFilter();
    EXPECT_EQ(customersInReport().size(), 6);
}

TEST_P(ReportsPage, WithoutASelectedDayThePeriodTextsAreEmpty)
{
    addSixTickets();
    writeLayout("period.fr3", PeriodTitle + LoadsBand);
    openPage();
    click("period");
    // The test has picked no day, so the period from day to day has to come from what the page
    // selected itself when the report was loaded.
    QStringList texts = reportTexts();
    EXPECT_TRUE(texts.contains("Report period: " + QLocale().toString(day, QLocale::ShortFormat) + " to " +
                               QLocale().toString(day, QLocale::ShortFormat)))
        << texts.join('|').toStdString();

    page->FDateFilter->cxDateNavigator1->clearDaySelection();
    page->FDateFilter->ActionFilterApply->trigger();
    // Prepared by hand so that reportTexts() reads texts made without a selected day, not those of
    // the earlier pages.
    page->FReportModule->frxReport1->prepareReport(true);
    texts = reportTexts();
    // The two spaces are intended: the blank start date sits between "Report period: " and " to ".
    EXPECT_TRUE(texts.contains("Report period:  to ")) << texts.join('|').toStdString();
    // The start and end memos must be blanked as well, not left at their "x"; blank items then
    // drop out of reportTexts().
    EXPECT_FALSE(texts.contains("x"));
}

TEST_P(ReportsPage, CopySqlPutsTheStatementOfTheChosenTableAndDaysOnTheClipboard)
{
    addSixTickets();
    writeLayout("loads.fr3", LoadsBand);
    openPage();
    // A known text makes it visible that copying without a loaded report leaves the clipboard
    // alone.
    QApplication::clipboard()->setText("before");
    page->ActionCopySQLToClipboard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    click("loads");
    page->ActionCopySQLToClipboard->trigger();
    const QString sql = QApplication::clipboard()->text();
    EXPECT_TRUE(sql.contains("tickets_a")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("WHERE")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("&table_name")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("&where_clause")) << sql.toStdString();
}

TEST_P(ReportsPage, RepeatedAppliesLeaveOneFilterTable)
{
    addSixTickets();
    writeLayout("loads.fr3", LoadsBand);
    openPage();
    click("loads");
    // A QPointer becomes null when its object is deleted, so the check after the loop proves that
    // the old table was destroyed and not merely replaced.
    QPointer<Data::MemTable> first = page->FFilterTable;
    for (int i = 0; i < 3; ++i)
        page->FDateFilter->ActionFilterApply->trigger();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(page->FFilterTable, nullptr);
    EXPECT_EQ(page->FFilterTable->recordCount(), 6);
    // The data source has to be moved to the new table on each apply, or the grid would be bound
    // to a deleted one.
    EXPECT_EQ(page->DataSourceFilterTable->dataSet(), page->FFilterTable);
}

TEST_P(ReportsPage, AWheelStepScrollsTheEmbeddedPreviewByTwentyAndSidewaysWithShift)
{
    addSixTickets();
    writeLayout("loads.fr3", LoadsBand);
    openPage();
    mainWindow.resize(1000, 700);
    page->resize(1000, 700);
    mainWindow.show();
    page->show();
    click("loads");
    // The largest zoom makes the report page overflow the viewport in both directions, so that
    // both scroll bars have a range.
    page->frxPreview1->setZoom(Report::PreviewControl::MaxZoom);
    auto *pages = page->frxPreview1->findChild<QScrollArea *>("Pages");
    ASSERT_NE(pages, nullptr);
    QApplication::processEvents();
    // The cases build on one another: down to 20, back up to 0, then 20 sideways while the
    // vertical bar stays at 0. Reordering them changes the expected values.
    const struct {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int down, right;
    } cases[] = {{-120, Qt::NoModifier, 20, 0}, {120, Qt::NoModifier, 0, 0}, {-120, Qt::ShiftModifier, 0, 20}};
    pages->verticalScrollBar()->setValue(0);
    pages->horizontalScrollBar()->setValue(0);
    // With more than 40 to scroll, a step of 20 cannot be cut off at the end of the range.
    ASSERT_TRUE(WaitFor([&] { return pages->verticalScrollBar()->maximum() > 40 && pages->horizontalScrollBar()->maximum() > 40; }));
    for (const auto &c : cases) {
        // The angle is vertical even in the Shift case; turning it sideways is left to the
        // preview.
        QWheelEvent wheel(QPointF(50, 50), pages->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          c.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages->viewport(), &wheel);
        EXPECT_EQ(pages->verticalScrollBar()->value(), c.down) << c.delta;
        EXPECT_EQ(pages->horizontalScrollBar()->value(), c.right) << c.delta;
    }
}

// The shipped "Loads by Customer" heads the loads without a customer (none, or blanks) by what
// they lack, as the daily totals and the charts name such a group, not with a bare "Customer: ".
TEST_P(ReportsPage, TheShippedLoadsByCustomerNamesTheLoadsWithoutACustomer)
{
    QFile sql(TestEnvironment::sourceDataFolder() + QStringLiteral("/SQL/DMFastReport/Loads.sql"));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    // Replaces the short Loads statement from SetUp, so that the shipped layout runs with the
    // shipped SQL.
    writeSql("Loads", sql.readAll());
    addTicket(1, "ACME");
    addTicket(2, "  ");
    // Written directly to get a real NULL, the second way of having no customer besides the blanks
    // of ticket 2.
    db()->execSQL("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, customer_id, truck_id, net) "
                  "VALUES (3, 1003, { fn CONVERT(:u, uuid) }, NULL, 'T1', 10)",
                  {newUuid()});
    makeRunner();
    // Runs the layout through the runner without opening the page; the texts are read from its
    // output.
    run(TestEnvironment::sourceDataFolder() + QStringLiteral("/FastReport/Loads by Customer.fr3"));
    QStringList headings;
    for (const QStringList &texts : pageTexts())
        headings << texts.filter(QRegularExpression(QStringLiteral("^Customer:")));
    EXPECT_TRUE(headings.contains(QStringLiteral("Customer: ACME"))) << headings.join(" | ").toStdString();
    EXPECT_TRUE(headings.contains(QStringLiteral("Customer: No Customer"))) << headings.join(" | ").toStdString();
    // Trimming turns a heading of "Customer: " with nothing but blanks after it into the bare form
    // that must not occur.
    for (const QString &heading : headings)
        EXPECT_NE(heading.trimmed(), QStringLiteral("Customer:"));
}

// Each test above runs once per engine, with the engine's name in the test name; SetUp allows for
// the base fixture skipping a run.
INSTANTIATE_TEST_SUITE_P(Engines, ReportsPage, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
