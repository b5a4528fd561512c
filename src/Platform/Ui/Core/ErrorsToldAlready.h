#pragma once

#include <exception>

namespace Ui {

// The standard error box for what a control's own write or move met, unless it is a silent
// abort: whoever gave the work up (a save cancelled or held beside the window, a rule of the row)
// told why already, and a second box saying "Operation aborted" would tell nothing. True when
// the error was such an abort.
bool ShowUnlessToldAlready(const std::exception &error);

} // namespace Ui
