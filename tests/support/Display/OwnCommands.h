#pragma once

class QWidget;

namespace Fit {

// A button the screen or dialog itself works with, as against one of its content (a field's
// Browse..., a group's own): a dialog's button box, a tool bar, the navigation bar's items, a
// list's navigator, a wizard's buttons, the ticket date filter's Refresh and a row of buttons
// alone at the foot of a page an area scrolls. A page may scroll its content up and down; these
// stand in view.
bool IsOwnCommand(const QWidget *button);

} // namespace Fit
