/*
 * Builds the dialog in which the operator types recipients, subject and text, and passes them in
 * and out as plain strings. It neither splits nor checks addresses beyond keeping OK disabled
 * while the recipient line is blank; the export filter does the rest.
 */
#include "Platform/Report/Export/MailExportForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Report {

MailExportForm::MailExportForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MailExportForm"));
    setWindowTitle(tr("Send by E-mail"));
    EditAddress = new QLineEdit(this);
    EditAddress->setObjectName(QStringLiteral("EditAddress"));
    EditAddress->setPlaceholderText(tr("name@example.com, other@example.com"));
    EditSubject = new QLineEdit(this);
    EditSubject->setObjectName(QStringLiteral("EditSubject"));
    MemoText = new QPlainTextEdit(this);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    ButtonOK = new QPushButton(tr("OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {ButtonOK, ButtonCancel})
        button->setFixedSize(100, 25);
    // The export filter removes exactly this connection when it sends with the form still open, so
    // signal and slot have to stay the same in both places.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditAddress, &QLineEdit::textChanged, this, [this](const QString &text) { ButtonOK->setEnabled(!text.trimmed().isEmpty()); });
    // The line edit starts empty and textChanged fires only on a change, so the first state has to
    // be set by hand.
    ButtonOK->setEnabled(false);

    auto *fields = new QFormLayout;
    fields->addRow(tr("To:"), EditAddress);
    fields->addRow(tr("Subject:"), EditSubject);
    fields->addRow(tr("Message:"), MemoText);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(520, 360);
}

void MailExportForm::setFields(const QString &address, const QString &subject, const QString &text)
{
    // setText emits textChanged when the text differs, which enables OK for a prefilled recipient.
    EditAddress->setText(address);
    EditSubject->setText(subject);
    MemoText->setPlainText(text);
}

QString MailExportForm::address() const
{
    return EditAddress->text();
}

QString MailExportForm::subject() const
{
    return EditSubject->text();
}

QString MailExportForm::text() const
{
    return MemoText->toPlainText();
}

} // namespace Report
