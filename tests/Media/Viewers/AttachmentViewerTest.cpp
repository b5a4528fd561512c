/*
 * Drives the attachment window as an operator would, once per database engine, and checks what it
 * previews, opens and saves. A test first inserts rows for the first ticket, then calls view(),
 * which arms a handler for the modal window and triggers the action that opens it. The checks on
 * the frame run inside that handler, while results needed later are copied to locals and compared
 * after the window has closed. Messages put to the operator are read back from answerer.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "Media/Screens/Viewers/FrameLayoutDBAttachmentViewer.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Tickets/Data/Moves/ModalWindow.h"
#include "ViewerFixture.h"
#include "support/Fakes/FakeOpener.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/WaitFor.h"

namespace {

// Gives a real PDF, so that the viewer's document can count one page in it. A PDF records its
// creation time, so a test that compares bytes keeps one result instead of calling this twice.
QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter first and the writer second, which finishes the
        // document. Without it the bytes would be taken before the end of the PDF was written.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Weigh note 4711"));
    }
    return bytes;
}

class AttachmentViewer : public ViewerFixture {
protected:
    // Takes the checks as a callback, because the modal window holds trigger() until it closes.
    // The handler has to be armed before the trigger, and part is captured by reference, so it
    // must have run by the time this returns.
    void view(const std::function<void(TFrameLayoutDBAttachmentViewer *)> &part)
    {
        WhenModalShows([&](QDialog *window) {
            EXPECT_EQ(window->windowTitle(), "Attachments");
            part(window->findChild<TFrameLayoutDBAttachmentViewer *>());
        });
        attachments->ActionViewAttachment->trigger();
    }
    // The row's glyph button (0 open, 1 save) clicked as the operator does.
    static void clickRowButton(TFrameLayoutDBAttachmentViewer *viewer, int row, int button)
    {
        Ui::GridTableView *view = viewer->cxGrid1DBTableView1;
        // Looked up by field name, so the helper keeps working when the columns are reordered.
        const int column = int(view->columns().indexOf(view->findColumnByFieldName("attachment_data")));
        QTableView *table = view->table();
        // A real press would make the row current before the release arrives. Only the release is
        // sent here, so that step is done by hand.
        table->setCurrentIndex(table->model()->index(row, column));
        const QRect cell = table->visualRect(table->model()->index(row, column));
        // The glyph's side is the cell height less 4, held between 12 and 16: a cell 30 high gives
        // 16, one 18 high gives 14, one 10 high gives 12.
        const int side = qBound(12, cell.height() - 4, 16);
        // Aims at the middle of the glyph. With a side of 16, button 0 lies 4 + 8 = 12 pixels from
        // the cell's left edge and button 1 lies 4 + 20 + 8 = 32. The sums have to agree with
        // where the delegate looks for its buttons.
        const QPoint at(cell.left() + 4 + button * (side + 4) + side / 2, cell.center().y());
        QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The event goes straight to the delegate, not through the viewport, so the style option
        // must carry the cell's rectangle for the click to be placed.
        table->itemDelegateForColumn(column)->editorEvent(&release, table->model(), [&] {
            QStyleOptionViewItem option;
            option.rect = cell;
            return option;
        }(), table->model()->index(row, column));
    }
};

// The preview follows the current row: a PDF with bytes shows, anything else collapses it.
TEST_P(AttachmentViewer, ThePdfGroupShowsOnlyAPdfThatHasBytes)
{
    addAttachment(serials.at(0), "application/pdf", onePagePdf(), "/docs/note.pdf");
    addAttachment(serials.at(0), "text/csv", QByteArray("1;40000\n"), "/docs/readings.csv");
    // A null QVariant that still has the byte array type, so the column receives NULL and not an
    // empty value.
    addAttachment(serials.at(0), "application/pdf", QVariant(QMetaType(QMetaType::QByteArray)), "/docs/lost.pdf");
    struct Shown {
        bool expanded;
        int pages;
    };
    QList<Shown> shown;
    view([&](TFrameLayoutDBAttachmentViewer *viewer) {
        Data::Dataset *rows = attachments->QueryTicketAttachment;
        // Record numbers start at 1, so the loop runs up to and including recordCount().
        for (int row = 1; row <= rows->recordCount(); ++row) {
            rows->setRecNo(row);
            shown << Shown{viewer->dxLayoutGroupPdf->isExpanded(), viewer->dxPDFViewer1->document()->pageCount()};
        }
        ASSERT_TRUE(viewer->cxGrid1DBTableView1->findColumnByFieldName("mime_type"));
    });
    // Guards the at() calls below, which need all three rows to have been visited.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(0).expanded);
    EXPECT_EQ(shown.at(0).pages, 1);
    EXPECT_FALSE(shown.at(1).expanded) << "a CSV row";
    // The row before had one page, so 0 here shows that its document was unloaded and not merely
    // hidden.
    EXPECT_EQ(shown.at(1).pages, 0);
    EXPECT_FALSE(shown.at(2).expanded) << "a PDF row without bytes";
    EXPECT_EQ(shown.at(2).pages, 0);
}

// A shared row names a path on "this" computer: opening it runs the stored bytes' private copy,
// never what the path names.
TEST_P(AttachmentViewer, OpeningARowOpensAPrivateCopyAndNeverTheStoredPath)
{
    QTemporaryDir dir;
    // The script creates this file if it is ever run, so its absence at the end is the evidence
    // that the stored path was left alone.
    const QString marker = dir.filePath("ran");
    const QString script = dir.filePath("weigh note.pdf");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    }
    // Adds the execute bit to the existing permissions. A script that could not run would leave no
    // marker either, and the check would prove nothing.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QByteArray pdf = onePagePdf();
    // The path leads to shell text while the row holds a PDF, so the content of the opened file
    // tells which of the two was used.
    addAttachment(serials.at(0), "application/pdf", pdf, script);
    FakeOpener opener;
    // Set beforehand, because the question comes up while the modal window is still running.
    answerer->setButton(Ui::mbYes);
    view([&](TFrameLayoutDBAttachmentViewer *viewer) {
        QTableView *table = viewer->cxGrid1DBTableView1->table();
        emit table->doubleClicked(table->model()->index(0, 0));
    });
    const QString copy = attachments->OpenedCopy();
    ASSERT_FALSE(copy.isEmpty());
    // Whatever reaches the desktop's opener (the offscreen screen of the tests hands it nothing).
    EXPECT_FALSE(opener.openedAfterWait(0).join(",").contains(script));
    QFile opened(copy);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), pdf);
    EXPECT_FALSE(QFile::exists(marker)) << "the stored path was run";
    EXPECT_TRUE(answerer->texts().contains("Do you want to open the file with its associated application?")) << "asked first";
}

// The message is itself markup with the path set in bold, so markup inside the path has to come
// out as plain characters.
TEST_P(AttachmentViewer, ARowWithoutBytesTellsItsPathInBoldAndAsPlainText)
{
    // Taken as markup, this path would become a link to a program, which the search for an anchor
    // tag below would find.
    const QString path = "/srv/[URL=file:///bin/sh]scale[/URL]/note.pdf";
    addAttachment(serials.at(0), "application/pdf", QVariant(QMetaType(QMetaType::QByteArray)), path);
    FakeOpener opener;
    view([&](TFrameLayoutDBAttachmentViewer *viewer) { clickRowButton(viewer, 0, 0); });
    ASSERT_FALSE(answerer->texts().isEmpty());
    const QString told = answerer->texts().last();
    EXPECT_TRUE(told.startsWith("The source file was not found. This is the original location:\n\n[B]")) << told.toStdString();
    const QString html = Ui::MarkupToHtml(told);
    EXPECT_TRUE(html.contains("<b>")) << html.toStdString();
    EXPECT_FALSE(html.contains("<a ")) << "the path made a link: " << html.toStdString();
    // Word joiners (U+2060) are invisible and are dropped before comparing. section() then keeps
    // everything after the first blank line, which is the path alone.
    EXPECT_EQ(Ui::MarkupToPlainText(told).remove(QChar(0x2060)).section("\n\n", 1), path);
    EXPECT_TRUE(opener.openedAfterWait(0).isEmpty());
    EXPECT_TRUE(attachments->OpenedCopy().isEmpty());
}

// The row's save button writes the stored bytes where the operator says, proposing the name the
// file was loaded under; a file that cannot be written is told with its path and the reason.
TEST_P(AttachmentViewer, SaveWritesTheStoredBytesAndTellsAFailedWrite)
{
    const QByteArray pdf = onePagePdf();
    // The proposed name must be the part after the last backslash, whatever platform the test runs
    // on.
    addAttachment(serials.at(0), "application/pdf", pdf, "C:\\Scale House\\weigh note.pdf");
    QTemporaryDir dir;
    struct Case {
        QString target;
        bool written;
    };
    // The second target lies in a folder that is not there, so the write has to fail.
    for (const Case &c : {Case{dir.filePath("copy of note.pdf"), true}, Case{dir.filePath("no such folder/note.pdf"), false}}) {
        SCOPED_TRACE(c.target.toStdString());
        FileDialogAnswer answer(c.target);
        // The messages pile up over both rounds, so each round is measured against the count at
        // its start.
        const qsizetype toldBefore = answerer->texts().size();
        view([&](TFrameLayoutDBAttachmentViewer *viewer) { clickRowButton(viewer, 0, 1); });
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown.first().name, "weigh note.pdf");
        QFile file(c.target);
        if (c.written) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), pdf);
            EXPECT_EQ(answerer->texts().size(), toldBefore);
        } else {
            EXPECT_FALSE(file.exists());
            // Must hold before last() is called, and shows that the message read next belongs to
            // this round.
            ASSERT_GT(answerer->texts().size(), toldBefore);
            const QString told = answerer->texts().last();
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(c.target)) && told.contains("the folder does not exist")) << told.toStdString();
        }
    }
}

// Runs every test of the suite on both engines; ViewerFixture::SetUp() reads the engine with
// GetParam().
INSTANTIATE_TEST_SUITE_P(Engines, AttachmentViewer, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
