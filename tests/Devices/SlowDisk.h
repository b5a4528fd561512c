#pragma once

#include <QString>

#include "support/Fakes/MissingSerialDevice.h"

// Serial opens on a computer whose disk is busy with other programs' writes: the tests a filter
// names run again in a program of their own (this test program), where every serial lock
// file's sync takes two seconds, so that each open of a serial port goes on beside the window.

// True in that program.
bool OnSlowDisk();

// Runs the tests of the filter on the slow disk and expects each of them to pass.
void ExpectPassOnSlowDisk(const QString &filter);
