#pragma once

#include <QString>
#include <QStringList>

class OfficeComputer;

// The computer's main window, whatever screen it shows ("Vendrel", "Taxes - Vendrel" ...).
QString MainWindowTitle();

// The measurement system a site chooses in the Getting Started wizard.
enum class SiteSystem { Metric, Imperial };

// What the first start told: the texts of the information notices before the wizard (the
// locale's system at the first connect of a new database, or the database's system to a
// computer that joins it), and whether the wizard let the site choose its system.
struct FirstStartSeen {
    QStringList notices;
    bool chose = false;
};

// Starts a computer's program and walks its first start: the measurement-system notice when it
// comes, the Getting Started wizard (the site's system where the wizard offers the choice, the
// default printer), up to the home screen. A computer that joins a database finds the
// database's system fixed on the wizard's page; it must be the given one.
void StartForTheFirstTime(OfficeComputer &computer, SiteSystem system = SiteSystem::Imperial, FirstStartSeen *seen = nullptr);
// The wizard of a first start (or of a new database's first connect), from its first page to
// Finish, with the same choice.
void WalkTheGettingStartedWizard(OfficeComputer &computer, SiteSystem system, FirstStartSeen *seen = nullptr);
