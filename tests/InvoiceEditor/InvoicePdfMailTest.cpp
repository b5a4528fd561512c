/*
 * Exports invoices to PDF and mails them from the Invoices screen, then looks at the files,
 * messages, alerts and mails that result. A test ticks or focuses rows, sets the answers to the
 * coming questions and only then triggers the action, since the dialogs open while the action
 * runs. The folder prompt is replaced by a hook that returns the fixture's folder, and mail goes
 * to a sink that keeps it for inspection. Mailing writes the PDF files first, so a failed or
 * cancelled export also has to stop the mail.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStorageInfo>

#include "InvoicePrintFixture.h"
#include "Mail/ComposeAnswer.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/SmtpSinkMail.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Fakes/FakeMailProgram.h"
#include "support/Fakes/SmallDisk.h"
#include "support/WaitFor.h"

namespace {

// Gives the text of each page, or an empty list if the file is missing or is no readable PDF. A
// check on the number of pages therefore also proves that the file loads.
QStringList PdfPages(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < doc.pageCount(); ++page)
        pages << doc.getAllText(page).text();
    return pages;
}

// A RAM disk that holds the given files and then cannot be written, not even by root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QStringList &files)
    {
        // Mounting needs rights that not every machine grants. Each step is joined to the result
        // of the one before, so one failure leaves m_mounted false and the test can skip itself.
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_dir.path()}) == 0;
        // The files have to be written before the disk becomes read-only. Each one is closed at
        // the end of its round, which matters because a file still open for writing would make the
        // remount fail.
        for (const QString &file : files) {
            QFile old(m_dir.filePath(file));
            m_mounted = m_mounted && old.open(QIODevice::WriteOnly) && old.write("old") == 3;
        }
        m_mounted = m_mounted && QProcess::execute("mount", {"-o", "remount,ro", m_dir.path()}) == 0;
    }
    // The destructor body runs before the members are destroyed, so the disk is unmounted by the
    // time m_dir removes its folder.
    ~ReadOnlyFolder() { QProcess::execute("umount", {m_dir.path()}); }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Kept apart from the full message so that tests can look for a folder message whatever folder it
// names.
const QString FolderIntro = QStringLiteral("PDF files were created in the following folder:\n\n");

QString FolderMessage(const QString &folder)
{
    // A single arg() fills both places marked %1, the link's target and its visible text.
    return FolderIntro + QStringLiteral("[URL=%1]%1[/URL]\n\nYou can click the link to open the folder.\n").arg(folder);
}

// Invoices 12 and 13 of North Yard Inc. and 14 of A/B Gravel; the folder prompt answers with
// the test's PDF folder, or cancels once `cancelPrompt` is set.
class InvoicePdfMailTest : public InvoicePrintFixture {
protected:
    void SetUp() override
    {
        InvoicePrintFixture::SetUp();
        if (IsSkipped())
            return;
        addInvoiceOf(12, "NY", "North Yard Inc.");
        addInvoiceOf(13, "NY", "North Yard Inc.");
        addInvoiceOf(14, "AB", "A/B Gravel");
        // The hook reads pdfFolder at the moment of the prompt, so a test can point it at another
        // disk in the middle of its run.
        pdfFolder = pdfs.path();
        // The hook is shared by the class and holds this fixture's address, so it must not outlive
        // the test; the base TearDown clears it. Prompts are counted before the cancel check, so a
        // cancelled one counts too.
        TDMReportCustomInvoice::PdfFolderPrompt() = [this](QString &folder) {
            ++prompts;
            if (cancelPrompt)
                return false;
            folder = pdfFolder;
            return true;
        };
        // Removes settings left by an earlier run. This comes before the sink is set up, so that
        // it cannot undo that setup.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        SendMailToSink(sink);
    }
    void TearDown() override
    {
        InvoicePrintFixture::TearDown();
        QFile::remove(TDMEmailSettings::SettingsFileName());
    }

    // Sorted by name, so the expected lists are alphabetical, whatever order the files were
    // written in.
    QStringList writtenFiles() const { return QDir(pdfFolder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }
    QStringList pdfAlerts() const { return alertTexts().filter("PDF Export: "); }
    void answerQuestion(Ui::MsgDlgBtn button) { answerer->setButton(button); }

    QTemporaryDir pdfs;
    QString pdfFolder;
    int prompts = 0;
    bool cancelPrompt = false;
    SmtpSink sink;
};

TEST_P(InvoicePdfMailTest, OnePerInvoiceNamesEachFileAfterItsCustomerInsideTheChosenFolder)
{
    open();
    tick({12, 14});
    // The answer has to be in place before the trigger, because the question is asked and answered
    // inside that call.
    answerQuestion(Ui::mbYes);
    editor->ActionExportPDF->trigger();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(writtenFiles(), (QStringList{"AB Gravel - Invoice 14.pdf", "North Yard Inc - Invoice 12.pdf"}));
    EXPECT_TRUE(QDir(pdfFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "no sub-folder from the \"/\"";
    // Alerts follow the invoices, 12 before 14, while the file list above is sorted by name and
    // starts with "AB Gravel".
    EXPECT_EQ(pdfAlerts(), (QStringList{"PDF Export: " + pdfFolder + "/North Yard Inc - Invoice 12.pdf",
                                        "PDF Export: " + pdfFolder + "/AB Gravel - Invoice 14.pdf"}));
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], TFrameEditorInvoice::PdfPerInvoiceQuestion);
    EXPECT_EQ(shown[1], FolderMessage(pdfFolder));
    const QStringList pages = PdfPages(pdfFolder + "/AB Gravel - Invoice 14.pdf");
    ASSERT_EQ(pages.size(), 1);
    // Only the file name loses the slash. The customer's name printed on the page keeps it.
    EXPECT_TRUE(pages[0].contains("A/B Gravel")) << pages[0].toStdString();
}

TEST_P(InvoicePdfMailTest, AnsweringNoWritesAllInOneFileNamedInTextOrder)
{
    addInvoiceOf(99, "NY", "North Yard Inc.");
    addInvoiceOf(100, "NY", "North Yard Inc.");
    open();
    tick({99, 100});
    answerQuestion(Ui::mbNo);
    editor->ActionExportPDF->trigger();
    // The numbers are compared as text, where "100" comes before "99", so the name does not begin
    // with the smaller number.
    EXPECT_EQ(writtenFiles(), QStringList{"Invoices 100 to 99.pdf"});
    EXPECT_EQ(PdfPages(pdfFolder + "/Invoices 100 to 99.pdf").size(), 2);
    EXPECT_TRUE(pdfAlerts().isEmpty()) << "one file has no alert";
    // value(1) gives an empty text if there is no second message, so the check fails cleanly
    // instead of reading past the end.
    EXPECT_EQ(shownMessages().value(1), FolderMessage(pdfFolder));
}

TEST_P(InvoicePdfMailTest, AFileOfTheSameNameIsReplacedWithoutAQuestion)
{
    QFile old(pdfFolder + "/North Yard Inc - Invoice 13.pdf");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Plain text that does not load as a PDF, so the page count below can only be right if the
    // file was really replaced.
    old.write("an older file");
    old.close();
    open();
    tick({13});
    focusInvoice(13);
    editor->ActionExportPDF->trigger();
    EXPECT_EQ(writtenFiles(), QStringList{"North Yard Inc - Invoice 13.pdf"});
    EXPECT_EQ(PdfPages(old.fileName()).size(), 1) << "a PDF of the invoice now";
    EXPECT_EQ(shownMessages(), QStringList{FolderMessage(pdfFolder)}) << "one ticked row asks nothing";
}

TEST_P(InvoicePdfMailTest, WithoutATickedRowTheGridIsExportedToPdf)
{
    open();
    const QString gridFile = pdfs.filePath("grid.pdf");
    {
        // The answer is limited to this block, so it covers the one dialog that asks where to put
        // the grid's file.
        FileDialogAnswer choose(gridFile);
        editor->ActionExportPDF->trigger();
        ASSERT_EQ(choose.shown.size(), 1);
    }
    EXPECT_EQ(prompts, 0) << "no invoice was written";
    const QStringList pages = PdfPages(gridFile);
    ASSERT_FALSE(pages.isEmpty()) << "the grid's PDF";
    // The grid lists every invoice, so all three numbers must appear somewhere in its pages.
    for (const char *number : {"12", "13", "14"})
        EXPECT_TRUE(pages.join('\n').contains(number)) << number;
    EXPECT_TRUE(shownMessages().filter(FolderIntro).isEmpty());
}

TEST_P(InvoicePdfMailTest, ACancelledFolderPromptWritesAndShowsNothing)
{
    cancelPrompt = true;
    open();
    tick({12, 13});
    answerQuestion(Ui::mbYes);
    editor->ActionExportPDF->trigger();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(writtenFiles().isEmpty());
    // The question about one file per invoice comes before the folder prompt, so it is still shown
    // when the prompt is cancelled.
    EXPECT_EQ(shownMessages(), QStringList{TFrameEditorInvoice::PdfPerInvoiceQuestion});
    EXPECT_TRUE(pdfAlerts().isEmpty());
}

TEST_P(InvoicePdfMailTest, AFailedExportListsNothingEvenWithAnOldFileOfThatName)
{
    ReadOnlyFolder readOnly({"North Yard Inc - Invoice 12.pdf"});
    if (!readOnly.isMounted())
        GTEST_SKIP() << "no RAM disk can be mounted here";
    // From here on the folder prompt answers with the read-only disk, where a file of the expected
    // name already lies.
    pdfFolder = readOnly.path();
    open();
    focusInvoice(12);
    tick({12});
    editor->ActionExportPDF->trigger();
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    // Only the beginning is compared, up to the path of the file that failed; text may follow it.
    EXPECT_TRUE(shown[0].startsWith("PDF export failed.\n\n" + pdfFolder + "/North Yard Inc - Invoice 12.pdf")) << shown[0].toStdString();
    EXPECT_TRUE(pdfAlerts().isEmpty()) << "nothing is reported written";

    // Nor is the old file mailed as if it were the invoice.
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    EXPECT_EQ(send.shown, 0);
    // Lets the event loop run for a moment, so that a mail sent by mistake would have the chance
    // to reach the sink before it is checked.
    QTest::qWait(50);
    EXPECT_TRUE(sink.messages().empty());
}

// The disk fills while one PDF per invoice is written: the clerk is told once, after the last
// file, how many were written of how many, where, and why the rest were not; only the files
// written are listed, and a mail of the same invoices is not sent without some of them.
TEST_P(InvoicePdfMailTest, AFullDiskIsToldOnceWithTheCountWritten)
{
    addInvoiceOf(15, "NY", "North Yard Inc.");
    addInvoiceOf(16, "NY", "North Yard Inc.");
    addInvoiceOf(17, "NY", "North Yard Inc.");
    // The size of one such file, written where there is room.
    open();
    focusInvoice(12);
    tick({12});
    editor->ActionExportPDF->trigger();
    // The small disk is filled by this measure, so the test does not depend on how large the
    // layout makes a PDF.
    const qint64 onePdf = QFileInfo(pdfFolder + "/North Yard Inc - Invoice 12.pdf").size();
    ASSERT_GT(onePdf, 0);

    SmallDisk disk(1024);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    pdfFolder = disk.path();
    // Room for two of the six files and a half, as a nearly full disk has.
    {
        QFile filler(disk.filePath("filler.bin"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // Leaves free space for two and a half files. If one PDF took 40,000 bytes, 100,000 would
        // stay free: two files use 80,000 and the third finds only 20,000. The multiplication
        // comes first because 5 / 2 alone would be 2 in whole numbers.
        const qint64 room = QStorageInfo(disk.path()).bytesAvailable() - onePdf * 5 / 2;
        ASSERT_GT(room, 0);
        ASSERT_EQ(filler.write(QByteArray(room, 'x')), room);
    }
    // The first export has already shown its own message, so only those from here on are counted.
    const qsizetype before = shownMessages().size();
    tick({12, 13, 14, 15, 16, 17});
    answerQuestion(Ui::mbYes);
    editor->ActionExportPDF->trigger();
    const QStringList shown = shownMessages().mid(before);
    ASSERT_EQ(shown.size(), 2) << "the question and one message: " << shown.join(" | ").toStdString();
    QStringList written = QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(written.size(), 2) << written.join(", ").toStdString();
    // The folder fills all the places marked %1. The last one begins the path of the first file
    // that failed, so the text is compared only up to there.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("2 of 6 PDF files were created in the following folder:\n\n[URL=%1]%1[/URL]\n\n"
                                                   "The others could not be written:\n%1/")
                                        .arg(pdfFolder)))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains("disk is full")) << shown[1].toStdString();

    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    EXPECT_EQ(send.shown, 0);
    // The same invoices are exported again for the mail, and as some still do not fit, the user is
    // told that nothing was sent.
    EXPECT_TRUE(shownMessages().last().endsWith("The Invoices were not e-mailed.")) << shownMessages().last().toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(sink.messages().empty());
}

// Retail files go to the Documents folder, named by number, without a prompt or an alert.
TEST_P(InvoicePdfMailTest, ARetailSiteWritesToTheDocumentsFolderWithoutAsking)
{
    // Has to be saved before open(); the fixture's SetUp has stored a different view type.
    setViewType(5);
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    // This folder is not a temporary one of the test, so files from an earlier run are removed
    // first and the new ones afterwards. Otherwise an old file could make the checks pass.
    for (const char *file : {"Invoice 12.pdf", "Invoice 13.pdf", "Invoices 12 to 13.pdf"})
        QFile::remove(documents + "/" + file);
    open();
    tick({12, 13});
    answerQuestion(Ui::mbYes);
    editor->ActionExportPDF->trigger();
    // The second export writes the same two invoices into one file. Together the two answers give
    // three files: two with one page and one with two.
    answerQuestion(Ui::mbNo);
    editor->ActionExportPDF->trigger();
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(pdfAlerts().isEmpty());
    for (const char *file : {"Invoice 12.pdf", "Invoice 13.pdf", "Invoices 12 to 13.pdf"}) {
        EXPECT_EQ(PdfPages(documents + "/" + file).size(), QString(file).startsWith("Invoices") ? 2 : 1) << file;
        QFile::remove(documents + "/" + file);
    }
    // One folder message for each of the two exports.
    EXPECT_EQ(shownMessages().filter(FolderIntro), (QStringList{FolderMessage(documents), FolderMessage(documents)}));
}

TEST_P(InvoicePdfMailTest, AnsweringNoWritesOneRetailFileNamedInTextOrder)
{
    setViewType(5);
    addInvoiceOf(99, "NY", "North Yard Inc.");
    addInvoiceOf(100, "NY", "North Yard Inc.");
    // The retail name follows the same text order, so 100 comes before 99 here too.
    const QString file = TDMFolderUtils().GetDocumentsFolder() + "/Invoices 100 to 99.pdf";
    QFile::remove(file);
    open();
    tick({99, 100});
    answerQuestion(Ui::mbNo);
    editor->ActionExportPDF->trigger();
    EXPECT_EQ(PdfPages(file).size(), 2);
    QFile::remove(file);
}

// ---- e-mail ----

TEST_P(InvoicePdfMailTest, TwoInvoicesGoOutInOneMailWithTheirFilesNamedInTheText)
{
    open();
    tick({12, 13});
    answerQuestion(Ui::mbYes);
    QString subject, body;
    // The lambda runs while the dialog is open, the only time its fields can be read. It also
    // enters the recipient before the message is sent.
    ComposeAnswer send(true, [&](TFormSendEmail &dialog) {
        subject = dialog.cxTextEditSubject->text();
        body = dialog.cxMemoMessage->toPlainText();
        dialog.cxMRUEditTo->setEditText("office@north.example");
    });
    editor->ActionEmail->trigger();
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(subject, "Invoices");
    // The text names the files without their ending, separated by commas.
    EXPECT_EQ(body.trimmed(), "North Yard Inc - Invoice 12, North Yard Inc - Invoice 13");
    // The mail leaves in the background after the action returns, so the test waits for it to
    // arrive and fails if it does not.
    ASSERT_TRUE(WaitFor([&] { return sink.messages().size() == 1; }, 5000));
    const QByteArray message = sink.messages().front();
    EXPECT_TRUE(message.contains("Subject: Invoices"));
    for (const char *file : {"North Yard Inc - Invoice 12.pdf", "North Yard Inc - Invoice 13.pdf"})
        EXPECT_TRUE(message.contains(QByteArray("filename=\"") + file + '"')) << file;
    EXPECT_EQ(shownMessages().filter(TFrameEditorInvoice::PdfPerInvoiceQuestion).size(), 1);
}

// One ticked row or none: no question, the focused invoice goes.
TEST_P(InvoicePdfMailTest, OneOrNoTickedRowMailsTheFocusedInvoiceWithoutAQuestion)
{
    open();
    // The focus is on 13 in both rounds. In the second one 14 is ticked, which shows that a single
    // tick does not take the place of the focused row.
    for (const QList<int> &ticked : {QList<int>{}, QList<int>{14}}) {
        SCOPED_TRACE(ticked.size());
        // The screen stays open between the rounds, so earlier ticks are cleared first.
        view()->selectRecords({});
        tick(ticked);
        focusInvoice(13);
        QStringList attached;
        // The attachments are read while the dialog is open, and then the dialog is cancelled, so
        // the files are known although no mail leaves.
        ComposeAnswer cancel(false, [&](TFormSendEmail &) { attached = editor->findChild<TDMSendMail *>()->GetAttachments(); });
        editor->ActionEmail->trigger();
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_EQ(attached, QStringList{pdfFolder + "/North Yard Inc - Invoice 13.pdf"});
    }
    EXPECT_TRUE(shownMessages().filter(TFrameEditorInvoice::PdfPerInvoiceQuestion).isEmpty());
    QTest::qWait(50);
    EXPECT_TRUE(sink.messages().empty()) << "cancelled";
}

TEST_P(InvoicePdfMailTest, ARowBeingEditedIsToldAndNothingIsWrittenOrSent)
{
    open();
    list()->edit();
    // The row is changed but not posted, so a printed invoice could differ from the stored one.
    // The action has to stop before the folder prompt.
    list()->fieldByName("invoice_path")->setAsString("/srv/changed");
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    EXPECT_EQ(shownMessages(), QStringList{"The current Invoice must be saved before printing."});
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(send.shown, 0);
    EXPECT_TRUE(writtenFiles().isEmpty());
}

TEST_P(InvoicePdfMailTest, AnEmptyListMailsNothing)
{
    open();
    // All the fixture's invoices are on 2 March, so this day lists none.
    showDays(QDate(2026, 3, 10), 1);
    ASSERT_EQ(list()->recordCount(), 0);
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    QTest::qWait(50);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(send.shown, 0);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
}

TEST_P(InvoicePdfMailTest, ACancelledFolderPromptEndsTheMail)
{
    cancelPrompt = true;
    open();
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    QTest::qWait(50);
    // No row is ticked, so the prompt is the first thing asked; cancelling it ends the action
    // before the compose dialog.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(send.shown, 0) << "no message without invoices";
}

TEST_P(InvoicePdfMailTest, MailThatIsNotSetUpIsToldBeforeAnythingIsWritten)
{
    open();
    {
        // Switched off after the editor opened.
        TDMEmailSettings settings;
        // Both ways of sending are off here. With only the Tag at 0 and the action still enabled,
        // the message would go to the desktop's mail program, as the next test shows.
        settings.IdSMTPSettings.Tag = 0;
        settings.InternetSendMail1->setEnabled(false);
    }
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(TDMEmailSettings::NotSetUpText())) << shown[0].toStdString();
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(send.shown, 0);
}

// The desktop's mail program gets the message; no compose dialog of the program opens.
TEST_P(InvoicePdfMailTest, TheDefaultMailProgramTakesTheMessageInsteadOfTheDialog)
{
    {
        TDMEmailSettings settings;
        settings.IdSMTPSettings.Tag = 0;
        settings.InternetSendMail1->setEnabled(true);
    }
    // Has to be in place before the mail is triggered and to live until its arguments have been
    // read.
    const FakeMailProgram mailProgram;
    open();
    focusInvoice(12);
    ComposeAnswer send(true);
    editor->ActionEmail->trigger();
    // The mail program starts as a process of its own, so its start is waited for before its
    // arguments are read.
    ASSERT_TRUE(WaitFor([&] { return mailProgram.wasStarted(); }, 5000));
    EXPECT_EQ(send.shown, 0);
    const QStringList given = mailProgram.arguments();
    EXPECT_TRUE(given.contains(pdfFolder + "/North Yard Inc - Invoice 12.pdf")) << given.join('|').toStdString();
    EXPECT_TRUE(given.contains("Invoices")) << given.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoicePdfMailTest, testing::Values("SQLite", "PG"));

} // namespace
