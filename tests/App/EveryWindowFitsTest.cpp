#include <algorithm>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QDir>
#include <functional>
#include <memory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QListView>
#include <QTreeView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWizard>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QFile>
#include <QScreen>

#include "App/FormMain.h"
#include "Database/DMDatabase.h"
#include "Platform/Data/Sql/Connection.h"
#include "Mail/Screens/FormSendEmail.h"
#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Settings/Window/FrameSettings.h"
#include "Shell/TileScreens.h"
#include "EveryWindowFits.h"
#include "ProgramOnANewSite.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Cameras/Screens/WebCamCaptureDialog.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "MasterData/Users/UserAccountDialogs.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Reports/Screens/FrameEditorTicketPrinter.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/Dialogs/DestinationTableDialog.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/Display/WindowFit.h"
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Screen/CashSale/FrameCashSale.h"
#include "Platform/Data/Sql/Query.h"
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

namespace {

// The windows a newcomer opens from the start screen, each looked at as it first shows: the
// start screen, then each tile's screen (the Settings tile opens the settings window) with each
// of its tabs chosen in turn, as the user goes through a record's pages. The
// unattended window, the help and the Getting Started wizard open windows of their own, which
// are looked at elsewhere.
TEST_P(EveryWindowFits, TheHomeScreenAndEachTilesScreen)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults = look(QStringLiteral("Home"));
    faults << lookAtEachTilesScreen(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A version without some of the screens: their tiles stay on the start screen, disabled, each
// saying why above its caption, whole beside the caption at either size.
TEST_P(EveryWindowFits, TheHomeScreenWithTilesNotInThisVersion)
{
    if (ranOnAScreenOfItsSize())
        return;
    const QList<Ui::TileItem *> missing = {form->dxTileControl1ItemReports, form->dxTileControl1ItemGraphs,
                                           form->dxTileControl1ItemEditorMeasurementUnit, form->dxTileControl1ItemEditorDestination,
                                           form->dxTileControl1ItemEditorVehicleType, form->dxTileControl1ItemFastReports};
    for (const char *screen : {"TFrameGridLoadSummary", "TFrameChartLoadSummary", "TFrameEditorMeasurementUnit", "TFrameEditorDestination",
                               "TFrameEditorVehicleType", "TFrameLayoutFastReport"})
        TileScreens::Unregister(QLatin1String(screen));
    form->RefreshTileAvailability();
    settle();
    for (const Ui::TileItem *tile : missing)
        EXPECT_TRUE(!tile->isEnabled() && tile->unavailableHint() == NotAvailableTileText() && tile->toolTip() == NotAvailableText())
            << tile->text().toStdString();
    const QStringList faults = look(QStringLiteral("Home, screens not in this version"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A retail yard's counter (industry 5): the Print Tickets tile opens the sale screen, whose every
// value and button shows whole in the maximised window, without a sideways scroll bar.
TEST_P(EveryWindowFits, TheRetailCounter)
{
    if (ranOnAScreenOfItsSize())
        return;
    {
        TWeighOutSettings settings;
        settings.WeighOutViewType = 5;
        settings.Save();
    }
    form->dxTileControl1ItemTicket->click();
    settle();
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("FrameTicketRetail")), nullptr) << "the tile opened no retail screen";
    // The scale module comes with the screen's timer, about two seconds after it shows.
    QTest::qWait(2500);
    settle();
    if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        form->grab().save(QDir(shots).filePath(QStringLiteral("retail-counter-%1x%2.png").arg(GetParam().width()).arg(GetParam().height())));
    }
    QStringList faults = look(QStringLiteral("Print Tickets (retail)"));
    const auto *counter = form->findChild<TFrameTicketRetail *>();
    ASSERT_NE(counter, nullptr);
    faults << counterPartsOutOfView(counter);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The settings window's every page as the user chooses it in its side bar, and every tab of a
// page that has tabs. The table names the pages a new site's settings offer: a page that the
// walk did not reach fails the test as a fault would.
TEST_P(EveryWindowFits, EverySettingsPageAndEachOfItsTabs)
{
    if (ranOnAScreenOfItsSize())
        return;
    const QStringList pages{"About", "Appearance", "Folders", "Email", "System Information", "Print Tickets",
                            "Unattended Kiosk", "Scale", "Signature Pad", "Camera", "Card Reader", "SeaMAX eI/O",
                            "Connection", "Info", "Tools", "User Accounts"};
    QStringList seen;
    const QStringList faults = lookAtEverySettingsPage(QString(), seen);
    for (const QString &page : pages)
        EXPECT_TRUE(seen.contains(page)) << "the side bar offers no page " << page.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The device pages that keep a list of records, each with one, two and three records made by
// the page's own New as a site sets up its second and third scale or reader: the list shows its
// records whole, two at least, the new one chosen, with each tab of the page, at either size.
TEST_P(EveryWindowFits, TheDeviceListsWithOneTwoAndThreeRecords)
{
    if (ranOnAScreenOfItsSize())
        return;
    struct ListPage {
        const char *caption;
        const char *list;
    };
    const ListPage pages[] = {{"Scale", "cxGridScales"}, {"Card Reader", "cxGridDeviceDBCardView1"}};
    QStringList faults;
    for (const ListPage &page : pages) {
        QTableView *list = listOnSettingsPage(QLatin1String(page.caption), QLatin1String(page.list));
        ASSERT_TRUE(list && list->isVisible()) << page.caption << ": no list of records";
        auto *settings = form->findChild<TFrameSettings *>();
        // The list's own New, beside it.
        QToolButton *newRecord = nullptr;
        for (QToolButton *button : list->parentWidget()->findChildren<QToolButton *>())
            if (button->isVisible() && button->text() == QLatin1String("New"))
                newRecord = button;
        ASSERT_NE(newRecord, nullptr) << page.caption << ": no New beside the list";
        ASSERT_EQ(list->model()->rowCount(), 1) << page.caption;
        for (int records = 1; records <= 3; ++records) {
            if (records > 1) {
                QTest::mouseClick(newRecord, Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([list, records] { return list->model()->rowCount() == records; }, 5000))
                    << page.caption << ": New made no record " << records;
                settle();
            }
            faults << lookAtEachTab(QStringLiteral("Settings / %1 with %2 records").arg(QLatin1String(page.caption)).arg(records), settings, true);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The lists that take the room their tab leaves them, the reader's signal pins and the scale's
// status conditions, with more records than that room holds, each made by the tab's own New and
// Save as a site sets up its lamps: every record in view is whole, the last one made chosen.
TEST_P(EveryWindowFits, TheTabsListsWithMoreRecordsThanTheirRoom)
{
    if (ranOnAScreenOfItsSize())
        return;
    struct TabList {
        const char *page;
        const char *list;
        const char *add;
    };
    const TabList lists[] = {{"Card Reader", "cxGridStatusConditionsDBTableView1", "New"}, {"Scale", "cxGridStatusConditions", "Add"}};
    constexpr int Records = 9;
    QStringList faults;
    for (const TabList &tabList : lists) {
        QTableView *list = listOnSettingsPage(QLatin1String(tabList.page), QLatin1String(tabList.list));
        ASSERT_NE(list, nullptr) << tabList.page << ": no list";
        auto *settings = form->findChild<TFrameSettings *>();
        // The tab that holds the list, chosen as the user chooses it.
        QWidget *tab = list;
        QTabWidget *tabs = nullptr;
        while (tab && !(tabs = qobject_cast<QTabWidget *>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr)))
            tab = tab->parentWidget();
        ASSERT_NE(tabs, nullptr) << tabList.page;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(tab)).center());
        settle();
        ASSERT_TRUE(list->isVisible()) << tabList.page;
        QToolButton *add = nullptr, *save = nullptr;
        for (QToolButton *button : tab->findChildren<QToolButton *>()) {
            if (button->text() == QLatin1String(tabList.add))
                add = button;
            else if (button->text() == QLatin1String("Save"))
                save = button;
        }
        ASSERT_TRUE(add && save) << tabList.page << ": no " << tabList.add << " or Save beside the list";
        for (int records = list->model()->rowCount() + 1; records <= Records; ++records) {
            QTest::mouseClick(add, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([list, records] { return list->model()->rowCount() == records; }, 5000)) << tabList.page << " " << records;
            if (save->isEnabled())
                QTest::mouseClick(save, Qt::LeftButton);
            settle();
        }
        const QString place = QStringLiteral("Settings / %1 / %2 with %3 records").arg(QLatin1String(tabList.page), tabs->tabText(tabs->indexOf(tab))).arg(Records);
        faults << look(place) << cutRecordRows(settings, place);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The record lists of the tiles' screens as a new site opens them, and the Ticket Printers'
// list with more printers than its room holds, as a site with a printer per copy has them: every
// record in view is whole, none shown in part at the list's foot, at either size.
TEST_P(EveryWindowFits, TheTilesListsShowWholeRecords)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    visitEachTilesScreen([&](const Ui::TileItem *tile) { faults << cutRecordRows(form, tile->text()); }, false);
    // The site's first printer row, made as the Ticket Printers screen first opens, copied.
    form->dxTileControl1ItemEditorTicketPrinter->click();
    settle();
    form->ActionHome->trigger();
    settle();
    constexpr int Printers = 12;
    DMDatabase->GetConnection()->execSQL(QStringLiteral(
        "INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, machine_id, report_file_name) "
        "WITH RECURSIVE copy(number) AS (SELECT 2 UNION ALL SELECT number + 1 FROM copy WHERE number < %1) "
        "SELECT first.table_name, first.printer_name, 'Copy ' || copy.number, first.machine_id, first.report_file_name "
        "FROM (SELECT * FROM vndrel30_ticket_number_printer ORDER BY row_id LIMIT 1) first, copy").arg(Printers));
    form->dxTileControl1ItemEditorTicketPrinter->click();
    settle();
    auto *screen = form->findChild<TFrameEditorTicketPrinter *>();
    TFrameQGrid *printers = screen ? screen->GetFrameQGrid() : nullptr;
    ASSERT_NE(printers, nullptr) << "the tile opened no list of printers";
    QTableView *list = printers->cxGridFrameQGridDBTableView1->table();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount() == Printers; }, 10000))
        << "the list holds " << list->model()->rowCount() << " printers";
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    EXPECT_LT(list->viewport()->height() / rowHeight, Printers) << "the list has room for every printer: nothing to cut";
    faults << look(QStringLiteral("Ticket Printers with %1 printers").arg(Printers))
           << cutRecordRows(form, QStringLiteral("Ticket Printers with %1 printers").arg(Printers));
    // Its last printer chosen, as the user goes down the list to it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_EQ(list->currentIndex().row(), Printers - 1) << "Ctrl+End did not go to the last printer";
    faults << cutRecordRows(form, QStringLiteral("Ticket Printers scrolled to its end"));
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The words of the text document that its lines break inside a word ("Materia" ending one line,
// "l ID" starting the next), each with the line it ends.
static QStringList wordsBrokenOverLines(const QTextDocument *document)
{
    QStringList broken;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        for (int line = 1; layout && line < layout->lineCount(); ++line) {
            const int at = layout->lineAt(line).textStart();
            if (at > 0 && at < text.size() && text.at(at - 1).isLetterOrNumber() && text.at(at).isLetterOrNumber())
                broken << QStringLiteral("\"%1\" broken after \"%2\"").arg(text, text.left(at));
        }
    }
    return broken;
}

// The Send Email window as a site opens it with its daily totals after it was last closed at the
// size it had on a smaller screen (a notebook's 1024 x 600): it opens as wide as its table asks
// where the screen has the room, and a heading too wide for its column wraps at its spaces, never
// inside a word.
TEST_P(EveryWindowFits, TheSendEmailWindowKeptAtASmallerScreensSize)
{
    if (ranOnAScreenOfItsSize())
        return;
    {
        std::unique_ptr<TFormSendEmail> kept(Ui::Create<TFormSendEmail>(form));
        kept->resize(409, 480);
        ASSERT_TRUE(kept->cxPropertiesStore1->StoreToQuietly());
    }
    Ui::GridExportTable table;
    table.headers = QStringList{"Material ID", "Description", "Loads Today", "Quantity Today", "Net Today (kg)"};
    table.numeric = {false, false, true, true, true};
    table.rows = {QStringList{"GRAVEL-20", "Crushed gravel 20 mm", "12", "301.25", "301250"},
                  QStringList{"SAND-W", "Washed sand", "3", "61.50", "61500"}};
    table.footer = QStringList{"", "", "15", "362.75", "362750"};
    const QString page = QDir(QDir::tempPath()).filePath(QStringLiteral("h-daily-totals-%1.html").arg(GetParam().width()));
    Ui::WriteGridHtml(table, page, QStringLiteral("Daily Total By Material"));
    answers->setClosesOtherDialogs(false);
    const QStringList faults = lookAtTheDialogOf(QStringLiteral("Send Email, kept from a smaller screen"), [this, &page] {
        std::unique_ptr<TFormSendEmail> mail(Ui::Create<TFormSendEmail>(form));
        mail->ShowHtmlContent(page);
        mail->exec();
    }, [](QDialog *dialog) {
        auto *mail = qobject_cast<TFormSendEmail *>(dialog);
        if (!mail)
            return QStringList{QStringLiteral("Send Email: not the Send Email window")};
        QStringList seen;
        const QRect room = dialog->screen()->availableGeometry();
        if (dialog->width() < std::min(dialog->minimumSizeHint().width(), room.width() - 40))
            seen << QStringLiteral("Send Email: opens %1 px wide, its table asks %2").arg(dialog->width()).arg(dialog->minimumSizeHint().width());
        for (const QString &word : wordsBrokenOverLines(mail->WebBrowser1->document()))
            seen << QStringLiteral("Send Email, HTML content: ") + word;
        return seen;
    });
    answers->setClosesOtherDialogs(true);
    QFile::remove(page);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The dialogs and the parts of screens that the tiles' screens open: the Send Email window, the
// report designer, the Customers' map beside the record and the print preview of their list, and
// each page of the Post Tickets wizard with its date fields.
TEST_P(EveryWindowFits, TheDialogsAndPartsTheScreensOpen)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    // The program's own dialogs are looked at, not closed unseen.
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheDialogOf(QStringLiteral("Send Email"), [this] {
        std::unique_ptr<TFormSendEmail> mail(Ui::Create<TFormSendEmail>(form));
        mail->exec();
    }, [this](QDialog *dialog) {
        // Below the message, at the end of the page as far as it scrolls: the attachments and
        // both their labels whole in the view, not a pane squeezed to nothing.
        auto *page = dialog->findChild<QScrollArea *>(QStringLiteral("ScrollBoxMessage"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("dxListViewControl1"));
        if (!page || !list)
            return QStringList{QStringLiteral("Send Email: no page of addresses and attachments")};
        QStringList cut;
        // On the office's screen the least of the page fits its view: nothing scrolls.
        if (GetParam() == OfficeScreen && page->verticalScrollBar()->maximum() > 0)
            cut << QStringLiteral("Send Email: the page scrolls %1 px on a screen with room for it").arg(page->verticalScrollBar()->maximum());
        // As the user scrolls to the end (the End key, the bar dragged down).
        page->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        settle();
        look(QStringLiteral("Send Email, scrolled to its end"));
        QList<QWidget *> attachments{list};
        for (QLabel *label : list->parentWidget()->findChildren<QLabel *>())
            attachments << label;
        const QRect view(page->viewport()->mapToGlobal(QPoint(0, 0)), page->viewport()->size());
        for (QWidget *part : attachments) {
            const QRect shown(part->mapToGlobal(QPoint(0, 0)), part->size());
            const auto *label = qobject_cast<QLabel *>(part);
            if (part->height() < (label ? part->heightForWidth(part->width()) : part->minimumSizeHint().height())
                || !view.contains(shown))
                cut << QStringLiteral("Send Email: \"%1\" is not whole in the page's view at its end (%2 x %3 at %4, %5 in %6 x %7)")
                           .arg(label ? label->text() : QStringLiteral("the attachments list"))
                           .arg(part->width()).arg(part->height()).arg(shown.x() - view.x()).arg(shown.y() - view.y()).arg(view.width()).arg(view.height());
        }
        return cut;
    });
    faults << lookAtTheDialogOf(QStringLiteral("Report designer"), [this] {
        Report::LayoutDesigner designer(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/default_ticket-2025.fr3"), nullptr, form);
        designer.exec();
    }, [this](QDialog *designer) { return lookAtTheDesignersFileDialogs(static_cast<Report::LayoutDesigner *>(designer)); });
    faults << lookAtTheDialogOf(QStringLiteral("File dialog"), [this] {
        // Over a folder with files and their dates, as the program's Save As opens it.
        Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), form);
        dialog.setTitle(QStringLiteral("Save Report Format As"));
        dialog.setFilter(QStringLiteral("Report files (*.fr3)|*.fr3|All files (*.*)|*.*"));
        dialog.setInitialDir(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report"));
        dialog.execute(form);
    }, [](QDialog *dialog) {
        // The details' sizes, types and dates whole, once the folder is read.
        QStringList cut;
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!details || !QTest::qWaitFor([details] { return details->model()->rowCount(details->rootIndex()) > 0; }, 5000))
            return QStringList{QStringLiteral("File dialog: no details of the folder")};
        settle();
        QStyleOptionViewItem option;
        option.initFrom(details);
        option.font = details->font();
        const QModelIndex folder = details->rootIndex();
        for (int column = 1; column < details->header()->count(); ++column)
            for (int row = 0; row < details->model()->rowCount(folder) && !details->isColumnHidden(column); ++row) {
                const QModelIndex cell = details->model()->index(row, column, folder);
                const int needed = details->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
                if (needed > details->columnWidth(column))
                    cut << QStringLiteral("File dialog: \"%1\" needs %2 px, has %3").arg(cell.data().toString()).arg(needed).arg(details->columnWidth(column));
            }
        // The places beside it (the user's home folder by its name) whole.
        if (auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar")))
            for (int row = 0; row < places->model()->rowCount(places->rootIndex()); ++row) {
                const QModelIndex place = places->model()->index(row, 0, places->rootIndex());
                const int needed = places->sizeHintForIndex(place).width();
                if (!places->isRowHidden(row) && needed > places->viewport()->width())
                    cut << QStringLiteral("File dialog: the place \"%1\" needs %2 px, has %3").arg(place.data().toString()).arg(needed).arg(places->viewport()->width());
            }
        return cut;
    });
    answers->setClosesOtherDialogs(true);

    form->dxTileControl1ItemEditorCustomer->click();
    settle();
    auto *customers = form->findChild<TFrameEditorCustomer *>();
    ASSERT_NE(customers, nullptr);
    customers->FMapGroup->dxLayoutGroupFrameMap->setExpanded(true);
    settle();
    faults << look(QStringLiteral("Customers with the map"));
    customers->FMapGroup->dxLayoutGroupFrameMap->setExpanded(false);
    settle();
    faults << look(QStringLiteral("Customers with the map closed again"));
    // Print: the preview of the customers' list.
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheDialogOf(QStringLiteral("Customers, Print"), [customers] { customers->ActionFilePrint->trigger(); });
    answers->setClosesOtherDialogs(true);
    form->ActionHome->trigger();
    settle();

    form->dxTileControl1ItemPostTickets->click();
    settle();
    auto *posting = form->findChild<TFrameLayoutPostTickets *>();
    ASSERT_NE(posting, nullptr);
    Ui::WizardControl *wizard = posting->dxWizardControlPostTickets;
    for (int page = 0; page < wizard->pageCount(); ++page) {
        wizard->setActivePageIndex(page);
        settle();
        if (wizard->activePageIndex() == page)
            faults << look(QStringLiteral("Post Tickets page %1").arg(page + 1));
    }
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Signature Pad page through a test signing as a site tries its pad: the signature window as
// the driver signs in it, then the page with the signature shown in each image format (one this
// computer cannot write says so in the image's place) and Save As offered.
TEST_P(EveryWindowFits, TheSignaturePadPageAfterATestCapture)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(lookAtTheSignaturePadThroughATestCapture(QString(), faults));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The System Information page with its diagnostic rows shown (Ctrl+Alt+D).
TEST_P(EveryWindowFits, TheSystemInformationPageWithItsDiagnostics)
{
    if (ranOnAScreenOfItsSize())
        return;
    const QStringList faults = lookAtTheSystemInformationWithItsDiagnostics(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Camera page of a computer with a camera that answers: the grid's row and, below it, the
// camera's view with its hint, switched on and live, as the site checks a camera it has just
// defined.
TEST_P(EveryWindowFits, TheCameraPageWithALiveCamera)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(lookAtTheCameraPageLive(QString(), faults));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The weighing screen as a site with a camera at its scale opens it: the Cameras window beside
// it, the split and axle weighing window, and the dialogs of its menus: Print > the ticket table
// (the ticket's serial number to reprint) and Options > Enter Manual Weight.
TEST_P(EveryWindowFits, TheWeighingScreensWindowsAndDialogs)
{
    if (ranOnAScreenOfItsSize())
        return;
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
    ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, 3));
    {
        TWeighOutSettings settings;
        settings.IPCameraCaptureEnabled = true;
        settings.Save();
    }
    form->dxTileControl1ItemTicket->click();
    settle();
    auto *screen = form->findChild<TFrameTicket *>();
    ASSERT_NE(screen, nullptr) << "the tile opened no weighing screen";
    // The scale module comes with the screen's timer, about two seconds after it shows.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->ScaleModule() != nullptr; }, 10000));
    auto *cameras = form->findChild<TFormIPCamera *>();
    ASSERT_TRUE(cameras && QTest::qWaitForWindowExposed(cameras, 5000)) << "the screen opened no Cameras window";
    // Its three cameras' views live with their switches on, each whole in the window with its
    // caption, Capture button and switch.
    QStringList faults = SiteCameras::NotLive(cameras->CameraFrame, 3, QStringLiteral("The Cameras window"));
    settle();
    faults << look(QStringLiteral("Print Tickets with the Cameras window of three cameras"));
    // What the window shows of the part, the widgets holding it up to the window clipping it.
    const auto wholeIn = [](const QWidget *window, const QWidget *part) {
        const QRect whole(part->mapTo(window, QPoint(0, 0)), part->size());
        QRect shown = whole & window->rect();
        for (const QWidget *above = part->parentWidget(); above && above != window; above = above->parentWidget())
            shown &= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
        return part->isVisible() && shown == whole;
    };
    for (const auto &view : cameras->CameraFrame->Views)
        for (const QWidget *part : {static_cast<QWidget *>(view->View.data()), static_cast<QWidget *>(view->CaptureButton.data()),
                                    static_cast<QWidget *>(view->OnOffSwitch.data())})
            if (!part)
                faults << QStringLiteral("The Cameras window: a part of %1's view is gone").arg(view->Camera->objectName());
            else if (!wholeIn(cameras, part))
                faults << QStringLiteral("The Cameras window: %1 of %2 not wholly in view unscrolled, at %3,%4 in a window of %5 x %6")
                              .arg(QLatin1String(part->metaObject()->className()), view->Camera->objectName())
                              .arg(part->mapTo(cameras, QPoint(0, 0)).x())
                              .arg(part->mapTo(cameras, QPoint(0, 0)).y())
                              .arg(cameras->width())
                              .arg(cameras->height());
    const QRect screenArea(QPoint(0, 0), GetParam());
    if (!screenArea.contains(cameras->frameGeometry()))
        faults << QStringLiteral("the Cameras window stands off the screen: %1,%2 %3x%4")
                      .arg(cameras->frameGeometry().x()).arg(cameras->frameGeometry().y())
                      .arg(cameras->frameGeometry().width()).arg(cameras->frameGeometry().height());
    screen->ActionEnableSplitWeighing->setChecked(true);
    screen->ActionEnableSplitWeighing->trigger();
    settle();
    if (!screen->ActionEnableSplitWeighing->isChecked()) {
        screen->ActionEnableSplitWeighing->trigger();
        settle();
    }
    faults << look(QStringLiteral("Print Tickets with the split weighing window"));
    screen->ActionEnableSplitWeighing->trigger();
    settle();
    answers->setClosesOtherDialogs(false);
    ASSERT_FALSE(screen->ByNumberButtons.isEmpty()) << "the Print menu names no ticket table";
    faults << lookAtTheDialogOf(QStringLiteral("Print Tickets, Print > ") + screen->ByNumberButtons.first()->text(),
                                [screen] { screen->ByNumberButtons.first()->trigger(); });
    faults << lookAtTheDialogOf(QStringLiteral("Print Tickets, Options > Enter Manual Weight"), [screen] { screen->ActionManualWeightEnter->trigger(); });
    answers->setClosesOtherDialogs(true);
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Tickets tile's dialogs: the date filter's Jump to date, and the table a ticket is moved to.
TEST_P(EveryWindowFits, TheTicketEditorsDialogs)
{
    if (ranOnAScreenOfItsSize())
        return;
    form->dxTileControl1ItemEditorTickets->click();
    settle();
    auto *tickets = form->findChild<TFrameEditorTicket *>();
    ASSERT_NE(tickets, nullptr) << "the tile opened no ticket editor";
    auto *jump = tickets->findChild<QAction *>(QStringLiteral("ActionFilterSelectDate"));
    ASSERT_NE(jump, nullptr);
    QStringList faults;
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, Jump to date"), [jump] { jump->trigger(); });
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, Move..."), [] { AskDestinationTable(); });
    answers->setClosesOtherDialogs(true);
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The dialogs the Tickets tile opens for a stored ticket, each through its button or item with
// the ticket chosen: Add and Edit Cash Sale, View Pictures and View Attachments (the ticket has
// a picture and a document), Move... to another ticket table, and the list of deleted tickets
// with Restore. Each dialog stands over the main window it was opened from.
TEST_P(EveryWindowFits, TheDialogsOfAStoredTicket)
{
    if (ranOnAScreenOfItsSize())
        return;
    form->dxTileControl1ItemEditorTickets->click();
    settle();
    auto *tickets = form->findChild<TFrameEditorTicket *>();
    ASSERT_NE(tickets, nullptr) << "the tile opened no ticket editor";
    TDMTickets *module = tickets->GetDMTickets();
    Data::Query *list = module->QueryTicket;
    // A ticket entered by hand, as the office does: New, the weights, Save.
    tickets->ActionFileNew->trigger();
    settle();
    ASSERT_EQ(list->state(), Data::DatasetState::Insert) << "New began no ticket";
    list->fieldByName(QStringLiteral("gross"))->setAsInteger(40000);
    list->fieldByName(QStringLiteral("tare"))->setAsInteger(14000);
    tickets->ActionFileSave->trigger();
    settle();
    ASSERT_EQ(list->state(), Data::DatasetState::Browse) << "Save did not store the ticket";
    ASSERT_EQ(list->recordCount(), 1);
    const int serial = list->fieldByName(QStringLiteral("serial_number"))->asInteger();
    ASSERT_GT(serial, 0);
    // A second truck, weighed in and not yet out, with the six figures of a site weighing in
    // pounds and a ticket number of a site some years on: the lists show its values whole.
    tickets->ActionFileNew->trigger();
    settle();
    ASSERT_EQ(list->state(), Data::DatasetState::Insert);
    list->fieldByName(QStringLiteral("ticket_number"))->setAsInteger(1048576);
    list->fieldByName(QStringLiteral("gross"))->setAsInteger(118640);
    list->fieldByName(QStringLiteral("tare"))->setAsInteger(35120);
    list->fieldByName(QStringLiteral("parent_serial_number"))->setAsInteger(-1);
    tickets->ActionFileSave->trigger();
    settle();
    ASSERT_EQ(list->state(), Data::DatasetState::Browse) << "Save did not store the second ticket";
    ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), serial));
    settle();
    {
        // A picture from the scale's camera and a delivery note, as the weighing screen keeps them.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        picture.save(&pngBuffer, "PNG");
        QByteArray pdf;
        QBuffer pdfBuffer(&pdf);
        pdfBuffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter note(&pdfBuffer);
            QPainter paint(&note);
            paint.drawText(QPointF(100, 100), QStringLiteral("Delivery note"));
        }
        std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
        attachments->TableName = tickets->GetFrameTicketDateFilter()->GetTicketTableName();
        attachments->SetSerialNumber(serial);
        attachments->SelectAttachments(true);
        Data::Query *rows = attachments->QueryTicketAttachment;
        for (const auto &[content, mimeType, name] : {std::tuple{png, "image/png", "gate-camera.png"}, std::tuple{pdf, "application/pdf", "delivery-note.pdf"}}) {
            rows->append();
            rows->fieldByName(QStringLiteral("mime_type"))->setAsString(QString::fromLatin1(mimeType));
            rows->fieldByName(QStringLiteral("source_file_name"))->setAsString(QString::fromLatin1(name));
            rows->fieldByName(QStringLiteral("attachment_data"))->setValue(content);
            rows->post();
        }
        rows->applyUpdates(0);
    }
    QStringList faults;
    answers->setClosesOtherDialogs(false);
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, Add Cash Sale"), [module] { module->ActionCashSaleAdd->trigger(); },
                                [&](QDialog *dialog) {
                                    QStringList seen;
                                    // Stored, for Edit Cash Sale to open.
                                    if (auto *sale = dialog->findChild<TFrameCashSale *>())
                                        sale->ButtonOK->click();
                                    else
                                        seen << QStringLiteral("Tickets, Add Cash Sale: no cash sale in the window");
                                    return seen;
                                });
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, Edit Cash Sale"), [module] { module->ActionCashSaleEdit->trigger(); });
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, View Pictures"), [module] { module->ActionTicketViewImage->trigger(); });
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, View Attachments"), [module] { module->ActionTicketViewAttachment->trigger(); });
    // Move... asks first (answered yes), then for the table.
    faults << lookAtTheDialogOf(QStringLiteral("Tickets, Move..."), [tickets] { tickets->ActionFileMove->trigger(); });
    answers->setClosesOtherDialogs(true);
    // Deleted, the ticket is listed among the deleted ones, and Restore brings it back.
    tickets->ActionFileDelete->trigger();
    settle();
    tickets->GetFrameTicketDateFilter()->RadioButtonDeleted->click();
    settle();
    faults << look(QStringLiteral("Tickets, the deleted tickets"));
    EXPECT_EQ(list->recordCount(), 1) << "the deleted ticket is not listed";
    EXPECT_TRUE(tickets->ActionFileRestore->isEnabled());
    tickets->ActionFileRestore->trigger();
    settle();
    faults << look(QStringLiteral("Tickets, restored"));
    form->ActionHome->trigger();
    settle();
    // The weighing screen's list of the trucks weighed in.
    form->dxTileControl1ItemTicket->click();
    settle();
    auto *screen = form->findChild<TFrameTicket *>();
    ASSERT_NE(screen, nullptr) << "the tile opened no weighing screen";
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->ScaleModule() != nullptr; }, 10000));
    EXPECT_TRUE(listsTheWaiting(screen, 1)) << "the list of incomplete tickets does not show the truck weighed in";
    settle();
    faults << look(QStringLiteral("Print Tickets with a truck weighed in"));
    form->ActionHome->trigger();
    settle();
    // Opened again, each list stands as the layout it kept on leaving: its values still whole.
    form->dxTileControl1ItemEditorTickets->click();
    settle();
    faults << look(QStringLiteral("Tickets, opened again"));
    form->ActionHome->trigger();
    settle();
    form->dxTileControl1ItemTicket->click();
    settle();
    screen = form->findChild<TFrameTicket *>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(listsTheWaiting(screen, 1));
    settle();
    faults << look(QStringLiteral("Print Tickets opened again"));
    form->ActionHome->trigger();
    settle();
    // The chart of the loads by material: the one ticket stored has none.
    form->dxTileControl1ItemGraphs->click();
    settle();
    faults << look(QStringLiteral("Charts with a ticket of no material"));
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The printing dialogs over the main window: the preview of the ticket layout, the printer
// dialog a print asks first where the printer is to be chosen, and the choice of the ticket
// printers of a ticket table with three.
TEST_P(EveryWindowFits, ThePrintingDialogs)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    answers->setClosesOtherDialogs(false);
    Report::ReportEngine engine;
    ASSERT_TRUE(engine.loadFromFile(QStringLiteral(VENDREL_SOURCE_DATA_DIR "/Report/default_ticket-2025.fr3")));
    engine.prepareReport();
    faults << lookAtTheDialogOf(QStringLiteral("Print preview"), [&] { engine.showPreparedReport(form); }, [this](QDialog *preview) {
        // Its Export PDF asks where the file goes.
        auto *exportPdf = preview->findChild<QAction *>(QStringLiteral("ActionExport"));
        if (!exportPdf)
            return QStringList{QStringLiteral("Print preview: no Export PDF")};
        return lookAtTheDialogOf(QStringLiteral("Print preview, Export PDF"), [exportPdf] { exportPdf->trigger(); }, {}, preview);
    });
    // The program's print dialog, as the report's Print opens it.
    faults << lookAtTheDialogOf(QStringLiteral("Printer setup"), [&] { engine.print(); });
    Data::MemTable printers;
    printers.addFieldDef("row_id", Data::FieldType::Integer);
    printers.addFieldDef("printer_name", Data::FieldType::String, 254);
    printers.addFieldDef("description", Data::FieldType::String, 254);
    printers.addFieldDef("report_file_name", Data::FieldType::String, 255);
    printers.addFieldDef("ticket_operation", Data::FieldType::Integer);
    printers.createDataSet();
    printers.appendRecord({7, "Office", "Office copy", "default_ticket-2025.fr3", 2});
    printers.appendRecord({3, "Scale House", "Driver copy", "default_ticket-2025.fr3", 3});
    printers.appendRecord({12, "Label", "Labels", "default_ticket-2025.fr3", 1});
    printers.first();
    Data::DataSource source(&printers);
    faults << lookAtTheDialogOf(QStringLiteral("Ticket printers"), [&] { ChoosePrinters(&source, true); });
    faults << lookAtTheDialogOf(QStringLiteral("Camera capture"), [this] {
        TWebCamCaptureDialog capture(form);
        capture.exec();
    });
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The new-user wizard of the User Accounts page, each of its pages with its rules and the rights
// it grants: a name is typed to go on.
TEST_P(EveryWindowFits, TheNewUserWizardsPages)
{
    if (ranOnAScreenOfItsSize())
        return;
    answers->setClosesOtherDialogs(false);
    const QStringList faults = lookAtTheDialogOf(QStringLiteral("Add New User"), [] {
        NewUserWizardHook::call(DMDatabase->cxEditRepositoryDBMaskUserName, DMDatabase->cxEditRepositoryDBButtonEditPassword);
    }, [this](QDialog *dialog) {
        QStringList seen;
        auto *wizard = qobject_cast<QWizard *>(dialog);
        if (!wizard)
            return QStringList{QStringLiteral("Add New User: not a wizard")};
        auto *name = wizard->findChild<QLineEdit *>(QStringLiteral("EditUserName"));
        if (!name)
            return QStringList{QStringLiteral("Add New User: no user name field")};
        name->setText(QStringLiteral("weighmaster"));
        for (int page = 1; page < wizard->pageIds().size(); ++page) {
            wizard->next();
            settle();
            if (wizard->currentId() != wizard->pageIds().value(page))
                return seen << QStringLiteral("Add New User: Next did not go to page %1").arg(page + 1);
            seen << look(QStringLiteral("Add New User, ") + wizard->currentPage()->title());
        }
        return seen;
    });
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The password dialog of the User Accounts page (its Edit Password): its rules whole, OK only
// once a password long enough is typed the same twice, over the main window.
TEST_P(EveryWindowFits, TheEditPasswordDialog)
{
    if (ranOnAScreenOfItsSize())
        return;
    answers->setClosesOtherDialogs(false);
    const QStringList faults = lookAtTheDialogOf(QStringLiteral("Edit Password"), [] {
        UserPasswordDialogHook::call(DMDatabase->cxEditRepositoryDBButtonEditPassword, DMDatabase->cxEditRepositoryDBButtonEditPassword);
    }, [this](QDialog *dialog) {
        QStringList seen;
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("EditPassword"));
        auto *confirmation = dialog->findChild<QLineEdit *>(QStringLiteral("EditConfirmPassword"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("ButtonOk"));
        if (!password || !confirmation || !ok)
            return seen << QStringLiteral("Edit Password: no password fields or OK");
        // The rule the dialog states is the rule OK keeps.
        const struct {
            const char *typed, *again;
            bool accepted;
        } cases[] = {{"ab", "ab", false}, {"abc", "abc", true}, {"abc", "abd", false}, {" 'a;\"", " 'a;\"", true}};
        for (const auto &typed : cases) {
            password->setText(QString::fromUtf8(typed.typed));
            confirmation->setText(QString::fromUtf8(typed.again));
            if (ok->isEnabled() != typed.accepted)
                seen << QStringLiteral("Edit Password: \"%1\" / \"%2\": OK %3").arg(password->text(), confirmation->text(),
                                                                                    ok->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        settle();
        seen << look(QStringLiteral("Edit Password, typed"));
        return seen;
    });
    answers->setClosesOtherDialogs(true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFits, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

// The same screens with the navigation bar opened by its button, as a user opens it to read its
// items' names: the bar shows each name whole, and each page keeps its captions, tabs and buttons
// whole in the room left beside it, on the notebook's screen too, where the pages keep about
// 830 px.
class EveryWindowFitsBesideTheOpenNavigationBar : public EveryWindowFits {
protected:
    void openTheNavigationBar()
    {
        auto *opener = form->dxNavBar1->findChild<QToolButton *>(QStringLiteral("HamburgerButton"));
        ASSERT_NE(opener, nullptr);
        QTest::mouseClick(opener, Qt::LeftButton);
        settle();
        ASSERT_FALSE(form->dxNavBar1->isCollapsed()) << "the bar's button did not open it";
    }
};

TEST_P(EveryWindowFitsBesideTheOpenNavigationBar, EachTilesScreenAndItsTabs)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheNavigationBar());
    const QStringList faults = lookAtEachTilesScreen(QStringLiteral(", the navigation bar open"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The settings window's pages and their tabs beside the open bar.
TEST_P(EveryWindowFitsBesideTheOpenNavigationBar, EverySettingsPageAndEachOfItsTabs)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheNavigationBar());
    QStringList seen;
    const QStringList faults = lookAtEverySettingsPage(QStringLiteral(", the navigation bar open"), seen);
    EXPECT_FALSE(seen.isEmpty()) << "the settings window offered no page";
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Signature Pad page through a test signing, and the Camera page with its camera live, beside
// the open bar.
TEST_P(EveryWindowFitsBesideTheOpenNavigationBar, TheSignaturePadPageAfterATestCapture)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheNavigationBar());
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(lookAtTheSignaturePadThroughATestCapture(QStringLiteral(", the navigation bar open"), faults));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_P(EveryWindowFitsBesideTheOpenNavigationBar, TheCameraPageWithALiveCamera)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheNavigationBar());
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(lookAtTheCameraPageLive(QStringLiteral(", the navigation bar open"), faults));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_P(EveryWindowFitsBesideTheOpenNavigationBar, TheSystemInformationPageWithItsDiagnostics)
{
    if (ranOnAScreenOfItsSize())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheNavigationBar());
    const QStringList faults = lookAtTheSystemInformationWithItsDiagnostics(QStringLiteral(", the navigation bar open"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWindowFitsBesideTheOpenNavigationBar, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
