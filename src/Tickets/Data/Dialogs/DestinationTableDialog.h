#pragma once

#include <QString>

#include "Platform/Ui/Core/ScreenHook.h"

// The "Destination Table" window of a move: the operator picks one ticket table of the register;
// the table chosen with OK, or empty. The screens install it at start-up
// (InstallDestinationTableWindow).
using TDestinationTableDialog = Ui::ScreenHook<struct TDestinationTableDialogTag, QString()>;

// The table the operator chooses for a move through the installed window. Without one the
// operator is told that no table can be chosen, and the answer is empty, so nothing moves.
QString AskDestinationTable();
