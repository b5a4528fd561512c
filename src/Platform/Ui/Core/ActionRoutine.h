#pragma once

#include <QAction>

#include "Platform/Ui/Core/Application.h"

namespace Ui {

// Connects the action to its routine as the toolkit calls it (a click, a shortcut, a menu): what
// the routine raises (a save cancelled or refused) is shown in the standard error box, never
// passed through the toolkit's own code, which is built without exceptions and leaves behind
// what its frames hold. The program's own code calls the routine itself, not the action's
// trigger, and so hears the error.
template <class Receiver>
void ConnectShowingErrors(QAction *action, Receiver *receiver, void (Receiver::*routine)())
{
    QObject::connect(action, &QAction::triggered, receiver,
                     [receiver, routine] { RunShowingErrors([receiver, routine] { (receiver->*routine)(); }); });
}

} // namespace Ui
