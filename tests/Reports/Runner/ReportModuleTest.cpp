#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTreeWidget>

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Preview/PreviewPages.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "RunnerFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/DesignerCloser.h"
#include "support/WaitFor.h"

namespace {

// The smallest layout that prints tickets: one data band with one memo, named Ticket. ThreeGroups
// reuses it and finds the band's position by its exact text, so a change of Top here must be made
// there too.
const QByteArray LoadsBand = "<TfrxMasterData Name=\"MasterData1\" Top=\"100\" Height=\"20\" DataSetName=\"Loads\">"
                             + Memo("Ticket", "[Loads.&#34;ticket_number&#34;]") + "</TfrxMasterData>";

// Loads grouped by customer, truck and material, with the page count and a page footer.
const QByteArray ThreeGroups =
    "<TfrxPageHeader Name=\"PageHeader1\" Top=\"0\" Height=\"20\">" + Memo("TotalPages", "Page [Page#] of [TotalPages#]") + "</TfrxPageHeader>"
    "<TfrxGroupHeader Name=\"GroupCustomer\" Top=\"30\" Height=\"20\" Condition=\"Loads.&#34;customer_id&#34;\" OutlineText=\"Loads.&#34;customer_id&#34;\">"
    + Memo("Customer", "Customer [Loads.&#34;customer_id&#34;]") + "</TfrxGroupHeader>"
    "<TfrxGroupHeader Name=\"GroupTruck\" Top=\"60\" Height=\"20\" Condition=\"Loads.&#34;truck_id&#34;\" OutlineText=\"Loads.&#34;truck_id&#34;\">"
    + Memo("Truck", "Truck [Loads.&#34;truck_id&#34;]") + "</TfrxGroupHeader>"
    "<TfrxGroupHeader Name=\"GroupMaterial\" Top=\"90\" Height=\"20\" Condition=\"Loads.&#34;material_code&#34;\">"
    + Memo("Material", "Material [Loads.&#34;material_code&#34;]") + "</TfrxGroupHeader>"
    + QByteArray(LoadsBand).replace("Top=\"100\"", "Top=\"120\"") +
    "<TfrxPageFooter Name=\"Footer1\" Top=\"400\" Height=\"20\">" + Memo("FooterText", "Weighed at the yard") + "</TfrxPageFooter>";

// Adds nothing to the fixture but a suite name. It makes no runner, so each test calls makeRunner
// itself and can set files, tickets or hooks up first.
class ReportModule : public RunnerFixture {};

TEST_P(ReportModule, ANewModuleOffersOnlyWhatNeedsNoLayout)
{
    makeRunner();
    // These actions need a loaded layout, a settings file or an exported PDF, none of which a new
    // runner has.
    for (QAction *action : {runner->ActionSaveAs, runner->ActionPreview, runner->ActionPDFExport, runner->ActionDOCExport,
                            runner->ActionXLSExport, runner->ActionODSExport, runner->ActionODTExport, runner->ActionPDFEmail,
                            runner->ActionReportSettings})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    // Print is enabled even with no layout; its handler then simply prints nothing, as the print
    // test below shows.
    for (QAction *action : {runner->ActionPrint, runner->ActionReportDesigner, runner->ActionZoomIn, runner->ActionZoomOut,
                            runner->ActionOutlineVisible, runner->ActionThumbnailVisible})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // The condition is never true, so the clause a new runner starts with selects no tickets.
    EXPECT_EQ(runner->WhereClause, "WHERE 1 = 2");
    EXPECT_TRUE(runner->ExcelAvailable);
}

TEST_P(ReportModule, WithoutExcelEveryExportButExcelIsOfferedAndExcelSaysSo)
{
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    // Set before LoadReport, because loading is what switches the export actions on or off.
    runner->ExcelAvailable = false;
    runner->LoadReport(layout);
    for (QAction *action : {runner->ActionSaveAs, runner->ActionPreview, runner->ActionPrint, runner->ActionPDFExport,
                            runner->ActionDOCExport, runner->ActionODSExport, runner->ActionODTExport, runner->ActionPDFEmail})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(runner->ActionXLSExport->isEnabled());
    FileDialogAnswer files;
    // Calls the handler directly, since triggering a disabled QAction does nothing and the message
    // would never be reached.
    runner->ActionXLSExportExecute();
    // On an empty list the index is -1 and value gives an empty string, so a missing message fails
    // the comparison instead of crashing.
    EXPECT_EQ(answerer->texts().value(answerer->texts().size() - 1), "Export to Excel is not supported.");
    EXPECT_TRUE(files.shown.isEmpty()) << "nothing is asked, nothing written";
}

TEST_P(ReportModule, AMissingLayoutIsAskedForInTheReportFolderAndCancelLeavesItUnloaded)
{
    makeRunner();
    // Without a file the answer cancels the dialog.
    FileDialogAnswer files;
    runner->LoadReport(reports.filePath("gone.fr3"));
    ASSERT_EQ(files.shown.size(), 1);
    EXPECT_EQ(files.shown[0].title, "Select a Report Format");
    // The dialog starts in the data folder's Report directory, not in the folder of the missing
    // file.
    EXPECT_EQ(files.shown[0].folder, QDir(GetDMSystem()->GetDataFolder()).filePath("Report"));
    for (QAction *action : {runner->ActionSaveAs, runner->ActionPreview, runner->ActionPrint, runner->ActionPDFExport,
                            runner->ActionDOCExport, runner->ActionXLSExport, runner->ActionODSExport, runner->ActionODTExport})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();

    // The one chosen instead loads.
    const QString other = writeLayout("other.fr3", LoadsBand);
    // The same answer object now picks a file for the next dialog.
    files.choose(other);
    runner->LoadReport(reports.filePath("gone.fr3"));
    // The runner takes over the path that was chosen, not the one it was asked to load.
    EXPECT_EQ(runner->ReportFileName, other);
    EXPECT_TRUE(runner->ActionPreview->isEnabled());
}

TEST_P(ReportModule, AFileThatIsNoLayoutLoadsNothingAndSaysNothing)
{
    // The file exists but is not well-formed XML, so the load fails in reading it and not in
    // finding it.
    writeFile(reports.filePath("broken.fr3"), "<?xml version=\"1.0\"?><TfrxReport><unclosed");
    makeRunner();
    // Counted after the runner is made, so that messages from that step do not blur the
    // comparison.
    const qsizetype before = answerer->texts().size();
    runner->LoadReport(reports.filePath("broken.fr3"));
    EXPECT_FALSE(runner->ActionPreview->isEnabled());
    EXPECT_EQ(answerer->texts().size(), before);
}

TEST_P(ReportModule, ASettingsFileBesideTheLayoutOffersReportSettingsInTheDesktopEditor)
{
    const QString withSettings = writeLayout("daily.fr3", LoadsBand);
    // Layout and settings belong together by base name and folder: daily.ini goes with daily.fr3,
    // while plain.fr3 has none.
    writeFile(reports.filePath("daily.ini"), "[QueryMacros]\n");
    const QString without = writeLayout("plain.fr3", LoadsBand);
    QStringList opened;
    // Takes the place of the real editor and records the path. It holds a reference to a local
    // list, so it may be called only while this test runs.
    TDMFastReportTicket::SetFileOpener([&](const QString &file) {
        opened << file;
        return true;
    });
    makeRunner();
    runner->LoadReport(withSettings);
    EXPECT_TRUE(runner->ActionReportSettings->isEnabled());
    runner->ActionReportSettings->trigger();
    EXPECT_EQ(opened, QStringList{reports.filePath("daily.ini")});

    runner->LoadReport(without);
    EXPECT_FALSE(runner->ActionReportSettings->isEnabled());
    // Reaches the handler past the disabled action; the count below stays at 1, so the settings of
    // the earlier layout are not opened again.
    runner->ActionReportSettingsExecute();
    EXPECT_EQ(opened.size(), 1);
}

TEST_P(ReportModule, TheDesignerOpensTheLayoutOnTheReportAndReadsItAgain)
{
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    runner->LoadReport(layout);
    bool checkedWhileOpen = false;
    // Must exist before the trigger, which does not return until the designer is closed. The
    // callback runs while it is open, the only time the checked state can be seen.
    DesignerCloser closer([&](Report::LayoutDesigner &designer) {
        checkedWhileOpen = runner->ActionReportDesigner->isChecked();
        // What the designer saves is what loads next.
        auto &document = designer.document();
        Report::Band *band = document.addBand(*document.layout().reportPages().at(0), Report::BandKind::ReportTitle);
        // A failed assertion here leaves only the callback; the checks after the trigger still
        // run.
        ASSERT_NE(band, nullptr);
        document.addObject(*band, Report::ComponentKind::Memo, QRectF(0, 0, 120, 20), [](Report::LayoutObject &o) {
            // The cast holds because the object was just asked for with the Memo kind.
            static_cast<Report::MemoObject &>(o).text = QStringLiteral("Edited");
        });
        // Saves before the designer closes, because the runner reads the layout from disk again
        // afterwards.
        ASSERT_TRUE(designer.save());
    });
    runner->ActionReportDesigner->trigger();
    EXPECT_EQ(closer.opened(), QStringList{layout});
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_FALSE(runner->ActionReportDesigner->isChecked());
    // LoadsBand's own memo is named Ticket, so a Memo1 on the report can only come from the saved
    // edit.
    EXPECT_NE(runner->frxReport1->findObject("Memo1"), nullptr);
    // No wait cursor may be left behind once the designer is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ReportModule, PageBreaksByGroupFollowTheOuterGroups)
{
    // Two customers, the first with two trucks, so breaking by customer gives two pages where the
    // plain layout gives one.
    addTicket(1, "C1", "T1");
    addTicket(2, "C1", "T2");
    addTicket(3, "C2", "T1");
    const QString layout = writeLayout("groups.fr3", ThreeGroups);
    makeRunner();
    run(layout);
    // A reference to the runner's own list, so the checks further down see each change the handler
    // makes. The items run from the outermost group to the innermost.
    auto &items = runner->EditRepositoryCheckComboBoxGroupHeader->checkItems;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].description, "GroupCustomer");
    EXPECT_EQ(items[2].description, "GroupMaterial");
    EXPECT_TRUE(items[0].enabled);
    // An inner group can be chosen only once the group around it is checked, so at first just the
    // outermost is open.
    EXPECT_FALSE(items[1].enabled);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_EQ(runner->frxReport1->preparedPages().size(), 1u);

    // The handler toggles the item itself: the first call with an index checks it, a second one
    // unchecks it.
    runner->EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(0);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[1].enabled);
    EXPECT_FALSE(items[2].enabled);
    // Kept for the whole test; the handler changes the memo's text in place, so this pointer also
    // shows the text being put back.
    auto *memo = dynamic_cast<Report::MemoObject *>(runner->frxReport1->findObject("TotalPages"));
    ASSERT_NE(memo, nullptr);
    // A count over all pages would make no sense when each customer starts again at 1, so the
    // total goes and the page macro changes.
    EXPECT_EQ(memo->text, "Page [Page]");
    EXPECT_FALSE(runner->frxReport1->findObject("Footer1")->visible);
    // The click changed the layout; the page checks below need pages prepared from it.
    runner->frxReport1->prepareReport(true);
    const auto &pages = runner->frxReport1->preparedPages();
    ASSERT_EQ(pages.size(), 2u) << "one page per customer";
    EXPECT_EQ(pages[0].pageNumber, 1);
    EXPECT_EQ(pages[1].pageNumber, 1) << "each customer's pages are numbered from 1";
    // The number goes in when the page is drawn; the count is gone.
    EXPECT_EQ(pageTexts()[0].filter(QRegularExpression("^Page .$")).size(), 1) << pageTexts()[0].join('|').toStdString();
    EXPECT_FALSE(pageTexts()[0].contains("Weighed at the yard"));

    // The truck group may now start pages too; unchecking the customers ends both.
    runner->EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(1);
    EXPECT_TRUE(items[1].checked);
    EXPECT_TRUE(items[2].enabled);
    // All three groups are checked after this call, so the next one, on the customers, has to
    // clear the two inner ones as well.
    runner->EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(2);
    runner->EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(0);
    for (int i : {1, 2}) {
        EXPECT_FALSE(items[i].checked) << i;
        EXPECT_FALSE(items[i].enabled) << i;
        // The band's own flag must follow the check box, or a group shown as unchecked would still
        // break pages.
        EXPECT_FALSE(runner->frxReport1->layout()->findBand(items[i].description)->startNewPage) << i;
    }
    // The original text cannot be worked out from the shortened one, so this shows that it was
    // kept and restored.
    EXPECT_EQ(memo->text, "Page [Page#] of [TotalPages#]");
    EXPECT_TRUE(runner->frxReport1->findObject("Footer1")->visible);
    runner->frxReport1->prepareReport(true);
    EXPECT_EQ(runner->frxReport1->preparedPages().size(), 1u);

    // A disabled item does nothing.
    runner->EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(2);
    EXPECT_FALSE(items[2].checked);
}

TEST_P(ReportModule, FittedZoomModesLeaveZoomInAndOutOffAndDefaultResetsTheFactor)
{
    addTicket(1, "C1");
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    run(layout);
    Report::PreviewControl preview(runner->frxReport1);
    // The fitted factors depend on the size of the view, so it is fixed before any zooming.
    preview.resize(1000, 700);
    runner->frxReport1->setPreviewControl(&preview);
    runner->ActionZoomIn->trigger();
    // One step from the factor 1.0; the tolerance allows for floating-point rounding.
    EXPECT_NEAR(preview.zoom(), 1.1, 1e-9);

    for (int mode : {1, 2}) {
        runner->EditRepositoryComboBoxZoomModePropertiesChange(mode);
        EXPECT_FALSE(runner->ActionZoomIn->isEnabled()) << mode;
        EXPECT_FALSE(runner->ActionZoomOut->isEnabled()) << mode;
        const double fitted = preview.zoom();
        // The handlers are called directly because the actions are disabled; they must refuse by
        // themselves.
        runner->ActionZoomInExecute();
        runner->ActionZoomOutExecute();
        // Exact comparison is right here: a factor that nobody touched is the same double.
        EXPECT_EQ(preview.zoom(), fitted) << mode;
    }
    runner->EditRepositoryComboBoxZoomModePropertiesChange(0);
    // The default mode goes back to exactly 1.0, not to the 1.1 the user had reached before.
    EXPECT_EQ(preview.zoom(), 1.0);
    EXPECT_TRUE(runner->ActionZoomIn->isEnabled());
    // The control keeps the factor within its bounds however often the user zooms.
    for (int i = 0; i < 60; ++i)
        runner->ActionZoomOut->trigger();
    // Exact equality means the last step is cut to the bound, not dropped for going past it.
    EXPECT_EQ(preview.zoom(), Report::PreviewControl::MinZoom);
}

// At its default factor the preview shows a page's whole width in a view narrower than the page;
// the user's Zoom In holds from there on, and a thumbnail click then shows the page the counter
// names.
TEST_P(ReportModule, TheDefaultZoomShowsThePagesWidthAndAThumbnailShowsThePageItNames)
{
    // At 20 units a row, 150 tickets take 3000 units of height, enough for the three or more pages
    // the clicks below need.
    for (int i = 1; i <= 150; ++i)
        addTicket(i, "C1");
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    run(layout);
    const int count = int(runner->frxReport1->preparedPages().size());
    ASSERT_GE(count, 3);
    Report::PreviewControl preview(runner->frxReport1);
    runner->frxReport1->setPreviewControl(&preview);
    preview.resize(700, 500);
    preview.show();
    // Lets the resize and show events arrive; until then the view's size and the zoom derived from
    // it are not settled.
    QApplication::processEvents();
    auto *area = preview.findChild<QScrollArea *>("Pages");
    // The cast relies on the scroll area named Pages holding a PreviewPages widget.
    auto *canvas = static_cast<Report::PreviewPages *>(area->widget());
    EXPECT_LT(preview.zoom(), 1.0);
    EXPECT_LE(canvas->width(), area->viewport()->width()) << "no column is cut off at the right";
    // A wide view must not enlarge the page: fitting to the width only ever shrinks it from the
    // default factor.
    preview.resize(1400, 700);
    QApplication::processEvents();
    EXPECT_EQ(preview.zoom(), 1.0) << "where the page fits, the default factor";
    preview.resize(700, 500);
    QApplication::processEvents();

    // Two steps make the page wider than the view, which the automatic fit would not allow.
    runner->ActionZoomIn->trigger();
    runner->ActionZoomIn->trigger();
    const double chosen = preview.zoom();
    EXPECT_GT(canvas->width(), area->viewport()->width());
    // Twenty pixels more would alter a fitted factor, so an unchanged one shows that the user's
    // choice has replaced the fit.
    preview.resize(720, 500);
    QApplication::processEvents();
    EXPECT_EQ(preview.zoom(), chosen) << "the user's factor holds";

    QListWidget *thumbnails = preview.thumbnailList();
    const auto *caption = preview.findChild<QLabel *>("PageCaption");
    // Jumps to the last page, back to the second and the first, then to the end again. With at
    // least three pages, count - 1 is never the same as 1.
    for (int page : {count - 1, 1, 0, count - 1}) {
        // An item scrolled out of the list has its rectangle outside the viewport, and the click
        // would miss it.
        thumbnails->scrollToItem(thumbnails->item(page));
        // Item views take their mouse events on the viewport, so the click is sent there and not
        // to the list itself.
        QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualItemRect(thumbnails->item(page)).center());
        QApplication::processEvents();
        EXPECT_EQ(preview.currentPage(), page);
        // Page indexes start at 0 and the caption at 1: index 0 of 4 pages reads Page 1 of 4.
        EXPECT_EQ(caption->text(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
        // The page at the top of the view is the one named.
        EXPECT_EQ(canvas->pageAt(-canvas->y() + Report::PreviewPages::Gap), page) << "canvas at " << canvas->y();
    }
}

TEST_P(ReportModule, AnOutlineClickScrollsToTheBandsPlaceOnItsPage)
{
    // (i + 1) / 2 in whole numbers gives each customer two tickets: 1 and 2 go to C1, 3 and 4 to
    // C2, up to 11 and 12 to C6.
    for (int i = 1; i <= 12; ++i)
        addTicket(i, QStringLiteral("C%1").arg((i + 1) / 2).toUtf8().constData(), "T1");
    const QString layout = writeLayout("groups.fr3", ThreeGroups);
    makeRunner();
    run(layout);
    Report::PreviewControl preview(runner->frxReport1);
    // The low height leaves most of the page out of view, so there is something to scroll.
    preview.resize(900, 300);
    runner->frxReport1->setPreviewControl(&preview);
    preview.show();
    auto *outline = preview.findChild<QTreeWidget *>("Outline");
    ASSERT_NE(outline, nullptr);
    // The customers are the top level of the outline, one item for each of the six.
    ASSERT_GE(outline->topLevelItemCount(), 6);
    QTreeWidgetItem *last = outline->topLevelItem(outline->topLevelItemCount() - 1);
    // The item carries its page index. Both clicks must lead to the same page, or scrolling to the
    // page alone would pass the test.
    ASSERT_EQ(last->data(0, Qt::UserRole).toInt(), 0) << "the fixture's groups share the first page";
    auto *bar = preview.findChild<QScrollArea *>("Pages")->verticalScrollBar();
    // Emits the signal itself, so the test does not depend on where the item is drawn.
    emit outline->itemClicked(outline->topLevelItem(0), 0);
    const int first = bar->value();
    // Each customer takes three headers and two rows of 20 units, 100 in all, so the sixth header
    // lies about 500 units below the first, well beyond the margin of 100 checked next.
    emit outline->itemClicked(last, 0);
    // The sixth customer's header sits far below the first one's on the same page.
    EXPECT_GT(bar->value(), first + 100) << "the view goes to the band, not to the top of its page";
    EXPECT_EQ(preview.currentPage(), 0);
}

TEST_P(ReportModule, SaveAsCopiesTheLayoutAndItsSettingsButNeverOverAnotherFile)
{
    const QString layout = writeLayout("daily.fr3", LoadsBand);
    writeFile(reports.filePath("daily.ini"), "[QueryMacros]\nwhere_clause=WHERE 1 = 1\n");
    makeRunner();
    runner->LoadReport(layout);

    {
        // Chooses the layout's own path as the target, which must count as nothing to do. The
        // block ends this answer before the next one is set up.
        FileDialogAnswer files(layout);
        runner->ActionSaveAs->trigger();
        ASSERT_EQ(files.shown.size(), 1);
        EXPECT_EQ(files.shown[0].title, "Save Report Format As");
        // The proposed name is the layout's base name without its extension.
        EXPECT_EQ(files.shown[0].name, "daily");
    }
    // The two files are daily.fr3 and daily.ini, as before the action.
    EXPECT_EQ(QDir(reports.path()).entryList({"daily*"}, QDir::Files).size(), 2) << "nothing copied";
    EXPECT_EQ(runner->ReportFileName, layout);
    EXPECT_TRUE(runner->ActionPreview->isEnabled());

    {
        FileDialogAnswer files(reports.filePath("weekly.fr3"));
        runner->ActionSaveAs->trigger();
    }
    // After a copy the runner works on the new file, so later edits do not touch the old layout.
    EXPECT_EQ(runner->ReportFileName, reports.filePath("weekly.fr3"));
    EXPECT_TRUE(QFileInfo::exists(reports.filePath("weekly.ini")));
    // Stays enabled because the settings file was copied along and now lies beside the new layout.
    EXPECT_TRUE(runner->ActionReportSettings->isEnabled());

    // The content is no layout at all, so both an overwrite and a reload of this file would show.
    writeFile(reports.filePath("monthly.fr3"), "the site's own file");
    {
        FileDialogAnswer files(reports.filePath("monthly.fr3"));
        // Settles the answer to the message about the existing file before the action brings it
        // up.
        answerer->setButton(Ui::mbOK);
        runner->ActionSaveAs->trigger();
    }
    EXPECT_TRUE(answerer->texts().join('\n').contains("already exists")) << answerer->texts().join('\n').toStdString();
    QFile kept(reports.filePath("monthly.fr3"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the site's own file");
    // The refusal covers the pair: no settings file may appear beside a layout that was not
    // copied.
    EXPECT_FALSE(QFileInfo::exists(reports.filePath("monthly.ini")));
    EXPECT_EQ(runner->ReportFileName, reports.filePath("weekly.fr3")) << "nothing reloaded";
}

TEST_P(ReportModule, PrintSendsThePreparedLayoutToThePrinter)
{
    addTicket(1, "C1");
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    runner->frxReport1->printOptions().showDialog = false;
    // Runs the handler with nothing loaded; it must return without sending a job.
    runner->ActionPrintExecute();
    EXPECT_TRUE(jobs.isEmpty()) << "no layout, no print";
    run(layout);
    runner->ActionPrint->trigger();
    // Exactly one job, so the earlier call without a layout has added none.
    EXPECT_EQ(jobs, QStringList{"Default"});
}

// Another computer's ticket events reach this one by PostgreSQL's LISTEN/NOTIFY only: SQLite
// raises them on the writer's own connection.
class ReportModuleOnPostgres : public ReportModule {};

TEST_P(ReportModuleOnPostgres, ATicketChangedOnAnotherComputerRefreshesTheOpenPreview)
{
    addTicket(1, "C1");
    const QString layout = writeLayout("loads.fr3", LoadsBand);
    makeRunner();
    // PostgreSQL delivers a notification only to sessions already listening when it is sent, so
    // this must hold before the other connection writes.
    ASSERT_TRUE(module->IsEventAlerterActive());
    run(layout);
    Report::PreviewControl preview(runner->frxReport1);
    runner->frxReport1->setPreviewControl(&preview);
    // The starting point: one page with the first ticket only, so 1002 can appear later only
    // through a refresh.
    ASSERT_EQ(pageTexts().value(0), QStringList{"1001"});
    {
        // The block ends the query and the connection handle before removeDatabase below; Qt warns
        // about a connection still in use if they outlive it.
        QSqlDatabase other = scratchConnection(QStringLiteral("other-pc"));
        QSqlQuery query(other);
        // Plain SQL on a separate connection goes around the module, so nothing in this process
        // announces the new ticket by itself.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO tickets_a (serial_number, ticket_number, ml_uuid, customer_id) "
                                              "VALUES (2, 1002, '%1', 'C2')").arg(newUuid())));
        // Sent after the insert, so the row is already there when the listener reads the tickets
        // again.
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT pg_notify('UpdateTicketItemCurrentDate', '')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-pc"));
    // The notification arrives asynchronously, so the test waits for the alert instead of looking
    // once.
    EXPECT_TRUE(WaitFor([&] { return ShownAlertTexts().contains("Database: A Ticket was updated"); }, 5000))
        << ShownAlertTexts().join('\n').toStdString();
    // Waited for separately, as the alert and the refreshed pages need not appear at the same
    // moment.
    EXPECT_TRUE(WaitFor([&] { return pageTexts().value(0).contains("1002"); }, 5000));
    // The data set itself was read again: the ticket from the start and the one inserted from
    // outside.
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportModule, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
// Has its own list of engines, with PostgreSQL alone. The tests of ReportModule are not repeated
// here, because a parameterized test belongs to the suite it is named with.
INSTANTIATE_TEST_SUITE_P(Engines, ReportModuleOnPostgres, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
