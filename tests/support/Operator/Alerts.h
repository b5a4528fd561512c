#pragma once

#include <QStringList>

// The texts of every message shown in an alert window since the test program started,
// "caption: text", oldest first: those whose window has gone by itself too. A step run beside
// the window turns the window's queue, and an alert's display time may end before the test
// reads what the site was told.
QStringList ShownAlertTexts();

// Closes the alert windows on screen, as their display time would: a notice after them opens a
// window of its own, even one in the words of the last message shown (which an open window does
// not page again).
void CloseShownAlerts();

// Keeps the messages of each alert window as it closes; the test main installs it.
void RecordClosingAlerts();
