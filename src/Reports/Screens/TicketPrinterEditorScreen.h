#pragma once

// Registers the ticket printer page as the screen of the "Ticket Printers" tile: the page makes
// its own modules and opens its rows; while it is shown it takes dropped Ticket Format files,
// and leaving it reloads the ticket printers of the lookup cache.
void RegisterTicketPrinterEditorScreen();
