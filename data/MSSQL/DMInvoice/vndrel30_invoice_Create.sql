-- Version: 1
-- One row per invoice made by posting tickets. The unique index is the last guard against one
-- invoice number being handed out twice for the same ticket table.
IF OBJECT_ID(N'dba.vndrel30_invoice', N'U') IS NULL
CREATE TABLE "dba".vndrel30_invoice (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    invoice_number INTEGER NOT NULL,
    invoice_date DATE,
    table_name NVARCHAR(128) NOT NULL,
    CONSTRAINT vndrel30_invoice_table_number UNIQUE (table_name, invoice_number)
);
