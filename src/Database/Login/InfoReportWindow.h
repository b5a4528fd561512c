#pragma once

// Makes a read-only text window, centred on the main window at 5 by 8 tenths of the screen, the
// "Info Report" window of the connection (TInfoReportDialog).
void InstallInfoReportWindow();
