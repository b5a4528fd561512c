/*
 * Mails a prepared report as a PDF attachment over SMTP. exportReport does the work: it checks
 * recipients and server, writes the PDF into a temporary folder, builds the message around it and
 * hands the bytes to the SMTP sender. Both ways through the mail form copy what was typed into the
 * public fields, and exportReport reads those fields, so a send with or without the form takes the
 * same path. m_cancelled tells the message box afterwards whether a failed send was a cancel.
 */
#include "Platform/Report/Export/MailExportFilter.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Platform/Report/Export/MailExportForm.h"
#include "Platform/Sys/Mail/MimeMessage.h"
#include "Platform/Sys/Mail/SmtpTransport.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace Report {

MailExportFilter::MailExportFilter(QObject *parent) : QObject(parent) {}

void ReportEngine::setMailExport(MailExportFilter *filter)
{
    m_mailExport = filter;
}

MailExportFilter *ReportEngine::mailExport() const
{
    // qobject_cast gives null when no filter is set or the object is of another type, so a caller
    // has to test the result.
    return qobject_cast<MailExportFilter *>(m_mailExport.data());
}

QStringList MailExportFilter::Recipients(const QStringList &address)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList recipients;
    // A blank between two separators gets past SkipEmptyParts, hence the test on the trimmed part:
    // "one, ;two" gives "one" and "two".
    for (const QString &text : address)
        for (const QString &part : text.split(separators, Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                recipients << part.trimmed();
    return recipients;
}

QString MailExportFilter::attachmentName(const ReportEngine &report) const
{
    QString name = report.reportName().trimmed();
    // The name becomes a file inside a folder of our own: no folder parts.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

bool MailExportFilter::askMessage(QWidget *parent)
{
    MailExportForm form(parent);
    form.setFields(Address.join(QStringLiteral(", ")), Subject, Lines.join(QLatin1Char('\n')));
    if (form.exec() != QDialog::Accepted)
        return false;
    takeFields(form);
    return true;
}

void MailExportFilter::takeFields(const MailExportForm &form)
{
    // The typed line is kept whole as a single entry; Recipients splits it when the mail is sent.
    Address = QStringList{form.address()};
    Subject = form.subject();
    Lines = form.text().split(QLatin1Char('\n'));
}

bool MailExportFilter::exportReport(ReportEngine &report, QString *error)
{
    m_cancelled = false;
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QStringList recipients = Recipients(Address);
    if (recipients.isEmpty())
        return fail(tr("The e-mail has no recipient."));
    if (SmtpHost.trimmed().isEmpty())
        return fail(tr("No SMTP server is set up for e-mail."));
    // QTemporaryDir deletes the folder with the PDF in it when it goes out of scope, on the
    // failing returns too, so it has to outlive the building of the message.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(tr("No folder could be made for the e-mail's attachment."));
    const QString pdf = QDir(folder.path()).filePath(attachmentName(report));
    // A copy, so that a title borrowed from this report does not stay in Info and end up on the
    // next one.
    PdfInfo info = Info;
    if (info.title.isEmpty())
        info.title = report.reportName();
    if (!report.exportToPdf(pdf, info, error))
        return false;
    Sys::MimeMessage message;
    message.from = FromMail;
    message.to = recipients;
    message.subject = Subject;
    message.plainText = Lines;
    message.attachments = {pdf};
    Sys::SmtpAccount account;
    account.host = SmtpHost.trimmed();
    account.port = SmtpPort;
    account.userName = Login;
    account.password = Password;
    account.auth = Login.isEmpty() ? Sys::SmtpAuth::None : Sys::SmtpAuth::Default;
    account.timeoutSeconds = TimeOut;
    try {
        const QByteArray bytes = Sys::BuildMimeMessage(message);
        // The server may take its time, or never answer: the window goes on meanwhile, and
        // Cancel gives the wait up.
        const bool ended = Ui::RunBeside(tr("Sending Email"), tr("Sending your email through %1...").arg(account.host),
                                         [&](const std::atomic_bool &cancelled) {
                                             Sys::SendSmtpMessage(account, FromMail, recipients, bytes, &cancelled);
                                         });
        // A false result stands for a cancel, while a failed send arrives as a VdError in the
        // catch below. The flag is what lets sendTellingOutcome tell the two apart.
        if (!ended) {
            m_cancelled = true;
            return fail(Sys::SmtpCancelled().message());
        }
    } catch (const VdError &failure) {
        return fail(failure.message());
    }
    return true;
}

bool MailExportFilter::exportReportTellingOutcome(ReportEngine &report, QWidget *parent)
{
    if (!ShowDialog)
        return sendTellingOutcome(report);
    MailExportForm form(parent);
    form.setFields(Address.join(QStringLiteral(", ")), Subject, Lines.join(QLatin1Char('\n')));
    bool sent = false;
    // The form's own connection would close it at the first click. With it removed, only a
    // successful send accepts the form, and after a failure the operator can correct the fields
    // and press OK again.
    QObject::disconnect(form.ButtonOK, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(form.ButtonOK, &QPushButton::clicked, &form, [&] {
        takeFields(form);
        sent = sendTellingOutcome(report);
        if (sent)
            form.accept();
    });
    form.exec();
    return sent;
}

// A cancel is the user's own choice, told as such; anything else that kept the mail is an error.
bool MailExportFilter::sendTellingOutcome(ReportEngine &report)
{
    QString error;
    // exportReport clears m_cancelled at its start, so the box below speaks of this try and not of
    // an earlier one.
    const bool sent = exportReport(report, &error);
    if (sent)
        Ui::MessageDlg(tr("Your email has been sent to:\n\n%1").arg(Recipients(Address).join(QLatin1Char('\n'))),
                       Ui::MsgDlgType::Information, Ui::mbOK);
    else
        Ui::MessageDlg(tr("The e-mail was not sent.\n\n%1").arg(error), m_cancelled ? Ui::MsgDlgType::Information : Ui::MsgDlgType::Error,
                       Ui::mbOK);
    return sent;
}

} // namespace Report
