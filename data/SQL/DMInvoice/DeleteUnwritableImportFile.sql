-- An owed import file that can never be written, taken off the list once the clerk is told why.
DELETE FROM vndrel30_invoice_file WHERE row_id = :row_id
