#pragma once

// Registers the Ticket Tables editor as the screen of its start-screen tile: the register module
// is made and opened, the editor bound to it with its inspector, grid, table-name rule and
// Recalculate button; leaving frees both and reloads the shared ticket-table lists, so that
// every list of ticket tables follows a table added or renamed here.
void RegisterTicketNumberEditorScreen();
