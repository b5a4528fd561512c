#pragma once

#include <QStringList>

class QToolButton;

namespace Ui {

// A button whose menu drops at any click draws the menu's arrow in its corner, over the end of
// its caption ("Customiz▾e"), and its size hint leaves no room for it: the button is given the
// arrow's width beside its caption, or beside the widest of the captions it may show (a
// calendar's month). For a button whose caption is set before.
void LeaveRoomForMenuArrow(QToolButton *button, const QStringList &captions = {});

} // namespace Ui
