#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <memory>

#include "Mail/Data/EmailSettingsNotices.h"
#include "Mail/Screens/FrameSettingsEmail.h"
#include "Mail/SmtpSink.h"
#include "Platform/Ui/Core/Component.h"

// This computer's mail switched on, pointed at the sink (plain SMTP without a login), or
// switched off, as the user does it: the Email page of the settings, its fields, then Save.
inline void SwitchMailOnTheEmailPage(bool on, const SmtpSink *sink = nullptr)
{
    std::unique_ptr<TFrameSettingsEmail> page(Ui::Create<TFrameSettingsEmail>());
    if (sink) {
        page->cxButtonEditEmailHostName->setText(QStringLiteral("127.0.0.1"));
        page->cxTextEditEmailPort->setText(QString::number(sink->port()));
        page->cxComboBoxEmailAuthType->setCurrentIndex(0);
        page->cxTextEditEmailFrom->setText(QStringLiteral("scale@north.example"));
    }
    if (page->dxLayoutCheckBoxEmailEnabled->isChecked() != on)
        page->dxLayoutCheckBoxEmailEnabled->click();
    page->ActionEmailSaveServerSettings->trigger();
}

// The same switch made by another copy of the program on this computer: its Email page writes the
// settings file of the same folder, and this copy hears of it only through that file.
inline void SwitchMailInAnotherCopy(bool on, const SmtpSink *sink = nullptr)
{
    const QSignalBlocker notTold(&EmailSettingsNotices::instance());
    SwitchMailOnTheEmailPage(on, sink);
}
