#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class TDMSendMail;
namespace Ui {
class PropertiesStore;
}

// The modal "Send Email" dialog over a sending module: sender, reply-to, recipients, subject,
// message and attachments, written back into the module at each Send and whenever the dialog
// closes. Opened with ExecSending, its Send runs the caller's send and it closes only once the
// mail went.
class TFormSendEmail : public QDialog {
    Q_OBJECT
public:
    // A module that is not a TDMSendMail leaves the dialog without one.
    TFormSendEmail(QWidget *owner, QObject *sendMail);
    explicit TFormSendEmail(QWidget *owner = nullptr);
    ~TFormSendEmail() override;
    void AfterConstruction();

    // The characters of an address (RFC 5322 atext, "@", ".") and the separators "," and ";";
    // no blanks.
    static const QString AddressMask;
    // The image index of an attachment by its extension.
    static int AttachmentImageIndex(const QString &path);

    QLineEdit *cxTextEditFrom = nullptr;
    QComboBox *cxMRUEditReplyTo = nullptr;
    QLineEdit *cxTextEditSubject = nullptr;
    QComboBox *cxMRUEditTo = nullptr;
    QComboBox *cxMRUEditCC = nullptr;
    QComboBox *cxMRUEditBCC = nullptr;
    QTabWidget *MessageGroup = nullptr;
    QPlainTextEdit *cxMemoMessage = nullptr;
    // The message text as it will be sent.
    QTextBrowser *WebBrowser1 = nullptr;
    QWidget *dxLayoutItemBrowser = nullptr;
    // The attachments.
    QListWidget *dxListViewControl1 = nullptr;
    QPushButton *cxButtonAddAttachment = nullptr;
    QPushButton *cxButtonOK = nullptr;
    QPushButton *cxButtonCancel = nullptr;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1 = nullptr;

    TDMSendMail *SendMail() const { return FSendMail; }
    // Open until the mail went or the user closed it: each Send hands the fields to the module
    // and runs `send`; a mail that did not go (refused, timed out, cancelled) leaves the dialog
    // as typed for another try. True when the mail went.
    bool ExecSending(const std::function<void()> &send);
    void AddAttachmentItem(const QString &path);
    void AddAttachmentFile(const QString &path);
    // Shows an HTML page on the "HTML content" page and makes it the current one.
    void ShowHtmlContent(const QString &fileName);

    void cxButtonAddAttachmentClick();
    void dxListViewControl1DblClick();
    void DeleteSelectedAttachments();

    // The least the layout takes, and as wide as an HTML page shown needs for its lines
    // unwrapped: the window opens no narrower where the screen has the room (the user may still
    // make it narrower, and the page then scrolls sideways).
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QComboBox *addressEdit(const QString &name);
    void FormClose();
    void removeAttachmentOf(QListWidgetItem *item);

    TDMSendMail *FSendMail = nullptr;
    std::function<void()> m_send;
    QStringList m_toHistory, m_ccHistory, m_bccHistory;
};

// Makes this form the compose dialog of the modules that mail (ComposeMail).
void InstallMailComposeDialog();
