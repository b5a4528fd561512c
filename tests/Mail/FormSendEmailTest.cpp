#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "ComposeAnswer.h"
#include "MailFixture.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "SmtpSink.h"
#include "support/Fakes/FakeMailProgram.h"

namespace {

class FormSendEmailTest : public MailFixture {
protected:
    void useSink(const SmtpSink &sink, int tag)
    {
        editSettings([&](TDMEmailSettings &s) {
            s.IdSMTPSettings.Host = "127.0.0.1";
            s.IdSMTPSettings.Port = sink.port();
            s.IdSMTPSettings.UseTLS = 0;
            s.IdSMTPSettings.AuthType = 0;
            s.IdSMTPSettings.Username.clear();
            s.IdSMTPSettings.Tag = tag;
            s.IdMessageSettings.FromAddress = "scale@north.example";
        });
    }
    QString file(const QString &name, const QByteArray &content = "x")
    {
        QFile f(files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
    // Two customers' loads of the day and their totals, as the weighing screens' totals write them.
    QString writeTotalsPage()
    {
        Ui::GridExportTable table;
        table.headers = QStringList{"Customer", "Loads", "Net"};
        table.numeric = {false, true, true};
        table.rows = {QStringList{"Acme & Sons", "1", "11.25"}, QStringList{"Bolt", "1", "12.25"}};
        table.footer = QStringList{"Total", "2", "23.50"};
        const QString page = files.filePath("totals.html");
        Ui::WriteGridHtml(table, page, "Daily Totals");
        return page;
    }
    QTemporaryDir files;
};

// What a user types into an address edit, and what the edit keeps.
TEST_F(FormSendEmailTest, AddressEditsTakeTheCharactersOfAddressesButNoBlank)
{
    TDMSendMail mail;
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {
        {"first-last+tag@x.example", "first-last+tag@x.example"},
        {"o'neil@x.example;a_b@y.example,c.d@z.example", "o'neil@x.example;a_b@y.example,c.d@z.example"},
        {"a b@x.example", "ab@x.example"},
        {"a<b>@x.example", "ab@x.example"},
    };
    for (QComboBox *edit : {dialog->cxMRUEditTo, dialog->cxMRUEditCC, dialog->cxMRUEditBCC, dialog->cxMRUEditReplyTo}) {
        for (const auto &c : cases) {
            edit->lineEdit()->clear();
            QTest::keyClicks(edit->lineEdit(), c.typed);
            EXPECT_EQ(edit->currentText().toStdString(), c.kept) << edit->objectName().toStdString();
        }
    }
}

TEST_F(FormSendEmailTest, TheDialogShowsTheModuleAndHandsEveryFieldBackWhenItCloses)
{
    editSettings([](TDMEmailSettings &s) {
        s.IdMessageSettings.FromAddress = "scale@north.example";
        s.IdMessageSettings.ReplyTo = {"office@north.example"};
    });
    TDMSendMail mail;
    mail.FromAddress = "caller@elsewhere.example";
    mail.AddRecipients("a@x.example;b@y.example");
    mail.Subject = "Ticket 17";
    mail.GetPlainText() << "Hello";
    mail.AddAttachment(file("t17.pdf"));
    mail.AddAttachment(file("t17.csv"));
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    EXPECT_EQ(dialog->cxTextEditFrom->text(), "scale@north.example") << "the settings' sender replaces the caller's";
    EXPECT_EQ(dialog->cxMRUEditReplyTo->currentText(), "office@north.example");
    EXPECT_EQ(dialog->cxMRUEditTo->currentText(), "a@x.example,b@y.example");
    EXPECT_EQ(dialog->cxTextEditSubject->text(), "Ticket 17");
    ASSERT_EQ(dialog->dxListViewControl1->count(), 2);
    EXPECT_EQ(dialog->dxListViewControl1->item(0)->text(), "t17.pdf");

    dialog->cxMRUEditTo->setEditText("c@z.example");
    dialog->cxMRUEditCC->setEditText("d@z.example;e@z.example");
    dialog->cxMemoMessage->setPlainText("one\ntwo");
    dialog->dxListViewControl1->item(0)->setSelected(true);
    QTest::keyClick(dialog->dxListViewControl1, Qt::Key_Delete);
    dialog->AddAttachmentFile(files.filePath("missing.pdf"));
    dialog->reject();
    EXPECT_EQ(mail.GetRecipients(), QStringList{"c@z.example"}) << "Cancel hands the fields back too";
    EXPECT_EQ(mail.GetCcList(), (QStringList{"d@z.example", "e@z.example"}));
    EXPECT_EQ(mail.GetPlainText(), (QStringList{"one", "two"}));
    EXPECT_EQ(mail.GetAttachments(), QStringList{files.filePath("t17.csv")});
}

// The HTML view is a tab only for an HTML mail; without one it still goes with its window.
TEST_F(FormSendEmailTest, ClosingTheWindowLeavesNoPartOfItBehind)
{
    const auto browsers = [] {
        int found = 0;
        for (QWidget *widget : QApplication::allWidgets())
            found += qobject_cast<QTextBrowser *>(widget) != nullptr;
        return found;
    };
    const int before = browsers();
    TDMSendMail mail;
    for (bool html : {false, true}) {
        SCOPED_TRACE(html);
        std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
        if (html)
            dialog->ShowHtmlContent(file("totals.html", "<html><body>12 t</body></html>"));
        dialog->show();
        EXPECT_EQ(dialog->WebBrowser1->isVisible(), html) << "the HTML view shows only with HTML content";
        dialog.reset();
        EXPECT_EQ(browsers(), before);
    }
}

TEST(FormSendEmail, AttachmentsGetTheImageOfTheirExtension)
{
    const struct {
        const char *name;
        int index;
    } cases[] = {{"a.pdf", 1}, {"A.PDF", 1}, {"b.xlsx", 2}, {"c.csv", 3}, {"d.xml", 4}, {"e.html", 5}, {"e.htm", 0}, {"f.docx", 6},
                 {"g.zip", 7}, {"h.JPG", 8}, {"noextension", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(TFormSendEmail::AttachmentImageIndex(c.name), c.index) << c.name;
}

// With SMTP off, Send sent nothing and said nothing; now the user learns why.
TEST_F(FormSendEmailTest, WithSmtpOffSendSaysThatEmailIsNotSetUp)
{
    const SmtpSink sink;
    useSink(sink, 0);
    ComposeAnswer send(true);
    ComposeEmailTo("office@acme.example");
    EXPECT_EQ(send.shown, 1);
    EXPECT_EQ(send.keptOpen, 1) << "the mail not sent stays in its dialog";
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_TRUE(answerer->texts().front().startsWith("Email is not set up")) << answerer->texts().front().toStdString();
    EXPECT_TRUE(sink.commands().isEmpty());
}

// Send goes by the settings as they are at the Send: SMTP switched on or off in another window
// while the dialog is open is what the Send does, and says.
TEST_F(FormSendEmailTest, SendTakesTheSmtpSwitchAsItIsAtTheSend)
{
    const struct {
        const char *name;
        int atOpening, atSend;
        bool sent;
    } cases[] = {
        {"switched on while open", 0, 1, true},
        {"switched off while open", 1, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SmtpSink sink;
        useSink(sink, c.atOpening);
        answerer = std::make_unique<DialogAnswerer>(Ui::mbOK);
        ComposeAnswer send(true, [&](TFormSendEmail &) { useSink(sink, c.atSend); });
        ComposeEmailTo("office@acme.example");
        EXPECT_EQ(send.shown, 1);
        EXPECT_EQ(sink.messages().size(), c.sent ? 1 : 0) << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(send.keptOpen, c.sent ? 0 : 1);
        const QString told = answerer->texts().join('\n');
        EXPECT_EQ(told.startsWith("Email is not set up"), !c.sent) << told.toStdString();
    }
}

// A Send whose mail did not go (the server does not answer, the user cancelled the wait on a
// silent one) leaves the dialog open as typed; the next Send takes what
// is there, and the dialog closes once the mail went. A cancel is told as what it is, no error.
TEST_F(FormSendEmailTest, ASendThatDidNotGoKeepsTheDialogAsTypedForTheNextTry)
{
    const SmtpSink sink;
    const quint16 closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    QTcpServer silent; // takes the connection and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString attachment = file("load.pdf", "%PDF-1.4 load");
    auto cancelTheWait = [] {
        QTimer::singleShot(800, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible())
                    progress->findChild<QPushButton *>()->click();
        });
    };
    const struct {
        const char *name;
        quint16 port;
        bool cancel;
        QString told;
    } failures[] = {
        {"a server that does not answer", closedPort, false,
         QString("Error: Email has not been sent.\n\nThe mail server 127.0.0.1 (port %1) does not answer.").arg(closedPort)},
        {"a silent server, cancelled", silent.serverPort(), true,
         "Email Not Sent: Email has not been sent.\n\nThe sending was cancelled."},
    };
    useSink(sink, 1);
    bool closedAfterSent = false;
    QTimer script;
    script.setInterval(5);
    QObject::connect(&script, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TFormSendEmail *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        script.stop();
        dialog->cxTextEditSubject->clear();
        QTest::keyClicks(dialog->cxTextEditSubject, "Loads of today");
        QTest::keyClicks(dialog->cxMemoMessage, "Three loads.");
        dialog->AddAttachmentFile(attachment);
        for (const auto &failure : failures) {
            SCOPED_TRACE(failure.name);
            editSettings([&](TDMEmailSettings &s) { s.IdSMTPSettings.Port = failure.port; });
            if (failure.cancel)
                cancelTheWait();
            QTest::mouseClick(dialog->cxButtonOK, Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible()) << "the dialog went with the mail that did not";
            EXPECT_EQ(dialog->cxMRUEditTo->currentText(), "office@acme.example");
            EXPECT_EQ(dialog->cxTextEditSubject->text(), "Loads of today");
            EXPECT_EQ(dialog->cxMemoMessage->toPlainText(), "Three loads.");
            EXPECT_EQ(dialog->dxListViewControl1->count(), 1);
            if (!failure.told.isEmpty()) {
                ASSERT_FALSE(alertTexts().isEmpty());
                EXPECT_EQ(alertTexts().last(), failure.told);
            }
        }
        EXPECT_TRUE(sink.messages().isEmpty());
        useSink(sink, 1);
        QTest::mouseClick(dialog->cxButtonOK, Qt::LeftButton);
        closedAfterSent = !dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    script.start();
    ComposeEmailTo("office@acme.example");
    EXPECT_TRUE(closedAfterSent) << "the dialog stayed after the mail went";
    ASSERT_EQ(sink.messages().size(), 1) << alertTexts().join('\n').toStdString();
    const QByteArray mail = sink.messages().front();
    EXPECT_TRUE(mail.contains("Subject: Loads of today"));
    EXPECT_EQ(SmtpSink::plainBody(mail).trimmed(), "Three loads.");
    EXPECT_TRUE(mail.contains("load.pdf"));
    EXPECT_EQ(sink.commandLines().count("RCPT TO:<office@acme.example>"), 1);
}

TEST_F(FormSendEmailTest, ComposeEmailToSendsWhatTheDialogHolds)
{
    const SmtpSink sink;
    useSink(sink, 1);
    ComposeAnswer send(true, [](TFormSendEmail &dialog) {
        EXPECT_EQ(dialog.cxMRUEditTo->currentText(), "office@acme.example");
        dialog.cxTextEditSubject->setText("Loads of today");
    });
    ComposeEmailTo("office@acme.example");
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(sink.messages().front().contains("Subject: Loads of today"));
    EXPECT_TRUE(sink.commandLines().contains("RCPT TO:<office@acme.example>"));
}

// The memo's lines are text: markup typed into them must not become the mail's HTML.
TEST_F(FormSendEmailTest, AnHtmlPageIsMailedWithTheMemoLinesEscapedInFront)
{
    const SmtpSink sink;
    useSink(sink, 1);
    const QString page = file("totals.html", "<!DOCTYPE html>\n<html><body><table><tr><td>12 t</td></tr></table></body></html>");
    ComposeAnswer send(true, [](TFormSendEmail &dialog) {
        EXPECT_EQ(dialog.cxTextEditSubject->text(), "totals");
        EXPECT_EQ(dialog.MessageGroup->currentWidget(), static_cast<QWidget *>(dialog.WebBrowser1));
        EXPECT_EQ(dialog.cxMemoMessage->toPlainText(), "");
        EXPECT_EQ(dialog.cxMemoMessage->placeholderText(), "This email includes HTML content.");
        dialog.cxMRUEditTo->setEditText("office@acme.example");
        dialog.cxMemoMessage->setPlainText("Totals <b>&</b> <script>x</script>\n\nBye");
    });
    SendHtmlFileAsEmail(page, QString(), nullptr);
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    const QByteArray data = sink.messages().front();
    // The HTML part is base64: find it and read it.
    const qsizetype at = data.indexOf("Content-Type: text/html");
    ASSERT_GE(at, 0);
    const qsizetype start = data.indexOf("\r\n\r\n", at) + 4;
    const QByteArray html = QByteArray::fromBase64(data.mid(start, data.indexOf("--", start) - start).replace("\r\n", ""));
    // The page stays one document: its doctype first, the memo's paragraphs inside its body.
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\r\n<html><body>\r\n<p>\r\nTotals &lt;b&gt;&amp;&lt;/b&gt; &lt;script&gt;x&lt;/script&gt;\r\n</p>\r\n"
                                "<p>&nbsp;</p>\r\n<p>\r\nBye\r\n</p>\r\n<table>"))
        << html.toStdString();
}

// The part of the given type, its base64 read.
QByteArray mailPart(const QByteArray &data, const QByteArray &type)
{
    const qsizetype at = data.indexOf("Content-Type: " + type);
    if (at < 0)
        return {};
    const qsizetype start = data.indexOf("\r\n\r\n", at) + 4;
    return QByteArray::fromBase64(data.mid(start, data.indexOf("--", start) - start).replace("\r\n", ""));
}

// A page mailed after a try that did not go carries the memo once, in both parts: each Send
// builds the mail afresh from the page.
TEST_F(FormSendEmailTest, AnHtmlPageSentAtTheSecondTryCarriesTheMemoOnce)
{
    const SmtpSink sink;
    const quint16 closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    useSink(sink, 1);
    editSettings([&](TDMEmailSettings &s) { s.IdSMTPSettings.Port = closedPort; });
    const QString page = file("totals.html", "<html><body><table><tr><td>12 t</td></tr></table></body></html>");
    int tries = 0;
    QTimer script;
    script.setInterval(5);
    QObject::connect(&script, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TFormSendEmail *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        script.stop();
        dialog->cxMRUEditTo->setEditText("office@acme.example");
        dialog->cxMemoMessage->setPlainText("Totals of today");
        for (; tries < 2 && dialog->isVisible(); ++tries) {
            QTest::mouseClick(dialog->cxButtonOK, Qt::LeftButton);
            useSink(sink, 1);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    script.start();
    SendHtmlFileAsEmail(page, QString(), nullptr);
    EXPECT_EQ(tries, 2);
    ASSERT_EQ(sink.messages().size(), 1) << alertTexts().join('\n').toStdString();
    const QByteArray data = sink.messages().front();
    const QByteArray html = mailPart(data, "text/html");
    EXPECT_EQ(html.count("Totals of today"), 1) << html.toStdString();
    EXPECT_EQ(html.count("<table>"), 1) << html.toStdString();
    const QString plain = SmtpSink::plainBody(data);
    EXPECT_EQ(plain.count("Totals of today"), 1) << plain.toStdString();
    EXPECT_EQ(plain.count("12 t"), 1) << plain.toStdString();
}

// Mailed daily totals: the plain-text part carries the same table, its line of totals too; the
// HTML part is the page with that line. The memo left as it opened (its note only shown over it)
// puts nothing of the program's own in front of either.
TEST_F(FormSendEmailTest, MailedTotalsCarryTheTableAndItsTotalsInBothParts)
{
    const SmtpSink sink;
    useSink(sink, 1);
    const QString page = writeTotalsPage();
    ComposeAnswer send(true, [](TFormSendEmail &dialog) {
        // The site's sender shows as the mail opens, as it goes with the mail.
        EXPECT_EQ(dialog.cxTextEditFrom->text(), "scale@north.example");
        dialog.cxMRUEditTo->setEditText("office@acme.example");
    });
    SendHtmlFileAsEmail(page, QString(), nullptr);
    ASSERT_EQ(sink.messages().size(), 1) << answerer->texts().join('\n').toStdString();
    EXPECT_TRUE(sink.messages().front().contains("From: scale@north.example")) << sink.messages().front().toStdString();
    const QString plain = QString::fromUtf8(mailPart(sink.messages().front(), "text/plain"));
    // The figures set right under their captions, the totals under the figures they add up.
    const QStringList lines = plain.split(QRegularExpression(QStringLiteral("\r?\n"))).filter(QRegularExpression(QStringLiteral("\\S")));
    EXPECT_EQ(lines.join('\n').toStdString(), "Customer     Loads    Net\n"
                                              "Acme & Sons      1  11.25\n"
                                              "Bolt             1  12.25\n"
                                              "Total            2  23.50");
    const QByteArray html = mailPart(sink.messages().front(), "text/html");
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>")) << html.toStdString();
    EXPECT_FALSE(html.contains("This email includes HTML content.")) << html.toStdString();
    EXPECT_FALSE(html.contains("<p>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<tr class=\"total\"><th>Total</th><th class=\"n\">2</th><th class=\"n\">23.50</th></tr>")) << html.toStdString();
}

// With the desktop's mail program chosen the page cannot be its body: the program gets the
// page's table as the text, its totals line too, and the page attached, so that nothing of the
// mailed totals is lost and no compose window of ours opens in between.
TEST_F(FormSendEmailTest, MailedTotalsGoToTheMailProgramAsTheTableWithThePageAttached)
{
    editSettings([](TDMEmailSettings &s) { s.InternetSendMail1->setEnabled(true); });
    const QString page = writeTotalsPage();
    QStringList given;
    const int before = int(alertTexts().size());
    ComposeAnswer compose(false, [](TFormSendEmail &) {});
    {
        const FakeMailProgram mailProgram;
        SendHtmlFileAsEmail(page, "Loads of today", nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alertTexts().size() > before && mailProgram.wasStarted(); }, 10000));
        given = mailProgram.arguments();
    }
    EXPECT_EQ(compose.shown, 0);
    EXPECT_EQ(given,
              (QStringList{"--attach", page, "--subject", "Loads of today", "--body", "Customer     Loads    Net",
                           "Acme & Sons      1  11.25", "Bolt             1  12.25", "Total            2  23.50"}));
}

} // namespace
