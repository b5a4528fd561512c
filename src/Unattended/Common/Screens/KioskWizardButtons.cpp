#include "Unattended/Common/Screens/KioskWizardButtons.h"

#include <QObject>
#include <QPushButton>

#include "Platform/Ui/Navigation/WizardControl.h"

void TKioskWizardButtons::Set(Ui::WizardControl *wizard, const QStringList &custom, int enabledCustom, const std::function<void(int index)> &clicked)
{
    using Button = Ui::WizardControl::Button;
    const struct {
        Button kind;
        const char *name;
        const char *text;
    } buttons[] = {{Button::Back, "dxWizardControl1ButtonBack", "Back"},
                   {Button::Next, "dxWizardControl1ButtonNext", "Next"},
                   {Button::Finish, "dxWizardControl1ButtonFinish", "Print"},
                   {Button::Cancel, "dxWizardControl1ButtonCancel", "Cancel"},
                   {Button::Help, "dxWizardControl1ButtonHelp", "Help"}};
    for (const auto &b : buttons) {
        wizard->button(b.kind)->setObjectName(QString::fromLatin1(b.name));
        wizard->button(b.kind)->setText(QObject::tr(b.text));
    }
    wizard->button(Button::Help)->hide();
    for (Button kind : {Button::Back, Button::Next, Button::Cancel})
        wizard->button(kind)->setEnabled(false);
    for (int i = 0; i < custom.size(); ++i) {
        QPushButton *button = wizard->addCustomButton(custom.at(i));
        button->setObjectName(QStringLiteral("dxWizardControl1CustomButton%1").arg(i));
        button->setEnabled(i == enabledCustom);
        QObject::connect(button, &QPushButton::clicked, wizard, [clicked, i] { clicked(i); });
    }
}
