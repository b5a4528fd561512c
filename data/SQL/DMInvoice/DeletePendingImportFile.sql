-- An owed import file that is written now: the one of that run of invoices of the table.
DELETE FROM vndrel30_invoice_file WHERE table_name = :table_name AND first_invoice = :first_invoice AND last_invoice = :last_invoice
