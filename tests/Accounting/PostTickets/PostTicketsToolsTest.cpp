#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include "../../Mail/ComposeAnswer.h"
#include "../../Mail/SmtpSink.h"
#include "../../Mail/SmtpSinkMail.h"
#include "Database/Log/DMLog.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "PostTicketsWizardFixture.h"
#include "Shell/FrameLayoutRTTI.h"
#include "support/Fakes/FakeOpener.h"

namespace {

// The plain-text part of a mail, decoded.
QString plainBody(const QByteArray &mail)
{
    // The body starts after the first blank line behind the part's header and ends before the next
    // boundary. A missing blank line gives -1 + 4 = 3, which is why a start below 4 counts as not
    // found.
    const qsizetype part = mail.indexOf("Content-Type: text/plain");
    const qsizetype start = mail.indexOf("\r\n\r\n", part) + 4;
    const qsizetype end = mail.indexOf("\r\n--", start);
    if (part < 0 || start < 4)
        return {};
    // The base64 text is folded over lines, so the line ends come out before decoding. Those in
    // the decoded text become "\n", so callers can compare with joined lists.
    return QString::fromUtf8(QByteArray::fromBase64(mail.mid(start, end - start).replace("\r\n", ""))).replace("\r\n", "\n");
}

// The tools for the files of a run: links, the folder, the e-mail and the Custom settings.
class PostTicketsTools : public PostTicketsWizardFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        PostTicketsWizardFixture::SetUp();
        // This also removes saved module settings, so a layout kept by one test can't reach the
        // next.
        if (!prepare(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        answerer = std::make_unique<DialogAnswerer>();
    }

    // A Sage 300 run over two tickets paid at the scale, with the receipts file.
    TFrameLayoutPostTickets *sageWithReceipts()
    {
        addSale(11, "ACME", "2026-04-03");
        addSale(12, "ACME", "2026-04-04");
        // Without a WHERE this marks both tickets, and it must come before the run that reads
        // them.
        db()->execSQL("UPDATE tickets_a SET payment_method = 'CASH'");
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->cxRadioButtonSage300);
        f->cxCheckBoxCreateARImportFile->setChecked(true);
        finish();
        return f;
    }
};

// The receipts file: "Create AR import file" is offered with PostgreSQL only.
class PostTicketsReceipts : public PostTicketsTools {};

TEST_P(PostTicketsReceipts, Sage300WithTheReceiptsFileListsBothFilesAsLinksOneALine)
{
    TFrameLayoutPostTickets *f = sageWithReceipts();
    // Both tickets go on one invoice and the run starts at 500, so the range in the name is "500
    // to 500".
    const QString main = out("Yard A Sage 300 Invoice 500 to 500.csv");
    const QString receipts = out("Yard A Sage 300 Invoice 500 to 500-AR.csv");
    EXPECT_EQ(f->CreatedFiles, QStringList({main, receipts}));
    EXPECT_EQ(f->LastImportFileName, main);
    EXPECT_TRUE(QFileInfo::exists(receipts));
    // The two-argument arg() fills both places in one pass, so a percent sign in a path is not
    // taken for a place marker.
    EXPECT_EQ(f->dxFormattedLabelExportFileName->markup(), QStringLiteral("[URL=%1]%1[/URL]\n[URL=%2]%2[/URL]").arg(main, receipts));
    EXPECT_TRUE(answerer->texts().contains("The Sage 300 import files have been created."));
}

TEST_P(PostTicketsReceipts, EmailImportFileSendsEveryFileOfTheRun)
{
    SmtpSink sink;
    QFile::remove(TDMEmailSettings::SettingsFileName());
    DMAlertWindowHelpers = new TDMAlertWindowHelpers;
    DMLog = new TDMLog;
    SendMailToSink(sink);
    TFrameLayoutPostTickets *f = sageWithReceipts();
    ASSERT_EQ(f->CreatedFiles.size(), 2);
    {
        // The answer has to be in place before the click that brings up the compose dialog, and it
        // lasts only for this block.
        ComposeAnswer send(true, [](TFormSendEmail &dialog) { dialog.cxMRUEditTo->setEditText("office@acme.example"); });
        f->cxButtonEmailImportFile->click();
        EXPECT_EQ(send.shown, 1);
    }
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray mail = sink.messages().first();
    EXPECT_TRUE(mail.contains("Subject: Import Files"));
    EXPECT_EQ(mail.count("Content-Disposition: attachment"), 2);
    EXPECT_TRUE(mail.contains("filename=\"Yard A Sage 300 Invoice 500 to 500.csv\""));
    EXPECT_TRUE(mail.contains("filename=\"Yard A Sage 300 Invoice 500 to 500-AR.csv\""));
    // The body lists full paths, whereas the attachments above carry bare file names.
    EXPECT_EQ(plainBody(mail).trimmed(), "Files included in this message:\n\n" + f->CreatedFiles.join('\n'));
    // The screen goes first, while the log and alert helpers it may use still exist.
    frame.reset();
    delete DMLog;
    DMLog = nullptr;
    FreeDMAlertWindowHelpers();
    QFile::remove(TDMEmailSettings::SettingsFileName());
}

TEST_P(PostTicketsTools, BrowseFolderOpensTheFolderOfTheImportFile)
{
    addSale(11, "ACME", "2026-04-03");
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonMaestro);
    finish();
    // The host window is never shown here, so isVisible() would be false either way; isHidden()
    // tells whether the button itself was hidden.
    ASSERT_FALSE(f->cxButtonOpenFolder->isHidden());
    FakeOpener opener;
    f->cxButtonOpenFolder->click();
    const QStringList opened = opener.openedAfterWait(1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrl(opened.first()).toLocalFile(), outFolder.path());
}

// The inspector edits the Custom writer; the layout is kept when the dialog closes and the next
// Custom export writes with it. With another target the button does nothing.
TEST_P(PostTicketsTools, SettingsEditsTheCustomLayoutThatTheNextExportUses)
{
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    int shown = 0;
    QTimer edit;
    edit.setInterval(5);
    // The click doesn't return while the dialog is open, so this timer works the dialog from
    // inside its event loop. Ticks without an inspector do nothing.
    QObject::connect(&edit, &QTimer::timeout, [&] {
        QWidget *form = QApplication::activeModalWidget();
        auto *inspector = form ? form->findChild<TFrameLayoutRTTI *>() : nullptr;
        if (!inspector)
            return;
        ++shown;
        EXPECT_EQ(form->windowTitle(), "Settings");
        EXPECT_EQ(form->width(), 480);
        QTreeWidgetItem *separator = inspector->Row("Separator");
        ASSERT_NE(separator, nullptr);
        separator->setText(1, ";");
        inspector->cxButtonOK->click();
    });
    edit.start();
    f->ButtonSettings->click();
    QApplication::processEvents();
    EXPECT_EQ(shown, 0) << "not the Custom target";

    f->cxRadioButtonCustom->setChecked(true);
    f->ButtonSettings->click();
    EXPECT_EQ(shown, 1);
    edit.stop();
    // The set-up deleted this file, so its presence shows that closing the dialog wrote it.
    EXPECT_TRUE(QFileInfo::exists(TExportModule::SettingsFileName("DMPostTicketsCustom", TExportModule::SettingsFolder::Default)));

    addSale(11, "ACME", "2026-04-03");
    f->cxTextEditFileName->setText("custom.csv");
    finish();
    const QString header = QString::fromLatin1(bytesOf(out("custom.csv"))).section("\r\n", 0, 0);
    // The semicolon typed into the inspector now parts the header's quoted names.
    EXPECT_TRUE(header.startsWith("\"Invoice\";\"Invoice Date\";")) << header.toStdString();
}

// Engines are given per suite, so the receipts tests need a class of their own to run on fewer
// engines than the rest.
INSTANTIATE_TEST_SUITE_P(Engines, PostTicketsReceipts, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, PostTicketsTools, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
