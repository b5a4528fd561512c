#pragma once

#include <QString>

// Serial opens on a computer whose disk is busy with other programs' writes: the tests a filter
// names run again in a program of their own (this test program), where every serial lock
// file's sync takes two seconds, so that each open of a serial port goes on beside the window.

// True in that program.
bool OnSlowDisk();

// Runs the tests of the filter on the slow disk and expects each of them to pass.
void ExpectPassOnSlowDisk(const QString &filter);

// A serial device that is not there, under a name of this test program's own: the open makes
// its lock file before it finds the device missing, and on the slow disk holds it for the sync's
// two seconds, which would refuse other test programs the same name meanwhile.
QString MissingSerialDevice();
