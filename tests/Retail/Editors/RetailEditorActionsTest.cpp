// Printing, mailing and exporting the sales of the retail ticket editor.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTemporaryDir>

#include "Database/Log/DMLog.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "TicketEditors/EditorFixture.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "RetailEditorFixture.h"
#include "support/Operator/PreviewCloser.h"

namespace {

using RetailEditorActions = RetailEditorFixture;

// The popup's grid print is followed through the inbound frame's own GridPrint action, and the
// ticket print through the preview it opens. The last part puts the item lines in edit state to
// show that unsaved work stops the print.
TEST_P(RetailEditorActions, GridPrintsTheSalesGridAndTicketPrintsTheChosenSalesInOnePreview)
{
    openEditor();
    int salesGridPrints = 0;
    QObject::connect(editor->GetFrameQGridTicketInbound()->GridPrint, &QAction::triggered, [&] { ++salesGridPrints; });
    {
        // The inner block destroys this closer before the PreviewCloser below starts, so the grid
        // preview and the ticket preview are counted apart.
        const ModalCloser gridPreview("QPrintPreviewDialog");
        editor->PopupMenuItemPrintGrid->trigger();
        EXPECT_EQ(gridPreview.closed, 1);
    }
    EXPECT_EQ(salesGridPrints, 1);

    // Lives to the end of the test: the count reaches 1 for two chosen sales and must still be 1
    // after the refused print, which shows that no preview opened then.
    const PreviewCloser previews;
    salesView()->selectRecords({0, 1});
    editor->PopupMenuItemPrintTicket->trigger();
    EXPECT_EQ(previews.closed(), 1) << answerer->texts().join('|').toStdString();
    EXPECT_EQ(editor->GetSelectedSerialNumbers().size(), 2);
    for (const TTicketRef &sale : editor->GetSelectedSerialNumbers())
        EXPECT_NE(sale.TicketNumber, 0) << "each sale carries its number";

    items()->first();
    items()->edit();
    editor->ActionFilePrint->trigger();
    // An ASSERT, because last() may not be called on an empty list.
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "The current Ticket must be saved before printing.");
    EXPECT_EQ(previews.closed(), 1);
    // Ends the edit state, so that TearDown closes an editor with no pending change.
    items()->cancel();
}

TEST_P(RetailEditorActions, TicketMailWantsSalesAndASavedRow)
{
    // Mail set up: the editor's Email is offered only then.
    {
        // The inner block destroys the settings object before the editor is opened, so the editor
        // cannot be reading this instance.
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = "127.0.0.1";
        settings.IdSMTPSettings.Tag = 1;
    }
    openEditor();
    ASSERT_TRUE(editor->ActionEmail->isEnabled());
    // The fixture stores sales of 3 and 5 March only, so 4 March gives an empty list and the first
    // refusal. On 5 March there are 201 and 202, and the refusal must then come from the row in
    // edit.
    chooseDay(QDate(2024, 3, 4));
    editor->ActionEmail->trigger();
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_EQ(answerer->texts().last(), "There are no Tickets to email.");
    chooseDay(QDate(2024, 3, 5));
    sales()->edit();
    editor->ActionEmail->trigger();
    EXPECT_EQ(answerer->texts().last(), "The current Ticket must be saved before emailing.");
    sales()->cancel();
}

// On a computer where mail is not set up, the editor's Email of the chosen sales and its mail of
// the grid are at hand, and each says why nothing goes, and where to set it up, before any file
// is written: on screen and in the program's log.
TEST_P(RetailEditorActions, MailThatIsNotSetUpIsToldByEachEmailOfTheEditor)
{
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Tag = 0;
        settings.InternetSendMail1->setEnabled(false);
    }
    openEditor();
    chooseDay(QDate(2024, 3, 5));
    ASSERT_TRUE(editor->ActionEmail->isEnabled());
    // The log has to exist before the first email is triggered, or its row could not be counted.
    // Up to the delete below use EXPECT only: a failing ASSERT would return at once and leave the
    // global set for the next test.
    DMLog = new TDMLog;
    const QString reason = "Email is not set up: switch it on (Enabled) on the Email page of the settings.";
    for (QAction *email : {editor->TicketEmail, editor->EmailGrid1}) {
        SCOPED_TRACE(email->text().toStdString());
        ComposeAnswer compose(true);
        // Only messages added by this action are compared: mid(before) drops the earlier ones, so
        // the second action is not charged with the first one's text. Equality with a list of one
        // also rules out a second message.
        const qsizetype before = answerer->texts().size();
        email->trigger();
        EXPECT_EQ(answerer->texts().mid(before), QStringList{"Email has not been sent.\n\n" + reason});
        EXPECT_EQ(compose.shown, 0);
    }
    QStringList logged;
    Data::Dataset *rows = DMLog->FDMemTableLog;
    for (rows->first(); !rows->eof(); rows->next())
        logged << rows->fieldByName("Category")->asString() + "|" + rows->fieldByName("Message3")->asString();
    // Two actions were triggered, so two rows must hold the reason; filter() matches it anywhere
    // in the joined "Category|Message3" text.
    EXPECT_EQ(logged.filter(reason).size(), 2) << logged.join('\n').toStdString();
    delete DMLog;
    DMLog = nullptr;
}

TEST_P(RetailEditorActions, TheGridMailAndTheExcelExportWriteTheSalesGrid)
{
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Host = "127.0.0.1";
        settings.IdSMTPSettings.Tag = 1;
    }
    openEditor();
    mainWindow->show();
    QTemporaryDir folder;
    const QString page = folder.filePath("sales.html");
    QString body;
    {
        FileDialogAnswer save(page, 2);
        // The text is taken from the browser and the memo together, so the check holds whichever
        // of them carries the grid. The body stays empty unless the dialog is shown, hence the
        // ASSERT on the count before it is read.
        ComposeAnswer compose(false, [&](TFormSendEmail &dialog) { body = dialog.WebBrowser1->toPlainText() + dialog.cxMemoMessage->toPlainText(); });
        editor->EmailGrid1->trigger();
        ASSERT_EQ(compose.shown, 1);
    }
    EXPECT_TRUE(body.contains("201") && body.contains("202")) << body.toStdString();

    const QString workbook = folder.filePath("sales.xlsx");
    {
        FileDialogAnswer save(workbook, 1);
        editor->ActionExportExcel->trigger();
    }
    // QFileInfo gives size 0 for a missing file as well as for an empty one, so this one check
    // covers both.
    EXPECT_TRUE(QFileInfo(workbook).size() > 0);
    EXPECT_EQ(editor->GetFrameQGridTicketInbound()->DocumentName, workbook) << "the sales grid wrote it";
}

// Each test above runs once for each engine, four tests giving eight runs, with ticketEngineName
// supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, RetailEditorActions, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
