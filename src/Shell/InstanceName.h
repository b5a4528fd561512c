#pragma once

#include <QString>

// The name of this instance of the program, from the switch "name": it becomes part of the
// names of the instance's own files (the main window's state file), so it must be a plain part
// of a file name. Raises VdError, naming the switch, for a name that is not; empty without the
// switch.
QString GetInstanceName();
