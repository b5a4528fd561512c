/*
 * Opens the list preview and the ticket grid of the invoice report module and checks what a user
 * would see, once with SQLite and once with PG. A WindowWatcher is made before the call that opens
 * the window, because that call is expected to run the event loop until the window closes. The
 * watcher's timer finds the window in that loop, runs the checks inside it and closes it. After
 * the call the test reads seen, without which checks that never ran would pass unnoticed.
 */
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScreen>

#include "Grids/Screens/FrameQGrid.h"
#include "InvoiceReportFixture.h"
#include "InvoiceReportTools.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// Runs `look` on the first visible top-level window the test finds with `find`, then closes it.
class WindowWatcher {
public:
    // find is asked at every tick and returns null while its window is not there yet. look runs at
    // most once for a watcher.
    WindowWatcher(std::function<QWidget *()> find, std::function<void(QWidget *)> look)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, find = std::move(find), look = std::move(look)] {
            QWidget *window = find();
            if (!window || !window->isVisible())
                return;
            // Stopped before the delay, or the ticks during the 400 ms would each queue another
            // look at the same window.
            m_timer.stop();
            // Let the window lay itself out and paint before it is looked at.
            QTimer::singleShot(400, window, [this, window, look] {
                // A failed ASSERT inside look leaves look alone, so the window is still closed and
                // the opening call can return.
                look(window);
                seen = true;
                window->close();
            });
        });
        m_timer.start(20);
    }
    bool seen = false;

private:
    QTimer m_timer;
};

class InvoiceScreens : public InvoiceReportFixture {
protected:
    void SetUp() override
    {
        InvoiceReportFixture::SetUp();
        // A skip in the base set-up returns here like a success, so it is asked again before the
        // database is used.
        if (IsSkipped())
            return;
        setTaxes({{"GST", 0.05, 0, 0, "Goods and Services Tax"}});
        addOrderItem("C1", "GRAVEL", 10.0, 0, 0, ";3:GST");
        addHaulRate("C1", 2.0, 0, 0, "");
        // Invoice 5 has two tickets and invoice 7 has one, which gives the grid test its 2 + 1 = 3
        // records.
        addInvoice(5, {20, 22}, "C1", "GRAVEL");
        addInvoice(7, {30}, "C1", "GRAVEL");
        addInvoice(9, {12}, "C1", "GRAVEL");
        makeReportWithShippedLayout();
    }
};

TEST_P(InvoiceScreens, AListPreviewShowsItsThumbnailsAndWholePages)
{
    bool askedForFile = false;
    WindowWatcher watcher(
        [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<Report::ReportPreview *>(widget))
                    return static_cast<QWidget *>(preview);
            // Both returns are cast to QWidget * because a lambda without a declared return type
            // needs them to agree.
            return static_cast<QWidget *>(nullptr);
        },
        [&](QWidget *window) {
            auto *preview = static_cast<Report::ReportPreview *>(window);
            EXPECT_TRUE(preview->control()->thumbnailVisible());
            EXPECT_TRUE(preview->control()->thumbnailList()->isVisible());
            // Three invoices are previewed and each fills one page, so there are three thumbnails.
            EXPECT_EQ(preview->control()->thumbnailList()->count(), 3);
            EXPECT_EQ(preview->control()->zoomMode(), Report::ZoomMode::WholePage);
            // A whole page fills the height of the view it is shown in, not a fraction of it.
            EXPECT_GT(preview->zoom(), 0.5) << "the fit must follow the view's final size";
            // Copied while the preview is open, since ShowDialog is expected to be false again
            // once the call returns.
            askedForFile = report->frxPDFExport1->ShowDialog;
            Photograph("invoice-list-preview.png");
        });
    report->PreviewInvoiceList("shipment_ticket", {"5", "7", "9"});
    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(askedForFile) << "a user exporting from the preview chooses the file";
    EXPECT_FALSE(report->frxPDFExport1->ShowDialog) << "the module's own exports never ask";
}

TEST_P(InvoiceScreens, TheTicketGridShowsTheBilledTicketsAndKeepsItsLayout)
{
    report->PrepareInvoiceList("shipment_ticket", {"5", "7"});
    const QString gridFile = TDMFolderUtils().GetLayoutFolder() + "/FDQueryTicket_grid.ini";
    // Removed first, so that the file found at the end must come from this run.
    QFile::remove(gridFile);
    WindowWatcher watcher(
        [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->windowTitle() == QLatin1String("TDMReportCustomInvoice::FDQueryTicket"))
                    return widget;
            return static_cast<QWidget *>(nullptr);
        },
        [](QWidget *window) {
            const QRect monitor = window->screen()->geometry();
            // The product is cut to a whole number, not rounded: a monitor 1366 wide gives 1092.8
            // and so 1092.
            EXPECT_EQ(window->width(), int(monitor.width() * 0.8));
            EXPECT_EQ(window->height(), int(monitor.height() * 0.8));
            auto *grid = window->findChild<TFrameQGrid *>();
            ASSERT_TRUE(grid);
            Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
            EXPECT_FALSE(view->footerVisible());
            EXPECT_TRUE(view->navigatorVisible());
            EXPECT_EQ(view->filteredRecordCount(), 3);
            EXPECT_GT(view->columnCount(), 10) << "one column per field";
            Photograph("invoice-ticket-grid.png");
        });
    report->ActionViewInvoiceLineItem->trigger();
    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(QFileInfo::exists(gridFile)) << "the frame keeps its layout when the window closes";
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceScreens, testing::Values("SQLite", "PG"));

} // namespace
