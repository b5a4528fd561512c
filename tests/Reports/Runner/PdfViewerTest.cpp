/*
 * Drives the PDF viewer frame with small files written into a temporary folder and checks its
 * pages, thumbnails, enabled actions, rotation, copied text and printed output. Each generated
 * page carries its number as text, so a check can tell which pages it got. File dialogs, message
 * boxes and the window opened from an email are handled by helpers or a timer set up beforehand,
 * because the triggering call returns only after they are closed.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "Mail/Data/DMSendMail.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Viewer/FramePDFViewer.h"
#include "RunnerFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ErrorRanOut.h"
#include "support/Operator/ScreenPicture.h"
#include "support/WaitFor.h"

namespace {

// A PDF of the given pages, each with its number written on it; a landscape page where asked.
QString writePdf(const QString &path, int pages, int landscapePage = -1)
{
    // The page index counts from zero and the printed number from one, so a landscapePage of 1
    // turns the page reading "Page 2". The default of -1 matches no page and leaves them all
    // portrait.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    for (int page = 0; page < pages; ++page) {
        // The orientation applies to the page started next, so it is set before begin() or
        // newPage().
        writer.setPageOrientation(page == landscapePage ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (page == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        QFont font = painter.font();
        font.setPointSize(24);
        painter.setFont(font);
        // At QPdfWriter's default of 1200 dots per inch this is half an inch across and one inch
        // down from the origin.
        painter.drawText(QPointF(600, 1200), QStringLiteral("Page %1").arg(page + 1));
    }
    painter.end();
    return path;
}

class PdfViewer : public testing::Test {
protected:
    QString pdf(const QString &name, int pages, int landscapePage = -1) { return writePdf(folder.filePath(name), pages, landscapePage); }
    QTemporaryDir folder;
};

// The navigation pane is visible in both cases; what differs is the tab in front, which is the
// thumbnails once there is more than one page. Their list is filled even for a single page. The
// viewer opens on its first page, so going back is disabled and going forward depends on a second
// page.
TEST_F(PdfViewer, OnePageOpensWithThePaneAsDesignedAndMorePagesShowTheThumbnails)
{
    const struct {
        int pages;
        bool thumbnails;
    } cases[] = {{1, false}, {3, true}};
    for (const auto &c : cases) {
        TFramePDFViewer viewer(nullptr, pdf(QStringLiteral("doc%1.pdf").arg(c.pages), c.pages));
        viewer.resize(1000, 700);
        viewer.show();
        // Lets the pending show and layout events run, so that the splitter sizes read below are
        // settled.
        QApplication::processEvents();
        EXPECT_EQ(viewer.Document->pageCount(), c.pages);
        EXPECT_TRUE(viewer.NavigationPane->isVisible());
        EXPECT_EQ(viewer.NavigationPane->currentWidget() == viewer.ThumbnailsPage, c.thumbnails) << c.pages;
        EXPECT_EQ(viewer.ThumbnailsPage->count(), c.pages);
        auto *splitter = viewer.findChild<QSplitter *>("NavigationSplitter");
        ASSERT_NE(splitter, nullptr);
        if (c.thumbnails) {
            EXPECT_GE(splitter->sizes().value(0), 110) << "the thumbnails are not squeezed";
        }
        EXPECT_FALSE(viewer.ActionPreviousPage->isEnabled());
        EXPECT_EQ(viewer.ActionNextPage->isEnabled(), c.pages > 1);
    }
}

// Covers the full cycle from empty to loaded and back: printing is enabled only while a document
// is open, and closing also empties the thumbnail list.
TEST_F(PdfViewer, TheEmptyViewersOpenLoadsTheChosenFile)
{
    const QString file = pdf("chosen.pdf", 2);
    TFramePDFViewer viewer(nullptr);
    EXPECT_EQ(viewer.Document->pageCount(), 0);
    EXPECT_FALSE(viewer.ActionPrint->isEnabled());
    FileDialogAnswer files(file);
    viewer.ActionOpen->trigger();
    EXPECT_EQ(viewer.FileName(), file);
    EXPECT_EQ(viewer.Document->pageCount(), 2);
    EXPECT_TRUE(viewer.ActionPrint->isEnabled());
    EXPECT_TRUE(viewer.AllText().contains("Page 2")) << viewer.AllText().toStdString();

    viewer.ActionClose->trigger();
    EXPECT_EQ(viewer.Document->pageCount(), 0);
    EXPECT_FALSE(viewer.ActionPrint->isEnabled());
    EXPECT_EQ(viewer.ThumbnailsPage->count(), 0);
}

// The constructor throws, so the assignment never takes place and the pointer stays null. The
// frame has no parent and would count as a top-level widget, so the search at the end would find
// one left behind.
TEST_F(PdfViewer, AFileThatCannotBeShownRaisesAndMakesNoFrame)
{
    QFile damaged(folder.filePath("damaged.pdf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts with a PDF header but has no document after it, so the file is found and opened and
    // fails only when it is parsed.
    damaged.write("%PDF-1.4\nthis is no document at all");
    damaged.close();
    const struct {
        QString file;
        const char *reason;
    } cases[] = {{damaged.fileName(), "damaged"}, {folder.filePath("missing.pdf"), "not found"}};
    for (const auto &c : cases) {
        std::unique_ptr<TFramePDFViewer> viewer;
        try {
            viewer = std::make_unique<TFramePDFViewer>(nullptr, c.file);
            ADD_FAILURE() << "no error for " << c.file.toStdString();
        } catch (const VdError &error) {
            EXPECT_TRUE(error.message().contains(c.reason)) << error.message().toStdString();
        }
        EXPECT_EQ(viewer, nullptr);
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TFramePDFViewer *>(w) != nullptr; }));
}

// The viewer's Open with a file it cannot show (damaged, or no PDF at all): the box names the file
// and why, nothing runs out through the toolkit, the document shown before stays as it was, and
// the next Open loads the file chosen.
TEST_F(PdfViewer, AFileOpenedThatCannotBeShownIsToldAndTheDocumentShownStays)
{
    // The file closes when the lambda returns, so its bytes are on disk before the viewer is asked
    // to open it.
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString shown = pdf("shown.pdf", 3);
    TFramePDFViewer viewer(nullptr, shown);
    viewer.resize(1000, 700);
    viewer.show();
    const struct {
        QString file;
        const char *told;
    } cases[] = {
        {write("damaged.pdf", "%PDF-1.4\nthis is no document at all"), "The PDF file \"damaged.pdf\" cannot be shown: "},
        {write("notes.pdf", "Monday: two loads of gravel"), "The PDF file \"notes.pdf\" cannot be shown: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        DialogAnswerer answerer;
        // The picture is taken while the message box is still up, before it is answered.
        answerer.setBeforeAnswer([&] { KeepScreenPicture(QFileInfo(c.file).baseName() + QStringLiteral("-told-in-the-pdf-viewer.png"), 300); });
        FileDialogAnswer files(c.file);
        // The viewer has to catch its own error inside the action, since Qt does not support
        // exceptions passing through its signal and slot calls.
        EXPECT_FALSE(ErrorRanOut([&] { viewer.ActionOpen->trigger(); })) << "the error went up through the toolkit";
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().first().startsWith(QLatin1String(c.told))) << answerer.texts().first().toStdString();
        // File name, page count and thumbnails are all those of the three-page document, so the
        // failed file replaced none of them.
        EXPECT_EQ(viewer.FileName(), shown);
        EXPECT_EQ(viewer.Document->pageCount(), 3);
        EXPECT_EQ(viewer.ThumbnailsPage->count(), 3);
        EXPECT_TRUE(viewer.ActionPrint->isEnabled());
    }
    const QString next = pdf("next.pdf", 2);
    FileDialogAnswer files(next);
    viewer.ActionOpen->trigger();
    EXPECT_EQ(viewer.FileName(), next);
    EXPECT_EQ(viewer.Document->pageCount(), 2);
    EXPECT_TRUE(viewer.AllText().contains("Page 2"));
}

// One clockwise turn makes Rotation() 1 and brings forward another page of the stack, where every
// PDF page is a picture in a label named from RotatedPage1 on. Finding the third label shows that
// later pages are turned too. Turning back to 0 returns to the normal view widget.
TEST_F(PdfViewer, RotatingTurnsThePagesAndTurningBackShowsTheLibrarysView)
{
    TFramePDFViewer viewer(nullptr, pdf("turn.pdf", 3));
    viewer.resize(1000, 700);
    viewer.show();
    auto *pages = viewer.findChild<QStackedWidget *>();
    ASSERT_NE(pages, nullptr);
    viewer.ActionRotateClockwise->trigger();
    EXPECT_EQ(viewer.Rotation(), 1);
    ASSERT_NE(pages->currentWidget(), viewer.dxPDFViewer1);
    auto *first = viewer.findChild<QLabel *>("RotatedPage1");
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->pixmap().isNull());
    EXPECT_GT(first->pixmap().width(), first->pixmap().height()) << "a portrait page lies on its side";
    EXPECT_NE(viewer.findChild<QLabel *>("RotatedPage3"), nullptr);

    viewer.ActionRotateCounterclockwise->trigger();
    EXPECT_EQ(viewer.Rotation(), 0);
    EXPECT_EQ(pages->currentWidget(), viewer.dxPDFViewer1);
}

TEST_F(PdfViewer, SelectAllCopiesTheTextOfEveryPage)
{
    TFramePDFViewer viewer(nullptr, pdf("text.pdf", 2));
    // Cleared first, so text left by an earlier test cannot satisfy the checks.
    QApplication::clipboard()->clear();
    viewer.ActionSelectAll->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("Page 1")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("Page 2")) << copied.toStdString();
}

// The source is A4 with its second page landscape. The output must be Letter, upright for the
// first page and 792 by 612 points for the second, so the orientation is chosen page by page.
TEST_F(PdfViewer, PrintingPutsEveryPageOnLetterTurnedAsThePageIs)
{
    TFramePDFViewer viewer(nullptr, pdf("print.pdf", 2, 1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("printed.pdf"));
    viewer.PrintDocument(printer);
    QPdfDocument printed;
    ASSERT_EQ(printed.load(folder.filePath("printed.pdf")), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 2);
    // Letter is 612 x 792 points.
    EXPECT_NEAR(printed.pagePointSize(0).width(), 612, 1);
    EXPECT_NEAR(printed.pagePointSize(0).height(), 792, 1);
    EXPECT_NEAR(printed.pagePointSize(1).width(), 792, 1);
    EXPECT_NEAR(printed.pagePointSize(1).height(), 612, 1);
}

TEST_F(PdfViewer, ADoubleClickOnAPdfAttachmentInTheEmailWindowOpensTheViewer)
{
    const QString file = pdf("ticket.pdf", 3);
    // Declared before the form, which is given its address, so it outlives the form.
    TDMSendMail mail;
    std::unique_ptr<TFormSendEmail> form(Ui::Create<TFormSendEmail>(nullptr, &mail));
    form->AddAttachmentFile(file);
    ASSERT_EQ(form->dxListViewControl1->count(), 1);
    // The handler is called directly, without a mouse event that would select the row, so the row
    // is made current here.
    form->dxListViewControl1->setCurrentRow(0);
    // Stays -1 if no viewer window turns up, which fails the page count check.
    int shownPages = -1;
    bool thumbnails = false;
    // Queued before the double-click handler is called, because that call returns only once the
    // viewer window is closed. The timer fires in the event loop running meanwhile, waits for the
    // window, notes its state and closes it.
    QTimer::singleShot(0, [&] {
        WaitFor([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "PDFViewerWindow" && widget->isVisible())
                    return true;
            return false;
        });
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != "PDFViewerWindow")
                continue;
            if (auto *viewer = widget->findChild<TFramePDFViewer *>()) {
                shownPages = viewer->Document->pageCount();
                thumbnails = viewer->NavigationPane->currentWidget() == viewer->ThumbnailsPage;
            }
            // Closed even if no viewer was found inside, so that the waiting handler can return.
            widget->close();
        }
    });
    form->dxListViewControl1DblClick();
    EXPECT_EQ(shownPages, 3);
    EXPECT_TRUE(thumbnails);
}

} // namespace
