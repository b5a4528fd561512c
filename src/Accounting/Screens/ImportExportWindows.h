#pragma once

// Makes the format settings and the column chooser frames, each in a window of its own, the
// dialogs that imports and exports ask the user with.
void InstallImportExportWindows();
