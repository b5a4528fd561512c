/*
 * Drives the ticket editor's print, email, move and restore actions against a database, each test
 * once per engine. The fixture stores three tickets and a report layout; a test then adds a
 * printer or deletes tickets by SQL where it needs to, opens the editor, picks rows and triggers
 * an action. The outcome is read from the messages the answerer recorded, the pages the report
 * engine prepared, the mail the sink received and the rows left in the tables. Dialogs run before
 * trigger() returns, so whatever answers them has to be in place beforehand.
 */
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include "../Mail/ComposeAnswer.h"
#include "EditorFixture.h"
#include "Database/DMDatabase.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Reports/Screens/FrameLayoutSelectPrinters.h"

namespace {

// Three tickets of 5 March in shipment_ticket, and a one-page-per-ticket layout with the reprint
// mark for its ticket printer.
class TicketEditorActions : public EditorFixture {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp leaves only that function, so without the check that
        // follows the rest would go on with a fixture that was not set up.
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        // Folder and file name have to agree with report_path and report_file_name in addPrinter,
        // which tie the printer row to this layout.
        QFile layout(dir.filePath("ticket.fr3"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        // StartNewPage puts each ticket on a page of its own, so the page count equals the number
        // of tickets printed. ReprintLabel starts hidden, so finding it visible later shows that
        // printing turned it on.
        layout.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\">\n"
                     "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\">\n"
                     "<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"40\" DataSetName=\"Ticket\" StartNewPage=\"True\">"
                     "<TfrxMemoView Name=\"N\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"18\" Text=\"No. [Ticket.&#34;ticket_number&#34;]\"/>"
                     "<TfrxMemoView Name=\"ReprintLabel\" Left=\"0\" Top=\"20\" Width=\"300\" Height=\"18\" Visible=\"False\" Text=\"REPRINT\"/>"
                     "</TfrxMasterData></TfrxReportPage>\n</TfrxReport>\n");
        layout.close();
        db()->execSQL("UPDATE vndrel30_ticket_number SET label = 'Ticket #' WHERE table_name = 'shipment_ticket'");
        // The hour is the number less 290: ticket 301 gets 11:00, 302 gets 12:00 and 303 gets
        // 13:00. The serials keep that order, so serials.at(0) belongs to ticket 301.
        for (int number : {301, 302, 303})
            serials << addTicket(number, QStringLiteral("2024-03-05 %1:00:00").arg(number - 290));
    }

    // The one ticket printer of the table (the register's own default row goes).
    void addPrinter()
    {
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        // The description 'Office' is the text by which the test with two PDFs finds this row in
        // the printer dialog.
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                      "report_file_name, pdf_write, pdf_folder, pdf_folder_include, machine_id) "
                      "VALUES ('shipment_ticket', 'Default', 'Office', 1, :p, 'ticket.fr3', 1, :f, 0, :m)",
                      {dir.path(), dir.filePath("pdf"), TDMDatabase::GetMachineID()});
        // The row went straight into the database, so the lookups have to be read again before the
        // editor can offer it.
        DMLookupTables->LoadTicketPrinters();
    }

    // Reaches through the open editor, so openEditor has to come before this and before
    // countPreviews.
    Report::ReportEngine *report() const { return editor->GetDMTickets()->DMReportCustomTicket->GetReport(); }
    void countPreviews()
    {
        // Adds one entry per preview, holding its number of pages: a list of just {2} means a
        // single preview of two pages, while {1, 1} would mean two previews.
        QObject::connect(report(), &Report::ReportEngine::preview, [this] { previewedPages << int(report()->preparedPages().size()); });
    }
    // Takes zero-based row positions in the grid, not serial or ticket numbers.
    void tickRows(const QList<int> &rows) { view()->selectRecords(rows); }
    // Counts the part headers in the raw message, one for each attached PDF.
    int mailedPdfs(const QByteArray &mail) const { return int(mail.count("Content-Type: application/pdf")); }

    // Made anew for each test and removed with it, together with the layout and the exported
    // files.
    QTemporaryDir dir;
    QList<int> serials;
    QList<int> previewedPages;
};

// No printer is added for either attempt, so getting the message about saving first shows that the
// unsaved row is checked before the printers are.
TEST_P(TicketEditorActions, PrintingWantsASavedRowAndATicketPrinter)
{
    openEditor();
    countPreviews();
    editor->ActionFileNew->trigger();
    editor->ActionFilePrint->trigger();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "The current Ticket must be saved before printing.");
    editor->ActionFileCancel->trigger();

    editor->ActionFilePrint->trigger();
    EXPECT_EQ(answerer->texts().last(), "There are no Ticket Printers defined for this Ticket Table.\n\n"
                                        "To add a Ticket Printer, click Home and then click the Ticket Printers tile.");
    EXPECT_TRUE(previewedPages.isEmpty());
}

TEST_P(TicketEditorActions, OnePrinterPreviewsTheChosenTicketsOnceWithTheReprintMark)
{
    addPrinter();
    openEditor();
    countPreviews();
    // The preview is modal and opens inside trigger(), so its closer has to be waiting by then.
    const ModalCloser previews("Report::ReportPreview");
    tickRows({0, 2});
    editor->ActionFilePrint->trigger();
    EXPECT_EQ(previewedPages, QList<int>{2}) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(editor->GetSelectedSerialNumbers().size(), 2);
    // Looked up by the name the layout file gives it, where it is stored as not visible.
    const Report::Component *mark = report()->findObject("ReprintLabel");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->visible);
}

TEST_P(TicketEditorActions, DeletedTicketsPrintTheGridNotTheTicketLayout)
{
    // With a printer in place, the missing ticket preview at the end cannot be put down to a lack
    // of printers.
    addPrinter();
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {serials.at(0)});
    openEditor();
    countPreviews();
    chooseDeleted();
    const ModalCloser gridPreview("QPrintPreviewDialog");
    editor->ActionFilePrint->trigger();
    EXPECT_EQ(gridPreview.closed, 1);
    EXPECT_TRUE(previewedPages.isEmpty());
}

TEST_P(TicketEditorActions, EmailWantsTicketsAndASavedRow)
{
    addPrinter();
    openEditor();
    chooseDay(QDate(2024, 3, 3));
    editor->ActionEmail->trigger();
    // value() gives an empty string for index -1, so a run without any message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(answerer->texts().value(answerer->texts().size() - 1), "There are no Tickets to email.");
    // Back to the day that has tickets, so that the unsaved new row is the only reason left to
    // refuse.
    chooseDay(QDate(2024, 3, 5));
    editor->ActionFileNew->trigger();
    editor->ActionEmail->trigger();
    EXPECT_EQ(answerer->texts().last(), "The current Ticket must be saved before emailing.");
    editor->ActionFileCancel->trigger();
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_P(TicketEditorActions, TwoChosenTicketsGoOutAsOneMailWithTwoPdfs)
{
    addPrinter();
    openEditor();
    ASSERT_TRUE(editor->ActionEmail->isEnabled());
    tickRows({0, 1});
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    // The module keeps a row of its own for the table beside ours: the operator picks ours.
    QTimer pick;
    // The printer dialog blocks trigger(), so the choice is made from a timer that fires in the
    // dialog's own event loop. Ticks that find no such dialog active return and leave the timer
    // running for the next try.
    QObject::connect(&pick, &QTimer::timeout, [&pick] {
        auto *dialog = qobject_cast<TFormSelectPrinters *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before OK is clicked, so no later tick handles the dialog a second time.
        pick.stop();
        QTableView *grid = dialog->FrameLayoutSelectPrinters->cxGrid1DBTableView1;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                if (grid->model()->index(row, column).data().toString() == "Office")
                    grid->selectionModel()->setCurrentIndex(grid->model()->index(row, column),
                                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        dialog->FrameLayoutSelectPrinters->cxButtonOK->click();
    });
    pick.start(5);
    editor->TicketEmail->trigger();
    EXPECT_EQ(send.shown, 1);
    // An assertion rather than an expectation, because first() below needs a message to be there;
    // on failure the editor's own messages are printed.
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(mailedPdfs(sink.messages().first()), 2);
}

TEST_P(TicketEditorActions, DeletedTicketsAreMailedAsTheGridsExport)
{
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number = :s", {serials.at(1)});
    openEditor();
    chooseDeleted();
    const QString file = dir.filePath("deleted tickets.csv");
    // The export asks for a file before the mail is composed, so both answers are prepared ahead
    // of the trigger.
    FileDialogAnswer save(file, 0);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    editor->ActionEmail->trigger();
    EXPECT_EQ(save.shown, 1);
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(sink.messages().first().contains("deleted tickets.csv"));
    EXPECT_EQ(mailedPdfs(sink.messages().first()), 0);
}

// The grid mailed as a page (Email, Grid, HTML) reads without HTML too: the plain-text part is
// the grid's table, every caption and ticket on its line, not an empty text beside the page.
TEST_P(TicketEditorActions, TheGridMailedAsAPageCarriesItsTableAsText)
{
    openEditor();
    const QString file = dir.filePath("tickets.html");
    FileDialogAnswer save(file, 2);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
    editor->EmailGrid1->trigger();
    EXPECT_EQ(save.shown, 1);
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray mail = sink.messages().first();
    EXPECT_TRUE(mail.contains("Subject: tickets.html")) << mail.toStdString();
    const QString html = SmtpSink::partBody(mail, "text/html");
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << html.toStdString();
    // Splits at either kind of line end and drops blank lines, so the count below covers only
    // lines with text.
    const QStringList lines = SmtpSink::plainBody(mail).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    const Ui::GridExportTable table = Ui::CollectGridExportTable(view(), false);
    ASSERT_EQ(table.rows.size(), 3);
    // One line of captions, three of tickets and one of totals if the grid has a footer: 4 or 5 in
    // all.
    ASSERT_EQ(lines.size(), 1 + 3 + (table.footer.isEmpty() ? 0 : 1)) << lines.join('\n').toStdString();
    for (const QString &caption : table.headers)
        EXPECT_TRUE(lines.first().contains(caption.simplified())) << caption.toStdString() << " in " << lines.first().toStdString();
    // The word boundaries keep 301 from matching inside a longer number such as 3010, and each
    // ticket has to stand on exactly one line.
    for (const char *ticket : {"301", "302", "303"})
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(ticket)))).size(), 1)
            << ticket << " in:\n" << lines.join('\n').toStdString();
    for (const QString &total : table.footer)
        if (!total.isEmpty())
            EXPECT_TRUE(lines.last().contains(total)) << total.toStdString() << " in " << lines.last().toStdString();
}

TEST_P(TicketEditorActions, MoveAsksAndTakesTheTicketsToTheChosenTable)
{
    openEditor();
    // Replaces the choice of a destination with a fixed answer. The chooser is reached through a
    // static call and outlives this test.
    TDMTickets::DestinationChooser() = [](TDMTickets &) { return QStringLiteral("tickets_b"); };
    answerer->setButton(Ui::mbYes);
    tickRows({0, 1, 2});
    editor->ActionFileMove->trigger();
    // Reset ahead of the first assertion, since a failing ASSERT returns at once and would leave
    // the chooser set for later tests.
    TDMTickets::DestinationChooser() = nullptr;
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().last().startsWith("Please confirm you want to move the following Tickets:"))
        << answerer->texts().last().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b WHERE ticket_number IN (301, 302, 303)"), 3);
    EXPECT_EQ(list()->recordCount(), 0);
}

TEST_P(TicketEditorActions, RestoreBringsDeletedTicketsBackWithTheirSerialNumbers)
{
    // Deleting by SQL is enough for the tickets to turn up in the editor's deleted list, as the
    // count of 2 below confirms.
    db()->execSQL("DELETE FROM shipment_ticket WHERE serial_number IN (:a, :b)", {serials.at(0), serials.at(2)});
    openEditor();
    chooseDeleted();
    ASSERT_EQ(list()->recordCount(), 2);
    tickRows({0, 1});
    // Remembers how many messages there were, so that an unchanged count proves that no question
    // was asked.
    const qsizetype asked = answerer->texts().size();
    editor->ActionFileRestore->trigger();
    EXPECT_EQ(answerer->texts().size(), asked) << "a restore asks nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number IN (:a, :b)", {serials.at(0), serials.at(2)}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted"), 0);
}

TEST_P(TicketEditorActions, AnEmptyListMovesAndRestoresNothing)
{
    openEditor();
    TDMTickets::DestinationChooser() = [](TDMTickets &) { return QStringLiteral("tickets_b"); };
    // Yes and a destination are both ready, so a move that did ask would go through and show in
    // the counts below.
    answerer->setButton(Ui::mbYes);
    chooseDay(QDate(2024, 3, 3));
    ASSERT_EQ(list()->recordCount(), 0);
    const qsizetype asked = answerer->texts().size();
    editor->ActionFileMove->trigger();
    chooseDeleted();
    editor->ActionFileRestore->trigger();
    TDMTickets::DestinationChooser() = nullptr;
    EXPECT_EQ(answerer->texts().size(), asked);
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_b"), 0);

    // Leaves the deleted tickets for the active ones; the list is still empty, which the print
    // action needs for its message.
    filter()->RadioButtonActive->click();
    ASSERT_EQ(list()->recordCount(), 0);
    editor->ActionFilePrint->trigger();
    // Index asked is the first message since the count was taken, or an empty string if none came.
    EXPECT_EQ(answerer->texts().value(int(asked)), "There are no Tickets to print.");
}

// Each test above runs once per engine listed here, with ticketEngineName supplying the suffix of
// its name.
INSTANTIATE_TEST_SUITE_P(Engines, TicketEditorActions, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
