#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDMEmailSettings;
namespace Ui {
class MarkupLabel;
}

// The "Email" page of the settings window: every outgoing-mail setting of the computer, the
// relay presets by shortcut, and a test mail. A page of its own that any window can host; it
// saves itself when it goes (the settings window frees it when the user leaves it).
class TFrameSettingsEmail : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsEmail(QWidget *owner = nullptr);
    ~TFrameSettingsEmail() override;
    void AfterConstruction();

    static constexpr int HelpContext = 4040;

    TDMEmailSettings &Settings() const { return *FDMEmailSettings; }

    QLineEdit *cxButtonEditEmailHostName = nullptr;
    QLineEdit *cxTextEditEmailPort = nullptr;
    QComboBox *cxComboBoxEmailAuthType = nullptr;
    QComboBox *cxComboBoxEmailUseTLS = nullptr;
    QLineEdit *cxButtonEditEmailUserName = nullptr;
    QLineEdit *cxButtonEditEmailPassword = nullptr;
    QAction *PasswordShowHide = nullptr;
    QCheckBox *dxLayoutCheckBoxEmailEnabled = nullptr;
    QGroupBox *SMTPServerGroup = nullptr;
    QTabWidget *FromReplyToGroup = nullptr;
    QLineEdit *cxTextEditEmailFrom = nullptr;
    QLineEdit *cxTextEditEmailReplyTo = nullptr;
    Ui::MarkupLabel *dxFormattedLabel1 = nullptr;
    Ui::MarkupLabel *dxFormattedLabel3 = nullptr;
    QPushButton *cxButtonEmailUndo = nullptr;
    QPushButton *cxButtonEmailSend = nullptr;
    QPlainTextEdit *cxMemoSalutationTicket = nullptr;
    QPlainTextEdit *cxMemoSalutationInvoice = nullptr;
    QCheckBox *dxLayoutCheckBoxUseEmailClient = nullptr;

    QAction *ActionSMTPMailJet = nullptr;
    QAction *ActionSMTPSendGrid = nullptr;
    QAction *ActionSMTPSMTP2Go = nullptr;
    QAction *ActionEmailUndo = nullptr;
    QAction *ActionEmailSend = nullptr;
    QAction *ActionEmailSaveServerSettings = nullptr;

    void ActionEmailUndoExecute();
    void ActionEmailSaveServerSettingsExecute();
    void ActionEmailSendExecute();
    void cxComboBoxEmailUseTLSPropertiesChange();
    void dxLayoutCheckBoxEmailEnabledClick();
    void dxLayoutCheckBoxUseEmailClientClick();
    void cxMaskEditEmailPasswordPropertiesButtonClick(int buttonIndex);
    void dxFormattedLabel3PropertiesHyperlinkClick(const QString &text);

private:
    QWidget *createServerColumn();
    QWidget *createHelpColumn();
    QLineEdit *pasteEdit(const QString &name);
    QAction *addAction(const QString &name, const QString &caption, const QString &shortcut);
    // The page's values, and those the fill would show from the settings module, in one order.
    QStringList shownValues() const;
    QStringList moduleValues() const;
    // Undo is live exactly while the page shows something the fill would change.
    void followEditsForUndo();
    void updateUndo();

    std::unique_ptr<TDMEmailSettings> FDMEmailSettings;
};
