#pragma once

#include <QString>

// The test's data folder, made and filled with the repository's shipped files (as the program
// does at start), so that the settings store finds its scripts.
QString PrepareTestDataFolder();
