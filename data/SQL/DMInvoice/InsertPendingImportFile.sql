-- A posting run's import file, owed from the run's commit until the file is written.
INSERT INTO vndrel30_invoice_file (table_name, table_description, first_invoice, last_invoice, invoice_date, export_target, industry,
    folder_name, tax_code, summarize_tax_by_weight, create_ar_file, custom_file_name)
VALUES (:table_name, :table_description, :first_invoice, :last_invoice, :invoice_date, :export_target, :industry, :folder_name,
    :tax_code, :summarize_tax_by_weight, :create_ar_file, :custom_file_name)
