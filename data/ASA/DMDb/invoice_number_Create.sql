-- Version: 1
-- One row: the next free invoice number, written at the end of every posting run.
IF NOT EXISTS (SELECT * FROM SYS.SYSTABLE WHERE table_name = 'invoice_number') THEN
CREATE TABLE "dba".invoice_number (
    next_invoice_number INTEGER
)
END IF;
