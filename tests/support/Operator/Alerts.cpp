#include "support/Operator/Alerts.h"

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"

QStringList ShownAlertTexts()
{
    QStringList texts;
    if (!DMAlertWindowHelpers)
        return texts;
    Ui::AlertWindowManager *manager = DMAlertWindowHelpers->dxAlertWindowManager1;
    for (int i = 0; i < manager->count(); ++i)
        for (const Ui::AlertMessage &message : manager->window(i)->messages())
            texts << message.caption + QStringLiteral(": ") + message.text;
    return texts;
}
