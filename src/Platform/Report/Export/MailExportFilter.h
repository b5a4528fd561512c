#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "Platform/Report/Engine/ReportEngine.h"

class QWidget;

namespace Report {

class MailExportForm;

// The e-mail export of a report module: the prepared pages go as a PDF attachment to the
// recipients, sent straight to an SMTP server. The server, the account and the sender are
// filled in by the module; the recipients, subject and text are asked in the mail form unless
// the caller sets them and switches the form off.
class MailExportFilter : public QObject {
    Q_OBJECT
public:
    explicit MailExportFilter(QObject *parent = nullptr);

    // How it sends and what it asks.
    bool UseMAPI = false; // only SMTP is built
    QString SmtpHost;
    quint16 SmtpPort = 25;
    QString Login;
    QString Password;
    QString FromMail;
    int TimeOut = 60; // seconds
    bool ShowDialog = true;        // the mail form with recipients, subject and text
    bool ShowExportDialog = false; // no options of the attached file's format
    bool UseIniFile = false;
    bool ConfirmReading = false;
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    bool DataOnly = false;

    // The message: recipients (comma-separated texts allowed), subject and text lines.
    QStringList Address;
    QString Subject;
    QStringList Lines;
    PdfInfo Info;

    // The attachment's file name: the report's name with ".pdf" (or "Report.pdf").
    QString attachmentName(const ReportEngine &report) const;
    // Shows the mail form over the message fields; false when the operator cancels.
    bool askMessage(QWidget *parent = nullptr);
    // Sends the prepared pages; false with the reason when nothing was sent.
    bool exportReport(ReportEngine &report, QString *error = nullptr);
    // The mail form (when ShowDialog), then the send; the outcome is told in a message box and
    // nothing is raised. A mail that did not go (refused, cancelled) leaves the form open as
    // typed for another try; it closes once the mail went. False when nothing was sent.
    bool exportReportTellingOutcome(ReportEngine &report, QWidget *parent = nullptr);

    // The recipients of the address texts: split at commas and semicolons, blanks trimmed.
    static QStringList Recipients(const QStringList &address);

private:
    void takeFields(const MailExportForm &form);
    bool sendTellingOutcome(ReportEngine &report);

    bool m_cancelled = false;
};

} // namespace Report
