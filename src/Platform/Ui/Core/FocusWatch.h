#pragma once

#include <QMetaObject>
#include <functional>

class QWidget;

namespace Ui {

// Calls `entered` when the focus comes into the control as a whole and `left` when it goes from
// it to another control of the same window: moving between the control's own parts is neither,
// and neither is a box of its own window that the control's work opens (a question, the progress
// of a save), nor the focus coming back to the control as that box closes, nor the program
// losing the focus to another or getting it back. What either raises is shown in the
// standard error box. The watch ends with the control.
QMetaObject::Connection WatchFocusOf(QWidget *control, const std::function<void()> &entered, const std::function<void()> &left);

} // namespace Ui
