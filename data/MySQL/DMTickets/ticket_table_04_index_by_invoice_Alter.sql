-- Version: 1
-- The invoice layouts, the invoice editor and the accounting files read the tickets of an invoice
-- (or of a list of invoices) in ticket order, several queries each time; without the index each
-- of them passed over every ticket the table holds.
CREATE INDEX IF NOT EXISTS "&index_by_invoice" ON "&table_name" (invoice_number, ticket_number);
