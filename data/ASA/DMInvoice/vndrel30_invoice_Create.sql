-- Version: 1
-- One row per invoice made by posting tickets. The unique index is the last guard against one
-- invoice number being handed out twice for the same ticket table.
IF NOT EXISTS (SELECT * FROM SYS.SYSTABLE WHERE table_name = 'vndrel30_invoice') THEN
CREATE TABLE "dba".vndrel30_invoice (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    invoice_number INTEGER NOT NULL,
    invoice_date DATE,
    table_name VARCHAR(128) NOT NULL,
    CONSTRAINT vndrel30_invoice_table_number UNIQUE (table_name, invoice_number)
)
END IF;
