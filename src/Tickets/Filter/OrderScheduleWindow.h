#pragma once

// Makes the order schedule's tickets page in a dialog of its own the "Create Scheduled Tickets"
// dialog of the order module (TOrderScheduleDialog).
void InstallOrderScheduleWindow();
