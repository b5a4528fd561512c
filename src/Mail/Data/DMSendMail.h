#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class TDMEmailSettings;
namespace Data {
class Dataset;
}
namespace Ui {
class ActionList;
}

// One outgoing e-mail and its two ways out: straight to the SMTP server of the e-mail settings,
// or through the desktop's default mail client (xdg-email). The module shows the outcome itself
// and logs every SMTP send ("Email", "Send"); callers get no result back.
class TDMSendMail : public QObject {
    Q_OBJECT
public:
    explicit TDMSendMail(QObject *owner = nullptr);
    ~TDMSendMail() override;

    QString FromAddress;
    QString Subject;
    bool UseMessageDialogs = false;
    bool LogSentMail = true;
    // The sender of the message object: used when FromAddress is empty.
    QString IdMessage1FromAddress;

    Ui::ActionList *ActionListSendMail = nullptr;
    QAction *ActionSendUsingSMTP = nullptr;
    QAction *ActionSendUsingDefaultClient = nullptr;

    QStringList &GetRecipients() { return m_to; }
    QStringList &GetCcList() { return m_cc; }
    QStringList &GetBccList() { return m_bcc; }
    QStringList &GetReplyToList() { return m_replyTo; }
    QStringList &GetAttachments() { return m_attachments; }
    QStringList &GetPlainText() { return m_plainText; }
    QStringList &GetHtml() { return m_html; }
    const QStringList &HtmlFiles() const { return m_htmlFiles; }

    void LoadSettings();
    // Reads again from the settings whether SMTP and the mail program are switched on: what a
    // Send uses, which another window may have changed since the mail was made.
    void ReadSendingRoutes();
    bool CanSend() const;

    // Blanks out, ";" to ",", double quotes out.
    static void NormalizeAddressList(QString &text);
    // The items joined by ","; an item with a blank, a control character, a comma or a double
    // quote in double quotes, inner quotes doubled.
    static QString CommaText(const QStringList &items);
    // The addresses of a text: normalised, split at commas and control characters, empty pieces
    // and repeats left out.
    static QStringList SplitAddresses(const QString &text);

    void AddRecipients(const QString &text);
    void AddCcRecipients(const QString &text);
    void AddBccRecipients(const QString &text);
    void AddReplyTo(const QString &text);
    void AddRecipientsFromStrings(const QStringList &lines);
    void AddRecipientsFromDataSet(Data::Dataset *dataset);
    void AddAttachment(const QString &path);
    void AddAttachments(const QStringList *lines);
    void AddHtmlFiles(const QStringList *lines);

    void ActionSendUsingSMTPExecute();
    // Whether the last SMTP send reached the server and was taken.
    bool LastSendWent() const { return m_lastSendWent; }
    void ActionSendUsingDefaultClientExecute();
    void ShowSentMessage();
    // A mail its caller could not send: the reason in the log ("Email", "Send") and before the
    // user, so that no send ends without "sent" or why not.
    void ShowNotSent(const QString &reason);
    // Whether mail is set up as the settings file says at this moment (another copy of the
    // program may have switched it since this one read it); when it is not, the user is told why
    // as of a mail not sent, and the caller writes and sends nothing.
    bool SetUpOrTold();

    // The status texts of a default-client send, by the exit code of xdg-email.
    static QString DefaultClientStatusText(int exitCode);

private:
    void takeSendingRoutes(const TDMEmailSettings &settings);
    static void addAddresses(QStringList &list, const QString &text);
    void logSend(const QString &message3);
    static QString serverNotAnswering(const QString &host, quint16 port);
    void reportTransferFailure(const QString &message);
    void sendPrepared(TDMEmailSettings &settings);
    static void showDefaultClientStatus(const QString &text, bool dialogs);

    void showCancelled();

    bool m_lastSendWent = false;
    QStringList m_to, m_cc, m_bcc, m_replyTo, m_attachments, m_htmlFiles, m_plainText, m_html;
};
