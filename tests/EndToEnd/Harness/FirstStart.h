#pragma once

#include <QString>

class OfficeComputer;

// The computer's main window, whatever screen it shows ("Vendrel", "Taxes - Vendrel" ...).
QString MainWindowTitle();

// Starts a computer's program and walks its first start: the measurement-system notice when it
// comes (only the first computer on a new database gets it), the Getting Started wizard
// (Imperial units, the default printer), up to the home screen.
void StartForTheFirstTime(OfficeComputer &computer);
