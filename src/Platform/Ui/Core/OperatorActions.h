#pragma once

#include <QtGlobal>

namespace Ui {

// Counts the operator's actions: the presses of a mouse button, a key or a touch screen on any
// window of the program. Work that met a refusal and told it can tell whether the operator has asked again
// since (a second click of Save), or whether the same click runs into it once more (the click
// that leaves a field stores the field's row, and the click's own command stores again).
// Counting starts with the first call.
quint64 OperatorActionCount();

} // namespace Ui
