#pragma once

// Registers the invoice editor as the screen of the Invoices tile: the invoice-table module is
// made for the page and kept while it is shown, the editor is bound to its list and opens on
// the newest invoice day.
void RegisterInvoiceEditorScreen();
