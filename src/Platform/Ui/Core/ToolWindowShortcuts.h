#pragma once

class QWidget;

namespace Ui {

// A screen's tool windows (its cameras, its traffic signal, its split weighing) are windows of
// their own: with the focus in one of them the screen's keyboard shortcuts would go nowhere.
// The owner's actions that have a shortcut are added to the window, so that they answer there
// too; a shortcut the window has for itself stays the window's. Called again (each time the
// window is shown), it adds the owner's actions made since.
void CarryShortcuts(const QWidget *owner, QWidget *toolWindow);

} // namespace Ui
