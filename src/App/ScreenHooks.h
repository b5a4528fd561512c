#pragma once

// Installs the screens that the modules below them show through their hooks: the database login
// and info report, the compose dialog, the printer selection, the signature pad, the attachment,
// detail grid, destination table, dataset grid and inspector windows, the serial number question,
// the row check list, the order schedule and the import/export dialogs.
void InstallScreenHooks();
