#include "Settings/Store/AppSettings.h"
#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "GridLoadSummaryFixture.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/CutTexts.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ErrorRanOut.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "support/Data/HostileReports.h"
#include "support/Fakes/SmallDisk.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

using GridLoadSummaryTest = GridLoadSummaryFixture;
// The guard of the report texts, on every engine.
using GridLoadSummaryGuard = GridLoadSummaryFixture;

TEST_P(GridLoadSummaryTest, TheTreeListsReportsByNameAndRunsTheFirstAtOnce)
{
    write("Loads.sql", "SELECT t1.material_code FROM shipment_ticket t1 ORDER BY 1");
    write("Trucks.SQL", "SELECT 1");
    write("notes.txt", "not a report");
    write("By day/Loads.by.day.sql", "SELECT 2");
    QDir(reportsFolder).mkpath("Empty");
    open();
    EXPECT_EQ(tree(), (QStringList{"Loads", "By day", "  Loads.by", "Empty"}));
    EXPECT_FALSE(node("By day")->isExpanded());
    EXPECT_EQ(screen->GetReportTree()->GetCurrentReportFile(), QDir(reportsFolder).filePath("Loads.sql"));
    EXPECT_EQ(rows(), 6) << processed().toStdString();
    EXPECT_EQ(screen->dxLayoutLabelReportTitle->markup(), "Report: [B]Loads[/B]");
    EXPECT_EQ(screen->FrameEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->columnCount(), 1);
    EXPECT_EQ(screen->ReportQuery->property("Tag").toString(), "Loads");
    EXPECT_EQ(screen->GetResultEditor(), screen->FrameEditor) << "the navigation bar runs the result grid's actions";

    // A link back to the folder is followed once, so a loop ends.
    ASSERT_TRUE(QFile::link(reportsFolder, QDir(reportsFolder).filePath("By day/Back")));
    screen->ActionLoadReportTree->trigger();
    EXPECT_EQ(tree(), (QStringList{"Loads", "By day", "  Loads.by", "  Back", "Empty"}));
}

TEST_P(GridLoadSummaryTest, AFolderFirstRunsNothing)
{
    write("A folder/Loads.sql", "SELECT 1");
    open();
    EXPECT_EQ(tree(), (QStringList{"A folder", "  Loads"}));
    EXPECT_TRUE(screen->cxMemoSQL->toPlainText().isEmpty());
    EXPECT_FALSE(screen->ReportQuery->isActive());
    EXPECT_TRUE(screen->GetReportTree()->GetCurrentReportFile().isEmpty());
}

TEST_P(GridLoadSummaryTest, TheFolderWatchRebuildsForAddedAndRemovedReportsOnly)
{
    const QString loads = write("Loads.sql", "SELECT t1.material_code FROM shipment_ticket t1");
    write("By day/Day.sql", "SELECT 2");
    open();
    ASSERT_EQ(rows(), 6);
    QSignalSpy opens(screen->ReportQuery, &Data::Dataset::afterOpen);
    ASSERT_TRUE(QFile::copy(loads, QDir(reportsFolder).filePath("By day/x.sql")));
    ASSERT_TRUE(WaitFor([&] { return node("x"); })) << "a report copied into a sub-folder shows";
    EXPECT_GE(opens.count(), 1) << "the current report ran again";
    EXPECT_EQ(screen->GetReportTree()->GetCurrentReportFile(), loads);

    opens.clear();
    ASSERT_TRUE(QFile::rename(QDir(reportsFolder).filePath("By day/x.sql"), QDir(reportsFolder).filePath("By day/y.sql")));
    WaitFor([] { return false; }, 400);
    EXPECT_TRUE(node("x")) << "a rename waits for the next rebuild";
    EXPECT_EQ(opens.count(), 0);

    ASSERT_TRUE(QFile::remove(loads));
    ASSERT_TRUE(WaitFor([&] { return !node("Loads"); }));
    EXPECT_EQ(screen->cxTreeView1->currentItem(), screen->cxTreeView1->topLevelItem(0)) << "the first node";
}

TEST_P(GridLoadSummaryTest, ChoosingAnotherReportAfterAnEditAsksToSave)
{
    const QString loads = write("A.sql", "SELECT 1 AS a");
    write("B.sql", "SELECT 2 AS b");
    open();
    type("SELECT 11 AS a");
    answerer->setButton(Ui::mbNo);
    const qsizetype before = answerer->texts().size();
    choose("B");
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_EQ(answerer->texts().last(), "Do you want to save changes to the current Report?");
    EXPECT_EQ(bytesOf(loads), "SELECT 1 AS a") << "No drops the edit";

    type("SELECT 22 AS b");
    answerer->setButton(Ui::mbYes);
    choose("A");
    EXPECT_EQ(bytesOf(QDir(reportsFolder).filePath("B.sql")), "SELECT 22 AS b") << "Yes writes it first";
    EXPECT_EQ(screen->cxMemoSQL->toPlainText(), "SELECT 1 AS a");
}

// A report loaded and run, whether its run worked or failed, is no edit: choosing another asks
// nothing and leaves both files as they were.
TEST_P(GridLoadSummaryTest, ChoosingAnotherReportAfterARunWithoutAnEditAsksNothing)
{
    const QString broken = write("A.sql", "SELECT no_such_column FROM shipment_ticket");
    const QString good = write("B.sql", "SELECT 2 AS b");
    open();
    ASSERT_FALSE(screen->ReportQuery->isActive()) << "the first report's run failed";
    const qsizetype before = answerer->texts().size();
    for (const char *next : {"B", "A", "B"}) {
        choose(QLatin1String(next));
        EXPECT_EQ(answerer->texts().size(), before) << next << ": " << answerer->texts().join(" | ").toStdString();
    }
    EXPECT_TRUE(screen->ReportQuery->isActive());
    EXPECT_EQ(bytesOf(broken), "SELECT no_such_column FROM shipment_ticket");
    EXPECT_EQ(bytesOf(good), "SELECT 2 AS b");
}

TEST_P(GridLoadSummaryTest, SaveWithoutAReportAsksForAFileThatDoesNotBecomeCurrent)
{
    QDir(reportsFolder).mkpath("Folder");
    open();
    choose("Folder");
    type("SELECT 5 AS five");
    const QString target = QDir(reportsFolder).filePath("New.sql");
    files.setFile(target);
    screen->ActionSave->setEnabled(true);
    screen->ActionSave->trigger();
    EXPECT_EQ(files.fileDialogs, 1);
    EXPECT_EQ(bytesOf(target), "SELECT 5 AS five");
    EXPECT_TRUE(screen->GetReportTree()->GetCurrentReportFile().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return node("New"); })) << "the watch brings it into the tree";
}

TEST_P(GridLoadSummaryTest, SaveAsGivesTheNameTheReportExtensionAndCopiesTheLayoutFiles)
{
    const QString loads = write("Loads.sql", "SELECT 1 AS a");
    write("Loads_grid.ini", "[grid]\nx=1\n");
    write("Loads_print.bin", "print");
    open();
    for (const char *name : {"Loads2", "Loads3.txt"}) {
        SCOPED_TRACE(name);
        choose("Loads");
        files.setFile(QDir(reportsFolder).filePath(name));
        screen->ActionSaveAs->trigger();
        const QString base = QFileInfo(QString::fromLatin1(name)).completeBaseName();
        EXPECT_EQ(bytesOf(QDir(reportsFolder).filePath(base + ".sql")), "SELECT 1 AS a");
        EXPECT_FALSE(QFile::exists(QDir(reportsFolder).filePath(QString::fromLatin1(name))) && QString::fromLatin1(name).endsWith(".txt"));
        // The grid stores its settings first, then both files go to the new name.
        for (const char *suffix : {"_print.bin", "_grid.ini"}) {
            const QByteArray copy = bytesOf(QDir(reportsFolder).filePath(base + suffix));
            EXPECT_FALSE(copy.isEmpty()) << suffix;
            EXPECT_EQ(copy, bytesOf(QDir(reportsFolder).filePath(QStringLiteral("Loads") + suffix))) << suffix;
        }
        EXPECT_EQ(screen->GetReportTree()->GetCurrentReportFile(), QDir(reportsFolder).filePath(base + ".sql"));
        WaitFor([&] { return node(base); });
    }
}

TEST_P(GridLoadSummaryTest, ASaveOnAFullDiskTellsWhyAndKeepsTheEditAndTheFile)
{
    SmallDisk disk(512);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    reportsFolder = disk.path();
    module->SetReportsFolderName(reportsFolder);
    const QString loads = write("Loads.sql", "SELECT 1 AS a");
    open();
    disk.fill();
    type("SELECT 2 AS a -- " + QString(4000, QLatin1Char('x')));
    ASSERT_TRUE(screen->ActionSave->isEnabled());
    const qsizetype before = answerer->texts().size();
    screen->ActionSave->trigger();
    ASSERT_EQ(answerer->texts().size(), before + 1);
    EXPECT_TRUE(answerer->texts().last().contains("Loads.sql")) << answerer->texts().last().toStdString();
    EXPECT_TRUE(answerer->texts().last().contains("full", Qt::CaseInsensitive)) << answerer->texts().last().toStdString();
    EXPECT_TRUE(screen->GetReportTree()->IsModified());
    EXPECT_TRUE(screen->ActionSave->isEnabled());
    EXPECT_EQ(bytesOf(loads), "SELECT 1 AS a");
    disk.free();
    screen.reset();
}

TEST_P(GridLoadSummaryTest, AnEditedReportIsWrittenInTheEncodingItWasReadWith)
{
    QStringEncoder latin(QStringEncoder::Latin1);
    const QByteArray cp1252 = "SELECT 'Sch\xfcttgut' AS material";
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray wide = utf16.encode(QStringLiteral("SELECT 'Schüttgut' AS material"));
    const QString a = write("A.sql", cp1252);
    const QString b = write("B.sql", wide);
    open();
    for (const auto &[caption, path] : {std::pair{QString("A"), a}, std::pair{QString("B"), b}}) {
        SCOPED_TRACE(caption.toStdString());
        choose(caption);
        EXPECT_EQ(screen->cxMemoSQL->toPlainText(), QStringLiteral("SELECT 'Schüttgut' AS material"));
        type(QStringLiteral("SELECT 'Schüttgut' AS stoff"));
        screen->ActionSave->trigger();
        QStringEncoder again(path == a ? QStringEncoder::Latin1 : QStringEncoder::Utf16LE,
                             path == a ? QStringConverter::Flag::Default : QStringConverter::Flag::WriteBom);
        EXPECT_EQ(bytesOf(path), QByteArray(again.encode(QStringLiteral("SELECT 'Schüttgut' AS stoff"))));
    }
}

TEST_P(GridLoadSummaryTest, AQueryWithMacrosRunsThroughTheFilterOnTheSelectedDays)
{
    write("Count.sql", countSql);
    write("Plain.sql", "SELECT t1.net FROM shipment_ticket t1");
    open();
    ASSERT_TRUE(screen->ReportQuery->isActive()) << processed().toStdString();
    selectDay(day2);
    EXPECT_EQ(screen->ReportQuery->fieldByName("loads")->asInteger(), 3);
    EXPECT_TRUE(processed().contains("shipment_ticket t1")) << "macros in place: " << processed().toStdString();
    EXPECT_FALSE(processed().contains("&"));
    choose("Plain");
    EXPECT_EQ(rows(), 6) << "no macros: opened directly, every day";
}

TEST_P(GridLoadSummaryTest, ExecuteWithoutAnEditRefreshesTheOpenResult)
{
    write("Loads.sql", "SELECT t1.net FROM shipment_ticket t1");
    open();
    ASSERT_EQ(rows(), 6);
    QSignalSpy opens(screen->ReportQuery, &Data::Dataset::afterOpen);
    QSignalSpy refreshes(screen->ReportQuery, &Data::Dataset::afterRefresh);
    screen->ActionExecuteSQL->trigger();
    EXPECT_EQ(refreshes.count(), 1);
    EXPECT_EQ(opens.count(), 0);
}

// Execute on a report not edited since it ran refreshes it: a refresh the database refuses (its
// table renamed away meanwhile) is shown where a run's error is, with no box and nothing running
// out through the toolkit, and Execute once the table is back reads the rows again.
TEST_P(GridLoadSummaryTest, ARefreshTheDatabaseRefusesIsShownAsARunsErrorIs)
{
    write("Loads.sql", "SELECT t1.net FROM shipment_ticket t1");
    open();
    ASSERT_EQ(rows(), 6);
    DialogAnswerer answerer;
    answerer.setClosesOtherDialogs(true);
    db()->execSQL("ALTER TABLE shipment_ticket RENAME TO shipment_ticket_away");
    EXPECT_FALSE(ErrorRanOut([&] { screen->ActionExecuteSQL->trigger(); })) << "the error went up through the toolkit";
    EXPECT_EQ(answerer.texts(), QStringList{});
    EXPECT_TRUE(processed().contains("shipment_ticket")) << processed().toStdString();
    EXPECT_FALSE(screen->dxLayoutItemSQLText->image().isNull()) << "the failed run's mark";

    db()->execSQL("ALTER TABLE shipment_ticket_away RENAME TO shipment_ticket");
    screen->ActionExecuteSQL->trigger();
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(answerer.texts(), QStringList{});
}

// A report only reads: a text that would write, a script of several statements among them, is
// refused by its file's name and changes neither the data nor the shared session.
TEST_P(GridLoadSummaryGuard, AReportThatDoesMoreThanReadIsRefusedByNameAndChangesNothing)
{
    MakeCanary(*db());
    QTemporaryDir scratch;
    const std::vector<HostileReport> texts = HostileReports(db()->rdbmsKind(), scratch.path());
    const auto name = [](size_t i) { return QStringLiteral("Hostile %1").arg(i + 1, 2, 10, QLatin1Char('0')); };
    write("A first.sql", "SELECT n FROM canary");
    for (size_t i = 0; i < texts.size(); ++i)
        write(name(i) + ".sql", texts[i].sql.toUtf8());
    answerer->setButton(Ui::mbNo); // a refused report stays marked: choosing the next asks to save it
    open();
    ASSERT_EQ(rows(), 3) << processed().toStdString();
    const QStringList before = SessionState(*db());
    for (size_t i = 0; i < texts.size(); ++i) {
        choose(name(i));
        EXPECT_EQ(processed().toStdString(), QStringLiteral("The report file %1.sql may only read data: %2.").arg(name(i), texts[i].reason).toStdString())
            << texts[i].sql.toStdString();
        EXPECT_FALSE(screen->ReportQuery->isActive());
        EXPECT_EQ(CanaryRows(*db()), "1,2,3") << texts[i].sql.toStdString();
        EXPECT_EQ(SessionState(*db()).join('|').toStdString(), before.join('|').toStdString()) << texts[i].sql.toStdString();
    }
    EXPECT_TRUE(QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    // A text typed into the editor runs under the same guard.
    type("UPDATE canary SET n = 0");
    screen->ActionExecuteSQL->trigger();
    EXPECT_TRUE(processed().endsWith("may only read data: UPDATE is not a query.")) << processed().toStdString();
    EXPECT_EQ(CanaryRows(*db()), "1,2,3");
}

// Behind the guard the engine's shipped report and chart still run as they did.
TEST_P(GridLoadSummaryGuard, TheShippedReportAndChartStillRun)
{
    const QDir shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports").arg(QLatin1String(GetParam())));
    write("Loads by Material.sql", bytesOf(shipped.filePath("Loads by Material.sql")));
    write("Shipped chart.sql", bytesOf(shipped.filePath("Charts/Loads by Material.sql")));
    open();
    for (const char *report : {"Loads by Material", "Shipped chart"}) {
        choose(QString::fromLatin1(report));
        selectDay(day2);
        ASSERT_TRUE(screen->ReportQuery->isActive()) << report << ": " << processed().toStdString();
        EXPECT_EQ(rows(), 2) << report << ": sand and gravel of the day";
    }
}

// A computer set up in kilograms on a database a computer in pounds made: the shipped report adds
// up the stored pounds (day 2: one sand load of 30,000 - 12,040 = 17,960 lb, two gravel loads of
// 35,920 lb), and its sum's caption names the pounds, not this computer's kilograms.
TEST_P(GridLoadSummaryTest, SumsOfStoredPoundsNameThePoundsOnAKilogramComputer)
{
    UpdateMasterDataSchemas();
    UseTheImperialUnitTable(*db());
    {
        TAppSettings metric;
        metric.SetMeasurementSystem(0);
        metric.Save();
        TWeighOutSettings settings;
        settings.DefaultTicketUnit = QStringLiteral("kg");
        settings.Save();
    }
    ASSERT_EQ(TAppSettings().GetDefaultWeightUnit(), "kg");
    const QDir shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports").arg(QLatin1String(GetParam())));
    for (const QString &name : shipped.entryList({QStringLiteral("*.sql"), QStringLiteral("*.ini")}, QDir::Files))
        write(name, bytesOf(shipped.filePath(name)));
    db()->execSQL("UPDATE shipment_ticket SET gross = 30000, tare = 12040, total_tare = 12040, net = 17960 WHERE ticket_date_date = :d", {day2});
    open();
    selectDay(day2);
    ASSERT_TRUE(screen->ReportQuery->isActive()) << processed().toStdString();
    QStringList captions;
    for (const Ui::GridColumn *column : screen->FrameEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->columns())
        captions << column->shownCaption();
    EXPECT_EQ(captions, (QStringList{"Material", "Loads", "Net Total (lb)"}));
    QStringList sums;
    screen->ReportQuery->first();
    for (Data::Dataset *result = screen->ReportQuery; !result->eof(); result->next())
        sums << result->fieldByName("material")->asString() + " " + result->fieldByName("net_total")->asString();
    EXPECT_EQ(sums, (QStringList{"GRAVEL 35920", "SAND 17960"}));
    if (const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        screen->show();
        QCoreApplication::processEvents();
        screen->grab().save(QDir(folder).filePath(QStringLiteral("load-summary-kilogram-computer-%1.png").arg(QLatin1String(GetParam()))));
    }
}

TEST_P(GridLoadSummaryTest, ATicketTableNameThatIsNoIdentifierNeverReachesTheQuery)
{
    db()->execSQL("CREATE TABLE vt (a INTEGER)");
    write("Loads.sql", "SELECT COUNT(*) AS loads FROM &table_name t1 &where_clause");
    open();
    const QString bad = QStringLiteral("x\"; DROP TABLE vt; --");
    screen->FrameTicketDateFilter->cxLookupComboBoxTicketTable->clear();
    // The filter refuses such a name itself; one that got past it must still not reach the query.
    try {
        screen->FrameTicketDateFilter->SetTicketTableName(bad);
    } catch (const VdError &) {
    }
    ASSERT_EQ(screen->FrameTicketDateFilter->GetTicketTableName(), bad);
    screen->GetReportTree()->SetModified(true);
    screen->ActionExecuteSQL->trigger();
    EXPECT_FALSE(screen->ReportQuery->isActive());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM vt").toInt(), 0) << "vt still exists";
}

TEST_P(GridLoadSummaryTest, AQueryErrorShowsOnlyTheErrorAndTheTime)
{
    write("Broken.sql", "SELECT no_such_column FROM shipment_ticket");
    open();
    EXPECT_FALSE(screen->ReportQuery->isActive());
    // The engine's message alone (PostgreSQL quotes the line itself), not followed by the SQL.
    EXPECT_FALSE(processed().startsWith("SELECT")) << processed().toStdString();
    EXPECT_FALSE(processed().contains("\n\nSELECT")) << processed().toStdString();
    EXPECT_TRUE(processed().contains("no_such_column"));
    EXPECT_TRUE(screen->cxLabelElapsedTime->text().startsWith("Elapsed time: ")) << screen->cxLabelElapsedTime->text().toStdString();
    EXPECT_GT(screen->cxLabelElapsedTime->text().size(), QString("Elapsed time: ").size());
}

TEST_P(GridLoadSummaryTest, ChangingTheDaysAfterAnEditReopensTheLastOpenedSql)
{
    write("Count.sql", countSql);
    open();
    selectDay(day1);
    ASSERT_EQ(screen->ReportQuery->fieldByName("loads")->asInteger(), 3);
    type("SELECT 99 AS other");
    selectDay(day2);
    ASSERT_TRUE(screen->ReportQuery->findField("loads"));
    EXPECT_EQ(screen->ReportQuery->fieldByName("loads")->asInteger(), 3);
    EXPECT_EQ(screen->cxMemoSQL->toPlainText(), "SELECT 99 AS other");
}

TEST_P(GridLoadSummaryTest, LabelSettingsRenameColumnsWhileTicked)
{
    write("Loads.sql", "SELECT t1.net AS net_total FROM shipment_ticket t1");
    write("ReportQuery_Labels.ini", "[Labels]\nnet_total=Net Total\n");
    write("Other.sql", "SELECT 1 AS one");
    open();
    // A sum of net weights says the site's weight unit.
    EXPECT_EQ(screen->ReportQuery->fieldByName("net_total")->displayLabel(), "Net Total (" + TAppSettings().GetDefaultWeightUnit() + ")");
    screen->dxLayoutCheckBoxEnableLabeling->click();
    choose("Other");
    choose("Loads");
    EXPECT_EQ(screen->ReportQuery->fieldByName("net_total")->displayLabel(), "net_total");
}

TEST_P(GridLoadSummaryTest, TheShippedReportShowsCaptionsNotItsColumnAliases)
{
    // The engine's own reports folder, as the program installs it.
    const QDir shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports").arg(QLatin1String(GetParam())));
    for (const QString &name : shipped.entryList({QStringLiteral("*.sql"), QStringLiteral("*.ini")}, QDir::Files))
        write(name, bytesOf(shipped.filePath(name)));
    open();
    ASSERT_TRUE(screen->ReportQuery->isActive()) << processed().toStdString();
    QStringList captions;
    for (const Ui::GridColumn *column : screen->FrameEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->columns())
        captions << column->shownCaption();
    EXPECT_EQ(captions, (QStringList{"Material", "Loads", "Net Total (" + TAppSettings().GetDefaultWeightUnit() + ")"}));
}

// The shipped report on a 1366 x 768 screen: every caption and figure of its table whole at the
// first show (the caption's weight unit and the sums take their room).
TEST_P(GridLoadSummaryTest, TheShippedReportShowsEveryCaptionAndFigureWholeAtTheFirstShow)
{
    const QDir shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/%1/Reports").arg(QLatin1String(GetParam())));
    for (const QString &name : shipped.entryList({QStringLiteral("*.sql"), QStringLiteral("*.ini")}, QDir::Files))
        write(name, bytesOf(shipped.filePath(name)));
    mainWindow.resize(1366, 768);
    auto *place = new QVBoxLayout(&mainWindow);
    open();
    place->addWidget(screen.get());
    mainWindow.show();
    selectDay(day1);
    QApplication::processEvents();
    ASSERT_TRUE(screen->ReportQuery->isActive()) << processed().toStdString();
    ASSERT_EQ(rows(), 2) << "sand and gravel of the day";
    Ui::GridTableView *view = screen->FrameEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    CustomizeTreeWords::keepScreenshot(QStringLiteral("reports-page-%1.png").arg(QLatin1String(GetParam())));
    EXPECT_TRUE(CutTexts(view).isEmpty()) << "cut: " << CutTexts(view).join(", ").toStdString();
    mainWindow.hide();
}

TEST_P(GridLoadSummaryTest, EachReportKeepsItsOwnLayoutFilesAndTitle)
{
    write("Sub/a.b.sql", "SELECT t1.net, t1.material_code FROM shipment_ticket t1");
    write("Other.sql", "SELECT 1 AS one");
    open();
    choose("a");
    TFrameQGrid *grid = screen->FrameEditor->GetFrameQGrid();
    EXPECT_EQ(screen->dxLayoutLabelReportTitle->markup(), "Report: [B]a[/B]");
    EXPECT_EQ(grid->DocumentName, "a.b");
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    ASSERT_GE(view->columnCount(), 1);
    view->column(0)->width = 333;
    choose("Other");
    EXPECT_TRUE(QFile::exists(QDir(reportsFolder).filePath("Sub/a.b_grid.ini")));
    choose("a");
    ASSERT_GE(view->columnCount(), 1);
    EXPECT_EQ(view->column(0)->width, 333);
}

TEST_P(GridLoadSummaryTest, TheSqlAreaTheReportsGroupAndTheFilterHeight)
{
    write("Loads.sql", "SELECT 1 AS one");
    QWidget &window = mainWindow;
    window.resize(1200, 1000);
    open();
    screen->resize(1200, 1000);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_FALSE(screen->dxLayoutGroupSQL->isVisible());
    screen->FrameTicketDateFilter->setEnabled(false);
    screen->ActionSQLEditorVisible->trigger();
    EXPECT_TRUE(screen->dxLayoutGroupSQL->isVisible());
    EXPECT_TRUE(screen->FrameTicketDateFilter->isEnabled());
    EXPECT_TRUE(WaitFor([&] { return window.focusWidget() == screen->cxMemoSQL; }, 1000));

    screen->dxLayoutGroupReportsCollapsed();
    EXPECT_FALSE(screen->dxLayoutSplitterItem2->isVisible());
    screen->dxLayoutGroupReportsExpanded();
    EXPECT_TRUE(screen->dxLayoutSplitterItem2->isVisible());

    screen->FrameResize();
    EXPECT_EQ(screen->FrameTicketDateFilter->height(), 452);
    screen.reset();
}

INSTANTIATE_TEST_SUITE_P(Engines, GridLoadSummaryTest, testing::Values("SQLite", "PG"));
INSTANTIATE_TEST_SUITE_P(Engines, GridLoadSummaryGuard, testing::Values("SQLite", "PG", "MySQL"));

} // namespace
