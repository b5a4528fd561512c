-- Version: 1
-- One row: the next free invoice number, written at the end of every posting run.
CREATE TABLE IF NOT EXISTS invoice_number (
    next_invoice_number INTEGER
);
