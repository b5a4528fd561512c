/*
 * Routes each request to one replaceable function, or to the real dialog while none is set.
 */
#include "Devices/Scale/ManualWeight.h"

#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

ManualWeightDialogFunction &dialogFunction()
{
    static ManualWeightDialogFunction function;
    return function;
}

} // namespace

void SetManualWeightDialogFunction(ManualWeightDialogFunction function)
{
    dialogFunction() = std::move(function);
}

int ExecuteManualWeightDialog(TManualWeight &manualWeight)
{
    // An empty std::function throws when called, so it is tested first.
    if (dialogFunction())
        return dialogFunction()(manualWeight);
    return ShowManualWeightDialog(manualWeight);
}
