/*
 * Runs the ticket module's container, attachment and cash sale actions and the two attachment
 * viewers, then checks what the operator sees and what the database holds. A test hands
 * WhenModalShows a callback before it triggers an action; the callback works the open window and
 * copies out values, which are compared once the trigger has returned. The fixture supplies two
 * tickets with the first one current, so that the second can show what belongs to another ticket.
 * The viewer window tests make their own TDMAttachment and point it at a ticket by table name and
 * serial number.
 */
#include <QAction>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "Grids/Screens/FrameQGrid.h"
#include "Media/Screens/Viewers/AttachmentViewers.h"
#include "Media/Screens/Viewers/FrameLayoutDBAttachmentViewer.h"
#include "Media/Screens/Viewers/FrameLayoutDBImageViewer.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "ModalWindow.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/TicketsFixture.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/WaitFor.h"

namespace {

// Just enough to be stored and compared byte for byte. The test that needs a page to be shown
// writes a real PDF with writeOnePagePdf instead.
const QByteArray pdfBytes("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");

class TicketDetails : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        // The engine is chosen before the module is made and the tickets are opened, since both
        // work on the database it selects.
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        openTickets();
        for (int gross : {40000, 41000}) {
            query()->append();
            field("gross")->setAsInteger(gross);
            field("tare")->setAsInteger(15000);
            query()->post();
            // The serial number is read back after the post, so the tests use the numbers the
            // tickets really got and assume no starting value.
            serials << field("serial_number")->asInteger();
        }
        // The loop ends on the second ticket. Going back to the first gives the tests a fixed
        // start: serials.at(0) is the current ticket and serials.at(1) the other one.
        ASSERT_TRUE(query()->locate("serial_number", serials.at(0)));
    }
    void TearDown() override
    {
        // The replacements installed by the tests capture local variables by reference. They are
        // dropped here because those locals are gone once the test body ends, while the hooks
        // would still point at them.
        TDMAttachment::Viewer() = nullptr;
        CashSaleDialog() = nullptr;
        FreeAttachmentEventAlerter();
        TicketsFixture::TearDown();
    }
    int ticketValue(const char *column, int serial)
    {
        // The column name is put into the text because SQL cannot bind an identifier; the serial
        // number is bound. The value comes from the stored row, so it can differ from what the
        // open list shows.
        return count(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    // Filled by SetUp in the order of posting: gross 40000 first, then 41000, both with tare
    // 15000.
    QList<int> serials;
};

TEST_P(TicketDetails, ContainerWindowWritesTheTicketOnlyWhenItsContainersChanged)
{
    const int serial = serials.at(0);
    // Only SQLite gets the marker value. On the other engines the first opening checks just the
    // title and the layout file.
    if (GetParam() == TicketEngine::SQLite) {
        // A value no rule of this database derives, to see whether the window writes the ticket.
        db()->execSQL("UPDATE tickets_a SET total_tare = 123 WHERE serial_number = :s", {serial});
        // The statement went past the open list, so the list has to read the row again to hold 123
        // as well.
        query()->refresh();
    }
    QString layoutFile;
    WhenModalShows([&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), "Containers");
        layoutFile = window->findChild<TFrameQGrid *>()->LayoutFileName();
    });
    tickets->ActionContainerEdit->trigger();
    EXPECT_TRUE(layoutFile.endsWith("QueryTicketContainer_grid.ini")) << layoutFile.toStdString();
    if (GetParam() == TicketEngine::SQLite) {
        EXPECT_EQ(ticketValue("total_tare", serial), 123) << "closing without a change writes nothing";
    }

    QString footer;
    // The second opening does change the containers. The footer is copied out as text because the
    // view it comes from is reached through the window.
    WhenModalShows([&](QDialog *window) {
        Data::Dataset *containers = tickets->QueryTicketContainer;
        containers->append();
        // The row has its ticket's number straight after append, before the test has set a field.
        EXPECT_EQ(containers->fieldByName("serial_number")->asInteger(), serial);
        containers->fieldByName("description")->setAsString("Bin");
        containers->fieldByName("qty")->setAsFloat(2);
        // A negative tare shows that the line total is taken without its sign: 2 x -150.125 is
        // -300.25 and counts as 300.25.
        containers->fieldByName("tare")->setAsFloat(-150.125);
        containers->post();
        // An exact half of a cent goes up: a double product, 100.4999... cents, would give 1.00.
        containers->append();
        containers->fieldByName("description")->setAsString("Lid");
        containers->fieldByName("qty")->setAsFloat(1);
        containers->fieldByName("tare")->setAsFloat(1.005);
        containers->post();
        // 1 x 1.005 is 1.005, and the half cent is rounded up to 1.01.
        EXPECT_DOUBLE_EQ(containers->fieldByName("total")->asFloat(), 1.01);
        Ui::GridTableView *view = window->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1;
        // The stored total stays hidden: the shown Total is worked out from the row.
        EXPECT_FALSE(view->findColumnByFieldName("total")->visible);
        // The last column is the one that sums the lines: 300.25 for the Bin and 1.01 for the Lid
        // make the 301.26 expected below.
        footer = view->footerText(view->columns().last());
    });
    tickets->ActionContainerEdit->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_container WHERE serial_number = :s AND description = 'Bin'", {serial}), 1)
        << "the row reached the database while the window was open";
    EXPECT_EQ(footer, "301.26") << "the line totals are the absolute products to hundredths";
    // On SQLite this is also the proof that the ticket was written, because the marker 123 has
    // given way to 15000. The container lines are not added in: the tare stays 15000 and the net
    // is 40000 - 15000 = 25000.
    EXPECT_EQ(ticketValue("total_tare", serial), 15000) << "the tare follows the ticket's weights again";
    EXPECT_EQ(ticketValue("net", serial), 25000);
    // This reads the open list and not the table, so it fails if the ticket was written but the
    // list kept its old row.
    EXPECT_EQ(field("total_tare")->asInteger(), 15000) << "the list shows the ticket as stored";
    EXPECT_EQ(ticketValue("total_tare", serials.at(1)), 15000) << "the other ticket is untouched";
}

// The headings of a list's columns as the site sees them, left to right.
QStringList ShownHeadings(const Ui::GridTableView *view)
{
    // Hidden columns are left out and the order of the view is kept. A comparison with the whole
    // list therefore fails on an extra, a missing or a moved column.
    QStringList headings;
    for (const Ui::GridColumn *column : view->columns())
        if (column->visible)
            headings << column->shownCaption();
    return headings;
}

// The ticket's detail windows show the columns a site reads, in its words: the rows' own
// numbers, the ticket they hang off and the time of their last change are the program's.
TEST_P(TicketDetails, DetailWindowsHeadTheirColumnsInTheSitesWords)
{
    // The action is held as a pointer to member, so the table can name it without a module; it is
    // applied to the fixture's tickets when the window is opened.
    const struct {
        QAction *TDMTickets::*action;
        const char *title;
        QStringList headings;
    } windows[] = {
        {&TDMTickets::ActionContainerEdit, "Containers", {"Description", "Quantity", "Tare", "Total"}},
        {&TDMTickets::ActionAttachmentEdit, "Attachments", {"Created", "Type", "Attachment", "Source File"}},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.title);
        // Declared inside the loop, so a window that never shows leaves them empty and fails the
        // checks instead of passing with the values of the window before.
        QStringList shown;
        QString title;
        WhenModalShows([&](QDialog *dialog) {
            title = dialog->windowTitle();
            shown = ShownHeadings(dialog->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1);
            // With VENDREL_SCREENSHOT_DIR set, the screen as the window shows on it.
            if (const QByteArray folder = qgetenv("VENDREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
                // The picture is taken from the screen, so the window has to be exposed and its
                // pending paint events handled first.
                QTest::qWaitForWindowExposed(dialog);
                QCoreApplication::processEvents();
                const QSize size = dialog->screen()->size();
                // Window id 0 stands for the whole screen. The name joins title and screen size,
                // so runs on different screens do not overwrite each other: Containers on 800 x
                // 600 gives Containers-800x600.png.
                dialog->screen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(folder))
                                                         .filePath(QStringLiteral("%1-%2x%3.png").arg(title).arg(size.width()).arg(size.height())));
            }
        });
        ((*tickets).*window.action)->trigger();
        EXPECT_EQ(title, QLatin1String(window.title));
        EXPECT_EQ(shown, window.headings);
    }
}

TEST_P(TicketDetails, NewAttachmentBelongsToTheCurrentTicketAndItsColumnStaysReadOnly)
{
    Data::Dataset *attachments = tickets->QueryTicketAttachment;
    // The detail list is open along with the ticket list, before its window has been asked for.
    ASSERT_TRUE(attachments->isActive());
    WhenModalShows([&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), "Attachments");
        // Set here, not before the window: the ticket list's change events, which come while
        // the window opens, reopen the detail list with fresh fields.
        attachments->fieldByName("serial_number")->setReadOnly(true);
        // The append has to fill in the serial number although the field is read-only by now, and
        // the field must still be read-only afterwards.
        attachments->append();
        EXPECT_EQ(attachments->fieldByName("serial_number")->asInteger(), serials.at(0));
        EXPECT_TRUE(attachments->fieldByName("serial_number")->readOnly());
        attachments->fieldByName("mime_type")->setAsString("image/png");
        attachments->fieldByName("attachment_data")->setValue(TestPngBytes(Qt::red));
        // Left in insert: closing the window posts it.
    });
    tickets->ActionAttachmentEdit->trigger();
    // Exactly one row is stored for the ticket, although the test never posted it itself.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment WHERE serial_number = :s", {serials.at(0)}), 1);
}

TEST_P(TicketDetails, ViewersShowOnlyTheCurrentTicketsPicturesOrDocuments)
{
    // Both tickets get a picture and the first also gets a document. A viewer that forgot the
    // ticket would count two pictures, and one that forgot the kind would count two rows for the
    // first ticket.
    for (int serial : serials)
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                      {serial, TestPngBytes(Qt::blue)});
    // The single letter is enough as content, because the viewer is replaced below and nothing
    // here opens the document.
    db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'application/pdf', 'x')",
                  {serials.at(0)});
    QList<std::pair<int, bool>> shown;
    // Stands in for the viewer windows. The row count is taken during the call, so the test does
    // not depend on the query staying open; the flag is true for pictures and false for documents.
    TDMAttachment::Viewer() = [&](Data::Query *rows, bool images) { shown << std::pair{rows->recordCount(), images}; };
    tickets->ActionTicketViewImage->trigger();
    tickets->ActionTicketViewAttachment->trigger();
    // Stops the test here if a call is missing, because the next lines index both entries.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0), std::pair(1, true));
    EXPECT_EQ(shown.at(1), std::pair(1, false));

    query()->close();
    // The condition is never true, so the list is open but has no current ticket. The count must
    // stay at the two calls made before.
    openTickets("WHERE 1 = 2");
    tickets->ActionTicketViewImage->trigger();
    EXPECT_EQ(shown.size(), 2) << "an empty list views nothing";
}

TEST_P(TicketDetails, AddCashSaleAppendsWhereEditShowsOnlyAnExistingOne)
{
    QList<std::tuple<QString, int, bool>> asked;
    // Takes the place of the dialog and notes what it was asked for. It answers 1 when adding and
    // 0 when editing, so the two calls also come back with different results.
    CashSaleDialog() = [&](const QString &table, int serial, bool add) {
        asked << std::tuple{table, serial, add};
        return add ? 1 : 0;
    };
    tickets->ActionCashSaleEdit->trigger();
    tickets->ActionCashSaleAdd->trigger();
    // Both actions pass the same table and ticket and differ only in the last value, false for
    // edit and true for add. The order is that of the two triggers.
    EXPECT_EQ(asked, (QList<std::tuple<QString, int, bool>>{{"tickets_a", serials.at(0), false}, {"tickets_a", serials.at(0), true}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketDetails, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// ---- the viewer windows ----

class AttachmentViewerWindows : public TicketDetails {};

TEST_P(AttachmentViewerWindows, ImagesShowOneLargeWithAThumbnailEachAndAnEmptySelectionIsTold)
{
    // Three pictures on one ticket, so the thumbnails can be told from the single large picture.
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                      {serials.at(0), TestPngBytes(colour)});
    // No ticket list is involved in these tests: the table name and the serial number set below
    // decide whose attachments are read.
    std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
    attachments->TableName = "tickets_a";
    attachments->SetSerialNumber(serials.at(0));
    int thumbnails = 0;
    QSize large;
    WhenModalShows([&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), "Images");
        auto *viewer = window->findChild<TFrameLayoutDBImageViewer *>();
        // The thumbnails are counted through the model behind the card view's record row, which
        // has one row for each picture.
        thumbnails = viewer->imageCardView->recordRow()->model()->rowCount();
        large = viewer->cxDBImage1->picture().size();
    });
    attachments->ActionViewAttachmentImage->trigger();
    EXPECT_EQ(thumbnails, 3);
    EXPECT_FALSE(large.isEmpty()) << "the first picture shows";

    attachments->SetSerialNumber(serials.at(1));
    // This ticket has no pictures, so no callback is given: a message is expected in place of the
    // window, and the answerer collects its text.
    WhenModalShows(nullptr);
    attachments->ActionViewAttachmentImage->trigger();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().last().startsWith("There are no images associated with the selected Ticket(s)."));
}

TEST_P(AttachmentViewerWindows, DocumentsOpenAsAPrivateCopyOfTheStoredBytes)
{
    // The row calls itself a PDF but names a program as its source file, so opening by that path
    // could be told from opening the stored bytes.
    db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data, source_file_name) "
                  "VALUES (:s, 'application/pdf', :d, '/usr/bin/true')",
                  {serials.at(0), pdfBytes});
    std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
    attachments->TableName = "tickets_a";
    attachments->SetSerialNumber(serials.at(0));
    WhenModalShows([&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), "Attachments");
        window->findChild<TFrameLayoutDBAttachmentViewer *>()->ActionAttachmentView->trigger();
    });
    // The answer has to be set before the trigger, because the question comes while the viewer is
    // still open.
    answerer->setButton(Ui::mbNo); // nothing is launched from a test
    attachments->ActionViewAttachment->trigger();
    const QString opened = attachments->OpenedCopy();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_NE(opened, "/usr/bin/true") << "the path a shared row names is never run";
    QFile copy(opened);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), pdfBytes);
    // The source name has no extension, so the ending cannot have been taken from it.
    EXPECT_TRUE(opened.endsWith(".pdf"));
}

// A one-page PDF, as the operator has it on disk.
QByteArray writeOnePagePdf(const QString &path)
{
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration.
        // The file is complete only after that, so it is read back outside the block.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("Weigh note 4711"));
    }
    QFile file(path);
    // An empty result means the file could not be read; the caller asserts that it got bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The button is looked up by object name below the viewer's navigator. The result is null if there
// is no child of that name.
QToolButton *navigatorButton(QDialog *window, const char *name)
{
    return window->findChild<TFrameLayoutDBAttachmentViewer *>()->cxDBNavigator1->findChild<QToolButton *>(name);
}

TEST_P(AttachmentViewerWindows, AppendAsksForTheFileStoresItAndShowsItsPdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("weigh note.pdf");
    const QByteArray bytes = writeOnePagePdf(path);
    ASSERT_FALSE(bytes.isEmpty());
    std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
    attachments->TableName = "tickets_a";
    attachments->SetSerialNumber(serials.at(1));
    // Has to exist before Append is clicked, since it answers the file dialog that the click
    // brings up and counts how often one was shown.
    FileDialogAnswer answer(path);
    Data::Dataset *rows = attachments->QueryTicketAttachment;
    QString type;
    QByteArray content;
    bool previewShown = false;
    int pages = 0;
    WhenModalShows([&](QDialog *window) {
        QToolButton *append = navigatorButton(window, "ButtonAppend");
        // A failed ASSERT leaves just this callback. The trigger still returns, and the checks
        // after it then meet the starting values: no type, no bytes, no preview and 0 pages.
        ASSERT_TRUE(append && append->isVisible()) << "rows are added with the navigator's Append";
        EXPECT_FALSE(navigatorButton(window, "ButtonInsert")->isVisible());
        append->click();
        // The file may be asked for after click has returned, so the test waits up to 8 seconds
        // for the name to arrive in the row.
        ASSERT_TRUE(WaitFor([&] { return !rows->fieldByName("source_file_name")->isNull(); }, 8000)) << "no file was asked for";
        // Picking the file fills the row but does not post it, so the operator can still cancel.
        EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
        EXPECT_EQ(rows->fieldByName("source_file_name")->asString(), path);
        type = rows->fieldByName("mime_type")->asString();
        content = rows->fieldByName("attachment_data")->asBytes();
        auto *viewer = window->findChild<TFrameLayoutDBAttachmentViewer *>();
        previewShown = viewer->dxLayoutGroupPdf->isExpanded();
        pages = viewer->dxPDFViewer1->document()->pageCount();
    });
    attachments->ActionViewAttachment->trigger();
    ASSERT_EQ(answer.shown.size(), 1);
    EXPECT_EQ(type, "application/pdf");
    EXPECT_EQ(content, bytes);
    EXPECT_TRUE(previewShown) << "the new PDF shows below the list";
    EXPECT_EQ(pages, 1);
    // The window closed with the row still new: it was stored for the ticket.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment WHERE serial_number = :s AND mime_type = 'application/pdf' "
                    "AND source_file_name = :p",
                    {serials.at(1), path}),
              1);
    // The bytes compared earlier came from the row being edited; these come from the table and
    // show that storing did not alter them.
    EXPECT_EQ(db()->execSQLScalar("SELECT attachment_data FROM tickets_a_attachment WHERE serial_number = :s", {serials.at(1)}).toByteArray(),
              bytes);
}

TEST_P(AttachmentViewerWindows, AnOtherFileIsTypedByItsExtensionAndAPickThatFailsLeavesAnEmptyRow)
{
    QTemporaryDir dir;
    // A path longer than its column (255 characters) is told, not cut.
    const QString longFolder = QString(130, 'f') + "/" + QString(130, 'g');
    struct Case {
        QString file; // empty: the dialog is cancelled
        const char *type; // empty: the row stays empty
        const char *told;
    };
    // The two folder names and the slash alone make 130 + 1 + 130 = 261 characters, so the path is
    // too long wherever the temporary folder lies. It is split in two because file systems
    // commonly limit a single name to 255.
    const Case cases[] = {
        {"readings.csv", "text/csv", ""},
        {"scale.dump", "application/octet-stream", ""},
        {"", "", ""},
        {longFolder + "/note.pdf", "", "holds at most 255 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Starts each case with an empty table, so the counts at the end speak for that case
        // alone.
        db()->execSQL("DELETE FROM tickets_a_attachment");
        QString path;
        if (!c.file.isEmpty()) {
            path = dir.filePath(c.file);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The files share the same content, so a difference in type can come only from the
            // name.
            file.write("1;40000;15000\n");
        }
        std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
        attachments->TableName = "tickets_a";
        attachments->SetSerialNumber(serials.at(0));
        FileDialogAnswer answer(path);
        Data::Dataset *rows = attachments->QueryTicketAttachment;
        // The answerer keeps its texts across the cases, so a message counts only if the list has
        // grown since this point.
        const qsizetype toldBefore = answerer->texts().size();
        WhenModalShows([&](QDialog *window) {
            navigatorButton(window, "ButtonAppend")->click();
            // It is not enough that the file dialog was shown: while it or a message is open, that
            // is the active modal window. The checks wait until the viewer is in front again.
            ASSERT_TRUE(WaitFor([&] { return !answer.shown.isEmpty() && QApplication::activeModalWidget() == window; }, 8000));
            EXPECT_FALSE(window->findChild<TFrameLayoutDBAttachmentViewer *>()->dxLayoutGroupPdf->isExpanded());
            EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
            if (!*c.type) {
                // A pick that fails must leave no part of the file behind, so the three fields are
                // checked together.
                for (const char *name : {"source_file_name", "mime_type", "attachment_data"})
                    EXPECT_TRUE(rows->fieldByName(name)->isNull()) << name;
                // Closing the window stores a row that is still new, as the other cases rely on.
                // Cancel drops it first.
                navigatorButton(window, "ButtonCancel")->click();
            }
        });
        attachments->ActionViewAttachment->trigger();
        if (*c.told) {
            ASSERT_GT(answerer->texts().size(), toldBefore);
            EXPECT_TRUE(answerer->texts().last().contains(c.told)) << answerer->texts().last().toStdString();
        }
        if (!*c.type) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment"), 0) << "the empty row is dropped with Cancel";
            continue;
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment WHERE mime_type = :t AND source_file_name = :p", {QString::fromLatin1(c.type), path}), 1);
    }
}

// Runs the viewer window tests on SQLite alone. The tests of the base fixture are not repeated,
// since they belong to the TicketDetails suite.
INSTANTIATE_TEST_SUITE_P(Engines, AttachmentViewerWindows, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
