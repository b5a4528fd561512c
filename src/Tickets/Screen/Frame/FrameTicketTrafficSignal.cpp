#include "Tickets/Screen/Frame/FrameTicket.h"

#include "Platform/Ui/Core/OwnWindowPlacement.h"

#include "Devices/Screens/FormTrafficSignal.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

// The traffic-signal window beside the screen, when this computer has an I/O module. A second
// call reuses the window and connects to the module again.
void TFrameTicket::ShowTrafficSignalForm()
{
    // Read through a named store: a member moved out of a temporary store is saved back empty.
    const TWeighOutSettings stored;
    const QString address = WeighOutSettings ? WeighOutSettings->IODeviceIPAddress : stored.IODeviceIPAddress;
    if (address.isEmpty())
        return;
    auto *form = qobject_cast<TFormTrafficSignal *>(TrafficSignalForm.data());
    if (!form) {
        form = new TFormTrafficSignal(this);
        TrafficSignalForm = form;
    }
    form->OpenDevice(address);
    Ui::CarryShortcuts(this, form);
    form->Placement->ShowInView();
}
