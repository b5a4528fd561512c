#pragma once

// The program's run once the application object exists: the process-wide settings and modules,
// the main window, the event loop, and the clean-up after it. Returns the exit code (0).
int RunProgram();

// Makes the start screen's tiles open their screens: the record editors, both weighing screens
// and the settings window with the pages of the main window's own (RegisterSettingsPages).
void RegisterTileScreens();

// Gives the settings window the About and Appearance pages, whose frames live with the main window.
void RegisterSettingsPages();

// Gives the modules that are made later what they make for themselves in the program: the ticket
// register its default printer row, and the ticket modules their master-data and order lists.
void InstallModuleMakers();

// The data folder, the process-wide modules and the tile screens as the program makes them
// before its main window; FreeProgramModules frees them again, in the reverse order, once the
// main window is gone.
void StartProgramModules();
void FreeProgramModules();

// The default, menu and message fonts the program's windows are laid out in.
void ApplyProgramFonts();
