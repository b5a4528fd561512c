#include "Mail/Screens/SendEmailShortcuts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <memory>

#include "Mail/Data/DMSendMail.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

void ComposeEmailTo(const QString &addresses)
{
    TDMSendMail mail;
    mail.AddRecipients(addresses);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    if (dialog->exec() == QDialog::Accepted)
        SendComposedEmail(mail);
}

void SendHtmlFileAsEmail(const QString &htmlFileName, const QString &subject, const QStringList *files)
{
    QFile page(htmlFileName);
    if (!QFileInfo(htmlFileName).isFile() || !page.open(QIODevice::ReadOnly))
        return;
    TDMSendMail mail;
    mail.GetHtml() = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    mail.AddAttachments(files);
    mail.AddHtmlFiles(files);
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    dialog->cxTextEditFrom->setText(mail.IdMessage1FromAddress);
    dialog->cxTextEditSubject->setText(subject.isEmpty() ? QFileInfo(htmlFileName).completeBaseName() : subject);
    dialog->ShowHtmlContent(htmlFileName);
    dialog->cxMemoMessage->setPlainText(QStringLiteral("This email includes HTML content."));
    if (dialog->exec() != QDialog::Accepted)
        return;
    mail.IdMessage1FromAddress = dialog->cxTextEditFrom->text();
    mail.Subject = dialog->cxTextEditSubject->text();
    // The memo's lines go before the page as paragraphs, as text: what was typed is no markup.
    QStringList paragraphs;
    for (const QString &line : dialog->cxMemoMessage->toPlainText().split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            paragraphs << QStringLiteral("<p>&nbsp;</p>");
        else
            paragraphs << QStringLiteral("<p>") << line.toHtmlEscaped() << QStringLiteral("</p>");
    }
    mail.GetHtml() = paragraphs + mail.GetHtml();
    SendComposedEmail(mail);
}

void SendFileAsEmail(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return;
    TDMSendMail mail;
    mail.Subject = file.fileName();
    const bool page = fileName.endsWith(QLatin1String(".html"));
    if (page) {
        QFile html(fileName);
        if (!html.open(QIODevice::ReadOnly))
            return;
        mail.GetHtml() = QString::fromUtf8(html.readAll()).split(QLatin1Char('\n'));
    } else {
        mail.GetPlainText() << file.fileName();
        mail.AddAttachment(fileName);
    }
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    if (page)
        dialog->ShowHtmlContent(fileName);
    if (dialog->exec() == QDialog::Accepted)
        SendComposedEmail(mail);
}
