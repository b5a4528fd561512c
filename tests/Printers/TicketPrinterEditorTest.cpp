#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Reports/Screens/FrameEditorTicketPrinter.h"
#include "Reports/Screens/TicketPrinterEditorScreen.h"
#include "Shell/TileScreens.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "CupsScheduler.h"
#include "TicketAndYardQueues.h"
#include "Platform/Print/PrintServer.h"
#include "ProgressWatch.h"
#include "TicketPrinterFixture.h"
#include "support/Operator/CustomizeTreeWords.h"
#include "support/Operator/WindowAnswers.h"
#include "support/Operator/DesignerCloser.h"
#include "support/Operator/FileDialogChoice.h"

namespace {

bool mayDesign()
{
    return true;
}

bool mayNotDesign()
{
    return false;
}

// The "Ticket Printers" tile on SQLite and PostgreSQL: the page opened as the main window opens
// it, over the fake printers "Office" (two bins, default) and "Label" (no bins).
class TicketPrinterEditorTest : public TicketPrinterFixture, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        TicketPrinterFixture::SetUp();
        if (QString(GetParam()) == "PG") {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL));
        } else {
            useFreshSqliteFile();
        }
        connectAndRegister();
        QDir(TDMFolderUtils().GetLayoutFolder()).removeRecursively();
        TFrameEditorTicketPrinter::DesignerRightsCheck() = mayDesign;
        RegisterTicketPrinterEditorScreen();
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        host->show();
    }

    void TearDown() override
    {
        if (page)
            leave();
        host.reset();
        TFrameEditorTicketPrinter::DesignerRightsCheck() = mayDesign;
        TileScreens::Unregister(QStringLiteral("TFrameEditorTicketPrinter"));
        TicketPrinterFixture::TearDown();
    }

    TFrameEditorTicketPrinter *open()
    {
        screen = TileScreens::Find(QStringLiteral("TFrameEditorTicketPrinter"));
        EXPECT_NE(screen, nullptr);
        context = {};
        context.mainWindow = host.get();
        page = static_cast<TFrameEditorTicketPrinter *>(screen->create(context));
        page->resize(host->size());
        page->show();
        screen->afterShow(page, context);
        page->dxLayoutControl1->rebuildIfPending();
        shownBefore = int(answerer->texts().size());
        return page;
    }

    // The messages shown since the page opened.
    QStringList shown() const { return answerer->texts().mid(shownBefore); }

    void leave()
    {
        screen->beforeFree(page, context);
        delete page;
        page = nullptr;
        screen->refreshLookups(context);
    }

    Data::Dataset *rows() const { return page->GetDataSource()->dataSet(); }
    QVariant row(const char *column) const { return rows()->fieldByName(QLatin1String(column))->value(); }
    Data::DatasetState state() const { return rows()->state(); }

    // What a user does in a list: picks the entry.
    static void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    static void typeCopies(QSpinBox *spin, int copies)
    {
        spin->setValue(copies);
        emit spin->editingFinished();
    }

    void drop(QWidget *target, const QList<QUrl> &urls)
    {
        // As a drag from the file manager comes: it enters, then drops.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    void save() { page->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post); }

    // A copy of the shipped layout under another name.
    QString layoutCopy(const QString &name)
    {
        const QString file = files.filePath(name);
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(QDir(TDMFolderUtils().GetDataFolder()).filePath("Report/default_ticket-2025.fr3"), file));
        return file;
    }

    void rowsOf(const QStringList &values)
    {
        makePrinterModule(); // the table
        for (const QString &value : values)
            module->GetConnection()->execSQL(
                "INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, machine_id, report_path, "
                "report_file_name, copies, num_of_pages, report_print_mode, enable_page_modifications, pdf_write, pdf_folder_include) "
                "VALUES (" + value + ")",
                {TDMDatabase::GetMachineID(), QDir(TDMFolderUtils().GetDataFolder()).filePath("Report")});
    }

    std::unique_ptr<QWidget> host;
    const TTileScreen *screen = nullptr;
    TTileScreenContext context;
    TFrameEditorTicketPrinter *page = nullptr;
    int shownBefore = 0;
    QTemporaryDir files;
};

TEST_P(TicketPrinterEditorTest, TheGridHasTheTicketPrinterColumns)
{
    open();
    Ui::GridTableView *view = page->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    ASSERT_GT(view->columnCount(), 20);
    Ui::GridColumn *printer = view->findColumnByFieldName("printer_name");
    Ui::GridColumn *bin = view->findColumnByFieldName("bin1");
    ASSERT_TRUE(printer && bin);
    EXPECT_EQ(printer->repositoryItem, DMPrinter->cxEditRepositoryPrinterComboBoxPrinterName);
    EXPECT_EQ(bin->repositoryItem, DMPrinter->cxEditRepositoryPrinterLookupComboBoxBin);
    for (int i = 0; i < view->columnCount(); ++i)
        EXPECT_FALSE(view->column(i)->sorting) << view->column(i)->fieldName.toStdString();
    EXPECT_EQ(page->dxLayoutControl1GroupEditControls->itemIndex(), 0) << "the Printer tab is shown first";
    EXPECT_EQ(page->cxDBLookupComboBoxPrinterName->currentText(), "Office");
}

TEST_P(TicketPrinterEditorTest, APrinterWithoutBinsDisablesThePaperSourceAtOnce)
{
    open();
    EXPECT_TRUE(page->dxLayoutGroupPaperSource->isEnabled());
    choose(page->cxDBLookupComboBoxPrinterName, "Label");
    EXPECT_FALSE(page->dxLayoutGroupPaperSource->isEnabled());
    page->dxLayoutControl1->rebuildIfPending();
    for (QWidget *control : std::initializer_list<QWidget *>{page->cxDBLookupComboBoxBin1, page->cxDBLookupComboBoxBin2,
                                                             page->cxDBCheckBoxBin1Enabled, page->cxDBCheckBoxBin2Enabled})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(row("bin1").toString(), "");
    EXPECT_EQ(row("bin2").toString(), "");
    EXPECT_EQ(row("bin1_enabled").toInt(), 0);
    EXPECT_EQ(row("bin2_enabled").toInt(), 0);
    EXPECT_EQ(page->cxDBTextEditPrinterDescription->text(), "Label");

    choose(page->cxDBLookupComboBoxPrinterName, "Office");
    page->dxLayoutControl1->rebuildIfPending();
    EXPECT_TRUE(page->cxDBLookupComboBoxBin1->isEnabled());
    EXPECT_EQ(page->cxDBLookupComboBoxBin1->currentText(), "Tray 1");
    EXPECT_EQ(page->cxDBLookupComboBoxBin2->count(), 2) << "the bins of Office";
}

TEST_P(TicketPrinterEditorTest, OnlyJoinShowsThePageCount)
{
    open();
    const struct {
        const char *mode;
        bool shown;
    } cases[] = {{"Split", false}, {"Join", true}, {"Scale", false}, {"Default", false}, {"Join", true}};
    for (const auto &c : cases) {
        choose(page->cxDBLookupComboBoxPrintMode, c.mode);
        EXPECT_EQ(page->dxLayoutItemTicketNumOfPages->isVisible(), c.shown) << c.mode;
        EXPECT_EQ(page->dxLayoutItemPerPage->isVisible(), c.shown) << c.mode;
    }
}

TEST_P(TicketPrinterEditorTest, ANewRowShowsItsSubFoldersAndTheExampleFollowsTheBoxes)
{
    DMLookupTables->LoadTicketTables();
    open();
    page->ActionFileNew->trigger();
    ASSERT_EQ(state(), Data::DatasetState::Insert);
    EXPECT_EQ(row("pdf_folder_include").toInt(), 12);
    EXPECT_FALSE(page->cxCheckBoxIncludeComputerName->isChecked());
    EXPECT_FALSE(page->cxCheckBoxIncludePrinterDescription->isChecked());
    EXPECT_TRUE(page->cxCheckBoxIncludeTableDescription->isChecked());
    EXPECT_TRUE(page->cxCheckBoxIncludeTicketDate->isChecked());

    page->cxCheckBoxIncludeComputerName->click();
    EXPECT_EQ(row("pdf_folder_include").toInt(), 13);
    // Below the PDF folder: the computer, the ticket table's description and today's date.
    const QString folder = QDir(row("pdf_folder").toString())
                               .filePath(Sys::ComputerName() + "/Shipments/" +
                                         Data::FormatDateTime(row("pdf_folder_date_format").toString(), QDateTime::currentDateTime()));
    EXPECT_EQ(page->dxLayoutLabeledItemPDFFolderLabel->markup(), "[B]" + folder + "[/B]");
}

// Each new row names the site's default ticket table, and making one leaves that setting as
// it was: the second row and the next screen that reads the setting find the same table.
TEST_P(TicketPrinterEditorTest, EveryNewRowNamesTheDefaultTicketTableAndKeepsTheSetting)
{
    DMLookupTables->LoadTicketTables();
    const QString wanted = [] {
        const TWeighOutSettings settings;
        return settings.DefaultTicketTable;
    }();
    ASSERT_FALSE(wanted.isEmpty());
    open();
    for (int newRow = 1; newRow <= 2; ++newRow) {
        page->ActionFileNew->trigger();
        ASSERT_EQ(state(), Data::DatasetState::Insert);
        EXPECT_EQ(row("table_name").toString(), wanted) << "new row " << newRow;
        page->ActionFileCancel->trigger();
        ASSERT_EQ(state(), Data::DatasetState::Browse);
    }
    const TWeighOutSettings after;
    EXPECT_EQ(after.DefaultTicketTable, wanted);
}

// The file name format is the printf-style text the module keeps; the page tells in words
// which name a ticket's file gets, as it is typed.
TEST_P(TicketPrinterEditorTest, TheFileNameExampleShowsTheNameATicketsFileGets)
{
    DMLookupTables->LoadTicketTables();
    open();
    page->ActionFileNew->trigger();
    ASSERT_EQ(state(), Data::DatasetState::Insert);
    QLineEdit *format = page->cxDBTextEditExportFileNameFormat;
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"Ticket %ld.pdf", "[B]Ticket 1001.pdf[/B] (for ticket 1001)"},
        {"T%06ld", "[B]T001001.pdf[/B] (for ticket 1001)"},
        {"", "[B]Ticket 1001.pdf[/B] (for ticket 1001; the format is empty)"},
        {"Ticket.pdf", "[B]1001.pdf[/B]: the format needs one %ld where the ticket number goes, so files are named by the number alone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        format->selectAll();
        QTest::keyClick(format, Qt::Key_Delete);
        QTest::keyClicks(format, QLatin1String(c.typed));
        EXPECT_EQ(page->dxLayoutLabeledItemPDFFileNameLabel->markup(), QLatin1String(c.shown));
    }
}

// In its place in the main window on 1366 x 768 the page needs no scroll bar of its own: every
// tab and the printer list with its navigator are seen whole.
TEST_P(TicketPrinterEditorTest, ThePageFitsTheMainWindowOfASmallScreen)
{
    DMLookupTables->LoadTicketTables();
    open();
    page->resize(1294, 690);
    QApplication::processEvents();
    Ui::LayoutControl *layout = page->dxLayoutControl1;
    QTabWidget *tabs = page->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_FALSE(layout->verticalScrollBar()->isVisible()) << "the page scrolls";
        const QWidget *navigator = page->cxDBNavigatorFrameEditor;
        const QRect at(navigator->mapTo(layout->viewport(), QPoint(0, 0)), navigator->size());
        EXPECT_TRUE(layout->viewport()->rect().contains(at)) << "the navigator at " << at.y() << " is beyond " << layout->viewport()->height();
    }
}

// The page's groups as the Customize window lists them (opened as the page's menu opens it, then
// closed), each under the words it reads.
QStringList customizeRows(TFrameEditorTicketPrinter *page)
{
    page->ActionLayoutCustomize->trigger();
    QStringList rows;
    QDialog *form = page->dxLayoutControl1->customizationForm();
    auto *tree = form ? form->findChild<QTreeWidget *>() : nullptr;
    if (tree)
        for (QTreeWidgetItemIterator node(tree); *node; ++node)
            rows << (*node)->text(0);
    page->dxLayoutControl1->setCustomization(false);
    return rows;
}

// Every group of the page reads in the Customize window as the site would call it, never a bare
// "Group"; a layout saved while the rows had no titles (their captions empty and never shown)
// keeps the titles they have now.
TEST_P(TicketPrinterEditorTest, TheCustomizeWindowNamesEveryGroupOfThePage)
{
    open();
    const QStringList rows = customizeRows(page);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_FALSE(rows.contains("Group")) << rows.join(" | ").toStdString();
    EXPECT_FALSE(rows.contains("Control")) << rows.join(" | ").toStdString();
    for (const char *caption : {"Printer name and description", "Ticket table and operation", "Printing and preview", "Print mode and copies",
                                "Page size and number of pages", "Paper bins", "First page bin", "Other pages bin", "Ticket Designer",
                                "PDF folder and file name", "Open or email the PDF", "Barcoded tickets", "Barcode printer",
                                "Printer description", "Barcoded ticket picture"})
        EXPECT_TRUE(rows.contains(QLatin1String(caption))) << caption;

    Sys::IniFile saved = Sys::IniFile::parse(page->dxLayoutControl1->saveLayout());
    for (const QString &section : saved.sections())
        if (saved.value(section, "Group") == QLatin1String("True") && saved.value(section, "CaptionVisible") == QLatin1String("False"))
            saved.setValue(section, "Caption", QString());
    const QString file = page->LayoutFileName();
    leave();
    QDir().mkpath(QFileInfo(file).path());
    {
        QFile layout(file);
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write(saved.toText());
    }
    open();
    EXPECT_EQ(customizeRows(page), rows);
    EXPECT_EQ(page->dxLayoutControl1->findItem("dxLayoutGroupPrinter")->caption(), "Printer") << "the tab keeps its caption";
}

TEST_P(TicketPrinterEditorTest, ThePageModificationsCaptionBoxFollowsTheRow)
{
    rowsOf({"'a_table', 'Office', 'Office', :m, :p, 'default_ticket-2025.fr3', 2, 1, 2, 1, 1, 12",
            "'b_table', 'Office', 'Office', :m, :p, 'default_ticket-2025.fr3', 2, 1, 2, 0, 1, 12"});
    open();
    ASSERT_EQ(row("table_name").toString(), "a_table");
    auto *caption = page->findChild<QGroupBox *>("dxLayoutGroupPageModifications");
    ASSERT_TRUE(caption && caption->isCheckable());
    EXPECT_TRUE(caption->isChecked());

    caption->setChecked(false); // the user unticks it
    EXPECT_EQ(state(), Data::DatasetState::Edit);
    EXPECT_EQ(row("enable_page_modifications").toInt(), 0);
    page->dxLayoutControl1->rebuildIfPending();
    EXPECT_FALSE(page->cxDBSpinEditTicketCopies->isEnabled()) << "an unticked group's items do not apply";
    page->ActionFileCancel->trigger();
    EXPECT_TRUE(page->dxLayoutGroupPageModifications->isCaptionChecked()) << "cancelled: the row's 1 again";

    rows()->next();
    ASSERT_EQ(row("table_name").toString(), "b_table");
    EXPECT_FALSE(page->dxLayoutGroupPageModifications->isCaptionChecked());
    EXPECT_EQ(state(), Data::DatasetState::Browse);
    EXPECT_EQ(row("enable_page_modifications").toInt(), 0);
    page->dxLayoutControl1->rebuildIfPending();
    caption = page->findChild<QGroupBox *>("dxLayoutGroupPageModifications");
    EXPECT_FALSE(caption->isChecked());
    EXPECT_FALSE(page->cxDBSpinEditTicketCopies->isEnabled());
    EXPECT_FALSE(rows()->updatesPending());
}

TEST_P(TicketPrinterEditorTest, ARowSavedThroughTheNavigatorReadsBackAsEdited)
{
    open();
    const int rowId = row("row_id").toInt();
    choose(page->cxDBLookupComboBoxBin2, "Manual");
    typeCopies(page->cxDBSpinEditTicketCopies, 3);
    page->cxCheckBoxIncludeComputerName->click();
    page->cxCheckBoxIncludeTicketDate->click();
    save();
    ASSERT_EQ(state(), Data::DatasetState::Browse) << shown().join('\n').toStdString();
    auto stored = [&](const char *column) {
        return scalar(module->GetConnection(),
                      QString("SELECT %1 FROM vndrel30_ticket_number_printer WHERE row_id = %2").arg(QLatin1String(column)).arg(rowId));
    };
    EXPECT_EQ(stored("printer_name").toString(), "Office");
    EXPECT_EQ(stored("bin1").toString(), "Tray 1");
    EXPECT_EQ(stored("bin2").toString(), "Manual");
    EXPECT_EQ(stored("copies").toInt(), 3);
    EXPECT_EQ(stored("pdf_folder_include").toInt(), 5);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

TEST_P(TicketPrinterEditorTest, LeavingTheTileReloadsTheCachedTicketPrinters)
{
    open();
    DMLookupTables->LoadTicketPrinters();
    ASSERT_EQ(DMLookupTables->FDMemTableTicketPrinter->lookup("printer_name", "Office", "printer_name").toString(), "Office");
    choose(page->cxDBLookupComboBoxPrinterName, "Label");
    save();
    ASSERT_EQ(state(), Data::DatasetState::Browse);
    leave();
    Data::MemTable *cached = DMLookupTables->FDMemTableTicketPrinter;
    EXPECT_EQ(cached->lookup("printer_name", "Label", "printer_name").toString(), "Label");
    EXPECT_FALSE(cached->lookup("printer_name", "Office", "printer_name").isValid());
}

TEST_P(TicketPrinterEditorTest, DroppedFilesReplaceOnlyTheLayoutOfTheRow)
{
    const QString layout = layoutCopy("Scale.fr3");
    const QString otherExtension = layoutCopy("Scale layout.xml");
    QFile text(files.filePath("x.fr3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a layout\n");
    text.close();
    QDir(files.path()).mkdir("folder.fr3");
    open();
    const QString shipped = row("report_path").toString();

    drop(page, {QUrl::fromLocalFile(layout), QUrl::fromLocalFile(otherExtension)});
    EXPECT_EQ(state(), Data::DatasetState::Browse) << "two files change nothing";
    EXPECT_TRUE(shown().isEmpty());

    drop(page, {QUrl::fromLocalFile(text.fileName())});
    EXPECT_EQ(shown().value(0), "The file format is incorrect or the file has been corrupted.");
    EXPECT_EQ(state(), Data::DatasetState::Browse) << "a browsing row goes back unchanged";
    EXPECT_EQ(row("report_path").toString(), shipped);

    typeCopies(page->cxDBSpinEditTicketCopies, 3);
    ASSERT_EQ(state(), Data::DatasetState::Edit);
    const struct {
        QString file;
        bool taken;
    } cases[] = {{layout, true}, {text.fileName(), false}, {files.filePath("folder.fr3"), false}, {otherExtension, true}};
    QString path = shipped, name = QStringLiteral("default_ticket-2025.fr3");
    for (const auto &c : cases) {
        const int before = int(shown().size());
        // Onto an edit of the page, which would take dropped text of its own.
        drop(page->cxDBTextEditPrinterDescription, {QUrl::fromLocalFile(c.file)});
        if (c.taken) {
            path = QFileInfo(c.file).absolutePath();
            name = QFileInfo(c.file).fileName();
        }
        EXPECT_EQ(shown().value(before), c.taken ? "The Ticket format file has been updated."
                                                          : "The file format is incorrect or the file has been corrupted.")
            << c.file.toStdString();
        EXPECT_EQ(row("report_path").toString(), path) << c.file.toStdString();
        EXPECT_EQ(row("report_file_name").toString(), name) << c.file.toStdString();
        EXPECT_EQ(row("copies").toInt(), 3) << c.file.toStdString();
        EXPECT_EQ(state(), Data::DatasetState::Edit);
        EXPECT_EQ(page->cxDBTextEditPrinterDescription->text(), "Office");
    }
    EXPECT_EQ(page->cxDBButtonEditReportFileName->text(), "Scale layout.xml");

    page->ActionFileCancel->trigger();
    page->ActionFileNew->trigger();
    drop(page, {QUrl::fromLocalFile(text.fileName())});
    EXPECT_EQ(state(), Data::DatasetState::Insert) << "a new row is kept";
    save();
    EXPECT_EQ(rows()->recordCount(), 2);
    EXPECT_EQ(rowCount(), 2) << shown().join('\n').toStdString();
}

// The designer of the row's layout, worked by a closer that keeps what it opened.
class TicketPrinterDesignerTest : public TicketPrinterEditorTest {
protected:
    void SetUp() override
    {
        TicketPrinterEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit", "DMZone",
                                       "DMSource", "DMDestination", "DMVehicleType"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
        // The ticket tables' pass, as the ticket tile's first opening runs it.
        TicketTableFamily::Update(nullptr);
        TicketTableFamily::UpdateFamily("shipment_ticket");
    }

    void setIndustry(int industry)
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = industry;
        settings.Save();
    }

    DesignerCloser recorder;
};

TEST_P(TicketPrinterDesignerTest, TheIndustryChoosesTheReportModule)
{
    open();
    const QString layout = QDir(row("report_path").toString()).filePath(row("report_file_name").toString());
    ASSERT_TRUE(QFileInfo(layout).isFile());
    const struct {
        int industry;
        bool opens;
    } cases[] = {{1, true}, {6, true}, {5, true}, {7, false}, {8, false}, {2, true}};
    for (const auto &c : cases) {
        setIndustry(c.industry);
        recorder.clear();
        page->cxButtonReportDesigner->click();
        EXPECT_EQ(recorder.opened(), c.opens ? QStringList{layout} : QStringList{}) << c.industry;
        EXPECT_EQ(state(), Data::DatasetState::Browse) << c.industry;
    }
    // Only the retail module reads the ticket's items; a retail site's designer gives the table
    // its retail companions first, so a missing item table is made again and the layout opens.
    module->GetConnection()->execSQL("DROP TABLE shipment_ticket_item");
    setIndustry(1);
    recorder.clear();
    page->ActionReportDesignerExecute();
    EXPECT_EQ(recorder.opened().size(), 1);
    setIndustry(5);
    EXPECT_NO_THROW(page->ActionReportDesignerExecute());
    EXPECT_EQ(recorder.opened().size(), 2);
    EXPECT_TRUE(module->TableExists(QStringLiteral("shipment_ticket_item")));
}

// A site whose ticket table no screen has made yet (the agricultural screen of a new database)
// still opens its layout: the designer makes the table with its companions first.
TEST_P(TicketPrinterDesignerTest, ARegisteredTableNotMadeYetIsMadeForTheDesigner)
{
    module->GetConnection()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('grain_tickets', 'Grain')");
    ASSERT_FALSE(module->TableExists("grain_tickets"));
    open();
    rows()->edit();
    rows()->fieldByName("table_name")->setAsString("grain_tickets");
    save();
    ASSERT_EQ(state(), Data::DatasetState::Browse);
    setIndustry(2);
    const QString layout = QDir(row("report_path").toString()).filePath(row("report_file_name").toString());
    page->cxButtonReportDesigner->click();
    EXPECT_EQ(recorder.opened(), QStringList{layout});
    EXPECT_TRUE(module->TableExists("grain_tickets"));
    EXPECT_TRUE(module->TableExists("grain_tickets_container"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

TEST_P(TicketPrinterDesignerTest, AMissingFileOrNoRightsOpenNothing)
{
    open();
    setIndustry(1);
    rows()->edit();
    rows()->fieldByName("report_file_name")->setAsString("missing.fr3");
    page->cxButtonReportDesigner->click();
    EXPECT_TRUE(recorder.opened().isEmpty());
    EXPECT_TRUE(shown().isEmpty()) << "nothing is shown";
    page->ActionFileCancel->trigger();
    leave();

    TFrameEditorTicketPrinter::DesignerRightsCheck() = mayNotDesign;
    open();
    EXPECT_FALSE(page->ActionReportDesigner->isEnabled());
    EXPECT_FALSE(page->cxButtonReportDesigner->isEnabled());
}

TEST_P(TicketPrinterDesignerTest, ALayoutSavedUnderAnotherNameBecomesTheRowsPendingFile)
{
    open();
    setIndustry(1);
    const QString layout = layoutCopy("Yard.fr3");
    const QString savedAs = files.filePath("Yard 2.fr3");
    rows()->edit();
    rows()->fieldByName("report_path")->setAsString(files.path());
    rows()->fieldByName("report_file_name")->setAsString("Yard.fr3");
    save();
    ASSERT_EQ(state(), Data::DatasetState::Browse);
    // The operator saves the layout as another file and removes the first; asked for the
    // Ticket Format, he picks the new one.
    recorder.setAction([&](Report::LayoutDesigner &designer) { QFile::rename(designer.fileName(), savedAs); });
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ChooseInFileDialog(dialog, savedAs);
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    chooser.start(5);
    page->cxButtonReportDesigner->click();
    EXPECT_EQ(recorder.opened(), QStringList{layout});
    EXPECT_EQ(state(), Data::DatasetState::Edit);
    EXPECT_EQ(row("report_path").toString(), files.path());
    EXPECT_EQ(row("report_file_name").toString(), "Yard 2.fr3");
    EXPECT_EQ(rowCount("report_file_name = 'Yard 2.fr3'"), 0) << "pending until saved";
}

// The page over a scheduler of the test's own, whose queues have the input slots Top, Bottom and
// Manual: the printers, their bins and papers are the scheduler's.
class TicketPrinterPageOverCups : public TicketPrinterEditorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartTicketAndYardQueues(scheduler));
        TicketPrinterEditorTest::SetUp();
        delete DMPrinter;
        printers.reset(); // the real back end again
        DMPrinter = new TDMPrinter(nullptr);
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    }
    void TearDown() override
    {
        if (scheduler)
            scheduler->resume();
        TicketPrinterEditorTest::TearDown();
        scheduler.reset();
    }

    // The page open on the row of Ticket_Printer, saved with the bins Bottom and Manual.
    void openWithBottomAndManual()
    {
        open();
        ASSERT_EQ(page->cxDBLookupComboBoxPrinterName->currentText(), "Ticket_Printer");
        ASSERT_EQ(DMPrinter->GetBinCount(), 3);
        choose(page->cxDBLookupComboBoxBin1, "Bottom");
        choose(page->cxDBLookupComboBoxBin2, "Manual");
        save();
        ASSERT_EQ(rowCount("bin1 = 'Bottom' AND bin2 = 'Manual'"), 1) << shown().join('|').toStdString();
    }

    // Yard_Printer chosen while its server failed: the row keeps the bins it chose, the page
    // shows them where there are none to choose from until it answers, and a save stores them.
    void expectYardPrinterKeepsTheBins()
    {
        EXPECT_EQ(row("printer_name").toString(), "Yard_Printer");
        EXPECT_EQ(row("bin1").toString(), "Bottom");
        EXPECT_EQ(row("bin2").toString(), "Manual");
        EXPECT_EQ(row("bin1_enabled").toInt(), 1);
        EXPECT_EQ(row("bin2_enabled").toInt(), 1);
        EXPECT_FALSE(page->dxLayoutGroupPaperSource->isEnabled()) << "no bins to choose from until it answers";
        EXPECT_EQ(page->cxDBLookupComboBoxBin1->currentIndex(), -1);
        EXPECT_EQ(page->cxDBLookupComboBoxBin1->placeholderText(), "Bottom") << "the page shows the bins kept";
        EXPECT_EQ(page->cxDBLookupComboBoxBin2->placeholderText(), "Manual");
        save();
        EXPECT_EQ(rowCount("printer_name = 'Yard_Printer' AND bin1 = 'Bottom' AND bin2 = 'Manual' AND bin1_enabled = 1 AND bin2_enabled = 1"), 1);
    }

    // The words the page tells of a printer whose bins could not be read.
    static QString notReadWords(const QString &why)
    {
        return QStringLiteral("The paper bins and papers of the printer \"Yard_Printer\" could not be read: the print server %1 %2.\n\n"
                              "What is chosen for it stays as it is; its bins and papers can be chosen once it answers.")
            .arg(Print::PrintServer::Name(), why);
    }

    std::unique_ptr<CupsScheduler> scheduler;
    WindowAnswers answers;
    ProgressWatch progress;
};

// A printer whose server takes the question and says nothing (the scheduler stopped where it is,
// as a print server that hangs): the page goes on answering while the bins and papers are read
// beside it, the site is told within the server's time, and the bins the row chose are kept.
TEST_P(TicketPrinterPageOverCups, APrinterThatDoesNotAnswerIsReadBesideThePageAndTheRowKeepsItsBins)
{
    ASSERT_NO_FATAL_FAILURE(openWithBottomAndManual());
    scheduler->pause();
    QTimer::singleShot(Print::PrintServer::AnswerWaitMs / 2, [] { CustomizeTreeWords::keepScreenshot(QStringLiteral("ticket-printer-page-reading.png")); });
    answerer->setBeforeAnswer([] { CustomizeTreeWords::keepScreenshot(QStringLiteral("ticket-printer-page-not-answered.png")); });
    WindowAnswers::longestStallMs();
    QElapsedTimer clock;
    clock.start();
    choose(page->cxDBLookupComboBoxPrinterName, "Yard_Printer");
    const qint64 took = clock.elapsed();
    const qint64 stalled = WindowAnswers::longestStallMs();
    answerer->setBeforeAnswer({});
    CustomizeTreeWords::keepScreenshot(QStringLiteral("ticket-printer-page-after.png"));

    EXPECT_EQ(progress.texts, QStringList{"Reading the printer \"Yard_Printer\"..."});
    EXPECT_EQ(shown(), QStringList{notReadWords(QStringLiteral("did not answer"))});
    EXPECT_GE(took, Print::PrintServer::AnswerWaitMs - 1000) << "the printer was waited for";
    EXPECT_LT(took, Print::PrintServer::AnswerWaitMs + 8000) << "and given up in time";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    expectYardPrinterKeepsTheBins();

    // Once the server answers again, the printer's bins are there to choose from.
    scheduler->resume();
    choose(page->cxDBLookupComboBoxPrinterName, "Ticket_Printer");
    page->dxLayoutControl1->rebuildIfPending();
    EXPECT_EQ(DMPrinter->GetBinCount(), 3);
    EXPECT_TRUE(page->dxLayoutGroupPaperSource->isEnabled());
    EXPECT_EQ(page->cxDBLookupComboBoxBin2->count(), 3) << "Top, Bottom and Manual";
    EXPECT_EQ(page->cxDBLookupComboBoxBin1->placeholderText(), "");
    EXPECT_EQ(shown().size(), 1) << shown().join('|').toStdString();
}

// The print server hung as the program started, so the printers were not listed (the site was
// told so then); once it answers, the tile opened lists them and their bins, without a restart.
TEST_P(TicketPrinterPageOverCups, PrintersNotListedAtTheStartAreListedOnceTheServerAnswers)
{
    delete DMPrinter;
    Print::SetBackend(nullptr);
    scheduler->pause();
    DMPrinter = new TDMPrinter(nullptr);
    ASSERT_EQ(DMPrinter->FDMemTablePrinter->recordCount(), 0);
    ASSERT_EQ(answerer->texts().filter("The printers could not be listed").size(), 1) << answerer->texts().join('|').toStdString();
    scheduler->resume();

    open();
    EXPECT_EQ(page->cxDBLookupComboBoxPrinterName->count(), 2) << "Ticket_Printer and Yard_Printer";
    EXPECT_EQ(page->cxDBLookupComboBoxPrinterName->currentText(), "Ticket_Printer");
    EXPECT_EQ(DMPrinter->GetBinCount(), 3);
    page->dxLayoutControl1->rebuildIfPending();
    EXPECT_TRUE(page->dxLayoutGroupPaperSource->isEnabled());
    EXPECT_EQ(shown(), QStringList());
}

// A printer whose server fails while the page reads its bins: it goes away with the question
// taken (a crash, a power cut), or was switched off before it. The page goes on answering, the
// site is told in words that say which, and the bins the row chose are kept, never dropped as
// those of a printer without bins.
class TicketPrinterPageOverFailingCups : public TicketPrinterPageOverCups {};

TEST_P(TicketPrinterPageOverFailingCups, APrinterWhoseServerFailsIsToldAndTheRowKeepsItsBins)
{
    const bool goesAwayMidQuestion = QString::fromLatin1(GetParam()) == QLatin1String("goes away");
    ASSERT_NO_FATAL_FAILURE(openWithBottomAndManual());
    if (goesAwayMidQuestion)
        scheduler->pauseThenGoAway(2000);
    else
        scheduler->goAway();
    const QString picture = QStringLiteral("ticket-printer-page-server-") + QString::fromLatin1(GetParam()).replace(' ', '-');
    answerer->setBeforeAnswer([&picture] { CustomizeTreeWords::keepScreenshot(picture + QStringLiteral("-told.png")); });
    WindowAnswers::longestStallMs();
    choose(page->cxDBLookupComboBoxPrinterName, "Yard_Printer");
    const qint64 stalled = WindowAnswers::longestStallMs();
    answerer->setBeforeAnswer({});
    CustomizeTreeWords::keepScreenshot(picture + QStringLiteral(".png"));

    EXPECT_EQ(shown(), QStringList{notReadWords(goesAwayMidQuestion ? QStringLiteral("closed the connection before it answered")
                                                                    : QStringLiteral("cannot be reached"))});
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    expectYardPrinterKeepsTheBins();
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterPageOverCups, testing::Values("SQLite"));
INSTANTIATE_TEST_SUITE_P(Servers, TicketPrinterPageOverFailingCups, testing::Values("goes away", "switched off"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return QString::fromLatin1(info.param).replace(' ', '_').toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterEditorTest, testing::Values("SQLite", "PG"));
INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterDesignerTest, testing::Values("SQLite", "PG"));

} // namespace

