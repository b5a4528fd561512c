/*
 * Covers what the user does with tickets chosen from the list: reprinting them as previews,
 * mailing them as PDFs and viewing their attachments. PrintTickets and EmailTicketsAsPDF open
 * modal dialogs and return only once these are closed, so a helper that answers the dialog must
 * exist before the call. Previews are recorded through the report's own signal and mails through a
 * local SmtpSink. The attachment test puts a recorder in place of the viewer.
 */
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Mail/ComposeAnswer.h"
#include "PrintFixture.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Reports/Screens/FrameLayoutSelectPrinters.h"
#include "Tickets/Data/DMAttachment.h"
#include "support/WaitFor.h"

namespace {

// Answers the select-printers dialog when it opens: chooses the rows (by position) and presses
// OK, or Cancel when none are given.
class PrinterChoice {
public:
    // A modal dialog runs its own event loop inside the call under test, and the timer keeps
    // firing in that loop. That is how the dialog gets answered while the test itself is blocked.
    explicit PrinterChoice(QList<int> rows) : m_rows(std::move(rows))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<TFormSelectPrinters *>(QApplication::activeModalWidget());
            // Nothing is open yet, or another dialog is on top: the next tick looks again.
            if (!dialog)
                return;
            ++shown;
            TFrameLayoutSelectPrinters *frame = dialog->FrameLayoutSelectPrinters;
            QTableView *grid = frame->cxGrid1DBTableView1;
            // Select adds to the selection without clearing it, so several rows can be chosen one
            // after the other. Rows widens each cell to its whole row.
            for (int row : std::as_const(m_rows))
                grid->selectionModel()->select(grid->model()->index(row, 1),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the current row without touching the selection just made.
            if (!m_rows.isEmpty())
                grid->selectionModel()->setCurrentIndex(grid->model()->index(m_rows.last(), 1), QItemSelectionModel::NoUpdate);
            (m_rows.isEmpty() ? frame->cxButtonCancel : frame->cxButtonOK)->click();
        });
        m_timer.start();
    }
    // Counts the dialogs answered, so a test can also prove that the question was asked exactly
    // once.
    int shown = 0;

private:
    QList<int> m_rows;
    QTimer m_timer;
};

class PrintChosenTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        closePreviews();
        // Notes the number of pages and the first page's bin at the moment of each preview, since
        // a later preview on the same report may change both.
        QObject::connect(print->DMReportCustomTicket->GetReport(), &Report::ReportEngine::preview, [this] {
            previewedPages << int(print->DMReportCustomTicket->GetReport()->preparedPages().size());
            previewedBins << print->DMReportCustomTicket->FirstPageBin;
        });
    }
    void setBinsOfLastRow(const QString &bin, int copies)
    {
        // Changes the row with the highest row_id, which is the one added last, so each call has
        // to follow its addPrinter directly. The rows are then loaded again, as the update
        // bypasses them.
        db()->execSQL("UPDATE vndrel30_ticket_number_printer SET bin1 = :b, bin1_enabled = 1, enable_page_modifications = 1, copies = :c "
                      "WHERE row_id = (SELECT MAX(row_id) FROM vndrel30_ticket_number_printer)",
                      {bin, copies});
        reloadPrinters();
    }
    QList<int> previewedPages;
    QStringList previewedBins;
};

TEST_F(PrintChosenTest, OnePrinterShowsAllChosenTicketsInOnePreviewWithItsSettings)
{
    // Not enabled for printing after a save, yet it serves for a reprint. As the sole row it is
    // used without asking.
    addPrinter({.printer = "Office", .enabled = 0, .pdfWrite = 1});
    setBinsOfLastRow("Tray 1", 3);
    const QStringList serials{QString::number(addTicket(1)), QString::number(addTicket(2))};
    print->PrintTickets(serials);
    // One entry of two pages: both tickets share a single preview instead of getting one each.
    EXPECT_EQ(previewedPages, QList<int>{2});
    EXPECT_EQ(previewedBins, QStringList{"Tray 1"});
    EXPECT_EQ(print->DMReportCustomTicket->Copies, 3);
    EXPECT_TRUE(jobs.isEmpty()) << "reprints only preview";
}

TEST_F(PrintChosenTest, NoPrintersIsToldWithLinksToTheirHelp)
{
    const qsizetype before = answerer->texts().size();
    print->PrintTickets({QString::number(addTicket(1))});
    ASSERT_EQ(answerer->texts().size(), before + 1);
    const QString text = answerer->texts().last();
    // Only the fixed parts of the text are compared. The start of the help address is left open.
    EXPECT_TRUE(text.startsWith("There are no [URL=\"https://")) << text.toStdString();
    EXPECT_TRUE(text.contains("data_sources_tables_editors_ticket_printer.htm\"]Ticket Printers[/URL] defined for this [URL=\""))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("data_sources_tables_editors_ticket_number.htm\"]Ticket Table[/URL].")) << text.toStdString();
    EXPECT_TRUE(previewedPages.isEmpty());
}

TEST_F(PrintChosenTest, SeveralPrintersPreviewOncePerChosenRowOrNotAtAll)
{
    addPrinter({.printer = "Office"});
    setBinsOfLastRow("Upper", 1);
    addPrinter({.printer = "Label"});
    setBinsOfLastRow("Middle", 1);
    addPrinter({.printer = "Office"});
    setBinsOfLastRow("Lower", 1);
    const QStringList serials{QString::number(addTicket(1))};
    {
        // The block ends this helper before the next one starts. With both alive, its timer could
        // cancel the second dialog.
        PrinterChoice cancel({});
        print->PrintTickets(serials);
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_TRUE(previewedPages.isEmpty());
    }
    // Positions count from 0, so this picks the first and third rows. They share a printer name,
    // and the bins Upper and Lower tell them apart, with Middle left out.
    PrinterChoice choose({0, 2});
    print->PrintTickets(serials);
    EXPECT_EQ(previewedBins, (QStringList{"Upper", "Lower"}));
    EXPECT_EQ(print->TicketPrinterRows()->recNo(), 1) << "back on the first printer row";
}

class EmailTicketsTest : public PrintFixture {};

TEST_F(EmailTicketsTest, ChosenTicketsGoOutInOneMailWithTheirPdfsAndPictures)
{
    const QString folder = dir.filePath("mail");
    addPrinter({.printer = "Office", .pdfFolder = folder});
    const int first = addTicket(41), second = addTicket(42);
    addPicture(second, Qt::yellow);
    const QString picture = QStringLiteral("yard_a-42-%1.jpg").arg(lastAttachment());
    print->QueryTicket->open();
    const SmtpSink sink;
    useSink(sink);
    QString subject, body;
    // The callback reads the suggested subject and text while the dialog is open and fills in the
    // recipient, which these tickets do not bring along.
    ComposeAnswer send(true, [&](TFormSendEmail &dialog) {
        subject = dialog.cxTextEditSubject->text();
        body = dialog.cxMemoMessage->toPlainText();
        dialog.cxMRUEditTo->setEditText("office@acme.example");
    });
    print->EmailTicketsAsPDF({QString::number(first), QString::number(second)});
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(subject, "Tickets");
    // The text lists the attached files without their extensions, tickets first and the picture
    // after them.
    EXPECT_EQ(body.trimmed(), "Scale 41, Scale 42, " + QFileInfo(picture).completeBaseName());
    for (const QString file : {"Scale 41.pdf", "Scale 42.pdf"})
        EXPECT_TRUE(QFileInfo(folder + "/" + file).isFile()) << file.toStdString();
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    const QByteArray message = sink.messages().front();
    // Looks for each name in the raw message, so the order of the attachments is not checked here.
    for (const QString &name : {QStringLiteral("Scale 41.pdf"), QStringLiteral("Scale 42.pdf"), picture})
        EXPECT_TRUE(message.contains("filename=\"" + name.toUtf8() + "\"")) << name.toStdString();
    EXPECT_TRUE(message.contains("Subject: Tickets"));
}

TEST_F(EmailTicketsTest, OneFileIsNamedInTheSubjectAndACancelledMailSendsNothing)
{
    const QString folder = dir.filePath("mail");
    addPrinter({.printer = "Office", .pdfFolder = folder});
    const int serial = addTicket(7);
    const SmtpSink sink;
    useSink(sink);
    QString subject;
    // Passing false cancels the dialog, after the callback has read the subject.
    ComposeAnswer cancel(false, [&](TFormSendEmail &dialog) { subject = dialog.cxTextEditSubject->text(); });
    print->EmailTicketsAsPDF({QString::number(serial)});
    EXPECT_EQ(subject, "Scale 7");
    QTest::qWait(100);
    // Checks the commands rather than the messages: a cancelled mail must not even begin a
    // conversation with the server.
    EXPECT_TRUE(sink.commands().isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "/Scale 7.pdf").isFile()) << "the PDF stays";
}

TEST_F(EmailTicketsTest, TwoPrintersAskWhichOneAndACancelMakesNoFiles)
{
    const QString folder = dir.filePath("mail");
    addPrinter({.printer = "Office", .pdfFolder = folder});
    addPrinter({.printer = "Label", .pdfFolder = folder});
    PrinterChoice cancel({});
    print->EmailTicketsAsPDF({QString::number(addTicket(3))});
    EXPECT_EQ(cancel.shown, 1);
    // The folder itself must be absent, which shows that the printer is asked for before any
    // export prepares its target.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

class TicketAttachmentsTest : public PrintFixture {};

TEST_F(TicketAttachmentsTest, ViewActionsShowTheCurrentTicketsPicturesOrDocumentsFromItsTable)
{
    QList<std::tuple<QString, int, bool>> shown;
    // Records the attachment table, the number of records and the kind asked for, so no viewer
    // window opens during the test.
    TDMAttachment::Viewer() = [&](Data::Query *query, bool images) {
        shown << std::tuple{query->macroByName("table_name_attachment").value(), query->recordCount(), images};
    };
    print->ActionViewTicketImages->trigger();
    EXPECT_TRUE(shown.isEmpty()) << "a closed list shows nothing";
    const int serial = addTicket(12);
    addPicture(serial, Qt::red);
    // With one picture and one PDF on the ticket, a count of 1 for each action shows that the
    // query was narrowed to its kind. Without that, both would count 2.
    db()->execSQL("INSERT INTO yard_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'application/pdf', 'x')", {serial});
    print->QueryTicket->open();
    print->QueryTicketAttachment->open();
    // The attachment table follows from the ticket's table, yard_a, with "_attachment" added.
    EXPECT_EQ(print->QueryTicketAttachment->macroByName("table_name_attachment").value(), "yard_a_attachment");
    print->ActionViewTicketImages->trigger();
    print->ActionViewTicketAttachments->trigger();
    // The recorder refers to a local list, so it is removed before the ASSERT below, which could
    // leave the test early.
    TDMAttachment::Viewer() = nullptr;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(std::get<1>(shown.at(0)), 1);
    EXPECT_TRUE(std::get<2>(shown.at(0)));
    EXPECT_EQ(std::get<1>(shown.at(1)), 1);
    EXPECT_FALSE(std::get<2>(shown.at(1)));
}

} // namespace
