-- Version: 1
-- One row: the next free invoice number, written at the end of every posting run.
IF OBJECT_ID(N'dba.invoice_number', N'U') IS NULL
CREATE TABLE "dba".invoice_number (
    next_invoice_number INTEGER
);
