#pragma once

#include <QString>

// A serial device that is not there, under a name of this test program's own: the open makes
// its lock file before it finds the device missing (and on a busy disk holds it while the file
// syncs), so one name shared by test programs running beside each other would tell one of them
// "already in use" instead of "no longer available".
QString MissingSerialDevice();
