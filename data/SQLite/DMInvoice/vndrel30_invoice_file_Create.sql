-- Version: 1
-- One row per posting run whose accounting import file is still owed: written in the run's own
-- transaction, so that invoices that were posted are known to lack their file until it is
-- written (the program may stop between the two), and removed once the file is written. The
-- choices are those the wizard hands the export, so the file made later is the file the run
-- would have written.
CREATE TABLE IF NOT EXISTS vndrel30_invoice_file (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    table_name VARCHAR(128) NOT NULL,
    table_description VARCHAR(128),
    first_invoice INTEGER NOT NULL,
    last_invoice INTEGER NOT NULL,
    invoice_date DATE,
    export_target INTEGER NOT NULL,
    industry INTEGER NOT NULL,
    folder_name VARCHAR(1000),
    tax_code VARCHAR(60),
    summarize_tax_by_weight INTEGER DEFAULT 0,
    create_ar_file INTEGER DEFAULT 0,
    custom_file_name VARCHAR(260)
);
