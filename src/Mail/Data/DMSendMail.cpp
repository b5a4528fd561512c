#include "Mail/Data/DMSendMail.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <array>

#include "Database/Log/DMLog.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Ui/ResultStatusNote.h"
#include "Helper/System/SystemHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Mail/MimeMessage.h"
#include "Platform/Sys/Mail/SmtpTransport.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {

const QString noRecipients = QStringLiteral("You have not specified any email recipients.");

const QString cancelledText = QStringLiteral("The sending was cancelled.");
const QString sendingTitle = QStringLiteral("Sending Email");

Sys::SmtpAccount accountOf(const TSmtpAccountSettings &s)
{
    Sys::SmtpAccount account;
    account.host = s.Host;
    account.port = s.Port;
    account.tls = std::array{Sys::SmtpTls::None, Sys::SmtpTls::Implicit, Sys::SmtpTls::Require, Sys::SmtpTls::Explicit}
        [std::clamp(s.UseTLS, 0, 3)];
    account.auth = std::array{Sys::SmtpAuth::None, Sys::SmtpAuth::Default, Sys::SmtpAuth::Sasl}[std::clamp(s.AuthType, 0, 2)];
    account.userName = s.Username;
    account.password = s.Password;
    return account;
}

void appendNonEmpty(QStringList &list, const QStringList *lines)
{
    if (!lines)
        return;
    for (const QString &line : *lines)
        if (!line.isEmpty())
            list << line;
}

const QString notSetUp = QStringLiteral("Email is not set up: sending by SMTP is switched off, so this email was not sent.");

// A mail that did not go, told in a dialog; the status bar keeps it as the last result. The
// status bar says it before the box goes up: under the box it would still tell the last Send.
void showError(const QString &text)
{
    TResultStatusNote::call(text);
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

} // namespace

TDMSendMail::TDMSendMail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMSendMail"));
    ActionListSendMail = new Ui::ActionList(QStringLiteral("ActionListSendMail"), this);
    ActionSendUsingSMTP = ActionListSendMail->add(QStringLiteral("ActionSendUsingSMTP"), QStringLiteral("Send"));
    ActionSendUsingDefaultClient = ActionListSendMail->add(QStringLiteral("ActionSendUsingDefaultClient"), QString());
    ActionSendUsingDefaultClient->setEnabled(false);
    connect(ActionSendUsingSMTP, &QAction::triggered, this, &TDMSendMail::ActionSendUsingSMTPExecute);
    connect(ActionSendUsingDefaultClient, &QAction::triggered, this, &TDMSendMail::ActionSendUsingDefaultClientExecute);
    LoadSettings();
}

TDMSendMail::~TDMSendMail() = default;

void TDMSendMail::LoadSettings()
{
    const TDMEmailSettings settings;
    FromAddress = settings.IdMessageSettings.FromAddress;
    m_replyTo.clear();
    for (const QString &address : settings.IdMessageSettings.ReplyTo.join(QLatin1Char(',')).split(QRegularExpression(QStringLiteral("[,\\s]+")),
                                                                                                 Qt::SkipEmptyParts))
        if (!m_replyTo.contains(address))
            m_replyTo << address;
    takeSendingRoutes(settings);
}

void TDMSendMail::ReadSendingRoutes()
{
    takeSendingRoutes(TDMEmailSettings());
}

void TDMSendMail::takeSendingRoutes(const TDMEmailSettings &settings)
{
    ActionSendUsingSMTP->setEnabled(settings.IdSMTPSettings.Tag != 0);
    ActionSendUsingDefaultClient->setEnabled(settings.InternetSendMail1->isEnabled());
}

bool TDMSendMail::CanSend() const
{
    return ActionSendUsingSMTP->isEnabled() || ActionSendUsingDefaultClient->isEnabled();
}

void TDMSendMail::NormalizeAddressList(QString &text)
{
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.remove(QLatin1Char('"'));
}

QString TDMSendMail::CommaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        const bool quote = std::any_of(item.cbegin(), item.cend(), [](QChar c) {
            return c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        out << (quote ? QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"') : item);
    }
    return out.join(QLatin1Char(','));
}

// Pieces end at a comma or a run of control characters; blanks are gone by then.
QStringList TDMSendMail::SplitAddresses(const QString &text)
{
    QString normalized = text;
    NormalizeAddressList(normalized);
    QStringList addresses;
    QString piece;
    auto flush = [&] {
        if (!piece.isEmpty() && !addresses.contains(piece))
            addresses << piece;
        piece.clear();
    };
    for (const QChar c : normalized) {
        if (c == QLatin1Char(',') || c.unicode() < ' ')
            flush();
        else
            piece += c;
    }
    flush();
    return addresses;
}

void TDMSendMail::addAddresses(QStringList &list, const QString &text)
{
    for (const QString &address : SplitAddresses(text))
        if (!list.contains(address))
            list << address;
}

void TDMSendMail::AddRecipients(const QString &text) { addAddresses(m_to, text); }
void TDMSendMail::AddCcRecipients(const QString &text) { addAddresses(m_cc, text); }
void TDMSendMail::AddBccRecipients(const QString &text) { addAddresses(m_bcc, text); }
void TDMSendMail::AddReplyTo(const QString &text) { addAddresses(m_replyTo, text); }

void TDMSendMail::AddRecipientsFromStrings(const QStringList &lines)
{
    AddRecipients(CommaText(lines));
}

void TDMSendMail::AddRecipientsFromDataSet(Data::Dataset *dataset)
{
    if (!dataset)
        return;
    Data::Field *email = dataset->findField(QStringLiteral("email"));
    Data::Field *contact = dataset->findField(QStringLiteral("contact_email"));
    if (!email && !contact)
        return;
    const Data::Field *via = dataset->findField(QStringLiteral("email_ticket_via"));
    const int target = via ? via->value().toInt() : 0;
    auto add = [&](const QString &text) {
        if (target == 1)
            AddCcRecipients(text);
        else if (target == 2)
            AddBccRecipients(text);
        else
            AddRecipients(text);
    };
    dataset->disableControls();
    dataset->first();
    for (int row = 0; row < dataset->recordCount(); ++row) {
        if (email)
            add(email->asString());
        if (contact)
            add(contact->asString());
        dataset->next();
    }
    dataset->first();
    dataset->enableControls();
}

void TDMSendMail::AddAttachment(const QString &path)
{
    m_attachments << path;
}

void TDMSendMail::AddAttachments(const QStringList *lines)
{
    appendNonEmpty(m_attachments, lines);
}

void TDMSendMail::AddHtmlFiles(const QStringList *lines)
{
    appendNonEmpty(m_htmlFiles, lines);
}

void TDMSendMail::logSend(const QString &message3)
{
    if (!LogSentMail || !DMLog)
        return;
    DMLog->Add(QStringLiteral("Email"), QStringLiteral("Send"), CommaText(m_to), CommaText(m_attachments), message3);
    DMLog->Flush();
}

// The send's own connect tells whether the server answers: a check before it would be a second
// connection for one Send, and a server that takes the first may still fail the second.
QString TDMSendMail::serverNotAnswering(const QString &host, quint16 port)
{
    return QStringLiteral("The mail server %1 (port %2) does not answer.").arg(host.trimmed()).arg(port);
}

void TDMSendMail::ActionSendUsingSMTPExecute()
{
    m_lastSendWent = false;
    TDMEmailSettings settings;
    if (settings.IdSMTPSettings.Host.trimmed().isEmpty()) {
        ShowNotSent(QStringLiteral("No mail server is set up: enter one on the Email page of the settings."));
        return;
    }
    try {
        sendPrepared(settings);
    } catch (const std::exception &error) {
        const QString message = QString::fromUtf8(error.what());
        try {
            logSend(message);
        } catch (const std::exception &) {
            // The failure is shown all the same.
        }
        showError(QStringLiteral("An error occurred while sending your Email.\n\n") + message);
    }
}

// Header fields, the exchange and its outcome; a failure outside the transfer goes to the caller.
void TDMSendMail::sendPrepared(TDMEmailSettings &settings)
{
    Sys::MimeMessage message;
    message.from = FromAddress.isEmpty() ? IdMessage1FromAddress : FromAddress;
    message.subject = Subject;
    message.replyTo = m_replyTo;
    message.to = m_to;
    message.cc = m_cc;
    message.plainText = m_plainText;
    message.html = m_html;
    message.relatedFiles = m_htmlFiles;
    message.attachments = m_attachments;
    if (!CanSend()) {
        logSend(notSetUp);
        showError(notSetUp);
        return;
    }
    try {
        // Without any recipient a server refuses the data; the envelope is not even tried.
        if (m_to.isEmpty() && m_cc.isEmpty() && m_bcc.isEmpty())
            throw Sys::SmtpError(noRecipients, Sys::SmtpError::Stage::Transfer);
        const QByteArray bytes = Sys::BuildMimeMessage(message);
        const Sys::SmtpAccount account = accountOf(settings.IdSMTPSettings);
        const QStringList recipients = m_to + m_cc + m_bcc;
        // The server may take its time, or never answer: the window goes on meanwhile.
        const bool ended = Ui::RunBeside(sendingTitle, QStringLiteral("Sending your email through %1...").arg(account.host),
                                         [&](const std::atomic_bool &cancelled) {
                                             Sys::SendSmtpMessage(account, message.from, recipients, bytes, &cancelled);
                                         });
        if (!ended) {
            showCancelled();
            return;
        }
    } catch (const Sys::SmtpError &error) {
        if (!error.serverReached()) {
            ShowNotSent(serverNotAnswering(settings.IdSMTPSettings.Host, settings.IdSMTPSettings.Port));
            return;
        }
        if (error.stage() == Sys::SmtpError::Stage::Session && !m_to.isEmpty())
            throw;
        reportTransferFailure(error.message());
        return;
    } catch (const Sys::MimeFileError &error) {
        // A file that cannot be read fails the transfer.
        reportTransferFailure(error.message());
        return;
    }
    logSend(QString());
    m_lastSendWent = true;
    ShowSentMessage();
}

// Without a To recipient every failure comes down to the missing recipients.
void TDMSendMail::reportTransferFailure(const QString &message)
{
    if (m_to.isEmpty()) {
        logSend(noRecipients);
        showError(noRecipients);
        return;
    }
    logSend(message);
    showError(QStringLiteral("An error occurred while sending your email to the following recipients:\n\n")
              + CommaText(m_to).replace(QLatin1Char(','), QLatin1Char('\n')) + QStringLiteral("\n\n") + message);
}

void TDMSendMail::ShowSentMessage()
{
    const QString head = QStringLiteral("Your email has been sent to:\n\n");
    if (UseMessageDialogs) {
        TResultStatusNote::call(head + CommaText(m_to));
        Ui::MessageDlg(head + m_to.join(QLatin1Char('\n')), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowResult(QStringLiteral("Email Sent"), head + CommaText(m_to), TDMAlertWindowHelpers::ImageInformation);
    PlayNotificationSound();
}

void TDMSendMail::ShowNotSent(const QString &reason)
{
    logSend(reason);
    const QString text = QStringLiteral("Email has not been sent.\n\n") + reason;
    if (UseMessageDialogs)
        showError(text);
    else if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowResult(QStringLiteral("Error"), text, TDMAlertWindowHelpers::ImageError);
}

// The user stopped the send: told as what they did, not as a fault.
void TDMSendMail::showCancelled()
{
    logSend(cancelledText);
    const QString text = QStringLiteral("Email has not been sent.\n\n") + cancelledText;
    if (UseMessageDialogs) {
        TResultStatusNote::call(text);
        Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK);
    } else if (DMAlertWindowHelpers) {
        DMAlertWindowHelpers->ShowResult(QStringLiteral("Email Not Sent"), text, TDMAlertWindowHelpers::ImageInformation);
    }
}

bool TDMSendMail::SetUpOrTold()
{
    if (TDMEmailSettings::IsStoredEmailEnabled())
        return true;
    ShowNotSent(TDMEmailSettings::NotSetUpText());
    return false;
}

QString TDMSendMail::DefaultClientStatusText(int exitCode)
{
    switch (exitCode) {
    case 0: return QStringLiteral("The message was sent successfully.");
    case 2: return QStringLiteral("An attachment file was not found.");
    case 5: return QStringLiteral("An attachment file could not be opened.");
    default: return QStringLiteral("One or more unspecified errors occurred.");
    }
}

void TDMSendMail::showDefaultClientStatus(const QString &text, bool dialogs)
{
    if (dialogs) {
        TResultStatusNote::call(text);
        Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK);
    } else if (DMAlertWindowHelpers) {
        DMAlertWindowHelpers->ShowResult(QStringLiteral("Error"), text, TDMAlertWindowHelpers::ImageError);
    }
}

// xdg-email with an argument list (no shell): it hands the message to the desktop's mail
// program, which sends from its own account; its exit code becomes the status text.
void TDMSendMail::ActionSendUsingDefaultClientExecute()
{
    QStringList arguments;
    for (const QString &path : m_attachments)
        arguments << QStringLiteral("--attach") << path;
    for (const QString &address : m_cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString &address : m_bcc)
        arguments << QStringLiteral("--bcc") << address;
    arguments << QStringLiteral("--subject") << Subject << QStringLiteral("--body") << m_plainText.join(QLatin1Char('\n'));
    // The To addresses in one mailto address: an address that begins with "-" can never pass
    // for an option.
    if (!m_to.isEmpty()) {
        QStringList encoded;
        for (const QString &address : m_to)
            encoded << QString::fromLatin1(QUrl::toPercentEncoding(address, "@+"));
        arguments << QStringLiteral("mailto:") + encoded.join(QLatin1Char(','));
    }
    const bool dialogs = UseMessageDialogs;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        showDefaultClientStatus(DefaultClientStatusText(3), dialogs);
        return;
    }
    // The process outlives this module, which its caller frees at once.
    auto *process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, process, [process, dialogs](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        showDefaultClientStatus(DefaultClientStatusText(status == QProcess::NormalExit ? exitCode : 1), dialogs);
    });
    connect(process, &QProcess::errorOccurred, process, [process, dialogs](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        showDefaultClientStatus(DefaultClientStatusText(1), dialogs);
    });
    process->start(program, arguments);
}
