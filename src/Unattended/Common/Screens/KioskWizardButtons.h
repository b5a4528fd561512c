#pragma once

#include <QStringList>
#include <functional>

namespace Ui {
class WizardControl;
}

// The buttons of a kiosk's wizard as every kiosk has them: Back, Next, Print (the Finish button),
// Cancel and Help, named dxWizardControl1Button... and captioned, Help hidden, and Back, Next and
// Cancel off until a page turns them on; then the kiosk's three buttons of its own after them,
// named dxWizardControl1CustomButton0 to 2 and off unless named here, each tap giving its index.
class TKioskWizardButtons {
public:
    // custom: the captions of the kiosk's own buttons; enabledCustom: the index of the one that
    // answers from the start (-1: none).
    static void Set(Ui::WizardControl *wizard, const QStringList &custom, int enabledCustom, const std::function<void(int index)> &clicked);
};
