-- Version: 1
-- One row per invoice made by posting tickets. The unique index is the last guard against one
-- invoice number being handed out twice for the same ticket table.
CREATE TABLE IF NOT EXISTS vndrel30_invoice (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    invoice_number INTEGER NOT NULL,
    invoice_date DATE,
    table_name VARCHAR(128) NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS vndrel30_invoice_table_number ON vndrel30_invoice (table_name, invoice_number);
