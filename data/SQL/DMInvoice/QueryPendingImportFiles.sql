-- The import files still owed, oldest run first.
SELECT row_id, table_name, table_description, first_invoice, last_invoice, invoice_date, export_target, industry, folder_name,
    tax_code, summarize_tax_by_weight, create_ar_file, custom_file_name
FROM vndrel30_invoice_file
ORDER BY row_id
