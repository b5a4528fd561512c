#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Report {

// The mail form of the e-mail export: recipients, subject and text of the message that carries
// the report. OK needs a recipient.
class MailExportForm : public QDialog {
    Q_OBJECT
public:
    explicit MailExportForm(QWidget *parent = nullptr);

    void setFields(const QString &address, const QString &subject, const QString &text);
    QString address() const;
    QString subject() const;
    QString text() const;

    QLineEdit *EditAddress;
    QLineEdit *EditSubject;
    QPlainTextEdit *MemoText;
    QPushButton *ButtonOK;
    QPushButton *ButtonCancel;
};

} // namespace Report
