#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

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
