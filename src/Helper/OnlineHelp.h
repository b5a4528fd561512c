#pragma once

#include <QString>

// The address of the online help pages; a topic file name completes it.
QString OnlineHelpAddress();
