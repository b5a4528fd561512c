-- The ticket tables that name the standard invoice layout take the site's own (a new database's
-- first table at a retail site).
UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
SET invoice_file_name = :invoice_file_name
WHERE invoice_file_name = :standard_file_name
