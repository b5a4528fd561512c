/*
 * Drives TDMSendMail against a loopback SmtpSink and checks what arrives at the server, what the
 * user is told and what the email log keeps. A fixture test writes the server into the settings
 * first, then builds a TDMSendMail, fills it and triggers one of its send actions; the outcome is
 * read back from the sink, from answerer and alertTexts, and from emailLogRows. The tests without
 * the fixture need no server: they call the TLS choice and the address list functions directly.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "MailFixture.h"
#include "Helper/Ui/ResultStatusNote.h"
#include "Mail/Data/DMSendMail.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Mail/SmtpTransport.h"
#include "SmtpSink.h"
#include "support/Fakes/FakeMailProgram.h"

namespace {

// Sends through the loopback sink: the settings point at it.
class DMSendMailTest : public MailFixture {
protected:
    // The user name decides the log-in: left empty it gives AuthType 0, otherwise 1. Every field
    // is written on each call, so a test that wants another host or port must edit the settings
    // after this call, not before.
    void useSink(const SmtpSink &sink, int useTls, const QString &user = {}, const QString &password = {})
    {
        editSettings([&](TDMEmailSettings &s) {
            s.IdSMTPSettings.Host = "127.0.0.1";
            s.IdSMTPSettings.Port = sink.port();
            s.IdSMTPSettings.UseTLS = useTls;
            s.IdSMTPSettings.AuthType = user.isEmpty() ? 0 : 1;
            s.IdSMTPSettings.Username = user;
            s.IdSMTPSettings.Password = password;
            // Tag is the SMTP switch: 1 lets the send go out, while 0 makes the compose dialog
            // answer that email is not set up.
            s.IdSMTPSettings.Tag = 1;
            s.IdMessageSettings.FromAddress = "scale@north.example";
        });
    }

    // Returns the full path of a file that is already closed, and so flushed, when the QFile
    // leaves scope. The same name written again replaces the content, as WriteOnly truncates.
    QString attachment(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Lives as long as one test's fixture object; the paths handed out by attachment() are gone
    // after it.
    QTemporaryDir files;
};

TEST_F(DMSendMailTest, AMessageReachesTheServerWithItsEnvelopeItsPartsAndALogEntry)
{
    const SmtpSink sink;
    useSink(sink, 0);
    TDMSendMail mail;
    // One text may hold several addresses; this one becomes two RCPT TO commands.
    mail.AddRecipients("office@acme.example; yard@acme.example");
    mail.AddCcRecipients("carrier@haul.example");
    mail.AddBccRecipients("archive@north.example");
    mail.Subject = "Ticket 17";
    mail.GetPlainText() << "Hello," << "your ticket is attached.";
    mail.AddAttachment(attachment("ticket 17.pdf", "%PDF-1.4 probe"));
    mail.ActionSendUsingSMTP->trigger();

    const QStringList commands = sink.commandLines();
    EXPECT_TRUE(commands.contains("MAIL FROM:<scale@north.example>")) << commands.join('|').toStdString();
    // The envelope names To, Cc and Bcc recipients alike. The Bcc address must appear here and yet
    // be absent from the message data checked further down.
    for (const char *rcpt : {"RCPT TO:<office@acme.example>", "RCPT TO:<yard@acme.example>", "RCPT TO:<carrier@haul.example>",
                             "RCPT TO:<archive@north.example>"})
        EXPECT_TRUE(commands.contains(rcpt)) << rcpt;
    EXPECT_FALSE(sink.sawCommand("AUTH")) << "no account, no log-in";
    // Has to be an ASSERT: front() on an empty list is undefined, so the test must stop here if
    // nothing arrived.
    ASSERT_EQ(sink.messages().size(), 1);
    const QByteArray data = sink.messages().front();
    EXPECT_TRUE(data.contains("Content-Type: multipart/mixed")) << data.toStdString();
    EXPECT_TRUE(data.contains("filename=\"ticket 17.pdf\"")) << data.toStdString();
    EXPECT_TRUE(data.contains("Content-Type: application/pdf"));
    // The 14 bytes of content make 20 base64 characters, short enough to stay on one line of the
    // encoded part, so a plain search finds them. Longer content could be broken by line ends and
    // missed.
    EXPECT_TRUE(data.contains(QByteArray("%PDF-1.4 probe").toBase64()));
    EXPECT_TRUE(data.contains("Subject: Ticket 17"));
    EXPECT_TRUE(data.contains("Cc: carrier@haul.example"));
    EXPECT_FALSE(data.contains("archive@north.example")) << "Bcc stays out of the header";

    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    ASSERT_FALSE(alertTexts().isEmpty());
    // The note lists the To addresses alone, joined by a comma without a blank; the Cc and Bcc
    // recipients are not named in it.
    EXPECT_EQ(alertTexts().last(), "Email Sent: Your email has been sent to:\n\noffice@acme.example,yard@acme.example");
    const auto rows = emailLogRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.front().front().contains("Send")) << rows.front().front().toStdString();
    EXPECT_TRUE(rows.front().front().contains("office@acme.example,yard@acme.example")) << rows.front().front().toStdString();
}

TEST_F(DMSendMailTest, WithoutToRecipientsTheUserIsToldAndTheSendIsLogged)
{
    const SmtpSink sink;
    useSink(sink, 0);
    TDMSendMail mail;
    mail.UseMessageDialogs = true;
    mail.ActionSendUsingSMTP->trigger();
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_EQ(answerer->texts().front(), "You have not specified any email recipients.");
    // A send refused for want of recipients still leaves one log row, and the row carries the same
    // sentence the user saw.
    const auto rows = emailLogRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.front().front().contains("You have not specified any email recipients.")) << rows.front().front().toStdString();
}

// STARTTLS first, then the log-in, over TLS only.
TEST_F(DMSendMailTest, WithStartTlsTheLogInGoesOverTlsAndTheCertificateIsChecked)
{
    const auto [certificate, key] = SmtpSink::makeCertificate(files.path());
    // Given a certificate and key the sink can offer STARTTLS; the sinks built without them
    // cannot.
    const SmtpSink sink(certificate, key);
    useSink(sink, 3, "scale", "s3cret;x");
    // The variable holds for the whole process, so it is set just before the send and removed
    // right after it, ahead of any ASSERT that could leave the test early. The second half relies
    // on its absence: the certificate there is the same one, and only the missing variable makes
    // it unknown.
    qputenv("VENDREL_SMTP_CA_FILE", certificate.toLocal8Bit());
    TDMSendMail mail;
    mail.AddRecipients("office@acme.example");
    mail.ActionSendUsingSMTP->trigger();
    qunsetenv("VENDREL_SMTP_CA_FILE");
    EXPECT_TRUE(answerer->texts().isEmpty()) << answerer->texts().join('\n').toStdString();
    ASSERT_EQ(sink.messages().size(), 1) << sink.commandLines().join('|').toStdString();
    // Guards the loop below, which would pass without checking anything if no AUTH command had
    // come at all.
    bool authSeen = false;
    for (const SmtpSink::Command &command : sink.commands())
        if (command.line.startsWith("AUTH")) {
            authSeen = true;
            EXPECT_TRUE(command.overTls) << command.line.toStdString();
        }
    EXPECT_TRUE(authSeen);

    // A certificate nobody vouches for: nothing is sent, the log-in neither.
    const SmtpSink untrusted(certificate, key);
    useSink(untrusted, 3, "scale", "s3cret;x");
    TDMSendMail again;
    again.AddRecipients("office@acme.example");
    again.ActionSendUsingSMTP->trigger();
    EXPECT_FALSE(untrusted.sawCommand("AUTH"));
    EXPECT_TRUE(untrusted.messages().isEmpty());
    // The first send was checked to have raised no box, so the single text counted here belongs to
    // the second one.
    ASSERT_EQ(answerer->texts().size(), 1);
    EXPECT_TRUE(answerer->texts().front().startsWith("An error occurred while sending your Email.")) << answerer->texts().front().toStdString();
}

// A server without STARTTLS never sees the account, whatever TLS mode was chosen.
TEST_F(DMSendMailTest, WithCredentialsAndNoStartTlsNoLogInIsEverSent)
{
    const SmtpSink sink;
    // All three modes share one sink and one answerer, so the checks after the loop are totals: no
    // AUTH, no message, and three error texts, one per send. Even mode 0, which delivers in the
    // first test, must fail once a user name is set.
    for (const int useTls : {0, 2, 3}) {
        useSink(sink, useTls, "scale", "s3cret");
        TDMSendMail mail;
        mail.AddRecipients("office@acme.example");
        mail.ActionSendUsingSMTP->trigger();
    }
    EXPECT_FALSE(sink.sawCommand("AUTH")) << sink.commandLines().join('|').toStdString();
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_EQ(answerer->texts().size(), 3);
    for (const QString &text : answerer->texts())
        EXPECT_TRUE(text.startsWith("An error occurred while sending your Email.")) << text.toStdString();
}

// Without a user name the chosen mode stands. With one, None and Explicit, which could both end up
// unencrypted, are raised to Require, while Implicit and Require stay as they are.
TEST(SmtpTls, ALogInAlwaysTakesTls)
{
    const struct {
        Sys::SmtpTls chosen;
        QString user;
        Sys::SmtpTls used;
    } cases[] = {
        {Sys::SmtpTls::None, "", Sys::SmtpTls::None},          {Sys::SmtpTls::Explicit, "", Sys::SmtpTls::Explicit},
        {Sys::SmtpTls::None, "u", Sys::SmtpTls::Require},      {Sys::SmtpTls::Explicit, "u", Sys::SmtpTls::Require},
        {Sys::SmtpTls::Implicit, "u", Sys::SmtpTls::Implicit}, {Sys::SmtpTls::Require, "u", Sys::SmtpTls::Require},
    };
    for (const auto &c : cases) {
        Sys::SmtpAccount account;
        account.tls = c.chosen;
        account.userName = c.user;
        EXPECT_EQ(Sys::EffectiveSmtpTls(account), c.used) << int(c.chosen) << c.user.toStdString();
    }
}

// The send asks the configured server, not the internet: a server on the site's own network
// takes the mail (the first test sends with no route out), and one that is missing or silent is
// named on screen and in the log, with nothing sent.
TEST_F(DMSendMailTest, AMissingOrSilentMailServerIsNamedOnScreenAndInTheLog)
{
    // No case points at this sink; it is there to show that a failing send does not fall back on
    // the server set before.
    const SmtpSink sink;
    const quint16 closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    const struct {
        QString host;
        quint16 port;
        QString reason;
    } cases[] = {
        {"", 25, "No mail server is set up: enter one on the Email page of the settings."},
        {"127.0.0.1", closedPort, QString("The mail server 127.0.0.1 (port %1) does not answer.").arg(closedPort)},
    };
    for (const auto &c : cases) {
        // Fills in the sender and the SMTP switch; the edit after it then replaces host and port,
        // so the two must stay in this order.
        useSink(sink, 0);
        editSettings([&](TDMEmailSettings &s) {
            s.IdSMTPSettings.Host = c.host;
            s.IdSMTPSettings.Port = c.port;
        });
        TDMSendMail mail;
        mail.AddRecipients("office@acme.example");
        mail.ActionSendUsingSMTP->trigger();
        EXPECT_TRUE(sink.commands().isEmpty());
        ASSERT_FALSE(alertTexts().isEmpty());
        EXPECT_EQ(alertTexts().last(), "Error: Email has not been sent.\n\n" + c.reason);
        DMLog->Flush();
        // Counts only the rows with this round's reason, so that an entry from the round before
        // cannot disturb the expected count of one.
        QStringList rows;
        for (const QStringList &row : emailLogRows())
            if (row.front().contains(c.reason))
                rows << row.front();
        ASSERT_EQ(rows.size(), 1) << c.reason.toStdString();
        EXPECT_TRUE(rows.front().contains("office@acme.example")) << rows.front().toStdString();
    }
}

// A server that takes the connection and never says a word: the send waits beside the window,
// which goes on answering, shows what it waits for, and stops when Cancel is clicked.
TEST_F(DMSendMailTest, ASilentServerNeitherHoldsTheWindowNorOutlastsCancel)
{
    QTcpServer silent; // the system takes the connection; nobody ever reads or writes on it
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Takes every pending connection off the queue, as one signal may stand for several; a client
    // that quietly tried twice would show up as 2.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.nextPendingConnection())
            ++connections;
    });
    const SmtpSink unused;
    useSink(unused, 0);
    editSettings([&](TDMEmailSettings &s) { s.IdSMTPSettings.Port = silent.serverPort(); });

    QElapsedTimer sinceTick;
    sinceTick.start();
    // Measures how long the event loop stood still. A tick is due every 20 ms and restart()
    // returns the time since the last one, so a thread blocked for 2 s would leave a gap of about
    // 2000, well over the 500 allowed.
    qint64 longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    ticks.start(20);
    QString shownText;
    // Must be armed before the send, because trigger() returns only when the send is over; the
    // timer fires from the event loop that runs during the wait. It looks for the visible progress
    // dialog, notes its label and clicks its button, which is Cancel.
    QTimer::singleShot(1500, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible()) {
                shownText = progress->labelText();
                progress->findChild<QPushButton *>()->click();
            }
    });
    TDMSendMail mail;
    mail.AddRecipients("office@acme.example");
    QElapsedTimer sending;
    sending.start();
    mail.ActionSendUsingSMTP->trigger();
    ticks.stop();
    EXPECT_EQ(shownText, "Sending your email through 127.0.0.1...");
    // The click comes at about 1500 ms, which leaves some 3.5 s for the cancel to take effect.
    EXPECT_LT(sending.elapsed(), 5000) << "Cancel did not end the wait";
    EXPECT_LT(longestGap, 500) << "the window's thread waited on the server";
    ASSERT_FALSE(alertTexts().isEmpty());
    // The user's own choice, told as such: no error.
    EXPECT_EQ(alertTexts().last(), "Email Not Sent: Email has not been sent.\n\nThe sending was cancelled.");
    // Lets the event loop deliver a late newConnection signal, so that a second connection would
    // still be counted.
    QTest::qWait(200);
    EXPECT_EQ(connections, 1) << "one Send is one connection to the server";
}

// The status bar keeps the last Send's outcome: while the box of a Send is up, the status bar
// already tells that Send, not the one before it.
TEST_F(DMSendMailTest, WhileASendsBoxIsUpTheStatusBarTellsThatSend)
{
    const SmtpSink sink;
    const quint16 closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    QString statusBar;
    TResultStatusNote::install([&](const QString &text) { statusBar = text; });
    QStringList statusUnderBox;
    // Runs while the box is still up, before it is answered, and so records what the status bar
    // said at that moment.
    answerer->setBeforeAnswer([&] { statusUnderBox << statusBar; });
    // The order matters: each outcome differs from the one before it, and the two successes name
    // different recipients, so a status text left over from the previous send cannot pass for the
    // new one.
    const struct {
        quint16 port;
        QStringList recipients;
        QString status;
    } sends[] = {
        {closedPort, {"office@acme.example"}, QString("Email has not been sent.\n\nThe mail server 127.0.0.1 (port %1) does not answer.").arg(closedPort)},
        {sink.port(), {"office@acme.example"}, "Your email has been sent to:\n\noffice@acme.example"},
        {sink.port(), {}, "You have not specified any email recipients."},
        {sink.port(), {"yard@acme.example"}, "Your email has been sent to:\n\nyard@acme.example"},
    };
    for (const auto &send : sends) {
        useSink(sink, 0);
        editSettings([&](TDMEmailSettings &s) { s.IdSMTPSettings.Port = send.port; });
        TDMSendMail mail;
        mail.UseMessageDialogs = true;
        for (const QString &recipient : send.recipients)
            mail.AddRecipients(recipient);
        // Starts each round empty, so the size check below proves that this send raised exactly
        // one box.
        statusUnderBox.clear();
        mail.ActionSendUsingSMTP->trigger();
        ASSERT_EQ(statusUnderBox.size(), 1) << send.status.toStdString();
        EXPECT_EQ(statusUnderBox.front().toStdString(), send.status.toStdString());
        EXPECT_EQ(statusBar.toStdString(), send.status.toStdString()) << "after the box";
    }
    TResultStatusNote::install({});
}

TEST(AddressLists, TextsBecomeAddressesAsTheSplittingRuleSays)
{
    const struct {
        QString text;
        // In the third case the two expected literals have no comma between them and join into one
        // string: a blank does not separate addresses, it just disappears.
        QStringList addresses;
    } cases[] = {
        {"a@x.example; b@y.example", {"a@x.example", "b@y.example"}},
        {"a@x.example,,b@y.example,", {"a@x.example", "b@y.example"}},
        {"a@x.example b@y.example", {"a@x.example" "b@y.example"}},
        {"\"Smith, John\" <js@x.example>", {"Smith", "John<js@x.example>"}},
        {"a@x.example\nb@y.example", {"a@x.example", "b@y.example"}},
        {"a@x.example,a@x.example,A@x.example", {"a@x.example", "A@x.example"}},
        {"first-last+tag@x.example", {"first-last+tag@x.example"}},
    };
    for (const auto &c : cases) {
        // A new module for each case, since AddRecipients adds to the list already there.
        TDMSendMail mail;
        mail.AddRecipients(c.text);
        EXPECT_EQ(mail.GetRecipients(), c.addresses) << c.text.toStdString();
    }
}

TEST(AddressLists, RecipientsOfADatasetGoToTheListItsCurrentRowChooses)
{
    Data::MemTable customers;
    customers.addFieldDef("email", Data::FieldType::String, 80);
    customers.addFieldDef("contact_email", Data::FieldType::String, 80);
    customers.addFieldDef("email_ticket_via", Data::FieldType::Integer);
    customers.createDataSet();
    // The rows disagree on email_ticket_via on purpose: 1 in the first, 0 in the second. The
    // second row also has two addresses in one field and an empty contact, which must add nothing.
    for (const auto &[email, contact, via] : {std::tuple{"a@x.example", "c@x.example", 1}, std::tuple{"b@y.example;d@y.example", "", 0}}) {
        customers.append();
        customers.fieldByName("email")->setValue(email);
        customers.fieldByName("contact_email")->setValue(contact);
        customers.fieldByName("email_ticket_via")->setValue(via);
        customers.post();
    }
    // Posting leaves the cursor on the last row, where the value is 0. Moving to the first makes 1
    // the value that counts, and it sends the addresses of both rows to Cc, row by row, email
    // before contact_email.
    customers.first();
    TDMSendMail mail;
    mail.AddRecipientsFromDataSet(&customers);
    EXPECT_TRUE(mail.GetRecipients().isEmpty());
    EXPECT_EQ(mail.GetCcList(), (QStringList{"a@x.example", "c@x.example", "b@y.example", "d@y.example"}));
}

TEST(AddressLists, TheCommaTextQuotesItemsThatNeedIt)
{
    // An item with a blank, a quote or a comma is put in quotes, and a quote inside it is doubled:
    // say "hi" becomes "say ""hi""". A plain address stays bare.
    EXPECT_EQ(TDMSendMail::CommaText({"a@x.example", "b c", "say \"hi\"", "x,y"}), "a@x.example,\"b c\",\"say \"\"hi\"\"\",\"x,y\"");
}

// The desktop's mail program through xdg-email: an argument list, never a shell line, and its
// exit code becomes the status text.
TEST_F(DMSendMailTest, TheDefaultClientGetsTheMessageAsArgumentsAndItsExitCodeIsTold)
{
    // Has to precede the TDMSendMail below: this setting is what enables its default client
    // action, as the ASSERT in the loop checks.
    editSettings([](TDMEmailSettings &s) { s.InternetSendMail1->setEnabled(true); });
    const struct {
        int exitCode;
        const char *status;
    } cases[] = {{0, "The message was sent successfully."}, {2, "An attachment file was not found."}, {4, "One or more unspecified errors occurred."}};
    for (const auto &c : cases) {
        const FakeMailProgram mailProgram(c.exitCode);
        // Alerts pile up over the rounds and this one arrives some time after the trigger, so the
        // wait below looks for growth beyond this count.
        const int before = int(alertTexts().size());
        {
            // The module is destroyed at the end of this block, before the wait for the exit code
            // begins, so the report must not depend on the module still being alive.
            TDMSendMail mail;
            ASSERT_TRUE(mail.ActionSendUsingDefaultClient->isEnabled());
            mail.AddRecipients("office@acme.example;-x@acme.example");
            mail.AddCcRecipients("carrier@haul.example");
            mail.Subject = "Ticket 17; $(rm -rf ~)";
            mail.GetPlainText() << "Hello";
            mail.AddAttachment(attachment("t17.pdf", "%PDF"));
            mail.ActionSendUsingDefaultClient->trigger();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return alertTexts().size() > before; }, 10000));
        EXPECT_EQ(alertTexts().last().toStdString(), QStringLiteral("Error: %1").arg(c.status).toStdString());
        // The subject must arrive as a single argument, character for character, with nothing in
        // it expanded. The address that begins with a dash sits inside the mailto argument, so it
        // cannot be read as an option.
        EXPECT_EQ(mailProgram.arguments(),
                  (QStringList{"--attach", files.filePath("t17.pdf"), "--cc", "carrier@haul.example", "--subject", "Ticket 17; $(rm -rf ~)",
                               "--body", "Hello", "mailto:office@acme.example,-x@acme.example"}));
    }
    EXPECT_TRUE(emailLogRows().isEmpty()) << "the mail client's sends are not logged";
}

} // namespace
