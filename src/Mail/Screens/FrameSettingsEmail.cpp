#include "Mail/Screens/FrameSettingsEmail.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/PropertiesStore.h"

namespace {

const QString providerLinks = QStringLiteral("[URL=https://www.mailjet.com]Mailjet[/URL], [URL=https://sendgrid.com]SendGrid[/URL] or "
                                             "[URL=https://www.smtp2go.com]SMTP2GO[/URL]");

const QString helpText = QStringLiteral(
    "The easiest and most effective way to send email is the [URL=https://en.wikipedia.org/wiki/Simple_Mail_Transfer_Protocol]SMTP[/URL] "
    "server of your Internet service provider, for example [URL=https://support.bell.ca]Bell[/URL], "
    "[URL=https://www.rogers.com/support]Rogers[/URL], [URL=https://www.shaw.ca/support]Shaw[/URL], "
    "[URL=https://www.telus.com/support]Telus[/URL] or [URL=https://www.xplornet.com/support]Xplornet[/URL].\n\n"
    "Another option is a commercial SMTP service. These have been tested: [URL=https://www.mailjet.com]Mailjet[/URL] (Ctrl+Alt+M), "
    "[URL=https://sendgrid.com]SendGrid[/URL] (Ctrl+Alt+S) and [URL=https://www.smtp2go.com]SMTP2GO[/URL] (Ctrl+Alt+2). "
    "They allow an extremely generous number of free messages a day.\n\n"
    "If you use one of our SMTP server accounts, [B][I]do not modify the From address[/I][/B]. Specify an appropriate "
    "[B][I]Reply-to address[/I][/B] instead, so that your customers do not reply to [B]support@orvane.com[/B].");

const QStringList authTypes{QStringLiteral("None"), QStringLiteral("Default"), QStringLiteral("SASL")};
const QStringList securityModes{QStringLiteral("No TLS Support"), QStringLiteral("Implicit TLS"), QStringLiteral("Require TLS"),
                                QStringLiteral("Explicit TLS")};

void pasteInto(QLineEdit *edit)
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        edit->setText(text);
}

QPlainTextEdit *memo(const QString &name)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(name);
    return edit;
}

} // namespace

TFrameSettingsEmail::TFrameSettingsEmail(QWidget *owner) : QWidget(owner), FDMEmailSettings(std::make_unique<TDMEmailSettings>())
{
    setObjectName(QStringLiteral("FrameSettingsEmail"));
    ActionSMTPMailJet = addAction(QStringLiteral("ActionSMTPMailJet"), QString(), QStringLiteral("Ctrl+Alt+M"));
    ActionSMTPSendGrid = addAction(QStringLiteral("ActionSMTPSendGrid"), QString(), QStringLiteral("Ctrl+Alt+S"));
    ActionSMTPSMTP2Go = addAction(QStringLiteral("ActionSMTPSMTP2Go"), QString(), QStringLiteral("Ctrl+Alt+2"));
    ActionEmailUndo = addAction(QStringLiteral("ActionEmailUndo"), QString(), QString());
    ActionEmailUndo->setToolTip(QStringLiteral("Undo"));
    ActionEmailSend = addAction(QStringLiteral("ActionEmailSend"), QStringLiteral("Send Email..."), QString());
    ActionEmailSend->setToolTip(QStringLiteral("Send email"));
    ActionEmailSaveServerSettings = addAction(QStringLiteral("ActionEmailSaveServerSettings"), QStringLiteral("Save"), QString());
    connect(ActionSMTPMailJet, &QAction::triggered, this, [this] {
        FDMEmailSettings->ActionEmailUseMailjet->trigger();
        ActionEmailUndoExecute();
    });
    connect(ActionSMTPSendGrid, &QAction::triggered, this, [this] {
        FDMEmailSettings->ActionEmailUseSendGrid->trigger();
        ActionEmailUndoExecute();
    });
    connect(ActionSMTPSMTP2Go, &QAction::triggered, this, [this] {
        FDMEmailSettings->ActionEmailUseSMTP2Go->trigger();
        ActionEmailUndoExecute();
    });
    connect(ActionEmailUndo, &QAction::triggered, this, &TFrameSettingsEmail::ActionEmailUndoExecute);
    Ui::ConnectShowingErrors(ActionEmailSend, this, &TFrameSettingsEmail::ActionEmailSendExecute);
    Ui::ConnectShowingErrors(ActionEmailSaveServerSettings, this, &TFrameSettingsEmail::ActionEmailSaveServerSettingsExecute);

    auto *title = new QLabel(QStringLiteral("Email"));
    QFont font = title->font();
    font.setPixelSize(16);
    title->setFont(font);
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    auto *columns = new QHBoxLayout;
    columns->addWidget(createServerColumn(), 3);
    columns->addWidget(createHelpColumn(), 2);
    auto *page = new QVBoxLayout(this);
    page->addWidget(title);
    page->addWidget(separator);
    page->addLayout(columns, 1);
    followEditsForUndo();
}

TFrameSettingsEmail::~TFrameSettingsEmail()
{
    // Leaving the page saves it; the settings module stores the file once more as it goes.
    ActionEmailSaveServerSettingsExecute();
}

QAction *TFrameSettingsEmail::addAction(const QString &name, const QString &caption, const QString &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QWidget::addAction(action);
    return action;
}

QLineEdit *TFrameSettingsEmail::pasteEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    QAction *paste = edit->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QLineEdit::TrailingPosition);
    paste->setToolTip(QStringLiteral("Paste from Clipboard"));
    paste->setObjectName(name + QStringLiteral("Paste"));
    connect(paste, &QAction::triggered, edit, [edit] { pasteInto(edit); });
    return edit;
}

QWidget *TFrameSettingsEmail::createServerColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *intro = new QLabel(QStringLiteral("An SMTP (Simple Mail Transfer Protocol) server is essential if you want to send emails from Vendrel."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Above the server it stands in for; its caption is wider than the help column of a page
    // on a 1024 px monitor.
    dxLayoutCheckBoxUseEmailClient = new QCheckBox(QStringLiteral("Use my email client (e.g. Outlook, Mozilla Thunderbird)"));
    dxLayoutCheckBoxUseEmailClient->setObjectName(QStringLiteral("dxLayoutCheckBoxUseEmailClient"));
    connect(dxLayoutCheckBoxUseEmailClient, &QCheckBox::clicked, this, &TFrameSettingsEmail::dxLayoutCheckBoxUseEmailClientClick);
    layout->addWidget(dxLayoutCheckBoxUseEmailClient);

    SMTPServerGroup = new QGroupBox(QStringLiteral("SMTP Server"));
    SMTPServerGroup->setObjectName(QStringLiteral("SMTPServerGroup"));
    auto *server = new QFormLayout(SMTPServerGroup);
    cxButtonEditEmailHostName = pasteEdit(QStringLiteral("cxButtonEditEmailHostName"));
    cxTextEditEmailPort = new QLineEdit;
    cxTextEditEmailPort->setObjectName(QStringLiteral("cxTextEditEmailPort"));
    cxComboBoxEmailAuthType = new QComboBox;
    cxComboBoxEmailAuthType->setObjectName(QStringLiteral("cxComboBoxEmailAuthType"));
    cxComboBoxEmailAuthType->addItems(authTypes);
    cxComboBoxEmailUseTLS = new QComboBox;
    cxComboBoxEmailUseTLS->setObjectName(QStringLiteral("cxComboBoxEmailUseTLS"));
    cxComboBoxEmailUseTLS->addItems(securityModes);
    connect(cxComboBoxEmailUseTLS, &QComboBox::activated, this, &TFrameSettingsEmail::cxComboBoxEmailUseTLSPropertiesChange);
    cxButtonEditEmailUserName = pasteEdit(QStringLiteral("cxButtonEditEmailUserName"));
    cxButtonEditEmailPassword = pasteEdit(QStringLiteral("cxButtonEditEmailPassword"));
    cxButtonEditEmailPassword->setEchoMode(QLineEdit::Password);
    PasswordShowHide = cxButtonEditEmailPassword->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    PasswordShowHide->setObjectName(QStringLiteral("PasswordShowHide"));
    PasswordShowHide->setToolTip(QStringLiteral("Password Visible"));
    connect(PasswordShowHide, &QAction::triggered, this, [this] { cxMaskEditEmailPasswordPropertiesButtonClick(0); });
    dxLayoutCheckBoxEmailEnabled = new QCheckBox(QStringLiteral("Enabled"));
    dxLayoutCheckBoxEmailEnabled->setObjectName(QStringLiteral("dxLayoutCheckBoxEmailEnabled"));
    connect(dxLayoutCheckBoxEmailEnabled, &QCheckBox::clicked, this, &TFrameSettingsEmail::dxLayoutCheckBoxEmailEnabledClick);
    server->addRow(QStringLiteral("Host:"), cxButtonEditEmailHostName);
    server->addRow(QStringLiteral("Port:"), cxTextEditEmailPort);
    server->addRow(QStringLiteral("Authorization type:"), cxComboBoxEmailAuthType);
    server->addRow(QStringLiteral("Security:"), cxComboBoxEmailUseTLS);
    server->addRow(QStringLiteral("User name:"), cxButtonEditEmailUserName);
    server->addRow(QStringLiteral("Password:"), cxButtonEditEmailPassword);
    server->addRow(QString(), dxLayoutCheckBoxEmailEnabled);
    layout->addWidget(SMTPServerGroup);

    FromReplyToGroup = new QTabWidget;
    FromReplyToGroup->setObjectName(QStringLiteral("FromReplyToGroup"));
    auto *from = new QWidget;
    auto *fromLayout = new QFormLayout(from);
    cxTextEditEmailFrom = new QLineEdit;
    cxTextEditEmailFrom->setObjectName(QStringLiteral("cxTextEditEmailFrom"));
    fromLayout->addRow(QStringLiteral("From:"), cxTextEditEmailFrom);
    dxFormattedLabel3 = new Ui::MarkupLabel(
        QStringLiteral("If you are using one of our SMTP accounts (") + providerLinks
        + QStringLiteral("), [B]do not[/B] modify the From address.\n\nInstead, modify the [URL]Reply-to[/URL] address. The recipients "
                         "email client will reply to that address should they need to respond to an email.\n\nModifying the From "
                         "address will result in an error [B]or[/B] your email will simply not be sent."));
    dxFormattedLabel3->setObjectName(QStringLiteral("dxFormattedLabel3"));
    dxFormattedLabel3->setWordWrap(true);
    connect(dxFormattedLabel3, &Ui::MarkupLabel::ownerLinkActivated, this,
            [this](int, const QString &text) { dxFormattedLabel3PropertiesHyperlinkClick(text); });
    fromLayout->addRow(dxFormattedLabel3);
    auto *replyTo = new QWidget;
    auto *replyLayout = new QFormLayout(replyTo);
    cxTextEditEmailReplyTo = new QLineEdit;
    cxTextEditEmailReplyTo->setObjectName(QStringLiteral("cxTextEditEmailReplyTo"));
    replyLayout->addRow(QStringLiteral("Reply-to:"), cxTextEditEmailReplyTo);
    for (const QString &text : {QStringLiteral("Specify a Reply-to address if you are using an SMTP service and want email recipients to "
                                               "reply to an address that is not the From address."),
                                QStringLiteral("To specify multiple Reply-to addresses, separate each address with a comma or semi-colon\n"
                                               "For example: office@example.com; yard@example.com")}) {
        auto *label = new QLabel(text);
        label->setWordWrap(true);
        replyLayout->addRow(label);
    }
    FromReplyToGroup->addTab(from, QStringLiteral("From"));
    FromReplyToGroup->addTab(replyTo, QStringLiteral("Reply-to (Optional)"));
    layout->addWidget(FromReplyToGroup);

    cxButtonEmailUndo = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    cxButtonEmailUndo->setObjectName(QStringLiteral("cxButtonEmailUndo"));
    cxButtonEmailUndo->setToolTip(ActionEmailUndo->toolTip());
    connect(cxButtonEmailUndo, &QPushButton::clicked, ActionEmailUndo, &QAction::trigger);
    connect(ActionEmailUndo, &QAction::enabledChanged, cxButtonEmailUndo, &QWidget::setEnabled);
    cxButtonEmailSend = new QPushButton(ActionEmailSend->text());
    cxButtonEmailSend->setObjectName(QStringLiteral("cxButtonEmailSend"));
    cxButtonEmailSend->setToolTip(ActionEmailSend->toolTip());
    connect(cxButtonEmailSend, &QPushButton::clicked, ActionEmailSend, &QAction::trigger);
    connect(ActionEmailSend, &QAction::enabledChanged, cxButtonEmailSend, &QWidget::setEnabled);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxButtonEmailUndo);
    buttons->addWidget(cxButtonEmailSend);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *salutationText = new QLabel(QStringLiteral("These salutations will be included automatically when sending Tickets and Invoices by email."));
    salutationText->setWordWrap(true);
    layout->addWidget(salutationText);
    auto *salutations = new QTabWidget;
    cxMemoSalutationTicket = memo(QStringLiteral("cxMemoSalutationTicket"));
    cxMemoSalutationInvoice = memo(QStringLiteral("cxMemoSalutationInvoice"));
    salutations->addTab(cxMemoSalutationTicket, QStringLiteral("Ticket"));
    salutations->addTab(cxMemoSalutationInvoice, QStringLiteral("Invoice"));
    layout->addWidget(salutations, 1);
    return column;
}

QWidget *TFrameSettingsEmail::createHelpColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Ui::MarkupLabel(
        QStringLiteral("[URL=https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/email_settings.htm]Help[/URL]")));
    dxFormattedLabel1 = new Ui::MarkupLabel(helpText);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setWordWrap(true);
    layout->addWidget(dxFormattedLabel1);
    layout->addStretch(1);
    return column;
}

void TFrameSettingsEmail::AfterConstruction()
{
    FromReplyToGroup->setCurrentIndex(0);
    ActionEmailUndoExecute();
}

void TFrameSettingsEmail::ActionEmailUndoExecute()
{
    const TDMEmailSettings &s = *FDMEmailSettings;
    dxLayoutCheckBoxUseEmailClient->setChecked(s.InternetSendMail1->isEnabled());
    SMTPServerGroup->setEnabled(!dxLayoutCheckBoxUseEmailClient->isChecked());
    cxButtonEditEmailHostName->setText(s.IdSMTPSettings.Host);
    cxComboBoxEmailAuthType->setCurrentIndex(s.IdSMTPSettings.AuthType);
    cxButtonEditEmailPassword->setText(s.IdSMTPSettings.Password);
    cxButtonEditEmailUserName->setText(s.IdSMTPSettings.Username);
    cxComboBoxEmailUseTLS->setCurrentIndex(s.IdSMTPSettings.UseTLS);
    cxTextEditEmailPort->setText(QString::number(s.IdSMTPSettings.Port));
    cxTextEditEmailFrom->setText(s.IdMessageSettings.FromAddress);
    cxTextEditEmailReplyTo->setText(s.IdMessageSettings.ReplyTo.join(QStringLiteral(", ")));
    cxMemoSalutationTicket->setPlainText(s.IdMessageTicketBody.join(QLatin1Char('\n')));
    cxMemoSalutationInvoice->setPlainText(s.IdMessageInvoiceBody.join(QLatin1Char('\n')));
    dxLayoutCheckBoxEmailEnabled->setChecked(s.IdSMTPSettings.Tag != 0);
    ActionEmailSend->setEnabled(dxLayoutCheckBoxEmailEnabled->isChecked());
    updateUndo();
}

QStringList TFrameSettingsEmail::shownValues() const
{
    auto ticked = [](const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    return {ticked(dxLayoutCheckBoxUseEmailClient),
            cxButtonEditEmailHostName->text(),
            QString::number(cxComboBoxEmailAuthType->currentIndex()),
            cxButtonEditEmailPassword->text(),
            cxButtonEditEmailUserName->text(),
            QString::number(cxComboBoxEmailUseTLS->currentIndex()),
            cxTextEditEmailPort->text(),
            cxTextEditEmailFrom->text(),
            cxTextEditEmailReplyTo->text(),
            cxMemoSalutationTicket->toPlainText(),
            cxMemoSalutationInvoice->toPlainText(),
            ticked(dxLayoutCheckBoxEmailEnabled)};
}

QStringList TFrameSettingsEmail::moduleValues() const
{
    const TDMEmailSettings &s = *FDMEmailSettings;
    // A choice the lists do not hold shows as none chosen.
    auto item = [](int index, const QComboBox *list) { return QString::number(index >= 0 && index < list->count() ? index : -1); };
    return {s.InternetSendMail1->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
            s.IdSMTPSettings.Host,
            item(s.IdSMTPSettings.AuthType, cxComboBoxEmailAuthType),
            s.IdSMTPSettings.Password,
            s.IdSMTPSettings.Username,
            item(s.IdSMTPSettings.UseTLS, cxComboBoxEmailUseTLS),
            QString::number(s.IdSMTPSettings.Port),
            s.IdMessageSettings.FromAddress,
            s.IdMessageSettings.ReplyTo.join(QStringLiteral(", ")),
            s.IdMessageTicketBody.join(QLatin1Char('\n')),
            s.IdMessageInvoiceBody.join(QLatin1Char('\n')),
            s.IdSMTPSettings.Tag != 0 ? QStringLiteral("1") : QStringLiteral("0")};
}

void TFrameSettingsEmail::followEditsForUndo()
{
    for (QLineEdit *edit : {cxButtonEditEmailHostName, cxTextEditEmailPort, cxButtonEditEmailUserName, cxButtonEditEmailPassword,
                            cxTextEditEmailFrom, cxTextEditEmailReplyTo})
        connect(edit, &QLineEdit::textChanged, this, &TFrameSettingsEmail::updateUndo);
    for (QComboBox *list : {cxComboBoxEmailAuthType, cxComboBoxEmailUseTLS})
        connect(list, &QComboBox::currentIndexChanged, this, &TFrameSettingsEmail::updateUndo);
    for (QCheckBox *box : {dxLayoutCheckBoxUseEmailClient, dxLayoutCheckBoxEmailEnabled})
        connect(box, &QCheckBox::toggled, this, &TFrameSettingsEmail::updateUndo);
    for (QPlainTextEdit *memo : {cxMemoSalutationTicket, cxMemoSalutationInvoice})
        connect(memo, &QPlainTextEdit::textChanged, this, &TFrameSettingsEmail::updateUndo);
    updateUndo();
}

void TFrameSettingsEmail::updateUndo()
{
    ActionEmailUndo->setEnabled(shownValues() != moduleValues());
}

void TFrameSettingsEmail::ActionEmailSaveServerSettingsExecute()
{
    TDMEmailSettings &s = *FDMEmailSettings;
    s.IdSMTPSettings.Host = cxButtonEditEmailHostName->text().trimmed();
    s.IdSMTPSettings.AuthType = std::max(cxComboBoxEmailAuthType->currentIndex(), 0);
    s.IdSMTPSettings.Password = cxButtonEditEmailPassword->text();
    s.IdSMTPSettings.Username = cxButtonEditEmailUserName->text();
    s.IdSMTPSettings.UseTLS = std::max(cxComboBoxEmailUseTLS->currentIndex(), 0);
    bool ok = false;
    const uint port = cxTextEditEmailPort->text().trimmed().toUInt(&ok);
    s.IdSMTPSettings.Port = ok && port <= 65535 ? quint16(port) : quint16(25);
    s.IdSMTPSettings.Tag = dxLayoutCheckBoxEmailEnabled->isChecked() ? 1 : 0;
    s.IdMessageSettings.FromAddress = cxTextEditEmailFrom->text().trimmed();
    s.IdMessageSettings.ReplyTo = TDMSendMail::SplitAddresses(cxTextEditEmailReplyTo->text());
    s.IdMessageTicketBody = cxMemoSalutationTicket->toPlainText().split(QLatin1Char('\n'));
    s.IdMessageInvoiceBody = cxMemoSalutationInvoice->toPlainText().split(QLatin1Char('\n'));
    s.InternetSendMail1->setEnabled(dxLayoutCheckBoxUseEmailClient->isChecked());
    s.Save();
    updateUndo();
}

void TFrameSettingsEmail::ActionEmailSendExecute()
{
    ActionEmailSaveServerSettingsExecute();
    TDMSendMail mail(this);
    mail.GetPlainText() << QStringLiteral("Hello, world.");
    mail.AddRecipients(mail.FromAddress);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.Subject = QStringLiteral("Test Email");
        mail.UseMessageDialogs = false;
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    mail.Subject = QStringLiteral("Test email from ") + cxButtonEditEmailHostName->text();
    mail.UseMessageDialogs = true;
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(this, &mail));
    dialog->ExecSending([&mail] { SendComposedEmail(mail); });
}

// The security mode brings its usual port only in place of another mode's usual port (or of
// none): a port the user typed for the server (2525, say) is the server's, and stays.
void TFrameSettingsEmail::cxComboBoxEmailUseTLSPropertiesChange()
{
    static const QStringList usualPorts{QStringLiteral("25"), QStringLiteral("465"), QStringLiteral("587")};
    const QString typed = cxTextEditEmailPort->text().trimmed();
    if (!typed.isEmpty() && !usualPorts.contains(typed))
        return;
    switch (cxComboBoxEmailUseTLS->currentIndex()) {
    case 1: cxTextEditEmailPort->setText(QStringLiteral("465")); break;
    case 2:
    case 3: cxTextEditEmailPort->setText(QStringLiteral("587")); break;
    default: cxTextEditEmailPort->setText(QStringLiteral("25")); break;
    }
}

void TFrameSettingsEmail::dxLayoutCheckBoxEmailEnabledClick()
{
    ActionEmailSend->setEnabled(dxLayoutCheckBoxEmailEnabled->isChecked());
}

void TFrameSettingsEmail::dxLayoutCheckBoxUseEmailClientClick()
{
    SMTPServerGroup->setEnabled(!dxLayoutCheckBoxUseEmailClient->isChecked());
}

void TFrameSettingsEmail::cxMaskEditEmailPasswordPropertiesButtonClick(int buttonIndex)
{
    if (buttonIndex == 1) {
        pasteInto(cxButtonEditEmailPassword);
        return;
    }
    const bool hidden = cxButtonEditEmailPassword->echoMode() == QLineEdit::Password;
    cxButtonEditEmailPassword->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    PasswordShowHide->setToolTip(hidden ? QStringLiteral("Password Hidden") : QStringLiteral("Password Visible"));
    PasswordShowHide->setIcon(style()->standardIcon(hidden ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileDialogContentsView));
}

void TFrameSettingsEmail::dxFormattedLabel3PropertiesHyperlinkClick(const QString &text)
{
    if (text.toLower() == QLatin1String("reply-to"))
        FromReplyToGroup->setCurrentIndex(1);
}
