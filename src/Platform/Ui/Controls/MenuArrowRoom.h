#pragma once

class QToolButton;

namespace Ui {

// A button whose menu drops at any click draws the menu's arrow in its corner, over the end of
// its caption ("Customiz▾e"), and its size hint leaves no room for it: the button is given the
// arrow's width beside its caption. For a button whose caption is set before.
void LeaveRoomForMenuArrow(QToolButton *button);

} // namespace Ui
